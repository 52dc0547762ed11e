/*
 * Builds the canteen reports page and the dialog that picks a payer for one of its reports. A card
 * click runs a member coroutine taken from the table in grupe(). That coroutine copies the dates
 * it needs and hands _ruleaza two callables, one that requests records and one that turns them
 * into a PDF. _ruleaza owns the busy flag, the error message and the closing signal, so the report
 * methods hold only what differs between them. Both classes keep their data in m_stare and copy it
 * to the widgets in _redraw, which has to follow a change of state for it to show.
 */
#include "screens/cantina/cantina_rapoarte_screen.h"

#include "core/api_service.h"
#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "core/cantina/cantina_rapoarte_logic.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/api_errors.h"
#include "platform/system/background_task.h"
#include "screens/cantina/cantina_ui.h"
#include "services/cantina_rapoarte_pdf.h"
#include "widgets/bara_ecran.h"
#include "widgets/buton_data.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruRapoarte(0x15, 0x65, 0xC0);
const QColor kGriRapoarte(0x75, 0x75, 0x75);
const QColor kRosuPdfRapoarte(0xC6, 0x28, 0x28);

// Lays out one card: pictogram, title over subtitle, PDF mark. The click is not wired here; the
// page's constructor sets onClick on the returned card.
kit::CardClic *cardRaport(const CantinaRapoarteScreen::Card &card, QWidget *parent)
{
    auto *c = new kit::CardClic(parent);
    c->setObjectName(u"raport"_s);
    c->setProperty("titlu", card.titlu);
    c->setCursor(Qt::PointingHandCursor);
    // Qt style sheets write the "::" of a namespaced class as "--", and "#raport" matches the
    // object name set above, so renaming the class or the object silently drops the border. The
    // ":disabled" rule gives the cards their grey look while a report runs.
    c->setStyleSheet(u"kit--CardClic#raport{background:white;border:1px solid #E0E0E0;border-radius:8px;}"
                     u"kit--CardClic#raport:disabled{background:#FAFAFA;}"_s);
    auto *l = new QHBoxLayout(c);
    l->setContentsMargins(14, 10, 14, 10);
    l->setSpacing(12);
    auto *icon = new QLabel(c);
    icon->setPixmap(kit::pixmapPictograma(card.icon, kAlbastruRapoarte, 28));
    l->addWidget(icon);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(kit::textSimplu(card.titlu, c, u"font-weight:bold;"_s, u"titluRaport"_s));
    texte->addWidget(kit::textSimplu(card.subtitlu, c, u"color:#757575;font-size:9pt;"_s, u"subtitluRaport"_s));
    // Stretch 1 gives the texts all the spare width, which keeps the PDF mark at the right edge.
    l->addLayout(texte, 1);
    auto *pdf = new QLabel(c);
    pdf->setPixmap(kit::pixmapPictograma(u"picture_as_pdf"_s, kRosuPdfRapoarte, 22));
    l->addWidget(pdf);
    return c;
}

QLabel *etichetaGrupaRapoarte(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"grupaRapoarte"_s);
    // Plain text keeps Qt from reading a label as markup.
    l->setTextFormat(Qt::PlainText);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size:8.5pt;font-weight:bold;"_s);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The payer picker

