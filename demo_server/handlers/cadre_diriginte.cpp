#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/situatie_observatii.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QDate>
#include <QMap>
#include <QSet>

#include <cmath>

// The form tutor's scripts, answered from cadre_diriginte.json: the tutor's class "a V-a A"
// (with "simultan" set, also "a V-a B"), its pupils' addresses, register entries, contacts,
// remarks, unexcused absences and timetable. The tutor is the teacher of the token; a
// teacher of the unit who is not the tutor is refused with "success" false, and a pupil
// or an absence outside the tutor's classes with 403. Every save is kept.

namespace demo {
namespace {
namespace diriginte_demo {

using cadre_demo::s;

const QString kDocDiriginte = QStringLiteral("cadre_diriginte");

QJsonObject document(const Request &r)
{
    return r.store->document(kDocDiriginte);
}

bool esteDiriginte(const Request &r)
{
    return r.session->cnp == document(r).value(s(u"profesor")).toString();
}

// The tutor's classes: the first, and with "simultan" the simultaneous one too.
QList<QJsonObject> clase(const Request &r)
{
    const QJsonObject doc = document(r);
    QList<QJsonObject> out;
    for (const QJsonValue &c : doc.value(s(u"clase")).toArray())
        if (!c.toObject().value(s(u"simultana")).toBool() || doc.value(s(u"simultan")).toBool())
            out.append(c.toObject());
    return out;
}

QString numeClasa(const Request &r, int siiir)
{
    for (const QJsonObject &c : clase(r))
        if (c.value(s(u"clasa_siiir")).toInt() == siiir)
            return c.value(s(u"clasa_denumire")).toString();
    return {};
}

QList<QJsonObject> elevi(const Request &r)
{
    QSet<int> ale;
    for (const QJsonObject &c : clase(r))
        ale.insert(c.value(s(u"clasa_siiir")).toInt());
    QList<QJsonObject> out;
    for (const QJsonValue &e : document(r).value(s(u"elevi")).toArray())
        if (ale.contains(e.toObject().value(s(u"clasa_siiir")).toInt()))
            out.append(e.toObject());
    return out;
}

// Where a pupil of the tutor's classes stands in the store, by a key of its record; -1 when not there.
qsizetype pozitieElev(const Request &r, const QString &cheie, const QJsonValue &valoare)
{
    const QJsonArray toti = document(r).value(s(u"elevi")).toArray();
    const QString text = valoare.toVariant().toString();
    for (const QJsonObject &e : elevi(r))
        if (!text.isEmpty() && e.value(cheie).toVariant().toString() == text)
            for (qsizetype i = 0; i < toti.size(); ++i)
                if (toti.at(i).toObject().value(s(u"id_elevi_siiir")) == e.value(s(u"id_elevi_siiir")))
                    return i;
    return -1;
}

// The pupil a save names by `cheie` of its body, when it is one of the tutor's: its place
// in the store and its record.
std::optional<std::pair<qsizetype, QJsonObject>> elevDeScris(const Request &r, const char16_t *cheie)
{
    const qsizetype at = pozitieElev(r, s(cheie), r.object().value(s(cheie)));
    if (at < 0)
        return std::nullopt;
    return std::pair{at, document(r).value(s(u"elevi")).toArray().at(at).toObject()};
}

void scrieElev(Request &r, qsizetype pozitie, const QJsonObject &elev)
{
    QJsonObject doc = document(r);
    QJsonArray toti = doc.value(s(u"elevi")).toArray();
    toti.replace(pozitie, elev);
    doc.insert(s(u"elevi"), toti);
    r.store->setDocument(kDocDiriginte, doc);
}

// The pupil as the lists show it: the keys of its record, and its class's name when the
// tutor leads more than one class.
QJsonObject afisat(const Request &r, QJsonObject elev, std::initializer_list<const char16_t *> chei)
{
    QJsonObject out;
    for (const char16_t *cheie : {u"id_elevi_siiir", u"cnp", u"nume", u"nume_complet", u"status_elev"})
        out.insert(s(cheie), elev.value(s(cheie)));
    for (const char16_t *cheie : chei)
        if (elev.contains(s(cheie)))
            out.insert(s(cheie), elev.value(s(cheie)));
    if (clase(r).size() > 1)
        out.insert(s(u"clasa"), numeClasa(r, elev.value(s(u"clasa_siiir")).toInt()));
    return out;
}

// Scope first: a teacher signed in for the catalogue's county and unit; then the tutor.
std::optional<Reply> refuza(const Request &r)
{
    if (auto refuz = cadre_demo::refuzaStrain(r))
        return refuz;
    const QJsonObject catalog = r.store->document(cadre_demo::kDoc);
    if (r.session->judet.compare(catalog.value(s(u"judet")).toString(), Qt::CaseInsensitive) != 0
        || r.session->idUnitate != catalog.value(s(u"id_unit_sc")).toInt())
        return Reply::fail(s(u"Nu aveți acces la elevii acestei clase."), 403);
    if (!esteDiriginte(r))
        return Reply::fail(s(u"Nu sunteți diriginte la nicio clasă."));
    return std::nullopt;
}

Reply elevStrain()
{
    return Reply::fail(s(u"Elevul nu este în clasa dumneavoastră."), 403);
}

Reply succes(const QString &mesaj)
{
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), mesaj}});
}

