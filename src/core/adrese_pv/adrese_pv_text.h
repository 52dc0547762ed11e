#pragma once

#include "core/contracte/contract_pdf.h"
#include "core/contracte/pregatire_text.h"
#include "models/contracte_models.h"
#include "platform/pdf/pdf_document.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A letter's and a minutes' own text: their detail rows, placeholder tables, dates, signer
// blocks, the record sent after a content save and their PDFs. What they share with
// contracts is in pregatire_text.h and contract_pdf.h.
namespace contracte {

// The "Detalii" tab's rows (label, value) in their order.
QList<std::pair<QString, QString>> randuriDetaliiAdresa(const Adresa &a);
QList<std::pair<QString, QString>> randuriDetaliiPv(const ProcesVerbal &p);

// The letter's: client, recipient (either standing in for the other), number, subject, date.
QList<std::pair<QString, QString>> tabelAdresa(const Adresa &a, const std::optional<Client> &client);
QString inlocuiestePlaceholdereAdresa(const QString &text, const Adresa &a, const std::optional<Client> &client);
// The minutes': client, number, title, date, the reference period (only with both month and
// year), contract, value with two decimals, currency.
QList<std::pair<QString, QString>> tabelProcesVerbal(const ProcesVerbal &p, const std::optional<Client> &client);
QString inlocuiestePlaceholderePv(const QString &text, const ProcesVerbal &p, const std::optional<Client> &client);

// The date on the sheet and in the Word document: dd.MM.yyyy for a letter, dd-MM-yyyy for
// minutes; the stored text when it is not a date.
QString formatDataAdresa(const Adresa &a);
QString formatDataPv(const ProcesVerbal &p);

// Who the letter goes to, on the sheet and in the PDF: its recipient, else the client's name.
QString destinatarAdresa(const Adresa &a, const std::optional<Client> &client);
// The Word document's beneficiary: the client's name, else (a letter) the recipient.
std::optional<QString> beneficiarWordAdresa(const Adresa &a, const std::optional<Client> &client);

// A letter's block is a signer's function and name (kept as "functie" and "semnatar"); its
// name travels as `beneficiar`, its function as `beneficiarFunctie`.
inline const CheiSemnatari kCheiSemnatariAdresa{QString(), QStringLiteral("semnatar"), QStringLiteral("functie")};
Semnatari semnatariInitialeAdresa(const Adresa &a);
Semnatari semnatariInitialePv(const ProcesVerbal &p, const std::optional<Client> &client);

// The records sent after a content save: the signature switch; a draft minutes becomes
// "finalizat", a letter keeps its status.
Adresa adresaDupaSalvare(Adresa a, bool aplicaSemnatura);
ProcesVerbal pvDupaSalvare(ProcesVerbal p, bool aplicaSemnatura);

inline const QString kPrefixActualizareAdresa = QStringLiteral("Conținut salvat, dar adresa nu a fost actualizată: ");
inline const QString kPrefixActualizarePv =
    QStringLiteral("Conținut salvat, dar procesul verbal nu a fost actualizat: ");

// What a letter's or a minutes' PDF is made of.
struct DocumentPdfAdresaPv
{
    QString numar;
    QString data;                 // dd.MM.yyyy
    QString titlu;                // the letter's subject, the minutes' title
    QString destinatar;           // a letter's
    QList<QJsonObject> module;    // "titlu", "continut"
    Semnatari semnatari;
    std::optional<QByteArray> semnatura;
    std::optional<QByteArray> stampila;
    std::optional<pdf::Fonts> fonturi;
};

// A letter: 50 pt margins, no heading; the recipient and number row, the subject, the
// modules and the signer's block at the right.
void construiestePdfAdresa(pdf::Document &doc, const DocumentPdfAdresaPv &d);
// Minutes: 45/35 pt margins, "PV nr. " from page 2; the title, the modules, a rule and the
// provider's and beneficiary's columns, the box on the provider's side.
void construiestePdfPv(pdf::Document &doc, const DocumentPdfAdresaPv &d);
QByteArray genereazaPdfAdresa(const DocumentPdfAdresaPv &d);
QByteArray genereazaPdfPv(const DocumentPdfAdresaPv &d);

} // namespace contracte
