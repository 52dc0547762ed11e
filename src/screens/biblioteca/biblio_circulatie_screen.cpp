#include "screens/biblioteca/biblio_circulatie_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/valori_tastate.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/bara_taburi.h"
#include "widgets/camp_lupa.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/prima_afisare.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"
#include "widgets/zona_derulata.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace biblioteca;
using biblio_ui::_snack;

namespace {

QToolButton *butonCirc(const QString &icon, QRgb culoare, const QString &tooltip, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    b->setIcon(kit::pictograma(icon, QColor::fromRgba(culoare), 20));
    return b;
}

QLabel *textCirc(const QString &text, const QString &stil, QWidget *parent, const QString &nume = {})
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(stil);
    if (!nume.isEmpty())
        l->setObjectName(nume);
    return l;
}

QLabel *iconCirc(const QString &icon, QRgb culoare, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(icon, QColor::fromRgba(culoare), 24));
    l->setStyleSheet(u"border:none;"_s);
    return l;
}

QFrame *cardCirc(QWidget *parent, const QString &nume)
{
    auto *f = new QFrame(parent);
    f->setObjectName(nume);
    kit::suprafata(f, kit::Suprafata::card);
    return f;
}

// A centred column of at most `latimeMax` that scrolls as a whole, so a short window still
// reaches every part of it.
QVBoxLayout *coloanaCirc(QWidget *tab, QVBoxLayout *root, int latimeMax)
{
    QScrollArea *scroll = kit::zonaDerulata(tab);
    scroll->setObjectName(u"derulareBirou"_s);
    auto *pagina = new QWidget(scroll);
    auto *centru = new QHBoxLayout(pagina);
    centru->setContentsMargins(0, 0, 0, 0);
    auto *coloana = new QWidget(pagina);
    coloana->setMaximumWidth(latimeMax);
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    centru->addStretch(1);
    centru->addWidget(coloana, 100);
    centru->addStretch(1);
    scroll->setWidget(pagina);
    root->addWidget(scroll, 1);
    return l;
}

QPushButton *chipCirc(const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setCheckable(true);
    kit::varianta(b, kit::Varianta::cip);
    b->setStyleSheet(u"QPushButton{border-radius:14px;}"_s);
    return b;
}

// A loan's buttons: extend, return (both only while it is out) and delete it. Built once
// per list and shared by its rows, not once per row.
struct ButoaneImprumut
{
    QList<kit::ActiuneRand> deschis;
    QList<kit::ActiuneRand> returnat;
};

ButoaneImprumut butoaneImprumut()
{
    const kit::ActiuneRand sterge{u"sterge"_s, u"delete"_s, u"Șterge împrumutul (corecție greșeală)"_s,
                                  QColor::fromRgba(kRosuCirculatie)};
    return {{{u"prelungeste"_s, u"more_time"_s, u"Prelungește"_s, QColor::fromRgba(kAlbastru)},
             {u"retur"_s, u"assignment_return"_s, u"Retur"_s, QColor::fromRgba(kVerde)},
             sterge},
            {sterge}};
}

// A loan as a card, filled in place.
void umpleRandImprumut(kit::RandCard &r, const QJsonObject &imp, const ButoaneImprumut &butoane)
{
    // Read once: the icon, colours, line and buttons all follow from it.
    const QString stare = stareImprumut(imp);
    const bool returnat = stare == u"returnat";
    r.id = numar(imp, u"id_imprumut"_s);
    r.icon = returnat ? u"check_circle"_s : u"menu_book"_s;
    r.culoareIcon = QColor::fromRgba(culoareStareImprumut(stare));
    r.titlu = json::text(imp, u"denumire_titlu");
    r.titluBold = true;
    r.subtitlu = liniaImprumut(imp, stare);
    r.culoareSubtitlu = stare == u"intarziat" ? QColor::fromRgba(kRosuCirculatie) : QColor(0xFF757575);
    r.actiuni = returnat ? butoane.returnat : butoane.deschis;
}

QList<kit::RandCard> randuriImprumuturi(const QList<QJsonObject> &imprumuturi)
{
    const ButoaneImprumut butoane = butoaneImprumut();
    QList<kit::RandCard> randuri;
    randuri.reserve(imprumuturi.size());
    for (const QJsonObject &imp : imprumuturi)
        umpleRandImprumut(randuri.emplaceBack(), imp, butoane);
    return randuri;
}

// A loan's button (or its entry in the row menu): the request, its message, then the
// owner's reload (`dupa`); a deletion is asked first. Failures show on `gazda`.
QCoro::Task<> actiuneImprumut(QWidget *gazda, ApiBiblioteca *apiBib, QJsonObject imp, QString cheie,
                              std::function<QCoro::Task<>()> dupa)
{
    QPointer<QWidget> self(gazda);
    const int id = numar(imp, u"id_imprumut"_s);
    ApiBiblioteca &api = *apiBib;
    if (cheie == u"sterge") {
        const QString text = textStergeImprumut(imp);
        const bool da = co_await kit::confirma(gazda, u"confirmaSterge"_s, u"Șterge împrumutul?"_s, text, u"Șterge"_s,
                                               u"Nu"_s, QColor::fromRgba(kRosuCirculatie));
        if (!da || !self)
            co_return;
    }
    try {
        QString mesaj;
        if (cheie == u"prelungeste") {
            co_await api.biblioPrelungire(id);
            mesaj = u"Prelungit."_s;
        } else if (cheie == u"retur") {
            co_await api.biblioRetur(id);
            mesaj = u"Retur înregistrat."_s;
        } else {
            co_await api.biblioImprumutSterge(id);
            mesaj = u"Împrumut șters."_s;
        }
        if (!self)
            co_return;
        _snack(gazda, mesaj, kVerde);
        co_await dupa();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(gazda, std::current_exception(), kRosuCirculatie);
    }
}

