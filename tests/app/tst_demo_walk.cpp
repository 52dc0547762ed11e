#include "core/providers/auth_provider.h"
#include "core/providers/an_scolar_provider.h"
#include "core/router.h"
#include "platform/system/standard_folders.h"
#include "screens/administrare/clopotel_screen.h"
#include "screens/cadre/class_detail_screen.h"
#include "screens/cadre/home_cadre_screen.h"
#include "screens/cadre/statistici_clasa_screen.h"
#include "screens/cadre/student_detail_screen.h"
#include "screens/cadre_la_clase/cadre_la_clase_screen.h"
#include "screens/secretariat/secretariat_documente_dialogs.h"
#include "screens/secretariat/secretariat_documente_screen.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "screens/foi_matricole/foi_matricole_lista_screen.h"
#include "platform/ui/desktop_opener.h"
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
#include <QComboBox>
#include <QScopeGuard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QDir>
#include <QSettings>
#include <QDialog>
#include <QTableView>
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
#include <QToolButton>

using namespace Qt::StringLiterals;

// What a newcomer does in the demo: pick the demo county, the account kind and mode, type
// the demo credentials, sign in through the real sign-in screen and land on that kind's home.
class TstDemoWalk : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_app;

    QWidget *top() { return m_app.top(); }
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
        QTest::newRow("catalog") << QStringList{u"rowUnitati"_s, u"modCatalog"_s} << u"secretar"_s << u"/administrare-catalog"_s << placeholder;
        QTest::newRow("library") << QStringList{u"rowUnitati"_s, u"modBiblioteca"_s} << u"secretar"_s << u"/biblioteca"_s << placeholder;
        QTest::newRow("canteen") << QStringList{u"rowUnitati"_s, u"modCantina"_s} << u"secretar"_s << u"/cantina"_s << placeholder;
        QTest::newRow("mru") << QStringList{u"rowIsj"_s, u"isjMru"_s} << u"mru"_s << u"/mru"_s << placeholder;
        QTest::newRow("curriculum") << QStringList{u"rowIsj"_s, u"isjCurriculum"_s} << u"curriculum"_s << u"/curriculum"_s << placeholder;
        QTest::newRow("accounting") << QStringList{u"rowIsj"_s, u"isjContabilitate"_s} << u"contabilitate"_s << u"/contabilitate"_s << placeholder;
        QTest::newRow("isj admin") << QStringList{u"rowIsj"_s, u"isjAdmin"_s} << u"isjadmin"_s << u"/isj-admin"_s << placeholder;
        QTest::newRow("teacher") << QStringList{u"rowCadre"_s} << u"2810309044566"_s << u"/cadre"_s << u"homeCadreScreen"_s;
        QTest::newRow("pupil") << QStringList{u"rowElev"_s} << u"6090315047891"_s << u"/elev"_s << placeholder;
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
};


QTEST_MAIN(TstDemoWalk)
#include "tst_demo_walk.moc"
