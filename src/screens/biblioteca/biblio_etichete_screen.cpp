/*
 * Builds the page that gathers copies and prints a barcode label for each. The user picks a mode,
 * by title or by inventory range; _incarca turns that choice into one API request and stores the
 * copies found. _genereaza then hands a snapshot of them to the print dialog, with the column
 * count and the title switch. Slots change members and call _arata, which derives the chips,
 * texts, visibility and enabled states from those members. Changing the mode or the title empties
 * the copies, so a new load has to come before the next print.
 */
#include "screens/biblioteca/biblio_etichete_screen.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/biblioteca/biblioteca_texte.h"
#include "core/biblioteca/catalog_texte.h"
#include "core/biblioteca/rapoarte_biblio.h"
#include "foundation/json_util.h"
#include "core/valori_tastate.h"
#include "platform/ui/print_dialog.h"
#include "screens/biblioteca/biblio_ui.h"
#include "services/biblio_etichete_pdf_service.h"
#include "widgets/bara_ecran.h"
#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace biblioteca;

namespace {

// A checkable button flips itself on each click, even when it is already the active one. The click
// handlers therefore end in _arata, which sets the checked state again from the members; without
// that, a click on the active chip would leave it looking unselected.
QPushButton *chipEtichete(const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(nume);
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    kit::varianta(b, kit::Varianta::cip);
    b->setStyleSheet(u"QPushButton{border-radius:14px;min-width:0;}"_s);
    return b;
}

} // namespace

