/*
 * Shows one pupil's grades, absences, observations and progress sheets in four tabs and sends the
 * teacher's changes to the server. Loads are coroutines that take a ticket from m_stare, wait, and
 * update the screen if m_stare accepts the result. Changes to grades, absences and observations
 * are packed into a Scriere and go through _porneste and _scrie, which handle errors, close the
 * dialog and reload the list concerned. Whatever resumes after a wait checks first that the screen
 * still exists. _deseneaza picks the loading, error or tabs page from the state.
 */
#include "screens/cadre/student_detail_screen.h"

#include "widgets/bara_taburi.h"
#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/ceas.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cadre/discipline_management_screen.h"
#include "screens/cadre/elev_absenta_dialog.h"
#include "screens/cadre/elev_nota_dialog.h"
#include "screens/cadre/elev_ui.h"
#include "screens/cadre/home_cadre_state.h"
#include "widgets/progres_preview_screen.h"
#include "screens/diriginte/observatii_tab.h"
#include "screens/diriginte/progres_tab.h"
#include "services/pdf_progres_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/deschide_pagina.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/regula_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/pictograme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using elev_detaliu::mesajEroare;

namespace {

// Indexes into m_stack, so they must follow the order in which the constructor adds the pages.
struct PaginaElev
{
    enum : int { Incarcare, Eroare, Taburi };
};

// Runs a task that catches its own failures; nothing waits for it.
void lanseaza(QCoro::Task<> task)
{
    // The lambda has no captures and takes the task as a parameter on purpose. The lambda object
    // is gone at the end of this statement, while the parameter lives in the coroutine's frame
    // until the task ends.
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

// Drops a task's value so that calls such as addGrade and addAbsence fit Scriere::op, which yields
// nothing. An exception still passes through the co_await to whoever waits.
template<typename T>
QCoro::Task<> faraRezultat(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Builds a delete confirmation but does not show it: the caller connects to accepted and then
// calls open(). The dialog deletes itself on closing, so callers must not keep the pointer.
// butonPlin chooses between the two danger styles of the delete button.
QDialog *dialogConfirmare(QWidget *parent, const QString &titlu, const QString &text, bool butonPlin)
{
    auto *d = new QDialog(parent);
    d->setObjectName(u"confirmare"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->setWindowTitle(titlu);
    auto *layout = new QVBoxLayout(d);
    auto *t = new QLabel(text, d);
    t->setObjectName(u"textConfirmare"_s);
    t->setWordWrap(true);
    layout->addWidget(t);
    auto *buttons = kit::subsolDialog(d);
    buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    // Destructive, not the proceeding button: Enter never deletes, only a press of "Șterge".
    auto *sterge = buttons->addButton(u"Șterge"_s, QDialogButtonBox::DestructiveRole);
    sterge->setObjectName(u"sterge"_s);
    kit::varianta(sterge, butonPlin ? kit::Varianta::pericol : kit::Varianta::pericolContur);
    // A button box does not emit accepted for a button with the destructive role, so the click is
    // wired to accept() directly.
    QObject::connect(sterge, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    layout->addWidget(buttons);
    return d;
}

// With puncte at 0 the label keeps its default font size.
QLabel *eticheta(const QString &text, QWidget *parent, const QString &nume, int puncte = 0, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(nume);
    QFont font = label->font();
    if (puncte > 0)
        font.setPointSize(puncte);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The floating button's plus, drawn: the standard icons have none.
QIcon iconPlus()
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9, 3), QPointF(9, 15));
    painter.drawLine(QPointF(3, 9), QPointF(15, 9));
    return QIcon(pixmap);
}

// Gives an empty name when there is no session.
QString numeProfesor()
{
    const AuthState &auth = authProvider().state();
    return auth.session ? auth.session->numePrenume : QString();
}

} // namespace

StudentDetailScreen::StudentDetailScreen(Student student, ClassRoom clasa, QList<Subject> subjects,
                                         QList<GradeValue> gradeValues, std::optional<int> idDisciplinaImplicita,
                                         QWidget *parent)
    : QWidget(parent), m_student(std::move(student)), m_clasa(std::move(clasa)), m_subjects(std::move(subjects)),
      m_gradeValues(std::move(gradeValues)), m_idDisciplinaImplicita(idDisciplinaImplicita)
{
    setObjectName(u"studentDetailScreen"_s);
    setStyleSheet(u"QPushButton#fab{background:#1565C0;color:white;border-radius:22px;padding:0 20px;min-height:44px;"
                  u"font-weight:bold;}"_s);

    const kit::BaraEcran sus = kit::baraEcran(m_student.displayName(), this, AppTheme::primary, 14, true);
    QFrame *bar = sus.bara;
    QHBoxLayout *barLayout = sus.layout;
    auto *vizualizare = new QToolButton(bar);
    vizualizare->setObjectName(u"vizualizareNote"_s);
    vizualizare->setToolTip(u"Vizualizare note"_s);
    vizualizare->setIcon(kit::pictograma(u"visibility"_s, Qt::white, 22));
    vizualizare->setAccessibleName(vizualizare->toolTip());
    connect(vizualizare, &QToolButton::clicked, this, &StudentDetailScreen::_showAllGrades);
    barLayout->addWidget(vizualizare);
    auto *reload = new QToolButton(bar);
    reload->setObjectName(u"reincarca"_s);
    reload->setToolTip(u"Reîncarcă"_s);
    reload->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 24));
    reload->setAccessibleName(reload->toolTip());
    connect(reload, &QToolButton::clicked, this, &StudentDetailScreen::reincarca);
    barLayout->addWidget(reload);
    auto *root = kit::coloanaCuBara(this, bar);

