/*
 * Prepares a numbered document from its record to its saved content and its file on the desktop. A
 * table of placeholders and values is built from the contract and the client, then applied to each
 * module's text. The signer block travels as one marked entry in the same list as the modules:
 * continutDeSalvat appends it and citesteContinut takes it out again, so both need the same keys.
 * Saving runs in two steps, content first and record second, and the result tells which of them
 * went through.
 */
#include "core/contracte/pregatire_text.h"

#include "core/contracte/liste_documente.h"
#include "core/contracte/platform_paths.h"
#include "core/contracte/raspuns_acceptat.h"
#include "core/contracte/set_module_liste.h"
#include "platform/system/app_error.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace contracte {

QString dataInFormat(const QString &stocat, const QString &format)
{
    // With "dd.MM.yyyy", "2026-03-10" gives "10.03.2026"; a text that is no date passes through,
    // so nothing the user stored disappears from the document.
    const std::optional<QDate> d = citesteDataIso(stocat);
    return d ? d->toString(format) : stocat;
}

QString dataSauLipsa(const std::optional<QString> &stocat, const QString &lipsa)
{
    return stocat ? dataInFormat(*stocat, u"dd.MM.yyyy"_s) : lipsa;
}

QString completeazaPlaceholdere(QString text, const QList<std::pair<QString, QString>> &tabel)
{
    // The table's order matters, because a value may itself hold a placeholder. In the contract's
    // table a title containing "{{moneda}}" still gets the currency, whose row comes later, while
    // "{{numar_contract}}" in a title ends as "[numar_contract]", its row having already run.
    for (const auto &[cheie, valoare] : tabel)
        text.replace(cheie, valoare);
    // \w would also take letters beyond ASCII; the names are ASCII only.
    static const QRegularExpression ramas(u"\\{\\{([A-Za-z0-9_]+)\\}\\}"_s);
    text.replace(ramas, u"[\\1]"_s);
    return text;
}

QString campClient(const std::optional<Client> &client, std::optional<QString> Client::*camp, const QString &lipsa)
{
    // The client is tested before the member pointer is applied to it. A field that is present but
    // empty is returned empty; `lipsa` stands in only for an absent one.
    return client && (*client).*camp ? *((*client).*camp) : lipsa;
}

QString adresaClient(const std::optional<Client> &client)
{
    if (!client)
        return kLipsaLung;
    QStringList parti;
    // Unlike campClient, empty parts are skipped too, so the joined address has no doubled or
    // trailing comma.
    for (const std::optional<QString> &p : {client->adresa, client->localitate, client->judet})
        if (p && !p->isEmpty())
            parti.append(*p);
    return parti.isEmpty() ? kLipsaLung : parti.join(u", "_s);
}

QList<std::pair<QString, QString>> tabelContract(const Contract &contract, const std::optional<Client> &client)
{
    // Two decimals with a point and no grouping, whatever the system's language: 1500 gives
    // "1500.00". A stored 0 is a value and gives "0.00", not the underscores.
    const QString valoare = contract.valoareTotala ? QString::number(*contract.valoareTotala, 'f', 2) : kLipsaValoare;
    return {
        {u"{{client_denumire}}"_s, client ? client->denumire : kLipsaLung},
        {u"{{client_cif}}"_s, campClient(client, &Client::cif, kLipsaCif)},
        {u"{{client_contact}}"_s, campClient(client, &Client::numeContact, kLipsaLung)},
        {u"{{client_adresa}}"_s, adresaClient(client)},
        {u"{{numar_contract}}"_s, contract.numarContract},
        {u"{{data_inregistrare}}"_s, dataSauLipsa(contract.dataInregistrare, kLipsaData)},
        {u"{{titlu_contract}}"_s, contract.titlu},
        {u"{{obiect_contract}}"_s, contract.categorieObiect.value_or(contract.titlu)},
        {u"{{data_inceput}}"_s, dataInFormat(contract.dataInceput, u"dd.MM.yyyy"_s)},
        {u"{{data_sfarsit}}"_s, dataSauLipsa(contract.dataSfarsit, kLipsaData)},
        {u"{{valoare_totala}}"_s, valoare},
        // The contract's one amount, not a monthly share.
        {u"{{valoare_lunara}}"_s, valoare},
        {u"{{moneda}}"_s, contract.moneda},
    };
}

QString inlocuiestePlaceholdere(const QString &text, const Contract &contract, const std::optional<Client> &client)
{
    return completeazaPlaceholdere(text, tabelContract(contract, client));
}

QString dataDocument(const Contract &contract, const QString &format)
{
    return dataInFormat(contract.dataInregistrare.value_or(contract.dataInceput), format);
}

QJsonObject intrareSemnatari(const Semnatari &s, const CheiSemnatari &chei)
{
    // The marker must stay the boolean true, since citesteContinut recognises the entry by that
    // alone.
    QJsonObject out{{u"_semnatari"_s, true},
                    {u"aplica_semnatura"_s, s.aplicaSemnatura},
                    {u"aplica_stampila"_s, s.aplicaStampila}};
    for (const auto &[cheie, text] : {std::pair{chei.prestator, s.prestator}, std::pair{chei.beneficiar, s.beneficiar},
                                      std::pair{chei.beneficiarFunctie, s.beneficiarFunctie}})
        if (!cheie.isEmpty())
            out.insert(cheie, text);
    return out;
}

