/*
 * Builds one scrolling form for a client, either a firm or a person, and sends it to the server as
 * a new or an edited client. Starting values come from `FormularClient::din`; line fields are kept
 * by key in `m_linii`, growing ones in `m_texte`, and the kind and the two dates in members. Both
 * kinds' fields exist from the start, and `_arataTip` shows those of the current kind. On saving,
 * `formular()` gathers the values, `corpClient` checks them and turns them into a client, and
 * `_salveaza` sends it, closing the dialog only after the server accepts.
 */
#include "screens/contracte/client_form_dialog.h"

#include "core/ceas.h"
#include "foundation/api_errors.h"
#include "core/contracte/contracte_service.h"
#include "core/limite_data.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/dialog_simplu.h"
#include "widgets/alege_data.h"
#include "widgets/campuri_formular.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_crescator.h"
#include "widgets/text_eroare.h"
#include "widgets/verificare_camp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Keeps only the digits of what is typed or pasted, at most `max` of them (no limit below 0).
class DoarCifreClient final : public QValidator
{
public:
    DoarCifreClient(int max, QObject *parent) : QValidator(parent), m_max(max) {}
    // Rewrites the text in place and returns `Acceptable` whatever came in, so unwanted characters
    // vanish instead of blocking the edit. With "1a2b3" and the cursor at 4, the text becomes
    // "123" and the cursor 2, as two digits stood before it.
    State validate(QString &input, int &pos) const override
    {
        QString cifre;
        int inainte = 0;
        // `isDigit` also accepts the decimal digits of other scripts, hence the extra limit to
        // ASCII.
        for (int i = 0; i < input.size(); ++i)
            if (input.at(i).isDigit() && input.at(i).unicode() < 128) {
                cifre.append(input.at(i));
                if (i < pos)
                    ++inainte;
            }
        if (m_max >= 0)
            cifre.truncate(m_max);
        input = cifre;
        // The cut may have dropped digits before the cursor: 15 digits pasted with a limit of 13
        // would leave it at 15, past the end, so it moves to 13.
        pos = std::min(inainte, int(cifre.size()));
        return Acceptable;
    }

private:
    int m_max;
};

QLabel *titluSectiuneClient(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(u"sectiuneClient"_s);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-weight:bold;font-size:11pt;margin-top:8px;margin-bottom:8px;"_s);
    return l;
}

// The growing fields count their own height: no padding above or below their text.
const QString kStilCampClient = u"QLineEdit{border:1px solid #9E9E9E;border-radius:12px;padding:5px 8px;}"
                                u"QTextEdit{border:1px solid #9E9E9E;border-radius:12px;padding:0 6px;}"_s;

} // namespace

