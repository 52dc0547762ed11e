/*
 * Shows the leaves of the selected school year as cards that can be searched and filtered, and
 * starts the operations on them: adding, cancelling, deleting, reading the journal and producing
 * the PDF report. State flows one way: a control writes its value into m_stare, then _listaInvoiri
 * or the wider _deseneaza redraws the widgets from it. Filtering works on the records already in
 * memory; the server is asked again by _reload, which also runs after a successful save,
 * cancellation or deletion. Server work and PDF generation are coroutines started through
 * kit::ruleazaFundal, so the screen can be destroyed while one is suspended. A click on a card
 * arrives as a row number and is resolved through m_afisate, which must therefore match the cards
 * on display.
 */
#include "screens/invoiri/invoiri_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "screens/condica/condica_ui.h"
#include "screens/invoiri/invoire_noua_dialog.h"
#include "services/invoiri_pdf_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/buton_data.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/flow_layout.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/raspuns_ecran.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace invoiri;

namespace {

// Orange marks an active leave in the list and an absence in the journal; the grey below is for
// leaves that are no longer active or otherwise fail eActiva.
const QColor kPortocaliuInchisInv{0xE6, 0x4A, 0x19};
const QColor kGriInv{0x9E, 0x9E, 0x9E};

// The values are used directly as page indexes of m_corp, so their order must match the order in
// which the constructor adds the pages. Swapping two names here, or two addWidget calls there,
// would show the wrong page without a compile error.
enum class PaginaInv { FaraAn, Incarcare, Gol, Lista };

// The label is plain text, so characters such as < in a message are shown as they are instead of
// being read as rich text. Word wrap keeps longer messages inside a narrow window.
QLabel *mesajCentratInv(const QString &text, QWidget *parent, const QString &nume)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(nume);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size:14px;"_s);
    return l;
}

// Expirata leaves the switch and takes the brown at the end, which also serves as the return for a
// value outside the enumeration. With no default branch, a compiler that checks enum switches can
// point out a newly added state.
QColor culoareChipInv(StareInvoire s)
{
    switch (s) {
    case StareInvoire::InDesfasurare:
        return QColor(0x2E, 0x7D, 0x32);
    case StareInvoire::Programata:
        return QColor(0x15, 0x65, 0xC0);
    case StareInvoire::Anulata:
        return QColor(0x75, 0x75, 0x75);
    case StareInvoire::Expirata:
        break;
    }
    return QColor(0x6D, 0x4C, 0x41);
}

// Both date filters start with the limits of the "from" date. For the "until" button these are
// provisional, since _listaInvoiri replaces them with limits that depend on the chosen start.
kit::ButonData *butonDataInv(const QString &nume, const QString &eticheta, const QString &gol, QWidget *parent)
{
    auto *b = new kit::ButonData(limiteDeLa(), std::nullopt,
                                 {.eticheta = eticheta, .gol = gol, .forma = fmtRo, .pictograma = u"date_range"_s},
                                 parent);
    b->setObjectName(nume);
    return b;
}

} // namespace

