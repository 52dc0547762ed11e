#include "app/startup.h"
#include "diriginte_test_util.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"
#include "screens/diriginte/carnet_elev_tab.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The list's row of the pupil with this id.
int randElev(const CarnetElevTab &tab, int id)
{
    for (qsizetype i = 0; i < tab.elevi().size(); ++i)
        if (tab.elevi().at(i).value(u"id_elevi_siiir"_s).toInt() == id)
            return static_cast<int>(i);
    return -1;
}

// Clicks the pupil's row as a person does; with `asteapta`, waits until its record book (or
// its failure) shows.
bool alege(CarnetElevTab &tab, int id, bool asteapta = true)
{
    QSignalSpy gata(&tab, &CarnetElevTab::carnetIncarcat);
    kit::ListaCarduri *lista = lista_fixture::lista(&tab, u"listaElevi"_s);
    const int rand = randElev(tab, id);
    if (!lista || rand < 0)
        return false;
    lista_fixture::clic(lista, rand);
    return !asteapta || gata.wait(5000);
}

QStringList valoriStat(QWidget *tab)
{
    QStringList out;
    for (QWidget *box : tab->findChildren<QWidget *>(u"statBox"_s))
        out.append(box->findChild<QLabel *>(u"valoare"_s)->text());
    return out;
}

// The shown widget of this name: a redrawn pane leaves its old widgets until they are deleted.
// A widget added to a shown pane is shown on the next turn of the event loop: wait for it.
template<typename T = QWidget>
T *vizibil(QWidget *root, const QString &nume)
{
    T *gasit = nullptr;
    [[maybe_unused]] const bool ok = QTest::qWaitFor([&] {
        for (T *w : root->findChildren<T *>(nume))
            if (w->isVisible())
                return (gasit = w) != nullptr;
        return false;
    }, 3000);
    return gasit;
}

