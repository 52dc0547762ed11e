/*
 * Supplies the shared overprint list screen with what is particular to professional certificates:
 * its texts and server calls, the look of a row and the handling of a row's actions.
 * descriereAtestate() goes to the base constructor, and the overrides _card and _actiune meet
 * through the action keys that one writes and the other compares. m_stare holds the capitals
 * switch and the session filter, which redrawing and applying the common data read. The common
 * data go from a server read to a dialog, then to a save, and on request to an apply followed by a
 * reload. The coroutines that touch the screen after a wait hold a QPointer to it and test it
 * first.
 */
#include "screens/diplome/atestat_profesional_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/overprint/atestat_profesional.h"
#include "core/overprint/campuri_plasate.h"
#include "core/overprint/diplome_prefs.h"
#include "core/overprint/overprint_tiparire.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/diplome/dialog_adauga_elev_atestat.h"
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

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Message colours by outcome: green for work done, red for a failed call, orange when the user
// must fill something in first. QColor ignores the alpha byte of such a number, so the leading FF
// has no effect.
const QColor kVerdeAtestat(0xFF4CAF50);
const QColor kRosuAtestat(0xFFF44336);
const QColor kPortocaliuAtestat(0xFFFF9800);

// Builds the description by value. Its lambdas capture nothing and reach the server through the
// ApiService singleton, so they do not depend on the screen's lifetime.
DescriereListaOverprint descriereAtestate()
{
    DescriereListaOverprint d;
    d.antet = {.titlu = u"Atestate competențe profesionale"_s,
               .comuneIcon = u"tune"_s,
               .comuneTooltip = u"Date comune (șablon)"_s,
               .comuneCuText = true,
               .comune = u"dateComuneAtestat"_s,
               .reincarca = u"reincarcaAtestate"_s,
               .antet = u"antetAtestate"_s,
               .sesiune = u"sesiuneAdaugare"_s,
               .sesiunePlaceholder = u"ex: iunie 2026"_s,
               .cautare = u"cautaAtestate"_s,
               .filtruSesiune = u"filtruSesiuneAtestat"_s,
               .majuscule = u"majusculeAtestat"_s};
    d.numeEroare = u"eroareAtestate"_s;
    d.textGol = u"Niciun atestat. Completează „Sesiunea\", apoi „Adaugă elev\" din baza proprie."_s;
    d.numeGol = u"golAtestate"_s;
    d.numeLista = u"Atestate"_s;
    d.unitati = u" atestate"_s;
    // An empty session is turned into no session before the call: "iunie 2026" is passed on as it
    // is, while "" becomes nullopt, so the server is not asked for certificates whose session is
    // blank.
    d.lista = [](int idAn, std::optional<QString> sesiune) {
        if (sesiune && sesiune->isEmpty())
            sesiune.reset();
        return ApiService::instance().atestatLista(idAn, std::move(sesiune));
    };
    d.campuri = [](const QJsonObject &a) { return ApiService::instance().atestatCampuri(overprint::idInregistrare(a)); };
    d.actualizeaza = [](QJsonObject a) { return ApiService::instance().atestatUpdate(std::move(a)); };
    d.texteGoale = {u"Completează golurile"_s, u"rule"_s, QColor(0xFFE64A19), {}};
    d.texteToate = {u"Toate câmpurile de pe atestat"_s, u"list_alt"_s, QColor(0xFF1976D2), {}};
    d.titluFaraGoale = u"Goluri pe atestat"_s;
    d.textFaraGoale = u"Nicio poziție goală pe atestat pentru acest elev. ✅"_s;
    d.titluFaraCampuri = u"Câmpuri pe atestat"_s;
    d.textFaraCampuri = u"Nu există câmpuri plasate pe layout. Folosește editorul de așezare."_s;
    return d;
}

} // namespace

