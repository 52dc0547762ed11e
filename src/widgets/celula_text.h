#pragma once

#include "widgets/chei_fonturi.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>

#include <memory>

class QAbstractItemModel;
class QAbstractItemView;

namespace kit {

// A table's text cells painted straight by the delegate: background, icon, text (elided, or
// wrapped where the view wraps and the row has room), the selection and a frame round the
// keyboard's cell; an icon without text sits where the cell's alignment puts it. The default
// delegate asks the style sheet for every cell it paints or measures, which on a page of a
// large table costs more than the rest of the frame; this one reads the item's roles and the
// view's palette only. Each text is shaped once: its laid-out line (and a wrapped text's
// lines at a width) is kept until the model resets, so measuring a row, painting it and
// painting it again after a scroll or a hover lay it out one time. Cells with a check box,
// and editors, stay with the default delegate.
class CelulaText : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CelulaText)
public:
    // `spatiu`: the cell's left and right padding (the theme's table cells have 12 px).
    explicit CelulaText(QAbstractItemView *view, int spatiu = 12);

    // Texts wrapped into at most `n` lines, the last one elided; a row lower than the lines
    // shows those that fit, the last ending in " …". The size hint then counts the lines at the
    // cell's width, for rows sized to their texts. 0: wrapped as the view wraps, whole.
    void setRanduriMaxime(int n) { m_randuriMaxime = n; }
    // A tint over the cell under the pointer (the view tracks the mouse).
    void setFondSub(const QColor &culoare) { m_fondSub = culoare; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // How many texts are kept laid out (tests check that a reset drops them).
    qsizetype texteAsezate() const { return m_linii.size(); }

private:
    struct Linie;
    // `text` (one line) laid out in `font` as the painter would lay it out.
    const Linie &_linie(const QString &text, const QFont &font) const;
    int _avans(const QString &text, const QFont &font) const;
    // `text` in at most `maxLinii` lines of `latime`, the last one cut with an ellipsis.
    QStringList _liniiCelula(const QString &text, const QFont &font, int latime, int maxLinii) const;
    // Draws one line of `text` in `zona` as QPainter::drawText(zona, flags, text) would.
    void _deseneaza(QPainter *painter, const QRect &zona, int flags, const QString &text, const QFont &font) const;
    const QString &_cheieFont(const QFont &font) const;
    void _urmaresteModelul() const;
    void _uita() const;

    QAbstractItemView *m_view;
    int m_spatiu;
    int m_randuriMaxime = 0;
    QColor m_fondSub;
    mutable QHash<QString, std::shared_ptr<const Linie>> m_linii;
    mutable QHash<QString, QStringList> m_liniiLatime;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable CheiFonturi m_cheiFonturi;
};

// Installs the light text cells as `view`'s item delegate (columns with a delegate of their own keep it).
CelulaText *celuleText(QAbstractItemView *view, int spatiu = 12);

} // namespace kit
