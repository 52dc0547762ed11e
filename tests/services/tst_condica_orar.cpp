/*
 * Tests how a class timetable is read from JSON and drawn as a one-page PDF grid. Small JSON
 * replies go through CondicaSlot::fromJson or CondicaOrar::fromJson, the condica functions derive
 * ranges, labels and file names from the result, and CondicaOrarPdfService lays it out. The
 * helpers build a reply instead of filling the C++ types directly, so the layout tests go through
 * the same parsing as the others. Dates are passed in, which keeps the school year independent of
 * the clock.
 */
#include "foundation/api_errors.h"
#include "core/diriginte/condica_orar.h"
#include "platform/pdf/pdf_document.h"
#include "services/condica_orar_pdf_service.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// An undefined subject leaves the key out, whereas QJsonValue() writes an explicit null; grila
// uses the null for a slot that has no subject.
QJsonObject slotOrar(const QString &start, const QString &stop, const QJsonValue &disciplina = u"Matematică"_s)
{
    QJsonObject s{{u"ora_start"_s, start}, {u"ora_stop"_s, stop}};
    if (!disciplina.isUndefined())
        s.insert(u"disciplina"_s, disciplina);
    return s;
}

// The total is sent as given and not counted from the slots, so a test can make the two disagree,
// as faraOre does.
CondicaOrar orarDin(const QJsonObject &peZile, const QJsonValue &numeClasa = u"a V-a A"_s, int total = 1)
{
    QJsonObject data{{u"pe_zile"_s, peZile}, {u"total"_s, total}};
    if (!numeClasa.isUndefined())
        data.insert(u"nume_clasa"_s, numeClasa);
    return CondicaOrar::fromJson(data);
}

// The default day in March 2026 belongs to the school year 2025–2026.
pdf::LayoutInfo asazaOrar(const CondicaOrar &orar, const QDate &azi = QDate(2026, 3, 10))
{
    pdf::Document doc;
    CondicaOrarPdfService::compune(doc, orar, azi);
    return doc.layout(pdf::Document::Record::Items);
}

} // namespace

