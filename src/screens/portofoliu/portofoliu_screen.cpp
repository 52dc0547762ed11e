/*
 * Draws a teacher's portfolio screen and runs its actions: loading, filtering, generating,
 * uploading, registering and deleting documents, and building the OPIS index. _loadAll fills
 * m_stare from four requests, _aplicaFiltreSiSortare derives the filtered list from it, and the
 * _deseneaza methods rebuild widgets from that state, so a change goes into m_stare first and is
 * drawn afterwards. A row index in the document list is an index into m_stare.filtrate, so the two
 * must change together. Actions are coroutines that check through a QPointer that the screen still
 * exists after a wait, and an action that changes server data ends by loading again. Uploads and
 * registration edits keep their dialog open while sending, so a refusal does not lose what was
 * typed.
 */
#include "screens/portofoliu/portofoliu_screen.h"

#include "core/adrese_web.h"
#include "foundation/api_errors.h"
#include "core/app_constants.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/descarcare_pdf.h"
#include "foundation/json_util.h"
#include "core/limite_data.h"
#include "core/portofoliu/clase_portofoliu.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/server_config.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/document_names.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/ui/file_dialogs.h"
#include "screens/portofoliu/portofoliu_document_wizard.h"
#include "screens/portofoliu/portofoliu_document_wizard_dynamic.h"
#include "widgets/alege_data.h"
#include "widgets/alege_fisier.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/deschide_pagina.h"
#include "widgets/dialog_salvare.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/nota_info.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/report_ai_action.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/trimite_mesaj_dialog.h"
#include "widgets/verificare_camp.h"

#include <QComboBox>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include <tuple>

using namespace Qt::StringLiterals;
using namespace portofoliu;

namespace {

const QColor kTealPf{0x00, 0x89, 0x7B};
const QColor kPortocaliuPf{0xFB, 0x8C, 0x00};
const QColor kIndigoPf{0x39, 0x49, 0xAB};
const QColor kMovPf{0x8E, 0x24, 0xAA};
const QColor kAlbastruPf{0x1E, 0x88, 0xE5};
// Grey marks what can't be used or is empty: blocked templates, a search without results and the
// empty document list.
const QColor kGriPf{0x9E, 0x9E, 0x9E};

QLabel *textPf(const QString &text, QWidget *parent, const QString &stil = {}, const QString &nume = {})
{
    return kit::textSimplu(text, parent, stil, nume);
}

// The label is fixed at 4 px more than the picture in both directions, so a 22 px icon takes a 26
// px square and a layout can't stretch it. Icons of one size therefore line up in a column.
QLabel *iconPf(const QString &nume, const QColor &culoare, int marime, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(nume, culoare, marime));
    l->setFixedSize(marime + 4, marime + 4);
    return l;
}

// The button shows a picture without text, so the tooltip is also set as its accessible name;
// without that a screen reader would have nothing to announce.
QToolButton *butonRotundPf(const QString &icon, const QColor &culoare, const QString &tooltip, const QString &nume,
                           QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(kit::pictograma(icon, culoare, 20));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setObjectName(nume);
    b->setAutoRaise(true);
    return b;
}

QFrame *cardPf(QWidget *parent, const QString &fond, const QString &nume = {})
{
    auto *f = new QFrame(parent);
    if (!nume.isEmpty())
        f->setObjectName(nume);
    // The rule selects the frame by its object name, so the background and the rounded corners
    // stay on this card. A plain "background" rule without a selector would be inherited by the
    // labels and buttons placed inside it.
    f->setStyleSheet(u"QFrame#"_s + (nume.isEmpty() ? u"x"_s : nume) + u"{background:"_s + fond
                     + u";border-radius:10px;}"_s);
    return f;
}

// A notice of rich parts: the only markup is ours (bold), the rest escaped.
QLabel *noticePf(const QStringList &bucati, QWidget *parent)
{
    // Parts at odd positions are bold, those at even positions are normal. A notice that must
    // begin in bold therefore starts with an empty part: {"", "Antetul unității ", "(Minister..."}
    // gives a bold heading followed by normal text. Adding or removing one part in the middle
    // swaps the weight of what follows it.
    QString html;
    for (qsizetype i = 0; i < bucati.size(); ++i)
        html += i % 2 ? u"<b>"_s + bucati[i].toHtmlEscaped() + u"</b>"_s : bucati[i].toHtmlEscaped();
    auto *l = new QLabel(html, parent);
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    return l;
}

// A notice card: the icon at its top left, the notice beside it.
QFrame *cardNoticePf(QWidget *parent, const QString &fond, const QString &nume, const QString &icon,
                     const QColor &culoare, const QStringList &bucati)
{
    QFrame *card = cardPf(parent, fond, nume);
    auto *l = new QHBoxLayout(card);
    l->addWidget(iconPf(icon, culoare, 22, card), 0, Qt::AlignTop);
    l->addWidget(noticePf(bucati, card), 1);
    return card;
}

// The registration row of the three dialogs: the number (two fifths) and the date with its
// calendar (three fifths).
struct RandInregistrarePf
{
    // Both fields belong to the dialog that was passed in. Their text has to be read before that
    // dialog is deleted, which the callers do inside the confirm button's click handler.
    QLineEdit *nr;
    QLineEdit *data;
};

// Adds the row to the given layout and returns the two fields, so the caller can prefill them or
// read them on saving. The date is a plain line edit: it can be typed freely, and the calendar
// button merely writes into it.
RandInregistrarePf randInregistrarePf(QDialog *dialog, QVBoxLayout *layout, const QString &etichetaData)
{
    auto *rand = new QHBoxLayout;
    auto *nr = new QLineEdit(dialog);
    nr->setObjectName(u"nrInregistrare"_s);
    nr->setPlaceholderText(u"ex: 1234"_s);
    nr->setToolTip(u"Nr. înregistrare"_s);
    auto *data = new QLineEdit(dialog);
    data->setObjectName(u"dataInregistrare"_s);
    data->setPlaceholderText(u"zz.ll.aaaa"_s);
    data->setToolTip(etichetaData);
    auto *calendar = new QToolButton(dialog);
    calendar->setObjectName(u"calendar"_s);
    calendar->setIcon(kit::pictograma(u"calendar_month"_s, kTealPf, 18));
    calendar->setToolTip(u"Alege data"_s);
    QObject::connect(calendar, &QToolButton::clicked, dialog, [dialog, data] {
        // The day picker is awaited, and the dialog with its field may be gone by the time a day
        // comes back. The QPointer turns null in that case, and the test below skips the write.
        QPointer<QLineEdit> camp(data);
        // The coroutine takes its values as parameters instead of captures. Parameters are copied
        // into the coroutine's frame, while captures live in the lambda object, a temporary that
        // is destroyed at the end of this statement, before a day has been picked.
        kit::ruleazaFundal([](QPointer<QLineEdit> camp, QWidget *parinte) -> QCoro::Task<> {
            QString titlu = u"Data înregistrării"_s;
            LimiteData limite(QDate(2000, 1, 1), QDate(2100, 1, 1));
            QDate azi = QDate::currentDate();
            const auto zi = co_await kit::alegeZi(parinte, std::move(titlu), std::move(limite), azi);
            // Without a chosen day the field keeps its text. A chosen one is written in the form
            // the placeholder asks for: 5 March 2026 becomes "05.03.2026".
            if (zi && camp)
                camp->setText(zi->toString(u"dd.MM.yyyy"_s));
        }(camp, dialog));
    });
    auto *stanga = new QVBoxLayout;
    stanga->addWidget(new QLabel(u"Nr. înregistrare"_s, dialog));
    stanga->addWidget(nr);
    auto *dreapta = new QVBoxLayout;
    dreapta->addWidget(new QLabel(etichetaData, dialog));
    auto *cuCalendar = new QHBoxLayout;
    cuCalendar->addWidget(data, 1);
    cuCalendar->addWidget(calendar);
    dreapta->addLayout(cuCalendar);
    rand->addLayout(stanga, 2);
    rand->addLayout(dreapta, 3);
    layout->addLayout(rand);
    return {nr, data};
}

QWidget *notaFormatePf(QWidget *parent)
{
    return kit::notaInfo(u"Formate: PDF, JPG, PNG. Mărime maximă: 2 MB."_s, parent, kit::Suprafata::avertisment,
                         kPortocaliuPf, u"notaFormate"_s);
}

