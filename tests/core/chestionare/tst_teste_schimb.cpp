/*
 * Checks how a questionnaire exchange file is named, read and mapped into the receiving school.
 * The reader is judged by the variant it returns, which holds either the parsed document or the
 * text of the refusal. The tests on a parsed document show what stands in for missing fields, and
 * the mapping tests show which choices are complete enough for an import. The time stamp is an
 * argument, so file names can be compared exactly.
 */
#include "core/chestionare/teste_schimb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Fel = teste::AlegereRemapare::Fel;

// Needed for both types to be columns of the mapping table.
Q_DECLARE_METATYPE(teste::AlegereRemapare)
Q_DECLARE_METATYPE(std::optional<teste::MapareImport>)

// The exchange file: its name, the import's refusals and the remapping's rule.
class TstTesteSchimb final : public QObject
{
    Q_OBJECT
private slots:
    void numeFisier_data()
    {
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("asteptat");
        // A run of characters other than plain letters and digits becomes a single underscore: ":
        // " is one, and so is the "ă" with the blank after it.
        QTest::newRow("diacritics and punctuation") << u"Test: Română 1"_s << u"Chestionar_Test_Rom_n_1_20260305_083000.json"_s;
        QTest::newRow("empty title") << u""_s << u"Chestionar__20260305_083000.json"_s;
        // Three underscores in a row: one after the prefix, one for "?!" and one before the date.
        QTest::newRow("punctuation only") << u"?!"_s << u"Chestionar___20260305_083000.json"_s;
        // Dots and both kinds of slash are replaced as well, so a title cannot add a folder to the
        // path.
        QTest::newRow("path parts") << u"../a\\b"_s << u"Chestionar__a_b_20260305_083000.json"_s;
    }
    void numeFisier()
    {
        QFETCH(QString, titlu);
        QFETCH(QString, asteptat);
        QCOMPARE(teste::numeFisierSchimb(titlu, QDateTime(QDate(2026, 3, 5), QTime(8, 30))), asteptat);
    }

