/*
 * Turns what is typed in the question and option dialogs into values, and gives the labels,
 * colours and image types the editor shows or sends. All typed numbers pass through one reader,
 * citesteZecimal; the functions around it differ only in what they do when it returns nothing:
 * explain, use a default, clear or keep the old score. The functions keep no state beyond the
 * fixed table of kinds.
 */
#include "core/chestionare/teste_editor.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace teste {

const QList<TipIntrebare> &tipuriIntrebare()
{
    static const QList<TipIntrebare> tipuri{
        {u"radio"_s, u"Radio — alegere unică"_s},
        {u"checkbox"_s, u"Checkbox — alegere multiplă"_s},
        {u"radio_text"_s, u"Radio + Text — cu câmp completare"_s},
        {u"text"_s, u"Text — răspuns liber"_s},
        {u"numeric"_s, u"Numeric — răspuns numeric exact"_s},
    };
    return tipuri;
}

QString _tipLabel(const QString &tip)
{
    if (tip == u"radio_text"_s)
        return u"RADIO+TEXT"_s;
    return tip.toUpper();
}

QColor _tipColor(const QString &tip)
{
    if (tip == u"radio"_s)
        return QColor(0x21, 0x96, 0xF3);
    if (tip == u"checkbox"_s)
        return QColor(0x9C, 0x27, 0xB0);
    if (tip == u"radio_text"_s)
        return QColor(0x00, 0x96, 0x88);
    if (tip == u"text"_s)
        return QColor(0xFF, 0x98, 0x00);
    if (tip == u"numeric"_s)
        return QColor(0x79, 0x55, 0x48);
    return QColor(0x9E, 0x9E, 0x9E);
}

QColor likertColor(int n)
{
    switch (n) {
    case 1:
        return QColor(0xEF, 0x53, 0x50);
    case 2:
        return QColor(0xFF, 0xA7, 0x26);
    case 3:
        return QColor(0x9E, 0x9E, 0x9E);
    case 4:
        return QColor(0x7C, 0xB3, 0x42);
    case 5:
        return QColor(0x43, 0xA0, 0x47);
    // Also catches the 0 that likertNumar returns for a score that is not finite.
    default:
        return QColor(0xBD, 0xBD, 0xBD);
    }
}

int likertNumar(double scor)
{
    // std::round already rounds halves away from zero.
    if (!std::isfinite(scor))
        return 0;
    // Converting a double outside the range of int is undefined behaviour, so the value is clamped
    // first; 1e9 still fits in 32 bits.
    return static_cast<int>(std::clamp(std::round(scor), -1e9, 1e9));
}

std::optional<double> citesteZecimal(const QString &text)
{
    QString t = text.trimmed();
    // There is no support for thousands separators: "1,234.5" becomes "1.234.5" and is refused.
    t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString motivZecimal(const QString &text)
{
    if (text.trimmed().isEmpty() || citesteZecimal(text))
        return {};
    return u"Introduceți un număr (ex: 2.5)"_s;
}

QString zecimalAfisat(double valoare)
{
    // Fifteen significant digits keep 0.1 from showing its binary tail. Very large or small values
    // come out with an exponent, such as "1e+15", and adding ".0" to those would spoil the number.
    QString t = QString::number(valoare, 'g', 15);
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += u".0"_s;
    return t;
}

double punctajDinCamp(const QString &text, double implicit)
{
    return citesteZecimal(text).value_or(implicit);
}

std::optional<double> scorDinCamp(const QString &text, std::optional<double> actual)
{
    // Must come before the parse: citesteZecimal returns nothing both for an empty field and for a
    // typo, and only the empty field may clear the score.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (const std::optional<double> v = citesteZecimal(text))
        return v;
    return actual;
}

std::optional<OptiuneDialog> optiuneDinDialog(const CampuriOptiune &c, const QString &tip, bool editare,
                                              std::optional<double> scorActual)
{
    const QString eticheta = c.eticheta.trimmed();
    const QString valoare = c.valoare.trimmed();
    const bool cuValoare = tip == u"text"_s || tip == u"numeric"_s;
    if (eticheta.isEmpty() && (editare || !cuValoare))
        return std::nullopt;
    OptiuneDialog out;
    // Adding a "numeric" option with no label and the value "42" labels it "42"; with both blank
    // it becomes "-". The check above lets a blank label through only in that case.
    out.eticheta = !eticheta.isEmpty() ? eticheta : !valoare.isEmpty() ? valoare : u"-"_s;
    out.esteCorecta = c.esteCorecta;
    out.necesitaText = c.necesitaText;
    out.punctajSatisfactie = scorDinCamp(c.scor, editare ? scorActual : std::nullopt);
    // A blank value stays unset instead of becoming an empty text, so the two can be told apart
    // later.
    if (!valoare.isEmpty())
        out.valoare = valoare;
    return out;
}

QString mimeImagine(const QString &numeFisier)
{
    const QString n = numeFisier.toLower();
    if (n.endsWith(u".png"_s))
        return u"image/png"_s;
    if (n.endsWith(u".gif"_s))
        return u"image/gif"_s;
    return u"image/jpeg"_s;
}

} // namespace teste
