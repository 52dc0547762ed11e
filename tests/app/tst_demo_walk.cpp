#include "core/providers/auth_provider.h"
#include "platform/ui/print_dialog.h"
#include "screens/ajpis/ajpis_screen.h"
#include "support/ajpis_fixture.h"
#include "core/api_service.h"
#include "core/providers/an_scolar_provider.h"
#include "core/router.h"
#include "platform/system/standard_folders.h"
#include "screens/administrare/clopotel_screen.h"
#include "screens/administrare/administrare_catalog_screen.h"
#include "screens/administrare/administrare_aplicatie_tab.h"
#include "screens/administrare/administrare_mailuri_tab.h"
#include "screens/administrare/parole_acces_screen.h"
#include "screens/administrare/tab_miscari.h"
#include "screens/cadre/class_detail_screen.h"
#include "screens/cadre/home_cadre_screen.h"
#include "screens/cadre/statistici_clasa_screen.h"
#include "screens/cadre/student_detail_screen.h"
#include "screens/cadre_la_clase/cadre_la_clase_screen.h"
#include "screens/cadre_la_clase/corespondenta_email_screen.h"
#include "screens/cadre_la_clase/informare_elevi_screen.h"
#include "screens/cataloage/cataloage_screen.h"
#include "screens/cataloage/simultan_cataloage_screen.h"
#include "screens/cert_competente/cert_competente_hub_screen.h"
#include "screens/cert_competente/cert_lingvistic_cap3_editor_screen.h"
#include "screens/cert_competente/cert_lingvistic_lista_screen.h"
#include "widgets/card_clic.h"
#include "screens/secretariat/secretariat_documente_dialogs.h"
#include "screens/secretariat/secretariat_documente_screen.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "screens/orar/orar_dialoguri.h"
#include "screens/foi_matricole/foi_matricole_lista_screen.h"
#include "platform/system/desktop_opener.h"
#include "screens/diplome/diplome_bac_screen.h"
#include "screens/overprint/overprint_print_screen.h"
#include "screens/rapoarte/absente_scoala_screen.h"
#include "screens/rapoarte/absente_zi_intreaga_screen.h"
#include "screens/rapoarte/carnet_raport_screen.h"
#include "screens/rapoarte/rapoarte_secretar_screen.h"
#include "widgets/card_clic.h"
#include "platform/ui/file_dialogs.h"
#include "core/providers/an_scolar_provider.h"
#include "support/router_face_fixture.h"
#include "support/widget_fixture.h"
#include "platform/system/app_settings.h"
#include "services/clopotel_service.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QScopeGuard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QDir>
#include <QSettings>
#include <QDialog>
#include <QTableView>
#include <QTableWidget>
#include <QPushButton>
#include <QUrl>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QFileInfo>
#include <QSignalSpy>
#include "screens/foi_matricole/adauga_document_dialog.h"
#include "screens/foi_matricole/baza_proprie_screen.h"
#include "screens/foi_matricole/edit_elev_dialog.h"
#include "platform/docs/xlsx_writer.h"
#include <QPointer>
#include "core/json_util.h"
#include "core/providers/registru_sesiune.h"
#include "screens/rapoarte/registru_matricol_screen.h"
#include "screens/registru/registru_admin.h"
#include "screens/registru/registru_document.h"
#include "screens/registru/registru_panou.h"
#include "screens/secretariat/registru_gimnazial_screen.h"
#include "screens/secretariat/registru_liceal_screen.h"
#include <QFile>
#include "screens/statistici/import_bac_screen.h"
#include "screens/statistici/import_stat400_screen.h"
#include "screens/statistici/situatii_statistice_screen.h"
#include "screens/statistici/statistici_ui.h"
#include "support/registre_statistici.h"
#include <QTabWidget>
#include "screens/cadre/absente_nemotivate_tab.h"
#include "screens/cadre/adrese_elevi_tab.h"
#include "screens/cadre/condica_orar_screen.h"
#include "screens/cadre/contacte_parinti_tab.h"
#include "screens/cadre/diriginte_screen.h"
#include "screens/cadre/mentiuni_tab.h"
#include "screens/cadre/registru_matricol_tab.h"
#include <QJsonObject>
#include <QToolButton>
#include <QMimeData>
#include "screens/cadre/catalog_ordine_tab.h"
#include "screens/cadre_la_clase/an_studiu_cataloage_screen.h"
#include "screens/cadre_la_clase/catalog_editor_screen.h"
#include "screens/cadre_la_clase/propunere_coloane.h"
#include "widgets/dialog_salvare.h"
#include "core/cadre/situatie_elevi_model.h"
#include "screens/cadre/carnet_elev_tab.h"
#include "screens/cadre/situatie_elevi_tab.h"
#include "screens/cadre/situatie_elevi_view.h"
#include "screens/cadre/statistici_tab.h"
#include "screens/cadre/raport_consiliu_dialog.h"
#include "screens/diplome/atestat_profesional_screen.h"
#include "screens/diplome/dialog_adauga_elev_atestat.h"
#include "screens/diplome/dialog_formular_diploma.h"
#include "widgets/dialog_data.h"
#include "screens/orar/creare_orar_screen.h"
#include "models/orar/orar_models.h"
#include "screens/rapoarte/situatie_elevi_secretar_screen.h"
#include "screens/foi_matricole/foaie_matricola_editor_screen.h"
#include "screens/foi_matricole/grila_discipline_fm.h"
#include "screens/foi_matricole/template_editor_dialog.h"
#include "screens/foi_matricole/template_manager_screen.h"
#include "widgets/text_crescator.h"
#include "screens/overprint/overprint_layout_editor_screen.h"
#include "screens/condica/condica_admin_screen.h"
#include "screens/condica/condica_completari_screen.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/condica_sarbatori_screen.h"
#include "screens/condica/condica_wizard_screen.h"
#include <QListWidget>
#include "screens/cadre/teste_creare_screen.h"
#include "screens/cadre/teste_discipline_screen.h"
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/incadrare/incadrare_catedra_dialog.h"
#include "screens/incadrare/incadrare_clasa_dialog.h"
#include "screens/incadrare/incadrare_formatiuni_dialog.h"
#include "screens/incadrare/incadrare_screen.h"
#include "screens/condica/condica_locatii_screen.h"
#include "screens/condica/condica_personal_screen.h"
#include "screens/condica/condica_print_screen.h"
#include "screens/condica/condica_screen.h"
#include "screens/condica/pontaj_plata_cu_ora_screen.h"
#include "screens/invoiri/invoire_noua_dialog.h"
#include "screens/invoiri/invoiri_screen.h"
#include "screens/orar/import_asc_dialog.h"
#include "screens/orar/orar_catalog_dialoguri.h"
#include "widgets/ruleaza_fundal.h"
#include <algorithm>
#include "screens/cadre/teste_biblioteca_screen.h"
#include "screens/cadre/chestionar_detaliu_screen.h"
#include "screens/cadre/progres_preview_screen.h"
#include "screens/cadre/forum_creare_tema_screen.h"
#include "screens/cadre/forum_screen.h"
#include "screens/cadre/forum_tema_detail_screen.h"
#include "screens/cadre/forum_ui.h"
#include "core/burse/burse_intro_model.h"
#include "screens/burse/burse_screen.h"
#include "widgets/taburi_scoli.h"
#include <QTabBar>
#include <QImage>
#include "core/cnp_validator.h"
#include "screens/cantina/cantina_clienti_screen.h"
#include "app/router_view.h"
#include "screens/cadre/portofoliu_document_wizard.h"
#include "screens/cadre/portofoliu_document_wizard_dynamic.h"
#include "screens/cadre/portofoliu_screen.h"
#include "screens/secretariat/portofoliu_cadre_detalii_screen.h"
#include "screens/secretariat/portofoliu_cadre_search_screen.h"
#include "screens/secretariat/portofoliu_elev_detalii_screen.h"
#include "screens/secretariat/portofoliu_elev_search_screen.h"
#include "screens/biblioteca/biblio_circulatie_screen.h"
#include "screens/biblioteca/biblio_clienti_screen.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/snack_bar.h"
#include "screens/elev/an_scolar_detail_screen.h"
#include "screens/elev/home_elev_screen.h"
#include "core/ceas.h"
#include "core/providers/elev_api_provider.h"
#include "screens/biblioteca/biblio_catalog_screen.h"
#include "screens/biblioteca/biblio_fisiere_screen.h"
#include "screens/biblioteca/biblio_gestiuni_screen.h"
#include "screens/biblioteca/biblio_titlu_editor_screen.h"
#include "screens/contracte/contracte_module_entry.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/meniu/menu_btn.h"
#include "screens/contracte/dashboard_screen.h"
#include "screens/contracte/semnatura_stampila_dialog.h"
#include "screens/cadre/creare_lansare_screen.h"
#include "screens/cadre/rezultate_lansare_screen.h"
#include "screens/cadre/teste_lansare_screen.h"
#include "screens/cadre/teste_pdf_preview_screen.h"
#include "widgets/antet_grup_data.h"
#include "screens/cantina/cantina_facturi_screen.h"
#include "screens/cantina/cantina_pickers.h"
#include "screens/mru/machete_minister_unitate_screen.h"
#include "screens/mru/mru_screen.h"
#include "screens/cantina/cantina_casa_screen.h"
#include "screens/cantina/cantina_produse_screen.h"
#include "screens/cantina/cantina_setari_screen.h"
#include "screens/acte_comenzi/acte_comenzi_screen.h"
#include "screens/isj_admin/isj_acte_comenzi_screen.h"
#include <QCompleter>
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_unitate_cont.h"
#include "screens/mru/mru_unitate_date.h"
#include "screens/mru/mru_unitate_dialog.h"
#include "screens/mru/mru_unitate_structuri.h"
#include "core/contracte/contracte_service.h"
#include "screens/contracte/document_din_template.h"
#include "screens/contracte/genereaza_document_screen.h"
#include "screens/contracte/template_admin_screen.h"
#include "screens/contracte/template_library_screen.h"
#include "screens/contracte/adresa_form_screen.h"
#include "screens/contracte/adrese_list_screen.h"
#include "screens/contracte/module_adresa_pv_screen.h"
#include "screens/contracte/proces_verbal_form_screen.h"
#include "screens/contracte/procese_verbale_list_screen.h"
#include "screens/contracte/contract_detail_screen.h"
#include "screens/contracte/contract_preview_screen.h"
#include "screens/contracte/adresa_detail_screen.h"
#include "screens/contracte/adresa_preview_screen.h"
#include "screens/contracte/proces_verbal_detail_screen.h"
#include "screens/contracte/proces_verbal_preview_screen.h"
#include "core/contracte/contract_pdf.h"
#include "widgets/pagina_in_lucru.h"
#include "screens/cantina/cantina_meniu_screen.h"
#include <QJsonArray>
#include <QTextEdit>
#include "screens/contabilitate/contabilitate_screen.h"
#include "screens/contabilitate/proiecte_panou.h"
#include "screens/contabilitate/proiecte_situatii.h"
#include "screens/curriculum/alege_discipline_dialog.h"
#include "screens/curriculum/curriculum_rapoarte.h"
#include "screens/curriculum/curriculum_screen.h"
#include "screens/mru/mru_lucrari_panel.h"
#include "screens/mru/mru_rapoarte.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "widgets/banda_an.h"
#include <QTreeWidget>
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "screens/mru/mru_blocare_panel.h"
#include "screens/mru/mru_incadrari_panel.h"
#include "screens/mru/semnatari_card.h"
#include "screens/registru/registru_comun.h"
#include "widgets/card_pliabil.h"
#include "demo_server/handlers/pdf_demo.h"
#include "core/cantina/cantina_comun.h"
#include "screens/cantina/cantina_furnizori_screen.h"
#include "screens/cantina/cantina_stoc_screen.h"
#include "screens/cantina/cantina_rapoarte_screen.h"
#include "screens/lucrari/lucrare_detail_screen.h"
#include "screens/lucrari/lucrari_screen.h"
#include "core/lucrari/coada_salvare.h"
#include "screens/isj_admin/isj_admin_hub_screen.h"
#include "screens/isj_admin/isj_admin_screen.h"
#include <QFrame>
#include <QListView>
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/module_screen.h"
#include "screens/contracte/servicii_screen.h"
#include "widgets/camp_cautare.h"
#include <QPropertyAnimation>
#include "screens/contracte/categorii_screen.h"
#include "screens/contracte/client_form_dialog.h"
#include "screens/contracte/clienti_screen.h"
#include "screens/contracte/contracte_help_screen.h"
#include "screens/contracte/date_unitate_screen.h"
#include "screens/contracte/biblioteca_mea_screen.h"
#include "screens/contracte/documente_mele_screen.h"
#include "screens/contracte/file_picker_helper.h"
#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"
#include "screens/biblioteca/biblio_etichete_screen.h"
#include "screens/biblioteca/biblio_rapoarte_screen.h"
#include "screens/biblioteca/biblio_setari_screen.h"
#include "screens/scim/dialog_antet_documente.h"
#include "screens/scim/dialog_date_unitate.h"
#include "screens/scim/scim_screen.h"
#include "services/word_editor.h"
#include "platform/system/word_processors.h"

using namespace Qt::StringLiterals;

// What a newcomer does in the demo: pick the demo county, the account kind and mode, type
// the demo credentials, sign in through the real sign-in screen and land on that kind's home.
class TstDemoWalk : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_app;

    QWidget *top() { return m_app.top(); }

    // Undoes what intraInCantinaWalk set: the opener, the clock and the stand-in's day.
    auto refaceCantinaWalk()
    {
        return qScopeGuard([this] {
            platform::setUrlOpenerForTests({});
            ceas::setAcumPentruTeste(std::nullopt);
            m_app.demo.server.store().setAzi(std::nullopt);
        });
    }
    // The canteen's account on 16 December 2026 (the clock and the stand-in), the files it
    // opens recorded, then the hub's tile of this title.
    void intraInCantinaWalk(QList<QUrl> &deschise, const QString &tile)
    {
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        ceas::setAcumPentruTeste(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        m_app.demo.server.store().setAzi(QDate(2026, 12, 16));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == tile)
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
    }
    template<typename T>
    T *w(const QString &name)
    {
        T *found = top()->findChild<T *>(name);
        if (!found)
            qWarning() << "missing widget" << name;
        return found;
    }
    void click(const QString &name)
    {
        auto *b = w<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, qobject_cast<QRadioButton *>(b) ? QPoint(8, b->height() / 2) : QPoint());
    }
    void type(const QString &name, const QString &text)
    {
        auto *edit = w<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_app.open(QSize(1100, 760))); }
    void cleanupTestCase() { m_app.close(); }
    void init() { m_app.reset(); }

    void eachAccountReachesItsHome_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("screen");
        const QString placeholder = u"placeholderPage"_s;
        QTest::newRow("secretariat") << QStringList{u"rowUnitati"_s, u"modSecretar"_s} << u"secretar"_s << u"/meniu"_s << u"meniuScreen"_s;
        QTest::newRow("catalog") << QStringList{u"rowUnitati"_s, u"modCatalog"_s} << u"secretar"_s << u"/administrare-catalog"_s << u"administrareCatalogScreen"_s;
        QTest::newRow("library") << QStringList{u"rowUnitati"_s, u"modBiblioteca"_s} << u"secretar"_s << u"/biblioteca"_s << u"bibliotecaScreen"_s;
        QTest::newRow("canteen") << QStringList{u"rowUnitati"_s, u"modCantina"_s} << u"secretar"_s << u"/cantina"_s << u"cantinaHubScreen"_s;
        QTest::newRow("mru") << QStringList{u"rowIsj"_s, u"isjMru"_s} << u"mru"_s << u"/mru"_s << u"mruScreen"_s;
        QTest::newRow("curriculum") << QStringList{u"rowIsj"_s, u"isjCurriculum"_s} << u"curriculum"_s << u"/curriculum"_s << u"curriculumScreen"_s;
        QTest::newRow("accounting") << QStringList{u"rowIsj"_s, u"isjContabilitate"_s} << u"contabilitate"_s << u"/contabilitate"_s << u"contabilitateScreen"_s;
        QTest::newRow("isj admin") << QStringList{u"rowIsj"_s, u"isjAdmin"_s} << u"isjadmin"_s << u"/isj-admin"_s << u"isjAdminHubScreen"_s;
        QTest::newRow("teacher") << QStringList{u"rowCadre"_s} << u"2810309044566"_s << u"/cadre"_s << u"homeCadreScreen"_s;
        QTest::newRow("pupil") << QStringList{u"rowElev"_s} << u"6090315047891"_s << u"/elev"_s << u"homeElevScreen"_s;
    }
    void eachAccountReachesItsHome()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, user);
        QFETCH(QString, home);
        QFETCH(QString, screen);
        QCOMPARE(top()->objectName(), u"loginScreen"_s);
        for (const QString &name : clicks)
            click(name);
        auto *judet = w<QComboBox>(u"judetCombo"_s);
        judet->setCurrentIndex(judet->findData(u"dd"_s));
        Q_EMIT judet->activated(judet->currentIndex());   // what a pick from the list sends
        type(u"userField"_s, user);
        type(u"parolaField"_s, u"demo1234"_s);
        click(u"loginButton"_s);
        QTRY_COMPARE(routerProvider().location(), home);
        QCOMPARE(top()->objectName(), screen);
        saveScreenshot(m_app.face.get(), u"walk_"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }

    // The demo teacher goes from the home to a class, a pupil, the class statistics,
    // every catalogue tile and the work group, and back each time.
    void teacherWalksThroughTheCatalogue()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre,
                                                 Veridan3Mod::secretar)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);

        QTest::mouseClick(home->findChild<QWidget *>(u"cardClasa"_s), Qt::LeftButton);
        auto *clasa = qobject_cast<ClassDetailScreen *>(top());
        QVERIFY(clasa);
        QTRY_VERIFY(!clasa->stare().loading);
        QTest::mouseClick(clasa->findChild<QWidget *>(u"cardElev"_s), Qt::LeftButton);
        QVERIFY(qobject_cast<StudentDetailScreen *>(top()));
        saveScreenshot(m_app.face.get(), u"walk_teacher_pupil"_s);
        routerProvider().pop();
        QCOMPARE(top(), clasa);
        clasa->findChild<QAbstractButton *>(u"statistici"_s)->click();
        QVERIFY(qobject_cast<StatisticiClasaScreen *>(top()));
        routerProvider().pop();
        routerProvider().pop();
        QCOMPARE(top(), home);

        const QList<std::pair<QString, QString>> tiles{{u"Disciplinele mele"_s, u"disciplineManagementScreen"_s},
                                                       {u"Notă examen anual"_s, u"notaTezaScreen"_s},
                                                       {u"Medii anuale (primar)"_s, u"mediePrimarScreen"_s},
                                                       {u"Corigențe"_s, u"corigenteScreen"_s},
                                                       {u"Grupe de lucru"_s, u"grupeVirtualeScreen"_s}};
        home->setModuleVisibility(u"show_discipline"_s, true);   // off until the teacher turns it on
        for (const auto &[titlu, ecran] : tiles) {
            QWidget *tile = nullptr;
            for (QWidget *w : home->findChildren<QWidget *>(u"tile"_s))
                if (w->property("titlu").toString() == titlu)
                    tile = w;
            QVERIFY2(tile, qPrintable(titlu));
            QTest::mouseClick(tile, Qt::LeftButton);
            QCOMPARE(top()->objectName(), ecran);
            routerProvider().pop();
            QCOMPARE(top(), home);
        }
        QTRY_VERIFY(!home->stare().loading);
        QTest::mouseClick(home->findChild<QWidget *>(u"cardGrupa"_s), Qt::LeftButton);
        QCOMPARE(top()->objectName(), u"grupaDetailScreen"_s);
    }

    void registryAccountReachesTheRegistry()
    {
        click(u"rowUnitati"_s);
        click(u"modRegistru"_s);
        type(u"userField"_s, u"registru@scoala1-demo.ro"_s);
        type(u"parolaField"_s, u"demo1234"_s);
        click(u"loginButton"_s);
        QTRY_COMPARE(routerProvider().location(), u"/registru"_s);
        QCOMPARE(top()->objectName(), u"registruScreen"_s);
    }

    // The secretary opens the menu's "Secretariat" tile, picks a class and a pupil, fills
    // each dialog and gets both papers opened from the documents folder.
    void walkSecretariatDocumente()
    {
        QTemporaryDir acasa;
        platform::setUserFoldersRootForTests(acasa.path());   // the papers land in a home of the walk's own
        const auto inapoi = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        click(u"menu_admin_catalog"_s);
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
        click(u"menu_secretariat_documente"_s);
        QCOMPARE(routerProvider().location(), u"/secretariat-documente"_s);
        auto *ecran = qobject_cast<SecretariatDocumenteScreen *>(top());
        QVERIFY(ecran);
        QStringList deschise;
        ecran->deschizator = [&deschise](const QString &cale, QString *) {
            deschise.append(cale);
            return true;
        };
        QTRY_VERIFY(!ecran->stare().claseLoading);
        const auto rand = [ecran](const QString &nume, const QString &text) -> QWidget * {
            for (QWidget *r : ecran->findChildren<QWidget *>(nume))
                for (QLabel *l : r->findChildren<QLabel *>())
                    if (l->text() == text)
                        return r;
            return nullptr;
        };
        QTest::mouseClick(rand(u"randClasa"_s, u"a V-a A"_s), Qt::LeftButton);
        QTRY_VERIFY(!ecran->stare().eleviLoading);
        QTest::mouseClick(rand(u"randElev"_s, u"Georgescu Ana"_s), Qt::LeftButton);

        click(u"adeverinta"_s);
        auto *adeverinta = ecran->findChild<AdeverintaDialog *>();
        QVERIFY(adeverinta);
        QTest::keyClicks(adeverinta->campNr(), u"2841"_s);
        adeverinta->campScop()->setPlainText(u"la Casa de Cultură"_s);
        QTest::mouseClick(adeverinta->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 1);
        QTRY_VERIFY(!ecran->stare().generating);

        click(u"situatie"_s);
        auto *situatie = ecran->findChild<SituatieDialog *>();
        QVERIFY(situatie);
        QTest::mouseClick(situatie->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 2);
        QVERIFY2(deschise[0].contains(u"/veridan3_secretariat/ADEVERINTA_Georgescu_Ana_"_s), qPrintable(deschise[0]));
        QVERIFY(deschise[1].contains(u"/veridan3_secretariat/SITUATIE_SCOLARA_Georgescu_Ana_"_s));
        QVERIFY(deschise[0].startsWith(acasa.path()));
        for (const QString &cale : deschise)
            QVERIFY(QFile::exists(cale));
        saveScreenshot(m_app.face.get(), u"walk_secretariat_documente"_s);
        click(u"iesireEcran"_s);
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // The secretary opens the bell from the group menu, refreshes, switches it on, listens,
    // corrects a lesson, plays a track and downloads the stand-in's music.
    void walkClopotel()
    {
        platform::appSettings().setValue(ClopotelService::kCheieListaMuzica,
                                         QString(m_app.demo.baseUrl() + u"/muzica/lista.json"_s));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_clopotel"_s);
        auto *ecran = qobject_cast<ClopotelScreen *>(top());
        QVERIFY(ecran);
        ClopotelService &clopotel = ClopotelService::instanta();
        QTRY_VERIFY(!ecran->state().seActualizeaza && clopotel.programAles());
        QTRY_COMPARE(ecran->state().piesePropuse, 5);
        click(u"actualizeaza"_s);
        auto snack = [this] {
            const QList<QLabel *> bare = top()->findChildren<QLabel *>(u"snack"_s);
            return bare.isEmpty() ? QString() : bare.last()->text();
        };
        QTRY_COMPARE(snack(), u"Programul și calendarul au fost actualizate."_s);
        QCOMPARE(clopotel.variante().size(), 2);

        click(u"comutatorActiv"_s);
        QVERIFY(clopotel.setari.activ && clopotel.ticPornit());
        for (const QString &tip : {u"ora"_s, u"pauza"_s, u"avertizare"_s})
            click(u"asculta_"_s + tip);

        auto *camp = w<QLineEdit>(u"camp_o1s"_s);
        camp->setText(u"8:05"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_COMPARE(clopotel.ore().first().start, 8 * 60 + 5);

        click(u"descarcaMuzica"_s);
        QTRY_COMPARE(ecran->state().melodii.size(), 3);
        QTRY_VERIFY(snack().startsWith(u"2 piese nu au putut fi descărcate."_s));
        click(u"ascultaUrmatoarea"_s);
        saveScreenshot(m_app.face.get(), u"walk_clopotel"_s);
        if (auto *derulare = ecran->findChild<QScrollArea *>())
            derulare->verticalScrollBar()->setValue(900);
        saveScreenshot(m_app.face.get(), u"walk_clopotel_muzica"_s);

        click(u"revinoLaProgram"_s);
        click(u"comutatorActiv"_s);
        QVERIFY(!clopotel.ticPornit());
        awaitVoid(clopotel.opresteSunetul());
        QDir(await(clopotel.folderMuzica())).removeRecursively();
        platform::appSettings().remove(ClopotelService::kCheieListaMuzica);
    }

    // The demo secretary opens the transcripts from the administration menu, switches levels
    // and kinds, searches, pages, deletes a document, prints a combined I-VIII transcript
    // after the averages warning and edits the unit's data.
    void walkFoiMatricole()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_foi_matricole"_s);
        auto *lista = qobject_cast<FoiMatricoleListaScreen *>(top());
        QVERIFY(lista);
        const auto incarcat = [lista] { return !lista->lista().state().loading; };
        QTRY_VERIFY(incarcat());
        QCOMPARE(lista->lista().state().total, 60);

        for (const QString &nivel : {u"nivel_primar"_s, u"nivel_lic"_s, u"nivel_gim"_s}) {
            click(nivel);
            QTRY_VERIFY(incarcat());
            QVERIFY(!lista->lista().state().rows.isEmpty());
        }
        click(u"tip_adeverinta"_s);
        QTRY_VERIFY(incarcat());
        QCOMPARE(lista->lista().state().total, 30);
        click(u"tip_toate"_s);
        QTRY_VERIFY(incarcat());
        type(u"cautare"_s, u"AVRAM"_s);
        QTRY_COMPARE(lista->lista().state().query, u"AVRAM"_s);
        QTRY_VERIFY(incarcat());
        QVERIFY(lista->lista().state().total >= 1);
        w<QLineEdit>(u"cautare"_s)->clear();
        QTRY_COMPARE(lista->lista().state().total, 60);
        QTRY_VERIFY(incarcat());
        click(u"paginaUrmatoare"_s);
        QTRY_COMPARE(lista->lista().state().page, 2);
        QTRY_VERIFY(incarcat());

        auto *tabel = w<QTableView>(u"tabel"_s);
        QWidget *celula = tabel->indexWidget(tabel->model()->index(0, 0));
        QTest::mouseClick(celula->findChild<QAbstractButton *>(u"sterge"_s), Qt::LeftButton);
        QDialog *confirmare = nullptr;
        QTRY_VERIFY((confirmare = lista->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        QTest::mouseClick(confirmare->findChild<QAbstractButton *>(u"confirmaStergere"_s), Qt::LeftButton);
        QTRY_COMPARE(lista->lista().state().total, 59);
        QTRY_VERIFY(incarcat());

        click(u"nivel_combinat"_s);
        QTRY_VERIFY(incarcat() && !lista->lista().state().rows.isEmpty());
        celula = tabel->indexWidget(tabel->model()->index(0, 0));
        QTest::mouseClick(celula->findChild<QAbstractButton *>(u"pdfCombinat"_s), Qt::LeftButton);
        QDialog *avertizare = nullptr;
        QTRY_VERIFY((avertizare = lista->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
        saveScreenshot(m_app.face.get(), u"walk_foi_matricole_diferente"_s);
        QTest::mouseClick(avertizare->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().endsWith(u".pdf"_s));
        QFile::remove(deschise.first());

        click(u"dateUnitate"_s);
        DateUnitateDialog *date = nullptr;
        QTRY_VERIFY((date = lista->findChild<DateUnitateDialog *>()) != nullptr);
        QTRY_VERIFY(date->findChild<QAbstractButton *>(u"salveaza"_s)->isEnabled());
        QTest::keyClicks(date->findChild<QLineEdit *>(u"director"_s), u"Prof. Constantinescu Daniela"_s);
        QTest::keyClicks(date->findChild<QLineEdit *>(u"secretar"_s), u"Munteanu Cristina"_s);
        date->findChild<QPlainTextEdit *>(u"antet"_s)->setPlainText(u"Str. Demo nr. 1, Localitatea Demo"_s);
        saveScreenshot(date, u"walk_foi_matricole_date_unitate"_s);
        QTest::mouseClick(date->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!lista->findChild<DateUnitateDialog *>(), 5000);
        saveScreenshot(m_app.face.get(), u"walk_foi_matricole"_s);
        platform::setUrlOpenerForTests({});
    }

    // The demo secretary works on the teachers at the classes: associates, renames, marks a
    // tutor and switches access, is refused a deletion, adds teachers, prints and mails.
    void walkCadreLaClase()
    {
        using test_fixture::apasa;
        using test_fixture::dialogDeschis;
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cadre_la_clase"_s), Qt::LeftButton);
        auto *ecran = qobject_cast<CadreLaClaseScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(ecran->stare().lista.size() == 5);

        // Associate VLAD GHEORGHE, found by search, with a class; rename it, mark him tutor, switch access off.
        awaitVoid(ecran->_cautaSiSelecteaza(u"vlad"_s, std::nullopt));
        awaitVoid(ecran->_selecteaza(ecran->stare().lista.first().toObject()));
        auto asociaza = ecran->_asociaza();
        auto *d = dialogDeschis(ecran, u"dialogAsociere"_s);
        QVERIFY(d);
        d->findChild<QComboBox *>(u"clasa"_s)->setCurrentIndex(3);
        apasa(d, u"asociaza"_s);
        awaitVoid(std::move(asociaza));
        QCOMPARE(ecran->stare().asocieri.size(), 1);
        const QJsonObject asociere = ecran->stare().asocieri.first().toObject();
        auto redenumeste = ecran->_editDenumire(asociere);
        d = dialogDeschis(ecran, u"dialogDenumire"_s);
        d->findChild<QLineEdit *>(u"denumire"_s)->setText(u"VIII B"_s);
        apasa(d, u"salveaza"_s);
        awaitVoid(std::move(redenumeste));
        awaitVoid(ecran->_setDiriginte(asociere, true));
        awaitVoid(ecran->_toggleValid(asociere, false));
        const QJsonObject dupa = ecran->stare().asocieri.first().toObject();
        QCOMPARE(dupa.value(u"clasa"_s).toString(), u"VIII B"_s);
        QCOMPARE(dupa.value(u"diriginte"_s).toInt(), 1);
        QCOMPARE(dupa.value(u"valid"_s).toInt(), 0);
        saveScreenshot(m_app.face.get(), u"walk_cadre_la_clase_asociere"_s);

        // The association with grades cannot be deleted.
        awaitVoid(ecran->_cautaSiSelecteaza(u"1750314041014"_s, std::nullopt));
        awaitVoid(ecran->_selecteaza(ecran->stare().lista.first().toObject()));
        QSignalSpy mesaje(ecran, &CadreLaClaseScreen::mesaj);
        auto sterge = ecran->_sterge(ecran->stare().asocieri.first().toObject());
        apasa(dialogDeschis(ecran, u"dialogConfirmare"_s), u"confirma"_s);
        awaitVoid(std::move(sterge));
        QVERIFY(mesaje.last().first().toString().contains(u"note în catalog"_s));

        // Adding a teacher: a CNP on record selects that teacher; a namesake asks first.
        const auto adauga = [&](const QString &cnp, const QString &numele, const QString &prenumele) {
            auto *f = dialogDeschis(ecran, u"dialogCadruNou"_s);
            f->findChild<QLineEdit *>(u"cnp"_s)->setText(cnp);
            f->findChild<QLineEdit *>(u"numele"_s)->setText(numele);
            f->findChild<QLineEdit *>(u"prenumele"_s)->setText(prenumele);
            apasa(f, u"adauga"_s);
        };
        auto dublura = ecran->_adaugaCadru();
        adauga(u"2850130041058"_s, u"Dumitru"_s, u"Elena"_s);
        apasa(dialogDeschis(ecran, u"dialogInfo"_s), u"amInteles"_s);
        awaitVoid(std::move(dublura));
        QCOMPARE(ecran->stare().selectat->value(u"id_cadre"_s).toInt(), 205);
        auto omonim = ecran->_adaugaCadru();
        adauga(u"1860808041119"_s, u"Popa"_s, u"Ion"_s);
        apasa(dialogDeschis(ecran, u"dialogNumeDuplicat"_s), u"adaugAltaPersoana"_s);
        awaitVoid(std::move(omonim));
        QCOMPARE(ecran->stare().selectat->value(u"cnp"_s).toString(), u"1860808041119"_s);

        // The staff PDF with and without CNPs.
        for (const bool cuCnp : {true, false}) {
            auto raport = ecran->_raportPdf();
            auto *o = dialogDeschis(ecran, u"dialogOptiuniRaport"_s);
            if (!cuCnp)
                o->findChild<QAbstractButton *>(u"cuCnp"_s)->click();
            apasa(o, u"confirma"_s);
            awaitVoid(std::move(raport));
            QVERIFY(QFileInfo(deschise.last()).fileName().startsWith(cuCnp ? u"cadre_pe_clase_cu_cnp_"_s : u"cadre_pe_clase_fara_cnp_"_s));
            QFile::remove(deschise.last());
        }

        // Mail the tutor of the class that can be sent to, and see each message's outcome.
        auto mail = ecran->_raportPdf();
        auto *o = dialogDeschis(ecran, u"dialogOptiuniRaport"_s);
        o->findChild<QAbstractButton *>(u"deschide"_s)->click();
        o->findChild<QAbstractButton *>(u"trimite"_s)->click();
        apasa(o, u"confirma"_s);
        auto *verificare = dialogDeschis(ecran, u"dialogVerificareTrimitere"_s);
        QVERIFY(verificare);
        // Two classes can be sent: the old tutor's and the one just marked.
        QCOMPARE(verificare->findChild<QAbstractButton *>(u"trimiteEmailuri"_s)->text(), u"Trimite 2 emailuri"_s);
        apasa(verificare, u"trimiteEmailuri"_s);
        auto *rezultate = dialogDeschis(ecran, u"dialogRezultateTrimitere"_s);
        QVERIFY(rezultate);
        QCOMPARE(test_fixture::texte(rezultate, u"sumarTrimitere"_s).first(),
                 u"Trimise: 2   ·   Eșuate: 0   ·   Sărite (fără email): 0"_s);
        saveScreenshot(rezultate, u"walk_cadre_la_clase_rezultate"_s);
        apasa(rezultate, u"inchideRezultate"_s);
        awaitVoid(std::move(mail));
        platform::setUrlOpenerForTests({});
    }

    // The secretary writes to the staff: a 1 MB attachment, the test message, the mailing,
    // then both mailings in the history and one attachment downloaded.
    void walkCorespondenta()
    {
        using test_fixture::apasa;
        using test_fixture::dialogDeschis;
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QTemporaryDir dir;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cadre_la_clase"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CadreLaClaseScreen *>(top()));
        click(u"corespondenta"_s);
        QTRY_COMPARE(routerProvider().location(), u"/corespondenta-email"_s);
        auto *ecran = qobject_cast<CorespondentaEmailScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().destinatari.size() >= 5);
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);

        click(u"selTot"_s);
        QFile fisier(dir.filePath(u"regulament.pdf"_s));
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.write("%PDF-1.4\n");
        fisier.resize(1024 * 1024);
        fisier.close();
        dialoguri.pathAnswers = {fisier.fileName()};
        click(u"ataseaza"_s);
        QCOMPARE(ecran->stare().atasament->marime, 1024 * 1024);
        w<QLineEdit>(u"subiect"_s)->setText(u"Regulamentul școlii"_s);
        w<QPlainTextEdit>(u"text"_s)->setPlainText(u"Vă rugăm să citiți regulamentul atașat."_s);
        saveScreenshot(m_app.face.get(), u"walk_corespondenta"_s);

        click(u"mesajProba"_s);
        auto *proba = dialogDeschis(top(), u"dialogProba"_s);
        QVERIFY(proba);
        apasa(proba, u"trimiteProba"_s);
        QTRY_COMPARE(m_app.demo.server.last(u"email_test"_s).action, u"email_test"_s);

        click(u"trimite"_s);
        apasa(dialogDeschis(top(), u"dialogConfirmaTrimitere"_s), u"confirmaTrimite"_s);
        auto *rezultate = dialogDeschis(top(), u"dialogRezultateTrimitere"_s);
        QVERIFY(rezultate);
        // Every teacher with a valid address, the one added by the walk before included.
        QVERIFY(test_fixture::texte(rezultate, u"sumarTrimitere"_s).first().endsWith(
            u"Eșuate: 0   ·   Sărite (fără email): 0"_s));
        apasa(rezultate, u"inchideRezultate"_s);
        QTRY_VERIFY(!ecran->stare().sending);

        // A second mailing, without an attachment, to the form tutors.
        ecran->_scoateAtasament();
        click(u"selDiriginti"_s);
        w<QLineEdit>(u"subiect"_s)->setText(u"Ședința diriginților"_s);
        click(u"trimite"_s);
        apasa(dialogDeschis(top(), u"dialogConfirmaTrimitere"_s), u"confirmaTrimite"_s);
        apasa(dialogDeschis(top(), u"dialogRezultateTrimitere"_s), u"inchideRezultate"_s);
        QTRY_VERIFY(!ecran->stare().sending);

        click(u"istoric"_s);
        auto *istoric = dialogDeschis(top(), u"dialogIstoricEmail"_s);
        QVERIFY(istoric);
        const QStringList titluri = test_fixture::texte(istoric, u"titluRand"_s);
        QVERIFY(titluri.contains(u"Regulamentul școlii"_s));
        QVERIFY(titluri.contains(u"Ședința diriginților"_s));
        saveScreenshot(istoric, u"walk_corespondenta_istoric"_s);
        const auto randuri = istoric->findChildren<kit::CardClic *>(u"randLot"_s);
        randuri.at(titluri.indexOf(u"Regulamentul școlii"_s))->onClick();
        auto *lot = dialogDeschis(istoric, u"dialogLot"_s);
        QVERIFY(lot);
        lot->findChild<QAbstractButton *>(u"atasamentLot"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        QCOMPARE(QFileInfo(deschise.first()).size(), 1024 * 1024);
        QFile::remove(deschise.first());
        apasa(lot, u"inchide"_s);
        apasa(istoric, u"inchide"_s);
    }

    // An announcement with a PDF to two classes, then its PDF opened from the history.
    void walkInformare()
    {
        using test_fixture::apasa;
        using test_fixture::dialogDeschis;
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QTemporaryDir dir;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_informare_elevi"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/informare-elevi"_s);
        auto *ecran = qobject_cast<InformareEleviScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().clase.size() == 4);
        platform::FakeFileDialogs dialoguri;
        ecran->setFileDialogs(&dialoguri);
        ecran->_comuta(13, false);
        QCOMPARE(ecran->stare().selectie.size(), 2);
        QFile pdf(dir.filePath(u"serbare.pdf"_s));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n% programul serbării\n");
        pdf.close();
        dialoguri.pathAnswers = {pdf.fileName()};
        click(u"ataseazaPdf"_s);
        w<QLineEdit>(u"titluInformare"_s)->setText(u"Serbarea de Crăciun"_s);
        w<QPlainTextEdit>(u"text"_s)->setPlainText(u"Vineri, la ora 10, în sala de sport."_s);
        saveScreenshot(m_app.face.get(), u"walk_informare"_s);
        click(u"trimite"_s);
        apasa(dialogDeschis(top(), u"dialogConfirmaInformare"_s), u"confirmaTrimite"_s);
        auto *trimisa = dialogDeschis(top(), u"dialogInformareTrimisa"_s);
        QVERIFY(trimisa);
        apasa(trimisa, u"inchide"_s);
        QTRY_VERIFY(!ecran->stare().sending && !ecran->stare().pdf);

        click(u"istoric"_s);
        auto *istoric = dialogDeschis(top(), u"dialogIstoricInformari"_s);
        QVERIFY(istoric);
        const QStringList titluri = test_fixture::texte(istoric, u"titluRand"_s);
        istoric->findChildren<kit::CardClic *>(u"randInformare"_s).at(titluri.indexOf(u"Serbarea de Crăciun"_s))->onClick();
        auto *detaliu = dialogDeschis(istoric, u"dialogDetaliuInformare"_s);
        QVERIFY(detaliu);
        QCOMPARE(detaliu->findChildren<QWidget *>(u"randClasaInformare"_s).size(), 2);
        saveScreenshot(detaliu, u"walk_informare_detaliu"_s);
        detaliu->findChild<QAbstractButton *>(u"pdfInformare"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().endsWith(u"_serbare.pdf"_s));
        QFile::remove(deschise.first());
        apasa(detaliu, u"inchide"_s);
        apasa(istoric, u"inchide"_s);
    }

    // A class's catalogue generated, A4 and A3 viewed; then a simultaneous group's catalogues.
    void walkCataloage()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cataloage_pdf"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/cataloage"_s);
        auto *ecran = qobject_cast<CataloageScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loadingClase && !ecran->stare().clase.isEmpty());
        QTest::mouseClick(top()->findChildren<kit::CardClic *>(u"randClasa"_s).first(), Qt::LeftButton);
        QTRY_VERIFY(ecran->stare().pdf.exista.has_value());
        click(u"genereaza"_s);
        QTRY_VERIFY(!ecran->stare().busy && ecran->stare().pdf.exista.value_or(false));
        saveScreenshot(m_app.face.get(), u"walk_cataloage"_s);
        click(u"vizA4"_s);
        QTRY_COMPARE(deschise.size(), 1);
        QTRY_VERIFY(!ecran->stare().busy);
        click(u"vizA3"_s);
        QTRY_COMPARE(deschise.size(), 2);
        QVERIFY(deschise.last().endsWith(u"_bis.pdf"_s));

        click(u"simultane"_s);
        SimultanCataloageScreen *simultan = nullptr;
        QTRY_VERIFY((simultan = qobject_cast<SimultanCataloageScreen *>(top())));
        QTRY_VERIFY(!simultan->stare().loading && !simultan->stare().grupe.isEmpty());
        QSignalSpy generat(simultan, &SimultanCataloageScreen::generat);
        top()->findChildren<QAbstractButton *>(u"genereazaGrupa"_s).first()->click();
        QVERIFY(generat.wait(10000));
        QTRY_VERIFY(!simultan->stare().loading);
        QCOMPARE(simultan->stare().grupe.first().toObject().value(u"sim_a3_exista"_s).toInt(), 1);
        saveScreenshot(m_app.face.get(), u"walk_cataloage_simultan"_s);
        click(u"vizA4Comun"_s);
        QTRY_COMPARE(deschise.size(), 3);
        for (const QString &f : deschise)
            QFile::remove(f);
    }

    // The secretary imports a workbook under a session, prints a diploma's faces with the
    // calibration pad, opens the layout editor and comes back.
    void walkDiplome()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        routerProvider().push(u"/diplome-bac"_s);
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
        auto *lista = qobject_cast<DiplomeBacScreen *>(top());
        QTRY_VERIFY(!lista->stare().incarca);
        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/bac.xlsx"_s, u"bac.xlsx"_s, QByteArray("PK\x03\x04 demo")}});
        lista->setFileDialogs(&dialoguri);
        type(u"sesiuneImport"_s, u"august 2025"_s);
        click(u"importaXls"_s);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = top()->findChild<QMessageBox *>(u"inainteDeImport"_s)));
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"Continuă importul")
                b->click();
        QTRY_VERIFY(lista->stare().inregistrari.size() >= 4);
        saveScreenshot(m_app.face.get(), u"walk_diplome_lista"_s);
        top()->findChildren<QAbstractButton *>(u"tiparesteDiploma"_s).first()->click();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        click(u"fata2"_s);
        QTRY_VERIFY(!print->stare().incarca && print->stare().eroare.isEmpty());
        click(u"padJos"_s);
        click(u"padJos"_s);
        QTRY_VERIFY(!print->stare().incarca);
        saveScreenshot(m_app.face.get(), u"walk_diplome_tiparire"_s);
        click(u"editeazaAsezarea"_s);
        QTRY_COMPARE(top()->objectName(), u"overprintLayoutEditor"_s);
        saveScreenshot(m_app.face.get(), u"walk_diplome_editor"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
    }

    // The secretary opens the competence certificates from the menu, switches subtype and
    // session, filters, imports a workbook, links a pupil, edits one and the common data,
    // edits the chapter III grid, and opens the professional category.
    void walkCertCompetente()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_certificate"_s), Qt::LeftButton);
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
        QCOMPARE(top()->findChildren<_CardCategorie *>().size(), 3);
        saveScreenshot(m_app.face.get(), u"walk_cert_hub"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"card_lingvistic"_s), Qt::LeftButton);
        auto *lista = qobject_cast<CertLingvisticListaScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().incarca);
        click(u"subtip_strain"_s);
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().subtip == u"strain");
        auto *sesiuni = w<QComboBox>(u"filtruSesiune"_s);
        sesiuni->setCurrentIndex(1);
        Q_EMIT sesiuni->activated(1);
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().sesiune.has_value());
        click(u"filtruStatus0"_s);
        type(u"cautaCertificat"_s, u"xii"_s);
        saveScreenshot(m_app.face.get(), u"walk_cert_lista_filtre"_s);
        type(u"cautaCertificat"_s, QString());
        click(u"filtruToate"_s);
        sesiuni->setCurrentIndex(0);
        Q_EMIT sesiuni->activated(0);
        QTRY_VERIFY(!lista->stare().incarca);

        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/competente.xlsx"_s, u"competente.xlsx"_s, QByteArray("PK\x03\x04 demo")}});
        lista->setFileDialogs(&dialoguri);
        type(u"sesiuneImport"_s, u"iunie 2026"_s);
        const qsizetype inainte = lista->stare().certificate.size();
        click(u"importaXlsx"_s);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = top()->findChild<QMessageBox *>(u"inainteDeImport"_s)));
        box->findChild<QAbstractButton *>(u"continuaImportul"_s)->click();
        QTRY_VERIFY(!lista->stare().ocupat && lista->stare().certificate.size() == inainte + 2);
        saveScreenshot(m_app.face.get(), u"walk_cert_import"_s);

        int manual = 0;
        for (const QJsonObject &c : lista->_filtrate()) {
            if (c.value(u"match_status"_s).toString() == u"manual")
                break;
            ++manual;
        }
        top()->findChildren<QAbstractButton *>(u"legaElev"_s).at(manual)->click();
        QWidget *gasit = nullptr;
        QTRY_VERIFY((gasit = top()->findChild<QWidget *>(u"elevGasit"_s)));
        saveScreenshot(top()->findChild<QDialog *>(u"dialogLegaElev"_s), u"walk_cert_lega"_s);
        QTest::mouseClick(gasit, Qt::LeftButton);
        QTRY_VERIFY(!lista->stare().ocupat && !m_app.demo.server.last(u"resolve_match"_s).path.isEmpty());

        top()->findChildren<QAbstractButton *>(u"editeaza"_s).first()->click();
        QDialog *edit = nullptr;
        QTRY_VERIFY((edit = top()->findChild<QDialog *>(u"dialogEditeaza"_s)));
        saveScreenshot(edit, u"walk_cert_editeaza"_s);
        edit->findChild<QLineEdit *>(u"camp_serie_certificat"_s)->setText(u"LM"_s);
        edit->findChild<QAbstractButton *>(u"salveazaEditare"_s)->click();
        QTRY_VERIFY(!lista->stare().ocupat && !m_app.demo.server.last(u"update"_s).path.isEmpty());

        click(u"dateComune"_s);
        QDialog *comune = nullptr;
        QTRY_VERIFY((comune = top()->findChild<QDialog *>(u"dialogDateComune"_s)));
        comune->findChild<QLineEdit *>(u"comun_presedinte_comisie"_s)->setText(u"prof. Ion Vasilescu"_s);
        saveScreenshot(comune, u"walk_cert_date_comune"_s);
        comune->findChild<QAbstractButton *>(u"aplicaComune"_s)->click();
        QTRY_VERIFY(!lista->stare().ocupat && !m_app.demo.server.last(u"template_apply"_s).path.isEmpty());

        click(u"cap3"_s);
        auto *cap3 = qobject_cast<CertLingvisticCap3EditorScreen *>(top());
        QVERIFY(cap3);
        QTRY_VERIFY(!cap3->stare().incarca && cap3->stare().mesaj.isEmpty());
        top()->findChild<QPlainTextEdit *>(u"celula0_0"_s)->setPlainText(u"Poate înțelege expresii uzuale."_s);
        saveScreenshot(m_app.face.get(), u"walk_cert_cap3"_s);
        click(u"salveazaCap3"_s);
        QTRY_VERIFY(!cap3->stare().salveaza && !m_app.demo.server.last(u"cap3_set"_s).path.isEmpty());
        routerProvider().pop();
        QTRY_COMPARE(top(), lista);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"card_profesional"_s), Qt::LeftButton);
        QTRY_VERIFY(top()->objectName() != u"certCompetenteHubScreen");
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
    }

    // The catalogue administrator lands on the class list, locks a pupil (the teacher's
    // catalogue has it), adds a pupil, takes one out, deletes the new one, forces and clears a
    // situation, corrects personal data, resets a pupil's password, switches the absence rule
    // and changes the own password.
    void walkAdministrareCatalog()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::catalog)));
        QTRY_COMPARE(top()->objectName(), u"administrareCatalogScreen"_s);
        auto *ecran = qobject_cast<AdministrareCatalogScreen *>(top());
        QTRY_COMPARE(ecran->stare().clase.size(), 2);
        auto *clase = w<QComboBox>(u"clase"_s);
        clase->setCurrentIndex(0);
        Q_EMIT clase->activated(0);
        const auto rand = [this](const QString &nume) -> QWidget * {
            for (QWidget *r : top()->findChildren<QWidget *>(u"randElev"_s))
                for (QLabel *l : r->findChildren<QLabel *>(u"numeElev"_s))
                    if (l->text() == nume && r->isVisible())
                        return r;
            return nullptr;
        };
        const auto snack = [this] {
            const QList<QLabel *> bare = top()->findChildren<QLabel *>(u"snack"_s);
            return bare.isEmpty() ? QString() : bare.last()->text();
        };
        const auto elevCatalog = [this](int id) {
            for (const QJsonValue &e : m_app.demo.server.store().list(u"cadre_catalog"_s, u"elevi"_s))
                if (e.toObject().value(u"id_elevi_siiir"_s).toInt() == id)
                    return e.toObject();
            return QJsonObject();
        };
        const auto dialog = [this](const QString &nume) { return test_fixture::dialogDeschis(top(), nume); };

        QTRY_VERIFY(rand(u"VASILE MATEI"_s));
        rand(u"VASILE MATEI"_s)->findChild<QCheckBox *>(u"comutatorElev"_s)->click();
        QTRY_COMPARE(elevCatalog(2).value(u"blocat"_s).toInt(), 1);
        saveScreenshot(m_app.face.get(), u"walk_administrare_blocaj"_s);

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Miscari);
        QTRY_VERIFY(rand(u"POPA IOANA"_s));
        click(u"adaugaElev"_s);
        auto *intrare = qobject_cast<DialogIntrare *>(dialog(u"dialogIntrare"_s));
        QVERIFY(intrare);
        intrare->camp(u"cnp"_s)->setText(u"6100228045671"_s);
        intrare->camp(u"nume"_s)->setText(u"RADU"_s);
        intrare->camp(u"prenume1"_s)->setText(u"SOFIA"_s);
        test_fixture::apasa(intrare, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Elev adăugat în clasă."_s);
        QTRY_COMPARE(ecran->stare().clase.first().value(u"nr_elevi"_s).toInt(), 5);
        QTRY_VERIFY(rand(u"RADU SOFIA"_s));

        rand(u"POPA IOANA"_s)->findChild<QAbstractButton *>(u"scoate"_s)->click();
        auto *iesire = qobject_cast<DialogIesire *>(dialog(u"dialogIesire"_s));
        QVERIFY(iesire);
        iesire->motiv()->setCurrentIndex(0);
        Q_EMIT iesire->motiv()->activated(0);
        test_fixture::apasa(iesire, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Elev scos din clasă."_s);
        QTRY_COMPARE(ecran->stare().clase.first().value(u"nr_elevi"_s).toInt(), 4);

        QTRY_VERIFY(rand(u"RADU SOFIA"_s));
        rand(u"RADU SOFIA"_s)->findChild<QAbstractButton *>(u"stergeElev"_s)->click();
        QDialog *stergere = dialog(u"dialogStergere"_s);
        QVERIFY(stergere);
        stergere->findChild<QCheckBox *>(u"bifaIreversibil"_s)->click();
        test_fixture::apasa(stergere, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Elev șters definitiv."_s);

        QTRY_VERIFY(rand(u"DINU ANDREI"_s));
        rand(u"DINU ANDREI"_s)->findChild<QAbstractButton *>(u"editeazaMentiuni"_s)->click();
        auto *mentiuni = qobject_cast<DialogMentiuni *>(dialog(u"dialogMentiuni"_s));
        QVERIFY(mentiuni);
        mentiuni->chip(u"AMÂNAT"_s)->click();
        saveScreenshot(mentiuni, u"walk_administrare_mentiuni"_s);
        test_fixture::apasa(mentiuni, u"confirma"_s);
        QTRY_COMPARE(snack(), u"Mișcare salvată."_s);
        QVERIFY(elevCatalog(5).value(u"mentiuni"_s).toString().endsWith(u" ..."_s));
        QTRY_VERIFY(rand(u"DINU ANDREI"_s));
        rand(u"DINU ANDREI"_s)->findChild<QAbstractButton *>(u"editeazaMentiuni"_s)->click();
        mentiuni = qobject_cast<DialogMentiuni *>(dialog(u"dialogMentiuni"_s));
        QVERIFY(mentiuni && mentiuni->anuleazaFortarea()->isVisible());
        mentiuni->anuleazaFortarea()->click();
        test_fixture::apasa(mentiuni, u"confirma"_s);
        QTRY_VERIFY(!elevCatalog(5).value(u"mentiuni"_s).toString().endsWith(u"."_s));
        saveScreenshot(m_app.face.get(), u"walk_administrare_miscari"_s);

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::DatePersonale);
        QTRY_VERIFY(rand(u"GEORGESCU ANA"_s));
        rand(u"GEORGESCU ANA"_s)->findChild<QAbstractButton *>(u"editeaza"_s)->click();
        auto *date = qobject_cast<DialogDatePersonale *>(dialog(u"dialogDatePersonale"_s));
        QVERIFY(date);
        test_fixture::apasa(date, u"reseteazaParola"_s);
        QDialog *reset = test_fixture::dialogDeschis(date, u"confirmareResetare"_s);
        QVERIFY(reset);
        test_fixture::apasa(reset, u"da"_s);
        QTRY_COMPARE(snack(), u"Parola resetată la „9898\"."_s);
        date->camp(u"prenume2"_s)->setText(u"MARIA"_s);
        test_fixture::apasa(date, u"salveaza"_s);
        QTRY_COMPARE(snack(), u"Date personale salvate."_s);
        QTRY_VERIFY(rand(u"GEORGESCU ANA MARIA"_s));

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Restrictii);
        QTRY_VERIFY(top()->findChild<QCheckBox *>(u"comutatorRegula"_s));
        top()->findChild<QCheckBox *>(u"comutatorRegula"_s)->click();
        QTRY_COMPARE(snack(), u"Editare absențe: RESTRICȚIONAT."_s);
        QCOMPARE(m_app.demo.server.store().document(u"cadre_catalog"_s).value(u"intro_absent_oricand"_s).toInt(), 0);
        saveScreenshot(m_app.face.get(), u"walk_administrare_restrictii"_s);
        top()->findChild<QCheckBox *>(u"comutatorRegula"_s)->click();
        QTRY_COMPARE(snack(), u"Editare absențe: NERESTRICȚIONAT."_s);

        click(u"contulMeu"_s);
        QTRY_COMPARE(top()->objectName(), u"paroleAccesScreen"_s);
        auto *cont = qobject_cast<ParoleAccesScreen *>(top());
        QTRY_VERIFY(!cont->stare().loading);
        click(u"schimbaParola"_s);
        auto *parola = qobject_cast<DialogSchimbaParola *>(dialog(u"dialogSchimbaParola"_s));
        QVERIFY(parola);
        parola->actuala()->setText(u"demo1234"_s);
        parola->noua()->setText(u"catalog2026"_s);
        parola->confirmare()->setText(u"catalog2026"_s);
        test_fixture::apasa(parola, u"salveaza"_s);
        QTRY_COMPARE(snack(), u"Parola a fost schimbată."_s);
        saveScreenshot(m_app.face.get(), u"walk_parole_acces"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), static_cast<QWidget *>(ecran));
        // The demo's own password again, for whoever signs in next.
        awaitVoid(ApiService::instance().parolaSchimba(u"catalog"_s, u"catalog2026"_s, u"demo1234"_s));
        await(ApiService::instance().adminBlocatSet(2, false, 5));
    }

    void walkAdministrareRapoarte()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::catalog)));
        QTRY_COMPARE(top()->objectName(), u"administrareCatalogScreen"_s);
        auto *ecran = qobject_cast<AdministrareCatalogScreen *>(top());
        QTRY_COMPARE(ecran->stare().clase.size(), 2);
        auto *clase = w<QComboBox>(u"clase"_s);
        clase->setCurrentIndex(0);
        Q_EMIT clase->activated(0);
        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Mailuri);
        auto *mail = qobject_cast<AdminMailuriTab *>(ecran->tabCurent());
        QVERIFY(mail);
        QTRY_VERIFY(!mail->stare().elevi.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_administrare_mailuri"_s);
        click(u"scopUnitate"_s);
        QTRY_VERIFY(!mail->stare().loading);
        mail->tabel(AdminMailuriTab::PeElevi)->clicked(mail->tabel(AdminMailuriTab::PeElevi)->model()->index(0, 1));
        QTRY_COMPARE(mail->stare().vedere, int(AdminMailuriTab::Emailuri));
        QTRY_VERIFY(!mail->stare().loading);
        saveScreenshot(m_app.face.get(), u"walk_administrare_mailuri_elev"_s);
        click(u"totiElevii"_s);
        QTRY_VERIFY(!mail->stare().loading);
        QVERIFY(!mail->stare().cnp);

        ecran->bara()->setCurrentIndex(AdministrareCatalogScreen::Aplicatie);
        auto *app = qobject_cast<AdminAplicatieTab *>(ecran->tabCurent());
        QVERIFY(app);
        QTRY_VERIFY(!app->stare().elevi.isEmpty());
        click(u"vedereClase"_s);
        saveScreenshot(m_app.face.get(), u"walk_administrare_aplicatie"_s);
        QTableView *pe = app->tabel(AdminAplicatieTab::PeClase);
        pe->clicked(pe->model()->index(0, 0));
        QCOMPARE(app->stare().vedere, int(AdminAplicatieTab::PeElevi));
        QVERIFY(app->stare().clasa.has_value());
    }

private:
    // The record-book report opened from the hub's tile: a class loaded, the detail filtered
    // and its workbook, the absences statement and one pupil's record book saved and opened.
    void walkCarnetRaport(const std::function<bool(const QString &, QString *)> &deschide)
    {
        auto *ecran = qobject_cast<CarnetRaportScreen *>(top());
        QVERIFY(ecran);
        QStringList fisiere;
        ecran->deschizator = [&fisiere, deschide](const QString &cale, QString *motiv) {
            fisiere.append(cale);
            return deschide(cale, motiv);
        };
        auto *clasa = w<QComboBox>(u"comboClasa"_s);
        QTRY_VERIFY(clasa->findText(u"Clasa a V-a A"_s) >= 0);
        clasa->setCurrentIndex(clasa->findText(u"Clasa a V-a A"_s));
        Q_EMIT clasa->activated(clasa->currentIndex());
        click(u"incarca"_s);
        QTRY_VERIFY(!ecran->randuri().isEmpty());
        w<QLineEdit>(u"filtruNume"_s)->setText(u"vasile"_s);
        click(u"exportExcel"_s);
        QTRY_COMPARE(fisiere.size(), 1);
        click(u"exportAbsente"_s);
        QTRY_COMPARE(fisiere.size(), 2);
        ecran->findChild<QToolButton *>(u"carnet"_s)->click();
        QTRY_COMPARE(fisiere.size(), 3);
        click(u"exportMedii"_s);
        QTRY_COMPARE(fisiere.size(), 4);
        click(u"exportSumar"_s);
        QTRY_COMPARE(fisiere.size(), 5);
        QVERIFY(fisiere[3].endsWith(u"/Medii_anuale_a_V-a_A.pdf"_s));
        QVERIFY(fisiere[4].endsWith(u"/Sumar_elevi_a_V-a_A.pdf"_s));
        ecran->setDataFiltru(true, QDate(2026, 11, 1));
        QVERIFY(w<QPushButton>(u"stergeDatele"_s)->isVisible());
        click(u"stergeDatele"_s);
        for (const QString &cale : std::as_const(fisiere))
            QVERIFY(QFile::exists(cale));
        saveScreenshot(m_app.face.get(), u"walk_carnet_raport"_s);
    }

private Q_SLOTS:
    // The secretary opens "Rapoarte secretar" from the group menu, gets a class report saved
    // and opened, then loads and exports both absence screens and opens a screen still to come.
    void walkRapoarteSecretar()
    {
        QTemporaryDir acasa;
        QVERIFY(QDir(acasa.path()).mkpath(u"Downloads"_s));
        platform::setUserFoldersRootForTests(acasa.path());
        const auto inapoi = qScopeGuard([] { platform::setUserFoldersRootForTests(std::nullopt); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        click(u"menu_admin_catalog"_s);
        click(u"menu_rapoarte_secretar"_s);
        QCOMPARE(routerProvider().location(), u"/rapoarte-secretar"_s);
        auto *hub = qobject_cast<RapoarteSecretarScreen *>(top());
        QVERIFY(hub);
        QStringList deschise;
        const auto deschide = [&deschise](const QString &cale, QString *) {
            deschise.append(cale);
            return true;
        };
        hub->deschizator = deschide;
        QTRY_VERIFY(!hub->stare().claseLoading);
        auto *clasa = w<QComboBox>(u"comboClasa"_s);
        clasa->setCurrentIndex(clasa->findText(u"a V-a A"_s));
        Q_EMIT clasa->activated(clasa->currentIndex());
        click(u"genereaza"_s);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise[0].endsWith(u"/Downloads/Raport_toti_elevii_a_V-a_A_5.xlsx"_s));
        saveScreenshot(m_app.face.get(), u"walk_rapoarte_secretar"_s);

        const auto tile = [hub](const QString &cheie) {
            for (auto *t : hub->findChildren<kit::CardClic *>(u"tile"_s))
                if (t->property("cheie").toString() == cheie)
                    QTest::mouseClick(t, Qt::LeftButton);
        };
        // Each absence screen: opened from its tile, loaded for the whole year, exported, closed.
        const auto absente = [&](const QString &cheie, auto *ecran, qsizetype fisiere) {
            tile(cheie);
            ecran = qobject_cast<std::remove_pointer_t<decltype(ecran)> *>(top());
            QVERIFY(ecran);
            ecran->deschizator = deschide;
            click(u"incarca"_s);
            QTRY_VERIFY(ecran->stare().loaded);
            click(u"exportExcel"_s);
            QTRY_COMPARE(deschise.size(), fisiere);
            saveScreenshot(m_app.face.get(), u"walk_"_s + cheie);
            routerProvider().pop();
            QCOMPARE(top(), hub);
        };
        absente(u"absente_scoala"_s, static_cast<AbsenteScoalaScreen *>(nullptr), 2);
        absente(u"absente_zi_intreaga"_s, static_cast<AbsenteZiIntreagaScreen *>(nullptr), 3);
        for (const QString &cale : deschise)
            QVERIFY(cale.startsWith(acasa.path()) && QFile::exists(cale));

        tile(u"carnet_note"_s);
        walkCarnetRaport(deschide);
        routerProvider().pop();
        QCOMPARE(top(), hub);
        QCOMPARE(hub->stare().raport, u"toti_elevii"_s);
        click(u"iesireEcran"_s);
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // The demo secretary adds three transcripts: a transferred lower-secondary pupil from the
    // catalogue (with the empty primary document), a pupil of the own base and a bare CNP,
    // and finds them in the list.
    void walkFoiMatricoleAdauga()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_foi_matricole"_s);
        auto *lista = qobject_cast<FoiMatricoleListaScreen *>(top());
        QVERIFY(lista);
        const auto incarcat = [lista] { return !lista->lista().state().loading; };
        QTRY_VERIFY(incarcat());
        const int inainte = lista->lista().state().total;

        const auto alege = [](AdaugaDocumentDialog *d, const QString &camp, const QString &caseta, const QString &text) {
            QTest::keyClicks(d->findChild<QLineEdit *>(camp), text);
            QList<kit::CardClic *> gasiti;
            QTRY_VERIFY(!(gasiti = d->findChild<QWidget *>(caseta)->findChildren<kit::CardClic *>(u"rezultat"_s)).isEmpty());
            QTest::mouseClick(gasiti.first(), Qt::LeftButton);
        };
        const auto salveaza = [&](AdaugaDocumentDialog *d) {
            QPointer<AdaugaDocumentDialog> p(d);
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!p, 5000);
            QTRY_VERIFY(incarcat());
        };

        AdaugaDocumentDialog *d = nullptr;
        click(u"adaugaDocument"_s);
        QTRY_VERIFY_WITH_TIMEOUT((d = lista->findChild<AdaugaDocumentDialog *>()) != nullptr, 5000);
        alege(d, u"cautareCatalog"_s, u"rezultateCatalog"_s, u"SEBAS"_s);
        QVERIFY(d->findChild<QWidget *>(u"avertizareIstoric"_s)->isVisible());
        QVERIFY(d->findChild<QWidget *>(u"faraPrimar"_s)->isVisible());
        QTest::qWait(50);
        saveScreenshot(d, u"walk_foi_matricole_adauga_catalog"_s);
        salveaza(d);
        QTRY_COMPARE(lista->lista().state().total, inainte + 1);

        click(u"adaugaDocument"_s);
        QTRY_VERIFY_WITH_TIMEOUT((d = lista->findChild<AdaugaDocumentDialog *>()) != nullptr, 5000);
        QTest::mouseClick(d->findChild<QAbstractButton *>(u"sursa_baza"_s), Qt::LeftButton);
        alege(d, u"cautareBaza"_s, u"rezultateBaza"_s, u"FLOREA"_s);
        salveaza(d);
        QTRY_COMPARE(lista->lista().state().total, inainte + 2);

        click(u"adaugaDocument"_s);
        QTRY_VERIFY_WITH_TIMEOUT((d = lista->findChild<AdaugaDocumentDialog *>()) != nullptr, 5000);
        QTest::mouseClick(d->findChild<QAbstractButton *>(u"sursa_manual"_s), Qt::LeftButton);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cnpManual"_s), u"5100101400035"_s);
        QTest::qWait(50);
        saveScreenshot(d, u"walk_foi_matricole_adauga_manual"_s);
        salveaza(d);
        QTRY_COMPARE(lista->lista().state().total, inainte + 3);

        type(u"cautare"_s, u"SEBASTIAN"_s);
        QTRY_COMPARE(lista->lista().state().query, u"SEBASTIAN"_s);
        QTRY_VERIFY(incarcat() && lista->lista().state().total >= 1);
        type(u"cautare"_s, u"FLOREA"_s);
        QTRY_COMPARE(lista->lista().state().query, u"FLOREA"_s);
        QTRY_VERIFY(incarcat() && lista->lista().state().total >= 1);
        click(u"nivel_primar"_s);
        QTRY_VERIFY(incarcat());
        type(u"cautare"_s, u"5120109405032"_s);
        QTRY_COMPARE(lista->lista().state().query, u"5120109405032"_s);
        QTRY_VERIFY(incarcat());
        QCOMPARE(lista->lista().state().total, 1);
        saveScreenshot(m_app.face.get(), u"walk_foi_matricole_adaugate"_s);
    }

    // The demo secretary lists, searches and pages the own pupil base, adds, edits and
    // deletes a pupil, and imports a small "raport 400" workbook.
    void walkBazaProprie()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        routerProvider().push(u"/foi-matricole"_s);
        QTRY_COMPARE(top()->objectName(), u"foiMatricoleListaScreen"_s);
        click(u"bazaProprie"_s);
        QTRY_COMPARE(top()->objectName(), u"bazaProprieScreen"_s);
        auto *baza = qobject_cast<BazaProprieScreen *>(top());
        const auto pagina = [this] { return w<QStackedWidget>(u"continut"_s)->currentWidget()->objectName(); };
        QTRY_COMPARE(pagina(), u"tabel"_s);
        QVERIFY(w<QWidget>(u"pager"_s)->isVisible());
        click(u"paginaUrmatoare"_s);
        QTRY_VERIFY(baza->stare().pagina == 2 && pagina() == u"tabel");
        click(u"paginaAnterioara"_s);
        QTRY_VERIFY(baza->stare().pagina == 1 && pagina() == u"tabel");
        type(u"cautare"_s, u"FLOREA"_s);
        QTRY_VERIFY(pagina() == u"tabel" && !w<QWidget>(u"pager"_s)->isVisible());
        w<QLineEdit>(u"cautare"_s)->clear();
        QTRY_VERIFY(pagina() == u"tabel" && w<QWidget>(u"pager"_s)->isVisible());

        click(u"adaugaElev"_s);
        EditElevDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = baza->findChild<EditElevDialog *>()) != nullptr);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"cnp"_s), u"6100202400041"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"nume"_s), u"MARINESCU"_s);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"prenume1"_s), u"ELENA"_s);
        QPointer<EditElevDialog> deschis(dialog);
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!deschis);
        type(u"cautare"_s, u"MARINESCU"_s);
        auto *tabel = w<QTableView>(u"tabel"_s);
        QTRY_VERIFY(pagina() == u"tabel" && tabel->model()->rowCount() == 1);
        QWidget *celula = tabel->indexWidget(tabel->model()->index(0, 0));
        QTest::mouseClick(celula->findChild<QAbstractButton *>(u"editeaza"_s), Qt::LeftButton);
        QTRY_VERIFY((dialog = baza->findChild<EditElevDialog *>()) != nullptr);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"loc"_s), u"Demo"_s);
        deschis = dialog;
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!deschis);
        QTRY_VERIFY(pagina() == u"tabel" && tabel->model()->index(0, 6).data().toString() == u"Demo");
        celula = tabel->indexWidget(tabel->model()->index(0, 0));
        QTest::mouseClick(celula->findChild<QAbstractButton *>(u"sterge"_s), Qt::LeftButton);
        QDialog *confirmare = nullptr;
        QTRY_VERIFY((confirmare = baza->findChild<QDialog *>(u"confirmareStergere"_s)) != nullptr);
        QTest::mouseClick(confirmare->findChild<QAbstractButton *>(u"confirmaStergere"_s), Qt::LeftButton);
        QTRY_COMPARE(pagina(), u"gol"_s);
        w<QLineEdit>(u"cautare"_s)->clear();
        QTRY_COMPARE(pagina(), u"tabel"_s);

        platform::XlsxWriter writer;
        platform::XlsxSheet sheet = writer.addSheet(u"Raport 400"_s);
        const QList<QStringList> randuri{{u"RAPORT 400 — Elevi"_s},
                                         {u"CNP"_s, u"Nume"_s, u"Inițiala tatălui"_s, u"Prenume"_s, u"Data nașterii"_s},
                                         {u"5100101400019"_s, u"IONESCU"_s, u"M"_s, u"ANDREI"_s, u"01.01.2010"_s},
                                         {u"5100101400027"_s, u"POPESCU"_s, u"D"_s, u"MIHAI"_s, u"01.01.2010"_s},
                                         {u"6080101406002"_s, u"AVRAM"_s, u"G"_s, u"IOANA"_s, u"01.01.2008"_s},
                                         {u"123"_s, u"GREȘIT"_s, u""_s, u"CNP"_s, u""_s}};
        for (int r = 0; r < randuri.size(); ++r)
            for (int c = 0; c < randuri.at(r).size(); ++c)
                if (!randuri.at(r).at(c).isEmpty())
                    sheet.writeText(r, c, randuri.at(r).at(c));
        platform::FakeFileDialogs fisiere;
        fisiere.openAnswers.append({platform::PickedFile{u"/demo/raport400.xlsx"_s, u"raport400.xlsx"_s, writer.toBytes()}});
        baza->setFileDialogs(&fisiere);
        click(u"importExcel"_s);
        QDialog *raport = nullptr;
        QTRY_VERIFY((raport = baza->findChild<QDialog *>(u"raportImportDialog"_s)) != nullptr);
        QCOMPARE(raport->findChild<QLabel *>(u"importati"_s)->text(), u"2 elevi importați cu succes"_s);
        QCOMPARE(raport->findChild<QLabel *>(u"sariti"_s)->text(), u"1 duplicate sărite (CNP existent în școală)"_s);
        QCOMPARE(raport->findChild<QLabel *>(u"erori"_s)->text(), u"1 erori de validare"_s);
        saveScreenshot(m_app.face.get(), u"walk_baza_proprie_raport"_s);
        QTest::mouseClick(raport->findChild<QAbstractButton *>(u"ok"_s), Qt::LeftButton);
        QTRY_VERIFY(!baza->stare().busy);
        baza->setFileDialogs(nullptr);
        type(u"cautare"_s, u"IONESCU"_s);
        QTRY_VERIFY(pagina() == u"tabel" && tabel->model()->rowCount() >= 1);
        saveScreenshot(m_app.face.get(), u"walk_baza_proprie"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"foiMatricoleListaScreen"_s);
    }

    // The secretary fills both matriculation registers from the catalogue, searches, edits
    // an entry, locks and deletes, exchanges the diploma ledger, prints a volume of each
    // and the year's bulk register.
    void walkRegistreMatricole()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([&deschise] {
            for (const QString &f : std::as_const(deschise))
                QFile::remove(f);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_registru_gimnazial"_s);
        QTRY_COMPARE(top()->objectName(), u"registruGimnazialScreen"_s);
        auto *gim = qobject_cast<RegistruListaScreen *>(top());
        QTRY_VERIFY(!gim->stare().incarca);
        QVERIFY(gim->stare().intrari.isEmpty());
        click(u"refresh"_s);
        QTRY_VERIFY(gim->stare().ocupat);
        QTRY_VERIFY_WITH_TIMEOUT(!gim->stare().ocupat, 20000);
        QVERIFY(gim->stare().intrari.size() >= 4);
        auto *generatieGim = w<QComboBox>(u"generatie"_s);
        const int an = json::looseInt(gim->stare().intrari.first().value(u"an_absolvire"_s));
        generatieGim->setCurrentIndex(generatieGim->findData(an));
        Q_EMIT generatieGim->activated(generatieGim->currentIndex());
        QTRY_VERIFY(!gim->stare().incarca && gim->stare().generatie == an);
        saveScreenshot(m_app.face.get(), u"walk_registru_gimnazial"_s);

        const int cuGeneratia = static_cast<int>(gim->stare().intrari.size());
        type(u"cautareRegistru"_s, u"georgescu"_s);
        QTRY_VERIFY(!gim->stare().incarca && gim->stare().intrari.size() == 1);
        w<QLineEdit>(u"cautareRegistru"_s)->clear();
        QTRY_VERIFY(!gim->stare().incarca && gim->stare().intrari.size() == cuGeneratia);

        // The editor: the situation brought by the refresh, one field changed, saved.
        QWidget *card = top()->findChildren<QWidget *>(u"cardRegistru"_s).first();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 6));
        QTRY_COMPARE(top()->objectName(), u"registruEditorScreen"_s);
        auto *editor = qobject_cast<RegistruEditorScreen *>(top());
        QTRY_VERIFY(!editor->stare().incarca);
        QVERIFY(!editor->stare().sit.isEmpty());
        QCoreApplication::processEvents(); // the new rows show on the next turn of the loop
        saveScreenshot(m_app.face.get(), u"walk_registru_editor"_s);
        type(u"camp_pagina"_s, u"17"_s);
        click(u"salveazaRegistru"_s);
        QTRY_COMPARE(top()->objectName(), u"registruGimnazialScreen"_s);
        QTRY_VERIFY(!gim->stare().incarca);

        // Lock the first entry, then print every one of the generation.
        QAbstractButton *lacat = top()->findChildren<QAbstractButton *>(u"lacatRegistru"_s).first();
        QTest::mouseClick(lacat, Qt::LeftButton);
        QTRY_VERIFY(!gim->stare().incarca && intrareBlocata(gim->stare().intrari.first()));
        click(u"selecteazaTot"_s);
        QVERIFY(!gim->stare().selectie.isEmpty());
        click(u"pdfVolum"_s);
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 1, 20000);
        QVERIFY(deschise.last().endsWith(u".pdf"_s));
        QTRY_VERIFY(!gim->stare().ocupat);

        click(u"sablonBorderou"_s);
        QTRY_COMPARE(deschise.size(), 2);
        QVERIFY(deschise.last().endsWith(u".xlsx"_s));
        platform::FakeFileDialogs dialoguri;
        QFile sablon(deschise.last());
        QVERIFY(sablon.open(QIODevice::ReadOnly));
        dialoguri.openAnswers.append({platform::PickedFile{deschise.last(), u"borderou.xlsx"_s, sablon.readAll()}});
        gim->setFileDialogs(&dialoguri);
        click(u"importBorderou"_s);
        QTRY_VERIFY(!gim->stare().ocupat && !gim->stare().incarca);
        QTRY_VERIFY(!json::textForm(gim->stare().intrari.first().value(u"elib_diploma_nr"_s)).isEmpty());
        gim->setFileDialogs(nullptr);

        const int inainte = static_cast<int>(gim->stare().intrari.size());
        QTest::mouseClick(top()->findChildren<QAbstractButton *>(u"stergeRegistru"_s).last(), Qt::LeftButton);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = top()->findChild<QMessageBox *>(u"confirmaStergereRegistru"_s)));
        box->findChild<QAbstractButton *>(u"confirmaSterge"_s)->click();
        QTRY_COMPARE(gim->stare().intrari.size(), inainte - 1);
        routerProvider().pop();

        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_registru_liceal"_s);
        QTRY_COMPARE(top()->objectName(), u"registruLicealScreen"_s);
        auto *lic = qobject_cast<RegistruListaScreen *>(top());
        QTRY_VERIFY(!lic->stare().incarca);
        click(u"refresh"_s);
        QTRY_VERIFY(lic->stare().ocupat);
        QTRY_VERIFY_WITH_TIMEOUT(!lic->stare().ocupat, 20000);
        QVERIFY(!lic->stare().intrari.isEmpty());
        auto *generatie = w<QComboBox>(u"generatie"_s);
        generatie->setCurrentIndex(0);
        Q_EMIT generatie->activated(0);
        QTRY_VERIFY(!lic->stare().incarca && lic->stare().intrari.size() >= 5);
        click(u"selecteazaTot"_s);
        click(u"pdfVolum"_s);
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 3, 20000);
        QTRY_VERIFY(!lic->stare().ocupat);
        QCoreApplication::processEvents(); // the new rows show on the next turn of the loop
        saveScreenshot(m_app.face.get(), u"walk_registru_liceal"_s);
        routerProvider().pop();

        // The bulk register, as the reports hub opens it.
        routerProvider().pushPage([](QWidget *parent) { return new RegistruMatricolScreen(parent); });
        QTRY_COMPARE(top()->objectName(), u"registruMatricolScreen"_s);
        auto *bulk = qobject_cast<RegistruMatricolScreen *>(top());
        click(u"incarcaElevii"_s);
        QTRY_VERIFY(bulk->stare().incarcatOdata && !bulk->stare().incarca);
        QVERIFY(bulk->_filtrate().size() >= 8);
        click(u"genereazaRegistru"_s);
        QTRY_COMPARE_WITH_TIMEOUT(deschise.size(), 4, 60000);
        QTRY_VERIFY(!bulk->stare().genereaza);
        QCoreApplication::processEvents(); // the new rows show on the next turn of the loop
        saveScreenshot(m_app.face.get(), u"walk_registru_matricol"_s);
    }

    // The secretary opens the statistics from the group menu, imports a BAC and a report-400
    // workbook, reloads the chapters that count them, picks a structure, exports a chapter and
    // deletes the report-400 import.
    void walkSituatiiStatistice()
    {
        QTemporaryDir dir;
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        click(u"menu_admin_catalog"_s);
        click(u"menu_statistici"_s);
        QCOMPARE(routerProvider().location(), u"/situatii-statistice"_s);
        auto *forme = qobject_cast<SituatiiStatisticeScreen *>(top());
        QVERIFY(forme);
        const auto gata = [forme] { return forme->stare()._date.size() + forme->stare()._erori.size() == 12; };
        QTRY_VERIFY(gata());
        const auto confirma = [this] {
            statistici_ui::DialogStatistici *d = nullptr;
            QTRY_VERIFY((d = top()->findChild<statistici_ui::DialogStatistici *>()) != nullptr);
            d->findChild<QAbstractButton *>(u"confirma"_s)->click();
        };

        click(u"importBac"_s);
        QTRY_COMPARE(top()->objectName(), u"importBacScreen"_s);
        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/bac.xlsx"_s, u"bac.xlsx"_s, test_fixture::registruBacDemo(8)}});
        dialoguri.openAnswers.append({platform::PickedFile{u"/demo/r400.xlsx"_s, u"r400.xlsx"_s, test_fixture::registru400Demo(12)}});
        dialoguri.pathAnswers.append(dir.filePath(u"Sc22_Cap2"_s));
        auto *bac = qobject_cast<ImportBacScreen *>(top());
        bac->setFileDialogs(&dialoguri);
        click(u"importa"_s);
        confirma();
        QTRY_COMPARE(bac->stare().total, 8);
        saveScreenshot(m_app.face.get(), u"walk_import_bac"_s);
        routerProvider().pop();

        QTRY_COMPARE(top()->objectName(), u"situatiiStatisticeScreen"_s);
        click(u"importRaport400"_s);
        QTRY_COMPARE(top()->objectName(), u"importStat400Screen"_s);
        auto *r400 = qobject_cast<ImportStat400Screen *>(top());
        r400->setFileDialogs(&dialoguri);
        click(u"importa"_s);
        confirma();
        QTRY_COMPARE(r400->_nrImportat(), 12);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"situatiiStatisticeScreen"_s);

        // Coming back reloads nothing: the secretary reloads the chapters that now have data.
        forme->findChild<QTabWidget *>()->setCurrentIndex(2);
        for (QWidget *corp : forme->findChildren<QWidget *>(u"corpCapitol"_s)) {
            const QString cheie = corp->property("cheie").toString();
            if (cheie == u"dim|nationalitate|primargimn|sfarsit" || cheie == u"bac_cap5")
                corp->findChild<QAbstractButton *>(u"reincarca"_s)->click();
        }
        QTRY_VERIFY(forme->stare()._date.contains(u"dim|nationalitate|primargimn|sfarsit"_s));
        QTRY_VERIFY(forme->stare()._date.contains(u"bac_cap5"_s));
        QCOMPARE(forme->stare()._date.value(u"dim|nationalitate|primargimn|sfarsit"_s).value(u"total"_s).toObject()
                     .value(u"total"_s).toInt(), 12);
        saveScreenshot(m_app.face.get(), u"walk_situatii_statistice"_s);

        auto *structura = w<QComboBox>(u"structura"_s);
        structura->setCurrentIndex(2);
        emit structura->activated(2);
        QTRY_VERIFY(gata());
        QCOMPARE(forme->stare()._date.value(u"dim|nationalitate|primargimn|sfarsit"_s).value(u"total"_s).toObject()
                     .value(u"total"_s).toInt(), 4);
        forme->setFileDialogs(&dialoguri);
        forme->_exportChapter(statistici::formulare().at(2), statistici::formulare().at(2).capitole.at(1));
        QVERIFY(QFile::exists(dir.filePath(u"Sc22_Cap2.xlsx"_s)));
        saveScreenshot(m_app.face.get(), u"walk_situatii_statistice_structura"_s);

        click(u"importRaport400"_s);
        QTRY_COMPARE(top()->objectName(), u"importStat400Screen"_s);
        r400 = qobject_cast<ImportStat400Screen *>(top());
        QTRY_COMPARE(r400->_nrImportat(), 12);
        click(u"stergeImport"_s);
        confirma();
        QTRY_COMPARE(r400->_nrImportat(), 0);
        saveScreenshot(m_app.face.get(), u"walk_import_stat400"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"situatiiStatisticeScreen"_s);
    }

    // The demo tutor opens "Diriginte — a V-a A" from the home, excuses absences of two
    // pupils, fills an address, a register entry, a contact and a remark with "AMÂNAT",
    // sees each again after leaving its tab, and exports the class timetable.
    void walkDiriginte()
    {
        QTemporaryDir acasa;
        QDir(acasa.path()).mkpath(u"Downloads"_s);
        platform::setUserFoldersRootForTests(acasa.path());
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto inapoi = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(home->stare().diriginte && !home->stare().loading);
        QTRY_VERIFY(home->findChild<QWidget *>(u"cardDiriginte"_s));
        QTest::mouseClick(home->findChild<QWidget *>(u"cardDiriginte"_s), Qt::LeftButton);
        auto *ecran = qobject_cast<DiriginteScreen *>(top());
        QVERIFY(ecran);
        const auto asteapta = [](QWidget *w) {
            auto *tab = qobject_cast<diriginte_ui::TabDiriginte *>(w);
            return tab && QTest::qWaitFor([tab] { return !tab->seIncarca(); }, 5000);
        };
        const auto dialog = [this](const QString &nume) -> QDialog * {
            QDialog *gasit = nullptr;
            [[maybe_unused]] const bool ok = QTest::qWaitFor([&] {
                gasit = top()->findChild<QDialog *>(nume);
                return gasit && gasit->isVisible();
            }, 5000);
            return gasit;
        };
        const auto scrie = [](QWidget *d, const QString &camp, const QString &text) {
            auto *edit = d->findChild<QLineEdit *>(camp);
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        const auto salveaza = [&asteapta](QWidget *tab, QDialog *d) {
            auto *t = qobject_cast<diriginte_ui::TabDiriginte *>(tab);
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"salveaza"_s), Qt::LeftButton);
            return QTest::qWaitFor([t] { return t->ultimulMesaj().has_value(); }, 5000)
                && t->ultimulMesaj()->ton == diriginte::Ton::Verde && asteapta(t);
        };
        const auto elev = [](QWidget *tab, int id) {
            for (const QJsonObject &e : qobject_cast<diriginte_ui::TabListaElevi *>(tab)->elevi())
                if (e.value(u"id_elevi_siiir"_s).toInt() == id)
                    return e;
            return QJsonObject{};
        };

        // Excusing: the absences of two pupils, green, then the list without them.
        auto *absente = qobject_cast<AbsenteNemotivateTab *>(ecran->pagina());
        QVERIFY(asteapta(absente));
        for (QWidget *cap : absente->findChildren<QWidget *>(u"capElev"_s))
            QTest::mouseClick(cap, Qt::LeftButton);
        for (QCheckBox *b : absente->findChildren<QCheckBox *>(u"absenta"_s))
            if (b->property("idAbsenta").toInt() == 9003 || b->property("idAbsenta").toInt() == 9006)
                b->click();
        QCOMPARE(absente->selectie().size(), 2);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_absente"_s);
        click(u"motiveaza"_s);
        QTRY_VERIFY(absente->ultimulMesaj().has_value());
        QCOMPARE(absente->ultimulMesaj()->ton, diriginte::Ton::Verde);
        QVERIFY(asteapta(absente));
        for (QCheckBox *b : absente->findChildren<QCheckBox *>(u"absenta"_s))
            QVERIFY(b->property("idAbsenta").toInt() != 9003 && b->property("idAbsenta").toInt() != 9006);

        // An address, then away and back.
        QTest::mouseClick(ecran->butonTab(2), Qt::LeftButton);
        QVERIFY(asteapta(ecran->pagina()));
        qobject_cast<AdreseEleviTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 5));
        QDialog *d = dialog(u"dialogAdresa"_s);
        QVERIFY(d);
        scrie(d, u"localitate"_s, u"Demo"_s);
        scrie(d, u"strada"_s, u"Str. Castanilor"_s);
        scrie(d, u"numar"_s, u"21"_s);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_adresa"_s);
        QVERIFY(salveaza(ecran->pagina(), d));

        // A register entry.
        QTest::mouseClick(ecran->butonTab(3), Qt::LeftButton);
        QVERIFY(asteapta(ecran->pagina()));
        qobject_cast<RegistruMatricolTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 4));
        d = dialog(u"dialogRegistru"_s);
        scrie(d, u"numar"_s, u"214"_s);
        scrie(d, u"volumul"_s, u"III"_s);
        scrie(d, u"pagina"_s, u"18"_s);
        QVERIFY(salveaza(ecran->pagina(), d));

        // A contact.
        QTest::mouseClick(ecran->butonTab(4), Qt::LeftButton);
        QVERIFY(asteapta(ecran->pagina()));
        qobject_cast<ContacteParintiTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 4));
        d = dialog(u"dialogContact"_s);
        scrie(d, u"email"_s, u"popa.familia@demo.ro"_s);
        d->findChild<QCheckBox *>(u"primesteEmail"_s)->click();
        QVERIFY(salveaza(ecran->pagina(), d));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_contacte"_s);

        // A remark postponing the situation.
        QTest::mouseClick(ecran->butonTab(6), Qt::LeftButton);
        QVERIFY(asteapta(ecran->pagina()));
        qobject_cast<MentiuniTab *>(ecran->pagina())->editeaza(elev(ecran->pagina(), 4));
        auto *mentiune = qobject_cast<DialogMentiune *>(dialog(u"dialogMentiune"_s));
        QVERIFY(mentiune);
        mentiune->setText(u"Amânat la matematică"_s);
        for (QAbstractButton *b : mentiune->findChildren<QAbstractButton *>(u"chipMarcaj"_s))
            if (b->text().startsWith(u"AMÂNAT"_s))
                b->click();
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_mentiune"_s);
        QVERIFY(salveaza(ecran->pagina(), mentiune));

        // Each one is there again after leaving its tab and coming back.
        const QList<std::pair<int, std::function<bool(const QJsonObject &)>>> revederi{
            {2, [](const QJsonObject &e) { return e.value(u"adresa"_s).toObject().value(u"strada"_s) == u"Str. Castanilor"_s; }},
            {3, [](const QJsonObject &e) { return e.value(u"registru"_s).toObject().value(u"numar"_s).toInt() == 214; }},
            {4, [](const QJsonObject &e) { return e.value(u"email"_s) == u"popa.familia@demo.ro"_s; }},
            {6, [](const QJsonObject &e) { return e.value(u"mentiuni"_s) == u"Amânat la matematică ..."_s; }},
        };
        for (const auto &[tab, vazut] : revederi) {
            QTest::mouseClick(ecran->butonTab(0), Qt::LeftButton);
            QTest::mouseClick(ecran->butonTab(tab), Qt::LeftButton);
            QVERIFY(asteapta(ecran->pagina()));
            QVERIFY2(vazut(elev(ecran->pagina(), tab == 2 ? 5 : 4)), qPrintable(QString::number(tab)));
        }
        routerProvider().pop();
        QCOMPARE(top(), home);

        // The class timetable, exported under the class's name and opened.
        QWidget *tile = nullptr;
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Orar clasă (condică)")
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton);
        auto *orar = qobject_cast<CondicaOrarScreen *>(top());
        QVERIFY(orar);
        QTRY_VERIFY(!orar->stare().loading && orar->stare().orar);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_diriginte_orar"_s);
        click(u"exportaPdf"_s);
        const QString cale = QDir(acasa.path()).filePath(u"Downloads/orar_a_V_a_A.pdf"_s);
        QTRY_COMPARE(deschise, QStringList{cale});
        QVERIFY(QFile::exists(cale));
        routerProvider().pop();
        QCOMPARE(top(), home);
    }

    // The tutor writes the class catalogue's header and conduct column, sees the column-25
    // warning go and downloads the PDF; the secretary generates a missing catalogue and writes
    // proposals into it, sets a year of study, blocks the tutor and uniformises the director;
    // the tutor's tab is then view-only.
    void walkCatalogOrdine()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        const auto tabCatalog = [this]() -> CatalogOrdineTab * {
            auto *home = qobject_cast<HomeCadreScreen *>(top());
            if (!home || !QTest::qWaitFor([home] { return home->findChild<QWidget *>(u"cardDiriginte"_s) != nullptr; }, 5000))
                return nullptr;
            QTest::mouseClick(home->findChild<QWidget *>(u"cardDiriginte"_s), Qt::LeftButton);
            auto *ecran = qobject_cast<DiriginteScreen *>(top());
            if (!ecran)
                return nullptr;
            QTest::mouseClick(ecran->butonTab(5), Qt::LeftButton);
            auto *tab = qobject_cast<CatalogOrdineTab *>(ecran->pagina());
            return tab && QTest::qWaitFor([tab] { return !tab->seIncarca(); }, 5000) ? tab : nullptr;
        };
        const auto salveaza = [](CatalogOrdineTab *tab, kit::DialogSalvare *d) {
            QSignalSpy incarcat(tab, &CatalogOrdineTab::incarcat);
            QTest::mouseClick(d->butonSalveaza(), Qt::LeftButton);
            return incarcat.wait(5000) && tab->ultimulMesaj()->ton == diriginte::Ton::Verde;
        };

        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        CatalogOrdineTab *tab = tabCatalog();
        QVERIFY(tab);
        QCOMPARE(test_fixture::texte(tab, u"textAvertisment25"_s), QStringList{u"Coloana 25 (PURTARE) nu este configurată!"_s});
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_catalog_ordine_tutore"_s);
        click(u"editeazaAntet"_s);
        auto *antet = test_fixture::dialogDeschis<kit::DialogSalvare>(top(), u"dialogAntetCatalog"_s);
        QVERIFY(antet);
        antet->findChild<QLineEdit *>(u"secretar"_s)->setText(u"Popescu Maria"_s);
        QVERIFY(salveaza(tab, antet));
        click(u"adaugaColoana"_s);
        auto *coloana = test_fixture::dialogDeschis<kit::DialogSalvare>(top(), u"dialogColoanaCatalog"_s);
        QVERIFY(coloana);
        coloana->findChild<QLineEdit *>(u"numarColoana"_s)->setText(u"25"_s);
        coloana->findChild<QLineEdit *>(u"cautaProfesor"_s)->setText(u"IONESCU ANDREEA"_s);
        coloana->findChild<QLineEdit *>(u"cautaDisciplina"_s)->setText(u"Purtare"_s);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(coloana, u"walk_catalog_ordine_coloana"_s);
        QVERIFY(salveaza(tab, coloana));
        QVERIFY(test_fixture::texte(tab, u"textAvertisment25"_s).isEmpty());
        click(u"descarcaPdf"_s);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().endsWith(u".pdf"_s));
        QFile::remove(deschise.first());

        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_admin_catalog"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/grup-administrare"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_cataloage_clase"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/an-studiu-cataloage"_s);
        auto *lista = qobject_cast<AnStudiuCataloageScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().loading && !lista->stare().randuri.isEmpty());
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_an_studiu_cataloage"_s);
        const auto card = [this](const QString &clasa) -> QWidget * {
            for (QWidget *c : top()->findChildren<QWidget *>(u"cardClasaAn"_s))
                if (!c->isHidden() && c->findChild<QLabel *>(u"numeClasa"_s)->text() == clasa)
                    return c;
            return nullptr;
        };

        // A missing catalogue: generated, the editor opens on it; proposals are written.
        card(u"a VI-a A"_s)->findChild<QPushButton *>(u"genereaza"_s)->click();
        auto *confirma = test_fixture::dialogDeschis<QMessageBox>(top(), u"confirmaGenerare"_s);
        QVERIFY(confirma);
        test_fixture::apasa(confirma, u"confirma"_s);
        QTRY_COMPARE(routerProvider().location(), u"/catalog-editor"_s);
        auto *editor = qobject_cast<CatalogEditorScreen *>(top());
        QVERIFY(editor);
        QTRY_VERIFY(editor->stare().header.has_value() && !editor->stare().loading && !editor->stare().lookups.isEmpty());
        click(u"propuneColoane"_s);
        auto *cerinte = test_fixture::dialogDeschis<DialogCerinte>(top(), u"dialogCerinte"_s);
        QVERIFY(cerinte);
        cerinte->butonVezi()->click();
        auto *revizie = test_fixture::dialogDeschis<DialogRevizie>(top(), u"dialogRevizie"_s);
        QVERIFY(revizie);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(revizie, u"walk_catalog_editor_propunere"_s);
        QSignalSpy scris(editor, &CatalogEditorScreen::mesaj);
        revizie->butonScrie()->click();
        QVERIFY(scris.wait(10000));
        QVERIFY(scris.last().first().toString().startsWith(u"Scrise "_s));
        QTRY_VERIFY(!editor->stare().coloane.isEmpty() && !editor->stare().loading);
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_catalog_editor"_s);
        QSignalSpy reincarcat(lista, &AnStudiuCataloageScreen::incarcat);
        routerProvider().pop();
        QVERIFY(reincarcat.wait(5000));

        // A year from the class's name; the tutor blocked; one director everywhere.
        card(u"a IV-a B"_s)->findChild<QPushButton *>(u"puneSugerat"_s)->click();
        QVERIFY(reincarcat.wait(5000));
        card(u"a V-a A"_s)->findChild<QCheckBox *>(u"blocare"_s)->click();
        QVERIFY(reincarcat.wait(5000));
        QTRY_VERIFY(catalog_ordine::eBlocat(lista->stare().randuri.first()));
        click(u"uniformizeaza"_s);
        auto *uniform = test_fixture::dialogDeschis<DialogUniformizare>(top(), u"dialogUniformizare"_s);
        QVERIFY(uniform);
        uniform->bifeaza(u"director"_s, true);
        uniform->camp(u"director"_s)->setText(u"Prof. Marinescu Ioan"_s);
        saveScreenshot(uniform, u"walk_uniformizare"_s);
        uniform->butonAplica()->click();
        QVERIFY(reincarcat.wait(5000));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_an_studiu_cataloage_dupa"_s);

        // The tutor now only views.
        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        tab = tabCatalog();
        QVERIFY(tab);
        QVERIFY(tab->findChild<QWidget *>(u"cardBlocat"_s));
        QVERIFY(!tab->findChild<QWidget *>(u"editeazaAntet"_s));
        QTest::qWait(50);   // the rows just added are shown by the event loop
        saveScreenshot(m_app.face.get(), u"walk_catalog_ordine_blocat"_s);
    }

    // The demo tutor saves a pupil's record book under Documents/Rapoarte, filters the pupils'
    // situation (kept across tabs), opens a pupil's detail, saves the council report under
    // Documents/Diriginte, and sees the class's record-book report in "Statistici".
    void walkDiriginteSituatie()
    {
        QTemporaryDir acasa;
        QDir(acasa.path()).mkpath(u"Documents"_s);
        platform::setUserFoldersRootForTests(acasa.path());
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto inapoi = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(home->findChild<QWidget *>(u"cardDiriginte"_s));
        QTest::mouseClick(home->findChild<QWidget *>(u"cardDiriginte"_s), Qt::LeftButton);
        auto *ecran = qobject_cast<DiriginteScreen *>(top());
        QVERIFY(ecran);

        // The record book, its PDF, saved.
        QTest::mouseClick(ecran->butonTab(1), Qt::LeftButton);
        auto *carnet = qobject_cast<CarnetElevTab *>(ecran->pagina());
        QVERIFY(carnet);
        QTRY_VERIFY(!carnet->seIncarca() && !carnet->elevi().isEmpty());
        QTest::mouseClick(carnet->findChildren<QWidget *>(u"randElev"_s).first(), Qt::LeftButton);
        QTRY_VERIFY(carnet->carnet().has_value());
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_diriginte_carnet"_s);
        carnet->findChild<QPushButton *>(u"genereazaCarnet"_s)->click();
        QTRY_VERIFY(carnet->previzualizare() && carnet->previzualizare()->isVisible());
        carnet->previzualizare()->findChild<QPushButton *>(u"actiune"_s)->click();
        QCOMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().contains(u"/Rapoarte/Carnet_"_s) && QFile::exists(deschise.first()));
        carnet->previzualizare()->close();

        // The situation: a period, a type, a column and a minimum, kept across tabs.
        QTest::mouseClick(ecran->butonTab(7), Qt::LeftButton);
        SituatieEleviView *view = qobject_cast<SituatieEleviTab *>(ecran->pagina())->view();
        QTRY_VERIFY(!view->seIncarca() && view->situatie().has_value());
        view->alegePerioada(u"modul2"_s);
        view->alegeTip(u"negativ"_s);
        view->alegeMinNegative(1);
        const QStringList coloane = view->model()->coloane();
        QVERIFY(!coloane.isEmpty());
        view->alegeColoana(coloane.first());
        QTest::mouseClick(ecran->butonTab(0), Qt::LeftButton);
        QTest::mouseClick(ecran->butonTab(7), Qt::LeftButton);
        QCOMPARE(qobject_cast<SituatieEleviTab *>(ecran->pagina())->view(), view);
        QCOMPARE(view->cheiePerioada(), u"modul2"_s);
        QCOMPARE(view->coloana(), std::optional<QString>(coloane.first()));
        view->alegeColoana(std::nullopt);
        view->alegeMinNegative(0);
        view->alegeTip(u"toate"_s);
        view->alegePerioada(u"an"_s);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_diriginte_situatie"_s);
        QVERIFY(view->model()->rowCount() > 0);
        QDialog *detalii = view->_detalii(view->model()->randuri().first(),
                                           Perioada(u"an"_s, u"Tot anul"_s, std::nullopt, std::nullopt));
        QTest::qWait(50);
        saveScreenshot(detalii, u"walk_diriginte_detalii"_s);
        detalii->close();
        view->findChild<QPushButton *>(u"raportPdf"_s)->click();
        RaportConsiliuDialog *optiuni = nullptr;
        QTRY_VERIFY((optiuni = view->findChild<RaportConsiliuDialog *>()) && optiuni->isVisible());
        saveScreenshot(optiuni, u"walk_diriginte_raport_optiuni"_s);
        optiuni->findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(view->previzualizare() && view->previzualizare()->isVisible(), 20000);
        view->previzualizare()->findChild<QPushButton *>(u"actiune"_s)->click();
        QCOMPARE(deschise.size(), 2);
        QVERIFY(deschise.last().contains(u"/Diriginte/Situatia_elevilor_"_s) && QFile::exists(deschise.last()));
        if (const QByteArray dir = qgetenv("VERIDAN_SCREENSHOTS"); !dir.isEmpty())
            QFile::copy(deschise.last(), QString::fromLocal8Bit(dir) + u"/walk_raport_consiliu.pdf"_s);
        view->previzualizare()->close();
        QTRY_VERIFY(!view->genereaza());

        // The statistics: the class's record-book report.
        QTest::mouseClick(ecran->butonTab(8), Qt::LeftButton);
        auto *statistici = qobject_cast<StatisticiTab *>(ecran->pagina());
        QVERIFY(statistici);
        QTRY_VERIFY(!statistici->seIncarca() && statistici->raport());
        QTRY_VERIFY(!statistici->raport()->randuri().isEmpty());
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_diriginte_statistici"_s);
        routerProvider().pop();
    }

    // The secretary fills a diploma's empty placed fields and sees them on the preview, sets
    // the issue date by hand and looks at the full edit of the workbook's fields.
    void walkDiplomeEditori()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        if (await(ApiService::instance().diplomeLista(5)).inregistrari.isEmpty())
            await(ApiService::instance().diplomeImport(QString::fromLatin1(QByteArray("PK\x03\x04 demo").toBase64()), 5,
                                                       u"august 2025"_s));
        routerProvider().push(u"/diplome-bac"_s);
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
        auto *lista = qobject_cast<DiplomeBacScreen *>(top());
        QTRY_VERIFY(!lista->stare().incarca && !lista->stare().inregistrari.isEmpty());
        const auto rand = [&](const QString &nume) {
            const QList<QJsonObject> f = lista->filtrate();
            for (qsizetype i = 0; i < f.size(); ++i)
                if (f.at(i).value(u"nume"_s).toString() == nume)
                    return static_cast<int>(i);
            return -1;
        };
        const int georgescu = rand(u"Georgescu"_s);
        QVERIFY(georgescu >= 0);

        lista->findChildren<QAbstractButton *>(u"goluri"_s).at(georgescu)->click();
        auto *goluri = test_fixture::dialogDeschis<DialogCampuriOverprint>(lista, u"dialogCampuri"_s);
        QVERIFY(goluri);
        auto *loc = goluri->findChild<QLineEdit *>(u"camp_loc_judet"_s);
        QVERIFY(loc);
        QVERIFY(!goluri->findChild<QLineEdit *>(u"camp_nume"_s));
        loc->setText(u"Sat Nou, jud. Demo"_s);
        saveScreenshot(goluri, u"walk_diplome_goluri"_s);
        goluri->findChild<QAbstractButton *>(u"salveazaDialog"_s)->click();
        QTRY_VERIFY(!lista->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));
        QTRY_VERIFY(!lista->stare().incarca);

        lista->findChildren<QAbstractButton *>(u"manual"_s).at(rand(u"Georgescu"_s))->click();
        auto *manual = test_fixture::dialogDeschis<DialogFormularDiploma>(lista, u"dialogFormular"_s);
        QVERIFY(manual);
        manual->findChild<QAbstractButton *>(u"data_data_eliberarii"_s)->click();
        auto *picker = test_fixture::dialogDeschis<kit::DialogData>(manual, u"pickerData"_s);
        QVERIFY(picker);
        Q_EMIT picker->aleasa(QDate(2025, 7, 16));
        picker->close();
        saveScreenshot(manual, u"walk_diplome_manual"_s);
        manual->findChild<QAbstractButton *>(u"salveazaDialog"_s)->click();
        QTRY_VERIFY(!lista->findChild<DialogFormularDiploma *>(u"dialogFormular"_s));
        QTRY_VERIFY(!lista->stare().incarca);

        lista->findChildren<QAbstractButton *>(u"dinExcel"_s).at(rand(u"Georgescu"_s))->click();
        auto *excel = test_fixture::dialogDeschis<DialogFormularDiploma>(lista, u"dialogFormular"_s);
        QVERIFY(excel);
        QCOMPARE(excel->findChildren<QLineEdit *>().size(), 97);
        saveScreenshot(excel, u"walk_diplome_excel"_s);
        excel->reject();

        lista->findChildren<QAbstractButton *>(u"tiparesteDiploma"_s).at(rand(u"Georgescu"_s))->click();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        saveScreenshot(m_app.face.get(), u"walk_diplome_goluri_preview"_s);
        click(u"fata2"_s);
        QTRY_VERIFY(!print->stare().incarca && print->stare().eroare.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_diplome_data_preview"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"diplomeBacScreen"_s);
    }

    // The professional certificates, pushed as the competence-certificates hub will push them:
    // a pupil added from the unit's base, a certificate's empty fields filled, and its print screen.
    void walkAtestatProfesional()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        routerProvider().pushPage([](QWidget *parent) { return new AtestatProfesionalScreen(parent); });
        QTRY_COMPARE(top()->objectName(), u"atestatProfesionalScreen"_s);
        auto *ecran = qobject_cast<AtestatProfesionalScreen *>(top());
        QTRY_VERIFY(!ecran->stare().incarca);
        const qsizetype inainte = ecran->stare().atestate.size();
        QVERIFY(inainte >= 3);
        saveScreenshot(m_app.face.get(), u"walk_atestat_lista"_s);

        type(u"sesiuneAdaugare"_s, u"iunie 2026"_s);
        click(u"adaugaElevAtestat"_s);
        auto *adauga = test_fixture::dialogDeschis<DialogAdaugaElevAtestat>(ecran, u"dialogAdaugaElev"_s);
        QVERIFY(adauga);
        QTest::keyClicks(adauga->findChild<QLineEdit *>(u"cautaElev"_s), u"stan"_s);
        QTRY_COMPARE(adauga->findChildren<QAbstractButton *>(u"adaugaElev"_s).size(), 1);
        saveScreenshot(adauga, u"walk_atestat_adauga"_s);
        adauga->findChild<QAbstractButton *>(u"adaugaElev"_s)->click();
        QTRY_COMPARE(adauga->adaugati(), 1);
        adauga->findChild<QAbstractButton *>(u"inchideAdauga"_s)->click();
        QTRY_COMPARE(ecran->stare().atestate.size(), inainte + 1);
        QTRY_VERIFY(!ecran->stare().incarca);

        ecran->findChildren<QAbstractButton *>(u"goluriAtestat"_s).first()->click();
        auto *goluri = test_fixture::dialogDeschis<DialogCampuriOverprint>(ecran, u"dialogCampuri"_s);
        QVERIFY(goluri);
        auto *an = goluri->findChild<QLineEdit *>(u"camp_an_examen"_s);
        QVERIFY(an);
        an->setText(u"26"_s);
        saveScreenshot(goluri, u"walk_atestat_goluri"_s);
        goluri->findChild<QAbstractButton *>(u"salveazaDialog"_s)->click();
        QTRY_VERIFY(!ecran->findChild<DialogCampuriOverprint *>(u"dialogCampuri"_s));
        QTRY_VERIFY(!ecran->stare().incarca);

        ecran->findChildren<QAbstractButton *>(u"tiparesteAtestat"_s).first()->click();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        saveScreenshot(m_app.face.get(), u"walk_atestat_tiparire"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"atestatProfesionalScreen"_s);
        routerProvider().pop();
    }

    // The secretary opens "Creare Orar" from the administration menu, drags a discipline
    // into a free hour of the first class, looks at the overview with its conflicts and
    // goes back to the class.
    void walkOrar()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_orar"_s);
        QCOMPARE(routerProvider().location(), u"/creare-orar"_s);
        auto *ecran = qobject_cast<CreareOrarScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().incarcariClasa == 0);
        QVERIFY(!ecran->stare().eroare);
        saveScreenshot(m_app.face.get(), u"walk_orar_clasa"_s);
        orar::GrilaClasaModel *grila = ecran->modelGrila();
        const QJsonObject payload{{u"tip"_s, u"paleta"_s}, {u"disciplina"_s, ecran->stare().discipline.first()}};
        std::unique_ptr<QMimeData> mime(orar::mimeDinPayload(payload));
        const qsizetype inainte = ecran->stare().lectii.size();
        grila->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, grila->index(6, 0));
        QTRY_COMPARE(ecran->stare().lectii.size(), inainte + 1);
        click(u"modAnsamblu"_s);
        QCOMPARE(ecran->stare().mod, 1);
        saveScreenshot(m_app.face.get(), u"walk_orar_ansamblu"_s);
        click(u"modPeClasa"_s);
        QCOMPARE(ecran->stare().mod, 0);
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    // The secretary generates every class (after ticking the complete-from-plan box),
    // reads the warnings, validates the class and previews the class timetables.
    void walkOrarGenerare()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/creare-orar"_s);
        auto *ecran = qobject_cast<CreareOrarScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading && ecran->stare().incarcariClasa == 0);
        click(u"genereazaTot"_s);
        orar_ui::DialogChecklist *lista = nullptr;
        QTRY_VERIFY((lista = ecran->findChild<orar_ui::DialogChecklist *>()) && lista->isVisible());
        QVERIFY(!lista->findChild<QPushButton *>(u"genereaza"_s)->isEnabled());
        lista->findChild<QCheckBox *>(u"completeazaDinPlan"_s)->click();
        lista->findChild<QPushButton *>(u"genereaza"_s)->click();
        orar_ui::DialogAvertismente *av = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((av = ecran->findChild<orar_ui::DialogAvertismente *>()) && av->isVisible(), 15000);
        saveScreenshot(m_app.face.get(), u"walk_orar_generare"_s);
        av->findChild<QPushButton *>(u"amInteles"_s)->click();
        QTRY_VERIFY(!ecran->stare().busy);
        click(u"valideaza"_s);
        orar_ui::DialogValidare *val = nullptr;
        QTRY_VERIFY((val = ecran->findChild<orar_ui::DialogValidare *>()) && val->isVisible());
        val->findChild<QPushButton *>(u"inchide"_s)->click();
        auto *meniu = ecran->findChild<QMenu *>(u"meniuPdf"_s);
        QVERIFY(meniu);
        meniu->actions().at(2)->trigger();
        orar_ui::PdfPreviewScreen *pagina = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((pagina = ecran->findChild<orar_ui::PdfPreviewScreen *>()) != nullptr, 20000);
        QVERIFY(pagina->pagini() >= 9);
        saveScreenshot(m_app.face.get(), u"walk_orar_pdf_clase"_s);
        pagina->findChild<QToolButton *>(u"inapoi"_s)->click();
        QTRY_VERIFY(!ecran->findChild<orar_ui::PdfPreviewScreen *>());
        routerProvider().pop();
    }

    void walkSituatieEleviSecretar()
    {
        QTemporaryDir acasa;
        QDir(acasa.path()).mkpath(u"Documents"_s);
        platform::setUserFoldersRootForTests(acasa.path());
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto inapoi = qScopeGuard([] {
            platform::setUserFoldersRootForTests(std::nullopt);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/rapoarte-secretar"_s);
        auto *hub = qobject_cast<RapoarteSecretarScreen *>(top());
        QVERIFY(hub);
        for (auto *t : hub->findChildren<kit::CardClic *>(u"tile"_s))
            if (t->property("cheie").toString() == u"situatie_observatii"_s)
                QTest::mouseClick(t, Qt::LeftButton);
        auto *ecran = qobject_cast<SituatieEleviSecretarScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().loading);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_situatie_secretar_alegeti"_s);
        auto *clasa = w<QComboBox>(u"comboClasa"_s);
        const auto alege = [&](const QString &nume) {
            clasa->setCurrentIndex(clasa->findText(nume));
            Q_EMIT clasa->activated(clasa->currentIndex());
        };
        alege(u"a V-a A"_s);
        SituatieEleviView *view = ecran->view();
        QVERIFY(view);
        QTRY_VERIFY(!view->seIncarca() && view->situatie().has_value());
        view->alegeTip(u"negativ"_s);
        view->alegeMinNegative(1);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_situatie_secretar_filtre"_s);
        QVERIFY(view->model()->rowCount() > 0);

        alege(u"a VI-a A"_s);
        QVERIFY(ecran->view());
        QTRY_VERIFY(!ecran->view()->seIncarca());
        QCOMPARE(ecran->view()->tip(), u"toate"_s);
        QCOMPARE(ecran->view()->minNegative(), 0);
        QTest::qWait(50);
        saveScreenshot(m_app.face.get(), u"walk_situatie_secretar_alta_clasa"_s);

        alege(u"a V-a A"_s);
        view = ecran->view();
        QTRY_VERIFY(!view->seIncarca() && view->situatie().has_value());
        view->findChild<QPushButton *>(u"raportPdf"_s)->click();
        RaportConsiliuDialog *optiuni = nullptr;
        QTRY_VERIFY((optiuni = view->findChild<RaportConsiliuDialog *>()) && optiuni->isVisible());
        optiuni->findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(view->previzualizare() && view->previzualizare()->isVisible(), 20000);
        view->previzualizare()->findChild<QPushButton *>(u"actiune"_s)->click();
        QCOMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().startsWith(acasa.path() + u"/Documents/Secretariat/Situatia_elevilor_a_v_a_a_"_s));
        QVERIFY(QFile::exists(deschise.first()));
        if (const QByteArray dir = qgetenv("VERIDAN_SCREENSHOTS"); !dir.isEmpty())
            QFile::copy(deschise.first(), QString::fromLocal8Bit(dir) + u"/walk_raport_consiliu_secretar.pdf"_s);
        view->previzualizare()->close();
        QTRY_VERIFY(!view->genereaza());
        routerProvider().pop();
        QCOMPARE(top(), hub);
        QCOMPARE(hub->stare().raport, u"toti_elevii"_s);
        routerProvider().pop();
    }

    void walkFoaieMatricolaEditor()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        click(u"menu_admin_catalog"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        click(u"menu_foi_matricole"_s);
        auto *lista = qobject_cast<FoiMatricoleListaScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->lista().state().loading && !lista->lista().state().rows.isEmpty());

        click(u"templates"_s);
        auto *manager = qobject_cast<TemplateManagerScreen *>(top());
        QVERIFY(manager);
        QTRY_VERIFY(!manager->lista().state().loading);
        click(u"adaugaTemplate"_s);
        TemplateEditorDialog *sablon = nullptr;
        QTRY_VERIFY((sablon = manager->findChild<TemplateEditorDialog *>()) != nullptr);
        sablon->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Gimnaziu demo"_s);
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"nivel_gim"_s), Qt::LeftButton);
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"adaugaDisciplina"_s), Qt::LeftButton);
        sablon->rand(0)->setText(u"Limba și literatura română"_s);
        sablon->rand(1)->setText(u"Matematică"_s);
        sablon->rand(2)->setText(u"Istorie"_s);
        saveScreenshot(m_app.face.get(), u"walk_template_editor"_s);
        QTest::mouseClick(sablon->findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!manager->findChild<TemplateEditorDialog *>());
        QTRY_VERIFY(!manager->lista().state().loading && manager->lista().state().valoare
                    && manager->lista().state().valoare->size() == 4);
        saveScreenshot(m_app.face.get(), u"walk_template_manager"_s);
        routerProvider().pop();
        QCOMPARE(top(), lista);

        auto *tabel = w<QTableView>(u"tabel"_s);
        QTest::mouseClick(tabel->indexWidget(tabel->model()->index(0, 0))->findChild<QAbstractButton *>(u"editeaza"_s),
                          Qt::LeftButton);
        auto *editor = qobject_cast<FoaieMatricolaEditorScreen *>(top());
        QVERIFY(editor);
        const QString cale = routerProvider().location();
        QTRY_VERIFY(editor->umplut());
        type(u"nr_registru"_s, u"123"_s);
        w<kit::TextCrescator>(u"mentiuni"_s)->setPlainText(u"Transferat în clasa a VII-a"_s);
        click(u"adaugaRandPag1"_s);
        const int anNou = int(editor->editor().pag1.size()) - 1;
        QTest::keyClicks(w<kit::TextCrescator>(u"pag1_%1_4"_s.arg(anNou)), u"2024-2025"_s);

        click(u"aplicaTemplate"_s);
        QDialog *alege = nullptr;
        QTRY_VERIFY((alege = editor->findChild<QDialog *>(u"alegeTemplate"_s)) != nullptr);
        QPushButton *ales = nullptr;
        for (QPushButton *b : alege->findChildren<QPushButton *>())
            for (QLabel *l : b->findChildren<QLabel *>())
                if (l->text() == u"Gimnaziu demo")
                    ales = b;
        QVERIFY(ales);
        QTest::mouseClick(ales, Qt::LeftButton);
        QDialog *inlocuire = nullptr;
        QTRY_VERIFY((inlocuire = editor->findChild<QDialog *>(u"inlocuireDiscipline"_s)) != nullptr);
        QTest::mouseClick(inlocuire->findChild<QPushButton *>(u"inlocuieste"_s), Qt::LeftButton);
        QTRY_COMPARE(editor->editor().discipline.size(), 3);

        GrilaDisciplineFm *grila = editor->grila();
        editor->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor->window()));
        grila->celula(0, 1)->setFocus();
        QTRY_VERIFY(grila->celula(0, 1)->hasFocus());
        QTest::keyClicks(grila->celula(0, 1), u"9,50"_s);
        QTest::keyClick(grila->celula(0, 1), Qt::Key_Down);
        QTRY_VERIFY(grila->celula(1, 1)->hasFocus());
        QTest::keyClicks(grila->celula(1, 1), u"8"_s);
        QTest::keyClick(grila->celula(1, 1), Qt::Key_Right);
        QTRY_VERIFY(grila->celula(1, 2)->hasFocus());
        QTest::keyClicks(grila->celula(1, 2), u"10"_s);
        // Istorie dragged above the first row.
        QWidget *maner = grila->maner(2);
        const QPoint sus = maner->mapFromGlobal(grila->linie(0)->mapToGlobal(QPoint(10, 2)));
        QTest::mousePress(maner, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(maner, Qt::LeftButton, {}, sus);
        QCOMPARE(editor->editor().discipline.first().disciplina, u"Istorie"_s);
        saveScreenshot(m_app.face.get(), u"walk_foaie_matricola_editor"_s);
        click(u"salveaza"_s);
        QTRY_VERIFY(!editor->seSalveaza());
        bool reusit = false;
        for (QLabel *l : editor->findChild<QWidget *>(u"pagini"_s)->findChildren<QLabel *>(u"snack"_s, Qt::FindDirectChildrenOnly))
            reusit = reusit || l->text() == u"✓ Salvare reușită";
        QVERIFY(reusit);

        click(u"inapoiLaLista"_s);
        QTRY_VERIFY(qobject_cast<FoiMatricoleListaScreen *>(top()));
        QVERIFY(!routerProvider().canPop() || routerProvider().stack().size() == 1);
        routerProvider().push(cale);
        editor = qobject_cast<FoaieMatricolaEditorScreen *>(top());
        QVERIFY(editor);
        QTRY_VERIFY(editor->umplut());
        QCOMPARE(w<QLineEdit>(u"nr_registru"_s)->text(), u"123"_s);
        QCOMPARE(w<kit::TextCrescator>(u"mentiuni"_s)->text(), u"Transferat în clasa a VII-a"_s);
        QCOMPARE(editor->editor().pag1.last().anulScolar, u"2024-2025"_s);
        const EditorFm &ed = editor->editor();
        QCOMPARE(ed.discipline.size(), 3);
        QCOMPARE(ed.discipline.at(0).disciplina, u"Istorie"_s);
        QCOMPARE(medieDin(ed.discipline.at(1).medii, u"5_media_numeric"_s), u"9,50"_s);
        QCOMPARE(medieDin(ed.discipline.at(2).medii, u"6_media_numeric"_s), u"10"_s);
        QCOMPARE(editor->grila()->celula(1, 1)->text(), u"9,50"_s);

        routerProvider().go(u"/foi-matricole/878?nivel=lic"_s);
        editor = qobject_cast<FoaieMatricolaEditorScreen *>(top());
        QVERIFY(editor);
        QTRY_VERIFY(editor->umplut());
        for (const QString &buton : {u"pdfCuXiii"_s, u"pdfFaraXiii"_s}) {
            click(buton);
            QDialog *avertizare = nullptr;
            QTRY_VERIFY((avertizare = editor->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s)) != nullptr);
            QTest::mouseClick(avertizare->findChild<QAbstractButton *>(u"genereaza"_s), Qt::LeftButton);
            QTRY_VERIFY(!editor->findChild<QDialog *>(u"avertizeazaDiferenteMedii"_s));
        }
        QTRY_COMPARE(deschise.size(), 2);
        for (const QString &fisier : std::as_const(deschise)) {
            QVERIFY(fisier.endsWith(u".pdf"_s));
            QFile::remove(fisier);
        }
    }

    void walkCertSuplimentSiTiparire()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        routerProvider().push(u"/certificate-competente"_s);
        QTRY_COMPARE(top()->objectName(), u"certCompetenteHubScreen"_s);
        QTest::mouseClick(top()->findChild<QWidget *>(u"card_lingvistic"_s), Qt::LeftButton);
        auto *lista = qobject_cast<CertLingvisticListaScreen *>(top());
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().incarca && !lista->stare().certificate.isEmpty());
        lista->findChildren<QToolButton *>(u"supliment"_s).first()->click();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().toLocalFile().contains(u"Supliment_lingvistic_"_s));
        QTRY_VERIFY(!lista->stare().ocupat);

        lista->findChildren<QToolButton *>(u"certificatPrint"_s).first()->click();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        auto *print = qobject_cast<OverprintPrintScreen *>(top());
        QTRY_VERIFY(!print->stare().incarca && !print->stare().imagine.isNull());
        const int cereri = print->cereriPreview();
        for (int i = 0; i < 3; ++i)
            click(u"padSus"_s);
        QTRY_COMPARE(print->cereriPreview(), cereri + 1);
        QTRY_VERIFY(!print->stare().incarca);
        saveScreenshot(m_app.face.get(), u"walk_cert_tiparire"_s);
        click(u"salveazaCalibrare"_s);
        print->setTiparire([](QWidget *, const QByteArray &, const QString &) {});
        click(u"tiparesteDirect"_s);
        QTRY_VERIFY(print->findChild<QPushButton *>(u"exportaPdf"_s)->isEnabled());
        click(u"exportaPdf"_s);
        QTRY_COMPARE(deschise.size(), 2);
        QTRY_VERIFY(print->findChild<QWidget *>(u"snackExport"_s));

        click(u"editeazaAsezarea"_s);
        QTRY_COMPARE(top()->objectName(), u"overprintLayoutEditor"_s);
        auto *editor = qobject_cast<OverprintLayoutEditorScreen *>(top());
        QTRY_VERIFY(!editor->stare().incarca);
        editor->adauga(editor->stare().tipuri.first());
        click(u"nudgeJos"_s);
        saveScreenshot(m_app.face.get(), u"walk_cert_editor"_s);
        click(u"salveazaLayout"_s);
        QTRY_VERIFY(!editor->stare().ocupat);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"overprintPrintScreen"_s);
        QTRY_VERIFY(!print->stare().incarca);
        awaitVoid(ApiService::instance().certLingLayoutReset(u"oral_ro"_s));
        awaitVoid(ApiService::instance().certLingCalibrareSet(u"oral_ro"_s, 0, 0));
        routerProvider().pop();
        routerProvider().pop();
        routerProvider().pop();
        platform::setUrlOpenerForTests({});
    }

    void walkCondicaAdmin()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_condica"_s);
        QCOMPARE(routerProvider().location(), u"/condica-admin"_s);
        auto *hub = qobject_cast<CondicaAdminScreen *>(top());
        QVERIFY(hub);
        QTRY_VERIFY(!hub->stare().incarcare);
        QCOMPARE(hub->stare().cadre.size(), 5);
        saveScreenshot(m_app.face.get(), u"walk_condica_hub"_s);
        hub->findChild<kit::CardClic *>(u"intrare1"_s)->onClick();
        auto *wizard = qobject_cast<WizardCompletareScreen *>(top());
        QVERIFY(wizard);
        auto *lista = wizard->findChild<QListWidget *>(u"listaCadre"_s);
        lista->item(0)->setCheckState(Qt::Checked);
        lista->item(1)->setCheckState(Qt::Checked);
        click(u"continua"_s);
        click(u"modZile"_s);
        for (const QDate &zi : {QDate(2025, 11, 3), QDate(2025, 11, 5), QDate(2025, 11, 7)})
            wizard->adaugaZi(zi);
        click(u"continua"_s);
        saveScreenshot(m_app.face.get(), u"walk_condica_wizard"_s);
        click(u"salveaza"_s);
        QTRY_COMPARE(top(), hub);
        QTRY_VERIFY(hub->findChild<QPushButton *>(u"actiuneSnack"_s));
        saveScreenshot(m_app.face.get(), u"walk_condica_salvat"_s);
        QTest::mouseClick(hub->findChild<QPushButton *>(u"actiuneSnack"_s), Qt::LeftButton);
        auto *completari = qobject_cast<CompletariScreen *>(top());
        QVERIFY(completari);
        QTRY_VERIFY(!completari->operatii().isEmpty());
        QCOMPARE(completari->operatii().first().randuri.size(), 6);
        saveScreenshot(m_app.face.get(), u"walk_condica_completari"_s);
        routerProvider().pop();
        hub->findChild<kit::CardClic *>(u"intrare3"_s)->onClick();
        QTRY_VERIFY(top()->findChild<QLabel *>(u"antetMotivari"_s));
        saveScreenshot(m_app.face.get(), u"walk_condica_situatie"_s);
        routerProvider().pop();
        hub->findChild<kit::CardClic *>(u"intrare6"_s)->onClick();
        auto *sarbatori = qobject_cast<SarbatoriScreen *>(top());
        QVERIFY(sarbatori);
        QTRY_VERIFY(!sarbatori->sarbatori().isEmpty());
        routerProvider().pop();
        hub->findChild<kit::CardClic *>(u"intrare7"_s)->onClick();
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        QCOMPARE(qobject_cast<CondicaPdfPreview *>(top())->pageCount(), 1);
        saveScreenshot(m_app.face.get(), u"walk_condica_pdf"_s);
        routerProvider().pop();
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    void walkChestionare()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        const auto deschideChestionare = [this, home] {
            QWidget *tile = nullptr;
            for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == u"Chestionare")
                    tile = t;
            QVERIFY(tile);
            QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        };
        const auto nume = [this](const QString &text) {
            auto *dialog = test_fixture::dialogDeschis(top(), u"dialogDenumire"_s);
            QVERIFY(dialog);
            dialog->findChild<QLineEdit *>(u"denumire"_s)->setText(text);
            dialog->findChild<QAbstractButton *>(u"confirma"_s)->click();
            QTRY_VERIFY(!top()->findChild<QDialog *>(u"dialogDenumire"_s));
        };
        deschideChestionare();
        click(u"disciplineCapitole"_s);
        QTRY_COMPARE(top()->objectName(), u"testeDisciplineScreen"_s);
        auto *discipline = qobject_cast<TesteDisciplineScreen *>(top());
        QTRY_VERIFY(!discipline->stare().loading);
        click(u"adaugaDisciplina"_s);
        nume(u"Istorie"_s);
        QTRY_VERIFY(!discipline->stare().loading && discipline->stare().discipline.size() == 3);
        const auto capitoleIstorie = [discipline] {
            const int id = discipline->stare().discipline.last().value(u"id"_s).toInt();
            return discipline->stare().loading ? -1 : discipline->stare().capitole.value(id).size();
        };
        qsizetype adaugate = 0;
        for (const QString &capitol : {u"Antichitatea"_s, u"Evul Mediu"_s}) {
            QWidget *card = nullptr;
            for (QWidget *c : discipline->findChildren<QWidget *>(u"cardDisciplina"_s))
                if (c->property("nume").toString() == u"Istorie")
                    card = c;
            QVERIFY(card);
            card->findChild<QToolButton *>(u"meniuDisciplina"_s)->menu()->findChild<QAction *>(u"add_cap"_s)->trigger();
            nume(capitol);
            ++adaugate;
            QTRY_COMPARE(capitoleIstorie(), adaugate);
        }
        saveScreenshot(m_app.face.get(), u"walk_chestionare_discipline"_s);
        routerProvider().pop();

        // A test by hand: the creation tab reads the disciplines when it opens.
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);
        deschideChestionare();
        auto *creare = top()->findChild<TesteCreareScreen *>();
        QTRY_VERIFY(!creare->stare().loading);
        const auto alege = [](QComboBox *combo, const QString &text) {
            const int index = combo->findText(text);
            QVERIFY(index >= 0);
            combo->setCurrentIndex(index);
            Q_EMIT combo->activated(index);
        };
        alege(creare->findChild<QComboBox *>(u"disciplina"_s), u"Istorie"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        alege(creare->findChild<QComboBox *>(u"capitol"_s), u"Evul Mediu"_s);
        creare->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Evul Mediu — recapitulare"_s);
        creare->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);

        // Ten AI questions, one dropped, drafted again, saved as a satisfaction questionnaire.
        deschideChestionare();
        creare = top()->findChild<TesteCreareScreen *>();
        QTRY_VERIFY(!creare->stare().loading);
        alege(creare->findChild<QComboBox *>(u"disciplina"_s), u"Istorie"_s);
        QTRY_VERIFY(!creare->stare().loadingCapitole);
        creare->findChild<QAbstractButton *>(u"tipSatisfactie"_s)->click();
        creare->findChild<QAbstractButton *>(u"modAi"_s)->click();
        creare->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Ora de istorie"_s);
        creare->findChild<QLineEdit *>(u"tema"_s)->setText(u"Ora de istorie"_s);
        creare->findChild<QAbstractButton *>(u"genereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        creare->findChildren<QAbstractButton *>(u"stergeIntrebare"_s).first()->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 9);
        saveScreenshot(m_app.face.get(), u"walk_chestionare_ai"_s);
        creare->findChild<QAbstractButton *>(u"regenereaza"_s)->click();
        QTRY_COMPARE(creare->stare().intrebari.size(), 10);
        creare->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);
    }

    void walkIncadrare()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_incadrare"_s);
        QCOMPARE(routerProvider().location(), u"/incadrare-introducere"_s);
        auto *ecran = qobject_cast<IncadrareIntroducereScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().incarcare && !ecran->stare().catedre.isEmpty());
        type(u"cautare"_s, u"stefan"_s);
        QCOMPARE(ecran->_catedreFiltrate().size(), 1);
        auto *rand = ecran->findChild<kit::CardClic *>(u"randCatedra"_s);
        QVERIFY(rand);
        QTest::mouseClick(rand, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(ecran->stare().detaliu.has_value());
        saveScreenshot(m_app.face.get(), u"walk_incadrare"_s);
        click(u"catedraNoua"_s);
        QDialog *d = nullptr;
        QTRY_VERIFY((d = top()->findChild<QDialog *>(u"dialogCatedra"_s)) && d->isVisible());
        saveScreenshot(d, u"walk_incadrare_dialog"_s);
        d->reject();
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-isj"_s);
    }

    // A chair's classes: one added as V A with its plan, a row's plan compared, post remarks filled.
    void walkIncadrareClase()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_incadrare"_s);
        auto *ecran = qobject_cast<IncadrareIntroducereScreen *>(top());
        QVERIFY(ecran);
        QTRY_VERIFY(!ecran->stare().incarcare && !ecran->stare().catedre.isEmpty());
        kit::CardClic *rand = nullptr;
        for (auto *r : ecran->findChildren<kit::CardClic *>(u"randCatedra"_s))
            if (r->property("id_cadre_did").toInt() == 502)
                rand = r;
        QVERIFY(rand);
        rand->onClick();
        QTRY_VERIFY(ecran->stare().detaliu.has_value() && !ecran->stare().incarcareDetaliu);
        w<QWidget>(u"tabTc"_s)->findChild<QPushButton *>(u"adaugaClasa"_s)->click();
        incadrare_ui::_DialogClasa *d = nullptr;
        QTRY_VERIFY((d = top()->findChild<incadrare_ui::_DialogClasa *>(u"dialogClasa"_s)) && d->isVisible());
        const auto alege = [](QComboBox *c, const QVariant &v) {
            const int i = c->findData(v);
            c->setCurrentIndex(i);
            Q_EMIT c->activated(i);
        };
        alege(d->findChild<QComboBox *>(u"anStudiu"_s), u"VIII"_s);
        alege(d->findChild<QComboBox *>(u"litera"_s), u"A"_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"ore"_s), u"4"_s);
        alege(d->findChild<QComboBox *>(u"structura"_s), 1);
        QTRY_VERIFY(d->findChild<incadrare_ui::_PlanCadruView *>());
        QTest::qWait(100);   // the rebuilt parts are shown on the next pass
        saveScreenshot(d, u"walk_incadrare_clasa"_s);
        d->salveaza()->click();
        QTRY_COMPARE(test_fixture::texte(ecran, u"numeClasa"_s).count(u"VIII A"_s), 1);
        QTRY_VERIFY(!ecran->stare().ocupat);
        ecran->findChild<QToolButton *>(u"planClasa"_s)->click();
        QDialog *plan = nullptr;
        QTRY_VERIFY((plan = top()->findChild<QDialog *>(u"dialogPlanCadru"_s)) && plan->isVisible());
        QTRY_VERIFY(plan->findChild<QLabel *>(u"totalRepartizat"_s));
        QTest::qWait(100);   // the rebuilt parts are shown on the next pass
        saveScreenshot(plan, u"walk_incadrare_plan"_s);
        plan->reject();
        ecran->findChild<QTabWidget *>(u"taburi"_s)->setCurrentIndex(2);
        w<QPushButton>(u"completeazaObs"_s)->click();
        incadrare_ui::_DialogObsPost *obs = nullptr;
        QTRY_VERIFY((obs = top()->findChild<incadrare_ui::_DialogObsPost *>(u"dialogObsPost"_s)) && obs->isVisible());
        alege(obs->findChild<QComboBox *>(u"statut"_s), 1);
        alege(obs->findChild<QComboBox *>(u"viabilitate"_s), 3);
        obs->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(ecran->findChild<QTabWidget *>(u"taburi"_s)->tabText(2), u"Observaţii post ●"_s);
        QTest::qWait(100);   // the rebuilt parts are shown on the next pass
        saveScreenshot(m_app.face.get(), u"walk_incadrare_obs"_s);

        // The formations: the unlinked rows linked, a take-over from a source after its preview,
        // one added, edited and deleted, one of two candidate plans confirmed.
        click(u"formatiuni"_s);
        incadrare_ui::DialogFormatiuni *f = nullptr;
        QTRY_VERIFY((f = top()->findChild<incadrare_ui::DialogFormatiuni *>(u"dialogFormatiuni"_s)) && f->isVisible());
        const auto liber = [&f] { return !f->stare().incarcare && !f->stare().ocupat; };
        const auto inDialog = [&f](const QString &nume) { return test_fixture::dialogDeschis(f, nume); };
        QTRY_VERIFY(liber() && f->findChild<QPushButton *>(u"leaga"_s));
        f->findChild<QPushButton *>(u"leaga"_s)->click();
        inDialog(u"confirmaLeaga"_s)->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(liber() && !f->findChild<QWidget *>(u"bannerNelegate"_s));
        QTRY_VERIFY(liber() && f->findChild<QWidget *>(u"sursa_an_precedent"_s));
        f->findChild<QWidget *>(u"sursa_an_precedent"_s)->findChild<QPushButton *>(u"preia"_s)->click();
        QDialog *pre = inDialog(u"previzualizarePreluare"_s);
        QVERIFY(pre);
        pre->findChild<QPushButton *>(u"adauga"_s)->click();
        QTRY_VERIFY(liber() && f->stare().formatiuni.size() == 9);
        f->findChild<QPushButton *>(u"formatiuneNoua"_s)->click();
        auto *edit = test_fixture::dialogDeschis<incadrare_ui::_DialogFormatiuneEdit>(f, u"dialogFormatiuneEdit"_s);
        QVERIFY(edit);
        QTest::keyClicks(edit->camp(u"tip_formatiune"_s), u"Clasa"_s);
        QTest::keyClicks(edit->camp(u"nume_clasa"_s), u"a IX-a C"_s);
        QTest::qWait(100);
        saveScreenshot(edit, u"walk_incadrare_formatiune"_s);
        edit->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(liber() && f->stare().formatiuni.size() == 10);
        const int idNou = f->stare().formatiuni.last().value(u"id_formatiune"_s).toInt();
        const auto butonF = [&f](int id, const QString &nume) {
            QWidget *r = f->findChild<QWidget *>(u"formatiune_"_s + QString::number(id));
            return r ? r->findChild<QPushButton *>(nume) : nullptr;
        };
        QTRY_VERIFY(butonF(idNou, u"modifica"_s));
        butonF(idNou, u"modifica"_s)->click();
        edit = test_fixture::dialogDeschis<incadrare_ui::_DialogFormatiuneEdit>(f, u"dialogFormatiuneEdit"_s);
        QVERIFY(edit);
        edit->camp(u"profil"_s)->setText(u"uman"_s);
        edit->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(liber() && butonF(idNou, u"sterge"_s));
        butonF(idNou, u"sterge"_s)->click();
        inDialog(u"confirmaSterge"_s)->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(liber() && f->stare().formatiuni.size() == 9);
        QTest::qWait(100);
        saveScreenshot(f, u"walk_incadrare_formatiuni"_s);
        QTRY_VERIFY(butonF(7, u"planCadru"_s));
        butonF(7, u"planCadru"_s)->click();
        QDialog *planuri = inDialog(u"dialogPlanuri"_s);
        QVERIFY(planuri);
        alege(planuri->findChild<QComboBox *>(u"planClasa"_s), 901);
        const QPointer<QDialog> vizualizare(planuri);   // closed and deleted with the confirmation
        planuri->findChild<QPushButton *>(u"confirmaPlan"_s)->click();
        QTRY_VERIFY(liber() && !vizualizare);
        f->findChild<QPushButton *>(u"inchide"_s)->click();
        QTRY_COMPARE(ecran->stare().formatiuni.size(), 9);
        routerProvider().pop();
        QCOMPARE(routerProvider().location(), u"/grup-isj"_s);

        // The documents: each kind as PDF and workbook, the project through its archive.
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        for (const QString &tip : {u"incadrare_detaliat"_s, u"incadrare_fisa"_s, u"incadrare_vacante"_s,
                                   u"incadrare_proiect"_s}) {
            click(u"menu_"_s + (tip == u"incadrare_detaliat" ? u"incadrare_raport"_s : tip));
            auto *doc = qobject_cast<IncadrareScreen *>(top());
            QVERIFY2(doc, qPrintable(tip));
            QCOMPARE(doc->tip().tip, tip);
            const qsizetype n = deschise.size();
            click(u"generarePdf"_s);
            QTRY_VERIFY(deschise.size() == n + 1 && !doc->stare().ocupat);
            QVERIFY(deschise.last().toLocalFile().endsWith(u".pdf"_s));
            click(u"exportExcel"_s);
            QTRY_VERIFY(deschise.size() == n + 2 && !doc->stare().ocupat);
            QVERIFY(deschise.last().toLocalFile().endsWith(u".xlsx"_s));
            if (tip == u"incadrare_proiect") {
                click(u"generarePdf"_s);
                QDialog *q = nullptr;
                QTRY_VERIFY((q = top()->findChild<QDialog *>(u"rescriereArhiva"_s)) && q->isVisible());
                QTest::qWait(100);
                saveScreenshot(q, u"walk_incadrare_rescriere"_s);
                q->findChild<QPushButton *>(u"rescrie"_s)->click();
                QTRY_VERIFY(deschise.size() == n + 3 && !doc->stare().ocupat);
                click(u"proiecteArhivate"_s);
                QDialog *arhiva = nullptr;
                QTRY_VERIFY((arhiva = top()->findChild<QDialog *>(u"dialogArhiva"_s)) && arhiva->isVisible());
                QTRY_COMPARE(arhiva->findChildren<kit::CardClic *>(u"randArhiva"_s).size(), 3);
                QTest::qWait(100);
                saveScreenshot(arhiva, u"walk_incadrare_arhiva"_s);
                arhiva->findChildren<QPushButton *>(u"stergeArhiva"_s).last()->click();
                QDialog *q2 = nullptr;
                QTRY_VERIFY((q2 = top()->findChild<QDialog *>(u"confirmaStergereArhiva"_s)) && q2->isVisible());
                q2->findChild<QPushButton *>(u"stergeDefinitiv"_s)->click();
                QTRY_COMPARE(arhiva->findChildren<kit::CardClic *>(u"randArhiva"_s).size(), 2);
                QTest::mouseClick(arhiva->findChildren<kit::CardClic *>(u"randArhiva"_s).last(), Qt::LeftButton);
                QTRY_VERIFY(deschise.size() == n + 4 && !doc->stare().ocupat);
                QVERIFY(deschise.last().toLocalFile().endsWith(u"arhiva_incadrare_proiect_2024-2025.pdf"_s));
            }
            QTest::qWait(100);
            saveScreenshot(m_app.face.get(), u"walk_incadrare_documente_"_s + tip);
            click(u"inapoi"_s);
            QCOMPARE(routerProvider().location(), u"/grup-isj"_s);
        }
    }

    void walkCondicaTiparire()
    {
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/condica-admin"_s);
        auto *hub = qobject_cast<CondicaAdminScreen *>(top());
        QVERIFY(hub);
        QTRY_VERIFY(!hub->stare().incarcare);
        hub->findChild<kit::CardClic *>(u"intrare8"_s)->onClick();
        auto *print = qobject_cast<CondicaPrintScreen *>(top());
        QVERIFY(print);
        QTRY_VERIFY(!print->stare().incarcare);
        saveScreenshot(m_app.face.get(), u"walk_condica_print"_s);
        click(u"genereazaCadre"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        routerProvider().pop();
        QTRY_COMPARE(top(), print);
        click(u"personalEducatori"_s);
        auto *personal = qobject_cast<CondicaPersonalScreen *>(top());
        QVERIFY(personal);
        QTRY_VERIFY(!personal->persoane().isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_condica_personal"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), print);
        QTRY_VERIFY(!print->stare().incarcare);
        click(u"genereazaAuxiliar"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        routerProvider().pop();
        routerProvider().pop();
        QTRY_COMPARE(top(), hub);

        routerProvider().push(u"/condica-locatii"_s);
        auto *locatii = qobject_cast<CondicaLocatiiScreen *>(top());
        QVERIFY(locatii);
        QVERIFY(!locatii->embedded());
        QTRY_VERIFY(!locatii->stare().incarcare);
        QCOMPARE(locatii->stare().locatii.size(), 2);
        saveScreenshot(m_app.face.get(), u"walk_condica_locatii"_s);
        routerProvider().pop();

        routerProvider().push(u"/condica"_s);
        auto *nivel = qobject_cast<CondicaScreen *>(top());
        QVERIFY(nivel);
        QTRY_VERIFY(nivel->stare().nivel.has_value());
        saveScreenshot(m_app.face.get(), u"walk_condica_nivel"_s);
        click(u"printCadre"_s);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().toLocalFile().endsWith(u"condica_cadre_2025-2026_dd.pdf"_s));
        QFile::remove(deschise.first().toLocalFile());
        click(u"iesireCondica"_s);
        QTRY_COMPARE(routerProvider().location(), u"/condica-admin"_s);
        routerProvider().pop();

        // Teachers' leave: a new leave with two context pairs and a manual one, its warning,
        // a filter, a cancellation, a refused deletion, a journal and the statement.
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_invoiri"_s);
        QCOMPARE(routerProvider().location(), u"/invoiri-cadre"_s);
        auto *invoiri = qobject_cast<InvoiriScreen *>(top());
        QVERIFY(invoiri);
        QTRY_VERIFY(!invoiri->stare().incarcare && !invoiri->stare().invoiri.isEmpty());
        click(u"invoireNoua"_s);
        InvoireNouaDialog *nou = nullptr;
        QTRY_VERIFY((nou = invoiri->findChild<InvoireNouaDialog *>()) && nou->isVisible());
        QTest::keyClicks(nou->findChild<QLineEdit *>(u"cautaTitular"_s), u"1750314"_s);
        auto *titulari = nou->findChild<QListWidget *>(u"listaTitular"_s);
        Q_EMIT titulari->itemClicked(titulari->item(0));
        QTRY_VERIFY(nou->stare().context.has_value());
        const QList<QCheckBox *> perechi = nou->findChildren<QCheckBox *>(u"pereche"_s);
        QVERIFY(perechi.size() >= 2);
        perechi.at(0)->click();
        perechi.at(1)->click();
        QTest::mouseClick(nou->findChild<QPushButton *>(u"adaugaManual"_s), Qt::LeftButton);
        QDialog *manual = nullptr;
        QTRY_VERIFY((manual = nou->findChild<QDialog *>(u"adaugaManualDialog"_s)) && manual->isVisible());
        manual->findChild<QComboBox *>(u"clasaManual"_s)->setCurrentIndex(0);
        auto *disciplina = manual->findChild<QComboBox *>(u"disciplinaManual"_s);
        disciplina->setCurrentIndex(disciplina->findText(u"Informatică"_s));
        QTest::mouseClick(manual->findChild<QPushButton *>(u"adaugaPereche"_s), Qt::LeftButton);
        QTRY_COMPARE(nou->stare().bifate.size(), 3);
        auto *inlocuitori = nou->findChild<QListWidget *>(u"listaInlocuitor"_s);
        Q_EMIT inlocuitori->itemClicked(inlocuitori->item(1));
        saveScreenshot(m_app.face.get(), u"walk_invoire_noua"_s);
        QTest::mouseClick(nou->findChild<QPushButton *>(u"salveazaInvoirea"_s), Qt::LeftButton);
        QTRY_VERIFY(!invoiri->findChild<InvoireNouaDialog *>());
        QTRY_VERIFY(!test_fixture::texte(invoiri, u"snack"_s).filter(u"salvat"_s, Qt::CaseInsensitive).isEmpty());
        QTRY_VERIFY(!invoiri->stare().incarcare && invoiri->stare().invoiri.size() >= 5);
        auto *filtruTitular = invoiri->findChild<QComboBox *>(u"filtruTitular"_s);
        filtruTitular->setCurrentIndex(filtruTitular->findData(u"1750314041014"_s));
        Q_EMIT filtruTitular->activated(filtruTitular->currentIndex());
        saveScreenshot(m_app.face.get(), u"walk_invoiri"_s);
        const auto confirmaWalk = [&](const QString &nume) {
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = invoiri->findChild<QMessageBox *>(nume)) && box->isVisible());
            for (QAbstractButton *b : box->buttons())
                if (b->objectName() == u"confirma"_s)
                    b->click();
        };
        QTest::mouseClick(invoiri->findChild<QToolButton *>(u"anuleaza"_s), Qt::LeftButton);
        confirmaWalk(u"confirmaAnuleaza"_s);
        // Earlier snacks may still be up: look through all of them.
        QTRY_VERIFY(test_fixture::texte(invoiri, u"snack"_s).contains(u"Învoirea a fost anulată."_s));
        QTRY_VERIFY(!invoiri->stare().incarcare);
        QTest::mouseClick(invoiri->findChildren<QToolButton *>(u"sterge"_s).first(), Qt::LeftButton);
        confirmaWalk(u"confirmaSterge"_s);
        QTRY_VERIFY(!test_fixture::texte(invoiri, u"snack"_s).filter(u"Înlocuitorul a operat deja"_s).isEmpty());
        QTest::mouseClick(invoiri->findChildren<QToolButton *>(u"jurnal"_s).first(), Qt::LeftButton);
        QDialog *jurnal = nullptr;
        QTRY_VERIFY((jurnal = invoiri->findChild<QDialog *>(u"jurnalInvoire"_s)) && jurnal->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_invoiri_jurnal"_s);
        QTest::mouseClick(jurnal->findChild<QPushButton *>(u"inchideJurnal"_s), Qt::LeftButton);
        deschise.clear();
        QTest::mouseClick(invoiri->findChild<QToolButton *>(u"raportPdf"_s), Qt::LeftButton);
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(QFileInfo(deschise.first().toLocalFile()).fileName().startsWith(u"invoiri_"_s));
        QFile::remove(deschise.first().toLocalFile());
        routerProvider().pop();

        // Hourly-paid sheets: the school's setting, a month computed, the summary and the sheets.
        click(u"menu_pontaj_plata_cu_ora"_s);
        QCOMPARE(routerProvider().location(), u"/pontaj-plata-cu-ora"_s);
        auto *pontaj = qobject_cast<PontajPlataCuOraScreen *>(top());
        QVERIFY(pontaj);
        QTRY_VERIFY(pontaj->stare().doarSemnate.has_value());
        click(u"doarSemnate"_s);
        QTRY_VERIFY(pontaj->stare().doarSemnate.value_or(false) && !pontaj->stare().salvareSetare);
        auto *luna = pontaj->findChild<QComboBox *>(u"luna"_s);
        luna->setCurrentIndex(9);
        Q_EMIT luna->activated(9);
        auto *an = pontaj->findChild<QComboBox *>(u"anul"_s);
        an->setCurrentIndex(an->findText(u"2025"_s));
        Q_EMIT an->activated(an->currentIndex());
        click(u"calculeaza"_s);
        QTRY_VERIFY(pontaj->findChild<QTableWidget *>(u"tabelPontaj"_s));
        saveScreenshot(m_app.face.get(), u"walk_pontaj"_s);
        click(u"pdfPontaj"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        saveScreenshot(m_app.face.get(), u"walk_pontaj_pdf"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), pontaj);
        QTRY_VERIFY(!pontaj->stare().pdf);
        click(u"fiseIndividuale"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        QCOMPARE(qobject_cast<CondicaPdfPreview *>(top())->titlu(), u"Fișe individuale plata cu ora — octombrie 2025"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), pontaj);
        click(u"doarSemnate"_s);
        QTRY_VERIFY(!pontaj->stare().doarSemnate.value_or(true) && !pontaj->stare().salvareSetare);
        routerProvider().pop();

        // The demo teacher opens last month's own sheet from the home.
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre,
                                                 Veridan3Mod::secretar)));
        routerProvider().go(u"/cadre"_s);
        HomeCadreScreen *homeCadru = nullptr;
        QTRY_VERIFY((homeCadru = qobject_cast<HomeCadreScreen *>(top())));
        QWidget *tile = nullptr;
        QTRY_VERIFY((tile = [&]() -> QWidget * {
            for (QWidget *t : homeCadru->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == u"Fișa mea — plata cu ora"_s)
                    return t;
            return nullptr;
        }()));
        QTest::mouseClick(tile, Qt::LeftButton);
        auto *fisa = qobject_cast<FisaPlataCuOraCadruScreen *>(top());
        QVERIFY(fisa);
        saveScreenshot(m_app.face.get(), u"walk_fisa_plata_cu_ora"_s);
        click(u"deschideFisa"_s);
        QTRY_VERIFY(qobject_cast<CondicaPdfPreview *>(top()));
        QVERIFY(qobject_cast<CondicaPdfPreview *>(top())->titlu().startsWith(u"Fișa mea plata cu ora — "_s));
        routerProvider().pop();
        QTRY_COMPARE(top(), fisa);
        routerProvider().pop();
        platform::setUrlOpenerForTests({});
    }

    void walkOrarNormaSiImport()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_VERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/creare-orar"_s);
        auto *ecran = qobject_cast<CreareOrarScreen *>(top());
        QVERIFY(ecran);
        platform::FakeFileDialogs fisiere;
        ecran->setFileDialogs(&fisiere);
        const auto gata = [ecran] { return !ecran->stare().loading && ecran->stare().incarcariClasa == 0 && !ecran->stare().busy; };
        QTRY_VERIFY_WITH_TIMEOUT(gata(), 15000);

        click(u"activitatiNorma"_s);
        orar_ui::DialogActivitati *act = nullptr;
        QTRY_VERIFY((act = ecran->findChild<orar_ui::DialogActivitati *>()) && act->isVisible());
        QTRY_VERIFY(!act->activitati().isEmpty());
        const qsizetype inainte = act->activitati().size();
        act->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Ore remediale — matematică"_s);
        act->findChild<QLineEdit *>(u"ore"_s)->setText(u"1,5"_s);
        act->findChild<QPushButton *>(u"salveazaActivitate"_s)->click();
        QTRY_COMPARE(act->activitati().size(), inainte + 1);
        saveScreenshot(act, u"walk_orar_activitati"_s);
        act->findChild<QPushButton *>(u"inchide"_s)->click();
        // The palette of the selected class offers it once the screen has reloaded.
        QJsonObject activitate;
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            for (const QJsonObject &a : ecran->stare().activitati)
                if (a.value(u"denumire"_s).toString() == u"Ore remediale — matematică"_s)
                    activitate = a;
            return !activitate.isEmpty() && gata();
        }(), 15000);
        const qsizetype lectii = ecran->stare().lectii.size();
        std::unique_ptr<QMimeData> mime(orar::mimeDinPayload(QJsonObject{{u"tip"_s, u"activitate"_s}, {u"activitate"_s, activitate}}));
        ecran->modelGrila()->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, ecran->modelGrila()->index(6, 4));
        QTRY_COMPARE_WITH_TIMEOUT(ecran->stare().lectii.size(), lectii + 1, 15000);
        QDialog *cadru = nullptr;
        QTRY_VERIFY([&] {
            for (QDialog *d : ecran->findChildren<QDialog *>())
                if (d->isVisible())
                    cadru = d;
            return cadru != nullptr;
        }());
        cadru->reject();
        QTRY_VERIFY_WITH_TIMEOUT(gata(), 15000);

        click(u"profesoriCulori"_s);
        orar_ui::DialogProfesori *prof = nullptr;
        QTRY_VERIFY((prof = ecran->findChild<orar_ui::DialogProfesori *>()) && prof->isVisible());
        saveScreenshot(prof, u"walk_orar_profesori"_s);
        prof->close();

        QToolButton *primaPagina = nullptr;
        for (QToolButton *b : ecran->findChildren<QToolButton *>(u"primaPagina"_s))
            if (b->parentWidget()->property("cod").toInt() == 1101)
                primaPagina = b;
        QVERIFY(primaPagina);
        primaPagina->click();
        orar_ui::DialogPrimaPagina *pp = nullptr;
        QTRY_VERIFY((pp = ecran->findChild<orar_ui::DialogPrimaPagina *>()) && pp->isVisible());
        auto *filiera = pp->findChild<QComboBox *>(u"filiera"_s);
        filiera->setCurrentIndex(1);
        Q_EMIT filiera->activated(1);
        auto *spec = pp->findChild<QComboBox *>(u"specializare"_s);
        spec->setCurrentIndex(3);
        Q_EMIT spec->activated(3);
        saveScreenshot(pp, u"walk_orar_prima_pagina"_s);
        pp->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(ecran->stare().clase.cbegin(), ecran->stare().clase.cend(), [](const QJsonObject &c) {
            return c.value(u"cod_clasa_siiir"_s).toInt() == 1101 && c.value(u"are_header"_s).toInt() == 1;
        }), 15000);

        QFile caiet(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../demo_server/data/orar_asc_demo.xlsx"));
        QVERIFY(caiet.open(QIODevice::ReadOnly));
        fisiere.openAnswers = {{platform::PickedFile{u"orar_asc_demo.xlsx"_s, u"orar_asc_demo.xlsx"_s, caiet.readAll()}}};
        click(u"importAsc"_s);
        orar_ui::ImportAscDialog *imp = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((imp = ecran->findChild<orar_ui::ImportAscDialog *>()) && imp->isVisible(), 20000);
        auto *taburi = imp->findChild<QTabWidget *>(u"taburi"_s);
        saveScreenshot(imp, u"walk_orar_import_clase"_s);
        // The class: "7 B" is a VII-a A, as the analysis guessed; confirmed by choosing it.
        auto *clasa = imp->findChildren<QComboBox *>(u"clasaUnitate"_s).at(0);
        Q_EMIT clasa->activated(clasa->currentIndex());
        // The teacher nobody knew: chosen from the unit's staff, then analysed again.
        taburi->setCurrentIndex(1);
        QComboBox *necunoscut = nullptr;
        for (QWidget *rand : imp->findChildren<QWidget *>(u"randProfesorAsc"_s))
            for (QLabel *l : rand->findChildren<QLabel *>())
                if (l->text() == u"Ionescu Paul"_s)
                    necunoscut = rand->findChild<QComboBox *>(u"cadruUnitate"_s);
        QVERIFY(necunoscut);
        necunoscut->setCurrentIndex(necunoscut->findText(u"Marin Ștefan"_s));
        Q_EMIT necunoscut->activated(necunoscut->currentIndex());
        saveScreenshot(imp, u"walk_orar_import_profesori"_s);
        imp->findChild<QPushButton *>(u"reanalizeaza"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!imp->ocupat(), 15000);
        // The ambiguous English cell goes to its second candidate.
        taburi->setCurrentIndex(2);
        QTRY_VERIFY(!imp->findChildren<QComboBox *>(u"alegere"_s).isEmpty());
        QComboBox *ambigua = imp->findChildren<QComboBox *>(u"alegere"_s).first();
        ambigua->setCurrentIndex(1);
        Q_EMIT ambigua->activated(1);
        saveScreenshot(imp, u"walk_orar_import_de_lamurit"_s);
        taburi->setCurrentIndex(3);
        QTRY_VERIFY([&] {
            const QList<QWidget *> randuri = imp->findChildren<QWidget *>(u"randRezumat"_s);
            return randuri.size() == 5 && std::all_of(randuri.cbegin(), randuri.cend(), [](QWidget *w) { return w->isVisible(); });
        }());
        saveScreenshot(imp, u"walk_orar_import_rezumat"_s);
        imp->findChild<QPushButton *>(u"importa"_s)->click();
        QMessageBox *confirmare = nullptr;
        QTRY_VERIFY((confirmare = imp->findChild<QMessageBox *>(u"confirmareImport"_s)) && confirmare->isVisible());
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        orar_ui::DialogAvertismente *raport = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((raport = ecran->findChild<orar_ui::DialogAvertismente *>()) && raport->isVisible(), 20000);
        saveScreenshot(m_app.face.get(), u"walk_orar_import_raport"_s);
        raport->findChild<QPushButton *>(u"amInteles"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(gata(), 15000);
        routerProvider().pop();
    }

    void walkChestionareBiblioteca()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url.toLocalFile();
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Chestionare")
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        top()->findChild<QTabWidget *>(u"taburiChestionare"_s)->setCurrentIndex(1);
        auto *biblioteca = top()->findChild<TesteBibliotecaScreen *>();
        QVERIFY(biblioteca);
        QTRY_VERIFY(!biblioteca->stare().loading);
        platform::FakeFileDialogs dialoguri;
        biblioteca->setFileDialogs(&dialoguri);
        biblioteca->findChild<QLineEdit *>(u"cautare"_s)->setText(u"arii"_s);
        biblioteca->findChild<QToolButton *>(u"filtre"_s)->click();
        for (QPushButton *c : biblioteca->findChildren<QPushButton *>(u"chip"_s))
            if (c->text() == u"Cu raspunsuri"_s)
                c->click();
        QTRY_COMPARE(biblioteca->stare().afisate.size(), 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca"_s);
        auto *card = biblioteca->findChild<kit::CardClic *>(u"cardChestionar"_s);
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_COMPARE(top()->objectName(), u"chestionarDetaliuScreen"_s);
        auto *editor = qobject_cast<ChestionarDetaliuScreen *>(top());
        editor->setFileDialogs(&dialoguri);
        QTRY_VERIFY(!editor->stare().loading);

        const auto dialog = [this]() { return test_fixture::dialogDeschis(top(), u"dialogDetaliu"_s); };
        const auto confirma = [](QDialog *d) { d->findChild<QPushButton *>(u"confirma"_s)->click(); };
        const qsizetype intrebari = editor->stare().intrebari.size();
        click(u"adaugaIntrebare"_s);
        QDialog *d = dialog();
        QVERIFY(d);
        d->findChild<QPlainTextEdit *>(u"enunt"_s)->setPlainText(u"Cât este \\frac{1}{2} + x^2 pentru x = 1?"_s);
        d->findChild<QLineEdit *>(u"punctaj"_s)->setText(u"2,5"_s);
        confirma(d);
        QTRY_COMPARE(editor->stare().intrebari.size(), intrebari + 1);
        QCOMPARE(editor->stare().intrebari.last().punctaj_intrebare, 2.5);
        QTRY_VERIFY(!editor->stare().loading);
        editor->findChildren<QPushButton *>(u"adaugaOptiune"_s).last()->click();
        d = dialog();
        QVERIFY(d);
        d->findChild<QPlainTextEdit *>(u"eticheta"_s)->setPlainText(u"1,5"_s);
        d->findChild<QCheckBox *>(u"corecta"_s)->setChecked(true);
        confirma(d);
        QTRY_COMPARE(editor->stare().intrebari.last().optiuni.size(), 1);
        QTRY_VERIFY(!editor->stare().loading);

        // An image attached, replaced (asked first) and deleted.
        const int id = editor->stare().intrebari.last().id;
        QByteArray poza(120, '\0');
        poza.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
        dialoguri.openAnswers << QList<platform::PickedFile>{{u"/tmp/a.png"_s, u"a.png"_s, poza}}
                              << QList<platform::PickedFile>{{u"/tmp/b.png"_s, u"b.png"_s, poza}};
        kit::ruleazaFundal(editor->_uploadImagineIntrebare(id, false));
        QTRY_VERIFY(!editor->stare().loading && editor->stare().intrebari.last().are_imagine);
        kit::ruleazaFundal(editor->_uploadImagineIntrebare(id, true));
        d = dialog();
        QVERIFY(d);
        confirma(d);
        QTRY_COMPARE(dialoguri.openAnswers.size(), 0);
        QTRY_VERIFY(!editor->stare().loading);
        kit::ruleazaFundal(editor->_deleteImagineIntrebare(id));
        d = dialog();
        QVERIFY(d);
        confirma(d);
        QTRY_VERIFY(!editor->stare().loading && !editor->stare().intrebari.last().are_imagine);
        saveScreenshot(m_app.face.get(), u"walk_chestionar_detaliu"_s);

        // The answer key with its formula and the SVG of the second question.
        click(u"previzualizarePdf"_s);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ProgresPreviewScreen *>(top()), 30000);
        auto *preview = qobject_cast<ProgresPreviewScreen *>(top());
        QVERIFY(preview->pageCount() >= 2);
        saveScreenshot(m_app.face.get(), u"walk_martor_preview"_s);
        preview->_saveAndOpen();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(QFileInfo(deschise.first()).fileName().startsWith(u"Previzualizare_PDF_martor_"_s));
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"chestionarDetaliuScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        QTRY_VERIFY(!biblioteca->stare().loading);

        // Export, then the file imported under a new discipline.
        QTemporaryDir dir;
        dialoguri.pathAnswers << dir.path();
        card = biblioteca->findChild<kit::CardClic *>(u"cardChestionar"_s);
        for (QAction *a : card->findChild<QToolButton *>(u"meniuCard"_s)->menu()->actions())
            if (a->data().toString() == u"export"_s)
                a->trigger();
        QDialog *exportat = test_fixture::dialogDeschis(biblioteca, u"exportReusit"_s);
        QVERIFY(exportat);
        const QString cale = test_fixture::texte(exportat, u"cale"_s).value(0);
        QVERIFY(QFileInfo::exists(cale));
        exportat->findChild<QPushButton *>(u"inchide"_s)->click();
        dialoguri.pathAnswers << cale;
        biblioteca->findChild<QToolButton *>(u"importa"_s)->click();
        QDialog *remap = test_fixture::dialogDeschis(biblioteca, u"dialogRemapare"_s);
        QVERIFY(remap);
        auto *disciplina = remap->findChild<QComboBox *>(u"disciplina"_s);
        disciplina->setCurrentIndex(0);
        Q_EMIT disciplina->activated(0);
        remap->findChild<QLineEdit *>(u"disciplinaNoua"_s)->setText(u"Geometrie pentru colegi"_s);
        saveScreenshot(remap, u"walk_import_remapare"_s);
        remap->findChild<QPushButton *>(u"importa"_s)->click();
        biblioteca->findChild<QLineEdit *>(u"cautare"_s)->clear();
        QTRY_VERIFY(std::any_of(biblioteca->stare().toate.cbegin(), biblioteca->stare().toate.cend(),
                                [](const Chestionar &c) { return c.disciplina == u"Geometrie pentru colegi"_s; }));
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"homeCadreScreen"_s);
    }

    void walkForum()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QWidget *tile = nullptr;
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Forum Discuții")
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"forumScreen"_s);
        auto *forum = qobject_cast<ForumScreen *>(top());
        QTRY_VERIFY(!forum->stare().loading);
        auto *taburi = forum->findChild<TaburiScoli *>();
        QVERIFY(taburi);
        QCOMPARE(taburi->tabBar()->count(), 2);
        saveScreenshot(m_app.face.get(), u"walk_forum_lista"_s);

        // A new topic for "a V-a A".
        forum->findChild<QAbstractButton *>(u"temaNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"forumCreareTemaScreen"_s);
        auto *form = qobject_cast<ForumCreareTemaScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        auto *clasa = form->findChild<QComboBox *>(u"clasa"_s);
        clasa->setCurrentIndex(0);
        Q_EMIT clasa->activated(0);
        form->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Vizită la muzeu"_s);
        form->findChild<QPlainTextEdit *>(u"continut"_s)->setPlainText(u"Joi, la ora 10, la intrare."_s);
        saveScreenshot(m_app.face.get(), u"walk_forum_tema_noua"_s);
        form->findChild<QAbstractButton *>(u"deschideTema"_s)->click();
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(form, u"confirmareCreare"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"forumScreen"_s);
        QTRY_VERIFY(test_fixture::texte(top(), u"titluTema"_s).contains(u"Vizită la muzeu"_s));

        const auto deschideTema = [this](int idTema) {
            for (QWidget *card : top()->findChildren<QWidget *>(u"cardTema"_s))
                if (card->property("idTema").toInt() == idTema && card->isVisible()) {
                    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(10, 10));
                    break;
                }
            QTRY_COMPARE(top()->objectName(), u"forumTemaDetailScreen"_s);
            QTRY_VERIFY(!qobject_cast<ForumTemaDetailScreen *>(top())->stare().loading);
        };
        const auto comanda = [this](const QString &actiune) {
            auto *detaliu = qobject_cast<ForumTemaDetailScreen *>(top());
            detaliu->findChild<QToolButton *>(u"meniuTema"_s)->menu()->findChild<QAction *>(actiune)->trigger();
            QTRY_VERIFY(!detaliu->stare().loading && detaliu->stare().detaliu);
        };

        // Pins one topic of the first school and locks another.
        taburi = top()->findChild<TaburiScoli *>();
        taburi->tabBar()->setCurrentIndex(1);
        deschideTema(5);
        comanda(u"pin"_s);
        QTRY_VERIFY(qobject_cast<ForumTemaDetailScreen *>(top())->stare().detaliu->tema.fixat);
        routerProvider().pop();
        QTRY_VERIFY(!qobject_cast<ForumScreen *>(top())->stare().loading);
        top()->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(0);
        deschideTema(3);
        comanda(u"lock"_s);
        QTRY_VERIFY(qobject_cast<ForumTemaDetailScreen *>(top())->stare().detaliu->tema.blocat);
        routerProvider().pop();
        QTRY_VERIFY(!qobject_cast<ForumScreen *>(top())->stare().loading);

        // Hides the reported reply, then attaches a picture and zooms it.
        top()->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(1);
        deschideTema(1);
        auto *detaliu = qobject_cast<ForumTemaDetailScreen *>(top());
        saveScreenshot(m_app.face.get(), u"walk_forum_raportare"_s);
        detaliu->findChild<QAbstractButton *>(u"decizie_ascunde"_s)->click();
        QTRY_COMPARE(test_fixture::texte(detaliu, u"antetRaportat"_s), QStringList{u"Ascuns pentru elevi"_s});
        QTemporaryDir dir;
        QImage schema(320, 200, QImage::Format_RGB32);
        schema.fill(QColor(0x42, 0xA5, 0xF5));
        const QString cale = dir.filePath(u"schema.png"_s);
        QVERIFY(schema.save(cale, "PNG"));
        platform::FakeFileDialogs dialoguri;
        dialoguri.pathAnswers = {cale};
        detaliu->setFileDialogs(&dialoguri);
        detaliu->findChild<QAbstractButton *>(u"incarcaLaTema"_s)->click();
        QTRY_VERIFY(!detaliu->stare().loading && detaliu->stare().detaliu
                    && detaliu->stare().detaliu->fisiereTema.size() == 2);
        QWidget *tileImagine = nullptr;
        for (QWidget *f : detaliu->findChildren<QWidget *>(u"fisier"_s))
            if (f->property("numeFisier").toString() == u"schema.png")
                tileImagine = f;
        QVERIFY(tileImagine);
        QTRY_VERIFY(tileImagine->findChild<forum_ui::ImagineForum *>()->incarcata());
        tileImagine->findChild<QToolButton *>(u"mareste"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"imageViewerScreen"_s);
        auto *viewer = qobject_cast<ImageViewerScreen *>(top());
        QTRY_VERIFY(viewer->findChild<forum_ui::ImagineForum *>()->incarcata());
        QTest::mouseDClick(viewer->vedere(), Qt::LeftButton, {}, QPoint(100, 40));
        QTRY_VERIFY(!viewer->animatieInCurs());
        QCOMPARE(viewer->transformare().scala(), 2.5);
        saveScreenshot(m_app.face.get(), u"walk_forum_imagine"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"forumTemaDetailScreen"_s);

        // Deactivates a participant, then brings the pupil back.
        comanda(u"participanti"_s);
        QTRY_COMPARE(top()->objectName(), u"participantiScreen"_s);
        auto *participanti = qobject_cast<ParticipantiScreen *>(top());
        const auto comutaMatei = [participanti] {
            QTRY_VERIFY(!participanti->stare().loading);
            for (QWidget *card : participanti->findChildren<QWidget *>(u"cardParticipant"_s))
                if (card->property("cnp").toString() == u"5081112043216")
                    card->findChild<QAbstractButton *>(u"comutator"_s)->click();
        };
        const auto mateiActiv = [participanti] {
            for (const ForumParticipant &p : participanti->stare().participanti)
                if (p.elevCnp == u"5081112043216")
                    return p.activ;
            return false;
        };
        comutaMatei();
        QTRY_VERIFY(!participanti->stare().loading && !mateiActiv());
        saveScreenshot(m_app.face.get(), u"walk_forum_participanti"_s);
        comutaMatei();
        QTRY_VERIFY(!participanti->stare().loading && mateiActiv());
        routerProvider().pop();
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"forumScreen"_s);
    }


    // Scholarships: from the administration group, a month opened and a ticked row's days set.
    void walkBurse()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_burse"_s);
        QCOMPARE(routerProvider().location(), u"/burse"_s);
        auto *burse = qobject_cast<BurseScreen *>(top());
        QVERIFY(burse);
        QTRY_VERIFY(!burse->stare().incarca && !burse->stare().facilitati.isEmpty());
        QCOMPARE(burse->stare().anSelectat, std::optional<int>(2025));
        burse->findChild<QTabBar *>(u"burseTaburi"_s)->setCurrentIndex(BurseScreen::TabIntro);
        const auto alegeLunaBurse = [burse](int luna) {
            auto *combo = burse->findChild<QComboBox *>(u"burseLunaIntro"_s);
            combo->setCurrentIndex(luna - 1);
            Q_EMIT combo->activated(luna - 1);
            QTRY_VERIFY(!burse->stare().incarcaIntro);
        };
        alegeLunaBurse(3);
        QVERIFY(!burse->stare().zileLuna);
        burse->findChild<QLineEdit *>(u"burseZile"_s)->setText(u"21"_s);
        burse->findChild<QPushButton *>(u"deschideLuna"_s)->click();
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(burse, u"burseConfirm"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(burse->stare().zileLuna, std::optional<int>(21));
        QTRY_VERIFY(!burse->stare().ocupat && burse->modelIntro().randuri().size() == 4);

        auto *tabel = burse->findChild<QTableView *>(u"tabelIntro"_s);
        QVERIFY(tabel);
        QTest::mouseClick(tabel->viewport(), Qt::LeftButton, {},
                          tabel->visualRect(tabel->model()->index(0, BurseIntroModel::Nume)).center());
        QCOMPARE(burse->modelIntro().bifate().size(), 1);
        QPushButton *zile = nullptr;
        QTRY_VERIFY((zile = burse->findChild<QPushButton *>(u"bulkZile"_s)) && zile->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_burse_introducere"_s);
        zile->click();
        auto *dialog = test_fixture::dialogDeschis(burse, u"dialogZile"_s);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(u"camp"_s)->setText(u"15"_s);
        dialog->findChild<QPushButton *>(u"aplica"_s)->click();
        QTRY_VERIFY(!burse->stare().ocupat && !burse->stare().incarcaIntro);
        QTRY_VERIFY(std::any_of(burse->modelIntro().randuri().cbegin(), burse->modelIntro().randuri().cend(),
                                [](const QJsonObject &r) { return json::textForm(r.value(u"numar_zile"_s)) == u"15"; }));
        burse->findChild<QPushButton *>(u"burseIesire"_s)->click();
        QCOMPARE(routerProvider().location(), u"/grup-administrare"_s);
    }

    void walkCantina()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_hub"_s);
        const auto tileCantina = [this](const QString &titlu) {
            for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == titlu)
                    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        };
        tileCantina(u"Clienți"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaClientiScreen"_s);
        auto *lista = qobject_cast<CantinaClientiScreen *>(top());
        QTRY_VERIFY(!lista->stare().loading);
        const qsizetype inainte = lista->stare().clienti.size();

        const auto scrie = [this](const QString &camp, const QString &text) {
            auto *e = top()->findChild<QLineEdit *>(u"camp_"_s + camp);
            e->clear();
            QTest::keyClicks(e, text);
        };
        const auto alegeElev = [this](const QString &cautare, const QString &nume) {
            top()->findChild<QAbstractButton *>(u"adaugaElev"_s)->click();
            auto *picker = test_fixture::dialogDeschis<_ElevPicker>(top(), u"elevPicker"_s);
            QVERIFY(picker);
            QTest::keyClicks(picker->cautare(), cautare);
            QWidget *rand = nullptr;
            QTRY_VERIFY((rand = [&]() -> QWidget * {
                for (QWidget *r : picker->findChildren<QWidget *>(u"randElev"_s))
                    if (r->isVisible() && test_fixture::texte(r, u"numeElev"_s).value(0) == nume)
                        return r;
                return nullptr;
            }()));
            saveScreenshot(m_app.face.get(), u"walk_cantina_picker"_s);
            QTest::mouseClick(rand, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_VERIFY(!picker->isVisible());
        };

        lista->findChild<QAbstractButton *>(u"clientNou"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaClientFormScreen"_s);
        scrie(u"nume"_s, u"Moraru"_s);
        scrie(u"prenume"_s, u"Ilinca"_s);
        scrie(u"cnp"_s, u"2880415041129"_s);
        scrie(u"adresa"_s, u"Str. Plopilor 7, Demo"_s);
        top()->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(!test_fixture::texte(top(), u"eroare_cnp"_s).value(0).isEmpty());
        QCOMPARE(test_fixture::texte(top(), u"eroare_cnp"_s).value(0), CnpValidator::valideaza(u"2880415041129"_s).value());
        scrie(u"cnp"_s, u"2880415041128"_s);
        alegeElev(u"Dumi"_s, u"Dumitru M. Ana"_s);
        alegeElev(u"Georg"_s, u"Georgescu Luca"_s);
        QTRY_COMPARE(test_fixture::texte(top(), u"numeElevLegat"_s).size(), 2);
        saveScreenshot(m_app.face.get(), u"walk_cantina_client_pf"_s);
        top()->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top(), lista);
        QTRY_COMPARE(lista->stare().clienti.size(), inainte + 1);

        lista->findChild<QAbstractButton *>(u"clientNou"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaClientFormScreen"_s);
        top()->findChild<QAbstractButton *>(u"tipPJ"_s)->click();
        scrie(u"denumire"_s, u"Gustul Bun SRL"_s);
        scrie(u"cui"_s, u"ro 12345678"_s);
        scrie(u"adresa"_s, u"Str. Morii 3, Demo"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_client_pj"_s);
        top()->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top(), lista);
        QTRY_COMPARE(lista->stare().clienti.size(), inainte + 2);

        QTest::keyClicks(lista->findChild<QLineEdit *>(u"cautare"_s), u"Moraru"_s);
        QTRY_COMPARE(lista->stare().clienti.size(), 1);
        QTRY_VERIFY(!lista->stare().loading);
        QCOMPARE(test_fixture::texte(lista, u"subtitluClient"_s).value(0), u"CNP 2880415041128 · 2 elevi"_s);
        lista->findChild<QLineEdit *>(u"cautare"_s)->clear();
        QTRY_VERIFY(!lista->cautareInAsteptare() && !lista->stare().loading);
        auto *tip = lista->findChild<QComboBox *>(u"filtruTip"_s);
        tip->setCurrentIndex(2);
        Q_EMIT tip->activated(2);
        QTRY_VERIFY(!lista->stare().loading);
        QVERIFY(std::any_of(lista->stare().clienti.cbegin(), lista->stare().clienti.cend(), [](const QJsonValue &c) {
            return c.toObject().value(u"denumire"_s).toString() == u"Gustul Bun SRL";
        }));
        const qsizetype firme = lista->stare().clienti.size();
        QWidget *gustul = nullptr;
        QTRY_VERIFY((gustul = [&]() -> QWidget * {   // rows show one event-loop pass after they are built
            for (QWidget *r : lista->findChildren<QWidget *>(u"randClient"_s))
                if (r->isVisible() && test_fixture::texte(r, u"titluClient"_s).value(0) == u"Gustul Bun SRL")
                    return r;
            return nullptr;
        }()));
        saveScreenshot(m_app.face.get(), u"walk_cantina_clienti_pj"_s);
        gustul->findChild<QToolButton *>(u"stergeClient"_s)->click();
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergere"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(lista->stare().clienti.size(), firme - 1);
        QTRY_VERIFY(!lista->stare().loading);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        tileCantina(u"Propuneri & observații"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaPropuneriScreen"_s);
        top()->findChild<QPlainTextEdit *>(u"mesaj"_s)->setPlainText(u"Vă rog adăugați Banca Demo în listă."_s);
        top()->findChild<QAbstractButton *>(u"trimite"_s)->click();
        QTRY_VERIFY(top()->findChild<QPlainTextEdit *>(u"mesaj"_s)->toPlainText().isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_cantina_propuneri"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        tileCantina(u"Rapoarte"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaRapoarteScreen"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
        QVERIFY(!authProvider().state().signedIn());
    }

    void walkPortofoliu()
    {
        QTemporaryDir dirPf;
        QList<QUrl> deschisePf;
        platform::setUrlOpenerForTests([&deschisePf](const QUrl &url) {
            deschisePf.append(url);
            return true;
        });
        const auto refacePf = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QWidget *tile = nullptr;
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Portofoliu Cadru Didactic")
                tile = t;
        QVERIFY(tile);
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"portofoliuScreen"_s);
        auto *pf = qobject_cast<PortofoliuScreen *>(top());
        QTRY_VERIFY(!pf->stare().loading);
        platform::FakeFileDialogs fisierePf;
        pf->setFileDialogs(&fisierePf);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_home"_s);

        pf->findChild<QLineEdit *>(u"cautareSabloane"_s)->setText(u"Plan"_s);
        QVERIFY(pf->findChild<kit::CardClic *>(u"sablon_plan_remedial"_s));
        auto *an = pf->findChild<QComboBox *>(u"filtruAn"_s);
        an->setCurrentIndex(an->findData(u"2026-2027"_s));
        Q_EMIT an->activated(an->currentIndex());
        auto *sortare = pf->findChild<QComboBox *>(u"sortare"_s);
        sortare->setCurrentIndex(2);
        Q_EMIT sortare->activated(2);
        QCOMPARE(pf->stare().filtrate.size(), 4);
        an->setCurrentIndex(0);
        Q_EMIT an->activated(0);

        // A scan with its registration number.
        const QString scan = dirPf.filePath(u"diploma.pdf"_s);
        {
            QFile f(scan);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 diploma scanata");
        }
        fisierePf.pathAnswers = {scan};
        pf->findChild<QPushButton *>(u"adaugaScan"_s)->click();
        QDialog *upload = nullptr;
        QTRY_VERIFY((upload = pf->findChild<QDialog *>(u"dialogUpload"_s)) && upload->isVisible());
        auto *tip = upload->findChild<QComboBox *>(u"tipUpload"_s);
        tip->setCurrentIndex(0);
        Q_EMIT tip->activated(0);
        upload->findChild<QLineEdit *>(u"nrInregistrare"_s)->setText(u"312"_s);
        upload->findChild<QLineEdit *>(u"dataInregistrare"_s)->setText(u"14.10.2026"_s);
        saveScreenshot(upload, u"walk_portofoliu_upload"_s);
        upload->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(pf->stare().documente.size(), 7);

        // The date of the CV edited.
        QJsonObject cv;
        for (const QJsonObject &d : pf->stare().documente)
            if (d.value(u"id_doc"_s).toInt() == 501)
                cv = d;
        pf->findChild<QWidget *>(u"doc_501"_s)->findChild<QToolButton *>(u"inregistrare"_s)->click();
        QDialog *reg = nullptr;
        QTRY_VERIFY((reg = pf->findChild<QDialog *>(u"dialogInregistrare"_s)) && reg->isVisible());
        reg->findChild<QLineEdit *>(u"dataInregistrare"_s)->setText(u"09.09.2026"_s);
        reg->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(!pf->stare().loading && pf->findChild<QWidget *>(u"doc_501"_s)
                    && pf->findChild<QWidget *>(u"doc_501"_s)->findChild<QLabel *>(u"linieInregistrare"_s)->text()
                           == u"📋 Nr.înreg: 1234 din 09.09.2026"_s);

        // The OPIS, opened from the temporary folder.
        pf->findChild<QToolButton *>(u"opis"_s)->click();
        QTRY_COMPARE(deschisePf.size(), 1);
        QVERIFY(deschisePf.first().toLocalFile().endsWith(u"OPIS_portofoliu.pdf"_s));

        // A delete.
        pf->findChild<QWidget *>(u"doc_505"_s)->findChild<QToolButton *>(u"sterge"_s)->click();
        QMessageBox *intrebare = nullptr;
        QTRY_VERIFY((intrebare = pf->findChild<QMessageBox *>(u"confirmareStergere"_s)) && intrebare->isVisible());
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(!pf->stare().loading && pf->stare().documente.size() == 6 && !pf->findChild<QWidget *>(u"doc_505"_s));

        // One document through each wizard; each shows in the list.
        pf->findChild<QLineEdit *>(u"cautareSabloane"_s)->clear();
        pf->findChild<kit::CardClic *>(u"sablon_cv_europass"_s)->findChild<QToolButton *>(u"genereaza"_s)->click();
        QTRY_VERIFY(qobject_cast<PortofoliuDocumentWizard *>(top()));
        auto *fix = qobject_cast<PortofoliuDocumentWizard *>(top());
        QTRY_VERIFY(!fix->stare().seIncarcaClase);
        fix->_alegeClasa(0);
        QTRY_VERIFY(!fix->stare().seIncarcaElevi && !fix->stare().elevi.isEmpty());
        fix->_alegeElev(0);
        while (fix->stare().pasCurent < fix->pasi().size() - 1)
            fix->_inainte();
        awaitVoid(fix->_genereaza());
        QTRY_VERIFY_WITH_TIMEOUT(fix->stare().rezultat.has_value(), 15000);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_wizard_fix"_s);
        QVERIFY(RouterView::closePage(fix, true));
        QTRY_VERIFY(top() == pf && !pf->stare().loading && pf->stare().documente.size() == 7);

        QTest::mouseClick(pf->findChild<kit::CardClic *>(u"sablon_proiect_lectie"_s), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PortofoliuDocumentWizardDynamic *>(top()));
        auto *dinamic = qobject_cast<PortofoliuDocumentWizardDynamic *>(top());
        QTRY_VERIFY(!dinamic->stare().seIncarcaClase);
        const auto alegeDinamic = [](QWidget *root, const QString &nume) {
            auto *combo = root->findChild<QComboBox *>(nume);
            QVERIFY(combo);
            combo->setCurrentIndex(1 < combo->count() && nume == u"dropdown" ? 1 : 0);
            Q_EMIT combo->activated(combo->currentIndex());
        };
        alegeDinamic(dinamic, u"clasa"_s);
        QTRY_VERIFY(!dinamic->stare().discipline.isEmpty());
        alegeDinamic(dinamic, u"disciplina"_s);
        dinamic->_next();
        QTRY_COMPARE(dinamic->stare().pasCurent, 1);
        dinamic->findChild<QWidget *>(u"camp_tema"_s)->findChild<QLineEdit *>(u"text"_s)->setText(u"Textul descriptiv"_s);
        alegeDinamic(dinamic->findChild<QWidget *>(u"camp_tip_lectie"_s), u"dropdown"_s);
        for (const QString &chip : {u"chip_conversatia"_s, u"chip_jocul"_s})
            dinamic->findChild<QAbstractButton *>(chip)->click();
        dinamic->_next();
        QTRY_COMPARE(dinamic->stare().pasCurent, 2);
        dinamic->_next();
        QTRY_COMPARE(dinamic->stare().pasCurent, 3);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_wizard_schema"_s);
        dinamic->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(dinamic->stare().rezultat.has_value(), 15000);
        QVERIFY(RouterView::closePage(dinamic, true));
        QTRY_VERIFY(top() == pf && !pf->stare().loading && pf->stare().documente.size() == 8);

        // The secretary: both views, a document opened, both archives saved.
        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_portofolii_cadre"_s);
        QTRY_COMPARE(top()->objectName(), u"portofoliuCadreSearchScreen"_s);
        auto *cadre = qobject_cast<PortofoliuCadreSearchScreen *>(top());
        QTest::keyClicks(cadre->findChild<QLineEdit *>(u"cautare"_s), u"ionescu"_s);
        QTRY_VERIFY(!cadre->stare().cautareInAsteptare && !cadre->stare().loading && cadre->stare().ultimaCautare == u"ionescu");
        QCOMPARE(cadre->stare().randuri.size(), 1);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_cadre"_s);
        QTest::mouseClick(cadre->findChild<kit::CardClic *>(u"randCadru"_s), Qt::LeftButton);
        QTRY_COMPARE(top()->objectName(), u"portofoliuCadreDetaliiScreen"_s);
        auto *detaliiCadru = qobject_cast<PortofoliuCadreDetaliiScreen *>(top());
        QTRY_VERIFY(!detaliiCadru->stare().loading);
        detaliiCadru->findChild<QWidget *>(u"sectiunea1"_s)->findChildren<QToolButton *>(u"capGrup"_s).at(1)->click();
        detaliiCadru->findChild<QToolButton *>(u"deschidePdf"_s)->click();
        QCOMPARE(deschisePf.size(), 2);
        fisierePf.pathAnswers = {dirPf.filePath(u"cadru.zip"_s)};
        detaliiCadru->setFileDialogs(&fisierePf);
        detaliiCadru->findChild<QPushButton *>(u"exportZip"_s)->click();
        QTRY_VERIFY(QFile::exists(dirPf.filePath(u"cadru.zip"_s)) && !detaliiCadru->stare().exporta);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_cadre_detalii"_s);
        routerProvider().pop();
        routerProvider().pop();

        click(u"menu_portofoliu_elev"_s);
        QTRY_COMPARE(top()->objectName(), u"portofoliuElevSearchScreen"_s);
        auto *elevi = qobject_cast<PortofoliuElevSearchScreen *>(top());
        QTest::keyClicks(elevi->findChild<QLineEdit *>(u"cautare"_s), u"georgescu"_s);
        QTRY_VERIFY(!elevi->stare().cautareInAsteptare && !elevi->stare().loading && elevi->stare().ultimaCautare == u"georgescu");
        QTest::mouseClick(elevi->findChild<kit::CardClic *>(u"randElev"_s), Qt::LeftButton);
        QTRY_COMPARE(top()->objectName(), u"portofoliuElevDetaliiScreen"_s);
        auto *detaliiElev = qobject_cast<PortofoliuElevDetaliiScreen *>(top());
        QTRY_VERIFY(!detaliiElev->stare().loading);
        fisierePf.pathAnswers = {dirPf.filePath(u"elev.zip"_s)};
        detaliiElev->setFileDialogs(&fisierePf);
        detaliiElev->findChild<QPushButton *>(u"exportZip"_s)->click();
        QTRY_VERIFY(QFile::exists(dirPf.filePath(u"elev.zip"_s)) && !detaliiElev->stare().exporta);
        saveScreenshot(m_app.face.get(), u"walk_portofoliu_elev_detalii"_s);
    }

    void walkBiblioteca()
    {
        m_app.demo.server.store().setAzi(QDate(2026, 1, 12));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_hub"_s);
        const auto tile = [this](const QString &nume) { top()->findChild<kit::CardClic *>(nume)->onClick(); };
        const auto mesaj = [](QWidget *host) {
            const QList<kit::SnackBar *> bare = host->findChildren<kit::SnackBar *>();
            return bare.isEmpty() ? QString() : bare.last()->text();
        };
        const auto alege = [](QWidget *host, const QString &text) {
            auto *foaie = test_fixture::dialogDeschis<biblio_ui::FoaieCautareBiblio>(host, u"foaieCautare"_s);
            QVERIFY(foaie);
            foaie->findChild<QLineEdit *>(u"cautare"_s)->setText(text);
            foaie->doSearch();
            QTRY_VERIFY(!foaie->ocupat() && !foaie->rezultate().isEmpty());
            foaie->alege(0);
        };
        tile(u"tileCirculatie"_s);
        QTRY_COMPARE(top()->objectName(), u"biblioCirculatieScreen"_s);
        auto *circ = qobject_cast<BiblioCirculatieScreen *>(top());
        const auto tab = [&circ](int index) {
            circ->taburi()->setCurrentIndex(index);
            return circ->tabCurent();
        };

        // The desk: a scanned number, then a copy found by its title.
        auto *birou = qobject_cast<_TabImprumutRetur *>(circ->tabCurent());
        birou->findChild<QPushButton *>(u"alegeCititor"_s)->click();
        alege(birou, u"georgescu"_s);
        QTRY_VERIFY(birou->stare().cititor.has_value());
        auto *inventar = birou->findChild<QLineEdit *>(u"inventar"_s);
        inventar->setText(u" 00100 "_s);
        QTest::keyClick(inventar, Qt::Key_Return);
        QTRY_COMPARE(birou->stare().imprumuturi.size(), 1);
        birou->findChild<QPushButton *>(u"cautaCarte"_s)->click();
        alege(birou, u"moara"_s);
        QTRY_COMPARE(inventar->text(), u"105"_s);
        birou->findChild<QPushButton *>(u"imprumuta"_s)->click();
        QTRY_COMPARE(birou->stare().imprumuturi.size(), 2);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_birou"_s);

        // A reservation on the lent title wakes at its return.
        auto *rezervari = qobject_cast<_TabRezervari *>(tab(3));
        rezervari->findChild<QPushButton *>(u"rezervareNoua"_s)->click();
        alege(rezervari, u"popa"_s);
        alege(rezervari, u"moara"_s);
        QTRY_COMPARE(rezervari->stare().rezervari.size(), 1);
        birou = qobject_cast<_TabImprumutRetur *>(tab(0));
        birou->findChild<QLineEdit *>(u"inventar"_s)->setText(u"105"_s);
        birou->findChild<QPushButton *>(u"returneaza"_s)->click();
        QTRY_COMPARE(mesaj(birou), u"Retur ok — există o rezervare în așteptare pe titlu!"_s);
        rezervari = qobject_cast<_TabRezervari *>(tab(3));
        QTRY_VERIFY(!rezervari->stare().incarca && rezervari->stare().rezervari.size() == 1);
        auto *onoreaza = rezervari->findChild<QToolButton *>(u"onoreaza"_s);
        QVERIFY(onoreaza->isEnabled());
        onoreaza->click();
        QTRY_COMPARE(mesaj(rezervari), u"Rezervare onorată — împrumut creat."_s);
        QTRY_VERIFY(rezervari->stare().rezervari.isEmpty());
        // A second reservation is cancelled.
        rezervari->findChild<QPushButton *>(u"rezervareNoua"_s)->click();
        alege(rezervari, u"turcanu"_s);
        alege(rezervari, u"enigma"_s);
        QTRY_COMPARE(rezervari->stare().rezervari.size(), 1);
        rezervari->findChild<QToolButton *>(u"anuleaza"_s)->click();
        QTRY_VERIFY(!rezervari->stare().incarca && rezervari->stare().rezervari.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_rezervari"_s);

        // The loans: extend one, delete one made by mistake, filter.
        auto *lista = qobject_cast<_TabImprumuturi *>(tab(1));
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().imprumuturi.size() == 2);
        lista->findChild<QToolButton *>(u"prelungeste"_s)->click();
        QTRY_COMPARE(mesaj(lista), u"Prelungit."_s);
        QTRY_VERIFY(!lista->stare().incarca);
        lista->findChild<QToolButton *>(u"sterge"_s)->click();
        auto *confirmare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaSterge"_s);
        QVERIFY(confirmare);
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(mesaj(lista), u"Împrumut șters."_s);
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().imprumuturi.size() == 1);
        lista->findChild<QPushButton *>(u"chip_returnat"_s)->click();
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().filtru == u"returnat" && lista->stare().imprumuturi.size() == 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_imprumuturi"_s);

        // A set: one title with a free copy, one without.
        auto *seturi = qobject_cast<_TabSeturi *>(tab(2));
        seturi->findChild<QPushButton *>(u"setNou"_s)->click();
        auto *editor = test_fixture::dialogDeschis<DialogSetBiblio>(seturi, u"editorSet"_s);
        QVERIFY(editor);
        editor->findChild<QLineEdit *>(u"numeSet"_s)->setText(u"Manuale clasa a V-a"_s);
        editor->findChild<QPushButton *>(u"adaugaTitlu"_s)->click();
        alege(editor, u"manual de matematica"_s);
        editor->findChild<QPushButton *>(u"adaugaTitlu"_s)->click();
        alege(editor, u"moara"_s);
        QTRY_COMPARE(editor->titluri().size(), 2);
        saveScreenshot(editor, u"walk_biblioteca_set_editor"_s);
        editor->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(!seturi->stare().incarca && seturi->stare().seturi.size() == 1);
        seturi->findChild<QPushButton *>(u"imprumutaSet"_s)->click();
        alege(seturi, u"turcanu"_s);
        QTRY_COMPARE(mesaj(seturi), u"1 împrumutate. Fără exemplar liber: Moara cu noroc"_s);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_seturi"_s);

        // The readers: a pupil from the roster and an outside reader.
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        tile(u"tileClienti"_s);
        QTRY_COMPARE(top()->objectName(), u"biblioClientiScreen"_s);
        auto *clienti = qobject_cast<BiblioClientiScreen *>(top());
        QTRY_VERIFY(!clienti->stare().incarca && clienti->stare().clienti.size() == 4);
        clienti->findChild<QPushButton *>(u"adaugaClient"_s)->click();
        auto *alegere = test_fixture::dialogDeschis(clienti, u"adaugaCititor"_s);
        QVERIFY(alegere);
        alegere->findChild<kit::CardClic *>(u"alege_elev"_s)->onClick();
        auto *roster = test_fixture::dialogDeschis<DialogRosterBiblio>(clienti, u"rosterDialog"_s);
        QVERIFY(roster);
        roster->findChild<QLineEdit *>(u"cautareRoster"_s)->setText(u"vasile"_s);
        awaitVoid(roster->cauta());
        QCOMPARE(roster->rezultate().size(), 1);
        saveScreenshot(roster, u"walk_biblioteca_roster"_s);
        roster->findChild<QToolButton *>(u"inroleaza"_s)->click();
        QTRY_COMPARE(mesaj(clienti), u"„Vasile Matei\" înrolat în bibliotecă."_s);
        QTRY_VERIFY(!clienti->stare().incarca && clienti->stare().clienti.size() == 5);
        clienti->findChild<QPushButton *>(u"adaugaClient"_s)->click();
        alegere = test_fixture::dialogDeschis(clienti, u"adaugaCititor"_s);
        alegere->findChild<kit::CardClic *>(u"alege_extern"_s)->onClick();
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(clienti, u"formularClient"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"nume"_s)->setText(u"Iordache"_s);
        form->findChild<QLineEdit *>(u"prenume"_s)->setText(u"Paula"_s);
        form->findChild<QLineEdit *>(u"cnp"_s)->setText(u"2991231400031"_s);
        form->butonSalveaza()->click();
        QTRY_VERIFY(!clienti->stare().incarca && clienti->stare().clienti.size() == 6);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_clienti"_s);

        // A reload shows it all.
        routerProvider().pop();
        tile(u"tileCirculatie"_s);
        QTRY_COMPARE(top()->objectName(), u"biblioCirculatieScreen"_s);
        circ = qobject_cast<BiblioCirculatieScreen *>(top());
        lista = qobject_cast<_TabImprumuturi *>(tab(1));
        QTRY_VERIFY(!lista->stare().incarca);
        lista->findChild<QPushButton *>(u"chip_toate"_s)->click();
        // Ana's returned copy, Popa's honoured reservation and Ștefan's set title; the deleted loan is gone.
        QTRY_VERIFY(!lista->stare().incarca && lista->stare().filtru == u"toate" && lista->stare().imprumuturi.size() == 3);
        auto *seturiDinNou = qobject_cast<_TabSeturi *>(tab(2));
        QTRY_VERIFY(!seturiDinNou->stare().incarca && seturiDinNou->stare().seturi.size() == 1);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
    }

    void walkElev()
    {
        const QDate zi(2026, 12, 3);
        m_app.demo.server.store().setAzi(zi);
        // Earlier walks may have changed the pupil's account (catalogue administration).
        QJsonArray conturiElevi = m_app.demo.server.store().list(u"conturi"_s, u"elevi"_s);
        QJsonObject contAna = conturiElevi.at(0).toObject();
        contAna.insert(u"parola"_s, u"demo1234"_s);
        conturiElevi.replace(0, contAna);
        m_app.demo.server.store().setList(u"conturi"_s, u"elevi"_s, conturiElevi);
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto intraElev = [this](const QString &parola) {
            click(u"rowElev"_s);
            auto *judet = w<QComboBox>(u"judetCombo"_s);
            judet->setCurrentIndex(judet->findData(u"dd"_s));
            Q_EMIT judet->activated(judet->currentIndex());
            type(u"userField"_s, u"6090315047891"_s);
            type(u"parolaField"_s, parola);
            click(u"loginButton"_s);
            QTRY_COMPARE(routerProvider().location(), u"/elev"_s);
        };
        intraElev(u"demo1234"_s);
        auto *home = qobject_cast<HomeElevScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->situatieAzi()->stare().loading);
        QTRY_VERIFY(test_fixture::texte(home, u"grupDisciplina"_s).contains(u"Limba engleză"_s));
        QVERIFY(test_fixture::texte(home, u"titluElement"_s).contains(u"Nota 8"_s));
        saveScreenshot(m_app.face.get(), u"walk_elev_azi"_s);

        // A school year, a discipline, the record book built and saved.
        home->taburi()->setCurrentIndex(1);
        QTRY_VERIFY(!home->findChildren<kit::CardClic *>(u"cardAn"_s).isEmpty());
        QTest::mouseClick(home->findChildren<kit::CardClic *>(u"cardAn"_s).first(), Qt::LeftButton);
        QTRY_COMPARE(top()->objectName(), u"anScolarDetailScreen"_s);
        auto *an = qobject_cast<AnScolarDetailScreen *>(top());
        QTRY_VERIFY(!an->carnet()->findChildren<elev_ui::CardPliabil *>(u"cardCarnet"_s).isEmpty());
        an->carnet()->findChildren<elev_ui::CardPliabil *>(u"cardCarnet"_s).first()->comuta();
        saveScreenshot(m_app.face.get(), u"walk_elev_carnet"_s);
        an->findChild<QPushButton *>(u"genereazaPdfCarnet"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), u"carnetElevPdfPreviewScreen"_s, 15000);
        ceas::setAcumPentruTeste(QDateTime(zi, QTime(12, 0)));
        auto *preview = qobject_cast<ProgresPreviewScreen *>(top());
        QTRY_VERIFY(preview->pageCount() >= 1);
        QSignalSpy salvat(preview, &ProgresPreviewScreen::salvat);
        preview->findChild<QToolButton *>(u"salveazaDeschide"_s)->click();
        QCOMPARE(salvat.count(), 1);
        const QString cale = QDir::fromNativeSeparators(salvat.at(0).at(0).toString());
        // Earlier walks may have renamed the pupil; the folder, prefix and stamp stay.
        QVERIFY2(cale.contains(u"/Documents/Rapoarte/carnet_GEORGESCU_"_s) && cale.endsWith(u"_20261203_120000.pdf"_s),
                 qPrintable(cale));
        QVERIFY(QFile::exists(cale));
        QCOMPARE(deschise, QStringList{cale});
        ceas::setAcumPentruTeste(std::nullopt);
        saveScreenshot(m_app.face.get(), u"walk_elev_carnet_pdf"_s);
        routerProvider().pop();
        routerProvider().pop();
        QTRY_COMPARE(top(), home);

        // The recovery e-mail, seen again on reopening.
        home->showEditEmailDialog();
        QDialog *email = test_fixture::dialogDeschis(home, u"emailDialog"_s);
        QVERIFY(email);
        email->findChild<QLineEdit *>(u"email"_s)->setText(u"ana.georgescu@demo.ro"_s);
        QSignalSpy mesaje(home, &HomeElevScreen::mesajAfisat);
        email->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(mesaje.count(), 1);
        home->showEditEmailDialog();
        QTRY_VERIFY((email = test_fixture::dialogDeschis(home, u"emailDialog"_s)));
        QCOMPARE(email->findChild<QLineEdit *>(u"email"_s)->text(), u"ana.georgescu@demo.ro"_s);
        email->reject();

        // A new password, then signed out and in with it.
        home->showChangePasswordDialog();
        QDialog *parola = test_fixture::dialogDeschis(home, u"parolaDialog"_s);
        QVERIFY(parola);
        parola->findChild<QLineEdit *>(u"parolaActuala"_s)->setText(u"demo1234"_s);
        parola->findChild<QLineEdit *>(u"parolaNoua"_s)->setText(u"ana2026demo"_s);
        parola->findChild<QLineEdit *>(u"confirmare"_s)->setText(u"ana2026demo"_s);
        parola->findChild<QPushButton *>(u"schimba"_s)->click();
        QTRY_COMPARE(mesaje.count(), 2);
        QVERIFY(mesaje.at(1).at(1).toBool());
        home->confirmLogout();
        QDialog *iesire = test_fixture::dialogDeschis(home, u"deconectareDialog"_s);
        QVERIFY(iesire);
        iesire->findChild<QPushButton *>(u"confirmaDeconectare"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
        intraElev(u"ana2026demo"_s);
        home = qobject_cast<HomeElevScreen *>(top());

        // A reply in the class forum.
        home->taburi()->setCurrentIndex(2);
        QTRY_VERIFY(!home->forum()->stare().loading);
        QWidget *tema = nullptr;
        QTRY_VERIFY((tema = home->forum()->findChild<QWidget *>(u"cardTema"_s)));
        QTest::mouseClick(tema, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"forumTemaDetailScreen"_s);
        auto *detaliu = qobject_cast<ForumTemaDetailScreen *>(top());
        QTRY_VERIFY(!detaliu->stare().loading);
        QPlainTextEdit *camp = nullptr;
        QTRY_VERIFY((camp = detaliu->findChild<QPlainTextEdit *>(u"textRaspuns"_s)));
        camp->setPlainText(u"Am terminat tema."_s);
        detaliu->findChild<QAbstractButton *>(u"trimite"_s)->click();
        QTRY_COMPARE(m_app.demo.server.last(u"raspuns_postare"_s).json.toObject().value(u"continut"_s).toString(),
                     u"Am terminat tema."_s);
        saveScreenshot(m_app.face.get(), u"walk_elev_forum"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), home);

        // The demo's password back for the other walks.
        QVERIFY(await(elevApiProvider()->changePassword(u"ana2026demo"_s, u"demo1234"_s)).size() > 0);
        platform::setUrlOpenerForTests({});
        ceas::setAcumPentruTeste(std::nullopt);
        m_app.demo.server.store().setAzi(std::nullopt);
    }


    // The support-allowance lists: the tile, a count typed, the catalogue fill, a save with a
    // row locked meanwhile, the printout through the fake dialog, and back to the group menu.
    void walkAjpis()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        const QJsonObject docAjpis = m_app.demo.server.store().document(u"ajpis"_s);
        platform::FakePrintDialog tipar;
        platform::setPrintDialogForTests(&tipar);
        const auto restaurare = qScopeGuard([&] {
            platform::setPrintDialogForTests(nullptr);
            m_app.demo.server.store().setDocument(u"ajpis"_s, docAjpis);
        });
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_ajpis"_s);
        QTRY_COMPARE(top()->objectName(), u"ajpisScreen"_s);
        auto *ajpis = qobject_cast<AjpisScreen *>(top());
        QTRY_VERIFY(!ajpis->stare().loading && !ajpis->stare().ocupat);
        QCOMPARE(ajpis->model().lista().randuri().size(), 7);
        click(u"preiaCatalog"_s);
        QTRY_VERIFY(!ajpis->stare().ocupat && ajpis->stare().mesaj.startsWith(u"Am completat"_s));
        saveScreenshot(m_app.face.get(), u"walk_ajpis"_s);
        ajpis_test::blocheaza(m_app.demo.server, {9002});
        click(u"salveaza"_s);
        QTRY_VERIFY(!ajpis->stare().ocupat && ajpis->stare().mesaj.startsWith(u"Am salvat 3 rânduri. 1 rând"_s));
        click(u"tiparire"_s);
        QCOMPARE(tipar.jobs.size(), 1);
        QCOMPARE(tipar.jobs.first().name, u"AJPIS_noiembrie_5"_s);
        click(u"appBarInapoi"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
    }

    void walkBibliotecaCatalog()
    {
        m_app.demo.server.store().setAzi(QDate(2026, 1, 12));
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        top()->findChild<kit::CardClic *>(u"tileCatalog"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioCatalogScreen"_s);
        auto *catalog = qobject_cast<BiblioCatalogScreen *>(top());
        QTRY_VERIFY(!catalog->incarca() && !catalog->titluri().isEmpty());
        const qsizetype titluri = catalog->titluri().size();
        catalog->findChild<QPushButton *>(u"titluNou"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"biblioTitluEditorScreen"_s);
        auto *editor = qobject_cast<BiblioTitluEditorScreen *>(top());
        QTRY_VERIFY(!editor->incarca());
        editor->setCamp(u"titlu"_s, u"Istoria românilor"_s);
        editor->setCamp(u"autorul"_s, u"Neagu Djuvara"_s);
        editor->findChild<QPushButton *>(u"alegeCzu"_s)->click();
        auto *czu = test_fixture::dialogDeschis<_CzuPicker>(editor, u"czuPicker"_s);
        QVERIFY(czu);
        czu->findChild<QLineEdit *>(u"cautareCzu"_s)->setText(u"romaniei"_s);
        QTRY_VERIFY(!czu->ocupat() && !czu->cautareProgramata() && czu->intrari().size() == 1);
        czu->alege(0);
        QTRY_COMPARE(editor->camp(u"cota"_s), u"94(498)"_s);
        editor->findChild<QPushButton *>(u"adaugaExemplar"_s)->click();
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(editor, u"formularExemplar"_s);
        QVERIFY(form);
        auto *loc = form->findChild<QComboBox *>(u"id_locatie"_s);
        loc->setCurrentIndex(1);
        form->butonSalveaza()->click();
        QTRY_COMPARE(editor->exemplare().size(), 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_titlu"_s);

        QTemporaryDir dir;
        const QString cale = dir.filePath(u"capitol.pdf"_s);
        {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2048, 'p'));
        }
        editor->findChild<QToolButton *>(u"fisiereDigitale"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"biblioFisiereScreen"_s);
        auto *fisiere = qobject_cast<BiblioFisiereScreen *>(top());
        platform::FakeFileDialogs dialoguri;
        dialoguri.pathAnswers << cale;
        fisiere->setFileDialogs(&dialoguri);
        QTRY_VERIFY(!fisiere->incarca());
        fisiere->findChild<QPushButton *>(u"incarcaFisier"_s)->click();
        QTRY_VERIFY(!fisiere->urca() && fisiere->tiles().size() == 1);
        _FisierTile *tile = fisiere->tiles().first();
        tile->seteazaExtins(true);
        QTRY_VERIFY(tile->coduri().has_value());
        kit::ruleazaFundal(tile->_emiteCod());
        QDialog *emite = test_fixture::dialogDeschis(tile, u"emiteCodDialog"_s);
        QVERIFY(emite);
        emite->findChild<QPushButton *>(u"emite"_s)->click();
        QTRY_COMPARE(tile->coduri()->size(), 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_fisiere"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), editor);
        routerProvider().pop();
        QTRY_COMPARE(top(), catalog);
        QTRY_VERIFY(!catalog->incarca() && catalog->titluri().size() == titluri + 1);
        routerProvider().pop();

        top()->findChild<kit::CardClic *>(u"tileGestiuni"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioGestiuniScreen"_s);
        auto *gestiuni = qobject_cast<BiblioGestiuniScreen *>(top());
        QTRY_VERIFY(!gestiuni->incarca() && !gestiuni->lista().isEmpty());
        const qsizetype fonduri = gestiuni->lista().size();
        gestiuni->findChild<QPushButton *>(u"adauga"_s)->click();
        auto *fond = test_fixture::dialogDeschis<kit::DialogSalvare>(gestiuni, u"formularEvidenta"_s);
        QVERIFY(fond);
        fond->findChild<QLineEdit *>(u"gestiune"_s)->setText(u"Donații 2026"_s);
        fond->butonSalveaza()->click();
        QTRY_COMPARE(gestiuni->lista().size(), fonduri + 1);
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_gestiuni"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        m_app.demo.server.store().setAzi(std::nullopt);
    }

    void walkBurseRapoarte()
    {
        m_app.demo.server.store().setDocument(u"burse_u101"_s, {});
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        routerProvider().push(u"/grup-administrare"_s);
        click(u"menu_burse"_s);
        auto *burse = qobject_cast<BurseScreen *>(top());
        QVERIFY(burse);
        QTRY_VERIFY(!burse->stare().incarca && !burse->stare().incarcaAcordate && burse->stare().burseAcordate.size() == 8);
        // A rebuilt tab shows one pass after it is laid in.
        QTRY_VERIFY(burse->findChild<QTableView *>(u"tabelBurse"_s)
                    && burse->findChild<QTableView *>(u"tabelBurse"_s)->isVisible());
        auto *taburi = burse->findChild<QTabBar *>(u"burseTaburi"_s);
        saveScreenshot(m_app.face.get(), u"walk_burse_acordate"_s);

        taburi->setCurrentIndex(BurseScreen::TabStat);
        QTRY_VERIFY(burse->stare().incarcate.stat && !burse->stare().incarcaStat);
        QComboBox *luna = nullptr;
        QTRY_VERIFY((luna = burse->findChildren<QComboBox *>(u"lunaStat"_s).value(0)) && luna->isVisible());
        for (QComboBox *c : burse->findChildren<QComboBox *>(u"lunaStat"_s))
            if (c->isVisible())
                luna = c;
        luna->setCurrentIndex(0);
        Q_EMIT luna->activated(0);
        QTRY_VERIFY(!burse->stare().incarcaStat && burse->stare().stat.size() == 4);
        QPushButton *pdf = nullptr;
        QTRY_VERIFY([&] {
            for (QPushButton *b : burse->findChildren<QPushButton *>(u"exportStat_pdf"_s))
                if (b->isVisible() && b->isEnabled())
                    pdf = b;
            return pdf != nullptr;
        }());
        saveScreenshot(m_app.face.get(), u"walk_burse_stat"_s);
        const int inainte = m_app.demo.server.requests().size();
        pdf->click();
        QTRY_VERIFY(!burse->stare().ocupat && m_app.demo.server.requests().size() > inainte);
        QCOMPARE(m_app.demo.server.requests().constLast().json.toObject().value(u"raport"_s).toString(), u"stat_plata"_s);

        taburi->setCurrentIndex(BurseScreen::TabXml);
        QTRY_VERIFY(burse->stare().incarcate.xml && !burse->stare().incarcaXml);
        taburi->setCurrentIndex(BurseScreen::TabVerif);
        QTRY_VERIFY(burse->stare().incarcate.verif && burse->stare().verificare.size() == 1);
        saveScreenshot(m_app.face.get(), u"walk_burse_verificare"_s);
        burse->findChild<QPushButton *>(u"burseIesire"_s)->click();
        platform::setUrlOpenerForTests({});
    }

    void walkContracte()
    {
        const auto deschideContracte = [this] {
            QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
            MenuBtn *buton = nullptr;
            for (MenuBtn *b : top()->findChildren<MenuBtn *>())
                if (b->cheieMeniu() == u"contracte")
                    buton = b;
            QVERIFY(buton);
            buton->click();
            QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
            QTRY_VERIFY(qobject_cast<ContracteModuleEntry *>(top())->dashboard());
        };
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        deschideContracte();
        DashboardScreen *scoala = qobject_cast<ContracteModuleEntry *>(top())->dashboard();
        QCOMPARE(scoala->selectata(), 3);
        saveScreenshot(m_app.face.get(), u"walk_contracte_scoala"_s);
        test_fixture::apasa(scoala, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());

        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        deschideContracte();
        DashboardScreen *firma = qobject_cast<ContracteModuleEntry *>(top())->dashboard();
        QCOMPARE(firma->selectata(), 0);
        QVERIFY(!firma->_eScoala());
        firma->_arataSemnaturaStampila();
        auto *dialog = test_fixture::dialogDeschis<SemnaturaStampilaDialog>(firma, u"dialogSemnaturaStampila"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(!dialog->loading());
        QVERIFY(dialog->imagine(SemnaturaStampilaDialog::Imagine::semnatura).has_value());
        saveScreenshot(dialog, u"walk_contracte_semnatura"_s);
        dialog->reject();
        const int bridges = m_app.demo.server.count(u"login_from_veridan3"_s);
        test_fixture::apasa(firma, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        deschideContracte();
        QCOMPARE(m_app.demo.server.count(u"login_from_veridan3"_s), bridges + 1);
        test_fixture::apasa(qobject_cast<ContracteModuleEntry *>(top())->dashboard(), u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkLansari()
    {
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        auto *home = qobject_cast<HomeCadreScreen *>(top());
        QVERIFY(home);
        QTRY_VERIFY(!home->stare().loading);
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url;
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        const auto snackuri = [](QWidget *host) {
            QStringList out;
            for (kit::SnackBar *b : host->window()->findChildren<kit::SnackBar *>())
                out << b->text();
            return out;
        };
        const auto card = [](QWidget *root, const QString &titlu) -> kit::CardClic * {
            for (auto *c : root->findChildren<kit::CardClic *>(u"cardLansare"_s))
                if (c->isVisible() && test_fixture::texte(c, u"titlu"_s).value(0) == titlu)
                    return c;
            return nullptr;
        };
        const auto bifa = [](QWidget *root, const QString &nume, const QString &text) -> QCheckBox * {
            for (QCheckBox *b : root->findChildren<QCheckBox *>(nume))
                if (b->text().startsWith(text))
                    return b;
            return nullptr;
        };
        for (QWidget *t : home->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Chestionare")
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"chestionareScreen"_s);
        QWidget *chestionare = top();
        chestionare->findChild<QTabWidget *>(u"taburiChestionare"_s)->setCurrentIndex(2);
        auto *lista = chestionare->findChild<TesteLansareScreen *>();
        QVERIFY(lista);
        QTRY_VERIFY(lista->stare().incarcat && !lista->stare().loading);

        // The new launch.
        lista->findChild<QPushButton *>(u"lanseazaChestionar"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"creareLansareScreen"_s);
        auto *form = qobject_cast<CreareLansareScreen *>(top());
        QTRY_VERIFY(!form->stare().loadingClase);
        static_cast<kit::CardClic *>(form->findChild<QWidget *>(u"cutieChestionar"_s))->onClick();
        QTRY_COMPARE(top()->objectName(), u"selecteazaChestionarScreen"_s);
        QWidget *picker = top();
        picker->findChild<QLineEdit *>(u"cautare"_s)->setText(u"triunghiuri"_s);
        kit::CardClic *ales = nullptr;
        QTRY_VERIFY((ales = picker->findChild<kit::CardClic *>(u"cardChestionar"_s)) && ales->isVisible());
        ales->onClick();
        QTRY_COMPARE(top(), form);
        form->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Arii — plimbare"_s);
        bifa(form, u"clasa"_s, u"7A"_s)->click();
        QTRY_VERIFY(bifa(form, u"elev"_s, u"Stan Vlad"_s));
        bifa(form, u"clasa"_s, u"8A"_s)->click();
        QTRY_VERIFY(bifa(form, u"elev"_s, u"Marin Radu"_s));
        bifa(form, u"elev"_s, u"Stan Vlad"_s)->click();
        saveScreenshot(m_app.face.get(), u"walk_lansare_noua"_s);
        form->findChild<QPushButton *>(u"lanseaza"_s)->click();
        QTRY_COMPARE(top(), chestionare);
        QCOMPARE(m_app.demo.server.last(u"lansare_chestionar"_s).json.toObject().value(u"elevi_selectati"_s)
                     .toArray().size(), 3);
        QTRY_VERIFY(!lista->stare().loading && card(lista, u"Arii — plimbare"_s));
        QStringList antete;
        for (AntetGrupDataWidget *a : lista->findChildren<AntetGrupDataWidget *>())
            if (a->isVisible())
                antete << a->eticheta().toUpper();
        QCOMPARE(antete.value(0), u"ASTĂZI"_s);
        saveScreenshot(m_app.face.get(), u"walk_lansari"_s);

        // Edited, then extended by the 10 minutes offered first.
        card(lista, u"Arii — plimbare"_s)->findChild<QPushButton *>(u"editeaza"_s)->click();
        QDialog *edit = test_fixture::dialogDeschis(lista, u"dialogEditareLansare"_s);
        QVERIFY(edit);
        edit->findChild<QLineEdit *>(u"titlu"_s)->setText(u"Arii — recapitulare"_s);
        edit->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(snackuri(lista).contains(u"Lansare actualizată"_s));
        QTRY_VERIFY(!lista->stare().loading && card(lista, u"Arii — recapitulare"_s));
        card(lista, u"Arii — recapitulare"_s)->findChild<QPushButton *>(u"prelungeste"_s)->click();
        QDialog *prelungire = test_fixture::dialogDeschis(lista, u"dialogPrelungire"_s);
        QVERIFY(prelungire);
        prelungire->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuri(lista).contains(u"Prelungit cu 10 minute"_s));
        QTRY_VERIFY(!lista->stare().loading);

        // A test's results and its marks summary.
        lista->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(1);
        QTRY_VERIFY(card(lista, u"Arii — 7A"_s));
        card(lista, u"Arii — 7A"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"rezultateLansareScreen"_s);
        auto *rezultate = qobject_cast<RezultateLansareScreen *>(top());
        QTRY_VERIFY(!rezultate->loading());
        saveScreenshot(m_app.face.get(), u"walk_lansare_rezultate"_s);
        rezultate->findChild<QToolButton *>(u"centralizatorNote"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"testePdfPreview"_s);
        saveScreenshot(m_app.face.get(), u"walk_lansare_centralizator"_s);
        routerProvider().pop();
        routerProvider().pop();
        QTRY_COMPARE(top(), chestionare);

        // The satisfaction launch: the workbook opened, the report previewed and deleted.
        lista->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(0);
        QTRY_VERIFY(card(lista, u"Feedback"_s));
        card(lista, u"Feedback"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"rezultateLansareScreen"_s);
        rezultate = qobject_cast<RezultateLansareScreen *>(top());
        QTRY_VERIFY(!rezultate->loading());
        rezultate->findChild<QToolButton *>(u"exportExcel"_s)->click();
        QDialog *salvat = test_fixture::dialogDeschis(rezultate, u"fisierSalvat"_s);
        QVERIFY(salvat);
        salvat->findChild<QPushButton *>(u"deschide"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().toLocalFile().endsWith(u".xlsx"_s));
        rezultate->findChild<QToolButton *>(u"raportAi"_s)->click();
        auto *confirmare = test_fixture::dialogDeschis<QMessageBox>(rezultate, u"confirmaRaport"_s);
        QVERIFY(confirmare);
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(top()->objectName(), u"testePdfPreview"_s, 15000);
        const QString raport = qobject_cast<teste::PdfPreviewScreen *>(top())->cale();
        saveScreenshot(m_app.face.get(), u"walk_lansare_raport"_s);
        routerProvider().pop();
        QTRY_VERIFY((salvat = test_fixture::dialogDeschis(rezultate, u"fisierSalvat"_s)));
        salvat->findChild<QPushButton *>(u"sterge"_s)->click();
        QTRY_VERIFY((confirmare = test_fixture::dialogDeschis<QMessageBox>(rezultate, u"confirmaStergereFisier"_s)));
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuri(rezultate).contains(u"Fișier șters"_s));
        QVERIFY(!QFile::exists(raport));
        routerProvider().pop();
        QTRY_COMPARE(top(), chestionare);

        // The walk's launch goes again, so later walks see the seeded ones only.
        lista->findChild<TaburiScoli *>()->tabBar()->setCurrentIndex(1);
        QTRY_VERIFY(card(lista, u"Arii — recapitulare"_s));
        card(lista, u"Arii — recapitulare"_s)->findChild<QPushButton *>(u"sterge"_s)->click();
        QTRY_VERIFY((confirmare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergereLansare"_s)));
        confirmare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(snackuri(lista).contains(u"Lansare ștearsă"_s));
        routerProvider().pop();
    }

    void walkCantinaFacturi()
    {
        QList<QUrl> deschiseFact;
        platform::setUrlOpenerForTests([&deschiseFact](const QUrl &url) {
            deschiseFact.append(url);
            return true;
        });
        const auto refaceFact = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
            if (t->property("titlu").toString() == u"Facturi & e-Factura")
                QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturiScreen"_s);
        auto *lista = qobject_cast<CantinaFacturiScreen *>(top());
        QTRY_VERIFY(!lista->stare().loading);
        QTRY_VERIFY(!lista->findChildren<QWidget *>(u"randFactura"_s).isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_cantina_facturi"_s);
        const auto randFact = [this](const QString &obiect, const QString &titlu, const QString &eticheta) {
            QWidget *gasit = nullptr;
            const bool aparut = QTest::qWaitFor([&] {
                // The list is newest first: the first row of the title.
                for (QWidget *r : top()->findChildren<QWidget *>(obiect))
                    if (!gasit && r->isVisible() && test_fixture::texte(r, eticheta).value(0) == titlu)
                        gasit = r;
                return gasit != nullptr;
            }, 5000);
            return aparut ? gasit : nullptr;
        };

        lista->findChild<QAbstractButton *>(u"facturaNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturaFormScreen"_s);
        auto *form = qobject_cast<CantinaFacturaFormScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        QTest::mouseClick(form->findChild<QWidget *>(u"cardClient"_s), Qt::LeftButton, {}, QPoint(10, 10));
        auto *clienti = test_fixture::dialogDeschis<_ClientPicker>(form, u"clientPicker"_s);
        QVERIFY(clienti);
        QWidget *platitor = nullptr;
        QTRY_VERIFY((platitor = randFact(u"randClient"_s, u"Vasilescu Elena"_s, u"numeClient"_s)));
        QTest::mouseClick(platitor, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(form->stare().numeClient, u"Vasilescu Elena"_s);

        form->findChild<QAbstractButton *>(u"alegeProdus"_s)->click();
        auto *produse = test_fixture::dialogDeschis<CantinaProdusPicker>(form, u"produsPicker"_s);
        QVERIFY(produse);
        QWidget *produs = nullptr;
        QTRY_VERIFY((produs = randFact(u"randProdus"_s, u"Masă prânz"_s, u"titluRand"_s)));
        saveScreenshot(m_app.face.get(), u"walk_cantina_produs_picker"_s);
        QTest::mouseClick(produs, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(form->stare().linii.at(0).idProdus, 1);
        form->findChild<QLineEdit *>(u"cantitate"_s)->setText(u"20"_s);
        form->findChild<QAbstractButton *>(u"adaugaLinie"_s)->click();
        QWidget *tastata = nullptr;
        QTRY_VERIFY(form->findChildren<QWidget *>(u"linie"_s).size() == 2
                    && (tastata = form->findChildren<QWidget *>(u"linie"_s).at(1)));
        QTest::keyClicks(tastata->findChild<QLineEdit *>(u"denumire"_s), u"Gustare extra"_s);
        tastata->findChild<QLineEdit *>(u"cantitate"_s)->setText(u"2,5"_s);
        QTest::keyClicks(tastata->findChild<QLineEdit *>(u"pret"_s), u"10"_s);
        form->setDate(u"2026-12-15"_s, u"2026-12-30"_s);
        QCOMPARE(test_fixture::texte(form, u"total"_s).value(0), u"332.75 RON"_s);
        // The picture waits until the line cards are laid out at their full height.
        const auto cardurileIncap = [&form] {
            const QList<QWidget *> linii = form->findChildren<QWidget *>(u"linie"_s);
            return !linii.isEmpty() && std::all_of(linii.begin(), linii.end(), [](QWidget *l) {
                return l->isVisible() && l->height() >= l->minimumSizeHint().height();
            });
        };
        QTRY_VERIFY(cardurileIncap());
        saveScreenshot(m_app.face.get(), u"walk_cantina_factura_noua"_s);
        form->findChild<QAbstractButton *>(u"salveazaCiorna"_s)->click();
        QTRY_COMPARE(top(), lista);
        QTRY_VERIFY(!lista->stare().loading);

        QWidget *ciorna = nullptr;
        QTRY_VERIFY((ciorna = randFact(u"randFactura"_s, u"(ciornă) · Vasilescu Elena"_s, u"titluFactura"_s)));
        QCOMPARE(test_fixture::texte(ciorna, u"subtitluFactura"_s).value(0), u"15.12.2026 · 332.75 RON"_s);
        QTest::mouseClick(ciorna, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturaFormScreen"_s);
        form = qobject_cast<CantinaFacturaFormScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        QCOMPARE(form->stare().linii.size(), 2);
        form->findChild<QAbstractButton *>(u"emite"_s)->click();
        QTRY_COMPARE(top(), lista);
        QTRY_VERIFY(!lista->stare().loading);
        QWidget *emisa = nullptr;
        QTRY_VERIFY((emisa = randFact(u"randFactura"_s, u"CANT 3 · Vasilescu Elena"_s, u"titluFactura"_s)));

        // The issued invoice: its PDF, then its e-invoice.
        QTest::mouseClick(emisa, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturaFormScreen"_s);
        form = qobject_cast<CantinaFacturaFormScreen *>(top());
        QTRY_VERIFY(!form->stare().loading);
        QVERIFY(!form->findChild<QAbstractButton *>(u"salveazaCiorna"_s)->isEnabled());
        QTRY_VERIFY(cardurileIncap());
        saveScreenshot(m_app.face.get(), u"walk_cantina_factura_emisa"_s);
        QSignalSpy exportat(form, &CantinaFacturaFormScreen::exportTerminat);
        form->findChild<QAbstractButton *>(u"exportPdf"_s)->click();
        QVERIFY(exportat.wait(20000));
        QCOMPARE(deschiseFact.size(), 1);
        QCOMPARE(QFileInfo(deschiseFact.at(0).toLocalFile()).fileName(), u"Factura_CANT_3.pdf"_s);
        QTemporaryDir dirFact;
        platform::FakeFileDialogs dialogFact;
        dialogFact.pathAnswers.append(dirFact.filePath(u"efactura_CANT_3"_s));
        form->setFileDialogs(&dialogFact);
        form->findChild<QAbstractButton *>(u"descarcaXml"_s)->click();
        QVERIFY(exportat.wait(10000));
        QVERIFY(QFileInfo::exists(dirFact.filePath(u"efactura_CANT_3.xml"_s)));
        routerProvider().pop();
        QTRY_COMPARE(top(), lista);

        // Reversed from the list; the first issued one is not the last, so it stays.
        QSignalSpy actiune(lista, &CantinaFacturiScreen::actiuneTerminata);
        emisa = randFact(u"randFactura"_s, u"CANT 3 · Vasilescu Elena"_s, u"titluFactura"_s);
        QVERIFY(emisa);
        emisa->findChild<QToolButton *>(u"meniuFactura"_s)->menu()->actions().at(0)->trigger();
        auto *storno = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStorno"_s);
        QVERIFY(storno);
        storno->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QVERIFY(actiune.wait(10000));
        QTRY_VERIFY(randFact(u"randFactura"_s, u"CANT 4 · Vasilescu Elena"_s, u"titluFactura"_s));
        QWidget *prima = randFact(u"randFactura"_s, u"CANT 1 · Ionescu C. Andrei"_s, u"titluFactura"_s);
        QVERIFY(prima);
        prima->findChild<QToolButton *>(u"meniuFactura"_s)->menu()->actions().last()->trigger();
        auto *sterge = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergere"_s);
        QVERIFY(sterge);
        sterge->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QVERIFY(actiune.wait(10000));
        QVERIFY(randFact(u"randFactura"_s, u"CANT 1 · Ionescu C. Andrei"_s, u"titluFactura"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_facturi_storno"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    // The chief secretary signs in to the registry, searches, adds an entry, duplicates it and
    // reserves three numbers; the counts move.
    void walkRegistru()
    {
        if (routerProvider().location() != u"/login"_s)
            routerProvider().go(u"/login"_s);
        QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
        click(u"rowUnitati"_s);
        click(u"modRegistru"_s);
        type(u"userField"_s, u"registru@scoala1-demo.ro"_s);
        type(u"parolaField"_s, u"demo1234"_s);
        click(u"loginButton"_s);
        QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        auto *panou = top()->findChild<_PanouRegistru *>();
        QVERIFY(panou);
        QTRY_VERIFY(panou->model()->rowCount() > 0);
        QTRY_VERIFY(!panou->seIncarca());
        const int total = panou->total();
        saveScreenshot(m_app.face.get(), u"walk_registru"_s);
        QTest::keyClicks(panou->findChild<QLineEdit *>(u"cautaRegistru"_s), u"primaria"_s);
        QTRY_VERIFY(panou->total() < total && panou->total() > 0);
        panou->findChild<QToolButton *>(u"stergeCautare"_s)->click();
        QTRY_COMPARE(panou->total(), total);

        panou->findChild<QPushButton *>(u"inregistrareNoua"_s)->click();
        auto *form = test_fixture::dialogDeschis<RegistruFormDialog>(panou, u"registruFormDialog"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"emitent"_s)->setText(u"Inspectoratul Școlar Județean Demo"_s);
        saveScreenshot(form, u"walk_registru_formular"_s);
        form->findChild<QPushButton *>(u"salveaza"_s)->click();
        QDialog *numar = nullptr;
        QTRY_VERIFY((numar = test_fixture::dialogDeschis<QDialog>(panou, u"numarRegistru"_s)));
        numar->findChild<QPushButton *>(u"duplica"_s)->click();
        RegistruFormDialog *copie = nullptr;
        QTRY_VERIFY((copie = test_fixture::dialogDeschis<RegistruFormDialog>(panou, u"registruFormDialog"_s)) && copie != form);
        QVERIFY(copie->windowTitle().startsWith(u"Înregistrare nouă — copie după nr. "_s));
        copie->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY((numar = test_fixture::dialogDeschis<QDialog>(panou, u"numarRegistru"_s)));
        numar->findChild<QPushButton *>(u"gata"_s)->click();
        QTRY_COMPARE(panou->total(), total + 2);

        panou->findChild<QPushButton *>(u"rezervaNumere"_s)->click();
        auto *rezerva = test_fixture::dialogDeschis<RegistruRezervaDialog>(panou, u"registruRezervaDialog"_s);
        QVERIFY(rezerva);
        rezerva->findChild<QPushButton *>(u"plus"_s)->click();
        rezerva->findChild<QPushButton *>(u"plus"_s)->click();
        rezerva->findChild<QPushButton *>(u"rezerva"_s)->click();
        QTRY_VERIFY(rezerva->numere());
        QCOMPARE(rezerva->numere()->size(), 3);
        rezerva->findChild<QPushButton *>(u"gata"_s)->click();
        QTRY_COMPARE(panou->total(), total + 5);
        QTRY_VERIFY(panou->findChild<QLabel *>(u"liniaNumar"_s)->text().contains(u"rezervate necompletate"_s));
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    void walkMru()
    {
        // The school's own check from the ISJ group, then the county's templates at /mru.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        QVERIFY(anScolarProvider().state().idSelectat > 0);
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_incadrare_machete"_s);
        QTRY_COMPARE(top()->objectName(), u"macheteMinisterUnitate"_s);
        auto *unitate = qobject_cast<MacheteMinisterUnitateScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(!unitate->incarcare(), 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_unitate"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);
        awaitVoid(authProvider().logout());
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        // The tabs are rebuilt from the reply one event-loop pass later.
        QTRY_VERIFY(mru->findChild<QTabWidget *>(u"taburiMachete"_s) != nullptr
                    && mru->findChild<QTabWidget *>(u"taburiMachete"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_mru"_s);
        awaitVoid(authProvider().logout());
    }

    void walkCantinaCasa()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        const auto tileCasa = [this](const QString &titlu) {
            for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == titlu)
                    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        };
        const auto snackCasa = [](QWidget *host) {
            QStringList out;
            for (kit::SnackBar *b : host->window()->findChildren<kit::SnackBar *>())
                out << b->text();
            return out;
        };
        const auto randCasa = [](QWidget *root, const QString &obiect, const QString &eticheta,
                                 const QString &titlu) -> QWidget * {
            QWidget *gasit = nullptr;
            static_cast<void>(QTest::qWaitFor([&] {
                for (QWidget *r : root->findChildren<QWidget *>(obiect))
                    if (!gasit && r->isVisible() && test_fixture::texte(r, eticheta).value(0) == titlu)
                        gasit = r;
                return gasit != nullptr;
            }, 5000));
            return gasit;
        };
        const auto dialogCasa = [](QWidget *root, const QString &nume, const QList<std::pair<QString, QString>> &campuri) {
            auto *d = test_fixture::dialogDeschis<corespondenta_ui::DialogSimplu>(root, nume);
            if (!d)
                return false;
            for (const auto &[camp, text] : campuri)
                d->findChild<QLineEdit *>(camp)->setText(text);
            d->findChild<QPushButton *>(u"salveaza"_s)->click();
            return true;
        };

        // The issuer's settings from the invoices list: a Treasury account typed in groups.
        tileCasa(u"Facturi & e-Factura"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturiScreen"_s);
        auto *facturi = qobject_cast<CantinaFacturiScreen *>(top());
        QTRY_VERIFY(!facturi->stare().loading);
        facturi->findChild<QAbstractButton *>(u"setari"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaSetariScreen"_s);
        auto *setari = qobject_cast<CantinaSetariScreen *>(top());
        QTRY_VERIFY(!setari->stare().loading);
        setari->camp(u"furnizor_iban"_s)->clear();
        QTest::keyClicks(setari->camp(u"furnizor_iban"_s), u"ro94 trez 7005 0690 0001 2345"_s);
        QTRY_VERIFY(setari->findChild<QLabel *>(u"notaTrezorerie"_s)->isVisible());
        kit::ruleazaFundal(setari->_alegeBanca());
        auto *banci = test_fixture::dialogDeschis<CantinaBancaPicker>(setari, u"bancaPicker"_s);
        QVERIFY(banci);
        QWidget *trezorerie = nullptr;
        QTRY_VERIFY((trezorerie = randCasa(banci, u"randBanca"_s, u"titluRand"_s, u"Trezoreria Statului"_s)));
        QTest::mouseClick(trezorerie, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(setari->banca()->text(), u"Trezoreria Statului"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_setari"_s);
        setari->findChild<QAbstractButton *>(u"salveazaSetari"_s)->click();
        QTRY_VERIFY(snackCasa(setari).contains(u"Setări salvate."_s));
        setari->findChild<QAbstractButton *>(u"serieNoua"_s)->click();
        QVERIFY(dialogCasa(setari, u"dialogSerie"_s, {{u"serie"_s, u"B"_s}}));
        QWidget *serieB = nullptr;
        QTRY_VERIFY((serieB = randCasa(setari, u"cardSerie"_s, u"titluSerie"_s, u"B"_s)));
        QTest::mouseClick(serieB, Qt::LeftButton, {}, QPoint(10, 10));
        auto *dialogSerie = test_fixture::dialogDeschis<corespondenta_ui::DialogSimplu>(setari, u"dialogSerie"_s);
        QVERIFY(dialogSerie);
        dialogSerie->findChild<QCheckBox *>(u"activa"_s)->setChecked(false);
        dialogSerie->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(test_fixture::texte(setari, u"subtitluSerie"_s).contains(u"Următorul număr: 1 · inactivă"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_serii"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), facturi);

        // Products: one added and edited; an invoiced one is locked.
        facturi->findChild<QAbstractButton *>(u"produse"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaProduseScreen"_s);
        auto *produse = qobject_cast<CantinaProduseScreen *>(top());
        QTRY_VERIFY(!produse->stare().loading);
        produse->findChild<QAbstractButton *>(u"produsNou"_s)->click();
        QVERIFY(dialogCasa(produse, u"dialogProdus"_s, {{u"denumire"_s, u"Ceai"_s}, {u"um"_s, u"cană"_s}, {u"pret"_s, u"2,5"_s}}));
        QWidget *ceai = nullptr;
        QTRY_VERIFY((ceai = randCasa(produse, u"randProdus"_s, u"titluProdus"_s, u"Ceai"_s)));
        QCOMPARE(test_fixture::texte(ceai, u"subtitluProdus"_s).value(0), u"2.50 RON / cană · TVA 21%"_s);
        QTest::mouseClick(ceai, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(dialogCasa(produse, u"dialogProdus"_s, {{u"pret"_s, u"3"_s}}));
        QTRY_VERIFY((ceai = randCasa(produse, u"randProdus"_s, u"titluProdus"_s, u"Ceai"_s))
                    && test_fixture::texte(ceai, u"subtitluProdus"_s).value(0) == u"3.00 RON / cană · TVA 21%");
        QWidget *masa = randCasa(produse, u"randProdus"_s, u"titluProdus"_s, u"Masă prânz"_s);
        QVERIFY(masa && masa->findChild<QLabel *>(u"lacat"_s));
        QTest::mouseClick(masa, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::qWait(50);
        QVERIFY(produse->findChildren<QDialog *>(u"dialogProdus"_s).isEmpty());   // a locked row does nothing
        saveScreenshot(m_app.face.get(), u"walk_cantina_produse"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), facturi);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        // A bank receipt against the partly paid invoice (its rest fills the amount), then a cash one.
        tileCasa(u"Încasări & registru casă"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaCasaScreen"_s);
        QWidget *casa = top();
        auto *incasari = casa->findChild<_IncasariTab *>();
        QTRY_VERIFY(!incasari->stare().loading && !incasari->stare().incasari.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_cantina_incasari"_s);
        incasari->findChild<QAbstractButton *>(u"incasareNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaIncasareForm"_s);
        auto *form = qobject_cast<CantinaIncasareForm *>(top());
        form->findChild<QAbstractButton *>(u"canalBanca"_s)->click();
        QTest::mouseClick(form->findChild<QWidget *>(u"cardFactura"_s), Qt::LeftButton, {}, QPoint(10, 10));
        auto *picker = test_fixture::dialogDeschis<_FacturaPicker>(form, u"facturaPicker"_s);
        QVERIFY(picker);
        QWidget *partiala = nullptr;
        QTRY_VERIFY((partiala = randCasa(picker, u"randFacturaPicker"_s, u"titluRand"_s, u"CANT 2 · Demo Catering SRL"_s)));
        saveScreenshot(m_app.face.get(), u"walk_cantina_factura_picker"_s);
        QTest::mouseClick(partiala, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(form->suma()->text(), u"234"_s);
        form->docExtern()->setText(u"OP 512"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_incasare"_s);
        form->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top(), casa);
        QTRY_VERIFY(randCasa(incasari, u"randIncasare"_s, u"titluRand"_s, u"234.00 RON · Demo Catering SRL"_s));
        incasari->findChild<QAbstractButton *>(u"incasareNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaIncasareForm"_s);
        form = qobject_cast<CantinaIncasareForm *>(top());
        QTest::keyClicks(form->suma(), u"15,5"_s);
        form->findChild<QAbstractButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(top(), casa);
        QTRY_VERIFY(snackCasa(casa).contains(u"Încasare salvată. Chitanță CH 2."_s));

        // The cash register of the month: a payout, and the balances follow.
        auto *taburi = casa->findChild<QTabWidget *>(u"taburi"_s);
        taburi->setCurrentIndex(1);
        auto *registru = casa->findChild<_RegistruTab *>();
        QTRY_VERIFY(!registru->loading() && !registru->registru().isEmpty());
        const QString soldInainte = test_fixture::texte(registru, u"sumaSumar"_s).value(3);
        registru->findChild<QAbstractButton *>(u"plataCasa"_s)->click();
        QVERIFY(dialogCasa(registru, u"dialogPlata"_s, {{u"descriere"_s, u"Pâine"_s}, {u"suma"_s, u"5,5"_s}}));
        QTRY_VERIFY(test_fixture::texte(registru, u"sumaSumar"_s).value(3) != soldInainte);
        QCOMPARE(test_fixture::texte(registru, u"sumaSumar"_s).value(3),
                 _bani(Zecimal::citeste(QString(soldInainte).remove(u" RON"_s)) - Zecimal::citeste(u"5.5"_s)) + u" RON"_s);
        QVERIFY(randCasa(registru, u"randMiscare"_s, u"titluRand"_s, u"−5.50 RON · DP 2"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_registru"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        // The invoice's mark in the list follows the receipt.
        tileCasa(u"Facturi & e-Factura"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaFacturiScreen"_s);
        QWidget *achitata = nullptr;
        QTRY_VERIFY((achitata = randCasa(top(), u"randFactura"_s, u"titluFactura"_s, u"CANT 2 · Demo Catering SRL"_s)));
        QCOMPARE(test_fixture::texte(achitata, u"subtitluFactura"_s).value(0), u"01.12.2026 · 334.00 RON · achitată"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    void walkBibliotecaRapoarte()
    {
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        platform::FakePrintDialog tipar;
        platform::setPrintDialogForTests(&tipar);
        const auto curata = qScopeGuard([] {
            platform::setUrlOpenerForTests({});
            platform::setPrintDialogForTests(nullptr);
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);

        // Reports: the register previewed, then as PDF and as a workbook; the cards as PDF.
        top()->findChild<kit::CardClic *>(u"tileRapoarte"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioRapoarteScreen"_s);
        auto *rapoarte = qobject_cast<BiblioRapoarteScreen *>(top());
        QTRY_VERIFY(rapoarte->stare().initGata);
        auto *fel = rapoarte->findChild<QComboBox *>(u"raport"_s);
        fel->setCurrentIndex(fel->findData(u"registru_inventar"_s));
        rapoarte->findChild<QPushButton *>(u"previzualizeaza"_s)->click();
        QTRY_VERIFY(rapoarte->findChild<QTableWidget *>(u"tabelPreview"_s));
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_rapoarte"_s);
        rapoarte->findChild<QPushButton *>(u"exportPdf"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        QTRY_VERIFY(!rapoarte->stare().ocupat);
        QTemporaryDir dirRap;
        platform::FakeFileDialogs dialogRap;
        dialogRap.pathAnswers.append(dirRap.filePath(u"registru"_s));
        rapoarte->setFileDialogs(&dialogRap);
        rapoarte->findChild<QPushButton *>(u"exportExcel"_s)->click();
        QTRY_VERIFY(QFileInfo::exists(dirRap.filePath(u"registru.xlsx"_s)));
        QTRY_VERIFY(!rapoarte->stare().ocupat);
        fel->setCurrentIndex(fel->findData(u"fise_catalog"_s));
        rapoarte->findChild<QPushButton *>(u"exportPdf"_s)->click();
        QTRY_COMPARE(deschise.size(), 3);
        QVERIFY(QFileInfo(deschise.last()).fileName().startsWith(u"fise_catalog_"_s));
        QTRY_VERIFY(!rapoarte->stare().ocupat);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);

        // Labels of a range, printed through the dialog.
        top()->findChild<kit::CardClic *>(u"tileEtichete"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioEticheteScreen"_s);
        auto *etichete = qobject_cast<BiblioEticheteScreen *>(top());
        etichete->findChild<QPushButton *>(u"dupaInterval"_s)->click();
        etichete->findChild<QLineEdit *>(u"dela"_s)->setText(u"100"_s);
        etichete->findChild<QLineEdit *>(u"panaLa"_s)->setText(u"110"_s);
        etichete->findChild<QPushButton *>(u"incarcaExemplare"_s)->click();
        QTRY_COMPARE(etichete->exemplare().size(), 11);
        etichete->findChild<QPushButton *>(u"genereazaEtichete"_s)->click();
        QCOMPARE(tipar.jobs.size(), 1);
        QVERIFY(tipar.jobs.first().pdf.startsWith("%PDF-"));
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_etichete"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);

        // Settings: one loan period changed and saved.
        top()->findChild<kit::CardClic *>(u"tileSetari"_s)->onClick();
        QTRY_COMPARE(top()->objectName(), u"biblioSetariScreen"_s);
        auto *setari = qobject_cast<BiblioSetariScreen *>(top());
        QTRY_VERIFY(!setari->incarca());
        QCOMPARE(setari->text(u"zile_imprumut_elev"_s), u"14"_s);
        setari->setText(u"zile_imprumut_elev"_s, u"21"_s);
        setari->findChild<QPushButton *>(u"salveazaSetari"_s)->click();
        QTRY_VERIFY(!setari->salveaza());
        QCOMPARE(m_app.demo.server.last(u"biblio_setari_set"_s).json.toObject().value(u"zile_imprumut_elev"_s),
                 QJsonValue(21));
        saveScreenshot(m_app.face.get(), u"walk_biblioteca_setari"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"bibliotecaScreen"_s);
        top()->findChild<QAbstractButton *>(u"iesire"_s)->click();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    void walkContracteSectiuni()
    {
        const auto intraContracte = [this](const QString &utilizator) -> DashboardScreen * {
            if (!await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                  Veridan3Mod::secretar)))
                return nullptr;
            if (!QTest::qWaitFor([this] { return top()->objectName() == u"meniuScreen"; }, 10000))
                return nullptr;
            routerProvider().push(u"/contracte"_s);
            auto *entry = qobject_cast<ContracteModuleEntry *>(top());
            if (!entry || !QTest::qWaitFor([entry] { return entry->dashboard() != nullptr; }, 10000))
                return nullptr;
            return entry->dashboard();
        };
        DashboardScreen *firma = intraContracte(u"firma"_s);
        QVERIFY(firma);

        test_fixture::apasa(firma, u"dateUnitateDash"_s);
        QTRY_COMPARE(top()->objectName(), u"dateUnitateScreen"_s);
        auto *unitate = qobject_cast<DateUnitateScreen *>(top());
        QTRY_VERIFY(!unitate->stare().loading);
        unitate->findChild<QLineEdit *>(u"camp_telefon"_s)->setText(u" 0722111222 "_s);
        saveScreenshot(m_app.face.get(), u"walk_contracte_date_unitate"_s);
        test_fixture::apasa(unitate, u"salveazaUnitate"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QCOMPARE(m_app.demo.server.last(u"date_unitate_update"_s).json.toObject().value(u"telefon"_s).toString(),
                 u"0722111222"_s);
        // Its page result: true after a save, false for "Anulează", which sends nothing.
        std::optional<PageResult> rezultatUnitate;
        const auto deschideUnitate = [&] {
            rezultatUnitate.reset();
            const quint64 cheie = routerProvider().pushPage([](QWidget *parent) { return new DateUnitateScreen(parent); });
            routerProvider().whenClosed(cheie, firma, [&](PageResult r) { rezultatUnitate = r; });
        };
        deschideUnitate();
        QTRY_VERIFY(qobject_cast<DateUnitateScreen *>(top()) && !qobject_cast<DateUnitateScreen *>(top())->stare().loading);
        test_fixture::apasa(top(), u"salveazaUnitate"_s);
        QTRY_VERIFY(rezultatUnitate.has_value());
        QCOMPARE(*rezultatUnitate, PageResult(QVariant(true)));
        const int salvari = m_app.demo.server.count(u"date_unitate_update"_s);
        deschideUnitate();
        QTRY_VERIFY(qobject_cast<DateUnitateScreen *>(top()) && !qobject_cast<DateUnitateScreen *>(top())->stare().loading);
        test_fixture::apasa(top(), u"anuleazaUnitate"_s);
        QTRY_VERIFY(rezultatUnitate.has_value());
        QCOMPARE(*rezultatUnitate, PageResult(QVariant(false)));
        QCOMPARE(m_app.demo.server.count(u"date_unitate_update"_s), salvari);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);

        firma->selecteaza(3);
        ClientiScreen *clienti = firma->findChild<ClientiScreen *>();
        QVERIFY(clienti);
        QTRY_VERIFY(!clienti->stare().loading);
        const qsizetype inainte = clienti->stare().toti.size();
        ClientFormDialog *pf = clienti->_deschideFormular(std::nullopt);
        pf->findChild<QPushButton *>(u"segmentPf"_s)->click();
        QTest::keyClicks(pf->linie(u"denumire"_s), u"Avram Irina"_s);
        QTest::keyClicks(pf->linie(u"cnp"_s), u"2850315041234"_s);
        QCOMPARE(pf->dataNastere(), std::optional<QString>(u"1985-03-15"_s));
        QCOMPARE(pf->linie(u"judet"_s)->text(), u"Bacău"_s);
        QTRY_VERIFY(pf->linie(u"cnp"_s)->height() >= pf->linie(u"cnp"_s)->sizeHint().height());   // laid out again
        saveScreenshot(pf, u"walk_contracte_client_pf"_s);
        test_fixture::apasa(pf, u"salveazaClient"_s);
        QTRY_COMPARE(clienti->stare().toti.size(), inainte + 1);
        ClientFormDialog *pj = clienti->_deschideFormular(std::nullopt);
        QTest::keyClicks(pj->linie(u"denumire"_s), u"Tipografia Demo SRL"_s);
        QTest::keyClicks(pj->linie(u"cif"_s), u"RO777"_s);
        test_fixture::apasa(pj, u"salveazaClient"_s);
        QTRY_COMPARE(clienti->stare().toti.size(), inainte + 2);
        saveScreenshot(m_app.face.get(), u"walk_contracte_clienti"_s);

        firma->selecteaza(4);
        CategoriiScreen *categorii = firma->findChild<CategoriiScreen *>();
        QVERIFY(categorii);
        QTRY_VERIFY(!categorii->stare().loading);
        const CategorieContract partajata = categorii->stare().toate.at(1);
        QVERIFY(partajata.partajatUnitatiScolare);
        const int actualizari = m_app.demo.server.count(u"update"_s);
        kit::DialogSalvare *formCat = categorii->_formular(partajata);
        test_fixture::apasa(formCat, u"salveaza"_s);
        QTRY_COMPARE(m_app.demo.server.count(u"update"_s), actualizari + 1);
        QCOMPARE(m_app.demo.server.last(u"update"_s).json.toObject().value(u"partajat_unitati_scolare"_s), QJsonValue(true));
        QTRY_VERIFY(!categorii->stare().loading && categorii->stare().toate.at(1).partajatUnitatiScolare);

        QPointer<ContracteHelpScreen> ghid = firma->_showHelp();
        QTRY_VERIFY(ghid->isVisible());
        QTest::mouseClick(ghid->findChildren<QWidget *>(u"linieCuprins"_s).at(9), Qt::LeftButton, {}, QPoint(20, 5));
        QTRY_COMPARE(ghid->animatie()->state(), QAbstractAnimation::Stopped);
        QVERIFY(ghid->derulare()->verticalScrollBar()->value() > 0);
        saveScreenshot(m_app.face.get(), u"walk_contracte_ghid"_s);
        test_fixture::apasa(ghid->card(u"intrebari"_s), u"cuprinsCapitol"_s);
        QTRY_COMPARE(ghid->animatie()->state(), QAbstractAnimation::Stopped);
        test_fixture::apasa(ghid.data(), u"amInteles"_s);
        QTRY_VERIFY(!ghid);
        test_fixture::apasa(firma, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());

        DashboardScreen *scoala = intraContracte(u"secretar"_s);
        QVERIFY(scoala);
        ClientiScreen *cadre = scoala->findChild<ClientiScreen *>();
        QVERIFY(cadre);
        QTRY_VERIFY(!cadre->stare().loading);
        test_fixture::apasa(cadre, u"refreshCadre"_s);
        QDialog *rezultat = test_fixture::dialogDeschis(cadre, u"rezultatSync"_s);
        QVERIFY(rezultat);
        QCOMPARE(test_fixture::texte(rezultat, u"titluRezultat"_s), QStringList{u"Sincronizare completă"_s});
        saveScreenshot(rezultat, u"walk_contracte_refresh_cadre"_s);
        test_fixture::apasa(rezultat, u"okRezultat"_s);
        QTRY_VERIFY(!cadre->stare().loading);
        test_fixture::apasa(scoala, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }


    // Contracte → "Biblioteca mea" and "Documentele mele" as the demo secretary.
    void walkContracteDocumente()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();
        platform::FakeFileDialogs dialoguri;
        contracte::FilePickerHelper::setDialogsForTests(&dialoguri);
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url.toLocalFile();
            return true;
        });
        const auto curata = qScopeGuard([] {
            contracte::FilePickerHelper::setDialogsForTests(nullptr);
            platform::setUrlOpenerForTests({});
        });
        QTemporaryDir dir;

        dash->selecteaza(10);
        auto *bib = dash->findChild<BibliotecaMeaScreen *>();
        QVERIFY(bib);
        QTRY_VERIFY(!bib->loading());
        QCOMPARE(bib->taburi()->count(), 2);
        QTRY_VERIFY(bib->findChild<QWidget *>(u"randTemplate"_s) && bib->findChild<QWidget *>(u"randTemplate"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_biblioteca_mea"_s);
        bib->taburi()->setCurrentIndex(1);
        QTRY_VERIFY(!bib->findChildren<QToolButton *>(u"cloneazaTemplate"_s).isEmpty());
        bib->findChildren<QToolButton *>(u"cloneazaTemplate"_s).first()->click();
        auto *clonare = test_fixture::dialogDeschis<QMessageBox>(bib, u"confirmaClonare"_s);
        QVERIFY(clonare);
        test_fixture::apasa(clonare, u"confirma"_s);
        QTRY_COMPARE(bib->taburi()->currentIndex(), 0);
        QTRY_VERIFY(!bib->loading());
        const int inainte = bib->templateuri().size();
        const auto dupaId = [bib](qint64 id) {
            for (const contracte::TemplatePersonal &t : bib->templateuri())
                if (t.id == id)
                    return t;
            return contracte::TemplatePersonal{};
        };
        kit::ruleazaFundal(bib->_editeazaMeta(dupaId(3)));
        QDialog *meta = test_fixture::dialogDeschis(bib, u"proprietatiDialog"_s);
        QVERIFY(meta);
        meta->findChild<QCheckBox *>(u"partajatTemplate"_s)->setChecked(true);
        test_fixture::apasa(meta, u"salveaza"_s);
        QTRY_VERIFY(dupaId(3).partajatUnitatiScolare);
        dialoguri.pathAnswers = {dir.filePath(u"contract.docx"_s)};
        kit::ruleazaFundal(bib->_descarca(dupaId(1)));
        QTRY_VERIFY(QFile::exists(dir.filePath(u"contract.docx"_s)));
        kit::ruleazaFundal(bib->_sterge(dupaId(4)));
        auto *stergere = test_fixture::dialogDeschis<QMessageBox>(bib, u"confirmaStergereTemplate"_s);
        QVERIFY(stergere);
        test_fixture::apasa(stergere, u"confirma"_s);
        QTRY_COMPARE(bib->templateuri().size(), inainte - 1);
        kit::ruleazaFundal(bib->_editeaza(dupaId(2)));
        QDialog *lipsa = test_fixture::dialogDeschis(bib, u"dialogWordLipsa"_s);
        QVERIFY(lipsa);
        test_fixture::apasa(lipsa, u"wordLipsa_default"_s);
        QDialog *editare = test_fixture::dialogDeschis(bib, u"dialogEditareWord"_s);
        QVERIFY(editare);
        QCOMPARE(deschise.size(), 1);
        {
            QFile f(deschise.first());
            const QDateTime t = QFileInfo(f).lastModified();
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK editat in demo");
            QVERIFY(f.setFileTime(t.addSecs(3), QFileDevice::FileModificationTime));
        }
        saveScreenshot(editare, u"walk_contracte_editare_word"_s);
        test_fixture::apasa(editare, u"salveazaInAplicatie"_s);
        QTRY_COMPARE(m_app.demo.server.count(u"upload_blob"_s), 1);
        test_fixture::apasa(editare, u"inchideEditare"_s);
        QTRY_VERIFY(!QFile::exists(deschise.first()));

        dash->selecteaza(11);
        auto *docs = dash->findChild<DocumenteMeleScreen *>();
        QVERIFY(docs);
        QTRY_VERIFY(!docs->loading());
        QTRY_VERIFY(docs->findChild<QWidget *>(u"cardDocument"_s) && docs->findChild<QWidget *>(u"cardDocument"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_documente_mele"_s);
        auto *cautare = docs->findChild<QLineEdit *>(u"cautareDocumente"_s);
        QTest::keyClicks(cautare, u"adeverin"_s);
        QTest::keyClick(cautare, Qt::Key_Return);
        QTRY_COMPARE(docs->documente().size(), 1);
        cautare->clear();
        docs->findChild<QToolButton *>(u"reincarcaDocumente"_s)->click();
        QTRY_COMPARE(docs->documente().size(), 4);
        docs->findChild<QToolButton *>(u"chipTip_cerere"_s)->click();
        QTRY_COMPARE(docs->filtre().tip, std::optional<QString>(u"cerere"_s));
        QTRY_VERIFY(!docs->loading());
        docs->findChild<QToolButton *>(u"chipToate"_s)->click();
        QTRY_VERIFY(!docs->loading());
        kit::ruleazaFundal(docs->_selecteazaInterval());
        auto *interval = test_fixture::dialogDeschis<kit::DialogInterval>(docs, u"dialogIntervalDocumente"_s);
        QVERIFY(interval);
        interval->interval()->de()->camp()->setText(u"01.03.2026"_s);
        interval->interval()->pana()->camp()->setText(u"31.03.2026"_s);
        saveScreenshot(interval, u"walk_contracte_documente_interval"_s);
        test_fixture::apasa(interval, u"ok"_s);
        QTRY_VERIFY(docs->filtre().interval.has_value());
        QTRY_VERIFY(!docs->loading());
        QCOMPARE(docs->documente().size(), 2);
        docs->findChild<QToolButton *>(u"stergeInterval"_s)->click();
        QTRY_VERIFY(!docs->loading());

        kit::ruleazaFundal(docs->_formular(std::nullopt));
        QDialog *form = test_fixture::dialogDeschis(docs, u"formularDocument"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"titluDocumentForm"_s)->setText(u"Cerere transfer elev"_s);
        dialoguri.openAnswers = {{platform::PickedFile{QString(), u"transfer.docx"_s, "PK transfer"}}};
        test_fixture::apasa(form, u"alegeFisierDocument"_s);
        saveScreenshot(form, u"walk_contracte_document_nou"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        QTRY_COMPARE(docs->documente().size(), 5);
        contracte::DocumentMeu nou;
        for (const contracte::DocumentMeu &d : docs->documente())
            if (d.titlu == u"Cerere transfer elev")
                nou = d;
        kit::ruleazaFundal(docs->_editeazaInWord(nou));
        lipsa = test_fixture::dialogDeschis(docs, u"dialogWordLipsa"_s);
        QVERIFY(lipsa);
        test_fixture::apasa(lipsa, u"wordLipsa_default"_s);
        editare = test_fixture::dialogDeschis(docs, u"dialogEditareWord"_s);
        QVERIFY(editare);
        test_fixture::apasa(editare, u"inchideEditare"_s);
        kit::ruleazaFundal(docs->_toggleStatus(nou));
        QTRY_COMPARE(m_app.demo.server.last(u"update"_s).json.toObject().value(u"status"_s).toString(), u"finalizat"_s);
        QTRY_VERIFY(!docs->loading());
        nou.status = u"finalizat"_s;
        kit::ruleazaFundal(docs->_toggleStatus(nou));
        QTRY_COMPARE(m_app.demo.server.last(u"update"_s).json.toObject().value(u"status"_s).toString(), u"draft"_s);
        QTRY_VERIFY(!docs->loading());
        kit::ruleazaFundal(docs->_sterge(nou));
        auto *sterge = test_fixture::dialogDeschis<QMessageBox>(docs, u"confirmaStergereDocument"_s);
        QVERIFY(sterge);
        test_fixture::apasa(sterge, u"confirma"_s);
        QTRY_COMPARE(docs->documente().size(), 4);
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkContracteLista()
    {
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();
        auto *lista = dash->findChild<ContracteListScreen *>();
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().loading);
        const qsizetype toate = lista->stare().toate.size();
        test_fixture::apasa(lista, u"chip_lunare"_s);
        for (const Contract &c : lista->stare().afisate)
            QCOMPARE(c.tipPeriodicitate, u"lunar"_s);
        saveScreenshot(m_app.face.get(), u"walk_contracte_lunare"_s);
        const auto dupaNumar = [lista](const QString &numar) {
            for (const Contract &c : lista->stare().toate)
                if (c.numarContract == numar)
                    return c;
            return Contract{};
        };

        // The 31 January contract onto February, its modules with it.
        kit::ruleazaFundal(lista->_duplica(dupaNumar(u"CTR-15"_s)));
        auto *dup = test_fixture::dialogDeschis<DialogDuplicare>(lista, u"dialogDuplicare"_s);
        QVERIFY(dup);
        QCOMPARE(dup->windowTitle(), u"Duplică contract pe Februarie 2026"_s);
        test_fixture::apasa(dup, u"confirmaDuplicare"_s);
        QTRY_COMPARE(lista->stare().toate.size(), toate + 1);
        QCOMPARE(m_app.demo.server.last(u"set_module"_s).json.toObject().value(u"module"_s).toArray().size(), 2);

        // A draft deleted.
        test_fixture::apasa(lista, u"chip_toate"_s);
        kit::ruleazaFundal(lista->_stergeContract(dupaNumar(u"007"_s)));
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaStergeContract"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(lista->stare().toate.size(), toate);

        // An employment contract, then an inspection one, each from "+".
        const auto contractNou = [&](const QString &categorie, const QString &client,
                                     const QString &numar) -> ContractFormScreen * {
            lista->findChild<QToolButton *>(u"plusContract"_s)->click();
            ContractFormScreen *form = nullptr;
            if (!QTest::qWaitFor([&] { return (form = qobject_cast<ContractFormScreen *>(top())) && !form->loading(); }, 10000))
                return nullptr;
            for (const auto &[camp, text] : {std::pair(u"categorieContract"_s, categorie), std::pair(u"clientContract"_s, client)}) {
                auto *c = form->findChild<kit::CampCautare *>(camp);
                QTest::keyClicks(c, text);
                c->alege(0);
            }
            form->findChild<QLineEdit *>(u"numar_contract"_s)->setText(numar);
            return form;
        };
        ContractFormScreen *cim = contractNou(u"individual"_s, u"Stoica"_s, u"CIM-7"_s);
        QVERIFY(cim);
        QVERIFY(cim->findChild<QWidget *>(u"sectiuneCim"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_formular_cim"_s);
        test_fixture::apasa(cim, u"salveazaContract"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_COMPARE(lista->stare().toate.size(), toate + 1);
        ContractFormScreen *inspectie = contractNou(u"civil"_s, u"Demo Consult"_s, u"INS-7"_s);
        QVERIFY(inspectie);
        QVERIFY(inspectie->findChild<QWidget *>(u"sectiuneInspectie"_s)->isVisible());
        auto *cadru = inspectie->findChild<kit::CampCautare *>(u"cadruContract"_s);
        QTest::keyClicks(cadru, u"Ene"_s);
        cadru->alege(0);
        inspectie->findChild<kit::TextCrescator *>(u"titlu"_s)->setText(u"Inspecție curentă — Ene Cristina"_s);
        test_fixture::apasa(inspectie, u"salveazaContract"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_COMPARE(lista->stare().toate.size(), toate + 2);
        QCOMPARE(m_app.demo.server.last(u"add"_s).json.toObject().value(u"cadru_inspectat_id"_s).toInt(), 5);

        // A row opens the contract's page; the list reloads when it closes.
        QTRY_VERIFY(!lista->stare().loading);
        QListView *vedere = lista->lista();
        QTest::mouseClick(vedere->viewport(), Qt::LeftButton, {}, vedere->visualRect(vedere->model()->index(0, 0)).topLeft() + QPoint(80, 30));
        QTRY_COMPARE(top()->objectName(), u"contractDetailScreen"_s);
        // The page reads its documents and the module library; counted once both are in.
        auto *pagina = qobject_cast<ContractDetailScreen *>(top());
        QTRY_VERIFY(!pagina->incarcaModule() && !pagina->incarcaDocumente());
        const int incarcari = m_app.demo.server.count(u"list"_s);
        routerProvider().pop();
        QTRY_COMPARE(m_app.demo.server.count(u"list"_s), incarcari + 1);

        // Modules: ordered here, edited and deleted; a service edited.
        dash->selecteaza(6);
        auto *module = dash->findChild<ModuleScreen *>();
        QVERIFY(module);
        QTRY_VERIFY(!module->stare().loading);
        module->_muta(0, 2);
        saveScreenshot(m_app.face.get(), u"walk_contracte_module"_s);
        kit::DialogSalvare *formModul = module->_formular(module->afisate().at(0));
        QTRY_VERIFY(formModul->isVisible());
        formModul->findChild<QLineEdit *>(u"titluModul"_s)->setText(u"Obiectul contractului (revizuit)"_s);
        saveScreenshot(formModul, u"walk_contracte_formular_modul"_s);
        formModul->butonSalveaza()->click();
        QTRY_VERIFY(!module->findChild<kit::DialogSalvare *>());
        const qsizetype nrModule = module->stare().module.size();
        kit::ruleazaFundal(module->_sterge(module->stare().module.last()));
        test_fixture::dialogDeschis<QMessageBox>(module, u"confirmaStergeModul"_s)->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(module->stare().module.size(), nrModule - 1);

        dash->selecteaza(5);
        auto *servicii = dash->findChild<ServiciiScreen *>();
        QVERIFY(servicii);
        QTRY_VERIFY(!servicii->stare().loading);
        kit::DialogSalvare *formServiciu = servicii->_formular(servicii->stare().servicii.at(0));
        QTRY_VERIFY(formServiciu->isVisible());
        formServiciu->findChild<QLineEdit *>(u"pretServiciu"_s)->setText(u"130"_s);
        saveScreenshot(formServiciu, u"walk_contracte_formular_serviciu"_s);
        formServiciu->butonSalveaza()->click();
        QTRY_VERIFY(!servicii->findChild<kit::DialogSalvare *>());
        QTRY_VERIFY(!servicii->stare().loading && servicii->stare().servicii.at(0).pretUnitar == 130.0);
        QTRY_VERIFY(!servicii->findChildren<QFrame *>(u"cardServiciu"_s).isEmpty()
                    && servicii->findChildren<QFrame *>(u"cardServiciu"_s).constFirst()->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_servicii"_s);
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkIsjAdmin()
    {
        QTemporaryDir dosar;
        IsjAjpisPanel::setDosarePentruTeste(std::pair{dosar.path(), dosar.path()});
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        QVERIFY(await(authProvider().loginDirect(u"isjadmin"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::isjAdmin)));
        routerProvider().push(u"/isj-admin"_s);
        QTRY_COMPARE(top()->objectName(), u"isjAdminHubScreen"_s);
        auto *hub = qobject_cast<IsjAdminHubScreen *>(top());
        auto *conturi = qobject_cast<IsjAdminScreen *>(hub->continut());
        QVERIFY(conturi);
        QTRY_VERIFY(conturi->conturi().has_value() && hub->findChild<QWidget *>(u"subsolConturi"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_conturi"_s);

        hub->taburi()->setCurrentIndex(2);
        QTRY_VERIFY(qobject_cast<IsjAjpisPanel *>(hub->continut()));
        auto *ajpis = qobject_cast<IsjAjpisPanel *>(hub->continut());
        QTRY_VERIFY(ajpis->stare().unitati.has_value());
        QListWidget *luni = ajpis->findChild<QListWidget *>(u"luniAjpis"_s);
        Q_EMIT luni->itemClicked(luni->item(1));
        QTRY_VERIFY(ajpis->stare().unitati.has_value() && ajpis->findChild<QTableWidget *>(u"tabelUnitati"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_ajpis"_s);
        Q_EMIT ajpis->findChild<QTableWidget *>(u"tabelUnitati"_s)->cellClicked(0, 0);
        QTRY_VERIFY(ajpis->stare().elevi.has_value() && ajpis->findChild<QTableWidget *>(u"tabelElevi"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_ajpis_elevi"_s);
        test_fixture::apasa(ajpis, u"anexa2"_s);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(QDir(dosar.path()).filePath(u"ANEXA_2_Octombrie_2025.xlsx"_s)), 10000);
        QTRY_VERIFY(!ajpis->stare().ocupat);

        hub->taburi()->setCurrentIndex(3);
        QTRY_VERIFY(qobject_cast<IsjAlocModulePanel *>(hub->continut()));
        auto *module = qobject_cast<IsjAlocModulePanel *>(hub->continut());
        QTRY_VERIFY(module->raspuns().has_value() && module->findChild<QWidget *>(u"tabelModule"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_module"_s);

        hub->taburi()->setCurrentIndex(1);
        QTRY_VERIFY(qobject_cast<IsjLucrariPanel *>(hub->continut()));
        QTRY_VERIFY(qobject_cast<IsjLucrariPanel *>(hub->continut())->panou());
        // The panel is shown one event-loop pass after it is placed.
        QTRY_VERIFY(hub->findChild<QWidget *>(u"lucr-5-0"_s) && hub->findChild<QWidget *>(u"lucr-5-0"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_isj_admin_lucrari"_s);
        IsjAjpisPanel::setDosarePentruTeste(std::nullopt);
        platform::setUrlOpenerForTests({});
        awaitVoid(authProvider().logout());
    }

    void walkLucrariScoala()
    {
        // The secretary opens ISJ → Lucrări, fills work 1, saves, reopens it; work 2 is locked.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        awaitVoid(anScolarProvider().load());
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_lucrari"_s);
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        auto *lista = qobject_cast<LucrariScreen *>(top());
        QTRY_VERIFY(!lista->stare().loading);
        saveScreenshot(m_app.face.get(), u"walk_lucrari_scoala"_s);
        lista->selecteaza(0);
        lista->butonDeschide()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrareDetailScreen"_s);
        auto *grila = qobject_cast<LucrareDetailScreen *>(top());
        QTRY_VERIFY(!grila->stare().loading);
        grila->butonAdaug()->click();
        QLineEdit *camp = nullptr;
        QTRY_VERIFY((camp = qobject_cast<QLineEdit *>(grila->editorCelula(2, 0))) != nullptr);
        QTest::keyClicks(camp, u"Ionescu Dan"_s);
        QTest::keyClick(camp, Qt::Key_Up);
        saveScreenshot(m_app.face.get(), u"walk_lucrare_grila"_s);
        QTRY_VERIFY(!grila->coada().activa());
        grila->butonSalvare()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        lista->selecteaza(0);
        lista->butonDeschide()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrareDetailScreen"_s);
        grila = qobject_cast<LucrareDetailScreen *>(top());
        QTRY_VERIFY(!grila->stare().loading);
        QCOMPARE(grila->stare().randuri.size(), 3);
        grila->butonIesire()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        lista->selecteaza(1);
        lista->butonDeschide()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrareDetailScreen"_s);
        grila = qobject_cast<LucrareDetailScreen *>(top());
        QTRY_VERIFY(!grila->stare().loading);
        QVERIFY(grila->readonly());
        saveScreenshot(m_app.face.get(), u"walk_lucrare_citire"_s);
        grila->butonIesire()->click();
        QTRY_COMPARE(top()->objectName(), u"lucrariScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkCantinaStoc()
    {
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::cantina)));
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        const auto tileStoc = [this](const QString &titlu) {
            for (QWidget *t : top()->findChildren<QWidget *>(u"tile"_s))
                if (t->property("titlu").toString() == titlu)
                    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
        };
        const auto randStoc = [](QWidget *root, const QString &nume, const QString &titlu) -> QWidget * {
            for (QWidget *r : root->findChildren<QWidget *>(nume))
                for (QLabel *l : r->findChildren<QLabel *>())
                    if (r->isVisible() && l->text() == titlu)
                        return r;
            return nullptr;
        };
        const auto ingredientStoc = [this](int id) {
            const QJsonArray toate = await(apiServiceProvider().cantinaIngrediente());
            for (const QJsonValue &v : toate)
                if (v.toObject().value(u"id_ingredient"_s).toInt() == id)
                    return v.toObject().value(u"stoc_curent"_s).toDouble();
            return -1000.0;
        };

        // Suppliers: a company and a person, then a search and the kind filter.
        tileStoc(u"Furnizori"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaFurnizoriScreen"_s);
        auto *furnizori = qobject_cast<CantinaFurnizoriScreen *>(top());
        QTRY_VERIFY(!furnizori->stare().loading);
        const qsizetype inainte = furnizori->stare().furnizori.size();
        furnizori->findChild<QAbstractButton *>(u"furnizorNou"_s)->click();
        auto *pj = test_fixture::dialogDeschis<FurnizorForm>(furnizori, u"furnizorForm"_s);
        QVERIFY(pj);
        pj->camp(u"denumire"_s)->setText(u"Brutăria Demo SRL"_s);
        QTest::keyClicks(pj->camp(u"cui"_s), u"RO30000033"_s);
        saveScreenshot(pj, u"walk_cantina_furnizor_pj"_s);
        pj->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(furnizori->stare().furnizori.size(), inainte + 1);
        furnizori->findChild<QAbstractButton *>(u"furnizorNou"_s)->click();
        auto *pf = test_fixture::dialogDeschis<FurnizorForm>(furnizori, u"furnizorForm"_s);
        QVERIFY(pf);
        pf->findChild<QPushButton *>(u"tipPF"_s)->click();
        QTest::keyClicks(pf->camp(u"nume"_s), u"Ilie"_s);
        QTest::keyClicks(pf->camp(u"prenume"_s), u"Sorin"_s);
        QTest::keyClicks(pf->camp(u"cnp"_s), u"1800101041131"_s);
        pf->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(furnizori->stare().furnizori.size(), inainte + 2);
        QTest::keyClicks(furnizori->findChild<QLineEdit *>(u"cautare"_s), u"Brut"_s);
        QTRY_COMPARE(furnizori->stare().furnizori.size(), 1);
        furnizori->findChild<QLineEdit *>(u"cautare"_s)->clear();
        QTRY_VERIFY(!furnizori->cautareInAsteptare() && furnizori->stare().furnizori.size() == inainte + 2);
        test_fixture::apasa(furnizori, u"tipPF"_s);
        QTRY_VERIFY(!furnizori->stare().loading && furnizori->stare().furnizori.size() == 2);
        QTRY_VERIFY(randStoc(furnizori, u"randFurnizor"_s, u"Ilie Sorin"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_furnizori_pf"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);

        // An ingredient with an initial stock.
        tileStoc(u"Cheltuieli & rețetar"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaStocScreen"_s);
        QWidget *stoc = top();
        auto *ingrediente = stoc->findChild<_IngredienteTab *>();
        QTRY_VERIFY(ingrediente->stare().ingrediente.size() >= 3 && !ingrediente->stare().loading);
        const qsizetype ingInainte = ingrediente->stare().ingrediente.size();
        ingrediente->findChild<QAbstractButton *>(u"ingredientNou"_s)->click();
        auto *dIng = test_fixture::dialogDeschis<corespondenta_ui::DialogSimplu>(ingrediente, u"dialogIngredient"_s);
        QVERIFY(dIng);
        dIng->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Orez"_s);
        dIng->findChild<QLineEdit *>(u"pret"_s)->setText(u"5"_s);
        dIng->findChild<QLineEdit *>(u"stoc"_s)->setText(u"2"_s);
        dIng->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(ingrediente->stare().ingrediente.size(), ingInainte + 1);
        const int idOrez = ingrediente->stare().ingrediente.last().toObject().value(u"id_ingredient"_s).toInt();
        QTRY_VERIFY(randStoc(ingrediente, u"randIngredient"_s, u"Orez (kg)"_s));
        saveScreenshot(m_app.face.get(), u"walk_cantina_ingrediente"_s);

        // A delivery of two lines from a supplier added through "Nou".
        auto *taburi = stoc->findChild<QTabWidget *>(u"taburi"_s);
        taburi->setCurrentIndex(1);
        auto *intrari = stoc->findChild<_IntrariTab *>();
        QTRY_VERIFY(!intrari->stare().loading && !intrari->stare().intrari.isEmpty());
        const qsizetype intrariInainte = intrari->stare().intrari.size();
        intrari->findChild<QAbstractButton *>(u"intrareNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaIntrareForm"_s);
        auto *intrare = qobject_cast<CantinaIntrareForm *>(top());
        test_fixture::apasa(intrare, u"furnizor"_s);
        auto *sheet = test_fixture::dialogDeschis<_FurnizorPickerSheet>(intrare, u"furnizorPicker"_s);
        QVERIFY(sheet);
        test_fixture::apasa(sheet, u"furnizorNou"_s);
        auto *nou = test_fixture::dialogDeschis<FurnizorForm>(sheet, u"furnizorForm"_s);
        QVERIFY(nou);
        nou->camp(u"denumire"_s)->setText(u"Orezăria Demo SRL"_s);
        nou->findChild<QPushButton *>(u"salveaza"_s)->click();
        QWidget *rand = nullptr;
        QTRY_VERIFY((rand = randStoc(sheet, u"randFurnizor"_s, u"Orezăria Demo SRL"_s)));
        saveScreenshot(sheet, u"walk_cantina_furnizor_sheet"_s);
        QTest::mouseClick(rand, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(intrare->findChild<QPushButton *>(u"furnizor"_s)->text(), u"Orezăria Demo SRL"_s);
        test_fixture::apasa(intrare, u"adaugaLinie"_s);
        for (const auto &[i, nume, cant] : {std::tuple{0, u"Orez (kg)"_s, u"10"_s}, std::tuple{1, u"Lapte (l)"_s, u"4"_s}}) {
            QList<QPushButton *> butoane;
            QTRY_COMPARE((butoane = intrare->findChildren<QPushButton *>(u"alegeIngredient"_s)).size(), 2);
            butoane.at(i)->click();
            auto *picker = test_fixture::dialogDeschis<_IngredientPicker>(intrare, u"ingredientPicker"_s);
            QVERIFY(picker);
            QWidget *ing = nullptr;
            QTRY_VERIFY((ing = randStoc(picker, u"randIngredient"_s, nume)));
            QTest::mouseClick(ing, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_VERIFY(intrare->stare().form.linii.at(i).idIngredient.has_value());
            QList<QLineEdit *> cantitati;
            QTRY_COMPARE((cantitati = intrare->findChildren<QLineEdit *>(u"cantitate"_s)).size(), 2);
            cantitati.at(i)->setText(cant);
        }
        QCOMPARE(intrare->stare().form.linii.at(0).pretUnitar, u"5"_s);   // the reference price filled it
        QCOMPARE(intrare->textTotal(), u"Total: 74.80 RON"_s);
        QTRY_VERIFY(intrare->findChildren<QLineEdit *>(u"cantitate"_s).at(1)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_cantina_intrare"_s);
        test_fixture::apasa(intrare, u"salveaza"_s);
        QTRY_COMPARE(top(), stoc);
        QTRY_COMPARE(intrari->stare().intrari.size(), intrariInainte + 1);
        QCOMPARE(ingredientStoc(idOrez), 12.0);

        // Edit it: the stock follows the difference; then delete it.
        QWidget *randIntrare = nullptr;
        QTRY_VERIFY((randIntrare = randStoc(intrari, u"randIntrare"_s, cantina::_azi() + u" · 74.80 RON"_s)));
        QTest::mouseClick(randIntrare, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"cantinaIntrareForm"_s);
        intrare = qobject_cast<CantinaIntrareForm *>(top());
        QList<QLineEdit *> cantitati;
        QTRY_COMPARE((cantitati = intrare->findChildren<QLineEdit *>(u"cantitate"_s)).size(), 2);
        cantitati.at(0)->setText(u"7,5"_s);
        test_fixture::apasa(intrare, u"salveaza"_s);
        QTRY_COMPARE(top(), stoc);
        QTRY_VERIFY(!intrari->stare().loading);
        QCOMPARE(ingredientStoc(idOrez), 9.5);
        QTRY_VERIFY((randIntrare = randStoc(intrari, u"randIntrare"_s, cantina::_azi() + u" · 62.30 RON"_s)));
        randIntrare->findChild<QToolButton *>(u"stergeIntrare"_s)->click();
        QTRY_COMPARE(intrari->stare().intrari.size(), intrariInainte);
        QCOMPARE(ingredientStoc(idOrez), 2.0);

        // A recipe for 10 portions, then 20 portions produced.
        taburi->setCurrentIndex(2);
        auto *retete = stoc->findChild<_ReteteTab *>();
        QTRY_VERIFY(!retete->stare().loading && !retete->stare().retete.isEmpty());
        retete->findChild<QAbstractButton *>(u"retetaNoua"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaRetetaForm"_s);
        auto *reteta = qobject_cast<CantinaRetetaForm *>(top());
        reteta->denumire()->setText(u"Orez cu lapte"_s);
        reteta->portiiBaza()->setText(u"10"_s);
        reteta->findChildren<QPushButton *>(u"alegeIngredient"_s).at(0)->click();
        auto *pickerR = test_fixture::dialogDeschis<_IngredientPicker>(reteta, u"ingredientPicker"_s);
        QVERIFY(pickerR);
        QWidget *orez = nullptr;
        QTRY_VERIFY((orez = randStoc(pickerR, u"randIngredient"_s, u"Orez (kg)"_s)));
        QTest::mouseClick(orez, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(reteta->stare().form.linii.at(0).idIngredient.has_value());
        reteta->findChildren<QLineEdit *>(u"cantitate"_s).at(0)->setText(u"0,8"_s);
        test_fixture::apasa(reteta, u"salveaza"_s);
        QTRY_COMPARE(top(), stoc);
        QWidget *randReteta = nullptr;
        QTRY_VERIFY((randReteta = randStoc(retete, u"randReteta"_s, u"Orez cu lapte (10 porții)"_s)));
        QVERIFY(test_fixture::texte(randReteta, u"subtitluRand"_s).contains(u"Cost/porție: 0.40 RON · total 4.00"_s));
        QTest::mouseClick(randReteta, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE(top()->objectName(), u"cantinaRetetaForm"_s);
        reteta = qobject_cast<CantinaRetetaForm *>(top());
        QTRY_VERIFY(reteta->findChild<QToolButton *>(u"productie"_s)->isEnabled());
        saveScreenshot(m_app.face.get(), u"walk_cantina_reteta"_s);
        reteta->findChild<QToolButton *>(u"productie"_s)->click();
        auto *dProd = test_fixture::dialogDeschis<corespondenta_ui::DialogSimplu>(reteta, u"dialogProductie"_s);
        QVERIFY(dProd);
        dProd->findChild<QLineEdit *>(u"portii"_s)->setText(u"20"_s);
        dProd->findChild<QPushButton *>(u"produc"_s)->click();
        QTRY_VERIFY(!test_fixture::texte(reteta, u"snack"_s).isEmpty());
        QCOMPARE(test_fixture::texte(reteta, u"snack"_s).last(), u"Producție: 20 porții, cost 8.00 RON. Stoc consumat."_s);
        QCOMPARE(ingredientStoc(idOrez), 0.4);
        saveScreenshot(m_app.face.get(), u"walk_cantina_productie"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), stoc);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkRegistruDetaliu()
    {
        QTemporaryDir acasa;
        platform::setUserFoldersRootForTests(acasa.path());
        QList<QUrl> deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url);
            return true;
        });
        platform::FakeFileDialogs fisiere;
        setDialoguriRegistruPentruTeste(&fisiere);
        const auto curata = qScopeGuard([] {
            setDialoguriRegistruPentruTeste(nullptr);
            platform::setUrlOpenerForTests({});
            platform::setUserFoldersRootForTests(std::nullopt);
        });
        const QString salvate = platform::documentsFolder() + u"/Registru"_s;
        auto intra = [this](const QString &email) {
            if (routerProvider().location() != u"/login"_s)
                routerProvider().go(u"/login"_s);
            QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
            click(u"rowUnitati"_s);
            click(u"modRegistru"_s);
            type(u"userField"_s, email);
            type(u"parolaField"_s, u"demo1234"_s);
            click(u"loginButton"_s);
            QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        };
        // The page's text drawn: some dark pixels in the page view.
        auto cerneala = [](QWidget *pagina) {
            auto *vedere = pagina->findChild<QWidget *>(u"paginiPdf"_s);
            const QImage img = vedere ? vedere->grab().toImage() : QImage();
            for (int y = 0; y < img.height(); y += 2)
                for (int x = 0; x < img.width(); x += 2) {
                    const QRgb p = img.pixel(x, y);
                    if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60)
                        return true;
                }
            return false;
        };
        auto randul = [](_PanouRegistru *panou, int numarul) {
            const QList<DocumentRegistru> &docs = panou->model()->documente();
            for (qsizetype i = 0; i < docs.size(); ++i)
                if (docs.at(i).numarul == numarul)
                    return int(i);
            return -1;
        };
        auto deschideRandul = [&](_PanouRegistru *panou, int numarul) -> RegistruDocumentDialog * {
            auto *tabel = panou->findChild<QTableView *>();
            const int rand = randul(panou, numarul);
            if (rand < 0)
                return nullptr;
            tabel->scrollTo(panou->model()->index(rand, 2));
            QTest::mouseClick(tabel->viewport(), Qt::LeftButton, {},
                              tabel->visualRect(panou->model()->index(rand, 2)).center());
            auto *d = test_fixture::dialogDeschis<RegistruDocumentDialog>(panou, u"registruDocumentDialog"_s);
            if (d && !QTest::qWaitFor([d] { return d->incarcari() >= 1; }, 10000))
                return nullptr;
            return d;
        };

        intra(u"registru@scoala1-demo.ro"_s);
        auto *panou = top()->findChild<_PanouRegistru *>();
        QTRY_VERIFY(panou->model()->rowCount() > 0 && !panou->seIncarca());

        // Number 140: history, then a PDF attached, opened, replaced and deleted.
        RegistruDocumentDialog *detaliu = deschideRandul(panou, 140);
        QVERIFY(detaliu);
        QVERIFY(detaliu->windowTitle().startsWith(u"Nr. 140 din "_s));
        auto *istoric = detaliu->findChild<kit::CardPliabil *>(u"istoric"_s);
        QVERIFY(istoric);
        istoric->setDeschis(true);
        QTRY_VERIFY(!test_fixture::texte(detaliu, u"istoricTitlu"_s).isEmpty());
        QTRY_VERIFY(detaliu->findChild<QLabel *>(u"istoricTitlu"_s)->isVisible());
        saveScreenshot(detaliu, u"walk_registru_detaliu"_s);
        QTemporaryDir scanari;
        auto scrie = [&scanari](const QString &nume, qint64 marime) {
            QFile f(scanari.filePath(nume));
            if (f.open(QIODevice::WriteOnly)) {
                f.write(demo::pdfLinii({nume}));
                f.write(QByteArray(std::max<qint64>(0, marime - f.size()), ' '));
            }
            return f.fileName();
        };
        fisiere.pathAnswers = {scrie(u"scan_140.pdf"_s, 40000), scrie(u"scan_140_bun.pdf"_s, 60000)};
        detaliu->findChild<QPushButton *>(u"ataseaza"_s)->click();
        auto *atasare = test_fixture::dialogDeschis<RegistruAtasareDialog>(detaliu, u"registruAtasareDialog"_s);
        QVERIFY(atasare);
        atasare->findChild<QPushButton *>(u"alegeFisier"_s)->click();
        QVERIFY(atasare->findChild<QPushButton *>(u"trimite"_s)->isEnabled());
        saveScreenshot(atasare, u"walk_registru_atasare"_s);
        atasare->findChild<QPushButton *>(u"trimite"_s)->click();
        QTRY_VERIFY(detaliu->document() && detaliu->document()->areFisier);
        detaliu->findChild<QPushButton *>(u"deschideAtasat"_s)->click();
        QTRY_COMPARE(QDir(salvate).entryList(QDir::Files).size(), 1);
        QTRY_VERIFY(!detaliu->ocupat());
        QVERIFY(QDir(salvate).entryList(QDir::Files).first().startsWith(u"registru_nr_140_"_s));
        detaliu->findChild<QPushButton *>(u"ataseaza"_s)->click();
        QTRY_VERIFY((atasare = test_fixture::dialogDeschis<RegistruAtasareDialog>(detaliu, u"registruAtasareDialog"_s)));
        atasare->findChild<QPushButton *>(u"alegeFisier"_s)->click();
        atasare->findChild<QPushButton *>(u"trimite"_s)->click();
        QTRY_COMPARE(detaliu->findChild<MesajRegistru *>(u"succesDocument"_s)->text(),
                     u"Documentul a fost înlocuit; cel vechi a fost șters."_s);
        detaliu->findChild<QPushButton *>(u"stergeDocumentul"_s)->click();
        QMessageBox *intrebare = nullptr;
        QTRY_VERIFY((intrebare = test_fixture::dialogDeschis<QMessageBox>(detaliu, u"confirmaRegistru"_s)));
        intrebare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(detaliu->document() && !detaliu->document()->areFisier && !detaliu->ocupat());
        detaliu->findChild<QPushButton *>(u"inchide"_s)->click();
        QTRY_VERIFY(!detaliu->isVisible());

        // The two reserved numbers: one with a listed reason, one with "Alt motiv".
        const std::pair<int, QString> anulari[] = {{141, QString()}, {142, u"Rezervat din greșeală"_s}};
        for (const auto &[numarul, scris] : anulari) {
            QTRY_VERIFY(!panou->seIncarca() && randul(panou, numarul) >= 0);
            detaliu = deschideRandul(panou, numarul);
            QVERIFY(detaliu);
            detaliu->findChild<QPushButton *>(u"anuleazaNumarul"_s)->click();
            auto *motiv = test_fixture::dialogDeschis<_MotivAnulare>(detaliu, u"motivAnulare"_s);
            QVERIFY(motiv);
            const QList<QRadioButton *> randuri = motiv->findChildren<QRadioButton *>(u"motiv"_s);
            (scris.isEmpty() ? randuri.first() : randuri.last())->click();
            motiv->findChild<QLineEdit *>(u"scrieMotivul"_s)->setText(scris);
            if (!scris.isEmpty())
                saveScreenshot(motiv, u"walk_registru_motiv"_s);
            motiv->findChild<QPushButton *>(u"anuleazaNumarul"_s)->click();
            QTRY_VERIFY(detaliu->document() && detaliu->document()->anulat && !detaliu->ocupat());
            detaliu->findChild<QPushButton *>(u"inchide"_s)->click();
            QTRY_VERIFY(!detaliu->isVisible());
        }

        // "Duplică" hands the entry to the panel's form, as a copy.
        QTRY_VERIFY(!panou->seIncarca());
        detaliu = deschideRandul(panou, 139);
        QVERIFY(detaliu);
        detaliu->findChild<QPushButton *>(u"duplica"_s)->click();
        RegistruFormDialog *copie = nullptr;
        QTRY_VERIFY((copie = test_fixture::dialogDeschis<RegistruFormDialog>(panou, u"registruFormDialog"_s)));
        QVERIFY(copie->windowTitle().startsWith(u"Înregistrare nouă — copie după nr. 139"_s));
        copie->reject();

        // The printout of a range of dates to the preview, then numbers 10–25 to a workbook.
        const qsizetype pagini = routerProvider().stack().size();
        panou->findChild<QPushButton *>(u"printeaza"_s)->click();
        auto *printare = test_fixture::dialogDeschis<RegistruPrintareDialog>(panou, u"registruPrintareDialog"_s);
        QVERIFY(printare);
        printare->findChild<QRadioButton *>(u"modDate"_s)->click();
        printare->setDate(QDate(2026, 2, 1), QDate(2026, 3, 31));
        saveScreenshot(printare, u"walk_registru_printare"_s);
        printare->findChild<QPushButton *>(u"genereazaPdf"_s)->click();
        QTRY_COMPARE(routerProvider().stack().size(), pagini + 1);
        QTRY_VERIFY(qobject_cast<RegistruPdfPreview *>(top()));
        QVERIFY(top()->findChild<QToolButton *>(u"deschidePdf"_s));
        QTRY_VERIFY(cerneala(top()));
        saveScreenshot(m_app.face.get(), u"walk_registru_printare_pdf"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        panou->findChild<QPushButton *>(u"printeaza"_s)->click();
        QTRY_VERIFY((printare = test_fixture::dialogDeschis<RegistruPrintareDialog>(panou, u"registruPrintareDialog"_s)));
        printare->findChild<QRadioButton *>(u"modNumere"_s)->click();
        QTest::keyClicks(printare->findChild<QLineEdit *>(u"nrDeLa"_s), u"10"_s);
        QTest::keyClicks(printare->findChild<QLineEdit *>(u"nrPanaLa"_s), u"25"_s);
        const qsizetype inainte = deschise.size();
        printare->findChild<QPushButton *>(u"exportaExcel"_s)->click();
        QTRY_COMPARE(deschise.size(), inainte + 1);
        QVERIFY(deschise.last().toLocalFile().contains(u"/Registru/registru_2026_nr_10_25_"_s));
        QVERIFY(deschise.last().toLocalFile().endsWith(u".xlsx"_s));
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);

        // The ordinary user's own entry 30 carries a scan: it is shown, never saved.
        intra(u"utilizator@scoala1-demo.ro"_s);
        panou = top()->findChild<_PanouRegistru *>();
        QTRY_VERIFY(panou->model()->rowCount() > 0 && !panou->seIncarca());
        const qsizetype salvateInainte = QDir(salvate).entryList(QDir::Files).size();
        detaliu = deschideRandul(panou, 30);
        QVERIFY(detaliu);
        detaliu->findChild<QPushButton *>(u"deschideAtasat"_s)->click();
        QTRY_VERIFY(qobject_cast<RegistruPdfPreview *>(top()));
        QVERIFY(!top()->findChild<QToolButton *>(u"deschidePdf"_s));
        QTRY_VERIFY(cerneala(top()));
        saveScreenshot(m_app.face.get(), u"walk_registru_atasat_citit"_s);
        routerProvider().pop();
        QTRY_VERIFY(detaliu->isVisible() && !detaliu->ocupat());
        QCOMPARE(QDir(salvate).entryList(QDir::Files).size(), salvateInainte);
        detaliu->findChild<QPushButton *>(u"inchide"_s)->click();
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    void walkMruUnitati()
    {
        // The HR service finds a unit, reads its allocation, prints it; then locks and signs.
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(1);
        MruIncadrariPanel *inc = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((inc = mru->findChild<MruIncadrariPanel *>()) && !inc->stare().incarcare, 10000);
        QTest::keyClicks(inc->findChild<QLineEdit *>(u"cauta"_s), u"iasi"_s);
        QTRY_VERIFY(inc->findChild<kit::CardClic *>(u"unitate_104"_s));
        QTest::mouseClick(inc->findChild<kit::CardClic *>(u"unitate_104"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(inc->ecranIncadrare() && !inc->ecranIncadrare()->stare().incarcare, 10000);
        inc->findChild<QPushButton *>(u"print_incadrare_proiect"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!inc->stare().print && deschise.size() == 1, 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_incadrari"_s);
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(2);
        MruBlocarePanel *bl = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((bl = mru->findChild<MruBlocarePanel *>()) && !bl->stare().incarcare, 10000);
        QTRY_VERIFY(!ApiService::instance().idUnitateLucru);
        QTRY_VERIFY_WITH_TIMEOUT(!bl->semnatari()->stare().incarcare, 10000);
        bl->semnatari()->card()->setDeschis(true);
        QTRY_VERIFY(bl->findChild<QWidget *>(u"rand_101"_s) && bl->findChild<QWidget *>(u"rand_101"_s)->isVisible());
        QTRY_VERIFY(bl->findChild<QWidget *>(u"cutieSemnatari"_s)->height() > 200);
        // The rows' page takes its full height a pass after the card's box has grown.
        QWidget *paginaRanduri = bl->findChild<QWidget *>(u"rand_101"_s)->parentWidget();
        QTRY_VERIFY(paginaRanduri->height() >= paginaRanduri->sizeHint().height());
        saveScreenshot(m_app.face.get(), u"walk_mru_blocare"_s);
        awaitVoid(authProvider().logout());
    }


    void walkRegistruAdministrare()
    {
        // The chief secretary keeps the accounts, the lists and the years; a new user then
        // chooses a password before the registry opens.
        auto intraAdmin = [this](const QString &email, const QString &parola) {
            if (routerProvider().location() != u"/login"_s)
                routerProvider().go(u"/login"_s);
            QTRY_COMPARE(top()->objectName(), u"loginScreen"_s);
            click(u"rowUnitati"_s);
            click(u"modRegistru"_s);
            type(u"userField"_s, email);
            type(u"parolaField"_s, parola);
            click(u"loginButton"_s);
            QTRY_COMPARE(top()->objectName(), u"registruScreen"_s);
        };
        auto sectiune = [this](int rand) { top()->findChild<QListWidget *>(u"railRegistru"_s)->setCurrentRow(rand); };
        auto cardAdminWalk = [this](const QString &cheie) { return top()->findChild<QWidget *>(u"cardCont_"_s + cheie); };
        auto noteaza = [this] {
            auto *d = test_fixture::dialogDeschis<_DialogParolaTemporara>(m_app.face.get(), u"parolaTemporara"_s);
            if (!d)
                return false;
            d->copiaza()->click();
            saveScreenshot(d, u"walk_registru_parola_temporara"_s);
            d->findChild<QPushButton *>(u"amNotat"_s)->click();
            return true;
        };
        intraAdmin(u"registru@scoala1-demo.ro"_s, u"demo1234"_s);
        sectiune(1);
        RegistruConturiPanou *conturi = nullptr;
        QTRY_VERIFY((conturi = top()->findChild<RegistruConturiPanou *>()) && conturi->conturi() && !conturi->seIncarca());
        saveScreenshot(m_app.face.get(), u"walk_registru_conturi"_s);

        // A free slot activated: the password is shown and copied.
        cardAdminWalk(u"director"_s)->findChild<QPushButton *>(u"activeaza"_s)->click();
        auto *form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s);
        QVERIFY(form);
        form->nume()->setText(u"Dumitrescu"_s);
        form->prenume()->setText(u"Ion"_s);
        form->email()->setText(u"director@scoala1-demo.ro"_s);
        saveScreenshot(form, u"walk_registru_formular_cont"_s);
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        QVERIFY(noteaza());
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"director"_s);

        // A person's data changed, then another person on the slot: the old account moves down.
        QTRY_VERIFY(cardAdminWalk(u"contabil"_s) && cardAdminWalk(u"contabil"_s)->findChild<QPushButton *>(u"modifica"_s));
        cardAdminWalk(u"contabil"_s)->findChild<QPushButton *>(u"modifica"_s)->click();
        QVERIFY((form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s)));
        form->telefon()->setText(u"0744 123 456"_s);
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"contabil"_s);
        cardAdminWalk(u"contabil"_s)->findChild<QPushButton *>(u"altaPersoana"_s)->click();
        QVERIFY((form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s)));
        form->nume()->setText(u"Neagu"_s);
        form->prenume()->setText(u"Carmen"_s);
        form->email()->setText(u"contabil@scoala1-demo.ro"_s);
        saveScreenshot(form, u"walk_registru_alta_persoana"_s);
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        auto *intrebare = test_fixture::dialogDeschis<QMessageBox>(form, u"confirmaRegistru"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QVERIFY(noteaza());
        QTRY_VERIFY(test_fixture::texte(conturi, u"numeVechi"_s).contains(u"Ionescu Elena"_s));

        // A reset, and an old account given a slot again by its e-mail.
        cardAdminWalk(u"director"_s)->findChild<QPushButton *>(u"parolaNoua"_s)->click();
        QVERIFY((intrebare = test_fixture::dialogDeschis<QMessageBox>(conturi, u"confirmaRegistru"_s)));
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QVERIFY(noteaza());
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"director"_s);
        QTRY_VERIFY(cardAdminWalk(u"administrator"_s));
        cardAdminWalk(u"administrator"_s)->findChild<QPushButton *>(u"activeaza"_s)->click();
        QVERIFY((form = test_fixture::dialogDeschis<_FormularCont>(m_app.face.get(), u"formularCont"_s)));
        form->nume()->setText(u"Georgescu"_s);
        form->prenume()->setText(u"Ana"_s);
        form->email()->setText(u"Fost@scoala1-demo.ro "_s);
        QVERIFY(form->nota().startsWith(u"Acest email este al contului vechi"_s));
        form->findChild<QPushButton *>(u"salveazaCont"_s)->click();
        QTRY_VERIFY(conturi->mesajCard() && conturi->mesajCard()->cheie == u"administrator"_s);
        QTRY_VERIFY(!test_fixture::texte(conturi, u"numeVechi"_s).contains(u"Georgescu Ana"_s));
        saveScreenshot(m_app.face.get(), u"walk_registru_conturi_dupa"_s);

        // Lists: add, rename, delete; the used items stay locked.
        sectiune(2);
        RegistruListePanou *liste = nullptr;
        QTRY_VERIFY((liste = top()->findChild<RegistruListePanou *>()));
        _Lista *lista = liste->lista(u"mod_rezolvare"_s);
        QVERIFY(!lista->findChild<QWidget *>(u"element_2"_s)->findChild<QToolButton *>(u"stergeElement"_s));
        auto numeste = [&](const QString &text) {
            auto *d = test_fixture::dialogDeschis<QDialog>(lista, u"denumireLista"_s);
            if (!d)
                return false;
            d->findChild<QLineEdit *>(u"denumire"_s)->setText(text);
            d->findChild<QPushButton *>(u"salveazaDenumire"_s)->click();
            return true;
        };
        lista->findChild<QToolButton *>(u"adaugaInLista"_s)->click();
        QVERIFY(numeste(u"Clasat"_s));
        QTRY_COMPARE(lista->succes(), u"Am adăugat „Clasat”."_s);
        QTRY_VERIFY(lista->findChild<QWidget *>(u"element_3"_s));
        QTest::mouseClick(lista->findChild<QWidget *>(u"element_3"_s), Qt::LeftButton);
        QVERIFY(numeste(u"Clasat la dosar"_s));
        QTRY_COMPARE(lista->succes(), u"Am salvat „Clasat la dosar”."_s);
        saveScreenshot(m_app.face.get(), u"walk_registru_liste"_s);
        QTRY_VERIFY(lista->findChild<QWidget *>(u"element_3"_s));
        lista->findChild<QWidget *>(u"element_3"_s)->findChild<QToolButton *>(u"stergeElement"_s)->click();
        QVERIFY((intrebare = test_fixture::dialogDeschis<QMessageBox>(lista, u"confirmaRegistru"_s)));
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(lista->succes(), u"Am șters „Clasat la dosar”."_s);

        // Years: hide 2025 and show it again, open 2027 starting at 250.
        sectiune(3);
        RegistruAniPanou *ani = nullptr;
        QTRY_VERIFY((ani = top()->findChild<RegistruAniPanou *>()));
        ani->findChild<QWidget *>(u"an_5"_s)->findChild<QCheckBox *>(u"vizibilAn"_s)->click();
        QTRY_COMPARE(ani->succes(), u"Registrul 2025 este ascuns utilizatorilor."_s);
        QTRY_VERIFY(!ani->ocupat());
        ani->findChild<QWidget *>(u"an_5"_s)->findChild<QCheckBox *>(u"vizibilAn"_s)->click();
        QTRY_COMPARE(ani->succes(), u"Registrul 2025 este vizibil utilizatorilor."_s);
        QTRY_VERIFY(!ani->ocupat());
        ani->primulNumar()->setText(u"250"_s);
        saveScreenshot(m_app.face.get(), u"walk_registru_ani"_s);
        ani->findChild<QPushButton *>(u"deschideAn"_s)->click();
        QTRY_COMPARE(ani->succes(), u"Registrul pe anul 2027 a fost deschis; primul număr va fi 250."_s);
        QTRY_COMPARE(test_fixture::texte(ani, u"linieAn"_s).size(), 3);

        // The own password.
        sectiune(4);
        RegistruContPanou *cont = nullptr;
        QTRY_VERIFY((cont = top()->findChild<RegistruContPanou *>()));
        cont->formular()->actuala()->setText(u"demo1234"_s);
        cont->formular()->noua()->setText(u"demo12345"_s);
        cont->formular()->repetata()->setText(u"demo12345"_s);
        cont->formular()->salveaza();
        QTRY_COMPARE(cont->formular()->succes(), u"Parola a fost schimbată."_s);
        saveScreenshot(m_app.face.get(), u"walk_registru_contul_meu"_s);
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);

        // "nou@": the forced screen asks only for the new password, then the registry opens.
        intraAdmin(u"nou@scoala1-demo.ro"_s, u"temp1234"_s);
        RegistruParolaNouaScreen *fortat = nullptr;
        QTRY_VERIFY((fortat = top()->findChild<RegistruParolaNouaScreen *>()) && fortat->isVisible());
        QVERIFY(!fortat->formular()->actuala()->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_registru_parola_noua"_s);
        fortat->formular()->noua()->setText(u"parolaMea1"_s);
        fortat->formular()->repetata()->setText(u"parolaMea1"_s);
        fortat->formular()->salveaza();
        QTRY_VERIFY(top()->findChild<_PanouRegistru *>());
        registruProvider().iesire();
        QTRY_COMPARE(routerProvider().location(), u"/login"_s);
    }

    void walkCurriculum()
    {
        // The curriculum inspector: the picker opens by itself, a report is read, saved as a
        // PDF and a workbook, the past year warns, and the choice survives a restart.
        QTemporaryDir dosar;
        platform::FakeFileDialogs dialoguri;
        mru_lucrari::setDialoguriPentruTeste(&dialoguri);
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        const auto curata = qScopeGuard([] {
            mru_lucrari::setDialoguriPentruTeste(nullptr);
            platform::setUrlOpenerForTests({});
        });
        QVERIFY(await(authProvider().loginDirect(u"curriculum"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::curriculum)));
        routerProvider().push(u"/curriculum"_s);
        QTRY_COMPARE(top()->objectName(), u"curriculumScreen"_s);
        auto *ecran = qobject_cast<CurriculumScreen *>(top());
        AlegeDisciplineDialog *picker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((picker = ecran->picker()) && picker->isVisible(), 10000);
        QTest::keyClicks(picker->campCautare(), u"romana"_s);
        QTRY_COMPARE(picker->rezultate()->model()->rowCount(), 1);
        picker->rezultate()->model()->setData(picker->rezultate()->model()->index(0, 0), Qt::Checked,
                                              Qt::CheckStateRole);
        picker->campCautare()->clear();
        QTreeWidgetItem *national = picker->arbore()->topLevelItem(0);
        national->setExpanded(true);
        national->child(1)->setCheckState(0, Qt::Checked);
        saveScreenshot(picker, u"walk_curriculum_discipline"_s);
        picker->aplica()->click();
        QTRY_VERIFY(ecran->panouRapoarte() && !ecran->panouRapoarte()->stare().catalog.isEmpty());
        ecran->panouRapoarte()->alege(u"ore_discipline"_s);
        QTRY_VERIFY_WITH_TIMEOUT(ecran->panouRapoarte()->vizualizare()
                                     && !ecran->panouRapoarte()->vizualizare()->stare().incarca, 10000);
        _RaportDiscipline *viz = ecran->panouRapoarte()->vizualizare();
        QVERIFY(viz->tabelSumar());
        QTRY_VERIFY(viz->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_curriculum_raport"_s);
        QTest::keyClicks(viz->findChild<QLineEdit *>(u"cautaRaport"_s), u"scoala"_s);
        viz->_cap(u"ore"_s);
        dialoguri.pathAnswers = {dosar.filePath(u"raport.pdf"_s), dosar.filePath(u"raport.xlsx"_s)};
        await(finishedTask(viz->_fisierul(u"pdf"_s)));
        await(finishedTask(viz->_fisierul(u"xlsx"_s)));
        QVERIFY(QFile::exists(dosar.filePath(u"raport.pdf"_s)));
        QVERIFY(QFile::exists(dosar.filePath(u"raport.xlsx"_s)));
        await(finishedTask(ecran->alegeAnul(3)));
        QTRY_VERIFY(ecran->bandaAvertisment() && ecran->bandaAvertisment()->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_curriculum_an_anterior"_s);
        await(finishedTask(ecran->schimbaSectiunea(1)));
        QTRY_VERIFY(ecran->panouLucrari() && !ecran->panouLucrari()->stare().incarca);
        saveScreenshot(m_app.face.get(), u"walk_curriculum_lucrari"_s);
        const QList<int> alese = ecran->stare().alese;

        // A restart of the screen finds the disciplines remembered and opens no picker.
        QPointer<CurriculumScreen> primul(ecran);
        routerProvider().go(u"/login"_s);
        QTRY_VERIFY(!primul);
        routerProvider().go(u"/curriculum"_s);
        QTRY_COMPARE(top()->objectName(), u"curriculumScreen"_s);
        auto *din = qobject_cast<CurriculumScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(din->stare().pornit, 10000);
        QCOMPARE(din->stare().alese, alese);
        QTest::qWait(0);
        QVERIFY(!din->picker());
        awaitVoid(authProvider().logout());
    }

    void walkCantinaMeniu()
    {
        QList<QUrl> deschise;
        // A fixed day, so that today's new price is the latest whatever the machine's date.
        const auto refaceMeniu = refaceCantinaWalk();
        intraInCantinaWalk(deschise, u"Meniu & avizier"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuScreen"_s);
        auto *tab = top()->findChild<_MeniuriTab *>();
        QTRY_VERIFY(!tab->stare().loading && tab->stare().meniuri.size() == 2);
        const auto randMeniuWalk = [](QWidget *root, const QString &nume, const QString &text) -> QWidget * {
            for (QWidget *r : root->findChildren<QWidget *>(nume))
                for (QLabel *l : r->findChildren<QLabel *>())
                    if (r->isVisible() && l->text() == text)
                        return r;
            return nullptr;
        };
        const auto clicWalk = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(10, w->height() / 2)); };

        // Today's menu from two catalogue components and a new one with its price, with an act.
        QTemporaryDir dir;
        const QString caleAct = dir.filePath(u"Hotarare CA 4.pdf"_s);
        {
            QFile f(caleAct);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4 hotarare");
        }
        platform::FakeFileDialogs dialoguri;
        dialoguri.pathAnswers = {caleAct};
        test_fixture::apasa(tab, u"meniuNou"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuForm"_s);
        auto *form = qobject_cast<CantinaMeniuForm *>(top());
        form->setFileDialogs(&dialoguri);
        QTRY_VERIFY(!form->stare().loading && !form->stare().catalog.isEmpty());
        form->titlu()->setText(u"Meniul de azi"_s);
        form->nrHotarare()->setText(u"4/2026"_s);
        QWidget *r = nullptr;
        QTRY_VERIFY((r = randMeniuWalk(form, u"randComponenta"_s, u"Supă de legume (porție)"_s)));
        clicWalk(r);
        QTRY_VERIFY((r = randMeniuWalk(form, u"randComponenta"_s, u"Măr (buc)"_s)));
        clicWalk(r);
        test_fixture::apasa(form, u"componentaNoua"_s);
        auto *dComp = test_fixture::dialogDeschis<corespondenta_ui::DialogSimplu>(form, u"dialogComponenta"_s);
        QVERIFY(dComp);
        dComp->findChild<QLineEdit *>(u"denumire"_s)->setText(u"Tocăniță de legume"_s);
        dComp->findChild<QLineEdit *>(u"um"_s)->setText(u"porție"_s);
        dComp->findChild<QLineEdit *>(u"pret"_s)->setText(u"9,5"_s);
        dComp->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(form->stare().form.bife.ids().size(), 3);
        QTRY_COMPARE(form->textTotal(), u"Total meniu: 16.20 Lei"_s);
        test_fixture::apasa(form, u"act"_s);
        QCOMPARE(form->findChild<QPushButton *>(u"act"_s)->text(), u"Hotarare CA 4.pdf"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_meniu_nou"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuScreen"_s);
        QTRY_VERIFY(!tab->stare().loading && tab->stare().meniuri.size() == 3);
        const QString titluAzi = cantina::_fmtRo(QJsonValue(cantina::_azi())) + u" · Meniul de azi"_s;
        QTRY_VERIFY((r = randMeniuWalk(tab, u"randMeniu"_s, titluAzi)));
        saveScreenshot(m_app.face.get(), u"walk_cantina_meniuri"_s);

        // Opened again: the act is viewed, a price changes in the history and the total follows.
        clicWalk(r);
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuForm"_s);
        form = qobject_cast<CantinaMeniuForm *>(top());
        QTRY_VERIFY(!form->stare().loading && form->stare().form.areAct);
        QSignalSpy act(form, &CantinaMeniuForm::actDescarcat);
        test_fixture::apasa(form, u"veziAct"_s);
        QVERIFY(act.wait(10000));
        QCOMPARE(QFileInfo(act.at(0).at(0).toString()).fileName(), u"Hotarare_CA_4.pdf"_s);
        QCOMPARE(deschise.size(), 1);
        QTRY_VERIFY((r = randMeniuWalk(form, u"randComponenta"_s, u"Măr (buc)"_s)));
        r->findChild<QToolButton *>(u"istoricPret"_s)->click();
        QTRY_COMPARE(top()->objectName(), u"cantinaComponentaPreturi"_s);
        auto *preturi = qobject_cast<CantinaComponentaPreturiScreen *>(top());
        QTRY_VERIFY(!preturi->stare().loading && preturi->stare().preturi.size() == 1);
        test_fixture::apasa(preturi, u"pretNou"_s);
        auto *dPret = test_fixture::dialogDeschis<corespondenta_ui::DialogSimplu>(preturi, u"dialogPret"_s);
        QVERIFY(dPret);
        dPret->findChild<QLineEdit *>(u"pret"_s)->setText(u"2,00"_s);
        dPret->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_VERIFY(!preturi->stare().loading && preturi->stare().preturi.size() == 2);
        saveScreenshot(m_app.face.get(), u"walk_cantina_preturi"_s);
        routerProvider().pop();
        QTRY_COMPARE(top(), form);
        QTRY_COMPARE(form->textTotal(), u"Total meniu: 16.70 Lei"_s);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaMeniuScreen"_s);

        // Another menu deleted for good.
        QTRY_VERIFY((r = randMeniuWalk(tab, u"randMeniu"_s, u"14.12.2026"_s)));
        r->findChild<QToolButton *>(u"stergeMeniu"_s)->click();
        auto *confirmare = test_fixture::dialogDeschis<QMessageBox>(tab, u"confirmaStergere"_s);
        QVERIFY(confirmare);
        confirmare->findChild<QAbstractButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(!tab->stare().loading && tab->stare().meniuri.size() == 2);

        // Today's notice, found in Downloads.
        QSignalSpy avizier(tab->avizier(), &_AvizierButton::terminat);
        tab->avizier()->click();
        QVERIFY(avizier.wait(20000));
        const QString caleAvizier = avizier.at(0).at(0).toString();
        QCOMPARE(QFileInfo(caleAvizier).fileName(), u"Avizier_"_s + cantina::_azi() + u".pdf"_s);
        QCOMPARE(QFileInfo(caleAvizier).absolutePath(), QFileInfo(platform::downloadsOrTemporaryFolder()).absoluteFilePath());
        QVERIFY(QFileInfo::exists(caleAvizier));
        QCOMPARE(deschise.size(), 2);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkContractDetaliu()
    {
        // A firm attaches, orders and removes modules on a draft, adds a document, prepares
        // the text, saves it (the draft becomes active), signs, stamps, prints and exports.
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        auto *lista = entry->dashboard()->findChild<ContracteListScreen *>();
        QVERIFY(lista);
        QTRY_VERIFY(!lista->stare().loading);
        const auto dupaNumar = [lista](const QString &numar) {
            for (const Contract &c : lista->stare().toate)
                if (c.numarContract == numar)
                    return c;
            return Contract{};
        };
        QCOMPARE(dupaNumar(u"CTR-20"_s).status, u"draft"_s);
        kit::ruleazaFundal(lista->_deschideDetaliu(dupaNumar(u"CTR-20"_s)));
        ContractDetailScreen *detaliu = nullptr;
        QTRY_VERIFY((detaliu = qobject_cast<ContractDetailScreen *>(top())) && !detaliu->incarcaModule());
        for (int i = 0; i < 3; ++i) {
            kit::ruleazaFundal(detaliu->_adaugaModul());
            auto *dialog = test_fixture::dialogDeschis<QDialog>(detaliu, u"dialogAdaugaModul"_s);
            QVERIFY(dialog);
            auto *candidati = dialog->findChild<QListWidget *>(u"candidatiModul"_s);
            Q_EMIT candidati->itemClicked(candidati->item(0));
            QTRY_VERIFY(!detaliu->incarcaModule() && detaliu->moduleAtasate().size() == i + 1);
        }
        // The drop is sent after the view has finished its move: wait for that request.
        const int trimiteri = m_app.demo.server.count(u"set_module"_s);
        detaliu->listaModule()->model()->moveRow({}, 0, {}, 3);
        QTRY_COMPARE(m_app.demo.server.count(u"set_module"_s), trimiteri + 1);
        QTRY_VERIFY(!detaliu->incarcaModule());
        QCOMPARE(detaliu->moduleAtasate().first().value(u"modul_id"_s).toInt(),
                 m_app.demo.server.last(u"set_module"_s).json.toObject().value(u"module"_s).toArray().first()
                     .toObject().value(u"modul_id"_s).toInt());
        awaitVoid(detaliu->_stergeModul(2));
        QTRY_VERIFY(!detaliu->incarcaModule() && detaliu->moduleAtasate().size() == 2);
        detaliu->taburi()->setCurrentIndex(1);
        saveScreenshot(m_app.face.get(), u"walk_contract_detaliu_module"_s);
        kit::ruleazaFundal(detaliu->_adaugaDocument());
        auto *doc = test_fixture::dialogDeschis<kit::DialogSalvare>(detaliu, u"dialogDocumentNou"_s);
        QVERIFY(doc);
        doc->findChild<QLineEdit *>(u"titluDocumentNou"_s)->setText(u"Proces verbal de recepție"_s);
        doc->findChild<QLineEdit *>(u"numarDocumentNou"_s)->setText(u"PV-1"_s);
        doc->butonSalveaza()->click();
        QTRY_COMPARE(detaliu->documente().size(), 1);
        detaliu->taburi()->setCurrentIndex(2);
        saveScreenshot(m_app.face.get(), u"walk_contract_detaliu_documente"_s);

        test_fixture::apasa(detaliu, u"vizionareContract"_s);
        ContractPreviewScreen *preview = nullptr;
        QTRY_VERIFY((preview = qobject_cast<ContractPreviewScreen *>(top())) && !preview->stare().loading);
        QCOMPARE(preview->moduleEditate().size(), 2);
        for (const QJsonObject &m : preview->moduleEditate())
            QVERIFY(!m.value(u"continut"_s).toString().contains(u"{{"_s));
        QCOMPARE(preview->semnatari().beneficiar, dupaNumar(u"CTR-20"_s).clientDenumire.value_or(QString()));
        preview->campuri().first()->setText(preview->campuri().first()->text() + u" Revizuit."_s);
        awaitVoid(preview->_salveaza());
        QCOMPARE(preview->textStatus(), u"Salvat"_s);
        QTRY_VERIFY(preview->semnatura() && preview->stampila());
        if (!preview->semnatari().aplicaSemnatura)
            preview->_comuta(u"semnatura"_s);
        if (!preview->semnatari().aplicaStampila)
            preview->_comuta(u"stampila"_s);
        saveScreenshot(m_app.face.get(), u"walk_contract_preview"_s);
        const QString pdf = preview->_printeaza();
        QCOMPARE(deschise, QStringList{pdf});
        QVERIFY(!preview->_exportaWord().isEmpty());
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliu);
        routerProvider().pop();
        QTRY_VERIFY(!lista->stare().loading && dupaNumar(u"CTR-20"_s).status == u"activ"_s);
        QCOMPARE(dupaNumar(u"CTR-20"_s).statusLabel(), u"Activ"_s);

        // Forty modules run over two pages, each past the first under the heading.
        kit::ruleazaFundal(lista->_deschideDetaliu(dupaNumar(u"12"_s)));
        QTRY_VERIFY((detaliu = qobject_cast<ContractDetailScreen *>(top())) && !detaliu->incarcaModule());
        test_fixture::apasa(detaliu, u"vizionareContract"_s);
        QTRY_VERIFY((preview = qobject_cast<ContractPreviewScreen *>(top())) && !preview->stare().loading);
        QTRY_VERIFY(preview->semnatura() && preview->stampila());
        if (!preview->semnatari().aplicaSemnatura)
            preview->_comuta(u"semnatura"_s);
        if (!preview->semnatari().aplicaStampila)
            preview->_comuta(u"stampila"_s);
        pdf::Document lung;
        contracte::construiestePdf(lung, preview->documentPdf());
        const pdf::LayoutInfo info = lung.layout(pdf::Document::Record::Items);
        QVERIFY(info.pageCount >= 2);
        QVERIFY(info.pageText(1).contains(u"Pagina 1 din %1"_s.arg(info.pageCount)));
        QVERIFY(info.pageText(2).contains(u"Contract nr. 12"_s));
        QCOMPARE(info.tagged(u"casetaSemnatura"_s).size(), 1);
        QVERIFY(!preview->_printeaza().isEmpty());
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliu);

        // The template wizard with this contract, then the edit form: its save closes the contract's page.
        test_fixture::apasa(detaliu, u"genereazaDinTemplate"_s);
        QTRY_VERIFY(qobject_cast<GenereazaDocumentScreen *>(top()));
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliu);
        test_fixture::apasa(detaliu, u"editeazaContract"_s);
        ContractFormScreen *form = nullptr;
        QTRY_VERIFY((form = qobject_cast<ContractFormScreen *>(top())) && !form->loading());
        const int incarcari = m_app.demo.server.count(u"list"_s);
        test_fixture::apasa(form, u"salveazaContract"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_VERIFY(m_app.demo.server.count(u"list"_s) > incarcari);
        awaitVoid(authProvider().logout());
    }

    void walkAdresePv()
    {
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();

        // Letters: the drafts, a search, a draft deleted, a letter from "+" for a client.
        dash->selecteaza(2);
        auto *adrese = dash->findChild<AdreseListScreen *>();
        QVERIFY(adrese);
        QTRY_VERIFY(!adrese->loading());
        test_fixture::apasa(adrese, u"chip_draft"_s);
        for (const Adresa &a : adrese->afisate())
            QCOMPARE(a.status, u"draft"_s);
        const qsizetype ciorne = adrese->afisate().size();
        saveScreenshot(m_app.face.get(), u"walk_adrese_ciorne"_s);
        kit::ruleazaFundal(adrese->_sterge(0));
        test_fixture::dialogDeschis<QMessageBox>(adrese, u"confirmaStergeAdresa"_s)->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(adrese->afisate().size(), ciorne - 1);
        test_fixture::apasa(adrese, u"chip_toate"_s);
        const qsizetype toate = adrese->toate().size();
        adrese->findChild<QToolButton *>(u"plusAdrese"_s)->click();
        AdresaFormScreen *formAdresa = nullptr;
        QTRY_VERIFY((formAdresa = qobject_cast<AdresaFormScreen *>(top())) && !formAdresa->loading());
        auto *client = formAdresa->findChild<kit::CampCautare *>(u"clientAdresa"_s);
        QTest::keyClicks(client, u"Demo Consult"_s);
        client->alege(0);
        QCOMPARE(formAdresa->findChild<kit::TextCrescator *>(u"destinatar"_s)->text(), u"Demo Consult SRL"_s);
        formAdresa->findChild<QLineEdit *>(u"numar"_s)->setText(u"11"_s);
        formAdresa->findChild<kit::TextCrescator *>(u"subiect"_s)->setText(u"Ofertă de colaborare"_s);
        saveScreenshot(m_app.face.get(), u"walk_adresa_formular"_s);
        test_fixture::apasa(formAdresa, u"salveazaJos"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_COMPARE(adrese->toate().size(), toate + 1);

        // Minutes: December onto January, then minutes for one of a client's contracts.
        dash->selecteaza(1);
        auto *pv = dash->findChild<ProceseVerbaleListScreen *>();
        QVERIFY(pv);
        QTRY_VERIFY(!pv->loading());
        const qsizetype procese = pv->toate().size();
        int decembrie = -1;
        for (int i = 0; i < pv->afisate().size(); ++i)
            if (pv->afisate().at(i).perioadaReferintaLuna == 12)
                decembrie = i;
        QVERIFY(decembrie >= 0);
        kit::ruleazaFundal(pv->_duplica(decembrie));
        auto *dup = test_fixture::dialogDeschis<DialogDuplicare>(pv, u"dialogDuplicare"_s);
        QVERIFY(dup);
        QCOMPARE(dup->inceput()->data(), std::optional(QDate(2025, 1, 15)));
        saveScreenshot(dup, u"walk_pv_duplicare"_s);
        test_fixture::apasa(dup, u"confirmaDuplicare"_s);
        QTRY_COMPARE(pv->toate().size(), procese + 1);
        saveScreenshot(m_app.face.get(), u"walk_procese_verbale"_s);
        pv->findChild<QToolButton *>(u"plusProceseVerbale"_s)->click();
        ProcesVerbalFormScreen *formPv = nullptr;
        QTRY_VERIFY((formPv = qobject_cast<ProcesVerbalFormScreen *>(top())) && !formPv->loading());
        auto *beneficiar = formPv->findChild<kit::CampCautare *>(u"clientPv"_s);
        QTest::keyClicks(beneficiar, u"Demo Consult"_s);
        beneficiar->alege(0);
        auto *contract = formPv->findChild<kit::CampCautare *>(u"contractPv"_s);
        QTest::keyClicks(contract, u"2026"_s);
        QVERIFY(!formPv->contracteOferite().isEmpty());
        contract->alege(0);
        formPv->findChild<QLineEdit *>(u"numar"_s)->setText(u"PV-9"_s);
        formPv->findChild<kit::TextCrescator *>(u"titlu"_s)->setText(u"Proces verbal de recepție martie"_s);
        formPv->findChild<QLineEdit *>(u"valoarePv"_s)->setText(u"1500,50"_s);
        saveScreenshot(m_app.face.get(), u"walk_pv_formular"_s);
        test_fixture::apasa(formPv, u"salveazaJos"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_COMPARE(pv->toate().size(), procese + 2);
        QCOMPARE(m_app.demo.server.last(u"add"_s).json.toObject().value(u"valoare_totala"_s).toDouble(), 1500.5);

        // Both libraries: one module added, one edited.
        for (const int pozitie : {8, 7}) {
            dash->selecteaza(pozitie);
            ModuleScreen *biblioteca = pozitie == 8 ? static_cast<ModuleScreen *>(dash->findChild<ModuleAdresaScreen *>())
                                                    : static_cast<ModuleScreen *>(dash->findChild<ModulePvScreen *>());
            QVERIFY(biblioteca);
            QTRY_VERIFY(!biblioteca->stare().loading);
            const qsizetype inainte = biblioteca->stare().module.size();
            kit::DialogSalvare *nou = biblioteca->_formular(std::nullopt);
            QTRY_VERIFY(nou->isVisible());
            nou->findChild<QLineEdit *>(u"titluModul"_s)->setText(u"Semnături"_s);
            nou->butonSalveaza()->click();
            QTRY_COMPARE(biblioteca->stare().module.size(), inainte + 1);
            kit::DialogSalvare *editat = biblioteca->_formular(biblioteca->stare().module.at(0));
            QTRY_VERIFY(editat->isVisible());
            editat->findChild<QLineEdit *>(u"titluModul"_s)->setText(u"Antet (revizuit)"_s);
            saveScreenshot(editat, pozitie == 8 ? u"walk_module_adrese_formular"_s : u"walk_module_pv_formular"_s);
            editat->butonSalveaza()->click();
            QTRY_VERIFY(!biblioteca->findChild<kit::DialogSalvare *>());
            QTRY_COMPARE(biblioteca->afisate().at(0).titlu, u"Antet (revizuit)"_s);
        }
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkContracteBibliotecaGlobala()
    {
        platform::FakeFileDialogs dialoguri;
        contracte::FilePickerHelper::setDialogsForTests(&dialoguri);
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise << url.toLocalFile();
            return true;
        });
        const auto curata = qScopeGuard([] {
            contracte::FilePickerHelper::setDialogsForTests(nullptr);
            platform::setUrlOpenerForTests({});
        });
        QTemporaryDir dir;
        const auto intra = [this](const QString &utilizator) -> DashboardScreen * {
            if (!await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                  Veridan3Mod::secretar)))
                return nullptr;
            if (!QTest::qWaitFor([this] { return top()->objectName() == u"meniuScreen"; }, 10000))
                return nullptr;
            routerProvider().push(u"/contracte"_s);
            auto *entry = qobject_cast<ContracteModuleEntry *>(top());
            if (!entry || !QTest::qWaitFor([entry] { return entry->dashboard() != nullptr; }, 10000))
                return nullptr;
            return entry->dashboard();
        };
        const auto randCuId = [](QWidget *root, const QString &nume, qint64 id) -> QWidget * {
            for (QWidget *w : root->findChildren<QWidget *>(nume))
                if (w->property("templateId").toLongLong() == id)
                    return w;
            return nullptr;
        };

        DashboardScreen *dash = intra(u"secretar"_s);
        QVERIFY(dash);
        dash->selecteaza(9);
        auto *lib = dash->findChild<TemplateLibraryScreen *>();
        QVERIFY(lib);
        QTRY_VERIFY(!lib->loading());
        QTRY_VERIFY(randCuId(lib, u"randTemplateGlobal"_s, 4) && randCuId(lib, u"randTemplateGlobal"_s, 4)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_biblioteca_globala"_s);
        test_fixture::apasa(lib, u"chip_decizie"_s);
        QTRY_COMPARE(lib->findChildren<kit::CardPliabil *>(u"sectiuneCategorie"_s).size(), 1);
        test_fixture::apasa(randCuId(lib, u"randTemplateGlobal"_s, 4), u"adaugaInBiblioteca"_s);
        QTRY_VERIFY(!lib->loading() && randCuId(lib, u"randTemplateGlobal"_s, 4)
                    && randCuId(lib, u"randTemplateGlobal"_s, 4)->findChild<QWidget *>(u"dejaInBiblioteca"_s));
        dialoguri.pathAnswers = {dir.filePath(u"decizie.docx"_s)};
        test_fixture::apasa(randCuId(lib, u"randTemplateGlobal"_s, 4), u"descarcaGlobal"_s);
        QTRY_VERIFY(QFile::exists(dir.filePath(u"decizie.docx"_s)));
        test_fixture::apasa(lib, u"chipToate"_s);
        QTest::mouseClick(randCuId(lib, u"randTemplateGlobal"_s, 1), Qt::LeftButton, {}, QPoint(5, 5));
        QDialog *detalii = test_fixture::dialogDeschis(lib, u"detaliiTemplate"_s);
        QVERIFY(detalii);
        saveScreenshot(detalii, u"walk_contracte_biblioteca_detalii"_s);
        test_fixture::apasa(detalii, u"inchide"_s);

        dash->selecteaza(10);
        auto *bib = dash->findChild<BibliotecaMeaScreen *>();
        QVERIFY(bib);
        QTRY_VERIFY(!bib->loading());
        QTRY_VERIFY(randCuId(bib, u"randTemplate"_s, 10) && randCuId(bib, u"randTemplate"_s, 10)->isVisible());
        test_fixture::apasa(randCuId(bib, u"randTemplate"_s, 10), u"folosesteTemplate"_s);
        auto *gen = test_fixture::dialogDeschis<contracte::DialogGenerareDocument>(bib, u"dialogGenerare"_s);
        QVERIFY(gen);
        test_fixture::apasa(gen, u"selecteazaClient"_s);
        auto *picker = test_fixture::dialogDeschis<contracte::PickerClientDialog>(gen, u"pickerClient"_s);
        QVERIFY(picker);
        QTRY_VERIFY(picker->findChild<QWidget *>(u"randClient"_s) && picker->findChild<QWidget *>(u"randClient"_s)->isVisible());
        saveScreenshot(picker, u"walk_contracte_picker_client"_s);
        QTest::keyClicks(picker->findChild<QLineEdit *>(u"cautarePicker"_s), u"dobre"_s);
        QTRY_COMPARE(picker->afisati().size(), 1);
        QTest::mouseClick(picker->findChild<QWidget *>(u"randClient"_s), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(gen->client().has_value());
        gen->findChild<QLineEdit *>(u"manual_nr_inregistrare"_s)->setText(u"120"_s);
        saveScreenshot(gen, u"walk_contracte_generare_document"_s);
        test_fixture::apasa(gen, u"genereaza"_s);
        QTRY_COMPARE(deschise.size(), 1);

        dash->selecteaza(11);
        auto *docs = dash->findChild<DocumenteMeleScreen *>();
        QVERIFY(docs);
        QTRY_VERIFY(!docs->loading());
        QTRY_VERIFY(std::any_of(docs->documente().cbegin(), docs->documente().cend(),
                                [](const contracte::DocumentMeu &d) { return d.numarDocument == u"120"_s; }));

        Contract cim;
        for (const Contract &c : await(contracte::ContracteService::getContracte()).items)
            if (c.numarContract == u"15/2026")
                cim = c;
        QVERIFY(cim.id);
        const quint64 cheie = routerProvider().pushPage([cim](QWidget *p) { return new GenereazaDocumentScreen(cim, p); });
        auto *wizard = qobject_cast<GenereazaDocumentScreen *>(top());
        QVERIFY(wizard);
        QTRY_VERIFY(!wizard->loading());
        saveScreenshot(m_app.face.get(), u"walk_contracte_genereaza_pas1"_s);
        std::optional<PageResult> rezultat;
        routerProvider().whenClosed(cheie, dash, [&rezultat](PageResult r) { rezultat = r; });
        QTest::mouseClick(randCuId(wizard, u"cardTemplateContract"_s, 10), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(wizard->pas(), 2);
        QTRY_VERIFY(wizard->findChild<QLineEdit *>(u"camp_nume_salariat"_s)
                    && wizard->findChild<QLineEdit *>(u"camp_nume_salariat"_s)->isVisible());
        saveScreenshot(m_app.face.get(), u"walk_contracte_genereaza_pas2"_s);
        test_fixture::apasa(wizard, u"genereazaSalveaza"_s);
        QTRY_VERIFY(rezultat.has_value());
        QVERIFY(rezultat->has_value() && (*rezultat)->toBool());
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());

        dash = intra(u"firma"_s);
        QVERIFY(dash);
        dash->selecteaza(9);
        lib = dash->findChild<TemplateLibraryScreen *>();
        QVERIFY(lib);
        QTRY_VERIFY(!lib->loading());
        QTRY_VERIFY(lib->findChild<QToolButton *>(u"gestionareBiblioteca"_s)->isVisible());
        lib->findChild<QToolButton *>(u"gestionareBiblioteca"_s)->click();
        QTRY_VERIFY(qobject_cast<TemplateAdminScreen *>(top()));
        auto *admin = qobject_cast<TemplateAdminScreen *>(top());
        QTRY_VERIFY(!admin->loading());
        const qsizetype inainte = admin->templateuri().size();
        saveScreenshot(m_app.face.get(), u"walk_contracte_admin_template"_s);
        test_fixture::apasa(admin, u"adaugaTemplateGlobal"_s);
        auto *form = test_fixture::dialogDeschis<FormularTemplateDialog>(admin, u"formularTemplateGlobal"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"denumireGlobal"_s)->setText(u"Cerere de transfer"_s);
        dialoguri.openAnswers = {{platform::PickedFile{QString(), u"transfer.docx"_s, "PK transfer"}}};
        test_fixture::apasa(form, u"alegeFisierGlobal"_s);
        saveScreenshot(form, u"walk_contracte_admin_formular"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        QTRY_COMPARE(admin->templateuri().size(), inainte + 1);
        const qint64 nou = admin->templateuri().constLast().id;
        test_fixture::apasa(randCuId(admin, u"cardTemplateGlobal"_s, nou), u"editeazaGlobal"_s);
        form = test_fixture::dialogDeschis<FormularTemplateDialog>(admin, u"formularTemplateGlobal"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"tagsGlobal"_s)->setText(u"transfer, elev"_s);
        test_fixture::apasa(form, u"salveaza"_s);
        QTRY_VERIFY(!admin->loading() && admin->templateuri().constLast().tags == u"transfer, elev"_s);
        test_fixture::apasa(randCuId(admin, u"cardTemplateGlobal"_s, nou), u"stergeGlobal"_s);
        auto *confirm = test_fixture::dialogDeschis<QMessageBox>(admin, u"confirmaStergereGlobal"_s);
        QVERIFY(confirm);
        test_fixture::apasa(confirm, u"confirma"_s);
        QTRY_COMPARE(admin->templateuri().size(), inainte);
        routerProvider().pop();
        QTRY_VERIFY(top()->findChild<TemplateLibraryScreen *>() == lib);
        QTRY_VERIFY(!lib->loading());
        test_fixture::apasa(dash, u"iesireDash"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkMruRegistruUnitati()
    {
        // The inspector creates a unit, gives it structures and its account, then takes it
        // out of use and back; the list then shows it chosen.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(1);
        MruIncadrariPanel *inc = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((inc = mru->findChild<MruIncadrariPanel *>()) && !inc->stare().incarcare, 10000);
        const auto alege = [](QWidget *root, const QString &nume, int id) {
            auto *a = root->findChild<mru_formular::Alegere *>(nume);
            const int i = a->combo()->findData(id);
            a->combo()->setCurrentIndex(i);
            Q_EMIT a->combo()->activated(i);
        };
        const auto snack = [this]() -> QString {
            const QList<kit::SnackBar *> bare = m_app.face->window()->findChildren<kit::SnackBar *>();
            return bare.isEmpty() ? QString() : bare.constLast()->text();
        };
        test_fixture::apasa(inc, u"mru_unitate_noua"_s);
        MruUnitateDialog *d = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((d = m_app.face->window()->findChild<MruUnitateDialog *>()) != nullptr
                                     && !d->tabDate()->stare().incarcare,
                                 10000);
        TabDateUnitate *date = d->tabDate();
        date->camp(u"UNITATEA_PJ"_s)->setText(u"Școala Gimnazială Nr. 20 Demo"_s);
        date->camp(u"siiir"_s)->setText(u"1261100120"_s);
        date->camp(u"email"_s)->setText(u"scoala20@demo.ro"_s);
        alege(date, u"alegere_mediul"_s, 1);
        alege(date, u"alegere_finantare"_s, 1);
        test_fixture::apasa(date, u"salveaza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(d->findChild<QWidget *>(u"mru_unitate_creata"_s) && !date->stare().ocupat, 10000);
        const int id = d->id().value_or(0);
        QVERIFY(id > 0);
        QVERIFY(d->findChild<QWidget *>(u"mru_unitate_creata"_s)->findChild<QLabel *>()->text().contains(
            u"dd"_s + QString::number(id)));
        QTRY_VERIFY_WITH_TIMEOUT(d->findChild<QWidget *>(u"panouStare"_s), 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_unitate_noua"_s);

        // Three structures, one made invalid and valid again.
        d->taburi()->setCurrentIndex(1);
        TabStructuri *st = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((st = qobject_cast<TabStructuri *>(d->pagina(1))) && !st->stare().incarcare, 10000);
        for (const QString &nume : {u"Școala Gimnazială Nr. 20 Demo"_s, u"Grădinița Nr. 20 Demo"_s,
                                    u"Școala Primară Nr. 20 Valea"_s}) {
            const qsizetype inainte = st->stare().structuri.size();
            test_fixture::apasa(st, u"adaugaStructura"_s);
            auto *f = test_fixture::dialogDeschis<StructuraDialog>(st, u"structuraDialog"_s);
            QVERIFY(f);
            f->camp(u"Denumire"_s)->setText(nume);
            f->camp(u"Cod_siiir"_s)->setText(u"12611001"_s + QString::number(20 + inainte));
            for (const QString &k : {u"Statut"_s, u"Mod_functionare"_s, u"Forma_de_finantare"_s,
                                     u"Forma_de_proprietate"_s})
                alege(f, u"alegere_"_s + k, 1);
            test_fixture::apasa(f, u"salveaza"_s);
            QTRY_VERIFY_WITH_TIMEOUT(!st->stare().incarcare && st->stare().structuri.size() == inainte + 1, 10000);
        }
        QCOMPARE(st->findChild<QLabel *>(u"totalStructuri"_s)->text(), u"3 structuri"_s);
        const QString prima = u"structura_"_s + QString::number(st->stare().structuri.at(1).value(u"is_structuri"_s).toInt());
        test_fixture::apasa(st->findChild<QWidget *>(prima), u"invalideaza"_s);
        test_fixture::apasa(test_fixture::dialogDeschis(st, u"confirmaActiune"_s), u"confirma"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!st->stare().incarcare && st->findChild<QWidget *>(prima)
                                     && st->findChild<QWidget *>(prima)->findChild<QToolButton *>(u"reactiveaza"_s),
                                 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_structuri"_s);
        test_fixture::apasa(st->findChild<QWidget *>(prima), u"reactiveaza"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!st->stare().incarcare && st->findChild<QWidget *>(prima)
                                     && st->findChild<QWidget *>(prima)->findChild<QToolButton *>(u"invalideaza"_s),
                                 10000);

        // The account: an empty password keeps it, three letters are refused.
        d->taburi()->setCurrentIndex(2);
        TabContUnitate *cont = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((cont = qobject_cast<TabContUnitate *>(d->pagina(2))) && !cont->stare().incarcare,
                                 10000);
        QVERIFY(cont->stare().exista);
        cont->camp(u"numele"_s)->setText(u"Popescu"_s);
        cont->camp(u"parola_noua"_s)->setText(u"abc"_s);
        test_fixture::apasa(cont, u"salveaza"_s);
        QCOMPARE(cont->camp(u"parola_noua"_s)->eroare(), u"Minimum 4 caractere"_s);
        cont->camp(u"parola_noua"_s)->setText(QString());
        test_fixture::apasa(cont, u"salveaza"_s);
        QTRY_COMPARE_WITH_TIMEOUT(snack(), u"Contul unității a fost salvat."_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!cont->stare().ocupat && net::HttpClient::requestsInFlight() == 0, 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_cont"_s);

        // Out of use with its structures, then back with them.
        d->taburi()->setCurrentIndex(0);
        test_fixture::apasa(date, u"mru_invalideaza_unitatea"_s);
        test_fixture::apasa(test_fixture::dialogDeschis(date, u"intrebareUnitate"_s), u"confirma"_s);
        QTRY_COMPARE_WITH_TIMEOUT(snack(), u"Unitatea a fost trecută ca invalidă, împreună cu 3 structuri."_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(date->findChild<QPushButton *>(u"mru_reactiveaza_unitatea"_s) && !date->stare().ocupat,
                                 10000);
        test_fixture::apasa(date, u"mru_reactiveaza_unitatea"_s);
        QDialog *q = test_fixture::dialogDeschis(date, u"intrebareUnitate"_s);
        QVERIFY(q && q->findChild<QCheckBox *>(u"cuStructuri"_s)->isChecked());
        saveScreenshot(q, u"walk_mru_reactivare"_s);
        test_fixture::apasa(q, u"confirma"_s);
        QTRY_COMPARE_WITH_TIMEOUT(snack(), u"Unitatea a fost reactivată (și 3 structuri)."_s, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!date->stare().ocupat && net::HttpClient::requestsInFlight() == 0, 10000);

        d->findChild<QToolButton *>(u"inchide"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(inc->stare().ales, std::optional<int>(id), 10000);
        QTRY_VERIFY(inc->findChild<kit::CardClic *>(u"unitate_"_s + QString::number(id)));
        QTRY_VERIFY_WITH_TIMEOUT(inc->ecranIncadrare() && !inc->ecranIncadrare()->stare().incarcare, 10000);
        saveScreenshot(m_app.face.get(), u"walk_mru_unitate_aleasa"_s);
        awaitVoid(authProvider().logout());
    }

    void walkActeComenzi()
    {
        // The secretary orders forms and sends one; the inspectorate locks the sent ones.
        const QJsonObject docActe = m_app.demo.server.store().document(u"acte_comenzi"_s);
        platform::FakePrintDialog tipar;
        platform::setPrintDialogForTests(&tipar);
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto restaurare = qScopeGuard([&] {
            platform::setPrintDialogForTests(nullptr);
            platform::setUrlOpenerForTests({});
            m_app.demo.server.store().setDocument(u"acte_comenzi"_s, docActe);
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        routerProvider().push(u"/grup-isj"_s);
        click(u"menu_acte_comenzi"_s);
        QTRY_COMPARE(top()->objectName(), u"acteComenziScreen"_s);
        auto *acte = qobject_cast<ActeComenziScreen *>(top());
        QTRY_VERIFY(!acte->stare().incarcare && acte->findChild<QWidget *>(u"tabelComenzi"_s));
        saveScreenshot(m_app.face.get(), u"walk_acte_comenzi"_s);
        click(u"comandaNoua"_s);
        auto *f = test_fixture::dialogDeschis<FormularComanda>(acte, u"formularComanda"_s);
        QVERIFY(f);
        auto *promotia = f->findChild<QComboBox *>(u"promotia"_s);
        promotia->setCurrentIndex(1);
        Q_EMIT promotia->activated(1);
        auto *tip = f->findChild<QLineEdit *>(u"tip"_s);
        tip->setText(u"Diplomă de bacalaureat"_s);   // key clicks carry ASCII only
        tip->completer()->popup()->hide();
        QTest::keyClicks(f->findChild<QLineEdit *>(u"numarul"_s), u"75"_s);
        saveScreenshot(f, u"walk_acte_comenzi_formular"_s);
        f->findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(acte->stare().mesaj, u"Comanda a fost adăugată."_s);
        QTRY_VERIFY(top()->findChild<QCheckBox *>(u"blocat_10"_s));
        click(u"blocat_10"_s);
        QTRY_COMPARE(acte->stare().mesaj, u"Comanda 2026 — Diplomă de bacalaureat este blocată."_s);
        click(u"tiparire"_s);
        QCOMPARE(tipar.jobs.size(), 1);
        click(u"exportExcel"_s);
        QCOMPARE(deschise.size(), 1);
        QVERIFY(deschise.first().endsWith(u"Acte_de_studiu_comenzi.xlsx"_s));
        click(u"appBarInapoi"_s);
        QTRY_COMPARE(top()->objectName(), u"meniuGrupScreen"_s);

        QVERIFY(await(authProvider().loginDirect(u"isjadmin"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::isjAdmin)));
        routerProvider().push(u"/isj-admin"_s);
        QTRY_COMPARE(top()->objectName(), u"isjAdminHubScreen"_s);
        auto *hub = qobject_cast<IsjAdminHubScreen *>(top());
        hub->taburi()->setCurrentIndex(4);
        IsjActeComenziScreen *isj = nullptr;
        QTRY_VERIFY((isj = qobject_cast<IsjActeComenziScreen *>(hub->continut())) && isj->stare().comenzi);
        QTRY_VERIFY(isj->findChild<QWidget *>(u"tabelComenziIsj"_s));
        saveScreenshot(m_app.face.get(), u"walk_isj_acte_comenzi"_s);
        auto *bloc = isj->findChild<QPushButton *>(u"blocheazaAfisate"_s);
        QCOMPARE(bloc->text(), u"Blochează ISJ comenzile trimise afișate (4)"_s);
        bloc->click();
        QDialog *intrebare = test_fixture::dialogDeschis(isj->window(), u"confirmaActiune"_s);
        QVERIFY(intrebare);
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_COMPARE(isj->stare().mesaj, u"Am blocat 4 comenzi."_s);
        isj->findChild<QPushButton *>(u"excelIsj"_s)->click();
        QCOMPARE(deschise.size(), 2);
        QVERIFY(deschise.last().endsWith(u"Comenzi_acte_de_studii.xlsx"_s));
        awaitVoid(authProvider().logout());
    }


    void walkMruRapoarte()
    {
        // The HR service's reports section: the catalogue, then one report read.
        QVERIFY(await(authProvider().loginDirect(u"mru"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::mru)));
        routerProvider().push(u"/mru"_s);
        QTRY_COMPARE(top()->objectName(), u"mruScreen"_s);
        auto *mru = qobject_cast<MruScreen *>(top());
        QTRY_VERIFY_WITH_TIMEOUT(mru->stare().rezultate.has_value(), 10000);
        mru->findChild<QListWidget *>(u"rail"_s)->setCurrentRow(3);
        MruRapoartePanel *panou = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panou = mru->findChild<MruRapoartePanel *>()) && !panou->stare().catalog.isEmpty(),
                                 10000);
        QTRY_VERIFY(panou->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s));
        QTest::mouseClick(panou->findChild<kit::CardClic *>(u"raport_cadre_varsta"_s), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(panou->vizualizare() && !panou->vizualizare()->stare().incarca, 10000);
        QVERIFY(!panou->vizualizare()->stare().eroare);
        saveScreenshot(m_app.face.get(), u"walk_mru_rapoarte"_s);
    }

    void walkAdresePvDetalii()
    {
        // The firm attaches modules to a letter and orders them, previews it with the client's
        // data, edits, saves, signs and prints it; saves a draft minutes (then "Finalizat"),
        // prints the three-page one and exports both to Word.
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto curata = qScopeGuard([] { platform::setUrlOpenerForTests({}); });
        if (authProvider().state().session)
            awaitVoid(authProvider().logout());
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::secretar)));
        QTRY_COMPARE(top()->objectName(), u"meniuScreen"_s);
        routerProvider().push(u"/contracte"_s);
        auto *entry = qobject_cast<ContracteModuleEntry *>(top());
        QVERIFY(entry);
        QTRY_VERIFY(entry->dashboard());
        DashboardScreen *dash = entry->dashboard();
        const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
        const auto pastreaza = [&dir](const QString &cale) {
            if (!dir.isEmpty())
                QFile::copy(cale, QDir(dir).filePath(u"walk_"_s + QFileInfo(cale).fileName()));
        };

        dash->selecteaza(2);
        auto *adrese = dash->findChild<AdreseListScreen *>();
        QVERIFY(adrese);
        QTRY_VERIFY(!adrese->loading());
        test_fixture::apasa(adrese, u"chip_toate"_s);
        int rand = -1;
        for (int i = 0; i < adrese->afisate().size(); ++i)
            if (adrese->afisate().at(i).numarAdresa == u"AB-10")
                rand = i;
        QVERIFY(rand >= 0);
        kit::ruleazaFundal(adrese->_deschide(rand));
        AdresaDetailScreen *adresa = nullptr;
        QTRY_VERIFY((adresa = qobject_cast<AdresaDetailScreen *>(top())) && !adresa->module()->incarca());
        saveScreenshot(m_app.face.get(), u"walk_adresa_detalii"_s);
        adresa->taburi()->setCurrentIndex(1);
        for (int i = 0; i < 2; ++i) {
            test_fixture::apasa(adresa, u"adaugaModul"_s);
            auto *dialog = test_fixture::dialogDeschis<QDialog>(adresa, u"dialogAdaugaModul"_s);
            QVERIFY(dialog);
            if (i == 0)
                saveScreenshot(dialog, u"walk_adresa_adauga_modul"_s);
            auto *candidati = dialog->findChild<QListWidget *>(u"candidatiModul"_s);
            Q_EMIT candidati->itemClicked(candidati->item(0));
            QTRY_VERIFY(!adresa->module()->incarca() && adresa->moduleAtasate().size() == i + 1);
        }
        // Dragged: the closing formula first, the request awaited.
        const int trimiteri = m_app.demo.server.count(u"set_module"_s);
        adresa->module()->lista()->model()->moveRow({}, 1, {}, 0);
        QTRY_COMPARE(m_app.demo.server.count(u"set_module"_s), trimiteri + 1);
        QCOMPARE(adresa->moduleAtasate().first().value(u"titlu"_s).toString(), u"Formulă de încheiere"_s);
        saveScreenshot(m_app.face.get(), u"walk_adresa_module"_s);

        test_fixture::apasa(adresa, u"vizionareDocument"_s);
        AdresaPreviewScreen *previewAdresa = nullptr;
        QTRY_VERIFY((previewAdresa = qobject_cast<AdresaPreviewScreen *>(top())) && !previewAdresa->stare().loading);
        QVERIFY(previewAdresa->moduleEditate().at(1).value(u"continut"_s).toString().startsWith(
            u"Către Asociația Părinților Exemplu\nNr. AB-10 din 20.02.2025"_s));
        previewAdresa->findChild<QLineEdit *>(u"semnatar"_s)->setText(u"Maria Ionescu"_s);
        previewAdresa->campuri().first()->setText(previewAdresa->campuri().first()->text() + u" Cu stimă."_s);
        awaitVoid(previewAdresa->_salveaza());
        QCOMPARE(previewAdresa->textStatus(), u"Salvat"_s);
        QTRY_VERIFY(previewAdresa->semnatura() && previewAdresa->stampila());
        previewAdresa->_comuta(u"semnatura"_s);
        previewAdresa->_comuta(u"stampila"_s);
        saveScreenshot(m_app.face.get(), u"walk_adresa_preview"_s);
        const QString pdfAdresa = previewAdresa->_printeaza();
        QCOMPARE(QFileInfo(pdfAdresa).fileName(), u"Adresa_AB-10.pdf"_s);
        QCOMPARE(deschise, QStringList{pdfAdresa});
        pastreaza(pdfAdresa);
        const QString wordAdresa = previewAdresa->_exportaWord();
        QCOMPARE(QFileInfo(wordAdresa).fileName(), u"Adresa_AB-10.docx"_s);
        QCOMPARE(deschise.size(), 1);
        routerProvider().pop();
        QTRY_VERIFY(top() == adresa);
        // Edited and saved in its form: the letter's page closes with it and the list reloads.
        test_fixture::apasa(adresa, u"editeazaDocument"_s);
        AdresaFormScreen *formAdresa = nullptr;
        QTRY_VERIFY((formAdresa = qobject_cast<AdresaFormScreen *>(top())) && !formAdresa->loading());
        const int citiri = m_app.demo.server.count(u"list"_s);
        test_fixture::apasa(formAdresa, u"salveazaJos"_s);
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        QTRY_VERIFY(m_app.demo.server.count(u"list"_s) > citiri && !adrese->loading());

        // Minutes: the draft saved becomes "Finalizat"; the long one printed over three pages.
        dash->selecteaza(1);
        auto *pv = dash->findChild<ProceseVerbaleListScreen *>();
        QVERIFY(pv);
        QTRY_VERIFY(!pv->loading());
        const auto randPv = [pv](const QString &numar) {
            for (int i = 0; i < pv->afisate().size(); ++i)
                if (pv->afisate().at(i).numarPv == numar)
                    return i;
            return -1;
        };
        QVERIFY(randPv(u"PV-1"_s) >= 0);
        QCOMPARE(pv->afisate().at(randPv(u"PV-1"_s)).status, u"draft"_s);
        kit::ruleazaFundal(pv->_deschide(randPv(u"PV-1"_s)));
        ProcesVerbalDetailScreen *detaliuPv = nullptr;
        QTRY_VERIFY((detaliuPv = qobject_cast<ProcesVerbalDetailScreen *>(top())) && !detaliuPv->module()->incarca());
        saveScreenshot(m_app.face.get(), u"walk_pv_detalii"_s);
        test_fixture::apasa(detaliuPv, u"vizionareDocument"_s);
        ProcesVerbalPreviewScreen *previewPv = nullptr;
        QTRY_VERIFY((previewPv = qobject_cast<ProcesVerbalPreviewScreen *>(top())) && !previewPv->stare().loading);
        QCOMPARE(previewPv->semnatari().beneficiar, u"Demo Consult SRL"_s);
        awaitVoid(previewPv->_salveaza());
        QCOMPARE(previewPv->procesVerbal().status, u"finalizat"_s);
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliuPv);
        routerProvider().pop();
        QTRY_VERIFY(!pv->loading() && randPv(u"PV-1"_s) >= 0
                    && pv->afisate().at(randPv(u"PV-1"_s)).status == u"finalizat"_s);
        QCOMPARE(ProcesVerbal::statusLabel(pv->afisate().at(randPv(u"PV-1"_s)).status), u"Finalizat"_s);
        saveScreenshot(m_app.face.get(), u"walk_pv_finalizat"_s);

        kit::ruleazaFundal(pv->_deschide(randPv(u"3"_s)));
        QTRY_VERIFY((detaliuPv = qobject_cast<ProcesVerbalDetailScreen *>(top())) && !detaliuPv->module()->incarca());
        test_fixture::apasa(detaliuPv, u"vizionareDocument"_s);
        QTRY_VERIFY((previewPv = qobject_cast<ProcesVerbalPreviewScreen *>(top())) && !previewPv->stare().loading);
        QTRY_VERIFY(previewPv->stampila());
        previewPv->_comuta(u"stampila"_s);
        saveScreenshot(m_app.face.get(), u"walk_pv_preview"_s);
        pdf::Document trei;
        contracte::construiestePdfPv(trei, previewPv->documentPdf());
        const pdf::LayoutInfo info = trei.layout(pdf::Document::Record::Items);
        QCOMPARE(info.pageCount, 3);
        QVERIFY(info.pageText(2).startsWith(u"PV nr. 3"_s));
        QVERIFY(info.pageText(3).contains(u"Pagina 3 din 3"_s));
        const QString pdfPv = previewPv->_printeaza();
        QCOMPARE(QFileInfo(pdfPv).fileName(), u"PV_3.pdf"_s);
        QCOMPARE(deschise.last(), pdfPv);
        pastreaza(pdfPv);
        QCOMPARE(QFileInfo(previewPv->_exportaWord()).fileName(), u"PV_3.docx"_s);
        routerProvider().pop();
        QTRY_VERIFY(top() == detaliuPv);
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"contracteModuleEntry"_s);
        awaitVoid(authProvider().logout());
    }

    void walkScim()
    {
        // The secretary browses the SCIM library, searches, reads a detail, opens a ready template
        // (the default application stands in) and saves the unit's settings and the header.
        const QJsonObject docScim = m_app.demo.server.store().document(u"scim"_s);
        const QJsonObject docContracte = m_app.demo.server.store().document(u"contracte"_s);
        const QJsonObject docFm = m_app.demo.server.store().document(u"foi_matricole"_s);
        QTemporaryDir temporar;
        WordEditor::setTempDirForTests(temporar.path());
        platform::setProgramProbeForTests([](const QString &) { return false; });
        QStringList deschise;
        platform::setUrlOpenerForTests([&deschise](const QUrl &url) {
            deschise.append(url.toLocalFile());
            return true;
        });
        const auto restaurare = qScopeGuard([&] {
            WordEditor::setTempDirForTests({});
            platform::setProgramProbeForTests({});
            platform::setUrlOpenerForTests({});
            m_app.demo.server.store().setDocument(u"scim"_s, docScim);
            m_app.demo.server.store().setDocument(u"contracte"_s, docContracte);
            m_app.demo.server.store().setDocument(u"foi_matricole"_s, docFm);
        });
        m_app.reset();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        QTRY_VERIFY(top()->findChild<QWidget *>(u"menu_scim"_s));
        QTest::mouseClick(top()->findChild<QWidget *>(u"menu_scim"_s), Qt::LeftButton);
        QTRY_COMPARE(routerProvider().location(), u"/scim"_s);
        auto *scimEcran = qobject_cast<ScimScreen *>(top());
        QVERIFY(scimEcran);
        QTRY_VERIFY(!scimEcran->stare().loading && scimEcran->stare().categorieSelectata
                    && !scimEcran->stare().templateIncarcare);
        saveScreenshot(m_app.face.get(), u"walk_scim"_s);
        for (QPushButton *b : scimEcran->findChildren<QPushButton *>(u"chipCompartiment"_s))
            if (b->property("idCompartiment").toInt() == 2)
                QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY(scimEcran->stare().categorieSelectata == 20 && !scimEcran->stare().templateIncarcare);
        saveScreenshot(m_app.face.get(), u"walk_scim_management"_s);

        QTest::keyClicks(scimEcran->campCautare(), u"decizie"_s);
        QTRY_VERIFY(scimEcran->stare().modCautare && !scimEcran->stare().cautareIncarcare);
        QTRY_VERIFY(!scimEcran->findChildren<QWidget *>(u"breadcrumb"_s).isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_scim_cautare"_s);
        kit::CardClic *rand = nullptr;
        for (kit::CardClic *c : scimEcran->findChildren<kit::CardClic *>(u"randTemplate"_s))
            if (c->property("idTemplate").toInt() == 101)
                rand = c;
        QVERIFY(rand);
        QTest::mouseClick(rand, Qt::LeftButton);
        QDialog *detaliu = test_fixture::dialogDeschis(scimEcran, u"detaliuTemplate"_s);
        QVERIFY(detaliu);
        QTest::qWait(50);
        saveScreenshot(detaliu, u"walk_scim_detaliu"_s);
        detaliu->findChild<QPushButton *>(u"deschideDinDetaliu"_s)->click();
        QTRY_COMPARE(deschise.size(), 1);
        QVERIFY(deschise.constFirst().endsWith(u".docx"_s));
        QTRY_VERIFY(scimEcran->stare().deschise.isEmpty());
        saveScreenshot(m_app.face.get(), u"walk_scim_deschis"_s);
        scimEcran->campCautare()->clear();
        QTRY_VERIFY(!scimEcran->stare().modCautare);

        click(u"butonDateUnitate"_s);
        auto *date = test_fixture::dialogDeschis<_DialogDateUnitate>(scimEcran, u"dialogDateUnitate"_s);
        QVERIFY(date);
        QTRY_VERIFY(!date->incarca());
        date->findChild<QPushButton *>(u"nivel_liceal"_s)->click();
        saveScreenshot(date, u"walk_scim_date_unitate"_s);
        const int incarcari = m_app.demo.server.count(u"scim_compartimente"_s);
        date->butonSalveaza()->click();
        QTRY_VERIFY(scimEcran->stare().setari.has_value());
        QTRY_VERIFY(m_app.demo.server.count(u"scim_compartimente"_s) > incarcari && !scimEcran->stare().loading
                    && scimEcran->stare().categorieSelectata && !scimEcran->stare().templateIncarcare);
        QCOMPARE(m_app.demo.server.last(u"scim_unitate_setari_salveaza"_s).json.toObject().value(u"niveluri"_s).toArray(),
                 QJsonArray{u"liceal"_s});
        saveScreenshot(m_app.face.get(), u"walk_scim_dupa_setari"_s);

        click(u"butonAntet"_s);
        auto *antet = test_fixture::dialogDeschis<_DialogAntetDocumente>(scimEcran, u"dialogAntetDocumente"_s);
        QVERIFY(antet);
        QTRY_VERIFY(!antet->incarca());
        antet->findChild<QLineEdit *>(u"telefon"_s)->setText(u"0234 111 222"_s);
        antet->findChild<QLineEdit *>(u"secretar"_s)->setText(u"Popescu Maria"_s);
        saveScreenshot(antet, u"walk_scim_antet"_s);
        antet->butonSalveaza()->click();
        QTRY_COMPARE(m_app.demo.server.count(u"fm_date_suplimentare_save"_s), 1);
        QTRY_VERIFY(!scimEcran->findChildren<QLabel *>(u"snack"_s).isEmpty());
        click(u"appBarInapoi"_s);
        QTRY_COMPARE(routerProvider().location(), u"/meniu"_s);
        awaitVoid(authProvider().logout());
    }

    void walkCantinaRapoarte()
    {
        QList<QUrl> deschise;
        const auto refaceRapoarte = refaceCantinaWalk();
        intraInCantinaWalk(deschise, u"Rapoarte"_s);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(top()->objectName(), u"cantinaRapoarteScreen"_s);
        auto *rapoarte = qobject_cast<CantinaRapoarteScreen *>(top());
        QCOMPARE(rapoarte->findChild<QPushButton *>(u"deLa"_s)->text(), u"01.12.2026"_s);

        // Last month, picked in the calendar.
        for (const auto &[camp, zi] : {std::pair{u"deLa"_s, QDate(2026, 11, 1)}, std::pair{u"panaLa"_s, QDate(2026, 11, 30)}}) {
            rapoarte->findChild<QPushButton *>(camp)->click();
            auto *picker = test_fixture::dialogDeschis<kit::DialogData>(rapoarte, u"alegeData"_s);
            QVERIFY(picker);
            picker->camp()->setData(zi);
            picker->findChild<QAbstractButton *>(u"ok"_s)->click();
            QTRY_VERIFY(!picker->isVisible());
        }
        QTRY_COMPARE(rapoarte->stare().panaLa, u"2026-11-30"_s);
        saveScreenshot(m_app.face.get(), u"walk_cantina_rapoarte"_s);
        const auto cardRapoarteWalk = [rapoarte](const QString &titlu) -> kit::CardClic * {
            for (kit::CardClic *c : rapoarte->carduri())
                if (c->property("titlu").toString() == titlu)
                    return c;
            return nullptr;
        };
        const QDir descarcari(platform::downloadsOrTemporaryFolder());
        QSignalSpy terminat(rapoarte, &CantinaRapoarteScreen::raportTerminat);
        const QList<std::pair<QString, QString>> deRulat{
            {u"Registru de casă (cod 14-4-7A)"_s, u"Registru_casa_2026-11-01_2026-11-30.pdf"_s},
            {u"Registru facturi & încasări"_s, u"Registru_facturi_2026-11-01_2026-11-30.pdf"_s},
            {u"Situația stocurilor"_s, u"Stocuri.pdf"_s}};
        for (const auto &[titlu, fisier] : deRulat) {
            kit::CardClic *c = cardRapoarteWalk(titlu);
            QVERIFY2(c, qPrintable(titlu));
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, c->height() / 2));
            QVERIFY(terminat.wait(20000));
            QCOMPARE(terminat.last().at(0).toString(), descarcari.filePath(fisier));
            QVERIFY(QFileInfo::exists(descarcari.filePath(fisier)));
            QTRY_VERIFY(rapoarte->carduri().first()->isEnabled());
        }
        saveScreenshot(m_app.face.get(), u"walk_cantina_rapoarte_salvat"_s);

        // The pupils of one payer, chosen by part of its CNP.
        QTest::mouseClick(cardRapoarteWalk(u"Elevi pe plătitori (clienți)"_s), Qt::LeftButton, {}, QPoint(20, 20));
        auto *platitori = test_fixture::dialogDeschis<_ClientPickerDialog>(rapoarte, u"clientPicker"_s);
        QVERIFY(platitori);
        QTRY_VERIFY(!platitori->stare().loading);
        QTest::keyClicks(platitori->cautare(), u"vasi"_s);
        QCOMPARE(platitori->vizibili().size(), 1);
        saveScreenshot(platitori, u"walk_cantina_rapoarte_platitor"_s);
        auto *rand = platitori->findChild<kit::CardClic *>(u"clientRaport"_s);
        QVERIFY(rand);
        QTest::mouseClick(rand, Qt::LeftButton, {}, QPoint(20, 10));
        QVERIFY(terminat.wait(20000));
        QCOMPARE(QFileInfo(terminat.last().at(0).toString()).fileName(), u"Elevi_pe_clienti.pdf"_s);
        QCOMPARE(m_app.demo.server.last(u"cantina_raport_clienti_elevi"_s).json.toObject().value(u"id_client"_s).toInt(), 2);
        QCOMPARE(deschise.size(), 4);
        if (qEnvironmentVariableIsSet("VERIDAN_SCREENSHOTS"))
            for (const QString &fisier : {u"Registru_casa_2026-11-01_2026-11-30.pdf"_s,
                                          u"Registru_facturi_2026-11-01_2026-11-30.pdf"_s, u"Stocuri.pdf"_s,
                                          u"Elevi_pe_clienti.pdf"_s})
                QFile::copy(descarcari.filePath(fisier), QDir(qEnvironmentVariable("VERIDAN_SCREENSHOTS")).filePath(u"walk_"_s + fisier));
        routerProvider().pop();
        QTRY_COMPARE(top()->objectName(), u"cantinaHubScreen"_s);
        awaitVoid(authProvider().logout());
    }

    void walkContabilitate()
    {
        // The accountant signs in and lands on the register: a unit is added, then its project
        // (a stop before the start refused in the dialog), a contract keeps its invalid agency,
        // a value is renamed, a used one made invalid, a delete refused; each kind of
        // situation is read and searched, its workbook saved; then the own works.
        QTemporaryDir dosar;
        platform::FakeFileDialogs dialoguri;
        mru_lucrari::setDialoguriPentruTeste(&dialoguri);
        platform::setUrlOpenerForTests([](const QUrl &) { return true; });
        const auto curata = qScopeGuard([] {
            mru_lucrari::setDialoguriPentruTeste(nullptr);
            platform::setUrlOpenerForTests({});
        });
        click(u"rowIsj"_s);
        click(u"isjContabilitate"_s);
        auto *judet = w<QComboBox>(u"judetCombo"_s);
        judet->setCurrentIndex(judet->findData(u"dd"_s));
        Q_EMIT judet->activated(judet->currentIndex());
        type(u"userField"_s, u"contabilitate"_s);
        type(u"parolaField"_s, u"demo1234"_s);
        click(u"loginButton"_s);
        QTRY_COMPARE(routerProvider().location(), u"/contabilitate"_s);
        QTRY_COMPARE(top()->objectName(), u"contabilitateScreen"_s);
        auto *ecran = qobject_cast<ContabilitateScreen *>(top());
        ProiectePanou *panou = ecran->proiecte();
        QTRY_VERIFY_WITH_TIMEOUT(panou->unitati(), 10000);
        _UnitatiProiecte *unitati = panou->unitati();

        // A unit added is chosen at once.
        unitati->findChild<QPushButton *>(u"pro_unitate_noua"_s)->click();
        _DialogUnitate *alegere = nullptr;
        QTRY_VERIFY((alegere = ecran->findChild<_DialogUnitate *>(u"dialogUnitate"_s)) && alegere->isVisible());
        QTest::keyClicks(alegere->cautare(), u"Colegiul"_s);
        QTRY_COMPARE(alegere->findChildren<QRadioButton *>(u"unitateDeAles"_s).size(), 1);
        alegere->findChild<QRadioButton *>(u"unitateDeAles"_s)->click();
        QTRY_VERIFY(alegere->findChild<QPushButton *>(u"adaugaUnitatea"_s)->isEnabled());
        saveScreenshot(alegere, u"walk_contabilitate_unitate_noua"_s);
        alegere->findChild<QPushButton *>(u"adaugaUnitatea"_s)->click();
        QTRY_VERIFY(unitati->stare().mesaj && !unitati->stare().ocupat);
        QCOMPARE(unitati->stare().ales, std::optional<int>(505));

        // Its project: a stop before the start stays in the dialog.
        QTRY_VERIFY(unitati->findChild<QPushButton *>(u"pro_proiect_nou"_s));
        QTest::qWait(0);
        unitati->findChild<QPushButton *>(u"pro_proiect_nou"_s)->click();
        QPointer<kit::DialogSalvare> proiect;
        QTRY_VERIFY((proiect = ecran->findChild<kit::DialogSalvare *>(u"dialogProiect"_s)) && proiect->isVisible());
        QTest::keyClicks(proiect->findChild<QTextEdit *>(u"pro_denumire"_s), u"Laborator de robotica"_s);
        const auto alegeZiWalk = [&](int pozitie, QDate zi) {
            proiect->findChildren<QToolButton *>(u"alegeDataProiect"_s).at(pozitie)->click();
            kit::DialogData *picker = nullptr;
            QTRY_VERIFY((picker = [&]() -> kit::DialogData * {
                for (kit::DialogData *d : proiect->findChildren<kit::DialogData *>(u"alegeData"_s))
                    if (d->isVisible())
                        return d;
                return nullptr;
            }()));
            picker->camp()->setData(zi);
            picker->findChild<QPushButton *>(u"ok"_s)->click();
            QTRY_VERIFY(!picker->isVisible());
        };
        alegeZiWalk(0, QDate(2025, 9, 1));
        alegeZiWalk(1, QDate(2025, 8, 1));
        QTRY_COMPARE(proiect->findChildren<_CampData *>().at(1)->text(), u"2025-08-01"_s);
        proiect->findChild<QPushButton *>(u"pro_salveaza"_s)->click();
        QTRY_COMPARE(proiect->eroare(), u"Data stop este înaintea datei de start."_s);
        saveScreenshot(proiect, u"walk_contabilitate_proiect_refuzat"_s);
        alegeZiWalk(1, QDate(2026, 8, 31));
        QTRY_COMPARE(proiect->findChildren<_CampData *>().at(1)->text(), u"2026-08-31"_s);
        proiect->findChild<QPushButton *>(u"pro_salveaza"_s)->click();
        QTRY_COMPARE(proiect ? proiect->eroare() : QString(), QString());
        QTRY_VERIFY(!proiect || !proiect->isVisible());
        QTRY_COMPARE(unitati->stare().mesaj ? unitati->stare().mesaj->text : QString(),
                     u"Proiectul a fost adăugat. Adăugați contractul de finanțare."_s);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_proiect"_s);

        // A contract whose agency is no longer valid keeps it.
        unitati->alegeUnitatea(501);
        QTest::qWait(0);
        QWidget *randContract = nullptr;
        QTRY_VERIFY((randContract = [&]() -> QWidget * {
            for (QWidget *r : unitati->findChildren<QWidget *>(u"contract_102"_s))
                if (r->isVisibleTo(ecran))
                    return r;
            return nullptr;
        }()));
        randContract->findChild<QToolButton *>(u"modificaContract"_s)->click();
        QPointer<kit::DialogSalvare> contract;
        QTRY_VERIFY((contract = ecran->findChild<kit::DialogSalvare *>(u"dialogContract"_s)) && contract->isVisible());
        QCOMPARE(contract->findChild<QComboBox *>(u"pro_agent"_s)->currentText(), u"Agenția veche demo"_s);
        saveScreenshot(contract, u"walk_contabilitate_contract"_s);
        contract->findChild<QPushButton *>(u"pro_salveaza"_s)->click();
        QTRY_VERIFY(!contract || !contract->isVisible());
        QCOMPARE(m_app.demo.server.last(u"contabilitate_proiecte_contract_salveaza"_s).json.toObject().value(u"agent"_s).toInt(),
                 2);

        // The nomenclatures: a rename, a used value made invalid, a refused delete.
        panou->taburi()->setCurrentIndex(2);
        _Nomenclatoare *nom = panou->nomenclatoare();
        const auto valoare = [&](const QString &lista, int id) {
            QWidget *gasit = nullptr;
            for (QWidget *c : nom->findChildren<QWidget *>(u"lista_"_s + lista))
                if (c->isVisibleTo(ecran))
                    for (QWidget *r : c->findChildren<QWidget *>(u"valoare_"_s + QString::number(id)))
                        gasit = r;
            return gasit;
        };
        const auto editeaza = [&](const QString &lista, int id, const QString &nume, std::optional<bool> valid) {
            QTest::qWait(0);
            valoare(lista, id)->findChild<QToolButton *>(u"modificaValoare"_s)->click();
            QPointer<kit::DialogSalvare> d;
            QTRY_VERIFY((d = ecran->findChild<kit::DialogSalvare *>(u"dialogNomenclator"_s)) && d->isVisible());
            if (!nume.isEmpty())
                d->findChild<QLineEdit *>(u"nom_denumire"_s)->setText(nume);
            if (valid)
                d->findChild<QCheckBox *>(u"nom_valid"_s)->setChecked(*valid);
            d->findChild<QPushButton *>(u"nom_salveaza"_s)->click();
            QTRY_VERIFY(!d || !d->isVisible());
            QTRY_VERIFY(!nom->ocupata() && nom->mesaj() && nom->mesaj()->succes);
        };
        editeaza(u"fond"_s, 2, u"Fonduri europene (demo)"_s, std::nullopt);
        editeaza(u"agent"_s, 1, {}, false);
        // Meanwhile a unit's contract takes the local budget: the server refuses its delete.
        QJsonObject doc = m_app.demo.server.store().document(u"contabilitate"_s);
        QJsonObject nomenclatoare = doc.value(u"nomenclatoare"_s).toObject();
        QJsonObject fond = nomenclatoare.value(u"fond"_s).toObject();
        QJsonArray valori = fond.value(u"valori"_s).toArray();
        QJsonObject local = valori.at(2).toObject();
        local.insert(u"folosit"_s, 1);
        valori.replace(2, local);
        fond.insert(u"valori"_s, valori);
        nomenclatoare.insert(u"fond"_s, fond);
        doc.insert(u"nomenclatoare"_s, nomenclatoare);
        m_app.demo.server.store().setDocument(u"contabilitate"_s, doc);
        QTest::qWait(0);
        valoare(u"fond"_s, 3)->findChild<QToolButton *>(u"stergeValoare"_s)->click();
        QDialog *intrebare = nullptr;
        QTRY_VERIFY((intrebare = ecran->window()->findChild<QDialog *>(u"confirmaActiune"_s)) && intrebare->isVisible());
        intrebare->findChild<QPushButton *>(u"confirma"_s)->click();
        QTRY_VERIFY(nom->mesaj() && !nom->mesaj()->succes);
        QCOMPARE(nom->mesaj()->text, u"Valoarea „Buget local demo” este folosită în contracte și nu se poate șterge."_s);
        QCOMPARE(nom->mesaj()->zona, u"fond"_s);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_nomenclatoare"_s);

        // Each kind of situation, searched, and the workbook.
        panou->taburi()->setCurrentIndex(1);
        ProiecteSituatii *situatii = panou->situatii();
        for (const contabilitate::Fel &fel : contabilitate::feluri()) {
            situatii->alegeFelul(fel.valoare);
            QTRY_VERIFY_WITH_TIMEOUT(situatii->tabel() && situatii->tabel()->date(), 10000);
            QVERIFY(!situatii->tabel()->date()->randuri().isEmpty());
        }
        TabelSituatie *tabel = situatii->tabel();
        QTRY_VERIFY(tabel->cautare() && tabel->cautare()->isVisible());
        const QString totalToate = tabel->date()->textTotal(3);
        QTest::keyClicks(tabel->cautare(), u"cf-102"_s);
        QCOMPARE(tabel->numar()->text(), u"1 din 3 rânduri"_s);
        QVERIFY(tabel->date()->textTotal(3) != totalToate);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_situatie"_s);
        tabel->cautare()->clear();
        dialoguri.pathAnswers = {dosar.filePath(u"situatie"_s)};
        await(finishedTask(tabel->_salveazaExcel()));
        QVERIFY(QFile::exists(dosar.filePath(u"situatie.xlsx"_s)));

        // The own works, under the year choice.
        await(finishedTask(ecran->schimbaTabul(1)));
        QTRY_VERIFY_WITH_TIMEOUT(ecran->panouLucrari() && !ecran->panouLucrari()->stare().incarca, 10000);
        QTest::qWait(0);
        saveScreenshot(m_app.face.get(), u"walk_contabilitate_lucrari"_s);
        awaitVoid(authProvider().logout());
    }
};


QTEST_MAIN(TstDemoWalk)
#include "tst_demo_walk.moc"