// A loans list whose buttons and row menu act on the tab's loans (`imprumuturi`), then
// reload them with `reincarca`.
template<typename Tab>
kit::ListaCarduri *listaImprumuturi(Tab *tab, QWidget *parinte, ApiBiblioteca *api, const QString &nume,
                                    const QString &accesibil, const QList<QJsonObject> *imprumuturi,
                                    QCoro::Task<> (Tab::*reincarca)())
{
    auto *lista = new kit::ListaCarduri(parinte);
    lista->setObjectName(nume);
    lista->setAccessibleName(accesibil);
    QObject::connect(lista, &kit::ListaCarduri::actiune, tab,
                     [tab, api, imprumuturi, reincarca](int rand, const QString &cheie) {
                         if (rand < 0 || rand >= imprumuturi->size())
                             return;
                         QPointer<Tab> self(tab);
                         auto dupa = [self, reincarca]() -> QCoro::Task<> {
                             if (self)
                                 co_await (self.data()->*reincarca)();
                         };
                         kit::ruleazaFundal(actiuneImprumut(tab, api, imprumuturi->at(rand), cheie, dupa));
                     });
    return lista;
}

} // namespace

// ---- the loans list

_TabImprumuturi::_TabImprumuturi(ApiBiblioteca &api, QWidget *parent) : QWidget(parent), m_api(api)
{
    setObjectName(u"tabImprumuturi"_s);
    auto *root = new QVBoxLayout(this);
    auto *chipuri = new QWidget(this);
    auto *flux = new kit::FlowLayout(chipuri, 8);
    for (const ChipImprumuturi &c : chipuriImprumuturi()) {
        auto *b = chipCirc(c.eticheta, u"chip_"_s + c.filtru, chipuri);
        const QString filtru = c.filtru;
        connect(b, &QPushButton::clicked, this, [this, filtru] { alegeFiltru(filtru); });
        flux->addWidget(b);
        m_chipuri.append(b);
    }
    root->addWidget(chipuri);
    auto *rand = new QHBoxLayout;
    m_cautare = kit::campCuLupa(this, u"cautareImprumuturi"_s, u"Caută după cititor sau titlu…"_s);
    rand->addWidget(m_cautare, 1);
    auto *refresh = butonCirc(u"refresh"_s, kAlbastru, u"Reîncarcă"_s, u"reincarca"_s, this);
    rand->addWidget(refresh);
    root->addLayout(rand);
    m_lista = listaImprumuturi(this, this, &m_api, u"listaImprumuturi"_s, u"Împrumuturi"_s, &m_stare.imprumuturi,
                               &_TabImprumuturi::_reload);
    root->addWidget(m_lista, 1);

    m_timer.setSingleShot(true);
    m_timer.setInterval(350);
    connect(&m_timer, &QTimer::timeout, this, [this] { kit::ruleazaFundal(_reload()); });
    connect(m_cautare, &QLineEdit::textEdited, this, [this] { m_timer.start(); });
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] {
        m_timer.stop();
        kit::ruleazaFundal(_reload());
    });
    connect(refresh, &QToolButton::clicked, this, [this] {
        m_timer.stop();
        kit::ruleazaFundal(_reload());
    });
    _arata();
    kit::ruleazaFundal(_reload());
}

void _TabImprumuturi::alegeFiltru(const QString &filtru)
{
    m_stare.filtru = filtru;
    kit::ruleazaFundal(_reload());
}