    m_corp = new QWidget(this);
    // The floating button belongs to no layout, so resizes of m_corp are watched to keep it in its
    // corner.
    m_corp->installEventFilter(this);
    auto *corpLayout = new QVBoxLayout(m_corp);
    corpLayout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(m_corp);
    corpLayout->addWidget(m_stack);
    root->addWidget(m_corp, 1);

    auto *incarcare = new QWidget(m_stack);
    auto *il = new QVBoxLayout(incarcare);
    auto *progres = new QProgressBar(incarcare);
    progres->setObjectName(u"progresIncarcare"_s);
    // An empty range turns the bar into a busy indicator, as the length of the load is not known.
    progres->setRange(0, 0);
    progres->setMaximumWidth(200);
    il->addWidget(progres, 0, Qt::AlignCenter);
    m_stack->addWidget(incarcare);

    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 64);
    m_eroare = eroare.text;
    connect(eroare.reincearca, &QPushButton::clicked, this, &StudentDetailScreen::reincarca);
    m_stack->addWidget(eroare.pagina);

    // The strip continues the bar above it.
    m_tabs = new kit::PaginiTaburi(kit::LocTaburi::bara, m_stack);
    m_tabs->setObjectName(u"taburi"_s);

    m_listaNote = new kit::ListaCarduri(m_tabs);
    m_listaNote->setObjectName(u"listaNote"_s);
    m_listaNote->setAccessibleName(u"Note"_s);
    // rand is a position in m_stare.grades(), which holds because _deseneazaNote builds one card
    // per grade in the same order. The grade is copied so that the dialogs do not depend on the
    // list in the state.
    connect(m_listaNote, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        const Grade nota = m_stare.grades().at(rand);
        if (cheie == u"editeaza")
            _showEditGradeDialog(nota);
        else
            _confirmDeleteGrade(nota);
    });
    m_listaAbsente = new kit::ListaCarduri(m_tabs);
    m_listaAbsente->setObjectName(u"listaAbsente"_s);
    m_listaAbsente->setAccessibleName(u"Absențe"_s);
    // The key is ignored because deletion is the one action an absence card can offer.
    connect(m_listaAbsente, &kit::ListaCarduri::actiune, this,
            [this](int rand, const QString &) { _confirmDeleteAbsence(m_stare.absences().at(rand)); });
    // Room at the foot so that the floating button hides no row.
    for (kit::ListaCarduri *l : {m_listaNote, m_listaAbsente})
        l->setContentsMargins(16, 16, 16, 96);
    m_observatii = new ObservatiiTab(m_tabs);
    m_progres = new ProgresTab(m_tabs);
    // Tabs are addressed elsewhere through TabNote, TabAbsente and TabObservatii, so this order
    // must match those values. The first three titles stay empty until _deseneaza writes them with
    // their counts.
    m_tabs->addTab(m_listaNote, kit::pictograma(u"grade"_s, Qt::white, 18), QString());
    m_tabs->addTab(m_listaAbsente, kit::pictograma(u"event_busy"_s, Qt::white, 18), QString());
    m_tabs->addTab(m_observatii, kit::pictograma(u"chat"_s, Qt::white, 18), QString());
    m_tabs->addTab(m_progres, kit::pictograma(u"description"_s, Qt::white, 18), u"Fișa progres"_s);
    m_stack->addWidget(m_tabs);
    // Connected only after the tabs are in: adding the first one already emits currentChanged, and
    // _actualizeazaFab needs m_fab, which is created further down.
    connect(m_tabs, &QTabWidget::currentChanged, this, &StudentDetailScreen::_actualizeazaFab);

    connect(m_observatii, &ObservatiiTab::rapida, this, &StudentDetailScreen::_sendObservatie);
    connect(m_observatii, &ObservatiiTab::rapidaCuMesaj, this, &StudentDetailScreen::_sendObservatieCuMesaj);
    connect(m_observatii, &ObservatiiTab::textTrimis, this, &StudentDetailScreen::_sendObservatieText);
    connect(m_observatii, &ObservatiiTab::stergere, this, &StudentDetailScreen::_confirmDeleteObservatie);
    connect(m_progres, &ProgresTab::reincarcaCerut, this, &StudentDetailScreen::reincarcaDiscipline);
    connect(m_progres, &ProgresTab::gestioneazaCerut, this, &StudentDetailScreen::_showDisciplineManagement);
    connect(m_progres, &ProgresTab::fisaCeruta, this,
            [this](int id, const QString &nume) { lanseaza(_generateProgressPdf(id, nume)); });
    m_observatii->afiseaza({});
    m_progres->afiseaza({}, false);

    // A child of m_corp beside the stack, not inside it, so it floats over the tabs. What a press
    // does is decided by the tab open at that moment.
    m_fab = new QPushButton(m_corp);
    m_fab->setObjectName(u"fab"_s);
    m_fab->setIcon(iconPlus());
    m_fab->setCursor(Qt::PointingHandCursor);
    connect(m_fab, &QPushButton::clicked, this, [this] {
        if (m_tabs->currentIndex() == TabNote)
            _showAddGradeDialog();
        else if (m_tabs->currentIndex() == TabAbsente)
            _showAddAbsenceDialog();
    });

    // A typed observation not yet sent is asked about before the page is left.
    QPointer<ObservatiiTab> observatii(m_observatii);
    // Once the tab is gone the check answers false, and text made only of spaces does not count as
    // typed.
    new kit::GardaModificari(this, [observatii] { return observatii && !observatii->textIntrare().trimmed().isEmpty(); });

    // The first drawing fills in the tab titles and the button. Grades with absences and the
    // observations then load separately, so failing to get observations does not bring up the
    // error page.
    _deseneaza();
    reincarca();
    reincarcaObservatii();
}

