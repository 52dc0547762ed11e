#pragma once

#include "app/startup.h"
#include "core/api_service.h"
#include "core/providers/an_scolar_provider.h"
#include "core/providers/auth_provider.h"
#include "platform/system/standard_folders.h"
#include "support/demo_fixture.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// What the report screens' tests share: the stand-in, the demo secretary signed in with the
// school years loaded, a home of the test's own with its Downloads, and the opener replaced.
class RapoarteFixture
{
public:
    DemoFixture demo;
    QTemporaryDir acasa;
    QStringList deschise;

    // In initTestCase; false when the sign-in failed.
    bool porneste()
    {
        if (!acasa.isValid() || !QDir(acasa.path()).mkpath(QStringLiteral("Downloads")))
            return false;
        platform::setUserFoldersRootForTests(acasa.path());
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        if (!await(authProvider().loginDirect(QStringLiteral("secretar"), QStringLiteral("demo1234"),
                                              QStringLiteral("dd"), UserType::veridan3)))
            return false;
        awaitVoid(anScolarProvider().load());
        return anScolarProvider().state().idSelectat == 5;
    }
    void opreste() { platform::setUserFoldersRootForTests(std::nullopt); }
    // In init.
    void reia()
    {
        demo.server.clearFaults();
        demo.server.clearRequests();
        deschise.clear();
    }

    QString descarcari() const { return QDir(acasa.path()).filePath(QStringLiteral("Downloads")); }

    // A screen shown at this size whose files open into `deschise`.
    template<typename Ecran>
    std::unique_ptr<Ecran> deschide(QSize marime)
    {
        auto ecran = std::make_unique<Ecran>();
        ecran->deschizator = [this](const QString &cale, QString *) {
            deschise.append(cale);
            return true;
        };
        ecran->resize(marime);
        ecran->show();
        return ecran;
    }

    int cereri(const QString &actiune) const
    {
        int n = 0;
        for (const demo::RecordedRequest &r : demo.server.requests())
            n += r.action == actiune ? 1 : 0;
        return n;
    }
};

namespace rapoarte_test {

inline QString ultimulMesaj(QWidget *ecran)
{
    const QList<kit::SnackBar *> bare = ecran->findChildren<kit::SnackBar *>();
    return bare.isEmpty() ? QString() : bare.last()->text();
}

// Picks an entry as a user does (the screens listen to `activated`).
inline bool alege(QComboBox *combo, const QString &text, Qt::MatchFlags cum = Qt::MatchExactly)
{
    const int i = combo->findText(text, cum);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
    return true;
}

// Presses the screen's "Încarcă" and waits for the load to end.
template<typename Ecran>
void incarca(Ecran *ecran)
{
    ecran->template findChild<QPushButton *>(QStringLiteral("incarca"))->click();
    QTRY_VERIFY(!ecran->stare().loading);
}

} // namespace rapoarte_test
