#include "screens/secretariat/secretariat_documente_screen.h"
#include "widgets/iesire_pagina.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/secretariat_documente.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/secretariat/pagina_secretariat.h"
#include "screens/secretariat/secretariat_documente_dialogs.h"
#include "services/pdf_secretariat_adeverinta_service.h"
#include "services/pdf_secretariat_situatie_service.h"
#include "widgets/card_clic.h"
#include "widgets/ecran_widget.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace reguli = secretariat_documente;

namespace {

const QColor kRosuSecretariat(0xF4, 0x43, 0x36);
const QColor kVerdeSecretariat(0x2E, 0x7D, 0x32);
constexpr int kSnackSecretariatMs = 3000;

QList<QJsonObject> obiecteSecretariat(const QJsonArray &primite)
{
    QList<QJsonObject> obiecte;
    for (const QJsonValue &v : primite)
        obiecte.append(v.toObject());
    return obiecte;
}

// A card with a full-width title bar above a body that fills the rest of it.
QFrame *tableCardSecretariat(const QString &titlu, QWidget *corp, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"tableCard"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bara = kit::textSimplu(titlu, card,
                                 u"background:#0D47A1;color:white;font-weight:bold;font-size:12pt;"
                                 u"padding:8px 10px;"_s);
    bara->setObjectName(u"titluCard"_s);
    layout->addWidget(bara);
    corp->setParent(card);
    layout->addWidget(corp, 1);
    return card;
}

// A card list inside a titled card (the list's parent); the title bar's label is given back.
kit::ListaCarduri *listaInCardSecretariat(const QString &nume, const QString &accesibil, QLabel **titlu, QWidget *parent)
{
    auto *lista = new kit::ListaCarduri;
    lista->setObjectName(nume);
    lista->setAccessibleName(accesibil);
    QFrame *card = tableCardSecretariat(QString(), lista, parent);
    *titlu = card->findChild<QLabel *>(u"titluCard"_s);
    return lista;
}

bool aceeasiValoare(const std::optional<QJsonObject> &a, const QJsonObject &b, QStringView cheie)
{
    return a && json::text(*a, cheie) == json::text(b, cheie);
}

QPushButton *butonMareSecretariat(const QString &text, const QString &pictograma, const QColor &culoare,
                                  QWidget *parent)
{
    auto *buton = new QPushButton(kit::pictograma(pictograma, Qt::white, 20), text, parent);
    buton->setFixedHeight(52);
    kit::butonInCuloare(buton, QColor(culoare));
    buton->setStyleSheet(u"font-size:12pt;"_s);
    return buton;
}

} // namespace

SecretariatDocumenteScreen::SecretariatDocumenteScreen(QWidget *parent) : QWidget(parent)
{
    const pagina_secretariat::Pagina pagina = pagina_secretariat::construieste(
        this, u"secretariatDocumenteScreen"_s, u"Secretariat — Documente elev"_s, 12);
    m_corp = pagina.corp;
    QHBoxLayout *coloane = pagina.coloane;

    m_listaClase = listaInCardSecretariat(u"listaClase"_s, u"Formațiuni"_s, &m_titluClase, m_corp);
    m_listaClase->parentWidget()->setFixedWidth(200);
    coloane->addWidget(m_listaClase->parentWidget());
    // A click or Enter chooses the class, then its pupils.
    connect(m_listaClase, &kit::ListaCarduri::deschide, this, [this](int rand) { _selectClasa(m_stare.clase.at(rand)); });
    m_listaElevi = listaInCardSecretariat(u"listaElevi"_s, u"Elevi formațiune"_s, &m_titluElevi, m_corp);
    coloane->addWidget(m_listaElevi->parentWidget(), 1);
    connect(m_listaElevi, &kit::ListaCarduri::deschide, this, [this](int rand) { _selectElev(m_stare.elevi.at(rand)); });

    auto *actiuni = new QWidget(m_corp);
    actiuni->setFixedWidth(270);
    auto *coloanaActiuni = new QVBoxLayout(actiuni);
    coloanaActiuni->setContentsMargins(0, 0, 0, 0);
    coloanaActiuni->setSpacing(10);
    m_cardElev = new QVBoxLayout;
    coloanaActiuni->addLayout(m_cardElev);
    m_adeverinta = butonMareSecretariat(u"Adeverință elev"_s, u"description"_s, QColor(0x15, 0x65, 0xC0), actiuni);
    m_adeverinta->setObjectName(u"adeverinta"_s);
    connect(m_adeverinta, &QPushButton::clicked, this, &SecretariatDocumenteScreen::_genereazaAdeverinta);
    coloanaActiuni->addWidget(m_adeverinta);
    m_situatie = butonMareSecretariat(u"Situație școlară"_s, u"school"_s, kVerdeSecretariat, actiuni);
    m_situatie->setObjectName(u"situatie"_s);
    connect(m_situatie, &QPushButton::clicked, this, &SecretariatDocumenteScreen::_genereazaSituatie);
    coloanaActiuni->addWidget(m_situatie);
    coloanaActiuni->addStretch();
    auto *iesire = butonMareSecretariat(u"Ieșire"_s, u"logout"_s, kRosuSecretariat, actiuni);
    iesire->setObjectName(u"iesireEcran"_s);
    kit::laIesire(iesire);
    coloanaActiuni->addWidget(iesire);
    coloane->addWidget(actiuni);

    // The layer over the body while a document is made: it takes the clicks; the app
    // bar above stays usable.
    const pagina_secretariat::Strat strat = pagina_secretariat::strat(m_corp, 320, u"statusGenerare"_s);
    m_strat = strat.strat;
    m_status = strat.text;
    auto *nota = kit::textSimplu(u"Documentul se va deschide automat."_s, strat.card, u"color:#757575;font-size:11pt;"_s);
    nota->setAlignment(Qt::AlignCenter);
    strat.continut->addWidget(nota);

    anScolarProvider().watch(this, [this](const AnScolarState &) { _arataActiuni(); });
    _arata();
    _loadClase();
}

