/*
 * Carries a pupil's data from a JSON record into an editable form and back into JSON for saving.
 * dinInregistrare fills the form, verifica judges it and campuri packs it; campuri checks nothing
 * itself, so verifica has to come first. Texts stay as typed in the form and are trimmed only when
 * checked or packed.
 */
#include "core/burse/burse_elev.h"

#include "core/burse/burse_logica.h"
#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace {

QString textElevBursier(const QJsonObject &o, const QString &cheie)
{
    const QJsonValue v = o.value(cheie);
    // An absent value becomes an empty text, so that a form field starts blank.
    return json::isAbsent(v) ? QString() : json::textForm(v);
}

bool ibanBun(const QString &iban)
{
    // The account is optional, so an empty one passes. Otherwise only the form is tested, not the
    // check digits.
    if (iban.isEmpty())
        return true;
    if (iban.size() != 24)
        return false;
    for (const QChar c : iban)
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            return false;
    return true;
}

} // namespace

FormularElevBursier FormularElevBursier::dinInregistrare(const QJsonObject &inregistrare)
{
    FormularElevBursier f;
    f.numele = textElevBursier(inregistrare, u"numele"_s);
    f.initiala = textElevBursier(inregistrare, u"initiala"_s);
    f.pre1 = textElevBursier(inregistrare, u"prenumele1"_s);
    f.pre2 = textElevBursier(inregistrare, u"prenumele2"_s);
    f.pre3 = textElevBursier(inregistrare, u"prenumele3"_s);
    f.cnp = textElevBursier(inregistrare, u"cnp"_s);
    f.cont = textElevBursier(inregistrare, u"cont_bancar"_s);
    f.cnpTit = textElevBursier(inregistrare, u"cnp_titular"_s);
    f.titular = textElevBursier(inregistrare, u"nume_prenume_titular"_s);
    // A missing or unreadable bank leaves no choice here; campuri later turns that into 0.
    f.banca = burse::intValoare(inregistrare.value(u"banca"_s));
    f.faraCnp = textElevBursier(inregistrare, u"fara_cnp"_s) == u"1";
    return f;
}

std::optional<QString> FormularElevBursier::verifica() const
{
    if (!ibanBun(cont.trimmed()))
        return u"Contul IBAN trebuie să aibă exact 24 de caractere, fără spații sau semne."_s;
    // An empty CNP passes, as does any CNP once faraCnp is set; only a filled one reaches the
    // validator.
    if (!faraCnp && verificaCnp && !cnp.trimmed().isEmpty())
        if (auto mesaj = CnpValidator::valideaza(cnp.trimmed()))
            return u"CNP elev: "_s + *mesaj;
    // faraCnp concerns the pupil alone, so the holder's CNP is still checked when it is set.
    if (verificaCnpTitular && !cnpTit.trimmed().isEmpty())
        if (auto mesaj = CnpValidator::valideaza(cnpTit.trimmed()))
            return u"CNP titular: "_s + *mesaj;
    return std::nullopt;
}

QJsonObject FormularElevBursier::campuri() const
{
    return {{u"numele"_s, numele.trimmed()},
            {u"initiala"_s, initiala.trimmed()},
            {u"prenumele1"_s, pre1.trimmed()},
            {u"prenumele2"_s, pre2.trimmed()},
            {u"prenumele3"_s, pre3.trimmed()},
            {u"cnp"_s, cnp.trimmed()},
            {u"cont_bancar"_s, cont.trimmed()},
            {u"banca"_s, banca.value_or(0)},
            {u"cnp_titular"_s, cnpTit.trimmed()},
            {u"nume_prenume_titular"_s, titular.trimmed()},
            {u"fara_cnp"_s, faraCnp}};
}

QList<BancaBursier> optiuniBanci(const QList<QJsonObject> &banci)
{
    // The entry without an id stands for no bank, matching the empty FormularElevBursier::banca.
    QList<BancaBursier> optiuni{{std::nullopt, u"— fără bancă —"_s}};
    for (const QJsonObject &b : banci) {
        const QJsonValue nume = b.value(u"banca"_s);
        optiuni.append({burse::intValoare(b.value(u"id_banci"_s)), json::isAbsent(nume) ? u"—"_s : json::textForm(nume)});
    }
    return optiuni;
}
