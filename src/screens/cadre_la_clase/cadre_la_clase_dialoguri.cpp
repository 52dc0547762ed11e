/*
 * Builds the dialogs through which the teachers-per-class screen asks, warns and collects values.
 * A constructor lays out title, content and footer from the shared helpers at the top, and
 * accessors later read the widgets, so a caller must take its values while the dialog still
 * exists. Dialogs that save call subsolSalvare once their fields are filled, then give its button
 * and error line to setLocSalvare; their accept() overrides hold the dialog open until the fields
 * pass. The two report dialogs instead funnel changes through one refresh method, _arata or
 * _numara, which derives the confirming button's text and enabled state.
 */
#include "screens/cadre_la_clase/cadre_la_clase_dialoguri.h"

#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"
#include "widgets/garda_modificari.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/zona_derulata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace cadre_clase_ui {
namespace {

// `marime`: the text's size in the theme's scale (kit::fontLaMarime); 0 keeps the dialog's.
QLabel *textDialog(const QString &text, QWidget *parent, qreal marime = 0, const QString &stil = {})
{
    auto *l = new QLabel(text, parent);
    // Plain text keeps a `<` or `&` in a name from the database as typed; a QLabel left to itself
    // guesses whether a string is rich text and could render it as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    if (marime > 0)
        kit::fontLaMarime(l, marime);
    return l;
}

// Passes 0 for the theme size because the style sheet already sets 13pt; a size in both places
// would leave two sources for one font.
QLabel *titluDialog(const QString &text, QWidget *parent)
{
    return textDialog(text, parent, 0, u"font-weight:bold;font-size:13pt;"_s);
}

// Made empty and hidden, and a hidden widget takes no room in a layout, so the form grows only
// when arataEroare has something to say.
QLabel *eroareCamp(QWidget *parent)
{
    QLabel *l = textDialog(QString(), parent, 0, u"color:#C62828;"_s);
    l->setObjectName(u"eroareCamp"_s);
    l->hide();
    return l;
}

// Text and visibility both follow the optional, so a field that now passes loses its old message
// in the same call: std::nullopt clears the label and hides it.
void arataEroare(QLabel *l, const std::optional<QString> &mesaj)
{
    l->setText(mesaj.value_or(QString()));
    l->setVisible(mesaj.has_value());
}

QPushButton *buton(const QString &text, const QString &nume, const QString &stil, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    // Push buttons inside a QDialog are auto-default, which would let Enter in a text field press
    // this one. Turned off, it reacts only when it is pressed itself.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    if (!stil.isEmpty())
        b->setStyleSheet(stil);
    return b;
}

QDialogButtonBox *randButoane(QDialog *d, QVBoxLayout *layout)
{
    return kit::subsolDialog(d, layout);
}

// The click goes straight to reject(), so the result is QDialog::Rejected whatever label the
// caller chose. The object name stays "anuleaza" even where the text reads "Renunță".
QPushButton *anuleaza(QDialog *d, QDialogButtonBox *r, const QString &text = u"Anulează"_s)
{
    QPushButton *b = kit::butonSubsol(r, text, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    QObject::connect(b, &QPushButton::clicked, d, &QDialog::reject);
    return b;
}

// The proceeding button of a footer, filled by the footer itself.
QPushButton *proceda(QDialogButtonBox *r, const QString &text, const QString &nume)
{
    // No click is connected here. The caller decides whether the button means accept() or, as in
    // DialogNumeDuplicat, a done() code of its own.
    QPushButton *b = kit::butonSubsol(r, text, QDialogButtonBox::AcceptRole, nume);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The foot of a dialog that saves: the red line of a refused save, then "Anulează" and the
// filled button that accepts, at the right. The dialog places its save on the two.
struct SubsolSalvare
{
    // Already connected to accept(); the dialogs only set its default or enabled state and pass it
    // on to setLocSalvare.
    QPushButton *ok;
    QLabel *eroare;
};
SubsolSalvare subsolSalvare(QDialog *d, QVBoxLayout *layout, const QString &text, const QString &nume)
{
    // Added before the button row so that a refusal reads directly above the buttons.
    QLabel *eroare = kit::eroareSalvare(d);
    layout->addWidget(eroare);
    QDialogButtonBox *r = randButoane(d, layout);
    anuleaza(d, r);
    QPushButton *ok = proceda(r, text, nume);
    // accept() is virtual and the connection calls it through the object, so a dialog's override,
    // with its field checks, runs on this click.
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    // The foot comes once the fields hold what was loaded: Esc on a changed form asks first.
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(ok);
    return {ok, eroare};
}

// Adds a label with an edit under it and returns the edit empty; the caller fills it. `parent`
// should be the widget that carries `layout`, which in DialogFisaCadru is the scrolled form and
// not the dialog.
QLineEdit *camp(const QString &eticheta, const QString &nume, QVBoxLayout *layout, QWidget *parent)
{
    layout->addWidget(textDialog(eticheta, parent, 0, u"color:#424242;"_s));
    auto *e = new QLineEdit(parent);
    e->setObjectName(nume);
    layout->addWidget(e);
    return e;
}

// Blank counts as missing: "  " gives "Obligatoriu", while " A " passes because something is left
// after trimming. The accessors trim too, so what is checked is what gets saved.
std::optional<QString> obligatoriu(const QLineEdit *e)
{
    return e->text().trimmed().isEmpty() ? std::optional<QString>(u"Obligatoriu"_s) : std::nullopt;
}

QFrame *linie(QWidget *parent)
{
    auto *f = kit::linieSeparare(parent);
    return f;
}

} // namespace

DialogConfirmare::DialogConfirmare(const QString &titlu, const QString &text, const QString &textButon, bool rosu,
                                   QWidget *parent, int latime)
    : QDialog(parent)
{
    setObjectName(u"dialogConfirmare"_s);
    setWindowTitle(titlu);
    // Only a positive width fixes the dialog; the default 0 leaves the size to the layout.
    if (latime > 0)
        setFixedWidth(latime);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(titlu, this));
    QLabel *t = textDialog(text, this);
    t->setObjectName(u"textDialog"_s);
    layout->addWidget(t);
    QDialogButtonBox *r = randButoane(this, layout);
    anuleaza(this, r);
    QPushButton *ok = proceda(r, textButon, u"confirma"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // A destructive button is marked but not made the default here, so Enter is not pointed at it.
    // A harmless confirmation does take Enter.
    if (rosu)
        kit::marcheazaDistructiv(ok);
    else
        ok->setDefault(true);
}

DialogInfo::DialogInfo(const QString &titlu, const QString &text, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogInfo"_s);
    setWindowTitle(titlu);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(titlu, this));
    // QString::remove edits in place, so it works on a copy of the const text. It drops each
    // "Exception: " wherever it stands: "Exception: Clasa lipsește" is shown as "Clasa lipsește".
    QLabel *t = textDialog(QString(text).remove(u"Exception: "_s), this);
    t->setObjectName(u"textDialog"_s);
    // A word-wrapped label has no natural width; fixing it lets the layout work out the height a
    // long message needs.
    t->setFixedWidth(460);
    layout->addWidget(t);
    QPushButton *ok = proceda(randButoane(this, layout), u"Am înțeles"_s, u"amInteles"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setDefault(true);
}

// Fills the box with one row per entry of `clase`, in the same order, because clasaAleasa() turns
// the row index back into an entry of m_clase. Sorting or filtering the rows alone would save the
// wrong class. Classes already associated stay selectable but grey, and _alege then explains why
// they cannot be used.
DialogAsociere::DialogAsociere(const QJsonArray &clase, const QSet<int> &asociate, QWidget *parent)
    : kit::DialogSalvabil(parent), m_clase(clase), m_asociate(asociate)
{
    setObjectName(u"dialogAsociere"_s);
    setWindowTitle(u"Asociază la clasă"_s);
    setFixedWidth(440);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(u"Asociază la clasă"_s, this));
    layout->addWidget(textDialog(u"Clasa (din elevi_siiir)"_s, this, 0, u"color:#424242;"_s));
    m_clasa = new QComboBox(this);
    m_clasa->setObjectName(u"clasa"_s);
    auto *model = new QStandardItemModel(m_clasa);
    for (const QJsonValue &v : clase) {
        const QJsonObject c = v.toObject();
        const bool deja = asociate.contains(cadre_clase::ai(c.value(u"id_clasa")));
        // A row reads like "5A  (24 elevi)", with "  — deja asociat" after it when the teacher
        // already has the class.
        QString text = json::text(c, u"denumire_clasa") + u"  ("_s + json::text(c, u"nr_elevi") + u" elevi)"_s;
        if (deja)
            text += u"  — deja asociat"_s;
        auto *item = new QStandardItem(text);
        if (deja)
            item->setForeground(QColor(0x9E9E9E));
        model->appendRow(item);
    }
    m_clasa->setModel(model);
    // Setting a model makes QComboBox pick a first row by itself. Going back to -1 brings up the
    // placeholder and forces a deliberate choice; the change signal is not connected yet, so
    // _alege does not run for either step.
    m_clasa->setCurrentIndex(-1);
    m_clasa->setPlaceholderText(u"Alege clasa"_s);
    layout->addWidget(m_clasa);
    m_eroare = eroareCamp(this);
    m_eroare->setMaximumHeight(40);
    layout->addWidget(m_eroare);
    m_denumire = camp(u"Denumirea afișată cadrului la notare (editabilă)"_s, u"denumire"_s, layout, this);
    layout->addWidget(textDialog(u"Se poate modifica; asta vede cadrul didactic."_s, this, 0, u"color:#757575;"_s));
    const SubsolSalvare subsol = subsolSalvare(this, layout, u"Asociază"_s, u"asociaza"_s);
    m_asociaza = subsol.ok;
    // Nothing is chosen at the start, so there is nothing to save; _alege enables the button
    // later.
    m_asociaza->setEnabled(false);
    m_asociaza->setDefault(true);
    setLocSalvare(m_asociaza, subsol.eroare);
    // Connected last because _alege writes to the name field, the error line and the button, which
    // must all exist by then.
    connect(m_clasa, &QComboBox::currentIndexChanged, this, &DialogAsociere::_alege);
}

// Runs at each change of class and puts that class's own name into the name field, replacing
// anything typed for the previous one. With index -1 clasaAleasa() gives an empty object, so the
// field has no class to name.
void DialogAsociere::_alege(int index)
{
    const QJsonObject c = clasaAleasa();
    m_denumire->setText(json::text(c, u"denumire_clasa"));
    const bool deja = index >= 0 && m_asociate.contains(cadre_clase::ai(c.value(u"id_clasa")));
    arataEroare(m_eroare, deja ? std::optional<QString>(u"Cadrul este deja asociat la această clasă în acest an școlar."_s)
                               : std::nullopt);
    // Two conditions must hold: a row is chosen and its class is not yet associated. Since this is
    // also the default button, disabling it keeps Enter from saving a duplicate.
    m_asociaza->setEnabled(index >= 0 && !deja);
}

// Gives an empty object when no row is chosen or the index lies outside m_clase, so callers need
// no range check of their own.
QJsonObject DialogAsociere::clasaAleasa() const
{
    const int i = m_clasa->currentIndex();
    return i >= 0 && i < m_clase.size() ? m_clase.at(i).toObject() : QJsonObject();
}

// Returned untrimmed and possibly empty; the screen trims it and falls back on the class's own
// name when nothing is left.
QString DialogAsociere::denumire() const
{
    return m_denumire->text();
}

DialogDenumire::DialogDenumire(const QString &clasa, QWidget *parent) : kit::DialogSalvabil(parent)
{
    setObjectName(u"dialogDenumire"_s);
    setWindowTitle(u"Denumire clasă (afișată la notare)"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(u"Denumire clasă (afișată la notare)"_s, this));
    // The edit is filled before subsolSalvare is called, so the current name counts as the loaded
    // state and not as a change by the user.
    m_text = new QLineEdit(clasa, this);
    m_text->setObjectName(u"denumire"_s);
    layout->addWidget(m_text);
    m_text->setFocus();
    const SubsolSalvare subsol = subsolSalvare(this, layout, u"Salvează"_s, u"salveaza"_s);
    subsol.ok->setDefault(true);
    setLocSalvare(subsol.ok, subsol.eroare);
}

QString DialogDenumire::text() const
{
    return m_text->text();
}

// A blank name leaves the dialog open without calling the base accept(), which is what leads to
// the save. The button stays enabled, so this check is what holds back an empty name.
void DialogDenumire::accept()
{
    if (!m_text->text().trimmed().isEmpty())
        kit::DialogSalvabil::accept();
}

// These three readers need _campuriNume to have run: until then the field pointers are null. A
// derived constructor therefore has to call it.
QString DialogNumeCadru::numele() const { return m_numele->text().trimmed(); }
QString DialogNumeCadru::iTata() const { return m_iTata->text().trimmed(); }
QString DialogNumeCadru::prenumele() const { return m_prenumele->text().trimmed(); }

// Adds the three fields in reading order at the point the caller has reached in its own layout.
// `cadru` is read only during the call. The keys read here are in capitals (NUMELE, I_TATA),
// unlike the lower-case ones that DialogFisaCadru::valori() writes.
void DialogNumeCadru::_campuriNume(QVBoxLayout *layout, QWidget *parinte, const QJsonObject *cadru)
{
    const auto campDin = [&](const QString &eticheta, const QString &nume, QStringView cheie) {
        QLineEdit *e = camp(eticheta, nume, layout, parinte);
        if (cadru)
            e->setText(json::text(*cadru, cheie));
        return e;
    };
    // A required name in capitals, its check's line under it.
    const auto obligatoriuMajuscule = [&](const QString &eticheta, const QString &nume, QStringView cheie,
                                          QLabel **eroare) {
        QLineEdit *e = campDin(eticheta, nume, cheie);
        // A hint for the input method, such as an on-screen keyboard, not a filter: text typed on
        // a hardware keyboard is not converted.
        e->setInputMethodHints(Qt::ImhUppercaseOnly);
        *eroare = eroareCamp(parinte);
        layout->addWidget(*eroare);
        return e;
    };
    m_numele = obligatoriuMajuscule(u"Numele *"_s, u"numele"_s, u"NUMELE", &m_eroareNumele);
    m_iTata = campDin(u"Inițiala tatălui"_s, u"iTata"_s, u"I_TATA");
    m_prenumele = obligatoriuMajuscule(u"Prenumele *"_s, u"prenumele"_s, u"PRENUMELE", &m_eroarePrenumele);
}

// Both error lines are refreshed before the result is worked out, so two empty names are marked
// together and not one per attempt.
bool DialogNumeCadru::_numeCompletat()
{
    arataEroare(m_eroareNumele, obligatoriu(m_numele));
    arataEroare(m_eroarePrenumele, obligatoriu(m_prenumele));
    return !obligatoriu(m_numele) && !obligatoriu(m_prenumele);
}

DialogCadruNou::DialogCadruNou(QWidget *parent) : DialogNumeCadru(parent)
{
    setObjectName(u"dialogCadruNou"_s);
    setWindowTitle(u"Adaugă cadru didactic"_s);
    setFixedWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(u"Adaugă cadru didactic"_s, this));
    m_cnp = camp(u"CNP *"_s, u"cnp"_s, layout, this);
    // Caps typing and pasting at 13 characters. A shorter or malformed value can still be entered;
    // accept() sends it to the validator.
    m_cnp->setMaxLength(13);
    m_cnp->setInputMethodHints(Qt::ImhDigitsOnly);
    m_eroareCnp = eroareCamp(this);
    layout->addWidget(m_eroareCnp);
    // The name fields must come before the footer, both for their place on screen and because
    // subsolSalvare takes the fields as they stand.
    _campuriNume(layout, this);
    const SubsolSalvare subsol = subsolSalvare(this, layout, u"Adaugă"_s, u"adauga"_s);
    setLocSalvare(subsol.ok, subsol.eroare);
}