// ---- the form tutor and the absences

Reply verifica(Request &r)
{
    if (auto refuz = cadre_demo::refuzaStrain(r))
        return *refuz;
    if (!esteDiriginte(r))
        return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"is_diriginte"), false}});
    QJsonArray lista;
    for (QJsonObject c : clase(r)) {
        int nr = 0;
        for (const QJsonObject &e : elevi(r))
            nr += e.value(s(u"clasa_siiir")) == c.value(s(u"clasa_siiir")) ? 1 : 0;
        c.remove(s(u"simultana"));
        c.insert(s(u"nr_elevi"), nr);
        lista.append(c);
    }
    const QJsonObject prima = lista.first().toObject();
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"is_diriginte"), true},
                                   {s(u"clasa_denumire"), prima.value(s(u"clasa_denumire"))},
                                   {s(u"clasa_siiir"), prima.value(s(u"clasa_siiir"))},
                                   {s(u"id_unit_sc"), prima.value(s(u"id_unit_sc"))},
                                   {s(u"anull"), prima.value(s(u"anull"))}, {s(u"clase"), lista}});
}

QJsonArray absente(const Request &r)
{
    return document(r).value(s(u"absente")).toArray();
}

Reply absenteNemotivate(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonArray doarPlate = document(r).value(s(u"doar_plate")).toArray();
    QJsonArray lista;
    int total = 0;
    for (const QJsonObject &elev : elevi(r)) {
        QJsonArray plate;
        QStringList ordine;
        QHash<QString, QJsonArray> grupe;
        for (const QJsonValue &v : absente(r)) {
            const QJsonObject a = v.toObject();
            if (a.value(s(u"id_elevi_siiir")) != elev.value(s(u"id_elevi_siiir")) || a.value(s(u"motivat")).toInt() != 0)
                continue;
            QJsonObject afisata{{s(u"id_absenta"), a.value(s(u"id_absenta"))}, {s(u"disciplina"), a.value(s(u"disciplina"))},
                                {s(u"data"), a.value(s(u"data"))},
                                {s(u"data_format"), QDate::fromString(a.value(s(u"data")).toString(), Qt::ISODate)
                                                        .toString(s(u"dd.MM.yyyy"))}};
            plate.append(afisata);
            const QString disciplina = a.value(s(u"disciplina")).toString();
            if (!grupe.contains(disciplina))
                ordine.append(disciplina);
            grupe[disciplina].append(afisata);
        }
        if (plate.isEmpty())
            continue;
        total += int(plate.size());
        QJsonArray discipline;
        if (!doarPlate.contains(elev.value(s(u"id_elevi_siiir"))))
            for (const QString &d : ordine)
                discipline.append(QJsonObject{{s(u"disciplina"), d}, {s(u"absente"), grupe.value(d)}});
        QJsonObject rand = afisat(r, elev, {});
        rand.insert(s(u"total_absente"), plate.size());
        rand.insert(s(u"absente"), plate);
        rand.insert(s(u"discipline"), discipline);
        lista.append(rand);
    }
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"total_absente_nemotivate"), total}, {s(u"elevi"), lista}});
}

