#include "screens/secretariat/portofoliu_elev_search_screen.h"

#include "core/api_service.h"
#include "core/json_util.h"
#include "core/router.h"
#include "screens/cadre/cadre_ui.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace portofoliu_sec;

PortofoliuElevSearchScreen::PortofoliuElevSearchScreen(QWidget *parent)
    : PortofoliuCautareSec(
          {u"Portofoliu digital al elevului"_s, u"Dosarul digital al elevului"_s,
           u"La transferul sau plecarea elevului, secretara are obligația de a-i preda dosarul cu toate documentele generate sau uploadate de cadrele didactice. Caută elevul după nume sau CNP, apoi vezi și exportă întregul portofoliu ca arhivă ZIP."_s,
           u"Caută elev (nume sau CNP)"_s, u"Niciun elev găsit pentru „"_s, u"Nu există elevi înregistrați în unitate."_s,
           u"elevi"_s, u"search_off"_s},
          parent)
{
    setObjectName(u"portofoliuElevSearchScreen"_s);
}

PortofoliuElevSearchScreen::~PortofoliuElevSearchScreen() = default;

QCoro::Task<QJsonObject> PortofoliuElevSearchScreen::_cauta(QString q)
{
    co_return co_await ApiService::instance().searchEleviPortofoliuSec(std::move(q));
}

QString PortofoliuElevSearchScreen::_textNumar(int n) const
{
    return textNumarElevi(n);
}

std::optional<QString> PortofoliuElevSearchScreen::_notaCap(int n) const
{
    return notaCapElevi(n);
}

QWidget *PortofoliuElevSearchScreen::_rand(const QJsonObject &rand, QWidget *parent)
{
    const QString nume = numeElev(rand);
    const QString cnp = json::text(rand, u"cnp");
    const int n = json::looseInt(rand.value(u"nr_documente_portofoliu"_s));
    auto *card = new kit::CardClic(parent);
    card->setObjectName(n > 0 ? u"randElev"_s : u"randElevFaraDocumente"_s);
    auto *l = new QHBoxLayout(card);
    l->setContentsMargins(4, 6, 4, 6);
    auto *marca = new QLabel(card);
    marca->setPixmap(kit::pixmapPictograma(n > 0 ? u"folder"_s : u"folder_off"_s, Qt::white, 20));
    marca->setFixedSize(34, 34);
    marca->setAlignment(Qt::AlignCenter);
    marca->setStyleSheet(n > 0 ? u"border-radius:17px;background:#3949AB;"_s : u"border-radius:17px;background:#BDBDBD;"_s);
    l->addWidget(marca, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->addWidget(cadre_ui::textSimplu(nume, card, n > 0 ? u"font-weight:600;"_s : u"font-weight:600;color:#9E9E9E;"_s,
                                          u"nume"_s));
    auto *cnpLinie = cadre_ui::textSimplu(u"CNP: "_s + cnp, card, u"color:#555;"_s, u"linieCnp"_s);
    cnpLinie->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texte->addWidget(cnpLinie);
    const QString inscriere = linieInscriere(rand);
    if (!inscriere.isEmpty())
        texte->addWidget(cadre_ui::textSimplu(inscriere, card, u"color:#666;font-size:11px;"_s, u"linieInscriere"_s));
    l->addLayout(texte, 1);
    auto *b = new QLabel(textDocs(n), card);
    b->setObjectName(u"badgeDocs"_s);
    b->setStyleSheet(n > 0 ? u"color:white;background:#3949AB;border-radius:8px;padding:2px 8px;"_s
                           : u"color:#424242;background:#E0E0E0;border-radius:8px;padding:2px 8px;"_s);
    l->addWidget(b);
    QPointer<PortofoliuElevSearchScreen> self(this);
    card->onClick = [self, cnp, nume, n] {
        if (n > 0)
            routerProvider().push(rutaDetalii(u"/secretariat-portofoliu-elev/detalii"_s, cnp, nume));
        else if (self)
            self->_snack(u"Acest elev nu are documente în portofoliu."_s, {}, 4000);
    };
    return card;
}