InvoiriScreen::InvoiriScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"invoiriScreen"_s);

    const kit::BaraEcran sus = kit::baraComuna(u"Învoiri cadre didactice"_s, this);
    m_pdf = kit::butonBara(QString(), u"Raport PDF (dovadă dosar personal) — respectă filtrele"_s, u"raportPdf"_s, sus.bara);
    m_pdf->setIcon(kit::pictograma(u"picture_as_pdf"_s, Qt::white, 24));
    m_pdf->setIconSize(QSize(24, 24));
    connect(m_pdf, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_raportPdf()); });
    sus.layout->addWidget(m_pdf);
    auto *reincarca = kit::butonBara(QString(), u"Reîncarcă"_s, u"reincarca"_s, sus.bara);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 24));
    reincarca->setIconSize(QSize(24, 24));
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_reload()); });
    sus.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, sus.bara);

    // The four pages are added in the order of PaginaInv: no year, loading, empty year, then the
    // filters with the list. The last one is added further down, once its content is built.
    m_corp = new QStackedWidget(this);
    m_corp->addWidget(mesajCentratInv(u"Selectează întâi anul școlar din meniu."_s, m_corp, u"faraAn"_s));
    m_corp->addWidget(kit::paginaIncarcare(m_corp));
    m_corp->addWidget(mesajCentratInv(u"Nicio învoire înregistrată în acest an școlar.\nApasă „Învoire nouă\" când un "
                                      "cadru didactic se învoiește."_s,
                                      m_corp, u"anGol"_s));

    auto *continut = new QWidget(m_corp);
    auto *cl = new QVBoxLayout(continut);
    cl->setContentsMargins(16, 12, 16, 0);
    cl->setSpacing(8);
    auto *randCautare = new QHBoxLayout;
    m_cautare = kit::campCuLupa(continut, u"cautare"_s, u"Caută (titular, înlocuitor, CNP, clasă, disciplină)"_s);
    m_cautare->setClearButtonEnabled(true);
    // Typing refilters the loaded records at once, without a request. The filter holds what
    // cautareDin makes of the text, not the raw text of the field.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stare.filtre.cautare = cautareDin(text);
        _listaInvoiri();
    });
    randCautare->addWidget(m_cautare, 1);
    m_status = new QComboBox(continut);
    m_status->setObjectName(u"status"_s);
    for (const StatusFiltru &s : statusuri())
        m_status->addItem(s.eticheta, s.cheie);
    // QComboBox::activated fires on a choice made by the user, not on setCurrentIndex.
    // _listaInvoiri sets this index itself, so with currentIndexChanged the handler could call
    // back into the redraw that triggered it.
    connect(m_status, &QComboBox::activated, this, [this](int i) {
        m_stare.filtre.status = m_status->itemData(i).toString();
        _listaInvoiri();
    });
    randCautare->addWidget(m_status);
    m_contor = new QLabel(continut);
    m_contor->setObjectName(u"contor"_s);
    kit::ton(m_contor, kit::Ton::secundar);
    m_contor->setStyleSheet(u"font-size:13px;"_s);
    randCautare->addWidget(m_contor);
    cl->addLayout(randCautare);

    auto *randFiltre = new QWidget(continut);
    auto *flux = new kit::FlowLayout(randFiltre, 8);
    flux->setContentsMargins(0, 0, 0, 0);
    // Each drop-down filters by one person, whose CNP its item carries.
    const auto filtruPersoana = [this, randFiltre, flux](const QString &nume, QString invoiri::Filtre::*camp) {
        // The pointer to member tells the shared handler which field of Filtre to write, so the
        // two person filters differ in object name and target field alone. The empty data of the
        // first entry means no restriction.
        auto *combo = new QComboBox(randFiltre);
        combo->setObjectName(nume);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(combo, &QComboBox::activated, this, [this, combo, camp](int i) {
            m_stare.filtre.*camp = combo->itemData(i).toString();
            _listaInvoiri();
        });
        flux->addWidget(combo);
        return combo;
    };
    m_titular = filtruPersoana(u"filtruTitular"_s, &invoiri::Filtre::titular);
    m_inlocuitor = filtruPersoana(u"filtruInlocuitor"_s, &invoiri::Filtre::inlocuitor);
    m_deLa = butonDataInv(u"deLa"_s, u"De la: "_s, u"De la data"_s, randFiltre);
    // Choosing a start date also moves the limits and the opening day of the "until" button, which
    // is why the handler goes through _listaInvoiri instead of changing the list alone.
    connect(m_deLa, &kit::ButonData::aleasa, this, [this](QDate zi) {
        m_stare.filtre.deLa = zi;
        _listaInvoiri();
    });
    flux->addWidget(m_deLa);
    m_panaLa = butonDataInv(u"panaLa"_s, u"Până la: "_s, u"Până la data"_s, randFiltre);
    connect(m_panaLa, &kit::ButonData::aleasa, this, [this](QDate zi) {
        m_stare.filtre.panaLa = zi;
        _listaInvoiri();
    });
    flux->addWidget(m_panaLa);
    m_reset = new QPushButton(kit::pictograma(u"filter_alt_off"_s, QColor(0xC6, 0x28, 0x28), 16),
                              u"Resetează filtrele"_s, randFiltre);
    m_reset->setObjectName(u"reseteaza"_s);
    m_reset->setFlat(true);
    connect(m_reset, &QPushButton::clicked, this, &InvoiriScreen::_reseteaza);
    flux->addWidget(m_reset);
    cl->addWidget(randFiltre);

    m_lista = new QStackedWidget(continut);
    m_carduri = new kit::ListaCarduri(m_lista);
    m_carduri->setObjectName(u"listaInvoiri"_s);
    m_carduri->setAccessibleName(u"Învoiri"_s);
    m_carduri->setContentsMargins(0, 0, 0, 80);   // room for the floating button
    // The row number indexes m_afisate, the filtered records in card order, not m_stare.invoiri.
    // With records A, B, C and a filter that hides A, row 0 is B. The bound check drops a row
    // beyond the current list. The record is copied because m_afisate may be replaced while the
    // started coroutine waits. The last branch stands for "sterge", the one remaining key that
    // _rand hands out.
    connect(m_carduri, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        if (rand >= m_afisate.size())
            return;
        const QJsonObject i = m_afisate.at(rand);
        if (cheie == u"jurnal")
            kit::ruleazaFundal(_vedeJurnal(i));
        else if (cheie == u"anuleaza")
            kit::ruleazaFundal(_anuleaza(i));
        else
            kit::ruleazaFundal(_sterge(i));
    });
    // Page 0 is the list and page 1 the message for filters that match nothing; _listaInvoiri
    // selects them by these numbers.
    m_lista->addWidget(m_carduri);
    m_lista->addWidget(mesajCentratInv(u"Nicio învoire pentru filtrele alese."_s, m_lista, u"nimicFiltrat"_s));
    cl->addWidget(m_lista, 1);
    m_corp->addWidget(continut);
    root->addWidget(m_corp, 1);

    // The button belongs to the screen but to no layout, so it can float over the cards.
    // resizeEvent gives it its size and place.
    m_nou = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 20), u"Învoire nouă"_s, this);
    m_nou->setObjectName(u"invoireNoua"_s);
    kit::butonInCuloare(m_nou, QColor(0xE64A19));
    m_nou->setStyleSheet(u"QPushButton{border-radius:22px;}"_s);
    connect(m_nou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_invoireNoua()); });

    // The first drawing shows the page without a year or the empty page until loading starts. The
    // zero timer puts the load off until the event loop runs, after construction has finished, and
    // having this as its context cancels it if the screen is destroyed first.
    _deseneaza();
    QTimer::singleShot(0, this, [this] {
        if (_idAn() > 0)
            kit::ruleazaFundal(_reload());
    });
}

