#include "screens/contracte/categorii_screen.h"
#include "screens/contracte/client_form_dialog.h"
#include "screens/contracte/clienti_screen.h"
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/date_unitate_screen.h"
#include "screens/contracte/servicii_screen.h"

#include "core/contracte/contracte_admin_service.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "support/dialog_fixture.h"
#include "support/intrebare_plecare_fixture.h"
#include "support/pagina_router_fixture.h"
#include "support/router_face_fixture.h"
#include "support/snack_fixture.h"
#include "widgets/dialog_salvare.h"
#include "widgets/text_crescator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;
using test_fixture::dialogDeschis;
using test_fixture::intrebarePlecare;
using test_fixture::raspundeLaPlecare;

// Leaving the contracts module's editors with a change not saved asks first, and a number
// that is none is marked as typed and saves nothing; on the router over the stand-in.
class TstContracteGarda final : public QObject
{
    Q_OBJECT
    RouterFaceFixture m_face;

    demo::DemoServer &server() { return m_face.demo.server; }

    void conecteaza(const QString &utilizator)
    {
        QVERIFY(await(authProvider().loginDirect(utilizator, u"demo1234"_s, u"dd"_s, UserType::veridan3)));
        const UserSession &sesiune = *authProvider().state().session;
        awaitVoid(contracte::ContracteAdminService::_instance().ensureLoggedIn(sesiune.token, sesiune.judetCod));
    }

