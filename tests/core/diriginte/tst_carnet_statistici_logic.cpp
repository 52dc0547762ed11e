/*
 * Feeds hand-made JSON and ClassRoom records to the carnet_elev and statistici_diriginte helpers,
 * with no server involved. The record-book helpers turn a pupil or his disciplines into an id,
 * counts, a subtitle and file names. The statistics helpers work in two steps: dinVerificare makes
 * a ClasaRaport from the tutor reply, then completeaza fills the ids it still lacks from the
 * teacher's classes. Unknown values stay as empty optionals between the two steps, which is how
 * the second knows what to fill.
 */
#include "core/diriginte/carnet_elev_logic.h"
#include "core/diriginte/statistici_diriginte.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Makes one entry of the clase list. siiir is a QJsonValue so a test can give the number or its
// text, and an empty nume leaves the key out altogether, which the fallback names need.
QJsonObject clasaStat(const QJsonValue &siiir, const QString &nume, int unitate = 101, int an = 5)
{
    QJsonObject c{{u"clasa_siiir"_s, siiir}, {u"id_unit_sc"_s, unitate}, {u"anull"_s, an}};
    if (!nume.isEmpty())
        c.insert(u"clasa_denumire"_s, nume);
    return c;
}

// The defaults for unit and year equal those of clasaStat, so a test states only the values it
// wants to tell apart.
ClassRoom clasaProfesor(int numar, int judet, int unitate = 101, int an = 5)
{
    ClassRoom c;
    c.numar_clasa = numar;
    c.judet = judet;
    c.id_unit_sc = unitate;
    c.anull = an;
    return c;
}

} // namespace

Q_DECLARE_METATYPE(carnet_elev::Numaratoare)

// The record-book tab's counts and names, and the statistics tab's class and ids.
class TstCarnetStatisticiLogic final : public QObject
{
    Q_OBJECT

private slots:
    void elevId_data()
    {
        QTest::addColumn<QJsonObject>("elev");
        QTest::addColumn<int>("id");
        QTest::newRow("numar") << QJsonObject{{u"id_elevi_siiir"_s, 14}} << 14;
        QTest::newRow("text") << QJsonObject{{u"id_elevi_siiir"_s, u"22"_s}} << 22;
        // 0 is the answer for no usable id: text that is not a number, a missing key and null all
        // give it.
        QTest::newRow("text nenumeric") << QJsonObject{{u"id_elevi_siiir"_s, u"x1"_s}} << 0;
        QTest::newRow("lipsa") << QJsonObject{} << 0;
        QTest::newRow("null") << QJsonObject{{u"id_elevi_siiir"_s, QJsonValue::Null}} << 0;
    }
    void elevId()
    {
        QFETCH(QJsonObject, elev);
        QFETCH(int, id);
        QCOMPARE(carnet_elev::elevId(elev), id);
    }

    // The tab's reading of "motivat": true and 1 excused; the text "1", 0, false and none not.
    void numara()
    {
        const QJsonArray absente{QJsonObject{{u"motivat"_s, true}}, QJsonObject{{u"motivat"_s, 1}},
                                 QJsonObject{{u"motivat"_s, u"1"_s}}, QJsonObject{{u"motivat"_s, 0}},
                                 QJsonObject{{u"motivat"_s, false}}, QJsonObject{}};
        const QJsonArray discipline{QJsonObject{{u"absente"_s, absente}},
                                    QJsonObject{{u"absente"_s, QJsonArray{QJsonObject{{u"motivat"_s, u"true"_s}}}}},
                                    QJsonObject{{u"disciplina"_s, u"Fără absențe"_s}}};
        // The fields are excused, not excused and total. The first discipline gives 2 and 4; the
        // text "true" in the second is not excused either and makes 5; the third has no absente
        // key and adds nothing. 2 and 5 make 7.
        QCOMPARE(carnet_elev::numara(discipline), (carnet_elev::Numaratoare{2, 5, 7}));
        QCOMPARE(carnet_elev::numara({}), (carnet_elev::Numaratoare{}));
    }