StudentDetailScreen::~StudentDetailScreen() = default;

void StudentDetailScreen::reincarca()
{
    lanseaza(_loadData());
}

void StudentDetailScreen::reincarcaObservatii()
{
    lanseaza(_loadObservatii());
}

void StudentDetailScreen::reincarcaDiscipline()
{
    lanseaza(_loadDiscipline());
}

QList<GradeValue> StudentDetailScreen::_filteredGradeValues() const
{
    // The values offered depend on whether the class is marked with calificative, so both grade
    // dialogs take their list from here.
    return elev_detaliu::valoriOferite(m_gradeValues, cuCalificative());
}

std::optional<Subject> StudentDetailScreen::_subiectImplicit() const
{
    return elev_detaliu::subiectImplicit(m_subjects, m_idDisciplinaImplicita);
}

// ---- loads

QCoro::Task<> StudentDetailScreen::_loadData()
{
    // Pressing reload twice leaves two loads running. Each brings its own ticket back with its
    // result, and the screen is redrawn only if m_stare accepts it.
    const auto bilet = m_stare.incepeIncarcare();
    _deseneaza();
    // The screen can be closed during either wait below. The coroutine then resumes with self null
    // and must leave without touching a member.
    QPointer<StudentDetailScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    const int id = m_student.id_elevi_siiir;
    try {
        // One after the other, never together.
        QList<Grade> note = co_await api->getGrades(id);
        if (!self)
            co_return;
        // Grades and absences are applied together. If this second call throws, the grades already
        // fetched are dropped and the error page is shown instead of a half-filled screen.
        const AbsenteSumar sumar = co_await api->getAbsences(id);
        if (self && m_stare.aplicaIncarcare(bilet, std::move(note), sumar))
            _deseneaza();
    } catch (const std::exception &e) {
        if (self && m_stare.aplicaEroare(bilet, mesajEroare(e)))
            _deseneaza();
    }
}

