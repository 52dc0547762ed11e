#pragma once

#include "core/limite_data.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The register of the units' funded projects as the accounting screens read and change it:
// flags, dates and periods, counts, the units' search, the contract's six choices and the
// checks, results and bodies of the unit, project, contract and value dialogs.
namespace contabilitate {

// Set only when its text form is exactly "1" (1 and "1"; true, 0, "" and nothing are not).
bool _da(const QJsonValue &valoare);
// An ISO date, with or without a time, as dd.MM.yyyy; anything else gives "".
QString _data(const QJsonValue &valoare);
// "01.03.2024 – 31.12.2025", "…" for a side that shows empty; "" when both do.
QString _perioada(const QJsonObject &inregistrare);
QString _proiecte(qsizetype n);
QString _contracte(qsizetype n);
// A list's elements read as maps; a missing list is empty.
QList<QJsonObject> mapuri(const QJsonValue &lista);

// ---- units tab

struct Sumar
{
    qsizetype unitati = 0;
    qsizetype proiecte = 0;
    qsizetype contracte = 0;
};
Sumar sumar(const QJsonObject &registru);
// "3 unități cu proiecte · 4 proiecte · 5 contracte"
QString textSumar(const Sumar &s);
qsizetype contracteUnitate(const QJsonObject &unitate);
// "1 proiect · 3 contracte", with " · invalidă" for an invalid unit.
QString linieUnitate(const QJsonObject &unitate);
// The query trimmed and lower-cased, found as one piece in the lower-case name; no folding.
bool potrivesteNume(const QString &nume, const QString &cautare);
QList<QJsonObject> unitatiGasite(const QJsonObject &registru, const QString &cautare);
QList<QJsonObject> unitatiDeAles(const QJsonObject &registru, const QString &cautare);
// The unit whose "id_unit_sc" is the selected one, among all units.
std::optional<QJsonObject> unitateAleasa(const QJsonObject &registru, std::optional<int> idUnitSc);

// ---- dates of the project and contract dialogs

// 1 January 2015 to 1 January 2040.
LimiteData limiteProiecte();
QString iso(QDate zi);
// Where the picker opens: the field's day, today when empty or unreadable, pulled inside the limits.
QDate ziInitiala(const QString &text, QDate azi);
// Both set and the stop sorting before the start (as text, which orders yyyy-MM-dd).
bool stopInainte(const QString &start, const QString &stop);

// ---- bodies of the changes

QJsonObject corpUnitateNoua(int idUnitSc);
QJsonObject corpUnitateValid(int id, bool valid);
QJsonObject corpSterge(int id);
QJsonObject corpStergeValoare(const QString &lista, int id);

struct FormularProiect
{
    QString denumire;
    QString start;
    QString stop;
    bool valid = true;
};
FormularProiect formularProiect(const std::optional<QJsonObject> &proiect);
// The first failing check's message, "" when the form may go.
QString verificaProiect(const FormularProiect &f);
QJsonObject rezultatProiect(const FormularProiect &f);
QJsonObject corpProiect(QJsonObject rezultat, int idProiect, int idUnitSc);

// ---- contracts

struct Alegere
{
    QString cheie;
    QString eticheta;
    QString prefix;
};
// The six choices in their fixed order.
const QList<Alegere> &alegeri();
// An id as a number or numeric text; none when it is not one.
std::optional<int> idDin(const QJsonValue &valoare);
// "coordonator": the register's "coordonatori"; else the nomenclature's "valori".
QList<QJsonObject> _valori(const QJsonObject &registru, const QString &cheie);
QString _nume(const QJsonObject &registru, const QString &cheie, const QJsonValue &id);
// The valid entries and the current one even when invalid, in the list's order.
QList<QJsonObject> intrariOferite(const QList<QJsonObject> &valori, std::optional<int> curent);
// The small grey line: "Fond: …" parts and the period, joined by " · ".
QString linieContract(const QJsonObject &registru, const QJsonObject &contract);

struct FormularContract
{
    QString nr;
    QString cod;
    // Per key of `alegeri()`, in their order.
    QList<std::optional<int>> alese;
    QString start;
    QString stop;
    bool valid = true;
};
FormularContract formularContract(const std::optional<QJsonObject> &contract);
QString verificaContract(const FormularContract &f);
QJsonObject rezultatContract(const FormularContract &f);
QJsonObject corpContract(QJsonObject rezultat, int idContract, int idProiect);

// ---- nomenclatures

// "nefolosită", "într-un contract", "în 4 contracte", with " · invalidă".
QString textFolosire(const QJsonObject &valoare);
struct FormularValoare
{
    QString denumire;
    bool valid = true;
};
FormularValoare formularValoare(const std::optional<QJsonObject> &valoare);
QString verificaValoare(const FormularValoare &f);
QJsonObject rezultatValoare(const FormularValoare &f);
QJsonObject corpValoare(QJsonObject rezultat, const QString &lista, int id);
struct Nomenclator
{
    QString cheie;
    QJsonObject descriere;
};
// The register's nomenclatures in `ordine`, the order the server wrote their keys in; a key
// it does not name (a text read without its order) follows, in Qt's order.
QList<Nomenclator> nomenclatoare(const QJsonObject &registru, const QStringList &ordine);

} // namespace contabilitate
