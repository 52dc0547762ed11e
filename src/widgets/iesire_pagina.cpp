/*
 * Takes the user out of a page, asking the router at the moment of the call or click whether it
 * can go back.
 */
#include "widgets/iesire_pagina.h"

#include "core/router.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

namespace kit {

void iesirePagina()
{
    Router &router = routerProvider();
    if (router.canPop())
        router.pop();
    else
        router.go(u"/meniu"_s);
}

void laIesire(QAbstractButton *buton)
{
    QObject::connect(buton, &QAbstractButton::clicked, buton, [] { iesirePagina(); });
}

} // namespace kit
