/*
 * Reads and edits the school data held in the document named by kDoc: pupils, marks, absences,
 * observations and the unit with its classes. Readers hand out copies of the JSON, so a writer
 * fetches a list or the document, changes its copy and gives it back with setList or setDocument;
 * without that last call the change is lost. Pupils are tied to their marks and absences by
 * "id_elevi_siiir", and to their class by "numar_clasa", which equals the class's
 * "id_clasa_siiir". Lookups that fail return an empty object, list or string instead of reporting
 * an error.
 */
#include "demo_server/handlers/scoala_comuna.h"

#include "demo_server/demo_store.h"

#include <QDate>

#include <cmath>

namespace demo::scoala {
namespace {

QString k(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Shared by marks and absences, which name their pupil by the same key. The stored order is kept.
QList<QJsonObject> aleElevului(const QJsonArray &items, int idElev)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : items)
        if (v.toObject().value(k(u"id_elevi_siiir")).toInt() == idElev)
            out.append(v.toObject());
    return out;
}

} // namespace

const QString kDoc = QStringLiteral("cadre_catalog");

QJsonArray elevi(const DemoStore &store)
{
    return store.list(kDoc, k(u"elevi"));
}

// An unknown id gives an empty object, so callers should test isEmpty() before relying on the
// fields.
QJsonObject elev(const DemoStore &store, int idElev)
{
    for (const QJsonValue &e : elevi(store))
        if (e.toObject().value(k(u"id_elevi_siiir")).toInt() == idElev)
            return e.toObject();
    return {};
}

QJsonObject elevDupaCnp(const DemoStore &store, const QString &cnp)
{
    // A pupil without a "cnp" reads as an empty string, so an empty search would otherwise match
    // the first such pupil.
    if (cnp.isEmpty())
        return {};
    for (const QJsonValue &e : elevi(store))
        if (e.toObject().value(k(u"cnp")).toString() == cnp)
            return e.toObject();
    return {};
}

// Returns inactive pupils too; filter with activ() where only current ones matter.
QList<QJsonObject> eleviClasei(const DemoStore &store, int numarClasa)
{
    QList<QJsonObject> out;
    for (const QJsonValue &e : elevi(store))
        if (e.toObject().value(k(u"numar_clasa")).toInt() == numarClasa)
            out.append(e.toObject());
    return out;
}

bool activ(const QJsonObject &elev)
{
    // A missing status counts as active. Going through QVariant accepts both the number 1 and the
    // text "1", whereas 0, "0" or a null that is present makes the pupil inactive.
    return elev.value(k(u"status_elev")).toVariant().toInt() != 0 || !elev.contains(k(u"status_elev"));
}

int numarEleviActivi(const DemoStore &store, int numarClasa)
{
    int n = 0;
    for (const QJsonObject &e : eleviClasei(store, numarClasa))
        n += activ(e) ? 1 : 0;
    return n;
}

QString nume(const QJsonObject &elev)
{
    return elev.value(k(u"nume")).toString() + u' ' + elev.value(k(u"prenume")).toString();
}

// With the father's initial between the names: "Pop", "I" and "Ana" give "Pop I. Ana". Without an
// initial it falls back to nume(), which avoids a stray full stop.
QString numeComplet(const QJsonObject &elev)
{
    const QString initiala = elev.value(k(u"initiala_tata")).toString();
    if (initiala.isEmpty())
        return nume(elev);
    return elev.value(k(u"nume")).toString() + u' ' + initiala + u". " + elev.value(k(u"prenume")).toString();
}

QJsonArray note(const DemoStore &store)
{
    return store.list(kDoc, k(u"note"));
}

QList<QJsonObject> noteElevului(const DemoStore &store, int idElev)
{
    return aleElevului(note(store), idElev);
}

