// The builder's long operations: generation, validation, catalogue differences, the school
// programme, the hand-over, the warnings, the e-mail and the printouts.
#include "screens/orar/creare_orar_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/pdf/pdf_document.h"
#include "platform/system/app_error.h"
#include "platform/system/app_settings.h"
#include "platform/system/background_task.h"
#include "platform/ui/clipboard.h"
#include "screens/orar/orar_dialoguri.h"
#include "screens/orar/orar_vizual.h"
#include "services/gen_orar_pdf_service.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A range of 0 to 0 puts QProgressBar in its indeterminate state, so it animates without any value
// being fed to it. Callers only show and hide it.
QWidget *cercProgres(QWidget *parent, int marime)
{
    auto *b = new QProgressBar(parent);
    b->setRange(0, 0);
    b->setTextVisible(false);
    b->setFixedSize(marime, marime);
    return b;
}

} // namespace

// ---- action bar, busy flag and the differences bar

QWidget *CreareOrarScreen::_buildBaraActiuni(QWidget *parent)
{
    // Each button starts a coroutine through kit::ruleazaFundal, since a click handler cannot
    // await. The handlers capture this and use the screen as connection context, so Qt drops them
    // when the screen is destroyed.
    auto *bara = new QWidget(parent);
    bara->setObjectName(u"baraActiuni"_s);
    bara->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(bara, kit::Suprafata::alb);
    auto *h = new QHBoxLayout(bara);
    h->setContentsMargins(8, 4, 8, 4);
    // The class name label is not created here: it must already exist when the bar is built, and
    // is only moved under it. With stretch 1 it takes the width left over by the buttons.
    m_numeClasa->setParent(bara);
    h->addWidget(m_numeClasa, 1);
    m_cercBusy = cercProgres(bara, 18);
    m_cercBusy->setObjectName(u"cercBusy"_s);
    h->addWidget(m_cercBusy);
    // The buttons wrap onto a second line in a narrow window rather than widen the screen.
    auto *butoane = new QWidget(bara);
    auto *flux = new kit::FlowLayout(butoane, 6);
    flux->setPreferaUnRand(true);
    h->addWidget(butoane);
    // Generate and validate share one container, so the flow layout treats them as a single item
    // and they wrap together.
    m_genValid = new QWidget(butoane);
    auto *gv = new QHBoxLayout(m_genValid);
    gv->setContentsMargins(0, 0, 0, 0);
    // Outlined: a sheet of border and text only would keep the theme's blue fill under blue text.
    auto *gen = new QPushButton(kit::pictograma(u"auto_awesome"_s, QColor(0x15, 0x65, 0xC0), 16), u"Generează"_s, m_genValid);
    gen->setObjectName(u"genereaza"_s);
    kit::varianta(gen, kit::Varianta::contur);
    connect(gen, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_genereaza(false)); });
    auto *val = new QPushButton(kit::pictograma(u"rule"_s, QColor(0x15, 0x65, 0xC0), 16), u"Validează"_s, m_genValid);
    val->setObjectName(u"valideaza"_s);
    kit::varianta(val, kit::Varianta::contur);
    connect(val, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_valideaza()); });
    gv->addWidget(gen);
    gv->addWidget(val);
    flux->addWidget(m_genValid);
    m_condicaClasa = new QPushButton(kit::pictograma(u"upload"_s, Qt::white, 16), u"Încarcă ACEASTĂ clasă în condică"_s, butoane);
    m_condicaClasa->setObjectName(u"condicaClasa"_s);
    kit::varianta(m_condicaClasa, kit::Varianta::succes);
    connect(m_condicaClasa, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarcaInCondica(false)); });
    flux->addWidget(m_condicaClasa);
    auto *toate = new QPushButton(kit::pictograma(u"cloud_upload"_s, Qt::white, 16), u"Încarcă TOATE clasele în condică"_s, butoane);
    toate->setObjectName(u"condicaToate"_s);
    kit::varianta(toate, kit::Varianta::plin);
    connect(toate, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarcaInCondica(true)); });
    flux->addWidget(toate);
    // Every button registered here is switched off while the screen is busy. A new button that
    // starts a long operation belongs in this list too. The list is appended to, not replaced, so
    // building the bar again would add a second set of pointers.
    m_blocateDeBusy << gen << val << m_condicaClasa << toate;
    return bara;
}

// Builds the warning strip hidden and with empty text. Its button opens the differences dialog and
// is not in m_blocateDeBusy: that dialog can be opened during another operation, and its repair
// buttons are then drawn inactive.
QWidget *CreareOrarScreen::_buildBaraDiferenteCatalog(QWidget *parent)
{
    m_baraDiferente = new QFrame(parent);
    m_baraDiferente->setObjectName(u"baraDiferente"_s);
    kit::suprafata(m_baraDiferente, kit::Suprafata::avertisment);
    auto *h = new QHBoxLayout(m_baraDiferente);
    auto *i = new QLabel(m_baraDiferente);
    i->setPixmap(kit::pixmapPictograma(u"sync_problem"_s, QColor(0xE6, 0x51, 0x00), 18));
    h->addWidget(i);
    m_textDiferente = kit::textSimplu(QString(), m_baraDiferente);
    m_textDiferente->setObjectName(u"textDiferente"_s);
    h->addWidget(m_textDiferente, 1);
    auto *vezi = new QPushButton(u"Vezi și repară"_s, m_baraDiferente);
    vezi->setObjectName(u"veziRepara"_s);
    vezi->setFlat(true);
    connect(vezi, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_dialogDiferenteCatalog()); });
    h->addWidget(vezi);
    m_baraDiferente->hide();
    return m_baraDiferente;
}

