#pragma once

#include "models/contracte_models.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

// How a numbered document's text is prepared: the placeholders filled from its record, the
// signer entry kept beside the modules, the file it is written to and the save followed by
// the record's update. Contracts use all of it; letters and minutes reuse the pieces.
namespace contracte {

inline const QString kLipsaLung = QStringLiteral("____________________");   // 20
inline const QString kLipsaCif = QStringLiteral("_________");               // 9
inline const QString kLipsaValoare = QStringLiteral("________");            // 8
inline const QString kLipsaData = QStringLiteral("____.____.________");

// A stored "yyyy-MM-dd" date (a time after it ignored) in `format`; the stored text as it is
// when it is not a date.
QString dataInFormat(const QString &stocat, const QString &format);
// The same for an optional date, `lipsa` when there is none.
QString dataSauLipsa(const std::optional<QString> &stocat, const QString &lipsa);

// Each (placeholder, value) of `tabel` in its order, every occurrence, then every remaining
// {{name}} as [name]. Each step works on what the earlier ones left.
QString completeazaPlaceholdere(QString text, const QList<std::pair<QString, QString>> &tabel);
// The client's "adresa", "localitate" and "judet" that are there, joined by ", "; 20
// underscores when none is (or there is no client).
QString adresaClient(const std::optional<Client> &client);
// The contract's table: client, number, dates as dd.MM.yyyy, title, object, value, currency.
QList<std::pair<QString, QString>> tabelContract(const Contract &contract, const std::optional<Client> &client);
QString inlocuiestePlaceholdere(const QString &text, const Contract &contract, const std::optional<Client> &client);

// The document's date: the registration date, else the start date, in `format`.
QString dataDocument(const Contract &contract, const QString &format);

// The signature block: its three lines and the two switches.
struct Semnatari
{
    QString prestator = QStringLiteral("PRESTATORUL DE SERVICII INFORMATICE,");
    QString beneficiar;
    QString beneficiarFunctie = QStringLiteral("Director,");
    bool aplicaSemnatura = false;
    bool aplicaStampila = false;

    bool operator==(const Semnatari &) const = default;
};

// The keys the block's lines are kept under in the signer entry; a line with an empty key is
// not part of that kind's block (a letter has only a name and a function).
struct CheiSemnatari
{
    QString prestator = QStringLiteral("prestator");
    QString beneficiar = QStringLiteral("beneficiar");
    QString beneficiarFunctie = QStringLiteral("beneficiar_functie");
};

// The entry appended to the saved content: "_semnatari" true and the block.
QJsonObject intrareSemnatari(const Semnatari &s, const CheiSemnatari &chei = {});
// The saved list: the modules as edited, then the signer entry.
QList<QJsonObject> continutDeSalvat(const QList<QJsonObject> &module, const Semnatari &s,
                                    const CheiSemnatari &chei = {});

// Saved content as read back: the modules in their stored order and, when the content had a
// signer entry (the first marked "_semnatari" true), the block it gives. A line the entry
// lacks keeps `curent`'s; a switch is on only for the boolean true.
struct ContinutCitit
{
    QList<QJsonObject> module;
    std::optional<Semnatari> semnatari;
};
ContinutCitit citesteContinut(QList<QJsonObject> continut, const Semnatari &curent, const CheiSemnatari &chei = {});

// The editable entries built from the attached modules: "titlu", "continut" filled by
// `completeaza`, "modul_id" (its "modul_id", else its "id").
QList<QJsonObject> moduleDinAtasate(const QList<QJsonObject> &atasate,
                                    const std::function<QString(const QString &)> &completeaza);

// "Contract_" and the number with "/", the characters a Windows file name refuses and control
// characters as "_", then the extension: never a path, never outside the folder it is written to.
QString numeFisierDocument(const QString &prefix, const QString &numar, const QString &extensie);
// Writes the bytes to that name on the desktop (replacing an earlier file); the path written.
// Throws AppError when it cannot.
QString scrieInDesktop(const QString &numeFisier, const QByteArray &bytes);

// The record sent after a content save: the signature switch, and "draft" becoming "activ".
Contract contractDupaSalvare(Contract contract, bool aplicaSemnatura);

// A content save followed by the record's update.
struct RezultatSalvare
{
    bool salvat = false;
    QString mesaj;                             // the refusal's message when not saved
    std::optional<QString> eroareActualizare;  // saved, but the update was refused
    bool actualizat = false;
};
// Saves; only when that succeeded, runs the update and examines its reply.
QCoro::Task<RezultatSalvare> salveazaApoiActualizeaza(std::function<QCoro::Task<QJsonObject>()> salveaza,
                                                      std::function<QCoro::Task<QJsonObject>()> actualizeaza);
inline const QString kPrefixActualizareEsuata = QStringLiteral("Conținut salvat, dar contractul nu a fost actualizat: ");
// A field of an optional client, `lipsa` without the client or the field.
QString campClient(const std::optional<Client> &client, std::optional<QString> Client::*camp, const QString &lipsa);

} // namespace contracte
