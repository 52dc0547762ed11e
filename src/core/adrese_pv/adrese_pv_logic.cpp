/*
 * Prepares letters and minutes for display, duplication and editing, without sending anything
 * itself. For a list, each record becomes a RandListaDocumente, the shared filter picks and orders
 * positions, and alesiAp turns these back into records. For an edit, din fills a form from the
 * stored record, the user's choices change it, and corpAdresa or corpPv turns it into either a
 * record to send or messages by field. Duplicates skip the form: corpDuplicatPv takes the period
 * worked out by propunePerioadaPv. Today's date is passed in, so results depend on the arguments
 * and not on the clock.
 */
#include "core/adrese_pv/adrese_pv_logic.h"

#include "core/contracte/liste_alegere.h"
#include "core/contracte/clienti_logic.h"
#include "core/contracte/contract_form_logic.h"
#include "core/contracte/liste_documente.h"
#include "core/valori_tastate.h"

using namespace Qt::StringLiterals;

namespace contracte {

QRgb culoareStatusAdresa(const QString &s)
{
    if (s == u"trimisa")
        return 0xFF4CAF50;
    if (s == u"draft")
        return 0xFFFF9800;
    return 0xFF9E9E9E;
}

QRgb culoareStatusPv(const QString &s)
{
    if (s == u"finalizat")
        return 0xFF4CAF50;
    if (s == u"trimis")
        return 0xFF2196F3;
    if (s == u"draft")
        return 0xFFFF9800;
    return 0xFF9E9E9E;
}

namespace {

// filtreazaSiOrdoneaza answers with positions in randuri, already in display order. They index
// toate, so the two lists must run in parallel, with one row per record in the same order.
template<typename T>
QList<T> alesiAp(const QList<T> &toate, const QList<RandListaDocumente> &randuri, const QString &filtru,
                 const QString &cautare)
{
    const QList<int> alesi = filtreazaSiOrdoneaza(randuri, filtru, cautare);
    QList<T> out;
    out.reserve(alesi.size());
    for (int i : alesi)
        out.append(toate.at(i));
    return out;
}

RandListaDocumente randAp(const QString &status, QStringList texte, const QString &data, const QString &numar)
{
    RandListaDocumente r;
    r.statusReal = status;
    r.texteCautare = std::move(texte);
    r.cheieData = data;
    r.numar = numar;
    return r;
}

} // namespace

RandListaDocumente randAdresa(const Adresa &a)
{
    return randAp(a.status, {a.subiect, a.numarAdresa, a.clientDenumire.value_or(QString()), a.destinatar.value_or(QString())},
                  a.dataAdresa, a.numarAdresa);
}

RandListaDocumente randPv(const ProcesVerbal &p)
{
    return randAp(p.status, {p.titlu, p.numarPv, p.clientDenumire.value_or(QString()), p.contractNumar.value_or(QString())},
                  p.dataPv, p.numarPv);
}

QList<Adresa> adreseFiltrate(const QList<Adresa> &toate, const QString &filtru, const QString &cautare)
{
    QList<RandListaDocumente> randuri;
    for (const Adresa &a : toate)
        randuri.append(randAdresa(a));
    return alesiAp(toate, randuri, filtru, cautare);
}

QList<ProcesVerbal> proceseVerbaleFiltrate(const QList<ProcesVerbal> &toate, const QString &filtru,
                                           const QString &cautare)
{
    QList<RandListaDocumente> randuri;
    for (const ProcesVerbal &p : toate)
        randuri.append(randPv(p));
    return alesiAp(toate, randuri, filtru, cautare);
}

QString linie2Adresa(const Adresa &a)
{
    return a.numarAdresa + u" • "_s + _formatData(a.dataAdresa);
}

// A client name that is present wins even when it is empty; the recipient shows only when the
// letter has no client name at all.
QString linie3Adresa(const Adresa &a)
{
    if (a.clientDenumire)
        return *a.clientDenumire;
    return a.destinatar.value_or(QString());
}

QString linie2Pv(const ProcesVerbal &p)
{
    return p.numarPv + u" • "_s + p.clientDenumire.value_or(QString());
}

QString linie3Pv(const ProcesVerbal &p)
{
    QString t = _formatData(p.dataPv);
    if (p.contractNumar)
        t += u" • Contract "_s + *p.contractNumar;
    return t;
}

// A source for month 12 / 2024 dated 2024-12-15 gives month 1 / 2025, and 14 days added to
// 2025-01-01 give 2025-01-15. When the month or year is missing, the early return leaves
// incrementata false.
PerioadaDuplicatPv propunePerioadaPv(const ProcesVerbal &s, QDate azi)
{
    PerioadaDuplicatPv p;
    p.luna = s.perioadaReferintaLuna;
    p.an = s.perioadaReferintaAn;
    p.data = azi;
    if (!s.perioadaReferintaLuna || !s.perioadaReferintaAn)
        return p;
    qint64 luna = *s.perioadaReferintaLuna + 1;
    qint64 an = *s.perioadaReferintaAn;
    if (luna > 12) {
        luna = 1;
        ++an;
    }
    p.luna = luna;
    p.an = an;
    p.incrementata = true;
    // An unreadable source date lends today's day of the month instead.
    const int zi = citesteDataIso(s.dataPv).value_or(azi).day();
    // A month out of 1–12 or a year QDate cannot hold leaves today's date.
    const QDate inceputLuna(int(an), int(luna), 1);
    // A day the new month lacks runs on into the next one (31 → 1st, or 3 March after February).
    if (inceputLuna.isValid())
        p.data = inceputLuna.addDays(zi - 1);
    return p;
}

QString textPerioadaPv(const PerioadaDuplicatPv &p)
{
    // This test also guards the dereferences below: propunePerioadaPv sets incrementata only after
    // filling both luna and an.
    if (!p.incrementata)
        return {};
    return u"Perioadă referință: luna %1 / %2 (auto-incrementat)"_s.arg(*p.luna).arg(*p.an);
}

// Copying goes field by field into an empty record, so a field added to Adresa is not duplicated
// until it is listed here.
Adresa corpDuplicatAdresa(const Adresa &s, const QString &numar, QDate data)
{
    Adresa a;
    a.clientId = s.clientId;
    a.categorieId = s.categorieId;
    a.subiect = s.subiect;
    a.destinatar = s.destinatar;
    a.observatii = s.observatii;
    a.numarAdresa = numar.trimmed();
    a.dataAdresa = data.toString(Qt::ISODate);
    a.status = u"draft"_s;
    a.aplicaSemnatura = false;
    return a;
}

ProcesVerbal corpDuplicatPv(const ProcesVerbal &s, const QString &numar, QDate data, const PerioadaDuplicatPv &perioada)
{
    ProcesVerbal p;
    p.clientId = s.clientId;
    p.categorieId = s.categorieId;
    p.contractId = s.contractId;
    p.titlu = s.titlu;
    p.valoareTotala = s.valoareTotala;
    p.moneda = s.moneda;
    p.observatii = s.observatii;
    // The period comes from the proposal and not from the source, so the record matches the text
    // shown by textPerioadaPv.
    p.perioadaReferintaLuna = perioada.luna;
    p.perioadaReferintaAn = perioada.an;
    p.numarPv = numar.trimmed();
    p.dataPv = data.toString(Qt::ISODate);
    p.status = u"draft"_s;
    p.aplicaSemnatura = false;
    return p;
}

QList<Client> clientiOferitiDocument(const QList<Client> &clienti, const QString &cautare)
{
    return cuTextCautat(clienti, cautare,
                        [](const Client &c) { return QStringList{c.denumire, c.cif.value_or(QString())}; });
}

QList<CategorieContract> categoriiOferiteDocument(const QList<CategorieContract> &categorii, const QString &cautare)
{
    return filtreazaCategoriiContract(categorii, cautare);
}

// Without a client, every contract passes the first test. The search ignores case but is not
// trimmed: "CT-1" finds "ct-12", while a trailing blank has to occur in the number or title too.
QList<Contract> contracteOferitePv(const QList<Contract> &contracte, std::optional<qint64> clientId,
                                   const QString &cautare)
{
    const QString q = cautare.toLower();
    QList<Contract> out;
    for (const Contract &c : contracte) {
        if (clientId && c.clientId != *clientId)
            continue;
        if (!q.isEmpty() && !c.numarContract.toLower().contains(q) && !c.titlu.toLower().contains(q))
            continue;
        out.append(c);
    }
    return out;
}

QString etichetaContractPv(const Contract &c)
{
    return c.numarContract + u" — "_s + c.titlu;
}

namespace {

QDate dataSauAziAp(const QString &text, QDate azi)
{
    return citesteDataIso(text).value_or(azi);
}

} // namespace

FormularAdresa FormularAdresa::din(const std::optional<Adresa> &a, const QList<Client> &clienti,
                                   const QList<CategorieContract> &categorii, QDate azi, ListeCititeDocument citite)
{
    FormularAdresa f;
    f.data = azi;
    if (!a)
        return f;
    // The whole source record is kept because corpAdresa takes the id and the signature flag from
    // it; the form has no fields of its own for them.
    f.editat = a;
    f.numar = a->numarAdresa;
    f.subiect = a->subiect;
    f.destinatar = a->destinatar.value_or(QString());
    f.observatii = a->observatii.value_or(QString());
    f.status = a->status;
    f.data = dataSauAziAp(a->dataAdresa, azi);
    // When the list was read, an id it lacks gives no client, and the next save then sends none.
    // When it was not read, the client is built from the id and name held in the letter.
    f.client = citite.clienti ? dupaId(clienti, a->clientId) : clientDinLegatura(a->clientId, a->clientDenumire);
    f.categorie = citite.categorii ? dupaId(categorii, a->categorieId)
                                   : categorieDinLegatura(a->categorieId, a->categorieTip, a->categorieObiect);
    return f;
}

FormularPv FormularPv::din(const std::optional<ProcesVerbal> &p, const QList<Client> &clienti,
                           const QList<CategorieContract> &categorii, const QList<Contract> &contracte, QDate azi,
                           ListeCititeDocument citite)
{
    FormularPv f;
    f.data = azi;
    if (!p)
        return f;
    f.editat = p;
    f.numar = p->numarPv;
    f.titlu = p->titlu;
    f.observatii = p->observatii.value_or(QString());
    f.status = p->status;
    f.moneda = p->moneda;
    f.data = dataSauAziAp(p->dataPv, azi);
    // A missing amount becomes empty text, which keeps it distinct from a stored zero.
    f.valoare = p->valoareTotala ? textNumarClient(*p->valoareTotala) : QString();
    f.luna = p->perioadaReferintaLuna;
    f.an = p->perioadaReferintaAn ? QString::number(*p->perioadaReferintaAn) : QString();
    const std::optional<qint64> clientId(p->clientId);
    f.client = citite.clienti ? dupaId(clienti, clientId) : clientDinLegatura(clientId, p->clientDenumire);
    f.categorie = citite.categorii ? dupaId(categorii, p->categorieId)
                                   : categorieDinLegatura(p->categorieId, p->categorieTip, p->categorieObiect);
    if (citite.contracte) {
        f.contract = dupaId(contracte, p->contractId);
    } else if (p->contractId) {
        // Only what the minutes record knows is filled in. Without a stored number the id takes
        // its place, so contract 41 is labelled "41 — " followed by its title.
        Contract k;
        k.id = p->contractId;
        k.clientId = p->clientId;
        k.numarContract = p->contractNumar.value_or(QString::number(*p->contractId));
        k.titlu = p->contractTitlu.value_or(QString());
        f.contract = k;
    }
    return f;
}

// Once a first pick has filled the recipient, a second pick replaces the client and leaves the
// recipient as it is.
void alegeClientAdresa(FormularAdresa &f, const Client &client)
{
    f.client = client;
    if (f.destinatar.isEmpty())
        f.destinatar = client.denumire;
}

// " 2025 " gives 2025; empty text, "2025a" or a number too large for 64 bits gives none.
std::optional<qint64> anReferinta(const QString &text)
{
    bool ok = false;
    const qint64 an = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(an) : std::nullopt;
}

// Messages are collected for both required fields before the return, so they can be shown
// together. The adresa member stays empty whenever erori is not.
CorpAdresa corpAdresa(const FormularAdresa &f)
{
    CorpAdresa out;
    // A text of blanks passes and goes trimmed.
    if (f.numar.isEmpty())
        out.erori.insert(QString::fromUtf16(camp_document::numar), u"Obligatoriu"_s);
    if (f.subiect.isEmpty())
        out.erori.insert(QString::fromUtf16(camp_document::titlu), u"Obligatoriu"_s);
    if (!out.erori.isEmpty())
        return out;
    Adresa a;
    if (f.editat) {
        a.id = f.editat->id;
        a.aplicaSemnatura = f.editat->aplicaSemnatura;
    }
    // A chosen client or category that has no id is sent as none.
    a.clientId = f.client ? f.client->id : std::nullopt;
    a.categorieId = f.categorie ? f.categorie->id : std::nullopt;
    a.numarAdresa = f.numar.trimmed();
    a.subiect = f.subiect.trimmed();
    a.dataAdresa = f.data.toString(Qt::ISODate);
    // Recipient and notes are set even when blank, as empty text and not as an absent value.
    a.destinatar = f.destinatar.trimmed();
    a.status = f.status;
    a.observatii = f.observatii.trimmed();
    out.adresa = a;
    return out;
}

// Works like corpAdresa, with further checks on client, amount and year. The client check must
// stay ahead of the return on erori, since f.client is dereferenced after it.
CorpPv corpPv(const FormularPv &f)
{
    CorpPv out;
    if (f.numar.isEmpty())
        out.erori.insert(QString::fromUtf16(camp_document::numar), u"Obligatoriu"_s);
    if (f.titlu.isEmpty())
        out.erori.insert(QString::fromUtf16(camp_document::titlu), u"Obligatoriu"_s);
    if (!f.client)
        out.erori.insert(QString::fromUtf16(camp_document::client), u"Selectați un client"_s);
    bool valoareCitita = true;
    // The flag, not the returned value, decides whether the text was readable, so an empty result
    // can still be passed on as the amount.
    const std::optional<double> valoare = citesteZecimalClient(f.valoare, &valoareCitita);
    if (!valoareCitita)
        out.erori.insert(QString::fromUtf16(camp_document::valoare), u"Număr invalid"_s);
    // A year mistyped with a letter ("202O") is refused; any other unreadable text is no year.
    if (valori_tastate::cifreCuLitere(f.an))
        out.erori.insert(QString::fromUtf16(camp_document::an), u"Număr invalid"_s);
    if (!out.erori.isEmpty())
        return out;
    ProcesVerbal p;
    if (f.editat) {
        p.id = f.editat->id;
        p.aplicaSemnatura = f.editat->aplicaSemnatura;
    }
    p.clientId = f.client->id.value_or(0);
    p.categorieId = f.categorie ? f.categorie->id : std::nullopt;
    p.contractId = f.contract ? f.contract->id : std::nullopt;
    p.numarPv = f.numar.trimmed();
    p.titlu = f.titlu.trimmed();
    p.dataPv = f.data.toString(Qt::ISODate);
    p.perioadaReferintaLuna = f.luna;
    // Month and year are sent independently: text that anReferinta cannot read leaves the year out
    // while the month stays.
    p.perioadaReferintaAn = anReferinta(f.an);
    p.valoareTotala = valoare;
    p.moneda = f.moneda;
    p.status = f.status;
    p.observatii = f.observatii.trimmed();
    out.pv = p;
    return out;
}

} // namespace contracte
