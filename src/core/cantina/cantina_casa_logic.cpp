/*
 * Converts cash-desk records between the server's JSON and what is shown, edited and sent back. A
 * receipt being edited is split into a state (stareIncasare) and four texts (texteIncasare);
 * aplicaFactura and dezleagaFactura change the linked invoice, and corpIncasare joins state and
 * texts again into the saved body. Rows of receipts, invoices and movements are built whole into
 * small structs. Ids go through idIntreg, so an unreadable one is simply unset, and amounts are
 * formatted by _bani or parsed by Zecimal.
 */
#include "core/cantina/cantina_casa_logic.h"

#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace cantina {

namespace {

// Half a ban: what counts as something collected.
const Zecimal kJumatateBan(5, 3);

// The trim removes the blank left by a missing part: "CANT" with an empty number gives "CANT", and
// two empty parts give an empty text.
QString douaParti(const QJsonObject &o, QStringView a, QStringView b)
{
    return QString(json::text(o, a) + u' ' + json::text(o, b)).trimmed();
}

} // namespace

// Builds the complete row for its title alone; a caller that needs the subtitle too saves work by
// calling randIncasare once.
QString titluIncasare(const QJsonObject &incasare)
{
    return randIncasare(incasare).titlu;
}

// A receipt without a channel is not cash here and its row says "Bancă", whereas stareIncasare
// opens the same record as "numerar".
bool esteNumerar(const QJsonObject &incasare)
{
    return json::text(incasare, u"canal") == u"numerar";
}

QString subtitluIncasare(const QJsonObject &incasare)
{
    return randIncasare(incasare).subtitlu;
}

RandIncasare randIncasare(const QJsonObject &incasare)
{
    const json::CampuriRand campuri(incasare);
    RandIncasare r;
    r.numerar = campuri.sir("canal"_L1) == u"numerar";
    const QString client = campuri.text("client_denumire"_L1);
    r.titlu = _bani(campuri.valoare("suma"_L1)) + u" RON · "_s + (client.isEmpty() ? u"—"_s : client);
    // "series number" without the blank when a part is missing, as trimming the two joined gives it.
    QString document;
    if (r.numerar) {
        QString serie = campuri.text("chitanta_serie"_L1);
        QString numar = campuri.text("chitanta_nr"_L1);
        // Only one branch is evaluated and neither string is read afterwards, which is what allows
        // the moves. "CH" and "3" give "CH 3", an empty series gives "3".
        document = serie.isEmpty() ? std::move(numar).trimmed()
            : numar.isEmpty()      ? std::move(serie).trimmed()
                                   : QString(serie + u' ' + numar).trimmed();
    } else {
        document = campuri.text("doc_extern"_L1);
    }
    // The invoice's number is not read when its series is missing: the row names no invoice then.
    const QJsonValue serie = campuri.valoare("f_serie"_L1);
    const QJsonValue numar = json::isAbsent(serie) ? QJsonValue() : campuri.valoare("f_numar"_L1);
    const bool factura = !json::isAbsent(serie) && !json::isAbsent(numar);
    const QString serieFactura = factura ? json::textForm(serie) : QString();
    const QString numarFactura = factura ? json::textForm(numar) : QString();
    // Decides both brackets together, so a receipt without a document does not end in an empty
    // pair.
    const bool cuDocument = !document.isEmpty();
    // The subtitle written once into its own length: thousands stay in the list.
    r.subtitlu = campuri.text("data"_L1) + u" · "_s + (r.numerar ? u"Numerar"_s : u"Bancă"_s)
        + (cuDocument ? QStringView(u" (") : QStringView()) + document + (cuDocument ? QStringView(u")") : QStringView())
        + (factura ? QStringView(u" · fact. ") : QStringView()) + serieFactura
        + (factura ? QStringView(u" ") : QStringView()) + numarFactura;
    r.id = campuri.valoare("id_incasare"_L1).toVariant();
    return r;
}

