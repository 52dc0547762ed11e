/*
 * Lists the year's fills as operation cards that unfold into one row per teacher, and cancels the
 * chosen ones on the server. _load fetches the rows and groups them into m_operatii; _deseneaza
 * filters these by the search text and rebuilds both the cards and m_randuri, which maps each
 * card's position to the rows it cancels. A click arrives in _actiune as such a position and
 * either toggles an operation or starts _anuleaza. That asks for confirmation, sends the
 * cancellations in small batches, reports the tally and loads the list again.
 */
#include "screens/condica/condica_completari_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/lista_carduri.h"
#include "widgets/confirmare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The shared tally of one batch cancellation, alive as long as any of its requests.
struct TallyAnulare
{
    int reusite = 0;
    int esuate = 0;
    QString ultimaEroare;
};

// Cancels one row and records the outcome in the tally. Every exception ends here, so one failed
// row does not stop its batch and awaiting the task does not throw. Both parameters are taken by
// value because the coroutine goes on after the call that started it has returned.
QCoro::Task<> anuleazaUnaCompletari(QJsonValue id, std::shared_ptr<TallyAnulare> tally)
{
    try {
        bool intreg = false;
        int numar = 0;
        if (id.isDouble()) {
            // A number counts as an id when it has no fraction: 12.0 passes, while 12.5 is cut to
            // 12, differs and is refused.
            intreg = id.toDouble() == double(qint64(id.toDouble()));
            numar = id.toInt();
        } else if (id.isString()) {
            // Text is accepted too: " 45 " gives 45, while "4a" leaves intreg false.
            numar = id.toString().trimmed().toInt(&intreg);
        }
        // Null and other JSON types also end up here. No request is sent, and the row is counted
        // among the failures like one the server refused.
        if (!intreg)
            throw ApiMesajError(u"Id invalid."_s);
        co_await ApiService::instance().condicaSecMotivareAnuleaza(numar);
        ++tally->reusite;
    } catch (const AppError &e) {
        ++tally->esuate;
        // Each failure overwrites the text, so the final message can quote the last one alone.
        tally->ultimaEroare = e.message();
    } catch (...) {
        ++tally->esuate;
        tally->ultimaEroare = u"Eroare la anulare."_s;
    }
}

// A row without a name is shown by its CNP, so it can still be told apart from the others.
QString cuiCompletari(const QJsonObject &r)
{
    const QString nume = json::text(r, u"nume");
    return nume.isEmpty() ? u"CNP "_s + json::text(r, u"cnp_cadru") : nume;
}

} // namespace

