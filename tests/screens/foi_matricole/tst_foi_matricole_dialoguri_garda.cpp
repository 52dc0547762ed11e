#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "screens/foi_matricole/adauga_document_dialog.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "screens/foi_matricole/edit_elev_dialog.h"
#include "screens/foi_matricole/template_editor_dialog.h"
#include "support/demo_fixture.h"
#include "support/dialog_fixture.h"
#include "fm_test_util.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

class ApiGardaFm final : public ApiFoiMatricole
{
public:
    explicit ApiGardaFm(QString base) : ApiCore(std::move(base)) {}
};

} // namespace

// The transcripts' unit data dialog waits for its save: Esc and the close button are refused
// while the stand-in holds the reply; a success closes it, a refusal keeps what was typed
// under the server's text.
using fm_test::intrebare;
using fm_test::raspunde;

class TstFoiMatricoleDialoguriGarda final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<ApiGardaFm> m_api;
    int m_unitate = 300;

    // A unit of its own, so no other test's saved data shows.
    ApiGardaFm *_sesiuneNoua()
    {
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, ++m_unitate), u"dd"_s, UserType::veridan3);
        return m_api.get();
    }
    static constexpr const char *kSalvat = R"({"success":true,"data":{}})";
    static constexpr const char *kRefuzat = R"({"success":false,"message":"Nu aveți drept de scriere."})";
    // Opens the dialog, types a secretary and presses "Salvează"; the save answers after `ms`.
    QLineEdit *_scrieSiSalveaza(DateUnitateDialog &d, const char *raspuns, int ms)
    {
        d.open();
        auto *secretar = d.findChild<QLineEdit *>(u"secretar"_s);
        if (!QTest::qWaitFor([&] { return secretar->isVisible(); }))
            return secretar;
        QTest::keyClicks(secretar, u"Ion"_s);
        m_demo.server.injectFault(u"fm_date_suplimentare_save"_s, fault(200, raspuns, ms));
        QTest::mouseClick(d.findChild<QPushButton *>(u"salveaza"_s), Qt::LeftButton);
        return secretar;
    }

