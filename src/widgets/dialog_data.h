#pragma once

#include "core/limite_data.h"

#include <QDialog>

#include <optional>
#include <utility>

class QCalendarWidget;
class QPushButton;

namespace kit {

class SelectorData;
class SelectorInterval;

// Asks for one day: a Romanian calendar and the same day typed as dd.MM.yyyy; "OK" stays
// disabled while the text is not a day inside the limits. Deleted when closed; open it
// with open() and take the day from `aleasa`.
class DialogData final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogData)
public:
    DialogData(const QString &titlu, const LimiteData &limite, QDate start, QWidget *parent);

    QCalendarWidget *calendar() const { return m_calendar; }
    SelectorData *camp() const { return m_camp; }

Q_SIGNALS:
    void aleasa(QDate data);

private:
    QCalendarWidget *m_calendar;
    SelectorData *m_camp;
    QPushButton *m_ok;
};

// Asks for a range of days inside the limits; "OK" stays disabled until both ends are
// valid and the first is not after the last.
class DialogInterval final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogInterval)
public:
    DialogInterval(const QString &titlu, const LimiteData &limite, std::optional<std::pair<QDate, QDate>> start,
                   QWidget *parent);

    SelectorInterval *interval() const { return m_interval; }
    // The confirming button's own word in place of "OK" (such as "Aplică").
    void setTextConfirmare(const QString &text);

Q_SIGNALS:
    void ales(QDate de, QDate pana);

private:
    SelectorInterval *m_interval;
    QPushButton *m_ok;
};

} // namespace kit
