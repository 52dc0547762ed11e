/*
 * Provides a date field that can be typed in or filled from a popup calendar, and a pair of such
 * fields that forms an interval. The field's text is the single source: the calendar, the clear
 * button and setData only write text, and textChanged then reads it into m_citire, refreshes the
 * error and the buttons, and emits schimbata. The interval listens to both fields and shows one
 * joint message below them. Its value exists only while that message is empty.
 */
#include "widgets/selector_data.h"

#include "widgets/verificare_camp.h"

#include "core/ceas.h"
#include "widgets/pictograme.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

QLabel *linieEroareData(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(u"color:#B71C1C;font-size:11px;"_s);
    label->hide();
    return label;
}

} // namespace

QCalendarWidget *calendarRo(const LimiteData &limite, QWidget *parent)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setObjectName(u"calendar"_s);
    calendar->setLocale(QLocale(QLocale::Romanian, QLocale::Romania));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(limite.prima(), limite.ultima());
    return calendar;
}

namespace {

// The hint of a form in Romanian letters: "dd/MM/yyyy" reads "zz/ll/aaaa".
QString indiciu(const QString &format)
{
    QString t = format;
    t.replace(u'd', u'z').replace(u'M', u'l').replace(u'y', u'a');
    return t;
}

// The order of the checks decides the message. An empty text that is allowed gives neither a date
// nor an error; the dotted form is left wholly to the limits' own reading; any other form is
// parsed here and only then held against the limits.
LimiteData::Citire citesteInForma(const LimiteData &limite, const SelectorData::Optiuni &o, const QString &text)
{
    const QString curat = text.trimmed();
    if (curat.isEmpty() && o.poateFiGol)
        return {};
    if (o.format == u"dd.MM.yyyy"_s)
        return limite.citeste(curat);
    if (curat.isEmpty())
        return {std::nullopt, u"Introduceți data (%1)."_s.arg(indiciu(o.format))};
    QDate data = QDate::fromString(curat, o.format);
    // Second try without leading zeros: for dd/MM/yyyy the pattern becomes d/M/yyyy, so 5/9/2025
    // is read as 5 September.
    if (!data.isValid())
        data = QDate::fromString(curat, QString(o.format).replace(u"dd"_s, u"d"_s).replace(u"MM"_s, u"M"_s));
    // The sample day is 15, which cannot be mistaken for a month: dd/MM/yyyy shows 15/09/2025.
    if (!data.isValid())
        return {std::nullopt, u"Data trebuie scrisă ca %1, de exemplu %2."_s.arg(
                                  indiciu(o.format), QDate(2025, 9, 15).toString(o.format))};
    if (!limite.contine(data))
        return {std::nullopt, limite.mesajInAfara()};
    return {data, QString()};
}

// The button is a child of the field and in no layout, so _aseazaButoane must place it and leave
// room beside the text. The arrow cursor replaces the text cursor it would inherit from the field.
QToolButton *butonInCamp(QLineEdit *camp, const QString &nume, const QString &icon, const QString &text)
{
    auto *b = new QToolButton(camp);
    b->setObjectName(nume);
    b->setIcon(pictograma(icon, QColor(0x61, 0x61, 0x61), 18));
    b->setIconSize(QSize(18, 18));
    b->setToolTip(text);
    b->setAccessibleName(text);
    b->setCursor(Qt::ArrowCursor);
    b->setAutoRaise(true);
    b->setStyleSheet(u"QToolButton{border:none;background:transparent;padding:0;border-radius:14px;}"
                     u"QToolButton:hover,QToolButton:focus{background:rgba(21,101,192,0.10);}"_s);
    b->setFixedSize(28, 28);
    return b;
}

} // namespace

SelectorData::SelectorData(const LimiteData &limite, std::optional<QDate> start, QWidget *parent)
    : SelectorData(limite, start, Optiuni{}, parent)
{
}

