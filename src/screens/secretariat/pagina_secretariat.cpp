#include "screens/secretariat/pagina_secretariat.h"

#include "core/app_theme.h"
#include "widgets/bara_ecran.h"
#include "widgets/inel_progres.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pagina_secretariat {

Pagina construieste(QWidget *ecran, const QString &nume, const QString &titlu, int margine)
{
    ecran->setObjectName(nume);
    ecran->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(ecran, kit::Suprafata::pagina);
    auto *radacina = kit::coloanaCuBara(ecran, new VeridanAppBar(titlu, ecran));

    Pagina p;
    p.corp = new QWidget(ecran);
    p.coloane = new QHBoxLayout(p.corp);
    p.coloane->setContentsMargins(margine, margine, margine, margine);
    p.coloane->setSpacing(margine);
    radacina->addWidget(p.corp, 1);
    return p;
}

Strat strat(QWidget *corp, int latimeCard, const QString &numeText)
{
    Strat s;
    s.strat = new QWidget(corp);
    s.strat->setObjectName(u"stratGenerare"_s);
    s.strat->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(s.strat, kit::Suprafata::voal);
    auto *stratLayout = new QVBoxLayout(s.strat);
    s.card = new QFrame(s.strat);
    s.card->setObjectName(u"cardGenerare"_s);
    kit::suprafata(s.card, kit::Suprafata::card);
    s.card->setMinimumWidth(latimeCard);
    s.continut = new QVBoxLayout(s.card);
    s.continut->setContentsMargins(28, 22, 28, 22);
    s.continut->addWidget(new kit::InelProgres(36, AppTheme::primary, s.card), 0, Qt::AlignHCenter);
    s.text = kit::textSimplu(QString(), s.card, u"font-size:12pt;font-weight:600;"_s, numeText);
    s.text->setAlignment(Qt::AlignCenter);
    s.continut->addWidget(s.text);
    stratLayout->addWidget(s.card, 0, Qt::AlignCenter);
    s.strat->hide();
    return s;
}

} // namespace pagina_secretariat
