/*
 * Builds the canteen's cash screens: a tab of receipts, the form for one receipt, a picker for the
 * invoice it settles and a tab with the cash register. Each widget keeps its data in members and
 * repaints from them in its _redraw, so handlers change the state first and redraw after. Server
 * calls are coroutines started with kit::ruleazaFundal; code that resumes after an await may find
 * its widget gone, which is why several methods hold a QPointer to themselves. A receipt saved or
 * deleted, or a payment made, leads to a fresh load rather than to an edit of the rows held here.
 * The finishing signals tell listeners that an operation has ended.
 */
#include "screens/cantina/cantina_casa_screen.h"

#include "core/api_service.h"
#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "core/cantina/cantina_validators.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/prima_afisare.h"
#include "widgets/verificare_camp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kGriCasa(0x61, 0x61, 0x61);
const QColor kVerdeCasa(0x2E, 0x7D, 0x32);
const QColor kIndigoCasa(0x3F, 0x51, 0xB5);
const QColor kPortocaliuInchisCasa(0xE6, 0x4A, 0x19);
const QColor kRosuCasa(0xC6, 0x28, 0x28);
const QColor kTealCasa(0x00, 0x96, 0x88);

// The wide floating button at the bottom right of a tab.
QPushButton *butonFlotantCasa(QWidget *tab, QVBoxLayout *root, const QString &icon, const QColor &culoare,
                              const QString &text, const QString &nume)
{
    // The stretch before the button takes the free width and keeps it at the right edge. The row
    // is appended to the column, so a caller must add the tab's list first for the button to end
    // up below it.
    auto *jos = new QHBoxLayout;
    jos->setContentsMargins(12, 8, 16, 16);
    jos->addStretch(1);
    auto *b = new QPushButton(kit::pictograma(icon, Qt::white, 20), text, tab);
    b->setObjectName(nume);
    kit::butonInCuloare(b, QColor(culoare));
    b->setStyleSheet(u"border-radius:18px;"_s);
    jos->addWidget(b);
    root->addLayout(jos);
    return b;
}

// A tab's column without margins over its own page (whatever the tab bar's pane is given by
// the theme), with the row of its filters at the top; the caller fills the row and adds it.
QVBoxLayout *coloanaTabCasa(QWidget *tab, QHBoxLayout **sus)
{
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so. The row returned through the second parameter has no parent until the caller adds
    // it to the column.
    tab->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(tab, kit::Suprafata::pagina);
    auto *root = new QVBoxLayout(tab);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    *sus = new QHBoxLayout;
    (*sus)->setContentsMargins(16, 12, 16, 8);
    return root;
}

} // namespace

// A null tab is accepted and shows nothing.
void _msg(QWidget *tab, const QString &text)
{
    if (tab)
        cantina_ui::snack(tab, text, cantina_ui::kRosu);
}

// ---------------------------------------------------------------------------------------
// Receipts

_IncasariTab::_IncasariTab(QWidget *parent) : cantina_ui::TabLista(parent)
{
    // The load is handed over to be run at the first showing, so the constructor itself asks the
    // server for nothing and ends by drawing the empty state.
    kit::laPrimaAfisare(this, [this] { kit::ruleazaFundal(_load()); });
    setObjectName(u"incasariTab"_s);
    QHBoxLayout *sus = nullptr;
    QVBoxLayout *root = coloanaTabCasa(this, &sus);
    sus->addWidget(kit::textSimplu(u"Canal: "_s, this));
    m_canal = cantina_ui::filtruOptiuni(this, u"filtruCanal"_s, {{u"Numerar"_s, u"numerar"_s}, {u"Bancă"_s, u"banca"_s}},
                                        [this](const QString &canal) {
                                            // The channel is stored before the load starts,
                                            // because the request built in _load reads it from the
                                            // state.
                                            m_stare.canal = canal;
                                            kit::ruleazaFundal(_load());
                                        });
    sus->addWidget(m_canal);
    sus->addStretch(1);
    root->addLayout(sus);
    m_lista = cantina_ui::listaSubFiltre(this, root, u"listaIncasari"_s, u"Încasări"_s, &m_progres);
    // The row number is used directly as an index into the receipts array. This holds only while
    // the cards are built from that same array in the same order, so any change to the array needs
    // a _redraw.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) { _form(m_stare.incasari.at(rand).toObject()); });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand) { kit::ruleazaFundal(_sterge(m_stare.incasari.at(rand).toObject())); });
    QPushButton *nou = butonFlotantCasa(this, root, u"add"_s, AppTheme::primary, u"Încasare"_s, u"incasareNoua"_s);
    // No receipt means a new one; the form then starts with its defaults and the title for a new
    // entry.
    connect(nou, &QPushButton::clicked, this, [this] { _form(std::nullopt); });
    _redraw();
}