SecretariatDocumenteScreen::~SecretariatDocumenteScreen() = default;

bool SecretariatDocumenteScreen::esteAfisat() const
{
    return isVisible();
}

bool SecretariatDocumenteScreen::deschide(const QString &cale, QString *motiv)
{
    if (deschizator)
        return deschizator(cale, motiv);
    return kit::EcranWidget(this).deschide(cale, motiv);
}

void SecretariatDocumenteScreen::arataMesaj(const QString &text)
{
    if (esteAfisat())
        kit::snack(this, text);
}

void SecretariatDocumenteScreen::arataNedeschis(const QString &cale, const QString &text)
{
    if (esteAfisat())
        kit::snack(this, text, kit::actiuneArataInFolder(this, cale));
}

void SecretariatDocumenteScreen::_snack(const QString &text)
{
    if (esteAfisat())
        kit::snack(this, text, kRosuSecretariat, kSnackSecretariatMs);
}

void SecretariatDocumenteScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_strat->setGeometry(m_corp->rect());
}

// ---- loading

QCoro::Task<> SecretariatDocumenteScreen::_loadClase()
{
    m_stare.claseLoading = true;
    _arataClase();
    // A failure leaves no classes to choose from.
    auto sarcina =
        _citesteLista(m_cereriClase, ApiService::instance().getClase(anScolarProvider().state().idSelectat), &m_stare.clase);
    const std::optional<QString> eroare = co_await std::move(sarcina);
    if (!eroare)
        co_return;
    m_stare.claseLoading = false;
    _arataClase();
    if (!eroare->isEmpty())
        _snack(u"Eroare încărcare clase: "_s + *eroare);
}

void SecretariatDocumenteScreen::_selectClasa(const QJsonObject &clasa)
{
    m_stare.clasaSelectata = clasa;
    m_stare.eleviLoading = true;
    m_stare.elevi.clear();
    m_stare.elevSelectat.reset();
    _arata();
    _incarcaElevi(clasa);
}

QCoro::Task<> SecretariatDocumenteScreen::_incarcaElevi(QJsonObject clasa)
{
    // A later choice of class makes this reply stale; a failure leaves the list empty.
    auto sarcina = _citesteLista(
        m_cereriElevi,
        ApiService::instance().getCatalogElevi(reguli::idClasa(clasa), anScolarProvider().state().idSelectat),
        &m_stare.elevi);
    const std::optional<QString> eroare = co_await std::move(sarcina);
    if (!eroare)
        co_return;
    m_stare.eleviLoading = false;
    _arata();
    if (!eroare->isEmpty())
        _snack(u"Eroare încărcare elevi: "_s + *eroare);
}

QCoro::Task<std::optional<QString>> SecretariatDocumenteScreen::_citesteLista(kit::CereriNoi &cereri,
                                                                             QCoro::Task<QJsonArray> cerere,
                                                                             QList<QJsonObject> *tinta)
{
    QString eroare;
    auto sarcina = cereri.asteapta(
        this, std::move(cerere), [tinta](const QJsonArray &primite) { *tinta = obiecteSecretariat(primite); },
        [tinta, &eroare](const QString &text) {
            tinta->clear();
            eroare = text;
        });
    if (!co_await std::move(sarcina))
        co_return std::nullopt;
    co_return eroare;
}

