#pragma once

#include "core/contracte/contracte_list_logic.h"
#include "core/contracte/liste_documente.h"
#include "models/contracte_models.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The letters' and minutes' list, duplicate and form rules (the shared ones are in
// liste_documente.h).
namespace contracte {

QRgb culoareStatusAdresa(const QString &status);
QRgb culoareStatusPv(const QString &status);

// A letter's or minute's search key, status and order (`filtreazaSiOrdoneaza`).
RandListaDocumente randAdresa(const Adresa &a);
RandListaDocumente randPv(const ProcesVerbal &p);
// The records shown for a status ("toate": all) and a search text: the newest date first,
// equal dates by `_compareNumar`.
QList<Adresa> adreseFiltrate(const QList<Adresa> &toate, const QString &filtru, const QString &cautare);
QList<ProcesVerbal> proceseVerbaleFiltrate(const QList<ProcesVerbal> &toate, const QString &filtru,
                                           const QString &cautare);

// A card's lines below the title.
QString linie2Adresa(const Adresa &a);   // number • date
QString linie3Adresa(const Adresa &a);   // client, else recipient
QString linie2Pv(const ProcesVerbal &p); // number • client
QString linie3Pv(const ProcesVerbal &p); // date [• Contract number]

// A minutes duplicate's reference period and date. With both month and year known the month
// moves on (December into January of the next year) and the date keeps the source's day,
// the new month's last day when it lacks it; otherwise the period is copied and the date is
// today.
struct PerioadaDuplicatPv
{
    std::optional<qint64> luna;
    std::optional<qint64> an;
    QDate data;
    bool incrementata = false;
};
PerioadaDuplicatPv propunePerioadaPv(const ProcesVerbal &sursa, QDate azi);
// "Perioadă referință: luna 2 / 2025 (auto-incrementat)".
QString textPerioadaPv(const PerioadaDuplicatPv &p);

// The duplicates sent: the source's data, the dialog's number (trimmed) and date, a draft
// without signature and id.
Adresa corpDuplicatAdresa(const Adresa &sursa, const QString &numar, QDate data);
ProcesVerbal corpDuplicatPv(const ProcesVerbal &sursa, const QString &numar, QDate data,
                            const PerioadaDuplicatPv &perioada);

// The choosers' options.
QList<Client> clientiOferitiDocument(const QList<Client> &clienti, const QString &cautare);
QList<CategorieContract> categoriiOferiteDocument(const QList<CategorieContract> &categorii, const QString &cautare);
// Only the chosen client's contracts while one is chosen, then those whose number or title
// holds the text.
QList<Contract> contracteOferitePv(const QList<Contract> &contracte, std::optional<qint64> clientId,
                                   const QString &cautare);
QString etichetaContractPv(const Contract &c);   // "number — title"

// Which of a form's choice lists the back office gave. A stored link into a list that could not
// be read is kept as the record names it, so that a save does not erase it.
struct ListeCititeDocument
{
    bool clienti = true;
    bool categorii = true;
    bool contracte = true;
};

// The forms as typed and chosen.
struct FormularAdresa
{
    std::optional<Adresa> editat;
    QString numar, subiect, destinatar, observatii;
    QDate data;
    QString status = QStringLiteral("draft");
    std::optional<Client> client;
    std::optional<CategorieContract> categorie;

    // An edited letter's fields, its client and category looked up by id (none when gone), an
    // unreadable date as today.
    static FormularAdresa din(const std::optional<Adresa> &adresa, const QList<Client> &clienti,
                              const QList<CategorieContract> &categorii, QDate azi, ListeCititeDocument citite = {});
};

struct FormularPv
{
    std::optional<ProcesVerbal> editat;
    QString numar, titlu, valoare, observatii, an;
    QDate data;
    std::optional<qint64> luna;
    QString moneda = QStringLiteral("RON");
    QString status = QStringLiteral("draft");
    std::optional<Client> client;
    std::optional<CategorieContract> categorie;
    std::optional<Contract> contract;

    static FormularPv din(const std::optional<ProcesVerbal> &pv, const QList<Client> &clienti,
                          const QList<CategorieContract> &categorii, const QList<Contract> &contracte, QDate azi,
                          ListeCititeDocument citite = {});
};

// Picking a client fills the free-text recipient only while it is empty.
void alegeClientAdresa(FormularAdresa &f, const Client &client);

// The field keys of the forms' messages.
namespace camp_document {
inline constexpr char16_t numar[] = u"numar";
inline constexpr char16_t titlu[] = u"titlu";
inline constexpr char16_t client[] = u"client_id";
inline constexpr char16_t valoare[] = u"valoare_totala";
inline constexpr char16_t an[] = u"an";
} // namespace camp_document

// The record to send, or the messages under the fields. An edited record keeps its id and
// its signature flag; a new one sends false.
struct CorpAdresa
{
    std::optional<Adresa> adresa;
    QMap<QString, QString> erori;
};
CorpAdresa corpAdresa(const FormularAdresa &f);
struct CorpPv
{
    std::optional<ProcesVerbal> pv;
    QMap<QString, QString> erori;
};
CorpPv corpPv(const FormularPv &f);
// The year field: a whole number, else none.
std::optional<qint64> anReferinta(const QString &text);

} // namespace contracte
