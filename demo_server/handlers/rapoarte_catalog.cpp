/*
 * Computes a school's catalogue reports from the demo store and returns them as JSON or as a
 * ready-made file. Each handler is registered inside a guard that compares the request's ids with
 * the session first, so the handler can read the session without testing it for null. Behind the
 * guard, most reports take the year's classes from rcClase and the pupils from rcElevi, then count
 * or average the matching grades and absences. Three record-book related reports have a wider
 * guard that also admits a class's form tutor.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/situatie_observatii.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cmath>

// The catalogue report script ("catalog_pdf.php", the report named by "raport") as the
// secretary's reports use it: the classes with failing pupils and the teachers from the
// school's grades and staff, the modules of a class, both absence reports counted from the
// school's absences, the teachers' observations of a class (the one report with the envelope), and the file reports as two small demo files. Every id a request names must be the
// token's unit, county, class or teacher, else 403.
namespace demo {
namespace {

QString rcS(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Built during static initialisation; it depends only on rcS and Qt, not on another global. It
// names the document that holds the timetables and the modules.
const QString kRcDoc = rcS(u"rapoarte_catalog");

// Given by both guards, and by rcObservatiiClasa when the class has no name to show.
Reply rcRefuz()
{
    return Reply::fail(rcS(u"Acces interzis pentru această unitate."), 403);
}

QJsonObject rcUnitate(const Request &r)
{
    return scoala::unitate(*r.store);
}

// The unit's classes of the requested year, lower levels first.
QList<QJsonObject> rcClase(const Request &r)
{
    const int an = r.param(rcS(u"id_an_scolar")).toInt();
    QList<QJsonObject> clase;
    for (const QJsonValue &v : rcUnitate(r).value(rcS(u"clase")).toArray())
        if (v.toObject().value(rcS(u"id_an_scolar")).toInt() == an)
            clase.append(v.toObject());
    // A stable sort keeps classes of the same level in the order of the unit document.
    std::stable_sort(clase.begin(), clase.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(rcS(u"nivel")).toInt() < b.value(rcS(u"nivel")).toInt();
    });
    return clase;
}

// Compares ids as text, so only the plain decimal form matches: "07" is not class 7. Classes of
// every year count here, unlike in rcClase.
bool rcClasaUnitatii(const Request &r, const QString &id)
{
    for (const QJsonValue &v : rcUnitate(r).value(rcS(u"clase")).toArray())
        if (QString::number(v.toObject().value(rcS(u"id_clasa_siiir")).toInt()) == id)
            return true;
    return false;
}

// The CNP and the unit must match in the same row; a teacher listed only under another unit does
// not pass.
bool rcCadruUnitatii(const Request &r, const QString &cnp)
{
    for (const QJsonValue &v : r.store->list(rcS(u"cadre_clase"), rcS(u"cadre")))
        if (v.toObject().value(rcS(u"cnp")).toString() == cnp
            && v.toObject().value(rcS(u"id_unitate")).toInt() == r.session->idUnitate)
            return true;
    return false;
}

// Whether the request keeps to the token's unit: its unit and county ids, its class or
// classes and its teacher.
bool rcPermis(const Request &r)
{
    const Session *s = r.session;
    // Missing ids read as 0 through toInt(), so a session with unit 0 is refused before it could
    // match a request that names no unit.
    if (!s || s->tip != rcS(u"veridan3") || s->idUnitate == 0)
        return false;
    if (r.param(rcS(u"id_unitate")).toInt() != s->idUnitate
        || r.param(rcS(u"id_judet")).toInt() != s->cont.value(rcS(u"judet_id")).toInt())
        return false;
    // The store's own unit must be the session's too, since the handlers read that unit's classes
    // whatever the request says.
    if (rcUnitate(r).value(rcS(u"id_unitate")).toInt() != s->idUnitate)
        return false;
    // The class, the class list and the teacher are optional and are checked only when given. A
    // handler that needs one must deal with its absence itself.
    const QString clasa = r.param(rcS(u"id_clasa_siiir"));
    if (!clasa.isEmpty() && !rcClasaUnitatii(r, clasa))
        return false;
    const QString clase = r.param(rcS(u"clase"));
    if (!clase.isEmpty()) {
        // split() keeps empty parts, so "12,,14" or a trailing comma yields an empty id, which
        // matches no class and refuses the whole request.
        for (const QString &id : clase.split(u','))
            if (!rcClasaUnitatii(r, id))
                return false;
    }
    const QString cnp = r.param(rcS(u"cnp"));
    return cnp.isEmpty() || rcCadruUnitatii(r, cnp);
}

// Wraps a handler so that it runs only after rcPermis agrees. The handler is captured by value
// because the returned function outlives this call.
Handler rcPazit(std::function<Reply(Request &)> handler)
{
    return [handler](Request &r) { return rcPermis(r) ? handler(r) : rcRefuz(); };
}

// A teacher reads the record-book report only of a class that he leads as form tutor,
// within the catalogue's unit and county.
bool rcDiriginteleClasei(const Request &r)
{
    const Session *s = r.session;
    if (!s || s->tip != rcS(u"cadre"))
        return false;
    const QJsonObject dir = r.store->document(rcS(u"cadre_diriginte"));
    const QJsonObject catalog = r.store->document(rcS(u"cadre_catalog"));
    // An absent tutor field reads as an empty string, so a session without a CNP must be refused
    // before the comparison.
    if (s->cnp.isEmpty() || dir.value(rcS(u"profesor")).toString() != s->cnp
        || r.param(rcS(u"id_unitate")).toInt() != catalog.value(rcS(u"id_unit_sc")).toInt())
        return false;
    // The county is taken from the catalogue's first class; with no classes there is nothing to
    // compare and access is refused.
    const QJsonArray claseCatalog = catalog.value(rcS(u"clase")).toArray();
    if (claseCatalog.isEmpty()
        || r.param(rcS(u"id_judet")).toInt() != claseCatalog.first().toObject().value(rcS(u"judet")).toInt())
        return false;
    const QString clasa = r.param(rcS(u"id_clasa_siiir"));
    for (const QJsonValue &v : dir.value(rcS(u"clase")).toArray()) {
        const QJsonObject c = v.toObject();
        // An ordinary class counts as led; one marked "simultana" counts only when the tutor
        // document's "simultan" flag is set too.
        const bool condusa = !c.value(rcS(u"simultana")).toBool() || dir.value(rcS(u"simultan")).toBool();
        // Here the class id is required, while rcPermis accepts a request without one.
        if (condusa && !clasa.isEmpty() && QString::number(c.value(rcS(u"clasa_siiir")).toInt()) == clasa)
            return true;
    }
    return false;
}

// The tutor's check runs only if rcPermis fails, so either kind of account reaches the same
// handler and gets the same answer.
Handler rcPazitCuDiriginte(std::function<Reply(Request &)> handler)
{
    return [handler](Request &r) { return rcPermis(r) || rcDiriginteleClasei(r) ? handler(r) : rcRefuz(); };
}

// The roster of a class (by SIIIR id), by name.
QList<QJsonObject> rcElevi(const Request &r, int clasa)
{
    QList<QJsonObject> elevi = scoala::eleviClasei(*r.store, clasa);
    // The comparison goes by character code, not by Romanian alphabet rules, so a name starting
    // with Ș comes after those starting with Z.
    std::sort(elevi.begin(), elevi.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(rcS(u"nume")).toString() + a.value(rcS(u"prenume")).toString()
            < b.value(rcS(u"nume")).toString() + b.value(rcS(u"prenume")).toString();
    });
    return elevi;
}

QString rcNume(const QJsonObject &elev)
{
    return scoala::nume(elev);
}

QJsonArray rcAbsente(const Request &r)
{
    return scoala::absente(*r.store);
}

// Both bounds are inclusive and an empty one leaves that side open. Text order equals date order
// for yyyy-MM-dd, and cutting to ten characters drops a time: "2025-10-03 08:00" still falls
// within a stop of "2025-10-03".
bool rcInPerioada(const QString &data, const QString &start, const QString &stop)
{
    const QString zi = data.left(10);
    return (start.isEmpty() || zi >= start) && (stop.isEmpty() || zi <= stop);
}

// The shared rule takes a whole absence row, so the bare value is wrapped in one; this keeps the
// meaning of the flag in a single place.
bool rcMotivat(const QJsonValue &v)
{
    return scoala::motivata(QJsonObject{{rcS(u"motivat"), v}});
}

// Gives each pupil of the year's classes a row, with zeros when nothing falls in the period. The
// totals are summed from the same counters, so they agree with the rows.
Reply rcAbsenteScoala(Request &r)
{
    const QString start = r.param(rcS(u"data_start"));
    const QString stop = r.param(rcS(u"data_stop"));
    const QJsonArray absente = rcAbsente(r);
    QJsonArray randuri;
    int total = 0, motivate = 0;
    for (const QJsonObject &clasa : rcClase(r)) {
        for (const QJsonObject &elev : rcElevi(r, clasa.value(rcS(u"id_clasa_siiir")).toInt())) {
            const int id = elev.value(rcS(u"id_elevi_siiir")).toInt();
            int t = 0, m = 0;
            for (const QJsonValue &v : absente) {
                const QJsonObject a = v.toObject();
                if (a.value(rcS(u"id_elevi_siiir")).toInt() != id
                    || !rcInPerioada(a.value(rcS(u"data")).toString(), start, stop))
                    continue;
                ++t;
                // m grows only together with t, so t - m is never negative: 5 absences with 2
                // motivated leave 3 unmotivated.
                m += rcMotivat(a.value(rcS(u"motivat"))) ? 1 : 0;
            }
            total += t;
            motivate += m;
            randuri.append(QJsonObject{{rcS(u"clasa"), clasa.value(rcS(u"denumire"))},
                                       {rcS(u"nume"), rcNume(elev)},
                                       {rcS(u"cnp"), elev.value(rcS(u"cnp"))},
                                       {rcS(u"total"), t},
                                       {rcS(u"motivate"), m},
                                       {rcS(u"nemotivate"), t - m}});
        }
    }
    return Reply::json(QJsonObject{
        {rcS(u"elevi"), randuri},
        {rcS(u"totaluri"), QJsonObject{{rcS(u"total"), total},
                                       {rcS(u"motivate"), motivate},
                                       {rcS(u"nemotivate"), total - motivate}}}});
}

// A day counts when the pupil missed every hour the class's timetable gives that weekday.
Reply rcAbsenteZiIntreaga(Request &r)
{
    // Text in another format gives an invalid date; the count of course days below then stays 0.
    const QDate start = QDate::fromString(r.param(rcS(u"data_start")), rcS(u"yyyy-MM-dd"));
    const QDate stop = QDate::fromString(r.param(rcS(u"data_stop")), rcS(u"yyyy-MM-dd"));
    const QJsonObject orare = r.store->document(kRcDoc).value(rcS(u"orar")).toObject();
    const QJsonArray absente = rcAbsente(r);
    QJsonArray clase, faraOrar;
    int totalElevi = 0, totalZile = 0;
    for (const QJsonObject &clasa : rcClase(r)) {
        const int cod = clasa.value(rcS(u"id_clasa_siiir")).toInt();
        const QJsonObject orar = orare.value(QString::number(cod)).toObject();
        // Without a timetable a whole day cannot be judged, so the class is named in a separate
        // list and adds nothing to the totals.
        if (orar.isEmpty()) {
            faraOrar.append(QJsonObject{{rcS(u"clasa"), clasa.value(rcS(u"denumire"))}});
            continue;
        }
        // Timetable keys are Qt weekday numbers, 1 for Monday to 7 for Sunday; a weekday without a
        // key has 0 hours.
        const auto ore = [&orar](QDate zi) { return orar.value(QString::number(zi.dayOfWeek())).toInt(); };
        int zileCurs = 0;
        // Counts the days of the period, both ends included, on which the class has at least one
        // hour.
        for (QDate zi = start; zi.isValid() && stop.isValid() && zi <= stop; zi = zi.addDays(1))
            zileCurs += ore(zi) > 0 ? 1 : 0;
        const QList<QJsonObject> elevi = rcElevi(r, cod);
        QJsonArray cuZile;
        int toataPerioada = 0;
        for (const QJsonObject &elev : elevi) {
            const int id = elev.value(rcS(u"id_elevi_siiir")).toInt();
            // The ISO date as key makes the map run through the days in calendar order.
            QMap<QString, std::pair<int, int>> peZi;   // absences and motivated ones
            for (const QJsonValue &v : absente) {
                const QJsonObject a = v.toObject();
                const QString data = a.value(rcS(u"data")).toString().left(10);
                const QDate zi = QDate::fromString(data, rcS(u"yyyy-MM-dd"));
                if (a.value(rcS(u"id_elevi_siiir")).toInt() != id || !zi.isValid() || zi < start || zi > stop)
                    continue;
                // The first access to a day creates a pair of zeros, and the references update it
                // in place.
                auto &[n, m] = peZi[data];
                ++n;
                m += rcMotivat(a.value(rcS(u"motivat"))) ? 1 : 0;
            }
            QJsonArray zile;
            for (auto it = peZi.cbegin(); it != peZi.cend(); ++it) {
                const int h = ore(QDate::fromString(it.key(), rcS(u"yyyy-MM-dd")));
                const auto [n, m] = it.value();
                // With 5 hours in the timetable, 4 absences are skipped and 5 count. The test for
                // 0 hours is needed because n < 0 is never true, so a day without lessons would
                // otherwise pass as fully missed.
                if (h == 0 || n < h)
                    continue;
                // For 5 absences, 5 motivated give "motivat", 0 give "nemotivat" and 2 give
                // "mixt". n is at least 1 here, so the first two cases cannot overlap.
                const QString stare = m == n ? rcS(u"motivat") : (m == 0 ? rcS(u"nemotivat") : rcS(u"mixt"));
                zile.append(QJsonObject{{rcS(u"data"), it.key()}, {rcS(u"ore"), h}, {rcS(u"absente"), n},
                                        {rcS(u"stare"), stare}});
            }
            // Pupils without a fully missed day are left out of both the list and the pupil total.
            if (zile.isEmpty())
                continue;
            // Each kept day lies in the period and has hours, so equal counts mean that the pupil
            // missed every course day.
            toataPerioada += zile.size() == zileCurs ? 1 : 0;
            totalZile += static_cast<int>(zile.size());
            ++totalElevi;
            cuZile.append(QJsonObject{{rcS(u"nume"), rcNume(elev)}, {rcS(u"cnp"), elev.value(rcS(u"cnp"))},
                                      {rcS(u"zile"), zile}});
        }
        // The class size comes from the school's count of active pupils, not from the list, which
        // holds only those with whole days missed.
        clase.append(QJsonObject{{rcS(u"cod"), cod},
                                 {rcS(u"clasa"), clasa.value(rcS(u"denumire"))},
                                 {rcS(u"nr_elevi"), scoala::numarEleviActivi(*r.store, cod)},
                                 {rcS(u"zile_curs"), zileCurs},
                                 {rcS(u"nr_elevi_toata_perioada"), toataPerioada},
                                 {rcS(u"elevi"), cuZile}});
    }
    return Reply::json(QJsonObject{
        {rcS(u"clase"), clase},
        {rcS(u"fara_orar"), faraOrar},
        {rcS(u"totaluri"), QJsonObject{{rcS(u"elevi"), totalElevi}, {rcS(u"zile"), totalZile}}}});
}

// Pupils who fail one or two subjects (an average under 5 of the numeric grades), per class.
Reply rcCorigenteClase(Request &r)
{
    const QJsonArray note = scoala::note(*r.store);
    // Sum and count of grades by pupil id, then by subject name. It is filled once for the school,
    // so the class loop below only looks pupils up.
    QHash<int, QHash<QString, std::pair<double, int>>> medii;
    for (const QJsonValue &v : note) {
        const QJsonObject n = v.toObject();
        bool numar = false;
        const double nota = n.value(rcS(u"nota")).toString().toDouble(&numar);
        // Grades are read as text; one that does not parse as a number takes no part in the
        // average.
        if (!numar)
            continue;
        auto &[suma, cate] = medii[n.value(rcS(u"id_elevi_siiir")).toInt()][n.value(rcS(u"disciplina")).toString()];
        suma += nota;
        ++cate;
    }
    QJsonArray clase;
    for (const QJsonObject &clasa : rcClase(r)) {
        const int cod = clasa.value(rcS(u"id_clasa_siiir")).toInt();
        int corigenti = 0;
        for (const QJsonObject &elev : rcElevi(r, cod)) {
            int sub = 0;
            // A pair exists only after a grade was added, so the count is never 0. The mean is not
            // rounded: 4, 5 and 5 give 4.67 and the subject is failed.
            for (const auto &[suma, cate] : medii.value(elev.value(rcS(u"id_elevi_siiir")).toInt()))
                sub += suma / cate < 5 ? 1 : 0;
            // A pupil who fails three or more subjects is not counted, nor is one who fails none.
            corigenti += sub >= 1 && sub <= 2 ? 1 : 0;
        }
        // Classes without such pupils are left out instead of being listed with 0.
        if (corigenti > 0)
            clase.append(QJsonObject{{rcS(u"cod"), cod}, {rcS(u"denumire"), clasa.value(rcS(u"denumire"))},
                                     {rcS(u"nr_corigenti"), corigenti}});
    }
    return Reply::json(QJsonObject{{rcS(u"clase"), clase}});
}

// Lists the teachers of the session's unit only, since the stored list can hold rows of other
// units.
Reply rcListaCadre(Request &r)
{
    QJsonArray cadre;
    for (const QJsonValue &v : r.store->list(rcS(u"cadre_clase"), rcS(u"cadre"))) {
        const QJsonObject c = v.toObject();
        if (c.value(rcS(u"id_unitate")).toInt() != r.session->idUnitate)
            continue;
        // The explicit QString gives the joined name one definite type, also where Qt's + yields a
        // string builder.
        cadre.append(QJsonObject{{rcS(u"cnp"), c.value(rcS(u"cnp"))},
                                 {rcS(u"nume"), QString(c.value(rcS(u"NUMELE")).toString() + u' '
                                                        + c.value(rcS(u"PRENUMELE")).toString())}});
    }
    return Reply::json(QJsonObject{{rcS(u"cadre"), cadre}});
}

Reply rcModulePerioade(Request &r)
{
    // Every class of the demo has the same modules; the year's other classes none.
    const QString clasa = r.param(rcS(u"id_clasa_siiir"));
    // The guard lets a request without a class through; an empty id matches no class, so the
    // answer is an empty list.
    bool aAnului = false;
    for (const QJsonObject &c : rcClase(r))
        aAnului = aAnului || QString::number(c.value(rcS(u"id_clasa_siiir")).toInt()) == clasa;
    return Reply::json(QJsonObject{{rcS(u"module"), aAnului ? r.store->list(kRcDoc, rcS(u"module")) : QJsonArray()}});
}

// A synthetic CNP for a teacher of the demo, by discipline id: the store has none.
QString rcCnpProfesor(int idDisciplina)
{
    // Discipline 7 gives "1750314010007". Adding 10000 keeps the number at five digits, and the
    // whole at the 13 characters of a CNP, for ids from 0 to 89999.
    return rcS(u"17503140") + QString::number(10000 + idDisciplina);
}

// The grades and absences of the catalogue for the class, as the record book reads them.
Reply rcCarnetNote(Request &r)
{
    const int clasa = r.param(rcS(u"id_clasa_siiir")).toInt();
    // Stays empty when the class is not among those of the requested year; the pupils are looked
    // up by class id alone.
    QString denumire;
    for (const QJsonObject &c : rcClase(r))
        if (c.value(rcS(u"id_clasa_siiir")).toInt() == clasa)
            denumire = c.value(rcS(u"denumire")).toString();
    QJsonArray randuri;
    for (const QJsonObject &e : rcElevi(r, clasa)) {
        const int id = e.value(rcS(u"id_elevi_siiir")).toInt();
        // Builds one row for a grade or an absence. It captures the current pupil by reference, so
        // it must be used only within this turn of the loop.
        auto adauga = [&](const QJsonObject &v, const QString &tip) {
            const int disc = v.value(rcS(u"id_disciplina")).toInt();
            // The discipline's teacher as the school's records name him.
            const QString profesor = scoala::profesorulDisciplinei(*r.store, v.value(rcS(u"disciplina")).toString());
            // Splits at the first space: "A B C" becomes "A" and "B C". Without a space the index
            // is -1, for which left() returns the whole text, and the second part is left empty.
            const qsizetype spatiu = profesor.indexOf(u' ');
            QJsonObject rand{{rcS(u"tip"), tip},
                             {rcS(u"clasa"), denumire},
                             {rcS(u"nume"), rcNume(e)},
                             {rcS(u"cnp"), e.value(rcS(u"cnp"))},
                             {rcS(u"disciplina"), v.value(rcS(u"disciplina"))},
                             {rcS(u"data"), v.value(rcS(u"data"))},
                             {rcS(u"prof_nume"), profesor.left(spatiu)},
                             {rcS(u"prof_prenume"), spatiu < 0 ? QString() : profesor.mid(spatiu + 1)},
                             {rcS(u"prof_cnp"), rcCnpProfesor(disc)}};
            if (tip == u"nota") {
                bool numar = false;
                const double n = v.value(rcS(u"nota")).toString().toDouble(&numar);
                // A numeric grade goes out as a JSON number; anything else keeps its stored value.
                rand.insert(rcS(u"nota"), numar ? QJsonValue(n) : v.value(rcS(u"nota")));
            } else {
                // The record-book report's rows carry the flag as a boolean.
                rand.insert(rcS(u"motivat"), rcMotivat(v.value(rcS(u"motivat"))));
            }
            randuri.append(rand);
        };
        // Each pupil's grades come before the absences, so the rows are grouped by pupil and then
        // by kind.
        for (const QJsonObject &v : scoala::noteElevului(*r.store, id))
            adauga(v, rcS(u"nota"));
        for (const QJsonValue &v : rcAbsente(r))
            if (v.toObject().value(rcS(u"id_elevi_siiir")).toInt() == id)
                adauga(v.toObject(), rcS(u"absenta"));
    }
    return Reply::json(QJsonObject{{rcS(u"rows"), randuri}});
}

// The disciplines numbered by their order and each pupil's mean of its numeric grades;
// 0 when a mean is below 5, nothing in a primary class.
Reply rcCarnetMedii(Request &r)
{
    const int clasa = r.param(rcS(u"id_clasa_siiir")).toInt();
    bool primar = false;
    for (const QJsonObject &c : rcClase(r))
        if (c.value(rcS(u"id_clasa_siiir")).toInt() == clasa)
            primar = c.value(rcS(u"nivel")).toInt() == 1;
    QJsonObject discipline;
    // Maps a discipline id to its column number, the key used both in the discipline list and in
    // each pupil's means.
    QHash<int, QString> coloana;
    for (const QJsonValue &v : r.store->list(rcS(u"cadre_catalog"), rcS(u"discipline"))) {
        const QJsonObject d = v.toObject();
        const QString nr = QString::number(d.value(rcS(u"ordine")).toInt());
        discipline.insert(nr, d.value(rcS(u"nume_disciplina")));
        coloana.insert(d.value(rcS(u"id_disciplina")).toInt(), nr);
    }
    QJsonArray elevi;
    for (const QJsonObject &e : rcElevi(r, clasa)) {
        QMap<QString, QList<double>> note;
        for (const QJsonObject &n : scoala::noteElevului(*r.store, e.value(rcS(u"id_elevi_siiir")).toInt())) {
            bool numar = false;
            const double valoare = n.value(rcS(u"nota")).toString().toDouble(&numar);
            // A grade is used only if it is numeric and its discipline has a column; otherwise the
            // lookup would return an empty key and mix unrelated subjects.
            if (numar && coloana.contains(n.value(rcS(u"id_disciplina")).toInt()))
                note[coloana.value(n.value(rcS(u"id_disciplina")).toInt())].append(valoare);
        }
        QJsonObject medii;
        double suma = 0;
        bool corigent = false;
        for (auto it = note.cbegin(); it != note.cend(); ++it) {
            double s = 0;
            for (double n : *it)
                s += n;
            // The mean is rounded to two decimals before the comparison with 5: grades 4, 5 and 5
            // give 4.67, sent as 0. An entry appears only with its first grade, so the size is
            // never 0.
            const double medie = std::round(s / it->size() * 100) / 100;
            corigent = corigent || medie < 5;
            medii.insert(it.key(), medie < 5 ? 0.0 : medie);
            suma += medie;
        }
        QJsonObject elev{{rcS(u"cnp"), e.value(rcS(u"cnp"))}, {rcS(u"nume"), rcNume(e)}};
        // Primary pupils keep their row, with CNP and name but neither of the mean fields.
        if (!primar) {
            elev.insert(rcS(u"medii"), medii);
            // A pupil without usable grades gets no general mean, which also avoids dividing by 0.
            // One failed subject makes it 0; otherwise it is the mean of the rounded means: 8.5
            // and 9.25 give 8.88.
            if (!note.isEmpty())
                elev.insert(rcS(u"media_generala"), corigent ? 0.0 : std::round(suma / note.size() * 100) / 100);
        }
        elevi.append(elev);
    }
    return Reply::json(QJsonObject{{rcS(u"discipline"), discipline}, {rcS(u"elevi"), elevi}});
}

// The observations of one class of the unit, with the unit, the class's tutor and the
// requested year's own text ("2025-2026").
Reply rcObservatiiClasa(Request &r)
{
    const int clasa = r.param(rcS(u"id_clasa_siiir")).toInt();
    QString denumire;
    for (const QJsonValue &v : rcUnitate(r).value(rcS(u"clase")).toArray())
        if (v.toObject().value(rcS(u"id_clasa_siiir")).toInt() == clasa)
            denumire = v.toObject().value(rcS(u"denumire")).toString();
    // Also reached when the request names no class, which the guard allows: the id then reads as 0
    // and finds no name unless a class has that id.
    if (denumire.isEmpty())
        return rcRefuz();
    const int idAn = r.param(rcS(u"id_an_scolar")).toInt();
    QString an;
    for (const QJsonValue &v : r.store->list(rcS(u"ani_scolari"), rcS(u"ani")))
        if (v.toObject().value(rcS(u"id_an_scolar")).toInt() == idAn)
            an = v.toObject().value(rcS(u"an_scolar")).toString();
    // The shared builder takes a list of classes by id and name, here just one; the header fields
    // are then added to its result.
    QJsonObject date = situatieObservatiiDemo(*r.store, {{clasa, denumire}});
    date.insert(rcS(u"unitate"), r.session->cont.value(rcS(u"unitate_nume")));
    date.insert(rcS(u"diriginte"), diriginteleDemo(*r.store, clasa));
    date.insert(rcS(u"an_scolar"), an);
    return Reply::ok(date);
}

// Reads from the resources compiled into the program. A file that cannot be opened gives empty
// bytes, the same result as a report without pupils.
QByteArray rcFisierDemo(const QString &nume)
{
    QFile f(rcS(u":/demo/") + nume);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file report: the demo PDF or workbook; no bytes for a class, or a unit, without pupils.
Reply rcFisier(Request &r)
{
    // Only the exact text "pdf" selects the PDF; any other value, or none, gives the workbook.
    const bool pdf = r.param(rcS(u"format")) == u"pdf";
    QList<int> clase;
    const QString clasa = r.param(rcS(u"id_clasa_siiir"));
    // A named class is used alone; without one, all classes of the requested year are examined.
    if (!clasa.isEmpty()) {
        clase.append(clasa.toInt());
    } else {
        for (const QJsonObject &c : rcClase(r))
            clase.append(c.value(rcS(u"id_clasa_siiir")).toInt());
    }
    bool areElevi = false;
    for (const int c : clase)
        areElevi = areElevi || !rcElevi(r, c).isEmpty();
    // The content is fixed: the request decides only the format and whether there is content at
    // all. The content type is sent even with an empty body.
    const QByteArray fisier = areElevi ? rcFisierDemo(pdf ? rcS(u"raport_demo.pdf") : rcS(u"raport_demo.xlsx"))
                                       : QByteArray();
    return Reply::bytes(fisier, pdf ? QByteArray("application/pdf")
                                    : QByteArray("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
}

} // namespace

void registerRapoarteCatalogHandlers(DemoServer &server)
{
    const QString script = scriptPath(u"catalog_pdf.php");
    server.on(script, rcS(u"corigente_clase"), rcPazit(rcCorigenteClase));
    server.on(script, rcS(u"lista_cadre"), rcPazit(rcListaCadre));
    // A form tutor needs the modules along with the two record-book reports, so these three take
    // the wider guard; the others stay with the unit's own accounts.
    server.on(script, rcS(u"module_perioade"), rcPazitCuDiriginte(rcModulePerioade));
    server.on(script, rcS(u"carnet_note"), rcPazitCuDiriginte(rcCarnetNote));
    server.on(script, rcS(u"carnet_medii"), rcPazitCuDiriginte(rcCarnetMedii));
    server.on(script, rcS(u"absente_scoala"), rcPazit(rcAbsenteScoala));
    server.on(script, rcS(u"absente_zi_intreaga"), rcPazit(rcAbsenteZiIntreaga));
    server.on(script, rcS(u"observatii_clasa"), rcPazit(rcObservatiiClasa));
    // These twelve reports share one handler, because the demo file does not depend on which of
    // them was asked for.
    for (const char16_t *raport : {u"toti_elevii", u"note_medii", u"absente", u"situatie_clasa", u"bursa_risc",
                                   u"centralizator", u"date_elevi", u"ritmicitate", u"analiza_cadru",
                                   u"corigente_catalog", u"corigente_pv", u"corigente_macheta"})
        server.on(script, rcS(raport), rcPazit(rcFisier));
}

} // namespace demo
