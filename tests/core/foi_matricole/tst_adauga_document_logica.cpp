/*
 * Checks the rules behind adding a document for a pupil: when the input may be saved, which CNP is
 * used, which warnings appear, and what header and first-page rows are built. The first tests fill
 * an AdaugaDocumentStare field by field and then question it, with pupils made by two JSON
 * helpers, one for the catalogue and one for the own base. The later tests cover the HTTP error
 * text, the pager, the birth date forms and the table model. No server is needed: errors are built
 * by hand and today's date is passed in as an argument.
 */
#include "foundation/api_errors.h"
#include "core/foi_matricole/adauga_document_logica.h"
#include "core/foi_matricole/baza_proprie_logica.h"
#include "platform/net/transport_error.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Goes through fromJson, so the tests also depend on the keys it reads. The CNP is given as text
// here and still compares as a number in saveRuleAndCnpOfTheChosenSources. The class sets the
// detected level: the default 7 leads to gim.
ElevSearchResult elevCatalogLogica(const QJsonObject &clase, int clasaFm = 7)
{
    return ElevSearchResult::fromJson(QJsonObject{{u"cnp"_s, u"5120109405032"_s},
                                                  {u"nume"_s, u"CRĂCIUN"_s},
                                                  {u"prenume1"_s, u"SEBASTIAN"_s},
                                                  {u"initiala_tatalui"_s, u"T"_s},
                                                  {u"clasa_fm"_s, clasaFm},
                                                  {u"clase_per_nivel"_s, clase}});
}

BazaProprieElev elevBazaLogica(const QJsonObject &extra = {})
{
    // These are the fields the tests count on by default. The CNP is a JSON number here, unlike
    // the text in the catalogue helper, and the register fields are absent, which is what makes
    // the register number come out as a dash.
    QJsonObject j{{u"id_baza"_s, 5000}, {u"cnp"_s, 6080101406002LL}, {u"nume"_s, u"AVRAM"_s},
                  {u"prenume1"_s, u"IOANA"_s}, {u"data_nasterii"_s, u"2008-01-01"_s}, {u"localitate_nasterii"_s, u"Iași"_s}};
    // Inserting under an existing key replaces its value, so a test can override a default as well
    // as add a field. tableModel uses this to turn the birth place into null.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        j.insert(it.key(), it.value());
    return BazaProprieElev::fromJson(j);
}

