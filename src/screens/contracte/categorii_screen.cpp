/*
 * Shows the contract categories as searchable cards and opens one form for adding or editing them.
 * A load fills `m_stare.toate`, then derives from it the search texts and one card per category,
 * both in the same order. The search yields places in that order, which pick the shown categories
 * for `m_stare.afisate` and the cards to draw, so a row number on screen leads back to the right
 * category. A saved form starts a new load instead of patching the lists.
 */
#include "screens/contracte/categorii_screen.h"

#include "foundation/api_errors.h"
#include "core/contracte/categorii_logic.h"
#include "core/contracte/contracte_service.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/campuri_formular.h"
#include "widgets/lista_carduri.h"
#include "widgets/dialog_salvare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Appends a label, the field and a 10 pixel gap to `layout`. `parent` owns the field, so the
// returned pointer is valid only while that parent lives.
kit::TextCrescator *campCategorie(const QString &eticheta, const QString &nume, const QString &text,
                                  QVBoxLayout *layout, QWidget *parent)
{
    layout->addWidget(kit::etichetaCamp(eticheta, parent));
    auto *t = new kit::TextCrescator(parent);
    t->setObjectName(nume);
    t->setText(text);
    // No padding above or below: the field counts its own height.
    t->setStyleSheet(u"QTextEdit{border:1px solid #9E9E9E;border-radius:12px;padding:0 6px;}"_s);
    layout->addWidget(t);
    layout->addSpacing(10);
    return t;
}

} // namespace

CategoriiScreen::CategoriiScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"categoriiScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);
    m_cautare = contracte_ui::campCautare(u"Caută categorie (tip, obiect, descriere...)"_s, u"cautareCategorii"_s, this);
    root->addWidget(m_cautare);
    QWidget *gol = contracte_ui::mesajCentrat(u"Nicio categorie"_s, u"golCategorii"_s, this);
    // `_construiesteLista` rewrites this label's text, so the name looked up here must stay the
    // one given to `mesajCentrat` above.
    m_gol = gol->findChild<QLabel *>(u"golCategorii"_s);
    m_pagini = new contracte_ui::PaginiLista(gol, [this] { kit::ruleazaFundal(_incarca()); }, this, true);
    kit::ListaCarduri *lista = m_pagini->lista();
    lista->setObjectName(u"listaCategorii"_s);
    lista->setAccessibleName(u"Categorii"_s);
    // Enter (or a click) on a category edits it, as its pencil does.
    connect(lista, &kit::ListaCarduri::deschide, this, [this](int rand) { _formular(m_stare.afisate.at(rand)); });
    // The action's name is ignored: whichever it is, the row's category opens in the form.
    connect(lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        _formular(m_stare.afisate.at(rand));
    });
    root->addWidget(m_pagini, 1);
    m_plus = contracte_ui::butonPlus(u"plusCategorie"_s, this);
    connect(m_plus, &QToolButton::clicked, this, [this] { _formular(std::nullopt); });
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
    // `loading` starts as true, so this first call shows the waiting state before the load begins.
    _construiesteLista();
    kit::ruleazaFundal(_incarca());
}

CategoriiScreen::~CategoriiScreen() = default;

QCoro::Task<> CategoriiScreen::_incarca()
{
    auto sarcina = contracte_ui::incarcaSectiune(this, m_cereri, &contracte::ContracteService::getCategorii,
                                                 m_stare.loading, m_stare.toate, m_stare.eroare,
                                                 [this] { _construiesteLista(); });
    // A result that is no longer current ends the coroutine here, before any member is touched.
    const contracte_ui::IncarcareSectiune citire = co_await std::move(sarcina);
    if (!citire.curenta)
        co_return;
    // Texts and cards are rebuilt together from the same `toate`, before `_filtreaza` uses places
    // in them. Rebuilding only one would make a place found by the search point to another
    // category's card.
    m_texte = contracte::CautareCategorii(m_stare.toate);
    m_carduri.clear();
    m_carduri.reserve(m_stare.toate.size());
    for (const CategorieContract &c : std::as_const(m_stare.toate))
        m_carduri.append(contracte_ui::randEditabil(c.id ? QVariant(*c.id) : QVariant(), u"category"_s, c.tip,
                                                    c.obiect.value_or(QString()), u"editCategorie"_s));
    _filtreaza();
    if (!citire.exceptie.isEmpty())
        kit::snack(this, u"Eroare: "_s + citire.exceptie, contracte_ui::kRosu);
}

