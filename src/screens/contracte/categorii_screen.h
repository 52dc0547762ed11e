#pragma once

#include "core/contracte/categorii_logic.h"
#include "models/contracte_models.h"
#include "widgets/lista_carduri.h"
#include "widgets/cereri_noi.h"

#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QToolButton;
namespace contracte_ui {
class PaginiLista;
} // namespace contracte_ui
namespace kit {
class DialogSalvare;
} // namespace kit

// The dashboard's "Categorii": the subscriber's contract categories with a search, cards and
// a form for a new or an edited one.
class CategoriiScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoriiScreen)
public:
    explicit CategoriiScreen(QWidget *parent = nullptr);
    ~CategoriiScreen() override;

    struct Stare
    {
        QList<CategorieContract> toate;
        QList<CategorieContract> afisate;
        bool loading = true;
        std::optional<QString> eroare;   // a failed load, shown with "Reîncearcă"
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _incarca();
    void _filtreaza();
    // Opens the form; the list reloads once it has saved.
    kit::DialogSalvare *_formular(std::optional<CategorieContract> categorie);

private:
    void _construiesteLista();

    Stare m_stare;
    // Made with each load: a keystroke picks among them instead of lower-casing and building anew.
    contracte::CautareCategorii m_texte;
    QList<kit::RandCard> m_carduri;   // a card per category of `toate`, in its order
    QList<qsizetype> m_afisate;       // the places in `toate` of the categories shown
    kit::CereriNoi m_cereri;
    QLineEdit *m_cautare = nullptr;
    contracte_ui::PaginiLista *m_pagini = nullptr;
    QLabel *m_gol = nullptr;
    QToolButton *m_plus = nullptr;
};