// The flag is stored before the widgets are refreshed because _actualizeazaBusy reads it from
// m_stare. It is a plain flag, not a counter: the first operation to clear it clears it for
// everyone, which is why operations test it before they start.
void CreareOrarScreen::_setBusy(bool busy)
{
    m_stare.busy = busy;
    _actualizeazaBusy();
}

// Enabled state is derived from the busy flag alone, so a button disabled for another reason would
// be enabled again here when an operation ends.
void CreareOrarScreen::_actualizeazaBusy()
{
    for (QWidget *w : std::as_const(m_blocateDeBusy))
        w->setEnabled(!m_stare.busy);
    if (m_cercBusy)
        m_cercBusy->setVisible(m_stare.busy);
}

// Runs one operation with the busy flag raised, and turns any exception into an error message that
// starts with the given prefix. It does not test whether the screen is already busy; callers do
// that first. The function object is taken by value so that the closure lives in this coroutine's
// frame for as long as the work is suspended.
QCoro::Task<> CreareOrarScreen::_subOcupat(std::function<QCoro::Task<>()> lucru, QString prefixEroare)
{
    QPointer<CreareOrarScreen> self(this);
    _setBusy(true);
    try {
        co_await lucru();
    } catch (...) {
        // The text is taken while the handler is still active, because std::current_exception is
        // empty outside it.
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(prefixEroare + text, true);
    }
    // Reached after success and after failure alike, so the flag cannot stay raised. If the screen
    // was destroyed during the wait there is nothing left to reset, and touching members would be
    // invalid.
    if (self)
        _setBusy(false);
}

// Proposals that have at least one slot. A missing or non-array "sloturi" reads as an empty array,
// so such a proposal is left out too. The printouts use this list to decide whether there is
// anything to print.
QList<QJsonObject> CreareOrarScreen::_propuneriCuOre() const
{
    QList<QJsonObject> r;
    for (const QJsonObject &p : m_stare.propuneri)
        if (!p.value(u"sloturi"_s).toArray().isEmpty())
            r.append(p);
    return r;
}

// ---- generation

