/*
 * Drives the transcripts list screen through its real widgets against a demo server, then checks
 * what the widgets show, what the list state holds, which requests the server recorded and which
 * paths or files the screen asked to open. A fresh screen is built and its first load awaited
 * before each test, so level, search and page never carry over; the server is shared by the whole
 * class, and only its recorded requests and faults are cleared in between. A fault has to be
 * injected before the click that sends the request it answers. Loads run asynchronously, so tests
 * wait on the list state or on a widget before they compare.
 */
#include "core/api_service.h"
#include "core/foi_matricole/fm_documente_model.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "screens/foi_matricole/foi_matricole_lista_screen.h"
#include "services/ecran_apelant.h"
#include "fm_test_util.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"

#include <QImage>
#include <QAbstractItemDelegate>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::fault;

// Records what the generator asked of the screen instead of opening anything.
class EcranFals final : public EcranApelant
{
public:
    bool esteAfisat() const override { return true; }
    // Returning true reports a successful opening and the error text is left untouched, so the
    // caller goes down its success path while the test reads the path from `deschise`.
    bool deschide(const QString &cale, QString *) override
    {
        deschise.append(cale);
        return true;
    }
    void arataMesaj(const QString &text) override { mesaje.append(text); }

    QStringList deschise;
    QStringList mesaje;
};


