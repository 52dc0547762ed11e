#include "app/sign_in_probe.h"

#include "screens/login/login_screen.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTextStream>
#include <QWidget>

namespace startup {
namespace {

// Watches every widget's Show event for a sign-in screen below its root.
class SignInWatch final : public QObject
{
public:
    SignInWatch(QWidget *root, std::function<void()> reached)
        : QObject(root), m_root(root), m_reached(std::move(reached))
    {
        qApp->installEventFilter(this);
    }

    // True (and reported) when a sign-in screen below the root is visible now.
    bool check()
    {
        for (const LoginScreen *screen : m_root->findChildren<LoginScreen *>()) {
            if (screen->isVisible()) {
                report();
                return true;
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A screen shown inside a hidden window is not visible yet; the window's own
        // Show comes later and is checked the same way.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == m_root || m_root->isAncestorOf(widget))
                check();
        }
        return false;
    }

private:
    void report()
    {
        qApp->removeEventFilter(this);
        auto reached = std::move(m_reached);
        deleteLater();
        if (reached)
            reached();
    }

    QWidget *m_root;
    std::function<void()> m_reached;
};

} // namespace

void whenSignInShown(QWidget *root, std::function<void()> reached)
{
    auto *watch = new SignInWatch(root, std::move(reached));
    watch->check();
}

void exitAtSignIn(QWidget *window)
{
    QPointer<QWidget> target(window);
    whenSignInShown(window, [target] {
        QTextStream(stdout) << "sign-in screen shown" << Qt::endl;
        if (target)
            target->close();
    });
}

} // namespace startup
