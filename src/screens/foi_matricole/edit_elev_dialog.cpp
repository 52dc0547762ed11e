/*
 * Builds one form for two cases, chosen by whether m_elev holds a pupil: editing sends the pupil's
 * id, adding sends a CNP. The constructor creates the fields, fills them and then keeps corp() as
 * the starting body, against which unsaved changes are measured. A click on save runs the checks,
 * locks the fields through _actualizeaza and awaits the API. Success closes the dialog with
 * accept(), while failure unlocks the same fields. m_inchis and a QPointer stop the coroutine from
 * touching a dialog that was closed or deleted meanwhile.
 */
#include "screens/foi_matricole/edit_elev_dialog.h"

#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/cnp_validator.h"
#include "core/foi_matricole/adauga_document_logica.h"
#include "core/foi_matricole/baza_proprie_logica.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "widgets/campuri_formular.h"
#include "widgets/dialog_data.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kVerdeSnackElev(0x4C, 0xAF, 0x50);
const QColor kRosuSnackElev(0xF4, 0x43, 0x36);

// A message line for under a field. It is hidden until a check fails, so valid fields leave no gap
// in the form.
QLabel *mesajSubCampElev(const QString &nume, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nume);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    kit::ton(l, kit::Ton::eroare);
    l->setStyleSheet(u"font-size: 9pt;"_s);
    l->hide();
    return l;
}

QLabel *titluSectiuneElev(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(u"font-weight:bold;font-size:9pt;margin-top:6px;"_s);
    kit::textInCuloare(l, QColor(0x9C, 0x27, 0xB0)); // purple
    return l;
}

} // namespace

