#include "core/api/api_admin.h"
#include "core/api/api_cadre_clase.h"
#include "core/api/api_condica.h"
#include "core/api/api_conturi.h"
#include "core/api/api_corespondenta.h"
#include "core/api/api_foi_matricole.h"
#include "core/api/api_rapoarte.h"
#include "core/api_service.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/ceas.h"
#include "core/elev/elev_api_provider.h"
#include "models/elev_models.h"
#include "support/demo_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The secretary's side of the unit: its reports, transcripts, catalogue administration, the
// staff's class links and the announcements to the classes.
class ApiScoalaDemo final : public ApiConturi,
                            public ApiRapoarte,
                            public ApiFoiMatricole,
                            public ApiAdmin,
                            public ApiCadreClase,
                            public ApiCondica,
                            public ApiCorespondenta
{
public:
    explicit ApiScoalaDemo(QString base) : ApiCore(std::move(base)) {}
};

constexpr int kAn = 5;
constexpr int kJudet = 99;
constexpr int kUnitate = 101;
constexpr int kClasa = 5011;   // "a V-a A": the demo teacher teaches it and leads it as form tutor
constexpr int kIdClasa = 11;   // its id in the unit's own lists
const QString kProfesor = u"2810309044566"_s;
const QString kAna = u"6090315047891"_s;   // the demo pupil, id 1

struct ElevDemo
{
    int id;
    QString cnp;
};
const ElevDemo kElevAna{1, kAna};
const ElevDemo kElevMatei{2, u"5081112043216"_s};

QJsonObject cuCheia(const QJsonArray &lista, const QString &cheie, const QJsonValue &valoare)
{
    for (const QJsonValue &v : lista)
        if (v.toObject().value(cheie).toVariant() == valoare.toVariant())
            return v.toObject();
    return {};
}

} // namespace

Q_DECLARE_METATYPE(ElevDemo)

