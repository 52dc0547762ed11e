/*
 * Lets the user pick one day or a range of days and hands the choice over by signal. Both dialogs
 * take their title and delete-on-close setting from one helper and their button row from another,
 * which wires only the cancelling button. Each constructor wires OK itself: it reads the selector
 * again, emits the choice, then accepts. The selector's change signal switches OK on or off in
 * between.
 */
#include "widgets/dialog_data.h"

#include "widgets/selector_data.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// "Anulează" and "OK" under the dialog's content; returns OK.
QPushButton *butoaneDialogData(QDialog *dialog, QVBoxLayout *layout)
{
    auto *box = new QDialogButtonBox(dialog);
    box->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *ok = box->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"ok"_s);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(box);
    return ok;
}

QVBoxLayout *inceputDialogData(QDialog *dialog, const QString &titlu)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titlu);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(titlu, dialog));
    return layout;
}

} // namespace

DialogData::DialogData(const QString &titlu, const LimiteData &limite, QDate start, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"alegeData"_s);
    QVBoxLayout *layout = inceputDialogData(this, titlu);
    // One day, already put through the limits, starts both the calendar and the text field, so
    // they agree before the connections below exist.
    const QDate ziua = limite.limiteaza(start);
    m_calendar = calendarRo(limite, this);
    m_calendar->setSelectedDate(ziua);
    layout->addWidget(m_calendar);
    m_camp = new SelectorData(limite, ziua, this);
    m_camp->setObjectName(u"campData"_s);
    layout->addWidget(m_camp);
    m_ok = butoaneDialogData(this, layout);

    // The calendar and the typed text follow each other.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        // Setting only on a difference ends the echo between the two. Text that is no valid day
        // gives an empty optional, which is unequal to any date, so a new pick in the calendar
        // replaces it.
        if (m_camp->data() != m_calendar->selectedDate())
            m_camp->setData(m_calendar->selectedDate());
    });
    connect(m_camp, &SelectorData::schimbata, this, [this](std::optional<QDate> data) {
        m_ok->setEnabled(data.has_value());
        if (data && *data != m_calendar->selectedDate())
            m_calendar->setSelectedDate(*data);
    });
    // A double click or Enter on a day goes through OK, and click() does nothing while OK is
    // disabled.
    connect(m_calendar, &QCalendarWidget::activated, m_ok, &QPushButton::click);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        const std::optional<QDate> data = m_camp->data();
        if (!data)
            return;
        Q_EMIT aleasa(*data);
        accept();
    });
}

DialogInterval::DialogInterval(const QString &titlu, const LimiteData &limite,
                               std::optional<std::pair<QDate, QDate>> start, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"alegeInterval"_s);
    QVBoxLayout *layout = inceputDialogData(this, titlu);
    m_interval = new SelectorInterval(limite, start, this);
    layout->addWidget(m_interval);
    m_ok = butoaneDialogData(this, layout);
    // The starting range may be missing, and the selector was built before the connection below,
    // so the first state is set by hand.
    m_ok->setEnabled(m_interval->interval().has_value());
    connect(m_interval, &SelectorInterval::schimbat, this,
            [this] { m_ok->setEnabled(m_interval->interval().has_value()); });
    connect(m_ok, &QPushButton::clicked, this, [this] {
        const auto perioada = m_interval->interval();
        if (!perioada)
            return;
        Q_EMIT ales(perioada->first, perioada->second);
        accept();
    });
}

void DialogInterval::setTextConfirmare(const QString &text)
{
    m_ok->setText(text);
}

} // namespace kit
