/*
 * Feeds short JSON literals to the functions of the lucrari namespace and to DateLucrareModel, and
 * compares the answers with literal results. A slot ending in _data fills a table, and Qt Test
 * then runs the slot of the same name once per row; the other slots carry their own input. The
 * class has no fields, so no slot depends on another. Order matters inside the grid test, where
 * one model is loaded, searched and loaded again, and each check relies on the calls before it.
 * The two unit slots read the same five-unit list, so a change to that list moves the expected
 * counts in both.
 */
#include "foundation/api_errors.h"
#include "core/lucrari/date_lucrare.h"
#include "core/lucrari/lucrari_texte.h"
#include "core/lucrari/structura_lucrare.h"
#include "core/lucrari/unitati_lucrare.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace lucrari;

// Makes the state enum known to Qt's metatype system, through which addColumn and QFETCH store and
// check a column's type. The macro has to stand at global scope, so it can't move into the
// anonymous namespace below.
Q_DECLARE_METATYPE(lucrari::StareLucrare::Tip)

namespace {

// Parse errors are not reported: text that isn't valid JSON, or whose root is not an object, gives
// an empty object. A typo in a literal therefore looks like missing keys.
QJsonObject jsonLogicaLucrari(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Palatul Copiilor is the one unit expected to count as completed. Liceul Teoretic carries
// "completat" as the text "1", which is expected not to count, and Centrul Incluziv has no
// category at all. Keep the order, because the report test reads its rows by position.
QList<QJsonObject> unitatiLogica()
{
    QList<QJsonObject> out;
    const QJsonArray a = QJsonDocument::fromJson(R"([
        {"unitate":"Școala Nr. 1","siiir":"111","mediu":"U","categorie":"stat","valid":1,"completat":0},
        {"unitate":"Liceul Teoretic","siiir":"222","mediu":"U","categorie":"stat","valid":0,"completat":"1"},
        {"unitate":"Palatul Copiilor","siiir":"333","mediu":"U","categorie":"me","valid":1,"completat":1,
         "randuri":4,"ultima":"2025-10-02 09:05:00"},
        {"unitate":"Școala Particulară","siiir":"444","mediu":"R","categorie":"privat","valid":1,"completat":0},
        {"unitate":"Centrul Incluziv","siiir":"555","mediu":"U","valid":1,"completat":0}
    ])").array();
    for (const QJsonValue &v : a)
        out.append(v.toObject());
    return out;
}

// Keeps the order of the list, so comparing the names checks both which units were chosen and how
// they are sorted.
QStringList numeUnitati(const QList<QJsonObject> &u)
{
    QStringList out;
    for (const QJsonObject &o : u)
        out << o.value(u"unitate"_s).toString();
    return out;
}

// All three category chips switched on. The opposite case, an empty set, is expected to list
// nothing rather than everything.
const QSet<QString> kToateCategoriile{u"stat"_s, u"me"_s, u"privat"_s};

} // namespace

