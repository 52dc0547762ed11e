/*
 * Shows which BAC exam sessions are already imported for the selected school year, and lets the
 * user import a results workbook for one session or delete one or all of them. Everything visible
 * is drawn by _arata from m_stare, which _incarcaStatus refreshes from the server and the session
 * box updates. Importing and deleting follow one pattern: the coroutine fills a struct with texts
 * and callbacks, binds it with _leaga, and hands it to a shared helper that it awaits. While
 * m_stare.busy is set, the controls are disabled and _sterge refuses to start.
 */
#include "screens/statistici/import_bac_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/statistici/cititor_import.h"
#include "core/statistici/formulare_statistice.h"
#include "platform/ui/file_dialogs.h"
#include "screens/statistici/statistici_ui.h"
#include "widgets/card_clic.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace statistici_ui;

ImportBacScreen::ImportBacScreen(QWidget *parent)
    : EcranImport(u"importBacScreen"_s, u"Import rezultate bac — statistici"_s,
                  u"Importă fișierul cu rezultatele la bacalaureat, pe fiecare sesiune (iulie / august), DUPĂ contestații. Datele "
                  u"se țin pe an + sesiune — le poți șterge și reimporta oricând; anii trecuți rămân."_s,
                  parent)
{
    QWidget *corp = m_corp;
    QVBoxLayout *coloana = m_coloana;

    auto *card = new QFrame(corp);
    card->setObjectName(u"cardImportat"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *cardLayout = new QVBoxLayout(card);
    auto *titlu = new QLabel(u"Importat pe acest an:"_s, card);
    titlu->setStyleSheet(u"font-weight:bold;font-size:11pt;"_s);
    cardLayout->addWidget(titlu);
    // Left empty here: _arata fills it with one row per session, or with a placeholder when there
    // are none.
    m_listaSesiuni = new QVBoxLayout;
    cardLayout->addLayout(m_listaSesiuni);
    coloana->addWidget(card);

    auto *eticheta = new QLabel(u"Sesiunea de importat"_s, corp);
    kit::ton(eticheta, kit::Ton::secundar);
    eticheta->setStyleSheet(u"font-size:10pt;"_s);
    coloana->addWidget(eticheta);
    m_sesiune = new QComboBox(corp);
    m_sesiune->setObjectName(u"sesiune"_s);
    m_sesiune->addItems({u"iulie"_s, u"august"_s});
    // Connected after addItems, because filling an empty combo box already emits
    // currentIndexChanged, and _arata must not run on a half-built screen. The first item matches
    // the default "iulie" in ImportBacStare, so nothing is missed.
    connect(m_sesiune, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The item text doubles as the session value sent to the server, so renaming or
        // translating an item changes the request too.
        m_stare.sesiune = m_sesiune->itemText(index);
        _arata();
    });
    coloana->addWidget(m_sesiune);

    // Called without an argument, _sterge gets nullopt, which stands for all sessions of the year.
    _incheie(u"stergeTot"_s, [this] { _sterge(); });
}

ImportBacScreen::~ImportBacScreen() = default;

// Reads the selection afresh on each call, so the caller decides when the year is fixed: _importa
// copies it at the start, the deletion callback asks late.
int ImportBacScreen::_idAn()
{
    return anScolarProvider().state().idSelectat;
}

// Rebuilds the session rows and resets every control, so it has to run after each change to
// m_stare; nothing here updates by itself.
void ImportBacScreen::_arata()
{
    const QString an = anScolarProvider().state().labelSelectat();
    puneAn(m_an, an);
    kit::goleste(m_listaSesiuni);
    QWidget *parinte = m_listaSesiuni->parentWidget();
    if (m_stare.sesiuni.isEmpty()) {
        auto *gol = new QLabel(u"Nimic importat încă."_s, parinte);
        gol->setObjectName(u"nimicImportat"_s);
        kit::ton(gol, kit::Ton::secundar);
        m_listaSesiuni->addWidget(gol);
        // A widget created under an already visible parent starts hidden, hence the explicit show,
        // here and for the rows below.
        gol->show();
    }
    for (const QJsonObject &s : m_stare.sesiuni) {
        auto *rand = new QWidget(parinte);
        rand->setObjectName(u"sesiuneImportata"_s);
        auto *r = new QHBoxLayout(rand);
        r->setContentsMargins(0, 0, 0, 0);
        const QJsonValue sesiunea = s.value(u"sesiunea"_s);
        auto *text = new QLabel(u"• "_s + json::textForm(sesiunea) + u": "_s + json::text(s, u"nr") + u" candidați"_s, rand);
        text->setObjectName(u"textSesiune"_s);
        // The text comes from the server; plain format keeps QLabel from detecting and rendering
        // markup in it.
        text->setTextFormat(Qt::PlainText);
        r->addWidget(text, 1);
        auto *sterge = new QPushButton(u"Șterge"_s, rand);
        sterge->setObjectName(u"stergeSesiune"_s);
        sterge->setEnabled(!m_stare.busy);
        kit::varianta(sterge, kit::Varianta::pericolText);
        // An entry with a session, such as "iulie", asks to delete just that one. An entry without
        // it carries nullopt, and the question then names all sessions.
        const std::optional<QString> deSters =
            json::isAbsent(sesiunea) ? std::nullopt : std::optional<QString>(json::textForm(sesiunea));
        // The value is captured by copy, since the click comes long after this loop and its
        // reference into m_stare.sesiuni are gone.
        connect(sterge, &QPushButton::clicked, this, [this, deSters] { _sterge(deSters); });
        r->addWidget(sterge);
        m_listaSesiuni->addWidget(rand);
        rand->show();
    }
    m_sesiune->setEnabled(!m_stare.busy);
    m_importa->setEnabled(!m_stare.busy);
    m_importa->setText(u"Importă rezultatele — sesiunea "_s + m_stare.sesiune);
    m_sterge->setText(u"Șterge tot bacul pe anul "_s + an);
    m_sterge->setEnabled(!m_stare.busy);
    m_sterge->setVisible(m_stare.total > 0);
    m_progres->puneMesaj(m_stare.progres);
}

