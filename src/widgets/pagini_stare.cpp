/*
 * Builds the loading, error and busy-bar widgets and chooses which page of a stack is shown. A
 * screen can fill its own stack with paginiIncarcareEroare() and switch by index with
 * incarcareSauEroare(), or use PaginiStare, which keeps pointers to its pages and switches by
 * widget. Both ways put loading before error, and both write the error text into the label made by
 * paginaEroare().
 */
#include "widgets/pagini_stare.h"

#include "widgets/inel_progres.h"
#include "widgets/pictograme.h"
#include "core/app_theme.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace kit {

// The indexes are fixed, so the loading and error pages must be the stack's first two. Loading
// wins over an error still held from an earlier try. An optional holding an empty string still
// counts as an error; only nullopt gives false, which leaves the current page for the caller to
// set.
bool incarcareSauEroare(QStackedWidget *stack, bool incarcare, const std::optional<QString> &eroare, QLabel *text)
{
    if (incarcare) {
        stack->setCurrentIndex(0);
        return true;
    }
    if (eroare) {
        text->setText(*eroare);
        stack->setCurrentIndex(1);
        return true;
    }
    return false;
}

namespace {

// The loading page around its busy sign.
QWidget *paginaCuSemn(QWidget *pagina, QWidget *semn, const QString &text)
{
    pagina->setObjectName(u"paginaIncarcare"_s);
    auto *layout = new QVBoxLayout(pagina);
    layout->addStretch();
    layout->addWidget(semn, 0, Qt::AlignCenter);
    if (!text.isEmpty()) {
        layout->addSpacing(16);
        layout->addWidget(new QLabel(text, pagina), 0, Qt::AlignCenter);
    }
    layout->addStretch();
    return pagina;
}

} // namespace

QWidget *paginaIncarcare(QWidget *parent, const QString &text)
{
    auto *pagina = new QWidget(parent);
    auto *progres = new QProgressBar(pagina);
    // An equal minimum and maximum of 0 makes QProgressBar show a moving busy sign instead of a
    // percentage.
    progres->setRange(0, 0);
    progres->setMaximumWidth(200);
    return paginaCuSemn(pagina, progres, text);
}

QWidget *paginaInel(QWidget *parent, const QString &text)
{
    auto *pagina = new QWidget(parent);
    auto *inel = new InelProgres(36, AppTheme::primary, pagina);
    // The ring has no text of its own, so a screen reader gets this name.
    inel->setAccessibleName(u"Se încarcă"_s);
    return paginaCuSemn(pagina, inel, text);
}

PaginaEroare paginaEroare(QWidget *parent, int marimeIcon, std::function<void()> laReincercare)
{
    auto *pagina = new QWidget(parent);
    pagina->setObjectName(u"paginaEroare"_s);
    auto *layout = new QVBoxLayout(pagina);
    layout->addStretch();
    if (marimeIcon > 0) {
        auto *icon = new QLabel(pagina);
        icon->setObjectName(u"iconEroare"_s);
        icon->setPixmap(pixmapPictograma(u"error"_s, AppTheme::error, marimeIcon));
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }
    auto *text = new QLabel(pagina);
    text->setObjectName(u"textEroare"_s);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(24);
    auto *buton = new QPushButton(pictograma(u"refresh"_s, Qt::white, 18), u"Reîncearcă"_s, pagina);
    buton->setObjectName(u"reincearca"_s);
    layout->addWidget(buton, 0, Qt::AlignCenter);
    layout->addStretch();
    // An empty std::function would throw when called, so it is not connected. With the page as
    // context, the connection ends when the page is destroyed.
    if (laReincercare)
        QObject::connect(buton, &QPushButton::clicked, pagina, std::move(laReincercare));
    return {pagina, text, buton};
}

// The base stack exists before the members are initialised, so both pages can take it as parent.
// Loading is added first and is therefore the current page until arata() is called.
PaginiStare::PaginiStare(QWidget *parent, std::function<void()> reincearca, int marimeIcon, bool inel)
    : QStackedWidget(parent)
    , m_incarcare(inel ? paginaInel(this) : paginaIncarcare(this))
    , m_eroare(paginaEroare(this, marimeIcon, std::move(reincearca)))
{
    addWidget(m_incarcare);
    addWidget(m_eroare.pagina);
}

void PaginiStare::setGol(QWidget *gol)
{
    m_gol = gol;
    addWidget(gol);
}

void PaginiStare::setContinut(QWidget *continut)
{
    m_continut = continut;
    addWidget(continut);
}

// The first matching state wins: with seIncarca true, an error and gol are both ignored. With gol
// true but no empty page, the content is shown; if there is no content either, the current page
// stays.
void PaginiStare::arata(bool seIncarca, const std::optional<QString> &eroare, bool gol)
{
    if (seIncarca) {
        setCurrentWidget(m_incarcare);
    } else if (eroare) {
        m_eroare.text->setText(*eroare);
        setCurrentWidget(m_eroare.pagina);
    } else if (gol && m_gol) {
        setCurrentWidget(m_gol);
    } else if (m_continut) {
        setCurrentWidget(m_continut);
    }
}

QProgressBar *baraSubtire(QWidget *parent, const QString &nume, bool ascunsa)
{
    auto *bara = new QProgressBar(parent);
    bara->setObjectName(nume);
    bara->setRange(0, 0);
    bara->setTextVisible(false);
    bara->setFixedHeight(4);
    // Only hiding is explicit; otherwise the bar follows Qt's usual rules and appears with its
    // parent.
    if (ascunsa)
        bara->hide();
    return bara;
}

PaginaEroare paginiIncarcareEroare(QStackedWidget *stiva, int marimeIcon, std::function<void()> laReincercare,
                                   bool inel)
{
    // This page gets index 0 and the error page index 1 only if the stack is still empty, so call
    // this before adding other pages.
    stiva->addWidget(inel ? paginaInel(stiva) : paginaIncarcare(stiva));
    PaginaEroare eroare = paginaEroare(stiva, marimeIcon, std::move(laReincercare));
    stiva->addWidget(eroare.pagina);
    return eroare;
}

} // namespace kit