// The works screens' plain rules: texts, states, both views of the columns, the value
// normalisation, the data grid's search and the units tab's lists.
class TstLucrariLogica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The functions under test run here, while the table is being built; each row already holds
    // the finished result and helpers() just compares two strings.
    void helpers_data()
    {
        QTest::addColumn<QString>("obtinut");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("doi 7") << _doi(7) << u"07"_s;
        QTest::newRow("doi 123") << _doi(123) << u"123"_s;
        // Letter case, diacritics and runs of white space are all folded. Ş and Ţ with a cedilla
        // must end up the same as Ș and ț with a comma, and the tab counts as a blank.
        QTest::newRow("fara") << _fara(u"  Situație   ȘCOLARĂ\tŞ Ţ "_s) << u"situatie scolara s t"_s;
        QTest::newRow("fara line breaks") << _fara(u"Strada\r\n  Mare\n\n12 "_s) << u"strada mare 12"_s;
        // A default QJsonValue is null. Folding it gives an empty text, and so does formatting it
        // as a date further down.
        QTest::newRow("fara absent") << _fara(QJsonValue()) << QString();
        QTest::newRow("data ora") << _dataOra(u"2025-03-05 09:07:00"_s) << u"05.03.2025 09:07"_s;
        QTest::newRow("data fara ora") << _dataOra(u"2025-03-05 09:07:00"_s, false) << u"05.03.2025"_s;
        // A day with no time is still valid and shows midnight, whereas text that is no date gives
        // an empty result instead of the raw text.
        QTest::newRow("data doar zi") << _dataOra(u"2025-03-05"_s) << u"05.03.2025 00:00"_s;
        QTest::newRow("data invalida") << _dataOra(u"ieri"_s) << QString();
        QTest::newRow("data absenta") << _dataOra(QJsonValue()) << QString();
        // The blank, slash and blank between the last two words collapse into a single underscore.
        QTest::newRow("nume fisier") << _numeFisier(u"Situație școlară / Octombrie"_s) << u"situatie_scolara_octombrie"_s;
        QTest::newRow("nume doar semne") << _numeFisier(u"/ * ?"_s) << QString();
        // Leading dots and the backslash vanish without leaving an underscore at the front, so a
        // title can't bring a path into the file name.
        QTest::newRow("nume separatori") << _numeFisier(u"..\\a/b:c"_s) << u"a_b_c"_s;
        // The folded name is cut at 60 characters: 100 letters go in, 60 come out.
        QTest::newRow("nume 100 litere") << _numeFisier(QString(100, u'a')) << QString(60, u'a');
        QTest::newRow("arhiva") << numeFisierArhiva(12, u"Necesar salarii luna OCTOMBRIE 2026"_s)
                                << u"Arhiva_Lucrare_12_necesar_salarii_luna_octombrie_2026.zip"_s;
        QTest::newRow("date") << numeFisierDate(3, u"Situație școlară / Octombrie"_s)
                              << u"Lucrare_3_situatie_scolara_octombrie.xlsx"_s;
        // Missing counts are read as 0, so an empty answer still gives a full sentence.
        QTest::newRow("arhivata fara chei") << mesajArhivata({})
                                            << u"Lucrarea a fost arhivată: 0 rânduri de la 0 unități sunt în arhivă."_s;
        // The title is trimmed before the suffix is added: " Ab " becomes "Ab (copie)". With false
        // as the second argument the trimmed title stays as it is.
        QTest::newRow("copie acelasi an") << numeCopie(jsonLogicaLucrari(R"({"lucrare":" Ab "})"), true)
                                          << u"Ab (copie)"_s;
        QTest::newRow("copie alt an") << numeCopie(jsonLogicaLucrari(R"({"lucrare":" Ab "})"), false) << u"Ab"_s;
        QTest::newRow("mesaj eroare") << mesajEroare(ApiMesajError(u"Eroare server"_s)) << u"Eroare server"_s;
    }
    void helpers()
    {
        QFETCH(QString, obtinut);
        QFETCH(QString, asteptat);
        QCOMPARE(obtinut, asteptat);
    }

    // The rows pin down which key decides first when several apply, and how missing, null or
    // wrongly typed keys are read.
    void stateOfAWork_data()
    {
        QTest::addColumn<QByteArray>("lucrare");
        QTest::addColumn<StareLucrare::Tip>("stare");
        QTest::addColumn<bool>("deArhivat");
        using T = StareLucrare::Tip;
        QTest::newRow("draft") << QByteArray(R"({"vizibil":0})") << T::Ciorna << false;
        // The text "1" is not the number 1, so this work is still a draft.
        QTest::newRow("vizibil as text") << QByteArray(R"({"vizibil":"1"})") << T::Ciorna << false;
        QTest::newRow("open") << QByteArray(R"({"vizibil":1,"blocat":0,"completat":3})") << T::Deschisa << false;
        // A null "arhiva" is the same as no archive. Being locked with something filled in is what
        // makes the work due for archiving; the next row has no "completat" and is not due.
        QTest::newRow("locked filled") << QByteArray(R"({"vizibil":1,"blocat":1,"completat":2,"arhiva":null})")
                                       << T::Blocata << true;
        QTest::newRow("locked unfilled") << QByteArray(R"({"vizibil":1,"blocat":1})") << T::Blocata << false;
        // The archive object wins over "vizibil" 0, and it also takes the work off the list of
        // those to archive, although 2 have filled it in.
        QTest::newRow("archived first") << QByteArray(R"({"vizibil":0,"arhiva":{"data":"x"},"completat":2})")
                                        << T::Arhivata << false;
    }
    void stateOfAWork()
    {
        QFETCH(QByteArray, lucrare);
        QFETCH(StareLucrare::Tip, stare);
        QFETCH(bool, deArhivat);
        const QJsonObject l = QJsonDocument::fromJson(lucrare).object();
        QCOMPARE(_stare(l).tip, stare);
        QCOMPARE(_deArhivat(l), deArhivat);
    }

    // A started kilobyte counts as a whole one: 1 gives 1, and 2049, which is 2 × 1024 + 1, gives
    // 3. A missing size stays 0.
    void archiveSizeRoundsUp()
    {
        QCOMPARE(marimeKb(jsonLogicaLucrari(R"({"marime":1})")), 1);
        QCOMPARE(marimeKb(jsonLogicaLucrari(R"({"marime":2049})")), 3);
        QCOMPARE(marimeKb({}), 0);
    }

    void searchAndChangedText()
    {
        const QList<QJsonObject> lucrari{jsonLogicaLucrari(R"({"lucrare":"Necesar salarii luna OCTOMBRIE"})"),
                                         jsonLogicaLucrari(R"({"lucrare":"Situatie scolara"})"),
                                         jsonLogicaLucrari(R"({"lucrare":"Situație școlară finală"})")};
        QCOMPARE(filtreazaLucrari(lucrari, u"  SALARII "_s).size(), 1);
        // Two titles differ only by diacritics at the start; either spelling of the query must
        // find both.
        QCOMPARE(filtreazaLucrari(lucrari, u"situație școlară"_s).size(), 2);
        QCOMPARE(filtreazaLucrari(lucrari, u"situatie scolara"_s).size(), 2);
        // The query is matched as one piece of text. "luna" stands between the two words in the
        // title, so nothing is found; the data grid's search further down treats words separately.
        QCOMPARE(filtreazaLucrari(lucrari, u"salarii octombrie"_s).size(), 0);
        QCOMPARE(filtreazaLucrari(lucrari, u"  "_s).size(), 3);

        const QJsonObject l = jsonLogicaLucrari(R"({"lucrare":"Ab","mesaj":"x\r\ny"})");
        // Blanks around the title, the kind of line ending and a final line break are no change,
        // since the stored "x\r\ny" and the edited "x\ny\n" hold the same lines.
        QVERIFY(!textSchimbat(l, u"  Ab "_s, u"x\ny\n"_s));
        QVERIFY(textSchimbat(l, u"Ac"_s, u"x\ny"_s));
        // A line break replaced by a blank is a change. Comparing with _fara would miss it,
        // because that folds both into one blank.
        QVERIFY(textSchimbat(l, u"Ab"_s, u"x y"_s));
        // A work without these keys equals empty fields, so an untouched blank form does not count
        // as changed.
        QVERIFY(!textSchimbat({}, u""_s, u" "_s));
    }

    void readsTheInspectorateView()
    {
        const QJsonObject s = jsonLogicaLucrari(R"({"editabila":true,"coloane":[
            {"id_baza0":7.9,"descriere":12,"tip":"lista","valori":[1,"b"]},
            {"id_baza0":3,"tip":"Cont_Bancar"},
            {"id_baza0":4,"descriere":"L","tip":"Lista","valori":["x"]}]})");
        const QList<ColEdit> c = _aplica(s);
        QCOMPARE(c.size(), 3);
        // The fraction is dropped, not rounded: 7.9 gives 7.
        QCOMPARE(c.at(0).idBaza0, 7);
        QCOMPARE(c.at(0).descriere, u"12"_s);
        // Type names are case-sensitive here: "lista" is not "Lista" and falls back to Text. The
        // values are still read, with the number 1 turned into the text "1".
        QCOMPARE(c.at(0).tip, u"Text"_s);
        QCOMPARE(c.at(0).valori, (QStringList{u"1"_s, u"b"_s}));
        QCOMPARE(c.at(1).tip, u"Cont_Bancar"_s);
        QCOMPARE(c.at(1).descriere, QString());
        // The key tells edited columns apart even when their ids are equal, as with several new
        // columns that all have id 0.
        QVERIFY(c.at(0).cheie != c.at(1).cheie);
        // A second reading gives new identities.
        QVERIFY(_aplica(s).at(0).cheie != c.at(0).cheie);
        QVERIFY(_editabila(s));
        // Without "coloane" the result is an empty list, not an exception. "editabila" on the
        // other hand must be the boolean true; the number 1 leaves the structure closed to
        // editing.
        QVERIFY(_aplica(jsonLogicaLucrari(R"({"editabila":1})")).isEmpty());
        QVERIFY(!_editabila(jsonLogicaLucrari(R"({"editabila":1})")));
        QVERIFY(!_editabila({}));
    }

    // These must throw instead of falling back to a default. An id quietly read as 0 would look
    // like a new column, since 0 is what a new column sends back in the next test.
    void rejectsAStructureThatDoesNotFit_data()
    {
        QTest::addColumn<QByteArray>("structura");
        QTest::newRow("coloane not a list") << QByteArray(R"({"coloane":{}})");
        QTest::newRow("id as text") << QByteArray(R"({"coloane":[{"id_baza0":"3"}]})");
        QTest::newRow("id missing") << QByteArray(R"({"coloane":[{"descriere":"a"}]})");
    }
    void rejectsAStructureThatDoesNotFit()
    {
        QFETCH(QByteArray, structura);
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, _aplica(QJsonDocument::fromJson(structura).object()));
    }

    void buildsTheBodySentBack()
    {
        QList<ColEdit> c{ColEdit::noua(), ColEdit::noua(), ColEdit::noua()};
        c[0].descriere = u" Nume "_s;
        c[1].idBaza0 = 9;
        c[1].descriere = u"Funcția"_s;
        c[1].tip = u"Lista"_s;
        c[1].valori = {u"A"_s};
        c[2].descriere = u"Fostă listă"_s;
        c[2].valori = {u"B"_s};
        const QJsonArray corp = corpColoane(c);
        // The whole object is compared, so an extra key such as the local identity would fail
        // here. The description goes out with its blanks, untrimmed.
        QCOMPARE(corp.at(0).toObject(), (QJsonObject{{u"id_baza0"_s, 0}, {u"descriere"_s, u" Nume "_s},
                                                     {u"tip"_s, u"Text"_s}, {u"valori"_s, QJsonArray()}}));
        QCOMPARE(corp.at(1).toObject().value(u"valori"_s).toArray(), QJsonArray{u"A"_s});
        // This column has values but its type is still Text, so the body sends an empty list for
        // it.
        QCOMPARE(corp.at(2).toObject().value(u"valori"_s).toArray(), QJsonArray());
        // Building the body must not alter its input; the edited column keeps the values that were
        // left out.
        QCOMPARE(c.at(2).valori, QStringList{u"B"_s});
    }

    // The answer is a position counted from 1, which leaves 0 free to mean that every column has a
    // name.
    void firstUnnamedColumn()
    {
        QList<ColEdit> c(5, ColEdit::noua());
        for (ColEdit &e : c)
            e.descriere = u"x"_s;
        QCOMPARE(primaFaraDenumire(c), 0);
        // A name made of blanks counts as missing. Indexes 1 and 4 both lack a name and the first
        // one wins, so the answer is 2.
        c[1].descriere = u"   "_s;
        c[4].descriere.clear();
        QCOMPARE(primaFaraDenumire(c), 2);
        QCOMPARE(mesajFaraDenumire(2), u"Coloana nr. 2 nu are denumire."_s);
    }

    void movesAColumn_data()
    {
        QTest::addColumn<int>("din");
        QTest::addColumn<int>("la");
        QTest::addColumn<QString>("ordine");
        // The target is a position in the list once the column has been taken out: without a, the
        // rest is bcd, and inserting at 3 gives bcda.
        QTest::newRow("first to last") << 0 << 3 << u"bcda"_s;
        QTest::newRow("last to first") << 3 << 0 << u"dabc"_s;
        // A target past the end is brought back to it: b leaves acd and goes last.
        QTest::newRow("beyond the end") << 1 << 9 << u"acdb"_s;
        QTest::newRow("stays") << 2 << 2 << u"abcd"_s;
    }
    void movesAColumn()
    {
        QFETCH(int, din);
        QFETCH(int, la);
        QFETCH(QString, ordine);
        QList<ColEdit> c;
        // Each column is named by one letter, so joining the names of the result spells the new
        // order.
        for (QChar ch : u"abcd"_s) {
            ColEdit e = ColEdit::noua();
            e.descriere = ch;
            c.append(e);
        }
        QString rezultat;
        for (const ColEdit &e : muta(c, din, la))
            rezultat += e.descriere;
        QCOMPARE(rezultat, ordine);
    }

    void readsTheSchoolView()
    {
        // Five of the eight descriptions make a column. D2 is a lone dot and D3 is empty, so both
        // are skipped, while the single blank in D4 is kept. D151 lies past 150, the last number
        // read.
        const QJsonObject s = jsonLogicaLucrari(R"({
            "D1":"Nume","G1":"0","T1":"Text",
            "D2":".","G2":"4",
            "D3":"",
            "D4":" ","G4":"12a",
            "D5":"Funcția","G5":5,"T5":"Text",
            "D6":"Alt","G6":"5","T6":"cont_bancar",
            "D150":"Ultima","D151":"Peste"})");
        const QList<ColoanaScoala> c = vedereScoala(s);
        QCOMPARE(c.size(), 5);
        QCOMPARE(c.at(0).n, 1);
        // Columns keep the number from their key, so after the two skipped ones the second column
        // is 4, not 2.
        QCOMPARE(c.at(1).n, 4);
        QCOMPARE(c.at(1).descriere, u" "_s);
        // "12a" is not a whole number and gives 0, meaning no list, rather than 12.
        QCOMPARE(c.at(1).idLista, 0);
        QCOMPARE(c.at(1).tip, u"Text"_s);
        QCOMPARE(c.at(2).idLista, 5);
        QCOMPARE(c.at(3).tip, u"cont_bancar"_s);
        QCOMPARE(c.at(4).n, 150);
        // Columns 5 and 6 share list 5, one giving it as a number and the other as text. It must
        // be loaded once, and the 0 of the columns without a list must not be asked for.
        QCOMPARE(listeDeIncarcat(c), QList<int>{5});
        QVERIFY(vedereScoala({}).isEmpty());
    }

    void normalisesValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("adaugare");
        QTest::addColumn<QStringList>("valori");
        QTest::addColumn<int>("dublate");
        // Each line is one value; tabs and runs of blanks inside it become one blank. Empty lines
        // are dropped without being counted as doubles.
        QTest::newRow("tabs and blanks") << u"Clasa\ta  IX-a\n\n  Clasa a X-a \r\n"_s << false
                                         << QStringList{u"Clasa a IX-a"_s, u"Clasa a X-a"_s} << 0;
        // Doubles are found on the folded text, but the first spelling is the one kept: four lines
        // give one value and 3 doubles.
        QTest::newRow("first form kept") << u"Învățător\nINVATATOR\ninvățător  \nînvățător"_s << false
                                         << QStringList{u"Învățător"_s} << 3;
        QTest::newRow("doubled blanks") << u"a  b\na b"_s << false << QStringList{u"a b"_s} << 1;
        // When adding, values already in the list count as doubles too, and the result holds just
        // the new ones.
        QTest::newRow("add skips existing") << u"profesor\nDirector"_s << true << QStringList{u"Director"_s} << 1;
        QTest::newRow("add all existing") << u"PROFESOR\nînvatator"_s << true << QStringList{} << 2;
        QTest::newRow("empty") << u"\n \n"_s << false << QStringList{} << 0;
    }
    void normalisesValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, adaugare);
        QFETCH(QStringList, valori);
        QFETCH(int, dublate);
        // nullopt means there is no earlier list to compare with, as when the whole list is
        // replaced.
        const std::optional<QStringList> existente =
            adaugare ? std::optional<QStringList>(QStringList{u"Profesor"_s, u"Învățător"_s}) : std::nullopt;
        const ValoriNormalizate v = _valori(text, existente);
        QCOMPARE(v.valori, valori);
        QCOMPARE(v.dublate, dublate);
    }

    void appendMessages_data()
    {
        QTest::addColumn<int>("adaugate");
        QTest::addColumn<int>("existau");
        QTest::addColumn<QString>("mesaj");
        // With nothing added the text leaves out the number; the bracket about existing values
        // appears in the last row, where some were added and some existed.
        QTest::newRow("none added") << 0 << 3 << u"Toate valorile existau deja în listă."_s;
        QTest::newRow("added") << 2 << 0 << u"Am adăugat 2 valori."_s;
        QTest::newRow("added and existing") << 2 << 1 << u"Am adăugat 2 valori (1 existau deja)."_s;
    }
    void appendMessages()
    {
        QFETCH(int, adaugate);
        QFETCH(int, existau);
        QFETCH(QString, mesaj);
        QCOMPARE(mesajAdaugate(adaugate, existau), mesaj);
    }

    void dataGridWidthsBandAndSearch()
    {
        const QJsonObject date = jsonLogicaLucrari(R"({
            "coloane":[{"k":"d1","t":"Nume","tip":"Text"},{"k":"d2","t":"Funcția","tip":"Lista"},{"k":"d3","t":"X"}],
            "randuri":[
              {"unitate":"Școala Nr. 1","siiir":"9961100101","trimis":"2025-10-01 10:30:00","d1":"Popa Ion","d2":"Învățător"},
              {"unitate":"Liceul Demo","siiir":"9961100103","d1":"Ene Maria","d2":"Profesor","d3":42}],
            "total_randuri":1200,"total_unitati":2,"limita":1000})");
        // The three data columns take 200 for Text, 165 for Lista and 160 for a missing type. The
        // 430 covers the two columns the model puts in front of them.
        QCOMPARE(latimeGrila(date.value(u"coloane"_s).toArray()), 200 + 165 + 160 + 430);
        QCOMPARE(latimeColoana(u"Cont_Bancar"_s), 215);
        // The totals come from the answer's own counters, not from the two rows it carries. As
        // 1200 exceeds the limit of 1000, the band is shown; with a total of 2 it is not.
        QCOMPARE(totalDate(date), u"1200 rânduri trimise de 2 unități"_s);
        QCOMPARE(bandaLimita(date).value_or(QString()),
                 u"Pe ecran sunt primele 1000 de rânduri (în ordinea unităților); fișierul Excel le cuprinde pe toate cele 1200."_s);
        QJsonObject toate = date;
        toate.insert(u"total_randuri"_s, 2);
        QVERIFY(!bandaLimita(toate));

        DateLucrareModel model;
        // Attached before the first load, the tester follows the model's signals through every
        // later load and search and fails the test if they break Qt's model rules. Declared after
        // the model, it is destroyed before it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.seteaza(date);
        QCOMPARE(model.rowCount(), 2);
        // Two fixed columns, the unit and the time sent, come before the three from the data, so
        // section 3 is the second data column.
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), u"Funcția"_s);
        QCOMPARE(model.index(0, 1).data().toString(), u"01.10.2025 10:30"_s);
        QCOMPARE(model.index(1, 1).data().toString(), QString());
        QCOMPARE(model.index(1, 4).data().toString(), u"42"_s);
        QCOMPARE(model.index(0, 4).data().toString(), QString());
        QCOMPARE(model.latime(0), 300);
        QCOMPARE(model.latime(4), 160);
        const auto afisate = [&](const QString &q) {
            model.cauta(q);
            return model.afisate();
        };
        // Words are looked for one by one, in whatever order and across cells: one comes from the
        // d2 cell, the other from the unit's name.
        QCOMPARE(afisate(u"invatator scoala"_s), QList<int>{0});
        QCOMPARE(afisate(u"  POPA   nr "_s), QList<int>{0});
        QCOMPARE(afisate(u"9961100103"_s), QList<int>{1});
        // All the words must be in the same row; here each row has just one of them.
        QCOMPARE(afisate(u"popa liceul"_s), QList<int>{});
        QCOMPARE(afisate(u""_s), (QList<int>{0, 1}));
        // The search stays over a reload.
        model.cauta(u"ene"_s);
        model.seteaza(date);
        // afisate() gives positions in the loaded data, not on screen. Row 1 is the one left, so
        // it is read below as view row 0.
        QCOMPARE(model.afisate(), QList<int>{1});
        // Cells are read as rows are shown and the search's texts at the first search: a
        // reload with other rows shows and searches those, not what was read before.
        QCOMPARE(model.index(0, 0).data().toString(), u"Liceul Demo"_s);
        const QJsonArray randuri = date.value(u"randuri"_s).toArray();
        QJsonObject inversate = date;
        inversate.insert(u"randuri"_s, QJsonArray{randuri.at(1), randuri.at(0)});
        model.seteaza(inversate);
        // The rows were swapped, so the kept search "ene" now finds position 0. Search texts left
        // over from the earlier load would still point at 1.
        QCOMPARE(model.afisate(), QList<int>{0});
        model.cauta(QString());
        QCOMPARE(model.index(0, 0).data().toString(), u"Liceul Demo"_s);
        QCOMPARE(model.index(1, 1).data().toString(), u"01.10.2025 10:30"_s);
        QCOMPARE(afisate(u"invatator"_s), QList<int>{1});
    }

    void unitsSegmentsChipsAndSearch()
    {
        const QList<QJsonObject> u = unitatiLogica();
        // Four of five, including the unit with the text "1" and the one without a category.
        QCOMPARE(nrNuAu(u), 4);
        QCOMPARE(numeUnitati(_segment(u, SegmentUnitati::Au)), QStringList{u"Palatul Copiilor"_s});
        QCOMPARE(nrCat(u, SegmentUnitati::NuAu, u"stat"_s), 2);
        QCOMPARE(nrCat(u, SegmentUnitati::Au, u"stat"_s), 0);
        // A unit outside the three categories is never listed, whatever the chips; it still counts.
        QCOMPARE(_vizibile(u, SegmentUnitati::NuAu, {}, {}).size(), 0);
        QCOMPARE(numeUnitati(_vizibile(u, SegmentUnitati::NuAu, kToateCategoriile, {})),
                 (QStringList{u"Școala Nr. 1"_s, u"Liceul Teoretic"_s, u"Școala Particulară"_s}));
        QCOMPARE(numeUnitati(_vizibile(u, SegmentUnitati::NuAu, {u"privat"_s}, {})),
                 QStringList{u"Școala Particulară"_s});
        // 555 is the code of the unit without a category, so searching for its exact code doesn't
        // bring it back.
        QCOMPARE(_vizibile(u, SegmentUnitati::NuAu, kToateCategoriile, u"555"_s).size(), 0);
        QCOMPARE(numeUnitati(_vizibile(u, SegmentUnitati::NuAu, kToateCategoriile, u"444"_s)),
                 QStringList{u"Școala Particulară"_s});
        QCOMPARE(numeUnitati(_vizibile(u, SegmentUnitati::NuAu, kToateCategoriile, u"SCOALA"_s)),
                 (QStringList{u"Școala Nr. 1"_s, u"Școala Particulară"_s}));
        // Name and code are searched as one run of text. "scoala nr. 1 111" contains "1 111"
        // across the join, but not "scoala 111".
        QCOMPARE(_vizibile(u, SegmentUnitati::NuAu, kToateCategoriile, u"scoala 111"_s).size(), 0);
        QCOMPARE(_vizibile(u, SegmentUnitati::NuAu, kToateCategoriile, u"1 111"_s).size(), 1);
    }

    void unitsCopiedTextAndWorkbook()
    {
        // The time is passed in, so the expected texts don't depend on the clock.
        const QDateTime acum(QDate(2026, 3, 5), QTime(9, 7));
        QCOMPARE(_acum(acum), u"05.03.2026, ora 09:07"_s);
        const QList<QJsonObject> u = unitatiLogica();
        const QList<QJsonObject> nuAu = _vizibile(u, SegmentUnitati::NuAu, kToateCategoriile, {});
        // The count and the numbering come from the list handed over. The asterisks around the
        // title are bold markup in WhatsApp.
        QCOMPARE(textCopiat(u"Necesar octombrie"_s, SegmentUnitati::NuAu, nuAu.mid(0, 3), acum),
                 u"*Necesar octombrie*\nUnități care NU au completat (3) — situația la 05.03.2026, ora 09:07:\n"
                 "1. Școala Nr. 1\n2. Liceul Teoretic\n3. Școala Particulară"_s);
        QCOMPARE(mesajCopiat(3), u"Lista (3 unități) a fost copiată — lipiți-o în grupul de WhatsApp."_s);

        // The description takes whatever list it is given; a unit of no category has no "finantare".
        const QJsonObject nu = descriereRaport(u"T"_s, SegmentUnitati::NuAu, _segment(u, SegmentUnitati::NuAu), acum);
        QCOMPARE(nu.value(u"titlu"_s).toString(), u"Unități care NU au completat — T"_s);
        QCOMPARE(nu.value(u"subtitlu"_s).toString(), u"situația la 05.03.2026, ora 09:07"_s);
        QCOMPARE(nu.value(u"coloane"_s).toArray().size(), 5);
        const QJsonArray randuri = nu.value(u"randuri"_s).toArray();
        QCOMPARE(randuri.size(), 4);
        QCOMPARE(randuri.at(1).toObject().value(u"unitate"_s).toString(), u"Liceul Teoretic"_s);
        QCOMPARE(randuri.at(3).toObject().value(u"finantare"_s).toString(), QString());
        QCOMPARE(randuri.at(3).toObject().value(u"nr"_s).toInt(), 4);
        // A row carries seven keys although this report declares five columns; the report for the
        // other segment declares seven.
        QCOMPARE(randuri.at(0).toObject().keys().size(), 7);

        const QJsonObject au = descriereRaport(u"T"_s, SegmentUnitati::Au, _segment(u, SegmentUnitati::Au), acum);
        const QJsonArray coloane = au.value(u"coloane"_s).toArray();
        QCOMPARE(coloane.size(), 7);
        QCOMPARE(coloane.at(6).toObject(), (QJsonObject{{u"k"_s, u"ultima"_s}, {u"t"_s, u"Ultima trimitere"_s},
                                                        {u"tip"_s, u"text"_s}, {u"w"_s, 130}}));
        const QJsonObject rand = au.value(u"randuri"_s).toArray().at(0).toObject();
        QCOMPARE(rand.value(u"finantare"_s).toString(), u"ME"_s);
        // The count stays a number in the row, while the date is already formatted as text and the
        // category is written in capitals.
        QCOMPARE(rand.value(u"randuri"_s).toInt(), 4);
        QCOMPARE(rand.value(u"ultima"_s).toString(), u"02.10.2025 09:05"_s);
        QCOMPARE(numeFisierUnitati(SegmentUnitati::NuAu, u"Necesar octombrie"_s),
                 u"Nu_au_completat_necesar_octombrie.xlsx"_s);
        QCOMPARE(numeFisierUnitati(SegmentUnitati::Au, u"A/B"_s), u"Au_completat_a_b.xlsx"_s);
    }
};

// A QCoreApplication is enough, as nothing here opens a window. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstLucrariLogica)
#include "tst_lucrari_logica.moc"