// With `eroare` the proceeding button only clicks: the caller saves with the dialog open and
// shows a refusal in that red line, above the buttons.
std::pair<QPushButton *, QPushButton *> butoaneDialogPf(QDialog *dialog, QVBoxLayout *layout, const QString &da,
                                                        QLabel *eroare = nullptr)
{
    if (eroare)
        layout->addWidget(eroare);
    // The error line was added to the layout first, so it stands above this button row. The row is
    // built after the input fields because the change guard set up below looks through the fields
    // the dialog has at that moment.
    QDialogButtonBox *subsol = kit::subsolDialog(dialog, layout);
    QPushButton *nu = kit::butonSubsol(subsol, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QPushButton *ok = kit::butonSubsol(subsol, da, QDialogButtonBox::AcceptRole, u"confirma"_s);
    QObject::connect(nu, &QPushButton::clicked, dialog, &QDialog::reject);
    if (!eroare)
        QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // Enter in a one-line field presses the default button. While that button is disabled, as in
    // the upload dialog without a title, Enter does nothing.
    ok->setDefault(true);
    if (eroare)   // the three dialogs that take typed values: filled by now
        kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(ok);
    return {nu, ok};
}

} // namespace

// Builds the permanent widgets once; later redraws refill m_antet, m_listaSabloane, m_filtre and
// the document list. Keeping the search fields outside the refilled parts lets the user go on
// typing while results change. The first load comes last because it draws at once and needs these
// widgets to exist.
PortofoliuScreen::PortofoliuScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"portofoliuScreen"_s);
    const kit::BaraEcran bara = kit::baraEcran(u"Portofoliu Cadru Didactic"_s, this, kTealPf);
    bara.layout->addWidget(new ReportAiAction(u"Portofoliu Cadru Didactic — AI"_s, bara.bara));
    QToolButton *opis = kit::butonBara(u"OPIS"_s, u"Generează OPIS portofoliu (PDF)"_s, u"opis"_s, bara.bara);
    connect(opis, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaOpis()); });
    bara.layout->addWidget(opis);
    QToolButton *refresh = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara, kTealPf);
    connect(refresh, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_loadAll()); });
    bara.layout->addWidget(refresh);
    auto *layout = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    // This call fills the stack with the loading and error pages before the content page is added.
    // The page order matters, since _deseneaza selects the content by its index. The callback is
    // the retry action and starts a fresh load.
    m_textEroare = kit::paginiIncarcareEroare(m_stack, 48, [this] { kit::ruleazaFundal(_loadAll()); }).text;

    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_continut = new QWidget(scroll);
    m_continut->setObjectName(u"continut"_s);
    auto *corp = new QVBoxLayout(m_continut);
    corp->setContentsMargins(12, 12, 12, 12);
    corp->setSpacing(10);
    m_antet = new QVBoxLayout;
    m_antet->setSpacing(10);
    corp->addLayout(m_antet);

    // Templates: the search field stays while the list under it is redrawn.
    m_cardSabloane = cardPf(m_continut, u"#FFFFFF"_s, u"cardSabloane"_s);
    auto *cs = new QVBoxLayout(m_cardSabloane);
    cs->addWidget(textPf(u"Generează document nou:"_s, m_cardSabloane, u"font-weight:bold;font-size:15px;"_s));
    m_cautareSabloane = new QLineEdit(m_cardSabloane);
    m_cautareSabloane->setObjectName(u"cautareSabloane"_s);
    m_cautareSabloane->setPlaceholderText(u"Caută tipul (ex: lecție, plan...)"_s);
    m_cautareSabloane->setClearButtonEnabled(true);
    // The template search has its own place in m_stare, outside the document filters, so typing
    // here redraws the templates and leaves the document list as it is.
    connect(m_cautareSabloane, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautareSabloane = t;
        _deseneazaSabloane();
    });
    cs->addWidget(m_cautareSabloane);
    m_listaSabloane = new QVBoxLayout;
    cs->addLayout(m_listaSabloane);
    corp->addWidget(m_cardSabloane);

    corp->addWidget(_buildUploadButton(m_continut));

    auto *titluRand = new QHBoxLayout;
    m_titluDocumente = textPf({}, m_continut, u"font-weight:bold;font-size:15px;"_s, u"titluDocumente"_s);
    titluRand->addWidget(m_titluDocumente, 1);
    m_sortare = new QComboBox(m_continut);
    m_sortare->setObjectName(u"sortare"_s);
    // The item data is the sort key handed to filtreazaSiSorteaza through m_stare.filtre.sortare,
    // while the text is what the user sees. Labels can be reworded freely, but a changed key must
    // also be changed where the sorting reads it.
    for (const auto &[text, cheie] : {std::pair{u"↓ Data"_s, u"data_desc"_s}, std::pair{u"↑ Data"_s, u"data_asc"_s},
                                      std::pair{u"Nume A-Z"_s, u"nume_asc"_s}, std::pair{u"Clasa A-Z"_s, u"clasa_asc"_s}})
        m_sortare->addItem(text, cheie);
    // QComboBox::activated is sent for a choice made by the user and not for an index set from
    // code, so preparing the box does not start a redraw.
    connect(m_sortare, &QComboBox::activated, this, [this](int i) {
        m_stare.filtre.sortare = m_sortare->itemData(i).toString();
        _aplicaFiltreSiSortare();
    });
    titluRand->addWidget(m_sortare);
    corp->addLayout(titluRand);

    m_cautareDocumente = new QLineEdit(m_continut);
    m_cautareDocumente->setObjectName(u"cautareDocumente"_s);
    m_cautareDocumente->setPlaceholderText(u"Caută după nume elev / CNP / titlu..."_s);
    m_cautareDocumente->setClearButtonEnabled(true);
    connect(m_cautareDocumente, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.filtre.cautare = t;
        _aplicaFiltreSiSortare();
    });
    corp->addWidget(m_cautareDocumente);
    m_filtre = new QWidget(m_continut);
    m_filtre->setObjectName(u"filtre"_s);
    // A layout constructed with a widget installs itself on it and is owned by it.
    // _deseneazaFiltre later takes it back with layout() and casts it to QHBoxLayout, so the type
    // here and the cast there must agree.
    new QHBoxLayout(m_filtre);
    m_filtre->layout()->setContentsMargins(0, 0, 0, 0);
    corp->addWidget(m_filtre);
    m_faraDocumente = new QWidget(m_continut);
    auto *lg = new QVBoxLayout(m_faraDocumente);
    lg->addWidget(iconPf(u"folder_open"_s, kGriPf, 40, m_faraDocumente), 0, Qt::AlignHCenter);
    m_textFaraDocumente = textPf(QString(), m_faraDocumente, u"color:#757575;"_s, u"faraDocumente"_s);
    m_textFaraDocumente->setAlignment(Qt::AlignCenter);
    lg->addWidget(m_textFaraDocumente);
    corp->addWidget(m_faraDocumente);
    // The documents scroll with the page; only those in view are painted.
    m_listaDocumente = new kit::ListaCarduri(m_continut);
    m_listaDocumente->setObjectName(u"listaDocumente"_s);
    m_listaDocumente->setAccessibleName(u"Documentele mele"_s);
    m_listaDocumente->setInaltimeDupaRanduri(true);
    // The row number comes from the list and is used as an index into m_stare.filtrate. The range
    // test drops a signal whose row no longer exists in the current filtered list. The key is one
    // of those attached to the card in _randDocument.
    connect(m_listaDocumente, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        if (rand >= 0 && rand < m_stare.filtrate.size())
            _actiuneDocument(m_stare.filtrate.at(rand), cheie);
    });
    // Opening a row is the same as pressing its PDF button, so both go through _actiuneDocument
    // with the key "pdf".
    connect(m_listaDocumente, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (rand >= 0 && rand < m_stare.filtrate.size())
            _actiuneDocument(m_stare.filtrate.at(rand), u"pdf"_s);
    });
    corp->addWidget(m_listaDocumente);
    corp->addWidget(_blocFeedback(m_continut));
    corp->addStretch();
    scroll->setWidget(m_continut);
    // The scroll page has to be the third page of the stack, because _deseneaza shows the content
    // with setCurrentIndex(2). A page inserted before it would need that number changed.
    m_stack->addWidget(scroll);
    layout->addWidget(m_stack, 1);

    _deseneaza();
    kit::ruleazaFundal(_loadAll());
}

PortofoliuScreen::~PortofoliuScreen() = default;

// Returns the dialogs supplied through m_dialoguri when they are set, otherwise the system ones,
// created at first need and kept by the screen. The reference stays usable across a wait as long
// as the screen itself exists, which is why _alegeScan may hold it while the file chooser is open.
platform::FileDialogs &PortofoliuScreen::_dialoguri()
{
    if (m_dialoguri)
        return *m_dialoguri;
    if (!m_dialoguriSistem)
        m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
    return *m_dialoguriSistem;
}

// Shows the text and also sends it through the mesaj signal. A message shown by calling kit::snack
// directly, like the progress note of the OPIS, does not reach listeners of that signal.
void PortofoliuScreen::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(this, text, culoare);
    Q_EMIT mesaj(text);
}

// ---- loading

