/*
 * Answers five curriculum actions from one stored JSON document and writes nothing back to it. The
 * guard put around each handler at registration checks the session first, so the handlers carry no
 * access check of their own. A report is computed from its key and a list of discipline ids. The
 * two file actions recompute nothing: they lay out the report posted in the request body, through
 * one shared routine that ends in a PDF or a workbook.
 */
#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/handlers/xlsx_demo.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

// The inspectorate's curriculum service (data/curriculum.json): the discipline nomenclature
// in three levels, the report catalogue, reports computed from the rows of the disciplines
// asked for with their summary by discipline, and the PDF or workbook of what a report shows.
namespace demo {
namespace {

const QString kDocCurriculum = u"curriculum"_s;

QJsonObject docCurriculum(const Request &r)
{
    return r.store->document(kDocCurriculum);
}

// Wraps a handler so that it runs only for a curriculum account with unit id 0 and the right
// county; otherwise the reply is a 403 and f is not called. The county is read at request time,
// and letter case does not matter in the comparison.
Handler doarCurriculum(Reply (*f)(Request &))
{
    return [f](Request &r) {
        const Session *s = r.session;
        const QString judet = r.store->document(u"mru_machete"_s).value(u"judet"_s).toString();
        if (!s || s->tip != u"veridan3" || s->mod != u"curriculum" || s->idUnitate != 0
            || s->judet.compare(judet, Qt::CaseInsensitive) != 0)
            return Reply::fail(u"Doar serviciul de curriculum al județului are acces."_s, 403);
        return f(r);
    };
}

Reply disciplineCurriculum(Request &r)
{
    return Reply::ok(docCurriculum(r).value(u"discipline"_s));
}

Reply rapoarteCurriculum(Request &r)
{
    return Reply::ok(QJsonObject{{u"rapoarte"_s, docCurriculum(r).value(u"rapoarte"_s)}});
}

Reply raportCurriculum(Request &r)
{
    const QString cheie = r.query.queryItemValue(u"raport"_s);
    const QJsonObject raport = docCurriculum(r).value(u"rapoarte_date"_s).toObject().value(cheie).toObject();
    if (raport.isEmpty())
        return Reply::fail(u"Raportul „"_s + cheie + u"” nu există."_s);
    QSet<int> alese;
    // FullyDecoded turns %2C back into a comma before the split, and empty parts are dropped:
    // "3,,5,3" gives the set {3, 5}.
    for (const QString &t : r.query.queryItemValue(u"discipline"_s, QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts))
        alese.insert(t.toInt());
    if (alese.isEmpty())
        return Reply::fail(u"Alegeți cel puțin o disciplină."_s);
    QJsonArray randuri;
    // Keyed by discipline name, so the summary comes out sorted by name and ids that share a name
    // fall into one line. A new entry starts at 0 rows and 0 hours.
    QMap<QString, std::pair<int, double>> peDisciplina;
    for (const QJsonValue &v : docCurriculum(r).value(u"randuri"_s).toArray()) {
        const QJsonObject rand = v.toObject();
        if (!alese.contains(rand.value(u"id_disciplina"_s).toInt()))
            continue;
        randuri.append(rand);
        auto &suma = peDisciplina[rand.value(u"disciplina"_s).toString()];
        ++suma.first;
        suma.second += rand.value(u"ore"_s).toDouble();
    }
    QJsonArray sumar;
    QJsonArray nume;
    int cadre = 0;
    double ore = 0;
    for (auto it = peDisciplina.cbegin(); it != peDisciplina.cend(); ++it) {
        sumar.append(QJsonObject{{u"disciplina"_s, it.key()}, {u"cadre"_s, it->first}, {u"ore"_s, it->second}});
        nume.append(it.key());
        cadre += it->first;
        ore += it->second;
    }
    // Added after the loop so that it stays last, and kept out of nume. Rows of 18 and 4 hours in
    // one discipline and 10 in another give 2 and 22, 1 and 10, then Total 3 and 32. With no
    // matching row only a Total of zeros is left.
    sumar.append(QJsonObject{{u"disciplina"_s, u"Total"_s}, {u"cadre"_s, cadre}, {u"ore"_s, ore}, {u"_total"_s, true}});
    // The stored report is the base: its other keys pass through, while the computed ones replace
    // stored keys of the same name.
    QJsonObject rezultat = raport;
    rezultat.insert(u"randuri"_s, randuri);
    rezultat.insert(u"discipline"_s, nume);
    rezultat.insert(u"sumar"_s,
                    QJsonObject{{u"coloane"_s, QJsonArray{QJsonObject{{u"k"_s, u"disciplina"_s}, {u"t"_s, u"Disciplina"_s}, {u"tip"_s, u"text"_s}},
                                                          QJsonObject{{u"k"_s, u"cadre"_s}, {u"t"_s, u"Cadre"_s}, {u"tip"_s, u"int"_s}},
                                                          QJsonObject{{u"k"_s, u"ore"_s}, {u"t"_s, u"Ore"_s}, {u"tip"_s, u"nr"_s}}}},
                                {u"randuri"_s, sumar}});
    return Reply::ok(rezultat);
}

// The lines shared by both file formats: title, school year, the filter only when the body has
// one, then the table. The heading lines are arrays of a single cell.
QList<QJsonArray> liniiCurriculum(const QJsonObject &corp)
{
    QList<QJsonArray> linii{{corp.value(u"titlu"_s).toString()},
                            {QString(u"Anul școlar "_s + corp.value(u"an_scolar"_s).toString())}};
    if (corp.contains(u"filtru"_s))
        linii.append({corp.value(u"filtru"_s).toString()});
    return linii + randuriTabel(corp.value(u"coloane"_s).toArray(), corp.value(u"randuri"_s).toArray());
}

Reply fisierCurriculum(Request &r, bool pdf)
{
    const QJsonObject corp = r.object();
    if (corp.value(u"coloane"_s).toArray().isEmpty())
        return Reply::fail(u"Raportul nu are coloane."_s);
    const QList<QJsonArray> linii = liniiCurriculum(corp);
    if (!pdf)
        return Reply::bytes(xlsxCelule(linii, coloaneCuZecimale(corp.value(u"coloane"_s).toArray())), kTipXlsxDemo,
                            u"raport.xlsx"_s);
    QStringList text;
    // A PDF line is plain text, so the cells of a row are joined with a separator: "A", 2 and 36
    // become "A | 2 | 36".
    for (const QJsonArray &l : linii) {
        QStringList celule;
        for (const QJsonValue &v : l)
            celule.append(v.toVariant().toString());
        text.append(celule.join(u" | "_s));
    }
    return Reply::bytes(pdfLinii(text), "application/pdf", u"raport.pdf"_s);
}

Reply pdfCurriculum(Request &r)
{
    return fisierCurriculum(r, true);
}

Reply xlsxCurriculum(Request &r)
{
    return fisierCurriculum(r, false);
}

} // namespace

void registerCurriculumHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, u"curriculum_discipline"_s, doarCurriculum(disciplineCurriculum));
    server.on(scoala, u"curriculum_rapoarte"_s, doarCurriculum(rapoarteCurriculum));
    server.on(scoala, u"curriculum_raport"_s, doarCurriculum(raportCurriculum));
    server.on(scoala, u"curriculum_raport_pdf"_s, doarCurriculum(pdfCurriculum));
    server.on(scoala, u"curriculum_raport_xlsx"_s, doarCurriculum(xlsxCurriculum));
}

} // namespace demo
