#pragma once

#include <QWidget>

// Stands in for a screen whose module is not built yet: the common app bar with the
// screen's name, and a line that says so.
class PlaceholderPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceholderPage)
public:
    PlaceholderPage(const QString &ecran, const QString &cale, QWidget *parent = nullptr);
};
