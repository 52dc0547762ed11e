/*
 * Holds the signed-in state of the registry: token, profile, years, lists and the chosen year, and
 * announces changes through changed(). login and parolaNoua store the server's token and profile
 * first and then load the data with incarcaDate; schimbat refreshes the years after a change. The
 * chosen year is a copy of a record in m_ani, so each reload of the years looks it up again by id.
 * m_versiune grows in schimbat and alegeAn, which lets watchers tell a change of data from other
 * signals.
 */
#include "core/registru/registru_sesiune.h"

#include "platform/system/app_settings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString kAnAles = u"registru_an_ales"_s;

std::optional<int> anSalvat()
{
    const QVariant value = platform::appSettings().value(kAnAles);
    bool ok = false;
    const int id = value.toInt(&ok);
    // A setting never written, or one that is no number, counts as no saved year. The id may
    // belong to a year that is gone, so callers pass it through _gaseste.
    if (!value.isValid() || !ok)
        return std::nullopt;
    return id;
}

} // namespace

RegistruSesiune::RegistruSesiune(QString baseUrl, QObject *parent)
    : QObject(parent), m_client(std::move(baseUrl)), m_api(m_client)
{
}

RegistruSesiune::~RegistruSesiune() = default;

void RegistruSesiune::_dupaEsec(const RegistruException &error)
{
    // A 401 ends the session: all is forgotten and the server's message is kept for display. A
    // required password change only raises the flag and keeps token and profile. Other errors
    // change nothing and send no signal.
    if (error.status() == 401) {
        _uita();
        m_mesaj = error.message();
        Q_EMIT changed();
    } else if (error.trebuieParolaNoua()) {
        m_trebuieParolaNoua = true;
        Q_EMIT changed();
    }
}

void RegistruSesiune::_uita()
{
    // Emits nothing and leaves m_mesaj alone, so callers set or clear the message and then signal.
    // The year saved in the settings also stays, so the next sign-in can return to it.
    m_client.setToken(std::nullopt);
    m_profil.reset();
    m_parolaCurenta.reset();
    m_anAles.reset();
    m_liste.reset();
    m_trebuieParolaNoua = false;
    m_ani.clear();
}

std::optional<AnRegistru> RegistruSesiune::_gaseste(std::optional<int> idAnul) const
{
    if (!idAnul)
        return std::nullopt;
    // Returns a copy of the current record, so looking up an old choice by id also brings its new
    // counts.
    for (const AnRegistru &an : m_ani)
        if (an.idAnul == *idAnul)
            return an;
    return std::nullopt;
}

QCoro::Task<void> RegistruSesiune::login(QString email, QString parola)
{
    // The e-mail is trimmed, the password is sent exactly as typed. If this call throws, no member
    // has been touched yet.
    const QJsonObject data = co_await m_api.login(email.trimmed(), parola);
    const Profil profil = Profil::fromJson(data.value(u"utilizator"_s).toObject());
    // The token has to be in place before incarcaDate, whose requests go out in this session's
    // name.
    m_client.setToken(registru::_text(data.value(u"token"_s)));
    m_profil = profil;
    const QJsonValue schimba = data.value(u"schimba_parola"_s);
    // A missing or non-boolean field counts as no password change required.
    m_trebuieParolaNoua = schimba.isBool() && schimba.toBool();
    m_mesaj.reset();
    // With a change pending, no data is loaded yet: the password just used is kept and parolaNoua
    // does the loading once the new one is accepted.
    if (m_trebuieParolaNoua)
        m_parolaCurenta = parola;
    else
        co_await incarcaDate(); // a failure reaches the sign-in screen, which shows it
    Q_EMIT changed();
}