// Pulls out the school years in row order, so that one list comparison checks both how many rows
// there are and how they are sorted.
QStringList aniScolariLogica(const QJsonArray &randuri)
{
    QStringList ani;
    for (const QJsonValue &v : randuri)
        ani.append(v.toObject().value(u"anul_scolar"_s).toString());
    return ani;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with the suffix _data fills the table for the
// test of the same name, which then runs once per row.
class TstAdaugaDocumentLogica final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveRuleOfAManualCnp_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<bool>("poate");
        QTest::newRow("12 digits") << u"512010940503"_s << false;
        // The last digit is a checksum. For 512010940503 the weights 2 7 9 1 4 6 3 5 8 2 7 9 give
        // 123, and 123 modulo 11 is 2, so an ending of 2 passes and 1 fails.
        QTest::newRow("wrong control digit") << u"5120109405031"_s << false;
        QTest::newRow("valid") << u"5120109405032"_s << true;
        // Blanks around a typed CNP must not block saving, so the rule has to judge the trimmed
        // text.
        QTest::newRow("valid between blanks") << u" 5120109405032 "_s << true;
    }
    void saveRuleOfAManualCnp()
    {
        QFETCH(QString, cnp);
        AdaugaDocumentStare s;
        s.sursa = SursaElev::manual;
        s.nivel = NivelFM(NivelFM::gim);
        s.cnpManual = cnp;
        QTEST(s._potSalva(), "poate");
        // Taking the level away must refuse even the valid rows, which shows that the CNP alone is
        // not enough.
        s.nivel.reset();
        QVERIFY(!s._potSalva());
    }

    void saveRuleAndCnpOfTheChosenSources()
    {
        AdaugaDocumentStare s;
        s.nivel = NivelFM(NivelFM::lic);
        // No source is set yet. Choosing a catalogue pupil below is enough to allow saving, so the
        // catalogue is the source a new state starts with.
        QVERIFY(!s._potSalva());
        s.elevCatalog = elevCatalogLogica({});
        QVERIFY(s._potSalva());
        QCOMPARE(s._cnpFinal(), 5120109405032LL);
        // The catalogue pupil is still set at this point. Saving is refused all the same, because
        // the rule looks at the pupil of the current source and not at one left over from another.
        s.sursa = SursaElev::bazaProprie;
        QVERIFY(!s._potSalva());
        s.elevBaza = elevBazaLogica();
        QVERIFY(s._potSalva());
        QCOMPARE(s._cnpFinal(), 6080101406002LL);
    }

    void historyWarning_data()
    {
        QTest::addColumn<QJsonObject>("clase");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<bool>("faraPrimar");
        // The expected class list stays empty in rows that are not partial, since the test
        // compares the message only for partial ones.
        QTest::addColumn<QString>("clasePartial");
        // Level gim has the four classes 5 to 8. With 6 and 7 present the text says 2 of 4, and
        // the absent primar key sets the second flag as well.
        QTest::newRow("gim 6 and 7, no primary") << QJsonObject{{u"gim"_s, QJsonArray{6, 7}}} << int(NivelFM::gim)
                                                 << true << true << u"2 din 4 clase (VI, VII)"_s;
        QTest::newRow("gim complete with primary")
            << QJsonObject{{u"gim"_s, QJsonArray{5, 6, 7, 8}}, {u"primar"_s, QJsonArray{0, 1, 2, 3, 4}}}
            << int(NivelFM::gim) << false << false << QString();
        // Class 4 does not belong to gim. It is still counted, which gives 2 of 4, but its label
        // is a question mark because the level has no numeral for it.
        QTest::newRow("a class outside the level") << QJsonObject{{u"gim"_s, QJsonArray{4, 5}}, {u"primar"_s, QJsonArray{4}}}
                                                   << int(NivelFM::gim) << true << false << u"2 din 4 clase (?, V)"_s;
        // The primary classes are missing here too, yet faraPrimar stays false: that warning is
        // expected for gim and not for lic.
        QTest::newRow("lic IX to XIII is not partial") << QJsonObject{{u"lic"_s, QJsonArray{9, 10, 11, 12, 13}}}
                                                       << int(NivelFM::lic) << false << false << QString();
        // Level combinat runs from class 0 to class 8, hence 9 classes. Class 0 is labelled CP and
        // the others get Roman numerals.
        QTest::newRow("combinat labels CP and Roman numerals")
            << QJsonObject{{u"combinat"_s, QJsonArray{0, 1, 5}}} << int(NivelFM::combinat) << true << false
            << u"3 din 9 clase (CP, I, V)"_s;
        QTest::newRow("primary partial") << QJsonObject{{u"primar"_s, QJsonArray{0, 1, 2, 3}}} << int(NivelFM::primar)
                                         << true << false << u"4 din 5 clase (CP, I, II, III)"_s;
    }
    void historyWarning()
    {
        QFETCH(QJsonObject, clase);
        QFETCH(int, nivel);
        QFETCH(bool, partial);
        QFETCH(bool, faraPrimar);
        QFETCH(QString, clasePartial);
        AdaugaDocumentStare s;
        s.elevCatalog = elevCatalogLogica(clase);
        // The level travels through the data table as a plain int and is cast back to the enum
        // here.
        s.nivel = NivelFM(static_cast<NivelFM::Valoare>(nivel));
        QCOMPARE(s.estePartial(), partial);
        QCOMPARE(s.faraPrimar(), faraPrimar);
        QCOMPARE(s._trebuieAvertizare(), partial || faraPrimar);
        if (partial)
            QCOMPARE(s._mesajIstoricPartial(),
                     u"Elev TRANSFERAT — are istoric în catalog doar pentru "_s + clasePartial
                         + u". Restul claselor lipsă vor trebui completate MANUAL în editor după salvare."_s);
        // The catalogue pupil with its gaps is still in the state, but the history warning must
        // disappear once the own base is the source.
        s.sursa = SursaElev::bazaProprie;
        QVERIFY(!s._trebuieAvertizare());
    }

    void detectedLevelNote()
    {
        AdaugaDocumentStare s;
        s.elevCatalog = elevCatalogLogica({}, 7);
        s.nivel = NivelFM(NivelFM::gim);
        // Class 7 leads to gim, the level already chosen, so there is nothing to tell the user.
        // The note appears when the chosen level differs from the detected one.
        QVERIFY(!s.notaNivelDetectat());
        s.nivel = NivelFM(NivelFM::lic);
        // The fallback to an empty text makes a missing note fail the comparison, where
        // dereferencing an empty optional would be undefined.
        QCOMPARE(s.notaNivelDetectat().value_or(QString()),
                 u"Nivel detectat din ultima clasă: Gimnazial (ai schimbat manual)"_s);
    }

    void commonHeader()
    {
        AdaugaDocumentStare s;
        s.sursa = SursaElev::manual;
        s.cnpManual = u"5120109405032"_s;
        s.tip = AdaugaDocumentStare::tipAdeverinta();
        QJsonObject m = s.masterComun();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical. Both register
        // keys must be present even when nothing was typed.
        QCOMPARE(m.keys(), (QStringList{u"adeve_matrico"_s, u"cnp"_s, u"data_registru"_s, u"nr_registru"_s}));
        // For a missing key value() returns undefined, for which isNull() is false. This check
        // therefore proves that the key is there and holds null.
        QVERIFY(m.value(u"nr_registru"_s).isNull());
        QVERIFY(m.value(u"data_registru"_s).isNull());
        // The CNP was typed as text but goes out as a number. Thirteen digits fit exactly in a
        // double, so no digit is lost.
        QVERIFY(m.value(u"cnp"_s).isDouble());
        s.nrRegistru = u" 2841 "_s;
        s.dataRegistru = QDate(2025, 2, 3);
        m = s.masterComun();
        // The register number is trimmed and sent as a number, so " 2841 " becomes 2841.
        QCOMPARE(m.value(u"nr_registru"_s), QJsonValue(2841));
        QCOMPARE(m.value(u"data_registru"_s), QJsonValue(u"2025-02-03"_s));
        QCOMPARE(m.value(u"adeve_matrico"_s), QJsonValue(u"ADEVERINȚĂ DE STUDII"_s));
    }

    void ownBaseRows_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QStringList>("ani");
        // In March 2025 the current school year is 2024-2025, and the three before it complete the
        // four lic rows. On 1 September 2025 the new year already counts, so the whole window
        // moves on by one.
        QTest::newRow("15 March 2025") << QDate(2025, 3, 15)
                                       << QStringList{u"2021-2022"_s, u"2022-2023"_s, u"2023-2024"_s, u"2024-2025"_s};
        QTest::newRow("1 September 2025") << QDate(2025, 9, 1)
                                          << QStringList{u"2022-2023"_s, u"2023-2024"_s, u"2024-2025"_s, u"2025-2026"_s};
    }
    void ownBaseRows()
    {
        QFETCH(QDate, azi);
        AdaugaDocumentStare s;
        s.sursa = SursaElev::bazaProprie;
        s.nivel = NivelFM(NivelFM::lic);
        // The blanks around the number check that the register parts are trimmed before they are
        // joined.
        s.elevBaza = elevBazaLogica({{u"volumul"_s, u"3"_s}, {u"numarul"_s, u" 12 "_s}, {u"pagina"_s, u"40"_s},
                                     {u"filiera"_s, u"Teoretică"_s}, {u"specializare_calificare"_s, u"Mate-info"_s}});
        const QJsonArray randuri = s.pag1BazaProprie(u" Liceul Demo "_s, azi);
        QTEST(aniScolariLogica(randuri), "ani");
        const QJsonObject primul = randuri.first().toObject();
        QCOMPARE(primul.value(u"ordine"_s), QJsonValue(1));
        QCOMPARE(primul.value(u"unitatea"_s), QJsonValue(u"Liceul Demo"_s));
        // The order is number, volume, page, so 12, 3 and 40 give 12/3/40.
        QCOMPARE(primul.value(u"matricol"_s), QJsonValue(u"12/3/40"_s));
        QCOMPARE(primul.value(u"anul_forma"_s), QJsonValue(u"a IX-a - ZI"_s));
        QCOMPARE(primul.value(u"observatii"_s), QJsonValue(u"Teoretică/ Mate-info"_s));
        // The class rises with the row: index 0 is class IX and index 3 is class XII.
        QCOMPARE(randuri.at(3).toObject().value(u"anul_forma"_s), QJsonValue(u"a XII-a - ZI"_s));
    }

    void ownBaseRowsWithoutUnitOrRegister()
    {
        AdaugaDocumentStare s;
        s.sursa = SursaElev::bazaProprie;
        s.elevBaza = elevBazaLogica();
        s.nivel = NivelFM(NivelFM::lic);
        // Without a unit name lic still gets its four rows, with dashes in place of the unit and
        // the register number.
        const QJsonArray lic = s.pag1BazaProprie({}, QDate(2025, 3, 15));
        QCOMPARE(lic.size(), 4);
        QCOMPARE(lic.first().toObject().value(u"unitatea"_s), QJsonValue(u"-"_s));
        QCOMPARE(lic.first().toObject().value(u"matricol"_s), QJsonValue(u"-"_s));
        s.nivel = NivelFM(NivelFM::gim);
        // For gim a blank unit name gives no rows at all. With a name there is one row, in which
        // the unknown columns hold a dash and the remarks an empty text.
        QVERIFY(s.pag1BazaProprie(u"  "_s, QDate(2025, 3, 15)).isEmpty());
        const QJsonArray gim = s.pag1BazaProprie(u"Școala Demo"_s, QDate(2025, 3, 15));
        QCOMPARE(gim.size(), 1);
        QCOMPARE(gim.first().toObject(),
                 (QJsonObject{{u"ordine"_s, 1}, {u"unitatea"_s, u"Școala Demo"_s}, {u"matricol"_s, u"-"_s},
                              {u"anul_forma"_s, u"-"_s}, {u"anul_scolar"_s, u"-"_s}, {u"observatii"_s, u""_s}}));
        const QJsonObject m = s.masterBazaProprie();
        QCOMPARE(m.value(u"numele_prenumele"_s), QJsonValue(u"AVRAM IOANA"_s));
        QCOMPARE(m.value(u"data_si_locul_nasterii"_s), QJsonValue(u"01-01-2008, Iași"_s));
        // Details the pupil record lacks go out as empty texts, not as null or a dash.
        QCOMPARE(m.value(u"nationalitatea"_s), QJsonValue(u""_s));
        QCOMPARE(m.value(u"tata"_s), QJsonValue(u""_s));
    }

    void httpErrorText()
    {
        net::HttpReply reply;
        reply.status = 409;
        reply.kind = net::HttpReply::BodyKind::Json;
        reply.json = QJsonObject{{u"success"_s, false}, {u"message"_s, u"Există deja."_s}};
        const net::TransportError cuMesaj(net::TransportError::Kind::BadResponse, u"409"_s, reply);
        // The status and the server's own text are joined. An empty server text, or an error
        // without a reply, falls back to mesajEroare, as the next checks show.
        QCOMPARE(mesajEroareHttp(cuMesaj), u"HTTP 409: Există deja."_s);
        reply.json = QJsonObject{{u"message"_s, u""_s}};
        const net::TransportError faraMesaj(net::TransportError::Kind::BadResponse, u"Eroare 409"_s, reply);
        QCOMPARE(mesajEroareHttp(faraMesaj), mesajEroare(faraMesaj));
        const net::TransportError timeout(net::TransportError::Kind::ReceiveTimeout, u"timeout"_s);
        QCOMPARE(mesajEroareHttp(timeout), mesajEroare(timeout));
        QVERIFY(!mesajEroareHttp(ApiMesajError(u"Refuzat."_s)).startsWith(u"Exception"_s));
    }

    void pager_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("arata");
        QTest::addColumn<int>("pagini");
        QTest::newRow("0") << 0 << false << 1;
        QTest::newRow("100") << 100 << false << 1;
        // A page holds 100 rows, so 101 is the first total that needs a second page and shows the
        // pager. Five million rows would need 50000 pages, but the count stops at 9999; an empty
        // table still has one page.
        QTest::newRow("101") << 101 << true << 2;
        QTest::newRow("huge") << 5'000'000 << true << 9999;
    }
    void pager()
    {
        QFETCH(int, total);
        QTEST(baza_proprie::arataPager(total), "arata");
        QTEST(baza_proprie::numarPagini(total), "pagini");
    }

    void birthDateForms_data()
    {
        QTest::addColumn<QString>("stocat");
        QTest::addColumn<QString>("tabel");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("iso") << u"2010-03-07"_s << u"07.03.2010"_s << u"07-03-2010"_s;
        // The text has no dashes and so does not split into three parts. The table shows it
        // unchanged, while the dialog field opens empty.
        QTest::newRow("not three parts opens empty") << u"martie 2010"_s << u"martie 2010"_s << QString();
        QTest::newRow("four parts opens empty") << u"2010-03-07-1"_s << u"2010-03-07-1"_s << QString();
        // The parts are turned round without a check that the year comes first, so a date already
        // stored day first comes out year first.
        QTest::newRow("any three parts are reversed") << u"07-03-2010"_s << u"2010.03.07"_s << u"2010-03-07"_s;
        QTest::newRow("zero date") << u"0000-00-00"_s << u"00.00.0000"_s << u"00-00-0000"_s;
    }
    void birthDateForms()
    {
        QFETCH(QString, stocat);
        QTEST(baza_proprie::formatDataAfisare(stocat), "tabel");
        QTEST(baza_proprie::dataPentruDialog(stocat), "dialog");
        QCOMPARE(baza_proprie::formatDataAfisare(std::nullopt), u"-"_s);
        QCOMPARE(baza_proprie::dataPentruDialog(std::nullopt), QString());
    }

    void pickerStartsAtTheFieldsDate()
    {
        QCOMPARE(baza_proprie::dataDinCamp(u"07-03-2010"_s), QDate(2010, 3, 7));
        QVERIFY(!baza_proprie::dataDinCamp(u"martie 2010"_s));
        // The text has the right shape, but 31 February does not exist, so no date is returned.
        QVERIFY(!baza_proprie::dataDinCamp(u"31-02-2010"_s));
        QVERIFY(!baza_proprie::dataDinCamp(QString()));
    }

    void tableModel()
    {
        BazaProprieModel model;
        // The tester is attached before the model is filled, so it also watches the change that
        // setElevi makes. In this mode a broken model contract counts as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setElevi({elevBazaLogica(), elevBazaLogica({{u"initiala_tatalui"_s, u"G"_s}, {u"prenume2"_s, u"ANA"_s},
                                                          {u"volumul"_s, u"1"_s}, {u"pagina"_s, u"10"_s},
                                                          {u"localitate_nasterii"_s, QJsonValue()}})});
        const auto celula = [&model](int r, int c) { return model.index(r, c).data().toString(); };
        QCOMPARE(model.headerData(BazaProprieModel::DataNasterii, Qt::Horizontal).toString(), u"Data nașt."_s);
        QCOMPARE(celula(0, BazaProprieModel::Cnp), u"6080101406002"_s);
        QCOMPARE(celula(0, BazaProprieModel::Tata), u"-"_s);
        QCOMPARE(celula(0, BazaProprieModel::Nationalitate), u"-"_s);
        QCOMPARE(celula(0, BazaProprieModel::Matricol), u"-"_s);
        QCOMPARE(celula(0, BazaProprieModel::DataNasterii), u"01.01.2008"_s);
        QCOMPARE(celula(1, BazaProprieModel::Prenume), u"IOANA ANA"_s);
        // The register number is missing in this record, so only volume 1 and page 10 are joined,
        // with no empty place or extra slash.
        QCOMPARE(celula(1, BazaProprieModel::Matricol), u"1/10"_s);
        QCOMPARE(celula(1, BazaProprieModel::LocNasterii), u"-"_s);
    }
};

// The class with Q_OBJECT lives in this .cpp, so the moc output has to be included here, after the
// class definition.
QTEST_MAIN(TstAdaugaDocumentLogica)
#include "tst_adauga_document_logica.moc"