QCoro::Task<> _TabImprumuturi::_reload()
{
    QPointer<_TabImprumuturi> self(this);
    const int bilet = m_cerere.porneste();
    m_stare.incarca = true;
    _arata();
    const QString stare = stareTrimisa(m_stare.filtru);
    const QString q = m_cautare->text().trimmed();
    try {
        const std::optional<int> faraClient;
        QList<QJsonObject> lista = co_await m_api.biblioImprumuturi(stare, faraClient, q);
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        m_stare.imprumuturi = std::move(lista);
    } catch (...) {
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    m_stare.incarca = false;
    _arata();
}

void _TabImprumuturi::_arata()
{
    for (QPushButton *b : std::as_const(m_chipuri))
        b->setChecked(b->objectName() == u"chip_"_s + m_stare.filtru);
    // A reload shows its indicator too, the old rows kept behind it for the reply.
    if (m_stare.incarca)
        return m_lista->arataIncarcare();
    m_lista->setRanduri(randuriImprumuturi(m_stare.imprumuturi));
    m_lista->arataRanduri(u"Niciun împrumut."_s);
}

// ---- the desk

_TabImprumutRetur::_TabImprumutRetur(ApiBiblioteca &api, QWidget *parent) : QWidget(parent), m_api(api)
{
    setObjectName(u"tabImprumutRetur"_s);
    auto *root = new QVBoxLayout(this);
    QVBoxLayout *coloana = coloanaCirc(this, root, 720);
    QFrame *card = cardCirc(this, u"cardBirou"_s);
    auto *cl = new QVBoxLayout(card);
    auto *randCititor = new QHBoxLayout;
    randCititor->addWidget(iconCirc(u"person"_s, 0xFF616161, card));
    m_numeCititor = textCirc(QString(), u"border:none;font-weight:bold;"_s, card, u"numeCititor"_s);
    randCititor->addWidget(m_numeCititor, 1);
    m_alegeCititor = new QPushButton(kit::pictograma(u"search"_s, QColor(0xFF1565C0), 18), QString(), card);
    m_alegeCititor->setObjectName(u"alegeCititor"_s);
    m_alegeCititor->setFlat(true);
    connect(m_alegeCititor, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(alegeCititor()); });
    randCititor->addWidget(m_alegeCititor);
    cl->addLayout(randCititor);

    auto *randInv = new QHBoxLayout;
    auto *campInv = new QVBoxLayout;
    campInv->setSpacing(2);
    campInv->addWidget(textCirc(u"Nr. inventar"_s, u"border:none;color:#616161;font-size:9pt;"_s, card));
    m_inventar = new QLineEdit(card);
    m_inventar->setObjectName(u"inventar"_s);
    m_inventar->setPlaceholderText(u"tastează / scanează codul de bare"_s);
    m_inventar->setInputMethodHints(Qt::ImhDigitsOnly);
    m_inventar->addAction(kit::pictograma(u"qr_code"_s, QColor(0xFF757575), 18), QLineEdit::LeadingPosition);
    campInv->addWidget(m_inventar);
    // A scanned or typed number with a letter in it is marked at once; lending waits for a number.
    new kit::VerificareCamp(m_inventar, u"Nr. inventar"_s,
                            [](const QString &text) { return valori_tastate::numar(text, false).motiv; });
    randInv->addLayout(campInv, 1);
    auto *cautaCarte = new QPushButton(kit::pictograma(u"search"_s, QColor(0xFF1565C0), 18), u"Caută carte"_s, card);
    cautaCarte->setObjectName(u"cautaCarte"_s);
    kit::varianta(cautaCarte, kit::Varianta::contur);
    connect(cautaCarte, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_cautaCarte()); });
    randInv->addWidget(cautaCarte, 0, Qt::AlignBottom);
    cl->addLayout(randInv);

    m_sugestii = new QFrame(card);
    m_sugestii->setObjectName(u"casetaSugestii"_s);
    m_sugestii->setMaximumHeight(220);
    kit::suprafataCuMargine(m_sugestii, Qt::white, QColor(0xFFBDBDBD), 6);
    auto *caseta = new QVBoxLayout(m_sugestii);
    caseta->setContentsMargins(1, 1, 1, 1);
    m_listaSugestii = new kit::ListaCarduri(m_sugestii);
    m_listaSugestii->setObjectName(u"sugestii"_s);
    m_listaSugestii->setAccessibleName(u"Exemplare găsite"_s);
    connect(m_listaSugestii, &kit::ListaCarduri::deschide, this, &_TabImprumutRetur::_alegeInventarSug);
    caseta->addWidget(m_listaSugestii);
    m_sugestii->hide();
    cl->addWidget(m_sugestii);

    auto *randButoane = new QHBoxLayout;
    auto *imprumuta = new QPushButton(u"Împrumută"_s, card);
    imprumuta->setObjectName(u"imprumuta"_s);
    kit::varianta(imprumuta, kit::Varianta::plin);
    auto *returneaza = new QPushButton(u"Returnează"_s, card);
    returneaza->setObjectName(u"returneaza"_s);
    kit::varianta(returneaza, kit::Varianta::contur);
    connect(imprumuta, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_imprumuta()); });
    connect(returneaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_returneaza()); });
    randButoane->addWidget(imprumuta, 1);
    randButoane->addWidget(returneaza, 1);
    cl->addLayout(randButoane);
    m_actiuni = {cautaCarte, imprumuta, returneaza};
    coloana->addWidget(card);

    m_sectiuneCititor = new QWidget(this);
    auto *sl = new QVBoxLayout(m_sectiuneCititor);
    sl->setContentsMargins(0, 8, 0, 0);
    sl->addWidget(textCirc(u"Împrumuturile cititorului"_s, u"font-weight:bold;"_s, m_sectiuneCititor));
    m_lista = listaImprumuturi(this, m_sectiuneCititor, &m_api, u"listaImprumuturiCititor"_s,
                               u"Împrumuturile cititorului"_s, &m_stare.imprumuturi, &_TabImprumutRetur::_reloadClient);
    // The column scrolls, the reader's loans with it.
    m_lista->setInaltimeDupaRanduri(true);
    sl->addWidget(m_lista);
    coloana->addWidget(m_sectiuneCititor);
    coloana->addStretch(1);

    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntarziereSugestii);
    connect(&m_timer, &QTimer::timeout, this, [this] { kit::ruleazaFundal(_sugestii(m_inventar->text().trimmed())); });
    // Only the librarian's typing looks for suggestions, not a number put in from a choice.
    connect(m_inventar, &QLineEdit::textEdited, this, &_TabImprumutRetur::_cautaInventar);
    connect(m_inventar, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(_imprumuta()); });
    _arata();
}

