#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace platform {
class PdfPageView;
}

namespace kit {

// A page laid over its parent's whole area: a bar with the back arrow (which closes this
// page only), the title and the owner's buttons, then a document's pages to scroll through,
// or an error text in their place. No printing or format controls.
class PaginaPdf : public QWidget
{
    Q_OBJECT
public:
    PaginaPdf(const QString &titlu, const QColor &culoare, QWidget *parent);

    // An icon button at the bar's right end; with `text` it shows the text beside the icon.
    QToolButton *adaugaButon(const QString &nume, const QString &icon, const QString &tooltip,
                             const QString &text = {});
    // False (and the error text shown) when the bytes are not a document.
    bool arataPdf(const QByteArray &pdf, const QString &eroare);
    void arataEroare(const QString &text);

    int pagini() const;
    QString eroare() const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QColor m_culoare;
    QWidget *m_bara = nullptr;
    QHBoxLayout *m_baraLayout = nullptr;
    platform::PdfPageView *m_vedere = nullptr;
    QLabel *m_eroare = nullptr;
};

} // namespace kit
