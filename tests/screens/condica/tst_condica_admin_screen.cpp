#include "screens/condica/condica_admin_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "core/condica/condica_prefs.h"
#include "core/router.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/desktop_opener.h"
#include "screens/condica/condica_cadru_data_dialog.h"
#include "screens/condica/condica_completari_screen.h"
#include "screens/condica/condica_pdf_preview.h"
#include "screens/condica/condica_sarbatori_screen.h"
#include "screens/condica/condica_situatie_screen.h"
#include "screens/condica/condica_wizard_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/card_clic.h"
#include "widgets/dialog_data.h"
#include "widgets/lista_carduri.h"
#include "widgets/selector_data.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using test_fixture::apasa;
using test_fixture::dialogDeschis;
using test_fixture::fault;
using test_fixture::texte;

namespace {

const QString kAlbuEc = u"1780312400010"_s;
const QString kBratuEc = u"2800715400024"_s;

void alegeZiEc(QWidget *root, QDate zi)
{
    auto *d = dialogDeschis<kit::DialogData>(root, u"alegeData"_s);
    QVERIFY(d);
    d->camp()->setData(zi);
    apasa(d, u"ok"_s);
}

void alegeIntervalEc(QWidget *root, QDate de, QDate pana)
{
    auto *d = dialogDeschis<kit::DialogInterval>(root, u"alegeInterval"_s);
    QVERIFY(d);
    d->interval()->de()->setData(de);
    d->interval()->pana()->setData(pana);
    apasa(d, u"ok"_s);
}

void raspundeEc(QWidget *root, const QString &nume, bool da)
{
    auto *box = dialogDeschis<QMessageBox>(root, nume);
    QVERIFY2(box, qPrintable(nume));
    apasa(box, da ? u"confirma"_s : u"anuleaza"_s);
}

QList<QJsonObject> cereriEc(demo::DemoServer &server, const QString &action)
{
    QList<QJsonObject> r;
    for (const demo::RecordedRequest &q : server.requests())
        if (q.action == action)
            r.append(q.json.toObject());
    return r;
}

} // namespace

// The book's administration over the stand-in: the hub, its dialog of a teacher's day, the
// wizard, the fills list, the period table, the holidays and the PDF preview.
class TstCondicaAdminScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    QList<QUrl> m_deschise;

    QList<QJsonObject> cadre() { return await(ApiService::instance().condicaSecCadre(5)); }

