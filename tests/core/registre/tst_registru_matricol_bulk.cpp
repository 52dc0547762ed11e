/*
 * Follows pupils from a list to the printed register: filtering by class and search, turning a raw
 * archive into the data the PDF needs, fetching archives one pupil at a time, and rendering. The
 * fetch is a function handed to PregatireRegistruMatricol, so the test decides which pupil fails
 * and which gets an odd answer. The flattening, counting and speed tests all start from the same
 * archive fixture.
 */
#include "core/registre/registru_matricol_bulk.h"
#include "platform/system/app_error.h"
#include "services/date_servicii.h"
#include "services/registru_matricol_pdf_service.h"
#include "support/demo_fixture.h"
#include "support/json_fixture.h"

#include <QElapsedTimer>
#include <QTest>

using namespace Qt::StringLiterals;
using test_fixture::obj;

namespace {

QJsonObject elevBk(const QString &nume, const QJsonValue &cnp, const QString &clasa, const QJsonValue &ciclu,
                   const QJsonValue &cuxiii = QJsonValue())
{
    QJsonObject e{{u"nume"_s, nume}, {u"cnp"_s, cnp}, {u"clasa"_s, clasa}};
    // Only an undefined value leaves the key out; a default-built QJsonValue is null and is stored
    // as null.
    if (!ciclu.isUndefined())
        e.insert(u"ciclu"_s, ciclu);
    if (!cuxiii.isUndefined())
        e.insert(u"cuxiii"_s, cuxiii);
    return e;
}

} // namespace

