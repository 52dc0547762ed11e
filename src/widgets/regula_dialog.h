#pragma once

#include <QPointer>

class QDialog;
class QPushButton;

namespace kit {

// The rule every dialog of the client follows, applied by one application-wide filter:
// Enter presses only the dialog's proceeding button (the one the dialog made default, or the
// only accept/yes button of its button box) and never a declining one ("Anulează", "Renunță",
// "Închide", "Nu", a reject/no role); every other push button loses autoDefault, so focusing it
// does not move Enter onto it. A dialog with no proceeding button ignores Enter.
// Installed once at start-up and, for tests, as soon as the application object exists.
void instaleazaRegulaDialog();

// A declining button: a reject or no role in its button box, or one of the declining words.
bool butonDeRenuntare(const QPushButton *buton);

// A proceeding button that Enter never presses (a form whose Enter belongs to its fields): it
// keeps its place and look at the end of the footer but is never made the default.
void faraEnter(QPushButton *buton);

// While a save of `dialog` runs: Esc, the window's close button and close() are refused and
// its enabled declining buttons are disabled, so the dialog stays to report the save's
// outcome. The dialog's own accept() or reject() still close it.
class GardaSalvare final
{
public:
    explicit GardaSalvare(QDialog *dialog);
    ~GardaSalvare();
    GardaSalvare(const GardaSalvare &) = delete;
    GardaSalvare &operator=(const GardaSalvare &) = delete;

private:
    QPointer<QDialog> m_dialog;
    QPointer<QObject> m_filtru;
    QList<QPointer<QPushButton>> m_oprite;
};

// True while a `GardaSalvare` holds the dialog.
bool salvareInCurs(const QDialog *dialog);

} // namespace kit
