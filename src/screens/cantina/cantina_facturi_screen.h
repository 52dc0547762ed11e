#pragma once

#include "core/cantina/cantina_factura_logic.h"
#include "screens/cantina/cantina_ui.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
class ButonData;
}

namespace platform {
class FileDialogs;
}

// The canteen's invoices: a state filter, one row per invoice with its payment mark, a chip
// and a menu (reversal, deletion), and the button that starts a new one.
class CantinaFacturiScreen final : public cantina_ui::TabLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaFacturiScreen)
public:
    struct Stare
    {
        QJsonArray facturi;
        bool loading = false;
        QString stare;   // empty: every state
    };

    explicit CantinaFacturiScreen(QWidget *parent = nullptr);

    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _load();
    void _deschide(const std::optional<QJsonObject> &factura);
    QCoro::Task<> _actiune(QString actiune, QJsonObject factura);

Q_SIGNALS:
    void actiuneTerminata();

private:
    void _redraw();

    Stare m_stare;
    QComboBox *m_filtru = nullptr;
};

// The payer picker of an invoice: searches at every keystroke; the newest reply wins.
class _ClientPicker final : public cantina_ui::PickerLista
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_ClientPicker)
public:
    explicit _ClientPicker(QWidget *parent);

    const QJsonArray &clienti() const { return m_clienti; }
    bool loading() const { return m_loading; }

    QCoro::Task<> _cauta(QString q);

Q_SIGNALS:
    void cautat();

private:
    void _redraw();

    QJsonArray m_clienti;
    bool m_loading = false;
};

// One invoice, new or stored: payer, dates, series, the invoice's rate, lines and remarks;
// saved as a draft or issued. A stored one exports its PDF, an issued one its e-invoice.
// It closes with true only after a successful save.
class CantinaFacturaFormScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaFacturaFormScreen)
public:
    struct Stare
    {
        std::optional<int> idClient;
        QString numeClient;
        QString stare = QStringLiteral("ciorna");
        QString dataFactura;
        QString dataScadenta;
        QList<cantina::_Linie> linii;
        Zecimal cotaTva = Zecimal::intreg(21);
        QJsonArray serii;
        QString serie;
        bool loading = false;
        bool saving = false;
        QString eroareIncarcare;   // an existing invoice that did not load: no form
    };

    explicit CantinaFacturaFormScreen(std::optional<int> idFactura, QWidget *parent = nullptr);
    ~CantinaFacturaFormScreen() override;

    const Stare &stare() const { return m_stare; }
    std::optional<int> idFactura() const { return m_id; }
    // Tests answer the save dialog themselves.
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }
    // The picked payer, as `_alegeClient` takes it.
    void setClient(const QJsonObject &client);
    void setDate(const QString &dataFactura, const QString &dataScadenta);
    // A rate chosen in "TVA factură": the invoice's and every line's.
    void alegeCota(const Zecimal &cota);
    void alegeSerie(const QString &serie);
    void adaugaLinie();
    void stergeLinie(int index);
    void detaseazaProdus(int index);
    void aplicaProdus(int index, const QJsonObject &produs);

    QCoro::Task<> _init();
    // Refused, nothing sent, without a payer or while a line holds a value that is no number
    // (the line and field named, the focus there).
    QCoro::Task<> _salveaza(QString stare);
    // "Șterge linia": a line that holds data goes only once the question is answered "Șterge".
    QCoro::Task<> _alegeProdus(int index);
    QCoro::Task<> _alegeClient();
    QCoro::Task<> _exportPdf();
    QCoro::Task<> _descarcaXml();

Q_SIGNALS:
    void incarcat();
    void salvareTerminata();
    void exportTerminat();

private:
    QWidget *_construiesteForm();
    QWidget *_linieCard(int index);
    QWidget *_dateField(const QString &eticheta, const QString &nume, bool scadenta);
    void _redraw();
    void _redrawLinii();
    void _redrawTotaluri();
    // What a save would send, and the rate: the guard compares it with what was loaded.
    QJsonObject _instantaneu() const;

    std::optional<int> m_id;
    Stare m_stare;
    QJsonObject m_incarcat;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    QStackedWidget *m_pagini = nullptr;
    QLabel *m_textEroare = nullptr;
    QToolButton *m_pdf = nullptr;
    QToolButton *m_xml = nullptr;
    QWidget *m_emisa = nullptr;
    QLabel *m_client = nullptr;
    kit::ButonData *m_dataFactura = nullptr;
    kit::ButonData *m_dataScadenta = nullptr;
    QComboBox *m_serie = nullptr;
    QComboBox *m_cota = nullptr;
    QVBoxLayout *m_linii = nullptr;
    QLabel *m_totFara = nullptr;
    QLabel *m_totTva = nullptr;
    QLabel *m_total = nullptr;
    QPlainTextEdit *m_observatii = nullptr;
    QPushButton *m_ciorna = nullptr;
    QPushButton *m_emite = nullptr;
};
