#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QSoundEffect;

namespace platform {

// One audio output for short sounds and whole tracks: a new playback cuts off the one before.
// play*() throws `AppError` when playback cannot start (no audio device, unreadable file);
// `finished` is emitted when a playback reaches its natural end, never after stop().
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioPlayer() override = default;

    virtual void stop() = 0;
    // 0 to 1; values outside are clamped.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    // A WAV carried in the resources, as ":/assets/sounds/gong.wav".
    virtual void playResource(const QString &resource) = 0;
    // A sound file on disk (mp3, wav, m4a, aac, ogg, flac as the system's codecs allow).
    virtual void playFile(const QString &path) = 0;

Q_SIGNALS:
    void finished();
};

// QtMultimedia: resource WAVs through QSoundEffect, files through QMediaPlayer. On a machine
// without any audio output it refuses to play instead of failing later in silence.
class SystemAudioPlayer final : public AudioPlayer
{
    Q_OBJECT
public:
    explicit SystemAudioPlayer(QObject *parent = nullptr);
    ~SystemAudioPlayer() override;

    void stop() override;
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void playResource(const QString &resource) override;
    void playFile(const QString &path) override;

    static bool hasAudioOutput();

private:
    void _ensureMedia();

    double m_volume = 1.0;
    bool m_stopping = false;
    QSoundEffect *m_effect = nullptr;
    QMediaPlayer *m_media = nullptr;
    QAudioOutput *m_output = nullptr;
};

// Remembers what it was asked; tests end a playback with finish() or make the next play fail.
class FakeAudioPlayer final : public AudioPlayer
{
    Q_OBJECT
public:
    using AudioPlayer::AudioPlayer;

    void stop() override;
    void setVolume(double volume) override;
    double volume() const override { return m_volume; }
    void playResource(const QString &resource) override;
    void playFile(const QString &path) override;

    // The playback in progress reaches its end.
    void finish();

    QStringList played;           // "res:<resource>" or "file:<path>", in order
    QList<double> volumes;        // every volume set, in order
    int stops = 0;
    bool playing = false;
    QString failNextWith;         // the next play throws AppError with this text

private:
    void _play(const QString &what);

    double m_volume = 1.0;
};

// Keeps the PC awake (display on, no sleep) while held. Elsewhere than on Windows a no-op.
class KeepAwake
{
public:
    virtual ~KeepAwake() = default;
    virtual void acquire() = 0;
    virtual void release() = 0;
};

class SystemKeepAwake final : public KeepAwake
{
public:
    void acquire() override;
    void release() override;
};

class FakeKeepAwake final : public KeepAwake
{
public:
    void acquire() override { held = true; ++acquired; }
    void release() override { held = false; ++released; }

    bool held = false;
    int acquired = 0;
    int released = 0;
};

} // namespace platform
