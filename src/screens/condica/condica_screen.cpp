/*
 * Asks the server for the attendance register as a PDF for a period, an education level, a
 * director's name and an optional structure, then saves it to a temporary folder and opens it.
 * m_stare holds the choices and the busy flags: the choosers write into it and _deseneaza repaints
 * the widgets from it, while the director's name is read from its field at print time. The
 * constructor builds the widgets, draws them and starts _loadLists, which fills the level and
 * structure choosers. Both print buttons run _print, differing only in the type they pass.
 */
#include "screens/condica/condica_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/condica/condica_logica.h"
#include "core/condica/condica_print_logica.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "screens/condica/condica_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/buton_data.h"
#include "widgets/flow_layout.h"
#include "widgets/iesire_pagina.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Red marks failures: an expired session, lists that did not load, a failed print. Orange marks
// what the user can act on, such as a missing choice, a selection without data or a file that did
// not open.
const QColor kRosuInchisNv{0xB7, 0x1C, 0x1C};
const QColor kPortocaliuNv{0xEF, 0x6C, 0x00};

// A read-only box showing the day; a tap opens the picker.
kit::ButonData *campDataNv(const QString &nume, const QString &titlu, QWidget *parent)
{
    // Starts without a date; the first _deseneaza in the constructor puts in the day held by
    // m_stare.
    auto *b = new kit::ButonData(LimiteData(QDate(2018, 1, 1), QDate(2030, 1, 1)), std::nullopt, {.titlu = titlu},
                                 parent);
    b->setObjectName(nume);
    b->setFixedWidth(170);
    return b;
}

QWidget *cuEticheta(const QString &eticheta, QWidget *camp, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(condica_ui::eticheta(eticheta, w, {}, u"color:#616161;font-size:11px;"_s));
    // The field arrives with the parent it was created under and moves to the wrapper, so label
    // and field are laid out, and destroyed, as one.
    camp->setParent(w);
    l->addWidget(camp);
    return w;
}

QPushButton *butonPrintNv(const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QPushButton(kit::pictograma(u"print"_s, Qt::white, 18), text, parent);
    b->setObjectName(nume);
    kit::varianta(b, kit::Varianta::plin);
    return b;
}

} // namespace