void _TabImprumutRetur::_arata()
{
    const QString nume = m_stare.cititor ? json::text(*m_stare.cititor, u"nume_complet") : QString();
    m_numeCititor->setText(nume.isEmpty() ? u"Niciun cititor selectat"_s : nume);
    m_alegeCititor->setText(m_stare.cititor ? u"Schimbă"_s : u"Alege cititor"_s);
    m_sectiuneCititor->setVisible(m_stare.cititor.has_value());
    m_lista->setRanduri(randuriImprumuturi(m_stare.imprumuturi));
    m_lista->arataRanduri(u"Niciun împrumut."_s);
}

void _TabImprumutRetur::_ocupat(bool ocupat)
{
    m_stare.ocupat = ocupat;
    for (QPushButton *b : std::as_const(m_actiuni))
        b->setEnabled(!ocupat);
}

QCoro::Task<> _TabImprumutRetur::alegeCititor()
{
    QPointer<_TabImprumutRetur> self(this);
    const std::optional<QJsonObject> ales = co_await biblio_ui::pickClient(this, m_api);
    if (!self || !ales)
        co_return;
    m_stare.cititor = *ales;
    _arata();
    try {
        co_await _reloadClient();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}

QCoro::Task<> _TabImprumutRetur::_reloadClient()
{
    QPointer<_TabImprumutRetur> self(this);
    const int bilet = m_cerereClient.porneste();
    if (!m_stare.cititor) {
        m_stare.imprumuturi.clear();
        _arata();
        co_return;
    }
    const std::optional<int> idClient = numar(*m_stare.cititor, u"id_client"_s);
    const QString toate = u"toate"_s;
    const QString faraQ;
    QList<QJsonObject> lista = co_await m_api.biblioImprumuturi(toate, idClient, faraQ);
    if (!self || !m_cerereClient.eCurenta(bilet))
        co_return;
    m_stare.imprumuturi = std::move(lista);
    _arata();
}

void _TabImprumutRetur::_cautaInventar(const QString &text)
{
    m_timer.stop();
    if (text.trimmed().isEmpty()) {
        m_cerereSugestii.porneste();
        m_stare.sugestii.clear();
        _arataSugestii();
        return;
    }
    m_timer.start();
}

QCoro::Task<> _TabImprumutRetur::_sugestii(QString text)
{
    QPointer<_TabImprumutRetur> self(this);
    const int bilet = m_cerereSugestii.porneste();
    QList<QJsonObject> gasite;
    try {
        gasite = co_await m_api.biblioExemplarCauta(text);
    } catch (...) {
        gasite.clear();
    }
    if (!self || !m_cerereSugestii.eCurenta(bilet))
        co_return;
    m_stare.sugestii = gasite;
    _arataSugestii();
}

void _TabImprumutRetur::_arataSugestii()
{
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.sugestii.size());
    for (const QJsonObject &e : std::as_const(m_stare.sugestii)) {
        const bool verde = sugestieVerde(e);
        kit::RandCard &r = randuri.emplaceBack();
        r.id = randuri.size();
        r.icon = u"qr_code"_s;
        r.culoareIcon = QColor::fromRgba(verde ? kVerde : kGri);
        r.titlu = liniaSugestie(e);
        // Only the detail tells the state: grey for a copy on the shelf, red otherwise.
        r.subtitlu = detaliuSugestie(e);
        r.culoareSubtitlu = verde ? QColor(0xFF757575) : QColor::fromRgba(kRosuCirculatie);
        r.marimeSubtitlu = 11;
    }
    m_listaSugestii->setRanduri(std::move(randuri));
    m_listaSugestii->arataRanduri();
    m_sugestii->setVisible(!m_stare.sugestii.isEmpty());
}

void _TabImprumutRetur::_seteazaInventar(const QString &text)
{
    m_inventar->setText(text);
}

void _TabImprumutRetur::_alegeInventarSug(int rand)
{
    if (rand < 0 || rand >= m_stare.sugestii.size())
        return;
    m_timer.stop();
    m_cerereSugestii.porneste();
    _seteazaInventar(json::text(m_stare.sugestii.at(rand), u"inventar"));
    m_stare.sugestii.clear();
    _arataSugestii();
}

QCoro::Task<std::optional<QJsonObject>> _TabImprumutRetur::_alegeCopie(QString titlu, QList<QJsonObject> copii)
{
    auto *d = new QDialog(this);
    d->setObjectName(u"alegeCopie"_s);
    d->setWindowTitle(u"Copii disponibile — "_s + titlu);
    auto *l = new QVBoxLayout(d);
    auto *lista = new QListWidget(d);
    lista->setObjectName(u"copii"_s);
    lista->setFixedSize(420, 360);
    for (const QJsonObject &c : std::as_const(copii)) {
        QString text = u"Inv. "_s + textSauLinie(c, u"inventar"_s);
        const QString cod = json::text(c, u"cod_bare");
        if (!cod.isEmpty())
            text += u"\ncod "_s + cod;
        lista->addItem(new QListWidgetItem(kit::pictograma(u"qr_code"_s, QColor(0xFF616161), 18), text));
    }
    l->addWidget(lista);
    auto *butoane = kit::subsolDialog(d);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    l->addWidget(butoane);
    int ales = -1;
    connect(butoane, &QDialogButtonBox::rejected, d, &QDialog::reject);
    connect(lista, &QListWidget::itemClicked, d, [d, lista, &ales](QListWidgetItem *item) {
        ales = lista->row(item);
        d->accept();
    });
    const int rezultat = co_await kit::raspunsDialogEliberat(d);
    if (rezultat != QDialog::Accepted || ales < 0 || ales >= copii.size())
        co_return std::nullopt;
    co_return copii.at(ales);
}

