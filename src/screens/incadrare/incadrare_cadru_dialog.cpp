/*
 * Finds, adds and edits teachers for one staffing year, through a search field and the dialogs it
 * opens. CautaCadruField searches as text is typed and hands the chosen record to its owner's
 * callback; its card follows what the owner passes back through setSelectat. It opens
 * DialogCadruNou to add a person and DialogDatePersonale to load, edit and save one, which in turn
 * opens _DialogSpecializare for a single specialisation. Requests are coroutines that may outlive
 * their widget, so they test a QPointer after waiting, before touching members again. Redraw
 * methods derive visibility, enabling and texts from the state fields.
 */
#include "screens/incadrare/incadrare_cadru_dialog.h"

#include "core/api_service.h"
#include "core/incadrare/incadrare_logic.h"
#include "foundation/json_util.h"
#include "screens/incadrare/incadrare_ui.h"
#include "widgets/bara_taburi.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using incadrare::intSauNul;

namespace incadrare_ui {

namespace {

// Colours are written as AARRGGBB with an opaque FF alpha, which is why they are read with
// QColor::fromRgba. CautaCadruField::_deseneaza spells the same blue and orange again as style
// sheet text, so a change here has to be repeated there.
constexpr quint32 kRosuCadru = 0xFFB71C1C;
constexpr quint32 kAlbastruCadru = 0xFF1565C0;
constexpr quint32 kPortocaliuCadru = 0xFFE65100;

// The line starts hidden and stays so until its owner redraws: the redraw methods show it only
// when there is a message. Setting the text alone therefore shows nothing; a redraw has to follow,
// as it does after each failed check or request here.
QLabel *linieEroareCadru(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(u"mesajEroare"_s);
    l->setWordWrap(true);
    kit::ton(l, kit::Ton::eroare);
    l->setStyleSheet(u"font-size: 12px;"_s);
    l->hide();
    return l;
}

// With cifre set, the validator accepts digits only, and the star in its pattern lets the field be
// emptied again. A maxim of 0 leaves QLineEdit's own length limit in place, while the CNP fields
// pass 13. The validator is a child of the field and is destroyed with it.
QLineEdit *campCadru(const QString &obiect, QWidget *parent, bool cifre = false, int maxim = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(obiect);
    if (cifre)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    if (maxim > 0)
        e->setMaxLength(maxim);
    return e;
}

// A lookups drop-down: "—" for none, then each row's text for its id; an id that no row
// has starts on "—".
QComboBox *listaCadru(const QList<QJsonObject> &randuri, std::optional<int> ales, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->addItem(u"—"_s, QVariant());
    for (const QJsonObject &r : randuri) {
        const std::optional<int> id = intSauNul(r.value(u"id"_s));
        // A row whose id cannot be read as a number gets an invalid QVariant, so alesCadru reports
        // it as no choice, just like the "—" row.
        c->addItem(json::text(r, u"text"), id ? QVariant(*id) : QVariant());
    }
    // With ids 3 and 7 listed, choosing 7 gives index 2, since "—" holds index 0. An absent id
    // such as 9 makes findData return -1, which std::max raises to 0.
    c->setCurrentIndex(ales ? std::max(0, c->findData(*ales)) : 0);
    return c;
}

// Reads back what listaCadru stored. No value comes out both for "—" and for an index below zero,
// the state DialogDatePersonale::_aplica leaves when a record holds an id the list lacks. A caller
// that must tell the two apart has to look at currentIndex itself, as _salveazaDate does.
std::optional<int> alesCadru(const QComboBox *c)
{
    if (c->currentIndex() < 0)
        return std::nullopt;
    const QVariant v = c->currentData();
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

// Stacks a small grey caption, the field and an optional help or error line in one widget. The
// field and the line are re-parented to that widget, so whatever parent they were created with
// matters only until this call, and they are destroyed with the wrapper.
QWidget *etichetat(const QString &eticheta, QWidget *camp, QWidget *parent, QLabel *sub = nullptr)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    auto *l = new QLabel(eticheta, w);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size: 11px;"_s);
    col->addWidget(l);
    camp->setParent(w);
    col->addWidget(camp);
    if (sub)
        col->addWidget(sub);
    return w;
}

// The dialogs have a member named mesajEroare that takes no argument, and inside their methods it
// hides the free function of the same name. This wrapper gives those methods a name that still
// reaches the function taking the exception.
QString mesajCadru(const std::exception &e)
{
    return mesajEroare(e);
}

} // namespace

// ---- DialogCadruNou

DialogCadruNou::DialogCadruNou(int idAn, QJsonObject lookups, const QString &textCautat, QWidget *parent)
    : QDialog(parent), m_idAn(idAn), m_lookups(std::move(lookups))
{
    setObjectName(u"dialogCadruNou"_s);
    setWindowTitle(u"Cadru didactic nou"_s);
    setModal(true);
    // The width matches the fixed width of the scrolled page below, so the page does not need to
    // scroll sideways at the dialog's narrowest.
    setMinimumWidth(520);
    auto *col = new QVBoxLayout(this);
    // The fields scroll, the footer stays.
    auto *zona = kit::zonaDerulata(this);
    auto *pagina = new QWidget(zona);
    pagina->setFixedWidth(520);
    auto *continut = new QVBoxLayout(pagina);
    continut->setContentsMargins(0, 0, 0, 0);
    auto *nota = new QLabel(u"Persoana se adaugă în nomenclatorul JUDEŢULUI, unde o vor găsi şi celelalte unităţi. "
                            u"Completează acum minimul; restul datelor se pot adăuga oricând din „Date personale\"."_s,
                            this);
    nota->setWordWrap(true);
    kit::ton(nota, kit::Ton::secundar);
    nota->setStyleSheet(u"font-size: 12px;"_s);
    continut->addWidget(nota);
    // What the user had typed in the search box becomes the starting name or CNP, so it need not
    // be typed twice. The fields are filled before textChanged is connected further down, so this
    // does not run the handlers; the explicit _redeseneaza at the end draws the first state
    // instead.
    const incadrare::StartCadruNou start = incadrare::startCadruNou(textCautat);
    m_nume = campCadru(u"nume"_s, this);
    m_nume->setText(start.nume);
    m_initiala = campCadru(u"initiala"_s, this);
    m_prenume = campCadru(u"prenume"_s, this);
    m_cnp = campCadru(u"cnp"_s, this, true, 13);
    m_cnp->setText(start.cnp);
    // These hints only advise input methods such as on-screen keyboards. They do not change the
    // case of what is typed, and the save below sends the text trimmed but otherwise as entered.
    for (QLineEdit *e : {m_nume, m_initiala, m_prenume})
        e->setInputMethodHints(Qt::ImhUppercaseOnly);
    m_cnp->setInputMethodHints(Qt::ImhDigitsOnly);
    auto *rand = new QHBoxLayout;
    rand->addWidget(etichetat(u"Numele *"_s, m_nume, this), 3);
    rand->addWidget(etichetat(u"Iniţiala"_s, m_initiala, this), 1);
    continut->addLayout(rand);
    continut->addWidget(etichetat(u"Prenumele *"_s, m_prenume, this));
    m_eroareCnp = new QLabel(this);
    m_eroareCnp->setObjectName(u"eroareCnp"_s);
    m_eroareCnp->setWordWrap(true);
    continut->addWidget(etichetat(u"CNP *"_s, m_cnp, this, m_eroareCnp));
    m_nivel = listaCadru(incadrare::lk(m_lookups, u"nivel_studii"_s), std::nullopt, this);
    m_nivel->setObjectName(u"nivelStudii"_s);
    continut->addWidget(etichetat(u"Nivelul studiilor"_s, m_nivel, this));
    m_eroare = linieEroareCadru(this);
    continut->addWidget(m_eroare);
    zona->setWidget(pagina);
    col->addWidget(zona, 1);
    auto *butoane = kit::subsolDialog(this);
    m_renunta = butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole);
    m_renunta->setObjectName(u"renunta"_s);
    m_adauga = butoane->addButton(u"Adaugă"_s, QDialogButtonBox::AcceptRole);
    m_adauga->setObjectName(u"adauga"_s);
    m_adauga->setAutoDefault(false);
    col->addWidget(butoane);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveazaCadru()); });
    // finished is emitted for both accept and reject. The flag tells a save still waiting that the
    // dialog was closed, which the QPointer alone cannot show, because a closed dialog object can
    // go on existing until its opener deletes it.
    connect(this, &QDialog::finished, this, [this] { m_inchis = true; });
    // Editing the CNP removes the message left by the last attempt to save, since it may no longer
    // hold. The redraw then hides the empty line and renews the hint under the field.
    connect(m_cnp, &QLineEdit::textChanged, this, [this] {
        m_eroare->clear();
        _redeseneaza();
    });
    // m_nivelStudii mirrors the list, so the save can tell a chosen level from "—" without reading
    // the widget. The list starts on "—", and the mirror is written only when the index changes.
    connect(m_nivel, &QComboBox::currentIndexChanged, this, [this] { m_nivelStudii = alesCadru(m_nivel); });
    _redeseneaza();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_adauga);
}