QCoro::Task<> PortofoliuScreen::_loadAll()
{
    QPointer<PortofoliuScreen> self(this);
    // Numbers the loads so that the latest one wins. If a refresh starts load 2 while load 1 is
    // still waiting, load 1 finds m_generatie at 2 on its return and drops its results. The
    // loading flag then stays set until load 2 ends, so the page does not flicker back to old
    // data.
    const int generatie = ++m_generatie;
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    const std::shared_ptr<PortofoliuApiService> api = portofoliuApiProvider();
    const std::shared_ptr<CadreApiService> cadre = cadreApiProvider();
    // The four leave together; the check and the status may fail alone.
    auto cereDocumente = api->docsList();
    auto cereSabloane = api->templatesList();
    // A QCoro task starts running when it is called, so the requests overlap although they are
    // awaited one after another below. The service is passed by value to keep it alive in the
    // coroutine's frame. A failure becomes an empty object, so an unanswered diriginte check
    // counts as not being diriginte.
    auto cereDiriginte = [](std::shared_ptr<CadreApiService> c) -> QCoro::Task<QJsonObject> {
        try {
            co_return co_await c->checkDiriginte();
        } catch (...) {
            co_return QJsonObject{};
        }
    }(cadre);
    auto cereStadiu = [](std::shared_ptr<PortofoliuApiService> a) -> QCoro::Task<QJsonObject> {
        try {
            co_return co_await a->portofoliuStadiu();
        } catch (...) {
            co_return QJsonObject{};
        }
    }(api);
    QList<QJsonObject> documente;
    QList<QJsonObject> sabloane;
    // Keeps the first failure instead of leaving at once, so the remaining requests are still
    // awaited. If both lists fail, the message shown is the one for the documents.
    std::exception_ptr esec;
    try {
        documente = co_await std::move(cereDocumente);
    } catch (...) {
        esec = std::current_exception();
    }
    try {
        sabloane = co_await std::move(cereSabloane);
    } catch (...) {
        if (!esec)
            esec = std::current_exception();
    }
    const QJsonObject diriginte = co_await std::move(cereDiriginte);
    const QJsonObject stadiu = co_await std::move(cereStadiu);
    // The test for the screen comes first because m_generatie is a member: reading it after the
    // screen was destroyed would touch freed memory. Nothing in m_stare is written before this
    // point passes.
    if (!self || generatie != m_generatie)
        co_return;
    m_stare.loading = false;
    // A failed load replaces the page with the error and leaves the previously loaded lists in
    // m_stare untouched. The next load clears the error before it starts.
    if (esec) {
        m_stare.eroare = mesajEroare(esec);
        _deseneaza();
        co_return;
    }
    m_stare.documente = documente;
    m_stare.sabloane = sabloane;
    // Only a real JSON true counts. A number 1 or a string "true" leaves the flag off, and with it
    // the templates reserved for the diriginte stay blocked.
    m_stare.diriginte = diriginte.value(u"is_diriginte"_s).isBool() && diriginte.value(u"is_diriginte"_s).toBool();
    m_stare.clasaDiriginte = json::text(diriginte, u"clasa_denumire");
    m_stare.stadiu = stadiu;
    // The filtered list is computed before the full redraw, because _deseneaza draws the cards
    // from m_stare.filtrate and would otherwise show the previous documents. Filters and sorting
    // chosen earlier stay in force over the newly loaded list.
    _aplicaFiltreSiSortare();
    _deseneaza();
}

// Starts again from the complete document list on each call instead of narrowing the last result,
// so removing a filter brings documents back without asking the server. The filter boxes are not
// rebuilt here: this method runs from their own signals, and rebuilding would delete the box being
// used.
void PortofoliuScreen::_aplicaFiltreSiSortare()
{
    m_stare.filtrate = filtreazaSiSorteaza(m_stare.documente, m_stare.filtre);
    _deseneazaDocumente();
    Q_EMIT redesenat();
}

// ---- drawing

void PortofoliuScreen::_deseneaza()
{
    // The helper returns true when it has shown the loading or the error page. The content is then
    // left as it was, and it is redrawn and brought to the front once neither state applies.
    if (!kit::incarcareSauEroare(m_stack, m_stare.loading, m_stare.eroare, m_textEroare)) {
        _deseneazaAntet();
        _deseneazaSabloane();
        _deseneazaFiltre();
        _deseneazaDocumente();
        m_stack->setCurrentIndex(2);
    }
    Q_EMIT redesenat();
}

// Empties and rebuilds the whole header: the two notices, the legal frame and the status card. A
// click on the legal frame comes through here as well, so the status card is rebuilt with its
// details closed.
void PortofoliuScreen::_deseneazaAntet()
{
    kit::goleste(m_antet);
    QWidget *p = m_continut;

    m_antet->addWidget(cardNoticePf(p, u"#E3F2FD"_s, u"noticeUnitate"_s, u"business"_s, kAlbastruPf,
                                    {QString(), u"Antetul unității "_s,
                                     u"(Minister, ISJ, școală, adresă, telefon, email, cod fiscal, SIRUES) se completează DOAR de secretar din meniul „"_s,
                                     u"Foi matricole / Adeverințe de studii"_s, u"\" → butonul portocaliu „"_s,
                                     u"Date unitate"_s,
                                     u"\". Dacă observi date greșite în antetul PDF-ului generat, anunță secretarul."_s}));
    m_antet->addWidget(cardNoticePf(p, u"#FFF8E1"_s, u"noticeAn"_s, u"calendar_month"_s, kPortocaliuPf,
                                    {u"Documentele generate aici se referă la "_s, u"ANUL ȘCOLAR ÎN CURS"_s,
                                     u", care începe la "_s, u"1 septembrie"_s, u" și se încheie la "_s,
                                     u"1 septembrie"_s,
                                     u" anul următor. Pentru documente din ani anteriori, contactează administratorul."_s}));

    // The legal frame, closed at first.
    QFrame *legal = cardPf(p, u"#E0F2F1"_s, u"bannerLegal"_s);
    auto *ll = new QVBoxLayout(legal);
    auto *cap = new kit::CardClic(legal);
    cap->setObjectName(u"capLegal"_s);
    auto *lc = new QHBoxLayout(cap);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(iconPf(u"gavel"_s, kTealPf, 22, cap), 0, Qt::AlignTop);
    auto *titluri = new QVBoxLayout;
    titluri->addWidget(textPf(u"Cadru legal aplicabil"_s, cap, u"font-weight:bold;"_s));
    titluri->addWidget(textPf(u"OMEC 3858/2026 · Legea 198/2023 · OMEC 6423/2025 · OME 6478/2024 · OME 5726/2024 · OME 5707/2024 · Ordinul comun 1985/1305/5805/2016 (CES)"_s,
                              cap, u"color:#555;font-size:11px;"_s));
    lc->addLayout(titluri, 1);
    auto *sageata = new QLabel(cap);
    sageata->setPixmap(kit::pixmapPictograma(m_stare.bannerDeschis ? u"expand_less"_s : u"expand_more"_s,
                                             QColor(0x55, 0x55, 0x55), 24));
    lc->addWidget(sageata);
    // The open state is kept in m_stare rather than in the widget, because the widget is thrown
    // away by the redraw. The new frame reads the flag to pick its arrow and to decide whether to
    // list the legal points.
    cap->onClick = [this] {
        m_stare.bannerDeschis = !m_stare.bannerDeschis;
        _deseneazaAntet();
        Q_EMIT redesenat();
    };
    ll->addWidget(cap);
    if (m_stare.bannerDeschis) {
        static const QStringList puncte{
            u"OMEC 3858/30.04.2026 — Structura portofoliului profesional al cadrului didactic (Anexa 1, 5 secțiuni obligatorii: a/b/c/d/e). Aplicabil din anul școlar 2026-2027."_s,
            u"OMEC 3858/2026 — Anexa 2: Declarație GDPR + autenticitate documente (obligatorie în secțiunea a)."_s,
            u"Legea 198/2023 — Legea învățământului preuniversitar (educația incluzivă: art. 67–71; învățarea remedială: art. 75; evaluarea: art. 95–97; planul individualizat de învățare: art. 97 alin. (1); rapoartele descriptive: art. 99)."_s,
            u"OME 6478/2024 — Portofoliul educațional al elevului."_s,
            u"OMEC 6423/2025 (orele de învățare remedială — învățământul primar) și Instrucțiunea MEC nr. 8/2025 (gimnaziu și liceu)."_s,
            u"OME 5726/2024 — ROFUIP (activitatea dirigintelui: art. 64–70)."_s,
            u"OME 5707/2024 — Statutul elevului (orientare școlară consultativă)."_s,
            u"Ordinul comun 1985/1305/5805/2016 și OMECTS 5574/2011 — CES, Plan educațional individualizat (PEI)."_s};
        for (const QString &punct : puncte)
            ll->addWidget(textPf(u"• "_s + punct, legal, {}, u"punctLegal"_s));
        ll->addWidget(textPf(u"Notă: Generatorul de documente respectă structura legală. Cadrul didactic poate edita ulterior textul, dar răspunde de conținutul final (semnătură + Declarație autenticitate Anexa 2)."_s,
                             legal, u"font-style:italic;color:#555;"_s));
    }
    m_antet->addWidget(legal);

    // An empty object means that the status request failed or brought nothing, and the header is
    // then drawn without this card.
    if (!m_stare.stadiu.isEmpty())
        m_antet->addWidget(_cardStadiu(p));
}

