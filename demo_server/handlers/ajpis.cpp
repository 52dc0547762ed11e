/*
 * Lists, computes and saves the monthly absence figures of the children on a school unit's
 * allowance lists. Each handler first runs the same account check, then narrows the stored rows by
 * the session's unit and the requested year and month. The client goes from years to months to
 * children; it can ask for figures counted from the catalogue's absences, which are only returned,
 * and sends the figures to keep to the save action. The save checks the whole batch before
 * changing it and leaves locked rows as they are.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QJsonArray>
#include <QMap>
#include <QString>

#include <optional>

// The support-allowance lists of the school side, from "ajpis.json": the children of each
// unit, year and month with their counts and the inspectorate's locks. Only a school unit's
// own account reaches them, and only its own rows.
namespace demo {
namespace {

QString ajs(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString kDocAjpis = ajs(u"ajpis");

// Takes text or a number; unreadable text, null and a number with a fraction all give 0.
int intAjpisDemo(const QJsonValue &v)
{
    return v.isString() ? v.toString().toInt() : v.toInt();
}

// Called first by each handler. It dereferences the session without a test, so the routes must be
// ones that reach a handler with a session set.
std::optional<Reply> refuzAjpis(const Request &request)
{
    const Session &s = *request.session;
    if (s.tip != ajs(u"veridan3") || s.idUnitate <= 0)
        return Reply::fail(ajs(u"Listele AJPIS sunt disponibile doar unităților școlare."), 403);
    return std::nullopt;
}

QString denumireLunaAjpis(int luna)
{
    static const QStringList luni{ajs(u"Ianuarie"), ajs(u"Februarie"), ajs(u"Martie"), ajs(u"Aprilie"),
                                  ajs(u"Mai"), ajs(u"Iunie"), ajs(u"Iulie"), ajs(u"August"),
                                  ajs(u"Septembrie"), ajs(u"Octombrie"), ajs(u"Noiembrie"), ajs(u"Decembrie")};
    // value() returns an empty string for an index outside the list, so month 0 or 13 gets no name
    // instead of reading out of bounds.
    return luni.value(luna - 1);
}

// A row as the client sees it: without its unit, year and month.
QJsonObject randPublicAjpis(QJsonObject r)
{
    r.remove(ajs(u"id_unitate"));
    r.remove(ajs(u"id_anull"));
    r.remove(ajs(u"luna"));
    return r;
}

// Month 0 stands for the whole year, which the year and month listings use to match on unit and
// year alone.
bool alLuniiAjpis(const QJsonObject &r, int unitate, int an, int luna)
{
    return r.value(ajs(u"id_unitate")).toInt() == unitate && r.value(ajs(u"id_anull")).toInt() == an
        && (luna == 0 || r.value(ajs(u"luna")).toInt() == luna);
}

// September first: the months of a school year, newest first.
int ordineLunaAjpis(int luna)
{
    // September gives 0, December 3, January 4 and August 11.
    return luna >= 9 ? luna - 9 : luna + 3;
}

Reply aniAjpis(Request &request)
{
    if (auto refuz = refuzAjpis(request))
        return *refuz;
    const int unitate = request.session->idUnitate;
    const QJsonArray elevi = request.store->list(kDocAjpis, ajs(u"elevi"));
    QJsonArray ani;
    for (const QJsonValue &v : request.store->list(kDocAjpis, ajs(u"ani"))) {
        const int id = v.toObject().value(ajs(u"id_anull")).toInt();
        // A year is offered only when the unit has at least one row in it, so the client does not
        // open an empty year.
        const bool areRanduri = std::any_of(elevi.begin(), elevi.end(), [&](const QJsonValue &e) {
            return alLuniiAjpis(e.toObject(), unitate, id, 0);
        });
        if (areRanduri)
            ani.append(QJsonObject{{ajs(u"id_anull"), id}, {ajs(u"anul"), v.toObject().value(ajs(u"anul"))}});
    }
    const QJsonObject unitati = request.store->document(kDocAjpis).value(ajs(u"unitati")).toObject();
    return Reply::ok(QJsonObject{{ajs(u"ani"), ani}, {ajs(u"unitate"), unitati.value(QString::number(unitate))}});
}

Reply luniAjpis(Request &request)
{
    if (auto refuz = refuzAjpis(request))
        return *refuz;
    const int an = request.param(ajs(u"id_anull")).toInt();
    QMap<int, std::pair<int, int>> numarate; // school-year order → (children, locked)
    for (const QJsonValue &v : request.store->list(kDocAjpis, ajs(u"elevi"))) {
        const QJsonObject r = v.toObject();
        if (!alLuniiAjpis(r, request.session->idUnitate, an, 0))
            continue;
        // The key is the negated school-year order, because QMap iterates in ascending key order:
        // June (-9) then comes before September (0), newest first. A month seen for the first time
        // starts from the pair (0, 0).
        auto &[elevi, blocati] = numarate[-ordineLunaAjpis(r.value(ajs(u"luna")).toInt())];
        ++elevi;
        blocati += r.value(ajs(u"blocat")).toBool() ? 1 : 0;
    }
    QJsonArray luni;
    for (auto it = numarate.cbegin(); it != numarate.cend(); ++it) {
        const int ordine = -it.key();
        // Undoes ordineLunaAjpis: orders 0 to 3 are September to December, so 3 gives 12, and
        // orders 4 to 11 are January to August, so 4 gives 1.
        const int luna = ordine < 4 ? ordine + 9 : ordine - 3;
        luni.append(QJsonObject{{ajs(u"luna"), luna},
                                {ajs(u"denumire"), denumireLunaAjpis(luna)},
                                {ajs(u"elevi"), it.value().first},
                                {ajs(u"blocati"), it.value().second}});
    }
    return Reply::ok(QJsonObject{{ajs(u"luni"), luni}});
}

// The unit's catalogue holds classes of that year.
bool catalogAjpis(const Request &request, int an)
{
    const QJsonArray clase = request.store->list(ajs(u"cadre_catalog"), ajs(u"clase"));
    return std::any_of(clase.begin(), clase.end(), [&](const QJsonValue &c) {
        return c.toObject().value(ajs(u"id_unit_sc")).toInt() == request.session->idUnitate
            && c.toObject().value(ajs(u"anull")).toInt() == an;
    });
}

Reply eleviAjpis(Request &request)
{
    if (auto refuz = refuzAjpis(request))
        return *refuz;
    const int an = request.param(ajs(u"id_anull")).toInt();
    const int luna = request.param(ajs(u"luna")).toInt();
    QJsonArray elevi;
    // The test for a positive month matters because alLuniiAjpis reads 0 as any month; without it
    // a missing "luna" parameter would return the whole year.
    for (const QJsonValue &v : request.store->list(kDocAjpis, ajs(u"elevi")))
        if (luna > 0 && alLuniiAjpis(v.toObject(), request.session->idUnitate, an, luna))
            elevi.append(randPublicAjpis(v.toObject()));
    return Reply::ok(QJsonObject{{ajs(u"elevi"), elevi}, {ajs(u"catalog"), catalogAjpis(request, an)}});
}

// Counts each child's absences in the month from the catalogue and returns them by row id. Nothing
// is stored here; the figures are kept only if the client sends them to salveazaAjpis.
Reply dinCatalogAjpis(Request &request)
{
    if (auto refuz = refuzAjpis(request))
        return *refuz;
    const int an = request.param(ajs(u"id_anull")).toInt();
    const int luna = request.param(ajs(u"luna")).toInt();
    if (luna < 1 || luna > 12 || !catalogAjpis(request, an))
        return Reply::fail(ajs(u"Catalogul unității nu acoperă această lună."));
    int anInceput = 0;
    for (const QJsonValue &v : request.store->list(kDocAjpis, ajs(u"ani")))
        if (v.toObject().value(ajs(u"id_anull")).toInt() == an)
            anInceput = v.toObject().value(ajs(u"an_inceput")).toInt();
    // A school year spans two calendar years. With a start year of 2023, October gives 2023-10-01
    // and February gives 2024-02-01; a month later minus a day is then 2024-02-29, whatever the
    // month's length.
    const QDate deLa(luna >= 9 ? anInceput : anInceput + 1, luna, 1);
    const QDate panaLa = deLa.addMonths(1).addDays(-1);

    const QString catalog = ajs(u"cadre_catalog");
    // Allowance rows and catalogue pupils are joined by "cnp", since the absences know the pupil
    // only by the catalogue's own id.
    QHash<QString, int> elevDupaCnp;
    for (const QJsonValue &v : request.store->list(catalog, ajs(u"elevi"))) {
        const QJsonObject e = v.toObject();
        if (e.value(ajs(u"id_unit_sc")).toInt() == request.session->idUnitate)
            elevDupaCnp.insert(e.value(ajs(u"cnp")).toString(), e.value(ajs(u"id_elevi_siiir")).toInt());
    }
    const QJsonArray absente = request.store->list(catalog, ajs(u"absente"));
    QJsonArray randuri;
    for (const QJsonValue &v : request.store->list(kDocAjpis, ajs(u"elevi"))) {
        const QJsonObject r = v.toObject();
        if (!alLuniiAjpis(r, request.session->idUnitate, an, luna))
            continue;
        const auto elev = elevDupaCnp.constFind(r.value(ajs(u"cnp")).toString());
        // A child not found in the unit's catalogue is left out of the answer, so the client can
        // tell "not known" from zero absences.
        if (elev == elevDupaCnp.cend())
            continue;
        int total = 0;
        int nemotivate = 0;
        for (const QJsonValue &a : absente) {
            const QJsonObject abs = a.toObject();
            // Only the first ten characters are parsed, so a time after the date is ignored. An
            // unreadable date is invalid, sorts before any valid one and is skipped.
            const QDate zi = QDate::fromString(abs.value(ajs(u"data")).toString().left(10), Qt::ISODate);
            if (abs.value(ajs(u"id_elevi_siiir")).toInt() != *elev || zi < deLa || zi > panaLa)
                continue;
            ++total;
            nemotivate += intAjpisDemo(abs.value(ajs(u"motivat"))) == 0 ? 1 : 0;
        }
        randuri.append(QJsonObject{{ajs(u"id"), r.value(ajs(u"id"))},
                                   {ajs(u"total"), total},
                                   {ajs(u"nemotivate"), nemotivate}});
    }
    return Reply::ok(QJsonObject{{ajs(u"randuri"), randuri},
                                 {ajs(u"de_la"), deLa.toString(Qt::ISODate)},
                                 {ajs(u"pana_la"), panaLa.toString(Qt::ISODate)}});
}

// Accepts a JSON number that is whole and from 0 to 999. Text such as "12", a missing value and
// 12.5 are refused: toInt() gives 0 for 12.5, which differs from the number itself.
std::optional<int> numarAjpis(const QJsonValue &v)
{
    if (!v.isDouble() || v.toDouble() != double(v.toInt()))
        return std::nullopt;
    const int n = v.toInt();
    return n >= 0 && n <= 999 ? std::optional<int>(n) : std::nullopt;
}

Reply salveazaAjpis(Request &request)
{
    if (auto refuz = refuzAjpis(request))
        return *refuz;
    const QJsonValue randuriV = request.object().value(ajs(u"randuri"));
    if (!randuriV.isArray())
        return Reply::fail(ajs(u"Lipsesc rândurile de salvat."), 400);
    QJsonArray elevi = request.store->list(kDocAjpis, ajs(u"elevi"));
    // Maps a row id to its place in the array. The places stay valid during the save because rows
    // are replaced, not added or removed.
    QHash<int, qsizetype> pozitie;
    for (qsizetype i = 0; i < elevi.size(); ++i)
        pozitie.insert(elevi.at(i).toObject().value(ajs(u"id")).toInt(), i);

    // Every row is checked before any is written: a refused save changes nothing.
    for (const QJsonValue &v : randuriV.toArray()) {
        const QJsonObject r = v.toObject();
        const auto poz = pozitie.constFind(intAjpisDemo(r.value(ajs(u"id"))));
        if (poz == pozitie.cend())
            return Reply::fail(ajs(u"Rândul nu există."), 404);
        if (elevi.at(*poz).toObject().value(ajs(u"id_unitate")).toInt() != request.session->idUnitate)
            return Reply::fail(ajs(u"Rândul aparține altei unități."), 403);
        const std::optional<int> total = numarAjpis(r.value(ajs(u"total")));
        const std::optional<int> nemotivate = numarAjpis(r.value(ajs(u"nemotivate")));
        if (!total || !nemotivate)
            return Reply::fail(ajs(u"Numărul de absențe trebuie să fie între 0 și 999."), 400);
        if (*nemotivate > *total)
            return Reply::fail(ajs(u"Absențele nemotivate nu pot fi mai multe decât totalul absențelor."), 400);
        const QString data = r.value(ajs(u"data_abandon")).toString();
        if (!data.isEmpty() && !QDate::fromString(data, Qt::ISODate).isValid())
            return Reply::fail(ajs(u"Data abandonării nu este validă."), 400);
    }
    int blocate = 0;
    for (const QJsonValue &v : randuriV.toArray()) {
        const QJsonObject r = v.toObject();
        const qsizetype poz = pozitie.value(intAjpisDemo(r.value(ajs(u"id"))));
        QJsonObject rand = elevi.at(poz).toObject();
        // A locked row does not fail the batch; it is skipped and counted. Three rows with one
        // locked give two rows written and "blocate" 1.
        if (rand.value(ajs(u"blocat")).toBool()) {
            ++blocate;
            continue;
        }
        rand.insert(ajs(u"total"), r.value(ajs(u"total")).toInt());
        rand.insert(ajs(u"nemotivate"), r.value(ajs(u"nemotivate")).toInt());
        const QString data = r.value(ajs(u"data_abandon")).toString();
        // An empty or missing date clears a stored one, so the client has to send the date again
        // on each save to keep it.
        if (data.isEmpty())
            rand.remove(ajs(u"data_abandon"));
        else
            rand.insert(ajs(u"data_abandon"), data);
        elevi.replace(poz, rand);
    }
    request.store->setList(kDocAjpis, ajs(u"elevi"), elevi);
    return Reply::ok(QJsonObject{{ajs(u"blocate"), blocate}});
}

} // namespace

void registerAjpisHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, ajs(u"ajpis_ani"), aniAjpis);
    server.on(scoala, ajs(u"ajpis_luni"), luniAjpis);
    server.on(scoala, ajs(u"ajpis_elevi"), eleviAjpis);
    server.on(scoala, ajs(u"ajpis_din_catalog"), dinCatalogAjpis);
    server.on(scoala, ajs(u"ajpis_salveaza"), salveazaAjpis);
}

} // namespace demo
