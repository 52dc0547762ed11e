#pragma once

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class DialogDateOverprint;
class QWidget;

// Pieces shared by the diploma and professional-certificate lists.
namespace overprint_ui {

// An information dialog with the one button "Închide", opened without waiting.
void informare(QWidget *parent, const QString &titlu, const QString &text, const QString &nume);

// Asks "nume prenume (cnp)" under `titlu` with "Renunță" and a red "Șterge"; `sterge` runs
// only on "Șterge".
void confirmaStergere(QWidget *parent, const QString &titlu, const QJsonObject &inregistrare, const QString &nume,
                      std::function<void()> sterge);

// `confirmaStergere`, then on "Șterge" the deletion and the list reloaded on `ecran`; a failure
// shows in a red snack bar. Nothing runs for a screen that is gone.
void stergeSiReincarca(QWidget *ecran, const QString &titlu, const QJsonObject &inregistrare, const QString &nume,
                       std::function<QCoro::Task<>()> sterge, std::function<QCoro::Task<>()> reincarca);

// A record's placed fields for its data dialog; nothing when the read failed (told in a red
// snack bar), or when `ecran` is gone or hidden by then.
QCoro::Task<std::optional<QList<QJsonObject>>> campuriPentruDialog(QWidget *ecran, QCoro::Task<QList<QJsonObject>> citire);

// The data dialog's save (`salveazaDinDialog`), then "Salvat." and the list reloaded on `ecran`.
QCoro::Task<> salveazaSiReincarca(QWidget *ecran, QPointer<DialogDateOverprint> dialog,
                                  std::function<QCoro::Task<>()> operatie, std::function<QCoro::Task<>()> reincarca);

} // namespace overprint_ui