// Not a coroutine itself: it hands back the task of the shared list loader. The request is a
// lambda, so the channel is read when the loader calls it, and the last lambda redraws before it
// announces the load, so listeners see the new rows.
QCoro::Task<> _IncasariTab::_load()
{
    return cantina_ui::incarcaLista(this, m_stare.incasari, m_stare.loading, m_cereri, m_progres,
                                    [this] { return apiServiceProvider().cantinaIncasari(m_stare.canal); },
                                    [this] { _redraw(); Q_EMIT incarcat(); });
}

void _IncasariTab::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    // The icon and its colour both follow the channel: green notes for cash, an indigo bank for
    // the rest.
    cantina_ui::randuriCarduri(m_lista, m_stare.incasari, u"Nicio încasare."_s, [](const QJsonObject &incasare) {
        const cantina::RandIncasare rand = cantina::randIncasare(incasare);
        kit::RandCard r = cantina_ui::cardLista(rand.numerar ? u"payments"_s : u"account_balance"_s,
                                                rand.numerar ? kVerdeCasa : kIndigoCasa, rand, u"sterge"_s);
        return r;
    });
}

void _IncasariTab::_form(const std::optional<QJsonObject> &incasare)
{
    // The receipt is copied into the factory lambda, because the callers pass temporaries that end
    // with this call. The second callback reloads the list, since the form does not touch this
    // tab's rows.
    cantina_ui::deschideForm([incasare](QWidget *parent) { return new CantinaIncasareForm(incasare, parent); }, this,
                             [this] { kit::ruleazaFundal(_load()); });
}

// The receipt is taken by value so that it lives in the coroutine's frame: a reload may replace
// the array while the confirmation is open.
QCoro::Task<> _IncasariTab::_sterge(QJsonObject incasare)
{
    QPointer<_IncasariTab> self(this);
    QString text = _bani(incasare.value(u"suma"_s)) + u" RON din "_s + json::text(incasare, u"data");
    const bool da = co_await cantina_ui::confirmaStergerea(this, u"Șterge încasarea?"_s, std::move(text));
    // The tab is checked before the answer is used, because it may have been destroyed while the
    // question was open. A refusal ends here without the finishing signal.
    if (!self || !da)
        co_return;
    const int id = json::looseInt(incasare.value(u"id_incasare"_s));
    // The deletion and the reload share one handler, so a failure of either is shown as a message.
    // The rows change only through the reload; nothing is removed locally beforehand.
    try {
        co_await apiServiceProvider().cantinaIncasareSterge(id);
        if (!self)
            co_return;
        co_await _load();
    } catch (...) {
        if (self)
            _msg(this, mesajEroare(std::current_exception()));
    }
    // Sent after a success and after a failure, so a listener does not wait forever when the
    // server refuses.
    if (self)
        Q_EMIT stergereTerminata();
}

// ---------------------------------------------------------------------------------------
// The receipt form

