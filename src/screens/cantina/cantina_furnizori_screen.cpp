/*
 * Shows raw-material suppliers as searchable cards and edits one supplier in a modal dialog. The
 * search field and the kind buttons feed the base class; `_load()` gives it the request and
 * `_redraw()` as the callback that turns the fetched records into cards. A card click or the
 * bottom button leads to `_form()`, and a successful save there calls back into `_load()`. In the
 * dialog, `m_texte` holds the typed texts and outlives the line edits, which are rebuilt at each
 * kind switch; the save and the unsaved-changes check both build their JSON from it.
 */
#include "screens/cantina/cantina_furnizori_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_stoc_logic.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QButtonGroup>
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

// As tall as the theme's buttons and the search field beside it (38 inside the edge).
const char kStilSegmentFurnizor[] = "QPushButton{min-width:0; min-height:38px; padding:0 16px;border:1px solid #1565C0;background:white;color:#1565C0;}"
                                    "QPushButton:checked{background:#1565C0;color:white;font-weight:bold;}";

// Adds one checkable button to both the row and the group. A QButtonGroup is exclusive by default,
// so checking one button unchecks the others; the group does not own the button, `parent` does.
QPushButton *segmentFurnizor(const QString &text, const QString &nume, QWidget *parent, QButtonGroup *grup,
                             QHBoxLayout *into)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setCheckable(true);
    b->setStyleSheet(QString::fromLatin1(kStilSegmentFurnizor));
    grup->addButton(b);
    into->addWidget(b);
    return b;
}

} // namespace

kit::RandCard cantina_ui::cardFurnizor(const QJsonObject &furnizor, const QString &subtitlu)
{
    // A kind other than "PJ" takes the PF look: badge text and both colours hang on this one flag.
    const bool pj = cantina::tipFurnizor(furnizor) == u"PJ";
    kit::RandCard r = cantina_ui::cardLista(QString(), pj ? QColor(0xFF3F51B5) : QColor(0xFF00897B),
                                            json::text(furnizor, u"denumire"), subtitlu);
    r.id = furnizor.value(u"id_furnizor"_s).toVariant();
    r.textIcon = pj ? u"PJ"_s : u"PF"_s;
    r.fondIcon = pj ? QColor(0xFFE8EAF6) : QColor(0xFFE0F2F1);
    return r;
}

// ---------------------------------------------------------------------------------------
// The list

CantinaFurnizoriScreen::CantinaFurnizoriScreen(QWidget *parent) : cantina_ui::TabCautareTip(parent)
{
    setObjectName(u"cantinaFurnizoriScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Furnizori (materie primă)"_s, this).bara);

    auto *filtre = new QHBoxLayout;
    filtre->setContentsMargins(12, 12, 12, 8);
    filtre->setSpacing(8);
    auto *cautare = new QLineEdit(this);
    cautare->setObjectName(u"cautare"_s);
    cautare->setPlaceholderText(u"Caută (denumire / CUI / nume)…"_s);
    cautare->setClearButtonEnabled(true);
    connect(cautare, &QLineEdit::textChanged, this, &CantinaFurnizoriScreen::_onSearch);
    filtre->addWidget(cautare, 1);
    auto *segmente = new QHBoxLayout;
    segmente->setSpacing(0);
    auto *grup = new QButtonGroup(this);
    // Checked before the group is connected; `buttonClicked` also reports clicks only, not
    // `setChecked`, so this starts no load.
    segmentFurnizor(u"Toți"_s, u"tipToti"_s, this, grup, segmente)->setChecked(true);
    segmentFurnizor(u"PJ"_s, u"tipPJ"_s, this, grup, segmente);
    segmentFurnizor(u"PF"_s, u"tipPF"_s, this, grup, segmente);
    connect(grup, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
        const QString text = b->text();
        // The button's caption doubles as the filter value: "PJ" is passed as it stands and only
        // "Toți" is turned into an empty QString. Changing a caption therefore changes the filter.
        _setTip(text == u"Toți" ? QString() : text);
    });
    filtre->addLayout(segmente);
    root->addLayout(filtre);
    m_lista = cantina_ui::listaSubFiltre(this, root, u"listaFurnizori"_s, u"Furnizori"_s, &m_progres);
    // The list reports a row number, which `inregistrare()` turns into the record. A card has a
    // single action, so the second handler takes it for the delete without asking which one it
    // was; another action would have to be told apart there.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) { _form(inregistrare(rand)); });
    connect(m_lista, &kit::ListaCarduri::actiune, this,
            [this](int rand) { kit::ruleazaFundal(_sterge(inregistrare(rand))); });

    cantina_ui::butonJos(this, root, u"add"_s, u"Furnizor"_s, u"furnizorNou"_s, [this] { _form(std::nullopt); });

    // Comes after the list is made, because `_redraw()` dereferences both `m_lista` and
    // `m_progres`. `_load()` is virtual, but the class is final, so the call from the constructor
    // reaches this class's override.
    _redraw();
    kit::ruleazaFundal(_load());
}

