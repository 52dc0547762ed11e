#include "screens/rapoarte/absente_zi_intreaga_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/json_util.h"
#include "core/rapoarte/rapoarte_secretar.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "screens/rapoarte/bara_perioada.h"
#include "widgets/card_clic.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace ar = absente_raport;

namespace {

const QColor kAlbastruZi(0x15, 0x65, 0xC0);
const QColor kRosuZi(0xD3, 0x2F, 0x2F);
const QColor kVerdeZi(0x43, 0xA0, 0x47);
constexpr int kZileRand = 6;   // day chips on one line of a pupil's row

QLabel *textZi(const QString &text, const QString &stil, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(stil);
    return l;
}

} // namespace

AbsenteZiIntreagaScreen::AbsenteZiIntreagaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"absenteZiIntreagaScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(0, 0, 0, 0);
    radacina->setSpacing(0);
    radacina->addWidget(new VeridanAppBar(u"Absenți ziua întreagă"_s, this));
    m_perioada = new BaraPerioada(u"Perioada (gol = tot anul):"_s, this);
    connect(m_perioada, &BaraPerioada::incarca, this, [this] { kit::ruleazaFundal(_load()); });
    radacina->addWidget(m_perioada);

    rapoarte_ecrane::RandFiltreAbsente filtre = rapoarte_ecrane::randFiltreAbsente(
        this,
        [this](const QString &text) {
            m_stare.cautare = text;
            _arata();
        },
        [this](std::optional<QString> clasa) {
            m_stare.clasa = std::move(clasa);
            _arata();
        });
    m_filtre = filtre.rand;
    m_cautare = filtre.cautare;
    m_clasa = filtre.clasa;
    QHBoxLayout *fl = filtre.layout;
    m_tip = new QComboBox(m_filtre);
    m_tip->setObjectName(u"comboTip"_s);
    m_tip->addItem(u"Motivate și nemotivate"_s, u"toate"_s);
    m_tip->addItem(u"Doar nemotivate"_s, u"nemotivat"_s);
    m_tip->addItem(u"Doar motivate"_s, u"motivat"_s);
    connect(m_tip, &QComboBox::activated, this, [this](int index) {
        m_stare.tip = m_tip->itemData(index).toString();
        _arata();
    });
    fl->addWidget(m_tip);
    connect(rapoarte_ecrane::adaugaExport(filtre), &QPushButton::clicked, this, &AbsenteZiIntreagaScreen::_exportExcel);
    radacina->addWidget(m_filtre);
    m_sumar = rapoarte_ecrane::etichetaSumar(this);
    radacina->addWidget(m_sumar);

    m_corp = new QStackedWidget(this);
    m_corp->addWidget(kit::paginaIncarcare(m_corp));
    m_eroare = rapoarte_ecrane::mesajCorp(QString(), u"eroare"_s, u"#D32F2F"_s, m_corp);
    m_corp->addWidget(m_eroare);
    m_indiciu = rapoarte_ecrane::mesajCorp(u"Alege perioada și apasă „Încarcă\"."_s, u"indiciu"_s, u"#757575"_s, m_corp);
    m_corp->addWidget(m_indiciu);
    auto *zona = new QScrollArea(m_corp);
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    m_listaPagina = new QWidget(zona);
    m_lista = new QVBoxLayout(m_listaPagina);
    m_lista->setContentsMargins(12, 4, 12, 12);
    m_lista->setSpacing(8);
    zona->setWidget(m_listaPagina);
    m_corp->addWidget(zona);
    radacina->addWidget(m_corp, 1);
    _arata();
}

AbsenteZiIntreagaScreen::~AbsenteZiIntreagaScreen() = default;

void AbsenteZiIntreagaScreen::_comuta(const QString &cod)
{
    if (m_stare.deschise.contains(cod))
        m_stare.deschise.remove(cod);
    else
        m_stare.deschise.insert(cod);
    _arata();
}

void AbsenteZiIntreagaScreen::_umpleClase()
{
    const QSignalBlocker blocat(m_clasa);
    m_clasa->clear();
    m_clasa->addItem(u"Toate clasele"_s);
    for (const QJsonObject &c : m_stare.clase)
        m_clasa->addItem(json::text(c, u"clasa"));
    m_clasa->setCurrentIndex(m_stare.clasa ? m_clasa->findText(*m_stare.clasa) : -1);
}

