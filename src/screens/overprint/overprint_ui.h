#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <functional>

class QToolButton;
class QWidget;

// Pieces shared by the diploma and professional-certificate lists.
namespace overprint_ui {

// A row action: a 50-wide column of an icon over a label of at most two lines (8.5 pt), in
// the action's colour; `disc` draws the icon white on a filled disc with a bold label.
QToolButton *butonActiune(QWidget *parent, const QString &eticheta, const QString &tooltip, const QString &pictograma,
                          const QColor &culoare, const QString &nume, bool disc = false);

// An information dialog with the one button "Închide", opened without waiting.
void informare(QWidget *parent, const QString &titlu, const QString &text, const QString &nume);

// Asks "nume prenume (cnp)" under `titlu` with "Renunță" and a red "Șterge"; `sterge` runs
// only on "Șterge".
void confirmaStergere(QWidget *parent, const QString &titlu, const QJsonObject &inregistrare, const QString &nume,
                      std::function<void()> sterge);

} // namespace overprint_ui
