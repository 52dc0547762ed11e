// The canteen stand-in's invoices keep their numbers the way a server must: a series gives
// each issued invoice its next number, only the last can be taken back, a reversal is a new
// issued invoice, and the e-invoice is well-formed UBL whose sums agree with the lines.

#include "cantina_stand_in_fixture.h"
#include "demo_server/handlers/cantina_efactura.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// One XML element flattened out of the tree, so that tests can look values up by path without
// walking a document. The fields hold the local name and the resolved namespace, which makes the
// checks independent of the prefixes the writer chose.
struct ElementUbl
{
    QString ns;
    QString nume;
    QString text;
    QString atribut;   // currencyID or unitCode
    QString cale;      // the names from the root, joined by "/"
};

// Every element of the document in order, with its own text.
QList<ElementUbl> citesteUbl(const QByteArray &xml, QString *eroare)
{
    QList<ElementUbl> out;
    // The names of the elements open at this point. An element's own name is pushed before its
    // path is joined, so TaxAmount under TaxTotal becomes "Invoice/TaxTotal/TaxAmount".
    QStringList stiva;
    QXmlStreamReader r(xml);
    // atEnd() also turns true after a parse error, so malformed XML ends the loop and is reported
    // through eroare below.
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            stiva.append(r.name().toString());
            ElementUbl e{r.namespaceUri().toString(), r.name().toString(), {}, {}, stiva.join(u'/')};
            const QXmlStreamAttributes a = r.attributes();
            // An element with neither attribute gets an empty string, because value() of a missing
            // attribute is empty.
            e.atribut = a.hasAttribute(u"currencyID"_s) ? a.value(u"currencyID"_s).toString() : a.value(u"unitCode"_s).toString();
            out.append(e);
        } else if (t == QXmlStreamReader::Characters && !r.isWhitespace() && !out.isEmpty()) {
            // Text may arrive in several pieces, so it is appended. It goes to the element opened
            // last, which is right as long as text stands in elements without children; the
            // whitespace used for indentation is skipped.
            out.last().text += r.text().toString();
        } else if (t == QXmlStreamReader::EndElement) {
            stiva.removeLast();
        }
    }
    *eroare = r.hasError() ? r.errorString() : QString();
    return out;
}

// Matches the full path, so the TaxAmount of a subtotal is not mixed up with that of the total.
// Values come in document order. A missing element gives an empty list, on which the callers'
// value(0) is an empty string.
QStringList valoriUbl(const QList<ElementUbl> &elemente, const QString &cale)
{
    QStringList v;
    for (const ElementUbl &e : elemente)
        if (e.cale == cale)
            v.append(e.text);
    return v;
}

// Rounds instead of cutting off: 0.29 * 100 is slightly under 29 as a double and would lose a ban.
// Text that is not a number counts as 0.
qint64 baniUbl(const QString &text)
{
    return qRound64(text.toDouble() * 100);
}

} // namespace

// Takes invoices through their life on the demo server: draft, issue with a number, deletion or
// reversal, and export as an e-invoice. Each test starts from a new store and a token for unit
// 101, set by init(). The helpers send a request and return its reply, data or message, while
// corpNou() and liniiDemo() build the bodies. Invoices 1 and 2 (issued in CANT), 3 (a draft) and 9
// (another unit's) come with the seeded data, and the expected numbers follow from them.
class TstCantinaFacturiStandIn : public QObject
{
    Q_OBJECT
    DemoFixture m_fixture;
    QString m_token;

    QString tokenFacturi(const QString &tip, int unitate, const QString &cnp = {})
    {
        return cantina_stand_in::token(m_fixture, tip, unitate, cnp);
    }

