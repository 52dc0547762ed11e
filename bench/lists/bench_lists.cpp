// Opens the list screens with N records each (5,000 by default) from the stand-in
// and prints, per screen, the time from the reply's arrival to the first painted frame as a
// ratio to a bare QListView over the same records, the memory the screen added (its heap and
// buffers; the resident total, code pages first run included, goes to the error stream), and
// what a search keystroke costs up to its painted frame; the error stream also gets the worst
// frame of twenty page-downs through the list. Every measure runs in a fresh process of
// its own, so one screen's freed memory does not hide the next one's.
//   bench_lists [--n N] [--repeat K] [--doar A,B]   the summary lines: all screens (or those
//                                          named), each side measured K times (5), medians
//   bench_lists --ecran NAME [--bare]      one measure: "ms <t> kb <m> key <k> rss <r> scroll <s>"
// Build in Release; the figures are wall time on the offscreen platform. To profile only the
// measured part: BENCH_PERF_CTL=ctl.fifo perf record -D -1 --control fifo:ctl.fifo ...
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

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_CALLGRIND 1
#endif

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
#include "screens/documente_word/genereaza_document_screen.h"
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
#include "widgets/celula_text.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"

using namespace Qt::StringLiterals;

namespace {

struct EcranBench
{
    const char *nume;
    Veridan3Mod mod;
    std::function<QWidget *()> deschide;
    std::function<bool(QWidget *)> gata;
    QString cautare;   // the search field's object name; empty: none
    // The same records' titles as the screen's own request gives them, for the bare list.
    std::function<QCoro::Task<QStringList>()> titluri;
    // Signs in for the screen; empty: the secretary in `mod`.
    std::function<QCoro::Task<bool>()> intra = {};
    // A second sign-in the screen needs after the main one (a back office, the registry).
    std::function<QCoro::Task<bool>()> pregateste = {};
    // The stand-in's data for the screen; empty: the volume mode.
    std::function<void(demo::DemoStore &, int)> seed = {};
    // The account the screen is opened under (the county's services have their own).
    const char *utilizator = "secretar";
    // A grid that stays a grid: its goal is its first frame within 100 ms of the reply, so it
    // prints that time and stays out of the lists' ratio.
    bool grila = false;
    // The script (or the action) whose reply the list shows, where the screen asks for more in
    // the background after it or beside it (another reply must not start the clock); several,
    // comma-separated, where the list waits for all of them (the last of them starts it); empty:
    // the last reply.
    QString raspunsListei = {};
};

// The teacher's and form tutor's lists: a whole school of up to 1,500 pupils in one class,
// so that one class list holds them all.
void scoalaIntrOClasa(demo::DemoStore &store, int n)
{
    demo::seedScoala(store, std::min(n, 1500), 1, 120);
}

QCoro::Task<bool> intraCaProfesor()
{
    co_return co_await authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre);
}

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

QStringList numeDin(const QList<QJsonObject> &lista, const QString &cheie)
{
    QStringList out;
    out.reserve(lista.size());
    for (const QJsonObject &o : lista)
        out.append(o.value(cheie).toString());
    return out;
}

QStringList titluriDin(const QList<QJsonObject> &lista, const QString &cheie)
{
    QStringList out;
    out.reserve(lista.size());
    for (const QJsonObject &o : lista)
        out.append(o.value(cheie).toString());
    return out;
}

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
    const std::optional<UserSession> &s = authProvider().state().session;
    if (!s)
        co_return false;
    co_await contracte::ContracteAdminService::_instance().ensureLoggedIn(s->token, s->judetCod);
    co_return true;
}

// The subscriber's own templates' names, of one type only unless `tip` is empty.
QCoro::Task<QStringList> titluriTemplateuri(QString tip)
{
    QStringList out;
    const QList<contracte::TemplatePersonal> l = co_await contracte::TemplateUriService::list();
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

QCoro::Task<bool> intraInRegistru()
{
    co_await sesiuneRegistru().login(u"registru@scoala1-demo.ro"_s, u"demo1234"_s);
    co_return sesiuneRegistru().anAles().has_value();
}

// Set once the registry's lists have come back from their reload.
bool &listeReincarcate()
{
    static bool gata = false;
    return gata;
}

// The secretary in `mod` with the school year chosen (the attendance book's screens and the
// catalogue administration read it).
QCoro::Task<bool> intraCuAn(Veridan3Mod mod)
{
    if (!co_await authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3, mod))
        co_return false;
    co_await anScolarProvider().load();
    co_return anScolarProvider().state().idSelectat > 0;
}

