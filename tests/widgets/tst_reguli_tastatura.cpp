#include "widgets/reguli_tastatura.h"

#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *activ(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

} // namespace

// The keyboard's application-wide rules, driven by keys.
class TestReguliTastatura : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        kit::instaleazaReguliTastatura();
    }

    // A scroll area holding the page's fields is no stop: Tab goes from the field above it
    // straight to the field inside it.
    void tabSkipsAScrollArea()
    {
        QWidget pagina;
        auto *col = new QVBoxLayout(&pagina);
        auto *sus = new QLineEdit(&pagina);
        auto *zona = new QScrollArea(&pagina);
        auto *interior = new QWidget;
        auto *inauntru = new QLineEdit(interior);
        (new QVBoxLayout(interior))->addWidget(inauntru);
        zona->setWidget(interior);
        zona->setWidgetResizable(true);
        col->addWidget(sus);
        col->addWidget(zona);
        QVERIFY(activ(&pagina));
        QCOMPARE(zona->focusPolicy(), Qt::NoFocus);
        sus->setFocus();
        QTest::keyClick(sus, Qt::Key_Tab);
        QTRY_VERIFY(inauntru->hasFocus());
    }

    // Tab leaves a multi-line field and types nothing; a field marked for tab characters keeps it.
    void tabLeavesAMultiLineField_data()
    {
        QTest::addColumn<bool>("tabInText");
        QTest::newRow("an ordinary field") << false;
        QTest::newRow("a field that wants tabs") << true;
    }
    void tabLeavesAMultiLineField()
    {
        QFETCH(bool, tabInText);
        QWidget pagina;
        auto *col = new QVBoxLayout(&pagina);
        auto *text = new QPlainTextEdit(&pagina);
        text->setProperty(kit::kTabInText, tabInText);
        auto *dupa = new QLineEdit(&pagina);
        col->addWidget(text);
        col->addWidget(dupa);
        QVERIFY(activ(&pagina));
        text->setFocus();
        QTest::keyClicks(text, u"Antet"_s);
        QTest::keyClick(text, Qt::Key_Tab);
        if (tabInText) {
            QCOMPARE(text->toPlainText(), u"Antet\t"_s);
            QVERIFY(text->hasFocus());
        } else {
            QTRY_VERIFY(dupa->hasFocus());
            QCOMPARE(text->toPlainText(), u"Antet"_s);
            // Shift+Tab comes back into it.
            QTest::keyClick(dupa, Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_VERIFY(text->hasFocus());
        }
    }

    // Enter on a focused page button presses it (push and tool buttons); Enter in a line edit
    // presses no button beside it.
    void enterPressesTheFocusedButton()
    {
        QWidget pagina;
        auto *col = new QVBoxLayout(&pagina);
        auto *camp = new QLineEdit(&pagina);
        auto *salveaza = new QPushButton(u"Salvează"_s, &pagina);
        auto *unealta = new QToolButton(&pagina);
        unealta->setToolTip(u"Reîmprospătează"_s);
        unealta->setFocusPolicy(Qt::StrongFocus);
        col->addWidget(camp);
        col->addWidget(salveaza);
        col->addWidget(unealta);
        QSignalSpy apasat(salveaza, &QPushButton::clicked);
        QSignalSpy unealtaApasata(unealta, &QToolButton::clicked);
        QVERIFY(activ(&pagina));

        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Return);
        QCOMPARE(apasat.count(), 0);

        QTest::keyClick(camp, Qt::Key_Tab);
        QTRY_VERIFY(salveaza->hasFocus());
        QTest::keyClick(salveaza, Qt::Key_Return);
        QCOMPARE(apasat.count(), 1);
        QTest::keyClick(salveaza, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(apasat.count(), 2);
        // Ctrl+Enter is another command.
        QTest::keyClick(salveaza, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(apasat.count(), 2);

        unealta->setFocus();
        QTest::keyClick(unealta, Qt::Key_Return);
        QCOMPARE(unealtaApasata.count(), 1);

        // A disabled button is never pressed.
        salveaza->setFocus();
        salveaza->setEnabled(false);
        QTest::keyClick(&pagina, Qt::Key_Return);
        QCOMPARE(apasat.count(), 2);
    }

    // The first stop when a page opens: its first field in Tab order, else its first list,
    // else its first button that neither goes back, signs out nor destroys, else a tile of a menu.
    void firstStopOfAPage_data()
    {
        QTest::addColumn<QStringList>("controale");
        QTest::addColumn<QString>("primul");
        QTest::newRow("a field after the buttons") << QStringList{u"inapoi"_s, u"buton"_s, u"camp"_s} << u"camp"_s;
        QTest::newRow("a list before a field") << QStringList{u"lista"_s, u"camp"_s} << u"camp"_s;
        QTest::newRow("the list with no field") << QStringList{u"inapoi"_s, u"buton"_s, u"lista"_s} << u"lista"_s;
        QTest::newRow("no back, no delete") << QStringList{u"inapoi"_s, u"sterge"_s, u"buton"_s} << u"buton"_s;
        QTest::newRow("a read-only field is no field") << QStringList{u"citit"_s, u"buton"_s} << u"buton"_s;
        QTest::newRow("the back arrow alone") << QStringList{u"inapoi"_s} << QString();
        QTest::newRow("a menu of tiles") << QStringList{u"inapoi"_s, u"sterge"_s, u"tile"_s, u"tile2"_s} << u"tile"_s;
        QTest::newRow("a button before the tiles") << QStringList{u"tile"_s, u"buton"_s} << u"buton"_s;
        // A home's bar: its sign-out comes first in Tab order, yet a stray Space must not sign out.
        QTest::newRow("a hub's sign-out before its tiles") << QStringList{u"iesire"_s, u"tile"_s} << u"tile"_s;
        QTest::newRow("the sign-out alone") << QStringList{u"iesire"_s} << QString();
    }
    void firstStopOfAPage()
    {
        QFETCH(QStringList, controale);
        QFETCH(QString, primul);
        QWidget pagina;
        auto *col = new QVBoxLayout(&pagina);
        for (const QString &nume : controale) {
            QWidget *w = nullptr;
            if (nume == u"inapoi") {
                auto *b = new QToolButton(&pagina);
                b->setToolTip(u"Înapoi"_s);
                b->setFocusPolicy(Qt::StrongFocus);
                w = b;
            } else if (nume == u"iesire") {
                auto *b = new QToolButton(&pagina);
                b->setToolTip(u"Ieșire"_s);
                b->setFocusPolicy(Qt::StrongFocus);
                w = b;
            } else if (nume == u"sterge") {
                auto *b = new QPushButton(u"Șterge"_s, &pagina);
                kit::varianta(b, kit::Varianta::pericol);
                w = b;
            } else if (nume == u"buton") {
                w = new QPushButton(u"Caută"_s, &pagina);
            } else if (nume == u"lista") {
                w = new kit::ListaCarduri(&pagina);
            } else if (nume.startsWith(u"tile")) {
                w = new kit::CardClic(&pagina);
            } else {
                auto *l = new QLineEdit(&pagina);
                l->setReadOnly(nume == u"citit");
                w = l;
            }
            w->setObjectName(nume);
            col->addWidget(w);
        }
        pagina.show();
        QWidget *gasit = kit::primulDeFocus(&pagina);
        // A kit list takes the focus in its view.
        while (gasit && gasit->parentWidget() != &pagina)
            gasit = gasit->parentWidget();
        QCOMPARE(gasit ? gasit->objectName() : QString(), primul);
    }

    // A kit list refilled as a filter field is typed into: the focus and the cursor stay in
    // the field.
    void aFilterKeepsItsFocusWhileItsListRefills()
    {
        QWidget pagina;
        auto *col = new QVBoxLayout(&pagina);
        auto *filtru = new QLineEdit(&pagina);
        auto *lista = new kit::ListaCarduri(&pagina);
        col->addWidget(filtru);
        col->addWidget(lista);
        const QStringList nume{u"Ana"_s, u"Andrei"_s, u"Bogdan"_s, u"Anca"_s};
        const auto umple = [&](const QString &text) {
            QList<kit::RandCard> randuri;
            for (const QString &n : nume)
                if (n.contains(text, Qt::CaseInsensitive)) {
                    kit::RandCard r;
                    r.id = n;
                    r.titlu = n;
                    randuri.append(r);
                }
            lista->setRanduri(randuri);
        };
        QObject::connect(filtru, &QLineEdit::textEdited, &pagina, umple);
        umple(QString());
        QVERIFY(activ(&pagina));
        filtru->setFocus();
        QTest::keyClicks(filtru, u"nc"_s);
        QTest::keyClick(filtru, Qt::Key_Home);
        QTest::keyClick(filtru, Qt::Key_A);
        QTRY_COMPARE(lista->model()->rowCount(), 1);
        QVERIFY(filtru->hasFocus());
        QCOMPARE(filtru->text(), u"anc"_s);
        QCOMPARE(filtru->cursorPosition(), 1);
    }

    // A tile that paints its own background shows a ring while it holds the focus.
    void aColouredTileShowsItsFocus()
    {
        QWidget pagina;
        auto *col = new QVBoxLayout(&pagina);
        auto *camp = new QLineEdit(&pagina);
        auto *tila = new QPushButton(u"Cataloage"_s, &pagina);
        tila->setStyleSheet(u"QPushButton { background: #2E7D32; color: white; }"_s);
        col->addWidget(camp);
        col->addWidget(tila);
        QVERIFY(activ(&pagina));
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Tab);
        QTRY_VERIFY(tila->hasFocus());
        auto *inel = tila->findChild<QWidget *>(u"inelFocus"_s);
        QVERIFY(inel);
        QTRY_VERIFY(inel->isVisible());
        QCOMPARE(inel->geometry(), tila->rect());
        QTest::keyClick(tila, Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(!inel->isVisible());
    }
};

QTEST_MAIN(TestReguliTastatura)
#include "tst_reguli_tastatura.moc"
