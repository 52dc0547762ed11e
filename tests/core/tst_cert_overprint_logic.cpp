/*
 * Checks what a certificate overprint prints and where its PDF goes: field values worked out from
 * a JSON record, the step arithmetic of three sliders, the export file name, and the folders for
 * the opened file and its copy. The first three run from tables, where a function ending in _data
 * fills the rows and its namesake fetches the columns by name for each row. The folder test writes
 * real files under a temporary home, with the platform's user folders redirected to it, and lifts
 * that redirection at its end.
 */
#include "core/cert_competente/cert_valori.h"
#include "core/overprint/overprint_layout.h"
#include "core/overprint/overprint_tiparire.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TstCertOverprintLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's standard paths move to test locations before the first test runs, so nothing lands
    // among the user's own application data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void fieldValues_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("value");
        // The empty initial must leave no double blank, and the two blanks inside prenume shrink
        // to one: "Pop Ana Maria". The "X" in nume_prenume shows that the joined parts win while
        // nume has text.
        const QByteArray nume = R"({"nume":" Pop ","initiala":"","prenume":"  Ana  Maria ","nume_prenume":"X"})";
        QTest::newRow("nume joined once") << nume << u"nume"_s << u"Pop Ana Maria"_s;
        // A nume holding just a blank counts as missing, so nume_prenume is used, trimmed.
        QTest::newRow("nume falls back") << QByteArray(R"({"nume":" ","nume_prenume":" Pop Ion "})") << u"nume"_s
                                         << u"Pop Ion"_s;
        // sex is looked at before cnp, in either letter case: "f" gives "-rei" although a cnp
        // starting with 5 belongs to a man. In the next row sex is blank, so the leading 6 of the
        // cnp decides.
        QTest::newRow("titlu, small f") << QByteArray(R"({"sex":"f","cnp":"5"})") << u"titlu"_s << u"-rei"_s;
        QTest::newRow("titlu, cnp 6") << QByteArray(R"({"sex":" ","cnp":"6080303"})") << u"titlu"_s << u"-rei"_s;
        QTest::newRow("titlu, nothing") << QByteArray("{}") << u"titlu"_s << u"-lui"_s;
        // With nothing known about the person this field stays empty, whereas titlu just above
        // falls back to "-lui".
        QTest::newRow("gen_absolvent, nothing") << QByteArray("{}") << u"gen_absolvent"_s << QString();
        QTest::newRow("gen_absolvent, woman") << QByteArray(R"({"cnp":"2"})") << u"gen_absolvent"_s << u"ă"_s;
        // The record's own nr_certificat, "A", is passed over in favour of nr_inregistrare.
        QTest::newRow("nr_certificat is the register number")
            << QByteArray(R"({"nr_certificat":"A","nr_inregistrare":" 114 "})") << u"nr_certificat"_s << u"114"_s;
        const QByteArray iso = R"({"data_eliberarii":"2024-06-05"})";
        QTest::newRow("data_zi") << iso << u"data_zi"_s << u"05"_s;
        QTest::newRow("data_luna") << iso << u"data_luna"_s << u"06"_s;
        QTest::newRow("data_an") << iso << u"data_an"_s << u"2024"_s;
        QTest::newRow("data_an2") << iso << u"data_an2"_s << u"24"_s;
        QTest::newRow("data_luna_text") << iso << u"data_luna_text"_s << u"iunie"_s;
        // Parts are taken from a year-first date alone. A day-first date gives empty parts, so no
        // wrong slice of it gets printed.
        const QByteArray ro = R"({"data_eliberarii":"05.06.2024"})";
        QTest::newRow("ro data_zi") << ro << u"data_zi"_s << QString();
        QTest::newRow("ro data_an") << ro << u"data_an"_s << QString();
        QTest::newRow("ro data_luna_text") << ro << u"data_luna_text"_s << QString();
        // Short codes are filled with hyphens on the left up to ten characters: six hyphens and
        // "1234". An empty code stays empty and gets no hyphens.
        QTest::newRow("cif of four") << QByteArray(R"({"cif":"1234"})") << u"cif"_s << u"------1234"_s;
        QTest::newRow("cif of ten") << QByteArray(R"({"cif":"RO12345678"})") << u"cif"_s << u"RO12345678"_s;
        QTest::newRow("cif empty") << QByteArray(R"({"cif":""})") << u"cif"_s << QString();
        // The diplomas' own derived fields are plain keys here.
        QTest::newRow("loc_judet is a key") << QByteArray(R"({"loc_nastere":"A","loc_judet":" B "})") << u"loc_judet"_s
                                            << u"B"_s;
        QTest::newRow("judet_nastere") << QByteArray(R"({"judet_nastere":" Prahova"})") << u"judet_nastere"_s
                                       << u"Prahova"_s;
        QTest::newRow("missing key") << QByteArray("{}") << u"limba"_s << QString();
        QTest::newRow("number") << QByteArray(R"({"punctaj_mediu":82})") << u"punctaj_mediu"_s << u"82"_s;
    }
    void fieldValues()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, camp);
        QFETCH(QString, value);
        QCOMPARE(cert_valori::valoareCurenta(QJsonDocument::fromJson(record).object(), camp), value);
    }

    void sliders_data()
    {
        // The rows bear out a start value plus step times size for each slider. Size is 6 + 0.5
        // per step, so 11 stands at step 10; pitch is 3 + 0.1 per step, so 5.1 stands at step 21;
        // width moves by 1 from 0. Stored values above the range stand at the last step, as 30
        // does at step 32.
        QTest::addColumn<int>("glisor"); // 0 size, 1 width, 2 pitch
        QTest::addColumn<double>("stocat");
        QTest::addColumn<int>("treapta");
        QTest::addColumn<double>("mutat");
        QTest::addColumn<int>("laTreapta");
        QTest::newRow("size 11") << 0 << 11.0 << 10 << 6.5 << 1;      // 6.5 is stored as 7
        QTest::newRow("size above range") << 0 << 30.0 << 32 << 21.5 << 31; // 21.5 as 22
        QTest::newRow("size 7.5") << 0 << 7.0 << 2 << 8.0 << 4;
        QTest::newRow("width none") << 1 << 0.0 << 0 << 37.0 << 37;
        QTest::newRow("width above range") << 1 << 200.0 << 150 << 150.0 << 150;
        QTest::newRow("pitch 5.1") << 2 << 5.1 << 21 << 3.1 << 1;
        // An unset pitch is stored as 0 and goes through pasAfisat first; without that it would
        // stand at the low end instead of at step 30.
        QTest::newRow("pitch unset stands at 6") << 2 << overprint::pasAfisat(0) << 30 << 12.0 << 90;
    }
    void sliders()
    {
        QFETCH(int, glisor);
        QFETCH(double, stocat);
        QFETCH(int, treapta);
        QFETCH(double, mutat);
        QFETCH(int, laTreapta);
        const overprint::Glisor g = glisor == 0 ? cert_valori::kGlisorMarime
            : glisor == 1                       ? cert_valori::kGlisorLatime
                                                : cert_valori::kGlisorPas;
        QCOMPARE(g.treapta(stocat), treapta);
        const double valoare = g.valoare(laTreapta);
        // mutat is the position on the slider, and size alone is rounded to a whole number on the
        // way back, halves upward: step 31 is 21.5 and yields 22. QCOMPARE allows doubles a tiny
        // relative difference, which the 0.1 steps of the pitch need.
        QCOMPARE(valoare, glisor == 0 ? std::round(mutat) : mutat);
    }

    void exportNames_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("fundal");
        QTest::addColumn<QString>("nume");
        // Each run of characters outside plain letters becomes one underscore, so " - " shrinks to
        // "_". The double underscore comes from the separator after the prefix followed by the
        // replaced "Ș".
        QTest::newRow("diacritics, blanks, hyphens")
            << QByteArray(R"({"nume":"Ștefănescu - Pop  Ana"})") << false << u"certificat__tef_nescu_Pop_Ana_real-101502.pdf"_s;
        QTest::newRow("background on") << QByteArray(R"({"nume":"Pop"})") << true
                                       << u"certificat_Pop_TEST_cu_fundal-101502.pdf"_s;
        QTest::newRow("no nume") << QByteArray("{}") << false << u"certificat_certificat_real-101502.pdf"_s;
    }
    void exportNames()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, fundal);
        QFETCH(QString, nume);
        QCOMPARE(overprint::numeExport(u"certificat"_s, u"certificat"_s, QJsonDocument::fromJson(record).object(), 0,
                                       fundal, QTime(10, 15, 2)),
                 nume);
    }

    // The file is opened from the temporary folder; the copy goes to Downloads when it can be
    // written there, else Documents; the message names the file, in the same words either way.
    void exportFolders()
    {
        QTemporaryDir acasa;
        // Both folders must exist beforehand, because the choice between them depends on whether
        // Downloads can be written.
        QVERIFY(QDir(acasa.path()).mkpath(u"Documents"_s) && QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        const QString descarcari = platform::downloadsFolder();
        const QString documente = platform::documentsFolder();
        const QString nume = u"certificat_Pop_real-101502.pdf"_s;

        const overprint::ExportCuCopie a = overprint::scrieExportCuCopie("%PDF-1.4 a", nume);
        QVERIFY(a.inDescarcari);
        QCOMPARE(QFileInfo(a.copie).absolutePath(), descarcari);
        QVERIFY(!a.cale.startsWith(descarcari) && QFile::exists(a.cale));
        QCOMPARE(overprint::mesajExportDeschis(a), u"PDF deschis. Copie salvată în Descărcări:\n"_s + QFileInfo(a.copie).fileName());

        // The same second again: a counter, never over the earlier files.
        const overprint::ExportCuCopie b = overprint::scrieExportCuCopie("%PDF-1.4 b", nume);
        QVERIFY(b.cale != a.cale && b.copie != a.copie);
        QCOMPARE(QFileInfo(b.copie).fileName(), u"certificat_Pop_real-101502-2.pdf"_s);
        // Reading the first copy back shows that the second export left its content alone, not
        // merely that the names differ.
        QFile prima(a.copie);
        QVERIFY(prima.open(QIODevice::ReadOnly));
        QCOMPARE(prima.readAll(), QByteArray("%PDF-1.4 a"));

        // Removing Downloads forces the fallback to Documents. The name has no counter there,
        // since the two earlier copies went to the other folder.
        QVERIFY(QDir(descarcari).removeRecursively());
        const overprint::ExportCuCopie c = overprint::scrieExportCuCopie("%PDF-1.4 c", nume);
        QVERIFY(!c.inDescarcari);
        QCOMPARE(QFileInfo(c.copie).absolutePath(), documente);
        QCOMPARE(overprint::mesajExportDeschis(c), u"PDF deschis. Copie salvată în Descărcări:\n"_s
                                                       + u"certificat_Pop_real-101502.pdf"_s);
        // An empty copy path means that no copy was made, and the message then drops its second
        // sentence.
        QCOMPARE(overprint::mesajExportDeschis({c.cale, QString(), false}), u"PDF deschis."_s);
        // The copies vanish with the temporary home, but the opened files have to be deleted one
        // by one.
        for (const QString &f : {a.cale, b.cale, c.cale})
            QFile::remove(f);
        // Clearing the override keeps later code in this process from being sent to a home that is
        // about to be deleted.
        platform::setUserFoldersRootForTests(std::nullopt);
    }
};

QTEST_MAIN(TstCertOverprintLogic)
#include "tst_cert_overprint_logic.moc"
