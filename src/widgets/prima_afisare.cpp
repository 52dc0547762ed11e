/*
 * Two event filters, each a child of the widget it watches, turn that widget's show events into a
 * callback. One runs the callback inside the first show event and then goes away; the other lets
 * the first show pass and queues a run on the event loop for later ones.
 */
#include "widgets/prima_afisare.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace kit {
namespace {

class PrimaAfisare final : public QObject
{
public:
    PrimaAfisare(QWidget *ecran, std::function<void()> fa) : QObject(ecran), m_fa(std::move(fa))
    {
        ecran->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override
    {
        if (event->type() == QEvent::Show && obiect == parent()) {
            // Removed before the callback runs, so a show that the callback itself causes cannot
            // run it again.
            obiect->removeEventFilter(this);
            deleteLater();
            // Moved out first: the step may outlive this filter.
            std::function<void()> fa = std::move(m_fa);
            fa();
        }
        return false;
    }

private:
    std::function<void()> m_fa;
};

class Reafisare final : public QObject
{
public:
    Reafisare(QWidget *ecran, std::function<void()> fa) : QObject(ecran), m_ecran(ecran), m_fa(std::move(fa))
    {
        ecran->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override
    {
        // A spontaneous show comes from the window system, not from the program, and does not
        // count even as the first.
        if (event->type() != QEvent::Show || obiect != m_ecran || event->spontaneous())
            return false;
        if (!m_afisat) {
            m_afisat = true;
            return false;
        }
        if (!m_asteapta) {
            // Shown, hidden and shown again before the loop turns is one showing.
            m_asteapta = true;
            // With this filter as its context, the timer is dropped if the widget is destroyed
            // first.
            QTimer::singleShot(0, this, [this] {
                m_asteapta = false;
                if (m_ecran->isVisible())
                    m_fa();
            });
        }
        return false;
    }

private:
    QWidget *m_ecran;
    std::function<void()> m_fa;
    bool m_afisat = false;
    bool m_asteapta = false;
};

} // namespace

void laReafisare(QWidget *ecran, std::function<void()> fa)
{
    new Reafisare(ecran, std::move(fa));
}

void laPrimaAfisare(QWidget *ecran, std::function<void()> fa)
{
    new PrimaAfisare(ecran, std::move(fa));
}

} // namespace kit
