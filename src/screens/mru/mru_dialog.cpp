/*
 * Covers a window with a dimmed layer and a centred panel, then fills the panel from an
 * asynchronous loader. The constructor shows a loading page and queues the load for the event
 * loop; when the reply comes, the page is removed and either the derived class draws the content
 * or an error text appears. The signal afisat follows in both cases. Closing destroys the dialog,
 * which can happen while the load is still waiting.
 */
#include "screens/mru/mru_dialog.h"

#include "foundation/api_errors.h"
#include "screens/mru/mru_ui.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

MruDialog::MruDialog(QWidget *fereastra, int latimeMax, Incarca incarca, bool inchidereLaEroare)
    : QWidget(fereastra), m_incarca(std::move(incarca)), m_latimeMax(latimeMax), m_inchidereLaEroare(inchidereLaEroare)
{
    // Each way of closing ends in close(), and this attribute turns that into destruction, so
    // pointers to the dialog must not be kept past it without a guard.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_panou = new QFrame(this);
    m_panou->setObjectName(u"panouDialog"_s);
    m_panou->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_panou, kit::Suprafata::card);
    m_col = new QVBoxLayout(m_panou);
    m_col->setContentsMargins(0, 0, 0, 0);
    m_col->setSpacing(0);
    m_col->addWidget(kit::paginaIncarcare(m_panou));
    // The dialog is in no layout of the window, so it learns of a new window size only by watching
    // the window's events.
    fereastra->installEventFilter(this);
    _aseaza();
    show();
    raise();
    // Without the focus, Escape would not reach keyPressEvent.
    setFocus();
    // After the derived dialog is whole: a loader that answers at once draws through it.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_incarca()); });
}

MruDialog::~MruDialog() = default;

QCoro::Task<> MruDialog::_incarca()
{
    // The dialog may be closed and deleted during the await; this pointer then turns null, while a
    // plain this would dangle.
    QPointer<MruDialog> eu(this);
    QJsonObject date;
    QString eroare;
    bool ok = false;
    try {
        // The local copy lives in the coroutine frame. If the loader is a lambda that is itself a
        // coroutine, its captures must outlast the wait, and m_incarca dies with the dialog.
        Incarca incarca = m_incarca;
        date = co_await incarca();
        ok = true;
    } catch (const AppError &e) {
        eroare = e.message();
    } catch (const std::exception &e) {
        eroare = QString::fromUtf8(e.what());
    }
    // No member may be touched between the await and this check, which is why the outcome is
    // gathered in locals.
    if (!eu)
        co_return;
    QLayoutItem *item;
    // takeAt hands over the item but deletes nothing, so both the widget and its item are freed
    // here.
    while ((item = m_col->takeAt(0))) {
        delete item->widget();
        delete item;
    }
    // Set before drawing, and for a failed load too: it means that the wait is over, not that
    // there is data.
    m_incarcat = true;
    if (ok) {
        m_date = date;
        _continut(m_col);
    } else {
        m_eroare = mru_ui::mesaj(eroare);
        // The error path never calls _continut, so a title band built there would be missing along
        // with its close button.
        if (m_inchidereLaEroare) {
            auto *rand = new QHBoxLayout;
            rand->addStretch();
            auto *x = new QToolButton(m_panou);
            x->setObjectName(u"inchide"_s);
            x->setIcon(mru_ui::icon(u"close"_s));
            x->setToolTip(u"Închide"_s);
            connect(x, &QToolButton::clicked, this, &QWidget::close);
            rand->addWidget(x);
            m_col->addLayout(rand);
        }
        auto *l = mru_ui::text(m_eroare, m_panou, u"color: #B71C1C;"_s, u"eroareDialog"_s);
        l->setAlignment(Qt::AlignCenter);
        m_col->addWidget(l, 1);
    }
    Q_EMIT afisat();
}

QWidget *MruDialog::_bandaTitlu(const QString &titlu)
{
    auto *banda = new QWidget(m_panou);
    banda->setObjectName(u"bandaTitlu"_s);
    banda->setAttribute(Qt::WA_StyledBackground);
    banda->setStyleSheet(u"#bandaTitlu { background: #0D47A1; border-top-left-radius: 8px; border-top-right-radius: 8px; }"_s);
    auto *rand = new QHBoxLayout(banda);
    rand->setContentsMargins(16, 10, 8, 10);
    rand->addWidget(mru_ui::text(titlu, banda, u"color: white; font-weight: bold; font-size: 15pt;"_s, u"titluDialog"_s), 1);
    auto *x = new QToolButton(banda);
    x->setObjectName(u"inchide"_s);
    x->setAutoRaise(true);
    x->setIcon(mru_ui::icon(u"close"_s, Qt::white));
    x->setToolTip(u"Închide"_s);
    connect(x, &QToolButton::clicked, this, &QWidget::close);
    rand->addWidget(x);
    return banda;
}

void MruDialog::_aseaza()
{
    QWidget *f = parentWidget();
    setGeometry(f->rect());
    // For a window 1000 wide and a maximum of 800, the panel is 800 wide at x = 100; for a window
    // 600 wide it is 552 at x = 24. Below 48 the difference is negative, hence the clamp to 0.
    const int latime = std::min(width() - 48, m_latimeMax);
    m_panou->setGeometry((width() - latime) / 2, 24, std::max(latime, 0), std::max(height() - 48, 0));
}

bool MruDialog::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == parentWidget() && event->type() == QEvent::Resize)
        _aseaza();
    return QWidget::eventFilter(obj, event);
}

void MruDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MruDialog::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's children ignore also arrive here, so the position decides. The base
    // is not called, which leaves the event accepted and keeps it from the window below.
    if (!m_panou->geometry().contains(event->position().toPoint()))
        close();
}

void MruDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 90));
}