// The parameter is moved into `m_client`, so the body must read only the member. An empty
// `m_client` means a new client, here and later in `_salveaza`.
ClientFormDialog::ClientFormDialog(std::optional<Client> client, QWidget *parent)
    : QDialog(parent), m_client(std::move(client))
{
    setObjectName(u"clientFormDialog"_s);
    setWindowTitle(m_client ? u"Editează client"_s : u"Client nou"_s);
    const contracte::FormularClient f = contracte::FormularClient::din(m_client);
    // These three have no text field to live in. They must be set before the widgets are built,
    // because the segments read `m_tip` and `_butonData` shows the dates at once.
    m_tip = f.tip;
    m_dataNastere = f.dataNastere;
    m_dataEliberare = f.ciDataEliberare;

    auto *root = new QVBoxLayout(this);
    root->addWidget(kit::titluInDialog(windowTitle(), this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *pagina = new QWidget(scroll);
    // There is no horizontal bar, so the page has to fit: 580 pixels in a scroll area of at least
    // 600 leaves 20 for the vertical bar.
    pagina->setFixedWidth(580);
    pagina->setStyleSheet(kStilCampClient);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);

    // The kind. The page scrolls and lays its rows out at their minimum heights, which the
    // sheets below set (a smaller one squeezes a button to a strip).
    auto *segmente = new QWidget(pagina);
    auto *ls = new QHBoxLayout(segmente);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->setSpacing(0);
    m_segmente = new QButtonGroup(this);
    m_segmente->setExclusive(true);
    const std::pair<TipPersoana, std::pair<QString, QString>> tipuri[] = {
        {TipPersoana::pj, {u"Persoană juridică"_s, u"business"_s}}, {TipPersoana::pf, {u"Persoană fizică"_s, u"person"_s}}};
    for (const auto &[tip, text] : tipuri) {
        auto *b = new QPushButton(kit::pictograma(text.second, contracte_ui::kIndigo, 18), text.first, segmente);
        b->setObjectName(tip == TipPersoana::pj ? u"segmentPj"_s : u"segmentPf"_s);
        b->setCheckable(true);
        b->setChecked(tip == m_tip);
        kit::varianta(b, kit::Varianta::cip);
        b->setStyleSheet(u"QPushButton{min-height:28px;}"_s);
        m_segmente->addButton(b);
        ls->addWidget(b, 1);
        // A structured binding can't be captured by a lambda before C++20, so the kind is copied
        // to a plain variable first.
        const TipPersoana t = tip;
        // `clicked` comes from the user and not from `setChecked`, so `_arataTip` can set the
        // segments without calling `setTip` again.
        connect(b, &QPushButton::clicked, this, [this, t] { setTip(t); });
    }
    l->addWidget(segmente);

    // The label starts empty and its pointer is kept, because `_arataTip` writes a different title
    // for each kind.
    l->addWidget(_camp(QString(), _linie(u"denumire"_s, f.denumire), pagina, &m_titluNume));

    // A firm's codes.
    QWidget *pj = kit::randCampuri(pagina, {{_camp(u"CIF/CUI"_s, _linie(u"cif"_s, f.cif), pagina), 1},
                                            {_camp(u"Reg. comerț"_s, _linie(u"reg_com"_s, f.regCom), pagina), 1}});
    l->addWidget(pj);
    // Widgets in `m_doarPj` show only for a firm, those in `m_doarPf` only for a person. A new
    // field that belongs to one kind must be added to its list, or it stays visible for both.
    m_doarPj.append(pj);

    // A person's identity.
    QList<QWidget *> identitate;
    identitate.append(titluSectiuneClient(u"Identitate"_s, pagina));
    QLineEdit *cnp = _linie(u"cnp"_s, f.cnp);
    cnp->setValidator(new DoarCifreClient(13, cnp));
    cnp->setText(f.cnp);
    // Connected after the stored code is in the field, so that opening an existing client doesn't
    // complete the birth date and county over the saved ones.
    connect(cnp, &QLineEdit::textChanged, this, &ClientFormDialog::_autocompleteCnp);
    identitate.append(_camp(u"CNP (13 cifre)"_s, cnp, pagina));
    identitate.append(kit::randCampuri(pagina, {{_butonData(true, u"Data nașterii"_s, pagina), 1},
                                                {_camp(u"Naționalitate"_s, _linie(u"nationalitate"_s, f.nationalitate), pagina), 1}}));
    QLineEdit *seria = _linie(u"ci_seria"_s, f.ciSeria);
    // `setMaxLength` also shortens text already in the field, so the limit holds for a stored
    // series too.
    seria->setMaxLength(5);
    identitate.append(kit::randCampuri(pagina, {{_camp(u"CI seria"_s, seria, pagina), 1},
                                                {_camp(u"CI număr"_s, _linie(u"ci_numar"_s, f.ciNumar), pagina), 2}}));
    identitate.append(_camp(u"CI emitent (SPCLEP …)"_s, _linie(u"ci_emitent"_s, f.ciEmitent), pagina));
    identitate.append(_butonData(false, u"Data eliberării CI"_s, pagina));
    for (QWidget *w : identitate) {
        l->addWidget(w);
        m_doarPf.append(w);
    }

    // Address.
    l->addWidget(titluSectiuneClient(u"Adresă"_s, pagina));
    // A person's address is split into street and postcode, while a firm has the single free text
    // `adresa` below. Each is hidden for the other kind.
    QWidget *stradaPf = _camp(u"Stradă, nr., bl., sc., apt."_s, _linie(u"strada"_s, f.strada), pagina);
    l->addWidget(stradaPf);
    m_doarPf.append(stradaPf);
    // The locality is one field, placed beside the postcode for a person and alone for a firm.
    QLineEdit *localitate = _linie(u"localitate"_s, f.localitate);
    // One field serves both kinds because `m_linii` holds a single field per key. When the
    // postcode is hidden, the layout gives its third of the width to the locality.
    auto *cutieLocalitate = new QWidget(pagina);
    auto *lcl = new QHBoxLayout(cutieLocalitate);
    lcl->setContentsMargins(0, 0, 0, 0);
    lcl->setSpacing(10);
    QWidget *codPostal = _camp(u"Cod poștal"_s, _linie(u"cod_postal"_s, f.codPostal), cutieLocalitate);
    auto *adresa = new kit::TextCrescator(pagina);
    adresa->setObjectName(u"camp_adresa"_s);
    adresa->setText(f.adresa);
    adresa->setMinimumHeight(adresa->fontMetrics().lineSpacing() * 2 + 14);
    // Growing fields are not `QLineEdit`s, so they go in their own map, which `formular()` reads
    // by the same key.
    m_texte.insert(u"adresa"_s, adresa);
    QWidget *adresaPj = _camp(u"Adresă"_s, adresa, pagina);
    l->addWidget(adresaPj);
    m_doarPj.append(adresaPj);
    lcl->addWidget(codPostal, 1);
    lcl->addWidget(_camp(u"Localitate"_s, localitate, cutieLocalitate), 2);
    m_doarPf.append(codPostal);
    l->addWidget(cutieLocalitate);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Județ"_s, _linie(u"judet"_s, f.judet), pagina), 1},
                                           {_camp(u"Țara"_s, _linie(u"tara"_s, f.tara), pagina), 1}}));

    // Contact.
    l->addWidget(titluSectiuneClient(u"Contact"_s, pagina));
    QWidget *contact = _camp(u"Persoană de contact"_s, _linie(u"nume_contact"_s, f.numeContact), pagina);
    l->addWidget(contact);
    m_doarPj.append(contact);
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Telefon"_s, _linie(u"telefon"_s, f.telefon), pagina), 1},
                                           {_camp(u"Email"_s, _linie(u"email"_s, f.email), pagina), 1}}));

    // A person's professional data.
    QList<QWidget *> profesional;
    profesional.append(titluSectiuneClient(u"Date profesionale (opțional)"_s, pagina));
    profesional.append(_camp(u"Funcție (ex. Profesor matematică)"_s, _linie(u"functie"_s, f.functie), pagina));
    m_grad = new QComboBox(pagina);
    m_grad->setObjectName(u"gradDidactic"_s);
    // This entry carries no data, which is how `formular()` recognises that no grade was chosen.
    m_grad->addItem(u"—"_s);
    const std::pair<GradDidactic, QString> grade[] = {{GradDidactic::debutant, u"Debutant"_s},
                                                      {GradDidactic::definitiv, u"Definitiv"_s},
                                                      {GradDidactic::gradII, u"Gradul II"_s},
                                                      {GradDidactic::gradI, u"Gradul I"_s},
                                                      {GradDidactic::doctor, u"Doctor"_s}};
    for (const auto &[grad, text] : grade) {
        // The grade travels as an integer in the item's data, and `formular()` casts it back. The
        // position in the list therefore doesn't matter to what is saved.
        m_grad->addItem(text, int(grad));
        // The item just added is the last one: after "Gradul II" the count is 4, so index 3 is
        // selected. A client without a grade matches none and stays on the dash.
        if (f.grad == grad)
            m_grad->setCurrentIndex(m_grad->count() - 1);
    }
    profesional.append(kit::randCampuri(pagina, {{_camp(u"Cod COR"_s, _linie(u"cor"_s, f.cor), pagina), 1},
                                                 {_camp(u"Grad didactic"_s, m_grad, pagina), 2}}));
    QLineEdit *vechime = _linie(u"vechime_invatamant_ani"_s, f.vechime);
    // A limit of -1 filters out non-digits but leaves the length free.
    vechime->setValidator(new DoarCifreClient(-1, vechime));
    QLineEdit *ore = _linie(u"ore_saptamana"_s, f.ore);
    QLineEdit *salariu = _linie(u"salariu_brut"_s, f.salariu);
    // The hint only suggests a keyboard for input methods and blocks no character; the numbers are
    // checked by the rule further down.
    for (QLineEdit *e : {ore, salariu})
        e->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *cutieOre = new QWidget(pagina);
    auto *lo = new QVBoxLayout(cutieOre);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->setSpacing(2);
    lo->addWidget(_camp(u"Ore/săpt"_s, ore, cutieOre));
    // The label sits in the same column as its field, so the message appears right under it. The
    // live check and `_salveaza` both write to it.
    m_eroareOre = kit::eroareCamp(u"eroareOre"_s, cutieOre);
    lo->addWidget(m_eroareOre);
    auto *cutieSalariu = new QWidget(pagina);
    auto *lsal = new QVBoxLayout(cutieSalariu);
    lsal->setContentsMargins(0, 0, 0, 0);
    lsal->setSpacing(2);
    lsal->addWidget(_camp(u"Salariu brut (lei)"_s, salariu, cutieSalariu));
    m_eroareSalariu = kit::eroareCamp(u"eroareSalariu"_s, cutieSalariu);
    lsal->addWidget(m_eroareSalariu);
    profesional.append(kit::randCampuri(pagina, {{_camp(u"Vechime învățământ (ani)"_s, vechime, pagina), 1},
                                                 {cutieOre, 1},
                                                 {cutieSalariu, 1}}));
    for (QWidget *w : profesional) {
        l->addWidget(w);
        m_doarPf.append(w);
    }
    // A person's numbers, checked as typed; a firm sends none of them.
    const auto regulaNumar = [this](const QString &text) {
        // The kind is read at each check, not when the rule is made. An empty text means no error,
        // so a number left in a hidden field can't stop a firm from being saved.
        return m_tip == TipPersoana::pf ? contracte::motivNumarClient(text) : QString();
    };
    new kit::VerificareCamp(ore, u"Ore/săpt"_s, regulaNumar, m_eroareOre);
    new kit::VerificareCamp(salariu, u"Salariu brut (lei)"_s, regulaNumar, m_eroareSalariu);

    // Bank, code, notes.
    l->addWidget(titluSectiuneClient(u"Date bancare"_s, pagina));
    l->addWidget(kit::randCampuri(pagina, {{_camp(u"Banca"_s, _linie(u"banca"_s, f.banca), pagina), 1},
                                           {_camp(u"IBAN"_s, _linie(u"iban"_s, f.iban), pagina), 2}}));
    l->addWidget(_camp(u"Cod intern client (opțional)"_s, _linie(u"cod_client"_s, f.codClient), pagina));
    auto *note = new kit::TextCrescator(pagina, 2);
    note->setObjectName(u"camp_note"_s);
    note->setText(f.note);
    m_texte.insert(u"note"_s, note);
    l->addWidget(_camp(u"Note"_s, note, pagina));
    l->addStretch(1);
    scroll->setWidget(pagina);
    scroll->setMinimumWidth(600);
    root->addWidget(scroll, 1);

    m_eroare = kit::textEroare(u"eroareClient"_s, this);
    m_eroare->setStyleSheet(u"font-weight:bold;"_s);
    // This line is for a refusal by the server and stays hidden until `_salveaza` gets one.
    m_eroare->hide();
    root->addWidget(m_eroare);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleazaClient"_s);
    m_salveaza = butoane->addButton(m_client ? u"Salvează"_s : u"Adaugă"_s, QDialogButtonBox::AcceptRole);
    m_salveaza->setObjectName(u"salveazaClient"_s);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button starts the save and does not accept the dialog itself, since the form must stay
    // open if the check or the server says no.
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    root->addWidget(butoane);
    resize(640, 720);
    // Needs the segments, the title label, both visibility lists and the number checks, so it
    // comes after they are all built.
    _arataTip();
    // The guard comes last, once the fields exist and hold their starting values.
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(m_salveaza);
}

