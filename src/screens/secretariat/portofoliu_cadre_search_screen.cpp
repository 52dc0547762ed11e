#include "screens/secretariat/portofoliu_cadre_search_screen.h"

#include "core/api_service.h"
#include "core/json_util.h"
#include "core/router.h"
#include "screens/cadre/cadre_ui.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace portofoliu_sec;

PortofoliuCadreSearchScreen::PortofoliuCadreSearchScreen(QWidget *parent)
    : PortofoliuCautareSec(
          {u"Verificare portofolii cadre"_s, u"Gestionare instituțională portofolii"_s,
           u"Conform art. 7 lit. b) din OMEC 3858/2026. Vezi portofoliul fiecărui cadru didactic din unitate: documente proprii (CV, plan managerial, etc.) și documente generate pentru elevi (ca diriginte sau profesor). Export ZIP complet pentru inspecție."_s,
           u"Caută cadru (nume sau CNP)"_s, u"Niciun cadru găsit pentru „"_s,
           u"Niciun cadru didactic din unitate nu are documente în portofoliul digital."_s, u"cadre"_s,
           u"person_off"_s},
          parent)
{
    setObjectName(u"portofoliuCadreSearchScreen"_s);
}

PortofoliuCadreSearchScreen::~PortofoliuCadreSearchScreen() = default;

QCoro::Task<QJsonObject> PortofoliuCadreSearchScreen::_cauta(QString q)
{
    co_return co_await ApiService::instance().getCadreLista(std::move(q));
}

QString PortofoliuCadreSearchScreen::_textNumar(int n) const
{
    return textNumarCadre(n);
}

std::optional<QString> PortofoliuCadreSearchScreen::_notaCap(int n) const
{
    return notaCapCadre(n);
}

QWidget *PortofoliuCadreSearchScreen::_rand(const QJsonObject &rand, QWidget *parent)
{
    const QString nume = numeCadru(rand);
    const QString cnp = json::text(rand, u"cnp");
    const bool conducere = rand.value(u"este_conducere"_s) == QJsonValue(true);
    const bool diriginte = rand.value(u"este_diriginte"_s) == QJsonValue(true);
    auto *card = new kit::CardClic(parent);
    card->setObjectName(u"randCadru"_s);
    auto *l = new QHBoxLayout(card);
    l->setContentsMargins(4, 6, 4, 6);
    auto *marca = new QLabel(card);
    const QString icon = conducere ? u"star"_s : diriginte ? u"school"_s : u"person"_s;
    const QColor fond = conducere ? QColor(0xFF, 0xB3, 0x00) : diriginte ? QColor(0x00, 0x89, 0x7B) : QColor(0x39, 0x49, 0xAB);
    marca->setObjectName(u"marca_"_s + icon);
    marca->setPixmap(kit::pixmapPictograma(icon, Qt::white, 20));
    marca->setFixedSize(34, 34);
    marca->setAlignment(Qt::AlignCenter);
    marca->setStyleSheet(u"border-radius:17px;background:"_s + fond.name() + u';');
    l->addWidget(marca, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->addWidget(cadre_ui::textSimplu(nume, card, u"font-weight:600;"_s, u"nume"_s));
    auto *cnpLinie = cadre_ui::textSimplu(linieCnpCadru(rand), card, u"color:#555;"_s, u"linieCnp"_s);
    cnpLinie->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texte->addWidget(cnpLinie);
    const QString clasa = json::text(rand, u"clasa_diriginte");
    if (diriginte && !clasa.isEmpty())
        texte->addWidget(cadre_ui::textSimplu(u"Diriginte: "_s + clasa, card, u"color:#00796B;"_s, u"linieDiriginte"_s));
    if (conducere)
        texte->addWidget(cadre_ui::textSimplu(u"Funcție de conducere"_s, card, u"color:#FF8F00;"_s, u"linieConducere"_s));
    auto *badges = new QHBoxLayout;
    badges->addWidget(portofoliu_sec_ui::badge(u"Propriu: "_s + QString::number(json::looseInt(rand.value(u"nr_propriu"_s))),
                                               u"#3949AB"_s, card));
    badges->addWidget(portofoliu_sec_ui::badge(u"Pt elevi: "_s + QString::number(json::looseInt(rand.value(u"nr_pentru_elevi"_s))),
                                               u"#00897B"_s, card));
    badges->addWidget(portofoliu_sec_ui::badge(u"Total: "_s + QString::number(json::looseInt(rand.value(u"nr_total"_s))),
                                               u"#5E35B1"_s, card, u"badgeTotal"_s));
    badges->addStretch();
    texte->addLayout(badges);
    l->addLayout(texte, 1);
    l->addWidget(new QLabel(u"›"_s, card));
    card->onClick = [cnp, nume] { routerProvider().push(rutaDetalii(u"/secretariat-cadre/detalii"_s, cnp, nume)); };
    return card;
}
