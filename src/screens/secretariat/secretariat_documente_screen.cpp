#include "screens/secretariat/secretariat_documente_screen.h"

#include "core/api_service.h"
#include "core/json_util.h"
#include "core/providers/an_scolar_provider.h"
#include "core/router.h"
#include "core/secretariat_documente.h"
#include "screens/secretariat/secretariat_documente_dialogs.h"
#include "services/pdf_secretariat_adeverinta_service.h"
#include "services/pdf_secretariat_situatie_service.h"
#include "widgets/card_clic.h"
#include "widgets/ecran_widget.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/veridan_app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace reguli = secretariat_documente;

namespace {

const QColor kRosuSecretariat(0xF4, 0x43, 0x36);
const QColor kVerdeSecretariat(0x2E, 0x7D, 0x32);
constexpr int kSnackSecretariatMs = 3000;

QLabel *etichetaSecretariat(const QString &text, const QString &stil, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(stil);
    return label;
}

// A card with a full-width title bar above a body that fills the rest of it.
QFrame *tableCardSecretariat(const QString &titlu, QWidget *corp, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"tableCard"_s);
    card->setStyleSheet(u"QFrame#tableCard{background:white;border:1px solid #E0E0E0;border-radius:4px;}"_s);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bara = etichetaSecretariat(titlu, u"background:#0D47A1;color:white;font-weight:bold;font-size:12pt;"
                                            u"padding:8px 10px;"_s, card);
    bara->setObjectName(u"titluCard"_s);
    layout->addWidget(bara);
    corp->setParent(card);
    layout->addWidget(corp, 1);
    return card;
}

// A scrolling list inside a card; the rows go into the returned layout.
QVBoxLayout *listaInCard(const QString &titlu, QVBoxLayout *coloana, QWidget *parent)
{
    auto *zona = new QScrollArea;
    zona->setWidgetResizable(true);
    zona->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(zona);
    interior->setObjectName(u"lista"_s);
    interior->setAttribute(Qt::WA_StyledBackground);
    interior->setStyleSheet(u"QWidget#lista{background:white;}"_s);
    auto *randuri = new QVBoxLayout(interior);
    randuri->setContentsMargins(0, 0, 0, 0);
    randuri->setSpacing(0);
    zona->setWidget(interior);
    QFrame *card = tableCardSecretariat(titlu, zona, parent);
    coloana->addWidget(card, 1);
    // Shown at once, not on the next turn of the loop, so the new list is there when drawn.
    card->show();
    return randuri;
}

QLabel *mesajGolSecretariat(const QString &text, QWidget *parent)
{
    auto *label = etichetaSecretariat(text, u"color:#9E9E9E;font-size:11pt;padding:16px;"_s, parent);
    label->show();
    label->setObjectName(u"mesajGol"_s);
    label->setAlignment(Qt::AlignCenter);
    return label;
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
    buton->setStyleSheet(u"QPushButton{background:%1;color:white;border:none;border-radius:6px;font-size:12pt;"
                         u"font-weight:bold;}QPushButton:disabled{background:#BDBDBD;color:#F5F5F5;}"_s.arg(culoare.name()));
    return buton;
}

} // namespace