QString DialogCadruNou::mesajEroare() const
{
    return m_eroare->text();
}

QString DialogCadruNou::eroareCnp() const
{
    return m_eroareCnp->text();
}

// Brings the hint, the message line and the buttons in step with m_seSalveaza and the typed text.
// It is called after each change of that state, and calling it again without a change gives the
// same picture.
void DialogCadruNou::_redeseneaza()
{
    const QString cnp = m_cnp->text();
    // The CNP is checked here only once all 13 digits are present, so a half-typed number is not
    // marked as wrong. With 12 digits, or with the single digit of a fictive post, the neutral
    // hint stays; the save checks the value whatever its length.
    const std::optional<QString> mesaj = cnp.size() == 13 ? incadrare::validareCnp(cnp) : std::nullopt;
    m_eroareCnp->setText(mesaj.value_or(u"Se verifică cifra de control, ca în aplicaţia PHP"_s));
    kit::ton(m_eroareCnp, mesaj ? kit::Ton::eroare : kit::Ton::secundar);
    m_eroareCnp->setStyleSheet(u"font-size:11px;"_s);
    m_eroare->setVisible(!m_eroare->text().isEmpty());
    m_renunta->setEnabled(!m_seSalveaza);
    m_adauga->setEnabled(!m_seSalveaza);
    // While saving the ring stands alone in the button.
    m_adauga->setText(m_seSalveaza ? QString() : u"Adaugă"_s);
    kit::inelInButon(m_adauga, m_seSalveaza, 16, QColor(0x9E, 0x9E, 0x9E));
}

// Checks the form, sends the new person and closes the dialog with the server's record as its
// result. The checks return before anything is sent and leave the dialog open with a message.
// Between the checks and setting m_seSalveaza nothing waits, so the button is already disabled
// when control returns to the event loop and a second click cannot send the person twice.
QCoro::Task<> DialogCadruNou::_salveazaCadru()
{
    if (m_nume->text().trimmed().isEmpty() || m_prenume->text().trimmed().isEmpty()) {
        m_eroare->setText(u"Numele şi prenumele sunt obligatorii."_s);
        _redeseneaza();
        co_return;
    }
    // A real CNP must pass its checks; "1" and "2", the fictive posts' own, are taken as typed.
    if (const std::optional<QString> mesaj = incadrare::validareCnp(m_cnp->text())) {
        m_eroare->setText(*mesaj);
        _redeseneaza();
        co_return;
    }
    m_seSalveaza = true;
    m_eroare->clear();
    _redeseneaza();
    QJsonObject corp{{u"NUMELE"_s, m_nume->text().trimmed()},
                     {u"I_TATA"_s, m_initiala->text().trimmed()},
                     {u"PRENUMELE"_s, m_prenume->text().trimmed()},
                     {u"CNP"_s, m_cnp->text().trimmed()}};
    // The key is left out altogether when no level was chosen, rather than sent as zero or empty
    // text.
    if (m_nivelStudii)
        corp.insert(u"NIVELUL_STUDIILOR"_s, *m_nivelStudii);
    QPointer<DialogCadruNou> self(this);
    // The form may be closed meanwhile: its answer is then dropped, though the person may be added.
    try {
        const QJsonObject r = co_await ApiService::instance().incadrareCadruAdauga(m_idAn, corp);
        if (!self || m_inchis)
            co_return;
        // Only a JSON true counts; a missing key or a value of another type is taken as a newly
        // added person. The notice goes to the parent's window because this dialog closes two
        // statements later and would take the notice with it.
        if (r.value(u"existent"_s) == QJsonValue(true) && parentWidget())
            kit::snack(parentWidget()->window(), u"Persoana exista deja în judeţ — a fost selectată."_s, QColor(),
                       4000);
        // The result is stored before accept, because the code waiting on the dialog reads
        // rezultat() as soon as it closes.
        m_rezultat = r;
        accept();
    } catch (const std::exception &e) {
        if (!self || m_inchis)
            co_return;
        // Dropping the flag before the redraw enables both buttons again. The fields are left as
        // typed, so the user can correct them and retry.
        m_seSalveaza = false;
        m_eroare->setText(mesajCadru(e));
        _redeseneaza();
    }
}

// ---- _DialogSpecializare

