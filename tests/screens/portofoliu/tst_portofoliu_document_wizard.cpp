/*
 * Drives the fixed-step document wizard against the demo server, through its own widgets, and
 * compares what comes back: the messages it signals, its state and the JSON body of the generation
 * request. Login happens once in initTestCase, and the server object is shared, so init clears
 * faults and recorded requests before each test. deschide builds a wizard for a document type and
 * waits for its classes; alegeFix then picks from its lists, and the button named principal moves
 * forward and finally generates. Faults have to be injected before the action whose request they
 * answer.
 */
#include "screens/portofoliu/portofoliu_document_wizard.h"

#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QComboBox>
#include <QFrame>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSlider>
#include <QTest>

using namespace Qt::StringLiterals;
using WizardFix = PortofoliuDocumentWizard;

namespace {

// Picks by position, through the list's visible text. The two checks return from this helper
// alone, so after a failure the calling test is marked as failed but goes on to its next line.
void alegeFix(QWidget *root, const QString &nume, int index)
{
    QComboBox *combo = test_fixture::listaAratata(root, nume, index);
    QVERIFY2(combo, qPrintable(nume));
    // By the keyboard, as a person does; the box reports the choice itself.
    QVERIFY2(test_fixture::alegeInLista(combo, combo->itemText(index)), qPrintable(nume));
}

// Gives the headings in the order findChildren meets the labels, so comparing the whole list
// checks the number, the text and the order of the steps.
QStringList anteteFix(QWidget *w)
{
    QStringList l;
    for (QLabel *a : w->findChildren<QLabel *>(u"antetPas"_s))
        l.append(a->text());
    return l;
}

} // namespace

class TstPortofoliuDocumentWizard final : public QObject
{
    Q_OBJECT

    DemoFixture fixture;

    // Parses the body of the latest generation request. After a refused attempt and a second one
    // it therefore shows the second. QJsonObject sorts its keys, so the order in which they were
    // written has to be checked on the raw body.
    QJsonObject corp() { return QJsonDocument::fromJson(fixture.server.last(u"document_genereaza"_s).body).object(); }

    // Builds a wizard that the test owns, so it is destroyed when the test or block ends. The
    // defaults stand for a document open to all classes, with no restriction text and with AI; a
    // test passes only what differs.
    std::unique_ptr<WizardFix> deschide(const QString &tip, const QString &aplicabile = u"all"_s,
                                        const QString &restrictie = {}, bool ai = true)
    {
        WizardFix::Intrari in;
        in.tipDocument = tip;
        in.denumireOficiala = u"Document fix"_s;
        in.claseAplicabile = aplicabile;
        in.folosesteAi = ai;
        in.restrictie = restrictie;
        auto w = std::make_unique<WizardFix>(in);
        w->resize(800, 700);
        w->show();
        // The outcome of the wait is not checked: QVERIFY returns without a value and cannot stand
        // in a function that returns the wizard. After five seconds the wizard is handed over even
        // if its classes are still loading, and the test's own checks then decide.
        [[maybe_unused]] const bool gata = QTest::qWaitFor([&] { return !w->stare().seIncarcaClase; }, 5000);
        return w;
    }

private slots:
    void initTestCase()
    {
        // Turned on before anything else, so that standard paths asked for later lead to Qt's test
        // locations and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
    }

    void init()
    {
        // A fault left unused by one test would answer a request of the next, and old requests
        // would mislead last() and requests().
        fixture.server.clearFaults();
        fixture.server.clearRequests();
    }

    // "Următor" checks nothing; "Generează" names what is missing, in order.
    void generateChecks_data()
    {
        // cuClasa tells whether the test picks a class before it goes on; mesaj is the exact text
        // that the final press must give.
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("cuClasa");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("per pupil, nothing chosen") << u"proiect_lectie"_s << false << u"Selectează un elev"_s;
        QTest::newRow("class document, no class") << u"raport_final_diriginte"_s << false << u"Selectează o clasă"_s;
        QTest::newRow("pupil list empty") << u"fisa_progres"_s << true << u"Selectează un elev"_s;
    }
    void generateChecks()
    {
        QFETCH(QString, tip);
        QFETCH(bool, cuClasa);
        QFETCH(QString, mesaj);
        // A successful reply with no pupils, set before the wizard opens. It makes the third row
        // an empty class and not a failed load, which loadFailures covers.
        fixture.server.injectFault(u"students"_s, test_fixture::fault(200, R"({"success":true,"data":{"students":[]}})"));
        auto w = deschide(tip);
        QSignalSpy mesaje(w.get(), &WizardFix::mesaj);
        if (cuClasa) {
            alegeFix(w.get(), u"clasa"_s, 0);
            // Once loading ends with an empty list, the pupil box is not there at all, so there is
            // nothing to pick from and the final press must ask for a pupil.
            QTRY_VERIFY(!w->stare().seIncarcaElevi);
            QVERIFY(!w->findChild<QComboBox *>(u"elev"_s));
        }
        // Ends only because each press moves one step on, even with nothing chosen. The button is
        // looked up afresh each time, so no pointer is kept across a change of step.
        while (w->stare().pasCurent < w->pasi().size() - 1)
            w->findChild<QPushButton *>(u"principal"_s)->click();
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QCOMPARE(mesaje.last().first().toString(), mesaj);
        // The refusal comes from the wizard itself: no generation request may have left for the
        // server.
        for (const demo::RecordedRequest &r : fixture.server.requests())
            QVERIFY(r.action != u"document_genereaza"_s);
    }

