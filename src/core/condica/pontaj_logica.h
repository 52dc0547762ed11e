#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The hourly-paid time sheets' own texts: months, the month a page opens on, the preview
// titles and file names, and the lines over the computed table.
namespace pontaj {

const QStringList &luni();
QString numeLuna(int luna);

struct LunaAn
{
    int an = 0;
    int luna = 0;
};
// The secretariat's sheet opens on this month, with the years two back and one ahead.
LunaAn lunaSecretariat(QDate azi);
QList<int> aniSecretariat(QDate azi);
// A teacher's own sheet opens on the previous month, with last year and this one.
LunaAn lunaCadru(QDate azi);
QList<int> aniCadru(QDate azi);

// "2025_03".
QString etichetaLuna(int an, int luna);
QString titluPdf(bool fise, int an, int luna);
QString bazaPdf(bool fise, int an, int luna);
QString titluFisaCadru(int an, int luna);
QString bazaFisaCadru(int an, int luna);

bool dinSemnate(const QJsonObject &rezultat);
QString liniaSursa(const QJsonObject &rezultat);
// The orange line of days off and vacation days, empty when there is none.
QString liniaZile(const QJsonArray &zile);
QString disciplineRand(const QJsonObject &cadru);

} // namespace pontaj
