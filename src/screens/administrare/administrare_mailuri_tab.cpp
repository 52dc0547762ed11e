/*
 * Shows a school's automatic e-mails to parents in three views over one server answer: pupils,
 * e-mails and contact changes. The constructor builds the bars and the table pages once; after
 * that _incarca sends the query made by _filtre, _citeste puts the answer into m_stare, and
 * _redraw copies m_stare into the widgets. Handlers change m_stare first and the widgets second.
 * Period, scope, state and chosen pupil are part of the query, so changing them also loads again,
 * while view, search text, sorting and the no-address option work on the lists already held. The
 * column functions before the class turn one JSON record and an item role into what a cell shows.
 */
#include "screens/administrare/administrare_mailuri_tab.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/limite_data.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/statistici/formulare_statistice.h"
#include "platform/ui/file_dialogs.h"
#include "screens/administrare/admin_tabel.h"
#include "screens/administrare/administrare_ui.h"
#include "screens/administrare/celule_admin.h"
#include "widgets/campuri_formular.h"
#include "widgets/dialog_data.h"
#include "widgets/flow_layout.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using admin_rapoarte::_n;
using admin_tabel::Coloana;
namespace mail = admin_rapoarte::mail;

namespace {

// Black with alpha 0x73, that is 115 of 255 or about 45 %, so the grey takes on the tint of the
// row behind it.
const QColor kGriMail(0, 0, 0, 0x73);
const QColor kRosuMail(0xB7, 0x1C, 0x1C);

// A date and time only for the role that shows it: a paint asks a cell for a dozen roles.
QVariant dataOraMail(int rol, const QJsonObject &r, QStringView cheie)
{
    return rol == Qt::DisplayRole ? QVariant(admin_rapoarte::_dataOra(r.value(cheie))) : QVariant();
}

// Only an explicit 0 in status_elev marks a pupil as gone. The presence tests come first so that a
// record with no status, or with an absent value, still counts as a current pupil.
bool iesitMail(const QJsonObject &elev)
{
    return elev.contains(u"status_elev"_s) && !json::isAbsent(elev.value(u"status_elev"_s))
           && _n(elev, u"status_elev") == 0;
}

// In each row of the returned list exactly one of the two numbers is nonzero: narrow columns give
// the first (44 for the row number), long text gives the second (3 for name and address). The cell
// functions outlive this call, so whatever they capture must be held by value.
QList<Coloana> coloaneElevi()
{
    using celule_admin::text;
    // rand counts from 0, so the record in row 0 shows "1.".
    const auto nr = [](const QJsonObject &, int rand, int rol) {
        return text(rol, [rand] { return QString(QString::number(rand + 1) + u'.'); }, kGriMail);
    };
    // The early return spares the status lookup for roles that the cell doesn't answer. A pupil
    // who left gets both the suffix and the grey; for the others the invalid QColor() stands for
    // no colour of their own.
    const auto elev = [](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol != Qt::DisplayRole && rol != Qt::ForegroundRole)
            return {};
        const bool iesit = iesitMail(r);
        const auto nume = [&]() -> QString { return json::text(r, u"nume") + (iesit ? u" (ieșit)"_s : QString()); };
        return text(rol, nume, iesit ? kGriMail : QColor());
    };
    // The returned function keeps only the pointer to the key, so callers must pass a string
    // literal, which lives as long as the program.
    const auto simplu = [](const char16_t *cheie) {
        return [cheie](const QJsonObject &r, int, int rol) { return text(rol, [&] { return json::text(r, cheie); }); };
    };
    // The cases go from worst to normal: no address at all, then an address whose mail came back
    // (adresa_returnata is 1), then the plain address. The first two are red, and the missing
    // address must be tested first because the second case prints the address.
    const auto adresa = [](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol != Qt::DisplayRole && rol != Qt::ForegroundRole)
            return {};
        if (mail::faraAdresa(r))
            return text(rol, [] { return u"fără adresă"_s; }, kRosuMail);
        if (_n(r, u"adresa_returnata") == 1)
            return text(rol, [&]() -> QString { return json::text(r, u"email") + u" — nu există"_s; }, kRosuMail);
        return text(rol, [&] { return json::text(r, u"email"); });
    };
    // Only the value 1 reads as "da"; 0 and other values read as "nu", in orange.
    const auto primeste = [](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol != Qt::DisplayRole && rol != Qt::ForegroundRole)
            return {};
        const bool da = _n(r, u"primesc_email") == 1;
        return text(rol, [da] { return da ? u"da"_s : u"nu"_s; }, da ? QColor() : QColor(0xE6, 0x51, 0x00));
    };
    const auto numar = [](const char16_t *cheie) {
        return [cheie](const QJsonObject &r, int, int rol) {
            return text(rol, [&] { return QString::number(_n(r, cheie)); });
        };
    };
    const QFont gros = celule_admin::greutate(QFont::Bold);
    // FontRole passes the filter here, unlike in the cells above, because the bold font is part of
    // the warning. With n = 0 the cell is a plain "0"; from n = 1 it is red and bold. gros is
    // captured by value since its address is handed to text() long after coloaneElevi() has
    // returned.
    const auto netrimise = [gros](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol != Qt::DisplayRole && rol != Qt::ForegroundRole && rol != Qt::FontRole)
            return {};
        const int n = mail::netrimiseElev(r);
        return text(rol, [n] { return QString::number(n); }, n >= 1 ? kRosuMail : QColor(), n >= 1 ? &gros : nullptr);
    };
    const auto ultima = [](const QJsonObject &r, int, int rol) {
        return dataOraMail(rol, r, u"ultima");
    };
    // A count of 0 leaves the cell blank so that pupils with changes stand out: 0 shows nothing, 3
    // shows "3" in bold violet.
    const auto modificari = [gros](const QJsonObject &r, int, int rol) {
        return text(rol, [&] {
            const int n = _n(r, u"modificari");
            return n > 0 ? QString::number(n) : QString();
        }, QColor(0x51, 0x2D, 0xA8), &gros);
    };
    // Has no text, only an icon, as a hint that the row can be opened; the opening itself is wired
    // to the whole row in _construiesteCorp.
    const auto chevron = [](const QJsonObject &, int, int rol) -> QVariant {
        if (rol == Qt::DecorationRole)
            return kit::pictograma(u"chevron_right"_s, QColor(0x9E, 0x9E, 0x9E), 18);
        return {};
    };
    const Qt::Alignment dreapta = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {u"Nr."_s, {}, 44, 0, Qt::AlignLeft | Qt::AlignVCenter, nr},
        {u"Elev"_s, mail::kSortNume, 0, 3, Qt::AlignLeft | Qt::AlignVCenter, elev},
        {u"CNP"_s, {}, 118, 0, Qt::AlignLeft | Qt::AlignVCenter, simplu(u"cnp")},
        {u"Clasa"_s, mail::kSortClasa, 130, 0, Qt::AlignLeft | Qt::AlignVCenter, simplu(u"clasa")},
        {u"Adresa de email actuală"_s, {}, 0, 3, Qt::AlignLeft | Qt::AlignVCenter, adresa},
        {u"Primește"_s, {}, 70, 0, Qt::AlignLeft | Qt::AlignVCenter, primeste},
        {u"Trimise"_s, mail::kSortTrimise, 78, 0, dreapta, numar(u"t1")},
        {u"Netrimise"_s, mail::kSortNetrimise, 88, 0, dreapta, netrimise},
        {u"Așteptare"_s, {}, 78, 0, dreapta, numar(u"t0")},
        {u"Ultima trimitere"_s, mail::kSortUltima, 132, 0, Qt::AlignLeft | Qt::AlignVCenter, ultima},
        {u"Modif. contact"_s, mail::kSortModificari, 78, 0, dreapta, modificari},
        {QString(), {}, 36, 0, Qt::AlignCenter, chevron},
    };
}

