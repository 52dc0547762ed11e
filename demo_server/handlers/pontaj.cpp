/*
 * Answers requests about hourly-paid teaching by crossing a weekly timetable with the working days
 * of one month. The handler first checks the unit, then the account type, and only then looks at
 * what was asked for. The JSON and PDF answers share one calculation, which yields both the
 * timetable hours and the signed hours; a stored setting or a query parameter decides which of the
 * two is named or printed. Nothing calculated is saved, and only the setting is written back.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"

#include <QDate>
#include <QJsonArray>
#include <QMap>
#include <QSet>

using namespace Qt::StringLiterals;

// The hourly-paid time sheets of the demo unit ("pontaj.json"): the hours marked paid by the
// hour in the timetable (weekday and count), the days a teacher did not sign, the legal days
// off and vacations, and the school's setting. One script; "out" picks the answer. A teacher
// token reaches only "are" and its own individual sheet; another unit's accounts get 403.
namespace demo {
namespace {

const QString kDocPontaj = u"pontaj"_s;

Reply interzisPontaj()
{
    return Reply::fail(u"Nu aveți acces la pontajul acestei unități."_s, 403);
}

// Both the unit number and the county must match, the county without regard to case, because the
// number alone is not taken as identifying the unit.
bool alUnitatiiPontaj(const Request &r)
{
    const QJsonObject doc = r.store->document(kDocPontaj);
    return r.session->idUnitate == doc.value(u"id_unitate"_s).toInt()
        && r.session->judet.compare(doc.value(u"judet"_s).toString(), Qt::CaseInsensitive) == 0;
}

struct FoaiePontaj
{
    QJsonArray cadre;
    QJsonArray zile;
    int totalOre = 0;
    int totalSemnate = 0;
};

// Sorts the weekdays of the month into days off, vacation days and working days, then adds each
// timetable entry once per working day falling on its weekday. An entry of 2 hours on Monday, in a
// month with 4 working Mondays, gives 8 hours; if one of those Mondays is unsigned, 6 are signed.
FoaiePontaj calculeazaPontaj(const Request &r, int an, int luna, const QString &doarCnp)
{
    const QJsonObject doc = r.store->document(kDocPontaj);
    QMap<QString, QString> libere;
    for (const QJsonValue &v : doc.value(u"zile_libere"_s).toArray())
        libere.insert(v[u"zi"_s].toString(), v[u"eticheta"_s].toString());
    // Teacher and ISO date are joined into one key, so the lookup further down must build it in
    // exactly the same form.
    QSet<QString> nesemnate;
    for (const QJsonValue &v : doc.value(u"nesemnate"_s).toArray())
        nesemnate.insert(v[u"cnp"_s].toString() + u'@' + v[u"data"_s].toString());
    // Both ends of a vacation count as vacation days.
    const auto inVacanta = [&doc](const QDate &zi) {
        for (const QJsonValue &v : doc.value(u"vacante"_s).toArray())
            if (QDate::fromString(v[u"de_la"_s].toString(), u"yyyy-MM-dd"_s) <= zi
                && zi <= QDate::fromString(v[u"pana_la"_s].toString(), u"yyyy-MM-dd"_s))
                return true;
        return false;
    };

    FoaiePontaj foaie;
    QList<QDate> lucratoare;
    const QDate prima(an, luna, 1);
    // An invalid first day skips the loop, and the change of month ends it, in December too.
    for (QDate zi = prima; zi.isValid() && zi.month() == luna; zi = zi.addDays(1)) {
        // Weekends go first, so a legal day off that falls on a Saturday is not listed at all.
        if (zi.dayOfWeek() > 5)
            continue;
        const QString iso = zi.toString(u"yyyy-MM-dd"_s);
        // A legal day off inside a vacation is reported once, under its own label, because this
        // test comes before the vacation one.
        if (libere.contains(iso))
            foaie.zile.append(QJsonObject{{u"tip"_s, u"liber"_s}, {u"zi"_s, zi.toString(u"dd.MM"_s)},
                                          {u"eticheta"_s, libere.value(iso)}});
        else if (inVacanta(zi))
            foaie.zile.append(QJsonObject{{u"tip"_s, u"vacanta"_s}, {u"zi"_s, zi.toString(u"dd.MM"_s)},
                                          {u"eticheta"_s, u"vacanță"_s}});
        else
            lucratoare.append(zi);
    }
    for (const QJsonValue &cv : doc.value(u"cadre"_s).toArray()) {
        QJsonObject cadru = cv.toObject();
        const QString cnp = cadru.value(u"cnp"_s).toString();
        if (!doarCnp.isEmpty() && cnp != doarCnp)
            continue;
        QJsonArray discipline;
        int ore = 0;
        int semnate = 0;
        for (const QJsonValue &ov : doc.value(u"ore"_s).toArray()) {
            const QJsonObject o = ov.toObject();
            if (o.value(u"cnp"_s).toString() != cnp)
                continue;
            const int pe = o.value(u"ore"_s).toInt();
            discipline.append(QJsonObject{{u"denumire"_s, o.value(u"denumire"_s)}, {u"ore_sapt"_s, pe}});
            for (const QDate &zi : lucratoare) {
                if (zi.dayOfWeek() != o.value(u"zi"_s).toInt())
                    continue;
                ore += pe;
                if (!nesemnate.contains(cnp + u'@' + zi.toString(u"yyyy-MM-dd"_s)))
                    semnate += pe;
            }
        }
        // Entries are collected even when their weekday has no working day in the month. A teacher
        // with entries therefore stays in the sheet with 0 hours, and only one without any entry
        // is left out.
        if (discipline.isEmpty())
            continue;
        cadru.insert(u"discipline"_s, discipline);
        cadru.insert(u"total_ore"_s, ore);
        cadru.insert(u"total_semnate"_s, semnate);
        foaie.cadre.append(cadru);
        foaie.totalOre += ore;
        foaie.totalSemnate += semnate;
    }
    return foaie;
}

// A non-empty "sursa" overrides the stored setting for this request; any value other than
// "semnate" then means the timetable hours.
bool doarSemnatePontaj(const Request &r)
{
    const QString sursa = r.query.queryItemValue(u"sursa"_s);
    if (!sursa.isEmpty())
        return sursa == u"semnate"_s;
    return r.store->document(kDocPontaj).value(u"doar_semnate"_s).toBool();
}

bool areOrePontaj(const Request &r, const QString &cnp)
{
    for (const QJsonValue &v : r.store->document(kDocPontaj).value(u"ore"_s).toArray())
        if (v[u"cnp"_s].toString() == cnp)
            return true;
    return false;
}

// A missing or non-numeric month reads as 0, makes the date invalid and gives 400. "fise" changes
// only the title; the rows are the same either way.
Reply pdfPontaj(const Request &r, const QString &cnp)
{
    const int an = r.query.queryItemValue(u"an"_s).toInt();
    const int luna = r.query.queryItemValue(u"luna"_s).toInt();
    if (!QDate(an, luna, 1).isValid())
        return Reply::fail(u"Luna nu este validă."_s, 400);
    const bool fise = r.query.queryItemValue(u"fise"_s) == u"1"_s;
    const bool semnate = doarSemnatePontaj(r);
    const FoaiePontaj foaie = calculeazaPontaj(r, an, luna, cnp);
    if (foaie.cadre.isEmpty())
        return Reply::fail(u"Nu există ore marcate „plata cu ora” pentru luna aleasă."_s, 404);
    QStringList linii{fise ? u"Fisa de evidenta lunara - plata cu ora"_s : u"Pontaj plata cu ora"_s,
                      QStringLiteral("Luna %1/%2 - %3").arg(luna, 2, 10, QLatin1Char('0')).arg(an)
                          .arg(semnate ? u"ore semnate in condica"_s : u"ore din orar"_s),
                      QString()};
    for (const QJsonValue &v : foaie.cadre) {
        const QJsonObject c = v.toObject();
        // A teacher without a name is listed by CNP.
        linii.append(c.value(u"nume"_s).toString(c.value(u"cnp"_s).toString()) + u": "_s
                     + QString::number(c.value(semnate ? u"total_semnate"_s : u"total_ore"_s).toInt()) + u" ore"_s);
    }
    return Reply::bytes(demo::pdfLinii(linii), "application/pdf", u"pontaj.pdf"_s);
}

Reply pontaj(Request &r)
{
    if (!alUnitatiiPontaj(r))
        return interzisPontaj();
    const QString out = r.query.queryItemValue(u"out"_s);
    const bool cadru = r.session->tip == u"cadre"_s;
    // Answered ahead of the account checks, so an account that is not a teacher's gets false
    // rather than 403.
    if (out == u"are"_s)
        return Reply::ok(QJsonObject{{u"are_ore"_s, cadru && areOrePontaj(r, r.session->cnp)}});
    if (cadru) {
        // A teacher's own individual sheet, whatever CNP the query names.
        const QString cnp = r.query.queryItemValue(u"cnp"_s);
        // The CNP may be left out or be the teacher's own; another one is refused, and the sheet
        // is drawn from the session's CNP.
        if (!out.isEmpty() || r.query.queryItemValue(u"fise"_s) != u"1"_s || (!cnp.isEmpty() && cnp != r.session->cnp))
            return interzisPontaj();
        return pdfPontaj(r, r.session->cnp);
    }
    if (r.session->tip != u"veridan3"_s)
        return interzisPontaj();
    // Only POST writes, and anything but "1" stores false. The reply reads the store again, so it
    // shows the value now in force.
    if (out == u"setare"_s) {
        if (r.method == "POST") {
            QJsonObject doc = r.store->document(kDocPontaj);
            doc.insert(u"doar_semnate"_s, r.query.queryItemValue(u"doar_semnate"_s) == u"1"_s);
            r.store->setDocument(kDocPontaj, doc);
        }
        return Reply::ok(QJsonObject{
            {u"doar_semnate"_s, r.store->document(kDocPontaj).value(u"doar_semnate"_s).toBool()}});
    }
    if (out == u"json"_s) {
        const int an = r.query.queryItemValue(u"an"_s).toInt();
        const int luna = r.query.queryItemValue(u"luna"_s).toInt();
        if (!QDate(an, luna, 1).isValid())
            return Reply::fail(u"Luna nu este validă."_s);
        const FoaiePontaj foaie = calculeazaPontaj(r, an, luna, r.query.queryItemValue(u"cnp"_s));
        // Both totals are sent whatever the source; "sursa" only tells the client which one
        // applies.
        return Reply::ok(QJsonObject{{u"sursa"_s, doarSemnatePontaj(r) ? u"semnate"_s : u"orar"_s},
                                     {u"cadre"_s, foaie.cadre},
                                     {u"zile"_s, foaie.zile},
                                     {u"total_ore"_s, foaie.totalOre},
                                     {u"total_semnate"_s, foaie.totalSemnate}});
    }
    if (!out.isEmpty())
        return Reply::fail(u"Cerere necunoscută."_s, 400);
    return pdfPontaj(r, r.query.queryItemValue(u"cnp"_s));
}

} // namespace

void registerPontajHandlers(DemoServer &server)
{
    server.on(scriptPath(u"condica_electronica/condica_pontaj_pdf.php"), QString(), pontaj);
}

} // namespace demo
