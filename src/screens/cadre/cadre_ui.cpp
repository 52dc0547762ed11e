#include "screens/cadre/cadre_ui.h"

#include "core/router.h"
#include "screens/cadre/discipline_statistici_ui.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace cadre_ui {

void snack(QWidget *host, const QString &text, const QColor &background, int ms)
{
    if (!host)
        return;
    auto *label = new QLabel(text, host);
    label->setObjectName(u"snack"_s);
    label->setWordWrap(true);
    const QColor fond = background.isValid() ? background : QColor(0x32, 0x32, 0x32);
    label->setStyleSheet(u"background:%1;color:white;padding:12px 16px;border-radius:4px;"_s.arg(fond.name()));
    const int width = std::min(host->width() - 32, 560);
    label->setFixedWidth(std::max(width, 200));
    label->adjustSize();
    label->move((host->width() - label->width()) / 2, host->height() - label->height() - 16);
    label->show();
    label->raise();
    QTimer::singleShot(ms, label, &QObject::deleteLater);
}

void deschide(std::function<QWidget *(QWidget *parent)> build)
{
    routerProvider().pushPage(std::move(build));
}

void deschide(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> dupaInchidere)
{
    Router &router = routerProvider();
    router.pushPage(std::move(build));
    const quint64 cheie = router.stack().last().key;
    auto conexiune = std::make_shared<QMetaObject::Connection>();
    *conexiune = QObject::connect(&router, &Router::changed, context,
                                  [conexiune, cheie, fn = std::move(dupaInchidere)](Router::Change change) {
        const QList<RouterPage> &stack = routerProvider().stack();
        const bool inca = std::any_of(stack.cbegin(), stack.cend(), [cheie](const RouterPage &p) { return p.key == cheie; });
        if (inca)
            return;
        QObject::disconnect(*conexiune);
        if (change == Router::Change::Popped)
            fn();
    });
}

QWidget *paginaInLucru(const QString &titlu, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(u"paginaInLucru"_s);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(discipline_statistici_ui::bara(titlu, page).bara);
    auto *label = new QLabel(titlu + u"\n\nModulul va fi disponibil în curând."_s, page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 1);
    return page;
}

PaginaEroare paginaEroare(QWidget *parent, int marimeIcon)
{
    auto *pagina = new QWidget(parent);
    auto *layout = new QVBoxLayout(pagina);
    layout->addStretch();
    auto *icon = new QLabel(pagina);
    icon->setPixmap(pagina->style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(marimeIcon, marimeIcon));
    layout->addWidget(icon, 0, Qt::AlignCenter);
    auto *text = new QLabel(pagina);
    text->setObjectName(u"textEroare"_s);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addSpacing(24);
    auto *buton = new QPushButton(pagina->style()->standardIcon(QStyle::SP_BrowserReload), u"Reîncearcă"_s, pagina);
    buton->setObjectName(u"reincearca"_s);
    layout->addWidget(buton, 0, Qt::AlignCenter);
    layout->addStretch();
    return {pagina, text, buton};
}

void goleste(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            goleste(inner);
        }
        delete item;
    }
}

} // namespace cadre_ui
