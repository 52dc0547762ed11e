/*
 * Checks the decisions behind the pupils' situation report through plain calls: file names, school
 * years, default options, headers, error texts and the table model. A small data set from
 * dateRaport and a fixed current day feed the option tests, so results do not depend on the clock.
 * The tests share no mutable state and can run in any order. The model test goes furthest, passing
 * the same data through aggregation and column selection before it reads cells.
 */
#include "foundation/api_errors.h"
#include "core/diriginte/situatie_elevi_model.h"
#include "core/diriginte/situatie_raport.h"
#include "platform/net/transport_error.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A missing day leaves data unset, which lets a test include an observation without a date.
ObsSituatie obsRaport(const QString &cnp, const QString &tip, std::optional<QDate> zi, const QString &disciplina)
{
    ObsSituatie o;
    o.cnpDestinatar = cnp;
    o.tip = tip;
    o.disciplina = disciplina;
    o.profesor = u"Ionescu Maria"_s;
    if (zi)
        o.data = QDateTime(*zi, QTime(10, 0));
    return o;
}

// Pupil 1 has a negative from 3 November 2025; pupil 2 has no class name and a positive on the day
// chosen by the caller. That day is the earliest in the set only when it falls before 3 November.
SituatieDate dateRaport(std::optional<QDate> primaObservatie)
{
    SituatieDate d;
    d.elevi = {ObsElev{u"1"_s, u"Pop Ana"_s, u"a V-a A"_s, true}, ObsElev{u"2"_s, u"Dinu Ion"_s, {}, false}};
    d.observatii = {obsRaport(u"1"_s, u"negativ"_s, QDate(2025, 11, 3), u"Matematică"_s),
                    obsRaport(u"2"_s, u"pozitiv"_s, primaObservatie, u"Istorie"_s)};
    d.module = {ModulPerioada{1, QDate(2025, 9, 8), QDate(2025, 10, 24)}};
    return d;
}

const QDate kAziRaport(2025, 12, 10);

} // namespace

// What the pupils' situation view and its council report decide without a window.
class TstSituatieRaport final : public QObject
{
    Q_OBJECT

private slots:
    // The rows fix the rule: letters go to lower case, Romanian diacritics to their base letter,
    // each run of other characters to one underscore, and underscores at the ends are dropped.
    // Text with nothing left becomes "clasa", so the result is not empty.
    void numeFisier_data()
    {
        QTest::addColumn<QString>("eticheta");
        QTest::addColumn<QString>("nume");
        QTest::newRow("exemplu") << u"a IX-a B"_s << u"a_ix_a_b"_s;
        QTest::newRow("diacritice") << u"Școala Ţării Înalte, ăâ"_s << u"scoala_tarii_inalte_aa"_s;
        QTest::newRow("doua clase") << u"a V-a A, a V-a B"_s << u"a_v_a_a_a_v_a_b"_s;
        QTest::newRow("margini") << u"  --a--  "_s << u"a"_s;
        QTest::newRow("gol") << QString() << u"clasa"_s;
        QTest::newRow("doar semne") << u"—/.."_s << u"clasa"_s;
        // Ü and é are outside the Romanian set, so they act as separators; both sit at an end here
        // and vanish, leaving "nal".
        QTest::newRow("alte litere") << u"Ünal é"_s << u"nal"_s;
    }
    void numeFisier()
    {
        QFETCH(QString, eticheta);
        QFETCH(QString, nume);
        QCOMPARE(situatie_raport::numeFisier(eticheta), nume);
    }

    void anScolar_data()
    {
        // The school year turns on 1 September: from that month on a date in year Y gives Y-(Y+1),
        // before it (Y-1)-Y. So 31 August 2025 is still 2024-2025, while 15 January 2026 belongs
        // to 2025-2026.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("an");
        QTest::newRow("august") << QDate(2025, 8, 31) << u"2024-2025"_s;
        QTest::newRow("septembrie") << QDate(2025, 9, 1) << u"2025-2026"_s;
        QTest::newRow("ianuarie") << QDate(2026, 1, 15) << u"2025-2026"_s;
        QTest::newRow("decembrie") << QDate(2025, 12, 31) << u"2025-2026"_s;
    }
    void anScolar()
    {
        QFETCH(QDate, start);
        QFETCH(QString, an);
        QCOMPARE(situatie_raport::anScolarDin(start), an);
        // An empty school year of the header is made from the start date.
        QCOMPARE(situatie_raport::antetRaport({}, SituatieAntet{}, start).anScolar, an);
        QCOMPARE(situatie_raport::antetRaport({}, std::nullopt, start).anScolar, an);
    }

