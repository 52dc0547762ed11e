#include "screens/burse/burse_test_fixture.h"

#include <QFontMetrics>
#include <QJsonDocument>

using namespace burse_test;

// The payroll, payment-order and verification tabs: failed reads, the payroll's filters and
// summary, the order file's failed downloads and the check's empty year.
class TstBursePlati : public QObject, public BurseFixture
{
    Q_OBJECT

    // The newest shown label of this name (a rebuilt tab's old one may not be deleted yet).
    static QString textVizibil(QWidget *ecran, const QString &nume)
    {
        // Later matches overwrite earlier ones, so the last visible label wins. With none visible
        // the result is an empty string, which the callers' QTRY checks take as not ready yet and
        // ask again.
        QString text;
        for (QLabel *l : ecran->findChildren<QLabel *>(nume))
            if (l->isVisible())
                text = l->text();
        return text;
    }

private Q_SLOTS:
    // Qt Test runs no case at all when a check in initTestCase fails.
    void initTestCase() { QVERIFY(pregatesteSuita()); }
    void cleanupTestCase() { curataSuita(); }
    void init() { pregatesteCaz(); }

    // A refused read says so in red with the tab's prefix and leaves the tab unloaded, so that
    // choosing it again reads it again.
    void failedReads_data()
    {
        // The casts to int in the rows matter: QTest checks each value's type against its column,
        // and a bare enum would not match.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("payroll") << int(BurseScreen::TabStat) << u"stat_plata"_s << u"Eroare stat de plată: "_s;
        // The order tab makes two reads, xml_status and xml_lista. Each is refused in its own row,
        // since either failure alone has to leave the tab unloaded.
        QTest::newRow("order file state") << int(BurseScreen::TabXml) << u"xml_status"_s << u"Eroare XML: "_s;
        QTest::newRow("order list") << int(BurseScreen::TabXml) << u"xml_lista"_s << u"Eroare XML: "_s;
        QTest::newRow("check") << int(BurseScreen::TabVerif) << u"verificare"_s << u"Eroare verificare: "_s;
    }
    void failedReads()
    {
        QFETCH(int, tab);
        QFETCH(QString, actiune);
        QFETCH(QString, prefix);
        auto ecran = deschideTabRefuzat(tab, actiune, u"Baza de date e ocupată."_s, prefix);
        // Reads the flag anew on each call, as QTRY_VERIFY needs. The last branch stands for the
        // check tab, so a row for a further tab needs a branch of its own.
        const auto incarcat = [&] {
            const auto &i = ecran->stare().incarcate;
            return tab == BurseScreen::TabStat ? i.stat : tab == BurseScreen::TabXml ? i.xml : i.verif;
        };
        QVERIFY(!incarcat());
        auto *taburi = ecran->findChild<QTabBar *>(u"burseTaburi"_s);
        // The way back goes through another tab, because QTabBar signals a change only when the
        // index really changes.
        QTest::mouseClick(taburi, Qt::LeftButton, {}, taburi->tabRect(BurseScreen::TabAcordate).center());
        QTest::mouseClick(taburi, Qt::LeftButton, {}, taburi->tabRect(tab).center());
        QTRY_VERIFY(incarcat());
    }