// Mean of the numeric marks, rounded to two decimals: 9, 8 and 8 give 25 / 3 = 8.333..., times 100
// rounds to 833, hence 8.33. Returns -1 when there is no numeric mark, so check for it before
// showing or adding up the result.
double medie(const QList<QJsonObject> &note)
{
    double suma = 0;
    int numar = 0;
    for (const QJsonObject &n : note) {
        bool ok = false;
        // Marks may be stored as numbers or as text, so both are brought to text and parsed. One
        // that does not parse, such as a qualifier in words, is left out of the sum and of the
        // divisor.
        const double valoare = n.value(k(u"nota")).toVariant().toString().toDouble(&ok);
        if (ok) {
            suma += valoare;
            ++numar;
        }
    }
    return numar > 0 ? std::round(suma / numar * 100) / 100 : -1;
}

QJsonArray absente(const DemoStore &store)
{
    return store.list(kDoc, k(u"absente"));
}

QList<QJsonObject> absenteElevului(const DemoStore &store, int idElev)
{
    return aleElevului(absente(store), idElev);
}

bool motivata(const QJsonObject &absenta)
{
    const QJsonValue v = absenta.value(k(u"motivat"));
    // Both tests are needed, because QJsonValue does not convert between types: toInt() on true
    // gives 0, and toBool() on 1 gives false.
    return v.toInt() == 1 || v.toBool();
}

// The total includes the excused ones, so the unexcused count is total minus motivate.
NumarAbsente numaraAbsente(const QList<QJsonObject> &absente)
{
    NumarAbsente n;
    for (const QJsonObject &a : absente) {
        ++n.total;
        n.motivate += motivata(a) ? 1 : 0;
    }
    return n;
}

// Takes the absence by value and completes that copy; an "id_absenta" set by the caller is
// overwritten, and the id actually used is returned.
int adaugaAbsenta(DemoStore &store, QJsonObject absenta)
{
    QJsonArray items = absente(store);
    const int id = store.nextId(k(u"absente"), items, k(u"id_absenta"));
    absenta.insert(k(u"id_absenta"), id);
    // Unexcused unless the caller has already said otherwise.
    if (!absenta.contains(k(u"motivat")))
        absenta.insert(k(u"motivat"), 0);
    items.append(absenta);
    store.setList(kDoc, k(u"absente"), items);
    return id;
}

// Marks one absence as excused, provided that it belongs to one of the given pupils. False covers
// three cases: no such absence, a pupil outside the list, or an absence already excused; none of
// them writes anything.
bool motiveaza(DemoStore &store, int idAbsenta, const QList<int> &aleElevilor)
{
    QJsonArray items = absente(store);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject a = items.at(i).toObject();
        if (a.value(k(u"id_absenta")).toInt() != idAbsenta)
            continue;
        if (!aleElevilor.contains(a.value(k(u"id_elevi_siiir")).toInt()) || motivata(a))
            return false;
        a.insert(k(u"motivat"), 1);
        // The object is a copy, so it must be put back into the array before the array is stored.
        items.replace(i, a);
        store.setList(kDoc, k(u"absente"), items);
        return true;
    }
    return false;
}

// Returns right after the removal, so the shifted indexes are never used. False means that the id
// was not found and nothing was written.
bool stergeAbsenta(DemoStore &store, int idAbsenta)
{
    QJsonArray items = absente(store);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).toObject().value(k(u"id_absenta")).toInt() == idAbsenta) {
            items.removeAt(i);
            store.setList(kDoc, k(u"absente"), items);
            return true;
        }
    }
    return false;
}

namespace {

QJsonObject unitateDoc(const DemoStore &store)
{
    return store.document(kDoc).value(k(u"unitate")).toObject();
}

} // namespace

QJsonArray claseUnitatii(const DemoStore &store)
{
    return unitateDoc(store).value(k(u"clase")).toArray();
}

