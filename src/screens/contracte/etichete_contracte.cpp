/*
 * Makes the small labels of the screens and maps file extensions to colours. The eliding label
 * keeps its whole text in m_text and shows a copy cut to its current width after a resize.
 */
#include "screens/contracte/etichete_contracte.h"

#include "widgets/pictograme.h"
#include "widgets/tooltip_intarziat.h"

using namespace Qt::StringLiterals;

namespace contracte_ui {

QLabel *eticheta(const QString &text, const QString &stil, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(stil);
    return l;
}

QLabel *iconita(const QString &nume, const QColor &culoare, int marime, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(nume, culoare, marime));
    return l;
}

QColor culoareExtensie(const QString &extensie)
{
    // Matches exact lower-case names without a dot, so "PDF" or ".pdf" falls through to the grey.
    if (extensie == u"pdf")
        return {0xF4, 0x43, 0x36};
    if (extensie == u"doc")
        return {0x21, 0x96, 0xF3};
    if (extensie == u"docx")
        return {0x19, 0x76, 0xD2};
    if (extensie == u"xls")
        return {0x4C, 0xAF, 0x50};
    if (extensie == u"xlsx")
        return {0x38, 0x8E, 0x3C};
    return {0x9E, 0x9E, 0x9E};
}

EtichetaTaiata::EtichetaTaiata(const QString &text, const QString &stil, QWidget *parent) : QLabel(parent), m_text(text)
{
    setTextFormat(Qt::PlainText);
    setToolTip(kit::tooltipSimplu(text));
    setStyleSheet(stil);
    setMinimumWidth(30);
    // The text's own width is ignored, so a long text cannot widen the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
}

void EtichetaTaiata::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Cuts from m_text, not from the shown text, so widening brings letters back.
    setText(fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

} // namespace contracte_ui
