/*
 * Builds the administration hub: a period card and eight clickable entries, in a stack that also
 * holds a loading and an error page. m_stare carries the period, the teacher list and the load
 * status; handlers change it and then call _deseneaza, which copies it into the widgets. _incarca
 * takes over the stored period, then fetches the teachers for the selected school year. The
 * entries either open another page with copies of the values it needs, or run a coroutine that
 * checks through a QPointer that the hub still exists after its wait.
 */
#include "screens/condica/condica_admin_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/condica/condica_logica.h"
#include "core/condica/condica_prefs.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_cadru_data_dialog.h"
#include "screens/condica/condica_completari_screen.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/condica_print_screen.h"
#include "screens/condica/condica_sarbatori_screen.h"
#include "screens/condica/condica_situatie_screen.h"
#include "screens/condica/condica_ui.h"
#include "screens/condica/condica_wizard_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/buton_data.h"
#include "widgets/card_clic.h"
#include "widgets/deschide_pagina.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QDateTime>
#include <functional>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The texts are bare UTF-16 pointers so that the table can be constexpr; the constructor turns
// them into QString when it builds the cards. culoare is in 0xAARRGGBB form.
struct IntrareHub
{
    const char16_t *titlu;
    const char16_t *subtitlu;
    const char16_t *icon;
    QRgb culoare;
};

// The order is tied to the actiuni array in the constructor: row i gets action i. A new or moved
// row needs the same change there, in the loop bound and in the number written in the titles.
constexpr IntrareHub kIntrariHub[] = {
    {u"1. Completează condica (3 pași)", u"Selectează mai multe cadre × perioadă/zile × atribut → completează automat",
     u"playlist_add_check", 0xFF2E7D32},
    {u"2. Vezi / anulează completările",
     u"Ce s-a completat în 3 pași, pe operații — anulezi o operație întreagă sau doar un cadru", u"undo", 0xFFEF6C00},
    {u"3. Tabel / situație condică", u"Vezi semnături, motivări și absențe pe perioada selectată", u"table_chart",
     0xFF1565C0},
    {u"4. Intervenție / penalizare", u"Marchează ABSENT + blochează (nu a intrat / a semnat fals)", u"gavel",
     0xFFB71C1C},
    {u"5. Semnează în locul cadrului", u"Semnătură asistată (telefon furat/pierdut/defect)", u"draw", 0xFF00695C},
    {u"6. Sărbători legale (an școlar)", u"Administrează zilele de sărbătoare legală pentru toată unitatea", u"flag",
     0xFFF57C00},
    {u"7. Printează condica (perioadă)", u"PDF cu semnăturile digitale (cod QR de verificare)", u"picture_as_pdf",
     0xFF6A1B9A},
    {u"8. Printează pentru semnare pe hârtie",
     u"Pe structuri și niveluri: cadre didactice • educatori (preșcolar) • auxiliar și nedidactic", u"print",
     0xFF455A64},
};

// Read again for each action instead of being stored, so a page opens with the year selected at
// that moment. _incarca treats an id below 1 as no year selected.
int idAnHub()
{
    return anScolarProvider().state().idSelectat;
}

} // namespace