    // "Tot anul" opens on the first of September, or on an earlier observation; a module on
    // its own days; the end is today when the period has none.
    void optiuniImplicite()
    {
        const Perioada an(u"an"_s, u"Tot anul"_s, std::nullopt, std::nullopt);
        // The observations are from 1 October and 3 November, both after 1 September, so the start
        // does not move.
        auto o = situatie_raport::optiuniImplicite(dateRaport(QDate(2025, 10, 1)), an, std::nullopt, 0, kAziRaport);
        QCOMPARE(o.de, QDate(2025, 9, 1));
        QCOMPARE(o.panaLa, kAziRaport);
        // 20 June comes before 1 September 2025, so the start moves back to take that observation
        // in.
        o = situatie_raport::optiuniImplicite(dateRaport(QDate(2025, 6, 20)), an, std::nullopt, 0, kAziRaport);
        QCOMPARE(o.de, QDate(2025, 6, 20));
        // With today in February 2026 the school year began the previous autumn, hence 2025 and
        // not 2026.
        QCOMPARE(situatie_raport::inceputAn(dateRaport(std::nullopt), QDate(2026, 2, 1)), QDate(2025, 9, 1));

        const Perioada modul(u"modul1"_s, u"Modulul 1"_s, QDate(2025, 9, 8), QDate(2025, 10, 24));
        o = situatie_raport::optiuniImplicite(dateRaport(std::nullopt), modul, u"Istorie"_s, 2, kAziRaport);
        QCOMPARE(o.de, QDate(2025, 9, 8));
        QCOMPARE(o.panaLa, QDate(2025, 10, 24));
        // The view's column is kept when any observation has it, whatever its date.
        QCOMPARE(o.coloana, std::optional<QString>(u"Istorie"_s));
        QCOMPARE(o.minimNegative, 2);
        QCOMPARE(o.prezentataIn, u"Consiliul profesoral"_s);
        QVERIFY(o.negative && o.pozitive && o.mesaje && o.sortareNegative && o.detaliere && !o.paginaNoua);
        // No observation is in Chimie, so the column chosen in the view is dropped and the report
        // is not narrowed to it.
        o = situatie_raport::optiuniImplicite(dateRaport(std::nullopt), modul, u"Chimie"_s, 0, kAziRaport);
        QCOMPARE(o.coloana, std::nullopt);
    }

    void optiuniPdf()
    {
        situatie_raport::OptiuniDialog o;
        o.de = QDate(2025, 9, 1);
        o.panaLa = QDate(2025, 12, 1);
        o.paginaNoua = true;
        QCOMPARE(o.optiuniPdf().paginaNouaPeElev, true);
        // Detail off carries "each pupil on a new page" as off, even when it was ticked.
        o.detaliere = false;
        const SituatieEleviPdfOptiuni p = o.optiuniPdf();
        QCOMPARE(p.paginaNouaPeElev, false);
        QCOMPARE(p.detaliere, false);
        QCOMPARE(p.de, o.de);
        QCOMPARE(p.panaLa, o.panaLa);

        // At least one of negatives, positives and messages has to be ticked; messages alone are
        // enough.
        QVERIFY(o.poateGenera());
        o.negative = o.pozitive = o.mesaje = false;
        QVERIFY(!o.poateGenera());
        o.mesaje = true;
        QVERIFY(o.poateGenera());

        // A start after the end moves the end; an end before the start moves the start.
        o.alegeDe(QDate(2025, 12, 20));
        // The period was 1 September to 1 December, so a start of 20 December pulls the end along.
        // An end of 1 October then lies before that start and pulls it back.
        QCOMPARE(o.panaLa, QDate(2025, 12, 20));
        o.alegePanaLa(QDate(2025, 10, 1));
        QCOMPARE(o.de, QDate(2025, 10, 1));
    }

