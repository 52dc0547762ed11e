#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <utility>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QDialog;
class QVBoxLayout;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QLabel;
class QToolButton;
class QWidget;

// What the discipline list and the class statistics share.
namespace discipline_statistici_ui {

// The teacher screens' top bar, blue unless a screen has its own colour, with a back
// arrow that returns to the page below and a title; screens add their own buttons to `layout`.
struct Bara
{
    QFrame *bara;
    QHBoxLayout *layout;
    QLabel *titlu;
    QToolButton *inapoi;
};
Bara bara(const QString &titlu, QWidget *parent, const QColor &culoare = QColor(0x15, 0x65, 0xC0));
QToolButton *butonBara(const QString &text, const QString &tooltip, const QString &name, QWidget *parent);

// A page with a centred indeterminate progress bar, and a page with one centred text.
QWidget *paginaIncarcare(QWidget *parent);
QLabel *paginaText(const QString &text, const QString &name, QWidget *parent);

// A dialog of `parent`, deleted when closed, with its title in the window and in large type
// at its top; returns the layout to fill.
QVBoxLayout *dialogCuTitlu(QDialog *dialog, const QString &name, const QString &titlu);

// A row of dialog buttons at the right, added to `layout`: (text, object name) pairs, the
// last one the default. Returned in the order given.
QList<QPushButton *> butoaneDialog(QWidget *dialog, QBoxLayout *layout,
                                   const QList<std::pair<QString, QString>> &butoane);

// Runs a screen's coroutine without waiting for it; whatever it throws ends there.
// The coroutine itself checks that its screen still exists after each wait.
void ruleaza(QCoro::Task<> task);

} // namespace discipline_statistici_ui