ClientFormDialog::~ClientFormDialog() = default;

// Creates a field and registers it under `cheie`, which also forms its object name: "cif" gives
// "camp_cif". Keys must be unique, as a second use would replace the first field in the map. The
// field has no parent yet; callers pass it on to `_camp`.
QLineEdit *ClientFormDialog::_linie(const QString &cheie, const QString &text)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(u"camp_"_s + cheie);
    m_linii.insert(cheie, e);
    return e;
}

// Returns the widget that holds both label and field, so that hiding it hides the two together.
// `titlu`, when given, receives the label for later changes.
QWidget *ClientFormDialog::_camp(const QString &eticheta, QWidget *camp, QWidget *parent, QLabel **titlu)
{
    return kit::cutieCamp(eticheta, camp, parent, titlu)->parentWidget();
}

// Makes the button that stands in for a date field, for the birth date or, with `nastere` false,
// for the card's issue date. The button must be stored in its member before `_arataData`, which
// looks it up there.
QWidget *ClientFormDialog::_butonData(bool nastere, const QString &eticheta, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(nastere ? u"dataNastere"_s : u"dataEliberare"_s);
    b->setIcon(kit::pictograma(u"calendar_today"_s, QColor(0x61, 0x61, 0x61), 18));
    // `_alegeData` reads this back as the title of the date picker.
    b->setProperty("eticheta", eticheta);
    (nastere ? m_butonNastere : m_butonEliberare) = b;
    connect(b, &QPushButton::clicked, this, [this, nastere] { kit::ruleazaFundal(_alegeData(nastere)); });
    QWidget *camp = _camp(eticheta, b, parent);
    _arataData(nastere);
    return camp;
}

