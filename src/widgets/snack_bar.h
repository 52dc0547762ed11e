#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>

#include <functional>

class QPushButton;

namespace kit {

// A message along the bottom of a screen for a few seconds, with an optional action
// button (such as "Deschide") at its right; the action closes the message, and so does a
// click on the message itself (the user dismisses it). A newer message in the same window
// hides the older ones; a message goes when its screen or tab is left. While it shows, a
// screen laid out by a layout gives it a band of its own along the bottom (the content
// above gets shorter and scrolls), so it covers no row, button or note; a screen that
// cannot spare the band has the message stand above the buttons along its bottom.
class SnackBar final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SnackBar)
public:
    struct Actiune
    {
        QString text;
        std::function<void()> laApasare;
        // The action's text colour where a screen names one; white otherwise.
        QColor culoare = QColor();
    };

    // Without an action it stays 4 s, with one 8 s (or until the action is used).
    static constexpr int kDurata = 4000;
    static constexpr int kDurataCuActiune = 8000;
    // A message that stays until its action is used or it is dismissed.
    static constexpr int kPersistent = 0;

    SnackBar(QWidget *host, const QString &text, const QColor &fond, const Actiune &actiune, int ms);

    QPushButton *buton() const { return m_buton; }
    // The close button ("✕") at the far right, beside the action when there is one.
    void adaugaInchidere();
    QPushButton *inchide() const { return m_inchide; }
    ~SnackBar() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _aseaza();
    void _rezervaBanda();
    void _elibereazaBanda();

    QPointer<QLayout> m_strat;

    QPushButton *m_buton = nullptr;
    QPushButton *m_inchide = nullptr;
    std::function<void()> m_actiune;
};

// Shows a message on `host`; no colour: the default look. The text is shown as it is
// (a server's text is never read as markup).
SnackBar *snack(QWidget *host, const QString &text, const QColor &fond = {}, int ms = SnackBar::kDurata);
SnackBar *snack(QWidget *host, const QString &text, const SnackBar::Actiune &actiune, const QColor &fond = {},
                int ms = SnackBar::kDurataCuActiune);
// A message with a close button ("Închide") at its right, for messages that stay long.
SnackBar *snackCuInchidere(QWidget *host, const QString &text, const QColor &fond, int ms);
// The same with an action left of the close button.
SnackBar *snackCuInchidere(QWidget *host, const QString &text, const SnackBar::Actiune &actiune, const QColor &fond,
                           int ms);

// ---- After a file is written: the one notice every screen gives for it.
// `text` is the notice; empty, "Salvat: " and the file's full path (platform::savedFileMessage),
// so that a file is found wherever it went. A screen's own words go in `text`.
struct AnuntFisier
{
    enum class Cand { LaScriere, DupaDeschidere, Niciodata };

    QString text;
    QColor fond;
    int ms = SnackBar::kDurataCuActiune;
    // For deschideSiAnunta: the notice when no program opened the file (empty:
    // platform::notOpenedMessage) and its colour (none: a warning's orange); without
    // `spuneNedeschis` a failed opening adds nothing (`text` already names the file).
    QString nedeschis;
    QColor fondNedeschis;
    bool spuneNedeschis = true;
    // When `text` shows: once the file is written (before it is handed over), only once it
    // has opened (a text that says so, "PDF deschis."), or never (an opened file says itself).
    Cand cand = Cand::LaScriere;
    // A screen's own opener in place of platform::openFileWithDefaultHandler (a test's).
    std::function<bool(const QString &cale)> deschizator;
    // A screen that shows its outcomes in a band of its own: the notices go there (`ok` false
    // for the one saying no program opened the file) instead of the message bar.
    std::function<void(const QString &text, bool ok)> inBanda;
    // For anuntaSalvat: false gives the plain notice, without "Deschide", for `ms`.
    bool deschide = true;
};
// A written file the user opens when he wants: the notice with the action "Deschide", which
// hands it to its default program (and says so, with its folder, when none opens it); with
// `deschide` false, only the notice.
SnackBar *anuntaSalvat(QWidget *host, const QString &cale, const AnuntFisier &anunt = {});
// A written file the program opens at once: the notice, then the file handed to its default
// program; when none opens it, the `nedeschis` notice instead. Each carries "Arată în folder".
// Returns whether the file opened; with no host shown it only opens it.
bool deschideSiAnunta(QWidget *host, const QString &cale, const AnuntFisier &anunt = {});
// The two actions, for a screen that builds its bar itself.
SnackBar::Actiune actiuneDeschide(QWidget *host, const QString &cale);
SnackBar::Actiune actiuneArataInFolder(QWidget *host, const QString &cale);
// The same, under a screen's own label for the action.
SnackBar::Actiune actiuneArataInFolder(QWidget *host, const QString &cale, const QString &eticheta);

} // namespace kit
