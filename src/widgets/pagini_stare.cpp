#include "widgets/pagini_stare.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kit {

QWidget *paginaIncarcare(QWidget *parent, const QString &text)
{
    auto *pagina = new QWidget(parent);
    pagina->setObjectName(u"paginaIncarcare"_s);
    auto *layout = new QVBoxLayout(pagina);
    layout->addStretch();
    auto *progres = new QProgressBar(pagina);
    progres->setRange(0, 0);
    progres->setMaximumWidth(200);
    layout->addWidget(progres, 0, Qt::AlignCenter);
    if (!text.isEmpty()) {
        layout->addSpacing(16);
        layout->addWidget(new QLabel(text, pagina), 0, Qt::AlignCenter);
    }
    layout->addStretch();
    return pagina;
}

PaginaEroare paginaEroare(QWidget *parent, int marimeIcon, std::function<void()> laReincercare)
{
    auto *pagina = new QWidget(parent);
    pagina->setObjectName(u"paginaEroare"_s);
    auto *layout = new QVBoxLayout(pagina);
    layout->addStretch();
    auto *icon = new QLabel(pagina);
    icon->setPixmap(pagina->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(marimeIcon, marimeIcon));
    layout->addWidget(icon, 0, Qt::AlignCenter);
    auto *text = new QLabel(pagina);
    text->setObjectName(u"textEroare"_s);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(24);
    auto *buton = new QPushButton(pagina->style()->standardIcon(QStyle::SP_BrowserReload), u"Reîncearcă"_s, pagina);
    buton->setObjectName(u"reincearca"_s);
    layout->addWidget(buton, 0, Qt::AlignCenter);
    layout->addStretch();
    if (laReincercare)
        QObject::connect(buton, &QPushButton::clicked, pagina, std::move(laReincercare));
    return {pagina, text, buton};
}

QProgressBar *baraSubtire(QWidget *parent, const QString &nume, bool ascunsa)
{
    auto *bara = new QProgressBar(parent);
    bara->setObjectName(nume);
    bara->setRange(0, 0);
    bara->setTextVisible(false);
    bara->setFixedHeight(4);
    if (ascunsa)
        bara->hide();
    return bara;
}

} // namespace kit
