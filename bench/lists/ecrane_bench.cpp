// The list bench's screens: each one's opening, sign-in, seed and bare titles.
#include "ecran_bench.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QNetworkReply>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>
#include <valgrind/callgrind.h>
#include "../bench_masuri.h"
#include "app/startup.h"
#include "core/adrese_pv/adrese_pv_service.h"
#include "core/api_service.h"
#include "core/administrare/admin_rapoarte_logic.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/ceas.h"
#include "core/diriginte/diriginte_reguli.h"
#include "core/cert_competente/grila_cap3.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/documente_word/templates_service.h"
#include "core/foi_matricole/fm_lista_notifier.h"
#include "core/incadrare/incadrare_logic.h"
#include "core/forum/forum_api_provider.h"
#include "core/lucrari/date_lucrare.h"
#include "core/registru/registru_sesiune.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "demo_server/demo_server.h"
#include "demo_server/volum/volum.h"
#include "models/registru_modele.h"
#include "platform/system/app_settings.h"
#include "screens/administrare/administrare_aplicatie_tab.h"
#include "screens/administrare/administrare_mailuri_tab.h"
#include "screens/administrare/tab_miscari.h"
#include "screens/adrese_pv/adrese_list_screen.h"
#include "screens/adrese_pv/procese_verbale_list_screen.h"
#include "screens/biblioteca/biblio_catalog_screen.h"
#include "screens/biblioteca/biblio_circulatie_screen.h"
#include "screens/biblioteca/biblio_clienti_screen.h"
#include "screens/biblioteca/biblio_gestiuni_screen.h"
#include "screens/cadre/class_detail_screen.h"
#include "screens/cadre/student_detail_screen.h"
#include "screens/cadre_la_clase/catalog_editor_screen.h"
#include "screens/cantina/cantina_casa_screen.h"
#include "screens/cantina/cantina_clienti_screen.h"
#include "screens/cantina/cantina_facturi_screen.h"
#include "screens/cantina/cantina_furnizori_screen.h"
#include "screens/cantina/cantina_meniu_screen.h"
#include "screens/cantina/cantina_pickers.h"
#include "screens/cantina/cantina_produse_screen.h"
#include "screens/cantina/cantina_stoc_screen.h"
#include "screens/cert_competente/cert_lingvistic_cap3_editor_screen.h"
#include "screens/condica/condica_personal_screen.h"
#include "screens/condica/condica_situatie_screen.h"
#include "screens/contracte/categorii_screen.h"
#include "screens/contracte/clienti_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/module_screen.h"
#include "screens/contracte/servicii_screen.h"
#include "screens/diriginte/absente_nemotivate_tab.h"
#include "screens/diriginte/adrese_elevi_tab.h"
#include "screens/diriginte/carnet_elev_tab.h"
#include "screens/diriginte/contacte_parinti_tab.h"
#include "screens/diriginte/registru_matricol_tab.h"
#include "screens/documente_word/biblioteca_mea_screen.h"
#include "screens/documente_word/documente_mele_screen.h"
#include "screens/contracte/genereaza_document_screen.h"
#include "screens/documente_word/template_library_screen.h"
#include "screens/foi_matricole/baza_proprie_screen.h"
#include "screens/foi_matricole/foi_matricole_lista_screen.h"
#include "screens/forum/forum_screen.h"
#include "screens/incadrare/incadrare_formatiuni_dialog.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/isj_admin/isj_acte_comenzi_screen.h"
#include "screens/isj_admin/isj_admin_screen.h"
#include "screens/lucrari/lucrare_detail_screen.h"
#include "screens/mru/mru_blocare_panel.h"
#include "screens/mru/mru_incadrari_panel.h"
#include "screens/mru/mru_lucrari_date.h"
#include "screens/mru/mru_lucrari_unitati.h"
#include "screens/orar/creare_orar_screen.h"
#include "screens/portofoliu/portofoliu_cadre_search_screen.h"
#include "screens/portofoliu/portofoliu_elev_search_screen.h"
#include "screens/registre/registru_gimnazial_screen.h"
#include "screens/registru/registru_admin.h"
#include "screens/registru/registru_panou.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"

using namespace Qt::StringLiterals;

namespace {

using bench::EcranBench;

// The teacher's and form tutor's lists: a whole school of up to 1,500 pupils in one class,
// so that one class list holds them all.
void scoalaIntrOClasa(demo::DemoStore &store, int n)
{
    demo::seedScoala(store, std::min(n, 1500), 1, 120);
}

// Given as an entry's `intra`, this takes the place of main's own loginDirect, so the entry's
// `mod` and `utilizator` play no part in the sign-in. A false result ends the measure with exit
// code 2, which the summary prints as "failed" for that screen.
QCoro::Task<bool> intraCaProfesor()
{
    co_return co_await authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre);
}

// The class is built by hand instead of being picked from the teacher's list, which spares a
// request before the measure. The screen and the bare list's request both take it from here, so
// they ask for the same pupils; its number has to stay the one scoalaIntrOClasa's data uses.
ClassRoom clasaScolii()
{
    ClassRoom c;
    c.nume_clasa = u"a I-a C"_s;
    c.id_unit_sc = demo::kUnitateVolum;
    c.anull = 5;
    c.judet = 99;
    c.numar_clasa = demo::kPrimaClasaScoala;
    return c;
}

// Gives one title per record, in the reply's order. A record without the key gives an empty string
// and is not dropped, so the bare list keeps as many rows as the reply has records. This runs
// after the reply has arrived, inside the bare list's timed window: heavier work here would
// lengthen the bare time and make a screen's ratio look better.
QStringList numeDin(const QList<QJsonObject> &lista, const QString &cheie)
{
    QStringList out;
    out.reserve(lista.size());
    for (const QJsonObject &o : lista)
        out.append(o.value(cheie).toString());
    return out;
}

// As with numeDin, a missing key leaves an empty row, so three records give three titles even when
// one has no such field. The count matters more than the text, since it sets how many rows the
// bare view has to hold.
QStringList titluriDin(const QList<QJsonObject> &lista, const QString &cheie)
{
    QStringList out;
    out.reserve(lista.size());
    for (const QJsonObject &o : lista)
        out.append(o.value(cheie).toString());
    return out;
}

// The same extraction for replies that come as a raw JSON array. An element that is not an object
// turns into an empty object and then an empty title, so the row count still follows the array's
// size.
QStringList titluriJson(const QJsonArray &lista, const QString &cheie)
{
    QStringList out;
    out.reserve(lista.size());
    for (const QJsonValue &v : lista)
        out.append(v.toObject().value(cheie).toString());
    return out;
}

// The contracts back office's session for the demo unit's subscriber.
QCoro::Task<bool> intraInContracte()
{
    // The back office is entered with the token and county code of the main session, so this has
    // to run after the main sign-in. That is why the entries pass it as `pregateste`, which main
    // awaits second; without a session it gives false and the measure ends with exit code 3.
    const std::optional<UserSession> &s = authProvider().state().session;
    if (!s)
        co_return false;
    co_await contracte::ContracteAdminService::_instance().ensureLoggedIn(s->token, s->judetCod);
    co_return true;
}

