#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "core/sesiune/auth_provider.h"
#include "support/demo_fixture.h"

#include <QDate>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

ClassRoom clasa(int numar)
{
    ClassRoom c;
    c.numar_clasa = numar;
    c.id_clase = numar;
    c.anull = 5;
    c.id_unit_sc = 101;
    return c;
}

} // namespace

// The exam-mark operations against the stand-in, which keeps the marks and refuses what
// the school server refuses.
class TstExameneApi final : public QObject
{
    Q_OBJECT
    DemoFixture fixture;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Must stay in step with the dates in writes_data: the refused thesis date is the day
        // after this one.
        fixture.server.store().setAzi(QDate(2026, 12, 15)); // the stand-in's today, fixed
        // If the login fails, QVERIFY ends the setup and Qt Test skips the tests of this class.
        QVERIFY(await(authProvider().loginDirect(u"2810309044566"_s, u"demo1234"_s, u"dd"_s, UserType::cadre)));
    }

    void writes_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("numarClasa");
        QTest::addColumn<int>("ordine");      // the column, or the discipline id of a thesis
        QTest::addColumn<int>("idElev");
        QTest::addColumn<QString>("valoare"); // mark text, qualifier or scale id; "data" for a thesis after '@'
        QTest::addColumn<QString>("raspuns"); // the confirmation, or the refusal's message
        QTest::addColumn<bool>("refuzat");
        const QString viitor = u"2026-12-16"_s; // the day after the stand-in's today
        // Pupil 2 gets a mark in column 3 here. The rows below that expect a refusal name another
        // pupil or an invalid value, so this saved mark does not affect them.
        QTest::newRow("mark") << u"corigenta"_s << 5011 << 3 << 2 << u"6.50"_s
                              << u"Nota de corigență a fost salvată."_s << false;
        QTest::newRow("mark above ten") << u"corigenta"_s << 5011 << 3 << 2 << u"10.50"_s
                                        << u"Nota trebuie să fie între 1.00 și 10.00."_s << true;
        // 6.505 lies within the range; it is the third decimal that is refused, with the same
        // message.
        QTest::newRow("three decimals") << u"corigenta"_s << 5011 << 3 << 2 << u"6.505"_s
                                        << u"Nota trebuie să fie între 1.00 și 10.00."_s << true;
        QTest::newRow("repeater") << u"corigenta"_s << 5011 << 3 << 5 << u"6.00"_s
                                  << u"Elevul este repetent: nu se introduce notă de corigență."_s << true;
        QTest::newRow("not failing there") << u"corigenta"_s << 5011 << 3 << 1 << u"6.00"_s
                                           << u"Elevul nu este corigent la această disciplină."_s << true;
        // In a primary class the value is the id of a qualifier, so a mark such as 5.00 is refused
        // while the plain 2 of the next row is saved.
        QTest::newRow("primary takes a qualifier id") << u"corigenta"_s << 5003 << 1 << 102 << u"5.00"_s
                                                      << u"Calificativ invalid."_s << true;
        QTest::newRow("primary qualifier") << u"corigenta"_s << 5003 << 1 << 102 << u"2"_s
                                           << u"Nota de corigență a fost salvată."_s << false;
        // Depends on column 4 being empty for pupil 2. The saves in this table use column 3, and
        // marksAreKeptPerColumn, which fills column 4, runs later and deletes its mark again.
        QTest::newRow("delete what is not there") << u"stergeCorigenta"_s << 5011 << 4 << 2 << QString()
                                                  << u"Nu există notă de corigență de șters."_s << true;
        QTest::newRow("average") << u"medie"_s << 5003 << 1 << 103 << u"3"_s << u"Media anuală a fost salvată."_s
                                 << false;
        QTest::newRow("average outside FB–I") << u"medie"_s << 5003 << 1 << 103 << u"5"_s << u"Calificativ invalid."_s
                                              << true;
        QTest::newRow("average outside primary") << u"medie"_s << 5011 << 3 << 2 << u"1"_s
                                                 << u"Media prin calificativ se încheie doar la clasele I–IV."_s << true;
        // The class number is 0 because the thesis calls take no class; 22 is the discipline.
        QTest::newRow("thesis") << u"teza"_s << 0 << 22 << 5 << u"9@2026-06-01"_s
                                << u"Nota la examenul anual a fost salvată."_s << false;
        // Nothing after the '@' means an empty date is sent. The refusal expected is still the one
        // about the locked pupil, and in the next row the one about the mark.
        QTest::newRow("thesis of a locked pupil") << u"teza"_s << 0 << 22 << 4 << u"9@"_s
                                                  << u"Catalogul acestui elev este blocat administrativ."_s << true;
        QTest::newRow("thesis with a qualifier") << u"teza"_s << 0 << 22 << 5 << u"12@"_s
                                                 << u"Nota aleasă nu este o notă de examen."_s << true;
        QTest::newRow("thesis in the future") << u"teza"_s << 0 << 22 << 5 << u"9@"_s + viitor
                                              << u"Data tezei nu este validă."_s << true;
        QTest::newRow("delete a missing thesis") << u"stergeTeza"_s << 0 << 22 << 6 << QString()
                                                 << u"Elevul nu are notă la examenul anual."_s << true;
    }

    void writes()
    {
        QFETCH(QString, op);
        QFETCH(int, numarClasa);
        QFETCH(int, ordine);
        QFETCH(int, idElev);
        QFETCH(QString, valoare);
        QFETCH(QString, raspuns);
        QFETCH(bool, refuzat);
        const std::shared_ptr<CadreApiService> api = cadreApiProvider();
        QString primit;
        // Both outcomes end in primit: a confirmation is returned, a refusal arrives as
        // ApiMesajError. Another kind of exception is not caught, so it fails the test instead of
        // passing as a refusal.
        try {
            if (op == u"corigenta") {
                primit = await(api->saveCorigenta(clasa(numarClasa), idElev, ordine, valoare));
            } else if (op == u"stergeCorigenta") {
                primit = await(api->deleteCorigenta(clasa(numarClasa), idElev, ordine));
            } else if (op == u"medie") {
                // The argument order differs from saveCorigenta: here the mark comes before the
                // column.
                primit = await(api->saveMediePrimar(clasa(numarClasa), idElev, valoare.toInt(), ordine));
            } else if (op == u"teza") {
                // The split keeps empty parts, so "9@" gives "9" and an empty date and at(1)
                // exists. A thesis value without '@' would break that.
                const QStringList parti = valoare.split(u'@');
                primit = await(api->saveTeza(parti.at(1), ordine, idElev, parti.at(0).toInt()));
            } else {
                primit = await(api->deleteTeza(ordine, idElev));
            }
            // A confirmation where a refusal was expected stops here and prints the text received.
            QVERIFY2(!refuzat, qPrintable(primit));
        } catch (const ApiMesajError &e) {
            QVERIFY2(refuzat, qPrintable(e.message()));
            primit = e.message();
        }
        QCOMPARE(primit, raspuns);
    }

    void marksAreKeptPerColumn()
    {
        const std::shared_ptr<CadreApiService> api = cadreApiProvider();
        await(api->saveCorigenta(clasa(5011), 2, 4, u"8.25"_s));
        const QJsonObject ordine3 = await(api->getCorigenteLista(clasa(5011), 3));
        const QJsonObject ordine4 = await(api->getCorigenteLista(clasa(5011), 4));
        // Returns Undefined when pupil 2 is not in the list, which is different from a listed
        // pupil whose mark is null.
        const auto notaLui2 = [](const QJsonObject &lista) {
            for (const QJsonValue &e : lista.value(u"elevi").toArray())
                if (e.toObject().value(u"id_elevi_siiir").toInt() == 2)
                    return e.toObject().value(u"nota_corigenta");
            return QJsonValue(QJsonValue::Undefined);
        };
        QCOMPARE(notaLui2(ordine4).toString(), u"8.25"_s);
        // Column 3 may already hold the 6.50 saved by the writes test, so the check is that it
        // differs from 8.25, not that it is empty.
        QVERIFY(notaLui2(ordine3).toString() != u"8.25"_s);
        QCOMPARE(await(api->deleteCorigenta(clasa(5011), 2, 4)), u"Nota de corigență a fost ștearsă."_s);
        // isNull() is false for Undefined, so after the delete the pupil must still be listed,
        // with a null mark.
        QVERIFY(notaLui2(await(api->getCorigenteLista(clasa(5011), 4))).isNull());
    }

    void otherClassesAreRefused()
    {
        const std::shared_ptr<CadreApiService> api = cadreApiProvider();
        // An unknown class is refused with a transport error, not with the ApiMesajError that the
        // refused writes give.
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(api->getCorigenteDiscipline(clasa(9999))));
        QVERIFY_THROWS_EXCEPTION(net::TransportError, await(api->getTezaLista(clasa(9999), 21)));
    }
};

QTEST_GUILESS_MAIN(TstExameneApi)
#include "tst_examene_api.moc"
