/*
 * Runs the modal form that records a leave: the absent teacher, the class and subject pairs to
 * cover, the substitute, and the first and last day. Choices live in `m_stare`, and `_deseneaza`
 * brings the widgets in line with it. Choosing the absent teacher starts `incarcaContext`, whose
 * answer reveals the rest of the form; `salveaza` then sends everything and either closes the
 * dialog with `salvata` or unlocks it with `eroare`. The dialog deletes itself on closing, so each
 * coroutine holds a `QPointer` to it and checks that before touching members after a wait.
 */
#include "screens/invoiri/invoire_noua_dialog.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "screens/condica/condica_ui.h"
#include "widgets/buton_data.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/zona_derulata.h"

#include <QCheckBox>
#include <functional>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace invoiri;

namespace {

// Enter on a list row picks it and stops there: passed on, the dialog would press its default button.
class EnterAlegeNd final : public QObject
{
public:
    // The filter is a child of the list, so it lives as long as the list and needs no other owner.
    EnterAlegeNd(QListWidget *lista, std::function<void(QListWidgetItem *)> alege)
        : QObject(lista), m_lista(lista), m_alege(std::move(alege))
    {
        lista->installEventFilter(this);
    }

    bool eventFilter(QObject *obiect, QEvent *eveniment) override
    {
        if (eveniment->type() == QEvent::KeyPress) {
            const int tasta = static_cast<QKeyEvent *>(eveniment)->key();
            // Without a current row there is nothing to pick, so Enter is not consumed and goes on
            // as usual.
            if ((tasta == Qt::Key_Return || tasta == Qt::Key_Enter) && m_lista->currentItem()) {
                m_alege(m_lista->currentItem());
                return true;
            }
        }
        return QObject::eventFilter(obiect, eveniment);
    }

private:
    QListWidget *m_lista;
    std::function<void(QListWidgetItem *)> m_alege;
};

const QColor kPortocaliuNd{0xE6, 0x4A, 0x19};
const QColor kTealNd{0x00, 0x89, 0x7B};

// Carries pointers only: the row belongs to the parent given to `randAlesNd`, and the other two
// belong to the row.
struct RandAlesNd
{
    QWidget *rand;
    QLabel *nume;
    QPushButton *schimba;
};

// Builds the row shown in place of the search once a teacher is chosen. The name starts empty and
// is filled by `_deseneazaAlegere`. Object names derive from `nume`: "titularAles" also gives
// "titularAlesNume" and "titularAlesSchimba".
RandAlesNd randAlesNd(const QString &icon, const QColor &culoare, const QString &linie, const QString &nume,
                      QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(nume);
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    auto *i = new QLabel(rand);
    i->setPixmap(kit::pixmapPictograma(icon, culoare, 28));
    l->addWidget(i);
    auto *texte = new QVBoxLayout;
    auto *n = kit::textSimplu(QString(), rand, u"font-weight:600;"_s, nume + u"Nume"_s);
    texte->addWidget(n);
    texte->addWidget(kit::textSimplu(linie, rand, u"color:#616161;font-size:12px;"_s));
    l->addLayout(texte, 1);
    auto *schimba = new QPushButton(u"schimbă"_s, rand);
    schimba->setObjectName(nume + u"Schimba"_s);
    schimba->setFlat(true);
    l->addWidget(schimba);
    return {rand, n, schimba};
}

// The fixed height keeps the form's size independent of how many teachers match; a longer list
// scrolls inside itself.
QListWidget *listaNd(int inaltime, const QString &nume, QWidget *parent)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(nume);
    l->setFixedHeight(inaltime);
    return l;
}

} // namespace

