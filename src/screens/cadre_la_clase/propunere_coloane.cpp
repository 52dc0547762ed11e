/*
 * Builds the two dialogs around a proposed placing of teachers on catalogue columns. DialogCerinte
 * shows which requirements are met and lets the user go on only when poateCere() holds.
 * DialogRevizie turns each proposed row into a line of widgets: m_randuri keeps the rows as
 * received, while m_revizie collects the tick, number, candidate and discipline that the widgets'
 * signals write into it. Row i has the same index in m_randuri, m_revizie and the four widget
 * lists, so these must stay in step. _actualizeaza derives the row colours and the save button
 * from that state.
 */
#include "screens/cadre_la_clase/propunere_coloane.h"

#include "widgets/latime_continut.h"
#include "widgets/linie_separare.h"

#include "foundation/json_util.h"
#include "screens/cadre_la_clase/catalog_ordine_ui.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPalette>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace co = catalog_ordine;

namespace {

// Returns the same label it was given, so that creating it, sizing it and adding it to a layout
// can be nested in one expression.
QLabel *laMarime(QLabel *l, qreal marime, kit::Greutate greutate = kit::Greutate::normal)
{
    kit::fontLaMarime(l, marime, greutate);
    return l;
}

// One requirement line: met (green tick), not met (red, cancel icon) or neutral (information).
QWidget *cerinta(const QString &text, bool indeplinita, QWidget *parent, bool neutru = false)
{
    auto *w = new QWidget(parent);
    w->setObjectName(u"cerinta"_s);
    // The state is also exposed as a dynamic property, "da", "nu" or "neutru". neutru wins over
    // indeplinita, here as in the icon, its colour and the red text, so a neutral line may pass
    // either value.
    w->setProperty("stare", neutru ? u"neutru"_s : indeplinita ? u"da"_s : u"nu"_s);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *ic = new QLabel(w);
    ic->setPixmap(kit::pixmapPictograma(neutru ? u"info"_s : indeplinita ? u"check_circle"_s : u"cancel"_s,
                                        neutru ? QColor(0x60, 0x7D, 0x8B) : indeplinita ? catalog_ordine_ui::kVerdeCo
                                                                                          : catalog_ordine_ui::kRosuCo,
                                        16));
    l->addWidget(ic);
    l->addWidget(laMarime(kit::textSimplu(text, w, !neutru && !indeplinita ? u"color:#F44336;"_s : QString(), u"textCerinta"_s), 12.5),
                 1);
    return w;
}

} // namespace

// Reads c only while constructing, so the ticks and the button do not follow later changes to the
// requirements. The dialog requests nothing itself: accepting it just closes it with the Accepted
// result.
DialogCerinte::DialogCerinte(const co::Cerinte &c, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogCerinte"_s);
    setWindowTitle(u"Propune așezarea cadrelor pe coloane"_s);
    setMinimumWidth(520);
    auto *l = new QVBoxLayout(this);
    auto *titlu = new QHBoxLayout;
    auto *ic = new QLabel(this);
    ic->setPixmap(kit::pixmapPictograma(u"auto_awesome"_s, catalog_ordine_ui::kIndigoCo, 22));
    titlu->addWidget(ic);
    titlu->addWidget(kit::textSimplu(windowTitle(), this, u"font-weight:bold;font-size:13pt;"_s), 1);
    l->addLayout(titlu);
    l->addWidget(laMarime(kit::textSimplu(u"Propunerea se face din planul-cadru al clasei, din cadrele asociate la clasă în „Cadre didactice la "
                          u"clase\" și din disciplinele definite de fiecare cadru în aplicație. Dacă există deja note la "
                          u"clasă, ele au prioritate."_s,
                          this), 13));
    l->addWidget(kit::textSimplu(u"Generează DUPĂ ce ai completat în antetul catalogului:"_s, this, u"font-weight:bold;"_s));
    l->addWidget(cerinta(u"An de studiu (foaie matricolă)"_s, c.an.has_value(), this));
    // The line on branch and specialisation appears only for a high-school class; for other
    // classes it is left out rather than shown as met.
    if (c.liceu)
        l->addWidget(cerinta(u"Filieră, profil, specializare/calificare (liceu)"_s, c.clasificare, this));
    // Neutral because c is not consulted for it: the dialog reminds the user of this condition
    // without claiming that it is met or not. The false is therefore ignored.
    l->addWidget(cerinta(u"Cadrele clasei asociate de secretar, inclusiv dirigintele"_s, false, this, true));
    auto *cutie = new QFrame(this);
    cutie->setObjectName(u"cutieNota"_s);
    kit::suprafataInCuloare(cutie, catalog_ordine_ui::kChihlimbarDeschisCo);
    auto *cl = new QVBoxLayout(cutie);
    cl->addWidget(laMarime(kit::textSimplu(u"Este doar o PROPUNERE: vezi întâi lista, bifezi ce scrii, iar dirigintele o poate corecta oricând din "
                           u"aplicația lui. Nu se șterge și nu se suprascrie nimic — se completează doar coloanele libere."_s,
                           cutie), 12.5));
    l->addWidget(cutie);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    m_vezi = butoane->addButton(u"Vezi propunerea"_s, QDialogButtonBox::AcceptRole);
    m_vezi->setObjectName(u"veziPropunerea"_s);
    m_vezi->setIcon(kit::pictograma(u"play_arrow"_s, catalog_ordine_ui::kIndigoCo, 18));
    // The decision rests with poateCere() and not with the lines drawn above, so a new requirement
    // has to be added in both places.
    m_vezi->setEnabled(c.poateCere());
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(butoane);
}

