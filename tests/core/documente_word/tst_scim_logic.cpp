/*
 * Runs the functions of the scim namespace on literal input and compares the results with exact
 * texts, colours, dates and JSON. Small helpers turn JSON literals into objects or arrays and boil
 * result lists down to ids or to the value of one row, so a failed comparison prints something
 * readable. Each slot builds its own input and keeps nothing in the class, so the slots can run
 * alone or in another order. Where a slot has a partner ending in _data, Qt Test runs it once for
 * each row that partner adds.
 */
#include "core/documente_word/scim_logic.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Text that does not parse, or that holds an array, gives an empty object instead of a failure, so
// a typo in a literal shows up as default values in the test that uses it.
QJsonObject objScim(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The counterpart for arrays: JSON text holding an object comes back as an empty array.
QJsonArray arrScim(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// Keeps the order of the list, so a comparison checks the order as well as the selection. A record
// without a numeric id shows as "0".
QStringList iduriScim(const QList<QJsonObject> &lista)
{
    QStringList out;
    for (const QJsonObject &o : lista)
        out.append(QString::number(o.value(u"id"_s).toInt()));
    return out;
}

// Returns the value of the first row with this label. The marker for an absent row differs from an
// empty string, which lets the tests tell a row that was left out from a row shown without a
// value.
QString valoareScim(const QList<scim::RandDetaliu> &randuri, const QString &eticheta)
{
    for (const scim::RandDetaliu &r : randuri)
        if (r.eticheta == eticheta)
            return r.valoare;
    return u"<lipsă>"_s;
}

} // namespace

// The class carries Q_OBJECT in a .cpp file, so the generated .moc has to be included at the end
// of it, or the slots are not found and the link fails.
class TstScimLogic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tables()
    {
        QCOMPARE(scim::statusEticheta(u"in_lucru"_s), u"în lucru"_s);
        // An unknown code must fall back to the label for "not implemented", and the colour table
        // has to have a fallback of its own to match.
        QCOMPARE(scim::statusEticheta(u"altceva"_s), u"neimplementat"_s);
        QCOMPARE(scim::statusCuloare(u"altceva"_s), QColor(0xFFE0E0E0));
        QCOMPARE(scim::statusCuloare(u"gata_utilizare"_s), QColor(0xFF4CAF50));
        QCOMPARE(scim::tipIcon(u"decizie"_s), u"gavel"_s);
        QCOMPARE(scim::tipIcon(u"necunoscut"_s), u"article"_s);
        QCOMPARE(scim::tipCuloare(u"necunoscut"_s), QColor(0xFF9E9E9E));
        QCOMPARE(scim::iconCompartiment(u"shield"_s), u"shield"_s);
        // "rocket" is an icon name outside the accepted set, so the folder replaces it, while
        // "shield" passes through unchanged.
        QCOMPARE(scim::iconCompartiment(u"rocket"_s), u"folder"_s);
        // Two underscores in the input make sure that all of them become spaces, not just the
        // first.
        QCOMPARE(scim::textTip(u"proces_verbal_nou"_s), u"proces verbal nou"_s);
    }

    void filters()
    {
        // The six records cover both conditions: ready or not, and flagged for revision or not.
        // Record 4 has no status at all, and record 6 carries the flag with the value 0, which
        // must count the same as no flag.
        const QJsonArray t = arrScim(R"([
            {"id":1,"status_implementare":"gata_utilizare"},
            {"id":2,"status_implementare":"in_lucru"},
            {"id":3,"status_implementare":"gata_utilizare","necesita_revizuire":1},
            {"id":4},
            {"id":5,"status_implementare":"arhivat"},
            {"id":6,"status_implementare":"gata_utilizare","necesita_revizuire":0}])");
        // Both conditions apply here: 2, 4 and 5 drop out for their status and 3 for its revision
        // flag, which leaves 1 and 6.
        QCOMPARE(iduriScim(scim::filtreazaLista(t)), (QStringList{u"1"_s, u"6"_s}));
        // The search keeps what is not ready (the server was asked to leave it out) but hides revisions.
        QCOMPARE(iduriScim(scim::filtreazaCautare(t)), (QStringList{u"1"_s, u"2"_s, u"4"_s, u"5"_s, u"6"_s}));
        // Opening needs a docx and the ready status together; the next two checks take away one
        // condition at a time.
        QVERIFY(scim::poateDeschide(objScim(R"({"are_docx":1,"status_implementare":"gata_utilizare"})")));
        QVERIFY(!scim::poateDeschide(objScim(R"({"are_docx":1,"status_implementare":"in_lucru"})")));
        QVERIFY(!scim::poateDeschide(objScim(R"({"are_docx":0,"status_implementare":"gata_utilizare"})")));
    }

    void labels()
    {
        QCOMPARE(scim::etichetaCompartiment(objScim(R"({"nume":"Secretariat","nr_template":12,"nr_auto":3})")),
                 u"Secretariat  (12 ·⚡3)"_s);
        // Missing counts read as 0. The zero total is still shown, but the part with the lightning
        // sign goes away when no template is automatic.
        QCOMPARE(scim::etichetaCompartiment(objScim(R"({"nume":"Arhivă"})")), u"Arhivă  (0)"_s);
        QCOMPARE(scim::insignaCategorie(objScim(R"({"nr_template":12,"nr_auto":3})")).value(), u"12·⚡3"_s);
        QCOMPARE(scim::insignaCategorie(objScim(R"({"nr_template":2,"nr_auto":0})")).value(), u"2"_s);
        // With no templates the badge is an empty optional rather than the text "0", unlike the
        // department label above.
        QVERIFY(!scim::insignaCategorie(objScim(R"({"nr_template":0})")));
        // The first category with a count above zero wins. Id 2 has no count, which reads as 0, so
        // the search passes over it and stops at 3.
        QCOMPARE(scim::primaCategorieCuTemplate(arrScim(R"([{"id":1,"nr_template":0},{"id":2},{"id":3,"nr_template":4}])")),
                 std::optional<int>(3));
        QVERIFY(!scim::primaCategorieCuTemplate(arrScim(R"([{"id":1,"nr_template":0}])")));
    }

    void unitLabel_data()
    {
        QTest::addColumn<QByteArray>("setari");   // empty: no settings
        QTest::addColumn<QString>("eticheta");    // empty: none
        QTest::newRow("none") << QByteArray() << QString();
        QTest::newRow("state, two levels") << QByteArray(R"({"tip_unitate":"stat","niveluri":["primar","gimnazial"]})")
                                           << u"Unitate de stat · Primar, Gimnazial"_s;
        QTest::newRow("private, no levels") << QByteArray(R"({"tip_unitate":"particular","niveluri":[]})")
                                            << u"Unitate particulară"_s;
        // Two fallbacks in one row: without tip_unitate the unit counts as a state one, and a
        // level code outside the table is shown as it came instead of being dropped.
        QTest::newRow("unknown level kept") << QByteArray(R"({"niveluri":["prescolar","special"]})")
                                            << u"Unitate de stat · Preșcolar (grădiniță), special"_s;
    }
    void unitLabel()
    {
        QFETCH(QByteArray, setari);
        QFETCH(QString, eticheta);
        // The second branch names the optional type explicitly because std::nullopt and a
        // QJsonObject have no common type for the conditional operator.
        const std::optional<QJsonObject> s =
            setari.isEmpty() ? std::nullopt : std::optional<QJsonObject>(QJsonDocument::fromJson(setari).object());
        // An absent label is folded into an empty string, so a single text column can describe
        // both outcomes.
        QCOMPARE(scim::etichetaUnitate(s).value_or(QString()), eticheta);
    }

    void shortDate_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("data");
        QTest::newRow("date time") << QJsonValue(u"2025-03-07 10:00:00"_s) << u"07.03.2025"_s;
        QTest::newRow("date only") << QJsonValue(u"2024-11-20"_s) << u"20.11.2024"_s;
        // The parts would make a real day, but the text is shorter than the ten characters of
        // yyyy-MM-dd, so no date comes out.
        QTest::newRow("8 characters") << QJsonValue(u"2025-3-7"_s) << QString();
        // This text is exactly ten characters long, so a length check alone would accept it; it
        // has to fail because its parts are not numbers.
        QTest::newRow("not numbers") << QJsonValue(u"azi, la 10"_s) << QString();
        QTest::newRow("null") << QJsonValue() << QString();
    }
    void shortDate()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, data);
        QCOMPARE(scim::formatDataScurta(valoare).value_or(QString()), data);
    }
    void rowDateFallsBackToTheUpdate()
    {
        // A JSON null in the legislative date counts as missing, so the general update date is
        // used.
        QCOMPARE(scim::dataRand(objScim(R"({"data_ultima_actualizare_legislativa":null,"data_actualizare":"2024-01-02"})"))
                     .value(),
                 u"02.01.2024"_s);
        // With both dates present the legislative one wins, even though the other is just as
        // readable.
        QCOMPARE(scim::dataRand(objScim(R"({"data_ultima_actualizare_legislativa":"2025-05-06","data_actualizare":"2024-01-02"})"))
                     .value(),
                 u"06.05.2025"_s);
    }

    void detailRows()
    {
        // The blank model_oficial, the empty observations and the missing docx_size are
        // deliberate: each leads to a different treatment in the checks below.
        const QJsonObject d = objScim(R"({"cod":"DEC-01","compartiment_nume":"Secretariat","parinte_nume":"Decizii",
            "categorie_nume":"Numiri","tip":"decizie","model_oficial":"  ","status_implementare":"in_lucru",
            "versiune_curenta":2,"are_docx":1,"auto_populare":1,"necesita_revizuire":0,"observatii_implementare":""})");
        const QList<scim::RandDetaliu> r = scim::proprietatiDetaliu(d);
        QCOMPARE(valoareScim(r, u"Categorie"_s), u"Decizii › Numiri"_s);
        // A value of blanks only removes the whole row, which is why the marker is expected and
        // not an empty text.
        QCOMPARE(valoareScim(r, u"Model oficial"_s), u"<lipsă>"_s);
        QCOMPARE(valoareScim(r, u"Status"_s), u"în lucru"_s);
        QCOMPARE(valoareScim(r, u"Versiune"_s), u"2"_s);
        // The file exists but its size was not sent, so a question mark takes the place of the
        // number.
        QCOMPARE(valoareScim(r, u"Are docx"_s), u"DA (? bytes)"_s);
        QCOMPARE(valoareScim(r, u"Auto-populare"_s), u"DA ⚡"_s);
        QCOMPARE(valoareScim(r, u"Necesită revizuire"_s), u"nu"_s);
        // Unlike the official model, this row stays when its value is missing and shows a dash.
        QCOMPARE(valoareScim(r, u"Sursă model"_s), u"—"_s);
        QCOMPARE(valoareScim(r, u"Observații"_s), u"<lipsă>"_s);
        QVERIFY(!scim::poateDeschide(d));
        // Without a parent the category name stands alone, with no separator. The size is given
        // without are_docx, to show that only the flag decides whether a file exists.
        const QList<scim::RandDetaliu> fara = scim::proprietatiDetaliu(objScim(R"({"categorie_nume":"Numiri","docx_size":"100"})"));
        QCOMPARE(valoareScim(fara, u"Categorie"_s), u"Numiri"_s);
        QCOMPARE(valoareScim(fara, u"Are docx"_s), u"NU"_s);
        QCOMPARE(valoareScim(fara, u"Status"_s), u"neimplementat"_s);
        // The empty string proves that the row is there without a value; a missing row would have
        // returned the marker.
        QCOMPARE(valoareScim(fara, u"Tip document"_s), QString());
        QCOMPARE(valoareScim(scim::proprietatiDetaliu(objScim(R"({"are_docx":1,"docx_size":"18432"})")), u"Are docx"_s),
                 u"DA (18432 bytes)"_s);
        // The update moments show as the server sent them; a text that is no date too.
        const QList<scim::RandDetaliu> date = scim::proprietatiDetaliu(objScim(
            R"({"data_ultima_actualizare_forma":"2025-02-01","data_ultima_actualizare_legislativa":"2025-03-07 10:00:00"})"));
        QCOMPARE(valoareScim(date, u"Ultima act. formă"_s), u"2025-02-01"_s);
        QCOMPARE(valoareScim(date, u"Ultima act. legislativă"_s), u"2025-03-07 10:00:00"_s);
        QCOMPARE(valoareScim(scim::proprietatiDetaliu(objScim(R"({"data_ultima_actualizare_forma":""})")),
                             u"Ultima act. formă"_s),
                 u"—"_s);
        QCOMPARE(valoareScim(scim::proprietatiDetaliu(objScim(R"({"data_ultima_actualizare_forma":"în curs"})")),
                             u"Ultima act. formă"_s),
                 u"în curs"_s);
    }

    void detailSections()
    {
        // The second reference has no number, year or article. The number part and the brackets
        // vanish, but the spaces around the empty number part stay, hence the two spaces before
        // the dash.
        QCOMPARE(scim::liniiReferinte(arrScim(R"([{"tip":"OSGG","numar":"600","an":"2018","titlu":"Cod","articol":"art. 3"},
                                                {"tip":"ROFUIP","titlu":"Regulament"}])")),
                 (QStringList{u"• OSGG 600/2018 — Cod  (art. 3)"_s, u"• ROFUIP  — Regulament"_s}));
        // Without a reason the brackets are left out and the space before them remains at the end
        // of the line.
        QCOMPARE(scim::liniiVersiuni(arrScim(R"([{"versiune":"2.0","data_creare":"2025-01-01","motiv_upgrade":"lege"},
                                               {"versiune":"1.0","data_creare":"2024-01-01"}])")),
                 (QStringList{u"• 2.0 — 2025-01-01 (lege)"_s, u"• 1.0 — 2024-01-01 "_s}));
        QCOMPARE(scim::liniiImpacturi(arrScim(R"([{"severitate":"mare","legislatie_tip":"OME","legislatie_numar":"5",
                                                 "legislatie_an":"2024","descriere":"x"},{"severitate":"mica","legislatie_tip":"HG","descriere":"y"}])")),
                 (QStringList{u"• [mare] OME 5/2024 — x"_s, u"• [mica] HG  — y"_s}));
        // The record keeps five keys of the detail; "tip" is in the input to show that other keys
        // are not carried over.
        QCOMPARE(scim::recordDinDetaliu(objScim(R"({"id":7,"cod":"A","denumire":"B","are_docx":1,"status_implementare":"s","tip":"t"})")),
                 objScim(R"({"id":7,"cod":"A","denumire":"B","are_docx":1,"status_implementare":"s"})"));
    }

    void downloadedNames()
    {
        QCOMPARE(scim::numeFaraDocx(u"Decizie.docx"_s), u"Decizie"_s);
        // The ending is removed repeatedly, so "a.docx.docx" becomes "a". The next check shows
        // that the comparison is case-sensitive.
        QCOMPARE(scim::numeFaraDocx(u"a.docx.docx"_s), u"a"_s);
        QCOMPARE(scim::numeFaraDocx(u"PLAN.DOCX"_s), u"PLAN.DOCX"_s);
        // A docx is a ZIP archive, so the test is on the leading signature bytes. An HTML error
        // page or an empty reply must not pass for a document.
        QVERIFY(scim::pareDocx("PK\x03\x04rest"));
        QVERIFY(!scim::pareDocx("<html>eroare</html>"));
        QVERIFY(!scim::pareDocx({}));
    }

    // The settings dialog's form: saved values, else suggestions, and the type switch.
    void unitSettingsLoad()
    {
        const QJsonObject sugestii{{u"tip_unitate"_s, u"stat"_s}, {u"director_act_nr"_s, u"12"_s},
                                   {u"director_act_data"_s, u"01.09.2024"_s}, {u"director_act_emitent"_s, u"ISJ"_s}};
        // With no saved settings the suggestions fill the form, and a missing "disponibil" reads
        // as true.
        scim::FormDateUnitate f = scim::FormDateUnitate::dinRaspuns({{u"sugestii"_s, sugestii}});
        QCOMPARE(f.tip, u"stat"_s);
        QCOMPARE(f.campuri.value(u"director_act_nr"_s), u"12"_s);
        QCOMPARE(f.campuri.value(u"director_act_emitent"_s), u"ISJ"_s);
        QVERIFY(f.disponibil);
        // Choosing a private unit clears the suggested issuer, and going back to a state unit
        // brings it back from the suggestions.
        f.alegeTip(u"particular"_s);
        QCOMPARE(f.campuri.value(u"director_act_emitent"_s), QString());
        f.alegeTip(u"stat"_s);
        QCOMPARE(f.campuri.value(u"director_act_emitent"_s), u"ISJ"_s);

        // The saved issuer is present but empty, and the act number is missing, so suggestions
        // must not leak into a form that has saved settings.
        const QJsonObject salvate{{u"tip_unitate"_s, u"particular"_s}, {u"niveluri"_s, QJsonArray{u"liceal"_s}},
                                  {u"director_act_emitent"_s, u""_s}, {u"fondator_denumire"_s, u"Fundația X"_s}};
        scim::FormDateUnitate p = scim::FormDateUnitate::dinRaspuns(
            {{u"setari"_s, salvate}, {u"sugestii"_s, sugestii}, {u"disponibil"_s, false}});
        QCOMPARE(p.tip, u"particular"_s);
        QCOMPARE(p.campuri.value(u"director_act_nr"_s), QString());   // the saved record has none
        QCOMPARE(p.niveluri, QStringList{u"liceal"_s});
        QVERIFY(!p.disponibil);
        // Only the switch to a state unit pulls in the suggested issuer, because the saved one is
        // empty.
        p.alegeTip(u"stat"_s);
        QCOMPARE(p.campuri.value(u"director_act_emitent"_s), u"ISJ"_s);

        // An issuer the user saved survives the switch there and back, and the suggestion "ISJ"
        // does not replace it.
        scim::FormDateUnitate propriu = scim::FormDateUnitate::dinRaspuns(
            {{u"setari"_s, QJsonObject{{u"director_act_emitent"_s, u"Consiliul fundației"_s}}}, {u"sugestii"_s, sugestii}});
        propriu.alegeTip(u"particular"_s);
        propriu.alegeTip(u"stat"_s);
        QCOMPARE(propriu.campuri.value(u"director_act_emitent"_s), u"Consiliul fundației"_s);
        // Nothing at all: a state unit with empty fields.
        const scim::FormDateUnitate gol = scim::FormDateUnitate::dinRaspuns({{u"sugestii"_s, u"x"_s}});
        QCOMPARE(gol.tip, u"stat"_s);
        QCOMPARE(gol.campuri.value(u"director_act_emitent"_s), QString());
    }

    void unitSettingsBody()
    {
        scim::FormDateUnitate f;
        // The levels are switched on out of order and one is switched off again, so the body must
        // show neither the order of the clicks nor the removed level.
        f.comutaNivel(u"liceal"_s, true);
        f.comutaNivel(u"primar"_s, true);
        f.comutaNivel(u"gimnazial"_s, true);
        f.comutaNivel(u"gimnazial"_s, false);
        f.campuri.insert(u"director_act_nr"_s, u"  7 "_s);
        f.campuri.insert(u"director_act_data"_s, u" 1/9/2025"_s);
        f.campuri.insert(u"fondator_denumire"_s, u" F "_s);
        const QJsonObject c = f.corp();
        QCOMPARE(c.value(u"niveluri"_s).toArray(), (QJsonArray{u"primar"_s, u"liceal"_s}));   // the table's order
        QCOMPARE(c.value(u"director_act_nr"_s).toString(), u"7"_s);
        QCOMPARE(c.value(u"director_act_data"_s).toString(), u" 1/9/2025"_s);   // as typed
        QCOMPARE(c.value(u"fondator_denumire"_s).toString(), u"F"_s);   // sent for a state unit too
        // The count holds the set of keys fixed: fields nobody filled in are sent too.
        QCOMPARE(c.size(), 10);
        QCOMPARE(scim::FormDateUnitate().corp().value(u"niveluri"_s).toArray(), QJsonArray());
    }

    void headerPreview()
    {
        scim::FormDateUnitate f;
        // With neither a founder nor a mention there is nothing to join, so a generic heading
        // stands in.
        QCOMPARE(f.previzualizareAntet(), u"UNITATE DE ÎNVĂȚĂMÂNT PARTICULAR"_s);
        f.campuri.insert(u"fondator_denumire"_s, u" Fundația X "_s);
        f.campuri.insert(u"mentiune_autorizare"_s, u"Acreditată prin OMEN 1/2023"_s);
        // The founder is trimmed before it gets its prefix, and the separator appears only because
        // both parts are present.
        QCOMPARE(f.previzualizareAntet(), u"Fondator: Fundația X · Acreditată prin OMEN 1/2023"_s);
    }

    void dateCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valida");
        // Blanks count as no date, and an empty field is allowed.
        QTest::newRow("empty") << u"  "_s << true;
        QTest::newRow("short") << u"1/9/2025"_s << true;
        QTest::newRow("dashes") << u"01-09-2025"_s << true;
        QTest::newRow("leap day") << u"29.02.2024"_s << true;
        // The day must exist in that year's calendar, not just match the pattern; 29.02.2024
        // passes because 2024 is a leap year.
        QTest::newRow("31 February") << u"31.02.2025"_s << false;
        QTest::newRow("two-digit year") << u"01.09.25"_s << false;
        QTest::newRow("words") << u"azi"_s << false;
    }
    void dateCheck()
    {
        QFETCH(QString, text);
        QFETCH(bool, valida);
        QCOMPARE(scim::dataValida(text), valida);
    }

    // The picker starts on the typed day, rolled over the calendar, and never outside its range.
    void pickerStart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("start");
        QTest::newRow("typed") << u"01.09.2025"_s << QDate(2025, 9, 1);
        // Day 32 of December runs over into 1 January 2026, and in the next row month 13 of 2025
        // reaches the same day.
        QTest::newRow("rolled over") << u"32.12.2025"_s << QDate(2026, 1, 1);
        QTest::newRow("month 13") << u"1.13.2025"_s << QDate(2026, 1, 1);
        QTest::newRow("before 1990") << u"01.01.1950"_s << QDate(1990, 1, 1);
        // The upper limit is the last day of the year after today's: today is in 2026, so 2100 is
        // pulled back to 31.12.2027.
        QTest::newRow("far ahead") << u"01.01.2100"_s << QDate(2027, 12, 31);
        // Unreadable text starts the picker on today, so this date must stay equal to the one
        // fixed in pickerStart.
        QTest::newRow("not a date") << u"x"_s << QDate(2026, 12, 16);
    }
    void pickerStart()
    {
        QFETCH(QString, text);
        QFETCH(QDate, start);
        // Today is passed in as a constant, which keeps the expected limits independent of the
        // clock.
        const QDate azi(2026, 12, 16);
        QCOMPARE(scim::dataInitialaPicker(text, azi), start);
        QCOMPARE(scim::limitePicker(azi), (std::pair<QDate, QDate>{QDate(1990, 1, 1), QDate(2027, 12, 31)}));
    }

    void headerChanges()
    {
        const QMap<QString, QString> incarcat{{u"UNITATEA_PJ"_s, u"Școala 1"_s}, {u"telefon"_s, u"0234"_s}};
        QMap<QString, QString> acum = incarcat;
        // Neither edit is a real change: the first adds only blanks around the old value, and the
        // second sets a blank text for a key that was not loaded.
        acum.insert(u"UNITATEA_PJ"_s, u"  Școala 1 "_s);
        acum.insert(u"email"_s, u"  "_s);
        QVERIFY(scim::antetSchimbat(incarcat, acum).isEmpty());
        acum.insert(u"telefon"_s, u" 0234 555 "_s);
        // Only the changed key is returned, with its trimmed value, so untouched fields do not
        // travel with it.
        QCOMPARE(scim::antetSchimbat(incarcat, acum), (QMap<QString, QString>{{u"telefon"_s, u"0234 555"_s}}));
        QCOMPARE(scim::campuriAntet().size(), 8);
        QCOMPARE(scim::campuriAntet().constLast().cheie, u"isj_denumire"_s);
    }
};

// The guiless main creates a QCoreApplication, which is enough here: QColor is a plain value and
// needs no display.
QTEST_GUILESS_MAIN(TstScimLogic)
#include "tst_scim_logic.moc"