// m_elev is set here and decides the mode for the dialog's whole life. A null api means the shared
// ApiService, kept by reference, so an api passed in must outlive the dialog.
EditElevDialog::EditElevDialog(std::optional<BazaProprieElev> elev, QWidget *parent, ApiFoiMatricole *api)
    : QDialog(parent), m_api(api ? *api : ApiService::instance()), m_elev(std::move(elev))
{
    setObjectName(u"editElevDialog"_s);
    setWindowTitle(_isEdit() ? u"Editează elev"_s : u"Adaugă elev manual"_s);
    setModal(true);
    setMaximumSize(640, 700);
    resize(600, 660);

    auto *layout = new QVBoxLayout(this);
    fm_ui::antetDialog(layout, _isEdit() ? u"edit"_s : u"person_add"_s, QColor(0x51, 0x2D, 0xA8), 26,
                       _isEdit() ? u"Editează elev"_s : u"Adaugă elev manual"_s, this);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroll);
    auto *g = new QGridLayout(form);
    int rand = 0;
    // Places two blocks side by side and moves to the next grid row. A null b leaves the right
    // column empty. Blocks that span both columns are added directly and advance rand themselves.
    auto doua = [&](QWidget *a, QWidget *b) {
        g->addWidget(a, rand, 0, Qt::AlignTop);
        if (b)
            g->addWidget(b, rand, 1, Qt::AlignTop);
        ++rand;
    };
    // A field under its caption, with the message of its check under it.
    auto bloc = [form](QWidget *camp, const QString &eticheta, QLabel *mesaj = nullptr) {
        QVBoxLayout *v = kit::cutieCamp(eticheta, camp, form);
        if (mesaj)
            v->addWidget(mesaj);
        // The grid needs a widget, not a layout, so the box that carries the layout is returned.
        return v->parentWidget();
    };
    // The caption is read back from the accessible name that _camp set, so the label text is
    // written once for each field.
    auto simplu = [&](QLineEdit *camp) { return bloc(camp, camp->accessibleName()); };
    // Also registers the field with its message label in m_obligatorii, which is the list
    // _valideaza walks. A field built with simplu is never checked for being empty. The label's
    // name comes from the field's: "nume" gives "nume_eroare".
    auto obligatoriu = [&](QLineEdit *camp) {
        QLabel *mesaj = mesajSubCampElev(camp->objectName() + u"_eroare"_s, form);
        m_obligatorii.append({camp, mesaj});
        return bloc(camp, camp->accessibleName(), mesaj);
    };

    _cnp = _camp(u"cnp"_s, u"CNP * (13 cifre)"_s, form);
    _cnp->setMaxLength(13);
    // The pattern accepts digits in any number, even none, so the field can be cleared and typed
    // step by step. A CNP that is too short is therefore not stopped here but left to
    // CnpValidator.
    _cnp->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), _cnp));
    _cnp->setInputMethodHints(Qt::ImhDigitsOnly);
    m_mesajCnp = mesajSubCampElev(u"mesajCnp"_s, form);
    auto *blocCnp = bloc(_cnp, _cnp->accessibleName(), m_mesajCnp);
    if (_isEdit()) {
        auto *indiciu = new QLabel(u"CNP-ul nu poate fi modificat"_s, blocCnp);
        indiciu->setObjectName(u"cnpFix"_s);
        kit::ton(indiciu, kit::Ton::secundar);
        indiciu->setStyleSheet(u"font-size: 9pt;"_s);
        blocCnp->layout()->addWidget(indiciu);
    }
    g->addWidget(blocCnp, rand++, 0, 1, 2);
    _nume = _camp(u"nume"_s, u"NUME *"_s, form);
    _initiala = _camp(u"initiala"_s, u"INITIALA TATĂLUI"_s, form);
    doua(obligatoriu(_nume), simplu(_initiala));
    _prenume1 = _camp(u"prenume1"_s, u"PRENUME1 *"_s, form);
    g->addWidget(obligatoriu(_prenume1), rand++, 0, 1, 2);
    _prenume2 = _camp(u"prenume2"_s, u"PRENUME2"_s, form);
    _prenume3 = _camp(u"prenume3"_s, u"PRENUME3"_s, form);
    doua(simplu(_prenume2), simplu(_prenume3));
    _loc = _camp(u"loc"_s, u"Localitatea nașterii"_s, form);
    doua(bloc(_campData(form), u"Data nașterii (DD-MM-YYYY)"_s), simplu(_loc));
    _nat = _camp(u"nat"_s, u"Naționalitate"_s, form);
    g->addWidget(simplu(_nat), rand++, 0, 1, 2);
    g->addWidget(titluSectiuneElev(u"Registru matricol"_s, form), rand++, 0, 1, 2);
    auto *matricol = new QHBoxLayout;
    _nr = _camp(u"nr"_s, u"NUMĂR"_s, form);
    _vol = _camp(u"vol"_s, u"VOLUM"_s, form);
    _pag = _camp(u"pag"_s, u"PAGINA"_s, form);
    for (QLineEdit *e : {_nr, _vol, _pag})
        matricol->addWidget(simplu(e));
    g->addLayout(matricol, rand++, 0, 1, 2);
    g->addWidget(titluSectiuneElev(u"Liceal — filieră / profil / specializare (din raportul 400)"_s, form), rand++, 0,
                 1, 2);
    _filiera = _camp(u"filiera"_s, u"Filiera"_s, form);
    _profil = _camp(u"profil"_s, u"Profil"_s, form);
    doua(simplu(_filiera), simplu(_profil));
    _spec = _camp(u"spec"_s, u"Specializare/Calificare"_s, form);
    _domeniu = _camp(u"domeniu"_s, u"Domeniu"_s, form);
    doua(simplu(_spec), simplu(_domeniu));
    // The empty row after the last one takes the spare height, which keeps the fields together at
    // the top.
    g->setRowStretch(rand, 1);
    scroll->setWidget(form);
    layout->addWidget(scroll, 1);

    // Values the pupil lacks become empty texts. _data already exists at this point because
    // _campData created it while the grid was built.
    if (m_elev) {
        const BazaProprieElev &e = *m_elev;
        _cnp->setText(QString::number(e.cnp));
        _nume->setText(e.nume);
        _initiala->setText(e.initialaTatalui.value_or(QString()));
        _prenume1->setText(e.prenume1);
        _prenume2->setText(e.prenume2.value_or(QString()));
        _prenume3->setText(e.prenume3.value_or(QString()));
        _data->setText(baza_proprie::dataPentruDialog(e.dataNasterii));
        _loc->setText(e.localitateNasterii.value_or(QString()));
        _vol->setText(e.volumul.value_or(QString()));
        _nr->setText(e.numarul.value_or(QString()));
        _pag->setText(e.pagina.value_or(QString()));
        _filiera->setText(e.filiera.value_or(QString()));
        _profil->setText(e.profil.value_or(QString()));
        _spec->setText(e.specializareCalificare.value_or(QString()));
        _domeniu->setText(e.domeniu.value_or(QString()));
    }
    // The default goes to a new pupil and also to an existing one without a nationality, for whom
    // the next save then sends it.
    _nat->setText(m_elev && m_elev->nationalitate ? *m_elev->nationalitate : u"Română"_s);
    // Checks the CNP while it is typed. An empty field shows no message yet; that it is required
    // is said on save. The last result stays in m_eroareCnp, which _valideaza consults too.
    connect(_cnp, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (_isEdit())
            return;
        m_eroareCnp = text.isEmpty() ? std::nullopt : CnpValidator::valideaza(text);
        m_mesajCnp->setText(m_eroareCnp.value_or(QString()));
        m_mesajCnp->setVisible(m_eroareCnp.has_value());
    });

    const fm_ui::ButoaneDialog butoane = fm_ui::butoaneDialog(_isEdit() ? u"Salvează"_s : u"Adaugă"_s, this);
    m_renunta = butoane.renunta;
    m_salveaza = butoane.salveaza;
    layout->addWidget(butoane.subsol);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { _salveaza(); });
    // The picked birth date counts too, so the body is what tells an edit.
    m_corpInitial = corp();
    auto *garda = new kit::GardaModificari(this, [this] { return corp() != m_corpInitial; });
    garda->setButonSalvare(m_salveaza);
    _actualizeaza();
}

