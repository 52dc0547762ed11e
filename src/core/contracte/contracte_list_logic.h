#pragma once

#include "core/contracte/liste_documente.h"
#include "models/contracte_models.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

// The contracts list's rules over its records (the shared ones are in liste_documente.h).
namespace contracte {

QString statusReal(const Contract &contract, QDate azi);
bool esteLunar(const Contract &contract);
// The contracts shown for a chip's key and a search text, in their order.
QList<Contract> contracteFiltrate(const QList<Contract> &toate, const QString &filtru, const QString &cautare,
                                  QDate azi);
// Each contract's status, search texts and order keys as of `azi`: made once per list, not at
// every keystroke.
QList<RandListaDocumente> randuriContracte(const QList<Contract> &toate, QDate azi);
// The same choice over keys made by `randuriContracte` from `toate`.
QList<Contract> contracteFiltrate(const QList<Contract> &toate, const QList<RandListaDocumente> &randuri,
                                  const QString &filtru, const QString &cautare);

// The duplicate sent: the source's client, category, title, periodicity, renewal flag, value,
// currency and remarks, the dialog's number (trimmed) and dates, its month and year as the
// renewal's; a draft without signature, employment or inspection data.
Contract corpDuplicat(const Contract &sursa, const QString &numar, QDate inregistrare, QDate inceput,
                      std::optional<QDate> sfarsit);

// The module links of a "get_module" reply in their order; none when the read failed.
std::optional<QList<QJsonObject>> legaturiModule(const QJsonObject &raspuns);
// The new contract's id of an "add" reply: "data"."id", else the top-level "id".
std::optional<qint64> idContractNou(const QJsonObject &raspuns);

struct RezultatDuplicare
{
    bool succes = false;
    QString mesaj;                 // the failure's text
    bool moduleCopiate = true;     // false when the source's modules could not be carried over
};
// Sends the duplicate, then copies the source's modules onto it.
QCoro::Task<RezultatDuplicare> duplicaContract(Contract corp, std::optional<qint64> sursaId);

// Sends a duplicate with `adauga`, then copies the source's modules onto it through the
// kind's "get_module" and "set_module".
struct OperatiiDuplicare
{
    std::function<QCoro::Task<QJsonObject>()> adauga;
    std::function<QCoro::Task<QJsonObject>(qint64)> citesteModule;
    std::function<QCoro::Task<QJsonObject>(qint64, QList<QJsonObject>)> seteazaModule;
};
QCoro::Task<RezultatDuplicare> duplicaDocument(OperatiiDuplicare operatii, std::optional<qint64> sursaId);


} // namespace contracte
