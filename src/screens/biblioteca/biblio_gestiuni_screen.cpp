#include "screens/biblioteca/biblio_gestiuni_screen.h"

#include "core/api_service.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/catalog_texte.h"
#include "core/json_util.h"
#include "platform/system/app_error.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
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
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    m_randuri = new QVBoxLayout(pagina);
    m_randuri->setSpacing(0);
    scroll->setWidget(pagina);
    corp->addWidget(scroll, 1);
    auto *nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), m_texte.buton, this);
    nou->setObjectName(u"adauga"_s);
    nou->setStyleSheet(u"QPushButton { background:#1565C0; color:white; padding:8px 16px; border-radius:18px; }"_s);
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
    kit::goleste(m_randuri);
    if (m_incarca) {
        m_randuri->addWidget(biblio_ui::progresSubtire(u"progresEvidenta"_s));
    } else if (m_lista.isEmpty()) {
        m_randuri->addWidget(biblio_ui::textGol(m_texte.gol, nullptr));
    } else {
        for (const QJsonObject &r : std::as_const(m_lista)) {
            auto *rand = new QFrame;
            rand->setObjectName(u"randEvidenta"_s);
            rand->setProperty("id", numar(r, m_texte.cheieId));
            rand->setStyleSheet(u"QFrame#randEvidenta { background:white; border-bottom:1px solid #E0E0E0; }"_s);
            auto *l = new QHBoxLayout(rand);
            l->setContentsMargins(8, 4, 8, 4);
            auto *icon = new QLabel(rand);
            icon->setPixmap(kit::pixmapPictograma(m_texte.icon, QColor(0xFF616161), 22));
            l->addWidget(icon);
            auto *texte = new QVBoxLayout;
            texte->setSpacing(0);
            auto *titlu = new QLabel(titluRand(r), rand);
            titlu->setObjectName(u"titluRand"_s);
            titlu->setTextFormat(Qt::PlainText);
            titlu->setStyleSheet(u"border:none;"_s);
            texte->addWidget(titlu);
            const QString subtitlu = subtitluRand(r);
            if (!subtitlu.isEmpty()) {
                auto *sub = new QLabel(subtitlu, rand);
                sub->setObjectName(u"subtitluRand"_s);
                sub->setTextFormat(Qt::PlainText);
                sub->setStyleSheet(u"border:none;color:#757575;font-size:9pt;"_s);
                texte->addWidget(sub);
            }
            l->addLayout(texte, 1);
            auto *edit = biblio_ui::butonIcon(u"edit"_s, QColor(0xFF616161), u"Editează"_s, u"editeaza"_s, 20, rand);
            connect(edit, &QToolButton::clicked, this, [this, r] { kit::ruleazaFundal(_edit(r)); });
            l->addWidget(edit);
            auto *del = biblio_ui::butonIcon(u"delete"_s, QColor(0xFFD32F2F), u"Șterge"_s, u"sterge"_s, 20, rand);
            connect(del, &QToolButton::clicked, this, [this, r] { kit::ruleazaFundal(_del(r)); });
            l->addWidget(del);
            m_randuri->addWidget(rand);
        }
    }
    m_randuri->addStretch(1);
    biblio_ui::arataRanduri(m_randuri);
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
    QPointer<kit::DialogSalvare> p(d);
    const int rezultat = co_await kit::raspunsDialog(d);
    if (p)
        p->deleteLater();
    if (self && rezultat == QDialog::Accepted)
        kit::ruleazaFundal(_load());
}

QCoro::Task<> BiblioEvidentaScreen::_del(QJsonObject record)
{
    QPointer<BiblioEvidentaScreen> self(this);
    QString nume = u"stergeEvidenta"_s;
    QString titlu = m_texte.titluSterge;
    QString text = titluRand(record);
    QString da = u"Șterge"_s;
    QString nu = u"Nu"_s;
    const QColor rosu(0xFFD32F2F);
    const bool sterge = co_await kit::confirma(this, nume, titlu, text, da, nu, rosu);
    if (!self || !sterge)
        co_return;
    const int id = numar(record, m_texte.cheieId);
    try {
        co_await this->sterge(id);
        if (!self)
            co_return;
        kit::ruleazaFundal(_load());
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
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
    return json::text(record, u"gestiune");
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
    return json::text(record, u"obs");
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
