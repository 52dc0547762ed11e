/*
 * Tests the wizard that is built from a JSON schema: how the schema becomes steps, and how a store
 * of field values checks, summarises and sends them. A schema is first read by
 * SchemaWizard::citeste, then handed with the document type to CampuriWizard, which sets the
 * starting values. Tests then type text or set values by key and ask for the step check, the
 * review text and the share of specific fields. Smaller helpers for sliders, file types, sizes and
 * dates are called directly. Each test builds its own store, so nothing carries over.
 */
#include "core/portofoliu/schema_wizard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using portofoliu::CampuriWizard;
using portofoliu::SchemaWizard;

namespace {

// Text that does not parse gives an empty object, not an error, so a slip in a literal shows up as
// a schema without fields.
QJsonObject jsonSchema(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// One step holding the one field, with the store built as the wizard opens.
CampuriWizard storeCu(const QJsonObject &camp, const QString &tip = u"proiect_lectie"_s)
{
    // The field sits in the first additional step, which is why callers check step 0. The document
    // type matters because it can change how a key is treated.
    const QJsonObject schema{{u"pasi_aditionali"_s, QJsonArray{QJsonObject{{u"campuri"_s, QJsonArray{camp}}}}}};
    return CampuriWizard(SchemaWizard::citeste(schema), tip);
}

} // namespace

class TstPortofoliuSchema final : public QObject
{
    Q_OBJECT
private slots:
    void pasi_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::addColumn<QStringList>("tipuri");
        // Even an empty schema has its final review step, so the number of steps is never below
        // one in these rows.
        QTest::newRow("review only") << QByteArray("{}") << QStringList{u"final"_s};
        QTest::newRow("period only") << QByteArray(R"({"campuri_implicite":{"necesita_perioada":true}})")
                                     << QStringList{u"standard"_s, u"final"_s};
        // The switch must be the JSON value true: 1 does not open the standard step. The two empty
        // objects still count as steps of their own.
        QTest::newRow("switch not true") << QByteArray(R"({"campuri_implicite":{"necesita_elev":1},"pasi_aditionali":[{},{}]})")
                                         << QStringList{u"aditional:0"_s, u"aditional:1"_s, u"final"_s};
        QTest::newRow("standard and one step")
            << QByteArray(R"({"campuri_implicite":{"necesita_elev":true},"pasi_aditionali":[{"titlu":"A"}]})")
            << QStringList{u"standard"_s, u"aditional:0"_s, u"final"_s};
    }
    void pasi()
    {
        QFETCH(QByteArray, schema);
        QFETCH(QStringList, tipuri);
        const SchemaWizard s = SchemaWizard::citeste(jsonSchema(schema.constData()));
        QCOMPARE(s._totalPasi(), tipuri.size());
        QStringList gasite;
        // Steps are numbered from 0 across the whole wizard, while the number after "aditional:"
        // counts the additional ones alone. With a standard step first, step 1 is "aditional:0".
        for (int k = 0; k < s._totalPasi(); ++k)
            gasite.append(s._tipPas(k));
        QCOMPARE(gasite, tipuri);
    }

    void implicite()
    {
        // The first step has no title and the second has a number for one, to show both ways of
        // filling the gap: "Pas 1" from its position, and 7 turned into text.
        const SchemaWizard s = SchemaWizard::citeste(jsonSchema(R"({"pasi_aditionali":[{"campuri":[]},{"titlu":7}]})"));
        QCOMPARE(s.perioadaDefault, u"anual"_s);
        QCOMPARE(s.contextLabel, u"Observații suplimentare (opțional)"_s);
        QCOMPARE(s.pasi[0].titlu, u"Pas 1"_s);
        // The given title stays empty even though the shown one was made up, so code can still
        // tell that the schema had none.
        QVERIFY(s.pasi[0].titluDat.isEmpty());
        QCOMPARE(s.pasi[1].titlu, u"7"_s);
        QCOMPARE(portofoliu::etichetaPerioada(u"modul3"_s), u"Modulul III"_s);
        // A period code without a label of its own is shown as it stands.
        QCOMPARE(portofoliu::etichetaPerioada(u"sem1"_s), u"sem1"_s);
    }

