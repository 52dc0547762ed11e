// The bell's ringing engine, its break music and the download of the proposed music.
#include "services/clopotel_service.h"

#include "foundation/json_util.h"
#include "platform/net/http_client.h"
#include "platform/net/transport_error.h"
#include "platform/system/app_error.h"
#include "platform/system/app_settings.h"
#include "platform/system/audio_player.h"
#include "platform/system/standard_folders.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSettings>
#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <climits>

using namespace Qt::StringLiterals;

namespace {

const QString kPrefixFisierClopotel = u"fisier:"_s;
const QString kSunetRezervaClopotel = u":/assets/sounds/clopotel_clasic.wav"_s;

// Matches on the lowercased name, so "Vals.MP3" counts as a track. Names that begin with a dot are
// refused here because melodii also asks the folder for hidden entries.
bool estePiesaClopotel(const QFileInfo &info)
{
    static const QStringList extensii{u".mp3"_s, u".wav"_s, u".m4a"_s, u".aac"_s, u".ogg"_s, u".flac"_s};
    const QString nume = info.fileName();
    if (!info.isFile() || nume.startsWith(u'.'))
        return false;
    const QString mic = nume.toLower();
    return std::any_of(extensii.begin(), extensii.end(), [&](const QString &e) { return mic.endsWith(e); });
}

QString mesajEroareClopotel(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const AppError *>(&e))
        return app->message();
    return QString::fromUtf8(e.what());
}

// The digest of a file read in pieces; empty when the file cannot be read.
QString amprentaClopotel(const QString &path, QCryptographicHash::Algorithm algoritm)
{
    // The empty result for an unreadable file matters to descarcaMuzicaPropusa: it differs from
    // any listed md5, so such a download is refused.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(algoritm);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// The carried list, or a developer's address of another list in the same form.
QCoro::Task<QByteArray> listaMuzicaImplicitaClopotel()
{
    const QString adresa = platform::appSettings().value(ClopotelService::kCheieListaMuzica).toString().trimmed();
    if (adresa.isEmpty()) {
        QFile asset(u":/assets/muzica/clopotel_muzica_cc0.json"_s);
        if (!asset.open(QIODevice::ReadOnly))
            throw AppError(u"Lista de muzică propusă lipsește din aplicație."_s);
        co_return asset.readAll();
    }
    net::HttpClient client({.connectTimeout = std::chrono::seconds(30)});
    net::HttpRequest request;
    request.url = adresa;
    request.responseType = net::ResponseType::Bytes;
    const net::HttpReply reply = co_await client.send(std::move(request));
    co_return reply.raw;
}

// The client sits behind a shared pointer because std::function needs a copyable lambda and a
// unique_ptr alone cannot be copied. It is created at the first download and then reused. The
// returned lambda is itself a coroutine and reads its capture from the lambda object, so that
// object must outlive each download; m_deps.descarca keeps it.
ClopotelService::Descarcator descarcatorImplicitClopotel()
{
    auto client = std::make_shared<std::unique_ptr<net::HttpClient>>();
    return [client](QString url, QString tinta) -> QCoro::Task<> {
        if (!*client) {
            net::HttpClient::Options options;
            options.connectTimeout = std::chrono::seconds(30);
            options.statusRule = [](int status) { return status == 200; };
            *client = std::make_unique<net::HttpClient>(std::move(options));
        }
        net::HttpRequest request;
        request.url = std::move(url);
        try {
            // GCC 12 destroys a defaulted argument of a coroutine call twice: pass every argument.
            net::DownloadOptions optiuni;
            QCoro::Task<QString> descarcare = (*client)->download(std::move(request), std::move(tinta), std::move(optiuni));
            co_await std::move(descarcare);
        } catch (const net::TransportError &error) {
            // A failure that carries a reply status becomes a short text such as "HTTP 404"; one
            // without a status is passed on unchanged.
            if (error.reply() && error.reply()->status != 0)
                throw AppError(u"HTTP "_s + QString::number(error.reply()->status));
            throw;
        }
    };
}

// Runs a step to its end without waiting; what it throws goes to the console.
void pornesteClopotel(QCoro::Task<> pas)
{
    // The lambda captures nothing and takes the task as a parameter, since parameters are moved
    // into the coroutine's own frame. A capture would die with the temporary lambda while the task
    // was still suspended.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (const std::exception &e) {
            qWarning().noquote() << u"Clopoțel: "_s + mesajEroareClopotel(e);
        } catch (...) {
        }
    }(std::move(pas));
}

} // namespace