InvoiriScreen::~InvoiriScreen() = default;

// Reads the provider afresh on each call, so a change of year is seen by the next operation. The
// callers take zero or less to mean that no year is selected.
int InvoiriScreen::_idAn()
{
    return anScolarProvider().state().idSelectat;
}

// Keeps the floating button 20 pixels from the right and bottom edges. In a 1000 by 700 screen, a
// button of 160 by 44 lands at x = 1000 - 160 - 20 = 820 and y = 700 - 44 - 20 = 636. adjustSize
// comes first because the position depends on the size, and raise keeps the button above the
// stacked pages.
void InvoiriScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_nou->adjustSize();
    m_nou->move(width() - m_nou->width() - 20, height() - m_nou->height() - 20);
    m_nou->raise();
}

void InvoiriScreen::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(this, text, culoare);
}

std::function<void(const std::exception &)> InvoiriScreen::_eroareRosie()
{
    return [this](const std::exception &e) { _snack(mesajEroare(e), condica_ui::kRosuInchisCd); };
}

// The list and the PDF report both take their records from here, so the report covers the same
// leaves as the filters on screen.
QList<QJsonObject> InvoiriScreen::_invoiriFiltrate() const
{
    return filtrate(m_stare.filtre, m_stare.invoiri);
}

// Redraws the whole screen from m_stare and the selected year. The page tests go by priority: a
// missing year wins over loading, and loading wins over an empty result, so a reload hides the old
// cards behind the loading page.
void InvoiriScreen::_deseneaza()
{
    PaginaInv pagina = PaginaInv::Lista;
    if (_idAn() <= 0)
        pagina = PaginaInv::FaraAn;
    else if (m_stare.incarcare)
        pagina = PaginaInv::Incarcare;
    else if (m_stare.invoiri.isEmpty())
        pagina = PaginaInv::Gol;
    m_corp->setCurrentIndex(int(pagina));
    // This looks at the loaded records, not the filtered ones. With 12 leaves loaded and none
    // passing the filters the button stays enabled, and _raportPdf answers with a message. While a
    // report is being made the button is disabled, so a click cannot start a second one.
    m_pdf->setEnabled(!m_stare.invoiri.isEmpty() && !m_stare.pdf);
    kit::inelInButon(m_pdf, m_stare.pdf, 18, Qt::white);
    m_nou->setEnabled(_idAn() > 0);
    _deseneazaFiltre();
    _listaInvoiri();
}