SelectorData::SelectorData(const LimiteData &limite, std::optional<QDate> start, Optiuni optiuni, QWidget *parent)
    : QWidget(parent), m_limite(limite), m_optiuni(std::move(optiuni)), m_camp(new QLineEdit(this)),
      m_eroare(linieEroareData(u"eroareData"_s, this))
{
    m_camp->setObjectName(u"textData"_s);
    m_camp->setPlaceholderText(m_optiuni.gol.isEmpty() ? indiciu(m_optiuni.format) : m_optiuni.gol);
    // Ten characters fit a full dd.MM.yyyy; the limit also cuts text set from code.
    m_camp->setMaxLength(10);
    m_camp->installEventFilter(this);
    m_buton = butonInCamp(m_camp, u"deschideCalendar"_s, u"calendar_month"_s, u"Alege din calendar"_s);
    m_goleste = butonInCamp(m_camp, u"golesteData"_s, u"clear"_s, m_optiuni.goleste);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_camp);
    layout->addWidget(m_eroare);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (start && start->isValid())
        m_camp->setText(start->toString(m_optiuni.format));
    // The first reading needs both buttons to exist, since it ends by placing them. The starting
    // text was set before textChanged is connected, so building the field emits no schimbata.
    _citeste();
    connect(m_camp, &QLineEdit::textChanged, this, [this] {
        // The reading comes before the signal, so that a listener calling data() or eroare() gets
        // the values of the new text.
        _citeste();
        Q_EMIT schimbata(m_citire.data);
    });
    connect(m_buton, &QToolButton::clicked, this, &SelectorData::_deschideCalendar);
    // Clearing empties the text, which hides this very button; the focus is therefore given to the
    // field.
    connect(m_goleste, &QToolButton::clicked, this, [this] {
        m_camp->clear();
        m_camp->setFocus();
    });
    // A wrongly typed day stops the form's save, print or issue as any checked field does
    // (kit::opresteLaGreseala), rather than going out as no date; an empty field, and a day the
    // form loaded outside the limits (kept as it came), are the form's.
    new VerificareCamp(m_camp, m_optiuni.nume, [this](const QString &text) {
        // isModified() becomes true when the user types and false again after setText, so a date
        // written by setData does not stop the form.
        return m_aratEroare && m_camp->isModified() && !text.trimmed().isEmpty() ? m_citire.eroare : QString();
    }, m_eroare);
}

std::optional<QDate> SelectorData::data() const
{
    return m_citire.data;
}

// No date, or an invalid one, empties the field. The limits are not checked here: the reading that
// follows judges the written text. Setting the text already there emits no schimbata.
void SelectorData::setData(std::optional<QDate> data)
{
    m_camp->setText(data && data->isValid() ? data->toString(m_optiuni.format) : QString());
}

QString SelectorData::eroare() const
{
    return m_citire.eroare;
}

// This only governs the line under the field; eroare() and the field's error mark stay, so an
// owner can show the message itself. Reading again applies the change without emitting schimbata.
void SelectorData::setAratEroare(bool arata)
{
    m_aratEroare = arata;
    _citeste();
}

void SelectorData::setDoarCitire(bool doarCitire)
{
    m_camp->setReadOnly(doarCitire);
    m_buton->setEnabled(!doarCitire);
    _aseazaButoane();
}

// Alt+Down and F4 open the calendar and go no further, unless the field is read-only; other events
// still reach the field. A resize has to place the buttons again because no layout does.
bool SelectorData::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == m_camp) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            _aseazaButoane();
        if (event->type() == QEvent::KeyPress && !m_camp->isReadOnly()) {
            auto *tasta = static_cast<QKeyEvent *>(event);
            if ((tasta->key() == Qt::Key_Down && tasta->modifiers() & Qt::AltModifier) || tasta->key() == Qt::Key_F4) {
                _deschideCalendar();
                return true;
            }
        }
    }
    return QWidget::eventFilter(obj, event);
}

// For a field 200 wide and 30 high with both buttons shown, the side is 24, y is 3, the calendar
// button stands at x 172 and the clear button at 148, and the right text margin is 24 + 24 + 2 =
// 50.
void SelectorData::_aseazaButoane()
{
    const bool golire = m_optiuni.poateFiGol && !m_camp->isReadOnly() && !m_camp->text().isEmpty();
    m_goleste->setVisible(golire);
    m_buton->setVisible(!m_camp->isReadOnly());
    const int latura = std::clamp(m_camp->height() - 6, 16, 28);
    m_buton->setFixedSize(latura, latura);
    m_goleste->setFixedSize(latura, latura);
    const int y = (m_camp->height() - latura) / 2;
    int x = m_camp->width() - m_buton->width() - 4;
    m_buton->move(x, y);
    x -= m_goleste->width();
    m_goleste->move(x, y);
    // isVisibleTo also answers correctly before the window is shown, when isVisible() would be
    // false and the text would get no room.
    const int loc = (m_buton->isVisibleTo(m_camp) ? m_buton->width() : 0) + (golire ? m_goleste->width() : 0);
    m_camp->setTextMargins(0, 0, loc + 2, 0);
}

