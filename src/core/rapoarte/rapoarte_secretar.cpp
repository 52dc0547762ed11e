/*
 * Holds the catalogue of the secretary's reports and the rules that lead from a choice on screen
 * to a request and then to a checked file. Flags set on each catalogue entry drive the later
 * steps, so a report's behaviour is mostly decided where it is listed. `selecteaza` changes the
 * shared `Stare` and tells the caller what to load, `pregateste` turns that state into either a
 * request or a message, and `verificaBytes` judges the bytes that come back. Nothing here loads
 * data or writes files; that is left to the caller.
 */
#include "core/rapoarte/rapoarte_secretar.h"

#include "foundation/json_util.h"
#include "core/rapoarte/carnet_raport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace rapoarte_secretar {
namespace {

// Builds the common part of an entry; the flags for thresholds, moment, PDF and screen are set
// afterwards by the callers that need them.
_Raport fisierRaport(const QString &cheie, const QString &titlu, const QString &domeniu, const QString &grup,
                     const QString &pictograma, QColor culoare, const QString &descriere)
{
    _Raport r;
    r.cheie = cheie;
    r.titlu = titlu;
    r.descriere = descriere;
    r.domeniu = domeniu;
    r.pictograma = pictograma;
    r.culoare = culoare;
    r.grup = grup;
    return r;
}

// An entry that opens a screen of its own instead of producing a file. It has no description, and
// `selecteaza` refuses it, so it never becomes the selected report through that path.
_Raport ecranRaport(const QString &cheie, const QString &titlu, const QString &domeniu, const QString &grup,
                    const QString &pictograma, QColor culoare)
{
    _Raport r = fisierRaport(cheie, titlu, domeniu, grup, pictograma, culoare, QString());
    r.deschideEcran = true;
    return r;
}

// Takes the entry by value and returns the marked copy, so it can wrap a `fisierRaport` call
// directly. The flag makes `selecteaza` force the format to PDF.
_Raport doarPdf(_Raport r)
{
    r.doarPdf = true;
    return r;
}

// The keys are used elsewhere in this code and in file names, so renaming one means changing those
// places too. `domeniu` must be "clasa", "scoala" or "ambele", as `Stare::scoala` reads it, and
// `grup` must be a key from `grupuri`.
QList<_Raport> construiesteCatalog()
{
    const QColor albastru(0x15, 0x65, 0xC0), verde(0x2E, 0x7D, 0x32), portocaliu(0xEF, 0x6C, 0x00),
        violet(0x6A, 0x1B, 0x9A), teal(0x00, 0x79, 0x6B), rosu(0xC6, 0x28, 0x28), indigo(0x28, 0x35, 0x93),
        maro(0x5D, 0x40, 0x37);
    QList<_Raport> c;
    // The first entry is also the fallback of `raportSelectat`, so what is placed here decides
    // which report stands in for an unknown key.
    c.append(fisierRaport(u"toti_elevii"_s, u"Situația completă a elevilor"_s, u"ambele"_s, u"final"_s,
                          u"groups"_s, albastru,
                          u"Toți elevii cu date personale (CNP, data nașterii, părinți, domiciliu) + media la fiecare "
                          u"disciplină + media generală + absențe + purtare + situația. Are FILTRE Excel — îl "
                          u"feliezi cum vrei."_s));
    c.append(fisierRaport(u"note_medii"_s, u"Note și medii"_s, u"clasa"_s, u"final"_s, u"grade"_s, verde,
                          u"Matrice elevi × discipline cu mediile anuale + media generală + situația școlară. Util "
                          u"pentru clasamente, premii, comisii."_s));
    c.append(fisierRaport(u"absente"_s, u"Absențe și frecvență"_s, u"clasa"_s, u"final"_s, u"event_busy"_s,
                          portocaliu,
                          u"Per elev: total absențe, motivate, nemotivate, purtarea (cu scăderea OMEC) și situația. "
                          u"Pentru preavize și frecvență."_s));
    c.append(fisierRaport(u"situatie_clasa"_s, u"Situație școlară generală (o clasă)"_s, u"clasa"_s, u"final"_s,
                          u"summarize"_s, teal,
                          u"Rezumat: înscriși, promovați, corigenți (1 / 2+), repetenți, amânați, total absențe, "
                          u"nemotivate, promovabilitate %."_s));
    _Raport bursa = fisierRaport(
        u"bursa_risc"_s, u"Elevi care pierd bursa socială"_s, u"scoala"_s, u"final"_s, u"money_off"_s, rosu,
        u"Elevii cu EXACT atâtea corigențe ȘI cel puțin atâtea absențe nemotivate cât setezi mai jos (implicit 2 "
        u"corigențe + 20 absențe). Aceștia pierd bursa socială pe lunile rămase și pe anul școlar următor. Listă pe "
        u"toată unitatea, la sfârșit de an."_s);
    // With this flag `pregateste` copies the two thresholds from the state into the request.
    bursa.cuPraguri = true;
    c.append(bursa);
    c.append(ecranRaport(u"registru_matricol"_s, u"Registru matricol (pe cicluri)"_s, u"scoala"_s, u"final"_s,
                         u"menu_book"_s, maro));
    _Raport centralizator = fisierRaport(
        u"centralizator"_s, u"Centralizator pe unitate (toate clasele)"_s, u"scoala"_s, u"final"_s,
        u"table_chart"_s, indigo,
        u"O linie per clasă + rând TOTAL: promovați, corigenți (1 / 2+), repetenți, amânați, absențe, "
        u"promovabilitate %. Pentru ISJ / ARACIP. Alege momentul: la sfârșitul cursurilor (corigenți) sau la "
        u"sfârșit de an (după corigențe)."_s);
    // With this flag the chosen moment is sent as `momcor`; the other reports leave that option at
    // its default.
    centralizator.cuMoment = true;
    c.append(centralizator);
    c.append(fisierRaport(
        u"date_elevi"_s, u"Date elevi — verificarea completării"_s, u"ambele"_s, u"anual"_s, u"fact_check"_s,
        teal,
        u"Toți elevii (și cei plecați), cu datele de verificat: nume și CNP, data nașterii, situația (activ / "
        u"plecat), registrul matricol (nr., volum, pagină), tatăl și mama (nume și prenume), domiciliul, telefonul "
        u"și emailul părintelui, informarea pe email, mențiunile și absențele până azi (total, motivate, "
        u"nemotivate). Celulele necompletate sunt marcate, iar ultimele coloane spun ce lipsește la fiecare elev. "
        u"Pe toată școala se adaugă un sumar pe clase (câți elevi au date lipsă, pe categorii). Datele vin din "
        u"catalogul online, la zi."_s));
    c.append(fisierRaport(
        u"ritmicitate"_s, u"Ritmicitatea notării"_s, u"scoala"_s, u"anual"_s, u"timeline"_s, violet,
        u"Elevii sub minimul de note: N+3 la final de an (N = ore pe săptămână din orarul încărcat în condică), "
        u"proporțional până atunci; notele pe MODULE, per elev și disciplină + sumar pe clase. Pe toată "
        u"unitatea."_s));
    c.append(ecranRaport(u"carnet_note"_s, u"Note și absențe (carnet) — tabel cu filtre"_s, u"ambele"_s,
                         u"anual"_s, u"filter_list"_s, albastru));
    c.append(ecranRaport(u"absente_scoala"_s, u"Absențe — toți elevii (tabel cu filtre)"_s, u"scoala"_s,
                         u"anual"_s, u"event_note"_s, portocaliu));
    c.append(ecranRaport(u"absente_zi_intreaga"_s, u"Absenți ziua întreagă"_s, u"scoala"_s, u"anual"_s,
                         u"event_busy"_s, rosu));
    c.append(ecranRaport(u"situatie_observatii"_s, u"Situația elevilor — raport pentru consiliu"_s, u"clasa"_s,
                         u"anual"_s, u"forum"_s, indigo));
    // Entries of the "corigente" group are PDF in two ways: this flag sets the format on
    // selection, and `pregateste` sets it again from the group. A new entry in the group should
    // carry the flag too, so the state shows the format that is sent.
    c.append(doarPdf(fisierRaport(
        u"corigente_catalog"_s, u"Catalog examen corigență"_s, u"ambele"_s, u"corigente"_s, u"assignment"_s, rosu,
        u"Catalogul oficial pentru examenul de corigență, auto-completat din catalogul online: elevii cu 1–2 "
        u"corigențe (3+ = repetent, excluși), grupați pe clase (I→XIII), cu media anuală + loc pentru nota la "
        u"corigență și rezultat. Antetul unității ca în Foi Matricole + comisie + Nr./Dată de completat manual."_s)));
    c.append(doarPdf(fisierRaport(
        u"corigente_pv"_s, u"Proces-verbal comisie corigență"_s, u"ambele"_s, u"corigente"_s, u"gavel"_s, rosu,
        u"Procesul-verbal al comisiei de examen de corigență, cu tabelul rezultatelor (din catalogul online, elevii "
        u"cu 1–2 corigențe) + semnături comisie + Nr./Dată."_s)));
    c.append(doarPdf(fisierRaport(
        u"corigente_macheta"_s, u"Machetă goală (completare manuală)"_s, u"ambele"_s, u"corigente"_s,
        u"edit_note"_s, rosu,
        u"Catalog de corigență NEcompletat (rânduri libere pe clase), pentru unitățile fără catalog VERIDAN sau "
        u"pentru completare de mână."_s)));
    return c;
}

} // namespace