// The person choices follow the loaded records; a chosen CNP stays chosen.
void InvoiriScreen::_deseneazaFiltre()
{
    // findData returns -1 when the chosen value is not among the options, and qMax turns that into
    // 0, the "toți" entry. Rebuilding the box does not emit activated, so no filter handler runs
    // during the refill.
    const auto umple = [](QComboBox *box, const QString &toti, const Optiuni &optiuni, const QString &ales) {
        box->clear();
        box->addItem(toti, QString());
        for (const auto &[cnp, nume] : optiuni)
            box->addItem(nume, cnp);
        box->setCurrentIndex(qMax(0, box->findData(ales)));
    };
    umple(m_titular, u"Titular: toți"_s, optiuniTitular(m_stare.invoiri), m_stare.filtre.titular);
    umple(m_inlocuitor, u"Înlocuitor: toți"_s, optiuniInlocuitor(m_stare.invoiri), m_stare.filtre.inlocuitor);
}

// Brings the filter controls in line with m_stare.filtre, then rebuilds the cards. It is the
// common last step of the filter handlers, the reset and _deseneaza, so a new filter needs its
// control updated here or in _deseneazaFiltre.
void InvoiriScreen::_listaInvoiri()
{
    const Filtre &f = m_stare.filtre;
    m_status->setCurrentIndex(qMax(0, m_status->findData(f.status)));
    m_deLa->setData(f.deLa);
    m_panaLa->setData(f.panaLa);
    // The end date's limits and the day its calendar opens on follow from the filters, so they are
    // computed again on each redraw; otherwise they would still reflect an earlier start date.
    m_panaLa->setLimite(limitePanaLa(f.deLa));
    m_panaLa->setZiDeschidere(deschidePanaLa(f, ceas::azi()));
    m_reset->setVisible(f.oricare());
    const QList<QJsonObject> trecute = _invoiriFiltrate();
    // Shows the matching count against the loaded count: 3 leaves passing out of 12 gives "3 /
    // 12".
    m_contor->setText(QString::number(trecute.size()) + u" / "_s + QString::number(m_stare.invoiri.size()));
    QList<kit::RandCard> randuri;
    randuri.reserve(trecute.size());
    for (const QJsonObject &i : trecute)
        randuri.append(_rand(i));
    // m_afisate and the cards come from the same list in the same order, which makes a card's row
    // number a valid index for the action handler. Replace one without the other and an action
    // such as deletion could reach the wrong leave.
    m_afisate = trecute;
    m_carduri->setRanduri(std::move(randuri));
    m_carduri->arataRanduri();
    m_lista->setCurrentIndex(trecute.isEmpty() ? 1 : 0);
}

// Builds the card of one leave. eActiva decides both the icon colour and whether cancelling is
// offered, while the chip's text and colour come from the finer state given by invoiri::stare.
// Journal and deletion are offered whatever the state.
kit::RandCard InvoiriScreen::_rand(const QJsonObject &i) const
{
    kit::RandCard r;
    r.id = _ai(i.value(u"id_invoire"_s));
    r.icon = u"event_busy"_s;
    r.culoareIcon = eActiva(i) ? kPortocaliuInchisInv : kGriInv;
    r.titlu = json::text(i, u"nume_titular") + u" → înlocuit de "_s + json::text(i, u"nume_inlocuitor");
    r.titluSemiBold = true;
    r.subtitlu = json::text(i, u"denumire_clasa") + u" · "_s + json::text(i, u"denumire_disciplina") + u" · "_s
                 + json::text(i, u"data_start") + u" → "_s + json::text(i, u"data_sfarsit") + u" · doar absențe"_s;
    r.culoareSubtitlu = QColor(0xFF616161);
    const StareInvoire s = invoiri::stare(i);
    r.chip = etichetaChip(s);
    r.fondChip = culoareChipInv(s);
    r.textChip = Qt::white;
    // The first string of an action is the key that the handler in the constructor compares, so
    // renaming it here means changing it there too.
    r.actiuni.append({u"jurnal"_s, u"history"_s, u"Jurnal operații"_s, QColor(0x42, 0x42, 0x42)});
    if (eActiva(i))
        r.actiuni.append({u"anuleaza"_s, u"cancel"_s, u"Anulează învoirea"_s, QColor(0xC6, 0x28, 0x28)});
    r.actiuni.append({u"sterge"_s, u"delete"_s, u"Șterge definitiv (greșeală de introducere)"_s, QColor(0xE5, 0x73, 0x73)});
    return r;
}

