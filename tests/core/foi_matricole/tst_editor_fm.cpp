/*
 * Checks the editor state of a document: loading it, changing its rows and fields, building the
 * bodies to save, and telling what is still unsaved. Most tests load the same small gim document
 * with hidrateaza, change it through the editor's methods, and then look at the rows, the ids
 * marked for deletion and the resulting JSON. Rows have a database id, which is 0 until they are
 * saved, while disciplines also have an editor uid that follows them when they move. The other
 * tests cover the arrow keys in the grid and the checks, dates and messages for templates.
 */
#include "foundation/api_errors.h"
#include "core/foi_matricole/editor_fm.h"
#include "core/foi_matricole/template_editor_logica.h"
#include "platform/net/transport_error.h"
#include "support/json_fixture.h"

#include <QJsonArray>
#include <QTest>

#include "support/metatipuri_test.h"

using namespace Qt::StringLiterals;

namespace {

using test_fixture::obj;

// A gim document with two school years and three disciplines stored out of order.
DocumentComplet documentEditorFm()
{
    // The oddities are there on purpose: the school years have a gap between 1 and 5, Engleză has
    // no order number, the register number is text, the father's name has blanks around it, and
    // one average uses a decimal comma.
    return DocumentComplet::fromJson(obj(R"({"nivel":"gim",
        "master":{"id_catalog_documente_elev":801,"cnp":5090101401001,"nr_registru":"100",
                  "data_registru":"2024-09-01","numele_prenumele":"AVRAM ANDREI","tata":" Gheorghe "},
        "pag1":[{"id_catalog_documente_elev_fm_pag1":11,"ordine":1,"anul_scolar":"2020-2021"},
                {"id_catalog_documente_elev_fm_pag1":12,"ordine":5,"anul_scolar":"2021-2022"}],
        "discipline":[{"id_catalog_documente_elev_fm_gim":23,"ordine":3,"disciplina":"Fizică"},
                      {"id_catalog_documente_elev_fm_gim":21,"ordine":1,"disciplina":"Română","5_media_numeric":"9,50"},
                      {"id_catalog_documente_elev_fm_gim":22,"cnp":5090101401001,"disciplina":"Engleză"}]})"));
}

QStringList numeDiscipline(const EditorFm &ed)
{
    QStringList out;
    // Shows each discipline as name#order. A missing name appears as ∅ and a missing number as -1,
    // so neither can be mistaken for an empty name or a real order.
    for (const RandDisciplina &r : ed.discipline)
        out.append(r.disciplina.value_or(u"∅"_s) + u'#' + QString::number(r.ordine.value_or(-1)));
    return out;
}

} // namespace