// Builds the status card from the server's answer: the overall percentage with its bar, one chip
// per section, chips for missing documents, and a hidden list of kinds by section. The open or
// closed state is not stored, so a rebuilt card starts closed.
QWidget *PortofoliuScreen::_cardStadiu(QWidget *parent)
{
    const QJsonObject &s = m_stare.stadiu;
    const int p = json::looseInt(s.value(u"procent_global"_s));
    const QString culoare = culoareNivel(nivelProcent(p));
    QFrame *card = cardPf(parent, u"#FFFFFF"_s, u"cardStadiu"_s);
    auto *l = new QVBoxLayout(card);
    auto *cap = new kit::CardClic(card);
    cap->setObjectName(u"capStadiu"_s);
    auto *lc = new QVBoxLayout(cap);
    lc->setContentsMargins(0, 0, 0, 0);
    auto *rand = new QHBoxLayout;
    rand->addWidget(iconPf(u"insert_chart"_s, QColor(culoare), 22, cap));
    rand->addWidget(textPf(u"Stadiu portofoliu OMEC 3858/2026"_s, cap, u"font-weight:bold;"_s), 1);
    rand->addWidget(textPf(QString::number(p) + u"%"_s, cap, u"font-weight:bold;font-size:18px;color:"_s + culoare + u';',
                           u"procentGlobal"_s));
    lc->addLayout(rand);
    auto *bara = new QProgressBar(cap);
    bara->setRange(0, 100);
    // QProgressBar ignores a value outside its range, so the percentage is clamped for the bar.
    // The label keeps the received number: 104 would read "104%" beside a full bar.
    bara->setValue(std::clamp(p, 0, 100));
    bara->setTextVisible(false);
    bara->setFixedHeight(8);
    kit::progresInCuloare(bara, QColor(culoare));
    lc->addWidget(bara);
    auto *chipuri = new QWidget(cap);
    auto *flow = new kit::FlowLayout(chipuri, 6);
    const QJsonArray sectiuni = s.value(u"sectiuni"_s).toArray();
    for (const QJsonValue &v : sectiuni) {
        const QJsonObject sec = v.toObject();
        const int ps = json::looseInt(sec.value(u"procent"_s));
        // The section code is shown in capitals before its percentage, so "a" with 75 reads "A)
        // 75%". The label is set to plain text because the code comes from the server and must not
        // be read as markup.
        auto *chip = new QLabel(json::text(sec, u"cod").toUpper() + u") "_s + QString::number(ps) + u"%"_s, chipuri);
        chip->setTextFormat(Qt::PlainText);
        chip->setObjectName(u"chipSectiune"_s);
        kit::insignaInCuloare(chip, QColor(culoareNivel(nivelProcent(ps))));
        flow->addWidget(chip);
    }
    const QJsonObject stats = s.value(u"stats"_s).toObject();
    const int oblig = json::looseInt(stats.value(u"obligatorii_lipsa"_s));
    const int recom = json::looseInt(stats.value(u"recomandate_lipsa"_s));
    // The two counts get a chip only above zero, so a complete portfolio shows the section chips
    // alone.
    if (oblig > 0) {
        auto *chip = new QLabel(u"Lipsesc "_s + QString::number(oblig) + u" OBLIGATORII"_s, chipuri);
        chip->setObjectName(u"chipObligatorii"_s);
        kit::insigna(chip, kit::Ton::eroare);
        flow->addWidget(chip);
    }
    if (recom > 0) {
        auto *chip = new QLabel(u"Lipsesc "_s + QString::number(recom) + u" RECOMANDATE"_s, chipuri);
        chip->setObjectName(u"chipRecomandate"_s);
        kit::insigna(chip, kit::Ton::avertisment);
        flow->addWidget(chip);
    }
    lc->addWidget(chipuri);
    l->addWidget(cap);

    // The sections, each closed at first, inside a detail closed at first.
    auto *detalii = new QWidget(card);
    detalii->setObjectName(u"detaliiStadiu"_s);
    detalii->setVisible(false);
    auto *ld = new QVBoxLayout(detalii);
    ld->setContentsMargins(0, 0, 0, 0);
    for (const QJsonValue &v : sectiuni) {
        const QJsonObject sec = v.toObject();
        auto *titlu = new QToolButton(detalii);
        titlu->setObjectName(u"sectiuneStadiu"_s);
        titlu->setText(u"▸ "_s + json::text(sec, u"eticheta"));
        titlu->setCheckable(true);
        titlu->setAutoRaise(true);
        ld->addWidget(titlu);
        auto *tipuri = new QWidget(detalii);
        tipuri->setVisible(false);
        auto *lt = new QVBoxLayout(tipuri);
        lt->setContentsMargins(16, 0, 0, 0);
        for (const QJsonValue &t : sec.value(u"tipuri"_s).toArray()) {
            const QJsonObject tip = t.toObject();
            const QString cod = json::text(tip, u"cod");
            const bool exista = tip.value(u"exista"_s).toBool();
            const bool obligatoriu = json::text(tip, u"importanta") == u"obligatoriu";
            auto *r = new QWidget(tipuri);
            r->setObjectName(u"tipStadiu_"_s + cod);
            auto *lr = new QHBoxLayout(r);
            lr->setContentsMargins(0, 0, 0, 0);
            // Three states are told apart by shape as well as colour: an existing document has a
            // green check, a missing obligatory one a red cross, and another missing one an empty
            // orange circle. The test for existence comes first, so an obligatory kind that is
            // present is green.
            lr->addWidget(iconPf(exista ? u"check_circle"_s : obligatoriu ? u"cancel"_s : u"radio_button_unchecked"_s,
                                 exista ? QColor(0x43, 0xA0, 0x47) : obligatoriu ? QColor(0xE5, 0x39, 0x35) : kPortocaliuPf,
                                 18, r));
            auto *texte = new QVBoxLayout;
            texte->addWidget(textPf(json::text(tip, u"denumire"), r));
            texte->addWidget(textPf(linieStareTip(tip), r, u"color:#666;font-size:11px;"_s, u"linieStare"_s));
            lr->addLayout(texte, 1);
            if (!exista) {
                // A kind without a stated way of being produced counts as "ai". The loop below
                // looks up the template with the same code; if several share it, the last one is
                // used.
                const QString mod = tip.contains(u"mod_generare"_s) ? json::text(tip, u"mod_generare") : u"ai"_s;
                std::optional<QJsonObject> sablon;
                for (const QJsonObject &sb : m_stare.sabloane)
                    if (json::text(sb, u"tip_document") == cod)
                        sablon = sb;
                const bool impl = implementat(tip.value(u"implementat"_s));
                // The order of the cases matters. A kind meant for upload gets the attach button
                // even without a template. Otherwise a found and implemented template gets the
                // generate button, and an unimplemented kind is labelled "In lucru". An
                // implemented kind whose template is not in the loaded list gets no button.
                if (mod == u"upload") {
                    QToolButton *b = butonRotundPf(u"attach_file"_s, kMovPf, u"Scanează și încarcă PDF/JPG/PNG"_s,
                                                   u"incarcaDirect"_s, r);
                    const QString denumire = json::text(tip, u"denumire");
                    connect(b, &QToolButton::clicked, this,
                            [this, cod, denumire] { kit::ruleazaFundal(_uploadDocumentTipDirect(cod, denumire)); });
                    lr->addWidget(b);
                } else if (sablon && impl) {
                    QToolButton *b = butonRotundPf(u"add_circle"_s, obligatoriu ? QColor(0xE5, 0x39, 0x35) : QColor(0x43, 0xA0, 0x47),
                                                   u"Generează "_s + json::text(*sablon, u"denumire_oficiala"),
                                                   u"genereazaStadiu"_s, r);
                    // The template is copied into the click handler, since the loop's variables
                    // are gone by the time of a click and a reload may have replaced
                    // m_stare.sabloane.
                    const QJsonObject sb = *sablon;
                    connect(b, &QToolButton::clicked, this, [this, sb] { kit::ruleazaFundal(_genereazaDocument(sb)); });
                    lr->addWidget(b);
                } else if (!impl) {
                    lr->addWidget(textPf(u"In lucru"_s, r, u"color:#9E9E9E;"_s, u"inLucru"_s));
                }
            }
            lt->addWidget(r);
        }
        ld->addWidget(tipuri);
        connect(titlu, &QToolButton::toggled, tipuri, &QWidget::setVisible);
    }
    l->addWidget(detalii);
    // The card can be clicked only while it is on screen, so isVisible here reflects the details'
    // own state and the click flips it.
    cap->onClick = [detalii] { detalii->setVisible(!detalii->isVisible()); };
    return card;
}

