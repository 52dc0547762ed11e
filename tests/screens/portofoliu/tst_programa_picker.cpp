#include "screens/portofoliu/programa_picker.h"

#include "core/sesiune/auth_provider.h"
#include "platform/system/desktop_opener.h"
#include "platform/ui/file_dialogs.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/inel_progres.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The picker inside a plain widget, as the wizard's step holds it; the host keeps the values
// the picker hands on.
struct GazdaPicker
{
    QWidget gazda;
    ProgramaPicker *picker = nullptr;
    QList<std::optional<QJsonObject>> valori;
    QList<QJsonObject> fisiere;
    platform::FakeFileDialogs dialoguri;

    explicit GazdaPicker(ProgramaPicker::Intrari intrari)
    {
        intrari.onChanged = [this](const std::optional<QJsonObject> &v) { valori.append(v); };
        if (!intrari.onFisierRezerva)
            intrari.onFisierRezerva = [this](const QJsonObject &f) { fisiere.append(f); };
        auto *layout = new QVBoxLayout(&gazda);
        picker = new ProgramaPicker(std::move(intrari), &gazda);
        picker->setFileDialogs(&dialoguri);
        layout->addWidget(picker);
        layout->addStretch();
        gazda.resize(900, 700);
        gazda.show();
    }

    QString anunt(const QString &nume) const
    {
        // A box hidden on purpose says nothing; one just added is shown on the loop's next turn.
        auto *cutie = picker->findChild<QFrame *>(nume);
        const bool ascunsa = cutie && cutie->testAttribute(Qt::WA_WState_ExplicitShowHide) && cutie->isHidden();
        return cutie && !ascunsa ? cutie->findChild<QLabel *>(u"text"_s)->text() : QString();
    }
    QPushButton *buton(const QString &prefix) const
    {
        // Rows added to a shown box are shown on the next turn of the loop.
        QCoreApplication::processEvents();
        for (QPushButton *b : picker->findChildren<QPushButton *>())
            if (b->objectName().startsWith(prefix) && b->isVisibleTo(picker))
                return b;
        return nullptr;
    }
    kit::ListaCarduri *lista(const QString &nume) const { return lista_fixture::lista(picker, nume); }
    // The first shown row of the list with a button of this key, or -1.
    int randCu(const QString &nume, const QString &cheie) const
    {
        kit::ListaCarduri *l = lista(nume);
        if (!l || !l->isVisibleTo(picker))
            return -1;
        for (int r = 0; r < l->model()->rowCount(); ++r)
            if (lista_fixture::actiuni(l, r).contains(cheie))
                return r;
        return -1;
    }
    // A click on that row's button, where a person clicks it.
    bool apasa(const QString &nume, const QString &cheie) const
    {
        const int r = randCu(nume, cheie);
        return r >= 0 && lista_fixture::apasaActiune(lista(nume), r, cheie);
    }
    bool gata() const { return !picker->stare().cautare && !picker->stare().ocupat(); }
};

ProgramaPicker::Intrari intrariPicker(const QString &disciplina, const QString &clasaText)
{
    ProgramaPicker::Intrari i;
    i.disciplina = disciplina;
    i.clasaText = clasaText;
    return i;
}

QString pdfTemporar(QTemporaryDir &dir, const QString &nume, qint64 marime, bool pdf = true)
{
    const QString cale = dir.filePath(nume);
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray bytes(marime, 'x');
    if (pdf)
        bytes.replace(0, 5, "%PDF-");
    f.write(bytes);
    return cale;
}

} // namespace

class TstProgramaPicker final : public QObject
{
    Q_OBJECT

    DemoFixture fixture;
    QList<QUrl> deschise;

    demo::DemoServer &server() { return fixture.server; }