    // The search and the class narrow the rows, the summary and the export; another month
    // clears the class and keeps the search.
    void payrollFiltersAndSummary()
    {
        auto ecran = deschideTab(BurseScreen::TabStat);
        alegeBurse(ecran.get(), u"lunaStat"_s, 0);
        // Without this wait the row count could still be that of the month the tab opened with.
        QTRY_VERIFY(!ecran->stare().incarcaStat);
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabStat)->rowCount(), 4);
        QTRY_VERIFY(textVizibil(ecran.get(), u"rezumatStat"_s).startsWith(u"4 elevi  •  Total: "_s));
        QVERIFY(textVizibil(ecran.get(), u"rezumatStat"_s).endsWith(u" lei  •  Ianuarie 2025"_s));

        // The last field found is the current one after a rebuild, for the same reason as in
        // textVizibil.
        QList<QLineEdit *> campuri = ecran->findChildren<QLineEdit *>(u"cautaStat"_s);
        QTest::keyClicks(campuri.constLast(), u"ZZZ"_s);
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabStat)->rowCount(), 0);
        QCOMPARE(textVizibil(ecran.get(), u"rezumatStat"_s), u"0 elevi  •  Total: 0.00 lei  •  Ianuarie 2025"_s);
        QCOMPARE(textVizibil(ecran.get(), u"burseInfo"_s), u"Niciun stat de plată pentru Ianuarie 2025."_s);
        // The buttons follow all rows, not the shown ones; with none shown nothing is asked.
        QVERIFY(butonBurse(ecran.get(), u"exportStat_pdf"_s)->isEnabled());
        // Counted before the click: the message must come from the screen itself, with the number
        // of requests unchanged.
        const int inainte = int(m_demo.server.requests().size());
        apasaBurse(ecran.get(), u"exportStat_pdf"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Nicio înregistrare."_s));
        QCOMPARE(int(m_demo.server.requests().size()), inainte);

        campuri = ecran->findChildren<QLineEdit *>(u"cautaStat"_s);
        campuri.constLast()->clear();
        QTRY_COMPARE(ecran->modelTab(BurseScreen::TabStat)->rowCount(), 4);
        QComboBox *clase = ecran->findChildren<QComboBox *>(u"filtruClasaStat"_s).constLast();
        // Entry 0 stands for all classes and entry 1 is read below, so two entries are the least
        // this case can work with.
        QVERIFY(clase->count() >= 2);
        QCOMPARE(clase->itemText(0), u"Toate clasele"_s);
        const QString clasa = clase->itemText(1);
        alegeBurse(ecran.get(), u"filtruClasaStat"_s, 1);
        QTRY_VERIFY(ecran->stare().filtreStat.clasa == std::optional<QString>(clasa));
        // Column 2 shows the class; each row left must carry the chosen one.
        for (int r = 0; r < ecran->modelTab(BurseScreen::TabStat)->rowCount(); ++r)
            QCOMPARE(ecran->modelTab(BurseScreen::TabStat)->index(r, 2).data().toString(), clasa);

        QTest::keyClicks(ecran->findChildren<QLineEdit *>(u"cautaStat"_s).constLast(), u"a"_s);
        alegeBurse(ecran.get(), u"lunaStat"_s, 1);
        // The flag is also false before the read starts, so the month is checked with it: entry 1
        // of lunaStat gives month 2.
        QTRY_VERIFY(!ecran->stare().incarcaStat && ecran->stare().lunaStat == 2);
        QVERIFY(!ecran->stare().filtreStat.clasa);
        QCOMPARE(ecran->stare().filtreStat.cautare, u"a"_s);
        QCOMPARE(m_demo.server.last(u"stat_plata"_s).query.queryItemValue(u"id_luna_anul"_s), u"2"_s);
        saveScreenshot(ecran.get(), u"burse_stat_plata"_s);
    }

    // The order file that comes empty, is refused, or cannot be written where the user chose:
    // each says why and writes nothing.
    void orderFileDownloadFailures()
    {
        // Declared before the screen, which keeps a pointer to it: locals are destroyed in reverse
        // order, so the dialogs outlive the screen.
        platform::FakeFileDialogs dialoguri;
        auto ecran = deschideTab(BurseScreen::TabXml);
        ecran->setFileDialogs(&dialoguri);
        alegeBurse(ecran.get(), u"lunaXml"_s, 1);
        QTRY_VERIFY(!ecran->stare().incarcaXml && ecran->stare().ordine.size() == 4);
        apasaBurse(ecran.get(), u"genereazaXml"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogGenereazaXml"_s);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirmaGenereaza"_s), Qt::LeftButton);
        // The three downloads below need an existing file, so generation has to be finished first.
        QTRY_VERIFY(ecran->stare().xmlExista && !ecran->stare().ocupat);
        saveScreenshot(ecran.get(), u"burse_xml_generat"_s);

        const QString cale = QDir::temp().filePath(u"burse_test_opme.xml"_s);
        // Removes what an earlier run may have left, so that the exists checks speak of this run.
        QFile::remove(cale);
        // Status 200 with no body: the status alone must not count as a good download.
        m_demo.server.injectFault(QString(), fault(200, QByteArray(), QByteArray("application/xml")));
        dialoguri.pathAnswers = {cale};
        apasaBurse(ecran.get(), u"descarcaXml"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Fișierul a venit gol."_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(!QFile::exists(cale));

        m_demo.server.injectFault(QString(), fault(500, R"({"success":false,"message":"Fișierul nu e gata."})"));
        dialoguri.pathAnswers = {cale};
        apasaBurse(ecran.get(), u"descarcaXml"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Eroare descărcare: Fișierul nu e gata."_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(!QFile::exists(cale));

        // The folders in this path are not created by the test, so opening the file for writing
        // fails there.
        const QString nescris = QDir::temp().filePath(u"burse_lipsa/alt/opme.xml"_s);
        dialoguri.pathAnswers = {nescris};
        // The write error's wording depends on the system, so the test waits for one more message
        // than before and only rules out that it claims a save.
        const int snackuri = int(texte(ecran.get(), u"snack"_s).size());
        apasaBurse(ecran.get(), u"descarcaXml"_s);
        QTRY_VERIFY(!ecran->stare().ocupat && texte(ecran.get(), u"snack"_s).size() > snackuri);
        QVERIFY(!texte(ecran.get(), u"snack"_s).constLast().startsWith(u"Salvat"_s));
        QVERIFY(!QFile::exists(nescris));
    }

    // A year without pupils paid elsewhere: the count 0, no export, the note on the comparison.
    void checkWithoutPupilsPaidTwice()
    {
        // Queued before the tab opens, since opening it sends the read.
        m_demo.server.injectFault(u"verificare"_s, fault(200, R"({"success":true,"data":{"rows":[]}})"));
        auto ecran = deschideTab(BurseScreen::TabVerif);
        QTRY_VERIFY(ecran->stare().incarcate.verif);
        QTRY_COMPARE(textVizibil(ecran.get(), u"rezumatVerificare"_s),
                 u"0 elevi cu burse în mai multe unități  •  An 2025"_s);
        QCOMPARE(textVizibil(ecran.get(), u"burseInfo"_s),
                 u"✓ Niciun elev cu burse în mai multe unități.\n\n(Se compară după CNP cu celelalte unități din județ.)"_s);
        QVERIFY(!butonBurse(ecran.get(), u"exportVerif_pdf"_s)->isEnabled());
        QVERIFY(!butonBurse(ecran.get(), u"exportVerif_xlsx"_s)->isEnabled());
    }

    // Long texts stay within their columns' widths on three lines at most: the payroll's
    // description, the two unit names of the check; the names are semi-bold, the other unit red.
    void longCellsCutToThreeLines_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QString>("tabel");
        // coloane and latimi run in parallel: in the check row column 3 may be 200 pixels wide at
        // most and column 5 at most 220.
        QTest::addColumn<QList<int>>("coloane");
        QTest::addColumn<QList<int>>("latimi");
        QTest::addColumn<QList<int>>("semiBold");
        QTest::newRow("payroll") << int(BurseScreen::TabStat) << u"stat_plata"_s << u"tabelStat"_s << QList<int>{4}
                                 << QList<int>{260} << QList<int>{1};
        QTest::newRow("check") << int(BurseScreen::TabVerif) << u"verificare"_s << u"tabelVerificare"_s
                               << QList<int>{3, 5} << QList<int>{200, 220} << QList<int>{0, 5};
    }
    void longCellsCutToThreeLines()
    {
        QFETCH(int, tab);
        QFETCH(QString, actiune);
        QFETCH(QString, tabel);
        QFETCH(QList<int>, coloane);
        QFETCH(QList<int>, latimi);
        QFETCH(QList<int>, semiBold);
        // About 290 characters, far more than three lines of a 260 pixel column hold. The repeated
        // text ends in a space, hence the trimmed comparison below.
        const QString lung = QStringLiteral("Colegiul Național de Informatică și Științe ale Naturii „Grigore Moisil” ").repeated(4);
        // One row carries the fields of both tabs, so the same reply serves either data row.
        const QJsonObject rand{{u"nume_prenume"_s, u"Pop Ana"_s}, {u"cnp"_s, u"6040404400055"_s},
                               {u"clasa"_s, u"5 A"_s},          {u"descriere"_s, lung},
                               {u"UNITATEA_PJ"_s, lung},         {u"valoare"_s, 100},
                               {u"UNITATEA_PJ_2"_s, lung},       {u"valoare2"_s, 50}};
        const QJsonObject raspuns{{u"success"_s, true}, {u"data"_s, QJsonObject{{u"rows"_s, QJsonArray{rand}}}}};
        m_demo.server.injectFault(actiune, fault(200, QJsonDocument(raspuns).toJson()));
        auto ecran = deschideTab(tab);
        QTableView *vedere = nullptr;
        // Looks for the visible table with exactly one row, the injected one, and leaves it in
        // vedere for the checks that follow.
        QTRY_VERIFY([&] {
            for (QTableView *t : ecran->findChildren<QTableView *>(tabel))
                if (t->isVisible() && t->model()->rowCount() == 1)
                    vedere = t;
            return vedere != nullptr;
        }());
        for (qsizetype i = 0; i < coloane.size(); ++i) {
            QVERIFY2(vedere->columnWidth(coloane.at(i)) <= latimi.at(i), qPrintable(QString::number(coloane.at(i))));
            // The cell is cut, so the tooltip has to give the whole text.
            QVERIFY(vedere->model()->index(0, coloane.at(i)).data(Qt::ToolTipRole).toString().contains(lung.trimmed()));
        }
        const int linie = QFontMetrics(vedere->font()).lineSpacing();
        // Twelve pixels are left for padding. With a line spacing of 16 the row may be 48 to 60
        // pixels high; the lower bound shows that all three lines are used.
        QVERIFY2(vedere->rowHeight(0) <= 3 * linie + 12, qPrintable(QString::number(vedere->rowHeight(0))));
        QVERIFY(vedere->rowHeight(0) >= 3 * linie);
        for (int c : semiBold)
            QCOMPARE(vedere->model()->index(0, c).data(Qt::FontRole).value<QFont>().weight(), QFont::DemiBold);
        if (tab == BurseScreen::TabVerif)
            QVERIFY(vedere->model()->index(0, 5).data(Qt::ForegroundRole).isValid());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated .moc has to be included after it.
QTEST_MAIN(TstBursePlati)
#include "tst_burse_plati.moc"
