#include "platform/pdf/pdf_document.h"
#include "support/sample_file.h"
#include "platform/system/app_error.h"
#include "platform/system/standard_folders.h"
#include "services/pdf_secretariat_situatie_service.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject date()
{
    return QJsonDocument::fromJson(R"({
        "an_scolar_label": "2025/2026",
        "elev": {"nume_prenume": "Popescu, Ana-Maria.", "cnp": "6050312400010", "nume_clasa": " a VII-a B ",
                 "unitate_pj": "Școala Gimnazială Nr. 1 Lumora", "data_si_locul_nasterii": "12.03.2005, Iași",
                 "nationalitatea": "română", "tata": " Popescu Ion ", "mama": "Popescu Elena"},
        "unitate": {"cif": "RO 123-45", "director": "Marin Ioana", "secretar": "Dobre Vasile"},
        "discipline": [
            {"disciplina": " Matematică ", "note": [{"nota": 9, "data": "2026-03-05"}, {"nota": "10", "data": "2026-03-12"},
                                                 {"nota": "", "data": "2026-03-13"}],
             "absente": [{"data": "2025-10-12", "motivat": false}, {"data": "2025-10-13", "motivat": true}]},
            {"disciplina": ""}
        ]})")
        .object();
}

pdf::LayoutInfo asaza(const QJsonObject &d, std::optional<QDate> cand = std::nullopt,
                      std::optional<qint64> nr = std::nullopt)
{
    pdf::Document doc;
    PdfSecretariatSituatieService::compune(doc, cand, d, u"Premiul I"_s, nr);
    return doc.layout(pdf::Document::Record::Items);
}

} // namespace