// No column here has a sort key, so the rows keep the order that mail::emailuri gives them.
QList<Coloana> coloaneEmailuri()
{
    using celule_admin::text;
    const auto simplu = [](const char16_t *cheie) {
        return [cheie](const QJsonObject &r, int, int rol) { return text(rol, [&] { return json::text(r, cheie); }); };
    };
    const auto timp = [](const QJsonObject &r, int, int rol) {
        return dataOraMail(rol, r, u"timp");
    };
    // An empty address gets a red placeholder in brackets, so that it can't be taken for a real
    // address.
    const auto adresa = [](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol != Qt::DisplayRole && rol != Qt::ForegroundRole)
            return {};
        const QString a = json::text(r, u"mail");
        return a.isEmpty() ? text(rol, [] { return u"(fără adresă)"_s; }, kRosuMail) : text(rol, [&a] { return a; });
    };
    const QFont mic = kit::fontLaMarime(QFont(), 11.5);
    // Gives the message and the return notice under separate roles, so that whoever paints the
    // cell can set them apart. The tooltip has only one text, so it joins the two with a blank
    // line, and leaves the blank line out when there is no return notice.
    const auto mesaj = [mic](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol == Qt::DisplayRole)
            return json::text(r, u"mesaj");
        if (rol == admin_tabel::kRolRetur)
            return mail::linieRetur(r);
        if (rol == Qt::ToolTipRole) { // plain: the table's delayed tooltip shows it literally
            const QString corp = json::text(r, u"mesaj");
            const QString retur = mail::linieRetur(r);
            return retur.isEmpty() ? corp : corp + u"\n\n"_s + retur;
        }
        if (rol == Qt::FontRole)
            return mic;
        return {};
    };
    // The text carries the numeric code before its label, in the form "4 · label", so a row can be
    // matched with the legend, which lists the same codes. The colour goes out under a role of its
    // own and comes from the same culoareStare that the legend uses.
    const auto stare = [](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol == Qt::DisplayRole) {
            const int cod = mail::codStare(r);
            return QString(QString::number(cod) + u" · "_s + mail::etichetaStare(cod));
        }
        if (rol == admin_tabel::kRolPastila)
            return mail::culoareStare(mail::codStare(r));
        return {};
    };
    const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {u"Data și ora"_s, {}, 128, 0, stanga, timp},
        {u"Elev"_s, {}, 0, 2, stanga, simplu(u"nume")},
        {u"Clasa (atunci)"_s, {}, 118, 0, stanga, simplu(u"clasa")},
        {u"Felul"_s, {}, 118, 0, stanga, simplu(u"tip")},
        {u"Adresa"_s, {}, 0, 2, stanga, adresa},
        {u"Mesajul"_s, {}, 0, 4, stanga, mesaj},
        {u"Starea"_s, {}, 132, 0, stanga, stare},
    };
}

