/*
 * Shows the diplomas of a school year as cards, imports them from an .xlsx workbook, and opens
 * their editing, printing and deletion. descriereDiplome gives EcranListaOverprint the texts,
 * object names and API calls of the list; the class adds the import button, two filters and the
 * look of a card. A card's button comes back to _actiune as the key that _card gave it. An import
 * runs from _import through _alegeFisierSiImporta to _importa, and needs a selected year and a
 * session. The methods that await a request hold a QPointer, since the screen may be deleted
 * before the reply.
 */
#include "screens/diplome/diplome_bac_screen.h"

#include "widgets/cerc_rotitor.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/overprint/diplome_prefs.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "platform/ui/file_dialogs.h"
#include "screens/diplome/dialog_formular_diploma.h"
#include "screens/overprint/dialog_date_comune.h"
#include "screens/overprint/dialog_date_overprint.h"
#include "screens/overprint/lista_overprint.h"
#include "screens/overprint/overprint_print_screen.h"
#include "screens/overprint/overprint_ui.h"
#include "widgets/an_incarcare.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Colours handed to kit::snack: green after a success, red for an error, orange when the session
// is missing, indigo for the capitals switch. QColor made from a single number ignores the top
// byte, so the FF there does not set the opacity.
const QColor kVerdeBac(0xFF4CAF50);
const QColor kRosuBac(0xFFF44336);
const QColor kPortocaliuBac(0xFFFF9800);
const QColor kIndigoBac(0xFF3F51B5);

// Plain char16_t pointers let the table below be constexpr. They must point to null-terminated
// text, because QString::fromUtf16 is called on them without a length.
struct CheieComunaBac
{
    // Key in the common data's JSON: it finds the loaded value and also names the dialog's field.
    // Renaming it here alone would leave a value stored under the old key unread.
    const char16_t *cheie;
    const char16_t *eticheta;
};
// _deschideDateComune walks this table from top to bottom, so the order here is the order in which
// the dialog gets its fields. A key of the loaded data that has no row here is not passed to the
// dialog.
constexpr CheieComunaBac kCheiComuneBac[] = {
    {u"loc_nastere", u"Localitatea unității (din localitatea …)"},
    {u"judet_nastere", u"Județul unității"},
    {u"loc_centru", u"Localitatea centrului de examen"},
    {u"judet_eliberare", u"Județul eliberării"},
    {u"localitate_eliberare", u"Localitatea eliberării"},
    {u"nume_director", u"Director"},
    {u"nume_secretar", u"Secretar"},
    {u"cif", u"CIF unitate (se completează cu „-\" în față până la 10 caractere)"},
    {u"unitate_emitenta", u"Unitatea emitentă („eliberată de\")"},
    {u"presedinte_comisie", u"Președintele comisiei din centrul de examen"},
};

// A missing key reaches json::textForm as an undefined value, so that function alone decides how
// an absent field reads.
QString textBac(const QJsonObject &o, const char16_t *key)
{
    return json::textForm(o.value(QString::fromUtf16(key)));
}

// Accepts a number sent as a JSON number or as text: 12.0 and the text 12 both give 12. A fraction
// is cut off, and text that toInt cannot read becomes 0.
int numarBac(const QJsonValue &v)
{
    return v.isDouble() ? static_cast<int>(v.toDouble()) : json::textForm(v).toInt();
}


