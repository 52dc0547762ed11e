/*
 * Prepares the contracts list for display and carries out the duplication of a contract. For the
 * list, each contract becomes a neutral row, the shared filter picks and orders row positions, and
 * these are mapped back to contracts. For a duplicate, `corpDuplicat` makes the body, and
 * `duplicaContract` passes the contract calls to `duplicaDocument`, which adds the record, reads
 * the source's module links and sets them on the new one.
 */
#include "core/contracte/contracte_list_logic.h"

#include "core/contracte/contracte_service.h"
#include "core/contracte/liste_documente.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace contracte {

QString statusReal(const Contract &c, QDate azi)
{
    return _statusReal(c.status, c.dataSfarsit, azi);
}

bool esteLunar(const Contract &c)
{
    return c.tipPeriodicitate == u"lunar";
}

QList<RandListaDocumente> randuriContracte(const QList<Contract> &toate, QDate azi)
{
    QList<RandListaDocumente> randuri;
    randuri.reserve(toate.size());
    for (const Contract &c : toate) {
        // One row per contract, in the same order: row i stands for contract i, and
        // `contracteFiltrate` depends on it.
        RandListaDocumente r;
        r.statusReal = statusReal(c, azi);
        r.lunar = esteLunar(c);
        r.texteCautare = {c.titlu, c.numarContract, c.clientDenumire.value_or(QString()),
                          c.categorieObiect.value_or(QString()), c.categorieTip.value_or(QString())};
        // The registration date orders the list; a contract without one is ordered by its start
        // date.
        r.cheieData = c.dataInregistrare.value_or(c.dataInceput);
        r.numar = c.numarContract;
        randuri.append(std::move(r));
    }
    return randuri;
}

QList<Contract> contracteFiltrate(const QList<Contract> &toate, const QList<RandListaDocumente> &randuri,
                                  const QString &filtru, const QString &cautare)
{
    // These are positions in `randuri`, used below on `toate`, so both lists must come from the
    // same load. A result of {2, 0} shows the third contract, then the first.
    const QList<int> alesi = filtreazaSiOrdoneaza(randuri, filtru, cautare);
    // Reserved: a growing list of contracts copied each one again at every step, at every keystroke.
    QList<Contract> out;
    out.reserve(alesi.size());
    for (int i : alesi)
        out.append(toate.at(i));
    return out;
}

QList<Contract> contracteFiltrate(const QList<Contract> &toate, const QString &filtru, const QString &cautare,
                                  QDate azi)
{
    return contracteFiltrate(toate, randuriContracte(toate, azi), filtru, cautare);
}

Contract corpDuplicat(const Contract &s, const QString &numar, QDate inregistrare, QDate inceput,
                      std::optional<QDate> sfarsit)
{
    Contract c;
    c.clientId = s.clientId;
    c.categorieId = s.categorieId;
    c.numarContract = numar.trimmed();
    c.titlu = s.titlu;
    c.dataInregistrare = inregistrare.toString(Qt::ISODate);
    c.dataInceput = inceput.toString(Qt::ISODate);
    // Needs an end date on both sides: a source without one gives a duplicate without one, even if
    // the dialog supplied a date.
    if (s.dataSfarsit && sfarsit)
        c.dataSfarsit = sfarsit->toString(Qt::ISODate);
    c.tipPeriodicitate = s.tipPeriodicitate;
    c.regenerareAutomata = s.regenerareAutomata;
    // Taken from the new start date, not the source's: a start on 2025-03-15 gives month 3 and
    // year 2025.
    c.lunaRegenerare = inceput.month();
    c.anRegenerare = inceput.year();
    c.valoareTotala = s.valoareTotala;
    c.moneda = s.moneda;
    c.status = u"draft"_s;
    c.observatii = s.observatii;
    c.aplicaSemnatura = false;
    return c;
}

