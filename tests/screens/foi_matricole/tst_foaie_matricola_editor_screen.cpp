/*
 * Opens the transcript editor on documents of a demo server, edits it through real mouse and key
 * events, and compares three things: the editor's data, the widgets on screen and the requests the
 * server recorded. A save goes out as three requests (header, school years, disciplines) and is
 * followed by a reload that refills the screen, so many cases check what survives that refill. The
 * screen is rebuilt for each case, with a fake host that records opened files and with callbacks
 * that record navigation. Sign-in is shared through the ApiService singleton. Cases start with an
 * empty request log and no faults, but the store is not reset, so saved changes stay.
 */
#include "core/api_service.h"
#include "demo_server/demo_store.h"
#include "foundation/json_ordonat.h"
#include "screens/foi_matricole/foaie_matricola_editor_screen.h"
#include "screens/foi_matricole/grila_discipline_fm.h"
#include "services/ecran_apelant.h"
#include "widgets/selector_data.h"
#include "widgets/text_crescator.h"
#include "fm_test_util.h"
#include "support/demo_fixture.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Takes the place of the screen's host, so that a finished PDF is recorded instead of being opened
// in a viewer.
class EcranFalsEditor final : public EcranApelant
{
public:
    bool esteAfisat() const override { return true; }
    // Reports success without touching the file, which stays on disk; a case that lets a PDF
    // through removes it by the recorded path. The error argument is left unwritten because this
    // call does not fail.
    bool deschide(const QString &cale, QString *) override
    {
        deschise.append(cale);
        return true;
    }
    void arataMesaj(const QString &text) override { mesaje.append(text); }

    QStringList deschise;
    QStringList mesaje;
};

// The rows as "id|name", to compare lists of rows.
QStringList randuriFm(const QList<RandDisciplina> &randuri)
{
    QStringList out;
    // The id is part of the text, so a row replaced by another of the same name still shows as a
    // change. A row with id 12 and no name gives "12|".
    for (const RandDisciplina &r : randuri)
        out.append(QString::number(r.id) + u'|' + r.disciplina.value_or(QString()));
    return out;
}

QList<int> iduriJson(const QJsonValue &v)
{
    // A value that is not an array gives an empty list, so an absent key and an empty array look
    // the same to the callers.
    QList<int> out;
    for (const QJsonValue &x : v.toArray())
        out.append(x.toInt());
    return out;
}

} // namespace

