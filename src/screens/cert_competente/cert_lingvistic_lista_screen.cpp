/*
 * Lists the certificates of one category for the selected school year and runs the work done on
 * them: import, pupil linking, editing, common data, printing, supplement and deletion. m_stare
 * holds the loaded data, filters and busy flag; _redeseneaza copies it to the controls and
 * _randuri builds the visible rows. A row's signal carries its index in m_afisate, from which the
 * certificate is taken. Server work sets the busy flag through _setOcupat, and operations that
 * change certificates call _load again on success. Coroutines hold a QPointer to the screen,
 * because it may close while they wait.
 */
#include "screens/cert_competente/cert_lingvistic_lista_screen.h"

#include "core/api_service.h"
#include "core/cert_competente/cert_editare.h"
#include "core/cert_prefs.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "platform/ui/file_dialogs.h"
#include "screens/cert_competente/cert_lega_elev_dialog.h"
#include "screens/cert_competente/cert_lingvistic_cap3_editor_screen.h"
#include "screens/overprint/overprint_print_screen.h"
#include "services/cert_lingvistic_supliment_service.h"
#include "widgets/an_incarcare.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_simplu.h"
#include "widgets/ecran_widget.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/verificare_camp.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The dialog's buttons off while its save runs, so that a second press sends nothing twice.
class ButoaneOpriteCert
{
public:
    // Turns off the enabled buttons of the dialog, at any depth, and remembers just those. A
    // button that was already off is not recorded and so stays off afterwards. A null dialog gives
    // an empty list.
    explicit ButoaneOpriteCert(QDialog *dialog)
    {
        if (dialog)
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->isEnabled()) {
                    b->setEnabled(false);
                    m_oprite.append(b);
                }
    }
    // Runs when the scope ends, also when the awaited call throws, so a refused save leaves the
    // dialog usable. Buttons destroyed in the meantime are skipped.
    ~ButoaneOpriteCert()
    {
        for (const QPointer<QPushButton> &b : std::as_const(m_oprite))
            if (b)
                b->setEnabled(true);
    }
    // A copy would turn the buttons back on when it died, while the first object still meant them
    // to be off.
    ButoaneOpriteCert(const ButoaneOpriteCert &) = delete;
    ButoaneOpriteCert &operator=(const ButoaneOpriteCert &) = delete;

private:
    // Guarded pointers, because the dialog and its buttons can be destroyed while the save is
    // waiting.
    QList<QPointer<QPushButton>> m_oprite;
};

const QColor kVerdeCert = QColor::fromRgba(0xFF2E7D32);
const QColor kRosuCert = QColor::fromRgba(0xFFB71C1C);

// Page indexes of m_corp; the constructor must add the pages in this order.
enum class PaginaCertLista { Incarcare, Eroare, Gol, Lista };

// Text and colours of a status chip, held as plain values so that the table can be constexpr.
struct PillCert
{
    const char16_t *text;
    QRgb fond;
    QRgb culoare;
};
// Indexed by the result of cert_lista::statusPrint: 0 to be resolved, 1 incomplete, 2 ready to
// print. The status filter chips use the same numbers, so the order cannot change on its own.
constexpr PillCert kPillCert[] = {
    {u"⚠ de rezolvat", 0xFFFFE0B2, 0xFFE64A19},
    {u"◷ incomplet", 0xFFFFECB3, 0xFF5D4037},
    {u"✓ gata de print", 0xFFC8E6C9, 0xFF2E7D32},
};

// A dialog whose body scrolls, with its fields in one column.
struct DialogCuDefilare
{
    // Fields belong in corp, which scrolls; the footer goes in exterior, below the scroll area, so
    // the buttons stay in sight however long the form is.
    QDialog *dialog;
    QVBoxLayout *corp;
    QVBoxLayout *exterior;
};

DialogCuDefilare dialogCuDefilare(QWidget *parent, const QString &titlu, const QString &nume)
{
    auto *d = new QDialog(parent);
    d->setObjectName(nume);
    // The dialog frees itself once closed. Code that waits for the server while it is open must
    // hold it through a QPointer.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    // The width is fixed, so the resize below in effect sets the starting height of 620, which the
    // user can change.
    d->setFixedWidth(560);
    d->resize(560, 620);
    auto *exterior = new QVBoxLayout(d);
    exterior->addWidget(kit::titluInDialog(titlu, d));
    auto *scroll = new QScrollArea(d);
    scroll->setWidgetResizable(true);
    auto *continut = new QWidget(scroll);
    auto *corp = new QVBoxLayout(continut);
    scroll->setWidget(continut);
    exterior->addWidget(scroll, 1);
    return {d, corp, exterior};
}

// A labelled field of an edit dialog; a number or a score is checked as it is typed
// (`cheie` says which), the reason under it.
QLineEdit *campCert(QVBoxLayout *l, const QString &eticheta, const QString &valoare, const QString &nume,
                    QWidget *parent, const QString &cheie = {})
{
    auto *e = new QLabel(eticheta, parent);
    kit::ton(e, kit::Ton::secundar);
    e->setStyleSheet(u"font-size: 9pt;"_s);
    l->addWidget(e);
    auto *camp = new QLineEdit(valoare, parent);
    camp->setObjectName(nume);
    l->addWidget(camp);
    // The key is captured by copy because the check runs on later edits, after this function has
    // returned.
    if (cert_editare::areVerificare(cheie))
        new kit::VerificareCamp(camp, eticheta, [cheie](const QString &text) { return cert_editare::motivCamp(cheie, text); });
    return camp;
}

} // namespace