// `m_stare` is filled first because the date buttons and the first list read it while the form is
// being built. `_deseneaza` touches nearly every widget, so it runs only after the footer exists.
InvoireNouaDialog::InvoireNouaDialog(QList<QJsonObject> cadre, int idAnScolar, QWidget *parent)
    : QDialog(parent), m_idAn(idAnScolar)
{
    setObjectName(u"invoireNouaDialog"_s);
    // Closing schedules the dialog's deletion, so a reply may arrive when it no longer exists.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(u"Învoire nouă"_s);
    m_stare.cadre = std::move(cadre);
    // Both days start as today, a leave of one day. The guard below compares with the same day to
    // tell whether the dates were moved.
    m_stare.start = ceas::azi();
    m_stare.sfarsit = m_stare.start;

    auto *root = new QVBoxLayout(this);
    auto *antet = new QHBoxLayout;
    auto *iconAntet = new QLabel(this);
    iconAntet->setPixmap(kit::pixmapPictograma(u"event_busy"_s, kPortocaliuNd, 24));
    antet->addWidget(iconAntet);
    antet->addWidget(kit::textSimplu(u"Învoire nouă"_s, this, u"font-size:18px;font-weight:600;"_s), 1);
    root->addLayout(antet);

    auto *scroll = kit::zonaDerulata(this);
    auto *continut = new QWidget(scroll);
    continut->setFixedWidth(640);
    auto *cl = new QVBoxLayout(continut);
    cl->setContentsMargins(0, 0, 8, 0);

    m_titular = _alegere(cl, continut,
                         {u"cautaTitular"_s, u"Caută cadrul didactic ÎNVOIT (nume sau CNP)"_s, u"listaTitular"_s, 220,
                          u"person"_s, kPortocaliuNd, u"cadrul didactic învoit (titularul)"_s, u"titularAles"_s},
                         false);

    m_incarcare = kit::paginaIncarcare(continut);
    m_incarcare->setObjectName(u"incarcareContext"_s);
    m_incarcare->setFixedHeight(60);
    cl->addWidget(m_incarcare);

    // Holds all that depends on the absent teacher; `_deseneaza` shows it only while a context is
    // loaded.
    m_sectiune = new QWidget(continut);
    auto *sl = new QVBoxLayout(m_sectiune);
    sl->setContentsMargins(0, 0, 0, 0);
    auto *randPerechi = new QHBoxLayout;
    randPerechi->addWidget(
        kit::textSimplu(u"Clasele și disciplinele titularului (bifează unde se pune înlocuitor):"_s, m_sectiune, u"font-weight:bold;"_s),
        1);
    m_adaugaManual = new QPushButton(kit::pictograma(u"add"_s, QColor(0x42, 0x42, 0x42), 16), u"adaugă manual"_s, m_sectiune);
    m_adaugaManual->setObjectName(u"adaugaManual"_s);
    connect(m_adaugaManual, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(adaugaManual()); });
    randPerechi->addWidget(m_adaugaManual);
    sl->addLayout(randPerechi);
    m_faraPerechi = kit::textSimplu(u"Titularul nu apare în niciun catalog — folosește „adaugă manual\"."_s, m_sectiune,
                           u"color:#E65100;"_s, u"faraPerechi"_s);
    sl->addWidget(m_faraPerechi);
    // The check boxes get a container of their own, so `_deseneaza` can empty and refill that
    // layout without disturbing the rest of the section.
    auto *perechi = new QWidget(m_sectiune);
    m_perechi = new QVBoxLayout(perechi);
    m_perechi->setContentsMargins(0, 0, 0, 0);
    m_perechi->setSpacing(0);
    sl->addWidget(perechi);
    auto *linie = kit::linieSeparare(m_sectiune);
    sl->addWidget(linie);
    m_inlocuitor = _alegere(sl, m_sectiune,
                            {u"cautaInlocuitor"_s, u"Caută cadrul didactic ÎNLOCUITOR (nume sau CNP)"_s,
                             u"listaInlocuitor"_s, 180, u"person_add"_s, kTealNd,
                             u"înlocuitorul (va putea pune doar absențe)"_s, u"inlocuitorAles"_s},
                            true);
    auto *date = new QHBoxLayout;
    m_start = new kit::ButonData(limiteStart(ceas::azi()), m_stare.start,
                                 {.eticheta = u"De la: "_s, .titlu = u"Prima zi"_s, .forma = fmtRo}, m_sectiune);
    m_start->setObjectName(u"dataStart"_s);
    // Moving the first day past the last one pulls the last one along: with 5 to 6 May chosen, a
    // start on the 8th gives 8 to 8 May. An earlier start leaves the last day alone.
    connect(m_start, &kit::ButonData::aleasa, this, [this](QDate zi) {
        m_stare.start = zi;
        if (m_stare.sfarsit < m_stare.start)
            m_stare.sfarsit = m_stare.start;
        _deseneaza();
    });
    date->addWidget(m_start, 1);
    m_sfarsit = new kit::ButonData(
        limiteSfarsit(m_stare.start, ceas::azi()), m_stare.sfarsit,
        {.eticheta = u"Până la: "_s, .titlu = u"Ultima zi"_s, .forma = fmtRo, .pictograma = u"event"_s}, m_sectiune);
    m_sfarsit->setObjectName(u"dataSfarsit"_s);
    // The first day is not adjusted here; the last day's limits are computed from it at each
    // redraw.
    connect(m_sfarsit, &kit::ButonData::aleasa, this, [this](QDate zi) {
        m_stare.sfarsit = zi;
        _deseneaza();
    });
    date->addWidget(m_sfarsit, 1);
    sl->addLayout(date);
    cl->addWidget(m_sectiune);
    cl->addStretch(1);
    scroll->setWidget(continut);
    scroll->setMinimumSize(664, 460);
    root->addWidget(scroll, 1);

    QDialogButtonBox *subsol = kit::subsolDialog(this, root);
    m_renunta = kit::butonSubsol(subsol, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renunta"_s);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    m_salveaza = kit::butonSubsol(subsol, u"Salvează învoirea"_s, QDialogButtonBox::AcceptRole, u"salveazaInvoirea"_s);
    m_salveaza->setIcon(kit::pictograma(u"save"_s, Qt::white, 16));
    m_salveaza->setDefault(true);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(salveaza()); });

    // Only the absent teacher's list is filled now. The substitute's list waits for
    // `alegeTitular`, because it leaves out the teacher chosen there.
    _umpleLista(m_titular.lista, QString(), false);
    _deseneaza();
    // The focus is set once control is back in the event loop, not during construction. The search
    // field is the timer's context, so nothing runs if the field is gone by then.
    QTimer::singleShot(0, m_titular.cauta, qOverload<>(&QWidget::setFocus));
    // A leave begun: a teacher or a class chosen, or the days moved from today.
    auto *garda = new kit::GardaModificari(this, [this] {
        return m_stare.titular || m_stare.inlocuitor || !m_stare.bifate.isEmpty() || m_stare.start != ceas::azi()
            || m_stare.sfarsit != ceas::azi();
    });
    garda->setButonSalvare(m_salveaza);
}