CondicaScreen::CondicaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"condicaScreen"_s);
    const QDate azi = ceas::azi();
    // The default period ends today and starts 30 days earlier: opened on 31 March, it runs from 1
    // March to 31 March.
    m_stare.dStart = azi.addDays(-30);
    m_stare.dStop = azi;
    auto *root = kit::coloanaCuBara(this, new VeridanAppBar(u"Condică de Prezență"_s, this));

    m_pagini = new QStackedWidget(this);
    auto *incarcare = new QWidget(m_pagini);
    auto *il = new QVBoxLayout(incarcare);
    il->setContentsMargins(20, 20, 20, 20);
    auto *subtire = new QProgressBar(incarcare);
    // A range of 0 to 0 makes Qt show a moving busy bar, as there is no measurable progress.
    subtire->setRange(0, 0);
    subtire->setTextVisible(false);
    subtire->setFixedHeight(4);
    il->addWidget(subtire);
    il->addStretch(1);
    // Added first, so it is index 0, the page _deseneaza shows while the lists load; the form
    // added below is index 1.
    m_pagini->addWidget(incarcare);

    auto *continut = new QWidget(m_pagini);
    auto *cl = new QVBoxLayout(continut);
    cl->setContentsMargins(20, 20, 20, 20);
    cl->setSpacing(14);
    auto *rand = new QWidget(continut);
    auto *flux = new kit::FlowLayout(rand, 14);
    m_start = campDataNv(u"dataStart"_s, u"Data start"_s, rand);
    connect(m_start, &kit::ButonData::aleasa, this, [this](QDate zi) {
        m_stare.dStart = zi;
        _deseneaza();
    });
    flux->addWidget(cuEticheta(u"Data start"_s, m_start, rand));
    m_stop = campDataNv(u"dataStop"_s, u"Data stop"_s, rand);
    connect(m_stop, &kit::ButonData::aleasa, this, [this](QDate zi) {
        m_stare.dStop = zi;
        _deseneaza();
    });
    flux->addWidget(cuEticheta(u"Data stop"_s, m_stop, rand));
    m_nivel = new QComboBox(rand);
    m_nivel->setObjectName(u"nivel"_s);
    m_nivel->setFixedWidth(250);
    // activated fires only on a user's choice, not when code changes the index. That lets
    // _deseneaza clear and refill the chooser without overwriting the level in m_stare.
    connect(m_nivel, &QComboBox::activated, this, [this](int i) {
        m_stare.nivel = i >= 0 ? std::optional<QString>(m_nivel->itemText(i)) : std::nullopt;
    });
    flux->addWidget(cuEticheta(u"Nivelul de învățământ"_s, m_nivel, rand));
    m_director = new QLineEdit(rand);
    m_director->setObjectName(u"director"_s);
    m_director->setFixedWidth(250);
    flux->addWidget(cuEticheta(u"Director"_s, m_director, rand));
    cl->addWidget(rand);
    m_structura = new QComboBox(continut);
    m_structura->setObjectName(u"structura"_s);
    m_structura->setFixedWidth(450);
    connect(m_structura, &QComboBox::activated, this, [this](int i) {
        const QVariant id = m_structura->itemData(i);
        // The "(Toate structurile)" entry is added without data, so its QVariant is invalid and
        // becomes nullopt, meaning no single structure. The other entries carry their id.
        m_stare.idStructura = id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
    });
    cl->addWidget(cuEticheta(u"Structura școlară"_s, m_structura, continut), 0, Qt::AlignLeft);
    auto *butoane = new QHBoxLayout;
    m_cadre = butonPrintNv(u"Print Cadre Didactice"_s, u"printCadre"_s, continut);
    // The type passed here goes into the server request and also into the file name, so the two
    // kinds of print are told apart in both.
    connect(m_cadre, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_print(u"cadre"_s)); });
    butoane->addWidget(m_cadre);
    m_auxiliar = butonPrintNv(u"Print Auxiliar / Nedidactic"_s, u"printAuxiliar"_s, continut);
    connect(m_auxiliar, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_print(u"auxiliar"_s)); });
    butoane->addWidget(m_auxiliar);
    butoane->addStretch(1);
    cl->addLayout(butoane);
    m_bara = new QProgressBar(continut);
    m_bara->setRange(0, 0);
    m_bara->setTextVisible(false);
    m_bara->setFixedHeight(4);
    cl->addWidget(m_bara);
    m_progres = condica_ui::eticheta(QString(), continut, u"progres"_s, u"color:#757575;"_s);
    cl->addWidget(m_progres);
    cl->addStretch(1);
    m_pagini->addWidget(continut);
    root->addWidget(m_pagini, 1);

    auto *jos = new QWidget(this);
    jos->setObjectName(u"josCondica"_s);
    kit::suprafata(jos, kit::Suprafata::alb);
    auto *jl = new QHBoxLayout(jos);
    jl->addStretch(1);
    auto *iesire = new QPushButton(kit::pictograma(u"arrow_back"_s, Qt::white, 18), u"Ieșire"_s, jos);
    iesire->setObjectName(u"iesireCondica"_s);
    kit::varianta(iesire, kit::Varianta::pericol);
    kit::laIesire(iesire);
    jl->addWidget(iesire);
    root->addWidget(jos);

    // Both calls need every widget above: _loadLists also draws before its first wait.
    _deseneaza();
    kit::ruleazaFundal(_loadLists());
}

CondicaScreen::~CondicaScreen() = default;

// Repaints the whole form from m_stare, so a change is made there first and then drawn. It may be
// called at any time, since what is selected is restored from the state and not from the widgets.
void CondicaScreen::_deseneaza()
{
    m_pagini->setCurrentIndex(m_stare.incarcare ? 0 : 1);
    const auto ziNv = [](QDate zi) { return zi.isValid() ? std::optional(zi) : std::nullopt; };
    m_start->setData(ziNv(m_stare.dStart));
    m_stop->setData(ziNv(m_stare.dStop));
    // Clearing drops the selection along with the items, so it is set again by text after
    // refilling; index -1 leaves the chooser with nothing selected.
    m_nivel->clear();
    for (const QJsonObject &n : std::as_const(m_stare.niveluri))
        m_nivel->addItem(json::text(n, u"nivel_inv"));
    m_nivel->setCurrentIndex(m_stare.nivel ? m_nivel->findText(*m_stare.nivel) : -1);
    m_structura->clear();
    // Must stay the first item, because index 0 is the fallback below. A structure at position 0
    // in m_stare.structuri therefore sits at index 1.
    m_structura->addItem(u"(Toate structurile)"_s);
    for (const QJsonObject &s : std::as_const(m_stare.structuri))
        m_structura->addItem(json::text(s, u"denumire"), condica_print::_int(s.value(u"id_structura"_s)));
    // findData returns -1 for an id that is not in the list, and qMax turns that into 0, the entry
    // for all structures.
    m_structura->setCurrentIndex(m_stare.idStructura ? qMax(0, m_structura->findData(*m_stare.idStructura)) : 0);
    m_cadre->setEnabled(!m_stare.genereaza);
    m_auxiliar->setEnabled(!m_stare.genereaza);
    m_bara->setVisible(m_stare.genereaza);
    m_progres->setVisible(m_stare.genereaza);
    m_progres->setText(m_stare.progres);
}

void CondicaScreen::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(this, text, culoare);
}