// Builds the bar, the filters, the import row and the page stack, then reads the stored settings,
// draws once and starts the first load. Widgets used by _redeseneaza must exist before that first
// draw.
CertLingvisticListaScreen::CertLingvisticListaScreen(CertCategorie categorie, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"certLingvisticListaScreen"_s);
    // m_dialogeSistem owns the file dialogs, while m_dialogs is the plain pointer that the import
    // goes through.
    m_dialogeSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialogs = m_dialogeSistem.get();
    m_stare.categorie = std::move(categorie);
    // The parameter has been moved from, so the category is read from m_stare from here on. If
    // there were no subtypes, value(0) would give an empty code instead of failing.
    m_stare.subtip = m_stare.categorie.subtypes.value(0).code;

    auto bara = kit::baraEcran(m_stare.categorie.title, this);
    auto *comune = kit::butonBara(u"Date comune"_s, u"Date comune (șablon)"_s, u"dateComune"_s, bara.bara);
    comune->setIcon(kit::pictograma(u"settings"_s, Qt::white, 18));
    comune->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(comune, &QToolButton::clicked, this, [this] { _dateComune(); });
    auto *cap3 = kit::butonBara(u"CAP III"_s, u"CAP III — grila descriptorilor (pag. 2 supliment)"_s, u"cap3"_s, bara.bara);
    connect(cap3, &QToolButton::clicked, this, [this] {
        // Takes the subtype at the moment of the press; the editor then works on that one whatever
        // is chosen here later.
        const QString subtip = m_stare.subtip;
        routerProvider().pushPage([subtip](QWidget *parent) { return new CertLingvisticCap3EditorScreen(subtip, parent); });
    });
    auto *reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(reincarca, &QToolButton::clicked, this, [this] { _load(); });
    // The bar's buttons are also kept in a list so that _redeseneaza can turn them off together
    // while an operation runs.
    for (QToolButton *b : {comune, cap3, reincarca}) {
        bara.layout->addWidget(b);
        m_actiuniBara.append(b);
    }

    auto *root = kit::coloanaCuBara(this, bara.bara);
    auto *sus = new QVBoxLayout;
    sus->setContentsMargins(12, 8, 12, 4);
    sus->setSpacing(6);

    // A choice is offered only where there is one: "lingvistic" has two subtypes and gets two
    // chips, "digital" has one and gets none.
    if (m_stare.categorie.subtypes.size() > 1) {
        auto *chipuri = new QHBoxLayout;
        for (const CertSubtip &s : m_stare.categorie.subtypes) {
            auto *chip = new QPushButton(s.title, this);
            chip->setObjectName(u"subtip_"_s + s.code);
            chip->setCheckable(true);
            kit::cipInCuloare(chip, m_stare.categorie.colour);
            const QString code = s.code;
            connect(chip, &QPushButton::clicked, this, [this, code] { _alegeSubtip(code); });
            chipuri->addWidget(chip);
            // Chips are stored in the order of the subtypes, since _redeseneaza matches the two
            // lists by index.
            m_chipuriSubtip.append(chip);
        }
        chipuri->addStretch(1);
        sus->addLayout(chipuri);
    }

    m_sesiuniBox = new QWidget(this);
    auto *sl = new QHBoxLayout(m_sesiuniBox);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel(u"Sesiunea:"_s, m_sesiuniBox));
    m_sesiuni = new QComboBox(m_sesiuniBox);
    m_sesiuni->setObjectName(u"filtruSesiune"_s);
    // The activated signal comes from a choice by the user, not from the refill in _redeseneaza,
    // so a redraw cannot start a load. Item 0 is "Toate sesiunile" and clears the filter; the
    // others give their text as the session.
    connect(m_sesiuni, &QComboBox::activated, this, [this](int index) {
        if (index <= 0)
            m_stare.sesiune.reset();
        else
            m_stare.sesiune = m_sesiuni->itemText(index);
        _load();
    });
    sl->addWidget(m_sesiuni);
    sl->addStretch(1);
    sus->addWidget(m_sesiuniBox);

    auto *imp = new QHBoxLayout;
    m_sesiuneImport = new QLineEdit(this);
    m_sesiuneImport->setObjectName(u"sesiuneImport"_s);
    // The field's name stays in sight once a session is typed (a placeholder alone went with the first letter).
    auto *etichetaSesiune = new QLabel(u"Sesiunea (ex: iunie 2026)"_s, this);
    etichetaSesiune->setObjectName(u"etichetaSesiuneImport"_s);
    etichetaSesiune->setBuddy(m_sesiuneImport);
    m_sesiuneImport->setAccessibleName(etichetaSesiune->text());
    m_sesiuneImport->setFixedWidth(200);
    imp->addWidget(etichetaSesiune);
    imp->addWidget(m_sesiuneImport);
    m_importBtn = new QPushButton(u"Importă .xlsx"_s, this);
    m_importBtn->setObjectName(u"importaXlsx"_s);
    m_importBtn->setIcon(kit::pictograma(u"upload_file"_s, Qt::white, 18));
    kit::varianta(m_importBtn, kit::Varianta::plin);
    connect(m_importBtn, &QPushButton::clicked, this, [this] { _import(); });
    imp->addWidget(m_importBtn);
    imp->addWidget(
        kit::textSimplu(u"Importul acceptă doar .xlsx. Fișierele .xls vechi: în Excel „Salvează ca → .xlsx\"."_s, this,
                        u"color: #757575; font-size: 9pt;"_s),
        1);
    sus->addLayout(imp);

    m_cautare = new QLineEdit(this);
    m_cautare->setObjectName(u"cautaCertificat"_s);
    m_cautare->setPlaceholderText(u"Caută nume / clasă"_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, Qt::gray, 18), QLineEdit::LeadingPosition);
    // Searching filters the certificates already loaded. It redraws at each change of the text and
    // sends nothing to the server.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stare.filtru.cautare = text;
        _redeseneaza();
    });
    sus->addWidget(m_cautare);

    auto *chipuriStatus = new QHBoxLayout;
    // The caption is stored beside each chip because _redeseneaza writes it again with a count
    // after it. The numbers are the print statuses, and "Toate" has none.
    m_chipuriStatus = {
        {_chipFiltru(u"Toate"_s, std::nullopt, QColor::fromRgba(0xFF546E7A)), u"Toate"_s, std::nullopt,
         QColor::fromRgba(0xFF546E7A)},
        {_chipFiltru(u"✓ Gata de print"_s, 2, kVerdeCert), u"✓ Gata de print"_s, 2, kVerdeCert},
        {_chipFiltru(u"◷ Incomplete"_s, 1, QColor::fromRgba(0xFF795548)), u"◷ Incomplete"_s, 1,
         QColor::fromRgba(0xFF795548)},
        {_chipFiltru(u"⚠ De rezolvat"_s, 0, QColor::fromRgba(0xFFE64A19)), u"⚠ De rezolvat"_s, 0,
         QColor::fromRgba(0xFFE64A19)},
    };
    for (const ChipStatus &c : m_chipuriStatus)
        chipuriStatus->addWidget(c.buton);
    chipuriStatus->addStretch(1);
    sus->addLayout(chipuriStatus);

    auto *majuscule = new QHBoxLayout;
    majuscule->addWidget(new QLabel(u"MAJUSCULE:"_s, this));
    const auto comutator = [&](const QString &text, const QString &nume) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(nume);
        b->setCheckable(true);
        kit::cipInCuloare(b, QColor::fromRgba(0xFF3F51B5));
        majuscule->addWidget(b);
        return b;
    };
    m_upperCert = comutator(u"Certificat"_s, u"upperCertificat"_s);
    // The choice is stored as soon as it is toggled, so it does not depend on an operation or on
    // closing the screen.
    connect(m_upperCert, &QPushButton::toggled, this, [this](bool on) {
        m_stare.upperCertificat = on;
        CertPrefs::setUpperCertificat(on);
    });
    m_upperSupl = comutator(u"Supliment"_s, u"upperSupliment"_s);
    connect(m_upperSupl, &QPushButton::toggled, this, [this](bool on) {
        m_stare.upperSupliment = on;
        CertPrefs::setUpperSupliment(on);
    });
    majuscule->addWidget(kit::textSimplu(u"Bifat = tot cu litere mari. Nebifat = așa cum sunt dactilografiate."_s, this,
                                         u"color: #757575; font-size: 9pt;"_s),
                         1);
    sus->addLayout(majuscule);
    root->addLayout(sus);

    m_ocupatBar = new QProgressBar(this);
    m_ocupatBar->setObjectName(u"ocupat"_s);
    // An empty range makes Qt draw a busy indicator, as the length of the work is not known.
    m_ocupatBar->setRange(0, 0);
    m_ocupatBar->setFixedHeight(3);
    m_ocupatBar->setTextVisible(false);
    m_ocupatBar->hide();
    root->addWidget(m_ocupatBar);
    root->addWidget(kit::linieSeparare(this));

    m_corp = new QStackedWidget(this);
    // The pages follow PaginaCertLista: waiting, error, empty, list.
    m_corp->addWidget(kit::paginaIncarcare(m_corp));
    m_eroare = new QLabel(m_corp);
    m_eroare->setObjectName(u"eroareCertificate"_s);
    m_eroare->setTextFormat(Qt::PlainText);
    m_eroare->setWordWrap(true);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_corp->addWidget(m_eroare);
    auto *gol =
        kit::mesajCentrat(u"Niciun certificat. Importă fișierul de competențe (.xlsx)."_s, u"golCertificate"_s, m_corp);
    m_corp->addWidget(gol);
    m_lista = new kit::ListaCarduri(m_corp);
    m_lista->setObjectName(u"listaCertificate"_s);
    m_lista->setAccessibleName(u"Certificate"_s);
    // Opening a row edits its certificate, unless an operation is running. The index is valid
    // because m_afisate and the rows are built together in _randuri.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (!m_stare.ocupat)
            _editeaza(m_afisate.at(rand));
    });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        // Copied, because the chosen operation may lead to a redraw that replaces m_afisate. The
        // keys compared below must match those given to the rows in _rand.
        const QJsonObject c = m_afisate.at(rand);
        if (cheie == u"legaElev")
            _legaElev(c);
        else if (cheie == u"editeaza")
            _editeaza(c);
        else if (cheie == u"certificatPrint")
            _certificatPrint(c);
        else if (cheie == u"supliment")
            _supliment(c);
        else if (cheie == u"sterge")
            _sterge(c);
    });
    m_corp->addWidget(m_lista);
    root->addWidget(m_corp, 1);

    // The settings are read at once; they arrive before any reply.
    {
        // With the signals blocked, setting the switches to the stored values does not write the
        // same values back to the settings.
        const QSignalBlocker b1(m_upperCert), b2(m_upperSupl);
        m_stare.upperCertificat = CertPrefs::getUpperCertificat();
        m_stare.upperSupliment = CertPrefs::getUpperSupliment();
        m_upperCert->setChecked(m_stare.upperCertificat);
        m_upperSupl->setChecked(m_stare.upperSupliment);
    }
    _redeseneaza();
    _load();
}