_ClientPickerDialog::_ClientPickerDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"clientPicker"_s);
    setWindowTitle(u"Raport elevi pe client"_s);
    auto *root = new QVBoxLayout(this);
    auto *continut = new QWidget(this);
    continut->setFixedSize(420, 460);
    auto *l = new QVBoxLayout(continut);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *toti = new QPushButton(kit::pictograma(u"groups"_s, kAlbastruRapoarte, 18), u"Toți clienții"_s, continut);
    toti->setObjectName(u"totiClientii"_s);
    kit::varianta(toti, kit::Varianta::contur);
    toti->setStyleSheet(u"QPushButton{border-radius:16px;}"_s);
    connect(toti, &QPushButton::clicked, this, [this] { _alege(0); });
    l->addWidget(toti);
    l->addSpacing(8);
    m_cautare = cantina_ui::campCautare(continut, u"cautareClient"_s, u"Caută client (nume / CNP / CUI)"_s, kGriRapoarte);
    // The handler redraws m_progres and m_lista, which are created further down; it must not fire
    // before they exist, so no text may be set in the search box at this point.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        _redraw();
    });
    l->addWidget(m_cautare);
    l->addSpacing(8);
    m_progres = kit::baraSubtire(continut, u"progresClienti"_s, true);
    l->addWidget(m_progres);
    // The clicked row counts within the filtered list, not the loaded one, so the filter is
    // applied again to find the payer. With A, B and C loaded and a search that leaves only C, row
    // 0 is C, while the loaded array has A at 0.
    m_lista = cantina_ui::listaPicker(continut, u"listaClientiRaport"_s, u"Clienți"_s, [this](int rand) {
        const QJsonArray vizibili = this->vizibili();
        if (rand >= 0 && rand < vizibili.size())
            _alege(cantina::idIntreg(vizibili.at(rand).toObject().value(u"id_client"_s)).value_or(0));
    });
    l->addWidget(m_lista, 1);
    root->addWidget(continut);
    auto *butoane = kit::subsolDialog(this);
    auto *renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    renunta->setObjectName(u"renunta"_s);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(butoane);
    // Needs the progress bar and the list, so it comes after both. Loading starts out true, so
    // this first call shows the waiting state before the request answers.
    _redraw();
    kit::ruleazaFundal(_load());
}

// Computed afresh from the state on each call. _redraw and the row click both use it, so row
// numbers match the shown rows as long as each change of payers or search text is followed by a
// redraw.
QJsonArray _ClientPickerDialog::vizibili() const
{
    return cantina::filtreazaClientiRaport(m_stare.clienti, m_stare.cautare);
}

QCoro::Task<> _ClientPickerDialog::_load()
{
    // A failed load leaves the list empty; "Toți clienții" still answers.
    return cantina_ui::incarcaPicker(this, m_stare.clienti, m_stare.loading,
                                     [] { return apiServiceProvider().cantinaClienti(); }, [this] {
                                         // The list is redrawn before the signal, so a listener of
                                         // incarcat finds the rows already updated.
                                         _redraw();
                                         Q_EMIT incarcat();
                                     });
}

void _ClientPickerDialog::_alege(int id)
{
    // Stored before accept(), because the waiting report reads rezultat() once the dialog has
    // answered. Cancelling never gets here and leaves the result unset, which keeps "no answer"
    // apart from 0, "all payers".
    m_rezultat = id;
    accept();
}

void _ClientPickerDialog::_redraw()
{
    // While loading, the function stops after the waiting state. Text typed meanwhile is still
    // kept in m_stare.cautare, so the redraw after the load filters by it at once.
    m_progres->setVisible(m_stare.loading);
    if (m_stare.loading)
        return m_lista->arataIncarcare();
    // The PF/PJ badge, the payer's name and its subtitle.
    cantina_ui::randuriCarduri(m_lista, vizibili(), u"Niciun client."_s, [](const QJsonObject &c) {
        kit::RandCard r;
        r.id = c.value(u"id_client"_s).toVariant();
        r.textIcon = cantina::tipClient(c);
        // QColor ignores the alpha byte of a plain 32-bit value, so the leading FF has no effect;
        // the text colour below is the same blue as kAlbastruRapoarte.
        r.fondIcon = QColor(0xFFE3F2FD);
        r.culoareIcon = QColor(0xFF1565C0);
        r.titlu = cantina::_numeClient(c);
        r.subtitlu = cantina::subtitluClientRaport(c);
        return r;
    });
}

// ---------------------------------------------------------------------------------------
// The reports page

