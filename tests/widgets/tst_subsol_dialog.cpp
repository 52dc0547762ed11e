#include "widgets/subsol_dialog.h"

#include "app/startup.h"
#include "core/app_theme.h"
#include "support/screenshot.h"
#include "widgets/regula_dialog.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The share of the button's pixels close to `c`.
double parteDinCuloare(QWidget *w, const QColor &c)
{
    // From the window, so that a tint over the dialog's background reads as it shows.
    const QImage img = w->window()->grab(QRect(w->mapTo(w->window(), QPoint()), w->size())).toImage();
    int aproape = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) < 16 && std::abs(p.green() - c.green()) < 16
                && std::abs(p.blue() - c.blue()) < 16)
                ++aproape;
        }
    return double(aproape) / (img.width() * img.height());
}

} // namespace

class TestSubsolDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
    }

    // Whatever order a screen adds them in, the declining button stands left of the
    // proceeding one, which ends the row; only the proceeding one is filled.
    void orderAndFill_data()
    {
        QTest::addColumn<bool>("principalIntai");
        QTest::newRow("added main first") << true;
        QTest::newRow("added cancel first") << false;
    }

    void orderAndFill()
    {
        QFETCH(bool, principalIntai);
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        l->addWidget(new QLineEdit(&d));
        QDialogButtonBox *subsol = kit::subsolDialog(&d);
        QPushButton *salveaza = nullptr;
        QPushButton *renunta = nullptr;
        if (principalIntai)
            salveaza = subsol->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
        renunta = subsol->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
        if (!principalIntai)
            salveaza = subsol->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
        l->addWidget(subsol);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(renunta->geometry().right() < salveaza->geometry().left());
        QVERIFY(salveaza->isDefault());
        QCOMPARE(salveaza->property("subsol").toString(), u"principal"_s);
        QVERIFY(!renunta->property("subsol").isValid());
        QVERIFY(parteDinCuloare(salveaza, AppTheme::primary) > 0.5);
        QVERIFY(parteDinCuloare(renunta, AppTheme::primary) < 0.2);
        // Focused, the default keeps its fill: it never looks held down.
        salveaza->setFocus();
        QTRY_VERIFY(salveaza->hasFocus());
        QVERIFY(parteDinCuloare(salveaza, AppTheme::primary) > 0.5);
        saveScreenshot(&d, u"subsol_dialog"_s);
    }

    void destructiveIsRedAndNeverDefault()
    {
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        QDialogButtonBox *subsol = kit::subsolDialog(&d);
        QPushButton *sterge = subsol->addButton(u"Șterge"_s, QDialogButtonBox::DestructiveRole);
        QPushButton *anuleaza = subsol->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
        l->addWidget(subsol);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(sterge->property("subsol").toString(), u"pericol"_s);
        QVERIFY(!sterge->isDefault());
        QVERIFY(!anuleaza->isDefault());
        QVERIFY(parteDinCuloare(sterge, AppTheme::error) > 0.5);
    }

    // A look the screen chose for its button (a Part's colour) is left to it.
    void aChosenLookStays()
    {
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        QDialogButtonBox *subsol = kit::subsolDialog(&d);
        QPushButton *ok = subsol->addButton(u"Trimite"_s, QDialogButtonBox::AcceptRole);
        kit::varianta(ok, kit::Varianta::succes);
        l->addWidget(subsol);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(!ok->property("subsol").isValid());
    }

    // Whatever order a screen adds them in, the roles place the buttons: a reset at the far
    // left, then after the space another action, a second proceeding one, the declining button
    // and the first proceeding one.
    void rolesPlaceTheButtons()
    {
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        l->addWidget(new QLineEdit(&d));
        QDialogButtonBox *subsol = kit::subsolDialog(&d, l);
        QPushButton *ok = kit::butonSubsol(subsol, u"Trimite"_s, QDialogButtonBox::AcceptRole, u"trimite"_s);
        QPushButton *nu = kit::butonSubsol(subsol, u"Renunț"_s, QDialogButtonBox::RejectRole);
        // A second proceeding button stands before the declining one; the first ends the row.
        QPushButton *ok2 = kit::butonSubsol(subsol, u"Bisăptămânal"_s, QDialogButtonBox::AcceptRole);
        QPushButton *alta = kit::butonSubsol(subsol, u"Doar modificați"_s, QDialogButtonBox::ActionRole);
        QPushButton *reset = kit::butonSubsol(subsol, u"Revino la implicit"_s, QDialogButtonBox::ResetRole);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(l->indexOf(subsol), l->count() - 1);
        QCOMPARE(ok->objectName(), u"trimite"_s);
        QVERIFY(nu->objectName().isEmpty());
        QVERIFY(reset->geometry().right() < alta->geometry().left());
        QVERIFY(alta->geometry().right() < nu->geometry().left());
        QVERIFY(alta->geometry().right() < ok2->geometry().left());
        QVERIFY(ok2->geometry().right() < nu->geometry().left());
        // With two, the one the dialog makes default is the filled one.
        ok->setDefault(true);
        d.hide();
        d.show();
        QVERIFY(ok->isDefault());
        QCOMPARE(ok->property("subsol").toString(), u"principal"_s);
        for (QPushButton *b : {nu, alta, reset, ok2})
            QVERIFY2(!b->property("subsol").isValid() && !b->isDefault(), qPrintable(b->text()));
    }

    // A delete that is the dialog's answer ends the row like any proceeding button, red, and
    // Enter does not press it; a proceeding button kept from Enter stays filled and last.
    void proceedingButtonsEnterDoesNotPress_data()
    {
        QTest::addColumn<bool>("sterge");
        QTest::newRow("a delete confirmed") << true;
        QTest::newRow("a form whose Enter is its fields'") << false;
    }
    void proceedingButtonsEnterDoesNotPress()
    {
        QFETCH(bool, sterge);
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        auto *camp = new QLineEdit(&d);
        l->addWidget(camp);
        QDialogButtonBox *subsol = kit::subsolDialog(&d, l);
        QPushButton *nu = kit::butonSubsol(subsol, u"Renunță"_s, QDialogButtonBox::RejectRole);
        QPushButton *da = kit::butonSubsol(subsol, sterge ? u"Șterge"_s : u"Salvează"_s, QDialogButtonBox::AcceptRole);
        if (sterge)
            kit::marcheazaDistructiv(da);
        else
            kit::faraEnter(da);
        int apasat = 0;
        connect(da, &QPushButton::clicked, &d, [&apasat] { ++apasat; });
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(nu->geometry().right() < da->geometry().left());
        QVERIFY(!da->isDefault());
        QCOMPARE(da->property("subsol").toString(), sterge ? u"pericol"_s : u"principal"_s);
        QVERIFY(parteDinCuloare(da, sterge ? AppTheme::error : AppTheme::primary) > 0.5);
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Return);
        QCOMPARE(apasat, 0);
        QVERIFY(d.isVisible());
        QTest::mouseClick(da, Qt::LeftButton);
        QCOMPARE(apasat, 1);
    }

    void standardButtonsInRomanian()
    {
        QDialog d;
        QDialogButtonBox *subsol = kit::subsolDialog(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                         | QDialogButtonBox::Close, &d);
        QCOMPARE(subsol->button(QDialogButtonBox::Ok)->text(), u"OK"_s);
        QCOMPARE(subsol->button(QDialogButtonBox::Cancel)->text(), u"Anulează"_s);
        QCOMPARE(subsol->button(QDialogButtonBox::Close)->text(), u"Închide"_s);
    }

    // The "Renunță" footer: a text button left of the caller's filled one, closing the dialog
    // rejected on a click; Enter in a field presses the caller's button, never it.
    void cancelFooter()
    {
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        auto *camp = new QLineEdit(&d);
        l->addWidget(camp);
        const kit::SubsolRenunta r = kit::subsolRenunta(&d);
        auto *salveaza = new QPushButton(u"Salvează"_s, &d);
        r.subsol->addButton(salveaza, QDialogButtonBox::AcceptRole);
        l->addWidget(r.subsol);
        d.resize(500, 140);
        QSignalSpy renuntat(r.renunta, &QPushButton::clicked);
        QSignalSpy salvat(salveaza, &QPushButton::clicked);
        d.open();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(r.renunta->text(), u"Renunță"_s);
        QCOMPARE(r.renunta->objectName(), u"renunta"_s);
        QVERIFY(r.renunta->x() < salveaza->x());
        QVERIFY(parteDinCuloare(salveaza, AppTheme::primary) > 0.5);
        QVERIFY(parteDinCuloare(r.renunta, AppTheme::primary) < 0.2);

        camp->setFocus();
        QTest::keyClick(camp, Qt::Key_Return);
        QCOMPARE(renuntat.count(), 0);
        QCOMPARE(salvat.count(), 1);
        QVERIFY(!r.renunta->isDefault());

        QSignalSpy respins(&d, &QDialog::rejected);
        QTest::mouseClick(r.renunta, Qt::LeftButton);
        QTRY_COMPARE(respins.count(), 1);
        QVERIFY(!d.isVisible());
    }

    // A question whose step destroys (or that Enter must not take) never opens on that step:
    // Space at once must not take it.
    void destructiveStepIsNotTheFirstFocus_data()
    {
        QTest::addColumn<bool>("distructiv");
        QTest::newRow("destructive") << true;
        QTest::newRow("not for Enter") << false;
    }
    void destructiveStepIsNotTheFirstFocus()
    {
        QFETCH(bool, distructiv);
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        l->addWidget(new QLabel(u"Înlocuiți lista?"_s, &d));
        const kit::SubsolRenunta r = kit::subsolRenunta(&d);
        auto *da = new QPushButton(u"Da, înlocuiește"_s, &d);
        if (distructiv)
            kit::marcheazaDistructiv(da);
        else
            kit::faraEnter(da);
        r.subsol->addButton(da, QDialogButtonBox::AcceptRole);
        l->addWidget(r.subsol);
        d.open();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), r.renunta);
    }
};

QTEST_MAIN(TestSubsolDialog)
#include "tst_subsol_dialog.moc"