// Like the e-mail columns, these have no sort keys. The old value is drawn in a paler black than
// the new one, which keeps the default colour.
QList<Coloana> coloaneModificari()
{
    using celule_admin::text;
    const auto simplu = [](const char16_t *cheie, QColor culoare = {}) {
        return [cheie, culoare](const QJsonObject &r, int, int rol) {
            return text(rol, [&] { return json::text(r, cheie); }, culoare);
        };
    };
    const auto moment = [](const QJsonObject &r, int, int rol) {
        return dataOraMail(rol, r, u"moment");
    };
    // The font is made once, in the capture, and lives inside the cell function; text() gets the
    // address of that member, not of a local that would be gone by the time of painting.
    const auto camp = [semigros = celule_admin::greutate(QFont::DemiBold)](const QJsonObject &r, int, int rol) {
        return text(rol, [&] { return json::text(r, u"camp_eticheta"); }, {}, &semigros);
    };
    // Who made the change and how sure that is: the icon tells whether the identity was verified,
    // the text colour whether the author's type is a known one. The two are independent, so a
    // verified author of another type has the green icon and grey text.
    const auto autor = [](const QJsonObject &r, int, int rol) -> QVariant {
        if (rol != Qt::DecorationRole && rol != Qt::ToolTipRole && rol != Qt::DisplayRole && rol != Qt::ForegroundRole)
            return {};
        const bool verificat = _n(r, u"verificat") == 1;
        if (rol == Qt::DecorationRole)
            return verificat ? kit::pictograma(u"verified_user"_s, QColor(0x2E, 0x7D, 0x32), 16)
                             : kit::pictograma(u"help_outline"_s, QColor(0, 0, 0, 0x61), 16);
        if (rol == Qt::ToolTipRole) {
            QStringList linii;
            const QString sursa = json::text(r, u"sursa");
            const QString cnp = json::text(r, u"autor_cnp");
            if (!sursa.isEmpty())
                linii.append(u"Sursa: "_s + sursa);
            if (!cnp.isEmpty())
                linii.append(u"CNP: "_s + cnp);
            // Added in both cases, so the tooltip has at least this line even when source and CNP
            // are both empty.
            linii.append(verificat ? u"Identitate verificată (autentificat în aplicație)"_s
                                   : u"Identitate neverificată"_s);
            return linii.join(u'\n');
        }
        const QString tip = json::text(r, u"autor_tip");
        const bool cunoscut = tip == u"diriginte" || tip == u"administrator";
        return text(rol, [&] { return json::text(r, u"autor"); }, cunoscut ? QColor() : kGriMail);
    };
    const Qt::Alignment stanga = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {u"Data și ora"_s, {}, 128, 0, stanga, moment},
        {u"Elev"_s, {}, 0, 2, stanga, simplu(u"nume")},
        {u"Clasa (atunci)"_s, {}, 118, 0, stanga, simplu(u"clasa")},
        {u"Câmpul"_s, {}, 150, 0, stanga, camp},
        {u"Valoarea veche"_s, {}, 0, 2, stanga, simplu(u"veche", QColor(0, 0, 0, 0x8A))},
        {u"Valoarea nouă"_s, {}, 0, 2, stanga, simplu(u"noua")},
        {u"Cine a modificat"_s, {}, 0, 3, stanga, autor},
    };
}

} // namespace

AdminMailuriTab::AdminMailuriTab(ContextTab context, QWidget *parent)
    : AdminMailuriTab(std::move(context), parent, Deps{})
{
}

// Order matters: _redraw writes to widgets from both the bars and the body, so both must exist
// before it, and the bars are built first because they sit above the body in m_layout. The first
// load is handed over last, when its redraws have everything they need.
AdminMailuriTab::AdminMailuriTab(ContextTab context, QWidget *parent, Deps deps)
    : TabAdmin(std::move(context), parent), m_deps(deps)
{
    setObjectName(u"tabMailuri"_s);
    // When no dialogs are given, the tab makes and owns its own; m_deps.dialoguri then points into
    // m_dialoguriSistem, so the rest of the code needs only the one pointer.
    if (!m_deps.dialoguri) {
        m_dialoguriSistem = std::make_unique<platform::SystemFileDialogs>();
        m_deps.dialoguri = m_dialoguriSistem.get();
    }
    AnScolarNotifier &ani = m_deps.ani ? *m_deps.ani : anScolarProvider();
    const int an = ani.state().anSelectat;
    // The starting period is a school year, written as "sc:" and the year: a selected year of 2024
    // gives "sc:2024". With no year selected (0 or less) the school year of today's date is used.
    m_stare.perioada.valoare = u"sc:"_s + QString::number(an > 0 ? an : mail::_anScolarAzi(ceas::azi()));
    // Without a class there is nothing narrower to show, so the scope starts as the whole unit.
    m_stare.toataUnitatea = !m_context.idClasa.has_value();
    _construiesteBare();
    m_layout->addWidget(_construiesteCorp(), 1);
    _redrawPerioada();
    _redraw();
    admin_tabel::incarcaLaPornire(this, [this] { return _incarca(); });
}

AdminMailuriTab::~AdminMailuriTab() = default;