void SecretariatDocumenteScreen::_selectElev(const QJsonObject &elev)
{
    m_stare.elevSelectat = elev;
    _arata();
}

// ---- documents

template<typename Dialog, typename Inputs>
void SecretariatDocumenteScreen::_deschideDialogDocument(QCoro::Task<> (SecretariatDocumenteScreen::*genereaza)(Inputs))
{
    if (!m_stare.clasaSelectata || !m_stare.elevSelectat || m_stare.generating)
        return;
    auto *dialog = new Dialog(json::text(*m_stare.elevSelectat, u"nume_prenume"), this);
    connect(dialog, &Dialog::generat, this, [this, genereaza](const Inputs &inputs) {
        if (esteAfisat())
            (this->*genereaza)(inputs);
    });
    dialog->open();
}

void SecretariatDocumenteScreen::_genereazaAdeverinta()
{
    _deschideDialogDocument<AdeverintaDialog>(&SecretariatDocumenteScreen::_adeverinta);
}

void SecretariatDocumenteScreen::_genereazaSituatie()
{
    _deschideDialogDocument<SituatieDialog>(&SecretariatDocumenteScreen::_situatie);
}

QJsonObject SecretariatDocumenteScreen::_aplicaDenumireClasaCompleta(QJsonObject record) const
{
    return m_stare.clasaSelectata ? reguli::aplicaDenumireClasaCompleta(std::move(record), *m_stare.clasaSelectata)
                                  : record;
}

QCoro::Task<std::optional<QJsonObject>> SecretariatDocumenteScreen::_citesteDateElev(QString status)
{
    QPointer<SecretariatDocumenteScreen> self(this);
    m_stare.generating = true;
    m_stare.statusText = status;
    _arataActiuni();
    const QJsonObject clasa = *m_stare.clasaSelectata;
    const qint64 cnp = reguli::cnpDeTrimis(*m_stare.elevSelectat);
    QJsonObject record = co_await ApiService::instance().getSecretariatDateElev(
        cnp, anScolarProvider().state().idSelectat, reguli::idClasa(clasa));
    if (!self || !esteAfisat())
        co_return std::nullopt;
    co_return reguli::aplicaDenumireClasaCompleta(std::move(record), clasa);
}

QCoro::Task<> SecretariatDocumenteScreen::_genereazaDocument(QString status, QString prefixEroare,
                                                             std::function<void(const QJsonObject &)> genereaza)
{
    QPointer<SecretariatDocumenteScreen> self(this);
    QString eroare;
    try {
        const std::optional<QJsonObject> record = co_await _citesteDateElev(status);
        if (record && self)
            genereaza(*record);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    } catch (...) {
        eroare = u"eroare necunoscută"_s;
    }
    if (!self)
        co_return;
    if (!eroare.isEmpty())
        _snack(prefixEroare + eroare);
    _terminaGenerarea();
}

QCoro::Task<> SecretariatDocumenteScreen::_adeverinta(AdeverintaInputs inputs)
{
    return _genereazaDocument(u"Se generează adeverința..."_s, u"Eroare generare adeverință: "_s,
                              [this, inputs = std::move(inputs)](const QJsonObject &record) {
                                  PdfSecretariatAdeverintaService::genereazaSiPreview(
                                      this, inputs.data, record, inputs.frecventa, inputs.textFrecventa,
                                      inputs.nrInregistrare, inputs.scop);
                              });
}

QCoro::Task<> SecretariatDocumenteScreen::_situatie(SituatieInputs inputs)
{
    return _genereazaDocument(u"Se generează situația școlară..."_s, u"Eroare generare situație: "_s,
                              [this, inputs = std::move(inputs)](const QJsonObject &record) {
                                  const QString cale = PdfSecretariatSituatieService::genereazaSiSalveaza(
                                      inputs.data, record, inputs.mentiuni, inputs.nrInregistrare);
                                  deschideDacaAfisat(*this, cale);
                              });
}

void SecretariatDocumenteScreen::_terminaGenerarea()
{
    // Also when the screen is only hidden below another page: it must not come back covered.
    m_stare.generating = false;
    m_stare.statusText.clear();
    _arataActiuni();
}

// ---- drawing

void SecretariatDocumenteScreen::_arata()
{
    _arataClase();
    _arataElevi();
    _arataActiuni();
}

