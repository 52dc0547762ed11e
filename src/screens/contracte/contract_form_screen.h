/*
 * Declares the widget behind a contract's form, which holds the values, the lists to choose from
 * and the controls that show them. The optional contract passed at construction separates an edit
 * from a new entry. Loading and saving are coroutines, so the event loop can go on running while
 * they wait, and two flags let callers ask whether either is under way.
 */
#pragma once

#include "core/contracte/contract_form_logic.h"
#include "models/contracte_models.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

// Declarations are enough here because the header holds pointers to these types; code that calls
// into them needs their full headers.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace kit {
class CampCautare;
class GardaModificari;
class TextCrescator;
} // namespace kit
namespace contracte_ui {
class LinieData;
} // namespace contracte_ui

// A contract created or edited on a page of its own: the general fields, the periods, the
// value and, for an employment or an inspection category, their sections. `salvat` tells
// the page below that the back office took it.
class ContractFormScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContractFormScreen)
public:
    explicit ContractFormScreen(std::optional<Contract> contract, QWidget *parent = nullptr);
    ~ContractFormScreen() override;

    // m_loading starts out true, so a screen just built reports itself as loading before
    // _incarcaDate has run.
    bool loading() const { return m_loading; }
    bool saving() const { return m_saving; }
    // This getter and the next return references into the screen, so copy the list if it must
    // outlive the screen or stay unchanged across a co_await.
    const QList<Client> &clienti() const { return m_clienti; }
    const QList<CategorieContract> &categorii() const { return m_categorii; }
    // The form as typed and chosen now.
    contracte::FormularContract formular() const;

    // Takes a client outright, so it can replace the choice but not clear it, while the next two
    // also accept an empty optional.
    void alegeClient(const Client &client);
    void alegeCategorie(std::optional<CategorieContract> categorie);
    void alegeCadru(std::optional<Client> cadru);
    QCoro::Task<> _incarcaDate();
    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void salvat();

private:
    void _construieste();
    void _verificaNumere();
    // True once the back office took the contract.
    QCoro::Task<bool> _trimite();
    void _aratSectiuni();
    void _aratEroare(const QMap<QString, QString> &erori);
    void _aratSalvare();
    QLineEdit *_linie(const QString &cheie, QWidget *parent);
    QWidget *_camp(const QString &eticheta, QWidget *control, const QString &cheie, QWidget *parent);

    std::optional<Contract> m_editat;
    contracte::FormularContract m_f;
    QList<Client> m_clienti;
    QList<CategorieContract> m_categorii;
    QList<Client> m_oferiteClienti;
    QList<CategorieContract> m_oferiteCategorii;
    QList<Client> m_oferiteCadre;
    bool m_loading = true;
    bool m_saving = false;
    kit::GardaModificari *m_garda = nullptr;

    QStackedWidget *m_pagini = nullptr;
    QWidget *m_incarcare = nullptr;
    QWidget *m_pagina = nullptr;
    // Look a key up with value(): it gives null for an unknown key, where operator[] would insert
    // a null entry.
    QMap<QString, QLineEdit *> m_linii;
    QMap<QString, QLabel *> m_erori;
    kit::TextCrescator *m_titlu = nullptr;
    QPlainTextEdit *m_observatii = nullptr;
    kit::TextCrescator *m_locMunca = nullptr;
    kit::CampCautare *m_client = nullptr;
    kit::CampCautare *m_categorie = nullptr;
    QToolButton *m_stergeCategorie = nullptr;
    kit::CampCautare *m_cadru = nullptr;
    contracte_ui::LinieData *m_dataInregistrare = nullptr;
    contracte_ui::LinieData *m_dataInceput = nullptr;
    contracte_ui::LinieData *m_dataSfarsit = nullptr;
    contracte_ui::LinieData *m_dataRegistru = nullptr;
    QComboBox *m_periodicitate = nullptr;
    QCheckBox *m_regenerare = nullptr;
    QComboBox *m_moneda = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_durata = nullptr;
    QComboBox *m_norma = nullptr;
    QComboBox *m_tipInspectie = nullptr;
    QComboBox *m_gradVizat = nullptr;
    QWidget *m_sectiuneCim = nullptr;
    QWidget *m_sectiuneInspectie = nullptr;
    QPushButton *m_salveazaJos = nullptr;
    QToolButton *m_salveazaSus = nullptr;
};
