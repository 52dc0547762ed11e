/*
 * Turns two constant field tables into the rows of the diploma's data forms, and what was filled
 * in back into an update body. The tables become QString rows once, on first use, and the same
 * lists then drive corpFormular, so a form and its save agree on the fields. Dates travel as
 * DataFormular: dinInregistrare reads the stored text, startPicker finds the opening day, and
 * trimisa writes the day back. A row's data flag decides which of corpFormular's two hashes
 * supplies its value.
 */
#include "core/overprint/formular_diploma.h"

#include "foundation/json_util.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace overprint {
namespace {

// One table row in compile-time form: the texts are pointers to UTF-16 literals, and listaFormular
// builds the QString version later. Rows are filled by position, and h, note, k and l share one
// type, so swapping two of them would still compile and put keys where labels belong.
struct RandConstFormular
{
    // Null means that the row lacks this part. A heading such as "Semnături" sets h and leaves the
    // other three pointers null.
    const char16_t *h;
    const char16_t *note;
    // The key that corpFormular looks up in the filled-in hashes and also the name it sends.
    // Rewording it changes the body, while rewording l changes only what is displayed.
    const char16_t *k;
    const char16_t *l;
    // True sends the key to the date hash. Only data_eliberarii sets it; data_nasterii is false
    // and goes out as trimmed text.
    bool data;
};

// The fields the ministry's export does not hold.
constexpr RandConstFormular kRanduriManual[] = {
    {nullptr, u"Aceste câmpuri apar pe diplomă dar NU există în exportul ministerului. Media în litere, directorul și secretarul se precompletează automat la import (director/secretar din Foi Matricole) — verificați-le.", nullptr, nullptr, false},
    {u"Părinți (fiul / fiica lui …)", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"prenume_tata", u"Numele tatălui", false},
    {nullptr, nullptr, u"prenume_mama", u"Numele mamei", false},
    {u"Unitatea — localitate/județ (din localitatea … județul …)", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"loc_nastere", u"Localitatea unității", false},
    {nullptr, nullptr, u"judet_nastere", u"Județul unității", false},
    {nullptr, nullptr, u"cif", u"CIF unitate (auto „-\" în față până la 10 caractere)", false},
    {nullptr, nullptr, u"unitate_emitenta", u"Unitatea emitentă „eliberată de\" (gol = auto)", false},
    {u"Media în litere", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"media_litere", u"Media generală în litere", false},
    {u"Eliberare", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"numar_diploma", u"Numărul diplomei", false},
    {nullptr, nullptr, u"nr_inregistrare", u"Nr. înregistrare", false},
    {nullptr, nullptr, u"data_eliberarii", u"Data eliberării", true},
    {nullptr, u"Alegi data din calendar (zz.ll.aaaa). Din ea se completează automat ziua / luna (cifră sau text) / anul (2026 sau 26) pe diplomă.", nullptr, nullptr, false},
    {nullptr, nullptr, u"localitate_eliberare", u"Localitatea eliberării", false},
    {nullptr, nullptr, u"judet_eliberare", u"Județul eliberării", false},
    {u"Semnături", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"nume_director", u"Numele directorului", false},
    {nullptr, nullptr, u"nume_secretar", u"Numele secretarului", false},
    {nullptr, nullptr, u"presedinte_comisie", u"Președintele comisiei din centrul de examen", false},
    {nullptr, u"Președintele comisiei se completează de regulă o singură dată în „Date comune\" (înainte de import) — aici poți corecta per elev dacă e nevoie.", nullptr, nullptr, false},
    {u"Recunoaștere/echivalare competențe (doar dacă e cazul)", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"examen_c", u"Examen recunoscut/echivalat — proba C (lb. străină)", false},
    {nullptr, nullptr, u"nivel_recunoscut_echivalat_c", u"Nivel recunoscut și echivalat — proba C", false},
    {nullptr, nullptr, u"examen_d", u"Examen recunoscut/echivalat — proba D (competențe digitale)", false},};

// The fields the import took from the exam application's workbook; the birth date is text.
constexpr RandConstFormular kRanduriComplet[] = {
    {u"Identitate", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"nume", u"Nume", false},
    {nullptr, nullptr, u"prenume", u"Prenume", false},
    {nullptr, nullptr, u"initiala", u"Inițiala tatălui", false},
    {nullptr, nullptr, u"nume_prenume", u"Nume + prenume (complet)", false},
    {nullptr, nullptr, u"sex", u"Sex (M/F)", false},
    {nullptr, nullptr, u"data_nasterii", u"Data nașterii", false},
    {nullptr, nullptr, u"cod_candidat", u"Cod candidat", false},
    {u"Date școlare", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"scoala", u"Unitatea de învățământ (unde a studiat)", false},
    {nullptr, nullptr, u"clasa", u"Clasa", false},
    {nullptr, nullptr, u"filiera", u"Filiera", false},
    {nullptr, nullptr, u"profil", u"Profil", false},
    {nullptr, nullptr, u"specializare", u"Specializare / Calificare", false},
    {nullptr, nullptr, u"forma_inv", u"Forma de învățământ", false},
    {nullptr, nullptr, u"mediu", u"Mediu", false},
    {nullptr, nullptr, u"promotia", u"Promoția", false},
    {nullptr, nullptr, u"sesiunea", u"Sesiunea", false},
    {nullptr, nullptr, u"tip_bac", u"Tip bacalaureat", false},
    {u"Centru examen", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"centru_examen", u"Centru examen", false},
    {nullptr, nullptr, u"cod_centru_examen", u"Cod centru examen", false},
    {nullptr, nullptr, u"judet_centru", u"Județ centru", false},
    {u"Probe scrise", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"disciplina_ea", u"Disciplina Ea (lb. română)", false},
    {nullptr, nullptr, u"nota_ea", u"Nota Ea", false},
    {nullptr, nullptr, u"disciplina_eb", u"Disciplina Eb (lb. maternă)", false},
    {nullptr, nullptr, u"nota_eb", u"Nota Eb", false},
    {nullptr, nullptr, u"disciplina_ec", u"Disciplina Ec (obligatorie)", false},
    {nullptr, nullptr, u"nota_ec", u"Nota Ec", false},
    {nullptr, nullptr, u"disciplina_ed", u"Disciplina Ed (alegere)", false},
    {nullptr, nullptr, u"nota_ed", u"Nota Ed", false},
    {u"Competențe", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"comp_romana_orala", u"Competență lb. română (A)", false},
    {nullptr, nullptr, u"comp_materna_orala", u"Competență lb. maternă (B)", false},
    {nullptr, nullptr, u"disciplina_moderna", u"Limbă modernă (C)", false},
    {nullptr, nullptr, u"nivel_limba_moderna", u"Nivel lb. modernă (C)", false},
    {nullptr, nullptr, u"comp_digitale", u"Competențe digitale (D)", false},
    {u"Rezultat", nullptr, nullptr, nullptr, false},
    {nullptr, nullptr, u"media_generala", u"Media generală (cifră)", false},
    {nullptr, nullptr, u"status_final", u"Status final", false},
    {u"Câmpuri suplimentare din Excel (toate celelalte coloane)", nullptr, nullptr, nullptr, false},
    {nullptr, u"Toate coloanele din exportul ministerului — competențe detaliate, contestații, note finale, lb. maternă, etc. Le poți pune pe diplomă din editorul de așezare („Adaugă câmp\") și le editezi aici.", nullptr, nullptr, false},
    {nullptr, nullptr, u"telefon", u"Telefon", false},
    {nullptr, nullptr, u"email", u"E-mail", false},
    {nullptr, nullptr, u"centru_evaluare", u"Centru de evaluare", false},
    {nullptr, nullptr, u"cod_centru_evaluare", u"Cod centru evaluare", false},
    {nullptr, nullptr, u"rezultate_recunoscute", u"Rezultate recunoscute", false},
    {nullptr, nullptr, u"promotia_curenta", u"Promoția curentă", false},
    {nullptr, nullptr, u"note_recun_a", u"Notă recunoscută A", false},
    {nullptr, nullptr, u"note_recun_b", u"Notă recunoscută B", false},
    {nullptr, nullptr, u"note_recun_c", u"Notă recunoscută C", false},
    {nullptr, nullptr, u"note_recun_d", u"Notă recunoscută D", false},
    {nullptr, nullptr, u"note_recun_ea", u"Notă recunoscută Ea", false},
    {nullptr, nullptr, u"note_recun_eb", u"Notă recunoscută Eb", false},
    {nullptr, nullptr, u"note_recun_ec", u"Notă recunoscută Ec", false},
    {nullptr, nullptr, u"note_recun_ed", u"Notă recunoscută Ed", false},
    {nullptr, nullptr, u"status_c", u"Status competență C", false},
    {nullptr, nullptr, u"status_ea", u"Status proba Ea", false},
    {nullptr, nullptr, u"status_eb", u"Status proba Eb", false},
    {nullptr, nullptr, u"status_ec", u"Status proba Ec", false},
    {nullptr, nullptr, u"status_ed", u"Status proba Ed", false},
    {nullptr, nullptr, u"c_ita", u"Comp. C — ITA", false},
    {nullptr, nullptr, u"c_scris_itc", u"Comp. C — scris ITC", false},
    {nullptr, nullptr, u"c_scris_pms", u"Comp. C — scris PMS", false},
    {nullptr, nullptr, u"c_oral_pmo", u"Comp. C — oral PMO", false},
    {nullptr, nullptr, u"c_oral_io", u"Comp. C — oral IO", false},
    {nullptr, nullptr, u"ita", u"ITA", false},
    {nullptr, nullptr, u"scris_itc", u"Scris ITC", false},
    {nullptr, nullptr, u"scris_pms", u"Scris PMS", false},
    {nullptr, nullptr, u"oral_pmo", u"Oral PMO", false},
    {nullptr, nullptr, u"oral_io", u"Oral IO", false},
    {nullptr, nullptr, u"punctaj", u"Punctaj comp. C", false},
    {nullptr, nullptr, u"contestatie_ea", u"Contestație Ea", false},
    {nullptr, nullptr, u"nota_contestatie_ea", u"Notă contestație Ea", false},
    {nullptr, nullptr, u"contestatie_eb", u"Contestație Eb", false},
    {nullptr, nullptr, u"nota_contestatie_eb", u"Notă contestație Eb", false},
    {nullptr, nullptr, u"contestatie_ec", u"Contestație Ec", false},
    {nullptr, nullptr, u"nota_contestatie_ec", u"Notă contestație Ec", false},
    {nullptr, nullptr, u"contestatie_ed", u"Contestație Ed", false},
    {nullptr, nullptr, u"nota_contestatie_ed", u"Notă contestație Ed", false},
    {nullptr, nullptr, u"nota_finala_ea", u"Notă finală Ea", false},
    {nullptr, nullptr, u"nota_finala_eb", u"Notă finală Eb", false},
    {nullptr, nullptr, u"nota_finala_ec", u"Notă finală Ec", false},
    {nullptr, nullptr, u"nota_finala_ed", u"Notă finală Ed", false},
    {nullptr, nullptr, u"ec_lb_materna", u"Comp. C în lb. maternă", false},
    {nullptr, nullptr, u"ed_lb_materna", u"Comp. D în lb. maternă", false},
    {nullptr, nullptr, u"nota_comp_digitale", u"Notă competențe digitale", false},
    {nullptr, nullptr, u"d_lb_materna", u"Comp. digitale în lb. maternă", false},
    {nullptr, nullptr, u"status_initial", u"Status inițial", false},
    {nullptr, nullptr, u"media_initiala", u"Media inițială", false},
    {nullptr, nullptr, u"subcomisie", u"Subcomisie", false},
    {nullptr, nullptr, u"cartificat_c", u"Certificat comp. C", false},
    {nullptr, nullptr, u"cartificat_d", u"Certificat comp. D", false},
    {nullptr, nullptr, u"clasa_ea", u"Clasa la Ea", false},
    {nullptr, nullptr, u"clasa_eb", u"Clasa la Eb", false},
    {nullptr, nullptr, u"clasa_ec", u"Clasa la Ec", false},
    {nullptr, nullptr, u"clasa_ed", u"Clasa la Ed", false},
    {nullptr, nullptr, u"dnl", u"DNL", false},
    {nullptr, nullptr, u"certif_francofon", u"Certificat francofon", false},
    {nullptr, nullptr, u"nota_dnl", u"Notă DNL", false},
    {nullptr, nullptr, u"nota_anticipata", u"Notă anticipată", false},
    {nullptr, nullptr, u"nota_cult_spaniola", u"Notă cultură spaniolă", false},
    {nullptr, nullptr, u"sistemdeoperare", u"Sistem de operare", false},
    {nullptr, nullptr, u"pachetbirotica", u"Pachet birotică", false},};

// Takes the table by reference so that N is deduced from the array: a row added to a table is
// counted without a separate constant. The list keeps the table's order, headings and notes
// included.
template <std::size_t N>
QList<RandFormular> listaFormular(const RandConstFormular (&randuri)[N])
{
    // A null pointer becomes an empty QString, which is what corpFormular and etichetaAfisata test
    // for, so no separate "missing" mark has to be carried along.
    const auto text = [](const char16_t *t) { return t ? QString::fromUtf16(t) : QString(); };
    QList<RandFormular> out;
    out.reserve(N);
    for (const RandConstFormular &r : randuri)
        out.append({text(r.h), text(r.note), text(r.k), text(r.l), r.data});
    return out;
}

} // namespace

