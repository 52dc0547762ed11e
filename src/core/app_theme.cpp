#include "core/app_theme.h"

namespace {

QString buildStyleSheet()
{
    // Sizes are logical pixels. Widgets opt into a role through their object name or
    // the "role" property: role="card", role="danger", role="success", role="flat".
    return QStringLiteral(R"(
QMainWindow, QStackedWidget#pages, QWidget[role="page"] { background: #F0F2F5; }

VeridanAppBar, QWidget[role="appBar"] { background: #1565C0; }
VeridanAppBar QLabel, QWidget[role="appBar"] QLabel { color: white; }
QLabel#appBarTitle { color: white; font-size: 17px; font-weight: bold; }
VeridanAppBar QToolButton, QWidget[role="appBar"] QToolButton {
    color: white; background: transparent; border: none; padding: 6px 10px; border-radius: 4px; }
VeridanAppBar QToolButton:hover, QWidget[role="appBar"] QToolButton:hover { background: rgba(255,255,255,0.15); }

QTabWidget[role="appBarTabs"] > QTabBar, QTabBar[role="appBarTabs"] { background: #1565C0; }
QTabBar[role="appBarTabs"]::tab { background: #1565C0; color: rgba(255,255,255,0.7); padding: 10px 18px;
    border: none; border-bottom: 3px solid transparent; }
QTabBar[role="appBarTabs"]::tab:selected { color: white; border-bottom: 3px solid white; }

QPushButton { background: #1565C0; color: white; font-size: 13px; font-weight: bold; min-width: 120px;
    min-height: 40px; border: none; border-radius: 6px; padding: 0 16px; }
QPushButton:hover { background: #1976D2; }
QPushButton:pressed { background: #0D47A1; }
QPushButton:disabled { background: #BDBDBD; color: #F5F5F5; }
QPushButton[role="success"] { background: #2E7D32; }
QPushButton[role="danger"] { background: #B71C1C; }
QPushButton[role="flat"], QDialogButtonBox QPushButton { background: transparent; color: #1565C0; min-width: 64px; }
QPushButton[role="flat"]:hover, QDialogButtonBox QPushButton:hover { background: rgba(21,101,192,0.08); }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QComboBox {
    background: white; border: 1px solid #9E9E9E; border-radius: 6px; padding: 10px 12px;
    selection-background-color: rgba(21,101,192,0.35); selection-color: black; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QDateEdit:focus, QComboBox:focus { border: 2px solid #1565C0; padding: 9px 11px; }
QLineEdit[error="true"] { border: 2px solid #B71C1C; padding: 9px 11px; }

QFrame[role="card"] { background: white; border-radius: 8px; }

QTableView { background: white; color: rgba(0,0,0,0.87); font-size: 12px; gridline-color: #E0E0E0;
    selection-background-color: rgba(21,101,192,0.15); selection-color: rgba(0,0,0,0.87); border: none; }
QTableView::item { padding: 0 12px; }
QHeaderView::section { background: #0D47A1; color: white; font-weight: bold; font-size: 12px;
    padding: 8px 12px; border: none; border-right: 1px solid rgba(255,255,255,0.2); }

QLabel[role="errorBlock"] { color: #B71C1C; background: #FFEBEE; border: 1px solid #EF9A9A; border-radius: 6px;
    padding: 10px; font-size: 12px; }
QProgressBar { border: none; background: #E3F2FD; height: 6px; border-radius: 3px; text-align: center; }
QProgressBar::chunk { background: #1565C0; border-radius: 3px; }
)");
}

} // namespace

const AppTheme &AppTheme::light()
{
    static const AppTheme theme = [] {
        AppTheme t;
        QPalette &p = t.palette;
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF7, 0xFA));
        p.setColor(QPalette::Text, QColor(0, 0, 0, 222));
        p.setColor(QPalette::WindowText, QColor(0, 0, 0, 222));
        p.setColor(QPalette::Button, primary);
        p.setColor(QPalette::ButtonText, Qt::white);
        p.setColor(QPalette::Highlight, primary);
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::Link, primary);
        p.setColor(QPalette::ToolTipBase, Qt::white);
        p.setColor(QPalette::ToolTipText, Qt::black);
        p.setColor(QPalette::PlaceholderText, QColor(0x75, 0x75, 0x75));
        t.styleSheet = buildStyleSheet();
        return t;
    }();
    return theme;
}