    // An empty token means the one made by init(), so other roles are tested by passing theirs.
    net::HttpReply cereFacturi(const QString &action, const QJsonObject &body = {}, QString token = {})
    {
        return cantina_stand_in::cere(m_fixture, token.isEmpty() ? m_token : token, action, body);
    }
    QJsonObject dataFacturi(const QString &action, const QJsonObject &body = {})
    {
        // On a refusal the message is logged and the data, if missing, is an empty object; a
        // number read from it is then 0.
        const net::HttpReply r = cereFacturi(action, body);
        const QJsonObject o = r.object();
        if (!o.value(u"success"_s).toBool())
            qWarning() << action << o.value(u"message"_s).toString();
        return o.value(u"data"_s).toObject();
    }
    QString mesajFacturi(const QString &action, const QJsonObject &body)
    {
        return cereFacturi(action, body).object().value(u"message"_s).toString();
    }
    // Reads the series' next number without using it up, so tests can compare it before and after
    // an action. A series that is not listed gives -1, which no valid number equals.
    int urmatorul(const QString &serie)
    {
        for (const QJsonValue &v : dataFacturi(u"cantina_serii"_s).value(u"serii"_s).toArray())
            if (v.toObject().value(u"serie"_s).toString() == serie)
                return v.toObject().value(u"next_nr"_s).toInt();
        return -1;
    }
    // The data has two parts: the invoice's own fields under "factura" and its rows under "linii".
    QJsonObject factura(int id) { return dataFacturi(u"cantina_factura_get"_s, {{u"id_factura"_s, id}}); }
    // There is no id_factura here, so saving this body makes a new invoice; a test inserts the id
    // to change an existing one. The due date and the notes are sent empty.
    QJsonObject corpNou(int client, const QString &stare, const QJsonArray &linii, const QString &serie = u"CANT"_s)
    {
        return {{u"id_client"_s, client}, {u"stare"_s, stare}, {u"serie"_s, serie}, {u"data_factura"_s, u"2026-12-15"_s},
                {u"data_scadenta"_s, QString()}, {u"observatii"_s, QString()}, {u"linii"_s, linii}};
    }
    // Two rows at different VAT rates: 2.5 x 10 = 25.00 net at 21 %, and 3 x 1.5 = 4.50 net at 9
    // %. Just the first is tied to a product by id. Quantities and prices travel as text, the rate
    // as a number.
    static QJsonArray liniiDemo()
    {
        return {QJsonObject{{u"denumire"_s, u"Masă"_s}, {u"um"_s, u"porție"_s}, {u"cantitate"_s, u"2.5"_s},
                            {u"pret_unitar"_s, u"10"_s}, {u"cota_tva"_s, 21}, {u"id_produs"_s, 1}},
                QJsonObject{{u"denumire"_s, u"Gustare"_s}, {u"um"_s, u"buc"_s}, {u"cantitate"_s, u"3"_s},
                            {u"pret_unitar"_s, u"1.5"_s}, {u"cota_tva"_s, 9}}};
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Without a new store, numbers given in one test would shift those expected in the next.
        m_fixture.server.store() = demo::DemoStore();
        m_token = tokenFacturi(u"veridan3"_s, 101);
    }

    void onlyASchoolUnitReachesTheInvoices()
    {
        const QStringList actiuni{u"cantina_setari"_s,          u"cantina_serii"_s,          u"cantina_banci"_s,
                                  u"cantina_banca_cerere"_s,    u"cantina_produse"_s,        u"cantina_produs_save"_s,
                                  u"cantina_facturi"_s,         u"cantina_factura_get"_s,    u"cantina_factura_save"_s,
                                  u"cantina_factura_sterge"_s,  u"cantina_factura_storno"_s, u"cantina_factura_xml"_s};
        // One body serves all the actions. Some of them need more than it holds, so a 403
        // everywhere shows that the token is checked first.
        const QJsonObject body{{u"id_factura"_s, 1}, {u"banca"_s, u"X"_s}, {u"denumire"_s, u"X"_s}};
        // A token without a unit, then one of another type with a unit: each fails on a different
        // condition.
        for (const QString &t : {tokenFacturi(u"veridan3"_s, 0), tokenFacturi(u"cadre"_s, 101, u"2810309044566"_s)})
            for (const QString &a : actiuni)
                QCOMPARE(cereFacturi(a, body, t).status, 403);
        // Another unit's invoice is refused by id, and never listed.
        for (const QString &a : {u"cantina_factura_get"_s, u"cantina_factura_sterge"_s, u"cantina_factura_storno"_s,
                                 u"cantina_factura_xml"_s})
            QCOMPARE(cereFacturi(a, {{u"id_factura"_s, 9}}).status, 403);
        for (const QJsonValue &f : dataFacturi(u"cantina_facturi"_s).value(u"facturi"_s).toArray())
            QVERIFY(f.toObject().value(u"id_factura"_s).toInt() != 9);
        // The lines and dates are valid; what is refused is naming another unit's client on the
        // invoice.
        QCOMPARE(cereFacturi(u"cantina_factura_save"_s, corpNou(9, u"ciorna"_s, liniiDemo())).status, 403);
    }