SecretariatDocumenteScreen::SecretariatDocumenteScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"secretariatDocumenteScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"SecretariatDocumenteScreen{background:#F0F2F5;}"_s);
    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(0, 0, 0, 0);
    radacina->setSpacing(0);
    radacina->addWidget(new VeridanAppBar(u"Secretariat — Documente elev"_s, this));

    m_corp = new QWidget(this);
    auto *coloane = new QHBoxLayout(m_corp);
    coloane->setContentsMargins(12, 12, 12, 12);
    coloane->setSpacing(12);
    radacina->addWidget(m_corp, 1);

    auto *clase = new QWidget(m_corp);
    clase->setFixedWidth(200);
    m_coloanaClase = new QVBoxLayout(clase);
    m_coloanaClase->setContentsMargins(0, 0, 0, 0);
    coloane->addWidget(clase);

    auto *elevi = new QWidget(m_corp);
    m_coloanaElevi = new QVBoxLayout(elevi);
    m_coloanaElevi->setContentsMargins(0, 0, 0, 0);
    coloane->addWidget(elevi, 1);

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
    connect(iesire, &QPushButton::clicked, this, [] {
        Router &router = routerProvider();
        if (router.canPop())
            router.pop();
        else
            router.go(u"/meniu"_s);
    });
    coloanaActiuni->addWidget(iesire);
    coloane->addWidget(actiuni);

    // The layer over the body while a document is made: it takes the clicks; the app
    // bar above stays usable.
    m_strat = new QWidget(m_corp);
    m_strat->setObjectName(u"stratGenerare"_s);
    m_strat->setAttribute(Qt::WA_StyledBackground);
    m_strat->setStyleSheet(u"QWidget#stratGenerare{background:rgba(0,0,0,89);}"_s);
    auto *stratLayout = new QVBoxLayout(m_strat);
    auto *card = new QFrame(m_strat);
    card->setObjectName(u"cardGenerare"_s);
    card->setStyleSheet(u"QFrame#cardGenerare{background:white;border-radius:8px;}"_s);
    card->setMinimumWidth(320);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(28, 22, 28, 22);
    auto *bara = new QProgressBar(card);
    bara->setRange(0, 0);
    bara->setTextVisible(false);
    bara->setFixedHeight(6);
    cardLayout->addWidget(bara);
    m_status = etichetaSecretariat(QString(), u"font-size:12pt;font-weight:600;"_s, card);
    m_status->setObjectName(u"statusGenerare"_s);
    m_status->setAlignment(Qt::AlignCenter);
    cardLayout->addWidget(m_status);
    auto *nota = etichetaSecretariat(u"Documentul se va deschide automat."_s, u"color:#757575;font-size:11pt;"_s, card);
    nota->setAlignment(Qt::AlignCenter);
    cardLayout->addWidget(nota);
    stratLayout->addWidget(card, 0, Qt::AlignCenter);
    m_strat->hide();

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
    QPointer<SecretariatDocumenteScreen> self(this);
    m_stare.claseLoading = true;
    _arataClase();
    QList<QJsonObject> clase;
    QString eroare;
    try {
        const QJsonArray primite = co_await ApiService::instance().getClase(anScolarProvider().state().idSelectat);
        for (const QJsonValue &clasa : primite)
            clase.append(clasa.toObject());
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    } catch (...) {
        eroare = u"eroare necunoscută"_s;
    }
    if (!self)
        co_return;
    m_stare.clase = clase;
    m_stare.claseLoading = false;
    _arataClase();
    if (!eroare.isEmpty())
        _snack(u"Eroare încărcare clase: "_s + eroare);
}

void SecretariatDocumenteScreen::_selectClasa(const QJsonObject &clasa)
{
    m_stare.clasaSelectata = clasa;
    m_stare.eleviLoading = true;
    m_stare.elevi.clear();
    m_stare.elevSelectat.reset();
    _arata();
    _incarcaElevi(clasa, ++m_cerereElevi);
}

QCoro::Task<> SecretariatDocumenteScreen::_incarcaElevi(QJsonObject clasa, int cerere)
{
    QPointer<SecretariatDocumenteScreen> self(this);
    QList<QJsonObject> elevi;
    QString eroare;
    try {
        const QJsonArray primiti = co_await ApiService::instance().getCatalogElevi(
            reguli::idClasa(clasa), anScolarProvider().state().idSelectat);
        for (const QJsonValue &elev : primiti)
            elevi.append(elev.toObject());
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    } catch (...) {
        eroare = u"eroare necunoscută"_s;
    }
    // A later choice of class has made this reply stale.
    if (!self || cerere != m_cerereElevi)
        co_return;
    m_stare.elevi = elevi;
    m_stare.eleviLoading = false;
    _arata();
    if (!eroare.isEmpty())
        _snack(u"Eroare încărcare elevi: "_s + eroare);
}

void SecretariatDocumenteScreen::_selectElev(const QJsonObject &elev)
{
    m_stare.elevSelectat = elev;
    _arata();
}

// ---- documents