StareIncasare stareIncasare(const std::optional<QJsonObject> &incasare)
{
    StareIncasare s;
    // No record means a new receipt: the struct's defaults stand, channel "numerar" with no payer
    // and no invoice.
    if (!incasare)
        return s;
    // Anything but the exact "banca" becomes "numerar", so the state holds one of two known values
    // and corpIncasare can send it as it is.
    s.canal = json::text(*incasare, u"canal") == u"banca" ? u"banca"_s : u"numerar"_s;
    s.idClient = idIntreg(incasare->value(u"id_client"_s));
    s.idFactura = idIntreg(incasare->value(u"id_factura"_s));
    s.numeClient = json::text(*incasare, u"client_denumire");
    if (incasare->contains(u"f_serie"_s))
        s.etichetaFactura = json::text(*incasare, u"f_serie") + u' ' + json::text(*incasare, u"f_numar");
    return s;
}

TexteIncasare texteIncasare(const std::optional<QJsonObject> &incasare, const QString &azi)
{
    if (!incasare)
        return {QString(), azi, QString(), QString()};
    // Only an empty date is replaced by azi; the other texts are shown as stored, the amount
    // included, without reformatting.
    const QString data = json::text(*incasare, u"data");
    return {json::text(*incasare, u"suma"), data.isEmpty() ? azi : data, json::text(*incasare, u"doc_extern"),
            json::text(*incasare, u"observatii")};
}

// Changes the caller's state and amount in place. The invoice's id and label replace the earlier
// ones, so choosing a second invoice needs no dezleagaFactura first.
void aplicaFactura(StareIncasare &stare, QString &suma, const QJsonObject &factura)
{
    stare.idFactura = idIntreg(factura.value(u"id_factura"_s));
    stare.etichetaFactura = douaParti(factura, u"serie", u"numar");
    stare.idClient = idIntreg(factura.value(u"id_client"_s));
    const QString nume = json::text(factura, u"client_denumire");
    if (!nume.isEmpty())
        stare.numeClient = nume;
    // A typed amount is never overwritten. With a total of 334.00 and a rest of 234.00 an empty or
    // blank field becomes "234.00"; the total is used only when the rest is absent, not when it is
    // 0.
    if (suma.trimmed().isEmpty())
        suma = json::text(factura, json::isAbsent(factura.value(u"rest"_s)) ? u"total" : u"rest");
}

// Clearing the id is what makes corpIncasare leave "id_factura" out of the body.
void dezleagaFactura(StareIncasare &stare)
{
    stare.idFactura.reset();
    stare.etichetaFactura.clear();
}

Zecimal sumaIncasare(const QString &text)
{
    return Zecimal::citeste(text);
}

QJsonObject corpIncasare(const std::optional<QJsonObject> &incasare, const StareIncasare &stare, const TexteIncasare &texte)
{
    QJsonObject corp;
    // The stored id is copied as the server sent it, number or text; a new receipt has no such key
    // in its body.
    if (incasare && incasare->contains(u"id_incasare"_s))
        corp.insert(u"id_incasare"_s, incasare->value(u"id_incasare"_s));
    corp.insert(u"suma"_s, sumaIncasare(texte.suma).json());
    corp.insert(u"data"_s, texte.data.trimmed());
    corp.insert(u"canal"_s, stare.canal);
    // An unset payer or invoice is left out of the body, not sent as null.
    if (stare.idClient)
        corp.insert(u"id_client"_s, *stare.idClient);
    if (stare.idFactura)
        corp.insert(u"id_factura"_s, *stare.idFactura);
    corp.insert(u"doc_extern"_s, texte.docExtern.trimmed());
    corp.insert(u"observatii"_s, texte.observatii.trimmed());
    return corp;
}

QString mesajIncasareSalvata(const QJsonObject &raspuns)
{
    QString t = u"Încasare salvată."_s;
    if (!json::isAbsent(raspuns.value(u"chitanta_nr"_s)))
        t += u" Chitanță "_s + json::text(raspuns, u"chitanta_serie") + u' ' + json::text(raspuns, u"chitanta_nr") + u'.';
    return t;
}