CantinaIncasareForm::CantinaIncasareForm(std::optional<QJsonObject> incasare, QWidget *parent)
    : QWidget(parent), m_incasare(std::move(incasare)), m_stare(cantina::stareIncasare(m_incasare))
{
    setObjectName(u"cantinaIncasareForm"_s);
    // The texts are worked out once from the receipt and today's date, and serve only to fill the
    // fields; from then on the widgets hold the typed values.
    const cantina::TexteIncasare texte = cantina::texteIncasare(m_incasare, cantina::_azi());
    kit::BaraEcran bara = kit::baraEcran(m_incasare ? u"Încasare"_s : u"Încasare nouă"_s, this);
    bara.titlu->setObjectName(u"titluForm"_s);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    QVBoxLayout *l = nullptr;
    QScrollArea *scroll = cantina_ui::derulareForm(this, &l, 720, 16, 8);
    QWidget *continut = l->parentWidget();

    auto *selector = new QHBoxLayout;
    selector->setSpacing(0);
    // A button group is exclusive by default, so one channel at most is checked. Which one is
    // decided in _redraw from the state, not here.
    auto *grup = new QButtonGroup(this);
    const auto segment = [&](const QString &text, const QString &nume, const QString &canal) {
        auto *b = new QPushButton(text, continut);
        b->setObjectName(nume);
        b->setCheckable(true);
        b->setMinimumHeight(34);
        kit::varianta(b, kit::Varianta::cip);
        grup->addButton(b);
        // The channel is captured by value, because the lambda outlives this call and the argument
        // with it.
        connect(b, &QPushButton::clicked, this, [this, canal] { alegeCanal(canal); });
        selector->addWidget(b, 1);
        return b;
    };
    m_numerar = segment(u"Numerar"_s, u"canalNumerar"_s, u"numerar"_s);
    m_banca = segment(u"Bancă"_s, u"canalBanca"_s, u"banca"_s);
    l->addLayout(selector);

    auto *card = new kit::CardClic(continut);
    card->setObjectName(u"cardFactura"_s);
    card->setCursor(Qt::PointingHandCursor);
    kit::suprafata(card, kit::Suprafata::card);
    auto *lc = new QHBoxLayout(card);
    lc->setContentsMargins(12, 8, 8, 8);
    lc->setSpacing(12);
    auto *bon = new QLabel(card);
    bon->setPixmap(kit::pixmapPictograma(u"receipt"_s, kGriCasa, 22));
    lc->addWidget(bon);
    auto *texteCard = new QVBoxLayout;
    texteCard->setSpacing(2);
    m_titluFactura = kit::textSimplu(QString(), card, u"font-weight:bold;border:none;"_s, u"titluFactura"_s);
    m_clientFactura = kit::textSimplu(QString(), card, u"color:#616161;border:none;"_s, u"clientFactura"_s);
    texteCard->addWidget(m_titluFactura);
    texteCard->addWidget(m_clientFactura);
    lc->addLayout(texteCard, 1);
    m_dezleaga = new QToolButton(card);
    m_dezleaga->setObjectName(u"dezleagaFactura"_s);
    m_dezleaga->setAutoRaise(true);
    m_dezleaga->setToolTip(u"Fără factură"_s);
    m_dezleaga->setIcon(kit::pictograma(u"clear"_s, kGriCasa, 20));
    connect(m_dezleaga, &QToolButton::clicked, this, &CantinaIncasareForm::dezleagaFactura);
    lc->addWidget(m_dezleaga);
    m_sageata = new QLabel(card);
    m_sageata->setPixmap(kit::pixmapPictograma(u"chevron_right"_s, kGriCasa, 22));
    lc->addWidget(m_sageata);
    card->onClick = [this] { kit::ruleazaFundal(_alegeFactura()); };
    l->addWidget(card);

    m_suma = cantina_ui::campEtichetat(l, continut, u"Sumă (RON)"_s, u"suma"_s, texte.suma);
    // This is a hint for on-screen keyboards and does not restrict what can be typed; the check
    // attached below is what covers a wrong amount.
    m_suma->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_data = cantina_ui::campDataEtichetat(l, continut, u"Data (AAAA-LL-ZZ)"_s, u"data"_s, texte.data);
    cantina_ui::verifica(m_suma, u"Sumă (RON)"_s, &CantinaValidators::cifra);
    // The label and the field sit in one container so that _redraw can hide them together for
    // cash. Hiding keeps the typed text, so switching to cash and back does not lose it.
    m_campDoc = new QWidget(continut);
    auto *ld = new QVBoxLayout(m_campDoc);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->setSpacing(8);
    m_docExtern = cantina_ui::campEtichetat(ld, m_campDoc, u"Document bancă (OP / extras)"_s, u"docExtern"_s, texte.docExtern);
    l->addWidget(m_campDoc);
    m_notaChitanta = kit::textSimplu(u"La salvare se alocă automat un număr de chitanță."_s, continut,
                                          u"color:#757575;font-size:10pt;"_s, u"notaChitanta"_s);
    l->addWidget(m_notaChitanta);
    l->addWidget(kit::textSimplu(u"Observații"_s, continut, u"color:#424242;"_s));
    m_observatii = new QPlainTextEdit(texte.observatii, continut);
    m_observatii->setObjectName(u"observatii"_s);
    // Room for two lines of text plus 20 pixels for the frame and margins: with a line spacing of
    // 17 the height is 17 * 2 + 20 = 54.
    m_observatii->setFixedHeight(m_observatii->fontMetrics().lineSpacing() * 2 + 20);
    l->addWidget(m_observatii);
    m_salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează"_s, continut);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setMinimumHeight(36);
    kit::varianta(m_salveaza, kit::Varianta::plin);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    l->addWidget(m_salveaza);
    l->addStretch(1);
    root->addWidget(scroll, 1);
    _redraw();
    // The snapshot needs the fields already filled, so it is taken last. The guard compares a new
    // snapshot with it, so an edit that is undone by hand counts as no change.
    m_deschis = _instantaneu();
    cantina_ui::gardaPagina(this, [this] { return _instantaneu() != m_deschis; }, [this] { return _salveaza(); });
}

