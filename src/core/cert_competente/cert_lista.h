#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of a session's certificate list, without a window: values, ids, print status,
// the missing fields, the filters and the counters.
namespace cert_lista {

enum StatusPrint { DeRezolvat = 0, Incomplet = 1, GataDePrint = 2 };

// A value turned into text and trimmed; missing or null gives "".
QString valoare(const QJsonObject &rec, const QString &cheie);
// The decimal text of "id" as an integer; 0 when it does not parse.
int id(const QJsonObject &rec);
// The CNP by the value rule is exactly 13 decimal digits.
bool cnpValid(const QJsonObject &rec);
bool eManual(const QJsonObject &rec);

int statusPrint(const QJsonObject &rec, const QStringList &campuriPrint);
// Labels of the empty print fields other than "cnp", in the print fields' order.
QStringList lipsaPrint(const QJsonObject &rec, const QStringList &campuriPrint);
QString etichetaPrint(const QString &cheie);

struct Filtru
{
    std::optional<int> status; // none: all
    QString cautare;
};
// In the server's order; the search looks in nume, prenume and clasa, case but not
// diacritics ignored.
QList<QJsonObject> filtrate(const QList<QJsonObject> &certificate, const QStringList &campuriPrint,
                            const Filtru &filtru);
int numar(const QList<QJsonObject> &certificate, const QStringList &campuriPrint, int status);

QString titluRand(const QJsonObject &rec);
QString subtitluRand(const QJsonObject &rec);

// The snack texts of an import and of a link.
QString mesajImport(const QJsonObject &data);
QString mesajLegare(const QJsonObject &data);

} // namespace cert_lista
