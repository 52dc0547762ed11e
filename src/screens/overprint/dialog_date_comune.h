#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The data common to a year's overprinted documents (the template the server copies into
// each new one): a grey note, one text field per key, "Renunță", "Salvează" and, where the
// form has one, a save that also applies the data to the documents already made. The save
// runs with the dialog open and its buttons off, so a second press sends nothing; a refusal
// shows its text in red inside the dialog, which keeps what was typed.
class DialogDateComuneOverprint final : public QDialog
{
    Q_OBJECT
public:
    struct Camp
    {
        QString cheie;
        QString eticheta;
        QString valoare;
    };
    struct Descriere
    {
        QString titlu;
        QString nume;          // the dialog's object name
        int latime = 480;      // the fields' column
        QString nota;
        QString numeSalveaza;
        QString textAplica;    // no apply button when empty
        QString numeAplica;
    };
    // Stores the data; throws to refuse.
    using Salvare = std::function<QCoro::Task<>(QJsonObject date)>;

    DialogDateComuneOverprint(const Descriere &descriere, const QList<Camp> &campuri, Salvare salvare,
                              QWidget *parent);

    // Every key with its field's trimmed text, empty ones included.
    QJsonObject date() const;

Q_SIGNALS:
    // The data are stored and the dialog closed; `aplica` when the apply button asked.
    void salvate(bool aplica);

private:
    QCoro::Task<> _salveaza(bool aplica);

    QList<std::pair<QString, QLineEdit *>> m_campuri;
    QPointer<QLineEdit> m_ultimulCamp;
    Salvare m_salvare;
    QDialogButtonBox *m_butoane = nullptr;
    QLabel *m_eroare = nullptr;
    bool m_aplica = false;
};
