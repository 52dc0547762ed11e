#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kit {

// An edit dialog that stays open until its save answers: "Salvează" runs the save, a failure
// shows its text in red inside the dialog and keeps what was typed, a success accepts it.
// The caller fills `continut()` and hands the save over with `setSalvare`.
class DialogSalvare final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSalvare)
public:
    DialogSalvare(const QString &titlu, int latime, QWidget *parent);

    QVBoxLayout *continut() const { return m_continut; }
    QPushButton *butonSalveaza() const { return m_salveaza; }
    void setTextSalveaza(const QString &text);
    void setTextAnuleaza(const QString &text);
    // Typing in a field may clear a refusal shown.
    void ascundeEroare();
    // Throws to refuse; the dialog shows the failure's text.
    void setSalvare(std::function<QCoro::Task<>()> salveaza) { m_salvare = std::move(salveaza); }
    QString eroare() const;
    bool salveazaAcum() const { return m_inLucru; }

Q_SIGNALS:
    void eroareAfisata(const QString &text);

private:
    QCoro::Task<> _salveaza();

    QVBoxLayout *m_continut = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_salveaza = nullptr;
    QPushButton *m_anuleaza = nullptr;
    std::function<QCoro::Task<>()> m_salvare;
    bool m_inLucru = false;
};

// For a dialog of its own layout that saves while open: the red line a refusal shows in,
// hidden until then ("eroareDialog").
QLabel *eroareSalvare(QWidget *parent);

// Runs `salvare` with `dialog` still open and held (Esc and close wait, declining buttons off)
// and `buton`, what started it, disabled: a success accepts the dialog, a failure (it throws)
// shows its text in `eroare` and keeps what was typed. A second press while a save runs does
// nothing.
QCoro::Task<> salveazaDeschis(QPointer<QDialog> dialog, QPointer<QWidget> buton, QPointer<QLabel> eroare,
                                  std::function<QCoro::Task<>()> salvare);

// Thrown by a save that stops on the user's word (a question answered "Renunță"): the dialog
// stays open with what was typed and shows nothing.
struct SalvareOprita
{
};

// A dialog of its own layout whose accept() (called once its own checks pass) saves first
// when a save was handed over: with the dialog open, as salveazaDeschis; a refusal shows in
// the red line placed by `setLocSalvare`. Without a save it accepts at once.
class DialogSalvabil : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogSalvabil)
public:
    using QDialog::QDialog;

    void setSalvare(std::function<QCoro::Task<>()> salvare) { m_salvare = std::move(salvare); }
    void accept() override;

protected:
    // The proceeding button (disabled while saving) and the red line, under the fields.
    void setLocSalvare(QWidget *buton, QLabel *eroare);

private:
    std::function<QCoro::Task<>()> m_salvare;
    QPointer<QWidget> m_buton;
    QPointer<QLabel> m_eroare;
    bool m_salvat = false;
};

} // namespace kit