void DialogCadruNou::accept()
{
    const std::optional<QString> eroareCnp = CnpValidator::valideaza(cnp());
    arataEroare(m_eroareCnp, eroareCnp);
    // Kept in a variable of its own: written inside the condition, after the CNP test, it would be
    // skipped by short-circuit whenever the CNP is wrong, and empty names would stay unmarked
    // until the next try.
    const bool numeCompletat = _numeCompletat();
    if (!eroareCnp && numeCompletat)
        kit::DialogSalvabil::accept();
}

QString DialogCadruNou::cnp() const { return m_cnp->text().trimmed(); }

// Ends in one of three results read by the caller: "Anulează" or Esc gives Renunta, which equals
// QDialog::Rejected, and the other two buttons give 2 and 3. Neither uses 1, QDialog::Accepted, so
// a caller has to compare with the enum.
DialogNumeDuplicat::DialogNumeDuplicat(const QList<QJsonObject> &duplicate, const QString &cnp, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"dialogNumeDuplicat"_s);
    setWindowTitle(u"Există deja un cadru cu acest nume"_s);
    setFixedWidth(480);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(u"Există deja un cadru cu acest nume"_s, this));
    layout->addWidget(textDialog(u"În baza de date există deja:"_s, this));
    for (const QJsonObject &d : duplicate) {
        QLabel *l = textDialog(u"•  "_s + json::text(d, u"numele_prenumele"), this, 0, u"font-weight:bold;"_s);
        l->setObjectName(u"duplicat"_s);
        layout->addWidget(l);
    }
    layout->addWidget(textDialog(u"Ați introdus CNP-ul "_s + cnp
                                     + u". Dacă e aceeași persoană, nu o adăugați din nou — selectați-o pe cea existentă. "
                                       u"Adăugați doar dacă e altă persoană, cu același nume."_s,
                                 this));
    QDialogButtonBox *r = randButoane(this, layout);
    anuleaza(this, r);
    QPushButton *selectez = kit::butonSubsol(r, u"Selectez cadrul existent"_s, QDialogButtonBox::ActionRole,
                                             u"selectezExistent"_s);
    kit::varianta(selectez, kit::Varianta::contur);
    // done() closes the dialog with this code as its result; accept() could not tell the two
    // proceeding buttons apart.
    connect(selectez, &QPushButton::clicked, this, [this] { done(SelectezExistent); });
    QPushButton *adaug = proceda(r, u"E altă persoană — adaug"_s, u"adaugAltaPersoana"_s);
    connect(adaug, &QPushButton::clicked, this, [this] { done(AdaugAltaPersoana); });
}