// Fills every empty dependency with its default, so the other methods can use the players, the
// keep-awake object, the list source and the downloader without a check. Setting the parent makes
// this object delete the players, including those handed in by the caller.
ClopotelService::ClopotelService(Deps deps, QObject *parent) : QObject(parent), m_deps(std::move(deps))
{
    m_playerClopotel = m_deps.playerClopotel ? m_deps.playerClopotel : new platform::SystemAudioPlayer(this);
    m_playerMuzica = m_deps.playerMuzica ? m_deps.playerMuzica : new platform::SystemAudioPlayer(this);
    m_playerClopotel->setParent(this);
    m_playerMuzica->setParent(this);
    if (!m_deps.treaz)
        m_deps.treaz = std::make_unique<platform::SystemKeepAwake>();
    if (!m_deps.listaMuzica)
        m_deps.listaMuzica = listaMuzicaImplicitaClopotel;
    if (!m_deps.descarca)
        m_deps.descarca = descarcatorImplicitClopotel();
    // A fixed seed gives a repeatable shuffle order.
    m_aleator.seed(m_deps.samanta);
    // Only the music player's end is connected for good, as it drives the chain of tracks. The end
    // of the bell is awaited just where it is needed, in _asteaptaSfarsitClopotel.
    connect(m_playerMuzica, &platform::AudioPlayer::finished, this, &ClopotelService::_laSfarsitMelodie);
}

ClopotelService::~ClopotelService()
{
    // The timer exists only while the bell is on, so it also tells whether the keep-awake request
    // is still to be given back.
    if (m_timer)
        m_deps.treaz->release();
}

ClopotelService &ClopotelService::instanta()
{
    // Allocated once and not deleted, so the destructor does not run for this instance at process
    // exit.
    static ClopotelService *unic = new ClopotelService(Deps{});
    return *unic;
}

QDateTime ClopotelService::_acum() const
{
    return m_deps.ceas ? m_deps.ceas() : QDateTime::currentDateTime();
}

QSettings &ClopotelService::_setari() const
{
    return m_deps.setari ? *m_deps.setari : platform::appSettings();
}

