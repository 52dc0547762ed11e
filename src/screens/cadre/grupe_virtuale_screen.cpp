/*
 * Lists the teacher's work groups as cards and starts what can be done with them: create, rename,
 * delete, edit the pupils, open. _load fetches groups and subjects into m_stare, and _deseneaza
 * turns m_stare into the ring, the error page or the cards. A save or a delete ends in a new _load
 * instead of patching the list in place. Other pages opened from here lead back to reincarca
 * through their signals. Each coroutine holds a QPointer to the screen and checks it after a wait,
 * since the screen can be closed meanwhile.
 */
#include "screens/cadre/grupe_virtuale_screen.h"

#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/cereri_impreuna.h"
#include "screens/cadre/grupa_detail_screen.h"
#include "screens/cadre/grupa_form_dialog.h"
#include "screens/cadre/grupa_membri_editor_screen.h"
#include "screens/cadre/grupe_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace grupe_ui;

namespace {

// Page numbers of m_stack, in the order in which the constructor adds the pages: ring 0, error 1,
// list 2.
struct PaginaGrupe
{
    enum : int { Incarcare, Eroare, Lista };
};   // the first two as grupe_ui expects them

} // namespace

GrupeVirtualeScreen::GrupeVirtualeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"grupeVirtualeScreen"_s);
    const kit::BaraEcran bara = kit::baraEcran(u"Grupele mele de lucru"_s, this);
    QToolButton *reload = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(reload, &QToolButton::clicked, this, &GrupeVirtualeScreen::reincarca);
    bara.layout->addWidget(reload);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);
    m_stack->addWidget(kit::paginaInel(m_stack));
    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 64);
    m_stack->addWidget(eroare.pagina);
    m_eroare = eroare.text;
    connect(eroare.reincearca, &QPushButton::clicked, this, &GrupeVirtualeScreen::reincarca);
    m_lista = paginaLista(m_stack);

    // A direct child of the screen and in no layout, so it floats over the list. _aseazaButon has
    // to place it on each resize.
    m_nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 20), u"Grupă nouă"_s, this);
    m_nou->setObjectName(u"grupaNoua"_s);
    m_nou->setCursor(Qt::PointingHandCursor);
    kit::varianta(m_nou, kit::Varianta::succes);
    m_nou->setStyleSheet(u"QPushButton{border-radius:20px;}"_s);
    connect(m_nou, &QPushButton::clicked, this, [this] { showFormDialog(std::nullopt); });

    reincarca();
}

// Starts a load without waiting for it. It may be called while another load runs, because _load
// drops the older reply.
void GrupeVirtualeScreen::reincarca()
{
    kit::ruleazaFundal(_load());
}

// Fetches groups and subjects together and shows them only if both arrive. On a failure the data
// loaded earlier stays in m_stare behind the error page.
QCoro::Task<> GrupeVirtualeScreen::_load()
{
    // A newer load makes this one's reply stale.
    const int cerere = m_cereri.urmatoarea();
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    QPointer<GrupeVirtualeScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();

    // Both calls are made before the first wait, so the two requests can overlap.
    auto raw = api->getGrupeVirtualeRaw();
    auto discipline = api->getSubjects();
    std::optional<QString> eroare;
    grupe_logic::ListaGrupe date;
    QList<Subject> d;
    try {
        // The reply is read inside the try as well, so an exception from citesteLista ends up on
        // the error page just like one from the request.
        date = grupe_logic::citesteLista(co_await std::move(raw));
    } catch (const std::exception &x) {
        eroare = grupe_logic::mesajEroare(x);
    }
    cadre::CereriImpreuna cereri;
    // The subjects are awaited even when the groups have failed. The groups' error then wins, as
    // the other is taken only when there is none yet.
    d = co_await cereri.valoare(std::move(discipline));
    if (!eroare)
        eroare = cereri.eroare();
    // If a second load starts while the first is waiting, the first returns here without clearing
    // loading; the second is still on its way and will clear it. The pointer is checked first
    // because m_cereri belongs to the screen.
    if (!self || !m_cereri.eUltima(cerere))
        co_return;
    if (eroare) {
        m_stare.eroare = eroare;
    } else {
        m_stare.date = std::move(date);
        m_stare.discipline = std::move(d);
    }
    m_stare.loading = false;
    _deseneaza();
    Q_EMIT incarcat();
}