QCoro::Task<> _TabImprumutRetur::_cautaCarte()
{
    QPointer<_TabImprumutRetur> self(this);
    const std::optional<QJsonObject> titlu = co_await biblio_ui::pickTitlu(this, m_api);
    if (!self || !titlu || !titlu->contains(u"id_titlu"_s))
        co_return;
    try {
        const int id = numar(*titlu, u"id_titlu"_s);
        const QJsonObject detaliu = co_await m_api.biblioTitluGet(id);
        if (!self)
            co_return;
        const QList<QJsonObject> copii = copiiDisponibile(detaliu);
        const QString nume = json::text(*titlu, u"titlu");
        if (copii.isEmpty()) {
            _snack(this, u"Nicio copie disponibilă pentru împrumut la „"_s + nume + u"\"."_s, kPortocaliu);
            co_return;
        }
        std::optional<QJsonObject> copie;
        if (copii.size() == 1)
            copie = copii.first();
        else
            copie = co_await _alegeCopie(nume, copii);
        if (!self || !copie)
            co_return;
        _seteazaInventar(json::text(*copie, u"inventar"));
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}

QCoro::Task<> _TabImprumutRetur::_imprumuta()
{
    QPointer<_TabImprumutRetur> self(this);
    const std::optional<int> inventar = inventarDinText(m_inventar->text());
    if (!m_stare.cititor) {
        _snack(this, u"Alege întâi cititorul."_s, kPortocaliu);
        co_return;
    }
    if (!inventar) {
        _snack(this, u"Introdu nr. de inventar."_s, kPortocaliu);
        co_return;
    }
    if (m_stare.ocupat)
        co_return;
    _ocupat(true);
    try {
        const int idClient = numar(*m_stare.cititor, u"id_client"_s);
        const int nr = *inventar;
        co_await m_api.biblioImprumutNou(idClient, nr);
        if (self) {
            m_inventar->clear();
            _snack(this, u"Împrumut înregistrat."_s, kVerde);
            co_await _reloadClient();
        }
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    if (self)
        _ocupat(false);
}

QCoro::Task<> _TabImprumutRetur::_returneaza()
{
    QPointer<_TabImprumutRetur> self(this);
    const std::optional<int> inventar = inventarDinText(m_inventar->text());
    if (!inventar) {
        _snack(this, u"Introdu nr. de inventar pentru retur."_s, kPortocaliu);
        co_return;
    }
    if (m_stare.ocupat)
        co_return;
    _ocupat(true);
    try {
        const std::optional<int> faraImprumut;
        const QJsonObject raspuns = co_await m_api.biblioRetur(faraImprumut, inventar);
        if (self) {
            m_inventar->clear();
            const QJsonValue trezita = raspuns.value(u"rezervare_trezita"_s);
            _snack(this,
                   json::isAbsent(trezita) ? u"Retur înregistrat."_s
                                           : u"Retur ok — există o rezervare în așteptare pe titlu!"_s,
                   kVerde);
            co_await _reloadClient();
        }
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    if (self)
        _ocupat(false);
}

// ---- sets

_TabSeturi::_TabSeturi(ApiBiblioteca &api, QWidget *parent) : QWidget(parent), m_api(api)
{
    setObjectName(u"tabSeturi"_s);
    auto *root = new QVBoxLayout(this);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaSeturi"_s);
    m_lista->setAccessibleName(u"Seturi"_s);
    // Enter (or a click) on a set edits it, as its pencil does.
    connect(m_lista, &kit::ListaCarduri::deschide, this,
            [this](int rand) { kit::ruleazaFundal(_editorSet(m_stare.seturi.at(rand))); });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const QJsonObject set = m_stare.seturi.at(rand);
        if (cheie == u"imprumutaSet")
            kit::ruleazaFundal(_imprumutaSet(set));
        else if (cheie == u"stergeSet")
            kit::ruleazaFundal(_sterge(set));
        else
            kit::ruleazaFundal(_editorSet(set));
    });
    root->addWidget(m_lista, 1);
    auto *nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Set nou"_s, this);
    nou->setObjectName(u"setNou"_s);
    kit::varianta(nou, kit::Varianta::plin);
    connect(nou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_editorSet(std::nullopt)); });
    root->addWidget(nou, 0, Qt::AlignRight);
    _arata();
    kit::ruleazaFundal(_reload());
}