// Puts the kept categories in `afisate`, row by row as on screen. With five categories and a
// search that keeps places 1 and 3, row 0 is `toate[1]` and row 1 is `toate[3]`; the click
// handlers rely on that match.
void CategoriiScreen::_filtreaza()
{
    m_afisate = m_texte.pastrate(m_cautare->text());
    if (m_afisate.size() == m_stare.toate.size()) {
        m_stare.afisate = m_stare.toate;
    } else {
        m_stare.afisate.clear();
        m_stare.afisate.reserve(m_afisate.size());
        for (qsizetype i : std::as_const(m_afisate))
            m_stare.afisate.append(m_stare.toate.at(i));
    }
    _construiesteLista();
}

// Waiting wins over an error, and an error over the cards. The cards come from `m_afisate` and
// `m_carduri`, so a new filter must be computed before calling this.
void CategoriiScreen::_construiesteLista()
{
    if (m_stare.loading)
        return m_pagini->arataIncarcare();
    if (m_stare.eroare)
        return m_pagini->arataEroare(*m_stare.eroare);
    // An empty list reads differently when a search is typed, since categories may exist that
    // don't match it.
    m_gol->setText(m_cautare->text().isEmpty() ? u"Nicio categorie"_s : u"Niciun rezultat"_s);
    // Every category kept: the cards of the load, shared instead of copied one by one.
    QList<kit::RandCard> randuri;
    if (m_afisate.size() == m_carduri.size()) {
        randuri = m_carduri;
    } else {
        randuri.reserve(m_afisate.size());
        for (qsizetype i : std::as_const(m_afisate))
            randuri.append(m_carduri.at(i));
    }
    m_pagini->arataRanduri(std::move(randuri));
    // Keeps the floating button above the pages in the stacking order.
    m_plus->raise();
}

// Without a category the form adds one, otherwise it edits the one given. `open()` returns at once
// and the dialog deletes itself on closing, so callers must not keep the returned pointer past
// that.
kit::DialogSalvare *CategoriiScreen::_formular(std::optional<CategorieContract> categorie)
{
    auto *dialog = new kit::DialogSalvare(categorie ? u"Editează categorie"_s : u"Categorie nouă"_s, 400, this);
    dialog->setObjectName(u"formularCategorie"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QVBoxLayout *l = dialog->continut();
    l->addWidget(kit::titluInDialog(dialog->windowTitle(), dialog));
    l->setSpacing(2);
    kit::TextCrescator *tip = campCategorie(u"Tip contract *"_s, u"tipCategorieForm"_s,
                                            categorie ? categorie->tip : QString(), l, dialog);
    kit::TextCrescator *obiect = campCategorie(u"Obiect contract"_s, u"obiectCategorieForm"_s,
                                               categorie ? categorie->obiect.value_or(QString()) : QString(), l, dialog);
    kit::TextCrescator *descriere =
        campCategorie(u"Descriere"_s, u"descriereCategorieForm"_s,
                      categorie ? categorie->descriere.value_or(QString()) : QString(), l, dialog);
    // Room for two lines plus 14 pixels: a line spacing of 17 gives a minimum of 48.
    descriere->setMinimumHeight(descriere->fontMetrics().lineSpacing() * 2 + 14);
    l->addStretch(1);
    // The category is captured by value, as the parameter is gone by the time the user saves. The
    // fields are plain pointers, valid as long as the dialog that owns them.
    dialog->setSalvare([categorie, tip, obiect, descriere]() -> QCoro::Task<> {
        const CategorieContract corp = contracte::corpCategorie(categorie, tip->text(), obiect->text(), descriere->text());
        QJsonObject raspuns;
        if (categorie)
            raspuns = co_await contracte::ContracteService::updateCategorie(corp);
        else
            raspuns = co_await contracte::ContracteService::addCategorie(corp);
        // Only a JSON `true` counts as success; a missing value, 1 or the text "true" is a
        // refusal, reported by throwing with the server's message.
        if (raspuns.value(u"success"_s) != QJsonValue(true))
            throw ApiMesajError(u"Eroare: "_s + raspuns.value(u"message"_s).toString());
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(dialog->butonSalveaza());
    // Cancelling does not emit `accepted`, so it leaves the list as it is.
    connect(dialog, &QDialog::accepted, this, [this] { kit::ruleazaFundal(_incarca()); });
    dialog->open();
    return dialog;
}
