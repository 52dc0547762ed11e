#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"

#include "support/screenshot.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const LimiteData kAnSelector = LimiteData::anScolar(2025);

void scrieInCamp(QLineEdit *camp, const QString &text)
{
    camp->selectAll();
    QTest::keyClick(camp, Qt::Key_Backspace);
    QTest::keyClicks(camp, text);
}

} // namespace

class TestSelectorData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void typedDateIsReadAgainstTheLimits()
    {
        kit::SelectorData s(kAnSelector, QDate(2025, 9, 15));
        s.show();
        QCOMPARE(s.camp()->text(), u"15.09.2025"_s);
        QCOMPARE(s.data(), std::optional(QDate(2025, 9, 15)));
        auto *eroare = s.findChild<QLabel *>(u"eroareData"_s);
        QVERIFY(!eroare->isVisible());

        QSignalSpy schimbari(&s, &kit::SelectorData::schimbata);
        scrieInCamp(s.camp(), u"01.09.2026"_s);
        QVERIFY(!s.data());
        QVERIFY(eroare->isVisible());
        QCOMPARE(eroare->text(), u"Alegeți o dată între 01.09.2025 și 31.08.2026."_s);
        QCOMPARE(s.camp()->property("error").toBool(), true);
        QVERIFY(!schimbari.last().at(0).value<std::optional<QDate>>());

        scrieInCamp(s.camp(), u"3.3.2026"_s);
        QCOMPARE(s.data(), std::optional(QDate(2026, 3, 3)));
        QVERIFY(!eroare->isVisible());
        QCOMPARE(schimbari.last().at(0).value<std::optional<QDate>>(), std::optional(QDate(2026, 3, 3)));
    }

    void startOutsideTheLimitsIsFlagged()
    {
        kit::SelectorData s(kAnSelector, QDate(2024, 1, 1));
        QVERIFY(!s.data());
        QVERIFY(!s.eroare().isEmpty());
        kit::SelectorData gol(kAnSelector, std::nullopt);
        QCOMPARE(gol.eroare(), u"Introduceți data (zz.ll.aaaa)."_s);
    }

    // The calendar that opens under the field offers only the days inside the limits.
    void calendarPopupKeepsToTheLimits()
    {
        kit::SelectorData s(kAnSelector, std::nullopt);
        s.show();
        QTest::mouseClick(s.findChild<QToolButton *>(u"deschideCalendar"_s), Qt::LeftButton);
        auto *popup = s.findChild<QWidget *>(u"popupCalendar"_s);
        QVERIFY(popup);
        auto *calendar = popup->findChild<QCalendarWidget *>(u"calendar"_s);
        QCOMPARE(calendar->minimumDate(), QDate(2025, 9, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2026, 8, 31));
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(calendar->locale().language(), QLocale::Romanian);
        Q_EMIT calendar->clicked(QDate(2025, 11, 4));
        QCOMPARE(s.camp()->text(), u"04.11.2025"_s);
        QTRY_VERIFY(!s.findChild<QWidget *>(u"popupCalendar"_s));
    }

    void rangeNeedsBothEndsInOrder()
    {
        kit::SelectorInterval r(kAnSelector, std::pair(QDate(2025, 9, 15), QDate(2025, 12, 20)));
        r.show();
        QCOMPARE(r.interval(), std::optional(std::pair(QDate(2025, 9, 15), QDate(2025, 12, 20))));
        auto *eroare = r.findChild<QLabel *>(u"eroareInterval"_s);
        QVERIFY(!eroare->isVisible());
        // Each field keeps its own line hidden: the range shows one for both.
        QVERIFY(!r.de()->findChild<QLabel *>(u"eroareData"_s)->isVisible());

        scrieInCamp(r.pana()->camp(), u"01.09.2025"_s);
        QVERIFY(!r.interval());
        saveScreenshot(&r, u"selector_interval_eroare"_s);
        QCOMPARE(eroare->text(), u"Data de început nu poate fi după data de sfârșit."_s);
        scrieInCamp(r.de()->camp(), u"31.08.2025"_s);
        QCOMPARE(eroare->text(), u"De la: Alegeți o dată între 01.09.2025 și 31.08.2026."_s);
        QVERIFY(!r.de()->findChild<QLabel *>(u"eroareData"_s)->isVisible());
        scrieInCamp(r.de()->camp(), u"01.09.2025"_s);
        QCOMPARE(r.interval(), std::optional(std::pair(QDate(2025, 9, 1), QDate(2025, 9, 1))));
        QVERIFY(!eroare->isVisible());
    }

    void dialogFollowsCalendarAndTypingAndGivesTheDay()
    {
        QWidget parinte;
        auto *d = new kit::DialogData(u"Selectează data"_s, kAnSelector, QDate(2030, 1, 1), &parinte);
        QPointer<kit::DialogData> garda(d);
        QSignalSpy ales(d, &kit::DialogData::aleasa);
        d->open();
        // A start outside the limits is brought inside them.
        QCOMPARE(d->calendar()->selectedDate(), QDate(2026, 8, 31));
        auto *ok = d->findChild<QPushButton *>(u"ok"_s);
        QVERIFY(ok->isEnabled());

        d->calendar()->setSelectedDate(QDate(2025, 10, 6));
        QCOMPARE(d->camp()->camp()->text(), u"06.10.2025"_s);
        scrieInCamp(d->camp()->camp(), u"32.10.2025"_s);
        QVERIFY(!ok->isEnabled());
        saveScreenshot(d, u"dialog_data_eroare"_s);
        scrieInCamp(d->camp()->camp(), u"07.10.2025"_s);
        QVERIFY(ok->isEnabled());
        QCOMPARE(d->calendar()->selectedDate(), QDate(2025, 10, 7));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(ales.size(), 1);
        QCOMPARE(ales.at(0).at(0).toDate(), QDate(2025, 10, 7));
        QTRY_VERIFY(!garda);   // deleted once closed
    }

    void cancelGivesNothing()
    {
        QWidget parinte;
        auto *d = new kit::DialogInterval(u"Perioada"_s, kAnSelector, std::nullopt, &parinte);
        QSignalSpy ales(d, &kit::DialogInterval::ales);
        d->open();
        auto *ok = d->findChild<QPushButton *>(u"ok"_s);
        QVERIFY(!ok->isEnabled());
        scrieInCamp(d->interval()->de()->camp(), u"01.10.2025"_s);
        scrieInCamp(d->interval()->pana()->camp(), u"31.10.2025"_s);
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(d->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QCOMPARE(ales.size(), 0);
    }

    void rangeDialogGivesBothDays()
    {
        QWidget parinte;
        auto *d = new kit::DialogInterval(u"Perioada"_s, kAnSelector, std::pair(QDate(2025, 9, 1), QDate(2025, 9, 30)), &parinte);
        QSignalSpy ales(d, &kit::DialogInterval::ales);
        d->open();
        QTest::mouseClick(d->findChild<QPushButton *>(u"ok"_s), Qt::LeftButton);
        QCOMPARE(ales.size(), 1);
        QCOMPARE(ales.at(0).at(0).toDate(), QDate(2025, 9, 1));
        QCOMPARE(ales.at(0).at(1).toDate(), QDate(2025, 9, 30));
    }
};

QTEST_MAIN(TestSelectorData)
#include "tst_selector_data.moc"