QCoro::Task<> _TabSeturi::_reload()
{
    QPointer<_TabSeturi> self(this);
    m_stare.incarca = true;
    _arata();
    try {
        QList<QJsonObject> seturi = co_await m_api.biblioSeturi();
        if (!self)
            co_return;
        m_stare.seturi = std::move(seturi);
    } catch (...) {
        if (!self)
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    m_stare.incarca = false;
    _arata();
}

void _TabSeturi::_arata()
{
    // A reload shows its indicator too, the old rows kept behind it for the reply.
    if (m_stare.incarca)
        return m_lista->arataIncarcare();
    // One list of buttons shared by every set's row.
    kit::ActiuneRand imprumuta{u"imprumutaSet"_s, u"call_made"_s, u"Împrumută"_s, QColor(0xFF1565C0)};
    // Lending is the set's main action: its word beside the arrow, the others icons.
    imprumuta.eticheta = imprumuta.text;
    imprumuta.forma = kit::ActiuneRand::Forma::Buton;
    imprumuta.culoareText = imprumuta.culoare;
    const QList<kit::ActiuneRand> butoane{
        imprumuta,
        {u"editeazaSet"_s, u"edit"_s, u"Editează"_s, QColor(0xFF616161)},
        {u"stergeSet"_s, u"delete"_s, u"Șterge"_s, QColor::fromRgba(kRosuCirculatie)}};
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.seturi.size());
    for (const QJsonObject &set : std::as_const(m_stare.seturi)) {
        // Filled in place: a card moved into the list costs as much as one built.
        kit::RandCard &r = randuri.emplaceBack();
        r.id = numar(set, "id_set"_L1);
        r.icon = u"collections_bookmark"_s;
        r.culoareIcon = QColor::fromRgba(kAlbastru);
        r.titlu = textRand(set, "nume"_L1);
        r.titluBold = true;
        r.subtitlu = liniaSet(set);
        r.actiuni = butoane;
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Niciun set. Creează un pachet de titluri."_s);
}

QCoro::Task<> _TabSeturi::_sterge(QJsonObject set)
{
    QPointer<_TabSeturi> self(this);
    try {
        const int id = numar(set, u"id_set"_s);
        co_await m_api.biblioSetDel(id);
        if (self)
            co_await _reload();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}

QCoro::Task<> _TabSeturi::_editorSet(std::optional<QJsonObject> set)
{
    QPointer<_TabSeturi> self(this);
    QList<QJsonObject> titluri;
    if (set) {
        // A set whose titles cannot be read is not opened as an empty one: a save would
        // send an empty title list that the librarian never chose.
        try {
            const int id = numar(*set, u"id_set"_s);
            const QJsonObject detaliu = co_await m_api.biblioSetGet(id);
            const QJsonArray lista = detaliu.value(u"titluri"_s).toArray();
            for (const QJsonValue &v : lista)
                if (v.isObject())
                    titluri.append(v.toObject());
        } catch (...) {
            if (self)
                biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
            co_return;
        }
    }
    if (!self)
        co_return;
    auto *dialog = new DialogSetBiblio(m_api, set, titluri, this);
    co_await kit::raspunsDialogEliberat(dialog);
    if (self)
        co_await _reload();
}

QCoro::Task<> _TabSeturi::_imprumutaSet(QJsonObject set)
{
    QPointer<_TabSeturi> self(this);
    const std::optional<QJsonObject> client = co_await biblio_ui::pickClient(this, m_api);
    if (!self || !client)
        co_return;
    try {
        const int idSet = numar(set, u"id_set"_s);
        const int idClient = numar(*client, u"id_client"_s);
        const QJsonObject raspuns = co_await m_api.biblioImprumutSet(idSet, idClient);
        if (!self)
            co_return;
        const MesajSet mesaj = mesajImprumutSet(raspuns, json::text(*client, u"nume_complet"));
        _snack(this, mesaj.text, mesaj.partial ? kPortocaliu : kVerde);
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}

DialogSetBiblio::DialogSetBiblio(ApiBiblioteca &api, std::optional<QJsonObject> set, QList<QJsonObject> titluri,
                                 QWidget *parent)
    : QDialog(parent), m_api(api), m_set(std::move(set)), m_titluri(std::move(titluri))
{
    setObjectName(u"editorSet"_s);
    setWindowTitle(m_set ? u"Editează set"_s : u"Set nou"_s);
    setFixedWidth(480);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kit::titluInDialog(windowTitle(), this));
    l->addWidget(textCirc(u"Nume set (ex. „Manuale clasa V\")"_s, u"color:#616161;font-size:9pt;"_s, this));
    m_nume = new QLineEdit(m_set ? json::text(*m_set, u"nume") : QString(), this);
    m_nume->setObjectName(u"numeSet"_s);
    l->addWidget(m_nume);
    l->addWidget(textCirc(u"Descriere (opțional)"_s, u"color:#616161;font-size:9pt;"_s, this));
    m_descriere = new QLineEdit(m_set ? json::text(*m_set, u"descriere") : QString(), this);
    m_descriere->setObjectName(u"descriereSet"_s);
    l->addWidget(m_descriere);
    auto *antet = new QHBoxLayout;
    antet->addWidget(textCirc(u"Titluri în set"_s, u"font-weight:bold;"_s, this), 1);
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, QColor(0xFF1565C0), 18), u"Adaugă titlu"_s, this);
    adauga->setObjectName(u"adaugaTitlu"_s);
    adauga->setFlat(true);
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(alegeTitlu()); });
    antet->addWidget(adauga);
    l->addLayout(antet);
    m_listaTitluri = new kit::ListaCarduri(this);
    m_listaTitluri->setObjectName(u"titluriSet"_s);
    m_listaTitluri->setAccessibleName(u"Titluri în set"_s);
    m_listaTitluri->setFixedHeight(200);
    connect(m_listaTitluri, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        if (rand >= 0 && rand < m_titluri.size())
            scoateTitlu(numar(m_titluri.at(rand), u"id_titlu"_s));
    });
    l->addWidget(m_listaTitluri);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    QPushButton *salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveaza"_s);
    kit::varianta(salveaza, kit::Varianta::plin);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(butoane, &QDialogButtonBox::accepted, this, [this] { kit::ruleazaFundal(this->salveaza()); });
    l->addWidget(butoane);
    _arataTitluri();
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(salveaza);
}