Reply motiveaza(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    QSet<int> aleClasei;
    for (const QJsonObject &e : elevi(r))
        aleClasei.insert(e.value(s(u"id_elevi_siiir")).toInt());
    QJsonArray items = absente(r);
    int motivate = 0;
    int refuzate = 0;
    for (const QJsonValue &id : r.object().value(s(u"absente")).toArray()) {
        bool gasita = false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject a = items.at(i).toObject();
            if (a.value(s(u"id_absenta")).toInt() != id.toInt() || !aleClasei.contains(a.value(s(u"id_elevi_siiir")).toInt())
                || a.value(s(u"motivat")).toInt() != 0)
                continue;
            a.insert(s(u"motivat"), 1);
            items.replace(i, a);
            gasita = true;
        }
        gasita ? ++motivate : ++refuzate;
    }
    QJsonObject doc = document(r);
    doc.insert(s(u"absente"), items);
    r.store->setDocument(kDocDiriginte, doc);
    QString mesaj = QString::number(motivate) + s(u" absențe motivate");
    if (refuzate > 0)
        mesaj += s(u"; ") + QString::number(refuzate) + s(u" nu au putut fi motivate");
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), mesaj}, {s(u"refuzate"), refuzate}});
}

Reply eleviClasa(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    QJsonArray lista;
    for (const QJsonObject &e : elevi(r)) {
        QJsonObject rand = afisat(r, e, {});
        rand.insert(s(u"nume_prenume"), e.value(s(u"nume")));
        if (!rand.contains(s(u"clasa")))
            rand.insert(s(u"clasa"), numeClasa(r, e.value(s(u"clasa_siiir")).toInt()));
        lista.append(rand);
    }
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"elevi"), lista}});
}

// ---- addresses, register numbers, contacts

Reply listaDate(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    QJsonArray lista;
    for (const QJsonObject &e : elevi(r)) {
        if (r.action == s(u"adrese"))
            lista.append(afisat(r, e, {u"are_adresa", u"adresa", u"localitate"}));
        else if (r.action == s(u"registru"))
            lista.append(afisat(r, e, {u"are_registru", u"registru"}));
        else
            lista.append(afisat(r, e, {u"telefon", u"email", u"primesc_email", u"email_returnat"}));
    }
    return Reply::ok(QJsonObject{{s(u"elevi"), lista}});
}

const QStringList &cheiAdresa()
{
    static const QStringList chei{s(u"judet"), s(u"localitate"), s(u"mediu"), s(u"strada"), s(u"numar"), s(u"bloc"),
                                  s(u"scara"), s(u"etaj"), s(u"apartament"), s(u"cod_postal"), s(u"locul_nasterii"),
                                  s(u"judet_sector_nasterii"), s(u"mama"), s(u"nume_mama"), s(u"tata"), s(u"nume_tata")};
    return chei;
}

Reply salveazaAdresa(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    auto gasit = elevDeScris(r, u"cnp");
    if (!gasit)
        return elevStrain();
    auto &[at, elev] = *gasit;
    QJsonObject adresa;
    bool completata = false;
    for (const QString &cheie : cheiAdresa()) {
        adresa.insert(cheie, body.value(cheie).toString());
        completata = completata || !body.value(cheie).toString().isEmpty();
    }
    elev.insert(s(u"adresa"), adresa);
    elev.insert(s(u"are_adresa"), completata);
    elev.remove(s(u"localitate"));
    scrieElev(r, at, elev);
    return succes(s(u"Adresa a fost salvată."));
}

