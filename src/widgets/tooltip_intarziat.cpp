/*
 * Drives delayed tooltips for item views and headers from an event filter on the viewport. Each
 * mouse move asks the subclass what lies under the pointer, stores that target with the position
 * and restarts a single-shot timer. When the timer runs out, the subclass reads the text of the
 * stored target and shows it. The filter is a child of the view, so the two share a lifetime and
 * callers keep no handle.
 */
#include "widgets/tooltip_intarziat.h"

#include "platform/system/plain_text.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// Qt's own tooltips of a view are kept off; the one under the pointer shows once it has rested
// `ms` on the same target.
class FiltruTooltipIntarziat : public QObject
{
public:
    FiltruTooltipIntarziat(QAbstractItemView *view, int ms) : QObject(view), m_view(view)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(ms);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_view)
                arata(m_pos);
        });
        // Without tracking, moves reach the viewport only while a mouse button is held, and the
        // timer would not start on plain hovering.
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }

protected:
    // What the pointer at `pos` stands on (a cell, a section), comparable from move to move.
    virtual QVariant tintaLa(QPoint pos) const = 0;
    virtual void arata(QPoint pos) = 0;

    bool eventFilter(QObject *obj, QEvent *event) override
    {
        switch (event->type()) {
        // Returning true ends the event here, before the view can answer it with its own tooltip.
        case QEvent::ToolTip: return true;
        case QEvent::MouseMove: {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QVariant tinta = tintaLa(pos);
            // A tip stays up while the pointer moves inside one target and is hidden as soon as
            // the target changes.
            if (tinta != m_tinta) {
                QToolTip::hideText();
                m_tinta = tinta;
            }
            m_pos = pos;
            // Starting a running timer begins its interval again, so only an unbroken rest of the
            // full `ms` reaches `arata`.
            m_timer.start();
            break;
        }
        case QEvent::Leave:
            m_timer.stop();
            m_tinta = QVariant();
            break;
        default: break;
        }
        return QObject::eventFilter(obj, event);
    }

    QPointer<QAbstractItemView> m_view;
    QVariant m_tinta;

private:
    QPoint m_pos;
    QTimer m_timer;
};

class TooltipCelula final : public FiltruTooltipIntarziat
{
public:
    using FiltruTooltipIntarziat::FiltruTooltipIntarziat;

private:
    QVariant tintaLa(QPoint pos) const override
    {
        // A persistent index follows its cell when rows move and turns invalid when the cell is
        // removed, so `arata` cannot read a stale row after the wait.
        return QVariant::fromValue(QPersistentModelIndex(m_view->indexAt(pos)));
    }
    void arata(QPoint pos) override
    {
        const auto index = m_tinta.value<QPersistentModelIndex>();
        if (!index.isValid())
            return;
        const QString text = index.data(Qt::ToolTipRole).toString();
        if (text.isEmpty())
            return;
        QToolTip::showText(m_view->viewport()->mapToGlobal(pos), tooltipSimplu(text), m_view->viewport(),
                           m_view->visualRect(index));
    }
};

class TooltipAntet final : public FiltruTooltipIntarziat
{
public:
    TooltipAntet(QHeaderView *antet, int ms) : FiltruTooltipIntarziat(antet, ms), m_antet(antet) {}

private:
    QVariant tintaLa(QPoint pos) const override
    {
        const int sectiune = m_antet->logicalIndexAt(pos);
        return sectiune < 0 ? QVariant() : QVariant(sectiune);
    }
    void arata(QPoint pos) override
    {
        // An invalid variant converts to 0, so without this check the empty area of the header
        // would show the tip of section 0.
        if (!m_tinta.isValid() || !m_antet->model())
            return;
        const int sectiune = m_tinta.toInt();
        const QString text = m_antet->model()->headerData(sectiune, m_antet->orientation(), Qt::ToolTipRole).toString();
        if (text.isEmpty())
            return;
        const int start = m_antet->sectionViewportPosition(sectiune);
        const int marime = m_antet->sectionSize(sectiune);
        // The section's rectangle in viewport coordinates; Qt hides the tip once the pointer
        // leaves it.
        const QRect zona = m_antet->orientation() == Qt::Horizontal
                               ? QRect(start, 0, marime, m_antet->viewport()->height())
                               : QRect(0, start, m_antet->viewport()->width(), marime);
        QToolTip::showText(m_antet->viewport()->mapToGlobal(pos), text, m_antet->viewport(), zona);
    }

    QHeaderView *m_antet;
};

} // namespace

void tooltipIntarziat(QAbstractItemView *view, int ms)
{
    new TooltipCelula(view, ms);
}

void tooltipAntetIntarziat(QHeaderView *antet, int ms)
{
    new TooltipAntet(antet, ms);
}

QString tooltipSimplu(const QString &text)
{
    return platform::plainTooltip(text);
}

} // namespace kit
