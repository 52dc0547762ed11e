#include "widgets/arbore_carduri.h"
#include "widgets/cipuri_alegere.h"

#include "support/lista_fixture.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

kit::NodCard nodArbore(const QString &id, QList<kit::NodCard> copii = {}, bool deschis = false)
{
    kit::NodCard n;
    n.rand.id = id;
    n.rand.titlu = id;
    n.copii = std::move(copii);
    n.grup = id.startsWith(u'G');
    n.deschis = deschis;
    return n;
}

// Two levels of headings under a top heading that starts open, and an empty heading:
// A (open) > A1 > a1x, a1y; A > a2; B (empty).
struct FereastraArbore
{
    kit::ListaCarduri lista;
    kit::ArboreCarduri arbore{&lista};
    QSignalSpy deschise{&lista, &kit::ListaCarduri::deschide};

    FereastraArbore()
    {
        arbore.setNoduri({nodArbore(u"GA"_s, {nodArbore(u"GA1"_s, {nodArbore(u"a1x"_s), nodArbore(u"a1y"_s)}),
                                              nodArbore(u"a2"_s)},
                                    true),
                          nodArbore(u"GB"_s)});
        lista.resize(500, 400);
        lista.show();
    }
    QStringList titluri() const { return lista_fixture::titluri(&lista); }
    QString curent() const { return lista.model()->rand(lista.randCurent()).titlu; }
    void tasta(Qt::Key k) { QTest::keyClick(lista.vedere(), k); }
};

} // namespace