BiblioEticheteScreen::BiblioEticheteScreen(QWidget *parent) : QWidget(parent), m_api(ApiService::instance())
{
    const biblio_ui::PaginaBiblio pagina =
        biblio_ui::paginaCentrata(this, u"biblioEticheteScreen"_s, u"Etichete cod de bare"_s, 560);
    QWidget *coloana = pagina.coloana;
    QVBoxLayout *col = pagina.continut;

    auto *indiciu = kit::textSimplu(
        u"Generează etichete Code128 (titlu + nr. inventar) de tipărit și lipit pe cărți."_s,
        coloana, u"color:#757575;"_s);
    indiciu->setWordWrap(true);
    col->addWidget(indiciu);

    auto *moduri = new QHBoxLayout;
    m_chipTitlu = chipEtichete(u"După titlu"_s, u"dupaTitlu"_s, coloana);
    m_chipInterval = chipEtichete(u"După interval inventar"_s, u"dupaInterval"_s, coloana);
    connect(m_chipTitlu, &QPushButton::clicked, this, [this] { setMod(Mod::DupaTitlu); });
    connect(m_chipInterval, &QPushButton::clicked, this, [this] { setMod(Mod::DupaInterval); });
    moduri->addWidget(m_chipTitlu);
    moduri->addWidget(m_chipInterval);
    moduri->addStretch(1);
    col->addLayout(moduri);

    m_cardTitlu = new QFrame(coloana);
    m_cardTitlu->setObjectName(u"cardTitlu"_s);
    kit::suprafata(m_cardTitlu, kit::Suprafata::card);
    auto *ct = new QHBoxLayout(m_cardTitlu);
    ct->setContentsMargins(12, 10, 12, 10);
    auto *carte = new QLabel(m_cardTitlu);
    carte->setPixmap(kit::pixmapPictograma(u"menu_book"_s, QColor(0xFF1565C0), 26));
    carte->setStyleSheet(u"border:none;"_s);
    ct->addWidget(carte);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(0);
    m_numeTitlu = kit::textSimplu({}, m_cardTitlu, u"border:none; font-weight:bold;"_s);
    m_numeTitlu->setObjectName(u"numeTitlu"_s);
    m_numeTitlu->setWordWrap(true);
    m_autorTitlu = kit::textSimplu({}, m_cardTitlu, u"border:none; color:#757575;"_s);
    m_autorTitlu->setObjectName(u"autorTitlu"_s);
    texte->addWidget(m_numeTitlu);
    texte->addWidget(m_autorTitlu);
    ct->addLayout(texte, 1);
    m_alege = new QPushButton(m_cardTitlu);
    m_alege->setObjectName(u"alegeTitlu"_s);
    m_alege->setFlat(true);
    kit::varianta(m_alege, kit::Varianta::text);
    connect(m_alege, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_alegeTitlu()); });
    ct->addWidget(m_alege);
    col->addWidget(m_cardTitlu);

    m_interval = new QWidget(coloana);
    auto *il = new QHBoxLayout(m_interval);
    il->setContentsMargins(0, 0, 0, 0);
    // Each bound keeps its label above it once typed into.
    const auto capat = [this, il](const QString &eticheta, const QString &nume) {
        auto *v = new QVBoxLayout;
        v->setSpacing(4);
        auto *camp = new QLineEdit(m_interval);
        camp->setObjectName(nume);
        camp->setAccessibleName(eticheta);
        camp->setInputMethodHints(Qt::ImhDigitsOnly);
        auto *text = kit::textSimplu(eticheta, m_interval, u"color:#616161;"_s);
        // The buddy ties the label to its field, which is how Qt and assistive tools know which
        // input the text names.
        text->setBuddy(camp);
        v->addWidget(text);
        v->addWidget(camp);
        il->addLayout(v, 1);
        return camp;
    };
    m_dela = capat(u"Inventar de la"_s, u"dela"_s);
    m_panaLa = capat(u"până la"_s, u"panaLa"_s);
    // A bound that is no whole number is left out; only a mistyped figure ("1O"), which
    // would silently widen the range, is marked and loads nothing.
    new kit::VerificareCamp(m_dela, u"Inventar de la"_s, valori_tastate::cifraGresita);
    new kit::VerificareCamp(m_panaLa, u"Inventar până la"_s, valori_tastate::cifraGresita);
    col->addWidget(m_interval);

    auto *rc = new QHBoxLayout;
    rc->addWidget(kit::textSimplu(u"Coloane pe pagină: "_s, coloana));
    for (int c : {3, 4, 5}) {
        // The caption doubles as the value: _arata compares it with m_coloane written as a number,
        // so adding words to the chip would stop it from ever showing as checked.
        auto *chip = chipEtichete(QString::number(c), u"coloane%1"_s.arg(c), coloana);
        connect(chip, &QPushButton::clicked, this, [this, c] { setColoane(c); });
        rc->addWidget(chip);
        m_chipuriColoane.append(chip);
    }
    rc->addStretch(1);
    col->addLayout(rc);

    m_includeTitlu = biblio_ui::comutatorCuText(u"Include titlul (prescurtat)"_s, u"includeTitlu"_s, col, coloana);
    auto *sub = kit::textSimplu(u"Implicit doar nr. inventar — etichetă mai mică, de cotor."_s, coloana, u"color:#757575; font-size:8pt; margin-left:24px;"_s);
    col->addWidget(sub);

    m_incarcaBtn = new QPushButton(kit::pictograma(u"search"_s, QColor(0xFF1565C0), 18), u"Încarcă exemplarele"_s, coloana);
    m_incarcaBtn->setObjectName(u"incarcaExemplare"_s);
    kit::varianta(m_incarcaBtn, kit::Varianta::contur);
    // _incarca is a coroutine, so the click only starts it and the outcome arrives later through
    // the members and _arata.
    connect(m_incarcaBtn, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    col->addWidget(m_incarcaBtn, 0, Qt::AlignLeft);

    m_numar = kit::textSimplu({}, coloana, u"font-weight:bold;"_s);
    m_numar->setObjectName(u"numarExemplare"_s);
    col->addWidget(m_numar);

    m_genereazaBtn = new QPushButton(kit::pictograma(u"qr_code_2"_s, Qt::white, 20), u"Generează etichete (PDF)"_s, coloana);
    m_genereazaBtn->setObjectName(u"genereazaEtichete"_s);
    m_genereazaBtn->setFixedHeight(46);
    kit::varianta(m_genereazaBtn, kit::Varianta::plin);
    connect(m_genereazaBtn, &QPushButton::clicked, this, &BiblioEticheteScreen::_genereaza);
    col->addWidget(m_genereazaBtn);
    col->addStretch(1);
    // The first paint has to come last, because _arata uses the widgets created above, down to the
    // generate button.
    _arata();
}