void InvoiriScreen::_reseteaza()
{
    // The filters are reset before the controls, since the two redraw calls below copy them into
    // the boxes and date buttons. The search field is not covered by those calls and is cleared by
    // hand.
    m_stare.filtre = Filtre{};
    // Clearing the field would emit textChanged and rebuild the list once more, before the person
    // boxes are refilled. The blocker holds the signal back until the function ends.
    const QSignalBlocker blocat(m_cautare);
    m_cautare->clear();
    _deseneazaFiltre();
    _listaInvoiri();
}

// Loads the leaves of the year selected at the start; the id is kept in a local, so the request
// does not depend on later changes of the selection. Without a year it returns before touching the
// loading flag.
QCoro::Task<> InvoiriScreen::_reload()
{
    const int idAn = _idAn();
    if (idAn <= 0)
        co_return;
    m_stare.incarcare = true;
    _deseneaza();
    auto sarcina = m_cereri.asteapta(
        this, ApiService::instance().invoiriLista(idAn),
        [this](const QJsonArray &primite) {
            // The new answer replaces the old records instead of adding to them, so a reload
            // creates no duplicates and drops leaves deleted on the server.
            m_stare.invoiri.clear();
            for (const QJsonValue &v : primite)
                m_stare.invoiri.append(v.toObject());
        },
        [this](const QString &eroare) { _snack(eroare, condica_ui::kRosuInchisCd); });
    // On a false result the coroutine leaves without touching the screen's members or redrawing.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.incarcare = false;
    _deseneaza();
}

// Fetches the teachers before opening the dialog, so that the dialog starts with its choices in
// hand. An empty optional from the request ends the operation with no dialog shown.
QCoro::Task<> InvoiriScreen::_invoireNoua()
{
    const int idAn = _idAn();
    if (idAn <= 0) {
        _snack(u"Selectează întâi anul școlar."_s, condica_ui::kPortocaliuCd);
        co_return;
    }
    auto cerere = kit::raspunsPentru(this, ApiService::instance().cadreCatCadreAsociate(idAn), _eroareRosie());
    const std::optional<QJsonArray> primite = co_await std::move(cerere);
    if (!primite)
        co_return;
    QList<QJsonObject> cadre;
    for (const QJsonValue &v : *primite)
        cadre.append(v.toObject());
    // A leave needs a titular and a different person as substitute: one teacher gives the message,
    // two are enough to open the dialog.
    if (cadre.size() < 2) {
        _snack(u"Este nevoie de cel puțin 2 cadre asociate la clase în unitate."_s, condica_ui::kPortocaliuCd);
        co_return;
    }
    auto *dialog = new InvoireNouaDialog(std::move(cadre), idAn, this);
    // The signals are connected before the dialog opens. After a save the message is orange if the
    // server added warnings and green otherwise, and in both cases the list is loaded again
    // because the leave was saved.
    connect(dialog, &InvoireNouaDialog::eroare, this,
            [this](const QString &mesaj) { _snack(mesaj, condica_ui::kRosuInchisCd); });
    connect(dialog, &InvoireNouaDialog::salvata, this, [this](const QString &mesaj, bool avertizare) {
        _snack(mesaj, avertizare ? condica_ui::kPortocaliuCd : condica_ui::kVerdeCd);
        kit::ruleazaFundal(_reload());
    });
    // open returns at once, so this coroutine ends while the dialog is still on screen; what
    // happens next comes through the two signals.
    dialog->open();
}

namespace {

// Names the leave in the questions of both cancelling and deleting, so the user can check the
// person, class and discipline before agreeing.
QString descriereInv(const QJsonObject &i)
{
    return json::text(i, u"nume_titular") + u" la "_s + json::text(i, u"denumire_clasa") + u" / "_s
        + json::text(i, u"denumire_disciplina");
}

} // namespace

