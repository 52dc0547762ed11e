/*
 * Exercises the data-entry tab of the scholarships screen: opening, correcting and cancelling a
 * month, ticking rows, bulk changes, class moves and granting a scholarship. Most cases open the
 * tab with deschideIntro, act by clicks and keys, then compare the screen's state and model, the
 * texts it shows and the requests the demo server recorded. The screen works asynchronously and
 * rebuilds its tool rows, so cases wait on the state flags and look buttons up again by name after
 * a change. The last case differs: it builds the pupil form alone, with a save callback of its
 * own.
 */
#include "screens/burse/burse_test_fixture.h"
#include "support/demo_fixture.h"

#include <QHeaderView>

using namespace burse_test;

// Many cases use month 2, the last one open, which starts with four rows in classes 5 A, 5 B, 8 A
// and 10 A. Because pregatesteCaz restores that start, a case may freely move, add or mark rows,
// and the counts of 4 below hold whatever order the cases run in.
class TstBurseIntroducere : public QObject, public BurseFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(pregatesteSuita()); }
    void cleanupTestCase() { curataSuita(); }
    // Qt Test calls this before each data row too, so faults and request counts do not leak from
    // one row to the next.
    void init() { pregatesteCaz(); }

    // The month band and the tool row show a server's optional actions only when it lists them,
    // and the cancellation only for the last month opened.
    void controlsFollowFacilitiesAndMonthState_data()
    {
        // lookups is the raw body answered to the lookups request, and an empty one means that no
        // fault is injected. vazute and ascunse hold object names of widgets expected to be shown
        // and not shown.
        QTest::addColumn<QByteArray>("lookups");
        QTest::addColumn<int>("luna");
        QTest::addColumn<QStringList>("vazute");
        QTest::addColumn<QStringList>("ascunse");
        const QByteArray toate;   // the stand-in's own: all three
        const QByteArray niciuna = R"({"success":true,"data":{"banci":[],"tip_burse":[]}})";
        const QByteArray esuat = R"({"success":false,"message":"Indisponibil"})";
        QTest::newRow("last opened, all") << toate << 2
            << QStringList{u"modificaZile"_s, u"recalcValori"_s, u"anuleazaLuna"_s, u"redenumesteClasa"_s, u"mutaClasa"_s, u"bulkZile"_s}
            << QStringList{u"deschideLuna"_s, u"burseZile"_s};
        // Month 1 is open but month 2 was opened after it, so this row differs from the one above
        // in losing the cancellation while keeping the other optional actions.
        QTest::newRow("open, not last") << toate << 1
            << QStringList{u"modificaZile"_s, u"recalcValori"_s, u"redenumesteClasa"_s, u"mutaClasa"_s}
            << QStringList{u"anuleazaLuna"_s, u"deschideLuna"_s};
        QTest::newRow("no facilities") << niciuna << 2
            << QStringList{u"modificaZile"_s, u"bulkZile"_s, u"bulkValoare"_s, u"bulkSterge"_s, u"adaugaBursier"_s}
            << QStringList{u"recalcValori"_s, u"anuleazaLuna"_s, u"redenumesteClasa"_s, u"mutaClasa"_s};
        // A failed lookups answer must hide the same optional actions as an answer that lists
        // none, while the basic correction of days stays available.
        QTest::newRow("lookups failed") << esuat << 2 << QStringList{u"modificaZile"_s}
            << QStringList{u"recalcValori"_s, u"anuleazaLuna"_s, u"redenumesteClasa"_s, u"mutaClasa"_s};
        QTest::newRow("not open") << toate << 3 << QStringList{u"burseZile"_s, u"deschideLuna"_s, u"adaugaAn"_s}
            << QStringList{u"modificaZile"_s, u"recalcValori"_s, u"anuleazaLuna"_s, u"redenumesteClasa"_s};
    }
    void controlsFollowFacilitiesAndMonthState()
    {
        QFETCH(QByteArray, lookups);
        QFETCH(int, luna);
        QFETCH(QStringList, vazute);
        QFETCH(QStringList, ascunse);
        // The fault is set before the screen is opened, because the screen asks for lookups while
        // it opens; set later, it would miss that request.
        if (!lookups.isEmpty())
            m_demo.server.injectFault(u"lookups"_s, fault(200, lookups));
        // With a replaced lookups body the facilities stay empty, and deschideIntro would wait for
        // them until it timed out. The second argument turns that wait off for those rows.
        auto ecran = deschideIntro(luna, lookups.isEmpty());
        QTRY_VERIFY(cereri(u"lookups"_s) >= 1);
        // The expected bulk buttons belong to a selection, so a row is ticked first. The month
        // that is not open has no rows, and clicking row 0 there would fail.
        if (!ecran->modelIntro().afisate().isEmpty())
            bifeazaClic(ecran.get(), 0);
        // A rebuilt row can leave its old widgets behind for a moment under the same name, so a
        // name counts as shown when at least one of its widgets is visible.
        const auto vazut = [&ecran](const QString &nume) {
            for (QWidget *w : ecran->findChildren<QWidget *>(nume))
                if (w->isVisible())
                    return true;
            return false;
        };
        for (const QString &nume : vazute)
            QTRY_VERIFY2(vazut(nume), qPrintable(nume));
        // The hidden names are checked once, without waiting, and only after the expected ones
        // have appeared. Checked first, they could pass merely because the tool row had not been
        // built yet.
        for (const QString &nume : ascunse)
            QVERIFY2(!vazut(nume), qPrintable(nume));
        if (!ecran->stare().zileLuna) {
            QCOMPARE(texte(ecran.get(), u"stareLuna"_s), QStringList{u"Luna nu e deschisă"_s});
            QCOMPARE(ecran->findChild<QLineEdit *>(u"burseZile"_s)->text(), QString());
        }
    }

    // Ticks are kept by id under the filters; "Selectează tot (filtrat)" acts on the shown rows
    // only, and a bulk change sends every ticked row, hidden ones too.
    void ticksSurviveFiltersAndBulkSendsAll()
    {
        auto ecran = deschideIntro(2);
        const BurseIntroModel &model = ecran->modelIntro();
        QCOMPARE(model.afisate().size(), 4);
        // The ids are read while no filter is set. Under the "5 B" filter the other rows leave
        // afisate(), randClasa would give -1 for them, and at(-1) is out of range.
        const int id5A = BurseIntroModel::idRand(model.afisate().at(randClasa(model, u"5 A"_s)));
        const int id8A = BurseIntroModel::idRand(model.afisate().at(randClasa(model, u"8 A"_s)));
        const int id5B = BurseIntroModel::idRand(model.afisate().at(randClasa(model, u"5 B"_s)));
        bifeazaClic(ecran.get(), randClasa(model, u"5 A"_s));
        bifeazaClic(ecran.get(), randClasa(model, u"8 A"_s));
        QCOMPARE(model.bifate().size(), 2);

        alegeTextBurse(ecran.get(), u"filtruClasa"_s, u"5 B"_s);
        QCOMPARE(model.afisate().size(), 1);
        QTRY_VERIFY(butonBurse(ecran.get(), u"bulkZile"_s));
        // The filter now shows a single row that is not ticked, yet the button says 2: it counts
        // the ticks held by the model, not those in view.
        QCOMPARE(butonBurse(ecran.get(), u"bulkZile"_s)->text(), u"Zile (2)"_s);
        QVERIFY(texte(ecran.get(), u"rezumatIntro"_s).constFirst().startsWith(u"1 burse în Februarie 2025"_s));
        QVERIFY(texte(ecran.get(), u"rezumatIntro"_s).constFirst().endsWith(u"selectați: 2"_s));
        QCOMPARE(butonBurse(ecran.get(), u"redenumesteClasa"_s)->text(), u"Redenumește clasa „5 B”"_s);

        // One row is shown, so the first press adds only 5 B to the two hidden ticks, giving
        // three. The second press finds every shown row ticked and removes 5 B alone, leaving the
        // hidden two as they were.
        apasaBurse(ecran.get(), u"selecteazaTot"_s);
        QCOMPARE(model.bifate(), (QSet<int>{id5A, id8A, id5B}));
        QTRY_VERIFY(butonBurse(ecran.get(), u"selecteazaTot"_s));
        apasaBurse(ecran.get(), u"selecteazaTot"_s);
        QCOMPARE(model.bifate(), (QSet<int>{id5A, id8A}));

        QTRY_VERIFY(butonBurse(ecran.get(), u"bulkValoare"_s));
        apasaBurse(ecran.get(), u"bulkValoare"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogValoare"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Valoare manuală — 2 selectați"_s);
        // The value is typed with a decimal comma and must reach the server as the number 12.5,
        // which the body check below reads back.
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"camp"_s), u"12,5"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"aplica"_s), Qt::LeftButton);
        QTRY_COMPARE(cereri(u"burse_set_valoare"_s), 1);
        const demo::RecordedRequest cerere = m_demo.server.last(u"burse_set_valoare"_s);
        // idsCerere sorts the ids it reads, so the expected pair is put in ascending order as
        // well; the order in which the rows were ticked or sent does not matter.
        QCOMPARE(idsCerere(cerere), (QList<int>{std::min(id5A, id8A), std::max(id5A, id8A)}));
        QCOMPARE(cerere.json.toObject().value(u"valoare"_s).toDouble(), 12.5);
        QCOMPARE(cerere.json.toObject().value(u"id_unitate"_s).toInt(), 101);
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(texte(ecran.get(), u"snack"_s).contains(u"Valoare manuală setată."_s));
        // The month first, then the granted list of the top bar's month (all months).
        QTRY_VERIFY(!m_demo.server.last(u"lista"_s).query.hasQueryItem(u"id_luna_anul"_s));
        // The reload empties the ticks, keeps the filter that still has rows, marks the manual rows.
        QVERIFY(model.bifate().isEmpty());
        QCOMPARE(model.filtre().clasa, std::optional<QString>(u"5 B"_s));
        // The filter goes back to its first entry, which shows all classes, because the lookup of
        // 5 A below would give -1 while only 5 B is shown.
        alegeBurse(ecran.get(), u"filtruClasa"_s, 0);
        // Two rows are now manual, matching the two ids sent; 5 B, shown on screen during the
        // change, was not ticked and keeps its computed value.
        QCOMPARE(burse::numarManuale(model.randuri()), 2);
        const QModelIndex valoare = model.index(randClasa(model, u"5 A"_s), BurseIntroModel::Valoare);
        QCOMPARE(model.data(valoare, Qt::DisplayRole).toString(), u"12.50  (m)"_s);
        QTRY_VERIFY(butonBurse(ecran.get(), u"adaugaBursier"_s));
        saveScreenshot(ecran.get(), u"burse_introducere"_s);
    }

    // The "Nr." heading's box ticks every shown row, or unticks them when all are, by click
    // or Space; a click on the "Nr." cell, its box included, ticks the row once; Space on a
    // row ticks it too.
    void headingBoxAndNumberCellTick()
    {
        auto ecran = deschideIntro(2);
        const BurseIntroModel &model = ecran->modelIntro();
        // Ticking can rebuild the tab, so the table is looked up at each use and never kept across
        // a tick. While no table is visible the result is null, hence the waits before most uses.
        const auto tabel = [&ecran]() -> QTableView * {
            for (QTableView *t : ecran->findChildren<QTableView *>(u"tabelIntro"_s))
                if (t->isVisible())
                    return t;
            return nullptr;
        };
        // The heading's box has no widget to inspect: its state is read from the model's header
        // data, the same check-state role that item views use.
        const auto stareAntet = [&model] {
            return model.headerData(BurseIntroModel::Nr, Qt::Horizontal, Qt::CheckStateRole).value<Qt::CheckState>();
        };
        QTRY_VERIFY(tabel());
        QCOMPARE(stareAntet(), Qt::Unchecked);
        const auto clicAntet = [&tabel] {
            QHeaderView *antet = tabel()->horizontalHeader();
            // The click lands 12 pixels into the "Nr." section, on its box. The position comes
            // from the header itself, so it still holds if the columns are moved or scrolled.
            const int x = antet->sectionViewportPosition(BurseIntroModel::Nr) + 12;
            QTest::mouseClick(antet->viewport(), Qt::LeftButton, {}, QPoint(x, antet->height() / 2));
        };
        // From no ticks the first click gives 4 of 4 and a checked box; the second finds all of
        // them ticked and goes back to none.
        clicAntet();
        QCOMPARE(model.bifate().size(), 4);
        QCOMPARE(stareAntet(), Qt::Checked);
        QTRY_VERIFY(tabel());
        clicAntet();
        QVERIFY(model.bifate().isEmpty());

        // The box inside the "Nr." cell and the rest of the cell: one tick each time.
        QTRY_VERIFY(tabel());
        QRect nr = tabel()->visualRect(model.index(0, BurseIntroModel::Nr));
        // Ten pixels from the left edge falls on the box, while four pixels from the right edge,
        // used further down, falls on the bare cell. If the box and the row both reacted to one
        // click, the tick would be set and removed at once and the count would be 0.
        QTest::mouseClick(tabel()->viewport(), Qt::LeftButton, {}, QPoint(nr.left() + 10, nr.center().y()));
        QCOMPARE(model.bifate().size(), 1);
        // One ticked row out of four is neither none nor all, so the heading shows the partial
        // state.
        QCOMPARE(stareAntet(), Qt::PartiallyChecked);
        QTRY_VERIFY(tabel());
        nr = tabel()->visualRect(model.index(0, BurseIntroModel::Nr));
        // The same row is clicked again, now outside the box, and its single tick has to go away.
        QTest::mouseClick(tabel()->viewport(), Qt::LeftButton, {}, QPoint(nr.right() - 4, nr.center().y()));
        QVERIFY(model.bifate().isEmpty());

        // By keys: Space on the focused row, then on the heading.
        QTRY_VERIFY(tabel());
        QTableView *t = tabel();
        t->setFocus();
        // Space acts on the current row, so Down first makes sure that there is one.
        QTest::keyClick(t, Qt::Key_Down);
        QTest::keyClick(t, Qt::Key_Space);
        QCOMPARE(model.bifate().size(), 1);
        QTRY_VERIFY(tabel());
        // With one of four rows ticked, Space on the heading completes the selection to 4. It
        // would clear the ticks only if all the shown rows were already ticked.
        QTest::keyClick(tabel()->horizontalHeader(), Qt::Key_Space);
        QCOMPARE(model.bifate().size(), 4);
    }

    // Input that cannot be sent is refused with its own text before any request.
    void bulkInputRefusedBeforeRequest_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mesaj");
        // Each row pairs a bulk button with the dialog it opens, the typed text and the exact
        // refusal. The numbers of days, 0 and 32, sit just outside the two ends of 1..31, so a
        // limit moved by one would show up here.
        QTest::newRow("negative value") << u"bulkValoare"_s << u"dialogValoare"_s << u"-1"_s << u"Valoare invalidă."_s;
        QTest::newRow("value not a number") << u"bulkValoare"_s << u"dialogValoare"_s << u"doi"_s << u"Valoare invalidă."_s;
        QTest::newRow("32 days") << u"bulkZile"_s << u"dialogZile"_s << u"32"_s << u"Zile invalide (1..31)."_s;
        QTest::newRow("0 days") << u"bulkZile"_s << u"dialogZile"_s << u"0"_s << u"Zile invalide (1..31)."_s;
    }
    void bulkInputRefusedBeforeRequest()
    {
        QFETCH(QString, buton);
        QFETCH(QString, dialog);
        QFETCH(QString, text);
        QFETCH(QString, mesaj);
        auto ecran = deschideIntro(2);
        bifeazaClic(ecran.get(), 0);
        QTRY_VERIFY(butonBurse(ecran.get(), buton));
        butonBurse(ecran.get(), buton)->click();
        auto *d = dialogDeschis(ecran.get(), dialog);
        QVERIFY(d);
        QTest::keyClicks(d->findChild<QLineEdit *>(u"camp"_s), text);
        QTest::mouseClick(d->findChild<QPushButton *>(u"aplica"_s), Qt::LeftButton);
        // The refusal appears as a snack on the screen, not inside the dialog as in the dialog
        // that corrects a month's days.
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(mesaj));
        // Adding the counts of both actions lets one check serve the value rows and the days rows
        // alike.
        QCOMPARE(cereri(u"burse_set_valoare"_s) + cereri(u"burse_set_zile"_s), 0);
        // The tick has to survive the refusal, so that the user can try again without selecting
        // the row anew.
        QCOMPARE(ecran->modelIntro().bifate().size(), 1);
    }

    // A refused bulk change says why and keeps the rows and the ticks; nothing is reloaded.
    void bulkRefusedKeepsRowsAndTicks_data()
    {
        QTest::addColumn<QString>("buton");
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QString>("text");
        // The empty text marks the delete row, which is confirmed by a yes/no question instead of
        // a typed number; the test branches on it.
        QTest::newRow("delete") << u"bulkSterge"_s << u"burse_sterge"_s << QString();
        QTest::newRow("value") << u"bulkValoare"_s << u"burse_set_valoare"_s << u"80"_s;
        QTest::newRow("days") << u"bulkZile"_s << u"burse_set_zile"_s << u"12"_s;
    }
    void bulkRefusedKeepsRowsAndTicks()
    {
        QFETCH(QString, buton);
        QFETCH(QString, actiune);
        QFETCH(QString, text);
        auto ecran = deschideIntro(2);
        // The rows are kept by value before the action, so the later comparison detects any change
        // in content and order, not just in their number.
        const QList<QJsonObject> randuri = ecran->modelIntro().randuri();
        bifeazaClic(ecran.get(), 0);
        bifeazaClic(ecran.get(), 1);
        m_demo.server.injectFault(actiune, fault(200, R"({"success":false,"message":"Luna e închisă."})"));
        // Opening the month already reads the list, so the count is taken here and compared later;
        // an expected count of zero would be wrong.
        const int listeInainte = cereri(u"lista"_s);
        apasaBurse(ecran.get(), buton);
        if (text.isEmpty()) {
            QVERIFY(confirmaBurse(ecran.get()).startsWith(u"Ștergi 2 burse din luna Februarie?"_s));
        } else {
            auto *camp = QApplication::focusWidget();
            // The focus widget is read again inside the waited condition, because the dialog may
            // open and take focus only after a few event loop passes. The keys must not be sent
            // before the focus is on "camp".
            QTRY_VERIFY((camp = QApplication::focusWidget()) && camp->objectName() == u"camp");
            QTest::keyClicks(camp, text);
            QTest::keyClick(camp, Qt::Key_Return);
        }
        // The server's own reason is shown after the "Eroare: " prefix. The match is on a whole
        // text in the list, so the prefix is checked too.
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Eroare: Luna e închisă."_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QCOMPARE(cereri(actiune), 1);
        QCOMPARE(cereri(u"lista"_s), listeInainte);
        QCOMPARE(ecran->modelIntro().randuri(), randuri);
        QCOMPARE(ecran->modelIntro().bifate().size(), 2);
    }

    // A month whose every row holds a manual value has nothing to recalculate.
    void allManualMonthNotRecalculated()
    {
        auto ecran = deschideIntro(2);
        // No class filter is set here, so this ticks all four rows, and the bulk value below
        // leaves none that is still computed automatically.
        apasaBurse(ecran.get(), u"selecteazaTot"_s);
        QTRY_VERIFY(butonBurse(ecran.get(), u"bulkValoare"_s));
        apasaBurse(ecran.get(), u"bulkValoare"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogValoare"_s);
        QVERIFY(dialog);
        auto *camp = dialog->findChild<QLineEdit *>(u"camp"_s);
        QTest::keyClicks(camp, u"100"_s);
        QTest::keyClick(camp, Qt::Key_Return);
        // Both flags are awaited: ocupat covers the running change and incarcaIntro the reload of
        // the month that follows it. The manual marks are read from the reloaded rows.
        QTRY_VERIFY(!ecran->stare().ocupat && !ecran->stare().incarcaIntro);
        QTRY_COMPARE(burse::numarManuale(ecran->modelIntro().randuri()), 4);
        apasaBurse(ecran.get(), u"recalcValori"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Nu există burse calculate automat în această lună."_s));
        // Closed question boxes may still exist as children of the screen, so the loop checks that
        // none is visible rather than that none is found.
        for (QMessageBox *intrebare : ecran->findChildren<QMessageBox *>(u"burseConfirm"_s))
            QVERIFY(!intrebare->isVisible());
        QCOMPARE(cereri(u"luna_recalc_valori"_s), 0);
    }

    // Without a ticked row the bulk changes send nothing.
    void bulkWithoutTicksRefused()
    {
        auto ecran = deschideIntro(2);
        // The method is called directly, which tests its own check on an empty selection
        // independently of whether the button can be reached.
        awaitVoid(ecran->_bulkSterge());
        // The whole list of snack texts is compared, so a second message would fail the check as
        // well.
        QCOMPARE(texte(ecran.get(), u"snack"_s), QStringList{u"Selectează cel puțin un elev."_s});
        QCOMPARE(cereri(u"burse_sterge"_s), 0);
    }

    // A long request that runs out its wait still reloads the month, since the server may
    // have finished the work, and says to look again a minute later.
    void longRequestTimeoutStillReloadsMonth()
    {
        TimpiBurse &timpi = TimpiBurse::curent();
        // timpi refers to the shared waiting times, so a copy is kept to put them back at the end;
        // the short wait must not reach other cases.
        const TimpiBurse vechi = timpi;
        timpi.lung = std::chrono::milliseconds(300);
        auto ecran = deschideIntro(2);
        // The answer is held well past the 300 ms the screen now waits, so the screen gives up
        // first although the server is going to report success.
        m_demo.server.injectFault(u"luna_recalc_valori"_s, fault(200, R"({"success":true,"data":{}})", 2500));
        const int listeInainte = cereri(u"lista"_s);
        apasaBurse(ecran.get(), u"recalcValori"_s);
        QVERIFY(confirmaBurse(ecran.get()).startsWith(u"Recalculezi bursele din Februarie 2025?"_s));
        QTRY_VERIFY(ecran->stare().ocupat);
        // The busy text and its cover are checked while the request is still pending; they belong
        // to the wait and would be gone after the timeout.
        QCOMPARE(ecran->stare().textOcupat,
                 u"Se recalculează bursele din Februarie 2025…\nLa o lună mare poate dura un minut sau două."_s);
        QVERIFY(ecran->findChild<QWidget *>(u"burseOcupat"_s)->isVisible());
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(QString::fromUtf16(burse::kTextTimeout)));
        // The month again, then the granted list of all months.
        QTRY_VERIFY(cereri(u"lista"_s) >= listeInainte + 2);
        QTRY_VERIFY(!ecran->stare().incarcaIntro && !ecran->stare().ocupat);
        const QList<demo::RecordedRequest> toate = m_demo.server.requests();
        QStringList luni;
        for (const demo::RecordedRequest &r : toate)
            if (r.action == u"lista")
                luni << r.query.queryItemValue(u"id_luna_anul"_s);
        // luni has one entry for each list request, in order, so dropping the first listeInainte
        // entries leaves those made after the timeout. The first asks for month 2; the second
        // carries no id_luna_anul, which reads back as an empty string.
        QCOMPARE(luni.mid(listeInainte), (QStringList{u"2"_s, QString()}));
        // The screen never received a result, so it must not show the dialog that reports one.
        QVERIFY(!ecran->findChild<QDialog *>(u"burseRezultat"_s));
        timpi = vechi;
        // The held answer may still be on its way when the checks end, so it is waited for before
        // the case finishes.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // A month opened with its days, then its opening cancelled after the dry run.
    void openMonthThenCancelIt()
    {
        auto ecran = deschideIntro(3);
        // Month 3 is not open yet, which is why the field for its working days is shown; the
        // opening takes its number from there.
        auto *zile = ecran->findChild<QLineEdit *>(u"burseZile"_s);
        QTest::mouseClick(zile, Qt::LeftButton);
        QTest::keyClicks(zile, u"32"_s);
        apasaBurse(ecran.get(), u"deschideLuna"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Introdu zilele lucrătoare (1..31)."_s));
        // The refused 32 is still in the field. Without selecting it first, the new digits would
        // be added to it, giving 3221 instead of 21.
        QTest::keyClick(zile, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(zile, u"21"_s);
        apasaBurse(ecran.get(), u"deschideLuna"_s);
        QVERIFY(confirmaBurse(ecran.get()).startsWith(u"Deschizi luna Martie 2025 cu 21 zile lucrătoare?"_s));
        // zileLuna holds a value only for an open month, so its change from empty to 21 shows that
        // the opening was taken over into the screen's state.
        QTRY_COMPARE(ecran->stare().zileLuna, std::optional<int>(21));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QVERIFY(texte(ecran.get(), u"snack"_s).contains(u"Lună deschisă. Bursieri copiați: 4."_s));
        QCOMPARE(m_demo.server.last(u"luna_deschide"_s).json.toObject().value(u"zile_lucratoare"_s).toInt(), 21);
        // The four rows match the number of copied scholars in the message above: a newly opened
        // month starts from existing scholars, not empty.
        QCOMPARE(ecran->modelIntro().randuri().size(), 4);
        QVERIFY(ecran->stare().ultimaDeschisa);
        QCOMPARE(texte(ecran.get(), u"stareLuna"_s), QStringList{u"Lună deschisă · 21 zile lucrătoare"_s});

        QTRY_VERIFY(butonBurse(ecran.get(), u"anuleazaLuna"_s));
        apasaBurse(ecran.get(), u"anuleazaLuna"_s);
        // The question quotes what would be deleted, and those figures come from the dry run; it
        // can therefore be asked only after the first request has been answered.
        const QString intrebare = confirmaBurse(ecran.get());
        QVERIFY2(intrebare.contains(u"Se șterg 4 burse (4 elevi, "_s), qPrintable(intrebare));
        QTRY_VERIFY(!ecran->stare().zileLuna && !ecran->stare().ocupat && !ecran->stare().incarcaIntro);
        // Two requests carry the same action, the dry run and then the real one. They differ by
        // the simulare key, so the last one must not contain it; otherwise the month would only
        // have been simulated as cancelled.
        QCOMPARE(cereri(u"luna_anuleaza"_s), 2);
        QVERIFY(!m_demo.server.last(u"luna_anuleaza"_s).json.toObject().contains(u"simulare"_s));
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s)
                        .contains(u"Luna Martie 2025 a fost anulată (4 burse șterse). Acum o poți deschide din nou."_s));
        QVERIFY(ecran->modelIntro().randuri().isEmpty());
        QTRY_VERIFY(butonBurse(ecran.get(), u"deschideLuna"_s));
    }

    // A refused year, opening or dry run says why and leaves the screen as it was; the dry run's
    // refusal asks nothing and sends no real cancellation.
    void refusedMonthActionChangesNothing_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<QString>("buton");
        QTest::addColumn<int>("luna");
        QTest::addColumn<QString>("mesaj");
        // The month is chosen so that the button exists: opening needs a month that is not open,
        // here 3, and cancelling needs the last open one, here 2. The expected texts differ in
        // their prefix, and the dry run's refusal has none.
        QTest::newRow("year") << u"an_add"_s << u"adaugaAn"_s << 2 << u"Eroare: An blocat."_s;
        QTest::newRow("open") << u"luna_deschide"_s << u"deschideLuna"_s << 3
                              << u"Eroare deschidere lună: An blocat."_s;
        QTest::newRow("dry run") << u"luna_anuleaza"_s << u"anuleazaLuna"_s << 2 << u"An blocat."_s;
    }

    void refusedMonthActionChangesNothing()
    {
        QFETCH(QString, actiune);
        QFETCH(QString, buton);
        QFETCH(int, luna);
        QFETCH(QString, mesaj);
        auto ecran = deschideIntro(luna);
        // The state is noted before the action and compared after it, so the case shows that a
        // refusal leaves the years, the days and the rows exactly as they were.
        const int aniInainte = int(ecran->stare().ani.size());
        const std::optional<int> zileInainte = ecran->stare().zileLuna;
        const int randuriInainte = int(ecran->modelIntro().randuri().size());
        m_demo.server.injectFault(actiune, fault(200, R"({"success":false,"message":"An blocat."})"));
        // A valid number of days is needed here. Without it the screen would refuse on its own and
        // the server's refusal would never be reached.
        if (actiune == u"luna_deschide") {
            auto *zile = ecran->findChild<QLineEdit *>(u"burseZile"_s);
            QTest::mouseClick(zile, Qt::LeftButton);
            QTest::keyClicks(zile, u"21"_s);
        }
        apasaBurse(ecran.get(), buton);
        if (actiune == u"an_add") {
            auto *dialog = dialogDeschis(ecran.get(), u"dialogAn"_s);
            QVERIFY(dialog);
            // Enter is pressed without typing, so the request is made with the year the dialog
            // already proposes.
            QTest::keyClick(dialog->findChild<QLineEdit *>(u"camp"_s), Qt::Key_Return);
        } else if (actiune == u"luna_deschide") {
            // confirmaBurse gives an empty text when no question opened, so this also proves that
            // the opening was confirmed first.
            QVERIFY(!confirmaBurse(ecran.get()).isEmpty());
        }
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(mesaj));
        QTRY_VERIFY(!ecran->stare().ocupat);
        for (QMessageBox *intrebare : ecran->findChildren<QMessageBox *>(u"burseConfirm"_s))
            QVERIFY(!intrebare->isVisible());
        // For the dry run, a count of one is the important part: a real cancellation would use the
        // same action and raise it to two.
        QCOMPARE(cereri(actiune), 1);
        QCOMPARE(ecran->stare().anSelectat, std::optional<int>(2025));
        QCOMPARE(int(ecran->stare().ani.size()), aniInainte);
        QCOMPARE(ecran->stare().zileLuna, zileInainte);
        QCOMPARE(int(ecran->modelIntro().randuri().size()), randuriInainte);
    }

    // A year out of range is refused before any request; one already held is chosen, not added twice.
    void addYearRangeAndHeldYear()
    {
        auto ecran = deschideIntro(2);
        const int aniInainte = int(ecran->stare().ani.size());
        // A QVERIFY that fails in here ends only this lambda, not the test around it; the later
        // checks on texts and request counts still run.
        const auto anTastat = [&](const QString &an) {
            apasaBurse(ecran.get(), u"adaugaAn"_s);
            auto *dialog = dialogDeschis(ecran.get(), u"dialogAn"_s);
            QVERIFY(dialog);
            auto *camp = dialog->findChild<QLineEdit *>(u"camp"_s);
            // The field opens with a year in it, so that is selected and replaced; otherwise the
            // typed digits would be added to it.
            QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(camp, an);
            QTest::keyClick(camp, Qt::Key_Return);
        };
        // 2017 and 2101 are refused on either side of the accepted years. The request count is
        // still zero after both, so the check is made before anything is sent.
        anTastat(u"2017"_s);
        QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"An invalid."_s));
        anTastat(u"2101"_s);
        QCOMPARE(cereri(u"an_add"_s), 0);
        anTastat(u"2025"_s);
        // A year already held is still sent to the server once. What must not change is the length
        // of the list, while the year ends up selected.
        QTRY_COMPARE(cereri(u"an_add"_s), 1);
        QTRY_VERIFY(!ecran->stare().ocupat && !ecran->stare().incarcaIntro);
        QCOMPARE(int(ecran->stare().ani.size()), aniInainte);
        QCOMPARE(ecran->stare().anSelectat, std::optional<int>(2025));
    }

    // The days dialog stays open on a number outside 1..31; a good one recalculates and reports.
    void correctDaysDialogChecksThenReports()
    {
        auto ecran = deschideIntro(2);
        apasaBurse(ecran.get(), u"modificaZile"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogModificaZile"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Zile lucrătoare — Februarie 2025"_s);
        auto *camp = dialog->findChild<QLineEdit *>(u"camp"_s);
        // The dialog starts from the month's present number of days, so the user corrects a value
        // instead of recalling it.
        QCOMPARE(camp->text(), u"20"_s);
        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, u"0"_s);
        // Judged on Enter, not while typed; the error stays until the next attempt.
        QVERIFY(dialog->findChild<QLabel *>(u"eroare"_s)->isHidden());
        QTest::keyClick(camp, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(texte(dialog, u"eroare"_s), QStringList{u"Scrie un număr între 1 și 31."_s});
        QTest::keyClick(camp, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(camp, u"19"_s);
        QVERIFY(dialog->findChild<QLabel *>(u"eroare"_s)->isVisible());
        QTest::keyClick(camp, Qt::Key_Return);
        auto *rezultat = dialogDeschis(ecran.get(), u"burseRezultat"_s);
        QVERIFY(rezultat);
        // The request is recorded by the time the result dialog is open, since that dialog reports
        // its answer; no further wait is needed to read it.
        QCOMPARE(m_demo.server.last(u"luna_recalc"_s).json.toObject().value(u"zile_lucratoare"_s).toInt(), 19);
        QVERIFY(texte(rezultat, u"titlu"_s).constFirst().endsWith(u"Zilele lucrătoare au fost corectate"_s));
        // The first line names the old and the new number, 20 and 19, so the old one has to be
        // known before it is overwritten.
        QCOMPARE(texte(rezultat, u"linie"_s).constFirst(), u"Zile lucrătoare: 20 → 19"_s);
        QTRY_COMPARE(ecran->stare().zileLuna, std::optional<int>(19));
        saveScreenshot(rezultat, u"burse_rezultat_zile"_s);
        rezultat->findChild<QPushButton *>(u"inchide"_s)->click();
    }

    // A move asks the dry run first; a chip fills the class, the real request carries it.
    void moveTickedPupilAfterDryRun()
    {
        auto ecran = deschideIntro(2);
        const BurseIntroModel &model = ecran->modelIntro();
        // The id is read before the move, while the row can still be found by its label, and then
        // compared with the ids sent in the dry run.
        const int id5B = BurseIntroModel::idRand(model.afisate().at(randClasa(model, u"5 B"_s)));
        bifeazaClic(ecran.get(), randClasa(model, u"5 B"_s));
        QTRY_VERIFY(butonBurse(ecran.get(), u"mutaClasa"_s));
        QCOMPARE(butonBurse(ecran.get(), u"mutaClasa"_s)->text(), u"Mută în altă clasă (1)"_s);
        apasaBurse(ecran.get(), u"mutaClasa"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogClasa"_s);
        QVERIFY(dialog);
        const QJsonObject simulare = m_demo.server.last(u"clasa_muta"_s).json.toObject();
        // The dry run is marked by simulare set to 1, and the real request later leaves the key
        // out altogether. This has already been sent when the dialog appears.
        QCOMPARE(simulare.value(u"simulare"_s).toInt(), 1);
        QCOMPARE(idsCerere(m_demo.server.last(u"clasa_muta"_s)), QList<int>{id5B});
        // The urmatoare box is not offered in this month, but the real request still carries that
        // key, as false.
        QVERIFY(!dialog->findChild<QCheckBox *>(u"urmatoare"_s));
        auto *clase = dialog->findChild<kit::CipuriAlegere *>(u"claseExistente"_s);
        QVERIFY(clase);
        QStringList chipuri;
        for (const kit::Cip &c : clase->modelCipuri()->cipuri())
            chipuri << c.text;
        QCOMPARE(chipuri, (QStringList{u"5 A"_s, u"5 B"_s, u"8 A"_s, u"10 A"_s}));
        saveScreenshot(dialog, u"burse_dialog_clasa"_s);
        // 15 is one above the highest class the message allows, 14. As in the days dialog, it is
        // judged on pressing the button and not while being typed.
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"clasa"_s), u"15"_s);
        QVERIFY(dialog->findChild<QLabel *>(u"eroare"_s)->isHidden());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"aplica"_s), Qt::LeftButton);
        QCOMPARE(texte(dialog, u"eroare"_s), QStringList{u"Clasa se scrie ca număr: 0 (pregătitoare) … 14."_s});
        // Chip zones count from 0, so zone 3 is the fourth label, "10 A". Its class and letter are
        // split over the two fields, and choosing it also clears the error left by 15.
        QTest::mouseClick(clase->viewport(), Qt::LeftButton, {}, clase->zona(3).center());
        QCOMPARE(dialog->findChild<QLineEdit *>(u"clasa"_s)->text(), u"10"_s);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"litera"_s)->text(), u"A"_s);
        QVERIFY(dialog->findChild<QLabel *>(u"eroare"_s)->isHidden());
        // By keys: Tab from the letter onto the chips, the arrows, Enter fills without closing.
        QVERIFY(lista_fixture::tabPana(dialog->findChild<QLineEdit *>(u"litera"_s), clase, 4));
        // Home goes to "5 A" and Right to the next chip, "5 B", so Enter has to fill in 5 and B.
        QTest::keyClick(clase, Qt::Key_Home);
        QTest::keyClick(clase, Qt::Key_Right);
        QTest::keyClick(clase, Qt::Key_Return);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"clasa"_s)->text(), u"5"_s);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"litera"_s)->text(), u"B"_s);
        QVERIFY(dialog->isVisible());
        // Only the dry run has been sent so far: filling the fields from a chip, by mouse or by
        // keys, must not start the move.
        QCOMPARE(cereri(u"clasa_muta"_s), 1);
        // The keys left "5 B", the pupil's present class, in the fields, so "10 A" is chosen once
        // more before applying.
        QTest::mouseClick(clase->viewport(), Qt::LeftButton, {}, clase->zona(3).center());
        dialog->findChild<QPushButton *>(u"aplica"_s)->click();
        QTRY_COMPARE(cereri(u"clasa_muta"_s), 2);
        const QJsonObject real = m_demo.server.last(u"clasa_muta"_s).json.toObject();
        QVERIFY(!real.contains(u"simulare"_s));
        QCOMPARE(real.value(u"clasa"_s).toString(), u"10"_s);
        QCOMPARE(real.value(u"litera"_s).toString(), u"A"_s);
        QCOMPARE(real.value(u"urmatoare"_s), QJsonValue(false));
        QTRY_VERIFY(!ecran->stare().ocupat && !ecran->stare().incarcaIntro);
        // The label 5 B had a single row, and that one now belongs to 10 A, so the lookup finds
        // nothing and gives -1.
        QCOMPARE(randClasa(model, u"5 B"_s), -1);
    }

    // A refused dry run opens no dialog; a cancelled dialog sends nothing more; a refused move
    // still reloads the month, since the server may have done part of the work.
    void moveRefusedOrCancelled_data()
    {
        QTest::addColumn<QString>("caz");
        QTest::addColumn<int>("cereriMutare");
        QTest::addColumn<bool>("reincarcat");
        // cereriMutare counts the dry run and the real move together, since both use clasa_muta: 1
        // means that it stopped after the dry run, 2 that the move was really sent.
        QTest::newRow("dry run refused") << u"simulare"_s << 1 << false;
        QTest::newRow("cancelled") << u"anulat"_s << 1 << false;
        QTest::newRow("move refused") << u"real"_s << 2 << true;
    }

    void moveRefusedOrCancelled()
    {
        QFETCH(QString, caz);
        QFETCH(int, cereriMutare);
        QFETCH(bool, reincarcat);
        auto ecran = deschideIntro(2);
        const BurseIntroModel &model = ecran->modelIntro();
        bifeazaClic(ecran.get(), randClasa(model, u"5 B"_s));
        // In the "real" case two faults wait in line for the same action. The first is spent on
        // the dry run, which still has to succeed for the dialog to open, and the refusal meets
        // the real move. In the "simulare" case the refusal is the only one and therefore meets
        // the dry run.
        if (caz == u"real")
            m_demo.server.injectFault(u"clasa_muta"_s, test_fixture::raspunsLent(0));
        if (caz != u"anulat")
            m_demo.server.injectFault(u"clasa_muta"_s, fault(200, R"({"success":false,"message":"Clasa e blocată."})"));
        const int listeInainte = cereri(u"lista"_s);
        apasaBurse(ecran.get(), u"mutaClasa"_s);
        if (caz != u"simulare") {
            auto *dialog = dialogDeschis(ecran.get(), u"dialogClasa"_s);
            QVERIFY(dialog);
            auto *clasa = dialog->findChild<QLineEdit *>(u"clasa"_s);
            QTest::keyClicks(clasa, u"6"_s);
            // Tab moves from the class to the letter, so the letter and the closing key go to
            // whichever widget has the focus. This checks the tab order along the way.
            QTest::keyClick(clasa, Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), u"A"_s);
            QTest::keyClick(QApplication::focusWidget(), caz == u"anulat" ? Qt::Key_Escape : Qt::Key_Return);
            // The dialog closes after Enter even though the server is going to refuse the move;
            // the refusal is then shown on the screen itself.
            QTRY_VERIFY(!dialog->isVisible());
        }
        if (caz != u"anulat")
            QTRY_VERIFY(texte(ecran.get(), u"snack"_s).contains(u"Clasa e blocată."_s));
        QTRY_VERIFY(!ecran->stare().ocupat && !ecran->stare().incarcaIntro);
        QCOMPARE(cereri(u"clasa_muta"_s), cereriMutare);
        if (caz == u"real")
            QCOMPARE(m_demo.server.last(u"clasa_muta"_s).json.toObject().value(u"litera"_s).toString(), u"A"_s);
        for (QDialog *d : ecran->findChildren<QDialog *>(u"dialogClasa"_s))
            QVERIFY(!d->isVisible());
        // A plain comparison of counts gives true or false, matched against the data row: only the
        // refused move may have read the list again.
        QCOMPARE(cereri(u"lista"_s) > listeInainte, reincarcat);
        // In all three cases the pupil stays in 5 B, whether the rows were reloaded or not.
        QVERIFY(randClasa(model, u"5 B"_s) >= 0);
        QVERIFY(!ecran->findChild<QDialog *>(u"burseRezultat"_s));
    }

    // Renaming without a class filter asks which class; with one it goes straight to the
    // dialog, and the new label becomes the filter.
    void renameClassSetsFilterToNewLabel()
    {
        auto ecran = deschideIntro(2);
        apasaBurse(ecran.get(), u"redenumesteClasa"_s);
        auto *alegere = dialogDeschis(ecran.get(), u"alegeClasa"_s);
        QVERIFY(alegere);
        auto *lista = alegere->findChild<QListWidget *>(u"alegeri"_s);
        QVERIFY(lista);
        // An entry names the class and the number of scholarships in it; the list has four entries
        // for the four classes of the month.
        QCOMPARE(lista->item(0)->text(), u"5 A   (1 bursă)"_s);
        QCOMPARE(lista->count(), 4);
        alegere->reject();
        QTRY_VERIFY(!alegere->isVisible());
        // Closing the list of classes sends nothing, not even a dry run, because no class has been
        // chosen yet.
        QCOMPARE(cereri(u"clasa_muta"_s), 0);

        alegeTextBurse(ecran.get(), u"filtruClasa"_s, u"5 A"_s);
        QTRY_VERIFY(butonBurse(ecran.get(), u"redenumesteClasa"_s));
        apasaBurse(ecran.get(), u"redenumesteClasa"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogClasa"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Redenumește clasa „5 A”"_s);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"clasa"_s)->text(), u"5"_s);
        QCOMPARE(dialog->findChild<QLineEdit *>(u"litera"_s)->text(), u"A"_s);
        // The same dialog serves the move and the rename, but a rename offers no chips of existing
        // classes.
        QVERIFY(!dialog->findChild<kit::CipuriAlegere *>());
        dialog->findChild<QLineEdit *>(u"litera"_s)->setText(u"C"_s);
        dialog->findChild<QPushButton *>(u"aplica"_s)->click();
        // If the filter stayed on "5 A", the renamed row would vanish from view; with the filter
        // following the new label, one row is still shown.
        QTRY_COMPARE(ecran->modelIntro().filtre().clasa, std::optional<QString>(u"5 C"_s));
        QTRY_VERIFY(!ecran->stare().ocupat);
        QCOMPARE(ecran->modelIntro().afisate().size(), 1);
    }

    // A scholar found by CNP, or added first through the personal-data form, then granted.
    void addScholarSearchCreateAndGrant()
    {
        auto ecran = deschideIntro(2);
        apasaBurse(ecran.get(), u"adaugaBursier"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogAcordaBursa"_s);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), u"Acordă bursă — Februarie 2025"_s);
        const auto eroare = [&dialog] { return dialog->findChild<QLabel *>(u"eroare"_s)->text(); };
        // Each step is first tried too early: granting without a pupil, searching with blanks,
        // granting without a type. Each has its own message, so the order of the dialog's checks
        // is fixed by these lines.
        dialog->findChild<QPushButton *>(u"acorda"_s)->click();
        QTRY_COMPARE(eroare(), u"Caută întâi elevul."_s);
        dialog->findChild<QLineEdit *>(u"cnp"_s)->setText(u"  "_s);
        dialog->findChild<QPushButton *>(u"cauta"_s)->click();
        QTRY_COMPARE(eroare(), u"Introdu CNP-ul."_s);
        QCOMPARE(cereri(u"bursier_cauta"_s), 0);

        // The blanks around the number are trimmed before the search, so the query carries exactly
        // 4001.
        dialog->findChild<QLineEdit *>(u"cnp"_s)->setText(u" 4001 "_s);
        dialog->findChild<QPushButton *>(u"cauta"_s)->click();
        QTRY_COMPARE(eroare(), u"Bursier negăsit — apasă „Adaugă bursier nou\"."_s);
        QCOMPARE(m_demo.server.last(u"bursier_cauta"_s).query.queryItemValue(u"cnp"_s), u"4001"_s);
        QVERIFY(dialog->findChild<QPushButton *>(u"adaugaNou"_s)->isVisible());
        dialog->findChild<QPushButton *>(u"adaugaNou"_s)->click();
        // The form for a new pupil is looked for under the grant dialog, not under the screen, and
        // opens with the number that was searched for.
        auto *elev = dialogDeschis<ElevEditDialog>(dialog, u"elevEditDialog"_s);
        QVERIFY(elev);
        QCOMPARE(elev->windowTitle(), u"Adaugă bursier nou"_s);
        QCOMPARE(elev->findChild<QLineEdit *>(u"cnp"_s)->text(), u"4001"_s);
        elev->findChild<QLineEdit *>(u"numele"_s)->setText(u"Pop"_s);
        elev->findChild<QLineEdit *>(u"prenumele1"_s)->setText(u"Dan"_s);
        elev->findChild<QPushButton *>(u"salveaza"_s)->click();
        // 4001 does not pass the form's check of the number, so the save is stopped before any
        // request. Unticking verificaCnp lets the same number through.
        QVERIFY(elev->eroare().startsWith(u"CNP elev: "_s));
        QCOMPARE(cereri(u"bursier_add"_s), 0);
        elev->findChild<QCheckBox *>(u"verificaCnp"_s)->setChecked(false);
        elev->findChild<QPushButton *>(u"salveaza"_s)->click();
        // After the form is saved, the new pupil counts as found in the grant dialog and the
        // earlier error is gone; no second search is needed.
        QTRY_VERIFY(!dialog->findChild<QLabel *>(u"gasit"_s)->isHidden());
        QCOMPARE(dialog->findChild<QLabel *>(u"gasit"_s)->text(), u"✓ Pop Dan"_s);
        QVERIFY(eroare().isEmpty());
        QCOMPARE(m_demo.server.last(u"bursier_add"_s).json.toObject().value(u"cnp"_s).toString(), u"4001"_s);

        dialog->findChild<QPushButton *>(u"acorda"_s)->click();
        QTRY_COMPARE(eroare(), u"Alege tipul de bursă."_s);
        alegeBurse(dialog, u"tip"_s, 1);
        // The accepted grant closes the dialog and may delete it, so the wait goes through a
        // QPointer. The plain pointer must not be used again until it is assigned a new dialog
        // below.
        QPointer<QDialog> acordat(dialog);
        dialog->findChild<QPushButton *>(u"acorda"_s)->click();
        QTRY_VERIFY(!acordat || !acordat->isVisible());
        const QJsonObject grant = m_demo.server.last(u"acorda"_s).json.toObject();
        // Fields left blank are sent as empty strings, not left out of the request and not turned
        // into 0.
        for (const QString &cheie : {u"clasa"_s, u"litera"_s, u"numar_zile"_s})
            QCOMPARE(grant.value(cheie), QJsonValue(QString()));
        QCOMPARE(grant.value(u"id_luna_anul"_s).toInt(), 2);
        QTRY_COMPARE(ecran->modelIntro().randuri().size(), 5);

        // A second grant of the same type is refused inside the dialog, which keeps what was typed.
        apasaBurse(ecran.get(), u"adaugaBursier"_s);
        // The assignment inside the wait keeps looking until the new dialog is found; the extra
        // parentheses let the macro take it as a condition.
        QTRY_VERIFY((dialog = dialogDeschis(ecran.get(), u"dialogAcordaBursa"_s)));
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"cnp"_s), u"4001"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cauta"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog->findChild<QLabel *>(u"gasit"_s)->isHidden());
        alegeBurse(dialog, u"tip"_s, 1);
        // The class and the days go as typed; the server judges them and its word is shown.
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"clasa"_s), u" 15 "_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"zile"_s), u"x7"_s);
        // The refusals come one at a time: class 15 first, then the days "x7" once the class is
        // emptied, and the duplicate grant only when the days are a valid 7. Correcting one field
        // must leave the others as typed.
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"acorda"_s), Qt::LeftButton);
        QTRY_COMPARE(eroare(), u"Clasa nu există în unitate."_s);
        const QJsonObject refuzat = m_demo.server.last(u"acorda"_s).json.toObject();
        QCOMPARE(refuzat.value(u"clasa"_s), QJsonValue(u"15"_s));
        QCOMPARE(refuzat.value(u"numar_zile"_s), QJsonValue(u"x7"_s));
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"clasa"_s), QString());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"acorda"_s), Qt::LeftButton);
        QTRY_COMPARE(eroare(), u"Număr de zile invalid."_s);
        test_fixture::tasteaza(dialog->findChild<QLineEdit *>(u"zile"_s), u"7"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"acorda"_s), Qt::LeftButton);
        QTRY_COMPARE(eroare(), u"Elevul are deja o bursă de acest tip în luna aleasă."_s);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLineEdit *>(u"zile"_s)->text(), u"7"_s);
        QVERIFY(dialog->findChild<QPushButton *>(u"inchide"_s)->isEnabled());
        const int liste = cereri(u"lista"_s);
        dialog->findChild<QPushButton *>(u"inchide"_s)->click();
        // A reload started by closing would need a moment to reach the server, so the count is
        // compared only after the client has gone quiet.
        QVERIFY(test_fixture::clientInactiv(m_demo.server));
        QCOMPARE(cereri(u"lista"_s), liste);
    }

    // A found scholar stays found when a later search fails; the search's wait disables the
    // dialog's buttons and its failure is shown inside the dialog.
    void addScholarSearchFailureKeepsFound()
    {
        auto ecran = deschideIntro(2);
        // Taking the number from a row of the month guarantees that the first search finds
        // someone.
        const QString cnp = ecran->modelIntro().randuri().constFirst().value(u"cnp"_s).toString();
        QVERIFY(!cnp.isEmpty());
        apasaBurse(ecran.get(), u"adaugaBursier"_s);
        auto *dialog = dialogDeschis(ecran.get(), u"dialogAcordaBursa"_s);
        QVERIFY(dialog);
        auto *camp = dialog->findChild<QLineEdit *>(u"cnp"_s);
        auto *gasit = dialog->findChild<QLabel *>(u"gasit"_s);
        auto *eroare = dialog->findChild<QLabel *>(u"eroare"_s);
        QTest::keyClicks(camp, cnp);
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY(!gasit->isHidden());
        const QString nume = gasit->text();
        // The label begins with a tick and a blank, two characters, so a longer text means that a
        // name follows.
        QVERIFY(nume.startsWith(u"✓ "_s) && nume.size() > 2);
        QVERIFY(dialog->findChild<QPushButton *>(u"adaugaNou"_s)->isHidden());

        // The refusal is delayed so that the waiting state lasts long enough to be checked; with
        // an instant answer the buttons could be enabled again before the loop below looks at
        // them.
        m_demo.server.injectFault(u"bursier_cauta"_s,
                                  fault(200, R"({"success":false,"message":"Registrul e indisponibil."})", 800));
        QTest::keyClick(camp, Qt::Key_End);
        // The extra 9 makes the second number different, and the query check further down confirms
        // that the edited number was the one searched for.
        QTest::keyClicks(camp, u"9"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"cauta"_s), Qt::LeftButton);
        for (const QString &buton : {u"cauta"_s, u"inchide"_s, u"acorda"_s})
            QVERIFY2(!dialog->findChild<QPushButton *>(buton)->isEnabled(), qPrintable(buton));
        QVERIFY(camp->isEnabled());
        QTRY_COMPARE(eroare->text(), u"Registrul e indisponibil."_s);
        // The failed search must not forget the scholar found before it, so granting is possible
        // again and the name stays unchanged.
        QVERIFY(dialog->findChild<QPushButton *>(u"acorda"_s)->isEnabled());
        QCOMPARE(gasit->text(), nume);
        QVERIFY(!gasit->isHidden());
        QCOMPARE(m_demo.server.last(u"bursier_cauta"_s).query.queryItemValue(u"cnp"_s), cnp + u"9"_s);
        const int liste = cereri(u"lista"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"inchide"_s), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(cereri(u"lista"_s), liste);
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
    }

    // The pupil form: the without-CNP switch holds the pupil check, a refused save keeps the
    // form open and the record's bank is sent until another is picked.
    void pupilFormRefusedSaveKeepsTyping()
    {
        // Both variables are captured by reference in the callback, so they are declared before
        // the dialog and outlive it.
        QList<QJsonObject> trimise;
        int raspunsuri = 0;
        const ElevEditDialog::Salvare salveaza = [&](QJsonObject campuri) -> QCoro::Task<std::optional<QString>> {
            trimise << campuri;
            // The callback returns an error text to refuse and an empty optional to accept: the
            // first call is refused, the following ones succeed. Each call's fields are kept in
            // trimise for the checks.
            co_return ++raspunsuri == 1 ? std::optional<QString>(u"Eroare salvare"_s) : std::nullopt;
        };
        const QList<QJsonObject> banci{{{u"id_banci"_s, u"1"_s}, {u"banca"_s, u"BT"_s}},
                                       {{u"id_banci"_s, u"2"_s}, {u"banca"_s, u"BCR"_s}}};
        // The bank is held as the text "2", which matches the second entry's id and makes the form
        // show BCR. The account has 24 characters plus 5 blanks, 29 in all, so it is refused as it
        // stands.
        const QJsonObject inregistrare{{u"numele"_s, u"Ion"_s}, {u"cnp"_s, u"123"_s}, {u"banca"_s, u"2"_s},
                                       {u"cont_bancar"_s, u"RO49 AAAA 1B31 0075 9384 0000"_s}};
        ElevEditDialog dialog(inregistrare, banci, salveaza, false, nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), u"Editează date personale"_s);
        QCOMPARE(dialog.findChild<QComboBox *>(u"banca"_s)->currentText(), u"BCR"_s);
        dialog.findChild<QPushButton *>(u"salveaza"_s)->click();
        // The number 123 is wrong too, but the account is judged first; its message has to be
        // cleared before the one about the CNP can appear.
        QCOMPARE(dialog.eroare(), u"Contul IBAN trebuie să aibă exact 24 de caractere, fără spații sau semne."_s);
        dialog.findChild<QLineEdit *>(u"cont"_s)->setText(u"ro49aaaa1b31007593840000"_s);
        dialog.findChild<QPushButton *>(u"salveaza"_s)->click();
        QVERIFY(dialog.eroare().startsWith(u"CNP elev: "_s));
        auto *fara = dialog.findChild<QCheckBox *>(u"faraCnp"_s);
        fara->setChecked(true);
        // Ticking faraCnp disables the check box for the number but leaves it ticked, so the
        // earlier choice is not lost.
        QVERIFY(!dialog.findChild<QCheckBox *>(u"verificaCnp"_s)->isEnabled());
        QVERIFY(dialog.findChild<QCheckBox *>(u"verificaCnp"_s)->isChecked());
        dialog.findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(dialog.eroare(), u"Eroare salvare"_s);
        QVERIFY(dialog.isVisible() && !dialog.salveaza());
        QCOMPARE(dialog.findChild<QLineEdit *>(u"numele"_s)->text(), u"Ion"_s);
        // The bank was not touched, yet its id is sent, and as the number 2 although the record
        // held it as text.
        QCOMPARE(trimise.constFirst().value(u"banca"_s).toInt(), 2);
        // The account goes out in lower case, just as it was typed; the form does not change the
        // letters.
        QCOMPARE(trimise.constFirst().value(u"cont_bancar"_s).toString(), u"ro49aaaa1b31007593840000"_s);
        QCOMPARE(trimise.constFirst().value(u"fara_cnp"_s), QJsonValue(true));
        alegeBurse(&dialog, u"banca"_s, 0);
        dialog.findChild<QPushButton *>(u"salveaza"_s)->click();
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(trimise.size(), 2);
        // Neither bank in the list has the id 0, so the first entry of the box means no bank and
        // is sent as 0.
        QCOMPARE(trimise.constLast().value(u"banca"_s).toInt(), 0);
    }
};

QTEST_MAIN(TstBurseIntroducere)
#include "tst_burse_introducere.moc"