// A page of `n` header rows out of `total`.
QByteArray paginaFm(int n, int total)
{
    // `n` and `total` are independent, so a reply can be one page of a longer list: paginaFm(20,
    // 120) carries ids 5000 to 5019 and claims 120 documents, while paginaFm(0, 0) is a successful
    // empty list.
    QJsonArray rows;
    // The cnp has 13 digits, too many for int; the qint64 cast picks the QJsonValue constructor,
    // which a bare literal of type long would leave ambiguous. It is the same in each row, only
    // the id and the name differ.
    for (int i = 0; i < n; ++i)
        rows.append(QJsonObject{{u"id_catalog_documente_elev"_s, 5000 + i}, {u"cnp"_s, qint64(5090101401001)},
                                {u"numele_prenumele"_s, u"ELEV %1"_s.arg(i)}});
    return QJsonDocument(QJsonObject{{u"success"_s, true},
                                     {u"data"_s, QJsonObject{{u"rows"_s, rows}, {u"total"_s, total}}}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TstFoiMatricoleListaScreen final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo; // before anything reaches ApiService::instance()
    // Declared after `m_demo`, so the screen is destroyed while the server still exists.
    std::unique_ptr<FoiMatricoleListaScreen> m_ecran;
    // Borrowed: the screen receives the object in deschide(), so this is valid only until
    // cleanup() destroys the screen.
    EcranFals *m_fals = nullptr;
    // Paths the screen asked to navigate to, in order. Tests clear it midway to compare only the
    // clicks that follow.
    QStringList m_navigat;

    demo::DemoServer &server() { return m_demo.server; }
    // The screen's own state, not a copy: waiting on it tells when a load has ended, and its rows
    // give the ids and names the widgets are compared with.
    FmListaNotifier &lista() { return m_ecran->lista(); }
    QTableView *tabel() { return m_ecran->findChild<QTableView *>(u"tabel"_s); }
    QString text(const QString &nume) { return m_ecran->findChild<QLabel *>(nume)->text(); }
    template<typename W = QWidget>
    W *gaseste(const QString &nume)
    {
        // Null when no child has that name or when it is not a `W`; the warning then puts the
        // missing name in the test log.
        W *w = m_ecran->findChild<W *>(nume);
        if (!w)
            qWarning("lipsește %s", qPrintable(nume));
        return w;
    }
    QStringList butoaneRand(int rand) { return lista_fixture::butoaneTabel(tabel(), rand, FmDocumenteModel::Actiuni); }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    QString celulaText(int rand, int coloana)
    {
        // data() without a role reads the display text. A cell with no value also comes back as an
        // empty string.
        return tabel()->model()->index(rand, coloana).data().toString();
    }

    void deschide()
    {
        m_ecran = std::make_unique<FoiMatricoleListaScreen>();
        auto fals = std::make_unique<EcranFals>();
        // Taken before the move, which leaves `fals` null.
        m_fals = fals.get();
        m_ecran->setEcranApelant(std::move(fals));
        m_navigat.clear();
        m_ecran->setNavigare([this](const QString &cale) { m_navigat.append(cale); });
        m_ecran->resize(1200, 800);
        m_ecran->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ecran.get()));
        QTRY_VERIFY(!lista().state().loading);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first, so that data, settings and cache locations asked for later resolve to Qt's
        // test folders and not to the user's own.
        QStandardPaths::setTestModeEnabled(true);
        // The screen is built without a service argument, so the session is set on the shared
        // instance, once for all tests.
        ApiService::instance().setAuth(test_fixture::sesiuneUnitate(server(), 101), u"dd"_s, UserType::veridan3);
    }
    void init()
    {
        // Cleared before opening, or a fault left unused by the previous test would answer this
        // screen's first load. The requests of that first load do stay on record, so a test about
        // reloading compares with a count it takes itself.
        server().clearRequests();
        server().clearFaults();
        deschide();
    }
    void cleanup() { m_ecran.reset(); }

    void showsThePageOfDocuments()
    {
        // Checks the model now and again at each of its signals. It lives to the end of the
        // function, so the change to the last page below is checked as well.
        QAbstractItemModelTester tester(tabel()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        saveScreenshot(m_ecran.get(), u"foi_matricole_lista"_s);
        QCOMPARE(tabel()->model()->rowCount(), 50);
        QCOMPARE(gaseste<QStackedWidget>(u"continut"_s)->currentWidget(), tabel());
        // 60 documents at 50 a page make two pages: 1-50 here, and 51-60 after the jump to the
        // last page at the end of this test.
        QCOMPARE(text(u"interval"_s), u"1-50 din 60"_s);
        QCOMPARE(text(u"pagina"_s), u"Pagina 1 / 2"_s);
        QVERIFY(!gaseste(u"primaPagina"_s)->isEnabled());
        QVERIFY(!gaseste(u"paginaAnterioara"_s)->isEnabled());
        QVERIFY(gaseste(u"ultimaPagina"_s)->isEnabled());
        QVERIFY(gaseste<QPushButton>(u"nivel_gim"_s)->isChecked());
        QVERIFY(gaseste<QPushButton>(u"tip_toate"_s)->isChecked());
        QCOMPARE(butoaneRand(0), (QStringList{u"editeaza"_s, u"pdf"_s, u"sterge"_s}));
        QCOMPARE(celulaText(0, FmDocumenteModel::Data), u"01.09.2024"_s);
        // These row numbers point at particular records of the demo data, so reordering that data
        // moves the cases.
        QCOMPARE(celulaText(3, FmDocumenteModel::Nr), u"-"_s);
        QCOMPARE(celulaText(5, FmDocumenteModel::Data), u""_s);
        QCOMPARE(celulaText(7, FmDocumenteModel::Data), u""_s); // "0000-00-00"
        QVERIFY(!celulaText(0, FmDocumenteModel::Tata).startsWith(u' '));
        // "Tip document" is a small badge on its light blue; the cell around it stays white.
        QCOMPARE(celulaText(0, FmDocumenteModel::TipDocument), u"FOAIE MATRICOLĂ"_s);
        // visualRect() is in viewport coordinates, so the viewport is grabbed and not the table.
        // RGB32 has no transparency, which lets pixels be compared with an opaque colour exactly.
        const QRect tip = tabel()->visualRect(tabel()->model()->index(0, FmDocumenteModel::TipDocument));
        const QImage celula = tabel()->viewport()->grab(tip).toImage().convertToFormat(QImage::Format_RGB32);
        const QColor albastru(0xE3, 0xF2, 0xFD);
        int nuante = 0;
        for (int y = 0; y < celula.height(); ++y)
            for (int x = 0; x < celula.width(); ++x)
                nuante += celula.pixelColor(x, y) == albastru;
        // The lower bound proves the badge is painted, the upper one that it does not fill the
        // cell. In a cell of 150 by 40, that is 6000 pixels, between 101 and 3999 may have the
        // badge's colour.
        QVERIFY2(nuante > 100 && nuante < celula.width() * celula.height() * 2 / 3, qPrintable(QString::number(nuante)));
        // Both probes sit just inside opposite corners, where a badge drawn as a full cell
        // background would show.
        QVERIFY(celula.pixelColor(1, 1) != albastru && celula.pixelColor(celula.width() - 2, celula.height() - 3) != albastru);
        QVERIFY(gaseste(u"adaugaDocument"_s)->isVisible());
        click(gaseste(u"ultimaPagina"_s));
        QTRY_COMPARE(text(u"interval"_s), u"51-60 din 60"_s);
        QVERIFY(!gaseste(u"paginaUrmatoare"_s)->isEnabled());
    }

    // An unchosen kind chip reads in its own colour; an unchosen level chip reads dark.
    void theKindChipsReadInTheirColours()
    {
        // Counts pixels close to a colour, so softened letter edges count too: the differences of
        // the three channels must add up to less than 40. Against (25, 118, 210), a pixel (35,
        // 125, 220) differs by 10 + 7 + 10 = 27 and counts; white differs by 230 + 137 + 45 = 412
        // and does not.
        const auto pixeliInCuloare = [](QWidget *w, const QColor &c) {
            const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor p = img.pixelColor(x, y);
                    n += std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 40;
                }
            return n;
        };
        auto *foaie = gaseste<QPushButton>(u"tip_foaie"_s);
        auto *adeverinta = gaseste<QPushButton>(u"tip_adeverinta"_s);
        QVERIFY(!foaie->isChecked() && !adeverinta->isChecked());
        QVERIFY(pixeliInCuloare(foaie, QColor(0x19, 0x76, 0xD2)) > 10);
        QVERIFY(pixeliInCuloare(adeverinta, QColor(0x38, 0x8E, 0x3C)) > 10);
        // Zero excludes the kind chip's blue as well: (25, 118, 210) is 4 + 17 + 18 = 39 away from
        // this colour, just within the tolerance.
        QCOMPARE(pixeliInCuloare(gaseste<QPushButton>(u"nivel_lic"_s), QColor(0x15, 0x65, 0xC0)), 0);
        click(foaie);
        QTRY_VERIFY(foaie->isChecked());
        // Chosen, it is filled with its colour.
        QVERIFY(pixeliInCuloare(foaie, QColor(0x19, 0x76, 0xD2)) > foaie->width() * foaie->height() / 3);
    }

    void dateCellRule_data()
    {
        // A date, with or without a time, is shown as day.month.year; the other inputs give an
        // empty cell instead of their raw text. "NULL" here is the four-letter word, not a missing
        // value.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("text");
        QTest::newRow("iso") << u"2024-09-01"_s << u"01.09.2024"_s;
        QTest::newRow("with a time") << u"2024-09-01 10:00:00"_s << u"01.09.2024"_s;
        QTest::newRow("zero date") << u"0000-00-00"_s << u""_s;
        QTest::newRow("NULL") << u"NULL"_s << u""_s;
        QTest::newRow("not a date") << u"ieri"_s << u""_s;
    }
    void dateCellRule()
    {
        QFETCH(QString, data);
        QFETCH(QString, text);
        QCOMPARE(FmDocumenteModel::textData(data), text);
    }

    void combinedLevelOffersOnlyTheCombinedPdf()
    {
        // The actions column is as wide as the level's buttons: all of them at "gim", no spare
        // width left to the one button at the combined level.
        const auto latimeButoane = [this] {
            // Asks the delegate how much room row 0's buttons need. The answer follows the level
            // shown at the moment of the call, so it is asked again after the switch.
            QStyleOptionViewItem opt;
            opt.initFrom(tabel());
            const QModelIndex i = tabel()->model()->index(0, FmDocumenteModel::Actiuni);
            return tabel()->itemDelegateForIndex(i)->sizeHint(opt, i).width();
        };
        // Read before the switch, because the same column is resized for the combined level.
        const int latimeGim = tabel()->columnWidth(FmDocumenteModel::Actiuni);
        QVERIFY(latimeGim >= latimeButoane());
        click(gaseste(u"nivel_combinat"_s));
        QTRY_VERIFY(!lista().state().loading && !lista().state().rows.isEmpty());
        QVERIFY(!gaseste(u"adaugaDocument"_s)->isVisible());
        for (int r = 0; r < tabel()->model()->rowCount(); ++r)
            QCOMPARE(butoaneRand(r), QStringList{u"pdfCombinat"_s});
        const int latimeCombinat = tabel()->columnWidth(FmDocumenteModel::Actiuni);
        QVERIFY(latimeCombinat >= latimeButoane());
        QVERIFY2(latimeCombinat < latimeGim, qPrintable(u"%1 / %2"_s.arg(latimeCombinat).arg(latimeGim)));
        // The combined level loads through its own action, so a fault on "fm_lista" would not
        // reach this refresh.
        server().injectFault(u"fm_lista_combinata"_s, fault(200, paginaFm(0, 0)));
        click(gaseste(u"reimprospateaza"_s));
        QTRY_COMPARE(gaseste<QStackedWidget>(u"continut"_s)->currentWidget()->objectName(), u"gol"_s);
        QCOMPARE(text(u"textGol"_s), u"Nu există documente pentru nivelul i-viii (combinat)."_s);
        QVERIFY(text(u"indiciuGol"_s).contains(u"ÎN AMBELE niveluri"_s));
        QVERIFY(!gaseste(u"pager"_s)->isVisible());
    }

    void emptyListTexts()
    {
        // An empty list has two texts, chosen by whether a search is active. The fault empties the
        // level without a search; it serves one request, so the search below gets the server's own
        // answer, and "zzzz" matches nothing there.
        server().injectFault(u"fm_lista"_s, fault(200, paginaFm(0, 0)));
        click(gaseste(u"nivel_lic"_s));
        QTRY_VERIFY(!lista().state().loading);
        QCOMPARE(text(u"textGol"_s), u"Nu există documente pentru nivelul liceal."_s);
        QCOMPARE(text(u"indiciuGol"_s), u"Apasă „Adaugă document\" pentru a crea unul."_s);
        QVERIFY(gaseste(u"indiciuGol"_s)->isVisible());
        QTest::keyClicks(gaseste(u"cautare"_s), u"zzzz"_s);
        // The typed text reaches the state with a delay. Waiting for the query first matters,
        // since `loading` alone could still be false from before the search began.
        QTRY_COMPARE(lista().state().query, u"zzzz"_s);
        QTRY_VERIFY(!lista().state().loading);
        QCOMPARE(text(u"textGol"_s), u"Niciun document nu corespunde căutării."_s);
        QVERIFY(!gaseste(u"indiciuGol"_s)->isVisible());
        gaseste<QLineEdit>(u"cautare"_s)->clear();
        QTRY_VERIFY(lista().state().query.isEmpty());
    }

    void pagerOfTheLastPage()
    {
        // The demo data fills only two pages, so a third is made with replies. A total of 120 at
        // 50 a page gives 3 pages, and the last starts at 2 * 50 + 1 = 101 and holds 20 rows.
        server().injectFault(u"fm_lista"_s, fault(200, paginaFm(50, 120)));
        click(gaseste(u"reimprospateaza"_s));
        // The new total must have arrived before the next step: the last-page button goes by it,
        // and the second fault is meant for the request after this one.
        QTRY_COMPARE(lista().state().total, 120);
        server().injectFault(u"fm_lista"_s, fault(200, paginaFm(20, 120)));
        click(gaseste(u"ultimaPagina"_s));
        QTRY_COMPARE(text(u"interval"_s), u"101-120 din 120"_s);
        QCOMPARE(text(u"pagina"_s), u"Pagina 3 / 3"_s);
        QVERIFY(!gaseste(u"paginaUrmatoare"_s)->isEnabled());
        QVERIFY(!gaseste(u"ultimaPagina"_s)->isEnabled());
        QVERIFY(gaseste(u"paginaAnterioara"_s)->isEnabled());
        QCOMPARE(lista().state().page, 3);
    }

    void failedLoadShowsTheBannerOverTheRows()
    {
        // A refusal inside an HTTP 200 reply, with markup in its message.
        server().injectFault(u"fm_lista"_s, fault(200, R"({"success":false,"message":"<b>Server</b> indisponibil"})"));
        click(gaseste(u"reimprospateaza"_s));
        QTRY_VERIFY(gaseste(u"eroare"_s)->isVisible());
        QCOMPARE(text(u"eroare"_s), u"<b>Server</b> indisponibil"_s);
        // text() returns the same string whether or not the tags are rendered, so only the format
        // proves that the server's markup is shown as typed.
        QCOMPARE(gaseste<QLabel>(u"eroare"_s)->textFormat(), Qt::PlainText);
        // A failed refresh keeps the rows already loaded.
        QCOMPARE(tabel()->model()->rowCount(), 50);
        // The fault was used up by the first refresh, so this one succeeds and must take the
        // banner away.
        click(gaseste(u"reimprospateaza"_s));
        QTRY_VERIFY(!gaseste(u"eroare"_s)->isVisible());
    }

    void rowButtonsPushTheEditorsPath()
    {
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"editeaza"_s));
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"pdf"_s));
        QCOMPARE(m_navigat, (QStringList{u"/foi-matricole/801?nivel=gim"_s, u"/foi-matricole/801?nivel=gim&pdf=1"_s}));
        click(gaseste(u"nivel_lic"_s));
        QTRY_VERIFY(!lista().state().loading && !lista().state().rows.isEmpty());
        // Taken from the state, so the expected paths don't depend on which record comes first at
        // this level.
        const int id = lista().state().rows.first().id;
        m_navigat.clear();
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"pdfCuXiii"_s));
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"pdfFaraXiii"_s));
        // Including class XIII is the default and adds nothing to the path; only leaving it out
        // adds "&xiii=0".
        const QString baza = u"/foi-matricole/%1?nivel=lic&pdf=1"_s.arg(id);
        QCOMPARE(m_navigat, (QStringList{baza, baza + u"&xiii=0"_s}));
        m_navigat.clear();
        click(gaseste(u"templates"_s));
        click(gaseste(u"bazaProprie"_s));
        QCOMPARE(m_navigat, (QStringList{u"/foi-matricole/templates"_s, u"/foi-matricole/baza-proprie"_s}));
    }

    // By keys alone: Tab from the search into the table, the arrows, Enter edits the row, the
    // menu key offers the row's buttons and its "Șterge" asks to delete that row.
    void rowsByKeys()
    {
        QVERIFY(lista_fixture::tabPana(gaseste(u"cautare"_s), tabel()));
        // Starts on row 0, so one Down lands on row 1, the row read from the state below.
        tabel()->setCurrentIndex(tabel()->model()->index(0, FmDocumenteModel::Nume));
        QTest::keyClick(tabel(), Qt::Key_Down);
        QTest::keyClick(tabel(), Qt::Key_Return);
        const DocumentMaster rand = lista().state().rows.at(1);
        QCOMPARE(m_navigat, QStringList{u"/foi-matricole/%1?nivel=gim"_s.arg(rand.id)});
        QTest::keyClick(tabel(), Qt::Key_Menu);
        QMenu *meniu = nullptr;
        // The popup may take a moment to appear, so each try assigns the pointer again and the one
        // that succeeds leaves it set.
        QTRY_VERIFY((meniu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QStringList texte;
        for (QAction *a : meniu->actions())
            texte.append(a->text());
        QCOMPARE(texte, (QStringList{u"Editează"_s, u"PDF"_s, u"Șterge"_s}));
        // The first Down selects the first entry, so the third reaches "Șterge".
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(meniu, Qt::Key_Down);
        QTest::keyClick(meniu, Qt::Key_Return);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s)) && dialog->isVisible());
        click(dialog->findChild<QPushButton *>(u"renuntaStergere"_s));
        // The dialog must be gone, not merely hidden: findChild would still find a hidden one.
        QTRY_VERIFY(!m_ecran->findChild<QDialog *>(u"confirmareStergere"_s));
        // For an action the server has not received, last() gives an entry with an empty action
        // name.
        QCOMPARE(server().last(u"fm_sterge"_s).action, QString());
    }

    void deleteAsksThenSendsTheRowsLevel()
    {
        // A copy, because after the delete the list is loaded again and position 1 belongs to
        // another document.
        const DocumentMaster rand = lista().state().rows.at(1);
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 1, u"sterge"_s));
        // The dialog exists as soon as the click returns; only its appearance on screen is waited
        // for.
        QDialog *dialog = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        saveScreenshot(dialog, u"foi_matricole_stergere"_s);
        // The kind is dereferenced, so row 1 of the demo data must have one.
        QCOMPARE(dialog->findChild<QLabel *>(u"intrebare"_s)->text(),
                 u"Sigur vrei să ștergi "_s + *rand.adeveMatrico + u" pentru:"_s);
        QCOMPARE(dialog->findChild<QPushButton *>(u"confirmaStergere"_s)->text(), u"Șterge "_s + *rand.adeveMatrico);
        click(dialog->findChild<QPushButton *>(u"confirmaStergere"_s));
        QTRY_VERIFY(fm_test::snackuri(m_ecran.get()).contains(u"Document șters"_s));
        const QJsonObject body = server().last(u"fm_sterge"_s).json.toObject();
        QCOMPARE(body.value(u"id"_s).toInt(), rand.id);
        QCOMPARE(body.value(u"nivel"_s).toString(), u"gim"_s);
        // One fewer than the 60 of the demo data, and the list has settled again.
        QTRY_COMPARE(lista().state().total, 59);
        QVERIFY(!lista().state().loading);
    }

    void deleteRefusedOrFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("mesaj");
        // Two different routes: a reply that arrives without confirming has a fixed text, while a
        // failed request has a prefix followed by details. The test compares only the beginning,
        // so those details are left open.
        QTest::newRow("not confirmed") << 200 << QByteArray(R"({"success":false})") << u"Ștergere eșuată"_s;
        QTest::newRow("request failed")
            << 500 << QByteArray(R"({"success":false,"message":"x"})") << u"Eroare ștergere: "_s;
    }
    void deleteRefusedOrFailed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, mesaj);
        server().injectFault(u"fm_sterge"_s, fault(status, body));
        // Both figures are taken before the click, as the failure must change neither.
        const int total = lista().state().total;
        const int cereri = fm_test::cereri(server(), u"fm_lista"_s);
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"sterge"_s));
        QDialog *dialog = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s);
        QVERIFY(dialog);
        click(dialog->findChild<QPushButton *>(u"confirmaStergere"_s));
        QTRY_VERIFY(!fm_test::snackuri(m_ecran.get()).isEmpty());
        QVERIFY2(fm_test::snackuri(m_ecran.get()).last().startsWith(mesaj), qPrintable(fm_test::snackuri(m_ecran.get()).last()));
        // Comes before the two comparisons, so that a reload started by the failure would have had
        // time to be counted.
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(lista().state().total, total);
        QCOMPARE(fm_test::cereri(server(), u"fm_lista"_s), cereri); // not loaded again
    }

    void deleteCancelledSendsNothing()
    {
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"sterge"_s));
        QDialog *dialog = m_ecran->findChild<QDialog *>(u"confirmareStergere"_s);
        QVERIFY(dialog);
        click(dialog->findChild<QPushButton *>(u"renuntaStergere"_s));
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(fm_test::cereri(server(), u"fm_sterge"_s), 0);
    }

    void combinedPdfWithoutDifferencesOpensAtOnce()
    {
        click(gaseste(u"nivel_combinat"_s));
        // Row 1 is used because its averages agree; row 0 has differences and would raise the
        // question, as combinedPdfWarnsAboutDifferences shows. Hence the wait for more than one
        // row.
        QTRY_VERIFY(!lista().state().loading && lista().state().rows.size() > 1);
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 1, u"pdfCombinat"_s));
        // Checked without waiting: the notice is shown by the click itself, before the reply
        // arrives.
        QVERIFY(fm_test::snackuri(m_ecran.get()).contains(u"Se generează PDF combinat I-VIII..."_s));
        QTRY_COMPARE(m_fals->deschise.size(), 1);
        QVERIFY(!m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
        // The PDF is really written to disk, only its opening is replaced, so the test removes the
        // file.
        QVERIFY(QFile::exists(m_fals->deschise.first()));
        QFile::remove(m_fals->deschise.first());
        // The combined document is requested by the pupil's cnp, not by a document id.
        QCOMPARE(server().last(u"fm_obtine_combinat"_s).query.queryItemValue(u"cnp"_s),
                 QString::number(lista().state().rows.at(1).cnp));
    }

    // A stored figure typed wrong stops the combined PDF: the discipline and class are named and
    // nothing is written.
    void combinedPdfRefusesAWrongAverage()
    {
        click(gaseste(u"nivel_combinat"_s));
        QTRY_VERIFY(!lista().state().loading && !lista().state().rows.isEmpty());
        // The wrong figure is "1O", with the letter O in place of a zero, under the key for class
        // 7, which the message names as VII. "FB" in the primary part and "9,50" are accepted, and
        // the discipline appears in capitals in the message.
        server().injectFault(u"fm_obtine_combinat"_s, fault(200, R"({"success":true,"data":{
            "master":{"cnp":5090101401001,"numele_prenumele":"AVRAM ANDREI"},
            "disc_prim":[{"ordine":1,"disciplina":"Matematică","1_media":"FB"}],
            "disc_gim":[{"ordine":1,"disciplina":"Matematică","5_media_numeric":"9,50","7_media_numeric":"1O"}]}})"));
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"pdfCombinat"_s));
        QTRY_VERIFY(fm_test::snackuri(m_ecran.get())
                        .contains(u"PDF-ul nu a fost generat: MATEMATICĂ, clasa VII: „1O” nu este o medie scrisă corect (ex. 9,50)."_s));
        // The figures are checked before the averages are compared, so the question about
        // differences does not come up either.
        QVERIFY(!m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
        QVERIFY(m_fals->deschise.isEmpty());
    }

    // Neither beside the program nor in the documents can the transcripts folder be made: the
    // failure is shown and nothing is opened.
    void combinedPdfUnwritableFolderIsShown()
    {
        click(gaseste(u"nivel_combinat"_s));
        QTRY_VERIFY(!lista().state().loading && lista().state().rows.size() > 1);
        const QStringList foldere{platform::programFolder() + u"/veridan3_foi_matricole"_s,
                                  platform::documentsFolder() + u"/veridan3_foi_matricole"_s};
        // A plain file with the folder's name stops the folder from being created, with no need to
        // change permissions. A folder left by an earlier test is first removed with its contents,
        // or the file could not take its name.
        for (const QString &folder : foldere) {
            QDir(folder).removeRecursively();
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
        }
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 1, u"pdfCombinat"_s));
        QTRY_VERIFY(fm_test::snackuri(m_ecran.get()).join(u'|').contains(u"Eroare PDF combinat: Fișierul PDF nu a putut fi scris: "_s));
        QVERIFY(m_fals->deschise.isEmpty());
        // The next test writes a real PDF, so the blocking files have to go.
        for (const QString &folder : foldere)
            QFile::remove(folder);
    }

    void combinedPdfWarnsAboutDifferences()
    {
        click(gaseste(u"nivel_combinat"_s));
        QTRY_VERIFY(!lista().state().loading && !lista().state().rows.isEmpty());
        // The same row is tried twice on one screen: refusing leaves the list of opened files
        // empty, confirming then adds exactly one.
        for (bool confirma : {false, true}) {
            QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"pdfCombinat"_s));
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
            QTRY_VERIFY(dialog->isVisible());
            if (confirma)
                saveScreenshot(dialog, u"foi_matricole_diferente"_s);
            click(dialog->findChild<QPushButton *>(confirma ? u"genereaza"_s : u"renunta"_s));
            // Waits until the dialog is destroyed, or the second pass could find the old one by
            // the same name.
            QTRY_VERIFY(!m_ecran->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
            QVERIFY(test_fixture::clientInactiv(server()));
            QCOMPARE(m_fals->deschise.size(), confirma ? 1 : 0);
        }
        QFile::remove(m_fals->deschise.first());
        // Joined into one string, so an error is caught wherever it stands in any message.
        QVERIFY(!fm_test::snackuri(m_ecran.get()).join(u'|').contains(u"Eroare"_s));
    }

    void combinedPdfFailureIsShown()
    {
        click(gaseste(u"nivel_combinat"_s));
        QTRY_VERIFY(!lista().state().loading && !lista().state().rows.isEmpty());
        // The server's message is shown after the screen's own prefix, and nothing is opened.
        server().injectFault(u"fm_obtine_combinat"_s, fault(200, R"({"success":false,"message":"Lipsă date."})"));
        QVERIFY(lista_fixture::apasaInTabel(tabel(), 0, u"pdfCombinat"_s));
        QTRY_VERIFY(fm_test::snackuri(m_ecran.get()).contains(u"Eroare PDF combinat: Lipsă date."_s));
        QCOMPARE(m_fals->deschise.size(), 0);
    }

    void unitDataButtonOpensTheDialog()
    {
        click(gaseste(u"dateUnitate"_s));
        QTRY_VERIFY(m_ecran->findChild<DateUnitateDialog *>());
        DateUnitateDialog *dialog = m_ecran->findChild<DateUnitateDialog *>();
        QTRY_VERIFY(dialog->isVisible());
        // Nothing was typed, so the dialog closes without asking about unsaved changes. It must
        // also be destroyed, since the wait below looks for any dialog of this type, hidden or
        // not.
        dialog->reject();
        QTRY_VERIFY(!m_ecran->findChild<DateUnitateDialog *>());
    }
};

// Supplies main() with the application object the widgets need. The class uses Q_OBJECT inside a
// .cpp file, so its moc file has to be included after it.
QTEST_MAIN(TstFoiMatricoleListaScreen)
#include "tst_foi_matricole_lista_screen.moc"
