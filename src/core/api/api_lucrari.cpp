#include "core/api/api_lucrari.h"

using namespace Qt::StringLiterals;

namespace {

net::Query interogareLucrare(int idLucrare)
{
    return net::Query{{u"id_lucrare"_s, idLucrare}};
}

} // namespace

QCoro::Task<QJsonObject> ApiLucrari::mruLucrari(int idAnScolar)
{
    net::Query query{{u"id_an_scolar"_s, idAnScolar}};
    co_return co_await _bibGet(u"mru_lucrari"_s, std::move(query));
}

QCoro::Task<QList<QJsonObject>> ApiLucrari::mruLucrariModele()
{
    const QJsonObject data = co_await _bibGet(u"mru_lucrari_modele"_s);
    QList<QJsonObject> modele;
    for (const QJsonValue &m : data.value(u"modele"_s).toArray())
        modele.append(m.toObject());
    co_return modele;
}

QCoro::Task<int> ApiLucrari::mruLucrareSalveaza(QJsonObject lucrare)
{
    const QJsonObject data = co_await _bibPost(u"mru_lucrare_salveaza"_s, std::move(lucrare));
    co_return data.value(u"id_lucrare"_s).toInt();
}

QCoro::Task<> ApiLucrari::mruLucrareStare(int idLucrare, QString camp, bool valoare)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}, {u"camp"_s, camp}, {u"valoare"_s, valoare ? 1 : 0}};
    co_await _bibPost(u"mru_lucrare_stare"_s, std::move(body));
}

QCoro::Task<> ApiLucrari::mruLucrareSterge(int idLucrare)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}};
    co_await _bibPost(u"mru_lucrare_sterge"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareArhiveaza(int idLucrare)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}};
    net::HttpRequest request = _postCerere(u"mru_lucrare_arhiveaza"_s, std::move(body));
    request.statusRule = net::status::any();
    request.receiveTimeout = limiteFisiere.arhivare;
    co_return _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QByteArray> ApiLucrari::mruLucrareArhiva(int idLucrare)
{
    net::HttpRequest request = _getCerere(u"mru_lucrare_arhiva"_s, interogareLucrare(idLucrare));
    request.receiveTimeout = limiteFisiere.arhivaDescarcare;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, FisierAsteptat::Arhiva);
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareStructura(int idLucrare)
{
    co_return co_await _bibGet(u"mru_lucrare_structura"_s, interogareLucrare(idLucrare));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareStructuraSalveaza(int idLucrare, QJsonArray coloane)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare}, {u"coloane"_s, coloane}};
    co_return co_await _bibPost(u"mru_lucrare_structura_salveaza"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareListaAdauga(int idLucrare, int idBaza0, QStringList valori)
{
    QJsonObject body{{u"id_lucrare"_s, idLucrare},
                     {u"id_baza0"_s, idBaza0},
                     {u"valori"_s, QJsonArray::fromStringList(valori)}};
    co_return co_await _bibPost(u"mru_lucrare_lista_adauga"_s, std::move(body));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareDate(int idLucrare)
{
    co_return co_await _bibGet(u"mru_lucrare_date"_s, interogareLucrare(idLucrare));
}

QCoro::Task<QJsonObject> ApiLucrari::mruLucrareUnitati(int idLucrare)
{
    co_return co_await _bibGet(u"mru_lucrare_unitati"_s, interogareLucrare(idLucrare));
}

QCoro::Task<QByteArray> ApiLucrari::mruLucrareXlsx(int idLucrare)
{
    net::HttpRequest request = _getCerere(u"mru_lucrare_xlsx"_s, interogareLucrare(idLucrare));
    request.receiveTimeout = limiteFisiere.dateXlsx;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, FisierAsteptat::Arhiva);
}
