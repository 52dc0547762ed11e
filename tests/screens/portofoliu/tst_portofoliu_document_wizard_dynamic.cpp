#include "screens/portofoliu/portofoliu_document_wizard_dynamic.h"

#include "app/router_view.h"
#include "core/portofoliu/clase_portofoliu.h"
#include "core/portofoliu/portofoliu_api_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "foundation/json_ordonat.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "screens/portofoliu/programa_picker.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/deschide_pagina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Wizard = PortofoliuDocumentWizardDynamic;

namespace {

// The search starts at root, which matters for schema fields: the inner list has a general name,
// dropdown, so the caller passes the field's own widget to reach the right one.
void alegeInCombo(QWidget *root, const QString &nume, int index)
{
    QComboBox *combo = test_fixture::listaAratata(root, nume, index);
    QVERIFY2(combo, qPrintable(nume));
    // By the keyboard, as a person does; the box reports the choice itself.
    QVERIFY2(test_fixture::alegeInLista(combo, combo->itemText(index)), qPrintable(nume));
}

// Writes exactly marime bytes, each an x, so a test can stand on either side of a size limit. The
// file lives in the caller's QTemporaryDir and goes with it.
QString fisierWizard(QTemporaryDir &dir, const QString &nume, qint64 marime)
{
    const QString cale = dir.filePath(nume);
    QFile f(cale);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(marime, 'x'));
    return cale;
}

} // namespace

class TstPortofoliuDocumentWizardDynamic final : public QObject
{
    Q_OBJECT

    DemoFixture fixture;
    // Hosts pages opened through the router; closesWithTrue finds its wizard here.
    std::unique_ptr<RouterView> m_view;
    QList<QUrl> deschise;
    // What the replaced opener answers; false plays a system that could not open the address.
    bool deschideReuseste = true;

    demo::DemoServer &server() { return fixture.server; }
    QJsonObject corp(const QString &action) { return QJsonDocument::fromJson(server().last(action).body).object(); }
    // Counts the requests of one action since the records were last cleared, which lets a test
    // prove that something was asked once or not at all.
    int cereri(const QString &action)
    {
        int n = 0;
        for (const demo::RecordedRequest &r : server().requests())
            n += r.action == action ? 1 : 0;
        return n;
    }