// Draws the page for the present m_stare. A load passes here twice, once with loading set and once
// with the result, and m_loc.dupa runs only on the second pass.
void GrupeVirtualeScreen::_deseneaza()
{
    m_nou->setEnabled(!m_stare.loading);
    // Noted once, before the loading page hides the cards; given back after the last redraw.
    if (!m_locNotat)
        m_loc.inainte();
    // Stays true from the first loading draw to the result. A second load begun in between draws
    // the ring again but does not note the place anew, when the cards are already hidden.
    m_locNotat = m_stare.loading;
    if (m_stare.loading) {
        m_stack->setCurrentIndex(PaginaGrupe::Incarcare);
        return;
    }
    // Loading is passed as false because that case has returned above. What is left is the error
    // page or, when there is no error, the list.
    const bool gata = !kit::incarcareSauEroare(m_stack, false, m_stare.eroare, m_eroare);
    if (gata)
        _deseneazaLista();
    m_loc.dupa();
}

// Finds a card by its object name and gives null when the list holds no group.
QWidget *GrupeVirtualeScreen::_primulCard() const
{
    return m_stack->findChild<QWidget *>(u"cardGrupa"_s);
}

void GrupeVirtualeScreen::_deseneazaLista()
{
    // The layout is emptied first, since the info card, the group cards and the stretch are all
    // added again on every draw.
    kit::goleste(m_lista);
    auto *info = new QFrame;
    info->setObjectName(u"cardInfo"_s);
    kit::suprafata(info, kit::Suprafata::succes);
    auto *il = new QHBoxLayout(info);
    auto *icon = new QLabel(info);
    icon->setPixmap(kit::pixmapPictograma(u"info"_s, AppTheme::success, 28));
    il->addWidget(icon, 0, Qt::AlignTop);
    QLabel *text = eticheta(u"O grupă de lucru adună elevi din mai multe clase în care predați (ex. Engleză avansați). "
                            u"O folosiți ca pe o clasă: notare și absențe, fără să căutați elevii prin fiecare clasă. "
                            u"Grupa nu apare în catalog; nota ajunge în catalogul clasei elevului."_s,
                            info);
    text->setWordWrap(true);
    il->addWidget(text, 1);
    m_lista->addWidget(info);

    if (m_stare.date.grupe.isEmpty()) {
        auto *gol = new QFrame;
        gol->setObjectName(u"cardGol"_s);
        kit::suprafata(gol, kit::Suprafata::card);
        auto *gl = new QVBoxLayout(gol);
        QLabel *t = eticheta(u"Nu aveți încă nicio grupă. Apăsați „Grupă nouă\"."_s, gol, 0, false, u"grey"_s);
        t->setObjectName(u"textGol"_s);
        t->setAlignment(Qt::AlignCenter);
        gl->addWidget(t);
        m_lista->addWidget(gol);
    }
    for (const GrupaVirtuala &grupa : m_stare.date.grupe)
        m_lista->addWidget(_card(grupa));
    // The stretch takes the spare height, so a few cards stay at the top at their own size.
    m_lista->addStretch();
    m_stack->setCurrentIndex(PaginaGrupe::Lista);
}