// A free function, because the result is an argument of the base constructor, when no member of
// the screen exists yet. Its lambdas capture nothing, so they stay valid after this call returns.
DescriereListaOverprint descriereDiplome()
{
    DescriereListaOverprint d;
    d.antet = {.titlu = u"Diplome Bacalaureat"_s,
               .comuneIcon = u"edit_note"_s,
               .comuneTooltip = u"Date comune (șablon, înainte de import)"_s,
               .comune = u"dateComune"_s,
               .reincarca = u"reincarca"_s,
               .antet = u"antetDiplome"_s,
               .sesiune = u"sesiuneImport"_s,
               .sesiunePlaceholder = u"ex: august 2025"_s,
               .cautare = u"cautaDiplome"_s,
               .filtruSesiune = u"filtruSesiune"_s,
               .majuscule = u"majuscule"_s};
    d.numeEroare = u"eroareDiplome"_s;
    d.textGol = u"Nicio diplomă. Importați exportul .xlsx de la minister."_s;
    d.numeGol = u"golDiplome"_s;
    d.numeLista = u"Diplome"_s;
    d.unitati = u" diplome"_s;
    // The optional session is moved on unchanged, so no session at all stays distinct from an
    // empty text.
    d.lista = [](int idAn, std::optional<QString> sesiune) {
        return ApiService::instance().diplomeLista(idAn, std::move(sesiune));
    };
    d.campuri = [](const QJsonObject &r) {
        return ApiService::instance().diplomeCampuriDiploma(numarBac(r.value(u"id"_s)));
    };
    d.actualizeaza = [](QJsonObject r) { return ApiService::instance().diplomeUpdate(std::move(r)); };
    d.ordineGrupe = overprint::ordineGrupeDiploma();
    d.texteGoale = {u"Completează golurile de pe diplomă"_s, u"rule"_s, QColor(0xFFE64A19),
                    u"Doar pozițiile NECOMPLETATE care apar pe diplomă (față + verso). Completează ce trebuie; restul "
                    u"rămâne cu liniuțe la tipărire."_s};
    d.texteToate = {u"Toate câmpurile de pe diplomă"_s, u"list_alt"_s, QColor(0xFF1976D2),
                    u"Toate pozițiile de pe diplomă (față + verso + cotor), o singură dată (cele de pe cotor sunt "
                    u"aceleași cu cele de pe diplomă)."_s};
    d.titluFaraGoale = u"Goluri pe diplomă"_s;
    d.textFaraGoale = u"Nicio poziție goală pe diplomă pentru acest elev. ✅\nToate câmpurile plasate pe "
                      u"față / verso / cotor sunt completate."_s;
    d.titluFaraCampuri = u"Câmpuri pe diplomă"_s;
    d.textFaraCampuri = u"Nu există câmpuri plasate pe layout."_s;
    return d;
}

} // namespace

DiplomeBacScreen::DiplomeBacScreen(QWidget *parent) : EcranListaOverprint(descriereDiplome(), parent)
{
    setObjectName(u"diplomeBacScreen"_s);
    // The system dialogs are owned here but called through m_dialogs, so setFileDialogs can swap
    // the pointer without touching the owned object.
    m_dialogeSistem = std::make_unique<platform::SystemFileDialogs>();
    m_dialogs = m_dialogeSistem.get();

    // The base constructor has already made this field; the pointer is kept so that the import can
    // read the session typed in it.
    m_sesiune = m_parti.sesiune;
    m_importBtn = new QPushButton(u"Importă XLS minister"_s, this);
    m_importBtn->setObjectName(u"importaXls"_s);
    m_importBtn->setIcon(kit::pictograma(u"upload"_s, Qt::white, 18));
    kit::varianta(m_importBtn, kit::Varianta::succes);
    connect(m_importBtn, &QPushButton::clicked, this, [this] { _import(); });
    m_parti.rand1->addWidget(m_importBtn);

    // Each drop-down sets one field of the local filter.
    const auto filtruLocal = [this](const QString &nume, const QString &eticheta, const QStringList &texte,
                                    int overprint::FiltruDiplome::*camp) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(nume);
        combo->setAccessibleName(eticheta);
        combo->addItems(texte);
        // Connected after addItems on purpose: filling an empty QComboBox moves its index from -1
        // to 0, which would call _body before the constructor has finished. The index itself is
        // the filter's value, so the order of the texts matters: picking the second text of
        // filtruEliberare stores 1 in eliberare.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, camp](int i) {
            m_stare.filtru.*camp = i;
            _body();
        });
        m_parti.adaugaFiltru(combo);
        return combo;
    };
    m_eliberare = filtruLocal(u"filtruEliberare"_s, u"Eliberare"_s,
                              {u"Toate diplomele"_s, u"Eliberate (cu nr. înreg.)"_s, u"Neeliberate (fără nr. înreg.)"_s},
                              &overprint::FiltruDiplome::eliberare);
    m_promovare = filtruLocal(u"filtruPromovare"_s, u"Promovare"_s, {u"Toți (promovare)"_s, u"Promovați"_s, u"Nepromovați"_s},
                              &overprint::FiltruDiplome::promovare);
    m_parti.majuscule->setToolTip(u"Tipărește toate textele cu litere mari (față + verso). Se memorează."_s);
    // The choice goes both to the live state and to DiplomePrefs, so the two must be changed
    // together.
    connect(m_parti.majuscule, &QPushButton::clicked, this, [this](bool on) {
        m_stare.majuscule = on;
        DiplomePrefs::setMajuscule(on);
        kit::snack(this, on ? u"MAJUSCULE PORNIT — se aplică la tipărirea diplomelor."_s : u"MAJUSCULE OPRIT."_s,
                   kIndigoBac);
    });
    // Comes last because m_stare and the widgets are members of this class, which the base
    // constructor could not use. From here on virtual calls also reach this class's overrides, and
    // _redeseneazaActiuni needs m_importBtn.
    _termina(m_stare);
}

