#include "screens/biblioteca/biblio_catalog_screen.h"

#include "core/api_service.h"
#include "core/biblioteca/catalog_texte.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "screens/biblioteca/biblio_titlu_editor_screen.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace biblioteca;

BiblioCatalogScreen::BiblioCatalogScreen(QWidget *parent) : QWidget(parent), m_api(ApiService::instance())
{
    setObjectName(u"biblioCatalogScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(kit::baraEcran(u"Catalog"_s, this).bara);
    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(12, 8, 12, 8);
    root->addLayout(corp, 1);

    auto *rand = new QHBoxLayout;
    m_cautare = kit::campCuLupa(this, u"cautareCatalog"_s, u"Caută titlu/autor/ISBN/cotă..."_s);
    rand->addWidget(m_cautare, 1);
    m_tipuri = new QComboBox(this);
    m_tipuri->setObjectName(u"tipCatalog"_s);
    m_tipuri->setPlaceholderText(u"Tip"_s);
    m_tipuri->addItem(u"Toate"_s, QString());
    for (int i = 0; i < kTipuriFiltru; ++i)
        m_tipuri->addItem(tipuriMaterial().at(i).eticheta, tipuriMaterial().at(i).valoare);
    m_tipuri->setCurrentIndex(-1);
    connect(m_tipuri, &QComboBox::activated, this, &BiblioCatalogScreen::alegeTip);
    rand->addWidget(m_tipuri);
    auto *refresh = biblio_ui::butonIcon(u"refresh"_s, QColor(0xFF1565C0), u"Reîncarcă"_s, u"reincarcaCatalog"_s, 20, this);
    connect(refresh, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    rand->addWidget(refresh);
    corp->addLayout(rand);

    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaTitluri"_s);
    m_lista->setAccessibleName(u"Titluri"_s);
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        kit::ruleazaFundal(_open(numar(m_titluri.at(rand), u"id_titlu"_s)));
    });
    corp->addWidget(m_lista, 1);
    auto *nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Titlu"_s, this);
    nou->setObjectName(u"titluNou"_s);
    kit::varianta(nou, kit::Varianta::plin);
    connect(nou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_open(std::nullopt)); });
    corp->addWidget(nou, 0, Qt::AlignRight);

    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntarziere);
    connect(&m_timer, &QTimer::timeout, this, [this] { kit::ruleazaFundal(_load()); });
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { m_timer.start(); });
    // Enter searches at once; a pending delayed search still runs.
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(_load()); });
    _arata();
    kit::ruleazaFundal(_load());
}

void BiblioCatalogScreen::alegeTip(int index)
{
    m_tip = index >= 0 ? m_tipuri->itemData(index).toString() : QString();
    if (m_tip.isEmpty())
        m_tipuri->setCurrentIndex(-1);
    kit::ruleazaFundal(_load());
}

QCoro::Task<> BiblioCatalogScreen::_load()
{
    QPointer<BiblioCatalogScreen> self(this);
    const int bilet = m_cerere.porneste();
    m_incarca = true;
    _arata();
    const QString q = m_cautare->text();
    const QString tip = m_tip;
    try {
        QList<QJsonObject> lista = co_await m_api.biblioTitluri(q, tip);
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        m_titluri = std::move(lista);
    } catch (...) {
        if (!self || !m_cerere.eCurenta(bilet))
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
    m_incarca = false;
    _arata();
}

QCoro::Task<> BiblioCatalogScreen::_open(std::optional<int> idTitlu)
{
    QPointer<BiblioCatalogScreen> self(this);
    Router &router = routerProvider();
    std::optional<int> deschis = idTitlu;
    for (;;) {
        // The editor answers with an existing title's id when the user opens a duplicate:
        // it is replaced by an editor of that title.
        auto cheie = std::make_shared<quint64>(0);
        const std::optional<int> id = deschis;
        *cheie = router.pushPage([cheie, id](QWidget *parinte) -> QWidget * {
            auto *editor = new BiblioTitluEditorScreen(id, parinte);
            QObject::connect(editor, &BiblioTitluEditorScreen::deschideExistent, editor,
                             [cheie](int existent) { routerProvider().popWith(*cheie, existent); });
            return editor;
        });
        const PageResult r = co_await router.resultOf(*cheie);
        if (!self)
            co_return;
        if (!r || !r->canConvert<int>())
            break;
        deschis = r->toInt();
        kit::ruleazaFundal(_load());
    }
    co_await _load();
}

void BiblioCatalogScreen::_arata()
{
    if (m_incarca)
        return m_lista->arataIncarcare();
    QList<kit::RandCard> randuri;
    randuri.reserve(m_titluri.size());
    for (const QJsonObject &t : std::as_const(m_titluri)) {
        // Filled in place; the available copies read once for the figures and their colour.
        kit::RandCard &r = randuri.emplaceBack();
        r.id = numar(t, u"id_titlu"_s);
        r.icon = _icon(json::text(t, u"tip"));
        r.titlu = json::text(t, u"titlu");
        r.subtitlu = subtitluTitlu(t);
        const int disponibile = numar(t, u"nr_disponibile"_s);
        r.dreapta = numaratoareTitlu(disponibile, numar(t, u"nr_exemplare"_s));
        r.culoareDreapta = disponibile >= 1 ? QColor(0xFF388E3C) : QColor(0xFF9E9E9E);
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Niciun titlu. Adaugă unul."_s);
}