void SelectorData::_citeste()
{
    m_citire = citesteInForma(m_limite, m_optiuni, m_camp->text());
    // An empty field is not marked even when its reading has an error. The style is polished again
    // because a sheet's property selectors are not re-evaluated by setProperty alone.
    m_camp->setProperty("error", !m_citire.eroare.isEmpty() && !m_camp->text().trimmed().isEmpty());
    m_camp->style()->unpolish(m_camp);
    m_camp->style()->polish(m_camp);
    m_eroare->setText(m_citire.eroare);
    m_eroare->setVisible(m_aratEroare && !m_citire.eroare.isEmpty());
    _aseazaButoane();
}

// The calendar opens on the date read or, without one, on today, brought within the limits. The
// popup deletes itself on closing, and that deletion returns the focus. The connection has the
// field as its context, so it ends if the field is destroyed first.
void SelectorData::_deschideCalendar()
{
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(u"popupCalendar"_s);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    QCalendarWidget *calendar = calendarRo(m_limite, popup);
    calendar->setSelectedDate(m_limite.limiteaza(m_citire.data.value_or(ceas::azi())));
    layout->addWidget(calendar);
    const auto alege = [this, popup](QDate ziua) {
        setData(ziua);
        popup->close();
    };
    // Once the popup is gone the text takes the focus back, wherever the popup left it.
    connect(popup, &QObject::destroyed, m_camp, [camp = m_camp] {
        camp->activateWindow();
        camp->setFocus(Qt::PopupFocusReason);
    });
    // A double click can emit both signals; the second one writes the same text, so schimbata is
    // not emitted twice.
    connect(calendar, &QCalendarWidget::clicked, popup, alege);
    connect(calendar, &QCalendarWidget::activated, popup, alege);
    popup->adjustSize();
    popup->move(m_camp->mapToGlobal(QPoint(0, m_camp->height())));
    popup->show();
    calendar->setFocus();
}

SelectorInterval::SelectorInterval(const LimiteData &limite, std::optional<std::pair<QDate, QDate>> start,
                                   QWidget *parent)
    : QWidget(parent), m_limite(limite),
      m_de(new SelectorData(limite, start ? std::optional(start->first) : std::nullopt, this)),
      m_pana(new SelectorData(limite, start ? std::optional(start->second) : std::nullopt, this)),
      m_eroare(linieEroareData(u"eroareInterval"_s, this))
{
    m_de->setObjectName(u"de"_s);
    m_pana->setObjectName(u"pana"_s);
    // The fields keep their own lines hidden, so that an error appears once, in the joint line.
    m_de->setAratEroare(false);
    m_pana->setAratEroare(false);
    auto *grila = new QHBoxLayout;
    grila->setContentsMargins(0, 0, 0, 0);
    grila->addWidget(new QLabel(u"De la"_s, this));
    grila->addWidget(m_de, 1);
    grila->addSpacing(12);
    grila->addWidget(new QLabel(u"Până la"_s, this));
    grila->addWidget(m_pana, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(grila);
    layout->addWidget(m_eroare);
    _verifica();
    for (SelectorData *camp : {m_de, m_pana})
        connect(camp, &SelectorData::schimbata, this, [this] {
            // The joint line is renewed before the signal goes out. schimbat is also emitted when
            // the interval became unusable, so a receiver must expect interval() to be empty.
            _verifica();
            Q_EMIT schimbat();
        });
}

// Dereferencing both dates relies on eroare(): a field without an error must hold a date, which is
// true only while these two fields count an empty text as an error.
std::optional<std::pair<QDate, QDate>> SelectorInterval::interval() const
{
    if (!eroare().isEmpty())
        return std::nullopt;
    return std::pair(*m_de->data(), *m_pana->data());
}

// One message at a time, the start before the end. The two dates are compared only when both
// fields read without error, so verificaInterval gets real dates.
QString SelectorInterval::eroare() const
{
    if (!m_de->eroare().isEmpty())
        return u"De la: "_s + m_de->eroare();
    if (!m_pana->eroare().isEmpty())
        return u"Până la: "_s + m_pana->eroare();
    return m_limite.verificaInterval(*m_de->data(), *m_pana->data());
}

void SelectorInterval::_verifica()
{
    const QString text = eroare();
    m_eroare->setText(text);
    m_eroare->setVisible(!text.isEmpty());
}

} // namespace kit
