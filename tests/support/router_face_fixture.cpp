#include "support/router_face_fixture.h"

#include "app/router_face.h"
#include "app/startup.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/credential_store.h"
#include "widgets/garda_modificari.h"

#include <QApplication>

using namespace Qt::StringLiterals;

bool RouterFaceFixture::open(QSize size)
{
    platform::setCredentialStoreForTests(std::make_unique<platform::MemoryCredentialStore>());
    // VERIDAN_DEMO_VOLUM=N: the stand-in holds the volume mode's records already (DemoFixture
    // seeds them once; a second seed here gave the walk every synthetic record twice).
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
    // What a test left unsaved is given up, as a user would answer the question.
    for (kit::GardaModificari *garda : face->findChildren<kit::GardaModificari *>())
        garda->elibereaza();
    awaitVoid(authProvider().logout());
    routerProvider().go(u"/login"_s);
}