namespace {

// Classes have two separate ids, and the key chooses which one is compared. The first match wins,
// so of two classes with the same id the later one is not reached.
QJsonObject clasaCu(const DemoStore &store, const QString &cheie, int valoare)
{
    for (const QJsonValue &v : claseUnitatii(store))
        if (v.toObject().value(cheie).toInt() == valoare)
            return v.toObject();
    return {};
}

} // namespace

// By the number that pupils carry in "numar_clasa"; clasaDupaId takes the other id, and the two
// must not be swapped.
QJsonObject clasaUnitatii(const DemoStore &store, int numarClasa)
{
    return clasaCu(store, k(u"id_clasa_siiir"), numarClasa);
}

QJsonObject clasaDupaId(const DemoStore &store, int idClasa)
{
    return clasaCu(store, k(u"id_clasa"), idClasa);
}

QString numeClasa(const DemoStore &store, int numarClasa)
{
    return clasaUnitatii(store, numarClasa).value(k(u"denumire")).toString();
}

// Merges the given fields into the stored pupil: keys present in campuri are added or replaced,
// the rest are kept. Returns false, with nothing written, when the pupil does not exist.
bool scrieElev(DemoStore &store, int idElev, const QJsonObject &campuri)
{
    QJsonArray items = elevi(store);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject e = items.at(i).toObject();
        if (e.value(k(u"id_elevi_siiir")).toInt() != idElev)
            continue;
        for (auto it = campuri.begin(); it != campuri.end(); ++it)
            e.insert(it.key(), it.value());
        items.replace(i, e);
        store.setList(kDoc, k(u"elevi"), items);
        return true;
    }
    return false;
}

// Kept per class under the class number as text, so class 7 is under "7". A class with nothing
// loaded gives an empty object.
QJsonObject orarCondica(const DemoStore &store, int numarClasa)
{
    return store.document(kDoc).value(k(u"orar_condica")).toObject().value(QString::number(numarClasa)).toObject();
}

// Replaces the class's whole entry, so days missing from zile are gone afterwards; other classes
// keep theirs.
void incarcaOrarCondica(DemoStore &store, int numarClasa, const QJsonObject &zile)
{
    QJsonObject doc = store.document(kDoc);
    QJsonObject orare = doc.value(k(u"orar_condica")).toObject();
    orare.insert(QString::number(numarClasa), zile);
    doc.insert(k(u"orar_condica"), orare);
    store.setDocument(kDoc, doc);
}

// Two passes on purpose: the class's own structure is looked for in the entire list before falling
// back to the one flagged "principala". With neither, the name is empty.
QString structuraClasei(const DemoStore &store, const QJsonObject &clasa)
{
    const QJsonArray structuri = unitateDoc(store).value(k(u"structuri")).toArray();
    const int id = clasa.value(k(u"id_structura")).toInt();
    for (const QJsonValue &v : structuri)
        if (v.toObject().value(k(u"id_structura")).toInt() == id)
            return v.toObject().value(k(u"denumire")).toString();
    for (const QJsonValue &v : structuri)
        if (v.toObject().value(k(u"principala")).toInt() == 1)
            return v.toObject().value(k(u"denumire")).toString();
    return {};
}

// Appends without looking for duplicates. Since clasaCu takes the first match, a class added with
// an id already in use stays hidden behind the older one.
void adaugaClase(DemoStore &store, const QJsonArray &clase)
{
    QJsonObject doc = store.document(kDoc);
    QJsonObject u = doc.value(k(u"unitate")).toObject();
    QJsonArray toate = u.value(k(u"clase")).toArray();
    for (const QJsonValue &c : clase)
        toate.append(c);
    u.insert(k(u"clase"), toate);
    doc.insert(k(u"unitate"), u);
    store.setDocument(kDoc, doc);
}

