/*
 * Builds a bell service whose surroundings the tests control, and turns its lessons and events
 * into short text for comparison. The constructor hands its dependencies to refa, which fills in
 * the fakes, the clock and the settings store and then creates the service; a later refa repeats
 * this over the same folder and settings. The service's closures read acum and append to pauze in
 * the fixture itself, so the fixture must stay at one address while the service lives.
 */
#pragma once

#include "platform/system/audio_player.h"
#include "services/clopotel_service.h"
#include "support/demo_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

// A bell with fake players, a fake keep-awake, its own settings file and folder, a clock the
// test sets and pauses that return at once (their lengths are recorded).
struct ClopotelFixtura
{
    // Declared before store, whose path is built from it, and before svc, so the folder is removed
    // only after both are gone.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    QDateTime acum{QDate(2025, 3, 5), QTime(7, 0)};   // a Wednesday
    platform::FakeAudioPlayer *clopotel = nullptr;
    platform::FakeAudioPlayer *muzica = nullptr;
    platform::FakeKeepAwake *treaz = nullptr;
    // Kept across refa, so lengths recorded before a restart stay in the list.
    QList<int> pauze;
    std::unique_ptr<ClopotelService> svc;

    explicit ClopotelFixtura(ClopotelService::Deps extra = {})
        : store(std::make_unique<QSettings>(dir.filePath(QStringLiteral("setari.ini")), QSettings::IniFormat))
    {
        refa(std::move(extra));
    }

    // A new service over the same settings file (a restart of the program).
    void refa(ClopotelService::Deps deps = {})
    {
        // The old service goes before its successor is built over the same store; player and
        // keep-awake pointers a test copied earlier must be read again after this.
        svc.reset();
        clopotel = new platform::FakeAudioPlayer;
        muzica = new platform::FakeAudioPlayer;
        auto fakeTreaz = std::make_unique<platform::FakeKeepAwake>();
        // Taken before the move below, since fakeTreaz is empty afterwards.
        treaz = fakeTreaz.get();
        // Reads acum at each call, so la and ziua take effect without a rebuild.
        deps.ceas = [this] { return acum; };
        deps.playerClopotel = clopotel;
        deps.playerMuzica = muzica;
        deps.treaz = std::move(fakeTreaz);
        deps.setari = store.get();
        deps.folderDate = dir.path();
        deps.pauza = [this](int ms) -> QCoro::Task<> {
            pauze.append(ms);
            co_return;
        };
        // A wait of exactly 15000 ms is cut to 20 ms to keep tests short; another value, say 50,
        // passes through unchanged.
        if (deps.asteptareSfarsit == std::chrono::milliseconds(15000))
            deps.asteptareSfarsit = std::chrono::milliseconds(20);
        deps.samanta = 7;
        svc = std::make_unique<ClopotelService>(std::move(deps));
    }

    ClopotelService &s() { return *svc; }

    // Changes the time and keeps the date, while ziua does the reverse: la(8, 0) on a fresh
    // fixture gives 5 March 2025, 08:00:00.
    void la(int ora, int minut, int secunda = 0) { acum.setTime(QTime(ora, minut, secunda)); }
    void ziua(const QDate &zi) { acum.setDate(zi); }

    void calendar(QJsonArray program, QJsonArray intervale = {}, QJsonArray module = {}, QJsonArray libere = {})
    {
        const QJsonObject data{{QStringLiteral("program"), program},
                               {QStringLiteral("module"), module},
                               {QStringLiteral("zile_libere"), libere},
                               {QStringLiteral("interval_zile"), intervale}};
        awaitVoid(svc->actualizeazaCalendar(data));
    }

    // The main seat's programme of shift 1 with these members over the defaults.
    static QJsonObject program(QJsonObject membri = {})
    {
        // insert replaces a key that is already there, so passing schimb 2 gives shift 2 and
        // leaves structura as set here.
        QJsonObject p{{QStringLiteral("structura"), QString()}, {QStringLiteral("schimb"), 1}};
        for (auto it = membri.begin(); it != membri.end(); ++it)
            p.insert(it.key(), it.value());
        return p;
    }

    static QJsonObject interval(int zi, const char *start, const char *stop, const char *structura = "")
    {
        return QJsonObject{{QStringLiteral("structura"), QString::fromUtf8(structura)},
                           {QStringLiteral("schimb"), 1},
                           {QStringLiteral("zi"), zi},
                           {QStringLiteral("start"), QString::fromUtf8(start)},
                           {QStringLiteral("stop"), QString::fromUtf8(stop)}};
    }

    QString fisier(const QString &relativ, const QByteArray &continut = "x")
    {
        const QString path = dir.filePath(relativ);
        // QFile does not create folders, so the parents are made first; an existing file is
        // overwritten.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(continut);
        return path;
    }
};

// The lessons as "08:00-08:50 09:00-09:50 ...".
inline QString oreText(const QList<OraClopotel> &ore)
{
    QStringList parti;
    for (const OraClopotel &o : ore)
        parti.append(ClopotelService::hhmm(o.start) + u'-' + ClopotelService::hhmm(o.sfarsit));
    return parti.join(u' ');
}

// The events as "08:00 ora Începe ora 1|...".
inline QStringList evenimenteText(const QList<EvenimentClopotel> &lista)
{
    QStringList parti;
    for (const EvenimentClopotel &e : lista)
        parti.append(ClopotelService::hhmm(e.minut) + u' ' + e.tip + u' ' + e.text);
    return parti;
}
