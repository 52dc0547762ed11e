/*
 * Lets the user pick a class and embeds a situation view for it. _loadClase fetches the classes
 * and _arataRandClasa shows the class row as progress, error with retry, or combo box. A choice
 * goes through alegeClasa into m_stare.clasa, and _arataCorp then replaces the embedded view or
 * shows a prompt. The row and the body are drawn separately, so reloading the classes leaves an
 * open view alone.
 */
#include "screens/rapoarte/situatie_elevi_secretar_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/rapoarte/situatie_secretar.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/diriginte/situatie_elevi_view.h"
#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Page indexes of m_camp; they must follow the order in which the constructor adds the pages.
enum class CampClasaSecretar { Incarcare, Eroare, Lista };

// Plain text format keeps any markup in the text from being rendered.
QLabel *textSecretarObs(const QString &text, const QString &stil, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(stil);
    return l;
}

// The header loader's work, with its class held by value: the view may outlive nothing of the screen.
QCoro::Task<SituatieAntet> antetSecretarObs(QJsonObject brut, QJsonObject clasa)
{
    co_return situatie_secretar::antet(brut, clasa);
}

} // namespace

// Builds the class row and the body, draws both from the default state, and only then starts the
// load. The order matters: _loadClase runs at once up to its first wait and already redraws the
// row, so those widgets must exist.
SituatieEleviSecretarScreen::SituatieEleviSecretarScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"situatieEleviSecretarScreen"_s);
    // Lets a stylesheet background be painted on this QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto *radacina =
        kit::coloanaCuBara(this, new VeridanAppBar(u"Situația elevilor — observațiile profesorilor"_s, this));

    auto *rand = new QWidget(this);
    rand->setObjectName(u"randClasa"_s);
    auto *rl = new QHBoxLayout(rand);
    rl->setContentsMargins(16, 10, 16, 10);
    rl->setSpacing(12);
    rl->addWidget(textSecretarObs(u"Clasa"_s, u"font-weight:bold;font-size:11pt;"_s, rand));

    m_camp = new QStackedWidget(rand);
    m_camp->setObjectName(u"campClasa"_s);
    m_camp->setFixedWidth(340);
    auto *progres = new QProgressBar(m_camp);
    progres->setObjectName(u"claseLoading"_s);
    // An empty range makes the bar a moving busy indicator, as the length of the wait is unknown.
    progres->setRange(0, 0);
    progres->setTextVisible(false);
    progres->setFixedHeight(4);
    // The stack stretches its page to full size; this wrapper takes the stretch so that the thin
    // bar stays centred in the row.
    auto *paginaProgres = new QWidget(m_camp);
    auto *pl = new QVBoxLayout(paginaProgres);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(progres, 0, Qt::AlignVCenter);
    m_camp->addWidget(paginaProgres);

    auto *paginaEroare = new QWidget(m_camp);
    auto *el = new QHBoxLayout(paginaEroare);
    el->setContentsMargins(0, 0, 0, 0);
    m_eroare = textSecretarObs(QString(), u"color:#D32F2F;"_s, paginaEroare);
    m_eroare->setObjectName(u"eroareClase"_s);
    m_eroare->setWordWrap(true);
    el->addWidget(m_eroare, 1);
    auto *reincearca = new QPushButton(kit::pictograma(u"refresh"_s, QColor(0x15, 0x65, 0xC0), 18), u"Reîncearcă"_s,
                                       paginaEroare);
    reincearca->setObjectName(u"reincearca"_s);
    reincearca->setProperty("role", u"flat"_s);
    reincearca->setCursor(Qt::PointingHandCursor);
    connect(reincearca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_loadClase()); });
    el->addWidget(reincearca);
    m_camp->addWidget(paginaEroare);

    m_combo = new QComboBox(m_camp);
    m_combo->setObjectName(u"comboClasa"_s);
    m_combo->setPlaceholderText(u"Selectează clasa"_s);
    // activated fires on a user's choice only, so refilling the box after a reload does not
    // rebuild the view.
    connect(m_combo, &QComboBox::activated, this, &SituatieEleviSecretarScreen::alegeClasa);
    m_camp->addWidget(m_combo);
    rl->addWidget(m_camp);

    auto *nota = textSecretarObs(u"Observațiile trimise de profesori elevilor clasei din „Sugestii și feedback\", ca în "
                                 u"tabul dirigintelui. Butonul „Raport PDF pentru consiliu\" face raportul pe perioada "
                                 u"aleasă."_s,
                                 u"color:#757575;font-size:9.5pt;"_s, rand);
    nota->setObjectName(u"notaClasa"_s);
    nota->setWordWrap(true);
    rl->addWidget(nota, 1);
    radacina->addWidget(rand);

    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    linie->setFixedHeight(1);
    kit::suprafata(linie, kit::Suprafata::linie);
    radacina->addWidget(linie);

    // Two pages: the prompt, and a holder whose layout receives the view made for the chosen
    // class.
    m_corp = new QStackedWidget(this);
    m_alegeti = textSecretarObs(u"Alegeți clasa."_s, u"color:#616161;font-size:11pt;"_s, m_corp);
    m_alegeti->setObjectName(u"alegetiClasa"_s);
    m_alegeti->setAlignment(Qt::AlignCenter);
    m_corp->addWidget(m_alegeti);
    m_locView = new QWidget(m_corp);
    m_layoutView = new QVBoxLayout(m_locView);
    m_layoutView->setContentsMargins(0, 0, 0, 0);
    m_corp->addWidget(m_locView);
    radacina->addWidget(m_corp, 1);

    _arataRandClasa();
    _arataCorp();
    kit::ruleazaFundal(_loadClase());
}

