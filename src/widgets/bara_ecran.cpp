#include "widgets/bara_ecran.h"

#include "core/router.h"
#include "widgets/pictograme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kit {

QColor textPeBara(const QColor &fond)
{
    // A light bar (a Part's pale tint) carries dark text; the primary and darker ones white.
    return fond.alpha() > 0 && fond.lightness() > 170 ? AppTheme::onPrimaryContainer : QColor(Qt::white);
}

QString stilBara(const QString &selector, const QColor &fond)
{
    const QString text = textPeBara(fond).name();
    return u"%1{background:%2;} %1 QLabel{color:%3;}"
           u"%1 QToolButton{color:%3;font-size:%4pt;font-weight:bold;border:none;padding:4px 10px;}"
           u"%1 QToolButton:hover{background:rgba(127,127,127,0.18);border-radius:4px;}"
           u"%1 QToolButton:focus{background:rgba(127,127,127,0.18);border-radius:4px;}"_s
        .arg(selector, fond.alpha() == 255 ? fond.name() : fond.name(QColor::HexArgb), text)
        .arg(kPunctePeBara);
}

QToolButton *butonInapoi(const QColor &fond, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *b = butonBara(QString(), tooltip, name, parent);
    b->setIcon(pictograma(u"arrow_back"_s, textPeBara(fond), 24));
    b->setIconSize(QSize(24, 24));
    return b;
}

QToolButton *butonBara(const QString &text, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

BaraEcran baraEcran(const QString &titlu, QWidget *parent, const QColor &culoare, int puncte, bool bold)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(u"appBar"_s);
    frame->setStyleSheet(stilBara(u"#appBar"_s, culoare));
    frame->setFixedHeight(kInaltimeBara);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(4, 0, 8, 0);
    auto *inapoi = butonInapoi(culoare, u"Înapoi"_s, u"inapoi"_s, frame);
    QObject::connect(inapoi, &QToolButton::clicked, frame, [] {
        if (routerProvider().canPop())
            routerProvider().pop();
    });
    layout->addWidget(inapoi);
    auto *label = new QLabel(titlu, frame);
    label->setObjectName(u"titlu"_s);
    QFont font = label->font();
    font.setPointSize(puncte);
    font.setBold(bold);
    label->setFont(font);
    layout->addWidget(label, 1);
    return {frame, layout, label, inapoi};
}

} // namespace kit
