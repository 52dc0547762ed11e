#pragma once

class QDate;
class QDialog;
class QLabel;
class QPushButton;
class QString;
class QVBoxLayout;
class QWidget;
namespace kit {
class SelectorData;
}

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// Pieces the pupil pages share.
namespace elev_ui {

// A red line above a dialog's buttons, hidden until a save fails; the dialog keeps its
// input under it.
QLabel *etichetaEroare(QWidget *dialog);
// Shows the failure on the dialog's line; false when the dialog has none.
bool aratEroare(QWidget *dialog, const QString &text);

// The red line and the dialog's "Anulează" and proceeding buttons ("ok", the default), added to
// `layout`; the proceeding one runs `confirma` while enabled.
QPushButton *butoaneConfirmare(QDialog *dialog, QVBoxLayout *layout, const QString &textOk,
                               std::function<void()> confirma);

// A date field with a calendar, limited to [minim, maxim] and shown in `format`.
kit::SelectorData *campData(QWidget *parent, const QString &format, const QDate &minim, const QDate &maxim,
                    const QDate &start);

// The pupil's whole catalogue as text, with a school icon before the title and "Închide".
QDialog *dialogSumar(QWidget *parent, const QString &titlu, const QString &text);
// Asks for a pupil's whole catalogue behind the waiting dialog and shows it in the summary
// dialog (`gol` when there is nothing). Gives the text shown; nothing when the screen went
// away meanwhile or the request failed (then shown as "Eroare: ..." in a snack bar).
QCoro::Task<std::optional<QString>> arataToateNotele(QWidget *ecran, int idElev, QString titlu, QString gol);

} // namespace elev_ui
