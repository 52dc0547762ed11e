/*
 * Feeds hand-written JSON rows to the cadre_clase functions and compares what they return, from
 * ids and duplicates to file names and mail entries. Qt Test runs a slot once for each row of the
 * table filled by its _data twin, so a new case is usually one more newRow. QFETCH finds columns
 * by name, and its type must agree with addColumn. The slots share no state, so none depends on
 * another having run.
 */
#include "core/cadre_clase/cadre_clase_logic.h"
#include "support/json_fixture.h"

#include <QTest>

using namespace Qt::StringLiterals;

// What the teachers-per-class screen decides without a window.
class TstCadreClaseLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whole numbers and digit text give an id; 0 stands for no usable id. 2.5 is not cut down to 2
    // and true does not become 1, so neither passes for somebody's id.
    void readsIdsLeniently_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<int>("asteptat");
        QTest::newRow("integer") << QJsonValue(12) << 12;
        QTest::newRow("text") << QJsonValue(u"7"_s) << 7;
        QTest::newRow("fraction") << QJsonValue(2.5) << 0;
        QTest::newRow("word") << QJsonValue(u"da"_s) << 0;
        // Undefined is what QJsonObject::value() returns for an absent key, so ai() can take the
        // result of a lookup directly.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
        QTest::newRow("true") << QJsonValue(true) << 0;
    }
    void readsIdsLeniently()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(int, asteptat);
        QCOMPARE(cadre_clase::ai(valoare), asteptat);
    }

    // Names typed without diacritics, in other case, with extra blanks, match the stored ones.
    void namesakes_data()
    {
        QTest::addColumn<QString>("numele");
        QTest::addColumn<QString>("prenumele");
        QTest::addColumn<int>("gasite");
        // The stored Ş has a cedilla (U+015E), while the Ș typed in the next row has a comma below
        // (U+0218). They are different characters, yet both must match.
        QTest::newRow("cedilla stored, typed plain") << u"stefanescu"_s << u" Mihai "_s << 1;
        QTest::newRow("comma-below typed") << u"ȘTEFĂNESCU"_s << u"MIHAI"_s << 1;
        QTest::newRow("double blank in a compound name") << u"Popa"_s << u"Ana  Maria"_s << 1;
        QTest::newRow("two namesakes") << u"popa"_s << u"ion"_s << 2;
        QTest::newRow("another first name") << u"Popa"_s << u"Ioana"_s << 0;
    }
    void namesakes()
    {
        QFETCH(QString, numele);
        QFETCH(QString, prenumele);
        QFETCH(int, gasite);
        // Records 2 and 3 differ only in letter case and CNP, so a search for popa ion has to
        // return both of them.
        const QJsonArray rezultate{
            test_fixture::obj(R"({"id_cadre":1,"NUMELE":"ŞTEFĂNESCU","PRENUMELE":"MIHAI","cnp":"1790509041047"})"),
            test_fixture::obj(R"({"id_cadre":2,"NUMELE":"POPA","PRENUMELE":"ION","cnp":"1750314041014"})"),
            test_fixture::obj(R"({"id_cadre":3,"NUMELE":"Popa","PRENUMELE":"Ion","cnp":"1821123041039"})"),
            test_fixture::obj(R"({"id_cadre":4,"NUMELE":"POPA","PRENUMELE":"ANA MARIA","cnp":"2850130041058"})")};
        QCOMPARE(cadre_clase::duplicateNume(rezultate, numele, prenumele).size(), gasite);
    }

    void cnpDuplicateIsExact()
    {
        // The second stored value is the first with a 5 appended, and the last query is the first
        // without its final digit. Together they rule out matching by prefix in either direction.
        const QJsonArray rezultate{test_fixture::obj(R"({"id_cadre":1,"cnp":"1750314041014"})"),
                                   test_fixture::obj(R"({"id_cadre":2,"cnp":"17503140410145"})")};
        QCOMPARE(cadre_clase::duplicateCnp(rezultate, u"1750314041014"_s).size(), 1);
        QVERIFY(cadre_clase::duplicateCnp(rezultate, u"175031404101"_s).isEmpty());
    }

    void leftListRows_data()
    {
        QTest::addColumn<QJsonObject>("cadru");
        QTest::addColumn<bool>("modAsociati");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("subtitlu");
        // The class count and the tutor mark come before the CNP; with no classes the short form
        // is used, which has a colon after CNP. The uneven blanks around the last dot belong to
        // the expected text.
        QTest::newRow("associated tutor") << test_fixture::obj(R"({"numele_prenumele":"POPA ION","cnp":"1","nr_clase":2,"e_diriginte":1})")
                                          << true << u"POPA ION"_s << u"2 clase · diriginte  ·  CNP 1"_s;
        QTest::newRow("no classes") << test_fixture::obj(R"({"numele_prenumele":"POPA ION","cnp":"1","nr_clase":0})") << true
                                    << u"POPA ION"_s << u"CNP: 1"_s;
        QTest::newRow("search row never counts") << test_fixture::obj(R"({"NUMELE":"POPA","PRENUMELE":"ION","cnp":"1","nr_clase":3})")
                                                 << false << u"POPA ION"_s << u"CNP: 1"_s;
    }
    void leftListRows()
    {
        QFETCH(QJsonObject, cadru);
        QFETCH(bool, modAsociati);
        QFETCH(QString, titlu);
        QFETCH(QString, subtitlu);
        QCOMPARE(cadre_clase::titluCadru(cadru), titlu);
        QCOMPARE(cadre_clase::subtitluCadru(cadru, modAsociati), subtitlu);
    }

    void mailOptionLocksCnpOff()
    {
        // Switching sending on clears cuCnp and locks it; switching it off only removes the lock,
        // so the CNP does not come back into the report by itself.
        cadre_clase::OptiuniRaport o;
        QVERIFY(o.cuCnp && o.poateConfirma());
        o.setTrimite(true);
        QVERIFY(!o.cuCnp && o.cnpBlocat());
        o.setTrimite(false);
        QVERIFY(!o.cuCnp && !o.cnpBlocat()); // unlocked, still off
        QCOMPARE(cadre_clase::numeFisierRaport(o.cuCnp, 1767225600123), u"cadre_pe_clase_fara_cnp_1767225600123.pdf"_s);
        QCOMPARE(cadre_clase::numeFisierRaport(true, 5), u"cadre_pe_clase_cu_cnp_5.pdf"_s);
        // Sending is already off here, so with opening off too the options can no longer be
        // confirmed.
        o.deschide = false;
        QVERIFY(!o.poateConfirma());
    }

    void attachmentNames_data()
    {
        QTest::addColumn<QString>("clasa");
        QTest::addColumn<QString>("nume");
        QTest::newRow("blanks and hyphen") << u"a V-a A"_s << u"cadre_pe_clase_fara_cnp_a_V_a_A.pdf"_s;
        // A run of characters other than plain letters and digits becomes one underscore: the
        // blank and the Ș merge into one, ț gives another, and the dot with its blank a third.
        QTest::newRow("diacritics and dots") << u"a IX-a Științe. 2"_s << u"cadre_pe_clase_fara_cnp_a_IX_a_tiin_e_2.pdf"_s;
    }
    void attachmentNames()
    {
        QFETCH(QString, clasa);
        QFETCH(QString, nume);
        QCOMPARE(cadre_clase::numeAtasament(clasa), nume);
    }

    // Each class's tutor, address and the reason it cannot be sent.
    void reviewProblems()
    {
        // Class 11 comes in two rows, so six rows give five entries, in order of first appearance.
        // The row with e_diriginte set supplies the id looked up among the recipients.
        const QJsonArray randuri{
            test_fixture::obj(R"({"id_clasa":11,"denumire_reala":"a V-a A","e_diriginte":1,"id_cadre":201,"nume_prenume":"POPA ION"})"),
            test_fixture::obj(R"({"id_clasa":12,"denumire_reala":" ","denumire_afisata":"VI A","e_diriginte":0,"id_cadre":202})"),
            test_fixture::obj(R"({"id_clasa":11,"denumire_reala":"a V-a A","e_diriginte":0,"id_cadre":203})"),
            test_fixture::obj(R"({"id_clasa":13,"denumire_reala":"a II-a B","e_diriginte":1,"id_cadre":204,"nume_prenume":"X"})"),
            test_fixture::obj(R"({"id_clasa":14,"denumire_reala":"a VII-a C","e_diriginte":"1","id_cadre":205,"nume_prenume":"Y"})"),
            test_fixture::obj(R"({"id_clasa":15,"denumire_reala":"a VIII-a","e_diriginte":1,"id_cadre":206,"nume_prenume":"Z"})")};
        const QJsonObject dest = test_fixture::obj(R"({"destinatari":[
            {"id_cadre":201,"email":" popa@demo.ro ","email_valid":1},
            {"id_cadre":204,"email":"x@demo","email_valid":0},
            {"id_cadre":205,"email":"","email_valid":0},
            {"id_cadre":"201","email":"popa.ion@demo.ro","email_valid":"1"}],"unitate":""})");
        const QList<cadre_clase::IntrareTrimitere> intrari = cadre_clase::intrariTrimitere(randuri, dest);
        QCOMPARE(intrari.size(), 5);
        QCOMPARE(intrari[0].clasa, u"a V-a A"_s);
        QCOMPARE(intrari[0].randuri.size(), 2);
        QCOMPARE(intrari[0].email, u"popa.ion@demo.ro"_s); // the later entry of one id wins
        QVERIFY(!intrari[0].problema && intrari[0].bifat);
        QCOMPARE(intrari[1].clasa, u"VI A"_s);
        QCOMPARE(intrari[1].diriginte, u"—"_s);
        QCOMPARE(intrari[1].problema, u"clasa nu are diriginte marcat"_s);
        QCOMPARE(intrari[2].problema, u"email invalid: x@demo"_s);
        // Class 14 marks its tutor with the text "1". Getting the message about the email, not the
        // one about no tutor, shows that the text form counts too.
        QCOMPARE(intrari[3].problema, u"dirigintele nu are email declarat"_s);
        QCOMPARE(intrari[4].problema, u"dirigintele nu are email declarat"_s); // not among the recipients
        QVERIFY(!intrari[1].bifat && !intrari[2].bifat);
        QCOMPARE(cadre_clase::unitateDin(dest, u"Școala din sesiune"_s), u"Școala din sesiune"_s);
        QVERIFY(cadre_clase::subiectImplicit(u"Școala Demo"_s, u"2025/2026"_s)
                == u"Cadrele didactice care predau la clasă — Școala Demo, anul școlar 2025/2026"_s);
        QVERIFY(cadre_clase::corpImplicit(u"Școala Demo"_s, u"2025/2026"_s).endsWith(u"Secretariatul Școala Demo"_s));
    }
};

// The Q_OBJECT class is declared in a .cpp, so the moc output has to be included after it;
// otherwise its meta-object would not be linked.
QTEST_MAIN(TstCadreClaseLogic)
#include "tst_cadre_clase_logic.moc"
