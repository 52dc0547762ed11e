/*
 * Checks the functions of the orar namespace that turn JSON records into counts, messages, form
 * state and file paths, comparing what they return with literals written beside the input. Tabled
 * cases live in a slot ending in _data; Qt Test runs the slot of the same name once per row, and
 * QFETCH reads the columns by name and type. The other slots hold their cases inline. JSON text
 * reaches the tested functions through two helpers that build one object or a list of objects. The
 * slots share no state, so each can run alone or in any order.
 */
#include "core/orar/orar_actiuni.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Text that does not parse, or whose root is not an object, gives an empty object and no error. A
// typo in a literal therefore behaves like the "{}" cases and shows up as default values, not as a
// parse failure.
QJsonObject obiectActiuni(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

QList<QJsonObject> listaActiuni(const char *json)
{
    QList<QJsonObject> lista;
    // array() returns by value, so the loop keeps the array alive after the temporary document is
    // gone. An element that is not an object becomes an empty object, which keeps the list as long
    // as the JSON array.
    for (const QJsonValue &v : QJsonDocument::fromJson(json).array())
        lista.append(v.toObject());
    return lista;
}

} // namespace

// The rules of the builder's long operations, without a window.
class TstOrarActiuni : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checklistBlocat_data()
    {
        QTest::addColumn<QByteArray>("conditii");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("blocat");
        // One blocking condition is unmet (cataloage) and one is met (program), so the outcome
        // depends on the first alone. The flag lifts that key only: the row with an unmet program
        // stays blocked although its flag is true.
        const QByteArray cataloage = R"([{"cheie":"cataloage","ok":0,"blocant":1},{"cheie":"program","ok":1,"blocant":1}])";
        QTest::newRow("catalogues block") << cataloage << false << true;
        QTest::newRow("the flag lifts the catalogues") << cataloage << true << false;
        QTest::newRow("another blocking condition stays") << QByteArray(R"([{"cheie":"program","ok":0,"blocant":1}])") << true << true;
        QTest::newRow("not blocking: orange, no block") << QByteArray(R"([{"cheie":"x","ok":0,"blocant":0}])") << false << false;
        // This row and the next fix how ok is read: the text "1" is met, the boolean true is not.
        // QJsonValue::toInt() would give 0 for both and a conversion through QVariant would give 1
        // for both, so neither can replace the present reading.
        QTest::newRow("ok as text 1 counts as met") << QByteArray(R"([{"cheie":"x","ok":"1","blocant":1}])") << false << false;
        QTest::newRow("ok true is not 1") << QByteArray(R"([{"cheie":"x","ok":true,"blocant":1}])") << false << true;
        QTest::newRow("no conditions") << QByteArray("[]") << false << false;
    }
    void checklistBlocat()
    {
        QFETCH(QByteArray, conditii);
        QFETCH(bool, flag);
        QFETCH(bool, blocat);
        QCOMPARE(orar::checklistBlocat(listaActiuni(conditii.constData()), flag), blocat);
    }

    void claseSiAvertismente()
    {
        // 501 and the text "999" count, 1000 and 2000000001 do not, hence 2. The upper limit lies
        // between 999 and 1000, and a code may come as a number or as text.
        QCOMPARE(orar::numarClaseReale(listaActiuni(R"([{"cod_clasa_siiir":501},{"cod_clasa_siiir":"999"},{"cod_clasa_siiir":1000},
                                                        {"cod_clasa_siiir":2000000001}])")),
                 2);
        QCOMPARE(orar::numarClaseReale(listaActiuni(R"([{"cod_clasa_siiir":2000000001}])")), 0);
        // Each warning gets its own line with the class name in front, in input order. 6A has no
        // warnings key and adds no line, not even an empty one.
        const QList<QJsonObject> rezumat = listaActiuni(R"([{"denumire":"5A","avertismente":["a","b"]},{"denumire":"6A"},
                                                             {"denumire":"7A","avertismente":["c"]}])");
        QCOMPARE(orar::liniiAvertismenteGenerare(rezumat), (QStringList{u"5A: a"_s, u"5A: b"_s, u"7A: c"_s}));
    }

    void mesajStergere()
    {
        // The second argument chooses the ending: true reports the deleted hours and the e-mail
        // reset, false says that the condica was left alone. Counts missing from the answer are
        // shown as 0, as the second check expects.
        QCOMPARE(orar::mesajStergereGenerari(obiectActiuni(R"({"sterse":9,"ore_condica_sterse":120})"), true),
                 u"Șterse 9 propuneri, 120 ore din condică + evidența email resetată."_s);
        QCOMPARE(orar::mesajStergereGenerari(obiectActiuni("{}"), false), u"Șterse 0 propuneri (condica neatinsă)."_s);
    }

    void stareValidare_data()
    {
        QTest::addColumn<QJsonValue>("stare");
        QTest::addColumn<QString>("text");
        // The column is uint and the literals carry the u suffix because the type streamed into a
        // row must match the column type, which QFETCH also checks.
        QTest::addColumn<uint>("culoare");
        QTest::newRow("ok") << QJsonValue(u"ok"_s) << u"✓"_s << 0xFF2E7D32u;
        QTest::newRow("sub") << QJsonValue(u"sub"_s) << u"sub plan"_s << 0xFFB71C1Cu;
        QTest::newRow("peste") << QJsonValue(u"peste"_s) << u"peste plan"_s << 0xFFB71C1Cu;
        // Matching is case sensitive, so "OK" lands in the same fallback as any state that is not
        // recognised. The next row uses Undefined, which is what QJsonObject::value() returns for
        // an absent key.
        QTest::newRow("other") << QJsonValue(u"OK"_s) << u"nemapat"_s << 0xFFE65100u;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << u"nemapat"_s << 0xFFE65100u;
    }
    void stareValidare()
    {
        QFETCH(QJsonValue, stare);
        QFETCH(QString, text);
        QFETCH(uint, culoare);
        const orar::StareValidareText s = orar::stareValidare(stare);
        QCOMPARE(s.text, text);
        QCOMPARE(s.culoare, culoare);
    }

    void baraDiferente()
    {
        // No differences means no text for the bar. QString compares null and empty as equal, so
        // this check does not tell one from the other.
        QCOMPARE(orar::textBaraDiferente({}), QString());
        // The class code arrives as text and must come out as the int 501. The only difference is
        // not a teacher change, so the message uses the singular and has no part in parentheses.
        const orar::DiferenteCatalog una =
            orar::diferenteDinRaspuns(obiectActiuni(R"({"clase":[{"id_clasa":"501","diferente":[{"tip":"disciplina_scoasa"}]}]})"));
        QCOMPARE(una.size(), 1);
        QCOMPARE(una.first().first, 501);
        QCOMPARE(orar::textBaraDiferente(una), u"Catalogul s-a modificat după generare: 1 clasă are diferențe."_s);
        // Only profesor_schimbat counts as repairable: one in class 1 and one in class 3 make 2.
        // The profesor_lipsa of class 2 and the nou of class 3 add to the differences but not to
        // that number.
        const orar::DiferenteCatalog trei = orar::diferenteDinRaspuns(obiectActiuni(
            R"({"clase":[{"id_clasa":1,"diferente":[{"tip":"profesor_schimbat"}]},{"id_clasa":2,"diferente":[{"tip":"profesor_lipsa"}]},
                         {"id_clasa":3,"diferente":[{"tip":"profesor_schimbat"},{"tip":"nou"}]}]})"));
        QCOMPARE(orar::textBaraDiferente(trei),
                 u"Catalogul s-a modificat după generare: 3 clase au diferențe (2 schimbări de profesor, reparabile pe loc)."_s);
        // A repeated code keeps its place and takes the last list.
        const orar::DiferenteCatalog dublu = orar::diferenteDinRaspuns(obiectActiuni(
            R"({"clase":[{"id_clasa":7,"diferente":[{"tip":"a"}]},{"id_clasa":8},{"id_clasa":7,"diferente":[{"tip":"b"},{"tip":"c"}]}]})"));
        QCOMPARE(dublu.size(), 2);
        QCOMPARE(dublu[0].first, 7);
        QCOMPARE(dublu[0].second.size(), 2);
        // Class 8 came without a diferente key. It keeps its entry with an empty list, so the size
        // of the result counts classes, not classes with differences.
        QVERIFY(dublu[1].second.isEmpty());
        QCOMPARE(orar::diferenteReparabile(trei[2].second), 1);
    }

    void randDiferenta_data()
    {
        QTest::addColumn<QByteArray>("rec");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("text");
        // The tip value selects both the icon and the sentence, and each kind reads its own keys:
        // la here, de_la and la for a change, profesor for a removed or new subject.
        QTest::newRow("missing teacher") << QByteArray(R"({"tip":"profesor_lipsa","disciplina":"Fizică","la":"Pop","ore":2})")
                                         << u"person_add"_s << u"Fizică: fără cadru → Pop  (2 ore, completare din catalog)"_s;
        QTest::newRow("changed, pinned") << QByteArray(R"({"tip":"profesor_schimbat","disciplina":"Mate","de_la":"A","la":"B","ore":3,"fixate":1})")
                                         << u"swap_horiz"_s << u"Mate: A → B  (3 ore, 1 fixate)"_s;
        // A fixate of 0 drops the whole ", N fixate" part, where the row above with 1 shows it.
        QTest::newRow("changed, none pinned") << QByteArray(R"({"tip":"profesor_schimbat","disciplina":"Mate","de_la":"A","la":"B","ore":3,"fixate":0})")
                                              << u"swap_horiz"_s << u"Mate: A → B  (3 ore)"_s;
        QTest::newRow("removed") << QByteArray(R"({"tip":"disciplina_scoasa","disciplina":"TIC","profesor":"C","ore":1})")
                                 << u"remove_circle"_s << u"TIC (C) nu mai e în catalog — 1 ore rămase în orar. Ștergeți-le manual."_s;
        QTest::newRow("new") << QByteArray(R"({"tip":"disciplina_noua","disciplina":"Dans","profesor":"D"})") << u"add_circle"_s
                             << u"Dans (D) e nouă în catalog — nu are ore în orar. Generați clasa sau puneți-le manual."_s;
    }
    void randDiferenta()
    {
        QFETCH(QByteArray, rec);
        QFETCH(QString, icon);
        QFETCH(QString, text);
        const orar::RandDiferenta r = orar::randDiferenta(obiectActiuni(rec.constData()));
        QCOMPARE(r.icon, icon);
        QCOMPARE(r.text, text);
    }

    void programStart_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<int>("prof");
        QTest::addColumn<int>("sus");
        QTest::addColumn<int>("jos");
        QTest::addColumn<double>("litera");
        // These are the defaults when the answer has no keys: 1, 12, 22 and 9.0. The later rows
        // fall back to the same values.
        QTest::newRow("missing") << QByteArray("{}") << 1 << 12 << 22 << 9.0;
        // 0 is raised to 1. Margins and letter size move to a permitted value, and the direction
        // is not fixed: 11 goes down to 10 and 23 to 22, while 8.75 goes up to 9.0.
        QTest::newRow("clamped low, ties to first") << QByteArray(R"({"nr_prof_serviciu":0,"margine_sus":11,"margine_jos":23,"marime_litera":8.75})")
                                                    << 1 << 10 << 22 << 9.0;
        // Numbers sent as text are accepted and then limited like the others: "13" becomes 12 and
        // "7.0" becomes 7.5. Too large values stop at the top, 15 at 10 and 100 at 40.
        QTest::newRow("clamped high") << QByteArray(R"({"nr_prof_serviciu":15,"margine_sus":100,"margine_jos":"13","marime_litera":"7.0"})")
                                      << 10 << 40 << 12 << 7.5;
        // Unreadable text counts as missing, not as zero: the empty margine_jos gives the default
        // 22, and "x" gives 9.0.
        QTest::newRow("not integers") << QByteArray(R"({"nr_prof_serviciu":"abc","margine_sus":"12.5","margine_jos":"","marime_litera":"x"})")
                                      << 1 << 12 << 22 << 9.0;
        QTest::newRow("margin 13 snaps to 12") << QByteArray(R"({"margine_sus":13})") << 1 << 12 << 22 << 9.0;
    }
    void programStart()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(int, prof);
        QFETCH(int, sus);
        QFETCH(int, jos);
        QFETCH(double, litera);
        const orar::StareProgram s = orar::stareProgramDin(obiectActiuni(raspuns.constData()));
        QCOMPARE(s.nrProfServiciu, prof);
        QCOMPARE(s.margineSus, sus);
        QCOMPARE(s.margineJos, jos);
        QCOMPARE(s.marimeLitera, litera);
    }

    void programListeSiChei()
    {
        const orar::StareProgram s = orar::stareProgramDin(obiectActiuni(
            R"({"structuri":["B","",null,"A"],"clase":[{"id_clasa":5,"denumire":"5A","structura":"C","schimb":"2","extra":"x"},
                                                       {"denumire":"6A","structura":"A"}]})"));
        // The empty structure always leads and appears once, although the input holds both "" and
        // null. The named ones follow in order of appearance, then those found only on classes: C
        // is added from 5A, while the A of 6A is already there.
        QCOMPARE(s.structuri, (QStringList{QString(), u"B"_s, u"A"_s, u"C"_s}));
        // No programme entry: one for shift 1 with the defaults.
        QCOMPARE(s.program.size(), 1);
        QCOMPARE(s.program.first(), orar::programNou(1));
        QCOMPARE(orar::textOraStart(s.program.first()), u"08:00"_s);
        // Seconds are cut off, but a short hour is not padded: "7:30" stays as it is.
        QCOMPARE(orar::textOraStart(obiectActiuni(R"({"ora_start":"07:30:00"})")), u"07:30"_s);
        QCOMPARE(orar::textOraStart(obiectActiuni(R"({"ora_start":"7:30"})")), u"7:30"_s);
        // Adding: shift 2 first, then shift 1 once a shift 2 exists.
        QList<QJsonObject> program = s.program;
        // The shift is chosen from the list as it stands before the append. With only shift 1
        // present the answer is 2, starting at 12:00; with both present the next call returns 1.
        // The list is a copy, so the state passed to corpProgram below still has one entry.
        program.append(orar::programNou(orar::schimbProgramNou(program)));
        QCOMPARE(program.last().value(u"ora_start"_s).toString(), u"12:00"_s);
        program.append(orar::programNou(orar::schimbProgramNou(program)));
        QCOMPARE(program.last().value(u"schimb"_s).toInt(), 1);
        QCOMPARE(program.last().value(u"ora_start"_s).toString(), u"08:00"_s);
        // Unknown keys go back unchanged.
        const QJsonObject corp = orar::corpProgram(s);
        QCOMPARE(corp.value(u"clase"_s).toArray().first().toObject().value(u"extra"_s).toString(), u"x"_s);
        // The answer held no letter size, yet the body carries 9.0: defaults filled in on reading
        // are written back.
        QCOMPARE(corp.value(u"marime_litera"_s).toDouble(), 9.0);
    }

    void campNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("goalPermis");
        QTest::addColumn<QJsonValue>("valoare");
        QTest::newRow("number") << u" 45 "_s << false << QJsonValue(45);
        // Blank text is 0 or null depending on goalPermis. Unreadable text is null even when
        // blanks are not permitted, so a caller can tell "5a" from an empty field.
        QTest::newRow("empty is 0") << QString() << false << QJsonValue(0);
        QTest::newRow("empty may be null") << u"  "_s << true << QJsonValue(QJsonValue::Null);
        QTest::newRow("not a number") << u"5a"_s << false << QJsonValue(QJsonValue::Null);
        QTest::newRow("negative kept") << u"-5"_s << false << QJsonValue(-5);
    }
    void campNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, goalPermis);
        QFETCH(QJsonValue, valoare);
        QCOMPARE(orar::valoareCampNumeric(text, goalPermis), valoare);
    }

    void predareCondica()
    {
        // A confirmation needs both a non-empty list and incarcat not being the boolean true. The
        // number 1 in the third check is not true, so that answer still asks.
        QVERIFY(!orar::ceresteConfirmareCondica(obiectActiuni(R"({"incarcat":true,"necesita_confirmare":[{"nume_clasa":"5A"}]})")));
        QVERIFY(!orar::ceresteConfirmareCondica(obiectActiuni(R"({"incarcat":false,"necesita_confirmare":[]})")));
        QVERIFY(orar::ceresteConfirmareCondica(obiectActiuni(R"({"incarcat":1,"necesita_confirmare":[{"id_clasa":7}]})")));
        // A class without nume_clasa is shown by its id, here 701.
        QCOMPARE(orar::textConfirmareCondica(obiectActiuni(
                     R"({"necesita_confirmare":[{"nume_clasa":"5A","ore_existente":12},{"id_clasa":701,"ore_existente":3}]})")),
                 u"• 5A — 12 ore în condică\n• 701 — 3 ore în condică\n\nSemnăturile din trecut NU sunt afectate."_s);
        // Only a boolean true in ok means loaded, so 701 with ok 1 is listed as not loaded. A
        // loaded class with a message is counted twice on purpose: 6A is among the 2 loaded and
        // also in the partial list.
        const orar::RezultatCondica r = orar::rezultatCondica(obiectActiuni(
            R"({"rezultat":[{"ok":true,"nume_clasa":"5A","mesaj":""},{"ok":true,"nume_clasa":"6A","mesaj":"2 ore lipsă"},
                            {"ok":1,"id_clasa":701,"mesaj":"refuzat"},{"ok":false,"nume_clasa":"8A","mesaj":"fără cadru"}]})"));
        QCOMPARE(r.incarcate, 2);
        QCOMPARE(r.partiale, QStringList{u"6A: 2 ore lipsă"_s});
        QCOMPARE(r.neincarcate, (QStringList{u"701: refuzat"_s, u"8A: fără cadru"_s}));
    }

    void email()
    {
        const orar::NumaratoareEmail n = orar::numaraEmail(listaActiuni(
            R"([{"nume":"A","email":"a@x","modificat":true},{"nume":"B","email":"","modificat":true},{"nume":"C","modificat":false},
                {"nume":"D","email":"d@x","modificat":1}])"));
        QCOMPARE(n.profesori, 4);
        QCOMPARE(n.cuEmail, 2);
        // Only A counts. B is modified but has no address, and the 1 of D is not the boolean true.
        QCOMPARE(n.modificati, 1);
        // An empty address and an absent key are treated alike, so B and C are both listed.
        QCOMPARE(n.faraEmail, (QStringList{u"B"_s, u"C"_s}));
        // The count without e-mail is the length of the fara_email list, and "2" is read as a
        // number. In the next check the parts that are zero disappear, while the sent count stays
        // even at 0.
        QCOMPARE(orar::mesajEmailTrimis(obiectActiuni(R"({"trimise":5,"nemodificati":"2","fara_email":["x","y"]})")),
                 u"Emailuri trimise: 5 · fără modificări (sărite): 2 · fără email: 2"_s);
        QCOMPARE(orar::mesajEmailTrimis(obiectActiuni(R"({"trimise":0,"nemodificati":0,"fara_email":[]})")), u"Emailuri trimise: 0"_s);
        // A failure that is not a string is shown as compact JSON, so it is not lost.
        QCOMPARE(orar::liniiEmailEsuate(obiectActiuni(R"({"esuate":["a: plin",{"x":1}]})")), (QStringList{u"a: plin"_s, u"{\"x\":1}"_s}));
    }

    void fmtDataOra_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << QJsonValue(u"2025-09-15 08:05:00"_s) << u"15.09.2025 08:05"_s;
        // Both a blank and a T may separate date and time, and seconds are optional. A value
        // without a time part, as in the next two rows, is returned unchanged.
        QTest::newRow("T") << QJsonValue(u"2025-09-15T08:05"_s) << u"15.09.2025 08:05"_s;
        QTest::newRow("already shown") << QJsonValue(u"15.09.2025"_s) << u"15.09.2025"_s;
        QTest::newRow("date only") << QJsonValue(u"2025-09-15"_s) << u"2025-09-15"_s;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QString();
    }
    void fmtDataOra()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QString, text);
        QCOMPARE(orar::fmtDataOra(valoare), text);
    }

    void textCopiere()
    {
        // The 42 seconds are there to show that the time is cut to 10:15, not rounded to 10:16.
        const QDateTime acum(QDate(2026, 9, 15), QTime(10, 15, 42));
        QCOMPARE(orar::textCopiereAvertismente(u"Avertismente generare"_s, u"2025-2026"_s, {u"a"_s, u"b"_s, u"c"_s}, acum),
                 u"Avertismente generare — an școlar 2025-2026 — 2026-09-15 10:15\n\n1. a\n2. b\n3. c"_s);
        // An empty year removes its whole segment with the dash. An empty list still leaves the
        // title line and the blank line after it.
        QCOMPARE(orar::textCopiereAvertismente(u"T"_s, QString(), {}, acum), u"T — 2026-09-15 10:15\n\n"_s);
    }

    void numeFisiere_data()
    {
        QTest::addColumn<QString>("an");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("cale");
        // The stamp goes between the name and the extension, and must match the date and time that
        // the test slot passes to caleSalvareOrar.
        const QString stamp = u"_20260915_101500.pdf"_s;
        QTest::newRow("slash") << u"2025/2026"_s << u"orar_clase_2025/2026.pdf"_s << u"/D/Orare/orar_clase_2025-2026"_s + stamp;
        // Blanks, dots, parentheses and commas are the label's own and stay.
        QTest::newRow("blank, dot, brackets") << u"2025/2026 (sem. II), v.2"_s << u"orar_clase_2025/2026 (sem. II), v.2.pdf"_s
                                              << u"/D/Orare/orar_clase_2025-2026 (sem. II), v.2"_s + stamp;
        QTest::newRow("letters") << u"An școlar 2025–2026"_s << u"orar_clase_An școlar 2025–2026.pdf"_s
                                 << u"/D/Orare/orar_clase_An școlar 2025–2026"_s + stamp;
        // What a file system refuses: folders, reserved and control characters, a final dot.
        QTest::newRow("dots and backslash") << u"..\\..\\x"_s << u"orar_clase_..\\..\\x.pdf"_s << u"/D/Orare/orar_clase_.._.._x"_s + stamp;
        // A slash becomes a hyphen and the other refused characters become an underscore, so ":/"
        // turns into "_-". Dots inside the name stay, since without separators they cannot lead to
        // another folder.
        QTest::newRow("colon and slash up") << u"C:/../etc"_s << u"orar_clase_C:/../etc.pdf"_s << u"/D/Orare/orar_clase_C_-..-etc"_s + stamp;
        // Replacement is one for one: the seven characters after b give seven underscores.
        QTest::newRow("reserved") << u"a<b>|?*\"\x07\u202e"_s << u"orar_clase_a<b>|?*\"\x07\u202e.pdf"_s
                                  << u"/D/Orare/orar_clase_a_b_______"_s + stamp;
        // The dot stays because the stamp follows it, so it does not end the file name.
        QTest::newRow("dot before the stamp") << u"2025."_s << u"orar_clase_2025..pdf"_s << u"/D/Orare/orar_clase_2025."_s + stamp;
        QTest::newRow("empty") << QString() << u"orar_clase_.pdf"_s << u"/D/Orare/orar_clase_"_s + stamp;
    }
    void numeFisiere()
    {
        QFETCH(QString, an);
        QFETCH(QString, nume);
        QFETCH(QString, cale);
        // The name keeps the raw year, slashes included. The cleaning happens in caleSalvareOrar,
        // which is why the two are checked separately and the first result is fed to the second.
        const QString n = orar::numeFisierOrar(u"orar_clase_"_s, an);
        QCOMPARE(n, nume);
        const QString c = orar::caleSalvareOrar(u"/D/Orare"_s, n, QDateTime(QDate(2026, 9, 15), QTime(10, 15, 0)));
        QCOMPARE(c, cale);
        // "/D/Orare/" is 9 characters long, so mid(9) is the bare file name. A separator left in
        // it would place the file in another folder.
        QVERIFY(!c.mid(9).contains(u'/'));
        QVERIFY(!c.mid(9).contains(u'\\'));
    }
};

// This main creates a QCoreApplication only, so code reached from these tests must not need a GUI.
// The moc include after it is required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TstOrarActiuni)
#include "tst_orar_actiuni.moc"