// m_revizie is computed from m_randuri, so m_randuri must be declared before it in the class:
// members are initialised in declaration order, whatever the order written here. The loop below
// also relies on co::revizie giving one entry for each row.
DialogRevizie::DialogRevizie(const QJsonObject &propunere, const QString &titlu, QWidget *parent)
    : kit::DialogSalvabil(parent), m_randuri(propunere.value(u"randuri"_s).toArray()), m_revizie(co::revizie(m_randuri))
{
    setObjectName(u"dialogRevizie"_s);
    setWindowTitle(u"Propunere — "_s + titlu);
    resize(860, 560);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kit::textSimplu(windowTitle(), this, u"font-weight:bold;font-size:13pt;"_s));
    const QJsonObject plan = propunere.value(u"plan"_s).toObject();
    l->addWidget(laMarime(kit::textSimplu(u"Plan-cadru: "_s + co::text(plan, u"nume"_s) + u"  ·  "_s + co::text(plan, u"an_scolar"_s) + u"  ·  "_s
                              + co::text(plan, u"nr_discipline"_s) + u" discipline în plan  ·  "_s
                              + co::text(propunere, u"nr_cadre"_s) + u" cadre asociate la clasă"_s,
                          this, u"color:grey;"_s, u"liniaPlan"_s), 12.5));
    const QJsonArray avertismente = propunere.value(u"avertismente"_s).toArray();
    if (!avertismente.isEmpty()) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(u"avertismente"_s);
        // The height limit makes a long list of warnings scroll in its own area instead of taking
        // the space of the rows below.
        scroll->setMaximumHeight(110);
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget{background:#FFF8E1;}"_s);
        auto *w = new QWidget(scroll);
        auto *wl = new QVBoxLayout(w);
        for (const QJsonValue &a : avertismente)
            wl->addWidget(laMarime(kit::textSimplu(u"• "_s + json::textForm(a), w, QString(), u"avertisment"_s), 11.5));
        scroll->setWidget(w);
        l->addWidget(scroll);
    }
    // The header lies outside the scroll area in a grid of its own, so its columns match the rows
    // only through equal settings: 40 for the tick, 48 for the number, which is also the fixed
    // width of that field, and stretches 5, 5 and 4. Change them here and in the row grids
    // together. With 700 pixels to share, the stretched columns get about 250, 250 and 200.
    auto *grila = new QGridLayout;
    grila->setColumnMinimumWidth(0, 40);
    grila->setColumnMinimumWidth(1, 48);
    grila->setColumnStretch(2, 5);
    grila->setColumnStretch(3, 5);
    grila->setColumnStretch(4, 4);
    const auto antet = [this](const QString &text) { return laMarime(kit::textSimplu(text, this), 11, kit::Greutate::bold); };
    grila->addWidget(antet(u"Col."_s), 0, 1);
    grila->addWidget(antet(u"Disciplina din plan · sursa"_s), 0, 2);
    grila->addWidget(antet(u"Cadrul didactic (disciplina lui)"_s), 0, 3);
    grila->addWidget(antet(u"Disciplina standard / opțional"_s), 0, 4);
    l->addLayout(grila);
    QFrame *sub = kit::linieSeparare(this);
    sub->setObjectName(u"linieSubAntet"_s);
    l->addWidget(sub);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *pl = new QVBoxLayout(pagina);
    pl->setSpacing(2);
    for (qsizetype i = 0; i < m_randuri.size(); ++i) {
        const QJsonObject rand = m_randuri.at(i).toObject();
        const QList<QJsonObject> cand = co::candidati(rand);
        auto *fond = new QFrame(pagina);
        fond->setObjectName(u"randPropunere"_s);
        auto *g = new QGridLayout(fond);
        g->setColumnMinimumWidth(0, 40);
        g->setColumnStretch(2, 5);
        g->setColumnStretch(3, 5);
        g->setColumnStretch(4, 4);
        auto *bifa = new QCheckBox(fond);
        bifa->setObjectName(u"bifa"_s);
        // Set before the signal is connected. Otherwise an initially ticked row would run
        // _actualizeaza while m_fonduri is still incomplete and the save button has not been
        // created.
        bifa->setChecked(m_revizie.at(i).bifat);
        bifa->setAccessibleName(co::text(rand, u"disciplina_plan"_s));
        // The index is captured by value and stays valid because rows are neither added nor
        // removed once the dialog is built.
        connect(bifa, &QCheckBox::toggled, this, [this, i](bool on) {
            m_revizie[i].bifat = on;
            _actualizeaza();
        });
        g->addWidget(bifa, 0, 0);
        auto *numar = new QLineEdit(m_revizie.at(i).numar, fond);
        numar->setObjectName(u"numar"_s);
        numar->setFixedWidth(48);
        numar->setAlignment(Qt::AlignCenter);
        kit::fontLaMarime(numar, 12.5);
        // Stores the text exactly as typed, valid or not. Editing the number does not tick the
        // row, and the count on the save button stays the same.
        connect(numar, &QLineEdit::textChanged, this, [this, i](const QString &t) { m_revizie[i].numar = t; });
        // Marked as typed; a ticked row with it is still left out when the columns are written.
        new kit::VerificareCamp(numar, co::text(rand, u"disciplina_plan"_s), [](const QString &text) {
            return co::numarColoana(text) ? QString() : u"coloana trebuie 1-25"_s;
        });
        g->addWidget(numar, 0, 1);
        auto *plan_ = new QVBoxLayout;
        // ordine is compared through its text form; a row where it reads "25" has its discipline
        // in orange.
        plan_->addWidget(laMarime(kit::textSimplu(co::text(rand, u"disciplina_plan"_s), fond,
                                                  co::text(rand, u"ordine"_s) == u"25" ? u"color:#EF6C00;"_s : QString(),
                                                  u"disciplinaPlan"_s),
                                  12.5, kit::Greutate::semiBold));
        // The colour follows the number of candidates: red for none, green for exactly one, orange
        // for several, where the user may have to choose.
        plan_->addWidget(laMarime(kit::textSimplu(co::text(rand, u"sursa"_s), fond,
                                                  cand.isEmpty()       ? u"color:#D32F2F;"_s
                                                  : cand.size() == 1 ? u"color:#388E3C;"_s
                                                                     : u"color:#EF6C00;"_s,
                                                  u"sursa"_s),
                                  10.5));
        g->addLayout(plan_, 0, 2);
        // Stays null unless the row has at least two candidates. The null is still appended to
        // m_alegeri below, so that the list keeps one entry per row.
        QComboBox *alegere = nullptr;
        if (cand.isEmpty()) {
            g->addWidget(kit::textSimplu(u"— fără cadru —"_s, fond, u"color:#F44336;"_s, u"faraCadru"_s), 0, 3);
        } else if (cand.size() == 1) {
            g->addWidget(laMarime(kit::textSimplu(co::textCandidat(cand.first()), fond, QString(), u"candidat"_s), 12), 0, 3);
        } else {
            auto *taiat = new kit::ComboTaiat(fond);
            alegere = taiat;
            alegere->setObjectName(u"alegeCadrul"_s);
            alegere->setPlaceholderText(u"alege cadrul"_s);
            QPalette pal = alegere->palette();
            pal.setColor(QPalette::PlaceholderText, QColor(0xFFEF6C00));   // orange: a choice is still owed
            alegere->setPalette(pal);
            for (const QJsonObject &c : cand)
                alegere->addItem(co::textCandidat(c));
            taiat->listaCaContinutul();
            // A stored choice beyond the list becomes -1, which selects nothing and lets the
            // placeholder show. With two candidates, ales 1 selects the second, while ales 2 gives
            // -1.
            alegere->setCurrentIndex(m_revizie.at(i).ales < cand.size() ? m_revizie.at(i).ales : -1);
            // activated fires only when the user picks an entry, not when the code sets the index.
            // That is why alegeCandidat can call setCurrentIndex without being called again.
            connect(alegere, &QComboBox::activated, this, [this, i](int pozitie) { alegeCandidat(int(i), pozitie); });
            g->addWidget(alegere, 0, 3);
        }
        const bool cds = co::eRandCds(rand);
        // Only an explicit false counts as non-standard. A missing or null std_potrivit means no
        // warning, and a CDS row is never marked.
        const bool nestandard = !cds && rand.value(u"std_potrivit"_s).isBool() && !rand.value(u"std_potrivit"_s).toBool();
        auto *dl = new QVBoxLayout;
        auto *dh = new QHBoxLayout;
        if (cds)
            dh->addWidget(new QLabel(u"CDS: "_s, fond));
        auto *disc = new QLineEdit(m_revizie.at(i).disciplina, fond);
        disc->setObjectName(u"disciplina"_s);
        kit::fontLaMarime(disc, 12);
        if (nestandard)
            kit::ton(disc, kit::Ton::avertisment);
        // As with the number, the text goes into m_revizie unchecked; the warning for a
        // non-standard discipline is set once, from the proposal, and does not react to typing.
        connect(disc, &QLineEdit::textChanged, this, [this, i](const QString &t) { m_revizie[i].disciplina = t; });
        dh->addWidget(disc);
        dl->addLayout(dh);
        if (nestandard)
            dl->addWidget(laMarime(kit::textSimplu(u"nu e în lista standard — verifică"_s, fond, QString(), u"nestandard"_s), 9.5));
        g->addLayout(dl, 0, 4);
        pl->addWidget(fond);
        // These four appends must run once for every row, in the same pass, because the methods
        // below use the row number as the index into each list.
        m_bife.append(bifa);
        m_numere.append(numar);
        m_alegeri.append(alegere);
        m_fonduri.append(fond);
    }
    // Takes up the spare height, so a few rows stay together at the top instead of spreading over
    // the page.
    pl->addStretch();
    scroll->setWidget(pagina);
    l->addWidget(scroll, 1);
    QLabel *eroare = kit::eroareSalvare(this);
    // What it shows is a partial outcome (some rows written, some not): a warning, not a failure.
    eroare->setStyleSheet(u"color:#EF6C00;font-weight:bold;"_s);
    l->addWidget(eroare);
    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunta"_s);
    // Created without text because _actualizeaza writes the label with the current count.
    m_scrie = butoane->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_scrie->setObjectName(u"scrieBifate"_s);
    m_scrie->setIcon(kit::pictograma(u"save"_s, catalog_ordine_ui::kIndigoCo, 18));
    setLocSalvare(m_scrie, eroare);
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(butoane);
    // The first call has to come after the loop and after m_scrie is created, since it uses every
    // row frame and the button.
    _actualizeaza();
    // Comes last, when all the fields exist and already hold their starting values.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_scrie);
}

