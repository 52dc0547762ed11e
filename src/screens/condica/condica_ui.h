#pragma once

#include "core/app_theme.h"
#include "core/limite_data.h"
#include "widgets/text_simplu.h"

#include <QColor>
#include <QString>

#include <optional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// What the attendance-book screens share beyond the secretariat screens' kit: their colours,
// the pickers' bounds and the scrolling list page of their stacks.
namespace condica_ui {

inline const QColor kVerdeCd = AppTheme::success;
inline const QColor kRosuCd = AppTheme::error;
inline const QColor kPortocaliuCd{0xEF, 0x6C, 0x00};
inline const QColor kRosuInchisCd{0xB7, 0x1C, 0x1C};
inline const QColor kTealInchisCd{0x00, 0x69, 0x5C};

// 1 January 2023 to 1 January 2030, the days every picker of the book offers.
LimiteData limite();

inline QLabel *eticheta(const QString &text, QWidget *parent, const QString &nume = {}, const QString &stil = {})
{
    return kit::textSimplu(text, parent, stil, nume);
}


// A scrolling page (no sideways bar) added to `stiva`; gives its rows' layout.
QVBoxLayout *paginaLista(QStackedWidget *stiva);

// An edit dialog's column (`*root`) whose fields scroll on a frameless page (`*pagina`), for a
// form taller than the window; gives the fields' layout. The caller adds its buttons to `*root`.
QVBoxLayout *formDerulat(QDialog *dialog, QVBoxLayout **root, QWidget **pagina);

// The book's edit dialogs' last row: the declining button (which rejects the dialog) and a
// filled "Salvează" with a save icon; the caller connects the save.
struct ButoaneSalvare
{
    QHBoxLayout *rand;
    QPushButton *renunta;
    QPushButton *salveaza;
};
ButoaneSalvare butoaneSalvare(QDialog *dialog, const QString &textRenunta, const QString &numeRenunta);
// While a save runs both buttons are disabled and "Salvează" turns a ring in place of its icon;
// with `textInLucru` it also reads "Se salvează...".
void arataSalvare(const ButoaneSalvare &butoane, bool salvare, bool textInLucru = true);

} // namespace condica_ui