void clicPe(QWidget *w)
{
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

// The record-book tab against the stand-in: the pupils, one pupil's record book, only the
// reply for the pupil chosen last, and the PDF saved under Documents/Rapoarte.
class TstCarnetElevTab final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;
    QTemporaryDir m_acasa;
    QStringList m_deschise;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        QVERIFY(diriginte_test::logheazaTutorele());
        QDir(m_acasa.path()).mkpath(u"Documents"_s);
        platform::setUserFoldersRootForTests(m_acasa.path());
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        platform::setUserFoldersRootForTests(std::nullopt);
        platform::setUrlOpenerForTests({});
    }
    void init() { fixture.server.clearFaults(); }

    void eleviSiCarnet()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        QCOMPARE(test_fixture::texte(tab.get(), u"numarElevi"_s).value(0), u"Elevi (5)"_s);
        QVERIFY(tab->findChild<QWidget *>(u"indiciuCarnet"_s));
        QSignalSpy gata(tab.get(), &CarnetElevTab::carnetIncarcat);
        QVERIFY(alege(*tab, 1));
        QCOMPARE(fixture.server.last().query.queryItemValue(u"id_elevi_siiir"_s), u"1"_s);
        QVERIFY(tab->carnet().has_value());
        QCOMPARE(tab->carnet()->value(u"nume_elev"_s).toString(), u"GEORGESCU ANA"_s);
        // Georgescu: English, French and a whole day of October excused; Romanian twice and
        // Mathematics unexcused.
        QCOMPARE(valoriStat(tab.get()), (QStringList{u"3"_s, u"5"_s, u"8"_s}));
        const QJsonArray discipline = tab->carnet()->value(u"discipline"_s).toArray();
        kit::ListaCarduri *disc = vizibil<kit::ListaCarduri>(tab.get(), u"disciplineCarnet"_s);
        QVERIFY(disc);
        QCOMPARE(disc->model()->rowCount(), discipline.size());
        // A discipline with marks shows its mean; one with only absences has none.
        QVERIFY(disc->model()->rand(lista_fixture::rand(disc, u"Limba engleză"_s)).chip.startsWith(u"Media: "_s));
        QVERIFY(!disc->model()->rand(lista_fixture::rand(disc, u"Educație fizică"_s)).chip.startsWith(u"Media: "_s));
        // The chosen pupil is the one marked; the others keep their grey number.
        kit::ListaCarduri *lista = lista_fixture::lista(tab.get(), u"listaElevi"_s);
        QCOMPARE(lista->model()->rowCount(), 5);
        QStringList alese;
        for (const kit::RandCard &r : lista->model()->randuri())
            if (r.fondInsigna == QColor(0xFF1976D2))
                alese.append(r.titlu);
        QCOMPARE(alese.size(), 1);
        QCOMPARE(lista->model()->rand(lista->model()->randCuId(1)).fondInsigna, QColor(0xFF1976D2));
        // By keys: Tab to the list, Down, Enter loads the next pupil's record book.
        QVERIFY(lista_fixture::tabPana(tab->findChild<QPushButton *>(u"genereazaCarnet"_s), lista->vedere(), 30));
        lista->setRandCurent(lista->model()->randCuId(1));
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        const int urmatorul = lista->model()->rand(lista->randCurent()).id.toInt();
        gata.clear();
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QVERIFY(gata.wait(5000));
        QCOMPARE(tab->idSelectat(), std::optional<int>(urmatorul));
        QCOMPARE(fixture.server.last().query.queryItemValue(u"id_elevi_siiir"_s), QString::number(urmatorul));
        QTest::qWait(50);
        saveScreenshot(tab.get(), u"carnet_elev_tab"_s);
    }

    // A refused record book: its text in red, the hint on the right, the pupil still marked.
    void eroareaCarnetului()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        fixture.server.injectFault(QString(), test_fixture::fault(403, R"({"success":false,"message":"Elevul nu este în clasa dumneavoastră"})"));
        QVERIFY(alege(*tab, 2));
        QVERIFY(tab->ultimulMesaj());
        QCOMPARE(tab->ultimulMesaj()->text, u"Serverul a răspuns cu eroare (HTTP 403)."_s);
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Rosu);
        QVERIFY(!tab->ultimulMesaj()->text.isEmpty());
        QVERIFY(!tab->carnet());
        QCOMPARE(tab->idSelectat(), std::optional<int>(2));
        QVERIFY(tab->findChild<QWidget *>(u"indiciuCarnet"_s));
    }

    // A record book, or its failure, that arrives after another pupil was picked is dropped.
    void raspunsulVechiSeIgnora_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("carnet") << 200;
        QTest::newRow("eroare") << 500;
    }
    void raspunsulVechiSeIgnora()
    {
        QFETCH(int, status);
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        fixture.server.injectFault(QString(), test_fixture::fault(
            status, R"({"success":true,"nume_elev":"VECHI","discipline":[]})", 600));
        QSignalSpy gata(tab.get(), &CarnetElevTab::carnetIncarcat);
        QVERIFY(alege(*tab, 1, false));
        QTRY_COMPARE(fixture.server.pendingStalls(), 1);
        // Marked at once; the right pane turns to a progress indicator while the reply is awaited.
        QCOMPARE(tab->idSelectat(), std::optional<int>(1));
        QVERIFY(tab->findChild<QWidget *>(u"incarcareCarnet"_s)->findChild<QProgressBar *>());
        QVERIFY(alege(*tab, 2));
        QCOMPARE(tab->carnet()->value(u"nume_elev"_s).toString(), u"VASILE MATEI"_s);
        VERIDAN_AWAIT_LATE_REPLIES(fixture.server);
        QCOMPARE(gata.size(), 1);
        QCOMPARE(tab->carnet()->value(u"nume_elev"_s).toString(), u"VASILE MATEI"_s);
        QCOMPARE(tab->idSelectat(), std::optional<int>(2));
        QVERIFY(!tab->ultimulMesaj());
    }

    // The PDF opens in a preview without print or save buttons; its one action writes the file
    // under Documents/Rapoarte and opens it only then.
    void pdfSalvatInRapoarte()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        QVERIFY(alege(*tab, 1));
        clicPe(vizibil<QPushButton>(tab.get(), u"genereazaCarnet"_s));
        QTRY_VERIFY(tab->previzualizare() && tab->previzualizare()->isVisible());
        platform::PdfPreviewDialog *preview = tab->previzualizare();
        QCOMPARE(preview->windowTitle(), u"Carnet — GEORGESCU ANA"_s);
        QVERIFY(preview->pageCount() >= 1);
        QVERIFY(!preview->findChild<QPushButton *>(u"printeaza"_s)->isVisible());
        QVERIFY(!preview->findChild<QPushButton *>(u"salveaza"_s)->isVisible());
        // The temporary copy lies in the program's own temporary folder.
        const QDir temporar(platform::temporaryFolder() + u"/VERIDAN"_s);
        QVERIFY(!temporar.entryList({u"carnet_GEORGESCU_ANA_*.pdf"_s}).isEmpty());

        m_deschise.clear();
        clicPe(preview->findChild<QPushButton *>(u"actiune"_s));
        QCOMPARE(m_deschise.size(), 1);
        const QFileInfo salvat(m_deschise.first());
        QCOMPARE(salvat.dir().dirName(), u"Rapoarte"_s);
        QVERIFY(salvat.fileName().startsWith(u"Carnet_GEORGESCU_ANA_"_s));
        QVERIFY(salvat.exists() && salvat.size() > 1000);
        QVERIFY(salvat.absoluteFilePath().startsWith(QDir(m_acasa.path()).absolutePath()));
        QCOMPARE(diriginte_test::snackuri(preview).value(0),
                 u"Salvat: "_s + QDir::toNativeSeparators(salvat.absoluteFilePath()));
        preview->close();
    }

    // A PDF whose temporary copy cannot be written is "Eroare PDF: " in red and no preview; a
    // save whose Rapoarte folder cannot be made is "Eroare: " on the preview, and nothing opens.
    void pdfSiSalvareEsuate()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        QVERIFY(alege(*tab, 1));
        // The program's temporary folder taken by a file.
        const QString privat = QDir(platform::temporaryFolder()).filePath(u"VERIDAN"_s);
        const QString pastrat = privat + u"_pastrat"_s;
        QDir(pastrat).removeRecursively();
        QVERIFY(!QFileInfo::exists(privat) || QDir().rename(privat, pastrat));
        {
            QFile ocupat(privat);
            QVERIFY(ocupat.open(QIODevice::WriteOnly));
        }
        clicPe(vizibil<QPushButton>(tab.get(), u"genereazaCarnet"_s));
        QTRY_VERIFY(tab->ultimulMesaj() && tab->ultimulMesaj()->text.startsWith(u"Eroare PDF: "_s));
        QCOMPARE(tab->ultimulMesaj()->ton, diriginte::Ton::Rosu);
        QVERIFY(!tab->previzualizare());
        QVERIFY(QFile::remove(privat));
        QVERIFY(!QFileInfo::exists(pastrat) || QDir().rename(pastrat, privat));

        // "Rapoarte" taken by a file.
        const QString rapoarte = QDir(m_acasa.path()).filePath(u"Documents/Rapoarte"_s);
        QDir(rapoarte).removeRecursively();
        {
            QFile ocupat(rapoarte);
            QVERIFY(ocupat.open(QIODevice::WriteOnly));
        }
        clicPe(vizibil<QPushButton>(tab.get(), u"genereazaCarnet"_s));
        QTRY_VERIFY(tab->previzualizare() && tab->previzualizare()->isVisible());
        platform::PdfPreviewDialog *preview = tab->previzualizare();
        m_deschise.clear();
        clicPe(preview->findChild<QPushButton *>(u"actiune"_s));
        QTRY_VERIFY(diriginte_test::snackuri(preview).value(0).startsWith(u"Eroare: "_s));
        QVERIFY(m_deschise.isEmpty());
        preview->close();
        QVERIFY(QFile::remove(rapoarte));
    }

    // A failed pupils load shows its text with "Reîncearcă", which loads again; an empty class
    // counts 0 and leaves the hint on the right.
    void eleviNeincarcati()
    {
        fixture.server.injectFault(QString(), test_fixture::fault(500, R"({"success":false,"message":"Baza de date nu răspunde"})"));
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        QCOMPARE(test_fixture::texte(tab.get(), u"textEroare"_s).value(0), u"Serverul a răspuns cu eroare (HTTP 500)."_s);
        QVERIFY(!tab->findChild<QWidget *>(u"listaElevi"_s));
        fixture.server.injectFault(QString(), test_fixture::fault(200, R"({"success":true,"elevi":[]})"));
        clicPe(tab->findChild<QPushButton *>(u"reincearca"_s));
        QTRY_VERIFY(tab->findChild<QWidget *>(u"listaElevi"_s));
        QCOMPARE(test_fixture::texte(tab.get(), u"numarElevi"_s).value(0), u"Elevi (0)"_s);
        QVERIFY(tab->findChild<QWidget *>(u"indiciuCarnet"_s));
        QCOMPARE(fixture.server.last().query.queryItemValue(u"all"_s), u"1"_s);
    }

    // Only the boolean true and the number 1 excuse an absence; the text "1", 0, false and a
    // missing flag leave it unexcused, in the figures, the subtitle and the absence lines.
    void motivatDupaTip()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        fixture.server.injectFault(QString(), test_fixture::fault(200, R"({"success":true,"nume_elev":"POP ION",
            "discipline":[{"disciplina":"Fizică","medie":9.5,
                "note":[{"nota":"9","data_format":"03.11.2026"},{"nota":"10","data":"2026-11-10"},{"nota":"9"}],
                "absente":[{"motivat":true,"data_format":"04.11.2026"},{"motivat":1,"data_format":"05.11.2026"},
                           {"motivat":"1","data_format":"06.11.2026"},{"motivat":0,"data_format":"07.11.2026"},
                           {"motivat":false,"data_format":"08.11.2026"},{"data":"2026-11-09"}]},
                {"disciplina":"Chimie","note":[{"nota":"8"},{"nota":"7"},{"nota":"6"}]}]})"));
        QVERIFY(alege(*tab, 1));
        QCOMPARE(valoriStat(tab.get()), (QStringList{u"4"_s, u"2"_s, u"6"_s}));
        kit::ListaCarduri *disc = vizibil<kit::ListaCarduri>(tab.get(), u"disciplineCarnet"_s);
        QVERIFY(disc && disc->isVisible());
        QCOMPARE(lista_fixture::titluri(disc), (QStringList{u"Fizică"_s, u"Chimie"_s}));
        QVERIFY(disc->model()->rand(0).tooltip.contains(u"3 note  2 mot.  4 nemot."_s));
        QVERIFY(disc->model()->rand(1).tooltip.contains(u"3 note"_s) && !disc->model()->rand(1).tooltip.contains(u"mot."_s));
        // The heading's one line: the marks, the excused in green and the unexcused in red.
        QList<std::pair<QString, QColor>> linie;
        for (const kit::InsignaCard &i : disc->model()->rand(0).insigne)
            linie.append({i.text, i.culoare.qt()});
        QCOMPARE(linie, (QList<std::pair<QString, QColor>>{{u"3 note"_s, QColor(0x75, 0x75, 0x75)},
                                                           {u"2 mot."_s, QColor(0x2E, 0x7D, 0x32)},
                                                           {u"4 nemot."_s, QColor(0xC6, 0x28, 0x28)}}));
        QCOMPARE(disc->model()->rand(0).chip, u"Media: 9.5"_s);
        QVERIFY(disc->model()->rand(1).chip.isEmpty());
        // Folded at first; a click on the heading shows "Note:" with the marks as chips, then
        // "Absențe:" and a line per absence.
        lista_fixture::clic(disc, 0);
        QTRY_COMPARE(disc->model()->rowCount(), 2 + 1 + 1 + 6);
        QCOMPARE(lista_fixture::titluri(disc).mid(1, 8),
                 (QStringList{u"Note:"_s, u"Absențe:"_s, u"04.11.2026 — Motivată"_s, u"05.11.2026 — Motivată"_s,
                              u"06.11.2026 — Nemotivată"_s, u"07.11.2026 — Nemotivată"_s, u"08.11.2026 — Nemotivată"_s,
                              u"2026-11-09 — Nemotivată"_s}));
        QStringList cipuri;
        for (const kit::InsignaCard &i : disc->model()->rand(1).insigne)
            cipuri.append(i.text);
        QCOMPARE(cipuri, (QStringList{u"9 (03.11.2026)"_s, u"10 (2026-11-10)"_s, u"9 ()"_s}));
        QVERIFY(disc->model()->rand(2).insigne.isEmpty());
        QCOMPARE(disc->model()->rand(3).icon, u"check_circle"_s);
        QCOMPARE(disc->model()->rand(5).icon, u"cancel"_s);
        lista_fixture::clic(disc, 0);
        QTRY_COMPARE(disc->model()->rowCount(), 2);
        // By keys: Right unfolds the second discipline, Left on its mark goes back to the heading,
        // Enter folds it.
        disc->vedere()->setFocus();
        disc->setRandCurent(1);
        QTest::keyClick(disc->vedere(), Qt::Key_Right);
        QTRY_COMPARE(disc->model()->rowCount(), 2 + 1);
        QTest::keyClick(disc->vedere(), Qt::Key_Down);
        QCOMPARE(disc->model()->rand(disc->randCurent()).titlu, u"Note:"_s);
        QCOMPARE(disc->model()->rand(disc->randCurent()).insigne.constFirst().text, u"8 ()"_s);
        QTest::keyClick(disc->vedere(), Qt::Key_Left);
        QCOMPARE(disc->randCurent(), 1);
        QTest::keyClick(disc->vedere(), Qt::Key_Return);
        QTRY_COMPARE(disc->model()->rowCount(), 2);
    }

    // Many marks go on as more lines of chips under the one "Note:"; a discipline without
    // absences has no "Absențe:" heading.
    void multeNoteSeContinua()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        fixture.server.injectFault(QString(), test_fixture::fault(200, R"({"success":true,"nume_elev":"POP ION",
            "discipline":[{"disciplina":"Fizică","note":[{"nota":"5"},{"nota":"6"},{"nota":"7"},{"nota":"8"},{"nota":"9"}]}]})"));
        QVERIFY(alege(*tab, 1));
        kit::ListaCarduri *disc = vizibil<kit::ListaCarduri>(tab.get(), u"disciplineCarnet"_s);
        QVERIFY(disc);
        lista_fixture::clic(disc, 0);
        QTRY_COMPARE(disc->model()->rowCount(), 1 + 2);
        QCOMPARE(lista_fixture::titluri(disc), (QStringList{u"Fizică"_s, u"Note:"_s, QString()}));
        QStringList cipuri;
        for (int rand : {1, 2})
            for (const kit::InsignaCard &i : disc->model()->rand(rand).insigne)
                cipuri.append(i.text);
        QCOMPARE(cipuri, (QStringList{u"5 ()"_s, u"6 ()"_s, u"7 ()"_s, u"8 ()"_s, u"9 ()"_s}));
        QCOMPARE(disc->model()->rand(1).insigne.size(), 4);
    }

    // A record book without a name or disciplines: three zeros, "?", no cards; its PDF is still
    // built, titled "Carnet — " and copied as "carnet__<time>.pdf".
    void carnetGol()
    {
        auto tab = diriginte_test::tabDeschis<CarnetElevTab>();
        fixture.server.injectFault(QString(), test_fixture::fault(200, R"({"success":true})"));
        QVERIFY(alege(*tab, 1));
        QCOMPARE(valoriStat(tab.get()), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
        QCOMPARE(test_fixture::texte(tab.get(), u"initiala"_s).value(0), u"?"_s);
        QVERIFY(!lista_fixture::lista(tab.get(), u"disciplineCarnet"_s)->isVisible());
        const QDir temporar(platform::temporaryFolder() + u"/VERIDAN"_s);
        const qsizetype inainte = temporar.entryList({u"carnet__2*.pdf"_s}).size();
        clicPe(vizibil<QPushButton>(tab.get(), u"genereazaCarnet"_s));
        QTRY_VERIFY(tab->previzualizare() && tab->previzualizare()->isVisible());
        QCOMPARE(tab->previzualizare()->windowTitle(), u"Carnet — "_s);
        QVERIFY(QDir(temporar.path()).entryList({u"carnet__2*.pdf"_s}).size() > inainte);
        tab->previzualizare()->close();
    }
};

QTEST_MAIN(TstCarnetElevTab)
#include "tst_carnet_elev_tab.moc"
