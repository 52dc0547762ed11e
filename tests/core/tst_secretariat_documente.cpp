/*
 * Pins the small rules that prepare a school record for its documents: parsing a registration
 * number, choosing the cnp to send, reading a class id and putting the chosen class name into the
 * record. They are plain functions from text or JSON to a value, so the tests share no state and
 * may run in any order. Input that cannot be read gives an empty optional, a 0 or an unchanged
 * record.
 */
#include "core/secretariat_documente.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace reguli = secretariat_documente;

class TstSecretariatDocumente : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registrationNumberIsAWholeNumberOf64Bits_data()
    {
        QTest::addColumn<QString>("text");
        // The optional keeps "no valid number" apart from a real number, so a caller need not
        // treat some value as special.
        QTest::addColumn<std::optional<qint64>>("nr");
        QTest::newRow("leading zeros") << u"007"_s << std::optional<qint64>(7);
        QTest::newRow("blanks around") << u"  2841 "_s << std::optional<qint64>(2841);
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        QTest::newRow("only blanks") << u"   "_s << std::optional<qint64>();
        QTest::newRow("beyond 32 bits") << u"9000000000"_s << std::optional<qint64>(9000000000LL);
        QTest::newRow("largest") << u"9223372036854775807"_s << std::optional<qint64>(9223372036854775807LL);
        // One more than the largest qint64: it must be refused, not wrapped round to a negative
        // number.
        QTest::newRow("too long for the range") << u"9223372036854775808"_s << std::optional<qint64>();
        QTest::newRow("a sign is not a digit") << u"-5"_s << std::optional<qint64>();
    }
    void registrationNumberIsAWholeNumberOf64Bits()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, nr);
        QCOMPARE(reguli::nrInregistrare(text), nr);
    }

    // The values have 13 digits, far beyond 32 bits, hence the qint64 column. As JSON numbers they
    // still fit exactly in a double.
    void cnpSentFallsBackToCnpThenZero_data()
    {
        QTest::addColumn<QString>("elev");
        QTest::addColumn<qint64>("cnp");
        QTest::newRow("cnp_elev") << uR"({"cnp_elev":"6090315047891","cnp":"5081112043216"})"_s << qint64(6090315047891);
        QTest::newRow("cnp_elev as a number") << uR"({"cnp_elev":6090315047891})"_s << qint64(6090315047891);
        QTest::newRow("without cnp_elev") << uR"({"cnp":"5081112043216"})"_s << qint64(5081112043216);
        // An empty text counts as absent, so the fallback to "cnp" applies as if the key were
        // missing.
        QTest::newRow("empty cnp_elev") << uR"({"cnp_elev":"","cnp":"5081112043216"})"_s << qint64(5081112043216);
        QTest::newRow("neither") << uR"({"nume_prenume":"X"})"_s << qint64(0);
        QTest::newRow("not a number") << uR"({"cnp_elev":"60903-15"})"_s << qint64(0);
    }
    void cnpSentFallsBackToCnpThenZero()
    {
        QFETCH(QString, elev);
        QFETCH(qint64, cnp);
        QCOMPARE(reguli::cnpDeTrimis(test_fixture::obj(elev.toUtf8().constData())), cnp);
    }

    // The id may come as a number or as digits in text; letters and a missing key both give 0.
    void classIdIsAWholeNumber()
    {
        QCOMPARE(reguli::idClasa(test_fixture::obj(R"({"id_clasa_siiir":5011})")), 5011);
        QCOMPARE(reguli::idClasa(test_fixture::obj(R"({"id_clasa_siiir":"5012"})")), 5012);
        QCOMPARE(reguli::idClasa(test_fixture::obj(R"({"id_clasa_siiir":"a"})")), 0);
        QCOMPARE(reguli::idClasa(QJsonObject()), 0);
    }

    void chosenClassNameGoesIntoTheRecord_data()
    {
        QTest::addColumn<QString>("denumire");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("numeClasa");
        const QString record = uR"({"elev":{"nume_clasa":"V A"}})"_s;
        QTest::newRow("replaced, trimmed") << u"  a V-a A  "_s << record << u"a V-a A"_s;
        QTest::newRow("empty name keeps the server's") << QString() << record << u"V A"_s;
        QTest::newRow("blank name keeps the server's") << u"   "_s << record << u"V A"_s;
        // There is no object to write the name into, so the record must come back as it was, and
        // reading a class name from it gives an empty string.
        QTest::newRow("elev is not a map") << u"a V-a A"_s << uR"({"elev":"x"})"_s << QString();
    }
    void chosenClassNameGoesIntoTheRecord()
    {
        QFETCH(QString, denumire);
        QFETCH(QString, record);
        QFETCH(QString, numeClasa);
        const QJsonObject inainte = test_fixture::obj(record.toUtf8().constData());
        const QJsonObject dupa = reguli::aplicaDenumireClasaCompleta(inainte, {{u"denumire_clasa"_s, denumire}});
        QCOMPARE(dupa.value(u"elev"_s).toObject().value(u"nume_clasa"_s).toString(), numeClasa);
        // Compares the whole record, to show that nothing was added or replaced when "elev" is not
        // an object.
        if (!inainte.value(u"elev"_s).isObject())
            QCOMPARE(dupa, inainte);
    }
};

QTEST_GUILESS_MAIN(TstSecretariatDocumente)
#include "tst_secretariat_documente.moc"
