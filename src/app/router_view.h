#pragma once

#include <QStackedWidget>

#include <utility>

class Router;
struct RouterPage;

// The router's page stack in the main window: one full-window page per stack entry.
// Pages below the top stay alive, so going back returns to the menu as it was left.
class RouterView final : public QStackedWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RouterView)
public:
    explicit RouterView(Router &router, QWidget *parent = nullptr);
    ~RouterView() override;

    // The screen of one page; a module not built yet gets its placeholder.
    static QWidget *buildPage(const RouterPage &page, QWidget *parent);

protected:
    // Esc that no control of the page took, and Alt+Left, go back as the bar's back arrow does
    // (asking first about unsaved changes); Backspace never navigates.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _sincronizeaza();

    Router &m_router;
    QList<quint64> m_keys;
};