class TstFoaieMatricolaEditorScreen final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo; // before anything reaches ApiService::instance()
    // Declared after m_demo, so it is destroyed while the server still exists, even if cleanup did
    // not run.
    std::unique_ptr<FoaieMatricolaEditorScreen> m_ecran;
    // Owned by m_ecran, so this pointer is good only until cleanup or the next deschide.
    EcranFalsEditor *m_fals = nullptr;
    // The screen takes two navigation callbacks, and a list for each lets a case tell which of
    // them was used.
    QStringList m_go;
    QStringList m_push;

    demo::DemoServer &server() { return m_demo.server; }
    // This is a live view of the editor's data, not a copy. A case that compares before and after
    // must first take the ids, names or counts it needs into locals.
    const EditorFm &ed() { return m_ecran->editor(); }
    GrilaDisciplineFm *grila() { return m_ecran->grila(); }
    template<typename W = QWidget>
    W *gaseste(const QString &nume)
    {
        W *w = m_ecran->findChild<W *>(nume);
        // Callers use the result at once, so the warning puts the name of the missing widget in
        // the log before a null pointer stops the run.
        if (!w)
            qWarning("lipsește %s", qPrintable(nume));
        return w;
    }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    QStringList snackuri() { return fm_test::snackuri(gaseste(u"pagini"_s)); }

    void deschide(int id, NivelFM nivel, bool pdf = false, bool cuXIII = true)
    {
        m_ecran = std::make_unique<FoaieMatricolaEditorScreen>(id, nivel, pdf, cuXIII);
        // The raw pointer has to be taken before the move, since fals is empty afterwards.
        auto fals = std::make_unique<EcranFalsEditor>();
        m_fals = fals.get();
        m_ecran->setEcranApelant(std::move(fals));
        // The lists belong to the fixture and not to the screen, so they would otherwise carry
        // over from the case before.
        m_go.clear();
        m_push.clear();
        m_ecran->setNavigare([this](const QString &c) { m_go.append(c); }, [this](const QString &c) { m_push.append(c); });
        m_ecran->resize(1200, 900);
        m_ecran->show();
        // A failed check in a helper leaves the helper alone: the case is marked as failed, but
        // its body runs on.
        QVERIFY(QTest::qWaitForWindowExposed(m_ecran.get()));
    }
    void deschideUmplut(int id, NivelFM nivel)
    {
        // Waits for the load to fill the screen. Cases that expect the load to fail, or that print
        // at once on opening, call deschide directly.
        deschide(id, nivel);
        QTRY_VERIFY(m_ecran->umplut());
    }
    // The row's delete button: the row goes at once.
    void stergeDisciplina(int pozitie)
    {
        // Each row's delete button has the same object name, so it is looked up inside the row at
        // that zero-based position and not in the whole screen.
        click(grila()->linie(pozitie)->findChild<QPushButton *>(u"stergeRand"_s));
    }
    // The stored registry day of a document, as the server holds it.
    void puneDataRegistru(int id, const QString &data)
    {
        // Writes straight into the server's store, past its API, so it must run before the
        // document is opened or the screen will hold the old day.
        demo::DemoStore &store = server().store();
        QJsonArray docs = store.list(u"foi_matricole"_s, u"documente"_s);
        for (qsizetype i = 0; i < docs.size(); ++i) {
            QJsonObject doc = docs.at(i).toObject();
            if (doc.value(u"id"_s).toInt() != id)
                continue;
            // JSON objects and arrays are handed out as copies, so the change has to be put back
            // level by level: the master into the document, the document into the list, the list
            // into the store.
            QJsonObject master = doc.value(u"master"_s).toObject();
            master.insert(u"data_registru"_s, data);
            doc.insert(u"master"_s, master);
            docs.replace(i, doc);
        }
        store.setList(u"foi_matricole"_s, u"documente"_s, docs);
    }
    QString focus() const
    {
        // Both "nothing has the focus" and "the focused widget has no name" come back as an empty
        // string.
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    void activeaza()
    {
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // cases that compare focus call this first.
        m_ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ecran.get()));
    }
    void salveazaSiAsteapta()
    {
        click(gaseste(u"salveaza"_s));
        // The save must have begun by the time the click returns. Without this check, a click that
        // did nothing would pass the wait below at once. The wait itself covers failed saves too,
        // so callers check the outcome themselves.
        QVERIFY(m_ecran->seSalveaza());
        QTRY_VERIFY(!m_ecran->seSalveaza());
    }
    QList<demo::RecordedRequest> salvari()
    {
        // The requests keep their recorded order, so after one complete save index 0 is the
        // header, 1 the school years and 2 the disciplines. The log grows with each save, so a
        // case that inspects a later one clears it first.
        QList<demo::RecordedRequest> out;
        for (const demo::RecordedRequest &r : server().requests())
            if (r.action.startsWith(u"fm_actualizeaza"_s))
                out.append(r);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The screen takes no API client of its own, so the sign-in is made on the shared
        // instance, once for all the cases.
        ApiService::instance().setAuth(test_fixture::sesiuneUnitate(server(), 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        server().clearRequests();
        server().clearFaults();
    }
    void cleanup() { m_ecran.reset(); }

    void opensWithTheLevelsColumns_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("latime");
        QTest::addColumn<QStringList>("butoane");
        QTest::addColumn<QString>("ultimaColoana");
        // The lower level has a single PDF button, while the upper one offers the PDF with or
        // without class XIII.
        QTest::newRow("gim") << 801 << int(NivelFM::gim) << 748 << QStringList{u"genereazaPdf"_s} << u"Observații"_s;
        QTest::newRow("lic") << 878 << int(NivelFM::lic) << 818 << QStringList{u"pdfCuXiii"_s, u"pdfFaraXiii"_s}
                             << u"Filieră/Profil/Specializare/Calificare profesională"_s;
    }
    void opensWithTheLevelsColumns()
    {
        QFETCH(int, id);
        QFETCH(int, nivel);
        QFETCH(int, latime);
        QFETCH(QStringList, butoane);
        QFETCH(QString, ultimaColoana);
        deschideUmplut(id, NivelFM::Valoare(nivel));
        saveScreenshot(m_ecran.get(), u"foaie_matricola_editor_"_s + NivelFM(NivelFM::Valoare(nivel)).nume());
        QCOMPARE(grila()->latimeGrila(), latime);
        // The width is checked twice: as the grid computes it and as the layout really gives it,
        // so a stretched or squeezed table is caught.
        QCOMPARE(gaseste(u"tabelDiscipline"_s)->width(), latime);
        for (const QString &b : butoane)
            QVERIFY(gaseste(b)->isVisible());
        QCOMPARE(gaseste<QLabel>(u"antetPag1_6"_s)->text(), ultimaColoana);
        QVERIFY(gaseste<QLabel>(u"detaliiHeader"_s)->text().startsWith(u"CNP "_s));
        // The school-year table shows every row: its sideways scroll is as tall as its content.
        QWidget *tabelPag1 = gaseste(u"tabelPag1"_s);
        QTRY_VERIFY(gaseste(u"derularePag1"_s)->height() >= tabelPag1->height());
        // The pattern is anchored at both ends, so only the row widgets are counted, as in
        // "disc_12", and not children whose names merely begin that way.
        QCOMPARE(ed().discipline.size(), grila()->findChildren<QWidget *>(QRegularExpression(u"^disc_\\d+$"_s)).size());
        // Positions count from 1 without gaps, whatever numbers the server stored.
        for (int i = 0; i < ed().discipline.size(); ++i)
            QCOMPARE(ed().discipline.at(i).ordine, i + 1);
    }

    void loadFailureShowsTheError()
    {
        // Id 0 makes the load fail without any injected fault; page 1 of the stack is the error
        // page.
        deschide(0, NivelFM::gim);
        QTRY_COMPARE(gaseste<QStackedWidget>(u"pagini"_s)->currentIndex(), 1);
        QVERIFY(gaseste<QLabel>(u"eroareIncarcare"_s)->text().startsWith(u"Eroare încărcare: "_s));
        QVERIFY(!m_ecran->umplut());
    }

    // The three bodies in order; the deleted ids go once.
    void saveSendsTheThreeBodiesInOrder()
    {
        deschideUmplut(801, NivelFM::gim);
        // The number and the date are both emptied, because an emptied field must reach the server
        // as null, not as an empty string or a missing key.
        gaseste<QLineEdit>(u"nr_registru"_s)->clear();
        click(gaseste<kit::SelectorData>(u"data_registru"_s)->butonGoleste()); // clears the date
        auto *mama = gaseste<kit::TextCrescator>(u"mama"_s);
        mama->setFocus();
        // Selects all, so the typed text replaces the stored name instead of being added to it.
        QTest::keyClick(mama, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(mama, u"  Maria Popescu "_s);
        // Read before the deletion, since the row then leaves the list. It has to be above 0: a
        // row that was not stored has no id to delete on the server.
        const int stearsa = ed().discipline.at(1).id;
        QVERIFY(stearsa > 0);
        stergeDisciplina(1);
        click(gaseste(u"adaugaDisciplina"_s));
        // A new row is added at the end, hence size - 1. Column 0 is the name and column 1 the
        // average of class V, which goes out as "5_media_numeric".
        QTest::keyClicks(grila()->celula(int(ed().discipline.size()) - 1, 0), u"Religie"_s);
        QTest::keyClicks(grila()->celula(int(ed().discipline.size()) - 1, 1), u"10"_s);
        salveazaSiAsteapta();

        const QList<demo::RecordedRequest> s = salvari();
        QCOMPARE(s.size(), 3);
        QCOMPARE(s.at(0).action, u"fm_actualizeaza_master"_s);
        QCOMPARE(s.at(1).action, u"fm_actualizeaza_pag1"_s);
        QCOMPARE(s.at(2).action, u"fm_actualizeaza_discipline"_s);
        const QJsonObject master = s.at(0).json.toObject();
        // isNull is false for an absent key, so this also proves that the key was sent.
        QVERIFY(master.value(u"nr_registru"_s).isNull());
        QVERIFY(master.value(u"data_registru"_s).isNull());
        QCOMPARE(master.value(u"mama"_s).toString(), u"  Maria Popescu "_s);
        QCOMPARE(master.value(u"id"_s).toInt(), 801);
        QCOMPARE(master.value(u"nivel"_s).toString(), u"gim"_s);
        // Checked on the raw bytes because QJsonObject sorts its keys and would hide the order in
        // which they were sent.
        QVERIFY2(s.at(0).body.startsWith(R"({"id":801,"nivel":"gim","nr_registru":null,"data_registru":null,"director":)"),
                 s.at(0).body.constData());
        QCOMPARE(JsonOrdonat::citeste(s.at(0).body)->keys(),
                 (QStringList{u"id"_s, u"nivel"_s, u"nr_registru"_s, u"data_registru"_s, u"director"_s, u"secretar"_s,
                              u"antet"_s, u"numele_prenumele"_s, u"unitate"_s, u"minister"_s, u"nationalitatea"_s,
                              u"data_si_locul_nasterii"_s, u"tata"_s, u"mama"_s, u"adeve_matrico"_s, u"mentiuni"_s,
                              u"cif"_s}));
        const QJsonObject disc = s.at(2).json.toObject();
        QCOMPARE(iduriJson(disc.value(u"sterge_ids"_s)), QList<int>{stearsa});
        const QJsonArray randuri = disc.value(u"randuri"_s).toArray();
        // The loop stops one short of the end, since the last row is the new one, which has no id
        // yet.
        for (qsizetype i = 0; i + 1 < randuri.size(); ++i)
            QVERIFY(randuri.at(i).toObject().value(u"id"_s).toInt() > 0);
        const QJsonObject nou = randuri.last().toObject();
        // A new row leaves the key out altogether; it does not send the id 0 that the editor keeps
        // for it.
        QVERIFY(!nou.contains(u"id"_s));
        QCOMPARE(nou.value(u"5_media_numeric"_s).toString(), u"10"_s);
        QVERIFY(nou.value(u"6_media_numeric"_s).isNull());
        QCOMPARE(nou.value(u"ordine"_s).toInt(), int(randuri.size()));
        // Read as a double because a thirteen-digit CNP does not fit an int, while a double holds
        // it exactly.
        QCOMPARE(s.at(1).json.toObject().value(u"cnp"_s).toDouble(), 5090101401001.0);

        QVERIFY(snackuri().contains(u"✓ Salvare reușită"_s));
        QVERIFY(ed().sterseDisc.isEmpty());
        QVERIFY(ed().discipline.last().id > 0); // filled from the reload
        QCOMPARE(gaseste<kit::TextCrescator>(u"mama"_s)->text(), u"Maria Popescu"_s); // the server's, trimmed on read
        QVERIFY(m_ecran->umplut());

        // Without the clearing, index 2 below would still point to the disciplines of the first
        // save.
        server().clearRequests();
        salveazaSiAsteapta();
        QVERIFY(iduriJson(salvari().at(2).json.toObject().value(u"sterge_ids"_s)).isEmpty());
    }

    // A failure after the school years were stored: they come back with ids, the rest waits.
    void partialFailureReloadsTheStoredSection()
    {
        deschideUmplut(802, NivelFM::gim);
        // The count is also the zero-based index of the row about to be added: with 4 rows, the
        // new cell is "pag1_4_4". Column 4 holds the school year.
        const int randuriPag1 = int(ed().pag1.size());
        click(gaseste(u"adaugaRandPag1"_s));
        QTest::keyClicks(gaseste(u"pag1_"_s + QString::number(randuriPag1) + u"_4"_s), u"2024-2025"_s);
        const int stearsa = ed().discipline.first().id;
        stergeDisciplina(0);
        // Only the third request fails, so the header and the school years are already stored when
        // the save stops.
        server().injectFault(u"fm_actualizeaza_discipline"_s, fault(500, R"({"success":false,"message":"Baza ocupată"})"));
        salveazaSiAsteapta();
        const QStringList mesaje = snackuri();
        QVERIFY(std::any_of(mesaje.begin(), mesaje.end(),
                            [](const QString &t) { return t.startsWith(u"Eroare salvare: "_s); }));
        // The deletion did not reach the store, so its id must stay queued for the next attempt.
        QCOMPARE(ed().sterseDisc, QList<int>{stearsa});
        QCOMPARE(ed().pag1.size(), randuriPag1 + 1);
        // The id comes from reloading the stored section. Without it the next save would send the
        // row as new and store it a second time.
        QVERIFY(ed().pag1.last().id > 0);
        QCOMPARE(ed().pag1.last().anulScolar, u"2024-2025"_s);

        server().clearFaults();
        server().clearRequests();
        salveazaSiAsteapta();
        for (const QJsonValue &r : salvari().at(1).json.toObject().value(u"randuri"_s).toArray())
            QVERIFY(r.toObject().contains(u"id"_s)); // nothing inserted twice
        QCOMPARE(iduriJson(salvari().at(2).json.toObject().value(u"sterge_ids"_s)), QList<int>{stearsa});
        // The retry has updated the added year, so the count is still one above the start.
        QCOMPARE(ed().pag1.size(), randuriPag1 + 1);
    }

    // The sections stay open to typing during a save; what goes out is what they held when
    // "Salvează modificările" was pressed, and the refill replaces what was typed meanwhile.
    void whileSavingTheSectionsStayEditable()
    {
        deschideUmplut(805, NivelFM::gim);
        // The values are copied before anything is typed, since ed() changes with the typing and
        // the requests are later compared with these.
        const QString disciplina = ed().discipline.first().disciplina.value_or(QString());
        const QString mama = gaseste<kit::TextCrescator>(u"mama"_s)->text();
        const int randuriPag1 = int(ed().pag1.size());
        // The typing below has to fall within the save, so the reply to its first request is held
        // back.
        server().injectFault(u"fm_actualizeaza_master"_s, fault(200, R"({"success":true,"data":{}})", 600));
        click(gaseste(u"salveaza"_s));
        QVERIFY(m_ecran->seSalveaza());
        QVERIFY(!gaseste(u"inapoiLaLista"_s)->isEnabled());
        // The save button is off as well, so a second save cannot start while the first one runs.
        QVERIFY(!gaseste(u"salveaza"_s)->isEnabled());
        // The save button's ring stands in its icon while the save runs.
        const QWidget *inel = gaseste(u"salveaza"_s)->findChild<QWidget *>(u"inelProgres"_s);
        QVERIFY(inel && inel->isVisible());

        auto *camp = gaseste<kit::TextCrescator>(u"mama"_s);
        QVERIFY(camp->isEnabled());
        // A text edit takes mouse events on its viewport, so the click goes there and not to the
        // outer widget.
        click(camp->viewport());
        QTest::keyClick(camp, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(camp, u" nou"_s);
        QCOMPARE(camp->text(), mama + u" nou"_s);
        click(gaseste(u"adaugaRandPag1"_s));
        QCOMPARE(ed().pag1.size(), randuriPag1 + 1);
        kit::TextCrescator *celula = grila()->celula(0, 0);
        QVERIFY(!celula->isReadOnly());
        click(celula->viewport());
        QTest::keyClicks(celula, u"X"_s);
        QVERIFY(ed().discipline.first().disciplina != disciplina);
        QVERIFY(m_ecran->seSalveaza()); // all of it typed while the header was on its way

        QTRY_VERIFY(!m_ecran->seSalveaza());
        const QList<demo::RecordedRequest> s = salvari();
        QCOMPARE(s.size(), 3);
        // The reply to the header came after the typing, yet all three bodies must hold the
        // earlier values, including the two requests sent later.
        QCOMPARE(s.at(0).json.toObject().value(u"mama"_s).toString(), mama);
        QCOMPARE(s.at(1).json.toObject().value(u"randuri"_s).toArray().size(), randuriPag1);
        QCOMPARE(s.at(2).json.toObject().value(u"randuri"_s).toArray().first().toObject().value(u"disciplina"_s)
                     .toString(),
                 disciplina);
        QVERIFY(snackuri().contains(u"✓ Salvare reușită"_s));
        QCOMPARE(gaseste<kit::TextCrescator>(u"mama"_s)->text(), mama);
        QCOMPARE(ed().pag1.size(), randuriPag1);
        QCOMPARE(ed().discipline.first().disciplina, disciplina);
        QCOMPARE(grila()->celula(0, 0)->text(), disciplina);
        QVERIFY(gaseste(u"inapoiLaLista"_s)->isEnabled());
        // The ring is gone from the widget tree, not just hidden, as findChild would return a
        // hidden one too.
        QVERIFY(!gaseste(u"salveaza"_s)->findChild<QWidget *>(u"inelProgres"_s));
    }

    void atOncePdfRunsOnce()
    {
        // The last two arguments ask for a PDF as soon as the document is loaded, here without
        // class XIII.
        deschide(878, NivelFM::lic, true, false);
        QDialog *avertizare = nullptr;
        // The assignment sits inside the retried condition, so the search is repeated until the
        // dialog exists and the pointer is then ready for use.
        QTRY_VERIFY((avertizare = m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
        QTest::mouseClick(avertizare->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_fals->deschise.size(), 1);
        salveazaSiAsteapta(); // a refill draws the editor again
        // Waits until no request is under way, so that a second print set off by the refill would
        // have had time to show itself.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(m_fals->deschise.size(), 1);
        QVERIFY(!m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
        QFile::remove(m_fals->deschise.first());
    }

    void printingAsksFirstAndRenuntaPrintsNothing()
    {
        deschideUmplut(878, NivelFM::lic);
        click(gaseste(u"pdfCuXiii"_s));
        QDialog *avertizare = nullptr;
        QTRY_VERIFY((avertizare = m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
        avertizare->reject();
        // Checking straight after the refusal would prove little; a request still on its way could
        // yet lead to a PDF.
        QVERIFY(test_fixture::clientInactiv(server()));
        QVERIFY(m_fals->deschise.isEmpty());
    }

    void documentWithoutRowsCanBeCompletedByHand()
    {
        deschideUmplut(879, NivelFM::lic);
        QVERIFY(gaseste(u"notaPag1"_s)->isVisible());
        QVERIFY(gaseste(u"notaDiscipline"_s)->isVisible());
        // Both counters must read zero and both notes must show, since this document has neither
        // school years nor disciplines.
        QCOMPARE(gaseste<QLabel>(u"numarPag1"_s)->text(), u"0 rânduri"_s);
        QCOMPARE(gaseste<QLabel>(u"numarDiscipline"_s)->text(), u"0 discipline"_s);
        saveScreenshot(m_ecran.get(), u"foaie_matricola_editor_gol"_s);
        click(gaseste(u"adaugaRandPag1"_s));
        click(gaseste(u"adaugaDisciplina"_s));
        QCOMPARE(ed().pag1.first().ordine, 1);
        // A row added by hand takes the pupil's CNP from the document, as there is no other row to
        // copy it from. It needs 64 bits.
        QCOMPARE(ed().discipline.first().cnp, qint64(5060606401238));
        QVERIFY(!gaseste(u"notaDiscipline"_s)->isVisible());
        click(gaseste(u"stergePag1_0"_s));
        click(grila()->linie(0)->findChild<QPushButton *>(u"stergeRand"_s));
        QVERIFY(gaseste(u"notaPag1"_s)->isVisible());
        // The deleted rows had not been saved, so no id may be queued for the server.
        QVERIFY(ed().stersePag1.isEmpty() && ed().sterseDisc.isEmpty());
        QCOMPARE(fm_test::cereri(server(), u"fm_obtine"_s), 1); // nothing loaded again
    }

    void arrowKeysMoveBetweenCells()
    {
        deschideUmplut(803, NivelFM::gim);
        m_ecran->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ecran.get()));
        kit::TextCrescator *dif0 = grila()->celula(0, 5);
        dif0->setFocus();
        // Right leaves a cell only from the end of its text; anywhere else it just moves the
        // caret. Column 5 is the last of the row, so the move goes on to column 0 of the next one.
        dif0->moveCursor(QTextCursor::End);
        QTRY_VERIFY(dif0->hasFocus());
        QTest::keyClick(dif0, Qt::Key_Right);
        QTRY_VERIFY(grila()->celula(1, 0)->hasFocus());
        // The caret lands after the last character of the cell it enters.
        QCOMPARE(grila()->celula(1, 0)->textCursor().position(), grila()->celula(1, 0)->text().size());
        QTest::keyClick(grila()->celula(1, 0), Qt::Key_Down);
        QTRY_VERIFY(grila()->celula(2, 0)->hasFocus());
        // A held key repeats the move.
        QKeyEvent repetat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
        // keyClick does not set the auto-repeat flag, so the event is built by hand, with that
        // flag as its last argument, and sent directly.
        QApplication::sendEvent(grila()->celula(2, 0), &repetat);
        QTRY_VERIFY(grila()->celula(1, 0)->hasFocus());
        // A line break after the caret keeps the key inside the text.
        kit::TextCrescator *nume = grila()->celula(1, 0);
        nume->setPlainText(u"Limba\nromână"_s);
        QTextCursor c = nume->textCursor();
        // The line break is at position 5, so 2 lies on the first line. The first Down must go
        // past 5, onto the second line, and only the next one, from the last line, leaves the
        // cell.
        c.setPosition(2);
        nume->setTextCursor(c);
        QTest::keyClick(nume, Qt::Key_Down);
        QVERIFY(nume->hasFocus());
        QVERIFY(nume->textCursor().position() > 5);
        QTest::keyClick(nume, Qt::Key_Down);
        QTRY_VERIFY(grila()->celula(2, 0)->hasFocus());
        // The break is part of the name and must reach the editor's data unchanged.
        QCOMPARE(ed().discipline.at(1).disciplina, u"Limba\nromână"_s);
    }

    void dragByTheHandleRenumbersAndKeepsValues()
    {
        deschideUmplut(804, NivelFM::gim);
        kit::TextCrescator *medie = grila()->celula(2, 1);
        // The value is set but not saved, so the drag has to carry it along rather than read it
        // again from the server.
        medie->setPlainText(u"7,25"_s);
        const QString nume = ed().discipline.at(2).disciplina.value_or(QString());
        QWidget *maner = grila()->maner(2);
        QWidget *prima = grila()->linie(0);
        // The handle receives the mouse events for the whole drag, so the target, 2 pixels below
        // the top of the first row, is expressed in the handle's own coordinates.
        const QPoint tinta = maner->mapFromGlobal(prima->mapToGlobal(QPoint(10, 2)));
        QTest::mousePress(maner, Qt::LeftButton, {}, QPoint(5, 5));
        // The move is built by hand so that it reports the left button as held down, which is what
        // makes it a drag.
        QMouseEvent misca(QEvent::MouseMove, QPointF(tinta), QPointF(maner->mapToGlobal(tinta)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(maner, &misca);
        QTest::mouseRelease(maner, Qt::LeftButton, {}, tinta);
        QCOMPARE(ed().discipline.at(0).disciplina, nume);
        for (int i = 0; i < ed().discipline.size(); ++i)
            QCOMPARE(ed().discipline.at(i).ordine, i + 1);
        // Comparing pointers shows that the cell was moved and not rebuilt, so its text and
        // editing state go with it.
        QCOMPARE(grila()->celula(0, 1), medie); // the same control, moved
        QCOMPARE(medie->text(), u"7,25"_s);
        // The average has to follow its discipline in the data too, not just on screen.
        QCOMPARE(medieDin(ed().discipline.at(0).medii, u"5_media_numeric"_s), u"7,25"_s);
        QCOMPARE(grila()->linie(0)->findChild<QLabel *>(u"numar"_s)->text(), u"1"_s);
        // A press on a cell does not drag.
        QTest::mousePress(grila()->celula(1, 0), Qt::LeftButton);
        // The release is 200 pixels above the cell, far enough to reorder the rows if a press on a
        // cell could start a drag.
        QTest::mouseRelease(grila()->celula(1, 0), Qt::LeftButton, {}, QPoint(5, -200));
        QCOMPARE(ed().discipline.at(0).disciplina, nume);
    }

    void templateMarksEverySavedIdAfterTheQuestion()
    {
        deschideUmplut(806, NivelFM::gim);
        // The ids are collected in row order, and the list of deletions is later compared with
        // them in that same order.
        QList<int> salvate;
        for (const RandDisciplina &r : ed().discipline)
            salvate.append(r.id);
        click(gaseste(u"aplicaTemplate"_s));
        QDialog *alege = nullptr;
        QTRY_VERIFY((alege = m_ecran->findChild<QDialog *>(u"alegeTemplate"_s)) != nullptr);
        click(alege->findChild<QPushButton *>(u"template_1"_s));
        QDialog *intrebare = nullptr;
        QTRY_VERIFY((intrebare = m_ecran->findChild<QDialog *>(u"inlocuireDiscipline"_s)) != nullptr);
        QStringList texte;
        for (const QLabel *l : intrebare->findChildren<QLabel *>())
            texte.append(l->text());
        // The whole text is compared because it tells the user what will be lost and how to keep
        // it.
        QVERIFY2(texte.contains(u"Tabelul de discipline conține rânduri editate.\n\nAplicarea template-ului va ÎNLOCUI "
                                u"lista curentă cu cea din template (mediile completate se vor pierde — pentru "
                                u"disciplinele care nu mai apar).\n\nPentru a păstra modificările, apasă „Renunță\" și "
                                u"salvează întâi documentul."_s),
                 qPrintable(texte.join(u" | "_s)));
        click(intrebare->findChild<QPushButton *>(u"inlocuieste"_s));
        // Replacing the list deletes nothing on the server yet: the old ids wait in sterseDisc
        // until the document is saved.
        QTRY_COMPARE(ed().sterseDisc, salvate);
        QCOMPARE(ed().discipline.size(), 7);
        QCOMPARE(ed().discipline.first().disciplina, u"Limba și literatura română"_s);
        // Id 0 marks a row that is not stored, so the next save will insert all the template's
        // rows.
        for (const RandDisciplina &r : ed().discipline)
            QCOMPARE(r.id, 0);
        QVERIFY(snackuri().contains(u"Template „Gimnaziu — plan-cadru\" aplicat (7 discipline). Apasă „Salvează "
                                    u"modificările\" pentru a persista."_s));
    }

    // The chosen template failing to load changes nothing; the list failing says nothing.
    void templateFailuresChangeNothing()
    {
        deschideUmplut(807, NivelFM::gim);
        const QStringList inainte = randuriFm(ed().discipline);
        // The list of templates still loads, so the failure comes after the user has chosen one
        // and agreed to the replacement. By then the old rows must not have been touched.
        server().injectFault(u"fm_template_obtine"_s, fault(200, R"({"success":false,"message":"Template blocat"})"));
        click(gaseste(u"aplicaTemplate"_s));
        QDialog *alege = nullptr;
        QTRY_VERIFY((alege = m_ecran->findChild<QDialog *>(u"alegeTemplate"_s)) != nullptr);
        click(alege->findChild<QPushButton *>(u"template_1"_s));
        QDialog *intrebare = nullptr;
        QTRY_VERIFY((intrebare = m_ecran->findChild<QDialog *>(u"inlocuireDiscipline"_s)) != nullptr);
        click(intrebare->findChild<QPushButton *>(u"inlocuieste"_s));
        const auto areEroarea = [this] {
            const QStringList mesaje = snackuri();
            return std::any_of(mesaje.cbegin(), mesaje.cend(),
                               [](const QString &t) { return t.startsWith(u"Eroare aplicare template: "_s); });
        };
        QTRY_VERIFY(areEroarea());
        // Names and ids are compared together, so rows quietly replaced by equal names would be
        // noticed.
        QCOMPARE(randuriFm(ed().discipline), inainte);
        QVERIFY(ed().sterseDisc.isEmpty());

        // A copy of the messages so far. Old ones may vanish while the case waits, so below each
        // remaining message is looked up in this copy instead of comparing the two lists.
        const QStringList mesaje = snackuri();
        server().injectFault(u"fm_template_lista"_s, fault(200, R"({"success":false})"));
        click(gaseste(u"aplicaTemplate"_s));
        // The first request was made by the attempt above; the second shows that this click did
        // reach the server.
        QTRY_COMPARE(fm_test::cereri(server(), u"fm_template_lista"_s), 2);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCoreApplication::processEvents();
        // The dialog of the first attempt may still exist, so a hidden one is accepted as well as
        // none.
        QVERIFY(!m_ecran->findChild<QDialog *>(u"alegeTemplate"_s) || !m_ecran->findChild<QDialog *>(u"alegeTemplate"_s)->isVisible());
        for (const QString &t : snackuri())
            QVERIFY2(mesaje.contains(t), qPrintable(t)); // nothing new was said
        QCOMPARE(randuriFm(ed().discipline), inainte);
    }

    void templateAtCombinedLevelOnlyWarns()
    {
        deschide(0, NivelFM::combinat);
        QTRY_COMPARE(gaseste<QStackedWidget>(u"pagini"_s)->currentIndex(), 1);
        // Clears the log of the failed load, and the template is then requested on the grid
        // itself, which needs no loaded document.
        server().clearRequests();
        grila()->aplicaTemplate();
        // The whole list is compared, so the warning must be the one message shown.
        QCOMPARE(snackuri(), QStringList{u"Aplica template nu funcționează la combinat I-VIII."_s});
        QCOMPARE(fm_test::cereri(server(), u"fm_template_lista"_s), 0);
    }

    void noTemplateOffersTheManager()
    {
        deschideUmplut(809, NivelFM::gim);
        // An empty list is a success and not a failure, so here the user gets a dialog, while a
        // failed list stays silent.
        server().injectFault(u"fm_template_lista"_s, fault(200, R"({"success":true,"data":{"templates":[]}})"));
        click(gaseste(u"aplicaTemplate"_s));
        QDialog *d = nullptr;
        QTRY_VERIFY((d = m_ecran->findChild<QDialog *>(u"niciunTemplate"_s)) != nullptr);
        click(d->findChild<QPushButton *>(u"managerTemplates"_s));
        // The manager is opened through the push callback, not the one that the back button uses.
        QTRY_COMPARE(m_push, QStringList{u"/foi-matricole/templates"_s});
        QCOMPARE(ed().sterseDisc, QList<int>{});
    }

    // After a save the focus stands where the user was (the save button, or the cell they went
    // into while it ran, drawn anew), never on a row's delete button: Space there deletes nothing.
    void spaceAfterASaveDeletesNothing_data()
    {
        // The column holds a widget's object name, except for "celula", which stands for a grid
        // cell reached by row and column.
        QTest::addColumn<QString>("unde");
        QTest::newRow("the save button, pressed with Space") << u"salveaza"_s;
        QTest::newRow("an average cell, gone into during the save") << u"celula"_s;
        QTest::newRow("a school-year cell, gone into during the save") << u"pag1_0_2"_s;
    }
    void spaceAfterASaveDeletesNothing()
    {
        QFETCH(QString, unde);
        deschideUmplut(811, NivelFM::gim);
        activeaza();
        const int discipline = int(ed().discipline.size());
        const int ani = int(ed().pag1.size());
        // Holding back the first reply leaves time to click into a cell while the save is still
        // running.
        server().injectFault(u"fm_actualizeaza_master"_s, fault(200, R"({"success":true,"data":{}})", 300));
        auto *salveaza = gaseste<QPushButton>(u"salveaza"_s);
        salveaza->setFocus();
        QTest::keyClick(salveaza, Qt::Key_Space);
        QVERIFY(m_ecran->seSalveaza());
        QWidget *asteptat = salveaza;
        if (unde == u"celula") {
            // The click goes to the viewport, as for a user who moves on to the next field without
            // waiting for the save.
            click(grila()->celula(1, 2)->viewport());
        } else if (unde != u"salveaza") {
            click(gaseste<kit::TextCrescator>(unde)->viewport());
        }
        QTRY_VERIFY(!m_ecran->seSalveaza());
        QVERIFY(snackuri().contains(u"✓ Salvare reușită"_s));
        // The refill replaces the cells, so the one to expect is looked up again after the save; a
        // pointer taken earlier could refer to a widget that is gone.
        if (unde == u"celula")
            asteptat = grila()->celula(1, 2); // the cell drawn anew by the refill
        else if (unde != u"salveaza")
            asteptat = gaseste(unde);
        QTRY_COMPARE(QApplication::focusWidget(), asteptat);
        // On the save button, Space starts another save, which should run without the held-back
        // reply. In a cell it only types a space, and the wait below ends at once.
        server().clearFaults();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY(!m_ecran->seSalveaza());
        QCOMPARE(int(ed().discipline.size()), discipline);
        QCOMPARE(int(ed().pag1.size()), ani);
        QVERIFY(ed().sterseDisc.isEmpty() && ed().stersePag1.isEmpty());
        QVERIFY(!m_ecran->findChild<QDialog *>(u"confirmaActiune"_s));
        // The row delete buttons have names beginning with "sterge", so this rules out the focus
        // resting on one of them.
        QVERIFY(!focus().startsWith(u"sterge"_s));
    }

    // Removing a row asks nothing, whatever it holds; the focus stands in the row that took its
    // place, and a saved row's id waits for the next save.
    void removingARowGoesAtOnce_data()
    {
        QTest::addColumn<bool>("discipline");
        QTest::newRow("a discipline with averages") << true;
        QTest::newRow("a school year with values") << false;
    }
    void removingARowGoesAtOnce()
    {
        QFETCH(bool, discipline);
        deschideUmplut(803, NivelFM::gim);
        activeaza();
        const int inainte = int(discipline ? ed().discipline.size() : ed().pag1.size());
        // The id is read before the click, since the first position then belongs to the next row.
        const int id = discipline ? ed().discipline.first().id : ed().pag1.first().id;
        click(discipline ? grila()->linie(0)->findChild<QPushButton *>(u"stergeRand"_s)
                         : gaseste<QPushButton>(u"stergePag1_0"_s));
        QVERIFY(!m_ecran->findChild<QDialog *>(u"confirmaActiune"_s));
        QCOMPARE(int(discipline ? ed().discipline.size() : ed().pag1.size()), inainte - 1);
        // Each table has its own list of deletions, so the id must land in the one that matches
        // the removed row.
        QCOMPARE(discipline ? ed().sterseDisc : ed().stersePag1, QList<int>{id});
        // The next row has moved up to index 0. The focus goes to its name cell in the grid, but
        // to column 1 in the school-year table.
        QTRY_COMPARE(QApplication::focusWidget(), discipline ? static_cast<QWidget *>(grila()->celula(0, 0))
                                                            : gaseste(u"pag1_0_1"_s));
    }

    // A stored registry day is kept whatever its year, so a save sends it back and the PDF
    // prints it; a day typed wrong stops both, naming the field, rather than going out as none.
    void registryDayIsNeverLost()
    {
        // Must come before the opening, as the screen reads the day only when it loads.
        puneDataRegistru(804, u"1987-06-30"_s);
        deschideUmplut(804, NivelFM::gim);
        activeaza();
        auto *data = gaseste<kit::SelectorData>(u"data_registru"_s);
        // The same day has three forms: "30.06.1987" in the field, a QDate in the editor and
        // "1987-06-30" in the request.
        QCOMPARE(data->camp()->text(), u"30.06.1987"_s);
        QCOMPARE(ed().dataRegistru, QDate(1987, 6, 30));
        salveazaSiAsteapta();
        QCOMPARE(salvari().first().json.toObject().value(u"data_registru"_s).toString(), u"1987-06-30"_s);
        QCOMPARE(ed().dataRegistru, QDate(1987, 6, 30));
        QVERIFY(snackuri().contains(u"✓ Salvare reușită"_s));

        // Emptied so that the later checks see just the requests made after the wrong day was
        // typed.
        server().clearRequests();
        click(data->camp());
        QTest::keyClick(data->camp(), Qt::Key_A, Qt::ControlModifier);
        // The text has the right shape but names a day that does not exist, so a check of the
        // format alone would let it through.
        QTest::keyClicks(data->camp(), u"31.02.1987"_s);
        for (const QString &buton : {u"salveaza"_s, u"genereazaPdf"_s}) {
            click(gaseste(buton));
            // The click must not even begin a save, so this is checked at once, without waiting.
            QVERIFY(!m_ecran->seSalveaza());
            QVERIFY(!m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(data->camp()));
        }
        const QStringList mesaje = fm_test::snackuri(m_ecran.get());
        QVERIFY2(std::any_of(mesaje.begin(), mesaje.end(),
                             [](const QString &t) { return t.startsWith(u"Data registru: "_s); }),
                 qPrintable(mesaje.join(u" | "_s)));
        // Gives queued events a turn, so that a save put off to the event loop would be recorded
        // before the log is found empty.
        QCoreApplication::processEvents();
        QVERIFY(salvari().isEmpty());
        QVERIFY(m_fals->deschise.isEmpty());

        // Mended, the typed day goes out.
        QTest::keyClick(data->camp(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(data->camp(), u"28.02.1987"_s);
        // The blocked attempts sent nothing, so the first recorded save is the one made here.
        salveazaSiAsteapta();
        QCOMPARE(salvari().first().json.toObject().value(u"data_registru"_s).toString(), u"1987-02-28"_s);
    }

    // An average cell takes free text; only a figure typed wrong is marked in the cell with why,
    // and neither the PDF nor the save goes out while it stands. What it takes is saved as typed.
    void averageCellIsCheckedAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        // An empty reason means that the text is accepted, and the test body chooses its path by
        // it.
        QTest::addColumn<QString>("motiv");
        const QString gresita = u"„%1” nu este o medie scrisă corect (ex. 9,50)."_s;
        // The refused texts begin with a digit and run into a letter. Those without any digit,
        // such as "FB" or "scutit", count as words and pass.
        QTest::newRow("letter O for a zero") << u"1O"_s << gresita.arg(u"1O"_s);
        QTest::newRow("letter O in the decimals") << u"9,5O"_s << gresita.arg(u"9,5O"_s);
        QTest::newRow("a letter after the figure") << u"9,5x"_s << gresita.arg(u"9,5x"_s);
        QTest::newRow("decimal comma") << u"9,50"_s << QString();
        QTest::newRow("decimal point") << u"9.5"_s << QString();
        QTest::newRow("qualifier") << u"FB"_s << QString();
        QTest::newRow("dash") << u"-"_s << QString();
        QTest::newRow("a word") << u"scutit"_s << QString();
    }
    void averageCellIsCheckedAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        deschideUmplut(810, NivelFM::gim);
        activeaza();
        // Columns 1, 2 and 3 hold classes V, VI and VII, so column 3 is sent as "7_media_numeric".
        kit::TextCrescator *celula = grila()->celula(2, 3); // Matematică, class VII
        QCOMPARE(ed().discipline.at(2).disciplina, u"Matematică"_s);
        click(celula->viewport());
        // All the data rows use the same document and some of them save it, so the cell may
        // already hold an earlier text, which has to be replaced.
        QTest::keyClick(celula, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(celula, text);
        QCOMPARE(celula->toolTip(), motiv);
        QCOMPARE(celula->accessibleDescription(), motiv);
        // The mark takes three forms: a tooltip for the mouse, a description for screen readers
        // and a surface property for the styling.
        QCOMPARE(celula->property("suprafata").toString(), motiv.isEmpty() ? u"transparent"_s : u"eroare"_s);
        auto *linie = gaseste<QLabel>(u"greseliDiscipline"_s);
        QCOMPARE(linie->isVisible(), !motiv.isEmpty());
        if (motiv.isEmpty()) {
            salveazaSiAsteapta();
            const QJsonArray randuri = salvari().at(2).json.toObject().value(u"randuri"_s).toArray();
            QCOMPARE(randuri.at(2).toObject().value(u"7_media_numeric"_s).toString(), text);
            QVERIFY(snackuri().contains(u"✓ Salvare reușită"_s));
            // And it prints as typed.
            click(gaseste(u"genereazaPdf"_s));
            QDialog *avertizare = nullptr;
            // Whether the question about averages appears depends on the text, so either result
            // ends the wait. The pointer stays null when the file was opened without asking.
            QTRY_VERIFY(!m_fals->deschise.isEmpty()
                        || (avertizare = m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
            if (avertizare)
                QTest::mouseClick(avertizare->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
            QTRY_COMPARE(m_fals->deschise.size(), 1);
            QFile::remove(m_fals->deschise.first());
            // The rest of the body applies to refused texts only.
            return;
        }
        // The summary line puts the discipline and the class before the cell's own reason, so the
        // user can find the cell from the text.
        const QString mesaj = u"Matematică, clasa VII: "_s + motiv;
        QCOMPARE(linie->text(), mesaj);

        click(gaseste(u"genereazaPdf"_s));
        QVERIFY(snackuri().contains(mesaj));
        QVERIFY(!m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
        // The refused print leads the user back to the faulty cell, as the date field does for a
        // wrong day.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(celula));
        click(gaseste(u"salveaza"_s));
        QVERIFY(!m_ecran->seSalveaza());
        QCoreApplication::processEvents();
        QVERIFY(salvari().isEmpty());
        QVERIFY(m_fals->deschise.isEmpty());

        // Mended, the PDF goes out.
        QTest::keyClick(celula, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(celula, u"10"_s);
        // The line must go as soon as the text is corrected, without a save in between.
        QVERIFY(!linie->isVisible());
        click(gaseste(u"genereazaPdf"_s));
        QDialog *avertizare = nullptr;
        QTRY_VERIFY((avertizare = m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
        QTest::mouseClick(avertizare->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(m_fals->deschise.size(), 1);
        // The fake host has left the file on disk, so it is removed here.
        QFile::remove(m_fals->deschise.first());
    }

    // A section's title band is edged on its left in the section's colour, over its pale tint.
    void sectionBandIsEdgedOnItsLeft()
    {
        deschideUmplut(807, NivelFM::gim);
        auto *banda = gaseste(u"sectiune2"_s)->findChild<QLabel *>(u"titluSectiune"_s);
        QVERIFY(banda);
        // The band is drawn into an image and single pixels are read from it, so the check covers
        // what the style really paints.
        const QImage img = banda->grab().toImage();
        const int y = img.height() / 2;
        QCOMPARE(img.pixelColor(1, y), QColor(0x2E, 0x7D, 0x32));
        // Two pixels in from the right edge the colour must be nearly white (lightness runs to
        // 255), which shows that the strong colour stays on the left.
        QVERIFY(img.pixelColor(img.width() - 2, y).lightness() > 220);
        QCOMPARE(img.pixelColor(img.width() - 2, 1), img.pixelColor(img.width() - 2, y)); // no frame at the top
    }

    void templateButtonTextIsDeepPurple()
    {
        deschideUmplut(807, NivelFM::gim);
        auto *aplica = gaseste<QPushButton>(u"aplicaTemplate"_s);
        // A style's colours reach the palette when the widget is polished, so this is forced
        // before the palette is read.
        aplica->ensurePolished();
        QCOMPARE(aplica->palette().color(QPalette::ButtonText), QColor(0x51, 0x2D, 0xA8));
    }

    void backGoesToTheList()
    {
        deschideUmplut(807, NivelFM::gim);
        click(gaseste(u"inapoiLaLista"_s));
        // The whole list is compared, so a single click must navigate exactly once.
        QCOMPARE(m_go, QStringList{u"/foi-matricole"_s});
    }
};

// Supplies main with an application object for the widgets; the moc output for the class above has
// to follow in this same source file.
QTEST_MAIN(TstFoaieMatricolaEditorScreen)
#include "tst_foaie_matricola_editor_screen.moc"
