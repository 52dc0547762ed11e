/*
 * Builds the program's light look: a palette for what Qt's style paints itself, a second palette
 * for table headings, and one long style sheet for the widget classes and properties it names.
 * AppTheme::light() assembles all three on its first call and hands out the same constant object
 * from then on. The palettes read the colour constants of the header, while the sheet spells its
 * colours out as text, so a change to a shared colour such as #1565C0 has to be made in both
 * places.
 */
#include "core/app_theme.h"

namespace {

// A line field is 36 px inside plus 1 of padding and 1 of border above and below, 40 in all;
// focused it is 36 plus 0 and 2, again 40, and each side stays 13 wide as 12 + 1 becomes 11 + 2.
// Change a border and its padding together, or the text jumps when focus arrives. Editors inside
// item views keep 5 at the sides the same way, 4 + 1 against 3 + 2. The raw string has no
// delimiter, so a closing bracket directly followed by a double quote would end the sheet early.
QString buildStyleSheet()
{
    // Sizes are logical pixels. Widgets opt into a look through their object name, the
    // "role" property (kit::varianta: buttons, cards, pages), the "ton" property
    // (kit::ton: the colour of a text, a line or an outlined button; a toned container's
    // labels take its colour), the "suprafata" property (kit::suprafata: the background of a
    // page, card, band or coloured box) or the "insigna" property (kit::insigna: a status tag).
    // One row of controls has one height: fields, combos, date fields and buttons are all
    // 40 px tall (a field's 36 inside plus the padding and border that focus trades; a
    // filled button has no border, so sheets of screens that size a button keep adding up).
    return QStringLiteral(R"(
QMainWindow, QStackedWidget#pages, QWidget[role="page"] { background: #F0F2F5; }

VeridanAppBar, QWidget[role="appBar"] { background: #1565C0; }
VeridanAppBar QLabel, QWidget[role="appBar"] QLabel { color: white; }
QLabel#appBarTitle { color: white; font-size: 17px; font-weight: bold; }
VeridanAppBar QToolButton, QWidget[role="appBar"] QToolButton {
    color: white; background: transparent; border: none; padding: 6px 10px; border-radius: 4px; }
VeridanAppBar QToolButton:hover, QWidget[role="appBar"] QToolButton:hover { background: rgba(255,255,255,0.15); }

/* kit::BaraTaburi paints its own tabs; the pages of a kit::PaginiTaburi have no frame. */
QTabWidget[role="tabs"]::pane { border: none; }


QPushButton { background: #1565C0; color: white; font-size: 13px; font-weight: bold; min-width: 120px;
    min-height: 40px; border: none; border-radius: 6px; padding: 0 16px; }
/* Focus is a ring over the same fill: a darker fill read as a button held down. */
QPushButton:focus { border: 2px solid #90CAF9; padding: 0 14px; }
QPushButton:hover { background: #1976D2; }
QPushButton:pressed, QPushButton:checked { background: #0D47A1; }
QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }
/* A button a screen made flat reads as a text button: the fill above, under a text colour of the */
/* screen's own, read blue on blue. A look chosen through the kit (the rules below) still wins. */
QPushButton[flat="true"] { background: transparent; color: #1565C0; min-width: 64px; }
QPushButton[flat="true"]:hover { background: rgba(21,101,192,0.08); }
QPushButton[flat="true"]:pressed, QPushButton[flat="true"]:checked { background: rgba(21,101,192,0.16); }
QPushButton[flat="true"]:focus { background: rgba(21,101,192,0.08); }
QPushButton[flat="true"]:disabled { background: transparent; color: #9E9E9E; }
QPushButton[role="success"] { background: #2E7D32; }
QPushButton[role="success"]:hover { background: #388E3C; }
QPushButton[role="success"]:pressed { background: #1B5E20; }
QPushButton[role="danger"] { background: #B71C1C; }
QPushButton[role="danger"]:hover { background: #C62828; }
QPushButton[role="danger"]:pressed { background: #7F0000; }
QPushButton[role="success"]:disabled, QPushButton[role="danger"]:disabled { background: #E0E0E0; color: #9E9E9E; }
QPushButton[role="success"][rotire="true"]:disabled { background: #66BB6A; color: white; }

QPushButton[role="outlined"], QPushButton[role="dangerOutlined"], QPushButton[ton] {
    background: transparent; color: #1565C0; border: 1px solid #8FA4C4; padding: 1px 15px; min-height: 36px; }
QPushButton[role="dangerOutlined"], QPushButton[ton="eroare"] { color: #B71C1C; border-color: #E57373; }
QPushButton[ton="succes"] { color: #2E7D32; border-color: #81C784; }
QPushButton[ton="avertisment"] { color: #E65100; border-color: #FFB74D; }
QPushButton[ton="secundar"] { color: #424242; border-color: #BDBDBD; }
QPushButton[role="outlined"]:hover, QPushButton[ton]:hover { background: rgba(21,101,192,0.08); }
QPushButton[role="dangerOutlined"]:hover, QPushButton[ton="eroare"]:hover { background: rgba(183,28,28,0.08); }
QPushButton[role="outlined"]:pressed, QPushButton[ton]:pressed, QPushButton[role="outlined"]:checked,
QPushButton[ton]:checked { background: rgba(21,101,192,0.16); }
QPushButton[role="dangerOutlined"]:pressed, QPushButton[ton="eroare"]:pressed { background: rgba(183,28,28,0.16); }
QPushButton[role="outlined"]:focus, QPushButton[role="dangerOutlined"]:focus, QPushButton[ton]:focus {
    border-width: 2px; padding: 0 14px; }
QPushButton[role="outlined"]:focus, QPushButton[ton="primar"]:focus { border-color: #1565C0; }
QPushButton[role="dangerOutlined"]:focus, QPushButton[ton="eroare"]:focus { border-color: #B71C1C; }
QPushButton[role="outlined"]:disabled, QPushButton[role="dangerOutlined"]:disabled, QPushButton[ton]:disabled {
    background: transparent; color: #9E9E9E; border-color: #E0E0E0; }

QPushButton[role="flat"], QPushButton[role="dangerText"], QDialogButtonBox QPushButton {
    background: transparent; color: #1565C0; min-width: 64px; }
QPushButton[role="dangerText"] { color: #B71C1C; }
QPushButton[role="flat"]:hover, QDialogButtonBox QPushButton:hover { background: rgba(21,101,192,0.08); }
QPushButton[role="dangerText"]:hover { background: rgba(183,28,28,0.08); }
QPushButton[role="flat"]:pressed, QPushButton[role="flat"]:checked, QDialogButtonBox QPushButton:pressed {
    background: rgba(21,101,192,0.16); }
QPushButton[role="dangerText"]:pressed { background: rgba(183,28,28,0.16); }
QPushButton[role="flat"]:focus, QPushButton[role="dangerText"]:focus, QDialogButtonBox QPushButton:focus {
    background: rgba(21,101,192,0.08); }
QPushButton[role="flat"]:disabled, QPushButton[role="dangerText"]:disabled, QDialogButtonBox QPushButton:disabled {
    background: transparent; color: #9E9E9E; }
/* A dialog's box shows its buttons as text, but a green or red one stays filled: without these its */
/* text took the box's blue over the fill, and the focus tint hid the fill. */
QDialogButtonBox QPushButton[role="success"], QDialogButtonBox QPushButton[role="danger"] { color: white; }
QDialogButtonBox QPushButton[role="success"]:focus { background: #2A7330; }
QDialogButtonBox QPushButton[role="danger"]:focus { background: #A51919; }
QDialogButtonBox QPushButton[role="success"]:disabled, QDialogButtonBox QPushButton[role="danger"]:disabled {
    background: #E0E0E0; color: #9E9E9E; }
/* The footer's proceeding button is filled, a destructive one red; focused it keeps its fill and */
/* takes a ring, so the button Enter presses never looks pressed. */
QDialogButtonBox QPushButton[subsol="principal"] { background: #1565C0; color: white; }
QDialogButtonBox QPushButton[subsol="pericol"] { background: #B71C1C; color: white; }
QDialogButtonBox QPushButton[subsol="principal"]:hover { background: #1976D2; }
QDialogButtonBox QPushButton[subsol="pericol"]:hover { background: #C62828; }
QDialogButtonBox QPushButton[subsol="principal"]:focus { background: #1565C0; border: 2px solid #90CAF9; }
QDialogButtonBox QPushButton[subsol="pericol"]:focus { background: #B71C1C; border: 2px solid #EF9A9A; }
QDialogButtonBox QPushButton[subsol="principal"]:pressed { background: #0D47A1; }
QDialogButtonBox QPushButton[subsol="pericol"]:pressed { background: #7F0000; }
QDialogButtonBox QPushButton[subsol="principal"]:disabled, QDialogButtonBox QPushButton[subsol="pericol"]:disabled {
    background: #E0E0E0; color: #9E9E9E; }

QPushButton[role="chip"] { background: white; color: #424242; font-weight: normal; min-width: 0; min-height: 28px;
    border: 1px solid #BDBDBD; border-radius: 16px; padding: 1px 13px; }
QPushButton[role="chip"]:hover { background: #F5F5F5; }
QPushButton[role="chip"]:pressed { background: #EEEEEE; }
QPushButton[role="chip"]:checked { background: #D6E3FF; color: #001B3D; border-color: #1565C0; }
QPushButton[role="chip"]:focus { border: 2px solid #1565C0; padding: 0 12px; }
QPushButton[role="chip"]:disabled { background: white; color: #BDBDBD; border-color: #E0E0E0; }
/* Tonal: the primary colour's light tint, dark blue text, no edge; the fill and padding of a filled one. */
QPushButton[role="tonal"] { background: #D6E3FF; color: #001B3D; }
QPushButton[role="tonal"]:hover { background: #C7D9FA; }
QPushButton[role="tonal"]:pressed, QPushButton[role="tonal"]:checked { background: #B5CCF4; }
QPushButton[role="tonal"]:focus { background: #D6E3FF; border: 2px solid #1565C0; padding: 0 14px; }
QPushButton[role="tonal"]:disabled { background: #E0E0E0; color: #9E9E9E; }
/* Segments joined in one row: shared edges, the outer ends rounded, the chosen one tinted. */
QPushButton[role="segment"] { background: white; color: #424242; font-weight: normal; min-width: 0; min-height: 34px;
    border: 1px solid #8FA4C4; border-radius: 0; padding: 1px 14px; }
QPushButton[role="segment"][pozitie="mijloc"], QPushButton[role="segment"][pozitie="ultimul"] { border-left: none; }
QPushButton[role="segment"][pozitie="primul"] { border-top-left-radius: 17px; border-bottom-left-radius: 17px; }
QPushButton[role="segment"][pozitie="ultimul"] { border-top-right-radius: 17px; border-bottom-right-radius: 17px; }
QPushButton[role="segment"][pozitie="singur"] { border-radius: 17px; }
QPushButton[role="segment"]:hover { background: #F5F5F5; }
QPushButton[role="segment"]:pressed { background: #EEEEEE; }
QPushButton[role="segment"]:checked { background: #D6E3FF; color: #001B3D; }
QPushButton[role="segment"]:focus { border-width: 1px; border-color: #1565C0; padding: 1px 14px; }
QPushButton[role="segment"]:disabled { background: white; color: #BDBDBD; border-color: #E0E0E0; }
/* A field chosen on a click (a sheet, a list): the line field's box, its text left and plain. */
QPushButton[role="field"] { background: white; color: #212121; font-weight: normal; text-align: left;
    min-width: 0; min-height: 36px; border: 1px solid #9E9E9E; border-radius: 6px; padding: 1px 12px; }
QPushButton[role="field"][indiciu="true"] { color: #757575; }
QPushButton[role="field"]:hover { background: #FAFAFA; }
QPushButton[role="field"]:pressed { background: #F5F5F5; }
QPushButton[role="field"]:focus { border: 2px solid #1565C0; padding: 0 11px; }
QPushButton[role="field"]:disabled { background: #F5F5F5; color: #9E9E9E; border-color: #E0E0E0; }

QToolButton:checked, QToolButton:pressed { background: rgba(21,101,192,0.12); border: none; border-radius: 4px; }
QToolButton[role="filled"], QToolButton[role="success"], QToolButton[role="danger"] { background: #1565C0; color: white;
    font-weight: bold; border: none; border-radius: 6px; padding: 4px 12px; }
QToolButton[role="filled"]:hover { background: #1976D2; }
QToolButton[role="filled"]:pressed, QToolButton[role="filled"]:checked { background: #0D47A1; }
QToolButton[role="success"] { background: #2E7D32; }
QToolButton[role="success"]:hover { background: #388E3C; }
QToolButton[role="success"]:pressed { background: #1B5E20; }
QToolButton[role="danger"] { background: #B71C1C; }
QToolButton[role="danger"]:hover { background: #C62828; }
QToolButton[role="danger"]:pressed { background: #7F0000; }
QToolButton[role="filled"]:disabled, QToolButton[role="success"]:disabled, QToolButton[role="danger"]:disabled {
    background: #E0E0E0; color: #9E9E9E; }
QToolButton[role="outlined"], QToolButton[role="dangerOutlined"] { background: transparent; color: #1565C0;
    border: 1px solid #8FA4C4; border-radius: 6px; padding: 3px 11px; }
QToolButton[role="dangerOutlined"] { color: #B71C1C; border-color: #E57373; }
QToolButton[role="flat"], QToolButton[role="dangerText"] { background: transparent; color: #1565C0; border: none;
    border-radius: 6px; padding: 4px 8px; }
QToolButton[role="dangerText"] { color: #B71C1C; }
QToolButton[role="outlined"]:hover, QToolButton[role="flat"]:hover { background: rgba(21,101,192,0.08); }
QToolButton[role="dangerOutlined"]:hover, QToolButton[role="dangerText"]:hover { background: rgba(183,28,28,0.08); }
QToolButton[role="outlined"]:disabled, QToolButton[role="dangerOutlined"]:disabled, QToolButton[role="flat"]:disabled,
QToolButton[role="dangerText"]:disabled { background: transparent; color: #9E9E9E; border-color: #E0E0E0; }
QToolButton[role="tonal"] { background: #D6E3FF; color: #001B3D; border: none; border-radius: 6px; padding: 4px 12px; }
QToolButton[role="tonal"]:hover { background: #C7D9FA; }
QToolButton[role="tonal"]:pressed, QToolButton[role="tonal"]:checked { background: #B5CCF4; }
QToolButton[role="tonal"]:disabled { background: #E0E0E0; color: #9E9E9E; }
QToolButton[role="chip"] { background: white; color: #424242; border: 1px solid #BDBDBD; border-radius: 14px;
    padding: 3px 12px; }
QToolButton[role="chip"]:hover { background: #F5F5F5; }
QToolButton[role="chip"]:pressed { background: #EEEEEE; }
QToolButton[role="chip"]:checked { background: #D6E3FF; color: #001B3D; border-color: #1565C0; }
QToolButton[role="chip"]:focus { border: 2px solid #1565C0; padding: 2px 11px; }
QToolButton[role="chip"]:disabled { background: white; color: #BDBDBD; border-color: #E0E0E0; }

*[suprafata="pagina"] { background: #F0F2F5; }
*[suprafata="card"] { background: white; border: 1px solid #E0E0E0; border-radius: 8px; }
*[suprafata="alb"] { background: white; }
*[suprafata="transparent"] { background: transparent; }
*[suprafata="info"] { background: #E3F2FD; border: 1px solid #BBDEFB; border-radius: 8px; }
*[suprafata="avertisment"] { background: #FFF3E0; border: 1px solid #FFCC80; border-radius: 8px; }
*[suprafata="eroare"] { background: #FFEBEE; border: 1px solid #EF9A9A; border-radius: 8px; }
*[suprafata="succes"] { background: #E8F5E9; border: 1px solid #A5D6A7; border-radius: 8px; }
*[suprafata="neutru"] { background: #F5F5F5; border: 1px solid #E0E0E0; border-radius: 8px; }
*[suprafata="voal"] { background: rgba(0,0,0,0.35); }
*[suprafata="linie"] { background: #E0E0E0; border: none; }
*[suprafata="cardPrimar"] { background: white; border: 1px solid rgba(21,101,192,0.3); border-radius: 8px; }
*[suprafata="info"] QLabel, QLabel[suprafata="info"] { color: #0D47A1; }
*[suprafata="avertisment"] QLabel, QLabel[suprafata="avertisment"] { color: #BF360C; }
*[suprafata="eroare"] QLabel, QLabel[suprafata="eroare"] { color: #B71C1C; }
*[suprafata="succes"] QLabel, QLabel[suprafata="succes"] { color: #1B5E20; }
*[suprafata="neutru"] QLabel, QLabel[suprafata="neutru"] { color: #424242; }
QLabel[suprafata="info"], QLabel[suprafata="avertisment"], QLabel[suprafata="eroare"], QLabel[suprafata="succes"],
QLabel[suprafata="neutru"] { padding: 8px 12px; }

*[insigna], QLabel[insigna] { border: none; border-radius: 8px; padding: 2px 8px; font-size: 11px; font-weight: bold; }
*[insigna="eroare"], QLabel[insigna="eroare"] { background: #FFEBEE; color: #B71C1C; }
*[insigna="succes"], QLabel[insigna="succes"] { background: #E8F5E9; color: #1B5E20; }
*[insigna="avertisment"], QLabel[insigna="avertisment"] { background: #FFF3E0; color: #BF360C; }
*[insigna="primar"], QLabel[insigna="primar"] { background: #E3F2FD; color: #0D47A1; }
*[insigna="secundar"], QLabel[insigna="secundar"] { background: #EEEEEE; color: #424242; }

*[ton="eroare"] QLabel { color: #B71C1C; }
*[ton="succes"] QLabel { color: #2E7D32; }
*[ton="avertisment"] QLabel { color: #E65100; }
*[ton="primar"] QLabel { color: #1565C0; }
*[ton="secundar"] QLabel { color: #616161; }
*[ton="eroare"], QLabel[ton="eroare"] { color: #B71C1C; }
*[ton="succes"], QLabel[ton="succes"] { color: #2E7D32; }
*[ton="avertisment"], QLabel[ton="avertisment"] { color: #E65100; }
*[ton="primar"], QLabel[ton="primar"] { color: #1565C0; }
*[ton="secundar"], QLabel[ton="secundar"] { color: #616161; }
QFrame[ton="linie"] { color: #E0E0E0; }

QLineEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit, QComboBox {
    min-height: 36px; padding: 1px 12px; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit, QComboBox {
    background: white; border: 1px solid #9E9E9E; border-radius: 6px;
    selection-background-color: rgba(21,101,192,0.35); selection-color: black; }
QPlainTextEdit, QTextEdit { padding: 9px 11px; }
QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus,
QComboBox:focus { border: 2px solid #1565C0; padding: 0 11px; }
QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid #1565C0; padding: 8px 10px; }
QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QDateEdit:disabled, QComboBox:disabled {
    background: #F5F5F5; color: #9E9E9E; border-color: #E0E0E0; }
QLineEdit[error="true"] { border: 2px solid #B71C1C; padding: 0 11px; }
QAbstractItemView QLineEdit, QAbstractItemView QComboBox, QAbstractItemView QSpinBox, QAbstractItemView QDoubleSpinBox,
QAbstractItemView QDateEdit { min-height: 0; padding: 0 4px; border-radius: 0; }
QAbstractItemView QLineEdit:focus, QAbstractItemView QComboBox:focus, QAbstractItemView QSpinBox:focus,
QAbstractItemView QDoubleSpinBox:focus, QAbstractItemView QDateEdit:focus { padding: 0 3px; }
QComboBox { padding-right: 32px; }
QComboBox:focus { padding-right: 31px; }
QComboBox::drop-down, QDateEdit::drop-down, QDateTimeEdit::drop-down { subcontrol-origin: padding;
    subcontrol-position: center right; width: 28px; border: none; background: transparent; }
QComboBox::down-arrow, QDateEdit::down-arrow, QDateTimeEdit::down-arrow {
    image: url(:/assets/icons/tema/sageata_jos.svg); width: 20px; height: 20px; }
QComboBox::down-arrow:disabled, QDateEdit::down-arrow:disabled { image: url(:/assets/icons/tema/sageata_jos_inactiv.svg); }
QComboBox::down-arrow:on { image: url(:/assets/icons/tema/sageata_sus.svg); }
QComboBox QAbstractItemView { background: white; border: 1px solid #BDBDBD; outline: none;
    selection-background-color: rgba(21,101,192,0.15); selection-color: black; }

QFrame[role="card"] { background: white; border-radius: 8px; }

QTableView { background: white; color: rgba(0,0,0,0.87); font-size: 12px; gridline-color: #E0E0E0;
    selection-background-color: rgba(21,101,192,0.15); selection-color: rgba(0,0,0,0.87); border: none; }

QLabel[role="errorBlock"] { color: #B71C1C; background: #FFEBEE; border: 1px solid #EF9A9A; border-radius: 6px;
    padding: 10px; font-size: 12px; }
QProgressBar { border: none; background: #E3F2FD; height: 6px; border-radius: 3px; text-align: center; }
QProgressBar::chunk { background: #1565C0; border-radius: 3px; }
)");
}

} // namespace

// The theme is filled in a fixed order: the roles of the main palette, then the heading palette as
// a copy with two roles changed, last the sheet. A role meant for both palettes belongs before the
// copy; set after it, it would reach the main palette alone. Nothing is applied to the program
// here, so the caller has to install the parts. Where a sheet rule and a palette role colour the
// same thing, Qt paints the sheet's.
const AppTheme &AppTheme::light()
{
    // A function-local static is built once, by the first call, even when several threads arrive
    // together. The lambda lets a const object be filled step by step: the setters need a mutable
    // AppTheme, and once the initializer has finished callers see it only as const.
    static const AppTheme theme = [] {
        AppTheme t;
        // A reference, not a copy: each call below writes straight into t.palette. setColor with
        // just a role fills the Active, Inactive and Disabled groups alike, so the palette itself
        // greys nothing out. The grey of disabled buttons and fields comes from the sheet's
        // :disabled rules. A Disabled colour of its own would have to be set after the general
        // call for that role, which would otherwise overwrite it.
        QPalette &p = t.palette;
        // The sheet repeats this grey, #F0F2F5, for QMainWindow, the page roles and suprafata
        // "pagina"; the palette role covers windows that none of those selectors reach, such as a
        // plain dialog. If one of the two changes alone, dialogs and pages end up in different
        // greys.
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::Base, Qt::white);
        // #F5F7FA lies between the page grey and white, 245 in red against 240 and 255, so striped
        // rows stay lighter than the page and still differ from white ones. A view uses it only
        // when its alternating row colours are switched on.
        p.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF7, 0xFA));
        // The last argument is alpha: 222 of 255 is 0.87, the same black the sheet writes as
        // rgba(0,0,0,0.87) for tables. On white it comes out as 255 - 222 = 33 in each channel,
        // which is #212121, the solid colour the sheet gives to buttons of role "field". An opaque
        // black here would make list text heavier than the table text beside it.
        p.setColor(QPalette::Text, QColor(0, 0, 0, 222));
        p.setColor(QPalette::WindowText, QColor(0, 0, 0, 222));
        // What the style draws without a rule of the sheet (tool buttons, scroll bars, spin
        // arrows): light surfaces with dark text, so that a plain tool button is never white
        // on the page. Push buttons take their fill and text from the sheet.
        p.setColor(QPalette::Button, QColor(0xEE, 0xEE, 0xEE));
        p.setColor(QPalette::ButtonText, QColor(0, 0, 0, 222));
        // The full primary blue marks selections where the sheet sets no colour of its own. Fields
        // use the same blue at 0.35, tables and combo popups at 0.15, so selected rows there look
        // paler than in a view coloured by the palette.
        p.setColor(QPalette::Highlight, primary);
        // White goes with the solid blue above. The sheet's pale selections set a dark
        // selection-color instead, since 0.15 of the blue over white is about #DCE8F6, where white
        // text would hardly show.
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::Link, primary);
        // Ground and text of tool tips are set as a pair, so that neither is left to the system's
        // palette, where a dark scheme could put light text on this white. Qt draws tool tips with
        // the Inactive group, which this form of setColor fills too.
        p.setColor(QPalette::ToolTipBase, Qt::white);
        p.setColor(QPalette::ToolTipText, Qt::black);
        // The same #757575 the sheet gives to a role "field" button whose indiciu is "true", so an
        // empty line field and an unfilled chooser read alike. At 117 against 33 for entered text
        // on white, a hint does not pass for a value.
        p.setColor(QPalette::PlaceholderText, QColor(0x75, 0x75, 0x75));
        // Table headings: white on the heading blue (the style paints the band and the titles).
        t.headingPalette = p;
        // Writing to the copy detaches it, so the main palette keeps its light Button. The sheet
        // has no QHeaderView rule, which leaves the heading's colour to this palette; such a rule
        // added later would compete with it.
        t.headingPalette.setColor(QPalette::Button, tableHeading);
        // The copied ButtonText is dark and would be hard to read on #0D47A1, so it changes
        // together with the band. The other roles stay as copied, Text and WindowText included:
        // code that draws a title gets white only through ButtonText.
        t.headingPalette.setColor(QPalette::ButtonText, Qt::white);
        // When two rules fit a widget the more specific one wins, and at equal weight the later
        // one. A property and a state such as :focus weigh the same, so position matters:
        // QLineEdit[error="true"] stands after QLineEdit:focus, and a field in error keeps its red
        // edge while focused. Selectors doubled as *[ton="eroare"], QLabel[ton="eroare"] are not
        // redundant: the QLabel half weighs as much as *[ton="eroare"] QLabel and comes later, so
        // a label's own tone beats its container's.
        t.styleSheet = buildStyleSheet();
        return t;
    }();
    // The reference stays valid until static objects are destroyed at exit. Looks that change at
    // run time go through widget properties, not through this object; Qt matches property
    // selectors when a widget is polished, so a property set after that needs a new polish to
    // show.
    return theme;
}