CantinaRapoarteScreen::CantinaRapoarteScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cantinaRapoarteScreen"_s);
    // Both ends of the period are kept as ISO text. They must be set before the _redraw at the end
    // of the constructor, since the date buttons are created without a date and get theirs there.
    m_stare.deLa = cantina::_primaZiLuna();
    m_stare.panaLa = cantina::_azi();
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Rapoarte cantină"_s, this).bara);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    continut->setObjectName(u"continutRapoarte"_s);
    continut->setMaximumWidth(820);
    auto *l = new QVBoxLayout(continut);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(8);
    auto *perioada = new QHBoxLayout;
    perioada->setSpacing(12);
    auto *deLa = new QVBoxLayout;
    deLa->setSpacing(4);
    m_deLa = _dateBtn(u"De la"_s, true, continut);
    deLa->addWidget(new QLabel(u"De la"_s, continut));
    deLa->addWidget(m_deLa);
    auto *panaLa = new QVBoxLayout;
    panaLa->setSpacing(4);
    m_panaLa = _dateBtn(u"Până la"_s, false, continut);
    panaLa->addWidget(new QLabel(u"Până la"_s, continut));
    panaLa->addWidget(m_panaLa);
    perioada->addLayout(deLa, 1);
    perioada->addLayout(panaLa, 1);
    l->addLayout(perioada);
    m_progres = kit::baraSubtire(continut, u"progres"_s, true);
    l->addWidget(m_progres);
    for (const Grupa &g : grupe()) {
        // The group without a label gets neither divider nor heading, so its cards follow the
        // dates directly.
        if (!g.eticheta.isEmpty()) {
            l->addSpacing(6);
            l->addWidget(cantina_ui::despartitor(continut));
            l->addWidget(etichetaGrupaRapoarte(g.eticheta, continut));
        }
        for (const Card &card : g.carduri) {
            kit::CardClic *c = cardRaport(card, continut);
            // The member pointer is copied into the handler because the list returned by grupe()
            // is gone once the loop ends. A click during a run is dropped here, which also stops
            // the payer dialog from opening in the middle of another report.
            c->onClick = [this, f = card.ruleaza] {
                if (!m_stare.busy)
                    kit::ruleazaFundal((this->*f)());
            };
            // Kept so that _redraw can disable and enable the cards together.
            m_carduri.append(c);
            l->addWidget(c);
        }
    }
    l->addStretch(1);
    scroll->setWidget(continut);
    root->addWidget(scroll, 1);
    _redraw();
}

// The order here is the order on the page. A new report needs an entry with a parameterless member
// coroutine; the constructor then builds and wires its card without further changes.
QList<CantinaRapoarteScreen::Grupa> CantinaRapoarteScreen::grupe()
{
    using S = CantinaRapoarteScreen;
    return {
        {QString(),
         {{u"Registru de casă (cod 14-4-7A)"_s, u"Încasări/plăți numerar, sold zilnic — OMFP 2634/2015"_s,
           u"point_of_sale"_s, &S::_registruCasa},
          {u"Registru facturi & încasări"_s, u"Facturi emise în perioadă + încasat/rest de plată"_s, u"receipt_long"_s,
           &S::_registruFacturi},
          {u"Registru încasări bancă"_s, u"Încasări prin bancă (OP/extras) în perioadă"_s, u"account_balance"_s,
           &S::_registruBanca}}},
        {u"Situații (independente de perioadă)"_s,
         {{u"Elevi pe plătitori (clienți)"_s, u"Ce elevi sunt legați de un client (sau de toți clienții)"_s,
           u"family_restroom"_s, &S::_raportClientiElevi}}},
        {u"Materie primă & rețetar"_s,
         {{u"Nomenclator materii prime"_s, u"Ingrediente + preț/UM"_s, u"inventory_2"_s, &S::_rapMateriiPrime},
          {u"Situația stocurilor"_s, u"Stoc curent × preț = valoare (cu total)"_s, u"warehouse"_s, &S::_rapStocuri},
          {u"Registru intrări (aprovizionări)"_s, u"Intrări în perioadă, pe furnizor + total"_s, u"local_shipping"_s,
           &S::_rapIntrari},
          {u"Rețetar (food cost)"_s, u"Cost total & cost/porție pe rețetă"_s, u"menu_book"_s, &S::_rapRetete}}},
    };
}

