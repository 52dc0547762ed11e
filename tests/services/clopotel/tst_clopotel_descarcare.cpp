/*
 * Checks how the bell service names, fetches, verifies and keeps the tracks of a proposed music
 * list. Most tests use ListaFalsa, which serves both the list and the tracks from memory and
 * records each address asked for; its deps go into a ClopotelFixtura, so the files land in a
 * temporary folder. A download returns the number of tracks not obtained, and a second run over
 * the same folder shows which ones are fetched again. The last two tests leave these hooks unset,
 * using the service's own list and then one served by the demo server.
 */
#include "clopotel_fixtura.h"

#include "platform/system/app_error.h"
#include "platform/system/app_settings.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A proposed list served from memory: each track's bytes, and what the list says of it.
struct ListaFalsa
{
    struct Piesa
    {
        QString titlu;
        QByteArray continut;
        // Md5 lists the true digest, Gresita a fixed one that does not match the bytes, Goala an
        // empty string, and Niciuna leaves the key out altogether.
        enum Amprenta { Md5, Gresita, Goala, Niciuna } amprenta = Md5;
        bool faraMarime = false;
        bool lipseste = false;   // the address answers with an error
    };
    QList<Piesa> piese;
    // Addresses in the order asked for, failed ones included; tests clear it between runs.
    QStringList cerute;

    QByteArray json() const
    {
        QJsonArray lista;
        for (int i = 0; i < piese.size(); ++i) {
            const Piesa &p = piese.at(i);
            QJsonObject o{{u"nr"_s, i + 1}, {u"titlu"_s, p.titlu}, {u"url"_s, QString(u"mem://"_s + QString::number(i))}};
            if (!p.faraMarime)
                o.insert(u"marime"_s, p.continut.size());
            if (p.amprenta == Piesa::Md5)
                o.insert(u"md5"_s, QString::fromLatin1(QCryptographicHash::hash(p.continut, QCryptographicHash::Md5).toHex()));
            if (p.amprenta == Piesa::Gresita)
                o.insert(u"md5"_s, u"0123456789abcdef0123456789abcdef"_s);
            if (p.amprenta == Piesa::Goala)
                o.insert(u"md5"_s, QString());
            lista.append(o);
        }
        const QJsonObject album{{u"compozitor"_s, u"J. S. Bach"_s}, {u"piese"_s, lista}};
        return QJsonDocument(QJsonObject{{u"albume"_s, QJsonArray{album}}}).toJson();
    }

    // The closures point to this object, so it must be declared before the fixture that uses them.
    // The list is rebuilt at each call, so a test may change piese between two downloads.
    ClopotelService::Deps deps()
    {
        ClopotelService::Deps d;
        d.listaMuzica = [this]() -> QCoro::Task<QByteArray> { co_return json(); };
        d.descarca = [this](QString url, QString tinta) -> QCoro::Task<> {
            cerute.append(url);
            const Piesa &p = piese.at(url.mid(6).toInt());
            // Thrown before the target is opened, so a missing track writes nothing.
            if (p.lipseste)
                throw AppError(u"HTTP 404"_s);
            QFile f(tinta);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(p.continut);
            co_return;
        };
        return d;
    }
};

