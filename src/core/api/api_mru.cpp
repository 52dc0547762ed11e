#include "core/api/api_mru.h"

using namespace Qt::StringLiterals;

QCoro::Task<QByteArray> ApiMru::mruRaportXlsx(QJsonObject tabel)
{
    net::HttpRequest request = _postCerere(u"mru_raport_xlsx"_s, std::move(tabel));
    request.sendTimeout = limiteFisiere.raportXlsx;
    request.receiveTimeout = limiteFisiere.raportXlsx;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, FisierAsteptat::Arhiva);
}
