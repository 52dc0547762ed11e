/*
 * Checks the helpers that tidy a class name, match it against a tutor's restriction, filter a
 * teacher's list of classes, work out the school year and make addresses absolute. The tests are
 * table driven: a slot ending in _data fills named columns, and Qt Test then runs the slot of the
 * same name once for each row, where QFETCH reads the columns back by name and type. Filtering
 * builds on the other two steps, since a restriction is compared in its normalised form. The tests
 * share no state, so they can run alone or in a different order.
 */
#include "core/portofoliu/clase_portofoliu.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The number is optional because a group may have none: std::nullopt leaves the filter with just
// the name to go by.
ClassRoom clasaPortofoliu(const QString &nume, std::optional<int> numar)
{
    ClassRoom c;
    c.nume_clasa = nume;
    c.numar_clasa = numar;
    return c;
}

// Reduces a filter result to its names, in the order returned, so that QCOMPARE checks order as
// well as content.
QStringList numeClase(const QList<ClassRoom> &clase)
{
    QStringList l;
    for (const ClassRoom &c : clase)
        l.append(c.nume_clasa);
    return l;
}

} // namespace

class TstPortofoliuClase final : public QObject
{
    Q_OBJECT
private slots:
    void normalizeazaClasa_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("normalizat");
        // The words around the numeral are dropped and the rest is joined: "Clasa a IX-a B" loses
        // "Clasa", "a" and "-a" and becomes "IXB".
        QTest::newRow("ordinal and letter") << u"Clasa a IX-a B"_s << u"IXB"_s;
        QTest::newRow("a IX-a B") << u"a IX-a B"_s << u"IXB"_s;
        QTest::newRow("IX-A") << u"IX-A"_s << u"IXA"_s;
        // With no separate letter after it, the ordinal ending is kept as the class letter, so "a
        // XII-a" gives "XIIA" and not "XII".
        QTest::newRow("ordinal a is the letter") << u"a XII-a"_s << u"XIIA"_s;
        QTest::newRow("lower case") << u"a v-a"_s << u"VA"_s;
        QTest::newRow("digits and letter") << u"9 B"_s << u"9B"_s;
        QTest::newRow("glued digits") << u"10A"_s << u"10A"_s;
        QTest::newRow("numeral alone") << u"IX"_s << u"IX"_s;
        // Without a numeral the whole name is kept in capitals, but the blank and the letter "ă"
        // fall out, which is why the expected text has no vowel between G and T.
        QTest::newRow("no number") << u"Pregătitoare A"_s << u"PREGTITOAREA"_s;
        QTest::newRow("dash alone") << u"-"_s << QString();
    }
    void normalizeazaClasa()
    {
        QFETCH(QString, nume);
        QFETCH(QString, normalizat);
        QCOMPARE(portofoliu::_normalizeazaClasa(nume), normalizat);
    }

    // The form tutor's class: equal, or either name an ending of the other once normalised.
    void restrictie_data()
    {
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<QString>("restrictie");
        QTest::addColumn<bool>("pastrata");
        QTest::newRow("same after normalising") << u"IX B"_s << u"a IX-a B"_s << true;
        QTest::newRow("glued") << u"IXB"_s << u"a IX-a B"_s << true;
        QTest::newRow("long form") << u"Clasa a IX-a B"_s << u"a IX-a B"_s << true;
        // The comparison is on plain text endings, not on numerals: "X B" becomes "XB", and "IXB"
        // ends in "XB", so a tenth class passes a ninth class restriction.
        QTest::newRow("X B is an ending of IXB") << u"X B"_s << u"a IX-a B"_s << true;
        QTest::newRow("B is an ending of IXB") << u"B"_s << u"a IX-a B"_s << true;
        QTest::newRow("X A is an ending of IXA") << u"X A"_s << u"IX A"_s << true;
        QTest::newRow("shorter restriction, by its tail") << u"a IX-a A"_s << u"X A"_s << true;
        // A dash normalises to empty text, and empty text is an ending of every string, so the
        // class is kept.
        QTest::newRow("a class of nothing is an ending of any") << u"-"_s << u"IX A"_s << true;
        QTest::newRow("other letter") << u"IX C"_s << u"a IX-a B"_s << false;
        QTest::newRow("word before the class") << u"CLASA IXB"_s << u"a IX-a B"_s << true;
        QTest::newRow("shorter restriction") << u"a IX-a B"_s << u"CLASA IXB"_s << true;
        // Digits and Roman numerals are not converted into each other here: "9B" and "IXB" differ,
        // and neither ends in the other.
        QTest::newRow("other number") << u"9 B"_s << u"a IX-a B"_s << false;
        // The reverse of the dash class: an empty restriction matches nothing when this function
        // is asked directly. The list filter treats the same restriction differently, as the rows
        // of filtrare_data() show.
        QTest::newRow("restriction normalises to nothing") << u"IX B"_s << u"-"_s << false;
    }
    void restrictie()
    {
        QFETCH(QString, clasa);
        QFETCH(QString, restrictie);
        QFETCH(bool, pastrata);
        QCOMPARE(portofoliu::potrivesteClasaRestrictie(clasa, restrictie), pastrata);
    }

    void filtrare_data()
    {
        QTest::addColumn<int>("filtru");
        QTest::addColumn<QString>("aplicabile");
        QTest::addColumn<QString>("restrictie");
        QTest::addColumn<QStringList>("pastrate");
        QTest::addColumn<bool>("toate");
        // The enum goes through the table as an int, and filtrare() casts it back.
        const auto fix = int(portofoliu::FiltruClase::Fix);
        const auto schema = int(portofoliu::FiltruClase::Schema);
        QTest::newRow("all") << fix << u"all"_s << QString() << QStringList{u"V A"_s, u"VI B"_s, u"IX A"_s, u"XI B"_s, u"Grupa 5011"_s} << false;
        QTest::newRow("fixed, numbers 5 to 8") << fix << u"V,VI,VII,VIII"_s << QString() << QStringList{u"V A"_s, u"VI B"_s} << false;
        // Blanks around a numeral are ignored but its case is not, so "VI , v" selects class 6 and
        // leaves class 5 out.
        QTest::newRow("fixed, lower-case v ignored") << fix << u"VI , v"_s << QString() << QStringList{u"VI B"_s} << false;
        QTest::newRow("fixed, nothing recognised") << fix << u"PREG"_s << QString() << QStringList{} << false;
        QTest::newRow("fixed, empty text") << fix << QString() << QString() << QStringList{} << false;
        // "IX A" is kept for its word "IX", as its number here is 5011. "XI B" is left out because
        // "X" is neither a whole word of its name nor equal to its number 11.
        QTest::newRow("schema, whole word") << schema << u"IX, X"_s << QString() << QStringList{u"IX A"_s} << false;
        // When no class fits, the schema filter returns the full list and sets toateClasele. The
        // fixed filter returns an empty list for the same text.
        QTest::newRow("schema, no fit falls back") << schema << u"PREG"_s << QString()
                                                   << QStringList{u"V A"_s, u"VI B"_s, u"IX A"_s, u"XI B"_s, u"Grupa 5011"_s} << true;
        QTest::newRow("fixed, restricted") << fix << u"all"_s << u"a IX-a A"_s << QStringList{u"IX A"_s} << false;
        // The fallback answers to the applicable classes alone. A restriction that removes every
        // class leaves the list empty and the flag false.
        QTest::newRow("schema, restriction empties the list") << schema << u"all"_s << u"a XII-a C"_s << QStringList{} << false;
        // A restriction that normalises to nothing counts as no restriction for the list, although
        // the single match would answer false for each of these classes.
        QTest::newRow("schema, restriction of nothing keeps every class")
            << schema << u"all"_s << u"-"_s << QStringList{u"V A"_s, u"VI B"_s, u"IX A"_s, u"XI B"_s, u"Grupa 5011"_s}
            << false;
        QTest::newRow("fixed, restriction of blanks keeps every class")
            << fix << u"all"_s << u" - "_s << QStringList{u"V A"_s, u"VI B"_s, u"IX A"_s, u"XI B"_s, u"Grupa 5011"_s}
            << false;
    }
    void filtrare()
    {
        QFETCH(int, filtru);
        QFETCH(QString, aplicabile);
        QFETCH(QString, restrictie);
        QFETCH(QStringList, pastrate);
        QFETCH(bool, toate);
        // "IX A" carries 5011 instead of 9, so a test that keeps it shows a match by name, while
        // "V A" and "VI B" have a number that agrees with their numeral.
        const QList<ClassRoom> clase{clasaPortofoliu(u"V A"_s, 5), clasaPortofoliu(u"VI B"_s, 6),
                                     clasaPortofoliu(u"IX A"_s, 5011), clasaPortofoliu(u"XI B"_s, 11),
                                     clasaPortofoliu(u"Grupa 5011"_s, std::nullopt)};
        const portofoliu::ClaseFiltrate r =
            portofoliu::_filtrareClase(clase, aplicabile, restrictie, portofoliu::FiltruClase(filtru));
        QCOMPARE(numeClase(r.clase), pastrate);
        QCOMPARE(r.toateClasele, toate);
    }

    // The class number counts for the schema wizard too: "X" takes "XI B" only by its number.
    void schemaNumberOrWord()
    {
        // Name and number disagree on purpose: 10 is what "X" stands for, while the word in the
        // name is "XI". The second class, with 11, must stay out.
        const QList<ClassRoom> clase{clasaPortofoliu(u"XI B"_s, 10), clasaPortofoliu(u"XI C"_s, 11)};
        QCOMPARE(numeClase(portofoliu::_filtrareClase(clase, u"IX, X"_s, {}, portofoliu::FiltruClase::Schema).clase),
                 QStringList{u"XI B"_s});
    }

    void anulScolar()
    {
        // The year turns on 1 September: 31 August 2026 still belongs to 2025-2026, and January
        // 2027 to the year that began in 2026.
        QCOMPARE(portofoliu::_anulScolarCurent(QDate(2026, 8, 31)), u"2025-2026"_s);
        QCOMPARE(portofoliu::_anulScolarCurent(QDate(2026, 9, 1)), u"2026-2027"_s);
        QCOMPARE(portofoliu::_anulScolarCurent(QDate(2027, 1, 1)), u"2026-2027"_s);
    }

    void urlAbsolut_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QString>("absolut");
        // The base ends in a slash, so this row and the rooted one both check that exactly one
        // slash joins the two parts.
        QTest::newRow("relative") << u"docs/a.pdf"_s << u"http://srv:8080/docs/a.pdf"_s;
        QTest::newRow("rooted") << u"/docs/a.pdf"_s << u"http://srv:8080/docs/a.pdf"_s;
        QTest::newRow("https unchanged") << u"https://alt.ro/x.html"_s << u"https://alt.ro/x.html"_s;
        // An address with this scheme is joined to the base like a relative path, so the result
        // still begins with the server's own http address.
        QTest::newRow("other scheme is a path") << u"javascript:alert(1)"_s << u"http://srv:8080/javascript:alert(1)"_s;
    }
    void urlAbsolut()
    {
        QFETCH(QString, adresa);
        QFETCH(QString, absolut);
        QCOMPARE(portofoliu::_construiesteUrlAbsolut(adresa, u"http://srv:8080/"_s), absolut);
    }
};

QTEST_GUILESS_MAIN(TstPortofoliuClase)
#include "tst_portofoliu_clase.moc"