// The one place where the state becomes a query, used by the load, the export and the summary
// line, so the three describe the same choice. Search text, sorting and the no-address option are
// left out, which means they don't narrow the Excel file. The clock is read at each call, so a
// period that depends on the present time is worked out afresh.
net::Query AdminMailuriTab::_filtre() const
{
    mail::Filtru f;
    f.idAn = m_context.idAn;
    f.toataUnitatea = m_stare.toataUnitatea;
    f.idClasa = m_context.idClasa;
    f.cnp = m_stare.cnp;
    f.stare = m_stare.stare;
    f.perioada = m_stare.perioada;
    return mail::_filtre(f, ceas::acum());
}

void AdminMailuriTab::_construiesteBare()
{
    auto *bara = new QWidget(this);
    kit::FlowLayout *b = admin_tabel::fluxBara(bara);
    // The two drop-downs read by their labels above them, so that the bar keeps one line; the rest
    // of it sits level with the drop-downs, under the labels' height.
    QLabel *eticheta = nullptr;
    m_perioada = new QComboBox(bara);
    m_perioada->setObjectName(u"perioada"_s);
    m_perioada->setFixedWidth(340);
    // activated comes only from a choice made by the user, unlike currentIndexChanged, so the
    // setCurrentIndex calls made while redrawing don't start a load.
    connect(m_perioada, &QComboBox::activated, this, [this](int i) {
        kit::ruleazaFundal(_alegePerioada(m_perioada->itemData(i).toString()));
    });
    b->addWidget(kit::cutieCamp(u"Perioada (după data emailului)"_s, m_perioada, bara, &eticheta)->parentWidget());
    auto *rest = new QWidget(bara);
    auto *r = new kit::FlowLayout(rest, 6);
    // Reads the size of the label that cutieCamp has just returned through its last argument, so
    // the period box must be built before this row.
    r->setContentsMargins(0, eticheta->sizeHint().height() + 2, 0, 0);
    m_interval = admin_tabel::butonIcon(u"date_range"_s, u"Schimbă intervalul"_s, u"schimbaInterval"_s, rest);
    // Sends the same "int" as the custom entry of the drop-down, which opens the dialog again on
    // the dates already chosen.
    connect(m_interval, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_alegePerioada(u"int"_s)); });
    r->addWidget(m_interval);

    m_scop = admin_tabel::comutatorScop(m_context.idClasa ? m_context.numeClasa : QString(), rest,
                                        [this](bool unitate) { _alegeScop(unitate); });
    r->addWidget(m_scop.widget);

    m_stareFiltru = new QComboBox(rest);
    m_stareFiltru->setObjectName(u"stareFiltru"_s);
    m_stareFiltru->setFixedWidth(220);
    // The second value goes to the query as it is. An empty string means no state filter, a digit
    // means one state, and the two words each stand for a pair of codes.
    const std::pair<QString, QString> stari[] = {{u"Toate"_s, QString()},
                                                 {u"1 — Trimis"_s, u"1"_s},
                                                 {u"2 și 3 — Netrimis"_s, u"netrimis"_s},
                                                 {u"4 și 5 — Returnat"_s, u"returnat"_s},
                                                 {u"0 — În așteptare"_s, u"0"_s}};
    for (const auto &[text, valoare] : stari)
        m_stareFiltru->addItem(text, valoare);
    connect(m_stareFiltru, &QComboBox::activated, this, [this](int i) {
        m_stare.stare = m_stareFiltru->itemData(i).toString();
        kit::ruleazaFundal(_incarca());
    });
    b->addWidget(rest);
    b->addWidget(kit::cutieCamp(u"Starea"_s, m_stareFiltru, bara)->parentWidget());

    auto *butoane = new QWidget(bara);
    auto *bb = new QHBoxLayout(butoane);
    bb->setSpacing(4);
    bb->setContentsMargins(0, eticheta->sizeHint().height() + 2, 0, 0);
    // The three actions are given by position: export, reload, legend.
    m_butoane = admin_tabel::adaugaButoaneBara(
        bb, butoane,
        {[this] { kit::ruleazaFundal(_excel()); }, [this] { kit::ruleazaFundal(_incarca()); }, [this] { _legenda(); }});
    b->addWidget(butoane);
    m_layout->addWidget(bara);

    // The names must follow the order of the view enum, since the index passed to _alegeVederea is
    // stored as the view and m_vederi is indexed by it.
    const admin_tabel::SubBara sub = admin_tabel::subBara(
        m_layout, this, m_vederi, {u"vedereElevi"_s, u"vedereEmailuri"_s, u"vedereModificari"_s},
        [this](int i) { _alegeVederea(i); });
    m_rezumat = sub.rezumat;
    m_rezumatPerioada = kit::textSimplu(QString(), m_rezumat, u"font-weight:600;"_s, u"rezumatPerioada"_s);
    m_rezumat->layout()->addWidget(m_rezumatPerioada);
    // Every label the summary can show: each count above zero.
    mail::Sume toate;
    toate.asteptare = toate.trimise = toate.netrimise = toate.returnate = toate.faraAdresaMail = 1;
    toate.elevi = toate.eleviFaraAdresa = 1;
    QList<QColor> culori;
    for (const mail::Eticheta &e : mail::_chip(toate))
        culori.append(e.culoare);
    m_etichete = admin_tabel::EticheteRezumat(m_rezumat, culori);
    m_progres = sub.progres;
    QWidget *bara2 = sub.bara;
    QHBoxLayout *v = sub.layout;
    v->addSpacing(12);
    m_faraAdresa = admin_tabel::optiune(QString(), QString(), u"doarFaraAdresa"_s, bara2);
    // Filters the pupils already loaded, so a redraw is enough and no request is made.
    connect(m_faraAdresa, &QToolButton::clicked, this, [this](bool pornit) {
        m_stare.doarFaraAdresa = pornit;
        _redraw();
    });
    v->addWidget(m_faraAdresa);
    const admin_tabel::FiltruAles elev = admin_tabel::filtruAles(u"elevAles"_s, u"Toți elevii"_s, u"totiElevii"_s,
                                                                 [this] { _totiElevii(); }, bara2);
    m_elevAles = elev.widget;
    m_elevAlesText = elev.text;
    m_elevAlesText->setIcon(kit::pictograma(u"person"_s, QColor(0x15, 0x65, 0xC0), 16));
    m_elevAlesText->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    v->addWidget(m_elevAles);
    v->addStretch(1);
    // Each change of the text refreshes only the current table; the bars don't depend on the
    // search, so the full _redraw is not needed.
    m_cautare = admin_tabel::cautare(QString(), [this](const QString &text) {
        m_stare.cautare = text;
        _actualizeazaVederea();
    }, bara2);
    v->addWidget(m_cautare);
    m_layout->addWidget(bara2);
}

