#include "screens/cadre_la_clase/an_studiu_cataloage_screen.h"

#include "core/router.h"
#include "foundation/json_ordonat.h"
#include "screens/cadre_la_clase/cadre_la_clase_fixture.h"
#include "support/font_test.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/widget_fixture.h"
#include "widgets/tabel_bife.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QIcon>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::fault;

// The year-of-study catalogues over the stand-in: the rows and their rules, the level, the
// blocking, generating a missing catalogue, uniformising and the counties without the columns.
class TstAnStudiuCataloageScreen : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<AnStudiuCataloageScreen> m_ecran;

    void deschide()
    {
        m_ecran = std::make_unique<AnStudiuCataloageScreen>();
        m_ecran->resize(1200, 800);
        m_ecran->show();
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        QVERIFY(incarcat.wait(5000));
    }
    QJsonObject rand(const QString &clasa)
    {
        for (const QJsonObject &r : m_ecran->stare().randuri)
            if (r.value(u"denumire_clasa"_s).toString() == clasa)
                return r;
        return {};
    }
    kit::TabelBife *tabel() { return m_ecran->tabel(); }
    // The table's row of the class, or -1.
    int rand_(const QString &clasa)
    {
        const kit::ModelBife *m = tabel()->modelBife();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->rand(i).celule.at(AnStudiuCataloageScreen::ColClasa).text == clasa)
                return i;
        return -1;
    }
    kit::CelulaBife celula(const QString &clasa, int coloana)
    {
        const int r = rand_(clasa);
        return r < 0 ? kit::CelulaBife{} : tabel()->modelBife()->rand(r).celule.at(coloana);
    }
    QComboBox *alegere()
    {
        for (QComboBox *c : tabel()->viewport()->findChildren<QComboBox *>())
            if (c->isVisible())
                return c;
        return nullptr;
    }
    // The class (by its SIIIR code) without a catalogue in the stand-in, and the rows read again.
    void faraCatalog(const QString &siiir)
    {
        QJsonObject toate = m_demo.server.store().object(u"cataloage"_s, u"cataloage"_s);
        toate.remove(siiir);
        m_demo.server.store().setObject(u"cataloage"_s, u"cataloage"_s, toate);
        awaitVoid(m_ecran->_load());
    }
    QString ultimul(QSignalSpy &spy) { return spy.isEmpty() ? QString() : spy.last().first().toString(); }
    void setari(bool nivel, bool blocare)
    {
        QJsonObject doc = m_demo.server.store().document(u"cataloage"_s);
        QJsonObject set = doc.value(u"catalog_ordine"_s).toObject();
        set.insert(u"has_nivel"_s, nivel);
        set.insert(u"has_blocare"_s, blocare);
        doc.insert(u"catalog_ordine"_s, set);
        m_demo.server.store().setDocument(u"cataloage"_s, doc);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(cadre_la_clase_test::intraCaSecretar()); }
    void init()
    {
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
        deschide();
    }
    void cleanup() { m_ecran.reset(); }

    void theRowsOfTheYear()
    {
        using E = AnStudiuCataloageScreen;
        QCOMPARE(m_ecran->stare().randuri.size(), 4);
        QCOMPARE(tabel()->modelBife()->rowCount(), 4);
        // Without a catalogue: the orange line, the generating link, no drop-down and no lock.
        QVERIFY(celula(u"a VI-a A"_s, E::ColClasa).subtext.startsWith(u"FĂRĂ CATALOG · "_s));
        QVERIFY(celula(u"a VI-a A"_s, E::ColClasa).subtext.endsWith(u" elevi · diriginte: ŞTEFĂNESCU MIHAI"_s));
        QCOMPARE(celula(u"a VI-a A"_s, E::ColActiune).text, u"Generează catalogul"_s);
        QVERIFY(!tabel()->modelBife()->alegibila(rand_(u"a VI-a A"_s), E::ColAnStudiu));
        QVERIFY(!tabel()->modelBife()->comutabila(rand_(u"a VI-a A"_s), E::ColBlocare));
        // The header's year; a column without one keeps the disciplines incomplete.
        QCOMPARE(celula(u"a V-a A"_s, E::ColAnStudiu).text, u"Clasa a V-a"_s);
        QCOMPARE(celula(u"a V-a A"_s, E::ColAnStudiu).valoare, QVariant(5));
        QCOMPARE(celula(u"a V-a A"_s, E::ColDiscipline).text, u"3/4 discipline"_s);
        QCOMPARE(celula(u"a V-a A"_s, E::ColDiscipline).culoare, QColor(0xD3, 0x2F, 0x2F));
        QCOMPARE(celula(u"a V-a A"_s, E::ColColoane).text, u"⚠ 1 coloană fără note/absențe — verifică asocierile"_s);
        QVERIFY(celula(u"a V-a A"_s, E::ColActiune).text.isEmpty());
        // No year anywhere: empty, the suggestion from the name and its link.
        QVERIFY(celula(u"a IV-a B"_s, E::ColAnStudiu).text.isEmpty());
        QVERIFY(!celula(u"a IV-a B"_s, E::ColAnStudiu).valoare.isValid());
        QCOMPARE(celula(u"a IV-a B"_s, E::ColAnStudiu).subtext, u"Sugerat: Clasa a IV-a"_s);
        QCOMPARE(celula(u"a IV-a B"_s, E::ColActiune).text, u"Pune „Clasa a IV-a\""_s);
        // The links' column holds its longest link whole, in bold, and no empty width beside it
        // (the class and the columns' state take the rest).
        QFont gros = tabel()->font();
        gros.setBold(true);
        const int link = QFontMetrics(gros).horizontalAdvance(u"Generează catalogul"_s);
        const int latimeLink = tabel()->horizontalHeader()->sectionSize(E::ColActiune);
        QVERIFY2(latimeLink >= link + 40 && latimeLink <= link + 72, qPrintable(QString::number(latimeLink)));
        QVERIFY(celula(u"a IV-a B"_s, E::ColBlocare).tooltip.startsWith(u"Dirigintele poate edita catalogul"_s));
        // The lock column is headed by a drawn lock with its name, not by an emoji in the text.
        const QAbstractItemModel *m = tabel()->modelBife();
        QVERIFY(m->headerData(E::ColBlocare, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty());
        QVERIFY(!m->headerData(E::ColBlocare, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(m->headerData(E::ColBlocare, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 u"Editarea de către diriginți"_s);
        for (int r = 0; r < tabel()->modelBife()->rowCount(); ++r)
            for (int c = 0; c < tabel()->modelBife()->columnCount(); ++c)
                QVERIFY(!tabel()->indexWidget(tabel()->modelBife()->index(r, c)));
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 0);
        QVERIFY(m_ecran->findChild<QLabel *>(u"textBlocare"_s)->text().contains(u": 0 din 3 cataloage"_s));
        QVERIFY(!m_ecran->findChild<QLabel *>(u"faraNivel"_s)->isVisibleTo(m_ecran.get()));
        saveScreenshot(m_ecran.get(), u"an_studiu_cataloage"_s);
    }

    // From the keyboard: the drop-down of the year chosen with the arrows and Enter, the lock
    // with Space (a refusal leaves it as the server holds it), Enter on a row opens the editor.
    void theKeyboardSetsTheYearAndTheLock()
    {
        using E = AnStudiuCataloageScreen;
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        tabel()->setFocus();
        tabel()->setRandCurent(rand_(u"a V-a A"_s));
        QTest::keyClick(tabel(), Qt::Key_Right);
        QCOMPARE(tabel()->currentIndex().column(), int(E::ColAnStudiu));
        QTest::keyClick(tabel(), Qt::Key_Return);
        QTRY_VERIFY(alegere() && alegere()->view()->isVisible());
        QCOMPARE(alegere()->currentText(), u"Clasa a V-a"_s);
        QTest::keyClick(alegere()->view(), Qt::Key_Down);
        QTest::keyClick(alegere()->view(), Qt::Key_Return);
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(m_demo.server.last(u"catord_set_nivel"_s).json.toObject().value(u"nivel_studiu"_s), QJsonValue(6));
        QCOMPARE(ultimul(mesaje), u"Salvat + propagat în discipline."_s);
        QCOMPARE(celula(u"a V-a A"_s, E::ColAnStudiu).text, u"Clasa a VI-a"_s);
        QCOMPARE(tabel()->randCurent(), rand_(u"a V-a A"_s));
        QVERIFY(!alegere());

        m_demo.server.injectFault(u"catord_set_blocare"_s, fault(200, R"({"success":false,"message":"Refuzat."})"));
        QTest::keyClick(tabel(), Qt::Key_Space);
        QTRY_COMPARE(ultimul(mesaje), u"Refuzat."_s);
        QVERIFY(!celula(u"a V-a A"_s, E::ColBlocare).bifat);
        m_demo.server.clearFaults();
        QTest::keyClick(tabel(), Qt::Key_Space);
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(m_demo.server.last(u"catord_set_blocare"_s).json.toObject().value(u"blocat"_s), QJsonValue(1));
        QVERIFY(celula(u"a V-a A"_s, E::ColBlocare).bifat);
        QCOMPARE(ultimul(mesaje), u"Blocat: a V-a A."_s);

        QTest::keyClick(tabel(), Qt::Key_Left);
        QTest::keyClick(tabel(), Qt::Key_Return);
        QTRY_COMPARE(routerProvider().location(), u"/catalog-editor"_s);
        QCOMPARE(routerProvider().stack().last().extra.toMap().value(u"titlu"_s).toString(), u"a V-a A"_s);
        routerProvider().pop();
        QVERIFY(incarcat.wait(5000));
        awaitVoid(m_ecran->_setBlocare(rand(u"a V-a A"_s), false));
        awaitVoid(m_ecran->_setNivel(rand(u"a V-a A"_s), 5));
    }

    void theSuggestedYearIsSetAndPropagated()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        QTest::mouseClick(tabel()->viewport(), Qt::LeftButton, {},
                          tabel()->zonaCelula(rand_(u"a IV-a B"_s), AnStudiuCataloageScreen::ColActiune).center());
        QVERIFY(incarcat.wait(5000));
        QCOMPARE(m_demo.server.last(u"catord_set_nivel"_s).json.toObject().value(u"nivel_studiu"_s), QJsonValue(4));
        QCOMPARE(ultimul(mesaje), u"Salvat + propagat în discipline."_s);
        QCOMPARE(catalog_ordine::anAfisat(rand(u"a IV-a B"_s)), std::optional<int>(4));
        QVERIFY(catalog_ordine::disciplineComplete(rand(u"a IV-a B"_s)));
    }

    void blockingOneAndAll()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        awaitVoid(m_ecran->_setBlocare(rand(u"a V-a A"_s), true));
        QCOMPARE(ultimul(mesaje), u"Blocat: a V-a A."_s);
        QCOMPARE(m_demo.server.last(u"catord_set_blocare"_s).json.toObject().value(u"blocat"_s), QJsonValue(1));
        QVERIFY(catalog_ordine::eBlocat(rand(u"a V-a A"_s)));
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 1);

        // "Anulează" sends nothing; confirming blocks all and creates the missing header.
        auto anulat = m_ecran->_blocareToate(true);
        test_fixture::apasa(dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaBlocareToate"_s), u"anuleaza"_s);
        awaitVoid(std::move(anulat));
        QCOMPARE(m_demo.server.last(u"catord_blocare_toate"_s).action, QString());
        auto toate = m_ecran->_blocareToate(true);
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaBlocareToate"_s);
        QCOMPARE(box->windowTitle(), u"Diriginții doar vizualizează cataloagele?"_s);
        test_fixture::apasa(box, u"confirma"_s);
        awaitVoid(std::move(toate));
        QVERIFY(ultimul(mesaje).startsWith(u"4 cataloage blocate."_s));
        QVERIFY(catalog_ordine::areCatalog(rand(u"a VI-a A"_s)));
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 4);
        saveScreenshot(m_ecran.get(), u"an_studiu_cataloage_blocate"_s);
        auto deblocheaza = m_ecran->_blocareToate(false);
        test_fixture::apasa(dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaBlocareToate"_s), u"confirma"_s);
        awaitVoid(std::move(deblocheaza));
        QCOMPARE(m_ecran->findChild<QWidget *>(u"bandaBlocare"_s)->property("blocate").toInt(), 0);
    }

    // A class without a catalogue: the header is made and the editor opens; the list reloads
    // when the editor closes.
    void generatingOpensTheEditor()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        // The previous case made it; start from none again.
        faraCatalog(u"5012"_s);
        auto gen = m_ecran->_genereaza(rand(u"a VI-a A"_s));
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaGenerare"_s);
        QCOMPARE(box->windowTitle(), u"Generez catalogul pentru a VI-a A?"_s);
        QVERIFY(box->text().contains(u" + dirigintele ŞTEFĂNESCU MIHAI)"_s));
        test_fixture::apasa(box, u"confirma"_s);
        Router &router = routerProvider();
        QTRY_COMPARE(router.location(), u"/catalog-editor"_s);
        const QVariantMap extra = router.stack().last().extra.toMap();
        QVERIFY(extra.value(u"id"_s).toInt() > 0);
        QCOMPARE(extra.value(u"titlu"_s).toString(), u"a VI-a A"_s);
        QCOMPARE(ultimul(mesaje), u"Catalog generat."_s);
        QSignalSpy incarcat(m_ecran.get(), &AnStudiuCataloageScreen::incarcat);
        router.pop();
        awaitVoid(std::move(gen));
        QVERIFY(!incarcat.isEmpty());
        QVERIFY(catalog_ordine::areCatalog(rand(u"a VI-a A"_s)));
    }

    // A refused generation shows the server's text and leaves the rows as they were: no reload.
    void aRefusedGenerationKeepsTheRows()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        faraCatalog(u"5012"_s);
        m_demo.server.injectFault(u"catord_creaza"_s, fault(200, R"({"success":false,"message":"Clasa nu are elevi."})"));
        const int citiri = m_demo.server.count(u"catord_lista"_s);
        auto gen = m_ecran->_genereaza(rand(u"a VI-a A"_s));
        auto *box = dialogDeschis<QMessageBox>(m_ecran.get(), u"confirmaGenerare"_s);
        QVERIFY(box);
        test_fixture::apasa(box, u"confirma"_s);
        awaitVoid(std::move(gen));
        QCOMPARE(ultimul(mesaje), u"Clasa nu are elevi."_s);
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(m_demo.server.count(u"catord_lista"_s), citiri);
        QVERIFY(!catalog_ordine::areCatalog(rand(u"a VI-a A"_s)));
        QCOMPARE(routerProvider().location() == u"/catalog-editor"_s, false);
    }

    // The fields sent keep the order of the dialog's rows, whatever order they were ticked in.
    void uniformisingSendsTheRowsInOrder()
    {
        const auto inapoi = qScopeGuard([this, doc = m_demo.server.store().document(u"cataloage"_s)] {
            m_demo.server.store().setDocument(u"cataloage"_s, doc);
        });
        auto run = m_ecran->_uniformizeaza();
        auto *d = dialogDeschis<DialogUniformizare>(m_ecran.get(), u"dialogUniformizare"_s);
        QVERIFY(d);
        for (const QString &cheie : {u"secretar"_s, u"director"_s, u"denumire_minister"_s})
            QTest::mouseClick(d->camp(cheie), Qt::LeftButton);
        QTest::mouseClick(d->butonAplica(), Qt::LeftButton);
        awaitVoid(std::move(run));
        const std::optional<JsonOrdonat> corp = JsonOrdonat::citeste(m_demo.server.last(u"catord_antet_uniform"_s).body);
        QVERIFY(corp && corp->value(u"valori"_s));
        QCOMPARE(corp->value(u"valori"_s)->keys(), (QStringList{u"denumire_minister"_s, u"director"_s, u"secretar"_s}));
    }

    // Only the ticked fields travel, trimmed; a tap on an unticked field ticks it.
    void uniformising()
    {
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        auto run = m_ecran->_uniformizeaza();
        auto *d = dialogDeschis<DialogUniformizare>(m_ecran.get(), u"dialogUniformizare"_s);
        QVERIFY(d);
        QVERIFY(!d->butonAplica()->isEnabled());
        QCOMPARE(d->findChild<QLabel *>(u"variante_director"_s)->text(), u"⚠ 2 variante diferite în cataloage"_s);
        QCOMPARE(test_fixture::diferaDeMarime(d->findChild<QLabel *>(u"variante_director"_s), 11), QString());
        QCOMPARE(test_fixture::diferaDeMarime(d->findChild<QLabel *>(u"explicatieUniformizare"_s), 13), QString());
        QCOMPARE(d->camp(u"director"_s)->text(), u"Prof. Marinescu Ioan"_s);
        QTest::mouseClick(d->camp(u"director"_s), Qt::LeftButton);
        QVERIFY(d->butonAplica()->isEnabled());
        QVERIFY(!d->camp(u"director"_s)->isReadOnly());
        d->camp(u"director"_s)->setText(u"  Prof. Marinescu Ioan  "_s);
        saveScreenshot(d, u"an_studiu_uniformizare"_s);
        d->butonAplica()->click();
        awaitVoid(std::move(run));
        const QJsonObject corp = m_demo.server.last(u"catord_antet_uniform"_s).json.toObject();
        QCOMPARE(corp.value(u"valori"_s).toObject(), (QJsonObject{{u"director"_s, u"Prof. Marinescu Ioan"_s}}));
        QVERIFY(ultimul(mesaje).startsWith(u"1 câmp(uri) uniformizate pe "_s));
    }

    // The uniformising writes with the dialog open: held while the stand-in holds the reply,
    // the ticks and values kept under a refusal, the table read again after a success.
    void uniformisingWaitsForItsWrite_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("raspuns");
        test_fixture::randuriSalvare(u"header"_s);
    }
    void uniformisingWaitsForItsWrite()
    {
        QFETCH(int, raspuns);
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        QTest::mouseClick(m_ecran->findChild<QPushButton *>(u"uniformizeaza"_s), Qt::LeftButton);
        QPointer<DialogUniformizare> d = dialogDeschis<DialogUniformizare>(m_ecran.get(), u"dialogUniformizare"_s);
        QVERIFY(d);
        QLineEdit *camp = d->camp(u"director"_s);
        QTest::mouseClick(camp, Qt::LeftButton);
        test_fixture::tasteaza(camp, u"Prof. Ionescu Dan"_s);
        const int citiri = m_demo.server.count(u"catord_lista"_s);
        test_fixture::salveazaTinut(m_demo.server, d, camp, u"catord_antet_uniform"_s, test_fixture::Raspuns(raspuns),
                                    [&] { QTest::mouseClick(d->butonAplica(), Qt::LeftButton); },
                                    R"({"success":true,"data":{"actualizate":3}})");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_demo.server.last(u"catord_antet_uniform"_s).json.toObject().value(u"valori"_s).toObject(),
                 (QJsonObject{{u"director"_s, u"Prof. Ionescu Dan"_s}}));
        QTRY_VERIFY(ultimul(mesaje).contains(u"uniformizate"_s));
        QTRY_VERIFY(m_demo.server.count(u"catord_lista"_s) > citiri);
    }

    void countiesWithoutTheColumns()
    {
        setari(false, false);
        awaitVoid(m_ecran->_load());
        QVERIFY(m_ecran->findChild<QLabel *>(u"faraNivel"_s)->isVisibleTo(m_ecran.get()));
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"autoCompleteaza"_s)->isEnabled());
        QVERIFY(!m_ecran->findChild<QPushButton *>(u"blocheazaToate"_s)->isEnabled());
        QVERIFY(!tabel()->modelBife()->alegibila(rand_(u"a V-a A"_s), AnStudiuCataloageScreen::ColAnStudiu));
        QVERIFY(!tabel()->modelBife()->comutabila(rand_(u"a V-a A"_s), AnStudiuCataloageScreen::ColBlocare));
        QVERIFY(celula(u"a IV-a B"_s, AnStudiuCataloageScreen::ColActiune).text.isEmpty());
        QVERIFY(m_ecran->findChild<QLabel *>(u"textBlocare"_s)->text().startsWith(u"⚠️ Coloana editare_diriginte_blocata"_s));
        setari(true, true);
        m_demo.server.injectFault(u"catord_lista"_s, fault(200, R"({"success":false,"message":"Indisponibil."})"));
        QSignalSpy mesaje(m_ecran.get(), &AnStudiuCataloageScreen::mesaj);
        awaitVoid(m_ecran->_load());
        QCOMPARE(ultimul(mesaje), u"Indisponibil."_s);
        QCOMPARE(m_ecran->stare().randuri.size(), 4);
    }
};

QTEST_MAIN(TstAnStudiuCataloageScreen)
#include "tst_an_studiu_cataloage_screen.moc"