class TstRegistruMatricolBulk final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filtersByClassThenSearch()
    {
        // One CNP is a JSON number and one is null, because the search has to cope with both. The
        // number has 13 digits, which a double holds exactly, and the search for "5081112" needs
        // it written out in full, without an exponent.
        const QList<QJsonObject> elevi{elevBk(u"Pop Ana"_s, u"6090315047891"_s, u"a V-a A"_s, u"gim"_s),
                                       elevBk(u"POPESCU Dan"_s, 5081112043216.0, u"a VI-a A"_s, u"gim"_s),
                                       elevBk(u"Țurcanu Ștefan"_s, u"5000229040052"_s, u"a V-a A"_s, u"gim"_s),
                                       elevBk(u"Ion"_s, QJsonValue(), u""_s, u"gim"_s)};
        const auto nume = [](const QList<QJsonObject> &l) {
            QStringList r;
            for (const QJsonObject &e : l)
                r.append(e.value(u"nume"_s).toString());
            return r;
        };
        QCOMPARE(nume(eleviFiltratiRegistru(elevi, std::nullopt, u"  "_s)).size(), 4);
        QCOMPARE(nume(eleviFiltratiRegistru(elevi, std::nullopt, u" pop"_s)), (QStringList{u"Pop Ana"_s, u"POPESCU Dan"_s}));
        // Both conditions must hold: "pop" also finds POPESCU Dan, but he is in another class.
        // std::nullopt in the other calls means every class.
        QCOMPARE(nume(eleviFiltratiRegistru(elevi, u"a V-a A"_s, u"pop"_s)), QStringList{u"Pop Ana"_s});
        QCOMPARE(nume(eleviFiltratiRegistru(elevi, std::nullopt, u"5081112"_s)), QStringList{u"POPESCU Dan"_s});
        // Case is ignored, diacritics are not.
        QCOMPARE(nume(eleviFiltratiRegistru(elevi, std::nullopt, u"ștefan"_s)), QStringList{u"Țurcanu Ștefan"_s});
        QVERIFY(eleviFiltratiRegistru(elevi, std::nullopt, u"stefan"_s).isEmpty());
        // Each class is listed once, in the order first met, and the empty class of the last pupil
        // is left out.
        QCOMPARE(claseRegistruMatricol(elevi), (QStringList{u"a V-a A"_s, u"a VI-a A"_s}));
    }

    void levelOfACycle()
    {
        QCOMPARE(nivelDinCiclu(u"primar"_s), NivelFM::primar);
        QCOMPARE(nivelDinCiclu(u"lic"_s), NivelFM::lic);
        QCOMPARE(nivelDinCiclu(u"combinat"_s), NivelFM::combinat);
        QCOMPARE(nivelDinCiclu(u"gim"_s), NivelFM::gim);
        // An unknown cycle falls back to gim instead of failing.
        QCOMPARE(nivelDinCiclu(u"altceva"_s), NivelFM::gim);
    }

    // The averages under "medii" move up to the discipline itself, as the transcript reads them.
    void flatteningGivesTheTranscriptsAverages()
    {
        const RegistruElevPdf e = elevPdfDinBrute(fixture(u"fm_brute_gim.json"_s), u"gim"_s, false);
        QCOMPARE(e.ciclu, u"gim"_s);
        QVERIFY(!e.document.discipline.isEmpty());
        // A list of disciplines whose averages were all lost would still pass the check above, so
        // at least one filled average is looked for. The value is tested before it is dereferenced
        // because it may be absent.
        bool areMedie = false;
        for (const RandDisciplina &d : e.document.discipline)
            for (const auto &[coloana, valoare] : d.medii)
                areMedie = areMedie || (valoare && !valoare->isEmpty());
        QVERIFY(areMedie);
        // The same archive read as "combinat" separates two things: "ciclu" picks the group the
        // pupil is printed in, while the document keeps its own level.
        const RegistruElevPdf c = elevPdfDinBrute(fixture(u"fm_brute_gim.json"_s), u"combinat"_s, true);
        QCOMPARE(c.ciclu, u"gim"_s); // printed in the lower-secondary group
        QCOMPARE(c.document.nivel, NivelFM::combinat);
        QVERIFY(c.cuXIII);
    }

    void countsPrintedAndOmittedPupils()
    {
        const QJsonObject brut = fixture(u"fm_brute_gim.json"_s);
        QList<qint64> cerute;
        // Pupil 2 fails with an error, pupil 3 gets an archive that is only a number, and the
        // others get the real one. The lambda captures by reference, so cerute and brut have to
        // outlive p and are declared before it.
        PregatireRegistruMatricol p([&](qint64 cnp) -> QCoro::Task<QJsonObject> {
            cerute.append(cnp);
            if (cnp == 2)
                throw AppError(u"Eroare de rețea (timeout)."_s);
            co_return cnp == 3 ? obj(R"({"arhiva":7})") : brut;
        });
        QStringList progres;
        p.laProgres = [&progres](const QString &t) { progres.append(t); };
        // Bogdan's CNP is not a number, so he is omitted without a fetch; Cezar and Dana are
        // fetched and then omitted. Ana, Emil and Flor remain, so index 1 below is Emil and index
        // 2 is Flor. Emil's CNP has blanks around it and Flor's is a number; both are still read.
        const QList<QJsonObject> elevi{elevBk(u"Ana"_s, u"1"_s, u"V"_s, u"gim"_s),
                                       elevBk(u"Bogdan"_s, u"x1"_s, u"V"_s, u"gim"_s),
                                       elevBk(u"Cezar"_s, u"2"_s, u"V"_s, u"lic"_s),
                                       elevBk(u"Dana"_s, u"3"_s, u"V"_s, u"primar"_s),
                                       elevBk(u"Emil"_s, u" 4 "_s, u"V"_s, QJsonValue(), 1.7),
                                       elevBk(u"Flor"_s, 5.0, u"V"_s, u"combinat"_s, 1)};
        const PregatireRegistruMatricol::Rezultat r = await(p.pregateste(elevi));
        // The order matters as well as the values: pupils are fetched in list order, and one
        // failure does not stop those after it.
        QCOMPARE(cerute, (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(r.elevi.size(), 3);
        QCOMPARE(r.omisi, 3);
        QCOMPARE(r.elevi.at(1).ciclu, u"gim"_s); // no cycle reads as gim
        QVERIFY(r.elevi.at(1).cuXIII);           // 1.7 truncates to 1
        QCOMPARE(r.elevi.at(2).ciclu, u"gim"_s);
        // The total is the whole list, not the number that will be printed, which is not known
        // yet.
        QCOMPARE(progres.first(), u"Se procesează 1/6: Ana"_s);
        QCOMPARE(PregatireRegistruMatricol::mesajSucces(r), u"Registru generat: 3 elevi (3 omiși)"_s);
        // With nobody omitted the bracket disappears instead of saying 0.
        QCOMPARE(PregatireRegistruMatricol::mesajSucces({r.elevi, 0}), u"Registru generat: 3 elevi"_s);
    }

    // Worth watching: the year's register of a large school.
    void benchmarkThreeHundredPupils()
    {
        const RegistruElevPdf unul = elevPdfDinBrute(fixture(u"fm_brute_gim.json"_s), u"gim"_s, false);
        // The same pupil is repeated 300 times, so the run measures rendering only; the archive is
        // read and flattened once, before the clock starts.
        const QList<RegistruElevPdf> elevi(300, unul);
        QElapsedTimer t;
        t.start();
        int pagini = 0;
        const QByteArray pdf = RegistruMatricolPdfService::documentPdf(u"2025/2026"_s, elevi, u"Școala Demo"_s, &pagini);
        qInfo("bulk register, 300 pupils: %d pages, %lld KB in %lld ms", pagini, static_cast<long long>(pdf.size() / 1024),
              static_cast<long long>(t.elapsed()));
        QVERIFY(pdf.startsWith("%PDF"));
        // Each pupil takes at least one page. The time is only reported and never fails the test.
        QVERIFY(pagini >= 300);
    }
};

QTEST_MAIN(TstRegistruMatricolBulk)
#include "tst_registru_matricol_bulk.moc"
