#include "screens/overprint/overprint_ui.h"

#include "core/json_util.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace overprint_ui {

void informare(QWidget *parent, const QString &titlu, const QString &text, const QString &nume)
{
    auto *box = new QMessageBox(QMessageBox::Information, titlu, text, QMessageBox::NoButton, parent);
    box->setObjectName(nume);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(u"Închide"_s, QMessageBox::AcceptRole);
    box->open();
}

void confirmaStergere(QWidget *parent, const QString &titlu, const QJsonObject &d, const QString &nume,
                      std::function<void()> sterge)
{
    auto *box = new QMessageBox(QMessageBox::Question, titlu,
                                json::text(d, u"nume") + u' ' + json::text(d, u"prenume") + u" ("_s
                                    + json::text(d, u"cnp") + u')',
                                QMessageBox::NoButton, parent);
    box->setObjectName(nume);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addButton(u"Renunță"_s, QMessageBox::RejectRole);
    QPushButton *da = box->addButton(u"Șterge"_s, QMessageBox::DestructiveRole);
    kit::varianta(da, kit::Varianta::pericol);
    QObject::connect(box, &QMessageBox::finished, parent, [box, da, sterge = std::move(sterge)](int) {
        if (box->clickedButton() == da)
            sterge();
    });
    box->open();
}

} // namespace overprint_ui
