#include "screens/cadre/discipline_statistici_ui.h"

#include "core/router.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace discipline_statistici_ui {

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

Bara bara(const QString &titlu, QWidget *parent, const QColor &culoare)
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
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
    layout->addWidget(label, 1);
    return {frame, layout, label, inapoi};
}

QWidget *paginaIncarcare(QWidget *parent)
{
    auto *pagina = new QWidget(parent);
    auto *layout = new QVBoxLayout(pagina);
    auto *progres = new QProgressBar(pagina);
    progres->setRange(0, 0);
    progres->setMaximumWidth(200);
    layout->addWidget(progres, 0, Qt::AlignCenter);
    return pagina;
}

QLabel *paginaText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout *dialogCuTitlu(QDialog *dialog, const QString &name, const QString &titlu)
{
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(titlu);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSpacing(12);
    auto *label = new QLabel(titlu, dialog);
    label->setObjectName(u"titluDialog"_s);
    QFont font = label->font();
    font.setPointSize(16);
    label->setFont(font);
    layout->addWidget(label);
    return layout;
}

QList<QPushButton *> butoaneDialog(QWidget *dialog, QBoxLayout *layout,
                                   const QList<std::pair<QString, QString>> &butoane)
{
    auto *rand = new QHBoxLayout;
    rand->addStretch();
    QList<QPushButton *> out;
    for (const auto &[text, name] : butoane) {
        auto *b = new QPushButton(text, dialog);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setProperty("role", u"flat"_s);
        rand->addWidget(b);
        out.append(b);
    }
    if (!out.isEmpty()) {
        out.constLast()->setDefault(true);
        out.constLast()->setProperty("role", QVariant());
    }
    layout->addLayout(rand);
    return out;
}

void ruleaza(QCoro::Task<> task)
{
    [](QCoro::Task<> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

} // namespace discipline_statistici_ui