    void subtitlu_data()
    {
        QTest::addColumn<QJsonObject>("disciplina");
        QTest::addColumn<QString>("text");
        // The entries are empty records because the subtitle needs only how many notes there are.
        const QJsonArray trei{QJsonObject{}, QJsonObject{}, QJsonObject{}};
        QTest::newRow("doar note") << QJsonObject{{u"note"_s, trei}} << u"3 note"_s;
        // The note count is shown even at 0, while the absence parts are left out when there are
        // none.
        QTest::newRow("nimic") << QJsonObject{} << u"0 note"_s;
        // One excused and two unexcused absences add both parts, set off by two blanks. The word
        // note does not change for a count of 1.
        QTest::newRow("toate") << QJsonObject{{u"note"_s, QJsonArray{QJsonObject{}}},
                                              {u"absente"_s, QJsonArray{QJsonObject{{u"motivat"_s, 1}},
                                                                        QJsonObject{{u"motivat"_s, 0}},
                                                                        QJsonObject{{u"motivat"_s, 0}}}}}
                               << u"1 note  1 mot.  2 nemot."_s;
    }
    void subtitlu()
    {
        QFETCH(QJsonObject, disciplina);
        QFETCH(QString, text);
        QCOMPARE(carnet_elev::subtitluDisciplina(disciplina), text);
    }