Reply salveazaRegistru(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    auto gasit = elevDeScris(r, u"cnp");
    if (!gasit)
        return elevStrain();
    auto &[at, elev] = *gasit;
    // Numbers and pages are counted from 1: 0 is what an empty field sends.
    if (body.value(s(u"numar")).toInt() < 0 || body.value(s(u"pagina")).toInt() < 0)
        return Reply::fail(s(u"Numărul și pagina nu pot fi negative."));
    elev.insert(s(u"registru"), QJsonObject{{s(u"numar"), body.value(s(u"numar"))}, {s(u"volumul"), body.value(s(u"volumul"))},
                                            {s(u"pagina"), body.value(s(u"pagina"))}});
    elev.insert(s(u"are_registru"), body.value(s(u"numar")).toInt() > 0);
    scrieElev(r, at, elev);
    return succes(s(u"Registrul a fost salvat."));
}

Reply salveazaContact(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonObject body = r.object();
    auto gasit = elevDeScris(r, u"id_elevi_siiir");
    if (!gasit)
        return elevStrain();
    auto &[at, elev] = *gasit;
    const QString email = body.value(s(u"email")).toString();
    if (!email.isEmpty() && !email.contains(u'@'))
        return Reply::fail(s(u"Adresa de email nu este validă."), 422);
    if (elev.value(s(u"email")).toString() != email)
        elev.insert(s(u"email_returnat"), 0);   // a new address has not bounced yet
    elev.insert(s(u"telefon"), body.value(s(u"telefon")));
    elev.insert(s(u"email"), email);
    elev.insert(s(u"primesc_email"), body.value(s(u"primesc_email")).toInt() == 1 ? 1 : 0);
    scrieElev(r, at, elev);
    return succes(s(u"Datele de contact au fost salvate."));
}

// ---- remarks

Reply mentiuni(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    if (r.action == s(u"spec_lista"))
        return Reply::ok(QJsonObject{{s(u"specializari"), document(r).value(s(u"specializari"))}});
    if (r.action == s(u"lista")) {
        QJsonArray lista;
        for (const QJsonObject &e : elevi(r))
            lista.append(afisat(r, e, {u"mentiuni", u"id_catalog_spec_calif", u"spec_nume"}));
        return Reply::ok(QJsonObject{{s(u"elevi"), lista}});
    }
    const QJsonObject body = r.object();
    auto gasit = elevDeScris(r, u"id_elevi_siiir");
    if (!gasit)
        return elevStrain();
    auto &[at, elev] = *gasit;
    const QJsonValue spec = body.value(s(u"id_catalog_spec_calif"));
    QString numeSpec;
    if (spec.toInt() > 0) {
        for (const QJsonValue &v : document(r).value(s(u"specializari")).toArray())
            if (v.toObject().value(s(u"id")).toInt() == spec.toInt())
                numeSpec = v.toObject().value(s(u"nume")).toString();
        if (numeSpec.isEmpty())
            return Reply::fail(s(u"Specializarea aleasă nu există."));
    }
    elev.insert(s(u"mentiuni"), body.value(s(u"mentiuni")).toString());
    elev.insert(s(u"id_catalog_spec_calif"), spec.toInt() > 0 ? QJsonValue(spec.toInt()) : QJsonValue(QJsonValue::Null));
    elev.insert(s(u"spec_nume"), numeSpec.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(numeSpec));
    scrieElev(r, at, elev);
    return succes(s(u"Mențiunea a fost salvată."));
}

// ---- the record book and the pupils' situation: the tutor's classes only, 403 otherwise

std::optional<Reply> refuzaAltaClasa(const Request &r)
{
    if (auto refuz = refuza(r))
        return refuz->status != 200 ? refuz : Reply::fail(s(u"Nu sunteți diriginte la nicio clasă."), 403);
    return std::nullopt;
}

QString dataPunct(const QString &iso)
{
    return QDate::fromString(iso.left(10), Qt::ISODate).toString(s(u"dd.MM.yyyy"));
}

