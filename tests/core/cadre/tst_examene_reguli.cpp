/*
 * Checks the rules behind the exam-mark screens as plain functions: validating a typed mark,
 * colours and labels, the rows built from pupil JSON, the thesis scale and dates, and which
 * replies are still current. Most tests are tables whose rows feed one function with small JSON
 * objects, often with a number given as text or a field missing, since the rules must accept both.
 * AlegereExamen is the one object with state; its tickets are collected first and questioned
 * afterwards.
 */
#include "core/cadre/alegere_examen.h"
#include "support/json_fixture.h"
#include "core/cadre/examene_reguli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// Written out here instead of taken from the tested code, so a change of palette fails the tests.
// The qualifier, resit and average tests share them.
const QColor kVerdeFB(0x43, 0xA0, 0x47);
const QColor kAlbastruB(0x1E, 0x88, 0xE5);
const QColor kPortocaliuS(0xF5, 0x7C, 0x00);
const QColor kRosuI(0xE5, 0x39, 0x35);

} // namespace

// The exam-mark screens' rules without a window.
class TstExameneReguli final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void notaCorigenta_data()
    {
        // In each row exactly one of valoare and eroare is filled: either the text to send or the
        // message to show.
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QString>("valoare");
        QTest::addColumn<QString>("eroare");
        const QString nuNumar = u"Introduceți un număr (ex: 5.00)"_s;
        const QString interval = u"Nota trebuie să fie între 1.00 și 10.00"_s;
        QTest::newRow("comma") << u"6,5"_s << u"6.50"_s << QString();
        QTest::newRow("whole ten") << u"10"_s << u"10.00"_s << QString();
        // 9.999 is within the range, and rounding to two decimals then gives 10.00.
        QTest::newRow("rounds up to ten") << u"9.999"_s << u"10.00"_s << QString();
        // As a double 2.675 lies slightly below the half and would round to 2.67, so the rounding
        // has to work on the decimal digits typed.
        QTest::newRow("half up on decimal text") << u"2.675"_s << u"2.68"_s << QString();
        QTest::newRow("below half stays") << u"7.344"_s << u"7.34"_s << QString();
        QTest::newRow("lowest") << u"1"_s << u"1.00"_s << QString();
        QTest::newRow("leading zeros") << u"05.5"_s << u"5.50"_s << QString();
        QTest::newRow("trailing point") << u"5."_s << u"5.00"_s << QString();
        QTest::newRow("ten with zeros") << u"10.000"_s << u"10.00"_s << QString();
        QTest::newRow("just below one") << u"0.99"_s << QString() << interval;
        QTest::newRow("just above ten") << u"10.01"_s << QString() << interval;
        // Rounded first, 10.001 would become a valid 10.00. The range is therefore checked on the
        // number as typed.
        QTest::newRow("above ten by a thousandth") << u"10.001"_s << QString() << interval;
        // Read as 0.5: a number, so the message is the one about the range.
        QTest::newRow("point five") << u".5"_s << QString() << interval;
        // Too big for a 32-bit integer, yet it must still be told as out of range and not as
        // unreadable.
        QTest::newRow("huge") << u"123456789012"_s << QString() << interval;
        QTest::newRow("empty") << QString() << QString() << nuNumar;
        QTest::newRow("lone comma") << u","_s << QString() << nuNumar;
        QTest::newRow("two separators") << u"5,5,5"_s << QString() << nuNumar;
        QTest::newRow("letters") << u"5a"_s << QString() << nuNumar;
        // The sign is not accepted at all, so the message asks for a number instead of naming the
        // range.
        QTest::newRow("minus") << u"-5"_s << QString() << nuNumar;
    }

    void notaCorigenta()
    {
        QFETCH(QString, tastat);
        QFETCH(QString, valoare);
        QFETCH(QString, eroare);
        const examene::VerificareNota v = examene::verificaNotaCorigenta(tastat);
        QCOMPARE(v.valoare, valoare);
        QCOMPARE(v.eroare, eroare);
        // ok() must agree with the message: true exactly when there is none.
        QCOMPARE(v.ok(), eroare.isEmpty());
    }

    void fieldFilterAcceptsOnlyDigitsAndSeparators()
    {
        // The constant describes the allowed characters without anchors. Without the added ^ and
        // $, "6a" would match on its 6 alone.
        const QRegularExpression filtru(u"^"_s + QString::fromUtf16(examene::kCaractereNota) + u"$"_s);
        QVERIFY(filtru.match(u"6,50"_s).hasMatch());
        QVERIFY(filtru.match(u"9.99"_s).hasMatch());
        QVERIFY(!filtru.match(u"6a"_s).hasMatch());
        QVERIFY(!filtru.match(u"-1"_s).hasMatch());
        // A blank is refused too, even at the end.
        QVERIFY(!filtru.match(u"5 "_s).hasMatch());
    }

    void calificative_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QColor>("culoare");
        QTest::newRow("FB") << 1 << u"FB"_s << kVerdeFB;
        QTest::newRow("B") << 2 << u"B"_s << kAlbastruB;
        QTest::newRow("S") << 3 << u"S"_s << kPortocaliuS;
        QTest::newRow("I") << 4 << u"I"_s << kRosuI;
        // The neighbours of the valid ids 1 to 4 get no label and the neutral grey, not an error.
        QTest::newRow("zero") << 0 << QString() << examene::kGri;
        QTest::newRow("five") << 5 << QString() << examene::kGri;
    }

    void calificative()
    {
        QFETCH(int, id);
        QFETCH(QString, eticheta);
        QFETCH(QColor, culoare);
        QCOMPARE(examene::etichetaCalificativ(id), eticheta);
        QCOMPARE(examene::culoareCalificativ(id), culoare);
        // A selected chip is filled with the full colour and has white text. The grey of the
        // unknown ids goes through the same checks.
        const examene::CuloriChip plin = examene::culoriChip(culoare, true);
        QCOMPARE(plin.fond, culoare);
        QCOMPARE(plin.text, QColor(Qt::white));
        const examene::CuloriChip spalat = examene::culoriChip(culoare, false);
        // rgb() leaves the alpha out, so this compares the hue alone. The opacity is checked on
        // the next line, rounded to whole percents because the stored alpha is not exactly 0.12.
        QCOMPARE(spalat.fond.rgb(), culoare.rgb());
        QCOMPARE(qRound(spalat.fond.alphaF() * 100), 12);
        QCOMPARE(spalat.text, culoare);
    }

    void culoareNota_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QColor>("culoare");
        // 5 is the lowest passing mark, so 4.99 and 5.00 sit on the two sides of the limit.
        QTest::newRow("4.99 fails") << u"4.99"_s << examene::kRosuEroare;
        QTest::newRow("5.00 passes") << u"5.00"_s << examene::kVerdeSucces;
        QTest::newRow("10 passes") << u"10"_s << examene::kVerdeSucces;
        QTest::newRow("not a number") << u"abs"_s << examene::kRosuEroare;
        // Read with a comma this would be 7.5 and pass. Here the mark needs a decimal point, so it
        // counts as unreadable and gets the failing colour.
        QTest::newRow("comma is not read") << u"7,5"_s << examene::kRosuEroare;
    }

    void culoareNota()
    {
        QFETCH(QString, nota);
        QFETCH(QColor, culoare);
        QCOMPARE(examene::culoareNota(nota), culoare);
    }

    void numeFaraClasa_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("prefix") << u"Clasa a V-a A"_s << u"a V-a A"_s;
        // The prefix is found in either letter case and goes together with the blanks after it;
        // the blanks at the ends go too.
        QTest::newRow("lower case, blanks before") << u"  clasa   a III-a B "_s << u"a III-a B"_s;
        QTest::newRow("no prefix") << u"a IX-a B"_s << u"a IX-a B"_s;
        // Removing the word here would leave an empty name, so it is kept.
        QTest::newRow("word alone stays") << u"Clasa"_s << u"Clasa"_s;
        // The word must be followed by a blank, otherwise "ment X" would remain.
        QTest::newRow("longer word stays") << u"Clasament X"_s << u"Clasament X"_s;
    }

    void numeFaraClasa()
    {
        QFETCH(QString, nume);
        QFETCH(QString, asteptat);
        QCOMPARE(examene::numeFaraClasa(nume), asteptat);
    }

    void classEntryTakesWhatItLacksFromItsSchool()
    {
        // The pupil count and the school name are filled in so that the checks below can prove
        // they are not copied: only the year, the school id and the county are borrowed from this
        // entry.
        ClassRoom referinta;
        referinta.anull = 5;
        referinta.id_unit_sc = 101;
        referinta.judet = 99;
        referinta.numar_elevi = 20;
        referinta.nume_unitate = u"Școala"_s;
        // The id comes as text and fills both id_clase and numar_clasa; the name loses its first
        // word.
        const ClassRoom c = examene::clasaDinIntrare(obj(R"({"id_clasa": "5003", "nume": "Clasa a III-a A"})"), referinta);
        QCOMPARE(c.nume_clasa, u"a III-a A"_s);
        QCOMPARE(c.id_clase, 5003);
        QCOMPARE(c.numar_clasa, std::optional<int>(5003));
        QCOMPARE(c.anull, std::optional<int>(5));
        QCOMPARE(c.id_unit_sc, std::optional<int>(101));
        QCOMPARE(c.judet, std::optional<int>(99));
        QCOMPARE(c.numar_elevi, 0);
        QVERIFY(c.nume_unitate.isEmpty());

        // Values of the entry itself win over the reference: school 102 instead of 101, and year
        // 6, read from text, instead of 5. An unreadable id gives 0, not an absent number.
        const ClassRoom proprie =
            examene::clasaDinIntrare(obj(R"({"id_clasa": "x", "id_unit_sc": 102, "anull": "6"})"), referinta);
        QCOMPARE(proprie.numar_clasa, std::optional<int>(0));
        QCOMPARE(proprie.id_unit_sc, std::optional<int>(102));
        QCOMPARE(proprie.anull, std::optional<int>(6));
        QVERIFY(proprie.nume_clasa.isEmpty());
    }

    void referenceClass()
    {
        const auto clasa = [](int numar, std::optional<int> an, std::optional<int> unitate) {
            ClassRoom c;
            c.numar_clasa = numar;
            c.anull = an;
            c.id_unit_sc = unitate;
            return c;
        };
        // The first with both the year and the school, wherever it stands.
        std::optional<ClassRoom> r = examene::referinta({clasa(4, std::nullopt, 103), clasa(1, 5, 101),
                                                         clasa(3, 5, 102)});
        QVERIFY(r);
        QCOMPARE(r->numar_clasa, std::optional<int>(1));
        // None with both values: the first stands for all.
        r = examene::referinta({clasa(7, std::nullopt, 101), clasa(8, 5, std::nullopt)});
        QVERIFY(r);
        QCOMPARE(r->numar_clasa, std::optional<int>(7));
        // An empty list gives no reference, so callers have to test the result before using it.
        QVERIFY(!examene::referinta({}));
    }

    void disciplineFoundByColumnWhateverItsType()
    {
        // One column number is text and the other a number, yet both are found by an int. The
        // unreadable count "x" is used below, where the label shows it as 0.
        const QList<QJsonObject> d{obj(R"({"ordine": "4", "disciplina": "Franceză", "nr_corigenti": "x"})"),
                                   obj(R"({"ordine": 3, "disciplina": "Engleză", "nr_corigenti": 2})")};
        QCOMPARE(examene::disciplinaDupaOrdine(d, 4).value(u"disciplina").toString(), u"Franceză"_s);
        QCOMPARE(examene::disciplinaDupaOrdine(d, 3).value(u"disciplina").toString(), u"Engleză"_s);
        // A column that is not in the list gives an empty object.
        QVERIFY(examene::disciplinaDupaOrdine(d, 9).isEmpty());
        QCOMPARE(examene::etichetaDisciplinaCorigente(d.at(1)), u"Engleză  (2 corigenți)"_s);
        QCOMPARE(examene::etichetaDisciplinaCorigente(d.at(0)), u"Franceză  (0 corigenți)"_s);
    }

    void randCorigent_data()
    {
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<bool>("primar");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QColor>("culoare");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<bool>("poateSterge");
        QTest::addColumn<QString>("textInitial");
        const int blocat = int(examene::TipRand::Blocat);
        const int cu = int(examene::TipRand::CuRezultat);
        const int fara = int(examene::TipRand::FaraRezultat);
        // Being a repeater decides the row kind, so there is no label and nothing to delete. The
        // initial text is still the default 5.00, and the count is read from text.
        QTest::newRow("repeater is locked") << QByteArray(R"({"este_repetent": true, "total_corigente": "3"})") << false
                                            << blocat << QString() << examene::kRosuEroare
                                            << u"REPETENT — 3 corigențe"_s << false << u"5.00"_s;
        // The average is shown with two decimals whether it comes as a number (4.2 gives 4.20) or,
        // in the next row, as text.
        QTest::newRow("4.99 red") << QByteArray(R"({"nota_corigenta": "4.99", "media": 4.2, "total_corigente": 2})")
                                  << false << cu << u"4.99"_s << examene::kRosuEroare
                                  << u"Media: 4.20  •  Corigențe: 2"_s << true << u"4.99"_s;
        // A missing total_corigente counts as 1.
        QTest::newRow("5.00 green") << QByteArray(R"({"nota_corigenta": "5.00", "media": "3.5"})") << false << cu
                                    << u"5.00"_s << examene::kVerdeSucces << u"Media: 3.50  •  Corigențe: 1"_s << true
                                    << u"5.00"_s;
        // A result that is not a number is shown as it came, in the failing colour. With no
        // average in the reply, that part of the subtitle is left out.
        QTest::newRow("text result red") << QByteArray(R"({"nota_corigenta": "abs"})") << false << cu << u"abs"_s
                                         << examene::kRosuEroare << u"Corigențe: 1"_s << true << u"abs"_s;
        // A null result means nothing to delete and 5.00 as the starting text. The average is
        // present but unreadable, so it appears as 0.00 instead of being left out.
        QTest::newRow("no result") << QByteArray(R"({"nota_corigenta": null, "media": "x"})") << false << fara
                                   << QString() << QColor() << u"Media: 0.00  •  Corigențe: 1"_s << false << u"5.00"_s;
        // An empty text is not null: the row has no result to show, but it can be deleted, and the
        // field starts empty rather than with 5.00.
        QTest::newRow("empty result can still be deleted")
            << QByteArray(R"({"nota_corigenta": ""})") << false << fara << QString() << QColor() << u"Corigențe: 1"_s
            << true << QString();
        // For a primary class the result is a qualifier id: 3 is labelled S, while the starting
        // text stays "3". The average of 9 is not shown.
        QTest::newRow("primary 3 is S") << QByteArray(R"({"nota_corigenta": "3", "media": 9})") << true << cu << u"S"_s
                                        << kPortocaliuS << u"Corigențe: 1"_s << true << u"3"_s;
        // An id outside 1 to 4 is shown as the plain number in grey, not hidden.
        QTest::newRow("primary 7 shown as is") << QByteArray(R"({"nota_corigenta": 7})") << true << cu << u"7"_s
                                               << examene::kGri << u"Corigențe: 1"_s << true << u"7"_s;
    }

    void randCorigent()
    {
        QFETCH(QByteArray, elev);
        QFETCH(bool, primar);
        QFETCH(int, tip);
        QFETCH(QString, eticheta);
        QFETCH(QColor, culoare);
        QFETCH(QString, subtitlu);
        QFETCH(bool, poateSterge);
        QFETCH(QString, textInitial);
        const examene::RandCorigent r = examene::randCorigent(obj(elev.constData()), primar);
        QCOMPARE(int(r.tip), tip);
        QCOMPARE(r.eticheta, eticheta);
        // An invalid QColor in the table marks a row that shows no result; its colour is left
        // unchecked.
        if (culoare.isValid())
            QCOMPARE(r.culoare, culoare);
        QCOMPARE(r.subtitlu, subtitlu);
        QCOMPARE(r.poateSterge, poateSterge);
        QCOMPARE(r.textInitial, textInitial);
    }

    void primaryChipSelectedByResult()
    {
        // The chip to select is read from a result given as text, and a null result selects none.
        QCOMPARE(examene::randCorigent(obj(R"({"nota_corigenta": "3"})"), true).calificativSelectat,
                 std::optional<int>(3));
        QCOMPARE(examene::randCorigent(obj(R"({"nota_corigenta": null})"), true).calificativSelectat, std::nullopt);
    }

    void randMediePrimar_data()
    {
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QColor>("culoare");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<bool>("poateSterge");
        // The optional id is flattened to an int for the table, with -1 standing for none.
        QTest::addColumn<int>("selectat");   // -1: none
        // The qualifiers of the year are joined with commas in the order received.
        QTest::newRow("B blue") << QByteArray(R"({"medie_id": 2, "calificative_an": ["FB", "B"]})") << u"B"_s
                                << kAlbastruB << u"Calificative an: FB, B"_s << true << 2;
        QTest::newRow("text 3 is S") << QByteArray(R"({"medie_id": "3"})") << u"S"_s << kPortocaliuS
                                     << u"Fără calificative în timpul anului"_s << true << 3;
        // Id 5 is kept as the selection and can be deleted, but it is no qualifier, so the average
        // and its label stay empty.
        QTest::newRow("5: no average but deletable") << QByteArray(R"({"medie_id": 5})") << QString() << QColor()
                                                     << u"Fără calificative în timpul anului"_s << true << 5;
        // An empty list of qualifiers gives the same subtitle as a missing one.
        QTest::newRow("absent") << QByteArray(R"({"calificative_an": []})") << QString() << QColor()
                                << u"Fără calificative în timpul anului"_s << false << -1;
        // The field holds an id, so the label text "FB" cannot be read and the row behaves as if
        // there were no average.
        QTest::newRow("unreadable") << QByteArray(R"({"medie_id": "FB"})") << QString() << QColor()
                                    << u"Fără calificative în timpul anului"_s << false << -1;
    }

    void randMediePrimar()
    {
        QFETCH(QByteArray, elev);
        QFETCH(QString, eticheta);
        QFETCH(QColor, culoare);
        QFETCH(QString, subtitlu);
        QFETCH(bool, poateSterge);
        QFETCH(int, selectat);
        const examene::RandMediePrimar r = examene::randMediePrimar(obj(elev.constData()));
        QCOMPARE(r.eticheta, eticheta);
        // Ties the two together: an average exists exactly when there is a label for it.
        QCOMPARE(r.medie.has_value(), !eticheta.isEmpty());
        if (culoare.isValid())
            QCOMPARE(r.culoare, culoare);
        QCOMPARE(r.subtitlu, subtitlu);
        QCOMPARE(r.poateSterge, poateSterge);
        QCOMPARE(r.selectat.value_or(-1), selectat);
    }

    void randTeza_data()
    {
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<bool>("blocat");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QColor>("culoare");
        QTest::newRow("thesis with date") << QByteArray(R"({"are_teza": true, "teza_nota": "9", "teza_data_fmt": "02.12.2026"})")
                                          << false << u"Teză: 9  •  02.12.2026"_s << QColor(0x30, 0x3F, 0x9F);
        // A date that is not text is dropped together with its separator, and the mark remains.
        QTest::newRow("thesis, date not text") << QByteArray(R"({"are_teza": true, "teza_nota": "9", "teza_data_fmt": 5})")
                                               << false << u"Teză: 9"_s << QColor(0x30, 0x3F, 0x9F);
        // An existing mark wins over the lock in the subtitle, while blocat itself stays true.
        QTest::newRow("locked with thesis") << QByteArray(R"({"are_teza": true, "blocat": true, "teza_nota": "8"})")
                                            << true << u"Teză: 8"_s << QColor(0x30, 0x3F, 0x9F);
        // The number 1 counts as a lock just like true; the text "1" in the next row does not.
        QTest::newRow("locked without") << QByteArray(R"({"are_teza": false, "blocat": 1})") << true
                                        << u"Blocat administrativ"_s << examene::kRosuEroare;
        QTest::newRow("lock as text is no lock") << QByteArray(R"({"blocat": "1"})") << false << u"Fără notă examen"_s
                                                 << examene::kGri;
    }

    void randTeza()
    {
        QFETCH(QByteArray, elev);
        QFETCH(bool, blocat);
        QFETCH(QString, subtitlu);
        QFETCH(QColor, culoare);
        const examene::RandTeza r = examene::randTeza(obj(elev.constData()));
        QCOMPARE(r.blocat, blocat);
        QCOMPARE(r.subtitlu, subtitlu);
        QCOMPARE(r.culoareSubtitlu, culoare);
    }

    void thesisMarksAreTwoToElevenByPlace()
    {
        // Ids 16 down to 1 with place 20 - id. Ids 1 and 12 to 16 must be dropped. Filtering alone
        // would leave 7 between 8 and 6, so its move to the front is what shows the sorting.
        QList<GradeValue> scala;
        for (int id = 16; id >= 1; --id)
            scala.append({id, QString::number(id), id == 7 ? std::optional<int>() : std::optional<int>(20 - id)});
        const QList<GradeValue> valori = examene::valoriNotaTeza(scala);
        QList<int> ids;
        for (const GradeValue &v : valori)
            ids.append(v.id_nota);
        // Place 20 - id, except 7 which sorts by its id (7) among places 9..18.
        QCOMPARE(ids, (QList<int>{7, 11, 10, 9, 8, 6, 5, 4, 3, 2}));
    }

    void thesisSheetDate_data()
    {
        QTest::addColumn<QByteArray>("elev");
        QTest::addColumn<QDate>("data");
        // Must equal the day that thesisSheetDate passes as today, because the fallback rows
        // expect it back.
        const QDate azi(2026, 12, 15);
        QTest::newRow("saved date") << QByteArray(R"({"are_teza": true, "teza_data": "2026-12-02"})") << QDate(2026, 12, 2);
        // The first ten characters are the date; the time after them is ignored.
        QTest::newRow("date and time") << QByteArray(R"({"are_teza": true, "teza_data": "2026-11-30 10:00:00"})")
                                       << QDate(2026, 11, 30);
        QTest::newRow("not a date") << QByteArray(R"({"are_teza": true, "teza_data": "ieri"})") << azi;
        QTest::newRow("empty") << QByteArray(R"({"are_teza": true, "teza_data": ""})") << azi;
        // The saved date is readable but is not used, because there is no thesis it belongs to.
        QTest::newRow("no thesis") << QByteArray(R"({"are_teza": false, "teza_data": "2026-12-02"})") << azi;
    }

    void thesisSheetDate()
    {
        QFETCH(QByteArray, elev);
        QFETCH(QDate, data);
        QCOMPARE(examene::dataInitialaTeza(obj(elev.constData()), QDate(2026, 12, 15)), data);
    }

    void thesisDateText()
    {
        // Month and day are padded to two digits, as in 2026-03-07.
        QCOMPARE(examene::dataTeza(QDate(2026, 3, 7)), u"2026-03-07"_s);
        QCOMPARE(examene::primaZiTeza(), QDate(2020, 1, 1));
    }

    // Each step: 'c' a new class, 'o' a new column, 'r' a reload; the numbers name which
    // step's reply is then checked: only the newest of each kind is taken.
    void staleReplies_data()
    {
        QTest::addColumn<QString>("pasi");
        QTest::addColumn<QList<int>>("disciplineCurente");
        QTest::addColumn<QList<int>>("randuriCurente");
        QTest::newRow("one class, one column") << u"co"_s << QList<int>{0} << QList<int>{1};
        // The second class makes the ticket of step 0 stale, so a late reply for the first class
        // is ignored.
        QTest::newRow("class changed before its disciplines came") << u"cc"_s << QList<int>{1} << QList<int>{};
        // Choosing a class also voids the rows asked for before it: step 1 is stale, and no column
        // has been chosen since.
        QTest::newRow("class changed after a column") << u"coc"_s << QList<int>{2} << QList<int>{};
        // A new column voids the earlier rows but not the disciplines, so step 0 stays current.
        QTest::newRow("column changed") << u"coo"_s << QList<int>{0} << QList<int>{2};
        // A reload takes a new ticket for the same column, so the slower first fetch of step 1 can
        // no longer overwrite it.
        QTest::newRow("reload overtakes the first fetch") << u"cor"_s << QList<int>{0} << QList<int>{2};
        // The last step is a class: its disciplines (step 4) are current, while the rows of steps
        // 1 and 3 are both stale.
        QTest::newRow("column then class then column") << u"cococ"_s << QList<int>{4} << QList<int>{};
    }

    void staleReplies()
    {
        QFETCH(QString, pasi);
        QFETCH(QList<int>, disciplineCurente);
        QFETCH(QList<int>, randuriCurente);
        AlegereExamen alegere;
        // One ticket per step, at the same index as its letter in pasi. They are all taken before
        // the first is questioned, as if every reply came in after the last choice.
        QList<quint64> bilete;
        for (QChar p : pasi)
            bilete.append(p == u'c' ? alegere.alegeClasa() : p == u'o' ? alegere.alegeColoana() : alegere.reincarcaRanduri());
        QList<int> d;
        QList<int> r;
        for (int i = 0; i < bilete.size(); ++i) {
            // A ticket is put only to the question of its own kind: disciplines for 'c', rows for
            // 'o' and 'r'.
            if (pasi.at(i) == u'c' && alegere.disciplineCurente(bilete.at(i)))
                d.append(i);
            if (pasi.at(i) != u'c' && alegere.randuriCurente(bilete.at(i)))
                r.append(i);
        }
        QCOMPARE(d, disciplineCurente);
        QCOMPARE(r, randuriCurente);
    }
};

QTEST_GUILESS_MAIN(TstExameneReguli)
#include "tst_examene_reguli.moc"