// Not a coroutine itself: it returns the base class's task, and this frame is gone while the
// request runs. That is why `cerere` is moved in and captures nothing.
QCoro::Task<> CantinaFurnizoriScreen::_load()
{
    auto cerere = [](QString q, QString tip) { return apiServiceProvider().cantinaFurnizori(std::move(q), std::move(tip)); };
    return incarcaCautat(std::move(cerere), [this] { _redraw(); });
}

void CantinaFurnizoriScreen::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    cantina_ui::randuriCarduri(m_lista, m_stare.randuri, u"Niciun furnizor."_s, [](const QJsonObject &furnizor) {
        kit::RandCard r = cantina_ui::cardFurnizor(furnizor, cantina::subtitluFurnizor(furnizor));
        r.actiuni = {{u"stergeFurnizor"_s, u"delete_outline"_s, u"Șterge"_s, cantina_ui::kRosu}};
        return r;
    });
}

void CantinaFurnizoriScreen::_form(const std::optional<QJsonObject> &furnizor)
{
    // The callback runs only once a save has succeeded, long after this method has returned; if
    // the screen has been destroyed by then, the null QPointer skips the reload.
    QPointer<CantinaFurnizoriScreen> self(this);
    FurnizorForm::deschide(furnizor, [self] {
        if (self)
            kit::ruleazaFundal(self->_load());
    }, this);
}

// The record is taken by value because a coroutine's reference parameter could dangle after the
// first suspension.
QCoro::Task<> CantinaFurnizoriScreen::_sterge(QJsonObject furnizor)
{
    QString text = cantina::textStergereFurnizor(furnizor);
    const int id = cantina::idIntreg(furnizor.value(u"id_furnizor"_s)).value_or(0);
    auto cerere = [id] { return apiServiceProvider().cantinaFurnizorDel(id); };
    co_await cantina_ui::stergeDupaIntrebare(this, u"Șterge furnizor"_s, std::move(text), cerere);
}

// ---------------------------------------------------------------------------------------
// The form

