#pragma once

#include "models/contracte_models.h"

#include <QWidget>

// One contract's page, opened from the contracts list; a pending page until its tabs are built.
class ContractDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContractDetailScreen)
public:
    explicit ContractDetailScreen(Contract contract, QWidget *parent = nullptr);

    const Contract &contract() const { return m_contract; }

private:
    Contract m_contract;
};