// Prepares the question and leaves the asking and sending to _confirmaSiTrimite. The record is
// taken by value because a coroutine keeps its parameters in its own frame, whereas a reference
// into the list could dangle after a reload.
QCoro::Task<> InvoiriScreen::_sterge(QJsonObject i)
{
    Confirmare c;
    c.nume = u"confirmaSterge"_s;
    c.titlu = u"Ștergere definitivă"_s;
    c.text = u"Ștergi DEFINITIV învoirea pentru "_s + descriereInv(i)
        + u"?\n\nFolosește ștergerea doar dacă ai greșit la introducere. Dacă înlocuitorul a operat deja absențe, "
          "ștergerea va fi refuzată (folosește Anulează)."_s;
    c.da = u"Da, șterge definitiv"_s;
    c.culoareDa = condica_ui::kRosuInchisCd;
    c.reusita = u"Învoirea a fost ștearsă definitiv."_s;
    // Selects the deletion request in _confirmaSiTrimite; without it the same flow would send a
    // cancellation.
    c.sterge = true;
    co_await _confirmaSiTrimite(std::move(c), _ai(i.value(u"id_invoire"_s)));
}

// Follows the same path as _sterge, but leaves the button colour and the sterge flag at their
// initial values, so the shared step sends the cancellation.
QCoro::Task<> InvoiriScreen::_anuleaza(QJsonObject i)
{
    Confirmare c;
    c.nume = u"confirmaAnuleaza"_s;
    c.titlu = u"Anulare învoire"_s;
    c.text = u"Anulezi învoirea pentru "_s + descriereInv(i)
        + u"?\nAsignarea temporară a înlocuitorului la clasă va fi retrasă."_s;
    c.da = u"Da, anulează"_s;
    c.reusita = u"Învoirea a fost anulată."_s;
    co_await _confirmaSiTrimite(std::move(c), _ai(i.value(u"id_invoire"_s)));
}

// Only a "yes" sends; the server's refusal is its message in red.
QCoro::Task<> InvoiriScreen::_confirmaSiTrimite(Confirmare c, int idInvoire)
{
    // The screen may be destroyed while the question is open or the request is running. The
    // guarded pointer becomes null in that case and is tested after each wait, before a member is
    // used.
    QPointer<InvoiriScreen> self(this);
    const QString nu = u"Nu"_s;
    const bool da = co_await kit::confirma(this, c.nume, c.titlu, c.text, c.da, nu, c.culoareDa);
    if (!self || !da)
        co_return;
    try {
        if (c.sterge)
            co_await ApiService::instance().invoiriSterge(idInvoire);
        else
            co_await ApiService::instance().invoiriAnuleaza(idInvoire);
        if (!self)
            co_return;
        // The list is not edited locally: the reload brings the leave's new state, or its absence,
        // from the server.
        _snack(c.reusita, condica_ui::kVerdeCd);
        kit::ruleazaFundal(_reload());
    } catch (const std::exception &e) {
        if (self)
            _snack(mesajEroare(e), condica_ui::kRosuInchisCd);
    }
}

