/*
 * Turns a letter or a minutes record, with its optional client, into display rows, placeholder
 * values and PDFs. The detail rows show a dash for a missing value or leave the row out, while the
 * placeholder tables mostly put a kLipsa filler in its place. Those tables go straight to
 * completeazaPlaceholdere. The PDF builders work from a DocumentPdfAdresaPv instead and draw its
 * texts as they stand, so placeholders must be replaced before the document is built. No state is
 * kept between calls.
 */
#include "core/adrese_pv/adrese_pv_text.h"

#include "core/contracte/liste_documente.h"
#include "core/contracte/module_servicii_logic.h"

using namespace Qt::StringLiterals;

namespace contracte {

namespace {

// A missing type reads "-", and the object is added only when present: type "A" with object "B"
// gives "A — B", type alone gives "A", neither gives "-".
QString categorieDetaliuAp(const std::optional<QString> &tip, const std::optional<QString> &obiect)
{
    QString out = tip.value_or(u"-"_s);
    if (obiect)
        out += u" — "_s + *obiect;
    return out;
}

// The fillers for a reference period that lacks its month or its year. The shorter one also stands
// in for a missing contract number.
const QString kLipsaLuna = QStringLiteral("________");   // 8
const QString kLipsaAn = QStringLiteral("____");         // 4

} // namespace

QList<std::pair<QString, QString>> randuriDetaliiAdresa(const Adresa &a)
{
    // The client's name takes the recipient row when there is one, then the typed recipient, then
    // "-".
    QList<std::pair<QString, QString>> out{
        {u"Număr adresă"_s, a.numarAdresa},
        {u"Data"_s, a.dataAdresa},
        {u"Subiect"_s, a.subiect},
        {u"Destinatar"_s, a.clientDenumire.value_or(a.destinatar.value_or(u"-"_s))},
    };
    // The typed recipient gets a row of its own only when the client's name has displaced it above
    // and the two differ. Without these tests the same name would appear twice or an empty row
    // would show.
    if (a.clientDenumire && a.destinatar && !a.destinatar->isEmpty() && *a.destinatar != *a.clientDenumire)
        out.append({u"Detalii destinatar"_s, *a.destinatar});
    out.append({u"Categorie"_s, categorieDetaliuAp(a.categorieTip, a.categorieObiect)});
    out.append({u"Status"_s, Adresa::statusLabel(a.status)});
    if (a.observatii && !a.observatii->isEmpty())
        out.append({u"Observații"_s, *a.observatii});
    return out;
}

QList<std::pair<QString, QString>> randuriDetaliiPv(const ProcesVerbal &p)
{
    QList<std::pair<QString, QString>> out{
        {u"Număr PV"_s, p.numarPv},
        {u"Data PV"_s, p.dataPv},
        {u"Client"_s, p.clientDenumire.value_or(u"-"_s)},
    };
    // The contract's number decides whether the row exists; a title without a number is not shown.
    if (p.contractNumar)
        out.append({u"Contract referință"_s, *p.contractNumar + u" — "_s + p.contractTitlu.value_or(QString())});
    out.append({u"Categorie"_s, categorieDetaliuAp(p.categorieTip, p.categorieObiect)});
    // A month outside 1–12 has no name; the period then reads "-" like a missing one.
    const QString luna = p.perioadaReferintaLuna ? numeLuna(int(*p.perioadaReferintaLuna)) : QString();
    out.append({u"Perioada referință"_s,
                !luna.isEmpty() && p.perioadaReferintaAn ? luna + u' ' + QString::number(*p.perioadaReferintaAn)
                                                         : u"-"_s});
    out.append({u"Status"_s, ProcesVerbal::statusLabel(p.status)});
    // The test is for presence, not for the amount, so a value of 0 is still printed with its
    // currency.
    out.append({u"Valoare"_s, p.valoareTotala ? textPret(*p.valoareTotala) + u' ' + p.moneda : u"-"_s});
    if (p.observatii && !p.observatii->isEmpty())
        out.append({u"Observații"_s, *p.observatii});
    return out;
}

QList<std::pair<QString, QString>> tabelAdresa(const Adresa &a, const std::optional<Client> &client)
{
    // The two names fall back on each other in opposite order. With client "A" and recipient "B",
    // {{client_denumire}} becomes "A" and {{destinatar}} becomes "B"; with only one of them known,
    // both placeholders get it; with neither, both get kLipsaLung. A recipient that is present but
    // empty counts as known.
    const QString denumire = client ? client->denumire : a.destinatar.value_or(kLipsaLung);
    const QString destinatar = a.destinatar ? *a.destinatar : (client ? client->denumire : kLipsaLung);
    return {
        {u"{{client_denumire}}"_s, denumire},
        {u"{{client_cif}}"_s, campClient(client, &Client::cif, kLipsaCif)},
        {u"{{client_contact}}"_s, campClient(client, &Client::numeContact, kLipsaLung)},
        {u"{{client_adresa}}"_s, adresaClient(client)},
        {u"{{destinatar}}"_s, destinatar},
        {u"{{numar_adresa}}"_s, a.numarAdresa},
        {u"{{subiect}}"_s, a.subiect},
        {u"{{data_adresa}}"_s, dataInFormat(a.dataAdresa, u"dd.MM.yyyy"_s)},
    };
}

QString inlocuiestePlaceholdereAdresa(const QString &text, const Adresa &a, const std::optional<Client> &client)
{
    return completeazaPlaceholdere(text, tabelAdresa(a, client));
}

QList<std::pair<QString, QString>> tabelProcesVerbal(const ProcesVerbal &p, const std::optional<Client> &client)
{
    // Month and year are used together or not at all: a year without a month leaves all three
    // period placeholders on their fillers, so the text never shows half a period.
    const bool perioada = p.perioadaReferintaLuna && p.perioadaReferintaAn;
    const QString luna = perioada ? numeLuna(int(*p.perioadaReferintaLuna)) : kLipsaLuna;
    const QString an = perioada ? QString::number(*p.perioadaReferintaAn) : kLipsaAn;
    // The total is printed with a decimal point and no thousands separator, so 1500 gives
    // "1500.00". The currency is a separate placeholder that the text has to place itself.
    return {
        {u"{{client_denumire}}"_s, client ? client->denumire : kLipsaLung},
        {u"{{client_cif}}"_s, campClient(client, &Client::cif, kLipsaCif)},
        {u"{{client_contact}}"_s, campClient(client, &Client::numeContact, kLipsaLung)},
        {u"{{client_adresa}}"_s, adresaClient(client)},
        {u"{{numar_pv}}"_s, p.numarPv},
        {u"{{titlu_pv}}"_s, p.titlu},
        {u"{{data_pv}}"_s, dataInFormat(p.dataPv, u"dd.MM.yyyy"_s)},
        {u"{{perioada_referinta}}"_s, perioada ? luna + u' ' + an : kLipsaLung},
        {u"{{luna_referinta}}"_s, luna},
        {u"{{an_referinta}}"_s, an},
        {u"{{contract_numar}}"_s, p.contractNumar.value_or(kLipsaAn)},
        {u"{{contract_titlu}}"_s, p.contractTitlu.value_or(kLipsaLung)},
        {u"{{valoare_totala}}"_s, p.valoareTotala ? QString::number(*p.valoareTotala, 'f', 2) : kLipsaValoare},
        {u"{{moneda}}"_s, p.moneda},
    };
}

QString inlocuiestePlaceholderePv(const QString &text, const ProcesVerbal &p, const std::optional<Client> &client)
{
    return completeazaPlaceholdere(text, tabelProcesVerbal(p, client));
}

QString formatDataAdresa(const Adresa &a)
{
    return dataInFormat(a.dataAdresa, u"dd.MM.yyyy"_s);
}

QString formatDataPv(const ProcesVerbal &p)
{
    // Hyphens here, while {{data_pv}} in tabelProcesVerbal writes the same date with dots.
    return dataInFormat(p.dataPv, u"dd-MM-yyyy"_s);
}

QString destinatarAdresa(const Adresa &a, const std::optional<Client> &client)
{
    // Presence decides, so an empty recipient still wins over the client's name. The result is
    // empty when neither is there.
    if (a.destinatar)
        return *a.destinatar;
    return client ? client->denumire : QString();
}

std::optional<QString> beneficiarWordAdresa(const Adresa &a, const std::optional<Client> &client)
{
    // The reverse order of destinatarAdresa: when both are known and differ, this gives the client
    // and that one the recipient. The result can be empty of any value when neither is set.
    if (client)
        return client->denumire;
    return a.destinatar;
}

Semnatari semnatariInitialeAdresa(const Adresa &a)
{
    Semnatari s;
    // Both names start blank and only the signer's function is filled in.
    s.prestator.clear();
    s.beneficiar.clear();
    s.beneficiarFunctie = u"Director,"_s;
    s.aplicaSemnatura = a.aplicaSemnatura;
    // Signature and stamp both start from the record's aplicaSemnatura.
    s.aplicaStampila = a.aplicaSemnatura;
    return s;
}

Semnatari semnatariInitialePv(const ProcesVerbal &p, const std::optional<Client> &client)
{
    Semnatari s;
    s.prestator = u"PRESTATORUL,"_s;
    // Without a client the beneficiary's name starts empty, unlike the placeholder table, which
    // puts a filler there.
    s.beneficiar = client ? client->denumire : QString();
    s.beneficiarFunctie = u"Director,"_s;
    s.aplicaSemnatura = p.aplicaSemnatura;
    s.aplicaStampila = p.aplicaSemnatura;
    return s;
}

// The record is taken by value, so the caller's own copy keeps its old switch until it adopts the
// returned one.
Adresa adresaDupaSalvare(Adresa a, bool aplicaSemnatura)
{
    a.aplicaSemnatura = aplicaSemnatura;
    return a;
}

ProcesVerbal pvDupaSalvare(ProcesVerbal p, bool aplicaSemnatura)
{
    p.aplicaSemnatura = aplicaSemnatura;
    // Only the exact status "draft" moves on; any other is kept, so saving the content again does
    // not change a later status.
    if (p.status == u"draft")
        p.status = u"finalizat"_s;
    return p;
}

namespace {

// Draws each module as a bold title and its text, with the two gaps given in points. The second
// gap also follows the last module, so it adds to the caller's next space: in a letter 14 + 30 =
// 44 pt come before the signer's block. A missing key gives an empty text, but the gaps remain.
void moduleInPdfAp(pdf::Flow &flow, const QList<QJsonObject> &module, qreal dupaTitlu, qreal dupaText)
{
    for (const QJsonObject &m : module) {
        flow.add(pdf::Text(m.value(u"titlu"_s).toString()).size(11).bold());
        flow.add(pdf::VSpace(dupaTitlu));
        flow.add(pdf::Text(m.value(u"continut"_s).toString()).size(10).lineSpacing(4));
        flow.add(pdf::VSpace(dupaText));
    }
}

} // namespace

void construiestePdfAdresa(pdf::Document &doc, const DocumentPdfAdresaPv &d)
{
    incepePdf(doc, u"Adresa "_s + d.numar, d.fonturi);
    pdf::Flow &flow = doc.addFlow(pdf::PageSetup::a4Portrait(50));
    subsolPagini(flow);
    pdf::Column nr;
    nr.crossAlign(pdf::CrossAlign::End);
    nr.add(pdf::Text(u"Nr. "_s + d.numar).size(10).bold().align(pdf::Align::End));
    nr.add(pdf::Text(u"din "_s + d.data).size(10).align(pdf::Align::End));
    pdf::Row antet({pdf::Node(pdf::Text(u"Destinatar:\n"_s + d.destinatar).size(10)).flex(), pdf::Node(nr)});
    antet.crossAlign(pdf::CrossAlign::Center);
    flow.add(antet);
    flow.add(pdf::VSpace(20));
    flow.add(pdf::Text(d.titlu).size(16).bold().align(pdf::Align::Center));
    flow.add(pdf::VSpace(20));
    moduleInPdfAp(flow, d.module, 4, 14);
    flow.add(pdf::VSpace(30));
    pdf::Column semnatar;
    semnatar.crossAlign(pdf::CrossAlign::Center);
    semnatar.add(pdf::Text(d.semnatari.beneficiarFunctie).size(10).bold().align(pdf::Align::Center));
    semnatar.add(pdf::VSpace(4));
    semnatar.add(locSemnatura(d.semnatari, d.semnatura, d.stampila));
    semnatar.add(pdf::Rule(0.5).length(150).tag(u"linieSemnatar"_s));
    semnatar.add(pdf::VSpace(2));
    semnatar.add(pdf::Text(d.semnatari.beneficiar).size(10).lineSpacing(4).align(pdf::Align::Center));
    semnatar.tag(u"blocSemnatar"_s);
    // The empty Expanded takes up the free width and pushes the block to the right. Being
    // unbreakable, the row keeps function, signature, line and name together on one page.
    flow.add(pdf::Row({pdf::Expanded(), semnatar}).unbreakable());
}

void construiestePdfPv(pdf::Document &doc, const DocumentPdfAdresaPv &d)
{
    incepePdf(doc, u"PV "_s + d.numar, d.fonturi);
    pdf::PageSetup pagina = pdf::PageSetup::a4Portrait();
    // QMarginsF takes left, top, right, bottom: 45 at the sides, 35 above and below.
    pagina.margins = QMarginsF(45, 35, 45, 35);
    pdf::Flow &flow = doc.addFlow(pagina);
    antetDinPagina2(flow, u"PV nr. "_s + d.numar);
    subsolPagini(flow);
    flow.add(pdf::Text(d.titlu).size(18).bold().align(pdf::Align::Center));
    flow.add(pdf::VSpace(4));
    flow.add(pdf::Text(u"Nr. "_s + d.numar + u" din "_s + d.data).size(13).bold().align(pdf::Align::Center));
    flow.add(pdf::VSpace(12));
    moduleInPdfAp(flow, d.module, 2, 8);
    // 10 pt, then the 1 pt rule in the middle of a 16 pt band, then 6 pt.
    flow.add(pdf::VSpace(10 + 7.5));
    flow.add(pdf::Rule(1).tag(u"linieSeparare"_s));
    // The other half of the band, (16 − 1) / 2 = 7.5, then the 6. With the 17.5 above and the 1 pt
    // rule, the separator takes 32 pt.
    flow.add(pdf::VSpace(7.5 + 6));
    flow.add(coloaneSemnatari(d.semnatari, d.semnatura, d.stampila, 2, 10));
}

QByteArray genereazaPdfAdresa(const DocumentPdfAdresaPv &d)
{
    pdf::Document doc;
    construiestePdfAdresa(doc, d);
    return doc.toPdf();
}

QByteArray genereazaPdfPv(const DocumentPdfAdresaPv &d)
{
    pdf::Document doc;
    construiestePdfPv(doc, d);
    return doc.toPdf();
}

} // namespace contracte
