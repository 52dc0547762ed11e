/*
 * Decides which of a teacher's classes a document type is offered for, and works out the school
 * year and absolute addresses. Filtering runs in two steps: first by the class numbers or words
 * the template allows, then by the form tutor's own class. Class names are compared after being
 * reduced to numeral and letter, so different spellings of a class meet.
 */
#include "core/portofoliu/clase_portofoliu.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace portofoliu {

namespace {

// The position plus one is the class number, so the order must not change.
const QStringList &romanePortofoliu()
{
    static const QStringList lista{u"I"_s,   u"II"_s,   u"III"_s, u"IV"_s, u"V"_s,  u"VI"_s,
                                   u"VII"_s, u"VIII"_s, u"IX"_s,  u"X"_s,  u"XI"_s, u"XII"_s};
    return lista;
}

} // namespace

QString _normalizeazaClasa(const QString &nume)
{
    // Capitals first, because the pattern matches capital letters alone.
    const QString t = nume.toUpper().trimmed();
    // Takes the numeral, skips spaces, dashes and "A", and keeps the last letter. "CLASA A IX-A B"
    // gives "IX" and "B"; in "IX-A" the skipped part gives its "A" back, since a final letter is
    // required.
    static const QRegularExpression tipar(uR"(\b([IVX]+|[0-9]+)\b[\s\-A]*([A-Z])\s*$)"_s);
    const QRegularExpressionMatch m = tipar.match(t);
    if (m.hasMatch())
        return m.captured(1) + m.captured(2);
    QString rest;
    for (QChar c : t)
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            rest += c;
    return rest;
}

bool potrivesteClasaRestrictie(const QString &numeClasa, const QString &restrictie)
{
    const QString t = _normalizeazaClasa(restrictie);
    const QString n = _normalizeazaClasa(numeClasa);
    // Every text ends with an empty one, so without this test an empty restriction would fit each
    // class.
    if (t.isEmpty())
        return false;
    // The class named by its tail alone ("B", "X B" for "a IX-a B") is kept too.
    return n.endsWith(t) || t.endsWith(n);
}

ClaseFiltrate _filtrareClase(const QList<ClassRoom> &clase, const QString &aplicabile, const QString &restrictie,
                             FiltruClase filtru)
{
    ClaseFiltrate rezultat;
    rezultat.clase = clase;
    if (aplicabile != u"all"_s) {
        QSet<int> numere;
        QStringList cuvinte;
        for (const QString &bucata : aplicabile.split(u',')) {
            const QString token = bucata.trimmed();
            const qsizetype i = romanePortofoliu().indexOf(token);
            // The comparison is exact: "IX" is found at position 8 and gives class 9, while "ix"
            // is not found and remains a word alone.
            if (i >= 0)
                numere.insert(int(i) + 1);
            if (!token.isEmpty())
                cuvinte.append(token);
        }
        QList<ClassRoom> potrivite;
        for (const ClassRoom &c : clase) {
            // A class without a number can match by its words alone, and so not at all in the
            // fixed wizard.
            bool potriveste = c.numar_clasa && numere.contains(*c.numar_clasa);
            if (!potriveste && filtru == FiltruClase::Schema) {
                const QString nume = c.nume_clasa.toUpper();
                for (const QString &token : std::as_const(cuvinte)) {
                    // The lookarounds demand a whole word, so "V" is not found inside "VI", and
                    // the escape makes signs in the token literal.
                    const QRegularExpression cuvant(u"(?<![A-Za-z0-9_])"_s + QRegularExpression::escape(token)
                                                    + u"(?![A-Za-z0-9_])"_s);
                    if (cuvant.match(nume).hasMatch()) {
                        potriveste = true;
                        break;
                    }
                }
            }
            if (potriveste)
                potrivite.append(c);
        }
        // No match: rezultat.clase already holds the full list, so the flag is enough. The fixed
        // wizard gets an empty list instead.
        if (filtru == FiltruClase::Schema && potrivite.isEmpty() && !clase.isEmpty()) {
            rezultat.toateClasele = true;
        } else {
            rezultat.clase = potrivite;
        }
    }
    // A restricting name with nothing of a class in it (a dash alone) restricts nothing.
    if (!_normalizeazaClasa(restrictie).isEmpty()) {
        // Runs on what the first step left, so the restriction narrows the fallback list too.
        QList<ClassRoom> pastrate;
        for (const ClassRoom &c : std::as_const(rezultat.clase))
            if (potrivesteClasaRestrictie(c.nume_clasa, restrictie))
                pastrate.append(c);
        rezultat.clase = pastrate;
    }
    return rezultat;
}

QString _anulScolarCurent(const QDate &azi)
{
    const int an = azi.month() >= 9 ? azi.year() : azi.year() - 1;
    return QString::number(an) + u'-' + QString::number(an + 1);
}

QString _construiesteUrlAbsolut(const QString &adresa, const QString &baza)
{
    if (adresa.startsWith(u"http://"_s) || adresa.startsWith(u"https://"_s))
        return adresa;
    QString b = baza;
    // Trailing slashes go first so that exactly one joins the parts, whether or not the address
    // starts with its own.
    while (b.endsWith(u'/'))
        b.chop(1);
    if (adresa.startsWith(u'/'))
        return b + adresa;
    return b + u'/' + adresa;
}

} // namespace portofoliu
