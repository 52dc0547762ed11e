#include "widgets/snack_bar.h"
#include "widgets/tema.h"


#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QStandardPaths>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestSnackBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_host;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(800, 600);
        m_host->show();
    }
    void cleanup() { m_host.reset(); }

    void actionRunsOnceAndClosesTheBar()
    {
        int apasari = 0;
        QPointer<kit::SnackBar> bar = kit::snack(m_host.get(), u"Fișier salvat"_s,
                                                 {u"Deschide"_s, [&apasari] { ++apasari; }}, QColor(0x2E, 0x7D, 0x32));
        QVERIFY(bar);
        QPushButton *buton = bar->buton();
        QVERIFY(buton);
        QCOMPARE(buton->text(), u"Deschide"_s);
        QVERIFY(buton->isVisible());
        // The button sits inside the bar, to the right of the text, and the text keeps clear of it.
        QVERIFY2(bar->rect().contains(buton->geometry()), qPrintable(u"%1x%2 / %3,%4 %5x%6"_s.arg(bar->width()).arg(bar->height()).arg(buton->x()).arg(buton->y()).arg(buton->width()).arg(buton->height())));
        QVERIFY(bar->contentsRect().right() < buton->geometry().left());
        QTest::mouseClick(buton, Qt::LeftButton);
        QCOMPARE(apasari, 1);
        QVERIFY(bar->isHidden());
        QTRY_VERIFY(!bar);
    }

    // A click on the message dismisses it without running the action.
    void clickDismissesWithoutTheAction()
    {
        int apasari = 0;
        QPointer<kit::SnackBar> bar = kit::snack(m_host.get(), u"Fișier salvat"_s, {u"Deschide"_s, [&apasari] { ++apasari; }});
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, bar->height() / 2));
        QTRY_VERIFY(!bar);
        QCOMPARE(apasari, 0);
    }

    void barWithoutActionHasNoButtonAndGoesByItself()
    {
        QPointer<kit::SnackBar> bar = kit::snack(m_host.get(), u"Notă adăugată"_s, QColor(0x4C, 0xAF, 0x50), 50);
        QVERIFY(bar);
        QVERIFY(!bar->buton());
        QCOMPARE(bar->objectName(), u"snack"_s);
        QVERIFY(bar->styleSheet().contains(u"#4caf50"_s));
        QTRY_VERIFY(!bar);
    }

    void actionBarStaysLongerThanPlainOne()
    {
        QPointer<kit::SnackBar> simplu = kit::snack(m_host.get(), u"a"_s, QColor(), 100);
        QPointer<kit::SnackBar> cuActiune = kit::snack(m_host.get(), u"b"_s, {u"Deschide"_s, [] {}});
        QTRY_VERIFY(!simplu);
        QVERIFY(cuActiune);   // the 8 s of a bar with an action are far from over
        QVERIFY(kit::SnackBar::kDurataCuActiune > kit::SnackBar::kDurata);
    }

    // A server's message is shown as typed, never read as markup.
    void textIsPlain()
    {
        kit::SnackBar *bar = kit::snack(m_host.get(), u"<b>Eroare</b> & <a href='x'>link</a>"_s);
        QCOMPARE(bar->textFormat(), Qt::PlainText);
        QCOMPARE(bar->text(), u"<b>Eroare</b> & <a href='x'>link</a>"_s);
    }

    void staysInsideANarrowHost()
    {
        m_host->resize(150, 300);
        kit::SnackBar *bar = kit::snack(m_host.get(), u"Un mesaj destul de lung ca să se rupă pe mai multe rânduri"_s);
        QVERIFY(bar->geometry().bottom() < m_host->height());
        QCOMPARE(bar->width(), 200);
    }

    void newerBarHidesTheOlderOnesOfItsHost()
    {
        QWidget alt;
        alt.resize(400, 300);
        alt.show();
        QPointer<kit::SnackBar> altaGazda = kit::snack(&alt, u"Alt ecran"_s);
        QPointer<kit::SnackBar> prima = kit::snack(m_host.get(), u"Adresă salvată"_s, {u"Deschide"_s, [] {}});
        QPointer<kit::SnackBar> aDoua = kit::snack(m_host.get(), u"PV duplicat"_s);
        QVERIFY(prima && aDoua && altaGazda);
        QVERIFY(!prima->isVisible());
        QVERIFY(aDoua->isVisible());
        QVERIFY(altaGazda->isVisible());
    }

    // Two screens of one window never show two messages at once.
    void oneMessageInAWindow()
    {
        auto *ecranA = new QWidget(m_host.get());
        auto *ecranB = new QWidget(m_host.get());
        ecranA->setGeometry(0, 0, 400, 600);
        ecranB->setGeometry(400, 0, 400, 600);
        ecranA->show();
        ecranB->show();
        QPointer<kit::SnackBar> prima = kit::snack(ecranA, u"Contract actualizat"_s);
        QPointer<kit::SnackBar> aDoua = kit::snack(ecranB, u"Adresă salvată"_s);
        QVERIFY(!prima->isVisible());
        QVERIFY(aDoua->isVisible());
    }

    // The message goes with its screen (a page pushed over it, a tab left) and does not
    // come back with it.
    void leavesWithItsScreen()
    {
        auto *ecran = new QWidget(m_host.get());
        ecran->resize(800, 600);
        ecran->show();
        QPointer<kit::SnackBar> bar = kit::snack(ecran, u"Salvat: Stat_plata.pdf"_s);
        QVERIFY(bar->isVisible());
        ecran->hide();
        ecran->show();
        QVERIFY(bar && !bar->isVisible());

        auto *taburi = new QTabWidget(m_host.get());
        taburi->addTab(new QWidget, u"Stat plată"_s);
        taburi->addTab(new QWidget, u"Verificare"_s);
        taburi->resize(800, 600);
        taburi->show();
        QPointer<kit::SnackBar> peTab = kit::snack(taburi, u"Salvat: Stat_plata.pdf"_s);
        QVERIFY(peTab->isVisible());
        QTest::keyClick(taburi->tabBar(), Qt::Key_Right);
        QCOMPARE(taburi->currentIndex(), 1);
        QVERIFY(!peTab->isVisible());
    }

    // A button along the bottom stays visible: the message stands above it.
    void standsAboveTheBottomButtons()
    {
        auto *salveaza = new QPushButton(u"Salvează"_s, m_host.get());
        salveaza->setGeometry(300, 540, 200, 44);
        salveaza->show();
        kit::SnackBar *bar = kit::snack(m_host.get(), u"Document adăugat"_s);
        QVERIFY(!bar->geometry().intersects(salveaza->geometry()));
        QVERIFY(bar->geometry().bottom() < salveaza->geometry().top());
        // Nothing in its way: it keeps its place at the bottom.
        salveaza->hide();
        kit::SnackBar *alt = kit::snack(m_host.get(), u"Document adăugat"_s);
        QCOMPARE(alt->geometry().bottom(), m_host->height() - 17);
        // The button comes back after the message (a save that ends, a form reloaded): the
        // message moves above it, and back down once it goes again.
        salveaza->show();
        QTRY_VERIFY(alt->geometry().bottom() < salveaza->geometry().top());
        salveaza->hide();
        QTRY_COMPARE(alt->geometry().bottom(), m_host->height() - 17);
    }

    // A list that reloads shows its page, and the page's bottom button, after the message: the
    // message takes its place again in the same turn of the event loop, not a timer's tick later.
    void movesAsSoonAsAPageShowsItsButton()
    {
        auto *pagini = new QStackedWidget(m_host.get());
        pagini->setGeometry(m_host->rect());
        pagini->addWidget(new QWidget);
        auto *continut = new QWidget;
        auto *lanseaza = new QPushButton(u"Lansează"_s, continut);
        lanseaza->setGeometry(0, 550, 800, 40);
        pagini->addWidget(continut);
        pagini->show();
        kit::SnackBar *bar = kit::snack(m_host.get(), u"Lansat către 3 elevi"_s);
        QVERIFY(bar->geometry().bottom() > 550);
        pagini->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QVERIFY(bar->geometry().bottom() < lanseaza->mapTo(m_host.get(), QPoint(0, 0)).y());
    }

    // A drop-down or a warning note along the bottom stays readable too; a panel as tall as
    // the page does not push the message up.
    void standsAboveBottomFieldsAndNotes_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::newRow("drop-down") << u"combo"_s;
        QTest::newRow("text field") << u"camp"_s;
        QTest::newRow("warning note") << u"nota"_s;
    }
    void standsAboveBottomFieldsAndNotes()
    {
        QFETCH(QString, fel);
        QWidget *jos = nullptr;
        if (fel == u"combo")
            jos = new QComboBox(m_host.get());
        else if (fel == u"camp")
            jos = new QLineEdit(m_host.get());
        else
            jos = new QFrame(m_host.get());
        if (fel == u"nota")
            kit::suprafata(jos, kit::Suprafata::avertisment);
        jos->setGeometry(200, 520, 400, 60);
        jos->show();
        kit::SnackBar *bar = kit::snack(m_host.get(), u"2 piese nu au putut fi descărcate"_s, QColor(0xB7, 0x1C, 0x1C));
        QVERIFY(bar->geometry().bottom() < jos->geometry().top());

        auto *panou = new QFrame(m_host.get());
        kit::suprafata(panou, kit::Suprafata::info);
        panou->setGeometry(0, 0, 800, 600);
        jos->hide();
        panou->show();
        kit::SnackBar *alt = kit::snack(m_host.get(), u"Document adăugat"_s);
        QCOMPARE(alt->geometry().bottom(), m_host->height() - 17);
    }

    // Fields stacked to the bottom of a form leave no free place in the lower half: the message
    // keeps its place at the bottom rather than cover a field in the middle.
    void keepsItsPlaceWhenTheLowerHalfIsFull()
    {
        for (int y = 100; y < 600; y += 48) {
            auto *camp = new QLineEdit(m_host.get());
            camp->setGeometry(100, y, 600, 40);
            camp->show();
        }
        kit::SnackBar *bar = kit::snack(m_host.get(), u"Date personale salvate."_s);
        QCOMPARE(bar->geometry().bottom(), m_host->height() - 17);
    }

    // A form of fields down to its "Salvează": the bar covers a field, never the button.
    void standsAboveTheSaveButtonOfAFullForm()
    {
        for (int y = 100; y < 540; y += 48) {
            auto *camp = new QLineEdit(m_host.get());
            camp->setGeometry(100, y, 600, 40);
            camp->show();
        }
        auto *salveaza = new QPushButton(u"Salvează"_s, m_host.get());
        salveaza->setGeometry(560, 550, 200, 40);
        salveaza->show();
        kit::SnackBar *bar = kit::snack(m_host.get(), u"Date personale salvate."_s);
        QVERIFY(bar->geometry().bottom() < salveaza->geometry().top());
        QVERIFY(bar->geometry().top() >= m_host->height() / 2);
    }

    // A screen laid out to its bottom (a list down to a note): the message takes a band of its
    // own there, so the list's last row and the note stay in view; the band goes with the
    // message, and a newer message takes the band's place rather than add another.
    void takesABandOfItsOwnBelowALaidOutScreen()
    {
        auto *strat = new QVBoxLayout(m_host.get());
        strat->setContentsMargins(12, 12, 12, 12);
        auto *lista = new QListWidget;
        for (int i = 0; i < 40; ++i)
            lista->addItem(u"ȚURCANU ȘTEFAN %1"_s.arg(i));
        auto *nota = new QFrame;
        kit::suprafata(nota, kit::Suprafata::avertisment);
        nota->setFixedHeight(90);
        strat->addWidget(lista, 1);
        strat->addWidget(nota);
        QTRY_COMPARE(nota->geometry().bottom(), m_host->height() - 13);
        const auto acoperaCeva = [&](kit::SnackBar *bar) {
            return bar->geometry().intersects(lista->geometry()) || bar->geometry().intersects(nota->geometry());
        };

        QPointer<kit::SnackBar> bar = kit::snack(m_host.get(), u"Excel salvat: Absenti.xlsx"_s,
                                                 {u"Arată în folder"_s, [] {}}, QColor(0x2E, 0x7D, 0x32));
        QTRY_VERIFY(!acoperaCeva(bar));
        QVERIFY(bar->geometry().bottom() > nota->geometry().bottom());
        QPointer<kit::SnackBar> alt = kit::snack(m_host.get(), u"Salvat"_s);
        QVERIFY(!bar->isVisible());
        QTRY_VERIFY(!acoperaCeva(alt));
        QCOMPARE(strat->contentsMargins().bottom(), 12 + alt->height() + 16);
        QTest::mouseClick(alt, Qt::LeftButton);
        QTRY_VERIFY(!alt);
        QCOMPARE(strat->contentsMargins().bottom(), 12);
        QTRY_COMPARE(nota->geometry().bottom(), m_host->height() - 13);

        // Content that needs the whole height keeps it: no band, the message stands above
        // the bottom button as on a screen placed by hand.
        lista->setMinimumHeight(600 - 24 - 90 - strat->spacing());
        auto *salveaza = new QPushButton(u"Salvează"_s, nota);
        salveaza->setGeometry(20, 30, 200, 40);
        salveaza->show();
        QTRY_COMPARE(nota->geometry().bottom(), m_host->height() - 13);
        kit::SnackBar *fara = kit::snack(m_host.get(), u"Document adăugat"_s);
        QCOMPARE(strat->contentsMargins().bottom(), 12);
        QTRY_VERIFY(fara->geometry().bottom() < salveaza->mapTo(m_host.get(), QPoint(0, 0)).y());
    }

    // A host that is a stack of pages: the page shown gives the band (the stack would lay its
    // page over the band whatever its own margins).
    void theShownPageOfAStackGivesTheBand()
    {
        QStackedWidget pagini;
        pagini.resize(800, 600);
        auto *pagina = new QWidget;
        auto *strat = new QVBoxLayout(pagina);
        auto *lista = new QListWidget;
        for (int i = 0; i < 40; ++i)
            lista->addItem(u"Rând %1"_s.arg(i));
        strat->addWidget(lista);
        pagini.addWidget(pagina);
        pagini.show();
        QTRY_VERIFY(lista->height() > 500);
        const QMargins stiva = pagini.layout()->contentsMargins();
        kit::SnackBar *bar = kit::snack(&pagini, u"Salvat"_s);
        QTRY_VERIFY(!bar->geometry().intersects(QRect(lista->mapTo(&pagini, QPoint(0, 0)), lista->size())));
        QCOMPARE(pagini.layout()->contentsMargins(), stiva);
    }

    void noHostNoBar()

    {
        QVERIFY(!kit::snack(nullptr, u"x"_s));
        QVERIFY(!kit::snack(nullptr, u"x"_s, {u"Deschide"_s, [] {}}));
    }
};

QTEST_MAIN(TestSnackBar)
#include "tst_snack_bar.moc"
