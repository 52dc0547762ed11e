/*
 * Answers the certificate scripts from one stored document: the certificate rows sit in one
 * branch, and the others hold values keyed by unit, namely seed marks, shared template fields, the
 * CAP III grid, the print layout and the calibration. A request first passes the session check,
 * and what runs after it relies on a session with a unit being there. Reads take a fresh copy of
 * the document and writes put the whole of it back, so a handler must finish seeding before it
 * reads the list it will change and store. The three area scripts share one set of handlers, and
 * the subtype sent with the request picks the texts and fields. The PDF scripts read the same rows
 * and layout and print them as lines of text.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/handlers/scoala_identitate.h"

#include <QCryptographicHash>
#include <QJsonDocument>

// Language and digital competence certificates: the three area scripts, state per unit,
// school year and subtype in the document "cert_competente". The workbook is not read:
// any ZIP adds a fixed batch of rows, keyed by the bytes' hash so a second import of the
// same file counts as duplicates.
namespace demo {
namespace {

// Without a length, fromUtf16 reads up to the terminating zero, so the text must be
// null-terminated, as the u"" literals and the table pointers used here are.
QString clS(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Serves both as the name of the stored document and as the counter name handed to nextId, so a
// new value would leave the rows stored so far under the old name, unread.
constexpr char16_t kDocCert[] = u"cert_competente";

// Gives a 403 reply to refuse with, or nothing when the request may go on. The null test must come
// first because the other two read the session, and the helpers below use r.session without
// testing it again.
std::optional<Reply> clRefuza(const Request &r)
{
    if (!r.session || r.session->tip != clS(u"veridan3") || r.session->idUnitate <= 0)
        return Reply::fail(clS(u"Acces permis doar secretariatului unei unități."), 403);
    return std::nullopt;
}

// Reads the subtype from the query string, even in actions that also read a JSON body. The import
// takes it from the body instead, and supliment_data from the certificate itself. A missing
// parameter gives an empty text, which falls to the last branch wherever "strain" and "digital"
// are told apart.
QString clSubtip(const Request &r)
{
    return r.query.queryItemValue(clS(u"subtip"));
}

// A valid CNP from its first twelve digits (the control digit added).
QString clCnp(const QString &doisprezece)
{
    // The control digit is the weighted sum of the twelve digits modulo 11, with a remainder of 10
    // written as 1. For 508031541234 the products add up to 204, 204 % 11 is 6, and the result is
    // 5080315412346. The text must hold at least twelve characters, because at() accepts no
    // position past the end.
    static const int cheie[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += doisprezece.at(i).digitValue() * cheie[i];
    const int rest = suma % 11;
    return doisprezece + QString::number(rest == 10 ? 1 : rest);
}

// One pupil of the fixed table, as pointers to literals that live as long as the program, so
// nothing here is owned or freed. prefixCnp holds twelve digits, and clCnp adds the thirteenth.
struct ElevCl
{
    const char16_t *nume;
    const char16_t *prenume;
    const char16_t *initiala;
    const char16_t *prefixCnp;
    const char16_t *clasa;
    const char16_t *nascut;
    const char16_t *loc;
};

// Positions carry meaning: the seed takes rows 0 to 5 and the import rows 6 and 7, and the same
// position picks level, language and score in clRand. Reordering the table changes those
// certificates, and shortening it makes the fixed indexes read past its end. Rows added at the end
// are found by the search and the linking, but are neither seeded nor imported.
constexpr ElevCl kEleviCl[] = {
    {u"POPESCU", u"Andrei", u"M.", u"508031541234", u"XII A", u"03/08/2008", u"Ploiești"},
    {u"IONESCU", u"Maria", u"D.", u"608112241235", u"XII A", u"22/11/2008", u"Câmpina"},
    {u"STĂNESCU", u"Ioana", u"V.", u"608050341236", u"XII B", u"03/05/2008", u"Ploiești"},
    {u"DUMITRU", u"Alexandru", u"C.", u"508120141237", u"XII B", u"01/12/2008", u"Sinaia"},
    {u"ȘERBAN", u"Elena", u"G.", u"608021741238", u"XII C", u"17/02/2008", u"Breaza"},
    {u"MARINESCU", u"Radu", u"T.", u"508070941239", u"XII C", u"09/07/2008", u"Ploiești"},
    {u"CONSTANTIN", u"Ana", u"P.", u"608100441230", u"XII A", u"04/10/2008", u"Băicoi"},
    {u"GHEORGHE", u"Mihai", u"I.", u"508041241231", u"XII B", u"12/04/2008", u"Mizil"},
};

// Builds the pupil's record in the one form shared by the new rows, the search and the linking.
// The CNP is computed here each time, so the value the search hands out equals the one
// resolve_match compares later.
QJsonObject clElev(const ElevCl &e)
{
    return QJsonObject{{clS(u"nume_complet"), QString(clS(e.nume) + u' ' + clS(e.prenume))},
                       {clS(u"nume"), clS(e.nume)},
                       {clS(u"prenume"), clS(e.prenume)},
                       {clS(u"initiala"), clS(e.initiala)},
                       {clS(u"cnp"), clCnp(clS(e.prefixCnp))},
                       {clS(u"clasa"), clS(e.clasa)},
                       {clS(u"data_nasterii"), clS(e.nascut)},
                       {clS(u"loc_nastere"), clS(e.loc)},
                       {clS(u"judet_nastere"), clS(u"Prahova")},
                       {clS(u"nationalitate"), clS(u"română")},
                       {clS(u"domiciliu"), QString(clS(e.loc) + clS(u", jud. Prahova"))}};
}

// Codes of the fields the shared template offers, sent by template_get next to the saved values.
// They must equal the keys of a certificate row, since the template's values are copied onto rows
// under the same names.
const QStringList &clCampuriComune()
{
    static const QStringList chei{clS(u"scoala"),          clS(u"localitate_studii"), clS(u"judet_studii"),
                                  clS(u"durata_ani"),      clS(u"an_absolvire"),      clS(u"unitate_emitenta"),
                                  clS(u"loc_evaluare"),    clS(u"sediu_unitate"),     clS(u"cif"),
                                  clS(u"nume_director"),   clS(u"nume_secretar"),     clS(u"presedinte_comisie")};
    return chei;
}

// Eleven codes hold for any subtype, and "strain" and "digital" each add one of their own, making
// twelve. The codes are also keys of a certificate row, so a value can be looked up in the row by
// its code.
QJsonArray clCampuriPrint(const QString &subtip)
{
    QJsonArray campuri{clS(u"nume"), clS(u"prenume"), clS(u"cnp"), clS(u"data_nasterii"), clS(u"loc_nastere"),
                       clS(u"nivel"), clS(u"scoala"), clS(u"unitate_emitenta"), clS(u"presedinte_comisie"),
                       clS(u"serie_certificat"), clS(u"numar_certificat")};
    if (subtip == clS(u"strain"))
        campuri.append(clS(u"limba"));
    if (subtip == clS(u"digital"))
        campuri.append(clS(u"punctaj_mediu"));
    return campuri;
}

// The keys must stay the same as the "cheie" values in clCompetenteSubtip, which gives them their
// labels; a key changed on one side alone would leave a level without its label.
QJsonObject clCompetente(const QString &subtip)
{
    if (subtip == clS(u"digital"))
        return QJsonObject{{clS(u"informatii_si_date"), clS(u"avansat")}, {clS(u"comunicare_colaborare"), clS(u"mediu")},
                           {clS(u"creare_de_continut"), clS(u"avansat")}};
    if (subtip == clS(u"strain"))
        return QJsonObject{{clS(u"intelegere_orala"), clS(u"B2")}, {clS(u"exprimare_orala"), clS(u"B1")},
                           {clS(u"citire"), clS(u"B2")}, {clS(u"scriere"), clS(u"B1")}};
    return QJsonObject{{clS(u"receptarea_mesajului_oral"), clS(u"experimentat")},
                       {clS(u"producerea_mesajului_oral"), clS(u"avansat")}};
}

// Even positions get the higher level and odd ones the lower, so a seeded list shows both: for
// "strain", row 0 is B2 and row 1 is B1.
QString clNivel(const QString &subtip, int i)
{
    if (subtip == clS(u"strain"))
        return i % 2 ? clS(u"B1") : clS(u"B2");
    if (subtip == clS(u"digital"))
        return i % 2 ? clS(u"mediu") : clS(u"avansat");
    return i % 2 ? clS(u"mediu") : clS(u"experimentat");
}

// One row as the import (or the seed) makes it: linked when its pupil is known.
QJsonObject clRand(Request &r, const QString &subtip, int an, const QString &sesiune, const ElevCl &e, int i,
                   bool legat)
{
    // The request must already have passed clRefuza, since the unit is read from the session
    // below.
    const QJsonObject elev = clElev(e);
    // The id is asked for against the stored list, which does not yet hold the rows made earlier
    // in the same batch, so distinct ids within a batch rest on nextId itself. The skills are kept
    // as compact JSON text inside a string, not as a nested object. An unlinked row still has its
    // name and class, but its CNP is an empty text and its status is "manual".
    QJsonObject rec{{clS(u"id"), r.store->nextId(clS(kDocCert), r.store->document(clS(kDocCert)).value(clS(u"certificate")), clS(u"id"))},
                    {clS(u"id_unit_sc"), r.session->idUnitate},
                    {clS(u"id_an_scolar"), an},
                    {clS(u"subtip"), subtip},
                    {clS(u"sesiunea"), sesiune},
                    {clS(u"nume"), elev.value(clS(u"nume"))},
                    {clS(u"prenume"), elev.value(clS(u"prenume"))},
                    {clS(u"initiala"), elev.value(clS(u"initiala"))},
                    {clS(u"clasa"), elev.value(clS(u"clasa"))},
                    {clS(u"nivel"), clNivel(subtip, i)},
                    {clS(u"competente_json"),
                     QString::fromUtf8(QJsonDocument(clCompetente(subtip)).toJson(QJsonDocument::Compact))},
                    {clS(u"match_status"), legat ? clS(u"auto") : clS(u"manual")},
                    {clS(u"cnp"), legat ? elev.value(clS(u"cnp")).toString() : QString()}};
    // Birth and address data come from the pupil's record, so an unlinked row goes without these
    // keys until resolve_match fills them in.
    if (legat)
        for (const char16_t *k : {u"data_nasterii", u"loc_nastere", u"judet_nastere", u"nationalitate", u"domiciliu"})
            rec.insert(clS(k), elev.value(clS(k)));
    if (subtip == clS(u"strain"))
        rec.insert(clS(u"limba"), i % 2 ? clS(u"franceză") : clS(u"engleză"));
    // The score grows with the table position: 70 for row 0, 85 for row 5 and 91 for row 7, so it
    // stays under 100 for the eight pupils.
    if (subtip == clS(u"digital"))
        rec.insert(clS(u"punctaj_mediu"), 70 + 3 * i);
    return rec;
}

QJsonObject clDoc(const Request &r)
{
    return r.store->document(clS(kDocCert));
}

QJsonArray clCertificate(const Request &r)
{
    return clDoc(r).value(clS(u"certificate")).toArray();
}

// Reads the document again and replaces one branch, so that layouts, templates and seed marks
// written in the meantime survive. The list replaces the stored one whole: a caller that passes a
// filtered list would delete the rows of other units.
void clSetCertificate(Request &r, const QJsonArray &lista)
{
    QJsonObject doc = clDoc(r);
    doc.insert(clS(u"certificate"), lista);
    r.store->setDocument(clS(kDocCert), doc);
}

// A value kept per unit (and per further keys) under one branch of the document.
QJsonValue clValoare(const Request &r, const QString &ramura, const QString &cheie)
{
    // The key starts with the unit, so for unit 12, year 3 and subtype "strain" the full key is
    // "12|3|strain". A key that was never written gives an undefined value, which callers turn
    // into an empty object, false or "not an array".
    return clDoc(r).value(ramura).toObject().value(QString::number(r.session->idUnitate) + u'|' + cheie);
}

// Writes through copies: the branch is taken out, changed, put back into the document, and the
// document is stored. Leaving out either insert would lose the change, as the JSON objects are
// values and not references. A missing branch starts as an empty object.
void clSetValoare(Request &r, const QString &ramura, const QString &cheie, const QJsonValue &v)
{
    QJsonObject doc = clDoc(r);
    QJsonObject ram = doc.value(ramura).toObject();
    ram.insert(QString::number(r.session->idUnitate) + u'|' + cheie, v);
    doc.insert(ramura, ram);
    r.store->setDocument(clS(kDocCert), doc);
}

// The values shared by the certificates of one unit, year and subtype; an empty object when none
// were saved, so loops over it simply do nothing.
QJsonObject clComune(const Request &r, int an, const QString &subtip)
{
    return clValoare(r, clS(u"comune"), QString::number(an) + u'|' + subtip).toObject();
}

// The first look at a unit, year and subtype finds two sessions of certificates: most
// linked, some "manual" without a CNP, some with print fields left empty.
void clSeed(Request &r, int an, const QString &subtip)
{
    const QString cheie = QString::number(an) + u'|' + subtip;
    // The mark is kept per unit, year and subtype, so each combination gets its rows once, and
    // later calls return here without writing.
    if (clValoare(r, clS(u"seeded"), cheie).toBool())
        return;
    // The mark is stored before the list is read, and clSetCertificate keeps it because it starts
    // from a fresh copy of the document. It also outlives the rows: seeded certificates that were
    // deleted do not come back.
    clSetValoare(r, clS(u"seeded"), cheie, true);
    QJsonArray lista = clCertificate(r);
    for (int i = 0; i < 6; ++i) {
        // Rows 0 to 3 fall in the June session and 4 and 5 in the August one, and row 2 alone is
        // left unlinked.
        QJsonObject rec = clRand(r, subtip, an, i < 4 ? clS(u"iunie 2026") : clS(u"august 2026"), kEleviCl[i], i, i != 2);
        // Rows 1 and 4 stay without school, issuer, president, series and number, so that the list
        // has certificates with print fields still to fill in.
        if (i != 1 && i != 4) {
            // The issuing unit is the demo school itself, named as every other module names it.
            const QString unitate = identitateScoala(*r.store).denumire;
            rec.insert(clS(u"scoala"), unitate);
            rec.insert(clS(u"unitate_emitenta"), unitate);
            rec.insert(clS(u"presedinte_comisie"), clS(u"prof. Ion Vasilescu"));
            rec.insert(clS(u"serie_certificat"), clS(u"CL"));
        }
        // The number follows the position: row 0 gets 102340 and row 5 gets 102345, while 102341
        // and 102344 are skipped along with their rows.
        if (i != 1 && i != 4)
            rec.insert(clS(u"numar_certificat"), QString::number(102340 + i));
        // One row alone carries an issue date, which mutaText shifts by the number of years the
        // store reports.
        if (i == 0)
            rec.insert(clS(u"data_eliberarii"), mutaText(clS(u"2026-06-30"), r.store->aniMutati()));
        lista.append(rec);
    }
    clSetCertificate(r, lista);
}

// The certificate of an id: its position, or a refusal (another unit's: 403; unknown: 404).
std::pair<qsizetype, std::optional<Reply>> clGaseste(const Request &r, const QJsonValue &idValue)
{
    // The id comes as a number from JSON bodies and as text from query parameters, so both are
    // read. Text that is not a number becomes 0.
    const int id = idValue.isDouble() ? idValue.toInt() : idValue.toString().toInt();
    const QJsonArray lista = clCertificate(r);
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QJsonObject rec = lista.at(i).toObject();
        if (rec.value(clS(u"id")).toInt() != id)
            continue;
        if (rec.value(clS(u"id_unit_sc")).toInt() != r.session->idUnitate)
            return {-1, Reply::fail(clS(u"Certificatul aparține altei unități."), 403)};
        // The position holds for the list as stored now. Callers read the list again and use it at
        // once, so nothing may add or remove certificates in between.
        return {i, std::nullopt};
    }
    // The position is -1 whenever a reply is present, so a caller must test the reply before it
    // uses the index. The PDF script tells the two refusals apart by the status 403.
    return {-1, Reply::fail(clS(u"Certificatul nu există."))};
}

// The unit is tested along with the year and subtype because the certificates of all units share
// one list; a loop without this test would show or change another unit's rows.
bool clDinAnSiSubtip(const Request &r, const QJsonObject &rec, int an, const QString &subtip)
{
    return rec.value(clS(u"id_unit_sc")).toInt() == r.session->idUnitate
        && rec.value(clS(u"id_an_scolar")).toInt() == an && rec.value(clS(u"subtip")).toString() == subtip;
}

// An empty object means that the subtype has no grid, and that is how cap3_set knows to refuse
// "digital" and how the readers know to answer null.
QJsonObject clGrilaOficiala(const QString &subtip)
{
    if (subtip == clS(u"digital"))
        return {};
    const bool strain = subtip == clS(u"strain");
    const QJsonArray coloane = strain ? QJsonArray{clS(u"Nivel"), clS(u"Înțelegere"), clS(u"Vorbire"), clS(u"Scriere")}
                                      : QJsonArray{clS(u"Nivel"), clS(u"Receptarea mesajului oral"),
                                                   clS(u"Producerea mesajului oral")};
    const QJsonArray niveluri = strain ? QJsonArray{clS(u"A1"), clS(u"A2"), clS(u"B1"), clS(u"B2")}
                                       : QJsonArray{clS(u"Utilizator elementar"), clS(u"Utilizator independent"),
                                                    clS(u"Utilizator experimentat")};
    QJsonArray randuri;
    for (const QJsonValue &nivel : niveluri) {
        QJsonArray celule;
        // Column 0 is the heading of the level itself, so cells start at column 1 and each row has
        // one cell fewer than there are columns: three cells against four columns for "strain",
        // two against three otherwise.
        for (qsizetype c = 1; c < coloane.size(); ++c)
            celule.append(QString(clS(u"Candidatul, la nivelul ") + nivel.toString() + clS(u", la ")
                                  + coloane.at(c).toString().toLower() + clS(u":\npoate descrie situații familiare.")));
        randuri.append(QJsonObject{{clS(u"nivel"), nivel}, {clS(u"celule"), celule}});
    }
    return QJsonObject{{clS(u"titlu"), strain ? clS(u"III. Descrierea nivelurilor de competență lingvistică")
                                              : clS(u"III. Descrierea competențelor de comunicare orală")},
                       {clS(u"coloane"), coloane},
                       {clS(u"randuri"), randuri}};
}

// The fields a subtype's form offers: code, label, kind, size, width, pitch and where the
// default layout puts it (no place: not in the default layout).
struct TipCampCl
{
    const char16_t *camp;
    const char16_t *eticheta;
    const char16_t *tip;
    double size;
    double maxw;
    double pitch;
    double xl;
    double yl;
};

// The order here is the order of the form's choices and of the default layout, and so of the lines
// in the preview. An xl of -1 keeps a field out of the default layout while it is still offered,
// as with "cif" and "gen_absolvent". The pitch is set for the "boxes" kind and is 0 for "text".
constexpr TipCampCl kTipuriCl[] = {
    {u"nume", u"Numele și prenumele", u"text", 14, 120, 0, 150, 62},
    {u"titlu", u"Titular (-lui/-rei)", u"text", 11, 0, 0, 62, 62},
    {u"cnp", u"CNP", u"boxes", 11, 0, 5.1, 118, 80},
    {u"data_nasterii", u"Data nașterii", u"text", 11, 40, 0, 80, 92},
    {u"loc_nastere", u"Locul nașterii", u"text", 11, 60, 0, 160, 92},
    {u"nivel", u"Nivelul", u"text", 12, 80, 0, 150, 112},
    {u"scoala", u"Unitatea (unde a studiat)", u"text", 10, 150, 0, 150, 128},
    {u"unitate_emitenta", u"Eliberat de (unitate)", u"text", 10, 150, 0, 150, 142},
    {u"presedinte_comisie", u"Președintele comisiei", u"text", 10, 70, 0, 70, 178},
    {u"nr_certificat", u"Nr. înregistrare", u"text", 10, 0, 0, 245, 28},
    {u"data_zi", u"Data eliberării — ziua", u"text", 10, 0, 0, 205, 190},
    {u"data_luna_text", u"Data eliberării — luna (text)", u"text", 10, 0, 0, 222, 190},
    {u"data_an", u"Data eliberării — anul", u"text", 10, 0, 0, 250, 190},
    {u"cif", u"C.I.F.", u"boxes", 10, 0, 4.5, -1, -1},
    {u"gen_absolvent", u"Absolvent(ă)", u"text", 11, 0, 0, -1, -1},
    {u"limba", u"Limba", u"text", 12, 60, 0, 150, 100},
    {u"punctaj_mediu", u"Punctaj (din 100)", u"text", 12, 0, 0, 200, 112},
};

// Two codes belong to a single subtype each and the others to all of them. A new field limited to
// one subtype needs its own test here, otherwise it shows up everywhere.
bool clTipAlSubtipului(const TipCampCl &t, const QString &subtip)
{
    if (clS(t.camp) == clS(u"limba"))
        return subtip == clS(u"strain");
    if (clS(t.camp) == clS(u"punctaj_mediu"))
        return subtip == clS(u"digital");
    return true;
}

// Leaves out the default position, which matters in clInstante alone; the form receives size,
// width and pitch to start a new field with.
QJsonArray clTipuri(const QString &subtip)
{
    QJsonArray out;
    for (const TipCampCl &t : kTipuriCl)
        if (clTipAlSubtipului(t, subtip))
            out.append(QJsonObject{{clS(u"camp"), clS(t.camp)}, {clS(u"eticheta"), clS(t.eticheta)},
                                   {clS(u"tip"), clS(t.tip)}, {clS(u"size"), t.size}, {clS(u"maxw"), t.maxw},
                                   {clS(u"pitch"), t.pitch}});
    return out;
}

// The placed fields of a subtype: the unit's saved ones with their labels, else the defaults.
QJsonArray clInstante(const Request &r, const QString &subtip)
{
    const QJsonValue salvat = clValoare(r, clS(u"layout"), subtip);
    QJsonArray out;
    // A saved array wins even when it is empty, so a unit that removed every field keeps a blank
    // layout. After a reset the stored value is null, the test fails and the defaults return.
    if (salvat.isArray()) {
        for (const QJsonValue &v : salvat.toArray()) {
            QJsonObject camp = v.toObject();
            const QString cod = camp.value(clS(u"camp")).toString();
            // Label and kind are taken from the table at each read and overwrite what was saved,
            // so a changed label reaches old layouts too. A code the table does not know keeps the
            // values it was saved with.
            for (const TipCampCl &t : kTipuriCl)
                if (clS(t.camp) == cod) {
                    camp.insert(clS(u"eticheta"), clS(t.eticheta));
                    camp.insert(clS(u"tip"), clS(t.tip));
                }
            out.append(camp);
        }
        return out;
    }
    // Default fields must suit the subtype and have a place. For "strain" this adds the language
    // and leaves out the score, and "cif" is skipped because its xl is -1.
    for (const TipCampCl &t : kTipuriCl)
        if (clTipAlSubtipului(t, subtip) && t.xl >= 0)
            out.append(QJsonObject{{clS(u"camp"), clS(t.camp)}, {clS(u"eticheta"), clS(t.eticheta)},
                                   {clS(u"tip"), clS(t.tip)}, {clS(u"xl"), t.xl}, {clS(u"yl"), t.yl},
                                   {clS(u"size"), t.size}, {clS(u"bold"), 0}, {clS(u"italic"), 0},
                                   {clS(u"maxw"), t.maxw}, {clS(u"pitch"), t.pitch}, {clS(u"wrap"), 0}});
    return out;
}

// Labels for the skill keys of clCompetente, kept in a list because a JSON object would sort them
// by key and lose the order they are shown in.
QList<QJsonObject> clCompetenteSubtip(const QString &subtip)
{
    if (subtip == clS(u"digital"))
        return {QJsonObject{{clS(u"cheie"), clS(u"informatii_si_date")}, {clS(u"eticheta"), clS(u"Informații și date")}},
                QJsonObject{{clS(u"cheie"), clS(u"comunicare_colaborare")}, {clS(u"eticheta"), clS(u"Comunicare și colaborare")}},
                QJsonObject{{clS(u"cheie"), clS(u"creare_de_continut")}, {clS(u"eticheta"), clS(u"Crearea de conținut digital")}}};
    if (subtip == clS(u"strain"))
        return {QJsonObject{{clS(u"cheie"), clS(u"intelegere_orala")}, {clS(u"eticheta"), clS(u"Înțelegerea după auz")}},
                QJsonObject{{clS(u"cheie"), clS(u"exprimare_orala")}, {clS(u"eticheta"), clS(u"Exprimare orală")}},
                QJsonObject{{clS(u"cheie"), clS(u"citire")}, {clS(u"eticheta"), clS(u"Citire")}},
                QJsonObject{{clS(u"cheie"), clS(u"scriere")}, {clS(u"eticheta"), clS(u"Scriere")}}};
    return {QJsonObject{{clS(u"cheie"), clS(u"receptarea_mesajului_oral")}, {clS(u"eticheta"), clS(u"Receptarea mesajului oral")}},
            QJsonObject{{clS(u"cheie"), clS(u"producerea_mesajului_oral")}, {clS(u"eticheta"), clS(u"Producerea mesajului oral")}}};
}

// An error page of the PDF script, as a web server sends one.
Reply clPaginaEroare(int status, const QByteArray &titlu)
{
    Reply pagina;
    pagina.status = status;
    pagina.contentType = "text/html; charset=utf-8";
    pagina.body = "<html><body><h1>" + QByteArray::number(status) + " " + titlu + "</h1></body></html>";
    return pagina;
}

// Binds the actions of one area script. It is called once per script, so a change to an action
// here reaches all three.
void clRegister(DemoServer &server, const QString &api)
{
    auto on = [&](const char16_t *action, std::function<Reply(Request &)> handler) {
        // The registered function copies the handler, because it runs long after this call has
        // returned. The session check sits in this wrapper, so an action added through it cannot
        // skip the check.
        server.on(api, clS(action), [handler](Request &r) {
            if (auto refuz = clRefuza(r))
                return *refuz;
            return handler(r);
        });
    };

    on(u"lista", [](Request &r) {
        const int an = r.param(clS(u"id_an_scolar")).toInt();
        const QString subtip = clSubtip(r);
        const QString sesiune = r.query.queryItemValue(clS(u"sesiunea"));
        // Seeding comes before the list is read, so that the first request already gets its rows.
        clSeed(r, an, subtip);
        QJsonArray out;
        QStringList sesiuni;
        for (const QJsonValue &v : clCertificate(r)) {
            const QJsonObject rec = v.toObject();
            if (!clDinAnSiSubtip(r, rec, an, subtip))
                continue;
            const QString s = rec.value(clS(u"sesiunea")).toString();
            // Sessions are gathered before the session filter is applied, so the reply names each
            // session of the year even when the rows are narrowed to one of them.
            if (!s.isEmpty() && !sesiuni.contains(s))
                sesiuni.append(s);
            if (sesiune.isEmpty() || s == sesiune)
                out.append(rec);
        }
        return Reply::ok(QJsonObject{{clS(u"certificate"), out},
                                     {clS(u"campuri_print"), clCampuriPrint(subtip)},
                                     {clS(u"sesiuni"), QJsonArray::fromStringList(sesiuni)}});
    });

    on(u"import", [](Request &r) {
        const QJsonObject body = r.object();
        const QString subtip = body.value(clS(u"subtip")).toString();
        const int an = body.value(clS(u"id_an_scolar")).toInt();
        const QString sesiune = body.value(clS(u"sesiunea")).toString().trimmed();
        const QByteArray fisier = QByteArray::fromBase64(body.value(clS(u"fisier_base64")).toString().toLatin1());
        if (an <= 0)
            return Reply::fail(clS(u"Lipsește anul școlar."));
        // These four bytes open a ZIP archive, the container an .xlsx file uses. Bad base64 or an
        // empty file ends here too, since the decoded bytes then do not start with them.
        if (!fisier.startsWith("PK\x03\x04"))
            return Reply::fail(clS(u"Fișierul nu este un registru .xlsx (arhivă ZIP)."));
        // The seed writes the list itself, so it must run before the list is read below; the other
        // way round, storing the older copy would drop the seeded rows.
        clSeed(r, an, subtip);
        const QString amprenta = QString::fromLatin1(QCryptographicHash::hash(fisier, QCryptographicHash::Sha1).toHex());
        QJsonArray lista = clCertificate(r);
        int inserati = 0, duplicate = 0, nematch = 0;
        const QJsonObject comune = clComune(r, an, subtip);
        // Each row is keyed by the file's hash and its position. A first import answers 2
        // inserted, 0 duplicates and 1 unmatched; the same file again answers 0, 2 and 0. The
        // session is not part of the key, so sending the file under another session still counts
        // as duplicates, while another year or subtype takes it as new. If one imported row was
        // deleted, a repeat brings back just that one.
        for (int i = 6; i < 8; ++i) {
            const QString cheie = amprenta + u'|' + QString::number(i);
            bool gasit = false;
            for (const QJsonValue &v : lista)
                gasit = gasit || (clDinAnSiSubtip(r, v.toObject(), an, subtip) && v.toObject().value(clS(u"import_cheie")).toString() == cheie);
            if (gasit) {
                ++duplicate;
                continue;
            }
            QJsonObject rec = clRand(r, subtip, an, sesiune, kEleviCl[i], i, i == 6);
            rec.insert(clS(u"import_cheie"), cheie);
            // The shared values go in last, so they replace any value of the same name that the
            // new row already has.
            for (auto it = comune.begin(); it != comune.end(); ++it)
                rec.insert(it.key(), it.value());
            lista.append(rec);
            ++inserati;
            if (i != 6)
                ++nematch;
        }
        clSetCertificate(r, lista);
        return Reply::ok(QJsonObject{{clS(u"inserati"), inserati}, {clS(u"duplicate"), duplicate}, {clS(u"nematch"), nematch}});
    });

    on(u"cauta_elev", [](Request &r) {
        const QString q = r.query.queryItemValue(clS(u"q")).trimmed().toLower();
        QJsonArray elevi;
        for (const ElevCl &e : kEleviCl) {
            const QJsonObject elev = clElev(e);
            const QString nume = elev.value(clS(u"nume_complet")).toString().toLower();
            const QString invers = QString(clS(e.prenume) + u' ' + clS(e.nume)).toLower();
            // Both name orders are tried, so "andrei popescu" and "popescu andrei" find the same
            // pupil, and part of a CNP works too. An empty search must be ruled out first, because
            // contains() is true for an empty text and would return the whole table.
            if (!q.isEmpty() && (nume.contains(q) || invers.contains(q) || elev.value(clS(u"cnp")).toString().contains(q)))
                elevi.append(QJsonObject{{clS(u"nume_complet"), elev.value(clS(u"nume_complet"))},
                                         {clS(u"cnp"), elev.value(clS(u"cnp"))},
                                         {clS(u"clasa"), elev.value(clS(u"clasa"))}});
        }
        return Reply::ok(QJsonObject{{clS(u"elevi"), elevi}});
    });

    on(u"resolve_match", [](Request &r) {
        const QJsonObject body = r.object();
        const auto [index, refuz] = clGaseste(r, body.value(clS(u"id")));
        if (refuz)
            return *refuz;
        const QString cnp = body.value(clS(u"cnp")).toString();
        for (const ElevCl &e : kEleviCl) {
            const QJsonObject elev = clElev(e);
            if (elev.value(clS(u"cnp")).toString() != cnp)
                continue;
            QJsonArray lista = clCertificate(r);
            QJsonObject rec = lista.at(index).toObject();
            QJsonObject ident;
            // The pupil's own data replace what the row had, names included, and the same values
            // go into the reply so the client can update its copy. Class, level and print fields
            // stay as they were.
            for (const char16_t *k : {u"nume", u"prenume", u"initiala", u"cnp", u"data_nasterii", u"loc_nastere",
                                      u"judet_nastere", u"nationalitate", u"domiciliu"}) {
                rec.insert(clS(k), elev.value(clS(k)));
                ident.insert(clS(k), elev.value(clS(k)));
            }
            // A link made by hand is marked "legat", which keeps it distinct from the "auto" of
            // rows matched at import.
            rec.insert(clS(u"match_status"), clS(u"legat"));
            lista.replace(index, rec);
            clSetCertificate(r, lista);
            return Reply::ok(QJsonObject{{clS(u"cnp"), cnp}, {clS(u"ident"), ident}});
        }
        return Reply::fail(clS(u"Elevul nu a fost găsit în baza proprie."));
    });

    on(u"update", [](Request &r) {
        const QJsonObject body = r.object();
        const auto [index, refuz] = clGaseste(r, body.value(clS(u"id")));
        if (refuz)
            return *refuz;
        QJsonArray lista = clCertificate(r);
        QJsonObject rec = lista.at(index).toObject();
        // Keys in the body overwrite or extend the row and keys left out stay unchanged. Id, unit
        // and subtype are skipped because they decide which certificate this is and who may reach
        // it.
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it.key() != clS(u"id") && it.key() != clS(u"id_unit_sc") && it.key() != clS(u"subtip"))
                rec.insert(it.key(), it.value());
        lista.replace(index, rec);
        clSetCertificate(r, lista);
        return Reply::ok();
    });

    on(u"sterge", [](Request &r) {
        const auto [index, refuz] = clGaseste(r, r.object().value(clS(u"id")));
        if (refuz)
            return *refuz;
        QJsonArray lista = clCertificate(r);
        lista.removeAt(index);
        clSetCertificate(r, lista);
        return Reply::ok();
    });

    on(u"template_get", [](Request &r) {
        const QJsonObject date = clComune(r, r.param(clS(u"id_an_scolar")).toInt(), clSubtip(r));
        return Reply::ok(QJsonObject{{clS(u"date"), date}, {clS(u"campuri"), QJsonArray::fromStringList(clCampuriComune())}});
    });

    on(u"template_set", [](Request &r) {
        const QJsonObject body = r.object();
        if (!body.value(clS(u"date")).isObject())
            return Reply::fail(clS(u"Date lipsă."), 400);
        // Replaces the saved template as a whole, so a field missing from the new object is gone.
        // Rows are not touched until template_apply runs.
        clSetValoare(r, clS(u"comune"), QString::number(body.value(clS(u"id_an_scolar")).toInt()) + u'|' + clSubtip(r),
                     body.value(clS(u"date")));
        return Reply::ok();
    });

    on(u"template_apply", [](Request &r) {
        const QJsonObject body = r.object();
        const int an = body.value(clS(u"id_an_scolar")).toInt();
        const QString subtip = clSubtip(r);
        const QString sesiune = body.value(clS(u"sesiunea")).toString();
        const QJsonObject comune = clComune(r, an, subtip);
        QJsonArray lista = clCertificate(r);
        int randuri = 0;
        for (qsizetype i = 0; i < lista.size(); ++i) {
            QJsonObject rec = lista.at(i).toObject();
            // An empty session means every session of that year and subtype. The count goes up for
            // each row that passes, even when the template is empty and nothing in the row
            // changes.
            if (!clDinAnSiSubtip(r, rec, an, subtip)
                || (!sesiune.isEmpty() && rec.value(clS(u"sesiunea")).toString() != sesiune))
                continue;
            for (auto it = comune.begin(); it != comune.end(); ++it)
                rec.insert(it.key(), it.value());
            lista.replace(i, rec);
            ++randuri;
        }
        clSetCertificate(r, lista);
        return Reply::ok(QJsonObject{{clS(u"randuri"), randuri}});
    });

    on(u"cap3_get", [](Request &r) {
        const QString subtip = clSubtip(r);
        const QJsonValue salvat = clValoare(r, clS(u"cap3"), subtip);
        // The unit's own grid goes before the built-in one. When neither exists, as for "digital"
        // with nothing saved, the reply carries an explicit null.
        if (salvat.isObject())
            return Reply::ok(QJsonObject{{clS(u"grila"), salvat}});
        const QJsonObject oficiala = clGrilaOficiala(subtip);
        return Reply::ok(QJsonObject{{clS(u"grila"), oficiala.isEmpty() ? QJsonValue() : QJsonValue(oficiala)}});
    });

    on(u"cap3_set", [](Request &r) {
        const QString subtip = clSubtip(r);
        const QJsonValue grila = r.object().value(clS(u"grila"));
        // The subtype is tested before the content, so "digital" gets the "not editable" answer
        // whatever grid was sent. The other subtypes need an object with an array of rows.
        if (clGrilaOficiala(subtip).isEmpty())
            return Reply::fail(clS(u"Pentru acest subtip CAP III nu e editabil."));
        if (!grila.isObject() || !grila.toObject().value(clS(u"randuri")).isArray())
            return Reply::fail(clS(u"Grilă invalidă."), 400);
        clSetValoare(r, clS(u"cap3"), subtip, grila);
        return Reply::ok();
    });

    on(u"layout_get", [](Request &r) {
        const QString subtip = clSubtip(r);
        return Reply::ok(QJsonObject{{clS(u"tipuri"), clTipuri(subtip)}, {clS(u"instante"), clInstante(r, subtip)}});
    });

    on(u"layout_save", [](Request &r) {
        const QJsonValue campuri = r.object().value(clS(u"campuri"));
        if (!campuri.isArray())
            return Reply::fail(clS(u"Așezare invalidă."), 400);
        clSetValoare(r, clS(u"layout"), clSubtip(r), campuri);
        return Reply::ok();
    });

    on(u"layout_reset", [](Request &r) {
        // Stores null rather than removing the key; clInstante tests for an array, so null is
        // enough to bring the defaults back.
        clSetValoare(r, clS(u"layout"), clSubtip(r), QJsonValue());
        return Reply::ok();
    });

    on(u"calibrare_get", [](Request &r) {
        const QJsonObject c = clValoare(r, clS(u"calibrare"), clSubtip(r)).toObject();
        return Reply::ok(c.isEmpty() ? QJsonObject{{clS(u"ox1"), 0}, {clS(u"oy1"), 0}, {clS(u"ox2"), 0}, {clS(u"oy2"), 0}} : c);
    });

    on(u"calibrare_set", [](Request &r) {
        const QJsonObject body = r.object();
        QJsonObject calibrare;
        // All four offsets must be numbers, and nothing is stored until the last has passed, so a
        // partial set never replaces a good one. Building a new object also drops any other key of
        // the body.
        for (const char16_t *k : {u"ox1", u"oy1", u"ox2", u"oy2"}) {
            if (!body.value(clS(k)).isDouble())
                return Reply::fail(clS(u"Calibrare invalidă."), 400);
            calibrare.insert(clS(k), body.value(clS(k)));
        }
        clSetValoare(r, clS(u"calibrare"), clSubtip(r), calibrare);
        return Reply::ok();
    });

    on(u"supliment_data", [](Request &r) {
        const auto [index, refuz] = clGaseste(r, r.param(clS(u"id")));
        if (refuz)
            return *refuz;
        QJsonObject cert = clCertificate(r).at(index).toObject();
        // The subtype comes from the certificate and not from the query, so skills and grid fit
        // the row even if the request names another subtype.
        const QString subtip = cert.value(clS(u"subtip")).toString();
        // Added to a copy for the reply; the stored certificate does not get this key.
        cert.insert(clS(u"nume_prenume"), QString(cert.value(clS(u"nume")).toString() + u' '
                                                  + cert.value(clS(u"prenume")).toString()));
        QJsonArray competente;
        for (const QJsonObject &c : clCompetenteSubtip(subtip))
            competente.append(c);
        const QJsonValue salvat = clValoare(r, clS(u"cap3"), subtip);
        const QJsonObject oficiala = clGrilaOficiala(subtip);
        const QJsonValue cap3 = salvat.isObject() ? salvat : oficiala.isEmpty() ? QJsonValue() : QJsonValue(oficiala);
        return Reply::ok(QJsonObject{{clS(u"certificat"), cert},
                                     {clS(u"competente"), competente},
                                     {clS(u"unitate"), QJsonObject{{clS(u"id"), r.session->idUnitate}}},
                                     {clS(u"cap3"), cap3}});
    });
}

// The subtype's PDF script: one A4 landscape page naming the certificate's holder, the offsets
// and the flags, so that every change of them shows on the preview.
void clRegisterPdf(DemoServer &server, const QString &pdf)
{
    server.on(pdf, QString(), [](Request &r) {
        if (auto refuz = clRefuza(r))
            return *refuz;
        const auto [index, refuz] = clGaseste(r, r.query.queryItemValue(clS(u"id")));
        // A refusal becomes an HTML page here instead of the JSON reply of the other scripts, and
        // any refusal other than 403 is shown as 404.
        if (refuz)
            return refuz->status == 403 ? clPaginaEroare(403, "Forbidden") : clPaginaEroare(404, "Not Found");
        const QJsonObject rec = clCertificate(r).at(index).toObject();
        const auto flag = [&](const char16_t *k) { return r.query.queryItemValue(clS(k)) == clS(u"1"); };
        const bool upper = flag(u"upper");
        // Captures the flag by value and applies it to the holder's name and the field lines; the
        // offset and flag lines keep their case.
        const auto text = [upper](QString t) { return upper ? t.toUpper() : t; };
        QStringList linii{text(clS(u"Certificat ") + rec.value(clS(u"nume")).toString() + u' '
                               + rec.value(clS(u"prenume")).toString()),
                          clS(u"Decalaj X ") + r.query.queryItemValue(clS(u"ox")) + clS(u" mm, Y ")
                              + r.query.queryItemValue(clS(u"oy")) + clS(u" mm"),
                          clS(u"Fundal ") + (flag(u"bg") ? clS(u"da") : clS(u"nu")) + clS(u", caroiaj ")
                              + (flag(u"grid") ? clS(u"da") : clS(u"nu")) + clS(u", majuscule ")
                              + (upper ? clS(u"da") : clS(u"nu")),
                          QString()};
        for (const QJsonValue &v : clInstante(r, clSubtip(r))) {
            const QString camp = v.toObject().value(clS(u"camp")).toString();
            // Going through a variant turns numbers into text as well, so a score stored as 70
            // prints as "70". A code the certificate does not carry gives an empty text and prints
            // as "-".
            const QString valoare = rec.value(camp).toVariant().toString();
            linii << text(v.toObject().value(clS(u"eticheta")).toString() + clS(u": ")
                          + (valoare.isEmpty() ? clS(u"-") : valoare));
        }
        return Reply::bytes(pdfLinii(linii, 841.89, 595.28), "application/pdf");
    });
}

} // namespace

// Each area has an API script and a PDF script, and each pair works on the same stored document.
// The path does not set the subtype, which still has to come with the request.
void registerCertCompetenteHandlers(DemoServer &server)
{
    clRegister(server, scriptPath(u"cert_lingvistic/cert_lingvistic_api.php"));
    clRegister(server, scriptPath(u"cert_limba_moderna/cert_limba_moderna_api.php"));
    clRegister(server, scriptPath(u"cert_competente_digitale/cert_competente_digitale_api.php"));
    clRegisterPdf(server, scriptPath(u"cert_lingvistic/cert_lingvistic_pdf.php"));
    clRegisterPdf(server, scriptPath(u"cert_limba_moderna/cert_limba_moderna_pdf.php"));
    clRegisterPdf(server, scriptPath(u"cert_competente_digitale/cert_competente_digitale_pdf.php"));
}

} // namespace demo
