/*
 * Turns the server's class and pupil rows into numbers, labels and flags, and checks typed input
 * before a save. Integers are read through intDin, and the callers pick their own fallback. Dates
 * come in through _ymd and leave through _fmtRo or laServer. A pupil's situation is kept as
 * trailing dots in the mentions text, so terminatie, gasesteMarcaj and eliminaMarcaje have to
 * agree on the same endings. The verifica functions return the first message that applies.
 */
#include "core/administrare/administrare_logic.h"

#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"
#include "platform/system/app_settings.h"

#include <QRegularExpression>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace administrare {

const QString kExempluEmail = u"parinte@exemplu.ro"_s;
const QString kCheieParolaImplicita = u"administrare/parola_implicita_cont_elev"_s;
const QString kParolaImplicita = u"9898"_s;

// Blanks around the number are ignored, so " 27" gives 27. Empty text, "abc" or "2.5" gives
// nothing, because toInt accepts only a whole number that fits an int.
std::optional<int> intDin(const QJsonValue &value)
{
    bool ok = false;
    const int n = json::textForm(value).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> idClasa(const QJsonObject &clasa)
{
    return intDin(clasa.value(u"id_clasa"_s));
}

QString denumireClasa(const QJsonObject &clasa)
{
    return json::text(clasa, u"denumire_clasa");
}

int nrElevi(const QJsonObject &clasa)
{
    return intDin(clasa.value(u"nr_elevi"_s)).value_or(0);
}

QString etichetaClasa(const QJsonObject &clasa)
{
    return denumireClasa(clasa) + u"  ("_s + QString::number(nrElevi(clasa)) + u" elevi)"_s;
}

int idElev(const QJsonObject &elev)
{
    return intDin(elev.value(u"id_elevi_siiir"_s)).value_or(0);
}

QString numeComplet(const QJsonObject &elev)
{
    return json::text(elev, u"nume_complet");
}

// A row without a readable status counts as active, so esteIesit needs an explicit 0.
int statusElev(const QJsonObject &elev)
{
    return intDin(elev.value(u"status_elev"_s)).value_or(1);
}

bool esteIesit(const QJsonObject &elev)
{
    return statusElev(elev) == 0;
}

// An empty optional never equals 1, so a missing or unreadable value means not blocked.
bool blocat(const QJsonObject &elev)
{
    return intDin(elev.value(u"blocat"_s)) == 1;
}

QString mentiuni(const QJsonObject &elev)
{
    return json::text(elev, u"mentiuni");
}

std::optional<int> motivulIesirii(const QJsonObject &elev)
{
    const std::optional<int> id = intDin(elev.value(u"motivul_iesirii"_s));
    return id && *id >= 1 ? id : std::nullopt;
}

int nrNote(const QJsonObject &elev)
{
    return intDin(elev.value(u"nr_note"_s)).value_or(0);
}

// The label and the caller's optional counter come from the same pass. An empty list gives "0 / 0
// blocați".
QString antetBlocaj(const QList<QJsonObject> &elevi, int *blocati)
{
    int n = 0;
    for (const QJsonObject &e : elevi)
        n += blocat(e) ? 1 : 0;
    if (blocati)
        *blocati = n;
    return QString::number(n) + u" / "_s + QString::number(elevi.size()) + u" blocați"_s;
}

QString liniaIesire(const QJsonObject &elev)
{
    if (!esteIesit(elev))
        return {};
    QString linie = u"Ieșit"_s;
    const QString motiv = json::text(elev, u"motiv_iesire_text");
    if (!motiv.isEmpty())
        linie += u" — "_s + motiv;
    const QString data = json::text(elev, u"data_iesirii");
    // The text "null" is treated like a missing date; without this test it would appear in the
    // brackets, because _fmtRoStr returns unreadable text unchanged.
    if (!data.isEmpty() && data != u"null")
        linie += u" ("_s + _fmtRoStr(data) + u")"_s;
    return linie;
}

// A blank address gives the orange warning, and a filled one turns grey only when primesc_email
// reads 1. A missing flag therefore shows as stopped.
std::optional<Informare> _informari(const QJsonObject &elev)
{
    if (!elev.contains(u"email_corespondenta"_s))
        return std::nullopt;
    const QString adresa = json::text(elev, u"email_corespondenta").trimmed();
    const QColor portocaliu(0xEF, 0x6C, 0x00);
    if (adresa.isEmpty())
        return Informare{u"Informări pe email: fără adresă"_s, portocaliu};
    if (intDin(elev.value(u"primesc_email"_s)) == 1)
        return Informare{u"Informări pe email: "_s + adresa, QColor(0x75, 0x75, 0x75)};
    return Informare{u"Informări oprite ("_s + adresa + u")"_s, portocaliu};
}

std::optional<QDate> _ymd(const QJsonValue &value)
{
    const QString text = json::textForm(value).trimmed();
    // The first ten characters are enough: "2024-09-15 08:30:00" becomes 2024-09-15. Shorter text
    // such as "2024-9-5" is refused here, and isValid below refuses days such as 2024-02-30.
    if (text.size() < 10)
        return std::nullopt;
    const QDate data = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
}

QString _fmtRo(const QDate &data)
{
    return data.toString(u"dd.MM.yyyy"_s);
}

QString _fmtRoStr(const QString &text)
{
    const std::optional<QDate> data = _ymd(text);
    return data ? _fmtRo(*data) : text;
}

QString laServer(const std::optional<QDate> &data)
{
    return data ? data->toString(u"yyyy-MM-dd"_s) : QString();
}

QString terminatie(Marcaj marcaj)
{
    switch (marcaj) {
    case Marcaj::Amanat: return u" ..."_s;
    case Marcaj::Transferat: return u" .."_s;
    case Marcaj::Repetent: return u" . ."_s;
    case Marcaj::Niciunul: break;
    }
    return {};
}

QString cuvant(Marcaj marcaj)
{
    switch (marcaj) {
    case Marcaj::Amanat: return u"AMÂNAT"_s;
    case Marcaj::Transferat: return u"TRANSFERAT"_s;
    case Marcaj::Repetent: return u"REPETENT"_s;
    case Marcaj::Niciunul: break;
    }
    return {};
}

namespace {

QString faraSpatiiLaFinal(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    text.truncate(n);
    return text;
}

} // namespace

Marcaj gasesteMarcaj(const QString &text)
{
    const QString t = faraSpatiiLaFinal(text);
    const qsizetype n = t.size();
    if (n >= 3 && t.at(n - 1) == u'.' && t.at(n - 2).isSpace() && t.at(n - 3) == u'.')
        return Marcaj::Repetent;
    // Three dots have to be tested before two, since a text ending in "..." also ends in "..".
    if (t.endsWith(u"..."))
        return Marcaj::Amanat;
    if (t.endsWith(u".."))
        return Marcaj::Transferat;
    return Marcaj::Niciunul;
}

// The whole tail of dots and blanks goes, an ordinary full stop included: "Plecat. ..." becomes
// "Plecat".
QString eliminaMarcaje(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && (text.at(n - 1).isSpace() || text.at(n - 1) == u'.'))
        --n;
    return faraSpatiiLaFinal(text.left(n));
}

