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

// The one date field of the screens: a text input that takes and shows the day in its form
// (dd.MM.yyyy unless told), with the calendar button inside it (also Alt+↓ in the text) and,
// only where the day may stay empty, a clear button beside it. A Romanian message under the
// field while the text is not a day inside the limits.
class SelectorData final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectorData)
public:
    struct Optiuni
    {
        bool poateFiGol = false;
        QString gol;                          // the grey text of an empty field
        QString goleste = QStringLiteral("Șterge data");   // the clear button's tooltip
        QString format = QStringLiteral("dd.MM.yyyy");     // only "dd.MM.yyyy", "dd/MM/yyyy", "yyyy-MM-dd"
        QString nume;                         // the field's name where a wrong day stops an action
    };

    SelectorData(const LimiteData &limite, std::optional<QDate> start, QWidget *parent = nullptr);
    SelectorData(const LimiteData &limite, std::optional<QDate> start, Optiuni optiuni, QWidget *parent);

    // The day shown, when the text reads as one inside the limits.
    std::optional<QDate> data() const;
    void setData(std::optional<QDate> data);
    // Empty when the text is a day inside the limits, or empty where that is allowed.
    QString eroare() const;
    bool valida() const { return eroare().isEmpty(); }
    const LimiteData &limite() const { return m_limite; }
    QLineEdit *camp() const { return m_camp; }
    QToolButton *butonCalendar() const { return m_buton; }
    QToolButton *butonGoleste() const { return m_goleste; }
    // Shows or hides the field's own message (a range shows one line for both).
    void setAratEroare(bool arata);
    void setDoarCitire(bool doarCitire);

Q_SIGNALS:
    // Every change of the text; `data` is empty while it is not a valid day.
    void schimbata(std::optional<QDate> data);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void _citeste();
    void _aseazaButoane();
    void _deschideCalendar();

    LimiteData m_limite;
    Optiuni m_optiuni;
    QLineEdit *m_camp;
    QToolButton *m_buton;
    QToolButton *m_goleste;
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