QCoro::Task<> CondicaScreen::_loadLists()
{
    m_stare.incarcare = true;
    _deseneaza();
    // Taken before the first wait, since the screen may be destroyed while the lists are on their
    // way. Results and error text are kept in locals, which belong to the coroutine and outlive
    // the screen.
    QPointer<CondicaScreen> self(this);
    ApiService &api = ApiService::instance();
    // Both requests leave at once.
    QCoro::Task<QList<QJsonObject>> niveluri = api.getNiveluri();
    QCoro::Task<QList<QJsonObject>> structuri = api.getStructuri();
    QString eroare;
    QList<QJsonObject> n;
    QList<QJsonObject> s;
    // Each request has its own try, so a failure of the first still lets the second be awaited. If
    // both fail, the first error is the one reported.
    try {
        n = co_await std::move(niveluri);
    } catch (const std::exception &e) {
        eroare = mesajEroare(e);
    }
    try {
        s = co_await std::move(structuri);
    } catch (const std::exception &e) {
        if (eroare.isEmpty())
            eroare = mesajEroare(e);
    }
    // The lists are replaced together or not at all: one failure leaves both choosers with what
    // they had before.
    if (self && eroare.isEmpty()) {
        m_stare.niveluri = std::move(n);
        m_stare.structuri = std::move(s);
        // The first level becomes the default only when none is chosen, so loading again keeps the
        // user's choice.
        if (!m_stare.niveluri.isEmpty() && !m_stare.nivel)
            m_stare.nivel = json::text(m_stare.niveluri.first(), u"nivel_inv");
    }
    if (!self)
        co_return;
    // Cleared on failure too; otherwise the loading page would stay up and hide the form.
    m_stare.incarcare = false;
    _deseneaza();
    // A failed list is said, not left as an empty chooser.
    if (!eroare.isEmpty())
        _snack(eroare, kRosuInchisNv);
}

// tip is taken by value because it is used again after the wait, when a temporary passed by the
// caller would be gone.
QCoro::Task<> CondicaScreen::_print(QString tip)
{
    // The session, year and level checks come before any change to m_stare, so an early return
    // leaves the buttons enabled and no progress showing.
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune) {
        _snack(u"Sesiune expirată."_s, kRosuInchisNv);
        co_return;
    }
    const AnScolarState an = anScolarProvider().state();
    if (an.idSelectat <= 0) {
        _snack(u"Selectați anul școlar."_s, kPortocaliuNv);
        co_return;
    }
    if (!m_stare.nivel || m_stare.nivel->isEmpty()) {
        _snack(u"Selectați nivelul de învățământ."_s, kPortocaliuNv);
        co_return;
    }
    // Drawing with this flag set disables both print buttons, so a second print cannot be started
    // from them until this one ends.
    m_stare.genereaza = true;
    m_stare.progres = u"Se generează condica..."_s;
    _deseneaza();
    QPointer<CondicaScreen> self(this);
    try {
        // All the choices are read here, before the wait; changing the form while the server works
        // does not alter this request.
        QCoro::Task<QByteArray> cerere = ApiService::instance().getCondicaPdfBytes(
            condica_admin::fmtApi(m_stare.dStart), condica_admin::fmtApi(m_stare.dStop), m_director->text(),
            an.idSelectat, m_stare.idStructura, sesiune->idUnitate, *m_stare.nivel, tip);
        const QByteArray pdf = co_await std::move(cerere);
        // If the screen was closed meanwhile, nothing is written to disk or opened.
        if (!self)
            co_return;
        // An answer that is not a PDF is reported as a selection without data, and no file is
        // saved, so an earlier print is not replaced by it.
        if (!condica_nivel::estePdf(pdf)) {
            _snack(u"Nu s-au găsit date pentru intervalul și nivelul selectat."_s, kPortocaliuNv);
        } else {
            // Same kind, same year, same name: a second print replaces the first.
            const QString cale = QDir(platform::privateTemporaryFolder())
                                     .filePath(condica_nivel::numeFisier(tip, an.anSelectat, sesiune->judetCod));
            platform::saveToFile(cale, pdf);
            m_ultimulFisier = cale;
            kit::deschideSiAnunta(this, cale,
                                  {.nedeschis = condica_nivel::textNedeschis(pdf.size(), platform::nativeFilePath(cale)),
                                   .fondNedeschis = kPortocaliuNv,
                                   .cand = kit::AnuntFisier::Cand::Niciodata});
        }
    } catch (const std::exception &e) {
        if (self)
            _snack(u"Eroare generare: "_s + mesajEroare(e), kRosuInchisNv);
    }
    if (!self)
        co_return;
    // Reached after a finished print, an answer without data and a caught error alike, so the
    // buttons come back in each case. Only a destroyed screen skips it.
    m_stare.genereaza = false;
    m_stare.progres.clear();
    _deseneaza();
}