FurnizorForm::FurnizorForm(std::optional<QJsonObject> furnizor, std::function<void()> dupaSalvare, QWidget *parent)
    : QDialog(parent), m_furnizor(std::move(furnizor)), m_dupaSalvare(std::move(dupaSalvare))
{
    setObjectName(u"furnizorForm"_s);
    // A new supplier is treated as an empty record. Kind and texts are read before the widgets are
    // built, since the fields take their first contents from `m_texte`.
    const QJsonObject inregistrare = m_furnizor.value_or(QJsonObject());
    m_tip = cantina::tipFurnizor(inregistrare);
    m_texte = cantina::campuriFurnizor(inregistrare);
    setWindowTitle(m_furnizor ? u"Editează furnizor"_s : u"Furnizor nou"_s);
    setFixedWidth(460);

    auto *root = new QVBoxLayout(this);
    auto *titlu = kit::textSimplu(windowTitle(), this, u"font-size:14pt;font-weight:bold;"_s, u"titluForm"_s);
    root->addWidget(titlu);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *continut = new QWidget(scroll);
    auto *l = new QVBoxLayout(continut);
    l->setContentsMargins(0, 0, 8, 0);
    l->setSpacing(6);

    auto *selector = new QHBoxLayout;
    selector->setSpacing(0);
    auto *grup = new QButtonGroup(this);
    m_pj = segmentFurnizor(u"Persoană juridică"_s, u"tipPJ"_s, continut, grup, selector);
    m_pf = segmentFurnizor(u"Persoană fizică"_s, u"tipPF"_s, continut, grup, selector);
    selector->addStretch(1);
    // Connected to `clicked`, not `toggled`: `setTip()` itself calls `setChecked()`, which would
    // emit `toggled` and enter `setTip()` again.
    connect(m_pj, &QPushButton::clicked, this, [this] { setTip(u"PJ"_s); });
    connect(m_pf, &QPushButton::clicked, this, [this] { setTip(u"PF"_s); });
    l->addLayout(selector);

    // The kind's fields get a container of their own, so a rebuild can empty its layout without
    // touching the address, IBAN and bank.
    m_campuriTip = new QWidget(continut);
    auto *campuri = new QVBoxLayout(m_campuriTip);
    campuri->setContentsMargins(0, 0, 0, 0);
    campuri->setSpacing(6);
    l->addWidget(m_campuriTip);

    l->addWidget(kit::textSimplu(u"Adresă"_s, continut, u"color:#424242;"_s));
    m_adresa = new QPlainTextEdit(m_texte.value(u"adresa"_s), continut);
    m_adresa->setObjectName(u"adresa"_s);
    // Two text lines plus 16 pixels: with a line spacing of 17 the box is 50 high.
    m_adresa->setFixedHeight(m_adresa->fontMetrics().lineSpacing() * 2 + 16);
    connect(m_adresa, &QPlainTextEdit::textChanged, this,
            [this] { m_texte.insert(u"adresa"_s, m_adresa->toPlainText()); });
    l->addWidget(m_adresa);
    l->addWidget(cantina_ui::despartitor(continut));
    auto *comune = new QVBoxLayout;
    comune->setSpacing(6);
    l->addLayout(comune);
    l->addStretch(1);
    scroll->setWidget(continut);
    root->addWidget(scroll, 1);

    QDialogButtonBox *butoane = kit::subsolDialog(this, root);
    m_anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    connect(m_anuleaza, &QPushButton::clicked, this, &QDialog::reject);
    m_salveaza = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveaza"_s);
    m_salveaza->setDefault(true);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });

    // IBAN and bank sit under the divider for both kinds; the kind's own fields are rebuilt.
    auto *iban = new QLineEdit(m_texte.value(u"iban"_s), continut);
    auto *banca = new QLineEdit(m_texte.value(u"banca"_s), continut);
    for (auto [camp, cheie, eticheta] : {std::tuple{iban, u"iban"_s, u"IBAN (opțional)"_s},
                                         std::tuple{banca, u"banca"_s, u"Banca (opțional)"_s}}) {
        camp->setObjectName(cheie);
        comune->addWidget(kit::textSimplu(eticheta, continut, u"color:#424242;"_s));
        comune->addWidget(camp);
        connect(camp, &QLineEdit::textChanged, this, [this, cheie](const QString &t) { m_texte.insert(cheie, t); });
    }
    m_campuri.insert(u"iban"_s, iban);
    m_campuri.insert(u"banca"_s, banca);
    // Builds the first set of fields, so the switch buttons and `m_campuriTip` must already exist.
    setTip(m_tip);
    resize(460, 560);
    // Esc or the title bar's close with something typed asks first; "Anulează" is the user's word.
    m_deschis = cantina::corpFurnizor(m_tip, m_furnizor.value_or(QJsonObject()), m_texte);
    cantina_ui::gardaDialog(this, m_salveaza, [this] {
        return cantina::corpFurnizor(m_tip, m_furnizor.value_or(QJsonObject()), m_texte) != m_deschis;
    });
}

