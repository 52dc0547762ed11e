#include "screens/biblioteca/biblio_gestiuni_screen.h"

#include "core/api_service.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/catalog_texte.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace biblioteca;

BiblioEvidentaScreen::BiblioEvidentaScreen(Texte texte, QList<Camp> campuri, QWidget *parent)
    : QWidget(parent), m_api(ApiService::instance()), m_texte(std::move(texte)), m_campuri(std::move(campuri))
{
    setObjectName(m_texte.nume);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#%1 { background:#F0F2F5; }"_s.arg(m_texte.nume));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(kit::baraEcran(m_texte.titlu, this).bara);
    auto *corp = new QVBoxLayout;
    corp->setContentsMargins(12, 8, 12, 8);
    root->addLayout(corp, 1);
    m_randuri = new kit::ListaCarduri(this);
    m_randuri->setObjectName(u"listaEvidenta"_s);
    m_randuri->setAccessibleName(m_texte.titlu);
    // Enter (or a click) on a row edits it, as its pencil does.
    connect(m_randuri, &kit::ListaCarduri::deschide, this,
            [this](int rand) { kit::ruleazaFundal(_edit(m_lista.at(rand))); });
    connect(m_randuri, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const QJsonObject r = m_lista.at(rand);
        kit::ruleazaFundal(cheie == u"sterge" ? _del(r) : _edit(r));
    });
    corp->addWidget(m_randuri, 1);
    auto *nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), m_texte.buton, this);
    nou->setObjectName(u"adauga"_s);
    kit::varianta(nou, kit::Varianta::plin);
    connect(nou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_edit(std::nullopt)); });
    corp->addWidget(nou, 0, Qt::AlignRight);
    _arata();
    // The first load runs once the subclass is built (its list call is virtual).
    QMetaObject::invokeMethod(this, [this] { kit::ruleazaFundal(_load()); }, Qt::QueuedConnection);
}

QCoro::Task<> BiblioEvidentaScreen::_load()
{
    QPointer<BiblioEvidentaScreen> self(this);
    m_incarca = true;
    _arata();
    try {
        QList<QJsonObject> lista = co_await incarcaLista();
        if (!self)
            co_return;
        m_lista = std::move(lista);
    } catch (...) {
        if (!self)
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
    m_incarca = false;
    _arata();
}

void BiblioEvidentaScreen::_arata()
{
    if (m_incarca)
        return m_randuri->arataIncarcare();
    // One list of buttons shared by every row; each card filled in place, not moved in.
    const QList<kit::ActiuneRand> butoane{{u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor(0xFF616161)},
                                          {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFD32F2F)}};
    const QByteArray cheieId = m_texte.cheieId.toLatin1();
    QList<kit::RandCard> randuri;
    randuri.reserve(m_lista.size());
    for (const QJsonObject &r : std::as_const(m_lista)) {
        kit::RandCard &c = randuri.emplaceBack();
        c.id = numar(r, QLatin1StringView(cheieId));
        c.icon = m_texte.icon;
        c.culoareIcon = QColor(0xFF616161);
        c.titlu = titluRand(r);
        c.subtitlu = subtitluRand(r);
        c.actiuni = butoane;
    }
    m_randuri->setRanduri(std::move(randuri));
    m_randuri->arataRanduri(m_texte.gol);
}

QCoro::Task<> BiblioEvidentaScreen::_edit(std::optional<QJsonObject> record)
{
    QPointer<BiblioEvidentaScreen> self(this);
    auto *d = new kit::DialogSalvare(record ? m_texte.titluEditat : m_texte.titluNou, 400, this);
    d->setObjectName(u"formularEvidenta"_s);
    if (auto *anuleaza = d->findChild<QPushButton *>(u"anuleaza"_s))
        anuleaza->setText(u"Renunță"_s);
    auto *form = new QFormLayout;
    QList<std::pair<QString, QLineEdit *>> edituri;
    for (const Camp &c : std::as_const(m_campuri)) {
        auto *e = new QLineEdit(record ? json::text(*record, c.cheie) : QString(), d);
        e->setObjectName(c.cheie);
        form->addRow(c.eticheta, e);
        edituri.append({c.cheie, e});
    }
    d->continut()->addLayout(form);
    // The form stays open until the server accepts; a refusal shows inside it.
    d->setSalvare([self, record, edituri]() -> QCoro::Task<> {
        QJsonObject campuri;
        for (const auto &[cheie, e] : edituri)
            campuri.insert(cheie, e->text());
        if (self)
            co_await self->salveaza(record, campuri);
    });
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(d->butonSalveaza());
    const int rezultat = co_await kit::raspunsDialogEliberat(d);
    if (self && rezultat == QDialog::Accepted)
        kit::ruleazaFundal(_load());
}

