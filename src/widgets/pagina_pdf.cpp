/*
 * Lays a page over its parent and shows there either a PDF or an error text. The constructor
 * builds the bar, the page view and a hidden error label; arataPdf() and arataEroare() then swap
 * the last two. Whether the label is hidden is the only record of the state, and pagini() and
 * eroare() read it.
 */
#include "widgets/pagina_pdf.h"

#include "platform/ui/pdf_page_view.h"
#include "widgets/bara_ecran.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kit {

PaginaPdf::PaginaPdf(const QString &titlu, const QColor &culoare, QWidget *parent) : QWidget(parent), m_culoare(culoare)
{
    setObjectName(u"paginaPdf"_s);
    QPalette fundal = palette();
    fundal.setColor(QPalette::Window, QColor::fromRgb(0xECEFF1));
    setPalette(fundal);
    setAutoFillBackground(true);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    BaraEcran bara = baraEcran(titlu, this, culoare);
    // Back closes this page only, not the screen below it.
    // Only its click: Qt's style sheet forgets a widget through its destroyed() signal.
    QObject::disconnect(bara.inapoi, &QToolButton::clicked, nullptr, nullptr);
    // Deletion waits for the event loop, so the button is not destroyed inside its own clicked
    // signal.
    connect(bara.inapoi, &QToolButton::clicked, this, &QWidget::deleteLater);
    m_bara = bara.bara;
    m_baraLayout = bara.layout;
    l->addWidget(bara.bara);
    m_vedere = new platform::PdfPageView(this);
    m_vedere->setObjectName(u"paginiPdf"_s);
    l->addWidget(m_vedere, 1);
    m_eroare = new QLabel(this);
    m_eroare->setObjectName(u"eroarePdf"_s);
    m_eroare->setTextFormat(Qt::PlainText);
    m_eroare->setWordWrap(true);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setStyleSheet(u"color:#B71C1C;font-size:14px;padding:24px;"_s);
    m_eroare->hide();
    l->addWidget(m_eroare, 1);
    // No layout of the parent places this page, so its size is copied here once and again by
    // eventFilter() on each resize.
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    // A child added to a parent that is already visible stays hidden until shown, and raise() puts
    // it above its siblings.
    raise();
    show();
    setFocus();
}

QToolButton *PaginaPdf::adaugaButon(const QString &nume, const QString &icon, const QString &tooltip,
                                    const QString &text)
{
    // The bar's own button: its 24 px icon and text colour, as every screen bar's.
    QToolButton *buton = butonBaraPictograma(icon, tooltip, nume, m_bara, m_culoare);
    if (!text.isEmpty()) {
        buton->setText(text);
        buton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    m_baraLayout->addWidget(buton);
    return buton;
}

bool PaginaPdf::arataPdf(const QByteArray &pdf, const QString &eroare)
{
    // The page count is asked only after a successful load; a document that loads with zero pages
    // counts as a failure too.
    if (!m_vedere->load(pdf) || m_vedere->pageCount() == 0) {
        arataEroare(eroare);
        return false;
    }
    m_vedere->fitToWidth();
    m_eroare->hide();
    m_vedere->show();
    return true;
}

void PaginaPdf::arataEroare(const QString &text)
{
    m_eroare->setText(text);
    m_vedere->hide();
    m_eroare->show();
}

int PaginaPdf::pagini() const
{
    // isHidden() reads the label's own flag, so the answer holds even while a parent is not
    // visible. After a failed load this gives 0, whatever the view still holds.
    return m_eroare->isHidden() ? m_vedere->pageCount() : 0;
}

QString PaginaPdf::eroare() const
{
    return m_eroare->isHidden() ? QString() : m_eroare->text();
}

bool PaginaPdf::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only observed: the base result lets the parent go on handling its own resize.
    return QWidget::eventFilter(o, e);
}

} // namespace kit
