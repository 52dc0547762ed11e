#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QWidget>

namespace test_fixture {

// The texts of the labels of this object name below `root`, in creation order.
inline QStringList texte(QWidget *root, const QString &name)
{
    QStringList out;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        out.append(label->text());
    return out;
}

// The visible dialog of this object name below `root`, once it has opened (5 s at most).
template<typename D = QDialog>
D *dialogDeschis(QWidget *root, const QString &name)
{
    D *found = nullptr;
    const bool ok = QTest::qWaitFor([&] {
        for (D *d : root->findChildren<D *>(name))
            if (d->isVisible())
                found = d;
        return found != nullptr;
    }, 5000);
    return ok ? found : nullptr;
}

// Clicks the enabled button of this object name below `root`.
inline void apasa(QWidget *root, const QString &name)
{
    auto *b = root->findChild<QAbstractButton *>(name);
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isEnabled(), qPrintable(name));
    b->click();
}

// Clicks a tab as a person does: when it lies beyond the bar's scroll arrows, the arrow towards
// it is pressed until it shows whole. False when the tab never comes into view.
inline bool apasaTab(QTabBar *bara, int index)
{
    if (!bara || index < 0 || index >= bara->count())
        return false;
    for (int pas = 0; pas <= bara->count(); ++pas) {
        QRect liber = bara->rect();
        QToolButton *stanga = nullptr;
        QToolButton *dreapta = nullptr;
        for (QToolButton *sageata : bara->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
            if (!sageata->isVisible())
                continue;
            if (sageata->arrowType() == Qt::LeftArrow)
                stanga = sageata;
            else if (sageata->arrowType() == Qt::RightArrow)
                dreapta = sageata;
        }
        // Both arrows stand together at the bar's right end.
        const QToolButton *primul = stanga ? stanga : dreapta;
        if (primul)
            liber.setRight(std::min(stanga ? stanga->x() : liber.right(), dreapta ? dreapta->x() : liber.right()) - 1);
        const QRect tab = bara->tabRect(index);
        if (liber.contains(tab)) {
            QTest::mouseClick(bara, Qt::LeftButton, {}, tab.center());
            return bara->currentIndex() == index;
        }
        QToolButton *spre = tab.left() < liber.left() ? stanga : dreapta;
        if (!spre || !spre->isEnabled())
            return false;
        QTest::mouseClick(spre, Qt::LeftButton);
    }
    return false;
}

// Replaces a field's text by typing, as a person does: focus, select all, erase, type; so the
// field's own reactions to typing (textEdited, validators, completers) run as they do for a user.
inline void tasteaza(QLineEdit *camp, const QString &text)
{
    QVERIFY(camp);
    camp->setFocus();
    QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(camp, Qt::Key_Backspace);
    // QTest::keyClicks asserts on letters outside ASCII ("ă", "ș"): those go as key events
    // that carry only their text, as an input method delivers them.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(camp, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, camp, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The field's own clear button (the cross Qt shows while it holds text), or none.
inline QToolButton *butonGolire(QLineEdit *camp)
{
    for (QToolButton *b : camp->findChildren<QToolButton *>())
        if (b->defaultAction() && b->defaultAction()->objectName() == u"_q_qlineeditclearaction")
            return b;
    return nullptr;
}

// Folds or unfolds a folding card (`kit::CardPliabil`) as a person does: a click on its header,
// clear of the texts and buttons on it. Waits (5 s at most) for the header to be on show;
// false when it never is.
inline bool clicAntetCard(QWidget *card)
{
    QWidget *antet = card ? card->findChild<QWidget *>(QStringLiteral("antetCard")) : nullptr;
    if (!antet || !QTest::qWaitFor([antet] { return antet->isVisible(); }, 5000))
        return false;
    QTest::mouseClick(antet, Qt::LeftButton, {}, QPoint(4, antet->height() / 2));
    return true;
}

// Chooses the item with this text in a drop-down as a person does with the keyboard: F4 opens
// the list, the arrows move to the item and Enter takes it, so the box itself reports the
// choice (`activated`, also when the item was already the current one). Waits (5 s at most)
// for the box to be on show and enabled with the item in it; false when it never is.
inline bool alegeInLista(QComboBox *combo, const QString &text,
                         Qt::MatchFlags cum = Qt::MatchExactly | Qt::MatchCaseSensitive)
{
    if (!combo)
        return false;
    int index = -1;
    const bool gata = QTest::qWaitFor([&] {
        index = combo->findText(text, cum);
        return index >= 0 && combo->isVisible() && combo->isEnabled();
    }, 5000);
    if (!gata)
        return false;
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *lista = combo->view();
    if (!QTest::qWaitFor([lista] { return lista->isVisible(); }, 5000))
        return false;
    QTest::keyClick(lista, Qt::Key_Home);
    for (int pas = 0; pas <= combo->count() && lista->currentIndex().row() != index; ++pas)
        QTest::keyClick(lista, lista->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
    if (lista->currentIndex().row() != index)
        return false;
    QTest::keyClick(lista, Qt::Key_Return);
    return QTest::qWaitFor([lista] { return !lista->isVisible(); }, 5000) && combo->currentIndex() == index;
}

// As `alegeInLista`, the item that carries this value.
inline bool alegeValoareInLista(QComboBox *combo, const QVariant &valoare)
{
    const int index = combo ? combo->findData(valoare) : -1;
    return index >= 0 && alegeInLista(combo, combo->itemText(index));
}

// The enabled drop-down of this object name on show below `root`, holding more than `index`
// items, once there is one (5 s at most); a redrawn page's old box, left for deletion, is
// deleted first so that it is never the one returned. Null when none shows.
inline QComboBox *listaAratata(QWidget *root, const QString &name, int index = 0)
{
    QComboBox *found = nullptr;
    [[maybe_unused]] const bool shown = QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        found = nullptr;
        for (QComboBox *c : root->findChildren<QComboBox *>(name))
            if (c->isVisible() && c->isEnabled() && index < c->count())
                found = c;
        return found != nullptr;
    }, 5000);
    return found;
}

} // namespace test_fixture