QCoro::Task<void> RegistruSesiune::incarcaDate()
{
    using Ani = std::pair<QList<AnRegistru>, std::optional<int>>;
    // The calls as named locals: GCC 12 destroys a temporary inside co_await twice.
    const std::function<QCoro::Task<Ani>(RegistruApi &)> cereAni = [](RegistruApi &api) { return api.ani(); };
    const Ani ani = co_await apel<Ani>(cereAni);
    m_ani = ani.first;
    m_anDeDeschis = ani.second;
    const std::function<QCoro::Task<Liste>(RegistruApi &)> cereListe = [](RegistruApi &api) { return api.liste(); };
    m_liste = co_await apel<Liste>(cereListe);
    // The year already chosen comes first, then the saved one, then the first in the list. With
    // years 7 and 8 and a saved 5, year 7 is chosen; an empty list leaves no choice. No signal is
    // sent here, since the callers do that after their own changes.
    std::optional<AnRegistru> ales = _gaseste(m_anAles ? std::optional(m_anAles->idAnul) : std::nullopt);
    if (!ales)
        ales = _gaseste(anSalvat());
    if (!ales && !m_ani.isEmpty())
        ales = m_ani.first();
    m_anAles = ales;
}

QCoro::Task<void> RegistruSesiune::reincarcaListe()
{
    const std::function<QCoro::Task<Liste>(RegistruApi &)> cereListe = [](RegistruApi &api) { return api.liste(); };
    m_liste = co_await apel<Liste>(cereListe);
    Q_EMIT changed();
}

QCoro::Task<void> RegistruSesiune::schimbat()
{
    // Raised before the request, so that watchers see a new version at the signal below even when
    // the years could not be fetched.
    ++m_versiune;
    const std::optional<int> inainte = m_anAles ? std::optional(m_anAles->idAnul) : std::nullopt;
    try {
        using Ani = std::pair<QList<AnRegistru>, std::optional<int>>;
        const std::function<QCoro::Task<Ani>(RegistruApi &)> cereAni = [](RegistruApi &api) { return api.ani(); };
        const Ani ani = co_await apel<Ani>(cereAni);
        m_ani = ani.first;
        m_anDeDeschis = ani.second;
        // If the year has disappeared, the first one replaces it; that fallback is not written to
        // the settings, unlike a choice made through alegeAn.
        std::optional<AnRegistru> ales = _gaseste(inainte);
        if (!ales && !m_ani.isEmpty())
            ales = m_ani.first();
        m_anAles = ales;
    } catch (const RegistruException &) {
        // The old years stay; watchers reload what they can.
    }
    Q_EMIT changed();
}

void RegistruSesiune::alegeAn(const AnRegistru &an)
{
    m_anAles = an;
    ++m_versiune;
    Q_EMIT changed();
    // Kept across runs: incarcaDate reads it back when no year is chosen yet.
    platform::appSettings().setValue(kAnAles, an.idAnul);
}

void RegistruSesiune::iesire()
{
    // Signing out is local: the token is dropped and no request is sent.
    _uita();
    m_mesaj.reset();
    Q_EMIT changed();
}

QCoro::Task<void> RegistruSesiune::parolaNoua(QString noua, QString veche)
{
    // A temporary here would be destroyed twice (GCC 12), and with it the passwords' texts.
    const std::function<QCoro::Task<QJsonObject>(RegistruApi &)> schimba
        = [veche, noua](RegistruApi &api) { return api.schimbaParola(veche, noua); };
    const QJsonObject data = co_await apel<QJsonObject>(schimba);
    const Profil profil = Profil::fromJson(data.value(u"utilizator"_s).toObject());
    // The reply brings a new token and profile, which must replace the old ones before incarcaDate
    // sends its requests. If the change is refused, the exception leaves here and none of the
    // steps below run.
    m_client.setToken(registru::_text(data.value(u"token"_s)));
    m_profil = profil;
    m_trebuieParolaNoua = false;
    m_parolaCurenta.reset();
    co_await incarcaDate();
    Q_EMIT changed();
}

RegistruSesiune &registruProvider()
{
    // Built at the first call and never deleted, so its destructor does not run during the
    // teardown of static objects at exit.
    static auto *sesiune = new RegistruSesiune; // lives for the process
    return *sesiune;
}