CondicaAdminScreen::CondicaAdminScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"condicaAdminScreen"_s);
    const QDate azi = ceas::acum().date();
    m_stare.dStart = QDate(azi.year(), azi.month(), 1);
    // The last day comes from stepping a month ahead and one day back, which copes with months of
    // different length: 1 February 2024 goes to 1 March, then to 29 February. This current month
    // is only the default, until _incarcaPerioada finds a stored period.
    m_stare.dStop = m_stare.dStart.addMonths(1).addDays(-1);

    auto bara = kit::baraComuna(u"Condică electronică — administrare"_s, this);
    auto *reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    bara.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    // The order of the pages counts, because _deseneaza selects them by index: 0 loading, 1 error,
    // 2 the hub itself.
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    m_eroare = condica_ui::eticheta(QString(), m_pagini, u"eroare"_s, u"color:#B71C1C;font-size:11pt;"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_pagini->addWidget(m_eroare);

    auto *scroll = new QScrollArea(m_pagini);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *exterior = new QWidget(scroll);
    auto *ex = new QHBoxLayout(exterior);
    auto *coloana = new QWidget(exterior);
    // With the stretches 1, 100 and 1 the column takes nearly the whole width of a narrow window.
    // Once it reaches 820 pixels, the two outer stretches share the rest and keep it centred.
    coloana->setMaximumWidth(820);
    ex->addStretch(1);
    ex->addWidget(coloana, 100);
    ex->addStretch(1);
    auto *l = new QVBoxLayout(coloana);
    l->setSpacing(8);

    auto *card = new QFrame(coloana);
    card->setObjectName(u"cardAn"_s);
    kit::suprafata(card, kit::Suprafata::card);
    auto *cl = new QVBoxLayout(card);
    auto *rand = new QHBoxLayout;
    m_antet = condica_ui::eticheta(QString(), card, u"antet"_s, u"font-weight:bold;font-size:12pt;"_s);
    rand->addWidget(m_antet, 1);
    // Created without an interval; _deseneaza sets it from m_stare.
    m_perioada = new kit::ButonInterval(condica_ui::limite(), std::nullopt,
                                        {.titlu = u"Perioada"_s,
                                         .forma = condica_admin::fmtRo,
                                         .varianta = kit::Varianta::text,
                                         .pictograma = u"date_range"_s},
                                        card);
    m_perioada->setObjectName(u"perioada"_s);
    // The state is set first because _deseneaza writes it back into this button. Storing the
    // period matters as well: _incarca re-reads the preferences, so a reload would otherwise bring
    // the previous period back.
    connect(m_perioada, &kit::ButonInterval::ales, this, [this](QDate de, QDate pana) {
        m_stare.dStart = de;
        m_stare.dStop = pana;
        _deseneaza();
        CondicaPrefs::setPerioada(std::pair{de, pana});
    });
    rand->addWidget(m_perioada);
    cl->addLayout(rand);
    cl->addWidget(condica_ui::eticheta(
        u"Perioada selectată se aplică la „Tabel situație\" și „Printează condica\"."_s, card, {}, u"color:#757575;"_s));
    l->addWidget(card);

    // Entries that wait for a server reply return a task, which goes to ruleazaFundal; the others
    // just open a page. The order follows kIntrariHub.
    const std::function<void()> actiuni[] = {
        [this] { _deschideWizard(); },
        [this] { _deschideCompletari(); },
        [this] { _deschideSituatie(); },
        [this] { kit::ruleazaFundal(_interventie()); },
        [this] { kit::ruleazaFundal(_semnaturaManuala()); },
        [this] { _deschideSarbatori(); },
        [this] { kit::ruleazaFundal(_printeaza()); },
        [this] { _deschidePrint(); },
    };
    for (int i = 0; i < 8; ++i) {
        const IntrareHub &in = kIntrariHub[i];
        auto *intrare = new kit::CardClic(coloana);
        // Object names count from 1, like the titles: row 0 is intrare1.
        intrare->setObjectName(u"intrare%1"_s.arg(i + 1));
        intrare->setCursor(Qt::PointingHandCursor);
        kit::suprafata(intrare, kit::Suprafata::card);
        auto *il = new QHBoxLayout(intrare);
        auto *icon = new QLabel(intrare);
        icon->setPixmap(kit::pixmapPictograma(QString::fromUtf16(in.icon), Qt::white, 22));
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        kit::cercInCuloare(icon, QColor::fromRgba(in.culoare), 40);
        il->addWidget(icon);
        auto *texte = new QVBoxLayout;
        texte->addWidget(condica_ui::eticheta(QString::fromUtf16(in.titlu), intrare, u"titlu"_s, u"font-weight:bold;"_s));
        texte->addWidget(condica_ui::eticheta(QString::fromUtf16(in.subtitlu), intrare, u"subtitlu"_s,
                                              u"font-size:9pt;color:#555;"_s));
        il->addLayout(texte, 1);
        il->addWidget(condica_ui::eticheta(u"›"_s, intrare, {}, u"font-size:18pt;color:#9E9E9E;"_s));
        intrare->onClick = actiuni[i];
        l->addWidget(intrare);
    }
    l->addStretch(1);
    scroll->setWidget(exterior);
    m_pagini->addWidget(scroll);
    root->addWidget(m_pagini, 1);
    kit::suprafata(this, kit::Suprafata::pagina);
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);

    // Registered only now because the callback redraws, which needs the stack, the labels and the
    // period button to exist.
    anScolarProvider().watch(this, [this](const AnScolarState &) { _deseneaza(); });
    _deseneaza();
    kit::ruleazaFundal(_incarca());
}

CondicaAdminScreen::~CondicaAdminScreen() = default;

// Brings every widget that depends on m_stare up to date, so it can be called after any change, in
// any state. Loading wins over an error, and the hub shows only when neither applies.
void CondicaAdminScreen::_deseneaza()
{
    m_pagini->setCurrentIndex(m_stare.incarcare ? 0 : m_stare.eroare ? 1 : 2);
    m_eroare->setText(m_stare.eroare.value_or(QString()));
    m_antet->setText(u"An școlar "_s + anScolarProvider().state().labelSelectat() + u" • "_s
                     + QString::number(m_stare.cadre.size()) + u" cadre"_s);
    m_perioada->setInterval(std::pair(m_stare.dStart, m_stare.dStop));
}

