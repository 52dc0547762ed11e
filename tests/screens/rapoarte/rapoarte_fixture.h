#pragma once

#include "app/startup.h"
#include "core/api_service.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/standard_folders.h"
#include "support/demo_fixture.h"
#include "support/snack_fixture.h"
#include "widgets/dialog_data.h"
#include "widgets/snack_bar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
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
    return test_fixture::ultimulSnack(ecran);
}

// Picks an entry as a user does: a click opens the drop-down, the arrow keys move to the entry
// and Enter chooses it (so the screen hears one choice, not one per entry passed).
inline bool alege(QComboBox *combo, const QString &text, Qt::MatchFlags cum = Qt::MatchExactly)
{
    const int i = combo ? combo->findText(text, cum) : -1;
    if (i < 0 || !combo->isVisible() || !combo->isEnabled())
        return false;
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    QAbstractItemView *lista = combo->view();
    if (!QTest::qWaitFor([lista] { return lista->isVisible(); }, 2000))
        return false;
    for (int pas = 0; pas <= combo->count() && lista->currentIndex().row() != i; ++pas)
        QTest::keyClick(lista, lista->currentIndex().row() < i ? Qt::Key_Down : Qt::Key_Up);
    if (lista->currentIndex().row() != i)
        return false;
    QTest::keyClick(lista, Qt::Key_Return);
    return QTest::qWaitFor([lista] { return !lista->isVisible(); }, 2000) && combo->currentIndex() == i;
}

// Picks a day in the dialog's calendar by keys, as a person does (Page Up/Down by month, the
// arrows by day), and confirms it with Enter.
inline bool alegeZi(kit::DialogData *dialog, QDate zi)
{
    QCalendarWidget *calendar = dialog ? dialog->calendar() : nullptr;
    auto *zile = calendar ? calendar->findChild<QTableView *>() : nullptr;
    if (!zile)
        return false;
    zile->setFocus();
    const auto luna = [](QDate d) { return d.year() * 12 + d.month(); };
    for (int i = 0; i < 240 && luna(calendar->selectedDate()) != luna(zi); ++i)
        QTest::keyClick(zile, luna(calendar->selectedDate()) < luna(zi) ? Qt::Key_PageDown : Qt::Key_PageUp);
    for (int i = 0; i < 62 && calendar->selectedDate() != zi; ++i)
        QTest::keyClick(zile, calendar->selectedDate() < zi ? Qt::Key_Right : Qt::Key_Left);
    if (calendar->selectedDate() != zi)
        return false;
    QTest::keyClick(zile, Qt::Key_Return);
    return true;
}

// Presses the screen's "Încarcă" and waits for the load to end.
template<typename Ecran>
void incarca(Ecran *ecran)
{
    auto *buton = ecran->template findChild<QPushButton *>(QStringLiteral("incarca"));
    QVERIFY(buton && buton->isEnabled());
    QTest::mouseClick(buton, Qt::LeftButton, {}, buton->rect().center());
    QTRY_VERIFY(!ecran->stare().loading);
}

} // namespace rapoarte_test