QList<QJsonObject> continutDeSalvat(const QList<QJsonObject> &module, const Semnatari &s, const CheiSemnatari &chei)
{
    QList<QJsonObject> out = module;
    out.append(intrareSemnatari(s, chei));
    return out;
}

ContinutCitit citesteContinut(QList<QJsonObject> continut, const Semnatari &curent, const CheiSemnatari &chei)
{
    ContinutCitit out;
    for (qsizetype i = 0; i < continut.size(); ++i) {
        const QJsonObject e = continut.at(i);
        // Comparing with a JSON true leaves an entry marked 1 or "true" among the modules.
        if (e.value(u"_semnatari"_s) != QJsonValue(true))
            continue;
        Semnatari s = curent;
        // Each pair holds a pointer into `s`, so the assignment changes the block being built. A
        // key that is present with something other than a text gives an empty line, not the one
        // from `curent`.
        for (const auto &[cheie, linie] : {std::pair{chei.prestator, &s.prestator}, std::pair{chei.beneficiar, &s.beneficiar},
                                           std::pair{chei.beneficiarFunctie, &s.beneficiarFunctie}})
            if (!cheie.isEmpty() && e.contains(cheie))
                *linie = e.value(cheie).toString();
        s.aplicaSemnatura = e.value(u"aplica_semnatura"_s) == QJsonValue(true);
        s.aplicaStampila = e.value(u"aplica_stampila"_s) == QJsonValue(true);
        out.semnatari = s;
        // `e` is a copy, so removing the entry does not disturb it. The loop ends here because the
        // positions have shifted; a second marked entry would stay in the modules.
        continut.removeAt(i);
        break;
    }
    out.module = std::move(continut);
    return out;
}

QList<QJsonObject> moduleDinAtasate(const QList<QJsonObject> &atasate,
                                    const std::function<QString(const QString &)> &completeaza)
{
    QList<QJsonObject> out;
    out.reserve(atasate.size());
    // Each entry is built anew with three keys, so whatever else the attached one carried, its
    // "ordine" included, is not taken over; the list's order stands for it.
    for (const QJsonObject &m : atasate)
        out.append(QJsonObject{{u"titlu"_s, m.value(u"titlu"_s).toString()},
                               {u"continut"_s, completeaza(m.value(u"continut"_s).toString())},
                               {u"modul_id"_s, idModulAtasat(m)}});
    return out;
}

QString numeFisierDocument(const QString &prefix, const QString &numar, const QString &extensie)
{
    // "/" and what a Windows name cannot hold: a number never makes a path (a "\\" would
    // climb out, a ":" would write a hidden stream); dots, blanks and letters stay.
    static const QString refuzate = u"/\\:*?\"<>|"_s;
    QString sigur = numar;
    // Only the number is cleaned; the prefix and extension go in as given. "12/2026" with
    // "Contract_" and ".pdf" becomes "Contract_12_2026.pdf", the same name that "12:2026" would
    // give.
    for (QChar &c : sigur)
        if (refuzate.contains(c) || c.unicode() < 0x20)
            c = u'_';
    return prefix + sigur + extensie;
}

QString scrieInDesktop(const QString &numeFisier, const QByteArray &bytes)
{
    const QString cale = QDir(PlatformPaths::ensureDesktop()).filePath(numeFisier);
    QSaveFile fisier(cale);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure in any of
    // the three steps leaves an earlier document as it was. A short write counts as a failure.
    if (!fisier.open(QIODevice::WriteOnly) || fisier.write(bytes) != bytes.size() || !fisier.commit())
        throw AppError(u"Fișierul nu a putut fi scris: "_s + cale + u" ("_s + fisier.errorString() + u')');
    return cale;
}

Contract contractDupaSalvare(Contract contract, bool aplicaSemnatura)
{
    contract.aplicaSemnatura = aplicaSemnatura;
    // Only a draft is promoted; another status, such as "expirat", is sent back unchanged.
    if (contract.status == u"draft")
        contract.status = u"activ"_s;
    return contract;
}

// Both functions are taken by value so that the coroutine's frame owns them; a reference could
// dangle once the coroutine is suspended.
QCoro::Task<RezultatSalvare> salveazaApoiActualizeaza(std::function<QCoro::Task<QJsonObject>()> salveaza,
                                                      std::function<QCoro::Task<QJsonObject>()> actualizeaza)
{
    RezultatSalvare out;
    const QJsonObject salvat = co_await salveaza();
    if (salvat.value(u"success"_s) != QJsonValue(true)) {
        const QString mesaj = salvat.value(u"message"_s).toString();
        out.mesaj = mesaj.isEmpty() ? u"Eroare la salvare"_s : mesaj;
        co_return out;
    }
    // Set before the update runs, so a refused update still reports the content as saved, with the
    // refusal's text in `eroareActualizare`.
    out.salvat = true;
    const QJsonObject actualizat = co_await actualizeaza();
    if (contracte::acceptat(actualizat))
        out.actualizat = true;
    else
        out.eroareActualizare = contracte::textRefuz(actualizat);
    co_return out;
}

} // namespace contracte