void AbsenteZiIntreagaScreen::_arata()
{
    m_perioada->setIncarcare(m_stare.loading);
    m_filtre->setVisible(m_stare.loaded);
    m_sumar->setVisible(m_stare.loaded);
    if (m_stare.perioadaFolosita) {
        m_sumar->setText(QString::number(m_stare.totalElevi) + u" elevi au lipsit cel puțin o zi întreagă • "_s
                         + QString::number(m_stare.totalZile) + u" zile în total"_s + u" • perioada "_s
                         + ar::fmtRo(m_stare.perioadaFolosita->first) + u" – "_s
                         + ar::fmtRo(m_stare.perioadaFolosita->second));
    }
    m_eroare->setText(u"Eroare: "_s + m_stare.eroare);
    if (m_stare.loading) {
        m_corp->setCurrentIndex(0);
    } else if (!m_stare.eroare.isEmpty()) {
        m_corp->setCurrentWidget(m_eroare);
    } else if (m_stare.loaded) {
        _buildLista();
        m_corp->setCurrentIndex(3);
    } else {
        m_corp->setCurrentWidget(m_indiciu);
    }
}

void AbsenteZiIntreagaScreen::_buildLista()
{
    kit::goleste(m_lista);
    const QList<QJsonObject> clase = _claseFiltrate();
    bool cineva = false;
    for (const QJsonObject &c : clase)
        cineva = cineva || !_eleviDin(c).isEmpty();
    if (!cineva && m_stare.faraOrar.isEmpty()) {
        auto *gol = textZi(u"Niciun elev nu a lipsit o zi întreagă în perioada aleasă."_s,
                           u"color:#757575;font-size:11pt;padding:24px;"_s, m_listaPagina);
        gol->setObjectName(u"gol"_s);
        gol->setAlignment(Qt::AlignCenter);
        m_lista->addWidget(gol);
        gol->show();
        m_lista->addStretch(1);
        return;
    }
    for (const QJsonObject &c : clase)
        m_lista->addWidget(_buildClasa(c, m_listaPagina));
    if (!m_stare.faraOrar.isEmpty())
        m_lista->addWidget(_buildFaraOrar(m_listaPagina));
    m_lista->addStretch(1);
}

QWidget *AbsenteZiIntreagaScreen::_pastila(int valoare, const QString &eticheta, const QColor &culoare,
                                          QWidget *parent)
{
    auto *p = new QFrame(parent);
    p->setObjectName(u"pastila"_s);
    p->setProperty("eticheta", eticheta);
    p->setProperty("valoare", valoare);
    kit::suprafataInCuloare(p, QColor(culoare));
    auto *l = new QVBoxLayout(p);
    l->setContentsMargins(10, 4, 10, 4);
    l->setSpacing(0);
    const QString culoareText = culoare.name();
    auto *v = textZi(QString::number(valoare), u"color:%1;font-weight:bold;font-size:15pt;"_s.arg(culoareText), p);
    v->setAlignment(Qt::AlignCenter);
    l->addWidget(v);
    auto *e = textZi(eticheta, u"color:%1;font-size:9.5pt;"_s.arg(culoareText), p);
    e->setAlignment(Qt::AlignCenter);
    l->addWidget(e);
    return p;
}