    // The wizard of a template as the home opens it, with the stand-in's schema.
    std::unique_ptr<Wizard> deschide(const QString &tip, const QJsonObject &schema = {})
    {
        Wizard::Intrari in;
        in.tipDocument = tip;
        in.denumireOficiala = u"Document de probă"_s;
        // An empty schema means the template's own is fetched from the server. A schema with an
        // empty pasi_aditionali still has one key, so it is used as given and yields a wizard with
        // the review alone.
        in.schema = schema.isEmpty() ? await(portofoliuApiProvider()->templateGet(tip))
                                           .value(u"intake_schema_json"_s)
                                           .toObject()
                                     : schema;
        auto w = std::make_unique<Wizard>(in);
        w->resize(900, 750);
        w->show();
        // Gives up after five seconds without failing here; a wizard still loading is returned all
        // the same, and the checks of the test show it.
        [[maybe_unused]] const bool gata = QTest::qWaitFor([&] { return !w->stare().seIncarcaClase; }, 5000);
        return w;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        // The lambda records the address and answers with deschideReuseste, so each test decides
        // whether opening succeeds. It captures this and reads the flag at call time, so a test
        // may change it after this point.
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            deschise.append(url);
            return deschideReuseste;
        });
        // Waits of 150 ms and 100 ms keep the syllabus job well inside the ten seconds that
        // calendarPlanWeeksAndSyllabus allows for it.
        TimpiJobPrograme timpi;
        timpi.primaAsteptare = 150ms;
        timpi.asteptare = 100ms;
        setTimpiPortofoliuPentruTeste(timpi);
        m_view = std::make_unique<RouterView>(routerProvider());
        m_view->resize(900, 750);
        m_view->show();
    }

    void cleanupTestCase() { m_view.reset(); }

    void init()
    {
        server().clearFaults();
        server().clearRequests();
        deschise.clear();
        // addressNotOpened turns this off, so it is set back for the next test.
        deschideReuseste = true;
    }

    // Waits for replies still on their way, such as a delayed one, so that they end with the test
    // that caused them.
    void cleanup() { VERIDAN_AWAIT_LATE_REPLIES(server()); }

    // No standard switch and no steps: the review alone, and a request without class or pupil.
    void reviewOnlySendsEmptyClass()
    {
        auto w = deschide(u"cv_europass"_s, QJsonObject{{u"pasi_aditionali"_s, QJsonArray{}}});
        // The count is the standard step if the schema wants one, plus the schema's steps, plus
        // the review: here 0 + 0 + 1, in lessonPlanEndToEnd 1 + 2 + 1.
        QCOMPARE(w->findChild<QLabel *>(u"pas"_s)->text(), u"Pas 1/1"_s);
        auto *principal = w->findChild<QPushButton *>(u"principal"_s);
        QCOMPARE(principal->text(), u"Generează document"_s);
        QVERIFY(!w->findChild<QPushButton *>(u"inapoi"_s)->isVisible());
        principal->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        const QJsonObject c = corp(u"document_genereaza"_s);
        QCOMPARE(c.value(u"clasa"_s).toString(), QString());
        QCOMPARE(c.value(u"nume_elev"_s).toString(), QString());
        QVERIFY(!c.contains(u"numar_clasa"_s));
        QVERIFY(!c.contains(u"cnp_elev"_s));
        // The default of -1 would show a missing key, so this proves that 0 is really sent.
        QCOMPARE(c.value(u"id_unit_sc_elev"_s).toInt(-1), 0);
        QCOMPARE(c.value(u"perioada"_s).toString(), u"anual"_s);
        QCOMPARE(c.value(u"judet_cod_elev"_s).toString(), u"dd"_s);
        QCOMPARE(c.value(u"campuri_specifice"_s).toObject(), QJsonObject{});
        QCOMPARE(w->findChild<QLabel *>(u"titluRezultat"_s)->text(), u"Document generat cu succes!"_s);
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(w.get(), u"wizard_dinamic_rezultat"_s);
    }

    // The lesson plan: the standard step's checks, each field kind on its step, a file over
    // and at its limit, the review, and the request the stand-in gets.
    void lessonPlanEndToEnd()
    {
        QTemporaryDir dir;
        // Declared before the wizard, which is given its address, so it is destroyed after it.
        platform::FakeFileDialogs dialoguri;
        auto w = deschide(u"proiect_lectie"_s);
        w->setFileDialogs(&dialoguri);
        QSignalSpy mesaje(w.get(), &Wizard::mesaj);
        QCOMPARE(w->findChild<QLabel *>(u"pas"_s)->text(), u"Pas 1/4"_s);
        // A refused _next leaves the step as it is and reports the first thing missing, so the
        // test can fill one field, try again and read the next message.
        w->_next();
        QCOMPARE(mesaje.last().first().toString(), u"Selectează clasa."_s);
        alegeInCombo(w.get(), u"clasa"_s, 0);
        QVERIFY(w->findChild<QWidget *>(u"nivelClasa"_s));
        w->_next();
        QCOMPARE(mesaje.last().first().toString(), u"Selectează disciplina."_s);
        QTRY_VERIFY(!w->stare().discipline.isEmpty());
        alegeInCombo(w.get(), u"disciplina"_s, 0);
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(w.get(), u"wizard_dinamic_standard"_s);
        w->_next();
        QCOMPARE(w->stare().pasCurent, 1);

        w->_next();
        QCOMPARE(mesaje.last().first().toString(), u"Câmp obligatoriu: «Tema lecției»"_s);
        // The info note's mark is drawn; the one-line text shows its count against its limit.
        auto *info = w->findChild<QWidget *>(u"camp_info_lectie"_s)->findChild<QFrame *>(u"info"_s);
        QVERIFY(info && !info->findChild<QLabel *>(u"semnInfo"_s)->pixmap().isNull());
        QCOMPARE(test_fixture::texte(info, u"text"_s),
                 QStringList{u"Completează doar ce știi; restul îl propune generatorul."_s});
        auto *tema = w->findChild<QWidget *>(u"camp_tema"_s)->findChild<QLineEdit *>(u"text"_s);
        QCOMPARE(test_fixture::texte(w->findChild<QWidget *>(u"camp_tema"_s), u"contor"_s), QStringList{u"0/120"_s});
        test_fixture::tasteaza(tema, u"  Fracții echivalente "_s);
        // The counter takes the raw text: 19 characters, two spaces before and one after make 22.
        // The review and the request hold the trimmed text.
        QCOMPARE(test_fixture::texte(w->findChild<QWidget *>(u"camp_tema"_s), u"contor"_s), QStringList{u"22/120"_s});
        w->_next();
        QCOMPARE(mesaje.last().first().toString(), u"Câmp obligatoriu: «Tipul lecției»"_s);
        alegeInCombo(w->findChild<QWidget *>(u"camp_tip_lectie"_s), u"dropdown"_s, 1);
        w->_next();
        QCOMPARE(mesaje.last().first().toString(), u"«Metode didactice» — selectează cel puțin 1 opțiune."_s);
        // Three is the limit, so the first three presses are taken and the fourth brings the
        // message and leaves its chip unchecked.
        for (const QString &chip : {u"chip_conversatia"_s, u"chip_jocul"_s, u"chip_proiectul"_s, u"chip_problematizarea"_s})
            test_fixture::apasa(w.get(), chip);
        QCOMPARE(mesaje.last().first().toString(), u"Maxim 3 opțiuni."_s);
        QVERIFY(!w->findChild<QPushButton *>(u"chip_problematizarea"_s)->isChecked());
        QVERIFY(w->findChild<QWidget *>(u"camp_evaluare_finala"_s)->findChild<QCheckBox *>()->isChecked());
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(w.get(), u"wizard_dinamic_lectia"_s);
        w->_next();
        QCOMPARE(w->stare().pasCurent, 2);

        // The dialog answers in this order, one path for each press. The limit is 2 * 1024 * 1024
        // = 2097152 bytes: the first file is one byte over and is refused, although its size still
        // rounds to 2.00 MB, and the second, exactly at the limit, is taken.
        dialoguri.pathAnswers = {fisierWizard(dir, u"fisa.pdf"_s, 2097153), fisierWizard(dir, u"fisa.docx"_s, 2097152)};
        test_fixture::apasa(w.get(), u"alegeFisier"_s);
        QCOMPARE(mesaje.last().first().toString(), u"Fișier prea mare (2.00 MB). Maxim 2 MB."_s);
        QVERIFY(!w->campuri().valoare(u"fisa_lucru"_s));
        test_fixture::apasa(w.get(), u"alegeFisier"_s);
        QTRY_VERIFY(w->campuri().valoare(u"fisa_lucru"_s).has_value());
        QCOMPARE(w->findChild<QLabel *>(u"numeFisier"_s)->text(), u"fisa.docx  2048 KB"_s);
        // The chosen file sits on its own line; the box leads with its (check) mark.
        QVERIFY(w->findChild<QFrame *>(u"linieFisier"_s)->isAncestorOf(w->findChild<QLabel *>(u"numeFisier"_s)));
        QVERIFY(w->findChild<QFrame *>(u"linieFisier"_s)->isAncestorOf(w->findChild<QToolButton *>(u"stergeFisier"_s)));
        QVERIFY(!w->findChild<QLabel *>(u"semnFisier"_s)->pixmap().isNull());
        QCoreApplication::processEvents();
        saveScreenshot(w.get(), u"wizard_dinamic_fisier"_s);
        QVERIFY(dialoguri.requests.last().awaited); // no nested event loop in the coroutine
        w->_next();
        QCOMPARE(w->stare().pasCurent, 3);
        // The review shows labels and not the stored codes: predare reads Comunicare de noi
        // cunoștințe, and a ticked box reads DA. The file's size is in MB here and in KB on its
        // own step.
        QStringList sumar;
        for (QLabel *l : w->findChildren<QLabel *>(u"valoareSumar"_s))
            sumar.append(l->text());
        QVERIFY2(sumar.contains(u"Fracții echivalente"_s), qPrintable(sumar.join(u'|')));
        QVERIFY(sumar.contains(u"Comunicare de noi cunoștințe"_s));
        QVERIFY(sumar.contains(u"Conversația, Jocul didactic, Proiectul"_s));
        QVERIFY(sumar.contains(u"DA"_s));
        QVERIFY(sumar.contains(u"✓ fisa.docx (2.00 MB)"_s));
        QVERIFY(sumar.contains(u"Modulul II"_s));
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(w.get(), u"wizard_dinamic_recapitulare"_s);

        w->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        const QJsonObject c = corp(u"document_genereaza"_s);
        QCOMPARE(c.value(u"numar_clasa"_s).toInt(), 5011);
        QCOMPARE(c.value(u"clasa"_s).toString(), u"a V-a A"_s);
        QCOMPARE(c.value(u"id_unit_sc_elev"_s).toInt(), 101);
        // The test never chose a period; the wizard's own choice is Modulul II in the review and
        // modul2 in the request.
        QCOMPARE(c.value(u"perioada"_s).toString(), u"modul2"_s);
        QVERIFY(c.contains(u"id_disciplina"_s) && c.contains(u"disciplina"_s));
        const QJsonObject cs = c.value(u"campuri_specifice"_s).toObject();
        QCOMPARE(cs.value(u"tema"_s).toString(), u"Fracții echivalente"_s);
        QCOMPARE(cs.value(u"tip_lectie"_s).toString(), u"predare"_s);
        QCOMPARE(cs.value(u"metode"_s).toArray(), (QJsonArray{u"conversatia"_s, u"jocul"_s, u"proiectul"_s}));
        QCOMPARE(cs.value(u"evaluare_finala"_s), QJsonValue(true));
        // The file holds nothing but x characters, so this type can only come from the .docx
        // ending.
        QCOMPARE(cs.value(u"fisa_lucru_mime"_s).toString(),
                 u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s);
        QCOMPARE(cs.value(u"fisa_lucru_marime_bytes"_s).toInteger(), 2097152);
        // Neither obiective, which the test does not fill, nor the info note, which holds no
        // answer, may appear in the request.
        QVERIFY(!cs.contains(u"obiective"_s));
        QVERIFY(!cs.contains(u"info_lectie"_s));
        // As the schema lists them, not alphabetically.
        const std::optional<JsonOrdonat> scris = JsonOrdonat::citeste(server().last(u"document_genereaza"_s).body);
        // QJsonObject sorts its keys, so the raw body is read again with JsonOrdonat, which keeps
        // their order. The one file field becomes four keys, from the base64 content to the size
        // in bytes.
        QVERIFY(scris && scris->value(u"campuri_specifice"_s));
        QCOMPARE(scris->value(u"campuri_specifice"_s)->keys(),
                 (QStringList{u"tema"_s, u"tip_lectie"_s, u"metode"_s, u"evaluare_finala"_s, u"fisa_lucru_base64"_s,
                              u"fisa_lucru_mime"_s, u"fisa_lucru_nume"_s, u"fisa_lucru_marime_bytes"_s}));
    }

    // The calendar plan: the pupil count from the class, the syllabus chosen in the picker
    // (the demo classes' numbers give no level, so the teacher picks it), the weeks asked once.
    void calendarPlanWeeksAndSyllabus()
    {
        // Holds the date at 10 March 2026 for as long as azi lives, hence the named variable. The
        // expected week of 19.10.2025 belongs to the school year that contains this date.
        const test_fixture::AziFixat azi(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), server());
        // Empties the stored portfolio and sets intarziere_ms to 200 before the wizard opens, so
        // nothing saved by an earlier test can answer for the weeks or the syllabus.
        server().store().setDocument(u"portofoliu"_s, {});
        server().store().setDocument(u"portofoliu_setari"_s, QJsonObject{{u"intarziere_ms"_s, 200}});
        auto w = deschide(u"planificare_calendaristica"_s);
        alegeInCombo(w.get(), u"clasa"_s, 0);
        QTRY_VERIFY(!w->stare().discipline.isEmpty());
        alegeInCombo(w.get(), u"disciplina"_s, 0);
        w->_next();
        QCOMPARE(w->stare().pasCurent, 1);
        // The weeks are asked for before the step that shows them, which is the one at index 2.
        QTRY_COMPARE(cereri(u"saptamani_get"_s), 1);
        QCOMPARE(w->findChild<QWidget *>(u"camp_nr_elevi"_s)->findChild<QLineEdit *>()->text(), u"4"_s);
        QSignalSpy mesaje(w.get(), &Wizard::mesaj);
        w->_next();
        QCOMPARE(mesaje.last().first().toString(), u"Alege programa disciplinei din listă."_s);

        auto *picker = w->findChild<ProgramaPicker *>(u"picker_programa"_s);
        QVERIFY(picker);
        QVERIFY(picker->stare().clasa.isEmpty());
        alegeInCombo(picker, u"clasa"_s, 9);   // IX
        QTRY_VERIFY(picker->stare().cautat);
        kit::ListaCarduri *oficiala = lista_fixture::lista(picker, u"listaOficiala"_s);
        int adauga = -1;
        for (int r = 0; r < oficiala->model()->rowCount() && adauga < 0; ++r)
            if (lista_fixture::actiuni(oficiala, r).contains(u"adauga"_s))
                adauga = r;
        QVERIFY(lista_fixture::apasaActiune(oficiala, adauga, u"adauga"_s));
        // The value appears only when the added syllabus is ready, not on the press, hence the
        // longer wait.
        QTRY_VERIFY_WITH_TIMEOUT(w->campuri().valoare(u"programa"_s).has_value(), 10000);
        QVERIFY(w->campuri().valoare(u"programa"_s)->toObject().value(u"programa_id"_s).toInt() > 0);
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(w.get(), u"wizard_dinamic_programa"_s);
        w->_next();
        QCOMPARE(w->stare().pasCurent, 2);
        QTRY_VERIFY(w->findChild<QWidget *>(u"notaSaptamani"_s));
        QCOMPARE(w->campuri().text(u"sapt_altfel_start"_s), u"19.10.2025"_s);
        QVERIFY(!w->campuri().text(u"sapt_verde_stop"_s).isEmpty());
        // Back to step 1, forward to 2, then on to the review at 3. Passing the weeks step a
        // second time must not ask again, so the count stays at 1, while the shown weeks are sent
        // with saptamani_set.
        w->_back();
        w->_next();
        w->_next();
        QCOMPARE(cereri(u"saptamani_get"_s), 1);
        QTRY_VERIFY(cereri(u"saptamani_set"_s) >= 1);
        QCOMPARE(corp(u"saptamani_set"_s).value(u"sapt_altfel_start"_s).toString(),
                 w->campuri().text(u"sapt_altfel_start"_s));

        w->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        const QJsonObject cs = corp(u"document_genereaza"_s).value(u"campuri_specifice"_s).toObject();
        // The picker's value is an object in the wizard's state, yet the request holds programa_id
        // directly among the fields. The pupil count travels as text and the weekly hours as a
        // number.
        QVERIFY(cs.value(u"programa_id"_s).toInt() > 0);
        QCOMPARE(cs.value(u"nr_elevi"_s).toString(), u"4"_s);
        QCOMPARE(cs.value(u"ore_saptamana"_s).toInt(), 4);
    }

    // The result view for each reply shape, and addresses made absolute before they open.
    void resultView_data()
    {
        // data is the reply's inner object, butoane the buttons expected in the order the test
        // looks for them, and deschis the path after the base address, empty when nothing is to be
        // opened.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QStringList>("butoane");
        QTest::addColumn<QString>("deschis");
        // An id or a document address brings the success title; an empty reply or an editable page
        // alone brings the neutral one.
        QTest::newRow("nothing") << QByteArray("{}") << u"Generare terminată"_s << QStringList{u"inapoiPortofoliu"_s} << QString();
        QTest::newRow("editable only") << QByteArray(R"({"cale_html":"/f/a.html"})") << u"Generare terminată"_s
                                       << QStringList{u"inapoiPortofoliu"_s, u"editeaza"_s} << u"/f/a.html"_s;
        QTest::newRow("id only") << QByteArray(R"({"id_doc":5})") << u"Document generat cu succes!"_s
                                 << QStringList{u"inapoiPortofoliu"_s} << QString();
        QTest::newRow("relative pdf") << QByteArray(R"({"url":"docs/a.pdf"})") << u"Document generat cu succes!"_s
                                      << QStringList{u"inapoiPortofoliu"_s, u"deschidePdf"_s} << u"/docs/a.pdf"_s;
    }
    void resultView()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, titlu);
        QFETCH(QStringList, butoane);
        QFETCH(QString, deschis);
        server().injectFault(u"document_genereaza"_s,
                             test_fixture::fault(200, R"({"success":true,"data":)" + data + "}"));
        auto w = deschide(u"cv_europass"_s, QJsonObject{{u"pasi_aditionali"_s, QJsonArray{}}});
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        QCOMPARE(w->findChild<QLabel *>(u"titluRezultat"_s)->text(), titlu);
        QStringList gasite;
        // Looked up in a fixed order, so each row must list its buttons in the same order, with
        // the one that opens an address last.
        for (const QString &b : {u"inapoiPortofoliu"_s, u"deschidePdf"_s, u"editeaza"_s})
            if (w->findChild<QPushButton *>(b))
                gasite.append(b);
        QCOMPARE(gasite, butoane);
        QCOMPARE(w->findChild<QWidget *>(u"notaSalvat"_s) != nullptr, butoane.contains(u"deschidePdf"_s));
        if (deschis.isEmpty())
            return;
        w->findChild<QPushButton *>(butoane.last())->click();
        QCOMPARE(deschise.size(), 1);
        // A path without a leading slash gets one: docs/a.pdf opens as the base address followed
        // by /docs/a.pdf.
        QCOMPARE(deschise[0].toString(), fixture.baseUrl() + deschis);
    }

    // The opener answers false, and the message must show the path as the server sent it, without
    // the base address in front. cale_pdf brings the PDF button just as url does in resultView.
    void addressNotOpened()
    {
        deschideReuseste = false;
        server().injectFault(u"document_genereaza"_s,
                             test_fixture::fault(200, R"({"success":true,"data":{"cale_pdf":"/d.pdf"}})"));
        auto w = deschide(u"cv_europass"_s, QJsonObject{{u"pasi_aditionali"_s, QJsonArray{}}});
        QSignalSpy mesaje(w.get(), &Wizard::mesaj);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        w->findChild<QPushButton *>(u"deschidePdf"_s)->click();
        QCOMPARE(mesaje.last().first().toString(), u"Nu pot deschide: /d.pdf"_s);
    }

    // A failed generation keeps the review and the context; a required context is counted
    // after trimming.
    void generationFailureAndContext()
    {
        auto w = deschide(u"plan_remedial"_s);
        QSignalSpy mesaje(w.get(), &Wizard::mesaj);
        alegeInCombo(w.get(), u"clasa"_s, 0);
        QTRY_VERIFY(!w->stare().elevi.isEmpty());
        alegeInCombo(w.get(), u"elev"_s, 0);
        QTRY_VERIFY(!w->stare().discipline.isEmpty());
        alegeInCombo(w.get(), u"disciplina"_s, 0);
        w->_next();
        w->_next();
        QCOMPARE(w->stare().pasCurent, 2);
        auto *context = w->findChild<QPlainTextEdit *>(u"context"_s);
        // Twenty characters with the spaces but 14 after trimming, one short of the 15 asked for,
        // so the press is refused before a request leaves.
        context->setPlainText(u"   12345678901234   "_s);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QCOMPARE(mesaje.last().first().toString(), u"«Dificultățile observate la elev» — minim 15 caractere obligatorii."_s);
        QCOMPARE(cereri(u"document_genereaza"_s), 0);
        context->setPlainText(u"Citește silabisit, confundă b cu d."_s);
        server().injectFault(u"document_genereaza"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Serviciul AI e ocupat."})"));
        w->findChild<QPushButton *>(u"principal"_s)->click();
        // While the server works: "Generare..." beside a turning circle, the button disabled.
        auto *generare = w->findChild<QPushButton *>(u"principal"_s);
        QCOMPARE(generare->text(), u"Generare..."_s);
        QVERIFY(!generare->isEnabled());
        QVERIFY(generare->findChild<QObject *>(u"cercRotitor"_s));
        // The earlier refusal is still the last message until the reply comes, so the new text has
        // to be waited for.
        QTRY_COMPARE(mesaje.last().first().toString(), u"Eroare generare: Serviciul AI e ocupat."_s);
        QVERIFY(!w->stare().rezultat);
        QVERIFY(w->findChild<QPushButton *>(u"principal"_s)->isEnabled());
        QVERIFY(!w->findChild<QPushButton *>(u"principal"_s)->findChild<QObject *>(u"cercRotitor"_s));
        QCOMPARE(w->findChild<QPlainTextEdit *>(u"context"_s)->toPlainText(), u"Citește silabisit, confundă b cu d."_s);
        const QJsonObject c = corp(u"document_genereaza"_s);
        QCOMPARE(c.value(u"cnp_elev"_s).toString(), w->stare().elevAles->cnp);
        QCOMPARE(c.value(u"context_extra"_s).toString(), u"Citește silabisit, confundă b cu d."_s);
    }

    // Another class clears the pupil; the pupils of the earlier class, arriving late, are dropped.
    void classChangeDropsStalePupils()
    {
        auto w = deschide(u"plan_remedial"_s);
        // Answers the first pupil request, the one for the earlier class, 600 ms late.
        server().injectFault(u"students"_s,
                             test_fixture::fault(200, R"({"success":true,"data":{"students":[{"id_elevi_siiir":99,"cnp":"1",)"
                                                      R"("nume":"INTARZIAT","prenume":"ELEV","blocat":0}]}})", 600));
        alegeInCombo(w.get(), u"clasa"_s, 0);
        // Lets the first request leave before the class changes, yet ends long before its delayed
        // reply.
        QTest::qWait(50);
        alegeInCombo(w.get(), u"clasa"_s, 2);
        QVERIFY(!w->stare().elevAles);
        QTRY_VERIFY(!w->stare().seIncarcaElevi);
        // Without this wait the checks could pass simply because the late reply had not come yet.
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QCOMPARE(w->stare().elevi.size(), 2);
        for (const Student &e : w->stare().elevi)
            QVERIFY(e.nume != u"INTARZIAT"_s);
    }

    // Classes that cannot load leave the orange note and a step that cannot be passed; pupils that
    // cannot load leave "Nu sunt elevi în clasa selectată.".
    void failedLoads()
    {
        server().injectFault(u"classes"_s, test_fixture::fault(500, R"({"message":"Catalog indisponibil"})"));
        {
            auto w = deschide(u"plan_remedial"_s);
            QSignalSpy mesaje(w.get(), &Wizard::mesaj);
            QTRY_VERIFY(w->findChild<QWidget *>(u"faraClase"_s));
            QCOMPARE(test_fixture::texte(w->findChild<QWidget *>(u"faraClase"_s), u"text"_s),
                     QStringList{u"Nu există clase aplicabile pentru acest tip de document."_s});
            QTest::mouseClick(w->findChild<QPushButton *>(u"principal"_s), Qt::LeftButton);
            QCOMPARE(mesaje.last().first().toString(), u"Selectează clasa."_s);
            QCOMPARE(w->stare().pasCurent, 0);
        }
        server().clearFaults();
        server().injectFault(u"students"_s, test_fixture::fault(500, R"({"message":"Elevi indisponibili"})"));
        auto w = deschide(u"plan_remedial"_s);
        QSignalSpy mesaje(w.get(), &Wizard::mesaj);
        alegeInCombo(w.get(), u"clasa"_s, 0);
        QTRY_VERIFY(w->findChild<QLabel *>(u"faraElevi"_s));
        QCOMPARE(w->findChild<QLabel *>(u"faraElevi"_s)->text(), u"Nu sunt elevi în clasa selectată."_s);
        QVERIFY(!mesaje.isEmpty());
        QVERIFY2(mesaje.first().first().toString().startsWith(u"Eroare elevi: "_s),
                 qPrintable(mesaje.first().first().toString()));
    }

    // Opened as a page: "Înapoi la portofoliu" closes it with true for the opener.
    void closesWithTrue()
    {
        std::optional<QVariant> primit;
        // Tells a callback with an empty result from no callback at all.
        bool chemat = false;
        QObject context;
        const QJsonObject schema{{u"pasi_aditionali"_s, QJsonArray{}}};
        // The first function builds the page and the last one receives its result. The latter
        // writes to locals by reference, so the test must wait for it before returning.
        kit::deschide(
            [schema](QWidget *parent) {
                Wizard::Intrari in;
                in.tipDocument = u"cv_europass"_s;
                in.denumireOficiala = u"CV Europass"_s;
                in.schema = schema;
                return new Wizard(in, parent);
            },
            &context,
            [&](const std::optional<QVariant> &v) {
                chemat = true;
                primit = v;
            });
        // findChild looks below a widget and never at the widget itself, so the cast covers a
        // wizard that is the current page.
        auto *w = m_view->currentWidget()->findChild<Wizard *>();
        if (!w)
            w = qobject_cast<Wizard *>(m_view->currentWidget());
        QVERIFY(w);
        w->findChild<QPushButton *>(u"principal"_s)->click();
        QTRY_VERIFY(w->stare().rezultat.has_value());
        w->findChild<QPushButton *>(u"inapoiPortofoliu"_s)->click();
        QTRY_VERIFY(chemat);
        QVERIFY(primit.has_value());
        QCOMPARE(primit->toBool(), true);
    }
};

QTEST_MAIN(TstPortofoliuDocumentWizardDynamic)
#include "tst_portofoliu_document_wizard_dynamic.moc"