    void listFiltersAndPaymentState()
    {
        // Keeps the order of the reply, so the comparisons below check the sorting, newest first,
        // along with the filter.
        auto ids = [this](const QJsonObject &filtre) {
            QList<int> out;
            for (const QJsonValue &f : dataFacturi(u"cantina_facturi"_s, filtre).value(u"facturi"_s).toArray())
                out.append(f.toObject().value(u"id_factura"_s).toInt());
            return out;
        };
        QCOMPARE(ids({}), (QList<int>{3, 2, 1}));
        QCOMPARE(ids({{u"stare"_s, u"emisa"_s}}), (QList<int>{2, 1}));
        QCOMPARE(ids({{u"stare"_s, u"ciorna"_s}}), QList<int>{3});
        // A start date alone leaves the end of the period open.
        QCOMPARE(ids({{u"de_la"_s, u"2026-12-01"_s}}), (QList<int>{3, 2}));
        // The search ignores case and looks at the client's name: "catering" finds Demo Catering
        // SRL.
        QCOMPARE(ids({{u"q"_s, u"catering"_s}}), QList<int>{2});
        // Invoice 1 is paid and invoice 3 is a draft; a draft does not count as unpaid.
        QCOMPARE(ids({{u"doar_neincasate"_s, true}}), QList<int>{2});
        const QJsonArray toate = dataFacturi(u"cantina_facturi"_s).value(u"facturi"_s).toArray();
        // Positions 2 and 1 rest on the order 3, 2, 1 checked above.
        const QJsonObject platita = toate.at(2).toObject();
        const QJsonObject partial = toate.at(1).toObject();
        QCOMPARE(platita.value(u"achitat"_s).toInt(), 1);
        QCOMPARE(partial.value(u"achitat"_s).toInt(), 0);
        // 100 collected + 234 left = 334, the total that reversalIsANewNegatedInvoiceOnce() later
        // expects negated.
        QCOMPARE(partial.value(u"incasat"_s).toDouble(), 100.0);
        QCOMPARE(partial.value(u"rest"_s).toDouble(), 234.0);
        QCOMPARE(partial.value(u"client_denumire"_s).toString(), u"Demo Catering SRL"_s);
    }