// Defaulted here, where file_dialogs.h makes the type complete for the smart pointer that deletes
// it.
CertLingvisticListaScreen::~CertLingvisticListaScreen() = default;

QPushButton *CertLingvisticListaScreen::_chipFiltru(const QString &text, std::optional<int> filtru,
                                                    const QColor &culoare)
{
    auto *chip = new QPushButton(text, this);
    // Named by its number, for example "filtruStatus2"; the chip without a status is
    // "filtruToate".
    chip->setObjectName(filtru ? u"filtruStatus"_s + QString::number(*filtru) : u"filtruToate"_s);
    chip->setCheckable(true);
    kit::cipTentatInCuloare(chip, culoare);
    connect(chip, &QPushButton::clicked, this, [this, filtru] {
        // A press toggles the checkable chip by itself, but the redraw sets the check again from
        // the filter. Pressing the active chip therefore leaves it checked instead of ending with
        // no chip selected.
        m_stare.filtru.status = filtru;
        _redeseneaza();
    });
    return chip;
}

QList<QJsonObject> CertLingvisticListaScreen::_filtrate() const
{
    return cert_lista::filtrate(m_stare.certificate, m_stare.campuriPrint, m_stare.filtru);
}

// The chosen session is dropped, since the session list is loaded per subtype and the old choice
// may not exist in the new one.
void CertLingvisticListaScreen::_alegeSubtip(const QString &subtip)
{
    m_stare.subtip = subtip;
    m_stare.sesiune.reset();
    _load();
}

