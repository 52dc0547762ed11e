/*
 * Rules and Romanian texts for the registry's accounts, its years and the own password. Nothing
 * here keeps state or talks to the server: the functions take plain values or model records and
 * return a text, a set of button flags, a request body or the first failed check. For an account
 * form, _contVechi's result goes into notaFormularCont and textInlocuire, so the note and the
 * question describe the same outcome, and corpCont builds the body to send. Checks return an empty
 * optional or an empty text when there is nothing to refuse.
 */
#include "core/registru/registru_admin.h"

#include "core/registru/registru_formate.h"
#include "core/valori_tastate.h"
#include "models/registru_modele.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace registru {

namespace {

const QString kDrepturiSecretarSef =
    u"Vede și modifică tot registrul, rezervă și anulează numere, printează, administrează conturile."_s;
const QString kDrepturiDirector = u"Vede tot registrul și face înregistrări noi; nu modifică și nu anulează."_s;
const QString kDrepturiObisnuit = u"Face înregistrări și le vede doar pe ale lui; după introducere nu le mai modifică."_s;
// Starts with a blank because descriereDrepturi appends it straight after a finished sentence.
const QString kFrazaScanat =
    u" Documentul scanat îl puteți atașa o singură dată, la înregistrările introduse de dumneavoastră."_s;

} // namespace

QString _nrInregistrari(int n)
{
    if (n == 1)
        return u"1 înregistrare"_s;
    // Romanian puts "de" before the noun when the last two digits are 0 or 20 to 99. So 119 (rest
    // 19) gives "119 înregistrări", while 100 (rest 0) and 120 (rest 20) take "de"; 0 is caught by
    // n < 20 and goes without it.
    const int rest = n % 100;
    if (n < 20 || (rest >= 1 && rest <= 19))
        return QString::number(n) + u" înregistrări"_s;
    return QString::number(n) + u" de înregistrări"_s;
}

QString _ultimaLogare(const ContRegistru &cont)
{
    if (!cont.ultimaLogare)
        return u"nu s-a logat încă"_s;
    // An application missing from the list below adds nothing, so the line then ends after the
    // time.
    QString text = u"ultima logare "_s + momentRo(cont.ultimaLogare);
    static const QList<std::pair<QString, QString>> aplicatii{
        {u"veridan3"_s, u"VERIDAN3"_s}, {u"ios"_s, u"iPhone"_s}, {u"android"_s, u"Android"_s}, {u"web"_s, u"web"_s}};
    for (const auto &[cheie, nume] : aplicatii)
        if (cont.ultimaAplicatie == cheie)
            text += u" ("_s + nume + u')';
    return text;
}

QString _iconitaRol(const QString &rol)
{
    if (rol == u"secretar")
        return u"admin_panel_settings"_s;
    if (rol == u"director")
        return u"account_balance"_s;
    if (rol == u"secretar2")
        return u"badge"_s;
    if (rol == u"director_adjunct")
        return u"supervisor_account"_s;
    if (rol == u"contabil")
        return u"calculate"_s;
    if (rol == u"administrator")
        return u"handyman"_s;
    // A role not listed above, the empty one included, gets this icon.
    return u"person_off"_s;
}

QString textDrepturiRol(const QString &rol)
{
    if (rol == u"secretar")
        return kDrepturiSecretarSef;
    if (rol == u"director")
        return kDrepturiDirector;
    // Every role other than the two above gets this text, so a new role with wider rights needs
    // its own branch.
    return kDrepturiObisnuit;
}

QString _cheie(const ContRegistru &cont)
{
    // The role alone cannot tell two chief secretary accounts apart, so the user id is added: id
    // 17 gives "secretar_17". Without an id the key ends at the underscore. Other roles use the
    // bare role as key.
    if (cont.esteSecretarSef())
        return u"secretar_"_s + (cont.idUsers ? QString::number(*cont.idUsers) : QString());
    return cont.rol;
}