DialogFisaCadru::DialogFisaCadru(const QJsonObject &cadru, QWidget *parent) : DialogNumeCadru(parent)
{
    setObjectName(u"dialogFisaCadru"_s);
    const QString titlu = u"Fișă cadru — CNP "_s + json::text(cadru, u"cnp_str");
    setWindowTitle(titlu);
    auto *exterior = new QVBoxLayout(this);
    exterior->addWidget(titluDialog(titlu, this));
    auto *zona = kit::zonaDerulata(this);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it. Title and footer go into the outer layout, so they stay in view while the fields scroll.
    auto *forma = new QWidget;
    forma->setFixedWidth(460);
    auto *layout = new QVBoxLayout(forma);
    _campuriNume(layout, forma, &cadru);
    layout->addWidget(linie(forma));
    m_email = camp(u"Email (recuperare parolă)"_s, u"email"_s, layout, forma);
    m_email->setText(json::text(cadru, u"EMAIL"));
    layout->addWidget(textDialog(u"Emailul pe care primește codul de resetare parolă."_s, forma, 0, u"color:#757575;"_s));
    m_telefon = camp(u"Telefon mobil (opțional)"_s, u"telefon"_s, layout, forma);
    m_telefon->setText(json::text(cadru, u"TEL_MOBIL"));
    m_telefon->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    layout->addWidget(textDialog(u"Adresă (opțional)"_s, forma, 0, u"color:#424242;"_s));
    m_adresa = new QPlainTextEdit(json::text(cadru, u"ADRESA_CORESPONDENTA"), forma);
    m_adresa->setObjectName(u"adresa"_s);
    // Two lines of text plus 14 pixels for frame and margins: at a line spacing of 16 this gives
    // 46. Longer addresses scroll inside the box.
    m_adresa->setFixedHeight(m_adresa->fontMetrics().lineSpacing() * 2 + 14);
    layout->addWidget(m_adresa);
    QPushButton *reset = buton(u"Resetează parola la "_s + QString::fromUtf16(cadre_clase::kParolaResetare),
                               u"resetParola"_s,
                               u"QPushButton{background:white;color:#C62828;border:1px solid #C62828;border-radius:4px;"
                               u"padding:8px 16px;}"_s,
                               forma);
    reset->setIcon(kit::pictograma(u"lock_reset"_s, QColor(0xC62828), 18));
    connect(reset, &QPushButton::clicked, this, &DialogFisaCadru::resetCerut);
    layout->addWidget(reset, 0, Qt::AlignLeft);
    layout->addWidget(textDialog(u"Folosește dacă a uitat parola ȘI emailul de recuperare."_s, forma, 0, u"color:#757575;font-size:8pt;"_s));
    zona->setWidget(forma);
    exterior->addWidget(zona, 1);
    // Placed after the record's values are in the fields, and in the outer layout, below the
    // scrolled form.
    const SubsolSalvare subsol = subsolSalvare(this, exterior, u"Salvează"_s, u"salveaza"_s);
    setLocSalvare(subsol.ok, subsol.eroare);
    resize(500, 560);
}

