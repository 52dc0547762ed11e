#pragma once

#include <QColor>
#include <QJsonObject>
#include <QString>

#include <functional>

class QToolButton;
class QWidget;

// Pieces shared by the diploma and professional-certificate lists.
namespace overprint_ui {

// An information dialog with the one button "Închide", opened without waiting.
void informare(QWidget *parent, const QString &titlu, const QString &text, const QString &nume);

// Asks "nume prenume (cnp)" under `titlu` with "Renunță" and a red "Șterge"; `sterge` runs
// only on "Șterge".
void confirmaStergere(QWidget *parent, const QString &titlu, const QJsonObject &inregistrare, const QString &nume,
                      std::function<void()> sterge);

} // namespace overprint_ui