// Builds one card without a parent; the list's layout gives it one when the caller adds it. The
// handlers copy the group, because a reload replaces the list the reference points into.
QWidget *GrupeVirtualeScreen::_card(const GrupaVirtuala &grupa)
{
    auto *card = new kit::CardClic;
    card->setObjectName(u"cardGrupa"_s);
    card->setProperty("nume", grupa.nume);
    card->setProperty("idGrupa", grupa.id);
    const QString cheie = QString::number(grupa.id);
    // The focus keys are made from the group's id, so a rebuilt card carries the same ones as
    // before. Group 7 has "cardGrupa:7", "elevi:7" and "maiMulte:7".
    card->setProperty("locFocus", QString(u"cardGrupa:"_s + cheie));
    card->setCursor(Qt::PointingHandCursor);
    kit::suprafata(card, kit::Suprafata::card);
    auto *layout = new QHBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(cercPictograma(grupa.simultan ? u"merge"_s : u"people"_s, 40,
                                     grupa.simultan ? kChihlimbar : kVerdeInchis, card));

    auto *texte = new QVBoxLayout;
    auto *rand = new QHBoxLayout;
    rand->addWidget(eticheta(grupa.nume, card, 0, true));
    if (grupa.simultan) {
        QLabel *tag = eticheta(u"SIMULTAN"_s, card, 7, true, u"white"_s);
        tag->setObjectName(u"tagSimultan"_s);
        kit::insigna(tag, kit::Ton::avertisment);
        rand->addWidget(tag);
    }
    rand->addStretch();
    texte->addLayout(rand);
    QLabel *subtitlu = eticheta(grupe_logic::subtitluGrupa(grupa), card, 9, false, u"grey"_s);
    subtitlu->setObjectName(u"subtitluGrupa"_s);
    subtitlu->setWordWrap(true);
    texte->addWidget(subtitlu);
    layout->addLayout(texte, 1);

    auto *elevi = new QPushButton(kit::pictograma(u"group_add"_s, AppTheme::primary, 18), u"Elevi"_s, card);
    elevi->setObjectName(u"elevi"_s);
    elevi->setProperty("locFocus", QString(u"elevi:"_s + cheie));
    elevi->setFlat(true);
    connect(elevi, &QPushButton::clicked, this, [this, grupa] { editeazaMembri(grupa); });
    layout->addWidget(elevi);

    auto *maiMulte = new QToolButton(card);
    maiMulte->setObjectName(u"maiMulte"_s);
    maiMulte->setProperty("locFocus", QString(u"maiMulte:"_s + cheie));
    maiMulte->setText(u"⋮"_s);
    maiMulte->setToolTip(u"Mai multe"_s);
    // The button has no action of its own, so a press opens the menu at once.
    maiMulte->setPopupMode(QToolButton::InstantPopup);
    auto *meniu = new QMenu(maiMulte);
    QAction *editeaza = meniu->addAction(u"Redenumește / disciplină"_s);
    editeaza->setObjectName(u"editeaza"_s);
    connect(editeaza, &QAction::triggered, this, [this, grupa] { showFormDialog(grupa); });
    QAction *sterge = meniu->addAction(kit::pictograma(u"delete"_s, AppTheme::error, 18), u"Șterge grupa"_s);
    sterge->setObjectName(u"sterge"_s);
    connect(sterge, &QAction::triggered, this, [this, grupa] { confirmDelete(grupa); });
    maiMulte->setMenu(meniu);
    layout->addWidget(maiMulte);

    card->onClick = [this, grupa] { deschideGrupa(grupa); };
    return card;
}

// Opens the form empty for a new group or filled for an existing one. A new group is refused while
// loading, as the form is built from the subjects and groups in m_stare.
void GrupeVirtualeScreen::showFormDialog(std::optional<GrupaVirtuala> grupa)
{
    if (m_stare.loading && !grupa)
        return;
    auto *dialog = new GrupaFormDialog(grupe_logic::FormularGrupa(std::move(grupa), m_stare.discipline, m_stare.date),
                                       this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The request is copied out of the form while the dialog still exists. The dialog deletes
    // itself after closing, so the save must not refer to it.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const grupe_logic::CerereSalvare cerere = dialog->formular().cerere();
        kit::ruleazaFundal(_salveaza(cerere));
    });
    dialog->open();
}

// Saves, reloads, then decides what comes next. After a failed save there is no reload and the
// list stays as it was.
QCoro::Task<> GrupeVirtualeScreen::_salveaza(grupe_logic::CerereSalvare cerere)
{
    QPointer<GrupeVirtualeScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    int id = 0;
    try {
        id = co_await api->saveGrupaVirtuala(cerere.id, cerere.idDisciplina, cerere.nume, cerere.simultan);
    } catch (const std::exception &x) {
        if (self)
            _snack(grupe_logic::mesajEroare(x), true);
        co_return;
    }
    if (!self)
        co_return;
    // The reload comes before the next step because urmareSalvare is given the groups held in
    // m_stare. The screen may be closed during this wait too, hence the second check.
    co_await _load();
    if (!self)
        co_return;
    // The outcome is either to go straight on to choosing the group's pupils or just to show a
    // message.
    const grupe_logic::UrmareSalvare urmare = grupe_logic::urmareSalvare(cerere, id, m_stare.date.grupe);
    if (urmare.tip == grupe_logic::UrmareSalvare::Tip::Membri)
        editeazaMembri(urmare.grupa);
    else
        _snack(urmare.mesaj);
}