    void nume_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("temporar");
        QTest::addColumn<QString>("salvat");
        QTest::newRow("doua cuvinte") << u"Pop Ana"_s << u"carnet_Pop_Ana_20250314_101500.pdf"_s
                                      << u"Carnet_Pop_Ana_20250314_101500.pdf"_s;
        // The temporary name keeps Ț and Ș. The saved name drops them outright and does not turn
        // them into T and S, so Țurcanu Ștefan ends as urcanu_tefan.
        QTest::newRow("diacritice") << u"Țurcanu Ștefan"_s << u"carnet_Țurcanu_Ștefan_20250314_101500.pdf"_s
                                    << u"Carnet_urcanu_tefan_20250314_101500.pdf"_s;
        // In the temporary name each slash, backslash and colon becomes an underscore and the dots
        // stay: A_B_.._x. In the saved name the whole run of backslash, dots and colon becomes one
        // underscore: A_B_x.
        QTest::newRow("slash") << u"A/B\\..:x"_s << u"carnet_A_B_.._x_20250314_101500.pdf"_s
                               << u"Carnet_A_B_x_20250314_101500.pdf"_s;
        // An empty name is no error: its place stays empty between two underscores, and the time
        // still follows.
        QTest::newRow("fara nume") << QString() << u"carnet__20250314_101500.pdf"_s << u"Carnet__20250314_101500.pdf"_s;
    }
    void nume()
    {
        QFETCH(QString, nume);
        QFETCH(QString, temporar);
        QFETCH(QString, salvat);
        // The moment is passed in, so the names can be compared exactly; seconds left out of QTime
        // count as 00, giving 101500.
        const QDateTime cand(QDate(2025, 3, 14), QTime(10, 15));
        QCOMPARE(carnet_elev::numeTemporar(nume, cand), temporar);
        // The saved name is made from a title. Its dash and the blanks around it shrink to a
        // single underscore after Carnet.
        QCOMPARE(carnet_elev::numeSalvare(u"Carnet — "_s + nume, cand), salvat);
    }

    // The class of the tutor check: the chosen one when it is among the classes, else the first.
    void clasaAleasa()
    {
        // The entries differ in unit and year, 101 and 5 against 102 and 6, so these values show
        // which one was used. 5013 is given as text and must still match the number.
        const QJsonObject raspuns{{u"is_diriginte"_s, true},
                                  {u"clasa_siiir"_s, 5011},
                                  {u"clasa_denumire"_s, u"a V-a A"_s},
                                  {u"clase"_s, QJsonArray{clasaStat(5011, u"a V-a A"_s), clasaStat(u"5013"_s, {}, 102, 6)}}};
        auto c = statistici_diriginte::dinVerificare(raspuns, std::nullopt);
        QVERIFY(c);
        QCOMPARE(c->idClasaAleasa, std::optional<int>(5011));
        QCOMPARE(c->siiirClasa, std::optional<QString>(u"5011"_s));
        QCOMPARE(c->numeClasa, u"a V-a A"_s);
        QCOMPARE(c->clase.size(), 2);

        c = statistici_diriginte::dinVerificare(raspuns, 5013);
        QCOMPARE(c->idClasaAleasa, std::optional<int>(5013));
        QCOMPARE(c->siiirClasa, std::optional<QString>(u"5013"_s));
        QCOMPARE(c->idUnitate, std::optional<int>(102));
        QCOMPARE(c->idAnScolar, std::optional<int>(6));
        // A class without a name of its own takes the reply's.
        QCOMPARE(c->numeClasa, u"a V-a A"_s);
        // With no name in the entry or in the reply, the name is built from the class number.
        c = statistici_diriginte::dinVerificare(QJsonObject{{u"is_diriginte"_s, true}, {u"clase"_s, QJsonArray{clasaStat(u"5013"_s, {}, 102, 6)}}},
                                                5013);
        QCOMPARE(c->numeClasa, u"Clasa 5013"_s);

        // A chosen class that is not in the list is no error; the first entry takes its place.
        c = statistici_diriginte::dinVerificare(raspuns, 7777);
        QCOMPARE(c->idClasaAleasa, std::optional<int>(5011));

        // No list: the reply's own class.
        c = statistici_diriginte::dinVerificare(QJsonObject{{u"is_diriginte"_s, true}, {u"clasa_siiir"_s, u"5011"_s},
                                                            {u"id_unit_sc"_s, u"101"_s}},
                                                std::nullopt);
        // Nothing was picked from a list, so idClasaAleasa stays empty, while siiirClasa still
        // holds the class of the report.
        QCOMPARE(c->idClasaAleasa, std::nullopt);
        QCOMPARE(c->siiirClasa, std::optional<QString>(u"5011"_s));
        QCOMPARE(c->idUnitate, std::optional<int>(101));
        QCOMPARE(c->numeClasa, u"Clasa 5011"_s);
        // Nothing at all: no fixed class.
        c = statistici_diriginte::dinVerificare(QJsonObject{{u"is_diriginte"_s, true}}, std::nullopt);
        QCOMPARE(c->siiirClasa, std::nullopt);

        // An empty result means the teacher is no tutor, which differs from the tutor without a
        // fixed class just above. Only a JSON true counts, so the number 1 gives an empty result
        // too.
        QVERIFY(!statistici_diriginte::dinVerificare(QJsonObject{{u"is_diriginte"_s, false}}, std::nullopt));
        QVERIFY(!statistici_diriginte::dinVerificare(QJsonObject{{u"is_diriginte"_s, 1}}, std::nullopt));
    }

    // The county from the teacher's class of the same number, else from his first class.
    void idDinClase()
    {
        statistici_diriginte::ClasaRaport c;
        c.siiirClasa = u"5011"_s;
        c.idAnScolar = 5;
        // The match stands second on purpose: taking the first class would give county 7 and unit
        // 300 instead of 99 and 101. The match also carries year 8, which must not replace the
        // known 5.
        statistici_diriginte::completeaza(c, {clasaProfesor(5012, 7, 300, 9), clasaProfesor(5011, 99, 101, 8)});
        QCOMPARE(c.idJudet, std::optional<int>(99));
        QCOMPARE(c.idUnitate, std::optional<int>(101));
        QCOMPARE(c.idAnScolar, std::optional<int>(5)); // already known: kept

        statistici_diriginte::ClasaRaport faraPereche;
        faraPereche.siiirClasa = u"4000"_s;
        // Without a match only the county is borrowed from the first class. The unit stays empty,
        // since another class's unit says nothing certain about this one.
        statistici_diriginte::completeaza(faraPereche, {clasaProfesor(5012, 7), clasaProfesor(5011, 99)});
        QCOMPARE(faraPereche.idJudet, std::optional<int>(7));
        QCOMPARE(faraPereche.idUnitate, std::nullopt);

        statistici_diriginte::ClasaRaport nicio;
        nicio.siiirClasa = u"5011"_s;
        // An empty class list leaves every id as it was and must not be read for a first class.
        statistici_diriginte::completeaza(nicio, {});
        QCOMPARE(nicio.idJudet, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TstCarnetStatisticiLogic)
#include "tst_carnet_statistici_logic.moc"
