#include "widgets/garda_modificari.h"
#include "support/intrebare_plecare_fixture.h"

#include "app/main_window.h"
#include "foundation/api_errors.h"
#include "core/router.h"
#include "support/router_face_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "widgets/deschide_pagina.h"
#include "widgets/veridan_app_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A page that edits one record: a field, a tick, a filter that is no edit, and the common bar.
struct Formular
{
    QPointer<QWidget> pagina;
    QPointer<QLineEdit> camp;
    QPointer<QLineEdit> filtru;
    QPointer<QCheckBox> bifa;
    QPointer<kit::GardaModificari> garda;
};

Formular construieste(QWidget *parent)
{
    Formular f;
    f.pagina = new QWidget(parent);
    f.pagina->setObjectName(u"formularTest"_s);
    auto *col = new QVBoxLayout(f.pagina);
    col->addWidget(new VeridanAppBar(u"Formular"_s, f.pagina));
    f.filtru = new QLineEdit(f.pagina);
    kit::farGarda(f.filtru);
    f.camp = new QLineEdit(u"Ionescu"_s, f.pagina);
    f.bifa = new QCheckBox(u"Activ"_s, f.pagina);
    for (QWidget *w : {static_cast<QWidget *>(f.filtru), static_cast<QWidget *>(f.camp), static_cast<QWidget *>(f.bifa)})
        col->addWidget(w);
    f.garda = kit::GardaModificari::dupaCampuri(f.pagina);
    return f;
}

QDialog *intrebare()
{
    return test_fixture::intrebarePlecare();
}

