/*
 * Answers the requests that list, create, cancel and delete teachers' leaves, that offer the
 * classes and disciplines a leave can cover, and that show the journal kept on one. The handlers
 * work on a CerereUnitate handed over by deUnitate: they check that what the request names belongs
 * to its unit, then read or rewrite whole lists of one store document. A saved leave becomes one
 * record per class and discipline pair, so cancelling, deleting and the journal address each pair
 * by its own id. Expiry is worked out while the list is being sent and is not written back,
 * whereas a cancellation is stored.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QStringList>

#include <tuple>

// Teachers' leave with a substitute: records in "invoiri.json" over the unit's teachers,
// classes and associations of "cadre_clase.json". The status is the server's: "anulat" as
// stored, else "expirat" after the last day; "in_desfasurare" while today is inside. A leave,
// teacher or class of another unit answers 403.
namespace demo {
namespace {
using namespace unitate_demo;

const QString kDocInv = s(u"invoiri");

// Missing, non-text or malformed values give an invalid QDate rather than an error, so a date that
// comes from a request has to pass isValid before it is compared.
QDate ziInv(const QJsonValue &v)
{
    return QDate::fromString(v.toString(), s(u"yyyy-MM-dd"));
}

QJsonArray listaInv(CerereUnitate &u, const char16_t *cheie)
{
    return u.request().store->list(kDocInv, QString::fromUtf16(cheie));
}

// Takes the complete list, not a change to it: callers read it with listaInv, edit their copy and
// hand everything back, including the records of other units.
void scrieInv(CerereUnitate &u, const char16_t *cheie, const QJsonArray &lista)
{
    u.request().store->setList(kDocInv, QString::fromUtf16(cheie), lista);
}

// Exact, case-sensitive match on the name; the first hit wins. A name that is not in the list
// gives 0, and the pair is still sent with that id.
int idDisciplinaInv(CerereUnitate &u, const QString &denumire)
{
    for (const QJsonValue &v : listaInv(u, u"discipline"))
        if (v.toObject().value(s(u"denumire_disciplina")).toString() == denumire)
            return v.toObject().value(s(u"id_disciplina")).toInt();
    return 0;
}

// The record as the list sends it, with the names and the status of today.
QJsonObject randInv(CerereUnitate &u, QJsonObject i)
{
    // The day comes from the store, not from the system clock, so the status here and the warning
    // about a past start in salveazaInvoire agree on what today is.
    const QDate azi = u.request().store->azi();
    const QDate start = ziInv(i.value(s(u"data_start")));
    const QDate sfarsit = ziInv(i.value(s(u"data_sfarsit")));
    // Read before the status may be overwritten below; only a stored "activ" can turn into
    // "expirat", so "anulat" stays as it is.
    const bool activ = i.value(s(u"status")).toString() == s(u"activ");
    if (activ && sfarsit.isValid() && sfarsit < azi)
        i.insert(s(u"status"), s(u"expirat"));
    // Both ends count as part of the leave. With today at 10 May, a leave of 6–10 May is still
    // "activ" with 1 here; one of 6–9 May becomes "expirat" with 0, and one of 11–12 May stays
    // "activ" with 0.
    i.insert(s(u"in_desfasurare"), activ && start <= azi && azi <= sfarsit ? 1 : 0);
    for (const auto &[id, nume, cnp] : {std::tuple{u"id_cadre_titular", u"nume_titular", u"cnp_titular"},
                                        std::tuple{u"id_cadre_inlocuitor", u"nume_inlocuitor", u"cnp_inlocuitor"}}) {
        // Names are looked up at each listing instead of being stored with the leave. If the
        // teacher is not found, the name and cnp keys are not added.
        if (const auto c = u.cadru(i.value(QString::fromUtf16(id)).toInt())) {
            i.insert(QString::fromUtf16(nume), CerereUnitate::numePrenume(*c));
            i.insert(QString::fromUtf16(cnp), c->value(s(u"cnp")));
        }
    }
    // The record was passed by value, so this trims the reply and leaves the stored one whole.
    i.remove(s(u"id_unitate"));
    return i;
}

// An unknown id and a leave of another unit both give nullopt, so callers answer the two cases
// alike with refuzat.
std::optional<QJsonObject> invoireUnitatii(CerereUnitate &u, int id)
{
    for (const QJsonValue &v : listaInv(u, u"invoiri"))
        if (v.toObject().value(s(u"id_invoire")).toInt() == id)
            return v.toObject().value(s(u"id_unitate")).toInt() == u.id() ? std::optional(v.toObject())
                                                                            : std::nullopt;
    return std::nullopt;
}

Reply listaInvoiri(CerereUnitate &u)
{
    const std::optional<int> idAn = an(u);
    if (!idAn)
        return refuzat();
    QJsonArray out;
    for (const QJsonValue &v : listaInv(u, u"invoiri")) {
        const QJsonObject i = v.toObject();
        if (i.value(s(u"id_unitate")).toInt() == u.id() && i.value(s(u"id_an_scolar")).toInt() == *idAn)
            out.append(randInv(u, i));
    }
    return Reply::ok(QJsonObject{{s(u"invoiri"), out}});
}

// Builds the choices for a new leave from the teacher's associations in the requested year:
// "clase" has one entry per association, "perechi" one per discipline used in it. "portofoliu"
// comes from the teacher's own record instead and does not depend on the year.
Reply contextTitular(CerereUnitate &u)
{
    const std::optional<int> idAn = an(u);
    const std::optional<QJsonObject> cadru = u.cadru(param(u, u"id_cadre"));
    if (!idAn || !cadru)
        return refuzat();
    QJsonArray perechi;
    QJsonArray clase;
    for (const QJsonValue &v : u.lista(s(u"asocieri"))) {
        const QJsonObject a = v.toObject();
        // The teacher ids are compared as JSON values, so they must agree in type too: 5 and "5"
        // would not match.
        if (a.value(s(u"id_cadre")) != cadru->value(s(u"id_cadre")) || a.value(s(u"id_an_scolar")).toInt() != *idAn)
            continue;
        const int idClasa = a.value(s(u"id_clasa")).toInt();
        // A class that is not found gives an empty name here; the pairs below then fall back on
        // the name kept in the association.
        const QString reala = u.clasa(idClasa).value_or(QJsonObject{}).value(s(u"denumire_clasa")).toString();
        clase.append(QJsonObject{{s(u"id_clasa"), idClasa}, {s(u"denumire_reala"), reala},
                                 {s(u"denumire_clasa"), a.value(s(u"clasa"))}});
        // Empty parts are skipped, so "Biologie;Chimie;" gives two pairs and an empty text gives
        // none, while the class itself is already in "clase".
        for (const QString &d : a.value(s(u"discipline_folosite")).toString().split(u';', Qt::SkipEmptyParts))
            perechi.append(QJsonObject{{s(u"id_clasa"), idClasa}, {s(u"denumire_clasa"), reala.isEmpty() ? a.value(s(u"clasa")).toString() : reala},
                                       {s(u"id_disciplina"), idDisciplinaInv(u, d)}, {s(u"denumire_disciplina"), d}});
    }
    QJsonArray portofoliu;
    for (const QString &d : cadru->value(s(u"discipline_definite")).toString().split(u';', Qt::SkipEmptyParts))
        portofoliu.append(QJsonObject{{s(u"id_disciplina"), idDisciplinaInv(u, d)}, {s(u"denumire_disciplina"), d}});
    return Reply::ok(QJsonObject{{s(u"perechi"), perechi}, {s(u"clase"), clase}, {s(u"portofoliu"), portofoliu}});
}

// Checks the whole request before anything is written, so a refusal leaves the list untouched.
// Overlaps and past starts do not stop the save; they are returned as warnings beside the number
// of records created.
Reply salveazaInvoire(CerereUnitate &u)
{
    const QJsonObject b = u.request().object();
    const int idAn = b.value(s(u"id_an_scolar")).toInt();
    const std::optional<QJsonObject> titular = u.cadru(b.value(s(u"id_cadre_titular")).toInt());
    const std::optional<QJsonObject> inlocuitor = u.cadru(b.value(s(u"id_cadre_inlocuitor")).toInt());
    if (!u.areAnul(idAn) || !titular || !inlocuitor)
        return refuzat();
    if (titular->value(s(u"id_cadre")) == inlocuitor->value(s(u"id_cadre")))
        return Reply::fail(s(u"Înlocuitorul trebuie să fie alt cadru decât titularul."));
    const QDate start = ziInv(b.value(s(u"data_start")));
    const QDate sfarsit = ziInv(b.value(s(u"data_sfarsit")));
    // Equal dates are accepted: they make a leave of one day.
    if (!start.isValid() || !sfarsit.isValid() || sfarsit < start)
        return Reply::fail(s(u"Perioada învoirii nu este validă."));
    const QJsonArray perechi = b.value(s(u"perechi")).toArray();
    if (perechi.isEmpty())
        return Reply::fail(s(u"Alegeți cel puțin o clasă și o disciplină."));
    // One class from outside the unit refuses the whole request, not just its pair.
    for (const QJsonValue &p : perechi)
        if (!u.clasa(p.toObject().value(s(u"id_clasa")).toInt()))
            return refuzat();

    QStringList avertizari;
    QJsonArray invoiri = listaInv(u, u"invoiri");
    // Two periods overlap when each starts no later than the other ends. A stored 3–7 May against
    // a new 7–10 May passes both tests (3 <= 10, 7 <= 7) and warns. This runs before the new
    // records are appended, otherwise the pairs of one request would be reported against each
    // other. The first overlap is enough.
    for (const QJsonValue &v : invoiri) {
        const QJsonObject i = v.toObject();
        if (i.value(s(u"id_unitate")).toInt() == u.id() && i.value(s(u"status")).toString() == s(u"activ")
            && i.value(s(u"id_cadre_titular")) == titular->value(s(u"id_cadre"))
            && ziInv(i.value(s(u"data_start"))) <= sfarsit && start <= ziInv(i.value(s(u"data_sfarsit")))) {
            avertizari.append(s(u"Titularul are deja o învoire în perioada ") + i.value(s(u"data_start")).toString()
                              + s(u" – ") + i.value(s(u"data_sfarsit")).toString() + s(u" (")
                              + i.value(s(u"denumire_clasa")).toString() + s(u")."));
            break;
        }
    }
    if (start < u.request().store->azi())
        avertizari.append(s(u"Învoirea începe în trecut."));
    for (const QJsonValue &v : perechi) {
        const QJsonObject p = v.toObject();
        // The id is asked for against the growing list, so records already added by this loop are
        // taken into account for the next pair.
        invoiri.append(QJsonObject{{s(u"id_invoire"), u.request().store->nextId(kDocInv, invoiri, s(u"id_invoire"))},
                                   {s(u"id_unitate"), u.id()}, {s(u"id_an_scolar"), idAn}, {s(u"status"), s(u"activ")},
                                   {s(u"id_cadre_titular"), titular->value(s(u"id_cadre"))},
                                   {s(u"id_cadre_inlocuitor"), inlocuitor->value(s(u"id_cadre"))},
                                   {s(u"id_clasa"), p.value(s(u"id_clasa"))}, {s(u"denumire_clasa"), p.value(s(u"denumire_clasa"))},
                                   {s(u"id_disciplina"), p.value(s(u"id_disciplina"))},
                                   {s(u"denumire_disciplina"), p.value(s(u"denumire_disciplina"))},
                                   {s(u"data_start"), b.value(s(u"data_start"))}, {s(u"data_sfarsit"), b.value(s(u"data_sfarsit"))}});
    }
    scrieInv(u, u"invoiri", invoiri);
    return Reply::ok(QJsonObject{{s(u"create"), perechi.size()}, {s(u"avertizari"), QJsonArray::fromStringList(avertizari)}});
}

bool areAbsenteInv(CerereUnitate &u, int id)
{
    for (const QJsonValue &v : listaInv(u, u"jurnal"))
        if (v.toObject().value(s(u"id_invoire")).toInt() == id)
            return true;
    return false;
}

// Shared by cancel and delete. Cancelling keeps the record, so its journal can still be opened;
// after a deletion invoireUnitatii no longer finds the id and jurnalInvoire refuses, which is why
// a leave with journal entries may only be cancelled.
Reply schimbaInvoire(CerereUnitate &u, bool sterge)
{
    const int id = u.request().object().value(s(u"id_invoire")).toInt();
    if (!invoireUnitatii(u, id))
        return refuzat();
    if (sterge && areAbsenteInv(u, id))
        return Reply::fail(s(u"Înlocuitorul a operat deja absențe pe această învoire: nu poate fi ștearsă. "
                              "Folosiți „Anulează”."));
    QJsonArray invoiri = listaInv(u, u"invoiri");
    for (qsizetype k = 0; k < invoiri.size(); ++k) {
        QJsonObject i = invoiri.at(k).toObject();
        if (i.value(s(u"id_invoire")).toInt() != id)
            continue;
        if (sterge) {
            invoiri.removeAt(k);
        } else {
            i.insert(s(u"status"), s(u"anulat"));
            invoiri.replace(k, i);
        }
        // Leaving at once matters after removeAt, which shifts the later records down by one
        // position.
        break;
    }
    scrieInv(u, u"invoiri", invoiri);
    return Reply::ok();
}

Reply jurnalInvoire(CerereUnitate &u)
{
    const int id = param(u, u"id_invoire");
    // Journal entries are picked by leave id alone, so this check is what keeps the answer within
    // the unit.
    if (!invoireUnitatii(u, id))
        return refuzat();
    QJsonArray out;
    for (const QJsonValue &v : listaInv(u, u"jurnal"))
        if (v.toObject().value(s(u"id_invoire")).toInt() == id)
            out.append(v);
    return Reply::ok(QJsonObject{{s(u"jurnal"), out}});
}

} // namespace

void registerInvoiriHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, s(u"invoiri_lista"), deUnitate(listaInvoiri));
    server.on(scoala, s(u"invoiri_titular_context"), deUnitate(contextTitular));
    server.on(scoala, s(u"invoiri_salveaza"), deUnitate(salveazaInvoire));
    server.on(scoala, s(u"invoiri_anuleaza"), deUnitate([](CerereUnitate &u) { return schimbaInvoire(u, false); }));
    server.on(scoala, s(u"invoiri_sterge"), deUnitate([](CerereUnitate &u) { return schimbaInvoire(u, true); }));
    server.on(scoala, s(u"invoiri_jurnal"), deUnitate(jurnalInvoire));
}

} // namespace demo
