#include "app/router_face.h"

#include "app/router_view.h"
#include "core/router.h"

// The sign-in screen comes with its module; until then "/login" shows a placeholder and
// tests sign in through authProvider().loginDirect, after which the router goes home.
QWidget *createRouterFace(QWidget *parent)
{
    return new RouterView(routerProvider(), parent);
}