// Each test builds its own EditorFm, so no edits carry over from one test to the next.
class TstEditorFm final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillingSortsDisciplinesAndKeepsSchoolYearsAsSent()
    {
        EditorFm ed(NivelFM::gim);
        // A deletion mark is set before loading to see whether it survives.
        ed.stersePag1 = {99};
        ed.hidrateaza(documentEditorFm());
        // The discipline without a number sorts first, then come 1 and 3. Afterwards they are
        // renumbered without gaps, so Română moves from 1 to 2 while Fizică stays at 3.
        QCOMPARE(numeDiscipline(ed), (QStringList{u"Engleză#1"_s, u"Română#2"_s, u"Fizică#3"_s}));
        QCOMPARE(ed.pag1.at(1).ordine, 5); // not renumbered
        QCOMPARE(ed.text(u"nr_registru"_s), u"100"_s);
        QCOMPARE(ed.text(u"tata"_s), u"Gheorghe"_s);
        QCOMPARE(ed.dataRegistru, QDate(2024, 9, 1));
        // The document names no type, so this is the default the editor fills in.
        QCOMPARE(ed.tipDocument, u"FOAIE MATRICOLĂ"_s);
        QCOMPARE(ed.cnp, qint64(5090101401001));
        QCOMPARE(ed.stersePag1, QList<int>{99}); // a filling keeps the deleted ids
        // The first uids are kept so that a second load can be compared with them. Reused uids
        // could tie a row on screen to the wrong discipline.
        const QList<int> primele = ed.discUids;
        ed.hidrateaza(documentEditorFm());
        for (int uid : ed.discUids)
            QVERIFY(!primele.contains(uid)); // never given twice
    }

    void rowOperationsKeepIdentitiesAndNumbers()
    {
        EditorFm ed(NivelFM::gim);
        ed.hidrateaza(documentEditorFm());
        ed.adaugaDisciplina();
        // A new row has id 0, one empty average for each of the four gim classes, and the CNP of
        // the loaded document.
        QCOMPARE(ed.discipline.last().id, 0);
        QCOMPARE(ed.discipline.last().medii.size(), 4);
        QCOMPARE(ed.discipline.last().cnp, qint64(5090101401001));
        const QList<int> uids = ed.discUids;

        // The third row dragged above the first: reported as (2, 0).
        ed.mutaDisciplina(2, 0);
        QCOMPARE(numeDiscipline(ed), (QStringList{u"Fizică#1"_s, u"Engleză#2"_s, u"Română#3"_s, u"#4"_s}));
        // The uids move together with their rows, while the order numbers are given again from 1
        // by position.
        QCOMPARE(ed.discUids, (QList<int>{uids[2], uids[0], uids[1], uids[3]}));
        // Down past the next row: reported counted before the row is taken out.
        ed.mutaDisciplina(0, 2);
        // The target 2 was counted with Fizică still at index 0. Once it is taken out the target
        // becomes 1, so it lands between Engleză and Română.
        QCOMPARE(numeDiscipline(ed), (QStringList{u"Engleză#1"_s, u"Fizică#2"_s, u"Română#3"_s, u"#4"_s}));

        ed.stergeDisciplina(3); // never saved: no id left behind
        ed.stergeDisciplina(0);
        // Engleză, with id 22, was at index 0 and is the one saved row that was removed. The new
        // row with id 0 leaves no mark, as the server has nothing to delete.
        QCOMPARE(ed.sterseDisc, QList<int>{22});
        QCOMPARE(numeDiscipline(ed), (QStringList{u"Fizică#1"_s, u"Română#2"_s}));
        QCOMPARE(ed.discUids, (QList<int>{uids[2], uids[1]}));

        // Cell 0 is the name, cells 1 to 4 are the averages of classes V to VIII, and cell 5 is
        // the differences text. An emptied average becomes absent and is sent as null, while
        // emptied differences remain a text.
        ed.setCelulaDisciplina(1, 1, QString());
        QCOMPARE(medieDin(ed.discipline.at(1).medii, u"5_media_numeric"_s), std::nullopt);
        QVERIFY(ed.randuriDiscipline().at(1).toJsonValue().toObject().value(u"5_media_numeric"_s).isNull());
        ed.setCelulaDisciplina(1, 5, QString());
        QCOMPARE(ed.discipline.at(1).diferente, QString()); // an empty text stays a text
        QCOMPARE(ed.randuriDiscipline().at(1).toJsonValue().toObject().value(u"direfente"_s).toString(), QString());
    }

    void schoolYearRows()
    {
        EditorFm ed(NivelFM::gim);
        ed.adaugaRandPag1();
        QCOMPARE(ed.pag1.at(0).ordine, 1);
        // Loading replaces the row added above, so the list holds just the two years from the
        // document.
        ed.hidrateaza(documentEditorFm());
        ed.adaugaRandPag1();
        QCOMPARE(ed.pag1.last().ordine, 6); // one above the greatest
        ed.setCelulaPag1(0, CampPag1Fm::ordine, QString());
        QCOMPARE(ed.pag1.at(0).ordine, 1); // emptied: the number stays
        // The higher index goes first, so the lower one still points at the same row. The row at
        // index 2 was never saved, which leaves id 11 as the one deletion mark.
        ed.stergeRandPag1(2);
        ed.stergeRandPag1(0);
        QCOMPARE(ed.stersePag1, QList<int>{11});
        // Removing a school year does not renumber the others, unlike the disciplines: the
        // remaining row keeps its 5.
        QCOMPARE(ed.pag1.at(0).ordine, 5);
    }

    void masterBodyTakesTypedValues()
    {
        EditorFm ed(NivelFM::gim);
        ed.hidrateaza(documentEditorFm());
        // Blanks alone count as no register number and must be sent as null.
        ed.texte[u"nr_registru"_s] = u"  "_s;
        ed.texte[u"mama"_s] = u"  Maria "_s;
        ed.dataRegistru.reset();
        // This list is in sending order, not sorted, because JsonOrdonat keeps its keys as they
        // were added.
        QCOMPARE(ed.corpMaster().keys(),
                 (QStringList{u"nr_registru"_s, u"data_registru"_s, u"director"_s, u"secretar"_s, u"antet"_s,
                              u"numele_prenumele"_s, u"unitate"_s, u"minister"_s, u"nationalitatea"_s,
                              u"data_si_locul_nasterii"_s, u"tata"_s, u"mama"_s, u"adeve_matrico"_s, u"mentiuni"_s,
                              u"cif"_s}));
        const QJsonObject corp = ed.corpMaster().toJsonValue().toObject();
        QVERIFY(corp.value(u"nr_registru"_s).isNull());
        QVERIFY(corp.value(u"data_registru"_s).isNull());
        // Typed text is sent exactly as typed, with its blanks, although the stored father's name
        // is trimmed when it is loaded.
        QCOMPARE(corp.value(u"mama"_s).toString(), u"  Maria "_s);
        QCOMPARE(corp.value(u"adeve_matrico"_s).toString(), u"FOAIE MATRICOLĂ"_s);
        QCOMPARE(corp.size(), 15);
        ed.texte[u"nr_registru"_s] = u" 42 "_s;
        // The number is written without quotes, so the typed text " 42 " goes out as a JSON
        // number.
        QCOMPARE(ed.corpMaster().value(u"nr_registru"_s)->scrie(), "42"_ba);

        const DocumentComplet editat = ed.documentEditat(documentEditorFm());
        QCOMPARE(editat.master.mama, u"  Maria "_s);
        QCOMPARE(editat.master.nrRegistru, 42);
        QCOMPARE(editat.master.dataRegistru, std::nullopt);
        QCOMPARE(editat.master.id, 801);
        // The fixture passed in starts with Fizică at order 3. Getting 1 shows that the rows come
        // from the editor, sorted and renumbered, while the document id 801 comes from the
        // original.
        QCOMPARE(editat.discipline.first().ordine, 1);
    }

    void templateReplacesRowsAndMarksEverySavedId()
    {
        EditorFm ed(NivelFM::gim);
        ed.hidrateaza(documentEditorFm());
        QVERIFY(ed.areDisciplineEditate());
        const TemplateDiscipline t = TemplateDiscipline::fromJson(
            obj(R"({"id_template":5,"denumire":"T","nivel":"gim","discipline":[
                {"ordine":2,"disciplina":"Română"},{"ordine":1,"disciplina":"Matematică"}]})"));
        ed.aplicaTemplate(t);
        // The ids are listed in the editor's row order, Engleză, Română, Fizică, and not in the
        // order of the document.
        QCOMPARE(ed.sterseDisc, (QList<int>{22, 21, 23}));
        // The template lists Română first but with order 2, so its rows are sorted by number
        // before they are taken over.
        QCOMPARE(numeDiscipline(ed), (QStringList{u"Matematică#1"_s, u"Română#2"_s}));
        for (const RandDisciplina &r : ed.discipline) {
            QCOMPARE(r.id, 0);
            for (const auto &[cheie, medie] : r.medii)
                QVERIFY2(!medie, qPrintable(cheie)); // nothing carried over
        }
        // The uid list must shrink along with the rows, because the two lists are matched by
        // index.
        QCOMPARE(ed.discUids.size(), 2);
    }

    void placeholderRowsDoNotCountAsEdited()
    {
        EditorFm ed(NivelFM::lic);
        ed.adaugaDisciplina();
        ed.setCelulaDisciplina(0, 0, u"  "_s);
        ed.adaugaDisciplina();
        // The placeholder text does not count as a real name even with blanks around it, and
        // neither does a blank name. Replacing these rows with a template would therefore lose
        // nothing.
        ed.setCelulaDisciplina(1, 0, u" — DISCIPLINĂ NOUĂ — "_s);
        QVERIFY(!ed.areDisciplineEditate());
        // Level lic has one cell more than gim, whose six are the name, four averages and the
        // differences.
        QCOMPARE(ed.nrCeluleDisciplina(), 7);
    }

    // A partial save keeps the stored sections from the server and the rest as edited.
    void partialSaveTakesOnlyStoredSections()
    {
        EditorFm ed(NivelFM::gim);
        ed.hidrateaza(documentEditorFm());
        // The edits touch both sections: one school year added and the saved one with id 11
        // removed, one discipline added and Engleză removed.
        ed.adaugaRandPag1();
        ed.stergeRandPag1(0);
        ed.stergeDisciplina(0);
        ed.adaugaDisciplina();
        // Plays the server's state after the school years were stored and the disciplines were
        // not: the first year is gone and the new one has received an id.
        DocumentComplet reincarcat = documentEditorFm();
        reincarcat.pag1.removeFirst();
        RandPag1 nou;
        nou.id = 100001;
        nou.ordine = 6;
        reincarcat.pag1.append(nou);
        EditorFm::Salvare s;
        // The discipline flag stays false and an error is set, which makes this a partial save.
        s.master = s.pag1 = true;
        s.eroare = u"HTTP 500"_s;
        QVERIFY(s.partiala());
        ed.preiaSectiuniSalvate(s, reincarcat);
        QCOMPARE(ed.pag1.last().id, 100001);
        // These removals have reached the server, so their marks are cleared. The mark for
        // discipline 22 stays, because that section still has to be saved.
        QVERIFY(ed.stersePag1.isEmpty());
        QCOMPARE(ed.sterseDisc, QList<int>{22});
        QCOMPARE(ed.discipline.last().id, 0); // not stored: still new
        for (const JsonOrdonat &v : ed.randuriPag1())
            QVERIFY(v.value(u"id"_s)); // the next save inserts nothing twice
    }

    void arrowKeys_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("selectie");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rand");
        QTest::addColumn<int>("celula");
        // True means that the grid takes the key, even when there is nowhere to go. False leaves
        // it to the text field.
        QTest::addColumn<bool>("consumat");
        QTest::addColumn<int>("randTinta"); // -1: no move
        QTest::addColumn<int>("celulaTinta");
        using S = grila_fm::Sageata;
        // Three rows of six cells.
        QTest::newRow("down, single line") << int(S::jos) << 0 << false << u"ab"_s << 0 << 2 << true << 1 << 2;
        // The break sits at index 1 and the caret before it, so there is another line below inside
        // the cell and the key must move the caret there.
        QTest::newRow("down, break after caret") << int(S::jos) << 1 << false << u"a\nb"_s << 0 << 2 << false << -1 << -1;
        QTest::newRow("down, break before caret") << int(S::jos) << 2 << false << u"a\nb"_s << 0 << 2 << true << 1 << 2;
        // There is no row below the last one. The key is still taken, but no move results.
        QTest::newRow("down, last row") << int(S::jos) << 0 << false << u"a"_s << 2 << 2 << true << -1 << -1;
        QTest::newRow("up, break before caret") << int(S::sus) << 3 << false << u"a\nbc"_s << 1 << 0 << false << -1 << -1;
        // The caret at 1 is still on the first line, so Up leaves the cell even though the text
        // has a second line.
        QTest::newRow("up, break after caret") << int(S::sus) << 1 << false << u"a\nbc"_s << 1 << 0 << true << 0 << 0;
        QTest::newRow("up, first row") << int(S::sus) << 0 << false << u""_s << 0 << 4 << true << -1 << -1;
        QTest::newRow("right at the end") << int(S::dreapta) << 2 << false << u"ab"_s << 0 << 1 << true << 0 << 2;
        QTest::newRow("right inside") << int(S::dreapta) << 1 << false << u"ab"_s << 0 << 1 << false << -1 << -1;
        // The caret is at the end, but with a selection the field keeps the key, so the user can
        // drop the selection without leaving the cell.
        QTest::newRow("right with a selection") << int(S::dreapta) << 2 << true << u"ab"_s << 0 << 1 << false << -1 << -1;
        // Cell 5 is the last of six, so Right goes on to cell 0 of the next row. Left from cell 0
        // does the reverse and lands on cell 5 of the row above.
        QTest::newRow("right off the differences") << int(S::dreapta) << 0 << false << u""_s << 0 << 5 << true << 1 << 0;
        QTest::newRow("right off the last cell") << int(S::dreapta) << 0 << false << u""_s << 2 << 5 << true << -1 << -1;
        QTest::newRow("left at the start") << int(S::stanga) << 0 << false << u"ab"_s << 1 << 3 << true << 1 << 2;
        QTest::newRow("left inside") << int(S::stanga) << 1 << false << u"ab"_s << 1 << 3 << false << -1 << -1;
        QTest::newRow("left off the name") << int(S::stanga) << 0 << false << u"ab"_s << 1 << 0 << true << 0 << 5;
        QTest::newRow("left off the first name") << int(S::stanga) << 0 << false << u"ab"_s << 0 << 0 << true << -1 << -1;
        QTest::newRow("other key") << int(S::alta) << 0 << false << u""_s << 1 << 1 << false << -1 << -1;
    }

    void arrowKeys()
    {
        QFETCH(int, tasta);
        QFETCH(int, caret);
        QFETCH(bool, selectie);
        QFETCH(QString, text);
        QFETCH(int, rand);
        QFETCH(int, celula);
        QFETCH(bool, consumat);
        QFETCH(int, randTinta);
        QFETCH(int, celulaTinta);
        const grila_fm::Mutare m =
            grila_fm::mutare(grila_fm::Sageata(tasta), caret, selectie, text, rand, celula, 3, 6);
        QCOMPARE(m.consumat, consumat);
        // Whether there is a target is checked first, so a missing or unexpected move shows up
        // before the position is compared.
        QCOMPARE(m.tinta.has_value(), randTinta >= 0);
        if (m.tinta)
            QCOMPARE(*m.tinta, std::pair(randTinta, celulaTinta));
    }

    void templateChecksInOrder()
    {
        using V = std::variant<TemplateDiscipline, QString>;
        // The result holds either the template to save or the text of the first failed check. If
        // it holds the other one, std::get throws and the test fails.
        const V faraNume = template_fm::deSalvat(0, u"   "_s, NivelFM::lic, {u"Română"_s});
        QCOMPARE(std::get<QString>(faraNume), u"Denumire obligatorie."_s);
        const V ambele = template_fm::deSalvat(0, u""_s, NivelFM::lic, {u" "_s});
        QCOMPARE(std::get<QString>(ambele), u"Denumire obligatorie."_s); // the name first
        const V goale = template_fm::deSalvat(0, u"X"_s, NivelFM::lic, {u""_s, u"  "_s});
        QCOMPARE(std::get<QString>(goale), u"Adaugă măcar o disciplină."_s);

        // Blank entries are dropped before numbering. Istorie is third in the input but gets order
        // 2, and Geografie, the fifth, gets order 3.
        const V bun = template_fm::deSalvat(7, u" Clasa 12 "_s, NivelFM::combinat,
                                            {u" Română "_s, u""_s, u"Istorie"_s, u"  "_s, u"Geografie"_s});
        const QJsonObject p = std::get<TemplateDiscipline>(bun).toSavePayload().toJsonValue().toObject();
        QCOMPARE(p.value(u"id_template"_s).toInt(), 7);
        QCOMPARE(p.value(u"denumire"_s).toString(), u"Clasa 12"_s);
        QCOMPARE(p.value(u"nivel"_s).toString(), u"combinat"_s);
        const QJsonArray d = p.value(u"discipline"_s).toArray();
        QCOMPARE(d.size(), 3);
        const QStringList nume{u"Română"_s, u"Istorie"_s, u"Geografie"_s};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(d.at(i).toObject().value(u"ordine"_s).toInt(), i + 1);
            QCOMPARE(d.at(i).toObject().value(u"disciplina"_s).toString(), nume.at(i));
        }
    }

    void modifiedColumn_data()
    {
        QTest::addColumn<std::optional<QString>>("valoare");
        QTest::addColumn<QString>("text");
        // Seconds are dropped from the shown text, and a date without a time is shown as midnight.
        // Text that is no date gives an empty cell rather than the raw value.
        QTest::newRow("date and time") << std::optional<QString>(u"2025-09-10 12:05:00"_s) << u"10.09.2025 12:05"_s;
        QTest::newRow("ISO with T") << std::optional<QString>(u"2025-09-10T08:30:00"_s) << u"10.09.2025 08:30"_s;
        QTest::newRow("date alone") << std::optional<QString>(u"2025-09-10"_s) << u"10.09.2025 00:00"_s;
        QTest::newRow("not a date") << std::optional<QString>(u"ieri"_s) << QString();
        QTest::newRow("empty") << std::optional<QString>(u""_s) << QString();
        QTest::newRow("absent") << std::optional<QString>() << QString();
    }

    void modifiedColumn()
    {
        QFETCH(std::optional<QString>, valoare);
        QFETCH(QString, text);
        QCOMPARE(template_fm::textModificat(valoare), text);
    }

    // The first figure typed wrong names its discipline and class; the qualifiers, words and a
    // decimal comma pass, and a row without a name is named by its number.
    void firstWrongAverageIsNamed()
    {
        EditorFm ed(NivelFM::gim);
        ed.hidrateaza(documentEditorFm()); // Engleză, Română (9,50), Fizică
        QVERIFY(!ed.primaGreseala());
        ed.setCelulaDisciplina(0, 2, u"FB"_s);
        ed.setCelulaDisciplina(2, 4, u"8,67"_s);
        ed.setCelulaDisciplina(1, 1, u"scutit"_s);
        QVERIFY(!ed.primaGreseala());
        // This is the digit 1 followed by the letter O, a typing slip that looks like 10.
        ed.setCelulaDisciplina(2, 3, u"1O"_s);
        ed.setCelulaDisciplina(1, 5, u"x"_s); // the differences text is free
        std::optional<EditorFm::Greseala> g = ed.primaGreseala();
        QVERIFY(g);
        QCOMPARE(g->pozitie, 2);
        // Cell 3 is the third average, after classes V and VI, which is why the message names
        // class VII.
        QCOMPARE(g->celula, 3);
        QCOMPARE(g->mesaj, u"Fizică, clasa VII: „1O” nu este o medie scrisă corect (ex. 9,50)."_s);
        // Fizică is still wrong, but the scan goes from the top, so the new mistake in row 0 is
        // reported first. Without a name the message counts the row from 1.
        ed.setCelulaDisciplina(0, 0, QString());
        ed.setCelulaDisciplina(0, 1, u"0"_s);
        g = ed.primaGreseala();
        QVERIFY(g);
        QCOMPARE(g->mesaj, u"Rândul 1, clasa V: „0” nu este o medie: o medie e mai mare decât 0."_s);
        QCOMPARE(ed.motivCelula(0, 0), QString()); // the name is no average
    }

    // A row holds values when an average or its differences are typed; a name alone is none.
    void rowsWithValues()
    {
        EditorFm ed(NivelFM::gim);
        ed.hidrateaza(documentEditorFm());
        QVERIFY(!ed.disciplinaAreValori(0));
        QVERIFY(ed.disciplinaAreValori(1));
        ed.setCelulaDisciplina(0, 5, u"Examen"_s);
        QVERIFY(ed.disciplinaAreValori(0));
        ed.setCelulaDisciplina(1, 1, QString());
        QVERIFY(!ed.disciplinaAreValori(1));
        // The school year from the document is already a value for this row.
        QVERIFY(ed.randPag1AreValori(0));
        ed.adaugaRandPag1();
        QVERIFY(!ed.randPag1AreValori(2)); // the order number alone is none
        // A position past the end answers false, so callers may ask about a row that is no longer
        // there.
        QVERIFY(!ed.disciplinaAreValori(7));
    }

    // Changed is what a save would send differently: a field, a cell, an order, a removal;
    // typing a value back and marking saved both end it.
    void knowsWhatIsUnsaved()
    {
        EditorFm ed(NivelFM::gim);
        ed.hidrateaza(documentEditorFm());
        // Loading alone is not relied on here: the test sets the reference point that modificat
        // compares with.
        ed.marcheazaSalvat();
        QVERIFY(!ed.modificat());
        ed.texte[u"mama"_s] = u"Maria"_s;
        QVERIFY(ed.modificat());
        // The document has no mother's name at all. An empty text must count as the same thing, or
        // clearing a field would look like a change.
        ed.texte[u"mama"_s] = QString();
        QVERIFY(!ed.modificat());
        ed.mutaDisciplina(2, 0);
        QVERIFY(ed.modificat());
        // This undoes the move above. Target 3 lies past the last row, and with the moved row
        // taken out it becomes index 2, where Fizică started.
        ed.mutaDisciplina(0, 3);
        QVERIFY(!ed.modificat());
        ed.stergeRandPag1(0);
        QVERIFY(ed.modificat());
        // The removal becomes part of the new reference point, so comparing with the document as
        // first loaded would be wrong from here on.
        ed.marcheazaSalvat();
        QVERIFY(!ed.modificat());
        ed.dataRegistru = std::nullopt;
        QVERIFY(ed.modificat());
    }

    void saveMessagePrefersTheServersText()
    {
        net::HttpReply reply;
        reply.status = 400;
        reply.kind = net::HttpReply::BodyKind::Json;
        reply.json = obj(R"({"success":false,"message":"Denumirea există deja."})");
        const net::TransportError cuMesaj(net::TransportError::Kind::BadResponse, u"HTTP 400"_s, reply);
        // The server's text is shown alone, without the status in front. An empty text falls back
        // to mesajEroare.
        QCOMPARE(template_fm::mesajSalvare(cuMesaj), u"Denumirea există deja."_s);
        reply.json = obj(R"({"message":""})");
        const net::TransportError gol(net::TransportError::Kind::BadResponse, u"HTTP 400"_s, reply);
        QCOMPARE(template_fm::mesajSalvare(gol), mesajEroare(gol));
    }
};


// The moc output must follow the class, since the Q_OBJECT type is defined in this .cpp.
QTEST_MAIN(TstEditorFm)
#include "tst_editor_fm.moc"