// Fetches certificates, print fields and sessions for the current year, subtype and session.
// Callers that await it continue after the new list has been drawn, or after the load was given
// up.
QCoro::Task<> CertLingvisticListaScreen::_load()
{
    const int idAn = kit::anPentruIncarcare(m_cereri, m_stare.incarca, m_stare.eroare, [this] { _redeseneaza(); });
    // Without a valid year identifier no request is sent.
    if (idAn < 1)
        co_return;
    // Only the latest load lands: an older reply belongs to another subtype or session.
    auto sarcina = m_cereri.asteapta(
        this, ApiService::instance().certLingLista(idAn, m_stare.subtip, m_stare.sesiune),
        [this](ListaCertificate lista) {
            // The three parts are replaced together: the print status of a certificate is worked
            // out from campuriPrint, so a new list with old fields could show wrong statuses.
            m_stare.certificate = std::move(lista.certificate);
            m_stare.campuriPrint = std::move(lista.campuriPrint);
            m_stare.sesiuni = std::move(lista.sesiuni);
            // Runs after the new sessions are stored, because the chosen session is compared with
            // them.
            kit::pastreazaDacaListata(m_stare.sesiune, m_stare.sesiuni);
        },
        [this](const QString &eroare) { m_stare.eroare = eroare; });
    // On a false result the coroutine leaves without touching any member. Otherwise either the
    // data or the error text is in place by now.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.incarca = false;
    _redeseneaza();
}

// The flag is a plain bool, not a counter. The operation that sets it clears it at its end, after
// its own reload, so the controls stay off until the fresh rows are in.
void CertLingvisticListaScreen::_setOcupat(bool ocupat)
{
    m_stare.ocupat = ocupat;
    _redeseneaza();
}

// Brings the controls in line with m_stare and then the rows. It can be called after any change of
// state, since it works from the stored values and not from what the widgets show.
void CertLingvisticListaScreen::_redeseneaza()
{
    const bool liber = !m_stare.ocupat;
    for (QToolButton *b : m_actiuniBara)
        b->setEnabled(liber);
    for (qsizetype i = 0; i < m_chipuriSubtip.size(); ++i) {
        m_chipuriSubtip[i]->setEnabled(liber);
        // The check follows the stored subtype, so one chip is marked even after a press on the
        // chip that was already active.
        m_chipuriSubtip[i]->setChecked(m_stare.categorie.subtypes.at(i).code == m_stare.subtip);
    }
    // With no sessions there is nothing to filter by, and the label and the box disappear
    // together.
    m_sesiuniBox->setVisible(!m_stare.sesiuni.isEmpty());
    m_sesiuni->setEnabled(liber);
    {
        // Clearing and refilling changes the current index several times; the blocker keeps those
        // steps from reaching listeners.
        const QSignalBlocker blocker(m_sesiuni);
        m_sesiuni->clear();
        m_sesiuni->addItem(u"Toate sesiunile"_s);
        m_sesiuni->addItems(m_stare.sesiuni);
        // Item 0 is "Toate sesiunile", so positions shift by one: the second session has index 1
        // in the list and 2 in the box. A session missing from the list gives -1 + 1 = 0, which
        // shows "Toate sesiunile".
        m_sesiuni->setCurrentIndex(m_stare.sesiune ? static_cast<int>(m_stare.sesiuni.indexOf(*m_stare.sesiune)) + 1 : 0);
    }
    m_importBtn->setEnabled(liber);
    for (const ChipStatus &c : m_chipuriStatus) {
        // Counts are taken over all loaded certificates and ignore the search text, so a chip can
        // say "(12)" while fewer rows are visible.
        const int n = c.filtru ? cert_lista::numar(m_stare.certificate, m_stare.campuriPrint, *c.filtru)
                               : static_cast<int>(m_stare.certificate.size());
        c.buton->setText(c.text + u" ("_s + QString::number(n) + u')');
        // Two empty optionals compare equal, so "Toate" is the checked chip when no status is
        // selected.
        c.buton->setChecked(c.filtru == m_stare.filtru.status);
        c.buton->setEnabled(liber);
    }
    m_ocupatBar->setVisible(m_stare.ocupat);
    _randuri();
}

