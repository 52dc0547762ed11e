#pragma once

#include <QColor>
#include <QPushButton>

class QVBoxLayout;

// One menu entry: its icon above a bold label on the entry's colour; a menu key that the
// tenant hides makes it take no room at all.
class MenuBtn final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuBtn)
public:
    static constexpr int kInaltime = 84;

    MenuBtn(const QString &label, const QString &icon, const QColor &culoare, bool enabled,
            const QString &cheieMeniu, QWidget *parent);

    const QString &cheieMeniu() const { return m_cheie; }
    const QString &label() const { return m_label; }
    // The name of the entry's icon in the program's icon set.
    const QString &pictograma() const { return m_pictograma; }
    // The label's point size after fitting its longest line into the entry's width.
    qreal marimeEticheta() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _fontPotrivit() const;

    QString m_label;
    QString m_cheie;
    QString m_pictograma;
};

// A menu page's body under its bar, added to `exterior`: a page that scrolls, with a column at
// most 760 px wide in its middle whose blocks are added with their own gaps.
struct ColoanaMeniu
{
    QWidget *coloana;
    QVBoxLayout *layout;
};
ColoanaMeniu coloanaMeniu(QVBoxLayout *exterior, QWidget *ecran);