// Defined here, where platform::FileDialogs is a complete type; the unique_ptr could not delete it
// from the header's forward declaration.
DiplomeBacScreen::~DiplomeBacScreen() = default;

// Derives the button's look from m_stare.importa alone, so it can be called at any time after the
// button is made. The upload icon is set again only when idle; during an import the icon is left
// to kit::cercRotitor.
void DiplomeBacScreen::_redeseneazaActiuni()
{
    m_importBtn->setEnabled(!m_stare.importa);
    kit::cercRotitor(m_importBtn, m_stare.importa, Qt::white);
    if (!m_stare.importa)
        m_importBtn->setIcon(kit::pictograma(u"upload"_s, Qt::white, 18));
}

// Two independent facts shape the card. Being issued picks the background, the end of the subtitle
// and the mark after the name with its tooltip; having passed picks only the leading icon and its
// colour. A diploma can thus be passed and still unissued.
kit::RandCard DiplomeBacScreen::_card(const QJsonObject &d) const
{
    const bool eliberata = overprint::eliberat(d);
    const bool cnpOk = overprint::cnpValid(d);
    kit::RandCard r;
    r.id = d.value(u"id"_s).toVariant();
    r.fond = eliberata ? QColor(0xFFE8F5E9) : QColor(0xFFFFF3E0);
    if (overprint::promovat(d)) {
        r.icon = u"workspace_premium"_s;
        r.culoareIcon = QColor(0xFFFF8F00);
    } else {
        r.icon = u"cancel"_s;
        r.culoareIcon = Qt::gray;
    }
    r.titlu = textBac(d, u"nume") + u' ' + textBac(d, u"prenume");
    r.titluSemiBold = true;
    // An absent mean shows as a dash, so the line keeps its three parts: CNP, mean and final
    // status.
    QString sub = textBac(d, u"cnp") + u" • media "_s
        + (json::isAbsent(d.value(u"media_generala"_s)) ? u"-"_s : textBac(d, u"media_generala")) + u" • "_s
        + textBac(d, u"status_final");
    sub += eliberata ? u"  ·  înreg. "_s + textBac(d, u"nr_inregistrare") : u"  ·  NEELIBERATĂ"_s;
    // Either value is enough to add this part: series AB with number 123 appends AB 123 after a
    // dot. With both empty the separator is left out too.
    const QString serie = textBac(d, u"serie_diploma"), numar = textBac(d, u"numar_diploma");
    if (!serie.isEmpty() || !numar.isEmpty())
        sub += u"  ·  "_s + serie + u' ' + numar;
    // Whether it was issued is a mark right after the name.
    r.iconDupaTitlu = eliberata ? u"verified"_s : u"pending"_s;
    r.culoareIconDupaTitlu = eliberata ? QColor(0xFF388E3C) : QColor(0xFFFF9800);
    r.tooltipDupaTitlu = eliberata ? u"Diplomă eliberată — nr. înregistrare: "_s + textBac(d, u"nr_inregistrare")
                                   : u"Neeliberată — fără nr. de înregistrare (nu a fost printată)"_s;
    // The first text of each entry is the key that _actiune compares, so a key renamed here must
    // be renamed there as well.
    r.actiuni = {
        {u"tiparesteDiploma"_s, u"print"_s, u"Tipărește pe diplomă (overprint)"_s, QColor(0xFF388E3C), false,
         u"Tipărește"_s},
        {u"toateCampurile"_s, u"list_alt"_s, u"Toate câmpurile de pe diplomă (imagine de ansamblu, editabile)"_s,
         QColor(0xFF1976D2), false, u"Toate\ncâmpurile"_s},
        {u"goluri"_s, u"rule"_s, u"Completează GOLURILE de pe diplomă (câmpuri plasate, dar necompletate)"_s,
         QColor(0xFFFF5722), false, u"Goluri"_s},
        {u"dinExcel"_s, u"table_view"_s, u"Editare completă (date din Excel)"_s, QColor(0xFFEF6C00), false,
         u"Din Excel"_s},
        {u"manual"_s, u"edit_note"_s, u"Completare manuală (părinți, naștere, semnături) — nu vine din Excel"_s,
         QColor(0xFF7B1FA2), false, u"Manual"_s},
        {u"stergeDiploma"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFEF5350), false, u"Șterge"_s},
    };
    // Called once the actions are in place, since it is given the key of one of them along with
    // the subtitle and the result of the CNP check.
    cardOverprint(r, sub, cnpOk, u"goluri"_s);
    return r;
}

