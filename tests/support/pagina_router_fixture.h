#pragma once

#include "core/router.h"
#include "support/router_face_fixture.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace test_fixture {

// Pushes a `W` made with `args` (and the router's parent) and gives it once it is on top.
template<typename W, typename... A>
W *deschidePagina(const RouterFaceFixture &face, A... args)
{
    routerProvider().pushPage([args...](QWidget *parent) { return new W(args..., parent); });
    return qobject_cast<W *>(face.top());
}

// Clicks the back arrow of the page's bar (the screen bar's or the common app bar's).
inline bool apasaInapoi(QWidget *pagina)
{
    auto *b = pagina->findChild<QToolButton *>(QStringLiteral("inapoi"));
    if (!b)
        b = pagina->findChild<QToolButton *>(QStringLiteral("appBarInapoi"));
    if (!b)
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    return true;
}

// Clicks into the field and types `text` after what it holds.
inline void tasteazaLaSfarsit(QWidget *camp, const QString &text)
{
    QTest::mouseClick(camp, Qt::LeftButton);
    QTest::keyClick(camp, Qt::Key_End);
    QTest::keyClicks(camp, text);
}

} // namespace test_fixture