// `open()` returns at once, so the outcome arrives through `dupaSalvare`, and the returned pointer
// holds only until the dialog closes.
FurnizorForm *FurnizorForm::deschide(std::optional<QJsonObject> furnizor, std::function<void()> dupaSalvare,
                                     QWidget *parent)
{
    auto *form = new FurnizorForm(std::move(furnizor), std::move(dupaSalvare), parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->open();
    return form;
}

// The stored text goes in before the signal is connected, so filling the field does not write
// back. From then on each edit lands in `m_texte` under the key, which the lambda holds by copy.
QLineEdit *FurnizorForm::_f(const QString &cheie, const QString &eticheta, QVBoxLayout *into)
{
    into->addWidget(kit::textSimplu(eticheta, m_campuriTip, u"color:#424242;"_s));
    auto *camp = new QLineEdit(m_texte.value(cheie), m_campuriTip);
    camp->setObjectName(cheie);
    connect(camp, &QLineEdit::textChanged, this, [this, cheie](const QString &t) { m_texte.insert(cheie, t); });
    into->addWidget(camp);
    m_campuri.insert(cheie, camp);
    return camp;
}

void FurnizorForm::_construiesteCampuri()
{
    auto *l = static_cast<QVBoxLayout *>(m_campuriTip->layout());
    // The pointers are dropped before the layout is emptied, so `camp()` cannot return a discarded
    // field. After a switch from PJ to PF, `camp("cui")` is null while `m_texte` still holds the
    // CUI for the way back.
    for (const QString &k : cantina::cheiFurnizor())
        if (k != u"iban" && k != u"banca")
            m_campuri.remove(k);
    kit::goleste(l);
    if (m_tip == u"PJ") {
        _f(u"denumire"_s, u"Denumire *"_s, l);
        _f(u"cui"_s, u"CUI / CIF *"_s, l);
        _f(u"nr_reg_com"_s, u"Nr. reg. comerțului"_s, l);
        _f(u"cod_caen"_s, u"Cod CAEN"_s, l);
        _f(u"contact_nume"_s, u"Persoană de contact"_s, l);
    } else {
        _f(u"nume"_s, u"Nume *"_s, l);
        _f(u"prenume"_s, u"Prenume"_s, l);
        _f(u"cnp"_s, u"CNP (opțional)"_s, l);
        _f(u"denumire"_s, u"Denumire afișată (opțional)"_s, l);
    }
}

void FurnizorForm::setTip(const QString &tip)
{
    m_tip = tip == u"PF" ? u"PF"_s : u"PJ"_s;
    // An exclusive group ignores unchecking its checked button. Going from PJ to PF, the first
    // call does nothing and the second one moves the check; going back, the first call does it
    // all.
    m_pj->setChecked(m_tip == u"PJ");
    m_pf->setChecked(m_tip == u"PF");
    _construiesteCampuri();
}

QCoro::Task<> FurnizorForm::_salveaza()
{
    if (m_saving)
        co_return;
    QPointer<FurnizorForm> self(this);
    QPointer<QWidget> ecran(parentWidget());
    m_saving = true;
    m_anuleaza->setEnabled(false);
    m_salveaza->setEnabled(false);
    m_salveaza->setText(QString());
    kit::inelInButon(m_salveaza, true, 16, AppTheme::primary);
    // Fixed before the wait, so later changes to `m_texte` do not reach the request under way.
    QJsonObject corp = cantina::corpFurnizor(m_tip, m_furnizor.value_or(QJsonObject()), m_texte);
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        co_await apiServiceProvider().cantinaFurnizorSave(std::move(corp));
        // The dialog may have been destroyed during the wait; no member may be touched before this
        // check, here or in the catch block.
        if (!self)
            co_return;
        m_saving = false;
        // Copied into the coroutine's frame so that it can run after `accept()` without reading a
        // member of the closing dialog.
        std::function<void()> dupa = m_dupaSalvare;
        Q_EMIT salvareTerminata();
        accept();
        if (dupa)
            dupa();
        co_return;
    } catch (...) {
        if (!self)
            co_return;
        if (ecran && isVisible())
            cantina_ui::snack(ecran, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // Reached only when the request failed and the dialog still exists. The ring goes before the
    // caption returns, and `m_texte` is unchanged, so the user can correct and save again.
    m_saving = false;
    kit::inelInButon(m_salveaza, false, 16, AppTheme::primary);
    m_salveaza->setText(u"Salvează"_s);
    m_anuleaza->setEnabled(true);
    m_salveaza->setEnabled(true);
    Q_EMIT salvareTerminata();
}