QWidget *AdminMailuriTab::_construiesteCorp()
{
    m_corp = admin_tabel::corpVederi(this, [this] { kit::ruleazaFundal(_incarca()); });

    // These arrays, like heights, delays, columns and empty texts below, are indexed by view, so a
    // new view needs an entry in each of them at the same position, and a higher loop limit.
    const QString numeTabele[] = {u"tabelElevi"_s, u"tabelEmailuri"_s, u"tabelModificari"_s};
    const int inaltimi[] = {38, 44, 40};
    const int intarzieri[] = {500, 500, 400};
    const QList<Coloana> coloane[] = {coloaneElevi(), coloaneEmailuri(), coloaneModificari()};
    const QString goale[] = {u"Niciun elev pentru alegerea făcută."_s, u"Niciun email pentru alegerea făcută."_s,
                             u"Nicio modificare a contactului pentru alegerea făcută."_s};
    for (int i = 0; i < 3; ++i) {
        auto *pagina = new QWidget(m_corp.stiva);
        auto *pv = new QVBoxLayout(pagina);
        pv->setContentsMargins(0, 0, 0, 0);
        if (i == Modificari) {
            m_istoricInactiv = kit::textSimplu(
                u"Istoricul modificărilor de contact nu este încă activ în acest județ.\nSe activează odată cu "
                u"actualizarea bazei de date; de atunci, fiecare schimbare a adresei, a bifei „primește informări” "
                u"sau a telefonului apare aici, cu data, ora și cine a făcut-o."_s,
                pagina, u"color:#757575;"_s, u"istoricInactiv"_s);
            m_istoricInactiv->setAlignment(Qt::AlignCenter);
            pv->addWidget(m_istoricInactiv, 1);
        }
        // The pupils view has no notice about a cut list, so m_aviz is shifted by one: the e-mails
        // use m_aviz[0] and the changes m_aviz[1].
        if (i != PeElevi) {
            m_aviz[i - 1] = kit::textSimplu(QString(), pagina, u"background:#E3F2FD;padding:8px;"_s, u"aviz"_s);
            pv->addWidget(m_aviz[i - 1]);
        }
        m_modele[i] = new admin_tabel::ModelRecorduri(coloane[i], this);
        m_tabele[i] = admin_tabel::tabel(m_modele[i], inaltimi[i], intarzieri[i], numeTabele[i], pagina);
        admin_tabel::sorteazaLaClicAntet(m_tabele[i], m_modele[i], this,
                                         [this](const QString &cheie) { _sorteaza(cheie); });
        pv->addWidget(m_tabele[i], 1);
        m_gol[i] = kit::textSimplu(goale[i], pagina, u"color:rgba(0,0,0,0.54);padding:16px;"_s, u"gol"_s);
        // For pupils the empty text takes the place of the hidden table, so it is centred and
        // stretches. In the other two views the table header stays visible, so the text sits at
        // the top, right under it.
        m_gol[i]->setAlignment(i == PeElevi ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignTop);
        pv->addWidget(m_gol[i], i == PeElevi ? 1 : 0);
        pv->addStretch(0);
        m_corp.stiva->addWidget(pagina);
    }
    m_modele[PeElevi]->setSortare(m_stare.sortare, m_stare.descrescator);
    // The row number is turned into its record by the model at the moment of opening, because
    // filtering and sorting change which pupil is in a row.
    admin_tabel::laRandDeschis(m_tabele[PeElevi], this, [this](int rand) { _deschideElevul(m_modele[PeElevi]->record(rand)); });
    m_tabele[PeElevi]->setCursor(Qt::PointingHandCursor);
    return m_corp.stiva;
}