RandFacturaPicker randFacturaPicker(const QJsonObject &factura)
{
    RandFacturaPicker r;
    const QString client = json::text(factura, u"client_denumire");
    r.titlu = douaParti(factura, u"serie", u"numar") + u" · "_s + (client.isEmpty() ? u"—"_s : client);
    const QString data = json::text(factura, u"data_factura");
    r.subtitlu = (data.isEmpty() ? u"—"_s : data) + u" · total "_s + _bani(factura.value(u"total"_s)) + u" RON"_s;
    const Zecimal incasat = Zecimal::dinJson(factura.value(u"incasat"_s));
    // The comparison is strict and half a ban is 0.005: 0.00 collected is not partial, 0.01 is.
    // The same test decides whether the collected amount is shown.
    r.partiala = incasat > kJumatateBan;
    if (r.partiala)
        r.subtitlu += u" · încasat "_s + _bani(incasat);
    r.rest = u"Rest: "_s + _bani(factura.value(u"rest"_s));
    return r;
}

QList<LinieSumar> liniiSumar(const QJsonObject &registru)
{
    // One helper gives the four lines the same amount format. It holds registru by reference,
    // which is enough because it is called only before the return.
    const auto linie = [&registru](const QString &eticheta, const QString &cheie, bool bold) {
        return LinieSumar{eticheta, _bani(registru.value(cheie)) + u" RON"_s, bold};
    };
    return {linie(u"Sold inițial"_s, u"sold_initial"_s, false), linie(u"Total încasări (+)"_s, u"total_incasari"_s, false),
            linie(u"Total plăți (−)"_s, u"total_plati"_s, false), linie(u"Sold final"_s, u"sold_final"_s, true)};
}

RandMiscare randMiscare(const QJsonObject &miscare)
{
    // A register holds thousands of movements: each key is looked for first where the last
    // movement had it.
    enum { Tip, Suma, Document, Data, Descriere, Sold };
    // The enum values are positions in this list, so both must keep the same order: Suma is 1 and
    // "suma" stands second. Swapping one side alone would read another field without any error.
    // Each thread has its own copy, so the remembered positions are not shared.
    thread_local const json::CheiRand chei{"tip"_L1, "suma"_L1, "document"_L1, "data"_L1, "descriere"_L1, "sold"_L1};
    const json::CampuriRand campuri(miscare);
    RandMiscare r;
    // Any type other than "incasare" is shown as money going out, with a minus sign.
    r.incasare = campuri.text(chei, Tip) == u"incasare";
    const QString document = campuri.text(chei, Document);
    // A document of blanks only is left out together with its separator; a real one is shown
    // untrimmed.
    const bool cuDocument = !QStringView(document).trimmed().isEmpty();
    r.titlu = (r.incasare ? u"+"_s : u"−"_s) + _bani(campuri.valoare(chei, Suma)) + u" RON"_s
        + (cuDocument ? u" · "_s : QString()) + (cuDocument ? document : QString());
    const QString data = campuri.text(chei, Data);
    const QString descriere = campuri.text(chei, Descriere);
    r.subtitlu = descriere.isEmpty() ? data : data + u" · "_s + descriere;
    r.sold = _bani(campuri.valoare(chei, Sold));
    return r;
}

QJsonObject corpPlata(const QString &descriere, const QString &suma, const QString &beneficiar, const QString &data)
{
    // All four keys are sent each time, empty texts included, unlike corpIncasare, which drops
    // unset ids.
    return QJsonObject{{u"suma"_s, Zecimal::citeste(suma).json()},
                       {u"descriere"_s, descriere.trimmed()},
                       {u"beneficiar"_s, beneficiar.trimmed()},
                       {u"data"_s, data.trimmed()}};
}

} // namespace cantina