    void setari(const QString &mod, int intarziereMs)
    {
        server().store().setDocument(u"portofoliu"_s, {});
        server().store().setDocument(u"portofoliu_setari"_s,
                                     QJsonObject{{u"mod_job"_s, mod}, {u"intarziere_ms"_s, intarziereMs}});
    }
    int cereri(const QString &action)
    {
        int n = 0;
        for (const demo::RecordedRequest &r : server().requests())
            n += r.action == action ? 1 : 0;
        return n;
    }
    QJsonObject corp(const QString &action)
    {
        return QJsonDocument::fromJson(server().last(action).body).object();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
        TimpiJobPrograme timpi;
        timpi.primaAsteptare = 150ms;
        timpi.asteptare = 100ms;
        timpi.termen = 8000ms;
        timpi.limitaCerere = 10000ms;
        setTimpiPortofoliuPentruTeste(timpi);
        platform::setUrlOpenerForTests([this](const QUrl &url) {
            deschise.append(url);
            return true;
        });
    }

    void init()
    {
        setari(QString(), 300);
        server().clearFaults();
        server().clearRequests();
        deschise.clear();
    }

    void cleanup() { VERIDAN_AWAIT_LATE_REPLIES(server()); }

    // A class level read from the wizard's text and a discipline: the search runs on opening
    // and the library's syllabus is chosen at once.
    void searchesOnOpeningAndChoosesFromLibrary()
    {
        GazdaPicker g(intrariPicker(u"Matematică"_s, u"9"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        QCOMPARE(corp(u"programe_cauta"_s).value(u"clasa"_s).toString(), u"IX"_s);
        QCOMPARE(g.picker->findChild<QComboBox *>(u"clasa"_s)->currentText(), u"IX"_s);
        QVERIFY(g.picker->findChild<QLabel *>(u"titluBiblioteca"_s));
        QCOMPARE(g.picker->findChild<QLabel *>(u"titluOficiale"_s)->text(), u"Lista oficială a programelor"_s);
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(&g.gazda, u"programa_picker_liste"_s);
        QVERIFY(g.apasa(u"listaBiblioteca"_s, u"alege"_s));
        QCOMPARE(g.valori.size(), 1);
        QCOMPARE(g.valori[0]->value(u"eticheta"_s).toString(), u"Matematică — clasa a IX-a"_s);
        QVERIFY(g.valori[0]->value(u"programa_id"_s).toInt() > 0);
        QTRY_VERIFY(g.picker->findChild<QFrame *>(u"cutieAleasa"_s)->isVisible());
        QVERIFY(!g.picker->findChild<QFrame *>(u"cutieCautare"_s)->isVisible());
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(&g.gazda, u"programa_picker_aleasa"_s);
    }

    // The lists from the keyboard: Tab reaches the library's rows and Enter chooses one; the
    // menu key offers an official row's buttons and its "Adaugă" prepares the row, while which
    // every row's action is greyed and does nothing.
    void rowsWorkByKeys()
    {
        setari(QString(), 3000);
        GazdaPicker g(intrariPicker(u"Matematică"_s, u"9"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        kit::ListaCarduri *biblioteca = g.lista(u"listaBiblioteca"_s);
        QVERIFY(biblioteca->model()->rowCount() >= 1);
        QCOMPARE(lista_fixture::titluri(biblioteca).first(), u"Matematică — clasa a IX-a"_s);
        QVERIFY(lista_fixture::tabPana(g.picker->findChild<QLineEdit *>(u"disciplina"_s), biblioteca->vedere()));
        QCOMPARE(biblioteca->randCurent(), 0);
        QTest::keyClick(biblioteca->vedere(), Qt::Key_Return);
        QCOMPARE(g.valori.size(), 1);
        QCOMPARE(g.valori[0]->value(u"eticheta"_s).toString(), u"Matematică — clasa a IX-a"_s);
        g.buton(u"schimba"_s)->click();
        QCOMPARE(g.valori.size(), 2);

        kit::ListaCarduri *oficiala = g.lista(u"listaOficiala"_s);
        const int r = g.randCu(u"listaOficiala"_s, u"adauga"_s);
        QVERIFY(r >= 0);
        QVERIFY(lista_fixture::dinMeniu(oficiala, r, u"Adaugă"_s));
        QTRY_COMPARE(cereri(u"programe_adauga"_s), 1);
        QVERIFY(g.picker->stare().ocupat());
        // The prepared row's button turns a ring in place of its icon.
        QVERIFY(oficiala->model()->rand(r).actiuni.last().inel);
        QCOMPARE(oficiala->model()->rand(r).actiuni.last().icon, u"add"_s);
        QCOMPARE(biblioteca->model()->rand(0).actiuni.last().culoare, QColor(0xFFBDBDBD));
        biblioteca->vedere()->setFocus();
        biblioteca->setRandCurent(0);
        QTest::keyClick(biblioteca->vedere(), Qt::Key_Return);
        QCOMPARE(g.valori.size(), 2);
        QVERIFY(!g.buton(u"renunta"_s));   // the job runs to its end
        QTRY_VERIFY_WITH_TIMEOUT(g.gata(), 20000);
        QCOMPARE(g.valori.size(), 3);   // the prepared syllabus was chosen
        g.buton(u"schimba"_s)->click();
        QCOMPARE(biblioteca->model()->rand(0).actiuni.last().culoare, QColor(0xFF2E7D32));
    }

    // No discipline or no class level: nothing is asked until a class is chosen.
    void noSearchWithoutClassOrDiscipline_data()
    {
        QTest::addColumn<QString>("disciplina");
        QTest::addColumn<QString>("clasaText");
        QTest::newRow("no discipline") << QString() << u"9"_s;
        QTest::newRow("no level") << u"Fizică"_s << u"Grupa mare"_s;
    }
    void noSearchWithoutClassOrDiscipline()
    {
        QFETCH(QString, disciplina);
        QFETCH(QString, clasaText);
        GazdaPicker g(intrariPicker(disciplina, clasaText));
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(cereri(u"programe_cauta"_s), 0);
        QVERIFY(test_fixture::alegeInLista(g.picker->findChild<QComboBox *>(u"clasa"_s), u"VII"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        QCOMPARE(corp(u"programe_cauta"_s).value(u"clasa"_s).toString(), u"VII"_s);
    }

    // While a search runs the class can change: the new choice searches at once, the older
    // reply is dropped, and the rows are prepared for the class shown. "Caută" turns a ring.
    void classChangeStartsOver()
    {
        server().injectFault(u"programe_cauta"_s, test_fixture::raspunsLent(600));
        GazdaPicker g(intrariPicker(u"Fizică"_s, u"9"_s));
        auto *clasa = g.picker->findChild<QComboBox *>(u"clasa"_s);
        QTRY_VERIFY(g.picker->stare().cautare);
        QVERIFY(clasa->isEnabled());
        QVERIFY(!g.buton(u"cauta"_s)->isEnabled());
        QVERIFY(g.buton(u"cauta"_s)->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(test_fixture::alegeInLista(clasa, u"X"_s));
        QTRY_COMPARE(cereri(u"programe_cauta"_s), 2);
        QCOMPARE(corp(u"programe_cauta"_s).value(u"clasa"_s).toString(), u"X"_s);
        QTRY_VERIFY(g.gata());
        VERIDAN_AWAIT_LATE_REPLIES(server());   // the slow reply for IX arrives and is dropped
        QCOMPARE(g.picker->stare().clasa, u"X"_s);
        QCOMPARE(clasa->currentText(), u"X"_s);
        const QStringList titluri = lista_fixture::titluri(g.lista(u"listaOficiala"_s));
        QVERIFY(!titluri.isEmpty());
        for (const QString &t : titluri)
            QVERIFY2(!t.contains(u"IX"_s), qPrintable(t));
        QVERIFY(!g.buton(u"cauta"_s)->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(g.buton(u"cauta"_s)->isEnabled());
        QVERIFY(g.apasa(u"listaOficiala"_s, u"adauga"_s));
        QTRY_COMPARE(cereri(u"programe_adauga"_s), 1);
        QCOMPARE(corp(u"programe_adauga"_s).value(u"clasa"_s).toString(), u"X"_s);
        QTRY_VERIFY(g.gata());
    }

    void searchWithoutClassAsksForOne()
    {
        GazdaPicker g(intrariPicker(u"Fizică"_s, u"Grupa mare"_s));
        g.buton(u"cauta"_s)->click();
        QTRY_COMPARE(g.anunt(u"mesaj"_s), u"Alege clasa pentru care faci planificarea."_s);
        QCOMPARE(cereri(u"programe_cauta"_s), 0);
    }

    // The server widened the search: the other heading. Nothing found: the notice names the
    // discipline as typed, trimmed.
    void widenedHeadingAndNotFound()
    {
        {
            GazdaPicker g(intrariPicker(u"Astronomie"_s, u"a IX-a"_s));
            QTRY_VERIFY(g.picker->stare().cautat);
            QCOMPARE(g.picker->findChild<QLabel *>(u"titluOficiale"_s)->text(),
                     u"Nu am găsit exact disciplina scrisă — alege din lista oficială a clasei"_s);
        }
        server().injectFault(u"programe_cauta"_s, test_fixture::fault(200, R"({"success":true,"data":{}})"));
        GazdaPicker g(intrariPicker(u"  Astronomie "_s, u"9"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        QCOMPARE(g.anunt(u"negasit"_s),
                 u"Nu am găsit programe pentru „Astronomie” la clasa aleasă. Verifică numele disciplinei și caută din "
                 u"nou — sau încarcă PDF-ul programei."_s);
    }

    // A failed search shows its text (or the generic one) with the details behind a link.
    void failedSearchShowsDetails()
    {
        server().injectFault(u"programe_cauta"_s,
                             test_fixture::fault(200, R"({"success":false,"message":"Serverul e în mentenanță."})"));
        GazdaPicker g(intrariPicker(u"Fizică"_s, u"10B"_s));
        QTRY_COMPARE(g.anunt(u"mesaj"_s), u"Serverul e în mentenanță."_s);
        QCOMPARE(g.picker->stare().detalii,
                 u"clasa=10B → X; disciplina=Fizică\nServerul e în mentenanță."_s);
        g.buton(u"detalii"_s)->click();
        QVERIFY(test_fixture::dialogDeschis(&g.gazda, u"dialogDetalii"_s));
    }

    // "Adaugă" runs the job: the server's steps replace the notice as they come, every
    // control that starts a job is disabled, and the prepared syllabus is chosen.
    void addRunsTheJobWithSteps()
    {
        setari(QString(), 1500);
        GazdaPicker g(intrariPicker(u"Fizică"_s, u"9"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        QVERIFY(g.apasa(u"listaOficiala"_s, u"adauga"_s));
        QCOMPARE(g.anunt(u"anuntPas"_s), u"Aduc programa de pe site-ul oficial…"_s);
        QVERIFY(g.picker->findChild<QFrame *>(u"anuntPas"_s)->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QVERIFY(!g.buton(u"incarcaPdf"_s)->isEnabled());
        QVERIFY(!g.buton(u"cauta"_s)->isEnabled());
        QVERIFY(!g.picker->findChild<QComboBox *>(u"clasa"_s)->isEnabled());
        const QStringList pasiServer{u"Aduc PDF-ul programei…"_s, u"Citesc programa…"_s,
                                     u"Extrag competențele și conținuturile…"_s};
        QTRY_VERIFY(pasiServer.contains(g.anunt(u"anuntPas"_s)));
        QCoreApplication::processEvents();   // rows added to a shown page show on the next turn
        saveScreenshot(&g.gazda, u"programa_picker_pas"_s);
        QTRY_COMPARE(g.valori.size(), 1);
        QCOMPARE(corp(u"programe_adauga"_s).value(u"id_catalog"_s).toString(), u"0905"_s);
        QCOMPARE(g.valori[0]->value(u"eticheta"_s).toString(), u"Fizică — clasa a IX-a"_s);
        QVERIFY(g.gata());
    }

    void preparedSyllabusForOtherClasses()
    {
        setari(u"alte_clase"_s, 200);
        GazdaPicker g(intrariPicker(u"Fizică"_s, u"9"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        QVERIFY(g.apasa(u"listaOficiala"_s, u"adauga"_s));
        QTRY_VERIFY(g.gata());
        QVERIFY(g.valori.isEmpty());
        QVERIFY(g.anunt(u"mesaj"_s).startsWith(u"Programa de pe rândul ales („Programa școlară pentru disciplina Fizică"_s));
        QVERIFY(g.anunt(u"mesaj"_s).endsWith(u"”) nu acoperă clasa ta. Alege alt rând din listă."_s));
    }

    // Closing the picker stops the job's polling.
    void closingThePickerStopsTheJob()
    {
        // Long enough that a loaded machine still finds the job running.
        setari(QString(), 3000);
        auto g = std::make_unique<GazdaPicker>(intrariPicker(u"Fizică"_s, u"9"_s));
        QTRY_VERIFY(g->picker->stare().cautat);
        QVERIFY(g->apasa(u"listaOficiala"_s, u"adauga"_s));
        QTRY_VERIFY(cereri(u"programe_stare"_s) >= 1);
        QVERIFY(g->picker->stare().ocupat());
        g.reset();
        const int sondaje = cereri(u"programe_stare"_s);
        VERIDAN_AWAIT_LATE_REPLIES(server());
        QVERIFY(cereri(u"programe_stare"_s) <= sondaje + 1);
    }

    // Only the size and an empty file refuse here: exactly 12 MiB goes, one byte more does not.
    void uploadSizeAndContent_data()
    {
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("12 MiB") << qint64(12582912) << true << QString();
        QTest::newRow("12 MiB + 1") << qint64(12582913) << true
                                    << u"Fișierul e prea mare (12.0 MB). Programa poate avea cel mult 12 MB."_s;
        QTest::newRow("empty") << qint64(0) << false
                               << u"Fișierul nu a putut fi citit. Alege din nou PDF-ul programei."_s;
    }
    void uploadSizeAndContent()
    {
        QFETCH(qint64, marime);
        QFETCH(bool, pdf);
        QFETCH(QString, mesaj);
        setari(QString(), 100);
        QTemporaryDir dir;
        GazdaPicker g(intrariPicker(QString(), u"9"_s));
        g.dialoguri.pathAnswers.append(pdfTemporar(dir, u"Astronomie.pdf"_s, marime, pdf));
        g.buton(u"incarcaPdf"_s)->click();
        if (!mesaj.isEmpty()) {
            QTRY_COMPARE(g.anunt(u"mesaj"_s), mesaj);
            QCOMPARE(cereri(u"programe_incarca"_s), 0);
            return;
        }
        QCOMPARE(g.anunt(u"anuntIncarcare"_s), u"Citesc programa încărcată (2–5 minute)…"_s);
        QVERIFY(g.picker->findChild<QFrame *>(u"anuntIncarcare"_s)->findChild<kit::InelProgres *>(u"inelProgres"_s));
        QTRY_COMPARE_WITH_TIMEOUT(g.valori.size(), 1, 20000);
        const QJsonObject trimis = corp(u"programe_incarca"_s);
        QCOMPARE(trimis.value(u"base64"_s).toString().size(), (marime + 2) / 3 * 4);
        QCOMPARE(trimis.value(u"nume"_s).toString(), u"Astronomie.pdf"_s);
        QCOMPARE(g.valori[0]->value(u"mesaj"_s).toString(),
                 u"Programa a fost citită și păstrată în bibliotecă. Data viitoare o găsești direct în listă, fără s-o "
                 u"mai încarci."_s);
        QCOMPARE(g.picker->findChild<QLabel *>(u"mesajAles"_s)->text(), g.valori[0]->value(u"mesaj"_s).toString());
    }

    // The first bytes are not judged here: the file goes, and the server's refusal shows.
    void uploadNotBeginningAsAPdfIsSent()
    {
        setari(QString(), 100);
        QTemporaryDir dir;
        GazdaPicker g(intrariPicker(QString(), u"9"_s));
        g.dialoguri.pathAnswers.append(pdfTemporar(dir, u"Scan.pdf"_s, 2000, false));
        g.buton(u"incarcaPdf"_s)->click();
        QTRY_COMPARE(cereri(u"programe_incarca"_s), 1);
        QTRY_VERIFY(g.gata());
        QCOMPARE(g.anunt(u"mesaj"_s), u"Fișierul nu este un PDF."_s);
        QVERIFY(!g.picker->findChild<QFrame *>(u"mesaj"_s)->findChild<kit::InelProgres *>());
        QVERIFY(g.valori.isEmpty());
    }

    // A failed upload offers its PDF for this document alone; taking it hands the file on
    // and clears the message and the button.
    void failedUploadOffersFallback()
    {
        setari(u"eroare"_s, 100);
        QTemporaryDir dir;
        GazdaPicker g(intrariPicker(QString(), u"9"_s));
        g.dialoguri.pathAnswers.append(pdfTemporar(dir, u"CDS robotica.pdf"_s, 3000));
        g.buton(u"incarcaPdf"_s)->click();
        QTRY_VERIFY(g.gata());
        QCOMPARE(g.anunt(u"mesaj"_s), u"Site-ul oficial nu răspunde acum. Reîncearcă peste câteva minute."_s);
        auto *rezerva = g.buton(u"folosesteRezerva"_s);
        QVERIFY(rezerva);
        QCOMPARE(rezerva->text(), u"Folosește „CDS robotica.pdf” doar pentru această planificare"_s);
        rezerva->click();
        QCOMPARE(g.fisiere.size(), 1);
        QCOMPARE(g.fisiere[0].value(u"mime"_s).toString(), u"application/pdf"_s);
        QCOMPARE(g.fisiere[0].value(u"marime_bytes"_s).toInteger(), 3000);
        QCOMPARE(QByteArray::fromBase64(g.fisiere[0].value(u"base64"_s).toString().toLatin1()).left(5),
                 QByteArray("%PDF-"));
        QTRY_VERIFY(g.picker->findChild<QFrame *>(u"mesaj"_s) == nullptr);
        QVERIFY(!g.buton(u"folosesteRezerva"_s));
        QVERIFY(g.valori.isEmpty());
    }

    // "Schimbă" searches at once when the picker opened on a chosen syllabus; after a search
    // the earlier lists come back without another.
    void changeReturnsToSearch()
    {
        ProgramaPicker::Intrari intrari = intrariPicker(u"Matematică"_s, u"9"_s);
        intrari.valoare = QJsonObject{{u"programa_id"_s, 99}, {u"eticheta"_s, u"Aleasă demult"_s}};
        GazdaPicker g(std::move(intrari));
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(cereri(u"programe_cauta"_s), 0);
        QCOMPARE(g.picker->findChild<QLabel *>(u"etichetaAleasa"_s)->text(), u"Aleasă demult"_s);
        QVERIFY(!g.buton(u"vezi_ales"_s));
        g.buton(u"schimba"_s)->click();
        QCOMPARE(g.valori.size(), 1);
        QVERIFY(!g.valori[0]);
        QTRY_VERIFY(g.picker->stare().cautat);
        QCOMPARE(cereri(u"programe_cauta"_s), 1);
        QVERIFY(g.apasa(u"listaBiblioteca"_s, u"alege"_s));
        g.buton(u"schimba"_s)->click();
        QVERIFY(test_fixture::clientInactiv(server()));
        QCOMPARE(cereri(u"programe_cauta"_s), 1);
        QVERIFY(g.randCu(u"listaBiblioteca"_s, u"alege"_s) >= 0);
    }

    // A library PDF sent as Base64 is written under a safe name and opened as a local file;
    // an official row's address opens in the browser.
    void viewPdf()
    {
        GazdaPicker g(intrariPicker(u"Matematică"_s, u"9"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        server().injectFault(u"programe_pdf"_s, test_fixture::raspunsLent(600));
        const int rand = g.randCu(u"listaBiblioteca"_s, u"vezi"_s);
        QVERIFY(g.apasa(u"listaBiblioteca"_s, u"vezi"_s));
        // While it opens, its eye turns into a ring; every other eye is greyed.
        kit::ListaCarduri *biblioteca = g.lista(u"listaBiblioteca"_s);
        QTRY_VERIFY(biblioteca->model()->rand(rand).actiuni.first().inel);
        const int oficial = g.randCu(u"listaOficiala"_s, u"vezi"_s);
        QVERIFY(oficial >= 0);
        QCOMPARE(g.lista(u"listaOficiala"_s)->model()->rand(oficial).actiuni.first().culoare, QColor(0xFFBDBDBD));
        QVERIFY(!g.lista(u"listaOficiala"_s)->model()->rand(oficial).actiuni.first().inel);
        QTRY_COMPARE(deschise.size(), 1);
        QTRY_VERIFY(!biblioteca->model()->rand(rand).actiuni.first().inel);
        QVERIFY(deschise[0].isLocalFile());
        QCOMPARE(QFileInfo(deschise[0].toLocalFile()).fileName(), u"Matematică — clasa a IX-a.pdf"_s);
        QFile scris(deschise[0].toLocalFile());
        QVERIFY(scris.open(QIODevice::ReadOnly));
        QVERIFY(scris.read(5) == "%PDF-");
        QTRY_VERIFY(!g.picker->stare().pdfInLucru);
        QVERIFY(g.apasa(u"listaOficiala"_s, u"vezi"_s));
        QTRY_COMPARE(deschise.size(), 2);
        QCOMPARE(deschise[1].scheme(), u"http"_s);
        QVERIFY(!g.picker->stare().mesaj);

        // Chosen, the syllabus's own button turns a ring in place of its eye while it opens.
        QTRY_VERIFY(!g.picker->stare().pdfInLucru);
        QVERIFY(g.apasa(u"listaBiblioteca"_s, u"alege"_s));
        const auto inel = [&g] {
            QPushButton *b = g.buton(u"vezi_ales"_s);
            auto *i = b ? b->findChild<kit::InelProgres *>(u"inelProgres"_s) : nullptr;
            return i && i->isVisibleTo(b);
        };
        QVERIFY(g.buton(u"vezi_ales"_s) && !inel());
        server().injectFault(u"programe_pdf"_s, test_fixture::raspunsLent(600));
        g.buton(u"vezi_ales"_s)->click();
        QTRY_VERIFY(inel());
        QTRY_COMPARE(deschise.size(), 3);
        QTRY_VERIFY(!g.picker->stare().pdfInLucru);
        QVERIFY(!inel());
    }

    void viewPdfRefusesWhatIsNotOne()
    {
        server().injectFault(u"programe_pdf"_s,
                             test_fixture::fault(200, R"({"success":true,"data":{"url":"","base64":"aGVsbG8=","nume":"x.pdf"}})"));
        GazdaPicker g(intrariPicker(u"Matematică"_s, u"9"_s));
        QTRY_VERIFY(g.picker->stare().cautat);
        QVERIFY(g.apasa(u"listaBiblioteca"_s, u"vezi"_s));
        QTRY_COMPARE(g.anunt(u"mesaj"_s), u"PDF-ul nu a putut fi deschis acum. Reîncearcă peste câteva minute."_s);
        QVERIFY(deschise.isEmpty());
    }
};

QTEST_MAIN(TstProgramaPicker)
#include "tst_programa_picker.moc"
