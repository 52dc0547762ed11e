/*
 * Joins a wide button showing the date and a small one at its end into what looks like a single
 * field. `m_data` holds the day: `setData` stores it, has `_arata` redraw both buttons and emits
 * `schimbata`, and a day chosen in the dialog takes the same path.
 */
#include "widgets/camp_data_optionala.h"

#include "core/ceas.h"
#include "widgets/dialog_data.h"
#include "widgets/pictograme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kit {

CampDataOptionala::CampDataOptionala(const LimiteData &limite, std::optional<QDate> start, QWidget *parent)
    : CampDataOptionala(limite, start, Texte{u"gol"_s, u"Șterge data"_s, true}, parent)
{
}

CampDataOptionala::CampDataOptionala(const LimiteData &limite, std::optional<QDate> start, Texte texte,
                                     QWidget *parent)
    : QWidget(parent), m_limite(limite), m_data(start), m_texte(std::move(texte))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_camp = new QPushButton(this);
    m_camp->setObjectName(u"campData"_s);
    m_camp->setMinimumHeight(34);
    m_buton = new QToolButton(this);
    m_buton->setObjectName(u"butonData"_s);
    m_buton->setMinimumHeight(34);
    layout->addWidget(m_camp, 1);
    layout->addWidget(m_buton);
    connect(m_camp, &QPushButton::clicked, this, &CampDataOptionala::_alege);
    // The button's role is decided at the click, by the same test as `golire` in `_arata`; keep
    // the two alike, or icon and action would differ.
    connect(m_buton, &QToolButton::clicked, this, [this] {
        if (m_data && m_texte.poateFiGol)
            setData(std::nullopt);
        else
            _alege();
    });
    // Draws the starting value without emitting `schimbata`.
    _arata();
}

void CampDataOptionala::setData(std::optional<QDate> data)
{
    m_data = data;
    _arata();
    // Emitted for calls from code too, and even when the day is unchanged, so a slot that calls
    // `setData` back would loop.
    Q_EMIT schimbata(m_data);
}

void CampDataOptionala::setTexte(QString gol, QString tooltipSterge)
{
    m_texte.gol = std::move(gol);
    m_texte.goleste = std::move(tooltipSterge);
    _arata();
}

void CampDataOptionala::_alege()
{
    auto *dialog = new DialogData(u"Alegeți data"_s, m_limite, m_data.value_or(ceas::azi()), this);
    connect(dialog, &DialogData::aleasa, this, [this](QDate ziua) { setData(ziua); });
    // `open` does not block; the day changes only if `aleasa` arrives later.
    dialog->open();
}

void CampDataOptionala::_arata()
{
    m_camp->setText(m_data ? LimiteData::format(*m_data) : m_texte.gol);
    // Looks like a text field, not like a button.
    const QString camp = u"QPushButton{background:white;border:1px solid #BDBDBD;border-right:none;"
                         u"border-top-left-radius:4px;border-bottom-left-radius:4px;text-align:left;padding:0 10px;"
                         u"color:%1;font-style:%2;font-weight:normal;}"_s;
    // `%1` is the colour and `%2` the font style: dark upright for a day, grey italic for the
    // empty text.
    m_camp->setStyleSheet(m_data ? camp.arg(u"#212121"_s, u"normal"_s) : camp.arg(u"#9E9E9E"_s, u"italic"_s));
    m_buton->setStyleSheet(u"QToolButton{background:white;border:1px solid #BDBDBD;border-left:none;"
                           u"border-top-right-radius:4px;border-bottom-right-radius:4px;padding:0 6px;}"_s);
    const bool golire = m_data && m_texte.poateFiGol;
    m_buton->setIcon(pictograma(golire ? u"clear"_s : u"calendar_today"_s, QColor(0x61, 0x61, 0x61), 18));
    m_buton->setToolTip(golire ? m_texte.goleste : u"Alegeți data"_s);
    m_buton->setAccessibleName(m_buton->toolTip());
}

} // namespace kit
