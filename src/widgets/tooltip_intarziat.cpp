#include "widgets/tooltip_intarziat.h"

#include "platform/system/plain_text.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

class FiltruTooltipIntarziat final : public QObject
{
public:
    FiltruTooltipIntarziat(QAbstractItemView *view, int ms) : QObject(view), m_view(view)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(ms);
        connect(&m_timer, &QTimer::timeout, this, &FiltruTooltipIntarziat::_arata);
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip: return true;
        case QEvent::MouseMove: {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = m_view->indexAt(pos);
            if (index != m_index) {
                QToolTip::hideText();
                m_index = index;
            }
            m_pos = pos;
            m_timer.start();
            break;
        }
        case QEvent::Leave:
            m_timer.stop();
            m_index = QPersistentModelIndex();
            break;
        default: break;
        }
        return QObject::eventFilter(obj, event);
    }

private:
    void _arata()
    {
        if (!m_view || !m_index.isValid())
            return;
        const QString text = m_index.data(Qt::ToolTipRole).toString();
        if (text.isEmpty())
            return;
        QToolTip::showText(m_view->viewport()->mapToGlobal(m_pos), tooltipSimplu(text), m_view->viewport(),
                           m_view->visualRect(m_index));
    }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    QPoint m_pos;
    QTimer m_timer;
};

} // namespace

void tooltipIntarziat(QAbstractItemView *view, int ms)
{
    new FiltruTooltipIntarziat(view, ms);
}

QString tooltipSimplu(const QString &text)
{
    return platform::plainTooltip(text);
}

} // namespace kit
