/*
 * Reads the discipline and report lists, fetches a report and has the server turn report content
 * into a file. Plain reads go through _bibGet, while the report and file calls build their own
 * request in order to set time limits from limiteFisiere.
 */
#include "core/api/api_curriculum.h"

#include "foundation/json_util.h"

#include <QJsonArray>
#include <QStringList>

using namespace Qt::StringLiterals;

QCoro::Task<QJsonObject> ApiCurriculum::curriculumDiscipline()
{
    co_return co_await _bibGet(u"curriculum_discipline"_s);
}

QCoro::Task<QList<QJsonObject>> ApiCurriculum::curriculumRapoarte()
{
    const QJsonObject data = co_await _bibGet(u"curriculum_rapoarte"_s);
    co_return json::looseObjects(data.value(u"rapoarte"_s));
}

QCoro::Task<QJsonObject> ApiCurriculum::curriculumRaport(int idAnScolar, QString cheie, QList<int> discipline,
                                                         bool dinPlanCadru)
{
    QStringList ids;
    for (int id : discipline)
        ids.append(QString::number(id));
    // Ids 3 and 7 travel as "3,7"; an empty list gives an empty string, and the parameter is still
    // sent.
    const QString lista = ids.join(u',');
    net::HttpRequest request;
    if (dinPlanCadru) {
        net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"discipline"_s, lista}};
        // The third argument sends this request to a different base address from the other branch;
        // `cheie` is not used here.
        request = _getCerere(u"mru_plan_cadru_judet"_s, std::move(q), _incadrareBase());
    } else {
        net::Query q{{u"id_an_scolar"_s, idAnScolar}, {u"raport"_s, std::move(cheie)}, {u"discipline"_s, lista}};
        request = _getCerere(u"curriculum_raport"_s, std::move(q));
    }
    request.statusRule = net::status::any();
    request.receiveTimeout = limiteFisiere.curriculumRaport;
    co_return _bibParse(co_await _trimite(std::move(request)));
}

QCoro::Task<QByteArray> ApiCurriculum::curriculumRaportFisier(QJsonObject continut, QString tip)
{
    // The type completes the action name: "pdf" gives curriculum_raport_pdf.
    net::HttpRequest request = _postCerere(u"curriculum_raport_"_s + tip, std::move(continut));
    request.sendTimeout = limiteFisiere.curriculumFisier;
    request.receiveTimeout = limiteFisiere.curriculumFisier;
    co_return co_await _bibFisier(std::move(request), Utf8Eroare::Inlocuit, La200::FaraRefuz);
}
