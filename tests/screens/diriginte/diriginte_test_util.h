#pragma once

// What the form tutor's screen tests share: signing in the demo tutor, waiting for a tab's
// load, and reading its snack bars.

#include "core/sesiune/auth_provider.h"
#include "screens/diriginte/diriginte_ui.h"
#include "support/demo_fixture.h"
#include "support/snack_fixture.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace diriginte_test {

inline const QString kTutore = QStringLiteral("2810309044566");

inline bool logheazaTutorele()
{
    return await(authProvider().loginDirect(kTutore, QStringLiteral("demo1234"), QStringLiteral("dd"), UserType::cadre));
}

// The colour the tab's error icon is drawn in (its most common opaque colour), and its size.
inline std::pair<QColor, QSize> iconEroare(const QWidget *tab)
{
    const auto *l = tab->findChild<QLabel *>(QStringLiteral("iconEroare"));
    if (!l)
        return {};
    const QPixmap p = l->pixmap();
    const QImage img = p.toImage().convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> numar;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255)
                ++numar[img.pixel(x, y)];
    QRgb cea = 0;
    for (auto it = numar.begin(); it != numar.end(); ++it)
        if (it.value() > numar.value(cea))
            cea = it.key();
    return {QColor(cea), p.deviceIndependentSize().toSize()};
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