ButoaneCont butoaneCont(const ContRegistru &cont, std::optional<int> idPropriu)
{
    ButoaneCont b;
    // A slot that is not activated offers activation alone; the early return keeps the other flags
    // false.
    if (!cont.activat) {
        b.activeaza = true;
        return b;
    }
    // Both ids must be present: two missing ids must not count as the same account.
    const bool propriu = cont.idUsers && idPropriu && *cont.idUsers == *idPropriu;
    // A chief secretary's account can be edited only by its owner and is never handed to another
    // person here. Seen by another user it offers just the new password; seen by its owner, just
    // the edit. Any other account can be edited and handed over, and gets a new password button
    // unless it is one's own.
    b.modifica = !cont.esteSecretarSef() || propriu;
    b.parolaNoua = !propriu;
    b.altaPersoana = !cont.esteSecretarSef();
    return b;
}

std::optional<ContRegistru> _contVechi(const QList<ContRegistru> &vechi, const QString &email, _ModCont mod)
{
    const QString cautat = email.trimmed().toLower();
    if (mod == _ModCont::modificare || cautat.isEmpty())
        return std::nullopt;
    for (const ContRegistru &c : vechi)
        if (c.email.trimmed().toLower() == cautat)
            return c;
    return std::nullopt;
}

QString titluFormularCont(const ContRegistru &cont, _ModCont mod)
{
    switch (mod) {
    case _ModCont::activare:
        return u"Activează contul „"_s + cont.rolNume + u"”"_s;
    case _ModCont::modificare:
        if (cont.esteSecretarSef())
            return u"Datele mele — "_s + cont.rolNume;
        return u"Modifică contul „"_s + cont.rolNume + u"”"_s;
    // Leaves the switch for the return below it, which also gives the function a value on every
    // path.
    case _ModCont::persoanaNoua:
        break;
    }
    return u"Altă persoană pe contul „"_s + cont.rolNume + u"”"_s;
}

QString notaFormularCont(const ContRegistru &cont, _ModCont mod, const std::optional<ContRegistru> &vechi)
{
    // Tested before the mode, because an old account keeps its password and the closing note about
    // a temporary one would be false for it. Callers should pass the `vechi` that _contVechi gave
    // for the same mode.
    if (vechi)
        return u"Acest email este al contului vechi al lui "_s + vechi->numeComplet() + u": contul trece pe locul „"_s
               + cont.rolNume + u"”, cu parola și înregistrările lui (nu se generează parolă nouă)."_s;
    if (mod == _ModCont::modificare)
        return u"Emailul este numele de utilizator: dacă îl schimbați, persoana intră de acum cu emailul nou."_s;
    return u"După salvare primiți o parolă temporară, pe care o comunicați persoanei. La prima logare își alege una nouă."_s;
}

QString amberPersoanaNoua(const ContRegistru &cont)
{
    return u"Acum: "_s + cont.numeComplet() + u" ("_s + cont.email
           + u"). La salvare, contul acesta se închide; înregistrările lui rămân în registru. Scrieți datele persoanei noi."_s;
}

std::optional<QString> verificaCont(const QString &nume, const QString &prenume, const QString &email)
{
    // Only emptiness is tested, so a name made of blanks passes unless the caller has trimmed it.
    if (nume.isEmpty() || prenume.isEmpty())
        return u"Completați numele și prenumele."_s;
    static const QRegularExpression kEmail(uR"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"_s);
    if (!kEmail.match(email).hasMatch())
        return u"Scrieți o adresă de email corectă (va fi numele de utilizator)."_s;
    return std::nullopt;
}

QString textInlocuire(const ContRegistru &cont, const std::optional<ContRegistru> &vechi, const QString &nume,
                      const QString &prenume, const QString &email)
{
    QString text = u"Contul lui "_s + cont.numeComplet() + u" ("_s + cont.email
                   + u") se închide: nu mai poate intra în registru; înregistrările introduse de "_s + cont.prenume
                   + u" rămân în registru.\n\n"_s;
    // Whether an old account was found decides what the user is asked to confirm: moving that
    // account with its password and entries, or opening a new one with a temporary password. Pass
    // the result for the e-mail as it stands now, or the question will describe the other case.
    if (vechi)
        text += u"Pe locul „"_s + cont.rolNume + u"” trece contul vechi al lui "_s + vechi->numeComplet() + u" ("_s
                + email + u"), cu parola și înregistrările lui."_s;
    else
        text += u"Pe locul „"_s + cont.rolNume + u"” se deschide un cont nou pentru "_s + nume + u' ' + prenume
                + u" ("_s + email + u"), cu parolă temporară."_s;
    return text + u"\n\nContinuați?"_s;
}