// Shows the stored yyyy-MM-dd text as it is, or a prompt in grey when there is no date. Call it
// after each change of the member, since the button doesn't follow it by itself.
void ClientFormDialog::_arataData(bool nastere)
{
    QPushButton *b = nastere ? m_butonNastere : m_butonEliberare;
    const std::optional<QString> &data = nastere ? m_dataNastere : m_dataEliberare;
    b->setText(data.value_or(u"Alege data"_s));
    const QString stil = u"QPushButton{text-align:left;padding:5px 8px;border:1px solid #9E9E9E;border-radius:12px;"
                         u"background:white;font-weight:normal;min-height:20px;color:%1;}"_s;
    b->setStyleSheet(stil.arg(data ? u"#212121"_s : u"#9E9E9E"_s));
}

// Changes only the kind and what is visible. Text typed for the other kind stays in its hidden
// fields and is back after switching again.
void ClientFormDialog::setTip(TipPersoana tip)
{
    m_tip = tip;
    _arataTip();
}

void ClientFormDialog::_arataTip()
{
    const bool pf = m_tip == TipPersoana::pf;
    // In an exclusive group the checked button can't be unchecked directly. Going from firm to
    // person, `setChecked(false)` on the firm segment does nothing, and checking the person
    // segment then clears it.
    for (QAbstractButton *b : m_segmente->buttons())
        b->setChecked((b->objectName() == u"segmentPf") == pf);
    m_titluNume->setText(pf ? u"Nume și prenume *"_s : u"Denumire *"_s);
    for (QWidget *w : m_doarPj)
        w->setVisible(!pf);
    for (QWidget *w : m_doarPf)
        w->setVisible(pf);
    // The number rule depends on the kind, so the checks run again: an error shown for a person
    // must go when the form turns to a firm.
    for (kit::VerificareCamp *v : kit::verificari(this))
        v->verifica();
}