const QList<_Raport> &catalog()
{
    // Built on the first call and kept until the program ends, so the pointers and references
    // handed out by `raport` and `raportSelectat` stay valid.
    static const QList<_Raport> lista = construiesteCatalog();
    return lista;
}

// The headings under which reports are listed. The first field is the key that a catalogue entry
// repeats in `grup`.
const QList<_Grup> &grupuri()
{
    static const QList<_Grup> lista{
        {u"final"_s, u"După catalogul final (sfârșit de an)"_s,
         u"Au date complete DUPĂ încheierea mediilor / generarea catalogului oficial PDF (la finalul anului școlar). "
         u"În timpul anului, mediile pot fi incomplete."_s,
         u"flag"_s, QColor(0x0D, 0x47, 0xA1)},
        {u"anual"_s, u"În timpul anului școlar (oricând)"_s,
         u"Se pot genera oricând. Aici vom adăuga noi rapoarte pe parcurs."_s, u"calendar_month"_s,
         QColor(0x2E, 0x7D, 0x32)},
        {u"corigente"_s, u"Examen de corigență"_s,
         u"Documente pentru examenul de corigență (OMEC 4634/2024): catalog, proces-verbal, machetă goală. Lista de "
         u"corigenți (doar 1–2 corigențe) se ia din catalogul online dacă unitatea folosește catalog VERIDAN."_s,
         u"school"_s, QColor(0xC6, 0x28, 0x28)},
    };
    return lista;
}

