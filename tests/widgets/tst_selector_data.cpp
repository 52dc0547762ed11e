#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"
#include "widgets/verificare_camp.h"

#include "support/screenshot.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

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

    // A wrongly typed day stops the form's save as any checked field does, naming the reason and
    // taking the focus; an empty optional day is the form's own business.
    void aWrongDayStopsTheFormsSave()
    {
        QWidget form;
        auto *l = new QVBoxLayout(&form);
        kit::SelectorData::Optiuni optiuni;
        optiuni.poateFiGol = true;
        auto *s = new kit::SelectorData(kAnSelector, std::nullopt, optiuni, &form);
        l->addWidget(s);
        form.show();
        QVERIFY(!kit::opresteLaGreseala(&form));
        scrieInCamp(s->camp(), u"31.02.2026"_s);
        QVERIFY(!s->data());
        QVERIFY(!kit::primaGreseala(&form).isEmpty());
        QVERIFY(kit::opresteLaGreseala(&form));
        QCOMPARE(form.focusWidget(), s->camp());
        scrieInCamp(s->camp(), u"02.02.2026"_s);
        QVERIFY(!kit::opresteLaGreseala(&form));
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

    // The form a field takes: typed and shown in it, a wrong shape or day marked.
    void otherFormsAreReadAndMarked_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QString>("eroare");
        const QDate nimic;
        QTest::newRow("slashes") << u"dd/MM/yyyy"_s << u"03/11/2025"_s << QDate(2025, 11, 3) << QString();
        QTest::newRow("slashes, one digit") << u"dd/MM/yyyy"_s << u"3/1/2026"_s << QDate(2026, 1, 3) << QString();
        QTest::newRow("slashes, dots typed") << u"dd/MM/yyyy"_s << u"03.11.2025"_s << nimic
                                             << u"Data trebuie scrisă ca zz/ll/aaaa, de exemplu 15/09/2025."_s;
        QTest::newRow("slashes, no such day") << u"dd/MM/yyyy"_s << u"31/02/2026"_s << nimic
                                              << u"Data trebuie scrisă ca zz/ll/aaaa, de exemplu 15/09/2025."_s;
        QTest::newRow("iso") << u"yyyy-MM-dd"_s << u"2026-02-28"_s << QDate(2026, 2, 28) << QString();
        QTest::newRow("iso, outside") << u"yyyy-MM-dd"_s << u"2026-09-01"_s << nimic
                                      << u"Alegeți o dată între 01.09.2025 și 31.08.2026."_s;
        QTest::newRow("iso, empty") << u"yyyy-MM-dd"_s << QString() << nimic << u"Introduceți data (aaaa-ll-zz)."_s;
    }

    void otherFormsAreReadAndMarked()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QDate, zi);
        QFETCH(QString, eroare);
        kit::SelectorData::Optiuni o;
        o.format = format;
        kit::SelectorData s(kAnSelector, QDate(2025, 10, 1), o, nullptr);
        s.show();
        QCOMPARE(s.camp()->text(), QDate(2025, 10, 1).toString(format));
        scrieInCamp(s.camp(), text);
        QCOMPARE(s.data(), zi.isValid() ? std::optional(zi) : std::nullopt);
        QCOMPARE(s.eroare(), eroare);
        QCOMPARE(s.camp()->property("error").toBool(), !eroare.isEmpty() && !text.isEmpty());
        // A picked day is written back in the field's own form.
        s.setData(QDate(2026, 3, 9));
        QCOMPARE(s.camp()->text(), QDate(2026, 3, 9).toString(format));
    }

    // Only a field that may stay empty offers to clear it, and only while it holds a day;
    // empty, it shows its own grey text and is no error.
    void emptyStateAndClearing()
    {
        kit::SelectorData::Optiuni o;
        o.poateFiGol = true;
        o.gol = u"necompletat"_s;
        kit::SelectorData gol(kAnSelector, QDate(2025, 9, 15), o, nullptr);
        gol.resize(300, gol.sizeHint().height());
        gol.show();
        QVERIFY(gol.butonGoleste()->isVisible());
        QCOMPARE(gol.butonGoleste()->toolTip(), u"Șterge data"_s);
        // Both buttons sit inside the field, the text stops before them.
        QVERIFY(gol.camp()->rect().contains(gol.butonCalendar()->geometry()));
        QVERIFY(gol.camp()->rect().contains(gol.butonGoleste()->geometry()));
        QVERIFY(gol.camp()->textMargins().right() >= gol.butonCalendar()->width() + gol.butonGoleste()->width());
        QSignalSpy schimbari(&gol, &kit::SelectorData::schimbata);
        QTest::mouseClick(gol.butonGoleste(), Qt::LeftButton);
        QVERIFY(gol.camp()->text().isEmpty());
        QCOMPARE(gol.camp()->placeholderText(), u"necompletat"_s);
        QVERIFY(gol.valida());
        QVERIFY(!gol.data());
        QVERIFY(!gol.findChild<QLabel *>(u"eroareData"_s)->isVisible());
        QVERIFY(!gol.butonGoleste()->isVisible());
        QVERIFY(gol.butonCalendar()->isVisible());
        QCOMPARE(schimbari.size(), 1);
        // A wrong text is still an error, empty or not.
        QTest::keyClicks(gol.camp(), u"32.01"_s);
        QVERIFY(!gol.valida());
        QVERIFY(gol.butonGoleste()->isVisible());

        kit::SelectorData obligatoriu(kAnSelector, QDate(2025, 9, 15));
        obligatoriu.show();
        QVERIFY(!obligatoriu.butonGoleste()->isVisible());
        scrieInCamp(obligatoriu.camp(), QString());
        QVERIFY(!obligatoriu.valida());
        QVERIFY(!obligatoriu.butonGoleste()->isVisible());
        QCOMPARE(obligatoriu.camp()->placeholderText(), u"zz.ll.aaaa"_s);
    }

    // The calendar is reached without a mouse: Tab to its button and Space, or Alt+↓ in the
    // text; Enter on a day writes it and gives the text its focus back.
    void calendarByKeyboard_data()
    {
        QTest::addColumn<bool>("dinText");
        QTest::newRow("button") << false;
        QTest::newRow("alt down") << true;
    }

    void calendarByKeyboard()
    {
        QFETCH(bool, dinText);
        QWidget fereastra;
        auto *l = new QVBoxLayout(&fereastra);
        auto *s = new kit::SelectorData(kAnSelector, QDate(2025, 10, 6), &fereastra);
        l->addWidget(s);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowActive(&fereastra));
        s->camp()->setFocus();
        if (dinText) {
            QTest::keyClick(s->camp(), Qt::Key_Down, Qt::AltModifier);
        } else {
            QTest::keyClick(s->camp(), Qt::Key_Tab);
            QTRY_VERIFY(s->butonCalendar()->hasFocus());
            QTest::keyClick(s->butonCalendar(), Qt::Key_Space);
        }
        QWidget *popup = nullptr;
        QTRY_VERIFY((popup = s->findChild<QWidget *>(u"popupCalendar"_s)) && popup->isVisible());
        auto *calendar = popup->findChild<QCalendarWidget *>(u"calendar"_s);
        QCOMPARE(calendar->selectedDate(), QDate(2025, 10, 6));
        QWidget *zile = calendar->findChild<QAbstractItemView *>();
        QTRY_VERIFY(zile->hasFocus());
        QTest::keyClick(zile, Qt::Key_Right);
        QTest::keyClick(zile, Qt::Key_Return);
        QTRY_VERIFY(!s->findChild<QWidget *>(u"popupCalendar"_s));
        QCOMPARE(s->camp()->text(), u"07.10.2025"_s);
        QCOMPARE(s->data(), std::optional(QDate(2025, 10, 7)));
        QTRY_VERIFY(s->camp()->hasFocus());
    }

    void readOnlyOffersNoButtons()
    {
        kit::SelectorData::Optiuni o;
        o.poateFiGol = true;
        kit::SelectorData s(kAnSelector, QDate(2025, 9, 15), o, nullptr);
        s.show();
        s.setDoarCitire(true);
        QVERIFY(s.camp()->isReadOnly());
        QVERIFY(!s.butonCalendar()->isVisible());
        QVERIFY(!s.butonGoleste()->isVisible());
        QTest::keyClick(s.camp(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(!s.findChild<QWidget *>(u"popupCalendar"_s));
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