// Reads the hidden fields as well and passes the kind along with them, leaving it to `corpClient`
// to build the client from these values.
contracte::FormularClient ClientFormDialog::formular() const
{
    contracte::FormularClient f;
    // The id of the edited client is carried over; a new one has none.
    f.id = m_client ? m_client->id : std::nullopt;
    f.tip = m_tip;
    // The key must be one registered by `_linie`: for an unknown key the map returns a null
    // pointer, which is dereferenced here.
    const auto t = [this](const QString &cheie) { return m_linii.value(cheie)->text(); };
    f.denumire = t(u"denumire"_s);
    f.cif = t(u"cif"_s);
    f.regCom = t(u"reg_com"_s);
    f.codClient = t(u"cod_client"_s);
    f.adresa = m_texte.value(u"adresa"_s)->text();
    f.localitate = t(u"localitate"_s);
    f.judet = t(u"judet"_s);
    f.tara = t(u"tara"_s);
    f.numeContact = t(u"nume_contact"_s);
    f.telefon = t(u"telefon"_s);
    f.email = t(u"email"_s);
    f.banca = t(u"banca"_s);
    f.iban = t(u"iban"_s);
    f.note = m_texte.value(u"note"_s)->text();
    f.cnp = t(u"cnp"_s);
    f.ciSeria = t(u"ci_seria"_s);
    f.ciNumar = t(u"ci_numar"_s);
    f.ciEmitent = t(u"ci_emitent"_s);
    f.strada = t(u"strada"_s);
    f.codPostal = t(u"cod_postal"_s);
    f.nationalitate = t(u"nationalitate"_s);
    f.functie = t(u"functie"_s);
    f.cor = t(u"cor"_s);
    f.vechime = t(u"vechime_invatamant_ani"_s);
    f.ore = t(u"ore_saptamana"_s);
    f.salariu = t(u"salariu_brut"_s);
    f.dataNastere = m_dataNastere;
    f.ciDataEliberare = m_dataEliberare;
    const QVariant grad = m_grad->currentData();
    // The dash has no data and gives an invalid variant, saved as no grade. Testing the integer
    // instead would mix it up with a grade whose value is 0, as `toInt` returns 0 for it.
    f.grad = grad.isValid() ? std::optional<GradDidactic>(GradDidactic(grad.toInt())) : std::nullopt;
    return f;
}

