#pragma once

#include <QFont>
#include <QString>

class QAbstractButton;
class QColor;
class QIcon;
class QLabel;
class QWidget;

// The looks that the theme (core/app_theme) offers a screen: a screen picks one here and
// sets no colours of its own, so that hover, pressed, disabled and focus states and the
// icon's tint come with it.
namespace kit {

enum class Greutate {
    normal,
    semiBold,   // the theme's semi-bold (QFont::DemiBold), never plain bold
    bold,
};

enum class Varianta {
    plin,          // filled in the primary colour (every push button's default)
    contur,        // outlined, primary text: the second action beside a filled one
    text,          // text only, primary: the quiet action ("Renunță", links in a row)
    pericol,       // filled red: the one destructive step of a dialog
    pericolContur, // outlined red: a destructive action among others ("Șterge")
    pericolText,   // red text only: a destructive row action
    succes,        // filled green
    cip,           // a chip: white, rounded, blue once checked (filters, toggles)
    camp,          // a field chosen from a list or sheet on a click, not typed: a line field's box
    tonal,         // filled in the primary colour's light tint, dark text: an action that stands
                   // out in a strip without being the page's main one
};
// Also tints the button's icon (one of kit::pictograma's) to the variant's text colour.
// The look takes the place of a style sheet of the button's own (set a size after it).
// Push buttons and tool buttons both take every variant.
void varianta(QAbstractButton *buton, Varianta v);
// A control in one of the danger variants: it destroys or takes out what the user made
// ("Șterge", "Invalidează"), so it is never a dialog's default nor where the focus returns.
bool distructiv(const QWidget *w);
// A `Varianta::camp` button's text drawn as a field's hint (grey) while nothing is chosen.
void indiciuCamp(QAbstractButton *buton, bool indiciu);
// Marks a control as destructive whose look is its screen's own (a red the screen names).
void marcheazaDistructiv(QWidget *w);

enum class Ton {
    normal,
    secundar,    // grey notes and captions
    eroare,      // red messages
    succes,      // green confirmations
    avertisment, // orange warnings
    primar,      // blue emphasis, links
    linie,       // a separator line (a QFrame HLine or VLine)
};
// The colour of a text, a line or a tool button's text. On a push button it gives the
// outlined variant in that colour. Like `varianta`, it takes the place of the widget's own
// style sheet.
void ton(QWidget *w, Ton t);

enum class Suprafata {
    pagina,      // the page's grey
    card,        // a white card with a thin edge
    alb,         // plain white: a band or a panel on the page
    transparent, // shows what lies beneath (a list or a scroll area over a card)
    info,        // a pale blue note; its labels take the note's dark blue
    avertisment, // a pale orange warning box
    eroare,      // a pale red problem box
    succes,      // a pale green confirmation box
    neutru,      // a grey box: an inactive, empty or locked state
    voal,        // the dimmed layer over a page under a busy or modal card
    linie,       // a thin separator drawn as a filled widget
    cardPrimar,  // a white card edged in the primary colour: a block that invites an action
};
// The background of a page, a card, a band or a coloured box. Like `ton`, it takes the place
// of the widget's own style sheet (set sizes and paddings after it); the rule matches the
// widget alone, never its children.
void suprafata(QWidget *w, Suprafata s);
// Whether the widget is one of the coloured notes (info, warning, error, success): text a
// message bar must not hide.
bool esteNota(const QWidget *w);


// A small rounded label (a status, a count, a tag) in the tone's pale colour with the tone's
// text: Ton::normal and Ton::secundar give the grey one. Takes the place of the widget's sheet.
void insigna(QWidget *w, Ton t);

// Where a Part names a colour (a category, a status, a module's own colour) the kit draws it,
// so that every screen shows such a colour the same way: a text in it (darkened when too pale
// to read on white), a tag or a box in its pale tint with its text, a button filled with it
// (white or dark text by contrast, hover, pressed and disabled states, the icon tinted).
// Each takes the place of the widget's own style sheet.
void textInCuloare(QWidget *w, const QColor &c);
// The WCAG contrast ratio of two opaque colours, from 1 to 21.
double contrast(const QColor &a, const QColor &b);
// The least ratio at which a button's or a label's text reads.
inline constexpr double kContrastText = 4.5;
// The text on a fill of the colour: white where it reads at kContrastText, else near-black,
// else black.
QColor textPeFond(const QColor &fond);
void insignaInCuloare(QWidget *w, const QColor &c);
// The same tag where its fill is named too: the text exactly in `c` on `fond` (its alpha kept,
// over what lies under it), `marime` px in the weight given (the theme's semi-bold when asked),
// its corners rounded by `raza`, `laterala` px inside on each side and `verticala` above and below.
void insignaInCuloare(QWidget *w, const QColor &c, const QColor &fond, Greutate greutate, qreal marime = 11,
                      int raza = 8, int laterala = 8, int verticala = 2);
// A box filled with the colour at 8 % (or `opacitateFond`), edged with it at 35 % (or
// `opacitateMargine`), its corners rounded by `raza`, its text in `text` when given.
void suprafataInCuloare(QWidget *w, const QColor &c, int raza = 8, const QColor &text = {}, qreal opacitateFond = 0.08,
                        qreal opacitateMargine = 0.35);
// A box whose fill and edge are both named, not tints of one colour: edged all round with its
// corners rounded by `raza`, or (`doarSus`) square with a line along its top only, as a band
// along a window's bottom edge.
void suprafataCuMargine(QWidget *w, const QColor &fond, const QColor &margine, int raza, bool doarSus = false);
// A section's title band: its pale tint, edged on its left in the colour, the text in it.
void bandaInCuloare(QWidget *w, const QColor &c);
void butonInCuloare(QAbstractButton *buton, const QColor &c);
// An outlined button in the colour: its text (darkened when too pale to read) and its edge,
// `margine` when the Part names the edge apart; a pale tint on hover.
void conturInCuloare(QAbstractButton *buton, const QColor &c, const QColor &margine = {});
// A chip whose chosen look is the colour: white with a grey edge, filled with the colour once
// checked (or, for a chip that is not checkable, while `ales`). With `etichetaInCuloare` the
// unchosen chip's label is in the colour too, not dark grey.
void cipInCuloare(QAbstractButton *buton, const QColor &c, bool ales = false, bool etichetaInCuloare = false);
// A checkable chip that, once checked, shows its label bold in the colour over the colour's
// pale tint rather than filled: a row of chips in several colours whose chosen one stays readable.
void cipTentatInCuloare(QAbstractButton *buton, const QColor &c);
// A round mark (an avatar, an icon's disc, a step number) `diametru` px across: filled with the
// colour and its text in white or black by contrast, or (plin false) the pale tint with the
// colour's text; a `fond` named with it (plin false) is the fill, the text in the colour as named.
// The caller sets the size.
void cercInCuloare(QWidget *w, const QColor &c, int diametru, bool plin = true, const QColor &fond = {});
// The same mark in a tone's colour (Ton::secundar: grey).
void cerc(QWidget *w, Ton t, int diametru, bool plin = true);
// A progress bar whose filled part is the colour, on the theme's pale track or on `pista`.
void progresInCuloare(QWidget *bara, const QColor &c, const QColor &pista = {});


// A text led by one of the set's icons (`cuPictograma`) as a box of surface `fond` with the
// icon inside it.
QWidget *casetaCuPictograma(const QString &nume, const QColor &culoare, int marime, QLabel *text, Suprafata fond);

// Redraws a button's icon (when it is one of kit::pictograma's) in its current text colour.
void tinteazaPictograma(QAbstractButton *buton);

// Installed once at start-up, after the style sheet: push buttons filled by the theme get
// their icons in the text colour when shown, and tables whose columns leave room stretch
// their last column.
void instaleazaTema();

// A text size as the screens' wording gives it is in the theme's pixels, the unit of the
// application's own 13 px face: a size of 12 is 12 px (9 pt at 96 dpi), 8.5 is 8.5 px, whatever
// the screen's dots per inch. Every size a screen names goes through here, never through
// setPointSize or a style sheet's "pt".
QFont fontLaMarime(QFont baza, qreal marime, Greutate greutate);
// The face at that size, its weight kept.
QFont fontLaMarime(QFont baza, qreal marime);
// The widget's own font at that size and weight (a label, a button).
void fontLaMarime(QWidget *w, qreal marime, Greutate greutate = Greutate::normal);

// A soft shadow under a raised surface (a card, a bar): `elevatie` as the theme names it,
// 1 for a slight lift up to 8 for a card standing alone on its page.
void umbra(QWidget *w, int elevatie);

} // namespace kit