    void context_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refuzat");
        // Blanks at the ends do not count towards the minimum: the text is 20 characters long, but
        // 14 remain after trimming, one short of 15.
        QTest::newRow("14 inside blanks") << u"   12345678901234   "_s << true;
        QTest::newRow("15") << u"123456789012345"_s << false;
    }
    void context()
    {
        QFETCH(QString, text);
        QFETCH(bool, refuzat);
        const SchemaWizard s = SchemaWizard::citeste(jsonSchema(
            R"({"campuri_implicite":{"context_extra_obligatoriu":true,"context_extra_label":"Situația clasei"}})"));
        const std::optional<QString> m = s._validateazaPasFinal(text);
        QCOMPARE(m.has_value(), refuzat);
        if (refuzat)
            QCOMPARE(*m, u"«Situația clasei» — minim 15 caractere obligatorii."_s);
        // Without the switch in the schema the context is optional, so even empty text passes.
        QVERIFY(!SchemaWizard::citeste({})._validateazaPasFinal(QString()));
    }

    // Each kind: a value as the teacher leaves it, the required check, the review text, the
    // share of "campuri_specifice".
    void tipuri_data()
    {
        QTest::addColumn<QByteArray>("camp");
        QTest::addColumn<QString>("text");          // typed, for the text kinds
        QTest::addColumn<QJsonValue>("valoare");    // set, else Undefined
        QTest::addColumn<QString>("verificare");
        QTest::addColumn<QString>("sumar");
        QTest::addColumn<QJsonObject>("cota");
        // Undefined marks a row that sets no value. A JSON null could not serve, because it is a
        // value that might be stored.
        const QJsonValue nimic(QJsonValue::Undefined);
        // Two blanks count as empty, both for the required check and for the share, which then has
        // no key for the field.
        QTest::newRow("text, required, empty") << QByteArray(R"({"key":"t","label":"Tema","obligatoriu":true})")
                                               << u"  "_s << nimic << u"Câmp obligatoriu: «Tema»"_s << QString() << QJsonObject{};
        // Trimming leaves 3 characters of the 5 needed. The message uses the key because there is
        // no label, and the share still holds the text: checking and collecting are separate, so
        // the caller must check first.
        QTest::newRow("text, short") << QByteArray(R"({"key":"t","obligatoriu":true,"min_lungime":5})") << u" abc "_s
                                     << nimic << u"«t» necesită minim 5 caractere."_s << u"abc"_s
                                     << QJsonObject{{u"t"_s, u"abc"_s}};
        // A default in the schema is not put into a text box, so the field starts empty and sends
        // nothing.
        QTest::newRow("text default starts empty") << QByteArray(R"({"key":"t","tip":"textarea","default":"x"})")
                                                   << QString() << nimic << QString() << QString() << QJsonObject{};
        QTest::newRow("unknown kind is text") << QByteArray(R"({"key":"u","tip":"culoare","obligatoriu":true})")
                                              << u" rosu "_s << nimic << QString() << u"rosu"_s
                                              << QJsonObject{{u"u"_s, u"rosu"_s}};
        QTest::newRow("number and date") << QByteArray(R"({"key":"d","tip":"date","obligatoriu":true})")
                                         << u"01.09.2026"_s << nimic << QString() << u"01.09.2026"_s
                                         << QJsonObject{{u"d"_s, u"01.09.2026"_s}};
        // Options may be plain text or objects with a value and a label, and the null among them
        // does no harm. The value "b" is sent, and its label "Bee" is shown for review.
        QTest::newRow("dropdown, plain options")
            << QByteArray(R"({"key":"n","tip":"dropdown","obligatoriu":true,"optiuni":["A",null,{"valoare":"b","eticheta":"Bee"}]})")
            << QString() << QJsonValue(u"b"_s) << QString() << u"Bee"_s << QJsonObject{{u"n"_s, u"b"_s}};
        QTest::newRow("dropdown, none") << QByteArray(R"({"key":"n","tip":"dropdown","obligatoriu":true,"label":"Nivel"})")
                                        << QString() << nimic << u"Câmp obligatoriu: «Nivel»"_s << QString() << QJsonObject{};
        // Choosing an option whose value is empty text counts as no answer: the check refuses it
        // and the share leaves it out, although the review has its own wording for it.
        QTest::newRow("dropdown, empty text") << QByteArray(R"({"key":"n","tip":"dropdown","obligatoriu":true,"optiuni":[""]})")
                                              << QString() << QJsonValue(u""_s) << u"Câmp obligatoriu: «n»"_s
                                              << u"— (nespecificat)"_s << QJsonObject{};
        // Required without a stated minimum means at least one, and the message uses the singular.
        // The next row, with a minimum of 3, uses the plural.
        QTest::newRow("multi, needs one")
            << QByteArray(R"({"key":"m","tip":"multi_select","obligatoriu":true,"label":"Metode"})") << QString() << nimic
            << u"«Metode» — selectează cel puțin 1 opțiune."_s << QString() << QJsonObject{};
        // "a" is shown by its label "Alfa". "z" is not among the options, so the review shows the
        // value itself. Both are sent as chosen.
        QTest::newRow("multi, two of three")
            << QByteArray(R"({"key":"m","tip":"multi_select","obligatoriu":true,"min_selectii":3,"optiuni":[{"valoare":"a","eticheta":"Alfa"}]})")
            << QString() << QJsonValue(QJsonArray{u"a"_s, u"z"_s}) << u"«m» — selectează cel puțin 3 opțiuni."_s
            << u"Alfa, z"_s << QJsonObject{{u"m"_s, QJsonArray{u"a"_s, u"z"_s}}};
        // A slider always has a position, so one never touched passes the required check and sends
        // its minimum, 1.
        QTest::newRow("slider left alone") << QByteArray(R"({"key":"s","tip":"slider","obligatoriu":true})") << QString()
                                           << nimic << QString() << u"1"_s << QJsonObject{{u"s"_s, 1}};
        // The default is brought into the field's range when the store is built: 9 with limits 2
        // to 4 becomes 4.
        QTest::newRow("slider default clamped") << QByteArray(R"({"key":"s","tip":"slider","min":2,"max":4,"default":9})")
                                                << QString() << nimic << QString() << u"4"_s << QJsonObject{{u"s"_s, 4}};
        // An untouched switch is sent as false, not left out, so the receiver sees a definite
        // answer.
        QTest::newRow("boolean left alone") << QByteArray(R"({"key":"b","tip":"boolean"})") << QString() << nimic
                                            << QString() << u"NU"_s << QJsonObject{{u"b"_s, false}};
        QTest::newRow("boolean default on") << QByteArray(R"({"key":"b","tip":"boolean","default":true})") << QString()
                                            << nimic << QString() << u"DA"_s << QJsonObject{{u"b"_s, true}};
        // An information field has nothing to fill in, so the required flag has no effect on it,
        // but a default given in the schema is still shown and sent.
        QTest::newRow("info with default") << QByteArray(R"({"key":"i","tip":"info","obligatoriu":true,"default":"x"})")
                                           << QString() << nimic << QString() << u"x"_s << QJsonObject{{u"i"_s, u"x"_s}};
        QTest::newRow("file, none") << QByteArray(R"({"key":"f","tip":"file_upload","obligatoriu":true,"label":"Anexa"})")
                                    << QString() << nimic << u"Câmp obligatoriu: «Anexa»"_s << QString() << QJsonObject{};
        // Just under 1 MiB the size is shown in whole KB: 1048575 / 1024 is 1023.999, rounded to
        // 1024. One byte more, in the next row, changes to megabytes with two decimals.
        QTest::newRow("file, 1,048,575 bytes")
            << QByteArray(R"({"key":"f","tip":"file_upload","obligatoriu":true})") << QString()
            << QJsonValue(QJsonObject{{u"nume"_s, u"a.pdf"_s}, {u"mime"_s, u"application/pdf"_s},
                                      {u"marime_bytes"_s, 1048575}, {u"base64"_s, u"JVBERi0="_s}})
            << QString() << u"✓ a.pdf (1024 KB)"_s
            << QJsonObject{{u"f_base64"_s, u"JVBERi0="_s}, {u"f_mime"_s, u"application/pdf"_s}, {u"f_nume"_s, u"a.pdf"_s},
                           {u"f_marime_bytes"_s, 1048575}};
        // Missing name and type do not block the file. They are sent as empty text, so the four
        // keys stay together, and the review says that there is no name.
        QTest::newRow("file, 1 MiB, no name")
            << QByteArray(R"({"key":"f","tip":"file_upload"})") << QString()
            << QJsonValue(QJsonObject{{u"marime_bytes"_s, 1048576}, {u"base64"_s, u"QQ=="_s}}) << QString()
            << u"✓ (fără nume) (1.00 MB)"_s
            << QJsonObject{{u"f_base64"_s, u"QQ=="_s}, {u"f_mime"_s, u""_s}, {u"f_nume"_s, u""_s}, {u"f_marime_bytes"_s, 1048576}};
        QTest::newRow("file default not an object") << QByteArray(R"({"key":"f","tip":"file_upload","default":"x"})")
                                                    << QString() << nimic << QString() << u"(fișier încărcat)"_s << QJsonObject{};
        // A syllabus is sent under the fixed key "programa_id" whatever the field's own key is,
        // here "p".
        QTest::newRow("syllabus chosen")
            << QByteArray(R"({"key":"p","tip":"programa","obligatoriu":true})") << QString()
            << QJsonValue(QJsonObject{{u"programa_id"_s, 12}, {u"eticheta"_s, u"Mate IX"_s}}) << QString()
            << u"✓ Mate IX"_s << QJsonObject{{u"programa_id"_s, 12}};
        QTest::newRow("syllabus missing") << QByteArray(R"({"key":"p","tip":"programa","obligatoriu":true})") << QString()
                                          << nimic << u"Alege programa disciplinei din listă."_s << QString() << QJsonObject{};
        // A null id is no choice, so the check asks for one and nothing is sent. Without a usable
        // id the review falls back to the wording for a file, with no name and size 0.
        QTest::newRow("syllabus id null")
            << QByteArray(R"({"key":"p","tip":"programa","obligatoriu":true})") << QString()
            << QJsonValue(QJsonObject{{u"programa_id"_s, QJsonValue::Null}}) << u"Alege programa disciplinei din listă."_s
            << u"✓ (fără nume) (0 KB)"_s << QJsonObject{};
    }
    void tipuri()
    {
        QFETCH(QByteArray, camp);
        QFETCH(QString, text);
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, verificare);
        QFETCH(QString, sumar);
        QFETCH(QJsonObject, cota);
        const QJsonObject c = jsonSchema(camp.constData());
        CampuriWizard s = storeCu(c);
        const QString cheie = portofoliu::cheieCamp(c);
        // Text goes to keys that have a text box. For the other kinds the column is ignored.
        if (s.areText(cheie))
            s.setText(cheie, text);
        // Rows marked Undefined keep what the store set up when it was built, which is how the
        // "left alone" rows test the defaults.
        if (!valoare.isUndefined())
            s.setValoare(cheie, valoare);
        // A passed check returns no message, turned here into empty text so that one column covers
        // both outcomes.
        QCOMPARE(s._validateazaPasAditional(0).value_or(QString()), verificare);
        QCOMPARE(s._formateazaValSumar(c), sumar);
        QCOMPARE(s.campuriSpecifice(), cota);
    }

    // On the calendar plan, "programa_fisier" is a syllabus field whatever its kind; a file kept
    // for this document alone sends the four file entries instead of the id.
    void campProgramaFisier()
    {
        // The kind says file upload, yet the message and the share below are those of a syllabus.
        // The key and the document type decide together, so the same field on a lesson plan stays
        // a file.
        const QJsonObject c{{u"key"_s, u"programa_fisier"_s}, {u"tip"_s, u"file_upload"_s}, {u"obligatoriu"_s, true}};
        QVERIFY(portofoliu::_eCampPrograma(c, u"planificare_calendaristica"_s));
        QVERIFY(!portofoliu::_eCampPrograma(c, u"proiect_lectie"_s));
        CampuriWizard s = storeCu(c, u"planificare_calendaristica"_s);
        QCOMPARE(*s._validateazaPasAditional(0), u"Alege programa disciplinei din listă."_s);
        s.setValoare(u"programa_fisier"_s, QJsonObject{{u"programa_id"_s, 4}});
        QCOMPARE(s.campuriSpecifice(), (QJsonObject{{u"programa_id"_s, 4}}));
        // The earlier choice is cleared before the file is stored, so the id seen above has to be
        // gone from the share.
        s.stergeValoare(u"programa_fisier"_s);
        s.setValoare(u"programa_fisier"_s, QJsonObject{{u"nume"_s, u"p.pdf"_s}, {u"base64"_s, u"JVBE"_s}});
        // A file kept in place of a chosen syllabus satisfies the required check even though it
        // has no id.
        QVERIFY(!s._validateazaPasAditional(0));
        QVERIFY(s.campuriSpecifice().contains(u"programa_fisier_base64"_s));
        QVERIFY(!s.campuriSpecifice().contains(u"programa_id"_s));
    }

    // The later syllabus choice wins, at the place of the first; the keys follow the schema.
    void douaProgrameUltimaCastiga()
    {
        const QJsonObject schema = jsonSchema(R"({"pasi_aditionali":[
            {"campuri":[{"key":"z_tema"},{"key":"p1","tip":"programa"}]},
            {"campuri":[{"key":"b_fisa","tip":"file_upload"},{"key":"a_bifa","tip":"boolean"},
                        {"key":"p2","tip":"programa"}]}]})");
        CampuriWizard s(SchemaWizard::citeste(schema), u"proiect_lectie"_s);
        // Values are set in an order unlike the schema's, with p1 last, so that neither the winner
        // nor the key order can come from the order of the calls. The winner is the field that
        // stands later in the schema.
        s.setValoare(u"p2"_s, QJsonObject{{u"programa_id"_s, 2}});
        s.setValoare(u"a_bifa"_s, true);
        s.setValoare(u"b_fisa"_s, QJsonObject{{u"nume"_s, u"f.pdf"_s}, {u"base64"_s, u"JVBE"_s}});
        s.setText(u"z_tema"_s, u"Fracții"_s);
        s.setValoare(u"p1"_s, QJsonObject{{u"programa_id"_s, 1}});
        // The order comes back in a separate list because a QJsonObject keeps its keys sorted and
        // cannot show it. "programa_id" stands where p1 is, right after z_tema, although its value
        // 2 is from p2.
        QStringList ordine;
        QCOMPARE(s.campuriSpecifice(&ordine).value(u"programa_id"_s).toInt(), 2);
        QCOMPARE(ordine, (QStringList{u"z_tema"_s, u"programa_id"_s, u"b_fisa_base64"_s, u"b_fisa_mime"_s,
                                      u"b_fisa_nume"_s, u"b_fisa_marime_bytes"_s, u"a_bifa"_s}));
    }

    void multiSelectMaxim()
    {
        const QJsonObject c = jsonSchema(R"({"key":"m","tip":"multi_select","max_selectii":2,"min_selectii":1})");
        CampuriWizard s = storeCu(c);
        // No message means the toggle was accepted. At two choices the third is refused with a
        // text and the selection stays [a, b].
        QVERIFY(!s.comutaOptiune(c, u"a"_s));
        QVERIFY(!s.comutaOptiune(c, u"b"_s));
        QCOMPARE(s.comutaOptiune(c, u"c"_s).value_or(QString()), u"Maxim 2 opțiuni."_s);
        QCOMPARE(s.valoare(u"m"_s)->toArray(), (QJsonArray{u"a"_s, u"b"_s}));
        // Toggling a chosen option takes it out, which makes room for "c". New choices go at the
        // end, so the result is [b, c].
        QVERIFY(!s.comutaOptiune(c, u"a"_s));
        QVERIFY(!s.comutaOptiune(c, u"c"_s));
        QCOMPARE(s.valoare(u"m"_s)->toArray(), (QJsonArray{u"b"_s, u"c"_s}));
        QCOMPARE(portofoliu::limiteMultiSelect(c), u"Selectează minim 1, maxim 2 opțiuni"_s);
        // With no minimum in the schema the hint mentions the maximum alone.
        QCOMPARE(portofoliu::limiteMultiSelect(jsonSchema(R"({"max_selectii":3})")), u"Selectează maxim 3 opțiuni"_s);
    }

    void slider()
    {
        // A slider without limits runs from 1 to 5.
        QCOMPARE(portofoliu::limiteSlider({}).min, 1);
        QCOMPARE(portofoliu::limiteSlider({}).max, 5);
        // Equal limits leave one possible value, which fix() reports, and any input lands on it: 7
        // becomes 3.
        const portofoliu::LimiteSlider fix = portofoliu::limiteSlider(jsonSchema(R"({"min":3,"max":3})"));
        QVERIFY(fix.fix());
        QCOMPARE(fix.incadreaza(7), 3);
        // A limit with a fraction is cut, not rounded: 2.9 becomes 2, so a value of 1 is raised to
        // 2.
        QCOMPARE(portofoliu::limiteSlider(jsonSchema(R"({"min":2.9,"max":8})")).incadreaza(1), 2);
    }

    void extensii_data()
    {
        QTest::addColumn<QByteArray>("camp");
        QTest::addColumn<QStringList>("extensii");
        // Entries lose the dot, blanks and capitals before being compared, so ".PDF" and "pdf" are
        // one. The empty entry is dropped and the first-seen order is kept.
        QTest::newRow("given extensions") << QByteArray(R"({"extensii_acceptate":[".PDF"," docx","pdf",""]})")
                                          << QStringList{u"pdf"_s, u"docx"_s};
        QTest::newRow("Word types")
            << QByteArray(R"({"mime_acceptat":["application/msword","application/vnd.openxmlformats-officedocument.wordprocessingml.document"]})")
            << QStringList{u"doc"_s, u"docx"_s};
        // A list of types that gives no known extension ends in the same default as no list at
        // all, so the file dialog never gets an empty filter.
        QTest::newRow("nothing known") << QByteArray(R"({"mime_acceptat":["image/png"]})") << QStringList{u"pdf"_s};
        QTest::newRow("default") << QByteArray("{}") << QStringList{u"pdf"_s};
    }
    void extensii()
    {
        QFETCH(QByteArray, camp);
        QFETCH(QStringList, extensii);
        QCOMPARE(portofoliu::extensiiAcceptate(jsonSchema(camp.constData())), extensii);
    }

    void fisiere()
    {
        QCOMPARE(portofoliu::mimeDupaNume(u"Plan.DOCX"_s),
                 u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s);
        // What follows the last dot decides, in any case of letters, so "fisa.final.PDF" is a PDF.
        QCOMPARE(portofoliu::mimeDupaNume(u"fisa.final.PDF"_s), u"application/pdf"_s);
        QCOMPARE(portofoliu::mimeDupaNume(u"plan.odt"_s), u"application/msword"_s);
        QCOMPARE(portofoliu::mimeDupaNume(u"poza.jpeg"_s), u"application/msword"_s);
        // The earlier "docx" is part of the name and not the extension. The other names here that
        // end in neither pdf nor docx, or have no dot, get this same type.
        QCOMPARE(portofoliu::mimeDupaNume(u"docx.doc"_s), u"application/msword"_s);
        QCOMPARE(portofoliu::mimeDupaNume(u"fara_extensie"_s), u"application/msword"_s);
        // The size is rounded to two decimals, so one byte over the limit is shown as 2.00 MB next
        // to a maximum of 2 MB.
        QCOMPARE(portofoliu::mesajFisierPreaMare(2097153, 2), u"Fișier prea mare (2.00 MB). Maxim 2 MB."_s);
        QCOMPARE(portofoliu::textButonFisier(jsonSchema(R"({"max_mb":2,"extensii_acceptate":["pdf","docx"]})")),
                 u"Selectează fișier (max 2 MB, pdf/docx)"_s);
        QCOMPARE(portofoliu::maxMb({}), 5);
    }

    void dataInitiala()
    {
        // Today's date is passed in, so the results do not depend on the day the test runs.
        const QDate azi(2026, 12, 15);
        QCOMPARE(portofoliu::dataInitiala(u"03.02.2025"_s, azi), QDate(2025, 2, 3));
        QCOMPARE(portofoliu::dataInitiala(u"2025-02-03"_s, azi), QDate(2025, 2, 3));
        // Text that is no date in either accepted form gives today instead.
        QCOMPARE(portofoliu::dataInitiala(u"mâine"_s, azi), azi);
        // Results are held between 1 January 2020 and 1 January 2030. The fallback to today is
        // held too: with today in 2031, the start is the upper end.
        QCOMPARE(portofoliu::dataInitiala(QString(), QDate(2031, 5, 1)), QDate(2030, 1, 1));
        QCOMPARE(portofoliu::dataInitiala(u"01.01.2019"_s, azi), QDate(2020, 1, 1));
    }

    // The week fields: filled once from the reply, never over typed text; remembered only
    // when one holds something.
    void saptamani()
    {
        // The schema leaves out "sapt_verde_stop" on purpose, to show what happens to a week date
        // that has no box.
        const QJsonObject schema = jsonSchema(R"({"pasi_aditionali":[{"campuri":[
            {"key":"sapt_altfel_start"},{"key":"sapt_altfel_stop"},{"key":"sapt_verde_start"}]}]})");
        CampuriWizard s(SchemaWizard::citeste(schema), u"planificare_calendaristica"_s);
        QVERIFY(!s.saptamaniDeTrimis());
        // Typed before the reply arrives, as a teacher may do while the dates are still loading.
        // The reply must then leave this box alone.
        s.setText(u"sapt_altfel_stop"_s, u"scris de mine"_s);
        const QString nota = s.aplicaSaptamani(QJsonObject{
            {u"valori"_s, QJsonObject{{u"sapt_altfel_start"_s, u"2026-10-12"_s}, {u"sapt_altfel_stop"_s, u"2026-10-16"_s},
                                      {u"sapt_verde_start"_s, u""_s}, {u"sapt_verde_stop"_s, u"2027-05-14"_s}}},
            {u"sursa"_s, u"scoala"_s}});
        QCOMPARE(nota, u"Datele au fost completate după cele folosite deja în școala ta — verifică-le și corectează-le dacă e cazul."_s);
        QCOMPARE(s.text(u"sapt_altfel_start"_s), u"2026-10-12"_s);
        QCOMPARE(s.text(u"sapt_altfel_stop"_s), u"scris de mine"_s);
        // All four keys are sent once one box holds something. The stop date of the second week is
        // empty, although the reply had a value, because it has no box to land in.
        QCOMPARE(*s.saptamaniDeTrimis(),
                 (QJsonObject{{u"sapt_altfel_start"_s, u"2026-10-12"_s}, {u"sapt_altfel_stop"_s, u"scris de mine"_s},
                              {u"sapt_verde_start"_s, u""_s}, {u"sapt_verde_stop"_s, u""_s}}));
        // A later reply changes nothing and returns no note, so the teacher is not told again
        // about dates filled in earlier.
        QVERIFY(s.aplicaSaptamani(QJsonObject{{u"valori"_s, QJsonObject{{u"sapt_altfel_start"_s, u"x"_s}}}}).isEmpty());
        // The store has another document type, and the dates are still filled: the keys decide
        // here. The note depends on "sursa", with "profesor" pointing to the teacher's own earlier
        // plan.
        CampuriWizard altul(SchemaWizard::citeste(schema), u"x"_s);
        QCOMPARE(altul.aplicaSaptamani(QJsonObject{{u"valori"_s, QJsonObject{{u"sapt_verde_start"_s, u"1"_s}}},
                                                   {u"sursa"_s, u"profesor"_s}}),
                 u"Datele au fost completate după planificarea ta anterioară — le poți schimba."_s);
    }

    void nrElevi()
    {
        // A number field is kept as text, so the count is read back as "24".
        CampuriWizard s = storeCu(jsonSchema(R"({"key":"nr_elevi","tip":"number"})"));
        QVERIFY(s.precompleteazaNrElevi(9, 24));
        QCOMPARE(s.text(u"nr_elevi"_s), u"24"_s);
        // The store remembers what it filled in itself. As long as the box still holds that,
        // choosing another class may replace it, here 24 by 27.
        QVERIFY(s.precompleteazaNrElevi(10, 27));   // ours: replaced
        QCOMPARE(s.text(u"nr_elevi"_s), u"27"_s);
        QVERIFY(!s.precompleteazaNrElevi(-3, 12));  // a work group
        // A count of 0 tells nothing about the class, so it is not written into the box.
        QVERIFY(!s.precompleteazaNrElevi(10, 0));
        // From here the text differs from the last count filled in, which marks it as the
        // teacher's own and stops later classes from changing it.
        s.setText(u"nr_elevi"_s, u"30"_s);
        QVERIFY(!s.precompleteazaNrElevi(11, 20));   // typed: kept
        QCOMPARE(s.text(u"nr_elevi"_s), u"30"_s);
    }
};

QTEST_GUILESS_MAIN(TstPortofoliuSchema)
#include "tst_portofoliu_schema.moc"
