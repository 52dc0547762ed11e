#pragma once

#include <QWidget>

class QTabWidget;

// The teacher's tests and questionnaires: creation, library and launches in three tabs,
// and the disciplines and chapters behind the gear of the bar.
class ChestionareScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChestionareScreen)
public:
    explicit ChestionareScreen(QWidget *parent = nullptr);

    QTabWidget *taburi() const { return m_taburi; }

private:
    QTabWidget *m_taburi = nullptr;
};
