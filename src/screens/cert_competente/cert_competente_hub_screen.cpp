/*
 * Draws one clickable card for each entry of the category table and opens the matching screen when
 * a card is pressed. The constructor lays the cards out in table order and gives each a callback
 * holding its own category. That callback leads to _deschide, which chooses between the separate
 * screen for the "profesional" code and the certificate list shared by the other categories.
 */
#include "screens/cert_competente/cert_competente_hub_screen.h"

#include "core/router.h"
#include "screens/cert_competente/cert_lingvistic_lista_screen.h"
#include "screens/diplome/atestat_profesional_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

_CardCategorie::_CardCategorie(const CertCategorie &categorie, QWidget *parent) : kit::CardClic(parent)
{
    // The name carries the category code, for example "card_digital", so each card can be told
    // apart by it.
    setObjectName(u"card_"_s + categorie.code);
    setCursor(Qt::PointingHandCursor);
    kit::suprafata(this, kit::Suprafata::card);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(16);
    auto *disc = new QLabel(this);
    disc->setFixedSize(56, 56);
    disc->setAlignment(Qt::AlignCenter);
    disc->setPixmap(kit::pixmapPictograma(categorie.icon, Qt::white, 30));
    kit::cercInCuloare(disc, categorie.colour, 56);
    l->addWidget(disc);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(4);
    auto *titlu = new QLabel(categorie.title, this);
    titlu->setObjectName(u"titluCategorie"_s);
    titlu->setStyleSheet(u"font-size: 18px; font-weight: bold; border: none;"_s);
    auto *descriere = new QLabel(categorie.description, this);
    descriere->setWordWrap(true);
    kit::ton(descriere, kit::Ton::secundar);
    descriere->setStyleSheet(u"font-size:13px;"_s);
    texte->addWidget(titlu);
    texte->addWidget(descriere);
    // The text column takes all the spare width, which keeps the disc at the left edge and the
    // chevron at the right.
    l->addLayout(texte, 1);
    auto *chevron = new QLabel(this);
    chevron->setPixmap(kit::pixmapPictograma(u"chevron_right"_s, QColor(0xFF757575), 28));
    chevron->setStyleSheet(u"border: none;"_s);
    l->addWidget(chevron);
}

CertCompetenteHubScreen::CertCompetenteHubScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"certCompetenteHubScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Certificate de competențe"_s, this).bara);

    auto *scroll = kit::zonaDerulata(this);
    auto *continut = new QWidget(scroll);
    auto *centru = new QHBoxLayout(continut);
    auto *coloana = new QWidget(continut);
    coloana->setMaximumWidth(880);
    auto *l = new QVBoxLayout(coloana);
    l->setSpacing(12);
    auto *intro = new QLabel(u"Absolvenții de liceu primesc trei categorii de certificate de competențe.\n"
                             u"Fiecare are un certificat tipizat (overprint, ca diploma de bacalaureat) și un "
                             u"supliment descriptiv."_s,
                             coloana);
    intro->setWordWrap(true);
    kit::ton(intro, kit::Ton::normal);
    intro->setStyleSheet(u"font-size:14px;"_s);
    l->addWidget(intro);
    for (const CertCategorie &categorie : cert_competente_config::categorii()) {
        auto *card = new _CardCategorie(categorie, coloana);
        // The category is captured by copy, so the callback does not depend on the loop's
        // reference.
        card->onClick = [this, categorie] { _deschide(categorie); };
        l->addWidget(card);
    }
    l->addStretch(1);
    centru->addStretch(1);
    // With a stretch of 100 against 1 on each side, the column gets almost all the width until it
    // reaches its 880 px maximum. Beyond that the two side stretches share the rest: in a 1200 px
    // row about 160 px go to each side, which centres the column.
    centru->addWidget(coloana, 100);
    centru->addStretch(1);
    scroll->setWidget(continut);
    root->addWidget(scroll, 1);
}

// Routes by category code. Only "profesional" has a screen of its own, which takes no category; a
// new table entry would open the list screen unless a branch is added here.
void CertCompetenteHubScreen::_deschide(const CertCategorie &categorie)
{
    if (categorie.code == u"profesional") {
        routerProvider().pushPage([](QWidget *parent) { return new AtestatProfesionalScreen(parent); });
        return;
    }
    // The page builder holds its own copy of the category, since the parameter is a reference that
    // may not outlast this call.
    routerProvider().pushPage([categorie](QWidget *parent) { return new CertLingvisticListaScreen(categorie, parent); });
}
