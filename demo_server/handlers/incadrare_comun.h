#pragma once

// What the staff allocation's two handler files share: the request's unit, the stored lists,
// the lock check and the framework plans.

#include "demo_server/demo_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace demo::incadrare {

inline const QString kDocInc = QStringLiteral("incadrare");

struct ContextInc
{
    int unitate = 0;
    bool inspectorat = false;
};

int intInc(const QJsonValue &v);
QString foldInc(QString t);
QJsonArray listaInc(const Request &r, const QString &cheie);
void salveazaInc(Request &r, const QString &cheie, const QJsonArray &lista);
std::optional<Reply> blocatInc(const Request &r, int unitate);
std::optional<int> anDinClasaInc(const QString &clasa);
QJsonObject planDemoInc(int an);
QJsonObject documentInc(const Request &r);
void seteazaCheieInc(Request &r, const QString &cheie, const QJsonValue &valoare);

// The formations of study (incadrare_formatiuni.cpp).
Reply formatiuniListaInc(Request &r, const ContextInc &ctx);
Reply formatiuneSalveazaInc(Request &r, const ContextInc &ctx);
Reply formatiuneStergeInc(Request &r, const ContextInc &ctx);
Reply formatiuniLeagaInc(Request &r, const ContextInc &ctx);
Reply formatiuniSurseInc(Request &r, const ContextInc &ctx);
Reply formatiuniPreiaInc(Request &r, const ContextInc &ctx);
Reply formatiunePlanInc(Request &r, const ContextInc &ctx);

} // namespace demo::incadrare