// The pupil's marks and absences of the catalogue (and the absences the tutor excuses),
// grouped by discipline in alphabetical order, each with its teacher and average.
Reply carnetElev(Request &r)
{
    if (auto refuz = refuzaAltaClasa(r))
        return *refuz;
    const int id = cadre_demo::intParam(r, u"id_elevi_siiir");
    const qsizetype at = pozitieElev(r, s(u"id_elevi_siiir"), id);
    if (at < 0)
        return elevStrain();
    const QJsonObject elev = document(r).value(s(u"elevi")).toArray().at(at).toObject();
    QMap<QString, std::pair<QJsonArray, QJsonArray>> peDiscipline;
    for (const QJsonValue &v : cadre_demo::aleElevului(r, u"note", id)) {
        const QJsonObject n = v.toObject();
        peDiscipline[n.value(s(u"disciplina")).toString()].first.append(
            QJsonObject{{s(u"nota"), n.value(s(u"nota"))}, {s(u"data"), n.value(s(u"data"))},
                        {s(u"data_format"), dataPunct(n.value(s(u"data")).toString())}});
    }
    QJsonArray absenteToate = cadre_demo::aleElevului(r, u"absente", id);
    for (const QJsonValue &v : absente(r))
        if (v.toObject().value(s(u"id_elevi_siiir")).toInt() == id)
            absenteToate.append(v);
    for (const QJsonValue &v : absenteToate) {
        const QJsonObject a = v.toObject();
        peDiscipline[a.value(s(u"disciplina")).toString()].second.append(
            QJsonObject{{s(u"motivat"), a.value(s(u"motivat"))}, {s(u"data"), a.value(s(u"data"))},
                        {s(u"data_format"), dataPunct(a.value(s(u"data")).toString())}});
    }
    const QJsonObject profesori = document(r).value(s(u"profesori_discipline")).toObject();
    QJsonArray discipline;
    for (auto it = peDiscipline.begin(); it != peDiscipline.end(); ++it) {
        QJsonObject d{{s(u"disciplina"), it.key()}, {s(u"note"), it->first}, {s(u"absente"), it->second},
                      {s(u"profesor"), profesori.value(it.key()).toString()}};
        double suma = 0;
        int numar = 0;
        for (const QJsonValue &n : it->first) {
            bool ok = false;
            const double nota = n.toObject().value(s(u"nota")).toString().toDouble(&ok);
            if (ok) {
                suma += nota;
                ++numar;
            }
        }
        if (numar > 0)
            d.insert(s(u"medie"), std::round(suma / numar * 100) / 100);
        discipline.append(d);
    }
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"nume_elev"), elev.value(s(u"nume"))},
                                   {s(u"discipline"), discipline}});
}

// The observations the teachers sent to the tutor's pupils.
Reply observatiiSituatie(Request &r)
{
    if (auto refuz = refuzaAltaClasa(r))
        return *refuz;
    QList<std::pair<int, QString>> ale;
    for (const QJsonObject &c : clase(r))
        ale.append({c.value(s(u"clasa_siiir")).toInt(), c.value(s(u"clasa_denumire")).toString()});
    return Reply::ok(situatieObservatiiDemo(*r.store, ale));
}

// ---- the class timetable

Reply orar(Request &r)
{
    if (auto refuz = refuza(r))
        return *refuz;
    const QJsonObject clasa = clase(r).first();
    const QString id = QString::number(clasa.value(s(u"clasa_siiir")).toInt());
    const QJsonObject zile = document(r).value(s(u"orar")).toObject().value(id).toObject();
    QJsonObject peZile;
    int total = 0;
    for (const char16_t *zi : {u"luni", u"marti", u"miercuri", u"joi", u"vineri"}) {
        QJsonArray sloturi;
        for (const QJsonValue &v : zile.value(s(zi)).toArray()) {
            QJsonObject slot = v.toObject();
            slot.insert(s(u"ziua"), s(zi));
            sloturi.append(slot);
        }
        total += int(sloturi.size());
        peZile.insert(s(zi), sloturi);
    }
    return Reply::ok(QJsonObject{{s(u"pe_zile"), peZile}, {s(u"nume_clasa"), clasa.value(s(u"clasa_denumire"))},
                                 {s(u"total"), total}, {s(u"id_clasa"), clasa.value(s(u"clasa_siiir"))}});
}

} // namespace diriginte_demo
} // namespace