    void savingComputesBaniAndIssuingNumbers()
    {
        // Read before anything is saved, so the test shows when the number moves: not at the
        // draft, by one at issuing, and not again at a second save.
        const int nr = urmatorul(u"CANT"_s);
        const QJsonObject ciorna = dataFacturi(u"cantina_factura_save"_s, corpNou(1, u"ciorna"_s, liniiDemo()));
        const int id = ciorna.value(u"id_factura"_s).toInt();
        QVERIFY(id > 0);
        // A draft has no number yet. If it took one, dropping the draft would leave a gap in the
        // series.
        QVERIFY(!ciorna.contains(u"numar"_s));
        QCOMPARE(urmatorul(u"CANT"_s), nr);
        const QJsonObject stocata = factura(id);
        const QJsonArray linii = stocata.value(u"linii"_s).toArray();
        QCOMPARE(linii.at(0).toObject().value(u"valoare_fara_tva"_s).toDouble(), 25.0);
        // 21 % of 25.00.
        QCOMPARE(linii.at(0).toObject().value(u"valoare_tva"_s).toDouble(), 5.25);
        // 4.50 at 9 % is 0.405: half a ban rounds away from zero.
        QCOMPARE(linii.at(1).toObject().value(u"valoare_tva"_s).toDouble(), 0.41);
        // 25.00 + 5.25 + 4.50 + 0.41. VAT is rounded on each line before adding; the unrounded sum
        // would be 35.155.
        QCOMPARE(stocata.value(u"factura"_s).toObject().value(u"total"_s).toDouble(), 35.16);

        QJsonObject emite = corpNou(1, u"emisa"_s, liniiDemo());
        // The id makes this an update, so the same draft becomes the issued invoice instead of a
        // second one appearing.
        emite.insert(u"id_factura"_s, id);
        const QJsonObject emisa = dataFacturi(u"cantina_factura_save"_s, emite);
        QCOMPARE(emisa.value(u"numar"_s).toInt(), nr);
        QCOMPARE(emisa.value(u"serie"_s).toString(), u"CANT"_s);
        QCOMPARE(urmatorul(u"CANT"_s), nr + 1);

        // Saved again issued, it keeps its number; it never turns back or moves series.
        QCOMPARE(dataFacturi(u"cantina_factura_save"_s, emite).value(u"numar"_s).toInt(), nr);
        // If saving again took another number, the one already printed on the invoice would be
        // lost and the series would skip.
        QCOMPARE(urmatorul(u"CANT"_s), nr + 1);
        QJsonObject inapoi = emite;
        inapoi.insert(u"stare"_s, u"ciorna"_s);
        // A draft can be deleted freely, so turning an issued invoice back into one would be a way
        // round the numbering.
        QCOMPARE(cereFacturi(u"cantina_factura_save"_s, inapoi).status, 409);
        QJsonObject altaSerie = emite;
        altaSerie.insert(u"serie"_s, u"VECHE"_s);
        // The number belongs to its series, so the invoice can't be carried over to another.
        QCOMPARE(cereFacturi(u"cantina_factura_save"_s, altaSerie).status, 409);
        QCOMPARE(factura(id).value(u"factura"_s).toObject().value(u"stare"_s).toString(), u"emisa"_s);

        // An inactive or missing series numbers nothing.
        QVERIFY(!mesajFacturi(u"cantina_factura_save"_s, corpNou(1, u"emisa"_s, liniiDemo(), u"VECHE"_s)).isEmpty());
        // The refused save must not use up a number, so the inactive series stays where it was.
        QCOMPARE(urmatorul(u"VECHE"_s), 41);
        QCOMPARE(cereFacturi(u"cantina_factura_save"_s, corpNou(1, u"emisa"_s, liniiDemo(), QString())).status, 422);
    }

    // Deleting must leave no gap: a draft has no number to lose, and the last issued invoice gives
    // its number back to the series.
    void onlyADraftOrTheLastIssuedIsDeleted()
    {
        QCOMPARE(cereFacturi(u"cantina_factura_sterge"_s, {{u"id_factura"_s, 3}}).status, 200);
        QCOMPARE(cereFacturi(u"cantina_factura_get"_s, {{u"id_factura"_s, 3}}).status, 404);
        // Invoice 1 is not the last of CANT.
        const net::HttpReply refuz = cereFacturi(u"cantina_factura_sterge"_s, {{u"id_factura"_s, 1}});
        QCOMPARE(refuz.status, 409);
        // The refusal has to tell the user the other way out, which is a reversal.
        QVERIFY(refuz.object().value(u"message"_s).toString().contains(u"stornarea"_s));
        // With 1 and 2 issued the next is still 3: the refused delete did not touch the series.
        QCOMPARE(urmatorul(u"CANT"_s), 3);
        // The last one goes, and its number is given again.
        QCOMPARE(cereFacturi(u"cantina_factura_sterge"_s, {{u"id_factura"_s, 2}}).status, 200);
        // The series steps back from 3 to 2, and the save below shows that the freed number is
        // really given out.
        QCOMPARE(urmatorul(u"CANT"_s), 2);
        QCOMPARE(dataFacturi(u"cantina_factura_save"_s, corpNou(1, u"emisa"_s, liniiDemo())).value(u"numar"_s).toInt(), 2);
    }