// With nothing stored, the period already in m_stare stays. It redraws in both cases, which
// _incarca relies on to bring up the loading page. It also runs on return from the print options.
void CondicaAdminScreen::_incarcaPerioada()
{
    if (const auto p = CondicaPrefs::getPerioada()) {
        m_stare.dStart = p->first;
        m_stare.dStop = p->second;
    }
    _deseneaza();
}

// Loads the teachers of the selected year; it runs at construction and on each press of the reload
// button. The old error is cleared before the first redraw, so a retry after a failure shows the
// loading page and not the earlier message.
QCoro::Task<> CondicaAdminScreen::_incarca()
{
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    _incarcaPerioada();
    const int idAn = idAnHub();
    // Without a year there is nothing to ask the server for, so the load ends here on the error
    // page.
    if (idAn < 1) {
        m_cereri.urmatoarea();   // an earlier year's reply is stale now
        m_stare.incarcare = false;
        m_stare.eroare = u"Selectați un an școlar din meniul principal."_s;
        _deseneaza();
        co_return;
    }
    // The two callbacks only store the outcome; the drawing happens once, at the end. A failure
    // sets just the text, so cadre keeps the list from the last successful load.
    auto sarcina = m_cereri.asteapta(
        this, ApiService::instance().condicaSecCadre(idAn),
        [this](QList<QJsonObject> cadre) { m_stare.cadre = std::move(cadre); },
        [this](const QString &text) { m_stare.eroare = text; });
    // On false the coroutine leaves m_stare alone, loading flag included, so a load that has been
    // replaced cannot end the loading state of the newer one.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.incarcare = false;
    _deseneaza();
}

void CondicaAdminScreen::_completareSalvata(int n)
{
    // The message stays until it is dealt with, so its action may be pressed much later; the
    // QPointer covers the case where the hub is gone by then.
    kit::snack(this, condica_admin::textCompletareSalvata(n), kit::SnackBar::Actiune{u"Vezi / anulează"_s, [self = QPointer(this)] {
                   if (self)
                       self->_deschideCompletari();
               }},
               condica_ui::kVerdeCd, kit::SnackBar::kPersistent);
}

// Opens the wizard with copies of the year and the teacher list, so a reload of the hub does not
// change them under it. When the wizard reports a save, the number it sends reaches
// _completareSalvata.
void CondicaAdminScreen::_deschideWizard()
{
    const int idAn = idAnHub();
    const QList<QJsonObject> cadre = m_stare.cadre;
    QPointer<CondicaAdminScreen> self(this);
    kit::deschide([idAn, cadre, self](QWidget *parent) {
        auto *wizard = new WizardCompletareScreen(idAn, cadre, parent);
        if (self)
            QObject::connect(wizard, &WizardCompletareScreen::salvat, self.data(), [self](int n) {
                // The hub is shown again once the wizard has popped.
                QTimer::singleShot(0, self.data(), [self, n] {
                    if (self)
                        self->_completareSalvata(n);
                });
            });
        return wizard;
    });
}

void CondicaAdminScreen::_deschideCompletari()
{
    const int idAn = idAnHub();
    kit::deschide([idAn](QWidget *parent) { return new CompletariScreen(idAn, parent); });
}

// The period is passed as text in the API's format, fixed at this moment; a later change on the
// hub does not reach the open page.
void CondicaAdminScreen::_deschideSituatie()
{
    const int idAn = idAnHub();
    const QString de = condica_admin::fmtApi(m_stare.dStart);
    const QString pana = condica_admin::fmtApi(m_stare.dStop);
    kit::deschide([idAn, de, pana](QWidget *parent) { return new SituatieCondicaScreen(idAn, de, pana, parent); });
}

void CondicaAdminScreen::_deschideSarbatori()
{
    const int idAn = idAnHub();
    kit::deschide([idAn](QWidget *parent) { return new SarbatoriScreen(idAn, parent); });
}

void CondicaAdminScreen::_deschidePrint()
{
    // The print options may store another period; it is re-read on return.
    const QDate de = m_stare.dStart;
    const QDate pana = m_stare.dStop;
    kit::deschide([de, pana](QWidget *parent) { return new CondicaPrintScreen(de, pana, parent); }, this,
                       [this] { _incarcaPerioada(); });
}

QCoro::Task<> CondicaAdminScreen::_interventie()
{
    co_await _actiuneZi(true);
}