// Searches the catalogue in order and returns a pointer into it, which the caller must not delete,
// or null for an unknown key.
const _Raport *raport(QStringView cheie)
{
    for (const _Raport &r : catalog())
        if (r.cheie == cheie)
            return &r;
    return nullptr;
}

const _Raport &Stare::raportSelectat() const
{
    // The namespace must be written out, because inside `Stare` the member `raport` hides the
    // function of the same name.
    const _Raport *r = rapoarte_secretar::raport(raport);
    return r ? *r : catalog().first();
}

// Tells whether the report covers the whole school. The flag `toataScoala` counts for "ambele"
// alone: a "scoala" report ignores it when false, and a "clasa" report ignores it when true.
bool Stare::scoala() const
{
    const QString &domeniu = raportSelectat().domeniu;
    if (domeniu == u"scoala")
        return true;
    return domeniu == u"ambele" && toataScoala;
}

// Makes a report current and clears the choices that no longer fit it. An unknown key or one that
// opens a screen leaves the state untouched. The result tells the caller which list the new report
// needs.
DeIncarcat selecteaza(Stare &stare, QStringView cheie)
{
    const _Raport *nou = raport(cheie);
    if (!nou || nou->deschideEcran)
        return DeIncarcat::Nimic;
    // Must be read before `stare.raport` is replaced, because it describes the report being left
    // and is compared with the new group below.
    const bool eraCorigente = stare.corigente();
    stare.raport = nou->cheie;
    if (nou->domeniu == u"clasa")
        stare.toataScoala = false;
    // The chosen staff member belongs to "ritmicitate" alone; kept, it would come back on a later
    // return to that report.
    if (nou->cheie != u"ritmicitate")
        stare.cadru.reset();
    // Leaving a PDF-only report does not bring the earlier format back; "pdf" stays until
    // something else changes it.
    if (nou->doarPdf)
        stare.format = u"pdf"_s;
    // A class of one list means nothing in the other.
    if (eraCorigente != (nou->grup == u"corigente"))
        stare.clasa.reset();
    if (nou->cheie == u"ritmicitate")
        return DeIncarcat::Cadre;
    if (nou->grup == u"corigente")
        return DeIncarcat::ClaseCorig;
    return DeIncarcat::Nimic;
}

// Key "absente", subject "9_A", year id 7 and format "pdf" give "Raport_absente_9_A_7.pdf". Any
// format other than "pdf" gets the xlsx ending. The parts are joined as they are, so the subject
// must already have passed through `parteNume`.
QString numeFisier(const QString &cheie, const QString &subiect, int idAnScolar, const QString &format)
{
    return u"Raport_"_s + cheie + u'_' + subiect + u'_' + QString::number(idAnScolar) + u'.'
        + (format == u"pdf" ? u"pdf"_s : u"xlsx"_s);
}

