#pragma once

#include <QList>
#include <QString>

#include <utility>

class QBoxLayout;
class QDialog;
class QVBoxLayout;
class QPushButton;
class QLabel;
class QWidget;

// What the discipline list and the class statistics share.
namespace discipline_statistici_ui {

// A page with one centred text.
QLabel *paginaText(const QString &text, const QString &name, QWidget *parent);

// A dialog of `parent`, deleted when closed, with its title in the window and in large type
// at its top; returns the layout to fill.
QVBoxLayout *dialogCuTitlu(QDialog *dialog, const QString &name, const QString &titlu);

// A row of dialog buttons at the right, added to `layout`: (text, object name) pairs, the
// last one the default. Returned in the order given.
QList<QPushButton *> butoaneDialog(QWidget *dialog, QBoxLayout *layout,
                                   const QList<std::pair<QString, QString>> &butoane);

} // namespace discipline_statistici_ui