// Picks one page in a fixed order: loading, then error, then empty, then the list. While loading
// or after an error the rows are left alone, as their page is not shown.
void CertLingvisticListaScreen::_randuri()
{
    if (m_stare.incarca) {
        m_corp->setCurrentIndex(static_cast<int>(PaginaCertLista::Incarcare));
        return;
    }
    if (!m_stare.eroare.isEmpty()) {
        m_eroare->setText(m_stare.eroare);
        m_corp->setCurrentIndex(static_cast<int>(PaginaCertLista::Eroare));
        return;
    }
    // Stored and not just drawn, because the list reports rows by index and the handlers look the
    // certificate up here. The rows must be made from this same list in the same order.
    m_afisate = _filtrate();
    // Reached both when nothing has been imported and when the filters match no certificate.
    if (m_afisate.isEmpty()) {
        m_corp->setCurrentIndex(static_cast<int>(PaginaCertLista::Gol));
        return;
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_afisate.size());
    for (const QJsonObject &c : std::as_const(m_afisate))
        randuri.append(_rand(c));
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    // While busy the rows' buttons wait.
    m_lista->setEnabled(!m_stare.ocupat);
    m_corp->setCurrentIndex(static_cast<int>(PaginaCertLista::Lista));
}

// Turns a certificate into a row. One with a manual match gets a question mark on orange and a
// stronger colour on the link button; the others get a check mark on the category's colour.
kit::RandCard CertLingvisticListaScreen::_rand(const QJsonObject &c) const
{
    const bool manual = cert_lista::eManual(c);
    kit::RandCard r;
    r.id = cert_lista::id(c);
    r.icon = manual ? u"help"_s : u"check"_s;
    r.culoareIcon = Qt::white;
    r.fondIcon = manual ? QColor::fromRgba(0xFFFF9800) : m_stare.categorie.colour;
    r.titlu = cert_lista::titluRand(c);
    r.titluBold = true;
    r.subtitlu = cert_lista::subtitluRand(c);
    r.culoareSubtitlu = QColor(0xFF616161);
    const int status = cert_lista::statusPrint(c, m_stare.campuriPrint);
    // The status is used directly as an index, so it has to stay within 0 to 2, the entries of
    // kPillCert.
    const PillCert &p = kPillCert[status];
    r.chip = QString::fromUtf16(p.text);
    // The tooltip says what blocks printing: a pupil still to be linked for status 0, the names of
    // the absent fields for status 1. Status 2 sets none.
    if (status == 0)
        r.tooltipChip = u"Leagă elevul (fără CNP din baza proprie)"_s;
    else if (status == 1)
        r.tooltipChip = u"Lipsește: "_s + cert_lista::lipsaPrint(c, m_stare.campuriPrint).join(u", "_s);
    r.fondChip = QColor::fromRgba(p.fond);
    r.textChip = QColor::fromRgba(p.culoare);
    // The first text of each action is the key that comes back through the list's actiune signal.
    // A new action also needs a branch in the constructor's handler, or pressing it does nothing.
    r.actiuni = {
        {u"legaElev"_s, u"link"_s, manual ? u"Leagă elevul"_s : u"Re-leagă / schimbă elevul"_s,
         manual ? QColor::fromRgba(0xFFE64A19) : QColor::fromRgba(0xFF546E7A)},
        {u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor::fromRgba(0xFF1565C0)},
        {u"certificatPrint"_s, u"print"_s, u"Certificat (overprint) — preview/calibrare/tipărire"_s, QColor::fromRgba(0xFF2E7D32)},
        {u"supliment"_s, u"description"_s, u"Supliment descriptiv"_s, QColor::fromRgba(0xFF6A1B9A)},
        {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor::fromRgba(0xFFE53935)},
    };
    return r;
}

// ---- print screen and supplement

void CertLingvisticListaScreen::_certificatPrint(const QJsonObject &c)
{
    // Both values are captured by copy, so the print screen keeps the certificate it was opened
    // for even if the list is reloaded.
    const QString subtip = m_stare.subtip;
    routerProvider().pushPage([c, subtip](QWidget *parent) { return new CertLingvisticPrintScreen(c, subtip, parent); });
}

// Takes the certificate by value, because a reference from the caller could end while the
// coroutine waits. Mistyped values stop it before the request and before the busy flag is set.
QCoro::Task<> CertLingvisticListaScreen::_supliment(QJsonObject c)
{
    QPointer<CertLingvisticListaScreen> self(this);
    // A number or a score mistyped with a letter would be written on the supplement.
    if (const QString greseala = cert_editare::gresealaSupliment(c, m_stare.subtip); !greseala.isEmpty()) {
        kit::snack(this, u"Nu se generează suplimentul: "_s + greseala, kRosuCert);
        co_return;
    }
    _setOcupat(true);
    try {
        const DateSupliment date = co_await ApiService::instance().certLingSuplimentData(cert_lista::id(c), m_stare.subtip);
        if (self) {
            // The screen wrapper is a local object, so it exists only for the duration of the
            // preview call that receives its address.
            kit::EcranWidget ecran(this);
            CertLingvisticSuplimentService::genereazaSiPreview(date.cap3, date.certificat, date.competente, &ecran,
                                                               m_stare.upperSupliment);
        }
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), QColor::fromRgba(0xFFB71C1C));
    }
    // Common end for success and failure; it is skipped when the screen has gone, since the flag
    // went with it.
    if (self)
        _setOcupat(false);
}

// ---- deletion

