#pragma once

#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kit {

// A page with a centred indeterminate progress bar and, when given, a line under it.
QWidget *paginaIncarcare(QWidget *parent, const QString &text = {});

// A thin (4 px) busy bar without text, for a list or panel that reloads under what it shows;
// hidden until shown when `ascunsa`.
QProgressBar *baraSubtire(QWidget *parent = nullptr, const QString &nume = {}, bool ascunsa = false);

// The error view of a screen: an error icon, the text and "Reîncearcă". The text is shown
// as it is (a server's message is never read as markup).
struct PaginaEroare
{
    QWidget *pagina;
    QLabel *text;
    QPushButton *reincearca;
};
// `laReincercare`, when given, runs on every press of "Reîncearcă".
PaginaEroare paginaEroare(QWidget *parent, int marimeIcon, std::function<void()> laReincercare = {});

} // namespace kit