// Only the two names are required; email, telephone and address may be left blank.
void DialogFisaCadru::accept()
{
    if (_numeCompletat())
        kit::DialogSalvabil::accept();
}

// Builds the object that the save sends. The id comes from the caller because the dialog does not
// keep it. Blank fields are included as empty strings, so clearing an email is sent as a change
// and not left out.
QJsonObject DialogFisaCadru::valori(int idCadre) const
{
    return {{u"id_cadre"_s, idCadre},
            {u"numele"_s, numele()},
            {u"i_tata"_s, iTata()},
            {u"prenumele"_s, prenumele()},
            {u"email"_s, m_email->text().trimmed()},
            {u"tel_mobil"_s, m_telefon->text().trimmed()},
            {u"adresa"_s, m_adresa->toPlainText().trimmed()}};
}

DialogOptiuniRaport::DialogOptiuniRaport(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogOptiuniRaport"_s);
    setWindowTitle(u"Raport PDF — cadrele pe clase"_s);
    setFixedWidth(480);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(u"Raport PDF — cadrele pe clase"_s, this));
    layout->addWidget(textDialog(u"Lista cadrelor care predau la fiecare clasă, cu disciplinele folosite la notare și cele "
                                 u"definite de fiecare cadru, grupată pe clase, pentru a fi trimisă diriginților."_s,
                                 this, 13));
    // Makes a tick box with an optional grey note. `eticheta` receives the note's label only when
    // there is a note; with an empty `subtitlu` no label is made and the pointer stays as it was.
    const auto bifa = [this, layout](const QString &text, const QString &nume, bool stare, const QString &subtitlu,
                                     QLabel **eticheta = nullptr) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(nume);
        c->setChecked(stare);
        layout->addWidget(c);
        if (!subtitlu.isEmpty()) {
            QLabel *s = textDialog(subtitlu, this, 0, u"color:#757575;margin-left:24px;"_s);
            layout->addWidget(s);
            if (eticheta)
                *eticheta = s;
        }
        return c;
    };
    // The starting ticks are set before `toggled` is connected, so they do not reach m_optiuni.
    // They have to agree with the defaults of OptiuniRaport; a change to one needs the same change
    // in the other.
    m_deschide = bifa(u"Deschide PDF-ul complet (un singur fișier, toate clasele)"_s, u"deschide"_s, true, {});
    m_trimite = bifa(u"Trimite fiecărui diriginte, pe email, PDF-ul clasei lui"_s, u"trimite"_s, false,
                     u"un fișier separat per clasă, OBLIGATORIU fără CNP; emailul = cel declarat de cadru la recuperarea "
                     u"parolei; înainte de trimitere vezi lista și poți scoate clase"_s);
    layout->addWidget(linie(this));
    // The single space is there so that the note's label gets created and stored in m_subtitluCnp;
    // _arata writes the real text, which depends on the sending option.
    m_cnp = bifa(u"Afișează CNP-ul cadrelor"_s, u"cuCnp"_s, true, u" "_s, &m_subtitluCnp);
    m_paginaNoua = bifa(u"Fiecare clasă începe pe o pagină nouă"_s, u"paginaNoua"_s, true,
                        u"ca să poți da fiecărui diriginte doar pagina clasei lui"_s);
    m_doarValide = bifa(u"Doar cadrele cu acces activ (valid)"_s, u"doarValide"_s, false,
                        u"debifat = apar și cele cu acces dezactivat, marcate în Observații"_s);
    QDialogButtonBox *r = randButoane(this, layout);
    anuleaza(this, r, u"Renunță"_s);
    m_confirma = proceda(r, QString(), u"confirma"_s);
    connect(m_confirma, &QPushButton::clicked, this, &QDialog::accept);
    m_confirma->setDefault(true);
    // The first three options call _arata because the CNP box or the confirming button depends on
    // them. The last two change nothing that is displayed, so they are only stored.
    connect(m_deschide, &QCheckBox::toggled, this, [this](bool on) { m_optiuni.deschide = on; _arata(); });
    connect(m_trimite, &QCheckBox::toggled, this, [this](bool on) { m_optiuni.setTrimite(on); _arata(); });
    connect(m_cnp, &QCheckBox::toggled, this, [this](bool on) { m_optiuni.cuCnp = on; _arata(); });
    connect(m_paginaNoua, &QCheckBox::toggled, this, [this](bool on) { m_optiuni.paginaNoua = on; });
    connect(m_doarValide, &QCheckBox::toggled, this, [this](bool on) { m_optiuni.doarValide = on; });
    _arata();
}