void SecretariatDocumenteScreen::_genereazaAdeverinta()
{
    if (!m_stare.clasaSelectata || !m_stare.elevSelectat || m_stare.generating)
        return;
    auto *dialog = new AdeverintaDialog(json::text(*m_stare.elevSelectat, u"nume_prenume"), this);
    connect(dialog, &AdeverintaDialog::generat, this, [this](const AdeverintaInputs &inputs) {
        if (esteAfisat())
            _adeverinta(inputs);
    });
    dialog->open();
}

void SecretariatDocumenteScreen::_genereazaSituatie()
{
    if (!m_stare.clasaSelectata || !m_stare.elevSelectat || m_stare.generating)
        return;
    auto *dialog = new SituatieDialog(json::text(*m_stare.elevSelectat, u"nume_prenume"), this);
    connect(dialog, &SituatieDialog::generat, this, [this](const SituatieInputs &inputs) {
        if (esteAfisat())
            _situatie(inputs);
    });
    dialog->open();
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

QCoro::Task<> SecretariatDocumenteScreen::_adeverinta(AdeverintaInputs inputs)
{
    QPointer<SecretariatDocumenteScreen> self(this);
    QString eroare;
    try {
        const std::optional<QJsonObject> record = co_await _citesteDateElev(u"Se generează adeverința..."_s);
        if (record && self)
            PdfSecretariatAdeverintaService::genereazaSiPreview(this, inputs.data, *record, inputs.frecventa,
                                                                inputs.textFrecventa, inputs.nrInregistrare,
                                                                inputs.scop);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    } catch (...) {
        eroare = u"eroare necunoscută"_s;
    }
    if (!self)
        co_return;
    if (!eroare.isEmpty())
        _snack(u"Eroare generare adeverință: "_s + eroare);
    _terminaGenerarea();
}

QCoro::Task<> SecretariatDocumenteScreen::_situatie(SituatieInputs inputs)
{
    QPointer<SecretariatDocumenteScreen> self(this);
    QString eroare;
    try {
        const std::optional<QJsonObject> record = co_await _citesteDateElev(u"Se generează situația școlară..."_s);
        if (record && self) {
            const QString cale = PdfSecretariatSituatieService::genereazaSiSalveaza(inputs.data, *record,
                                                                                   inputs.mentiuni,
                                                                                   inputs.nrInregistrare);
            deschideDacaAfisat(*this, cale);
        }
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    } catch (...) {
        eroare = u"eroare necunoscută"_s;
    }
    if (!self)
        co_return;
    if (!eroare.isEmpty())
        _snack(u"Eroare generare situație: "_s + eroare);
    _terminaGenerarea();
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
    kit::goleste(m_coloanaClase);
    QWidget *parinte = m_coloanaClase->parentWidget();
    if (m_stare.claseLoading) {
        m_coloanaClase->addWidget(kit::paginaIncarcare(parinte));
        m_coloanaClase->itemAt(0)->widget()->show();
        return;
    }
    QVBoxLayout *randuri = listaInCard(u"Formațiune ("_s + QString::number(m_stare.clase.size()) + u')',
                                       m_coloanaClase, parinte);
    QWidget *lista = randuri->parentWidget();
    if (m_stare.clase.isEmpty()) {
        randuri->addWidget(mesajGolSecretariat(u"Nicio clasă găsită\npentru an="_s
                                                   + QString::number(anScolarProvider().state().idSelectat),
                                               lista));
    }
    for (const QJsonObject &clasa : m_stare.clase) {
        auto *rand = new kit::CardClic(lista);
        rand->setObjectName(u"randClasa"_s);
        rand->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        const bool aleasa = aceeasiValoare(m_stare.clasaSelectata, clasa, u"id_clasa_siiir");
        rand->setProperty("selectat", aleasa);
        rand->setStyleSheet(aleasa ? u"background:#E3F2FD;"_s : u"background:white;"_s);
        auto *l = new QHBoxLayout(rand);
        l->setContentsMargins(10, 9, 10, 9);
        l->addWidget(etichetaSecretariat(json::text(clasa, u"denumire_clasa"), u"font-size:12pt;"_s, rand));
        rand->onClick = [this, clasa] { _selectClasa(clasa); };
        randuri->addWidget(rand);
        rand->show();
    }
    randuri->addStretch(1);
}

void SecretariatDocumenteScreen::_arataElevi()
{
    kit::goleste(m_coloanaElevi);
    QWidget *parinte = m_coloanaElevi->parentWidget();
    if (m_stare.eleviLoading) {
        m_coloanaElevi->addWidget(kit::paginaIncarcare(parinte));
        m_coloanaElevi->itemAt(0)->widget()->show();
        return;
    }
    QString titlu = u"Elevi formațiune"_s;
    if (m_stare.clasaSelectata)
        titlu += u" – "_s + json::text(*m_stare.clasaSelectata, u"denumire_clasa");
    QVBoxLayout *randuri = listaInCard(titlu, m_coloanaElevi, parinte);
    QWidget *lista = randuri->parentWidget();
    if (m_stare.clasaSelectata && m_stare.elevi.isEmpty())
        randuri->addWidget(mesajGolSecretariat(u"Niciun elev găsit."_s, lista));
    for (qsizetype i = 0; i < m_stare.elevi.size(); ++i) {
        const QJsonObject &elev = m_stare.elevi[i];
        const bool ales = aceeasiValoare(m_stare.elevSelectat, elev, u"cnp_elev");
        auto *rand = new kit::CardClic(lista);
        rand->setObjectName(u"randElev"_s);
        rand->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        rand->setProperty("selectat", ales);
        rand->setStyleSheet(ales ? u"background:#E8F5E9;"_s : (i % 2 == 0 ? u"background:white;"_s
                                                                           : u"background:#FAFAFA;"_s));
        auto *l = new QHBoxLayout(rand);
        l->setContentsMargins(10, 8, 10, 8);
        auto *pozitie = etichetaSecretariat(QString::number(i + 1) + u'.', u"color:#9E9E9E;font-size:11pt;"_s, rand);
        pozitie->setFixedWidth(35);
        l->addWidget(pozitie);
        l->addWidget(etichetaSecretariat(json::text(elev, u"nume_prenume"),
                                         ales ? u"font-size:12pt;font-weight:bold;"_s : u"font-size:12pt;"_s, rand),
                     1);
        if (ales) {
            auto *bifa = new QLabel(rand);
            bifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, kVerdeSecretariat, 20));
            l->addWidget(bifa);
        }
        rand->onClick = [this, elev] { _selectElev(elev); };
        randuri->addWidget(rand);
        rand->show();
    }
    randuri->addStretch(1);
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
        card->setStyleSheet(u"QFrame#cardElev{background:#FFF8E1;border:1px solid #FFE082;border-radius:6px;}"_s);
        auto *rand = new QHBoxLayout;
        auto *icon = new QLabel(card);
        icon->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFF, 0x8F, 0x00), 20));
        rand->addWidget(icon, 0, Qt::AlignTop);
        rand->addWidget(etichetaSecretariat(u"Selectează clasa apoi elevul pentru a genera document."_s,
                                            u"font-size:11pt;"_s, card),
                        1);
        l->addLayout(rand);
    } else {
        const QJsonObject &elev = *m_stare.elevSelectat;
        card->setStyleSheet(u"QFrame#cardElev{background:white;border:2px solid #43A047;border-radius:6px;}"_s);
        l->addWidget(etichetaSecretariat(u"Elev selectat:"_s, u"color:#757575;font-size:10pt;"_s, card));
        auto *nume = etichetaSecretariat(json::text(elev, u"nume_prenume"), u"font-size:13pt;font-weight:bold;"_s, card);
        nume->setObjectName(u"numeElevSelectat"_s);
        l->addWidget(nume);
        const QString cnp = json::text(elev, u"cnp_elev");
        auto *detalii = etichetaSecretariat(u"CNP: "_s + (cnp.isEmpty() ? u"-"_s : cnp) + u"  •  "_s
                                                + anScolarProvider().state().labelSelectat(),
                                            u"color:#757575;font-size:10pt;"_s, card);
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
