#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include <functional>

class QPushButton;

namespace kit {

// A message along the bottom of a screen for a few seconds, with an optional action
// button (such as "Deschide") at its right; the action closes the message, and so does a
// click on the message itself (the user dismisses it). A newer message in the same window
// hides the older ones; a message goes when its screen or tab is left, and it stands
// above the buttons along the screen's bottom rather than over them.
class SnackBar final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SnackBar)
public:
    struct Actiune
    {
        QString text;
        std::function<void()> laApasare;
    };

    // Without an action it stays 4 s, with one 8 s (or until the action is used).
    static constexpr int kDurata = 4000;
    static constexpr int kDurataCuActiune = 8000;
    // A message that stays until its action is used or it is dismissed.
    static constexpr int kPersistent = 0;

    SnackBar(QWidget *host, const QString &text, const QColor &fond, const Actiune &actiune, int ms);

    QPushButton *buton() const { return m_buton; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _aseaza();

    QPushButton *m_buton = nullptr;
    std::function<void()> m_actiune;
};

// Shows a message on `host`; no colour: the default look. The text is shown as it is
// (a server's text is never read as markup).
SnackBar *snack(QWidget *host, const QString &text, const QColor &fond = {}, int ms = SnackBar::kDurata);
SnackBar *snack(QWidget *host, const QString &text, const SnackBar::Actiune &actiune, const QColor &fond = {},
                int ms = SnackBar::kDurataCuActiune);
// A message with a close button ("Închide") at its right, for messages that stay long.
SnackBar *snackCuInchidere(QWidget *host, const QString &text, const QColor &fond, int ms);

} // namespace kit
