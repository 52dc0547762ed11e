#pragma once

#include <QApplication>
#include <QFont>
#include <QTest>

namespace test_fixture {

// The application's face at a size and weight, as the tables set their cells' fonts.
inline QFont fontAplicatie(qreal puncte, QFont::Weight greutate)
{
    QFont f = QApplication::font();
    f.setPointSizeF(puncte);
    f.setWeight(greutate);
    return f;
}

// Rows of a "font" column: the cells' sizes and weights, and a large pixel size where kerning
// and rounding show more.
inline void randuriFonturi()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("12 pt") << fontAplicatie(12, QFont::Normal);
    QTest::newRow("12 pt bold") << fontAplicatie(12, QFont::Bold);
    QTest::newRow("11 pt demibold") << fontAplicatie(11, QFont::DemiBold);
    QTest::newRow("9 pt") << fontAplicatie(9, QFont::Normal);
    QFont mare = QApplication::font();
    mare.setPixelSize(30);
    QTest::newRow("30 px") << mare;
}

} // namespace test_fixture
