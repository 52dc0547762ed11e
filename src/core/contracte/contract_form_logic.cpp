/*
 * Carries a contract into the form and back. `FormularContract::nou` and `din` fill the form,
 * `prefillClient` adds a chosen person's values to it, the filters and labels serve its pickers,
 * and `corpContract` turns it into the record to send or a map of errors. The chosen category
 * decides, through `_afiseazaSectiuneCIM` and `_afiseazaSectiuneInspectie`, which optional fields
 * are read and sent. Decimals use the text form of the clients' form, so both forms accept the
 * same typing.
 */
#include "core/contracte/contract_form_logic.h"

#include "core/contracte/liste_alegere.h"
#include "core/contracte/clienti_logic.h"
#include "core/contracte/liste_documente.h"

using namespace Qt::StringLiterals;

namespace contracte {

namespace {

QString textRealFormContract(const std::optional<double> &v)
{
    return v ? textNumarClient(*v) : QString();
}

QString textIntregFormContract(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QString();
}

std::optional<QString> textSauNimicFormContract(const QString &t)
{
    const QString s = t.trimmed();
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

// Reads the typed numbers, each message keyed by the body's key.
struct CititorNumereContract
{
    // The caller's own map, not a copy: the reader must not outlive it, and the reads must be over
    // before the map is tested for emptiness.
    QMap<QString, QString> &erori;

    std::optional<double> zecimal(const QString &text, const QString &cheie)
    {
        bool ok = true;
        const std::optional<double> v = citesteZecimalClient(text, &ok);
        // Unreadable text gives none and an entry, blank text none and no entry; the map is what
        // tells them apart. `intreg` keeps the same rule.
        if (!ok)
            erori.insert(cheie, motivNumarContract(text, true));
        return v;
    }

    std::optional<qint64> intreg(const QString &text, const QString &cheie)
    {
        // The reason is asked for first, so the conversion below runs only on text already known
        // to read.
        const QString motiv = motivNumarContract(text, false);
        if (!motiv.isEmpty())
            erori.insert(cheie, motiv);
        const QString t = text.trimmed();
        return t.isEmpty() || !motiv.isEmpty() ? std::nullopt : std::optional<qint64>(t.toLongLong());
    }
};

QString isoFormContract(QDate d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

QString motivNumarContract(const QString &text, bool zecimale)
{
    // With `zecimale` false a decimal part is refused: "21" passes, while "21,5" and "21.0" get
    // the message. Blank text passes in both modes, since a number left out is no error.
    bool ok = true;
    if (zecimale) {
        citesteZecimalClient(text, &ok);
    } else if (const QString t = text.trimmed(); !t.isEmpty()) {
        t.toLongLong(&ok);
    }
    return ok ? QString() : u"Număr invalid"_s;
}

FormularContract FormularContract::nou(QDate azi)
{
    FormularContract f;
    f.dataInregistrare = azi;
    f.dataInceput = azi;
    return f;
}

std::optional<Client> clientDinLegatura(std::optional<qint64> id, const std::optional<QString> &denumire)
{
    if (!id)
        return std::nullopt;
    Client c;
    c.id = id;
    // A link with id 7 and no name shows as "Client 7", so the choice stays visible and its id
    // reaches the save.
    c.denumire = denumire.value_or(u"Client %1"_s.arg(*id));
    return c;
}

std::optional<CategorieContract> categorieDinLegatura(std::optional<qint64> id, const std::optional<QString> &tip,
                                                      const std::optional<QString> &obiect)
{
    if (!id)
        return std::nullopt;
    CategorieContract c;
    c.id = id;
    c.tip = tip.value_or(u"Categorie %1"_s.arg(*id));
    c.obiect = obiect;
    return c;
}

FormularContract FormularContract::din(const Contract &c, const QList<Client> &clienti,
                                       const QList<CategorieContract> &categorii, QDate azi, bool clientiCititi,
                                       bool categoriiCitite)
{
    FormularContract f = nou(azi);
    f.editat = c;
    f.numar = c.numarContract;
    f.titlu = c.titlu;
    f.observatii = c.observatii.value_or(QString());
    f.valoare = textRealFormContract(c.valoareTotala);
    f.periodicitate = c.tipPeriodicitate;
    f.regenerare = c.regenerareAutomata;
    f.moneda = c.moneda;
    f.status = c.status;
    // The registration and start dates always hold a day, so one that cannot be read becomes
    // `azi`; the end date may be missing and becomes none.
    f.dataInregistrare = citesteDataIso(c.dataInregistrare.value_or(QString())).value_or(azi);
    f.dataInceput = citesteDataIso(c.dataInceput).value_or(azi);
    f.dataSfarsit = c.dataSfarsit ? citesteDataIso(*c.dataSfarsit) : std::nullopt;
    // Once the clients are read, the choice comes from their list. Until then the list cannot
    // answer, so the choice is made from the contract's own link; without it `corpContract` would
    // refuse the contract for having no client. The category is chosen the same way.
    f.client = clientiCititi ? dupaId(clienti, std::optional<qint64>(c.clientId))
                             : clientDinLegatura(c.clientId, c.clientDenumire);
    f.categorie = categoriiCitite ? dupaId(categorii, c.categorieId)
                                  : categorieDinLegatura(c.categorieId, c.categorieTip, c.categorieObiect);
    f.nrRegistru = c.nrRegistruGeneral.value_or(QString());
    f.dataRegistru = c.dataInregistrareRegistru ? citesteDataIso(*c.dataInregistrareRegistru) : std::nullopt;
    f.durata = c.tipDurata;
    f.norma = c.tipNorma;
    f.ore = textRealFormContract(c.oreSaptamana);
    f.salariu = textRealFormContract(c.salariuBrut);
    f.sporRural = textRealFormContract(c.sporRural);
    f.sporSuprasolicitare = textRealFormContract(c.sporSuprasolicitare);
    f.dirigentie = textRealFormContract(c.indemnizatieDirigentieProc);
    f.normaHrana = textRealFormContract(c.normaHrana);
    f.locMunca = c.locMuncaSecundar.value_or(QString());
    f.concediu = textIntregFormContract(c.concediuZile);
    // No name is passed for this person, so until the clients are read the label is "Client" and
    // the id.
    f.cadru = clientiCititi ? dupaId(clienti, c.cadruInspectatId)
                            : clientDinLegatura(c.cadruInspectatId, std::nullopt);
    f.tipInspectie = c.tipInspectie;
    f.gradVizat = c.gradVizat;
    f.sesiune = c.sesiuneExamen.value_or(QString());
    f.nrOre = textIntregFormContract(c.nrOreInspectie);
    f.tarif = textRealFormContract(c.tarifOrar);
    return f;
}

bool _afiseazaSectiuneCIM(const FormularContract &f)
{
    // Without a category neither section shows, and `corpContract` asks these same two functions
    // before it reads a section's fields.
    return f.categorie && f.categorie->esteCIM();
}

bool _afiseazaSectiuneInspectie(const FormularContract &f)
{
    return f.categorie && f.categorie->esteContractServiciiMetodist();
}

void prefillClient(FormularContract &f, const Client &c)
{
    if (c.tipPersoana != TipPersoana::pf)
        return;
    // Only blank fields are filled: typed values win, and picking another client does not replace
    // what the first one brought. The number is written as the save reads it, 18 hours as "18.0".
    if (f.ore.trimmed().isEmpty() && c.oreSaptamana)
        f.ore = textNumarClient(*c.oreSaptamana);
    if (f.salariu.trimmed().isEmpty() && c.salariuBrut)
        f.salariu = textNumarClient(*c.salariuBrut);
    // The function "Profesor" gives the title "Profesor – " followed by the client's name; without
    // a function the title stays as it is.
    if (f.titlu.trimmed().isEmpty() && c.functie && !c.functie->isEmpty())
        f.titlu = *c.functie + u" – "_s + c.denumire;
}

QList<Client> filtreazaClientiContract(const QList<Client> &clienti, const QString &cautare)
{
    return cuTextCautat(clienti, cautare, [](const Client &c) {
        return QStringList{c.denumire, c.cif.value_or(QString()), c.localitate.value_or(QString())};
    });
}

QList<CategorieContract> filtreazaCategoriiContract(const QList<CategorieContract> &categorii, const QString &cautare)
{
    return cuTextCautat(categorii, cautare,
                        [](const CategorieContract &c) { return QStringList{c.tip, c.obiect.value_or(QString())}; });
}

QList<Client> _clientiPF(const QList<Client> &clienti)
{
    QList<Client> out;
    // A person without a CNP is left out, absent and empty alike.
    for (const Client &c : clienti)
        if (c.tipPersoana == TipPersoana::pf && c.cnp && !c.cnp->isEmpty())
            out.append(c);
    return out;
}

QList<Client> filtreazaCadre(const QList<Client> &cadre, const QString &cautare)
{
    if (cautare.isEmpty())
        return cadre;
    const QString q = cautare.toLower();
    QList<Client> out;
    // The name is compared lower-cased, the CNP with the search as typed.
    for (const Client &c : cadre)
        if (c.denumire.toLower().contains(q) || c.cnp.value_or(QString()).contains(cautare))
            out.append(c);
    return out;
}

QString etichetaClientContract(const Client &c)
{
    if (c.cif && !c.cif->isEmpty())
        return c.denumire + u" ("_s + *c.cif + u')';
    return c.denumire;
}

QString subtitluClientContract(const Client &c)
{
    QStringList parti;
    // The braces copy the three optionals into a list that lives as long as the loop, so `t` stays
    // valid.
    for (const std::optional<QString> &t : {c.cif, c.localitate, c.judet})
        if (t && !t->isEmpty())
            parti.append(*t);
    return parti.join(u" • "_s);
}

QString etichetaCadru(const Client &c)
{
    const QString cnp = c.cnp && !c.cnp->isEmpty() ? *c.cnp : u"—"_s;
    return c.denumire + u" (CNP "_s + cnp + u')';
}

QString subtitluCadru(const Client &c)
{
    QString t = u"CNP "_s + (c.cnp && !c.cnp->isEmpty() ? *c.cnp : u"—"_s);
    if (c.functie && !c.functie->isEmpty())
        t += u" · "_s + *c.functie;
    return t;
}

CorpContract corpContract(const FormularContract &f)
{
    CorpContract out;
    // Errors are gathered instead of returned at the first one, so a single call can report
    // several fields, each under its own key.
    if (f.numar.trimmed().isEmpty())
        out.erori.insert(QString::fromUtf16(camp_contract::numar), u"Obligatoriu"_s);
    if (f.titlu.trimmed().isEmpty())
        out.erori.insert(QString::fromUtf16(camp_contract::titlu), u"Obligatoriu"_s);
    if (!f.client)
        out.erori.insert(QString::fromUtf16(camp_contract::client), u"Selectați un client"_s);
    CititorNumereContract n{out.erori};
    // An edited contract keeps what the form does not show (its id, the preview's signature
    // flag, the renewal month and year); a new one starts from the record's defaults.
    Contract c = f.editat.value_or(Contract{});
    // The id is 0 while no client is chosen; the error entered above keeps such a contract from
    // being returned.
    c.clientId = f.client ? f.client->id.value_or(0) : 0;
    c.categorieId = f.categorie ? f.categorie->id : std::nullopt;
    c.numarContract = f.numar.trimmed();
    c.titlu = f.titlu.trimmed();
    c.dataInregistrare = isoFormContract(f.dataInregistrare);
    c.dataInceput = isoFormContract(f.dataInceput);
    c.dataSfarsit = f.dataSfarsit ? std::optional<QString>(isoFormContract(*f.dataSfarsit)) : std::nullopt;
    c.tipPeriodicitate = f.periodicitate;
    c.regenerareAutomata = f.regenerare;
    c.valoareTotala = n.zecimal(f.valoare, u"valoare_totala"_s);
    c.moneda = f.moneda;
    c.status = f.status;
    c.observatii = textSauNimicFormContract(f.observatii);

    // Cleared first because `c` may be the edited contract: after a change of category its old
    // salary and allowances would otherwise go out with the new one.
    c.nrRegistruGeneral = std::nullopt;
    c.dataInregistrareRegistru = std::nullopt;
    c.tipDurata = std::nullopt;
    c.tipNorma = std::nullopt;
    c.oreSaptamana = c.salariuBrut = c.sporRural = c.sporSuprasolicitare = std::nullopt;
    c.indemnizatieDirigentieProc = c.normaHrana = std::nullopt;
    c.locMuncaSecundar = std::nullopt;
    c.concediuZile = std::nullopt;
    // The numbers of a section that is not shown are not read, so bad text left in them adds no
    // error and does not stop the save.
    if (_afiseazaSectiuneCIM(f)) {
        c.nrRegistruGeneral = textSauNimicFormContract(f.nrRegistru);
        c.dataInregistrareRegistru =
            f.dataRegistru ? std::optional<QString>(isoFormContract(*f.dataRegistru)) : std::nullopt;
        c.tipDurata = f.durata;
        c.tipNorma = f.norma;
        c.oreSaptamana = n.zecimal(f.ore, u"ore_saptamana"_s);
        c.salariuBrut = n.zecimal(f.salariu, u"salariu_brut"_s);
        c.sporRural = n.zecimal(f.sporRural, u"spor_rural"_s);
        c.sporSuprasolicitare = n.zecimal(f.sporSuprasolicitare, u"spor_suprasolicitare"_s);
        c.indemnizatieDirigentieProc = n.zecimal(f.dirigentie, u"indemnizatie_dirigentie_proc"_s);
        c.normaHrana = n.zecimal(f.normaHrana, u"norma_hrana"_s);
        c.concediuZile = n.intreg(f.concediu, u"concediu_zile"_s);
        c.locMuncaSecundar = textSauNimicFormContract(f.locMunca);
    }

    // The inspection fields follow the same rule: cleared, then filled again only while the
    // category calls for them.
    c.cadruInspectatId = std::nullopt;
    c.tipInspectie = std::nullopt;
    c.gradVizat = std::nullopt;
    c.sesiuneExamen = std::nullopt;
    c.nrOreInspectie = std::nullopt;
    c.tarifOrar = std::nullopt;
    if (_afiseazaSectiuneInspectie(f)) {
        c.cadruInspectatId = f.cadru ? f.cadru->id : std::nullopt;
        c.tipInspectie = f.tipInspectie;
        c.gradVizat = f.gradVizat;
        c.sesiuneExamen = textSauNimicFormContract(f.sesiune);
        c.nrOreInspectie = n.intreg(f.nrOre, u"nr_ore_inspectie"_s);
        c.tarifOrar = n.zecimal(f.tarif, u"tarif_orar"_s);
    }
    // Tested after the last number is read, so a caller gets either a contract or at least one
    // reason.
    if (out.erori.isEmpty())
        out.contract = c;
    return out;
}

QList<OptiuneContract> optiuniPeriodicitate()
{
    return {{u"Unic"_s, u"unic"_s}, {u"Anual"_s, u"anual"_s}, {u"Lunar"_s, u"lunar"_s}};
}

QList<OptiuneContract> optiuniMoneda()
{
    return {{u"RON"_s, u"RON"_s}, {u"EUR"_s, u"EUR"_s}, {u"USD"_s, u"USD"_s}};
}

QList<OptiuneContract> optiuniStatus()
{
    // The two texts of a pair can be different words, as "Ciornă" and "draft", so neither can be
    // derived from the other by a change of case.
    return {{u"Ciornă"_s, u"draft"_s},
            {u"Activ"_s, u"activ"_s},
            {u"Expirat"_s, u"expirat"_s},
            {u"Reziliat"_s, u"reziliat"_s},
            {u"Suspendat"_s, u"suspendat"_s}};
}

QList<OptiuneContract> cuValoareStocata(QList<OptiuneContract> optiuni, const QString &stocata)
{
    // A stored "trimestrial", not among the fixed periods, is added at the end as both texts of
    // its pair; a known value leaves the list as it was. The comparison is exact, so "Anual" would
    // be added beside "anual".
    for (const OptiuneContract &o : optiuni)
        if (o.valoare == stocata)
            return optiuni;
    optiuni.append({stocata, stocata});
    return optiuni;
}

} // namespace contracte
