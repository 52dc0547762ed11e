#pragma once

#include <QLayout>
#include <QList>

namespace kit {

// Widgets side by side, wrapping onto the next line when the row is full (chips, toolbars),
// each centred in its row's height; one given Qt::AlignTop (`setAlignment`) stands at the row's
// top (cards of different heights).
class FlowLayout final : public QLayout
{
public:
    FlowLayout(QWidget *parent, int spatiu);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    // Beside other widgets in a row (a bar's buttons after its text): asks for the width of its
    // items in one row and wraps only when the row leaves it less; by default it asks only for
    // its widest item, as a row of its own that takes the width it is given.
    void setPreferaUnRand(bool da) { m_unRand = da; }
    // The gap between rows when it differs from the gap between items.
    void setSpatiuRanduri(int spatiu) { m_spatiuRanduri = spatiu; }
    // Each row centred in the width, rather than starting at the left.
    void setCentrat(bool da) { m_centrat = da; }

private:
    int _aseaza(const QRect &rect, bool aplica) const;

    QList<QLayoutItem *> m_items;
    int m_spatiu;
    int m_spatiuRanduri = -1;
    bool m_unRand = false;
    bool m_centrat = false;
};

} // namespace kit
