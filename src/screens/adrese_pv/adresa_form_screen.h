/*
 * Declares the letter form page, whose inputs are created only after an asynchronous load, so its
 * public methods must cope with being called earlier.
 */
#pragma once

#include "core/adrese_pv/adrese_pv_logic.h"
#include "screens/adrese_pv/formular_document_screen.h"

// A letter created or edited on a page of its own.
class AdresaFormScreen final : public FormularDocumentScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdresaFormScreen)
public:
    // An empty optional means a new letter; a value means that letter is edited.
    explicit AdresaFormScreen(std::optional<Adresa> adresa, QWidget *parent = nullptr);
    ~AdresaFormScreen() override;

    // The form as typed and chosen now.
    contracte::FormularAdresa formular() const;

    // An empty optional removes the client. Does nothing until the inputs exist.
    void alegeClient(std::optional<Client> client);
    QCoro::Task<> _incarcaDate();
    QCoro::Task<> _salveaza() override;

private:
    void _construieste();

    std::optional<Adresa> m_editat;
    contracte::FormularAdresa m_f;
    // This and the pointers below stay null until _construieste.
    QLineEdit *m_numar = nullptr;
    kit::TextCrescator *m_subiect = nullptr;
    kit::TextCrescator *m_destinatar = nullptr;
    QPlainTextEdit *m_observatii = nullptr;
    contracte_ui::LinieData *m_data = nullptr;
    QComboBox *m_status = nullptr;
    kit::CampCautare *m_client = nullptr;
    QToolButton *m_stergeClient = nullptr;
};