bool BiblioEticheteScreen::cuTitlu() const
{
    // The checkbox itself holds this setting, with no member behind it. It is read when printing
    // starts, so switching it does not require loading the copies again.
    return m_includeTitlu->isChecked();
}

void BiblioEticheteScreen::setMod(Mod mod)
{
    // Also the mode already chosen empties the copies.
    m_mod = mod;
    // Copies found under the former choice must not be printed under the new one. Emptying them
    // also hides the count and disables the generate button in _arata.
    m_exemplare.clear();
    _arata();
}

void BiblioEticheteScreen::setColoane(int coloane)
{
    // The copies stay, since the column count affects only how the sheet is laid out and not which
    // copies are on it.
    m_coloane = coloane;
    _arata();
}

void BiblioEticheteScreen::_arata()
{
    const bool dupaTitlu = m_mod == Mod::DupaTitlu;
    m_chipTitlu->setChecked(dupaTitlu);
    m_chipInterval->setChecked(!dupaTitlu);
    m_cardTitlu->setVisible(dupaTitlu);
    m_interval->setVisible(!dupaTitlu);
    m_numeTitlu->setText(m_titlu ? json::text(*m_titlu, u"titlu") : u"Niciun titlu selectat"_s);
    m_autorTitlu->setText(m_titlu ? json::text(*m_titlu, u"autorul") : QString());
    // With no title chosen the author line is hidden and not just blank, so it takes no room under
    // the placeholder text.
    m_autorTitlu->setVisible(m_titlu.has_value());
    m_alege->setText(m_titlu ? u"Schimbă"_s : u"Alege"_s);
    // With m_coloane at 4, the chip "4" is checked while "3" and "5" are cleared, so one chip at a
    // time is lit without a button group.
    for (QPushButton *chip : std::as_const(m_chipuriColoane))
        chip->setChecked(chip->text() == QString::number(m_coloane));
    m_incarcaBtn->setEnabled(!m_incarca);
    // While loading, a small ring stands where the search icon was; the label stays.
    kit::inelInButon(m_incarcaBtn, m_incarca, 16, QColor(0xFF1565C0));
    // Each copy gets one label, so the same number is shown twice: 12 copies read "12 exemplare →
    // 12 etichete".
    const QString n = QString::number(m_exemplare.size());
    m_numar->setText(n + u" exemplare → "_s + n + u" etichete"_s);
    m_numar->setVisible(!m_exemplare.isEmpty());
    // There must be something to print and no print still under way. The second condition keeps
    // another click from opening a second dialog before the first reports its outcome.
    m_genereazaBtn->setEnabled(!m_exemplare.isEmpty() && !m_tipareste);
}

QCoro::Task<> BiblioEticheteScreen::_alegeTitlu()
{
    // The screen can be destroyed while the picker is open, so it is tested after the wait and
    // before any member is touched.
    QPointer<BiblioEticheteScreen> self(this);
    const std::optional<QJsonObject> ales = co_await biblio_ui::pickTitlu(this, m_api);
    // Closing the picker without a choice leaves the former title and its loaded copies as they
    // were.
    if (!self || !ales)
        co_return;
    m_titlu = ales;
    // The loaded copies belong to the former title, so they go as soon as another is taken.
    m_exemplare.clear();
    _arata();
}

