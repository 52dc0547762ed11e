/*
 * Shows the tutor's tabs as a strip over a body in which one page is visible at a time. Pages are
 * created when first chosen, and on leaving they are deleted or, where the tab asks for it,
 * hidden. The strip, m_taburi and m_pagini share one index, and every change of tab goes through
 * selecteaza.
 */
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
#include "widgets/bara_taburi.h"
#include "widgets/pictograme.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Gives each tab class a function of the same signature, so the table can hold them side by side
// and no page is built until its function is called.
template<typename T>
QWidget *tabNou(QWidget *parent)
{
    return new T(parent);
}

} // namespace

// Built once, on first use. The order here is the order on the strip and fixes the indexes. The
// trailing true sets pastreazaAscuns: "Situația elevilor", index 7, keeps its page when left.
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

    // In the bar, each tab's icon above its label; the strip scrolls sideways when the window
    // is narrower than the nine tabs.
    kit::AspectTaburi aspect = kit::aspectTaburi(kit::LocTaburi::bara);
    aspect.iconSus = true;
    m_strip = new kit::BaraTaburi(aspect, antet);
    m_strip->setObjectName(u"stripTaburi"_s);
    m_strip->setZonaTaste(this);
    m_strip->setIconSize(QSize(22, 22));
    for (const Tab &tab : std::as_const(m_taburi))
        m_strip->addTab(kit::pictograma(tab.icon, Qt::white, 22), tab.eticheta);
    al->addWidget(m_strip);
    root->addWidget(antet);

    auto *corp = new QWidget(this);
    corp->setObjectName(u"corpDiriginte"_s);
    m_corp = new QVBoxLayout(corp);
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addWidget(corp, 1);

    // Sized before the first selection, which reads and writes m_pagini by index. The signal is
    // connected after it, so the opening page comes from this one call.
    m_pagini.resize(m_taburi.size());
    selecteaza(0);
    connect(m_strip, &QTabBar::currentChanged, this, &DiriginteScreen::selecteaza);
}

QTabBar *DiriginteScreen::bara() const
{
    return m_strip;
}

// An index out of range or already current is ignored. Going from 0 to 7 to 2 deletes page 0, then
// hides page 7; a later return to 7 finds it with its state, while a return to 0 builds a new
// page.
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
                // Cleared before the delete, so that nothing run by the page's destruction can
                // find a dangling pointer here.
                m_pagini[m_curent] = nullptr;
                delete vechi;
            }
        }
    }
    // Set before the strip is moved below: setCurrentIndex may emit currentChanged and call this
    // method again, and that inner call stops because the index is already current.
    m_curent = index;
    QWidget *pagina = m_pagini.at(index);
    if (!pagina) {
        pagina = m_taburi.at(index).creeaza(m_corp->parentWidget());
        m_pagini[index] = pagina;
        m_corp->addWidget(pagina);
    }
    // Needed in both cases: a kept page was hidden explicitly, and a new child of an already
    // visible parent stays hidden until shown.
    pagina->show();
    // Chosen from the screen (a tab's own link): the strip follows and scrolls the tab into view.
    m_strip->setCurrentIndex(index);
    Q_EMIT tabSchimbat(index);
}