// Built on the first call and shared by later callers; C++ makes that first build thread-safe. The
// reference stays valid until static objects are destroyed at exit, so a caller need not copy the
// list. It mixes fields with headings and notes, so code that walks it must skip rows whose cheie
// is empty.
const QList<RandFormular> &campuriManual()
{
    static const QList<RandFormular> lista = listaFormular(kRanduriManual);
    return lista;
}

// Shares its list in the same way as campuriManual, from its own table. It has no date rows, so
// with this list corpFormular never reads the date hash. No key occurs in both lists, so a body
// built from one leaves the other's fields out.
const QList<RandFormular> &campuriComplet()
{
    static const QList<RandFormular> lista = listaFormular(kRanduriComplet);
    return lista;
}

// The lower bound in startPicker, itself included. It must not fall after ultimaZiFormular,
// because std::clamp has undefined behaviour when its bounds are reversed.
QDate primaZiFormular()
{
    return {2023, 1, 1};
}

// The upper bound, itself included: 1 January 2030 can still be the opening day, while 2 January
// 2030 is pulled back to it.
QDate ultimaZiFormular()
{
    return {2030, 1, 1};
}

// Checks the shape first and the calendar second, so the result holds either a valid day or
// nothing. The picker's range is not applied here: a stored 2019-06-15 is kept as it is, and
// trimisa sends it back unchanged.
DataFormular DataFormular::dinInregistrare(const QJsonValue &valoare)
{
    DataFormular out;
    // An absent value is made empty text explicitly, so it fails the pattern below and gives no
    // day.
    const QString text = json::isAbsent(valoare) ? QString() : json::textForm(valoare);
    // Anchored only at the start, so a timestamp such as "2025-07-04T10:00:00" passes too. Static,
    // so the pattern is compiled once.
    static const QRegularExpression iso(u"^\\d{4}-\\d{2}-\\d{2}"_s);
    if (iso.match(text).hasMatch()) {
        // The match guarantees at least ten characters, and left(10) cuts off a time part that
        // would otherwise stop the text from parsing as a plain date.
        const QDate zi = QDate::fromString(text.left(10), Qt::ISODate);
        // The pattern checks digits only: "2025-02-30" matches it but is no real day, so zi stays
        // empty.
        if (zi.isValid())
            out.zi = zi;
    }
    return out;
}

