#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// The pupil side's records, each read from one row of the pupils' endpoint. A whole number
// is the value's text parsed as a decimal integer: "12" and 12 give 12, "12.5", "" or a
// missing key do not parse. (The JSON reader keeps no difference between 12.0 and 12.)
// The record-book line is `CarnetEntry` (services/pdf_carnet_elev_service.h).

// One school year of the pupil.
struct AnScolar
{
    int idAnScolar = 0;   // sent back as "an_scolar"
    int anull = 0;        // the calendar year the school year begins in

    // "2024 / 2025".
    QString displayName() const;
    static AnScolar fromJson(const QJsonObject &json);
    bool operator==(const AnScolar &) const = default;
};

// The pupil's personal and school data for one school year.
struct DetaliiElev
{
    QString nume;
    QString initialaTata;   // without a point
    QString prenume;
    QString cnpElev;
    QString dataNastere;    // as the server writes it
    QString sex;
    QString nationalitate;
    QString cetatenie;
    QString clasa;
    QString unitate;

    // "POPESCU I. ANA", or "POPESCU ANA" without an initial.
    QString numeComplet() const;
    static DetaliiElev fromJson(const QJsonObject &json);
    bool operator==(const DetaliiElev &) const = default;
};

// One catalogue event of the pupil: a mark or an absence.
struct NotaCatalog
{
    QString disciplina;
    QString data;                  // as a rule yyyy-MM-dd
    std::optional<QString> nota;
    std::optional<QString> tip;    // "teza": a thesis mark
    std::optional<int> absenta;    // 1: an absence
    std::optional<int> motivata;   // 1: excused

    bool esteNota() const { return nota && !nota->isEmpty(); }
    bool esteAbsenta() const { return absenta == 1; }
    bool esteTeza() const { return tip == QStringLiteral("teza"); }
    static NotaCatalog fromJson(const QJsonObject &json);
    bool operator==(const NotaCatalog &) const = default;
};

namespace elev_models {
// The whole number of a value's text form, or none.
std::optional<int> intreg(const QJsonObject &json, QStringView key);
} // namespace elev_models

// One discipline line of the pupil's record book for a school year.
struct CarnetEntry
{
    QString disciplina;  // "discipline_notare"
    QString note;        // "nota": the marks separated by line breaks
    int numarAbsente = 0;
    int numarAbsenteMotivate = 0;
    QString media;       // "media_note"
    QString profesor;

    static CarnetEntry fromJson(const QJsonObject &json);
};
