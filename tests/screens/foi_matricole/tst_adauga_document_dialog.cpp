/*
 * Works the dialog that adds a school document by mouse and keyboard, against a demo server, and
 * reads back the insert requests it sends. A pupil comes from the catalogue, from the school's own
 * base or from a CNP typed by hand, and each way leads to a different body. Replies queued for an
 * action are used up in order, so they are set before the step that sends the request. One sign-in
 * serves the whole class, while requests, queued replies, the dialog and the fixed clock are reset
 * around each test.
 */
#include "core/api_service.h"
#include "core/ceas.h"
#include "core/sesiune/auth_provider.h"
#include "screens/foi_matricole/adauga_document_dialog.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/selector_data.h"
#include "widgets/card_clic.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QToolButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// The smallest reply that counts as a successful insert; the tests do not read the id.
QByteArray okInsertAd()
{
    return QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, QJsonObject{{u"id"_s, 1}}}})
        .toJson(QJsonDocument::Compact);
}

// Wraps data in the success envelope, to stand for the archive that the catalogue would return for
// a pupil.
QByteArray brutAd(const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, data}}).toJson(QJsonDocument::Compact);
}

} // namespace

// The tests reach widgets by object name and compare them with the dialog's stare(), so a renamed
// widget breaks them even if the dialog still works.
class TstAdaugaDocumentDialog final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    // The dialog has no parent, so this pointer is its only owner. It is replaced by each
    // deschide() and freed in cleanup().
    std::unique_ptr<AdaugaDocumentDialog> m_dialog;

    demo::DemoServer &server() { return m_demo.server; }
    // Finds a widget of the dialog by name and type. The helpers below use the result without
    // checking it, so the warning puts the missing name in the log first.
    template<typename W = QWidget>
    W *gaseste(const QString &nume)
    {
        W *w = m_dialog->findChild<W *>(nume);
        if (!w)
            qWarning("lipsește %s", qPrintable(nume));
        return w;
    }
    void click(const QString &nume) { QTest::mouseClick(gaseste(nume), Qt::LeftButton); }
    QString text(const QString &nume) { return gaseste<QLabel>(nume)->text(); }
    // A widget counts as visible only if its ancestors are shown too, so this needs the dialog
    // open.
    bool vizibil(const QString &nume) { return gaseste(nume)->isVisible(); }

    // Opens a new dialog at the given level and destroys the one before it. A test that fixes the
    // clock must do so first, because the dialog takes its register date when it is built. Waiting
    // for the window to be exposed lets the clicks and keys that follow reach it.
    void deschide(NivelFM nivel)
    {
        m_dialog = std::make_unique<AdaugaDocumentDialog>(nivel, nullptr);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    kit::ListaCarduri *rezultate(const QString &caseta) { return lista_fixture::lista(m_dialog.get(), caseta); }
    // Types the search and picks the first pupil found.
    void alege(const QString &camp, const QString &caseta, const QString &text)
    {
        // The results come from the server after the typing, so both the rows and a visible list
        // are awaited: a click needs a row laid out on screen. Row 0 is taken, so the text must
        // bring the wanted pupil first.
        QTest::keyClicks(gaseste(camp), text);
        QTRY_VERIFY(rezultate(caseta)->model()->rowCount() > 0 && rezultate(caseta)->vedere()->isVisible());
        lista_fixture::clic(rezultate(caseta), 0);
    }
    // Chooses the transferred pupil, who has classes at gimnaziu but no primary document. A save
    // for this pupil therefore makes two inserts unless the primary box is unticked.
    void alegeCraciun() { alege(u"cautareCatalog"_s, u"rezultateCatalog"_s, u"SEBAS"_s); }
    // Gives the bodies of the inserts in the order the server got them, since requests were last
    // cleared. The chosen level's document comes first and the empty primary one second.
    QList<QJsonObject> inserari()
    {
        QList<QJsonObject> out;
        for (const demo::RecordedRequest &r : server().requests())
            if (r.action == u"fm_insert_brut")
                out.append(r.json.toObject());
        return out;
    }
    // For saves that must succeed: the dialog closes by itself with Accepted only after its
    // inserts have been answered. Tests of a failure click the button directly, since there the
    // dialog stays open.
    void salveazaSiAsteapta()
    {
        QVERIFY(gaseste(u"salveaza"_s)->isEnabled());
        click(u"salveaza"_s);
        QTRY_VERIFY(!m_dialog->isVisible());
        QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    }

private Q_SLOTS:
    // Test mode moves the standard paths to a separate place, so the user's own settings and files
    // are left alone. It has to be on before the sign-in, which may already use them.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
    }
    // Counts start from zero and no queued reply is left over, such as the second one that the
    // unticked row of theEmptyPrimaryDocument never uses.
    void init()
    {
        server().clearRequests();
        server().clearFaults();
    }
    // The dialog goes first, while the clock it was opened with still holds; nullopt then ends the
    // fixed time, so that the next test does not inherit it.
    void cleanup()
    {
        m_dialog.reset();
        ceas::setAcumPentruTeste(std::nullopt);
    }

    // With the clock fixed at 15 March 2025 the register date must be that day, held as a date and
    // shown as 15.03.2025.
    void opensOnTheListsLevelWithTodayAndNothingChosen()
    {
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 3, 15), QTime(10, 0)));
        deschide(NivelFM::lic);
        const AdaugaDocumentStare &s = m_dialog->stare();
        QCOMPARE(NivelFM::Valoare(*s.nivel), NivelFM::lic);
        QCOMPARE(s.sursa, SursaElev::veridan);
        QCOMPARE(s.tip, u"FOAIE MATRICOLĂ"_s);
        QCOMPARE(s.dataRegistru, QDate(2025, 3, 15));
        QCOMPARE(gaseste<kit::SelectorData>(u"dataRegistru"_s)->camp()->text(), u"15.03.2025"_s);
        QVERIFY(!gaseste(u"salveaza"_s)->isEnabled());
        // Three characters are typed but only one is a letter, which is too little to bring up the
        // results.
        QTest::keyClicks(gaseste(u"cautareCatalog"_s), u" C "_s);
        QVERIFY(!vizibil(u"rezultateCatalog"_s));
        QVERIFY(text(u"notaSursa"_s).contains(u"DOAR pentru elevii înscriși"_s));
    }

    // The dialog opens at lic, and choosing the pupil moves it to gim, the level of the pupil's
    // last class. The warnings follow from the record: 2 of the 4 classes are known, and the
    // primary years are missing.
    void aTransferredPupilSetsTheLevelAndShowsTheWarnings()
    {
        deschide(NivelFM::lic);
        alegeCraciun();
        QCOMPARE(NivelFM::Valoare(*m_dialog->stare().nivel), NivelFM::gim);
        QVERIFY(gaseste(u"salveaza"_s)->isEnabled());
        QVERIFY(!vizibil(u"notaNivel"_s));
        QVERIFY(vizibil(u"avertizareIstoric"_s));
        QVERIFY(text(u"textPartial"_s).contains(u"doar pentru 2 din 4 clase (VI, VII)"_s));
        QVERIFY(vizibil(u"faraPrimar"_s));
        QVERIFY(gaseste<QCheckBox>(u"creeazaPrimar"_s)->isChecked());
        // The chosen row stays in the list but changes its look: a check mark instead of the
        // arrow, and the detected level at the end of its subtitle.
        const kit::RandCard &ales = rezultate(u"rezultateCatalog"_s)->model()->rand(0);
        QCOMPARE(ales.actiuni.value(0).icon, u"check_circle"_s);
        QVERIFY(!ales.sageata);
        QVERIFY(ales.subtitlu.endsWith(u"  ·  nivel: Gimnazial"_s));
        saveScreenshot(m_dialog.get(), u"adauga_document_transferat"_s);
        // Changing the level by hand brings up the note with the detected one; going back to that
        // level hides it again, so the note depends on the difference and not on the click.
        click(u"nivel_lic"_s);
        QVERIFY(vizibil(u"notaNivel"_s));
        QCOMPARE(text(u"notaNivel"_s), u"Nivel detectat din ultima clasă: Gimnazial (ai schimbat manual)"_s);
        click(u"nivel_gim"_s);
        QVERIFY(!vizibil(u"notaNivel"_s));
        // Typing again keeps the pupil chosen.
        QTest::keyClicks(gaseste(u"cautareCatalog"_s), u"C"_s);
        QVERIFY(m_dialog->stare().elevCatalog.has_value());
    }

    void theEmptyPrimaryDocument_data()
    {
        QTest::addColumn<bool>("bifat");
        QTest::newRow("ticked") << true;
        QTest::newRow("unticked") << false;
    }
    // Ticked, the save sends two documents, gim and then primar; unticked, only gim. Both replies
    // are queued in either case, and the unused one is dropped before the next test.
    void theEmptyPrimaryDocument()
    {
        QFETCH(bool, bifat);
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd()));
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd()));
        deschide(NivelFM::gim);
        alegeCraciun();
        gaseste<QLineEdit>(u"nrRegistru"_s)->setText(u"2841"_s);
        if (!bifat)
            click(u"creeazaPrimar"_s);
        salveazaSiAsteapta();
        const QList<QJsonObject> trimise = inserari();
        QCOMPARE(trimise.size(), bifat ? 2 : 1);
        const QJsonObject gim = trimise.first();
        QCOMPARE(gim.value(u"nivel"_s), QJsonValue(u"gim"_s));
        // JSON numbers are doubles here, and a 13-digit CNP is well below 2^53, so it survives
        // exactly and can be compared with ==.
        QCOMPARE(gim.value(u"master"_s).toObject().value(u"cnp"_s).toDouble(), 5120109405032.0);
        QCOMPARE(gim.value(u"master"_s).toObject().value(u"nr_registru"_s), QJsonValue(2841));
        // The gim document carries the rows brought from the catalogue's archive, while the
        // primary one below must have both lists empty.
        QVERIFY(!gim.value(u"pag1"_s).toArray().isEmpty());
        QVERIFY(!gim.value(u"discipline"_s).toArray().isEmpty());
        if (!bifat)
            return;
        const QJsonObject primar = trimise.at(1);
        QCOMPARE(primar.value(u"nivel"_s), QJsonValue(u"primar"_s));
        const QJsonObject master = primar.value(u"master"_s).toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
        // whole list also catches a key too many, such as a birth date copied into the empty
        // document.
        QCOMPARE(master.keys(), (QStringList{u"adeve_matrico"_s, u"cnp"_s, u"data_registru"_s, u"nr_registru"_s,
                                             u"numele_prenumele"_s}));
        QCOMPARE(master.value(u"numele_prenumele"_s), QJsonValue(u"CRĂCIUN T. SEBASTIAN"_s));
        QCOMPARE(primar.value(u"pag1"_s), QJsonValue(QJsonArray()));
        QCOMPARE(primar.value(u"discipline"_s), QJsonValue(QJsonArray()));
    }

    // The archive must prove whose it is: a different CNP and a missing one are refused alike.
    void anArchiveOfAnotherPupilIsNeverStored_data()
    {
        QTest::addColumn<QJsonObject>("brut");
        QTest::newRow("another pupil's CNP") << QJsonObject{{u"cnp"_s, 6110702405020LL}};
        QTest::newRow("no CNP") << QJsonObject{{u"date_personale"_s, QJsonObject{{u"nume"_s, u"X"_s}}}};
    }
    void anArchiveOfAnotherPupilIsNeverStored()
    {
        QFETCH(QJsonObject, brut);
        // The reply stands in for the archive of the pupil chosen below. The dialog compares its
        // CNP with the chosen one before the first insert, so a mismatch leaves nothing half
        // stored.
        server().injectFault(u"fm_brute_data"_s, fault(200, brutAd(brut)));
        deschide(NivelFM::gim);
        alegeCraciun();
        click(u"salveaza"_s);
        QTRY_VERIFY(vizibil(u"eroare"_s));
        QCOMPARE(text(u"eroare"_s),
                 u"Arhiva din catalog nu aparține elevului ales (CNP 5120109405032); documentul nu a fost creat."_s);
        QVERIFY(inserari().isEmpty());
        QVERIFY(m_dialog->isVisible());
        // The save button comes back, so the user may try again or choose another pupil without
        // reopening the dialog.
        QVERIFY(gaseste(u"salveaza"_s)->isEnabled());
    }

    // The first insert succeeds and the second fails, which leaves the gim document stored without
    // its primary one. The dialog must remember this, or a retry would store gim twice.
    void aRetryAfterAFailedSecondInsertSendsOnlyThePrimary()
    {
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd()));
        server().injectFault(
            u"fm_insert_brut"_s,
            fault(500, QJsonDocument(QJsonObject{{u"message"_s, u"Baza de date indisponibilă."_s}}).toJson()));
        deschide(NivelFM::gim);
        alegeCraciun();
        click(u"salveaza"_s);
        QTRY_VERIFY(vizibil(u"eroare"_s));
        QCOMPARE(text(u"eroare"_s), u"HTTP 500: Baza de date indisponibilă."_s);
        QCOMPARE(inserari().size(), 2);
        // Cleared here so that the counts below concern the retry alone.
        server().clearRequests();
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd()));
        salveazaSiAsteapta();
        QCOMPARE(inserari().size(), 1);
        QCOMPARE(inserari().first().value(u"nivel"_s), QJsonValue(u"primar"_s));
        // last() gives an empty record when no such request was made, so the retry did not fetch
        // the archive again.
        QVERIFY(server().last(u"fm_brute_data"_s).action.isEmpty());
    }

    void aManualCnpIsCheckedLive_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("poate");
        QTest::newRow("12 digits") << u"512010940503"_s << u"CNP nu are exact 13 cifre"_s << false;
        // With the weights 2 7 9 1 4 6 3 5 8 2 7 9 the first 12 digits add up to 123, and 123 mod
        // 11 is 2. The last digit must therefore be 2, and 1 is refused.
        QTest::newRow("wrong control digit") << u"5120109405031"_s
                                             << u"Cifră de control CNP invalidă (calculată 2, primită 1)"_s << false;
        QTest::newRow("valid") << u"5120109405032"_s << u"CNP valid"_s << true;
    }
    void aManualCnpIsCheckedLive()
    {
        QFETCH(QString, cnp);
        deschide(NivelFM::gim);
        click(u"sursa_manual"_s);
        QVERIFY(!vizibil(u"verdictCnp"_s));
        // Two digits too many are typed to show that the field stops at 13. The 12-digit row gives
        // 14 typed and 13 kept; the full CNP gives 15 typed and 13 kept, which is the CNP itself.
        QTest::keyClicks(gaseste(u"cnpManual"_s), cnp + u"99"_s);
        QCOMPARE(gaseste<QLineEdit>(u"cnpManual"_s)->text(), QString(cnp + u"99"_s).left(13));
        // Puts the row's own value back, since the 12-digit row was filled up to 13 by the extra
        // digits. The verdict and the button must follow a text set by code as well.
        gaseste<QLineEdit>(u"cnpManual"_s)->setText(cnp);
        QTEST(text(u"verdictCnp"_s), "verdict");
        QTEST(gaseste(u"salveaza"_s)->isEnabled(), "poate");
        // Only a valid CNP is led by the green check mark.
        QTEST(gaseste(u"verdictCnp"_s)->parentWidget()->findChild<QLabel *>(u"pictograma"_s)->isVisible(), "poate");
    }

    // Saves twice by hand, first with a date and then without one, to fix what is sent for each
    // field left empty.
    void theManualPayloadAndTheRegistry()
    {
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd()));
        deschide(NivelFM::primar);
        click(u"sursa_manual"_s);
        click(u"tip_adeverinta"_s);
        QTest::keyClicks(gaseste(u"cnpManual"_s), u"5120109405032"_s);
        gaseste<kit::SelectorData>(u"dataRegistru"_s)->setData(QDate(2025, 2, 3));
        salveazaSiAsteapta();
        const QJsonObject body = inserari().first();
        QCOMPARE(body.value(u"nivel"_s), QJsonValue(u"primar"_s));
        // The whole object is compared, so an extra key fails too. The number left empty goes as
        // null, the date goes in ISO form, and no name is sent because only a CNP was given.
        QCOMPARE(body.value(u"master"_s).toObject(),
                 (QJsonObject{{u"cnp"_s, 5120109405032LL}, {u"nr_registru"_s, QJsonValue()},
                              {u"data_registru"_s, u"2025-02-03"_s}, {u"adeve_matrico"_s, u"ADEVERINȚĂ DE STUDII"_s}}));
        QCOMPARE(body.value(u"pag1"_s), QJsonValue(QJsonArray()));
        QCOMPARE(body.value(u"discipline"_s), QJsonValue(QJsonArray()));

        // The first save's request is removed, so that first() below means the second dialog's
        // insert.
        server().clearRequests();
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd()));
        deschide(NivelFM::primar);
        click(u"sursa_manual"_s);
        QTest::keyClicks(gaseste(u"cnpManual"_s), u"5120109405032"_s);
        QTest::mouseClick(gaseste<kit::SelectorData>(u"dataRegistru"_s)->butonGoleste(), Qt::LeftButton);
        QVERIFY(gaseste<kit::SelectorData>(u"dataRegistru"_s)->camp()->text().isEmpty());
        QCOMPARE(gaseste<kit::SelectorData>(u"dataRegistru"_s)->camp()->placeholderText(),
                 u"necompletat (se scrie cu pixul)"_s);
        salveazaSiAsteapta();
        // A missing key would give an undefined value, for which isNull() is false. This therefore
        // checks that the date is really sent, as null.
        QVERIFY(inserari().first().value(u"master"_s).toObject().value(u"data_registru"_s).isNull());
    }

    // The four years are counted back from the school year running on that day. In March 2025 it
    // is 2024-2025, so the first is 2021-2022; on 1 September 2025 the new year has begun, so the
    // first is 2022-2023.
    void theOwnBaseRows_data()
    {
        QTest::addColumn<QDateTime>("acum");
        QTest::addColumn<QString>("primulAn");
        QTest::newRow("15 March 2025") << QDateTime(QDate(2025, 3, 15), QTime(9, 0)) << u"2021-2022"_s;
        QTest::newRow("1 September 2025") << QDateTime(QDate(2025, 9, 1), QTime(9, 0)) << u"2022-2023"_s;
    }
    void theOwnBaseRows()
    {
        QFETCH(QDateTime, acum);
        QFETCH(QString, primulAn);
        ceas::setAcumPentruTeste(acum);
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd()));
        deschide(NivelFM::lic);
        click(u"sursa_baza"_s);
        alege(u"cautareBaza"_s, u"rezultateBaza"_s, u"AVRAM"_s);
        QCOMPARE(NivelFM::Valoare(*m_dialog->stare().nivel), NivelFM::lic);
        QCOMPARE(server().last(u"fm_baza_cauta"_s).query.queryItemValue(u"q"_s), u"AVRAM"_s);
        saveScreenshot(m_dialog.get(), u"adauga_document_baza_proprie"_s);
        salveazaSiAsteapta();
        const QJsonObject body = inserari().first();
        const QJsonArray pag1 = body.value(u"pag1"_s).toArray();
        QCOMPARE(pag1.size(), 4);
        QCOMPARE(pag1.first().toObject().value(u"anul_scolar"_s).toString(), primulAn);
        // The unit's name comes from the signed-in session, and a blank one is sent as a dash, so
        // the expected value is worked out the same way.
        const QString unitate = authProvider().state().session->unitateNume.trimmed();
        QCOMPARE(pag1.first().toObject().value(u"unitatea"_s).toString(), unitate.isEmpty() ? u"-"_s : unitate);
        QCOMPARE(pag1.first().toObject().value(u"matricol"_s).toString(), u"1/1/10"_s);
        const QJsonObject master = body.value(u"master"_s).toObject();
        QCOMPARE(master.value(u"numele_prenumele"_s), QJsonValue(u"AVRAM G. IOANA ANA"_s));
        QCOMPARE(master.value(u"data_si_locul_nasterii"_s), QJsonValue(u"01-01-2008, Demo"_s));
        QCOMPARE(master.value(u"nationalitatea"_s), QJsonValue(u"română"_s));
        // The own base fills in the school years but no subjects, so this list stays empty, unlike
        // that of a pupil taken from the catalogue.
        QCOMPARE(body.value(u"discipline"_s), QJsonValue(QJsonArray()));
    }

    // Typing a search field empty keeps the chosen pupil; only its clear button forgets it.
    void onlyTheClearButtonForgetsThePupil_data()
    {
        QTest::addColumn<bool>("catalog");
        QTest::newRow("catalogue") << true;
        QTest::newRow("own base") << false;
    }
    void onlyTheClearButtonForgetsThePupil()
    {
        QFETCH(bool, catalog);
        deschide(NivelFM::gim);
        const QString camp = catalog ? u"cautareCatalog"_s : u"cautareBaza"_s;
        if (!catalog)
            click(u"sursa_baza"_s);
        alege(camp, catalog ? u"rezultateCatalog"_s : u"rezultateBaza"_s, catalog ? u"SEBAS"_s : u"AVRAM"_s);
        // Reads the state anew at each call, for whichever source the row tests.
        const auto ales = [&] {
            return catalog ? m_dialog->stare().elevCatalog.has_value() : m_dialog->stare().elevBaza.has_value();
        };
        QVERIFY(ales());
        auto *e = gaseste<QLineEdit>(camp);
        e->setFocus();
        // Empties the field by keys alone, which sends the same empty text as the clear button but
        // must not drop the pupil.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QString());
        QVERIFY(ales());
        QVERIFY(gaseste(u"salveaza"_s)->isEnabled());

        // The clear button shows only while the field has text, so something is typed again before
        // it can be pressed.
        QTest::keyClicks(e, u"AB"_s);
        QToolButton *goleste = test_fixture::butonGolire(e);
        QVERIFY(goleste);
        QTRY_VERIFY(goleste->isVisible());
        QTest::mouseClick(goleste, Qt::LeftButton);
        QCOMPARE(e->text(), QString());
        QVERIFY(!ales());
        QVERIFY(!gaseste(u"salveaza"_s)->isEnabled());
    }

    // Going from one source to another and back drops both the pupil chosen and the digits typed,
    // so nothing picked under one source can be saved under another.
    void aSourceIsEnteredEmpty()
    {
        deschide(NivelFM::gim);
        click(u"sursa_baza"_s);
        alege(u"cautareBaza"_s, u"rezultateBaza"_s, u"AVRAM"_s);
        QVERIFY(m_dialog->stare().elevBaza.has_value());
        click(u"sursa_manual"_s);
        QTest::keyClicks(gaseste(u"cnpManual"_s), u"512"_s);
        click(u"sursa_baza"_s);
        QCOMPARE(gaseste<QLineEdit>(u"cautareBaza"_s)->text(), QString());
        QVERIFY(!m_dialog->stare().elevBaza.has_value());
        QVERIFY(m_dialog->stare().cnpManual.isEmpty());
        QVERIFY(!vizibil(u"rezultateBaza"_s));
        QVERIFY(!gaseste(u"salveaza"_s)->isEnabled());
    }

    // A refusal can come in two forms. With an error status the message is led by "HTTP 409: ";
    // with status 200 and success false it is shown as it stands.
    void failuresUnderTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("inceput");
        QTest::newRow("4xx with a message")
            << 409
            << QJsonDocument(QJsonObject{{u"success"_s, false},
                                         {u"message"_s, u"Elevul are deja un document la acest nivel."_s}})
                   .toJson()
            << u"HTTP 409: Elevul are deja un document la acest nivel."_s;
        QTest::newRow("refused with status 200") << 200
                                                 << QJsonDocument(QJsonObject{{u"success"_s, false},
                                                                              {u"message"_s, u"Nivel invalid."_s}})
                                                        .toJson()
                                                 << u"Nivel invalid."_s;
    }
    void failuresUnderTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, inceput);
        server().injectFault(u"fm_insert_brut"_s, fault(status, corp));
        deschide(NivelFM::gim);
        click(u"sursa_manual"_s);
        QTest::keyClicks(gaseste(u"cnpManual"_s), u"5120109405032"_s);
        click(u"salveaza"_s);
        QTRY_VERIFY(vizibil(u"eroare"_s));
        QCOMPARE(text(u"eroare"_s), inceput);
        QVERIFY(m_dialog->isVisible());
        // A failed save keeps what was typed and frees both buttons, so the user can correct it
        // and try again or give up.
        QCOMPARE(gaseste<QLineEdit>(u"cnpManual"_s)->text(), u"5120109405032"_s);
        QVERIFY(gaseste(u"salveaza"_s)->isEnabled() && gaseste(u"renunta"_s)->isEnabled());
    }

    // Dismissed while its save runs, the dialog closes with no value; the send still lands.
    void aDismissedSaveStillLandsAndAnswersNothing()
    {
        // The reply is held back, so that the dialog can be dismissed while its save is still
        // running.
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd(), 400));
        deschide(NivelFM::gim);
        click(u"sursa_manual"_s);
        QTest::keyClicks(gaseste(u"cnpManual"_s), u"5120109405032"_s);
        click(u"salveaza"_s);
        // salveaza() tells that a save is running. The cancel button is disabled meanwhile, yet
        // Escape still closes the dialog.
        QVERIFY(m_dialog->salveaza());
        QVERIFY(!gaseste(u"renunta"_s)->isEnabled());
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QTRY_VERIFY(!m_dialog->isVisible());   // no question: nothing typed is lost
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        QTRY_COMPARE(server().count(u"fm_insert_brut"_s), 1);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QVERIFY(!vizibil(u"eroare"_s));
        // Checked again after the reply has come in: a late success must not turn the result into
        // Accepted.
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    }

    // Dismissed between the two inserts, the second is still sent.
    void aDismissalBetweenTheTwoInsertsStillSendsTheSecond()
    {
        server().injectFault(u"fm_insert_brut"_s, fault(200, okInsertAd(), 400));
        deschide(NivelFM::gim);
        alegeCraciun();
        click(u"salveaza"_s);
        // The archive request shows that the save has begun, so Escape falls inside it. Only the
        // first insert has a queued reply; the second is answered by the demo server itself.
        QTRY_COMPARE(server().count(u"fm_brute_data"_s), 1);
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QTRY_VERIFY(!m_dialog->isVisible());
        // Closing the dialog does not cut the chain short: both inserts arrive, the primary one
        // last, although the dialog answers Rejected.
        QTRY_COMPARE(inserari().size(), 2);
        QCOMPARE(inserari().last().value(u"nivel"_s), QJsonValue(u"primar"_s));
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    }

    // By keys: from the search field Tab reaches the results, Enter chooses the keyboard's row.
    void aPupilIsChosenByKeys()
    {
        deschide(NivelFM::gim);
        auto *camp = gaseste<QLineEdit>(u"cautareCatalog"_s);
        QTest::keyClicks(camp, u"SEBAS"_s);
        kit::ListaCarduri *gasiti = rezultate(u"rezultateCatalog"_s);
        QTRY_VERIFY(gasiti->model()->rowCount() > 0 && gasiti->vedere()->isVisible());
        QVERIFY(lista_fixture::tabPana(camp, gasiti->vedere()));
        // Home sets the current row to the first, so the chosen pupil can be compared with row 0
        // whatever row was current before.
        QTest::keyClick(gasiti->vedere(), Qt::Key_Home);
        QTest::keyClick(gasiti->vedere(), Qt::Key_Return);
        QTRY_VERIFY(m_dialog->stare().elevCatalog.has_value());
        QCOMPARE(QVariant(m_dialog->stare().elevCatalog->cnp), gasiti->model()->rand(0).id);
        // The chosen row also changes its background from white, which is awaited because the
        // model may be refreshed after the choice.
        QTRY_VERIFY(gasiti->model()->rand(0).fond != QColor(Qt::white));
    }

    void aFailedSearchShowsItsError()
    {
        server().injectFault(u"fm_cauta_elev"_s, fault(500, "{}"));
        deschide(NivelFM::gim);
        QTest::keyClicks(gaseste(u"cautareCatalog"_s), u"SEBAS"_s);
        // The error appears in the place of the results, not under the form as a failed save does.
        // It is polled as a whole, since the label exists before it is shown.
        const auto eroare = [this] {
            auto *l = gaseste(u"rezultateCatalog"_s)->findChild<QLabel *>(u"eroareLista"_s);
            return l->isVisible() && l->text().startsWith(u"Eroare: "_s);
        };
        QTRY_VERIFY(eroare());
        click(u"renunta"_s);
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN creates the QApplication that the dialog needs and then runs the slots in the order
// they are declared.
QTEST_MAIN(TstAdaugaDocumentDialog)
#include "tst_adauga_document_dialog.moc"
