#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedLayout;
class DashboardScreen;

// The screen of "/contracte": signs in to the contracts back office with the main session
// (the bridge), then shows the dashboard; an error card with "Reîncearcă" when it cannot.
class ContracteModuleEntry final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContracteModuleEntry)
public:
    explicit ContracteModuleEntry(QWidget *parent = nullptr);

    bool loading() const { return m_loading; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    DashboardScreen *dashboard() const { return m_dashboard; }

    QCoro::Task<> _bridgeLogin();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _arata();

    bool m_loading = true;
    bool m_pornit = false;
    std::optional<QString> m_eroare;
    QStackedLayout *m_stiva = nullptr;
    QWidget *m_incarcare = nullptr;
    QWidget *m_card = nullptr;
    QLabel *m_textEroare = nullptr;
    DashboardScreen *m_dashboard = nullptr;
};
