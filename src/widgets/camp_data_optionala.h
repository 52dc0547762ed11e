#pragma once

#include "core/limite_data.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;

namespace kit {

// A date that may be left empty: the day as dd.MM.yyyy, or "gol" in grey italics once
// cleared. A tap opens the Romanian calendar (DialogData) at the day, or at today when
// cleared; the button at its end clears the day ("Șterge data") or, when cleared, opens
// the calendar too.
class CampDataOptionala final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CampDataOptionala)
public:
    // The words of the field; a field that cannot be emptied offers only the calendar.
    struct Texte
    {
        QString gol;          // shown while no day is set
        QString goleste;      // the clear button's tooltip
        bool poateFiGol = true;
    };

    CampDataOptionala(const LimiteData &limite, std::optional<QDate> start, QWidget *parent = nullptr);
    CampDataOptionala(const LimiteData &limite, std::optional<QDate> start, Texte texte, QWidget *parent);

    std::optional<QDate> data() const { return m_data; }
    void setData(std::optional<QDate> data);
    // The texts of a form that names the empty day and the clear button its own way.
    void setTexte(QString gol, QString tooltipSterge);
    QPushButton *camp() const { return m_camp; }
    QToolButton *buton() const { return m_buton; }

Q_SIGNALS:
    void schimbata(std::optional<QDate> data);

private:
    void _alege();
    void _arata();

    LimiteData m_limite;
    std::optional<QDate> m_data;
    Texte m_texte;
    QPushButton *m_camp;
    QToolButton *m_buton;
};

} // namespace kit