// For display only. This form begins with the day, so dinInregistrare would not read it back; 4
// July 2025 shows as "04.07.2025".
QString DataFormular::afisata() const
{
    return zi ? zi->toString(u"dd.MM.yyyy"_s) : QString();
}

// The counterpart of dinInregistrare: 4 July 2025 goes out as "2025-07-04" and reads back as the
// same day. Without a day the result is empty text, which is how a cleared date reaches the body.
QString DataFormular::trimisa() const
{
    return zi ? zi->toString(Qt::ISODate) : QString();
}

// Only suggests an opening day and leaves zi untouched, so opening the picker does not change the
// value. With no day and azi at 2031-05-02 it gives 2030-01-01; a stored 2022-06-30 gives
// 2023-01-01. The caller passes azi in, which keeps the result independent of the clock; it should
// be a valid date.
QDate DataFormular::startPicker(QDate azi) const
{
    const QDate d = zi ? *zi : azi;
    return std::clamp(d, primaZiFormular(), ultimaZiFormular());
}

// Walks the list rather than the hashes, so a key the list does not name is never sent, even if a
// hash holds it. Conversely, a listed key missing from its hash is sent as empty text, so the
// caller must fill both hashes with the current values before saving, not just with the edits.
QJsonObject corpFormular(const QJsonObject &inregistrare, const QList<RandFormular> &lista,
                         const QHash<QString, QString> &texte, const QHash<QString, DataFormular> &date)
{
    // Copied as a QJsonValue, so a numeric id stays a number and a text id stays text. No list may
    // use "id" as a field key, because the insert below would replace this value.
    QJsonObject corp{{u"id"_s, inregistrare.value(u"id"_s)}};
    for (const RandFormular &r : lista) {
        // Headings and notes have no key; without this skip they would add an entry with an empty
        // name.
        if (r.cheie.isEmpty())
            continue;
        // The flag alone picks the hash: a data_eliberarii placed in texte is ignored. A key
        // missing from date yields a default DataFormular, whose trimisa is empty.
        if (r.data)
            corp.insert(r.cheie, date.value(r.cheie).trimisa());
        else
            corp.insert(r.cheie, texte.value(r.cheie).trimmed());
    }
    return corp;
}

} // namespace overprint