// An unknown key falls through and does nothing. The two field editors share _editCampuri: true
// asks for the gaps only, false for the whole set.
void DiplomeBacScreen::_actiune(const QJsonObject &d, const QString &cheie)
{
    if (cheie == u"tiparesteDiploma")
        _tipareste(d);
    else if (cheie == u"toateCampurile")
        _editCampuri(d, false);
    else if (cheie == u"goluri")
        _editCampuri(d, true);
    else if (cheie == u"dinExcel")
        _editComplet(d);
    else if (cheie == u"manual")
        _editManual(d);
    else if (cheie == u"stergeDiploma")
        _sterge(d);
}

// Checks the year and the session first, then asks about the common data, because the import
// copies that data into the diplomas. The box is opened without blocking, so the work goes on in
// the handler of finished.
void DiplomeBacScreen::_import()
{
    if (_anSelectat() < 1)
        return;
    if (m_sesiune->text().trimmed().isEmpty()) {
        kit::snack(this, u"Completați „Sesiunea\" (ex: august 2025) înainte de import."_s, kPortocaliuBac);
        return;
    }
    auto *box = new QMessageBox(QMessageBox::Question, u"Înainte de import"_s,
                                u"Datele comune (localitatea/județul unității, centru, eliberare, director, secretar, "
                                u"CIF, unitatea emitentă) se vor copia automat în fiecare diplomă.\n\nLe-ai completat "
                                u"în „Date comune\"?"_s,
                                QMessageBox::NoButton, this);
    box->setObjectName(u"inainteDeImport"_s);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *renunta = box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
    QPushButton *completeaza = box->addButton(u"Completează acum"_s, QMessageBox::ActionRole);
    QPushButton *continua = box->addButton(u"Continuă importul"_s, QMessageBox::AcceptRole);
    // Esc and the close box mean the common data still wants filling, not a cancelled import.
    box->setEscapeButton(completeaza);
    // The buttons are captured by pointer and only compared. The file dialog is queued, so it
    // opens after this handler has returned and the box has finished closing; with this as its
    // context, the queued call is dropped if the screen is deleted first.
    connect(box, &QMessageBox::finished, this, [this, box, renunta, continua](int) {
        QAbstractButton *ales = box->clickedButton();
        if (ales == renunta)
            return;
        if (ales == continua)
            QMetaObject::invokeMethod(this, [this] { _alegeFisierSiImporta(); }, Qt::QueuedConnection);
        else
            _editTemplate(); // closing without a button counts as "Completează acum"
    });
    box->open();
}

void DiplomeBacScreen::_alegeFisierSiImporta()
{
    // An empty optional means that no file was picked, and the import ends without a message; a
    // thrown error is shown instead.
    std::optional<platform::PickedFile> fisier;
    try {
        fisier = m_dialogs->openFile(this, u"Selectează exportul .xlsx din aplicația de bacalaureat"_s,
                                     {u"Registre de calcul (*.xlsx)"_s});
    } catch (const std::exception &error) {
        kit::snack(this, mesajEroare(error), kRosuBac);
        return;
    }
    if (!fisier)
        return;
    // Year and session are read now, after the dialog, and passed by value, so later changes on
    // the screen do not alter the running import.
    _importa(fisier->bytes, anScolarProvider().state().idSelectat, m_sesiune->text().trimmed());
}