private Q_SLOTS:
    // The dialog named, open over nothing, and the field a person types into first.
    std::pair<std::unique_ptr<QDialog>, QLineEdit *> deschide(const QString &dialog)
    {
        std::unique_ptr<QDialog> d;
        QString camp;
        if (dialog == u"date unitate") {
            d = std::make_unique<DateUnitateDialog>(nullptr, m_api.get());
            camp = u"secretar"_s;
        } else if (dialog == u"elev") {
            d = std::make_unique<EditElevDialog>(std::nullopt, nullptr, m_api.get());
            camp = u"nume"_s;
        } else if (dialog == u"document") {
            d = std::make_unique<AdaugaDocumentDialog>(NivelFM::gim, nullptr, m_api.get());
            camp = u"cnpManual"_s;
        } else {
            d = std::make_unique<TemplateEditorDialog>(std::nullopt);
            camp = u"denumire"_s;
        }
        d->open();
        auto *e = d->findChild<QLineEdit *>(camp);
        if (dialog == u"document")
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"sursa_manual"_s), Qt::LeftButton);
        [&] { QTRY_VERIFY(e->isVisible() && e->isEnabled()); }();
        return {std::move(d), e};
    }

    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_api = std::make_unique<ApiGardaFm>(m_demo.baseUrl());
        ApiService::instance().setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
        m_api->setAuth(test_fixture::sesiuneUnitate(m_demo.server, 101), u"dd"_s, UserType::veridan3);
    }

    // Esc with something typed asks first; "Rămâi" keeps it all, "Ieși fără salvare" closes.
    // Untouched, Esc closes at once.
    void escWithATypedChangeAsks_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("scrie");
        for (const QString &d : {u"date unitate"_s, u"elev"_s, u"document"_s, u"template"_s}) {
            QTest::newRow(qPrintable(d + u", typed"_s)) << d << true;
            QTest::newRow(qPrintable(d + u", untouched"_s)) << d << false;
        }
    }
    void escWithATypedChangeAsks()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, scrie);
        auto [d, camp] = deschide(dialog);
        if (QTest::currentTestFailed())
            return;
        if (!scrie) {
            QTest::keyClick(camp, Qt::Key_Escape);
            QTRY_VERIFY(!d->isVisible());
            QVERIFY(!intrebare());
            return;
        }
        QTest::keyClicks(camp, u"5100101400035"_s);
        const QString tastat = camp->text();
        QTest::keyClick(camp, Qt::Key_Escape);
        raspunde(u"ramaiPePagina"_s);
        QVERIFY(d->isVisible());
        QCOMPARE(camp->text(), tastat);
        QTest::keyClick(camp, Qt::Key_Escape);
        raspunde(u"iesiFaraSalvare"_s);
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    // "Salvează" in the question presses the dialog's own save: a missing first name keeps the
    // dialog open and sends nothing; once typed, the pupil is stored and the dialog closes.
    void saveInTheQuestionPressesTheDialogsSave()
    {
        auto [d, nume] = deschide(u"elev"_s);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(d->findChild<QLineEdit *>(u"cnp"_s), u"5100101400035"_s);
        QTest::keyClicks(nume, u"STAN"_s);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"pag"_s), u"10"_s);
        m_demo.server.clearRequests();
        QTest::keyClick(nume, Qt::Key_Escape);
        raspunde(u"salveazaSiPleaca"_s);
        QTRY_VERIFY(test_fixture::textAfisat(d.get(), u"Câmp obligatoriu"_s));
        QVERIFY(d->isVisible());
        QCOMPARE(m_demo.server.count(u"fm_baza_creeaza"_s), 0);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"prenume1"_s), u"RADU"_s);
        QTest::keyClick(nume, Qt::Key_Escape);
        raspunde(u"salveazaSiPleaca"_s);
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(m_demo.server.last(u"fm_baza_creeaza"_s).json.toObject().value(u"pagina"_s).toString(), u"10"_s);
    }
    void init()
    {
        m_demo.server.clearRequests();
        m_demo.server.clearFaults();
    }

    void theUnitDataDismissedWhileSavingDropTheAnswer_data()
    {
        QTest::addColumn<bool>("acceptat");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    // Dismissed while its save runs, the dialog closes at once without a question and the
    // answer, whatever it is, is dropped.
    void theUnitDataDismissedWhileSavingDropTheAnswer()
    {
        QFETCH(bool, acceptat);
        DateUnitateDialog d(nullptr, _sesiuneNoua());
        QLineEdit *secretar = _scrieSiSalveaza(d, acceptat ? kSalvat : kRefuzat, 400);
        QTRY_COMPARE(m_demo.server.count(u"fm_date_suplimentare_save"_s), 1);
        QVERIFY(!d.findChild<QPushButton *>(u"renunta"_s)->isEnabled());
        QTest::keyClick(secretar, Qt::Key_Escape);
        QTRY_VERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!test_fixture::textAfisat(&d, u"Nu aveți drept de scriere."_s));
    }

    // A refused save counts as unsaved again: Esc then asks before dropping what was typed.
    void aRefusedUnitSaveStillAsksBeforeLeaving()
    {
        DateUnitateDialog d(nullptr, _sesiuneNoua());
        QLineEdit *secretar = _scrieSiSalveaza(d, kRefuzat, 0);
        QTRY_VERIFY(test_fixture::textAfisat(&d, u"Nu aveți drept de scriere."_s));
        QCOMPARE(secretar->text(), u"Ion"_s);
        QTest::keyClick(secretar, Qt::Key_Escape);
        raspunde(u"ramaiPePagina"_s);
        QVERIFY(d.isVisible());
        QCOMPARE(secretar->text(), u"Ion"_s);
    }
};

QTEST_MAIN(TstFoiMatricoleDialoguriGarda)
#include "tst_foi_matricole_dialoguri_garda.moc"
