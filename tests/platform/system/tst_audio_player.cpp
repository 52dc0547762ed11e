#include "platform/system/app_error.h"
#include "platform/system/audio_player.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The real player over QtMultimedia: it plays the carried sounds where there is an audio
// output, and refuses with an error (never a crash or a hang) where there is none.
class TstAudioPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builtInSoundsAreCarried()
    {
        for (const char16_t *nume : {u"clopotel_clasic.wav", u"sonerie_electronica.wav", u"carillon.wav", u"gong.wav", u"avertizare.wav"})
            QVERIFY(QFile::exists(u":/assets/sounds/"_s + QString::fromUtf16(nume)));
    }

    void refusesWithoutAnOutputOrAFile()
    {
        platform::SystemAudioPlayer player;
        player.setVolume(3.0);
        QCOMPARE(player.volume(), 1.0);
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(AppError, player.playFile(dir.filePath(u"lipsa.mp3"_s)));
        if (platform::SystemAudioPlayer::hasAudioOutput())
            return;
        QVERIFY_THROWS_EXCEPTION(AppError, player.playResource(u":/assets/sounds/gong.wav"_s));
        player.stop();
    }

    void playsAShortSoundToItsEnd()
    {
        if (!platform::SystemAudioPlayer::hasAudioOutput())
            QSKIP("no audio output on this machine");
        platform::SystemAudioPlayer player;
        QSignalSpy sfarsit(&player, &platform::AudioPlayer::finished);
        player.setVolume(0.1);
        player.playResource(u":/assets/sounds/avertizare.wav"_s);
        QVERIFY(sfarsit.wait(5000));
    }
};

QTEST_GUILESS_MAIN(TstAudioPlayer)
#include "tst_audio_player.moc"
