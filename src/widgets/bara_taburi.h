#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>

#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

namespace kit {

// Where a row of tabs stands: under a screen's app bar, in the bar's colour, or on the page.
enum class LocTaburi {
    bara,   // white labels on the bar's colour, the others white at 70 %, a white line
    pagina, // grey labels, the chosen one and its line in the primary colour, a thin rule under the row
};

// How a row of tabs is drawn. aspectTaburi gives the kit's for each place; a screen whose own
// look is named for its tabs changes only what is named.
struct AspectTaburi {
    QColor fond;            // behind the row; invalid: none, the page shows through
    QColor ales;            // the chosen tab's label, icon and line
    QColor linie;           // the chosen tab's line when it differs from its label
    QColor alte;            // the other tabs' labels and icons
    QColor dezactivat;      // a tab that cannot be chosen
    QColor regula;          // a 1 px rule under the whole row; invalid: none
    int puncte = 0;         // the labels' size in points; 0 keeps the bar's font
    bool iconSus = false;   // the icon above its label, not before it
    // The chosen label's weight (every tab is measured in it, so choosing one moves nothing).
    QFont::Weight greutateAles = QFont::DemiBold;
};

// The kit's look for a place; `culoareBara` is the app bar's colour for tabs under it.
AspectTaburi aspectTaburi(LocTaburi loc, const QColor &culoareBara = QColor());

// The one tab bar of the screens: tabs painted by the kit (icon and label together, centred in
// the tab, the chosen one marked by its colour and a 3 px line), a focus ring on the chosen tab
// while the bar has the keyboard, arrows move between tabs, and Ctrl+Tab / Ctrl+Shift+Tab turn
// them from anywhere inside the bar's zone (its parent when made). Screen readers read each
// tab as a page tab. A tab's own text colour (setTabTextColor) stays; a label may hold two
// lines ("\n"), each cut with "…" to the tab's width.

class BaraTaburi final : public QTabBar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaraTaburi)
public:
    explicit BaraTaburi(LocTaburi loc, QWidget *parent = nullptr);
    explicit BaraTaburi(const AspectTaburi &aspect, QWidget *parent = nullptr);
    ~BaraTaburi() override;

    void setAspect(const AspectTaburi &aspect);
    const AspectTaburi &aspect() const { return m_aspect; }
    // Where Ctrl+Tab turns this bar's tabs: a key that no control inside `zona` took.
    void setZonaTaste(QWidget *zona);
    // A tab whose label stands out whether chosen or not: in the colour, in the chosen weight.
    void setTabEvidentiat(int index, const QColor &culoare);
    // The next (pas 1) or previous (pas -1) tab that can be chosen, going round; -1 for none.
    int urmatorul(int pas) const;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    QFont _fontEticheta(bool ales) const;
    QSize _marimeIcon(int index) const;
    QPixmap _icon(int index, const QColor &culoare) const;

    AspectTaburi m_aspect;
    QPointer<QWidget> m_zona;
    int m_sub = -1;              // the tab under the pointer
    bool m_inel = false;         // the focus came by the keyboard: the ring shows

    QList<bool> m_evidentiate;   // per tab, setTabEvidentiat
    mutable QHash<QString, QPixmap> m_iconi;

};

// A QTabWidget whose bar is a BaraTaburi, the bar's ground drawn across the whole row and no
// frame around the pages.
class PaginiTaburi final : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaginiTaburi)
public:
    explicit PaginiTaburi(LocTaburi loc, QWidget *parent = nullptr);
    explicit PaginiTaburi(const AspectTaburi &aspect, QWidget *parent = nullptr);
    ~PaginiTaburi() override;

    BaraTaburi *bara() const { return m_bara; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BaraTaburi *m_bara = nullptr;
};

} // namespace kit
