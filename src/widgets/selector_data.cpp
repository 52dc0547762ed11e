#include "widgets/selector_data.h"

#include "core/app_theme.h"
#include "widgets/pictograme.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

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

SelectorData::SelectorData(const LimiteData &limite, std::optional<QDate> start, QWidget *parent)
    : QWidget(parent), m_limite(limite), m_camp(new QLineEdit(this)), m_buton(new QToolButton(this)),
      m_eroare(linieEroareData(u"eroareData"_s, this))
{
    m_camp->setObjectName(u"textData"_s);
    m_camp->setPlaceholderText(u"zz.ll.aaaa"_s);
    m_camp->setMaxLength(10);
    m_buton->setObjectName(u"deschideCalendar"_s);
    m_buton->setIcon(pictograma(u"calendar_month"_s, AppTheme::primary, 20));
    m_buton->setToolTip(u"Alege din calendar"_s);
    m_buton->setAccessibleName(u"Alege din calendar"_s);
    auto *rand = new QHBoxLayout;
    rand->setContentsMargins(0, 0, 0, 0);
    rand->addWidget(m_camp, 1);
    rand->addWidget(m_buton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(rand);
    layout->addWidget(m_eroare);
    if (start)
        m_camp->setText(LimiteData::format(*start));
    _citeste();
    connect(m_camp, &QLineEdit::textChanged, this, [this] {
        _citeste();
        Q_EMIT schimbata(m_citire.data);
    });
    connect(m_buton, &QToolButton::clicked, this, &SelectorData::_deschideCalendar);
}

std::optional<QDate> SelectorData::data() const
{
    return m_citire.data;
}

void SelectorData::setData(QDate data)
{
    m_camp->setText(LimiteData::format(data));
}

QString SelectorData::eroare() const
{
    return m_citire.eroare;
}

void SelectorData::setAratEroare(bool arata)
{
    m_aratEroare = arata;
    _citeste();
}

void SelectorData::_citeste()
{
    m_citire = m_limite.citeste(m_camp->text());
    m_camp->setProperty("error", !m_citire.eroare.isEmpty());
    m_camp->style()->unpolish(m_camp);
    m_camp->style()->polish(m_camp);
    m_eroare->setText(m_citire.eroare);
    m_eroare->setVisible(m_aratEroare && !m_citire.eroare.isEmpty());
}

void SelectorData::_deschideCalendar()
{
    auto *popup = new QFrame(this, Qt::Popup);
    popup->setObjectName(u"popupCalendar"_s);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(4, 4, 4, 4);
    QCalendarWidget *calendar = calendarRo(m_limite, popup);
    calendar->setSelectedDate(m_limite.limiteaza(m_citire.data.value_or(QDate::currentDate())));
    layout->addWidget(calendar);
    connect(calendar, &QCalendarWidget::clicked, popup, [this, popup](QDate ziua) {
        setData(ziua);
        popup->close();
    });
    connect(calendar, &QCalendarWidget::activated, popup, [this, popup](QDate ziua) {
        setData(ziua);
        popup->close();
    });
    popup->adjustSize();
    popup->move(mapToGlobal(QPoint(0, m_camp->height())));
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
            _verifica();
            Q_EMIT schimbat();
        });
}

std::optional<std::pair<QDate, QDate>> SelectorInterval::interval() const
{
    if (!eroare().isEmpty())
        return std::nullopt;
    return std::pair(*m_de->data(), *m_pana->data());
}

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