// Lists what counts as an edit: the four fields, the channel and the linked client and invoice.
// The saving flag is left out, as it is not user input. Missing ids are written as -1, so linking
// an invoice changes the list. A new editable field must be added here, or leaving the page would
// not notice it.
QStringList CantinaIncasareForm::_instantaneu() const
{
    return {m_suma->text(),
            m_data->text(),
            m_docExtern->text(),
            m_observatii->toPlainText(),
            m_stare.canal,
            QString::number(m_stare.idClient.value_or(-1)),
            m_stare.numeClient,
            QString::number(m_stare.idFactura.value_or(-1)),
            m_stare.etichetaFactura};
}

void CantinaIncasareForm::alegeCanal(const QString &canal)
{
    m_stare.canal = canal;
    _redraw();
}

void CantinaIncasareForm::aplicaFactura(const QJsonObject &factura)
{
    // The logic works on a copy of the amount and may change it. The field is written only when
    // the text differs, because setText moves the cursor to the end and clears the undo history.
    QString suma = m_suma->text();
    cantina::aplicaFactura(m_stare, suma, factura);
    if (suma != m_suma->text())
        m_suma->setText(suma);
    _redraw();
}

void CantinaIncasareForm::dezleagaFactura()
{
    // Only the state is passed on, so the amount in the field stays as it is, even if it came from
    // the invoice.
    cantina::dezleagaFactura(m_stare);
    _redraw();
}

// Derives the whole look of the form from m_stare, so it can be called after any change and in any
// order.
void CantinaIncasareForm::_redraw()
{
    const bool banca = m_stare.canal == u"banca";
    // Qt ignores unchecking the checked button of an exclusive group. Going to bank, the first
    // line therefore does nothing and the second checks Bancă, which clears Numerar. Setting the
    // state from code does not emit clicked, so alegeCanal is not called again.
    m_numerar->setChecked(!banca);
    m_banca->setChecked(banca);
    m_campDoc->setVisible(banca);
    m_notaChitanta->setVisible(!banca);
    // A label without an id also counts as a link, so such a receipt can still be unlinked. The
    // clear button and the arrow exclude each other.
    const bool legata = m_stare.idFactura.has_value() || !m_stare.etichetaFactura.isEmpty();
    m_titluFactura->setText(m_stare.etichetaFactura.isEmpty() ? u"Leagă de o factură (opțional)"_s
                                                              : u"Factura "_s + m_stare.etichetaFactura);
    m_clientFactura->setText(m_stare.numeClient);
    m_clientFactura->setVisible(!m_stare.numeClient.isEmpty());
    m_dezleaga->setVisible(legata);
    m_sageata->setVisible(!legata);
    kit::inelInButon(m_salveaza, m_stare.saving, 16, Qt::white);
}

QCoro::Task<> CantinaIncasareForm::_alegeFactura()
{
    // Closing the picker without a choice gives no value and leaves the present link as it was.
    const std::optional<QJsonObject> ales = co_await cantina_ui::alegeDin(this, new _FacturaPicker(this));
    if (ales)
        aplicaFactura(*ales);
}