QCoro::Task<> StudentDetailScreen::_loadObservatii()
{
    // No loading page is shown for observations: the list on screen stays until the new one is
    // accepted, and then only its tab and title are updated.
    const auto bilet = m_stare.incepeObservatii();
    QPointer<StudentDetailScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    try {
        QList<Observatie> lista = co_await api->getObservatii(m_student.cnp);
        if (!self || !m_stare.aplicaObservatii(bilet, std::move(lista)))
            co_return;
        m_observatii->afiseaza(m_stare.observatii());
        m_tabs->setTabText(TabObservatii, u"Observații ("_s + QString::number(m_stare.observatii().size()) + u')');
    } catch (...) {
        // A failed load keeps the list as it was, silently.
    }
}

QCoro::Task<> StudentDetailScreen::_loadDiscipline()
{
    const auto bilet = m_stare.incepeDiscipline();
    // The disciplines already known are passed again with the loading flag set, so the tab can
    // show that a reload is running.
    m_progres->afiseaza(m_stare.discipline(), true);
    QPointer<StudentDetailScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    try {
        QList<QJsonObject> lista = co_await api->getDiscipline();
        if (!self)
            co_return;
        m_stare.aplicaDiscipline(bilet, std::move(lista));
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // The red message appears only if m_stare confirms that this ticket ended the load.
        if (m_stare.terminaDiscipline(bilet))
            kit::snack(this, u"Eroare încărcare discipline: "_s + mesajEroare(e), kit::kRosu);
        // The loading flag is read back from the state instead of being set to false, because
        // terminaDiscipline may have refused this ticket.
        m_progres->afiseaza(m_stare.discipline(), m_stare.disciplineLoading());
        co_return;
    }
    // Nothing has suspended since self was tested after the request, so the screen is still there.
    if (m_stare.terminaDiscipline(bilet))
        m_progres->afiseaza(m_stare.discipline(), false);
}

// ---- drawing

void StudentDetailScreen::_deseneaza()
{
    // Titles are written whatever the state, so the counts match the lists in m_stare even while
    // the loading or error page is showing.
    m_tabs->setTabText(TabNote, elev_detaliu::titluTabNote(cuCalificative(), int(m_stare.grades().size())));
    m_tabs->setTabText(TabAbsente, u"Absențe ("_s + QString::number(m_stare.absences().size()) + u')');
    m_tabs->setTabText(TabObservatii, u"Observații ("_s + QString::number(m_stare.observatii().size()) + u')');
    if (m_stare.loading()) {
        m_stack->setCurrentIndex(PaginaElev::Incarcare);
    } else if (m_stare.eroare()) {
        m_eroare->setText(*m_stare.eroare());
        m_stack->setCurrentIndex(PaginaElev::Eroare);
    } else {
        _deseneazaNote();
        _deseneazaAbsente();
        m_stack->setCurrentIndex(PaginaElev::Taburi);
        // Disciplines are requested from here, after grades and absences are in place, when the
        // state says they are needed. _loadDiscipline updates its own tab and does not call
        // _deseneaza, so this does not loop.
        if (m_stare.trebuieDiscipline())
            reincarcaDiscipline();
    }
    _actualizeazaFab();
}

void StudentDetailScreen::_deseneazaNote()
{
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.grades().size());
    // One card per grade, in the order of the state; the action handler in the constructor relies
    // on that to turn a row back into a grade.
    for (const Grade &nota : m_stare.grades()) {
        kit::RandCard r;
        r.id = nota.id_note_catalog;
        // A grade without a value shows a dash in its badge.
        r.insigna = nota.nota.value_or(u"-"_s);
        r.insignaRotunda = false;
        r.textInsigna = QColor(0xFF1565C0);
        r.titlu = elev_detaliu::disciplinaAfisata(nota.disciplina);
        r.titluBold = true;
        r.subtitlu = elev_detaliu::formatDate(nota.data);
        // Behind the row's menu ("⋮", the menu key, a right click).
        r.actiuniMeniu = {{u"editeaza"_s, u"edit"_s, u"Editează"_s},
                          {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFF44336)}};
        randuri.append(std::move(r));
    }
    m_listaNote->setRanduri(std::move(randuri));
    m_listaNote->arataRanduri(u"Nu există note"_s);
}

