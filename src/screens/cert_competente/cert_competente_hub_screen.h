#pragma once

#include "screens/cert_competente/cert_competente_config.h"

#include <QWidget>

#include "widgets/card_clic.h"

// One category of the hub: its icon on a disc of its colour, title, description, chevron.
class _CardCategorie final : public kit::CardClic
{
    Q_OBJECT
public:
    explicit _CardCategorie(const CertCategorie &categorie, QWidget *parent = nullptr);
};

// The three kinds of competence certificate; a card opens its category's list.
class CertCompetenteHubScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit CertCompetenteHubScreen(QWidget *parent = nullptr);

private:
    void _deschide(const CertCategorie &categorie);
};
