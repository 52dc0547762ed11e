/*
 * Checks the timetable rules by feeding them small JSON literals and comparing the plain values,
 * records or colours that come back. The anonymous helpers turn literals into the objects and
 * lists that the functions take, and the data-driven slots pair a table of rows with a slot that
 * runs once per row. The rules build on one another: lesson times feed the moved and dropped
 * records, text folding feeds the matching of disciplines, and week parity runs through conflicts,
 * joins and placed hours. Nothing is kept between slots; the one test that stores settings makes
 * its own temporary file.
 */
#include "core/orar/orar_logic.h"
#include "services/gen_orar_pdf_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Malformed JSON, or a root that is not an object, gives an empty object and no error. A typo in a
// test literal therefore shows up as a lesson without fields, not as a parse failure.
QJsonObject obiectOrar(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Keeps one entry per array element in the same order. An element that is not an object becomes an
// empty one, and text that does not parse gives an empty list.
QList<QJsonObject> listaOrar(const char *json)
{
    QList<QJsonObject> lista;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        lista.append(v.toObject());
    return lista;
}

// Builds one lesson. The week key is left out when no week is given, so a default call also covers
// lessons that have no "saptamana" at all. The teacher's name is derived from the CNP, which lets
// a test predict it.
QJsonObject lectieOrar(int id, const QString &cnp, const QString &zi, int ora, const QString &sapt = {})
{
    QJsonObject l{{u"id"_s, id}, {u"cnp_profesor"_s, cnp}, {u"ziua"_s, zi}, {u"ordine_ora"_s, ora},
                  {u"nume_profesor"_s, QString(u"Prof "_s + cnp)}};
    if (!sapt.isEmpty())
        l.insert(u"saptamana"_s, sapt);
    return l;
}

// Wraps lessons in a proposal of one class. The class name sits on the proposal and not on the
// lessons, so a conflict list can get its class names only from here.
QJsonObject propunereOrar(int id, const QString &clasa, const QList<QJsonObject> &sloturi)
{
    QJsonArray a;
    for (const QJsonObject &s : sloturi)
        a.append(s);
    return {{u"id"_s, id}, {u"nume_clasa"_s, clasa}, {u"sloturi"_s, a}};
}

} // namespace

class TstOrarLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows for cutting a teacher cell down to the first person's clean name. The word "cnp" ends
    // the name after a parenthesis, comma or semicolon, in either case and even across a line
    // break, but stays when it follows a space and is glued to digits.
    void numeCadru_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("cnp in parentheses") << u"Popa Ana ( CNP 2800101400011)"_s << u"Popa Ana"_s;
        QTest::newRow("cnp after comma") << u"Popa Ana, cnp: 2800101400011 alt"_s << u"Popa Ana"_s;
        QTest::newRow("cnp after semicolon, next line") << u"Popa Ana;\nCnp 28001"_s << u"Popa Ana"_s;
        QTest::newRow("cnp glued to digits stays") << u"Popa Ana cnp2800101"_s << u"Popa Ana cnp2800101"_s;
        QTest::newRow("second name") << u"Popa Ana / Dinu Radu"_s << u"Popa Ana"_s;
        // With nothing before the slash there is no first name to keep, so the text stays and only
        // the outer blank goes. A trailing slash, in the next row, is removed together with its
        // blanks.
        QTest::newRow("leading slash form kept") << u" / Dinu"_s << u"/ Dinu"_s;
        QTest::newRow("trailing slash") << u"Popa Ana  / "_s << u"Popa Ana"_s;
        QTest::newRow("blanks inside parentheses") << u"Popa ( Ana )  Maria"_s << u"Popa (Ana) Maria"_s;
        // The null string stands for a missing value: the test slot turns it into a JSON null
        // before the call. The comparison treats null and empty strings as equal, so either result
        // passes.
        QTest::newRow("empty") << QString() << QString();
    }
    void numeCadru()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(GenOrarPdfService::numeCadru(in.isNull() ? QJsonValue() : QJsonValue(in)), out);
    }

    // One table serves two functions, chosen by the "fel" column: "fold" for the comparable form
    // of a text and "abrev" for its short label.
    void readings_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("fold diacritics") << u"fold"_s << u"Limba și literatura română"_s << u"limba si literatura romana"_s;
        QTest::newRow("fold punctuation") << u"fold"_s << u"  Ed. fizică "_s << u"ed fizica"_s;
        // Both ways of encoding ș and ț, with comma and with cedilla, must fold to the same
        // letters, or the same discipline typed on two systems would not match.
        QTest::newRow("fold cedilla forms") << u"fold"_s << u"Şţ"_s << u"st"_s;
        // An accent outside the Romanian set is not reduced to its base letter; the whole
        // character drops out, so "café" gives "caf" and not "cafe".
        QTest::newRow("fold other accents") << u"fold"_s << u"café"_s << u"caf"_s;
        QTest::newRow("abrev one word") << u"abrev"_s << u"Matematică"_s << u"MATE"_s;
        // Words of one or two letters do not count: "și" is skipped and the initials of the other
        // three words give LLR. A single word gives its first four letters instead, as MATE above.
        QTest::newRow("abrev three words") << u"abrev"_s << u"Limba și literatura română"_s << u"LLR"_s;
        QTest::newRow("abrev two words") << u"abrev"_s << u"Educație fizică"_s << u"EF"_s;
        QTest::newRow("abrev short word") << u"abrev"_s << u"TIC"_s << u"TIC"_s;
        // "Ed" is too short to count, which leaves one word, so the one-word rule applies and
        // gives FIZ rather than initials. When no word is long enough, as in the next row, the
        // short text itself is used.
        QTest::newRow("abrev one kept") << u"abrev"_s << u"Ed fiz"_s << u"FIZ"_s;
        QTest::newRow("abrev none kept") << u"abrev"_s << u"Ed"_s << u"ED"_s;
        QTest::newRow("abrev empty") << u"abrev"_s << u"  "_s << QString();
    }
    void readings()
    {
        QFETCH(QString, fel);
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(fel == u"fold" ? orar::fold(in) : orar::abrev(in), out);
    }

    void numbers()
    {
        QCOMPARE(orar::fmtOre(4), u"4"_s);
        QCOMPARE(orar::fmtOre(4.5), u"4,5"_s);
        QCOMPARE(orar::fmtOre(0.5), u"0,5"_s);
        // One decimal is kept and a tie rounds up. 2.25 is exact in binary, so this is a true tie
        // and gives 2,3; whole numbers are written without a decimal part.
        QCOMPARE(orar::fmtOre(2.25), u"2,3"_s);
        QCOMPARE(orar::toInt(QJsonValue(u"12"_s)), 12);
        QCOMPARE(orar::toInt(QJsonValue(7)), 7);
        QCOMPARE(orar::toInt(QJsonValue(u"x"_s)), 0);
        // A fraction is refused and not truncated: 2.5 gives 0, the same answer as for text that
        // is no number and for null. A caller cannot tell these from a real 0.
        QCOMPARE(orar::toInt(QJsonValue(2.5)), 0);
        QCOMPARE(orar::toInt(QJsonValue()), 0);
        // Reading accepts only the decimal point, while fmtOre writes a comma, so a displayed
        // value cannot be fed back in as it is.
        QVERIFY(!orar::citesteReal(QJsonValue(u"2,5"_s)));
        QCOMPARE(orar::citesteReal(QJsonValue(u"2.5"_s)).value_or(0), 2.5);
        QCOMPARE(orar::badgeSapt(obiectOrar(R"({"saptamana":"impara"})")), u"S1"_s);
        QCOMPARE(orar::badgeSapt(obiectOrar(R"({"saptamana":"para"})")), u"S2"_s);
        QCOMPARE(orar::badgeSapt(obiectOrar(R"({"saptamana":null})")), QString());
        // A lesson without a week counts as a full hour and one held in alternate weeks as half,
        // so an "impara" and a "para" lesson together make up one hour.
        QCOMPARE(orar::oreAsezate(obiectOrar(R"({})")), 1.0);
        QCOMPARE(orar::oreAsezate(obiectOrar(R"({"saptamana":"para"})")), 0.5);
        QCOMPARE(orar::numeZi(u"marti"_s), u"Marți"_s);
        // Only a known day key gets a display name; another key is returned unchanged and does not
        // become empty.
        QCOMPARE(orar::numeZi(u"sambata"_s), u"sambata"_s);
    }

    void colours()
    {
        // Without a CNP there is nothing to hash, so a fixed colour is returned instead of a
        // palette entry.
        QCOMPARE(orar::culoareProfesor(QString()), 0xFF607D8Bu);
        // h = ((49 * 31) + 50) = 1569, mod 16 = 1.
        QCOMPARE(orar::culoareProfesor(u"12"_s), orar::paletaProfesori()[1]);
        // A long key wraps in 31 bits and still picks the same entry on every run.
        const QString cnp = u"2800101400011"_s;
        // The 64-bit type leaves room for the product before the mask: h stays below 2^31, so h *
        // 31 plus a character code cannot overflow.
        quint64 h = 0;
        for (QChar c : cnp)
            h = (h * 31 + c.unicode()) & 0x7FFFFFFF;
        QCOMPARE(orar::culoareProfesor(cnp), orar::paletaProfesori()[h % 16]);
        // An index beyond the palette wraps: 19 mod 16 = 3. A negative one wraps from the end, so
        // -1 gives 15, where the plain C++ remainder would be -1 and point outside the table.
        QCOMPARE(orar::culoareDinIndex(19), orar::paletaProfesori()[3]);
        QCOMPARE(orar::culoareDinIndex(-1), orar::paletaProfesori()[15]);
    }

    // The hand-picked colours go to the settings hashed; an older map of plain CNPs is read and
    // written hashed at the next save; text values and junk are read as the rule says.
    void colourSettings()
    {
        // The settings live in a temporary directory that is removed with this object, so the test
        // does not touch the user's own settings.
        QTemporaryDir dir;
        QSettings setari(dir.filePath(u"s.ini"_s), QSettings::IniFormat);
        // The older form: plain CNPs as keys, with one index as a number and one as text. Both
        // kinds must be read.
        setari.setValue(QString::fromLatin1(orar::CuloriProfesori::kCheie),
                        uR"({"2800101400011": 19, "1700202400022": "5"})"_s);
        orar::CuloriProfesori culori;
        QVERIFY(culori.citeste(setari));
        // The index is kept as it was stored, 19, and is reduced only when a colour is asked for:
        // 19 mod 16 = 3.
        QCOMPARE(culori.index(u"2800101400011"_s).value_or(-1), 19);
        QCOMPARE(culori.index(u"1700202400022"_s).value_or(-1), 5);
        QCOMPARE(culori.culoare(u"2800101400011"_s), orar::paletaProfesori()[3]);
        // One entry is added and one removed before saving, so the saved map must show both
        // changes beside the entry that was read in the old form.
        culori.seteaza(u"2900303400033"_s, 7);
        culori.sterge(u"1700202400022"_s);
        // Removing a choice does not leave the teacher without a colour; the lookup falls back to
        // the one computed from the CNP.
        QCOMPARE(culori.culoare(u"1700202400022"_s), orar::culoareProfesor(u"1700202400022"_s));
        culori.salveaza(setari);
        const QString scris = setari.value(QString::fromLatin1(orar::CuloriProfesori::kCheie)).toString();
        QVERIFY2(!scris.contains(u"2800101400011"_s) && !scris.contains(u"2900303400033"_s), qPrintable(scris));
        // Two entries remain of three: the one carried over and the new one. This also shows that
        // the old key was replaced, since keeping both forms would give more.
        QCOMPARE(QJsonDocument::fromJson(scris.toUtf8()).object().size(), 2);

        // A second object reads what the first one saved. Lookups still take the plain CNP
        // although the file holds hashed keys, so the hash has to come out the same for both
        // objects.
        orar::CuloriProfesori din;
        QVERIFY(din.citeste(setari));
        QCOMPARE(din.index(u"2900303400033"_s).value_or(-1), 7);
        QCOMPARE(din.index(u"2800101400011"_s).value_or(-1), 19);

        // Valid JSON of the wrong shape is refused just like text that does not parse. A refused
        // read must not clear the map already in memory, which the next check shows.
        setari.setValue(QString::fromLatin1(orar::CuloriProfesori::kCheie), u"[1,2]"_s);
        QVERIFY(!din.citeste(setari));
        QCOMPARE(din.index(u"2900303400033"_s).value_or(-1), 7);   // left as it was
        setari.setValue(QString::fromLatin1(orar::CuloriProfesori::kCheie), u"{nu e json"_s);
        QVERIFY(!din.citeste(setari));
    }

    void lessonTimes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("ordine");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("outStart");
        QTest::addColumn<QString>("outStop");
        // Times shift by whole hours from the lesson's own slot: 10:00 at hour 3 gives 10 + (5 -
        // 3) = 12:00 at hour 5. The end is 50 minutes after the start.
        QTest::newRow("lesson 3 to 5") << u"10:00:00"_s << 3 << 5 << u"12:00:00"_s << u"12:50:00"_s;
        // Without a start the count begins at 08:00 for hour 1. The lesson's own order must not
        // shift that default, or hour 1 would come out three hours early, at 05:00.
        QTest::newRow("no start") << QString() << 4 << 1 << u"08:00:00"_s << u"08:50:00"_s;
        // The minutes of the start are kept, and the end carries into the next hour: 09:30 plus 50
        // minutes is 10:20.
        QTest::newRow("minute over the hour") << u"08:30"_s << 1 << 2 << u"09:30:00"_s << u"10:20:00"_s;
        QTest::newRow("unreadable parts") << u"x:y"_s << 1 << 1 << u"08:00:00"_s << u"08:50:00"_s;
    }
    void lessonTimes()
    {
        QFETCH(QString, start);
        QFETCH(int, ordine);
        QFETCH(int, k);
        QFETCH(QString, outStart);
        QFETCH(QString, outStop);
        QJsonObject l{{u"ordine_ora"_s, ordine}};
        // The key is inserted only when the row has a start, so the "no start" row tests an absent
        // field and not an empty one.
        if (!start.isNull())
            l.insert(u"ora_start"_s, start);
        const orar::OreLectie ore = orar::oreDinSlot(l, k);
        QCOMPARE(ore.start, outStart);
        QCOMPARE(ore.stop, outStop);
    }

    void gridTimesAndRows()
    {
        // With no lessons to go by, hour 1 starts at 08:00 and each further hour one hour later,
        // so hour 3 is at 10:00.
        QCOMPARE(orar::oraStartPt({}, 1), u"08:00:00"_s);
        QCOMPARE(orar::oraStartPt({}, 3), u"10:00:00"_s);
        // The first entry has order 0 and must be ignored; the second is a usable anchor; the
        // third gives its order as text, which must count as a number.
        const auto lectii = listaOrar(R"([{"ordine_ora":0,"ora_start":"12:00:00"},
                                          {"ordine_ora":2,"ora_start":"08:00:00","ziua":"luni"},
                                          {"ordine_ora":"11","ziua":"luni"}])");
        // The anchor is hour 2 at 08:00, so hour 1 starts at 07:00. Had the order 0 entry been
        // used, hour 1 would start at 13:00.
        QCOMPARE(orar::oraStartPt(lectii, 1), u"07:00:00"_s);
        QCOMPARE(orar::oraStopPt(lectii, 1), u"07:50:00"_s);
        QCOMPARE(orar::oraStopPt(listaOrar(R"([{"ordine_ora":1,"ora_start":"08:15"}])"), 1), u"09:05:00"_s);
        // The row count follows the highest order used, here the text "11". It does not go below
        // 8, as the next check shows with a highest order of 3.
        QCOMPARE(orar::numarRanduri(lectii), 11);
        QCOMPARE(orar::numarRanduri(listaOrar(R"([{"ordine_ora":3}])")), 8);
        QCOMPARE(orar::sloturiLa(lectii, u"luni"_s, 11).size(), 1);
        QCOMPARE(orar::sloturiLa(lectii, u"luni"_s, 2).size(), 1);
    }

    void cellWidth_data()
    {
        QTest::addColumn<double>("latime");
        QTest::addColumn<int>("randuri");
        QTest::addColumn<double>("celula");
        QTest::addColumn<bool>("compacta");
        // Both middle rows follow (width - 146) / 24: 1200 gives about 43.9, which is compact, and
        // 3000 gives about 118.9, which is not.
        QTest::newRow("1200 wide") << 1200.0 << 8 << (1200.0 - 146) / 24 << true;
        QTest::newRow("3000 wide") << 3000.0 << 8 << (3000.0 - 146) / 24 << false;
        // (300 - 146) / 24 is about 6.4, so the lower bound of 34 applies. In the next row 10000
        // gives about 410.6 and the upper bound of 170 applies.
        QTest::newRow("narrow clamps") << 300.0 << 8 << 34.0 << true;
        QTest::newRow("wide clamps") << 10000.0 << 8 << 170.0 << false;
    }
    void cellWidth()
    {
        QFETCH(double, latime);
        QFETCH(int, randuri);
        QFETCH(double, celula);
        QFETCH(bool, compacta);
        QCOMPARE(orar::latimeCelulaAnsamblu(latime, randuri), celula);
        QCOMPARE(orar::celulaCompacta(orar::latimeCelulaAnsamblu(latime, randuri)), compacta);
    }

    void conflicts()
    {
        const QString a = u"2800101400011"_s;
        // One teacher has four situations here. Monday hour 2 sets an every-week lesson against an
        // odd-week one; Thursday hour 1 splits the weeks; Tuesday hour 4 has two "impara" lessons
        // and one "para"; Monday hour 3 has lessons with a blank or empty CNP.
        const QList<QJsonObject> propuneri{
            propunereOrar(1, u"5A"_s, {lectieOrar(10, a, u"luni"_s, 2), lectieOrar(11, a, u"joi"_s, 1, u"impara"_s),
                                        lectieOrar(12, u" "_s, u"luni"_s, 3), lectieOrar(13, a, u"marti"_s, 4, u"impara"_s)}),
            propunereOrar(2, u"6B"_s, {lectieOrar(20, a, u"luni"_s, 2, u"impara"_s), lectieOrar(21, a, u"joi"_s, 1, u"para"_s),
                                        lectieOrar(22, QString(), u"luni"_s, 3), lectieOrar(23, a, u"marti"_s, 4, u"para"_s)}),
            propunereOrar(3, u"7C"_s, {lectieOrar(30, a, u"marti"_s, 4, u"impara"_s)}),
        };
        const orar::MapaOcupare mapa(propuneri);
        // An every-week lesson overlaps either parity, so it and the "impara" lesson of the other
        // class are both in conflict. On Thursday the weeks differ and neither is.
        QVERIFY(mapa.eConflict(lectieOrar(10, a, u"luni"_s, 2)));
        QVERIFY(mapa.eConflict(lectieOrar(20, a, u"luni"_s, 2, u"impara"_s)));
        QVERIFY(!mapa.eConflict(lectieOrar(11, a, u"joi"_s, 1, u"impara"_s)));
        // Lessons without a teacher must not be grouped together, or two unassigned classes at the
        // same hour would look like a clash.
        QVERIFY(!mapa.eConflict(lectieOrar(12, u" "_s, u"luni"_s, 3)));
        QVERIFY(mapa.eConflict(lectieOrar(13, a, u"marti"_s, 4, u"impara"_s)));
        // Lesson 23 is alone in its week and is no conflict, yet the class list that follows names
        // all three classes: it covers the teacher's whole hour, whatever the week. Callers should
        // therefore test eConflict separately.
        QVERIFY(!mapa.eConflict(lectieOrar(23, a, u"marti"_s, 4, u"para"_s)));
        QCOMPARE(mapa.claseleConflictului(lectieOrar(23, a, u"marti"_s, 4, u"para"_s)), u"5A, 6B, 7C"_s);
        QCOMPARE(mapa.claseleConflictului(lectieOrar(99, a, u"vineri"_s, 4)), QString());
        // "3" and 3 are one key.
        QJsonObject text = lectieOrar(10, a, u"luni"_s, 2);
        text.insert(u"ordine_ora"_s, u"2"_s);
        QVERIFY(mapa.eConflict(text));

        const QList<QJsonObject> lista = mapa.listaConflicte();
        // The list holds one entry per teacher, day and hour, not one per lesson: Monday hour 2
        // and Tuesday hour 4. The Thursday pair does not appear.
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[0].value(u"ziua"_s).toString(), u"luni"_s);
        QCOMPARE(lista[0].value(u"clase"_s).toString(), u"5A, 6B"_s);
        QCOMPARE(lista[0].value(u"profesor"_s).toString(), QString(u"Prof "_s + a));
        QCOMPARE(lista[1].value(u"ziua"_s).toString(), u"marti"_s);
        QCOMPARE(lista[1].value(u"ordine"_s).toInt(), 4);

        // A teacher without a name is listed by CNP; Monday sorts before Thursday.
        QJsonObject faraNume = lectieOrar(40, a, u"joi"_s, 1);
        faraNume.insert(u"nume_profesor"_s, QJsonValue::Null);
        // All four lessons belong to one class, so a clash does not need two classes. Thursday is
        // given first to show that the result is sorted by day and not by input order.
        const orar::MapaOcupare alta({propunereOrar(4, u"8A"_s, {faraNume, lectieOrar(41, a, u"joi"_s, 1),
                                                                 lectieOrar(42, a, u"luni"_s, 5),
                                                                 lectieOrar(43, a, u"luni"_s, 5)})});
        const QList<QJsonObject> doua = alta.listaConflicte();
        QCOMPARE(doua.size(), 2);
        QCOMPARE(doua[0].value(u"ziua"_s).toString(), u"luni"_s);
        // Lesson 41 at the same hour does carry a name, but the entry still shows the CNP.
        QCOMPARE(doua[1].value(u"profesor"_s).toString(), a);
        QVERIFY(orar::MapaOcupare().listaConflicte().isEmpty());
    }

    // Rows for what happens when something is dropped on a cell: placed alone, ask the user,
    // placed in parallel, or refused because the cell is full. The expected week comes from the
    // dragged lesson when it has one, otherwise it is "toate".
    void joinRules_data()
    {
        QTest::addColumn<QString>("celula");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("pseudo");
        QTest::addColumn<int>("fel");
        QTest::addColumn<QString>("paritate");
        const char *unaToate = R"([{"id":1,"saptamana":"toate"}])";
        QTest::newRow("empty cell") << u"[]"_s << uR"({"tip":"paleta"})"_s << false << int(orar::FelAlaturare::Singur) << u"toate"_s;
        // With a single every-week lesson in the cell the choice between alternating weeks and a
        // parallel lesson is open, so the user is asked. A pseudo-class skips the question in the
        // next row.
        QTest::newRow("one every week asks") << QString::fromLatin1(unaToate) << uR"({"tip":"paleta"})"_s << false
                                             << int(orar::FelAlaturare::Intreaba) << u"toate"_s;
        QTest::newRow("pseudo-class goes parallel") << QString::fromLatin1(unaToate) << uR"({"tip":"activitate"})"_s << true
                                                    << int(orar::FelAlaturare::Paralel) << u"toate"_s;
        QTest::newRow("two others go parallel") << uR"([{"id":1},{"id":2,"saptamana":"para"}])"_s << uR"({"tip":"lipsa"})"_s
                                                << false << int(orar::FelAlaturare::Paralel) << u"toate"_s;
        // The weeks complement each other, so the dropped lesson counts as alone in its week and
        // keeps its own "para".
        QTest::newRow("para onto impara: alone") << uR"([{"id":1,"saptamana":"impara"}])"_s
                                                 << uR"({"tip":"slot","slot":{"id":7,"saptamana":"para"}})"_s << false
                                                 << int(orar::FelAlaturare::Singur) << u"para"_s;
        // The dragged lesson is already in the cell and must not count against itself. Leaving out
        // id 7 leaves one other lesson, which leads back to the question.
        QTest::newRow("own cell with one other asks again")
            << uR"([{"id":7},{"id":1}])"_s << uR"({"tip":"slot","slot":{"id":7}})"_s << false
            << int(orar::FelAlaturare::Intreaba) << u"toate"_s;
        // Ten lessons make a full cell. The ids run from 1 to 10 so that a later row can drag one
        // of them.
        QString zece = u"["_s;
        for (int i = 1; i <= 10; ++i)
            zece += (i > 1 ? u","_s : QString()) + QString(u"{\"id\":%1}"_s.arg(i));
        zece += u"]"_s;
        QTest::newRow("full cell refuses") << zece << uR"({"tip":"paleta"})"_s << false << int(orar::FelAlaturare::Plina) << u"toate"_s;
        // The text id "3" must match the number 3. Without the dragged lesson nine others remain,
        // so the cell has room and the result is parallel and not full.
        QTest::newRow("own lesson in a full cell") << zece << uR"({"tip":"slot","slot":{"id":"3"}})"_s << false
                                                   << int(orar::FelAlaturare::Paralel) << u"toate"_s;
    }
    void joinRules()
    {
        QFETCH(QString, celula);
        QFETCH(QString, payload);
        QFETCH(bool, pseudo);
        QFETCH(int, fel);
        QFETCH(QString, paritate);
        const orar::Alaturare a = orar::alaturare(listaOrar(celula.toUtf8().constData()),
                                                  obiectOrar(payload.toUtf8().constData()), pseudo);
        // The outcome is compared as an int because the column holds ints, which also lets a
        // failure print both values.
        QCOMPARE(int(a.fel), fel);
        QCOMPARE(a.paritate, paritate);
    }

    void alternateWeeks()
    {
        // A lesson held every week has to give up one half: it becomes "impara" and the new lesson
        // takes "para". If it already has a parity it keeps it, and the new one takes the
        // opposite.
        const orar::Bisaptamanal toate = orar::bisaptamanal(obiectOrar(R"({})"));
        QVERIFY(toate.altaDevineImpara);
        QCOMPARE(toate.paritate, u"para"_s);
        const orar::Bisaptamanal para = orar::bisaptamanal(obiectOrar(R"({"saptamana":"para"})"));
        QVERIFY(!para.altaDevineImpara);
        QCOMPARE(para.paritate, u"impara"_s);
        QCOMPARE(orar::bisaptamanal(obiectOrar(R"({"saptamana":"impara"})")).paritate, u"para"_s);
        // The number here has 12 digits and is refused; the accepted one below has 13. A missing
        // CNP is refused as well.
        QVERIFY(!orar::areCnpValid(obiectOrar(R"({"cnp_profesor":"280010140001"})")));
        QVERIFY(!orar::areCnpValid(obiectOrar(R"({})")));
        QVERIFY(orar::areCnpValid(obiectOrar(R"({"cnp_profesor":"2800101400011"})")));
    }

    // The record of a drop per payload kind.
    void dropRecords_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("paralel");
        QTest::addColumn<QString>("asteptat");
        // The palette names the discipline "disciplina", while the record calls it
        // "denumire_disciplina". The row checks that renaming along with the fields copied as they
        // are.
        QTest::newRow("paleta") << uR"({"tip":"paleta","disciplina":{"id_disciplina":5,"disciplina":"Matematică",
                                     "cnp_profesor":"2800101400011","nume_profesor":"Popa","id_pc_disciplina":9}})"_s
                                << false
                                << uR"({"id_propunere":3,"ziua":"luni","ordine_ora":2,"ora_start":"09:00:00",
                                       "ora_stop":"09:50:00","saptamana":"toate","id_disciplina":5,
                                       "cnp_profesor":"2800101400011","denumire_disciplina":"Matematică",
                                       "nume_profesor":"Popa","sursa":"manual","id_pc_disciplina":9})"_s;
        // A missing lesson brings no teacher, so the CNP is empty, the discipline id is 0 and a
        // fixed text stands in for the name. The parallel flag is what adds "permite_suprapunere";
        // the other rows expect that key to be absent.
        QTest::newRow("lipsa parallel") << uR"({"tip":"lipsa","lipsa":{"id_pc_disciplina":40,"denumire":"Ed. tehnologică"}})"_s
                                        << true
                                        << uR"({"id_propunere":3,"ziua":"luni","ordine_ora":2,"ora_start":"09:00:00",
                                               "ora_stop":"09:50:00","saptamana":"toate","id_disciplina":0,"cnp_profesor":"",
                                               "denumire_disciplina":"Ed. tehnologică","nume_profesor":"FĂRĂ CADRU",
                                               "sursa":"manual","id_pc_disciplina":40,"permite_suprapunere":1})"_s;
        // An activity is marked by its own "sursa" and gets no "id_pc_disciplina" key at all,
        // unlike a moved lesson, where that key is present and null.
        QTest::newRow("activitate") << uR"({"tip":"activitate","activitate":{"denumire":"Cerc"}})"_s << false
                                    << uR"({"id_propunere":3,"ziua":"luni","ordine_ora":2,"ora_start":"09:00:00",
                                           "ora_stop":"09:50:00","saptamana":"toate","id_disciplina":0,"cnp_profesor":"",
                                           "denumire_disciplina":"Cerc","nume_profesor":"FĂRĂ CADRU","sursa":"activitate"})"_s;
        // A moved lesson keeps its id, still as text, and its group. Fields it lacks get defaults:
        // participation 1, "manual", not pinned. "plata_cu_ora" is not carried over.
        QTest::newRow("slot keeps its fields") << uR"({"tip":"slot","slot":{"id":"77","id_disciplina":5,"cnp_profesor":"c",
                                                   "denumire_disciplina":"M","nume_profesor":"P","grupa":"g1","plata_cu_ora":1}})"_s
                                               << false
                                               << uR"({"id":"77","id_propunere":3,"ziua":"luni","ordine_ora":2,
                                                      "ora_start":"09:00:00","ora_stop":"09:50:00","saptamana":"toate",
                                                      "id_disciplina":5,"cnp_profesor":"c","denumire_disciplina":"M",
                                                      "nume_profesor":"P","grupa":"g1","participare_obligatorie":1,
                                                      "sursa":"manual","id_pc_disciplina":null,"fixat":0})"_s;
    }
    void dropRecords()
    {
        QFETCH(QString, payload);
        QFETCH(bool, paralel);
        QFETCH(QString, asteptat);
        // The target is the same for each row: proposal 3, Monday, hour 2, 09:00 to 09:50, every
        // week. Differences between results can then come only from the payload and the parallel
        // flag.
        const QJsonObject r = orar::inregistrareDrop(obiectOrar(payload.toUtf8().constData()), 3, u"luni"_s, 2,
                                                     {u"09:00:00"_s, u"09:50:00"_s}, u"toate"_s, paralel);
        // Whole objects are compared, so an extra key, a missing key, or null where a key should
        // be absent fails. Key order does not matter.
        QCOMPARE(r, obiectOrar(asteptat.toUtf8().constData()));
    }

    void saveAndMoveRecords()
    {
        const QJsonObject l = obiectOrar(R"({"id":5,"ziua":"marti","ordine_ora":3,"ora_start":"10:00:00",
                                             "fixat":"1","grupa":"g","plata_cu_ora":1})");
        // No new week is given, but the pin is: the explicit 0 must win over the lesson's own "1".
        // Missing fields are filled in with defaults or null.
        const QJsonObject pin = orar::inregistrareSalvare(l, 8, std::nullopt, 0);
        QCOMPARE(pin.value(u"fixat"_s).toInt(), 0);
        QCOMPARE(pin.value(u"sursa"_s).toString(), u"manual"_s);
        QCOMPARE(pin.value(u"participare_obligatorie"_s).toInt(), 1);
        QVERIFY(pin.value(u"id_disciplina"_s).isNull());
        QVERIFY(!pin.contains(u"plata_cu_ora"_s));
        // Here only the week is replaced. Without a pin argument the lesson's own "1" passes
        // through, still as text.
        const QJsonObject sapt = orar::inregistrareSalvare(l, 8, u"para"_s);
        QCOMPARE(sapt.value(u"saptamana"_s).toString(), u"para"_s);
        QCOMPARE(sapt.value(u"fixat"_s).toString(), u"1"_s);

        // The new start is worked out from the lesson's old slot: 10:00 at hour 3 becomes 12:00 at
        // hour 5. The group travels with the lesson.
        const QJsonObject mutata = orar::inregistrareMutare(l, 8, u"joi"_s, 5);
        QCOMPARE(mutata.value(u"ziua"_s).toString(), u"joi"_s);
        QCOMPARE(mutata.value(u"ora_start"_s).toString(), u"12:00:00"_s);
        QCOMPARE(mutata.value(u"grupa"_s).toString(), u"g"_s);

        // The first entry has a null "id_pc_disciplina", so a lesson that lacks the id must not
        // match it just because both sides are empty.
        const QList<QJsonObject> catalog = listaOrar(R"([{"disciplina":"Istorie","id_pc_disciplina":null},
            {"disciplina":"Matematica","id_pc_disciplina":4,"id_disciplina":30,"cnp_profesor":"x","nume_profesor":"N"}])");
        // The names differ only by a diacritic and match once folded.
        QCOMPARE(orar::disciplinaPotrivita(obiectOrar(R"({"denumire_disciplina":"Matematică"})"), catalog)
                     ->value(u"id_disciplina"_s).toInt(), 30);
        // The id decides even though the name "Alta" matches nothing, and the text "4" equals the
        // number 4.
        QCOMPARE(orar::disciplinaPotrivita(obiectOrar(R"({"id_pc_disciplina":"4","denumire_disciplina":"Alta"})"), catalog)
                     ->value(u"id_disciplina"_s).toInt(), 30);
        QVERIFY(!orar::disciplinaPotrivita(obiectOrar(R"({"denumire_disciplina":"Chimie"})"), catalog));
        // A blank name must find nothing, not the first entry that happens to have an empty name.
        QVERIFY(!orar::disciplinaPotrivita(obiectOrar(R"({"denumire_disciplina":"  "})"), catalog));
        // Moving to another class makes a new lesson: the id, group and pin stay behind, and
        // teacher and discipline come from the target class's catalogue. The time still follows
        // the old slot: 10:00 at hour 3 gives 08:00 at hour 1.
        const QJsonObject nou = orar::inregistrareIntreClase(l, catalog[1], 12, u"luni"_s, 1);
        QVERIFY(!nou.contains(u"id"_s) && !nou.contains(u"grupa"_s) && !nou.contains(u"fixat"_s));
        QCOMPARE(nou.value(u"cnp_profesor"_s).toString(), u"x"_s);
        QCOMPARE(nou.value(u"denumire_disciplina"_s).toString(), u"Matematica"_s);
        QCOMPARE(nou.value(u"ora_start"_s).toString(), u"08:00:00"_s);
        QVERIFY(orar::numeEgale(u"Popa  Ana"_s, u"popa ana"_s));
        // Two empty names do not count as equal, so lessons without a teacher are not taken for
        // the same person's.
        QVERIFY(!orar::numeEgale(u""_s, u""_s));
    }

    // Rows for which discipline id a lesson gets when a teacher is assigned. The candidate's id
    // wins if it has one; otherwise the lesson keeps its own. An activity with id 0 stays at 0,
    // but an activity that already has a discipline follows the general rule.
    void assignmentDiscipline_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("candidat");
        QTest::addColumn<int>("id");
        QTest::newRow("activity keeps 0") << uR"({"sursa":"activitate","id_disciplina":0})"_s << uR"({"id_disciplina":15})"_s << 0;
        QTest::newRow("candidate without one") << uR"({"id_disciplina":12})"_s << uR"({"id_disciplina":0})"_s << 12;
        QTest::newRow("candidate's own") << uR"({"id_disciplina":12})"_s << uR"({"id_disciplina":15})"_s << 15;
        QTest::newRow("activity with a discipline") << uR"({"sursa":"activitate","id_disciplina":"3"})"_s
                                                    << uR"({"id_disciplina":"15"})"_s << 15;
    }
    void assignmentDiscipline()
    {
        QFETCH(QString, slot);
        QFETCH(QString, candidat);
        QFETCH(int, id);
        const QJsonObject r = orar::inregistrareAtribuire(obiectOrar(slot.toUtf8().constData()),
                                                          obiectOrar(candidat.toUtf8().constData()), 4);
        QCOMPARE(orar::toInt(r.value(u"id_disciplina"_s)), id);
        QCOMPARE(r.value(u"permite_suprapunere"_s).toInt(), 1);
        QCOMPARE(r.value(u"id_propunere"_s).toInt(), 4);
        // A flag counts as set for the text "1" but not for the JSON value true or for a missing
        // key, so a sender that switches to booleans would silently clear it.
        QVERIFY(orar::flagCandidat(obiectOrar(R"({"liber":"1"})"), u"liber"_s));
        QVERIFY(!orar::flagCandidat(obiectOrar(R"({"liber":true})"), u"liber"_s));
        QVERIFY(!orar::flagCandidat(obiectOrar(R"({})"), u"liber"_s));
    }
};

// The class is declared in this source file, so its generated meta-object code has to be included
// here, after the class, for the slots to be found and linked.
QTEST_MAIN(TstOrarLogic)
#include "tst_orar_logic.moc"
