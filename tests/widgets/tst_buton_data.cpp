#include "widgets/buton_data.h"
#include "widgets/dialog_data.h"
#include "widgets/selector_data.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const LimiteData kAnButon = LimiteData::anScolar(2025);

kit::ButonData::Optiuni optiuniDeLaButon()
{
    return {.eticheta = u"De la: "_s, .gol = u"De la data"_s};
}

void scrieZiButon(kit::DialogData *picker, const QString &text)
{
    QLineEdit *camp = picker->camp()->camp();
    camp->selectAll();
    QTest::keyClick(camp, Qt::Key_Backspace);
    QTest::keyClicks(camp, text);
}

QPushButton *okPickerButon(QDialog *d)
{
    return d->findChild<QPushButton *>(u"ok"_s);
}

} // namespace

Q_DECLARE_METATYPE(kit::ButonData::Optiuni)

class TestButonData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void textShowsTheLabelAndTheDay_data()
    {
        QTest::addColumn<kit::ButonData::Optiuni>("optiuni");
        QTest::addColumn<std::optional<QDate>>("zi");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nume");
        const QDate zi(2026, 3, 3);
        QTest::newRow("label and day") << optiuniDeLaButon() << std::optional(zi) << u"De la: 03.03.2026"_s
                                       << u"De la: 03.03.2026"_s;
        QTest::newRow("empty text") << optiuniDeLaButon() << std::optional<QDate>() << u"De la data"_s
                                    << u"De la data"_s;
        QTest::newRow("no empty text falls back to the label")
            << kit::ButonData::Optiuni{.eticheta = u"Început: "_s} << std::optional<QDate>() << u"Început:"_s
            << u"Început:"_s;
        // A bare day is read with the picker's title before it.
        QTest::newRow("bare day") << kit::ButonData::Optiuni{.titlu = u"Data tezei"_s} << std::optional(zi)
                                  << u"03.03.2026"_s << u"Data tezei: 03.03.2026"_s;
        QTest::newRow("own form") << kit::ButonData::Optiuni{.eticheta = u"Data: "_s,
                                                             .forma =
                                                                 [](QDate d) { return d.toString(u"dd-MM-yyyy"_s); }}
                                  << std::optional(zi) << u"Data: 03-03-2026"_s << u"Data: 03-03-2026"_s;
        QTest::newRow("fixed label") << kit::ButonData::Optiuni{.eticheta = u"Adaugă zi"_s, .textFix = true}
                                     << std::optional(zi) << u"Adaugă zi"_s << u"Adaugă zi"_s;
    }
    void textShowsTheLabelAndTheDay()
    {
        QFETCH(kit::ButonData::Optiuni, optiuni);
        QFETCH(std::optional<QDate>, zi);
        QFETCH(QString, text);
        QFETCH(QString, nume);
        kit::ButonData b(kAnButon, zi, optiuni);
        QCOMPARE(b.text(), text);
        QCOMPARE(b.accessibleName(), nume);
        QVERIFY(!b.icon().isNull());
    }

    // A click opens the picker at the day shown; confirming a typed day shows it and sends it once.
    void clickOpensAndChoosingShowsAndSends()
    {
        QWidget w;
        auto *b = new kit::ButonData(kAnButon, QDate(2025, 10, 1), optiuniDeLaButon(), &w);
        new QVBoxLayout(&w);
        w.layout()->addWidget(b);
        w.show();
        QSignalSpy alese(b, &kit::ButonData::aleasa);
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_VERIFY(b->picker() && b->picker()->isVisible());
        const QPointer<kit::DialogData> picker = b->picker();
        QCOMPARE(picker->windowTitle(), u"De la"_s);
        QCOMPARE(picker->calendar()->selectedDate(), QDate(2025, 10, 1));
        // A second click while it is open does not stack another picker.
        QCOMPARE(b->deschide(), picker.data());

        scrieZiButon(picker, u"15.01.2026"_s);
        QTest::mouseClick(okPickerButon(picker), Qt::LeftButton);
        QCOMPARE(alese.count(), 1);
        QCOMPARE(alese.at(0).at(0).toDate(), QDate(2026, 1, 15));
        QCOMPARE(b->text(), u"De la: 15.01.2026"_s);
        QCOMPARE(b->data(), std::optional(QDate(2026, 1, 15)));

        // Clicked again before the closed picker is gone: a new one opens, at the chosen day.
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->picker() && b->picker()->isVisible());
        QVERIFY(b->picker() != picker.data());
        QCOMPARE(b->picker()->calendar()->selectedDate(), QDate(2026, 1, 15));
        b->picker()->reject();
    }

    // Esc in the picker, or a day outside the limits, keeps the day shown and sends nothing.
    void escapeAndAWrongDayKeepTheOldDay()
    {
        kit::ButonData b(kAnButon, QDate(2025, 10, 1), optiuniDeLaButon());
        b.show();
        QSignalSpy alese(&b, &kit::ButonData::aleasa);
        QTest::mouseClick(&b, Qt::LeftButton);
        QPointer<kit::DialogData> picker = b.picker();
        QVERIFY(picker);
        scrieZiButon(picker, u"01.09.2026"_s);
        QVERIFY(!okPickerButon(picker)->isEnabled());
        QTest::keyClick(picker->camp()->camp(), Qt::Key_Return);
        QVERIFY(picker);
        QTest::keyClick(picker->camp()->camp(), Qt::Key_Escape);
        QTRY_VERIFY(!picker);
        QCOMPARE(alese.count(), 0);
        QCOMPARE(b.text(), u"De la: 01.10.2025"_s);
        QCOMPARE(b.data(), std::optional(QDate(2025, 10, 1)));
    }

    // Enter, Return, Space and Alt+Down open it from the keyboard, also inside a dialog whose
    // default button Enter would otherwise press.
    void keyboardOpens_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<int>("modificator");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void keyboardOpens()
    {
        QFETCH(int, tasta);
        QFETCH(int, modificator);
        QDialog d;
        auto *l = new QVBoxLayout(&d);
        auto *b = new kit::ButonData(kAnButon, std::nullopt, optiuniDeLaButon(), &d);
        auto *salveaza = new QPushButton(u"Salvează"_s, &d);
        salveaza->setDefault(true);
        l->addWidget(b);
        l->addWidget(salveaza);
        QSignalSpy apasat(salveaza, &QPushButton::clicked);
        d.show();
        b->setFocus();
        QTRY_VERIFY(b->hasFocus());
        QTest::keyClick(b, Qt::Key(tasta), Qt::KeyboardModifiers(modificator));
        QTRY_VERIFY(b->picker() && b->picker()->isVisible());
        QCOMPARE(apasat.count(), 0);
        b->picker()->reject();
    }

    // With no day shown the picker opens at the day the screen gives, else today, inside the limits.
    void emptyOpensAtTheGivenDay()
    {
        kit::ButonData b(kAnButon, std::nullopt, optiuniDeLaButon());
        b.setZiDeschidere(QDate(2026, 2, 2));
        b.show();
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(b.picker());
        QCOMPARE(b.picker()->calendar()->selectedDate(), QDate(2026, 2, 2));
        b.picker()->reject();

        // setData redraws without sending: a screen showing its own state is no choice.
        QSignalSpy alese(&b, &kit::ButonData::aleasa);
        b.setData(QDate(2025, 12, 1));
        QCOMPARE(b.text(), u"De la: 01.12.2025"_s);
        b.setData(std::nullopt);
        QCOMPARE(b.text(), u"De la data"_s);
        QCOMPARE(alese.count(), 0);
    }

    void rangeButtonShowsAndSendsBothDays()
    {
        kit::ButonInterval b(kAnButon, std::nullopt, {.eticheta = u"Perioada: "_s, .gol = u"Alege perioada"_s});
        b.setTextConfirmare(u"Aplică"_s);
        b.show();
        QCOMPARE(b.text(), u"Alege perioada"_s);
        QSignalSpy alese(&b, &kit::ButonInterval::ales);

        QTest::keyClick(&b, Qt::Key_Return);
        QPointer<kit::DialogInterval> picker = b.picker();
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), u"Perioada"_s);
        QCOMPARE(okPickerButon(picker)->text(), u"Aplică"_s);
        QTest::keyClick(picker, Qt::Key_Escape);
        QTRY_VERIFY(!picker);
        QCOMPARE(alese.count(), 0);
        QCOMPARE(b.text(), u"Alege perioada"_s);

        QTest::mouseClick(&b, Qt::LeftButton);
        picker = b.picker();
        QVERIFY(picker);
        for (auto [camp, text] : {std::pair{picker->interval()->de(), u"01.10.2025"_s},
                                  std::pair{picker->interval()->pana(), u"31.10.2025"_s}}) {
            camp->camp()->selectAll();
            QTest::keyClick(camp->camp(), Qt::Key_Backspace);
            QTest::keyClicks(camp->camp(), text);
        }
        QTest::mouseClick(okPickerButon(picker), Qt::LeftButton);
        QTRY_VERIFY(!picker);
        QCOMPARE(alese.count(), 1);
        QCOMPARE(b.interval(), std::optional(std::pair(QDate(2025, 10, 1), QDate(2025, 10, 31))));
        QCOMPARE(b.text(), u"Perioada: 01.10.2025 – 31.10.2025"_s);
    }
};

QTEST_MAIN(TestButonData)
#include "tst_buton_data.moc"