QWidget *AbsenteZiIntreagaScreen::_buildClasa(const QJsonObject &clasa, QWidget *parent)
{
    const QString cod = json::text(clasa, u"cod");
    const QList<QJsonObject> elevi = _eleviDin(clasa);
    const int zile = ar::zileFiltrate(elevi);
    const bool deschisa = m_stare.deschise.contains(cod) && !elevi.isEmpty();
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardClasa"_s);
    card->setProperty("cod", cod);
    kit::suprafata(card, kit::Suprafata::card);
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    auto *antet = new kit::CardClic(card);
    antet->setObjectName(u"antetClasa"_s);
    auto *al = new QHBoxLayout(antet);
    al->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(antet);
    icon->setObjectName(u"iconClasa"_s);
    QString linie;
    if (elevi.isEmpty()) {
        icon->setPixmap(kit::pixmapPictograma(u"check_circle"_s, kVerdeZi, 24));
        icon->setProperty("pictograma", u"check_circle"_s);
        linie = u"Niciun elev nu a lipsit o zi întreagă"_s;
    } else {
        const QString nume = deschisa ? u"expand_less"_s : u"expand_more"_s;
        icon->setPixmap(kit::pixmapPictograma(nume, kAlbastruZi, 24));
        icon->setProperty("pictograma", nume);
        antet->setCursor(Qt::PointingHandCursor);
        antet->onClick = [this, cod] { _comuta(cod); };
        linie = QString::number(elevi.size()) + u" elevi cu zile întregi lipsă din "_s
            + QString::number(ar::numar(clasa, u"nr_elevi")) + u" • "_s + QString::number(zile) + u" zile"_s;
        const int zileCurs = ar::numar(clasa, u"zile_curs");
        if (zileCurs >= 1)
            linie += u" • "_s + QString::number(zileCurs) + u" zile de curs în perioadă"_s;
    }
    al->addWidget(icon);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(1);
    texte->addWidget(textZi(u"Clasa "_s + json::text(clasa, u"clasa"), u"font-weight:bold;font-size:12pt;"_s, antet));
    auto *gri = textZi(linie, u"color:#757575;font-size:9.5pt;"_s, antet);
    gri->setObjectName(u"liniaClasa"_s);
    texte->addWidget(gri);
    al->addLayout(texte, 1);
    if (!elevi.isEmpty())
        al->addWidget(_pastila(static_cast<int>(elevi.size()), u"elevi"_s, kAlbastruZi, antet));
    const int toata = ar::numar(clasa, u"nr_elevi_toata_perioada");
    if (toata > 0)
        al->addWidget(_pastila(toata, u"toată perioada"_s, kRosuZi, antet));
    cl->addWidget(antet);
    if (deschisa) {
        auto *linieSep = new QFrame(card);
        linieSep->setFrameShape(QFrame::HLine);
        kit::ton(linieSep, kit::Ton::linie);
        cl->addWidget(linieSep);
        for (const QJsonObject &elev : elevi)
            cl->addWidget(_buildElev(elev, card));
    }
    card->show();
    return card;
}

QWidget *AbsenteZiIntreagaScreen::_buildElev(const QJsonObject &elev, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"randElev"_s);
    auto *rl = new QVBoxLayout(rand);
    rl->setContentsMargins(48, 6, 12, 8);
    rl->setSpacing(4);
    const QJsonArray zile = elev.value(u"_zile_filtrate"_s).toArray();
    auto *sus = new QHBoxLayout;
    sus->addWidget(textZi(json::text(elev, u"nume"), u"font-weight:600;"_s, rand), 1);
    auto *numar = textZi(QString::number(zile.size()) + (zile.size() == 1 ? u" zi"_s : u" zile"_s),
                         u"color:#616161;"_s, rand);
    numar->setObjectName(u"numarZile"_s);
    sus->addWidget(numar);
    rl->addLayout(sus);
    auto *chips = new QGridLayout;
    chips->setHorizontalSpacing(6);
    chips->setVerticalSpacing(4);
    for (int i = 0; i < zile.size(); ++i) {
        const QJsonObject zi = zile[i].toObject();
        const QString stare = json::text(zi, u"stare");
        const QColor culoare = ar::stareColor(stare);
        auto *chip = new QLabel(ar::ziRo(json::text(zi, u"data")), rand);
        chip->setObjectName(u"chipZi"_s);
        chip->setTextFormat(Qt::PlainText);
        chip->setProperty("culoare", culoare.name());
        kit::insignaInCuloare(chip, QColor(culoare));
        chip->setToolTip(kit::tooltipSimplu(json::text(zi, u"absente") + u" absențe din "_s + json::text(zi, u"ore")
                                            + u" ore — "_s + ar::stareText(stare)));
        chips->addWidget(chip, i / kZileRand, i % kZileRand);
    }
    chips->setColumnStretch(kZileRand, 1);
    rl->addLayout(chips);
    return rand;
}

QWidget *AbsenteZiIntreagaScreen::_buildFaraOrar(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardFaraOrar"_s);
    kit::suprafata(card, kit::Suprafata::avertisment);
    auto *l = new QHBoxLayout(card);
    l->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(card);
    icon->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFF, 0x8F, 0x00), 24));
    l->addWidget(icon, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->addWidget(textZi(u"Clase fără orar încărcat ("_s + QString::number(m_stare.faraOrar.size()) + u')',
                            u"color:#E65100;font-weight:bold;font-size:11pt;"_s, card));
    texte->addWidget(textZi(u"Pentru aceste clase nu se poate ști câte ore are ziua, deci nu apar în raport. Se rezolvă "
                            u"încărcând orarul clasei în condică."_s,
                            u"font-size:10pt;"_s, card));
    QStringList nume;
    for (const QJsonObject &c : m_stare.faraOrar)
        nume.append(json::text(c, u"clasa"));
    auto *lista = textZi(nume.join(u" • "_s), u"font-weight:600;"_s, card);
    lista->setObjectName(u"claseFaraOrar"_s);
    texte->addWidget(lista);
    l->addLayout(texte, 1);
    card->show();
    return card;
}