void raspunde(const QString &buton)
{
    QDialog *d = intrebare();
    QVERIFY(d);
    auto *b = d->findChild<QPushButton *>(buton);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TestGardaModificari : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_app;
    Formular m_f;

    void deschide()
    {
        routerProvider().pushPage([this](QWidget *parent) {
            m_f = construieste(parent);
            return m_f.pagina.data();
        });
        QTRY_COMPARE(m_app.top(), m_f.pagina.data());
    }
    void inapoi()
    {
        auto *b = m_f.pagina->findChild<QToolButton *>(u"appBarInapoi"_s);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool peStiva() const { return routerProvider().stack().size() == 2; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_app.open(QSize(900, 600))); }
    void cleanupTestCase() { m_app.close(); }
    void init()
    {
        m_app.reset();
        QCOMPARE(routerProvider().stack().size(), 1);
    }

    // Nothing typed, a filter typed, or a change typed and taken back: back leaves at once.
    void faraModificariPleacaIndata()
    {
        deschide();
        QTest::keyClicks(m_f.filtru, u"pop"_s);
        QTest::keyClicks(m_f.camp, u"x"_s);
        QTest::keyClick(m_f.camp, Qt::Key_Backspace);
        inapoi();
        QVERIFY(!intrebare());
        QTRY_VERIFY(!peStiva());
    }

    void intrebareLaInapoi_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<bool>("ramane");
        QTest::newRow("rămâi") << u"ramaiPePagina"_s << true;
        QTest::newRow("ieși fără salvare") << u"iesiFaraSalvare"_s << false;
    }
    void intrebareLaInapoi()
    {
        QFETCH(QString, buton);
        QFETCH(bool, ramane);
        deschide();
        QTest::keyClicks(m_f.camp, u" Maria"_s);
        inapoi();
        QTRY_VERIFY(intrebare());
        QVERIFY(peStiva());
        // Without a save the question offers none; the default is to stay.
        QVERIFY(!intrebare()->findChild<QPushButton *>(u"salveazaSiPleaca"_s));
        QVERIFY(intrebare()->findChild<QPushButton *>(u"ramaiPePagina"_s)->isDefault());
        QVERIFY(!intrebare()->findChild<QPushButton *>(u"iesiFaraSalvare"_s)->isDefault());
        saveScreenshot(intrebare(), u"intrebare_modificari_fara_salvare"_s);
        raspunde(buton);
        QTRY_VERIFY(!intrebare());
        QTRY_COMPARE(peStiva(), ramane);
        if (ramane) {
            QCOMPARE(m_f.camp->text(), u"Ionescu Maria"_s);
            // Asked again next time: staying gave nothing up.
            inapoi();
            QTRY_VERIFY(intrebare());
            raspunde(u"iesiFaraSalvare"_s);
            QTRY_VERIFY(!peStiva());
        }
    }

    // "Salvează" saves, then leaves; a refused save shows why and keeps the page as it was.
    void salveazaInainteDePlecare_data()
    {
        QTest::addColumn<bool>("refuzat");
        QTest::newRow("salvat") << false;
        QTest::newRow("refuzat") << true;
    }
    void salveazaInainteDePlecare()
    {
        QFETCH(bool, refuzat);
        deschide();
        int salvari = 0;
        m_f.garda->setSalvare([&salvari, refuzat]() -> QCoro::Task<bool> {
            ++salvari;
            if (refuzat)
                throw ApiMesajError(u"Serverul a refuzat salvarea."_s);
            co_return true;
        });
        QTest::keyClick(m_f.bifa, Qt::Key_Space);
        QVERIFY(m_f.bifa->isChecked());
        inapoi();
        QTRY_VERIFY(intrebare());
        QVERIFY(intrebare()->findChild<QPushButton *>(u"salveazaSiPleaca"_s)->isDefault());
        saveScreenshot(intrebare(), u"intrebare_modificari_cu_salvare"_s);
        // Enter takes the default, which saves.
        QTest::keyClick(intrebare(), Qt::Key_Return);
        QTRY_VERIFY(!intrebare());
        QTRY_COMPARE(salvari, 1);
        QTRY_COMPARE(peStiva(), refuzat);
        if (refuzat) {
            QVERIFY(m_f.bifa->isChecked());
            QTRY_VERIFY(test_fixture::snackuri(m_f.pagina->window()).contains(u"Serverul a refuzat salvarea."_s));
        }
    }

    // A page below the top is left too when the stack is replaced (home, another menu), and
    // closing the window leaves every page.
    void inlocuireaStiveiSiInchidereaFerestrei()
    {
        deschide();
        QTest::keyClicks(m_f.camp, u"!"_s);
        routerProvider().pushPage([](QWidget *parent) { return new QWidget(parent); });
        QCOMPARE(routerProvider().stack().size(), 3);
        routerProvider().go(u"/login"_s);
        QTRY_VERIFY(intrebare());
        QCOMPARE(routerProvider().stack().size(), 3);
        raspunde(u"ramaiPePagina"_s);
        QTRY_VERIFY(!intrebare());
        QCOMPARE(routerProvider().stack().size(), 3);

        MainWindow fereastra(new QWidget, std::chrono::hours(1));
        fereastra.show();
        QVERIFY(!fereastra.close());
        QTRY_VERIFY(intrebare());
        QVERIFY(fereastra.isVisible());
        raspunde(u"iesiFaraSalvare"_s);
        QTRY_VERIFY(!fereastra.isVisible());
    }

    // Esc and the title bar's close on a changed dialog ask first; unchanged, they close it.
    void dialogIntreabaLaEscSiInchidere_data()
    {
        QTest::addColumn<bool>("modificat");
        QTest::addColumn<bool>("prinEsc");
        QTest::newRow("neschimbat, Esc") << false << true;
        QTest::newRow("schimbat, Esc") << true << true;
        QTest::newRow("schimbat, închidere") << true << false;
    }
    void dialogIntreabaLaEscSiInchidere()
    {
        QFETCH(bool, modificat);
        QFETCH(bool, prinEsc);
        QDialog dialog;
        auto *camp = new QLineEdit(&dialog);
        auto *salveaza = new QPushButton(u"Salvează"_s, &dialog);
        auto *col = new QVBoxLayout(&dialog);
        col->addWidget(camp);
        col->addWidget(salveaza);
        int apasari = 0;
        connect(salveaza, &QPushButton::clicked, &dialog, [&apasari] { ++apasari; });
        kit::GardaModificari::dupaCampuri(&dialog)->setButonSalvare(salveaza);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (modificat)
            QTest::keyClicks(camp, u"12"_s);
        if (prinEsc)
            QTest::keyClick(camp, Qt::Key_Escape);
        else
            dialog.close();
        if (!modificat) {
            QTRY_VERIFY(!dialog.isVisible());
            QVERIFY(!intrebare());
            return;
        }
        QTRY_VERIFY(intrebare());
        QVERIFY(dialog.isVisible());
        // "Salvează" presses the dialog's own save, which decides whether it closes.
        raspunde(u"salveazaSiPleaca"_s);
        QTRY_COMPARE(apasari, 1);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(camp, Qt::Key_Escape);
        QTRY_VERIFY(intrebare());
        raspunde(u"iesiFaraSalvare"_s);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(camp->text(), u"12"_s);
    }

    // A change no field shows (a day picked on a button) counts until the next save.
    void schimbareFaraCamp()
    {
        deschide();
        auto *zi = new QPushButton(u"Alege data"_s, m_f.pagina);
        connect(zi, &QPushButton::clicked, m_f.garda, &kit::GardaModificari::marcheazaModificat);
        m_f.pagina->layout()->addWidget(zi);
        QTest::mouseClick(zi, Qt::LeftButton);
        inapoi();
        QTRY_VERIFY(intrebare());
        raspunde(u"ramaiPePagina"_s);
        QTRY_VERIFY(!intrebare());
        m_f.garda->marcheazaSalvat();
        inapoi();
        QVERIFY(!intrebare());
        QTRY_VERIFY(!peStiva());
    }

    // "Salvează" in the question on the way home: a page that closes itself once saved is gone
    // by the time the navigation resumes, which still goes home.
    void salvareCareInchidePaginaTotMergeAcasa()
    {
        const quint64 jos = routerProvider().stack().constFirst().key;
        deschide();
        const QPointer<QWidget> pagina = m_f.pagina;
        m_f.garda->setSalvare([pagina]() -> QCoro::Task<bool> {
            kit::inchidePagina(pagina, {});
            co_return true;
        });
        QTest::keyClicks(m_f.camp, u"!"_s);
        routerProvider().go(u"/login"_s);
        QTRY_VERIFY(intrebare());
        raspunde(u"salveazaSiPleaca"_s);
        // The stack was replaced (a new page below), not merely popped.
        QTRY_VERIFY(routerProvider().stack().constFirst().key != jos);
        QCOMPARE(routerProvider().stack().size(), 1);
        QTRY_COMPARE(m_app.top()->objectName(), u"loginScreen"_s);
    }

    // Esc that no field takes and Alt+Left go back as the back arrow does: at once when nothing
    // changed, after the question otherwise; Backspace in a field only edits it.
    void tastaturaInapoi_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<int>("mod");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Stânga") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    void tastaturaInapoi()
    {
        QFETCH(int, tasta);
        QFETCH(int, mod);
        deschide();
        QTest::keyClick(m_f.camp, Qt::Key_Backspace);
        QVERIFY(peStiva());
        QTest::keyClick(m_f.camp, Qt::Key(tasta), Qt::KeyboardModifiers(mod));
        QTRY_VERIFY(intrebare());
        raspunde(u"ramaiPePagina"_s);
        QTRY_VERIFY(!intrebare());
        QVERIFY(peStiva());
        QTest::keyClicks(m_f.camp, u"u"_s);
        QTest::keyClick(m_f.camp, Qt::Key(tasta), Qt::KeyboardModifiers(mod));
        QVERIFY(!intrebare());
        QTRY_VERIFY(!peStiva());
    }

    // An editor with a question of its own asks it instead of the common one.
    void intrebareaEditorului()
    {
        deschide();
        int intrebari = 0;
        m_f.garda->setIntrebare([&intrebari]() -> QCoro::Task<bool> {
            ++intrebari;
            co_return intrebari > 1;
        });
        QTest::keyClicks(m_f.camp, u"a"_s);
        inapoi();
        QCOMPARE(intrebari, 1);
        QVERIFY(peStiva());
        QVERIFY(!intrebare());
        inapoi();
        QCOMPARE(intrebari, 2);
        QTRY_VERIFY(!peStiva());
    }
};

QTEST_MAIN(TestGardaModificari)
#include "tst_garda_modificari.moc"