QCoro::Task<> CondicaAdminScreen::_semnaturaManuala()
{
    co_await _actiuneZi(false);
}

// Common flow of the two day actions. The flag picks the colour, the texts, the server call and
// the closing message; everything else is identical. The dialog collects the data and runs the
// save given to setSalvare, while this coroutine waits for it to finish and then reports the
// number of hours.
QCoro::Task<> CondicaAdminScreen::_actiuneZi(bool interventie)
{
    const QColor culoare = interventie ? condica_ui::kRosuInchisCd : condica_ui::kTealInchisCd;
    const QString titlu = interventie ? u"Intervenție / penalizare"_s : u"Semnează în locul cadrului"_s;
    const QString buton = interventie ? u"Marchează ABSENT + blochează"_s : u"Semnează asistat"_s;
    const QString descriere =
        interventie ? u"Marchează ABSENT și BLOCHEAZĂ ora/ziua selectată. Folosește pentru: nu a intrat la oră, a lipsit "
                      u"o zi, sau a semnat fals. După intervenție, cadrul NU mai poate modifica."_s
                    : u"Pentru situații excepționale (telefon furat/pierdut, defect). Înregistrează prezența cadrului pe "
                      u"ziua selectată, marcat „asistat de secretariat\"."_s;
    QPointer<CondicaAdminScreen> self(this);
    // The dialog is a child of the hub, so it can be destroyed along with it during the wait; both
    // pointers are therefore guarded.
    QPointer<DialogCadruData> dialog =
        new DialogCadruData(culoare, buton, descriere, titlu, m_stare.cadre, idAnHub(), this);
    // Fixed when the dialog opens, so the save goes to this year even if another one is selected
    // meanwhile.
    const int idAn = idAnHub();
    // The save writes the number of hours and the message below reads it. Shared ownership keeps
    // it valid for whichever of the two finishes last.
    auto ore = std::make_shared<int>(0);
    // Written with the dialog open: a refusal shows inside it with the teacher, day and reason kept.
    dialog->setSalvare([dialog, interventie, idAn, ore]() -> QCoro::Task<> {
        if (!dialog)
            co_return;
        const QJsonObject rez = dialog->rezultat();
        const int idOrar = json::looseInt(rez.value(u"id_orar"_s));
        // An id_orar of 12 is sent as 12, while 0 is sent as no value, so the call then names no
        // single hour.
        const std::optional<int> ora1 = idOrar >= 1 ? std::optional<int>(idOrar) : std::nullopt;
        const QString motiv = json::text(rez, u"motiv");
        const QString cnp = json::text(rez, u"cnp");
        const QString zi = json::text(rez, u"data");
        ApiService &api = ApiService::instance();
        if (interventie)
            *ore = co_await api.condicaSecInterventie(cnp, zi, idAn, ora1, motiv);
        else
            *ore = co_await api.condicaSecSemnaturaManuala(cnp, zi, idAn, ora1, motiv);
    });
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // Has to come before the return below, so that a cancelled dialog is deleted too.
    if (dialog)
        dialog->deleteLater();
    // Cancelling ends without a message. self is tested because the message needs the hub as its
    // parent.
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    kit::snack(this,
               (interventie ? u"Intervenție aplicată pe "_s : u"Semnătură asistată pe "_s) + QString::number(*ore)
                   + u" oră(e)."_s,
               culoare);
}

QCoro::Task<> CondicaAdminScreen::_printeaza()
{
    kit::snack(this, u"Se generează condica…"_s, AppTheme::primary);
    QPointer<CondicaAdminScreen> self(this);
    // Copied before the wait: the period can be changed while the document is generated, and the
    // title must name the days that were requested.
    const QDate de = m_stare.dStart;
    const QDate pana = m_stare.dStop;
    try {
        QByteArray pdf = co_await ApiService::instance().condicaSecPdfBytes(condica_admin::fmtApi(de), condica_admin::fmtApi(pana), idAnHub(), false);
        // If the hub was closed in the meantime, the document is dropped and no preview opens.
        if (!self)
            co_return;
        const QString titlu = u"Condică "_s + condica_admin::fmtRo(de) + u" – "_s + condica_admin::fmtRo(pana);
        // The bytes and the title are captured by value, so the preview does not depend on this
        // coroutine's locals.
        kit::deschide([pdf, titlu](QWidget *parent) { return new CondicaPdfPreview(pdf, titlu, parent); });
    } catch (...) {
        // The failure can arrive after the hub is gone, and then it goes unreported.
        // current_exception() has to be called inside the handler, where the exception is still
        // active.
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), condica_ui::kRosuCd);
    }
}
