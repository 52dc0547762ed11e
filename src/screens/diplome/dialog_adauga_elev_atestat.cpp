/*
 * Searches the unit's pupils and adds the chosen one to the year and session fixed at
 * construction. Typing starts a timer, the timer or Enter starts a numbered search, and the answer
 * fills m_rezultate, from which _redeseneaza picks the page to show. A row's button starts an add,
 * which on success or on a duplicate takes the pupil off the results. Two counters keep the
 * overlapping calls in order: m_cautari lets older answers be dropped, and m_inCurs keeps a closed
 * dialog alive until its adds have ended.
 */
#include "screens/diplome/dialog_adauga_elev_atestat.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/app_theme.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Page numbers of m_corp. They must follow the order in which the constructor adds the pages,
// since _redeseneaza casts them straight to an index.
enum class PaginaAdaugaAtestat { Cauta, Indiciu, Rezultate };

} // namespace

DialogAdaugaElevAtestat::DialogAdaugaElevAtestat(int idAn, QString sesiune, QWidget *parent)
    : QDialog(parent), m_idAn(idAn), m_sesiune(std::move(sesiune))
{
    setObjectName(u"dialogAdaugaElev"_s);
    setWindowTitle(u"Adaugă elev — sesiunea „"_s + m_sesiune + u'"');
    resize(500, 420);
    auto *l = new QVBoxLayout(this);
    auto *titlu = new QLabel(windowTitle(), this);
    titlu->setObjectName(u"titluDialog"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-size:13pt;font-weight:bold;"_s);   // as every titled dialog's heading
    l->addWidget(titlu);
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"cautaElev"_s);
    m_text->setPlaceholderText(u"Nume sau CNP…"_s);
    m_text->addAction(kit::pictograma(u"search"_s, Qt::gray, 18), QLineEdit::LeadingPosition);
    l->addWidget(m_text);

    // Each change of the text restarts the single-shot timer: with keys at 0, 200 and 400 ms, one
    // search starts at 750 ms.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(350);
    connect(m_timer, &QTimer::timeout, this, [this] { _cauta(); });
    connect(m_text, &QLineEdit::textChanged, this, [this] { m_timer->start(); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] { _cauta(); });

    // The pages are added in the order of PaginaAdaugaAtestat: the progress ring, the hint, the
    // results.
    m_corp = new QStackedWidget(this);
    auto *inc = new QWidget(m_corp);
    auto *il = new QVBoxLayout(inc);
    auto *inel = new kit::InelProgres(32, AppTheme::primary, inc);
    inel->setObjectName(u"cautareInCurs"_s);
    il->addWidget(inel, 0, Qt::AlignCenter);
    m_corp->addWidget(inc);
    auto *indiciu = kit::mesajCentrat(u"Scrie cel puțin 2 litere — căutarea pornește singură."_s, u"indiciuCautare"_s, m_corp);
    m_corp->addWidget(indiciu);
    // Only the row's button (or its entry in the row's menu) adds: a stray click adds nobody.
    m_lista = new kit::ListaCarduri(m_corp);
    m_lista->setObjectName(u"listaElevi"_s);
    m_lista->setAccessibleName(u"Elevi găsiți"_s);
    // The row number is used as an index into m_rezultate, which holds because _redeseneaza builds
    // one row per result in the same order.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) { _adauga(m_rezultate.at(rand)); });
    m_corp->addWidget(m_lista);
    l->addWidget(m_corp, 1);

    auto *butoane = kit::subsolDialog(this);
    QPushButton *inchide = butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    inchide->setObjectName(u"inchideAdauga"_s);
    // As an auto-default button it could be pressed by Enter in the search field, closing the
    // dialog instead of just searching.
    inchide->setAutoDefault(false);
    connect(inchide, &QPushButton::clicked, this, &QDialog::reject);
    l->addWidget(butoane);
    // However the dialog closes, no search is left waiting. An add still under way is
    // followed to its end, so that the list hears of it; the dialog goes after it.
    connect(this, &QDialog::finished, m_timer, &QTimer::stop);
    // With an add under way the deletion is left to _adauga, which does it when the last one ends.
    connect(this, &QDialog::finished, this, [this] {
        if (m_inCurs == 0)
            deleteLater();
    });

    m_text->setFocus();
    // With no search and no results yet this shows the hint; otherwise the stack would open on its
    // first page, the progress ring.
    _redeseneaza();
}

void DialogAdaugaElevAtestat::_cauta()
{
    // Enter can arrive while the timer is running; stopping it prevents a second search for the
    // same text.
    m_timer->stop();
    const QString text = m_text->text().trimmed();
    if (text.size() < 2) {
        // A search still under way no longer lands.
        ++m_cautari;
        // Cleared at once, so results of the earlier text do not stay beside a text too short to
        // search. " a " counts as one character after trimming.
        m_rezultate.clear();
        m_cauta = false;
        _redeseneaza();
        return;
    }
    // The number marks this search as the latest. If search 4 is for "po" and search 5 for "pop",
    // a late answer to 4 finds m_cautari at 5 and is dropped.
    const int numar = ++m_cautari;
    m_cauta = true;
    _redeseneaza();
    _cautaText(numar, text);
}

