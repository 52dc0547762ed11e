/*
 * Answers the list, save and delete actions of corigente.php, medie_primar.php and nota_teza.php
 * from stored JSON lists. Registration wraps each handler in profesor or cuClasa, which run
 * refuzaStrain first; cuClasa also turns id_clasa into a Clasa. Handlers read this document's
 * lists through ex and write a changed list back whole through exSalveaza. Re-examination marks
 * and primary averages are keyed by class number, column and pupil, while thesis marks are keyed
 * by pupil and discipline and take their access checks from the shared helpers.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

// Re-examination marks, primary averages and thesis marks, kept in their own document
// (cadre_examene.json) beside the shared catalogue: the primary and preparatory classes
// of the demo teacher, the catalogue's columns, the failing pupils and the saved marks.

namespace demo {
using namespace cadre_demo;

namespace {

const QString kExamene = QStringLiteral("cadre_examene");

// Reads one list of this document. Changes to the returned array stay in the caller's copy until
// exSalveaza stores them.
QJsonArray ex(const Request &r, const char16_t *key)
{
    return r.store->list(kExamene, s(key));
}

// Takes the complete list, not a difference: callers read the list with ex, change it and hand all
// of it back, or the records left out are lost.
void exSalveaza(Request &r, const char16_t *key, const QJsonArray &items)
{
    r.store->setList(kExamene, s(key), items);
}

QJsonObject mesaj(const QString &text)
{
    return {{s(u"success"), true}, {s(u"message"), text}};
}

// A class of the exam scripts: the catalogue's, else one of this document's own.
struct Clasa
{
    // Ties the class to its columns, pupils and marks, which all carry the same numar_clasa.
    int numar = 0;
    QString nume;
    int unitate = 0;
    int an = 0;
    QString ciclu;   // "primar", "pregatitoare" or empty (V–XIII)
};

// Gathers the classes from both documents. A session whose cnp is not the stored profesor gets an
// empty list, so clasaCeruta finds nothing and cuClasa refuses the request.
QList<Clasa> claseleProfesorului(const Request &r)
{
    QList<Clasa> out;
    if (r.session->cnp != r.store->document(kDoc).value(s(u"profesor")).toString())
        return out;
    for (const QJsonValue &v : lista(r, u"clase")) {
        const QJsonObject c = v.toObject();
        // A missing or non-numeric number reads as 0, so such entries are skipped. Catalogue
        // classes get an empty ciclu, which sends them down the decimal-mark path and keeps them
        // out of the primary averages.
        if (c.value(s(u"numar_clasa")).toInt() > 0)
            out.append({c.value(s(u"numar_clasa")).toInt(), c.value(s(u"nume_clasa")).toString(),
                        c.value(s(u"id_unit_sc")).toInt(), c.value(s(u"anull")).toInt(), {}});
    }
    // These entries bring their own ciclu. They come after the catalogue's, so if a number occurs
    // in both, clasaCeruta picks the catalogue class.
    for (const QJsonValue &v : ex(r, u"clase")) {
        const QJsonObject c = v.toObject();
        out.append({c.value(s(u"numar_clasa")).toInt(), c.value(s(u"nume")).toString(),
                    c.value(s(u"id_unit_sc")).toInt(), c.value(s(u"anull")).toInt(), c.value(s(u"ciclu")).toString()});
    }
    return out;
}

// Searches only the session's own classes, so an unknown number and a class of someone else both
// give nullopt and cannot be told apart by the client.
std::optional<Clasa> clasaCeruta(const Request &r)
{
    const int numar = intParam(r, u"id_clasa");
    for (const Clasa &c : claseleProfesorului(r))
        if (c.numar == numar)
            return c;
    return std::nullopt;
}

QJsonObject intrareClasa(const Clasa &c)
{
    return {{s(u"id_clasa"), c.numar}, {s(u"nume"), c.nume}, {s(u"id_unit_sc"), c.unitate}, {s(u"anull"), c.an}};
}

// Both the school unit and the year must match the request; the class lists use this to show one
// school and year at a time.
bool dinScoala(const Request &r, const Clasa &c)
{
    return c.unitate == intParam(r, u"id_unit_sc") && c.an == intParam(r, u"anull");
}

// Tries the catalogue first, then this document's own pupils. An id found in neither gives an
// empty object.
QJsonObject elevul(const Request &r, int id)
{
    const QJsonObject elev = elevDupaId(r, id);
    if (!elev.isEmpty())
        return elev;
    for (const QJsonValue &v : ex(r, u"elevi"))
        if (v.toObject().value(s(u"id_elevi_siiir")).toInt() == id)
            return v.toObject();
    return {};
}

// The father's initial gets a full stop and is left out when empty: "Pop", "A", "Ion" gives "Pop
// A. Ion", without the initial "Pop Ion".
QString numeComplet(const QJsonObject &elev)
{
    QStringList parti{elev.value(s(u"nume")).toString()};
    if (!elev.value(s(u"initiala_tata")).toString().isEmpty())
        parti.append(elev.value(s(u"initiala_tata")).toString() + u'.');
    parti.append(elev.value(s(u"prenume")).toString());
    return parti.join(u' ');
}

// Keeps the stored order, which is also the order in which the disciplines reach the client.
QList<QJsonObject> coloaneleClasei(const Request &r, int numar)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : ex(r, u"coloane"))
        if (v.toObject().value(s(u"numar_clasa")).toInt() == numar)
            out.append(v.toObject());
    return out;
}

// The ordine is looked up within one class, since the same value may stand for another column in
// another class.
std::optional<QJsonObject> coloana(const Request &r, int numar, int ordine)
{
    for (const QJsonObject &c : coloaneleClasei(r, numar))
        if (c.value(s(u"ordine")).toInt() == ordine)
            return c;
    return std::nullopt;
}

// The key of a mark or failing-pupil record is these three values together; comparing fewer would
// mix up columns or classes.
bool aceeasiCelula(const QJsonObject &o, int numar, int ordine, int idElev)
{
    return o.value(s(u"numar_clasa")).toInt() == numar && o.value(s(u"ordine")).toInt() == ordine
        && o.value(s(u"id_elevi_siiir")).toInt() == idElev;
}

// An empty object means that nothing is stored, so callers test isEmpty() before they use a value.
QJsonObject cautaCelula(const QJsonArray &items, int numar, int ordine, int idElev)
{
    for (const QJsonValue &v : items)
        if (aceeasiCelula(v.toObject(), numar, ordine, idElev))
            return v.toObject();
    return {};
}

// Replaces (or, with an empty record, removes) the one record of a pupil in a column.
bool scrieCelula(Request &r, const char16_t *key, int numar, int ordine, int idElev, const QJsonObject &record)
{
    QJsonArray items = ex(r, key);
    bool gasit = false;
    // Walks backwards so that removeAt does not shift the entries still to be visited. The loop
    // does not stop at the first match, so duplicates of the key go as well.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (aceeasiCelula(items.at(i).toObject(), numar, ordine, idElev)) {
            items.removeAt(i);
            gasit = true;
        }
    }
    if (!record.isEmpty())
        items.append(record);
    // The result tells whether an older record was there: deletes turn false into an error
    // message, saves ignore it.
    exSalveaza(r, key, items);
    return gasit;
}

// Being in this list is what makes a pupil eligible for a re-examination mark in the column; it
// also decides which classes and disciplines are offered.
QList<QJsonObject> corigentiColoana(const Request &r, int numar, int ordine)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : ex(r, u"corigenti")) {
        const QJsonObject o = v.toObject();
        if (o.value(s(u"numar_clasa")).toInt() == numar && o.value(s(u"ordine")).toInt() == ordine)
            out.append(o);
    }
    return out;
}

// A re-examination mark as the script keeps it: 1 to 10 with at most two decimals.
std::optional<QString> notaValida(const QString &valoare)
{
    // Accepts a dot as the only separator, so "7,5", "7.555" and an empty text fail here, before
    // any conversion.
    static const QRegularExpression forma(QStringLiteral("^[0-9]{1,2}(\\.[0-9]{1,2})?$"));
    if (!forma.match(valoare).hasMatch())
        return std::nullopt;
    const double v = valoare.toDouble();
    // The pattern alone would let through 0 to 99.99; this cuts it to the scale, so "0.5" and
    // "10.01" are refused.
    if (v < 1 || v > 10)
        return std::nullopt;
    // Stores one uniform form: "7" becomes "7.00" and "7.5" becomes "7.50".
    return QString::number(v, 'f', 2);
}

// ---- corigente.php

Reply corigenteClase(Request &r)
{
    QJsonArray clase;
    for (const Clasa &c : claseleProfesorului(r)) {
        if (!dinScoala(r, c))
            continue;
        bool areCorigenti = c.ciclu == u"pregatitoare";   // listed, so that it can say why not
        // Once the flag is true, the || skips the lookup for the remaining columns; one failing
        // pupil is enough to list the class.
        for (const QJsonObject &col : coloaneleClasei(r, c.numar))
            areCorigenti = areCorigenti || !corigentiColoana(r, c.numar, col.value(s(u"ordine")).toInt()).isEmpty();
        if (areCorigenti)
            clase.append(intrareClasa(c));
    }
    return Reply::ok(QJsonObject{{s(u"clase"), clase}});
}

// A preparatory class gets a successful reply with is_eligibil false and no disciplines, so the
// client can explain the case instead of showing an error.
Reply corigenteDiscipline(Request &r, const Clasa &c)
{
    const bool eligibil = c.ciclu != u"pregatitoare";
    QJsonArray discipline;
    if (eligibil) {
        for (const QJsonObject &col : coloaneleClasei(r, c.numar)) {
            const int ordine = col.value(s(u"ordine")).toInt();
            const qsizetype nr = corigentiColoana(r, c.numar, ordine).size();
            // Columns without failing pupils are left out, so nr_corigenti is at least 1 in the
            // reply.
            if (nr > 0)
                discipline.append(QJsonObject{{s(u"ordine"), ordine}, {s(u"disciplina"), col.value(s(u"disciplina"))},
                                              {s(u"nr_corigenti"), nr}});
        }
    }
    return Reply::ok(QJsonObject{{s(u"is_eligibil"), eligibil}, {s(u"discipline"), discipline}});
}

Reply corigenteLista(Request &r, const Clasa &c)
{
    const int ordine = intParam(r, u"ordine");
    QJsonArray elevi;
    for (const QJsonObject &corigent : corigentiColoana(r, c.numar, ordine)) {
        const int id = corigent.value(s(u"id_elevi_siiir")).toInt();
        // The failing-pupil record and the saved mark live in separate lists joined by the same
        // key. With no mark saved, nota_corigenta is sent as null.
        const QJsonObject salvat = cautaCelula(ex(r, u"corigente"), c.numar, ordine, id);
        QJsonObject elev{{s(u"id_elevi_siiir"), id}, {s(u"nume"), numeComplet(elevul(r, id))},
                         {s(u"este_repetent"), corigent.value(s(u"este_repetent"))},
                         {s(u"total_corigente"), corigent.value(s(u"total_corigente"))},
                         {s(u"nota_corigenta"), salvat.isEmpty() ? QJsonValue() : salvat.value(s(u"valoare"))}};
        // The average is optional: when the record lacks it, the key is absent from the reply
        // rather than null.
        if (corigent.contains(s(u"media")))
            elev.insert(s(u"media"), corigent.value(s(u"media")));
        elevi.append(elev);
    }
    // The qualifier list goes out for every class; este_primar tells the client whether saved
    // values are qualifier ids or decimal marks.
    return Reply::ok(QJsonObject{{s(u"este_primar"), c.ciclu == u"primar"}, {s(u"elevi"), elevi},
                                 {s(u"corig_calif"), ex(r, u"calificative")}});
}

Reply corigenteScrie(Request &r, const Clasa &c, bool sterge)
{
    const int ordine = intParam(r, u"ordine");
    const int id = intParam(r, u"id_elevi_siiir");
    QJsonObject corigent;
    // Looks for the pupil among those failing in this column. The check covers saving and deleting
    // alike, so no mark is written for a pupil who did not fail there.
    for (const QJsonObject &o : corigentiColoana(r, c.numar, ordine))
        if (o.value(s(u"id_elevi_siiir")).toInt() == id)
            corigent = o;
    if (corigent.isEmpty())
        return Reply::fail(s(u"Elevul nu este corigent la această disciplină."));
    // Deleting comes before the check for repeating pupils, so a mark already stored for such a
    // pupil can still be removed.
    if (sterge) {
        if (!scrieCelula(r, u"corigente", c.numar, ordine, id, {}))
            return Reply::fail(s(u"Nu există notă de corigență de șters."));
        return Reply::json(mesaj(s(u"Nota de corigență a fost ștearsă.")));
    }
    if (corigent.value(s(u"este_repetent")).toBool())
        return Reply::fail(s(u"Elevul este repetent: nu se introduce notă de corigență."));
    const QString valoare = r.param(s(u"valoare")).trimmed();
    QString pastrat;
    if (c.ciclu == u"primar") {
        const int idCalif = valoare.toInt();
        // toInt gives 0 for text that is no number, which the range refuses. Converting back and
        // comparing also refuses spellings such as "03" or "+3", which toInt reads as 3, so one id
        // has one stored form.
        if (idCalif < 1 || idCalif > 4 || QString::number(idCalif) != valoare)
            return Reply::fail(s(u"Calificativ invalid."));
        pastrat = valoare;
    } else if (const std::optional<QString> nota = notaValida(valoare)) {
        pastrat = *nota;
    } else {
        return Reply::fail(s(u"Nota trebuie să fie între 1.00 și 10.00."));
    }
    // Replaces any earlier mark under the same key, so saving twice leaves one record. The value
    // is kept as text in both cases, for example "3" for a primary class or "8.50" for another.
    scrieCelula(r, u"corigente", c.numar, ordine, id,
                {{s(u"numar_clasa"), c.numar}, {s(u"ordine"), ordine}, {s(u"id_elevi_siiir"), id},
                 {s(u"valoare"), pastrat}});
    return Reply::json(mesaj(s(u"Nota de corigență a fost salvată.")));
}

// ---- medie_primar.php

Reply medieClase(Request &r)
{
    // Classes with an empty ciclu, which includes those from the catalogue, do not appear here.
    QJsonArray clase;
    for (const Clasa &c : claseleProfesorului(r))
        if (dinScoala(r, c) && c.ciclu == u"primar")
            clase.append(intrareClasa(c));
    return Reply::ok(QJsonObject{{s(u"clase"), clase}});
}

// A class of another cycle gets is_primar false and an empty list, not a failure. For a primary
// class every column is listed, whether or not averages exist.
Reply medieDiscipline(Request &r, const Clasa &c)
{
    const bool primar = c.ciclu == u"primar";
    QJsonArray discipline;
    if (primar)
        for (const QJsonObject &col : coloaneleClasei(r, c.numar))
            discipline.append(QJsonObject{{s(u"ordine"), col.value(s(u"ordine"))},
                                          {s(u"disciplina"), col.value(s(u"disciplina"))}});
    return Reply::ok(QJsonObject{{s(u"is_primar"), primar}, {s(u"discipline"), discipline}});
}

// Joins the catalogue's pupils with this document's own, so the callers need not know where a
// class is kept.
QJsonArray eleviDin(const Request &r, int numar)
{
    QJsonArray out = eleviClasei(r, numar);
    for (const QJsonValue &v : ex(r, u"elevi"))
        if (v.toObject().value(s(u"numar_clasa")).toInt() == numar)
            out.append(v);
    return out;
}

Reply medieLista(Request &r, const Clasa &c)
{
    const int ordine = intParam(r, u"ordine");
    // The column record is needed for its teachers as well as to check that it exists, so it is
    // fetched before the pupils are walked.
    const std::optional<QJsonObject> col = coloana(r, c.numar, ordine);
    if (!col)
        return Reply::fail(s(u"Coloana nu există în catalogul clasei."));
    QJsonArray elevi;
    for (const QJsonValue &v : eleviDin(r, c.numar)) {
        const int id = v.toObject().value(s(u"id_elevi_siiir")).toInt();
        // Two lists are read for each pupil: the saved average and the qualifiers of the year. A
        // missing average is sent as null, missing qualifiers as an empty array.
        const QJsonObject medie = cautaCelula(ex(r, u"medii_primar"), c.numar, ordine, id);
        const QJsonObject an = cautaCelula(ex(r, u"calificative_an"), c.numar, ordine, id);
        elevi.append(QJsonObject{{s(u"id_elevi_siiir"), id}, {s(u"nume"), numeComplet(v.toObject())},
                                 {s(u"medie_id"), medie.isEmpty() ? QJsonValue() : medie.value(s(u"medie_id"))},
                                 {s(u"calificative_an"), an.value(s(u"calificative")).toArray()}});
    }
    return Reply::ok(QJsonObject{{s(u"elevi"), elevi}, {s(u"calificative_lookup"), ex(r, u"calificative")},
                                 {s(u"profesori_coloana"), col->value(s(u"profesori")).toArray()}});
}

Reply medieScrie(Request &r, const Clasa &c, bool sterge)
{
    const int ordine = intParam(r, u"ordine");
    const int id = intParam(r, u"id_elevi_siiir");
    // cuClasa lets in classes of any cycle, so the cycle and the column are checked here, for
    // deletes as well as saves.
    if (c.ciclu != u"primar" || !coloana(r, c.numar, ordine))
        return Reply::fail(s(u"Media prin calificativ se încheie doar la clasele I–IV."));
    // The pupil id comes from the request and must belong to the class; otherwise a record could
    // be stored that medieLista would never show.
    bool alClasei = false;
    for (const QJsonValue &v : eleviDin(r, c.numar))
        alClasei = alClasei || v.toObject().value(s(u"id_elevi_siiir")).toInt() == id;
    if (!alClasei)
        return Reply::fail(s(u"Elevul nu este în această clasă."));
    if (sterge) {
        if (!scrieCelula(r, u"medii_primar", c.numar, ordine, id, {}))
            return Reply::fail(s(u"Nu există medie de șters."));
        return Reply::json(mesaj(s(u"Media anuală a fost ștearsă.")));
    }
    // A missing or non-numeric value becomes 0 and fails the range check. Unlike the
    // re-examination mark, the id is then stored as a number.
    const int calificativ = r.param(s(u"medie_calificativ")).toInt();
    if (calificativ < 1 || calificativ > 4)
        return Reply::fail(s(u"Calificativ invalid."));
    scrieCelula(r, u"medii_primar", c.numar, ordine, id,
                {{s(u"numar_clasa"), c.numar}, {s(u"ordine"), ordine}, {s(u"id_elevi_siiir"), id},
                 {s(u"medie_id"), calificativ}});
    return Reply::json(mesaj(s(u"Media anuală a fost salvată.")));
}

// ---- nota_teza.php (one thesis mark per pupil and discipline)

QJsonObject tezaElevului(const Request &r, int idElev, int idDisciplina)
{
    for (const QJsonValue &v : ex(r, u"teze")) {
        const QJsonObject t = v.toObject();
        if (t.value(s(u"id_elevi_siiir")).toInt() == idElev && t.value(s(u"id_disciplina")).toInt() == idDisciplina)
            return t;
    }
    return {};
}

// Thesis records store a grade id; the text shown for it comes from grade_values. An unknown id
// gives an empty text.
QString etichetaNota(const Request &r, int idNota)
{
    for (const QJsonValue &v : lista(r, u"grade_values"))
        if (v.toObject().value(s(u"id_nota")).toInt() == idNota)
            return v.toObject().value(s(u"nota")).toString();
    return {};
}

Reply tezaLista(Request &r)
{
    const int numar = intParam(r, u"numar_clasa");
    const int disciplina = intParam(r, u"disciplina");
    // The profesor wrapper does not look at the class, so the right to read it is checked here,
    // before any pupil is listed.
    if (!predaLaClasa(r, numar))
        return interzis();
    QJsonArray elevi;
    for (const QJsonValue &v : eleviClasei(r, numar)) {
        const QJsonObject e = v.toObject();
        const int id = e.value(s(u"id_elevi_siiir")).toInt();
        const QJsonObject teza = tezaElevului(r, id, disciplina);
        QJsonObject rand{{s(u"id_elevi_siiir"), id}, {s(u"nume"), numeComplet(e)},
                         {s(u"are_teza"), !teza.isEmpty()}, {s(u"blocat"), e.value(s(u"blocat")).toInt() == 1}};
        // The teza_ fields are sent only when a mark exists; clients should look at are_teza
        // first.
        if (!teza.isEmpty()) {
            // The stored ISO date is sent as it is and also in display form: 2024-06-05 becomes
            // 05.06.2024.
            const QDate data = QDate::fromString(teza.value(s(u"data")).toString(), Qt::ISODate);
            rand.insert(s(u"teza_nota"), etichetaNota(r, teza.value(s(u"id_nota")).toInt()));
            rand.insert(s(u"teza_id_nota"), teza.value(s(u"id_nota")));
            rand.insert(s(u"teza_data"), teza.value(s(u"data")));
            rand.insert(s(u"teza_data_fmt"), data.toString(s(u"dd.MM.yyyy")));
        }
        elevi.append(rand);
    }
    return Reply::ok(QJsonObject{{s(u"elevi"), elevi}});
}

Reply tezaScrie(Request &r, bool sterge)
{
    const int idElev = intParam(r, u"id_elevi_siiir");
    const int disciplina = intParam(r, u"disciplina");
    if (!elevAlProfesorului(r, idElev))
        return interzis();
    // A blocked pupil's thesis mark can be neither saved nor deleted, so this stands before both
    // paths.
    if (elevDupaId(r, idElev).value(s(u"blocat")).toInt() == 1)
        return Reply::fail(s(u"Catalogul acestui elev este blocat administrativ."));
    // Removal works on a local copy. If a later check refuses the request, nothing has been stored
    // and the old mark remains.
    QJsonArray teze = ex(r, u"teze");
    for (qsizetype i = teze.size() - 1; i >= 0; --i) {
        const QJsonObject t = teze.at(i).toObject();
        if (t.value(s(u"id_elevi_siiir")).toInt() == idElev && t.value(s(u"id_disciplina")).toInt() == disciplina)
            teze.removeAt(i);
    }
    if (sterge) {
        // The stored list is still untouched, so equal sizes mean that the loop found nothing to
        // remove.
        if (teze.size() == ex(r, u"teze").size())
            return Reply::fail(s(u"Elevul nu are notă la examenul anual."));
        exSalveaza(r, u"teze", teze);
        return Reply::json(mesaj(s(u"Nota la examenul anual a fost ștearsă.")));
    }
    const int nota = intParam(r, u"nota");
    // The value is a grade id, not the mark itself; 2 and 11 are the last ids accepted at either
    // end.
    if (nota < 2 || nota > 11)
        return Reply::fail(s(u"Nota aleasă nu este o notă de examen."));
    // An empty or missing date falls back on the store's azi(), which is also the upper limit
    // below, so the default passes the check.
    QString data = r.object().value(s(u"data")).toString();
    if (data.isEmpty())
        data = r.store->azi().toString(Qt::ISODate);
    const QDate zi = QDate::fromString(data, Qt::ISODate);
    // Validity is tested first, so the comparison only sees a real date. A date equal to azi() is
    // accepted, a later one is not.
    if (!zi.isValid() || zi > r.store->azi())
        return Reply::fail(s(u"Data tezei nu este validă."));
    // The earlier record for this pupil and discipline was taken out above, so appending keeps one
    // mark per pair.
    teze.append(QJsonObject{{s(u"id_elevi_siiir"), idElev}, {s(u"id_disciplina"), disciplina}, {s(u"id_nota"), nota},
                            {s(u"data"), zi.toString(Qt::ISODate)}});
    exSalveaza(r, u"teze", teze);
    return Reply::json(mesaj(s(u"Nota la examenul anual a fost salvată.")));
}

// The class-bound actions of the re-examination and primary-average scripts.
template<typename Fn>
Handler cuClasa(Fn fn)
{
    // fn is captured by copy because the returned handler runs long after cuClasa has ended.
    return [fn](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        // The class is looked up anew on each request, and fn runs only with one that belongs to
        // the session's teacher.
        const std::optional<Clasa> c = clasaCeruta(r);
        if (!c)
            return interzis();
        return fn(r, *c);
    };
}

template<typename Fn>
Handler profesor(Fn fn)
{
    // For actions without an id_clasa: it applies the refusal check alone, so handlers that touch
    // a class or pupil must do their own access check, as the thesis ones do.
    return [fn](Request &r) {
        if (auto refuz = refuzaStrain(r))
            return *refuz;
        return fn(r);
    };
}

} // namespace

// Binds each script and action name to its wrapped handler. Save and delete share one function and
// differ by the sterge flag, so their common checks stay in one place.
void registerCadreExameneHandlers(DemoServer &server)
{
    const QString corigente = cadreScript(u"corigente.php");
    // Listing the classes comes before one is chosen, so it goes through profesor; the other
    // actions of this script need id_clasa and go through cuClasa.
    server.on(corigente, s(u"clase"), profesor(corigenteClase));
    server.on(corigente, s(u"discipline"), cuClasa(corigenteDiscipline));
    server.on(corigente, s(u"lista"), cuClasa(corigenteLista));
    server.on(corigente, s(u"save"), cuClasa([](Request &r, const Clasa &c) { return corigenteScrie(r, c, false); }));
    server.on(corigente, s(u"delete"), cuClasa([](Request &r, const Clasa &c) { return corigenteScrie(r, c, true); }));

    const QString medie = cadreScript(u"medie_primar.php");
    server.on(medie, s(u"clase_primar"), profesor(medieClase));
    server.on(medie, s(u"discipline"), cuClasa(medieDiscipline));
    server.on(medie, s(u"lista"), cuClasa(medieLista));
    server.on(medie, s(u"save"), cuClasa([](Request &r, const Clasa &c) { return medieScrie(r, c, false); }));
    server.on(medie, s(u"delete"), cuClasa([](Request &r, const Clasa &c) { return medieScrie(r, c, true); }));

    const QString teza = cadreScript(u"nota_teza.php");
    // Thesis requests name the class as numar_clasa or give just the pupil, so cuClasa, which
    // reads id_clasa, does not fit them.
    server.on(teza, s(u"lista"), profesor(tezaLista));
    server.on(teza, s(u"save"), profesor([](Request &r) { return tezaScrie(r, false); }));
    server.on(teza, s(u"delete"), profesor([](Request &r) { return tezaScrie(r, true); }));
}

} // namespace demo