private Q_SLOTS:
    void initTestCase()
    {
        platform::setUrlOpenerForTests([this](const QUrl &u) {
            m_deschise.append(u);
            return true;
        });
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        awaitVoid(anScolarProvider().load());
        QCOMPARE(anScolarProvider().state().idSelectat, 5);
    }
    void cleanupTestCase() { platform::setUrlOpenerForTests({}); }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        ceas::setAcumPentruTeste(QDateTime(QDate(2024, 2, 15), QTime(10, 0)));
    }
    void cleanup() { ceas::setAcumPentruTeste(std::nullopt); }

    void hubLoadsAndKeepsThePeriod()
    {
        platform::appSettings().remove(QString::fromLatin1(CondicaPrefs::kCheie));
        {
            CondicaAdminScreen hub;
            hub.resize(1000, 800);
            hub.show();
            QTRY_VERIFY(!hub.stare().incarcare);
            QCOMPARE(hub.stare().cadre.size(), 5);
            // No stored period: the current month, leap day included.
            QCOMPARE(hub.stare().dStart, QDate(2024, 2, 1));
            QCOMPARE(hub.stare().dStop, QDate(2024, 2, 29));
            QCOMPARE(texte(&hub, u"antet"_s).value(0), u"An școlar 2025/2026 • 5 cadre"_s);
            QCOMPARE(hub.findChildren<kit::CardClic *>().size(), 8);
            saveScreenshot(&hub, u"condica_admin_hub"_s);
            apasa(&hub, u"perioada"_s);
            alegeIntervalEc(&hub, QDate(2025, 10, 1), QDate(2025, 10, 31));
            QTRY_COMPARE(hub.stare().dStart, QDate(2025, 10, 1));
            QCOMPARE(hub.findChild<QPushButton *>(u"perioada"_s)->text(), u"01.10.2025 – 31.10.2025"_s);
        }
        // Reopened: the chosen period stays; a new one stored elsewhere is read on reload.
        CondicaAdminScreen hub;
        QTRY_VERIFY(!hub.stare().incarcare);
        QCOMPARE(hub.stare().dStop, QDate(2025, 10, 31));
        CondicaPrefs::setPerioada({QDate(2025, 9, 30), QDate(2025, 9, 1)});
        awaitVoid(hub._incarca());
        QCOMPARE(hub.stare().dStart, QDate(2025, 9, 1));
    }

    void hubErrors()
    {
        CondicaAdminScreen hub;
        QTRY_VERIFY(!hub.stare().incarcare);
        m_demo.server.injectFault(u"cadre_lista"_s, fault(200, R"({"success":false,"message":"Condica nu este activă."})"));
        awaitVoid(hub._incarca());
        QCOMPARE(hub.stare().eroare.value_or(QString()), u"Condica nu este activă."_s);
        QCOMPARE(hub.findChild<QStackedWidget *>()->currentIndex(), 1);
        const AnScolarState inainte = anScolarProvider().state();
        anScolarProvider().reset();
        m_demo.server.clearRequests();
        awaitVoid(hub._incarca());
        QCOMPARE(hub.stare().eroare.value_or(QString()), u"Selectați un an școlar din meniul principal."_s);
        QVERIFY(m_demo.server.requests().isEmpty());
        awaitVoid(anScolarProvider().load());
        Q_UNUSED(inainte);
    }

    void interventionAsksOnceAndSends()
    {
        CondicaAdminScreen hub;
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        auto task = hub._interventie();
        auto *d = dialogDeschis<DialogCadruData>(&hub, u"dialogCadruData"_s);
        QVERIFY(d);
        // Nothing chosen: the dialog stays open.
        apasa(d, u"confirma"_s);
        QVERIFY(d->isVisible());
        auto *cadru = d->findChild<QComboBox *>(u"cadru"_s);
        cadru->setCurrentIndex(0);
        Q_EMIT cadru->activated(0);
        apasa(d, u"alegeZi"_s);
        alegeZiEc(d, QDate(2025, 10, 13));
        auto *ora = d->findChild<QComboBox *>(u"ora"_s);
        QTRY_COMPARE(ora->count(), 3);
        QCOMPARE(ora->itemText(1), u"08:00–08:50 · Matematică · cls 5A"_s);
        ora->setCurrentIndex(2);
        // Another teacher reloads the hours and goes back to the whole day.
        cadru->setCurrentIndex(1);
        Q_EMIT cadru->activated(1);
        QTRY_COMPARE(ora->count(), 2);
        QCOMPARE(ora->currentIndex(), 0);
        cadru->setCurrentIndex(0);
        Q_EMIT cadru->activated(0);
        QTRY_COMPARE(ora->count(), 3);
        ora->setCurrentIndex(2);
        apasa(d, u"confirma"_s);
        auto *box = dialogDeschis<QMessageBox>(&hub, u"confirmareZi"_s);
        QVERIFY(box);
        QVERIFY(box->text().contains(u"Albu Dorin"_s));
        QVERIFY(box->text().contains(u"13.10.2025 — 09:00–09:50"_s));
        QVERIFY(cereriEc(m_demo.server, u"interventie"_s).isEmpty());
        apasa(box, u"confirma"_s);
        QTRY_COMPARE(cereriEc(m_demo.server, u"interventie"_s).size(), 1);
        QCOMPARE(cereriEc(m_demo.server, u"interventie"_s).first(),
                 (QJsonObject{{u"id_an_scolar"_s, 5}, {u"cnp_cadru"_s, kAlbuEc}, {u"data"_s, u"2025-10-13"_s},
                              {u"id_orar"_s, 502}}));
        QTRY_VERIFY(hub.findChild<QLabel *>(u"snack"_s));
        QCOMPARE(hub.findChild<QLabel *>(u"snack"_s)->text(), u"Intervenție aplicată pe 1 oră(e)."_s);
    }

    void signatureOnAVacationDayWholeDay()
    {
        CondicaAdminScreen hub;
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        auto task = hub._semnaturaManuala();
        auto *d = dialogDeschis<DialogCadruData>(&hub, u"dialogCadruData"_s);
        QVERIFY(d);
        auto *cadru = d->findChild<QComboBox *>(u"cadru"_s);
        cadru->setCurrentIndex(1);
        Q_EMIT cadru->activated(1);
        apasa(d, u"alegeZi"_s);
        alegeZiEc(d, QDate(2025, 10, 27));
        QTRY_COMPARE(d->findChild<QComboBox *>(u"ora"_s)->count(), 2);
        QVERIFY(texte(d, u"indiciuOre"_s).value(0).startsWith(u"Zi de vacanță"_s));
        QCOMPARE(d->findChild<QComboBox *>(u"ora"_s)->itemText(1), u"08:00–12:00 · Activitate în școală"_s);
        apasa(d, u"confirma"_s);
        // Declined: nothing is sent.
        raspundeEc(&hub, u"confirmareZi"_s, false);
        QTest::qWait(50);
        QVERIFY(cereriEc(m_demo.server, u"semnatura_manuala"_s).isEmpty());
    }

    void wizardGatesAndSendsPerMode()
    {
        const QList<QJsonObject> toate = cadre();
        WizardCompletareScreen w(5, toate);
        w.resize(900, 700);
        w.show();
        auto *continua = w.findChild<QPushButton *>(u"continua"_s);
        QVERIFY(!continua->isEnabled());
        QCOMPARE(texte(&w, u"nrAlesi"_s).value(0), u"0 selectate"_s);
        // "Toate" takes the hidden rows too.
        w.findChild<QLineEdit *>(u"cautaCadru"_s)->setText(u"BRATU"_s);
        QCOMPARE(w.findChild<QListWidget *>()->count(), 1);
        apasa(&w, u"toate"_s);
        QCOMPARE(w.alesi().size(), 5);
        QCOMPARE(w.findChild<QPushButton *>(u"toate"_s)->text(), u"Deselectează"_s);
        w.findChild<QListWidget *>()->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(w.findChild<QPushButton *>(u"toate"_s)->text(), u"Toate"_s);
        apasa(&w, u"toate"_s);
        apasa(&w, u"toate"_s);
        QVERIFY(w.alesi().isEmpty());
        w.findChild<QLineEdit *>(u"cautaCadru"_s)->clear();
        w.findChild<QListWidget *>()->item(1)->setCheckState(Qt::Checked);
        w.findChild<QListWidget *>()->item(0)->setCheckState(Qt::Checked);
        QCOMPARE(w.alesi(), (QStringList{kBratuEc, kAlbuEc}));
        apasa(&w, u"continua"_s);
        QCOMPARE(w.pas(), 1);
        QVERIFY(!continua->isEnabled());
        apasa(&w, u"alegePerioada"_s);
        alegeIntervalEc(&w, QDate(2025, 3, 3), QDate(2025, 3, 7));
        QTRY_VERIFY(continua->isEnabled());
        apasa(&w, u"modZile"_s);
        QVERIFY(!continua->isEnabled());
        apasa(&w, u"modPerioada"_s);
        QVERIFY(continua->isEnabled());
        apasa(&w, u"continua"_s);
        QVERIFY(texte(&w, u"rezumat"_s).value(0).startsWith(u"Se va completa „Învoire\" pentru 2 cadru(e), pe perioadă continuă."_s));
        w.findChild<QLineEdit *>(u"nrDocument"_s)->setText(u"   "_s);
        m_demo.server.injectFault(u"motivari_bulk"_s, fault(200, R"({"success":false})"));
        awaitVoid(w._salveaza());
        QTRY_VERIFY(w.findChild<QLabel *>(u"snack"_s));
        QCOMPARE(w.findChild<QLabel *>(u"snack"_s)->text(), u"Eroare la completare."_s);
        QCOMPARE(w.pas(), 2);
        QCOMPARE(cereriEc(m_demo.server, u"motivari_bulk"_s).last(),
                 (QJsonObject{{u"id_an_scolar"_s, 5}, {u"cnps"_s, QJsonArray{kBratuEc, kAlbuEc}}, {u"tip"_s, u"invoire"_s},
                              {u"mod"_s, u"perioada"_s}, {u"data_start"_s, u"2025-03-03"_s},
                              {u"data_stop"_s, u"2025-03-07"_s}}));
        // Separate days, in the order added, one chip per day; another kind and a remark.
        apasa(&w, u"inapoiPas"_s);
        apasa(&w, u"modZile"_s);
        for (const QDate &zi : {QDate(2025, 5, 12), QDate(2025, 5, 5), QDate(2025, 5, 5), QDate(2025, 5, 20)}) {
            apasa(&w, u"adaugaZi"_s);
            alegeZiEc(&w, zi);
        }
        QTRY_COMPARE(w.zile().size(), 3);
        QCOMPARE(texte(&w, u"nrZile"_s).value(0), u"3 zile"_s);
        apasa(&w, u"continua"_s);
        apasa(&w, u"tip_delegatie"_s);
        w.findChild<QPlainTextEdit *>(u"observatie"_s)->setPlainText(u" Olimpiadă "_s);
        QSignalSpy salvat(&w, &WizardCompletareScreen::salvat);
        awaitVoid(w._salveaza());
        QCOMPARE(salvat.size(), 1);
        QCOMPARE(salvat.first().first().toInt(), 6);
        QCOMPARE(cereriEc(m_demo.server, u"motivari_bulk"_s).last(),
                 (QJsonObject{{u"id_an_scolar"_s, 5}, {u"cnps"_s, QJsonArray{kBratuEc, kAlbuEc}},
                              {u"tip"_s, u"delegatie"_s}, {u"mod"_s, u"zile"_s},
                              {u"zile"_s, QJsonArray{u"2025-05-12"_s, u"2025-05-05"_s, u"2025-05-20"_s}},
                              {u"motivare"_s, u"Olimpiadă"_s}}));
    }

    // The fills' operations as cards: Enter unfolds one into its teachers' rows, the menu key
    // cancels one teacher's row, a search keeps the matching rows and its cancel names their
    // number; a failed read shows the server's message.
    void fillsListByKeys()
    {
        CompletariScreen ecran(5);
        ecran.resize(1000, 800);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        kit::ListaCarduri *l = ecran.lista();
        QTRY_VERIFY(!ecran.operatii().isEmpty() && l->model()->rowCount() == ecran.operatii().size());
        int cm = -1;
        for (int i = 0; i < ecran.operatii().size(); ++i)
            if (ecran.operatii().at(i).randuri.size() == 3)
                cm = i;
        QVERIFY(cm >= 0);   // the sick leave of three teachers
        QCOMPARE(lista_fixture::actiuni(l, cm), (QStringList{u"extinde"_s, u"anuleazaOperatia"_s}));
        QCOMPARE(l->model()->rand(cm).linii.first().text, u"Vezi cele 3 înregistrări (anulare pe cadru)"_s);

        QVERIFY(lista_fixture::tabPana(ecran.findChild<QLineEdit *>(u"cautaCompletari"_s), l->vedere()));
        l->setRandCurent(cm);
        QTest::keyClick(l->vedere(), Qt::Key_Return);
        QCOMPARE(l->model()->rowCount(), ecran.operatii().size() + 3);
        QCOMPARE(l->randCurent(), cm);   // the unfolded card keeps the keyboard
        const QString cadru = l->model()->rand(cm + 1).titlu;
        QVERIFY(!cadru.isEmpty());
        QCOMPARE(lista_fixture::actiuni(l, cm + 1), QStringList{u"anuleazaRand"_s});
        QVERIFY(lista_fixture::dinMeniu(l, cm + 1, u"Anulează doar pentru acest cadru"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        QVERIFY2(box->text().contains(cadru), qPrintable(box->text()));
        apasa(box, u"anuleaza"_s);

        // A search leaves one teacher of the three: the cancel is for the one shown.
        QTest::keyClicks(ecran.findChild<QLineEdit *>(u"cautaCompletari"_s), cadru);
        QTRY_VERIFY(l->model()->rowCount() >= 2);
        const int dupa = lista_fixture::rand(l, cadru) - 1;
        QVERIFY(dupa >= 0);
        QVERIFY(lista_fixture::apasaActiune(l, dupa, u"anuleazaOperatia"_s));
        box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), condica_admin::titluAnulare(1, false));
        apasa(box, u"anuleaza"_s);
        QTest::keyClicks(ecran.findChild<QLineEdit *>(u"cautaCompletari"_s), u"zzz"_s);
        QTRY_VERIFY(ecran.findChild<QLabel *>(u"gol"_s)->isVisible());
        QVERIFY(ecran.findChild<QLabel *>(u"gol"_s)->text().startsWith(u"Nicio completare pentru „"_s));

        m_demo.server.injectFault(u"motivari_lista"_s, fault(200, R"({"success":false,"message":"Condica e oprită."})"));
        ecran.findChild<QToolButton *>(u"reincarca"_s)->click();
        QTRY_COMPARE(texte(&ecran, u"eroare"_s).value(0), u"Condica e oprită."_s);
        QTRY_VERIFY(ecran.findChild<QLabel *>(u"eroare"_s)->isVisible());
    }

    // Nine rows cancelled in batches of 4, 4 and 1; one fails, the others stay cancelled.
    void batchCancellation()
    {
        const QStringList cnps{kAlbuEc, kBratuEc, u"1751120400036"_s};
        const QStringList zile{u"2026-02-02"_s, u"2026-02-03"_s, u"2026-02-04"_s};
        QCOMPARE(await(ApiService::instance().condicaSecMotivariBulk(cnps, std::nullopt, std::nullopt, 5, u"zile"_s,
                                                                     u"lot"_s, QString(), u"altele"_s, zile)),
                 9);
        CompletariScreen ecran(5);
        ecran.resize(1000, 800);
        ecran.show();
        QTRY_VERIFY(!ecran.operatii().isEmpty());
        const condica_admin::Operatie op = ecran.operatii().first();
        QCOMPARE(op.randuri.size(), 9);
        saveScreenshot(&ecran, u"condica_completari"_s);
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(200, R"({"success":false,"message":"Blocată."})"));
        auto task = ecran._anuleaza(op.randuri, true);
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Anulează operația"_s);
        apasa(box, u"confirma"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!ecran.anulare() && cereriEc(m_demo.server, u"motivari_lista"_s).size() == 1, 10000);
        QCOMPARE(cereriEc(m_demo.server, u"motivari_anuleaza"_s).size(), 9);
        QTRY_VERIFY(ecran.findChild<QLabel *>(u"snack"_s));
        QCOMPARE(ecran.findChild<QLabel *>(u"snack"_s)->text(),
                 u"8 anulate, 1 nereușite (Blocată.). Apăsați din nou „Anulează\" pentru cele rămase."_s);
        QTRY_COMPARE(ecran.operatii().first().randuri.size(), 1);
        // The batches' order follows the rows': the first four ids went before the last.
        const QList<QJsonObject> trimise = cereriEc(m_demo.server, u"motivari_anuleaza"_s);
        QList<int> primele;
        for (int i = 0; i < 4; ++i)
            primele.append(trimise.at(i).value(u"id"_s).toInt());
        for (int i = 0; i < 4; ++i)
            QVERIFY(primele.contains(op.randuri.at(i).value(u"id"_s).toInt()));
        QCOMPARE(trimise.last().value(u"id"_s).toInt(), op.randuri.last().value(u"id"_s).toInt());
        // The rest, one row: all gone.
        auto rest = ecran._anuleaza(ecran.operatii().first().randuri, true);
        raspundeEc(&ecran, u"confirmareAnulare"_s, true);
        QTRY_VERIFY(ecran.operatii().isEmpty() || ecran.operatii().first().randuri.first().value(u"motivare"_s).toString() != u"lot"_s);
    }

    void periodTable()
    {
        SituatieCondicaScreen ecran(5, u"2025-10-01"_s, u"2025-10-31"_s);
        ecran.resize(900, 800);
        ecran.show();
        QTRY_VERIFY(ecran.lista()->model()->rowCount() > 0);
        QVERIFY(ecran.findChild<QLabel *>(u"cardVacanta"_s)->isVisible());
        const QStringList sub = lista_fixture::subtitluri(ecran.lista());
        QVERIFY(sub.contains(u"06.10.2025 • 1 oră(e) • absent • 🔒 blocat"_s));
        QVERIFY(sub.contains(u"27.10.2025 • Vacanța de toamnă — zi lucrătoare — activitate în școală • semnat"_s));
        QVERIFY(lista_fixture::titluri(ecran.lista()).contains(u"Albu Dorin — Concediu medical"_s));
        saveScreenshot(&ecran, u"condica_situatie"_s);
        QCOMPARE(ecran._num(u"999"_s), u"CNP 999"_s);
        // A period without anything: both empty lines under their headings, no vacation card ("zile_vacanta": []).
        SituatieCondicaScreen gol(5, u"2025-08-01"_s, u"2025-08-02"_s);
        gol.show();
        QTRY_COMPARE(lista_fixture::titluri(gol.lista()),
                     (QStringList{u"Înregistrări (semnături / intervenții)"_s, u"— nicio înregistrare —"_s,
                                  u"Motivări / sărbători în perioadă"_s, u"— nicio motivare —"_s}));
        QVERIFY(gol.lista()->model()->rand(0).titluSectiune);
        QVERIFY(!gol.findChild<QLabel *>(u"cardVacanta"_s)->isVisible());
        // A whole-unit fill has no cancel button: two teachers' fills in October, the holiday none.
        const auto anulari = [](const kit::ListaCarduri *l) {
            int n = 0;
            for (int i = 0; i < l->model()->rowCount(); ++i)
                n += lista_fixture::actiuni(l, i).contains(u"anuleazaMotivare"_s) ? 1 : 0;
            return n;
        };
        SituatieCondicaScreen noi(5, u"2025-11-30"_s, u"2025-12-01"_s);
        QTRY_VERIFY(noi.lista()->model()->rowCount() > 0);
        QVERIFY(lista_fixture::titluri(noi.lista()).contains(u"Toată unitatea — Altele"_s));
        QCOMPARE(anulari(noi.lista()), 0);
        QCOMPARE(anulari(ecran.lista()), 4);
    }

    void periodTableCancel()
    {
        // A record the server no longer has (its JSON 404) counts as cancelled and reloads.
        SituatieCondicaScreen ecran(5, u"2025-10-01"_s, u"2025-10-31"_s);
        ecran.resize(900, 800);
        ecran.show();
        QTRY_VERIFY(ecran.lista()->model()->rowCount() > 0);
        m_demo.server.clearRequests();
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(404, R"({"success":false,"message":"nu există"})"));
        // Bratu's delegation cancelled from its row's menu, by keys.
        const int rand = lista_fixture::rand(ecran.lista(), u"Bratu Ștefania — Delegație"_s);
        QVERIFY(rand > 0);
        QVERIFY(lista_fixture::dinMeniu(ecran.lista(), rand, u"Anulează această completare"_s));
        auto *box = dialogDeschis<QMessageBox>(&ecran, u"confirmareAnulare"_s);
        QVERIFY(box);
        QCOMPARE(box->text().section(u'\n', 0, 0), u"„Delegație\" — Bratu Ștefania, 14.10.2025 → 14.10.2025."_s);
        apasa(box, u"confirma"_s);
        QTRY_COMPARE(cereriEc(m_demo.server, u"situatie"_s).size(), 1);
        QCOMPARE(texte(&ecran, u"snack"_s).value(0), u"Completare anulată."_s);
        // The script missing (an HTML 404): a failure, never "Completare anulată.".
        m_demo.server.injectFault(u"motivari_anuleaza"_s, fault(404, "<html>404</html>", QByteArray("text/html")));
        auto doi = ecran._anuleazaMotivare(QJsonObject{{u"id"_s, 14}, {u"tip"_s, u"delegatie"_s}}, u"x"_s);
        raspundeEc(&ecran, u"confirmareAnulare"_s, true);
        QTRY_VERIFY(texte(&ecran, u"snack"_s).contains(u"Eroare la anulare (HTTP 404)."_s));
        QCOMPARE(cereriEc(m_demo.server, u"situatie"_s).size(), 1);
    }

    // A list read whose "data" is a list instead of an object: shown, and the wait ends.
    void unreadableListsAreShown()
    {
        const QByteArray lista = R"({"success":true,"data":[]})";
        const QString asteptat = u"Răspuns invalid de la server: \"data\" nu este un obiect"_s;
        m_demo.server.injectFault(u"cadre_lista"_s, fault(200, lista));
        CondicaAdminScreen hub;
        hub.show();
        QTRY_VERIFY(!hub.stare().incarcare);
        QCOMPARE(hub.stare().eroare.value_or(QString()), asteptat);
        QCOMPARE(hub.findChild<QStackedWidget *>()->currentIndex(), 1);

        m_demo.server.injectFault(u"sarbatori_lista"_s, fault(200, lista));
        SarbatoriScreen ecran(5);
        ecran.show();
        QTRY_COMPARE(texte(&ecran, u"mesaj"_s).value(0), asteptat);
        QVERIFY(ecran.sarbatori().isEmpty());
    }

    void holidays()
    {
        SarbatoriScreen ecran(5);
        ecran.resize(800, 600);
        ecran.show();
        QTRY_VERIFY(!ecran.sarbatori().isEmpty());
        const qsizetype inainte = ecran.sarbatori().size();
        auto task = ecran._adauga();
        auto *d = dialogDeschis(&ecran, u"dialogSarbatoare"_s);
        QVERIFY(d);
        apasa(d, u"adauga"_s);   // no range yet: stays open
        QVERIFY(d->isVisible());
        d->findChild<QLineEdit *>(u"denumire"_s)->setText(u"   "_s);
        apasa(d, u"alegePerioada"_s);
        alegeIntervalEc(d, QDate(2026, 1, 24), QDate(2026, 1, 24));
        QTRY_COMPARE(d->findChild<QPushButton *>(u"alegePerioada"_s)->text(), u"24.01.2026 – 24.01.2026"_s);
        apasa(d, u"adauga"_s);
        QTRY_COMPARE(ecran.sarbatori().size(), inainte + 1);
        QCOMPARE(cereriEc(m_demo.server, u"sarbatori_salveaza"_s).last().value(u"denumire"_s).toString(),
                 u"Sărbătoare legală"_s);
        saveScreenshot(&ecran, u"condica_sarbatori"_s);
        // The new one's card: its dates, and its delete reached by the menu key.
        const int id = ecran.sarbatori().last().value(u"id"_s).toInt();
        kit::ListaCarduri *l = ecran.lista();
        const int rand = l->model()->randCuId(id);
        QVERIFY(rand >= 0);
        QCOMPARE(l->model()->rand(rand).titlu, u"Sărbătoare legală"_s);
        QCOMPARE(l->model()->rand(rand).subtitlu, u"24.01.2026 → 24.01.2026"_s);
        QVERIFY(lista_fixture::dinMeniu(l, rand, u"Șterge"_s));
        QTRY_COMPARE(ecran.sarbatori().size(), inainte);
        QCOMPARE(cereriEc(m_demo.server, u"sarbatori_sterge"_s).last().value(u"id"_s).toInt(), id);
        QCOMPARE(l->model()->randCuId(id), -1);
        // A refused list is shown in red, not as an empty year.
        m_demo.server.injectFault(u"sarbatori_lista"_s, fault(200, R"({"success":false,"message":"Fără drept."})"));
        awaitVoid(ecran._load());
        QCOMPARE(texte(&ecran, u"mesaj"_s).value(0), u"Fără drept."_s);
    }

    void pdfIsPreviewedAndSaved()
    {
        ceas::setAcumPentruTeste(QDateTime(QDate(2025, 10, 20), QTime(9, 30, 5)));
        const QByteArray pdf = await(ApiService::instance().condicaSecPdfBytes(u"2025-10-01"_s, u"2025-10-31"_s, 5, false));
        CondicaPdfPreview p(pdf, u"Condică 01.10.2025 – 31.10.2025"_s);
        p.resize(900, 700);
        p.show();
        QCOMPARE(p.pageCount(), 1);
        saveScreenshot(&p, u"condica_pdf"_s);
        m_deschise.clear();
        apasa(&p, u"deschidePdf"_s);
        QCOMPARE(m_deschise.size(), 1);
        const QString cale = m_deschise.first().toLocalFile();
        QCOMPARE(QFileInfo(cale).fileName(), u"condica_20251020_093005.pdf"_s);
        QCOMPARE(QFileInfo(cale).dir().dirName(), u"Condica"_s);
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), pdf);
        QVERIFY(texte(&p, u"snack"_s).value(0).startsWith(u"Salvat: "_s));
    }
};

QTEST_MAIN(TstCondicaAdminScreen)
#include "tst_condica_admin_screen.moc"