QCoro::Task<> DialogAdaugaElevAtestat::_cautaText(int numar, QString text)
{
    QPointer<DialogAdaugaElevAtestat> self(this);
    try {
        QList<QJsonObject> elevi = co_await ApiService::instance().atestatCautaElev(text);
        // A dropped answer leaves m_cauta alone as well: the newer search still needs the progress
        // ring, and a text made too short has already reset it.
        if (!self || numar != m_cautari)
            co_return;
        m_rezultate = std::move(elevi);
    } catch (const std::exception &error) {
        if (!self || numar != m_cautari)
            co_return;
        // m_rezultate is not touched on failure, so the results of the previous search come back
        // into view.
        kit::snack(this, mesajEroare(error), QColor(0xFFF44336));
    }
    m_cauta = false;
    _redeseneaza();
}

// The pupil is taken by value: the coroutine goes on after m_rezultate may have been replaced or
// shortened, when a reference into it would dangle.
QCoro::Task<> DialogAdaugaElevAtestat::_adauga(QJsonObject elev)
{
    QPointer<DialogAdaugaElevAtestat> self(this);
    const QString nume = json::isAbsent(elev.value(u"nume_complet"_s)) ? u"Elevul"_s : json::text(elev, u"nume_complet");
    const QString cnp = json::text(elev, u"cnp");
    // A second press while the first runs goes too: the server refuses a pupil already listed.
    ++m_inCurs;
    // Stays false for a duplicate or an error, so that a closed dialog asks for a reload only
    // after a real add.
    bool adaugat = false;
    try {
        co_await ApiService::instance().atestatAdauga(cnp, m_idAn, m_sesiune);
        if (!self)
            co_return;
        adaugat = true;
        ++m_adaugati;
        kit::snack(this, u"Adăugat: "_s + nume, QColor(0xFF4CAF50));
        _scoate(cnp);
    } catch (const ApiAdaugaExista &) {
        if (!self)
            co_return;
        // The pupil is taken off here too, since another press would bring the same refusal.
        kit::snack(this, nume + u" este deja pe lista atestatelor pentru acest an."_s, QColor(0xFFFF9800));
        _scoate(cnp);
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        kit::snack(this, u"Nu am putut adăuga "_s + nume + u": "_s + mesajEroare(error), QColor(0xFFF44336));
    }
    // Reached after success, duplicate and error alike. The early returns skip it because the
    // dialog, and the counter with it, no longer exists there.
    --m_inCurs;
    if (isVisible())
        co_return;
    // Closed meanwhile: the list reloaded at closing did not hold this pupil yet.
    if (adaugat)
        Q_EMIT adaugatDupaInchidere();
    // If two adds were running at closing, the first to end brings the count from 2 to 1 and
    // leaves the dialog alive; the second brings it to 0 and deletes it.
    if (m_inCurs == 0)
        deleteLater();
}

void DialogAdaugaElevAtestat::_scoate(const QString &cnp)
{
    // Matched by CNP and not by row number, since the rows may have moved during the wait. If the
    // pupil is no longer there, nothing is removed.
    m_rezultate.removeIf([&](const QJsonObject &e) { return json::text(e, u"cnp") == cnp; });
    _redeseneaza();
}

void DialogAdaugaElevAtestat::_redeseneaza()
{
    if (m_cauta) {
        m_corp->setCurrentIndex(static_cast<int>(PaginaAdaugaAtestat::Cauta));
        return;
    }
    // No results means the hint page, be it before the first search, after one that found nobody
    // or once the last result was taken off.
    if (m_rezultate.isEmpty()) {
        m_corp->setCurrentIndex(static_cast<int>(PaginaAdaugaAtestat::Indiciu));
        return;
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_rezultate.size());
    for (const QJsonObject &e : std::as_const(m_rezultate)) {
        kit::RandCard r;
        r.id = json::text(e, u"cnp");
        r.titlu = json::text(e, u"nume_complet");
        r.titluSemiBold = true;
        r.subtitlu = u"CNP "_s + json::text(e, u"cnp");
        kit::ActiuneRand adauga{u"adaugaElev"_s, u"add"_s, u"Adaugă"_s, QColor(0xFF2E7D32)};
        adauga.eticheta = u"Adaugă"_s;
        adauga.forma = kit::ActiuneRand::Forma::Buton;
        adauga.fond = QColor(0xFF2E7D32);
        adauga.culoareText = QColor(Qt::white);
        r.actiuni = {adauga};
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_corp->setCurrentIndex(static_cast<int>(PaginaAdaugaAtestat::Rezultate));
}