void CertLingvisticListaScreen::_sterge(const QJsonObject &c)
{
    auto *box = new QMessageBox(QMessageBox::Question, u"Ștergere certificat"_s,
                                u"Ștergi certificatul pentru "_s + cert_lista::valoare(c, u"nume"_s) + u' '
                                    + cert_lista::valoare(c, u"prenume"_s) + u'?',
                                QMessageBox::NoButton, this);
    box->setObjectName(u"confirmaStergere"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *nu = box->addButton(u"Nu"_s, QMessageBox::RejectRole);
    QPushButton *da = box->addButton(u"Da, șterge"_s, QMessageBox::DestructiveRole);
    da->setObjectName(u"daSterge"_s);
    kit::varianta(da, kit::Varianta::pericol);
    // The certificate's number and subtype are taken when the question is asked, so the answer
    // applies to that certificate even if the list changes meanwhile.
    const int id = cert_lista::id(c);
    const QString subtip = m_stare.subtip;
    connect(box, &QMessageBox::finished, this, [this, box, da, id, subtip](int) {
        // Only a press on the delete button counts. Escape, closing the box or "Nu" leaves a
        // different clicked button, and nothing is sent.
        if (box->clickedButton() == da)
            _stergeConfirmat(id, subtip);
    });
    // Does not block: the function returns at once and the answer arrives through the finished
    // signal.
    box->open();
    // Space on the first focus declines: only a click or a Tab reaches the delete.
    nu->setFocus(Qt::OtherFocusReason);
}

// Deletes on the server first and reloads on success, so a row disappears only once the server has
// accepted. On failure the list stays as it was and the error is shown.
QCoro::Task<> CertLingvisticListaScreen::_stergeConfirmat(int id, QString subtip)
{
    QPointer<CertLingvisticListaScreen> self(this);
    _setOcupat(true);
    try {
        co_await ApiService::instance().certLingSterge(id, subtip);
        if (self)
            co_await _load();
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error));
    }
    if (self)
        _setOcupat(false);
}

// ---- import

void CertLingvisticListaScreen::_import()
{
    auto *box = new QMessageBox(
        QMessageBox::Information, u"Înainte de import"_s,
        u"„Date comune\" (președintele comisiei, durata, anul, localitate/județ studii etc.) se copiază în fiecare "
        u"certificat LA IMPORT. Verifică-le întâi (butonul ⚙ Date comune).\n\nLe poți aplica oricând și ulterior, "
        u"la toți, din „Date comune → Salvează + aplică la toți\"."_s,
        QMessageBox::NoButton, this);
    box->setObjectName(u"inainteDeImport"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
    QPushButton *comune = box->addButton(u"Deschide Date comune"_s, QMessageBox::ActionRole);
    QPushButton *continua = box->addButton(u"Continuă importul"_s, QMessageBox::AcceptRole);
    continua->setObjectName(u"continuaImportul"_s);
    comune->setObjectName(u"deschideDateComune"_s);
    connect(box, &QMessageBox::finished, this, [this, box, comune, continua](int) {
        QAbstractButton *ales = box->clickedButton();
        // The file choice is queued, so it starts from the event loop after the handler of the
        // closing message box has returned. Opened directly, it would run inside that handler.
        if (ales == continua)
            QMetaObject::invokeMethod(this, [this] { _alegeFisierSiImporta(); }, Qt::QueuedConnection);
        else if (ales == comune)
            _dateComune();
    });
    box->open();
}

void CertLingvisticListaScreen::_alegeFisierSiImporta()
{
    // Checked again because the call was queued, and another operation may have started in
    // between.
    if (m_stare.ocupat)
        return;
    std::optional<platform::PickedFile> fisier;
    try {
        fisier = m_dialogs->openFile(this, u"Alege fișierul de competențe"_s,
                                     {u"Registre de calcul (*.xlsx *.xls)"_s});
    } catch (const std::exception &error) {
        kit::snack(this, u"Eroare import: "_s + mesajEroare(error), kRosuCert);
        return;
    }
    // No file was picked, so the import ends without a message.
    if (!fisier)
        return;
    // Falls back to the last part of the path when the picker gives no name; the extension test
    // below needs one or the other.
    const QString nume = fisier->name.isEmpty() ? QFileInfo(fisier->path).fileName() : fisier->name;
    const qsizetype punct = nume.lastIndexOf(u'.');
    // Looks at what follows the last dot, ignoring case: "note.XLS" has its dot at 4, the rest is
    // "XLS" and the file is refused, while "note.xlsx" passes. A name without a dot also passes,
    // and the server judges its content.
    if (punct >= 0 && nume.mid(punct + 1).compare(u"xls"_s, Qt::CaseInsensitive) == 0) {
        auto *box = new QMessageBox(
            QMessageBox::Warning, u"Format .xls vechi"_s,
            u"Fișierul este în format .xls (vechi, binar). Importul acceptă doar .xlsx.\n\nDeschide fișierul în Excel "
            u"→ Fișier → Salvează ca → „Excel Workbook (*.xlsx)\", apoi reîncarcă fișierul .xlsx rezultat."_s,
            QMessageBox::NoButton, this);
        box->setObjectName(u"formatXlsVechi"_s);
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->addButton(u"Am înțeles"_s, QMessageBox::AcceptRole);
        box->open();
        return;
    }
    const QByteArray continut = fisier->bytes;
    // An empty file is not sent, and no message is shown.
    if (continut.isEmpty())
        return;
    // A negative year identifier is sent as 0.
    const int idAn = std::max(0, anScolarProvider().state().idSelectat);
    // The session comes from the import field, not from the filter above the list, and may be
    // empty. The subtype is the one shown at this moment.
    _importa(continut, idAn, m_sesiuneImport->text().trimmed(), m_stare.subtip);
}

// The parameters are taken by value because they must last through the waits. The file's bytes
// travel as Base64 text, which takes 4 characters for each 3 bytes.
QCoro::Task<> CertLingvisticListaScreen::_importa(QByteArray continut, int idAn, QString sesiune, QString subtip)
{
    QPointer<CertLingvisticListaScreen> self(this);
    _setOcupat(true);
    try {
        const QJsonObject data = co_await ApiService::instance().certLingImport(
            QString::fromLatin1(continut.toBase64()), idAn, sesiune, subtip);
        if (self) {
            // The reload comes before the message, so the result is announced over a list that
            // already holds the imported rows. The screen is tested again after it, since this is
            // a second wait.
            co_await _load();
            if (self)
                kit::snack(this, cert_lista::mesajImport(data), kVerdeCert);
        }
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, u"Eroare import: "_s + mesajEroare(error), kRosuCert);
    }
    if (self)
        _setOcupat(false);
}

