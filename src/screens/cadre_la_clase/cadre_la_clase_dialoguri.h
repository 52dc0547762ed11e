#pragma once

// The dialogs of the teachers-per-class screen. Each takes values and gives values back; the
// screen opens them with kit::raspunsDialog. Those that write hand their save over
// (kit::DialogSalvabil): it runs with the dialog open, a refusal shows inside it.

#include "core/cadre_clase/cadre_clase_logic.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
}

namespace cadre_clase_ui {

// A title, a text and the buttons; "Anulează" rejects, the given button accepts.
class DialogConfirmare final : public QDialog
{
    Q_OBJECT
public:
    DialogConfirmare(const QString &titlu, const QString &text, const QString &buton, bool rosu, QWidget *parent,
                     int latime = 0);
};

// A title, a text and "Am înțeles".
class DialogInfo final : public QDialog
{
    Q_OBJECT
public:
    DialogInfo(const QString &titlu, const QString &text, QWidget *parent);
};

class DialogAsociere final : public kit::DialogSalvabil
{
    Q_OBJECT
public:
    DialogAsociere(const QJsonArray &clase, const QSet<int> &asociate, QWidget *parent);
    QJsonObject clasaAleasa() const;
    QString denumire() const;

private:
    void _alege(int index);
    QJsonArray m_clase;
    QSet<int> m_asociate;
    QComboBox *m_clasa = nullptr;
    QLabel *m_eroare = nullptr;
    QLineEdit *m_denumire = nullptr;
    QPushButton *m_asociaza = nullptr;
};

class DialogDenumire final : public kit::DialogSalvabil
{
    Q_OBJECT
public:
    DialogDenumire(const QString &clasa, QWidget *parent);
    QString text() const;
    void accept() override; // not with an empty name

private:
    QLineEdit *m_text = nullptr;
};

// A teacher's dialog with the three name fields: "Numele *" and "Prenumele *" required, in
// capitals, and the father's initial.
class DialogNumeCadru : public kit::DialogSalvabil
{
    Q_OBJECT
public:
    using kit::DialogSalvabil::DialogSalvabil;
    QString numele() const;
    QString iTata() const;
    QString prenumele() const;

protected:
    // The fields into `layout`, filled from the record's keys when there is one.
    void _campuriNume(QVBoxLayout *layout, QWidget *parinte, const QJsonObject *cadru = nullptr);
    // Shows the two required fields' checks; true when both passed.
    bool _numeCompletat();

private:
    QLineEdit *m_numele = nullptr;
    QLineEdit *m_iTata = nullptr;
    QLineEdit *m_prenumele = nullptr;
    QLabel *m_eroareNumele = nullptr;
    QLabel *m_eroarePrenumele = nullptr;
};

class DialogCadruNou final : public DialogNumeCadru
{
    Q_OBJECT
public:
    explicit DialogCadruNou(QWidget *parent);
    QString cnp() const;
    void accept() override; // only when every field passes its check

private:
    QLineEdit *m_cnp = nullptr;
    QLabel *m_eroareCnp = nullptr;
};

// The namesakes found before an add.
class DialogNumeDuplicat final : public QDialog
{
    Q_OBJECT
public:
    enum Alegere { Renunta = QDialog::Rejected, SelectezExistent = 2, AdaugAltaPersoana = 3 };
    DialogNumeDuplicat(const QList<QJsonObject> &duplicate, const QString &cnp, QWidget *parent);
};

// The teacher's card; the reset button asks the screen and leaves the card open.
class DialogFisaCadru final : public DialogNumeCadru
{
    Q_OBJECT
public:
    DialogFisaCadru(const QJsonObject &cadru, QWidget *parent);
    QJsonObject valori(int idCadre) const;
    void accept() override;

Q_SIGNALS:
    void resetCerut();

private:
    QLineEdit *m_email = nullptr;
    QLineEdit *m_telefon = nullptr;
    QPlainTextEdit *m_adresa = nullptr;
};

class DialogOptiuniRaport final : public QDialog
{
    Q_OBJECT
public:
    explicit DialogOptiuniRaport(QWidget *parent);
    const cadre_clase::OptiuniRaport &optiuni() const { return m_optiuni; }

private:
    void _arata();
    cadre_clase::OptiuniRaport m_optiuni;
    QCheckBox *m_deschide = nullptr;
    QCheckBox *m_trimite = nullptr;
    QCheckBox *m_cnp = nullptr;
    QLabel *m_subtitluCnp = nullptr;
    QCheckBox *m_paginaNoua = nullptr;
    QCheckBox *m_doarValide = nullptr;
    QPushButton *m_confirma = nullptr;
};

class DialogVerificareTrimitere final : public QDialog
{
    Q_OBJECT
public:
    DialogVerificareTrimitere(const QList<cadre_clase::IntrareTrimitere> &intrari, const QString &subiect,
                              const QString &corp, QWidget *parent);
    QList<cadre_clase::IntrareTrimitere> bifate() const;
    QString subiect() const;
    QString corp() const;

private:
    void _numara();
    QList<cadre_clase::IntrareTrimitere> m_intrari;
    kit::ListaCarduri *m_lista = nullptr;   // a row per entry, in the same order
    QLineEdit *m_subiect = nullptr;
    QPlainTextEdit *m_corp = nullptr;
    QPushButton *m_trimite = nullptr;
};

} // namespace cadre_clase_ui
