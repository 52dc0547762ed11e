#pragma once

#include "core/overprint/campuri_plasate.h"

#include <QColor>
#include <QDialog>
#include <QJsonObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

// A data dialog of an overprinted form (a diploma's forms, the placed fields of a diploma or
// certificate): a title line, the pupil's line, a scrolling column 480 wide, "Renunță" and
// "Salvează". "Salvează" only asks, and not while a checked field holds a wrong value; the
// dialog stays open, with what was typed, until the caller's save succeeds, and shows the
// failure's message inside it otherwise. Esc or the title bar's close with changes not saved
// asks first.
class DialogDateOverprint : public QDialog
{
    Q_OBJECT
public:
    DialogDateOverprint(const QString &titlu, const QString &pictograma, const QColor &culoare,
                        const QJsonObject &inregistrare, QWidget *parent);

    // The body to send: "id" as the record holds it and the fields.
    virtual QJsonObject corp() const = 0;

    void setOcupat(bool ocupat);
    void arataEroare(const QString &mesaj);
    QString eroare() const;

Q_SIGNALS:
    void salveaza();

protected:
    void showEvent(QShowEvent *event) override;
    QVBoxLayout *continut() const { return m_continut; }
    QColor culoare() const { return m_culoare; }
    const QJsonObject &inregistrare() const { return m_inregistrare; }
    QLabel *titluGrup(const QString &text);

private:
    QJsonObject m_inregistrare;
    QColor m_culoare;
    QVBoxLayout *m_continut = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_salveaza = nullptr;
    // What the dialog would send as it opened: it holds changes while it would send otherwise.
    std::optional<QJsonObject> m_pornire;
    // Where the focus was when a save began; a refusal brings it back there.
    QPointer<QWidget> m_focusSalvare;
};

// The fields placed on the layout, one text field per "col", under their group headings.
class DialogCampuriOverprint final : public DialogDateOverprint
{
    Q_OBJECT
public:
    struct Texte
    {
        QString titlu;
        QString pictograma;
        QColor culoare;
        QString explicatie; // grey line under the pupil's line; none when empty
    };
    DialogCampuriOverprint(const QJsonObject &inregistrare, const QList<overprint::GrupCampuri> &grupe,
                           const Texte &texte, QWidget *parent);

    QJsonObject corp() const override;

private:
    QList<std::pair<QString, QLineEdit *>> m_campuri;
};

namespace overprint_ui {

// Runs a dialog's save: busy while it runs; on success the dialog closes and the answer is
// true; on failure the message shows in the dialog, which stays open.
QCoro::Task<bool> salveazaDinDialog(QPointer<DialogDateOverprint> dialog, std::function<QCoro::Task<>()> operatie);

// The pupil's line of the data dialogs: names, " — CNP " and the CNP.
QString linieElev(const QJsonObject &inregistrare);

// Checks a field as it is typed when its key has a rule (a grade, a number), under the name
// its label gives; the reason shows after it in its column.
void verificaCamp(QLineEdit *camp, const QString &cheie, const QString &eticheta);
// For a form's row: a checked field in a column of its own, so that the reason shows under
// it; the field itself otherwise. Gives what the row holds.
QWidget *campRand(QLineEdit *camp, const QString &cheie, const QString &eticheta);

} // namespace overprint_ui