// Fills the period list again and selects the current value. It is apart from _redraw because the
// entries change only with the period, while _redraw runs on nearly every action.
void AdminMailuriTab::_redrawPerioada()
{
    AnScolarNotifier &ani = m_deps.ani ? *m_deps.ani : anScolarProvider();
    const QDate azi = ceas::azi();
    const QList<int> scolari = mail::_aniScolari(azi, ani.state().ani);
    const QList<mail::Optiune> optiuni =
        mail::optiuniPerioada(scolari, mail::_aniCalendaristici(azi, scolari), m_stare.perioada);
    // clear() and addItem() change the current index; the blocker keeps those steps from being
    // seen as changes of period.
    const QSignalBlocker blocat(m_perioada);
    m_perioada->clear();
    for (const mail::Optiune &o : optiuni)
        m_perioada->addItem(o.text, o.valoare);
    m_perioada->setCurrentIndex(m_perioada->findData(m_stare.perioada.valoare));
    // The property changes whenever the list is to count as a new one: "per-sc:2024-0" becomes
    // "per-sc:2024-1" after a cancelled interval dialog, although the period is the same.
    m_perioada->setProperty("identitate", QString(u"per-"_s + m_stare.perioada.valoare + u'-'
                                                      + QString::number(m_stare.generatiePicker)));
}

// Copies the whole state into the widgets and can be called at any time after construction. It
// makes no request and changes no state, so handlers may call it both before a load, to show the
// new choice at once, and after it.
void AdminMailuriTab::_redraw()
{
    const Stare &s = m_stare;
    m_perioada->setEnabled(!s.loading);
    m_interval->setVisible(s.perioada.valoare == u"int");
    m_interval->setEnabled(!s.loading);
    m_scop.arata(s.loading, m_context.idClasa.has_value(), s.toataUnitatea);
    m_stareFiltru->setEnabled(!s.loading);
    // findData gives -1 for a value that isn't in the list; max turns that into 0, the "Toate"
    // entry.
    m_stareFiltru->setCurrentIndex(std::max(0, m_stareFiltru->findData(s.stare)));
    admin_tabel::arataButoaneBara(m_butoane, s.loading, s.exporting, s.total != 0, !s.stari.isEmpty());

    // The summary line.
    QString perioada = s.etichetaPerioada;
    // Until the server has sent a label for the period, the line shows the two ends of the
    // interval taken from the query itself.
    if (perioada.isEmpty()) {
        const net::Query q = _filtre();
        perioada = q.value(u"de_la"_s).value_or(QString()) + u" – "_s + q.value(u"pana_la"_s).value_or(QString());
    }
    m_rezumatPerioada->setText(perioada);
    m_rezumatPerioada->show();
    const mail::Sume &sume = s.index.sume;
    QStringList texte;
    QList<QColor> culori;
    for (const mail::Eticheta &e : mail::_chip(sume)) {
        texte.append(e.text);
        culori.append(e.culoare);
    }
    m_etichete.arata(texte, culori);
    m_progres->setVisible(s.loading);

    m_vederi[PeElevi]->setText(u"Pe elevi ("_s + QString::number(sume.elevi) + u')');
    m_vederi[Emailuri]->setText(u"Emailuri ("_s + QString::number(s.total) + u')');
    // The count appears only with an active history; otherwise a 0 would look like "no changes"
    // when in fact none are recorded.
    m_vederi[Modificari]->setText(s.istoricActiv ? u"Modificări contact ("_s + QString::number(s.totalModificari) + u')'
                                                 : u"Modificări contact"_s);
    for (int i = 0; i < 3; ++i)
        m_vederi[i]->setChecked(s.vedere == i);
    m_faraAdresa->setVisible(s.vedere == PeElevi);
    m_faraAdresa->setText(u"Doar fără adresă ("_s + QString::number(sume.eleviFaraAdresa) + u')');
    m_faraAdresa->setChecked(s.doarFaraAdresa);
    // The pupil filter stays set while the pupils view is open, but its label is shown only in the
    // two views of single records.
    m_elevAles->setVisible(s.vedere != PeElevi && s.cnp.has_value());
    if (s.cnp) {
        // Used when the chosen CNP isn't among the loaded pupils, so the label still says that a
        // filter is on.
        QString nume = u"elevul ales"_s;
        for (const QJsonObject &e : s.elevi)
            if (json::text(e, u"cnp") == *s.cnp) {
                nume = json::text(e, u"nume");
                break;
            }
        m_elevAlesText->setText(u"Doar "_s + nume);
    }
    const QString indicii[] = {u"Caută elevul, CNP, adresa"_s, u"Caută în emailurile afișate"_s,
                               u"Caută în modificările afișate"_s};
    m_cautare->setPlaceholderText(indicii[s.vedere]);
    // Setting an equal text would move the cursor to the end while the user types. The blocker
    // keeps a real change, such as the clearing in _deschideElevul, from calling back into the
    // search handler.
    if (m_cautare->text() != s.cautare) {
        const QSignalBlocker blocat(m_cautare);
        m_cautare->setText(s.cautare);
    }
    _actualizeazaVederea();
}