QCoro::Task<bool> CreareOrarScreen::_dialogChecklistGenerare(bool toate)
{
    // Answers whether generation may go ahead. The screen can be destroyed during any wait below,
    // so self is tested after each one before a member is used.
    QPointer<CreareOrarScreen> self(this);
    QJsonObject checklist;
    bool citit = false;
    try {
        checklist = co_await ApiService::instance().genOrarChecklist(_idAn());
        citit = true;
    } catch (...) {
    }
    if (!self)
        co_return false;
    // The checklist is a help, not a condition: if it cannot be read, a plain confirmation is
    // asked instead and its answer becomes the result.
    if (!citit)
        co_return co_await _confirma(toate ? u"Generez propuneri pentru TOATE clasele unității?"_s
                                           : u"Generez propunerea pentru această clasă?"_s,
                                     u"Sloturile marcate cu 📌 (fixate) se păstrează. Restul se rescriu."_s);
    QList<QJsonObject> conditii;
    for (const QJsonValue &v : checklist.value(u"conditii"_s).toArray())
        if (v.isObject())
            conditii.append(v.toObject());
    QPointer<orar_ui::DialogChecklist> dialog = new orar_ui::DialogChecklist(
        conditii, toate, m_stare.completeazaDinPlan, orar::numarClaseReale(m_stare.clase),
        [self](bool on) {
            if (!self)
                return;
            // The tick is stored as soon as it changes, not on acceptance. It therefore survives a
            // cancelled dialog, and _genereaza later reads it from m_stare instead of receiving it
            // from here.
            self->m_stare.completeazaDinPlan = on;
            self->_deseneaza();
        },
        this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // The dialog is a child of the screen and may be gone together with it after the wait, hence
    // the QPointer test before its field is read.
    const bool program = dialog && dialog->programScoala;
    if (dialog)
        dialog->deleteLater();
    if (!self)
        co_return false;
    // The user chose to go to the school programme instead. That dialog is started on its own and
    // the answer is false, so the current generation ends here and has to be started again
    // afterwards.
    if (program) {
        kit::ruleazaFundal(_dialogProgramScoala());
        co_return false;
    }
    co_return rezultat == QDialog::Accepted;
}

// Generates for the selected class or for all of them: asks through the checklist, calls the
// service under the busy flag, reloads one class so that the grid shows the result, then reports.
QCoro::Task<> CreareOrarScreen::_genereaza(bool toate)
{
    QPointer<CreareOrarScreen> self(this);
    if (m_stare.busy || (!toate && !m_stare.clasaSelectata))
        co_return;
    // The order of the tests matters: self is checked before m_stare is read. Busy is tested a
    // second time because another operation may have started while the dialog was open.
    if (!co_await _dialogChecklistGenerare(toate) || !self || m_stare.busy)
        co_return;
    // Captures by reference are valid because this coroutine stays suspended on the task below
    // until the work ends, which keeps its locals alive. Starting the work without awaiting it
    // would leave those references dangling.
    auto lucru = [&]() -> QCoro::Task<> {
        // An empty list is what is sent when all classes are asked for; otherwise it holds the one
        // selected code.
        QJsonArray clase;
        if (!toate)
            clase.append(*m_stare.clasaSelectata);
        const QList<QJsonObject> rezumat = co_await ApiService::instance().genOrarGenereaza(_idAn(), clase, m_stare.completeazaDinPlan);
        if (!self)
            co_return;
        const QStringList linii = orar::liniiAvertismenteGenerare(rezumat);
        // Picks the class to show afterwards: the selected one, or the first in the list if none
        // is selected. With no selection and classes 101 and 102, class 101 is loaded; with no
        // classes at all the reload is skipped.
        std::optional<int> cod = m_stare.clasaSelectata;
        if (!cod && !m_stare.clase.isEmpty())
            cod = orar::toInt(m_stare.clase.first().value(u"cod_clasa_siiir"_s));
        if (cod) {
            co_await _incarcaClasa(*cod);
            if (!self)
                co_return;
        }
        _snack(u"Generare finalizată ("_s + QString::number(rezumat.size()) + u" clase)."_s);
        // The warnings come last, after the reload and the summary, and only if the service
        // reported some. The window does not block, so the busy flag is released while it is still
        // open.
        if (!linii.isEmpty())
            _arataAvertismente(u"Avertismente generare"_s, linii);
    };
    auto sarcina = _subOcupat(std::move(lucru), u"Eroare generare: "_s);
    co_await std::move(sarcina);
}

// Deletes the generator's drafts for all classes and, if the box stays ticked, what the generator
// had put in the register. The standard confirmation dialog is reused and extended with the extra
// choice before it is shown.
QCoro::Task<> CreareOrarScreen::_stergeToateGenerarile()
{
    QPointer<CreareOrarScreen> self(this);
    if (m_stare.busy)
        co_return;
    QPointer<orar_ui::DialogConfirmare> dialog = new orar_ui::DialogConfirmare(
        u"Șterg TOATE generările (toate clasele)?"_s, u"Se șterg ciornele din generator, inclusiv sloturile fixate 📌."_s, true, this);
    dialog->setObjectName(u"dialogStergeToate"_s);
    // Relies on the confirmation dialog having a button with the object name "continua". The
    // result of findChild is used without a null test, so renaming that button there would crash
    // here.
    dialog->findChild<QPushButton *>(u"continua"_s)->setText(u"Șterge"_s);
    dialog->findChild<QPushButton *>(u"continua"_s)->setIcon(kit::pictograma(u"cleaning_services"_s, Qt::white, 16));
    auto *bifa = new QCheckBox(u"Șterge și din CONDICĂ orarul încărcat de generator + resetează evidența „orar trimis pe email\""_s, dialog);
    bifa->setObjectName(u"siCondica"_s);
    bifa->setChecked(true);
    // The cast assumes that the dialog's top layout is a QVBoxLayout, and the inserts below put
    // the box and its explanation right after the first item. A change to the layout of
    // DialogConfirmare must keep both true.
    auto *l = static_cast<QVBoxLayout *>(dialog->layout());
    l->insertWidget(1, bifa);
    l->insertWidget(2, kit::textSimplu(u"Se șterg DOAR orele urcate de generator (marcate GEN-ORAR). Orarul introdus manual de diriginți și "
                                       u"semnăturile din trecut NU sunt atinse."_s,
                                       dialog, u"color:#757575;font-size:8pt;"_s));
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // The box is a child of the dialog, so it may only be read if the dialog still exists; the
    // left side of the test guards the right one.
    const bool siCondica = dialog && bifa->isChecked();
    if (dialog)
        dialog->deleteLater();
    if (!self || rezultat != QDialog::Accepted || m_stare.busy)
        co_return;
    auto lucru = [&]() -> QCoro::Task<> {
        const QJsonObject r = co_await ApiService::instance().genOrarStergeToate(_idAn(), siCondica);
        if (!self)
            co_return;
        // Everything is reloaded before the success message, so the message appears over a screen
        // that no longer shows the deleted drafts.
        co_await _incarcaTot();
        if (!self)
            co_return;
        _snack(orar::mesajStergereGenerari(r, siCondica));
    };
    auto sarcina = _subOcupat(std::move(lucru), u"Eroare la ștergere: "_s);
    co_await std::move(sarcina);
}

// ---- validation and catalogue differences

QCoro::Task<> CreareOrarScreen::_valideaza()
{
    // Checks the proposal of the selected class as the server knows it, by its id; a proposal
    // without an id is answered with a message and no call. Unlike generation, this does not raise
    // the busy flag.
    QPointer<CreareOrarScreen> self(this);
    if (!m_stare.propunere || !m_stare.propunere->contains(u"id"_s)) {
        _snack(u"Nu există propunere pentru clasa selectată."_s, true);
        co_return;
    }
    try {
        const QJsonObject r = co_await ApiService::instance().genOrarValideaza(_idAn(), orar::toInt(m_stare.propunere->value(u"id"_s)));
        if (!self)
            co_return;
        // The dialog is only opened, not awaited, so it has to delete itself when closed.
        auto *d = new orar_ui::DialogValidare(r, this);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->open();
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare validare: "_s + text, true);
    }
}

// Replaces the differences and redraws the screen. Failures stop here, so a caller may await this
// without handling errors, but it also cannot tell whether the refresh succeeded.
QCoro::Task<> CreareOrarScreen::_incarcaDiferenteCatalog()
{
    QPointer<CreareOrarScreen> self(this);
    try {
        const QJsonObject r = co_await ApiService::instance().genOrarCatalogDiferente(_idAn());
        if (!self)
            co_return;
        m_stare.diferenteCatalog = orar::diferenteDinRaspuns(r);
        _deseneaza();
    } catch (...) {
        // The previous differences stay; the next load tries again.
    }
}

// Shows the differences by class, with repair in place. The cards are always rebuilt from m_stare:
// a click calls _reparaClasa, which calls the redraw function back once when the repair starts and
// once when it ends.
QCoro::Task<> CreareOrarScreen::_dialogDiferenteCatalog()
{
    QPointer<CreareOrarScreen> self(this);
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(u"dialogDiferente"_s);
    dialog->setWindowTitle(u"Orarul față de catalogul de acum"_s);
    auto *l = new QVBoxLayout(dialog);
    l->addWidget(kit::textSimplu(dialog->windowTitle(), dialog, u"font-weight:bold;font-size:12pt;"_s));
    l->addWidget(kit::textSimplu(u"Propunerea de orar e o fotografie a catalogului din momentul generării. „Repară\" schimbă profesorul "
                                 u"DOAR pe orele afectate, la locul lor — nu regenerează și nu pierde aranjamentul manual."_s,
                                 dialog, u"color:#757575;"_s));
    auto *linie = new QFrame(dialog);
    linie->setFrameShape(QFrame::HLine);
    l->addWidget(linie);
    // One card a class: its name, the repair as the card's button, one line a difference.
    auto *lista = new kit::ListaCarduri(dialog);
    lista->setObjectName(u"listaDiferente"_s);
    lista->setFixedSize(620, 460);
    l->addWidget(lista);
    QPushButton *inchide = kit::butonSubsol(kit::subsolDialog(dialog, l), u"Închide"_s, QDialogButtonBox::RejectRole,
                                            u"inchide"_s);
    QObject::connect(inchide, &QPushButton::clicked, dialog, &QDialog::accept);
    // This coroutine holds the only lasting strong reference to the redraw function; the click
    // handler below keeps a weak one. Once the dialog has ended, a late click finds nothing to
    // lock.
    auto redesenare = std::make_shared<std::function<void()>>();
    // A repair still running when the dialog closes redraws nothing.
    *redesenare = [this, self, lista = QPointer<kit::ListaCarduri>(lista)] {
        if (!self || !lista)
            return;
        QList<kit::RandCard> randuri;
        for (const auto &[cod, diferente] : std::as_const(m_stare.diferenteCatalog)) {
            kit::RandCard card;
            card.id = cod;
            // Fallback title, such as "clasa #12", kept when no proposal carries this class code.
            // Otherwise the name from the first matching proposal replaces it.
            card.titlu = u"clasa #"_s + QString::number(cod);
            for (const QJsonObject &p : std::as_const(m_stare.propuneri))
                if (orar::toInt(p.value(u"id_clasa"_s)) == cod) {
                    card.titlu = json::text(p, u"nume_clasa");
                    break;
                }
            card.titluBold = true;
            card.marimeTitlu = 14;
            card.icon = u"rule"_s;
            card.culoareIcon = QColor(0xEF, 0x6C, 0x00);
            card.fond = QColor(0xFA, 0xFA, 0xFA);
            // The card gets a button only if at least one difference can be repaired. With five
            // differences of which three are repairable, all five lines are listed and the button
            // shows 3.
            const int reparabile = orar::diferenteReparabile(diferente);
            if (reparabile >= 1) {
                card.actiuni.append({u"repara"_s, u"build"_s,
                                     u"Completează / repară ("_s + QString::number(reparabile) + u")"_s, QColor(0x15, 0x65, 0xC0)});
                // Still there while another step runs, but not to be pressed.
                card.actiuni.last().inactiva = m_stare.busy;
            }
            for (const QJsonValue &v : diferente) {
                const orar::RandDiferenta r = orar::randDiferenta(v.toObject());
                card.linii.append({r.text, QColor::fromRgba(r.culoare)});
            }
            randuri.append(card);
        }
        lista->setRanduri(std::move(randuri));
        lista->arataRanduri(u"Nicio diferență față de catalog."_s);
    };
    // The card's button, or Enter on a card that can be repaired.
    const auto repara = [this, lista, slab = std::weak_ptr<std::function<void()>>(redesenare)](int rand) {
        // Opening a card by Enter arrives here even if it has no button, so the absence of an
        // action is what marks a class as not repairable. The row bounds are checked before the
        // model is read.
        if (rand < 0 || rand >= lista->model()->rowCount() || lista->model()->rand(rand).actiuni.isEmpty())
            return;
        // The function is copied into the coroutine's parameter, so a repair that outlives the
        // dialog still has a valid object to call. The copy then returns early, because its list
        // pointer has become null.
        if (auto f = slab.lock())
            kit::ruleazaFundal(_reparaClasa(lista->model()->rand(rand).id.toInt(), *f));
    };
    // The action's name is ignored because a card here has at most one action.
    connect(lista, &kit::ListaCarduri::actiune, dialog, [repara](int rand, const QString &) { repara(rand); });
    connect(lista, &kit::ListaCarduri::deschide, dialog, repara);
    (*redesenare)();
    co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    *redesenare = nullptr;
}

// Repairs one class, then refreshes in turn the proposals, the open class and the differences,
// since each may have changed on the server. The redraw function may be empty, and is then
// skipped.
QCoro::Task<> CreareOrarScreen::_reparaClasa(int cod, std::function<void()> redesenare)
{
    QPointer<CreareOrarScreen> self(this);
    if (m_stare.busy)
        co_return;
    // The flag is raised before the redraw, which reads it to draw the repair buttons inactive.
    _setBusy(true);
    if (redesenare)
        redesenare();
    try {
        const QJsonObject r = co_await ApiService::instance().genOrarCatalogRepara(_idAn(), cod);
        if (!self)
            co_return;
        const QString mesaj = json::text(r, u"mesaj");
        // The server's own message is preferred; without one, the text is built from the number of
        // corrected hours.
        _snack(mesaj.isEmpty() ? QString(u"S-au corectat "_s + QString::number(orar::toInt(r.value(u"ore_reparate"_s))) + u" ore."_s) : mesaj);
        QList<QJsonObject> propuneri = co_await ApiService::instance().genOrarPropuneriUnitate(_idAn());
        if (!self)
            co_return;
        _propuneriNoi(std::move(propuneri));
        if (m_stare.clasaSelectata)
            co_await _incarcaClasa(*m_stare.clasaSelectata, false);
        if (!self)
            co_return;
        // Comes last so that the list shown after the repair reflects the new state. A failure of
        // this step is swallowed inside, so the old differences would remain listed and no repair
        // error would be shown.
        co_await _incarcaDiferenteCatalog();
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la reparare: "_s + text, true);
    }
    if (!self)
        co_return;
    // Lowered before the second redraw; in the other order the cards would be drawn with their
    // buttons still inactive.
    _setBusy(false);
    if (redesenare)
        redesenare();
}

// ---- school programme

QCoro::Task<> CreareOrarScreen::_dialogProgramScoala()
{
    // Reads the programme first and opens the dialog only with data in hand; on a read error there
    // is a message and no dialog. The dialog receives the year id along with the data, and this
    // method only reports once it was accepted.
    QPointer<CreareOrarScreen> self(this);
    QJsonObject r;
    try {
        r = co_await ApiService::instance().genOrarProgramLista(_idAn());
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la citirea programului: "_s + text, true);
        co_return;
    }
    if (!self)
        co_return;
    QPointer<orar_ui::ProgramScoalaDialog> dialog = new orar_ui::ProgramScoalaDialog(_idAn(), r, this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    if (self && rezultat == QDialog::Accepted)
        _snack(u"Programul școlii a fost salvat."_s);
}

// ---- hand-over, warnings, e-mail

QCoro::Task<> CreareOrarScreen::_incarcaInCondica(bool toate)
{
    // Hands the timetable over in up to two calls. The first does not force anything; if the reply
    // says that some classes already have a timetable, the user is asked, and only a yes sends the
    // same request again with overwriting allowed.
    QPointer<CreareOrarScreen> self(this);
    if (m_stare.busy || (!toate && !m_stare.clasaSelectata))
        co_return;
    QJsonArray clase;
    if (!toate)
        clase.append(*m_stare.clasaSelectata);
    auto lucru = [&]() -> QCoro::Task<> {
        QJsonObject r = co_await ApiService::instance().genOrarIncarcaCondica(_idAn(), clase, false);
        if (!self)
            co_return;
        if (orar::ceresteConfirmareCondica(r)) {
            // The question is asked while the busy flag is still raised, so no other operation can
            // be started from the action bar during the wait.
            const bool da = co_await _confirma(u"Unele clase au DEJA orar în condică (făcut de diriginte). Îl suprascriu?"_s,
                                               orar::textConfirmareCondica(r), true);
            if (!self)
                co_return;
            // A refusal ends the work quietly: no reload, no message. The wrapper still clears the
            // busy flag.
            if (!da)
                co_return;
            r = co_await ApiService::instance().genOrarIncarcaCondica(_idAn(), clase, true);
            if (!self)
                co_return;
        }
        // Taken from the last reply, so after a confirmed overwrite the counts and lists are those
        // of the second call.
        const orar::RezultatCondica rez = orar::rezultatCondica(r);
        co_await _incarcaTot();
        if (!self)
            co_return;
        _snack(u"Încărcat în orarul claselor: "_s + QString::number(rez.incarcate) + u" clase. Condica electronică le preia automat."_s);
        // Classes that were not loaded and hours that did not get in are separate lists, each in
        // its own window; both windows can be open at once.
        if (!rez.neincarcate.isEmpty())
            _arataAvertismente(u"Clase neîncărcate"_s, rez.neincarcate);
        if (!rez.partiale.isEmpty())
            _arataAvertismente(u"Ore care NU au intrat în condică"_s, rez.partiale);
    };
    auto sarcina = _subOcupat(std::move(lucru), u"Eroare încărcare: "_s);
    co_await std::move(sarcina);
}

// Opens a list of warnings and returns at once; the window deletes itself when closed. Its copy
// and PDF buttons are served here, from copies of the title and lines, because the caller's
// strings may be gone by then.
void CreareOrarScreen::_arataAvertismente(const QString &titlu, const QStringList &linii)
{
    auto *d = new orar_ui::DialogAvertismente(titlu, linii, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The year is fixed when the window opens, so a later change of year on the screen does not
    // relabel this list.
    const QString an = m_stare.anScolar;
    connect(d, &orar_ui::DialogAvertismente::copiaza, this, [this, titlu, linii, an] {
        platform::copyTextToClipboard(orar::textCopiereAvertismente(titlu, an, linii, QDateTime::currentDateTime()));
        _snack(u"Lista a fost copiată în clipboard ("_s + QString::number(linii.size()) + u" rânduri)."_s);
    });
    QPointer<orar_ui::DialogAvertismente> dp(d);
    connect(d, &orar_ui::DialogAvertismente::salveazaPdf, this, [this, titlu, linii, an, dp] {
        // The values are passed as parameters, not captured. The closure is a temporary that dies
        // at the end of this statement, while the coroutine goes on; parameters are copied into
        // its frame and stay valid after the first suspension.
        kit::ruleazaFundal([](QPointer<CreareOrarScreen> self, QPointer<orar_ui::DialogAvertismente> dp, QString titlu,
                              QStringList linii, QString an) -> QCoro::Task<> {
            try {
                const pdf::Fonts fonturi = pdf::Fonts::roboto();
                auto lucru = [fonturi, an, linii, titlu] { return GenOrarPdfService::raportAvertismente(an, linii, titlu, fonturi); };
                const QByteArray pdf = co_await platform::inBackground(std::move(lucru));
                // If the warnings window was closed while the report was being built, the finished
                // PDF is dropped and no preview opens.
                if (self && dp) {
                    // The preview is a page of this screen, under the modal dialog: the dialog steps
                    // aside while it is shown, so that it takes input, and comes back after it.
                    QWidget *pagina =
                        self->_deschidePrevizualizare(titlu, pdf, orar::numeFisierOrar(u"avertismente_orar_"_s, an));
                    // Hidden, not closed: closing would trigger the delete-on-close attribute and
                    // there would be no window to bring back when the preview is destroyed.
                    dp->hide();
                    QObject::connect(pagina, &QObject::destroyed, dp, [dp] {
                        if (dp)
                            dp->show();
                    });
                }
            } catch (...) {
                const QString text = mesajEroare(std::current_exception());
                if (self)
                    self->_snack(u"Eroare PDF: "_s + text, true);
            }
        }(QPointer<CreareOrarScreen>(this), dp, titlu, linii, an));
    });
    d->open();
}

// Shows who has been sent a timetable and sends the e-mails in the chosen mode. It manages the
// busy flag itself, raising it only for the sending, so each way out after that point must also
// lower it.
QCoro::Task<> CreareOrarScreen::_dialogEmail()
{
    QPointer<CreareOrarScreen> self(this);
    if (m_stare.busy)
        co_return;
    QList<QJsonObject> profesori;
    try {
        profesori = co_await ApiService::instance().genOrarEmailStatus(_idAn());
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la citirea situației email: "_s + text, true);
        co_return;
    }
    if (!self)
        co_return;
    if (profesori.isEmpty()) {
        _snack(u"Nu există propuneri de orar — nimic de trimis."_s, true);
        co_return;
    }
    QPointer<orar_ui::DialogEmail> dialog = new orar_ui::DialogEmail(profesori, this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // The chosen mode lives in the dialog and is copied out before the dialog is scheduled for
    // deletion. An empty mode counts as no choice, even if the dialog was accepted.
    const QString mod = dialog ? dialog->mod : QString();
    if (dialog)
        dialog->deleteLater();
    if (!self || rezultat != QDialog::Accepted || mod.isEmpty())
        co_return;
    _setBusy(true);
    QJsonObject raspuns;
    try {
        raspuns = co_await ApiService::instance().genOrarEmailTrimite(_idAn(), mod);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        _setBusy(false);
        _snack(u"Eroare la trimitere: "_s + text, true);
        co_return;
    }
    if (!self)
        co_return;
    _snack(orar::mesajEmailTrimis(raspuns));
    // The call as a whole can succeed while single e-mails fail; those are listed separately,
    // after the general message.
    const QStringList esuate = orar::liniiEmailEsuate(raspuns);
    if (!esuate.isEmpty())
        _arataAvertismente(u"Emailuri EȘUATE (reîncercați)"_s, esuate);
    _setBusy(false);
}

// ---- printouts

QWidget *CreareOrarScreen::_deschidePrevizualizare(const QString &titlu, const QByteArray &pdf, const QString &numeFisier)
{
    // The page is a child of the screen and its messages are passed on through the screen's own
    // signal. It is returned so that a caller can react to its destruction, as the warnings window
    // does.
    auto *pagina = new orar_ui::PdfPreviewScreen(titlu, pdf, numeFisier, this);
    connect(pagina, &orar_ui::PdfPreviewScreen::mesaj, this, &CreareOrarScreen::mesaj);
    return pagina;
}

// Chooses the printout by name: two kinds have their own methods, "profesori" is the timetable by
// teacher, and any other value gives the timetable by class.
QCoro::Task<> CreareOrarScreen::_genereazaPdf(QString fel)
{
    QPointer<CreareOrarScreen> self(this);
    if (fel == u"informativ") {
        co_await _orarInformativ();
        co_return;
    }
    if (fel == u"unitate") {
        co_await _orarUnitate();
        co_return;
    }
    const QList<QJsonObject> propuneri = _propuneriCuOre();
    if (propuneri.isEmpty()) {
        _snack(u"Nu există propuneri cu ore — generați întâi orarul."_s, true);
        co_return;
    }
    // The year and the proposals are copied before the first wait, so the document stays
    // consistent even if the screen loads something else meanwhile.
    const QString an = m_stare.anScolar;
    auto lucru = [&]() -> QCoro::Task<> {
        // No value means that the names were not asked for or could not be read, which is
        // different from an empty list received from the server. The inner try keeps such a
        // failure from reaching _subOcupat, which would abandon the whole PDF.
        std::optional<QStringList> activitati;
        if (fel == u"profesori") {
            try {
                const QList<QJsonObject> lista = co_await ApiService::instance().genOrarActivitatiLista(_idAn());
                QStringList nume;
                for (const QJsonObject &a : lista)
                    nume.append(json::text(a, u"denumire"));
                activitati = nume;
            } catch (...) {
                // Built without the norm-activity names.
            }
            if (!self)
                co_return;
        }
        const pdf::Fonts fonturi = pdf::Fonts::roboto();
        const bool clase = fel != u"profesori";
        // This inner function hides the outer one of the same name. It captures by value and
        // touches no member of the screen, since it is handed to the background runner while the
        // screen may change or disappear.
        auto lucru = [fonturi, an, propuneri, activitati, clase] {
            return clase ? GenOrarPdfService::orarPeClase(an, propuneri, fonturi)
                         : GenOrarPdfService::orarPeProfesori(activitati, an, propuneri, fonturi);
        };
        const QByteArray pdf = co_await platform::inBackground(std::move(lucru));
        if (!self)
            co_return;
        _deschidePrevizualizare(clase ? u"Orarul pe clase"_s : u"Orarul pe profesori"_s, pdf,
                                orar::numeFisierOrar(clase ? u"orar_clase_"_s : u"orar_profesori_"_s, an));
    };
    auto sarcina = _subOcupat(std::move(lucru), u"Eroare la generarea PDF: "_s);
    co_await std::move(sarcina);
}

// Prints the official timetable of the whole unit. The dialog is filled from three sources:
// today's date, the unit's data from the server and the values remembered from the last time.
QCoro::Task<> CreareOrarScreen::_orarUnitate()
{
    QPointer<CreareOrarScreen> self(this);
    const QList<QJsonObject> propuneri = _propuneriCuOre();
    if (propuneri.isEmpty()) {
        _snack(u"Nu există propuneri cu ore — generați întâi orarul."_s, true);
        co_return;
    }
    QJsonObject unitate;
    // The unit's data is optional. On failure the object stays empty, the fields read from it are
    // blank, and the printout can still be made.
    try {
        unitate = co_await ApiService::instance().fmDateSuplimentareGet();
    } catch (...) {
    }
    if (!self)
        co_return;
    QSettings &setari = platform::appSettings();
    // Decided once and used for both reading and writing: if the settings store reports an error,
    // the remembered values read as empty and nothing is written back after the dialog.
    const bool setariOk = setari.status() == QSettings::NoError;
    const auto citeste = [&setari, setariOk](const QString &cheie) { return setariOk ? setari.value(cheie).toString() : QString(); };
    orar_ui::DialogOrarUnitate::Valori v;
    v.dataInregistrare = ceas::azi().toString(u"dd.MM.yyyy"_s);
    v.valabil = citeste(u"orar_unitate_valabil"_s);
    v.avizCa = citeste(u"orar_unitate_ca"_s);
    v.intocmit = citeste(u"orar_unitate_intocmit"_s);
    v.director = json::text(unitate, u"director");
    // On unless explicitly turned off: a key never written reads as an empty string, which differs
    // from "0", so both options are ticked the first time.
    v.listaCadre = citeste(u"orar_unitate_lista_cadre"_s) != u"0";
    v.colorat = citeste(u"orar_unitate_colorat"_s) != u"0";
    // The second argument is true when the unit has no header text, or only spaces.
    QPointer<orar_ui::DialogOrarUnitate> dialog =
        new orar_ui::DialogOrarUnitate(v, json::text(unitate, u"antet").trimmed().isEmpty(), this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    const orar_ui::DialogOrarUnitate::Valori ales = dialog ? dialog->valori() : v;
    if (dialog)
        dialog->deleteLater();
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    // Only the values worth offering again are stored. The registration number, its date and the
    // director are used for this document alone. The stored texts are trimmed, while the document
    // below receives them as typed.
    if (setariOk) {
        setari.setValue(u"orar_unitate_valabil"_s, ales.valabil.trimmed());
        setari.setValue(u"orar_unitate_ca"_s, ales.avizCa.trimmed());
        setari.setValue(u"orar_unitate_intocmit"_s, ales.intocmit.trimmed());
        setari.setValue(u"orar_unitate_lista_cadre"_s, ales.listaCadre ? u"1"_s : u"0"_s);
        setari.setValue(u"orar_unitate_colorat"_s, ales.colorat ? u"1"_s : u"0"_s);
        setari.sync();
    }
    GenOrarPdfService::OptiuniUnitate o;
    o.anScolar = m_stare.anScolar;
    const AuthState &auth = authProvider().state();
    // Without a session, or with an empty unit name in it, a generic title is printed instead of a
    // blank.
    o.unitate = auth.session && !auth.session->unitateNume.isEmpty() ? auth.session->unitateNume : u"Unitatea de învățământ"_s;
    o.minister = json::text(unitate, u"minister");
    o.antet = json::text(unitate, u"antet");
    o.cif = json::text(unitate, u"cif");
    o.nrInregistrare = ales.nrInregistrare;
    o.dataInregistrare = ales.dataInregistrare;
    o.valabil = ales.valabil;
    o.avizCa = ales.avizCa;
    o.director = ales.director;
    o.intocmit = ales.intocmit;
    o.listaCadre = ales.listaCadre;
    o.colorat = ales.colorat;
    o.codPseudo = orar::kPseudoClasa;
    o.propuneri = propuneri;
    auto lucru = [&]() -> QCoro::Task<> {
        const pdf::Fonts fonturi = pdf::Fonts::roboto();
        // The options are copied whole into the closure, proposals included, so the builder works
        // on its own data.
        auto lucru = [fonturi, o] { return GenOrarPdfService::orarUnitate(o, fonturi); };
        const QByteArray pdf = co_await platform::inBackground(std::move(lucru));
        if (!self)
            co_return;
        _deschidePrevizualizare(u"Orarul unității — document oficial"_s, pdf, orar::numeFisierOrar(u"orar_unitate_"_s, o.anScolar));
    };
    auto sarcina = _subOcupat(std::move(lucru), u"Eroare la generarea PDF: "_s);
    co_await std::move(sarcina);
}

// Prints the informative timetable, which the server computes on request. It does not depend on
// the proposals loaded in the screen, so there is no test for an empty list as in the other
// printouts.
QCoro::Task<> CreareOrarScreen::_orarInformativ()
{
    QPointer<CreareOrarScreen> self(this);
    QPointer<orar_ui::DialogOrarInformativ> dialog = new orar_ui::DialogOrarInformativ(this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // Busy is tested only after the dialog, the moment from which the answer matters; self comes
    // first because m_stare belongs to the screen.
    if (!self || rezultat != QDialog::Accepted || m_stare.busy)
        co_return;
    auto lucru = [&]() -> QCoro::Task<> {
        const QJsonObject r = co_await ApiService::instance().genOrarInformativ(_idAn());
        if (!self)
            co_return;
        const pdf::Fonts fonturi = pdf::Fonts::roboto();
        auto lucru = [fonturi, r] { return GenOrarPdfService::orarInformativ(r, fonturi); };
        const QByteArray pdf = co_await platform::inBackground(std::move(lucru));
        if (!self)
            co_return;
        // Skipped classes are not an error: the PDF is shown anyway, and the message appears only
        // if there are some. With 18 entries in "clase" and 2 in "sarite" it says 18 generated and
        // 2 skipped.
        const QJsonArray sarite = r.value(u"sarite"_s).toArray();
        if (!sarite.isEmpty())
            _snack(u"Orar informativ: "_s + QString::number(r.value(u"clase"_s).toArray().size()) + u" clase generate, "_s
                   + QString::number(sarite.size()) + u" sărite (vezi pagina de gardă)."_s);
        _deschidePrevizualizare(u"Orar informativ (din planurile-cadru)"_s, pdf,
                                orar::numeFisierOrar(u"orar_informativ_"_s, m_stare.anScolar));
    };
    auto sarcina = _subOcupat(std::move(lucru), u"Eroare orar informativ: "_s);
    co_await std::move(sarcina);
}