// The parameters are taken by value because the coroutine outlives its caller, which does not wait
// for it. The flag importa is raised before the request and lowered on success and on failure
// alike, unless the screen is gone.
QCoro::Task<> DiplomeBacScreen::_importa(QByteArray continut, int idAn, QString sesiune)
{
    QPointer<DiplomeBacScreen> self(this);
    m_stare.importa = true;
    _redeseneaza();
    try {
        // Base64 lets the binary workbook travel as text; its alphabet is plain ASCII, so
        // fromLatin1 loses nothing. Three bytes become four characters, so the text is about a
        // third longer than the file.
        const QJsonObject r = co_await ApiService::instance().diplomeImport(
            QString::fromLatin1(continut.toBase64()), idAn, sesiune);
        if (self) {
            const auto n = [&](const char16_t *k) { return QString::number(numarBac(r.value(QString::fromUtf16(k)))); };
            kit::snack(this, u"Import: "_s + n(u"inserati") + u" adăugate, "_s + n(u"duplicate") + u" deja existente, "_s
                                 + n(u"sarite") + u" sărite."_s,
                       kVerdeBac);
            // Awaited inside the try, so a failed reload is reported like a failed import, after
            // the counts were already shown.
            co_await load();
        }
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuBac);
    }
    // Tested again because the screen may also have been deleted while load was awaited; m_stare
    // must not be touched then.
    if (!self)
        co_return;
    m_stare.importa = false;
    _redeseneaza();
}

QCoro::Task<> DiplomeBacScreen::_editTemplate()
{
    QPointer<DiplomeBacScreen> self(this);
    // The year is fixed before the request and follows the data into the dialog, so a save goes to
    // the year that was loaded even if the selection changes meanwhile.
    const int idAn = _anSelectat();
    if (idAn < 1)
        co_return;
    try {
        const DateComuneOverprint comune = co_await ApiService::instance().diplomeTemplateGet(idAn);
        if (self)
            _deschideDateComune(comune.date, idAn);
    } catch (const std::exception &error) {
        // Opening empty fields here would let a save overwrite the stored data with blanks.
        if (self)
            kit::snack(this, mesajEroare(error), kRosuBac);
    }
}

void DiplomeBacScreen::_deschideDateComune(QJsonObject date, int idAn)
{
    QList<DialogDateComuneOverprint::Camp> campuri;
    for (const CheieComunaBac &c : kCheiComuneBac) {
        const QString cheie = QString::fromUtf16(c.cheie);
        campuri.append({cheie, QString::fromUtf16(c.eticheta), json::textForm(date.value(cheie))});
    }
    // The save callback captures only idAn and returns the request for the dialog to run. The
    // message waits for the salvate signal, not for the click on the button.
    auto *d = new DialogDateComuneOverprint(
        {.titlu = u"Date comune (șablon) — se copiază la import"_s,
         .nume = u"dialogDateComune"_s,
         .latime = 460,
         .nota = u"Completează o singură dată. La fiecare import, valorile se scriu automat în fiecare diplomă "
                 u"(rămân editabile individual din creioane)."_s,
         .numeSalveaza = u"salveazaDateComune"_s},
        campuri, [idAn](QJsonObject noi) { return ApiService::instance().diplomeTemplateSet(idAn, std::move(noi)); },
        this);
    connect(d, &DialogDateComuneOverprint::salvate, this,
            [this] { kit::snack(this, u"Date comune salvate."_s, kVerdeBac); });
    d->open();
}

// Only the id is captured for the request. The reload is passed as a function, so that it can run
// after the deletion and not now.
void DiplomeBacScreen::_sterge(const QJsonObject &d)
{
    const int id = json::textForm(d.value(u"id"_s)).toInt();
    overprint_ui::stergeSiReincarca(
        this, u"Ștergeți diploma?"_s, d, u"confirmaStergere"_s, [id] { return ApiService::instance().diplomeSterge(id); },
        [this] { return load(); });
}

// The page is made by a factory that holds its own copy of the diploma, so it does not depend on
// the list's row.
void DiplomeBacScreen::_tipareste(const QJsonObject &d)
{
    routerProvider().pushPage([d](QWidget *parent) { return new DiplomePrintScreen(d, parent); });
}

void DiplomeBacScreen::_editComplet(const QJsonObject &d)
{
    _editForm(d, u"Editare completă — date din Excel"_s, overprint::campuriComplet(), QColor(0xFFEF6C00));
}

void DiplomeBacScreen::_editManual(const QJsonObject &d)
{
    _editForm(d, u"Completare manuală — nu vine din Excel"_s, overprint::campuriManual(), QColor(0xFF7B1FA2));
}

// Shared by the two form buttons, which differ only in title, field list and colour. The dialog is
// parented to the screen before it goes to _deschideDialogDate.
void DiplomeBacScreen::_editForm(const QJsonObject &d, const QString &titlu, const QList<overprint::RandFormular> &lista,
                                 const QColor &culoare)
{
    _deschideDialogDate(new DialogFormularDiploma(d, titlu, lista, culoare, this));
}