QCoro::Task<> CantinaIncasareForm::_salveaza()
{
    // Both the button and the page guard can start a save; a second one while the first is running
    // ends here, so the receipt is not sent twice.
    if (m_stare.saving)
        co_return;
    const cantina::TexteIncasare texte{m_suma->text(), m_data->text(), m_docExtern->text(), m_observatii->toPlainText()};
    // Zero and negative amounts are refused before the general field check, with a message of
    // their own. Each refusal still emits the finishing signal, since no request follows that
    // could end the wait.
    if (cantina::sumaIncasare(texte.suma) <= Zecimal()) {
        cantina_ui::snack(this, u"Introdu o sumă pozitivă."_s, cantina_ui::kPortocaliu);
        Q_EMIT salvareTerminata();
        co_return;
    }
    if (kit::opresteLaGreseala(this)) {
        Q_EMIT salvareTerminata();
        co_return;
    }
    // The body is built from the texts read above and the state before anything is awaited, so
    // edits made during the request do not reach it.
    QJsonObject corp = cantina::corpIncasare(m_incasare, m_stare, texte);
    m_stare.saving = true;
    _redraw();
    auto sarcina = cantina_ui::salveazaCuMesaj(this, m_stare.saving,
                                               apiServiceProvider().cantinaIncasareSave(std::move(corp)),
                                               &cantina::mesajIncasareSalvata, [this] { _redraw(); });
    co_await std::move(sarcina);
}

// ---------------------------------------------------------------------------------------
// The invoice picker

_FacturaPicker::_FacturaPicker(QWidget *parent) : cantina_ui::PickerLista(parent)
{
    setObjectName(u"facturaPicker"_s);
    setWindowTitle(u"Alege factura"_s);
    // Every keystroke restarts this pause, and the search runs only when it expires, so a quickly
    // typed word costs one request instead of one for each letter.
    m_pauza = new cantina_ui::PauzaCautare(this, cantina_ui::PauzaCautare::kPicker, [this] { kit::ruleazaFundal(_load()); });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 16, 16, 8);
    auto *sus = new QHBoxLayout;
    sus->addWidget(kit::textSimplu(u"Alege factura"_s, this, u"font-weight:bold;font-size:13pt;"_s), 1);
    cantina_ui::butonInchidePicker(this, sus, kGriCasa);
    l->addLayout(sus);
    m_cautare = cantina_ui::campCautare(this, u"cautare"_s, u"Caută serie / număr / client"_s, kGriCasa);
    connect(m_cautare, &QLineEdit::textChanged, this, &_FacturaPicker::_onChanged);
    l->addWidget(m_cautare);
    m_progres = kit::baraSubtire(this, u"progres"_s, true);
    l->addWidget(m_progres);
    m_lista = cantina_ui::listaPicker(this, u"listaFacturiPicker"_s, u"Alege factura"_s, [this](int rand) {
        // A row outside the present array is ignored, since at() must not be called out of range.
        // The choice is stored before accept(), so it is in place once the dialog reports its
        // result.
        if (rand < 0 || rand >= m_stare.facturi.size())
            return;
        m_ales = m_stare.facturi.at(rand).toObject();
        accept();
    });
    l->addWidget(m_lista, 1);
    m_cautare->setFocus();
    _redraw();
    kit::ruleazaFundal(_load());
}

void _FacturaPicker::_onChanged(const QString &text)
{
    // The query is kept at once, while the request waits for the pause and reads the latest value.
    // Outer spaces are dropped: " ab " searches for "ab".
    m_stare.query = text.trimmed();
    m_pauza->reporneste();
}

QCoro::Task<> _FacturaPicker::_load()
{
    // A failure leaves the invoices found before, without a message.
    return cantina_ui::incarcaLista(
        this, m_stare.facturi, m_stare.loading, m_cereri, m_progres,
        [this] { return apiServiceProvider().cantinaFacturi(u"emisa"_s, {}, {}, m_stare.query, true); },
        [this] { _redraw(); Q_EMIT incarcat(); }, cantina_ui::EsecLista::tacut);
}

void _FacturaPicker::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    // The loading view appears only when there is nothing to show. During a later search the
    // earlier invoices stay visible under the progress bar.
    if (m_stare.loading && m_stare.facturi.isEmpty())
        return m_lista->arataIncarcare();
    // The rest on the right, orange when partly collected.
    cantina_ui::randuriCarduri(m_lista, m_stare.facturi, u"Nicio factură neîncasată."_s,
                               [](const QJsonObject &factura) {
        const cantina::RandFacturaPicker r = cantina::randFacturaPicker(factura);
        kit::RandCard c = cantina_ui::cardLista(u"receipt_long"_s, kGriCasa, r.titlu, r.subtitlu);
        // The card carries the invoice's own id, while the choice above goes by row position.
        c.id = factura.value(u"id_factura"_s).toVariant();
        c.dreapta = r.rest;
        c.culoareDreapta = r.partiala ? kPortocaliuInchisCasa : QColor(Qt::black);
        return c;
    });
}

