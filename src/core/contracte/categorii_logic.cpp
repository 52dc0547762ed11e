/*
 * Joins the categories' three fields into one lower-cased text and searches it by slices. The
 * constructor records in `m_locuri` where each field starts, and `pastrate` relies on those starts
 * being in list order and without gaps. The places it returns belong to the list given to the
 * constructor, so a changed list needs a new object.
 */
#include "core/contracte/categorii_logic.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace contracte {

namespace {

// Lower-casing the texts joined, letter by letter, gives each text as QString::toLower gives it
// alone, unless a letter grows (İ becomes i and a dot, the one capital that does) or a
// surrogate half could pair with one across two texts.
bool minusculeImpreunaCategorii(const QString &text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() == 0x130 || c.isSurrogate(); });
}

// In place; the ASCII letters without a look into the Unicode tables.
void inMinusculeCategorii(QString &text)
{
    // One letter replaces one letter, so the starts counted from the source lengths stay right.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                c = QChar(char16_t(u + (u'a' - u'A')));
        } else {
            c = QChar(char16_t(QChar::toLower(char32_t(u))));
        }
    }
}

} // namespace

CautareCategorii::CautareCategorii(const QList<CategorieContract> &toate)
{
    const auto texte = [](const CategorieContract &c) {
        // Views into the strings of `toate`, not copies; an absent field has length 0 and still
        // gets a start.
        return std::array<QStringView, 3>{c.tip, c.obiect ? QStringView(*c.obiect) : QStringView(),
                                          c.descriere ? QStringView(*c.descriere) : QStringView()};
    };
    qsizetype lungime = 0;
    for (const CategorieContract &c : toate)
        for (QStringView t : texte(c))
            lungime += t.size();
    m_text.reserve(lungime);
    for (const CategorieContract &c : toate)
        for (QStringView t : texte(c))
            m_text.append(t);
    const bool impreuna = minusculeImpreunaCategorii(m_text);
    if (impreuna)
        inMinusculeCategorii(m_text);
    else
        m_text.clear();
    m_locuri.reserve(toate.size());
    qsizetype loc = 0;
    for (const CategorieContract &c : toate) {
        std::array<qsizetype, 3> inceput{};
        const std::array<QStringView, 3> t = texte(c);
        for (size_t i = 0; i < t.size(); ++i) {
            // With type "CIM", object "Muncă" and no description the starts are 0, 3 and 8, and
            // the next category begins at 8.
            inceput[i] = loc;
            if (impreuna) {
                loc += t[i].size();
            } else {
                // The length is taken after lower-casing, since İ grows from one unit to two and
                // would shift the later starts.
                const QString mic = t[i].toString().toLower();
                m_text.append(mic);
                loc += mic.size();
            }
        }
        m_locuri.append({inceput[0], inceput[1], inceput[2]});
    }
}

QList<qsizetype> CautareCategorii::pastrate(const QString &cautare) const
{
    const QString q = cautare.trimmed().toLower();
    QList<qsizetype> out;
    out.reserve(m_locuri.size());
    const QStringView text(m_text);
    for (qsizetype i = 0; i < m_locuri.size(); ++i) {
        const Locuri &l = m_locuri.at(i);
        const qsizetype sfarsit = i + 1 < m_locuri.size() ? m_locuri.at(i + 1).tip : text.size();
        // Each field is searched in its own slice: where "cim" is followed by "muncă", the query
        // "mm" finds nothing, though the joined text holds it.
        if (q.isEmpty() || text.sliced(l.tip, l.obiect - l.tip).contains(q)
            || text.sliced(l.obiect, l.descriere - l.obiect).contains(q)
            || text.sliced(l.descriere, sfarsit - l.descriere).contains(q))
            out.append(i);
    }
    return out;
}

CategorieContract corpCategorie(const std::optional<CategorieContract> &editata, const QString &tip,
                                const QString &obiect, const QString &descriere)
{
    CategorieContract c;
    if (editata) {
        c.id = editata->id;
        c.partajatUnitatiScolare = editata->partajatUnitatiScolare;
    }
    c.tip = tip.trimmed();
    c.obiect = obiect.trimmed();
    c.descriere = descriere.trimmed();
    return c;
}

} // namespace contracte
