/*
 * Checks the input rules of the staff form and of the location field, from typed text to accepted
 * value. formularPl supplies a form that passes; the check table copies it and spoils a field or
 * two per row, and the record test writes the same kind of form out as JSON, so together they show
 * what is refused and what an accepted form stores. The day, CNP, hour and coordinate tables test
 * the single readers on their own.
 */
#include "core/condica/condica_locatii_logica.h"
#include "core/condica/condica_personal_logica.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using condica_personal::FormularPersoana;

namespace {

// A form that passes every check, of the category given.
FormularPersoana formularPl(const QString &categorie)
{
    // The blanks around the texts and the unordered days are deliberate: the record test expects
    // them trimmed and sorted. The hours keep the type's defaults, which is where the 13:00 in the
    // expected record comes from.
    FormularPersoana f;
    f.categorie = categorie;
    f.cnp = u"2850304400014"_s;
    f.nume = u" IONESCU MARIA "_s;
    f.functie = u"Educatoare"_s;
    f.structura = u"2"_s;
    f.zile = {5, 1, 3};
    f.ordine = u" 4 "_s;
    f.grupa = u" Grupa mare "_s;
    f.activitate = u" Joc "_s;
    return f;
}

// A nomenclature of one title, so another one such as "Director" counts as not listed.
const QStringList kFunctiiPl{u"Educatoare"_s};

} // namespace

// QTest keeps column values by meta-type, so the form needs this before it can be a column. The
// macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(FormularPersoana)