QCoro::Task<bool> intraCaSecretarCuAn()
{
    return intraCuAn(Veridan3Mod::secretar);
}

QCoro::Task<bool> intraCaCatalog()
{
    return intraCuAn(Veridan3Mod::catalog);
}

// A tab of the catalogue administration over the school's one class (the whole school in it),
// or over the whole unit when `clasa` is false.
ContextTab contextAdmin(bool clasa)
{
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
    admin_rapoarte::mail::Filtru f;
    f.idAn = anScolarProvider().state().idSelectat;
    f.toataUnitatea = true;
    const int an = anScolarProvider().state().anSelectat;
    f.perioada.valoare = u"sc:"_s + QString::number(an > 0 ? an : admin_rapoarte::mail::_anScolarAzi(ceas::azi()));
    return admin_rapoarte::mail::_filtre(f, ceas::acum());
}

// The demo pupil as its teacher opens it: its class's subjects and grading scale, read once.
struct ElevDemo
{
    Student elev;
    ClassRoom clasa;
    QList<Subject> discipline;
    QList<GradeValue> valori;
};

ElevDemo &elevDemo()
{
    static ElevDemo e;
    return e;
}

QCoro::Task<bool> pregatesteElevDemo()
{
    ElevDemo &e = elevDemo();
    for (const ClassRoom &c : co_await cadreApiProvider()->getClasses())
        if (c.numar_clasa == 5011)
            e.clasa = c;
    for (const Student &s : co_await cadreApiProvider()->getStudents(e.clasa))
        if (s.id_elevi_siiir == 1)
            e.elev = s;
    e.discipline = co_await cadreApiProvider()->getSubjects();
    e.valori = co_await cadreApiProvider()->getGradeValues();
    co_return e.elev.id_elevi_siiir == 1;
}

// A form tutor's tab over the whole school in one class, its names as `citeste` gives them.
template<typename Tab>
EcranBench tabDiriginte(const char *nume, QCoro::Task<QList<QJsonObject>> (CadreApiService::*citeste)())
{
    return {nume, Veridan3Mod::catalog, [] { return new Tab; },
            [](QWidget *w) {
                auto *e = static_cast<Tab *>(w);
                return !e->seIncarca() && !e->elevi().isEmpty();
            },
            QString(),
            [citeste]() -> QCoro::Task<QStringList> {
                // Read before the first suspension, while the lambda surely lives.
                const auto metoda = citeste;
                const std::shared_ptr<CadreApiService> api = cadreApiProvider();
                co_return numeDin(co_await ((*api).*metoda)(), u"nume_complet"_s);
            },
            intraCaProfesor, {}, scoalaIntrOClasa};
}

// The catalogue administration's pupils of the school's one class.
QCoro::Task<QStringList> titluriEleviAdmin()
{
    co_return numeDin(co_await ApiService::instance().adminElevi(anScolarProvider().state().idSelectat,
                                                                 demo::kPrimaClasaScoala),
                      u"nume_complet"_s);
}

// A portfolio search with its first rows in.
bool cautareGata(QWidget *w)
{
    const PortofoliuCautareSec::Stare &s = static_cast<PortofoliuCautareSec *>(w)->stare();
    return !s.loading && !s.randuri.isEmpty();
}

