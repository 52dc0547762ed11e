/*
 * Holds the present search text and kind and starts the derived class's load in the background:
 * after the typing pause for text, at once for a kind.
 */
#include "screens/cantina/cantina_tab_cautare.h"

#include "widgets/ruleaza_fundal.h"

namespace cantina_ui {

TabCautareTip::TabCautareTip(QWidget *parent)
    : TabRanduri(parent),
      m_pauza(new PauzaCautare(this, PauzaCautare::kLista, [this] { kit::ruleazaFundal(_load()); }))
{
}

void TabCautareTip::_onSearch(const QString &text)
{
    m_textCautat = text;   // sent as typed
    m_pauza->reporneste();
}

void TabCautareTip::_setTip(const QString &tip)
{
    m_tipAles = tip;
    kit::ruleazaFundal(_load());
}

} // namespace cantina_ui