EditElevDialog::~EditElevDialog() = default;

// Accepting and rejecting both end here. The flag is set first, so that an answer arriving between
// the close and the deletion finds the dialog marked as closed.
void EditElevDialog::done(int r)
{
    m_inchis = true;
    QDialog::done(r);
}

QLineEdit *EditElevDialog::_camp(const QString &nume, const QString &eticheta, QWidget *parent)
{
    auto *camp = new QLineEdit(parent);
    camp->setObjectName(nume);
    camp->setToolTip(eticheta);
    camp->setAccessibleName(eticheta);
    return camp;
}

// The date field is read-only, so its text comes from the prefill or the calendar button and is
// never typed.
QWidget *EditElevDialog::_campData(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    _data = _camp(u"data"_s, u"Data nașterii (DD-MM-YYYY)"_s, w);
    _data->setReadOnly(true);
    m_calendar = new QToolButton(w);
    m_calendar->setObjectName(u"calendar"_s);
    m_calendar->setIcon(kit::pictograma(u"calendar_today"_s, QColor(0x51, 0x2D, 0xA8), 18));
    m_calendar->setToolTip(u"Alege data nașterii"_s);
    connect(m_calendar, &QToolButton::clicked, this, &EditElevDialog::_alegeData);
    h->addWidget(_data, 1);
    h->addWidget(m_calendar);
    return w;
}

void EditElevDialog::_alegeData()
{
    // The calendar opens on the date in the field, or on 1 January 2010 when the text gives no
    // date. The choice is limited to the days from 1 January 1950 to today.
    const QDate start = baza_proprie::dataDinCamp(_data->text()).value_or(QDate(2010, 1, 1));
    auto *dialog = new kit::DialogData(u"Data nașterii"_s, LimiteData(QDate(1950, 1, 1), ceas::azi()), start, this);
    dialog->setObjectName(u"dialogDataNasterii"_s);
    // Writes the day in the form the caption promises: 7 March 2011 becomes "07-03-2011".
    connect(dialog, &kit::DialogData::aleasa, this,
            [this](QDate zi) { _data->setText(zi.toString(u"dd-MM-yyyy"_s)); });
    // open() returns at once; the field changes later, when the signal arrives.
    dialog->open();
}