// The folding tree of cards and the choice chips, worked as a person does.
class TstArboreCarduri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only unfolded headings show their rows, each level one step further in; a heading shows
    // its fold as the list's do, and an empty one is a heading all the same.
    void foldedHeadingsHideTheirRows()
    {
        FereastraArbore f;
        QCOMPARE(f.titluri(), (QStringList{u"GA"_s, u"GA1"_s, u"a2"_s, u"GB"_s}));
        QCOMPARE(f.lista.model()->rand(0).desfasurat, std::optional<bool>(true));
        QCOMPARE(f.lista.model()->rand(1).desfasurat, std::optional<bool>(false));
        QCOMPARE(f.lista.model()->rand(1).nivel, 1);
        QVERIFY(!f.lista.model()->rand(2).desfasurat);
        QCOMPARE(f.lista.model()->rand(3).desfasurat, std::optional<bool>(false));
        QCOMPARE(f.arbore.parinte(2), 0);
        QCOMPARE(f.arbore.parinte(3), -1);
        f.arbore.setDesfasurat(u"GA1"_s, true);
        QCOMPARE(f.titluri(), (QStringList{u"GA"_s, u"GA1"_s, u"a1x"_s, u"a1y"_s, u"a2"_s, u"GB"_s}));
        QCOMPARE(f.lista.model()->rand(2).nivel, 2);
        QCOMPARE(f.arbore.nod(2)->rand.id, QVariant(u"a1x"_s));
        // A refill keeps what was unfolded by id; a heading new to the tree starts as it says.
        f.arbore.setNoduri({nodArbore(u"GA"_s, {nodArbore(u"GA1"_s, {nodArbore(u"a1x"_s)})}), nodArbore(u"GC"_s, {}, true)});
        QCOMPARE(f.titluri(), (QStringList{u"GA"_s, u"GA1"_s, u"a1x"_s, u"GC"_s}));
        QCOMPARE(f.lista.model()->rand(3).desfasurat, std::optional<bool>(true));
    }

    // Right unfolds, then steps onto the first row; Left folds, or climbs to the heading;
    // Enter folds a heading and opens a row; the keyboard's row stays on the heading it folds.
    void theKeysWalkAndFold()
    {
        FereastraArbore f;
        QSignalSpy comutate(&f.arbore, &kit::ArboreCarduri::comutat);
        f.lista.vedere()->setFocus();
        f.lista.setRandCurent(1);
        f.tasta(Qt::Key_Right);
        QCOMPARE(f.titluri().size(), 6);
        QCOMPARE(f.curent(), u"GA1"_s);
        QCOMPARE(comutate.count(), 1);
        QCOMPARE(comutate.last().at(0).toString(), u"GA1"_s);
        QVERIFY(comutate.last().at(1).toBool());
        f.tasta(Qt::Key_Right);
        QCOMPARE(f.curent(), u"a1x"_s);
        f.tasta(Qt::Key_Right);   // a row takes nothing from Right
        QCOMPARE(f.curent(), u"a1x"_s);
        f.tasta(Qt::Key_Return);
        QCOMPARE(f.deschise.count(), 1);
        QCOMPARE(f.deschise.last().first().toInt(), 2);
        f.tasta(Qt::Key_Left);
        QCOMPARE(f.curent(), u"GA1"_s);
        f.tasta(Qt::Key_Left);
        QCOMPARE(f.titluri().size(), 4);
        QCOMPARE(f.curent(), u"GA1"_s);
        f.tasta(Qt::Key_Left);    // folded: up to its heading
        QCOMPARE(f.curent(), u"GA"_s);
        f.tasta(Qt::Key_Return);
        QCOMPARE(f.titluri(), (QStringList{u"GA"_s, u"GB"_s}));
        QCOMPARE(f.curent(), u"GA"_s);
        f.tasta(Qt::Key_Left);    // the top level: nothing above
        QCOMPARE(f.curent(), u"GA"_s);
        f.tasta(Qt::Key_Down);
        f.tasta(Qt::Key_Right);   // an empty heading unfolds onto nothing
        QCOMPARE(f.lista.model()->rand(1).desfasurat, std::optional<bool>(true));
        QCOMPARE(f.curent(), u"GB"_s);
        QCOMPARE(f.deschise.count(), 1);   // headings never open as rows
    }

    // A click folds or unfolds a heading; a row's click opens it.
    void clicksFoldHeadingsAndOpenRows()
    {
        FereastraArbore f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.lista));
        lista_fixture::clic(&f.lista, 1);
        QCOMPARE(f.titluri().size(), 6);
        QCOMPARE(f.curent(), u"GA1"_s);
        lista_fixture::clic(&f.lista, 1);
        QCOMPARE(f.titluri().size(), 4);
        lista_fixture::clic(&f.lista, 2);
        QCOMPARE(f.deschise.count(), 1);
        QCOMPARE(f.deschise.last().first().toInt(), 2);
        QCOMPARE(f.titluri().size(), 4);
    }

    // The choice chips wrap, hold no widget, and a click, Enter or Space picks one without
    // Enter reaching the dialog's default button; the run is as tall as its lines.
    void choiceChipsPickWithoutClosingTheDialog()
    {
        QDialog dialog;
        auto *l = new QVBoxLayout(&dialog);
        auto *camp = new QLineEdit(&dialog);
        l->addWidget(camp);
        auto *cipuri = new kit::CipuriAlegere(&dialog);
        l->addWidget(cipuri);
        auto *butoane = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
        butoane->button(QDialogButtonBox::Ok)->setDefault(true);
        QObject::connect(butoane, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        l->addWidget(butoane);
        QList<kit::Cip> lista;
        for (int i = 0; i < 60; ++i)
            lista.append({i, u"%1 %2"_s.arg(5 + i / 6).arg(QChar(u'A' + i % 6))});
        cipuri->setCipuri(lista);
        cipuri->setRanduriMaxime(3);
        QSignalSpy alese(cipuri, &kit::CipuriAlegere::ales);
        dialog.resize(420, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto rect = [cipuri](int i) { return cipuri->visualRect(cipuri->modelCipuri()->index(i)); };
        QTRY_VERIFY(rect(10).top() > rect(0).top());
        QCOMPARE(rect(1).top(), rect(0).top());
        QVERIFY(!cipuri->indexWidget(cipuri->modelCipuri()->index(0)));
        // Three lines tall, the rest scrolled to.
        QTRY_VERIFY(cipuri->height() < rect(0).height() * 3 + 8 && cipuri->height() >= rect(0).height() * 3);
        QTest::mouseClick(cipuri->viewport(), Qt::LeftButton, {}, cipuri->zona(40).center());
        QCOMPARE(alese.count(), 1);
        QCOMPARE(alese.last().first().toInt(), 40);
        QVERIFY(lista_fixture::tabPana(camp, cipuri, 3));
        QTest::keyClick(cipuri, Qt::Key_Home);
        QTest::keyClick(cipuri, Qt::Key_Right);
        QTest::keyClick(cipuri, Qt::Key_Return);
        QTest::keyClick(cipuri, Qt::Key_Space);
        QCOMPARE(alese.count(), 3);
        QCOMPARE(alese.last().first().toInt(), 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }
};

QTEST_MAIN(TstArboreCarduri)
#include "tst_arbore_carduri.moc"