// Runs at each change of the code and applies only what the helper returns. When it gives no date
// or county, the present ones stay, so deleting a digit doesn't clear them. The `contracte::`
// prefix is needed because this method hides the function of the same name.
void ClientFormDialog::_autocompleteCnp(const QString &cnp)
{
    QLineEdit *judet = m_linii.value(u"judet"_s);
    const contracte::CompletareCnp c = contracte::_autocompleteCnp(cnp, judet->text());
    if (c.dataNastere) {
        m_dataNastere = c.dataNastere;
        _arataData(true);
        // The date lives in a member and not in an input field, so the change is reported to the
        // guard by hand.
        if (m_garda)
            m_garda->marcheazaModificat();
    }
    if (c.judet)
        judet->setText(*c.judet);
}

QCoro::Task<> ClientFormDialog::_alegeData(bool nastere)
{
    QPointer<ClientFormDialog> self(this);
    // This reference points into the dialog and is used only before the `co_await`, after which
    // the dialog may no longer exist.
    const std::optional<QString> &data = nastere ? m_dataNastere : m_dataEliberare;
    const QDate stocata = data ? QDate::fromString(*data, u"yyyy-MM-dd"_s) : QDate();
    // A missing or unreadable date opens the picker on today: "1985-03-09" starts there, while an
    // empty text gives an invalid `QDate`.
    const QDate start = stocata.isValid() ? stocata : ceas::azi();
    const QString titlu = (nastere ? m_butonNastere : m_butonEliberare)->property("eticheta").toString();
    const LimiteData limite(QDate(1900, 1, 1), QDate(2100, 1, 1));
    const std::optional<QDate> aleasa = co_await kit::alegeZi(this, titlu, limite, start);
    // Ends both when the dialog was destroyed while the picker was open and when no day was
    // picked; in the second case the stored date is kept.
    if (!self || !aleasa)
        co_return;
    (nastere ? m_dataNastere : m_dataEliberare) = aleasa->toString(u"yyyy-MM-dd"_s);
    _arataData(nastere);
    m_garda->marcheazaModificat();
}

