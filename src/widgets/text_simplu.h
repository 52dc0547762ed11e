#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <utility>

class QWidget;

namespace kit {

// The red and green of a state's text or icon (an error, a done step).
inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kVerde{0x4C, 0xAF, 0x50};

// A wrapping label that remembers the heights it measured. While a page settles its layouts
// ask a wrapped text's height for the same few widths again and again (a scroll area tries
// each with and without its bar), and a plain QLabel lays the whole text out for every
// question: a page of long hints spent most of its first frame shaping them. What the
// height depends on (text, font, margins, indent, alignment) is compared at each question,
// so a changed text or style is measured anew.
class TextInfasurat : public QLabel
{
public:
    using QLabel::QLabel;
    int heightForWidth(int latime) const override;
    QSize minimumSizeHint() const override;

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
        bool operator==(const Masura &) const = default;
    };
    // True when what the sizes depend on changed since they were last measured.
    bool _schimbat() const;

    mutable Masura m_masura;
    mutable std::optional<QSize> m_minim;
    // A dialog's scroll area settling asks each text for a dozen widths or so: four kept
    // were measured again and again.
    static constexpr qsizetype kLatimiPastrate = 16;
    mutable QVarLengthArray<std::pair<int, int>, kLatimiPastrate> m_inaltimi;   // width, height
};

// A wrapping label (a `TextInfasurat`) that shows its text as it is (server and AI texts are
// never markup), with an optional style sheet and object name.
QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil = {}, const QString &nume = {});

} // namespace kit
