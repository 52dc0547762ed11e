#pragma once

#include "core/limite_data.h"

#include <QWidget>

#include <optional>
#include <utility>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kit {

// A calendar in Romanian (Monday first) that offers only the days inside `limite`.
QCalendarWidget *calendarRo(const LimiteData &limite, QWidget *parent);

// A date field: typed as dd.MM.yyyy or picked from a calendar that opens under it, with a
// Romanian message under the field while the text is not a day inside the limits.
class SelectorData final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectorData)
public:
    SelectorData(const LimiteData &limite, std::optional<QDate> start, QWidget *parent = nullptr);

    // The day shown, when the text reads as one inside the limits.
    std::optional<QDate> data() const;
    void setData(QDate data);
    QString eroare() const;
    const LimiteData &limite() const { return m_limite; }
    QLineEdit *camp() const { return m_camp; }
    // Shows or hides the field's own message (a range shows one line for both).
    void setAratEroare(bool arata);

Q_SIGNALS:
    // Every change of the text; `data` is empty while it is not a valid day.
    void schimbata(std::optional<QDate> data);

private:
    void _citeste();
    void _deschideCalendar();

    LimiteData m_limite;
    QLineEdit *m_camp;
    QToolButton *m_buton;
    QLabel *m_eroare;
    LimiteData::Citire m_citire;
    bool m_aratEroare = true;
};

// Two date fields, "De la" and "Până la", inside the same limits; one message for both.
class SelectorInterval final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectorInterval)
public:
    SelectorInterval(const LimiteData &limite, std::optional<std::pair<QDate, QDate>> start,
                     QWidget *parent = nullptr);

    // Both days, when both are valid and the first is not after the last.
    std::optional<std::pair<QDate, QDate>> interval() const;
    QString eroare() const;
    SelectorData *de() const { return m_de; }
    SelectorData *pana() const { return m_pana; }

Q_SIGNALS:
    void schimbat();

private:
    void _verifica();

    LimiteData m_limite;
    SelectorData *m_de;
    SelectorData *m_pana;
    QLabel *m_eroare;
};

} // namespace kit
