#include "app/router_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmapCache>
#include <QPointer>


#include "core/router.h"
#include "screens/administrare/administrare_catalog_screen.h"
#include "screens/administrare/parole_acces_screen.h"
#include "screens/biblioteca/biblioteca_screen.h"
#include "screens/burse/burse_screen.h"
#include "screens/cadre/home_cadre_screen.h"
#include "screens/cadre_la_clase/an_studiu_cataloage_screen.h"
#include "screens/cadre_la_clase/cadre_la_clase_screen.h"
#include "screens/cadre_la_clase/catalog_editor_screen.h"
#include "screens/cadre_la_clase/corespondenta_email_screen.h"
#include "screens/cadre_la_clase/informare_elevi_screen.h"
#include "screens/cantina/cantina_hub_screen.h"
#include "screens/cataloage/cataloage_screen.h"
#include "screens/cert_competente/cert_competente_hub_screen.h"
#include "screens/condica/condica_admin_screen.h"
#include "screens/condica/condica_locatii_screen.h"
#include "screens/condica/condica_screen.h"
#include "screens/condica/pontaj_plata_cu_ora_screen.h"
#include "screens/contabilitate/contabilitate_screen.h"
#include "screens/contracte_modul/contracte_module_entry.h"
#include "screens/curriculum/curriculum_screen.h"
#include "screens/diplome/diplome_bac_screen.h"
#include "screens/documente_word/scim_screen.h"
#include "screens/elev/home_elev_screen.h"
#include "screens/foi_matricole/baza_proprie_screen.h"
#include "screens/foi_matricole/foaie_matricola_editor_screen.h"
#include "screens/foi_matricole/foi_matricole_lista_screen.h"
#include "screens/foi_matricole/template_manager_screen.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/incadrare/incadrare_screen.h"
#include "screens/invoiri/invoiri_screen.h"
#include "screens/isj_admin/isj_admin_hub_screen.h"
#include "screens/login/login_screen.h"
#include "screens/lucrari/lucrare_detail_screen.h"
#include "screens/lucrari/lucrari_screen.h"
#include "screens/meniu/meniu_grup_screen.h"
#include "screens/meniu/meniu_screen.h"
#include "screens/mru/mru_screen.h"
#include "screens/orar/creare_orar_screen.h"
#include "screens/portofoliu/portofoliu_cadre_detalii_screen.h"
#include "screens/portofoliu/portofoliu_cadre_search_screen.h"
#include "screens/portofoliu/portofoliu_elev_detalii_screen.h"
#include "screens/portofoliu/portofoliu_elev_search_screen.h"
#include "screens/portofoliu/portofoliu_stadiu_screen.h"
#include "screens/rapoarte/rapoarte_secretar_screen.h"
#include "screens/registre/registru_gimnazial_screen.h"
#include "screens/registre/registru_liceal_screen.h"
#include "screens/registru/registru_screen.h"
#include "screens/secretariat/secretariat_documente_screen.h"
#include "screens/statistici/import_bac_screen.h"
#include "screens/statistici/import_stat400_screen.h"
#include "screens/statistici/situatii_statistice_screen.h"
#include "sport/etichete.h"
#include "widgets/deschide_pagina.h"
#include "widgets/garda_modificari.h"
#include "widgets/pagina_in_lucru.h"
#include "widgets/reguli_tastatura.h"

using namespace Qt::StringLiterals;

RouterView::RouterView(Router &router, QWidget *parent) : QStackedWidget(parent), m_router(router)
{
    setObjectName(u"routerFace"_s);
    connect(&m_router, &Router::changed, this, [this] { _sincronizeaza(); });
    kit::pazestePagini(m_router, [this](quint64 cheie) -> QWidget * {
        const qsizetype i = m_keys.indexOf(cheie);
        return i < 0 ? nullptr : widget(static_cast<int>(i));
    });
    _sincronizeaza();
}

RouterView::~RouterView()
{
    m_router.setGardaPlecare({});
}

