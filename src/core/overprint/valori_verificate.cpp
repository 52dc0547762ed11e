/*
 * Checks exam values against one fixed table of record keys and refuses a text in which digits and
 * letters are mixed. A lookup by key finds the table row, and one shared test turns the text into
 * a reason or into an empty string, which means accepted. A single field and a whole record go
 * through the same rows and the same test, so the two checks agree.
 */
#include "core/overprint/valori_verificate.h"

#include "core/valori_tastate.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace overprint {

namespace {

// Chooses the wording of the refusal; both kinds are tested alike.
enum class Fel { nota, cifre };

struct CampVerificat
{
    // Raw UTF-16 pointers let the table be constexpr; they become QString where a value is read or
    // reported.
    const char16_t *cheie;
    const char16_t *eticheta;
    Fel fel;
};

// The written tests' grades (as sat, contested, recognised and final) and the averages print on
// the exam's face; the form's number and the exam's year in its boxes.
constexpr CampVerificat kCampuriVerificate[] = {
    {u"media_generala", u"Media generală", Fel::nota},
    {u"media_initiala", u"Media inițială", Fel::nota},
    {u"nota_ea", u"Nota Ea", Fel::nota},
    {u"nota_eb", u"Nota Eb", Fel::nota},
    {u"nota_ec", u"Nota Ec", Fel::nota},
    {u"nota_ed", u"Nota Ed", Fel::nota},
    {u"nota_contestatie_ea", u"Notă contestație Ea", Fel::nota},
    {u"nota_contestatie_eb", u"Notă contestație Eb", Fel::nota},
    {u"nota_contestatie_ec", u"Notă contestație Ec", Fel::nota},
    {u"nota_contestatie_ed", u"Notă contestație Ed", Fel::nota},
    {u"nota_finala_ea", u"Notă finală Ea", Fel::nota},
    {u"nota_finala_eb", u"Notă finală Eb", Fel::nota},
    {u"nota_finala_ec", u"Notă finală Ec", Fel::nota},
    {u"nota_finala_ed", u"Notă finală Ed", Fel::nota},
    {u"note_recun_ea", u"Notă recunoscută Ea", Fel::nota},
    {u"note_recun_eb", u"Notă recunoscută Eb", Fel::nota},
    {u"note_recun_ec", u"Notă recunoscută Ec", Fel::nota},
    {u"note_recun_ed", u"Notă recunoscută Ed", Fel::nota},
    {u"numar_diploma", u"Numărul diplomei", Fel::cifre},
    {u"numar_atestat", u"Numărul atestatului", Fel::cifre},
    {u"an_examen", u"Anul examenului", Fel::cifre},
};

const CampVerificat *campVerificat(QStringView cheie)
{
    for (const CampVerificat &c : kCampuriVerificate)
        if (cheie == QStringView(c.cheie))
            return &c;
    return nullptr;
}

QString motiv(Fel fel, const QString &text)
{
    // Words alone ("Absent", "R", "-") are what the ministry's export writes for a pupil without
    // a grade and print as they are.
    if (!valori_tastate::cifreCuLitere(text))
        return {};
    // The trim tidies the text quoted in the message; the test above got it untrimmed.
    return (fel == Fel::nota ? u"„%1” nu este o notă: are cifre amestecate cu litere."_s
                             : u"„%1” nu este un număr: are cifre amestecate cu litere."_s)
        .arg(text.trimmed());
}

} // namespace

QString motivValoare(const QString &cheie, const QString &text)
{
    // A key without a row is accepted whatever its text, so a new checked field takes effect by
    // adding its row to the table.
    const CampVerificat *c = campVerificat(cheie);
    return c ? motiv(c->fel, text) : QString();
}

QString motivNumar(const QString &text)
{
    return motiv(Fel::cifre, text);
}

bool areVerificare(const QString &cheie)
{
    return campVerificat(cheie) != nullptr;
}

QString gresealaInregistrare(const QJsonObject &inregistrare)
{
    // Table order, not record order, picks the value reported: with both media_generala and
    // an_examen wrong, the average is named and the year shows up once the average is right.
    for (const CampVerificat &c : kCampuriVerificate) {
        const QString m = motiv(c.fel, json::textForm(inregistrare.value(QString::fromUtf16(c.cheie))));
        if (!m.isEmpty())
            return QString::fromUtf16(c.eticheta) + u": "_s + m;
    }
    return {};
}

} // namespace overprint