// The book staff's rules (working days, CNP, times, the form's checks and record) and the
// reading of a location's coordinates.
class TstCondicaPersonalLogica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zileText_data()
    {
        QTest::addColumn<QString>("zile");
        QTest::addColumn<QString>("text");
        // Monday to Friday in order shortens to "L–V", with blanks around the numbers ignored. The
        // same days in reverse are spelled out one by one, in the order stored.
        QTest::newRow("week") << u"1,2,3,4,5"_s << u"L–V"_s;
        QTest::newRow("week with blanks") << u" 1, 2,3 ,4,5"_s << u"L–V"_s;
        QTest::newRow("reversed") << u"5,4,3,2,1"_s << u"V J Mi Ma L"_s;
        QTest::newRow("all seven") << u"1,2,3,4,5,6,7"_s << u"L–D"_s;
        QTest::newRow("seven with repeats") << u"1,1,2,3,4,5,5"_s << u"L–D"_s;
        // "x" is no number and 9 is no weekday, so both are skipped without spoiling the rest.
        QTest::newRow("junk dropped") << u"1,x,9,3"_s << u"L Mi"_s;
        QTest::newRow("odd days") << u"1,3,5"_s << u"L Mi V"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void zileText()
    {
        QFETCH(QString, zile);
        QTEST(condica_personal::_zileText(zile), "text");
    }

    void cnp_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("mesaj");
        const QString invalid = u"CNP invalid — cifra de control nu corespunde"_s;
        // The first twelve digits are multiplied by the weights 2 7 9 1 4 6 3 5 8 2 7 9 and added
        // up: 158 here. The remainder by 11 is 4, which is the last digit.
        QTest::newRow("valid") << u"2850304400014"_s << true << QString();
        // The weighted sum is 186, which leaves 10 when divided by 11. That does not fit in one
        // digit, so the control digit is 1.
        QTest::newRow("control remainder 10 counts as 1") << u"1960201400041"_s << true << QString();
        // Month and day are checked separately, 1 to 12 and 1 to 31, with no look at the calendar.
        QTest::newRow("31 April passes") << u"2910431400108"_s << true << QString();
        QTest::newRow("wrong control digit") << u"2850304400015"_s << false << invalid;
        // This row and the next four carry a control digit that matches their sum, so only the
        // rule named in the row can refuse them. For this one the sum is 154, remainder 0, and the
        // last digit is 0.
        QTest::newRow("starts with 0") << u"0850304400010"_s << false << invalid;
        QTest::newRow("month 00") << u"2850004400013"_s << false << invalid;
        QTest::newRow("month 13") << u"2851304400015"_s << false << invalid;
        QTest::newRow("day 00") << u"2850300400013"_s << false << invalid;
        QTest::newRow("day 32") << u"2850332400015"_s << false << invalid;
        QTest::newRow("letters") << u"28503044000a4"_s << false << invalid;
        // Length is judged first and has its own message, which an empty CNP gets too.
        QTest::newRow("twelve digits") << u"285030440001"_s << false << u"CNP-ul are 13 cifre"_s;
        QTest::newRow("empty") << QString() << false << u"CNP-ul are 13 cifre"_s;
    }
    void cnp()
    {
        QFETCH(QString, cnp);
        QTEST(condica_personal::cnpValid(cnp), "valid");
        QTEST(condica_personal::verificaCnp(cnp), "mesaj");
    }

    // Two whole numbers around the first ":" are the time, in no range: what is stored goes back
    // as it came (written with two digits each).
    void parseOra_data()
    {
        // An optional column lets the last row pass no text at all, which must read as unreadable,
        // just like "0800".
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("scris"); // empty: unreadable
        QTest::newRow("plain") << std::optional<QString>(u"08:30"_s) << u"08:30"_s;
        QTest::newRow("seconds ignored") << std::optional<QString>(u"08:00:00"_s) << u"08:00"_s;
        QTest::newRow("short") << std::optional<QString>(u"7:5"_s) << u"07:05"_s;
        QTest::newRow("midnight") << std::optional<QString>(u"0:0"_s) << u"00:00"_s;
        QTest::newRow("hour 25 kept") << std::optional<QString>(u"25:00"_s) << u"25:00"_s;
        QTest::newRow("minute 99 kept") << std::optional<QString>(u"10:99"_s) << u"10:99"_s;
        QTest::newRow("hour not a number") << std::optional<QString>(u"ab:10"_s) << QString();
        QTest::newRow("minute missing") << std::optional<QString>(u"10:"_s) << QString();
        QTest::newRow("no colon") << std::optional<QString>(u"0800"_s) << QString();
        QTest::newRow("none") << std::optional<QString>() << QString();
    }
    void parseOra()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, scris);
        const std::optional<condica_personal::OraMinut> citit = condica_personal::_parseOra(text);
        // An empty expected text means that nothing may be read; otherwise the value is written
        // back and compared, which covers reader and writer together.
        QCOMPARE(citit.has_value(), !scris.isEmpty());
        if (citit)
            QCOMPARE(condica_personal::_fmtOra(*citit), scris);
    }

    // The picker starts at the nearest time a clock shows.
    void pickerStartsAtTheNearestTime()
    {
        // Hour and minute are limited separately: 25:00 becomes 23:00, not 23:59, and 10:99
        // becomes 10:59. The extra parentheses keep the macro from splitting its arguments at the
        // comma inside the braces.
        QCOMPARE((condica_personal::OraMinut{25, 0}).ceaMaiApropiata(), QTime(23, 0));
        QCOMPARE((condica_personal::OraMinut{10, 99}).ceaMaiApropiata(), QTime(10, 59));
        QCOMPARE((condica_personal::OraMinut{7, 5}).ceaMaiApropiata(), QTime(7, 5));
    }

    // Which check stops the save, field by field and then the form's own line.
    void formChecks_data()
    {
        QTest::addColumn<FormularPersoana>("f");
        QTest::addColumn<bool>("areStructuri");
        QTest::addColumn<QString>("camp");
        QTest::addColumn<QString>("mesaj");
        FormularPersoana bun = formularPl(u"educator"_s);
        QTest::newRow("passes") << bun << true << QString() << QString();
        // f is reset from bun before most rows so that one fault is tested at a time. Where the
        // reset is left out, the row builds on the change before it.
        FormularPersoana f = bun;
        f.cnp = u"285030440001"_s;
        QTest::newRow("short CNP") << f << true << u"cnp"_s << u"CNP-ul are 13 cifre"_s;
        f = bun;
        // Length is measured after trimming: four characters typed, two that count, and three are
        // needed.
        f.nume = u" AB "_s;
        QTest::newRow("2-letter name") << f << true << u"nume"_s << u"Completați numele și prenumele"_s;
        f.nume = u"ABC"_s;
        QTest::newRow("3-letter name") << f << true << QString() << QString();
        f = bun;
        f.functie = u"Director"_s;   // no longer in the nomenclature
        QTest::newRow("title not listed") << f << true << u"functie"_s << u"Alegeți funcția din listă"_s;
        f = bun;
        // A missing structure is an error only when the unit has structures; the flag in the two
        // rows below makes the difference.
        f.structura.reset();
        QTest::newRow("no structure") << f << true << u"structura"_s << u"Alegeți structura"_s;
        QTest::newRow("no structure, unit has none") << f << false << QString() << QString();
        f = bun;
        f.grupa = u"  "_s;
        QTest::newRow("educator without group") << f << true << u"grupa"_s << u"Completați grupa"_s;
        f = bun;
        f.zile.clear();
        QTest::newRow("no day") << f << true << u"general"_s << u"Alegeți cel puțin o zi lucrată."_s;
        f = bun;
        f.oraStop = f.oraStart;
        QTest::newRow("same hours") << f << true << u"general"_s << u"Ora de sfârșit trebuie să fie după cea de început."_s;
        // Hours are compared as stored, not limited to a real clock: 25:00 lies after 13:00, so
        // the form is refused. Limiting is left to the picker.
        f.oraStart = {25, 0};
        f.oraStop = {13, 0};
        QTest::newRow("stored start past the end") << f << true << u"general"_s
                                                   << u"Ora de sfârșit trebuie să fie după cea de început."_s;
        // Days and hours are both wrong now. They share one general line, and the days are
        // reported first.
        f.zile.clear();
        QTest::newRow("days before hours") << f << true << u"general"_s << u"Alegeți cel puțin o zi lucrată."_s;
        // For this category neither an empty group nor equal hours stop the save, although both do
        // for an educator.
        f = formularPl(u"nedidactic"_s);
        f.functie = u"Educatoare"_s;
        f.grupa.clear();
        f.oraStop = f.oraStart;
        QTest::newRow("non-teaching: no group, no hours") << f << true << QString() << QString();
    }
    void formChecks()
    {
        QFETCH(FormularPersoana, f);
        QFETCH(bool, areStructuri);
        QFETCH(QString, camp);
        QFETCH(QString, mesaj);
        const condica_personal::EroriFormular e = condica_personal::verificaFormular(f, kFunctiiPl, areStructuri);
        // Gathered by field name, so that each row checks the expected message and also that the
        // other fields stay without one.
        const QMap<QString, QString> campuri{{u"cnp"_s, e.cnp},     {u"nume"_s, e.nume},   {u"functie"_s, e.functie},
                                             {u"structura"_s, e.structura}, {u"grupa"_s, e.grupa}, {u"general"_s, e.general}};
        for (auto it = campuri.begin(); it != campuri.end(); ++it)
            QCOMPARE(it.value(), it.key() == camp ? mesaj : QString());
        QCOMPARE(e.ok(), camp.isEmpty());
    }

    void recordPerCategory()
    {
        FormularPersoana f = formularPl(u"educator"_s);
        // The id is a JSON string and must come out as one, not turned into a number.
        f.id = QJsonValue(u"12"_s);
        f.zile.insert(6);   // a stored Saturday stays though no chip shows it
        f.oraStart = {7, 5};
        // The keys in the order the form states them.
        QCOMPARE(QString::fromUtf8(condica_personal::_recordPersoana(f).scrie()),
                 uR"({"id":"12","categorie":"educator","cnp":"2850304400014","nume_prenume":"IONESCU MARIA",)"
                 uR"("functie":"Educatoare","cod_structura":"2","zile":"1,3,5,6","ordine":4,"grupa":"Grupa mare",)"
                 uR"("activitate":"Joc","ora_start":"07:05","ora_stop":"13:00"})"_s);
        // For this category the group, activity and hours are left out of the record although the
        // form holds them. No id means no id key, a missing structure is written as empty text,
        // and an empty order as 0.
        FormularPersoana n = formularPl(u"auxiliar"_s);
        n.structura.reset();
        n.ordine = QString();
        QCOMPARE(QString::fromUtf8(condica_personal::_recordPersoana(n).scrie()),
                 uR"({"categorie":"auxiliar","cnp":"2850304400014","nume_prenume":"IONESCU MARIA",)"
                 uR"("functie":"Educatoare","cod_structura":"","zile":"1,3,5","ordine":0})"_s);
        // Text that is not a whole number also becomes 0, as a JSON number and not as text.
        n.ordine = u"a1"_s;
        QCOMPARE(condica_personal::_recordPersoana(n).value(u"ordine"_s)->toJsonValue(), QJsonValue(0));
    }

    void coordinates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("eroare");
        const QString negasit = u"Nu am găsit coordonate. Lipiți „46.5670, 26.9145\"."_s;
        const QString interval = u"Coordonate în afara intervalului valid."_s;
        QTest::newRow("plain pair") << u" 46.5670, 26.9145 "_s << 46.567 << 26.9145 << QString();
        QTest::newRow("southern") << u"-33.8688, 151.2093"_s << -33.8688 << 151.2093 << QString();
        QTest::newRow("at in a link")
            << u"https://www.google.com/maps/place/X/@46.5670,26.9145,17z/data=!3m1"_s << 46.567 << 26.9145 << QString();
        // The pair marked 3d and 4d wins over the plain pair 1.5,2.5 that comes earlier in the
        // link.
        QTest::newRow("3d 4d in a link") << u"https://maps.google.com/?q=1.5,2.5!3d46.5670!4d26.9145"_s << 46.567
                                         << 26.9145 << QString();
        QTest::newRow("link pair wins over earlier numbers") << u"12.5 13.5 @46.1,26.2"_s << 46.1 << 26.2 << QString();
        // The zeros in the rows with an error only fill the columns; they are not compared, since
        // no coordinates come back.
        QTest::newRow("latitude out of range") << u"95.0, 20.0"_s << 0.0 << 0.0 << interval;
        QTest::newRow("longitude out of range") << u"45.0, 181.5"_s << 0.0 << 0.0 << interval;
        // Zero for both is refused although each lies in range; the next row shows that a zero
        // latitude alone passes.
        QTest::newRow("zero zero") << u"0.0, 0.0"_s << 0.0 << 0.0 << interval;
        QTest::newRow("zero latitude only") << u"0.0, 26.5"_s << 0.0 << 26.5 << QString();
        // Numbers count only with a decimal part, so "46, 26" is reported as not found, not as out
        // of range.
        QTest::newRow("no decimals") << u"46, 26"_s << 0.0 << 0.0 << negasit;
        QTest::newRow("one number") << u"46.5"_s << 0.0 << 0.0 << negasit;
        QTest::newRow("empty") << u"   "_s << 0.0 << 0.0 << QString();
    }
    void coordinates()
    {
        QFETCH(QString, text);
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, eroare);
        const condica_locatii::CoordonateCitite c = condica_locatii::_parseaza(text);
        QCOMPARE(c.eroare.value_or(QString()), eroare);
        // Three outcomes are told apart: coordinates, an error, or neither. Blank input is the
        // third, so an empty field raises no message.
        QCOMPARE(c.coordonate.has_value(), eroare.isEmpty() && !text.trimmed().isEmpty());
        if (c.coordonate) {
            QCOMPARE(c.coordonate->lat, lat);
            QCOMPARE(c.coordonate->lng, lng);
        }
    }
};

QTEST_GUILESS_MAIN(TstCondicaPersonalLogica)
#include "tst_condica_personal_logica.moc"
