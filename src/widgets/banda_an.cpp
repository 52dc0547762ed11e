/*
 * Lays out two horizontal strips: a school-year picker with a reload button, and a warning that is
 * visible only while it has text. BandaAn holds no chosen year besides the combo's index, and the
 * year ids ride along as item data. The user's picks and reloads leave as signals, while seteaza
 * and arataAnul change the list silently.
 */
#include "widgets/banda_an.h"

#include "widgets/pictograme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kit {

BandaAn::BandaAn(QWidget *parent)
    : QFrame(parent), m_lista(new QComboBox(this)), m_reincarca(new QToolButton(this)), m_extra(new QHBoxLayout)
{
    setObjectName(u"bandaAn"_s);
    setStyleSheet(u"QFrame#bandaAn{background:#F5F5F5;}"_s);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(12, 6, 12, 6);
    auto *icon = new QLabel(this);
    icon->setPixmap(pixmapPictograma(u"calendar_month"_s, QColor(u"#455A64"_s), 20));
    l->addWidget(icon);
    auto *eticheta = new QLabel(u"Anul școlar: "_s, this);
    l->addWidget(eticheta);
    // The label, the list and the button keep their own widths side by side (the label stood
    // far from its list).

    for (QWidget *w : std::initializer_list<QWidget *>{icon, eticheta, m_lista})
        w->setSizePolicy(QSizePolicy::Fixed, w->sizePolicy().verticalPolicy());
    m_lista->setObjectName(u"anScolar"_s);

    l->addWidget(m_lista);
    m_reincarca->setObjectName(u"reincarcaAn"_s);
    m_reincarca->setToolTip(u"Reîncarcă"_s);
    m_reincarca->setAutoRaise(true);
    m_reincarca->setIcon(pictograma(u"refresh"_s, QColor(u"#1565C0"_s), 20));
    l->addWidget(m_reincarca);
    m_extra->setContentsMargins(8, 0, 0, 0);
    m_extra->setSpacing(10);
    // m_extra was made without a parent; adding it here gives its ownership to the strip's layout.
    l->addLayout(m_extra, 1);
    // Takes the free width only while the screen's widgets are none (an empty layout counts
    // for nothing, and a stretching one has the factor).
    l->addStretch(0);
    // Unlike currentIndexChanged, activated comes only from the user, and also when the year
    // already shown is picked again.
    connect(m_lista, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            Q_EMIT anAles(m_lista->itemData(index).toInt());
    });
    connect(m_reincarca, &QToolButton::clicked, this, &BandaAn::reincarcaApasat);
}

BandaAn::~BandaAn() = default;

void BandaAn::seteaza(const QList<Intrare> &intrari, std::optional<int> idAles)
{
    // Clearing and refilling move the current index; the blocker keeps listeners of the combo from
    // seeing those passing values.
    const QSignalBlocker blocat(m_lista);
    m_lista->clear();
    for (const Intrare &i : intrari) {
        m_lista->addItem(i.text, i.id);
        // An empty idAles equals no id. The first item added to an empty combo becomes current by
        // itself, so without a match the first year is shown; with ids 7, 8, 9 and idAles 8, index
        // 1 is.
        if (idAles == i.id)
            m_lista->setCurrentIndex(m_lista->count() - 1);
    }
}

void BandaAn::arataAnul(std::optional<int> idAles)
{
    const QSignalBlocker blocat(m_lista);
    // Both no year and a year not in the list give -1, which leaves the shown choice as it is.
    const int index = idAles ? m_lista->findData(*idAles) : -1;
    if (index >= 0)
        m_lista->setCurrentIndex(index);
}

BandaAvertisment::BandaAvertisment(QWidget *parent) : QFrame(parent), m_text(new QLabel(this))
{
    setObjectName(u"bandaAvertisment"_s);
    setStyleSheet(u"QFrame#bandaAvertisment{background:#FFECB3;}"_s);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(12, 8, 12, 8);
    auto *icon = new QLabel(this);
    icon->setPixmap(pixmapPictograma(u"warning"_s, QColor(0xFFE65100), 20));
    l->addWidget(icon, 0, Qt::AlignTop);
    m_text->setObjectName(u"avertismentAn"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(u"color:#3E2723;"_s);
    l->addWidget(m_text, 1);
    // Hidden explicitly, so showing the parent does not bring up an empty strip; setText does
    // that.
    hide();
}

BandaAvertisment::~BandaAvertisment() = default;

void BandaAvertisment::setText(const QString &text)
{
    m_text->setText(text);
    setVisible(!text.isEmpty());
}

QString BandaAvertisment::text() const
{
    return m_text->text();
}

} // namespace kit