// Rebuilds the template groups after a load and after each change of the search text. Sections the
// user opened by hand are not remembered: the new headings start as the grouping decides through
// g.deschis.
void PortofoliuScreen::_deseneazaSabloane()
{
    kit::goleste(m_listaSabloane);
    m_cardSabloane->setVisible(!m_stare.sabloane.isEmpty());
    const QList<GrupSabloane> grupe = grupeazaSabloane(m_stare.sabloane, m_stare.cautareSabloane);
    const QString cautat = m_stare.cautareSabloane.trimmed().toLower();
    // The message needs a search text that is not blank. Without templates the entire card is
    // already hidden above, so a message about an unmatched search would have no meaning there.
    if (grupe.isEmpty() && !cautat.isEmpty()) {
        auto *gol = new QWidget(m_cardSabloane);
        auto *lg = new QHBoxLayout(gol);
        lg->addWidget(iconPf(u"search_off"_s, kGriPf, 22, gol));
        lg->addWidget(textPf(u"Niciun tip găsit pentru „"_s + cautat + u"\""_s, gol, u"color:#757575;"_s, u"faraTip"_s), 1);
        m_listaSabloane->addWidget(gol);
    }
    for (const GrupSabloane &g : grupe) {
        const QColor culoare(g.sectiune.culoare);
        auto *cap = new QToolButton(m_cardSabloane);
        cap->setObjectName(u"sectiune_"_s + g.sectiune.cod);
        cap->setCheckable(true);
        // The heading's checked state and the visibility of its list are set from the same value
        // before the toggled signal is connected. They start in agreement, and the signal keeps
        // them so afterwards.
        cap->setChecked(g.deschis);
        cap->setAutoRaise(true);
        cap->setText(g.sectiune.titlu + u"  ("_s + QString::number(g.sabloane.size()) + u')');
        cap->setStyleSheet(u"QToolButton{font-weight:bold;color:"_s + g.sectiune.culoare + u";text-align:left;}"_s);
        cap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_listaSabloane->addWidget(cap);
        auto *lista = new QWidget(m_cardSabloane);
        lista->setVisible(g.deschis);
        auto *ll = new QVBoxLayout(lista);
        ll->setContentsMargins(8, 0, 0, 0);
        for (const QJsonObject &s : g.sabloane) {
            const QString cod = json::text(s, u"tip_document");
            const QString nume = json::text(s, u"denumire_oficiala");
            // A blocked template stays listed, so the teacher sees that it exists and why it is
            // closed: grey icon and name, red facts line, a disabled lock button. The card gets no
            // click action either.
            const bool blocat = sablonBlocat(cod, m_stare.diriginte);
            auto *rand = new kit::CardClic(lista);
            rand->setObjectName(u"sablon_"_s + cod);
            auto *lr = new QHBoxLayout(rand);
            lr->setContentsMargins(4, 2, 4, 2);
            lr->addWidget(iconPf(pictogramaTip(cod), blocat ? kGriPf : culoare, 20, rand));
            auto *texte = new QVBoxLayout;
            texte->addWidget(textPf(nume, rand, blocat ? u"color:#9E9E9E;"_s : QString()));
            texte->addWidget(textPf(faptteSablon(s, m_stare.diriginte, m_stare.clasaDiriginte), rand,
                                    blocat ? u"color:#E53935;font-size:11px;"_s : u"color:#666;font-size:11px;"_s,
                                    u"fapte"_s));
            lr->addLayout(texte, 1);
            QToolButton *b = blocat ? butonRotundPf(u"lock"_s, kGriPf, u"Blocat — necesită calitate de DIRIGINTE"_s,
                                                    u"blocat"_s, rand)
                                    : butonRotundPf(u"add_circle"_s, culoare, u"Generează "_s + nume, u"genereaza"_s, rand);
            lr->addWidget(b);
            // The button and the whole card start the same generation. Both handlers hold their
            // own copy of the template, so a later reload does not change what they generate.
            if (!blocat) {
                connect(b, &QToolButton::clicked, this, [this, s] { kit::ruleazaFundal(_genereazaDocument(s)); });
                rand->onClick = [this, s] { kit::ruleazaFundal(_genereazaDocument(s)); };
            } else {
                b->setEnabled(false);
            }
            ll->addWidget(rand);
        }
        m_listaSabloane->addWidget(lista);
        connect(cap, &QToolButton::toggled, lista, &QWidget::setVisible);
    }
}

// Rebuilds the filter boxes from the loaded data: kinds come from the templates, classes and years
// from the documents. The choices live in m_stare.filtre, so they are put back into the new boxes
// after a reload.
void PortofoliuScreen::_deseneazaFiltre()
{
    auto *layout = static_cast<QHBoxLayout *>(m_filtre->layout());
    kit::goleste(layout);
    // One builder serves three filters: the member pointer tells it which field of FiltreDocumente
    // the box reads when built and writes when used. The value pairs hold the shown text first and
    // the stored value second.
    const auto filtru = [&](const QString &nume, const QString &eticheta, const QString &primul,
                            QList<std::pair<QString, QString>> valori, QString portofoliu::FiltreDocumente::*camp) {
        const QString ales = m_stare.filtre.*camp;
        // A filter whose value left with a reload still filters: it stays shown as chosen.
        const bool lipseste = !ales.isEmpty() && std::ranges::none_of(valori, [&](const auto &v) { return v.second == ales; });
        // The missing value has no label left, so it serves as its own. With class "5A" chosen and
        // no document of that class after a reload, the box still offers and shows "5A"; otherwise
        // it would display "Toate clasele" over a list that is still filtered.
        if (lipseste)
            valori.append({ales, ales});
        // With no values and nothing chosen there is nothing to filter by, so neither the label
        // nor the box is added.
        if (valori.isEmpty())
            return;
        auto *text = new QLabel(eticheta, m_filtre);
        auto *c = new QComboBox(m_filtre);
        c->setObjectName(nume);
        c->setAccessibleName(eticheta);
        text->setBuddy(c);
        c->addItem(primul, QString());
        for (const auto &[t, valoare] : valori)
            c->addItem(t, valoare);
        // findData gives -1 when the stored choice is not among the items, and the maximum turns
        // that into the first entry, the one that stands for no filter.
        c->setCurrentIndex(std::max(0, c->findData(ales)));
        connect(c, &QComboBox::activated, this, [this, c, camp](int i) {
            m_stare.filtre.*camp = c->itemData(i).toString();
            _aplicaFiltreSiSortare();
        });
        layout->addWidget(text);
        layout->addWidget(c, 1);
    };
    QList<std::pair<QString, QString>> tipuri;
    for (const QJsonObject &s : m_stare.sabloane)
        tipuri.append({json::text(s, u"denumire_oficiala"), json::text(s, u"tip_document")});
    filtru(u"filtruTip"_s, u"Tip"_s, u"Toate tipurile"_s, std::move(tipuri), &portofoliu::FiltreDocumente::tip);
    for (const auto &[cheie, nume, eticheta, primul, camp] :
         {std::tuple{u"clasa"_s, u"filtruClasa"_s, u"Clasa"_s, u"Toate clasele"_s, &portofoliu::FiltreDocumente::clasa},
          std::tuple{u"anul_scolar"_s, u"filtruAn"_s, u"An"_s, u"Toți anii"_s, &portofoliu::FiltreDocumente::an}}) {
        QList<std::pair<QString, QString>> perechi;
        for (const QString &v : valoriDistincte(m_stare.documente, cheie))
            perechi.append({v, v});
        filtru(nume, eticheta, primul, std::move(perechi), camp);
    }
}

// The title counts shown documents against loaded ones, for example "(3/12)". The empty text
// separates a portfolio without documents from filters that match none, so the user knows whether
// to add a document or loosen the filters.
void PortofoliuScreen::_deseneazaDocumente()
{
    m_titluDocumente->setText(u"Documentele mele ("_s + QString::number(m_stare.filtrate.size()) + u"/"_s
                              + QString::number(m_stare.documente.size()) + u")"_s);
    m_faraDocumente->setVisible(m_stare.filtrate.isEmpty());
    m_textFaraDocumente->setText(m_stare.documente.isEmpty() ? u"Niciun document încă în portofoliu"_s
                                                             : u"Nicio potrivire pentru filtrele curente"_s);
    QList<kit::RandCard> randuri;
    // Rows are built in the order of m_stare.filtrate and none is skipped, because the list
    // reports a click by row number and the handlers use that number in the same list.
    randuri.reserve(m_stare.filtrate.size());
    for (const QJsonObject &d : m_stare.filtrate)
        randuri.append(_randDocument(d));
    m_listaDocumente->setRanduri(std::move(randuri));
    m_listaDocumente->arataRanduri();
}

