/*
 * Drives the certificate list's edit dialogs and its supplement action through real widgets and
 * checks what reaches the demo server held by the fixture. A data row names an editor, editorCert
 * turns that name into widget names and a request action, deschideLista shows a loaded list and
 * deschideEditor opens the dialog on it. The tests then type, close or save, and count the
 * requests by action. Each run starts with an empty request log, but data saved by a test stays on
 * the server, which is why the supplement test puts its value back itself.
 */
#include "screens/cert_competente/cert_competente_config.h"
#include "screens/cert_competente/cert_lingvistic_lista_screen.h"

#include "screens/diplome/diplome_test_util.h"
#include "screens/diplome/garda_test_util.h"
#include "platform/system/standard_folders.h"
#include "support/deschizator_fixture.h"
#include "support/lista_fixture.h"
#include "support/snack_fixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// An edit dialog of the certificate list: how it opens (a row's action or the bar's button),
// its save button and the stand-in's action the save sends.
struct EditorCert
{
    // Read in two ways: with dinRand it is the key of a row action, without it the object name of
    // a QToolButton on the screen.
    QString deschide;
    bool dinRand = false;
    QString dialog;
    QString salveaza;
    // The action name under which the demo server counts the request and returns its body.
    QString cerere;
};

// Every name other than "edit" gives the common-data editor, so a mistyped name in a data row does
// not fail here.
EditorCert editorCert(const QString &nume)
{
    if (nume == u"edit")
        return {u"editeaza"_s, true, u"dialogEditeaza"_s, u"salveazaEditare"_s, u"update"_s};
    return {u"dateComune"_s, false, u"dialogDateComune"_s, u"salveazaComune"_s, u"template_set"_s};
}

} // namespace

