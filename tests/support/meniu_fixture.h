#pragma once

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace test_fixture {

// The entry of an open menu with this text, or null.
inline QAction *intrareMeniu(QMenu *meniu, const QString &text)
{
    for (QAction *a : meniu ? meniu->actions() : QList<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// How many pixels of the entry's text are drawn in a red ink, as the open menu shows it; the
// icon's column at the entry's left is left out, so a red icon alone counts nothing.
inline int rosuInTextulIntrarii(QMenu *meniu, const QString &text)
{
    QAction *a = intrareMeniu(meniu, text);
    if (!a)
        return -1;
    const QRect zona = meniu->actionGeometry(a);
    const QImage img =
        meniu->grab(zona.adjusted(zona.height() + 4, 0, 0, 0)).toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += p.red() > p.green() + 80 && p.red() > p.blue() + 80;
        }
    return n;
}

// The red ink of every entry's text of the menu a click on `buton` opens (a pop-up that holds
// the click until it closes); then `apoi` runs on the open menu, which is closed when none is given.
inline QHash<QString, int> rosuInMeniulButonului(QToolButton *buton, const std::function<void(QMenu *)> &apoi = {})
{
    QHash<QString, int> rosii;
    QTimer pas;
    QObject::connect(&pas, &QTimer::timeout, &pas, [&pas, &rosii, &apoi] {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m)
            return;
        pas.stop();
        for (QAction *a : m->actions())
            rosii.insert(a->text(), rosuInTextulIntrarii(m, a->text()));
        if (apoi)
            apoi(m);
        else
            m->close();
    });
    pas.start(20);
    QTest::mouseClick(buton, Qt::LeftButton, {}, buton->rect().center());
    return rosii;
}

} // namespace test_fixture