// The subscriber's own templates' names, of one type only unless `tip` is empty.
QCoro::Task<QStringList> titluriTemplateuri(QString tip)
{
    // `tip` is a by-value parameter on purpose: it is read after the co_await below, and the
    // callers pass temporaries that are gone by then. The coroutine frame keeps its own copy; a
    // const reference would dangle once the calling lambda has returned.
    QStringList out;
    const QList<contracte::TemplatePersonal> l = co_await contracte::TemplateUriService::list();
    // The filter runs on the client, after the whole list has come: with "contract" a template of
    // another type is skipped, and with an empty `tip` the first half of the test lets each one
    // through. The skipped records are still part of the reply's cost.
    for (const contracte::TemplatePersonal &t : l)
        if (tip.isEmpty() || t.tip == tip)
            out.append(t.denumire);
    co_return out;
}

// The registry's own session, kept for the whole run.
RegistruSesiune &sesiuneRegistru()
{
    static RegistruSesiune sesiune(platform::appSettings().value(u"server_base_url"_s).toString());
    return sesiune;
}

// Succeeds when the session has a chosen year after the login, not merely when the login returns.
// The bare titles of "registru documente" read that year's id without testing it again, so they
// depend on this result having stopped the measure first.
QCoro::Task<bool> intraInRegistru()
{
    co_await sesiuneRegistru().login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s);
    co_return sesiuneRegistru().anAles().has_value();
}

// Set once the registry's lists have come back from their reload.
bool &listeReincarcate()
{
    // The flag links the three steps of the "registru liste" entry: opening the panel clears it,
    // the background reload sets it, and the readiness test reads it. One static is enough because
    // a process opens one screen.
    static bool gata = false;
    return gata;
}

// The secretary in `mod` with the school year chosen (the attendance book's screens and the
// catalogue administration read it).
QCoro::Task<bool> intraCuAn(Veridan3Mod mod)
{
    // These are the arguments main's default sign-in would use, except that the account is fixed
    // here and the entry's `utilizator` is not looked at. It is written out because the school
    // year has to be loaded within the same step.
    if (!co_await authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, mod))
        co_return false;
    // The wait matters: the screens' constructors and the bare requests read idSelectat straight
    // from the provider's state when they run. Opened before this has finished, they would be
    // built with whatever id the state held at that moment.
    co_await anScolarProvider().load();
    // An id of 0 or less counts as no chosen year and fails the sign-in, so a screen is not
    // measured over a year that does not exist: a state with id 7 passes, one with id 0 ends the
    // process with code 2.
    co_return anScolarProvider().state().idSelectat > 0;
}

// `intra` is called with no arguments, so each mode needs a function of its own to carry it. This
// one is not a coroutine itself: it hands on the task it gets from intraCuAn, whose frame holds
// the mode by value.
QCoro::Task<bool> intraCaSecretarCuAn()
{
    return intraCuAn(Veridan3Mod::secretar);
}

// The same for the catalogue administration. Entries that use it get their mode from here, so
// changing the Veridan3Mod written in such an entry would not change how it signs in.
QCoro::Task<bool> intraCaCatalog()
{
    return intraCuAn(Veridan3Mod::catalog);
}

// A tab of the catalogue administration over the school's one class (the whole school in it),
// or over the whole unit when `clasa` is false.
ContextTab contextAdmin(bool clasa)
{
    // The year is read from the provider at the moment of the call, so this may run only after
    // intraCuAn. The entries call it inside `deschide`, which masoara runs once the sign-in is
    // over. Without a class, the class fields stay at ContextTab's own defaults.
    ContextTab c;
    c.idAn = anScolarProvider().state().idSelectat;
    if (clasa) {
        c.idClasa = demo::kPrimaClasaScoala;
        c.numeClasa = u"a I-a C"_s;
    }
    return c;
}

// The e-mail log's query as the tab makes it when it opens over the whole unit.
net::Query filtreMailuriUnitate()
{
    // The bare list has to receive the records the tab receives, so the query goes through the
    // same kind of filter object and _filtre, with the current time as its reference. If the tab's
    // opening filter changes, this one has to follow, or the two sides will be listing different
    // records.
    admin_rapoarte::mail::Filtru f;
    f.idAn = anScolarProvider().state().idSelectat;
    f.toataUnitatea = true;
    // The chosen year wins, and today's date decides when there is none: a state with 2025 gives
    // "sc:2025", while a state with 0 takes the school year _anScolarAzi works out for today.
    const int an = anScolarProvider().state().anSelectat;
    f.perioada.valoare = u"sc:"_s + QString::number(an > 0 ? an : admin_rapoarte::mail::_anScolarAzi(ceas::azi()));
    return admin_rapoarte::mail::_filtre(f, ceas::acum());
}

// The demo pupil as its teacher opens it: its class's subjects and grading scale, read once.
struct ElevDemo
{
    // These four are the arguments StudentDetailScreen is built from. They are fetched ahead, in
    // pregatesteElevDemo, because `deschide` is a plain function that has to return a widget at
    // once and cannot await a reply.
    Student elev;
    ClassRoom clasa;
    QList<Subject> discipline;
    QList<GradeValue> valori;
};

// One object shared by the preparation step and the opening of the screen. It holds default values
// until pregatesteElevDemo has run, which main makes sure of by awaiting `pregateste` before
// masoara calls `deschide`.
ElevDemo &elevDemo()
{
    static ElevDemo e;
    return e;
}

QCoro::Task<bool> pregatesteElevDemo()
{
    // The reference points at a function-level static, so it stays valid across all the
    // suspensions below, whatever becomes of the caller in the meantime.
    ElevDemo &e = elevDemo();
    // The class must be settled first, since the pupils are asked for by class. If none of the
    // teacher's classes has the number 5011, the class stays default-made and the pupil search
    // that follows runs with that.
    for (const ClassRoom &c : co_await cadreApiProvider()->getClasses())
        if (c.numar_clasa == 5011)
            e.clasa = c;
    // Looks for pupil 1, the same id the entry's bare titles pass to getGrades and getAbsences.
    // The two have to change together, or the bare list would hold another pupil's grades.
    for (const Student &s : co_await cadreApiProvider()->getStudents(e.clasa))
        if (s.id_elevi_siiir == 1)
            e.elev = s;
    e.discipline = co_await cadreApiProvider()->getSubjects();
    e.valori = co_await cadreApiProvider()->getGradeValues();
    // The step's success rests on the pupil alone: when no pupil with id 1 has come, the measure
    // ends with exit code 3 instead of opening an empty page. The sizes of the subject list and
    // the grading scale are not tested.
    co_return e.elev.id_elevi_siiir == 1;
}

// A form tutor's tab over the whole school in one class, its names as `citeste` gives them.
template<typename Tab>
EcranBench tabDiriginte(const char *nume, QCoro::Task<QList<QJsonObject>> (CadreApiService::*citeste)())
{
    // The template fits tabs that offer seIncarca() and elevi(), and services that return a list
    // of records with a nume_complet field. The values follow EcranBench's order of fields; since
    // intraCaProfesor is given, the mode written here does not reach a sign-in.
    return {nume, Veridan3Mod::catalog, [] { return new Tab; },
            [](QWidget *w) {
                // The cast is unchecked and rests on the line that opens the tab: both lambdas
                // come from the same `Tab`, and masoara passes to this one the widget the other
                // made. An entry whose two types differ would read the wrong object.
                auto *e = static_cast<Tab *>(w);
                // Records are required as well as the end of loading. masoara asks this again
                // after each pass of the event loop and has no time limit of its own, so a tab
                // that stays empty keeps its process waiting until the parent gives up after
                // 600,000 ms and reports the screen as failed.
                return !e->seIncarca() && !e->elevi().isEmpty();
            },
            QString(),
            [citeste]() -> QCoro::Task<QStringList> {
                // Read before the first suspension, while the lambda surely lives.
                const auto metoda = citeste;
                // The local shared pointer keeps the service alive while its member coroutine is
                // suspended on the network; a pointer held by a temporary alone would be released
                // at the end of its own expression.
                const std::shared_ptr<CadreApiService> api = cadreApiProvider();
                co_return numeDin(co_await ((*api).*metoda)(), u"nume_complet"_s);
            },
            intraCaProfesor, {}, scoalaIntrOClasa};
}