SituatieEleviSecretarScreen::~SituatieEleviSecretarScreen() = default;

SituatieEleviView *SituatieEleviSecretarScreen::view() const
{
    return m_view;
}

// Combo rows and m_stare.clase share the same positions, so the index is used directly. With three
// classes 0 to 2 are accepted; -1 or 3 changes nothing.
void SituatieEleviSecretarScreen::alegeClasa(int index)
{
    if (index < 0 || index >= m_stare.clase.size())
        return;
    m_stare.clasa = m_stare.clase.at(index);
    _arataCorp();
}

// Runs at start and again from the retry button. A failure keeps the previous classes and sets
// only the error text; the chosen class is untouched either way.
QCoro::Task<> SituatieEleviSecretarScreen::_loadClase()
{
    QPointer<SituatieEleviSecretarScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.clear();
    _arataRandClasa();
    QList<QJsonObject> clase;
    bool reusit = true;
    try {
        // The selected year is read at each call, so a retry asks for the year selected at that
        // moment.
        const QJsonArray primite = co_await ApiService::instance().getClase(anScolarProvider().state().idSelectat);
        for (const QJsonValue &c : primite)
            clase.append(c.toObject());
    } catch (const std::exception &) {
        // The failure's own text is not for the secretary: one plain line and a retry.
        reusit = false;
    }
    // The screen may have been closed during the wait. The outcome is carried in reusit past the
    // try block so that this test comes before any member is written, after success or failure.
    if (!self)
        co_return;
    m_stare.loading = false;
    if (reusit)
        m_stare.clase = clase;
    else
        m_stare.eroare = u"Lista claselor nu a putut fi încărcată."_s;
    _arataRandClasa();
}

// Loading hides an error and an error hides the list. The combo is refilled only when the list is
// to be shown.
void SituatieEleviSecretarScreen::_arataRandClasa()
{
    if (m_stare.loading) {
        m_camp->setCurrentIndex(static_cast<int>(CampClasaSecretar::Incarcare));
        return;
    }
    if (!m_stare.eroare.isEmpty()) {
        m_eroare->setText(m_stare.eroare);
        m_camp->setCurrentIndex(static_cast<int>(CampClasaSecretar::Eroare));
        return;
    }
    m_combo->clear();
    // -1 leaves the placeholder showing. The chosen class is found again by comparing whole JSON
    // objects, not names; if it now sits at position 2, row 2 is selected.
    int aleasa = -1;
    for (qsizetype i = 0; i < m_stare.clase.size(); ++i) {
        m_combo->addItem(json::text(m_stare.clase.at(i), u"denumire_clasa"));
        if (m_stare.clasa && *m_stare.clasa == m_stare.clase.at(i))
            aleasa = static_cast<int>(i);
    }
    m_combo->setCurrentIndex(aleasa);
    m_camp->setCurrentIndex(static_cast<int>(CampClasaSecretar::Lista));
}

// Keeps the view and its choices when the same class is picked again, because ids are compared and
// not the objects. The test of m_view matters while both ids are empty: there is no view then, and
// the prompt still has to be shown.
void SituatieEleviSecretarScreen::_arataCorp()
{
    const QString id = situatie_secretar::idClasa(m_stare.clasa);
    if (m_view && id == m_idView)
        return;
    // Another class: the old view goes, with its data, its choices and any reply it still waits for.
    delete m_view;
    m_view = nullptr;
    m_idView = id;
    if (id.isEmpty()) {
        m_corp->setCurrentWidget(m_alegeti);
        return;
    }
    // A copy for the loader below, so a later choice cannot change the class this view works with.
    // The dereference relies on idClasa giving an empty id when no class is chosen.
    const QJsonObject clasa = *m_stare.clasa;
    // The loaders capture the id and the class by value and never the screen. m_locView is the
    // parent and owns the view; deleting the view also takes it out of the layout, so the holder
    // has at most one.
    m_view = new SituatieEleviView([id]() { return situatie_secretar::incarca(id); },
                                   [clasa](QJsonObject brut) { return antetSecretarObs(std::move(brut), clasa); },
                                   u"Secretariat"_s, m_locView);
    m_layoutView->addWidget(m_view);
    m_corp->setCurrentWidget(m_locView);
}
