#pragma once

#include "models/contracte_models.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The contract form's rules, without widgets: its values on opening, the search of its three
// pickers, the person client's prefill and the body it sends.
namespace contracte {

struct FormularContract
{
    std::optional<Contract> editat;
    QString numar, titlu, observatii, valoare;
    std::optional<Client> client;
    std::optional<CategorieContract> categorie;
    QDate dataInregistrare;
    QDate dataInceput;
    std::optional<QDate> dataSfarsit;
    QString periodicitate = QStringLiteral("anual");
    bool regenerare = false;
    QString moneda = QStringLiteral("RON");
    QString status = QStringLiteral("draft");
    // Employment section.
    QString nrRegistru;
    std::optional<QDate> dataRegistru;
    std::optional<TipDurata> durata;
    std::optional<TipNorma> norma;
    QString ore, salariu, sporRural, sporSuprasolicitare, dirigentie, normaHrana, concediu, locMunca;
    // Inspection section.
    std::optional<Client> cadru;
    std::optional<TipInspectie> tipInspectie;
    std::optional<GradVizat> gradVizat;
    QString sesiune, nrOre, tarif;

    // A new contract: registered and starting today.
    static FormularContract nou(QDate azi);
    // An edited one; its client, category and teacher are looked up by id (unchosen when gone),
    // missing or unreadable registration and start dates become today.
    // Lists that could not be read keep the contract's stored links (see `clientDinLegatura`).
    static FormularContract din(const Contract &contract, const QList<Client> &clienti,
                                const QList<CategorieContract> &categorii, QDate azi, bool clientiCititi = true,
                                bool categoriiCitite = true);
};

// A record's stored link while its list could not be read: the id, named as the server joined
// it, so that a save sends the link back instead of erasing it. None without an id.
std::optional<Client> clientDinLegatura(std::optional<qint64> id, const std::optional<QString> &denumire);
std::optional<CategorieContract> categorieDinLegatura(std::optional<qint64> id, const std::optional<QString> &tip,
                                                      const std::optional<QString> &obiect);

bool _afiseazaSectiuneCIM(const FormularContract &f);
bool _afiseazaSectiuneInspectie(const FormularContract &f);

// A person client fills the empty hours and salary and, while the title is empty, titles it
// "<job> – <name>".
void prefillClient(FormularContract &f, const Client &client);

// The pickers' options and texts.
QList<Client> filtreazaClientiContract(const QList<Client> &clienti, const QString &cautare);
QList<CategorieContract> filtreazaCategoriiContract(const QList<CategorieContract> &categorii, const QString &cautare);
QList<Client> _clientiPF(const QList<Client> &clienti);   // persons with a CNP
QList<Client> filtreazaCadre(const QList<Client> &cadre, const QString &cautare);
QString etichetaClientContract(const Client &c);      // "Name (CIF)"
QString subtitluClientContract(const Client &c);      // "CIF • locality • county"
QString etichetaCadru(const Client &c);               // "Name (CNP …)"
QString subtitluCadru(const Client &c);               // "CNP … · job"

// The field keys of the form's messages.
namespace camp_contract {
inline constexpr char16_t numar[] = u"numar_contract";
inline constexpr char16_t titlu[] = u"titlu";
inline constexpr char16_t client[] = u"client_id";
} // namespace camp_contract

// The record to send, or the messages to show under the fields (keyed by the body's key).
struct CorpContract
{
    std::optional<Contract> contract;
    QMap<QString, QString> erori;
};
CorpContract corpContract(const FormularContract &f);
// Why a typed number of the form is none ("Număr invalid"); empty for a number or an empty
// field. A whole-number field takes no decimals.
QString motivNumarContract(const QString &text, bool zecimale);

// Drop-down entries: (label, value).
struct OptiuneContract
{
    QString label;
    QString valoare;
};
QList<OptiuneContract> optiuniPeriodicitate();
QList<OptiuneContract> optiuniMoneda();
QList<OptiuneContract> optiuniStatus();
// The entries with a stored value they lack added at the end, shown as itself.
QList<OptiuneContract> cuValoareStocata(QList<OptiuneContract> optiuni, const QString &stocata);

} // namespace contracte
