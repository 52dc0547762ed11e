#include "widgets/confirmare.h"

#include "core/app_theme.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/tema.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// A question box of a width of its own: QMessageBox sizes itself to its text whenever it is
// shown or laid out again, so the width is set again after it has.
class IntrebareLata final : public QMessageBox
{
public:
    IntrebareLata(const QString &titlu, const QString &text, QWidget *parinte, int latime)
        : QMessageBox(QMessageBox::Question, titlu, text, QMessageBox::NoButton, parinte), m_latime(latime)
    {
    }

protected:
    bool event(QEvent *event) override
    {
        // The box is gone once its deferred deletion has run.
        if (event->type() == QEvent::DeferredDelete)
            return QMessageBox::event(event);
        const bool r = QMessageBox::event(event);
        if (m_latime > 0 && !m_potriveste && isVisible() && width() != m_latime) {
            m_potriveste = true;
            if (auto *eticheta = findChild<QLabel *>(u"qt_msgbox_label"_s))
                eticheta->setWordWrap(true);
            layout()->activate();
            const int inaltime = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(m_latime)
                                                                : layout()->totalMinimumSize().height();
            setFixedSize(m_latime, inaltime);
            m_potriveste = false;
        }
        return r;
    }

private:
    int m_latime;
    bool m_potriveste = false;
};

} // namespace

QCoro::Task<bool> confirma(QWidget *parinte, QString nume, QString titlu, QString text, QString da, QString nu,
                           QColor culoareDa, bool plin, int latime, QString iconTitlu, QString iconDa)
{
    QMessageBox *box = new IntrebareLata(titlu, text, parinte, latime);
    box->setObjectName(nume);
    box->setTextFormat(Qt::PlainText);
    box->addButton(nu, QMessageBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *ok = box->addButton(da, QMessageBox::AcceptRole);
    ok->setObjectName(u"confirma"_s);
    if (plin)
        butonInCuloare(ok, culoareDa.isValid() ? culoareDa : AppTheme::primary);
    else if (culoareDa.isValid())
        ok->setStyleSheet(u"color:%1;font-weight:bold;"_s.arg(culoareDa.name()));
    const QColor culoareIcon = culoareDa.isValid() ? culoareDa : AppTheme::primary;
    if (!iconTitlu.isEmpty())
        box->setIconPixmap(pixmapPictograma(iconTitlu, culoareIcon, 40));
    if (!iconDa.isEmpty())
        ok->setIcon(pictograma(iconDa, plin ? QColor(Qt::white) : culoareIcon, 18));
    // A red step (a delete, leaving without saving) is never what Enter takes.
    if (culoareDa.isValid() && culoareDa.red() > 150 && culoareDa.green() < 110 && culoareDa.blue() < 110)
        marcheazaDistructiv(ok);
    QPointer<QMessageBox> p(box);
    co_await raspunsDialog(box);
    const bool rezultat = p && p->clickedButton() == ok;
    if (p)
        p->deleteLater();
    co_return rezultat;
}

} // namespace kit