// Filters the list of the current view and hands it to its model; the other two tables wait until
// their view is chosen, which comes back here through _redraw.
void AdminMailuriTab::_actualizeazaVederea()
{
    const Stare &s = m_stare;
    if (!m_corp.arata(s.eroare, s.vedere))
        return;
    QList<int> randuri;
    if (s.vedere == PeElevi) {
        // The result holds positions in s.elevi, not records, so the model must be given both
        // together, from the same load.
        randuri = mail::peElevi(s.index, s.cautare, s.doarFaraAdresa, s.sortare, s.descrescator);
        m_modele[PeElevi]->setRanduri(s.elevi, randuri);
        // Looks at the loaded list, not at the filtered rows: a search without a match leaves an
        // empty table, and the message comes only when the load itself brought no pupils. During a
        // load it stays hidden.
        const bool nimic = s.elevi.isEmpty() && !s.loading;
        m_gol[PeElevi]->setVisible(nimic);
        m_tabele[PeElevi]->setVisible(!nimic);
        return;
    }
    if (s.vedere == Emailuri) {
        randuri = mail::emailuri(s.emailuri, s.cautare);
        m_modele[Emailuri]->setRanduri(s.emailuri, randuri);
        // Fewer records than the total means the server sent only a part: 500 loaded of 1200 shows
        // the notice, 80 of 80 hides it.
        m_aviz[0]->setVisible(s.emailuri.size() < s.total);
        m_aviz[0]->setText(u"Pe ecran sunt cele mai recente "_s + QString::number(s.limita) + u" de emailuri din "_s
                           + QString::number(s.total) + u"; fișierul Excel le cuprinde pe toate."_s);
    } else {
        m_istoricInactiv->setVisible(!s.istoricActiv);
        m_tabele[Modificari]->setVisible(s.istoricActiv);
        // Without an active history neither the cut-list notice nor the empty text applies, so
        // both are hidden and the explanation stands alone on the page.
        if (!s.istoricActiv) {
            m_aviz[1]->hide();
            m_gol[Modificari]->hide();
            return;
        }
        randuri = mail::modificari(s.modificari, s.cautare);
        m_modele[Modificari]->setRanduri(s.modificari, randuri);
        m_aviz[1]->setVisible(s.modificari.size() < s.totalModificari);
        m_aviz[1]->setText(u"Pe ecran sunt cele mai recente "_s + QString::number(s.modificari.size())
                           + u" de modificări din "_s + QString::number(s.totalModificari)
                           + u"; fișierul Excel le cuprinde pe toate."_s);
    }
    const bool gol = randuri.isEmpty();
    m_gol[s.vedere]->setVisible(gol);
    // With no rows the table is held to 42 pixels, enough for its header, so that the empty text
    // comes right below it; QWIDGETSIZE_MAX lifts the limit again.
    m_tabele[s.vedere]->setMaximumHeight(gol ? 42 : QWIDGETSIZE_MAX);
}

// Replaces all the data of the previous answer but leaves the user's choices (filters, view,
// search, sorting) as they are. It draws nothing itself.
void AdminMailuriTab::_citeste(const QJsonObject &date)
{
    m_stare.elevi = json::looseObjects(date.value(u"elevi"_s));
    // Built from the list stored just above, so the two must be replaced together; the summary
    // counts and the pupils view both read from this index.
    m_stare.index = mail::indexElevi(m_stare.elevi);
    m_stare.emailuri = json::looseObjects(date.value(u"emailuri"_s));
    m_stare.modificari = json::looseObjects(date.value(u"modificari"_s));
    m_stare.stari = json::looseObjects(date.value(u"stari"_s));
    m_stare.total = _n(date, u"total");
    m_stare.limita = _n(date, u"limita");
    m_stare.totalModificari = _n(date, u"modificari_total");
    const QJsonValue istoric = date.value(u"istoric_activ"_s);
    // Only an explicit false switches the history off. A missing field, null or a value of another
    // type leaves it on.
    m_stare.istoricActiv = !(istoric.isBool() && !istoric.toBool());
    const QJsonValue perioada = date.value(u"perioada"_s);
    m_stare.etichetaPerioada = json::isAbsent(perioada) ? QString() : json::textForm(perioada);
}

// Does nothing without a valid year. The query is built when the call is made, so a choice changed
// afterwards needs another call; that is why the handlers set m_stare first.
QCoro::Task<> AdminMailuriTab::_incarca()
{
    if (m_context.idAn <= 0)
        co_return;
    auto sarcina = admin_tabel::incarca(this, m_cereri, m_stare.loading, m_stare.eroare, [this] { _redraw(); },
                                        ApiService::instance().adminMailuri(_filtre()),
                                        [this](const QJsonObject &date) { _citeste(date); });
    co_await std::move(sarcina);
}