// The two requests run one after the other. Either one failing throws to the caller, and in
// _ruleaza that ends the run before a document is built.
QCoro::Task<QJsonObject> CantinaRapoarteScreen::_antet()
{
    const QJsonObject antet = co_await apiServiceProvider().cantinaAntet();
    const QJsonObject setari = co_await apiServiceProvider().cantinaSetari();
    co_return cantina::antetCuSetari(antet, setari);
}

QString CantinaRapoarteScreen::_numeClient(const QJsonObject &client)
{
    return cantina::_numeClient(client);
}

QString CantinaRapoarteScreen::_fmtRo(const QString &data)
{
    return cantina::_fmtRo(QJsonValue(data));
}

kit::ButonData *CantinaRapoarteScreen::_dateBtn(const QString &eticheta, bool start, QWidget *parent)
{
    // Created with no date; _redraw sets it from the state. The face text goes from QDate to ISO
    // text and through _fmtRo, so the button uses the same date formatter as the rest of the page.
    auto *b = new kit::ButonData(cantina::limiteDate(), std::nullopt,
                                 {.titlu = eticheta, .forma = [](QDate zi) { return _fmtRo(cantina::_iso(zi)); }},
                                 parent);
    b->setObjectName(start ? u"deLa"_s : u"panaLa"_s);
    // A start after the end is kept: the period is used as chosen.
    connect(b, &kit::ButonData::aleasa, this, [this, start](QDate zi) {
        (start ? m_stare.deLa : m_stare.panaLa) = cantina::_iso(zi);
        _redraw();
    });
    return b;
}

void CantinaRapoarteScreen::_redraw()
{
    // Text that does not parse as a date is passed on as "no date" rather than as an invalid
    // QDate.
    const auto ziRapoarte = [](const QString &iso) {
        const QDate zi = cantina::dataIso(iso);
        return zi.isValid() ? std::optional(zi) : std::nullopt;
    };
    m_deLa->setData(ziRapoarte(m_stare.deLa));
    m_panaLa->setData(ziRapoarte(m_stare.panaLa));
    m_progres->setVisible(m_stare.busy);
    // as_const keeps the loop from detaching, and so copying, the shared list.
    for (kit::CardClic *c : std::as_const(m_carduri))
        c->setEnabled(!m_stare.busy);
}

// Static and free of members, because _ruleaza may call it after the page has been destroyed. The
// page comes in as a QPointer, which is null by then.
QString CantinaRapoarteScreen::_salveazaSiDeschide(const QByteArray &bytes, const QString &nume, QPointer<QWidget> ecran)
{
    const QString cale = cantina::salveazaInDescarcari(bytes, nume);
    // "Salvat: " and the path, then the file handed over; whether it opened is not looked at.
    kit::deschideSiAnunta(ecran, cale, {.fond = cantina_ui::kVerde, .spuneNedeschis = false});
    return cale;
}