void DialogSetBiblio::adaugaTitlu(const QJsonObject &titlu)
{
    const int id = numar(titlu, u"id_titlu"_s);
    for (const QJsonObject &t : std::as_const(m_titluri))
        if (numar(t, u"id_titlu"_s) == id)
            return;
    m_titluri.append(titlu);
    _arataTitluri();
    m_garda->marcheazaModificat();
}

void DialogSetBiblio::scoateTitlu(int idTitlu)
{
    if (m_titluri.removeIf([idTitlu](const QJsonObject &t) { return numar(t, u"id_titlu"_s) == idTitlu; }) > 0)
        m_garda->marcheazaModificat();
    _arataTitluri();
}

void DialogSetBiblio::_arataTitluri()
{
    QList<kit::RandCard> randuri;
    for (const QJsonObject &t : std::as_const(m_titluri)) {
        kit::RandCard r;
        r.id = numar(t, u"id_titlu"_s);
        r.titlu = json::text(t, u"titlu");
        r.actiuni = {{u"scoateTitlu"_s, u"close"_s, u"Scoate"_s, QColor(0xFF757575)}};
        randuri.append(std::move(r));
    }
    m_listaTitluri->setRanduri(std::move(randuri));
    m_listaTitluri->arataRanduri(u"Niciun titlu. Adaugă din căutare."_s);
}

QCoro::Task<> DialogSetBiblio::alegeTitlu()
{
    QPointer<DialogSetBiblio> self(this);
    const std::optional<QJsonObject> titlu = co_await biblio_ui::pickTitlu(this, m_api);
    if (self && titlu)
        adaugaTitlu(*titlu);
}

QCoro::Task<> DialogSetBiblio::salveaza()
{
    QPointer<DialogSetBiblio> self(this);
    const QString nume = m_nume->text().trimmed();
    if (nume.isEmpty()) {
        _snack(this, u"Numele setului e obligatoriu."_s, kPortocaliu);
        co_return;
    }
    if (m_salveaza)
        co_return;
    QJsonObject corp;
    if (m_set)
        corp.insert(u"id_set"_s, numar(*m_set, u"id_set"_s));
    corp.insert(u"nume"_s, nume);
    corp.insert(u"descriere"_s, m_descriere->text().trimmed());
    QJsonArray ids;
    for (const QJsonObject &t : std::as_const(m_titluri))
        ids.append(numar(t, u"id_titlu"_s));
    corp.insert(u"titluri"_s, ids);
    m_salveaza = true;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        co_await m_api.biblioSetSave(corp);
        if (self)
            accept();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    if (self)
        m_salveaza = false;
}

// ---- reservations

_TabRezervari::_TabRezervari(ApiBiblioteca &api, QWidget *parent) : QWidget(parent), m_api(api)
{
    setObjectName(u"tabRezervari"_s);
    auto *root = new QVBoxLayout(this);
    auto *sus = new QHBoxLayout;
    m_active = chipCirc(u"Doar active"_s, u"chipActive"_s, this);
    m_toate = chipCirc(u"Toate"_s, u"chipToate"_s, this);
    connect(m_active, &QPushButton::clicked, this, [this] { arataToate(false); });
    connect(m_toate, &QPushButton::clicked, this, [this] { arataToate(true); });
    sus->addWidget(m_active);
    sus->addWidget(m_toate);
    sus->addStretch(1);
    auto *refresh = butonCirc(u"refresh"_s, kAlbastru, u"Reîncarcă"_s, u"reincarca"_s, this);
    connect(refresh, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_reload()); });
    sus->addWidget(refresh);
    root->addLayout(sus);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaRezervari"_s);
    m_lista->setAccessibleName(u"Rezervări"_s);
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const QJsonObject r = m_stare.rezervari.at(rand);
        kit::ruleazaFundal(cheie == u"onoreaza" ? onoreaza(r) : anuleaza(r));
    });
    root->addWidget(m_lista, 1);
    auto *nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Rezervare"_s, this);
    nou->setObjectName(u"rezervareNoua"_s);
    kit::varianta(nou, kit::Varianta::plin);
    connect(nou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adauga()); });
    root->addWidget(nou, 0, Qt::AlignRight);
    // The first load waits for the tab to show: a choice made before it (all, not only the
    // active ones) then sends one request instead of two, whose first reply would be dropped.
    m_stare.incarca = true;
    kit::laPrimaAfisare(this, [this] {
        if (m_cerere.eCurenta(0))
            kit::ruleazaFundal(_reload());
    });
    _arata();
}

void _TabRezervari::arataToate(bool toate)
{
    m_stare.toate = toate;
    kit::ruleazaFundal(_reload());
}