CompletariScreen::CompletariScreen(int idAnScolar, QWidget *parent) : QWidget(parent), m_idAn(idAnScolar)
{
    setObjectName(u"completariScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto bara = kit::baraComuna(u"Completări — vezi / anulează"_s, this);
    m_reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(m_reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    bara.layout->addWidget(m_reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    auto *exterior = new QHBoxLayout;
    auto *coloana = new QWidget(this);
    coloana->setMaximumWidth(1000);
    exterior->addStretch(1);
    // The column takes nearly all the width up to its 1000 pixels; beyond that the two equal
    // stretches share the rest and keep it centred.
    exterior->addWidget(coloana, 100);
    exterior->addStretch(1);
    root->addLayout(exterior, 1);
    auto *l = new QVBoxLayout(coloana);

    m_progresBox = new QWidget(coloana);
    auto *pl = new QVBoxLayout(m_progresBox);
    pl->setContentsMargins(0, 0, 0, 0);
    m_progres = new QProgressBar(m_progresBox);
    m_progres->setObjectName(u"progresAnulare"_s);
    m_progres->setTextVisible(false);
    m_progres->setMaximumHeight(6);
    pl->addWidget(m_progres);
    m_progresText = condica_ui::eticheta(QString(), m_progresBox, u"progresText"_s, u"color:#757575;font-size:9pt;"_s);
    pl->addWidget(m_progresText);
    l->addWidget(m_progresBox);

    l->addWidget(condica_ui::eticheta(
        u"Toate completările din „Completează condica (3 pași)\" în acest an școlar, grupate pe operații — o operație = o "
        u"apăsare pe „Completează condica\". Anularea le scoate din condică. Sărbătorile legale se gestionează la punctul 6."_s,
        coloana, {}, u"color:#757575;font-size:9pt;"_s));
    auto *cauta = new QLineEdit(coloana);
    cauta->setObjectName(u"cautaCompletari"_s);
    cauta->setPlaceholderText(u"Caută după cadru…"_s);
    cauta->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    // Searching filters the rows already held, without a request.
    connect(cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_cautare = t;
        _deseneaza();
    });
    l->addWidget(cauta);

    // The order of the pages matters: _deseneaza picks the list as 2 and the empty text as 3.
    m_pagini = new QStackedWidget(coloana);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroareText = condica_ui::eticheta(QString(), m_pagini, u"eroare"_s, u"color:#B71C1C;"_s);
    m_eroareText->setAlignment(Qt::AlignCenter);
    m_pagini->addWidget(m_eroareText);
    m_carduri = new kit::ListaCarduri(m_pagini);
    m_carduri->setObjectName(u"listaCompletari"_s);
    m_carduri->setAccessibleName(u"Completări"_s);
    connect(m_carduri, &kit::ListaCarduri::actiune, this, &CompletariScreen::_actiune);
    // Opening a card does the same as its unfold button. On a teacher's row _actiune ignores it,
    // as that row has no operation key.
    connect(m_carduri, &kit::ListaCarduri::deschide, this, [this](int rand) { _actiune(rand, u"extinde"_s); });
    m_pagini->addWidget(m_carduri);
    m_gol = condica_ui::eticheta(QString(), m_pagini, u"gol"_s, u"color:#757575;"_s);
    m_gol->setAlignment(Qt::AlignCenter);
    m_pagini->addWidget(m_gol);
    l->addWidget(m_pagini, 1);

    _deseneaza();
    kit::ruleazaFundal(_load());
}

CompletariScreen::~CompletariScreen() = default;

// Fetches the year's rows and groups them anew. A failure leaves m_operatii as it was and shows
// the error text in place of the list.
QCoro::Task<> CompletariScreen::_load()
{
    m_incarcare = true;
    m_eroare.reset();
    _deseneaza();
    auto sarcina = m_cereri.asteapta(
        this, ApiService::instance().condicaSecMotivariLista(m_idAn),
        [this](QList<QJsonObject> randuri) { m_operatii = condica_admin::_grupeaza(std::move(randuri)); },
        [this](const QString &text) { m_eroare = text; });
    if (!co_await std::move(sarcina))
        co_return;
    m_incarcare = false;
    _deseneaza();
}

void CompletariScreen::_deseneazaProgres()
{
    m_progresBox->setVisible(m_anulare);
    // m_total is at least 1 whenever the box is visible, since _anuleaza turns away an empty list;
    // a range of 0 to 0 would show a busy bar.
    m_progres->setRange(0, m_total);
    m_progres->setValue(m_gata);
    m_progresText->setText(u"Se anulează… %1 din %2"_s.arg(m_gata).arg(m_total));
    // No reload can be started by hand during a cancellation, which ends with a load of its own.
    m_reincarca->setEnabled(!m_anulare);
}

void CompletariScreen::_deseneaza()
{
    // Drawn before the early return below, so the progress box is right on the loading and error
    // pages too.
    _deseneazaProgres();
    if (kit::incarcareSauEroare(m_pagini, m_incarcare, m_eroare, m_eroareText))
        return;
    QList<kit::RandCard> randuri;
    // m_randuri and the cards are rebuilt together, one entry per card in the same order; a
    // click's position is looked up in it.
    m_randuri.clear();
    for (const condica_admin::Operatie &op : std::as_const(m_operatii))
        _randuriOperatie(op, randuri);
    m_carduri->setRanduri(std::move(randuri));
    m_carduri->arataRanduri();
    const QString q = m_cautare.trimmed();
    m_gol->setText(q.isEmpty() ? u"Nicio completare în acest an școlar."_s : u"Nicio completare pentru „"_s + q + u"\"."_s);
    m_pagini->setCurrentIndex(m_randuri.isEmpty() ? 3 : 2);
}

// An operation's card, then, when it is unfolded, one row per teacher with its own cancel.
void CompletariScreen::_randuriOperatie(const condica_admin::Operatie &op, QList<kit::RandCard> &randuri)
{
    QList<QJsonObject> afisate;
    for (const QJsonObject &r : op.randuri)
        if (condica_admin::_potriveste(r, m_cautare))
            afisate.append(r);
    // An operation with no row matching the search gets no card at all.
    if (afisate.isEmpty())
        return;
    // False once the search hides a row. With 5 rows and 2 of them shown, the button reads
    // "Anulează cele 2 afișate" and cancels those 2.
    const bool intreaga = afisate.size() == op.randuri.size();
    // Taken from the operation's full rows, not from the filtered ones, so an unfolded operation
    // stays unfolded while the search text changes.
    const QString cheie = op.randuri.isEmpty() ? QString() : json::text(op.randuri.first(), u"id");
    const bool deschisa = m_deschise.contains(cheie);
    kit::RandCard card;
    card.id = QString(u"op:"_s + cheie);
    card.icon = u"event_available"_s;
    card.culoareIcon = Qt::white;
    card.fondIcon = QColor(0xEF, 0x6C, 0x00);
    card.titlu = condica_admin::antetOperatie(op, afisate);
    card.titluBold = true;
    card.subtitlu = condica_admin::subtitluOperatie(op);
    card.culoareSubtitlu = QColor(0xFF212121);
    card.linii.append({u"Vezi "_s + (afisate.size() == 1 ? u"înregistrarea"_s : u"cele %1 înregistrări"_s.arg(afisate.size()))
                           + u" (anulare pe cadru)"_s,
                       QColor(0x15, 0x65, 0xC0)});
    card.actiuni = {{u"extinde"_s, deschisa ? u"expand_less"_s : u"expand_more"_s,
                     deschisa ? u"Ascunde înregistrările"_s : card.linii.first().text, QColor(0x15, 0x65, 0xC0)}};
    {
        // It cancels a whole operation: its words stand beside the icon, not only in a tooltip.
        // While a cancellation runs it stays in view, unavailable.
        const QString anuleaza = intreaga ? u"Anulează operația"_s : u"Anulează cele %1 afișate"_s.arg(afisate.size());
        card.actiuni.append({u"anuleazaOperatia"_s, u"undo"_s, anuleaza, QColor(0xC6, 0x28, 0x28), false, anuleaza,
                             kit::ActiuneRand::Forma::Buton, false, QColor(0xFF, 0xEB, 0xEE), QColor(0xC6, 0x28, 0x28),
                             m_anulare});
    }
    randuri.append(card);
    // Must stay paired with the append above; a card without its entry would shift the rows that
    // later clicks act on.
    m_randuri.append({afisate, intreaga, cheie});
    if (!deschisa)
        return;
    for (const QJsonObject &r : std::as_const(afisate)) {
        kit::RandCard rand;
        rand.id = json::text(r, u"id");
        rand.titlu = cuiCompletari(r);
        rand.subtitlu = condica_admin::_interval(r);
        rand.fond = QColor(0xFFFAFAFA);
        kit::ActiuneRand anuleaza{u"anuleazaRand"_s, u"close"_s, u"Anulează doar pentru acest cadru"_s,
                                  QColor(0xC6, 0x28, 0x28)};
        anuleaza.inactiva = m_anulare;
        rand.actiuni = {anuleaza};
        randuri.append(rand);
        // A single row is not a whole operation, and its empty key keeps it from being unfolded.
        m_randuri.append({{r}, false, {}});
    }
}

void CompletariScreen::_actiune(int rand, const QString &cheie)
{
    if (rand < 0 || rand >= m_randuri.size())
        return;
    // A copy, because _deseneaza clears m_randuri and a reference into it would dangle.
    const RandCompletari r = m_randuri.at(rand);
    if (cheie == u"extinde") {
        if (r.operatie.isEmpty())
            return;
        // remove() returns true when the key was present, so this one test folds an open operation
        // and opens a folded one.
        if (!m_deschise.remove(r.operatie))
            m_deschise.insert(r.operatie);
        _deseneaza();
    } else if (cheie == u"anuleazaOperatia" || cheie == u"anuleazaRand") {
        kit::ruleazaFundal(_anuleaza(r.randuri, r.intreaga));
    }
}

// Runs from the question to the reload. The rows come by value: the list may be redrawn, and
// m_randuri with it, while the coroutine is suspended.
QCoro::Task<> CompletariScreen::_anuleaza(QList<QJsonObject> randuri, bool intreaga)
{
    // One cancellation at a time: the progress counters are shared by the whole screen.
    if (randuri.isEmpty() || m_anulare)
        co_return;
    QPointer<CompletariScreen> self(this);
    const bool da = co_await kit::confirma(this, u"confirmareAnulare"_s, condica_admin::titluAnulare(int(randuri.size()), intreaga),
                                           condica_admin::textAnulare(randuri), u"Anulează"_s, u"Renunță"_s, condica_ui::kRosuCd, true, 460);
    // The screen may be gone by the time the question is answered, so self is checked before any
    // member is touched.
    if (!da || !self)
        co_return;
    m_anulare = true;
    m_gata = 0;
    m_total = int(randuri.size());
    _deseneaza();
    auto tally = std::make_shared<TallyAnulare>();
    // Batches of kLot limit how many requests run at once. Ten rows go as 4, 4 and 2, and the
    // progress shows 4, 8 and 10.
    for (qsizetype start = 0; start < randuri.size(); start += kLot) {
        std::vector<QCoro::Task<>> lot;
        for (qsizetype i = start; i < std::min<qsizetype>(start + kLot, randuri.size()); ++i)
            lot.push_back(anuleazaUnaCompletari(randuri.at(i).value(u"id"_s), tally));
        // The batch's requests are under way together; each is awaited until all are done.
        for (QCoro::Task<> &t : lot)
            co_await std::move(t);
        // If the screen is closed midway the remaining batches are still sent; just the drawing is
        // skipped. This is why the loop uses its own rows and tally and no member data.
        if (self) {
            m_gata = int(std::min<qsizetype>(start + kLot, randuri.size()));
            _deseneazaProgres();
        }
    }
    if (!self)
        co_return;
    // Cleared before the reload, whose first redraw then hides the progress box and enables the
    // buttons again.
    m_anulare = false;
    // Failures stay up for 20 seconds with a close button, a full success for 4.
    if (tally->esuate > 0)
        kit::snackCuInchidere(this, condica_admin::mesajAnulare(tally->reusite, tally->esuate, tally->ultimaEroare),
                              condica_ui::kPortocaliuCd, 20000);
    else
        kit::snack(this, condica_admin::mesajAnulare(tally->reusite, 0, {}), condica_ui::kVerdeCd, 4000);
    // Reloaded after failures as well, since part of the rows may have been cancelled.
    co_await _load();
}