    void citire_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refuz");   // empty: read
        QTest::newRow("good") << QByteArray(R"({"format":"veridan3_chestionar","intrebari":[]})") << QString();
        // The root must be an object; an array is refused even if it contains a good one.
        QTest::newRow("array") << QByteArray(R"([{"format":"veridan3_chestionar"}])") << u"Fișier invalid (nu e JSON)."_s;
        // The byte FF cannot occur in UTF-8, so the text is refused instead of being read with a
        // replacement character.
        QTest::newRow("not UTF-8") << QByteArray("{\"format\":\"veridan3_chestionar\",\"t\":\"\xFF\"}")
                                   << u"Fișier invalid (nu e JSON)."_s;
        QTest::newRow("not JSON") << QByteArray("format=veridan3") << u"Fișier invalid (nu e JSON)."_s;
        QTest::newRow("no format") << QByteArray(R"({"chestionar":{}})") << u"Nu e un chestionar VERIDAN exportat."_s;
        QTest::newRow("format not text") << QByteArray(R"({"format":1})") << u"Nu e un chestionar VERIDAN exportat."_s;
        // The format is compared exactly: the trailing blank is enough for a refusal.
        QTest::newRow("other format") << QByteArray(R"({"format":"veridan3_chestionar "})")
                                      << u"Nu e un chestionar VERIDAN exportat."_s;
        // No size of its own: a large file is read as any other.
        QByteArray mare = "{\"format\":\"veridan3_chestionar\",\"x\":\"";
        // Six times 1024 * 1024 bytes of filler put the file clearly above 5 MB.
        mare += QByteArray(6 * 1024 * 1024, 'a') + "\"}";
        QTest::newRow("above 5 MB") << mare << QString();
    }
    void citire()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refuz);
        const auto r = teste::citesteFisierSchimb(bytes);
        // The kind of result is decided by the row. If a refusal is expected but the file was
        // read, std::get throws and the test fails.
        if (refuz.isEmpty())
            QVERIFY(std::holds_alternative<JsonOrdonat>(r));
        else
            QCOMPARE(std::get<QString>(r), refuz);
    }

    void linieSiTitlu()
    {
        const JsonOrdonat plin = *JsonOrdonat::citeste(
            R"({"format":"veridan3_chestionar","disciplina_sursa":"Fizică","capitol_sursa":"Optică",)"
            R"("chestionar":{"titlu":"Lentile"},"intrebari":[{},{},{}]})");
        QCOMPARE(teste::linieSursa(plin), u"Din: Fizică / Optică  ·  3 întrebări"_s);
        QCOMPARE(teste::titluImplicit(plin), u"Lentile"_s);
        // Here "intrebari" is an object, not an array, and counts as 0 questions. The missing
        // names are shown as "?" and the title gets its default.
        const JsonOrdonat gol = *JsonOrdonat::citeste(R"({"format":"veridan3_chestionar","intrebari":{}})");
        QCOMPARE(teste::linieSursa(gol), u"Din: ? / ?  ·  0 întrebări"_s);
        QCOMPARE(teste::titluImplicit(gol), u"Chestionar importat"_s);
        QCOMPARE(teste::textSchimb(gol, u"disciplina_sursa"_s), QString());
    }

    void mapare_data()
    {
        QTest::addColumn<teste::AlegereRemapare>("alegere");
        QTest::addColumn<std::optional<teste::MapareImport>>("asteptat");
        using M = teste::MapareImport;
        // In AlegereRemapare the order is discipline kind and id, chapter kind and id, title, new
        // discipline, new chapter. In MapareImport it is discipline id, new discipline, chapter
        // id, new chapter, title.
        QTest::newRow("nothing chosen") << teste::AlegereRemapare{} << std::optional<M>();
        QTest::newRow("existing discipline, no chapter")
            << teste::AlegereRemapare{Fel::Existent, 3, Fel::Nimic, 0, u"T"_s, {}, {}} << std::optional<M>();
        // With existing entries chosen the ids are used and the typed names are dropped, even
        // though they are filled in. The title is trimmed.
        QTest::newRow("existing discipline and chapter")
            << teste::AlegereRemapare{Fel::Existent, 3, Fel::Existent, 8, u" T "_s, u"ignorat"_s, u"ignorat"_s}
            << std::optional<M>(M{3, std::nullopt, 8, std::nullopt, u"T"_s});
        QTest::newRow("existing discipline, new chapter blank")
            << teste::AlegereRemapare{Fel::Existent, 3, Fel::Nou, 0, u"T"_s, {}, u"  "_s} << std::optional<M>();
        // An empty title does not block the import: it becomes an empty optional, while a blank
        // new chapter, as in the row above, does block it.
        QTest::newRow("existing discipline, new chapter")
            << teste::AlegereRemapare{Fel::Existent, 3, Fel::Nou, 0, u""_s, {}, u" Acizi "_s}
            << std::optional<M>(M{3, std::nullopt, std::nullopt, u"Acizi"_s, std::nullopt});
        QTest::newRow("new discipline without chapter")
            << teste::AlegereRemapare{Fel::Nou, 0, Fel::Nimic, 0, u"T"_s, u"Chimie"_s, u""_s} << std::optional<M>();
        QTest::newRow("new discipline blank")
            << teste::AlegereRemapare{Fel::Nou, 0, Fel::Nimic, 0, u"T"_s, u" "_s, u"Acizi"_s} << std::optional<M>();
        // A new discipline cannot have an existing chapter, so id 8 is ignored and the typed
        // chapter name is used, although the chapter kind says Existent.
        QTest::newRow("new discipline and chapter")
            << teste::AlegereRemapare{Fel::Nou, 0, Fel::Existent, 8, u"T"_s, u"Chimie"_s, u"Acizi"_s}
            << std::optional<M>(M{std::nullopt, u"Chimie"_s, std::nullopt, u"Acizi"_s, u"T"_s});
    }
    void mapare()
    {
        QFETCH(teste::AlegereRemapare, alegere);
        QFETCH(std::optional<teste::MapareImport>, asteptat);
        QCOMPARE(teste::mapareImport(alegere), asteptat);
    }
};

QTEST_MAIN(TstTesteSchimb)
#include "tst_teste_schimb.moc"