// The old marker is read before the tail is stripped. "Mutat ..." with Amanat gives "Mutat"; with
// Repetent it gives "Mutat . .". Niciunul has an empty ending, so it just clears.
QString comutaMarcaj(const QString &text, Marcaj marcaj)
{
    const bool eraAles = gasesteMarcaj(text) == marcaj;
    const QString fara = eliminaMarcaje(text);
    return eraAles ? fara : fara + terminatie(marcaj);
}

bool emailValid(const QString &adresa)
{
    static const QRegularExpression tipar(u"^[^@\\s,;]+@[^@\\s,;]+\\.[^@\\s,;]+$"_s);
    return tipar.match(adresa).hasMatch();
}

std::optional<QString> verificaIdentitate(const QString &cnp, const QString &nume, const QString &prenume1)
{
    if (cnp.trimmed().isEmpty() || nume.trimmed().isEmpty() || prenume1.trimmed().isEmpty())
        return u"Completați CNP, numele și primul prenume."_s;
    // The validator runs only once all three fields are filled, and its answer is passed on as it
    // is.
    return CnpValidator::valideaza(cnp.trimmed());
}

std::optional<QString> verificaDatePersonale(const QString &cnp, const QString &nume, const QString &prenume1,
                                             const QString &emailCorespondenta)
{
    if (auto eroare = verificaIdentitate(cnp, nume, prenume1))
        return eroare;
    const QString adresa = emailCorespondenta.trimmed();
    if (!adresa.isEmpty() && !emailValid(adresa))
        return u"Adresa pentru informări nu este validă (o singură adresă, ex. "_s + kExempluEmail + u")."_s;
    return std::nullopt;
}

std::optional<QString> verificaIesire(std::optional<int> motiv)
{
    if (!motiv || *motiv < 1)
        return u"Alegeți motivul ieșirii."_s;
    return std::nullopt;
}

std::optional<QString> verificaParolaNoua(const QString &actuala, const QString &noua, const QString &confirmare)
{
    if (actuala.isEmpty())
        return u"Introduceți parola actuală."_s;
    // Passwords are compared as typed, without trimming. Length comes before the match, so a short
    // pair gets the length message.
    if (noua.size() < 4)
        return u"Parola nouă: minim 4 caractere."_s;
    if (noua != confirmare)
        return u"Parolele nu coincid."_s;
    return std::nullopt;
}

// An unset setting reads as empty text and falls back, as do "123" and "12a4"; the text "0042"
// keeps its zeros.
QString parolaImplicita(const QVariant &valoare)
{
    static const QRegularExpression patruCifre(u"^[0-9]{4}$"_s);
    const QString text = valoare.toString();
    return patruCifre.match(text).hasMatch() ? text : kParolaImplicita;
}

QString parolaImplicita()
{
    return parolaImplicita(platform::appSettings().value(kCheieParolaImplicita));
}

QString etichetaLocala(Veridan3Mod mod)
{
    switch (mod) {
    case Veridan3Mod::catalog: return u"Administrare catalog"_s;
    case Veridan3Mod::biblioteca: return u"Bibliotecă"_s;
    case Veridan3Mod::cantina: return u"Administrator cantină"_s;
    default: break;
    }
    return u"Secretariat"_s;
}

} // namespace administrare
