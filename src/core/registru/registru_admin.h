#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct AnRegistru;
struct ContRegistru;
struct Profil;

// The rules of the registry's administration (accounts, years) and of the own password,
// apart from the widgets that show them.
namespace registru {

// The account form's three modes, in this order.
enum class _ModCont { activare, modificare, persoanaNoua };

// "1 înregistrare", "19 înregistrări", "20 de înregistrări".
QString _nrInregistrari(int n);
// "nu s-a logat încă", or the time and, for a known application, its name.
QString _ultimaLogare(const ContRegistru &cont);
// The glyph name of the role's icon.
QString _iconitaRol(const QString &rol);
QString textDrepturiRol(const QString &rol);
// The card message's key: the role, and the account for the chief secretary's slots.
QString _cheie(const ContRegistru &cont);

// The buttons a slot's card offers.
struct ButoaneCont
{
    bool activeaza = false;
    bool modifica = false;
    bool parolaNoua = false;
    bool altaPersoana = false;
};
ButoaneCont butoaneCont(const ContRegistru &cont, std::optional<int> idPropriu);

// The first old account whose e-mail matches the typed one, ignoring case and outer blanks;
// never in `modificare` and never for an empty e-mail.
std::optional<ContRegistru> _contVechi(const QList<ContRegistru> &vechi, const QString &email, _ModCont mod);

QString titluFormularCont(const ContRegistru &cont, _ModCont mod);
QString notaFormularCont(const ContRegistru &cont, _ModCont mod, const std::optional<ContRegistru> &vechi);
QString amberPersoanaNoua(const ContRegistru &cont);
// The first failing check of the form's fields (trimmed by the caller), or nothing.
std::optional<QString> verificaCont(const QString &nume, const QString &prenume, const QString &email);
// The replacement question; `email` as typed (trimmed).
QString textInlocuire(const ContRegistru &cont, const std::optional<ContRegistru> &vechi, const QString &nume,
                      const QString &prenume, const QString &email);
QJsonObject corpCont(const ContRegistru &cont, _ModCont mod, const QString &nume, const QString &prenume,
                     const QString &email, const QString &telefon, bool activ);
QString textResetare(const ContRegistru &cont);

// "Primul număr": a whole number of at least 1, blanks around it allowed.
std::optional<int> nrStartValid(const QString &text);
// Why the typed "Primul număr" is no start number, shown beside the field as it is typed;
// empty for a start number and for an empty field (which the opening itself refuses).
QString motivNrStart(const QString &text);
// One year's line on its card.
QString linieAn(const AnRegistru &an);

// What the own account panel says the profile may do.
QString descriereDrepturi(const Profil &profil);
// The first failing check of a password change; passwords are taken exactly as typed.
std::optional<QString> verificaParola(const QString &curenta, const QString &noua, const QString &repetata);

} // namespace registru
