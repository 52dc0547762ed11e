#include <QFile>
#include <QTest>

#include "core/orar/asc_import_service.h"

using namespace Qt::StringLiterals;

// The stand-in's aSc workbook (demo_server/data/orar_asc_demo.xlsx), written once with the
// project's XLSX writer: it holds one cell of every kind the import dialog settles.
class TestCaietAscDemo : public QObject
{
    Q_OBJECT

private slots:
    void citit()
    {
        QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../demo_server/data/orar_asc_demo.xlsx"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const AscOrar o = AscImportService::parse(f.readAll());
        // "5A" has no numeric first word, so it sorts at level 99, after "7 B".
        QCOMPARE(o.clase, (QStringList{u"7 B"_s, u"5A"_s, u"5B"_s, u"6A"_s, u"9A"_s}));
        QCOMPARE(o.avertismente,
                 (QStringList{u"Ore citite: 11 (simple 7, pe grupe 1, comune mai multor clase 1, ambigue 1, fără sarcină în „Ore” 1)."_s,
                              u"Foaia „Desen” nu corespunde niciunei discipline din foaia „Discipline” — sărită."_s}));
        QSet<QString> tipuri;
        for (const AscCelula &c : o.celule)
            tipuri.insert(c.tip);
        QCOMPARE(tipuri, (QSet<QString>{u"simplu"_s, u"grupe"_s, u"comun"_s, u"ambiguu"_s, u"fara_sarcina"_s}));
    }
};

QTEST_MAIN(TestCaietAscDemo)
#include "tst_caiet_asc_demo.moc"
