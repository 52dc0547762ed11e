#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kit {

// A dialog's heading at the top of its content, as every titled dialog shows it; the window
// frame's title is not enough (some systems draw none on a sheet or a modal).
QLabel *titluInDialog(const QString &titlu, QWidget *dialog);

// A titled dialog: the caller adds its content to `continut()` and its buttons with
// `buton()`; a button closes the dialog with its code.
class DialogSimplu final : public QDialog
{
    Q_OBJECT
public:
    DialogSimplu(const QString &nume, const QString &titlu, QWidget *parent, int latime = 0, int inaltime = 0);
    QVBoxLayout *continut() const { return m_continut; }
    QPushButton *buton(const QString &text, const QString &nume, int cod, bool principal = false);
    // The proceeding button whose request runs with the dialog open: a refusal shows in red
    // above the buttons and keeps the dialog, a success closes it as accepted.
    QPushButton *butonSalvare(const QString &text, const QString &nume, std::function<QCoro::Task<>()> salvare);

private:
    QVBoxLayout *m_continut = nullptr;
    QVBoxLayout *m_radacina = nullptr;
    QWidget *m_butoane = nullptr;
    QLabel *m_eroare = nullptr;
};

} // namespace kit