// ---- pupil linking

void CertLingvisticListaScreen::_legaElev(const QJsonObject &c)
{
    auto *dialog = new CertLegaElevDialog(c, m_stare.subtip, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int id = cert_lista::id(c);
    const QString subtip = m_stare.subtip;
    connect(dialog, &QDialog::finished, this, [this, dialog, id, subtip](int) {
        // The pupil is read while the dialog still exists, inside its finished signal. A cancelled
        // dialog holds no pupil, and then nothing is sent.
        if (const auto &elev = dialog->ales())
            _leaga(id, cert_lista::valoare(*elev, u"cnp"_s), subtip);
    });
    dialog->open();
}

// Sends the chosen CNP for the certificate and reloads, so that the row's status and actions
// follow the new link. The reply is needed after the reload, for the message.
QCoro::Task<> CertLingvisticListaScreen::_leaga(int id, QString cnp, QString subtip)
{
    QPointer<CertLingvisticListaScreen> self(this);
    _setOcupat(true);
    try {
        const QJsonObject data = co_await ApiService::instance().certLingResolveMatch(id, cnp, subtip);
        if (self) {
            co_await _load();
            if (self)
                kit::snack(this, cert_lista::mesajLegare(data), kVerdeCert);
        }
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuCert);
    }
    if (self)
        _setOcupat(false);
}

// ---- editing

void CertLingvisticListaScreen::_editeaza(const QJsonObject &c)
{
    const int id = cert_lista::id(c);
    const QString subtip = m_stare.subtip;
    auto d = dialogCuDefilare(this, u"Editează: "_s + cert_lista::valoare(c, u"nume"_s) + u' '
                                        + cert_lista::valoare(c, u"prenume"_s),
                              u"dialogEditeaza"_s);
    d.corp->addWidget(kit::textSimplu(
        u"Datele de identitate (nume, CNP, naștere, naționalitate) au fost aduse din baza proprie la legarea elevului "
        u"și sunt înghețate în acest certificat. Le poți corecta aici — nu afectează baza proprie."_s,
        d.dialog, u"background: #E3F2FD; padding: 8px; border-radius: 6px;"_s));
    QList<std::pair<QString, QLineEdit *>> campuri;
    for (const cert_editare::CampEditare &camp : cert_editare::campuriEditare(subtip))
        campuri.append({camp.cheie, campCert(d.corp, camp.eticheta, cert_editare::valoareInitiala(c, camp.cheie),
                                             u"camp_"_s + camp.cheie, d.dialog, camp.cheie)});
    QList<std::pair<QString, QLineEdit *>> niveluri;
    const cert_editare::Competente competente = cert_editare::competente(c);
    // The heading and the level fields appear only when the certificate carries competences.
    if (!competente.isEmpty()) {
        auto *titlu = new QLabel(u"Niveluri pe competențe (supliment)"_s, d.dialog);
        titlu->setStyleSheet(u"font-weight: bold; margin-top: 10px;"_s);
        d.corp->addWidget(titlu);
        for (const auto &[cheie, nivel] : competente)
            niveluri.append({cheie, campCert(d.corp, cert_editare::etichetaCompetenta(cheie), nivel,
                                             u"competenta_"_s + cheie, d.dialog)});
    }
    auto *butoane = kit::subsolDialog(d.dialog);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    QPushButton *salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveazaEditare"_s);
    connect(butoane, &QDialogButtonBox::rejected, d.dialog, &QDialog::reject);
    // The lists of inputs are copied into the handler, since the local ones end with this
    // function. The connection is tied to the dialog, so it ends before the inputs can be used
    // after deletion.
    connect(salveaza, &QPushButton::clicked, d.dialog, [this, dialog = d.dialog, campuri, niveluri, id, subtip] {
        // A number mistyped with a letter is named; nothing is sent.
        if (kit::opresteLaGreseala(dialog))
            return;
        // The texts are read at the press, so a second attempt after a refused save sends what the
        // fields hold by then.
        QList<std::pair<QString, QString>> texte;
        for (const auto &[cheie, camp] : campuri)
            texte.append({cheie, camp->text()});
        cert_editare::Competente nivel;
        for (const auto &[cheie, camp] : niveluri)
            nivel.append({cheie, camp->text()});
        // The plain pointer becomes a QPointer in the coroutine's parameter, which lets the
        // coroutine notice if the dialog is destroyed during the wait.
        _salveazaEditare(dialog, cert_editare::payloadUpdate(id, texte, nivel), subtip);
    });
    d.exterior->addWidget(butoane);
    kit::GardaModificari::dupaCampuri(d.dialog)->setButonSalvare(salveaza);
    d.dialog->open();
}

