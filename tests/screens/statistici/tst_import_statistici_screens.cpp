#include "screens/statistici/import_bac_screen.h"
#include "screens/statistici/import_stat400_screen.h"

#include "app/startup.h"
#include "core/api_service.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "screens/statistici/statistici_ui.h"
#include "support/demo_fixture.h"
#include "support/registre_statistici.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::dialogDeschis;
using test_fixture::fault;

QString mesajImport(QWidget *ecran)
{
    const QList<kit::SnackBar *> bare = ecran->findChildren<kit::SnackBar *>();
    return bare.isEmpty() ? QString() : bare.last()->text();
}

platform::PickedFile fisierImport(const QByteArray &continut)
{
    return {u"/demo/registru.xlsx"_s, u"registru.xlsx"_s, continut};
}

// Confirms (or declines) the dialog the screen opened and gives its text.
QString raspundeDialog(QWidget *ecran, bool da)
{
    auto *dialog = dialogDeschis<statistici_ui::DialogStatistici>(ecran, u"dialogStatistici"_s);
    if (!dialog)
        return {};
    const QString text = dialog->findChild<QLabel *>(u"textDialog"_s)->text();
    dialog->findChild<QPushButton *>(da ? u"confirma"_s : u"renunta"_s)->click();
    return text;
}

} // namespace