QCoro::Task<> _TabRezervari::_reload()
{
    QPointer<_TabRezervari> self(this);
    const int bilet = m_cerere.porneste();
    m_stare.incarca = true;
    _arata();
    const QString stare = m_stare.toate ? u"toate"_s : QString();
    try {
        QList<QJsonObject> lista = co_await m_api.biblioRezervari(stare);
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        m_stare.rezervari = std::move(lista);
    } catch (...) {
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    m_stare.incarca = false;
    _arata();
}

void _TabRezervari::_arata()
{
    m_active->setChecked(!m_stare.toate);
    m_toate->setChecked(m_stare.toate);
    // A reload shows its indicator too, the old rows kept behind it for the reply.
    if (m_stare.incarca)
        return m_lista->arataIncarcare();
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.rezervari.size());
    for (const QJsonObject &rez : std::as_const(m_stare.rezervari)) {
        const bool disponibila = json::text(rez, u"stare") == u"disponibila";
        // Honoured only while a copy is free: otherwise its button is a grey mark.
        const bool poate = rezervareOnorabila(rez);
        kit::RandCard r;
        r.id = numar(rez, u"id_rezervare"_s);
        r.icon = disponibila ? u"notifications_active"_s : u"bookmark"_s;
        r.culoareIcon = QColor::fromRgba(disponibila ? kVerde : kPortocaliu);
        r.titlu = json::text(rez, u"denumire_titlu");
        r.titluBold = true;
        r.subtitlu = liniaRezervare(rez);
        r.culoareSubtitlu = QColor(0xFF616161);
        r.actiuni = {{u"onoreaza"_s, u"call_made"_s, u"Onorează (împrumută)"_s, QColor::fromRgba(poate ? kAlbastru : kGri),
                      !poate},
                     {u"anuleaza"_s, u"delete"_s, u"Anulează"_s, QColor::fromRgba(kRosuCirculatie)}};
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Nicio rezervare."_s);
}

QCoro::Task<> _TabRezervari::onoreaza(QJsonObject rezervare)
{
    QPointer<_TabRezervari> self(this);
    try {
        const int id = numar(rezervare, u"id_rezervare"_s);
        co_await m_api.biblioRezervareOnoreaza(id);
        if (!self)
            co_return;
        _snack(this, u"Rezervare onorată — împrumut creat."_s, kVerde);
        co_await _reload();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}

QCoro::Task<> _TabRezervari::anuleaza(QJsonObject rezervare)
{
    QPointer<_TabRezervari> self(this);
    try {
        const int id = numar(rezervare, u"id_rezervare"_s);
        co_await m_api.biblioRezervareAnuleaza(id);
        if (self)
            co_await _reload();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}

QCoro::Task<> _TabRezervari::_adauga()
{
    QPointer<_TabRezervari> self(this);
    const std::optional<QJsonObject> client = co_await biblio_ui::pickClient(this, m_api);
    if (!self || !client)
        co_return;
    const std::optional<QJsonObject> titlu = co_await biblio_ui::pickTitlu(this, m_api);
    if (!self || !titlu)
        co_return;
    try {
        const int idClient = numar(*client, u"id_client"_s);
        const int idTitlu = numar(*titlu, u"id_titlu"_s);
        co_await m_api.biblioRezervareNou(idClient, idTitlu);
        if (!self)
            co_return;
        _snack(this, u"Rezervare adăugată."_s, kVerde);
        co_await _reload();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
}

// ---- the screen

BiblioCirculatieScreen::BiblioCirculatieScreen(QWidget *parent)
    : BiblioCirculatieScreen(ApiService::instance(), parent)
{
}

BiblioCirculatieScreen::BiblioCirculatieScreen(ApiBiblioteca &api, QWidget *parent) : QWidget(parent), m_api(api)
{
    setObjectName(u"biblioCirculatieScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    const kit::BaraEcran bara = kit::baraEcran(u"Circulație"_s, this);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    // Under the bar's title, in its colour.
    m_taburi = new kit::BaraTaburi(kit::LocTaburi::bara, this);
    m_taburi->setObjectName(u"taburiCirculatie"_s);

    const std::pair<const char16_t *, const char16_t *> taburi[] = {{u"Împrumut / Retur", u"swap_horiz"},
                                                                    {u"Împrumuturi", u"list"},
                                                                    {u"Seturi", u"collections_bookmark"},
                                                                    {u"Rezervări", u"bookmark"}};
    for (const auto &[text, icon] : taburi)
        m_taburi->addTab(kit::pictograma(QString::fromUtf16(icon), QColor(0xFF1565C0), 18), QString::fromUtf16(text));
    root->addWidget(m_taburi);
    m_corp = new QVBoxLayout;
    m_corp->setContentsMargins(8, 8, 8, 8);
    root->addLayout(m_corp, 1);
    connect(m_taburi, &QTabBar::currentChanged, this, &BiblioCirculatieScreen::_arataTab);
    _arataTab(0);
}

void BiblioCirculatieScreen::_arataTab(int index)
{
    // A tab lives only while shown: its lists load again, the desk starts empty.
    if (m_tab) {
        m_corp->removeWidget(m_tab);
        delete m_tab;
    }
    switch (index) {
    case 1: m_tab = new _TabImprumuturi(m_api, this); break;
    case 2: m_tab = new _TabSeturi(m_api, this); break;
    case 3: m_tab = new _TabRezervari(m_api, this); break;
    default: m_tab = new _TabImprumutRetur(m_api, this); break;
    }
    m_corp->addWidget(m_tab);
}