InvoireNouaDialog::~InvoireNouaDialog() = default;

// Builds one teacher picker, a search field with its list and the row that replaces them after a
// choice. The form has two, and `inlocuitor` decides which search text, choice and "schimbă"
// action each one works with.
InvoireNouaDialog::AlegereCadru InvoireNouaDialog::_alegere(QVBoxLayout *in, QWidget *parent, const TexteAlegere &texte,
                                                            bool inlocuitor)
{
    AlegereCadru a{};
    a.cauta = kit::campCuLupa(parent, texte.cauta, texte.indemn);
    QListWidget *lista = listaNd(texte.inaltimeLista, texte.lista, parent);
    a.lista = lista;
    // The handler captures the list pointer, not `a`, which is a local returned by value. The
    // search text is kept trimmed and in lower case, so later refills use the same form of it.
    connect(a.cauta, &QLineEdit::textChanged, this, [this, lista, inlocuitor](const QString &t) {
        QString &cautare = inlocuitor ? m_stare.cautareInlocuitor : m_stare.cautareTitular;
        cautare = t.trimmed().toLower();
        _umpleLista(lista, cautare, inlocuitor);
    });
    in->addWidget(a.cauta);
    // Shared by click and Enter. The item carries a position in `m_stare.cadre`; the range check
    // rejects the "nothing found" line, marked -1, and the `salvare` check keeps the choice fixed
    // while a save is on its way.
    const auto alege = [this, inlocuitor](QListWidgetItem *item) {
        const int i = item->data(Qt::UserRole).toInt();
        if (m_stare.salvare || i < 0 || i >= m_stare.cadre.size())
            return;
        if (inlocuitor)
            alegeInlocuitor(m_stare.cadre.at(i));
        else
            alegeTitular(m_stare.cadre.at(i));
    };
    connect(lista, &QListWidget::itemClicked, this, alege);
    new EnterAlegeNd(lista, alege);
    in->addWidget(lista);
    const RandAlesNd rand = randAlesNd(texte.icon, texte.culoare, texte.linie, texte.ales, parent);
    a.ales = rand.rand;
    a.nume = rand.nume;
    a.schimba = rand.schimba;
    connect(a.schimba, &QPushButton::clicked, this,
            inlocuitor ? &InvoireNouaDialog::schimbaInlocuitor : &InvoireNouaDialog::schimbaTitular);
    in->addWidget(a.ales);
    return a;
}

