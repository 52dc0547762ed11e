/*
 * Qt Test suite for the texts, labels, forms and file names of class formations and of the
 * documents and archive built from the staffing data. Each test parses small JSON records with the
 * incadrare_test helpers, passes them to one function and compares the whole resulting text,
 * separators included. Many rows give numbers as text, null or nothing at all, because the
 * functions must accept the same field in any of these forms. Slots ending in _data supply the
 * rows for the slot with the same base name, and no state passes from one test to another.
 */
#include "core/incadrare/incadrare_documente.h"
#include "core/incadrare/incadrare_formatiuni.h"
#include "platform/system/app_error.h"

#include "incadrare_json.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace incadrare;
using incadrare_test::obj;

namespace {

// Writes each label as its text, "#" and the colour in hexadecimal, so one comparison covers text,
// colour and order.
QStringList texteEtichete(const QJsonObject &f)
{
    QStringList out;
    for (const EtichetaStare &e : eticheteStare(f))
        out.append(e.text + u'#' + QString::number(e.culoare, 16).toUpper());
    return out;
}

} // namespace

class TstIncadrareFormatiuni : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The description joins the years, the track and the form of study, leaving out what is blank.
    // A list with several years is announced as SIMULTAN.
    void descriptionLine_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("line");
        QTest::newRow("simultaneous with track and evening form")
            << uR"({"ani_studiu":" 1+3+4 ","filiera":"teoretică","forma":"seral"})"_s
            << u"SIMULTAN — anii 1, 3, 4 · teoretică · seral"_s;
        // Both year fields are present and the list wins. In the next row the list holds only "9",
        // so it counts as a single year and the other wording is used.
        QTest::newRow("simultaneous wins over the single year")
            << uR"({"ani_studiu":"5+6","an_studiu":5})"_s << u"SIMULTAN — anii 5, 6"_s;
        QTest::newRow("single year, parts trimmed, blanks left out")
            << uR"({"ani_studiu":"9","an_studiu":9,"filiera":" teoretică ","profil":"","specializare":"mate-info"})"_s
            << u"anul 9 · teoretică · mate-info"_s;
        // Year 0 is a real year and is printed, while null in the next row is treated as absent.
        // The day form is the usual one and is omitted whatever its case.
        QTest::newRow("day form in any case is left out") << uR"({"an_studiu":0,"forma":"ZI"})"_s << u"anul 0"_s;
        QTest::newRow("null year is absent") << uR"({"an_studiu":null,"profil":"real"})"_s << u"real"_s;
        QTest::newRow("nothing to describe") << u"{}"_s << u"—"_s;
    }
    void descriptionLine()
    {
        QFETCH(QString, record);
        QFETCH(QString, line);
        // The temporary from toUtf8() lives until the end of the whole expression, long enough for
        // obj() to read it. The pointer must not be stored for later use.
        QCOMPARE(descriere(incadrare_test::obj(record.toUtf8().constData())), line);
    }

    // The first label describes use, and just one of linked, unlinked or unused appears. The
    // labels for promoted and inactive follow in that order.
    void stateLabels_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("linked wins over unlinked") << uR"({"nr_clase":3,"nr_clase_nelegate":2})"_s
                                                   << QStringList{u"3 în încadrare#FF2E7D32"_s};
        // The count may come as text. It is shown only because nr_clase is 0; the row above hides
        // its 2 unlinked classes.
        QTest::newRow("unlinked only without linked rows") << uR"({"nr_clase":0,"nr_clase_nelegate":"2"})"_s
                                                           << QStringList{u"2 nelegate#FFE65100"_s};
        QTest::newRow("unused, absent activ is active") << u"{}"_s << QStringList{u"nefolosită#FF757575"_s};
        QTest::newRow("promoted and inactive")
            << uR"({"sursa":"promovat","activ":0})"_s
            << QStringList{u"nefolosită#FF757575"_s, u"promovată#FF0D47A1"_s, u"inactivă#FF757575"_s};
        QTest::newRow("another source is no label") << uR"({"sursa":"incadrare","activ":1})"_s
                                                    << QStringList{u"nefolosită#FF757575"_s};
    }
    void stateLabels()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, labels);
        QCOMPARE(texteEtichete(incadrare_test::obj(record.toUtf8().constData())), labels);
    }

    void unlinkedTotalSumsTheList()
    {
        // Absent and null counts add nothing and a count given as text is read: 2 + 0 + 3 + 0 = 5.
        QCOMPARE(totalNelegate(incadrare_test::randuri(
                     R"([{"nr_clase_nelegate":2},{},{"nr_clase_nelegate":"3"},{"nr_clase_nelegate":null}])")),
                 5);
        QCOMPARE(totalNelegate({}), 0);
    }

    // The limits are compared as numbers, so 4 and "4.00" collapse into one. Decimals use a comma
    // here, unlike orePlan and fPlan in the class tests.
    void hourText_data()
    {
        QTest::addColumn<QJsonValue>("min");
        QTest::addColumn<QJsonValue>("max");
        QTest::addColumn<QString>("text");
        QTest::newRow("4 and 4.0") << QJsonValue(4) << QJsonValue(4.0) << u"4"_s;
        QTest::newRow("numeric texts") << QJsonValue(u"4"_s) << QJsonValue(u"4.00"_s) << u"4"_s;
        QTest::newRow("range with a decimal comma") << QJsonValue(2.5) << QJsonValue(3) << u"2,5–3"_s;
        QTest::newRow("shortest decimal") << QJsonValue(u"1.50"_s) << QJsonValue(1.5) << u"1,5"_s;
        // Text that is not a number is kept as it is and can still form one end of a range.
        QTest::newRow("no number keeps its text") << QJsonValue(u"opţional"_s) << QJsonValue(2) << u"opţional–2"_s;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Null) << u"—"_s;
    }
    void hourText()
    {
        QFETCH(QJsonValue, min);
        QFETCH(QJsonValue, max);
        QFETCH(QString, text);
        QCOMPARE(ore(min, max), text);
    }

    void totalsBand_data()
    {
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("note");
        // The note repeats the CDS range from the line, so both must be formatted the same way:
        // 1–2,5.
        QTest::newRow("every part")
            << uR"({"tc_ore":25,"cd_ore":"1","cds_min":1,"cds_max":2.5,"total_min":27,"total_max":28.5})"_s
            << u"TC 25   ·   CD 1   ·   CDS 1–2,5   ·   TOTAL 27–28,5 ore/săpt."_s
            << u"CDS-ul se alege în limita a 1–2,5 ore. Valorile de pe fiecare arie, mai jos, sunt plafonul acelei arii "
               u"— nu se adună între ele."_s;
        // Zero hides a part whether it comes as a number or as text, and without the CDS part
        // there is no note either.
        QTest::newRow("CD and CDS at 0 are hidden")
            << uR"({"tc_ore":"20","cd_ore":0,"cds_min":0,"cds_max":"0","total_min":20,"total_max":20})"_s
            << u"TC 20   ·   TOTAL 20 ore/săpt."_s << QString();
        QTest::newRow("CDS absent") << uR"({"tc_ore":20,"total_min":20,"total_max":22})"_s
                                    << u"TC 20   ·   TOTAL 20–22 ore/săpt."_s << QString();
    }
    void totalsBand()
    {
        QFETCH(QString, totals);
        QFETCH(QString, line);
        QFETCH(QString, note);
        const BandaTotaluri b = bandaTotaluri(incadrare_test::obj(totals.toUtf8().constData()));
        QCOMPARE(b.linie, line);
        QCOMPARE(b.notaCds, note);
    }

    void planTabsActAndOrigin()
    {
        // Year 0 has its own label, whereas a missing year gives a dash, so the two must not be
        // merged by reading absent as 0.
        QCOMPARE(etichetaTabPlan(incadrare_test::obj(R"({"an_studiu":0})")), u"preg."_s);
        QCOMPARE(etichetaTabPlan(incadrare_test::obj(R"({"an_studiu":7})")), u"anul 7"_s);
        QCOMPARE(etichetaTabPlan(incadrare_test::obj(R"({})")), u"—"_s);
        QCOMPARE(textAct(incadrare_test::obj(R"({"plan":{"emitent":"OMEN","numar":"3371","an_act":2013}})")), u"OMEN 3371/2013"_s);
        // The separators are fixed: without an issuer and a year the text keeps its leading blank
        // and the slash.
        QCOMPARE(textAct(incadrare_test::obj(R"({"plan":{"numar":"5","specializare":"Real"}})")), u" 5/ — Real"_s);
        // A null plan gives an empty text, not the bare separators.
        QCOMPARE(textAct(incadrare_test::obj(R"({"plan":null})")), QString());
        QCOMPARE(textOriginePlan(incadrare_test::obj(R"({"sursa_plan":"formatiune"})")), u"confirmat pe formaţiune"_s);
        QCOMPARE(textOriginePlan(incadrare_test::obj(R"({"sursa_plan":"potrivire"})")), u"dedus din filieră/profil/specializare"_s);
        // An origin that is not recognised shows nothing instead of the raw value.
        QCOMPARE(textOriginePlan(incadrare_test::obj(R"({"sursa_plan":"alta"})")), QString());
    }

    void planSelectorRule()
    {
        const QJsonObject doi = incadrare_test::obj(R"({"candidati":[{"id":1},{"id":2}],"alocari":[]})");
        const QJsonObject unul = incadrare_test::obj(R"({"candidati":[{"id":1}]})");
        // Two conditions must both hold: more than one candidate and the flag set by the caller.
        QVERIFY(oferaSelectorPlan(doi, true));
        QVERIFY(!oferaSelectorPlan(doi, false));   // a simultaneous class: never
        QVERIFY(!oferaSelectorPlan(unul, true));
        QVERIFY(!oferaSelectorPlan(incadrare_test::obj("{}"), true));
        QCOMPARE(textCandidat(incadrare_test::obj(R"({"filiera":"Teoretică","profil":" ","specializare":"Real"})")),
                 u"Teoretică · Real"_s);

        // Confirming makes sense only for a choice that differs from the resolved plan: 2 against
        // 1 passes, 1 against 1 does not. With nothing resolved yet, any choice passes.
        QVERIFY(poateConfirmaPlan(false, 2, 1));
        QVERIFY(poateConfirmaPlan(false, 2, std::nullopt));
        QVERIFY(!poateConfirmaPlan(false, 1, 1));   // the plan already resolved
        QVERIFY(!poateConfirmaPlan(false, std::nullopt, std::nullopt));
        // A true first argument blocks even a choice that would otherwise be allowed.
        QVERIFY(!poateConfirmaPlan(true, 2, 1));
    }

    void allocationRows()
    {
        // A blank name marks the row as left to the school's choice, and without remarks it gets
        // the standard title.
        const RandAlocare liber = randAlocare(incadrare_test::obj(R"({"denumire":" ","aria":"CDŞ","tip":"CDS","ore_min":0,"ore_max":1})"));
        QVERIFY(liber.laAlegere);
        QCOMPARE(liber.titlu, u"La alegerea şcolii"_s);
        QCOMPARE(liber.subtitlu, u"CDŞ  ·  CDS"_s);
        QCOMPARE(liber.ore, u"0–1"_s);
        const RandAlocare cuObs = randAlocare(incadrare_test::obj(R"({"denumire":"","observatii":"Opţional","tip":"CD","ore_min":1,"ore_max":1})"));
        // The remark takes the place of the missing name and is then not repeated in the subtitle.
        // A named row, checked below, keeps its remark in the subtitle.
        QCOMPARE(cuObs.titlu, u"Opţional"_s);
        QCOMPARE(cuObs.subtitlu, u"CD"_s);
        const RandAlocare disc = randAlocare(
            incadrare_test::obj(R"({"denumire":"Matematică","aria":"Mate","tip":"TC","observatii":"x","ore_min":"4","ore_max":4})"));
        QVERIFY(!disc.laAlegere);
        QCOMPARE(disc.subtitlu, u"Mate  ·  TC  ·  x"_s);
        QCOMPARE(disc.ore, u"4"_s);
    }

    void takeOverPreview()
    {
        PreluareSimulata p = preluareSimulata(incadrare_test::obj(R"({"adaugate":[{"denumire":"VII B"}],"sarite":["V A",7],"ignorate":["Cerc"]})"));
        QCOMPARE(p.adaugate.size(), 1);
        // Entries that are not text are converted, so the number 7 still appears in the list and
        // in the count.
        QCOMPARE(p.sarite, (QStringList{u"V A"_s, u"7"_s}));
        // The summary counts added and skipped entries but not the ignored one. When nothing is
        // skipped, as below, that half of the sentence disappears.
        QCOMPARE(textRezumatPreluare(p), u"1 formaţiuni de adăugat, 2 există deja (se sar)."_s);
        p = preluareSimulata(incadrare_test::obj("{}"));
        QVERIFY(p.adaugate.isEmpty() && p.ignorate.isEmpty());
        QCOMPARE(textRezumatPreluare(p), u"0 formaţiuni de adăugat."_s);
    }

    void editFormStartsFromTheRecord()
    {
        const FormularFormatiune nou = FormularFormatiune::din(std::nullopt);
        // A new formation starts active and without an id, which later decides whether the record
        // carries one.
        QVERIFY(nou.activ);
        QVERIFY(!nou.idFormatiune);
        QCOMPARE(nou.text(u"nume_clasa"_s), QString());

        const FormularFormatiune f = FormularFormatiune::din(incadrare_test::obj(
            R"({"id_formatiune":"12","tip_formatiune":"Clasa","nume_clasa":"a IX-a B","an_studiu":9,"efectiv":0,
                "cod_clasa_siiir":3009,"profil":null})"));
        QCOMPARE(f.idFormatiune, std::optional<int>(12));
        QVERIFY(f.activ);   // absent counts as 1
        // A stored 0 means "not filled in" and opens as an empty field. Saving turns the empty
        // field back into 0.
        QCOMPARE(f.text(u"efectiv"_s), QString());
        QCOMPARE(f.text(u"cod_clasa_siiir"_s), u"3009"_s);
        QCOMPARE(f.text(u"profil"_s), QString());
        QVERIFY(!FormularFormatiune::din(incadrare_test::obj(R"({"activ":"0"})")).activ);
        // Only 1 counts as active; 2 is not treated as true.
        QVERIFY(!FormularFormatiune::din(incadrare_test::obj(R"({"activ":2})")).activ);
    }

    void editFormRecord()
    {
        FormularFormatiune f = FormularFormatiune::din(std::nullopt);
        f.texte.insert(u"tip_formatiune"_s, u" Clasa "_s);
        f.texte.insert(u"nume_clasa"_s, u"a  IX-a \t B"_s);
        f.texte.insert(u"profil"_s, u" real "_s);
        // The full name is the type plus the class name, with inner runs of blanks and tabs
        // reduced to one space.
        QCOMPARE(f.denumire(), u"Clasa a IX-a B"_s);
        QJsonObject r = f.inregistrare();
        QVERIFY(!r.contains(u"id_formatiune"_s));
        // Empty numeric fields are sent as the number 0, but a typed value is sent as trimmed
        // text, as "24" below shows.
        QCOMPARE(r.value(u"efectiv"_s), QJsonValue(0));
        QCOMPARE(r.value(u"cod_clasa_siiir"_s), QJsonValue(0));
        QCOMPARE(r.value(u"activ"_s), QJsonValue(1));
        QCOMPARE(r.value(u"profil"_s), QJsonValue(u"real"_s));
        // The stored class name is trimmed only at its ends: the inner blanks and the tab stay,
        // unlike in denumire().
        QCOMPARE(r.value(u"nume_clasa"_s), QJsonValue(u"a  IX-a \t B"_s.trimmed()));
        // Seventeen keys without the id. A field added to the form has to change this number too.
        QCOMPARE(r.size(), 17);

        f = FormularFormatiune::din(incadrare_test::obj(R"({"id_formatiune":4,"nume_clasa":"V A","activ":1})"));
        f.texte.insert(u"efectiv"_s, u" 24 "_s);
        f.activ = false;
        r = f.inregistrare();
        QCOMPARE(r.value(u"id_formatiune"_s), QJsonValue(4));
        QCOMPARE(r.value(u"efectiv"_s), QJsonValue(u"24"_s));
        QCOMPARE(r.value(u"activ"_s), QJsonValue(0));
        QCOMPARE(f.denumire(), u"V A"_s);   // the name alone

        f.texte.insert(u"nume_clasa"_s, u"   "_s);
        // A name of blanks only is empty after trimming, and the form refuses to save it.
        QVERIFY(!f.poateSalva());
    }

    // Each row follows one document kind through its label, title and two file names. The workbook
    // name has its own wording for some kinds, while the PDF name is built from the kind itself.
    void documentKinds_data()
    {
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<QString>("pdf");
        QTest::addColumn<bool>("project");
        QTest::newRow("project") << u"incadrare_proiect"_s << u"Proiect de Încadrare"_s << u"PROIECT DE ÎNCADRARE"_s
                                 << u"proiect_de_incadrare_2025-2026_bc.xlsx"_s
                                 << u"incadrare_proiect_2025-2026_bc.pdf"_s << true;
        QTest::newRow("vacant") << u"incadrare_vacante"_s << u"Posturi Vacante / Rezervate"_s
                                << u"POSTURI VACANTE / REZERVATE"_s << u"vacante_rezervate_2025-2026_bc.xlsx"_s
                                << u"incadrare_vacante_2025-2026_bc.pdf"_s << false;
        QTest::newRow("sheet") << u"incadrare_fisa"_s << u"Fișă de Încadrare"_s << u"FIȘĂ DE ÎNCADRARE"_s
                               << u"fisa_incadrare_2025-2026_bc.xlsx"_s << u"incadrare_fisa_2025-2026_bc.pdf"_s
                               << false;
        QTest::newRow("detailed") << u"incadrare_detaliat"_s << u"Raportul detaliat"_s
                                  << u"ÎNCADRARE — RAPORT DETALIAT"_s << u"incadrare_detaliat_2025-2026_bc.xlsx"_s
                                  << u"incadrare_detaliat_2025-2026_bc.pdf"_s << false;
        QTest::newRow("fallback") << u"incadrare"_s << u"Încadrare"_s << u"ÎNCADRARE"_s
                                  << u"incadrare_2025-2026_bc.xlsx"_s << u"incadrare_2025-2026_bc.pdf"_s << false;
        // The PDF name goes through a character filter, so a kind can't add a path: the six
        // characters between "x" and "b" become six underscores. The workbook falls back to the
        // generic name.
        QTest::newRow("unknown kind made safe") << u"x/../ă b"_s << u"Încadrare"_s << u"ÎNCADRARE"_s
                                                << u"incadrare_2025-2026_bc.xlsx"_s << u"x______b_2025-2026_bc.pdf"_s
                                                << false;
    }
    void documentKinds()
    {
        QFETCH(QString, tip);
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, workbook);
        QFETCH(QString, pdf);
        QFETCH(bool, project);
        const TipDocument t = tipDocument(tip);
        QCOMPARE(t.eticheta, label);
        QCOMPARE(t.titlu, title);
        QCOMPARE(t.proiect, project);
        // Only the generic label has no description, so an unknown kind is expected to have none
        // either.
        QCOMPARE(t.descriere.isEmpty(), label == u"Încadrare");
        // The number is the year in which the school year starts: 2025 gives "2025-2026".
        QCOMPARE(numeExcelDocument(tip, 2025, u"bc"_s), workbook);
        QCOMPARE(numePdfDocument(tip, 2025, u"bc"_s), pdf);
    }

    void archiveNamesAndSizes()
    {
        // The slash in the school year is replaced because it would separate folders in a file
        // name.
        QCOMPARE(numePdfArhiva(u"incadrare_proiect"_s, u"2024/2025"_s), u"arhiva_incadrare_proiect_2024-2025.pdf"_s);
        QCOMPARE(numePdfArhiva(u"incadrare_proiect"_s, QString()), u"arhiva_incadrare_proiect_.pdf"_s);
        QCOMPARE(numeExcelDocument(u"incadrare_fisa"_s, 2025, u"DD"_s), u"fisa_incadrare_2025-2026_DD.xlsx"_s);
        // Rounds to the nearest kilobyte: 1536 / 1024 = 1.5 goes up to 2, and 511 bytes, just
        // under half, go down to 0.
        QCOMPARE(kbRotunjit(1536), qint64(2));
        QCOMPARE(kbRotunjit(511), qint64(0));
        // The row subtitle cuts instead of rounding, so 1023 bytes show as 0 KB. Missing dates
        // become dashes.
        QCOMPARE(subtitluRandArhiva(incadrare_test::obj(R"({"octeti":1023})")), u"Prima generare: —\nUltima: —   ·   0 KB"_s);
        QCOMPARE(subtitluRandArhiva(incadrare_test::obj(R"({"prima_generare":"p","generat_la":"g","nr_generari":3,"octeti":4096})")),
                 u"Prima generare: p\nUltima: g   ·   regenerat de 3 ori   ·   4 KB"_s);
        // Without a year text the year's id is shown instead. Regeneration is mentioned from the
        // second time on, so a count of 1 in the next case adds nothing.
        QCOMPARE(intrebareStergereArhiva(incadrare_test::obj(R"({"id_an_scolar":4,"generat_la":"g","nr_generari":2})")),
                 u"Anul şcolar 4 — generat la g (regenerat de 2 ori)."_s);
        QCOMPARE(intrebareStergereArhiva(incadrare_test::obj(R"({"an_scolar":"2024/2025","nr_generari":1})")),
                 u"Anul şcolar 2024/2025 — generat la —."_s);
        QCOMPARE(anRandArhiva(incadrare_test::obj("{}")), u"—"_s);
        QCOMPARE(tipRandArhiva(incadrare_test::obj("{}")), u"incadrare_proiect"_s);
    }

    void archiveVerdicts()
    {
        // A reply without a verdict counts as a first generation.
        QCOMPARE(verdictArhiva(incadrare_test::obj("{}")), VerdictArhiva::primaGenerare);
        QCOMPARE(verdictArhiva(incadrare_test::obj(R"({"verdict":"prima_generare"})")), VerdictArhiva::primaGenerare);
        QCOMPARE(verdictArhiva(incadrare_test::obj(R"({"verdict":"pare_fisa"})")), VerdictArhiva::pareFisa);
        QCOMPARE(verdictArhiva(incadrare_test::obj(R"({"verdict":"rescriere"})")), VerdictArhiva::rescriere);
        // An unknown verdict is treated as an overwrite, so a new value in the reply leads to that
        // branch and not to a first generation.
        QCOMPARE(verdictArhiva(incadrare_test::obj(R"({"verdict":"altceva"})")), VerdictArhiva::rescriere);
    }

    void overwriteComparison_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("second");
        const QString necunoscut = u"Pentru documentul arhivat nu se ştie câte avea — a fost salvat înainte ca aplicaţia "
                                   u"să reţină asta, deci verificarea automată nu se poate face aici."_s;
        // One count above zero is enough for the archive's figures to be used, so the 0 reserved
        // posts are printed as a real value.
        QTest::newRow("archived counts") << uR"({"acum":{"vacante":2,"rezervate":1},"arhiva":{"nr_vacante":"3","nr_rezervate":0}})"_s
                                         << u"Documentul arhivat avea 3 vacante şi 0 rezervate."_s;
        // Two zeros can't be told apart from counts that were not recorded, so they give the same
        // text as a missing archive.
        QTest::newRow("both zero counts as unknown")
            << uR"({"acum":{"vacante":2,"rezervate":1},"arhiva":{"nr_vacante":0,"nr_rezervate":0}})"_s << necunoscut;
        QTest::newRow("no archive") << uR"({"acum":{"vacante":2,"rezervate":1}})"_s << necunoscut;
    }
    void overwriteComparison()
    {
        QFETCH(QString, reply);
        QFETCH(QString, second);
        const QString t = textComparatieArhiva(incadrare_test::obj(reply.toUtf8().constData()));
        QCOMPARE(t, u"Acum, în baza de date: 2 posturi vacante, 1 rezervate.\n"_s + second);
        // Only the first line is compared here; missing current counts are written as 0.
        QCOMPARE(textComparatieArhiva(incadrare_test::obj("{}")).section(u'\n', 0, 0),
                 u"Acum, în baza de date: 0 posturi vacante, 0 rezervate."_s);
    }

    void archivedPdfIsDecodedStrictly()
    {
        QCOMPARE(decodeazaPdfArhiva(QString::fromLatin1(QByteArray("%PDF-1.4 x").toBase64())), QByteArray("%PDF-1.4 x"));
        // Line breaks inside the Base64 text are accepted, so strict decoding must remove them
        // before it checks the characters.
        QCOMPARE(decodeazaPdfArhiva(u"JVBERi0x\nLjQgeA=="_s), QByteArray("%PDF-1.4 x"));   // line breaks allowed
        // A foreign character, letters outside ASCII and padding without data must all be refused.
        // Qt's default Base64 decoding skips invalid characters, so a plain call to it would let
        // bad text through.
        for (const QString &rau : {u"JVBERi0x*LjQ="_s, u"șșșș"_s, u"===="_s}) {
            bool aruncat = false;
            try {
                decodeazaPdfArhiva(rau);
            } catch (const AppError &) {
                // The flag lets the check after the block name the input that failed to throw.
                // Only AppError counts: another exception type is not caught here.
                aruncat = true;
            }
            QVERIFY2(aruncat, qPrintable(rau));
        }
    }
};

// Generates main(); the .moc include after it supplies the meta-object code for the class declared
// in this source file.
QTEST_MAIN(TstIncadrareFormatiuni)
#include "tst_incadrare_formatiuni.moc"
