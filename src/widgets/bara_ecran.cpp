#include "widgets/bara_ecran.h"

#include "core/router.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kit {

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
    frame->setStyleSheet(u"#appBar{background:%1;} #appBar QLabel{color:white;}"
                         u"#appBar QToolButton{color:white;font-size:18pt;border:none;padding:4px 10px;}"
                         u"#appBar QToolButton:hover{background:rgba(255,255,255,0.15);border-radius:4px;}"_s
                             .arg(culoare.name()));
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(4, 6, 8, 6);
    auto *inapoi = butonBara(u"←"_s, u"Înapoi"_s, u"inapoi"_s, frame);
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
