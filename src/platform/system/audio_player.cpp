/*
 * Plays sounds through two lazily created Qt backends, one for resources and one for files, and
 * asks Windows to stay awake on request. Both play methods check the device and the file, silence
 * both backends through stop(), then apply the remembered volume and start. The backends' state
 * signals are turned into finished(), with m_stopping telling a requested stop from a natural end.
 * The fake player records calls instead and ends only when told to.
 */
#include "platform/system/audio_player.h"

#include "platform/system/app_error.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform {

// ---- SystemAudioPlayer

SystemAudioPlayer::SystemAudioPlayer(QObject *parent) : AudioPlayer(parent) {}

SystemAudioPlayer::~SystemAudioPlayer() = default;

bool SystemAudioPlayer::hasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void SystemAudioPlayer::stop()
{
    // Stopping a backend can signal a state change from inside the call; the flag keeps the
    // handlers from reporting that as a natural end.
    m_stopping = true;
    if (m_effect)
        m_effect->stop();
    if (m_media)
        m_media->stop();
    m_stopping = false;
}

void SystemAudioPlayer::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_effect)
        m_effect->setVolume(static_cast<float>(m_volume));
    if (m_output)
        m_output->setVolume(static_cast<float>(m_volume));
}

void SystemAudioPlayer::playResource(const QString &resource)
{
    if (!hasAudioOutput())
        throw AppError(u"nu există nicio ieșire audio"_s);
    if (!QFileInfo::exists(resource))
        throw AppError(u"sunetul lipsește: "_s + resource);
    stop();
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        // The signal fires on start as well as on end, so the handler emits only when the effect
        // is loaded, no longer playing and not being stopped.
        connect(m_effect, &QSoundEffect::playingChanged, this, [this] {
            if (!m_effect->isPlaying() && !m_stopping && m_effect->status() == QSoundEffect::Ready)
                Q_EMIT finished();
        });
    }
    m_effect->setVolume(static_cast<float>(m_volume));
    // For example, ":/assets/sounds/gong.wav" becomes "qrc:/assets/sounds/gong.wav"; other paths
    // are taken as local files.
    const QUrl url = resource.startsWith(u':') ? QUrl(u"qrc"_s + resource) : QUrl::fromLocalFile(resource);
    if (m_effect->source() != url)
        m_effect->setSource(url);
    // Played as soon as it is loaded when it is not loaded yet.
    m_effect->play();
}

void SystemAudioPlayer::_ensureMedia()
{
    if (m_media)
        return;
    m_media = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_media->setAudioOutput(m_output);
    connect(m_media, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia && !m_stopping)
            Q_EMIT finished();
    });
}

void SystemAudioPlayer::playFile(const QString &path)
{
    if (!hasAudioOutput())
        throw AppError(u"nu există nicio ieșire audio"_s);
    if (!QFileInfo(path).isFile())
        throw AppError(u"fișierul nu există: "_s + path);
    stop();
    _ensureMedia();
    // The volume may have been set before the output existed, when only m_volume could hold it.
    m_output->setVolume(static_cast<float>(m_volume));
    m_media->setSource(QUrl::fromLocalFile(path));
    if (m_media->error() != QMediaPlayer::NoError)
        throw AppError(m_media->errorString());
    m_media->play();
}

// ---- FakeAudioPlayer

void FakeAudioPlayer::stop()
{
    ++stops;
    playing = false;
}

void FakeAudioPlayer::setVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 1.0);
    volumes.append(m_volume);
}

void FakeAudioPlayer::_play(const QString &what)
{
    if (!failNextWith.isEmpty()) {
        // Cleared before throwing, so one play fails and the next succeeds; the failed one is not
        // recorded.
        const QString text = std::exchange(failNextWith, QString());
        throw AppError(text);
    }
    played.append(what);
    playing = true;
}

void FakeAudioPlayer::playResource(const QString &resource)
{
    _play(u"res:"_s + resource);
}

void FakeAudioPlayer::playFile(const QString &path)
{
    _play(u"file:"_s + path);
}

void FakeAudioPlayer::finish()
{
    if (!playing)
        return;
    // Reset before the signal, so a slot that starts another playback leaves this true.
    playing = false;
    Q_EMIT finished();
}

// ---- SystemKeepAwake

void SystemKeepAwake::acquire()
{
#ifdef Q_OS_WIN
    // ES_CONTINUOUS keeps the request in force until the next such call from the same thread.
    // Calls are not counted: one release() ends several acquire() calls.
    SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED);
#endif
}

void SystemKeepAwake::release()
{
#ifdef Q_OS_WIN
    SetThreadExecutionState(ES_CONTINUOUS);
#endif
}

} // namespace platform