// ---------------------------------------------------------------------------------------
// The cash register

_RegistruTab::_RegistruTab(QWidget *parent) : QWidget(parent)
{
    kit::laPrimaAfisare(this, [this] { kit::ruleazaFundal(_load()); });
    setObjectName(u"registruTab"_s);
    QHBoxLayout *sus = nullptr;
    QVBoxLayout *root = coloanaTabCasa(this, &sus);
    sus->setSpacing(8);
    const auto perioada = [this, sus](const QString &eticheta, const QString &nume, const QString &text) {
        auto *coloana = new QVBoxLayout;
        coloana->setSpacing(2);
        QLineEdit *camp = cantina_ui::campDataEtichetat(coloana, this, eticheta, nume, text);
        camp->setPlaceholderText(u"AAAA-LL-ZZ"_s);
        sus->addLayout(coloana, 1);
        return camp;
    };
    // Both dates are filled in before any load, because _load reads them straight from the fields.
    // Editing them does not reload; that takes the refresh button.
    m_deLa = perioada(u"De la"_s, u"deLa"_s, cantina::_primaZiLuna());
    m_panaLa = perioada(u"Până la"_s, u"panaLa"_s, cantina::_azi());
    auto *reincarca = new QToolButton(this);
    reincarca->setObjectName(u"reincarca"_s);
    reincarca->setToolTip(u"Reîncarcă"_s);
    reincarca->setAutoRaise(true);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, kGriCasa, 24));
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    sus->addWidget(reincarca, 0, Qt::AlignBottom);
    root->addLayout(sus);
    m_progres = kit::baraSubtire(this, u"progres"_s, true);
    root->addWidget(m_progres);
    auto *sumar = new QVBoxLayout;
    sumar->setContentsMargins(16, 4, 16, 8);
    // Must run once only: it appends its labels to m_sume, which _redraw then fills by position.
    sumar->addWidget(_sumar());
    root->addLayout(sumar);
    m_miscari = new kit::ListaCarduri(this);
    m_miscari->setObjectName(u"listaMiscari"_s);
    m_miscari->setAccessibleName(u"Registru de casă"_s);
    auto *margini = new QVBoxLayout;
    margini->setContentsMargins(12, 0, 12, 0);
    margini->addWidget(m_miscari);
    root->addLayout(margini, 1);
    QPushButton *plata = butonFlotantCasa(this, root, u"remove"_s, kRosuCasa, u"Plată casă"_s, u"plataCasa"_s);
    connect(plata, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaPlata()); });
    _redraw();
}

QCoro::Task<> _RegistruTab::_load()
{
    // The flag is set and drawn before the request, so the progress bar is visible while waiting.
    m_loading = true;
    _redraw();
    auto sarcina = m_cereri.asteapta(
        this, apiServiceProvider().cantinaRegistruCasa(m_deLa->text().trimmed(), m_panaLa->text().trimmed()),
        [this](QJsonObject registru) { m_registru = std::move(registru); },
        [this](const QString &eroare) { _msg(this, eroare); });
    if (!co_await std::move(sarcina))
        co_return;
    m_loading = false;
    _redraw();
    Q_EMIT incarcat();
}

QWidget *_RegistruTab::_sumar()
{
    auto *card = new QFrame(this);
    card->setObjectName(u"sumar"_s);
    kit::suprafataInCuloare(card, kTealCasa);
    auto *l = new QVBoxLayout(card);
    l->setContentsMargins(14, 10, 14, 10);
    l->setSpacing(4);
    // Called from the constructor, when the register is still empty, so the lines and their labels
    // are laid out before any reply has come.
    const QList<cantina::LinieSumar> linii = cantina::liniiSumar(m_registru);
    for (qsizetype i = 0; i < linii.size(); ++i) {
        // The separator goes above the last line only: with 4 lines it is added at index 3.
        if (i == linii.size() - 1)
            l->addWidget(cantina_ui::despartitor(card));
        const QString stil = linii.at(i).bold ? u"font-weight:bold;"_s : QString();
        auto *r = new QHBoxLayout;
        r->addWidget(kit::textSimplu(linii.at(i).eticheta, card, stil, u"etichetaSumar"_s), 1);
        QLabel *suma = kit::textSimplu(linii.at(i).suma, card, stil, u"sumaSumar"_s);
        suma->setWordWrap(false);
        suma->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        r->addWidget(suma);
        l->addLayout(r);
        m_sume.append(suma);
    }
    return card;
}

