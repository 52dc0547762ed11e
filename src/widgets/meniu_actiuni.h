#pragma once

#include <QMenu>

class QAction;
class QColor;

namespace kit {

// A pop-up menu whose entries may carry a text colour of their own (`textInCuloare`), as a
// destructive "Șterge" does in red. A plain QMenu draws every entry in the palette's one text
// colour; here only the marked entry changes, and it keeps the highlight's text while selected
// and the greyed text while disabled, as any other.
class MeniuActiuni final : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeniuActiuni)
public:
    explicit MeniuActiuni(QWidget *parent = nullptr) : QMenu(parent) {}

    // Every entry at least `inaltime` high with its icon `marimeIcon` wide, where a screen names
    // its menu's look (tall entries for a pointer on a touch screen).
    void setIntrari(int inaltime, int marimeIcon);

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

// The entry's text in `culoare` when its menu is a `MeniuActiuni`; the colour it shows, else invalid.
void textInCuloare(QAction *actiune, const QColor &culoare);
QColor culoareText(const QAction *actiune);

} // namespace kit
