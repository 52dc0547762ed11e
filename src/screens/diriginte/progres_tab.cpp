/*
 * Shows the disciplines as cards on one page of a two-page stack, with a busy bar on the other.
 * Each afiseaza call either switches to the busy bar or rebuilds the cards from the list it is
 * given; nothing of that list is kept as a member. What a card's button needs later is captured in
 * its own connection, and the reload, settings and sheet buttons only emit signals.
 */
#include "screens/diriginte/progres_tab.h"

#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include "core/cadre/student_detail_logic.h"
#include "widgets/card_clic.h"
#include "widgets/zona_derulata.h"
#include "widgets/pictograme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// These are page indexes in m_stack, so they must follow the order of the addWidget calls in the
// constructor: the busy bar is 0, the scrolled list 1.
enum Pagina { Incarcare, Lista };
}

ProgresTab::ProgresTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"progresTab"_s);
    // The selectors compare the boolean property "activ" as the text "true" or "false". Each
    // widget carries its own copy of the property, because a rule matches the widget it names and
    // not the state of its card.
    setStyleSheet(u"#cardDisciplina[activ=\"true\"]{background:white;border-radius:10px;}"
                  u"#cardDisciplina[activ=\"false\"]{background:#F5F5F5;border-radius:10px;}"
                  u"QLabel#insigna{border-radius:20px;background:#E3F2FD;}"
                  u"QLabel#insigna[activ=\"false\"]{background:#E0E0E0;}"
                  u"QLabel#numeDisciplina[activ=\"false\"], QLabel#stareDisciplina{color:grey;}"
                  u"QLabel#stareDisciplina[activ=\"true\"]{color:#2E7D32;}"
                  u"QPushButton#fisa{background:#FB8C00;color:white;border-radius:6px;padding:6px 12px;}"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);

    auto *incarcare = new QWidget(m_stack);
    auto *il = new QVBoxLayout(incarcare);
    auto *bar = new QProgressBar(incarcare);
    bar->setObjectName(u"progresDiscipline"_s);
    // An empty range, with minimum and maximum both 0, makes QProgressBar show a moving busy
    // indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setMaximumWidth(200);
    il->addWidget(bar, 0, Qt::AlignCenter);
    m_stack->addWidget(incarcare);

    auto *scroll = kit::zonaDerulata(m_stack);
    auto *continut = new QWidget(scroll);
    auto *cl = new QVBoxLayout(continut);
    cl->setContentsMargins(12, 12, 12, 12);
    cl->setSpacing(8);
    auto *antet = new QHBoxLayout;
    auto *titlu = new QLabel(u"Disciplinele mele"_s, continut);
    QFont tf = titlu->font();
    tf.setPointSize(16);
    tf.setBold(true);
    titlu->setFont(tf);
    antet->addWidget(titlu, 1);
    // On the desktop the list reloads from this button instead of a pull-down.
    auto *reincarca = new QToolButton(continut);
    reincarca->setObjectName(u"reincarcaDiscipline"_s);
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, AppTheme::primary, 24));
    reincarca->setAccessibleName(reincarca->toolTip());
    connect(reincarca, &QToolButton::clicked, this, &ProgresTab::reincarcaCerut);
    antet->addWidget(reincarca);
    auto *setari = new QToolButton(continut);
    setari->setObjectName(u"gestioneazaDiscipline"_s);
    setari->setIcon(kit::pictograma(u"settings"_s, AppTheme::primary, 24));
    setari->setToolTip(u"Gestionează discipline"_s);
    setari->setAccessibleName(setari->toolTip());
    connect(setari, &QToolButton::clicked, this, &ProgresTab::gestioneazaCerut);
    antet->addWidget(setari);
    cl->addLayout(antet);
    // A layout of its own for the cards, so afiseaza can empty it without touching the header
    // above or the stretch below.
    m_lista = new QVBoxLayout;
    m_lista->setSpacing(8);
    cl->addLayout(m_lista);
    cl->addStretch();
    scroll->setWidget(continut);
    m_stack->addWidget(scroll);
}

