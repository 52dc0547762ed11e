#include "widgets/confirmare.h"

#include "core/app_theme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/tema.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kit {

QCoro::Task<bool> confirma(QWidget *parinte, QString nume, QString titlu, QString text, QString da, QString nu,
                           QColor culoareDa, bool plin)
{
    auto *box = new QMessageBox(QMessageBox::Question, titlu, text, QMessageBox::NoButton, parinte);
    box->setObjectName(nume);
    box->setTextFormat(Qt::PlainText);
    box->addButton(nu, QMessageBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *ok = box->addButton(da, QMessageBox::AcceptRole);
    ok->setObjectName(u"confirma"_s);
    if (plin)
        butonInCuloare(ok, culoareDa.isValid() ? culoareDa : AppTheme::primary);
    else if (culoareDa.isValid())
        ok->setStyleSheet(u"color:%1;font-weight:bold;"_s.arg(culoareDa.name()));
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