    void reversalIsANewNegatedInvoiceOnce()
    {
        const QJsonObject r = dataFacturi(u"cantina_factura_storno"_s, {{u"id_factura"_s, 2}});
        QCOMPARE(r.value(u"serie"_s).toString(), u"CANT"_s);
        // The reversal is numbered from the same series as the invoice it reverses, right after 2.
        QCOMPARE(r.value(u"numar"_s).toInt(), 3);
        const int id = r.value(u"id_factura"_s).toInt();
        const QJsonObject s = factura(id);
        const QJsonObject f = s.value(u"factura"_s).toObject();
        QCOMPARE(f.value(u"stare"_s).toString(), u"emisa"_s);
        // The link back to the original lets the pair be recognised.
        QCOMPARE(f.value(u"id_factura_stornata"_s).toInt(), 2);
        QCOMPARE(f.value(u"total"_s).toDouble(), -334.0);
        QCOMPARE(f.value(u"total_tva"_s).toDouble(), -54.0);
        // The minus sits on the quantity and the unit price stays positive, so -1 x 240 gives a
        // negative value and the total comes to -334.
        QCOMPARE(s.value(u"linii"_s).toArray().at(0).toObject().value(u"cantitate"_s).toDouble(), -1.0);
        QCOMPARE(s.value(u"linii"_s).toArray().at(0).toObject().value(u"pret_unitar"_s).toDouble(), 240.0);

        // Three refusals: the invoice is already reversed, a reversal can't itself be reversed,
        // and a draft has nothing issued to reverse.
        QCOMPARE(cereFacturi(u"cantina_factura_storno"_s, {{u"id_factura"_s, 2}}).status, 409);
        QCOMPARE(cereFacturi(u"cantina_factura_storno"_s, {{u"id_factura"_s, id}}).status, 409);
        QCOMPARE(cereFacturi(u"cantina_factura_storno"_s, {{u"id_factura"_s, 3}}).status, 409);
        // One number was used by the reversal that succeeded and none by the three refusals.
        QCOMPARE(urmatorul(u"CANT"_s), 4);
    }

    void productsAndBanks()
    {
        // Gives the product's invoiced mark, or -1 when the product is not listed, so a missing
        // product can't pass for one that was never invoiced.
        auto facturat = [this](int idProdus) {
            for (const QJsonValue &p : dataFacturi(u"cantina_produse"_s).value(u"produse"_s).toArray())
                if (p.toObject().value(u"id_produs"_s).toInt() == idProdus)
                    return p.toObject().value(u"facturat"_s).toInt();
            return -1;
        };
        QCOMPARE(facturat(1), 1);   // on issued invoice 1
        QCOMPARE(facturat(2), 0);   // named on a line, not by id
        // The product search ignores case, as the invoice search does.
        QCOMPARE(dataFacturi(u"cantina_produse"_s, {{u"q"_s, u"GUST"_s}}).value(u"produse"_s).toArray().size(), 1);
        const QJsonObject nou = dataFacturi(u"cantina_produs_save"_s,
                                            {{u"denumire"_s, u" Ceai "_s}, {u"um"_s, u"buc"_s}, {u"pret"_s, 2.5}, {u"cota_tva"_s, 21}});
        // The reply carries the name as stored, trimmed of its blanks.
        QCOMPARE(nou.value(u"denumire"_s).toString(), u"Ceai"_s);
        QVERIFY(nou.value(u"id_produs"_s).toInt() > 0);
        // Product 1 exists in this unit but is already on an issued invoice; product 9, on the
        // next line, belongs to another unit and fails earlier with 403.
        QCOMPARE(cereFacturi(u"cantina_produs_save"_s, {{u"id_produs"_s, 1}, {u"denumire"_s, u"Alt"_s}}).status, 409);
        QCOMPARE(cereFacturi(u"cantina_produs_save"_s, {{u"id_produs"_s, 9}, {u"denumire"_s, u"Alt"_s}}).status, 403);

        QVERIFY(dataFacturi(u"cantina_banci"_s).value(u"banci"_s).toArray().size() > 3);
        QCOMPARE(cereFacturi(u"cantina_banca_cerere"_s, {{u"banca"_s, u"Banca Nouă"_s}}).status, 200);
        // A name of blanks is treated as empty, so no request is made for a bank without a name.
        QCOMPARE(cereFacturi(u"cantina_banca_cerere"_s, {{u"banca"_s, u"  "_s}}).status, 422);
        // The default rate is kept as text, unlike the numeric cota_tva on lines and products.
        QCOMPARE(dataFacturi(u"cantina_setari"_s).value(u"setari"_s).toObject().value(u"tva_implicit"_s).toString(), u"21"_s);
    }