void RouterView::keyPressEvent(QKeyEvent *event)
{
    const bool esc = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    const bool altStanga = event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier;
    if ((esc || altStanga) && m_router.canPop()) {
        event->accept();
        m_router.pop();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

namespace {

// The menus read the county's wording live and redraw when it changes.
template<typename Menu>
Menu *cuEticheteTenant(Menu *menu)
{
    const auto etichete = [] {
        return MeniuEtichete{[](const QString &cheie) { return etichetePod().state().t(cheie); },
                             [](const QString &cheie) { return etichetePod().state().eAscuns(cheie); }};
    };
    menu->setEtichete(etichete());
    etichetePod().watch(menu, [menu, etichete](const Etichete &) { menu->setEtichete(etichete()); });
    return menu;
}

// A path whose module is not built yet: the common bar with the screen's name.
QWidget *paginaRutaInLucru(const QString &ecran, const QString &cale, QWidget *parent)
{
    return new kit::PaginaInLucru(ecran, u"Ecranul „"_s + ecran + u"” ("_s + cale + u") nu este încă disponibil."_s,
                                  kit::PaginaInLucru::Bara::Comuna, parent);
}

// What Qt keeps for pages that left: a day of opening screens must not grow the client.
void uitaPaginileInchise(bool stivaInlocuita)
{
    // The styles keep what they drew keyed by the widget's palette, and a widget with a style
    // sheet of its own gets a palette of its own: a closed page's pixmaps are never asked for
    // again, and the page shown draws its own once more.
    QPixmapCache::clear();
    // The style sheet never forgets the rules it worked out for the widgets it leaves alone (a
    // combo box's popup, a scroll area's viewport): setting it again drops them. Only when the
    // whole stack is replaced, as every live widget is styled anew.
    if (stivaInlocuita && !qApp->styleSheet().isEmpty())
        qApp->setStyleSheet(qApp->styleSheet());
}

} // namespace

QWidget *RouterView::buildPage(const RouterPage &page, QWidget *parent)
{
    if (page.direct) {
        if (QWidget *widget = page.direct(parent))
            return widget;
    }
    if (!page.match.isValid())
        return paginaRutaInLucru(u"Pagină inexistentă"_s, page.location, parent);
    const QString &pattern = page.match.pattern;
    if (pattern == u"/login")
        return new LoginScreen(parent);
    if (pattern == u"/meniu")
        return cuEticheteTenant(new MeniuScreen(parent));
    if (pattern == u"/grup-isj")
        return cuEticheteTenant(new MeniuGrupScreen(u"isj"_s, parent));
    if (pattern == u"/grup-administrare")
        return cuEticheteTenant(new MeniuGrupScreen(u"administrare"_s, parent));
    if (pattern == u"/registru")
        return new RegistruScreen(parent);
    if (pattern == u"/mru")
        return new MruScreen(parent);
    if (pattern == u"/isj-admin")
        return new IsjAdminHubScreen(parent);
    if (pattern == u"/curriculum")
        return new CurriculumScreen(parent);
    if (pattern == u"/contabilitate")
        return new ContabilitateScreen(parent);
    if (pattern == u"/lucrari")
        return new LucrariScreen(parent);
    if (pattern == u"/lucrari/:id") {
        const route_args::LucrareDetail args = route_args::lucrareDetail(page.match, page.extra);
        return new LucrareDetailScreen(args.id, args.titlu, args.readonly, parent);
    }
    if (pattern == u"/burse")
        return new BurseScreen(parent);
    if (pattern == u"/cadre")
        return new HomeCadreScreen(parent);
    if (pattern == u"/elev")
        return new HomeElevScreen(parent);
    if (pattern == u"/secretariat-documente")
        return new SecretariatDocumenteScreen(parent);
    if (pattern == u"/foi-matricole")
        return new FoiMatricoleListaScreen(parent);
    if (pattern == u"/cadre-la-clase")
        return new CadreLaClaseScreen(parent);
    if (pattern == u"/diplome-bac")
        return new DiplomeBacScreen(parent);
    if (pattern == u"/administrare-catalog")
        return new AdministrareCatalogScreen(parent);
    if (pattern == u"/biblioteca")
        return new BibliotecaScreen(parent);
    if (pattern == u"/parole-acces")
        return new ParoleAccesScreen(parent);
    if (pattern == u"/rapoarte-secretar")
        return new RapoarteSecretarScreen(parent);
    if (pattern == u"/foi-matricole/baza-proprie")
        return new BazaProprieScreen(parent);
    if (pattern == u"/foi-matricole/templates")
        return new TemplateManagerScreen(parent);
    if (pattern == u"/foi-matricole/:id") {
        const route_args::FoaieMatricola args = route_args::foaieMatricola(page.match);
        return new FoaieMatricolaEditorScreen(args.id, NivelFM::dinText(args.nivel), args.deschidePdf,
                                              args.includeXiii, parent);
    }
    if (pattern == u"/registru-gimnazial")
        return new RegistruGimnazialScreen(parent);
    if (pattern == u"/registru-liceal")
        return new RegistruLicealScreen(parent);
    if (pattern == u"/situatii-statistice")
        return new SituatiiStatisticeScreen(parent);
    if (pattern == u"/import-bac")
        return new ImportBacScreen(parent);
    if (pattern == u"/import-stat400")
        return new ImportStat400Screen(parent);
    if (pattern == u"/corespondenta-email")
        return new CorespondentaEmailScreen(parent);
    if (pattern == u"/informare-elevi")
        return new InformareEleviScreen(parent);
    if (pattern == u"/cataloage")
        return new CataloageScreen(parent);
    if (pattern == u"/an-studiu-cataloage")
        return new AnStudiuCataloageScreen(parent);
    if (pattern == u"/catalog-editor") {
        const route_args::CatalogEditor args = route_args::catalogEditor(page.extra);
        return new CatalogEditorScreen(args.id, args.titlu, parent);
    }
    if (pattern == u"/certificate-competente")
        return new CertCompetenteHubScreen(parent);
    if (pattern == u"/cantina")
        return new CantinaHubScreen(parent);
    if (pattern == u"/contracte")
        return new ContracteModuleEntry(parent);
    if (pattern == u"/scim")
        return new ScimScreen(parent);
    if (pattern == u"/creare-orar")
        return new CreareOrarScreen(parent);
    if (pattern == u"/incadrare-introducere")
        return new IncadrareIntroducereScreen(std::nullopt, std::nullopt, parent);
    if (pattern == u"/incadrare")
        return new IncadrareScreen(route_args::incadrareTip(page.extra), parent);
    if (pattern == u"/condica-admin")
        return new CondicaAdminScreen(parent);
    if (pattern == u"/condica-locatii")
        return new CondicaLocatiiScreen(false, parent);
    if (pattern == u"/condica")
        return new CondicaScreen(parent);
    if (pattern == u"/pontaj-plata-cu-ora")
        return new PontajPlataCuOraScreen(parent);
    if (pattern == u"/invoiri-cadre")
        return new InvoiriScreen(parent);
    if (pattern == u"/cadre-portofoliu-stadiu")
        return new PortofoliuStadiuScreen(parent);
    if (pattern == u"/secretariat-cadre")
        return new PortofoliuCadreSearchScreen(parent);
    if (pattern == u"/secretariat-portofoliu-elev")
        return new PortofoliuElevSearchScreen(parent);
    if (pattern == u"/secretariat-cadre/detalii") {
        const route_args::PortofoliuDetalii args = route_args::portofoliuDetalii(page.match);
        return new PortofoliuCadreDetaliiScreen(args.cnp, args.nume, parent);
    }
    if (pattern == u"/secretariat-portofoliu-elev/detalii") {
        const route_args::PortofoliuDetalii args = route_args::portofoliuDetalii(page.match);
        return new PortofoliuElevDetaliiScreen(args.cnp, args.nume, parent);
    }
    // Each module's screen takes its path's place here as the module lands.
    return paginaRutaInLucru(routeTable()[page.match.index].screen, pattern, parent);
}

// Keeps the pages that are still on the router's stack, drops the others, builds the new ones.
void RouterView::_sincronizeaza()
{
    const QList<RouterPage> &stack = m_router.stack();
    const QWidget *inainte = currentWidget();
    qsizetype common = 0;
    while (common < m_keys.size() && common < stack.size() && m_keys[common] == stack[common].key)
        ++common;
    // Going back: the page below gets again the control it had, before the stack moves the
    // focus onto its first stop.
    const QPointer<QWidget> alesJos =
        common > 0 && common == stack.size() && m_keys.size() > common ? widget(static_cast<int>(common - 1))->focusWidget() : nullptr;
    const bool scoase = m_keys.size() > common;
    const bool inlocuita = scoase && common == 0;
    while (m_keys.size() > common) {
        QWidget *page = widget(static_cast<int>(m_keys.size() - 1));
        removeWidget(page);
        page->deleteLater();
        m_keys.removeLast();
    }
    if (scoase)
        uitaPaginileInchise(inlocuita);
    for (qsizetype i = common; i < stack.size(); ++i) {
        QWidget *page = buildPage(stack[i], this);
        kit::marcheazaPagina(page, &m_router, stack[i].key);
        addWidget(page);
        m_keys.append(stack[i].key);
    }
    if (count() == 0)
        return;
    QWidget *sus = widget(count() - 1);
    // Before the stack moves the focus onto the page's first stop (its back arrow).
    if (sus != inainte)
        kit::focusLaDeschidere(sus, alesJos);
    setCurrentIndex(count() - 1);
}
