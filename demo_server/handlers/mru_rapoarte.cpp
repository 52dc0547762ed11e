#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/xlsx_demo.h"

#include <QJsonArray>
#include <QSet>

#include <optional>

using namespace Qt::StringLiterals;

// The HR service's county reports (data/mru_rapoarte.json): the catalogue, the reports by
// key, a teacher's chairs by CNP and the workbook made from a table; the county
// framework-plan comparison on the staff-allocation script answers the HR service whole and
// the curriculum service for the disciplines it asks for.
namespace demo {
namespace {

const QString kDocRapoarteMru = u"mru_rapoarte"_s;

QJsonObject docRapoarteMru(const Request &r)
{
    return r.store->document(kDocRapoarteMru);
}

// An inspectorate account of the county in one of these modes, else 403.
std::optional<Reply> refuzRapoarteMru(const Request &r, const QStringList &moduri)
{
    const Session *s = r.session;
    const QString judet = r.store->document(u"mru_machete"_s).value(u"judet"_s).toString();
    if (!s || s->tip != u"veridan3" || !moduri.contains(s->mod) || s->idUnitate != 0
        || s->judet.compare(judet, Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Raportul este doar pentru serviciul județului."_s, 403);
    return std::nullopt;
}

Handler doarRapoarteMru(Reply (*f)(Request &))
{
    return [f](Request &r) {
        if (auto refuz = refuzRapoarteMru(r, {u"mru"_s}))
            return *refuz;
        return f(r);
    };
}

Reply rapoarteMru(Request &r)
{
    return Reply::ok(QJsonObject{{u"rapoarte"_s, docRapoarteMru(r).value(u"rapoarte"_s)}});
}

Reply raportMru(Request &r)
{
    const QString cheie = r.query.queryItemValue(u"raport"_s);
    if (cheie.isEmpty())
        return Reply::fail(u"Raportul lipsește."_s);
    const QJsonObject date = docRapoarteMru(r).value(u"rapoarte_date"_s).toObject();
    if (!date.contains(cheie))
        return Reply::fail(u"Raportul „"_s + cheie + u"” nu există."_s);
    return Reply::ok(date.value(cheie));
}

Reply raportDetaliuMru(Request &r)
{
    const QString cnp = r.query.queryItemValue(u"cnp"_s);
    const QJsonObject catedre = docRapoarteMru(r).value(u"catedre"_s).toObject();
    return Reply::ok(QJsonObject{{u"catedre"_s, catedre.value(cnp).toArray()}});
}

Reply raportXlsxMru(Request &r)
{
    const QJsonObject tabel = r.object();
    const QJsonArray coloane = tabel.value(u"coloane"_s).toArray();
    if (coloane.isEmpty())
        return Reply::fail(u"Tabelul nu are coloane."_s);
    // Numbers and days stay typed, so that the sheet sums and sorts them.
    QList<QJsonArray> randuri{{tabel.value(u"titlu"_s).toString()}, {tabel.value(u"subtitlu"_s).toString()}};
    randuri += randuriTabel(coloane, tabel.value(u"randuri"_s).toArray());
    return Reply::bytes(xlsxCelule(randuri, coloaneCuZecimale(coloane)), kTipXlsxDemo, u"raport.xlsx"_s);
}

// The HR service sees every class; the curriculum service only its disciplines' rows.
Reply planCadruMru(Request &r)
{
    if (auto refuz = refuzRapoarteMru(r, {u"mru"_s, u"curriculum"_s}))
        return *refuz;
    QJsonObject plan = docRapoarteMru(r).value(u"plan_cadru"_s).toObject();
    if (r.session->mod == u"curriculum") {
        QSet<int> alese;
        for (const QString &t : r.query.queryItemValue(u"discipline"_s, QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts))
            alese.insert(t.toInt());
        QJsonArray randuri;
        for (const QJsonValue &v : plan.value(u"randuri"_s).toArray()) {
            if (alese.contains(v.toObject().value(u"id_disciplina"_s).toInt()))
                randuri.append(v);
        }
        plan.insert(u"randuri"_s, randuri);
    }
    return Reply::ok(plan);
}

} // namespace

void registerMruRapoarteHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, u"mru_rapoarte"_s, doarRapoarteMru(rapoarteMru));
    server.on(scoala, u"mru_raport"_s, doarRapoarteMru(raportMru));
    server.on(scoala, u"mru_raport_detaliu"_s, doarRapoarteMru(raportDetaliuMru));
    server.on(scoala, u"mru_raport_xlsx"_s, doarRapoarteMru(raportXlsxMru));
    server.on(scriptPath(u"incadrare/incadrare_api.php"), u"mru_plan_cadru_judet"_s, planCadruMru);
}

} // namespace demo
