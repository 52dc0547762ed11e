#include "screens/elev/elev_ui.h"

#include "core/app_theme.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace elev_ui {

void TabElev::showEvent(QShowEvent *event)
{
    TabDiriginte::showEvent(event);
    if (!m_pornit) {
        m_pornit = true;
        reincarca();
    }
}

QVBoxLayout *TabElev::paginaLista(bool cuReincarcare)
{
    arataContinut();
    if (cuReincarcare) {
        auto *rand = new QHBoxLayout;
        rand->setContentsMargins(12, 4, 12, 0);
        rand->addStretch(1);
        QToolButton *reincarcaTab = diriginte_ui::butonReincarca(paginaContinut());
        connect(reincarcaTab, &QToolButton::clicked, this, &TabElev::reincarca);
        rand->addWidget(reincarcaTab);
        continut()->addLayout(rand);
    }
    return diriginte_ui::listaDerulata(continut(), paginaContinut());
}

void TabElev::paginaGoala(const QString &icon, const QColor &culoare, const QString &text, const QString &subtitlu,
                          bool cuReincarcare)
{
    QVBoxLayout *l = paginaLista(cuReincarcare);
    l->addStretch(1);
    auto *semn = new QLabel(paginaContinut());
    semn->setPixmap(kit::pixmapPictograma(icon, culoare, 64));
    semn->setAlignment(Qt::AlignCenter);
    l->addWidget(semn);
    QLabel *linieText = textElev(text, paginaContinut(), 12, false, kGri.name());
    linieText->setObjectName(u"textGol"_s);
    linieText->setAlignment(Qt::AlignCenter);
    l->addWidget(linieText);
    if (!subtitlu.isEmpty()) {
        QLabel *sub = textElev(subtitlu, paginaContinut(), 10, false, kGri.name());
        sub->setAlignment(Qt::AlignCenter);
        l->addWidget(sub);
    }
    l->addStretch(1);
}

QLabel *insignaText(const QString &text, const QColor &fond, QWidget *parent, int marime)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"insigna"_s);
    label->setTextFormat(Qt::PlainText);
    label->setFixedSize(marime, marime);
    label->setAlignment(Qt::AlignCenter);
    kit::cercInCuloare(label, fond, marime);
    return label;
}

QLabel *textElev(const QString &text, QWidget *parent, int puncte, bool bold, const QString &culoare)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    if (puncte > 0)
        font.setPointSizeF(puncte);
    font.setBold(bold);
    label->setFont(font);
    if (!culoare.isEmpty())
        kit::textInCuloare(label, QColor(culoare));
    return label;
}

CardPliabil::CardPliabil(QWidget *insigna, const QString &titlu, const QString &subtitlu, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"cardPliabil"_s);
    setFrameShape(QFrame::StyledPanel);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *antet = new kit::CardClic(this);
    antet->setObjectName(u"antetCard"_s);
    antet->setCursor(Qt::PointingHandCursor);
    auto *al = new QHBoxLayout(antet);
    insigna->setParent(antet);
    al->addWidget(insigna);
    auto *texte = new QVBoxLayout;
    QLabel *t = textElev(titlu, antet, 12, true);
    t->setObjectName(u"titluCard"_s);
    texte->addWidget(t);
    if (!subtitlu.isEmpty()) {
        QLabel *sub = textElev(subtitlu, antet, 10, false, kGri.name());
        sub->setObjectName(u"subtitluCard"_s);
        texte->addWidget(sub);
    }
    al->addLayout(texte, 1);
    m_sageata = new QToolButton(antet);
    m_sageata->setObjectName(u"extinde"_s);
    m_sageata->setAutoRaise(true);
    m_sageata->setArrowType(Qt::DownArrow);
    m_sageata->setAccessibleName(u"Extinde"_s);
    connect(m_sageata, &QToolButton::clicked, this, &CardPliabil::comuta);
    al->addWidget(m_sageata);
    antet->onClick = [this] { comuta(); };
    l->addWidget(antet);
    m_corpWidget = new QWidget(this);
    m_corpWidget->setObjectName(u"corpCard"_s);
    m_corp = new QVBoxLayout(m_corpWidget);
    m_corp->setContentsMargins(16, 0, 16, 12);
    m_corpWidget->setVisible(false);
    l->addWidget(m_corpWidget);
}

bool CardPliabil::deschis() const
{
    return !m_corpWidget->isHidden();
}

void CardPliabil::comuta()
{
    const bool deschide = !deschis();
    if (deschide && m_umplere)
        std::exchange(m_umplere, {})(m_corp, m_corpWidget);
    m_corpWidget->setVisible(deschide);
    m_sageata->setArrowType(deschide ? Qt::UpArrow : Qt::DownArrow);
}

QFrame *linie(QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setObjectName(u"despartitor"_s);
    l->setFrameShape(QFrame::HLine);
    kit::ton(l, kit::Ton::linie);
    return l;
}

QLabel *chip(const QString &text, kit::Ton ton, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(u"chip"_s);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(10);
    font.setBold(bold);
    label->setFont(font);
    kit::insigna(label, ton);
    return label;
}

void stilTaburi(QTabWidget *taburi)
{
    taburi->setDocumentMode(true);
    taburi->tabBar()->setExpanding(true);
    kit::taburi(taburi, kit::Taburi::bara);
}

} // namespace elev_ui