_DialogSpecializare::_DialogSpecializare(const QJsonObject &lookups, std::optional<QJsonObject> rand, QWidget *parent)
    : kit::DialogSalvabil(parent), m_rand(std::move(rand))
{
    setObjectName(u"dialogSpecializare"_s);
    setWindowTitle(m_rand ? u"Modifică specializarea"_s : u"Specializare nouă"_s);
    setModal(true);
    setMinimumWidth(520);
    // A new specialisation works from an empty object, so the same filling code serves both cases:
    // texts come out empty and both lists start on "—".
    const QJsonObject r = m_rand.value_or(QJsonObject{});
    auto *col = new QVBoxLayout(this);
    m_univ = campCadru(u"universitatea"_s, this);
    m_fac = campCadru(u"facultatea"_s, this);
    m_spec = campCadru(u"specializarea"_s, this);
    m_durata = campCadru(u"durata"_s, this);
    m_an = campCadru(u"anul"_s, this, true, 4);
    m_an->setInputMethodHints(Qt::ImhDigitsOnly);
    m_univ->setText(json::text(r, u"universitatea"));
    m_fac->setText(json::text(r, u"facultatea"));
    m_spec->setText(json::text(r, u"specializarea"));
    m_durata->setText(json::text(r, u"durata_studiilor"));
    m_an->setText(json::text(r, u"anul_absolvirii"));
    col->addWidget(etichetat(u"Universitatea"_s, m_univ, this));
    auto *notaFac = new QLabel(u"Sau colegiul / liceul, pentru studiile medii"_s, this);
    kit::ton(notaFac, kit::Ton::secundar);
    notaFac->setStyleSheet(u"font-size: 11px;"_s);
    col->addWidget(etichetat(u"Facultatea"_s, m_fac, this, notaFac));
    col->addWidget(etichetat(u"Specializarea *"_s, m_spec, this));
    auto *r1 = new QHBoxLayout;
    r1->addWidget(etichetat(u"Durata studiilor"_s, m_durata, this));
    r1->addWidget(etichetat(u"Anul absolvirii"_s, m_an, this));
    col->addLayout(r1);
    // The stored id picks the starting row. Since listaCadru falls back to "—" for an id the list
    // does not hold, rezultat() would then give 0 for it.
    m_formaInv = listaCadru(incadrare::lk(lookups, u"forma_inv_absolvita"_s), intSauNul(r.value(u"forma_de_invatamant"_s)), this);
    m_formaInv->setObjectName(u"formaInv"_s);
    m_tipInv = listaCadru(incadrare::lk(lookups, u"forma_finantare"_s), intSauNul(r.value(u"tip_invatamant"_s)), this);
    m_tipInv->setObjectName(u"tipInv"_s);
    auto *r2 = new QHBoxLayout;
    r2->addWidget(etichetat(u"Forma de învăţământ"_s, m_formaInv, this));
    r2->addWidget(etichetat(u"Tip învăţământ"_s, m_tipInv, this));
    col->addLayout(r2);
    auto *butoane = kit::subsolDialog(this);
    auto *renunta = butoane->addButton(u"Renunţă"_s, QDialogButtonBox::RejectRole);
    m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveaza"_s);
    QLabel *eroare = kit::eroareSalvare(this);
    col->addWidget(eroare);
    // The base class is told which button saves and where a refusal is written. The callback that
    // does the saving is set by the opener, DialogDatePersonale::_dialogSpec, so this dialog makes
    // no request of its own.
    setLocSalvare(m_salveaza, eroare);
    col->addWidget(butoane);
    connect(renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_salveaza, &QPushButton::clicked, this, &QDialog::accept);
    // Either a specialisation or a faculty is enough to save, since secondary studies may have
    // only a school, entered in the faculty field. Text made only of spaces counts as empty. It is
    // also run once by hand below, because the fields were filled before the signals were
    // connected.
    const auto urmeaza = [this] {
        m_salveaza->setEnabled(!m_spec->text().trimmed().isEmpty() || !m_fac->text().trimmed().isEmpty());
    };
    connect(m_spec, &QLineEdit::textChanged, this, urmeaza);
    connect(m_fac, &QLineEdit::textChanged, this, urmeaza);
    urmeaza();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

// Collects the form into the body of a save request. The existing id is carried over only when a
// row is being edited, and that key is the one difference between changing a specialisation and
// adding one. _dialogSpec adds the person's id afterwards.
QJsonObject _DialogSpecializare::rezultat() const
{
    QJsonObject o;
    if (m_rand)
        o.insert(u"id_specializari"_s, m_rand->value(u"id_specializari"_s));
    o.insert(u"universitatea"_s, m_univ->text().trimmed());
    o.insert(u"facultatea"_s, m_fac->text().trimmed());
    o.insert(u"specializarea"_s, m_spec->text().trimmed());
    o.insert(u"durata_studiilor"_s, m_durata->text().trimmed());
    o.insert(u"anul_absolvirii"_s, m_an->text().trimmed());
    // Unlike the personal data, where an empty choice is sent as empty text, "—" is sent here as
    // the number 0.
    o.insert(u"forma_de_invatamant"_s, alesCadru(m_formaInv).value_or(0));
    o.insert(u"tip_invatamant"_s, alesCadru(m_tipInv).value_or(0));
    return o;
}

// ---- DialogDatePersonale

namespace {

// Describes one field of the personal data form. The key does three jobs: it is the widget's
// object name, the key in m_texte or m_alegeri, and the name under which _aplica looks up the
// value in the server's record. It therefore has to match the record's spelling, including its mix
// of upper and lower case.
struct CampDatePersonale
{
    const char16_t *cheie;
    const char16_t *eticheta;
    // The field's share of its row's width, as a layout stretch. Shares are relative to the row
    // alone: in the first row 3, 1 and 3 give the name 3/7 of the width and the initial 1/7.
    int parte;
    enum Fel { Text, Cifre, Majuscule, Cnp, Alegere, Linii } fel;
    // The lookup list that fills the drop-down. It is needed for Alegere and left null for other
    // kinds, which do not read it.
    const char16_t *lista = nullptr;
};

// A titled group whose inner lists are the rows, laid out from left to right. The bare pointers
// here and in the fields may be kept because they point at string literals, which live as long as
// the program.
struct SectiuneDatePersonale
{
    const char16_t *titlu;
    QList<QList<CampDatePersonale>> randuri;
};

// The layout of the form as data, built once on the first call and shared by later dialogs. Adding
// a field here creates and fills its widget, but a save sends only the keys in
// cheiTextDatePersonale and cheiAlegereDatePersonale. Conversely, each key in those lists needs a
// field here, since the save looks its widget up and uses it without a null test.
const QList<SectiuneDatePersonale> &formularDatePersonale()
{
    using C = CampDatePersonale;
    static const QList<SectiuneDatePersonale> f{
        {u"Identitate",
         {{{u"NUMELE", u"Numele", 3, C::Majuscule}, {u"I_TATA", u"Iniţiala", 1, C::Majuscule},
           {u"PRENUMELE", u"Prenumele", 3, C::Majuscule}},
          {{u"CNP", u"CNP", 2, C::Cnp}, {u"LOCUL_NASTERII", u"Locul naşterii", 2, C::Text},
           {u"JUD_NASTERII", u"Judeţul naşterii", 2, C::Alegere, u"judete"}}}},
        {u"Studii şi grad didactic",
         {{{u"NIVELUL_STUDIILOR", u"Nivelul studiilor", 3, C::Alegere, u"nivel_studii"},
           {u"FORMA_INV_ABSOLVITA", u"Forma de înv. absolvită", 2, C::Alegere, u"forma_inv_absolvita"},
           {u"TIPUL_INVATAMANT", u"Tip învăţământ", 2, C::Alegere, u"tipul_invatamant"}},
          {{u"VEC_TOTALA", u"Vechimea totală", 2, C::Cifre}, {u"VEC_INV_CALIFICAT", u"Vechime în înv.", 2, C::Cifre},
           {u"ANUL_TITULARIZARII", u"Anul titularizării", 2, C::Cifre}},
          {{u"ULTIMUL_GR_DID_OBTINUT", u"Ultimul grad didactic", 2, C::Alegere, u"grade"},
           {u"SPEC_GRADULUI", u"Specialitatea gradului", 3, C::Text},
           {u"ANUL_OB_GR_DIDACTIC", u"Anul obţinerii", 2, C::Cifre}},
          {{u"ULTIMUL_CURS_PERFEC_CU_CREDITE", u"Ultimul curs de perfecţionare", 4, C::Text},
           {u"ANUL_ABS_ULTIM_CURS_PERFEC", u"Anul absolvirii", 2, C::Cifre},
           {u"NR_CREDITE_PERF_PE_ULT_5_ANI", u"Credite în ultimii 5 ani", 2, C::Cifre}}}},
        {u"Situaţie familială",
         {{{u"STAREA_CIVILA", u"Starea civilă", 2, C::Alegere, u"stare_civila"}, {u"NR_COPII", u"Nr. copii", 2, C::Cifre},
           {u"NR_COPII_INTRETINERE", u"Copii în întreţinere", 2, C::Cifre},
           {u"NATIONALITATEA", u"Naţionalitatea", 2, C::Alegere, u"nationalitate"}}}},
        {u"Contact",
         {{{u"TEL_MOBIL", u"Telefon mobil", 2, C::Cifre}, {u"TEL_FIX", u"Telefon fix", 2, C::Text},
           {u"EMAIL", u"E-mail", 3, C::Text}},
          {{u"ADRESA_CORESPONDENTA", u"Adresa de corespondenţă", 1, C::Text}}}},
        {u"Domiciliu",
         {{{u"jud_dom", u"Judeţul", 2, C::Alegere, u"judete"}, {u"loc_dom", u"Localitatea", 3, C::Text},
           {u"sector_dom", u"Sectorul", 1, C::Text}},
          {{u"str_dom", u"Strada", 4, C::Text}, {u"nr_str_dom", u"Nr.", 1, C::Text}, {u"bloc_dom", u"Bloc", 1, C::Text},
           {u"sc_bloc_dom", u"Sc.", 1, C::Text}, {u"etaj_bloc_dom", u"Etaj", 1, C::Text}, {u"ap_dom", u"Ap.", 1, C::Text}}}},
        {u"Observaţii", {{{u"OBSERVATII", u"Observaţii", 1, C::Linii}}}},
    };
    return f;
}

} // namespace

DialogDatePersonale::DialogDatePersonale(int idAn, int idCadre, QJsonObject lookups, bool editabil, QWidget *parent)
    : QDialog(parent), m_idAn(idAn), m_idCadre(idCadre), m_lookups(std::move(lookups)), m_editabil(editabil)
{
    setObjectName(u"dialogDatePersonale"_s);
    setWindowTitle(u"Date personale"_s);
    setModal(true);
    resize(860, 640);
    auto *col = new QVBoxLayout(this);
    // The title with a small ring on its right while a save runs.
    auto *antetTitlu = new QHBoxLayout;
    antetTitlu->addWidget(kit::titluInDialog(windowTitle(), this));
    m_inelSalvare = new kit::InelProgres(16, QColor::fromRgba(kAlbastruCadru), this);
    m_inelSalvare->setObjectName(u"inelSalvare"_s);
    m_inelSalvare->setAccessibleName(u"Se salvează"_s);
    antetTitlu->addWidget(m_inelSalvare, 0, Qt::AlignVCenter);
    antetTitlu->addStretch(1);
    col->addLayout(antetTitlu);
    m_nume = new QLabel(this);
    m_nume->setObjectName(u"numePersoana"_s);
    kit::ton(m_nume, kit::Ton::secundar);
    m_nume->setStyleSheet(u"font-size: 13px;"_s);
    col->addWidget(m_nume);
    // While loading, a ring centred where the content will be.
    m_incarcare = kit::paginaInel(this);
    m_incarcare->setObjectName(u"incarcareDate"_s);
    // The ring and the tabs both ask for the spare height, yet they do not compete: _redeseneaza
    // shows exactly one of them, depending on m_seIncarca.
    col->addWidget(m_incarcare, 1);
    m_banner = new QLabel(this);
    m_banner->setObjectName(u"bannerUnitati"_s);
    m_banner->setWordWrap(true);
    kit::suprafata(m_banner, kit::Suprafata::avertisment);
    m_banner->setStyleSheet(u"padding:6px;"_s);
    col->addWidget(m_banner);
    m_blocat = new QLabel(u"Încadrarea e blocată de inspectorat — doar vizualizare."_s, this);
    kit::ton(m_blocat, kit::Ton::secundar);
    m_blocat->setStyleSheet(u"font-size: 12px;"_s);
    m_blocat->setVisible(!m_editabil);
    col->addWidget(m_blocat);
    m_taburi = new kit::PaginiTaburi(kit::LocTaburi::pagina, this);
    m_taburi->setObjectName(u"taburi"_s);

    col->addWidget(m_taburi, 1);

    // Personal data.
    auto *scroll = new QScrollArea(m_taburi);
    scroll->setWidgetResizable(true);
    auto *pagina = new QWidget(scroll);
    auto *colDate = new QVBoxLayout(pagina);
    // Builds the widgets from the table and files them by key: drop-downs in m_alegeri,
    // single-line fields in m_texte, and the one multi-line field in m_observatii. _aplica and
    // _salveazaDate then work through these without knowing the layout.
    for (const SectiuneDatePersonale &s : formularDatePersonale()) {
        auto *titlu = new QLabel(QString::fromUtf16(s.titlu).toUpper(), pagina);
        kit::ton(titlu, kit::Ton::primar);
        titlu->setStyleSheet(u"font-weight: bold;font-size: 11px;letter-spacing: 0.6px;"_s);
        // The heading and a line that runs to the row's end.
        auto *antet = new QHBoxLayout;
        antet->addWidget(titlu);
        antet->addWidget(kit::linieSeparare(pagina), 1, Qt::AlignVCenter);
        colDate->addLayout(antet);
        for (const auto &rand : s.randuri) {
            auto *r = new QHBoxLayout;
            r->setSpacing(10);
            for (const CampDatePersonale &c : rand) {
                const QString cheie = QString::fromUtf16(c.cheie);
                QWidget *camp = nullptr;
                QLabel *sub = nullptr;
                if (c.fel == CampDatePersonale::Alegere) {
                    auto *combo = listaCadru(incadrare::lk(m_lookups, QString::fromUtf16(c.lista)), std::nullopt, pagina);
                    combo->setObjectName(cheie);
                    // activated is emitted for a choice made by the user and not for
                    // setCurrentIndex, so _aplica can set the lists without marking the form as
                    // changed. This is why no loading test is needed here, unlike for the text
                    // fields.
                    connect(combo, &QComboBox::activated, this, [this] { m_modificat = true; });
                    m_alegeri.insert(cheie, combo);
                    camp = combo;
                } else if (c.fel == CampDatePersonale::Linii) {
                    m_observatii = new QPlainTextEdit(pagina);
                    m_observatii->setObjectName(cheie);
                    m_observatii->setFixedHeight(70);
                    connect(m_observatii, &QPlainTextEdit::textChanged, this, [this] {
                        // setPlainText emits textChanged as well, so the loading flag is what
                        // separates filling the form from typing in it.
                        if (!m_seIncarca && !m_modificat)
                            m_modificat = true;
                    });
                    camp = m_observatii;
                } else {
                    // The CNP is a digits-only field too, with the added limit of 13 characters
                    // and its own line for the check's message.
                    const bool cifre = c.fel == CampDatePersonale::Cifre || c.fel == CampDatePersonale::Cnp;
                    QLineEdit *e = campCadru(cheie, pagina, cifre, c.fel == CampDatePersonale::Cnp ? 13 : 0);
                    if (c.fel == CampDatePersonale::Majuscule)
                        e->setInputMethodHints(Qt::ImhUppercaseOnly);
                    if (cifre)
                        e->setInputMethodHints(Qt::ImhDigitsOnly);
                    // The only text field with a fixed help line; it asks for the number without
                    // the country prefix. The line goes to etichetat, which places it under the
                    // field.
                    if (cheie == u"TEL_MOBIL") {
                        auto *ajutor = new QLabel(u"Fără prefixul de ţară, ex. 722123456"_s, pagina);
                        ajutor->setObjectName(u"ajutorTelefon"_s);
                        kit::ton(ajutor, kit::Ton::secundar);
                        ajutor->setStyleSheet(u"font-size:11px;"_s);
                        sub = ajutor;
                    }
                    connect(e, &QLineEdit::textChanged, this, [this] {
                        if (!m_seIncarca && !m_modificat)
                            m_modificat = true;
                    });
                    if (c.fel == CampDatePersonale::Cnp) {
                        m_eroareCnp = new QLabel(pagina);
                        m_eroareCnp->setObjectName(u"eroareCnp"_s);
                        m_eroareCnp->setWordWrap(true);
                        sub = m_eroareCnp;
                        // This second connection keeps the check's message current at each
                        // keystroke. It also fires when _aplica fills the field, so a redraw can
                        // run in the middle of applying a record.
                        connect(e, &QLineEdit::textChanged, this, [this] { _redeseneaza(); });
                    }
                    m_texte.insert(cheie, e);
                    camp = e;
                }
                // In a view-only dialog the fields are still created and filled, only disabled, so
                // the record can be read in the same layout.
                camp->setEnabled(m_editabil);
                r->addWidget(etichetat(QString::fromUtf16(c.eticheta), camp, pagina, sub), c.parte);
            }
            colDate->addLayout(r);
        }
    }
    colDate->addStretch(1);
    scroll->setWidget(pagina);
    m_taburi->addTab(scroll, u"Date personale"_s);

    // Specialisations.
    auto *spec = new QWidget(m_taburi);
    auto *colS = new QVBoxLayout(spec);
    auto *antet = new QHBoxLayout;
    auto *nota = new QLabel(u"Studiile absolvite. Apar în rapoartele de încadrare şi în machetele inspectoratului, "
                            u"ca „universitate-facultate/specializare\"."_s,
                            spec);
    nota->setWordWrap(true);
    kit::ton(nota, kit::Ton::secundar);
    nota->setStyleSheet(u"font-size: 12px;"_s);
    antet->addWidget(nota, 1);
    if (m_editabil) {
        m_adaugaSpec = new QPushButton(kit::pictograma(u"add"_s, QColor::fromRgba(kAlbastruCadru), 18),
                                       u"Adaugă specializare"_s, spec);
        m_adaugaSpec->setObjectName(u"adaugaSpec"_s);
        antet->addWidget(m_adaugaSpec);
        connect(m_adaugaSpec, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_dialogSpec(std::nullopt)); });
    }
    colS->addLayout(antet);
    colS->addWidget(kit::linieSeparare(spec));
    m_listaSpec = new QWidget(spec);
    m_colSpec = new QVBoxLayout(m_listaSpec);
    colS->addWidget(m_listaSpec);
    colS->addStretch(1);
    // This must stay the second tab: _redeseneaza writes the title with the number of
    // specialisations to index 1. The empty title is replaced by the first redraw, at the end of
    // this constructor.
    m_taburi->addTab(spec, QString());

    m_eroare = linieEroareCadru(this);
    col->addWidget(m_eroare);
    auto *butoane = kit::subsolDialog(this);
    m_inchide = butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    m_inchide->setObjectName(u"inchide"_s);
    connect(m_inchide, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_inchide()); });
    // The save button exists only in an editable dialog, as does the one that adds a
    // specialisation. That is why _redeseneaza tests both pointers before using them.
    if (m_editabil) {
        m_salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
        m_salveaza->setObjectName(u"salveaza"_s);
        connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveazaDate()); });
    }
    col->addWidget(butoane);
    // Leaving with changes asks this dialog's own question, wherever the leaving comes from
    // ("Închide", Esc, the title bar's close).
    m_garda = new kit::GardaModificari(this, [this] { return m_modificat && m_editabil; });
    m_garda->setIntrebare([this] { return _intreabaIesirea(); });
    _redeseneaza();
    // Loading begins on the next turn of the event loop, after the constructor has returned and
    // the opener has had its chance to set the dialog up. The request thus starts by itself, with
    // no call needed from outside.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_incarca()); });
}

