/*
 * Drives a chip list through its view, its model and real mouse and key events. The fixture owns
 * the chips and plays the screen: the list only asks, through its scoate signal, for a row to be
 * dropped, and the fixture removes it and hands the whole list back. So each removal goes through
 * a full refill, and the tests check that rows, ids and the current chip still agree afterwards.
 */
#include "widgets/lista_cipuri.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A run of `n` chips with ids from 1; a request to drop one drops it, as a screen does.
struct FereastraCipuri
{
    kit::ListaCipuri lista;
    QList<kit::Cip> cipuri;

    explicit FereastraCipuri(int n)
    {
        for (int i = 1; i <= n; ++i)
            cipuri.append({i, u"ELEV NUMĂRUL %1 · a V-a A"_s.arg(i)});
        lista.setCipuri(cipuri);
        // The row indexes cipuri directly, so this list must keep the same order as the model. The
        // refill comes from inside the list's own signal, so the current chip has to survive it.
        QObject::connect(&lista, &kit::ListaCipuri::scoate, &lista, [this](int rand) {
            cipuri.removeAt(rand);
            lista.setCipuri(cipuri);
        });
        lista.resize(640, 150);
        lista.show();
    }
    QList<int> iduri() const
    {
        QList<int> out;
        for (const kit::Cip &c : lista.modelCipuri()->cipuri())
            out.append(c.id.toInt());
        return out;
    }
};

} // namespace

class TstListaCipuri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theChipsWrapAndHoldNoWidget()
    {
        FereastraCipuri f(12);
        QVERIFY(QTest::qWaitForWindowExposed(&f.lista));
        QAbstractItemModelTester tester(f.lista.modelCipuri(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto rect = [&f](int i) { return f.lista.visualRect(f.lista.modelCipuri()->index(i)); };
        // Retried, because the wrapped positions may only settle once the event loop has run.
        QTRY_VERIFY(rect(11).top() > rect(0).top());   // on a later line
        QCOMPARE(rect(1).top(), rect(0).top());
        // QRect::right() is left + width - 1: a chip at 0 that is 100 wide has right() 99, so the
        // next one may start at 99 or later.
        QVERIFY(rect(1).left() > rect(0).right() - 1);
        for (int i = 0; i < 12; ++i)
            QVERIFY(!f.lista.indexWidget(f.lista.modelCipuri()->index(i)));
        QCOMPARE(f.lista.modelCipuri()->index(2).data(Qt::AccessibleTextRole).toString(), u"ELEV NUMĂRUL 3 · a V-a A"_s);
    }

    // Only a click on the cross drops a chip; Delete and Backspace drop the keyboard's chip,
    // which then passes to the next one (the last one's to the one before).
    void theCrossOrTheDeleteKeyDropsAChip()
    {
        FereastraCipuri f(4);
        QVERIFY(QTest::qWaitForWindowExposed(&f.lista));
        QSignalSpy scoase(&f.lista, &kit::ListaCipuri::scoate);
        const QRect cip = f.lista.visualRect(f.lista.modelCipuri()->index(1));
        // 15 pixels in from the left edge lies outside the cross, so the click only makes row 1
        // current.
        QTest::mouseClick(f.lista.viewport(), Qt::LeftButton, {}, QPoint(cip.left() + 15, cip.center().y()));
        QCOMPARE(scoase.count(), 0);
        QCOMPARE(f.lista.currentIndex().row(), 1);
        QTest::mouseClick(f.lista.viewport(), Qt::LeftButton, {}, f.lista.zonaSterge(1).center());
        QCOMPARE(f.iduri(), (QList<int>{1, 3, 4}));

        f.lista.setFocus();
        // Row 1 now holds id 3. Once it is dropped, id 4 slides into row 1 and becomes current;
        // Backspace then drops that last chip and the current row falls back to 0.
        f.lista.setCurrentIndex(f.lista.modelCipuri()->index(1));
        QTest::keyClick(&f.lista, Qt::Key_Delete);
        QCOMPARE(f.iduri(), (QList<int>{1, 4}));
        QCOMPARE(f.lista.currentIndex().data(kit::ModelCipuri::RolId).toInt(), 4);
        QTest::keyClick(&f.lista, Qt::Key_Backspace);
        QCOMPARE(f.iduri(), QList<int>{1});
        QCOMPARE(f.lista.currentIndex().row(), 0);
        QTest::keyClick(&f.lista, Qt::Key_Delete);
        QVERIFY(f.iduri().isEmpty());
        QTest::keyClick(&f.lista, Qt::Key_Delete);   // nothing left to drop
        // One click on the cross plus three keys that found a chip; the Delete on the empty list
        // emits nothing.
        QCOMPARE(scoase.count(), 4);
    }

    void aRefillKeepsTheKeyboardsChip()
    {
        FereastraCipuri f(5);
        // Row 3 holds id 4. The chip put in front moves it to row 4, and the current index must
        // follow the id, not the row number.
        f.lista.setCurrentIndex(f.lista.modelCipuri()->index(3));
        f.cipuri.prepend({100, u"ALTUL · a VI-a A"_s});
        f.lista.setCipuri(f.cipuri);
        QCOMPARE(f.lista.currentIndex().row(), 4);
        QCOMPARE(f.lista.currentIndex().data(kit::ModelCipuri::RolId).toInt(), 4);
    }
};

QTEST_MAIN(TstListaCipuri)
#include "tst_lista_cipuri.moc"