class TestPdfSecretariatSituatie : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { platform::setUserFoldersRootForTests(std::nullopt); }

    void ddMm_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("zi");
        QTest::newRow("date") << u"2026-03-05"_s << u"05-III"_s;
        QTest::newRow("with time") << u"2026-01-07 10:00:00"_s << u"07-I"_s;
        QTest::newRow("iso time") << u"2026-12-24T08:00:00"_s << u"24-XII"_s;
        QTest::newRow("not a date") << u"ieri"_s << u"ieri"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void ddMm()
    {
        QFETCH(QString, data);
        QFETCH(QString, zi);
        QCOMPARE(PdfSecretariatSituatieService::formatDdMm(data), zi);
    }

    void textele()
    {
        const QJsonObject d = date()[u"discipline"_s].toArray()[0].toObject();
        QCOMPARE(PdfSecretariatSituatieService::formatNote(d[u"note"_s].toArray()), u"9/05-III, 10/12-III"_s);
        QCOMPARE(PdfSecretariatSituatieService::formatNote({QJsonObject{{u"nota"_s, 9}}}), u"9/"_s);
        // The shared reading: true and 1 are excused, the text "1" is not.
        const QJsonArray absente{QJsonObject{{u"data"_s, u"2025-10-12"_s}, {u"motivat"_s, false}},
                                 QJsonObject{{u"data"_s, u"2025-10-13"_s}, {u"motivat"_s, true}},
                                 QJsonObject{{u"data"_s, u"2025-10-14"_s}, {u"motivat"_s, 1}},
                                 QJsonObject{{u"data"_s, u"2025-10-15"_s}, {u"motivat"_s, u"1"_s}},
                                 QJsonObject{{u"motivat"_s, true}}};
        QCOMPARE(PdfSecretariatSituatieService::formatAbsente(absente), u"12-X, (13-X), (14-X), 15-X"_s);
        QCOMPARE(PdfSecretariatSituatieService::formatAbsente({}), QString());
    }

    void documentul()
    {
        const pdf::LayoutInfo info = asaza(date(), QDate(2026, 5, 4), 123);
        QCOMPARE(info.pageCount, 1);
        const QString text = info.pageText(1);
        QVERIFY2(text.startsWith(u"ROMÂNIA\nMINISTERUL EDUCAȚIEI ȘI CERCETĂRII\nȘcoala Gimnazială Nr. 1 Lumora\n"
                                 u"(unitatea de învățământ)\nC.I.F. "_s),
                 qPrintable(text));
        QVERIFY(text.contains(u"Nr. 123 din 04.05.2026"_s));
        QVERIFY(text.contains(u"pentru anul școlar 2025/2026\nclasa a VII-a B\nPOPESCU, ANA-MARIA."_s));
        QVERIFY(text.contains(u"Matematică\n9/05-III, 10/12-III\n12-X, (13-X)"_s));
        QVERIFY(text.contains(u"\n-\n"_s)); // a discipline without a name
        QVERIFY(text.contains(u"Numele și prenumele\ntatălui\nPopescu Ion\n"_s));
        QVERIFY(text.contains(u"DIRECTOR,\nMarin Ioana"_s));
        QVERIFY(text.endsWith(u"LS."_s));
        // CIF digits fill the last five of eight boxes.
        QVERIFY(text.contains(u"C.I.F. \n1\n2\n3\n4\n5\n"_s) || text.contains(u"C.I.F.\n1\n2\n3\n4\n5\n"_s));
        QCOMPARE(info.tagged(u"cnp"_s).first().rect.width(), 13 * 18.0);
        QVERIFY(info.tagged(u"mentiuni"_s).first().rect.height() >= 24);
    }

    void numarPeste32DeBiti()
    {
        // The registration number reaches the page whole, not narrowed.
        QVERIFY(asaza(date(), QDate(2026, 5, 4), 9000000007LL).pageText(1).contains(u"Nr. 9000000007 din"_s));
    }

    void lipsuri()
    {
        QJsonObject d = date();
        QJsonObject elev = d[u"elev"_s].toObject();
        elev.remove(u"cnp"_s);
        d[u"elev"_s] = elev;
        d[u"unitate"_s] = QJsonObject{{u"antet"_s, u"Str. Florilor 1"_s}};
        d[u"discipline"_s] = QJsonArray();
        const QString text = asaza(d).pageText(1);
        QVERIFY(text.contains(u"Nr. ____ din ____________"_s));
        QVERIFY(text.contains(u"0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0"_s));
        QVERIFY(text.contains(u"Str. Florilor 1"_s));
        QVERIFY(text.contains(u"Disciplina de studiu\nNote\nAbsențe\nMențiuni"_s));
    }

    // The boxes hold the digits of a CNP written in groups, none cut off.
    void cnpInGrupe()
    {
        QJsonObject d = date();
        QJsonObject elev = d[u"elev"_s].toObject();
        elev.insert(u"cnp_formatat"_s, u"6 050312-400010"_s);
        d[u"elev"_s] = elev;
        const QString text = asaza(d).pageText(1);
        QVERIFY2(text.contains(u"6\n0\n5\n0\n3\n1\n2\n4\n0\n0\n0\n1\n0"_s), qPrintable(text));
    }

    // A key the server sends as null counts as missing: its fallback or default, not an empty text.
    void cheiNule()
    {
        QJsonObject d = date();
        QJsonObject elev = d[u"elev"_s].toObject();
        elev.insert(u"cnp_formatat"_s, QJsonValue::Null);
        d[u"elev"_s] = elev;
        d[u"unitate"_s] = QJsonObject{{u"minister"_s, QJsonValue::Null}};
        const QString text = asaza(d).pageText(1);
        QVERIFY2(text.contains(u"6\n0\n5\n0\n3\n1\n2\n4\n0\n0\n0\n1\n0"_s), qPrintable(text));
        QVERIFY(text.startsWith(u"ROMÂNIA\nMINISTERUL EDUCAȚIEI ȘI CERCETĂRII\n"_s));
        // Given but empty, the ministry line stays empty.
        d[u"unitate"_s] = QJsonObject{{u"minister"_s, QString()}};
        QVERIFY(asaza(d).pageText(1).startsWith(u"ROMÂNIA\nȘcoala Gimnazială"_s));
    }

    void tipGresit_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QJsonValue>("valoare");
        QTest::newRow("elev text") << u"elev"_s << QJsonValue(u"x"_s);
        QTest::newRow("unitate list") << u"unitate"_s << QJsonValue(QJsonArray());
        QTest::newRow("discipline map") << u"discipline"_s << QJsonValue(QJsonObject());
        QTest::newRow("discipline entry") << u"discipline"_s << QJsonValue(QJsonArray{1});
        // A mark or an absence that is not a map never vanishes from the paper unseen.
        QTest::newRow("mark entry") << u"discipline"_s
                                    << QJsonValue(QJsonArray{QJsonObject{{u"note"_s, QJsonArray{9}}}});
        QTest::newRow("absence entry") << u"discipline"_s
                                       << QJsonValue(QJsonArray{QJsonObject{{u"absente"_s, QJsonArray{u"2025-10-12"_s}}}});
    }

    void tipGresit()
    {
        QFETCH(QString, cheie);
        QFETCH(QJsonValue, valoare);
        QJsonObject d = date();
        d[cheie] = valoare;
        QVERIFY_THROWS_EXCEPTION(AppError, asaza(d));
    }

    void salvare()
    {
        const QString cale = PdfSecretariatSituatieService::genereazaSiSalveaza(QDate(2026, 5, 4), date(), u"  "_s, 7);
        const QFileInfo fi(cale);
        QVERIFY(fi.exists());
        // Beside the program (in tests its stand-in inside the test's home).
        QCOMPARE(fi.dir().dirName(), u"veridan3_secretariat"_s);
        QCOMPARE(QFileInfo(fi.dir().absolutePath()).dir().dirName(), u"program"_s);
        QVERIFY2(fi.fileName().startsWith(u"SITUATIE_SCOLARA_Popescu_Ana-Maria_"_s), qPrintable(fi.fileName()));
        QVERIFY(fi.fileName().endsWith(u".pdf"_s));
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        saveSample(u"veridan_situatie_scolara.pdf"_s, pdf);
        f.close();
        QFile::remove(cale);
    }

    // A null name is a missing one: the file is named after "elev".
    void numeNul()
    {
        QJsonObject d = date();
        QJsonObject elev = d[u"elev"_s].toObject();
        elev.insert(u"nume_prenume"_s, QJsonValue::Null);
        d[u"elev"_s] = elev;
        const QString cale = PdfSecretariatSituatieService::genereazaSiSalveaza(std::nullopt, d, QString(), std::nullopt);
        QVERIFY2(QFileInfo(cale).fileName().startsWith(u"SITUATIE_SCOLARA_elev_2"_s), qPrintable(cale));
        QFile::remove(cale);
    }

    // Where the folder beside the program cannot be made, Documents; where that cannot be made
    // either, the write fails and says so.
    void folderBlocat()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Documents"_s) && QDir(acasa.path()).mkpath(u"program"_s));
        QFile blocaj(acasa.filePath(u"program/veridan3_secretariat"_s));
        QVERIFY(blocaj.open(QIODevice::WriteOnly));
        blocaj.close();
        platform::setUserFoldersRootForTests(acasa.path());
        const QString cale = PdfSecretariatSituatieService::genereazaSiSalveaza(std::nullopt, date(), QString(), 1);
        QCOMPARE(QFileInfo(cale).absolutePath(), acasa.filePath(u"Documents/veridan3_secretariat"_s));
        QVERIFY(QFile::remove(cale) && QDir(acasa.filePath(u"Documents"_s)).rmdir(u"veridan3_secretariat"_s));

        QFile blocajDocumente(acasa.filePath(u"Documents/veridan3_secretariat"_s));
        QVERIFY(blocajDocumente.open(QIODevice::WriteOnly));
        blocajDocumente.close();
        try {
            PdfSecretariatSituatieService::genereazaSiSalveaza(std::nullopt, date(), QString(), 1);
            QFAIL("the write should fail");
        } catch (const AppError &e) {
            QVERIFY2(e.message().startsWith(u"Nu s-a putut salva situația școlară: "_s), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestPdfSecretariatSituatie)
#include "tst_pdf_secretariat_situatie.moc"
