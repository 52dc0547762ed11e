#pragma once

#include "foundation/json_ordonat.h"

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;

// Records of tests and questionnaires, each read from one object of the questionnaire
// scripts' replies. `fromJson` never fails on a missing key or a scalar of the wrong kind
// (each field has its default); a list key ("optiuni", "variante") that is not a list of
// objects throws `ApiRaspunsInvalid`.
//
// Two value sets recur: the questionnaire type "tip_chestionar" ("test_cunostinte", the
// default, or "satisfactie") and the question kind "tip_intrebare" ("radio", the default,
// "checkbox", and in the editor "radio_text", "text", "numeric").

inline constexpr char16_t kTipTest[] = u"test_cunostinte";
inline constexpr char16_t kTipSatisfactie[] = u"satisfactie";

// One questionnaire of the library, without its questions.
struct Chestionar
{
    int id = 0;
    QString disciplina;
    QString capitol;
    QString titlu;
    std::optional<QString> descriere;
    QString creat_la;
    int nr_intrebari = 0;   // "nr_intrebari", else "numar_intrebari"

    static Chestionar fromJson(const QJsonObject &json);
    bool operator==(const Chestionar &) const = default;
};

// One option of a stored question.
struct OptiuneDB
{
    int id = 0;
    QString eticheta;
    bool este_corecta = false;
    bool are_imagine = false;
    std::optional<QString> optiune_imagine_mime;
    bool necesita_text = false;
    std::optional<double> punctaj_satisfactie;
    std::optional<QString> valoare;

    static OptiuneDB fromJson(const QJsonObject &json);
    bool operator==(const OptiuneDB &) const = default;
};

// One stored question of a questionnaire.
struct IntrebareDB
{
    int id = 0;
    QString enunt;
    QString tip_intrebare = QStringLiteral("radio");
    int ordinea = 0;
    double punctaj_intrebare = 1.0;
    bool are_imagine = false;
    std::optional<QString> enunt_imagine_mime;
    QList<OptiuneDB> optiuni;

    static IntrebareDB fromJson(const QJsonObject &json);
    bool operator==(const IntrebareDB &) const = default;
};

// One launch of a questionnaire to pupils; date-times as the server wrote them.
struct Trimitere
{
    int id = 0;
    int chestionar_id = 0;
    QString titlu_afisat;
    std::optional<QString> nota_profesor;
    QString incepe_la;
    QString expira_la;
    std::optional<QString> parola;
    QString creat_la;
    QString chestionar_titlu;
    QString tip_chestionar = QString::fromUtf16(kTipTest);
    int nr_destinatari = 0;
    int nr_lucrari_trimise = 0;
    bool este_activa = false;
    std::optional<QString> pdf_martor;
    std::optional<QString> clase;
    int anull = 0;
    std::optional<QString> an_scolar;
    QList<int> unitati_ids;   // from a comma-separated text, ids above 0 only
    QString unitati_nume;

    static Trimitere fromJson(const QJsonObject &json);
    bool operator==(const Trimitere &) const = default;
};

// A class (or group) a questionnaire may be launched to.
struct ClasaLansare
{
    int id_clase = 0;
    int anull = 0;
    int id_unit_sc = 0;
    int id_judet = 0;
    int id_clasa = 0;
    QString nume_clasa;
    int nr_elevi = 0;
    QString nume_unitate;
    bool selectata = false;   // the new launch's tick; never read nor written

    static ClasaLansare fromJson(const QJsonObject &json);
    // "id_clase", "id_clasa", "anull", "id_unit_sc", "id_judet".
    JsonOrdonat toJson() const;
    bool operator==(const ClasaLansare &) const = default;
};

// One answer variant of an AI-drafted question.
struct VariantaAI
{
    QString text;
    bool are_formula = false;
    QString formula_latex;
    bool este_corecta = false;
    std::optional<double> punctaj_satisfactie;

    static VariantaAI fromJson(const QJsonObject &json);
    // Flags as JSON booleans; "punctaj_satisfactie" only when there is one.
    JsonOrdonat toJson() const;
    bool operator==(const VariantaAI &) const = default;
};

// One question drafted by the server's AI, held by the creation screen until it is saved.
struct IntrebareAI
{
    QString enunt;
    bool are_formula = false;
    QString formula_latex;
    bool necesita_diagrama = false;
    QString descriere_diagrama;
    QString svg_diagrama;
    QString tip_intrebare = QStringLiteral("radio");
    double punctaj = 1.0;
    QList<VariantaAI> variante;

    static IntrebareAI fromJson(const QJsonObject &json);
    // "punctaj" as a real (1.0), the variants in order.
    JsonOrdonat toJson() const;
    bool operator==(const IntrebareAI &) const = default;
};