// Gives the whole record as last loaded or saved, not what is typed in the fields. Nothing comes
// back if the record was never received, for example when loading failed.
std::optional<QJsonObject> DialogDatePersonale::rezultat() const
{
    if (m_date.isEmpty())
        return std::nullopt;
    return m_date;
}

QString DialogDatePersonale::mesajEroare() const
{
    return m_eroare->text();
}

// Derives the dialog's appearance from m_date, m_specializari and the loading and saving flags. It
// does not write to the input fields, so it can run while the user types; filling them is left to
// _aplica.
void DialogDatePersonale::_redeseneaza()
{
    m_incarcare->setVisible(m_seIncarca);
    m_inelSalvare->setVisible(m_seSalveaza);
    m_taburi->setVisible(!m_seIncarca);
    m_nume->setText(json::text(m_date, u"doar_nume_si_prenume"));
    m_nume->setVisible(m_date.contains(u"doar_nume_si_prenume"_s));
    // A missing or unreadable count is taken as 0. The banner needs more than one unit: with 1 it
    // stays hidden, with 3 it warns that the edit will be seen at all three.
    const int unitati = intSauNul(m_date.value(u"nr_unitati"_s)).value_or(0);
    m_banner->setText(u"Persoana e încadrată în "_s + QString::number(unitati)
                      + u" unităţi din judeţ. Datele personale sunt comune — modificarea se vede la toate."_s);
    m_banner->setVisible(unitati > 1);
    m_taburi->setTabText(1, u"Specializări ("_s + QString::number(m_specializari.size()) + u")"_s);
    m_eroare->setVisible(!m_eroare->text().isEmpty());
    m_inchide->setEnabled(!m_seSalveaza);
    if (m_salveaza)
        m_salveaza->setEnabled(!m_seIncarca && !m_seSalveaza);
    if (m_adaugaSpec)
        m_adaugaSpec->setEnabled(!m_seSalveaza);
    if (m_eroareCnp) {
        const QString cnp = m_texte.value(u"CNP"_s)->text().trimmed();
        // An empty CNP keeps the neutral hint instead of an error, so the dialog does not open
        // with a red message before the record arrives. Any other text is checked at once, even
        // when incomplete.
        const std::optional<QString> mesaj = cnp.isEmpty() ? std::nullopt : incadrare::validareCnp(cnp);
        m_eroareCnp->setText(mesaj.value_or(u"Se propagă în catalog la schimbare"_s));
        kit::ton(m_eroareCnp, mesaj ? kit::Ton::eroare : kit::Ton::secundar);
        m_eroareCnp->setStyleSheet(u"font-size:11px;"_s);
    }
    // The rows are rebuilt at each redraw because their edit and delete buttons also depend on
    // m_seSalveaza.
    _deseneazaSpecializari();
}

