#pragma once

#include <QStackedWidget>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kit {

// A page with a centred indeterminate progress bar and, when given, a line under it.
QWidget *paginaIncarcare(QWidget *parent, const QString &text = {});
// The same page with the turning ring (`InelProgres`) in place of the bar, for a screen whose
// loading is a spinner.
QWidget *paginaInel(QWidget *parent, const QString &text = {});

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
// `laReincercare`, when given, runs on every press of "Reîncearcă". A `marimeIcon` of 0 leaves
// the icon out, for a screen whose error shows as text alone.
PaginaEroare paginaEroare(QWidget *parent, int marimeIcon, std::function<void()> laReincercare = {});

// A screen's stack while it loads (page 0) or after its load failed (page 1, the text in
// `text`): true when one of them shows, so the caller draws nothing else.
bool incarcareSauEroare(QStackedWidget *stack, bool incarcare, const std::optional<QString> &eroare, QLabel *text);

// A section's pages in one stack, one shown at a time: loading, the error with "Reîncearcă"
// (`reincearca` runs on every press), the empty message the screen gives, and its content.
// With `inel` the loading page is the turning ring, where a screen's loading is a progress circle.
class PaginiStare : public QStackedWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaginiStare)
public:
    PaginiStare(QWidget *parent, std::function<void()> reincearca, int marimeIcon = 48, bool inel = false);

    // Each at most once: the page shown when there is nothing, then the content.
    void setGol(QWidget *gol);
    void setContinut(QWidget *continut);
    // In the order a list is read: loading first, then the error (its text shown as it is),
    // then empty (the content when the screen gave no empty page), then the content.
    void arata(bool seIncarca, const std::optional<QString> &eroare, bool gol = false);

    QLabel *textEroare() const { return m_eroare.text; }

private:
    QWidget *m_incarcare;
    PaginaEroare m_eroare;
    QWidget *m_gol = nullptr;
    QWidget *m_continut = nullptr;
};

// The loading page (0) and the error page (1) at the head of a screen's stack, in the order
// `incarcareSauEroare` switches between them; the screen adds its own pages after them. With
// `inel` the loading page is the turning ring, where a screen's loading is a progress circle.
PaginaEroare paginiIncarcareEroare(QStackedWidget *stiva, int marimeIcon, std::function<void()> laReincercare = {},
                                   bool inel = false);

} // namespace kit
