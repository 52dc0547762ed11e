#pragma once

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QString>
#include <QTest>
#include <QWidget>

#include <cmath>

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

// Where a text's face differs from a size in the theme's pixels (a size of 12 is 12 px) and a
// weight: empty when it does not, else what it is.
inline QString diferaDeMarime(const QWidget *w, qreal marime, QFont::Weight greutate = QFont::Normal)
{
    if (!w)
        return QStringLiteral("no widget");
    const QFontInfo f(w->font());
    if (std::abs(f.pixelSize() - marime) <= 0.5 && f.weight() == greutate)
        return {};
    return QStringLiteral("%1: %2 px, weight %3").arg(w->objectName()).arg(f.pixelSize()).arg(f.weight());
}

} // namespace test_fixture