QCoro::Task<> BiblioEvidentaScreen::_del(QJsonObject record)
{
    const int id = numar(record, m_texte.cheieId);
    return biblio_ui::stergeConfirmat(
        this, {u"stergeEvidenta"_s, m_texte.titluSterge, titluRand(record), u"Șterge"_s, u"Nu"_s},
        [this, id] { return sterge(id); }, [this] { return _load(); }, kRosuStandard);
}

// ---- funds

BiblioGestiuniScreen::BiblioGestiuniScreen(QWidget *parent)
    : BiblioEvidentaScreen({u"biblioGestiuniScreen"_s, u"Gestiuni"_s, u"Gestiune"_s, u"Nicio gestiune. Adaugă una."_s,
                            u"inventory_2"_s, u"Gestiune nouă"_s, u"Editează gestiune"_s, u"Ștergi gestiunea?"_s,
                            u"id_gestiune"_s},
                           {{u"gestiune"_s, u"Denumire (ex. Primite ISJ 2024)"_s},
                            {u"responsabil"_s, u"Responsabil (opțional)"_s}},
                           parent)
{
}

QString BiblioGestiuniScreen::titluRand(const QJsonObject &record) const
{
    return textRand(record, "gestiune"_L1);
}

QString BiblioGestiuniScreen::subtitluRand(const QJsonObject &record) const
{
    return subtitluGestiune(record);
}

QCoro::Task<> BiblioGestiuniScreen::salveaza(std::optional<QJsonObject> existent, QJsonObject campuri)
{
    const QJsonObject corp =
        corpGestiune(existent, json::text(campuri, u"gestiune"), json::text(campuri, u"responsabil"));
    if (json::text(corp, u"gestiune").isEmpty())
        throw AppError(u"Denumirea e obligatorie."_s);
    co_await m_api.biblioGestiuneSave(corp);
}

QCoro::Task<QList<QJsonObject>> BiblioGestiuniScreen::incarcaLista()
{
    co_return co_await m_api.biblioGestiuni();
}

QCoro::Task<> BiblioGestiuniScreen::sterge(int id)
{
    co_await m_api.biblioGestiuneDel(id);
}

// ---- locations

BiblioLocatiiScreen::BiblioLocatiiScreen(QWidget *parent)
    : BiblioEvidentaScreen({u"biblioLocatiiScreen"_s, u"Locații"_s, u"Locație"_s, u"Nicio locație. Adaugă una."_s,
                            u"place"_s, u"Locație nouă"_s, u"Editează locație"_s, u"Ștergi locația?"_s,
                            u"id_locatie"_s},
                           {{u"camera"_s, u"Cameră"_s},
                            {u"raft"_s, u"Raft"_s},
                            {u"polita"_s, u"Poliță"_s},
                            {u"fata"_s, u"Față (A / B)"_s},
                            {u"obs"_s, u"Observații"_s}},
                           parent)
{
}

QString BiblioLocatiiScreen::_eticheta(const QJsonObject &locatie)
{
    return _locEt(locatie);
}

QString BiblioLocatiiScreen::titluRand(const QJsonObject &record) const
{
    return _eticheta(record);
}

QString BiblioLocatiiScreen::subtitluRand(const QJsonObject &record) const
{
    return textRand(record, "obs"_L1);
}

QCoro::Task<> BiblioLocatiiScreen::salveaza(std::optional<QJsonObject> existent, QJsonObject campuri)
{
    const QJsonObject corp = corpLocatie(existent, campuri);
    co_await m_api.biblioLocatieSave(corp);
}

QCoro::Task<QList<QJsonObject>> BiblioLocatiiScreen::incarcaLista()
{
    co_return co_await m_api.biblioLocatii();
}

QCoro::Task<> BiblioLocatiiScreen::sterge(int id)
{
    co_await m_api.biblioLocatieDel(id);
}
