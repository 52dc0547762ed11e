#include "core/cadre/statistici_clasa_logic.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;

namespace {

ElevStatistica elev(int nrNote, std::optional<double> media)
{
    ElevStatistica e;
    e.nume = u"X"_s;
    e.nr_note = nrNote;
    e.media = media;
    return e;
}

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

using Medie = std::optional<double>;

} // namespace


class TstStatisticiClasaLogic final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void filtre_data()
    {
        QTest::addColumn<std::optional<int>>("filtruNote");
        QTest::addColumn<Medie>("filtruMedie");
        QTest::addColumn<QString>("comparatie");
        QTest::addColumn<int>("nrNote");
        QTest::addColumn<Medie>("media");
        QTest::addColumn<bool>("trece");
        const std::optional<int> nimic;
        const Medie fara;
        QTest::newRow("no filter shows a pupil without average") << nimic << fara << u"<="_s << 0 << fara << true;
        QTest::newRow("marks 0 shows a pupil without marks") << std::optional(0) << fara << u"<="_s << 0 << fara << true;
        QTest::newRow("marks 2 hides 3 marks") << std::optional(2) << fara << u"<="_s << 3 << Medie(8) << false;
        QTest::newRow("marks 2 shows 2 marks") << std::optional(2) << fara << u"<="_s << 2 << Medie(8) << true;
        QTest::newRow("<= 5: 5.00 shown") << nimic << Medie(5) << u"<="_s << 2 << Medie(5.0) << true;
        QTest::newRow("<= 5: 5.01 hidden") << nimic << Medie(5) << u"<="_s << 2 << Medie(5.01) << false;
        QTest::newRow(">= 5: 5.00 shown") << nimic << Medie(5) << u">="_s << 2 << Medie(5.0) << true;
        QTest::newRow(">= 5: 4.99 hidden") << nimic << Medie(5) << u">="_s << 2 << Medie(4.99) << false;
        QTest::newRow("= 7: 6.50 shown") << nimic << Medie(7) << u"="_s << 2 << Medie(6.5) << true;
        QTest::newRow("= 7: 7.49 shown") << nimic << Medie(7) << u"="_s << 2 << Medie(7.49) << true;
        QTest::newRow("= 7: 7.50 hidden") << nimic << Medie(7) << u"="_s << 2 << Medie(7.5) << false;
        QTest::newRow("= 7: 6.49 hidden") << nimic << Medie(7) << u"="_s << 2 << Medie(6.49) << false;
        QTest::newRow("= 6.5 counts as 7") << nimic << Medie(6.5) << u"="_s << 2 << Medie(7.2) << true;
        QTest::newRow("= 6.5 is not 6") << nimic << Medie(6.5) << u"="_s << 2 << Medie(6.2) << false;
        QTest::newRow("no average hidden by <=") << nimic << Medie(10) << u"<="_s << 0 << fara << false;
        QTest::newRow("no average hidden by >=") << nimic << Medie(0) << u">="_s << 0 << fara << false;
        QTest::newRow("no average hidden by =") << nimic << Medie(0) << u"="_s << 0 << fara << false;
        QTest::newRow("both: marks fail") << std::optional(3) << Medie(7) << u">="_s << 2 << Medie(9) << false;
        QTest::newRow("both: average fails") << std::optional(2) << Medie(7) << u">="_s << 2 << Medie(6) << false;
        QTest::newRow("both pass") << std::optional(2) << Medie(7) << u">="_s << 2 << Medie(9) << true;
    }
    void filtre()
    {
        QFETCH(std::optional<int>, filtruNote);
        QFETCH(Medie, filtruMedie);
        QFETCH(QString, comparatie);
        QFETCH(int, nrNote);
        QFETCH(Medie, media);
        QFETCH(bool, trece);
        const FiltreStatistici f{filtruNote, filtruMedie, comparatie};
        QCOMPARE(StatisticiClasaLogic::trece(elev(nrNote, media), f), trece);
    }

    void filteredKeepOrder()
    {
        QList<ElevStatistica> elevi{elev(2, 9), elev(1, 4), elev(2, 6), elev(2, std::nullopt)};
        elevi[0].nume = u"A"_s;
        elevi[2].nume = u"C"_s;
        const QList<ElevStatistica> out = StatisticiClasaLogic::eleviFiltrati(elevi, {2, std::nullopt, u"<="_s});
        QCOMPARE(out.size(), 3);
        QCOMPARE(out.at(0).nume, u"A"_s);
        QCOMPARE(out.at(1).nume, u"C"_s);
    }

    void rotunjire_data()
    {
        QTest::addColumn<double>("valoare");
        QTest::addColumn<double>("rotunjit");
        QTest::newRow("half up") << 6.5 << 7.0;
        QTest::newRow("below half") << 7.49 << 7.0;
        QTest::newRow("negative half away from zero") << -6.5 << -7.0;
        QTest::newRow("whole") << 9.0 << 9.0;
    }
    void rotunjire()
    {
        QFETCH(double, valoare);
        QFETCH(double, rotunjit);
        QCOMPARE(StatisticiClasaLogic::rotunjit(valoare), rotunjit);
    }

    void aplica_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("media");
        QTest::addColumn<std::optional<int>>("filtruNote");
        QTest::addColumn<Medie>("filtruMedie");
        QTest::newRow("both empty") << QString() << QString() << std::optional<int>() << Medie();
        QTest::newRow("integer and point") << u"4"_s << u"5.5"_s << std::optional(4) << Medie(5.5);
        QTest::newRow("blanks around") << u" 2 "_s << u" 7 "_s << std::optional(2) << Medie(7);
        QTest::newRow("decimal comma unsets") << u"3"_s << u"5,5"_s << std::optional(3) << Medie();
        QTest::newRow("fraction is no mark count") << u"2.5"_s << u"x"_s << std::optional<int>() << Medie();
        QTest::newRow("letters") << u"doi"_s << u"cinci"_s << std::optional<int>() << Medie();
        QTest::newRow("not finite") << u"1"_s << u"inf"_s << std::optional(1) << Medie();
        QTest::newRow("zero") << u"0"_s << u"0"_s << std::optional(0) << Medie(0);
    }
    void aplica()
    {
        QFETCH(QString, note);
        QFETCH(QString, media);
        QFETCH(std::optional<int>, filtruNote);
        QFETCH(Medie, filtruMedie);
        const FiltreStatistici f = StatisticiClasaLogic::aplica(note, media, u">="_s);
        QCOMPARE(f.note, filtruNote);
        QCOMPARE(f.media, filtruMedie);
        QCOMPARE(f.comparatie, u">="_s);
    }

    void banda_data()
    {
        QTest::addColumn<std::optional<int>>("filtruNote");
        QTest::addColumn<Medie>("filtruMedie");
        QTest::addColumn<QString>("comparatie");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << std::optional<int>() << Medie() << u"<="_s << QString();
        QTest::newRow("marks only") << std::optional(4) << Medie() << u"="_s << u"Note: 4"_s;
        QTest::newRow("whole threshold gets .0") << std::optional<int>() << Medie(5) << u"<="_s << u"Media <= 5.0"_s;
        QTest::newRow("shortest decimal") << std::optional<int>() << Medie(5.5) << u">="_s << u"Media >= 5.5"_s;
        QTest::newRow("no float noise") << std::optional<int>() << Medie(7.1) << u"="_s << u"Media = 7.1"_s;
        QTest::newRow("both") << std::optional(2) << Medie(8.25) << u">="_s << u"Note: 2 | Media >= 8.25"_s;
    }
    void banda()
    {
        QFETCH(std::optional<int>, filtruNote);
        QFETCH(Medie, filtruMedie);
        QFETCH(QString, comparatie);
        QFETCH(QString, text);
        const FiltreStatistici f{filtruNote, filtruMedie, comparatie};
        QCOMPARE(StatisticiClasaLogic::textFiltre(f), text);
        QCOMPARE(f.active(), !text.isEmpty());
    }

    void numarare() { QCOMPARE(StatisticiClasaLogic::textNumarare(3, 10), u"3 / 10 elevi"_s); }

    void culori_data()
    {
        QTest::addColumn<double>("media");
        QTest::addColumn<QColor>("culoare");
        const QColor verde(0x4C, 0xAF, 0x50), albastru(0x21, 0x96, 0xF3), portocaliu(0xFF, 0x98, 0x00),
            rosu(0xF4, 0x43, 0x36);
        QTest::newRow("10") << 10.0 << verde;
        QTest::newRow("9") << 9.0 << verde;
        QTest::newRow("8.99") << 8.99 << albastru;
        QTest::newRow("7") << 7.0 << albastru;
        QTest::newRow("6.99") << 6.99 << portocaliu;
        QTest::newRow("5") << 5.0 << portocaliu;
        QTest::newRow("4.99") << 4.99 << rosu;
        QTest::newRow("1") << 1.0 << rosu;
    }
    void culori()
    {
        QFETCH(double, media);
        QFETCH(QColor, culoare);
        QCOMPARE(StatisticiClasaLogic::culoareMedie(media), culoare);
    }

    void textMedie()
    {
        QCOMPARE(StatisticiClasaLogic::textMedie(9), u"9.00"_s);
        QCOMPARE(StatisticiClasaLogic::textMedie(7.456), u"7.46"_s);
    }

    void absente_data()
    {
        QTest::addColumn<int>("motivate");
        QTest::addColumn<int>("nemotivate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("culoare");
        QTest::addColumn<bool>("iconRosu");
        const QColor gri(0x75, 0x75, 0x75), rosuInchis(0xD3, 0x2F, 0x2F);
        QTest::newRow("none") << 0 << 0 << u"Fără absențe"_s << gri << false;
        QTest::newRow("only excused") << 2 << 0 << u"Absențe: 2 (motivate: 2, nemotivate: 0)"_s << gri << true;
        QTest::newRow("one unexcused") << 2 << 1 << u"Absențe: 3 (motivate: 2, nemotivate: 1)"_s << rosuInchis << true;
    }
    void absente()
    {
        QFETCH(int, motivate);
        QFETCH(int, nemotivate);
        QFETCH(QString, text);
        QFETCH(QColor, culoare);
        QFETCH(bool, iconRosu);
        ElevStatistica e;
        e.absente_motivate = motivate;
        e.absente_nemotivate = nemotivate;
        QCOMPARE(StatisticiClasaLogic::textAbsente(e), text);
        QCOMPARE(StatisticiClasaLogic::culoareTextAbsente(e), culoare);
        QCOMPARE(StatisticiClasaLogic::areAbsente(e), iconRosu);
    }

    void citireElev_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("nrNote");
        QTest::addColumn<Medie>("media");
        QTest::addColumn<QStringList>("note");
        QTest::addColumn<int>("nemotivate");
        QTest::newRow("full") << QByteArray(R"({"nume":"POP ANA","note":["10",9],"nr_note":2,"media":9.5,)"
                                           R"("absente_motivate":1,"absente_nemotivate":2})")
                              << 2 << Medie(9.5) << QStringList{u"10"_s, u"9"_s} << 2;
        QTest::newRow("missing keys") << QByteArray("{}") << 0 << Medie() << QStringList{} << 0;
        QTest::newRow("null average") << QByteArray(R"({"media":null,"nr_note":"3"})") << 3 << Medie()
                                      << QStringList{} << 0;
        QTest::newRow("numeric text average") << QByteArray(R"({"media":"7.50"})") << 0 << Medie(7.5)
                                              << QStringList{} << 0;
        QTest::newRow("odd values") << QByteArray(R"({"media":"n/a","nr_note":2.5,"note":"10","absente_nemotivate":"x"})")
                                    << 0 << Medie() << QStringList{} << 0;
    }
    void citireElev()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, nrNote);
        QFETCH(Medie, media);
        QFETCH(QStringList, note);
        QFETCH(int, nemotivate);
        const ElevStatistica e = ElevStatistica::fromJson(json(text));
        QCOMPARE(e.nr_note, nrNote);
        QCOMPARE(e.media, media);
        QCOMPARE(e.note, note);
        QCOMPARE(e.absente_nemotivate, nemotivate);
    }

    void citireRaspuns()
    {
        const StatisticiRaspuns r = StatisticiRaspuns::fromJson(
            json(R"({"disciplina":"Limba engleză","elevi":[{"nume":"A"},7,"x",{"nume":"B"}]})"));
        QCOMPARE(r.disciplina, u"Limba engleză"_s);
        QCOMPARE(r.elevi.size(), 2);   // non-objects are skipped
        QCOMPARE(r.elevi.at(1).nume, u"B"_s);
        const StatisticiRaspuns gol = StatisticiRaspuns::fromJson({});
        QVERIFY(gol.disciplina.isEmpty());
        QVERIFY(gol.elevi.isEmpty());
    }

    // The screen's state: titles, stale answers and the return to the list.
    void stare()
    {
        StatisticiClasaStare s;
        QCOMPARE(s.titlu(u"a V-a A"_s), u"Statistici a V-a A"_s);
        const quint64 prima = s.incepe({21, u"Limba engleză"_s});
        QCOMPARE(s.titlu(u"a V-a A"_s), u"Statistici — "_s);
        QVERIFY(s.loading());
        QVERIFY(s.primeste(prima, {u"Limba engleză"_s, {elev(2, 9), elev(0, std::nullopt)}}));
        QCOMPARE(s.titlu(u"a V-a A"_s), u"Statistici — Limba engleză"_s);

        // A second discipline: the first one's name stays until its answer comes.
        const quint64 a_doua = s.incepe({22, u"Limba franceză"_s});
        QCOMPARE(s.titlu(u"a V-a A"_s), u"Statistici — Limba engleză"_s);
        QVERIFY(!s.primeste(prima, {u"Vechi"_s, {}}));   // late answer of an older request
        QVERIFY(!s.esueaza(prima));
        QVERIFY(s.loading());
        QVERIFY(s.primeste(a_doua, {u"Limba franceză"_s, {elev(1, 6)}}));
        QCOMPARE(s.totalElevi(), 1);

        s.seteazaFiltre({1, 5.0, u">="_s});
        QCOMPARE(s.eleviFiltrati().size(), 1);
        s.inapoiLaDiscipline();
        QVERIFY(!s.disciplinaSelectata());
        QVERIFY(!s.filtre().active());
        QCOMPARE(s.filtre().comparatie, u">="_s);   // the comparison survives
        QCOMPARE(s.titlu(u"a V-a A"_s), u"Statistici a V-a A"_s);
        QCOMPARE(s.numeDisciplina(), u"Limba franceză"_s);   // never cleared
        QVERIFY(s.eleviFiltrati().isEmpty());
    }

    void answerAfterReturnToListIsDropped()
    {
        StatisticiClasaStare s;
        const quint64 cerere = s.incepe({21, u"Limba engleză"_s});
        s.inapoiLaDiscipline();
        QVERIFY(!s.primeste(cerere, {u"Limba engleză"_s, {elev(1, 6)}}));
        QVERIFY(!s.disciplinaSelectata());
        QVERIFY(!s.elevi());
    }

    void failureShowsFixedText()
    {
        StatisticiClasaStare s;
        const quint64 cerere = s.incepe({21, u"Limba engleză"_s});
        QVERIFY(s.esueaza(cerere));
        QCOMPARE(s.eroare(), std::optional(StatisticiClasaStare::kMesajEroare));
        QVERIFY(!s.loading());
        s.incepe({21, u"Limba engleză"_s});
        QVERIFY(!s.eroare());
    }
};

QTEST_GUILESS_MAIN(TstStatisticiClasaLogic)
#include "tst_statistici_clasa_logic.moc"
