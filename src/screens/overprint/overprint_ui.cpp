#include "screens/overprint/overprint_ui.h"

#include "core/json_util.h"
#include "widgets/pictograme.h"

#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace overprint_ui {

namespace {

QPixmap pictogramaPeDiscOverprint(const QString &nume, const QColor &culoare, int marime)
{
    QPixmap disc(marime, marime);
    disc.fill(Qt::transparent);
    QPainter p(&disc);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(culoare);
    p.drawEllipse(0, 0, marime, marime);
    const int interior = marime * 2 / 3;
    p.drawPixmap((marime - interior) / 2, (marime - interior) / 2, kit::pixmapPictograma(nume, Qt::white, interior));
    return disc;
}

} // namespace

QToolButton *butonActiune(QWidget *parent, const QString &eticheta, const QString &tooltip, const QString &pictograma,
                          const QColor &culoare, const QString &nume, bool disc)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setText(eticheta);
    b->setToolTip(tooltip);
    b->setIcon(disc ? QIcon(pictogramaPeDiscOverprint(pictograma, culoare, 22)) : kit::pictograma(pictograma, culoare, 20));
    b->setIconSize(QSize(20, 20));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Wide enough for "câmpurile" on its own line.
    b->setFixedWidth(58);
    b->setAutoRaise(true);
    b->setStyleSheet(u"QToolButton { color: "_s + culoare.name() + u"; font-size: 8.5pt;"_s
                     + (disc ? u" font-weight: bold;"_s : QString()) + u" }"_s);
    return b;
}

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
    da->setStyleSheet(u"color: white; background: #D32F2F;"_s);
    QObject::connect(box, &QMessageBox::finished, parent, [box, da, sterge = std::move(sterge)](int) {
        if (box->clickedButton() == da)
            sterge();
    });
    box->open();
}

} // namespace overprint_ui
