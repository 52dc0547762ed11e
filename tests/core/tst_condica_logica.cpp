/*
 * Checks the rules behind the leave records: the remembered period, date and type texts, the
 * grouping of rows into operations, the wording of cards and cancellations, and the two search
 * filters. Most tests feed JSON rows straight into free functions; randCl builds such rows and
 * iduriCl reduces the grouped result to lists of ids that can be compared at a glance. The period
 * tests go through the application settings, which point to a file in a temporary folder from
 * before the first test until after the last.
 */
#include "core/condica/condica_logica.h"
#include "core/condica/condica_prefs.h"
#include "platform/system/app_settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace condica_admin;

namespace {

// Builds a one-day row in which just the id, the saving moment, the remark and the CNP vary. An
// empty moment leaves its key out of the object.
QJsonObject randCl(int id, const QString &la, const QString &motivare = {}, const QString &cnp = u"1"_s)
{
    QJsonObject r{{u"id"_s, id}, {u"tip"_s, u"invoire"_s}, {u"cnp_cadru"_s, cnp},
                  {u"data_start"_s, u"2025-05-05"_s}, {u"data_stop"_s, u"2025-05-05"_s}};
    if (!la.isEmpty())
        r.insert(u"adaugat_la"_s, la);
    // Tested with isNull, not isEmpty: a default QString leaves the key out, while u""_s stores an
    // empty remark. The grouping table needs both forms.
    if (!motivare.isNull())
        r.insert(u"motivare"_s, motivare);
    return r;
}

// Keeps the order of the groups and of the rows inside them, so the tables check sorting too.
// toInt gives 0 for an id stored as text.
QList<QList<int>> iduriCl(const QList<Operatie> &ops)
{
    QList<QList<int>> ids;
    for (const Operatie &op : ops) {
        QList<int> a;
        for (const QJsonObject &r : op.randuri)
            a.append(r.value(u"id"_s).toInt());
        ids.append(a);
    }
    return ids;
}

} // namespace