// Sorted by name, which is track order thanks to the two-digit numbers; a stray file would show up
// as an extra entry.
QStringList fisiereIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TstClopotelDescarcare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void safeNames_data()
    {
        QTest::addColumn<QJsonObject>("piesa");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("nume");
        QTest::newRow("number and title") << QJsonObject{{u"nr"_s, 3}, {u"titlu"_s, u"Aria"_s}} << 0 << u"03 - Aria.mp3"_s;
        // Without nr the number is the index plus one: 11 becomes 12.
        QTest::newRow("no number") << QJsonObject{{u"titlu"_s, u"Aria"_s}} << 11 << u"12 - Aria.mp3"_s;
        // The outer spaces are dropped and each character that is not allowed becomes a dash.
        QTest::newRow("unsafe characters") << QJsonObject{{u"nr"_s, 1}, {u"titlu"_s, QString::fromUtf16(u" a\\b/c:d*e?f\"g<h>i|j ")}}
                                           << 0 << u"01 - a-b-c-d-e-f-g-h-i-j.mp3"_s;
        // 1e300 does not fit an int, so the name falls back on the index: 4 becomes 05.
        QTest::newRow("number past an integer") << QJsonObject{{u"nr"_s, 1e300}, {u"titlu"_s, u"Aria"_s}} << 4
                                                << u"05 - Aria.mp3"_s;
        // Dots stay but slashes become dashes, so the title remains one file name inside the music
        // folder.
        QTest::newRow("path climbing") << QJsonObject{{u"nr"_s, 1}, {u"titlu"_s, u"../../x"_s}} << 0 << u"01 - ..-..-x.mp3"_s;
    }
    void safeNames()
    {
        QFETCH(QJsonObject, piesa);
        QFETCH(int, index);
        QFETCH(QString, nume);
        QCOMPARE(ClopotelService::_numeSigur(piesa, index), nume);
    }

    void downloadChecksEachTrack()
    {
        ListaFalsa lista;
        lista.piese = {{u"Bună"_s, "aaaa"},
                       {u"Cu md5"_s, "bbbb", ListaFalsa::Piesa::Md5},
                       {u"Coruptă"_s, "cccc", ListaFalsa::Piesa::Gresita},
                       {u"Fără amprentă"_s, "dddd", ListaFalsa::Piesa::Niciuna},
                       {u"Fără mărime"_s, "eeee", ListaFalsa::Piesa::Md5, true},
                       {u"Lipsă"_s, "ffff", ListaFalsa::Piesa::Md5, false, true},
                       {u"Amprentă goală"_s, "gggg", ListaFalsa::Piesa::Goala}};
        ClopotelFixtura f(lista.deps());
        const QString folder = await(f.s().folderMuzica());
        QCOMPARE(folder, f.dir.filePath(u"clopotel/muzica"_s));
        QList<std::tuple<int, int, QString>> progres;
        // Must be registered before the call that warns. Each line covers one message, and the
        // test fails if that message does not come.
        QTest::ignoreMessage(QtWarningMsg, "Muzică: 03 - Coruptă.mp3 — fișier corupt (md5)");
        QTest::ignoreMessage(QtWarningMsg, "Muzică: 06 - Lipsă.mp3 — HTTP 404");
        const int neobtinute = await(f.s().descarcaMuzicaPropusa([&](int i, int n, QString nume) {
            progres.append({i, n, nume});
        }));
        // The track with the wrong digest and the missing one; the other five are kept.
        QCOMPARE(neobtinute, 2);
        // Without a digest or a size a track is fetched as it comes.
        QCOMPARE(fisiereIn(folder), (QStringList{u"01 - Bună.mp3"_s, u"02 - Cu md5.mp3"_s, u"04 - Fără amprentă.mp3"_s,
                                                 u"05 - Fără mărime.mp3"_s, u"07 - Amprentă goală.mp3"_s}));
        // One report for each of the seven tracks, plus a closing one with the index equal to the
        // total and no name.
        QCOMPARE(progres.size(), 8);
        QCOMPARE(progres.first(), std::make_tuple(0, 7, u"01 - Bună.mp3"_s));
        QCOMPARE(progres.last(), std::make_tuple(7, 7, QString()));
        QCOMPARE(lista.cerute.size(), 7);

        // A track of no listed size is fetched again; one of the listed size is kept.
        lista.cerute.clear();
        QTest::ignoreMessage(QtWarningMsg, "Muzică: 03 - Coruptă.mp3 — fișier corupt (md5)");
        QTest::ignoreMessage(QtWarningMsg, "Muzică: 06 - Lipsă.mp3 — HTTP 404");
        QCOMPARE(await(f.s().descarcaMuzicaPropusa({})), 2);
        // Track 3 was rejected and track 6 never came, so neither is on disk; track 5 has no size
        // to compare. The other four match their listed size and are not asked for, even those
        // without a digest.
        QCOMPARE(lista.cerute, (QStringList{u"mem://2"_s, u"mem://4"_s, u"mem://5"_s}));

        // A second run fetches only what is missing or of another size.
        lista.cerute.clear();
        // One byte where the list says four, so the size check must ask for this track again.
        f.fisier(u"clopotel/muzica/02 - Cu md5.mp3"_s, "b");
        lista.piese.resize(2);
        QCOMPARE(await(f.s().descarcaMuzicaPropusa({})), 0);
        QCOMPARE(lista.cerute, QStringList{u"mem://1"_s});
        QFile refacut(folder + u"/02 - Cu md5.mp3"_s);
        QVERIFY(refacut.open(QIODevice::ReadOnly));
        QCOMPARE(refacut.readAll(), QByteArray("bbbb"));
    }

    void badDigestLeavesTheOldFile()
    {
        ListaFalsa lista;
        lista.piese = {{u"Coruptă"_s, "cccc", ListaFalsa::Piesa::Gresita}};
        ClopotelFixtura f(lista.deps());
        // Five bytes against the four listed, so the service does not keep the file on size alone
        // and tries to replace it.
        const QString vechi = f.fisier(u"clopotel/muzica/01 - Coruptă.mp3"_s, "vechi");
        QTest::ignoreMessage(QtWarningMsg, "Muzică: 01 - Coruptă.mp3 — fișier corupt (md5)");
        QCOMPARE(await(f.s().descarcaMuzicaPropusa({})), 1);
        // One entry means that the rejected bytes were not left beside the old file under another
        // name.
        QCOMPARE(fisiereIn(QFileInfo(vechi).path()), QStringList{u"01 - Coruptă.mp3"_s});
        QFile f2(vechi);
        QVERIFY(f2.open(QIODevice::ReadOnly));
        QCOMPARE(f2.readAll(), QByteArray("vechi"));
    }

    void stopAfterTwoOfTenLeavesEight()
    {
        ListaFalsa lista;
        for (int i = 0; i < 10; ++i)
            lista.piese.append({u"Piesa %1"_s.arg(i + 1), QByteArray(10, char('a' + i))});
        ClopotelFixtura f(lista.deps());
        const int rest = await(f.s().descarcaMuzicaPropusa([&](int i, int, QString) {
            // Index 1 is the second track, which is still completed, so two files are kept and 10
            // - 2 = 8 remain.
            if (i == 1)
                f.s().opresteDescarcarea();
        }));
        QCOMPARE(rest, 8);
        QCOMPARE(fisiereIn(await(f.s().folderMuzica())).size(), 2);
        // The next press goes on where it stopped.
        lista.cerute.clear();
        // The stop applies to the run it interrupted; this one starts afresh, keeps the two files
        // already of the right size and asks for the other eight.
        QCOMPARE(await(f.s().descarcaMuzicaPropusa({})), 0);
        QCOMPARE(lista.cerute.size(), 8);
    }

    void chosenFolderIsUsedAndMade()
    {
        ListaFalsa lista;
        lista.piese = {{u"Bună"_s, "aaaa"}};
        ClopotelFixtura f(lista.deps());
        // Neither of the two folder levels exists yet, so the download has to create both.
        f.s().setari.muzicaFolder = f.dir.filePath(u"ales/adanc"_s);
        QCOMPARE(await(f.s().descarcaMuzicaPropusa({})), 0);
        QCOMPARE(fisiereIn(f.s().setari.muzicaFolder), QStringList{u"01 - Bună.mp3"_s});
    }

    void unreadableListFailsTheWholeDownload()
    {
        ClopotelService::Deps d;
        d.listaMuzica = []() -> QCoro::Task<QByteArray> { co_return QByteArray("nu e json"); };
        ClopotelFixtura f(std::move(d));
        // A list that cannot be read has no tracks to count, so the failure is an exception and
        // not a number.
        QVERIFY_THROWS_EXCEPTION(AppError, await(f.s().descarcaMuzicaPropusa({})));
    }

    // The carried list names its music but holds no addresses yet: a download of it fails as a
    // whole rather than report that everything came.
    void carriedListNamesItsMusicAndFetchesNothing()
    {
        ClopotelFixtura f(ClopotelService::Deps{});
        QSettings store(f.dir.filePath(u"app.ini"_s), QSettings::IniFormat);
        // Points the application settings at a new file, so a list address stored elsewhere under
        // kCheieListaMuzica cannot take the place of the carried list.
        platform::setAppSettingsFile(store.fileName());
        const ClopotelService::ListaPropusa lista = await(f.s().listaPropusa());
        QCOMPARE(lista.album.value(u"compozitor"_s).toString(), u"Johann Sebastian Bach"_s);
        QCOMPARE(lista.album.value(u"pianist"_s).toString(), u"Kimiko Ishizaka"_s);
        QVERIFY(lista.piese.isEmpty());
        QList<int> progres;
        // The exception comes before the first progress report, which the empty progres confirms
        // at the end.
        QVERIFY_THROWS_EXCEPTION(AppError, await(f.s().descarcaMuzicaPropusa([&](int i, int, QString) { progres.append(i); })));
        platform::setAppSettingsFile(QString());
        QVERIFY(progres.isEmpty());
    }

    // The real client against the stand-in's synthetic set: one wrong digest, one missing.
    void downloadFromTheStandIn()
    {
        DemoFixture demo;
        // With this key set, the service reads its list from the demo server instead of the
        // carried one. The address is good only while demo lives, so the key is removed at the
        // end.
        platform::appSettings().setValue(ClopotelService::kCheieListaMuzica, QString(demo.baseUrl() + u"/muzica/lista.json"_s));
        ClopotelFixtura f(ClopotelService::Deps{});
        const ClopotelService::ListaPropusa lista = await(f.s().listaPropusa());
        QCOMPARE(lista.piese.size(), 5);
        QCOMPARE(lista.album.value(u"compozitor"_s).toString(), u"Set sintetic de probă"_s);
        QTest::ignoreMessage(QtWarningMsg, "Muzică: 03 - Variația 2.mp3 — fișier corupt (md5)");
        // Only the start of this warning is matched, as the rest is the transfer's own error text.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Muzică: 04 - Variația 3.mp3 — "_s));
        // Track 3 fails its digest and track 4 cannot be fetched, which leaves three of the five
        // on disk.
        QCOMPARE(await(f.s().descarcaMuzicaPropusa({})), 2);
        QCOMPARE(fisiereIn(await(f.s().folderMuzica())),
                 (QStringList{u"01 - Aria.mp3"_s, u"02 - Variația 1.mp3"_s, u"05 - Variația 4.mp3"_s}));
        platform::appSettings().remove(ClopotelService::kCheieListaMuzica);
    }
};

QTEST_GUILESS_MAIN(TstClopotelDescarcare)
#include "tst_clopotel_descarcare.moc"