// A document's card: its title, kind, pupil, year, date and size, its registration, and the
// registration, browser edit (for kinds with an HTML form), PDF and delete buttons.
kit::RandCard PortofoliuScreen::_randDocument(const QJsonObject &doc) const
{
    const QString tip = json::text(doc, u"tip");
    const QString denumire = denumireTip(tip, m_stare.sabloane);
    const QString titluDoc = json::text(doc, u"titlu");
    kit::RandCard r;
    r.id = doc.value(u"id_doc"_s).toVariant().toInt();
    // The flag is compared as text with "1". It decides the icon's colour: purple for a document
    // generated by AI, blue for the others.
    const bool ai = json::text(doc, u"generat_de_ai") == u"1";
    r.icon = pictogramaTip(tip);
    r.culoareIcon = ai ? kMovPf : kAlbastruPf;
    // A document without a title is headed by the name of its kind, which then also stands as the
    // subtitle.
    r.titlu = titluDoc.isEmpty() ? denumire : titluDoc;
    r.titluBold = true;
    r.subtitlu = denumire;
    r.culoareSubtitlu = QColor(0xFF00897B);
    if (const QString elev = linieElev(doc); !elev.isEmpty())
        r.linii.append({elev, QColor(0xFF424242)});
    r.linii.append({linieAnDataMarime(doc), QColor(0xFF666666)});
    if (const QString inreg = linieInregistrare(doc); !inreg.isEmpty())
        r.linii.append({inreg, QColor(0xFF3949AB)});
    // The first string of an action is the key the list sends back and _actiuneDocument compares.
    // A key changed here without its counterpart there leaves a button that does nothing.
    r.actiuni.append({u"inregistrare"_s, u"bookmark"_s, u"Set nr+data înregistrare"_s, kIndigoPf});
    if (areVariantaHtml(tip))
        r.actiuni.append({u"html"_s, u"edit_note"_s, u"Editează în browser (HTML)"_s, kPortocaliuPf});
    r.actiuni.append({u"pdf"_s, u"visibility"_s, u"Deschide PDF"_s, kTealPf});
    r.actiuni.append({u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFE53935)});
    r.cautare = r.titlu;
    return r;
}

// Sends a card's action to its handler; an unknown key is ignored. The coroutines take the
// document by value, because the reference points into m_stare.filtrate, which a filter change or
// a reload can replace while they wait.
void PortofoliuScreen::_actiuneDocument(const QJsonObject &doc, const QString &cheie)
{
    const QString cale = json::text(doc, u"cale_pdf");
    if (cheie == u"inregistrare") {
        kit::ruleazaFundal(_editeazaNrDataInreg(doc));
    } else if (cheie == u"html") {
        // The path is tested before the editable address is derived from it, so a document without
        // a PDF path opens nothing. The "pdf" case leaves the same test to _deschideAdresa.
        if (!cale.isEmpty())
            _deschideAdresa(adresaHtmlEditabil(cale));
    } else if (cheie == u"pdf") {
        _deschideAdresa(cale);
    } else if (cheie == u"sterge") {
        const QString titluDoc = json::text(doc, u"titlu");
        // The title as seen on the card travels in a copy under a key of its own, so the delete
        // question names the document the way the list does. The loaded document stays unchanged,
        // and the server later receives just the id.
        QJsonObject cuTitlu = doc;
        cuTitlu.insert(u"_titlu_card"_s, titluDoc.isEmpty() ? denumireTip(json::text(doc, u"tip"), m_stare.sabloane)
                                                           : titluDoc);
        kit::ruleazaFundal(_stergeDocument(cuTitlu));
    }
}

// A server address opens only as a web address (relative ones under the server's).
void PortofoliuScreen::_deschideAdresa(const QString &adresa)
{
    if (adresa.isEmpty())
        return;
    // A relative path is first completed with the server's base address and then checked as a web
    // address. What adresaWeb does not accept is dropped without a message and never reaches the
    // desktop's handler.
    const QString completa = portofoliu::_construiesteUrlAbsolut(adresa, server_config::baseUrl());
    const auto url = adrese_web::adresaWeb(completa);
    if (url)
        platform::openWithDefaultHandler(*url);
}

QWidget *PortofoliuScreen::_buildUploadButton(QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(u"upload_file"_s, kTealPf, 18),
                              u"Adaugă document scanat (PDF/JPG/PNG, max 2 MB)"_s, parent);
    b->setObjectName(u"adaugaScan"_s);
    kit::varianta(b, kit::Varianta::contur);
    connect(b, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_uploadDocument()); });
    return b;
}

QWidget *PortofoliuScreen::_blocFeedback(QWidget *parent)
{
    QFrame *card = cardPf(parent, u"#F3E5F5"_s, u"feedback"_s);
    auto *l = new QHBoxLayout(card);
    l->addWidget(iconPf(u"mail"_s, kMovPf, 22, card), 0, Qt::AlignTop);
    l->addWidget(textPf(u"Ne ajuți să îmbunătățim aplicația? Trimite-ne modele de documente care lipsesc, sugestii sau observații. Mesajul ajunge la "_s
                            + AppConstants::supportEmail() + u"."_s,
                        card),
                 1);
    auto *b = new QPushButton(u"Trimite mesaj"_s, card);
    b->setObjectName(u"trimiteMesaj"_s);
    connect(b, &QPushButton::clicked, this, [this] {
        TrimiteMesajDialog::Options o;
        o.dinCadre = true;
        o.fisiere = m_dialoguri;
        // open() shows the dialog without blocking this function, so it is allocated on the heap
        // and deletes itself when closed.
        auto *d = new TrimiteMesajDialog(o, this);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->open();
    });
    l->addWidget(b);
    return card;
}

// ---- actions

QCoro::Task<> PortofoliuScreen::_genereazaDocument(QJsonObject sablon)
{
    QPointer<PortofoliuScreen> self(this);
    const QString cod = json::text(sablon, u"tip_document");
    // The template list disables blocked kinds, but the generate button on the status card is
    // offered without this test, so it is repeated here before a request is made.
    if (sablonBlocat(cod, m_stare.diriginte)) {
        _snack(u"Acest document poate fi generat doar de DIRIGINTE. Tu nu ești marcat ca diriginte în catalog."_s,
               kPortocaliuPf);
        co_return;
    }
    // Decides which wizard opens. The schema is set when the server marks the template as having
    // one and sends it as an object. Otherwise, and also when the request fails, it stays empty
    // and the standard wizard is used; the failure is logged, not shown.
    std::optional<QJsonObject> schema;
    try {
        const std::shared_ptr<PortofoliuApiService> api = portofoliuApiProvider();
        const QJsonObject detaliu = co_await api->templateGet(cod);
        if (detaliu.value(u"are_intake_schema"_s).toBool() && detaliu.value(u"intake_schema_json"_s).isObject())
            schema = detaliu.value(u"intake_schema_json"_s).toObject();
    } catch (const std::exception &e) {
        qInfo().noquote() << QString(u"template_get fail pt "_s + cod + u": "_s + mesajEroare(e) + u" — fallback la wizard legacy"_s);
    }
    if (!self)
        co_return;
    const QString denumire = json::text(sablon, u"denumire_oficiala");
    // A template that does not say which classes it applies to is offered for "all". The
    // restriction to the teacher's own class is passed on just for the kinds tied to the diriginte
    // and is empty for the rest.
    const QString clase = sablon.contains(u"clase_aplicabile"_s) ? json::text(sablon, u"clase_aplicabile") : u"all"_s;
    const QString restrictie = esteTipDiriginte(cod) ? m_stare.clasaDiriginte : QString();
    std::function<QWidget *(QWidget *)> build;
    if (schema) {
        // The inputs are copied into the builder, since it is a stored function and must not
        // depend on the locals of this coroutine.
        PortofoliuDocumentWizardDynamic::Intrari in{cod, denumire, clase, restrictie, *schema};
        build = [in](QWidget *parent) { return new PortofoliuDocumentWizardDynamic(in, parent); };
    } else {
        PortofoliuDocumentWizard::Intrari in{cod, denumire, clase, sablon.value(u"foloseste_ai"_s).toBool(), restrictie};
        build = [in](QWidget *parent) { return new PortofoliuDocumentWizard(in, parent); };
    }
    kit::deschide(std::move(build), this, [this](const std::optional<QVariant> &rezultat) {
        // Reloads when the page closed with a boolean true. The type is tested as well because
        // QVariant would also convert other values, such as a non-empty text, to true. Leaving the
        // wizard without a result keeps the list as it is.
        if (rezultat && rezultat->typeId() == QMetaType::Bool && rezultat->toBool())
            kit::ruleazaFundal(_loadAll());
    });
}