QJsonObject situatieObservatiiDemo(const DemoStore &store, const QList<std::pair<int, QString>> &clase)
{
    using cadre_demo::s;
    const QJsonObject doc = store.document(diriginte_demo::kDocDiriginte);
    QMap<int, QString> nume;
    for (const auto &[id, denumire] : clase)
        nume.insert(id, denumire);
    QSet<QString> cnpuri;
    QJsonArray elevi;
    for (const QJsonValue &v : doc.value(s(u"elevi")).toArray()) {
        const QJsonObject e = v.toObject();
        const int clasa = e.value(s(u"clasa_siiir")).toInt();
        if (!nume.contains(clasa))
            continue;
        cnpuri.insert(e.value(s(u"cnp")).toString());
        elevi.append(QJsonObject{{s(u"cnp"), e.value(s(u"cnp"))}, {s(u"nume"), e.value(s(u"nume"))},
                                 {s(u"clasa"), nume.value(clasa)},
                                 {s(u"status_elev"), QString::number(e.value(s(u"status_elev")).toInt(1))}});
    }
    QJsonArray observatii;
    for (const QJsonValue &v : doc.value(s(u"observatii_situatie")).toArray()) {
        QJsonObject o = v.toObject();
        if (!cnpuri.contains(o.value(s(u"elev_cnp")).toString()))
            continue;
        if (o.contains(s(u"zile_in_urma"))) {
            const QDate zi = store.azi().addDays(-o.take(s(u"zile_in_urma")).toInt());
            o.insert(s(u"data"), QString(zi.toString(Qt::ISODate) + s(u" 10:30:00")));
        }
        observatii.append(o);
    }
    QJsonArray claseSituatie;
    for (const auto &[id, denumire] : clase)
        claseSituatie.append(QJsonObject{{s(u"clasa_siiir"), id}, {s(u"clasa_denumire"), denumire}});
    return QJsonObject{{s(u"elevi"), elevi}, {s(u"observatii"), observatii},
                       {s(u"module"), doc.value(s(u"module_situatie"))}, {s(u"clase"), claseSituatie}};
}

QString diriginteleDemo(const DemoStore &store, int clasaSiiir)
{
    using cadre_demo::s;
    const QJsonObject doc = store.document(diriginte_demo::kDocDiriginte);
    bool conduce = false;
    for (const QJsonValue &v : doc.value(s(u"clase")).toArray()) {
        const QJsonObject c = v.toObject();
        conduce = conduce || (c.value(s(u"clasa_siiir")).toInt() == clasaSiiir
                              && (!c.value(s(u"simultana")).toBool() || doc.value(s(u"simultan")).toBool()));
    }
    if (!conduce)
        return {};
    const QString cnp = doc.value(s(u"profesor")).toString();
    for (const QJsonValue &v : store.list(s(u"conturi"), s(u"cadre"))) {
        const QJsonObject cont = v.toObject();
        if (cont.value(s(u"cnp")).toString() == cnp)
            return cont.value(s(u"nume")).toString() + u' ' + cont.value(s(u"prenume")).toString();
    }
    return {};
}

void registerCadreDiriginteHandlers(DemoServer &server)
{
    using namespace diriginte_demo;
    using cadre_demo::cadreScript;
    server.on(cadreScript(u"diriginte.php"), QString(), verifica);
    server.on(cadreScript(u"absente_nemotivate.php"), QString(), absenteNemotivate);
    server.on(cadreScript(u"motiveaza_absenta.php"), QString(), motiveaza);
    server.on(cadreScript(u"elevi_clasa.php"), QString(), eleviClasa);
    const QString dirDate = cadreScript(u"diriginte_date.php");
    for (const char16_t *action : {u"adrese", u"registru", u"contacte"})
        server.on(dirDate, s(action), listaDate);
    server.on(dirDate, s(u"adresa"), salveazaAdresa);
    server.on(dirDate, s(u"registru_save"), salveazaRegistru);
    server.on(dirDate, s(u"contact_save"), salveazaContact);
    server.on(dirDate, s(u"observatii"), observatiiSituatie);
    server.on(cadreScript(u"carnet_elev.php"), QString(), carnetElev);
    for (const char16_t *action : {u"spec_lista", u"lista", u"save"})
        server.on(cadreScript(u"mentiuni_elev.php"), s(action), mentiuni);
    server.on(scriptPath(u"condica_electronica/condica_orar_api.php"), s(u"lista"), orar);
}

} // namespace demo