// Runs the steps common to the reports. The arguments are taken by value so that the coroutine
// frame owns them: callers pass temporary lambdas and return at once, and references would dangle
// after the first suspension. The record type is deduced, so the same code serves reports that
// read an object and reports that read an array, provided the builder's second parameter accepts
// it.
template<typename Cerere, typename Constructie>
QCoro::Task<> CantinaRapoarteScreen::_ruleaza(Cerere cerere, Constructie construieste, QString nume)
{
    // Repeats the check of the click handler, since the report methods are public and can be
    // called without a card.
    if (m_stare.busy)
        co_return;
    // Must be taken before the first co_await, after which the page may no longer exist. The
    // second pointer is the same page, typed as _salveazaSiDeschide wants it.
    QPointer<CantinaRapoarteScreen> self(this);
    QPointer<QWidget> ecran(this);
    m_stare.busy = true;
    _redraw();
    // Declared outside the try so that the closing signal can carry it; it stays empty unless the
    // file was written.
    QString cale;
    // A failed request, header, layout or write ends in the one catch below, so a failure cannot
    // leave the cards disabled on a page that still exists.
    try {
        const auto inregistrari = co_await cerere();
        // A page left while its records loaded asks for nothing more.
        if (!self)
            co_return;
        const QJsonObject antet = co_await _antet();
        // From here on the document is made, saved and opened even when the page is gone.
        // A long period's register takes seconds to lay out: off the interface's thread.
        auto lucru = platform::inBackground([construieste, antet, inregistrari] { return construieste(antet, inregistrari); });
        // The background work holds its own copies of the builder, the header and the records and
        // touches nothing of the page, so leaving the page does not disturb it.
        const QByteArray pdf = co_await std::move(lucru);
        cale = _salveazaSiDeschide(pdf, nume, ecran);
    } catch (...) {
        cale.clear();
        // Without a page there is nowhere to show the message, so the failure passes silently.
        if (self)
            cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // When the page is gone there is no busy flag to reset and no one to signal.
    if (!self)
        co_return;
    // The flag is cleared and the cards enabled before the signal, so a listener of raportTerminat
    // can start the next report straight away.
    m_stare.busy = false;
    _redraw();
    Q_EMIT raportTerminat(cale);
}

QCoro::Task<> CantinaRapoarteScreen::_registruCasa()
{
    // The dates are copied before the request starts and captured by value. Changing a date during
    // the run therefore affects neither the records, the document nor the file name, which all use
    // the same pair.
    const QString deLa = m_stare.deLa;
    const QString panaLa = m_stare.panaLa;
    return _ruleaza([deLa, panaLa] { return apiServiceProvider().cantinaRegistruCasa(deLa, panaLa); },
                    [deLa, panaLa](const QJsonObject &antet, const QJsonObject &registru) {
                        return CantinaRapoartePdf::registruCasa(antet, deLa, panaLa, registru);
                    },
                    cantina::numeFisierPerioada(u"Registru_casa_"_s, deLa, panaLa));
}

QCoro::Task<> CantinaRapoarteScreen::_registruFacturi()
{
    const QString deLa = m_stare.deLa;
    const QString panaLa = m_stare.panaLa;
    return _ruleaza([deLa, panaLa] { return apiServiceProvider().cantinaFacturi(u"emisa"_s, deLa, panaLa); },
                    [deLa, panaLa](const QJsonObject &antet, const QJsonArray &randuri) {
                        // The rows go between the two dates here, whereas registruCasa takes both
                        // dates first. The same order holds for registruBanca and intrari.
                        return CantinaRapoartePdf::registruFacturi(antet, deLa, randuri, panaLa);
                    },
                    cantina::numeFisierPerioada(u"Registru_facturi_"_s, deLa, panaLa));
}

QCoro::Task<> CantinaRapoarteScreen::_registruBanca()
{
    const QString deLa = m_stare.deLa;
    const QString panaLa = m_stare.panaLa;
    // Same shape as the invoice register, but the request asks for receipts and carries "banca"
    // beside the period.
    return _ruleaza([deLa, panaLa] { return apiServiceProvider().cantinaIncasari(u"banca"_s, deLa, panaLa); },
                    [deLa, panaLa](const QJsonObject &antet, const QJsonArray &randuri) {
                        return CantinaRapoartePdf::registruBanca(antet, deLa, randuri, panaLa);
                    },
                    cantina::numeFisierPerioada(u"Registru_incasari_banca_"_s, deLa, panaLa));
}

QCoro::Task<> CantinaRapoarteScreen::_raportClientiElevi()
{
    // Unlike the other reports, this one is a coroutine itself, because it has to wait for the
    // dialog's answer before it can start a run.
    QPointer<CantinaRapoarteScreen> self(this);
    auto *picker = new _ClientPickerDialog(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on closing, so it may be gone when the wait ends; the QPointer
    // shows whether its result can still be read.
    QPointer<_ClientPickerDialog> dialog(picker);
    const int raspuns = co_await kit::raspunsDialog(picker);
    // The answer is copied out of the dialog. A rejected or already deleted dialog counts as no
    // choice.
    const std::optional<int> ales = raspuns == QDialog::Accepted && dialog ? dialog->rezultat() : std::nullopt;
    // The state is checked again because time passed while the dialog was open: the page may have
    // been destroyed or another report started.
    if (!self || !ales || m_stare.busy)
        co_return;
    // Turns the dialog's 0 into "no id", which asks for all payers. An answer of 17 stays 17, an
    // answer of 0 becomes nullopt.
    const std::optional<int> idClient = *ales > 0 ? ales : std::nullopt;
    auto sarcina = _ruleaza([idClient] { return apiServiceProvider().cantinaRaportClientiElevi(idClient); },
                      [](const QJsonObject &antet, const QJsonObject &raport) {
                          return CantinaRapoartePdf::clientiElevi(antet, raport);
                      },
                      u"Elevi_pe_clienti.pdf"_s);
    // Waiting here makes this task end when the run does, as with the methods that return the task
    // of _ruleaza directly.
    co_await std::move(sarcina);
}

QCoro::Task<> CantinaRapoarteScreen::_rapMateriiPrime()
{
    // The ingredients are requested without a period; only the end date is used, and it goes to
    // the document alone.
    const QString panaLa = m_stare.panaLa;
    return _ruleaza([] { return apiServiceProvider().cantinaIngrediente(); },
                    [panaLa](const QJsonObject &antet, const QJsonArray &randuri) {
                        return CantinaRapoartePdf::materiiPrime(antet, panaLa, randuri);
                    },
                    u"Materii_prime.pdf"_s);
}

QCoro::Task<> CantinaRapoarteScreen::_rapStocuri()
{
    const QString panaLa = m_stare.panaLa;
    // Reads the same records as _rapMateriiPrime; only the builder and the file name differ.
    return _ruleaza([] { return apiServiceProvider().cantinaIngrediente(); },
                    [panaLa](const QJsonObject &antet, const QJsonArray &randuri) {
                        return CantinaRapoartePdf::stocuri(antet, panaLa, randuri);
                    },
                    u"Stocuri.pdf"_s);
}

QCoro::Task<> CantinaRapoarteScreen::_rapIntrari()
{
    // Here the period does narrow the records, so both dates go to the request as well as to the
    // document and the file name.
    const QString deLa = m_stare.deLa;
    const QString panaLa = m_stare.panaLa;
    return _ruleaza([deLa, panaLa] { return apiServiceProvider().cantinaIntrari(deLa, panaLa); },
                    [deLa, panaLa](const QJsonObject &antet, const QJsonArray &randuri) {
                        return CantinaRapoartePdf::intrari(antet, deLa, randuri, panaLa);
                    },
                    cantina::numeFisierPerioada(u"Intrari_"_s, deLa, panaLa));
}

QCoro::Task<> CantinaRapoarteScreen::_rapRetete()
{
    // The recipes too are requested without a period, so the start date plays no part.
    const QString panaLa = m_stare.panaLa;
    return _ruleaza([] { return apiServiceProvider().cantinaRetete(); },
                    [panaLa](const QJsonObject &antet, const QJsonArray &retete) {
                        return CantinaRapoartePdf::retete(antet, panaLa, retete);
                    },
                    u"Retete_food_cost.pdf"_s);
}