// Asks the server for the index, decodes it, writes it to the temporary folder and hands it to the
// system's viewer. The progress note uses kit::snack directly, so it is not sent as a mesaj; the
// outcome is.
QCoro::Task<> PortofoliuScreen::_genereazaOpis()
{
    QPointer<PortofoliuScreen> self(this);
    kit::snack(this, u"⏳ Generez OPIS portofoliu..."_s, QColor(), 2000);
    try {
        const std::shared_ptr<PortofoliuApiService> api = portofoliuApiProvider();
        const QJsonObject r = co_await api->opisGenereaza();
        if (!self)
            co_return;
        const QString base64 = json::text(r, u"pdf_base64");
        if (base64.isEmpty()) {
            _snack(u"Eroare: PDF lipsă din răspuns"_s, kit::kRosu);
            co_return;
        }
        // By default QByteArray::fromBase64 skips characters that are not valid base64 instead of
        // failing, so damaged data would still give some bytes. The header test that follows is
        // what rejects them before a file is written.
        const QByteArray pdf = QByteArray::fromBase64(base64.toLatin1());
        // An error page in place of the index is not saved and opened as if it were one.
        if (!pdf.startsWith("%PDF-"))
            throw ApiMesajError(u"răspunsul nu este un document PDF"_s);
        // The server's file name goes through numeFisierPrimit before it is joined to the
        // temporary folder, with "OPIS.pdf" given as the alternative, so the raw answer is not
        // used as a path.
        const QString nume = descarcare_pdf::numeFisierPrimit(json::text(r, u"nume_fisier"), u"OPIS.pdf"_s);
        const QString cale = QDir(descarcare_pdf::folderTemporar()).filePath(nume);
        platform::saveToFile(cale, pdf);
        // "deschis automat" only once a program took it; otherwise a failure, with where the file lies.
        const QString text = u"✓ OPIS generat cu "_s + QString::number(json::looseInt(r.value(u"nr_docs"_s)))
                             + u" documente — deschis automat"_s;
        const QString nedeschis = u"Eroare OPIS: "_s + platform::notOpenedMessage(cale);
        const bool deschis = kit::deschideSiAnunta(this, cale,
                                                   {.text = text,
                                                    .fond = kit::kVerde,
                                                    .nedeschis = nedeschis,
                                                    .fondNedeschis = kit::kRosu,
                                                    .cand = kit::AnuntFisier::Cand::DupaDeschidere});
        // deschideSiAnunta shows the notice itself, so the signal is sent separately, with the
        // text that matches what happened.
        Q_EMIT mesaj(deschis ? text : nedeschis);
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Eroare OPIS: "_s + mesajEroare(e), kit::kRosu);
    }
}

QCoro::Task<> PortofoliuScreen::_stergeDocument(QJsonObject document)
{
    QPointer<PortofoliuScreen> self(this);
    const QString titlu = json::text(document, u"_titlu_card");
    QString intrebare = u"Ștergeți documentul „"_s + titlu + u"\"?"_s;
    const bool da = co_await kit::confirma(this, u"confirmareStergere"_s, u"Confirmare ștergere"_s, std::move(intrebare),
                                           u"Șterge"_s, u"Anulează"_s, kit::kRosu);
    // The question is awaited, so the screen is checked before the answer is used. A refusal ends
    // here, before the server is contacted.
    if (!self || !da)
        co_return;
    try {
        const std::shared_ptr<PortofoliuApiService> api = portofoliuApiProvider();
        const int id = json::looseInt(document.value(u"id_doc"_s));
        co_await api->docDelete(id);
        if (!self)
            co_return;
        // The list is fetched again rather than edited in place, so the counts, the filter values
        // and the status card follow the deletion too.
        kit::ruleazaFundal(_loadAll());
        _snack(u"✓ Document șters"_s, kit::kVerde);
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Eroare: "_s + mesajEroare(e), kit::kRosu);
    }
}

// Lets the user pick a scan and returns its name and bytes, or nothing. Nothing has two meanings,
// told apart by refuz: it is empty after a cancelled choice, which leaves the error line alone,
// and holds the reason when a file was refused or could not be read.
QCoro::Task<std::optional<PortofoliuScreen::FisierScan>> PortofoliuScreen::_alegeScan(QPointer<QDialog> dialog,
                                                                                      QPointer<QLabel> eroare)
{
    QPointer<PortofoliuScreen> self(this);
    const QString necitit = u"Nu am putut citi fișierul"_s;
    QString refuz;
    // The check works from the file's size and disregards its name; the kinds on offer are limited
    // by the chooser's filter.
    const kit::RefuzMetadate dupaMarime = [](const QString &, qint64 marime) { return refuzScanMetadate(marime); };
    const QStringList filtre{u"Documente scanate (*.pdf *.jpg *.jpeg *.png)"_s};
    const auto fisier =
        co_await kit::alegeFisierAsteptat(dialog, _dialoguri(), u"Alege documentul scanat"_s, filtre, dupaMarime,
                                          {}, &refuz, necitit);
    // The dialog can be closed while the chooser is open, so both it and the screen are checked
    // before the result or the error label is used.
    if (!self || !dialog)
        co_return std::nullopt;
    if (!fisier) {
        if (!refuz.isEmpty() && eroare) {
            eroare->setText(refuz);
            eroare->show();
        }
        co_return std::nullopt;
    }
    co_return FisierScan{fisier->nume, fisier->bytes};
}

// The scan is chosen over the dialog, then sent with the dialog open: a refusal shows in it and
// keeps what was typed; a success accepts it.
QCoro::Task<> PortofoliuScreen::_trimiteScan(QPointer<QDialog> dialog, QPointer<QPushButton> buton,
                                             QPointer<QLabel> eroare, QString tip, QString titlu,
                                             std::optional<QString> descriere, Registrare reg)
{
    QPointer<PortofoliuScreen> self(this);
    // A click while a previous save from this dialog is still running is ignored, so the same
    // document is not sent twice.
    if (!dialog || kit::salvareInCurs(dialog))
        co_return;
    if (eroare)
        eroare->hide();
    const auto fisier = co_await _alegeScan(dialog, eroare);
    if (!self || !dialog || !fisier)
        co_return;
    const QString base64 = QString::fromLatin1(fisier->octeti.toBase64());
    const QString mime = mimeScan(fisier->nume);
    // The description has three cases. No value is sent on as no value; an empty text becomes
    // "Document scanat — uploadat din diploma.pdf" for a file of that name; a typed text stays.
    // The dialog for a fixed kind relies on the middle case, the general one uses the other two.
    if (descriere && descriere->isEmpty())
        descriere = QString(u"Document scanat — uploadat din "_s + fisier->nume);
    // The captured values live in this function object, and the coroutine it starts reads them
    // from there. The object must therefore last until the upload has ended, which is why it is
    // moved into salveazaDeschis along with the task of running it.
    std::function<QCoro::Task<>()> trimite = [tip, titlu, descriere, base64, mime, reg]() -> QCoro::Task<> {
        try {
            co_await portofoliuApiProvider()->docUpload(tip, titlu, descriere, base64, mime, reg.nr, reg.data);
        } catch (const std::exception &e) {
            // The server's PHP prefix is noise to a teacher.
            QString text = mesajEroare(e);
            // The prefix "Exception:" has 10 characters, so mid(10) removes exactly that and
            // trimmed() the space after it. "Exception: Fișier prea mare" is shown as "Eroare
            // upload: Fișier prea mare".
            if (text.startsWith(u"Exception:"_s))
                text = text.mid(10).trimmed();
            throw AppError(u"Eroare upload: "_s + text);
        }
    };
    co_await kit::salveazaDeschis(dialog, buton.data(), eroare, std::move(trimite));
}