// The base receives the description and provides the widgets in m_parti; the body then dresses
// them and adds what this screen has on top, the "Adaugă elev" button and the capitals switch.
AtestatProfesionalScreen::AtestatProfesionalScreen(QWidget *parent) : EcranListaOverprint(descriereAtestate(), parent)
{
    setObjectName(u"atestatProfesionalScreen"_s);
    m_parti.comune->setIcon(kit::pictograma(u"tune"_s, Qt::white, 20));
    // The same field the base holds, kept under a shorter name; _adaugaElev reads the session from
    // it at the moment of the press.
    m_sesiune = m_parti.sesiune;
    auto *adauga = new QPushButton(kit::pictograma(u"person_add"_s, Qt::white, 18), u"Adaugă elev"_s, this);
    adauga->setObjectName(u"adaugaElevAtestat"_s);
    kit::varianta(adauga, kit::Varianta::succes);
    connect(adauga, &QPushButton::clicked, this, [this] { _adaugaElev(); });
    m_parti.rand1->addWidget(adauga);

    m_parti.majuscule->setIcon(kit::pictograma(u"text_fields"_s, QColor(0xFF3F51B5), 16));
    // The state is changed before the redraw, so that the redraw already finds the new value; the
    // preference is stored as well.
    connect(m_parti.majuscule, &QPushButton::clicked, this, [this](bool on) {
        m_stare.majuscule = on;
        DiplomePrefs::setMajuscule(on);
        _redeseneaza();
    });
    // m_stare is a member of this class, so it does not exist yet while the base constructor runs.
    // It can therefore be handed over only here, in the body, and not along with the description.
    _termina(m_stare);
}

AtestatProfesionalScreen::~AtestatProfesionalScreen() = default;

// Turns one certificate record into a row. The record is only read, and the result carries no
// reference to it.
kit::RandCard AtestatProfesionalScreen::_card(const QJsonObject &a) const
{
    const bool cnpOk = overprint::cnpValid(a);
    kit::RandCard r;
    r.id = a.value(u"id"_s).toVariant();
    r.icon = u"engineering"_s;
    r.culoareIcon = QColor(0xFF6A1B9A);
    r.titlu = json::text(a, u"nume") + u' ' + json::text(a, u"prenume");
    r.titluSemiBold = true;
    // The first text of each action is its key, and _actiune compares against the same literals. A
    // key changed here and not there would leave a button that does nothing.
    r.actiuni = {
        {u"tiparesteAtestat"_s, u"print"_s, u"Tipărește pe atestat (overprint, 2 fețe)"_s, QColor(0xFF388E3C), false,
         u"Tipărește"_s},
        {u"toateCampurileAtestat"_s, u"list_alt"_s, u"Toate câmpurile de pe atestat (editabile)"_s, QColor(0xFF1976D2),
         false, u"Toate\ncâmpurile"_s},
        {u"goluriAtestat"_s, u"rule"_s, u"Completează GOLURILE de pe atestat"_s, QColor(0xFFFF5722), false,
         u"Goluri"_s},
        {u"stergeAtestat"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFEF5350), false, u"Șterge"_s},
    };
    // Called once the actions are in place, with the key of the gaps action among them; that key
    // must stay the same as in the list above.
    cardOverprint(r, overprint::randAtestat(a), cnpOk, u"goluriAtestat"_s);
    r.iconActiune = 19;
    return r;
}

// Sends a pressed action to its handler by key; an unknown key is ignored. Both field actions
// share _editCampuri, where true asks for the gaps and false for all the fields.
void AtestatProfesionalScreen::_actiune(const QJsonObject &a, const QString &cheie)
{
    if (cheie == u"tiparesteAtestat")
        _tipareste(a);
    else if (cheie == u"toateCampurileAtestat")
        _editCampuri(a, false);
    else if (cheie == u"goluriAtestat")
        _editCampuri(a, true);
    else if (cheie == u"stergeAtestat")
        _sterge(a);
}

// Needs a selected year and a session before it opens the dialog. Both are passed by value, so
// later changes on the screen do not alter where the open dialog adds its pupils.
void AtestatProfesionalScreen::_adaugaElev()
{
    const int idAn = _anSelectat();
    if (idAn < 1)
        return;
    // Trimmed, so three spaces count as no session and " iunie 2026 " is stored as "iunie 2026".
    const QString sesiune = m_sesiune->text().trimmed();
    if (sesiune.isEmpty()) {
        kit::snack(this, u"Completați „Sesiunea\" (sus) înainte de a adăuga elevi."_s, kPortocaliuAtestat);
        return;
    }
    auto *dialog = new DialogAdaugaElevAtestat(idAn, sesiune, this);
    // The dialog may already have asked for its own deletion in this same signal, but deleteLater
    // waits for the event loop, so its counter can still be read. With no pupil added, the reload
    // is spared.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog->adaugati() > 0)
            load();
    });
    // An add that ends after closing is not in the count read above, so it needs a reload of its
    // own.
    connect(dialog, &DialogAdaugaElevAtestat::adaugatDupaInchidere, this, [this] { load(); });
    // open() returns at once, which is why the outcome is taken from signals and not from a return
    // value.
    dialog->open();
}