// The dialog stays open with what was typed until the server takes it.
QCoro::Task<> CertLingvisticListaScreen::_salveazaEditare(QPointer<QDialog> dialog, QJsonObject update, QString subtip)
{
    QPointer<CertLingvisticListaScreen> self(this);
    _setOcupat(true);
    try {
        {
            // The inner scope ends both guards before the dialog is accepted. If the call throws
            // they end as well, so the buttons work again and the user can correct and retry.
            const kit::GardaSalvare garda(dialog);
            const ButoaneOpriteCert oprite(dialog);
            co_await ApiService::instance().certLingUpdate(update, subtip);
        }
        if (dialog)
            dialog->accept();
        if (self) {
            // The list is reloaded after the dialog has closed. From here an error concerns the
            // screen, since the edit has already been accepted by the server.
            co_await _load();
            if (self)
                kit::snack(this, u"Salvat."_s, kVerdeCert);
        }
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuCert);
    }
    if (self)
        _setOcupat(false);
}

// ---- common data

QCoro::Task<> CertLingvisticListaScreen::_dateComune()
{
    QPointer<CertLingvisticListaScreen> self(this);
    // The year is read once and handed on to the dialog, so saving goes to the year whose data
    // were loaded, even if the selection changes while it is open.
    const int idAn = std::max(0, anScolarProvider().state().idSelectat);
    const QString subtip = m_stare.subtip;
    _setOcupat(true);
    DateComuneOverprint comune;
    try {
        comune = co_await ApiService::instance().certLingTemplateGet(idAn, subtip);
    } catch (const std::exception &error) {
        if (self) {
            kit::snack(this, mesajEroare(error));
            _setOcupat(false);
        }
        co_return;
    }
    if (!self)
        co_return;
    // The busy flag covers the fetch only; it is cleared before the dialog opens and set again
    // when something is saved.
    _setOcupat(false);
    _deschideDateComune(comune, idAn);
}

void CertLingvisticListaScreen::_deschideDateComune(const DateComuneOverprint &comune, int idAn)
{
    auto d = dialogCuDefilare(this, u"Date comune (șablon import)"_s, u"dialogDateComune"_s);
    d.corp->addWidget(kit::textSimplu(u"Câmpuri comune tuturor elevilor. Restul (școală, sediu, CIF, CNP, naștere) se "
                                      u"completează automat din unitate / baza proprie la import și la legare."_s,
                                      d.dialog, u"color: #757575;"_s));
    QList<std::pair<QString, QLineEdit *>> campuri;
    // The server's reply decides which fields appear and in what order; a new key needs no change
    // in this loop.
    for (const QString &cheie : comune.campuri)
        campuri.append({cheie, campCert(d.corp, cert_editare::etichetaComuna(cheie),
                                        cert_lista::valoare(comune.date, cheie), u"comun_"_s + cheie, d.dialog, cheie)});
    auto *butoane = kit::subsolDialog(d.dialog);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    QPushButton *salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveazaComune"_s);
    QPushButton *aplica = butoane->addButton(u"Salvează + aplică la toți"_s, QDialogButtonBox::ActionRole);
    aplica->setObjectName(u"aplicaComune"_s);
    connect(butoane, &QDialogButtonBox::rejected, d.dialog, &QDialog::reject);
    const QString subtip = m_stare.subtip;
    // Shared by both buttons, which differ only in laToti. The year and subtype date from the
    // opening of the dialog, while the session filter is read at the press.
    const auto salvare = [this, dialog = d.dialog, campuri, idAn, subtip](bool laToti) {
        if (kit::opresteLaGreseala(dialog))
            return;
        QJsonObject date;
        // Values are trimmed here, unlike in the edit dialog, whose handler passes the text as
        // typed. Empty fields are sent too, so a value can be cleared.
        for (const auto &[cheie, camp] : campuri)
            date.insert(cheie, camp->text().trimmed());
        _salveazaComune(dialog, idAn, subtip, date, laToti, m_stare.sesiune);
    };
    connect(salveaza, &QPushButton::clicked, d.dialog, [salvare] { salvare(false); });
    connect(aplica, &QPushButton::clicked, d.dialog, [salvare] { salvare(true); });
    d.exterior->addWidget(butoane);
    kit::GardaModificari::dupaCampuri(d.dialog)->setButonSalvare(salveaza);
    d.dialog->open();
}

// The dialog closes once the common data are saved; a refused save keeps it open with what was typed.
QCoro::Task<> CertLingvisticListaScreen::_salveazaComune(QPointer<QDialog> dialog, int idAn, QString subtip,
                                                         QJsonObject date, bool aplica, std::optional<QString> sesiune)
{
    QPointer<CertLingvisticListaScreen> self(this);
    _setOcupat(true);
    try {
        {
            // Both guards cover the template save alone. They are gone before the dialog is
            // accepted and before the data are applied to certificates.
            const kit::GardaSalvare garda(dialog);
            const ButoaneOpriteCert oprite(dialog);
            co_await ApiService::instance().certLingTemplateSet(idAn, subtip, date);
        }
        if (dialog)
            dialog->accept();
        // A plain save changes no certificate, so the list is not reloaded; the message says when
        // the data take effect.
        if (!aplica) {
            if (self)
                kit::snack(this, u"Date comune salvate (se aplică la următorul import)."_s, kVerdeCert);
        } else {
            // Applying is a second request, made after the dialog has closed. If it fails, the
            // common data remain saved and only the error is shown. The session passed on is the
            // one filtered in the list, or none.
            const int randuri = co_await ApiService::instance().certLingTemplateApply(idAn, subtip, sesiune);
            if (self) {
                co_await _load();
                // Tested once more, as the screen may have closed during the reload; the message
                // is built from the number of rows the server returned.
                if (self)
                    kit::snack(this, cert_editare::mesajAplicare(randuri, sesiune), kVerdeCert);
            }
        }
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuCert);
    }
    // Reached after a plain save, an applied save and an error alike, so the controls come back in
    // each case.
    if (self)
        _setOcupat(false);
}
