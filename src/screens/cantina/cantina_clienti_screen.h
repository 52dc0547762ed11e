#pragma once

#include "screens/cantina/cantina_tab_cautare.h"
#include "screens/cantina/cantina_ui.h"
#include "widgets/lista_carduri.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The canteen's payers: people and companies who pay for pupils' meals, with a search, a
// kind filter, a new payer and a delete on each row.
class CantinaClientiScreen final : public cantina_ui::TabCautareTip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaClientiScreen)
public:
    // A reply's payers as text and their cards, both made in the one pass over the reply.
    struct Sositi
    {
        cantina::Inregistrari inregistrari;
        QList<kit::RandCard> carduri;
    };

    explicit CantinaClientiScreen(QWidget *parent = nullptr);

    QCoro::Task<> _load() override;
    void _editeaza(const std::optional<QJsonObject> &client);
    QCoro::Task<> _sterge(QJsonObject client);

private:
    void _redraw();

    std::optional<Sositi> m_sositi;

    QLineEdit *m_cautare = nullptr;
    QComboBox *m_tip = nullptr;
};

// The pupil picker of a payer: searches the unit's catalogue from two characters, 350 ms
// after the last keystroke; a chosen row closes it with that pupil.
class _ElevPicker final : public cantina_ui::PickerLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_ElevPicker)
public:
    struct Stare
    {
        bool loading = false;
        QString query;
        QJsonArray rezultate;
    };

    explicit _ElevPicker(QWidget *parent);

    const Stare &stare() const { return m_stare; }
    bool cautareInAsteptare() const { return m_pauza->inAsteptare(); }

    void _onChanged(const QString &text);
    QCoro::Task<> _cauta();

Q_SIGNALS:
    void cautat();

private:
    void _redraw();

    Stare m_stare;
    cantina_ui::PauzaCautare *m_pauza = nullptr;
};

// A payer's form, new or existing: the fields of its kind, the address and the linked
// pupils. It saves only once the linked pupils have loaded, since a save sends the list
// whole and an unloaded list would unlink every pupil.
class CantinaClientFormScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaClientFormScreen)
public:
    struct Stare
    {
        QString tip;
        bool saving = false;
        bool loadingElevi = false;
        bool eleviIncarcati = true;   // false from a failed load until a retry succeeds
        QJsonArray elevi;
    };

    explicit CantinaClientFormScreen(std::optional<QJsonObject> client, QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }
    QLineEdit *camp(const QString &cheie) const { return m_campuri.value(cheie); }
    // The check text shown under a field; empty when it passed.
    QString eroare(const QString &cheie) const;

    void setTip(const QString &tip);
    QCoro::Task<> _incarcaElevi(int idClient);
    QCoro::Task<> _adaugaElev();
    // What the picker gave: appended unless already linked or without an id.
    void _leagaElev(const QJsonObject &rezultat);
    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void eleviIncarcate();
    void salvat();

private:
    // The kind, the fields and the linked pupils as a save would send them: the guard compares
    // them with what the form opened with (the pupils once loaded).
    QJsonObject _instantaneu() const;
    QLineEdit *_tf(const QString &cheie, const QString &eticheta, QWidget *parinte, QVBoxLayout *into,
                   bool data = false);
    bool _verifica();
    void _redrawElevi();
    void _arataSalvare();

    std::optional<QJsonObject> m_client;
    Stare m_stare;
    QJsonObject m_deschis;
    QHash<QString, QLineEdit *> m_campuri;
    QHash<QString, QLabel *> m_erori;
    QWidget *m_blocPF = nullptr;
    QWidget *m_blocPJ = nullptr;
    QPushButton *m_tipPF = nullptr;
    QPushButton *m_tipPJ = nullptr;
    QProgressBar *m_progresElevi = nullptr;
    QWidget *m_eroareElevi = nullptr;
    QVBoxLayout *m_elevi = nullptr;
    QPushButton *m_salveaza = nullptr;
};
