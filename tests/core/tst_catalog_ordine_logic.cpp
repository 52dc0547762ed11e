/*
 * Runs the class catalogue rules on JSON records and checks texts, optional values, searches and
 * outgoing bodies without a server or a window. Values that may arrive as numbers or texts are
 * first read leniently, and the later rules on years, counts and problems rest on those readings.
 * Two form families are covered side by side, and they differ on purpose in how they search and in
 * which empty fields they send. Bodies with a fixed key order are compared as written text, the
 * others as objects. The last test joins the parts, taking proposals through an editable review to
 * a list of writes or errors.
 */
#include "core/cataloage/catalog_ordine_logic.h"
#include "foundation/json_util.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;
namespace co = catalog_ordine;

namespace {

// Text that does not parse gives an empty array without a message, so a typing mistake in a
// fixture shows up as missing rows.
QJsonArray arr(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// A body as it goes out, its keys in order.
QString scris(const json::PerechiOrdonate &corp)
{
    // The text form is compared because QJsonObject keeps its keys sorted and could not show the
    // order in which they were given.
    return QString::fromUtf8(json::obiectOrdonat(corp));
}

} // namespace

// The class-catalogue rules as tables: lenient readers, the displayed year and completeness,
// column 25 and the count line, the class card's problems, the fold and its searches, the
// forms' bodies, the overwrite guard and the proposals' writes.
class TstCatalogOrdineLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two readers agree on usable values and differ on the rest: ai gives 0 where aiN gives no
    // value. Where 0 has a meaning of its own, as with year 0 below, that difference matters.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        QTest::addColumn<int>("ai");
        QTest::addColumn<std::optional<int>>("aiN");
        QTest::newRow("integer") << QByteArray(R"({"v":7})") << 7 << std::optional<int>(7);
        QTest::newRow("text with blanks") << QByteArray(R"({"v":" 7"})") << 7 << std::optional<int>(7);
        QTest::newRow("digits") << QByteArray(R"({"v":"9"})") << 9 << std::optional<int>(9);
        QTest::newRow("empty text") << QByteArray(R"({"v":""})") << 0 << std::optional<int>();
        QTest::newRow("missing") << QByteArray(R"({})") << 0 << std::optional<int>();
        QTest::newRow("null") << QByteArray(R"({"v":null})") << 0 << std::optional<int>();
        QTest::newRow("words") << QByteArray(R"({"v":"abc"})") << 0 << std::optional<int>();
    }
    void readers()
    {
        QFETCH(QByteArray, valoare);
        QFETCH(int, ai);
        QFETCH(std::optional<int>, aiN);
        // For the row without the key this yields an undefined value, which is not the same as
        // JSON null; both are covered.
        const QJsonValue v = obj(valoare.constData()).value(u"v"_s);
        QCOMPARE(co::ai(v), ai);
        QCOMPARE(co::aiN(v), aiN);
    }

    void displayedYearAndCompleteness_data()
    {
        QTest::addColumn<QByteArray>("rand");
        QTest::addColumn<std::optional<int>>("an");
        QTest::addColumn<bool>("complete");
        // The header's level 5 wins although all the columns say 6. Complete needs at least one
        // column and none without a year.
        QTest::newRow("header's year") << QByteArray(R"({"nivel_studiu":5,"fm_min":6,"fm_max":6,"nr_prof":3,"nr_fm_null":0})")
                                       << std::optional<int>(5) << true;
        // An empty level counts as missing, so the year shared by the smallest and largest value,
        // 7, is shown.
        QTest::newRow("disciplines' common year") << QByteArray(R"({"nivel_studiu":"","fm_min":7,"fm_max":7,"nr_prof":2,"nr_fm_null":0})")
                                                  << std::optional<int>(7) << true;
        // A level that is present but out of range blocks the fallback: the shared year 7 is not
        // used and no year is shown.
        QTest::newRow("14 is no year, even with common") << QByteArray(R"({"nivel_studiu":14,"fm_min":7,"fm_max":7})")
                                                         << std::optional<int>() << false;
        // Text that is no number counts as missing, not as out of range, so here the fallback does
        // apply.
        QTest::newRow("text level counts as missing") << QByteArray(R"({"nivel_studiu":"x","fm_min":3,"fm_max":3})")
                                                      << std::optional<int>(3) << false;
        // The columns disagree, so there is no year to show, and the row is not complete even
        // though no column lacks one.
        QTest::newRow("5 and 6") << QByteArray(R"({"fm_min":5,"fm_max":6,"nr_prof":4,"nr_fm_null":0})")
                                 << std::optional<int>() << false;
        // The year can be shown while the row is still incomplete, because one of the four columns
        // has no year.
        QTest::newRow("a column without year") << QByteArray(R"({"nivel_studiu":2,"fm_min":2,"fm_max":2,"nr_prof":4,"nr_fm_null":1})")
                                               << std::optional<int>(2) << false;
        // Level 0 is a real year and not a missing one. With no columns at all the row is still
        // not complete.
        QTest::newRow("no columns") << QByteArray(R"({"nivel_studiu":0,"fm_min":0,"fm_max":0,"nr_prof":0,"nr_fm_null":0})")
                                    << std::optional<int>(0) << false;
    }
    void displayedYearAndCompleteness()
    {
        QFETCH(QByteArray, rand);
        QFETCH(std::optional<int>, an);
        QFETCH(bool, complete);
        QCOMPARE(co::anAfisat(obj(rand.constData())), an);
        QCOMPARE(co::disciplineComplete(obj(rand.constData())), complete);
    }

    void rowTexts()
    {
        QCOMPARE(co::textDiscipline(obj(R"({"nr_prof":0})")), u"0/0 discipline"_s);
        // The first number is the columns that have a year: 5 in all minus 2 without gives 3/5.
        QCOMPARE(co::textDiscipline(obj(R"({"nr_prof":"5","nr_fm_null":2})")), u"3/5 discipline"_s);
        // One column needs the singular wording, three the plural, and zero gives no text at all.
        QCOMPARE(*co::textColoaneGoale(obj(R"({"nr_coloane_goale":1})")),
                 u"1 coloană fără note/absențe — verifică asocierile"_s);
        QCOMPARE(*co::textColoaneGoale(obj(R"({"nr_coloane_goale":3})")),
                 u"3 coloane fără note/absențe — verifică asocierile"_s);
        QVERIFY(!co::textColoaneGoale(obj(R"({"nr_coloane_goale":0})")));
        // A missing flag counts as having a catalogue; 0 must be stated, as a number or as text,
        // to mean no.
        QVERIFY(co::areCatalog(obj(R"({})")));
        QVERIFY(!co::areCatalog(obj(R"({"are_catalog":"0"})")));
        QVERIFY(!co::areCatalog(obj(R"({"are_catalog":0})")));
        QVERIFY(co::flagDa(QJsonValue(1)) && co::flagDa(QJsonValue(true)));
        // This reader is strict: the text "1" is not a yes here, although header flags elsewhere
        // accept it.
        QVERIFY(!co::flagDa(QJsonValue(u"1"_s)) && !co::flagDa(QJsonValue()));
        // Year 0 has a name of its own and 13 is the last one with a label, so 14 gives none.
        QCOMPARE(co::etichetaAn(0), std::optional(u"Clasa pregătitoare"_s));
        QCOMPARE(co::etichetaAn(13), std::optional(u"Clasa a XIII-a (seral)"_s));
        QVERIFY(!co::etichetaAn(14));
    }

    void messages()
    {
        // The errors are counted, joined with semicolons and added to the server's message, and
        // their presence alone changes the tone.
        const co::Mesaj cuErori = co::mesajBlocareToate(obj(R"({"message":"4 blocate.","erori":["a","b"]})"), true);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(cuErori, (co::Mesaj{u"4 blocate.  ·  2 erori: a; b"_s, co::Mesaj::Ton::Portocaliu}));
        // Without errors the tone depends on the direction, dark orange for locking and green for
        // unlocking.
        QCOMPARE(co::mesajBlocareToate(obj(R"({"message":"ok"})"), true).ton, co::Mesaj::Ton::PortocaliuInchis);
        QCOMPARE(co::mesajBlocareToate(obj(R"({})"), false), (co::Mesaj{QString(), co::Mesaj::Ton::Verde}));
        QCOMPARE(co::mesajBlocare(obj(R"({})"), true).text, u"Blocat."_s);
        QCOMPARE(co::mesajBlocare(obj(R"({})"), false).text, u"Deblocat."_s);
        // Counters may be texts or numbers, and the missing third one is shown as 0.
        QCOMPARE(co::mesajAuto(obj(R"({"dedus":"2","repropagat":1})")),
                 u"Reparat: 2 deduse din denumire · 1 re-propagate · 0 nedeterminate."_s);
        // When the reply has no counts, the two numbers passed by the caller, 2 and 7, are used
        // instead. The next case shows that the reply's own counts win.
        QCOMPARE(co::mesajUniformizare(obj(R"({})"), 2, 7), u"2 câmp(uri) uniformizate pe 7 cataloage."_s);
        QCOMPARE(co::mesajUniformizare(obj(R"({"campuri":3,"cataloage_modificate":4})"), 2, 7),
                 u"3 câmp(uri) uniformizate pe 4 cataloage."_s);
        // The technical prefix and the blanks after it are removed before the text is shown.
        QCOMPARE(co::msgEroare(u"Exception:   Nu merge"_s), u"Nu merge"_s);
    }

    void uniformising()
    {
        // One field has three different values, the other a single one, and judet is not listed at
        // all, which reads as empty everywhere.
        const QJsonObject campuri = obj(R"({"director":{"majoritar":"Pop","variante":["Pop","Popa","P."]},
                                            "secretar":{"majoritar":"Ana","variante":["Ana"]}})");
        QCOMPARE(co::linieVariante(campuri, u"director"_s).text, u"⚠ 3 variante diferite în cataloage"_s);
        QVERIFY(co::linieVariante(campuri, u"director"_s).avertisment);
        QCOMPARE(co::linieVariante(campuri, u"secretar"_s).text, u"identic peste tot"_s);
        QCOMPARE(co::linieVariante(campuri, u"judet"_s).text, u"gol peste tot"_s);
        QCOMPARE(co::majoritar(campuri, u"judet"_s), QString());
        // No value and an empty value differ: the field without one is left out of the body and so
        // stays untouched, while the empty text is sent.
        const QJsonObject valori = co::valoriUniforme({{u"director"_s, u"  Pop  "_s},
                                                       {u"secretar"_s, std::nullopt},
                                                       {u"judet"_s, u""_s}});
        QCOMPARE(valori, obj(R"({"director":"Pop","judet":""})"));
    }

    void columnRules_data()
    {
        QTest::addColumn<QByteArray>("coloana");
        QTest::addColumn<bool>("strict25");
        QTest::addColumn<bool>("numarare");
        QTest::addColumn<bool>("goala");
        // Column 25 gets no count line and is never reported as empty, even with zero records.
        QTest::newRow("25") << QByteArray(R"({"ordine":25,"clasa_fm":5,"nr_inreg":0})") << true << false << false;
        // In strict reading the text "25" is not column 25, so the row is treated as an ordinary
        // column with no records.
        QTest::newRow("25 as text") << QByteArray(R"({"ordine":"25","clasa_fm":5,"nr_inreg":0})") << false << true << true;
        // Year 0 switches off the count line just as column 25 does, so zero records are no
        // warning here.
        QTest::newRow("year 0") << QByteArray(R"({"ordine":3,"clasa_fm":0,"nr_inreg":0})") << false << false << false;
        // A missing year is not year 0: the count is shown and the column is reported as empty.
        QTest::newRow("no year, no records") << QByteArray(R"({"ordine":3,"nr_inreg":0})") << false << true << true;
        // The text "4" is read as a number, so the column has records and is not empty.
        QTest::newRow("records") << QByteArray(R"({"ordine":3,"clasa_fm":"5","nr_inreg":"4"})") << false << true << false;
    }
    void columnRules()
    {
        QFETCH(QByteArray, coloana);
        QFETCH(bool, strict25);
        QFETCH(bool, numarare);
        QFETCH(bool, goala);
        QCOMPARE(co::eColoana25(obj(coloana.constData()), co::Citire::Stricta), strict25);
        QCOMPARE(co::arataNumarare(obj(coloana.constData()), co::Citire::Stricta), numarare);
        QCOMPARE(co::coloanaGoala(obj(coloana.constData()), co::Citire::Stricta), goala);
    }

    void column25Rule_data()
    {
        QTest::addColumn<QByteArray>("coloane");
        // The enum is stored as int, which spares declaring it as a meta type for the data column.
        QTest::addColumn<int>("regula");
        QTest::newRow("none") << QByteArray(R"([{"ordine":1}])") << int(co::Avertisment25::Lipseste);
        // The discipline is right but the number is text, so column 25 still counts as missing.
        QTest::newRow("only as text") << QByteArray(R"([{"ordine":"25","disci_standard":"Purtare"}])")
                                      << int(co::Avertisment25::Lipseste);
        QTest::newRow("purtare in any case") << QByteArray(R"([{"ordine":25,"disci_standard":"pURtare"}])")
                                             << int(co::Avertisment25::Niciunul);
        QTest::newRow("another discipline") << QByteArray(R"([{"ordine":25,"disci_standard":"Religie"}])")
                                            << int(co::Avertisment25::NuEPurtare);
    }
    void column25Rule()
    {
        QFETCH(QByteArray, coloane);
        QFETCH(int, regula);
        QCOMPARE(int(co::regula25(QJsonDocument::fromJson(coloane).array())), regula);
    }

    void classCardProblems_data()
    {
        QTest::addColumn<QByteArray>("clasa");
        QTest::addColumn<QStringList>("probleme");
        // Columns are missing too, but just the first obstacle is listed, since columns come after
        // the header.
        QTest::newRow("no header") << QByteArray(R"({"are_antet":0,"nr_coloane":0})") << QStringList{u"fără antet"_s};
        // The conduct column is not mentioned while there are no columns at all.
        QTest::newRow("no columns") << QByteArray(R"({"are_antet":1,"nr_coloane":0})") << QStringList{u"fără coloane"_s};
        QTest::newRow("no conduct") << QByteArray(R"({"are_antet":"1","nr_coloane":4,"are_purtare":0})")
                                    << QStringList{u"lipsește coloana 25 (Purtare)"_s};
        QTest::newRow("ready") << QByteArray(R"({"are_antet":1,"nr_coloane":4,"are_purtare":1})") << QStringList{};
    }
    void classCardProblems()
    {
        QFETCH(QByteArray, clasa);
        QFETCH(QStringList, probleme);
        QCOMPARE(co::problemeClasa(obj(clasa.constData())), probleme);
    }

    void classList()
    {
        // Two of the three classes lack a header, one marked 0 and the other "0", so the button
        // names 2.
        QList<QJsonObject> clase{obj(R"({"are_antet":0})"), obj(R"({"are_antet":1})"), obj(R"({"are_antet":"0"})")};
        QCOMPARE(co::textButonAntetToate(clase), std::optional(u"Creează antetul pentru cele 2 clase fără antet"_s));
        // Without the middle class none of the rest has a header, and the button changes to the
        // wording for a first setup of all classes.
        clase.removeAt(1);
        QCOMPARE(co::textButonAntetToate(clase),
                 std::optional(u"Configurează cataloagele (antet comun pentru toate clasele)"_s));
        // When no header is missing there is no button, and the same holds for an empty list.
        QVERIFY(!co::textButonAntetToate({obj(R"({"are_antet":1})")}));
        QVERIFY(!co::textButonAntetToate({}));
        QCOMPARE(co::liniaClasei(obj(R"({"nr_elevi":12,"are_antet":1,"nr_coloane":"9","pdf_exista":1,"pdf_data":"azi"})")),
                 u"12 elevi  ·  antet: da  ·  coloane: 9  ·  PDF generat azi"_s);
        // A lock message made of blanks counts as absent and a standard text takes its place.
        // Comparing ten characters leaves its later wording free to change.
        QCOMPARE(co::mesajBlocareDiriginte(obj(R"({"mesaj_blocare":"  "})")).left(10), u"Editarea a"_s);
    }

    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pliat");
        // Folding lowers the case and removes the marks, so a search typed without Romanian
        // letters still finds the word.
        QTest::newRow("comma below") << u"Științe"_s << u"stiinte"_s;
        QTest::newRow("upper") << u"ȘTIINȚE"_s << u"stiinte"_s;
        // The cedilla letters are different code points from the comma-below ones but look almost
        // the same, so both must fold to s and t.
        QTest::newRow("cedilla") << u"şţ ŞŢ"_s << u"st st"_s;
        QTest::newRow("plain") << u"stiinte"_s << u"stiinte"_s;
        // The emoji takes two UTF-16 units. Folding unit by unit must keep the pair whole and
        // still reach the letter after it.
        QTest::newRow("outside the basic plane") << u"Ă😀î"_s << u"a😀i"_s;
    }
    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, pliat);
        QCOMPARE(co::normCautare(text), pliat);
    }

    void searches()
    {
        // The names mix letter variants, and the third record has no discipline id, which must not
        // keep it out of the results.
        const QJsonArray cadre = arr(R"([{"numele_prenumele_disciplina":"POPA ION / Matematică","id_discipline_notare":1},
                                          {"numele_prenumele_disciplina":"ŞTEFĂNESCU MIHAI / Istorie","id_discipline_notare":2},
                                          {"numele_prenumele_disciplina":"POPESCU ANA / Istoria religiilor"}])");
        // Reduces the found records to their names, so results can be compared as text lists.
        const auto nume = [](const QList<QJsonObject> &l) {
            QStringList out;
            for (const QJsonObject &o : l)
                out.append(o.value(u"numele_prenumele_disciplina"_s).toString());
            return out;
        };
        // Two words, either order, inside longer words; a third word no one has empties it.
        QCOMPARE(nume(co::sugestiiProfesorDiriginte(cadre, u"ist pop"_s)).size(), 1);
        QCOMPARE(nume(co::sugestiiProfesorDiriginte(cadre, u"ist pop zzz"_s)), QStringList());
        // After trimming one letter remains, which is too short to search for; the two letters of
        // the next case are enough.
        QCOMPARE(nume(co::sugestiiProfesorDiriginte(cadre, u" s "_s)), QStringList());
        QCOMPARE(nume(co::sugestiiProfesorDiriginte(cadre, u"st"_s)).size(), 2);
        // The query is typed with the comma-below letter and the record holds the cedilla one, so
        // the match depends on folding both sides.
        QCOMPARE(nume(co::sugestiiProfesorEditor(cadre, u"ștefănescu"_s)), QStringList{u"ŞTEFĂNESCU MIHAI / Istorie"_s});
        QVERIFY(co::sugestiiProfesorEditor(cadre, u"   "_s).isEmpty());
        // At this level an empty query matches any text. The empty result for blanks in the editor
        // search above is therefore a separate rule.
        QVERIFY(co::potriveste(u"anything"_s, u""_s));

        const QStringList discipline{u"Limba și literatura română"_s, u"Literatura universală"_s, u"Educaţie fizică"_s};
        // The editor search looks for the query as one continuous piece of text, so the second
        // discipline, which holds just the first word, is left out.
        QCOMPARE(co::sugestiiDisciplinaEditor(discipline, u"literatura română"_s), QStringList{discipline.at(0)});
        // The same two words reversed find nothing here, while the other search below accepts them
        // in either order.
        QCOMPARE(co::sugestiiDisciplinaEditor(discipline, u"română literatura"_s), QStringList());
        QCOMPARE(co::sugestiiDisciplinaDiriginte(discipline, u"română literatura"_s), QStringList{discipline.at(0)});
        QCOMPARE(co::sugestiiDisciplinaEditor(discipline, u"educație"_s), QStringList{discipline.at(2)});
        // Fifty matching entries are enough to show that the editor search cuts its list at
        // kMaxSugestii and the other one returns all 50.
        QStringList multe;
        for (int i = 0; i < 50; ++i)
            multe.append(u"Disciplina "_s + QString::number(i));
        QCOMPARE(co::sugestiiDisciplinaEditor(multe, u"disc"_s).size(), co::kMaxSugestii);
        QCOMPARE(co::sugestiiDisciplinaDiriginte(multe, u"disc"_s).size(), 50);
    }

    void headerFormStartsAndBody()
    {
        // The unit is given twice with different values, once directly and once in prefill, to
        // show which source wins.
        const QJsonObject info = obj(R"({"unitate":"Școala 1","nume":"Ionescu","an_scolar":"2026-2027","denumire_clasa":"a V-a A",
            "siiir_unitate":"123","prefill":{"director":"","localitatea":"Demo","unitatea_de_invatamant":"Alta"}})");
        // For a new header the direct unit wins over prefill, the remaining texts come from
        // prefill, and the class teacher is the name in info.
        co::FormAntet nou = co::formAntet(std::nullopt, info);
        QCOMPARE(nou.texte.value(u"director"_s), QString());
        QCOMPARE(nou.texte.value(u"localitatea"_s), u"Demo"_s);
        QCOMPARE(nou.texte.value(u"unitatea_de_invatamant"_s), u"Școala 1"_s);
        QCOMPARE(nou.texte.value(u"diriginte"_s), u"Ionescu"_s);
        // For a stored header the record decides: its empty class teacher stays empty, and a
        // missing locality is not taken from prefill. The unit, class name and school year are
        // still filled from info when the record lacks them, as the body below shows.
        co::FormAntet edit = co::formAntet(obj(R"({"diriginte":"","nivel_studiu":"9","id_profil":2,
                                                   "id_catalog_ordine_discipline_predate":301})"), info);
        QCOMPARE(edit.texte.value(u"diriginte"_s), QString());
        QCOMPARE(edit.texte.value(u"localitatea"_s), QString());
        QCOMPARE(edit.nivel, std::optional<int>(9));
        edit.texte.insert(u"director"_s, u"  Pop  "_s);
        // The ten texts in the form's order, then the ids and level that have a value, the
        // catalogue's id and the unit's code.
        QCOMPARE(scris(co::corpAntet(edit, false)),
                 uR"({"denumire_minister":"","unitatea_de_invatamant":"Școala 1","localitatea":"","judet":"",)"
                 uR"("denumire_clasa":"a V-a A","nivel_inv":"","anul_scolar":"2026-2027","director":"Pop",)"
                 uR"("diriginte":"","secretar":"","id_profil":2,"nivel_studiu":9,)"
                 uR"("id_catalog_ordine_discipline_predate":301,"siiir_unitate":"123"})"_s);
        // The flag removes the study level from the body although the form holds 9.
        QVERIFY(!scris(co::corpAntet(edit, true)).contains(u"nivel_studiu"_s));
    }

    void columnFormBody()
    {
        // The linked discipline id is a number in the record but is kept as text in the form, and
        // it goes out as "9".
        co::FormColoana f = co::formColoana(obj(R"({"ordine":3,"cadru_disciplina":9,"numele_prenumele":"Pop",
                                                    "disci_standard":"Mate","id_catalog_ordine_profesori_la_catedra":77})"));
        QCOMPARE(f.pereche, std::optional(u"9"_s));
        // The leading zero disappears because the column number is converted, so the body has 7.
        f.numar = u"07"_s;
        // An optional course made of blanks is dropped from this body together with its key.
        f.cds = u"   "_s;
        const QJsonObject header = obj(R"({"id_catalog_ordine_discipline_predate":301})");
        // Passing the edited column adds its id as the last key, which marks the body as a change
        // to an existing column.
        QCOMPARE(scris(co::corpColoana(f, header, obj(R"({"id_catalog_ordine_profesori_la_catedra":77})"))),
                 uR"({"id_catalog_ordine_discipline_predate":301,"ordine":7,"cadru_disciplina":"9",)"
                 uR"("numele_prenumele":"Pop","disci_standard":"Mate","id":77})"_s);
        // Now the optional course has a value, so it is trimmed and sent. With no edited column
        // passed, the id is missing.
        f.cds = u" Robotică "_s;
        QCOMPARE(scris(co::corpColoana(f, header, std::nullopt)),
                 uR"({"id_catalog_ordine_discipline_predate":301,"ordine":7,"cadru_disciplina":"9",)"
                 uR"("numele_prenumele":"Pop","disci_standard":"Mate","cds_optional":"Robotică"})"_s);
        // A blank form still gives the complete set of fixed keys: null for the two references, 0
        // for the number and empty texts.
        QCOMPARE(scris(co::corpColoana(co::formColoana(std::nullopt), QJsonObject{}, std::nullopt)),
                 uR"({"id_catalog_ordine_discipline_predate":null,"ordine":0,"cadru_disciplina":null,)"
                 uR"("numele_prenumele":"","disci_standard":""})"_s);
    }

    void theOverwriteGuard()
    {
        // The second column has its number as text and no name, so it tests the lenient reading
        // and the fallback to the discipline in the message.
        const QJsonArray coloane = arr(R"([{"id_catalog_ordine_profesori_la_catedra":1,"ordine":2,"numele_prenumele":"POPA ION"},
                                            {"id_catalog_ordine_profesori_la_catedra":2,"ordine":"5","disci_standard":"Istorie"}])");
        QCOMPARE(co::coloanaOcupata(coloane, 2, std::nullopt), std::optional(u"Coloana 2 este deja ocupată de POPA ION."_s));
        // The first column is being edited, but number 5 belongs to another one, so the move is
        // refused.
        QCOMPARE(co::coloanaOcupata(coloane, 5, coloane.at(0).toObject()),
                 std::optional(u"Coloana 5 este deja ocupată de Istorie."_s));
        // The edited column may keep its own number.
        QVERIFY(!co::coloanaOcupata(coloane, 2, coloane.at(0).toObject()));
        QVERIFY(!co::coloanaOcupata(coloane, 9, std::nullopt));
        // Blanks are allowed around the number, and the accepted range is 1 to 25.
        QCOMPARE(co::numarColoana(u" 7 "_s), std::optional<int>(7));
        // The values just outside the range, a word and an empty text are all refused. The message
        // names the failing one, since a loop has no row names.
        for (const QString &rau : {u"26"_s, u"0"_s, u"x"_s, u""_s})
            QVERIFY2(!co::numarColoana(rau), qPrintable(rau));
    }

    void editorBodies()
    {
        // Unlike the form body above, this one sends cds_optional even when empty, so an earlier
        // value can be cleared.
        const QJsonObject c = co::corpColoanaEditor(301, 7, std::nullopt, u" Pop "_s, u"Mate "_s, u""_s);
        QCOMPARE(c, obj(R"({"id_catalog_ordine_discipline_predate":301,"ordine":7,"cadru_disciplina":null,
                            "numele_prenumele":"Pop","disci_standard":"Mate","cds_optional":""})"));
        // Level 20 is out of range for display, yet the editor must carry it through unchanged and
        // not lose a stored value. The numeric director becomes text.
        co::AntetEditor a = co::antetEditor(obj(R"({"nivel_studiu":20,"id_filiera":"3","director":5})"));
        QCOMPARE(a.texte.value(u"director"_s), u"5"_s);
        const QJsonObject h = co::corpAntetEditor(301, a);
        QCOMPARE(h.value(u"nivel_studiu"_s).toInt(), 20);
        QCOMPARE(h.value(u"id_filiera"_s).toInt(), 3);
        // This also proves that the key is present, because the value of a missing key is
        // undefined and not null.
        QVERIFY(h.value(u"id_profil"_s).isNull());
        QCOMPARE(h.value(u"id"_s).toInt(), 301);
        // The lookup id is text while the id searched for is a number, so the comparison has to
        // convert.
        const QJsonObject lk = obj(R"({"filiere":[{"id_catalog_filiera":"3","catalog_filiera":"Teoretică"}]})");
        QCOMPARE(co::numeLookup(lk, u"filiere"_s, u"id_catalog_filiera"_s, u"catalog_filiera"_s, 3), u"Teoretică"_s);
        // An id that is not in the list stays visible as its number instead of showing as blank.
        QCOMPARE(co::numeLookup(lk, u"filiere"_s, u"id_catalog_filiera"_s, u"catalog_filiera"_s, 8), u"#8"_s);
        // Id 0 means that nothing is chosen and gives an empty text, not "#0".
        QCOMPARE(co::numeLookup(lk, u"filiere"_s, u"id_catalog_filiera"_s, u"catalog_filiera"_s, 0), QString());
        QCOMPARE(co::mesajStergereEditor(obj(R"({"ordine":4,"numele_prenumele":"Pop"})")), u"Ștergi coloana 4 — Pop?"_s);
    }

    void requirements()
    {
        // An empty header and no header at all are handled alike: without a study level nothing
        // can be requested.
        QVERIFY(!co::cerinte(obj(R"({})")).poateCere());
        QVERIFY(!co::cerinte(std::nullopt).poateCere());
        // Level 10 is upper secondary, where the level alone is not enough. The two ids given do
        // not complete the classification, so the request stays blocked.
        const co::Cerinte liceu = co::cerinte(obj(R"({"nivel_studiu":10,"id_filiera":1,"id_specializare_calificare":1})"));
        QVERIFY(liceu.liceu && !liceu.clasificare && !liceu.poateCere());
        // At level 5 no such classification is needed and the level is enough.
        const co::Cerinte gimnaziu = co::cerinte(obj(R"({"nivel_studiu":5})"));
        QVERIFY(!gimnaziu.liceu && gimnaziu.poateCere());
    }

    // Ticked rows in order; a bad number and a taken one are errors, nothing is written for them.
    void proposalWrites()
    {
        // Seven proposals, six of them ticked, each aimed at one case: a chosen candidate, a
        // candidate without a choice, a number spoiled later, an optional course, an unticked row,
        // a number already in the catalogue and a number repeated in the list.
        const QJsonArray randuri = arr(R"([
            {"ordine":5,"disciplina_plan":"Română","bifat":true,"ales":0,"disci_standard":"Limba română",
             "candidati":[{"nume":"IONESCU","disciplina_cadru":"Română","id_discipline_notare":9101}]},
            {"ordine":6,"disciplina_plan":"Fizică","bifat":true,"disci_standard":"Fizică",
             "candidati":[{"nume":"MARINESCU","disciplina_cadru":"Fizică","id_discipline_notare":9108}]},
            {"ordine":7,"disciplina_plan":"Engleză","bifat":true,"candidati":[]},
            {"ordine":8,"disciplina_plan":"CDS","bifat":true,"cds_optional":"Lectura","candidati":[]},
            {"ordine":9,"disciplina_plan":"Nebifat","bifat":false},
            {"ordine":2,"disciplina_plan":"Ocupat","bifat":true},
            {"ordine":5,"disciplina_plan":"Dublu","bifat":true}])");
        QList<co::RandRevizie> rev = co::revizie(randuri);
        // The optional course's own name replaces the plan's general label in the review.
        QCOMPARE(rev.at(3).disciplina, u"Lectura"_s);
        // No choice in the proposal is kept as -1 and not as 0, which would mean the first
        // candidate.
        QCOMPARE(rev.at(1).ales, -1);
        QVERIFY(!rev.at(4).bifat);
        // Stands for a number changed by the user in the review; the writes must use it and not
        // the 7 of the proposal.
        rev[2].numar = u"30"_s;
        // The proposals and the review are matched by position, so both lists must keep the same
        // order and length. The last argument holds the columns already in the catalogue, here
        // number 2.
        const QList<co::Scriere> s = co::scrieri(randuri, rev, 301, arr(R"([{"ordine":2}])"));
        // The unticked row gives neither a write nor an error, so from here on the positions in
        // the result are one behind the rows after it.
        QCOMPARE(s.size(), 6);
        QCOMPARE(s.at(0).corp->value(u"numele_prenumele"_s).toString(), u"IONESCU / Română"_s);
        QCOMPARE(s.at(0).corp->value(u"cadru_disciplina"_s).toInt(), 9101);
        // One candidate and no "ales": written with the one shown.
        QCOMPARE(s.at(1).corp->value(u"cadru_disciplina"_s).toInt(), 9108);
        QCOMPARE(*s.at(2).eroare, u"„Engleză\": coloana trebuie 1-25"_s);
        QCOMPARE(s.at(3).corp->value(u"cds_optional"_s).toString(), u"Lectura"_s);
        // The optional course goes out in its own field, and the standard discipline stays empty
        // instead of taking the plan's label.
        QCOMPARE(s.at(3).corp->value(u"disci_standard"_s).toString(), QString());
        QVERIFY(s.at(3).corp->value(u"cadru_disciplina"_s).isNull());
        // Number 2 is refused because of the existing columns passed in.
        QCOMPARE(*s.at(4).eroare, u"„Ocupat\": coloana 2 este deja ocupată"_s);
        // Number 5 is not in the existing columns; the first proposal took it, so numbers used
        // earlier in the same run must count as occupied.
        QCOMPARE(*s.at(5).eroare, u"„Dublu\": coloana 5 este deja ocupată"_s);
        // A refusal that comes back after sending is prefixed with the column and discipline, so
        // it can be traced to its row.
        QCOMPARE(co::eroareScriere(s.at(1), u"Refuzat"_s), u"col. 6 „Fizică\": Refuzat"_s);
        // Any error turns the summary orange even when columns were written; the next case has
        // none and is green.
        QCOMPARE(co::mesajScrieri(2, {u"a"_s, u"b"_s}),
                 (co::Mesaj{u"Scrise 2 coloane; 2 erori: a · b"_s, co::Mesaj::Ton::Portocaliu}));
        QCOMPARE(co::mesajScrieri(3, {}).ton, co::Mesaj::Ton::Verde);
        QCOMPARE(co::textCandidat(obj(R"({"nume":"Pop","disciplina_cadru":"Mate","nr_note":"3"})")),
                 u"Pop  (Mate)  ✓ 3 note"_s);
    }
};

// The functions under test need no window, so a core application is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TstCatalogOrdineLogic)
#include "tst_catalog_ordine_logic.moc"