// The value is taken by copy because the coroutine uses it again after waiting for the dialog,
// when the caller's string may be gone. Nothing is stored in m_stare.perioada until the interval
// is confirmed.
QCoro::Task<> AdminMailuriTab::_alegePerioada(QString valoare)
{
    if (valoare.isEmpty())
        co_return;
    // The tab can be destroyed while the dialog is open; after the wait no member may be touched
    // before this pointer is checked.
    QPointer self(this);
    if (valoare == u"int") {
        const QDateTime acum = ceas::acum();
        // 2592000 seconds are 30 days of 86400, so with no earlier interval a dialog opened on 31
        // January proposes 1 January to 31 January.
        const QDate de = m_stare.perioada.de.value_or(acum.addSecs(-2592000).date());
        const QDate pana = m_stare.perioada.pana.value_or(acum.date());
        // The upper limit is the end of next year: in 2025 dates up to 31 December 2026 can be
        // chosen.
        const LimiteData limite(QDate(2020, 1, 1), QDate(acum.date().year() + 1, 12, 31));
        auto *dialog = new kit::DialogInterval(u"Alegeți perioada (după data emailului)"_s, limite,
                                               std::make_pair(de, pana), this);
        dialog->setTextConfirmare(u"Aplică"_s);
        // Shared between the signal handler, which writes it, and the coroutine, which reads it
        // after the dialog has closed. Staying empty means the user gave up.
        auto ales = std::make_shared<std::optional<std::pair<QDate, QDate>>>();
        connect(dialog, &kit::DialogInterval::ales, this, [ales](QDate a, QDate b) { *ales = std::make_pair(a, b); });
        co_await kit::raspunsDialog(dialog);
        if (!self)
            co_return;
        // The drop-down already shows the custom entry at this point, while the state still has
        // the old period. Rebuilding the list puts the old choice back, and nothing is loaded.
        if (!*ales) {
            ++m_stare.generatiePicker;
            _redrawPerioada();
            co_return;
        }
        m_stare.perioada.de = (*ales)->first;
        m_stare.perioada.pana = (*ales)->second;
    }
    // Dates from an earlier custom interval are kept when another period is chosen, so the dialog
    // offers them again next time.
    m_stare.perioada.valoare = valoare;
    _redrawPerioada();
    _redraw();
    co_await _incarca();
}

QCoro::Task<> AdminMailuriTab::_excel()
{
    // The query is fixed when the export starts and copied into the request function, so a filter
    // changed meanwhile doesn't alter what is asked for.
    const net::Query filtre = _filtre();
    auto cerere = [filtre]() { return ApiService::instance().adminMailuriXlsx(filtre); };
    auto nume = [this]() {
        const auto [de, pana] = mail::_interval(m_stare.perioada, ceas::acum());
        return mail::numeFisier(de, pana, m_stare.cnp.has_value(), m_stare.toataUnitatea);
    };
    // Redraws on both start and end, so that the bar buttons follow the exporting flag.
    auto ocupat = [this](bool da) {
        m_stare.exporting = da;
        _redraw();
    };
    co_await admin_tabel::salveazaXlsx(this, m_deps.dialoguri, ocupat, cerere, nume);
}

// Goes from a pupil to that pupil's e-mails. The search is cleared because a text typed to find
// the pupil would go on to filter the e-mails. The first redraw shows the new view at once, with
// the old records until the load ends.
void AdminMailuriTab::_deschideElevul(const QJsonObject &elev)
{
    m_stare.cnp = json::text(elev, u"cnp");
    m_stare.vedere = Emailuri;
    m_stare.cautare.clear();
    _redraw();
    kit::ruleazaFundal(_incarca());
}

// Keeps the current view and search; only the pupil filter goes, and the lists must be loaded
// again because they were limited to that pupil by the server.
void AdminMailuriTab::_totiElevii()
{
    m_stare.cnp.reset();
    _redraw();
    kit::ruleazaFundal(_incarca());
}

void AdminMailuriTab::_alegeScop(bool toataUnitatea)
{
    // The class scope makes no sense without a class, so the request is ignored and the state
    // stays on the whole unit.
    if (!toataUnitatea && !m_context.idClasa)
        return;
    m_stare.toataUnitatea = toataUnitatea;
    // The pupil was picked within the old scope, so the new one starts again from all pupils.
    m_stare.cnp.reset();
    _redraw();
    kit::ruleazaFundal(_incarca());
}

// No load is needed, since one answer brings the lists for all three views.
void AdminMailuriTab::_alegeVederea(int vedere)
{
    m_stare.vedere = vedere;
    _redraw();
}

// Updates the stored column and direction, then the model's sorting mark, then the rows, which
// mail::peElevi puts in order. The first click on a column starts in the direction that
// descrescatorLaPrimulClic gives for it.
void AdminMailuriTab::_sorteaza(const QString &coloana)
{
    admin_tabel::sorteaza(m_stare.sortare, m_stare.descrescator, coloana, mail::descrescatorLaPrimulClic(coloana));
    m_modele[PeElevi]->setSortare(m_stare.sortare, m_stare.descrescator);
    _actualizeazaVederea();
}

void AdminMailuriTab::_legenda()
{
    QList<admin_tabel::RandLegenda> randuri;
    // The codes are in display order, not numeric order, and each is also the position of its
    // entry in m_stare.stari. Codes beyond the end of the list are skipped: with four entries the
    // legend shows 1, 3, 2 and 0.
    for (int cod : {1, 4, 5, 3, 2, 0}) {
        if (cod >= m_stare.stari.size())
            continue;
        const QJsonObject &r = m_stare.stari[cod];
        randuri.append({QString::number(cod), json::text(r, u"eticheta"), mail::culoareStare(cod),
                        json::text(r, u"explicatie")});
    }
    admin_tabel::legenda(u"Ce înseamnă starea unui email"_s,
                         u"Fiecare rând este un email trimis automat de platforma VERIDAN la adresa de corespondență a "
                         u"părintelui (note, absențe, motivări și mesajele profesorilor). Data și ora = momentul "
                         u"trimiterii."_s,
                         randuri, this);
}
