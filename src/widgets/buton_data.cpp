/*
 * Buttons that show a day or a range and open a picker dialog for it. The base turns clicks and
 * keys into the virtual `_deschide` and composes the text in `_scrie`; each derived class holds
 * its value and calls `_scrie` whenever it is set. The pickers open without blocking, so
 * `deschide` returns at once and the choice comes back by signal, is stored and is then announced.
 */
#include "widgets/buton_data.h"

#include "core/ceas.h"
#include "core/format_ro.h"
#include "widgets/dialog_data.h"
#include "widgets/pictograme.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

namespace kit {

ButonCalendar::ButonCalendar(const LimiteData &limite, Optiuni optiuni, QWidget *parent)
    : QPushButton(parent), m_limite(limite), m_optiuni(std::move(optiuni))
{
    // Enter opens the picker here; as a dialog's auto-default it would press the dialog's action.
    setAutoDefault(false);
    if (!m_optiuni.pictograma.isEmpty())
        setIcon(pictograma(m_optiuni.pictograma, Qt::black, 18));
    varianta(this, m_optiuni.varianta);
    setAccessibleDescription(u"Deschide calendarul"_s);
    connect(this, &QPushButton::clicked, this, [this] { _deschide(); });
}

void ButonCalendar::keyPressEvent(QKeyEvent *event)
{
    // The keypad's Enter carries `KeypadModifier`, which is let through; Ctrl+Enter goes to the
    // base.
    const bool faraModificator = !(event->modifiers() & ~Qt::KeypadModifier);
    if ((faraModificator && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        || (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Down)) {
        event->accept();
        _deschide();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// With the label "De la: ", a value gives "De la: 03.03.2026" and no value gives "De la:", unless
// an empty text is set.
void ButonCalendar::_scrie(const std::optional<QString> &valoare)
{
    const Optiuni &o = m_optiuni;
    if (o.textFix)
        setText(o.eticheta.isEmpty() ? o.gol : o.eticheta);
    else if (valoare)
        setText(o.eticheta + *valoare);
    else
        setText(o.gol.isEmpty() ? o.eticheta.trimmed() : o.gol);
    // A bare day is read with what it is the day of.
    const QString titlu = _titlu();
    const bool doarZi = valoare && !o.textFix && o.eticheta.isEmpty() && !titlu.isEmpty();
    setAccessibleName(doarZi ? titlu + u": "_s + text() : text());
}

void ButonCalendar::setGol(const QString &gol)
{
    m_optiuni.gol = gol;
    // The value lives in the derived class, which therefore has to supply it again.
    _reScrie();
}

QString ButonCalendar::_titlu() const
{
    if (!m_optiuni.titlu.isEmpty())
        return m_optiuni.titlu;
    // The label "De la: " becomes the title "De la".
    QString t = (m_optiuni.eticheta.isEmpty() ? m_optiuni.gol : m_optiuni.eticheta).trimmed();
    if (t.endsWith(u':'))
        t.chop(1);
    return t;
}

QString ButonCalendar::_forma(QDate zi) const
{
    return m_optiuni.forma ? m_optiuni.forma(zi) : format_ro::data(zi);
}

ButonData::ButonData(const LimiteData &limite, std::optional<QDate> zi, Optiuni optiuni, QWidget *parent)
    : ButonCalendar(limite, std::move(optiuni), parent)
{
    // Set here since the base constructor cannot reach this class's overrides.
    setData(zi);
}

void ButonData::setData(std::optional<QDate> zi)
{
    m_zi = zi;
    _scrie(zi ? std::optional(_forma(*zi)) : std::nullopt);
}

DialogData *ButonData::picker() const
{
    return m_picker;
}

DialogData *ButonData::deschide()
{
    // A closed picker lingers until its deletion runs: a click right after a choice opens a new one.
    if (m_picker && m_picker->isVisible())
        return m_picker;
    // Opens at the shown day, else at the preset one, else at today.
    m_picker = new DialogData(_titlu(), m_limite, m_zi.value_or(m_deschidere.value_or(ceas::azi())), this);
    connect(m_picker, &DialogData::aleasa, this, [this](QDate zi) {
        // Stored before the signal, so that a slot reading `data()` finds the new day.
        setData(zi);
        Q_EMIT aleasa(zi);
    });
    m_picker->open();
    return m_picker;
}

ButonInterval::ButonInterval(const LimiteData &limite, std::optional<Interval> interval, Optiuni optiuni,
                             QWidget *parent)
    : ButonCalendar(limite, std::move(optiuni), parent)
{
    setInterval(interval);
}

void ButonInterval::setInterval(std::optional<Interval> interval)
{
    m_interval = interval;
    _scrie(interval ? std::optional(_forma(interval->first) + u" – "_s + _forma(interval->second)) : std::nullopt);
}

DialogInterval *ButonInterval::picker() const
{
    return m_picker;
}

DialogInterval *ButonInterval::deschide()
{
    if (m_picker && m_picker->isVisible())
        return m_picker;
    // The shown range comes first, then the preset one; with neither, the dialog receives an empty
    // optional.
    m_picker = new DialogInterval(_titlu(), m_limite, m_interval ? m_interval : m_deschidere, this);
    if (!m_confirmare.isEmpty())
        m_picker->setTextConfirmare(m_confirmare);
    connect(m_picker, &DialogInterval::ales, this, [this](QDate de, QDate pana) {
        // As in `ButonData`, the range is stored before it is announced.
        setInterval(Interval(de, pana));
        Q_EMIT ales(de, pana);
    });
    m_picker->open();
    return m_picker;
}

} // namespace kit
