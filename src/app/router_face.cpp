#include "app/router_face.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Until the router lands: a single page for "/login".
QWidget *createRouterFace(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("routerFace"));
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(QStringLiteral("/login"), page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}