    // The parents' meeting: class only (the form tutor's), the theme alone, the class size.
    void convocareRequest()
    {
        // The restriction narrows the class list to one entry, so index 0 below is that class,
        // number 5011.
        auto w = deschide(u"convocare_sedinta_parinti"_s, u"all"_s, u"a V-a A"_s);
        QCOMPARE(w->findChild<QComboBox *>(u"clasa"_s)->count(), 1);
        QCOMPARE(anteteFix(w.get()), (QStringList{u"1. Selectează clasa"_s, u"2. Detalii specifice"_s,
                                                  u"3. Confirmare + generare AI"_s}));
        // The note's information mark is drawn, not a glyph of the text.
        auto *info = w->findChild<QFrame *>(u"infoFaraElev"_s);
        QVERIFY(info && info->findChild<QLabel *>(u"semnInfo"_s));
        QVERIFY(!info->findChild<QLabel *>(u"semnInfo"_s)->pixmap().isNull());
        QCOMPARE(test_fixture::texte(info, u"text"_s), QStringList{u"Convocarea e pentru părinții ÎNTREGII CLASE."_s});
        alegeFix(w.get(), u"clasa"_s, 0);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QVERIFY(!w->findChild<QPlainTextEdit *>(u"context"_s));
        // Typed with spaces around it; the request below must hold the trimmed text.
        QTest::keyClicks(w->findChild<QLineEdit *>(u"tema"_s), u"  Rezultate semestriale "_s);
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(w.get(), u"wizard_fix_detalii"_s);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QCOMPARE(test_fixture::texte(w.get(), u"pregatit"_s), QStringList{u"Pregătit pentru generare AI"_s});
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        const QJsonObject c = corp();
        // A document for the whole class sends the pupil's name as an empty string but leaves the
        // cnp_elev key out.
        QCOMPARE(c.value(u"nume_elev"_s).toString(), QString());
        QVERIFY(!c.contains(u"cnp_elev"_s));
        QCOMPARE(c.value(u"perioada"_s).toString(), u"anual"_s);
        QCOMPARE(c.value(u"numar_clasa"_s).toInt(), 5011);
        QCOMPARE(c.value(u"campuri_specifice"_s).toObject(),
                 (QJsonObject{{u"tema"_s, u"Rezultate semestriale"_s}, {u"nr_elevi_clasa"_s, 4}}));
        QCOMPARE(w->findChild<QLabel *>(u"titluRezultat"_s)->text(), u"Document fix generat cu succes!"_s);
        QCOMPARE(w->findChild<QLabel *>(u"durata"_s)->text(), u"Durata: 12s"_s);
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(w.get(), u"wizard_fix_rezultat"_s);
    }

    // A Gardner profile goes as 5s but for a score moved by keys (its bubble shows it), with an
    // empty interests text and the pupil.
    void orientareRequest()
    {
        auto w = deschide(u"orientare"_s, u"all"_s, {}, false);
        alegeFix(w.get(), u"clasa"_s, 0);
        QTRY_VERIFY(w->findChild<QComboBox *>(u"elev"_s));
        alegeFix(w.get(), u"elev"_s, 1);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        w->findChild<QPushButton *>(u"principal"_s)->click();
        auto *muzical = w->findChild<QSlider *>(u"gardner_muzical"_s);
        QVERIFY(muzical);
        muzical->setFocus();
        // One key press moves the slider by one, from 5 to 6; the other scores stay at 5.
        QTest::keyClick(muzical, Qt::Key_Right);
        QCOMPARE(muzical->toolTip(), u"6"_s);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QStringList confirmare;
        for (QLabel *l : w->findChildren<QLabel *>(u"valoareConfirmare"_s))
            confirmare.append(l->text());
        QVERIFY(confirmare.contains(u"anual"_s));
        QCOMPARE(test_fixture::texte(w.get(), u"pregatit"_s), QStringList{u"Pregătit pentru generare (fără AI)"_s});
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        const QJsonObject c = corp();
        QCOMPARE(c.value(u"cnp_elev"_s).toString(), w->stare().elevAles->cnp);
        const QJsonObject profil = c.value(u"campuri_specifice"_s).toObject().value(u"profil"_s).toObject();
        QCOMPARE(profil.value(u"muzical"_s), QJsonValue(6));
        QCOMPARE(profil.value(u"logico_matematic"_s), QJsonValue(5));
        // The profile first, its keys in the order of the intelligences, the interests last.
        QVERIFY(fixture.server.last(u"document_genereaza"_s)
                    .body.contains("\"campuri_specifice\":{\"profil\":{\"logico_matematic\":5,\"lingvistic\":5,"
                                   "\"vizual_spatial\":5,\"kinestezic\":5,\"muzical\":6,\"interpersonal\":5,"
                                   "\"intrapersonal\":5,\"interese_text\":\"\"}"));
        QCOMPARE(profil.value(u"interese_text"_s).toString(), QString());
    }

