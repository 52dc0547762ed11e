/*
 * Calls the rules behind the questionnaire editor's dialogs with fixed input and compares what
 * comes back, without opening a window. Table-driven checks come in pairs: the slot ending in
 * _data fills rows, and the slot of the same name runs once per row. The number tests separate
 * three states of a field, namely readable, empty and unreadable, and the option dialog tests
 * build on that distinction. The slots share no state, so their order does not matter.
 */
#include "core/chestionare/teste_editor.h"

#include <QTest>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;

// Lets the type travel as a column of a test table. The macro has to stay at global scope and come
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(teste::CampuriOptiune)
Q_DECLARE_METATYPE(std::optional<teste::OptiuneDialog>)

namespace {
// Builds an expected option with both flags false. The braces fill the fields by position, so
// reordering the members of OptiuneDialog would silently shift these values.
teste::OptiuneDialog optEditor(QString eticheta, std::optional<double> scor = std::nullopt,
                               std::optional<QString> valoare = std::nullopt)
{
    return {std::move(eticheta), false, false, scor, std::move(valoare)};
}
} // namespace

// The editor's rules: badges, numbers typed in its dialogs, the option dialog, image types.
class TstTesteEditor final : public QObject
{
    Q_OBJECT
private slots:
    void insigne()
    {
        QCOMPARE(teste::_tipLabel(u"radio_text"_s), u"RADIO+TEXT"_s);
        QCOMPARE(teste::_tipLabel(u"scala"_s), u"SCALA"_s);
        QCOMPARE(teste::_tipColor(u"numeric"_s), QColor(0x79, 0x55, 0x48));
        QCOMPARE(teste::_tipColor(u"scala"_s), QColor(0x9E, 0x9E, 0x9E));
        QCOMPARE(teste::tipuriIntrebare().size(), 5);
        QCOMPARE(teste::tipuriIntrebare().front().cheie, u"radio"_s);
    }

    void likert_data()
    {
        QTest::addColumn<double>("scor");
        QTest::addColumn<int>("numar");
        QTest::addColumn<QColor>("culoare");
        // Halves round away from zero: 4.5 gives 5, 2.5 gives 3 and -2.5 gives -3. Rounding halves
        // to even would give 4, 2 and -2 and fail these rows.
        QTest::newRow("4.6") << 4.6 << 5 << QColor(0x43, 0xA0, 0x47);
        QTest::newRow("4.5 away from zero") << 4.5 << 5 << QColor(0x43, 0xA0, 0x47);
        QTest::newRow("2.5") << 2.5 << 3 << QColor(0x9E, 0x9E, 0x9E);
        QTest::newRow("2.4") << 2.4 << 2 << QColor(0xFF, 0xA7, 0x26);
        QTest::newRow("1") << 1.0 << 1 << QColor(0xEF, 0x53, 0x50);
        // The number is not clamped to 1..5: 0, -3 and 6 come back as they are and share one
        // neutral colour.
        QTest::newRow("0") << 0.0 << 0 << QColor(0xBD, 0xBD, 0xBD);
        QTest::newRow("-2.5") << -2.5 << -3 << QColor(0xBD, 0xBD, 0xBD);
        QTest::newRow("6") << 6.0 << 6 << QColor(0xBD, 0xBD, 0xBD);
    }
    void likert()
    {
        QFETCH(double, scor);
        QFETCH(int, numar);
        QFETCH(QColor, culoare);
        QCOMPARE(teste::likertNumar(scor), numar);
        QCOMPARE(teste::likertColor(teste::likertNumar(scor)), culoare);
    }