namespace {

// "GEORGESCU" as the secretariat's lists write it: "Georgescu" ("POP-IONESCU": "Pop-Ionescu").
QString caInListe(const QString &nume)
{
    QString out = nume.toLower();
    bool inceput = true;
    for (QChar &c : out) {
        if (inceput)
            c = c.toUpper();
        // Set for the next character: a space or hyphen makes the following letter a capital.
        // "ANA-MARIA" is first lowered to "ana-maria", then becomes "Ana-Maria".
        inceput = c == u' ' || c == u'-';
    }
    return out;
}

} // namespace

// Assembles the unit with its pupils as the secretariat's lists expect them, under other key names
// than the register uses. It works on a copy, so the stored unit gains none of these fields.
QJsonObject unitate(const DemoStore &store)
{
    const QJsonObject doc = store.document(kDoc);
    const int idUnitate = doc.value(k(u"id_unit_sc")).toInt();
    QJsonObject u = doc.value(k(u"unitate")).toObject();
    QJsonArray ale;
    for (const QJsonValue &v : doc.value(k(u"elevi")).toArray()) {
        const QJsonObject e = v.toObject();
        // Pupils of another unit may be in the same list and are passed over.
        if (e.value(k(u"id_unit_sc")).toInt() != idUnitate)
            continue;
        ale.append(QJsonObject{{k(u"id_elev"), e.value(k(u"id_elevi_siiir"))},
                               {k(u"id_clasa_siiir"), e.value(k(u"numar_clasa"))},
                               {k(u"cnp"), e.value(k(u"cnp"))},
                               {k(u"nume"), caInListe(e.value(k(u"nume")).toString())},
                               {k(u"prenume"), caInListe(e.value(k(u"prenume")).toString())},
                               {k(u"activ"), activ(e)}});
    }
    u.insert(k(u"judet"), doc.value(k(u"judet")));
    u.insert(k(u"id_unitate"), idUnitate);
    u.insert(k(u"elevi"), ale);
    return u;
}

// The document holds only the teacher's "cnp"; the name comes from the matching account in the
// "conturi" document, and is empty if no account matches.
QString numeProfesorCatalog(const DemoStore &store)
{
    const QString cnp = store.document(kDoc).value(k(u"profesor")).toString();
    for (const QJsonValue &c : store.list(k(u"conturi"), k(u"cadre")))
        if (c.toObject().value(k(u"cnp")).toString() == cnp)
            return c.toObject().value(k(u"nume")).toString() + u' ' + c.toObject().value(k(u"prenume")).toString();
    return {};
}

// The order decides: a subject in "discipline" belongs to the register's own teacher, even if
// "profesori" lists it as well. Only the other subjects take the name written in "profesori".
QString profesorulDisciplinei(const DemoStore &store, const QString &disciplina)
{
    for (const QJsonValue &d : store.list(kDoc, k(u"discipline")))
        if (d.toObject().value(k(u"nume_disciplina")).toString() == disciplina)
            return numeProfesorCatalog(store);
    for (const QJsonValue &d : store.list(kDoc, k(u"profesori")))
        if (d.toObject().value(k(u"nume_disciplina")).toString() == disciplina)
            return d.toObject().value(k(u"profesor")).toString();
    return {};
}

QJsonArray observatii(const DemoStore &store)
{
    return store.list(kDoc, k(u"observatii"));
}

QString momentObservatie(const DemoStore &store, const QJsonObject &observatie)
{
    // An age in days is counted back from the store's current day, so such an observation keeps
    // its distance from today: 2 gives the day before yesterday, with a fixed hour. It takes
    // precedence over "creat_la".
    if (observatie.contains(k(u"zile_in_urma")))
        return store.azi().addDays(-observatie.value(k(u"zile_in_urma")).toInt()).toString(Qt::ISODate)
            + k(u" 10:30:00");
    return observatie.value(k(u"creat_la")).toString();
}

// Only obtains the id; the caller still has to add the observation to the list.
int idObservatieNoua(DemoStore &store)
{
    return store.nextId(k(u"observatii"), observatii(store), k(u"id"));
}

} // namespace demo::scoala
