#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The one light theme of the program: a palette, the table headings' palette and one style
// sheet that carries the rest of the look (app bars, tabs, buttons, text fields, cards, the
// tables' colours; a table's padding and heading band are the style's, kit::stilAplicatie); screens
// choose among its looks through kit::varianta and kit::ton (widgets/tema.h).
struct AppTheme
{
    QPalette palette;
    QPalette headingPalette;   // every QHeaderView's
    QString styleSheet;

    static inline const QColor primary{0x15, 0x65, 0xC0};       // 0xFF1565C0, the seed
    static inline const QColor primaryContainer{0xD6, 0xE3, 0xFF};    // tab bands, tinted surfaces
    static inline const QColor onPrimaryContainer{0x00, 0x1B, 0x3D};  // text on them
    static inline const QColor background{0xF0, 0xF2, 0xF5};    // page background
    static inline const QColor tableHeading{0x0D, 0x47, 0xA1};  // heading row of tables
    static inline const QColor error{0xB7, 0x1C, 0x1C};         // error snack bars and texts
    static inline const QColor success{0x2E, 0x7D, 0x32};

    static const AppTheme &light();
};