std::optional<QList<QJsonObject>> legaturiModule(const QJsonObject &raspuns)
{
    // None means that the read failed, an empty list that the source has no modules;
    // `duplicaDocument` reports only the first as a problem.
    if (raspuns.value(u"success"_s) != QJsonValue(true) || !raspuns.value(u"data"_s).isArray())
        return std::nullopt;
    QList<QJsonObject> out;
    for (const QJsonValue &v : raspuns.value(u"data"_s).toArray()) {
        const QJsonObject o = v.toObject();
        // "modul_id" wins, and "id" is used when it is missing or null; a missing or null order
        // becomes 0. So {"id": 7, "ordine": null} gives {"modul_id": 7, "ordine": 0}.
        const QJsonValue modul = o.contains(u"modul_id"_s) && !o.value(u"modul_id"_s).isNull() ? o.value(u"modul_id"_s)
                                                                                             : o.value(u"id"_s);
        const QJsonValue ordine = o.contains(u"ordine"_s) && !o.value(u"ordine"_s).isNull() ? o.value(u"ordine"_s)
                                                                                          : QJsonValue(0);
        out.append(QJsonObject{{u"modul_id"_s, modul}, {u"ordine"_s, ordine}});
    }
    return out;
}

std::optional<qint64> idContractNou(const QJsonObject &raspuns)
{
    const QJsonValue data = raspuns.value(u"data"_s);
    QJsonValue id = data.isObject() ? data.toObject().value(u"id"_s) : QJsonValue();
    // Reached also when "data" is not an object, since the id is then null: {"success": true,
    // "id": 41} gives 41.
    if (id.isNull() || id.isUndefined())
        id = raspuns.value(u"id"_s);
    return contracte_json::intreg(id);
}

QCoro::Task<RezultatDuplicare> duplicaDocument(OperatiiDuplicare operatii, std::optional<qint64> sursaId)
{
    RezultatDuplicare r;
    const QJsonObject adaugat = co_await operatii.adauga();
    if (adaugat.value(u"success"_s) != QJsonValue(true)) {
        const QString mesaj = adaugat.value(u"message"_s).toString();
        r.mesaj = mesaj.isEmpty() ? u"Eroare la duplicare"_s : mesaj;
        co_return r;
    }
    // The new record exists from here on, so later trouble with the modules only clears
    // `moduleCopiate` and leaves the duplication a success.
    r.succes = true;
    if (!sursaId) {
        r.moduleCopiate = false;
        co_return r;
    }
    const qint64 sursa = *sursaId;
    const QJsonObject citite = co_await operatii.citesteModule(sursa);
    const std::optional<QList<QJsonObject>> legaturi = legaturiModule(citite);
    if (!legaturi) {
        r.moduleCopiate = false;
        co_return r;
    }
    // Nothing to copy counts as copied. Tested before the new id, which is not needed in this
    // case.
    if (legaturi->isEmpty())
        co_return r;
    const std::optional<qint64> idNou = idContractNou(adaugat);
    // The record was added but its id cannot be told from the reply, so there is nothing to attach
    // the modules to.
    if (!idNou) {
        r.moduleCopiate = false;
        co_return r;
    }
    const qint64 id = *idNou;
    const QList<QJsonObject> module = *legaturi;
    const QJsonObject setat = co_await operatii.seteazaModule(id, module);
    r.moduleCopiate = setat.value(u"success"_s) == QJsonValue(true);
    co_return r;
}

QCoro::Task<RezultatDuplicare> duplicaContract(Contract corp, std::optional<qint64> sursaId)
{
    OperatiiDuplicare operatii;
    // Holds its own copy of the body. The operations are moved into the coroutine's frame, so that
    // copy lives until the last step is done.
    operatii.adauga = [corp] { return ContracteService::addContract(corp); };
    operatii.citesteModule = &ContracteService::getContractModule;
    operatii.seteazaModule = &ContracteService::setContractModule;
    co_return co_await duplicaDocument(std::move(operatii), sursaId);
}

} // namespace contracte