QCoro::Task<> ClopotelService::_pauza(int ms)
{
    if (m_deps.pauza) {
        co_await m_deps.pauza(ms);
        co_return;
    }
    // The timer is a local of the coroutine, so it lives in the coroutine's frame through the wait
    // and goes away with it.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

// ---- start, save, on and off

QCoro::Task<> ClopotelService::initializeaza()
{
    // A second call returns at once; reading the records again would overwrite settings changed in
    // memory since the first one.
    if (m_pornit)
        co_return;
    m_pornit = true;
    // Each record on its own: a faulty settings text leaves the calendar readable.
    QSettings &store = _setari();
    // A missing record reads as empty text, which does not parse to an object, so the defaults in
    // setari stay.
    const QJsonDocument setariDoc = QJsonDocument::fromJson(store.value(kCheieSetari).toString().toUtf8());
    if (setariDoc.isObject())
        _dinJson(setariDoc.object());
    const QJsonDocument calendarDoc = QJsonDocument::fromJson(store.value(kCheieCalendar).toString().toUtf8());
    if (calendarDoc.isObject())
        _calendarDinJson(calendarDoc.object());
    // Must follow the reading of the settings, because setari.activ decides whether the tick
    // starts.
    _aplicaActiv();
    Q_EMIT schimbat();
}

QCoro::Task<> ClopotelService::salveaza()
{
    _scrieSetari();
    _aplicaActiv();
    Q_EMIT schimbat();
    co_return;
}

void ClopotelService::_aplicaActiv()
{
    if (setari.activ) {
        // Saving while the bell is already on keeps the timer and m_pornitLa. Otherwise each save
        // would move the start time, and a ringing due just before it could be passed over by
        // _tic.
        if (!m_timer) {
            m_pornitLa = _acum();
            m_timer = new QTimer(this);
            m_timer->setInterval(1000);
            connect(m_timer, &QTimer::timeout, this, &ClopotelService::_tic);
            m_timer->start();
        }
        m_deps.treaz->acquire();
        return;
    }
    // The pointer is cleared as the timer is deleted, since ticPornit, the destructor and the next
    // switch-on all read it as the on/off state.
    delete std::exchange(m_timer, nullptr);
    m_pornitLa.reset();
    // The break's music is left alone: the user stops it from the music card.
    m_deps.treaz->release();
}

// ---- the tick

void ClopotelService::_tic()
{
    if (!setari.activ)
        return;
    const QDateTime acum = _acum();
    const QDate azi = acum.date();
    // Seconds since midnight, to be compared with the event's minute times 60.
    const int s = acum.time().msecsSinceStartOfDay() / 1000;
    for (const EvenimentClopotel &e : evenimente(azi)) {
        // An event can ring from its own second up to 89 seconds later, so a delayed tick does not
        // lose it. For 8:00 (minute 480, second 28800), a tick at 28845 is 45 seconds late and
        // rings; one at 28890 is 90 late and does not.
        const int intarziere = s - e.minut * 60;
        if (intarziere < 0 || intarziere >= 90)
            continue;
        const QDateTime moment(azi, QTime(e.minut / 60, e.minut % 60));
        // Events from before the bell was switched on stay silent, with two seconds of tolerance.
        // Switched on at 8:00:01, the 8:00 event still rings; switched on at 8:00:30, it does not,
        // though it is inside the 90-second window.
        if (m_pornitLa && moment < m_pornitLa->addSecs(-2))
            continue;
        // Day, minute and kind together form the key, so two events of different kinds in the same
        // minute both ring, and the same event rings again on another day.
        const QString cheie = zi(azi) + u'|' + QString::number(e.minut) + u'|' + e.tip;
        if (m_sunate.contains(cheie))
            continue;
        // Recorded before ringing, because the following ticks fall within the same window and
        // would ring it again.
        m_sunate.insert(cheie);
        // Keeps the set from growing without end. The current key goes back in after the clearing
        // so that the next tick does not repeat this event.
        if (m_sunate.size() > 500) {
            m_sunate.clear();
            m_sunate.insert(cheie);
        }
        m_ultimulSunet = hhmm(e.minut) + u" — "_s + e.text;
        // Not awaited: the step may last through the bell and a music fade, while the tick must go
        // on to the other events.
        pornesteClopotel(_declanseaza(e.tip, e.minut));
        Q_EMIT schimbat();
    }
}

QCoro::Task<> ClopotelService::_asteaptaSfarsitClopotel()
{
    // Resumes when the bell's player reports its end or when asteptareSfarsit runs out, 15 seconds
    // by default. The two cases are not told apart, so a player that never reports an end only
    // delays the music.
    co_await qCoro(m_playerClopotel, &platform::AudioPlayer::finished, m_deps.asteptareSfarsit);
}

QCoro::Task<> ClopotelService::_declanseaza(QString tip, int minut)
{
    // A break rings first and then may start music. The other kinds go the other way round:
    // running music is faded out before the bell is heard.
    if (tip == u"pauza") {
        co_await suna(tip);
        if (_muzicaSeCuvine(minut)) {
            // Set before the wait so that it can be withdrawn during it: opresteMuzica and
            // redaUrmatoarea clear the flag, and the check after the wait then leaves the music
            // unstarted.
            m_muzicaContinua = true;
            co_await _asteaptaSfarsitClopotel();
            if (m_muzicaContinua)
                co_await _urmatoareaMelodie();
        }
        co_return;
    }
    if (!m_melodieCurenta.isEmpty())
        co_await opresteMuzica(true);
    // Needed when no track is playing and opresteMuzica was not called: it cancels a break that is
    // still waiting for its bell to end.
    m_muzicaContinua = false;
    co_await suna(tip);
}

QCoro::Task<> ClopotelService::suna(QString tip, std::optional<QString> sunet)
{
    // An explicit sound wins over the settings. Without one, a kind other than "pauza" and
    // "avertizare" gets the lesson sound.
    const QString valoare = sunet ? *sunet
                            : tip == u"pauza"      ? setari.sunetPauza
                            : tip == u"avertizare" ? setari.sunetAvertizare
                                                   : setari.sunetOra;
    // A playback failure is only logged, so _declanseaza can still go on to the break music.
    try {
        m_playerClopotel->stop();
        m_playerClopotel->setVolume(setari.volum);
        // A value such as "fisier:C:/sunete/gong.wav" names a file on disk, whose path is what
        // follows the prefix. If that file is gone, the built-in classic bell rings instead of
        // silence.
        if (valoare.startsWith(kPrefixFisierClopotel)) {
            const QString path = valoare.mid(kPrefixFisierClopotel.size());
            if (QFileInfo(path).isFile())
                m_playerClopotel->playFile(path);
            else
                m_playerClopotel->playResource(kSunetRezervaClopotel);
        } else {
            // Only the last part of the value is used, so a stored value with folders in it still
            // resolves directly under the sounds resource.
            m_playerClopotel->playResource(u":/assets/sounds/"_s + numeFisier(valoare));
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << u"Clopoțel: nu am putut reda sunetul: "_s + mesajEroareClopotel(e);
    }
    co_return;
}

QCoro::Task<> ClopotelService::opresteSunetul()
{
    // An exception from the bell's player is dropped here so that the music is stopped as well.
    try {
        m_playerClopotel->stop();
    } catch (...) {
    }
    co_await opresteMuzica(false);
}

// ---- break music

QString ClopotelService::_folderMuzicaCale() const
{
    if (!setari.muzicaFolder.isEmpty())
        return setari.muzicaFolder;
    const QString baza = m_deps.folderDate.isEmpty() ? platform::applicationDataFolder() : m_deps.folderDate;
    return baza + u"/clopotel/muzica"_s;
}

QCoro::Task<QString> ClopotelService::folderMuzica()
{
    const QString folder = _folderMuzicaCale();
    // Only the default folder is created. A chosen folder that is absent is left so, and melodii
    // then returns an empty list.
    if (setari.muzicaFolder.isEmpty())
        QDir().mkpath(folder);
    co_return folder;
}

QCoro::Task<QStringList> ClopotelService::melodii()
{
    const QDir dir(co_await folderMuzica());
    if (!dir.exists())
        co_return QStringList{};
    QList<QFileInfo> piese;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (estePiesaClopotel(info))
            piese.append(info);
    // This case-insensitive name order is the playing order when shuffle is off, and
    // _urmatoareaMelodie relies on it to find the successor of a deleted track.
    std::sort(piese.begin(), piese.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.fileName().toLower() < b.fileName().toLower(); });
    QStringList lista;
    for (const QFileInfo &info : piese)
        lista.append(info.filePath());
    co_return lista;
}

// Music fits only a minute at which a lesson ends and which is not the end of the day. The last
// lesson is recognised by its event text, so that text must stay identical to the one evenimente
// produces.
bool ClopotelService::_muzicaSeCuvine(int minut) const
{
    if (!setari.muzicaActiv)
        return false;
    const QList<OraClopotel> lectii = ore();
    const auto it = std::find_if(lectii.begin(), lectii.end(), [minut](const OraClopotel &o) { return o.sfarsit == minut; });
    if (it == lectii.end())
        return false;
    // Lessons are numbered from 1: a match at index 2 is lesson 3, and with muzicaDoarPauzaMare it
    // gets music only if pauzaMareDupaOra() returns 3.
    const int numar = static_cast<int>(it - lectii.begin()) + 1;
    for (const EvenimentClopotel &e : evenimente(_acum().date()))
        if (e.minut == minut && e.text == u"Sfârșitul ultimei ore")
            return false;
    if (setari.muzicaDoarPauzaMare) {
        const int dupa = pauzaMareDupaOra();
        return dupa >= 1 && dupa == numar;
    }
    return true;
}

QCoro::Task<bool> ClopotelService::_urmatoareaMelodie()
{
    // The folder is read again for each track, so files added or deleted between tracks are taken
    // into account.
    const QStringList piese = co_await melodii();
    // Clearing the flag ends the chain when there is nothing to play.
    if (piese.isEmpty()) {
        m_muzicaContinua = false;
        m_melodieCurenta.clear();
        Q_EMIT schimbat();
        co_return false;
    }
    QStringList nume;
    // Kept parallel to piese: the same index gives a track's name and its path. The settings store
    // names only.
    for (const QString &p : piese)
        nume.append(numeFisier(p));

    QString aleasa;
    if (setari.muzicaAmestecat) {
        // Names no longer in the folder leave the history, which then holds only tracks that can
        // still be played.
        setari.muzicaRedate.removeIf([&](const QString &n) { return !nume.contains(n); });
        QStringList candidati;
        for (int i = 0; i < piese.size(); ++i)
            if (!setari.muzicaRedate.contains(nume.at(i)))
                candidati.append(piese.at(i));
        if (candidati.isEmpty()) {
            // A new cycle never starts with the track just heard.
            setari.muzicaRedate.clear();
            // With tracks A, B and C all played and B heard last, the new cycle draws from A and
            // C. A lone track is allowed to repeat, as the list would otherwise be empty.
            for (int i = 0; i < piese.size(); ++i)
                if (piese.size() == 1 || nume.at(i) != setari.muzicaUltima)
                    candidati.append(piese.at(i));
        }
        // Both bounds are inclusive, hence the minus one; it relies on candidati holding at least
        // one track, which the refill above provides.
        std::uniform_int_distribution<qsizetype> alege(0, candidati.size() - 1);
        aleasa = candidati.at(alege(m_aleator));
    } else {
        const qsizetype ultima = nume.indexOf(setari.muzicaUltima);
        if (ultima >= 0) {
            // Wraps round at the end: with 4 tracks and the last one at index 3, (3 + 1) % 4 gives
            // 0.
            aleasa = piese.at((ultima + 1) % piese.size());
        } else {
            // The last track is no longer in the folder, or none was played yet. Playing resumes
            // at the first name sorting after it: with "03.mp3" deleted and "02.mp3" and "04.mp3"
            // left, "04.mp3" is next. If no name sorts later, the first track is taken.
            const QString dupa = setari.muzicaUltima.toLower();
            aleasa = piese.first();
            for (int i = 0; i < piese.size(); ++i)
                if (nume.at(i).toLower() > dupa) {
                    aleasa = piese.at(i);
                    break;
                }
        }
    }
    co_return co_await redaMelodia(aleasa);
}

QCoro::Task<bool> ClopotelService::redaMelodia(QString fisier)
{
    try {
        m_playerMuzica->stop();
        m_playerMuzica->setVolume(setari.muzicaVolum);
        m_playerMuzica->playFile(fisier);
    } catch (const std::exception &e) {
        qWarning().noquote() << u"Muzică: nu am putut reda "_s + fisier + u": "_s + mesajEroareClopotel(e);
        m_melodieCurenta.clear();
        Q_EMIT schimbat();
        co_return false;
    }
    // Reached only when the player took the file without throwing, so a failed track enters
    // neither the history nor muzicaUltima.
    const QString nume = numeFisier(fisier);
    m_melodieCurenta = nume;
    setari.muzicaUltima = nume;
    if (setari.muzicaAmestecat && !setari.muzicaRedate.contains(nume))
        setari.muzicaRedate.append(nume);
    // Stored at every track so that the order continues after a restart. The record is written
    // directly, since salveaza would also reapply the on/off state of the bell.
    _scrieSetari();
    Q_EMIT schimbat();
    co_return true;
}

void ClopotelService::_laSfarsitMelodie()
{
    if (m_muzicaContinua) {
        // The object is passed as a parameter rather than captured, for the lifetime reason given
        // in pornesteClopotel. The wrapper also drops the bool result, as that function takes a
        // task without a value.
        pornesteClopotel([](ClopotelService *s) -> QCoro::Task<> { co_await s->_urmatoareaMelodie(); }(this));
        return;
    }
    m_melodieCurenta.clear();
    Q_EMIT schimbat();
}

QCoro::Task<bool> ClopotelService::redaUrmatoarea()
{
    // With the flag down, _laSfarsitMelodie does not chain another track, so a track asked for by
    // hand plays alone.
    m_muzicaContinua = false;
    co_return co_await _urmatoareaMelodie();
}

QCoro::Task<> ClopotelService::opresteMuzica(bool lin)
{
    // Cleared even when nothing is playing, because a break may be waiting for its bell to end
    // before it starts the music.
    m_muzicaContinua = false;
    if (m_melodieCurenta.isEmpty())
        co_return;
    try {
        if (lin) {
            // Ten steps of 150 ms, about 1.5 seconds in all. From a volume of 0.6 they go 0.54,
            // 0.48 and so on down to 0.
            for (int n = 9; n >= 0; --n) {
                m_playerMuzica->setVolume(setari.muzicaVolum * n / 10.0);
                co_await _pauza(150);
            }
        }
        m_playerMuzica->stop();
        // Undoes the fade, which left the player at volume 0.
        m_playerMuzica->setVolume(setari.muzicaVolum);
    } catch (...) {
    }
    m_melodieCurenta.clear();
    Q_EMIT schimbat();
}

void ClopotelService::aplicaVolumMuzica()
{
    try {
        m_playerMuzica->setVolume(setari.muzicaVolum);
    } catch (...) {
    }
}

QCoro::Task<> ClopotelService::seteazaAmestecat(bool amestecat)
{
    setari.muzicaAmestecat = amestecat;
    // The history belongs to one shuffle cycle, so changing the mode starts a fresh one.
    setari.muzicaRedate.clear();
    co_await salveaza();
}

// ---- proposed music

QCoro::Task<ClopotelService::ListaPropusa> ClopotelService::listaPropusa()
{
    const QJsonDocument doc = QJsonDocument::fromJson(co_await m_deps.listaMuzica());
    if (!doc.isObject())
        throw AppError(u"Lista de muzică propusă nu se poate citi."_s);
    ListaPropusa lista;
    const QJsonArray albume = doc.object().value(u"albume"_s).toArray();
    for (const QJsonValue &album : albume) {
        const QJsonObject obiect = album.toObject();
        // The description comes from the first album that has members besides its tracks, while
        // the tracks of all albums are joined into one list in their order.
        if (lista.album.isEmpty()) {
            lista.album = obiect;
            lista.album.remove(u"piese"_s);
        }
        for (const QJsonValue &piesa : obiect.value(u"piese"_s).toArray())
            lista.piese.append(piesa.toObject());
    }
    co_return lista;
}

// Builds the name from the track's number, or its position counted from 1 when the number is
// unusable, and the title with characters that Windows forbids in file names turned into dashes.
// Number 3 with "Vals: nr. 1/2" gives "03 - Vals- nr. 1-2.mp3". The title is inserted last, so a
// "%1" inside it is not taken for a placeholder.
QString ClopotelService::_numeSigur(const QJsonObject &piesa, int index)
{
    const int numar = static_cast<int>(_trunchiat(piesa.value(u"nr"_s), INT_MIN, INT_MAX).value_or(index + 1));
    QString titlu = json::text(piesa, u"titlu");
    for (const QChar c : QStringView(u"\\/:*?\"<>|"))
        titlu.replace(c, u'-');
    return u"%1 - %2.mp3"_s.arg(numar, 2, 10, QChar(u'0')).arg(titlu.trimmed());
}

QCoro::Task<int> ClopotelService::descarcaMuzicaPropusa(Progres progres)
{
    // Clears a stop left from an earlier run. The flag is read only between tracks, so the track
    // in progress is finished first.
    m_descarcareOprita = false;
    const ListaPropusa lista = co_await listaPropusa();
    // Nothing to fetch would otherwise read as "all downloaded".
    if (lista.piese.isEmpty())
        throw AppError(u"Lista de muzică propusă nu are piese."_s);
    const QString folder = _folderMuzicaCale();
    if (!QDir().mkpath(folder))
        throw AppError(u"Folderul de muzică nu a putut fi creat: "_s + folder);
    const auto total = static_cast<int>(lista.piese.size());
    int neobtinute = 0;
    for (int i = 0; i < total; ++i) {
        if (m_descarcareOprita) {
            // The tracks not reached count as not obtained: stopped at index 4 of 10, this adds 6.
            neobtinute += total - i;
            break;
        }
        const QJsonObject &piesa = lista.piese.at(i);
        const QString nume = _numeSigur(piesa, i);
        if (progres)
            progres(i, total, nume);
        const QString tinta = folder + u'/' + nume;
        // A size past what a file can hold reads as missing: the track is then not fetched.
        const qint64 marime = _trunchiat(piesa.value(u"marime"_s), 0, qint64(1) << 50).value_or(-1);
        const QFileInfo existenta(tinta);
        // A file of exactly the listed size is kept without checking its md5, which lets a
        // repeated run fetch only what is lacking. With marime at -1 the test fails and the code
        // goes on to the download.
        if (marime >= 0 && existenta.isFile() && existenta.size() == marime)
            continue;

        // Fetched under a temporary name, so the final name appears only after the whole download
        // has passed its check. The ".part" ending also keeps melodii from listing an unfinished
        // file.
        const QString part = tinta + u".part"_s;
        try {
            const QString md5 = json::text(piesa, u"md5").toLower();
            co_await m_deps.descarca(json::text(piesa, u"url"), part);
            // A track without a listed md5 skips the check. The listed value was lowercased above
            // because toHex gives lowercase digits.
            if (!md5.isEmpty() && amprentaClopotel(part, QCryptographicHash::Md5) != md5)
                throw AppError(u"fișier corupt (md5)"_s);
            // QFile::rename does not overwrite an existing file, so the old one has to go first.
            if (QFile::exists(tinta) && !QFile::remove(tinta))
                throw AppError(u"fișierul vechi nu a putut fi înlocuit"_s);
            if (!QFile::rename(part, tinta))
                throw AppError(u"fișierul nu a putut fi redenumit"_s);
        } catch (const std::exception &e) {
            qWarning().noquote() << u"Muzică: "_s + nume + u" — "_s + mesajEroareClopotel(e);
            // One failed track is removed, counted and logged, and the loop continues with the
            // next.
            QFile::remove(part);
            ++neobtinute;
        }
    }
    // The closing call has the index equal to the total and no name, unlike the calls made inside
    // the loop.
    if (progres)
        progres(total, total, QString());
    co_return neobtinute;
}