class TstImportStatisticiScreens : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    void golesteImporturi()
    {
        QJsonObject doc = m_demo.server.store().document(u"statistici"_s);
        doc.insert(u"importuri"_s, QJsonObject());
        m_demo.server.store().setDocument(u"statistici"_s, doc);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
    }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        golesteImporturi();
    }

    void bacImportThenDeleteASession()
    {
        platform::FakeFileDialogs dialoguri;
        dialoguri.openAnswers.append({fisierImport(test_fixture::registruBacDemo(6))});
        ImportBacScreen ecran;
        ecran.setFileDialogs(&dialoguri);
        ecran.resize(900, 700);
        ecran.show();
        QTRY_VERIFY(!m_demo.server.last(u"stat_bac_status"_s).path.isEmpty());
        QCOMPARE(test_fixture::texte(&ecran, u"nimicImportat"_s), QStringList{u"Nimic importat încă."_s});
        QVERIFY(!ecran.findChild<QPushButton *>(u"stergeTot"_s)->isVisible());

        ecran.findChild<QComboBox *>(u"sesiune"_s)->setCurrentIndex(1);
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Importă rezultatele — sesiunea august"_s);
        ecran.findChild<QPushButton *>(u"importa"_s)->click();
        QCOMPARE(dialoguri.requests.first().title,
                 u"Selectează fișierul cu rezultatele la bac (.xlsx) — sesiunea august"_s);
        QVERIFY(dialoguri.requests.first().awaited); // no nested event loop in the import
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Imporți 6 candidați pentru sesiunea august, anul 2025/2026.\n\nÎnlocuiește complet datele acestei "
                 u"sesiuni pe anul respectiv."_s);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Import reușit: 6 candidați."_s);
        const QJsonObject trimis = m_demo.server.last(u"stat_bac_import"_s).json.toObject();
        QCOMPARE(trimis.value(u"sesiunea"_s).toString(), u"august"_s);
        QCOMPARE(trimis.value(u"anull"_s).toInt(), 5);
        QCOMPARE(trimis.value(u"elevi"_s).toArray().size(), 6);
        QTRY_COMPARE(test_fixture::texte(&ecran, u"textSesiune"_s), QStringList{u"• august: 6 candidați"_s});
        QVERIFY(ecran.findChild<QPushButton *>(u"stergeTot"_s)->isVisible());
        QCOMPARE(ecran.findChild<QPushButton *>(u"stergeTot"_s)->text(), u"Șterge tot bacul pe anul 2025/2026"_s);
        saveScreenshot(&ecran, u"import_bac"_s);

        ecran.findChild<QPushButton *>(u"stergeSesiune"_s)->click();
        QCOMPARE(raspundeDialog(&ecran, false), u"Ștergi „august\" pe anul 2025/2026?"_s);
        QVERIFY(m_demo.server.last(u"stat_bac_sterge"_s).path.isEmpty());
        ecran.findChild<QPushButton *>(u"stergeSesiune"_s)->click();
        raspundeDialog(&ecran, true);
        QTRY_COMPARE(mesajImport(&ecran), u"Șters: 6 candidați."_s);
        QCOMPARE(m_demo.server.last(u"stat_bac_sterge"_s).json.toObject().value(u"sesiunea"_s).toString(), u"august"_s);
        QTRY_COMPARE(test_fixture::texte(&ecran, u"nimicImportat"_s).size(), 1);
    }

    void bacFailuresAndCancelSendNothing()
    {
        platform::FakeFileDialogs dialoguri;
        ImportBacScreen ecran;
        ecran.setFileDialogs(&dialoguri);
        ecran.show();
        ecran._import(); // cancelled picker
        QVERIFY(!ecran.stare().busy);
        QCOMPARE(ecran.findChild<statistici_ui::RandProgres *>()->isVisible(), false);
        dialoguri.openAnswers.append({fisierImport(test_fixture::registruXlsx({{u"Nr"_s, u"Nume"_s}, {1, u"X"_s}}))});
        ecran._import();
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Eroare: Antetul nu conține CNP/NUME — nu pare fișierul cu rezultatele la bac."_s);
        m_demo.server.injectFault(u"stat_bac_import"_s, fault(200, R"({"success":false})"));
        dialoguri.openAnswers.append({fisierImport(test_fixture::registruBacDemo(2))});
        ecran._import();
        raspundeDialog(&ecran, true);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Eroare: Eroare la import bac."_s);
        QCOMPARE(m_demo.server.store().document(u"statistici"_s).value(u"importuri"_s).toObject().size(), 0);
    }

    void report400ButtonsFollowTheMoment()
    {
        platform::FakeFileDialogs dialoguri;
        const QByteArray cuSarit = test_fixture::registruXlsx({{u"CNP"_s, u"NUME"_s, u"NIVEL INVATAMANT"_s},
                                                              {test_fixture::cnpValid(5, QDate(2012, 4, 4), 7), u"A"_s, u"Gimnazial"_s},
                                                              {u"5120404047000"_s, u"B"_s, u"Gimnazial"_s}});
        dialoguri.openAnswers.append({fisierImport(cuSarit)});
        ImportStat400Screen ecran;
        ecran.setFileDialogs(&dialoguri);
        ecran.resize(900, 700);
        ecran.show();
        QTRY_VERIFY(!m_demo.server.last(u"stat400_status"_s).path.isEmpty());
        QCOMPARE(test_fixture::texte(&ecran, u"titluMoment"_s),
                 (QStringList{u"Început de an: neimportat"_s, u"Sfârșit de an: neimportat"_s}));
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Importă din Excel — sfârșit de an"_s);
        auto *moment = ecran.findChild<QComboBox *>(u"moment"_s);
        moment->setCurrentIndex(0);
        ecran.findChild<QPushButton *>(u"importa"_s)->click();
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Imporți 1 elevi pentru anul 2025/2026 (1 rânduri sărite — CNP invalid).\n\nAtenție: înlocuiește "
                 u"complet importul existent pe acest an."_s);
        QTRY_VERIFY(!ecran.stare().busy);
        QCOMPARE(mesajImport(&ecran), u"Import reușit: 1 elevi."_s);
        QCOMPARE(m_demo.server.last(u"stat400_import"_s).json.toObject().value(u"moment"_s).toString(), u"inceput"_s);
        QTRY_COMPARE(test_fixture::texte(&ecran, u"titluMoment"_s).first(), u"1 elevi — început de an"_s);
        QVERIFY(test_fixture::texte(&ecran, u"ultimImport"_s).first().startsWith(u"Ultimul import: "_s));
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Reimportă (început de an) — înlocuiește"_s);
        QVERIFY(ecran.findChild<QPushButton *>(u"stergeImport"_s)->isVisible());
        saveScreenshot(&ecran, u"import_stat400"_s);

        moment->setCurrentIndex(1);
        QCOMPARE(ecran.findChild<QPushButton *>(u"importa"_s)->text(), u"Importă din Excel — sfârșit de an"_s);
        QVERIFY(!ecran.findChild<QPushButton *>(u"stergeImport"_s)->isVisible());

        moment->setCurrentIndex(0);
        ecran.findChild<QPushButton *>(u"stergeImport"_s)->click();
        QCOMPARE(raspundeDialog(&ecran, true),
                 u"Ștergi importul raportului 400 pentru anul 2025/2026 (1 elevi)? Anii ceilalți nu sunt afectați."_s);
        QTRY_COMPARE(mesajImport(&ecran), u"Șters: 1 elevi."_s);
        QCOMPARE(m_demo.server.last(u"stat400_sterge_an"_s).json.toObject().value(u"moment"_s).toString(), u"inceput"_s);
        QTRY_COMPARE(test_fixture::texte(&ecran, u"titluMoment"_s).first(), u"Început de an: neimportat"_s);
    }

    void statusWithoutMomentsShowsNothingImported()
    {
        m_demo.server.injectFault(u"stat400_status"_s, fault(200, R"({"success":true,"data":{}})"));
        ImportStat400Screen ecran;
        ecran.show();
        QTRY_VERIFY(!m_demo.server.last(u"stat400_status"_s).path.isEmpty());
        QTest::qWait(50);
        QCOMPARE(test_fixture::texte(&ecran, u"titluMoment"_s),
                 (QStringList{u"Început de an: neimportat"_s, u"Sfârșit de an: neimportat"_s}));
        QCOMPARE(ImportStat400Screen::_momLabel(u"altceva"_s), u"sfârșit de an"_s);
    }
};

QTEST_MAIN(TstImportStatisticiScreens)
#include "tst_import_statistici_screens.moc"