QCoro::Task<std::pair<QDate, QDate>> AbsenteZiIntreagaScreen::_limiteAn(int idAnScolar, int an, int idUnitate,
                                                                       int idJudet)
{
    if (m_stare.limiteAni.contains(idAnScolar))
        co_return m_stare.limiteAni.value(idAnScolar);
    QPointer<AbsenteZiIntreagaScreen> self(this);
    QList<QJsonObject> module;
    // Any failure leaves the year's own bounds.
    try {
        const QJsonArray clase = co_await ApiService::instance().getClase(idAnScolar);
        const QString id = clase.isEmpty() ? QString() : json::text(clase.first().toObject(), u"id_clasa_siiir");
        if (!id.isEmpty())
            module = co_await ApiService::instance().getModulePerioade(idAnScolar, id, idJudet, idUnitate);
    } catch (const std::exception &) {
        module.clear();
    }
    const std::pair<QDate, QDate> limite = ar::limiteAn(an, module, ceas::azi());
    if (self)
        m_stare.limiteAni.insert(idAnScolar, limite);
    co_return limite;
}

QCoro::Task<> AbsenteZiIntreagaScreen::_load()
{
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune) {
        m_stare.eroare = u"Sesiune expirată."_s;
        _arata();
        co_return;
    }
    QPointer<AbsenteZiIntreagaScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.clear();
    _arata();
    const AnScolarState an = anScolarProvider().state();
    const std::optional<QDate> deLa = m_perioada->deLa();
    const std::optional<QDate> panaLa = m_perioada->panaLa();
    QString eroare;
    QJsonObject raspuns;
    std::pair<QDate, QDate> perioada;
    try {
        std::pair<QDate, QDate> implicite;
        if (!deLa || !panaLa)
            implicite = co_await _limiteAn(an.idSelectat, an.anSelectat, sesiune->idUnitate, sesiune->idJudet);
        perioada = {deLa.value_or(implicite.first), panaLa.value_or(implicite.second)};
        if (self)
            raspuns = co_await ApiService::instance().getAbsenteZiIntreaga(
                ar::fmtIso(perioada.first), ar::fmtIso(perioada.second), an.idSelectat, sesiune->idJudet,
                sesiune->idUnitate);
    } catch (const std::exception &e) {
        eroare = rapoarte_ecrane::mesajFaraPrefix(e);
    }
    if (!self)
        co_return;
    m_stare.loading = false;
    if (eroare.isEmpty()) {
        m_stare.clase = ar::lista(raspuns, u"clase");
        m_stare.faraOrar = ar::lista(raspuns, u"fara_orar");
        const QJsonObject totaluri = raspuns.value(u"totaluri"_s).toObject();
        m_stare.totalElevi = ar::numar(totaluri, u"elevi");
        m_stare.totalZile = ar::numar(totaluri, u"zile");
        m_stare.perioadaFolosita = perioada;
        m_stare.loaded = true;
        m_stare.deschise = ar::claseDeschise(m_stare.clase, m_stare.cautare, m_stare.tip);
        _umpleClase();
    } else {
        m_stare.eroare = eroare;
    }
    _arata();
}

void AbsenteZiIntreagaScreen::_exportExcel()
{
    const QList<QJsonObject> clase = _claseFiltrate();
    bool cineva = false;
    for (const QJsonObject &c : clase)
        cineva = cineva || !_eleviDin(c).isEmpty();
    if (!cineva) {
        kit::snack(this, u"Nimic de exportat."_s, rapoarte_secretar::kPortocaliu);
        return;
    }
    QByteArray bytes;
    int zile = 0;
    try {
        bytes = ar::exportZi(clase, m_stare.cautare, m_stare.tip, &zile);
    } catch (const std::exception &) {
        kit::snack(this, u"Eroare la generarea Excel."_s, rapoarte_secretar::kRosu);
        return;
    }
    const QString nume = ar::numeFisierZi(anScolarProvider().state().idSelectat, ceas::acum());
    rapoarte_ecrane::salveazaExport(this, nume, bytes,
                                    u"Excel salvat: "_s + nume + u" ("_s + QString::number(zile) + u" zile)"_s,
                                    deschizator);
}