    void zecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("valoare");
        QTest::newRow("point") << u"2.5"_s << std::optional<double>(2.5);
        QTest::newRow("comma") << u"2,5"_s << std::optional<double>(2.5);
        QTest::newRow("blanks") << u"  3 "_s << std::optional<double>(3);
        QTest::newRow("empty") << u""_s << std::optional<double>();
        QTest::newRow("words") << u"doi"_s << std::optional<double>();
        // Replacing the comma alone would leave "1.2.3", which must not be read in part as 1.2.
        QTest::newRow("two separators") << u"1,2.3"_s << std::optional<double>();
        QTest::newRow("infinity") << u"inf"_s << std::optional<double>();
    }
    void zecimal()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, valoare);
        QCOMPARE(teste::citesteZecimal(text), valoare);
        // A field is marked for a text that reads as no number, never for an empty one.
        const bool gresit = !valoare && !text.trimmed().isEmpty();
        QCOMPARE(teste::motivZecimal(text), gresit ? u"Introduceți un număr (ex: 2.5)"_s : QString());
    }

    void campuriNumerice()
    {
        // The second argument is the fallback. Points fall back to it, while a score can also
        // become empty, which is why scorDinCamp returns an optional.
        QCOMPARE(teste::punctajDinCamp(u"2,5"_s, 1), 2.5);
        QCOMPARE(teste::punctajDinCamp(u"x"_s, 1), 1.0);     // add: 1
        QCOMPARE(teste::punctajDinCamp(u"x"_s, 4.0), 4.0);   // edit: the current points
        QCOMPARE(teste::scorDinCamp(u""_s, 3.0), std::optional<double>());   // emptied: cleared
        QCOMPARE(teste::scorDinCamp(u"?"_s, 3.0), std::optional<double>(3.0));   // unreadable: kept
        QCOMPARE(teste::scorDinCamp(u"4,5"_s, 3.0), std::optional<double>(4.5));
        // At least one decimal is shown, so 1 becomes "1.0", but further digits are kept, as in
        // "0.25".
        QCOMPARE(teste::zecimalAfisat(1), u"1.0"_s);
        QCOMPARE(teste::zecimalAfisat(2.5), u"2.5"_s);
        QCOMPARE(teste::zecimalAfisat(0.25), u"0.25"_s);
    }

    void dialogOptiune_data()
    {
        QTest::addColumn<teste::CampuriOptiune>("campuri");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("editare");
        QTest::addColumn<std::optional<teste::OptiuneDialog>>("asteptat");
        using O = std::optional<teste::OptiuneDialog>;
        QTest::newRow("radio without label") << teste::CampuriOptiune{u"  "_s} << u"radio"_s << false << O();
        // When adding a text option, the trimmed value serves as the label too: " oxigen " yields
        // "oxigen" in both fields.
        QTest::newRow("text falls back to value") << teste::CampuriOptiune{u""_s, false, false, {}, u" oxigen "_s}
                                                  << u"text"_s << false << O(optEditor(u"oxigen"_s, {}, u"oxigen"_s));
        QTest::newRow("text, both empty") << teste::CampuriOptiune{} << u"text"_s << false << O(optEditor(u"-"_s));
        QTest::newRow("edit needs a label") << teste::CampuriOptiune{u""_s, false, false, {}, u"5"_s} << u"numeric"_s
                                            << true << O();
        // The value of a numeric option is not parsed: "5.00x" is kept character for character.
        QTest::newRow("numeric value as typed") << teste::CampuriOptiune{u"cinci"_s, false, false, {}, u"5.00x"_s}
                                                << u"numeric"_s << false
                                                << O(optEditor(u"cinci"_s, {}, u"5.00x"_s));
        QTest::newRow("score with comma") << teste::CampuriOptiune{u"Mult"_s, false, false, u"4,5"_s, {}}
                                          << u"radio"_s << false << O(optEditor(u"Mult"_s, 4.5));
        // No earlier score is passed here, so unreadable text leaves the score empty;
        // scorPastratLaEditare covers the case with one.
        QTest::newRow("unreadable score on add") << teste::CampuriOptiune{u"Mult"_s, false, false, u"mult"_s, {}}
                                                 << u"radio"_s << false << O(optEditor(u"Mult"_s));
    }
    void dialogOptiune()
    {
        QFETCH(teste::CampuriOptiune, campuri);
        QFETCH(QString, tip);
        QFETCH(bool, editare);
        QFETCH(std::optional<teste::OptiuneDialog>, asteptat);
        QCOMPARE(teste::optiuneDinDialog(campuri, tip, editare), asteptat);
    }

    void scorPastratLaEditare()
    {
        const auto r = teste::optiuneDinDialog({u"Mult"_s, false, false, u"?"_s, {}}, u"radio"_s, true, 4.0);
        // Leaves the slot on an empty result, so the dereference below is reached only with a
        // value.
        QVERIFY(r);
        QCOMPARE(r->punctajSatisfactie, std::optional<double>(4.0));
    }

    void mime_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("mime");
        QTest::newRow("capital PNG") << u"Poza.PNG"_s << u"image/png"_s;
        QTest::newRow("gif") << u"a.gif"_s << u"image/gif"_s;
        // An extension without its own type falls back to image/jpeg, here for "bmp".
        QTest::newRow("bmp") << u"a.bmp"_s << u"image/jpeg"_s;
        QTest::newRow("jpg") << u"a.jpg"_s << u"image/jpeg"_s;
        // The extension counts at the end of the name only; a search for ".png" anywhere would
        // answer image/png.
        QTest::newRow("png in the middle") << u"a.png.exe"_s << u"image/jpeg"_s;
    }
    void mime()
    {
        QFETCH(QString, nume);
        QFETCH(QString, mime);
        QCOMPARE(teste::mimeImagine(nume), mime);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstTesteEditor)
#include "tst_teste_editor.moc"