// Empties the column and builds it again from m_specializari, one row each with a line between
// neighbours. With an empty list a single centred note stands in its place.
void DialogDatePersonale::_deseneazaSpecializari()
{
    kit::goleste(m_colSpec);
    if (m_specializari.isEmpty()) {
        auto *gol = new QLabel(u"Nicio specializare înregistrată."_s, m_listaSpec);
        gol->setAlignment(Qt::AlignCenter);
        kit::ton(gol, kit::Ton::secundar);
        m_colSpec->addWidget(gol);
        return;
    }
    for (const QJsonObject &s : m_specializari) {
        // The line goes before each row but the first, so three specialisations give five widgets:
        // three rows and two lines.
        if (m_colSpec->count() > 0)
            m_colSpec->addWidget(kit::linieSeparare(m_listaSpec));
        auto *rand = new QWidget(m_listaSpec);
        rand->setObjectName(u"randSpec"_s);
        auto *r = new QHBoxLayout(rand);
        auto *icon = new QLabel(rand);
        icon->setPixmap(kit::pictograma(u"school"_s, QColor::fromRgba(kAlbastruCadru), 22).pixmap(22, 22));
        r->addWidget(icon);
        auto *texte = new QVBoxLayout;
        const QString spec = json::text(s, u"specializarea");
        auto *titlu = new QLabel(spec.isEmpty() ? u"—"_s : spec, rand);
        titlu->setStyleSheet(u"font-weight: 600; font-size: 13px;"_s);
        texte->addWidget(titlu);
        // Empty parts are left out before joining, so no stray separator shows. A faculty without
        // a university gives just the faculty, and when both are missing the label is not created
        // at all.
        QStringList l1;
        for (const char16_t *k : {u"universitatea", u"facultatea"})
            if (!json::text(s, k).isEmpty())
                l1.append(json::text(s, k));
        if (!l1.isEmpty()) {
            auto *l = new QLabel(l1.join(u" · "_s), rand);
            l->setObjectName(u"universitateSpec"_s);
            kit::fontLaMarime(l, 11);
            texte->addWidget(l);
        }
        // The year gets a word in front because the bare number would be unclear beside the
        // duration. A year 2010 with duration "4 ani" reads "absolvit 2010 · 4 ani".
        QStringList l2;
        if (!json::text(s, u"anul_absolvirii").isEmpty())
            l2.append(u"absolvit "_s + json::text(s, u"anul_absolvirii"));
        for (const char16_t *k : {u"durata_studiilor", u"forma_text", u"tip_text"})
            if (!json::text(s, k).isEmpty())
                l2.append(json::text(s, k));
        if (!l2.isEmpty()) {
            auto *l = new QLabel(l2.join(u" · "_s), rand);
            kit::ton(l, kit::Ton::secundar);
            l->setStyleSheet(u"font-size: 11px;"_s);
            texte->addWidget(l);
        }
        r->addLayout(texte, 1);
        if (m_editabil) {
            auto *ed = new QToolButton(rand);
            ed->setObjectName(u"modificaSpec"_s);
            ed->setToolTip(u"Modifică"_s);
            ed->setIcon(kit::pictograma(u"edit"_s, QColor(0x61, 0x61, 0x61), 18));
            ed->setEnabled(!m_seSalveaza);
            auto *st = new QToolButton(rand);
            st->setObjectName(u"stergeSpec"_s);
            st->setToolTip(u"Şterge"_s);
            st->setIcon(kit::pictograma(u"delete"_s, QColor::fromRgba(kRosuCadru), 18));
            // Deleting needs the row's id for the request, so a row without one has the button
            // disabled; it can still be opened for editing.
            st->setEnabled(!m_seSalveaza && intSauNul(s.value(u"id_specializari"_s)).has_value());
            // The row's object is captured by value. The list may be rebuilt while the dialog or
            // question is open, and a reference into it would then be left dangling.
            connect(ed, &QToolButton::clicked, this, [this, s] { kit::ruleazaFundal(_dialogSpec(s)); });
            connect(st, &QToolButton::clicked, this, [this, s] { kit::ruleazaFundal(_stergeSpec(s)); });
            r->addWidget(ed);
            r->addWidget(st);
        }
        m_colSpec->addWidget(rand);
    }
}

// Makes a server record the dialog's content: the stored data, the specialisations and the fields.
// It replaces whatever was typed, so it is called only with a fresh answer. The callers clear
// m_modificat and redraw afterwards, which this method leaves to them.
void DialogDatePersonale::_aplica(const QJsonObject &record)
{
    // The data and the specialisations are set before any field, because filling the CNP can
    // trigger _redeseneaza, which reads both.
    m_date = record;
    m_specializari.clear();
    for (const QJsonValue &v : record.value(u"specializari"_s).toArray())
        m_specializari.append(v.toObject());
    // The earlier value is put back instead of plain false, since _incarca calls this while it is
    // itself loading and ends that state on its own, whereas _salveazaDate calls it with the flag
    // down.
    const bool eraIncarcare = m_seIncarca;
    m_seIncarca = true;   // filling the fields marks nothing as changed
    for (auto it = m_texte.begin(); it != m_texte.end(); ++it)
        it.value()->setText(json::text(record, it.key()));
    if (m_observatii)
        m_observatii->setPlainText(json::text(record, u"OBSERVATII"));
    for (auto it = m_alegeri.begin(); it != m_alegeri.end(); ++it) {
        const std::optional<int> id = intSauNul(record.value(it.key()));
        // An id the list does not hold gives index -1, which shows a blank drop-down instead of
        // "—". The blank is meaningful: _salveazaDate recognises it and sends the stored id back.
        // Raising it to 0 here, as listaCadru does, would erase that value at the next save.
        it.value()->setCurrentIndex(id ? it.value()->findData(*id) : 0);
    }
    m_seIncarca = eraIncarcare;
}

// Fetches the person's record and fills the form, with the ring shown in place of the tabs
// meanwhile. On failure m_date stays empty, so rezultat() gives nothing and closing ends in a
// reject.
QCoro::Task<> DialogDatePersonale::_incarca()
{
    m_seIncarca = true;
    m_eroare->clear();
    _redeseneaza();
    QPointer<DialogDatePersonale> self(this);
    try {
        const QJsonObject r = co_await ApiService::instance().incadrareCadruGet(m_idAn, m_idCadre);
        if (!self)
            co_return;
        _aplica(r);
        m_seIncarca = false;
        // A form that has just been filled holds no unsaved work, so leaving it right away asks
        // nothing.
        m_modificat = false;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_seIncarca = false;
        m_eroare->setText(mesajCadru(e));
    }
    _redeseneaza();
}

// Checks the form, sends all its fields and shows the record that comes back. The CNP is checked
// before the names, so when both are wrong only the CNP message appears. On failure the fields and
// m_modificat are left alone, so the text stays and leaving still asks.
QCoro::Task<> DialogDatePersonale::_salveazaDate()
{
    if (const std::optional<QString> mesaj = incadrare::validareCnp(m_texte.value(u"CNP"_s)->text())) {
        m_eroare->setText(*mesaj);
        _redeseneaza();
        co_return;
    }
    if (m_texte.value(u"NUMELE"_s)->text().trimmed().isEmpty()
        || m_texte.value(u"PRENUMELE"_s)->text().trimmed().isEmpty()) {
        m_eroare->setText(u"Numele şi prenumele sunt obligatorii."_s);
        _redeseneaza();
        co_return;
    }
    m_seSalveaza = true;
    m_eroare->clear();
    _redeseneaza();
    QJsonObject corp{{u"id_cadre"_s, m_idCadre}};
    for (const QString &k : incadrare::cheiTextDatePersonale()) {
        // The notes live in their own multi-line widget and not in m_texte, hence the separate
        // path for that key.
        const QString t = k == u"OBSERVATII" && m_observatii ? m_observatii->toPlainText() : m_texte.value(k)->text();
        corp.insert(k, t.trimmed());
    }
    for (const QString &k : incadrare::cheiAlegereDatePersonale()) {
        const QComboBox *c = m_alegeri.value(k);
        // An id the lists do not hold goes back as it came, unless the user changed it.
        std::optional<int> id = alesCadru(c);
        // Index -1 is the blank left by _aplica. Picking "—" gives index 0 instead and sends empty
        // text, so a value is cleared only when the user does it.
        if (c->currentIndex() < 0)
            id = intSauNul(m_date.value(k));
        // Ids travel as text here: 5 is sent as "5", and no choice as an empty string. The key is
        // present in both cases.
        corp.insert(k, id ? QString::number(*id) : QString());
    }
    QPointer<DialogDatePersonale> self(this);
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        const QJsonObject r = co_await ApiService::instance().incadrareCadruSalveaza(m_idAn, corp);
        if (!self)
            co_return;
        // The answer, not the typed text, is what the form shows from now on, so any value the
        // server returns differently becomes visible at once.
        _aplica(r);
        m_seSalveaza = false;
        m_modificat = false;
        kit::snack(this, u"Date personale salvate."_s, QColor::fromRgba(0xFF2E7D32), 4000);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_seSalveaza = false;
        m_eroare->setText(mesajCadru(e));
    }
    _redeseneaza();
}

