#include "core/lucrari/coada_salvare.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/lucrari/lucrare_detail_screen.h"
#include "screens/lucrari/lucrari_screen.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "widgets/inel_progres.h"
#include "widgets/snack_bar.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QImage>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// The rows of unit 101 in the store, in order.
QList<QJsonObject> randuriStocateScoala(demo::DemoServer &server, int idLucrare)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : server.store().list(u"lucrari"_s, u"randuri"_s))
        if (v.toObject().value(u"id_lucrare"_s).toInt() == idLucrare && v.toObject().value(u"id_unitate"_s).toInt() == 101)
            out.append(v.toObject());
    return out;
}

QList<demo::RecordedRequest> trimiteriGrila(demo::DemoServer &server)
{
    QList<demo::RecordedRequest> out;
    for (const demo::RecordedRequest &r : server.requests())
        if (r.action == u"lucrare_date" && r.method == "POST")
            out.append(r);
    return out;
}

QWidget *editorGrila(LucrareDetailScreen &e, int r, int c)
{
    QWidget *w = nullptr;
    [&] { QTRY_VERIFY((w = e.editorCelula(r, c)) != nullptr); }();
    return w;
}

void tastaInCelula(LucrareDetailScreen &e, int r, int c, const QString &text)
{
    e.grila()->setCurrentIndex(e.grila()->model()->index(r, c + 1));
    auto *camp = qobject_cast<QLineEdit *>(editorGrila(e, r, c));
    QVERIFY(camp);
    camp->selectAll();
    QTest::keyClick(camp, Qt::Key_Backspace);
    QTest::keyClicks(camp, text);
}

} // namespace