// The catalogue administration's pupils of the school's one class.
QCoro::Task<QStringList> titluriEleviAdmin()
{
    // The year and the class are the ones contextAdmin(true) gives to the tabs, so the movements
    // and the locks are compared with a bare list of the same pupils. It needs the year that
    // intraCaCatalog loads.
    co_return numeDin(co_await ApiService::instance().adminElevi(anScolarProvider().state().idSelectat,
                                                                 demo::kPrimaClasaScoala),
                      u"nume_complet"_s);
}

// A portfolio search with its first rows in.
bool cautareGata(QWidget *w)
{
    // Both portfolio searches derive from PortofoliuCautareSec, so one cast to that base serves
    // the two entries. A search that ends with no rows is not ready, which keeps an empty first
    // state from being timed as the list.
    const PortofoliuCautareSec::Stare &s = static_cast<PortofoliuCautareSec *>(w)->stare();
    return !s.loading && !s.randuri.isEmpty();
}

} // namespace

namespace bench {

QList<EcranBench> ecrane()
{
    // The entries are filled by position, in the order EcranBench declares its fields, and
    // trailing fields left out take their defaults. To reach a late field the ones before it have
    // to be written too, which is what the runs of {} followed by "secretar" and false are for. A
    // field added in the middle of the struct would shift the values in these entries.
    return {
        {"biblioteca catalog", Veridan3Mod::biblioteca, [] { return new BiblioCatalogScreen; },
         [](QWidget *w) {
             // The pattern of most entries: `deschide` returns a widget without a parent, which
             // masoara then owns and deletes, and this test casts it back. It runs before each
             // pass of the event loop, so it should only read state; work done here would fall
             // into the time being measured.
             auto *e = static_cast<BiblioCatalogScreen *>(w);
             return !e->incarca() && !e->titluri().isEmpty();
         },
         u"cautareCatalog"_s,
         []() -> QCoro::Task<QStringList> {
             // The titles are read from the service call and not from the screen, because in a
             // bare measure the screen is never opened. The search text is empty, as it is before
             // anything has been typed into the field named just above.
             co_return titluriDin(co_await ApiService::instance().biblioTitluri(QString()), u"titlu"_s);
         }},
        {"biblioteca clienti", Veridan3Mod::biblioteca, [] { return new BiblioClientiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BiblioClientiScreen *>(w);
             // The field name given after this test must be the object name of a QLineEdit inside
             // the screen: masoara finds it by that name and types a letter into it. An entry with
             // an empty name skips the step, and its keystroke is printed as "-".
             return !e->stare().incarca && !e->stare().clienti.isEmpty();
         },
         u"cautareClienti"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioClienti(QString()), u"nume_complet"_s);
         }},
        {"biblioteca imprumuturi", Veridan3Mod::biblioteca, [] { return new _TabImprumuturi(ApiService::instance()); },
         [](QWidget *w) {
             // The tab is opened as a window of its own, without the screen that normally holds
             // it, so neither the time nor the memory includes the neighbouring tabs. It is given
             // the same ApiService instance that the bare request uses.
             auto *e = static_cast<_TabImprumuturi *>(w);
             return !e->stare().incarca && !e->stare().imprumuturi.isEmpty();
         },
         u"cautareImprumuturi"_s,
         []() -> QCoro::Task<QStringList> {
             // No client id and no search text go into the request, so the bare list asks for the
             // loans without narrowing them to one borrower.
             const std::optional<int> faraClient;
             co_return titluriDin(co_await ApiService::instance().biblioImprumuturi(QString(), faraClient, QString()),
                                  u"denumire_titlu"_s);
         }},
        {"cantina clienti", Veridan3Mod::cantina, [] { return new CantinaClientiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaClientiScreen *>(w);
             return !e->stare().loading && !e->stare().randuri.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             // The reply here is a JSON array and not a list of objects; the loop does what
             // titluriJson does with the key "denumire", empty titles for missing names included.
             const QJsonArray a = co_await ApiService::instance().cantinaClienti();
             QStringList out;
             for (const QJsonValue &v : a)
                 out.append(v.toObject().value(u"denumire"_s).toString());
             co_return out;
         }},
        {"cantina facturi", Veridan3Mod::cantina, [] { return new CantinaFacturiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaFacturiScreen *>(w);
             return !e->stare().loading && !e->stare().facturi.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             const QJsonArray a = co_await ApiService::instance().cantinaFacturi(QString());
             QStringList out;
             // An invoice has no single title field, so the series and the number are joined: "AB"
             // and 12 give "AB 12". A missing number reads as 0, and the row is kept either way.
             for (const QJsonValue &v : a)
                 out.append(v.toObject().value(u"serie"_s).toString() + u' '
                            + QString::number(v.toObject().value(u"numar"_s).toInt()));
             co_return out;
         }},
        // The first tab's staff (the educators), under their structures' headings.
        {"condica personal", Veridan3Mod::secretar, [] { return new CondicaPersonalScreen(u"educator"_s); },
         [](QWidget *w) { return static_cast<CondicaPersonalScreen *>(w)->lista()->model()->rowCount() > 0; },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The year comes from the provider, so the entry signs in through
             // intraCaSecretarCuAn; the default sign-in would leave idSelectat without the load
             // this request relies on.
             const QJsonObject data =
                 co_await ApiService::instance().condicaSecPersonalLista(anScolarProvider().state().idSelectat);
             QStringList out;
             // The reply carries the staff of more than one category, while the screen is opened
             // on "educator". The same word is tested here, so that the bare list holds the people
             // of that tab and not the whole staff; the two spellings have to be changed together.
             for (const QJsonValue &v : data.value(u"personal"_s).toArray())
                 if (v.toObject().value(u"categorie"_s).toString() == u"educator")
                     out.append(v.toObject().value(u"nume_prenume"_s).toString());
             co_return out;
         },
         intraCaSecretarCuAn},
        // The book's period table over the whole school year: its records and fills under
        // their two headings (the volume's fills, a few teachers per operation).
        {"condica situatie", Veridan3Mod::secretar,
         [] { return new SituatieCondicaScreen(anScolarProvider().state().idSelectat, u"2025-09-01"_s, u"2026-08-31"_s); },
         [](QWidget *w) { return static_cast<SituatieCondicaScreen *>(w)->lista()->model()->rowCount() > 4; },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The two dates and the year repeat what the screen's constructor is given. They are
             // written in both places, so a change of period has to be made twice, or the bare
             // list would cover another stretch of the year.
             const QJsonObject data = co_await ApiService::instance().condicaSecSituatie(
                 u"2025-09-01"_s, u"2026-08-31"_s, anScolarProvider().state().idSelectat);
             QStringList out;
             // The two arrays of the reply are put one after the other into a single list, because
             // the screen shows both kinds of record in one view. Three records under the first
             // key and two under the second give five rows; an absent key adds none.
             for (const char16_t *cheie : {u"inregistrari", u"motivari"})
                 for (const QJsonValue &v : data.value(QString::fromUtf16(cheie)).toArray())
                     out.append(v.toObject().value(u"cnp_cadru"_s).toString());
             co_return out;
         },
         intraCaSecretarCuAn},
        // The class forum of the demo teacher, its topics under their date headings.
        {"forum teme", Veridan3Mod::secretar, [] { return new ForumScreen(false, false); },
         [](QWidget *w) {
             auto *e = static_cast<ForumScreen *>(w);
             return !e->stare().loading && !e->stare().teme.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             // No search text and no further filter go into the request, so the bare list gets the
             // topics the forum shows on opening. The reply's action is the one named at the end
             // of this entry, which lets the clock pass over other replies.
             const QList<ForumTema> teme = co_await forumApiProvider()->getTeme(QString(), std::nullopt);
             QStringList out;
             for (const ForumTema &t : teme)
                 out.append(t.titlu);
             co_return out;
         },
         []() -> QCoro::Task<bool> {
             // The same teacher account as in intraCaProfesor, written as a lambda. Being an
             // `intra`, it replaces the default sign-in, so neither the entry's Veridan3Mod nor
             // its "secretar" is used to enter.
             co_return co_await authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre);
         },
         {},
         {},
         "secretar",
         false,
         // The topics' own reply: the screen asks for more beside it.
         u"teme_lista"_s},
        {"cantina produse", Veridan3Mod::cantina, [] { return new CantinaProduseScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaProduseScreen *>(w);
             return !e->stare().loading && !e->stare().produse.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             const QJsonArray a = co_await ApiService::instance().cantinaProduse(QString());
             QStringList out;
             for (const QJsonValue &v : a)
                 out.append(v.toObject().value(u"denumire"_s).toString());
             co_return out;
         }},
        {"contracte", Veridan3Mod::secretar, [] { return new ContracteListScreen; },
         [](QWidget *w) {
             auto *e = static_cast<ContracteListScreen *>(w);
             return !e->stare().loading && !e->stare().toate.isEmpty();
         },
         u"cautareContracte"_s,
         []() -> QCoro::Task<QStringList> {
             // The request goes through the contracts service, whose own session intraInContracte
             // has opened after the main sign-in. That second step runs for the bare measure too,
             // as both sides go through the same sign-in code in main.
             const contracte::Lista<Contract> l = co_await contracte::ContracteService::getContracte();
             QStringList out;
             for (const Contract &c : l.items)
                 out.append(c.titlu);
             co_return out;
         },
         {},
         intraInContracte},
        {"contracte clienti", Veridan3Mod::secretar, [] { return new ClientiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<ClientiScreen *>(w);
             return !e->stare().loading && !e->stare().toti.isEmpty();
         },
         u"cautareClienti"_s,
         []() -> QCoro::Task<QStringList> {
             const contracte::Lista<Client> l = co_await contracte::ContracteService::getClienti();
             QStringList out;
             for (const Client &c : l.items)
                 out.append(c.denumire);
             co_return out;
         },
         {},
         intraInContracte},
        {"adrese", Veridan3Mod::secretar, [] { return new AdreseListScreen; },
         [](QWidget *w) {
             auto *e = static_cast<AdreseListScreen *>(w);
             return !e->loading() && !e->toate().isEmpty();
         },
         u"cautareAdrese"_s,
         []() -> QCoro::Task<QStringList> {
             // The addresses come from another service than the contracts but lean on the same
             // back office session, hence the same `pregateste` at the end of the entry.
             const contracte::Lista<Adresa> l = co_await contracte::AdreseService::getAdrese();
             QStringList out;
             for (const Adresa &a : l.items)
                 out.append(a.subiect);
             co_return out;
         },
         {},
         intraInContracte},
        // The rest of the library, the canteen, the contracts back office and the secretariat:
        // the volume mode's lists (volum_liste.cpp and volum_secretariat.cpp).
        {"biblioteca rezervari", Veridan3Mod::biblioteca,
         [] {
             auto *t = new _TabRezervari(ApiService::instance());
             // Switched on before the tab is handed over, so before it is shown. The bare request
             // asks for u"toate" to match it; with the switch left off, the tab and the bare list
             // would not be asking for the same reservations.
             t->arataToate(true);
             return t;
         },
         [](QWidget *w) {
             auto *e = static_cast<_TabRezervari *>(w);
             return !e->stare().incarca && !e->stare().rezervari.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioRezervari(u"toate"_s), u"denumire_titlu"_s);
         }},
        {"biblioteca seturi", Veridan3Mod::biblioteca, [] { return new _TabSeturi(ApiService::instance()); },
         [](QWidget *w) {
             auto *e = static_cast<_TabSeturi *>(w);
             return !e->stare().incarca && !e->stare().seturi.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioSeturi(), u"nume"_s);
         }},
        {"biblioteca gestiuni", Veridan3Mod::biblioteca, [] { return new BiblioGestiuniScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BiblioGestiuniScreen *>(w);
             // This screen keeps its loading flag and its list as direct accessors instead of a
             // state object. The rule is the same: loading must be over and at least one record
             // must be in.
             return !e->incarca() && !e->lista().isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioGestiuni(), u"gestiune"_s);
         }},
        {"biblioteca locatii", Veridan3Mod::biblioteca, [] { return new BiblioLocatiiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BiblioLocatiiScreen *>(w);
             return !e->incarca() && !e->lista().isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioLocatii(), u"camera"_s);
         }},
        {"cantina incasari", Veridan3Mod::cantina, [] { return new _IncasariTab; },
         [](QWidget *w) {
             auto *e = static_cast<_IncasariTab *>(w);
             return !e->stare().loading && !e->stare().incasari.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaIncasari(QString()), u"data"_s);
         }},
        {"cantina registru casa", Veridan3Mod::cantina, [] { return new _RegistruTab; },
         [](QWidget *w) {
             auto *e = static_cast<_RegistruTab *>(w);
             // The cash book arrives as one object with the movements inside it, so the end of
             // loading does not say enough: the array under "miscari" must have an entry before
             // the list counts as drawn.
             return !e->loading() && !e->registru().value(u"miscari"_s).toArray().isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The period runs from the first of the current month to today: on 17 March it asks
             // from 1 March to 17 March, and on the first of a month both ends are the same day.
             // The date is read once, so the two ends cannot come from different days around
             // midnight.
             const QDate azi = QDate::currentDate();
             const QJsonObject r = co_await ApiService::instance().cantinaRegistruCasa(
                 QDate(azi.year(), azi.month(), 1).toString(Qt::ISODate), azi.toString(Qt::ISODate));
             co_return titluriJson(r.value(u"miscari"_s).toArray(), u"descriere"_s);
         }},
        {"cantina furnizori", Veridan3Mod::cantina, [] { return new CantinaFurnizoriScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaFurnizoriScreen *>(w);
             return !e->stare().loading && !e->stare().randuri.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaFurnizori(QString()), u"denumire"_s);
         }},
        {"cantina ingrediente", Veridan3Mod::cantina, [] { return new _IngredienteTab; },
         [](QWidget *w) {
             auto *e = static_cast<_IngredienteTab *>(w);
             return !e->stare().loading && !e->stare().randuri.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaIngrediente(), u"denumire"_s);
         }},
        // The stock forms' ingredient picker, opened on its own: every ingredient until a key is typed.
        {"cantina alege ingredient", Veridan3Mod::cantina, [] { return new _IngredientPicker(nullptr); },
         [](QWidget *w) {
             // The picker is made with a null parent, so that the pointer held by masoara is its
             // one owner; a parent would delete it as well. It is shown with show() like the other
             // widgets here, and its events run in masoara's own loop.
             auto *e = static_cast<_IngredientPicker *>(w);
             return !e->stare().loading && !e->stare().ingrediente.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The search text is passed explicitly and empty, as in the picker before a key is
             // typed, whereas the ingredients tab's entry above calls the same service without an
             // argument.
             co_return titluriJson(co_await ApiService::instance().cantinaIngrediente(QString()), u"denumire"_s);
         }},
        {"cantina intrari stoc", Veridan3Mod::cantina, [] { return new _IntrariTab; },
         [](QWidget *w) {
             auto *e = static_cast<_IntrariTab *>(w);
             return !e->stare().loading && !e->stare().randuri.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaIntrari(), u"furnizor"_s);
         }},
        {"cantina retete", Veridan3Mod::cantina, [] { return new _ReteteTab; },
         [](QWidget *w) {
             auto *e = static_cast<_ReteteTab *>(w);
             return !e->stare().loading && !e->stare().randuri.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaRetete(), u"denumire"_s);
         }},
        {"cantina meniuri", Veridan3Mod::cantina, [] { return new _MeniuriTab; },
         [](QWidget *w) {
             auto *e = static_cast<_MeniuriTab *>(w);
             return !e->stare().loading && !e->stare().randuri.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaMeniuri(), u"titlu"_s);
         }},
        {"contracte categorii", Veridan3Mod::secretar, [] { return new CategoriiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CategoriiScreen *>(w);
             return !e->stare().loading && !e->stare().toate.isEmpty();
         },
         u"cautareCategorii"_s,
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             const contracte::Lista<CategorieContract> l = co_await contracte::ContracteService::getCategorii();
             // A category is titled by its subject, and by its type when it has none: a category
             // whose `obiect` is unset and whose `tip` is "servicii" shows "servicii". This leaves
             // fewer blank rows than reading one field would.
             for (const CategorieContract &c : l.items)
                 out.append(c.obiect.value_or(c.tip));
             co_return out;
         },
         {},
         intraInContracte},
        {"contracte servicii", Veridan3Mod::secretar, [] { return new ServiciiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<ServiciiScreen *>(w);
             return !e->stare().loading && !e->stare().servicii.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             const contracte::Lista<Serviciu> l = co_await contracte::ContracteService::getServicii();
             for (const Serviciu &c : l.items)
                 out.append(c.denumire);
             co_return out;
         },
         {},
         intraInContracte},
        {"contracte module", Veridan3Mod::secretar, [] { return new ModuleScreen; },
         [](QWidget *w) {
             auto *e = static_cast<ModuleScreen *>(w);
             return !e->stare().loading && !e->stare().module.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             const contracte::Lista<ModulContract> l = co_await contracte::ContracteService::getModule();
             for (const ModulContract &c : l.items)
                 out.append(c.titlu);
             co_return out;
         },
         {},
         intraInContracte},
        {"procese verbale", Veridan3Mod::secretar, [] { return new ProceseVerbaleListScreen; },
         [](QWidget *w) {
             auto *e = static_cast<ProceseVerbaleListScreen *>(w);
             return !e->loading() && !e->toate().isEmpty();
         },
         u"cautareProceseVerbale"_s,
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             const contracte::Lista<ProcesVerbal> l = co_await contracte::ProceseVerbaleService::getProceseVerbale();
             for (const ProcesVerbal &c : l.items)
                 out.append(c.titlu);
             co_return out;
         },
         {},
         intraInContracte},
        {"biblioteca globala", Veridan3Mod::secretar, [] { return new TemplateLibraryScreen; },
         [](QWidget *w) {
             auto *e = static_cast<TemplateLibraryScreen *>(w);
             return !e->loading() && !e->templateuri().isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             // Called with no filter value, so the bare list gets the global templates as they
             // come back, without a second selection on the client like the one titluriTemplateuri
             // makes.
             const QList<contracte::TemplateGlobal> l = co_await contracte::TemplatesService::list(std::nullopt);
             for (const contracte::TemplateGlobal &t : l)
                 out.append(t.denumire);
             co_return out;
         },
         {},
         intraInContracte},
        {"biblioteca mea", Veridan3Mod::secretar, [] { return new BibliotecaMeaScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BibliotecaMeaScreen *>(w);
             return !e->loading() && !e->templateuri().isEmpty();
         },
         QString(),
         [] { return titluriTemplateuri(QString()); },
         {},
         intraInContracte},
        {"documentele mele", Veridan3Mod::secretar, [] { return new DocumenteMeleScreen; },
         [](QWidget *w) {
             auto *e = static_cast<DocumenteMeleScreen *>(w);
             return !e->loading() && !e->documente().isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // One empty optional stands for the service's four optional arguments, so nothing
             // narrows the list and the bare view gets the documents the screen shows on opening.
             const std::optional<QString> nimic;
             QStringList out;
             const QList<contracte::DocumentMeu> l = co_await contracte::DocumenteService::list(nimic, nimic, nimic, nimic);
             for (const contracte::DocumentMeu &d : l)
                 out.append(d.titlu);
             co_return out;
         },
         {},
         intraInContracte},
        // The transcripts and the own pupil base are paged tables (50 and 100 rows a page):
        // the bare list gets the same page.
        {"foi matricole", Veridan3Mod::secretar, [] { return new FoiMatricoleListaScreen; },
         [](QWidget *w) {
             // The state sits one level down, in the list object the screen holds, and is read by
             // reference so that testing it on each pass copies no rows.
             const FmListaState &s = static_cast<FoiMatricoleListaScreen *>(w)->lista().state();
             return !s.loading && !s.rows.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             const QJsonObject p = co_await ApiService::instance().fmLista(u"gim"_s, 1);
             QStringList out;
             for (const QJsonValue &v : p.value(u"rows"_s).toArray())
                 out.append(v.toObject().value(u"numele_prenumele"_s).toString());
             co_return out;
         }},
        {"baza proprie", Veridan3Mod::secretar, [] { return new BazaProprieScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BazaProprieScreen *>(w);
             // Readiness is read from the table itself: the view is searched for among the
             // children, and both it and its model are tested before the rows are counted. The
             // test runs from the first pass on, when either of them may not be there yet.
             auto *tabel = e->findChild<QTableView *>();
             return !e->stare().busy && tabel && tabel->model() && tabel->model()->rowCount() > 0;
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             const QJsonObject p = co_await ApiService::instance().fmBazaLista(1);
             QStringList out;
             for (const QJsonValue &v : p.value(u"rows"_s).toArray())
                 out.append(v.toObject().value(u"nume"_s).toString());
             co_return out;
         }},
        {"registru matricol", Veridan3Mod::secretar, [] { return new RegistruGimnazialScreen; },
         [](QWidget *w) {
             auto *e = static_cast<RegistruGimnazialScreen *>(w);
             return !e->stare().incarca && !e->stare().intrari.isEmpty();
         },
         u"cautareRegistru"_s,
         []() -> QCoro::Task<QStringList> {
             // The bare side needs two requests in a row, the years and then the list of one year.
             // The entry names no reply for the clock, so each arrival restarts it and the time
             // starts from the second, the one that carries the records.
             const QList<int> ani = co_await ApiService::instance().registruGimnazialAni();
             // The first year of the reply is taken: [2021, 2020] gives 2021. An empty reply gives
             // no value instead of reading the front of an empty list, and the list is then asked
             // for without a year.
             const std::optional<int> generatie = ani.isEmpty() ? std::nullopt : std::optional<int>(ani.first());
             co_return titluriDin(co_await ApiService::instance().registruGimnazialLista(generatie, QString()),
                                  u"nume"_s);
         }},
        // The registry shows its documents a page at a time: the bare list gets the same page.
        {"registru documente", Veridan3Mod::secretar, [] { return new _PanouRegistru(sesiuneRegistru()); },
         [](QWidget *w) {
             auto *e = static_cast<_PanouRegistru *>(w);
             return !e->seIncarca() && e->model()->rowCount() > 0;
         },
         u"cautaRegistru"_s,
         []() -> QCoro::Task<QStringList> {
             // Relies on intraInRegistru having confirmed that a year is chosen; otherwise main
             // has already stopped with code 3. The id is copied into a plain int so that the
             // request below can capture it by value.
             const int idAnul = sesiuneRegistru().anAles()->idAnul;
             // The session runs the request itself, handing its own api object to this function,
             // so the call is described here and not made directly. It is a named local in the
             // coroutine's frame and so outlives the suspension below, and the captured id is a
             // copy.
             const std::function<QCoro::Task<PaginaDocumente>(RegistruApi &)> operatie = [idAnul](RegistruApi &api) {
                 return api.documente(QString(), idAnul, 1, u"toate"_s);
             };
             const PaginaDocumente p = co_await sesiuneRegistru().apel<PaginaDocumente>(operatie);
             QStringList out;
             // The issuer is optional. A document without one gives an empty row and is not
             // skipped, which keeps the bare list as long as the page the registry shows.
             for (const DocumentRegistru &d : p.documente)
                 out.append(d.emitent.value_or(QString()));
             co_return out;
         },
         {},
         intraInRegistru},
        // The wizard's template picker: the subscriber's "contract" templates.
        {"contracte alege template", Veridan3Mod::secretar, [] { return new GenereazaDocumentScreen(Contract{}); },
         [](QWidget *w) {
             // The wizard opens on an empty contract, which is enough for its template step. The
             // entry ties the clock to replies whose path ends in templateuri.php, so another
             // reply that lands during the wait does not move the start of the measure.
             auto *e = static_cast<GenereazaDocumentScreen *>(w);
             return !e->loading() && !e->templateuri().isEmpty();
         },
         QString(),
         [] { return titluriTemplateuri(u"contract"_s); },
         {},
         intraInContracte,
         {},
         "secretar",
         false,
         u"templateuri.php"_s},
        // The registry's value lists side by side, redrawn from a reload of the lists.
        {"registru liste", Veridan3Mod::secretar,
         [] {
             // Cleared before the reload is started. A reload that finished at once would set the
             // flag within the call below, and clearing it afterwards would wipe that out and
             // leave the screen waiting for good.
             listeReincarcate() = false;
             // The panel exists before the reload begins, so it is there to redraw itself when the
             // new lists arrive. With the order turned round, the first frame could be that of a
             // panel built from finished lists.
             auto *panou = new RegistruListePanou(sesiuneRegistru());
             // The lambda is called on the spot and its task handed over to run in the background,
             // as `deschide` cannot wait. It captures nothing on purpose: the closure object dies
             // at the end of this statement, and a coroutine that resumed later would find its
             // captures gone.
             kit::ruleazaFundal([]() -> QCoro::Task<> {
                 co_await sesiuneRegistru().reincarcaListe();
                 // Set after the awaited reload and not when it is sent, so readiness means that
                 // the reply has been handled. If the reload ended in an exception, this line
                 // would not run and the screen would stay unready.
                 listeReincarcate() = true;
             }());
             return panou;
         },
         [](QWidget *) { return listeReincarcate(); },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The bare side reloads the lists too, although the session may already hold some,
             // because its clock needs the arrival of a reply to start from.
             co_await sesiuneRegistru().reincarcaListe();
             QStringList out;
             // Of the value lists the panel shows side by side, only `compartimente` supplies the
             // bare titles. The ratio therefore sets the whole panel against one of its lists.
             for (const ElementLista &e : sesiuneRegistru().liste()->compartimente)
                 out.append(e.denumire);
             co_return out;
         },
         {},
         intraInRegistru},
        // The secretariat's portfolio searches over the volume's school, as they open (no
        // query): the unit's teachers (up to 200) and its pupils (the first 100).
        {"portofoliu cadre", Veridan3Mod::secretar, [] { return new PortofoliuCadreSearchScreen; },
         [](QWidget *w) { return cautareGata(w); },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             // The records sit under "cadre" inside the reply object, while the pupils' search
             // below has them under "elevi". A wrong key would not fail here: it would give an
             // empty array, and so a bare list with no rows.
             const QJsonObject o = co_await ApiService::instance().getCadreLista(QString());
             co_return titluriJson(o.value(u"cadre"_s).toArray(), u"nume_complet"_s);
         }},
        {"portofoliu elevi", Veridan3Mod::secretar, [] { return new PortofoliuElevSearchScreen; },
         [](QWidget *w) { return cautareGata(w); },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             const QJsonObject o = co_await ApiService::instance().searchEleviPortofoliuSec(QString());
             co_return titluriJson(o.value(u"elevi"_s).toArray(), u"nume_complet"_s);
         }},
        {"cadre elevi clasa", Veridan3Mod::catalog, [] { return new ClassDetailScreen(clasaScolii()); },
         [](QWidget *w) {
             auto *e = static_cast<ClassDetailScreen *>(w);
             return !e->stare().loading && !e->stare().elevi.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             // Asks with the same hand-made class the screen was opened on. The row text comes
             // from displayName() of the parsed pupil, so the parsing of the records is part of
             // the bare side's time as well.
             for (const Student &s : co_await cadreApiProvider()->getStudents(clasaScolii()))
                 out.append(s.displayName());
             co_return out;
         },
         intraCaProfesor, {}, scoalaIntrOClasa},
        tabDiriginte<AdreseEleviTab>("diriginte adrese", &CadreApiService::getDiriginteAdrese),
        tabDiriginte<CarnetElevTab>("diriginte carnet elevi", &CadreApiService::getEleviClasa),
        // The class's unexcused absences: one folded heading a pupil, as the tab opens.
        {"diriginte absente", Veridan3Mod::catalog, [] { return new AbsenteNemotivateTab; },
         [](QWidget *w) {
             // The rows of the view's model are counted here, not the records behind them, so the
             // tab is ready once its headings have been built. A class without absences would
             // never meet this condition.
             auto *e = static_cast<AbsenteNemotivateTab *>(w);
             return !e->seIncarca() && e->lista()->model()->rowCount() > 0;
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             // The raw reply goes through eleviAbsente first, which leaves one title for each
             // pupil it returns. That matches the folded tab, where a pupil takes one row however
             // many absences are under the heading.
             for (const QJsonObject &elev : diriginte::eleviAbsente(co_await cadreApiProvider()->getAbsenteNemotivate()))
                 out.append(diriginte::numeElevAbsente(elev));
             co_return out;
         },
         intraCaProfesor, {}, scoalaIntrOClasa},
        // The catalogue administration's pupils: one class of the whole school for the
        // movements and the locks, the whole unit for the e-mail log and the app's use.
        {"administrare miscari", Veridan3Mod::catalog,
         [] { return new TabMiscari(contextAdmin(true), [] {}, nullptr); },
         [](QWidget *w) {
             // The tab is opened with a callback that does nothing and with no parent. The entry
             // names admin_elevi as the reply to time, so another request made by the tab cannot
             // restart the clock once the pupils have arrived.
             auto *e = static_cast<TabMiscari *>(w);
             return !e->stare().loading && !e->stare().elevi.isEmpty();
         },
         QString(),
         titluriEleviAdmin,
         intraCaCatalog, {}, scoalaIntrOClasa, "secretar", false, u"admin_elevi"_s},
        {"administrare blocaj", Veridan3Mod::catalog, [] { return new TabBlocaj(contextAdmin(true), nullptr); },
         [](QWidget *w) {
             // The same pupils and the same context as the movements, but with no reply named:
             // here the last reply to arrive before the list is ready starts the clock.
             auto *e = static_cast<TabBlocaj *>(w);
             return !e->stare().loading && !e->stare().elevi.isEmpty();
         },
         QString(),
         titluriEleviAdmin,
         intraCaCatalog, {}, scoalaIntrOClasa},
        {"administrare emailuri", Veridan3Mod::catalog,
         [] { return new AdminMailuriTab(contextAdmin(false), nullptr); },
         [](QWidget *w) {
             auto *e = static_cast<AdminMailuriTab *>(w);
             return !e->stare().loading && !e->stare().elevi.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             // The query is built after the sign-in, when the titles are asked for, since
             // filtreMailuriUnitate reads the chosen year. The year is part of the filter, so a
             // fixed query made with the list of entries would carry none.
             const QJsonObject d = co_await ApiService::instance().adminMailuri(filtreMailuriUnitate());
             co_return titluriJson(d.value(u"elevi"_s).toArray(), u"nume"_s);
         },
         intraCaCatalog},
        {"administrare aplicatie", Veridan3Mod::catalog,
         [] { return new AdminAplicatieTab(contextAdmin(false), nullptr); },
         [](QWidget *w) {
             auto *e = static_cast<AdminAplicatieTab *>(w);
             return !e->stare().loading && !e->stare().elevi.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             // The class id of 0 asks for the whole unit, in step with contextAdmin(false), which
             // the tab is opened with. With year id 7 the query holds id_an_scolar 7 and id_clasa
             // 0.
             net::Query filtre{{u"id_an_scolar"_s, anScolarProvider().state().idSelectat}, {u"id_clasa"_s, 0}};
             const QJsonObject d = co_await ApiService::instance().adminAplicatie(std::move(filtre));
             co_return titluriJson(d.value(u"elevi"_s).toArray(), u"nume"_s);
         },
         intraCaCatalog},
        // The form tutor's register numbers and parents' contacts over the whole school in one class.
        tabDiriginte<RegistruMatricolTab>("diriginte registru", &CadreApiService::getDiriginteRegistru),
        tabDiriginte<ContacteParintiTab>("diriginte contacte", &CadreApiService::getDiriginteContacte),
        // The demo pupil's page as its teacher opens it: its grades (150 more at volume), drawn
        // with its absences once they follow; its observations come on a request of their own.
        {"cadre note elev", Veridan3Mod::catalog,
         [] {
             // Reads the data pregatesteElevDemo has stored; the requests for the class, subjects
             // and scale were thus answered before the clock matters. Opened without that step,
             // the page would be built for a default-made pupil.
             const ElevDemo &e = elevDemo();
             return new StudentDetailScreen(e.elev, e.clasa, e.discipline, e.valori);
         },
         [](QWidget *w) {
             const elev_detaliu::StudentDetailState &s = static_cast<StudentDetailScreen *>(w)->stare();
             return !s.loading() && !s.grades().isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             QStringList out;
             // A row joins the subject and the mark, for example "Istorie 9". Either may be
             // missing, and the row then keeps the separating space with one half empty instead of
             // being left out.
             for (const Grade &g : co_await cadreApiProvider()->getGrades(1))
                 out.append(g.disciplina.value_or(QString()) + u' ' + g.nota.value_or(QString()));
             // The absences' reply, as the screen awaits it: the clock starts there on both sides.
             co_await cadreApiProvider()->getAbsences(1);
             co_return out;
         },
         intraCaProfesor, pregatesteElevDemo, {}, "secretar", false, u"absences"_s},
        // The school's own staff allocation: its 120 chairs at volume.
        {"incadrare catedre", Veridan3Mod::secretar, [] { return new IncadrareIntroducereScreen; },
         [](QWidget *w) {
             const IncadrareIntroducereScreen::Stare &s = static_cast<IncadrareIntroducereScreen *>(w)->stare();
             return !s.incarcare && !s.catedre.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             // The bare side asks for the chairs alone, while the screen also waits for its
             // lookups. The entry's pair of reply names serves both: whichever of the named
             // replies arrives last before the list is ready sets the start.
             const QJsonObject r = co_await ApiService::instance().incadrareCatedre(anScolarProvider().state().idSelectat);
             QStringList out;
             for (const QJsonValue &v : r.value(u"catedre"_s).toArray())
                 out.append(incadrare::numeAfisat(v.toObject(), false, u"—"_s));
             co_return out;
         },
         // The list waits for the chairs and the lookups, sent together; the formations it asks
         // for after drawing are not its reply.
         intraCaSecretarCuAn, {}, {}, "secretar", false, u"catedre_lista,lookups"_s},
        // A grid by nature: its first frame within 100 ms of its reply.
        {"catalog editor", Veridan3Mod::secretar,
         [] { return new CatalogEditorScreen(demo::kPrimaClasaScoala, u"a I-a C"_s); },
         [](QWidget *w) {
             // Ready when the header is in, not when there are rows: the grid can be drawn from
             // its header on, and a class with no lines would still be a valid frame to time.
             auto *e = static_cast<CatalogEditorScreen *>(w);
             return !e->stare().loading && e->stare().header.has_value();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The summary runs no bare measure for an entry marked as a grid; it puts a default
             // record in its place and prints no ratio. These titles are asked for when this
             // screen is measured by hand with --bare.
             QStringList out;
             const QJsonObject date = co_await ApiService::instance().catOrdineGet(demo::kPrimaClasaScoala);
             for (const QJsonValue &v : date.value(u"profesori"_s).toArray())
                 out.append(v.toObject().value(u"numele_prenumele"_s).toString());
             co_return out;
         },
         {},
         {},
         {},
         "secretar",
         true},
        // The county's services: min(N, 400) units and as many inspectorate accounts.
        {"mru blocare", Veridan3Mod::mru, [] { return new MruBlocarePanel(5, false); },
         [](QWidget *w) {
             auto *e = static_cast<MruBlocarePanel *>(w);
             return !e->stare().incarcare && !e->stare().unitati.isEmpty();
         },
         u"cauta"_s,
         []() -> QCoro::Task<QStringList> {
             // The 5 is the same value the panel is built with; the two have to agree for both
             // sides to list the same units. The entry's "mru" is the account name, used by main's
             // default sign-in because no `intra` is given.
             co_return titluriDin(co_await ApiService::instance().mruUnitati(5), u"unitate"_s);
         },
         {},
         {},
         {},
         "mru"},
        {"mru incadrari", Veridan3Mod::mru, [] { return new MruIncadrariPanel(5, std::nullopt, false); },
         [](QWidget *w) {
             auto *e = static_cast<MruIncadrariPanel *>(w);
             return !e->stare().incarcare && !e->stare().unitati.isEmpty();
         },
         u"cauta"_s,
         []() -> QCoro::Task<QStringList> {
             // The allocations panel is set against the same list of units as the locks panel, so
             // the two entries have the same bare side and their ratios can be compared with each
             // other.
             co_return titluriDin(co_await ApiService::instance().mruUnitati(5), u"unitate"_s);
         },
         {},
         {},
         {},
         "mru"},
        {"isj conturi", Veridan3Mod::isjAdmin, [] { return new IsjAdminScreen; },
         [](QWidget *w) {
             auto *e = static_cast<IsjAdminScreen *>(w);
             // The reply having come is enough here: an account list that is present but empty
             // counts as ready, unlike in the entries that also ask for a record. The optional
             // tells "not yet answered" from "answered with none".
             return e->conturi().has_value() && !e->incarca();
         },
         u"cautaCont"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().isjAdminUtilizatori(), u"userul2"_s);
         },
         {},
         {},
         {},
         "isjadmin"},
        // The county's orders of study documents, two per unit.
        {"isj acte comenzi", Veridan3Mod::isjAdmin, [] { return new IsjActeComenziScreen; },
         [](QWidget *w) { return static_cast<IsjActeComenziScreen *>(w)->stare().comenzi.has_value(); },
         u"cautaUnitatea"_s,
         []() -> QCoro::Task<QStringList> {
             // A row is titled by its unit, so a unit with two orders appears twice. The repeats
             // are kept, since the bare list has to match the number of orders and not the number
             // of units.
             const QJsonObject d = co_await ApiService::instance().isjAdminActeComenzi();
             co_return titluriJson(d.value(u"comenzi"_s).toArray(), u"unitate"_s);
         },
         {},
         {},
         {},
         "isjadmin"},
        // The county's units towards one work.
        {"lucrari unitati", Veridan3Mod::mru, [] { return new TabUnitati(1, u"Necesar salarii"_s); },
         [](QWidget *w) { return !static_cast<TabUnitati *>(w)->incarca(); },
         u"cautaUnitatea"_s,
         []() -> QCoro::Task<QStringList> {
             // The work asked for is number 1, the one the tab is opened on. Readiness in this
             // entry depends only on the end of loading, so a work with no units would be timed as
             // it stands.
             const QJsonObject d = co_await ApiService::instance().mruLucrareUnitati(1);
             co_return titluriJson(d.value(u"unitati"_s).toArray(), u"unitate"_s);
         },
         {},
         {},
         {},
         "mru"},
        // The works' grids stay grids; timed the same way at the volume's sizes: the demo
        // school's fill grid (120 rows) and the county's collected rows (up to 1,000).
        {"lucrari grila", Veridan3Mod::secretar, [] { return new LucrareDetailScreen(1, u"Necesar salarii"_s, false); },
         [](QWidget *w) {
             auto *e = static_cast<LucrareDetailScreen *>(w);
             return !e->stare().loading && !e->stare().randuri.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // Asks for work 1 of the volume's unit. The entry carries the grid mark, so in the
             // summary its first frame is judged against the time limit and the ratio is passed as
             // 0, which cannot exceed the budget.
             co_return titluriDin(co_await ApiService::instance().getLucrareDate(1, demo::kUnitateVolum), u"d1"_s);
         },
         {},
         {},
         {},
         "secretar",
         true},
        {"lucrari date", Veridan3Mod::mru, [] { return new TabDate(1, u"Necesar salarii"_s); },
         [](QWidget *w) {
             // This entry does not set the grid mark, so unlike the fill grid above it is measured
             // against a bare list and takes part in the worst ratio. Rows in the model are
             // required besides the end of loading.
             auto *e = static_cast<TabDate *>(w);
             return !e->incarca() && e->model()->rowCount() > 0;
         },
         u"cautaDate"_s,
         []() -> QCoro::Task<QStringList> {
             const QJsonObject d = co_await ApiService::instance().mruLucrareDate(1);
             QStringList out;
             for (const QJsonValue &v : d.value(u"randuri"_s).toArray())
                 out.append(v.toObject().value(u"d1"_s).toString());
             co_return out;
         },
         {},
         {},
         {},
         "mru"},
        // A big school's timetable: the class list and the first class's grid, one frame.
        {"orar grila", Veridan3Mod::secretar, [] { return new CreareOrarScreen; },
         [](QWidget *w) {
             const CreareOrarScreen::Stare &s = static_cast<CreareOrarScreen *>(w)->stare();
             // Four conditions, because the screen fills in two steps: the classes come first,
             // then the lessons of the first one. Without the pending-requests count and the
             // lessons test, the frame with the class list and an empty grid would be taken for
             // the finished one.
             return !s.loading && s.incarcariClasa == 0 && !s.clase.isEmpty() && !s.lectii.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().genOrarClase(anScolarProvider().state().idSelectat),
                                  u"denumire_clasa"_s);
         },
         {},
         []() -> QCoro::Task<bool> {
             // The ordinary secretary sign-in comes first and the year is loaded here, as the
             // second step. Unlike intraCuAn this does not test the id it gets: it returns true
             // once the load has come back.
             co_await anScolarProvider().load();
             co_return true;
         },
         {},
         "secretar",
         true},
        {"incadrare formatiuni", Veridan3Mod::secretar, [] { return new incadrare_ui::DialogFormatiuni(5, true); },
         [](QWidget *w) {
             // The dialog is shown like any other widget and not run with exec(), so masoara's
             // loop stays in charge and can test this state after each pass.
             const auto &s = static_cast<incadrare_ui::DialogFormatiuni *>(w)->stare();
             return !s.incarcare && !s.formatiuni.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The id 5 is the one the dialog is opened with, and it is written in both places.
             // The entry stops after its titles, so the defaults apply: the secretary's sign-in,
             // the volume data, and a place in the ratio.
             const QJsonObject r = co_await ApiService::instance().incadrareFormatiuni(5);
             QStringList out;
             for (const QJsonValue &v : r.value(u"formatiuni"_s).toArray())
                 out.append(v.toObject().value(u"denumire"_s).toString());
             co_return out;
         }},
        // The chapter III grid: a form of text cells, one frame after its reply.
        {"cert cap iii", Veridan3Mod::secretar, [] { return new CertLingvisticCap3EditorScreen(u"strain"_s); },
         [](QWidget *w) { return !static_cast<CertLingvisticCap3EditorScreen *>(w)->stare().incarca; },
         QString(),
         []() -> QCoro::Task<QStringList> {
             // The service may return no grid at all. An empty object then goes through the same
             // reader, so a missing grid takes the ordinary path instead of needing one of its
             // own; the titles are whatever rows the reader makes of it.
             const std::optional<QJsonObject> grila = co_await ApiService::instance().certLingCap3Get(u"strain"_s);
             QStringList out;
             for (const GrilaCap3::Rand &r : GrilaCap3::citeste(grila.value_or(QJsonObject())).randuri)
                 out.append(r.nivel);
             co_return out;
         },
         {},
         {},
         {},
         "secretar",
         true},
    };
}

} // namespace bench