QCoro::Task<> BiblioEticheteScreen::_incarca()
{
    // The button is disabled during a load, but the method is public and can be called directly,
    // so it refuses a second run itself.
    if (m_incarca)
        co_return;
    // Only the criterion of the current mode is filled in below. The other stays empty, so the
    // request carries either a title or inventory bounds, not both.
    std::optional<int> idTitlu;
    std::optional<int> dela;
    std::optional<int> panaLa;
    if (m_mod == Mod::DupaTitlu) {
        if (!m_titlu) {
            biblio_ui::_snack(this, u"Alege un titlu."_s, kPortocaliu);
            co_return;
        }
        idTitlu = numar(*m_titlu, u"id_titlu"_s);
    } else {
        // One bound is enough: "100" with an empty second field asks for copies from 100 with no
        // upper bound. Only two blank fields are refused.
        if (m_dela->text().trimmed().isEmpty() && m_panaLa->text().trimmed().isEmpty()) {
            biblio_ui::_snack(this, u"Completează intervalul de inventar."_s, kPortocaliu);
            co_return;
        }
        // This has to run before the texts are converted, since a mistyped bound would otherwise
        // be dropped and the range left open on that side.
        if (kit::opresteLaGreseala(m_interval))
            co_return;
        dela = intregDinText(m_dela->text());
        panaLa = intregDinText(m_panaLa->text());
    }
    QPointer<BiblioEticheteScreen> self(this);
    // Raised before the wait, so a second call made meanwhile stops at the check at the top, and
    // the button shows its ring at once.
    m_incarca = true;
    _arata();
    try {
        // The result waits in a local until the screen is known to be alive. If the request
        // throws, m_exemplare is not assigned and keeps what it held before.
        QList<QJsonObject> gasite = co_await m_api.biblioExemplareEtichete(idTitlu, dela, panaLa);
        if (!self)
            co_return;
        m_exemplare = std::move(gasite);
        if (m_exemplare.isEmpty())
            biblio_ui::_snack(this, u"Niciun exemplar găsit."_s, kPortocaliu);
    } catch (...) {
        if (!self)
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuCirculatie);
    }
    // Success and failure both come here, so an error cannot leave the load button disabled.
    m_incarca = false;
    _arata();
}

void BiblioEticheteScreen::_genereaza()
{
    if (m_exemplare.isEmpty()) {
        biblio_ui::_snack(this, u"Încarcă întâi exemplarele."_s, kPortocaliu);
        return;
    }
    // The sheet is built later, from a callback, when the members may have changed. These copies
    // fix what is printed to what was loaded and set at the moment of the click.
    const QList<QJsonObject> exemplare = m_exemplare;
    const int coloane = m_coloane;
    const bool titlu = cuTitlu();
    m_tipareste = true;
    _arata();
    QPointer<BiblioEticheteScreen> self(this);
    // Shared by the two callbacks: the builder writes the error text and the outcome handler reads
    // it, after this method has already returned.
    auto eroare = std::make_shared<QString>();
    // Built only once the dialog is confirmed; the page size it proposes is not used: always A4.
    platform::printDialog().print(
        this, u"Etichete cod de bare"_s,
        [exemplare, coloane, titlu, eroare]() -> QByteArray {
            try {
                // The label height comes from the same flag as the content, so the two cannot
                // disagree about whether a title line is printed.
                return BiblioEtichetePdfService::genereaza(exemplare, coloane, titlu, inaltimeEticheta(titlu));
            } catch (const std::exception &e) {
                *eroare = mesajEroare(e);
                // Thrown on so that the caller also learns there is no sheet; the readable message
                // has already been kept for the outcome handler.
                throw;
            }
        },
        [self, eroare](platform::PrintDialog::Outcome rezultat) {
            if (!self)
                return;
            // Cleared whatever the outcome, because a cancelled dialog must also give the button
            // back. Only a failure shows a message, with a general one when the builder left no
            // text of its own.
            self->m_tipareste = false;
            self->_arata();
            if (rezultat == platform::PrintDialog::Outcome::Failed)
                biblio_ui::_snack(self, eroare->isEmpty() ? u"Tipărirea nu a reușit."_s : *eroare, kRosuCirculatie);
        });
}
