/*
 * Qt Test cases that pin down how a contract is prepared for saving and printing: placeholder
 * filling, splitting and rebuilding of saved content, module ordering, file names and the PDF
 * layout. Most inputs are inline JSON that small helpers turn into objects, and list results are
 * turned back into compact JSON so that one string comparison checks a whole list. A slot ending
 * in _data supplies the rows for the slot of the same name, which runs once per row. Each case
 * builds its own records, so the slots do not depend on their order. Disk writes happen in the
 * desktop case and, when an environment variable names a directory, in the PDF case.
 */
#include "core/contracte/contract_pdf.h"
#include "core/contracte/platform_paths.h"
#include "core/contracte/pregatire_text.h"
#include "core/contracte/set_module_liste.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

// Text that fails to parse gives an empty list instead of an error, so a typo in a JSON literal
// shows up as a wrong count in the calling case. An array element that is not an object becomes an
// empty object.
QList<QJsonObject> listaPregatire(const char *json)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        out.append(v.toObject());
    return out;
}

// QJsonObject keeps its keys sorted, so the expected strings must list keys alphabetically
// whatever order the input had ("continut", "modul_id", "titlu"). Array order is kept, which is
// what lets the ordering cases compare text.
QString jsonPregatire(const QList<QJsonObject> &lista)
{
    QJsonArray a;
    for (const QJsonObject &o : lista)
        a.append(o);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// A new QImage has uninitialised pixels, so the fill must come before the save. QBuffer writes
// straight into the byte array, which is why the bytes can be returned without closing it first.
QByteArray pngPregatire(const QColor &culoare, QSize marime)
{
    QImage img(marime, QImage::Format_ARGB32);
    img.fill(culoare);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Stands in for a server request. The reply is taken by value so that the coroutine frame owns it,
// while the counter is a plain pointer and has to outlive the task.
QCoro::Task<QJsonObject> raspunsPregatire(QJsonObject raspuns, int *apeluri)
{
    ++*apeluri;
    co_return raspuns;
}

// The record most cases start from. Several expectations lean on its details: "draft" is the
// status that saving changes, the category differs from the title so that the fallback between
// them is visible, and the two other dates differ from the registration date.
const char *const kContractPregatire =
    R"({"id":4,"client_id":2,"numar_contract":"12/2025","titlu":"Servicii IT","data_inregistrare":"2026-01-05",)"
    R"("data_inceput":"2026-01-10","data_sfarsit":"2026-12-31","valoare_totala":1500,"moneda":"EUR",)"
    R"("categorie_obiect":"Mentenanță","status":"draft","aplica_semnatura":1})";

} // namespace

// The text of a contract: placeholders, the signer entry, the attached-module lists, the file
// names and the PDF.
class TstPregatireText final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a text, changes to the standard contract, an optional client and the
    // filled-in text. An empty client column means that no client exists at all, which is a
    // different case from a client with missing fields.
    void placeholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("contract");   // merged over the standard one
        QTest::addColumn<QString>("client");     // empty: no client
        QTest::addColumn<QString>("asteptat");
        // The town and the county are the same word on purpose: the address must join all three
        // parts and not drop the repeated one, giving "Str. Mare 1, Bacău, Bacău".
        const QString client = uR"({"id":2,"denumire":"Alfa SRL","cif":"RO123","nume_contact":"Ion Pop",)"
                                uR"("adresa":"Str. Mare 1","localitate":"Bacău","judet":"Bacău"})"_s;
        QTest::newRow("client fields") << u"{{client_denumire}}|{{client_cif}}|{{client_contact}}|{{client_adresa}}"_s
                                       << u"{}"_s << client
                                       << u"Alfa SRL|RO123|Ion Pop|Str. Mare 1, Bacău, Bacău"_s;
        // Without a client each field becomes a line of underscores to fill in by hand, shorter
        // for the fiscal code than for the others.
        QTest::newRow("no client")
            << u"{{client_denumire}}|{{client_cif}}|{{client_contact}}|{{client_adresa}}"_s << u"{}"_s << QString()
            << u"____________________|_________|____________________|____________________"_s;
        // Absent address parts leave no stray separators: with only the county set the result is
        // "Vaslui", not ", , Vaslui". The other missing fields still get their blanks.
        QTest::newRow("client with county only") << u"{{client_adresa}}|{{client_cif}}|{{client_contact}}"_s
                                                 << u"{}"_s << uR"({"id":2,"denumire":"X","judet":"Vaslui"})"_s
                                                 << u"Vaslui|_________|____________________"_s;
        QTest::newRow("contract fields")
            << u"{{numar_contract}} {{titlu_contract}} {{obiect_contract}} {{moneda}}"_s << u"{}"_s << client
            << u"12/2025 Servicii IT Mentenanță EUR"_s;
        QTest::newRow("dates") << u"{{data_inregistrare}} {{data_inceput}} {{data_sfarsit}}"_s << u"{}"_s << client
                               << u"05.01.2026 10.01.2026 31.12.2026"_s;
        QTest::newRow("date with a time") << u"{{data_inceput}}"_s
                                          << uR"({"data_inceput":"2026-02-03 08:30:00"})"_s << client
                                          << u"03.02.2026"_s;
        // Text that does not read as an ISO date is printed as it came instead of being blanked,
        // and that includes "31/12/2026", which is a date in another notation.
        QTest::newRow("dates not dates are kept")
            << u"{{data_inregistrare}} {{data_inceput}} {{data_sfarsit}}"_s
            << uR"({"data_inregistrare":"ianuarie","data_inceput":"azi","data_sfarsit":"31/12/2026"})"_s << client
            << u"ianuarie azi 31/12/2026"_s;
        QTest::newRow("missing dates") << u"{{data_inregistrare}}|{{data_sfarsit}}"_s
                                       << uR"({"data_inregistrare":null,"data_sfarsit":null})"_s << client
                                       << u"____.____.________|____.____.________"_s;
        // The monthly placeholder expects the same figure as the total; no division by the number
        // of months takes place.
        QTest::newRow("value: total and monthly alike") << u"{{valoare_totala}} {{valoare_lunara}}"_s << u"{}"_s
                                                        << client << u"1500.00 1500.00"_s;
        // The value arrives as text and must still be read as a number, rounded to two decimals
        // and printed without thousands separators: "1234567.456" gives 1234567.46.
        QTest::newRow("value with cents") << u"{{valoare_totala}}"_s << uR"({"valoare_totala":"1234567.456"})"_s
                                          << client << u"1234567.46"_s;
        QTest::newRow("no value") << u"{{valoare_totala}} {{valoare_lunara}}"_s << uR"({"valoare_totala":null})"_s
                                  << client << u"________ ________"_s;
        QTest::newRow("no category object: the title") << u"{{obiect_contract}}"_s
                                                       << uR"({"categorie_obiect":null})"_s << client
                                                       << u"Servicii IT"_s;
        QTest::newRow("every occurrence") << u"{{moneda}}, {{moneda}}"_s << u"{}"_s << client << u"EUR, EUR"_s;
        // Names left over after the known ones are replaced lose their double braces and get
        // square brackets. The next row sets the limits: spaces, letters beyond ASCII or an empty
        // name stop a match, and the text stays as it is.
        QTest::newRow("unknown placeholders in brackets") << u"{{prestator}} și {{x_2}}"_s << u"{}"_s << client
                                                          << u"[prestator] și [x_2]"_s;
        QTest::newRow("single braces, blanks, non-ASCII left alone")
            << u"{moneda} {{ moneda }} {{dată}} {{}}"_s << u"{}"_s << client << u"{moneda} {{ moneda }} {{dată}} {{}}"_s;
        // Fixes the order of the replacement steps. The client name inserts {{moneda}} before the
        // currency step, so it ends as EUR. The title is inserted after the number step has
        // passed, so its {{numar_contract}} is no longer filled and only the final step for
        // unknown names sees it, giving [numar_contract]. Moving a step changes this result.
        QTest::newRow("a value holding a placeholder is acted on by later steps")
            << u"{{client_denumire}} / {{titlu_contract}}"_s << uR"({"titlu":"Nr. {{numar_contract}} {{y}}"})"_s
            << uR"({"id":2,"denumire":"{{moneda}}"})"_s << u"EUR / Nr. [numar_contract] [y]"_s;
    }

    void placeholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, contract);
        QFETCH(QString, client);
        QJsonObject c = obj(kContractPregatire);
        const QJsonObject peste = QJsonDocument::fromJson(contract.toUtf8()).object();
        // Inserting replaces the standard value under the same key. A null in the row therefore
        // stays in the record as an explicit null; it does not remove the key.
        for (auto it = peste.begin(); it != peste.end(); ++it)
            c.insert(it.key(), it.value());
        std::optional<Client> cl;
        if (!client.isEmpty())
            cl = Client::fromJson(QJsonDocument::fromJson(client.toUtf8()).object());
        QFETCH(QString, asteptat);
        QCOMPARE(contracte::inlocuiestePlaceholdere(text, Contract::fromJson(c), cl), asteptat);
    }

    // The document date is the registration date, and the start date takes over when there is
    // none. The format applies to whichever is used, but a start date that cannot be read as a
    // date is returned unchanged.
    void documentDate()
    {
        Contract c = Contract::fromJson(obj(kContractPregatire));
        QCOMPARE(contracte::dataDocument(c, u"dd-MM-yyyy"_s), u"05-01-2026"_s);
        c.dataInregistrare.reset();
        QCOMPARE(contracte::dataDocument(c, u"dd.MM.yyyy"_s), u"10.01.2026"_s);
        c.dataInceput = u"curând"_s;
        QCOMPARE(contracte::dataDocument(c, u"dd.MM.yyyy"_s), u"curând"_s);
    }

    // Saved content read back: the signer entry taken out, its lines and switches.
    void contentLoads_data()
    {
        // "module" counts the entries left once the signer entry is out. The last three columns
        // describe the signers in effect, which are the current ones ("Alfa", signature on) when
        // the content holds no signer entry.
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<int>("module");
        QTest::addColumn<bool>("areSemnatari");
        QTest::addColumn<QString>("beneficiar");
        QTest::addColumn<bool>("semnatura");
        QTest::addColumn<bool>("stampila");
        QTest::newRow("signer entry only")
            << QByteArray(R"([{"_semnatari":true,"prestator":"P","beneficiar":"B","beneficiar_functie":"F",)"
                          R"("aplica_semnatura":true,"aplica_stampila":true}])")
            << 0 << true << u"B"_s << true << true;
        QTest::newRow("no signer entry") << QByteArray(R"([{"titlu":"A","continut":"a"},{"titlu":"B","continut":"b"}])")
                                         << 2 << false << u"Alfa"_s << true << false;
        QTest::newRow("no stamp key turns the stamp off")
            << QByteArray(R"([{"titlu":"A"},{"_semnatari":true,"aplica_semnatura":true}])") << 1 << true << u"Alfa"_s
            << true << false;
        // The switches accept only a JSON true. The number 1 counts as off, although the contract
        // record itself writes aplica_semnatura as 1.
        QTest::newRow("1 is not true")
            << QByteArray(R"([{"_semnatari":true,"beneficiar":"B","aplica_semnatura":1,"aplica_stampila":1},{"titlu":"A"}])")
            << 1 << true << u"B"_s << false << false;
        // A second signer entry is not dropped or merged: it stays in the list as a module, hence
        // a count of 1 here.
        QTest::newRow("only the first signer entry goes")
            << QByteArray(R"([{"_semnatari":true,"beneficiar":"B1"},{"_semnatari":true,"beneficiar":"B2"}])") << 1
            << true << u"B1"_s << false << false;
        // The marker has to be the boolean true. Both false and the text "true" leave the entry
        // among the modules, so no signer entry is found and the current signers apply.
        QTest::newRow("a false marker is a module")
            << QByteArray(R"([{"_semnatari":false,"titlu":"A"},{"_semnatari":"true","titlu":"B"}])") << 2 << false
            << u"Alfa"_s << true << false;
    }

    void contentLoads()
    {
        QFETCH(QByteArray, continut);
        contracte::Semnatari curent;
        curent.beneficiar = u"Alfa"_s;
        curent.aplicaSemnatura = true;
        const contracte::ContinutCitit c = contracte::citesteContinut(listaPregatire(continut), curent);
        QFETCH(int, module);
        QCOMPARE(c.module.size(), module);
        QFETCH(bool, areSemnatari);
        QCOMPARE(c.semnatari.has_value(), areSemnatari);
        // When the content has no signer entry the current signers stay in force, so the expected
        // columns can be checked the same way for every row.
        const contracte::Semnatari s = c.semnatari.value_or(curent);
        QFETCH(QString, beneficiar);
        QCOMPARE(s.beneficiar, beneficiar);
        QFETCH(bool, semnatura);
        QCOMPARE(s.aplicaSemnatura, semnatura);
        QFETCH(bool, stampila);
        QCOMPARE(s.aplicaStampila, stampila);
        // Comparing with a QByteArray compares the text of the tag; two plain char pointers would
        // compare addresses. The extra checks hang on the exact row name, so renaming a row means
        // changing it here too, or its check is silently skipped.
        if (QTest::currentDataTag() == QByteArrayLiteral("only the first signer entry goes"))
            QCOMPARE(c.module.first().value(u"beneficiar"_s).toString(), u"B2"_s);
        if (QTest::currentDataTag() == QByteArrayLiteral("signer entry only")) {
            QCOMPARE(s.prestator, u"P"_s);
            QCOMPARE(s.beneficiarFunctie, u"F"_s);
        }
        if (QTest::currentDataTag() == QByteArrayLiteral("no stamp key turns the stamp off"))
            QCOMPARE(s.prestator, curent.prestator);   // a missing line keeps the current one
    }

    // The saved list ends with the signer entry and reads back to what was saved.
    void savedContentRoundTrip()
    {
        contracte::Semnatari s;
        s.beneficiar = u"Beta"_s;
        s.aplicaStampila = true;
        const QList<QJsonObject> module = listaPregatire(R"([{"titlu":"A","continut":"a","modul_id":3}])");
        const QList<QJsonObject> salvat = contracte::continutDeSalvat(module, s);
        // The signer fields not set above appear with their default texts, so changing a default
        // in Semnatari changes this string. Both switches are written as real booleans, the only
        // form the reader takes as on.
        QCOMPARE(jsonPregatire(salvat),
                 uR"([{"continut":"a","modul_id":3,"titlu":"A"},{"_semnatari":true,"aplica_semnatura":false,)"
                 uR"("aplica_stampila":true,"beneficiar":"Beta","beneficiar_functie":"Director,",)"
                 uR"("prestator":"PRESTATORUL DE SERVICII INFORMATICE,"}])"_s);
        const contracte::ContinutCitit citit = contracte::citesteContinut(salvat, contracte::Semnatari());
        QCOMPARE(citit.module, module);
        QCOMPARE(citit.semnatari, std::optional(s));
    }

    // Saving turns "draft" into "activ" but leaves another status such as "suspendat" alone. The
    // signature switch is overwritten by the argument in both cases.
    void recordAfterSave()
    {
        Contract c = Contract::fromJson(obj(kContractPregatire));
        Contract dupa = contracte::contractDupaSalvare(c, false);
        QCOMPARE(dupa.status, u"activ"_s);
        QCOMPARE(dupa.aplicaSemnatura, false);
        c.status = u"suspendat"_s;
        // The argument agrees with the aplica_semnatura of 1 in the standard record, so the
        // comparison of whole records at the end finds no difference.
        dupa = contracte::contractDupaSalvare(c, true);
        QCOMPARE(dupa.status, u"suspendat"_s);
        QCOMPARE(dupa.aplicaSemnatura, true);
        dupa.status = c.status;
        QCOMPARE(dupa, c);   // nothing else changes
    }

    // The update runs only after a successful save, and its reply is examined.
    void saveThenUpdate_data()
    {
        // "salvat" and "mesaj" describe the save, "actualizari" is how often the update was sent,
        // and an empty "eroareActualizare" means no update error was reported.
        QTest::addColumn<QByteArray>("salvare");
        QTest::addColumn<QByteArray>("actualizare");
        QTest::addColumn<bool>("salvat");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<int>("actualizari");
        QTest::addColumn<QString>("eroareActualizare");
        QTest::newRow("both succeed") << QByteArray(R"({"success":true})") << QByteArray(R"({"success":true})") << true
                                      << QString() << 1 << QString();
        // The update reply is a success here as well, so the count of 0 shows that the refused
        // save alone kept the update from being sent.
        QTest::newRow("save refused with a message")
            << QByteArray(R"({"success":false,"message":"Contract blocat"})") << QByteArray(R"({"success":true})")
            << false << u"Contract blocat"_s << 0 << QString();
        // A refusal that carries no message gets the general text "Eroare la salvare", so that the
        // user is not shown an empty error.
        QTest::newRow("save refused without one") << QByteArray(R"({"success":false})")
                                                  << QByteArray(R"({"success":true})") << false
                                                  << u"Eroare la salvare"_s << 0 << QString();
        // A refused update does not undo the save: "salvat" stays true, "mesaj" stays empty and
        // the refusal is reported in its own field.
        QTest::newRow("update refused") << QByteArray(R"({"success":true})")
                                        << QByteArray(R"({"success":false,"message":"Nu"})") << true << QString() << 1
                                        << u"Nu"_s;
    }

    void saveThenUpdate()
    {
        QFETCH(QByteArray, salvare);
        QFETCH(QByteArray, actualizare);
        int salvari = 0;
        int trimiseActualizari = 0;
        const QJsonObject rs = obj(salvare.constData());
        const QJsonObject ra = obj(actualizare.constData());
        // The requests are passed as callables and not as ready tasks, so the second one need not
        // be started at all. Capturing by reference works because await finishes the whole chain
        // within this statement, while the counters and replies are still alive.
        const contracte::RezultatSalvare r = await(contracte::salveazaApoiActualizeaza(
            [&]() { return raspunsPregatire(rs, &salvari); }, [&]() { return raspunsPregatire(ra, &trimiseActualizari); }));
        QCOMPARE(salvari, 1);
        QFETCH(bool, salvat);
        QCOMPARE(r.salvat, salvat);
        QFETCH(QString, mesaj);
        QCOMPARE(r.mesaj, mesaj);
        QFETCH(int, actualizari);
        QCOMPARE(trimiseActualizari, actualizari);
        QFETCH(QString, eroareActualizare);
        QCOMPARE(r.eroareActualizare.value_or(QString()), eroareActualizare);
        // "actualizat" must be true only when the save went through and the update reported no
        // error, so a refused save leaves both flags false.
        QCOMPARE(r.actualizat, r.salvat && eroareActualizare.isEmpty());
    }

    // The "set_module" lists: {"modul_id", "ordine"} each, "ordine" by position.
    void moduleLists()
    {
        // The three entries carry their module id in different forms: a number under "modul_id", a
        // number under "id", and text under "modul_id". The lists sent must bring them all to a
        // numeric "modul_id" and leave out other keys such as "titlu".
        const QList<QJsonObject> trei =
            listaPregatire(R"([{"modul_id":7,"ordine":0,"titlu":"A"},{"id":8,"ordine":1},{"modul_id":"9","ordine":2}])");
        QList<QJsonObject> lista = trei;
        // A destination equal to the list size puts the entry last: 7, 8, 9 becomes 8, 9, 7, and
        // "ordine" is counted again from 0.
        QCOMPARE(jsonPregatire(contracte::listaReordonata(lista, 0, 3)),
                 uR"([{"modul_id":8,"ordine":0},{"modul_id":9,"ordine":1},{"modul_id":7,"ordine":2}])"_s);
        QCOMPARE(lista.last().value(u"titlu"_s).toString(), u"A"_s);   // the shown list moved too
        // The list is reordered in place, so it has to be restored before the move in the other
        // direction.
        lista = trei;
        QCOMPARE(jsonPregatire(contracte::listaReordonata(lista, 2, 0)),
                 uR"([{"modul_id":9,"ordine":0},{"modul_id":7,"ordine":1},{"modul_id":8,"ordine":2}])"_s);
        // Removing the middle entry closes the gap: module 9 goes from "ordine" 2 to 1.
        QCOMPARE(jsonPregatire(contracte::listaFaraPozitie(trei, 1)),
                 uR"([{"modul_id":7,"ordine":0},{"modul_id":9,"ordine":1}])"_s);
        // A position beyond the end removes nothing, and the result is the full renumbered list.
        QCOMPARE(jsonPregatire(contracte::listaFaraPozitie(trei, 5)), jsonPregatire(contracte::listaNumerotata(trei)));
        // Stored orders 5 and 9 are sent as they came; the new module takes the count before it.
        const QList<QJsonObject> goluri = listaPregatire(R"([{"modul_id":1,"ordine":5},{"modul_id":2,"ordine":9}])");
        QCOMPARE(jsonPregatire(contracte::listaCuModul(goluri, 4)),
                 uR"([{"modul_id":1,"ordine":5},{"modul_id":2,"ordine":9},{"modul_id":4,"ordine":2}])"_s);
        // An order sent as text is read as a number; an entry without one takes its position.
        const QList<QJsonObject> amestec = listaPregatire(R"([{"id":3,"ordine":"7"},{"modul_id":6}])");
        QCOMPARE(jsonPregatire(contracte::listaCuModul(amestec, 4)),
                 uR"([{"modul_id":3,"ordine":7},{"modul_id":6,"ordine":1},{"modul_id":4,"ordine":2}])"_s);
        QCOMPARE(jsonPregatire(contracte::listaCuModul({}, 4)), uR"([{"modul_id":4,"ordine":0}])"_s);
    }

    void moduleCandidates()
    {
        // Attached modules are recognised by "modul_id" or by "id". With 3 and 1 attached in those
        // two forms, only module 2 of the library is left to offer.
        QList<ModulContract> biblioteca;
        for (qint64 id : {1, 2, 3}) {
            ModulContract m;
            m.id = id;
            m.titlu = QString::number(id);
            biblioteca.append(m);
        }
        biblioteca.append(ModulContract{});   // no id: cannot be attached
        const QList<QJsonObject> atasate = listaPregatire(R"([{"modul_id":3},{"id":1}])");
        const QList<ModulContract> candidati = contracte::moduleNeatasate(atasate, biblioteca);
        QCOMPARE(candidati.size(), 1);
        QCOMPARE(candidati.first().id, std::optional<qint64>(2));
        // With ids 1 to 3 all attached, only the library entry without an id remains, and it must
        // not be offered.
        QVERIFY(contracte::moduleNeatasate(listaPregatire(R"([{"modul_id":1},{"modul_id":2},{"modul_id":3}])"),
                                           biblioteca)
                    .isEmpty());
        // The limit is 60 characters before the dots: 60 letters stay whole, while 61 are cut to
        // the first 60 plus "...", 63 characters in all.
        const QString saizeci(60, u'a');
        QCOMPARE(contracte::textCandidat(saizeci), saizeci);
        QCOMPARE(contracte::textCandidat(saizeci + u'b'), saizeci + u"..."_s);
    }

    // Each refused character becomes one underscore, and neighbouring ones are not merged. Dots,
    // spaces, brackets, hyphens and letters beyond ASCII are kept.
    void fileNames_data()
    {
        QTest::addColumn<QString>("numar");
        QTest::addColumn<QString>("nume");
        QTest::newRow("slash") << u"12/2025"_s << u"Contract_12_2025.pdf"_s;
        QTest::newRow("a dot kept") << u"12.2025"_s << u"Contract_12.2025.pdf"_s;
        // The dots may stay because the separator after them is replaced and the prefix stands in
        // front, so the result is one file name and not a path.
        QTest::newRow("climbing out") << u"..\\x"_s << u"Contract_.._x.pdf"_s;
        // Of the three dots, two come from the number and one from the suffix.
        QTest::newRow("only dots") << u".."_s << u"Contract_...pdf"_s;
        // The double underscore is the one that ends the prefix followed by the one replacing the
        // leading slash.
        QTest::newRow("absolute") << u"/etc/passwd"_s << u"Contract__etc_passwd.pdf"_s;
        QTest::newRow("drive") << u"C:"_s << u"Contract_C_.pdf"_s;
        QTest::newRow("refused by Windows") << u"a*b?c\"d<e>f|g"_s << u"Contract_a_b_c_d_e_f_g.pdf"_s;
        QTest::newRow("control character") << u"1\t2\n"_s << u"Contract_1_2_.pdf"_s;
        QTest::newRow("kept") << u"CTR-15_b (2)"_s << u"Contract_CTR-15_b (2).pdf"_s;
        QTest::newRow("letters beyond ASCII") << u"Ș-1 ț"_s << u"Contract_Ș-1 ț.pdf"_s;
        QTest::newRow("empty") << QString() << u"Contract_.pdf"_s;
    }

    void fileNames()
    {
        QFETCH(QString, numar);
        QFETCH(QString, nume);
        QCOMPARE(contracte::numeFisierDocument(u"Contract_"_s, numar, u".pdf"_s), nume);
    }

    // Written on the desktop, replacing an earlier file of that name.
    void writtenOnDesktop()
    {
        // The number contains separators on purpose: it becomes "Contract_.._T_1.pdf", so the
        // directory check below proves that the file lands on the desktop itself and not in a
        // parent or subfolder.
        const QString nume = contracte::numeFisierDocument(u"Contract_"_s, u"../T/1"_s, u".pdf"_s);
        const QString cale = contracte::scrieInDesktop(nume, "unu");
        QCOMPARE(QFileInfo(cale).absolutePath(), QFileInfo(contracte::PlatformPaths::desktopDir()).absoluteFilePath());
        // Writing the same name again must return the same path, not a numbered copy, and the read
        // below must find only the second content.
        QCOMPARE(contracte::scrieInDesktop(nume, "doi"), cale);
        QFile f(cale);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("doi"));
        // Windows does not delete a file that is still open, so it is closed before the removal.
        f.close();
        QFile::remove(cale);
    }

    // Page 1 has no heading, every page its footer; the signature place is 170 × 85.
    void pdfLayout()
    {
        contracte::DocumentPdf d;
        d.numar = u"12/2025"_s;
        d.data = u"05.01.2026"_s;
        d.module = listaPregatire(R"([{"titlu":"Obiect","continut":"Rândul unu\nRândul doi"}])");
        d.semnatari.beneficiar = u"Alfa SRL"_s;
        {
            // The short contract fits on one page and has its own scope, so the long one below
            // starts from a fresh document.
            pdf::Document doc;
            contracte::construiestePdf(doc, d);
            const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
            QCOMPARE(info.pageCount, 1);
            const QString text = info.pageText(1);
            QVERIFY(text.contains(u"Pagina 1 din 1"_s));
            QVERIFY(!text.contains(u"Contract nr."_s));
            QVERIFY(text.contains(u"NR: 12/2025 din 05.01.2026"_s));
            QVERIFY(text.contains(u"Rândul doi"_s));
            QVERIFY(info.tagged(u"casetaSemnatura"_s).isEmpty());   // switches off: empty space
            QCOMPARE(info.tagged(u"linieStanga"_s).first().rect.width(), 150.0);
        }
        // From here the signature is switched on and both images are supplied. The stamp's switch
        // stays off, which shows that having an image is not enough to draw it.
        d.semnatari.aplicaSemnatura = true;
        // The image is four times as wide as it is high, while the place for it is expected at 170
        // × 85, twice as wide as high. The size of the place therefore cannot simply follow the
        // image.
        d.semnatura = pngPregatire(Qt::blue, QSize(400, 100));
        d.stampila = pngPregatire(Qt::red, QSize(200, 200));   // switch off: not drawn
        // Forty modules are enough to run past the first page, which is needed to see the heading
        // that starts on page 2.
        QList<QJsonObject> multe;
        for (int i = 0; i < 40; ++i)
            multe.append(QJsonObject{{u"titlu"_s, u"Modul %1"_s.arg(i + 1)},
                                     {u"continut"_s, u"Text de clauză care ocupă un rând întreg al paginii. "_s.repeated(2)}});
        d.module = multe;
        pdf::Document doc;
        contracte::construiestePdf(doc, d);
        const pdf::LayoutInfo info = doc.layout(pdf::Document::Record::Items);
        // The exact number of pages depends on font metrics and line breaking, so only the minimum
        // is fixed, and the footer texts are built from the count the layout reports.
        QVERIFY(info.pageCount >= 2);
        QVERIFY(!info.pageText(1).contains(u"Contract nr. 12/2025"_s));
        QVERIFY(info.pageText(1).contains(u"Pagina 1 din %1"_s.arg(info.pageCount)));
        QVERIFY(info.pageText(2).contains(u"Contract nr. 12/2025"_s));
        QVERIFY(info.pageText(2).contains(u"Pagina 2 din %1"_s.arg(info.pageCount)));
        const QList<pdf::PlacedItem> caseta = info.tagged(u"casetaSemnatura"_s);
        QCOMPARE(caseta.size(), 1);
        QCOMPARE(caseta.first().rect.size(), QSizeF(170, 85));
        QVERIFY(caseta.first().rect.left() >= 50);
        const QByteArray bytes = doc.toPdf();
        QVERIFY(bytes.startsWith("%PDF"));
        // To look at its pages: the file beside the screenshots.
        const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
        // An unset variable reads as an empty string and skips the export. A file that cannot be
        // opened is passed over as well, since the copy is for viewing and is not part of what is
        // tested.
        if (!dir.isEmpty() && QDir().mkpath(dir)) {
            QFile f(QDir(dir).filePath(u"contract_40_module.pdf"_s));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
    }

    // Both resource paths must hold the same bytes, so code that loads either name gets the same
    // regular face. The document fonts must also load with boldUsesRegular off, so that headings
    // are not set in the regular face.
    void fontsFromAssets()
    {
        QFile regular(u":/assets/fonts/Roboto-Regular.ttf"_s);
        QFile roboto(u":/assets/fonts/Roboto.ttf"_s);
        QVERIFY(regular.open(QIODevice::ReadOnly));
        QVERIFY(roboto.open(QIODevice::ReadOnly));
        QCOMPARE(regular.readAll(), roboto.readAll());
        const std::optional<pdf::Fonts> f = contracte::fonturiDocument();
        QVERIFY(f);
        QVERIFY(!f->boldUsesRegular);
    }
};

// The macro supplies main() with an application object and runs the slots. The moc include after
// it is needed because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstPregatireText)
#include "tst_pregatire_text.moc"
