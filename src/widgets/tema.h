#pragma once

#include <QString>

class QAbstractButton;
class QColor;
class QIcon;
class QWidget;

// The looks that the theme (core/app_theme) offers a screen: a screen picks one here and
// sets no colours of its own, so that hover, pressed, disabled and focus states and the
// icon's tint come with it.
namespace kit {

enum class Varianta {
    plin,          // filled in the primary colour (every push button's default)
    contur,        // outlined, primary text: the second action beside a filled one
    text,          // text only, primary: the quiet action ("Renunță", links in a row)
    pericol,       // filled red: the one destructive step of a dialog
    pericolContur, // outlined red: a destructive action among others ("Șterge")
    pericolText,   // red text only: a destructive row action
    succes,        // filled green
    cip,           // a chip: white, rounded, blue once checked (filters, toggles)
};
// Also tints the button's icon (one of kit::pictograma's) to the variant's text colour.
// The look takes the place of a style sheet of the button's own (set a size after it).
void varianta(QAbstractButton *buton, Varianta v);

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

// Redraws a button's icon (when it is one of kit::pictograma's) in its current text colour.
void tinteazaPictograma(QAbstractButton *buton);

// The name of a glyph icon made by kit::pictograma, empty for any other icon.
QString numePictograma(const QIcon &icon);
// The same glyph in another colour; any other icon comes back as it was.
QIcon pictogramaInCuloare(const QIcon &icon, const QColor &culoare);

// Installed once at start-up, after the style sheet: push buttons filled by the theme get
// their icons in the text colour when shown, and tables whose columns leave room stretch
// their last column.
void instaleazaTema();

} // namespace kit