// The class timetable read from the attendance book's reply, and its one-page grid.
class TstCondicaOrar final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Times are cut to five characters, so "08:00:00" becomes "08:00", and the number 8 is read as
    // the text "8" without padding. A slot is obligatory unless the field holds a number, or text
    // that reads as one, other than 1: 0, "0" and 2 make it optional, while a missing field, null,
    // a boolean and "da" leave it obligatory.
    void slotDin_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("cerc");
        QTest::addColumn<bool>("obligatorie");
        QTest::newRow("seconds cut") << QByteArray(R"({"ora_start":"08:00:00","ora_stop":"08:50:00"})") << u"08:00"_s
                                     << u"08:50"_s << u"08"_s << true;
        QTest::newRow("unpadded hour stays") << QByteArray(R"({"ora_start":8,"ora_stop":"8:50"})") << u"8"_s << u"8:50"_s
                                             << u"8"_s << true;
        QTest::newRow("no start") << QByteArray(R"({})") << QString() << QString() << u"?"_s << true;
        QTest::newRow("optional: number 0") << QByteArray(R"({"participare_obligatorie":0})") << QString() << QString() << u"?"_s << false;
        QTest::newRow("optional: text 0") << QByteArray(R"({"participare_obligatorie":"0"})") << QString() << QString() << u"?"_s << false;
        QTest::newRow("number 2 is not obligatory") << QByteArray(R"({"participare_obligatorie":2})") << QString() << QString() << u"?"_s << false;
        QTest::newRow("text 1") << QByteArray(R"({"participare_obligatorie":"1"})") << QString() << QString() << u"?"_s << true;
        QTest::newRow("null") << QByteArray(R"({"participare_obligatorie":null})") << QString() << QString() << u"?"_s << true;
        QTest::newRow("boolean false") << QByteArray(R"({"participare_obligatorie":false})") << QString() << QString() << u"?"_s << true;
        QTest::newRow("text not a number") << QByteArray(R"({"participare_obligatorie":"da"})") << QString() << QString() << u"?"_s << true;
    }
    void slotDin()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        QFETCH(QString, cerc);
        QFETCH(bool, obligatorie);
        const CondicaSlot slot = CondicaSlot::fromJson(obj(json.constData()));
        QCOMPARE(slot.oraStart, start);
        QCOMPARE(slot.oraStop, stop);
        // The circle shows the hour alone, "08" for "08:00", and "?" when there is no start.
        QCOMPARE(condica::oraCerc(slot), cerc);
        QCOMPARE(slot.participareObligatorie, obligatorie);
        // None of the rows has a subject, and that must read as no value rather than as empty
        // text.
        QVERIFY(!slot.disciplina);
    }

    void orarDinRaspuns()
    {
        // Without "pe_zile" the five school days still exist in order, each of them empty, so
        // index 2 is Wednesday. The total may arrive as text: "4" reads as 4, and "x" falls back
        // to 0.
        const CondicaOrar gol = CondicaOrar::fromJson(obj(R"({"nume_clasa":"IX A","total":"4","id_clasa":9})"));
        QCOMPARE(gol.peZile.size(), 5);
        QCOMPARE(gol.peZile.at(2).first, u"miercuri"_s);
        QVERIFY(gol.zi(u"joi"_s).isEmpty());
        QCOMPARE(gol.total, 4);
        QCOMPARE(gol.numeClasa, std::optional<QString>(u"IX A"_s));
        QCOMPARE(CondicaOrar::fromJson(obj(R"({"total":"x"})")).total, 0);
        QVERIFY(!CondicaOrar::fromJson({}).numeClasa);
        const CondicaOrar unu = orarDin(QJsonObject{{u"marti"_s, QJsonArray{slotOrar(u"09:00"_s, u"09:50"_s)}}});
        QCOMPARE(unu.zi(u"marti"_s).size(), 1);
        // Day keys are written without diacritics; the label shown to people has them.
        QCOMPARE(condica::etichetaZi(u"marti"_s), u"Marți"_s);
    }

    // A missing part is accepted, as orarDinRaspuns shows, but a part of the wrong kind is refused
    // at every level: the map of days, the list of a day, and the slot itself.
    void partiDeAltFel_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("pe_zile a list") << QByteArray(R"({"pe_zile":[]})");
        QTest::newRow("a day a map") << QByteArray(R"({"pe_zile":{"luni":{}}})");
        QTest::newRow("a slot a text") << QByteArray(R"({"pe_zile":{"vineri":["08:00"]}})");
    }
    void partiDeAltFel()
    {
        QFETCH(QByteArray, json);
        // The reply as a whole has to fail; a timetable with the bad part left out would not pass.
        QVERIFY_THROWS_EXCEPTION(ApiRaspunsInvalid, CondicaOrar::fromJson(obj(json.constData())));
    }

    // Rows in text order, character by character: an unpadded 8:00 comes after 10:00, and
    // "?" after the digits.
    void intervaleleInOrdine()
    {
        const CondicaOrar orar = orarDin(QJsonObject{
            {u"luni"_s, QJsonArray{slotOrar(u"10:00"_s, u"10:50"_s), slotOrar(u"8:00"_s, u"8:50"_s), slotOrar(u"?"_s, u"?"_s)}},
            {u"joi"_s, QJsonArray{slotOrar(u"08:00"_s, u"08:50"_s), slotOrar(u"10:00"_s, u"10:50"_s, u"Fizică"_s),
                                  slotOrar(u"9:05"_s, u"9:55"_s)}}});
        // Six slots give five ranges, because 10:00-10:50 occurs on Monday and on Thursday and is
        // listed once.
        QCOMPARE(condica::intervale(orar),
                 (QStringList{u"08:00-08:50"_s, u"10:00-10:50"_s, u"8:00-8:50"_s, u"9:05-9:55"_s, u"?-?"_s}));
        // The lookup needs both the exact range text and the day key: the same range gives a
        // different subject on each day, and no value on a day without that slot.
        QCOMPARE(condica::disciplinaLa(orar, u"10:00-10:50"_s, u"luni"_s), std::optional<QString>(u"Matematică"_s));
        QCOMPARE(condica::disciplinaLa(orar, u"10:00-10:50"_s, u"joi"_s), std::optional<QString>(u"Fizică"_s));
        QVERIFY(!condica::disciplinaLa(orar, u"10:00-10:50"_s, u"marti"_s));
    }

    // Each character that is not kept becomes its own underscore, with no merging: in "a V-a Ă"
    // the blanks, the dash and the "Ă" give "a_V_a__", and "../x" gives "___x", so a class name
    // cannot add a folder to the path. A missing name becomes "clasa", but an empty one stays
    // empty.
    void numeFisier_data()
    {
        QTest::addColumn<QJsonValue>("clasa");
        QTest::addColumn<QString>("fisier");
        QTest::newRow("blank") << QJsonValue(u"IX A"_s) << u"orar_IX_A.pdf"_s;
        QTest::newRow("diacritics and dash") << QJsonValue(u"a V-a Ă"_s) << u"orar_a_V_a__.pdf"_s;
        QTest::newRow("no name") << QJsonValue() << u"orar_clasa.pdf"_s;
        QTest::newRow("empty name") << QJsonValue(u""_s) << u"orar_.pdf"_s;
        QTest::newRow("slashes") << QJsonValue(u"../x"_s) << u"orar____x.pdf"_s;
    }
    void numeFisier()
    {
        QFETCH(QJsonValue, clasa);
        QFETCH(QString, fisier);
        // Keeps "no name" apart from an empty name, since the two lead to different files.
        const std::optional<QString> nume = clasa.isString() ? std::optional(clasa.toString()) : std::nullopt;
        QCOMPARE(condica::numeFisier(nume), fisier);
    }

    // The school year changes on 1 September: 31 August 2026 still belongs to 2025–2026, the next
    // day to 2026–2027.
    void anScolar_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QString>("text");
        QTest::newRow("March") << QDate(2026, 3, 10) << u"An școlar 2025–2026"_s;
        QTest::newRow("August") << QDate(2026, 8, 31) << u"An școlar 2025–2026"_s;
        QTest::newRow("September") << QDate(2026, 9, 1) << u"An școlar 2026–2027"_s;
        QTest::newRow("October") << QDate(2026, 10, 5) << u"An școlar 2026–2027"_s;
    }
    void anScolar()
    {
        QFETCH(QDate, azi);
        QFETCH(QString, text);
        // The timetable has no slots here, so the school year must be printed even without a grid.
        QVERIFY(asazaOrar(orarDin({}), azi).pageText(1).contains(text));
    }

    // One page: the heading row, one row per range in text order, the cells of each day; two
    // groups in one slot show the first group's discipline; the grid fills the page down to
    // the foot's line.
    void grila()
    {
        // On Tuesday two subjects share 8:00-8:50, and on Thursday the 10:00 slot has a null
        // subject, so its cell stays blank.
        const CondicaOrar orar = orarDin(QJsonObject{
            {u"luni"_s, QJsonArray{slotOrar(u"10:00"_s, u"10:50"_s, u"Istorie"_s), slotOrar(u"8:00"_s, u"8:50"_s, u"Română"_s)}},
            {u"marti"_s, QJsonArray{slotOrar(u"8:00"_s, u"8:50"_s, u"Engleză"_s), slotOrar(u"8:00"_s, u"8:50"_s, u"Franceză"_s)}},
            {u"joi"_s, QJsonArray{slotOrar(u"8:00"_s, u"8:50"_s, u"Istorie"_s), slotOrar(u"10:00"_s, u"10:50"_s, QJsonValue())}}});
        const pdf::LayoutInfo info = asazaOrar(orar);
        QCOMPARE(info.pageCount, 1);
        QVERIFY(info.pageSizes.first().width() > info.pageSizes.first().height());
        const QString text = info.pageText(1);
        QVERIFY2(text.startsWith(u"ORAR — a V-a A"_s), qPrintable(text));
        // The pieces are in reading order, row by row. 10:00 stands before 8:00 because ranges are
        // sorted as text, and "Istorie" is listed twice, for Monday at 10:00 and for Thursday at
        // 8:00.
        const QStringList asteptat{u"Ora"_s, u"Luni"_s, u"Marți"_s, u"Miercuri"_s, u"Joi"_s, u"Vineri"_s,
                                   u"10:00"_s, u"10:50"_s, u"Istorie"_s,
                                   u"8:00"_s, u"8:50"_s, u"Română"_s, u"Engleză"_s, u"Istorie"_s, CondicaOrarPdfService::credit()};
        // Each search starts after the previous find, so the loop checks the order as well as the
        // presence, and the second "Istorie" cannot match the first one again.
        qsizetype de = 0;
        for (const QString &bucata : asteptat) {
            const qsizetype la = text.indexOf(bucata, de);
            QVERIFY2(la >= 0, qPrintable(bucata + u" after "_s + QString::number(de) + u" in\n"_s + text));
            de = la + bucata.size();
        }
        QVERIFY(!text.contains(u"Franceză"_s));
        QVERIFY(CondicaOrarPdfService::credit().contains(u"VERIDAN III"_s));
        const QRectF grila = info.tagged(u"grila"_s).first().rect;
        const QRectF credit = info.tagged(u"credit"_s).first().rect;
        // The credit must end within 34 points of the page's lower edge.
        QVERIFY2(credit.bottom() > info.pageSizes.first().height() - 28 - 6,
                 qPrintable(QString::number(credit.bottom())));
        QVERIFY(grila.bottom() <= credit.top());
        // Two rows of plain text would be far lower than 400 points, so this shows that the rows
        // are stretched.
        QVERIFY(grila.height() > 400);
    }

    // The message depends on the slots and not on the total, which says 3 here. A null class name
    // gives the title "Clasa".
    void faraOre()
    {
        const pdf::LayoutInfo info = asazaOrar(orarDin({}, QJsonValue(), 3));
        QCOMPARE(info.pageCount, 1);
        const QString text = info.pageText(1);
        QVERIFY(text.startsWith(u"ORAR — Clasa"_s));
        QVERIFY(text.contains(u"Orarul nu conține nicio oră."_s));
        QVERIFY(!text.contains(u"Luni"_s));
    }

    // Many ranges still fit one page.
    void multeRanduri()
    {
        // Thirteen ranges, from 7:00 to 19:00, with a subject long enough to press on the width of
        // a cell.
        QJsonArray ore;
        for (int h = 7; h < 20; ++h)
            ore.append(slotOrar(QString::number(h) + u":00"_s, QString::number(h) + u":50"_s,
                                u"Consiliere și dezvoltare personală, grupa avansați"_s));
        const pdf::LayoutInfo info = asazaOrar(orarDin(QJsonObject{{u"luni"_s, ore}, {u"vineri"_s, ore}}));
        QCOMPARE(info.pageCount, 1);
        // Runs the full path to PDF bytes once; the other layout tests stop at the layout.
        QVERIFY(!CondicaOrarPdfService::genereaza(orarDin(QJsonObject{{u"luni"_s, ore}}), QDate(2026, 3, 1)).isEmpty());
    }
};

QTEST_MAIN(TstCondicaOrar)
#include "tst_condica_orar.moc"