void GrupeVirtualeScreen::confirmDelete(const GrupaVirtuala &grupa)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"confirmareStergere"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Șterge grupa"_s);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(eticheta(u"Șterge grupa"_s, dialog, 14, true));
    QLabel *text = eticheta(grupe_logic::textStergere(grupa), dialog);
    text->setObjectName(u"textStergere"_s);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *buttons = kit::subsolDialog(dialog);
    buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    // Destructive, not the proceeding button: Enter never deletes the group.
    QPushButton *sterge = buttons->addButton(u"Șterge"_s, QDialogButtonBox::DestructiveRole);
    sterge->setObjectName(u"sterge"_s);
    kit::varianta(sterge, kit::Varianta::pericol);
    // The button box does not send accepted for a destructive button, so its click is connected to
    // the dialog directly.
    connect(sterge, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The group is copied because open returns at once, and the caller's reference may be gone
    // when the user answers.
    connect(dialog, &QDialog::accepted, this, [this, grupa] {
        kit::ruleazaFundal(_sterge(grupa));
    });
    dialog->open();
}

// Deletes the group and reloads only on success. The message is shown before the reload, so it
// does not wait for the new list.
QCoro::Task<> GrupeVirtualeScreen::_sterge(GrupaVirtuala grupa)
{
    QPointer<GrupeVirtualeScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    try {
        co_await api->deleteGrupaVirtuala(grupa.id);
    } catch (const std::exception &x) {
        if (self)
            _snack(grupe_logic::mesajEroare(x), true);
        co_return;
    }
    if (!self)
        co_return;
    _snack(u"Grupa a fost ștearsă"_s);
    co_await _load();
}

// Opens the pupils' editor. Only a save there triggers a reload; leaving without saving changes
// nothing in this list.
void GrupeVirtualeScreen::editeazaMembri(const GrupaVirtuala &grupa)
{
    QPointer<GrupeVirtualeScreen> self(this);
    // The page is built by a function that kit::deschide is handed, so it holds a guarded pointer
    // and connects only if this screen still exists.
    kit::deschide([self, grupa](QWidget *parent) -> QWidget * {
        auto *editor = new GrupaMembriEditorScreen(grupa, parent);
        if (self)
            connect(editor, &GrupaMembriEditorScreen::salvat, self.data(), &GrupeVirtualeScreen::reincarca);
        return editor;
    });
}

// Opens the group's own page. The reload hangs on its destruction and not on a particular signal,
// so it follows however that page is closed.
void GrupeVirtualeScreen::deschideGrupa(const GrupaVirtuala &grupa)
{
    QPointer<GrupeVirtualeScreen> self(this);
    kit::deschide([self, grupa](QWidget *parent) -> QWidget * {
        auto *detaliu = new GrupaDetailScreen(grupa, parent);
        // Whatever happened there, the counts may have changed.
        if (self)
            connect(detaliu, &QObject::destroyed, self.data(), &GrupeVirtualeScreen::reincarca);
        return detaliu;
    });
}

// Shows the message on this screen, red for a failure and green otherwise, and passes it to
// listeners too.
void GrupeVirtualeScreen::_snack(const QString &text, bool eroare)
{
    Q_EMIT mesajAfisat(text, eroare);
    kit::snack(this, text, eroare ? kit::kRosu : kit::kVerde);
}

void GrupeVirtualeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _aseazaButon();
}

// Puts the button 24 pixels from the right and bottom edges. In an 800 by 600 screen a 140 by 40
// button lands at 636, 536. The size is settled first because the position is worked out from it,
// and raise keeps the button above the list.
void GrupeVirtualeScreen::_aseazaButon()
{
    m_nou->adjustSize();
    m_nou->move(width() - m_nou->width() - 24, height() - m_nou->height() - 24);
    m_nou->raise();
}
