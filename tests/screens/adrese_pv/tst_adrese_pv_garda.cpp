#include "screens/adrese_pv/adresa_form_screen.h"
#include "screens/adrese_pv/proces_verbal_form_screen.h"

#include "core/contracte/contracte_admin_service.h"
#include "core/sesiune/auth_provider.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/pagina_router_fixture.h"
#include "support/snack_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::raspundeLaPlecare;

// The letter and minutes forms on the router over the stand-in: the back arrow on a changed
// form asks first, and "Salvează" in the question runs the form's own save.
class TstAdresePvGarda final : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_face;

    demo::DemoServer &server() { return m_face.demo.server; }

    // The form's page, loaded, with `text` typed after its number.
    template<typename F, typename R>
    F *formularScris(const QString &text)
    {
        auto *form = test_fixture::deschidePagina<F>(m_face, std::optional<R>());
        if (!form || !QTest::qWaitFor([form] { return !form->loading(); }, 10000))
            return nullptr;
        test_fixture::tasteazaLaSfarsit(form->template findChild<QLineEdit *>(u"numar"_s), text);
        return form;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_face.open(QSize(1000, 760))); }
    void cleanupTestCase() { m_face.close(); }
    void init()
    {
        m_face.reset();
        server().clearRequests();
        QVERIFY(await(authProvider().loginDirect(u"firma"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
    }

    // A letter needs its subject, the minutes their title and client: "Salvează" in the
    // question shows what is missing and the form stays with what was typed.
    void formularIntreabaLaInapoi_data()
    {
        QTest::addColumn<bool>("adresa");
        QTest::newRow("adresă") << true;
        QTest::newRow("proces-verbal") << false;
    }
    void formularIntreabaLaInapoi()
    {
        QFETCH(bool, adresa);
        const int adanc = int(routerProvider().stack().size());
        QWidget *form = adresa ? static_cast<QWidget *>(formularScris<AdresaFormScreen, Adresa>(u"A-12"_s))
                               : static_cast<QWidget *>(formularScris<ProcesVerbalFormScreen, ProcesVerbal>(u"PV-12"_s));
        QVERIFY(form);
        const QPointer<QWidget> pastrat(form);
        QVERIFY(test_fixture::apasaInapoi(form));
        QVERIFY(raspundeLaPlecare(u"ramaiPePagina"_s));
        QCOMPARE(m_face.top(), form);
        QVERIFY(test_fixture::apasaInapoi(form));
        QVERIFY(raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_VERIFY(form->findChild<QLabel *>(u"eroare_titlu"_s)->isVisible());
        QCOMPARE(m_face.top(), form);
        QCOMPARE(server().count(u"add"_s), 0);
        QVERIFY(test_fixture::apasaInapoi(form));
        QVERIFY(raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_VERIFY(!pastrat);
        QCOMPARE(int(routerProvider().stack().size()), adanc);
    }

    // Nothing typed after the load: the back arrow leaves at once.
    void formularNeschimbatPleaca()
    {
        const int adanc = int(routerProvider().stack().size());
        auto *form = test_fixture::deschidePagina<AdresaFormScreen>(m_face, std::optional<Adresa>());
        QVERIFY(form);
        QTRY_VERIFY(!form->loading());
        QVERIFY(test_fixture::apasaInapoi(form));
        QTRY_COMPARE(int(routerProvider().stack().size()), adanc);
        QVERIFY(!test_fixture::intrebarePlecare());
    }
};

QTEST_MAIN(TstAdresePvGarda)
#include "tst_adrese_pv_garda.moc"
