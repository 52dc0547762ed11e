#pragma once

#include "core/cantina/cantina_casa_logic.h"
#include "screens/cantina/cantina_ui.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;
namespace kit {
class ListaCarduri;
}

// A failure of a cash-desk tab in red, while the tab is still shown.
void _msg(QWidget *tab, const QString &text);

// The receipts: a channel filter, one row per receipt in the server's order and the button
// that records one. Loads when first shown; the newest reply wins.
class _IncasariTab final : public cantina_ui::TabLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_IncasariTab)
public:
    struct Stare
    {
        QJsonArray incasari;
        bool loading = false;
        QString canal;   // empty: every channel
    };

    explicit _IncasariTab(QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _load();
    void _form(const std::optional<QJsonObject> &incasare);
    QCoro::Task<> _sterge(QJsonObject incasare);

Q_SIGNALS:
    void stergereTerminata();

private:
    void _redraw();

    Stare m_stare;
    QComboBox *m_canal = nullptr;
};

// One receipt, cash or bank, optionally linked to an issued invoice that is not fully
// collected. Closes with true after a successful save.
class CantinaIncasareForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaIncasareForm)
public:
    explicit CantinaIncasareForm(std::optional<QJsonObject> incasare, QWidget *parent = nullptr);

    const cantina::StareIncasare &stare() const { return m_stare; }
    QLineEdit *suma() const { return m_suma; }
    QLineEdit *data() const { return m_data; }
    QLineEdit *docExtern() const { return m_docExtern; }
    QPlainTextEdit *observatii() const { return m_observatii; }
    void alegeCanal(const QString &canal);
    // An invoice chosen in the picker, as `_alegeFactura` takes it.
    void aplicaFactura(const QJsonObject &factura);
    void dezleagaFactura();

    QCoro::Task<> _alegeFactura();
    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void salvareTerminata();

private:
    void _redraw();
    // What is typed and chosen, as the guard compares it with what the form opened with.
    QStringList _instantaneu() const;

    std::optional<QJsonObject> m_incasare;
    cantina::StareIncasare m_stare;
    QStringList m_deschis;
    QPushButton *m_numerar = nullptr;
    QPushButton *m_banca = nullptr;
    QLabel *m_titluFactura = nullptr;
    QLabel *m_clientFactura = nullptr;
    QToolButton *m_dezleaga = nullptr;
    QLabel *m_sageata = nullptr;
    QLineEdit *m_suma = nullptr;
    QLineEdit *m_data = nullptr;
    QWidget *m_campDoc = nullptr;
    QLineEdit *m_docExtern = nullptr;
    QLabel *m_notaChitanta = nullptr;
    QPlainTextEdit *m_observatii = nullptr;
    QPushButton *m_salveaza = nullptr;
};

// The issued invoices not fully collected, searched 300 ms after the last keystroke (the
// pause is cancelled when the panel closes); the newest reply wins; a failure says nothing.
class _FacturaPicker final : public cantina_ui::PickerLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_FacturaPicker)
public:
    struct Stare
    {
        QJsonArray facturi;
        QString query;
        bool loading = true;
    };

    explicit _FacturaPicker(QWidget *parent);

    const Stare &stare() const { return m_stare; }
    bool cautareInAsteptare() const { return m_pauza->inAsteptare(); }

    QCoro::Task<> _load();
    void _onChanged(const QString &text);

Q_SIGNALS:
    void incarcat();

private:
    void _redraw();

    Stare m_stare;
    cantina_ui::PauzaCautare *m_pauza = nullptr;
};

// The cash register of a period: the summary, every cash movement with its running balance
// as the server computed them, and the payouts recorded here. The period is read only when
// the tab loads (first shown, refresh, after a payout).
class _RegistruTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_RegistruTab)
public:
    explicit _RegistruTab(QWidget *parent = nullptr);

    const QJsonObject &registru() const { return m_registru; }
    bool loading() const { return m_loading; }
    QLineEdit *deLa() const { return m_deLa; }
    QLineEdit *panaLa() const { return m_panaLa; }

    QCoro::Task<> _load();
    QCoro::Task<> _adaugaPlata();

Q_SIGNALS:
    void incarcat();
    void plataTerminata();

private:
    // The summary card, made once: `_redraw` sets its amounts.
    QWidget *_sumar();
    void _redraw();

    QJsonObject m_registru;
    bool m_loading = false;
    kit::CereriNoi m_cereri;
    QLineEdit *m_deLa = nullptr;
    QLineEdit *m_panaLa = nullptr;
    QProgressBar *m_progres = nullptr;
    QList<QLabel *> m_sume;   // the summary's amounts, in its order
    kit::ListaCarduri *m_miscari = nullptr;
};