// Opens the editor for one specialisation, empty when no row is given. The saving itself happens
// in the callback while the editor is still open, so the reply of raspunsDialog is not needed
// afterwards.
QCoro::Task<> DialogDatePersonale::_dialogSpec(std::optional<QJsonObject> rand)
{
    QPointer<DialogDatePersonale> self(this);
    auto *d = new _DialogSpecializare(m_lookups, rand, this);
    QPointer<_DialogSpecializare> dp(d);
    // The ids are copied so that the callback can build its request without reading this dialog's
    // members.
    const int an = m_idAn;
    const int idCadre = m_idCadre;
    // Saved with its own dialog open: a refusal shows there, under what was typed.
    d->setSalvare([self, dp, an, idCadre]() -> QCoro::Task<> {
        if (!dp)
            co_return;
        QJsonObject corp{{u"id_cadre"_s, idCadre}};
        const QJsonObject rezultat = dp->rezultat();
        // The editor knows nothing of the person, so its values are merged into a body that
        // already holds the person's id.
        for (auto it = rezultat.begin(); it != rezultat.end(); ++it)
            corp.insert(it.key(), it.value());
        // There is no catch here: a failed request leaves the callback as an exception and skips
        // the update below, so the list keeps its old rows.
        const QJsonObject r = co_await ApiService::instance().incadrareSpecSalveaza(an, corp);
        if (self)
            self->_aplicaSpecializari(r);
    });
    co_await kit::raspunsDialog(d);
    // The editor is a child of this dialog and is destroyed together with it, so it is touched
    // only if this dialog is still there.
    if (self)
        d->deleteLater();
}

// Takes just the specialisations from an answer. The input fields and m_modificat are left as they
// are, so personal data typed but not yet saved survives a change to this list.
void DialogDatePersonale::_aplicaSpecializari(const QJsonObject &raspuns)
{
    m_specializari.clear();
    for (const QJsonValue &v : raspuns.value(u"specializari"_s).toArray())
        m_specializari.append(v.toObject());
    _redeseneaza();
}

// Runs one write that answers with the new list, holding the saving state around it so the buttons
// are disabled meanwhile. The call is passed as a function and invoked only after that state is
// set. Taking it by value keeps it, with what it captured, in the coroutine's frame until the
// answer arrives.
QCoro::Task<> DialogDatePersonale::_scrieSpecializari(std::function<QCoro::Task<QJsonObject>()> apel)
{
    QPointer<DialogDatePersonale> self(this);
    m_seSalveaza = true;
    _redeseneaza();
    const kit::GardaSalvare garda(this);
    try {
        const QJsonObject r = co_await apel();
        if (!self)
            co_return;
        m_seSalveaza = false;
        _aplicaSpecializari(r);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_seSalveaza = false;
        m_eroare->setText(mesajCadru(e));
    }
    _redeseneaza();
}

// Asks for confirmation, then deletes through _scrieSpecializari. The row comes by value because
// the list it was taken from may change while the question is open.
QCoro::Task<> DialogDatePersonale::_stergeSpec(QJsonObject rand)
{
    QPointer<DialogDatePersonale> self(this);
    QString text = json::text(rand, u"specializarea");
    // A specialisation can be saved with only a faculty filled in, so the faculty names the row
    // when the first text is empty.
    if (text.isEmpty())
        text = json::text(rand, u"facultatea");
    auto *q = new QMessageBox(QMessageBox::Question, u"Ştergeţi specializarea?"_s, text, QMessageBox::NoButton, this);
    // The text comes from the data, so it is shown literally; otherwise QMessageBox could take
    // something that looks like markup for rich text.
    q->setTextFormat(Qt::PlainText);
    q->setObjectName(u"intrebareStergeSpec"_s);
    q->addButton(u"Nu"_s, QMessageBox::RejectRole);
    QPushButton *da = q->addButton(u"Şterge"_s, QMessageBox::AcceptRole);
    da->setObjectName(u"da"_s);
    kit::ton(da, kit::Ton::eroare);
    co_await kit::raspunsDialog(q);
    if (!self)
        co_return;
    // The clicked button is read before deleteLater. Closing the question with Esc does not count
    // as the delete button, so nothing is removed.
    const bool sterge = q->clickedButton() == da;
    q->deleteLater();
    const std::optional<int> id = intSauNul(rand.value(u"id_specializari"_s));
    if (!sterge || !id)
        co_return;
    const int an = m_idAn;
    const int idSpec = *id;
    auto sarcina = _scrieSpecializari([an, idSpec] { return ApiService::instance().incadrareSpecSterge(an, idSpec); });
    co_await std::move(sarcina);
}

// QDialog sends both Esc and the title bar's close here. Passing them to _inchide lets them ask
// about unsaved changes, as the close button does. The close runs as a coroutine, so the dialog
// may still be open when this returns.
void DialogDatePersonale::reject()
{
    kit::ruleazaFundal(_inchide());
}

// Resolves to true only if the user chose to leave without saving. Closing the question in another
// way, or losing either window while it is open, counts as staying.
QCoro::Task<bool> DialogDatePersonale::_intreabaIesirea()
{
    QPointer<DialogDatePersonale> self(this);
    auto *q = new QMessageBox(QMessageBox::Question, u"Modificări nesalvate"_s,
                              u"Ai modificat datele fără să le salvezi. Ieşi oricum?"_s, QMessageBox::NoButton, this);
    q->setObjectName(u"intrebareNesalvate"_s);
    q->addButton(u"Rămân"_s, QMessageBox::RejectRole);
    QPushButton *da = q->addButton(u"Ies fără să salvez"_s, QMessageBox::AcceptRole);
    da->setObjectName(u"da"_s);
    kit::ton(da, kit::Ton::eroare);
    QPointer<QMessageBox> intrebare(q);
    co_await kit::raspunsDialog(q);
    // The pointers are tested first, since the question is a child of this dialog and may have
    // been destroyed with it; only then is the clicked button read.
    const bool iese = self && intrebare && q->clickedButton() == da;
    if (intrebare)
        intrebare->deleteLater();
    co_return iese;
}

// The common way out for the close button, Esc and the title bar. With unsaved changes it waits
// for an answer and stays open on a refusal; otherwise it closes directly.
QCoro::Task<> DialogDatePersonale::_inchide()
{
    // A second Esc while the question is open would otherwise start another one. The flag is
    // dropped once the answer is in, so a user who stayed can try again later.
    if (m_intreabaInchiderea)
        co_return;
    if (m_garda->modificat()) {
        QPointer<DialogDatePersonale> self(this);
        const QList<QPointer<kit::GardaModificari>> gardi{m_garda};
        m_intreabaInchiderea = true;
        const bool iese = co_await kit::intreabaPlecare(this, gardi);
        if (!self)
            co_return;
        m_intreabaInchiderea = false;
        if (!iese)
            co_return;
    }
    // Ends accepted whenever a record was received, even if nothing was changed. The base class's
    // reject must be named explicitly: the override above calls this method, so a plain reject()
    // would come straight back here.
    if (m_date.isEmpty())
        QDialog::reject();
    else
        accept();
}

// ---- CautaCadruField