void SecretariatDocumenteScreen::_arataClase()
{
    if (m_stare.claseLoading) {
        m_listaClase->setRanduri({});
        return m_listaClase->arataIncarcare();
    }
    m_titluClase->setText(u"Formațiune ("_s + QString::number(m_stare.clase.size()) + u')');
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.clase.size());
    for (const QJsonObject &clasa : std::as_const(m_stare.clase)) {
        kit::RandCard r;
        r.id = json::text(clasa, u"id_clasa_siiir");
        r.titlu = json::text(clasa, u"denumire_clasa");
        r.fond = aceeasiValoare(m_stare.clasaSelectata, clasa, u"id_clasa_siiir") ? QColor(0xE3, 0xF2, 0xFD) : Qt::white;
        randuri.append(std::move(r));
    }
    m_listaClase->setRanduri(std::move(randuri));
    m_listaClase->arataRanduri(u"Nicio clasă găsită\npentru an="_s + QString::number(anScolarProvider().state().idSelectat));
}

void SecretariatDocumenteScreen::_arataElevi()
{
    if (m_stare.eleviLoading) {
        m_listaElevi->setRanduri({});
        return m_listaElevi->arataIncarcare();
    }
    QString titlu = u"Elevi formațiune"_s;
    if (m_stare.clasaSelectata)
        titlu += u" – "_s + json::text(*m_stare.clasaSelectata, u"denumire_clasa");
    m_titluElevi->setText(titlu);
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.elevi.size());
    for (qsizetype i = 0; i < m_stare.elevi.size(); ++i) {
        const QJsonObject &elev = m_stare.elevi[i];
        const bool ales = aceeasiValoare(m_stare.elevSelectat, elev, u"cnp_elev");
        kit::RandCard r;
        r.id = QString(json::text(elev, u"cnp_elev") + u'|' + json::text(elev, u"nume_prenume"));
        r.insigna = QString::number(i + 1) + u'.';
        r.fondInsigna = Qt::transparent;
        r.textInsigna = QColor(0x9E, 0x9E, 0x9E);
        r.titlu = json::text(elev, u"nume_prenume");
        r.titluBold = ales;
        r.fond = ales ? QColor(0xE8, 0xF5, 0xE9) : (i % 2 == 0 ? QColor(Qt::white) : QColor(0xFA, 0xFA, 0xFA));
        if (ales)
            r.actiuni = {{u"ales"_s, u"check_circle"_s, u"Selectat"_s, kVerdeSecretariat, true}};
        randuri.append(std::move(r));
    }
    m_listaElevi->setRanduri(std::move(randuri));
    m_listaElevi->arataRanduri(m_stare.clasaSelectata ? u"Niciun elev găsit."_s : QString());
}

void SecretariatDocumenteScreen::_arataActiuni()
{
    kit::goleste(m_cardElev);
    QWidget *parinte = m_adeverinta->parentWidget();
    auto *card = new QFrame(parinte);
    card->setObjectName(u"cardElev"_s);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(12, 12, 12, 12);
    if (!m_stare.elevSelectat) {
        kit::suprafata(card, kit::Suprafata::avertisment);
        auto *rand = new QHBoxLayout;
        auto *icon = new QLabel(card);
        icon->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFF, 0x8F, 0x00), 20));
        rand->addWidget(icon, 0, Qt::AlignTop);
        rand->addWidget(
            kit::textSimplu(u"Selectează clasa apoi elevul pentru a genera document."_s, card, u"font-size:11pt;"_s),
            1);
        l->addLayout(rand);
    } else {
        const QJsonObject &elev = *m_stare.elevSelectat;
        card->setStyleSheet(u"QFrame#cardElev{background:white;border:2px solid #43A047;border-radius:6px;}"_s);
        l->addWidget(kit::textSimplu(u"Elev selectat:"_s, card, u"color:#757575;font-size:10pt;"_s));
        auto *nume = kit::textSimplu(json::text(elev, u"nume_prenume"), card, u"font-size:13pt;font-weight:bold;"_s);
        nume->setObjectName(u"numeElevSelectat"_s);
        l->addWidget(nume);
        const QString cnp = json::text(elev, u"cnp_elev");
        auto *detalii = kit::textSimplu(u"CNP: "_s + (cnp.isEmpty() ? u"-"_s : cnp) + u"  •  "_s
                                            + anScolarProvider().state().labelSelectat(),
                                        card, u"color:#757575;font-size:10pt;"_s);
        detalii->setObjectName(u"detaliiElevSelectat"_s);
        l->addWidget(detalii);
    }
    m_cardElev->addWidget(card);
    card->show();

    const bool poate = m_stare.elevSelectat.has_value() && !m_stare.generating;
    m_adeverinta->setEnabled(poate);
    m_situatie->setEnabled(poate);
    m_status->setText(m_stare.statusText.isEmpty() ? u"Se generează..."_s : m_stare.statusText);
    m_strat->setGeometry(m_corp->rect());
    m_strat->setVisible(m_stare.generating);
    m_strat->raise();
}