// Goes through the check box rather than m_revizie, so its toggled signal updates both the state
// and the colours. If the row already has the requested state, Qt emits nothing and nothing
// changes.
void DialogRevizie::bifeaza(int rand, bool bifat)
{
    m_bife.value(rand)->setChecked(bifat);
}

// Serves both the combo box and direct calls. Choosing a candidate also ticks the row, since a
// choice implies that the row should be written.
void DialogRevizie::alegeCandidat(int rand, int pozitie)
{
    // Stored directly, because setCurrentIndex below does not emit activated and so would not
    // record the choice.
    m_revizie[rand].ales = pozitie;
    if (QComboBox *c = m_alegeri.value(rand))
        c->setCurrentIndex(pozitie);
    // Ticking an unticked row already refreshes through toggled; the explicit call after it covers
    // a row that was ticked before.
    m_bife.value(rand)->setChecked(true);
    _actualizeaza();
}

// Setting the text emits textChanged, and that handler copies the number into m_revizie.
void DialogRevizie::setNumar(int rand, const QString &numar)
{
    m_numere.value(rand)->setText(numar);
}

// Recomputes everything from m_revizie instead of adjusting a running count, so it can be called
// at any time after construction and repeated without effect.
void DialogRevizie::_actualizeaza()
{
    int bifate = 0;
    for (qsizetype i = 0; i < m_revizie.size(); ++i) {
        const bool bifat = m_revizie.at(i).bifat;
        bifate += bifat ? 1 : 0;
        const bool faraCandidat = co::candidati(m_randuri.at(i).toObject()).isEmpty();
        // The tick is tested first: an unticked row is grey even without a candidate, and red
        // appears only for a ticked row that has no teacher.
        const QString fond = !bifat ? u"#F5F5F5"_s : faraCandidat ? u"#FFEBEE"_s : u"transparent"_s;
        m_fonduri.at(i)->setProperty("fond", fond);
        // The object name in the selector limits the background to the row's frame, so the fields
        // inside it do not inherit the rule.
        m_fonduri.at(i)->setStyleSheet(u"#randPropunere{background:%1;}"_s.arg(fond));
    }
    // With five rows and three ticked the label ends in "(3)"; with none ticked it ends in "(0)"
    // and the button is disabled.
    m_scrie->setText(u"Scrie coloanele bifate ("_s + QString::number(bifate) + u')');
    m_scrie->setEnabled(bifate > 0);
}