// Reads the operations the substitute made on this leave and shows them in a window of its own;
// nothing on the main screen changes. If the request gives no answer, no dialog is created.
QCoro::Task<> InvoiriScreen::_vedeJurnal(QJsonObject i)
{
    auto cerere = kit::raspunsPentru(this, ApiService::instance().invoiriJurnal(_ai(i.value(u"id_invoire"_s))),
                                     _eroareRosie());
    const std::optional<QJsonArray> primit = co_await std::move(cerere);
    if (!primit)
        co_return;
    const QJsonArray &jurnal = *primit;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"jurnalInvoire"_s);
    // Qt deletes the dialog when it closes. Without this, each journal opened would stay in memory
    // as a child of the screen until the screen itself is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Jurnal — "_s + json::text(i, u"denumire_clasa") + u" / "_s
                           + json::text(i, u"denumire_disciplina"));
    dialog->setFixedWidth(520);
    auto *l = new QVBoxLayout(dialog);
    auto *titlu = new QLabel(dialog->windowTitle(), dialog);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-size:16px;font-weight:600;"_s);
    l->addWidget(titlu);
    if (jurnal.isEmpty()) {
        auto *gol = new QLabel(u"Înlocuitorul nu a operat încă nimic pe această învoire."_s, dialog);
        gol->setObjectName(u"jurnalGol"_s);
        l->addWidget(gol);
    } else {
        // A row per operation of the substitute: a long leave gathers many.
        auto *lista = new kit::ListaCarduri(dialog);
        lista->setObjectName(u"listaJurnal"_s);
        lista->setAccessibleName(dialog->windowTitle());
        // Beyond this height the list stops growing, so a long journal cannot push the close
        // button off the screen.
        lista->setMaximumHeight(420);
        QList<kit::RandCard> randuri;
        randuri.reserve(jurnal.size());
        for (const QJsonValue &v : std::as_const(jurnal)) {
            const QJsonObject e = v.toObject();
            // Only "stergere" is shown as a deletion; another value, or a missing one, is shown as
            // an absence.
            const bool stergere = json::text(e, u"operatie") == u"stergere"_s;
            kit::RandCard r;
            // The row's position serves as its id: it is read before the append, so the first row
            // gets 0 and the second 1.
            r.id = static_cast<int>(randuri.size());
            r.icon = stergere ? u"delete"_s : u"event_busy"_s;
            r.culoareIcon = stergere ? QColor(0xC6, 0x28, 0x28) : kPortocaliuInchisInv;
            r.titlu = (stergere ? u"Ștergere"_s : u"Absență"_s) + u" · elev "_s + json::text(e, u"cnp_elev") + u" · "_s
                      + json::text(e, u"data_absentei");
            r.subtitlu = u"operat de CNP "_s + json::text(e, u"cnp_operator") + u" la "_s + json::text(e, u"operat_la");
            randuri.append(std::move(r));
        }
        lista->setRanduri(std::move(randuri));
        lista->arataRanduri();
        l->addWidget(lista);
    }
    QPushButton *inchide = kit::butonSubsol(kit::subsolDialog(dialog, l), u"Închide"_s, QDialogButtonBox::RejectRole,
                                            u"inchideJurnal"_s);
    // Nothing reads the dialog's result, so accept serves here just to close it.
    connect(inchide, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
}

// Takes the filtered records before the first wait, so changing the filters during generation does
// not alter the report. The filter line and year label are also read up front and describe the
// same selection.
QCoro::Task<> InvoiriScreen::_raportPdf()
{
    const QList<QJsonObject> trecute = _invoiriFiltrate();
    if (trecute.isEmpty()) {
        _snack(u"Nicio învoire pentru filtrele alese."_s, condica_ui::kPortocaliuCd);
        co_return;
    }
    // The redraw puts the progress ring in the button and disables it. The flag has to be cleared
    // on both success and failure, which is why that is done after the try block.
    m_stare.pdf = true;
    _deseneaza();
    QPointer<InvoiriScreen> self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    const QString unitate = sesiune ? sesiune->unitateNume : QString();
    const QString an = anScolarProvider().state().labelSelectat();
    const QString linie = liniaFiltrelor(m_stare.filtre, m_stare.invoiri);
    QString cale;
    try {
        QCoro::Task<QByteArray> lucru = InvoiriPdfService::genereaza(an, linie, trecute, unitate);
        const QByteArray pdf = co_await std::move(lucru);
        if (!self)
            co_return;
        const QString folder = platform::privateTemporaryFolder();
        // The milliseconds in the name keep reports made at different moments from overwriting one
        // another, for instance while an earlier one is still open in a viewer.
        cale = QDir(folder).filePath(u"invoiri_"_s + QString::number(QDateTime::currentMSecsSinceEpoch()) + u".pdf"_s);
        platform::saveToFile(cale, pdf);
        m_ultimulFisier = cale;
        kit::deschideSiAnunta(this, cale,
                              {.nedeschis = u"PDF generat ("_s + platform::nativeFilePath(cale)
                                            + u"), dar nu s-a deschis automat: nicio aplicație nu a putut deschide fișierul."_s,
                               .fondNedeschis = condica_ui::kPortocaliuCd,
                               .cand = kit::AnuntFisier::Cand::Niciodata});
    } catch (const std::exception &e) {
        if (self)
            _snack(mesajEroare(e), condica_ui::kRosuInchisCd);
    }
    if (!self)
        co_return;
    // Reached after a finished report and after a caught exception alike, so the button becomes
    // usable again in both cases. The check above skips it when the screen no longer exists.
    m_stare.pdf = false;
    _deseneaza();
}