// Checks the form, sends it and then shows the outcome. Up to the `co_await` it works on the
// dialog directly; after it, only once `self` is known to be alive.
QCoro::Task<> ClientFormDialog::_salveaza()
{
    // A second call while an answer is awaited does nothing, so the same client isn't sent twice.
    if (m_salvare)
        co_return;
    QPointer<ClientFormDialog> self(this);
    m_eroare->hide();
    if (kit::opresteLaGreseala(this))
        co_return;
    const contracte::CorpClient corp = contracte::corpClient(formular());
    if (!corp.client) {
        // Errors about hours or salary go under their own field; the rest have no such label and
        // appear in a snack bar.
        if (corp.camp == contracte::CorpClient::Camp::ore || corp.camp == contracte::CorpClient::Camp::salariu) {
            QLabel *sub = corp.camp == contracte::CorpClient::Camp::ore ? m_eroareOre : m_eroareSalariu;
            sub->setText(corp.eroare);
            sub->show();
        } else {
            kit::snack(this, corp.eroare, contracte_ui::kRosu);
        }
        co_return;
    }
    // Set only after the checks have passed, so the early returns above have nothing to undo.
    m_salvare = true;
    m_salveaza->setEnabled(false);
    const Client client = *corp.client;
    QString refuz;
    std::optional<QString> exceptie;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    // The outcome is gathered in locals and shown after the block, because the dialog may be gone
    // once the answer arrives.
    try {
        QJsonObject raspuns;
        if (m_client)
            raspuns = co_await contracte::ContracteService::updateClient(client);
        else
            raspuns = co_await contracte::ContracteService::addClient(client);
        if (raspuns.value(u"success"_s) != QJsonValue(true))
            refuz = raspuns.value(u"message"_s).toString();
        // An empty `refuz` means success further down, so a refusal without a message needs a text
        // of its own. A reply of {"success": false} would otherwise close the dialog as if saved.
        if (refuz.isEmpty() && raspuns.value(u"success"_s) != QJsonValue(true))
            refuz = u"Salvarea a fost refuzată."_s;
    } catch (const std::exception &e) {
        exceptie = mesajEroare(e);
    }
    if (!self)
        co_return;
    // Unlocked before the outcome is examined, so that after an error or a refusal the user can
    // correct the form and try again.
    m_salvare = false;
    m_salveaza->setEnabled(true);
    // Either way the dialog stays open with what was typed.
    if (exceptie) {
        kit::snack(this, u"Eroare: "_s + *exceptie, contracte_ui::kRosu);
        co_return;
    }
    if (refuz.isEmpty()) {
        accept();
        co_return;
    }
    // A refusal stays on the form until the next attempt, which hides it at its start, while an
    // exception is shown in a snack bar.
    m_eroare->setText(u"Eroare: "_s + refuz);
    m_eroare->show();
}
