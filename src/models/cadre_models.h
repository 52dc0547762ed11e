#pragma once

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;
class QJsonValue;

// Records of the teacher side, each read from one object of the teachers' endpoint or
// its scripts. Fields keep the names of the wire keys they come from. A strict-text
// field holding a number, list or object, and an observation id that is not an
// integer, make `fromJson` throw `ApiRaspunsInvalid`; every other odd value is read
// by the rules below and never fails.
namespace cadre_citire {

// The value's text as a decimal integer with an optional sign; missing or null read 0;
// anything that does not parse gives nothing.
std::optional<int> intreg(const QJsonValue &value);
int intregSau0(const QJsonValue &value);
// The value's text; missing or null give the empty text.
QString text(const QJsonValue &value);
// A string or null; any other type throws.
std::optional<QString> textStrict(const QJsonValue &value, const QString &cheie);
// The JSON literal true or the number 1.
bool flag(const QJsonValue &value);

} // namespace cadre_citire

// A class of the teacher, or a work group presented as a class.
struct ClassRoom
{
    int id_clase = 0;
    QString nume_clasa;
    std::optional<int> id_unit_sc;
    std::optional<int> anull;
    std::optional<int> judet;
    std::optional<int> numar_clasa;   // negative for a work group
    int numar_elevi = 0;
    QString nume_unitate;

    static ClassRoom fromJson(const QJsonObject &json);

    bool esteGrupa() const { return numar_clasa && *numar_clasa < 0; }
    int idGrupa() const;
    QString numeGrupa() const;

    bool operator==(const ClassRoom &) const = default;
};

inline constexpr char16_t kPrefixGrupa[] = u"Grupă: ";

struct Student
{
    int id_elevi_siiir = 0;
    QString cnp;
    QString nume;
    QString prenume;
    QString nume_complet;
    bool blocat = false;
    int calificativ = 0;   // 1: marked with qualifiers
    std::optional<int> id_unit_sc;

    static Student fromJson(const QJsonObject &json);
    QString displayName() const;
    bool cuCalificative() const { return calificativ == 1; }

    bool operator==(const Student &) const = default;
};

struct Subject
{
    int id_disciplina = 0;
    QString nume_disciplina;

    static Subject fromJson(const QJsonObject &json);
    bool operator==(const Subject &) const = default;
};

struct GradeValue
{
    int id_nota = 0;
    QString nota;
    std::optional<int> ordine;

    static GradeValue fromJson(const QJsonObject &json);
    bool operator==(const GradeValue &) const = default;
};

struct Grade
{
    int id_note_catalog = 0;
    std::optional<QString> disciplina;
    std::optional<int> id_nota;
    std::optional<QString> nota;
    QString data;

    static Grade fromJson(const QJsonObject &json);
    bool operator==(const Grade &) const = default;
};

struct Absence
{
    int id_absenta = 0;
    std::optional<QString> disciplina;
    QString data;
    bool motivat = false;
    bool este_azi = false;

    static Absence fromJson(const QJsonObject &json);
    bool operator==(const Absence &) const = default;
};

struct Observatie
{
    int id = 0;
    QString titlu;
    QString continut;
    QString creat_la;

    static Observatie fromJson(const QJsonObject &json);
    bool operator==(const Observatie &) const = default;
};

struct GrupaVirtuala
{
    int id = 0;
    QString nume;
    std::optional<int> id_disciplina;
    QString nume_disciplina;
    int anull = 0;
    int nr_elevi = 0;
    bool simultan = false;

    static GrupaVirtuala fromJson(const QJsonObject &json);
    bool operator==(const GrupaVirtuala &) const = default;
};

struct GrupaMembru
{
    Student elev;
    ClassRoom clasa;
    bool in_clasele_mele = true;

    static GrupaMembru fromJson(const QJsonObject &json);
    bool operator==(const GrupaMembru &) const = default;
};

// Reads every element of a list with `fromJson`; an element that is not an object throws.
template<typename Record>
QList<Record> citesteLista(const QList<QJsonObject> &items)
{
    QList<Record> records;
    records.reserve(items.size());
    for (const QJsonObject &item : items)
        records.append(Record::fromJson(item));
    return records;
}