// Checks the state, then builds the request. Each early return carries a message with its colour
// and leaves `cerere` unset; the last one sets `cerere` and no message. The state itself is not
// changed.
Pregatire pregateste(const Stare &stare, bool areSesiune, int idAnScolar)
{
    Pregatire p;
    if (!areSesiune) {
        p.mesaj = u"Sesiune expirată. Reconectați-vă."_s;
        p.culoare = kRosu;
        return p;
    }
    const bool scoala = stare.scoala();
    // This check also protects the code below, which dereferences `stare.clasa` whenever the
    // report is not for the whole school.
    if (!scoala && !stare.clasa) {
        p.mesaj = u"Selectează o clasă."_s;
        p.culoare = kPortocaliu;
        return p;
    }
    if (scoala && stare.clase.isEmpty()) {
        p.mesaj = u"Nu există clase pentru anul selectat."_s;
        p.culoare = kPortocaliu;
        return p;
    }
    const _Raport &r = stare.raportSelectat();
    CerereRaport c;
    // With a staff member chosen, "ritmicitate" is sent under another key, and the file name takes
    // that key too. The test for a value stands before the dereference, and an empty text counts
    // as no choice.
    const bool analiza = r.cheie == u"ritmicitate" && stare.cadru && !stare.cadru->isEmpty();
    c.cheie = analiza ? u"analiza_cadru"_s : r.cheie;
    c.format = r.grup == u"corigente" ? u"pdf"_s : stare.format;
    // Either the list of classes or the single class id is filled, never both. An analysis of one
    // staff member takes the first branch, since "ritmicitate" covers the whole school.
    if (scoala) {
        for (const QJsonObject &clasa : stare.claseInUz())
            c.optiuni.clase.append(json::text(clasa, u"id_clasa_siiir"));
    } else {
        c.optiuni.idClasaSiiir = json::text(*stare.clasa, u"id_clasa_siiir");
    }
    if (analiza)
        c.optiuni.cnp = *stare.cadru;
    if (r.cuMoment)
        c.optiuni.momcor = stare.moment;
    if (r.cuPraguri) {
        c.pragCorig = stare.pragCorig;
        c.pragAbs = stare.pragAbs;
    }
    QString subiect;
    if (analiza) {
        // Stays as the subject when the chosen CNP is not in the list or its entry has no name, so
        // the file name never has an empty part.
        subiect = u"cadru"_s;
        for (const QJsonObject &cadru : stare.cadre) {
            if (json::text(cadru, u"cnp") == *stare.cadru) {
                const QString nume = json::text(cadru, u"nume");
                // A name such as "Pop Ana" becomes "Pop_Ana", fit for a file name.
                if (!nume.isEmpty())
                    subiect = carnet_raport::parteNume(nume);
                break;
            }
        }
    } else if (scoala) {
        subiect = u"scoala"_s;
    } else {
        const QString nume = json::text(*stare.clasa, u"denumire_clasa");
        subiect = nume.isEmpty() ? u"clasa"_s : carnet_raport::parteNume(nume);
    }
    c.numeFisier = numeFisier(c.cheie, subiect, idAnScolar, c.format);
    // Set last, after every field including the file name is complete.
    p.cerere = c;
    return p;
}

// Decides whether a reply can be saved as a file. An empty body is a warning in orange, a refusal
// an error in red, and anything else is good.
VerificareBytes verificaBytes(const QByteArray &bytes)
{
    VerificareBytes v;
    if (bytes.isEmpty()) {
        v.mesaj = u"Raportul a venit gol. Verifică datele clasei."_s;
        v.culoare = kPortocaliu;
        return v;
    }
    // Only the script's own refusal that came with HTTP 200 is no file; any other body is
    // saved as it came, whatever it holds.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // Bytes that are no JSON, such as a workbook or a PDF, give a null document, and `object` then
    // returns an empty object, so the lookups below find nothing.
    const QJsonObject body = doc.object();
    const QJsonValue success = body.value(u"success"_s);
    // An "error" key refuses the reply whatever its value, even beside a true "success".
    // {"success": false} is refused as well, but {"success": 0} is not, because the value must be
    // a boolean.
    const bool refuz = doc.isObject() && (body.contains(u"error"_s) || (success.isBool() && !success.toBool()));
    if (!refuz) {
        v.bun = true;
        return v;
    }
    // The server's own words when it gave any.
    QString motiv = u"Raportul nu a putut fi generat. Încercaţi din nou peste câteva secunde."_s;
    // "error" comes before "message", which is used when the refusal rests on a false "success"
    // alone. With neither, the general text above stays.
    if (body.contains(u"error"_s))
        motiv = json::textForm(body.value(u"error"_s));
    else if (body.contains(u"message"_s))
        motiv = json::textForm(body.value(u"message"_s));
    v.mesaj = u"Eroare generare raport: "_s + motiv;
    v.culoare = kRosu;
    return v;
}

} // namespace rapoarte_secretar