class TstCondicaLogica : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // Has to come before the first read or write of a setting, so that the run works on its
        // own file.
        platform::setAppSettingsFile(m_dir.filePath(u"setari.ini"_s));
    }
    void cleanupTestCase()
    {
        platform::setAppSettingsFile(QString());
    }

    void perioadaCitita_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("de");
        QTest::addColumn<QDate>("pana");
        // The stored form is two dates around one "|". Ends in the wrong order are swapped and a
        // time after the date is ignored. One bad half discards the whole period: 30 February
        // makes it unreadable although 1 March beside it is fine.
        QTest::newRow("in order") << u"2025-09-01|2025-09-30"_s << QDate(2025, 9, 1) << QDate(2025, 9, 30);
        QTest::newRow("reversed") << u"2025-10-31|2025-10-01"_s << QDate(2025, 10, 1) << QDate(2025, 10, 31);
        QTest::newRow("date-time parts") << u"2025-10-01T08:00:00|2025-10-02 09:30:00"_s << QDate(2025, 10, 1)
                                         << QDate(2025, 10, 2);
        QTest::newRow("no separator") << u"2025-10-01"_s << QDate() << QDate();
        QTest::newRow("not dates") << u"a|b"_s << QDate() << QDate();
        QTest::newRow("three parts") << u"2025-10-01|2025-10-31|x"_s << QDate() << QDate();
        QTest::newRow("impossible day") << u"2025-02-30|2025-03-01"_s << QDate() << QDate();
    }
    void perioadaCitita()
    {
        QFETCH(QString, text);
        QFETCH(QDate, de);
        QFETCH(QDate, pana);
        // The raw text is written under the key, bypassing setPerioada, so that contents it would
        // not produce can be read as well.
        platform::appSettings().setValue(QString::fromLatin1(CondicaPrefs::kCheie), text);
        const auto p = CondicaPrefs::getPerioada();
        // An invalid QDate in the table stands for "no period".
        QCOMPARE(p.has_value(), de.isValid());
        if (p) {
            QCOMPARE(p->first, de);
            QCOMPARE(p->second, pana);
        }
    }

    void perioadaScrisaSiNimicStocat()
    {
        platform::appSettings().remove(QString::fromLatin1(CondicaPrefs::kCheie));
        QVERIFY(!CondicaPrefs::getPerioada());
        // Year 25 must be written as 0025, since the reader expects four-digit years.
        CondicaPrefs::setPerioada({QDate(25, 3, 4), QDate(2026, 12, 31)});
        QCOMPARE(platform::appSettings().value(QString::fromLatin1(CondicaPrefs::kCheie)).toString(),
                 u"0025-03-04|2026-12-31"_s);
        QCOMPARE(CondicaPrefs::getPerioada()->second, QDate(2026, 12, 31));
    }

    void fmtData_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("text");
        // Only text that begins with a full yyyy-MM-dd, digits and hyphens in place, is turned
        // round. Other text comes back as it was: "2025-09-0" is one character short, and
        // "2025/09/03" has the wrong separators.
        QTest::newRow("day") << QJsonValue(u"2025-09-03"_s) << u"03.09.2025"_s;
        QTest::newRow("date-time") << QJsonValue(u"2025-09-03 08:00:00"_s) << u"03.09.2025"_s;
        QTest::newRow("already shown") << QJsonValue(u"03.09.2025"_s) << u"03.09.2025"_s;
        QTest::newRow("null") << QJsonValue() << QString();
        // Undefined is what QJsonObject gives for a key it lacks; it reads as empty, just like
        // null.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
        QTest::newRow("number") << QJsonValue(42) << u"42"_s;
        QTest::newRow("short year") << QJsonValue(u"225-09-03"_s) << u"225-09-03"_s;
        QTest::newRow("cut short") << QJsonValue(u"2025-09-0"_s) << u"2025-09-0"_s;
        QTest::newRow("slashes") << QJsonValue(u"2025/09/03"_s) << u"2025/09/03"_s;
        QTest::newRow("letter in day") << QJsonValue(u"2025-09-0x"_s) << u"2025-09-0x"_s;
        QTest::newRow("empty") << QJsonValue(u""_s) << QString();
    }
    void fmtData()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, text);
        QCOMPARE(condica_admin::fmtData(valoare), text);
    }

    void etichete_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("eticheta");
        QTest::newRow("first") << u"invoire"_s << u"Învoire"_s;
        QTest::newRow("doliu") << u"doliu"_s << u"Doliu"_s;
        QTest::newRow("vacation") << u"activitate_vacanta"_s << u"În activitate (în vacanță)"_s;
        QTest::newRow("last") << u"altele"_s << u"Altele"_s;
        // A type that is not in the list is shown by its code, so such a record still has a label.
        QTest::newRow("unknown") << u"x"_s << u"x"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void etichete()
    {
        QFETCH(QString, tip);
        QFETCH(QString, eticheta);
        QCOMPARE(etichetaTip(tip), eticheta);
        QCOMPARE(tipuriCompletare().size(), 11);
    }

    void grupeaza_data()
    {
        QTest::addColumn<QList<QJsonObject>>("randuri");
        QTest::addColumn<QList<QList<int>>>("operatii");
        // Rows join when less than 6 seconds lie between them; at exactly 6.0 they split. Groups
        // come newest first, but the rows inside a group run oldest first.
        QTest::newRow("5.9 s apart: one")
            << QList<QJsonObject>{randCl(1, u"2025-10-01 10:00:00.000"_s), randCl(2, u"2025-10-01 10:00:05.900"_s)}
            << QList<QList<int>>{{1, 2}};
        QTest::newRow("6.0 s apart: two, newest first")
            << QList<QJsonObject>{randCl(1, u"2025-10-01 10:00:00"_s), randCl(2, u"2025-10-01 10:00:06"_s)}
            << QList<QList<int>>{{2}, {1}};
        // The gap is measured from the previous row, not from the first: 00 to 04 and 04 to 08 are
        // 4 seconds each, so the three stay together although the ends are 8 apart. The input is
        // out of order, so sorting has to come before the comparison.
        QTest::newRow("00/04/08 chain")
            << QList<QJsonObject>{randCl(3, u"2025-10-01 10:00:08"_s), randCl(1, u"2025-10-01 10:00:00"_s),
                                  randCl(2, u"2025-10-01 10:00:04"_s)}
            << QList<QList<int>>{{1, 2, 3}};
        QTest::newRow("other remark splits")
            << QList<QJsonObject>{randCl(1, u"2025-10-01 10:00:00"_s, u"a"_s), randCl(2, u"2025-10-01 10:00:00"_s, u"b"_s)}
            << QList<QList<int>>{{2}, {1}};
        QTest::newRow("missing and empty remark are equal")
            << QList<QJsonObject>{randCl(1, u"2025-10-01 10:00:00"_s, QString()), randCl(2, u"2025-10-01 10:00:01"_s, u""_s)}
            << QList<QList<int>>{{1, 2}};
        // A missing moment and an unreadable one are treated alike, so these two rows form one
        // operation.
        QTest::newRow("no adaugat_la: one")
            << QList<QJsonObject>{randCl(1, QString()), randCl(2, u"nu e dată"_s)} << QList<QList<int>>{{1, 2}};
        QTest::newRow("same moment: id order")
            << QList<QJsonObject>{randCl(7, u"2025-10-01 10:00:00"_s), randCl(5, u"2025-10-01 10:00:00"_s)}
            << QList<QList<int>>{{5, 7}};
        // Ids are compared as numbers even when stored as text: 9 comes before "12", where text
        // order would reverse them. The 0 in the expected list is how iduriCl shows the text id.
        QTest::newRow("id as text") << QList<QJsonObject>{[] {
            QJsonObject r = randCl(0, u"2025-10-01 10:00:00"_s);
            r.insert(u"id"_s, u"12"_s);
            return r;
        }(), randCl(9, u"2025-10-01 10:00:00"_s)} << QList<QList<int>>{{9, 0}};
    }
    void grupeaza()
    {
        QFETCH(QList<QJsonObject>, randuri);
        QFETCH(QList<QList<int>>, operatii);
        QCOMPARE(iduriCl(_grupeaza(randuri)), operatii);
    }

    void cardulOperatiei()
    {
        QList<QJsonObject> randuri;
        for (int i = 0; i < 7; ++i) {
            // The seconds alternate between 0 and 1, so the grouped order is ids 1, 3, 5, 7, 2, 4,
            // 6. The CNPs repeat in threes, which gives seven rows but three persons.
            QJsonObject r = randCl(i + 1, u"2025-10-01 10:00:0%1"_s.arg(i % 2), u"Olimpiadă"_s, QString::number(i % 3));
            r.insert(u"nr_document"_s, u" 12 "_s);
            r.insert(u"data_start"_s, u"2025-05-%1"_s.arg(10 + i, 2));
            r.insert(u"data_stop"_s, u"2025-05-%1"_s.arg(10 + i, 2));
            randuri.append(r);
        }
        const Operatie op = _grupeaza(randuri).first();
        QCOMPARE(op.randuri.size(), 7);
        // At most five dates are written out, and the "…" appears only when more remain, as with
        // seven here.
        QCOMPARE(antetOperatie(op, op.randuri),
                 u"Învoire · 3 cadre · 7 zile/perioade: 10.05.2025, 11.05.2025, 12.05.2025, 13.05.2025, 14.05.2025, …"_s);
        // The first five grouped rows hold days 10, 12, 14, 16 and 11; the header sorts them, so
        // 11 moves to second place. Exactly five dates get no "…".
        QCOMPARE(antetOperatie(op, op.randuri.mid(0, 5)),
                 u"Învoire · 3 cadre · 5 zile/perioade: 10.05.2025, 11.05.2025, 12.05.2025, 14.05.2025, 16.05.2025"_s);
        // A single row takes the singular "cadru" and drops the count of days.
        QCOMPARE(antetOperatie(op, op.randuri.mid(0, 1)), u"Învoire · 1 cadru · 10.05.2025"_s);
        QCOMPARE(subtitluOperatie(op), u"completată pe 01.10.2025, 10:00 • 7 înregistrări • doc. 12 • Olimpiadă"_s);
        // Without a saving moment, document number or remark, those parts vanish along with their
        // separators, and the count alone is left.
        const Operatie faraMoment{{randCl(1, QString())}};
        QCOMPARE(subtitluOperatie(faraMoment), u"1 înregistrare"_s);
    }

    void cautareaPliata_data()
    {
        QTest::addColumn<QString>("cautare");
        QTest::addColumn<bool>("gasit");
        // A search of blanks finds each row. Otherwise the text is trimmed, stripped of case and
        // diacritics, and looked for as one piece in the name or the CNP; that is why the same two
        // words in reverse order find nothing.
        QTest::newRow("empty") << u"  "_s << true;
        QTest::newRow("s finds ș") << u"stefania"_s << true;
        QTest::newRow("capital Ș, t finds ț") << u"tiganus"_s << true;
        QTest::newRow("part of CNP") << u"071540"_s << true;
        QTest::newRow("words reversed") << u"stefania bratu"_s << false;
        QTest::newRow("trimmed") << u" bratu "_s << true;
    }
    void cautareaPliata()
    {
        QFETCH(QString, cautare);
        QFETCH(bool, gasit);
        const QJsonObject r{{u"nume"_s, u"Bratu Ștefania Țiganuș"_s}, {u"cnp_cadru"_s, u"2800715400024"_s}};
        QCOMPARE(_potriveste(r, cautare), gasit);
    }

    void texteleAnularii()
    {
        QJsonObject unu = randCl(1, QString());
        unu.insert(u"data_stop"_s, u"2025-05-07"_s);
        QCOMPARE(_interval(unu), u"05.05.2025 – 07.05.2025"_s);
        // The row has no name, so the text shows the CNP. Cutting at the first full stop ends the
        // piece inside the date 05.05.2025, hence the bare "05".
        QCOMPARE(textAnulare({unu}).section(u'.', 0, 0), u"„Învoire\" — CNP 1, 05"_s);
        // Three rows but two persons: the first and third share the default CNP "1", and persons
        // are counted once.
        QVERIFY(textAnulare({randCl(1, {}), randCl(2, {}, {}, u"2"_s), randCl(3, {})})
                    .startsWith(u"„Învoire\" — 3 înregistrări, pentru 2 cadre.\n\nDupă anulare"_s));
        // A single row always gets the singular title here; from two rows on, the flag chooses
        // between the whole operation and the rows now shown.
        QCOMPARE(titluAnulare(1, true), u"Anulează înregistrarea"_s);
        QCOMPARE(titluAnulare(2, true), u"Anulează operația"_s);
        QCOMPARE(titluAnulare(2, false), u"Anulează înregistrările afișate"_s);
        // With failures the message gives both counts, quotes the reason and asks for another
        // press; without them it is one plain sentence, singular for 1.
        QCOMPARE(mesajAnulare(2, 1, u"Nu."_s), u"2 anulate, 1 nereușite (Nu.). Apăsați din nou „Anulează\" pentru cele rămase."_s);
        QCOMPARE(mesajAnulare(1, 0, {}), u"1 înregistrare anulată."_s);
        QCOMPARE(mesajAnulare(9, 0, {}), u"9 înregistrări anulate."_s);
        QCOMPARE(textCompletareSalvata(1),
                 u"Completare salvată în condică: 1 înregistrare. Dacă ați greșit, o anulați de aici."_s);
        QVERIFY(textCompletareSalvata(5).contains(u": 5 înregistrări."_s));
    }

    void cadreFiltrate()
    {
        const QList<QJsonObject> cadre{{{u"nume"_s, u"ALBU DORIN"_s}, {u"cnp"_s, u"1"_s}},
                                       {{u"nume"_s, u"Bratu Ștefania"_s}, {u"cnp"_s, u"2"_s}},
                                       {{u"cnp"_s, u"3"_s}}};
        // An empty filter keeps the third person, who has no name at all. With text, the name
        // alone is searched, ignoring case, so this filter finds less than the one in
        // cautareaPliata.
        QCOMPARE(condica_admin::cadreFiltrate(cadre, QString()).size(), 3);
        QCOMPARE(condica_admin::cadreFiltrate(cadre, u"albu"_s).size(), 1);
        QCOMPARE(condica_admin::cadreFiltrate(cadre, u"stef"_s).size(), 0);   // no fold here
        QCOMPARE(condica_admin::cadreFiltrate(cadre, u"3"_s).size(), 0);      // nor the CNP
    }

    void oreleZilei()
    {
        QJsonObject ora{{u"id"_s, 1}, {u"ora_start"_s, u"08:00:00"_s}, {u"ora_stop"_s, u"08:50:00"_s},
                        {u"disciplina"_s, u"Matematică"_s}, {u"id_clasa"_s, 12}};
        QCOMPARE(etichetaOra(ora), u"08:00–08:50 · Matematică · cls 12"_s);
        // "8:00" has four characters where the label expects hours and minutes of two digits each.
        // The start is left blank and the rest of the label stays.
        ora.insert(u"ora_start"_s, u"8:00"_s);
        QCOMPARE(etichetaOra(ora), u"–08:50 · Matematică · cls 12"_s);
        // This row has no id_clasa, so its label ends after the subject.
        QJsonObject vacanta{{u"ora_start"_s, u"08:00:00"_s}, {u"ora_stop"_s, u"12:00:00"_s},
                            {u"disciplina"_s, u"Activitate"_s}, {u"vacanta"_s, true}};
        QCOMPARE(etichetaOra(vacanta), u"08:00–12:00 · Activitate"_s);
        QCOMPARE(felIndiciu({}), IndiciuOre::FaraOre);
        // One holiday row among ordinary hours is enough to choose the holiday hint, and an empty
        // list has a hint of its own.
        QCOMPARE(felIndiciu({ora, vacanta}), IndiciuOre::Vacanta);
        QCOMPARE(felIndiciu({ora}), IndiciuOre::Normal);
        QVERIFY(indiciuOre({}).startsWith(u"Cadrul nu are ore"_s));
    }
};

QTEST_GUILESS_MAIN(TstCondicaLogica)
#include "tst_condica_logica.moc"
