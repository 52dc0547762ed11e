#include "widgets/card_clic.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A list of cards that is redrawn from a click on one of its cards, as screens do.
struct ListaCarduri
{
    QWidget pagina;
    QVBoxLayout *layout = new QVBoxLayout(&pagina);
    QStringList apasate;

    void deseneaza(int cate)
    {
        kit::goleste(layout);
        for (int i = 0; i < cate; ++i) {
            auto *card = new kit::CardClic(&pagina);
            card->setObjectName(u"card%1"_s.arg(i));
            card->setMinimumSize(200, 40);
            auto *rand = new QHBoxLayout(card);
            rand->addWidget(new QLabel(u"Rândul %1"_s.arg(i), card));
            card->onClick = [this, i, cate] {
                apasate << u"card%1"_s.arg(i);
                deseneaza(cate);   // the card that runs this goes away meanwhile
                apasate << u"după"_s;
            };
            layout->addWidget(card);
        }
        // A nested row, to be emptied too.
        auto *jos = new QHBoxLayout;
        jos->addWidget(new QLabel(u"subsol"_s, &pagina));
        layout->addLayout(jos);
    }

    QList<kit::CardClic *> carduri() const { return pagina.findChildren<kit::CardClic *>(); }
};

} // namespace

class TestCardClic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The handler empties the layout of its own card and builds it again: the handler
    // finishes, the old card goes once control is back in the event loop, and the new cards
    // answer clicks of their own.
    void handlerMayRedrawItsOwnList()
    {
        ListaCarduri lista;
        lista.deseneaza(3);
        lista.pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista.pagina));
        QPointer<kit::CardClic> vechi = lista.pagina.findChild<kit::CardClic *>(u"card1"_s);
        QTest::mouseClick(vechi, Qt::LeftButton);
        QCOMPARE(lista.apasate, (QStringList{u"card1"_s, u"după"_s}));
        // Out of the page at once, deleted later.
        QVERIFY(vechi);
        QVERIFY(vechi->isHidden());
        QVERIFY(!vechi->parent());
        QCOMPARE(lista.carduri().size(), 3);
        QTRY_VERIFY(!vechi);
        QCOMPARE(lista.pagina.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);   // one footer

        kit::CardClic *nou = lista.pagina.findChild<kit::CardClic *>(u"card1"_s);
        QTest::mouseClick(nou, Qt::LeftButton);
        QCOMPARE(lista.apasate.size(), 4);
    }

    // A click on a label inside the card counts; a press released outside, or another
    // button, does not.
    void onlyALeftClickOnTheCardCounts()
    {
        kit::CardClic card;
        card.resize(200, 60);
        auto *label = new QLabel(u"text"_s, &card);
        label->setGeometry(10, 10, 100, 20);
        int clicuri = 0;
        card.onClick = [&clicuri] { ++clicuri; };
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(clicuri, 1);
        QTest::mouseClick(&card, Qt::RightButton);
        QCOMPARE(clicuri, 1);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(500, 500));
        QCOMPARE(clicuri, 1);
    }

    // Tab reaches a card, Enter and Space open it, and a screen reader sees a button named by
    // its labels unless the screen names it.
    void keyboardAndScreenReader()
    {
        QWidget pagina;
        auto *l = new QVBoxLayout(&pagina);
        auto *camp = new QLineEdit(&pagina);
        l->addWidget(camp);
        auto *card = new kit::CardClic(&pagina);
        auto *rand = new QHBoxLayout(card);
        rand->addWidget(new QLabel(u"Catalog"_s, card));
        rand->addWidget(new QLabel(u"8 titluri"_s, card));
        l->addWidget(card);
        int clicuri = 0;
        card->onClick = [&clicuri] { ++clicuri; };
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Tab);
        QTRY_VERIFY(card->hasFocus());
        QTest::keyClick(card, Qt::Key_Return);
        QTest::keyClick(card, Qt::Key_Space);
        QTest::keyClick(card, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicuri, 3);
        QTest::keyClick(card, Qt::Key_A);
        QTest::keyClick(card, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicuri, 3);

        QAccessibleInterface *acc = QAccessible::queryAccessibleInterface(card);
        QVERIFY(acc);
        QCOMPARE(acc->role(), QAccessible::Button);
        QCOMPARE(acc->text(QAccessible::Name), u"Catalog, 8 titluri"_s);
        QVERIFY(acc->actionInterface());
        acc->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicuri, 4);
        card->setAccessibleName(u"Deschide catalogul"_s);
        QCOMPARE(acc->text(QAccessible::Name), u"Deschide catalogul"_s);
    }

    void emptyingNothingIsHarmless()
    {
        kit::goleste(nullptr);
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        kit::goleste(layout);
        QCOMPARE(layout->count(), 0);
    }
};

QTEST_MAIN(TestCardClic)
#include "tst_card_clic.moc"