    void antetSiNume()
    {
        // The blanks around the texts must be trimmed away, and the empty third field makes the
        // school year come from the start date.
        const SituatieAntet antet{u" Școala 1 "_s, u" Pop Dan "_s, u""_s, u" a V-a A "_s};
        auto a = situatie_raport::antetRaport({}, antet, QDate(2025, 10, 1));
        QCOMPARE(a.clasa, u"a V-a A"_s);
        QCOMPARE(a.unitate, u"Școala 1"_s);
        QCOMPARE(a.diriginte, u"Pop Dan"_s);
        QCOMPARE(a.anScolar, u"2025-2026"_s);
        // Class names given by the caller win over the header's class and are joined with a comma.
        a = situatie_raport::antetRaport({u"a V-a A"_s, u"a V-a B"_s}, antet, QDate(2025, 10, 1));
        QCOMPARE(a.clasa, u"a V-a A, a V-a B"_s);
        a = situatie_raport::antetRaport({}, std::nullopt, QDate(2025, 10, 1));
        QVERIFY(a.clasa.isEmpty() && a.unitate.isEmpty());

        // Without a class name the title and the file say "clasa".
        QCOMPARE(situatie_raport::titluPreview({}, QDate(2025, 9, 1), QDate(2025, 12, 10)),
                 u"Situația elevilor — clasa — 01.09.2025 – 10.12.2025"_s);
        QCOMPARE(situatie_raport::numeBaza({}, QDate(2025, 9, 1), QDate(2025, 12, 10)),
                 u"Situatia_elevilor_clasa_20250901-20251210"_s);
        // Only the first entry counts: the second name is blank once trimmed, and the bare 3 is
        // not an object.
        QCOMPARE(situatie_raport::numeClase(QJsonObject{
                     {u"clase"_s, QJsonArray{QJsonObject{{u"clasa_denumire"_s, u" a V-a A "_s}},
                                             QJsonObject{{u"clasa_denumire"_s, u"  "_s}}, 3}}}),
                 QStringList{u"a V-a A"_s});
    }

    // A connection failure is told by the error's kind, never by its words.
    void textEroare()
    {
        using K = net::TransportError::Kind;
        const QString conexiune = u"Situația nu a putut fi încărcată. Verificați conexiunea."_s;
        QCOMPARE(situatie_raport::textEroareIncarcare(net::TransportError(K::ConnectionError, u"refused"_s)), conexiune);
        QCOMPARE(situatie_raport::textEroareIncarcare(net::TransportError(K::ReceiveTimeout, u"x"_s)), conexiune);
        QCOMPARE(situatie_raport::textEroareIncarcare(net::TransportError(K::ConnectionTimeout, u"x"_s)), conexiune);
        // The server did answer in this case, so advice to check the connection would mislead.
        QVERIFY(situatie_raport::textEroareIncarcare(net::TransportError(K::BadResponse, u"HTTP 500"_s)) != conexiune);
        // A message that merely names the transport error is an ordinary text.
        QCOMPARE(situatie_raport::textEroareIncarcare(ApiMesajError(u"TransportError: nimic"_s)),
                 u"TransportError: nimic"_s);
        QCOMPARE(situatie_raport::textEroareIncarcare(ApiMesajError(u"Acțiune necunoscută"_s)),
                 u"Situația elevilor nu este încă disponibilă. Reveniți mai târziu."_s);
        QCOMPARE(situatie_raport::textEroareIncarcare(ApiMesajError(u"Exception: Acces refuzat"_s)), u"Acces refuzat"_s);
    }

    void model()
    {
        SituatieEleviModel model;
        // Attached while the model is still empty, so it also follows the fill below and the
        // emptying at the end, and reports a breach of the model contract as a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        FiltruSituatie filtru{Perioada(u"an"_s, u"Tot anul"_s, std::nullopt, std::nullopt)};
        const SituatieDate d = dateRaport(QDate(2025, 10, 1));
        model.seteaza(agregaSituatie(d, filtru), coloaneSituatie(d, std::nullopt));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), u"Istorie"_s);
        // The name, and the class line apart for the view to draw smaller and never struck through.
        QCOMPARE(model.index(0, 1).data().toString(), u"Pop Ana"_s);
        QCOMPARE(model.index(0, 1).data(SituatieEleviModel::RolSubLinie).toString(), u"a V-a A"_s);
        QCOMPARE(model.index(1, 1).data().toString(), u"Dinu Ion"_s);
        QCOMPARE(model.index(1, 1).data(SituatieEleviModel::RolSubLinie).toString(), u"ieșit din clasă"_s);
        QVERIFY(model.index(1, 1).data(Qt::FontRole).value<QFont>().strikeOut());
        // The counts are by kind: index 1 is negatives and index 2 messages, as the tooltip and
        // textCifra below show. Pop Ana's single negative gives 0, 1, 0.
        QCOMPARE(model.index(0, 2).data(SituatieEleviModel::RolCifre).toList(), (QVariantList{0, 1, 0}));
        QCOMPARE(model.index(0, 2).data(Qt::ToolTipRole).toString(), u"1 negative"_s);
        QCOMPARE(SituatieEleviModel::textCifra(2, 3), u"3 mesaje"_s);
        // A pupil with nothing in a column has an empty cell.
        QVERIFY(model.index(0, 3).data(SituatieEleviModel::RolCifre).toList().isEmpty());
        model.seteaza({}, {});
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TstSituatieRaport)
#include "tst_situatie_raport.moc"