void ProgresTab::afiseaza(const QList<QJsonObject> &discipline, bool loading)
{
    // Leaves before the cards are touched: `discipline` is ignored while loading, and the previous
    // cards stay on the hidden page until the next call with `loading` false.
    if (loading) {
        m_stack->setCurrentIndex(Incarcare);
        return;
    }
    // Has to come before anything is added, or each reload would append its cards below the old
    // ones.
    kit::goleste(m_lista);
    const QIcon scoala(u":/assets/icons/scoala.svg"_s);
    // The placeholder goes into the same layout as the cards, so the next call clears it the same
    // way. The loop below then has nothing to do and the list page is shown with this text alone.
    if (discipline.isEmpty()) {
        auto *gol = new QLabel(u"Nu aveți discipline configurate.\nApăsați rotița pentru a adăuga."_s);
        gol->setObjectName(u"golDiscipline"_s);
        gol->setAlignment(Qt::AlignCenter);
        gol->setMinimumHeight(120);
        m_lista->addWidget(gol);
    }
    for (const QJsonObject &d : discipline) {
        const bool activ = elev_detaliu::disciplinaActiva(d);
        const int id = elev_detaliu::idDisciplina(d);
        const QString nume = elev_detaliu::numeDisciplina(d);
        // Created without a parent; adding it to m_lista at the end of the loop body hands it to
        // the widget that owns the layout.
        auto *card = new QFrame;
        card->setObjectName(u"cardDisciplina"_s);
        card->setProperty("activ", activ);
        auto *l = new QHBoxLayout(card);
        l->setContentsMargins(12, 10, 12, 10);
        auto *insigna = new QLabel(card);
        insigna->setFixedSize(40, 40);
        insigna->setAlignment(Qt::AlignCenter);
        // The disabled mode lets QIcon produce a greyed version of the same picture, so no second
        // asset is needed.
        insigna->setPixmap(scoala.pixmap(22, 22, activ ? QIcon::Normal : QIcon::Disabled));
        insigna->setObjectName(u"insigna"_s);
        insigna->setProperty("activ", activ);
        l->addWidget(insigna);
        auto *texte = new QVBoxLayout;
        texte->setSpacing(2);
        auto *numeLabel = new QLabel(nume, card);
        numeLabel->setObjectName(u"numeDisciplina"_s);
        QFont nf = numeLabel->font();
        nf.setWeight(QFont::DemiBold);
        // An inactive discipline is struck through as well as greyed, so its state does not depend
        // on colour alone.
        nf.setStrikeOut(!activ);
        numeLabel->setFont(nf);
        numeLabel->setProperty("activ", activ);
        texte->addWidget(numeLabel);
        auto *stare = new QLabel(activ ? u"Activ în catalog"_s : u"Inactiv (nu apare la notare)"_s, card);
        stare->setObjectName(u"stareDisciplina"_s);
        stare->setProperty("activ", activ);
        QFont sf = stare->font();
        sf.setPointSize(11);
        stare->setFont(sf);
        texte->addWidget(stare);
        l->addLayout(texte, 1);
        // Only active disciplines get the button, so fisaCeruta is never emitted for one that was
        // inactive at the last afiseaza.
        if (activ) {
            auto *fisa = new QPushButton(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18), u"Fișa"_s, card);
            fisa->setObjectName(u"fisa"_s);
            QFont ff = fisa->font();
            ff.setPointSize(12);
            fisa->setFont(ff);
            // `id` and `nume` are captured by value: `d` refers into the caller's list, which may
            // be gone by the time of the click.
            connect(fisa, &QPushButton::clicked, this, [this, id, nume] { Q_EMIT fisaCeruta(id, nume); });
            l->addWidget(fisa);
        }
        m_lista->addWidget(card);
    }
    // The switch comes last, so the busy bar gives way to a list that is already complete.
    m_stack->setCurrentIndex(Lista);
}
