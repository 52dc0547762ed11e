/*
 * Turns small JSON replies into UserSession objects through fromVeridan3, fromCadre and fromElev
 * and compares the resulting fields, then checks the county table that supplies names the reply
 * leaves out. The table-driven tests come in pairs: a _data slot adds named rows, and the slot
 * without the suffix runs once per row and fetches the columns by name and type. The county code
 * is passed beside the reply and is not read from it. The tests keep no shared state, so their
 * order does not matter.
 */
#include "core/sesiune/judete.h"
#include "core/sesiune/user_session.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject parse(const QByteArray &text)
{
    // Text that is not valid JSON, or whose top level is not an object, gives an empty object and
    // no error. A typo in a test's JSON therefore shows up as default values in the session.
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TstUserSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toIntReadsTheValuesText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("number") << QByteArray("12") << 12;
        QTest::newRow("text") << QByteArray(R"("12")") << 12;
        // The JSON reader gives the number 12.0 as 12; its text form is then "12".
        QTest::newRow("real number with no fraction") << QByteArray("12.0") << 12;
        // Unlike the number 12.0, this text keeps its point, and text with a point is not read as
        // a whole number, so the result is 0 and not 12.
        QTest::newRow("text of a real") << QByteArray(R"("12.0")") << 0;
        // A fraction is refused, not cut down to 12.
        QTest::newRow("fraction") << QByteArray("12.5") << 0;
        QTest::newRow("negative") << QByteArray("-3") << -3;
        QTest::newRow("letters") << QByteArray(R"("abc")") << 0;
        QTest::newRow("true") << QByteArray("true") << 0;
        QTest::newRow("null") << QByteArray("null") << 0;
    }
    void toIntReadsTheValuesText()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // A JSON document needs an array or an object at its top level, so the bare value is
        // wrapped and taken out again: 12 becomes [12], whose first element is 12.
        const QJsonValue v = QJsonDocument::fromJson("[" + value + "]").array().first();
        QCOMPARE(UserSession::_toInt(v), expected);
        // Undefined is what a lookup of an absent key returns. It cannot be written as JSON text,
        // so it is checked here and not as a row.
        QCOMPARE(UserSession::_toInt(QJsonValue(QJsonValue::Undefined)), 0);
    }

    void veridan3ReadsTheUserRecord()
    {
        // The token beside "user" must win over the one inside it. The ids come once as text
        // ("101") and once as a number (99), and both must end as integers.
        const UserSession s = UserSession::fromVeridan3(
            parse(R"({"token":"T","user":{"id_unitate":"101","judet_id":99,"utilizator":"secretar","nume":"Pop",
                      "prenume":"Ana","nume_prenume":"Pop Ana","unitate_nume":"Școala 1","id_an_scolar":5,
                      "mod":"cantina","token":"not this one"}})"),
            u"dd"_s);
        QCOMPARE(s.idUnitate, 101);
        QCOMPARE(s.judetCod, u"dd"_s);
        // The record has no judet_denumire, so the name is looked up by the code "dd".
        QCOMPARE(s.judetDenumire, u"DEMO (testare)"_s);
        QCOMPARE(s.idJudet, 99);
        QCOMPARE(s.utilizator, u"secretar"_s);
        QCOMPARE(s.numePrenume, u"Pop Ana"_s);
        QCOMPARE(s.nume, u"Pop"_s);
        QCOMPARE(s.prenume, u"Ana"_s);
        QCOMPARE(s.unitateNume, u"Școala 1"_s);
        QCOMPARE(s.token, u"T"_s);
        QCOMPARE(s.idAnScolar, 5);
        QCOMPARE(s.userType, UserType::veridan3);
        QCOMPARE(s.mod, Veridan3Mod::cantina);
    }

    void veridan3CountyName_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("cod");
        QTest::addColumn<QString>("expected");
        QTest::newRow("from the reply") << QByteArray(R"({"judet_denumire":"Bacău ISJ"})") << u"bc"_s
                                        << u"Bacău ISJ"_s;
        // An empty name counts as missing; otherwise the session would show a blank county.
        QTest::newRow("empty: from the table") << QByteArray(R"({"judet_denumire":""})") << u"bc"_s << u"Bacău"_s;
        QTest::newRow("absent: from the table") << QByteArray("{}") << u"bc"_s << u"Bacău"_s;
        // A code the table does not hold still gives something to show: "xz" becomes "XZ".
        QTest::newRow("unknown code in capitals") << QByteArray("{}") << u"xz"_s << u"XZ"_s;
    }
    void veridan3CountyName()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, cod);
        QFETCH(QString, expected);
        QCOMPARE(UserSession::fromVeridan3(parse(data), cod).judetDenumire, expected);
    }

    void modesFromTheWire_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<Veridan3Mod>("mod");
        QTest::newRow("catalog") << u"catalog"_s << Veridan3Mod::catalog;
        QTest::newRow("biblioteca") << u"biblioteca"_s << Veridan3Mod::biblioteca;
        QTest::newRow("mru") << u"mru"_s << Veridan3Mod::mru;
        QTest::newRow("contabilitate") << u"contabilitate"_s << Veridan3Mod::contabilitate;
        QTest::newRow("isj_admin") << u"isj_admin"_s << Veridan3Mod::isjAdmin;
        // The match is exact, and a word that is not recognised falls back to secretar without an
        // error.
        QTest::newRow("isjAdmin is not the wire word") << u"isjAdmin"_s << Veridan3Mod::secretar;
        QTest::newRow("absent") << QString() << Veridan3Mod::secretar;
        QTest::newRow("capitals") << u"Catalog"_s << Veridan3Mod::secretar;
    }
    void modesFromTheWire()
    {
        QFETCH(QString, word);
        QFETCH(Veridan3Mod, mod);
        QJsonObject data;
        // A null word stands for a reply without the key. Inserting it would send an empty string,
        // which is a different case.
        if (!word.isNull())
            data.insert(u"mod"_s, word);
        QCOMPARE(UserSession::fromVeridan3(data, u"dd"_s).mod, mod);
    }

    void cnpAccounts_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("numePrenume");
        QTest::addColumn<int>("idUnitate");
        // The ready-made full name wins, so "X" must not appear in the result.
        QTest::newRow("nume_prenume") << QByteArray(R"({"nume_prenume":"Ion Ana","nume":"X","id_unitate":7})")
                                      << u"Ion Ana"_s << 7;
        QTest::newRow("joined names") << QByteArray(R"({"nume":"Ion","prenume":"Ana","id_unit_sc":"8"})")
                                      << u"Ion Ana"_s << 8;
        // With one part missing, no blank may be left after "Ion".
        QTest::newRow("last name only") << QByteArray(R"({"nume":"Ion"})") << u"Ion"_s << 0;
        QTest::newRow("no names") << QByteArray("{}") << QString() << 0;
        QTest::newRow("id_unitate first") << QByteArray(R"({"id_unitate":3,"id_unit_sc":8})") << QString() << 3;
        QTest::newRow("id as text of a real") << QByteArray(R"({"id_unit_sc":"12.0"})") << QString() << 0;
    }
    void cnpAccounts()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, numePrenume);
        QFETCH(int, idUnitate);
        // Both account kinds run on the same rows, so their readers must agree on everything
        // compared here except userType.
        for (const bool elev : {false, true}) {
            const QJsonObject record = parse(data);
            const QJsonObject reply{{u"token"_s, u"T"_s}, {u"user"_s, record}};
            const UserSession s = elev ? UserSession::fromElev(reply, u"bc"_s) : UserSession::fromCadre(reply, u"bc"_s);
            QCOMPARE(s.numePrenume, numePrenume);
            QCOMPARE(s.idUnitate, idUnitate);
            QCOMPARE(s.token, u"T"_s);
            QCOMPARE(s.judetDenumire, u"Bacău"_s);
            QCOMPARE(s.userType, elev ? UserType::elev : UserType::cadre);
            QCOMPARE(s.mod, Veridan3Mod::secretar);
            // The separate name parts stay empty even where the record has them: "Ion" and "Ana"
            // reach the session only joined, in numePrenume.
            QVERIFY(s.nume.isEmpty() && s.prenume.isEmpty() && s.unitateNume.isEmpty());
        }
    }

    void withoutUserEverythingComesFromData()
    {
        const UserSession s = UserSession::fromCadre(
            parse(R"({"token":"T","cnp":"2810309044566","judet_id":"99","id_an_scolar":4})"), u"dd"_s);
        // These accounts have no utilizator key here; the cnp value fills that field.
        QCOMPARE(s.utilizator, u"2810309044566"_s);
        QCOMPARE(s.idJudet, 99);
        QCOMPARE(s.idAnScolar, 4);
        QCOMPARE(s.token, u"T"_s);
    }

    void countyTable()
    {
        const QList<Judet> &table = judete();
        QCOMPARE(table.size(), 44);
        // Strictly rising codes prove both the sort order and that no code occurs twice.
        for (qsizetype i = 1; i < table.size(); ++i)
            QVERIFY2(table[i - 1].cod < table[i].cod, qPrintable(table[i].cod));
        QCOMPARE(table.first().cod, u"ab"_s);
        QCOMPARE(table.last().cod, u"vs"_s);
        QSet<int> ids;
        for (const Judet &j : table)
            ids.insert(j.id);
        // As many distinct ids as rows means that no two counties share an id.
        QCOMPARE(ids.size(), 44);
        QCOMPARE(judetDenumire(u"dd"_s), u"DEMO (testare)"_s);
        QCOMPARE(judetDenumire(u"ss"_s), u"Sport"_s);
        QCOMPARE(judetDenumire(u"b"_s), u"București"_s);
        QCOMPARE(judetDenumire(u"bn"_s), u"Bistrița-Năsăud"_s);
        QCOMPARE(judetDenumire(u"BC"_s), u"BC"_s);   // exact code only
        QCOMPARE(judetDenumire(QString()), QString());
        // Returns a copy of the row with exactly this code, which must be one the table holds.
        const auto row = [&](const QString &cod) {
            return *std::find_if(table.cbegin(), table.cend(), [&](const Judet &j) { return j.cod == cod; });
        };
        QCOMPARE(row(u"dd"_s).id, 99);
        QCOMPARE(row(u"ss"_s).id, 98);
        QCOMPARE(row(u"b"_s).id, 40);
        QCOMPARE(row(u"vn"_s).id, 41);
    }
};

QTEST_GUILESS_MAIN(TstUserSession)
#include "tst_user_session.moc"