// One record written through one module's operations and read back through every other module
// that shows it: the stand-in keeps the school's pupils, grades and absences once.
class TestInregistrariComune final : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;
    std::unique_ptr<CadreApiService> m_profesor;   // the catalogue's teacher, also the class's tutor
    std::unique_ptr<ApiScoalaDemo> m_secretar;
    std::unique_ptr<ElevApiService> m_elev;        // the demo pupil's own page
    QString m_tokenProfesor;
    QString m_tokenElev;

    // The endpoints go through the client of the signed-in kind: the teacher's or the pupil's.
    CadreApiService &profesor()
    {
        ApiService::instance().setAuth(m_tokenProfesor, u"dd"_s, UserType::cadre);
        return *m_profesor;
    }
    ElevApiService &elevul()
    {
        ApiService::instance().setAuth(m_tokenElev, u"dd"_s, UserType::elev);
        return *m_elev;
    }

    QString sesiune(const QString &tip, const QString &cnp)
    {
        demo::Session s;
        s.judet = u"dd"_s;
        s.tip = tip;
        s.cnp = cnp;
        s.idUnitate = kUnitate;
        return m_demo.server.openSession(s).token;
    }

    // ---- what each module shows of one pupil's absence: "nemotivată", "motivată" or "—"

    static QString stare(bool gasita, bool motivata)
    {
        return !gasita ? u"—"_s : motivata ? u"motivată"_s : u"nemotivată"_s;
    }

    // The tutor's excusing tab lists only what is still to excuse.
    QString inMotivare(int idAbsenta)
    {
        const QJsonObject date = await(profesor().getAbsenteNemotivate());
        for (const QJsonValue &e : date.value(u"elevi"_s).toArray())
            if (!cuCheia(e.toObject().value(u"absente"_s).toArray(), u"id_absenta"_s, idAbsenta).isEmpty())
                return stare(true, false);
        return stare(false, false);
    }

    QString inCarnet(const ElevDemo &elev, const QString &disciplina, const QString &zi)
    {
        const QJsonObject carnet = await(profesor().getCarnetElev(elev.id));
        const QJsonObject d = cuCheia(carnet.value(u"discipline"_s).toArray(), u"disciplina"_s, disciplina);
        const QJsonObject a = cuCheia(d.value(u"absente"_s).toArray(), u"data"_s, zi);
        return stare(!a.isEmpty(), a.value(u"motivat"_s).toInt() == 1);
    }

    QString inPaginaElevului(const QString &disciplina, const QString &zi)
    {
        for (const NotaCatalog &n : await(elevul().getNoteAbsente(kAn)))
            if (n.esteAbsenta() && n.disciplina == disciplina && n.data == zi)
                return stare(true, n.motivata == 1);
        return stare(false, false);
    }

    // The secretary's report of the school's absences, for that day alone.
    QString inRaportulSecretarului(const ElevDemo &elev, const QString &zi)
    {
        const QJsonObject r = await(m_secretar->getAbsenteScoala(zi, zi, kAn, kJudet, kUnitate));
        const QJsonObject rand = cuCheia(r.value(u"elevi"_s).toArray(), u"cnp"_s, elev.cnp);
        return stare(rand.value(u"total"_s).toInt() == 1, rand.value(u"motivate"_s).toInt() == 1);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_tokenProfesor = sesiune(u"cadre"_s, kProfesor);
        m_tokenElev = sesiune(u"elev"_s, kAna);
        m_profesor = std::make_unique<CadreApiService>(u"dd"_s, m_tokenProfesor, kProfesor);
        m_elev = std::make_unique<ElevApiService>(u"dd"_s, m_tokenElev);
        m_secretar = std::make_unique<ApiScoalaDemo>(m_demo.baseUrl());
        const QJsonObject body = await(m_secretar->loginVeridan3(u"secretar"_s, u"demo1234"_s, u"dd"_s, u"secretar"_s));
        m_secretar->setAuth(body.value(u"data"_s).toObject().value(u"token"_s).toString(), u"dd"_s, UserType::veridan3);
        // The registers' archives, which the transcript's import reads, are made on first use.
        await(m_secretar->getRegistruElevi(kAn, kJudet, kUnitate));
    }

    // The teacher records an absence; with "motivare" the tutor then excuses it.
    void oAbsentaSeVedePesteTot_data()
    {
        QTest::addColumn<ElevDemo>("elev");
        QTest::addColumn<int>("idDisciplina");
        QTest::addColumn<QString>("disciplina");
        QTest::addColumn<QString>("zi");
        QTest::addColumn<bool>("motivare");
        QTest::addColumn<QString>("peste");   // what the other modules show
        QTest::newRow("the demo pupil's, in English")
            << kElevAna << 21 << u"Limba engleză"_s << u"2026-12-01"_s << false << u"nemotivată"_s;
        QTest::newRow("the demo pupil's, excused by the tutor")
            << kElevAna << 22 << u"Limba franceză"_s << u"2026-12-02"_s << true << u"motivată"_s;
        QTest::newRow("another pupil's, excused by the tutor")
            << kElevMatei << 21 << u"Limba engleză"_s << u"2026-12-03"_s << true << u"motivată"_s;
    }
    void oAbsentaSeVedePesteTot()
    {
        QFETCH(ElevDemo, elev);
        QFETCH(int, idDisciplina);
        QFETCH(QString, disciplina);
        QFETCH(QString, zi);
        QFETCH(bool, motivare);
        QFETCH(QString, peste);
        QCOMPARE(inRaportulSecretarului(elev, zi), u"—"_s);
        const int id = await(profesor().addAbsence(zi, idDisciplina, elev.id)).value(u"id_absenta"_s).toInt();
        QVERIFY(id > 0);
        QCOMPARE(inMotivare(id), u"nemotivată"_s);
        if (motivare) {
            const QJsonObject r = await(profesor().motiveazaAbsente({id}));
            QCOMPARE(r.value(u"refuzate"_s).toInt(), 0);
        }
        QCOMPARE(inMotivare(id), motivare ? u"—"_s : u"nemotivată"_s);
        QCOMPARE(inCarnet(elev, disciplina, zi), peste);
        QCOMPARE(inRaportulSecretarului(elev, zi), peste);
        if (elev.id == kElevAna.id)
            QCOMPARE(inPaginaElevului(disciplina, zi), peste);
        // The teacher's own list counts it among the pupil's.
        const AbsenteSumar sumar = await(profesor().getAbsences(elev.id));
        QVERIFY(std::any_of(sumar.absences.begin(), sumar.absences.end(), [&](const Absence &a) { return a.data == zi; }));
    }

    // A mark given in the catalogue: the tutor's record book shows it and the transcript's
    // import averages it with the pupil's other marks of the discipline.
    void oNotaSeVedePesteTot_data()
    {
        QTest::addColumn<ElevDemo>("elev");
        QTest::addColumn<int>("idDisciplina");
        QTest::addColumn<QString>("disciplina");
        QTest::addColumn<int>("idNota");
        QTest::addColumn<QString>("media");   // the record book's and the transcript's
        // English: 10, 9, 8 and the thesis 9, then 5.
        QTest::newRow("the demo pupil in English") << kElevAna << 21 << u"Limba engleză"_s << 6 << u"8,2"_s;
        // French: 6, then 10.
        QTest::newRow("another pupil in French") << kElevMatei << 22 << u"Limba franceză"_s << 11 << u"8"_s;
    }
    void oNotaSeVedePesteTot()
    {
        QFETCH(ElevDemo, elev);
        QFETCH(int, idDisciplina);
        QFETCH(QString, disciplina);
        QFETCH(int, idNota);
        QFETCH(QString, media);
        const QString zi = u"2026-12-04"_s;
        const int id = await(profesor().addGrade(zi, idDisciplina, elev.id, idNota)).value(u"id_note_catalog"_s).toInt();
        QVERIFY(id > 0);

        // The teacher's catalogue lists it under its discipline.
        const QList<Grade> note = await(profesor().getGrades(elev.id));
        QVERIFY(std::any_of(note.begin(), note.end(), [&](const Grade &g) {
            return g.id_note_catalog == id && g.data == zi && g.disciplina == disciplina && g.id_nota == idNota;
        }));

        const QJsonObject carnet = await(profesor().getCarnetElev(elev.id));
        const QJsonObject d = cuCheia(carnet.value(u"discipline"_s).toArray(), u"disciplina"_s, disciplina);
        QVERIFY(!cuCheia(d.value(u"note"_s).toArray(), u"data"_s, zi).isEmpty());
        QCOMPARE(QString::number(d.value(u"medie"_s).toDouble()).replace(u'.', u','), media);

        // The transcript's import: the archive's newest year carries the catalogue's average.
        const QJsonObject brut = await(m_secretar->fmBruteData(elev.cnp.toLongLong()));
        QJsonObject curent;
        for (const QJsonValue &v : brut.value(u"arhiva"_s).toArray())
            if (v.toObject().value(u"id_an_scol"_s).toInt() > curent.value(u"id_an_scol"_s).toInt())
                curent = v.toObject();
        const QString cheie = QStringList{QString::number(curent.value(u"id_unit_sc"_s).toInt()),
                                          QString::number(curent.value(u"id_an_scol"_s).toInt()),
                                          QString::number(curent.value(u"id_judetul"_s).toInt()),
                                          QString::number(curent.value(u"id_clasa_s"_s).toInt())}
                                  .join(u'|');
        const QJsonObject rand = cuCheia(brut.value(u"discipline_per_arh"_s).toObject().value(cheie).toArray(),
                                         u"disciplina"_s, disciplina);
        QVERIFY2(!rand.isEmpty(), qPrintable(cheie));
        QCOMPARE(curent.value(u"media"_s + QString::number(rand.value(u"ordine"_s).toInt())).toString(), media);

        if (elev.id == kElevAna.id) {
            bool peCarnetulElevului = false;
            for (const NotaCatalog &n : await(elevul().getNoteAbsente(kAn)))
                peCarnetulElevului = peCarnetulElevului || (n.esteNota() && n.disciplina == disciplina && n.data == zi);
            QVERIFY(peCarnetulElevului);
        }
    }

    // A class's pupils as each module counts them: the catalogue administration's classes and
    // lists, the teacher's classes and roster, the tutor's class, the whole-day absence report.
    void numarulEleviloruluiEAcelasi_data()
    {
        QTest::addColumn<QString>("schimbare");
        QTest::addColumn<int>("activi");
        QTest::addColumn<int>("listati");   // the administration's list shows who left too
        // The rows build on each other: the pupil who entered stays.
        QTest::newRow("as seeded") << QString() << 4 << 5;
        QTest::newRow("a pupil enters") << u"intrare"_s << 5 << 6;
        QTest::newRow("a pupil leaves") << u"iesire"_s << 4 << 6;
    }
    void numarulEleviloruluiEAcelasi()
    {
        QFETCH(QString, schimbare);
        QFETCH(int, activi);
        QFETCH(int, listati);
        if (schimbare == u"intrare")
            QVERIFY(await(m_secretar->adminElevIntrare(kAn, kClasa, u"5100101040011"_s, u"NOU"_s, QString(), u"ELEV"_s,
                                                       QString(), QString(), u"2026-12-01"_s, QString()))
                    > 0);
        if (schimbare == u"iesire")
            awaitVoid(m_secretar->adminElevIesire(4, 1, u"2026-12-05"_s, QString()));

        QJsonObject clasa;
        for (const QJsonObject &c : await(m_secretar->adminClase(kAn)))
            if (c.value(u"id_clasa"_s).toInt() == kClasa)
                clasa = c;
        QCOMPARE(clasa.value(u"nr_elevi"_s).toInt(), activi);
        const QList<QJsonObject> lista = await(m_secretar->adminElevi(kAn, kClasa));
        QCOMPARE(lista.size(), listati);
        QCOMPARE(std::count_if(lista.begin(), lista.end(),
                               [](const QJsonObject &e) { return e.value(u"status_elev"_s).toInt() != 0; }),
                 activi);

        for (const ClassRoom &c : await(profesor().getClasses()))
            if (c.numar_clasa == std::optional<int>(kClasa))
                QCOMPARE(c.numar_elevi, activi);
        QCOMPARE(await(profesor().getStudents(kAn, kUnitate, kJudet, kClasa)).size(), activi);
        const QJsonObject tutore = await(profesor().checkDiriginte());
        QCOMPARE(cuCheia(tutore.value(u"clase"_s).toArray(), u"clasa_siiir"_s, kClasa).value(u"nr_elevi"_s).toInt(),
                 activi);
        const QJsonObject zile = await(m_secretar->getAbsenteZiIntreaga(u"2026-09-08"_s, u"2026-12-19"_s, kAn, kJudet,
                                                                        kUnitate));
        QCOMPARE(cuCheia(zile.value(u"clase"_s).toArray(), u"cod"_s, kClasa).value(u"nr_elevi"_s).toInt(), activi);
        // The secretariat's pupil list, the staff's class links and the announcements' classes.
        QCOMPARE(await(m_secretar->getCatalogElevi(kClasa, kAn)).size(), activi);
        QCOMPARE(cuCheia(await(m_secretar->cadreCatClase(kAn)), u"id_clasa"_s, kIdClasa).value(u"nr_elevi"_s).toInt(),
                 activi);
        const QJsonObject informare = await(m_secretar->informareClase(kAn));
        QCOMPARE(cuCheia(informare.value(u"clase"_s).toArray(), u"id_clasa"_s, kIdClasa).value(u"nr_elevi"_s).toInt(),
                 activi);
    }

    // A class has one name in every module that shows it; the secretariat's lists, the staff's
    // class links, the announcements and the whole-day absence report all read the school's.
    void oClasaAreUnSingurNume_data()
    {
        QTest::addColumn<int>("numar");   // SIIIR
        QTest::addColumn<int>("id");      // the unit's own id of the class
        QTest::addColumn<QString>("nume");
        QTest::newRow("the tutor's class") << kClasa << kIdClasa << u"a V-a A"_s;
        QTest::newRow("the simultaneous class") << 5013 << 13 << u"a II-a B"_s;
    }
    void oClasaAreUnSingurNume()
    {
        QFETCH(int, numar);
        QFETCH(int, id);
        QFETCH(QString, nume);
        QCOMPARE(cuCheia(await(m_secretar->getClase(kAn)), u"id_clasa_siiir"_s, numar).value(u"denumire_clasa"_s).toString(),
                 nume);
        QCOMPARE(cuCheia(await(m_secretar->cadreCatClase(kAn)), u"id_clasa"_s, id).value(u"denumire_clasa"_s).toString(),
                 nume);
        const QJsonObject informare = await(m_secretar->informareClase(kAn));
        QCOMPARE(cuCheia(informare.value(u"clase"_s).toArray(), u"id_clasa"_s, id).value(u"denumire_clasa"_s).toString(),
                 nume);
        const QJsonObject zile = await(m_secretar->getAbsenteZiIntreaga(u"2026-09-08"_s, u"2026-12-19"_s, kAn, kJudet,
                                                                        kUnitate));
        // A class without a timetable is named among those the report leaves out.
        const QJsonObject rand = cuCheia(zile.value(u"clase"_s).toArray(), u"cod"_s, numar);
        QCOMPARE(rand.isEmpty() ? cuCheia(zile.value(u"fara_orar"_s).toArray(), u"clasa"_s, nume).value(u"clasa"_s).toString()
                                : rand.value(u"clasa"_s).toString(),
                 nume);
    }

    // Every count served beside a list equals what the list holds.
    void numaratoareaEDinInregistrari()
    {
        const QJsonObject nemotivate = await(profesor().getAbsenteNemotivate());
        int listate = 0;
        for (const QJsonValue &e : nemotivate.value(u"elevi"_s).toArray()) {
            const qsizetype ale = e.toObject().value(u"absente"_s).toArray().size();
            QCOMPARE(e.toObject().value(u"total_absente"_s).toInt(), ale);
            listate += int(ale);
        }
        QCOMPARE(nemotivate.value(u"total_absente_nemotivate"_s).toInt(), listate);

        // The school's report: the totals are the rows', and each row is the record book's.
        const QJsonObject scoala = await(m_secretar->getAbsenteScoala(std::nullopt, std::nullopt, kAn, kJudet, kUnitate));
        int total = 0, motivate = 0;
        for (const QJsonValue &v : scoala.value(u"elevi"_s).toArray()) {
            const QJsonObject rand = v.toObject();
            total += rand.value(u"total"_s).toInt();
            motivate += rand.value(u"motivate"_s).toInt();
            QCOMPARE(rand.value(u"nemotivate"_s).toInt(), rand.value(u"total"_s).toInt() - rand.value(u"motivate"_s).toInt());
        }
        const QJsonObject totaluri = scoala.value(u"totaluri"_s).toObject();
        QCOMPARE(totaluri.value(u"total"_s).toInt(), total);
        QCOMPARE(totaluri.value(u"motivate"_s).toInt(), motivate);

        const QJsonObject ana = cuCheia(scoala.value(u"elevi"_s).toArray(), u"cnp"_s, kAna);
        const QJsonObject carnet = await(profesor().getCarnetElev(kElevAna.id));
        int inCarnet = 0, motivateInCarnet = 0;
        for (const QJsonValue &d : carnet.value(u"discipline"_s).toArray())
            for (const QJsonValue &a : d.toObject().value(u"absente"_s).toArray()) {
                ++inCarnet;
                motivateInCarnet += a.toObject().value(u"motivat"_s).toInt() == 1 ? 1 : 0;
            }
        QCOMPARE(ana.value(u"total"_s).toInt(), inCarnet);
        QCOMPARE(ana.value(u"motivate"_s).toInt(), motivateInCarnet);
        // The pupil's own record book counts the same absences.
        int peCarnetulElevului = 0;
        for (const CarnetEntry &c : await(elevul().getCarnetElev(kAn)))
            peCarnetulElevului += c.numarAbsente;
        QCOMPARE(peCarnetulElevului, inCarnet);

        // The attendance book's sections count the unit's classes of the year, each once.
        const QJsonObject condica = await(m_secretar->condicaSecPrintOptiuni(kAn));
        int inSectiuni = 0;
        for (const QJsonValue &v : condica.value(u"combinatii"_s).toArray()) {
            QVERIFY(v.toObject().value(u"nr_clase_cu_orar"_s).toInt() <= v.toObject().value(u"nr_clase"_s).toInt());
            inSectiuni += v.toObject().value(u"nr_clase"_s).toInt();
        }
        QCOMPARE(inSectiuni, await(m_secretar->getClase(kAn)).size());
    }
};

QTEST_GUILESS_MAIN(TestInregistrariComune)
#include "tst_inregistrari_comune.moc"