void _RegistruTab::_redraw()
{
    m_progres->setVisible(m_loading);
    // The card keeps its lines: a new one at each reply cost more than the thousands of rows
    // (its own style sheet, polished again for every label).
    const QList<cantina::LinieSumar> linii = cantina::liniiSumar(m_registru);
    // Only the amounts are refreshed; captions and bold type stay as first built. The double bound
    // protects at() if the number of lines ever differs from the number of labels.
    for (qsizetype i = 0; i < linii.size() && i < m_sume.size(); ++i)
        m_sume.at(i)->setText(linii.at(i).suma);
    const QJsonArray miscari = m_registru.value(u"miscari"_s).toArray();
    QList<kit::RandCard> randuri;
    randuri.reserve(miscari.size());
    for (const QJsonValue &v : miscari) {
        const cantina::RandMiscare m = cantina::randMiscare(v.toObject());
        kit::RandCard r = cantina_ui::cardLista(m.incasare ? u"add_circle"_s : u"remove_circle"_s,
                                                m.incasare ? kVerdeCasa : kRosuCasa, m.titlu, m.subtitlu);
        // The balance is on the right and gets an invalid colour, meaning none is chosen here;
        // green or red marks the direction on the icon alone.
        r.dreapta = m.sold;
        r.culoareDreapta = QColor();
        randuri.append(std::move(r));
    }
    m_miscari->setRanduri(std::move(randuri));
    m_miscari->arataRanduri(u"Nicio mișcare de casă în interval."_s);
}

QCoro::Task<> _RegistruTab::_adaugaPlata()
{
    QPointer<_RegistruTab> self(this);
    auto *d = cantina_ui::dialogEditare(u"dialogPlata"_s, u"Plată din casă (ieșire numerar)"_s, this);
    QLineEdit *descriere = cantina_ui::campEtichetat(d->continut(), d, u"Descriere"_s, u"descriere"_s);
    QLineEdit *suma = cantina_ui::campEtichetat(d->continut(), d, u"Sumă (RON)"_s, u"suma"_s);
    suma->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit *beneficiar = cantina_ui::campEtichetat(d->continut(), d, u"Beneficiar (opțional)"_s, u"beneficiar"_s);
    QLineEdit *data = cantina_ui::campDataEtichetat(d->continut(), d, u"Data (AAAA-LL-ZZ)"_s, u"data"_s, cantina::_azi());
    // Like a receipt's, a mistyped amount would pay out 0 from the till.
    cantina_ui::verifica(suma, u"Sumă (RON)"_s, &CantinaValidators::cifra);
    cantina_ui::gardaDialog(d, d->butonSalveaza());
    // The save runs while the dialog is still open, so the captured field pointers are valid and
    // the texts are read at that moment. The fields are checked before the body is built.
    d->setSalvare([d, descriere, suma, beneficiar, data]() -> QCoro::Task<> {
        cantina_ui::refuzaLaGreseala(d);
        QJsonObject corp = cantina::corpPlata(descriere->text(), suma->text(), beneficiar->text(), data->text());
        co_await apiServiceProvider().cantinaCasaPlataSave(std::move(corp));
    });
    const int r = co_await kit::raspunsDialog(d);
    // The tab is the dialog's parent, so if the tab has gone the dialog may have gone with it, and
    // it must not be touched before this check.
    if (!self)
        co_return;
    d->deleteLater();
    // Without an accepted payment nothing has changed in the register, so there is neither a
    // reload nor a signal.
    if (r != QDialog::Accepted)
        co_return;
    // A failure here concerns the reload, not the payment, which has already been accepted. It is
    // reported, and the finishing signal still follows.
    try {
        co_await _load();
    } catch (...) {
        if (self)
            _msg(this, mesajEroare(std::current_exception()));
    }
    if (self)
        Q_EMIT plataTerminata();
}
