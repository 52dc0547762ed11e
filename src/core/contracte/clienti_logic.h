#pragma once

#include "models/contracte_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The clients section's rules, without widgets: the list's filter, chips and card lines, the
// client form's CNP fill and body, and the staff refresh's result texts.
namespace contracte {

// The positions in `toti` of the clients shown, in order. The search keeps a client when the
// trimmed, lower-cased query is part of one of its texts (lower-cased too; the CNP as it
// stands). No diacritic folding.
QList<int> filtreazaClienti(const QList<Client> &toti, std::optional<TipPersoana> tip, const QString &cautare);

struct NumarClienti
{
    int toti = 0;
    int pj = 0;   // all minus the natural persons
    int pf = 0;
};
NumarClienti numaraClienti(const QList<Client> &toti);

// The card's second line: "CNP …" and the function (pf) or the CIF (pj), then locality and
// county, the non-empty ones joined with " • "; empty when there is none.
QString subtitluClient(const Client &client);

// What a complete CNP fills: the birth date when digits 2–7 (with the century of the first
// digit) form a real date, and "Bacău" for the county code 04 while the county is empty.
struct CompletareCnp
{
    std::optional<QString> dataNastere;   // yyyy-MM-dd
    std::optional<QString> judet;
};
CompletareCnp _autocompleteCnp(const QString &cnp, const QString &judetActual);

// A number as the form shows it: the shortest text, a whole number keeping one zero ("18.0").
QString textNumarClient(double valoare);
// A typed decimal with "," read as ".": none for an empty text; `ok` false when unreadable.
std::optional<double> citesteZecimalClient(const QString &text, bool *ok);
// Why a person's typed hours or salary is no number; empty when it reads (or is empty).
QString motivNumarClient(const QString &text);

// The client form's texts and choices as typed.
struct FormularClient
{
    std::optional<qint64> id;
    TipPersoana tip = TipPersoana::pj;
    QString denumire, cif, regCom, codClient, adresa, localitate, judet, tara, numeContact, telefon, email, banca,
        iban, note, cnp, ciSeria, ciNumar, ciEmitent, strada, codPostal, nationalitate, functie, cor, vechime, ore,
        salariu;
    std::optional<QString> dataNastere;
    std::optional<QString> ciDataEliberare;
    std::optional<GradDidactic> grad;

    // A client's values as the form starts with them (a new client: pj, "România", "Română").
    static FormularClient din(const std::optional<Client> &client);
};

// The record to send, or what stops the save.
struct CorpClient
{
    enum class Camp { niciunul, denumire, cnp, ore, salariu };
    std::optional<Client> client;
    QString eroare;
    Camp camp = Camp::niciunul;
};
CorpClient corpClient(const FormularClient &formular);

// The staff refresh's result dialog.
struct RezultatSync
{
    enum class Icon { succes, info, eroare };
    QString titlu;
    QString text;
    Icon icon = Icon::info;
};
RezultatSync rezultatFaraCadre();
RezultatSync rezultatSync(const QJsonObject &raspuns, int cadreTrimise);
RezultatSync rezultatEsecSync(const QString &mesaj);

} // namespace contracte
