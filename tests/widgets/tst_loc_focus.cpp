#include "widgets/loc_focus.h"

#include "widgets/card_clic.h"
#include "widgets/tema.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A form whose bottom row is rebuilt on every redraw, as the screens' save rows are: the save
// button (disabled while busy) and a delete button beside it.
class FormularRefacut final : public QWidget
{
public:
    QLineEdit *camp;
    QVBoxLayout *jos;
    bool ocupat = false;
    bool cuStergere = true;
    kit::LocFocus loc{this, [this]() -> QWidget * { return camp; }};

    FormularRefacut()
    {
        auto *col = new QVBoxLayout(this);
        camp = new QLineEdit(this);
        col->addWidget(camp);
        jos = new QVBoxLayout;
        col->addLayout(jos);
        redeseneaza();
    }
    void redeseneaza()
    {
        loc.inainte();
        kit::goleste(jos);
        if (cuStergere) {
            auto *sterge = new QPushButton(u"Șterge"_s, this);
            sterge->setObjectName(u"sterge"_s);
            kit::varianta(sterge, kit::Varianta::pericolContur);
            jos->addWidget(sterge);
        }
        auto *salveaza = new QPushButton(u"Salvează"_s, this);
        salveaza->setObjectName(u"salveaza"_s);
        salveaza->setEnabled(!ocupat);
        jos->addWidget(salveaza);
        loc.dupa(ocupat);
    }
    QPushButton *buton(const QString &nume) const
    {
        for (QPushButton *b : findChildren<QPushButton *>(nume))
            if (b->parent() == this)
                return b;
        return nullptr;
    }
};

} // namespace

class TestLocFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // A save that rebuilds its row: busy, the form holds the focus (not the delete button
    // next in line); done, the focus is on the new save button again.
    void salvareaIsiRegasesteButonul()
    {
        FormularRefacut f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.buton(u"salveaza"_s)->setFocus();
        f.ocupat = true;
        f.redeseneaza();
        QTRY_COMPARE(f.focusWidget(), static_cast<QWidget *>(&f));
        f.ocupat = false;
        f.redeseneaza();
        QTRY_COMPARE(f.focusWidget(), static_cast<QWidget *>(f.buton(u"salveaza"_s)));
        // Two redraws before the loop runs (busy, then the reply): the last one's button.
        f.ocupat = true;
        f.redeseneaza();
        f.ocupat = false;
        f.redeseneaza();
        QTRY_COMPARE(f.focusWidget(), static_cast<QWidget *>(f.buton(u"salveaza"_s)));
        // Disabled once nothing runs (nothing left to save): the first field.
        f.buton(u"salveaza"_s)->setEnabled(false);
        f.redeseneaza();
        QTRY_COMPARE(f.focusWidget(), static_cast<QWidget *>(f.camp));
    }

    // The control in use was the delete button, or is gone: the focus goes to the first field.
    void distructivSauDisparutDuceLaPrimulCamp_data()
    {
        QTest::addColumn<QString>("inUz");
        QTest::addColumn<bool>("cuStergere");
        QTest::newRow("delete button") << u"sterge"_s << true;
        QTest::newRow("gone") << u"sterge"_s << false;
    }
    void distructivSauDisparutDuceLaPrimulCamp()
    {
        QFETCH(QString, inUz);
        QFETCH(bool, cuStergere);
        FormularRefacut f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.buton(inUz)->setFocus();
        f.cuStergere = cuStergere;
        f.redeseneaza();
        QTRY_COMPARE(f.focusWidget(), static_cast<QWidget *>(f.camp));
    }

    // The focus outside the form is left where it is; a field that survives keeps it.
    void focusulInAltaParteRamane()
    {
        QWidget fereastra;
        auto *col = new QVBoxLayout(&fereastra);
        auto *alt = new QLineEdit(&fereastra);
        col->addWidget(alt);
        auto *f = new FormularRefacut;
        col->addWidget(f);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        alt->setFocus();
        f->redeseneaza();
        QCoreApplication::processEvents();
        QCOMPARE(fereastra.focusWidget(), static_cast<QWidget *>(alt));
        f->camp->setFocus();
        f->redeseneaza();
        QCoreApplication::processEvents();
        QCOMPARE(fereastra.focusWidget(), static_cast<QWidget *>(f->camp));
    }
};

QTEST_MAIN(TestLocFocus)
#include "tst_loc_focus.moc"
