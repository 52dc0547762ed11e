#pragma once

// What the form tutor's screen tests share: signing in the demo tutor, waiting for a tab's
// load, and reading its snack bars.

#include "core/sesiune/auth_provider.h"
#include "screens/diriginte/diriginte_ui.h"
#include "support/demo_fixture.h"
#include "support/snack_fixture.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace diriginte_test {

inline const QString kTutore = QStringLiteral("2810309044566");

inline bool logheazaTutorele()
{
    return await(authProvider().loginDirect(kTutore, QStringLiteral("demo1234"), QStringLiteral("dd"), UserType::cadre));
}

// Waits for the tab's current load to end (5 s at most).
inline bool asteaptaIncarcarea(diriginte_ui::TabDiriginte *tab)
{
    return QTest::qWaitFor([tab] { return !tab->seIncarca(); }, 5000);
}

// A tab of this kind, shown, once its first load has ended.
template<typename T>
std::unique_ptr<T> tabDeschis()
{
    auto tab = std::make_unique<T>();
    tab->resize(900, 700);
    tab->show();
    [[maybe_unused]] const bool gata = asteaptaIncarcarea(tab.get());
    return tab;
}

inline QStringList snackuri(QWidget *root)
{
    return test_fixture::snackuri(root);
}

// The button of this object name whose text is `text`.
inline QAbstractButton *butonCuText(QWidget *root, const QString &name, const QString &text)
{
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>(name))
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace diriginte_test

Q_DECLARE_METATYPE(diriginte::Ton)