QJsonObject corpCont(const ContRegistru &cont, _ModCont mod, const QString &nume, const QString &prenume,
                     const QString &email, const QString &telefon, bool activ)
{
    // The role is taken from the slot, not from the form, so an edit cannot move an account to
    // another role. Texts are trimmed here as well, and `persoana_noua` is true in that one mode
    // only, so an activation sends false.
    return {{u"rol"_s, cont.rol},
            {u"nume"_s, nume.trimmed()},
            {u"prenume"_s, prenume.trimmed()},
            {u"email"_s, email.trimmed()},
            {u"telefon"_s, telefon.trimmed()},
            {u"valid"_s, activ},
            {u"persoana_noua"_s, mod == _ModCont::persoanaNoua}};
}

QString textResetare(const ContRegistru &cont)
{
    return u"Se generează o parolă temporară pentru "_s + cont.numeComplet() + u"; parola veche nu mai merge. La prima logare, "_s
           + cont.prenume + u" își alege una nouă."_s;
}

std::optional<int> nrStartValid(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    // toInt clears ok for empty text, for stray characters and for a number too large for int; 0
    // and negatives are refused by the second test.
    if (!ok || n < 1)
        return std::nullopt;
    return n;
}

QString motivNrStart(const QString &text)
{
    if (text.trimmed().isEmpty() || nrStartValid(text))
        return {};
    // Reached only for text that nrStartValid refused. If `numar` still accepts it as a number,
    // the fault is its kind or its size, hence the sentence about a whole number; otherwise the
    // reason given by `numar` is shown.
    const valori_tastate::Numar n = valori_tastate::numar(text, false, true);
    return n.ok() ? u"Numărul de start trebuie să fie un număr întreg, cel puțin 1."_s : n.motiv;
}

QString linieAn(const AnRegistru &an)
{
    QString text = QString::number(an.nrDocumente) + u" înregistrări · următorul număr "_s + QString::number(an.nrNou);
    // A start at 1 is the ordinary case and is left out; from 2 upwards the card says where the
    // numbering began.
    if (an.nrStart >= 2)
        text += u" · pornit de la "_s + QString::number(an.nrStart);
    return text + u" · "_s
           + (an.valid ? u"vizibil utilizatorilor"_s : u"ascuns utilizatorilor (doar secretarul-șef îl vede)"_s);
}

QString descriereDrepturi(const Profil &profil)
{
    // The widest right is tested first: a profile holding both rights must get the administrator's
    // text, not the narrower one below.
    if (profil.drepturi.administreaza)
        return u"Vedeți și modificați tot registrul, rezervați și anulați numere, printați și exportați registrul, "
               u"administrați conturile, listele și anii."_s;
    if (profil.drepturi.vedeTot)
        return u"Vedeți tot registrul și faceți înregistrări noi. Corecturile, rezervările și anulările le face "
               u"secretarul-șef."_s
               + kFrazaScanat;
    return u"Faceți înregistrări noi și le vedeți doar pe cele introduse de dumneavoastră. După introducere, "
           u"corecturile și anulările le face secretarul-șef."_s
           + kFrazaScanat;
}

std::optional<QString> verificaParola(const QString &curenta, const QString &noua, const QString &repetata)
{
    if (curenta.isEmpty())
        return u"Scrieți parola actuală."_s;
    // size() counts UTF-16 units of the text as typed, blanks included: five are refused, six
    // pass.
    if (noua.size() < 6)
        return u"Parola nouă trebuie să aibă cel puțin 6 caractere."_s;
    if (repetata != noua)
        return u"Cele două parole noi nu coincid."_s;
    return std::nullopt;
}

} // namespace registru