// The rule for both the button's state and the entry to `salveaza`: no save running, both teachers
// chosen and at least one pair ticked. The dates are not tested here; the date handlers and limits
// deal with them.
bool InvoireNouaDialog::poateSalva() const
{
    return !m_stare.salvare && m_stare.titular && m_stare.inlocuitor && !m_stare.bifate.isEmpty();
}

// Refills a list with the teachers matching `cautare`. For the substitute, the absent teacher's id
// is passed to the search to be left out, so nobody is offered as their own replacement.
void InvoireNouaDialog::_umpleLista(QListWidget *lista, const QString &cautare, bool inlocuitor)
{
    lista->clear();
    std::optional<int> fara;
    if (inlocuitor && m_stare.titular)
        fara = _ai(m_stare.titular->value(u"id_cadre"_s));
    const QList<QJsonObject> gasite = cadreCautate(m_stare.cadre, cautare, fara);
    if (gasite.isEmpty()) {
        // An explanatory line, not a choice: without flags it cannot be selected, and -1 falls
        // outside the range accepted by the pick handler.
        auto *item = new QListWidgetItem(u"Niciun cadru găsit în unitate după acest criteriu."_s, lista);
        item->setFlags(Qt::NoItemFlags);
        item->setData(Qt::UserRole, -1);
        return;
    }
    for (const QJsonObject &c : gasite) {
        auto *item = new QListWidgetItem(kit::pictograma(u"person"_s, QColor(0x61, 0x61, 0x61), 18),
                                         json::text(c, u"numele_prenumele"), lista);
        // The position in the full list, not in the filtered one: the first match may carry 37.
        // `indexOf` compares whole objects, so two identical entries both point to the first,
        // which holds the same data.
        item->setData(Qt::UserRole, int(m_stare.cadre.indexOf(c)));
    }
}

// Brings the widgets in line with `m_stare` and can be called after any change to it. During a
// save `liber` is false and the inputs, "Renunță" included, are locked.
void InvoireNouaDialog::_deseneaza()
{
    const Stare &s = m_stare;
    const bool liber = !s.salvare;
    _deseneazaAlegere(m_titular, s.titular, liber);
    m_incarcare->setVisible(s.incarcareContext);
    m_sectiune->setVisible(s.context.has_value());
    // The check boxes are rebuilt from scratch on each redraw, so a tick survives only because its
    // key is in `bifate`.
    kit::goleste(m_perechi);
    if (s.context) {
        m_faraPerechi->setVisible(s.context->perechi.isEmpty());
        for (const QJsonObject &p : s.context->perechi) {
            const QString cheie = cheiePereche(p);
            auto *box = new QCheckBox(etichetaPereche(p), m_perechi->parentWidget());
            box->setObjectName(u"pereche"_s);
            box->setProperty("cheie", cheie);
            box->setChecked(s.bifate.contains(cheie));
            box->setEnabled(liber);
            // Connected after `setChecked`, so restoring a tick does not call `bifeaza`.
            connect(box, &QCheckBox::toggled, this, [this, cheie](bool bifat) { bifeaza(cheie, bifat); });
            m_perechi->addWidget(box);
            // A widget created under a parent that is already visible starts hidden, so it is
            // shown explicitly.
            box->show();
        }
    }
    m_adaugaManual->setEnabled(liber);
    _deseneazaAlegere(m_inlocuitor, s.inlocuitor, liber);
    m_start->setLimite(limiteStart(ceas::azi()));
    m_start->setData(s.start);
    // The allowed last days depend on the first one, so they are computed again before the date is
    // set.
    m_sfarsit->setLimite(limiteSfarsit(s.start, ceas::azi()));
    m_sfarsit->setData(s.sfarsit);
    m_start->setEnabled(liber);
    m_sfarsit->setEnabled(liber);
    m_titular.cauta->setEnabled(liber);
    m_titular.lista->setEnabled(liber);
    m_inlocuitor.cauta->setEnabled(liber);
    m_inlocuitor.lista->setEnabled(liber);
    m_renunta->setEnabled(liber);
    m_salveaza->setEnabled(poateSalva());
    kit::inelInButon(m_salveaza, s.salvare, 16, Qt::white);
}

// Shows either the search with its list or the chosen teacher's row, never both. Without a choice
// the old name stays in the label, but its row is hidden.
void InvoireNouaDialog::_deseneazaAlegere(const AlegereCadru &a, const std::optional<QJsonObject> &ales, bool liber)
{
    a.cauta->setVisible(!ales);
    a.lista->setVisible(!ales);
    a.ales->setVisible(ales.has_value());
    if (ales)
        a.nume->setText(json::text(*ales, u"numele_prenumele"));
    a.schimba->setEnabled(liber);
}

