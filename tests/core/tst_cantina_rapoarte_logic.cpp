/*
 * Checks what the reports page does with payers and amounts, by passing fixed records straight to
 * the functions. Four sample payers serve the name, filter and subtitle tests, so the results of
 * each can be read against the same records. The file name and amount tests use values of their
 * own.
 */
#include "core/cantina/cantina_rapoarte_logic.h"
#include "core/cantina/zecimal.h"
#include "support/json_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The records differ on purpose: the second has neither tip nor nr_elevi, the third has a pupil
// count as text and a person's name beside the company's, and the fourth has its kind in small
// letters. Changing one changes what several tests expect.
const QJsonArray kClientiRaport = QJsonDocument::fromJson(R"([
    {"id_client":1,"tip":"PF","nume":"Ionescu","initiala":"C.","prenume":"Andrei","cnp":"1850305041122","nr_elevi":1},
    {"id_client":2,"nume":"Vasilescu","prenume":"Elena","cnp":"2880415041128"},
    {"id_client":3,"tip":"PJ","denumire":"Demo Catering SRL","nume":"Ignorat","cui":"RO998877","nr_elevi":"4"},
    {"id_client":4,"tip":"pj","denumire":"Nu contează","nume":"Ștefan"}])")
                                      .array();

// Reduces a filtered list to its ids, so that one comparison covers both which payers were kept
// and their order.
QList<int> iduriRaport(const QJsonArray &clienti)
{
    QList<int> out;
    for (const QJsonValue &v : clienti)
        out.append(v.toObject().value(u"id_client"_s).toInt());
    return out;
}

} // namespace

// The reports page's plain rules: a payer's name, the picker's local filter and subtitle,
// the file names of the period's reports and the reports' reading of amounts.
class TstCantinaRapoarteLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void payersName()
    {
        QCOMPARE(cantina::_numeClient(kClientiRaport.at(0).toObject()), u"Ionescu C. Andrei"_s);
        QCOMPARE(cantina::_numeClient(kClientiRaport.at(1).toObject()), u"Vasilescu Elena"_s);
        QCOMPARE(cantina::_numeClient(kClientiRaport.at(2).toObject()), u"Demo Catering SRL"_s);
        // Only "PJ" is a company: "pj" is named as a person.
        QCOMPARE(cantina::_numeClient(kClientiRaport.at(3).toObject()), u"Ștefan"_s);
        // A company without a name gives an empty text and doesn't fall back on anything else.
        QCOMPARE(cantina::_numeClient(test_fixture::obj(R"({"tip":"PJ"})")), QString());
    }

    void pickersFilter_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<QList<int>>("iduri");
        // An empty search keeps everyone, and so does one of blanks only, because the text is
        // trimmed first.
        QTest::newRow("empty: all in the server's order") << QString() << QList<int>{1, 2, 3, 4};
        QTest::newRow("blanks only") << u"   "_s << QList<int>{1, 2, 3, 4};
        QTest::newRow("inside the name, any case, trimmed") << u"  ESCU "_s << QList<int>{1, 2};
        // The third payer does hold "Ignorat", but as a company it is searched by the name it is
        // shown with.
        QTest::newRow("the company by its name, not its person's") << u"ignorat"_s << QList<int>{};
        QTest::newRow("part of a CNP") << u"0415"_s << QList<int>{2};
        QTest::newRow("part of a CUI in lower case") << u"ro99"_s << QList<int>{3};
        QTest::newRow("CNP and CUI joined by a blank") << u"1122 "_s << QList<int>{1};
        // Letter case is ignored for Romanian letters too: a small "ș" finds the capital in
        // "Ștefan".
        QTest::newRow("diacritics as typed") << u"ștefan"_s << QList<int>{4};
        QTest::newRow("nothing matches") << u"zzz"_s << QList<int>{};
    }
    void pickersFilter()
    {
        QFETCH(QString, cautare);
        QFETCH(QList<int>, iduri);
        QCOMPARE(iduriRaport(cantina::filtreazaClientiRaport(kClientiRaport, cautare)), iduri);
    }

    void pickersSubtitle()
    {
        // The word stays "elevi" for a single pupil here, unlike in the payers' list, and a
        // missing count is written as 0.
        QCOMPARE(cantina::subtitluClientRaport(kClientiRaport.at(0).toObject()), u"1850305041122 · 1 elevi"_s);
        QCOMPARE(cantina::subtitluClientRaport(kClientiRaport.at(1).toObject()), u"2880415041128 · 0 elevi"_s);
        QCOMPARE(cantina::subtitluClientRaport(kClientiRaport.at(2).toObject()), u"RO998877 · 4 elevi"_s);
        // "pj" is treated as a person, and this record has no CNP, so the text starts with the
        // separator.
        QCOMPARE(cantina::subtitluClientRaport(kClientiRaport.at(3).toObject()), u" · 0 elevi"_s);
    }

    void periodFileNames()
    {
        QCOMPARE(cantina::numeFisierPerioada(u"Registru_incasari_banca_"_s, u"2025-09-01"_s, u"2025-09-30"_s),
                 u"Registru_incasari_banca_2025-09-01_2025-09-30.pdf"_s);
        // A start after the end is named as chosen.
        QCOMPARE(cantina::numeFisierPerioada(u"Intrari_"_s, u"2025-10-05"_s, u"2025-10-01"_s),
                 u"Intrari_2025-10-05_2025-10-01.pdf"_s);
    }

    // Unlike the general reading of typed amounts, which takes a comma, this one refuses it. What
    // can't be read is reported as absent and not as zero.
    void reportsReadAmountsWithAPointOnly_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("citit"); // empty: nothing read
        QTest::newRow("whole number") << QJsonValue(12) << u"12.000"_s;
        QTest::newRow("real") << QJsonValue(2.675) << u"2.675"_s;
        // Blanks around the number are still allowed.
        QTest::newRow("text with blanks") << QJsonValue(u" 7.5 "_s) << u"7.500"_s;
        QTest::newRow("a decimal comma is unreadable") << QJsonValue(u"12,50"_s) << QString();
        QTest::newRow("letters") << QJsonValue(u"abc"_s) << QString();
        QTest::newRow("empty text") << QJsonValue(u""_s) << QString();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("a boolean") << QJsonValue(true) << QString();
    }
    void reportsReadAmountsWithAPointOnly()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, citit);
        // The optional keeps a value that couldn't be read apart from a real zero, which would be
        // written "0.000" and not as an empty text.
        const std::optional<Zecimal> z = Zecimal::dinJsonCuPunct(valoare);
        QCOMPARE(z ? z->text(3) : QString(), citit);
    }
};

QTEST_MAIN(TstCantinaRapoarteLogic)
#include "tst_cantina_rapoarte_logic.moc"
