/*
 * Checks the staff form and turns it into the record to save, and reads stored days and hours back
 * for display. verificaFormular gathers the messages, and _recordPersoana writes the values
 * without checking them again, so the check has to come first. Days travel as comma-separated
 * numbers and hours as two plain integers, each with a reader and a writer here.
 */
#include "core/condica/condica_personal_logica.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace condica_personal {

const QList<CategoriePersonal> &categorii()
{
    static const QList<CategoriePersonal> lista{{u"educator"_s, u"Educatori (preșcolar)"_s},
                                                {u"auxiliar"_s, u"Didactic auxiliar"_s},
                                                {u"nedidactic"_s, u"Nedidactic"_s}};
    return lista;
}

QString etichetaCategorie(const QString &cheie)
{
    for (const CategoriePersonal &c : categorii())
        if (c.cheie == cheie)
            return c.eticheta;
    return cheie;
}

QString numeZi(int zi)
{
    static const QStringList nume{u"L"_s, u"Ma"_s, u"Mi"_s, u"J"_s, u"V"_s, u"S"_s, u"D"_s};
    return zi >= 1 && zi <= 7 ? nume.at(zi - 1) : QString();
}

// Text that is not a number converts to 0 and falls to the range test. Order and repeats are kept:
// "3, x,1,9" gives 3 and 1.
QList<int> zileDin(const QString &zile)
{
    QList<int> r;
    for (const QString &bucata : zile.split(u',')) {
        const int n = bucata.trimmed().toInt();
        if (n >= 1 && n <= 7)
            r.append(n);
    }
    return r;
}

QString _zileText(const QString &zile)
{
    const QList<int> z = zileDin(zile);
    QStringList texte;
    for (int n : z)
        texte.append(QString::number(n));
    // The numbers are joined again before comparing, so spaces in the stored text do not matter
    // but order does: "5,4,3,2,1" is shown as separate names.
    if (texte.join(u',') == u"1,2,3,4,5")
        return u"L–V"_s;
    if (z.size() == 7)
        return u"L–D"_s;
    QStringList nume;
    for (int n : z)
        nume.append(numeZi(n));
    return nume.join(u' ');
}

// The length test comes first because the indexing below needs 13 characters, and the digit test
// comes before any conversion.
bool cnpValid(const QString &cnp)
{
    if (cnp.size() != 13 || cnp.at(0) == u'0')
        return false;
    for (QChar c : cnp)
        if (c < u'0' || c > u'9')
            return false;
    const int luna = cnp.mid(3, 2).toInt();
    const int zi = cnp.mid(5, 2).toInt();
    if (luna < 1 || luna > 12 || zi < 1 || zi > 31)
        return false;
    // Each of the first 12 digits is multiplied by its weight, and the sum modulo 11 is the
    // control digit, with 10 written as 1. For 100010100000 the sum is 2 + 4 + 3 = 9, so the last
    // digit must be 9.
    static constexpr int kPonderiCnp[12] = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int suma = 0;
    for (int i = 0; i < 12; ++i)
        suma += (cnp.at(i).unicode() - u'0') * kPonderiCnp[i];
    int control = suma % 11;
    if (control == 10)
        control = 1;
    return control == cnp.at(12).unicode() - u'0';
}

QString verificaCnp(const QString &cnp)
{
    if (cnp.trimmed().size() != 13)
        return u"CNP-ul are 13 cifre"_s;
    if (!cnpValid(cnp))
        return u"CNP invalid — cifra de control nu corespunde"_s;
    return {};
}

// Hour and minute are clamped separately: 25:00 becomes 23:00, and 12:75 becomes 12:59.
QTime OraMinut::ceaMaiApropiata() const
{
    return QTime(std::clamp(ora, 0, 23), std::clamp(minut, 0, 59));
}

// The colon test guarantees the two pieces read below. No range is applied, so "25:00" is accepted
// here.
std::optional<OraMinut> _parseOra(const std::optional<QString> &text)
{
    if (!text || !text->contains(u':'))
        return std::nullopt;
    const QStringList bucati = text->split(u':');
    bool okOra = false;
    bool okMin = false;
    const int ora = bucati.at(0).toInt(&okOra);
    const int minut = bucati.at(1).toInt(&okMin);
    if (!okOra || !okMin)
        return std::nullopt;
    return OraMinut{ora, minut};
}

QString _fmtOra(const OraMinut &ora)
{
    return u"%1:%2"_s.arg(ora.ora, 2, 10, QChar(u'0')).arg(ora.minut, 2, 10, QChar(u'0'));
}

bool EroriFormular::campuriOk() const
{
    return cnp.isEmpty() && nume.isEmpty() && functie.isEmpty() && structura.isEmpty() && grupa.isEmpty();
}

// The general line stays empty while a field has an error, so the user sees field messages first.
// A structure is demanded only when there are some to choose from, and a chosen but empty code
// passes.
EroriFormular verificaFormular(const FormularPersoana &f, const QStringList &functii, bool areStructuri)
{
    const bool educator = f.categorie == u"educator";
    EroriFormular e;
    e.cnp = verificaCnp(f.cnp);
    if (f.nume.trimmed().size() < 3)
        e.nume = u"Completați numele și prenumele"_s;
    if (f.functie.isEmpty() || !functii.contains(f.functie))
        e.functie = u"Alegeți funcția din listă"_s;
    if (areStructuri && !f.structura)
        e.structura = u"Alegeți structura"_s;
    if (educator && f.grupa.trimmed().isEmpty())
        e.grupa = u"Completați grupa"_s;
    if (!e.campuriOk())
        return e;
    if (f.zile.isEmpty())
        e.general = u"Alegeți cel puțin o zi lucrată."_s;
    else if (educator && f.oraStart.minute() >= f.oraStop.minute())
        e.general = u"Ora de sfârșit trebuie să fie după cea de început."_s;
    return e;
}

// The id is written only when present. Days are sorted because a QSet has no fixed order, and text
// that is not a whole number in "ordine" is saved as 0. The group, activity and hours are written
// for educators alone.
JsonOrdonat _recordPersoana(const FormularPersoana &f)
{
    JsonOrdonat r = JsonOrdonat::obiect();
    if (f.id)
        r.set(u"id"_s, *f.id);
    r.set(u"categorie"_s, f.categorie);
    r.set(u"cnp"_s, f.cnp.trimmed());
    r.set(u"nume_prenume"_s, f.nume.trimmed());
    r.set(u"functie"_s, f.functie);
    r.set(u"cod_structura"_s, f.structura.value_or(QString()));
    QList<int> zile = f.zile.values();
    std::sort(zile.begin(), zile.end());
    QStringList texte;
    for (int z : zile)
        texte.append(QString::number(z));
    r.set(u"zile"_s, texte.join(u','));
    bool ok = false;
    const int ordine = f.ordine.trimmed().toInt(&ok);
    r.set(u"ordine"_s, ok ? ordine : 0);
    if (f.categorie == u"educator") {
        r.set(u"grupa"_s, f.grupa.trimmed());
        r.set(u"activitate"_s, f.activitate.trimmed());
        r.set(u"ora_start"_s, _fmtOra(f.oraStart));
        r.set(u"ora_stop"_s, _fmtOra(f.oraStop));
    }
    return r;
}

} // namespace condica_personal
