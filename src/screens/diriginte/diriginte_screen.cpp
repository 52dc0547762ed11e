#include "screens/diriginte/diriginte_screen.h"

#include "screens/diriginte/absente_nemotivate_tab.h"
#include "screens/diriginte/adrese_elevi_tab.h"
#include "screens/diriginte/carnet_elev_tab.h"
#include "screens/diriginte/catalog_ordine_tab.h"
#include "screens/diriginte/contacte_parinti_tab.h"
#include "screens/diriginte/diriginte_ui.h"
#include "screens/diriginte/mentiuni_tab.h"
#include "screens/diriginte/registru_matricol_tab.h"
#include "screens/diriginte/situatie_elevi_tab.h"
#include "screens/diriginte/statistici_tab.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

template<typename T>
QWidget *tabNou(QWidget *parent)
{
    return new T(parent);
}

} // namespace

const QList<DiriginteScreen::Tab> &DiriginteScreen::taburi()
{
    static const QList<Tab> lista{
        {u"Motivare Absențe"_s, u"edit_calendar"_s, tabNou<AbsenteNemotivateTab>},
        {u"Carnet Elev"_s, u"badge"_s, tabNou<CarnetElevTab>},
        {u"Adrese"_s, u"home"_s, tabNou<AdreseEleviTab>},
        {u"Matricol"_s, u"menu_book"_s, tabNou<RegistruMatricolTab>},
        {u"Contact Părinți"_s, u"contact_phone"_s, tabNou<ContacteParintiTab>},
        {u"Catalog"_s, u"library_books"_s, tabNou<CatalogOrdineTab>},
        {u"Mențiuni"_s, u"edit_note"_s, tabNou<MentiuniTab>},
        {u"Situația elevilor"_s, u"checklist"_s, tabNou<SituatieEleviTab>, true},
        {u"Statistici"_s, u"bar_chart"_s, tabNou<StatisticiTab>},
    };
    return lista;
}

DiriginteScreen::DiriginteScreen(QWidget *parent) : DiriginteScreen(taburi(), parent) {}

DiriginteScreen::DiriginteScreen(QList<Tab> taburi, QWidget *parent) : QWidget(parent), m_taburi(std::move(taburi))
{
    setObjectName(u"diriginteScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    const kit::BaraEcran bara = kit::baraEcran(u"Diriginte"_s, this);
    auto *antet = new QWidget(this);
    antet->setObjectName(u"antetDiriginte"_s);
    antet->setStyleSheet(u"#antetDiriginte{background:%1;}"_s.arg(AppTheme::primary.name()));
    auto *al = kit::coloanaCuBara(antet, bara.bara);

    // The strip scrolls sideways when the window is narrower than the nine tabs.
    m_strip = new QScrollArea(antet);
    m_strip->setObjectName(u"stripTaburi"_s);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setWidgetResizable(true);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setStyleSheet(u"QScrollArea, #continutStrip{background:transparent;}"
                           u"QToolButton{color:rgba(255,255,255,0.75);border:none;border-bottom:3px solid transparent;"
                           u"padding:4px 10px;}"
                           u"QToolButton:checked{color:white;border-bottom:3px solid white;font-weight:bold;}"_s);
    auto *continut = new QWidget(m_strip);
    continut->setObjectName(u"continutStrip"_s);
    auto *sl = new QHBoxLayout(continut);
    sl->setContentsMargins(4, 0, 4, 0);
    sl->setSpacing(0);
    m_grup = new QButtonGroup(this);
    m_grup->setExclusive(true);
    for (int i = 0; i < m_taburi.size(); ++i) {
        const Tab &tab = m_taburi.at(i);
        auto *buton = new QToolButton(continut);
        buton->setObjectName(u"tab"_s + QString::number(i));
        buton->setText(tab.eticheta);
        buton->setIcon(kit::pictograma(tab.icon, Qt::white, 22));
        buton->setIconSize(QSize(22, 22));
        buton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        buton->setCheckable(true);
        buton->setCursor(Qt::PointingHandCursor);
        m_grup->addButton(buton, i);
        sl->addWidget(buton);
    }
    sl->addStretch();
    m_strip->setWidget(continut);
    m_strip->setFixedHeight(continut->sizeHint().height() + 14);
    al->addWidget(m_strip);
    root->addWidget(antet);

    auto *corp = new QWidget(this);
    corp->setObjectName(u"corpDiriginte"_s);
    m_corp = new QVBoxLayout(corp);
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addWidget(corp, 1);

    m_pagini.resize(m_taburi.size());
    connect(m_grup, &QButtonGroup::idClicked, this, &DiriginteScreen::selecteaza);
    selecteaza(0);
}

QToolButton *DiriginteScreen::butonTab(int index) const
{
    return qobject_cast<QToolButton *>(m_grup->button(index));
}

void DiriginteScreen::selecteaza(int index)
{
    if (index < 0 || index >= m_taburi.size() || index == m_curent)
        return;
    if (m_curent >= 0) {
        if (QWidget *vechi = m_pagini.at(m_curent)) {
            if (m_taburi.at(m_curent).pastreazaAscuns) {
                vechi->hide();
            } else {
                // Dropped with its state; a reply still under way finds its QPointer empty.
                m_corp->removeWidget(vechi);
                m_pagini[m_curent] = nullptr;
                delete vechi;
            }
        }
    }
    m_curent = index;
    QWidget *pagina = m_pagini.at(index);
    if (!pagina) {
        pagina = m_taburi.at(index).creeaza(m_corp->parentWidget());
        m_pagini[index] = pagina;
        m_corp->addWidget(pagina);
    }
    pagina->show();
    if (QAbstractButton *b = m_grup->button(index); b && !b->isChecked())
        b->setChecked(true);
    m_strip->ensureWidgetVisible(m_grup->button(index));
    Q_EMIT tabSchimbat(index);
}