// Shows m_optiuni on the widgets, never the other way round. Besides the toggles, the constructor
// calls it at the end to supply the confirming button's text, which was created empty.
void DialogOptiuniRaport::_arata()
{
    // Without the blocker setChecked would emit `toggled`, whose handler calls _arata again. It
    // lasts until the method returns.
    const QSignalBlocker blocare(m_cnp);
    m_cnp->setChecked(m_optiuni.cuCnp);
    m_cnp->setEnabled(!m_optiuni.cnpBlocat());
    m_subtitluCnp->setText(m_optiuni.cnpBlocat() ? u"blocat: varianta trimisă pe email este întotdeauna fără CNP"_s
                                                 : u"debifat = varianta fără CNP (pt. afișare / distribuire largă)"_s);
    m_confirma->setText(m_optiuni.trimite ? u"Continuă"_s : u"Generează PDF"_s);
    m_confirma->setIcon(m_optiuni.trimite ? kit::pictograma(u"send"_s, Qt::white, 18)
                                          : kit::pictograma(u"picture_as_pdf"_s, Qt::white, 18));
    m_confirma->setEnabled(m_optiuni.poateConfirma());
}

// Keeps its own copy of the entries and builds one card per entry in the same order; bifate()
// relies on that order to get from a ticked card back to its entry.
DialogVerificareTrimitere::DialogVerificareTrimitere(const QList<cadre_clase::IntrareTrimitere> &intrari,
                                                     const QString &subiect, const QString &corp, QWidget *parent)
    : QDialog(parent), m_intrari(intrari)
{
    setObjectName(u"dialogVerificareTrimitere"_s);
    const QString titlu = u"Verifică înainte de trimitere — un PDF per clasă, către diriginte"_s;
    setWindowTitle(titlu);
    resize(820, 560);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titluDialog(titlu, this));
    m_subiect = camp(u"Subiect (se adaugă automat „— clasa …\")"_s, u"subiect"_s, layout, this);
    m_subiect->setText(subiect);
    layout->addWidget(textDialog(u"Textul emailului"_s, this, 0, u"color:#424242;"_s));
    m_corp = new QPlainTextEdit(corp, this);
    m_corp->setObjectName(u"corp"_s);
    m_corp->setFixedHeight(120);
    layout->addWidget(m_corp);
    QLabel *nota = textDialog(u"Toate PDF-urile sunt FĂRĂ CNP. Fiecare email primește automat mențiunea că este doar "
                              u"pentru informare și că răspunsurile nu sunt citite."_s,
                              this, 12, u"color:#757575;"_s);
    nota->setObjectName(u"notaFaraCnp"_s);
    layout->addWidget(nota);
    layout->addWidget(linie(this));
    // One card a class (a school has up to 60): a class that cannot be sent has its box
    // unticked and held so, and says why in red.
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaVerificare"_s);
    QList<kit::RandCard> randuri;
    randuri.reserve(intrari.size());
    for (qsizetype k = 0; k < intrari.size(); ++k) {
        const cadre_clase::IntrareTrimitere &i = intrari.at(k);
        kit::RandCard r;
        // The card's id is its index, 0, 1, 2 and so on, so two entries for a class of the same
        // name still have different ids.
        r.id = QVariant::fromValue(k);
        r.titlu = i.clasa + u"   ·   "_s + i.diriginte;
        if (i.problema) {
            r.bifa = false;
            r.bifaInactiva = true;
            r.culoareTitlu = QColor(0x9E, 0x9E, 0x9E);
            r.subtitlu = *i.problema;
            r.culoareSubtitlu = QColor(0xC6, 0x28, 0x28);
        } else {
            r.bifa = i.bifat;
            r.subtitlu = i.email + u"   ·   "_s + QString::number(i.randuri.size()) + u" cadre"_s;
            r.culoareSubtitlu = QColor(0x61, 0x61, 0x61);
        }
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Nicio clasă de trimis."_s);
    // Should a tick land on an entry with a problem, it is taken back in the model first; counting
    // before that would include it in the number on the button.
    connect(m_lista, &kit::ListaCarduri::bifaComutata, this, [this](int rand, bool bifat) {
        if (bifat && rand >= 0 && rand < m_intrari.size() && m_intrari.at(rand).problema)
            m_lista->model()->setBifa(rand, false);
        _numara();
    });
    layout->addWidget(m_lista, 1);
    QDialogButtonBox *r = randButoane(this, layout);
    anuleaza(this, r, u"Renunță"_s);
    m_trimite = proceda(r, QString(), u"trimiteEmailuri"_s);
    m_trimite->setIcon(kit::pictograma(u"send"_s, Qt::white, 18));
    connect(m_trimite, &QPushButton::clicked, this, &QDialog::accept);
    m_trimite->setDefault(true);
    _numara();
}

