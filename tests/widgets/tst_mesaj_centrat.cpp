#include "widgets/mesaj_centrat.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// The secondary-tone texts of the kit. The tone clears a label's own sheet, so a note whose
// size came before it would lose it; a server's text is never read as markup.
class TestMesajCentrat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void notaPastreazaMarimeaDupaTon()
    {
        QWidget gazda;
        QLabel *nota = kit::textSecundar(u"<b>doar verificare</b>"_s, &gazda, u"font-size: 11px;"_s);
        gazda.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gazda));
        QCOMPARE(nota->styleSheet(), u"font-size: 11px;"_s);
        QCOMPARE(nota->property("ton").toString(), u"secundar"_s);
        QCOMPARE(nota->textFormat(), Qt::PlainText);
        QVERIFY(nota->wordWrap());
        QVERIFY(nota->hasHeightForWidth());

        QLabel *faraFoaie = kit::textSecundar(u"nota"_s, &gazda);
        QVERIFY(faraFoaie->styleSheet().isEmpty());
        QCOMPARE(faraFoaie->property("ton").toString(), u"secundar"_s);
    }

    void mesajulListeiEsteCentratSiNumit()
    {
        QWidget gazda;
        QLabel *gol = kit::mesajCentrat(u"Niciun rezultat."_s, u"faraRezultate"_s, &gazda);
        QCOMPARE(gazda.findChild<QLabel *>(u"faraRezultate"_s), gol);
        QCOMPARE(gol->text(), u"Niciun rezultat."_s);
        QCOMPARE(gol->alignment(), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(gol->property("ton").toString(), u"secundar"_s);
    }
};

QTEST_MAIN(TestMesajCentrat)
#include "tst_mesaj_centrat.moc"