// The substitute's list is refilled because the teacher it must leave out has just changed. No
// redraw is needed here: `incarcaContext` does one before it starts waiting.
void InvoireNouaDialog::alegeTitular(const QJsonObject &cadru)
{
    m_stare.titular = cadru;
    _umpleLista(m_inlocuitor.lista, m_stare.cautareInlocuitor, true);
    kit::ruleazaFundal(incarcaContext(cadru));
}

void InvoireNouaDialog::alegeInlocuitor(const QJsonObject &cadru)
{
    m_stare.inlocuitor = cadru;
    _deseneaza();
}

// Starts the form over except for the dates: the pairs and ticks belong to the former teacher, and
// the substitute was chosen against that teacher.
void InvoireNouaDialog::schimbaTitular()
{
    m_stare.titular.reset();
    m_stare.inlocuitor.reset();
    m_stare.context.reset();
    m_stare.bifate.clear();
    // Cleared here because the outdated request leaves without touching the flag; otherwise the
    // loading indicator would stay on.
    m_stare.incarcareContext = false;
    ++m_cerereContext;   // a context still on its way belongs to nobody now
    // Clearing a field that holds text refills its list at once through `textChanged`, so the
    // state has to be reset before this. A field already empty sends no signal.
    m_titular.cauta->clear();
    m_inlocuitor.cauta->clear();
    _deseneaza();
}

// The absent teacher, the loaded pairs and the ticks stay; only the substitute is chosen again.
void InvoireNouaDialog::schimbaInlocuitor()
{
    m_stare.inlocuitor.reset();
    m_inlocuitor.cauta->clear();
    _deseneaza();
}

// Adds a key once at most, in the order of ticking. Only the save button is refreshed:
// `_deseneaza` would rebuild the check boxes, among them the one whose `toggled` signal is still
// running.
void InvoireNouaDialog::bifeaza(const QString &cheie, bool bifat)
{
    if (bifat && !m_stare.bifate.contains(cheie))
        m_stare.bifate.append(cheie);
    else if (!bifat)
        m_stare.bifate.removeAll(cheie);
    m_salveaza->setEnabled(poateSalva());
}

// Loads the classes and subjects of the absent teacher. The teacher is taken by value because the
// coroutine goes on after the caller's reference may have ended.
QCoro::Task<> InvoireNouaDialog::incarcaContext(QJsonObject titular)
{
    // Each request gets a number, and only the latest may write its answer. If request 1 is
    // waiting when the teacher is changed (2) and another is chosen (3), the answer to 1 finds 3
    // and is dropped.
    const int cerere = ++m_cerereContext;
    m_stare.incarcareContext = true;
    m_stare.context.reset();
    m_stare.bifate.clear();
    _deseneaza();
    QPointer<InvoireNouaDialog> self(this);
    try {
        QCoro::Task<QJsonObject> apel =
            ApiService::instance().invoiriTitularContext(_ai(titular.value(u"id_cadre"_s)), m_idAn);
        const QJsonObject date = co_await std::move(apel);
        // `self` is tested first, since `m_cerereContext` can be read only while the dialog
        // exists. The failure path repeats the test, so an outdated request reports no error
        // either.
        if (!self || cerere != m_cerereContext)
            co_return;
        m_stare.context = contextDin(date);
    } catch (const std::exception &e) {
        if (!self || cerere != m_cerereContext)
            co_return;
        Q_EMIT eroare(mesajEroare(e));
    }
    // Reached after success and after a failure. After a failure the context is still empty, so
    // the section stays hidden and the teacher has to be chosen again through "schimbă" to retry.
    m_stare.incarcareContext = false;
    _deseneaza();
}