CautaCadruField::CautaCadruField(int idAn, QJsonObject lookups, std::optional<QJsonObject> selectat,
                                 LaSchimbare laSchimbare, QWidget *parent)
    : QWidget(parent), m_idAn(idAn), m_lookups(std::move(lookups)), m_selectat(std::move(selectat)),
      m_laSchimbare(std::move(laSchimbare))
{
    setObjectName(u"cautaCadru"_s);
    // The search waits for 350 ms without typing. _laScris restarts the timer at each change, so
    // "po" followed 100 ms later by "pop" sends one request, for "pop".
    m_temporizator = new QTimer(this);
    m_temporizator->setSingleShot(true);
    m_temporizator->setInterval(350);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);

    m_card = new QFrame(this);
    m_card->setObjectName(u"card"_s);
    auto *rc = new QHBoxLayout(m_card);
    m_cardIcon = new QLabel(m_card);
    m_cardIcon->setObjectName(u"cardIcon"_s);
    rc->addWidget(m_cardIcon);
    auto *texteCard = new QVBoxLayout;
    m_cardNume = new QLabel(m_card);
    m_cardNume->setObjectName(u"cardNume"_s);
    m_cardCnp = new QLabel(m_card);
    kit::ton(m_cardCnp, kit::Ton::secundar);
    m_cardCnp->setStyleSheet(u"font-size: 11px;"_s);
    texteCard->addWidget(m_cardNume);
    texteCard->addWidget(m_cardCnp);
    rc->addLayout(texteCard, 1);
    m_cardEdit = new QToolButton(m_card);
    m_cardEdit->setObjectName(u"editeazaDate"_s);
    m_cardEdit->setToolTip(u"Editează datele personale"_s);
    m_cardEdit->setIcon(kit::pictograma(u"badge"_s, QColor::fromRgba(kAlbastruCadru), 18));
    rc->addWidget(m_cardEdit);
    auto *schimba = new QPushButton(u"schimbă"_s, m_card);
    schimba->setObjectName(u"schimba"_s);
    schimba->setFlat(true);
    rc->addWidget(schimba);
    col->addWidget(m_card);
    // The field does not drop its own selection. It reports "none" and keeps showing the card
    // until the owner answers with setSelectat, which keeps the owner's copy and this view from
    // drifting apart.
    connect(schimba, &QPushButton::clicked, this, [this] {
        if (m_laSchimbare)
            m_laSchimbare(std::nullopt);
    });
    connect(m_cardEdit, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_editeazaDate()); });

    m_cautarePanou = new QWidget(this);
    auto *cp = new QVBoxLayout(m_cautarePanou);
    cp->setContentsMargins(0, 0, 0, 0);
    auto *eticheta = new QLabel(u"Caută cadru didactic — nume sau CNP"_s, m_cautarePanou);
    kit::ton(eticheta, kit::Ton::secundar);
    eticheta->setStyleSheet(u"font-size: 11px;"_s);
    cp->addWidget(eticheta);
    m_text = new QLineEdit(m_cautarePanou);
    // A search typed is no edit: the teacher chosen is.
    kit::farGarda(m_text);
    m_text->setObjectName(u"textCautare"_s);
    m_text->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    m_sterge = incadrare_ui::stergereCautare(m_text);
    // The ring stands where the clear control is while a search runs.
    auto *capat = new QHBoxLayout(m_text);
    capat->setContentsMargins(0, 0, 8, 0);
    capat->addStretch(1);
    m_inel = new kit::InelProgres(16, QColor::fromRgba(kAlbastruCadru), m_text);
    m_inel->hide();
    capat->addWidget(m_inel);
    cp->addWidget(m_text);
    auto *ajutor = new QLabel(u"Caută în tot judeţul, de la 2 litere. Dacă persoana nu apare, o poţi adăuga."_s,
                              m_cautarePanou);
    ajutor->setWordWrap(true);
    kit::ton(ajutor, kit::Ton::secundar);
    ajutor->setStyleSheet(u"font-size: 11px;"_s);
    cp->addWidget(ajutor);
    auto *chips = new QHBoxLayout;
    // The two fictive posts share one look and differ only in text and object name. They are
    // shortcuts: the click goes to _alegePost, which finds the record without a typed search.
    const auto chip = [this](const QString &text, const QString &obiect) {
        auto *b = new QPushButton(kit::pictograma(u"work"_s, QColor::fromRgba(kPortocaliuCadru), 16), text, m_cautarePanou);
        b->setObjectName(obiect);
        kit::ton(b, kit::Ton::avertisment);
        b->setStyleSheet(u"QPushButton{font-weight: bold;font-size: 11px;}"_s);
        return b;
    };
    m_vacant = chip(u"POST VACANT"_s, u"postVacant"_s);
    m_rezervat = chip(u"POST REZERVAT"_s, u"postRezervat"_s);
    chips->addWidget(m_vacant);
    chips->addWidget(m_rezervat);
    chips->addStretch(1);
    cp->addLayout(chips);
    m_eroare = linieEroareCadru(m_cautarePanou);
    m_eroare->setObjectName(u"eroareCautare"_s);
    cp->addWidget(m_eroare);
    m_rezultate = new QFrame(m_cautarePanou);
    m_rezultate->setObjectName(u"rezultate"_s);
    m_rezultate->setStyleSheet(u"#rezultate { border: 1px solid #E0E0E0; border-radius: 6px; }"_s);
    auto *colRezultate = new QVBoxLayout(m_rezultate);
    m_listaRezultate = new kit::ListaCarduri(m_rezultate);
    m_listaRezultate->setObjectName(u"listaRezultate"_s);
    m_listaRezultate->setAccessibleName(u"Cadre găsite"_s);
    m_listaRezultate->setMaximumHeight(190);
    // The row number is used directly as an index into m_gasite, so _deseneazaRezultate must add
    // the rows in the same order and without skipping any. A change to m_gasite has to be followed
    // by a redraw for the same reason.
    connect(m_listaRezultate, &kit::ListaCarduri::deschide, this, [this](int rand) { _selecteaza(m_gasite.at(rand)); });
    colRezultate->addWidget(m_listaRezultate);
    colRezultate->addWidget(kit::linieSeparare(m_rezultate));
    // One row in two looks: the action in bold green, and under it, small and grey, when to use it.
    const QColor verde = QColor::fromRgba(0xFF2E7D32);
    auto *adauga = new kit::CardClic(m_rezultate);
    adauga->setObjectName(u"adaugaNou"_s);
    adauga->setAccessibleName(u"Adaugă un cadru didactic nou…"_s);
    auto *randNou = new QHBoxLayout(adauga);
    randNou->setContentsMargins(8, 6, 8, 6);
    auto *iconNou = new QLabel(adauga);
    iconNou->setPixmap(kit::pixmapPictograma(u"person_add"_s, verde, 18));
    randNou->addWidget(iconNou, 0, Qt::AlignTop);
    auto *texteNou = new QVBoxLayout;
    texteNou->setSpacing(0);
    auto *titluNou = new QLabel(u"Adaugă un cadru didactic nou…"_s, adauga);
    titluNou->setObjectName(u"adaugaNouTitlu"_s);
    kit::textInCuloare(titluNou, verde);
    kit::fontLaMarime(titluNou, 13, kit::Greutate::bold);
    texteNou->addWidget(titluNou);
    auto *motivNou = new QLabel(u"Dacă persoana nu există în baza judeţului"_s, adauga);
    motivNou->setObjectName(u"adaugaNouMotiv"_s);
    kit::ton(motivNou, kit::Ton::secundar);
    kit::fontLaMarime(motivNou, 11);
    texteNou->addWidget(motivNou);
    randNou->addLayout(texteNou, 1);
    // This row sits outside the list of results, so it stays available when a search finds nobody
    // and when it fails.
    adauga->onClick = [this] { kit::ruleazaFundal(_adaugaNou()); };
    colRezultate->addWidget(adauga);
    cp->addWidget(m_rezultate);
    col->addWidget(m_cautarePanou);

    connect(m_text, &QLineEdit::textChanged, this, [this](const QString &t) { _laScris(t); });
    // The text is read when the timer fires, not when it was started, so the request carries the
    // latest wording.
    connect(m_temporizator, &QTimer::timeout, this, [this] { kit::ruleazaFundal(_cauta(m_text->text().trimmed())); });
    connect(m_vacant, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegePost(true)); });
    connect(m_rezervat, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegePost(false)); });
    _deseneaza();
}

CautaCadruField::~CautaCadruField()
{
    m_temporizator->stop();
}

QString CautaCadruField::eroareCautare() const
{
    return m_eroareCautare;
}

// Switches between the card and the search panel. It only stores and redraws and does not run the
// callback, so an owner may call it from within that callback without a loop.
void CautaCadruField::setSelectat(std::optional<QJsonObject> selectat)
{
    m_selectat = std::move(selectat);
    _deseneaza();
}

// The selected record as compact JSON text, or an empty string when nobody is selected.
QString CautaCadruField::cadruAles() const
{
    return m_selectat ? QString::fromUtf8(QJsonDocument(*m_selectat).toJson(QJsonDocument::Compact)) : QString();
}

// Decides for each change of the text whether a search is due. From two letters on it only
// restarts the timer, and earlier results stay on screen until the new ones come. Below that it
// resets the search at once. Outer spaces do not count: "a " has one letter and clears the
// results.
void CautaCadruField::_laScris(const QString &text)
{
    m_temporizator->stop();
    if (text.trimmed().size() >= 2) {
        m_temporizator->start();
        return;
    }
    ++m_cerere;   // a reply still on its way is stale now
    m_gasite.clear();
    m_arataRezultate = false;
    m_eroareCautare.clear();
    _deseneaza();
}