    void notificareNeedsDescription()
    {
        auto w = deschide(u"notificare_parinti"_s, u"all"_s, u"a V-a A"_s);
        QSignalSpy mesaje(w.get(), &WizardFix::mesaj);
        alegeFix(w.get(), u"clasa"_s, 0);
        QTRY_VERIFY(w->findChild<QComboBox *>(u"elev"_s));
        alegeFix(w.get(), u"elev"_s, 0);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QCOMPARE(anteteFix(w.get()).value(1), u"2. Descrierea situației *"_s);
        // The description box has room for three lines and grows with what is typed.
        auto *descriere = w->findChild<QPlainTextEdit *>(u"context"_s);
        const int linie = descriere->fontMetrics().lineSpacing();
        QVERIFY(descriere->height() >= 3 * linie);
        const int gol = descriere->height();
        // Six typed lines and the empty one after the last Return make seven. The empty box
        // already has room for three, so about four more are needed; the check asks for three.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClicks(descriere, u"rand"_s);
            QTest::keyClick(descriere, Qt::Key_Return);
        }
        QTRY_VERIFY2(descriere->height() >= gol + 3 * linie, qPrintable(QString::number(descriere->height())));
        descriere->clear();
        QTRY_COMPARE(descriere->height(), gol);
        // Blank text counts as missing: the first press still moves on, the second is refused.
        w->findChild<QPlainTextEdit *>(u"context"_s)->setPlainText(u"    "_s);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QCOMPARE(mesaje.last().first().toString(), u"Descrierea situației este obligatorie pentru notificare"_s);
    }

    // The classes that cannot load leave the orange box; the pupils that cannot load leave no list.
    void loadFailures()
    {
        fixture.server.injectFault(u"classes"_s, test_fixture::fault(500, R"({"message":"Catalog indisponibil"})"));
        {
            // The inner block destroys the first wizard before the faults change, so it cannot use
            // up the one meant for the second.
            auto w = deschide(u"pii"_s);
            QSignalSpy mesaje(w.get(), &WizardFix::mesaj);
            QTRY_VERIFY(w->findChild<QLabel *>(u"faraClase"_s));
            QCOMPARE(w->findChild<QLabel *>(u"faraClase"_s)->text(), u"Nu aveți clase alocate."_s);
            QVERIFY(w->stare().clase.isEmpty());
        }
        fixture.server.clearFaults();
        fixture.server.injectFault(u"students"_s, test_fixture::fault(500, R"({"message":"Elevi indisponibili"})"));
        auto w = deschide(u"pii"_s);
        QSignalSpy mesaje(w.get(), &WizardFix::mesaj);
        alegeFix(w.get(), u"clasa"_s, 0);
        QTRY_VERIFY(!mesaje.isEmpty());
        QVERIFY2(mesaje.last().first().toString().startsWith(u"Eroare elevi: "_s), qPrintable(mesaje.last().first().toString()));
        // A failed load must clear the loading flag as well, or the step would look busy for good.
        QVERIFY(!w->stare().seIncarcaElevi);
        QVERIFY(!w->findChild<QComboBox *>(u"elev"_s));
    }

    // A refused generation shows its text and keeps every choice: "Generează" again succeeds.
    // The intervention plan sends its category, discipline and module.
    void piiRefusedThenGenerated()
    {
        auto w = deschide(u"pii"_s);
        QSignalSpy mesaje(w.get(), &WizardFix::mesaj);
        QCOMPARE(anteteFix(w.get()), (QStringList{u"1. Selectează clasa și elevul"_s, u"2. Disciplină / Perioadă"_s,
                                                  u"3. Detalii specifice"_s, u"4. Confirmare + generare AI"_s}));
        alegeFix(w.get(), u"clasa"_s, 0);
        QTRY_VERIFY(w->findChild<QComboBox *>(u"elev"_s));
        alegeFix(w.get(), u"elev"_s, 0);
        QTest::mouseClick(w->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QTRY_VERIFY(w->findChild<QComboBox *>(u"disciplina"_s));
        alegeFix(w.get(), u"disciplina"_s, 0);
        alegeFix(w.get(), u"perioada"_s, 1);
        QTest::mouseClick(w->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        alegeFix(w.get(), u"categorie"_s, 2);
        QTest::keyClicks(w->findChild<QPlainTextEdit *>(u"context"_s), u" lacune la fractii "_s);
        QTest::mouseClick(w->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QStringList confirmare;
        for (QLabel *l : w->findChildren<QLabel *>(u"valoareConfirmare"_s))
            confirmare.append(l->text());
        QVERIFY(confirmare.contains(u"modul2"_s));
        QVERIFY(confirmare.contains(u"APROFUNDARE"_s));

        // The refusal arrives with status 200, so the wizard must read success from the body. The
        // fault answers one request: the next press succeeds without clearFaults.
        fixture.server.injectFault(u"document_genereaza"_s,
                                   test_fixture::fault(200, R"({"success":false,"message":"Generatorul e ocupat."})"));
        QTest::mouseClick(w->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        // While the server works: "Generez..." with a turning circle instead of the sparkle, disabled.
        auto *generez = w->findChild<QPushButton *>(u"principal"_s);
        // Read straight after the click with no wait, so the button must change before the reply
        // comes.
        QCOMPARE(generez->text(), u"Generez..."_s);
        QVERIFY(!generez->isEnabled());
        QVERIFY(generez->findChild<QObject *>(u"cercRotitor"_s));
        QTRY_VERIFY(!mesaje.isEmpty() && mesaje.last().first().toString() == u"Eroare: Generatorul e ocupat."_s);
        QTRY_VERIFY(!w->stare().seGenereaza);
        QVERIFY(!w->stare().rezultat);
        QCOMPARE(w->findChild<QPushButton *>(u"principal"_s)->text(), u"Generează"_s);
        QVERIFY(!w->findChild<QPushButton *>(u"principal"_s)->findChild<QObject *>(u"cercRotitor"_s));
        QVERIFY(w->stare().elevAles && w->stare().disciplinaAleasa);

        QTest::mouseClick(w->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
        QTRY_VERIFY(w->stare().rezultat.has_value());
        const QJsonObject c = corp();
        QCOMPARE(c.value(u"perioada"_s).toString(), u"modul2"_s);
        QCOMPARE(c.value(u"context_extra"_s).toString(), u"lacune la fractii"_s);
        QCOMPARE(c.value(u"disciplina"_s).toString(), w->stare().disciplinaAleasa->nume_disciplina);
        // The pupil's id goes as a JSON number, not as text.
        QVERIFY(c.value(u"id_elevi_siiir"_s).isDouble());
        // The confirmation shows the category in capitals; the request carries it in lower case.
        QCOMPARE(c.value(u"campuri_specifice"_s).toObject(), (QJsonObject{{u"categorie"_s, u"aprofundare"_s}}));
        QVERIFY(c.value(u"anul_scolar"_s).toString().contains(u'-'));
    }

    // Applicable classes by numeral only: the demo classes (5011, 5012, 7021) fit none, and
    // the orange box names the text.
    // A class kept because its name is the tail of the form tutor's one ("V A" of "a XV-a A").
    void restrictionKeepsAClassNamedByTheTail()
    {
        auto w = deschide(u"convocare_sedinta_parinti"_s, u"all"_s, u"a XV-a A"_s);
        auto *clasa = w->findChild<QComboBox *>(u"clasa"_s);
        QVERIFY(clasa);
        QCOMPARE(clasa->count(), 1);
        QVERIFY(!w->findChild<QLabel *>(u"faraClase"_s) || !w->findChild<QLabel *>(u"faraClase"_s)->isVisible());
    }

    // The text given as applicable classes comes back word for word in the note.
    void noFittingClass()
    {
        auto w = deschide(u"pii"_s, u"V,VI,VII,VIII"_s);
        QCOMPARE(w->findChild<QLabel *>(u"faraClase"_s)->text(),
                 u"Nu aveți clase de tipul „V,VI,VII,VIII\" alocate. Acest document se generează doar pentru aceste clase."_s);
    }
};

QTEST_MAIN(TstPortofoliuDocumentWizard)
#include "tst_portofoliu_document_wizard.moc"
