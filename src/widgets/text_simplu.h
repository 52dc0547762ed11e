#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QSizePolicy>
#include <QStyledItemDelegate>
#include <QString>
#include <QTextLayout>
#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPaintEvent;
class QPainter;
class QWidget;

namespace kit {

// The red and green of a state's text or icon (an error, a done step).
inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kVerde{0x4C, 0xAF, 0x50};

// A wrapping label that shapes its text once. While a page settles its layouts ask a wrapped
// text's height for many widths (a scroll area tries each with and without its bar, the hints
// try three more), and a plain QLabel shapes the whole text again for every question: a page
// of long hints spent most of its first frame there. This one keeps the text shaped in one
// text layout and breaks it into lines again for each width, with Qt's own line breaking and
// QLabel's arithmetic, so the sizes are QLabel's to the pixel; the heights it measured are
// kept too. What the sizes depend on (text, font, margins, indent, alignment, size limits) is
// compared at each question, so a changed text or style is measured anew. Texts QLabel lays
// out otherwise (rich text, selectable text, a mnemonic, tabs, right to left) are measured by
// QLabel itself. A text it measures it also paints from the kept layout, where QLabel would
// shape it again at every paint; the lines land where QLabel's text drawing puts them.
// A text set not to wrap is shaped once too: QLabel shapes it three times for its two hints
// and again at every paint.
class TextInfasurat : public QLabel
{
public:
    using QLabel::QLabel;
    ~TextInfasurat() override;
    int heightForWidth(int latime) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    struct Masura
    {
        QString text;
        QFont font;
        QMargins margini;
        int margine = 0;
        int indent = 0;
        int cadru = 0;
        Qt::Alignment aliniere;
        bool infasurat = false;
        Qt::TextFormat format = Qt::AutoText;
        QSizePolicy politica;
        QSize minim;
        QSize maxim;
        bool operator==(const Masura &) const = default;
    };
    // True when what the sizes depend on changed since they were last measured.
    bool _schimbat() const;
    // True when the text is laid out here rather than by QLabel.
    bool _masurabil() const;
    // QLabel's size of the text for a width (-1: its preferred size), from the shaped text.
    QSize _marime(int latime) const;
    // The width the lines are laid out on for a rectangle `latime` wide.
    qreal _latimeLinie(qreal latime) const;
    // The text's bounding size on lines `latime` wide.
    QSize _dreptunghi(int latime) const;
    // The kept layout, shaped on first use and emptied of its lines.
    QTextLayout &_asezareGoala() const;
    // True when the painting can be done here as QLabel would do it.
    bool _pictabil() const;
    // Draws the text as QPainter::drawText(rect, flags) would, from the kept layout.
    void _deseneaza(QPainter &p, const QRect &r, Qt::Alignment aliniere);

    mutable Masura m_masura;
    mutable std::optional<QSize> m_minim;
    mutable std::optional<QSize> m_sugestie;
    // The text shaped, inside an open layout session: Qt drops the shaping when a session
    // begins, so the lines of each width are laid out again inside the same one.
    mutable std::unique_ptr<QTextLayout> m_asezare;
    // A dialog's scroll area settling asks each text for a dozen widths or so: four kept
    // were measured again and again.
    static constexpr qsizetype kLatimiPastrate = 16;
    mutable QVarLengthArray<std::pair<int, int>, kLatimiPastrate> m_inaltimi;   // width, height
    // The lines the last paint laid out, for a rectangle of this size, while no measure has
    // broken them again since.
    struct Pictare
    {
        QSizeF loc;
        qreal latime = 0;
        qreal inaltime = 0;
    };
    mutable std::optional<Pictare> m_pictare;
};

// Draws a text once in a font into a scratch image: the font's face, the fallback faces of its
// other letters (an emoji) and the letters themselves load then, on first use, so a page does it
// while its request runs rather than in the first frame after the reply. A colour glyph (an
// emoji) is kept once for each colour it is drawn in: pass the colour the text will be drawn in.
void incarcaLitere(const QFont &font, const QString &text, const QColor &culoare = Qt::black);
// The same for every label with text under `radacina` (each polished first, as it will be drawn, in
// its own text colour), whose texts are also measured once: a wrapped label keeps its text shaped
// for the widths that its layouts ask after the reply. A label still without text has its font's
// face found, which its first measure after the reply would otherwise look up.
void incarcaLitere(QWidget *radacina);

// A plain-text label on at most `randuri` lines at its width, the last one cut with "…" (then
// the whole text is its tooltip). It keeps the height of those lines, or with
// `setInaltimeDupaText` only of the lines its text takes (a field's value, a note under it).
class TextPeRanduri final : public QLabel
{
public:
    TextPeRanduri(const QString &text, int randuri, QWidget *parent = nullptr);
    const QString &textIntreg() const { return m_text; }
    void setTextIntreg(const QString &text);
    void setInaltimeDupaText(bool dupaText);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_dupaText; }
    int heightForWidth(int latime) const override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void _taie();
    QString m_text;
    int m_randuri;
    bool m_dupaText = false;
};

// `text` wrapped at `latime` in `font` onto at most `randuriMaxime` lines (0: no limit), the
// last one cut with "…"; `taiat` tells whether anything was cut.
QString taieLaRanduri(const QString &text, const QFont &font, int latime, int randuriMaxime, bool *taiat = nullptr);

// An item view's text wrapped at its cell's width onto at most `randuri(index)` lines, the last
// one cut with "…" (0: left as it is). `rezerva`: pixels kept free beyond the style's margins,
// so that a rounding does not wrap a cut line once more; `latimeVedere`: a cell not yet laid
// out (a size hint's) is cut at the view's width rather than left whole.
class DelegatRanduri final : public QStyledItemDelegate
{
public:
    DelegatRanduri(std::function<int(const QModelIndex &)> randuri, int rezerva, bool latimeVedere, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::function<int(const QModelIndex &)> m_randuri;
    int m_rezerva;
    bool m_latimeVedere;
};

// A wrapping label (a `TextInfasurat`) that shows its text as it is (server and AI texts are
// never markup), with an optional style sheet and object name.
QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil = {}, const QString &nume = {});

} // namespace kit