    void eInvoiceIsUblWhoseSumsAgree()
    {
        // Holds the characters that XML must escape and a letter outside ASCII. Reading the same
        // name back further down proves both the escaping and the UTF-8 encoding.
        const QString greu = u"Ana & Fiii <SRL> \"Ț\""_s;
        const int client = dataFacturi(u"cantina_client_save"_s,
                                       {{u"tip"_s, u"PJ"_s}, {u"denumire"_s, greu}, {u"cui"_s, u"RO30000017"_s},
                                        {u"adresa"_s, u"Str. <Mică> & Co"_s}})
                               .value(u"id_client"_s)
                               .toInt();
        QJsonArray linii = liniiDemo();
        // A second row at 21 %, so that one rate has to sum several lines: 21 % of 0.33 is 0.0693,
        // rounded to 0.07, and the subtotal is 5.25 + 0.07 = 5.32.
        linii.append(QJsonObject{{u"denumire"_s, u"Apă"_s}, {u"um"_s, u"kg"_s}, {u"cantitate"_s, u"1"_s},
                                 {u"pret_unitar"_s, u"0.33"_s}, {u"cota_tva"_s, 21}});
        QJsonObject corp = corpNou(client, u"emisa"_s, linii);
        // corpNou() leaves the due date empty, and it is set here so that the DueDate element can
        // be checked.
        corp.insert(u"data_scadenta"_s, u"2026-12-30"_s);
        const QJsonObject emisa = dataFacturi(u"cantina_factura_save"_s, corp);
        const int id = emisa.value(u"id_factura"_s).toInt();

        const QJsonObject x = dataFacturi(u"cantina_factura_xml"_s, {{u"id_factura"_s, id}});
        QCOMPARE(x.value(u"fisier"_s).toString(), u"efactura_CANT_%1.xml"_s.arg(emisa.value(u"numar"_s).toInt()));
        const QByteArray xml = QByteArray::fromBase64(x.value(u"xml_base64"_s).toString().toLatin1());
        // The declaration must be the very first bytes; even a blank line before it would make the
        // XML malformed.
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QString eroare;
        const QList<ElementUbl> e = citesteUbl(xml, &eroare);
        // Must come before the first element is read: it ends the test on malformed or empty XML,
        // where the list may have no elements.
        QVERIFY2(eroare.isEmpty(), qPrintable(eroare));
        QCOMPARE(e.first().nume, u"Invoice"_s);
        // The registered namespace prefix, byte for byte: its digest fails on any change to the data.
        const QString ublXsd = demo::cantina_efactura::ublXsd();
        QCOMPARE(QCryptographicHash::hash(ublXsd.toUtf8(), QCryptographicHash::Sha256).toHex(),
                 QByteArray("299425b4990e28a31b0d73718dd7db9cc34c32120c7c7acdeedb9069b65f9cb3"));
        QCOMPARE(e.first().ns, QString(ublXsd + u"Invoice-2"_s));
        const QString cbc = ublXsd + u"CommonBasicComponents-2"_s;
        const QString cac = ublXsd + u"CommonAggregateComponents-2"_s;
        // Collects the root's direct children, whose path has exactly one "/". Neighbours with the
        // same name count once, so the three InvoiceLine elements give one entry, while a group
        // split in two would show up twice and fail. UBL fixes this order, so right elements in
        // the wrong places would still be invalid.
        QStringList ordine;
        for (const ElementUbl &el : e)
            if (el.cale.count(u'/') == 1) {
                // Elements that hold other elements belong to the aggregate namespace, those that
                // hold a plain value to the basic one. A new kind of aggregate under the root has
                // to be added to this condition.
                QCOMPARE(el.ns, el.nume.startsWith(u"Accounting"_s) || el.nume.contains(u"Total"_s) || el.nume == u"InvoiceLine"
                                        || el.nume == u"PaymentMeans"
                                    ? cac
                                    : cbc);
                if (ordine.isEmpty() || ordine.last() != el.nume)
                    ordine.append(el.nume);
            }
        QCOMPARE(ordine, (QStringList{u"CustomizationID"_s, u"ID"_s, u"IssueDate"_s, u"DueDate"_s, u"InvoiceTypeCode"_s,
                                      u"DocumentCurrencyCode"_s, u"AccountingSupplierParty"_s, u"AccountingCustomerParty"_s,
                                      u"PaymentMeans"_s, u"TaxTotal"_s, u"LegalMonetaryTotal"_s, u"InvoiceLine"_s}));
        QVERIFY(valoriUbl(e, u"Invoice/CustomizationID"_s).value(0).contains(u"CIUS-RO"_s));
        QCOMPARE(valoriUbl(e, u"Invoice/InvoiceTypeCode"_s), QStringList{u"380"_s});
        QCOMPARE(valoriUbl(e, u"Invoice/DueDate"_s), QStringList{u"2026-12-30"_s});
        QCOMPARE(valoriUbl(e, u"Invoice/AccountingCustomerParty/Party/PartyLegalEntity/RegistrationName"_s),
                 QStringList{greu});
        QCOMPARE(valoriUbl(e, u"Invoice/AccountingCustomerParty/Party/PostalAddress/StreetName"_s),
                 QStringList{u"Str. <Mică> & Co"_s});
        // The client was saved without a country, yet the address must name one.
        QCOMPARE(valoriUbl(e, u"Invoice/AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode"_s),
                 QStringList{u"RO"_s});
        // The account to pay into is the issuer's, taken from the settings; the client was given
        // none.
        QCOMPARE(valoriUbl(e, u"Invoice/PaymentMeans/PayeeFinancialAccount/ID"_s), QStringList{u"RO49AAAA1B31007593840000"_s});
        QCOMPARE(valoriUbl(e, u"Invoice/InvoiceLine/ID"_s).size(), 3);
        // Quantities are written without trailing zeros, unlike the amounts checked below.
        QCOMPARE(valoriUbl(e, u"Invoice/InvoiceLine/InvoicedQuantity"_s), (QStringList{u"2.5"_s, u"3"_s, u"1"_s}));
        for (const ElementUbl &el : e)
            if (el.nume.endsWith(u"Amount"_s)) {
                QCOMPARE(el.atribut, u"RON"_s);
                // The point must stand third from the end: in "25.00" it is at index 2 of 5
                // characters.
                QVERIFY2(el.text.indexOf(u'.') == el.text.size() - 3, qPrintable(el.text));
            }

        // The sums agree to the ban: lines, subtotals per rate, the totals, the stored total.
        qint64 liniiFara = 0;
        // Summed in whole bani, so the comparisons are exact: 25.00 + 4.50 + 0.33 is 2983.
        for (const QString &v : valoriUbl(e, u"Invoice/InvoiceLine/LineExtensionAmount"_s))
            liniiFara += baniUbl(v);
        qint64 subtotalTva = 0;
        for (const QString &v : valoriUbl(e, u"Invoice/TaxTotal/TaxSubtotal/TaxAmount"_s))
            subtotalTva += baniUbl(v);
        // One subtotal per rate, in rising order, although the lines come as 21, 9, 21.
        QCOMPARE(valoriUbl(e, u"Invoice/TaxTotal/TaxSubtotal/TaxCategory/Percent"_s), (QStringList{u"9.00"_s, u"21.00"_s}));
        const qint64 tva = baniUbl(valoriUbl(e, u"Invoice/TaxTotal/TaxAmount"_s).value(0));
        // The subtotals of 0.41 and 5.32 must give the document's VAT, 5.73.
        QCOMPARE(subtotalTva, tva);
        QCOMPARE(baniUbl(valoriUbl(e, u"Invoice/LegalMonetaryTotal/LineExtensionAmount"_s).value(0)), liniiFara);
        const qint64 cuTva = baniUbl(valoriUbl(e, u"Invoice/LegalMonetaryTotal/PayableAmount"_s).value(0));
        // 2983 + 573 = 3556, so 35.56 is to be paid.
        QCOMPARE(cuTva, liniiFara + tva);
        // The XML and the stored invoice must tell the same total; a different rounding in either
        // of them would show here as a ban's difference.
        QCOMPARE(qRound64(factura(id).value(u"factura"_s).toObject().value(u"total"_s).toDouble() * 100), cuTva);

        // Invoice 3 is a draft without a number, so there is nothing to export yet.
        QCOMPARE(cereFacturi(u"cantina_factura_xml"_s, {{u"id_factura"_s, 3}}).status, 409);
    }
};

// Gives the test its own main() with a QCoreApplication, enough for requests and XML without a
// display.
QTEST_GUILESS_MAIN(TstCantinaFacturiStandIn)
#include "tst_cantina_facturi_stand_in.moc"
