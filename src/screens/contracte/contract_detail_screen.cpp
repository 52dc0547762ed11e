#include "screens/contracte/contract_detail_screen.h"

#include "widgets/bara_ecran.h"
#include "widgets/pagina_in_lucru.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ContractDetailScreen::ContractDetailScreen(Contract contract, QWidget *parent)
    : QWidget(parent), m_contract(std::move(contract))
{
    setObjectName(u"contractDetailScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    const QString titlu = m_contract.titlu.isEmpty() ? u"Contract"_s : m_contract.titlu;
    root->addWidget(kit::baraEcran(titlu, this, QColor(0x3F, 0x51, 0xB5)).bara);
    root->addWidget(new kit::PaginaInLucru(titlu, kit::PaginaInLucru::mesajModul(u"Detalii contract"_s),
                                           kit::PaginaInLucru::Bara::Niciuna, this),
                    1);
}
