/*
 * Builds one row from two styled labels and reads its texts back from them, so the labels are the
 * only copy of the data.
 */
#include "widgets/antet_grup_data.h"

#include "core/grupare_date.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Spacing is widened only for the bold label; the size is in pixels, so it doesn't follow the
// point size of the inherited font.
QLabel *text(const QString &valoare, bool bold, const QColor &culoare, QWidget *parent)
{
    auto *label = new QLabel(valoare, parent);
    QFont font = label->font();
    font.setPixelSize(11);
    font.setBold(bold);
    if (bold)
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    label->setFont(font);
    label->setStyleSheet(u"color: %1;"_s.arg(culoare.name()));
    return label;
}

} // namespace

AntetGrupDataWidget::AntetGrupDataWidget(const AntetGrupData &antet, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_eticheta = text(antet.text(), true, QColor(0x61, 0x61, 0x61), this);   // grey 700
    m_eticheta->setObjectName(u"eticheta"_s);
    // An absent count gives an empty, hidden label, while a count of 0 is still shown as "0".
    m_numar = text(antet.numar ? QString::number(*antet.numar) : QString(), false, QColor(0x75, 0x75, 0x75), this);
    m_numar->setObjectName(u"numar"_s);
    m_numar->setVisible(antet.numar.has_value());

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 4);
    // The stretch gives the label all the spare width and pushes the number to the right edge.
    row->addWidget(m_eticheta, 1);
    row->addWidget(m_numar);
}

QString AntetGrupDataWidget::eticheta() const
{
    return m_eticheta->text();
}

QString AntetGrupDataWidget::numar() const
{
    return m_numar->text();
}
