#include "support/router_face_fixture.h"

#include "app/router_face.h"
#include "app/startup.h"
#include "core/providers/auth_provider.h"
#include "core/router.h"
#include "platform/system/credential_store.h"

#include <QApplication>

using namespace Qt::StringLiterals;

bool RouterFaceFixture::open(QSize size)
{
    platform::setCredentialStoreForTests(std::make_unique<platform::MemoryCredentialStore>());
    startup::applyTheme(*qApp);   // look as the program does
    face.reset(qobject_cast<QStackedWidget *>(createRouterFace(nullptr)));
    if (!face)
        return false;
    face->resize(size);
    face->show();
    return true;
}

void RouterFaceFixture::close()
{
    face.reset();
    platform::setCredentialStoreForTests(nullptr);
}

void RouterFaceFixture::reset()
{
    awaitVoid(authProvider().logout());
    routerProvider().go(u"/login"_s);
}
