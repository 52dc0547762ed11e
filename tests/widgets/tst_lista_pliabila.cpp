/*
 * Checks a list of foldable lines under a band of column titles. Each test describes its lines
 * with linie(), passes them to setLinii() and then reads geometry, focus and fold state back from
 * the live widgets. Bodies come from a callback that counts its runs in m_construite, which shows
 * when a body is really built. A test that checks this counter has to reset it first, since the
 * test object is shared by all the tests.
 */
#include "widgets/lista_pliabila.h"

#include "widgets/card_pliabil.h"

#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Made without a parent: the line that receives the cell adopts it, which is why findChild() on
// that line can find it by its object name.
QLabel *celula(const QString &text, const QString &nume)
{
    auto *l = new QLabel(text);
    l->setObjectName(nume);
    return l;
}

} // namespace

class TstListaPliabila : public QObject
{
    Q_OBJECT

    int m_construite = 0;

    kit::ListaPliabila::Linie linie(const QString &titlu, QList<QWidget *> celule, bool deschis = false)
    {
        kit::ListaPliabila::Linie l;
        l.titlu = titlu;
        l.subtitlu = u"urban"_s;
        l.celule = std::move(celule);
        l.deschis = deschis;
        // The callback runs later, when the line unfolds, so it keeps its own copy of the title
        // instead of a reference to the argument.
        l.corp = [this, titlu](QWidget *p) {
            ++m_construite;
            return new QLabel(u"corp "_s + titlu, p);
        };
        return l;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every cell stands under its column's title, also when a line leaves an earlier cell out.
    void cellsLineUpUnderTheBand()
    {
        const Qt::Alignment dreapta = Qt::AlignRight | Qt::AlignVCenter;
        kit::ListaPliabila l({{u"Unitatea"_s, 0}, {u"A"_s, 90, dreapta}, {u"B"_s, 80, dreapta}}, 40);
        l.resize(700, 400);
        // The second line gives one cell for two columns; its cell must still stand under "A"
        // rather than slide to the right edge.
        l.setLinii({linie(u"Una"_s, {celula(u"1"_s, u"a"_s), celula(u"2"_s, u"b"_s)}),
                    linie(u"Scurtă"_s, {celula(u"3"_s, u"a"_s)})},
                   u"Nimic."_s);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        const QList<QLabel *> titluri = l.banda()->findChildren<QLabel *>(u"titluColoana"_s);
        QCOMPARE(titluri.size(), 3);
        QCOMPARE(titluri.at(1)->width(), 90);
        QCOMPARE(titluri.at(2)->alignment(), dreapta);
        const auto x = [&l](QWidget *w) { return w->mapTo(&l, QPoint()).x(); };
        // Only the first comparison retries: once the layout has settled, the other positions can
        // be read straight away.
        QTRY_COMPARE(x(l.linii().at(0)->findChild<QLabel *>(u"a"_s)), x(titluri.at(1)));
        QCOMPARE(x(l.linii().at(0)->findChild<QLabel *>(u"b"_s)), x(titluri.at(2)));
        QCOMPARE(x(l.linii().at(1)->findChild<QLabel *>(u"a"_s)), x(titluri.at(1)));
        QCOMPARE(l.linii().at(0)->findChild<QLabel *>(u"b"_s)->alignment(), dreapta);
        // The arrows under the band's trailing blank.
        QCOMPARE(l.linii().at(0)->sageata()->width(), 40);
        // The arrow starts where column B ends, plus one gap: with B's title at 560 and a spacing
        // of 8, that is 560 + 80 + 8 = 648.
        QCOMPARE(x(l.linii().at(0)->sageata()), x(titluri.at(2)) + 80 + l.banda()->layout()->spacing());
    }

    // Lines open by their start value, by keys and by clicks, several together; a body is built
    // once, when first unfolded; Up on the first and Down on the last stay put.
    void linesOpenInPlaceSeveralTogether()
    {
        m_construite = 0;
        kit::ListaPliabila l({{u"Unitatea"_s, 0}, {u"A"_s, 90}}, 40);
        l.resize(600, 500);
        l.setLinii({linie(u"Una"_s, {}), linie(u"Doua"_s, {}, true), linie(u"Trei"_s, {})}, u"Nimic."_s);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        // Only "Doua" starts open, so only its body exists by now.
        QCOMPARE(m_construite, 1);
        QVERIFY(!l.linii().at(0)->deschis() && l.linii().at(1)->deschis());

        QToolButton *prima = l.linii().at(0)->sageata();
        prima->setFocus();
        QTest::keyClick(prima, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), prima);
        QTest::keyClick(prima, Qt::Key_Return);
        QVERIFY(l.linii().at(0)->deschis() && l.linii().at(1)->deschis());
        QTest::keyClick(prima, Qt::Key_Down);
        // Sent to whichever widget took the focus, so the step from the second line to the third
        // is tested as a user would make it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QToolButton *ultima = l.linii().at(2)->sageata();
        QCOMPARE(QApplication::focusWidget(), ultima);
        QTest::keyClick(ultima, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), ultima);
        QTest::keyClick(ultima, Qt::Key_Enter);
        // One body for "Doua" at the start, one for "Una" on Return and one for "Trei" on Enter.
        QCOMPARE(m_construite, 3);
        QVERIFY(l.linii().at(2)->corp()->isVisible());
        QTest::keyClick(ultima, Qt::Key_Enter);
        QVERIFY(!l.linii().at(2)->corp()->isVisible());
        QTest::keyClick(ultima, Qt::Key_Enter);
        // Folding hides the body and keeps it, so unfolding again builds nothing.
        QCOMPARE(m_construite, 3);

        QTest::mouseClick(l.linii().at(1)->titlu(), Qt::LeftButton);
        QVERIFY(!l.linii().at(1)->deschis());
        QVERIFY(l.linii().at(0)->deschis() && l.linii().at(2)->deschis());
    }

    // New lines take the old ones' place at once; none shows the empty text instead.
    void newLinesReplaceTheOld()
    {
        kit::ListaPliabila l({{u"Unitatea"_s, 0}}, 40);
        l.resize(400, 300);
        l.setLinii({linie(u"Una"_s, {}), linie(u"Doua"_s, {})}, u"Nimic."_s);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QVERIFY(!l.textGol()->isVisible());
        l.setLinii({linie(u"Trei"_s, {})}, u"Nimic."_s);
        // No event loop runs between setLinii() and this count, so the old cards must have left
        // the widget tree by the time the call returns; merely scheduling their deletion would
        // still show three.
        QCOMPARE(l.findChildren<kit::CardPliabil *>().size(), 1);
        QCOMPARE(l.linii().at(0)->titlu()->text(), u"Trei"_s);
        l.setLinii({}, u"Nicio unitate."_s);
        QVERIFY(l.linii().isEmpty() && l.findChildren<kit::CardPliabil *>().isEmpty());
        QVERIFY(l.textGol()->isVisible());
        QCOMPARE(l.textGol()->text(), u"Nicio unitate."_s);
    }
};

QTEST_MAIN(TstListaPliabila)
#include "tst_lista_pliabila.moc"