void StudentDetailScreen::_deseneazaAbsente()
{
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.absences().size());
    for (const Absence &absenta : m_stare.absences()) {
        kit::RandCard r;
        r.id = absenta.id_absenta;
        r.insigna = absenta.motivat ? u"✓"_s : u"✕"_s;
        r.insignaRotunda = false;
        r.fondInsigna = absenta.motivat ? QColor(0xFFE8F5E9) : QColor(0xFFFFEBEE);
        r.textInsigna = absenta.motivat ? QColor(0xFF4CAF50) : QColor(0xFFF44336);
        r.titlu = elev_detaliu::disciplinaAfisata(absenta.disciplina);
        r.titluBold = true;
        r.subtitlu = elev_detaliu::formatDate(absenta.data);
        // Under the date, in green or red.
        r.linii.append({absenta.motivat ? u"Motivată"_s : u"Nemotivată"_s, r.textInsigna});
        // poateStergeAbsenta decides, from the absence and the free-date flag, whether the card
        // gets a delete button; otherwise the card has no action.
        if (elev_detaliu::poateStergeAbsenta(absenta, m_stare.dataLibera()))
            r.actiuni.append({u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFF44336)});
        randuri.append(std::move(r));
    }
    m_listaAbsente->setRanduri(std::move(randuri));
    m_listaAbsente->arataRanduri(u"Nu există absențe"_s);
}

void StudentDetailScreen::_actualizeazaFab()
{
    // Called on tab changes, on resizes and after each drawing. On the tabs where the button is
    // hidden it keeps its last text.
    const int tab = m_tabs->currentIndex();
    m_fab->setVisible(tab == TabNote || tab == TabAbsente);
    if (tab == TabNote)
        m_fab->setText(cuCalificative() ? u"Adaugă calificativ"_s : u"Adaugă notă"_s);
    else if (tab == TabAbsente)
        m_fab->setText(u"Adaugă absență"_s);
    m_fab->setAccessibleName(m_fab->text());
    m_fab->adjustSize();
    // The size must be settled first, since the width follows the text. In an 800 by 600 body a
    // button of 180 by 44 lands at 604, 540, which leaves 16 px to the right and below.
    m_fab->move(m_corp->width() - m_fab->width() - 16, m_corp->height() - m_fab->height() - 16);
    // Keeps the button above the stack, which fills the same area.
    m_fab->raise();
}

bool StudentDetailScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_corp && event->type() == QEvent::Resize)
        _actualizeazaFab();
    return QWidget::eventFilter(watched, event);
}

// ---- writes

