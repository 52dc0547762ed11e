/*
 * Checks the reading, formatting and saving of two kinds of record: BazaProprieElev, a pupil's
 * register entry, and the discipline templates with their summaries. JSON goes in through
 * fromJson, and the tests compare the fields, the display texts built from them, or the exact
 * bytes of the save payload. Unreadable ids become 0 instead of failing the record, whereas a
 * discipline list of the wrong shape throws an AppError. Reading sorts a template's items by their
 * order number, while saving numbers them afresh from their place in the list.
 */
#include "models/template_discipline_model.h"
#include "models/transcript_models.h"
#include "platform/system/app_error.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
using test_fixture::obj;
} // namespace

class TstBazaProprieTemplate final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bazaProprieReadsItsOwnRules()
    {
        // The id comes as text and the cnp as a number too large for 32 bits; both must read as
        // integers. The optional names are trimmed and a blank one becomes none, so "  " gives no
        // initial and " MARIA " gives "MARIA", while nume keeps its blanks.
        const BazaProprieElev e = BazaProprieElev::fromJson(obj(R"({"id_baza":"17","cnp":5090101401001,
            "nume":" POP ","initiala_tatalui":"  ","prenume1":"ANA","prenume2":" MARIA ","prenume3":"",
            "data_nasterii":"0000-00-00","localitate_nasterii":null,"id_user":4})"));
        QCOMPARE(e.idBaza, 17);
        QCOMPARE(e.cnp, 5090101401001LL);
        QCOMPARE(e.nume, u" POP "_s); // kept as it came
        QVERIFY(!e.initialaTatalui);
        QCOMPARE(e.prenume2, std::optional<QString>(u"MARIA"_s));
        QVERIFY(!e.prenume3);
        QCOMPARE(e.dataNasterii, std::optional<QString>(u"0000-00-00"_s)); // no zero-date test here
        QVERIFY(!e.localitateNasterii);
        // Text without digits gives id 0, and so does an absent cnp, so 0 has to be treated as "no
        // number" by whoever uses these fields.
        QCOMPARE(BazaProprieElev::fromJson(obj(R"({"id_baza":"x","cnp":12.5})")).idBaza, 0);
        QCOMPARE(BazaProprieElev::fromJson(obj(R"({})")).cnp, 0);
    }

    // Each stored field comes from its own key, whatever order the server writes them in.
    void bazaProprieReadsEachFieldFromItsKey()
    {
        // Every value is different, so two swapped fields cannot pass unnoticed. prenume2 and
        // data_nasterii are left out on purpose and must read as none, and the unknown alt_camp
        // must be ignored.
        const BazaProprieElev e = BazaProprieElev::fromJson(obj(R"({"domeniu":"D","specializare_calificare":"S",
            "profil":"R","filiera":"F","pagina":"P","numarul":"N","volumul":"V","nationalitate":"RO",
            "localitate_nasterii":"Iasi","prenume3":"C","prenume1":"A","initiala_tatalui":"T","nume":"X",
            "cnp":"5090101401001","id_baza":3,"alt_camp":"nimic"})"));
        QCOMPARE(e.idBaza, 3);
        QCOMPARE(e.cnp, 5090101401001LL);
        QCOMPARE(e.nume, u"X"_s);
        QCOMPARE(e.prenume1, u"A"_s);
        // The optional fields are paired with their expected text so that one loop can check them.
        // fromUtf16 without a length reads up to the terminating zero of each literal.
        const std::pair<std::optional<QString>, const char16_t *> campuri[] = {
            {e.initialaTatalui, u"T"}, {e.prenume3, u"C"},        {e.localitateNasterii, u"Iasi"},
            {e.nationalitate, u"RO"},  {e.volumul, u"V"},         {e.numarul, u"N"},
            {e.pagina, u"P"},          {e.filiera, u"F"},         {e.profil, u"R"},
            {e.specializareCalificare, u"S"}, {e.domeniu, u"D"},
        };
        for (const auto &[camp, asteptat] : campuri)
            QCOMPARE(camp, std::optional<QString>(QString::fromUtf16(asteptat)));
        QVERIFY(!e.prenume2);
        QVERIFY(!e.dataNasterii);
    }

    void numeComplet_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("nume");
        QTest::newRow("initial gets its point") << QByteArray(R"({"nume":"X","initiala_tatalui":"T","prenume1":"Y","prenume2":"Z"})") << u"X T. Y Z"_s;
        QTest::newRow("no second point") << QByteArray(R"({"nume":"X","initiala_tatalui":"T.","prenume1":"Y"})") << u"X T. Y"_s;
        QTest::newRow("no initial, no other names") << QByteArray(R"({"nume":"X","prenume1":"Y"})") << u"X Y"_s;
        // nume keeps its blanks when read, so numeComplet itself has to drop a blank part;
        // otherwise the result would begin with spaces.
        QTest::newRow("blank parts dropped") << QByteArray(R"({"nume":"  ","prenume1":"Y","prenume3":"W"})") << u"Y W"_s;
    }
    void numeComplet()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, nume);
        QCOMPARE(BazaProprieElev::fromJson(obj(json.constData())).numeComplet(), nume);
    }

    void matricolSiNastere_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("matricol");
        QTest::addColumn<QString>("nastere");
        // The date's three parts are turned round, 2010-03-07 to 07-03-2010, and the place follows
        // after a comma.
        QTest::newRow("all") << QByteArray(R"({"volumul":"2","numarul":"41","pagina":"12","data_nasterii":"2010-03-07","localitate_nasterii":"Iași"})")
                             << u"2/41/12"_s << u"07-03-2010, Iași"_s;
        // A missing part takes its slash with it: volume 3 and page 12 give "3/12", not "3//12".
        QTest::newRow("volume and page") << QByteArray(R"({"volumul":"3","pagina":"12"})") << u"3/12"_s << u""_s;
        // There are no dashes to split at, so the text is shown as it came.
        QTest::newRow("date not in three parts") << QByteArray(R"({"data_nasterii":"7 martie 2010"})") << u""_s
                                                 << u"7 martie 2010"_s;
        QTest::newRow("place only") << QByteArray(R"({"localitate_nasterii":"Iași"})") << u""_s << u"Iași"_s;
    }
    void matricolSiNastere()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, matricol);
        QFETCH(QString, nastere);
        const BazaProprieElev e = BazaProprieElev::fromJson(obj(json.constData()));
        QCOMPARE(e.matricolFormatat(), matricol);
        QCOMPARE(e.dataSiLoculNasterii(), nastere);
    }

    void summaryReadsLeniently_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("nivel");
        QTest::newRow("text id") << QByteArray(R"({"id_template":"15","nivel":"lic"})") << 15 << int(NivelFM::lic);
        QTest::newRow("number id") << QByteArray(R"({"id_template":15,"nivel":"primar"})") << 15 << int(NivelFM::primar);
        // Level names are matched by exact case: "PRIMAR" is not "primar" and falls back to gim,
        // as the empty text does in the next row.
        QTest::newRow("not a number") << QByteArray(R"({"id_template":"abc","nivel":"PRIMAR"})") << 0 << int(NivelFM::gim);
        // A fractional id is not cut down to 15; it counts as unreadable and gives 0.
        QTest::newRow("decimal") << QByteArray(R"({"id_template":15.5,"nivel":""})") << 0 << int(NivelFM::gim);
        QTest::newRow("missing") << QByteArray(R"({"nivel":"combinat"})") << 0 << int(NivelFM::combinat);
    }
    void summaryReadsLeniently()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        QFETCH(int, nivel);
        const TemplateDisciplineSummary s = TemplateDisciplineSummary::fromJson(obj(json.constData()));
        QCOMPARE(s.idTemplate, id);
        QCOMPARE(int(s.nivel), nivel);
        QVERIFY(!s.dataModificare);
    }

    void templateSortsAndDropsBlankItems()
    {
        // The items come as 3, 1, 2 and "2". The blank one with order 2 is dropped and the text
        // "2" sorts as a number, which leaves Română, Matematică, Fizică. " Fizică " is also
        // trimmed.
        const TemplateDiscipline t = TemplateDiscipline::fromJson(obj(R"({"id_template":9,"denumire":"G","nivel":"gim",
            "discipline":[{"ordine":3,"disciplina":" Fizică "},{"ordine":1,"disciplina":"Română"},
                          {"ordine":2,"disciplina":"   "},{"ordine":"2","disciplina":"Matematică"}],"data_creare":"2025-01-01"})"));
        QCOMPARE(t.discipline.size(), 3);
        QCOMPARE(t.discipline[0].disciplina, u"Română"_s);
        QCOMPARE(t.discipline[1].disciplina, u"Matematică"_s);
        QCOMPARE(t.discipline[2].disciplina, u"Fizică"_s);
        QCOMPARE(t.dataCreare, std::optional<QString>(u"2025-01-01"_s));
        QVERIFY(TemplateDiscipline::fromJson(obj(R"({"id_template":1})")).discipline.isEmpty());

        // The copy takes the new name, the same level and the same items, but its id is 0, so it
        // no longer refers to template 9.
        const TemplateDiscipline copie = t.copyWith(u"G (copie)"_s);
        QCOMPARE(copie.idTemplate, 0);
        QCOMPARE(copie.denumire, u"G (copie)"_s);
        QCOMPARE(int(copie.nivel), int(NivelFM::gim));
        QCOMPARE(copie.discipline.size(), 3);
    }

    void templateFailsOnWrongShapes_data()
    {
        QTest::addColumn<QByteArray>("json");
        // An absent list reads as empty, as the test above shows, but a list key holding another
        // kind fails the template.
        QTest::newRow("not a list") << QByteArray(R"({"discipline":{}})");
        QTest::newRow("element not an object") << QByteArray(R"({"discipline":["Română"]})");
    }
    void templateFailsOnWrongShapes()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(AppError, TemplateDiscipline::fromJson(obj(json.constData())));
    }

    void savePayloadNumbersByPlace()
    {
        TemplateDiscipline t;
        t.denumire = u"  Liceu  "_s;
        t.nivel = NivelFM::lic;
        // The stored numbers 7, 2 and 1 are ignored. Places are counted before blank items are
        // dropped, so Română gets 1, the blank one uses up 2 and Matematică gets 3. Names are
        // trimmed on the way out, the template's own included.
        t.discipline = {{7, u"Română"_s}, {2, u" "_s}, {1, u" Matematică "_s}};
        // The bytes, since the keys go in a fixed order: a new template has no id.
        QCOMPARE(t.toSavePayload().scrie(),
                 (R"({"denumire":"Liceu","nivel":"lic","discipline":[{"ordine":1,"disciplina":"Română"},)"
                  R"({"ordine":3,"disciplina":"Matematică"}]})"_ba));
        // With an id set, id_template is written first. The single item stored with order 5 is
        // sent as 1.
        t.idTemplate = 12;
        t.discipline = {{5, u"Istorie"_s}};
        QCOMPARE(t.toSavePayload().scrie(),
                 (R"({"id_template":12,"denumire":"Liceu","nivel":"lic","discipline":[{"ordine":1,"disciplina":"Istorie"}]})"_ba));
        // An item written by itself keeps its stored order, 4 here; numbering by place belongs to
        // toSavePayload.
        QCOMPARE((TemplateDisciplinaItem{4, u"Fizică"_s}.toJson().scrie()), R"({"ordine":4,"disciplina":"Fizică"})"_ba);
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TstBazaProprieTemplate)
#include "tst_baza_proprie_template.moc"
