#pragma once

#include "foundation/json_ordonat.h"

// The records of a pupil's transcript (foaie matricolă) or certificate of studies
// (adeverință de studii), one document per level of education, as the school server keeps
// them. Numbers often arrive as text; the readers below are lenient by design.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

class NivelFM
{
public:
    enum Valoare { primar, gim, lic, combinat };

    constexpr NivelFM(Valoare v = gim) : m_v(v) {} // NOLINT: used like the enumeration
    constexpr operator Valoare() const { return m_v; } // NOLINT

    // "primar", "lic", "combinat"; anything else, a missing value included, is gim.
    static NivelFM dinText(const QString &text);
    QString nume() const;

    QStringList coloaneMediiBD() const;
    QStringList coloaneClase() const;
    QString subtitlu() const;
    // Only lic without class XIII differs: it stops at class XII.
    QStringList coloaneMediiBDCu(bool cuXIII) const;
    QStringList coloaneClaseCu(bool cuXIII) const;
    QString subtitluCu(bool cuXIII) const;

    // Whether a column of this level holds numbers (qualifiers never count).
    bool eColoanaNumerica(const QString &coloana) const;

    // Wire keys of the ids and of the differences, which differ per level.
    QString cheieIdMaster() const;
    QString cheieIdPag1() const;
    QString cheieIdDisciplina() const;
    QString cheieDiferente() const;

private:
    Valoare m_v;
};

// The averages of one discipline row: every column of the level, in the level's order.
using MediiDisciplina = QList<std::pair<QString, std::optional<QString>>>;
std::optional<QString> medieDin(const MediiDisciplina &medii, const QString &coloana);

struct DocumentMaster
{
    int id = 0;
    std::optional<int> idJudet;
    std::optional<int> idUnitSc;
    qint64 cnp = 0;
    std::optional<int> nrRegistru;
    std::optional<QString> dataRegistru;
    std::optional<QString> director;
    std::optional<QString> secretar;
    std::optional<QString> antet;
    std::optional<QString> numelePrenumele;
    std::optional<QString> nume;
    std::optional<QString> prenume;
    std::optional<QString> nrMatricol;
    std::optional<QString> unitate;
    std::optional<QString> minister;
    std::optional<QString> nationalitatea;
    std::optional<QString> dataSiLoculNasterii;
    std::optional<QString> tata;
    std::optional<QString> mama;
    std::optional<QString> adeveMatrico;
    std::optional<QString> mentiuni;
    std::optional<QString> cnpUnitate;
    std::optional<QString> cif;
    std::optional<QString> statCp;
    std::optional<QString> stat1;
    std::optional<QString> stat2;
    std::optional<QString> stat3;
    std::optional<QString> stat4;

    static DocumentMaster fromJson(const QJsonObject &json, NivelFM nivel);
};

struct RandPag1
{
    int id = 0; // 0: not on the server yet
    qint64 cnp = 0;
    std::optional<int> ordine;
    std::optional<QString> unitatea;
    std::optional<QString> matricol;
    std::optional<QString> anulForma;
    std::optional<QString> anulScolar;
    std::optional<QString> observatii;
    std::optional<int> idUnitSc;

    // Unset fields keep their value, so a field cannot be set back to none this way.
    struct Modificari
    {
        std::optional<int> ordine;
        std::optional<QString> unitatea;
        std::optional<QString> matricol;
        std::optional<QString> anulForma;
        std::optional<QString> anulScolar;
        std::optional<QString> observatii;
    };
    RandPag1 copyWith(const Modificari &m) const;

    static RandPag1 fromJson(const QJsonObject &json, NivelFM nivel);
    // The row as sent, its keys in the server's order.
    JsonOrdonat toUpdatePayload() const;
};

struct RandDisciplina
{
    int id = 0; // 0: a new row
    qint64 cnp = 0;
    std::optional<int> ordine;
    std::optional<QString> disciplina;
    MediiDisciplina medii;
    std::optional<QString> diferente;
    std::optional<int> idUnitSc;

    struct Modificari
    {
        std::optional<int> ordine;
        std::optional<QString> disciplina;
        std::optional<MediiDisciplina> medii;
        std::optional<QString> diferente;
    };
    RandDisciplina copyWith(const Modificari &m) const;

    static RandDisciplina fromJson(const QJsonObject &json, NivelFM nivel);
    JsonOrdonat toUpdatePayload(NivelFM nivel) const;
};

struct MediaReferinta
{
    double media = 0;
    QString status;

    static MediaReferinta fromJson(const QJsonObject &json);
};

struct DocumentComplet
{
    NivelFM nivel;
    DocumentMaster master;
    QList<RandPag1> pag1;
    QList<RandDisciplina> discipline;
    // Class number to the archive's reference average, in class order.
    std::map<int, MediaReferinta> mediiRef;

    // Throws AppError when "master" is not an object or a list holds something else.
    static DocumentComplet fromJson(const QJsonObject &json);

    std::optional<double> mediaGeneralaPeClasa(const QString &coloana) const;
    std::optional<double> mediaGeneralaAniStudii(bool cuXIII) const;
};

namespace fm {
// The text rule of the records: trimmed; none for missing, null, blank, "null" and zero dates.
std::optional<QString> strOrNull(const QJsonValue &value);
std::optional<int> intOrNone(const QJsonValue &value);
// A CNP (13 digits) needs 64 bits.
std::optional<qint64> int64OrNone(const QJsonValue &value);
// A CNP as a number; one written in groups ("1 850101 123456") reads as its digits; 0 when missing.
qint64 cnpOrZero(const QJsonValue &value);
// "9,50" and " 8 " read as numbers; anything else gives none.
std::optional<double> numarDinText(const QString &text);
} // namespace fm

// A pupil of the unit's own pupil base (units whose catalogue is kept elsewhere, imported
// from the SIIIR report 400). Its readers differ from the transcript ones: no "null" or
// zero-date test, and integers are read directly when they are JSON integers.
struct BazaProprieElev
{
    int idBaza = 0;
    qint64 cnp = 0;
    QString nume;
    std::optional<QString> initialaTatalui;
    QString prenume1;
    std::optional<QString> prenume2;
    std::optional<QString> prenume3;
    std::optional<QString> dataNasterii; // yyyy-MM-dd
    std::optional<QString> localitateNasterii;
    std::optional<QString> nationalitate;
    std::optional<QString> volumul;
    std::optional<QString> numarul;
    std::optional<QString> pagina;
    std::optional<QString> filiera;
    std::optional<QString> profil;
    std::optional<QString> specializareCalificare;
    std::optional<QString> domeniu;

    static BazaProprieElev fromJson(const QJsonObject &json);

    // "X T. Y Z": last name, father's initial with its point, first names.
    QString numeComplet() const;
    // Volume, number and page, those present, joined with "/".
    QString matricolFormatat() const;
    // "dd-MM-yyyy, place"; a date that is not yyyy-MM-dd is kept as it is.
    QString dataSiLoculNasterii() const;
};

// One pupil of the matriculation register printout: the record and its cycle.
struct RegistruElevPdf
{
    DocumentComplet document;
    bool cuXIII = false;
    QString ciclu; // "primar", "gim" or "lic"; any other key is not printed
};