// Goes through all the checks without stopping at the first failure, so the user sees each message
// at once. Fields that pass have their earlier message cleared.
bool EditElevDialog::_valideaza()
{
    bool valid = true;
    for (const auto &[camp, mesaj] : std::as_const(m_obligatorii)) {
        // Spaces alone count as empty, in line with corp(), which trims before sending.
        const bool gol = camp->text().trimmed().isEmpty();
        mesaj->setText(gol ? u"Câmp obligatoriu"_s : QString());
        mesaj->setVisible(gol);
        valid = valid && !gol;
    }
    // An existing pupil's CNP is locked and is not sent, so it is not checked either.
    if (!_isEdit()) {
        const QString cnp = _cnp->text();
        const std::optional<QString> eroare =
            cnp.isEmpty() ? std::optional<QString>(u"CNP obligatoriu"_s) : CnpValidator::valideaza(cnp);
        m_mesajCnp->setText(eroare.value_or(QString()));
        m_mesajCnp->setVisible(eroare.has_value());
        valid = valid && !eroare && !m_eroareCnp;
    }
    return valid;
}

void EditElevDialog::_actualizeaza()
{
    // The search is recursive and includes _cnp, so the loop would unlock it for an existing
    // pupil. The next statement corrects that and must stay after the loop.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setEnabled(!m_saving);
    _cnp->setEnabled(!m_saving && !_isEdit());
    m_calendar->setEnabled(!m_saving);
    m_renunta->setEnabled(!m_saving);
    m_salveaza->setEnabled(!m_saving);
    fm_ui::arataSalvarea(m_salveaza, m_saving);
}

// Used both for the request and for spotting unsaved changes, so a space added at the end of a
// field is not a change. Empty optional fields are sent as empty strings, not left out.
QJsonObject EditElevDialog::corp() const
{
    const auto t = [](const QLineEdit *e) { return e->text().trimmed(); };
    QJsonObject corp{
        {u"nume"_s, t(_nume)},
        {u"initiala_tatalui"_s, t(_initiala)},
        {u"prenume1"_s, t(_prenume1)},
        {u"prenume2"_s, t(_prenume2)},
        {u"prenume3"_s, t(_prenume3)},
        {u"data_nasterii"_s, t(_data)},
        {u"localitate_nasterii"_s, t(_loc)},
        {u"nationalitate"_s, t(_nat)},
        {u"volumul"_s, t(_vol)},
        {u"numarul"_s, t(_nr)},
        {u"pagina"_s, t(_pag)},
        {u"filiera"_s, t(_filiera)},
        {u"profil"_s, t(_profil)},
        {u"specializare_calificare"_s, t(_spec)},
        {u"domeniu"_s, t(_domeniu)},
    };
    // The id names the row to edit; a new pupil has none and sends the CNP as a number. Thirteen
    // digits do not fit in 32 bits, hence toLongLong. An empty field gives 0, which is what the
    // starting body of a new pupil holds.
    if (m_elev)
        corp.insert(u"id_baza"_s, m_elev->idBaza);
    else
        corp.insert(u"cnp"_s, t(_cnp).toLongLong());
    return corp;
}

QCoro::Task<> EditElevDialog::_salveaza()
{
    // The tests run from left to right: during a save nothing else is evaluated, and _valideaza
    // runs after the general check of the dialog has passed.
    if (m_saving || kit::opresteLaGreseala(this) || !_valideaza())
        co_return;
    QPointer<EditElevDialog> self(this);
    m_saving = true;
    _actualizeaza();
    // Read before the co_await, so the request carries the texts that were just checked.
    const QJsonObject body = corp();
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        if (_isEdit())
            co_await m_api.fmBazaEditeaza(body);
        else
            co_await m_api.fmBazaCreeaza(body);
        // Without this test a reply to a deleted dialog would use freed members, and one to a
        // closed dialog would accept it again.
        if (!self || m_inchis)
            co_return;
        // The message goes to the parent because this dialog is about to close; without a parent
        // none is shown. The error below appears on the dialog itself, which stays open.
        if (QWidget *ecran = parentWidget())
            kit::snack(ecran, _isEdit() ? u"Elev actualizat"_s : u"Elev adăugat în baza proprie"_s, kVerdeSnackElev);
        // m_saving stays true on this path, so the fields and buttons remain locked while the
        // dialog closes.
        accept();
    } catch (const std::exception &e) {
        if (!self || m_inchis)
            co_return;
        kit::snack(this, u"Eroare salvare: "_s + mesajEroareHttp(e), kRosuSnackElev);
        // Unlocks the fields with their texts untouched, so the user can correct them and save
        // again.
        m_saving = false;
        _actualizeaza();
    }
}