// Asks for a class and a subject in a small dialog and adds them as a pair to the loaded context.
QCoro::Task<> InvoireNouaDialog::adaugaManual()
{
    if (!m_stare.context)
        co_return;
    // A copy, because the member can be reset during the wait. The combo boxes are filled from it,
    // so their indexes keep pointing to the same entries.
    const Context ctx = *m_stare.context;
    auto *d = new QDialog(this);
    d->setObjectName(u"adaugaManualDialog"_s);
    d->setWindowTitle(u"Adaugă manual clasă + disciplină"_s);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Clasa (din asignările titularului)"_s, d));
    auto *clasa = new QComboBox(d);
    clasa->setObjectName(u"clasaManual"_s);
    for (const QJsonObject &c : ctx.clase)
        clasa->addItem(etichetaClasa(c));
    // `addItem` makes the first entry current in an empty box; -1 undoes this, so the user has to
    // choose. The subject box does the same.
    clasa->setCurrentIndex(-1);
    l->addWidget(clasa);
    l->addWidget(kit::textSimplu(u"Disciplina (portofoliul titularului)"_s, d));
    auto *disciplina = new QComboBox(d);
    disciplina->setObjectName(u"disciplinaManual"_s);
    for (const QJsonObject &p : ctx.portofoliu)
        disciplina->addItem(json::text(p, u"denumire_disciplina"));
    disciplina->setCurrentIndex(-1);
    l->addWidget(disciplina);
    QDialogButtonBox *subsol = kit::subsolDialog(d, l);
    QPushButton *renunta = kit::butonSubsol(subsol, u"Renunță"_s, QDialogButtonBox::RejectRole, u"renuntaManual"_s);
    connect(renunta, &QPushButton::clicked, d, &QDialog::reject);
    QPushButton *adauga = kit::butonSubsol(subsol, u"Adaugă"_s, QDialogButtonBox::AcceptRole, u"adaugaPereche"_s);
    // "Adaugă" does nothing until both are chosen.
    connect(adauga, &QPushButton::clicked, d, [d, clasa, disciplina] {
        if (clasa->currentIndex() >= 0 && disciplina->currentIndex() >= 0)
            d->accept();
    });
    QPointer<QDialog> dialog(d);
    QPointer<InvoireNouaDialog> self(this);
    const int rezultat = co_await kit::raspunsDialog(d);
    // The combo boxes are children of the small dialog, so its pointer tells whether they can
    // still be read. The indexes are taken before the dialog is handed over for deletion.
    const int ic = dialog ? clasa->currentIndex() : -1;
    const int id = dialog ? disciplina->currentIndex() : -1;
    if (dialog)
        dialog->deleteLater();
    if (!self)
        co_return;
    // The context is tested again because it may have been reset while the dialog was open. Inside
    // the branch the `invoiri::` prefix is required: the bare name would find this method instead.
    if (rezultat == QDialog::Accepted && m_stare.context && ic >= 0 && id >= 0 && ic < ctx.clase.size()
        && id < ctx.portofoliu.size())
        invoiri::adaugaManual(*m_stare.context, m_stare.bifate, perecheManuala(ctx.clase.at(ic), ctx.portofoliu.at(id)));
    _deseneaza();
}

// Sends the leave once. `salvare` is set before the wait, so a second press returns at
// `poateSalva` while the first is under way.
QCoro::Task<> InvoireNouaDialog::salveaza()
{
    if (!poateSalva())
        co_return;
    m_stare.salvare = true;
    _deseneaza();
    Salvare s;
    s.idAnScolar = m_idAn;
    // Both teachers can be read without a test because `poateSalva` has just confirmed them.
    s.titular = *m_stare.titular;
    s.inlocuitor = *m_stare.inlocuitor;
    s.start = m_stare.start;
    s.sfarsit = m_stare.sfarsit;
    // The request body is complete before the wait, so it does not depend on the dialog
    // afterwards.
    const QJsonObject corp = corpSalvare(s, m_stare.context ? m_stare.context->perechi : QList<QJsonObject>{},
                                         m_stare.bifate);
    QPointer<InvoireNouaDialog> self(this);
    // Esc and the close button wait for the answer, so that it is always reported.
    std::optional<kit::GardaSalvare> garda(this);
    try {
        QCoro::Task<QJsonObject> apel = ApiService::instance().invoiriSalveaza(corp);
        const QJsonObject raspuns = co_await std::move(apel);
        // The hold on closing is released before anything else, here and on failure, so it is no
        // longer in force when `accept` runs.
        garda.reset();
        if (!self)
            co_return;
        bool avertizare = false;
        const QString mesaj = mesajSalvare(raspuns, &avertizare);
        // Sent before `accept`, while the dialog is still open. `salvare` stays true on this path,
        // so no second save can start as it closes.
        Q_EMIT salvata(mesaj, avertizare);
        accept();
    } catch (const std::exception &e) {
        garda.reset();
        if (!self)
            co_return;
        // Only the flag goes back: teachers, ticks and dates are kept, so the user can press save
        // again.
        m_stare.salvare = false;
        _deseneaza();
        Q_EMIT eroare(mesajEroare(e));
    }
}
