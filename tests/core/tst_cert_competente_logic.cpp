/*
 * Checks the rules for listing, editing and printing competence certificates, working on JSON
 * records held in memory, with no window. Records are written as short JSON text and parsed into
 * QJsonObject. They then pass through the cert_lista functions for print status, filters and row
 * texts, or the cert_editare functions for dates, field checks and the update that is sent.
 * GrilaCap3 is taken through a full round trip, from leniently read JSON to ordered JSON. The two
 * halves meet in the update test, where the id read by cert_lista goes into the payload built by
 * cert_editare.
 */
#include "core/cert_competente/cert_editare.h"
#include "core/cert_competente/cert_lista.h"
#include "core/cert_competente/grila_cap3.h"
#include "foundation/json_ordonat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// JSON written with single quotes, so that the literals stay plain strings.
QByteArray jl(const char *text)
{
    // Every single quote is replaced, so a literal cannot carry an apostrophe as data. A quote
    // nested inside a JSON string needs a backslash that survives the C++ literal: \\' in the
    // source becomes \' in memory and then \" in the JSON.
    return QByteArray(text).replace('\'', '"');
}

// Text that does not parse gives an empty object and no error. A typo in a literal therefore shows
// up as a record with missing fields, not as a parse failure.
QJsonObject certLogic(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The print fields used by the status and filter tests. camp_nou has no label of its own, so it is
// reported under its key, and cnp is in the list although a missing CNP is expressed by status 0
// and not by the list of missing fields.
const QStringList kCampuriLogic{u"nume"_s, u"cnp"_s, u"nivel"_s, u"durata_ani"_s, u"camp_nou"_s};

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill its table. The test then runs once per row, and each QFETCH must use the name and
// type of a column added there.
class TstCertCompetenteLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printStatusAndMissingFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("campuri");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lipsa");
        // The fields inside the braces, without the braces, so that each row can add its own form
        // of cnp. With everything else filled, a status below 2 can come only from the CNP.
        const QByteArray plin = jl("'nume':'POP','nivel':'B2','durata_ani':4,'camp_nou':'x'");
        QTest::newRow("valid CNP, all filled") << "{" + plin + jl(",'cnp':'5080315412345'}") << kCampuriLogic << 2
                                               << QStringList();
        QTest::newRow("12 digits") << "{" + plin + jl(",'cnp':'508031541234'}") << kCampuriLogic << 0
                                   << QStringList();
        // Six digits, a blank and six digits make 13 characters, so a check on length alone would
        // accept this value. The digits have to be checked too.
        QTest::newRow("blank inside") << "{" + plin + jl(",'cnp':'508031 412345'}") << kCampuriLogic << 0
                                      << QStringList();
        QTest::newRow("blanks at the ends count as valid") << "{" + plin + jl(",'cnp':'  5080315412345 '}")
                                                           << kCampuriLogic << 2 << QStringList();
        // The number has 13 digits and is below 2^53, so a JSON double holds it exactly. It has to
        // be turned into text with all its digits, because an exponent form would not count as
        // valid.
        QTest::newRow("CNP as a number") << "{" + plin + jl(",'cnp':5080315412345}") << kCampuriLogic << 2
                                         << QStringList();
        QTest::newRow("letters") << "{" + plin + jl(",'cnp':'50803154123AB'}") << kCampuriLogic << 0 << QStringList();
        // Status 0 does not empty the list: the three unfilled fields are still named, while the
        // CNP itself is left out of it.
        QTest::newRow("missing CNP") << QByteArray(jl("{'nume':'POP'}")) << kCampuriLogic << 0
                                     << QStringList{u"Nivelul"_s, u"Durata (ani)"_s, u"camp_nou"_s};
        // Status 1 means a valid CNP with at least one print field empty. Blanks and null count as
        // empty, but durata_ani with the number 0 counts as filled, so only two labels are
        // expected.
        QTest::newRow("numeric 0 is not empty, blanks are")
            << QByteArray(jl("{'cnp':'5080315412345','nume':'   ','nivel':null,'durata_ani':0,'camp_nou':'y'}"))
            << kCampuriLogic << 1 << QStringList{u"Nume"_s, u"Nivelul"_s};
        // With no print fields there is nothing to miss, so a valid CNP alone gives status 2.
        QTest::newRow("no print fields") << QByteArray(jl("{'cnp':'5080315412345'}")) << QStringList() << 2
                                         << QStringList();
    }
    void printStatusAndMissingFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, campuri);
        QFETCH(int, status);
        QFETCH(QStringList, lipsa);
        const QJsonObject rec = QJsonDocument::fromJson(json).object();
        QCOMPARE(cert_lista::statusPrint(rec, campuri), status);
        QCOMPARE(cert_lista::lipsaPrint(rec, campuri), lipsa);
    }

    void idRule_data()
    {
        // The id may come as a number or as text with blanks around it. Anything that cannot be
        // read as a number, and a missing key, gives 0.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::newRow("number") << QByteArray(jl("{'id':17}")) << 17;
        QTest::newRow("numeric text") << QByteArray(jl("{'id':' 23 '}")) << 23;
        QTest::newRow("not a number") << QByteArray(jl("{'id':'abc'}")) << 0;
        QTest::newRow("missing") << QByteArray("{}") << 0;
    }
    void idRule()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        QCOMPARE(cert_lista::id(QJsonDocument::fromJson(json).object()), id);
    }

    void filtersKeepOrderAndCountersIgnoreThem()
    {
        // One record for each status, in the order 2, 1, 0: the first has all print fields, the
        // second has a valid CNP but no level or duration, and the third has no CNP.
        const QList<QJsonObject> lista{
            certLogic(jl("{'nume':'ȘERBAN','prenume':'Elena','clasa':'XII C','cnp':'6080217412345','nivel':'B1','durata_ani':4,'camp_nou':'a'}")),
            certLogic(jl("{'nume':'POPESCU','prenume':'Andrei','clasa':'XII A','cnp':'5080315412345'}")),
            certLogic(jl("{'nume':'IONESCU','prenume':'Maria','clasa':'XII A','match_status':'manual'}")),
        };
        // Reduces the filtered list to the surnames, so that one comparison checks both which
        // records stay and their order.
        const auto nume = [&](const cert_lista::Filtru &f) {
            QStringList out;
            for (const QJsonObject &r : cert_lista::filtrate(lista, kCampuriLogic, f))
                out.append(r.value(u"nume"_s).toString());
            return out;
        };
        QCOMPARE(nume({}), (QStringList{u"ȘERBAN"_s, u"POPESCU"_s, u"IONESCU"_s}));
        // The search text is trimmed and compared without regard to case. The next lines show that
        // it also looks in the class and the first name, not just in the surname.
        QCOMPARE(nume({std::nullopt, u"  popescu "_s}), QStringList{u"POPESCU"_s});
        QCOMPARE(nume({std::nullopt, u"xii a"_s}), (QStringList{u"POPESCU"_s, u"IONESCU"_s}));
        QCOMPARE(nume({std::nullopt, u"elena"_s}), QStringList{u"ȘERBAN"_s});
        // Diacritics are not folded.
        QCOMPARE(nume({std::nullopt, u"serban"_s}), QStringList());
        QCOMPARE(nume({std::nullopt, u"șerban"_s}), QStringList{u"ȘERBAN"_s});
        QCOMPARE(nume({2, QString()}), QStringList{u"ȘERBAN"_s});
        QCOMPARE(nume({1, QString()}), QStringList{u"POPESCU"_s});
        // Status and text must both match. The text finds POPESCU, but that record has status 1,
        // so asking for status 0 leaves nothing.
        QCOMPARE(nume({0, u"pop"_s}), QStringList());
        // The counter takes the whole list and no filter, so each status still finds its one
        // record whatever was searched before.
        for (int status : {0, 1, 2})
            QCOMPARE(cert_lista::numar(lista, kCampuriLogic, status), 1);
    }

    void rowTexts()
    {
        const QJsonObject legat = certLogic(jl("{'nume':'POP','initiala':'','prenume':'Ana','clasa':'XII A','nivel':'B2','cnp':'5080315412345'}"));
        // An empty initial keeps its place between the two names, hence the two blanks in the
        // expected title.
        QCOMPARE(cert_lista::titluRand(legat), u"POP  Ana"_s);
        QCOMPARE(cert_lista::subtitluRand(legat), u"clasa XII A · B2 · CNP 5080315412345"_s);
        const QJsonObject manual = certLogic(jl("{'nume':'POP','prenume':'Ana','match_status':'manual','cnp':'5080315412345'}"));
        // The manual match status wins over the CNP: the record has a valid one and still gets the
        // warning.
        QCOMPARE(cert_lista::subtitluRand(manual), u"⚠ fără CNP (leagă elevul)"_s);
        // A CNP that is too short is left out of the subtitle. With no class or level either, and
        // no manual status, the text is empty and not a warning.
        QCOMPARE(cert_lista::subtitluRand(certLogic(jl("{'cnp':'123'}"))), QString());
    }

    void importAndLinkMessages_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("with unmatched") << QByteArray(jl("{'inserati':3,'duplicate':1,'nematch':2}"))
                                        << u"Import: 3 adăugate, 1 duplicate, 2 fără potrivire (rezolvă manual mai jos)."_s;
        // The part about unmatched records disappears at 0, while the duplicates are stated even
        // when there are none.
        QTest::newRow("nematch 0") << QByteArray(jl("{'inserati':3,'duplicate':0,'nematch':0}"))
                                   << u"Import: 3 adăugate, 0 duplicate."_s;
        QTest::newRow("all missing") << QByteArray("{}") << u"Import: 0 adăugate, 0 duplicate."_s;
    }
    void importAndLinkMessages()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mesaj);
        QCOMPARE(cert_lista::mesajImport(QJsonDocument::fromJson(json).object()), mesaj);
    }

    void linkMessage()
    {
        QCOMPARE(cert_lista::mesajLegare(certLogic(jl("{'cnp':'5080315412345','ident':{'data_nasterii':'03/08/2008','loc_nastere':'Ploiești'}}"))),
                 u"Elev legat — CNP 5080315412345 · născut 03/08/2008 · Ploiești"_s);
        // A blank birthplace is dropped together with its separator. A missing CNP is not: the
        // fixed opening stays, ending in a blank.
        QCOMPARE(cert_lista::mesajLegare(certLogic(jl("{'ident':{'loc_nastere':' '}}"))), u"Elev legat — CNP "_s);
    }

    void dateConversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ro");
        QTest::addColumn<QString>("iso");
        QTest::newRow("ISO") << u"2026-06-30"_s << u"30-06-2026"_s << u"2026-06-30"_s;
        // Towards the Romanian form only the date part is kept. Towards ISO the text is not in
        // day-first form, so it is just trimmed and keeps its time.
        QTest::newRow("ISO with time dropped") << u" 2026-06-30 10:00"_s << u"30-06-2026"_s << u"2026-06-30 10:00"_s;
        QTest::newRow("Romanian") << u"30-06-2026"_s << u"30-06-2026"_s << u"2026-06-30"_s;
        // The two directions treat a tail differently: roToIso converts the leading date and drops
        // the x, while isoToRo finds no ISO date and returns the text as it is.
        QTest::newRow("Romanian with tail") << u"30-06-2026x"_s << u"30-06-2026x"_s << u"2026-06-30"_s;
        QTest::newRow("dots kept as typed") << u"30.06.2026"_s << u"30.06.2026"_s << u"30.06.2026"_s;
        QTest::newRow("empty") << u"  "_s << QString() << QString();
        // Month and day need two digits. 2026-6-30 is not recognised as ISO and comes back
        // unchanged in both directions.
        QTest::newRow("short ISO") << u"2026-6-30"_s << u"2026-6-30"_s << u"2026-6-30"_s;
    }
    void dateConversions()
    {
        QFETCH(QString, text);
        QFETCH(QString, ro);
        QFETCH(QString, iso);
        QCOMPARE(cert_editare::isoToRo(text), ro);
        QCOMPARE(cert_editare::roToIso(text), iso);
    }

    void competenceReadings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("perechi");
        // The competences may be stored as JSON text inside the record, as here, or directly as an
        // object, as in the next row. Values are read as text, so the number 1 becomes "1" and
        // null becomes empty.
        QTest::newRow("JSON text") << QByteArray(jl("{'competente_json':'{\\'citire\\':\\'B2\\',\\'scriere\\':1}'}"))
                                   << QStringList{u"citire=B2"_s, u"scriere=1"_s};
        QTest::newRow("object") << QByteArray(jl("{'competente_json':{'exprimare_orala':null}}"))
                                << QStringList{u"exprimare_orala="_s};
        QTest::newRow("invalid JSON text") << QByteArray(jl("{'competente_json':'{citire'}")) << QStringList();
        // This text is valid JSON but not an object, so it holds no pairs of name and value. It
        // gives an empty list, just as broken text does.
        QTest::newRow("JSON array text") << QByteArray(jl("{'competente_json':'[1]'}")) << QStringList();
        QTest::newRow("number") << QByteArray(jl("{'competente_json':3}")) << QStringList();
        QTest::newRow("missing") << QByteArray("{}") << QStringList();
    }
    void competenceReadings()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, perechi);
        QStringList citite;
        for (const auto &[k, v] : cert_editare::competente(QJsonDocument::fromJson(json).object()))
            citite.append(k + u'=' + v);
        QCOMPARE(citite, perechi);
        QCOMPARE(cert_editare::etichetaCompetenta(u"intelegere_orala_text"_s), u"intelegere orala text"_s);
    }

    void editFieldsPerSubtype()
    {
        const auto chei = [](const QString &subtip) {
            QStringList out;
            for (const auto &c : cert_editare::campuriEditare(subtip))
                out.append(c.cheie);
            return out;
        };
        // oral_ro has 28 fields and neither of the two extras. The other two subtypes put their
        // own field last: limba for strain, punctaj_mediu for digital.
        QCOMPARE(chei(u"oral_ro"_s).size(), 28);
        QCOMPARE(chei(u"oral_ro"_s).first(), u"nume"_s);
        QVERIFY(!chei(u"oral_ro"_s).contains(u"limba"_s) && !chei(u"oral_ro"_s).contains(u"punctaj_mediu"_s));
        QCOMPARE(chei(u"strain"_s).last(), u"limba"_s);
        QCOMPARE(chei(u"digital"_s).last(), u"punctaj_mediu"_s);
        QCOMPARE(cert_editare::etichetaComuna(u"cif"_s), u"CIF"_s);
        // A key without a label is returned as it is, so a new field still has a readable name.
        QCOMPARE(cert_editare::etichetaComuna(u"necunoscut"_s), u"necunoscut"_s);
    }

    void initialValuesAndTheFullUpdate()
    {
        const QJsonObject rec = certLogic(jl("{'id':'12','nume':' POP ','cnp':'12345','data_eliberarii':'2026-06-30','limba':'engleză','extra':'x'}"));
        // A stored CNP that is not valid, here with five digits, is offered as empty. The update
        // below then sends it as empty as well.
        QCOMPARE(cert_editare::valoareInitiala(rec, u"cnp"_s), QString());
        QCOMPARE(cert_editare::valoareInitiala(rec, u"data_eliberarii"_s), u"30-06-2026"_s);
        QCOMPARE(cert_editare::valoareInitiala(rec, u"nume"_s), u"POP"_s);

        QList<std::pair<QString, QString>> campuri;
        // Plays the part of the edit form: every field of the subtype gets its initial value plus
        // two blanks, so the payload has to trim what it receives. The date arrives in Romanian
        // form and must go back to ISO.
        for (const auto &c : cert_editare::campuriEditare(u"strain"_s))
            campuri.append({c.cheie, cert_editare::valoareInitiala(rec, c.cheie) + u"  "_s});
        const QJsonObject update =
            cert_editare::payloadUpdate(cert_lista::id(rec), campuri, {{u"citire"_s, u" B2 "_s}, {u"scriere"_s, QString()}});
        // The id, the 29 fields of strain (28 plus limba) and competente_json make 31 keys. All
        // the fields are sent, changed or not.
        QCOMPARE(update.size(), 1 + 29 + 1);
        QCOMPARE(update.value(u"id"_s), QJsonValue(12));
        QCOMPARE(update.value(u"nume"_s).toString(), u"POP"_s);
        QCOMPARE(update.value(u"cnp"_s).toString(), QString());
        QCOMPARE(update.value(u"data_eliberarii"_s).toString(), u"2026-06-30"_s);
        QCOMPARE(update.value(u"limba"_s).toString(), u"engleză"_s);
        // The record has no loc_evaluare, yet the field is sent, as an empty text. The extra key
        // of the record is not sent, because only the listed fields are.
        QCOMPARE(update.value(u"loc_evaluare"_s).toString(), QString());
        QVERIFY(!update.contains(u"extra"_s));
        QCOMPARE(update.value(u"competente_json"_s).toObject(),
                 (QJsonObject{{u"citire"_s, u"B2"_s}, {u"scriere"_s, QString()}}));
        // With no competences the key is left out altogether, which differs from a competence with
        // an empty value: that one is sent, as scriere shows above.
        QVERIFY(!cert_editare::payloadUpdate(1, campuri, {}).contains(u"competente_json"_s));
    }

    void applyMessage()
    {
        QCOMPARE(cert_editare::mesajAplicare(4, u"iunie 2026"_s),
                 u"Date comune salvate și aplicate la 4 certificate (sesiunea iunie 2026)."_s);
        // Without a session the whole bracket is dropped, and a count of 0 still gives the full
        // sentence.
        QCOMPARE(cert_editare::mesajAplicare(0, std::nullopt), u"Date comune salvate și aplicate la 0 certificate."_s);
    }

    // Only a figure mistyped with letters is refused, in the duration, the year, the form
    // numbers and the score; dates, words and any other field are sent as typed.
    void typedValuesAreChecked_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("birth date no day") << u"data_nasterii"_s << u"31/02/2008"_s << QString();
        QTest::newRow("issue date with a letter") << u"data_eliberarii"_s << u"30-O6-2026"_s << QString();
        QTest::newRow("duration") << u"durata_ani"_s << u"4"_s << QString();
        // Words with no digits are accepted. What gets refused is digits and letters together, as
        // in 4a below, or a letter O typed in place of a zero.
        QTest::newRow("duration in words") << u"durata_ani"_s << u"patru ani"_s << QString();
        QTest::newRow("duration with a letter") << u"durata_ani"_s << u"4a"_s
                                                << u"„4a” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("year with a letter") << u"an_absolvire"_s << u"2O26"_s
                                            << u"„2O26” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("form number") << u"numar_certificat"_s << u"102340"_s << QString();
        QTest::newRow("form number with its series") << u"numar_certificat"_s << u"B0012345"_s << QString();
        // numar_certificat is not checked at all, so even 12x passes, while the same kind of mix
        // in numar_supliment is refused.
        QTest::newRow("form number with a letter") << u"numar_certificat"_s << u"12x"_s << QString();
        QTest::newRow("supplement number with a letter") << u"numar_supliment"_s << u"7b"_s
                                                         << u"„7b” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("score with a comma") << u"punctaj_mediu"_s << u"87,5"_s << QString();
        // There is no check on range: 870 is well formed as a number, and the decimal comma is
        // accepted too.
        QTest::newRow("score above 100") << u"punctaj_mediu"_s << u"870"_s << QString();
        QTest::newRow("score with a letter") << u"punctaj_mediu"_s << u"9,5x"_s
                                             << u"„9,5x” nu este un număr: are cifre amestecate cu litere."_s;
        QTest::newRow("empty") << u"punctaj_mediu"_s << QString() << QString();
        QTest::newRow("a text field") << u"nivel"_s << u"B2"_s << QString();
    }
    void typedValuesAreChecked()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        QCOMPARE(cert_editare::motivCamp(cheie, text), motiv);
    }

    // Printing stops on the first mistyped figure of the subtype's edit fields, by its label.
    void aCertificatesWrongValueIsNamed()
    {
        const QJsonObject rec{{u"data_eliberarii"_s, u"30.06.2026"_s}, {u"data_nasterii"_s, u"31/02/2008"_s},
                              {u"punctaj_mediu"_s, u"8O"_s}, {u"durata_ani"_s, 4}};
        // The score is wrong in the record, but oral_ro has no punctaj_mediu field, so it is not
        // looked at. The digital subtype has that field and stops on it.
        QCOMPARE(cert_editare::gresealaCertificat(rec, u"oral_ro"_s), QString());
        QCOMPARE(cert_editare::gresealaCertificat(rec, u"digital"_s),
                 u"Punctaj (din 100): „8O” nu este un număr: are cifre amestecate cu litere."_s);
        QCOMPARE(cert_editare::gresealaCertificat(QJsonObject{{u"punctaj_mediu"_s, 870}}, u"digital"_s), QString());
    }

    // The supplement stops only on a mistyped figure it would print; the certificate on any
    // figure. The form's number is not a figure: its series letters go through.
    void theSupplementChecksOnlyWhatItPrints_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("valoare");
        QTest::addColumn<QString>("supliment");  // the label the supplement stops on; empty: it goes ahead
        QTest::addColumn<QString>("certificat"); // the same for the certificate
        QTest::newRow("certificate number with its series")
            << u"numar_certificat"_s << u"B0012345"_s << QString() << QString();
        QTest::newRow("duration") << u"durata_ani"_s << u"4a"_s << QString() << u"Durata (ani)"_s;
        QTest::newRow("graduation year") << u"an_absolvire"_s << u"2o26"_s << QString() << u"Anul absolvirii"_s;
        QTest::newRow("supplement number") << u"numar_supliment"_s << u"7b"_s << u"Nr. supliment"_s
                                           << u"Nr. supliment"_s;
    }
    void theSupplementChecksOnlyWhatItPrints()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, valoare);
        QFETCH(QString, supliment);
        QFETCH(QString, certificat);
        // The record holds just the field under test, so whatever stops the print can come only
        // from that value.
        const QJsonObject rec{{cheie, valoare}};
        // The message has the form "label: reason", and section keeps the part before the first ":
        // ". An empty message stays empty, which stands for no mistake.
        QCOMPARE(cert_editare::gresealaSupliment(rec, u"oral_ro"_s).section(u": "_s, 0, 0), supliment);
        QCOMPARE(cert_editare::gresealaCertificat(rec, u"oral_ro"_s).section(u": "_s, 0, 0), certificat);
    }

    // A day that does not exist or a date in another form is printed as the record holds it.
    void datesStopNothing()
    {
        const QJsonObject rec{{u"data_nasterii"_s, u"31/02/2008"_s}, {u"data_eliberarii"_s, u"2026-02-30"_s}};
        QCOMPARE(cert_editare::gresealaSupliment(rec, u"oral_ro"_s), QString());
        QCOMPARE(cert_editare::gresealaCertificat(rec, u"strain"_s), QString());
    }

    void gridReadsLenientlyAndKeepsItsShape()
    {
        // The input is uneven on purpose: a number among the column names, a row without a level
        // and with one cell, a row with more cells than there are columns for, a null cell and an
        // unknown key.
        const GrilaCap3 g = GrilaCap3::citeste(certLogic(
            jl("{'coloane':['Nivel','Citire',3],'randuri':[{'celule':['a']},{'nivel':'B2','celule':[' x\\ny ','b','c',null]}],'extra':1}")));
        QCOMPARE(g.titlu, QString());
        QCOMPARE(g.coloane, (QStringList{u"Nivel"_s, u"Citire"_s, u"3"_s}));
        QCOMPARE(g.randuri.size(), 2);
        QCOMPARE(g.randuri.at(0).nivel, QString());
        // Rows are neither padded nor cut to the number of columns: one keeps its single cell and
        // the other its four.
        QCOMPARE(g.randuri.at(0).celule, QStringList{u"a"_s});
        QCOMPARE(g.randuri.at(1).celule.size(), 4);
        // The first column belongs to the level, so cell i takes its label from column i + 1. With
        // three columns, cell 2 would need a fourth, and gets "Descriptor" and its own number
        // counted from 1.
        QCOMPARE(g.etichetaCelula(0), u"Citire"_s);
        QCOMPARE(g.etichetaCelula(1), u"3"_s);
        QCOMPARE(g.etichetaCelula(2), u"Descriptor 3"_s);

        GrilaCap3 editat = g;
        // A name made of blanks is written as empty text but keeps its place. Removing it would
        // shift the later names onto the wrong cells.
        editat.coloane[1] = u"   "_s;
        const JsonOrdonat scris = editat.json();
        // The order of keys is checked on JsonOrdonat, before the conversion below, because
        // QJsonObject sorts its keys and would lose it. The unknown key extra is not written back.
        QCOMPARE(scris.keys(), (QStringList{u"titlu"_s, u"coloane"_s, u"randuri"_s}));
        QCOMPARE(scris.value(u"randuri"_s)->elemente().at(1).keys(), (QStringList{u"nivel"_s, u"celule"_s}));
        const QJsonObject trimis = scris.toJsonValue().toObject();
        QCOMPARE(trimis.value(u"titlu"_s).toString(), QString());
        QCOMPARE(trimis.value(u"coloane"_s).toArray(), (QJsonArray{u"Nivel"_s, QString(), u"3"_s}));
        const QJsonArray randuri = trimis.value(u"randuri"_s).toArray();
        QCOMPARE(randuri.at(0).toObject().value(u"celule"_s).toArray(), QJsonArray{u"a"_s});
        // The outer blanks of the first cell are gone but its inner line break stays, and the null
        // cell is written as empty text, so the row still has four cells.
        QCOMPARE(randuri.at(1).toObject().value(u"celule"_s).toArray(),
                 (QJsonArray{u"x\ny"_s, u"b"_s, u"c"_s, QString()}));
        QCOMPARE(GrilaCap3::citeste({}).randuri.size(), 0);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCertCompetenteLogic)
#include "tst_cert_competente_logic.moc"
