/*
 * Drives the library settings screen with mouse and key events against a demo server, then
 * compares what the screen shows with the requests that server recorded. One sign-in in
 * initTestCase serves the whole run, while init clears faults and recorded requests before each
 * case and each data row, so request counts start from zero. init does not reset the stored
 * settings: a number saved by one row may be what the next row finds, so the cases check starting
 * values only for fields that the others leave alone.
 */
#include "app/startup.h"
#include "biblio_fixture.h"
#include "core/api_service.h"
#include "core/sesiune/auth_provider.h"
#include "screens/biblioteca/biblio_setari_screen.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QAbstractScrollArea>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Clicks into a field, selects what it holds and types over it; a line break is Enter.
void tasteaza(QWidget *camp, const QString &text)
{
    // On failure QVERIFY returns from this helper alone: the failure is recorded, but the calling
    // test goes on with its next line.
    QVERIFY(camp);
    QWidget *tinta = camp;
    // A scroll area takes mouse clicks on its viewport, while focus and keys belong to the area
    // itself, so the click target and the key target can be two different widgets.
    if (auto *zona = qobject_cast<QAbstractScrollArea *>(camp))
        tinta = zona->viewport();
    QTest::mouseClick(tinta, Qt::LeftButton);
    QTRY_VERIFY(camp->hasFocus());
    QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(camp, Qt::Key_Delete);
    // Empty text splits into one empty line, so nothing is typed and the field stays cleared,
    // which the "gol" row relies on. Text with one break gives two lines and a single Enter
    // between them.
    const QStringList linii = text.split(u'\n');
    for (qsizetype i = 0; i < linii.size(); ++i) {
        if (i > 0)
            QTest::keyClick(camp, Qt::Key_Return);
        for (const QChar c : linii.at(i)) {
            if (c.unicode() < 128)
                QTest::keyClick(camp, char(c.unicode()));
            else // letters with diacritics have no key of their own in the test keyboard
                QTest::sendKeyEvent(QTest::Click, camp, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

} // namespace

class TstBiblioSetari : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    std::unique_ptr<BiblioSetariScreen> ecran()
    {
        auto e = std::make_unique<BiblioSetariScreen>();
        e->resize(700, 900);
        e->show();
        // QTRY_VERIFY leaves with a bare return, which a function returning a value cannot hold,
        // so it runs in a void lambda. After a timeout the failure is recorded and the screen is
        // still handed back.
        [&] { QTRY_VERIFY(!e->incarca()); }();
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
    }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    // What was typed goes back as the server keeps it; the next opening shows it.
    void numereTrimise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("trimis");
        QTest::newRow("blancuri") << u" 21 "_s << 21;
        QTest::newRow("gol") << QString() << 0;
        QTest::newRow("negativ") << u"-3"_s << -3;
        // Any text is accepted: what reads as no whole number goes out as 0.
        QTest::newRow("zecimal") << u"7.5"_s << 0;
        QTest::newRow("cuvânt") << u"doi"_s << 0;
    }
    void numereTrimise()
    {
        QFETCH(QString, text);
        QFETCH(int, trimis);
        auto e = ecran();
        // zile_imprumut_cadru is never typed into; it is read here so that the check on the saved
        // body shows an untouched field going out with its loaded value.
        QCOMPARE(e->text(u"zile_imprumut_cadru"_s), u"30"_s);
        QCOMPARE(e->text(u"sablon_email_scadenta"_s), QString()); // missing from the store
        tasteaza(e->findChild<QWidget *>(u"zile_imprumut_elev"_s), text);
        tasteaza(e->findChild<QWidget *>(u"sablon_email_intarziere"_s), u"  Bună {nume},\nreturnează {titlu}.  "_s);
        auto *salveaza = e->findChild<QPushButton *>(u"salveazaSetari"_s);
        salveaza->setFocus();
        QTest::keyClick(salveaza, Qt::Key_Space);
        QTRY_COMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Setări salvate."_s);
        const QJsonObject corp = m_demo.server.last(u"biblio_setari_set"_s).json.toObject();
        // Two fields were typed into, yet the body has ten keys: a save sends the whole form.
        // Adding or removing a setting changes this count.
        QCOMPARE(corp.size(), 10);
        QCOMPARE(corp.value(u"zile_imprumut_elev"_s), QJsonValue(trimis));
        QCOMPARE(corp.value(u"zile_imprumut_cadru"_s), QJsonValue(30));
        // The blanks at both ends are trimmed before sending, but the line break inside the
        // template is kept.
        QCOMPARE(corp.value(u"sablon_email_intarziere"_s), QJsonValue(u"Bună {nume},\nreturnează {titlu}."_s));
        QCOMPARE(corp.value(u"sablon_email_scadenta"_s), QJsonValue(QString()));
        // Saving does not rewrite the open field: " 21 " keeps its blanks here, while the screen
        // opened next shows "21".
        QCOMPARE(e->text(u"zile_imprumut_elev"_s), text);
        auto din_nou = ecran();
        QCOMPARE(din_nou->text(u"zile_imprumut_elev"_s), QString::number(trimis));
    }

    // A mistyped figure in a number field is marked as it is typed and saves nothing: it
    // would have gone out as 0 days.
    void numarGresitNuSeSalveaza_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("o în loc de 0") << u"1O"_s << u"„1O” pare un număr tastat greșit."_s;
        QTest::newRow("literă la coadă") << u"14z"_s << u"„14z” pare un număr tastat greșit."_s;
    }
    void numarGresitNuSeSalveaza()
    {
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        auto e = ecran();
        auto *camp = e->findChild<QLineEdit *>(u"zile_imprumut_elev"_s);
        tasteaza(camp, text);
        auto *mesaj = e->findChild<QLabel *>(u"zile_imprumut_elev_eroare"_s);
        QVERIFY(mesaj && mesaj->isVisible());
        QCOMPARE(mesaj->text(), motiv);
        auto *salveaza = e->findChild<QPushButton *>(u"salveazaSetari"_s);
        salveaza->setFocus();
        QTest::keyClick(salveaza, Qt::Key_Space);
        // The message is read without waiting, so the refusal has to happen within the key press,
        // before any request could be answered.
        QCOMPARE(test_fixture::ultimulSnack(e.get()), u"Zile împrumut elev: "_s + motiv);
        QCOMPARE(m_demo.server.count(u"biblio_setari_set"_s), 0);
        // Focus was moved to the button for the key press; the refused save must bring it back to
        // the wrong field.
        QCOMPARE(e->focusWidget(), camp);
    }

    // After a failed load nothing can be saved: empty fields would overwrite the server's values.
    void incarcareEsuata()
    {
        // The fault has to be in place before the screen exists, because ecran() returns only once
        // the first load has ended.
        m_demo.server.injectFault(u"biblio_setari"_s, fault(500, "eroare interna"));
        auto e = ecran();
        auto *eroare = e->findChild<QWidget *>(u"eroareSetari"_s);
        QVERIFY(eroare->isVisible());
        QVERIFY(!e->findChild<QPushButton *>(u"salveazaSetari"_s)->isVisible());
        saveScreenshot(e.get(), u"biblio_setari_eroare"_s);
        // The button is hidden by now, so the save is called directly to show that it refuses by
        // itself and does not rely on the button being out of reach.
        awaitVoid(e->_save());
        QCOMPARE(m_demo.server.count(u"biblio_setari_set"_s), 0);
        const QList<QPushButton *> butoane = eroare->findChildren<QPushButton *>();
        QVERIFY(!butoane.isEmpty());
        // The retry is expected to succeed with no call to clearFaults, so the case counts on an
        // injected fault being spent on one request.
        butoane.first()->click();
        QTRY_VERIFY(!e->incarca());
        QTRY_VERIFY(e->findChild<QPushButton *>(u"salveazaSetari"_s)->isVisible());
        QCOMPARE(e->text(u"max_imprumuturi_elev"_s), u"3"_s);
        saveScreenshot(e.get(), u"biblio_setari"_s);
    }

    void salvareRefuzata()
    {
        auto e = ecran();
        tasteaza(e->findChild<QWidget *>(u"nume_bibliotecar"_s), u"Ana"_s);
        // The refusal comes with status 200 and is told by the success flag in the body. The
        // "Exception: " prefix must not reach the user.
        m_demo.server.injectFault(u"biblio_setari_set"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Nu se poate"})"));
        QTest::mouseClick(e->findChild<QPushButton *>(u"salveazaSetari"_s), Qt::LeftButton);
        QTRY_COMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Nu se poate"_s);
        // The message may show before the save has fully ended, so the second press waits for
        // salveaza() to drop.
        QTRY_VERIFY(!e->salveaza());
        QVERIFY(e->findChild<QPushButton *>(u"salveazaSetari"_s)->isEnabled());
        QCOMPARE(e->text(u"nume_bibliotecar"_s), u"Ana"_s);
        // Pressed again, the same typing goes out.
        QTest::mouseClick(e->findChild<QPushButton *>(u"salveazaSetari"_s), Qt::LeftButton);
        QTRY_COMPARE(biblio_fixture::ultimulMesaj(e.get()), u"Setări salvate."_s);
        QCOMPARE(m_demo.server.count(u"biblio_setari_set"_s), 2);
        QCOMPARE(m_demo.server.last(u"biblio_setari_set"_s).json.toObject().value(u"nume_bibliotecar"_s),
                 QJsonValue(u"Ana"_s));
    }
};

QTEST_MAIN(TstBiblioSetari)
#include "tst_biblio_setari.moc"