    template<typename W, typename... A>
    W *deschide(A... args)
    {
        return test_fixture::deschidePagina<W>(m_face, args...);
    }
    void inapoi() { QVERIFY(test_fixture::apasaInapoi(m_face.top())); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_face.open(QSize(1000, 760))); }
    void cleanupTestCase() { m_face.close(); }
    void init()
    {
        m_face.reset();
        server().clearFaults();
        server().clearRequests();
        // The window a person works in: a closed dialog gives its focus back there.
        m_face.face->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_face.face.get()));
    }

    // The back arrow on a changed page asks; "Rămâi" keeps it as typed, "Salvează" saves it
    // and leaves, or stays with the refusal when the form cannot be sent.
    void paginaIntreabaLaInapoi_data()
    {
        QTest::addColumn<bool>("contract");   // else the unit's data
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<bool>("salvat");
        QTest::newRow("contract nou, fără client") << true << u"add"_s << false;
        QTest::newRow("datele unității") << false << u"date_unitate_update"_s << true;
    }
    void paginaIntreabaLaInapoi()
    {
        QFETCH(bool, contract);
        QFETCH(QString, actiune);
        QFETCH(bool, salvat);
        conecteaza(contract ? u"firma"_s : u"secretar"_s);
        const int adanc = int(routerProvider().stack().size());
        QWidget *pagina = nullptr;
        QLineEdit *camp = nullptr;
        if (contract) {
            auto *form = deschide<ContractFormScreen>(std::optional<Contract>());
            QTRY_VERIFY(!form->loading());
            pagina = form;
            camp = form->findChild<QLineEdit *>(u"numar_contract"_s);
        } else {
            auto *unitate = deschide<DateUnitateScreen>();
            QTRY_VERIFY(!unitate->stare().loading);
            pagina = unitate;
            camp = unitate->findChild<QLineEdit *>(u"camp_telefon"_s);
        }
        QVERIFY(camp);
        // Unchanged, the back arrow leaves at once (after a load that filled the fields).
        inapoi();
        QTRY_COMPARE(int(routerProvider().stack().size()), adanc);
        QVERIFY(!intrebarePlecare());

        pagina = contract ? static_cast<QWidget *>(deschide<ContractFormScreen>(std::optional<Contract>()))
                          : static_cast<QWidget *>(deschide<DateUnitateScreen>());
        QTRY_VERIFY(pagina->findChild<QLineEdit *>(contract ? u"numar_contract"_s : u"camp_telefon"_s));
        camp = pagina->findChild<QLineEdit *>(contract ? u"numar_contract"_s : u"camp_telefon"_s);
        const QPointer<QWidget> pastrata(pagina);
        QTRY_VERIFY(camp->isVisible());
        test_fixture::tasteazaLaSfarsit(camp, u"77"_s);
        const QString scris = camp->text();
        inapoi();
        QVERIFY(raspundeLaPlecare(u"ramaiPePagina"_s));
        QCOMPARE(m_face.top(), pagina);
        QCOMPARE(camp->text(), scris);
        QCOMPARE(server().count(actiune), 0);

        inapoi();
        QVERIFY(raspundeLaPlecare(u"salveazaSiPleaca"_s));
        if (salvat) {
            QTRY_COMPARE(server().count(actiune), 1);
            QTRY_COMPARE(int(routerProvider().stack().size()), adanc);
            QCOMPARE(server().last(actiune).json.toObject().value(u"telefon"_s).toString(), scris);
            return;
        }
        // A contract without a client is refused before anything is sent: the form stays.
        QTRY_VERIFY(test_fixture::snackuri(pagina->window()).contains(u"Selectați un client"_s));
        QCOMPARE(m_face.top(), pagina);
        QCOMPARE(camp->text(), scris);
        QCOMPARE(server().count(actiune), 0);
        inapoi();
        QVERIFY(raspundeLaPlecare(u"iesiFaraSalvare"_s));
        QTRY_COMPARE(int(routerProvider().stack().size()), adanc);
        QVERIFY(!pastrata);
    }

    // Esc on a changed dialog asks; "Salvează" presses the dialog's own save.
    void dialogIntreabaLaEsc_data()
    {
        QTest::addColumn<QString>("plus");   // the list's "+", which opens the dialog
        QTest::addColumn<QString>("camp");
        QTest::newRow("client") << u"plusClient"_s << u"camp_denumire"_s;
        QTest::newRow("categorie") << u"plusCategorie"_s << u"tipCategorieForm"_s;
        QTest::newRow("serviciu") << u"plusServiciu"_s << u"denumireServiciu"_s;
    }
    void dialogIntreabaLaEsc()
    {
        QFETCH(QString, plus);
        QFETCH(QString, camp);
        conecteaza(u"firma"_s);
        QWidget *ecran = plus == u"plusClient" ? static_cast<QWidget *>(deschide<ClientiScreen>())
                         : plus == u"plusCategorie" ? static_cast<QWidget *>(deschide<CategoriiScreen>())
                                                    : static_cast<QWidget *>(deschide<ServiciiScreen>());
        QTRY_VERIFY(ecran->findChild<QToolButton *>(plus) && ecran->findChild<QToolButton *>(plus)->isVisible());
        const auto deschideDialog = [&]() -> QWidget * {
            QTest::mouseClick(ecran->findChild<QToolButton *>(plus), Qt::LeftButton);
            QDialog *d = nullptr;
            if (!QTest::qWaitFor([&] { return (d = test_fixture::dialogActiv()) != nullptr; }, 5000))
                return nullptr;
            QWidget *c = d->findChild<QLineEdit *>(camp);
            return c ? c : d->findChild<kit::TextCrescator *>(camp);
        };
        QWidget *c = deschideDialog();
        QVERIFY2(c, qPrintable(camp));
        QPointer<QWidget> dialog(c->window());
        const int inainte = server().count(u"add"_s);
        // Nothing typed: Esc closes at once.
        QTest::keyClick(c, Qt::Key_Escape);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QVERIFY(!intrebarePlecare());

        c = deschideDialog();
        QVERIFY(c);
        dialog = c->window();
        test_fixture::tasteazaLaSfarsit(c, u"Prestari"_s);
        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(raspundeLaPlecare(u"ramaiPePagina"_s));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(server().count(u"add"_s), inainte);

        QTest::keyClick(c, Qt::Key_Escape);
        QVERIFY(raspundeLaPlecare(u"salveazaSiPleaca"_s));
        QTRY_COMPARE(server().count(u"add"_s), inainte + 1);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
    }

    // A letter in a number is marked beside its field as it is typed; saving stops there,
    // names the field and sends nothing. A hidden section's numbers do not count.
    void numarGresitOpresteContractul()
    {
        conecteaza(u"firma"_s);
        auto *form = deschide<ContractFormScreen>(std::optional<Contract>());
        QTRY_VERIFY(!form->loading());
        auto *valoare = form->findChild<QLineEdit *>(u"valoare_totala"_s);
        auto *eroare = form->findChild<QLabel *>(u"eroare_valoare_totala"_s);
        QTRY_VERIFY(valoare->isVisible());
        test_fixture::tasteazaLaSfarsit(valoare, u"15x"_s);
        QVERIFY(eroare->isVisible());
        QCOMPARE(eroare->text(), u"Număr invalid"_s);
        QVERIFY(valoare->property("error").toBool());
        test_fixture::tasteazaLaSfarsit(form->findChild<QLineEdit *>(u"numar_contract"_s), u"C-9"_s);
        // Hidden with its section, a wrong number of the employment data stops nothing.
        auto *concediu = form->findChild<QLineEdit *>(u"concediu_zile"_s);
        concediu->setText(u"5.5"_s);
        QVERIFY(form->findChild<QLabel *>(u"eroare_concediu_zile"_s)->isHidden());
        QTest::mouseClick(form->findChild<QPushButton *>(u"salveazaContract"_s), Qt::LeftButton);
        QTRY_COMPARE(test_fixture::ultimulSnack(form->window()), u"Valoare totală: Număr invalid"_s);
        QTRY_VERIFY(valoare->hasFocus());
        QCOMPARE(server().count(u"add"_s), 0);
        // Corrected with the decimal comma the form takes, the mark goes.
        QTest::keyClick(valoare, Qt::Key_Backspace);
        QTest::keyClicks(valoare, u",5"_s);
        QCOMPARE(valoare->text(), u"15,5"_s);
        QVERIFY(eroare->isHidden());
    }
};

QTEST_MAIN(TstContracteGarda)
#include "tst_contracte_garda.moc"