// Recounts from the list's model each time and keeps no running total, so the number on the button
// and the entries that bifate() returns cannot drift apart. Twelve ticks give "Trimite 12
// emailuri"; none disables the button.
void DialogVerificareTrimitere::_numara()
{
    const qsizetype n = bifate().size();
    m_trimite->setText(u"Trimite "_s + QString::number(n) + u" emailuri"_s);
    m_trimite->setEnabled(n > 0);
}

// Pairs entry and card by index and stops at the shorter list. A card without a tick value counts
// as unticked. What is returned are the original entries, teacher rows included, ready for making
// the PDFs.
QList<cadre_clase::IntrareTrimitere> DialogVerificareTrimitere::bifate() const
{
    QList<cadre_clase::IntrareTrimitere> out;
    const QList<kit::RandCard> &randuri = m_lista->model()->randuri();
    for (qsizetype i = 0; i < m_intrari.size() && i < randuri.size(); ++i) {
        if (randuri.at(i).bifa.value_or(false))
            out.append(m_intrari.at(i));
    }
    return out;
}

QString DialogVerificareTrimitere::subiect() const { return m_subiect->text().trimmed(); }
QString DialogVerificareTrimitere::corp() const { return m_corp->toPlainText().trimmed(); }

} // namespace cadre_clase_ui
