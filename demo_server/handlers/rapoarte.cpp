/*
 * Answers one request for a pupil's record by joining the unit document, the session's account
 * data and the catalogue document. The handler first compares the session with the unit, then
 * looks up the class and the pupil there, and gathers grades and absences only once both are
 * found. The unit and the catalogue keep separate pupil lists, so the CNP is the link between
 * them. Every lookup goes through one helper whose empty result means "not found".
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QJsonArray>
#include <QMap>
#include <QString>

// The secretariat's pupil record ("sec_date_elev"): the pupil and the class from the
// school's records (scoala_comuna.h), grades and absences from the teacher catalogue's store
// (cadre_catalog.json); the unit's header data is the unit's document data.
namespace demo {
namespace {

QString sr(const char16_t *text)
{
    // No length is passed, so the text must end in a null character, as the u"" literals do.
    return QString::fromUtf16(text);
}

// Scans in order and returns the first match; callers test isEmpty() to tell a miss from a hit.
QJsonObject gasesteIn(const QJsonArray &items, const std::function<bool(const QJsonObject &)> &potrivit)
{
    for (const QJsonValue &item : items)
        if (potrivit(item.toObject()))
            return item.toObject();
    return {};
}

// One reply serves a foreign account, an unknown class and an unknown pupil, so the answer does
// not tell which check failed.
Reply refuzRapoarte()
{
    return Reply::fail(sr(u"Nu aveți acces la acest elev."), 403);
}

// Turns a stored "2025-2026" into "2025/2026"; an id without a match gives an empty label.
QString etichetaAn(const Request &request, int idAn)
{
    const QJsonObject an = gasesteIn(request.store->list(sr(u"ani_scolari"), sr(u"ani")), [idAn](const QJsonObject &a) {
        return a.value(sr(u"id_an_scolar")).toInt() == idAn;
    });
    return an.value(sr(u"an_scolar")).toString().replace(u'-', u'/');
}

// The disciplines of a pupil of the teacher catalogue with its grades and absences.
QJsonArray disciplineElev(const Request &request, const QString &cnp)
{
    const QJsonObject catalog = request.store->document(sr(u"cadre_catalog"));
    const QJsonObject elev = gasesteIn(catalog.value(sr(u"elevi")).toArray(), [&cnp](const QJsonObject &e) {
        return e.value(sr(u"cnp")).toString() == cnp;
    });
    // A pupil of the unit who is not in the catalogue still gets a record, with an empty
    // discipline list.
    if (elev.isEmpty())
        return {};
    const int id = elev.value(sr(u"id_elevi_siiir")).toInt();
    // Keyed by discipline name, so grades and absences of one subject meet in one entry and the
    // output is sorted by name.
    QMap<QString, QJsonObject> dupaDisciplina;
    const auto adauga = [&](const QString &cheie, const QJsonObject &rand, const QJsonObject &intrare) {
        const QString disciplina = rand.value(sr(u"disciplina")).toString();
        QJsonObject &d = dupaDisciplina[disciplina];
        d.insert(sr(u"disciplina"), disciplina);
        // value() hands back a copy, so the list is taken out, extended and inserted again.
        QJsonArray lista = d.value(cheie).toArray();
        lista.append(intrare);
        d.insert(cheie, lista);
    };
    for (const QJsonValue &v : catalog.value(sr(u"note")).toArray()) {
        const QJsonObject nota = v.toObject();
        if (nota.value(sr(u"id_elevi_siiir")).toInt() == id)
            adauga(sr(u"note"), nota, {{sr(u"nota"), nota.value(sr(u"nota"))}, {sr(u"data"), nota.value(sr(u"data"))}});
    }
    for (const QJsonValue &v : catalog.value(sr(u"absente")).toArray()) {
        const QJsonObject abs = v.toObject();
        if (abs.value(sr(u"id_elevi_siiir")).toInt() == id)
            adauga(sr(u"absente"), abs,
                   {{sr(u"data"), abs.value(sr(u"data"))}, {sr(u"motivat"), abs.value(sr(u"motivat"))}});
    }
    QJsonArray discipline;
    for (QJsonObject d : dupaDisciplina) {
        // A subject with only absences has no grade list yet, and the reverse; both keys are
        // filled so each entry has the same shape.
        for (const char16_t *cheie : {u"note", u"absente"})
            if (!d.contains(sr(cheie)))
                d.insert(sr(cheie), QJsonArray());
        discipline.append(d);
    }
    return discipline;
}

Reply secDateElev(Request &request)
{
    const QJsonObject unit = scoala::unitate(*request.store);
    const Session *session = request.session;
    // Only the unit's own accounts read its pupils.
    if (session->tip != sr(u"veridan3") || session->idUnitate != unit.value(sr(u"id_unitate")).toInt()
        || session->judet.compare(unit.value(sr(u"judet")).toString(), Qt::CaseInsensitive) != 0)
        return refuzRapoarte();
    const int idClasa = request.param(sr(u"id_clasa_siiir")).toInt();
    const QString cnp = request.param(sr(u"cnp"));
    const QJsonObject clasa = gasesteIn(unit.value(sr(u"clase")).toArray(), [idClasa](const QJsonObject &c) {
        return c.value(sr(u"id_clasa_siiir")).toInt() == idClasa;
    });
    // The CNP must belong to the named class; a pupil of another class is refused.
    const QJsonObject elev = gasesteIn(unit.value(sr(u"elevi")).toArray(), [idClasa, &cnp](const QJsonObject &e) {
        return e.value(sr(u"id_clasa_siiir")).toInt() == idClasa && e.value(sr(u"cnp")).toString() == cnp;
    });
    if (clasa.isEmpty() || elev.isEmpty())
        return refuzRapoarte();

    const QString unitate = session->cont.value(sr(u"unitate_nume")).toString();
    // Birth date read from a 13-character CNP: one starting 5100315 gives "15.03.2010", since a
    // first digit 5 or 6 selects the 2000s and others the 1900s. Another length leaves the text
    // empty.
    const QString nastere = cnp.size() == 13 ? cnp.mid(5, 2) + u'.' + cnp.mid(3, 2) + u'.'
            + (cnp.at(0) == u'5' || cnp.at(0) == u'6' ? sr(u"20") : sr(u"19")) + cnp.mid(1, 2) + sr(u", Localitatea Demo")
                                             : QString();
    const QJsonObject dateElev{
        {sr(u"nume_prenume"), QString(elev.value(sr(u"nume")).toString() + u' ' + elev.value(sr(u"prenume")).toString())},
        {sr(u"cnp"), cnp},
        {sr(u"cnp_formatat"), cnp},
        {sr(u"nume_clasa"), clasa.value(sr(u"denumire"))},
        {sr(u"unitate_pj"), unitate},
        {sr(u"data_si_locul_nasterii"), nastere},
        {sr(u"nationalitatea"), sr(u"română")},
        {sr(u"tata"), sr(u"Ion")},
        {sr(u"mama"), sr(u"Elena")}};
    const QJsonObject dateUnitate = dateUnitateDocumente(*request.store);
    // The year id only chooses the label; the disciplines are looked up by CNP alone.
    return Reply::ok(QJsonObject{{sr(u"elev"), dateElev},
                                 {sr(u"unitate"), dateUnitate},
                                 {sr(u"an_scolar_label"), etichetaAn(request, request.param(sr(u"id_an_scolar")).toInt())},
                                 {sr(u"discipline"), disciplineElev(request, cnp)}});
}

} // namespace

void registerRapoarteHandlers(DemoServer &server)
{
    server.on(QString::fromUtf16(kScoala), sr(u"sec_date_elev"), secDateElev);
}

} // namespace demo