// Asks the server for matching people and keeps the answer only if it is still wanted. Failures go
// to the line under the search box, not to a passing notice, and stay there until the next search
// or reset.
QCoro::Task<> CautaCadruField::_cauta(QString text)
{
    // Each search takes a number and keeps it in its frame. If search 4 is still waiting when
    // search 5 starts, m_cerere is 5 and the answer to 4 no longer matches, so slow answers cannot
    // replace newer ones. _laScris and _selecteaza raise the number without searching, which
    // discards a pending answer in the same way.
    const int cerere = ++m_cerere;
    m_seCauta = true;
    m_eroareCautare.clear();
    _deseneaza();
    QPointer<CautaCadruField> self(this);
    try {
        QList<QJsonObject> randuri = co_await ApiService::instance().incadrareCadre(m_idAn, text);
        if (!self)
            co_return;
        // Cleared even when the answer is no longer wanted: an emptied field starts no further
        // search that would take the ring away.
        m_seCauta = false;
        // A later search (or an emptied field) makes this reply stale.
        if (cerere == m_cerere) {
            m_gasite = std::move(randuri);
            m_arataRezultate = true;
        }
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_seCauta = false;
        if (cerere == m_cerere) {
            // The results panel opens on failure too, which keeps the row for adding a new person
            // within reach.
            m_arataRezultate = true;
            m_eroareCautare = mesajCadru(e);
        }
    }
    _deseneaza();
}

// Selects the county's vacant or reserved post as if it had been picked from the results. It asks
// with an empty text and a final true argument, and postFictiv then picks the right record. While
// it waits, m_seCauta keeps both post buttons disabled, so the two requests cannot overlap.
QCoro::Task<> CautaCadruField::_alegePost(bool vacant)
{
    m_seCauta = true;
    _deseneaza();
    QPointer<CautaCadruField> self(this);
    try {
        const QList<QJsonObject> randuri = co_await ApiService::instance().incadrareCadre(m_idAn, QString(), true);
        if (!self)
            co_return;
        m_seCauta = false;
        const std::optional<QJsonObject> post = incadrare::postFictiv(randuri, vacant);
        // A county may not have defined the post yet. The notice then names the fictive CNP to
        // look for, 1 for vacant and 2 for reserved, and the selection stays as it was.
        if (!post) {
            _deseneaza();
            kit::snack(window(), vacant ? u"Judeţul nu are încă definit postul VACANT (cadru fictiv cu CNP 1)."_s
                                        : u"Judeţul nu are încă definit postul REZERVAT (cadru fictiv cu CNP 2)."_s);
            co_return;
        }
        _selecteaza(*post);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_seCauta = false;
        _deseneaza();
        kit::snack(window(), mesajCadru(e), QColor::fromRgba(kRosuCadru));
    }
}

// Ends the search and reports the chosen record. The record is taken by value on purpose: the
// list's handler passes an element of m_gasite, which is cleared below before the callback runs,
// and a reference would then point at a destroyed object.
void CautaCadruField::_selecteaza(QJsonObject record)
{
    m_temporizator->stop();
    // A search still waiting for its answer must not reopen the results after a choice was made.
    ++m_cerere;
    {
        // Without the blocker, clearing the box would run _laScris, which resets the same state
        // and redraws a second time.
        const QSignalBlocker b(m_text);
        m_text->clear();
    }
    m_gasite.clear();
    m_arataRezultate = false;
    _deseneaza();
    // The callback comes last, so an owner that calls setSelectat from it finds the search already
    // reset.
    if (m_laSchimbare)
        m_laSchimbare(record);
}

// Opens the form for a new person with the searched text as its start, and selects the person if
// one was added. The result is read before the dialog is released, and a cancelled form leaves the
// search as it was.
QCoro::Task<> CautaCadruField::_adaugaNou()
{
    QPointer<CautaCadruField> self(this);
    auto *d = new DialogCadruNou(m_idAn, m_lookups, m_text->text().trimmed(), this);
    const int raspuns = co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    const std::optional<QJsonObject> r = d->rezultat();
    d->deleteLater();
    if (raspuns == QDialog::Accepted && r)
        _selecteaza(*r);
}

// Opens the personal data of the selected person. Without a readable id_cadre there is nothing to
// load, so the click does nothing.
QCoro::Task<> CautaCadruField::_editeazaDate()
{
    const std::optional<int> id = m_selectat ? intSauNul(m_selectat->value(u"id_cadre"_s)) : std::nullopt;
    if (!id)
        co_return;
    QPointer<CautaCadruField> self(this);
    auto *d = new DialogDatePersonale(m_idAn, *id, m_lookups, true, this);
    co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    const std::optional<QJsonObject> r = d->rezultat();
    d->deleteLater();
    // The dialog's reply code is not used: any record it holds is passed on, even if only loaded.
    // The owner thereby also gets changes that were saved before the dialog was closed.
    if (r && m_laSchimbare)
        m_laSchimbare(*r);
}

// Shows one of two faces: the card when someone is selected, the search panel otherwise. The card
// branch returns early, so the search widgets are refreshed only while they are the visible face.
void CautaCadruField::_deseneaza()
{
    m_card->setVisible(m_selectat.has_value());
    m_cautarePanou->setVisible(!m_selectat.has_value());
    if (m_selectat) {
        m_cautareAratata = false;
        const bool post = incadrare::estePost(*m_selectat);
        const QString culoare = post ? u"#E65100"_s : u"#1565C0"_s;
        // The backgrounds repeat the border colours in decimal with a low alpha: E65100 is 230,
        // 81, 0 and 1565C0 is 21, 101, 192.
        m_card->setStyleSheet(u"#card { border: 1px solid %1; border-radius: 6px; background: %2; }"_s.arg(
            culoare, post ? u"rgba(230,81,0,15)"_s : u"rgba(21,101,192,15)"_s));
        m_cardIcon->setPixmap(kit::pixmapPictograma(post ? u"work"_s : u"person"_s, QColor(culoare), 22));
        m_cardNume->setText(incadrare::numeAfisat(*m_selectat, true, u"—"_s));
        kit::textInCuloare(m_cardNume, QColor(culoare));
        m_cardNume->setStyleSheet(u"font-weight:bold;font-size:14px;"_s);
        const QString cnp = json::text(*m_selectat, u"CNP");
        m_cardCnp->setText(u"CNP "_s + (cnp.isEmpty() ? u"—"_s : cnp));
        // A fictive post has no personal data worth showing or editing, so both the CNP line and
        // the edit button are hidden for it.
        m_cardCnp->setVisible(!post);
        m_cardEdit->setVisible(!post);
        return;
    }
    // Focus is taken only when the panel replaces the card, not at each redraw. This method also
    // runs when a search starts or ends, and would then pull the cursor away from wherever the
    // user had moved it.
    if (!m_cautareAratata)
        m_text->setFocus();
    m_cautareAratata = true;
    m_inel->setVisible(m_seCauta);
    // The clear control and the ring share the right end of the box, so the control gives way
    // while a search runs. It also hides when there is nothing to clear.
    m_sterge->setVisible(!m_seCauta && !m_text->text().isEmpty());
    m_vacant->setEnabled(!m_seCauta);
    m_rezervat->setEnabled(!m_seCauta);
    m_eroare->setText(m_eroareCautare);
    m_eroare->setVisible(!m_eroareCautare.isEmpty());
    m_rezultate->setVisible(m_arataRezultate);
    if (m_arataRezultate)
        _deseneazaRezultate();
}

// Turns m_gasite into list rows, one for one and in order, as the click handler's index requires.
// Fictive posts stand out with a bold orange title and carry no CNP line; a person without a CNP
// shows "—" there.
void CautaCadruField::_deseneazaRezultate()
{
    QList<kit::RandCard> randuri;
    randuri.reserve(m_gasite.size());
    for (const QJsonObject &r : std::as_const(m_gasite)) {
        const bool post = incadrare::estePost(r);
        kit::RandCard c;
        c.id = r.value(u"id_cadre"_s).toVariant();
        c.icon = post ? u"work"_s : u"person_outline"_s;
        c.culoareIcon = QColor::fromRgba(post ? kPortocaliuCadru : kAlbastruCadru);
        c.titlu = incadrare::numeAfisat(r, true, u"—"_s);
        if (post) {
            c.titluBold = true;
            c.culoareTitlu = QColor::fromRgba(kPortocaliuCadru);
        } else {
            const QString cnp = json::text(r, u"CNP");
            c.subtitlu = u"CNP "_s + (cnp.isEmpty() ? u"—"_s : cnp);
        }
        randuri.append(std::move(c));
    }
    m_listaRezultate->setRanduri(std::move(randuri));
    m_listaRezultate->arataRanduri(u"Nicio persoană găsită în judeţ."_s);
}

} // namespace incadrare_ui