class TstCertGarda : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // The category must be one of the codes in categorii(), since the screen is created only on a
    // match. It comes back shown, loaded and with at least one certificate, so that row 0 exists
    // for the row actions.
    std::unique_ptr<CertLingvisticListaScreen> deschideLista(const QString &categorie = u"lingvistic"_s)
    {
        std::unique_ptr<CertLingvisticListaScreen> ecran;
        for (const CertCategorie &c : cert_competente_config::categorii())
            if (c.code == categorie)
                ecran = std::make_unique<CertLingvisticListaScreen>(c);
        ecran->resize(1100, 760);
        ecran->show();
        // The macro leaves its function with a plain return when the wait fails, which a function
        // returning a pointer cannot hold; the lambda gives it a void one. A failed wait is
        // recorded, yet the screen is still returned.
        [&] { QTRY_VERIFY(!ecran->stare().incarca && !ecran->stare().certificate.isEmpty()); }();
        return ecran;
    }

    // Gives null when the row action cannot be pressed or the dialog is not visible within 5
    // seconds, so callers check the result before using it.
    static QDialog *deschideEditor(CertLingvisticListaScreen *ecran, const EditorCert &e)
    {
        if (e.dinRand) {
            if (!lista_fixture::apasaActiune(ecran->lista(), 0, e.deschide))
                return nullptr;
        } else {
            QTest::mouseClick(ecran->findChild<QToolButton *>(e.deschide), Qt::LeftButton);
        }
        QDialog *d = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    // Looked up again on each poll, because the dialog may not exist yet at the
                    // first one.
                    d = ecran->findChild<QDialog *>(e.dialog);
                    return d && d->isVisible();
                },
                5000))
            return nullptr;
        return d;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(diplome_test::pregateste()); }
    // Qt Test runs this before every data row too, so the counts in a test belong to that row
    // alone.
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void aChangedDialogAsksBeforeClosing_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("camp");
        QTest::newRow("certificate") << u"edit"_s << u"camp_nume_secretar"_s;
        QTest::newRow("common data") << u"comune"_s << u"comun_presedinte_comisie"_s;
    }
    // Untouched, Esc closes at once; changed, Esc asks and "Rămâi" keeps what was typed; the
    // title bar's close asks again, and "Salvează" there saves through the dialog's own save.
    void aChangedDialogAsksBeforeClosing()
    {
        QFETCH(QString, editor);
        QFETCH(QString, camp);
        const EditorCert e = editorCert(editor);
        auto ecran = deschideLista();
        // The QPointer turns null if closing deletes the dialog, which is why the waits below take
        // either a null pointer or a hidden dialog as closed.
        QPointer<QDialog> d = deschideEditor(ecran.get(), e);
        QVERIFY(d);
        // Esc goes to the field, as when someone is typing there, and has to get through it to the
        // dialog.
        QTest::keyClick(d->findChild<QLineEdit *>(camp), Qt::Key_Escape);
        QTRY_VERIFY(!d || !d->isVisible());
        QVERIFY(!garda_test::intrebare());

        QTRY_VERIFY(!ecran->stare().ocupat);
        d = deschideEditor(ecran.get(), e);
        QVERIFY(d);
        auto *c = d->findChild<QLineEdit *>(camp);
        garda_test::scrieInLoc(c, u"prof. Ana Pop"_s);
        QTest::keyClick(c, Qt::Key_Escape);
        QTRY_VERIFY(garda_test::intrebare());
        garda_test::raspunde(u"ramaiPePagina"_s);
        QTRY_VERIFY(!garda_test::intrebare());
        QVERIFY(d && d->isVisible());
        QCOMPARE(c->text(), u"prof. Ana Pop"_s);

        // Closing the window is another way out than Esc and must end in the same question.
        d->close();
        QTRY_VERIFY(garda_test::intrebare());
        // Asking alone sends nothing; the single request counted below can then only come from the
        // answer.
        QCOMPARE(m_demo.server.count(e.cerere), 0);
        garda_test::raspunde(u"salveazaSiPleaca"_s);
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(m_demo.server.count(e.cerere), 1);
        const QJsonObject trimis = m_demo.server.last(e.cerere).json.toObject();
        // The common-data request nests its values under "date", while the single certificate's
        // update carries them at the top level.
        const QJsonObject date = editor == u"comune" ? trimis.value(u"date"_s).toObject() : trimis;
        // The JSON key is the field's object name after its first underscore: in
        // "camp_nume_secretar" that is at 4, so mid(5) gives "nume_secretar"; in
        // "comun_presedinte_comisie" it is at 5 and mid(6) gives "presedinte_comisie".
        QCOMPARE(date.value(camp.mid(camp.indexOf(u'_') + 1)).toString(), u"prof. Ana Pop"_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
    }

    void aWrongValueIsMarkedAndNotSaved_data()
    {
        // The helper declares the columns; a row gives the editor, the field, the wrong text, the
        // expected reason and the right text, in that order.
        garda_test::coloaneGresit();
        QTest::newRow("a duration with a letter")
            << u"edit"_s << u"camp_durata_ani"_s << u"4a"_s
            << u"Durata (ani): „4a” nu este un număr: are cifre amestecate cu litere."_s << u"4"_s;
        // The middle character is a capital letter O, not a zero; the right text has the digit.
        QTest::newRow("a supplement number with a letter")
            << u"edit"_s << u"camp_numar_supliment"_s << u"1O2"_s
            << u"Nr. supliment: „1O2” nu este un număr: are cifre amestecate cu litere."_s << u"102"_s;
        QTest::newRow("a year with the letter O")
            << u"comune"_s << u"comun_an_absolvire"_s << u"2O26"_s
            << u"Anul absolvirii: „2O26” nu este un număr: are cifre amestecate cu litere."_s << u"2026"_s;
    }
    // The reason shows beside the field at once; either save names it, takes the focus there and
    // sends nothing; put right, it saves.
    void aWrongValueIsMarkedAndNotSaved()
    {
        QFETCH(QString, editor);
        QFETCH(QString, camp);
        QFETCH(QString, scris);
        QFETCH(QString, motiv);
        QFETCH(QString, corect);
        const EditorCert e = editorCert(editor);
        auto ecran = deschideLista();
        QPointer<QDialog> d = deschideEditor(ecran.get(), e);
        QVERIFY(d);
        auto *c = d->findChild<QLineEdit *>(camp);
        QVERIFY(c);
        QStringList butoane{e.salveaza};
        // The common-data dialog has a second button that sends, so it must refuse the wrong value
        // as well.
        if (editor == u"comune")
            butoane.append(u"aplicaComune"_s);
        garda_test::scrieGresit(d, c, scris, motiv, butoane);
        // A failed check inside the helper only leaves the helper, so the test has to stop itself
        // here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_demo.server.count(e.cerere), 0);
        QCOMPARE(m_demo.server.count(u"template_apply"_s), 0);

        garda_test::scrieInLoc(c, corect);
        // The label stays in the dialog and is only hidden, for example "camp_durata_ani_eroare".
        // There is no wait, so the mark has to go as soon as the text is replaced.
        QVERIFY(!d->findChild<QLabel *>(camp + u"_eroare"_s)->isVisible());
        QTest::mouseClick(d->findChild<QPushButton *>(e.salveaza), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(m_demo.server.count(e.cerere), 1);
        QTRY_VERIFY(!ecran->stare().ocupat);
    }

    // Dates are the secretary's to write: a day that does not exist, in any form, is sent as
    // typed (the issue date turned to yyyy-mm-dd when it reads dd-mm-yyyy). So is the form's
    // number with its series letters.
    void datesAreSentAsTyped()
    {
        auto ecran = deschideLista();
        QPointer<QDialog> d = deschideEditor(ecran.get(), editorCert(u"edit"_s));
        QVERIFY(d);
        garda_test::scrieInLoc(d->findChild<QLineEdit *>(u"camp_data_nasterii"_s), u"31/02/2008"_s);
        // The parts are only reordered, with no look at the calendar: 31-02-2026 is expected as
        // 2026-02-31. The birth date above, with slashes, stays as it is.
        garda_test::scrieInLoc(d->findChild<QLineEdit *>(u"camp_data_eliberarii"_s), u"31-02-2026"_s);
        // The spaces around the number are dropped before sending, while the letter B and the
        // zeros stay.
        garda_test::scrieInLoc(d->findChild<QLineEdit *>(u"camp_numar_certificat"_s), u" B0012345 "_s);
        // This field has no error label at all, unlike the number fields, whose label exists and
        // is hidden.
        QVERIFY(!d->findChild<QLabel *>(u"camp_numar_certificat_eroare"_s));
        QTest::mouseClick(d->findChild<QPushButton *>(u"salveazaEditare"_s), Qt::LeftButton);
        QTRY_VERIFY(!d || !d->isVisible());
        QCOMPARE(m_demo.server.count(u"update"_s), 1);
        const QJsonObject trimis = m_demo.server.last(u"update"_s).json.toObject();
        QCOMPARE(trimis.value(u"data_nasterii"_s).toString(), u"31/02/2008"_s);
        QCOMPARE(trimis.value(u"data_eliberarii"_s).toString(), u"2026-02-31"_s);
        QCOMPARE(trimis.value(u"numar_certificat"_s).toString(), u"B0012345"_s);
        QTRY_VERIFY(!ecran->stare().ocupat);
    }

    // A certificate holding a supplement number mistyped with a letter (saved before it was
    // checked) makes no supplement: the message names the field and nothing is asked of the
    // server. A day that does not exist does not stop it.
    void noSupplementFromAMistypedNumber_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("valoare");
        QTest::addColumn<QString>("mesaj"); // empty: the supplement is made
        QTest::newRow("a supplement number with a letter")
            << u"numar_supliment"_s << u"7b"_s
            << u"Nu se generează suplimentul: Nr. supliment: „7b” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("a birth day that does not exist") << u"data_nasterii"_s << u"31/02/2008"_s << QString();
    }
    void noSupplementFromAMistypedNumber()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, valoare);
        QFETCH(QString, mesaj);
        test_fixture::DeschizatorProba deschizator;
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        // Declared before the screen, so it runs after the screen is destroyed: the temporary home
        // holds for the screen's whole life.
        const auto faraRadacina = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        auto ecran = deschideLista();
        // Row 0 is changed here and pressed further down, so the reload in between has to keep it
        // first.
        const QJsonObject c = ecran->_filtrate().first();
        const QString inainte = cert_lista::valoare(c, cheie);
        // Written straight through the service, because the dialog would refuse a value such as
        // "7b".
        awaitVoid(ApiService::instance().certLingUpdate(QJsonObject{{u"id"_s, cert_lista::id(c)}, {cheie, valoare}},
                                                        u"oral_ro"_s));
        // Puts the old value back even when a check below returns early. It holds c and inainte by
        // reference, so they must be declared before it.
        const auto refacere = qScopeGuard([&] {
            awaitVoid(ApiService::instance().certLingUpdate(QJsonObject{{u"id"_s, cert_lista::id(c)}, {cheie, inainte}},
                                                            u"oral_ro"_s));
        });
        // The screen still holds the certificate as it was before the direct update.
        awaitVoid(ecran->_load());
        QVERIFY(lista_fixture::apasaActiune(ecran->lista(), 0, u"supliment"_s));
        if (mesaj.isEmpty()) {
            QTRY_COMPARE(deschizator.deschise.size(), 1);
            QVERIFY(QFile::exists(deschizator.deschise.first().toLocalFile()));
            QCOMPARE(m_demo.server.count(u"supliment_data"_s), 1);
        } else {
            QTRY_COMPARE(test_fixture::ultimulSnack(ecran.get()), mesaj);
            QCOMPARE(m_demo.server.count(u"supliment_data"_s), 0);
        }
        QTRY_VERIFY(!ecran->stare().ocupat);
    }
};

QTEST_MAIN(TstCertGarda)
#include "tst_cert_garda.moc"
