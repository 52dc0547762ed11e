/*
 * Declares the form page for minutes, opened with a record to edit or with nullopt for a new one.
 * Its state is split between m_f and the input widgets, and formular() joins the two.
 */
#pragma once

#include "core/adrese_pv/adrese_pv_logic.h"
#include "screens/adrese_pv/formular_document_screen.h"

// Minutes created or edited on a page of their own; the client is required and the contract
// chooser offers the chosen client's contracts.
class ProcesVerbalFormScreen final : public FormularDocumentScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcesVerbalFormScreen)
public:
    explicit ProcesVerbalFormScreen(std::optional<ProcesVerbal> pv, QWidget *parent = nullptr);
    ~ProcesVerbalFormScreen() override;

    // The contracts of the latest chooser query; empty until one has run.
    const QList<Contract> &contracteOferite() const { return m_oferiteContracte; }
    contracte::FormularPv formular() const;

    void alegeClient(const Client &client);
    void alegeContract(std::optional<Contract> contract);
    QCoro::Task<> _incarcaDate();
    QCoro::Task<> _salveaza() override;

private:
    void _construieste();

    std::optional<ProcesVerbal> m_editat;
    // Holds the loaded values and the current client, contract and category; text typed by the
    // user isn't written back here.
    contracte::FormularPv m_f;
    QList<Contract> m_contracte;
    // Must match the labels last given to the chooser, position by position.
    QList<Contract> m_oferiteContracte;
    // The widget pointers are null until _construieste() runs, which is why the public methods
    // test for null first.
    QLineEdit *m_numar = nullptr;
    kit::TextCrescator *m_titlu = nullptr;
    QLineEdit *m_an = nullptr;
    QLineEdit *m_valoare = nullptr;
    QPlainTextEdit *m_observatii = nullptr;
    contracte_ui::LinieData *m_data = nullptr;
    QComboBox *m_luna = nullptr;
    QComboBox *m_moneda = nullptr;
    QComboBox *m_status = nullptr;
    kit::CampCautare *m_client = nullptr;
    kit::CampCautare *m_contract = nullptr;
    QToolButton *m_stergeContract = nullptr;
};
