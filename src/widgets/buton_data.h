#pragma once

#include "core/limite_data.h"
#include "widgets/tema.h"

#include <QDate>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>
#include <utility>

namespace kit {

class DialogData;
class DialogInterval;

// What the day and range buttons share: the kit's button with a calendar icon, its texts, and
// a click, Enter, Space or Alt+↓ that opens the picker (Enter never presses a dialog's default).
class ButonCalendar : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ButonCalendar)
public:
    struct Optiuni
    {
        QString eticheta;                    // before the day ("De la: ")
        QString gol;                         // the whole text while no day is chosen
        QString titlu;                       // the picker's title; the label (or the empty text) when none
        std::function<QString(QDate)> forma; // the day's form on the button; format_ro::data when none
        Varianta varianta = Varianta::contur;
        QString pictograma = QStringLiteral("calendar_today"); // from the icon set; empty for none
        bool textFix = false; // the button keeps its label ("Adaugă zi"): an action that takes a day
    };

    void setLimite(const LimiteData &limite) { m_limite = limite; }
    const LimiteData &limite() const { return m_limite; }
    // The text while no day is chosen (a stored text that reads as no day, shown as it is).
    void setGol(const QString &gol);

protected:
    ButonCalendar(const LimiteData &limite, Optiuni optiuni, QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    virtual void _deschide() = 0;
    virtual void _reScrie() = 0;
    // Shows `valoare` after the label, or the empty text when there is none.
    void _scrie(const std::optional<QString> &valoare);
    QString _titlu() const;
    QString _forma(QDate zi) const;

    LimiteData m_limite;
    Optiuni m_optiuni;
};

// A day shown as a button ("De la: 03.03.2026", "Alege data") that opens the day picker: the
// way a screen states a day as a button rather than as a field it types into. A confirmed day
// is shown and sent by `aleasa`; Esc in the picker keeps the day shown.
class ButonData final : public ButonCalendar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ButonData)
public:
    ButonData(const LimiteData &limite, std::optional<QDate> zi, Optiuni optiuni, QWidget *parent = nullptr);

    std::optional<QDate> data() const { return m_zi; }
    // Shows the day without sending `aleasa` (a screen redrawing its own state).
    void setData(std::optional<QDate> zi);
    // The day the picker opens at while none is shown (today when not set).
    void setZiDeschidere(std::optional<QDate> zi) { m_deschidere = zi; }
    // Opens the picker, as a click does; the open one while it is shown.
    DialogData *deschide();
    DialogData *picker() const;

Q_SIGNALS:
    void aleasa(QDate zi);

private:
    void _deschide() override { deschide(); }
    void _reScrie() override { setData(m_zi); }

    std::optional<QDate> m_zi;
    std::optional<QDate> m_deschidere;
    QPointer<DialogData> m_picker;
};

// A range of days as one button ("01.09.2025 – 31.08.2026") that opens the range picker.
class ButonInterval final : public ButonCalendar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ButonInterval)
public:
    using Interval = std::pair<QDate, QDate>;

    ButonInterval(const LimiteData &limite, std::optional<Interval> interval, Optiuni optiuni,
                  QWidget *parent = nullptr);

    std::optional<Interval> interval() const { return m_interval; }
    void setInterval(std::optional<Interval> interval);
    // The range the picker opens at while none is shown.
    void setDeschidere(std::optional<Interval> interval) { m_deschidere = interval; }
    // The confirming word of the picker in place of "OK" (such as "Aplică").
    void setTextConfirmare(const QString &text) { m_confirmare = text; }
    DialogInterval *deschide();
    DialogInterval *picker() const;

Q_SIGNALS:
    void ales(QDate de, QDate pana);

private:
    void _deschide() override { deschide(); }
    void _reScrie() override { setInterval(m_interval); }

    std::optional<Interval> m_interval;
    std::optional<Interval> m_deschidere;
    QString m_confirmare;
    QPointer<DialogInterval> m_picker;
};

} // namespace kit
