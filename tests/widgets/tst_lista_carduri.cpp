#include "widgets/lista_carduri.h"

#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/meniu_fixture.h"
#include "support/screenshot.h"
#include "widgets/tema.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QList<kit::RandCard> randuriNumite(const QStringList &titluri, int primulId = 1)
{
    QList<kit::RandCard> out;
    for (qsizetype i = 0; i < titluri.size(); ++i) {
        kit::RandCard r;
        r.id = primulId + static_cast<int>(i);
        r.icon = u"book"_s;
        r.titlu = titluri.at(i);
        r.subtitlu = u"subtitlu %1"_s.arg(i);
        r.dreapta = u"%1/3"_s.arg(i % 4);
        r.actiuni = {{u"edit"_s, u"edit"_s, u"Editează"_s, {}}, {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFD32F2F)}};
        out.append(r);
    }
    return out;
}

// The shown rows' titles, a ticked one marked.
QStringList titluriBifate(const kit::ListaCarduri *lista)
{
    QStringList out;
    for (const kit::RandCard &r : lista->model()->randuri())
        out.append(r.titlu + (r.bifa.value_or(false) ? u" ✓"_s : QString()));
    return out;
}

QStringList titluriNumerotate(int n, int primul = 0)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(u"Titlu %1"_s.arg(primul + i, 4, 10, QChar(u'0')));
    return out;
}

// A search field above the list, as screens have it, so that Tab has somewhere to come from.
struct FereastraLista
{
    QWidget fereastra;
    QLineEdit *camp = new QLineEdit(&fereastra);
    kit::ListaCarduri *lista = new kit::ListaCarduri(&fereastra);

    explicit FereastraLista(QList<kit::RandCard> randuri)
    {
        auto *l = new QVBoxLayout(&fereastra);
        l->addWidget(camp);
        l->addWidget(lista, 1);
        lista->setRanduri(std::move(randuri));
        lista->arataRanduri(u"Nimic."_s);
        fereastra.resize(500, 400);
        fereastra.show();
    }

    QListView *vedere() const { return lista->vedere(); }
    QPoint centru(int rand) const { return vedere()->visualRect(lista->model()->index(rand)).center(); }
    // The row as painted on screen.
    QImage imagine(int rand) const
    {
        const QRect rect = vedere()->visualRect(lista->model()->index(rand));
        return vedere()->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QString titluCurent() const
    {
        return lista->randCurent() < 0 ? QString() : lista->model()->rand(lista->randCurent()).titlu;
    }
};

// Three rows, their buttons in column 0: "Editează" (disabled on row 1) and an icon button
// known by its tooltip "Șterge"; row 2 has no cell widget.
struct TabelCuButoane
{
    QStandardItemModel model{3, 2};
    QTableView tabel;
    QStringList apasate;

    TabelCuButoane()
    {
        tabel.setModel(&model);
        for (int r = 0; r < 2; ++r) {
            auto *celula = new QWidget(&tabel);
            auto *h = new QHBoxLayout(celula);
            auto *edit = new QPushButton(u"Editează"_s, celula);
            edit->setEnabled(r != 1);
            auto *sterge = new QToolButton(celula);
            sterge->setToolTip(u"Șterge"_s);
            h->addWidget(edit);
            h->addWidget(sterge);
            QObject::connect(edit, &QPushButton::clicked, &tabel, [this, r] { apasate << u"edit %1"_s.arg(r); });
            QObject::connect(sterge, &QToolButton::clicked, &tabel, [this, r] { apasate << u"sterge %1"_s.arg(r); });
            tabel.setIndexWidget(model.index(r, 0), celula);
        }
        kit::butoaneCelulaLaTaste(&tabel, 0);
        tabel.resize(400, 300);
        tabel.show();
        tabel.setFocus();
    }
};

// Cards under section headings: "Catedra de română" (a count on the right) over Ana and
// Bogdan, "Catedra de matematică" over `altii` rows from "Cornel", and a last heading with
// no rows under it. A heading may carry an id that a card has too.
QList<kit::RandCard> randuriCuTitluri(int altii = 2, int idTitlu = 0)
{
    kit::RandCard titlu;
    titlu.titluSectiune = true;
    titlu.id = idTitlu;
    titlu.titlu = u"Catedra de română"_s;
    titlu.dreapta = u"2 profesori"_s;
    QList<kit::RandCard> out{titlu};
    out += randuriNumite({u"Ana"_s, u"Bogdan"_s}, 1);
    titlu.titlu = u"Catedra de matematică"_s;
    titlu.dreapta.clear();
    out.append(titlu);
    QStringList nume{u"Cornel"_s};
    nume += titluriNumerotate(altii - 1);
    out += randuriNumite(nume, 10);
    titlu.titlu = u"Fără catedră"_s;
    out.append(titlu);
    return out;
}

// Tab from the search field into the list.
bool lista_titluri_tab(FereastraLista &f)
{
    f.camp->setFocus();
    if (!QTest::qWaitFor([&] { return f.camp->hasFocus(); }))
        return false;
    QTest::keyClick(f.camp, Qt::Key_Tab);
    return QTest::qWaitFor([&] { return f.vedere()->hasFocus(); });
}

// The tooltip a person sees resting the mouse on `pos`, as plain text.
QString tooltipLaPunct(QWidget *vp, const QPoint &pos)
{
    QHelpEvent e(QEvent::ToolTip, pos, vp->mapToGlobal(pos));
    QApplication::sendEvent(vp, &e);
    QTextDocument afisat;
    afisat.setHtml(QToolTip::text());
    return afisat.toPlainText();
}

QMenu *meniuDeschis()
{
    QMenu *m = nullptr;
    const bool ok = QTest::qWaitFor([&] { return (m = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 3000);
    return ok ? m : nullptr;
}

} // namespace

class TstListaCarduri : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Tab reaches the list, the arrows move, Enter opens the row under the keyboard, the menu
    // key opens the row's buttons as a menu (with what the screen adds) and chooses by keys.
    void keyboardAlone()
    {
        FereastraLista f(randuriNumite(titluriNumerotate(30)));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.camp->setFocus();
        QTRY_VERIFY(f.camp->hasFocus());
        QTest::keyClick(f.camp, Qt::Key_Tab);
        QTRY_VERIFY(f.vedere()->hasFocus());
        QCOMPARE(f.lista->randCurent(), 0);

        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QTest::keyClick(f.vedere(), Qt::Key_Return);
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(deschise.first().first().toInt(), 2);
        QTest::keyClick(f.vedere(), Qt::Key_End);
        QTest::keyClick(f.vedere(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(deschise.size(), 2);
        QCOMPARE(deschise.last().first().toInt(), 29);
        QVERIFY(f.vedere()->viewport()->rect().intersects(f.vedere()->visualRect(f.lista->model()->index(29))));

        QStringList adaugate;
        connect(f.lista, &kit::ListaCarduri::meniuCerut, f.lista, [&adaugate](int rand, QMenu *m) {
            m->addAction(u"Detalii"_s, m, [&adaugate, rand] { adaugate << u"detalii %1"_s.arg(rand); });
        });
        QTest::keyClick(f.vedere(), Qt::Key_Menu);
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        QStringList texte;
        for (QAction *a : m->actions())
            texte << a->text();
        QCOMPARE(texte, (QStringList{u"Editează"_s, u"Șterge"_s, u"Detalii"_s}));
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        QTRY_COMPARE(actiuni.size(), 1);
        QCOMPARE(actiuni.first().at(0).toInt(), 29);
        QCOMPARE(actiuni.first().at(1).toString(), u"sterge"_s);

        QTest::keyClick(f.vedere(), Qt::Key_F10, Qt::ShiftModifier);
        m = meniuDeschis();
        QVERIFY(m);
        QTest::keyClick(m, Qt::Key_Up);
        QTest::keyClick(m, Qt::Key_Return);
        QTRY_COMPARE(adaugate, QStringList{u"detalii 29"_s});
    }

    // A list with nothing to show (empty, loading, failed) hides its view; Tab then goes past it
    // to the next control instead of staying on the field before it, and reaches the rows again
    // once they come.
    void tabPassesAnEmptyList_data()
    {
        QTest::addColumn<QString>("stare");
        QTest::newRow("empty") << u"gol"_s;
        QTest::newRow("loading") << u"incarcare"_s;
        QTest::newRow("failed") << u"eroare"_s;
    }
    void tabPassesAnEmptyList()
    {
        QFETCH(QString, stare);
        FereastraLista f({});
        auto *dupa = new QPushButton(u"Adaugă"_s, &f.fereastra);
        f.fereastra.layout()->addWidget(dupa);
        if (stare == u"incarcare")
            f.lista->arataIncarcare();
        else if (stare == u"eroare")
            f.lista->arataEroare(u"Nu s-a putut citi lista."_s);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.camp->setFocus();
        QTRY_VERIFY(f.camp->hasFocus());
        QTest::keyClick(f.camp, Qt::Key_Tab);
        QTRY_VERIFY(dupa->hasFocus());

        f.lista->setRanduri(randuriNumite({u"Ana"_s}));
        f.lista->arataRanduri();
        f.camp->setFocus();
        QTest::keyClick(f.camp, Qt::Key_Tab);
        QTRY_VERIFY(f.vedere()->hasFocus());
    }

    // A row without buttons, and a screen adding nothing, opens no empty menu.
    void noEmptyMenu()
    {
        QList<kit::RandCard> randuri = randuriNumite({u"Unu"_s});
        randuri[0].actiuni.clear();
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy cereri(f.lista, &kit::ListaCarduri::meniuCerut);
        f.vedere()->setFocus();
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QTest::keyClick(f.vedere(), Qt::Key_Menu);
        QCOMPARE(cereri.size(), 1);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(f.lista->findChildren<QMenu *>().isEmpty());
    }

    // A row whose click offers choices: the menu opens under that row (scrolled into view),
    // holds what the screen adds, and none opens for a heading or a row out of range.
    void menuOpenedByTheScreen()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(40));
        for (kit::RandCard &r : randuri)
            r.actiuni.clear();
        randuri[0].titluSectiune = true;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        connect(f.lista, &kit::ListaCarduri::meniuCerut, f.lista,
                [](int rand, QMenu *m) { m->addAction(u"Alege %1"_s.arg(rand)); });
        connect(f.lista, &kit::ListaCarduri::deschide, f.lista, &kit::ListaCarduri::deschideMeniul);
        f.lista->deschideMeniul(39);
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        QCOMPARE(m->actions().size(), 1);
        QCOMPARE(m->actions().first()->text(), u"Alege 39"_s);
        const QRect rand = f.vedere()->visualRect(f.lista->model()->index(39));
        QVERIFY(f.vedere()->viewport()->rect().intersects(rand));
        QTest::keyClick(m, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // By a click: the row's own menu.
        f.vedere()->scrollToTop();
        const QRect doi = f.vedere()->visualRect(f.lista->model()->index(2));
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, doi.center());
        QVERIFY((m = meniuDeschis()));
        QCOMPARE(m->actions().first()->text(), u"Alege 2"_s);
        QTest::keyClick(m, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        for (int rand : {0, -1, 40}) {
            f.lista->deschideMeniul(rand);
            QVERIFY(!QApplication::activePopupWidget());
        }
    }

    // A long text broken into lines no wider than asked, every word kept, its own breaks kept.
    void linesAtWidth()
    {
        const QFont font = QApplication::font();
        QString lung;
        for (int i = 0; i < 60; ++i)
            lung += u"cuvânt%1 "_s.arg(i);
        lung = lung.trimmed();
        const QStringList linii = kit::randuriLaLatime(lung, font, 200);
        QVERIFY(linii.size() > 3);
        const QFontMetrics fm(font);
        for (const QString &l : linii)
            QVERIFY2(fm.horizontalAdvance(l) <= 200, qPrintable(l));
        QCOMPARE(linii.join(u' '), lung);
        QCOMPARE(kit::randuriLaLatime(u"unu\ndoi"_s, font, 500), (QStringList{u"unu"_s, u"doi"_s}));
        QCOMPARE(kit::randuriLaLatime(u"scurt"_s, font, 500), QStringList{u"scurt"_s});
    }

    void typeAhead_data()
    {
        QTest::addColumn<QString>("taste");
        QTest::addColumn<QString>("ales");
        QTest::newRow("a letter") << u"b"_s << u"Bogdan"_s;
        QTest::newRow("without diacritics") << u"st"_s << u"Ștefan Ion"_s;
        QTest::newRow("the same letter steps on") << u"ss"_s << u"Sorin"_s;
        QTest::newRow("and wraps") << u"sss"_s << u"Ștefan Ion"_s;
        QTest::newRow("case folded") << u"AN"_s << u"ana"_s;
        QTest::newRow("no match keeps the row") << u"x"_s << u"ana"_s;
        QTest::newRow("longer prefix") << u"stefan i"_s << u"Ștefan Ion"_s;
    }
    // Typing in the list jumps to the first row from the current one whose title starts with
    // the letters typed in a quick run.
    void typeAhead()
    {
        QFETCH(QString, taste);
        QFETCH(QString, ales);
        FereastraLista f(randuriNumite({u"ana"_s, u"Bogdan"_s, u"Ștefan Ion"_s, u"Sorin"_s, u"Elena"_s}));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QApplication::setKeyboardInputInterval(60000);   // one run however slow the machine is
        f.vedere()->setFocus();
        f.lista->setRandCurent(0);
        QTest::keyClicks(f.vedere(), taste);
        QCOMPARE(f.titluCurent(), ales);
    }

    // A refill brings its own titles to type-ahead, also when the row count stays the same.
    void typeAheadAfterRefill()
    {
        FereastraLista f(randuriNumite({u"ana"_s, u"Bogdan"_s, u"Elena"_s}));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.vedere()->setFocus();
        // Each run typed from the first row, the run before it over.
        const auto tasteaza = [&f](const QString &taste) {
            f.lista->setRandCurent(0);
            QApplication::setKeyboardInputInterval(1);
            QTest::qWait(5);
            QTest::keyClicks(f.vedere(), taste.left(1));
            QApplication::setKeyboardInputInterval(60000);
            QTest::keyClicks(f.vedere(), taste.mid(1));
            return f.titluCurent();
        };
        QCOMPARE(tasteaza(u"b"_s), u"Bogdan"_s);
        f.lista->setRanduri(randuriNumite({u"Zoe"_s, u"Ștefan"_s, u"Bianca"_s}, 10));
        QCOMPARE(tasteaza(u"st"_s), u"Ștefan"_s);
        QCOMPARE(tasteaza(u"b"_s), u"Bianca"_s);
    }

    // A card with a border colour is framed in it at both ends; the others are not.
    void cardBorder()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        randuri[1].contur = QColor(0xFF, 0xA7, 0x26);
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QImage imagine(f.vedere()->viewport()->size(), QImage::Format_ARGB32);
        f.vedere()->viewport()->render(&imagine);
        const auto portocaliu = [](const QColor &c) { return c.red() > 200 && c.green() > 120 && c.blue() < 120; };
        for (int rand : {0, 1}) {
            const QRect rc = f.vedere()->visualRect(f.lista->model()->index(rand));
            for (const int x : {rc.left() + 2, rc.right() - 2})
                QCOMPARE(portocaliu(imagine.pixelColor(x, rc.center().y())), rand == 1);
        }
    }

    // A card's colour gives back the QColor it was made from, component for component (a
    // translucent or computed one too, so the card paints as a QColor would), and keeps
    // "none" apart from every real colour, a transparent one included.
    void cardColourRoundTrip_data()
    {
        QTest::addColumn<QColor>("culoare");
        QTest::addColumn<bool>("exacta");   // else only as transparent
        QColor pal(0xFF1565C0);
        pal.setAlphaF(0.15f);
        QTest::newRow("none") << QColor() << true;
        QTest::newRow("opaque") << QColor(0xFF1565C0) << true;
        QTest::newRow("translucent") << pal << true;
        QTest::newRow("lighter") << QColor(0xFF2E7D32).lighter(185) << true;
        QTest::newRow("fractions") << QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.4f) << true;
        QTest::newRow("transparent") << QColor(Qt::transparent) << true;
        QTest::newRow("transparent, odd components") << QColor::fromRgba64(1, 2, 3, 0) << false;
    }

