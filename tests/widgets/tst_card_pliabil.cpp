#include "widgets/card_pliabil.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestCardPliabil : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The header's arrow is a button without text: its tooltip and accessible name say what a
    // click does, and follow the card as it opens and closes (clicked on the arrow and on the
    // header, as a person does).
    void sageataSpuneCeFace()
    {
        int corpuri = 0;
        kit::CardPliabil card(u"Fișiere"_s, u"3 documente"_s, [&](QWidget *p) {
            ++corpuri;
            return new QLabel(u"corp"_s, p);
        }, false);
        card.resize(400, 200);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *sageata = card.findChild<QToolButton *>(u"sageataCard"_s);
        QVERIFY(sageata);
        QCOMPARE(sageata->toolTip(), u"Extinde"_s);
        QCOMPARE(sageata->accessibleName(), u"Extinde"_s);
        QCOMPARE(corpuri, 0);

        QTest::mouseClick(sageata, Qt::LeftButton);
        QTRY_VERIFY(card.findChild<QLabel *>() && corpuri == 1);
        QCOMPARE(sageata->toolTip(), u"Restrânge"_s);
        QCOMPARE(sageata->accessibleName(), u"Restrânge"_s);

        QTest::mouseClick(card.findChild<QWidget *>(u"antetCard"_s), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(sageata->toolTip(), u"Extinde"_s);
        QCOMPARE(sageata->accessibleName(), u"Extinde"_s);
        QCOMPARE(corpuri, 1);   // the body is built once and kept
    }

    // A card that starts open names the closing action from the start.
    void deschisDinStart()
    {
        kit::CardPliabil card(u"T1"_s, QString(), [](QWidget *p) { return new QLabel(u"corp"_s, p); }, true);
        auto *sageata = card.findChild<QToolButton *>(u"sageataCard"_s);
        QVERIFY(sageata);
        QCOMPARE(sageata->toolTip(), u"Restrânge"_s);
        QCOMPARE(sageata->accessibleName(), u"Restrânge"_s);
    }

    // The header's texts keep the heights they measured, until their text changes: a title
    // set later is measured anew, so the header grows with it.
    void titluSchimbatSeMasoaraDinNou()
    {
        kit::CardPliabil card(u"Scurt"_s, u"Un subtitlu"_s, {}, false);
        card.resize(260, 120);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QLabel *titlu = card.titlu();
        const int latime = titlu->width();
        const int oLinie = titlu->heightForWidth(latime);
        QCOMPARE(titlu->heightForWidth(latime), oLinie);
        titlu->setText(u"Un titlu mult mai lung, care nu mai încape pe un singur rând al cardului"_s);
        QVERIFY(titlu->heightForWidth(latime) > oLinie);
        card.subtitlu()->setStyleSheet(u"font-size: 20pt;"_s);
        const int mare = card.subtitlu()->heightForWidth(latime);
        card.subtitlu()->setStyleSheet(QString());
        QVERIFY(card.subtitlu()->heightForWidth(latime) < mare);
    }
};

QTEST_MAIN(TestCardPliabil)
#include "tst_card_pliabil.moc"