// The school's list of works and the fill grid offscreen against the stand-in, signed in as
// the demo secretary (unit 101). Work 1 is open, with six columns of every kind and two rows
// of the unit; work 2 is locked.
class TstLucrariScoalaEcrane : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    QJsonObject m_docInitial;
    platform::FakeFileDialogs m_dialoguri;
    QStringList m_deschise;

    std::unique_ptr<LucrareDetailScreen> deschideGrila(int id, bool readonly = false)
    {
        auto e = std::make_unique<LucrareDetailScreen>(id, u"Necesar salarii"_s, readonly);
        e->resize(1400, 800);
        e->show();
        [&] { QTRY_VERIFY(!e->stare().loading); }();
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        for (const QJsonObject &an : anScolarProvider().state().ani)
            if (an.value(u"id_an_scolar"_s).toInt() == 5)
                anScolarProvider().selectAn(an);
        m_docInitial = m_demo.server.store().document(u"lucrari"_s);
        mru_lucrari::setDialoguriPentruTeste(&m_dialoguri);
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            m_deschise.append(url.toLocalFile());
            return true;
        });
    }
    void cleanupTestCase()
    {
        mru_lucrari::setDialoguriPentruTeste(nullptr);
        platform::setUrlOpenerForTests({});
    }
    void init()
    {
        m_demo.server.store().setDocument(u"lucrari"_s, m_docInitial);
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        m_dialoguri.pathAnswers.clear();
        m_dialoguri.requests.clear();
    }

    // The list in the server's order; a locked work opens for reading, a double tap opens at once.
    void listsSelectsAndOpensTheWorks()
    {
        LucrariScreen e;
        e.resize(1200, 700);
        e.show();
        QTRY_VERIFY(!e.stare().loading);
        QTableWidget *lista = e.lista();
        QCOMPARE(lista->rowCount(), 6);
        // The heading band in the list's blue; each line's date, title and message bold at 12 px.
        QHeaderView *antet = lista->horizontalHeader();
        const QImage cap = antet->viewport()->grab().toImage();
        QCOMPARE(cap.pixelColor(QPoint(2, antet->height() / 2) * cap.devicePixelRatio()), QColor(0xFF1565C0));
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(lista->item(0, c)->font().pixelSize(), 12);
            QVERIFY(lista->item(0, c)->font().bold());
        }
        QCOMPARE(e.textSelectie()->text(), u"Selectați o lucrare"_s);
        QVERIFY(!e.butonDeschide()->isEnabled());
        const auto centru = [lista](int r) { return lista->visualRect(lista->model()->index(r, 1)).center(); };
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centru(1));
        QCOMPARE(e.textSelectie()->text(), u"Lucrare blocată (citire) — postată de: Serviciul Resurse Umane"_s);
        QCOMPARE(e.butonDeschide()->text(), u"Vizualizez Lucrarea"_s);
        routerProvider().go(u"/lucrari"_s);
        QTest::mouseClick(e.butonDeschide(), Qt::LeftButton);
        RouterPage pagina = routerProvider().stack().constLast();
        QCOMPARE(pagina.location, u"/lucrari/2"_s);
        QCOMPARE(pagina.extra.toMap().value(u"readonly"_s).toBool(), true);
        QCOMPARE(pagina.extra.toMap().value(u"titlu"_s).toString(), e.stare().lucrari[1].value(u"lucrare"_s).toString());

        // From the keyboard: Up selects the first work, Enter opens it for editing.
        routerProvider().go(u"/lucrari"_s);
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Up);
        QCOMPARE(e.textSelectie()->text(), u"Lucrare postată de: Serviciul Resurse Umane"_s);
        QCOMPARE(e.butonDeschide()->text(), u"Deschid Lucrarea"_s);
        QTest::keyClick(lista, Qt::Key_Return);
        pagina = routerProvider().stack().constLast();
        QCOMPARE(pagina.location, u"/lucrari/1"_s);
        QCOMPARE(pagina.extra.toMap().value(u"readonly"_s).toBool(), false);

        // A double click on a line not yet selected selects it and opens it in one gesture.
        routerProvider().go(u"/lucrari"_s);
        const int id = e.stare().lucrari[2].value(u"id_lucrari0"_s).toInt();
        QVERIFY(e.stare().selectat != id);
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centru(2));
        QCOMPARE(e.stare().selectat, std::optional<int>(id));
        QCOMPARE(routerProvider().stack().constLast().location, u"/lucrari/"_s + QString::number(id));
        QCOMPARE(routerProvider().stack().size(), 2);
    }

    // While the list loads the ring stands alone; a refusal is shown whole in the red strip in
    // white type at 12 px, never an empty list; closing it clears it.
    void showsAFailedLoadInTheStrip()
    {
        m_demo.server.injectFault(u"lucrari"_s, fault(200, R"({"success":false,"message":"An închis"})", 300));
        LucrariScreen e;
        e.show();
        QTRY_VERIFY(e.findChild<kit::InelProgres *>() && e.findChild<kit::InelProgres *>()->isVisible());
        QVERIFY(!e.lista()->isVisible());
        QTRY_VERIFY(!e.stare().loading);
        QVERIFY(!e.findChild<kit::InelProgres *>()->isVisible());
        QCOMPARE(e.stare().eroare, std::optional<QString>(u"An închis"_s));
        QVERIFY(e.stripEroare()->isVisible());
        QVERIFY(e.stripEroare()->styleSheet().contains(u"#b71c1c"_s, Qt::CaseInsensitive));
        auto *text = e.stripEroare()->findChild<QLabel *>(u"textEroare"_s);
        QCOMPARE(text->text(), u"An închis"_s);
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(text->font().pixelSize(), 12);
        QTest::mouseClick(e.stripEroare()->findChild<QToolButton *>(u"inchideEroarea"_s), Qt::LeftButton);
        QVERIFY(!e.stripEroare()->isVisible());
        QCOMPARE(e.lista()->rowCount(), 0);
    }

    // The server's "d" keys read as the columns; a list column is a drop-down of its values.
    void loadsColumnsListsAndRows()
    {
        auto e = deschideGrila(1);
        QCOMPARE(e->stare().coloane.size(), 6);
        QCOMPARE(e->stare().randuri.size(), 2);
        QCOMPARE(e->stare().bufere[0][0], u"Dumitru Ana"_s);
        QCOMPARE(e->stare().randuri[0].value(u"D3"_s).toString(), u"Învățător"_s);
        QCOMPARE(e->stare().liste.value(3).size(), 4);
        QCOMPARE(m_demo.server.count(u"listele"_s), 1);
        QCOMPARE(e->barStare()->text(), u"2 înregistrări"_s);
        e->grila()->setCurrentIndex(e->grila()->model()->index(0, 3));
        auto *lista = qobject_cast<QComboBox *>(editorGrila(*e, 0, 2));
        QVERIFY(lista);
        QCOMPARE(lista->currentText(), u"Învățător"_s);
        QCOMPARE(lista->count(), 5);
        // The bottom row's buttons stand apart, not edge to edge.
        QTRY_VERIFY(e->findChild<QPushButton *>(u"sterg"_s)->isVisible());
        const QStringList randul{u"adaug"_s, u"sterg"_s, u"exportXls"_s};
        for (qsizetype i = 1; i < randul.size(); ++i) {
            const QRect stanga = e->findChild<QPushButton *>(randul.at(i - 1))->geometry();
            const QRect dreapta = e->findChild<QPushButton *>(randul.at(i))->geometry();
            QVERIFY2(dreapta.left() - stanga.right() > 4, qPrintable(randul.at(i)));
        }
    }

    // Typing, then an arrow to the other row, sends the whole table; "Salvare și Ieșire" too.
    void sendsTheTableWhenTheRowChangesAndOnSave()
    {
        auto e = deschideGrila(1);
        tastaInCelula(*e, 0, 3, u"5x0,25"_s);
        QCOMPARE(e->stare().bufere[0][3], u"50,25"_s);
        QTRY_COMPARE(e->navigare().selectat, std::optional<int>(0));
        QTRY_VERIFY(!e->coada().activa());
        const int inainte = int(trimiteriGrila(m_demo.server).size());
        auto *camp = qobject_cast<QLineEdit *>(editorGrila(*e, 0, 3));
        QTest::keyClick(camp, Qt::Key_Down);
        QCOMPARE(e->navigare().selectat, std::optional<int>(1));
        QTRY_COMPARE(trimiteriGrila(m_demo.server).size(), inainte + 1);
        QTRY_VERIFY(!e->coada().activa());
        QCOMPARE(randuriStocateScoala(m_demo.server, 1)[0].value(u"d4"_s).toString(), u"50,25"_s);

        QTest::mouseClick(e->butonAdaug(), Qt::LeftButton);
        QCOMPARE(e->stare().randuri.size(), 3);
        QTRY_VERIFY(e->editorCelula(2, 0));
        tastaInCelula(*e, 2, 0, u"Nou Rand"_s);
        e->salveazaSiIese();
        QTRY_COMPARE(randuriStocateScoala(m_demo.server, 1).size(), 3);
        QCOMPARE(randuriStocateScoala(m_demo.server, 1)[2].value(u"d1"_s).toString(), u"Nou Rand"_s);
    }

    // Invalid cells block the explicit save; the dialog counts them and nothing is sent.
    void blocksTheSaveWhileACellIsInvalid()
    {
        auto e = deschideGrila(1);
        tastaInCelula(*e, 1, 1, u"123"_s);
        tastaInCelula(*e, 1, 5, u"RO00"_s);
        QTRY_VERIFY(!e->coada().activa());
        const int inainte = int(trimiteriGrila(m_demo.server).size());
        e->salveazaSiIese();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = e->findChild<QDialog *>(u"dialogValidare"_s)) != nullptr);
        QCOMPARE(d->findChild<QLabel *>(u"numarMesaje"_s)->text(), u"2 câmp(uri) de corectat:"_s);
        // One row per invalid cell, in the grid's order, each after its red mark.
        kit::ListaCarduri *mesaje = lista_fixture::lista(d, u"mesajeValidare"_s);
        QVERIFY(mesaje);
        const QStringList titluri = lista_fixture::titluri(mesaje);
        QCOMPARE(titluri.size(), 2);
        QVERIFY2(titluri.at(0).startsWith(u"Rândul 2, \""_s) && titluri.at(1).startsWith(u"Rândul 2, \""_s),
                 qPrintable(titluri.join(u" | "_s)));
        QCOMPARE(mesaje->model()->rand(0).culoareIcon, QColor(0xFFD32F2F));
        QCOMPARE(mesaje->model()->rand(0).icon, u"error"_s);
        QCOMPARE(d->findChild<QLabel *>(u"titlu"_s)->text(), u"Date invalide — salvarea este blocată"_s);
        QCOMPARE(d->findChild<QLabel *>(u"pictogramaTitlu"_s)->property("pictograma").toString(), u"warning"_s);
        QCOMPARE(trimiteriGrila(m_demo.server).size(), inainte);
        saveScreenshot(d, u"lucrari_validare_blocata"_s);
        // The keyboard walks the messages; the button closes the dialog.
        mesaje->setRandCurent(0);
        QTest::keyClick(mesaje->vedere(), Qt::Key_Down);
        QCOMPARE(mesaje->randCurent(), 1);
        QTest::keyClick(d->findChild<QPushButton *>(u"inteles"_s), Qt::Key_Space);
        QTRY_VERIFY(!e->findChild<QDialog *>(u"dialogValidare"_s));
    }

    // Leaving an invalid cell brings the focus back to it once, with a notice; two invalid
    // cells do not pull the focus back and forth.
    void takesTheFocusBackToAnInvalidCell()
    {
        auto e = deschideGrila(1);
        tastaInCelula(*e, 0, 1, u"12"_s);
        tastaInCelula(*e, 0, 3, u"1.23456"_s);
        QTRY_COMPARE(e->grila()->currentIndex(), e->grila()->model()->index(0, 2));
        // The notice comes with the focus; a second cell pulling it back would bring its own.
        QTRY_VERIFY(!e->findChildren<kit::SnackBar *>().isEmpty());
        QCOMPARE(e->grila()->currentIndex(), e->grila()->model()->index(0, 2));
        const QList<kit::SnackBar *> bare = e->findChildren<kit::SnackBar *>();
        QCOMPARE(bare.size(), 1);
        QVERIFY(bare.constLast()->text().startsWith(u"Rând 1, „CNP\": "_s));
        QCOMPARE(bare.constLast()->buton()->text(), u"OK"_s);
        QCOMPARE(bare.constLast()->buton()->palette().color(QPalette::ButtonText), QColor(0xFFFFEB3B));
    }

    // A held arrow key while the server stalls: one send in flight, only the latest waits, and
    // the table the server keeps is the last one.
    void keepsTheLastTableUnderAStall()
    {
        auto e = deschideGrila(1);
        QTest::mouseClick(e->butonAdaug(), Qt::LeftButton);
        QTest::mouseClick(e->butonAdaug(), Qt::LeftButton);
        tastaInCelula(*e, 3, 0, u"Ultimul"_s);
        QTRY_VERIFY(!e->coada().activa());
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"lucrare_date"_s, fault(200, R"({"success":true})", 400));
        e->grila()->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::sendKeyEvent(QTest::Press, e->grila(), Qt::Key_Up, QString(), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Press, e->grila(), Qt::Key_Up, QString(), Qt::NoModifier);
        QCOMPARE(e->navigare().selectat, std::optional<int>(0));
        QVERIFY(e->coada().areInAsteptare());
        QTRY_VERIFY(!e->coada().activa());
        QCOMPARE(trimiteriGrila(m_demo.server).size(), 2);
        QCOMPARE(randuriStocateScoala(m_demo.server, 1).size(), 4);
        QCOMPARE(randuriStocateScoala(m_demo.server, 1)[3].value(u"d1"_s).toString(), u"Ultimul"_s);
    }

    // A failed automatic save is shown in red until a later send succeeds, and leaving asks.
    void showsAFailedAutoSaveAndGuardsTheLeave()
    {
        auto e = deschideGrila(1);
        m_demo.server.injectFault(u"lucrare_date"_s, fault(200, R"({"success":false,"message":"Server ocupat"})"));
        tastaInCelula(*e, 0, 0, u"Schimbat"_s);
        QTRY_VERIFY(!e->coada().activa() && e->coada().eroare());
        QLabel *eroare = e->findChild<QLabel *>(u"eroareAutoSalvare"_s);
        QVERIFY(eroare->isVisible());
        QCOMPARE(eroare->text(), u"Salvarea automată a eșuat: Server ocupat"_s);

        QTest::mouseClick(e->butonIesire(), Qt::LeftButton);
        QPointer<QMessageBox> q;
        QTRY_VERIFY((q = e->findChild<QMessageBox *>(u"confirmaIesire"_s)) != nullptr && q->isVisible());
        QCOMPARE(q->text(), u"Modificările nesalvate se pierd. Ieșiți?"_s);
        QTest::mouseClick(q->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!q || !q->isVisible());
        QVERIFY(e->isVisible());

        tastaInCelula(*e, 1, 0, u"Alt rand"_s);
        QTRY_VERIFY(!e->coada().activa() && !e->coada().eroare());
        QVERIFY(!eroare->isVisible());
    }

    // Read-only: no editing buttons, the arrows still select, nothing is ever sent.
    void showsALockedWorkForReadingOnly()
    {
        auto e = deschideGrila(2, true);
        QVERIFY(!e->butonAdaug() && !e->butonSterg() && !e->butonSalvare());
        QCOMPARE(e->butonIesire()->text(), u"Închide"_s);
        QVERIFY(e->findChild<QLabel *>(u"bannerCitire"_s));
        QVERIFY(!e->findChild<QLabel *>(u"hintTastatura"_s));
        e->grila()->setFocus();
        QTest::keyClick(e->grila(), Qt::Key_Down);
        QTest::keyClick(e->grila(), Qt::Key_Down);
        QTRY_VERIFY(!e->coada().activa());
        QVERIFY(trimiteriGrila(m_demo.server).isEmpty());
    }

    // Deleting the last row selects the one above it; the only row leaves none.
    void deletesRowsAndMovesTheSelection()
    {
        auto e = deschideGrila(1);
        e->_selectRowSafe(1);
        QTRY_COMPARE(e->navigare().selectat, std::optional<int>(1));
        QTest::mouseClick(e->butonSterg(), Qt::LeftButton);
        QCOMPARE(e->navigare().selectat, std::optional<int>(0));
        QTest::mouseClick(e->butonSterg(), Qt::LeftButton);
        QVERIFY(!e->navigare().selectat);
        QCOMPARE(e->barStare()->text(), u"0 înregistrări"_s);
        QVERIFY(!e->butonSterg()->isEnabled());
    }

    // The export asks with its title and a name from the work's title; a bare name gets .xlsx.
    void exportsThroughTheSaveDialog()
    {
        auto e = deschideGrila(1, true);
        QTemporaryDir dir;
        const QString cale = dir.filePath(u"raport"_s);
        m_dialoguri.pathAnswers.append(cale);
        e->_exportXls();
        QTRY_VERIFY(QFile::exists(cale + u".xlsx"_s));
        QCOMPARE(m_deschise.constLast(), cale + u".xlsx"_s);
        QCOMPARE(m_dialoguri.requests.constLast().title, u"Salvează fișierul Excel"_s);
        QVERIFY(m_dialoguri.requests.constLast().suggestedName.startsWith(u"Necesar_salarii_"_s));
    }

    // A refused explicit save keeps the screen and its edits; the next save sends them again.
    // A cell typed wrong stops the export, which names its row and column; no file is asked
    // for. Corrected, the same press exports.
    void theExportStopsOnACellTypedWrong()
    {
        auto e = deschideGrila(1);
        tastaInCelula(*e, 0, 3, u"1.23456"_s);
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportXls"_s), Qt::LeftButton);
        QTRY_VERIFY(test_fixture::ultimulSnack(e.get()).startsWith(u"Exportul nu pornește. Rândul 1, \""_s));
        QVERIFY2(test_fixture::ultimulSnack(e.get()).endsWith(u"Numeric invalid (max 4 zecimale, ex: -1234.5678)"_s),
                 qPrintable(test_fixture::ultimulSnack(e.get())));
        QVERIFY(m_dialoguri.requests.isEmpty());
        QTemporaryDir dir;
        m_dialoguri.pathAnswers.append(dir.filePath(u"raport.xlsx"_s));
        tastaInCelula(*e, 0, 3, u"1,2345"_s);
        QTest::mouseClick(e->findChild<QPushButton *>(u"exportXls"_s), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(dir.filePath(u"raport.xlsx"_s)));
        QTRY_VERIFY(!e->coada().activa());
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    void aRefusedSaveStaysWithTheEdits()
    {
        auto e = deschideGrila(1);
        tastaInCelula(*e, 0, 0, u"Pastrat"_s);
        QTRY_VERIFY(!e->coada().activa());
        m_demo.server.injectFault(u"lucrare_date"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Lucrarea a fost blocată."})"));
        QTest::mouseClick(e->butonSalvare(), Qt::LeftButton);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = e->findChild<QDialog *>(u"dialogEroareGrila"_s)) != nullptr && d->isVisible());
        QCOMPARE(d->findChild<QLabel *>(u"titlu"_s)->text(), u"Eroare la salvare"_s);
        QCOMPARE(d->findChild<QLabel *>(u"pictogramaTitlu"_s)->property("pictograma").toString(), u"error"_s);
        QCOMPARE(d->findChild<QPlainTextEdit *>(u"text"_s)->toPlainText(), u"Lucrarea a fost blocată."_s);
        QTest::mouseClick(d->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
        QVERIFY(e->isVisible());
        QVERIFY(!e->stare().saving);
        QCOMPARE(e->stare().bufere[0][0], u"Pastrat"_s);

        m_demo.server.clearFaults();
        QTest::mouseClick(e->butonSalvare(), Qt::LeftButton);
        QTRY_COMPARE(randuriStocateScoala(m_demo.server, 1)[0].value(u"d1"_s).toString(), u"Pastrat"_s);
    }

    // A file that cannot be written: the export's error dialog, nothing opened.
    void anUnwritableExportShowsItsError()
    {
        auto e = deschideGrila(1, true);
        QTemporaryDir dir;
        QFile fisier(dir.filePath(u"fisier"_s));
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.close();
        m_dialoguri.pathAnswers.append(dir.filePath(u"fisier/raport.xlsx"_s));
        const qsizetype deschise = m_deschise.size();
        e->_exportXls();
        QDialog *d = nullptr;
        QTRY_VERIFY((d = e->findChild<QDialog *>(u"dialogEroareGrila"_s)) != nullptr && d->isVisible());
        QCOMPARE(d->findChild<QLabel *>(u"titlu"_s)->text(), u"Eroare export XLS"_s);
        QVERIFY(!d->findChild<QPlainTextEdit *>(u"text"_s)->toPlainText().isEmpty());
        QCOMPARE(m_deschise.size(), deschise);
        d->close();
    }

    // What the grid shows around its rows: the ring while it loads, scroll bars always, the
    // chosen row's band (its badge, the first four captions over their values, "—" for an
    // empty one) and its 4 px blue bar, a list cell without an entry as "...", the date
    // cell's hint at 11 px.
    void showsTheRowsAsNamed()
    {
        m_demo.server.injectFault(u"lucrare_structura"_s, test_fixture::raspunsLent(300));
        auto e = std::make_unique<LucrareDetailScreen>(1, u"Necesar salarii"_s, false);
        e->resize(1400, 800);
        e->show();
        QTRY_VERIFY(e->findChild<kit::InelProgres *>() && e->findChild<kit::InelProgres *>()->isVisible());
        QVERIFY(!e->grila()->isVisible());
        QTRY_VERIFY(!e->stare().loading);
        QCOMPARE(e->grila()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(e->grila()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        tastaInCelula(*e, 1, 0, QString());
        QTRY_COMPARE(e->navigare().selectat, std::optional<int>(1));
        QWidget *banda = e->findChild<QWidget *>(u"bannerContext"_s);
        QTRY_VERIFY(banda->isVisible());
        QCOMPARE(e->findChild<QLabel *>(u"insignaRand"_s)->text(), u"Rând 2"_s);
        QStringList etichete, valori;
        for (QLabel *l : banda->findChildren<QLabel *>()) {
            auto *t = dynamic_cast<kit::TextPeRanduri *>(l);
            if (t && t->isVisibleTo(banda))
                (t->objectName() == u"etichetaContext" ? etichete : valori).append(t->textIntreg());
        }
        QCOMPARE(etichete.size(), 4);
        QCOMPARE(etichete.first(), e->stare().coloane[0].descriere);
        QCOMPARE(valori.size(), 4);
        QCOMPARE(valori.first(), u"—"_s);
        // Captions small and bold above values at the cells' size.
        for (QLabel *l : banda->findChildren<QLabel *>()) {
            if (!dynamic_cast<kit::TextPeRanduri *>(l))
                continue;
            const bool eticheta = l->objectName() == u"etichetaContext";
            QCOMPARE(l->font().pixelSize(), eticheta ? 9 : 12);
            QCOMPARE(l->font().weight(), eticheta ? QFont::Bold : QFont::Medium);
            if (eticheta)
                QVERIFY(qAbs(l->font().letterSpacing() - 0.3) < 0.01);
        }
        QCOMPARE(e->grila()->font().pixelSize(), 12);

        // The chosen row's bar, painted at the left of its number.
        e->grila()->viewport()->repaint();
        const QImage img = e->grila()->viewport()->grab().toImage();
        const QRect numar = e->grila()->visualRect(e->grila()->model()->index(1, 0));
        const qreal dpr = img.devicePixelRatio();
        QCOMPARE(img.pixelColor(QPoint(numar.left() + 1, numar.center().y()) * dpr), QColor(0xFF1565C0));
        const QRect altul = e->grila()->visualRect(e->grila()->model()->index(0, 0));
        QVERIFY(img.pixelColor(QPoint(altul.left() + 1, altul.center().y()) * dpr) != QColor(0xFF1565C0));

        // The list column (the third): an empty value shows the hint.
        QTest::mouseClick(e->butonAdaug(), Qt::LeftButton);
        QCOMPARE(e->grila()->model()->index(2, 3).data().toString(), u"..."_s);
        QCOMPARE(e->grila()->model()->index(0, 3).data().toString(), u"Învățător"_s);
        // Its drop-down: the entries smaller than the cells, in the list that opens too.
        e->grila()->setCurrentIndex(e->grila()->model()->index(0, 3));
        auto *lista = qobject_cast<QComboBox *>(editorGrila(*e, 0, 2));
        QVERIFY(lista);
        QCOMPARE(lista->font().pixelSize(), 11);
        QCOMPARE(lista->view()->font().pixelSize(), 11);
        QCOMPARE(lista->currentText(), u"Învățător"_s);
        // The date column (the fifth) holds nothing in the new row: its hint at 11 px, the date at 12.
        e->grila()->setCurrentIndex(e->grila()->model()->index(2, 5));
        auto *data = qobject_cast<QLineEdit *>(editorGrila(*e, 2, 4));
        QVERIFY(data);
        QCOMPARE(data->placeholderText(), u"ZZ.LL.AAAA"_s);
        QCOMPARE(data->font().pixelSize(), 11);
        e->grila()->setCurrentIndex(e->grila()->model()->index(0, 5));
        auto *alta = qobject_cast<QLineEdit *>(editorGrila(*e, 0, 4));
        QVERIFY(alta && !alta->text().isEmpty());
        QCOMPARE(alta->font().pixelSize(), 12);
        // A text cell's field at the cells' size.
        e->grila()->setCurrentIndex(e->grila()->model()->index(0, 1));
        auto *text = qobject_cast<QLineEdit *>(editorGrila(*e, 0, 0));
        QVERIFY(text);
        QCOMPARE(text->font().pixelSize(), 12);
    }

    // A new row glides the rows to their end (220 ms, easing out), then its first cell has the focus.
    void aNewRowGlidesIntoView()
    {
        auto e = std::make_unique<LucrareDetailScreen>(1, u"Necesar salarii"_s, false);
        e->resize(1400, 300);
        e->show();
        QTRY_VERIFY(!e->stare().loading);
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(e->butonAdaug(), Qt::LeftButton);
        QScrollBar *bara = e->grila()->verticalScrollBar();
        QPropertyAnimation *alunecare = nullptr;
        QTRY_VERIFY((alunecare = bara->findChild<QPropertyAnimation *>(u"derulareRandNou"_s)) != nullptr);
        QCOMPARE(alunecare->duration(), 220);
        QCOMPARE(alunecare->easingCurve().type(), QEasingCurve::OutCubic);
        QTRY_VERIFY(!bara->findChild<QPropertyAnimation *>(u"derulareRandNou"_s));
        QCOMPARE(bara->value(), bara->maximum());
        QTRY_VERIFY(e->editorCelula(7, 0) && e->editorCelula(7, 0)->hasFocus());
    }

    // No column in use: the grid says so, and "Adaug" still adds rows that hold no cells.
    // The heading in the grid's blue, bold at 11 px; a caption too long for its column wraps onto
    // more lines, painted whole, and the heading grows to hold them; short ones keep one line.
    void theHeadingWrapsALongCaption_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<int>("randuri");   // the fewest lines the heading holds
        QTest::newRow("short") << u"Nume"_s << 1;
        QTest::newRow("long") << u"Numele complet al cadrului didactic titular pe postul ocupat"_s << 3;
    }
    void theHeadingWrapsALongCaption()
    {
        QFETCH(QString, titlu);
        QFETCH(int, randuri);
        const QJsonObject structura{{u"D1"_s, titlu}, {u"G1"_s, u"0"_s}, {u"T1"_s, u"Text"_s},
                                    {u"D2"_s, u"Scurt"_s}, {u"G2"_s, u"0"_s}, {u"T2"_s, u"Text"_s}, {u"D3"_s, u"."_s}};
        m_demo.server.injectFault(u"lucrare_structura"_s,
                                  fault(200, QJsonDocument(QJsonObject{{u"success"_s, true}, {u"data"_s, structura}})
                                                 .toJson(QJsonDocument::Compact)));
        auto e = deschideGrila(1);
        QCOMPARE(e->stare().coloane.size(), 2);
        QHeaderView *antet = e->grila()->horizontalHeader();
        QCOMPARE(antet->font().pixelSize(), 11);
        QVERIFY(antet->font().bold());
        const int linie = QFontMetrics(antet->font()).height();
        QTRY_VERIFY(antet->isVisible());
        QVERIFY2(antet->height() >= randuri * linie, qPrintable(QString::number(antet->height())));
        QVERIFY2(antet->height() < (randuri + 1) * linie + 12, qPrintable(QString::number(antet->height())));

        antet->viewport()->repaint();
        const QImage img = antet->viewport()->grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        const int x0 = antet->sectionViewportPosition(1);
        QCOMPARE(img.pixelColor(QPoint(x0 + 2, 2) * dpr), QColor(0xFF1565C0));
        // The rows of the caption's section that hold any of its white letters.
        int sus = -1, jos = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = int((x0 + 2) * dpr); x < int((x0 + antet->sectionSize(1) - 2) * dpr); ++x)
                if (img.pixelColor(x, y).lightness() > 200) {
                    if (sus < 0)
                        sus = y;
                    jos = y;
                    break;
                }
        QVERIFY(sus >= 0);
        QVERIFY2((jos - sus) / dpr >= (randuri - 1) * linie, qPrintable(QString::number((jos - sus) / dpr)));
    }

    void aWorkWithoutColumnsSaysSo()
    {
        m_demo.server.injectFault(u"lucrare_structura"_s, fault(200, R"({"success":true,"data":{"D1":".","D2":""}})"));
        auto e = deschideGrila(1);
        QLabel *fara = nullptr;
        for (QLabel *l : e->findChildren<QLabel *>())
            if (l->text() == u"Nicio coloană configurată.")
                fara = l;
        QVERIFY(fara && fara->isVisible());
        QVERIFY(!e->grila()->isVisible());
        const qsizetype inainte = e->stare().randuri.size();
        QTest::mouseClick(e->butonAdaug(), Qt::LeftButton);
        QCOMPARE(e->stare().randuri.size(), inainte + 1);
        QVERIFY(e->stare().randuri.constLast().isEmpty());
        QCOMPARE(e->barStare()->text(), QString::number(inainte + 1) + u" înregistrări • Rândul "_s
                                            + QString::number(inainte + 1) + u" din "_s + QString::number(inainte + 1)
                                            + u" selectat"_s);
    }

    void failsTheLoadWithTheDialog()
    {
        m_demo.server.injectFault(u"lucrare_structura"_s, fault(200, R"({"success":false,"message":"Închisă"})"));
        auto e = deschideGrila(1);
        QCOMPARE(e->stare().eroare, std::optional<QString>(u"Închisă"_s));
        QDialog *d = nullptr;
        QTRY_VERIFY((d = e->findChild<QDialog *>(u"dialogEroareGrila"_s)) != nullptr);
        QCOMPARE(d->findChild<QLabel *>(u"titlu"_s)->text(), u"Eroare la încărcare"_s);
        const QFont mono = d->findChild<QPlainTextEdit *>(u"text"_s)->font();
        QCOMPARE(mono.pixelSize(), 13);
        QCOMPARE(mono.styleHint(), QFont::Monospace);
        d->close();
    }
};

QTEST_MAIN(TstLucrariScoalaEcrane)
#include "tst_lucrari_scoala_ecrane.moc"