    void cardColourRoundTrip()
    {
        QFETCH(QColor, culoare);
        QFETCH(bool, exacta);
        const kit::CuloareCard c = culoare;
        QCOMPARE(c.isValid(), culoare.isValid());
        QCOMPARE(c.qt().isValid(), culoare.isValid());
        QCOMPARE(c == kit::CuloareCard(), !culoare.isValid());
        if (!culoare.isValid())
            return;
        if (exacta)
            QCOMPARE(c, culoare);
        else
            QCOMPARE(c.qt().alpha(), 0);
    }

    // A literal QRgb reads as QColor(QRgb) does (its alpha ignored), a named colour as its
    // QColor; a row copied keeps its colours, the unset ones unset, and its picture.
    void cardColoursFromLiteralsAndCopies()
    {
        QCOMPARE(kit::CuloareCard(0x80FF0000u), QColor(0x80FF0000u));
        QCOMPARE(kit::CuloareCard(Qt::white), QColor(Qt::white));
        QCOMPARE(kit::CuloareCard(0xFFFFFFFFu), kit::CuloareCard(Qt::white));
        kit::RandCard r;
        QVERIFY(!r.culoareTitlu.isValid());
        QVERIFY(r.imagine.isNull());
        QColor pal(0xFF3949AB);
        pal.setAlphaF(0.12f);
        r.fondInsigna = pal;
        r.contur = Qt::red;
        r.insigne = {{u"nou"_s, pal, Qt::black}};
        QImage poza(8, 4, QImage::Format_RGB32);
        poza.fill(Qt::blue);
        r.imagine = QPixmap::fromImage(poza);
        const kit::RandCard copie = r;
        QCOMPARE(copie.fondInsigna.qt().rgba64(), pal.rgba64());
        QCOMPARE(copie.contur, QColor(Qt::red));
        QVERIFY(!copie.culoareTitlu.isValid());
        QCOMPARE(copie.fond, QColor(Qt::white));
        QCOMPARE(copie.insigne.first().fond.qt().rgba64(), pal.rgba64());
        QCOMPARE(copie.insigne.first().culoare, QColor(Qt::black));
        QCOMPARE(copie.imagine.size(), QSize(8, 4));
        QCOMPARE(copie.imagine.pixmap().toImage().pixel(0, 0), qRgb(0, 0, 255));
        r.imagine = QPixmap();
        QVERIFY(r.imagine.isNull());
        QVERIFY(!copie.imagine.isNull());
    }

