#include "widgets/prima_afisare.h"

#include <QEvent>
#include <QObject>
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

} // namespace

void laPrimaAfisare(QWidget *ecran, std::function<void()> fa)
{
    new PrimaAfisare(ecran, std::move(fa));
}

} // namespace kit
