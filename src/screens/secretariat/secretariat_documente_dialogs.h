#pragma once

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace kit {
class SelectorData;
}

// What the certificate dialog returns; the generator trims the texts.
struct AdeverintaInputs
{
    std::optional<qint64> nrInregistrare;
    std::optional<QDate> data;
    QString scop;
    QString textFrecventa;
    bool frecventa = true;
};

// What the statement dialog returns.
struct SituatieInputs
{
    std::optional<qint64> nrInregistrare;
    std::optional<QDate> data;
    QString mentiuni;
};

// The frame the two dialogs share: the title with its icon, "Pentru: " and the pupil, the
// registration number and the date side by side, then the dialog's own fields and the two
// actions. Opened with open(); a tap outside does not dismiss it. Deleted when closed.
class DocumentElevDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumentElevDialog)
public:
    QLineEdit *campNr() const { return m_nr; }
    kit::SelectorData *campData() const { return m_data; }

protected:
    struct Aspect
    {
        QString titlu;
        QString pictograma;
        QColor culoare;
        QString exempluNr;
    };
    DocumentElevDialog(const Aspect &aspect, const QString &numeElev, QWidget *parent);
    QVBoxLayout *continut() const { return m_continut; }
    // Label in dark grey 11-point semi-bold, 4 units above its field.
    static QLabel *lab(const QString &text, QWidget *parent);
    std::optional<qint64> nr() const;
    // "Renunță" and "Generează PDF" in the dialog's colour; the latter runs `laGenerare`
    // and closes the dialog as accepted.
    void adaugaActiuni(const QColor &culoare, const std::function<void()> &laGenerare);

private:
    QVBoxLayout *m_continut;
    QLineEdit *m_nr;
    kit::SelectorData *m_data;
};

class AdeverintaDialog final : public DocumentElevDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdeverintaDialog)
public:
    AdeverintaDialog(const QString &numeElev, QWidget *parent);
    AdeverintaInputs inputs() const;

    QPlainTextEdit *campScop() const { return m_scop; }
    QCheckBox *bifaFrecventa() const { return m_frecventa; }
    QPlainTextEdit *campFrecventa() const { return m_textFrecventa; }

Q_SIGNALS:
    void generat(const AdeverintaInputs &inputs);

private:
    QPlainTextEdit *m_scop;
    QCheckBox *m_frecventa;
    QLabel *m_explicatieBifa;
    QWidget *m_blocFrecventa;
    QPlainTextEdit *m_textFrecventa;
};

class SituatieDialog final : public DocumentElevDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieDialog)
public:
    SituatieDialog(const QString &numeElev, QWidget *parent);
    SituatieInputs inputs() const;

    QPlainTextEdit *campMentiuni() const { return m_mentiuni; }

Q_SIGNALS:
    void generat(const SituatieInputs &inputs);

private:
    QPlainTextEdit *m_mentiuni;
};