QCoro::Task<> AtestatProfesionalScreen::_editTemplate()
{
    QPointer<AtestatProfesionalScreen> self(this);
    // Taken before the wait and carried through the dialog to the save and the apply, so the data
    // are written to the year they were read from even if the selection changes meanwhile.
    const int idAn = _anSelectat();
    if (idAn < 1)
        co_return;
    try {
        const DateComuneOverprint comune = co_await ApiService::instance().atestatTemplateGet(idAn);
        // The screen may have been destroyed or left during the read. self is tested first,
        // because isVisible() on a destroyed screen would be invalid; a hidden screen opens no
        // dialog.
        if (self && isVisible())
            _deschideDateComune(comune.date, overprint::cheiDateComune(comune.campuri), idAn);
    } catch (const std::exception &error) {
        // Empty fields here would let a save, or a save and apply, blank every certificate.
        if (self)
            kit::snack(this, mesajEroare(error), kRosuAtestat);
    }
}

// Shows one field for each key, in the order of the keys, with the value found in the data. The
// dialog does the saving through the function it is given and then reports by salvate whether an
// apply was asked for too.
void AtestatProfesionalScreen::_deschideDateComune(QJsonObject date, QStringList chei, int idAn)
{
    QList<DialogDateComuneOverprint::Camp> campuri;
    for (const QString &cheie : chei)
        campuri.append({cheie, overprint::etichetaComunaAtestat(cheie), json::text(date, cheie)});
    auto *d = new DialogDateComuneOverprint(
        {.titlu = u"Date comune (șablon)"_s,
         .nume = u"dialogDateComuneAtestat"_s,
         .latime = 480,
         .nota = u"Completează o singură dată. La fiecare elev adăugat, valorile se scriu automat în atestat (rămân "
                 u"editabile individual). „Dobândind\" = calificarea, comună tuturor.\n„Salvează + aplică\" "
                 u"suprascrie aceste câmpuri la atestatele DEJA adăugate (sesiunea selectată, sau toate dacă nu e "
                 u"filtru)."_s,
         .numeSalveaza = u"salveazaDateComuneAtestat"_s,
         .textAplica = overprint::etichetaAplica(m_stare.sesiuneFiltru),
         .numeAplica = u"aplicaDateComuneAtestat"_s},
        campuri, [idAn](QJsonObject noi) { return ApiService::instance().atestatTemplateSet(idAn, std::move(noi)); },
        this);
    connect(d, &DialogDateComuneOverprint::salvate, this, [this, idAn](bool aplica) {
        if (aplica)
            kit::ruleazaFundal(_aplicaDateComune(idAn));
        else
            kit::snack(this, u"Date comune salvate (se aplică la următorul elev adăugat)."_s, kVerdeAtestat);
    });
    d->open();
}

// The data are saved by then: a failed apply shows only its own error.
QCoro::Task<> AtestatProfesionalScreen::_aplicaDateComune(int idAn)
{
    QPointer<AtestatProfesionalScreen> self(this);
    // Copied before the wait, so the request and the message speak of the same session even if the
    // filter changes in between.
    const std::optional<QString> sesiune = m_stare.sesiuneFiltru;
    // The server gets nullopt for an empty filter, which covers all sessions, while the message
    // gets the filter as it was.
    std::optional<QString> filtru;
    if (sesiune && !sesiune->isEmpty())
        filtru = sesiune;
    try {
        const int randuri = co_await ApiService::instance().atestatTemplateApply(idAn, filtru);
        if (!self)
            co_return;
        // The list is reloaded before the success message, so the new values are there when it
        // appears. This is a second wait, hence the second test of self.
        co_await load();
        if (self)
            kit::snack(this, overprint::mesajAplicare(randuri, sesiune), kVerdeAtestat);
    } catch (const std::exception &error) {
        if (self)
            kit::snack(this, mesajEroare(error), kRosuAtestat);
    }
}

void AtestatProfesionalScreen::_sterge(const QJsonObject &a)
{
    // Only the id is kept for the deletion, so the lambda does not depend on the record, which may
    // be gone after the reload.
    const int id = overprint::idInregistrare(a);
    overprint_ui::stergeSiReincarca(
        this, u"Ștergeți atestatul?"_s, a, u"confirmaStergereAtestat"_s,
        [id] { return ApiService::instance().atestatSterge(id); }, [this] { return load(); });
}

void AtestatProfesionalScreen::_tipareste(const QJsonObject &a)
{
    // The record is captured by copy, because the page is built by a function that may outlive the
    // reference received here.
    routerProvider().pushPage([a](QWidget *parent) { return new AtestatPrintScreen(a, parent); });
}
