/*
 * Answers the requests about the county's staffing templates, almost entirely out of one stored
 * JSON document. The wrappers made by aniInspectoratMru, doarMru and doarUnitateMru settle who may
 * ask before a handler body runs, so the bodies can rely on a session being present. Reads take a
 * copy of the document, pick a section and sometimes add request values to it. The two saves
 * validate the whole request first, edit the copy and store it back in one write. Workbooks are
 * built on request from the stored figures.
 */
#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/xlsx_demo.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>

#include <optional>

using namespace Qt::StringLiterals;

// The inspectorate's HR service: the county's ministry templates (computed once, kept in
// data/mru_machete.json), their drill-downs and workbooks, and one school's
// own templates on the staff-allocation script. Workbooks and the zip are made here as
// stored (uncompressed) archives, enough for a spreadsheet program to open.
namespace demo {
namespace {

// mru_rapoarte.cpp and mru_unitati.cpp read this same document for the county's name, and the
// latter also writes its "unitati_judet" list, so its keys are shared between the files.
const QString kDocMru = u"mru_machete"_s;

QJsonObject docMru(const Request &r)
{
    return r.store->document(kDocMru);
}

// An mru account of the template's county, else 403.
std::optional<Reply> refuzMru(const Request &r)
{
    // The null test must stay first, since the later conditions dereference the session and ||
    // stops at the first true one. An account tied to a unit (idUnitate not 0) is refused even in
    // the right county. An empty optional means the request may go on.
    const Session *s = r.session;
    if (!s || s->tip != u"veridan3" || s->mod != u"mru" || s->idUnitate != 0
        || s->judet.compare(docMru(r).value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Doar serviciul MRU al județului are acces."_s, 403);
    return std::nullopt;
}

// The school years are read by every inspectorate service that keeps works.
Handler aniInspectoratMru(Reply (*f)(Request &))
{
    return [f](Request &r) {
        static const QStringList moduri{u"mru"_s, u"curriculum"_s, u"contabilitate"_s, u"isjAdmin"_s};
        const Session *s = r.session;
        if (!s || s->tip != u"veridan3" || !moduri.contains(s->mod) || s->idUnitate != 0
            || s->judet.compare(docMru(r).value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
            return Reply::fail(u"Doar serviciul MRU al județului are acces."_s, 403);
        return f(r);
    };
}

Handler doarMru(Reply (*f)(Request &))
{
    // The lambda keeps the plain function pointer and calls it only after refuzMru came back
    // empty, so a wrapped body can skip the check itself.
    return [f](Request &r) {
        if (auto refuz = refuzMru(r))
            return *refuz;
        return f(r);
    };
}

// ---- county templates

bool anMru(const Request &r, int *id)
{
    *id = r.query.queryItemValue(u"id_an_scolar"_s).toInt();
    // The years keep their id as text here, so it goes through toString before toInt. The parsed
    // id is written out even when the answer is false; a missing or non-numeric parameter reads as
    // 0.
    for (const QJsonValue &v : docMru(r).value(u"ani"_s).toArray()) {
        if (v.toObject().value(u"id_an_scolar"_s).toString().toInt() == *id)
            return true;
    }
    return false;
}

Reply aniMru(Request &r)
{
    return Reply::ok(QJsonObject{{u"ani"_s, docMru(r).value(u"ani"_s)}});
}

Reply rezultateMru(Request &r)
{
    int id = 0;
    if (!anMru(r, &id))
        return Reply::fail(u"Anul școlar nu există."_s);
    // The figures are the same for whichever year is asked; the loop adds just that year's short
    // label to the copy.
    QJsonObject rez = docMru(r).value(u"rezultate"_s).toObject();
    for (const QJsonValue &v : docMru(r).value(u"ani"_s).toArray()) {
        if (v.toObject().value(u"id_an_scolar"_s).toString().toInt() == id)
            rez.insert(u"an_scolar"_s, v.toObject().value(u"an_scolar_simplu"_s));
    }
    return Reply::ok(rez);
}

// A matrix row as the filled template holds it: its number, label, total and the urban then
// rural figures.
QJsonArray randMatriceMru(const QJsonObject &rand)
{
    // With total 10, urban [3, 4] and rural [1, 2] the row becomes number, label, 10, 3, 4, 1, 2.
    // machetaMru lays its headings in this order, so the two must change together.
    QJsonArray celule{rand.value(u"rand"_s), rand.value(u"eticheta"_s), rand.value(u"total"_s)};
    for (const char16_t *mediu : {u"urban", u"rural"})
        for (const QJsonValue &v : rand.value(mediu).toArray())
            celule.append(v);
    return celule;
}

// The filled template: per sheet its rows with their figures as numbers, so that the
// ministry's formulas sum them; a figure that must be typed by hand is an empty cell.
QByteArray machetaMru(const QJsonObject &fisier)
{
    QList<QJsonArray> randuri{{fisier.value(u"nume"_s).toString()}};
    for (const QJsonValue &fv : fisier.value(u"foi"_s).toArray()) {
        const QJsonObject f = fv.toObject();
        randuri.append({u"Foaia"_s, f.value(u"foaie"_s).toString()});
        if (f.value(u"tip"_s).toString() == u"matrice") {
            QJsonArray cap{u"Rândul"_s, u"Denumire"_s, u"Total"_s};
            // The first row stands for the shape of the whole matrix: with two urban and two rural
            // figures the headings after the total are Urban 1, Urban 2, Rural 1, Rural 2. With no
            // rows, at(0) gives an undefined value and the heading keeps its three fixed cells.
            const QJsonObject primul = f.value(u"randuri"_s).toArray().at(0).toObject();
            for (const QString &mediu : {u"Urban"_s, u"Rural"_s})
                for (qsizetype i = 0; i < primul.value(mediu.toLower()).toArray().size(); ++i)
                    cap.append(QString(mediu + u' ' + QString::number(i + 1)));
            randuri.append(cap);
            for (const char16_t *lista : {u"randuri", u"totaluri"})
                for (const QJsonValue &r : f.value(lista).toArray())
                    randuri.append(randMatriceMru(r.toObject()));
            continue;
        }
        // A sheet of another kind is one row of named columns. Heading and value are appended in
        // the same pass, so the two rows stay aligned.
        QJsonArray cap{u"Rândul"_s};
        QJsonArray valori{f.value(u"rand"_s)};
        for (const QJsonValue &c : f.value(u"coloane"_s).toArray()) {
            cap.append(c.toObject().value(u"eticheta"_s));
            valori.append(c.toObject().value(u"valoare"_s));
        }
        randuri.append(cap);
        randuri.append(valori);
    }
    return xlsxCelule(randuri);
}

Reply descarcaMru(Request &r)
{
    int id = 0;
    if (!anMru(r, &id))
        return Reply::fail(u"Anul școlar nu există."_s, 404);
    const QString cheie = r.query.queryItemValue(u"fisier"_s);
    const QJsonArray fisiere = docMru(r).value(u"rezultate"_s).toObject().value(u"fisiere"_s).toArray();
    QList<std::pair<QString, QByteArray>> toate;
    for (const QJsonValue &v : fisiere) {
        const QJsonObject f = v.toObject();
        // An empty key asks for the whole set, so nothing is returned from inside the loop and the
        // archive below gets all the files; a key that matches ends the loop with one workbook.
        if (!cheie.isEmpty() && f.value(u"cheie"_s).toString() == cheie)
            return Reply::bytes(machetaMru(f), kTipXlsxDemo, f.value(u"fisier"_s).toString());
        toate.append({f.value(u"fisier"_s).toString(), machetaMru(f)});
    }
    if (!cheie.isEmpty())
        return Reply::fail(u"Macheta cerută nu există."_s, 404);
    return Reply::bytes(zipDemo(toate), "application/zip", u"machete.zip"_s);
}

Reply celulaMru(Request &r)
{
    QJsonObject d = docMru(r).value(u"celula"_s).toObject();
    // For foaie=T1, rand=3, col=2 the title reads "T1 — rândul 3, coloana 2". The column and
    // category parts depend on the parameter being present, not on its having a value.
    QString titlu = r.query.queryItemValue(u"foaie"_s) + u" — rândul "_s + r.query.queryItemValue(u"rand"_s);
    if (r.query.hasQueryItem(u"col"_s))
        titlu += u", coloana "_s + r.query.queryItemValue(u"col"_s);
    if (r.query.hasQueryItem(u"cat"_s))
        titlu += u", categoria "_s + r.query.queryItemValue(u"cat"_s);
    d.insert(u"titlu"_s, titlu);
    return Reply::ok(d);
}

Reply t4Mru(Request &r)
{
    QJsonObject d = docMru(r).value(u"t4"_s).toObject();
    d.insert(u"rand"_s, r.query.queryItemValue(u"rand"_s).toInt());
    return Reply::ok(d);
}

// ---- the county's units, their locks per year and the year's signatories

int intMru(const QJsonValue &v)
{
    // Takes an id whether stored as text or as a number: "12" and 12 both give 12, while null,
    // other types and unreadable text give 0.
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// The year's chairs of every unit, counted in one pass (a county holds hundreds of units).
QHash<int, int> catedreUnitatiMru(const Request &r, int an)
{
    QHash<int, int> n;
    for (const QJsonValue &v : r.store->list(u"incadrare"_s, u"catedre"_s)) {
        const QJsonObject c = v.toObject();
        if (intMru(c.value(u"id_an_scolar"_s)) == an)
            ++n[intMru(c.value(u"id_unit_sc"_s))];
    }
    return n;
}

Reply unitatiMru(Request &r)
{
    int an = 0;
    if (!anMru(r, &an))
        return Reply::fail(u"Anul școlar nu există."_s);
    const QJsonObject doc = docMru(r);
    // The locks are nested by year and then unit, both as text keys: blocari["3"]["15"].blocat. A
    // year or unit without an entry falls through empty objects to 0, so no row has to exist
    // beforehand.
    const QJsonObject blocari = doc.value(u"blocari"_s).toObject().value(QString::number(an)).toObject();
    const QHash<int, int> catedre = catedreUnitatiMru(r, an);
    QJsonArray unitati;
    for (const QJsonValue &v : doc.value(u"unitati_judet"_s).toArray()) {
        QJsonObject u = v.toObject();
        const int id = intMru(u.value(u"id_unit_sc"_s));
        const QJsonObject b = blocari.value(QString::number(id)).toObject();
        u.insert(u"nr_catedre"_s, catedre.value(id));
        u.insert(u"blocat"_s, b.value(u"blocat"_s).toInt());
        u.insert(u"verificat"_s, b.value(u"verificat"_s).toInt());
        unitati.append(u);
    }
    return Reply::ok(QJsonObject{{u"unitati"_s, unitati}});
}

bool unitateMru(const Request &r, int id)
{
    for (const QJsonValue &v : docMru(r).value(u"unitati_judet"_s).toArray()) {
        if (intMru(v.toObject().value(u"id_unit_sc"_s)) == id)
            return true;
    }
    return false;
}

bool anCunoscutMru(const Request &r, int an)
{
    // Compares through intMru, so unlike anMru it also finds a year whose id is stored as a
    // number; the two saves use it on the id from the body.
    for (const QJsonValue &v : docMru(r).value(u"ani"_s).toArray()) {
        if (intMru(v.toObject().value(u"id_an_scolar"_s)) == an)
            return true;
    }
    return false;
}

Reply blocareSeteazaMru(Request &r)
{
    const QJsonObject corp = r.object();
    const QJsonValue anV = corp.value(u"id_an_scolar"_s);
    const QString camp = corp.value(u"camp"_s).toString();
    const QJsonValue valoare = corp.value(u"valoare"_s);
    if (!anV.isDouble() || !anCunoscutMru(r, anV.toInt()))
        return Reply::fail(u"Anul școlar nu există."_s);
    if (camp != u"blocat" && camp != u"verificat")
        return Reply::fail(u"Câmp necunoscut."_s);
    // The flag travels as the integer 1 or 0, never as a boolean.
    if (!valoare.isDouble() || (valoare.toDouble() != 0.0 && valoare.toDouble() != 1.0))
        return Reply::fail(u"Valoare invalidă."_s);
    const QJsonArray ids = corp.value(u"unitati"_s).toArray();
    if (ids.isEmpty())
        return Reply::fail(u"Nicio unitate aleasă."_s);
    // The whole list is checked before anything is edited, so one foreign unit refuses the request
    // and leaves the other locks as they were.
    for (const QJsonValue &v : ids) {
        if (!v.isDouble() || !unitateMru(r, v.toInt()))
            return Reply::fail(u"Unitatea nu aparține județului."_s, 403);
    }
    // Each level is a copy, so the edited entry has to be put back from the inside out: unit,
    // year, locks, document. Starting from the stored entry keeps the other flag: setting blocat
    // to 1 leaves verificat as it was. A unit sent twice is written twice and counted twice in the
    // reply.
    QJsonObject doc = docMru(r);
    QJsonObject blocari = doc.value(u"blocari"_s).toObject();
    const QString cheieAn = QString::number(anV.toInt());
    QJsonObject peAn = blocari.value(cheieAn).toObject();
    for (const QJsonValue &v : ids) {
        const QString id = QString::number(v.toInt());
        QJsonObject b = peAn.value(id).toObject();
        b.insert(camp, valoare.toInt());
        peAn.insert(id, b);
    }
    blocari.insert(cheieAn, peAn);
    doc.insert(u"blocari"_s, blocari);
    r.store->setDocument(kDocMru, doc);
    return Reply::ok(QJsonObject{{u"actualizate"_s, ids.size()}});
}

const QStringList &cheiDateAnMru()
{
    static const QStringList chei{u"general"_s, u"general1"_s, u"general2"_s, u"mru"_s, u"presedinte"_s,
                                  u"vice"_s,    u"secretar"_s, u"data1"_s,    u"data2"_s};
    return chei;
}

Reply dateAnMru(Request &r)
{
    int an = 0;
    if (!anMru(r, &an))
        return Reply::fail(u"Anul școlar nu există."_s);
    const QJsonValue rand = docMru(r).value(u"date_an"_s).toObject().value(QString::number(an));
    // A year without a row answers an empty list, as the server does.
    return Reply::ok(QJsonObject{{u"date"_s, rand.isObject() ? rand : QJsonValue(QJsonArray{})}});
}

Reply dateAnSalveazaMru(Request &r)
{
    const QJsonObject corp = r.object();
    const QJsonValue anV = corp.value(u"id_an_scolar"_s);
    if (!anV.isDouble() || !anCunoscutMru(r, anV.toInt()))
        return Reply::fail(u"Anul școlar nu există."_s);
    QJsonObject rand;
    // The row is built from scratch with just these keys, so the save replaces the year's earlier
    // row. An absent key or a non-text value is refused; an empty text is accepted.
    for (const QString &k : cheiDateAnMru()) {
        const QJsonValue v = corp.value(k);
        if (!v.isString())
            return Reply::fail(u"Lipsește câmpul "_s + k + u'.');
        rand.insert(k, v.toString());
    }
    // Empty days may be saved; otherwise the day must exist, so 2024-02-30 is refused though its
    // form is right.
    for (const QString &k : {u"data1"_s, u"data2"_s}) {
        const QString d = rand.value(k).toString();
        if (!d.isEmpty() && !QDate::fromString(d, u"yyyy-MM-dd"_s).isValid())
            return Reply::fail(u"Data nu este validă: "_s + d);
    }
    QJsonObject doc = docMru(r);
    QJsonObject date = doc.value(u"date_an"_s).toObject();
    date.insert(QString::number(anV.toInt()), rand);
    doc.insert(u"date_an"_s, date);
    r.store->setDocument(kDocMru, doc);
    return Reply::ok(QJsonObject{});
}

// ---- one school's own templates (staff-allocation script)

std::optional<Reply> refuzUnitateMru(const Request &r)
{
    const Session *s = r.session;
    if (!s || s->tip != u"veridan3"
        || s->judet.compare(docMru(r).value(u"judet"_s).toString(), Qt::CaseInsensitive) != 0)
        return Reply::fail(u"Nu aveţi acces la încadrarea acestui judeţ."_s, 403);
    // A school answers for its own unit only, whatever it names.
    if (s->idUnitate > 0 && r.query.hasQueryItem(u"id_unit_sc"_s)
        && r.query.queryItemValue(u"id_unit_sc"_s).toInt() != s->idUnitate)
        return Reply::fail(u"Unitatea nu este a contului."_s, 403);
    // An account without a unit of its own must name one; absent, non-numeric and negative ids all
    // count as none.
    if (s->idUnitate <= 0 && r.query.queryItemValue(u"id_unit_sc"_s).toInt() <= 0)
        return Reply::fail(u"Alegeţi unitatea."_s, 403);
    return std::nullopt;
}

Handler doarUnitateMru(Reply (*f)(Request &))
{
    return [f](Request &r) {
        if (auto refuz = refuzUnitateMru(r))
            return *refuz;
        return f(r);
    };
}

Reply macheteUnitateMru(Request &r)
{
    QJsonObject d = docMru(r).value(u"unitate"_s).toObject();
    // doarUnitateMru has already turned away a null session. An account without a unit, or a
    // school whose account holds no name as text, gets the stored section unchanged.
    if (r.session->idUnitate > 0 && r.session->cont.value(u"unitate_nume"_s).isString()) {
        d.insert(u"unitate"_s, r.session->cont.value(u"unitate_nume"_s));
        // The demo's one firm is a private unit.
        d.insert(u"unitate_privata"_s, r.session->idUnitate >= 900);
    }
    return Reply::ok(d);
}

} // namespace

void registerMruHandlers(DemoServer &server)
{
    // The years action has the wider guard because more services ask for it. celulaMru and t4Mru
    // are registered on both scripts: behind doarMru on the first, behind doarUnitateMru on the
    // staff-allocation one.
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, u"mru_ani"_s, aniInspectoratMru(aniMru));
    server.on(scoala, u"mru_rezultate"_s, doarMru(rezultateMru));
    server.on(scoala, u"mru_descarca"_s, doarMru(descarcaMru));
    server.on(scoala, u"mru_celula_detaliu"_s, doarMru(celulaMru));
    server.on(scoala, u"mru_t4_detaliu"_s, doarMru(t4Mru));
    server.on(scoala, u"mru_unitati"_s, doarMru(unitatiMru));
    server.on(scoala, u"mru_blocare_seteaza"_s, doarMru(blocareSeteazaMru));
    server.on(scoala, u"mru_date_an"_s, doarMru(dateAnMru));
    server.on(scoala, u"mru_date_an_salveaza"_s, doarMru(dateAnSalveazaMru));
    const QString inc = scriptPath(u"incadrare/incadrare_api.php");
    server.on(inc, u"machete_mec"_s, doarUnitateMru(macheteUnitateMru));
    server.on(inc, u"machete_celula"_s, doarUnitateMru(celulaMru));
    server.on(inc, u"machete_t4_detaliu"_s, doarUnitateMru(t4Mru));
}

} // namespace demo