// Opens the general upload dialog and waits for its end. The confirm button does not close it: it
// starts _trimiteScan, which accepts the dialog after a successful upload, so an accepted result
// means the document is on the server.
QCoro::Task<> PortofoliuScreen::_uploadDocument()
{
    QPointer<PortofoliuScreen> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogUpload"_s);
    dialog->setWindowTitle(u"Adaugă document scanat"_s);
    dialog->setMinimumWidth(400);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(new QLabel(u"Tipul documentului *"_s, dialog));
    auto *tip = new QComboBox(dialog);
    tip->setObjectName(u"tipUpload"_s);
    for (const TipUpload &t : tipuriUpload())
        tip->addItem(t.eticheta, t.cod);
    // The last kind in the list is preselected. Setting the index from code does not send
    // activated, so the title stays empty and the user has to give one or choose a kind.
    tip->setCurrentIndex(tip->count() - 1);
    l->addWidget(tip);
    l->addWidget(new QLabel(u"Titlu document *"_s, dialog));
    auto *titlu = new QLineEdit(dialog);
    titlu->setObjectName(u"titluUpload"_s);
    titlu->setPlaceholderText(u"ex: Diplomă Olimpiadă Matematică"_s);
    l->addWidget(titlu);
    l->addWidget(new QLabel(u"Descriere (opțional)"_s, dialog));
    auto *descriere = new QPlainTextEdit(dialog);
    descriere->setObjectName(u"descriereUpload"_s);
    // The field is at least two and at most five text lines high, plus 12 px: with a line spacing
    // of 16 px that is 44 to 92 px. Using the font's spacing keeps the proportion with larger
    // fonts.
    descriere->setMinimumHeight(descriere->fontMetrics().lineSpacing() * 2 + 12);
    descriere->setMaximumHeight(descriere->fontMetrics().lineSpacing() * 5 + 12);
    l->addWidget(descriere);
    l->addWidget(textPf(u"Înregistrare oficială (opțional — pentru OPIS):"_s, dialog, u"color:#757575;"_s));
    const RandInregistrarePf reg = randInregistrarePf(dialog, l, u"Data înreg."_s);
    l->addWidget(notaFormatePf(dialog));
    QLabel *eroare = kit::eroareSalvare(dialog);
    QPushButton *ok = butoaneDialogPf(dialog, l, u"Selectează fișier"_s, eroare).second;
    ok->setIcon(kit::pictograma(u"upload_file"_s, kTealPf, 16));
    // The button starts disabled because the title starts empty; from then on it follows the text,
    // and spaces alone do not enable it. A title filled in by choosing a kind changes the text too
    // and enables it the same way.
    ok->setEnabled(false);
    connect(titlu, &QLineEdit::textChanged, ok, [ok](const QString &t) { ok->setEnabled(!t.trimmed().isEmpty()); });
    // A chosen type names an untitled document; a typed title stays.
    connect(tip, &QComboBox::activated, titlu, [tip, titlu](int i) {
        // The first kind chosen over an empty title fills it. The title is then no longer empty,
        // so choosing another kind afterwards leaves it unchanged.
        if (titlu->text().trimmed().isEmpty())
            titlu->setText(tip->itemText(i));
    });
    connect(ok, &QPushButton::clicked, dialog, [this, dialog, ok, eroare, tip, titlu, descriere, reg] {
        // An entry without a code is sent as "alt_document", so the upload does not go out with an
        // empty kind.
        const QString codTip = tip->currentData().toString().isEmpty() ? u"alt_document"_s : tip->currentData().toString();
        const QString descriereText = descriere->toPlainText().trimmed();
        // A blank description is passed as no value and not as an empty text, because _trimiteScan
        // would replace an empty text with one that names the file.
        std::optional<QString> descriereTrimisa;
        if (!descriereText.isEmpty())
            descriereTrimisa = descriereText;
        kit::ruleazaFundal(_trimiteScan(dialog, ok, eroare, codTip, titlu->text().trimmed(), std::move(descriereTrimisa),
                                        Registrare{reg.nr->text().trimmed(), reg.data->text().trimmed()}));
    });
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // The dialog is a child of the screen. If the screen was destroyed during the wait, Qt has
    // deleted the dialog with it, so this check must stand before the delete below. The delete in
    // turn comes before the answer is examined, so a cancelled dialog is freed as well.
    if (!self)
        co_return;
    delete dialog;
    if (raspuns != QDialog::Accepted)
        co_return;
    _snack(u"✓ Document încărcat"_s, kit::kVerde);
    kit::ruleazaFundal(_loadAll());
}

// Uploads a scan for a kind already known from the status card. The kind's name serves as the
// title, so there is no required field and the confirm button is enabled from the start.
QCoro::Task<> PortofoliuScreen::_uploadDocumentTipDirect(QString cod, QString denumire)
{
    QPointer<PortofoliuScreen> self(this);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogUploadDirect"_s);
    dialog->setWindowTitle(u"Încarcă: "_s + denumire);
    dialog->setMinimumWidth(400);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(textPf(u"Date înregistrare (opțional — pentru OPIS):"_s, dialog, u"color:#757575;"_s));
    const RandInregistrarePf reg = randInregistrarePf(dialog, l, u"Data înregistrare"_s);
    l->addWidget(notaFormatePf(dialog));
    QLabel *eroare = kit::eroareSalvare(dialog);
    QPushButton *ok = butoaneDialogPf(dialog, l, u"Selectează fișier"_s, eroare).second;
    connect(ok, &QPushButton::clicked, dialog, [this, dialog, ok, eroare, cod, denumire, reg] {
        // An empty description is filled with the file's name once it is chosen.
        kit::ruleazaFundal(_trimiteScan(dialog, ok, eroare, cod, denumire, QString(),
                                        Registrare{reg.nr->text().trimmed(), reg.data->text().trimmed()}));
    });
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (!self)
        co_return;
    // Deleted after the screen check and before the answer is looked at, for the same reasons as
    // in _uploadDocument.
    delete dialog;
    if (raspuns != QDialog::Accepted)
        co_return;
    _snack(u"✓ "_s + denumire + u" încărcat"_s, kit::kVerde);
    kit::ruleazaFundal(_loadAll());
}

QCoro::Task<> PortofoliuScreen::_editeazaNrDataInreg(QJsonObject document)
{
    QPointer<PortofoliuScreen> self(this);
    const QJsonValue id = document.value(u"id_doc"_s);
    // The id must be a positive whole JSON number: 12 passes, while 12.5, 0 and the text "12" end
    // the action before a dialog appears. isDouble is tested first because the conversions after
    // it make sense for numbers alone.
    if (!id.isDouble() || id.toDouble() != double(qint64(id.toDouble())) || id.toInteger() <= 0)
        co_return;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogInregistrare"_s);
    dialog->setWindowTitle(u"Nr + Data înregistrare"_s);
    dialog->setMinimumWidth(380);
    auto *l = new QVBoxLayout(dialog);
    auto *doc = new kit::TextPeRanduri(u"Document: "_s + json::text(document, u"titlu"), 2, dialog);
    doc->setObjectName(u"documentInregistrare"_s);
    doc->setStyleSheet(u"color:#757575;"_s);
    l->addWidget(doc);
    const RandInregistrarePf reg = randInregistrarePf(dialog, l, u"Data înreg."_s);
    reg.nr->setText(json::text(document, u"nr_inregistrare"));
    // A missing date is passed on as no value instead of an empty text. When the formatter answers
    // with its blank pattern "__.__.____", the field is left empty, so the pattern can't be saved
    // back as if it were a date.
    const std::optional<QString> dataDb = json::isAbsent(document.value(u"data_inregistrare"_s))
                                              ? std::nullopt
                                              : std::optional<QString>(json::text(document, u"data_inregistrare"));
    const QString data = _formatDataDB(dataDb);
    reg.data->setText(data == u"__.__.____" ? QString() : data);
    l->addWidget(textPf(u"Folosit în OPIS portofoliu. Las gol pentru a șterge."_s, dialog, u"color:#9E9E9E;font-size:11px;"_s));
    QLabel *eroare = kit::eroareSalvare(dialog);
    QPushButton *ok = butoaneDialogPf(dialog, l, u"Salvează"_s, eroare).second;
    const int idDoc = int(id.toInteger());
    connect(ok, &QPushButton::clicked, dialog, [dialog, ok, eroare, reg, idDoc] {
        // The values are read and trimmed at the moment of the click and copied into the task. The
        // task does not use the screen, and later typing does not alter what is being sent. Empty
        // fields are sent as empty texts.
        std::function<QCoro::Task<>()> salveaza = [idDoc, nr = reg.nr->text().trimmed(),
                                                   data = reg.data->text().trimmed()]() -> QCoro::Task<> {
            try {
                co_await portofoliuApiProvider()->docUpdateMeta(idDoc, nr, data);
            } catch (const std::exception &e) {
                // The failure is thrown again with a prefix so that salveazaDeschis can show it in
                // the dialog's red line, where the typed number and date are still there to
                // correct.
                throw AppError(u"Eroare: "_s + mesajEroare(e));
            }
        };
        kit::ruleazaFundal(kit::salveazaDeschis(dialog, ok, eroare, std::move(salveaza)));
    });
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (!self)
        co_return;
    delete dialog;
    if (raspuns != QDialog::Accepted)
        co_return;
    _snack(u"✓ Nr+Data înregistrare salvate"_s, kit::kVerde);
    // Loading again refreshes the registration line on the card, which is drawn from the server's
    // data and not from what was typed.
    kit::ruleazaFundal(_loadAll());
}
