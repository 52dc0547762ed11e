/*
 * Checks, with Qt Test, the functions that turn leave records into filter results, labels, choice
 * lists and a save body, and those that pick months and word titles for hourly-paid timesheets.
 * Most checks are table-driven: a slot ending in _data fills named columns, and Qt Test then runs
 * the slot of the same name once per row, fetching the columns by those names. The class has no
 * fields, so the slots share no state and do not depend on their order. Labels and messages are
 * compared as exact text, so rewording one in the tested code means changing the expected string
 * here too.
 */
#include "core/condica/invoiri_logica.h"
#include "core/condica/pontaj_logica.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace invoiri;

namespace {

// Builds the baseline leave record, 10 to 14 March 2025, from which tests vary one or two fields.
// Many expected results depend on these values, such as the period and search rows, so changing a
// default here shifts them.
QJsonObject invoireIl(const QString &status, const QJsonValue &ruleaza = QJsonValue::Undefined,
                      const QString &start = u"2025-03-10"_s, const QString &sfarsit = u"2025-03-14"_s)
{
    QJsonObject i{{u"id_invoire"_s, 1},
                  {u"status"_s, status},
                  {u"nume_titular"_s, u"Popa Ion"_s},
                  {u"cnp_titular"_s, u"1750314041014"_s},
                  {u"nume_inlocuitor"_s, u"Ștefănescu Mihai"_s},
                  {u"cnp_inlocuitor"_s, u"1790509041047"_s},
                  {u"denumire_clasa"_s, u"a V-a A"_s},
                  {u"denumire_disciplina"_s, u"Matematică"_s},
                  {u"data_start"_s, start},
                  {u"data_sfarsit"_s, sfarsit}};
    // With the default argument the key is left out altogether, which lets the tables tell an
    // absent flag from one that is 0 or false.
    if (!ruleaza.isUndefined())
        i.insert(u"in_desfasurare"_s, ruleaza);
    return i;
}

// Parses a literal whose top level must be an object. A syntax error or a top-level array gives an
// empty object without any message, so a typo in a literal shows up as a failed comparison further
// on.
QJsonObject din(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// An empty string means no bound and gives nullopt. Text that does not fit dd.MM.yyyy gives a set
// optional holding an invalid date, which is a different thing from no bound. The pointer is read
// at once, so it must not be null.
std::optional<QDate> ziIl(const char *text)
{
    if (!*text)
        return std::nullopt;
    return QDate::fromString(QString::fromLatin1(text), u"dd.MM.yyyy"_s);
}

} // namespace

// Makes the filter struct known to the meta-type system, through which Qt Test stores column
// values and QFETCH copies them out. The macro belongs at global scope, hence the qualified name.
Q_DECLARE_METATYPE(invoiri::Filtre)

class TstInvoiriLogica : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Feeds the same JSON value to both the flag reader and the integer reader. They judge
    // separately: true is a set flag but reads as integer 0, while 12.0 reads as 12 but is not a
    // set flag.
    void valueReaders_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<bool>("ab");
        QTest::addColumn<int>("ai");
        QTest::newRow("true") << QJsonValue(true) << true << 0;
        QTest::newRow("1") << QJsonValue(1) << true << 1;
        QTest::newRow("\"1\"") << QJsonValue(u"1"_s) << true << 1;
        QTest::newRow("12.0 reads as 12") << QJsonValue(12.0) << false << 12;
        QTest::newRow("text id") << QJsonValue(u"345"_s) << false << 345;
        // A fraction is refused, not truncated: 2.5 gives 0 and not 2. Since 0 is also the result
        // for a real 0, a caller cannot tell an unreadable number from zero.
        QTest::newRow("fraction") << QJsonValue(2.5) << false << 0;
        QTest::newRow("\"true\"") << QJsonValue(u"true"_s) << false << 0;
        QTest::newRow("0") << QJsonValue(0) << false << 0;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << 0;
        // Text has to be a number as a whole; the leading 12 is not picked out.
        QTest::newRow("letters") << QJsonValue(u"12a"_s) << false << 0;
    }
    void valueReaders()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(bool, ab);
        QFETCH(int, ai);
        QCOMPARE(_ab(valoare), ab);
        QCOMPARE(_ai(valoare), ai);
    }

    // The chip and which status filters keep a record.
    void statusRules_data()
    {
        QTest::addColumn<QJsonObject>("invoire");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QStringList>("trec");
        // The expected keys stand in the order in which statusuri() lists its filters, because the
        // test collects them in that order.
        const QStringList rulare{u"toate"_s, u"desfasurare"_s};
        const QStringList programata{u"toate"_s, u"programate"_s};
        QTest::newRow("activ, 1") << invoireIl(u"activ"_s, 1) << u"în desfășurare"_s << rulare;
        QTest::newRow("activ, \"1\"") << invoireIl(u"activ"_s, u"1"_s) << u"în desfășurare"_s << rulare;
        QTest::newRow("activ, true") << invoireIl(u"activ"_s, true) << u"în desfășurare"_s << rulare;
        QTest::newRow("activ, 0") << invoireIl(u"activ"_s, 0) << u"programată"_s << programata;
        QTest::newRow("activ, \"0\"") << invoireIl(u"activ"_s, u"0"_s) << u"programată"_s << programata;
        QTest::newRow("activ, false") << invoireIl(u"activ"_s, false) << u"programată"_s << programata;
        QTest::newRow("activ, absent") << invoireIl(u"activ"_s) << u"programată"_s << programata;
        QTest::newRow("anulat, running flag ignored") << invoireIl(u"anulat"_s, 1) << u"anulată"_s
                                                      << QStringList{u"toate"_s, u"anulate"_s};
        QTest::newRow("expirat") << invoireIl(u"expirat"_s) << u"expirată"_s << QStringList{u"toate"_s, u"expirate"_s};
        // An unrecognised status borrows the expired chip but is not kept by the expired filter,
        // so such a record shows up under "toate" alone. The running flag of 1 makes no
        // difference.
        QTest::newRow("unknown status") << invoireIl(u"suspendat"_s, 1) << u"expirată"_s << QStringList{u"toate"_s};
    }
    void statusRules()
    {
        QFETCH(QJsonObject, invoire);
        QFETCH(QString, chip);
        QFETCH(QStringList, trec);
        QCOMPARE(etichetaChip(stare(invoire)), chip);
        QStringList gasite;
        // Tries each offered status filter on its own against the record. A status added to
        // statusuri() that keeps some of these records must also be added to the expected lists
        // above.
        for (const StatusFiltru &s : statusuri()) {
            Filtre f;
            f.status = s.cheie;
            if (_trecFiltrele(f, invoire))
                gasite.append(s.cheie);
        }
        QCOMPARE(gasite, trec);
    }

    // Filters other than status, run against the baseline record. Period rows test for overlap
    // with both ends included: with the leave ending on 14 March, a period from the 14th keeps it
    // and one from the 15th drops it.
    void otherFilters_data()
    {
        QTest::addColumn<QJsonObject>("invoire");
        QTest::addColumn<Filtre>("filtre");
        QTest::addColumn<bool>("trece");
        const QJsonObject i = invoireIl(u"activ"_s);
        // An empty string leaves that end of the period open, through ziIl.
        const auto perioada = [](const char *de, const char *pana) {
            Filtre f;
            f.deLa = ziIl(de);
            f.panaLa = ziIl(pana);
            return f;
        };
        const auto cauta = [](const QString &text) {
            Filtre f;
            // The filter holds the prepared form of what was typed, so the text goes through
            // cautareDin first. The rows with outer spaces and upper case rely on that step.
            f.cautare = cautareDin(text);
            return f;
        };
        Filtre titular;
        titular.titular = u"1750314041014"_s;
        Filtre altTitular;
        altTitular.titular = u"1821123041039"_s;
        Filtre inlocuitor;
        inlocuitor.inlocuitor = u"1790509041047"_s;
        Filtre cnpCaInlocuitor;
        cnpCaInlocuitor.inlocuitor = u"1750314041014"_s;
        QTest::newRow("no filter") << i << Filtre{} << true;
        QTest::newRow("titular") << i << titular << true;
        QTest::newRow("other titular") << i << altTitular << false;
        QTest::newRow("substitute") << i << inlocuitor << true;
        // A CNP is matched against its own role only: the titular's number set as the substitute
        // filter does not keep the record.
        QTest::newRow("titular's CNP as substitute") << i << cnpCaInlocuitor << false;
        QTest::newRow("ends on the from day") << i << perioada("14.03.2025", "20.03.2025") << true;
        QTest::newRow("starts on the to day") << i << perioada("01.03.2025", "10.03.2025") << true;
        QTest::newRow("after the leave") << i << perioada("15.03.2025", "20.03.2025") << false;
        QTest::newRow("before the leave") << i << perioada("01.03.2025", "09.03.2025") << false;
        QTest::newRow("from only") << i << perioada("14.03.2025", "") << true;
        QTest::newRow("to only, before") << i << perioada("", "09.03.2025") << false;
        // The braces pass a JSON null, not the Undefined default, so the running flag is present
        // as null here. That has no effect on the result, as no status filter is set. Unreadable
        // dates matter only once a bound is given.
        QTest::newRow("bad dates, no bound") << invoireIl(u"activ"_s, {}, u"?"_s, QString()) << Filtre{} << true;
        // The start is in display format instead of yyyy-MM-dd and so cannot be read. The end date
        // is valid and falls after the bound, so the unreadable start alone is what drops the
        // record.
        QTest::newRow("bad dates, a bound") << invoireIl(u"activ"_s, {}, u"10.03.2025"_s) << perioada("01.01.2025", "")
                                            << false;
        QTest::newRow("search, part of a word") << i << cauta(u"  mate "_s) << true;
        QTest::newRow("search, upper case typed") << i << cauta(u"MATE"_s) << true;
        QTest::newRow("search, CNP") << i << cauta(u"1790509"_s) << true;
        // This text spans the end of the titular's name and the start of the CNP. It can match
        // only if the fields are searched as one text, in that order, with a single space between
        // them.
        QTest::newRow("search, across two fields") << i << cauta(u"ion 1750"_s) << true;
        QTest::newRow("search, no folding of diacritics") << i << cauta(u"stefanescu"_s) << false;
        QTest::newRow("search, with diacritics") << i << cauta(u"Ștefănescu"_s) << true;
    }
    void otherFilters()
    {
        QFETCH(QJsonObject, invoire);
        QFETCH(Filtre, filtre);
        QFETCH(bool, trece);
        QCOMPARE(_trecFiltrele(filtre, invoire), trece);
    }

    // Letters are compared with their diacritics, so the plain spelling differs from the stored
    // subject in two places, â and ă. The subject is replaced first because the baseline record
    // holds another one.
    void romanaTypedPlainDoesNotFindRomana()
    {
        QJsonObject i = invoireIl(u"activ"_s);
        i.insert(u"denumire_disciplina"_s, u"Română"_s);
        Filtre f;
        f.cautare = cautareDin(u"romana"_s);
        QVERIFY(!_trecFiltrele(f, i));
    }

    // Every record counts, hidden or not; a CNP met twice keeps its place and its last name.
    void personChoices()
    {
        QJsonObject a = invoireIl(u"anulat"_s);
        QJsonObject b = invoireIl(u"activ"_s);
        b.insert(u"cnp_titular"_s, u"1821123041039"_s);
        QJsonObject c = invoireIl(u"activ"_s);
        c.insert(u"nume_titular"_s, u"Popa Ion V."_s);
        // A record with a CNP but no name still gives a choice, labelled with the CNP itself.
        QJsonObject faraNume = invoireIl(u"activ"_s);
        faraNume.insert(u"cnp_titular"_s, u"2850130041058"_s);
        faraNume.remove(u"nume_titular"_s);
        // Without a CNP there is no key to filter by, so this record must add no choice.
        QJsonObject faraCnp = invoireIl(u"activ"_s);
        faraCnp.remove(u"cnp_titular"_s);
        // Traced: a opens the first entry, b the second, c renames the first without moving it,
        // faraNume adds the third and faraCnp adds nothing. Five records give three choices.
        const Optiuni o = optiuniTitular({a, b, c, faraNume, faraCnp});
        const Optiuni asteptat{{u"1750314041014"_s, u"Popa Ion V."_s},
                               {u"1821123041039"_s, u"Popa Ion"_s},
                               {u"2850130041058"_s, u"2850130041058"_s}};
        QCOMPARE(o, asteptat);
        // Both records share one substitute, so one choice remains. The extra parentheses around
        // the expected value are needed because the preprocessor splits macro arguments at commas
        // inside braces.
        QCOMPARE(optiuniInlocuitor({a, b}), (Optiuni{{u"1790509041047"_s, u"Ștefănescu Mihai"_s}}));
    }

    void filtersLine_data()
    {
        QTest::addColumn<Filtre>("filtre");
        QTest::addColumn<QString>("linie");
        Filtre toate;
        toate.titular = u"1750314041014"_s;
        // Belongs to no record in the list passed to liniaFiltrelor, so the line has to fall back
        // to printing the number.
        toate.inlocuitor = u"9999999999999"_s;
        toate.deLa = QDate(2025, 3, 1);
        toate.status = u"desfasurare"_s;
        toate.cautare = u"mate"_s;
        Filtre pana;
        pana.panaLa = QDate(2025, 3, 7);
        QTest::newRow("none") << Filtre{} << QString();
        QTest::newRow("every part, an unknown CNP as itself")
            << toate
            << u"Filtre aplicate: titular: Popa Ion · înlocuitor: 9999999999999 · perioada: 01.03.2025 – … · "
               "situația: în desfășurare · căutare: „mate\""_s;
        QTest::newRow("to only") << pana << u"Filtre aplicate: perioada: … – 07.03.2025"_s;
    }
    void filtersLine()
    {
        QFETCH(Filtre, filtre);
        QFETCH(QString, linie);
        // Names are looked up in the records passed along, here a single one, which is how the
        // titular's CNP becomes a name in the expected line.
        QCOMPARE(liniaFiltrelor(filtre, {invoireIl(u"activ"_s)}), linie);
        // Ties oricare() to the text: the line is empty exactly when no filter is set. A new
        // filter field has to be handled in both places to keep them in step.
        QCOMPARE(filtre.oricare(), !linie.isEmpty());
    }

    // The chosen from date becomes the first day offered by the to picker; without one, the
    // general lower limit of 1 January 2020 applies.
    void periodPickers()
    {
        QCOMPARE(limiteDeLa().prima(), QDate(2020, 1, 1));
        QCOMPARE(limiteDeLa().ultima(), QDate(2035, 1, 1));
        QCOMPARE(limitePanaLa(std::nullopt).prima(), QDate(2020, 1, 1));
        QCOMPARE(limitePanaLa(QDate(2025, 3, 5)).prima(), QDate(2025, 3, 5));
        const QDate azi(2025, 6, 1);
        // The same filter is filled in step by step, so the order of these lines matters. The
        // opening day is the to date if set, otherwise the from date, otherwise today.
        Filtre f;
        QCOMPARE(deschidePanaLa(f, azi), azi);
        f.deLa = QDate(2025, 3, 5);
        QCOMPARE(deschidePanaLa(f, azi), QDate(2025, 3, 5));
        f.panaLa = QDate(2025, 3, 9);
        QCOMPARE(deschidePanaLa(f, azi), QDate(2025, 3, 9));
        // A to date left before a later from date: the picker opens inside its range.
        f.deLa = QDate(2025, 4, 1);
        QCOMPARE(deschidePanaLa(f, azi), QDate(2025, 4, 1));
    }

    // The key is the class id and the subject id joined by a bar. Numbers and numeric texts must
    // give the same key, since ticks are stored as keys and matched against pairs whose ids may
    // come in either form.
    void pairKeys_data()
    {
        QTest::addColumn<QJsonObject>("pereche");
        QTest::addColumn<QString>("cheie");
        QTest::newRow("numbers") << din(R"({"id_clasa":12,"id_disciplina":345})") << u"12|345"_s;
        QTest::newRow("texts") << din(R"({"id_clasa":"12","id_disciplina":"345"})") << u"12|345"_s;
        // Unreadable ids turn into 0, so pairs with unreadable ids on both sides share the key
        // 0|0.
        QTest::newRow("unreadable") << din(R"({"id_clasa":"x","id_disciplina":null})") << u"0|0"_s;
    }
    void pairKeys()
    {
        QFETCH(QJsonObject, pereche);
        QFETCH(QString, cheie);
        QCOMPARE(cheiePereche(pereche), cheie);
    }

    // The ticked pairs in the context's order, ids as numbers, names as text.
    void saveBody()
    {
        const Context ctx = contextDin(din(R"({"perechi":[
            {"id_clasa":"11","denumire_clasa":"a V-a A","id_disciplina":301,"denumire_disciplina":"Matematică"},
            {"id_clasa":12,"denumire_clasa":"a VI-a A","id_disciplina":302},
            {"id_clasa":13,"denumire_clasa":"a II-a B","id_disciplina":303,"denumire_disciplina":"Română"}]})"));
        // The JSON has no lists for these two, and a missing list must read as empty.
        QVERIFY(ctx.clase.isEmpty());
        QVERIFY(ctx.portofoliu.isEmpty());
        Salvare s;
        s.idAnScolar = 5;
        s.titular = din(R"({"id_cadre":"201","numele_prenumele":"POPA ION"})");
        s.inlocuitor = din(R"({"id_cadre":204})");
        s.start = QDate(2025, 3, 7);
        s.sfarsit = QDate(2025, 3, 14);
        // The ticks are given as 13 then 12, yet the body must list 12 then 13, and pair 11|301 is
        // left out because it is not ticked. JSON comparison is strict about types, so the titular
        // id given as text "201" passes only if it is sent as the number 201. A missing subject
        // name is sent as an empty string.
        const QJsonObject corp = corpSalvare(s, ctx.perechi, {u"13|303"_s, u"12|302"_s});
        QCOMPARE(corp, din(R"({"id_an_scolar":5,"id_cadre_titular":201,"id_cadre_inlocuitor":204,
            "data_start":"2025-03-07","data_sfarsit":"2025-03-14","perechi":[
            {"id_clasa":12,"denumire_clasa":"a VI-a A","id_disciplina":302,"denumire_disciplina":""},
            {"id_clasa":13,"denumire_clasa":"a II-a B","id_disciplina":303,"denumire_disciplina":"Română"}]})"));
        // Display uses dd.MM.yyyy, while the body above carries the same date as 2025-03-07.
        QCOMPARE(fmtRo(s.start), u"07.03.2025"_s);
    }

    // When a class has denumire_reala, that name goes into the pair, so "a V-a A" wins over "5A".
    // Without it, denumire_clasa is used. Text ids come out as numbers.
    void manualPair_data()
    {
        QTest::addColumn<QJsonObject>("clasa");
        QTest::addColumn<QJsonObject>("pereche");
        const QJsonObject disc = din(R"({"id_disciplina":"301","denumire_disciplina":"Matematică"})");
        QTest::newRow("own name")
            << din(R"({"id_clasa":11,"denumire_reala":"a V-a A","denumire_clasa":"5A"})")
            << din(R"({"id_clasa":11,"denumire_clasa":"a V-a A","id_disciplina":301,"denumire_disciplina":"Matematică"})");
        QTest::newRow("catalogue name")
            << din(R"({"id_clasa":"14","denumire_clasa":"8B"})")
            << din(R"({"id_clasa":14,"denumire_clasa":"8B","id_disciplina":301,"denumire_disciplina":"Matematică"})");
    }
    void manualPair()
    {
        QFETCH(QJsonObject, clasa);
        QFETCH(QJsonObject, pereche);
        QCOMPARE(perecheManuala(clasa, din(R"({"id_disciplina":"301","denumire_disciplina":"Matematică"})")), pereche);
    }

    // A pair already listed (by key) adds no second row: it moves to the end with the names chosen
    // by hand, ticked, and is sent once.
    void manualDuplicate()
    {
        // The listed pair has its class id as text and the one added by hand has it as a number,
        // so the two are recognised as the same only through their key, 11|301.
        Context ctx = contextDin(din(R"({"perechi":[{"id_clasa":"11","denumire_clasa":"5A","id_disciplina":301,)"
                                     R"("denumire_disciplina":"Mate"},{"id_clasa":13,"id_disciplina":302}]})"));
        QStringList bifate;
        const QJsonObject dublura = din(R"({"id_clasa":11,"denumire_clasa":"a V-a A","id_disciplina":301,)"
                                        R"("denumire_disciplina":"Matematică"})");
        adaugaManual(ctx, bifate, dublura);
        // The second call must change nothing: the pair is already last and already ticked, so
        // neither list may grow.
        adaugaManual(ctx, bifate, dublura);
        QCOMPARE(ctx.perechi.size(), 2);
        QCOMPARE(cheiePereche(ctx.perechi.at(0)), u"13|302"_s);
        QCOMPARE(ctx.perechi.at(1), dublura);
        QCOMPARE(bifate, QStringList{u"11|301"_s});
        // Same subject, different class: the key is new, so this is a separate third row. Pair
        // 13|302 stays listed but is never ticked.
        adaugaManual(ctx, bifate, din(R"({"id_clasa":12,"id_disciplina":301})"));
        QCOMPARE(ctx.perechi.size(), 3);
        QCOMPARE(bifate, (QStringList{u"11|301"_s, u"12|301"_s}));
        // An empty Salvare is enough because only the pairs are read. Two of the three listed
        // pairs are ticked, and they keep the list's order, so the one with the replaced names
        // comes first.
        const QJsonArray trimise = corpSalvare({}, ctx.perechi, bifate).value(u"perechi"_s).toArray();
        QCOMPARE(trimise.size(), 2);
        QCOMPARE(trimise.at(0).toObject().value(u"denumire_clasa"_s).toString(), u"a V-a A"_s);
        QCOMPARE(trimise.at(0).toObject().value(u"denumire_disciplina"_s).toString(), u"Matematică"_s);
        QCOMPARE(trimise.at(0).toObject().value(u"id_clasa"_s), QJsonValue(11));
    }

    // Search ignores case and covers both name and CNP, while diacritics still count: "stef" does
    // not find a name starting with Ș. An empty search keeps everyone.
    void teacherSearch()
    {
        const QList<QJsonObject> cadre{din(R"({"id_cadre":201,"numele_prenumele":"POPA ION","cnp":"1750314041014"})"),
                                       din(R"({"id_cadre":"204","numele_prenumele":"ȘTEFĂNESCU MIHAI","cnp":"1790509041047"})")};
        QCOMPARE(cadreCautate(cadre, QString()).size(), 2);
        QCOMPARE(cadreCautate(cadre, u"popa"_s).size(), 1);
        QCOMPARE(cadreCautate(cadre, u"17905"_s).first().value(u"id_cadre"_s), QJsonValue(u"204"_s));
        // The second teacher's id is stored as text, so a count of one shows that the id argument
        // is compared by value and not by JSON type.
        QCOMPARE(cadreCautate(cadre, QString(), 204).size(), 1);
        QCOMPARE(cadreCautate(cadre, u"stef"_s).size(), 0);
    }

    // A missing warnings list and an empty one both count as no warnings. Otherwise the texts are
    // joined with a space, and the flag tells the caller that the message is a warning.
    void saveMessage_data()
    {
        QTest::addColumn<QJsonObject>("raspuns");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("avertizare");
        QTest::newRow("none") << QJsonObject{} << u"Învoirea a fost salvată."_s << false;
        QTest::newRow("empty") << din(R"({"avertizari":[]})") << u"Învoirea a fost salvată."_s << false;
        QTest::newRow("two") << din(R"({"avertizari":["Suprapunere.","În trecut."]})")
                             << u"Salvată, cu avertizări: Suprapunere. În trecut."_s << true;
    }
    void saveMessage()
    {
        QFETCH(QJsonObject, raspuns);
        QFETCH(QString, mesaj);
        QFETCH(bool, avertizare);
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the flag unwritten, including when it should be false.
        bool a = !avertizare;
        QCOMPARE(mesajSalvare(raspuns, &a), mesaj);
        QCOMPARE(a, avertizare);
    }

    // With 7 March 2025 as today, the start may go back 31 days, to 4 February, and forward one
    // year. The end may not precede the chosen start, but its upper limit is still counted from
    // today: a start on 20 March leaves it at 7 March 2026.
    void leaveDateBounds()
    {
        const QDate azi(2025, 3, 7);
        QCOMPARE(limiteStart(azi).prima(), QDate(2025, 2, 4));
        QCOMPARE(limiteStart(azi).ultima(), QDate(2026, 3, 7));
        QCOMPARE(limiteSfarsit(QDate(2025, 3, 20), azi).prima(), QDate(2025, 3, 20));
        QCOMPARE(limiteSfarsit(QDate(2025, 3, 20), azi).ultima(), QDate(2026, 3, 7));
    }

    // The secretariat defaults to the current month and is offered years from two back to one
    // ahead. The teacher defaults to the previous month, so January 2026 gives December 2025, with
    // the previous and current year on offer.
    void monthDefaults_data()
    {
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<int>("an");
        QTest::addColumn<int>("luna");
        QTest::addColumn<QList<int>>("ani");
        QTest::addColumn<int>("anCadru");
        QTest::addColumn<int>("lunaCadru");
        QTest::addColumn<QList<int>>("aniCadru");
        QTest::newRow("10 January 2026") << QDate(2026, 1, 10) << 2026 << 1 << QList<int>{2024, 2025, 2026, 2027}
                                         << 2025 << 12 << QList<int>{2025, 2026};
        QTest::newRow("15 January 2026") << QDate(2026, 1, 15) << 2026 << 1 << QList<int>{2024, 2025, 2026, 2027}
                                         << 2025 << 12 << QList<int>{2025, 2026};
        QTest::newRow("10 March 2026") << QDate(2026, 3, 10) << 2026 << 3 << QList<int>{2024, 2025, 2026, 2027} << 2026
                                       << 2 << QList<int>{2025, 2026};
        // February has no 31st day, so stepping back a month from this date must still land in
        // February and not slip into March.
        QTest::newRow("31 March 2026") << QDate(2026, 3, 31) << 2026 << 3 << QList<int>{2024, 2025, 2026, 2027} << 2026
                                       << 2 << QList<int>{2025, 2026};
    }
    void monthDefaults()
    {
        QFETCH(QDate, azi);
        QFETCH(int, an);
        QFETCH(int, luna);
        QFETCH(QList<int>, ani);
        QFETCH(int, anCadru);
        QFETCH(int, lunaCadru);
        QFETCH(QList<int>, aniCadru);
        QCOMPARE(pontaj::lunaSecretariat(azi).an, an);
        QCOMPARE(pontaj::lunaSecretariat(azi).luna, luna);
        QCOMPARE(pontaj::aniSecretariat(azi), ani);
        QCOMPARE(pontaj::lunaCadru(azi).an, anCadru);
        QCOMPARE(pontaj::lunaCadru(azi).luna, lunaCadru);
        QCOMPARE(pontaj::aniCadru(azi), aniCadru);
    }

    // The flag chooses between individual sheets and the timesheet, for the title and the file
    // name alike. Months count from 1 and are padded to two digits in file names, so March gives
    // 03.
    void sheetTitlesAndNames()
    {
        QCOMPARE(pontaj::titluPdf(true, 2025, 3), u"Fișe individuale plata cu ora — martie 2025"_s);
        QCOMPARE(pontaj::bazaPdf(true, 2025, 3), u"fise_plata_cu_ora_2025_03"_s);
        QCOMPARE(pontaj::titluPdf(false, 2025, 11), u"Pontaj plata cu ora — noiembrie 2025"_s);
        QCOMPARE(pontaj::bazaPdf(false, 2025, 11), u"pontaj_plata_cu_ora_2025_11"_s);
        QCOMPARE(pontaj::titluFisaCadru(2025, 12), u"Fișa mea plata cu ora — decembrie 2025"_s);
        QCOMPARE(pontaj::bazaFisaCadru(2025, 12), u"fisa_plata_cu_ora_2025_12"_s);
    }

    // The column holds raw bytes because these literals are arrays, which din would turn into an
    // empty object.
    void dayNotesLine_data()
    {
        QTest::addColumn<QByteArray>("zile");
        QTest::addColumn<QString>("linie");
        // Public holidays are listed one by one with their label, while vacation days are only
        // counted: 22, 23 and 24 December give 3. The two kinds are mixed in the input but
        // separated in the line, and the entry of another type is ignored.
        QTest::newRow("both") << QByteArray(R"([{"tip":"liber","zi":"01.12","eticheta":"Ziua Națională"},
            {"tip":"vacanta","zi":"22.12"},{"tip":"liber","zi":"25.12","eticheta":"Crăciunul"},
            {"tip":"vacanta","zi":"23.12"},{"tip":"vacanta","zi":"24.12"},{"tip":"alt","zi":"2"}])")
                              << u"Zile libere legale: 01.12 (Ziua Națională), 25.12 (Crăciunul). "
                                 "Zile de vacanță (în afara modulelor): 3."_s;
        QTest::newRow("vacation only") << QByteArray(R"([{"tip":"vacanta","zi":"22.12"}])")
                                       << u"Zile de vacanță (în afara modulelor): 1."_s;
        // With neither kind present the result is an empty string, without leftover headings.
        QTest::newRow("neither") << QByteArray(R"([{"tip":"alt"}])") << QString();
    }
    void dayNotesLine()
    {
        QFETCH(QByteArray, zile);
        QFETCH(QString, linie);
        QCOMPARE(pontaj::liniaZile(QJsonDocument::fromJson(zile).array()), linie);
    }
};

// Runs the tests without a GUI application, so no display is needed. The include after it brings
// in the moc output, which is required because the Q_OBJECT class is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TstInvoiriLogica)
#include "tst_invoiri_logica.moc"