QCoro::Task<> StudentDetailScreen::_scrie(Scriere scriere, QPointer<QDialog> dialog)
{
    // Carries out one change from request to message. scriere is a by-value parameter, so op and
    // what it captured stay in the coroutine's frame until the answer arrives. Both the screen and
    // the dialog are weak pointers, as either can vanish during the wait.
    QPointer<StudentDetailScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    std::optional<QString> eroare;
    // The window's close button waits for the answer too, which the dialog then shows.
    const kit::GardaSalvare garda(dialog);
    try {
        co_await scriere.op(api);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    if (!self)
        co_return;
    if (eroare) {
        // The dialog stays open with what was typed, the message on it in red.
        const QString text = scriere.observatie ? *eroare : u"Eroare: "_s + *eroare;
        // _porneste disabled the dialog for the wait, so it is enabled again for another try.
        if (dialog)
            dialog->setEnabled(true);
        // aratEroare tells whether the dialog could show the message. Deletions and quick
        // observations pass no dialog, and then the message goes to a snack bar.
        if (!elev_ui::aratEroare(dialog, text))
            kit::snack(this, text, kit::kRosu);
        co_return;
    }
    // On success the dialog closes first, then the extra step runs, and only then does the reload
    // begin. After an error none of the three happens.
    if (dialog)
        dialog->accept();
    if (scriere.dupaSucces)
        scriere.dupaSucces();
    // An observation reloads just its own list. Other changes go through reincarca, which fetches
    // both grades and absences again and shows the loading page meanwhile.
    if (scriere.observatie)
        reincarcaObservatii();
    else
        reincarca();
    kit::snack(this, scriere.succes, kit::kVerde, scriere.ms);
}

void StudentDetailScreen::_porneste(Scriere scriere, QDialog *dialog)
{
    // Disabling the dialog stops a second press from sending the same change twice, and the empty
    // text clears the message of an earlier attempt.
    if (dialog) {
        dialog->setEnabled(false);
        elev_ui::aratEroare(dialog, QString());
    }
    lanseaza(_scrie(std::move(scriere), dialog));
}

void StudentDetailScreen::_showAddGradeDialog()
{
    ElevNotaDialog *dialog = ElevNotaDialog::adauga(m_subjects, _filteredGradeValues(), _subiectImplicit(),
                                                    cuCalificative(), ceas::azi(), this);
    connect(dialog, &ElevNotaDialog::confirmat, this, [this, dialog] {
        // The values are read when the teacher confirms. If the subject or the grade is missing
        // nothing is sent and the dialog stays open.
        const ElevNotaDialog::Valoare v = dialog->valoare();
        if (!v.subiect || !v.idNota)
            return;
        const QString data = v.data.toString(u"yyyy-MM-dd"_s);
        const int idDisciplina = v.subiect->id_disciplina;
        const int idElev = m_student.id_elevi_siiir;
        const int idNota = *v.idNota;
        Scriere s;
        // op captures plain copies and neither the dialog nor the screen, so the request does not
        // depend on widgets that may be gone.
        s.op = [data, idDisciplina, idElev, idNota](std::shared_ptr<CadreApiService> api) {
            return faraRezultat(api->addGrade(data, idDisciplina, idElev, idNota));
        };
        s.succes = u"Notă adăugată cu succes"_s;
        _porneste(std::move(s), dialog);
    });
    dialog->open();
}

void StudentDetailScreen::_showEditGradeDialog(const Grade &nota)
{
    ElevNotaDialog *dialog = ElevNotaDialog::editeaza(nota, _filteredGradeValues(), cuCalificative(),
                                                      ceas::azi(), this);
    // open() returns at once, and by the time the teacher confirms, the grade behind this
    // reference is gone: the list handler passed its own local copy. Only the id is kept.
    const int idNotaCatalog = nota.id_note_catalog;
    connect(dialog, &ElevNotaDialog::confirmat, this, [this, dialog, idNotaCatalog] {
        const ElevNotaDialog::Valoare v = dialog->valoare();
        if (!v.idNota)
            return;
        const QString data = v.data.toString(u"yyyy-MM-dd"_s);
        const int idValoare = *v.idNota;
        Scriere s;
        s.op = [idNotaCatalog, data, idValoare](std::shared_ptr<CadreApiService> api) {
            return api->updateGrade(idNotaCatalog, data, idValoare);
        };
        s.succes = u"Notă actualizată"_s;
        _porneste(std::move(s), dialog);
    });
    dialog->open();
}

void StudentDetailScreen::_confirmDeleteGrade(const Grade &nota)
{
    QDialog *dialog = dialogConfirmare(this, u"Confirmare"_s, elev_detaliu::textConfirmareNota(nota), true);
    const int id = nota.id_note_catalog;
    // The confirmation has already closed itself when this runs, so no dialog is passed on and a
    // failure shows up as a red snack bar.
    connect(dialog, &QDialog::accepted, this, [this, id] {
        Scriere s;
        s.op = [id](std::shared_ptr<CadreApiService> api) { return api->deleteGrade(id); };
        s.succes = u"Notă ștearsă"_s;
        _porneste(std::move(s), nullptr);
    });
    dialog->open();
}

void StudentDetailScreen::_showAddAbsenceDialog()
{
    auto *dialog = new ElevAbsentaDialog(m_subjects, _subiectImplicit(), m_stare.dataLibera(), ceas::azi(),
                                         this);
    connect(dialog, &ElevAbsentaDialog::confirmat, this, [this, dialog] {
        // Without a chosen subject nothing is sent and the dialog stays open.
        const std::optional<Subject> subiect = dialog->subiect();
        if (!subiect)
            return;
        // Without the free-date flag no date goes out and the server records today.
        const std::optional<QDate> zi = dialog->data();
        const QString data = zi ? zi->toString(u"yyyy-MM-dd"_s) : QString();
        const int idDisciplina = subiect->id_disciplina;
        const int idElev = m_student.id_elevi_siiir;
        Scriere s;
        s.op = [data, idDisciplina, idElev](std::shared_ptr<CadreApiService> api) {
            return faraRezultat(api->addAbsence(data, idDisciplina, idElev));
        };
        s.succes = u"Absență adăugată"_s;
        _porneste(std::move(s), dialog);
    });
    dialog->open();
}

void StudentDetailScreen::_confirmDeleteAbsence(const Absence &absenta)
{
    QDialog *dialog = dialogConfirmare(this, u"Confirmare"_s, elev_detaliu::textConfirmareAbsenta(absenta), true);
    // The reference points into the absences held by m_stare, which a reload can replace while the
    // dialog is open, so the id is taken now.
    const int id = absenta.id_absenta;
    connect(dialog, &QDialog::accepted, this, [this, id] {
        Scriere s;
        s.op = [id](std::shared_ptr<CadreApiService> api) { return api->deleteAbsence(id); };
        s.succes = u"Absență ștearsă"_s;
        _porneste(std::move(s), nullptr);
    });
    dialog->open();
}

// ---- observations

namespace {

// A snapshot of the class and pupil details that go with an observation. The send lambdas capture
// it by value, so they need nothing from the screen while the request runs. Numbers missing from
// the class are filled in as 0.
struct DestinatarObservatie
{
    int anull;
    QString cnp;
    QString nume;
    int idClasa;
    int idUnitSc;
};

} // namespace

void StudentDetailScreen::_sendObservatie(int index)
{
    // value() gives a default-constructed entry for an index outside the list, where at() would be
    // an invalid access.
    const elev_detaliu::ObservatieRapida o = elev_detaliu::observatiiRapide().value(index);
    const DestinatarObservatie d{m_clasa.anull.value_or(0), m_student.cnp, m_student.displayName(),
                                 elev_detaliu::idClasaForum(m_clasa), m_clasa.id_unit_sc.value_or(0)};
    Scriere s;
    s.op = [d, o](std::shared_ptr<CadreApiService> api) {
        ObservatieNoua extra;
        extra.emoji = o.emoji;
        extra.tip = o.tip;
        return api->addObservatie(d.anull, o.text, d.cnp, d.nume, d.idClasa, d.idUnitSc, extra);
    };
    s.succes = o.emoji + u' ' + o.text + u" trimis"_s;
    // A shorter message than usual, as a quick observation is sent with one press and the next may
    // follow at once.
    s.ms = 1000;
    s.observatie = true;
    _porneste(std::move(s), nullptr);
}

void StudentDetailScreen::_sendObservatieCuMesaj(int index)
{
    const elev_detaliu::ObservatieRapida o = elev_detaliu::observatiiRapide().value(index);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"mesajDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setWindowTitle(o.emoji + u' ' + o.text);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(eticheta(o.emoji + u' ' + o.text, dialog, u"titluMesaj"_s, 13, true));
    auto *mesaj = new QPlainTextEdit(dialog);
    mesaj->setObjectName(u"mesaj"_s);
    mesaj->setPlaceholderText(u"Mesaj suplimentar..."_s);
    // Room for three lines of text plus 28 px for the frame and margins: with a line spacing of 17
    // the field is 79 high.
    mesaj->setFixedHeight(mesaj->fontMetrics().lineSpacing() * 3 + 28);
    layout->addWidget(mesaj);
    auto *buttons = kit::subsolDialog(dialog);
    buttons->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *trimite = buttons->addButton(u"Trimite"_s, QDialogButtonBox::AcceptRole);
    trimite->setObjectName(u"trimite"_s);
    // Only rejected is connected to the dialog. Sending does not close it; _scrie does that once
    // the server has accepted the observation, so a failure leaves the typed message in place.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(elev_ui::etichetaEroare(dialog));
    layout->addWidget(buttons);
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(trimite);
    // The recipient is captured when the dialog opens, the message text only when "Trimite" is
    // pressed.
    const DestinatarObservatie d{m_clasa.anull.value_or(0), m_student.cnp, m_student.displayName(),
                                 elev_detaliu::idClasaForum(m_clasa), m_clasa.id_unit_sc.value_or(0)};
    connect(trimite, &QPushButton::clicked, this, [this, dialog, mesaj, d, o] {
        // The message goes out exactly as typed, an empty one included.
        const QString text = mesaj->toPlainText();
        Scriere s;
        s.op = [d, o, text](std::shared_ptr<CadreApiService> api) {
            ObservatieNoua extra;
            extra.emoji = o.emoji;
            extra.tip = o.tip;
            extra.mesaj = text;
            return api->addObservatie(d.anull, o.text, d.cnp, d.nume, d.idClasa, d.idUnitSc, extra);
        };
        s.succes = o.emoji + u' ' + o.text + u" trimis cu mesaj"_s;
        s.observatie = true;
        _porneste(std::move(s), dialog);
    });
    dialog->open();
}

void StudentDetailScreen::_sendObservatieText()
{
    // Spaces around the text are cut off, and a text with nothing else in it is not sent.
    const QString text = m_observatii->textIntrare().trimmed();
    if (text.isEmpty())
        return;
    const DestinatarObservatie d{m_clasa.anull.value_or(0), m_student.cnp, m_student.displayName(),
                                 elev_detaliu::idClasaForum(m_clasa), m_clasa.id_unit_sc.value_or(0)};
    Scriere s;
    s.op = [d, text](std::shared_ptr<CadreApiService> api) {
        return api->addObservatie(d.anull, text, d.cnp, d.nume, d.idClasa, d.idUnitSc);
    };
    s.succes = u"Observație trimisă"_s;
    s.ms = 1000;
    s.observatie = true;
    QPointer<ObservatiiTab> tab(m_observatii);
    // The field is emptied only after a successful send, so after a failure the text is still
    // there to send again. The weak pointer covers a tab that is gone by then.
    s.dupaSucces = [tab] {
        if (tab)
            tab->golesteIntrare();
    };
    _porneste(std::move(s), nullptr);
}

void StudentDetailScreen::_confirmDeleteObservatie(const Observatie &observatie)
{
    QDialog *dialog = dialogConfirmare(this, u"Șterge observația?"_s, observatie.titlu, false);
    // Only the id outlives this call; the observation itself comes by reference from the tab's
    // signal.
    const int id = observatie.id;
    connect(dialog, &QDialog::accepted, this, [this, id] {
        Scriere s;
        s.op = [id](std::shared_ptr<CadreApiService> api) { return api->deleteObservatie(id); };
        s.succes = u"Observație ștearsă"_s;
        s.observatie = true;
        _porneste(std::move(s), nullptr);
    });
    dialog->open();
}

// ---- whole catalogue

void StudentDetailScreen::_showAllGrades()
{
    lanseaza(_showAllGradesTask());
}

QCoro::Task<> StudentDetailScreen::_showAllGradesTask()
{
    // The task waits until arataToateNotele is done. sumarAfisat is emitted only if a text came
    // back and the screen still exists.
    QPointer<StudentDetailScreen> self(this);
    const std::optional<QString> text = co_await elev_ui::arataToateNotele(
        this, m_student.id_elevi_siiir, u"Note - "_s + m_student.displayName(), u"Nu există note înregistrate."_s);
    if (self && text)
        Q_EMIT sumarAfisat(*text);
}

// ---- progress sheets

void StudentDetailScreen::_showDisciplineManagement()
{
    // Every change there reloads this tab's list; closing it does nothing more.
    QPointer<StudentDetailScreen> self(this);
    // The management screen calls back through a weak pointer, because this screen may be closed
    // while the other is still open.
    kit::deschide([self](QWidget *parent) -> QWidget * {
        return new DisciplineManagementScreen(
            [self] {
                if (self)
                    self->reincarcaDiscipline();
            },
            parent);
    });
}

QCoro::Task<> StudentDetailScreen::_generateProgressPdf(int idDisciplina, QString nume)
{
    // No ticket is taken here, so two presses give two independent runs, and neither replaces the
    // other's sheet.
    QPointer<StudentDetailScreen> self(this);
    kit::snack(this, u"Se generează fișa de progres..."_s, {}, 1000);
    // Every press that finishes opens its own preview, in the order the sheets arrive.
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    QByteArray pdf;
    std::optional<QString> eroare;
    try {
        // The check after this wait is needed at once, because building the sheet's input reads
        // m_student and m_clasa.
        const QJsonObject progres = co_await api->getStudentProgress(m_student.id_elevi_siiir, idDisciplina);
        if (!self)
            co_return;
        const elev_detaliu::IntrariFisa in = elev_detaliu::intrariFisa(progres, m_student, m_clasa, nume);
        const QString base64 = PdfProgresService::genereazaFisaProgres(in.absente, in.clasa, in.disciplina, in.elev,
                                                                       in.calificative, in.note, numeProfesor());
        // The generator returns the PDF as base64 text, while the preview takes raw bytes.
        pdf = QByteArray::fromBase64(base64.toLatin1());
    } catch (const std::exception &e) {
        // A failed request and a failed generation both end here and are reported in the same way.
        eroare = mesajEroare(e);
    }
    // Tested again because an exception from the request jumps past the check inside the try.
    if (!self)
        co_return;
    if (eroare) {
        kit::snack(this, u"Eroare: "_s + *eroare, kit::kRosu);
        co_return;
    }
    // The factory given to kit::deschide captures the sheet, its title and the folder by value, so
    // it does not depend on this screen. The byte array is implicitly shared, so capturing it does
    // not duplicate the PDF.
    const QString titlu = elev_detaliu::titluFisa(nume);
    const QString folder = m_folderFise;
    kit::deschide([pdf, titlu, folder](QWidget *parent) -> QWidget * {
        return new ProgresPreviewScreen(pdf, titlu, parent, folder);
    });
}
