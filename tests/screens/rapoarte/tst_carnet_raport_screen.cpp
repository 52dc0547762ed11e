#include "screens/diriginte/carnet_raport_screen.h"

#include "rapoarte_fixture.h"

#include "core/ceas.h"
#include "platform/docs/xlsx_reader.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_data.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QHeaderView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// Every dated row of the detail lies inside the chosen days.
void cr_test_verificaPerioada(CarnetRaportScreen *e, QDate de, QDate pana)
{
    auto *m = e->findChild<QTableView *>(QStringLiteral("tabelDetaliu"))->model();
    QVERIFY(m->rowCount() > 0);
    for (int r = 0; r < m->rowCount(); ++r) {
        const QDate zi = QDate::fromString(m->index(r, 6).data().toString(), QStringLiteral("dd.MM.yyyy"));
        QVERIFY(zi.isValid() && zi >= de && zi <= pana);
    }
}
} // namespace

// The record-book report against the stand-in: the hub's way (choose, load), the tutor's
// fixed class loading by itself, the periods, the filters and the documents.
class TstCarnetRaportScreen : public QObject
{
    Q_OBJECT
    RapoarteFixture m_f;

    std::unique_ptr<CarnetRaportScreen> deschideFix(const QString &idClasa, std::optional<int> unitate = {})
    {
        CarnetRaportParams p;
        p.embedded = true;
        p.idClasaSiiir = idClasa;
        p.denumireClasa = u"a V-a A"_s;
        p.idUnitate = unitate;
        auto ecran = std::make_unique<CarnetRaportScreen>(p);
        ecran->deschizator = [this](const QString &cale, QString *) {
            m_f.deschise.append(cale);
            return true;
        };
        ecran->resize(1200, 900);
        ecran->show();
        return ecran;
    }
    // The shown button of this name: a redrawn row leaves its old buttons until they are deleted.
    // A widget added to a shown page is shown on the next turn of the event loop: wait for it.
    template<typename T = QPushButton>
    static T *vizibil(QWidget *root, const QString &nume)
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
    // A left click in the middle of the button, as a person does.
    static void clic(QAbstractButton *b)
    {
        QVERIFY(b && b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    static QAbstractItemModel *model(CarnetRaportScreen *e, const QString &nume)
    {
        return e->findChild<QTableView *>(nume)->model();
    }
    static QString titluDetaliu(CarnetRaportScreen *e)
    {
        return e->findChild<QLabel *>(u"titluDetaliu"_s)->text();
    }
    static QList<QPushButton *> butoaneExport(CarnetRaportScreen *e)
    {
        QList<QPushButton *> b;
        for (const QString &n : {u"exportExcel"_s, u"exportMedii"_s, u"exportSumar"_s, u"exportAbsente"_s})
            b.append(e->findChild<QPushButton *>(n));
        return b;
    }
    // The date dialog shown now (a closed one waits for its deletion).
    static kit::DialogData *dialogDeschis(CarnetRaportScreen *e)
    {
        for (kit::DialogData *d : e->findChildren<kit::DialogData *>(u"alegeData"_s))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Picks a day in the date filter's calendar and presses OK.
    static void alegeData(CarnetRaportScreen *e, const QString &buton, const QString &titlu, QDate zi)
    {
        clic(vizibil(e, buton));
        auto *dialog = dialogDeschis(e);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), titlu);
        QVERIFY(rapoarte_test::alegeZi(dialog, zi));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_f.porneste()); }
    void cleanupTestCase()
    {
        m_f.opreste();
        ceas::setAcumPentruTeste(std::nullopt);
    }
    void init()
    {
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 15), QTime(11, 30)));
        m_f.reia();
    }

    void fromTheHubChooseAndLoad()
    {
        const auto ecran = m_f.deschide<CarnetRaportScreen>(QSize(1200, 900));
        QTRY_COMPARE(ecran->findChild<QComboBox *>(u"comboClasa"_s)->count(), 3);
        QCOMPARE(m_f.cereri(u"carnet_note"_s), 0);
        auto *corp = ecran->findChild<QStackedWidget *>();
        clic(vizibil(ecran.get(), u"incarca"_s));
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Alege o clasă."_s);
        QVERIFY(rapoarte_test::alege(ecran->findChild<QComboBox *>(u"comboClasa"_s), u"Clasa a V-a A"_s));
        clic(vizibil(ecran.get(), u"incarca"_s));
        QTRY_COMPARE(corp->currentIndex(), 2);
        QTRY_COMPARE(m_f.cereri(u"module_perioade"_s), 1);
        QVERIFY(!ecran->randuri().isEmpty());
        QCOMPARE(model(ecran.get(), u"tabelMedii"_s)->columnCount(), 28);
        QCOMPARE(model(ecran.get(), u"tabelMedii"_s)->headerData(26, Qt::Horizontal).toString(), u"D25"_s);
        QCOMPARE(ecran->perioadaZile(), (std::pair{QDate(2026, 11, 1), QDate(2026, 11, 30)}));
        saveScreenshot(ecran.get(), u"carnet_raport"_s);
    }

    // The tutor's tab: no class list, loads after the first frame, the module chips follow.
    void theFixedModeLoadsByItself()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        QCOMPARE(m_f.cereri(u"clase"_s), 0);
        QCOMPARE(m_f.cereri(u"carnet_note"_s), 1);
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"chip_modul1"_s));
        clic(vizibil(ecran.get(), u"chip_modul1"_s));
        QCOMPARE(ecran->perioadaCheie(), u"modul1"_s);
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"filtruCnp"_s), u"no such"_s);
        QVERIFY(ecran->findChild<QLabel *>(u"titluDetaliu"_s)->text().startsWith(u"Detaliu note și absențe (0 din "_s));
        clic(vizibil(ecran.get(), u"exportExcel"_s));
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Nu există date de exportat (verifică filtrele)."_s);
        test_fixture::tasteaza(ecran->findChild<QLineEdit *>(u"filtruCnp"_s), QString());
        clic(vizibil(ecran.get(), u"exportExcel"_s));
        QTRY_COMPARE(m_f.deschise.size(), 1);
        QVERIFY(QFileInfo(m_f.deschise[0]).fileName().startsWith(u"Raport_note_absente_a_V-a_A_5_20261215_1130"_s));
        clic(vizibil(ecran.get(), u"exportAbsente"_s));
        QTRY_COMPARE(m_f.deschise.size(), 2);
        // The period's days as dd.MM.yyyy, dots kept; the class cleaned.
        const auto [prima, ultima] = ecran->perioadaZile();
        QCOMPARE(QFileInfo(m_f.deschise[1]).fileName(),
                 u"Situatie_absente_"_s + prima.toString(u"dd.MM.yyyy"_s) + u'-' + ultima.toString(u"dd.MM.yyyy"_s)
                     + u"_a_V-a_A.pdf"_s);
        // The record-book button painted in each summary row: by the mouse, then by Enter on
        // the keyboard's row; no widget per row.
        auto *sumar = ecran->findChild<QTableView *>(u"tabelSumar"_s);
        QVERIFY(sumar->findChildren<QToolButton *>().isEmpty());
        // The summary as tall as its rows and its sideways bar, each column as wide as its
        // widest cell (the CNP whole).
        const int cnp = sumar->model()->columnCount() - 1;
        for (int r = 0; r < sumar->model()->rowCount(); ++r)
            QVERIFY(sumar->columnWidth(cnp)
                    > sumar->fontMetrics().horizontalAdvance(sumar->model()->index(r, cnp).data().toString()));
        QTRY_COMPARE(sumar->height(), 2 * sumar->frameWidth() + sumar->horizontalHeader()->sizeHint().height()
                                          + sumar->verticalHeader()->length()
                                          + sumar->horizontalScrollBar()->sizeHint().height());
        QCOMPARE(lista_fixture::butoaneTabel(sumar, 0, 1), QStringList{u"carnet"_s});
        QVERIFY(lista_fixture::apasaInTabel(sumar, 0, u"carnet"_s, 1));
        QTRY_COMPARE(m_f.deschise.size(), 3);
        QVERIFY(QFileInfo(m_f.deschise[2]).fileName().startsWith(u"Carnet_"_s));
        QTRY_VERIFY(!ecran->exporting());
        QVERIFY(sumar->model()->rowCount() > 1);
        sumar->setFocus();
        sumar->setCurrentIndex(sumar->model()->index(0, 2));
        QTest::keyClick(sumar, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(sumar, Qt::Key_Return);
        QTRY_COMPARE(m_f.deschise.size(), 4);
        // The last pupil's record book, not the first one's.
        QVERIFY(QFileInfo(m_f.deschise[3]).fileName().startsWith(u"Carnet_"_s));
        QVERIFY(QFileInfo(m_f.deschise[3]).fileName() != QFileInfo(m_f.deschise[2]).fileName());
        QTRY_VERIFY(!ecran->exporting());
    }

    // The averages and the summary: named after the class, written as PDF, opened; a file that
    // does not open names its folder.
    void averagesAndSummaryDocuments()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        clic(vizibil(ecran.get(), u"exportMedii"_s));
        QTRY_COMPARE(m_f.deschise.size(), 1);
        QCOMPARE(QFileInfo(m_f.deschise[0]).fileName(), u"Medii_anuale_a_V-a_A.pdf"_s);
        QCOMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Medii PDF salvat: Medii_anuale_a_V-a_A.pdf"_s);
        QFile medii(m_f.deschise[0]);
        QVERIFY(medii.open(QIODevice::ReadOnly));
        QVERIFY(medii.read(5) == "%PDF-");

        ecran->deschizator = [this](const QString &cale, QString *) {
            m_f.deschise.append(cale);
            return false;
        };
        clic(vizibil(ecran.get(), u"exportSumar"_s));
        QTRY_COMPARE(m_f.deschise.size(), 2);
        QCOMPARE(QFileInfo(m_f.deschise[1]).fileName(), u"Sumar_elevi_a_V-a_A.pdf"_s);
        QCOMPARE(QFileInfo(m_f.deschise[1]).absolutePath(), m_f.descarcari());
        const QList<kit::SnackBar *> bare = ecran->findChildren<kit::SnackBar *>();
        QStringList texte;
        for (const kit::SnackBar *b : bare)
            texte.append(b->text());
        QVERIFY(texte.contains(u"Sumar PDF salvat: Sumar_elevi_a_V-a_A.pdf"_s));
        // No program took it: the folder's path, and the way to it.
        QCOMPARE(texte.last(), u"Salvat în "_s + QDir::toNativeSeparators(m_f.descarcari()));
        QCOMPARE(bare.last()->buton()->text(), u"Arată în folder"_s);
    }

    // A record book started during a page export: the first of the two to end gives the
    // page's buttons back, while the other still runs.
    void exportsRunningTogether()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        QList<bool> laDeschidere;   // the page buttons' state as each file opens
        ecran->deschizator = [this, &ecran, &laDeschidere](const QString &cale, QString *) {
            laDeschidere.append(ecran->findChild<QPushButton *>(u"exportMedii"_s)->isEnabled());
            m_f.deschise.append(cale);
            return true;
        };
        clic(vizibil(ecran.get(), u"exportSumar"_s));
        QVERIFY(lista_fixture::apasaInTabel(ecran->findChild<QTableView *>(u"tabelSumar"_s), 0, u"carnet"_s, 1));
        QVERIFY(ecran->exporting());
        for (QPushButton *b : butoaneExport(ecran.get()))
            QVERIFY(!b->isEnabled());
        clic(vizibil(ecran.get(), u"exportMedii"_s));   // disabled: nothing starts
        QVERIFY(qobject_cast<kit::ButoaneTabel *>(
                    ecran->findChild<QTableView *>(u"tabelSumar"_s)->itemDelegateForColumn(1))->active());
        QTRY_COMPARE(m_f.deschise.size(), 2);
        QCOMPARE(laDeschidere, (QList<bool>{true, true}));
        QVERIFY(!ecran->exporting());
        for (QPushButton *b : butoaneExport(ecran.get()))
            QVERIFY(b->isEnabled());
    }

    // A document whose screen closes, or is hidden, while its bytes are built is still written
    // and opened; only its message is dropped.
    void anExportOutlivesItsScreen()
    {
        for (const bool inchis : {true, false}) {
            m_f.reia();
            auto ecran = deschideFix(u"5011"_s);
            QTRY_VERIFY(!ecran->randuri().isEmpty());
            clic(vizibil(ecran.get(), u"exportMedii"_s));
            if (inchis)
                ecran.reset();
            else
                ecran->hide();
            QTRY_COMPARE(m_f.deschise.size(), 1);
            QCOMPARE(QFileInfo(m_f.deschise[0]).fileName(), u"Medii_anuale_a_V-a_A.pdf"_s);
            QVERIFY(QFile::exists(m_f.deschise[0]));
            if (!inchis) {
                QVERIFY(ecran->findChildren<kit::SnackBar *>().isEmpty());
                QVERIFY(!ecran->exporting());
            }
        }
    }

    // The period chips are rebuilt at every choice: they stay where they stand in the Tab
    // order (after the statement's button, before the absences table) and a chip chosen with
    // Space keeps the focus.
    void periodChipsByKeyboard()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"chip_modul1"_s));
        const QStringList ordine{u"exportAbsente"_s, u"chip_luna_trecuta"_s, u"chip_luna_aceasta"_s,
                                 u"chip_modul1"_s};
        for (int runda = 0; runda < 2; ++runda) {
            auto *pdf = vizibil(ecran.get(), u"exportAbsente"_s);
            pdf->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(pdf->hasFocus());
            for (int i = 1; i < ordine.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget()->objectName(), ordine[i]);
            }
            // On through the other chips to the custom one, then the absences table.
            while (QApplication::focusWidget()->objectName() != u"chip_alta"_s) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY(QApplication::focusWidget()->objectName().startsWith(u"chip_"_s));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), u"tabelAbsente"_s);
            // Space on "Luna aceasta": the period changes, the new chip has the focus.
            auto *aceasta = vizibil(ecran.get(), u"chip_luna_aceasta"_s);
            aceasta->setFocus(Qt::TabFocusReason);
            QTest::keyClick(aceasta, Qt::Key_Space);
            QCOMPARE(ecran->perioadaCheie(), u"luna_aceasta"_s);
            QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != aceasta
                        && QApplication::focusWidget()->objectName() == u"chip_luna_aceasta"_s);
            QVERIFY(qobject_cast<QPushButton *>(QApplication::focusWidget())->isChecked());
            QCOMPARE(ecran->perioadaZile(), (std::pair{QDate(2026, 12, 1), QDate(2026, 12, 15)}));
        }
    }

    // The section's table: one row a pupil with the period's counts, unexcused ones in red,
    // and the bold TOTAL; the summary's unexcused in red too.
    void absencesTableAndTotals()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"chip_modul1"_s));
        clic(vizibil(ecran.get(), u"chip_modul1"_s));
        const QList<RandAbsente> randuri = ecran->_randuriAbsente();
        QAbstractItemModel *abs = model(ecran.get(), u"tabelAbsente"_s);
        QCOMPARE(abs->rowCount(), randuri.size() + 1);
        int total = 0;
        int nemot = 0;
        for (int r = 0; r < randuri.size(); ++r) {
            QCOMPARE(abs->index(r, 0).data().toString(), QString::number(r + 1));
            QCOMPARE(abs->index(r, 1).data().toString(), randuri[r].nume);
            QCOMPARE(abs->index(r, 2).data().toString(), QString::number(randuri[r].total));
            QCOMPARE(abs->index(r, 3).data().toString(), QString::number(randuri[r].nemotivate));
            QCOMPARE(abs->index(r, 3).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(0xD3, 0x2F, 0x2F),
                     randuri[r].nemotivate >= 1);
            total += randuri[r].total;
            nemot += randuri[r].nemotivate;
        }
        QVERIFY(nemot > 0);
        const int ultim = abs->rowCount() - 1;
        QCOMPARE(abs->index(ultim, 1).data().toString(), u"TOTAL"_s);
        QCOMPARE(abs->index(ultim, 2).data().toString(), QString::number(total));
        QCOMPARE(abs->index(ultim, 3).data().toString(), QString::number(nemot));
        QVERIFY(abs->index(ultim, 3).data(Qt::FontRole).value<QFont>().bold());
        const auto [prima, ultima] = ecran->perioadaZile();
        QCOMPARE(ecran->findChild<QLabel *>(u"totalPerioada"_s)->text(),
                 u"   "_s + prima.toString(u"dd.MM.yyyy"_s) + u" – "_s + ultima.toString(u"dd.MM.yyyy"_s) + u": "_s
                     + QString::number(total) + u" absențe, din care "_s + QString::number(nemot) + u" nemotivate"_s);
        QAbstractItemModel *sumar = model(ecran.get(), u"tabelSumar"_s);
        for (int r = 0; r < sumar->rowCount(); ++r)
            QCOMPARE(sumar->index(r, 7).data(Qt::ForegroundRole).value<QBrush>().color() == QColor(0xD3, 0x2F, 0x2F),
                     sumar->index(r, 7).data().toInt() >= 1);
        // The wide tables scroll sideways with their bars always shown; the page, not they, scrolls down.
        for (const QString &nume : {u"tabelSumar"_s, u"tabelMedii"_s, u"tabelDetaliu"_s})
            QVERIFY2(ecran->findChild<QTableView *>(nume)->horizontalScrollBar()->isVisible(), qPrintable(nume));
        auto *tabelSumar = ecran->findChild<QTableView *>(u"tabelSumar"_s);
        QVERIFY(!tabelSumar->verticalScrollBar()->isVisible());
        QVERIFY(tabelSumar->rowViewportPosition(sumar->rowCount() - 1) + tabelSumar->rowHeight(0)
                <= tabelSumar->viewport()->height());
    }

    // A pupil the averages reply does not know, whose rows carry no name, still has a row in the
    // period's section and counts in its TOTAL.
    void aPupilWithoutANameStillCounts()
    {
        QJsonArray randuri;
        {
            const auto ecran = deschideFix(u"5011"_s);
            QTRY_VERIFY(!ecran->randuri().isEmpty());
            for (const QJsonObject &r : ecran->randuri())
                randuri.append(r);
        }
        const QJsonObject faraNume{{u"tip"_s, u"absenta"_s}, {u"clasa"_s, u"a V-a A"_s}, {u"nume"_s, u"  "_s},
                                   {u"cnp"_s, u"1111111111118"_s}, {u"disciplina"_s, u"Istorie"_s},
                                   {u"data"_s, u"2026-11-10"_s}, {u"motivat"_s, false}};
        randuri.append(faraNume);
        m_f.demo.server.injectFault(
            u"carnet_note"_s,
            test_fixture::fault(200, QJsonDocument(QJsonObject{{u"success"_s, true}, {u"rows"_s, randuri}}).toJson()));
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        QAbstractItemModel *abs = model(ecran.get(), u"tabelAbsente"_s);
        int rand = -1;
        int total = 0;
        for (int r = 0; r + 1 < abs->rowCount(); ++r) {
            total += abs->index(r, 2).data().toInt();
            if (abs->index(r, 1).data().toString().isEmpty())
                rand = r;
        }
        QVERIFY(rand >= 0);
        QCOMPARE(abs->index(rand, 2).data().toString(), u"1"_s);
        QCOMPARE(abs->index(rand, 3).data().toString(), u"1"_s);
        QCOMPARE(abs->index(abs->rowCount() - 1, 2).data().toInt(), total);
        QVERIFY(ecran->findChild<QLabel *>(u"totalPerioada"_s)->text().contains(QString::number(total) + u" absențe"_s));
    }

    // A reload keeps the filters and where the wide tables were scrolled; a discipline the new
    // rows no longer hold stops filtering and the drop-down says "Toate".
    void aReloadKeepsFiltersAndPlace()
    {
        const auto ecran = deschideFix(u"5011"_s);
        ecran->resize(700, 900);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        const qsizetype toate = ecran->randuri().size();
        auto *materie = ecran->findChild<QComboBox *>(u"filtruMaterie"_s);
        QVERIFY(materie->count() > 2);
        const QString disciplina = materie->itemText(1);
        if (auto *zona = ecran->findChild<QScrollArea *>())
            zona->ensureWidgetVisible(materie);
        QVERIFY(rapoarte_test::alege(materie, disciplina));
        const QString filtrat = titluDetaliu(ecran.get());
        QVERIFY(!filtrat.startsWith(u"Detaliu note și absențe ("_s + QString::number(toate) + u" din"_s));

        // Each table scrolled sideways by clicks at its bar's right end.
        const QStringList tabele{u"tabelSumar"_s, u"tabelMedii"_s, u"tabelDetaliu"_s};
        QList<int> pozitii;
        for (const QString &nume : tabele) {
            QScrollBar *bara = ecran->findChild<QTableView *>(nume)->horizontalScrollBar();
            QVERIFY2(bara->maximum() > 0, qPrintable(nume));
            if (auto *zona = ecran->findChild<QScrollArea *>())
                zona->ensureWidgetVisible(bara);
            for (int i = 0; i < 3; ++i)
                QTest::mouseClick(bara, Qt::LeftButton, {}, QPoint(bara->width() - 4, bara->height() / 2));
            QVERIFY2(bara->value() > 0, qPrintable(nume));
            pozitii.append(bara->value());
        }

        clic(vizibil(ecran.get(), u"incarca"_s));
        QTRY_COMPARE(m_f.cereri(u"carnet_note"_s), 2);
        QTRY_VERIFY(ecran->findChild<QStackedWidget *>()->currentIndex() == 2
                    && vizibil(ecran.get(), u"incarca"_s)->isEnabled());
        for (int i = 0; i < tabele.size(); ++i)
            QCOMPARE(ecran->findChild<QTableView *>(tabele[i])->horizontalScrollBar()->value(), pozitii[i]);
        QCOMPARE(materie->currentText(), disciplina);
        QCOMPARE(titluDetaliu(ecran.get()), filtrat);

        // The discipline's rows are gone from the next reply.
        QJsonArray ramase;
        for (const QJsonObject &r : ecran->randuri())
            if (r.value(u"disciplina"_s).toString() != disciplina)
                ramase.append(r);
        m_f.demo.server.injectFault(
            u"carnet_note"_s,
            test_fixture::fault(200, QJsonDocument(QJsonObject{{u"success"_s, true}, {u"rows"_s, ramase}}).toJson()));
        clic(vizibil(ecran.get(), u"incarca"_s));
        QTRY_COMPARE(ecran->randuri().size(), ramase.size());
        QTRY_COMPARE(materie->currentText(), u"Toate"_s);
        QCOMPARE(titluDetaliu(ecran.get()), u"Detaliu note și absențe ("_s + QString::number(ramase.size()) + u" din "_s
                                                + QString::number(ramase.size()) + u')');
    }

    // While the classes load a thin bar stands in the drop-down's place; while the rows load
    // the button turns a ring and the page shows a progress bar.
    void busyStates()
    {
        demo::Fault incet;
        incet.stallMs = 400;
        incet.handler = true;   // the stand-in's own answer, late
        m_f.demo.server.injectFault(u"clase"_s, incet);
        const auto ecran = m_f.deschide<CarnetRaportScreen>(QSize(1200, 900));
        auto *combo = ecran->findChild<QComboBox *>(u"comboClasa"_s);
        auto *bara = ecran->findChild<QProgressBar *>(u"baraClase"_s);
        QTRY_VERIFY(bara->isVisible());
        QVERIFY(!combo->isVisible());
        QTRY_VERIFY(combo->isVisible());
        QVERIFY(!bara->isVisible());
        QVERIFY(rapoarte_test::alege(combo, u"Clasa a V-a A"_s));
        m_f.demo.server.injectFault(u"carnet_note"_s, incet);
        auto *incarca = vizibil(ecran.get(), u"incarca"_s);
        clic(incarca);
        QCOMPARE(incarca->text(), u"Se încarcă..."_s);
        QVERIFY(!incarca->isEnabled());
        QVERIFY(incarca->findChild<QWidget *>(u"inelProgres"_s));
        auto *corp = ecran->findChild<QStackedWidget *>();
        QCOMPARE(corp->currentIndex(), 0);
        QVERIFY(corp->currentWidget()->findChild<QProgressBar *>());
        QTRY_COMPARE(corp->currentIndex(), 2);
        QCOMPARE(incarca->text(), u"Încarcă"_s);
        QVERIFY(!incarca->findChild<QWidget *>(u"inelProgres"_s));
    }

    // The date buttons, the three-way choice and "Șterge datele".
    void dateAndKindFilters()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        auto *de = ecran->findChild<QPushButton *>(u"filtruDataDe"_s);
        auto *pana = ecran->findChild<QPushButton *>(u"filtruDataPana"_s);
        auto *sterge = ecran->findChild<QPushButton *>(u"stergeDatele"_s);
        QCOMPARE(de->text(), u"Dată de la"_s);
        QCOMPARE(pana->text(), u"Dată până la"_s);
        QVERIFY(!sterge->isVisible());
        const qsizetype toate = ecran->randuri().size();

        // Opened on today while unset; cancelling keeps the filter unset.
        clic(de);
        auto *dialog = dialogDeschis(ecran.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->calendar()->selectedDate(), QDate(2026, 12, 15));
        clic(dialog->findChild<QPushButton *>(u"anuleaza"_s));
        QCOMPARE(de->text(), u"Dată de la"_s);

        alegeData(ecran.get(), u"filtruDataDe"_s, u"Notare de la"_s, QDate(2026, 11, 1));
        QCOMPARE(de->text(), u"De la 01.11.2026"_s);
        QVERIFY(sterge->isVisible());
        alegeData(ecran.get(), u"filtruDataPana"_s, u"Notare până la"_s, QDate(2026, 11, 30));
        QCOMPARE(pana->text(), u"Până la 30.11.2026"_s);
        if (auto *zona = ecran->findChild<QScrollArea *>())
            zona->ensureWidgetVisible(ecran->findChild<QTableView *>(u"tabelDetaliu"_s));
        saveScreenshot(ecran.get(), u"carnet_raport_filtre"_s);
        cr_test_verificaPerioada(ecran.get(), QDate(2026, 11, 1), QDate(2026, 11, 30));
        const QString titlu = titluDetaliu(ecran.get());
        QVERIFY(!titlu.startsWith(u"Detaliu note și absențe ("_s + QString::number(toate) + u" din"_s));

        clic(vizibil(ecran.get(), u"tip_absenta"_s));
        auto *detaliu = model(ecran.get(), u"tabelDetaliu"_s);
        for (int r = 0; r < detaliu->rowCount(); ++r)
            QCOMPARE(detaliu->index(r, 4).data().toString(), u"Absență"_s);
        clic(vizibil(ecran.get(), u"tip_toate"_s));
        QVERIFY(ecran->findChild<QPushButton *>(u"tip_toate"_s)->isChecked());
        QVERIFY(!ecran->findChild<QPushButton *>(u"tip_absenta"_s)->isChecked());

        clic(sterge);
        QVERIFY(!sterge->isVisible());
        QCOMPARE(de->text(), u"Dată de la"_s);
        QCOMPARE(pana->text(), u"Dată până la"_s);
        QCOMPARE(titluDetaliu(ecran.get()),
                 u"Detaliu note și absențe ("_s + QString::number(toate) + u" din "_s + QString::number(toate) + u')');
    }

    // A module reply of an earlier load is dropped: the chips never show another load's modules.
    void aLateModuleReplyIsDropped()
    {
        demo::Fault tarziu;
        tarziu.stallMs = 600;
        tarziu.body = R"({"module":[{"nr":7,"start":"2026-09-01","stop":"2026-09-30"}]})";
        m_f.demo.server.injectFault(u"module_perioade"_s, tarziu);
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_COMPARE(m_f.cereri(u"module_perioade"_s), 1);
        clic(vizibil(ecran.get(), u"incarca"_s));
        QTRY_VERIFY(ecran->findChild<QPushButton *>(u"chip_modul1"_s));
        VERIDAN_AWAIT_LATE_REPLIES(m_f.demo.server);
        QVERIFY(!ecran->findChild<QPushButton *>(u"chip_modul7"_s));
        QVERIFY(ecran->findChild<QPushButton *>(u"chip_modul1"_s));
    }

    // Another unit's id sent by the embedded mode is refused.
    void anotherUnitIsRefused()
    {
        const auto ecran = deschideFix(u"5011"_s, 102);
        QTRY_VERIFY(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare încărcare date: "_s));
        QVERIFY(ecran->randuri().isEmpty());
    }

    // The loads that fail: the class list says so and leaves the drop-down empty; a failed
    // averages call still shows the rows, with the grid's headings D1 to D25 and no averages.
    void failedLoads()
    {
        m_f.demo.server.injectFault(u"clase"_s, test_fixture::fault(500, R"({"success":false,"message":"Clasele lipsesc"})"));
        {
            const auto ecran = m_f.deschide<CarnetRaportScreen>(QSize(1200, 900));
            QTRY_COMPARE(rapoarte_test::ultimulMesaj(ecran.get()), u"Eroare încărcare clase: Serverul a răspuns cu eroare (HTTP 500)."_s);
            QTRY_VERIFY(ecran->findChild<QComboBox *>(u"comboClasa"_s)->isVisible());
            QCOMPARE(ecran->findChild<QComboBox *>(u"comboClasa"_s)->count(), 0);
        }
        m_f.demo.server.injectFault(u"carnet_medii"_s, test_fixture::fault(500, R"({"success":false,"message":"x"})"));
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        QAbstractItemModel *medii = model(ecran.get(), u"tabelMedii"_s);
        QCOMPARE(medii->headerData(2, Qt::Horizontal).toString(), u"D1"_s);
        QCOMPARE(medii->headerData(26, Qt::Horizontal).toString(), u"D25"_s);
        QVERIFY(medii->rowCount() > 0);
        for (int r = 0; r < medii->rowCount(); ++r)
            for (int c = 2; c < 27; ++c)
                QVERIFY(medii->index(r, c).data().toString().isEmpty());
        QVERIFY(rapoarte_test::ultimulMesaj(ecran.get()).isEmpty());
    }

    // A document that cannot be written: the operation's own red message, nothing opened,
    // the buttons usable again.
    void unwritableDocuments()
    {
        const auto ecran = deschideFix(u"5011"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        QDir descarcari(m_f.descarcari());
        for (const QString &nume : {u"Sumar_elevi_a_V-a_A.pdf"_s, u"Medii_anuale_a_V-a_A.pdf"_s}) {
            QFile::remove(descarcari.filePath(nume));
            QVERIFY(descarcari.mkpath(nume));   // a folder in the file's place
        }
        auto curata = qScopeGuard([&] {
            for (const QString &nume : {u"Sumar_elevi_a_V-a_A.pdf"_s, u"Medii_anuale_a_V-a_A.pdf"_s})
                descarcari.rmdir(nume);
        });
        clic(vizibil(ecran.get(), u"exportSumar"_s));
        QTRY_VERIFY(!ecran->exporting());
        QVERIFY2(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare export sumar: "_s),
                 qPrintable(rapoarte_test::ultimulMesaj(ecran.get())));
        clic(vizibil(ecran.get(), u"exportMedii"_s));
        QTRY_VERIFY(!ecran->exporting());
        QVERIFY(rapoarte_test::ultimulMesaj(ecran.get()).startsWith(u"Eroare export medii: "_s));
        QVERIFY(m_f.deschise.isEmpty());
        for (QPushButton *b : butoaneExport(ecran.get()))
            QVERIFY(b->isEnabled());
    }
};

QTEST_MAIN(TstCarnetRaportScreen)
#include "tst_carnet_raport_screen.moc"
