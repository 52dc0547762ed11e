#pragma once

#include "widgets/regula_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace test_fixture {

// The button Enter presses in `dialog`, as QDialog finds it: its first visible default button.
inline QPushButton *butonEnter(QDialog *dialog)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>())
        if (b->window() == dialog && b->isDefault() && b->isVisibleTo(dialog))
            return b;
    return nullptr;
}

// The modal dialog on top, else any dialog shown.
inline QDialog *dialogActiv()
{
    if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
        return d;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The window's close button: the close event a person's click ends in.
inline void inchideFereastra(QDialog *dialog)
{
    dialog->close();
}

// While the stand-in holds the save of `dialog`: its declining buttons are disabled, and Esc
// in `camp` and the window's close button leave it open.
inline void verificaTinutInSalvare(QDialog *dialog, QWidget *camp)
{
    // Guarded: a dialog that closes unheld may be deleted while this waits.
    const QPointer<QDialog> d(dialog);
    QTRY_VERIFY(d && kit::salvareInCurs(d));
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->window() == d && b->isVisibleTo(d) && kit::butonDeRenuntare(b))
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    QTest::keyClick(camp ? camp : d.data(), Qt::Key_Escape);
    QVERIFY(d);
    inchideFereastra(d);
    QVERIFY(d && d->isVisible());
}

// A question that opens on its declining button: once the question has the focus, that
// button (`nu`) holds it, and Enter then Space there close the question declined.
inline void declinaDinPrimulFocus(QDialog *dialog, const QString &nu)
{
    const QPointer<QDialog> d(dialog);
    QTRY_VERIFY(d && QApplication::focusWidget() && QApplication::focusWidget()->window() == d);
    auto *buton = qobject_cast<QPushButton *>(QApplication::focusWidget());
    QVERIFY(buton);
    QCOMPARE(buton->text(), nu);
    QTest::keyClick(buton, Qt::Key_Return);
    if (d && d->isVisible())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(!d || !d->isVisible());
}

// A label shown inside `root` (a refusal, a message bar) whose text holds `text`.
inline bool textAfisat(QWidget *root, const QString &text)
{
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->isVisible() && l->text().contains(text))
            return true;
    return false;
}

// While alive, notes every dialog shown and the button Enter presses in it once it is on
// screen; a test file holds one across its cases and checks `declinante()` at its end.
class MartorDialoguri final : public QObject
{
public:
    struct Dialog
    {
        QString nume;  // the object name, else the title
        QString enter; // the text of the button Enter presses, empty when none
        bool declinant = false;
        bool faraTitlu = false; // no window title: the title bar and screen readers name nothing
    };

    MartorDialoguri() { QApplication::instance()->installEventFilter(this); }

    const QList<Dialog> &vazute() const { return m_vazute; }
    // Forgets what was seen, so that a long run reports each of its parts once.
    void uita() { m_vazute.clear(); }
    QStringList declinante() const
    {
        QStringList r;
        for (const Dialog &d : m_vazute)
            if (d.declinant)
                r.append(d.nume + QStringLiteral(" → ") + d.enter);
        return r;
    }
    QStringList faraTitlu() const
    {
        QStringList r;
        for (const Dialog &d : m_vazute)
            if (d.faraTitlu && !r.contains(d.nume))
                r.append(d.nume);
        return r;
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        // Once the show is over: the dialog's own code and the kit's rule have had their say.
        if (e->type() == QEvent::ShowToParent)
            if (auto *d = qobject_cast<QDialog *>(obj)) {
                QPushButton *b = butonEnter(d);
                m_vazute.append({d->objectName().isEmpty() ? d->windowTitle() : d->objectName(),
                                 b ? b->text() : QString(), b && kit::butonDeRenuntare(b),
                                 d->windowTitle().trimmed().isEmpty()});
            }
        return false;
    }

private:
    QList<Dialog> m_vazute;
};

// Called at a test file's end: Enter presses no declining button in any dialog its cases opened,
// and every one of them has a title.
inline void verificaDialoguriVazute(const MartorDialoguri &martor)
{
    QCOMPARE(martor.declinante(), QStringList());
    QVERIFY2(martor.faraTitlu().isEmpty(),
             qPrintable(QStringLiteral("dialogs without a title: ") + martor.faraTitlu().join(u", ")));
}

} // namespace test_fixture