    // A picture band across a card's top: the row is taller by it, the grey band with its icon
    // while there is no picture; a click on the band opens the row even over the buttons'
    // column, the buttons below it still run.
    void pictureBand()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(3));
        randuri[1].inaltimeImagine = 120;
        randuri[1].iconImagine = u"hourglass_empty"_s;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        const QRect simplu = f.vedere()->visualRect(f.lista->model()->index(0));
        const QRect cuImagine = f.vedere()->visualRect(f.lista->model()->index(1));
        QVERIFY(cuImagine.height() >= simplu.height() + 120);
        QVERIFY(!f.vedere()->uniformItemSizes());
        const kit::RandCard &r = f.lista->model()->rand(1);
        const QRect sterge = kit::DelegatCard::zonaActiune(r, cuImagine, 1);
        QVERIFY(sterge.top() >= cuImagine.top() + 120);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, QPoint(sterge.center().x(), cuImagine.top() + 40));
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(actiuni.size(), 0);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, sterge.center());
        QCOMPARE(actiuni.size(), 1);
        QCOMPARE(actiuni.first().at(1).toString(), u"sterge"_s);
        // The picture comes: painted over the band, the row as tall as before.
        QImage poza(64, 32, QImage::Format_RGB32);
        poza.fill(Qt::red);
        randuri[1].imagine = QPixmap::fromImage(poza);
        f.lista->setRanduri(randuri);
        QCOMPARE(f.vedere()->visualRect(f.lista->model()->index(1)).height(), cuImagine.height());
        const QImage cadru = f.vedere()->viewport()->grab().toImage();
        QCOMPARE(QColor(cadru.pixel(cuImagine.center().x(), cuImagine.top() + 60)), QColor(Qt::red));
    }

    // A whole line is never cut: the row is as tall as its text wraps, also after the list
    // narrows; a line of one row keeps it the height of a plain one.
    void wholeLineGrowsWithItsText()
    {
        QString lung;
        for (int i = 0; i < 40; ++i)
            lung += u"cuvânt%1 "_s.arg(i);
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(3));
        for (const int i : {0, 1})
            randuri[i].linii.append({u"scurt"_s});
        randuri[1].linii.first().randuriMaxime = 0;
        randuri[2].linii.append({lung.trimmed() + u"\nsfârșit"_s});
        randuri[2].linii.first().randuriMaxime = 0;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QVERIFY(!f.vedere()->uniformItemSizes());
        const auto inaltime = [&f](int rand) { return f.vedere()->visualRect(f.lista->model()->index(rand)).height(); };
        QTRY_COMPARE(inaltime(1), inaltime(0));
        const int linie = QFontMetrics(QApplication::font()).height() / 2;
        QTRY_VERIFY2(inaltime(2) >= inaltime(0) + 3 * linie, qPrintable(QString::number(inaltime(2))));
        const int lat = inaltime(2);
        f.fereastra.resize(300, 400);
        QTRY_VERIFY2(inaltime(2) > lat, qPrintable(QString::number(inaltime(2))));
    }

    // A title allowed three lines wraps onto as many as it needs, never more, the last cut with
    // "…"; a chosen row keeps its own fill while selected, and its bar is as wide as asked.
    void titleOnThreeLinesAndAChosenRowsLook()
    {
        QString lung;
        for (int i = 0; i < 60; ++i)
            lung += u"cuvânt%1 "_s.arg(i);
        QList<kit::RandCard> randuri = randuriNumite({u"scurt"_s, u"unu doi trei patru cinci șase șapte opt nouă zece "
                                                                  "unsprezece doisprezece"_s,
                                                      lung.trimmed(), lung.trimmed()});
        for (int i = 0; i < 3; ++i)
            randuri[i].randuriTitlu = 3;
        const QColor fond(0xE8, 0xF0, 0xF9);
        const QColor albastru(0x15, 0x65, 0xC0);
        randuri[0].fond = fond;
        randuri[0].fondAles = true;
        randuri[0].bara = albastru;
        randuri[0].latimeBara = 4;
        FereastraLista f(randuri);
        f.fereastra.resize(320, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto inaltime = [&f](int rand) { return f.vedere()->visualRect(f.lista->model()->index(rand)).height(); };
        const int linie = QFontMetrics(QApplication::font()).height();
        // The long title of one line (row 3) is the plain height; three lines are at most two more.
        QTRY_VERIFY2(inaltime(1) > inaltime(3), qPrintable(QString::number(inaltime(1))));
        QTRY_VERIFY2(inaltime(2) >= inaltime(3) + 2 * linie - 2 && inaltime(2) <= inaltime(3) + 2 * linie + 4,
                     qPrintable(u"%1 %2"_s.arg(inaltime(2)).arg(inaltime(3))));
        f.lista->setRandCurent(0);
        QTRY_VERIFY(f.vedere()->selectionModel()->isSelected(f.lista->model()->index(0)));
        const QRect rc = f.vedere()->visualRect(f.lista->model()->index(0));
        const QImage img = f.vedere()->viewport()->grab().toImage();
        QCOMPARE(img.pixelColor(rc.right() - 60, rc.center().y()), fond);
        // The bar: 4 wide from 3 px in.
        QCOMPARE(img.pixelColor(rc.left() + 4, rc.center().y()), albastru);
        QVERIFY(img.pixelColor(rc.left() + 9, rc.center().y()) != albastru);
    }

    // Badges of a size the row names make the row as much taller as their face.
    void badgesOfTheirOwnSize()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        for (kit::RandCard &r : randuri)
            r.insigne.append({.text = u"Blocată"_s, .icon = u"lock"_s});
        randuri[1].marimeInsigne = 20;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto inaltime = [&f](int rand) { return f.vedere()->visualRect(f.lista->model()->index(rand)).height(); };
        QVERIFY(!f.vedere()->uniformItemSizes());
        QTRY_VERIFY2(inaltime(1) >= inaltime(0) + 6, qPrintable(u"%1 %2"_s.arg(inaltime(1)).arg(inaltime(0))));
    }

    // Type-ahead reads the rows of the last fill, even one of the same length.
    void typeAheadAfterARefill()
    {
        FereastraLista f(randuriNumite({u"ana"_s, u"Bogdan"_s, u"Corina"_s}));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QApplication::setKeyboardInputInterval(60000);
        f.vedere()->setFocus();
        f.lista->setRandCurent(0);
        QTest::keyClicks(f.vedere(), u"c"_s);
        QCOMPARE(f.titluCurent(), u"Corina"_s);
        // The same letter again in the same run steps on, over the new titles.
        f.lista->setRanduri(randuriNumite({u"Dan"_s, u"Cosmin"_s, u"Elena"_s}, 50));
        f.lista->setRandCurent(0);
        QTest::keyClicks(f.vedere(), u"c"_s);
        QCOMPARE(f.titluCurent(), u"Cosmin"_s);
    }

    // A labelled row button is a wider column with its label under the icon, in its colour;
    // a click anywhere on it (the label too) runs it, and the icon-only buttons keep their place.
    void butonCuEticheta()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        const QColor verde(0xFF388E3C);
        randuri[0].actiuni = {{u"tipareste"_s, u"print"_s, u"Tipărește pe diplomă"_s, verde, false, u"Tipărește"_s},
                              {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFD32F2F)}};
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QRect rand0 = f.vedere()->visualRect(f.lista->model()->index(0));
        const QRect tipareste = kit::DelegatCard::zonaActiune(f.lista->model()->rand(0), rand0, 0);
        const QRect sterge = kit::DelegatCard::zonaActiune(f.lista->model()->rand(0), rand0, 1);
        // The icon-only button stands where it stands in a row without labels.
        QCOMPARE(sterge, kit::DelegatCard::zonaActiune(rand0, 2, 1));
        QVERIFY2(tipareste.width() > sterge.width() + 16, qPrintable(QString::number(tipareste.width())));
        QCOMPARE(tipareste.right() + 1, sterge.left());

        // The label's ink lies under the icon, in the button's green.
        const QImage img = f.vedere()->viewport()->grab(tipareste).toImage().convertToFormat(QImage::Format_RGB32);
        int verzi = 0;
        for (int y = img.height() / 2 + 2; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                verzi += p.green() > p.red() + 40 && p.green() > p.blue() + 40;
            }
        QVERIFY2(verzi > 10, qPrintable(QString::number(verzi)));

        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        QWidget *vp = f.vedere()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(tipareste.center().x(), tipareste.bottom() - 8));
        QTest::mouseClick(vp, Qt::LeftButton, {}, sterge.center());
        QCOMPARE(actiuni.size(), 2);
        QCOMPARE(actiuni.at(0).at(1).toString(), u"tipareste"_s);
        QCOMPARE(actiuni.at(1).at(1).toString(), u"sterge"_s);
    }

    // A field drawn as a compact button carries its name over it and its suggestion under it;
    // a mark's label can take a darker shade than its icon; and
    // the list tells where a row's button stands on the screen.
    void aFieldButtonAndAMarkInTheirOwnColours()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        kit::ActiuneRand camp{u"an"_s, u"arrow_drop_down"_s, u"An"_s};
        camp.forma = kit::ActiuneRand::Forma::Buton;
        camp.deasupra = u"An de studiu"_s;
        camp.dedesubt = u"Sugerat: Clasa a IV-a"_s;
        camp.culoareSub = 0xFFE65100u;
        kit::ActiuneRand semn{u"semn"_s, u"check_circle"_s, u"4/4 discipline"_s, 0xFF4CAF50u};
        semn.semn = true;
        semn.eticheta = u"4/4 discipline"_s;
        semn.culoareEticheta = 0xFF2E7D32u;
        randuri[0].actiuni = {camp, semn};
        randuri[1].actiuni = {{u"an"_s, u"arrow_drop_down"_s, u"An"_s}};
        FereastraLista f(randuri);
        f.fereastra.resize(700, 400);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QRect rand0 = f.vedere()->visualRect(f.lista->model()->index(0));
        const kit::RandCard &r = f.lista->model()->rand(0);
        const QRect zonaCamp = kit::DelegatCard::zonaActiune(r, rand0, 0);
        const QRect zonaSemn = kit::DelegatCard::zonaActiune(r, rand0, 1);
        const QImage img = f.vedere()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto numara = [&img](const QRect &z, const std::function<bool(QColor)> &e) {
            int n = 0;
            for (int y = std::max(0, z.top()); y <= std::min(img.height() - 1, z.bottom()); ++y)
                for (int x = std::max(0, z.left()); x <= std::min(img.width() - 1, z.right()); ++x)
                    n += e(img.pixelColor(x, y));
            return n;
        };
        const int mijloc = zonaCamp.center().y();
        const QRect sus(zonaCamp.left(), zonaCamp.top(), zonaCamp.width(), mijloc - 14 - zonaCamp.top());
        const QRect jos(zonaCamp.left(), mijloc + 14, zonaCamp.width(), zonaCamp.bottom() - mijloc - 14);
        const auto gri = [](QColor c) { return qAbs(c.red() - c.blue()) < 12 && c.red() < 190; };
        const auto portocaliu = [](QColor c) { return c.red() > c.green() + 50 && c.green() > c.blue() + 20; };
        QVERIFY2(numara(sus, gri) > 10, "the caption over the field");
        QVERIFY2(numara(jos, portocaliu) > 10, "the suggestion under the field");
        QCOMPARE(numara(sus, portocaliu), 0);
        // Text blended from the icon's green never gets darker than it; the label's dark green does.
        const QRect eticheta(zonaSemn.left(), zonaSemn.center().y() + 4, zonaSemn.width(),
                             zonaSemn.bottom() - zonaSemn.center().y() - 4);
        QVERIFY2(numara(eticheta, [](QColor c) { return c.green() > c.red() + 40 && c.green() < 150; }) > 5,
                 "the mark's label in dark green");

        const QRect global = f.lista->zonaActiunii(0, u"an"_s);
        QCOMPARE(global, QRect(f.vedere()->viewport()->mapToGlobal(zonaCamp.topLeft()), zonaCamp.size()));
        QVERIFY(f.lista->zonaActiunii(0, u"lipsa"_s).isNull());
        QVERIFY(f.lista->zonaActiunii(5, u"an"_s).isNull());
    }

    // A click opens, a click on a row's button runs it instead, a double click is told apart,
    // a right click opens the row's menu; a click past the rows does nothing.
    void mouse()
    {
        FereastraLista f(randuriNumite(titluriNumerotate(5)));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        QSignalSpy duble(f.lista, &kit::ListaCarduri::dubluClic);
        QWidget *vp = f.vedere()->viewport();
        QTest::mouseClick(vp, Qt::LeftButton, {}, f.centru(3));
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(deschise.first().first().toInt(), 3);

        const QRect rand1 = f.vedere()->visualRect(f.lista->model()->index(1));
        QTest::mouseClick(vp, Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(rand1, 2, 0).center());
        QTest::mouseClick(vp, Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(rand1, 2, 1).center());
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(actiuni.size(), 2);
        QCOMPARE(actiuni.at(0).at(1).toString(), u"edit"_s);
        QCOMPARE(actiuni.at(1).at(1).toString(), u"sterge"_s);
        QCOMPARE(actiuni.at(1).at(0).toInt(), 1);

        QTest::mouseClick(vp, Qt::RightButton, {}, f.centru(2));
        QCOMPARE(deschise.size(), 1);
        QTest::mouseDClick(vp, Qt::LeftButton, {}, f.centru(4));
        QCOMPARE(duble.size(), 1);
        QCOMPARE(duble.first().first().toInt(), 4);

        // A press on one row released on another is no click.
        QTest::mousePress(vp, Qt::LeftButton, {}, f.centru(0));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, f.centru(1));
        QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(10, vp->height() - 3));
        const qsizetype dupaDublu = deschise.size();
        QTest::mouseClick(vp, Qt::LeftButton, {}, f.centru(0));
        QCOMPARE(deschise.size(), dupaDublu + 1);

        QContextMenuEvent dreapta(QContextMenuEvent::Mouse, f.centru(2), vp->mapToGlobal(f.centru(2)));
        QApplication::sendEvent(vp, &dreapta);
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        QCOMPARE(f.lista->randCurent(), 2);
        m->close();
    }

    // A row with a forward arrow keeps the arrow at its right end and its buttons before it:
    // a click on the arrow opens the row, the buttons still give their keys, and no button
    // is painted over the arrow.
    void buttonsStandBeforeTheArrow()
    {
        QList<kit::RandCard> randuri = randuriNumite({u"Unu"_s, u"Doi"_s});
        randuri[1].sageata = true;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        QWidget *vp = f.vedere()->viewport();
        const QRect r = f.vedere()->visualRect(f.lista->model()->index(1));
        const QRect ultimul = kit::DelegatCard::zonaActiune(randuri[1], r, 1);
        const QRect sageata(r.right() - 31, r.top(), 20, r.height());
        QVERIFY(!ultimul.intersects(sageata));
        QCOMPARE(kit::DelegatCard::zonaActiune(randuri[0], r, 1), kit::DelegatCard::zonaActiune(r, 2, 1));

        QTest::mouseClick(vp, Qt::LeftButton, {}, sageata.center());
        QCOMPARE(deschise.size(), 1);
        QVERIFY(actiuni.isEmpty());
        QTest::mouseClick(vp, Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(randuri[1], r, 0).center());
        QTest::mouseClick(vp, Qt::LeftButton, {}, ultimul.center());
        QCOMPARE(actiuni.size(), 2);
        QCOMPARE(actiuni.at(0).at(1).toString(), u"edit"_s);
        QCOMPARE(actiuni.at(1).at(1).toString(), u"sterge"_s);
        QCOMPARE(deschise.size(), 1);

        // The arrow's grey is there and the red delete icon is not.
        const QImage img = vp->grab(sageata).toImage();
        bool gri = false;
        bool rosu = false;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                gri |= c.red() < 200 && std::abs(c.red() - c.blue()) < 8 && std::abs(c.red() - c.green()) < 8;
                rosu |= c.red() > 150 && c.green() < 120 && c.blue() < 120;
            }
        QVERIFY(gri);
        QVERIFY(!rosu);
    }

    // Entries kept for the row's menu show as a "⋮" button after the row's own; it opens the
    // menu without opening the row.
    void menuButton()
    {
        QList<kit::RandCard> randuri = randuriNumite({u"Unu"_s, u"Doi"_s});
        randuri[1].actiuni = {{u"sterge"_s, u"delete"_s, u"Șterge"_s, {}}};
        randuri[1].actiuniMeniu = {{u"storno"_s, {}, u"Stornează"_s, {}}};
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        const QRect r = f.vedere()->visualRect(f.lista->model()->index(1));
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaActiune(r, 2, 1).center());
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        QCOMPARE(m->actions().size(), 2);
        QCOMPARE(m->actions().at(1)->text(), u"Stornează"_s);
        QTest::keyClick(m, Qt::Key_Up);
        QTest::keyClick(m, Qt::Key_Return);
        QTRY_COMPARE(actiuni.size(), 1);
        QCOMPARE(actiuni.first().at(1).toString(), u"storno"_s);
        QVERIFY(deschise.isEmpty());
    }

    // A reload keeps the selected record (found by id where it moved) and the scroll position;
    // a record that went away leaves no row selected.
    void reloadKeepsPlace()
    {
        FereastraLista f(randuriNumite(titluriNumerotate(300)));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.vedere()->setFocus();
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(f.vedere(), Qt::Key_PageDown);
        const int ales = f.lista->randCurent();
        QVERIFY(ales > 20);
        const int derulat = f.vedere()->verticalScrollBar()->value();
        QVERIFY(derulat > 0);
        const QVariant id = f.lista->model()->rand(ales).id;

        // Two records come in at the top.
        QList<kit::RandCard> noi = randuriNumite({u"Nou A"_s, u"Nou B"_s}, 1000);
        noi += randuriNumite(titluriNumerotate(300));
        f.lista->arataIncarcare();
        QVERIFY(f.lista->seIncarca());
        QVERIFY(f.vedere()->isVisible());   // the old rows stay under the bar
        f.lista->setRanduri(noi);
        f.lista->arataRanduri();
        QCOMPARE(f.lista->randCurent(), ales + 2);
        QCOMPARE(f.lista->model()->rand(f.lista->randCurent()).id, id);
        QVERIFY(f.vedere()->selectionModel()->isSelected(f.lista->model()->index(ales + 2)));
        QCOMPARE(f.vedere()->verticalScrollBar()->value(), derulat);
        QVERIFY(f.vedere()->hasFocus());

        // The selected record is gone; a shorter list clamps the scroll.
        f.lista->setRanduri(randuriNumite(titluriNumerotate(10), 5000));
        QCOMPARE(f.lista->randCurent(), -1);
        QCOMPARE(f.vedere()->verticalScrollBar()->value(), f.vedere()->verticalScrollBar()->maximum());
    }

    // Room below the last row: at the end of the list, End leaves the last row clear of a
    // button floating in the corner, on a long list and on one that only just fills the view.
    void roomBelowTheLastRow_data()
    {
        QTest::addColumn<int>("randuri");
        QTest::newRow("long") << 300;
        QTest::newRow("just fills") << 0;
    }
    void roomBelowTheLastRow()
    {
        QFETCH(int, randuri);
        FereastraLista f(randuriNumite(titluriNumerotate(300)));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        if (randuri == 0) {
            // As many rows as the view shows whole.
            const int rand = f.vedere()->visualRect(f.lista->model()->index(0)).height();
            randuri = f.vedere()->viewport()->height() / rand;
            f.lista->setRanduri(randuriNumite(titluriNumerotate(randuri)));
        }
        f.lista->setSpatiuFinal(84);
        f.vedere()->setFocus();
        QTest::keyClick(f.vedere(), Qt::Key_End);
        QCOMPARE(f.lista->randCurent(), randuri - 1);
        // The last row's bottom, in the list's own coordinates, once scrolled to the end.
        const auto josUltimul = [&f, randuri] {
            f.vedere()->verticalScrollBar()->setValue(f.vedere()->verticalScrollBar()->maximum());
            const QRect r = f.vedere()->visualRect(f.lista->model()->index(randuri - 1));
            return f.vedere()->viewport()->mapTo(f.lista, r.bottomLeft()).y();
        };
        QTRY_VERIFY2(josUltimul() <= f.lista->height() - 84,
                     qPrintable(u"%1 of %2"_s.arg(josUltimul()).arg(f.lista->height())));
        // Without it, the last row ends at the list's bottom.
        f.lista->setSpatiuFinal(0);
        QTRY_VERIFY(josUltimul() > f.lista->height() - 84);
    }

    // A list inside a scrolling page grows to its rows (no scroll bar of its own), follows a
    // reload's row count, and the page brings the keyboard's row into view.
    void tallAsItsRowsInsideAPage()
    {
        QScrollArea pagina;
        auto *continut = new QWidget;
        auto *l = new QVBoxLayout(continut);
        l->addWidget(new QLabel(u"Antet"_s));
        auto *lista = new kit::ListaCarduri;
        lista->setInaltimeDupaRanduri(true);
        lista->setRanduri(randuriNumite(titluriNumerotate(200)));
        lista->arataRanduri();
        l->addWidget(lista);
        pagina.setWidget(continut);
        pagina.setWidgetResizable(true);
        pagina.resize(400, 300);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        const int rand = lista->vedere()->sizeHintForRow(0);
        QCOMPARE(lista->vedere()->height(), 200 * rand + 2 * lista->vedere()->frameWidth());
        QVERIFY(!lista->vedere()->verticalScrollBar()->isVisible());
        QCOMPARE(pagina.verticalScrollBar()->value(), 0);
        lista->vedere()->setFocus();
        lista->setRandCurent(0);
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(lista->vedere(), Qt::Key_Down);
        QCOMPARE(lista->randCurent(), 40);
        const QRect r = lista->vedere()->visualRect(lista->model()->index(40));
        const QPoint inPagina = lista->vedere()->viewport()->mapTo(pagina.viewport(), r.center());
        QVERIFY2(pagina.viewport()->rect().contains(inPagina), qPrintable(QString::number(inPagina.y())));
        lista->setRanduri(randuriNumite(titluriNumerotate(3)));
        QCOMPARE(lista->vedere()->height(), 3 * rand + 2 * lista->vedere()->frameWidth());
    }

    // Folding groups: headings show their rows only while unfolded; a click or Enter on a
    // heading folds it, Right and Left unfold and fold, Left on a row goes to its heading. A
    // reload keeps which headings are open (by id) and forgets those gone; a row one level in
    // has its check box further in; rows map back to their group.
    void foldingGroups()
    {
        const auto grupuri = [](const QStringList &antete) {
            QList<kit::GrupCard> out;
            for (qsizetype g = 0; g < antete.size(); ++g) {
                kit::GrupCard grup;
                grup.antet.id = antete.at(g);
                grup.antet.titlu = antete.at(g);
                grup.randuri = randuriNumite({antete.at(g) + u" 1"_s, antete.at(g) + u" 2"_s}, 100 * int(g + 1));
                grup.randuri[0].bifa = false;
                out.append(grup);
            }
            return out;
        };
        FereastraLista f({});
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Bogdan"_s, u"Corina"_s}));
        f.lista->arataRanduri(u"Nimic."_s);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QAbstractItemModelTester tester(f.lista->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto titluri = [&f] {
            QStringList out;
            for (const kit::RandCard &r : f.lista->model()->randuri())
                out.append(r.titlu);
            return out;
        };
        QCOMPARE(titluri(), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Corina"_s}));
        QCOMPARE(f.lista->model()->rand(0).desfasurat, std::optional<bool>(false));
        QVERIFY(f.lista->model()->data(f.lista->model()->index(0), Qt::AccessibleTextRole).toString().endsWith(u"restrâns"_s));

        QSignalSpy comutate(f.lista, &kit::ListaCarduri::grupComutat);
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, f.centru(1));
        QCOMPARE(titluri(), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2"_s, u"Corina"_s}));
        QCOMPARE(comutate.last(), (QVariantList{1, true}));
        QVERIFY(deschise.isEmpty());
        QCOMPARE(f.lista->pozitieInGrup(3), std::pair(1, 1));
        QCOMPARE(f.lista->pozitieInGrup(4), std::pair(2, -1));
        QCOMPARE(f.lista->model()->rand(2).nivel, 1);
        // A row of a group opens as any row does; its box sits one level in.
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, f.centru(3));
        QCOMPARE(deschise.last(), QVariantList{3});
        const QRect rand2 = f.vedere()->visualRect(f.lista->model()->index(2));
        QVERIFY(!kit::DelegatCard::zonaBifa(f.lista->model()->rand(2), rand2).contains(kit::DelegatCard::zonaBifa(rand2).center()));
        QSignalSpy bife(f.lista, &kit::ListaCarduri::bifaComutata);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaBifa(f.lista->model()->rand(2), rand2).center());
        QCOMPARE(bife.last(), (QVariantList{2, true}));

        // Keys: Left on a row goes to its heading, Left folds it, Right unfolds it, Enter folds.
        f.vedere()->setFocus();
        f.lista->setRandCurent(3);
        QTest::keyClick(f.vedere(), Qt::Key_Left);
        QCOMPARE(f.titluCurent(), u"Bogdan"_s);
        QTest::keyClick(f.vedere(), Qt::Key_Left);
        QCOMPARE(titluri().size(), 3);
        QCOMPARE(f.titluCurent(), u"Bogdan"_s);
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QTest::keyClick(f.vedere(), Qt::Key_Right);
        QCOMPARE(titluri(), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Corina"_s, u"Corina 1"_s, u"Corina 2"_s}));
        QTest::keyClick(f.vedere(), Qt::Key_Return);
        QCOMPARE(titluri().size(), 3);
        QTest::keyClick(f.vedere(), Qt::Key_Return);
        QCOMPARE(f.lista->model()->rand(2).desfasurat, std::optional<bool>(true));

        // A reload keeps Corina open; once she is gone and back, she starts folded.
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Corina"_s}));
        QCOMPARE(titluri(), (QStringList{u"Ana"_s, u"Corina"_s, u"Corina 1"_s, u"Corina 2"_s}));
        QCOMPARE(f.titluCurent(), u"Corina"_s);
        f.lista->setGrupuri(grupuri({u"Ana"_s}));
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Corina"_s}));
        QCOMPARE(titluri().size(), 2);
        // Groups unfolded with the fill itself, in one fill of the rows (not one a group); a
        // group folded by hand stays folded unless named.
        QSignalSpy umpleri(f.lista->model(), &QAbstractItemModel::modelReset);
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Bogdan"_s, u"Corina"_s}), {0, 1});
        QCOMPARE(umpleri.size(), 1);
        QCOMPARE(titluri(), (QStringList{u"Ana"_s, u"Ana 1"_s, u"Ana 2"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2"_s,
                                         u"Corina"_s}));
        QVERIFY(f.lista->desfasurat(1));
        QVERIFY(!f.lista->desfasurat(2));
        // Plain rows again: no groups left behind.
        f.lista->setRanduri(randuriNumite({u"X"_s}));
        QCOMPARE(f.lista->pozitieInGrup(0), std::pair(-1, -1));
        f.lista->setRandCurent(0);
        QTest::keyClick(f.vedere(), Qt::Key_Return);
        QCOMPARE(deschise.last(), QVariantList{0});
    }

    // Folding moves a group's cards between the list and the group: what a row carries (its
    // tick, its level) stays with it through folds of its own group and of the others, the
    // keyboard's row stays on its record while rows above it come and go, and a refill
    // starts from the screen's new cards.
    void foldingKeepsTheRowsState()
    {
        const auto grupuri = [](const QStringList &antete, int primulId = 100) {
            QList<kit::GrupCard> out;
            for (qsizetype g = 0; g < antete.size(); ++g) {
                kit::GrupCard grup;
                grup.antet.id = antete.at(g);
                grup.antet.titlu = antete.at(g);
                grup.randuri = randuriNumite({antete.at(g) + u" 1"_s, antete.at(g) + u" 2"_s}, primulId * int(g + 1));
                for (kit::RandCard &r : grup.randuri)
                    r.bifa = false;
                out.append(grup);
            }
            return out;
        };
        FereastraLista f({});
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Bogdan"_s}), {0, 1});
        f.lista->arataRanduri(u"Nimic."_s);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QAbstractItemModelTester tester(f.lista->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Ticked by a click on Bogdan 2's box, then Ana folded and unfolded by keys.
        const QRect rand5 = f.vedere()->visualRect(f.lista->model()->index(5));
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaBifa(f.lista->model()->rand(5), rand5).center());
        QCOMPARE(titluriBifate(f.lista).at(5), u"Bogdan 2 ✓"_s);
        f.vedere()->setFocus();
        f.lista->setRandCurent(5);
        f.lista->setDesfasurat(0, false);
        QCOMPARE(titluriBifate(f.lista), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2 ✓"_s}));
        QCOMPARE(f.titluCurent(), u"Bogdan 2"_s);
        QCOMPARE(f.lista->pozitieInGrup(3), std::pair(1, 1));
        f.lista->setRandCurent(1);
        QTest::keyClick(f.vedere(), Qt::Key_Left);
        QCOMPARE(titluriBifate(f.lista), (QStringList{u"Ana"_s, u"Bogdan"_s}));
        QCOMPARE(f.lista->model()->rand(1).desfasurat, std::optional<bool>(false));
        QTest::keyClick(f.vedere(), Qt::Key_Right);
        QTest::keyClick(f.vedere(), Qt::Key_Up);
        QTest::keyClick(f.vedere(), Qt::Key_Right);
        QCOMPARE(titluriBifate(f.lista),
                 (QStringList{u"Ana"_s, u"Ana 1"_s, u"Ana 2"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2 ✓"_s}));
        for (int rand : {1, 2, 4, 5})
            QCOMPARE(f.lista->model()->rand(rand).nivel, 1);
        QCOMPARE(f.lista->model()->rand(3).desfasurat, std::optional<bool>(true));
        QCOMPARE(f.lista->pozitieInGrup(5), std::pair(1, 1));

        // A refill keeps the folds by id, and its cards are the screen's new ones.
        f.lista->setDesfasurat(0, false);
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Bogdan"_s}, 300));
        QCOMPARE(titluriBifate(f.lista), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2"_s}));
        QCOMPARE(f.lista->model()->rand(3).id, QVariant(601));
        f.lista->setDesfasurat(0, true);
        QCOMPARE(f.lista->model()->rand(1).id, QVariant(300));
        QCOMPARE(f.lista->pozitieInGrup(2), std::pair(0, 1));
    }

    // Rows made on demand: a folded group's maker is not run by the fill, its first unfolding
    // runs it once (its rows then fold and unfold as any), and a group open at the fill gets
    // its rows within that fill.
    void rowsMadeWhenAGroupIsShown()
    {
        QStringList facute;
        const auto grupuri = [&facute](const QStringList &antete) {
            QList<kit::GrupCard> out;
            for (const QString &antet : antete) {
                kit::GrupCard &grup = out.emplace_back();
                grup.antet.id = antet;
                grup.antet.titlu = antet;
                grup.faRanduri = [&facute, antet] {
                    facute.append(antet);
                    QList<kit::RandCard> randuri = randuriNumite({antet + u" 1"_s, antet + u" 2"_s});
                    randuri[1].bifa = false;
                    return randuri;
                };
            }
            return out;
        };
        FereastraLista f({});
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Bogdan"_s}));
        f.lista->arataRanduri();
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QAbstractItemModelTester tester(f.lista->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(facute.isEmpty());
        QCOMPARE(titluriBifate(f.lista), (QStringList{u"Ana"_s, u"Bogdan"_s}));

        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, f.centru(1));
        QCOMPARE(facute, QStringList{u"Bogdan"_s});
        QCOMPARE(titluriBifate(f.lista), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2"_s}));
        QCOMPARE(f.lista->pozitieInGrup(3), std::pair(1, 1));
        QCOMPARE(f.lista->model()->rand(3).nivel, 1);
        const QRect rand3 = f.vedere()->visualRect(f.lista->model()->index(3));
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaBifa(f.lista->model()->rand(3), rand3).center());
        f.vedere()->setFocus();
        f.lista->setRandCurent(1);
        QTest::keyClick(f.vedere(), Qt::Key_Left);
        QTest::keyClick(f.vedere(), Qt::Key_Right);
        QCOMPARE(facute, QStringList{u"Bogdan"_s});
        QCOMPARE(titluriBifate(f.lista), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2 ✓"_s}));

        // A refill: Bogdan is open, so his rows are made in it; Ana's wait still.
        QSignalSpy umpleri(f.lista->model(), &QAbstractItemModel::modelReset);
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Bogdan"_s}));
        QCOMPARE(umpleri.size(), 1);
        QCOMPARE(facute, (QStringList{u"Bogdan"_s, u"Bogdan"_s}));
        QCOMPARE(titluriBifate(f.lista), (QStringList{u"Ana"_s, u"Bogdan"_s, u"Bogdan 1"_s, u"Bogdan 2"_s}));
        QCOMPARE(f.lista->pozitieInGrup(2), std::pair(1, 0));
        f.lista->setGrupuri(grupuri({u"Ana"_s, u"Bogdan"_s}), {0});
        QCOMPARE(facute.size(), 4);
        QCOMPARE(titluriBifate(f.lista).size(), 6);
    }

    // A row's check box: a click on it or Space on the keyboard's row toggles it without
    // opening the row; a click elsewhere still opens. Its state is read as a check state.
    void checkBox()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(3));
        randuri[0].bifa = false;
        randuri[1].bifa = true;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy bife(f.lista, &kit::ListaCarduri::bifaComutata);
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        const kit::ModelCarduri *m = f.lista->model();
        const QRect rand0 = f.vedere()->visualRect(m->index(0));
        // Painted as an empty box, not a solid square: its middle is light.
        const QImage inainte = f.vedere()->viewport()->grab().toImage();
        QVERIFY(QColor(inainte.pixel(kit::DelegatCard::zonaBifa(rand0).center())).lightness() > 200);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, kit::DelegatCard::zonaBifa(rand0).center());
        QCOMPARE(bife.size(), 1);
        QCOMPARE(bife.first(), (QVariantList{0, true}));
        QVERIFY(deschise.isEmpty());
        QCOMPARE(m->data(m->index(0), Qt::CheckStateRole), QVariant(Qt::Checked));

        f.vedere()->setFocus();
        f.lista->setRandCurent(1);
        QTest::keyClick(f.vedere(), Qt::Key_Space);
        QCOMPARE(bife.last(), (QVariantList{1, false}));
        QVERIFY(!*m->rand(1).bifa);
        // A row without a box: Space is the view's, nothing toggles.
        f.lista->setRandCurent(2);
        QTest::keyClick(f.vedere(), Qt::Key_Space);
        QCOMPARE(bife.size(), 2);
        QVERIFY(!m->data(m->index(2), Qt::CheckStateRole).isValid());
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, f.centru(0));
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(bife.size(), 2);
    }

    // Extra lines and badges make a row taller (and only that row), and are read out.
    void extraLines()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(3));
        randuri[1].linii = {{u"CNP: 1900101123456"_s, QColor(0xFF555555), true}, {u"Diriginte: 9A"_s, {}, false}};
        randuri[1].insigne = {{u"Propriu: 2"_s, QColor(0xFF3949AB)}, {u"Total: 5"_s, QColor(0xFF5E35B1)}};
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const int simplu = f.vedere()->visualRect(f.lista->model()->index(0)).height();
        QVERIFY(f.vedere()->visualRect(f.lista->model()->index(1)).height() > simplu);
        QCOMPARE(f.vedere()->visualRect(f.lista->model()->index(2)).height(), simplu);
        QCOMPARE(f.lista->model()->data(f.lista->model()->index(1), Qt::AccessibleTextRole).toString(),
                 u"Titlu 0001, subtitlu 1, CNP: 1900101123456, Diriginte: 9A, 1/3, Propriu: 2, Total: 5"_s);
        // All rows of one shape again: the uniform layout comes back and the rows are even.
        f.lista->setRanduri(randuriNumite(titluriNumerotate(3)));
        QVERIFY(f.vedere()->uniformItemSizes());
        QCOMPARE(f.vedere()->visualRect(f.lista->model()->index(1)).height(), simplu);
    }

    // A line in its own size, and one wrapped onto two lines: each row keeps room for them,
    // the long text's second line is painted, and rows of other line sizes are not laid out
    // as uniform.
    void linesOfTheirOwnSizeAndLength()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(4));
        const QString lung = QStringList(20, u"cuvânt lung"_s).join(u' ');
        randuri[0].linii = {{u"scurt"_s, Qt::black}};
        randuri[1].linii = {{u"scurt"_s, Qt::black, false, 7}};
        randuri[2].linii = {{lung, Qt::black, false, 0, 2}};
        randuri[3].linii = {{u"scurt"_s, Qt::black, false, 0, 2}};
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QVERIFY(!f.vedere()->uniformItemSizes());
        const auto rand = [&f](int i) { return f.vedere()->visualRect(f.lista->model()->index(i)); };
        QVERIFY(rand(1).height() < rand(0).height());
        QVERIFY(rand(2).height() >= rand(0).height() + QFontMetrics(f.vedere()->font()).height() / 2);
        QCOMPARE(rand(3).height(), rand(2).height());
        // Ink in the lowest band (the second line) only where the text was long.
        const auto cerneala = [&f](const QRect &r) {
            const QImage img = f.vedere()->viewport()->grab(r.adjusted(0, r.height() * 7 / 10, -r.width() / 3, -4))
                                   .toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += qGray(img.pixel(x, y)) < 100;
            return n;
        };
        QVERIFY2(cerneala(rand(2)) > 20, qPrintable(QString::number(cerneala(rand(2)))));
        QCOMPARE(cerneala(rand(3)), 0);
    }

    // A code chip on light grey before the title; the title moves right of it.
    void aCodeChipBeforeTheTitle()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        randuri[0].codInainteTitlu = u"DEC-01"_s;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto gri = [&f](int rand) {
            const QRect rect = f.vedere()->visualRect(f.lista->model()->index(rand));
            const QImage img = f.vedere()->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y) == QColor(0xFFEEEEEE);
            return n;
        };
        // A row without a code shows at most a stray edge pixel of that grey.
        QVERIFY2(gri(0) > gri(1) + 50, qPrintable(u"%1 / %2"_s.arg(gri(0)).arg(gri(1))));
        const QString citit = f.lista->model()->data(f.lista->model()->index(0), Qt::AccessibleTextRole).toString();
        QVERIFY(citit.indexOf(u"DEC-01"_s) < citit.indexOf(randuri[0].titlu));
    }

    // A code's title in the fixed-pitch face: narrow and wide letters take the same room, each
    // letter 1 px further apart than the face sets them.
    void aFixedPitchTitle()
    {
        QList<kit::RandCard> randuri;
        for (const bool fix : {true, false})
            for (const QString &t : {u"iiiiiiii"_s, u"WWWWWWWW"_s}) {
                kit::RandCard r;
                r.titlu = t;
                r.titluBold = true;
                r.titluFix = fix;
                randuri.append(r);
            }
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto intindere = [&f](int rand) {
            const QRect rect = f.vedere()->visualRect(f.lista->model()->index(rand)).adjusted(3, 4, -3, -4);
            const QImage img = f.vedere()->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
            int stanga = img.width(), dreapta = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 110) {
                        stanga = std::min(stanga, x);
                        dreapta = std::max(dreapta, x);
                    }
            return dreapta - stanga + 1;
        };
        const int fixI = intindere(0), fixW = intindere(1), liberI = intindere(2), liberW = intindere(3);
        const QString masuri = u"%1 %2 %3 %4"_s.arg(fixI).arg(fixW).arg(liberI).arg(liberW);
        QVERIFY2(qAbs(fixW - fixI) < 12 && liberW - liberI > 40, qPrintable(masuri));
        QFont fix = kit::fontLaMarime(QFontDatabase::systemFont(QFontDatabase::FixedFont),
                                      QFontInfo(f.vedere()->font()).pixelSize());
        fix.setBold(true);
        const QFontMetrics fm(fix);
        const int asteptat = 7 * (fm.horizontalAdvance(u'W') + 1) + fm.boundingRect(u'W').width();
        QVERIFY2(qAbs(fixW - asteptat) <= 3, qPrintable(masuri + u" / "_s + QString::number(asteptat)));
    }

    // A list's own step for its levels: a row one level in starts that far right of the first.
    void aListsOwnLevelStep()
    {
        QList<kit::RandCard> randuri;
        for (const int pas : {0, 16})
            for (const int nivel : {0, 1}) {
                kit::RandCard r;
                r.titlu = u"94 Istorie"_s;
                r.nivel = nivel;
                r.pasNivel = quint8(pas);
                randuri.append(r);
            }
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto inceput = [&f](int rand) {
            const QRect rect = f.vedere()->visualRect(f.lista->model()->index(rand)).adjusted(3, 4, 0, -4);
            const QImage img = f.vedere()->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
            for (int x = 0; x < img.width(); ++x)
                for (int y = 0; y < img.height(); ++y)
                    if (qGray(img.pixel(x, y)) < 120)
                        return x;
            return -1;
        };
        QCOMPARE(inceput(1) - inceput(0), 24);
        QCOMPARE(inceput(3) - inceput(2), 16);
        QCOMPARE(inceput(2), inceput(0));
    }

    // A busy bar among the rows: short, turning, passed over by the keys and never opened;
    // a screen reader reads its title.
    void aBusyBarRow()
    {
        QList<kit::RandCard> randuri = randuriNumite({u"Unu"_s, u"Doi"_s, u"Trei"_s});
        randuri[1] = kit::RandCard{};
        randuri[1].baraIncarcare = true;
        randuri[1].titlu = u"Se încarcă"_s;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QRect bara = f.vedere()->visualRect(f.lista->model()->index(1));
        QVERIFY2(bara.height() <= 16 && bara.height() < f.vedere()->visualRect(f.lista->model()->index(0)).height(),
                 qPrintable(QString::number(bara.height())));
        const auto cadru = [&f, &bara] {
            return f.vedere()->viewport()->grab(bara).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage primul = cadru();
        int albastre = 0;
        for (int y = 0; y < primul.height(); ++y)
            for (int x = 0; x < primul.width(); ++x)
                albastre += primul.pixelColor(x, y) == QColor(0xFFBBDEFB) || primul.pixelColor(x, y) == QColor(0xFF1565C0);
        QVERIFY(albastre > bara.width());
        QTRY_VERIFY(cadru() != primul);
        QCOMPARE(f.lista->model()->data(f.lista->model()->index(1), Qt::AccessibleTextRole).toString(), u"Se încarcă"_s);

        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, bara.center());
        QVERIFY(!f.vedere()->selectionModel()->isRowSelected(1, {}));
        f.vedere()->setFocus();
        f.lista->setRandCurent(0);
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QCOMPARE(f.titluCurent(), u"Trei"_s);
        QTest::keyClick(f.vedere(), Qt::Key_Up);
        QCOMPARE(f.titluCurent(), u"Unu"_s);
        for (const QVariantList &d : std::as_const(deschise))
            QVERIFY(d.first().toInt() != 1);
    }

    // A state dot at the disc's lower right, ringed white; none without its colour.
    void aStateDotOnTheDisc()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        for (kit::RandCard &r : randuri) {
            r.icon = u"description"_s;
            r.fondIcon = QColor(0xFFE3F2FD);
        }
        randuri[0].punctDisc = QColor(0, 0, 255);
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto albastre = [&f](int rand) {
            const QRect rect = f.vedere()->visualRect(f.lista->model()->index(rand));
            const QImage img = f.vedere()->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0, x0 = img.width(), y0 = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelColor(x, y) == QColor(0, 0, 255)) {
                        ++n;
                        x0 = std::min(x0, x);
                        y0 = std::max(y0, y);
                    }
            return std::tuple(n, x0, y0 - img.height() / 2);
        };
        const auto [n, stanga, subMijloc] = albastre(0);
        QVERIFY2(n > 10, qPrintable(QString::number(n)));
        QVERIFY(stanga > 20);      // right of the disc's middle, at the row's left end
        QVERIFY(subMijloc > 5);    // below the disc's middle
        QCOMPARE(std::get<0>(albastre(1)), 0);
    }

    // A raised card is drawn inset over a shadow at its lower edge; a flat one fills its row.
    void aRaisedCard()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        for (kit::RandCard &r : randuri)
            r.fond = QColor(0xFFE8EAF6);
        randuri[0].ridicat = true;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.camp->setFocus();
        const auto umbra = [&f](int rand) {
            const QImage img = f.imagine(rand);
            const QColor colt = img.pixelColor(1, 1);
            int gri = 0;
            for (int y = img.height() - 6; y < img.height() - 1; ++y)
                for (int x = 10; x < img.width() - 10; ++x) {
                    const QColor c = img.pixelColor(x, y);
                    gri += c.red() == c.green() && c.green() == c.blue() && c.red() < 250 && c.red() > 180 ? 1 : 0;
                }
            return std::pair(colt, gri);
        };
        const auto [coltRidicat, griRidicat] = umbra(0);
        QCOMPARE(coltRidicat, QColor(Qt::white));
        QVERIFY2(griRidicat > 50, qPrintable(QString::number(griRidicat)));
        const auto [coltPlat, griPlat] = umbra(1);
        QVERIFY(coltPlat != QColor(Qt::white));
        QCOMPARE(griPlat, 0);
    }

    // A line's further pieces sit on its row, in their own colour, read with the row; at a
    // width too small for them the row is cut before them and its height does not change.
    void lineWithPieces()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        for (kit::RandCard &r : randuri) {
            kit::LinieCard &l = r.linii.emplaceBack();
            l.text = u"12"_s;
            l.icon = u"download"_s;
            l.piese = {{u"data_usage"_s, u"24 KB"_s, {}}, {u"verified"_s, u"OMEC 5120/2020"_s, QColor(0, 0xC0, 0)}};
        }
        randuri[1].linii[0].piese.clear();
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto verzi = [&f](int rand) {
            const QImage img = f.imagine(rand);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y).green() > 150 && img.pixelColor(x, y).red() < 60
                         && img.pixelColor(x, y).blue() < 60;
            return n;
        };
        QVERIFY2(verzi(0) > 20, qPrintable(QString::number(verzi(0))));
        QCOMPARE(verzi(1), 0);
        const int inaltime = f.vedere()->visualRect(f.lista->model()->index(0)).height();
        QCOMPARE(inaltime, f.vedere()->visualRect(f.lista->model()->index(1)).height());
        QVERIFY(f.lista->model()->index(0).data(Qt::AccessibleTextRole).toString().contains(
            u"12, 24 KB, OMEC 5120/2020"_s));
        f.fereastra.resize(90, 400);
        QTRY_COMPARE(verzi(0), 0);
        QCOMPARE(f.vedere()->visualRect(f.lista->model()->index(0)).height(), inaltime);
    }

    // A chip among the row's buttons, after them: painted on its fill, neither clicked nor
    // offered in the menu.
    void aChipMarkAfterTheButtons()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(1));
        kit::ActiuneRand cip{u"iesit"_s, QString(), u"Ieșit"_s, QColor(0xFFD32F2F), true, u"Ieșit"_s};
        cip.fond = QColor(0xFFFDE7E7);
        randuri[0].actiuni = {{u"editeaza"_s, u"edit_note"_s, u"Editează"_s}, cip};
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QRect rect = f.vedere()->visualRect(f.lista->model()->index(0));
        const QRect zonaCip = kit::DelegatCard::zonaActiune(f.lista->model()->rand(0), rect, 1);
        QVERIFY(zonaCip.left() > kit::DelegatCard::zonaActiune(f.lista->model()->rand(0), rect, 0).left());
        const QImage img = f.vedere()->viewport()->grab(zonaCip).toImage().convertToFormat(QImage::Format_RGB32);
        int fond = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                fond += img.pixelColor(x, y) == QColor(0xFFFDE7E7);
        QVERIFY2(fond > 40, qPrintable(QString::number(fond)));
        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, zonaCip.center());
        QVERIFY(actiuni.isEmpty() && deschise.isEmpty());
        f.lista->deschideMeniul(0);
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        QStringList intrari;
        for (const QAction *a : m->actions())
            intrari.append(a->text());
        m->close();
        QVERIFY(!intrari.contains(u"Ieșit"_s));
        QVERIFY(intrari.contains(u"Editează"_s));
    }

    // The painter keeps the texts it laid out: a list refilled with other texts under the
    // same ids, narrowed (its long title cut elsewhere) or given a larger face paints as a
    // list made that way from the start.
    void keptTextsFollowTheRows_data()
    {
        QTest::addColumn<int>("schimbare");
        QTest::newRow("refilled") << 0;
        QTest::newRow("narrowed") << 1;
        QTest::newRow("larger face") << 2;
    }

    void keptTextsFollowTheRows()
    {
        QFETCH(int, schimbare);
        const auto randuri = [](const QString &nume) {
            QList<kit::RandCard> r = randuriNumite(
                {nume + u" Ionela-Mădălina Ștefănescu, catedra de limba și literatura română, gradul I"_s, nume});
            r[0].chip = u"activ"_s;
            r[1].insigne = {{u"Total: 5"_s, QColor(0xFF5E35B1)}};
            r[1].linii = {{u"CNP: 1900101123456"_s, QColor(0xFF555555), true}};
            return r;
        };
        const auto imagine = [](const FereastraLista &f) {
            QImage i(f.vedere()->viewport()->size(), QImage::Format_ARGB32);
            i.fill(Qt::white);
            f.vedere()->viewport()->render(&i);
            return i;
        };
        FereastraLista inainte(randuri(u"Popescu"_s));
        QVERIFY(QTest::qWaitForWindowExposed(&inainte.fereastra));
        const QImage prima = imagine(inainte);
        FereastraLista nou(randuri(schimbare == 0 ? u"Ionescu"_s : u"Popescu"_s));
        QVERIFY(QTest::qWaitForWindowExposed(&nou.fereastra));
        QFont mare = inainte.vedere()->font();
        mare.setPointSizeF(mare.pointSizeF() + 3);
        for (FereastraLista *f : {&inainte, &nou}) {
            if (schimbare == 1)
                f->fereastra.resize(300, 400);
            if (schimbare == 2)
                f->vedere()->setFont(mare);
        }
        if (schimbare == 0)
            inainte.lista->setRanduri(randuri(u"Ionescu"_s));
        QTRY_COMPARE(inainte.vedere()->viewport()->size(), nou.vedere()->viewport()->size());
        QTRY_COMPARE(inainte.vedere()->visualRect(inainte.lista->model()->index(1)),
                     nou.vedere()->visualRect(nou.lista->model()->index(1)));
        const QImage dupa = imagine(inainte);
        QVERIFY(dupa != prima);
        QCOMPARE(dupa, imagine(nou));
    }

    // Headings are passed over by Tab, the arrows, Home, End and type-ahead; a click, a double
    // click or a right click on one does nothing; Enter and the menu key never reach one.
    void sectionHeadingsByKeysAndMouse()
    {
        FereastraLista f(randuriCuTitluri(3));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QSignalSpy duble(f.lista, &kit::ListaCarduri::dubluClic);
        QSignalSpy meniuri(f.lista, &kit::ListaCarduri::meniuCerut);
        QVERIFY(lista_titluri_tab(f));
        QCOMPARE(f.titluCurent(), u"Ana"_s);
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QCOMPARE(f.titluCurent(), u"Cornel"_s);
        QTest::keyClick(f.vedere(), Qt::Key_Up);
        QCOMPARE(f.titluCurent(), u"Bogdan"_s);
        QTest::keyClick(f.vedere(), Qt::Key_End);
        QCOMPARE(f.titluCurent(), u"Titlu 0001"_s);   // back from the empty last section
        QTest::keyClick(f.vedere(), Qt::Key_Down);
        QCOMPARE(f.titluCurent(), u"Titlu 0001"_s);
        QTest::keyClick(f.vedere(), Qt::Key_Home);
        QCOMPARE(f.titluCurent(), u"Ana"_s);
        QTest::keyClick(f.vedere(), Qt::Key_PageDown);
        QVERIFY(!f.lista->model()->esteTitlu(f.lista->randCurent()));
        QTest::keyClick(f.vedere(), Qt::Key_Home);

        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(f.vedere(), u"c"_s);   // "Catedra de matematică" comes first but is a heading
        QCOMPARE(f.titluCurent(), u"Cornel"_s);

        f.lista->setRandCurent(0);
        QCOMPARE(f.titluCurent(), u"Cornel"_s);
        QWidget *vp = f.vedere()->viewport();
        for (int titlu : {0, 3}) {
            QTest::mouseClick(vp, Qt::LeftButton, {}, f.centru(titlu));
            QTest::mouseDClick(vp, Qt::LeftButton, {}, f.centru(titlu));
            QContextMenuEvent dreapta(QContextMenuEvent::Mouse, f.centru(titlu), vp->mapToGlobal(f.centru(titlu)));
            QApplication::sendEvent(vp, &dreapta);
        }
        // A drag from a card over a heading leaves the card the keyboard's row.
        QTest::mousePress(vp, Qt::LeftButton, {}, f.centru(4));
        QMouseEvent trage(QEvent::MouseMove, f.centru(3), vp->mapToGlobal(f.centru(3)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(vp, &trage);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, f.centru(3));
        QCOMPARE(f.titluCurent(), u"Cornel"_s);
        QVERIFY(deschise.isEmpty() && duble.isEmpty() && meniuri.isEmpty());
        QVERIFY(!f.vedere()->selectionModel()->isSelected(f.lista->model()->index(0)));
        QVERIFY(!f.vedere()->selectionModel()->isSelected(f.lista->model()->index(3)));
        QTest::keyClick(f.vedere(), Qt::Key_Return);
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(deschise.first().first().toInt(), 4);
    }

    // A heading is a lower grey band that is never selectable, and a screen reader hears it
    // as a heading with its count.
    void sectionHeadingsShapeAndNames()
    {
        kit::ModelCarduri model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRanduri(randuriCuTitluri());
        QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsSelectable));
        QVERIFY(model.flags(model.index(1)) & Qt::ItemIsSelectable);
        QVERIFY(model.esteTitlu(3) && !model.esteTitlu(4) && !model.esteTitlu(-1) && !model.esteTitlu(99));

        FereastraLista f(randuriCuTitluri());
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QVERIFY(!f.vedere()->uniformItemSizes());
        const int titlu = f.vedere()->visualRect(f.lista->model()->index(0)).height();
        QVERIFY(titlu > 0 && titlu < f.vedere()->visualRect(f.lista->model()->index(1)).height());
        QImage imagine(f.vedere()->viewport()->size(), QImage::Format_ARGB32);
        f.vedere()->viewport()->render(&imagine);
        QCOMPARE(imagine.pixelColor(3, f.centru(0).y()), QColor(0xFFF5F5F5));
        QAccessibleInterface *lista = QAccessible::queryAccessibleInterface(f.vedere());
        QVERIFY(lista);
        bool auzit = false;
        for (int i = 0; i < lista->childCount(); ++i) {
            QAccessibleInterface *c = lista->child(i);
            if (c->text(QAccessible::Name) == u"Catedra de română, 2 profesori"_s) {
                auzit = true;
                QCOMPARE(c->text(QAccessible::Description), u"titlu de secțiune"_s);
                QVERIFY(!c->state().selectable);
            }
        }
        QVERIFY(auzit);
    }

    // A reload under headings keeps the selected card by its id (a heading sharing the id is
    // not taken for it) and the scroll position.
    void sectionHeadingsReloadKeepsPlace()
    {
        FereastraLista f(randuriCuTitluri(200));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QVERIFY(lista_titluri_tab(f));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(f.vedere(), Qt::Key_PageDown);
        const int ales = f.lista->randCurent();
        const QVariant id = f.lista->model()->rand(ales).id;
        const int derulat = f.vedere()->verticalScrollBar()->value();
        QVERIFY(ales > 20 && derulat > 0);

        kit::RandCard nou;
        nou.titluSectiune = true;
        nou.id = id;
        nou.titlu = u"Conducere"_s;
        QList<kit::RandCard> randuri{nou};
        randuri += randuriNumite({u"Director"_s}, 900);
        randuri += randuriCuTitluri(200);
        f.lista->setRanduri(randuri);
        QCOMPARE(f.lista->randCurent(), ales + 2);
        QCOMPARE(f.titluCurent(), f.lista->model()->rand(ales + 2).titlu);
        QVERIFY(f.vedere()->selectionModel()->isSelected(f.lista->model()->index(ales + 2)));
        QCOMPARE(f.vedere()->verticalScrollBar()->value(), derulat);
    }

    // A row's own tooltip shows as typed (no markup read) outside its buttons; over a button
    // the button's text shows.
    void rowTooltip()
    {
        QList<kit::RandCard> randuri = randuriNumite({u"Unu"_s});
        randuri[0].tooltip = u"<b>Teza</b> la română"_s;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QWidget *vp = f.vedere()->viewport();
        const auto tooltipLa = [vp](const QPoint &pos) {
            QHelpEvent e(QEvent::ToolTip, pos, vp->mapToGlobal(pos));
            QApplication::sendEvent(vp, &e);
            QTextDocument afisat;
            afisat.setHtml(QToolTip::text());
            return afisat.toPlainText();
        };
        QTRY_COMPARE(tooltipLa(f.centru(0)), u"<b>Teza</b> la română"_s);
        const QRect rand = f.vedere()->visualRect(f.lista->model()->index(0));
        QTRY_COMPARE(tooltipLa(kit::DelegatCard::zonaActiune(rand, 2, 1).center()), u"Șterge"_s);
        QToolTip::hideText();
    }

    // Badges that wrap: a row of many grows by a line as its card narrows and shrinks back as it
    // widens; each badge, wherever it landed, shows its own tooltip; a screen reader hears both.
    void wrappingBadges()
    {
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(3));
        for (const int rand : {1, 2}) {
            randuri[rand].insigneInfasurate = true;
            randuri[rand].actiuni.clear();
            for (int i = 0; i < (rand == 1 ? 10 : 1); ++i)
                randuri[rand].insigne.append({u"joi, %1 octombrie"_s.arg(i + 10), QColor(0xEF, 0x6C, 0x00, 0x1A),
                                              QColor(0xFFEF6C00), QColor(0xEF, 0x6C, 0x00, 0x59),
                                              u"%1 absențe din 6 ore"_s.arg(i + 1)});
        }
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QVERIFY(!f.vedere()->uniformItemSizes());
        const auto inaltime = [&f](int rand) { return f.vedere()->visualRect(f.lista->model()->index(rand)).height(); };
        QTRY_VERIFY(inaltime(1) > inaltime(2));

        QWidget *vp = f.vedere()->viewport();
        const auto tooltipLa = [vp](const QPoint &pos) {
            QToolTip::hideText();
            QHelpEvent e(QEvent::ToolTip, pos, vp->mapToGlobal(pos));
            QApplication::sendEvent(vp, &e);
            QTextDocument afisat;
            afisat.setHtml(QToolTip::isVisible() ? QToolTip::text() : QString());
            return afisat.toPlainText();
        };
        QSet<QString> asteptate;
        for (int i = 1; i <= 10; ++i)
            asteptate.insert(u"%1 absențe din 6 ore"_s.arg(i));
        // Every badge's tooltip found over the card, once its rows are laid out at this width.
        const auto vazute = [&] {
            QSet<QString> gasite;
            const QRect card = f.vedere()->visualRect(f.lista->model()->index(1));
            for (int y = card.top(); y < card.bottom(); y += 4)
                for (int x = card.left(); x < card.right(); x += 8)
                    if (const QString t = tooltipLa(QPoint(x, y)); !t.isEmpty())
                        gasite.insert(t);
            QToolTip::hideText();
            return gasite;
        };
        QTRY_COMPARE(vazute(), asteptate);
        const int ingust = inaltime(1);
        saveScreenshot(&f.fereastra, u"lista_carduri_insigne"_s);

        f.fereastra.resize(2400, 400);
        QTRY_VERIFY(inaltime(1) < ingust);
        QTRY_COMPARE(inaltime(1), inaltime(2));
        QVERIFY(f.lista->model()
                    ->data(f.lista->model()->index(2), Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(u"joi, 10 octombrie (1 absențe din 6 ore)"_s));
    }

    // Loading, empty and error lines instead of the rows.
    void states()
    {
        FereastraLista f({});
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        auto *gol = f.lista->findChild<QLabel *>(u"textGol"_s);
        auto *eroare = f.lista->findChild<QLabel *>(u"eroareLista"_s);
        auto *progres = f.lista->findChild<QProgressBar *>(u"progresLista"_s);
        QVERIFY(gol->isVisible() && !f.vedere()->isVisible());
        QCOMPARE(gol->text(), u"Nimic."_s);
        f.lista->arataIncarcare();
        QVERIFY(progres->isVisible() && !gol->isVisible() && !f.vedere()->isVisible());
        f.lista->arataEroare(u"<b>Eroare</b> 500"_s);
        QVERIFY(eroare->isVisible() && !progres->isVisible() && !f.lista->seIncarca());
        QCOMPARE(eroare->textFormat(), Qt::PlainText);
        f.lista->setRanduri(randuriNumite({u"Unu"_s}));
        f.lista->arataRanduri(u"Nimic."_s);
        QVERIFY(f.vedere()->isVisible() && !gol->isVisible() && !eroare->isVisible());
        f.lista->setRanduri({});
        f.lista->arataRanduri();
        QVERIFY(!gol->isVisible() && !f.vedere()->isVisible());   // no line asked for
    }

    // The model holds to the item-model rules through fills and empties, and its rows have
    // names a screen reader reads.
    void modelAndNames()
    {
        kit::ModelCarduri model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRanduri(randuriNumite(titluriNumerotate(5)));
        model.setRanduri({});
        QList<kit::RandCard> r = randuriNumite({u"Amintiri"_s});
        r[0].chip = u"restant"_s;
        r[0].dreapta.clear();
        model.setRanduri(r);
        QCOMPARE(model.data(model.index(0), Qt::AccessibleTextRole).toString(), u"Amintiri, subtitlu 0, restant"_s);
        QCOMPARE(model.data(model.index(0), kit::ModelCarduri::RolId), QVariant(1));
        QCOMPARE(model.randCuId(QVariant(7)), -1);
        QCOMPARE(model.randCuId(QVariant()), -1);

        FereastraLista f(randuriNumite({u"Ion Creangă"_s}));
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QAccessibleInterface *lista = QAccessible::queryAccessibleInterface(f.vedere());
        QVERIFY(lista);
        QCOMPARE(lista->role(), QAccessible::List);
        QStringList nume;
        for (int i = 0; i < lista->childCount(); ++i)
            nume << lista->child(i)->text(QAccessible::Name);
        QVERIFY2(nume.contains(u"Ion Creangă, subtitlu 0, 0/3"_s), qPrintable(nume.join(u" | "_s)));
    }

    // A row's badge is read with the row and fits whole in it.
    void badge()
    {
        QList<kit::RandCard> r = randuriNumite({u"Ion Creangă"_s});
        r[0].insigna = u"12"_s;
        r[0].subtitlu.clear();
        r[0].dreapta.clear();
        FereastraLista f(r);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const kit::ModelCarduri *model = f.lista->model();
        QCOMPARE(model->data(model->index(0), Qt::AccessibleTextRole).toString(), u"12, Ion Creangă"_s);
        QVERIFY(f.vedere()->visualRect(model->index(0)).height() >= 36);
    }

    // Pills at a card's right end: the value over its label, on their fill, the row tall
    // enough for both lines; read as one line.
    void pillsAtTheRight()
    {
        QList<kit::RandCard> r = randuriNumite({u"Clasa a V-a A"_s, u"Clasa a V-a B"_s});
        for (kit::RandCard &c : r)
            c.dreapta.clear();
        r[0].pastile = true;
        r[0].insigne = {{u"3\nelevi"_s, QColor(0, 0, 255), QColor(Qt::white)}};
        FereastraLista f(r);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const kit::ModelCarduri *model = f.lista->model();
        QVERIFY(model->data(model->index(0), Qt::AccessibleTextRole).toString().endsWith(u"3 elevi"_s));
        QImage imagine(f.vedere()->viewport()->size(), QImage::Format_ARGB32);
        f.vedere()->viewport()->render(&imagine);
        const auto albastru = [&imagine](const QRect &zona) {
            for (int x = zona.left(); x <= zona.right(); ++x)
                if (imagine.pixelColor(x, zona.center().y()) == QColor(0, 0, 255))
                    return true;
            return false;
        };
        const QRect cu = f.vedere()->visualRect(model->index(0));
        const QRect fara = f.vedere()->visualRect(model->index(1));
        QVERIFY(albastru(cu.adjusted(cu.width() * 3 / 4, 0, 0, 0)));
        QVERIFY(!albastru(cu.adjusted(0, 0, -cu.width() / 2, 0)));   // not in the line under the texts
        const QFontMetrics valoare([&] { QFont x = f.vedere()->font(); x.setPointSizeF(15); x.setBold(true); return x; }());
        QVERIFY(cu.height() > valoare.height() + fara.height() / 3);
        QVERIFY(cu.height() > fara.height());
    }

    // A title of its own size is drawn at that size and its row grows with it.
    void aTitleOfItsOwnSize()
    {
        QList<kit::RandCard> r = randuriNumite({u"a V-a A"_s, u"a V-a B"_s});
        r[1].marimeTitlu = 24;
        FereastraLista f(r);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QFont baza = f.vedere()->font();
        const int crestere = QFontMetrics(kit::fontLaMarime(baza, 24)).height() - QFontMetrics(baza).height();
        QVERIFY(crestere > 4);
        QTRY_COMPARE(f.vedere()->visualRect(f.lista->model()->index(1)).height()
                         - f.vedere()->visualRect(f.lista->model()->index(0)).height(),
                     crestere);
    }

    // A chip after the title stands right after the title's text, not at the card's right end;
    // an ordinary chip stays at the right end.
    void chipAfterTheTitle()
    {
        QList<kit::RandCard> r = randuriNumite({u"Pop Ana"_s, u"Pop Ion"_s});
        for (kit::RandCard &c : r) {
            c.dreapta.clear();
            c.chip = u"Absolvent"_s;
            c.fondChip = QColor(0, 0, 255);
        }
        r[0].chipDupaTitlu = true;
        FereastraLista f(r);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QImage imagine(f.vedere()->viewport()->size(), QImage::Format_ARGB32);
        f.vedere()->viewport()->render(&imagine);
        // The left-most blue of a row, along its title's middle (the title is its first line).
        const auto primulAlbastru = [&](int rand) {
            const QRect rc = f.vedere()->visualRect(f.lista->model()->index(rand));
            for (int y = rc.top(); y <= rc.bottom(); ++y)
                for (int x = rc.left(); x <= rc.right(); ++x)
                    if (imagine.pixelColor(x, y) == QColor(0, 0, 255))
                        return x - rc.left();
            return -1;
        };
        const int latime = f.vedere()->visualRect(f.lista->model()->index(0)).width();
        const int dupaTitlu = primulAlbastru(0);
        QVERIFY2(dupaTitlu > 0 && dupaTitlu < latime / 3, qPrintable(QString::number(dupaTitlu)));
        QVERIFY2(primulAlbastru(1) > latime / 2, qPrintable(QString::number(primulAlbastru(1))));
        // The chip beside the title is sized for a 10 px label.
        const QFontMetrics fm(kit::fontLaMarime(f.vedere()->font(), 10, kit::Greutate::semiBold));
        const QRect rc = f.vedere()->visualRect(f.lista->model()->index(0));
        const int x = rc.left() + dupaTitlu + (fm.horizontalAdvance(u"Absolvent"_s) + 16) / 2;
        int sus = -1;
        int jos = -1;
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            if (imagine.pixelColor(x, y) == QColor(0, 0, 255)) {
                sus = sus < 0 ? y : sus;
                jos = y;
            }
        const int inaltime = jos - sus + 1;
        QVERIFY2(sus >= 0 && inaltime >= fm.height() - 1 && inaltime <= fm.height() + 2, qPrintable(QString::number(inaltime)));
    }

    // A chip after the title with an icon and a key: the icon in the chip's colour before its
    // word, its tooltip over it and read with the row; a click on it or Space on its row is the
    // row's action, a click elsewhere opens the row, and a Space typed into a search is not.
    void aChipAfterTheTitleThatIsPressed()
    {
        QList<kit::RandCard> r = randuriNumite({u"Raport anual"_s, u"Raport lunar"_s});
        for (kit::RandCard &c : r) {
            c.actiuni.clear();
            c.dreapta.clear();
            c.chip = u"Nesalvat"_s;
            c.chipDupaTitlu = true;
            c.iconChip = u"edit_note"_s;
            c.cheieChip = u"stare"_s;
            c.tooltipChip = u"Apasă ca să-l salvezi"_s;
            c.fondChip = QColor(0xFF, 0xE0, 0xB2);
            c.textChip = QColor(0xFF, 0, 0);
        }
        FereastraLista f(r);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        const QRect card = f.vedere()->visualRect(f.lista->model()->index(0));
        const QRect chip = kit::DelegatCard::zonaChip(f.lista->model()->rand(0), card, f.vedere()->font());
        QVERIFY(!chip.isEmpty() && chip.left() - card.left() < card.width() / 2);
        // The icon stands in the chip's left part, before the word, in the text's red.
        const QImage img = f.vedere()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QFontMetrics fmc(kit::fontLaMarime(f.vedere()->font(), 10, kit::Greutate::semiBold));
        QCOMPARE(chip.width(), fmc.horizontalAdvance(u"Nesalvat"_s) + 16 + std::min(fmc.height(), 16) + 4);
        int rosuStanga = 0;
        for (int x = chip.left(); x < chip.left() + 8 + std::min(fmc.height(), 16); ++x)
            for (int y = chip.top(); y <= chip.bottom(); ++y)
                rosuStanga += qRed(img.pixel(x, y)) > 150 && qGreen(img.pixel(x, y)) < 150 ? 1 : 0;
        QVERIFY2(rosuStanga >= 4, qPrintable(QString::number(rosuStanga)));
        // Given its whole width, the chip shows its whole word, not "Nesalv…": as much red ink
        // right of the icon as the word drawn alone.
        const auto cerneala = [](const QImage &im, const QRect &zona) {
            int n = 0;
            for (int x = zona.left(); x <= zona.right(); ++x)
                for (int y = zona.top(); y <= zona.bottom(); ++y)
                    n += qRed(im.pixel(x, y)) > 150 && qGreen(im.pixel(x, y)) < 150 ? 1 : 0;
            return n;
        };
        QImage cuvant(fmc.horizontalAdvance(u"Nesalvat"_s) + 8, chip.height(), QImage::Format_RGB32);
        cuvant.fill(QColor(0xFF, 0xE0, 0xB2));
        {
            QPainter p(&cuvant);
            p.setFont(kit::fontLaMarime(f.vedere()->font(), 10, kit::Greutate::semiBold));
            p.setPen(QColor(0xFF, 0, 0));
            p.drawText(cuvant.rect(), Qt::AlignCenter, u"Nesalvat"_s);
        }
        const int intreg = cerneala(cuvant, cuvant.rect());
        const int pictat = cerneala(img, QRect(QPoint(chip.left() + 8 + std::min(fmc.height(), 16) + 2, chip.top()),
                                               chip.bottomRight()));
        QVERIFY2(pictat >= intreg * 9 / 10, qPrintable(u"%1 of %2"_s.arg(pictat).arg(intreg)));
        QCOMPARE(lista_fixture::tooltipChip(f.lista, 0), u"Apasă ca să-l salvezi"_s);
        QVERIFY(f.lista->model()->data(f.lista->model()->index(0), Qt::AccessibleTextRole)
                    .toString()
                    .contains(u"Nesalvat (Apasă ca să-l salvezi)"_s));

        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, chip.center());
        QCOMPARE(actiuni.size(), 1);
        QCOMPARE(actiuni.at(0), (QVariantList{0, u"stare"_s}));
        QCOMPARE(deschise.size(), 0);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {}, QPoint(card.right() - 20, card.center().y()));
        QCOMPARE(deschise.size(), 1);
        QCOMPARE(actiuni.size(), 1);

        f.vedere()->setFocus();
        f.vedere()->setCurrentIndex(f.lista->model()->index(1));
        QTest::keyClick(f.vedere(), Qt::Key_Space);
        QCOMPARE(actiuni.size(), 2);
        QCOMPARE(actiuni.at(1), (QVariantList{1, u"stare"_s}));
        // Typing "raport lunar" to find a row: its Space is part of the word.
        QTest::keyClicks(f.vedere(), u"raport"_s);
        QTest::keyClick(f.vedere(), Qt::Key_Space);
        QCOMPARE(actiuni.size(), 2);
    }

    // The card's content keeps the list's own distance from its right end, else the kit's 12.
    void rightMargin_data()
    {
        QTest::addColumn<int>("margine");
        QTest::addColumn<int>("asteptat");
        QTest::newRow("the kit's") << 0 << 12;
        QTest::newRow("the list's own") << 8 << 8;
        QTest::newRow("a wide one") << 30 << 30;
    }
    void rightMargin()
    {
        QFETCH(int, margine);
        QFETCH(int, asteptat);
        QList<kit::RandCard> r = randuriNumite({u"Ana"_s});
        r[0].actiuni.clear();
        r[0].dreapta = u"88"_s;
        r[0].culoareDreapta = QColor(Qt::black);
        r[0].margineDreapta = static_cast<quint8>(margine);
        FereastraLista f(r);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const QImage img = f.imagine(0);
        int ultim = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 4; y < img.height() - 4; ++y)
                if (qGray(img.pixel(x, y)) < 100)
                    ultim = x;
        const int dinDreapta = img.width() - 1 - ultim;
        QVERIFY2(dinDreapta >= asteptat - 1 && dinDreapta <= asteptat + 2, qPrintable(QString::number(dinDreapta)));
    }

    // A heading with nothing to fold has no arrow and no key or click folds it; a heading
    // whose arrow stands in its icon's place folds as any other.
    void headingsThatFoldNothing()
    {
        QList<kit::GrupCard> grupuri(2);
        grupuri[0].antet.id = u"gol"_s;
        grupuri[0].antet.titlu = u"Fără elevi"_s;
        grupuri[0].pliabil = false;
        grupuri[1].antet.id = u"plin"_s;
        grupuri[1].antet.titlu = u"Cu elevi"_s;
        grupuri[1].antet.sageataInIcon = true;
        grupuri[1].randuri = randuriNumite({u"Ana"_s});
        FereastraLista f({});
        f.lista->setGrupuri(grupuri, {0});
        f.lista->arataRanduri(u"Nimic."_s);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QSignalSpy comutat(f.lista, &kit::ListaCarduri::grupComutat);
        QCOMPARE(f.lista->model()->rand(0).desfasurat, std::nullopt);
        f.vedere()->setFocus();
        f.lista->setRandCurent(0);
        QTest::keyClick(f.vedere(), Qt::Key_Right);
        QTest::keyClick(f.vedere(), Qt::Key_Left);
        QTest::mouseClick(f.vedere()->viewport(), Qt::LeftButton, {},
                          f.vedere()->visualRect(f.lista->model()->index(0)).center());
        QCOMPARE(comutat.count(), 0);
        QCOMPARE(f.lista->model()->rowCount(), 2);
        f.lista->setRandCurent(1);
        QTest::keyClick(f.vedere(), Qt::Key_Right);
        QCOMPARE(comutat.count(), 1);
        QCOMPARE(f.lista->model()->rowCount(), 3);
        QCOMPARE(f.lista->model()->rand(1).desfasurat, std::optional<bool>(true));
    }

    void keyFolding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cheie");
        QTest::newRow("comma below") << u"ȘȚșț"_s << u"stst"_s;
        QTest::newRow("cedilla") << u"ŞŢşţ"_s << u"stst"_s;
        QTest::newRow("breve and circumflex") << u"ĂÂÎăâî"_s << u"aaiaai"_s;
        QTest::newRow("plain") << u"Abc 12"_s << u"abc 12"_s;
    }
    void keyFolding()
    {
        QFETCH(QString, text);
        QFETCH(QString, cheie);
        QCOMPARE(kit::cheieCautare(text), cheie);
    }

    // Enter presses the first enabled button of the keyboard's row; a row without buttons, or
    // no row, does nothing.
    void enterPressesTheFirstEnabled()
    {
        TabelCuButoane t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        t.tabel.setCurrentIndex({});
        QTest::keyClick(&t.tabel, Qt::Key_Return);
        t.tabel.setCurrentIndex(t.model.index(0, 1));
        QTest::keyClick(&t.tabel, Qt::Key_Return);
        t.tabel.setCurrentIndex(t.model.index(1, 1));
        QTest::keyClick(&t.tabel, Qt::Key_Enter, Qt::KeypadModifier);
        t.tabel.setCurrentIndex(t.model.index(2, 1));
        QTest::keyClick(&t.tabel, Qt::Key_Return);
        QCOMPARE(t.apasate, (QStringList{u"edit 0"_s, u"sterge 1"_s}));
    }

    // The menu key lists the row's buttons by text or tooltip, a disabled one disabled, and
    // the entry chosen by keys presses its button.
    // An action that cannot be used now stays in its place, grey: a click runs nothing and
    // opens nothing, its menu entry is greyed and the keys pass over it, its tooltip still
    // tells what it is; the same row's other actions work as before.
    void anUnavailableActionStaysInPlace_data()
    {
        QTest::addColumn<int>("forma");
        QTest::newRow("icon") << int(kit::ActiuneRand::Forma::Pictograma);
        QTest::newRow("compact button") << int(kit::ActiuneRand::Forma::Buton);
    }
    void anUnavailableActionStaysInPlace()
    {
        QFETCH(int, forma);
        const QColor rosu(0xFFD32F2F);
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        for (kit::RandCard &r : randuri) {
            kit::ActiuneRand anuleaza{u"anuleaza"_s, u"undo"_s, u"Anulează operația"_s, rosu, false, u"Anulează"_s,
                                      kit::ActiuneRand::Forma(forma), false, QColor(0xFFFFEBEE), rosu};
            r.actiuni = {{u"extinde"_s, u"expand_more"_s, u"Vezi"_s, QColor(0xFF1565C0)}, anuleaza};
        }
        randuri[0].actiuni[1].inactiva = true;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QWidget *vp = f.vedere()->viewport();
        const auto zona = [&](int rand) {
            return kit::DelegatCard::zonaActiune(f.lista->model()->rand(rand),
                                                 f.vedere()->visualRect(f.lista->model()->index(rand)), 1);
        };
        QCOMPARE(zona(0), zona(1).translated(0, zona(0).top() - zona(1).top()));
        const auto rosii = [&](int rand) {
            const QImage img = vp->grab(zona(rand)).toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor p = img.pixelColor(x, y);
                    n += p.red() > p.green() + 60 && p.red() > p.blue() + 60;
                }
            return n;
        };
        QVERIFY2(rosii(1) > 20, qPrintable(QString::number(rosii(1))));
        QCOMPARE(rosii(0), 0);

        QSignalSpy actiuni(f.lista, &kit::ListaCarduri::actiune);
        QSignalSpy deschise(f.lista, &kit::ListaCarduri::deschide);
        QTest::mouseClick(vp, Qt::LeftButton, {}, zona(0).center());
        QVERIFY(actiuni.isEmpty() && deschise.isEmpty());
        QTest::mouseClick(vp, Qt::LeftButton, {}, zona(1).center());
        QCOMPARE(actiuni.size(), 1);
        QCOMPARE(actiuni.at(0).at(0).toInt(), 1);

        QTRY_COMPARE(tooltipLaPunct(vp, zona(0).center()), u"Anulează operația"_s);
        QToolTip::hideText();

        // By keys: the menu greys the entry and Up, Down and Enter never land on it.
        QVERIFY(lista_titluri_tab(f));
        f.lista->setRandCurent(0);
        QTest::keyClick(f.vedere(), Qt::Key_Menu);
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        QCOMPARE(m->actions().size(), 2);
        QCOMPARE(m->actions().at(1)->text(), u"Anulează operația"_s);
        QVERIFY(!m->actions().at(1)->isEnabled());
        QVERIFY(m->actions().at(0)->isEnabled());
        QTest::keyClick(m, Qt::Key_Up);
        QTest::keyClick(m, Qt::Key_Return);
        QTRY_COMPARE(actiuni.size(), 2);
        QCOMPARE(actiuni.at(1).at(1).toString(), u"extinde"_s);
    }

    // A mark right after the title (an icon with its tooltip, read with the row) and an icon
    // leading the subtitle: each painted where it belongs, the title cut before a long one's mark
    // rather than under the row's buttons.
    void marksAfterTheTitleAndBeforeTheSubtitle()
    {
        const QColor verde(0, 200, 0);
        const QColor rosu(230, 0, 0);
        QList<kit::RandCard> randuri = randuriNumite({u"Pop Ana"_s, QString(u"Popescu-Ionescu "_s).repeated(8)});
        for (kit::RandCard &r : randuri) {
            r.dreapta.clear();
            r.iconDupaTitlu = u"verified"_s;
            r.culoareIconDupaTitlu = verde;
            r.tooltipDupaTitlu = u"Diplomă eliberată — nr. înregistrare: 12"_s;
            r.iconSubtitlu = u"error"_s;
            r.culoareIconSubtitlu = rosu;
        }
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QWidget *vp = f.vedere()->viewport();
        QImage img(vp->size(), QImage::Format_ARGB32);
        vp->render(&img);
        const auto cerneala = [&](const QRect &in, const std::function<bool(QColor)> &e) {
            QRect gasit;
            for (int y = in.top(); y <= in.bottom(); ++y)
                for (int x = in.left(); x <= in.right(); ++x)
                    if (img.rect().contains(x, y) && e(img.pixelColor(x, y)))
                        gasit |= QRect(x, y, 1, 1);
            return gasit;
        };
        const auto eVerde = [](QColor p) { return p.green() > 120 && p.red() < 90 && p.blue() < 90; };
        const auto eRosu = [](QColor p) { return p.red() > 150 && p.green() < 90 && p.blue() < 90; };
        const auto eText = [](QColor p) { return p.lightness() < 110 && std::abs(p.red() - p.green()) < 30; };
        for (int rand = 0; rand < 2; ++rand) {
            const QRect rc = f.vedere()->visualRect(f.lista->model()->index(rand));
            const kit::RandCard &r = f.lista->model()->rand(rand);
            const QRect semn = kit::DelegatCard::zonaDupaTitlu(r, rc, f.vedere()->font());
            const QRect verdePictat = cerneala(rc, eVerde);
            QVERIFY2(semn.contains(verdePictat), qPrintable(u"%1: %2,%3"_s.arg(rand).arg(verdePictat.left()).arg(semn.left())));
            QVERIFY(verdePictat.width() > 8);
            // The title's ink ends just before the mark, and the mark before the first button.
            const QRect titlu = cerneala(QRect(rc.left(), semn.top(), semn.left() - rc.left(), semn.height()), eText);
            QVERIFY2(semn.left() - titlu.right() <= 14, qPrintable(QString::number(semn.left() - titlu.right())));
            QVERIFY(semn.right() < kit::DelegatCard::zonaActiune(r, rc, 0).left());
            // The subtitle's icon stands before its text, under the title's start.
            const QRect sub = cerneala(QRect(rc.left(), semn.bottom() + 1, rc.width(), rc.bottom() - semn.bottom()), eRosu);
            QVERIFY(sub.width() > 6);
            QVERIFY2(std::abs(sub.left() - titlu.left()) <= 3, qPrintable(u"%1 %2"_s.arg(sub.left()).arg(titlu.left())));
        }
        const QRect rc0 = f.vedere()->visualRect(f.lista->model()->index(0));
        QVERIFY(kit::DelegatCard::zonaDupaTitlu(f.lista->model()->rand(0), rc0, f.vedere()->font()).right()
                < rc0.width() / 3);

        const QPoint pe = kit::DelegatCard::zonaDupaTitlu(f.lista->model()->rand(0), rc0, f.vedere()->font()).center();
        QTRY_COMPARE(tooltipLaPunct(vp, pe), u"Diplomă eliberată — nr. înregistrare: 12"_s);
        QToolTip::hideText();
        QCOMPARE(f.lista->model()->data(f.lista->model()->index(0), Qt::AccessibleTextRole).toString(),
                 u"Pop Ana, Diplomă eliberată — nr. înregistrare: 12, subtitlu 0"_s);
    }

    // Where a list names its own sizes: a labelled column's width and the icons' size, and one
    // action on a filled disc with its icon white.
    void sizesAndADiscOfTheirOwn()
    {
        const QColor portocaliu(0xFFFF5722);
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        for (kit::RandCard &r : randuri)
            r.actiuni = {{u"tipareste"_s, u"print"_s, u"Tipărește"_s, QColor(0xFF388E3C), false, u"Tipărește"_s},
                         {u"goluri"_s, u"rule"_s, u"Goluri"_s, portocaliu, false, u"Goluri"_s},
                         {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFEF5350)}};
        randuri[1].latimeActiune = 50;
        randuri[1].iconActiune = 19;
        randuri[1].marimeSubtitlu = 11;
        randuri[1].actiuni[1].disc = true;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        const auto zona = [&](int rand, int i) {
            return kit::DelegatCard::zonaActiune(f.lista->model()->rand(rand),
                                                 f.vedere()->visualRect(f.lista->model()->index(rand)), i);
        };
        QCOMPARE(zona(0, 0).width(), 54);
        QCOMPARE(zona(1, 0).width(), 50);
        QCOMPARE(zona(1, 1).width(), 50);
        QCOMPARE(zona(1, 2).width(), zona(0, 2).width());   // an icon alone keeps its width

        const QImage img = f.vedere()->viewport()->grab(zona(1, 1)).toImage().convertToFormat(QImage::Format_RGB32);
        // The disc is the orange from its top down to the label under it, 27 px lower.
        int plin = 0;
        int sus = -1;
        QRect disc;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == portocaliu && (sus < 0 || y < sus + 26)) {
                    sus = sus < 0 ? y : sus;
                    ++plin;
                    disc |= QRect(x, y, 1, 1);
                }
        QVERIFY2(plin > 300, qPrintable(QString::number(plin)));   // a 27 px disc, less its icon
        QVERIFY2(std::abs(disc.width() - 27) <= 2, qPrintable(QString::number(disc.width())));
        // White ink in the disc's middle: the icon, turned white.
        const QRect mijloc(disc.center() - QPoint(disc.width() / 4, disc.height() / 4), disc.size() / 2);
        int albe = 0;
        for (int y = mijloc.top(); y <= mijloc.bottom(); ++y)
            for (int x = mijloc.left(); x <= mijloc.right(); ++x)
                albe += img.pixelColor(x, y).lightness() > 240;
        QVERIFY2(albe > 3, qPrintable(QString::number(albe)));
        const QImage simplu = f.vedere()->viewport()->grab(zona(0, 1)).toImage().convertToFormat(QImage::Format_RGB32);
        int plinSimplu = 0;
        for (int y = 0; y < simplu.height(); ++y)
            for (int x = 0; x < simplu.width(); ++x)
                plinSimplu += simplu.pixelColor(x, y) == portocaliu;
        QVERIFY2(plinSimplu < plin / 3, qPrintable(QString::number(plinSimplu)));

    }

    // An action whose work runs turns a ring in its colour in place of its icon, beside the
    // row's other buttons; a menu entry marked so shows its text in the action's colour.
    void anActionsRingAndAColouredMenuEntry()
    {
        const QColor verde(0xFF2E7D32);
        const QColor rosu(0xFFD32F2F);
        QList<kit::RandCard> randuri = randuriNumite(titluriNumerotate(2));
        for (kit::RandCard &r : randuri) {
            r.dreapta.clear();
            r.actiuni = {{u"vezi"_s, u"visibility"_s, u"Vezi"_s, QColor(0xFF1565C0)},
                         {u"alege"_s, u"check"_s, u"Alege"_s, verde}};
            kit::ActiuneRand sterge{u"sterge"_s, u"delete"_s, u"Șterge"_s, rosu};
            sterge.textInCuloare = true;
            r.actiuniMeniu = {{u"copie"_s, u"content_copy"_s, u"Copiază"_s, rosu}, sterge};
        }
        randuri[0].actiuni[1].inel = true;
        FereastraLista f(randuri);
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        QWidget *vp = f.vedere()->viewport();
        const auto imagine = [&](int rand, int i) {
            const QRect zona = kit::DelegatCard::zonaActiune(f.lista->model()->rand(rand),
                                                             f.vedere()->visualRect(f.lista->model()->index(rand)), i);
            return vp->grab(zona).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const auto verzi = [&](const QImage &img) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor p = img.pixelColor(x, y);
                    n += p.green() > p.red() + 40 && p.green() > p.blue() + 40;
                }
            return n;
        };
        const QImage inel = imagine(0, 1);
        QVERIFY2(verzi(inel) > 20, qPrintable(QString::number(verzi(inel))));
        QVERIFY(inel != imagine(1, 1));         // not the check icon
        QCOMPARE(imagine(0, 0), imagine(1, 0)); // the other button as it was
        QTRY_VERIFY(imagine(0, 1) != inel);     // it turns

        QVERIFY(lista_titluri_tab(f));
        f.lista->setRandCurent(1);
        QTest::keyClick(f.vedere(), Qt::Key_Menu);
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        const int rosii = test_fixture::rosuInTextulIntrarii(m, u"Șterge"_s);
        QVERIFY2(rosii > 20, qPrintable(QString::number(rosii)));
        QCOMPARE(test_fixture::rosuInTextulIntrarii(m, u"Copiază"_s), 0); // its icon alone is red
        m->close();
    }

    // The first load turns a ring in the list's middle when asked; a reload over rows keeps
    // the thin bar and the rows; rows, the empty line or an error put the ring away.
    void ringOnTheFirstLoad()
    {
        FereastraLista f({});
        QVERIFY(QTest::qWaitForWindowExposed(&f.fereastra));
        f.lista->setCercLaIncarcare(true);
        auto *progres = f.lista->findChild<QProgressBar *>(u"progresLista"_s);
        f.lista->arataIncarcare();
        auto *cerc = f.lista->findChild<QWidget *>(u"cercListaCarduri"_s);
        QVERIFY(cerc);
        auto *inel = cerc->findChild<QWidget *>(u"inelProgres"_s);
        QTRY_VERIFY(inel->isVisible());
        QVERIFY(!progres->isVisible() && f.lista->seIncarca() && !f.vedere()->isVisible());
        const QPoint mijloc = inel->mapTo(f.lista, inel->rect().center());
        QVERIFY2(std::abs(mijloc.x() - f.lista->width() / 2) <= 2, qPrintable(QString::number(mijloc.x())));
        QVERIFY2(std::abs(mijloc.y() - f.lista->height() / 2) <= f.lista->height() / 8,
                 qPrintable(QString::number(mijloc.y())));

        f.lista->setRanduri(randuriNumite({u"Unu"_s}));
        f.lista->arataRanduri(u"Nimic."_s);
        QVERIFY(!cerc->isVisible() && f.vedere()->isVisible() && !f.lista->seIncarca());
        f.lista->arataIncarcare();
        QVERIFY(progres->isVisible() && !cerc->isVisible() && f.vedere()->isVisible());
        f.lista->setRanduri({});
        f.lista->arataIncarcare();
        QVERIFY(cerc->isVisible() && !progres->isVisible());
        f.lista->arataEroare(u"Eroare 500"_s);
        QVERIFY(!cerc->isVisible() && !f.lista->seIncarca());

        // Without being asked, a list keeps the bar even on its first load.
        FereastraLista simpla({});
        simpla.lista->arataIncarcare();
        QVERIFY(!simpla.lista->findChild<QWidget *>(u"cercListaCarduri"_s));
        QVERIFY(simpla.lista->findChild<QProgressBar *>(u"progresLista"_s)->isVisible());
    }

    void menuKeyOffersTheButtons()
    {
        TabelCuButoane t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.tabel));
        t.tabel.setCurrentIndex(t.model.index(1, 1));
        QTest::keyClick(&t.tabel, Qt::Key_Menu);
        QMenu *m = meniuDeschis();
        QVERIFY(m);
        QCOMPARE(m->actions().size(), 2);
        QCOMPARE(m->actions().at(0)->text(), u"Editează"_s);
        QVERIFY(!m->actions().at(0)->isEnabled());
        QCOMPARE(m->actions().at(1)->text(), u"Șterge"_s);
        QTest::keyClick(m, Qt::Key_Down);
        QTest::keyClick(m, Qt::Key_Return);
        QTRY_COMPARE(t.apasate, QStringList{u"sterge 1"_s});

        t.tabel.setCurrentIndex(t.model.index(2, 1));
        QTest::keyClick(&t.tabel, Qt::Key_Menu);
        QVERIFY(test_fixture::clientInactiv());
        QVERIFY(!QApplication::activePopupWidget());
    }
};

QTEST_MAIN(TstListaCarduri)
#include "tst_lista_carduri.moc"