QList<EcranBench> ecrane()
{
    return {
        {"biblioteca catalog", Veridan3Mod::biblioteca, [] { return new BiblioCatalogScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BiblioCatalogScreen *>(w);
             return !e->incarca() && !e->titluri().isEmpty();
         },
         u"cautareCatalog"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioTitluri(QString()), u"titlu"_s);
         }},
        {"biblioteca clienti", Veridan3Mod::biblioteca, [] { return new BiblioClientiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<BiblioClientiScreen *>(w);
             return !e->stare().incarca && !e->stare().clienti.isEmpty();
         },
         u"cautareClienti"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().biblioClienti(QString()), u"nume_complet"_s);
         }},
        {"biblioteca imprumuturi", Veridan3Mod::biblioteca, [] { return new _TabImprumuturi(ApiService::instance()); },
         [](QWidget *w) {
             auto *e = static_cast<_TabImprumuturi *>(w);
             return !e->stare().incarca && !e->stare().imprumuturi.isEmpty();
         },
         u"cautareImprumuturi"_s,
         []() -> QCoro::Task<QStringList> {
             const std::optional<int> faraClient;
             co_return titluriDin(co_await ApiService::instance().biblioImprumuturi(QString(), faraClient, QString()),
                                  u"denumire_titlu"_s);
         }},
        {"cantina clienti", Veridan3Mod::cantina, [] { return new CantinaClientiScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaClientiScreen *>(w);
             return !e->stare().loading && !e->stare().clienti.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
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
             const QJsonObject data =
                 co_await ApiService::instance().condicaSecPersonalLista(anScolarProvider().state().idSelectat);
             QStringList out;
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
             const QJsonObject data = co_await ApiService::instance().condicaSecSituatie(
                 u"2025-09-01"_s, u"2026-08-31"_s, anScolarProvider().state().idSelectat);
             QStringList out;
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
             const QList<ForumTema> teme = co_await forumApiProvider()->getTeme(QString(), std::nullopt);
             QStringList out;
             for (const ForumTema &t : teme)
                 out.append(t.titlu);
             co_return out;
         },
         []() -> QCoro::Task<bool> {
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
             return !e->loading() && !e->registru().value(u"miscari"_s).toArray().isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             const QDate azi = QDate::currentDate();
             const QJsonObject r = co_await ApiService::instance().cantinaRegistruCasa(
                 QDate(azi.year(), azi.month(), 1).toString(Qt::ISODate), azi.toString(Qt::ISODate));
             co_return titluriJson(r.value(u"miscari"_s).toArray(), u"descriere"_s);
         }},
        {"cantina furnizori", Veridan3Mod::cantina, [] { return new CantinaFurnizoriScreen; },
         [](QWidget *w) {
             auto *e = static_cast<CantinaFurnizoriScreen *>(w);
             return !e->stare().loading && !e->stare().furnizori.isEmpty();
         },
         u"cautare"_s,
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaFurnizori(QString()), u"denumire"_s);
         }},
        {"cantina ingrediente", Veridan3Mod::cantina, [] { return new _IngredienteTab; },
         [](QWidget *w) {
             auto *e = static_cast<_IngredienteTab *>(w);
             return !e->stare().loading && !e->stare().ingrediente.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaIngrediente(), u"denumire"_s);
         }},
        // The stock forms' ingredient picker, opened on its own: every ingredient until a key is typed.
        {"cantina alege ingredient", Veridan3Mod::cantina, [] { return new _IngredientPicker(nullptr); },
         [](QWidget *w) {
             auto *e = static_cast<_IngredientPicker *>(w);
             return !e->stare().loading && !e->stare().ingrediente.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaIngrediente(QString()), u"denumire"_s);
         }},
        {"cantina intrari stoc", Veridan3Mod::cantina, [] { return new _IntrariTab; },
         [](QWidget *w) {
             auto *e = static_cast<_IntrariTab *>(w);
             return !e->stare().loading && !e->stare().intrari.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaIntrari(), u"furnizor"_s);
         }},
        {"cantina retete", Veridan3Mod::cantina, [] { return new _ReteteTab; },
         [](QWidget *w) {
             auto *e = static_cast<_ReteteTab *>(w);
             return !e->stare().loading && !e->stare().retete.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriJson(co_await ApiService::instance().cantinaRetete(), u"denumire"_s);
         }},
        {"cantina meniuri", Veridan3Mod::cantina, [] { return new _MeniuriTab; },
         [](QWidget *w) {
             auto *e = static_cast<_MeniuriTab *>(w);
             return !e->stare().loading && !e->stare().meniuri.isEmpty();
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
             const QList<int> ani = co_await ApiService::instance().registruGimnazialAni();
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
             const int idAnul = sesiuneRegistru().anAles()->idAnul;
             const std::function<QCoro::Task<PaginaDocumente>(RegistruApi &)> operatie = [idAnul](RegistruApi &api) {
                 return api.documente(QString(), idAnul, 1, u"toate"_s);
             };
             const PaginaDocumente p = co_await sesiuneRegistru().apel<PaginaDocumente>(operatie);
             QStringList out;
             for (const DocumentRegistru &d : p.documente)
                 out.append(d.emitent.value_or(QString()));
             co_return out;
         },
         {},
         intraInRegistru},
        // The wizard's template picker: the subscriber's "contract" templates.
        {"contracte alege template", Veridan3Mod::secretar, [] { return new GenereazaDocumentScreen(Contract{}); },
         [](QWidget *w) {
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
             listeReincarcate() = false;
             auto *panou = new RegistruListePanou(sesiuneRegistru());
             kit::ruleazaFundal([]() -> QCoro::Task<> {
                 co_await sesiuneRegistru().reincarcaListe();
                 listeReincarcate() = true;
             }());
             return panou;
         },
         [](QWidget *) { return listeReincarcate(); },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_await sesiuneRegistru().reincarcaListe();
             QStringList out;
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
             auto *e = static_cast<AbsenteNemotivateTab *>(w);
             return !e->seIncarca() && e->lista()->model()->rowCount() > 0;
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             QStringList out;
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
             auto *e = static_cast<TabMiscari *>(w);
             return !e->stare().loading && !e->stare().elevi.isEmpty();
         },
         QString(),
         titluriEleviAdmin,
         intraCaCatalog, {}, scoalaIntrOClasa, "secretar", false, u"admin_elevi"_s},
        {"administrare blocaj", Veridan3Mod::catalog, [] { return new TabBlocaj(contextAdmin(true), nullptr); },
         [](QWidget *w) {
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
             auto *e = static_cast<CatalogEditorScreen *>(w);
             return !e->stare().loading && e->stare().header.has_value();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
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
             co_return titluriDin(co_await ApiService::instance().mruUnitati(5), u"unitate"_s);
         },
         {},
         {},
         {},
         "mru"},
        {"isj conturi", Veridan3Mod::isjAdmin, [] { return new IsjAdminScreen; },
         [](QWidget *w) {
             auto *e = static_cast<IsjAdminScreen *>(w);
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
             co_return titluriDin(co_await ApiService::instance().getLucrareDate(1, demo::kUnitateVolum), u"d1"_s);
         },
         {},
         {},
         {},
         "secretar",
         true},
        {"lucrari date", Veridan3Mod::mru, [] { return new TabDate(1, u"Necesar salarii"_s); },
         [](QWidget *w) {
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
             return !s.loading && s.incarcariClasa == 0 && !s.clase.isEmpty() && !s.lectii.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
             co_return titluriDin(co_await ApiService::instance().genOrarClase(anScolarProvider().state().idSelectat),
                                  u"denumire_clasa"_s);
         },
         {},
         []() -> QCoro::Task<bool> {
             co_await anScolarProvider().load();
             co_return true;
         },
         {},
         "secretar",
         true},
        {"incadrare formatiuni", Veridan3Mod::secretar, [] { return new incadrare_ui::DialogFormatiuni(5, true); },
         [](QWidget *w) {
             const auto &s = static_cast<incadrare_ui::DialogFormatiuni *>(w)->stare();
             return !s.incarcare && !s.formatiuni.isEmpty();
         },
         QString(),
         []() -> QCoro::Task<QStringList> {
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

// Tells a waiting `perf record --control` to sample (or stop), when one is given.
void perf(const char *comanda)
{
    static QFile *fifo = [] {
        const QString cale = qEnvironmentVariable("BENCH_PERF_CTL");
        auto *f = cale.isEmpty() ? nullptr : new QFile(cale);
        if (f && !f->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            delete f;
            f = nullptr;
        }
        return f;
    }();
    if (fifo)
        fifo->write(comanda);
}

// Under `valgrind --tool=callgrind --instr-atstart=no`, counts what the timed window holds:
// from the last reply event to the first frame (each reply event starts the count again, as it
// restarts the clock). Instruction counts stay comparable on a busy machine.
void callgrind([[maybe_unused]] bool pornit)
{
#ifdef BENCH_CALLGRIND
    static bool activ = false;
    static bool terminat = false;
    if (pornit && !terminat) {
        if (!activ)
            CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
        activ = true;
    } else if (!pornit && activ) {
        CALLGRIND_DUMP_STATS_AT("first frame");
        CALLGRIND_STOP_INSTRUMENTATION;
        activ = false;
        terminat = true;
    }
#endif
}

// The same for the search keystroke, in a second dump ("keystroke"): from the key to its frame.
void callgrindTasta([[maybe_unused]] bool pornit)
{
#ifdef BENCH_CALLGRIND
    if (pornit) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    } else {
        CALLGRIND_DUMP_STATS_AT("keystroke");
        CALLGRIND_STOP_INSTRUMENTATION;
    }
#endif
}

// The widgets painted so far.
int &picturi()
{
    static int n = 0;
    return n;
}

// The moment the client last handled an event of a network reply: the reply's arrival.
class CeasRaspuns final : public QObject
{
public:
    explicit CeasRaspuns(const QString &scripturi) : m_scripturi(scripturi.split(u',', Qt::SkipEmptyParts))
    {
        m_ceas.start();
    }
    qint64 acum() const { return m_ceas.nsecsElapsed(); }
    qint64 ultimRaspuns() const { return m_ultim; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++picturi();
        // The reply's own deleteLater comes after the screen has handled it: not its arrival. Nor
        // are the children a new reply gets while it is made: a request the screen sends after
        // drawing its list (a background load) would otherwise start the clock after that work.
        auto *raspuns = qobject_cast<QNetworkReply *>(o);
        const bool sosire = e->type() != QEvent::DeferredDelete && e->type() != QEvent::ChildAdded
            && e->type() != QEvent::ChildPolished && e->type() != QEvent::ChildRemoved;
        if (sosire && raspuns && listei(raspuns->url())) {
            m_ultim = m_ceas.nsecsElapsed();
            perf("enable\n");   // the client's work from the reply on, not the stand-in's before it
            callgrind(true);
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool listei(const QUrl &url) const
    {
        if (m_scripturi.isEmpty())
            return true;
        const QString actiune = QUrlQuery(url).queryItemValue(u"action"_s);
        return std::any_of(m_scripturi.cbegin(), m_scripturi.cend(), [&](const QString &script) {
            return url.path().endsWith(script) || actiune == script;
        });
    }

    QStringList m_scripturi;
    QElapsedTimer m_ceas;
    qint64 m_ultim = 0;
};

template<typename T>
T asteapta(QCoro::Task<T> task)
{
    std::optional<T> rezultat;
    QEventLoop loop;
    auto ruleaza = [&]() -> QCoro::Task<> {
        rezultat.emplace(co_await std::move(task));
        loop.quit();
    };
    auto t = ruleaza();
    if (!rezultat)
        loop.exec();
    return std::move(*rezultat);
}

// The frame the event loop paints next: the pending layouts, then the paint of what they and
// the reply made dirty (the window's update request is a posted event too). A repaint of the
// whole window would also count the bars and buttons the reply never touched.
void deseneaza(QWidget *fereastra)
{
    const int inainte = picturi();
    QCoreApplication::sendPostedEvents();
    // A layout run by the first pass may have asked for one more paint.
    QCoreApplication::sendPostedEvents();
    // Nothing was left to paint: the whole window then, so that no measure gets a free frame.
    if (picturi() == inainte)
        fereastra->repaint();
}

// The worst frame of twenty page-downs through the screen's longest visible list: how
// smoothly it scrolls. -1 when the screen shows no list that scrolls.
double derulare(QWidget *fereastra)
{
    QAbstractItemView *lista = nullptr;
    for (QAbstractItemView *v : fereastra->findChildren<QAbstractItemView *>())
        if (v->isVisible() && v->model()
            && (!lista || v->model()->rowCount() > lista->model()->rowCount()))
            lista = v;
    if (!lista || lista->verticalScrollBar()->maximum() == 0)
        return -1;
    QElapsedTimer ceas;
    double cel = 0;
    for (int i = 0; i < 20; ++i) {
        ceas.start();
        QScrollBar *bara = lista->verticalScrollBar();
        bara->setValue(bara->value() + bara->pageStep());
        deseneaza(fereastra);
        cel = std::max(cel, ceas.nsecsElapsed() / 1e6);
    }
    return cel;
}

int masoara(const EcranBench &e, bool bare)
{
    CeasRaspuns ceas(e.raspunsListei);
    qApp->installEventFilter(&ceas);
    const long inainte = bench::anonRssKb();
    const long inainteRss = bench::currentRssKb();
    std::unique_ptr<QWidget> fereastra;
    double ms = 0;
    double tasta = -1;
    long kb = 0;
    long rss = 0;
    double scroll = -1;
    // What opening the list added, read once its first frame is painted.
    const auto memorie = [&] {
        kb = bench::anonRssKb() - inainte;
        rss = bench::currentRssKb() - inainteRss;
    };
    if (bare) {
        // Shown empty first, as a screen is while its request runs; then filled.
        auto *vedere = new QListView;
        fereastra.reset(vedere);
        auto *model = new QStringListModel(vedere);
        vedere->setUniformItemSizes(true);
        vedere->setModel(model);
        vedere->resize(1000, 700);
        vedere->show();
        deseneaza(vedere);
        const QStringList titluri = asteapta(e.titluri());
        const qint64 t0 = ceas.ultimRaspuns();
        model->setStringList(titluri);
        // A view lays its rows out from a timer after a reset, so the frame would paint an
        // empty viewport; the card lists lay theirs out at once, and so does this one.
        vedere->doItemsLayout();
        deseneaza(vedere);
        ms = (ceas.acum() - t0) / 1e6;
        callgrind(false);
        memorie();
    } else {
        fereastra.reset(e.deschide());
        fereastra->resize(1000, 700);
        fereastra->show();
        while (!e.gata(fereastra.get()))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Read before the frame: a later reply handled inside it must not restart the clock.
        const qint64 t0 = ceas.ultimRaspuns();
        deseneaza(fereastra.get());
        ms = (ceas.acum() - t0) / 1e6;
        callgrind(false);
        memorie();
        scroll = derulare(fereastra.get());
        if (!e.cautare.isEmpty()) {
            auto *camp = fereastra->findChild<QLineEdit *>(e.cautare);
            camp->setFocus();
            callgrindTasta(true);
            const qint64 t = ceas.acum();
            QTest::keyClick(camp, Qt::Key_A);
            deseneaza(fereastra.get());
            tasta = (ceas.acum() - t) / 1e6;
            callgrindTasta(false);
        }
    }
    perf("disable\n");
    std::printf("ms %.2f kb %ld key %.3f rss %ld scroll %.2f\n", ms, kb, tasta, rss, scroll);
    return 0;
}

// A running client has drawn cards and tables long before a 5,000-row list opens, so the
// glyphs of their faces are already rasterized: drawn here once, for the screen and the bare
// list alike, they stay out of both measures.
void incalzesteLiterele()
{
    const QString litere = u"AĂÂBCDEFGHIÎJKLMNOPQRSȘŞTȚŢUVWXYZ aăâbcdefghiîjklmnopqrsșştțţuvwxyz 0123456789 .,:;-/()%·—"_s;
    kit::RandCard rand;
    rand.titlu = litere;
    rand.titluBold = true;
    rand.subtitlu = litere;
    rand.dreapta = litere.left(12);
    rand.chip = litere.left(12);
    rand.insigna = u"AB"_s;
    rand.linii.append({litere});
    rand.linii.append({litere, QColor(0xFF757575), true});
    rand.insigne.append({litere.left(20)});
    kit::RandCard simplu = rand;
    simplu.titluBold = false;
    kit::RandCard sectiune;
    sectiune.titlu = litere;
    sectiune.titluSectiune = true;
    QList<kit::RandCard> randuri{rand, simplu, sectiune};
    // The chip, the right-hand figure and the badges hold short texts: each slice of the
    // alphabet goes through them, so their small letters and digits are drawn too.
    for (qsizetype i = 0; i < litere.size(); i += 12) {
        kit::RandCard felie = simplu;
        felie.dreapta = litere.mid(i, 12);
        felie.chip = felie.dreapta;
        felie.insigne.clear();
        felie.insigne.append({felie.dreapta});
        randuri.append(felie);
    }
    kit::ListaCarduri lista;
    lista.resize(2400, 3000);
    lista.setRanduri(randuri);
    QStringListModel model(QStringList{litere});
    QListView vedere;
    vedere.setModel(&model);
    vedere.resize(2400, 100);
    // A table's cells and its bold header, plain and bold, in the theme's table faces.
    QStandardItemModel celule(2, 1);
    celule.setHorizontalHeaderLabels({litere});
    celule.setItem(0, 0, new QStandardItem(litere));
    auto *bold = new QStandardItem(litere);
    QFont f = bold->font();
    f.setBold(true);
    bold->setFont(f);
    celule.setItem(1, 0, bold);
    QTableView tabel;
    tabel.setModel(&celule);
    kit::celuleText(&tabel);
    tabel.resize(2400, 200);
    tabel.setColumnWidth(0, 2300);
    // A drop-down and a text field: the sign-in form has shown both before any list opens, so
    // the inputs' face and the theme's drop-down arrow (the first picture of its kind loads the
    // icon plugin) are ready too.
    QWidget campuri;
    auto *coloana = new QVBoxLayout(&campuri);
    auto *alegere = new QComboBox(&campuri);
    alegere->addItem(litere);
    coloana->addWidget(alegere);
    coloana->addWidget(new QLineEdit(litere, &campuri));
    // A window not yet exposed drops its paints: wait for each, or nothing is drawn.
    for (QWidget *w : std::initializer_list<QWidget *>{&lista, &vedere, &tabel, &campuri}) {
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            std::fprintf(stderr, "warm-up window not exposed\n");
    }
    QCoreApplication::sendPostedEvents();
    lista.repaint();
    vedere.repaint();
    tabel.repaint();
    campuri.repaint();
}

struct Masura
{
    double ms = -1;
    long kb = 0;
    double tasta = -1;
    long rss = 0;
    double scroll = -1;
};

std::optional<Masura> copil(const QString &ecran, bool bare, int n)
{
    QProcess p;
    QStringList args{u"--ecran"_s, ecran, u"--n"_s, QString::number(n)};
    if (bare)
        args << u"--bare"_s;
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray &linie : p.readAllStandardOutput().split('\n')) {
        Masura m;
        if (std::sscanf(linie.constData(), "ms %lf kb %ld key %lf rss %ld scroll %lf", &m.ms, &m.kb, &m.tasta, &m.rss,
                        &m.scroll)
            == 5)
            return m;
    }
    return std::nullopt;
}

// Each figure's median over the runs; the scroll frame is the worst of them all.
Masura mediana(QList<Masura> runde)
{
    const auto mijloc = [&](auto camp) {
        std::sort(runde.begin(), runde.end(), [&](const Masura &a, const Masura &b) { return a.*camp < b.*camp; });
        return runde[runde.size() / 2].*camp;
    };
    Masura m;
    m.ms = mijloc(&Masura::ms);
    m.kb = mijloc(&Masura::kb);
    m.tasta = mijloc(&Masura::tasta);
    m.rss = mijloc(&Masura::rss);
    for (const Masura &r : runde)
        m.scroll = std::max(m.scroll, r.scroll);
    return m;
}

// The stand-in for one measure runs in a child process: its seeded records and the replies it
// builds would otherwise count as the screen's memory. Returns the stand-in's address.
std::optional<QString> porneste(const QString &ecran, int argc, char **argv)
{
    int n = 5000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--n") == 0)
            n = std::atoi(argv[i + 1]);
    int tub[2];
    if (pipe(tub) != 0)
        return std::nullopt;
    const pid_t parinte = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(tub[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parinte)
            _exit(0);
        QCoreApplication app(argc, argv);
        QStandardPaths::setTestModeEnabled(true);
        demo::DemoServer server;
        for (const EcranBench &e : ecrane())
            if (QString::fromUtf8(e.nume) == ecran) {
                if (e.seed)
                    e.seed(server.store(), n);
                else
                    demo::seedVolum(server.store(), n);
            }
        server.start(0);
        const QByteArray adresa = server.baseUrl().toUtf8() + '\n';
        if (write(tub[1], adresa.constData(), size_t(adresa.size())) != adresa.size())
            _exit(1);
        close(tub[1]);
        _exit(app.exec());
    }
    close(tub[1]);
    QByteArray adresa;
    char buf[256];
    ssize_t citit = 0;
    while (!adresa.contains('\n') && (citit = read(tub[0], buf, sizeof buf)) > 0)
        adresa.append(buf, citit);
    close(tub[0]);
    if (!adresa.contains('\n'))
        return std::nullopt;
    return QString::fromUtf8(adresa.trimmed());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One measure: the stand-in first, in a process of its own.
    QString adresa;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--ecran") == 0) {
            const std::optional<QString> a = porneste(QString::fromUtf8(argv[i + 1]), argc, argv);
            if (!a)
                return 4;
            adresa = *a;
        }
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    const qsizetype iN = args.indexOf(u"--n"_s);
    const int n = iN >= 0 && iN + 1 < args.size() ? args.at(iN + 1).toInt() : 5000;
    const qsizetype iEcran = args.indexOf(u"--ecran"_s);

    if (iEcran < 0 || iEcran + 1 >= args.size()) {
        // One run of a measure swings by a third on a virtual machine: each side is measured
        // `--repeat` times, interleaved, and the medians compared.
        const qsizetype iRepeta = args.indexOf(u"--repeat"_s);
        const int repeta = std::max(1, iRepeta >= 0 && iRepeta + 1 < args.size() ? args.at(iRepeta + 1).toInt() : 5);
        const qsizetype iDoar = args.indexOf(u"--doar"_s);
        const QStringList doar = iDoar >= 0 && iDoar + 1 < args.size() ? args.at(iDoar + 1).split(u',') : QStringList();
        double cel = 0;
        int numar = 0;
        for (const EcranBench &e : ecrane()) {
            const QString nume = QString::fromUtf8(e.nume);
            if (!doar.isEmpty() && !doar.contains(nume))
                continue;
            QList<Masura> runde;
            QList<Masura> rundeBare;
            for (int i = 0; i < repeta; ++i) {
                const std::optional<Masura> a = copil(nume, false, n);
                const std::optional<Masura> b = e.grila ? std::optional<Masura>(Masura{}) : copil(nume, true, n);
                if (!a || !b)
                    break;
                runde.append(*a);
                rundeBare.append(*b);
            }
            if (runde.size() < repeta) {
                std::printf("%s: failed\n", e.nume);
                continue;
            }
            const Masura ecran = mediana(runde);
            if (e.grila) {
                std::printf("%s: first frame %.1f ms memory %.1f MB (grid)\n", e.nume, ecran.ms, ecran.kb / 1024.0);
                continue;
            }
            const Masura gol = mediana(rundeBare);
            const double ratio = ecran.ms / std::max(gol.ms, 0.01);
            double minim = 1e9;
            double maxim = 0;
            for (qsizetype i = 0; i < runde.size(); ++i) {
                const double r = runde[i].ms / std::max(rundeBare[i].ms, 0.01);
                minim = std::min(minim, r);
                maxim = std::max(maxim, r);
            }
            cel = std::max(cel, ratio);
            ++numar;
            std::fprintf(stderr,
                         "%s: %.1f ms (bare QListView %.1f ms), %ld kB (bare %ld kB), resident %ld kB (bare %ld kB), "
                         "worst scroll frame %.1f ms, ratio of single runs %.2f-%.2f (%d runs)\n",
                         e.nume, ecran.ms, gol.ms, ecran.kb, gol.kb, ecran.rss, gol.rss, ecran.scroll, minim, maxim,
                         repeta);
            const QString tasta = ecran.tasta < 0 ? u"-"_s : QString::number(ecran.tasta, 'f', 2);
            std::printf("%s: ratio %.2f memory %.1f MB keystroke %s ms\n", e.nume, ratio, ecran.kb / 1024.0,
                        qPrintable(tasta));
            std::fflush(stdout);
        }
        std::printf("lists: %d screens, worst ratio %.2f\n", numar, cel);
        return 0;
    }

    const QString nume = args.at(iEcran + 1);
    for (const EcranBench &e : ecrane()) {
        if (QString::fromUtf8(e.nume) != nume)
            continue;
        startup::applyTheme(app);
        // The icon face is read at the client's first icon, long before any list opens: not
        // a list's cost. It is read once for each pixel size, and the bars, cards and buttons
        // of any screen shown before have drawn the kit's usual sizes.
        for (const int marime : {16, 18, 20, 22, 24})
            [[maybe_unused]] const QPixmap icon = kit::pixmapPictograma(u"check"_s, Qt::black, marime);
        incalzesteLiterele();
        QTemporaryDir dir;
        platform::setAppSettingsFile(dir.filePath(u"veridan3.ini"_s));
        platform::appSettings().setValue(u"server_base_url"_s, adresa);
        const bool intrat = e.intra ? asteapta(e.intra())
                                    : asteapta(authProvider().loginDirect(QString::fromUtf8(e.utilizator),
                                                                          u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                                          e.mod));
        if (!intrat)
            return 2;
        if (e.pregateste && !asteapta(e.pregateste()))
            return 3;
        return masoara(e, args.contains(u"--bare"_s));
    }
    return 1;
}