QCoro::Task<> ImportBacScreen::_incarcaStatus()
{
    // The screen may be destroyed while the request is in flight; this guard is checked after the
    // await, before any member is touched.
    QPointer<ImportBacScreen> self(this);
    try {
        const QJsonObject status = co_await ApiService::instance().statBacStatus(_idAn());
        if (!self)
            co_return;
        // Cleared only once a reply has arrived, so a failed request leaves the old rows in place.
        m_stare.sesiuni.clear();
        for (const QJsonValue &v : status.value(u"sesiuni"_s).toArray())
            m_stare.sesiuni.append(v.toObject());
        m_stare.total = json::looseInt(status.value(u"total"_s));
        _arata();
    } catch (...) {
        // Silent: the previous status stays.
    }
}

QCoro::Task<> ImportBacScreen::_importa()
{
    // Session, year label and year id are copied before the first await, so the question shown and
    // the request sent keep the values the import started with.
    const QString sesiune = m_stare.sesiune;
    const QString an = anScolarProvider().state().labelSelectat();
    const int idAn = _idAn();
    PasiImport pasi;
    pasi.titluAlegere = u"Selectează fișierul cu rezultatele la bac (.xlsx) — sesiunea "_s + sesiune;
    pasi.citeste = import_stat::citesteBac;
    pasi.titluConfirmare = u"Confirmă importul bac"_s;
    // With 120 valid rows and 3 skipped for "iulie", the text reads "Imporți 120 candidați pentru
    // sesiunea iulie, anul …", then "(3 rânduri sărite — CNP invalid)", then the replacement
    // warning. With 0 skipped the bracket is left out.
    pasi.intrebare = [sesiune, an](const import_stat::Citire &rezultat) -> QString {
        QString text = u"Imporți "_s + QString::number(rezultat.valide.size()) + u" candidați pentru sesiunea "_s + sesiune
            + u", anul "_s + an;
        if (rezultat.sarite > 0)
            text += u" ("_s + QString::number(rezultat.sarite) + u" rânduri sărite — CNP invalid)"_s;
        return text + u".\n\nÎnlocuiește complet datele acestei sesiuni pe anul respectiv."_s;
    };
    pasi.unitate = u" candidați"_s;
    pasi.trimite = [idAn, sesiune](QList<JsonOrdonat> valide) {
        return ApiService::instance().statBacImport(idAn, sesiune, std::move(valide));
    };
    _leaga(pasi);
    // The struct is moved away here, so _leaga and every field assignment must come before this
    // line.
    co_await importaSiReincarca(this, _dialogs(), std::move(pasi));
}

void ImportBacScreen::_sterge(std::optional<QString> sesiunea)
{
    if (m_stare.busy)
        return;
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on without its
    // handle. The argument is passed by value so that the coroutine owns it after this function
    // returns.
    _stergeConfirmat(std::move(sesiunea));
}

QCoro::Task<> ImportBacScreen::_stergeConfirmat(std::optional<QString> sesiunea)
{
    const QString an = anScolarProvider().state().labelSelectat();
    PasiStergere pasi;
    pasi.titlu = u"Șterge bac"_s;
    // The optional picks the wording as well as the scope: a value asks about that session,
    // nullopt about all sessions of the year.
    pasi.intrebare = sesiunea ? QString(u"Ștergi „"_s + *sesiunea + u"\" pe anul "_s + an + u'?')
                              : QString(u"Ștergi TOATE sesiunile bac pe anul "_s + an + u"? Anii ceilalți nu sunt afectați."_s);
    // The year as it is when the deletion is confirmed.
    pasi.sterge = [sesiunea] { return ApiService::instance().statBacSterge(_idAn(), sesiunea); };
    pasi.unitate = u" candidați"_s;
    _leaga(pasi);
    co_await stergeImport(this, std::move(pasi));
}
