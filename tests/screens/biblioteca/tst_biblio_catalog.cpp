/*
 * Exercises the library catalogue, title editor, code picker, funds, locations and digital files
 * against one demo server owned by the test object. Table-driven slots call the pure text and
 * validation functions; the others open a real screen, act on it by mouse, keys or direct call,
 * then compare what it holds with the requests the server recorded. One login in initTestCase
 * serves the slots after it, and init drops leftover faults and recorded requests, so request
 * counts start at zero. What a slot saves or deletes stays on that same server for the slots
 * declared below it, so their order matters.
 */
#include "app/startup.h"
#include "core/api_service.h"
#include "core/biblioteca/catalog_texte.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/ui/file_dialogs.h"
#include "screens/biblioteca/biblio_catalog_screen.h"
#include "screens/biblioteca/biblio_fisiere_screen.h"
#include "screens/biblioteca/biblio_gestiuni_screen.h"
#include "screens/biblioteca/biblio_titlu_editor_screen.h"
#include "support/demo_fixture.h"
#include "support/lista_fixture.h"
#include "support/salvare_deschisa.h"
#include "support/screenshot.h"
#include "support/snack_fixture.h"
#include "support/widget_fixture.h"
#include "widgets/dialog_salvare.h"
#include "widgets/lista_carduri.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using test_fixture::fault;

namespace {

// Several slots compare the result with an empty string, to show that a failure was passed over
// without a message.
QString mesajCatalog(QWidget *host)
{
    return test_fixture::ultimulSnack(host);
}

// Answers the open confirmation of this name.
void raspundeCatalog(QWidget *host, const QString &nume, bool da)
{
    // A failed QVERIFY records the failure and returns from this helper, not from the calling
    // slot, which goes on to its next line.
    auto *box = test_fixture::dialogDeschis<QMessageBox>(host, nume);
    QVERIFY(box);
    // The buttons are found by object name, so the confirmations for copies, funds, locations and
    // files must all call theirs confirma and anuleaza.
    box->findChild<QPushButton *>(da ? u"confirma"_s : u"anuleaza"_s)->click();
}

// The message of a refused call; empty when it went through.
template<typename T>
QString mesajRefuzCatalog(QCoro::Task<T> &&t)
{
    // The task is moved into the wait, inside the try, so an exception it ends with surfaces here;
    // the caller can't use the task afterwards. Only exceptions derived from std::exception become
    // text, others pass on to the slot.
    try {
        await(std::move(t));
    } catch (const std::exception &e) {
        // altaUnitate compares with the server's bare sentence, so the text goes through
        // faraExceptie before it is returned.
        return faraExceptie(QString::fromUtf8(e.what()));
    }
    return {};
}

} // namespace

// One m_demo lives as long as the test object, so the slots share its server and its data. Qt
// pairs a slot with the one of the same name ending in _data, runs initTestCase once, and runs
// init again before each row of a table.
class TstBiblioCatalog : public QObject
{
    Q_OBJECT
    DemoFixture m_demo;

    // An editor of a new title, loaded, whose year check reads 2025-06-01.
    std::unique_ptr<BiblioTitluEditorScreen> editorNou()
    {
        // No id means a title not yet stored, so the editor starts with no id until a save brings
        // one back.
        auto e = std::make_unique<BiblioTitluEditorScreen>(std::nullopt);
        // The fixed clock keeps the accepted years at 1400 to 2026 on whatever day the tests run.
        // It is separate from the server's own day, which initTestCase sets.
        e->setCeas([] { return QDate(2025, 6, 1); });
        e->resize(800, 900);
        e->show();
        // The function returns a pointer, so QVERIFY, which returns nothing, can't be used here.
        // The wait ends after 5 seconds at most and its result is dropped; callers must therefore
        // check incarca() themselves before they touch the fields.
        const bool gata = QTest::qWaitFor([&] { return !e->incarca(); }, 5000);
        Q_UNUSED(gata);
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set before ApiService is first reached and before the login, so that whatever is
        // resolved through QStandardPaths from then on lands in the test locations and not in the
        // user's own.
        QStandardPaths::setTestModeEnabled(true);
        startup::applyTheme(*qApp);
        ApiService::instance();
        // Dates computed by the server start from this day: a code issued for 3 days is expected
        // to read 2026-01-13 in fisiereSiCoduri. Changing the day here means changing that text
        // too.
        m_demo.server.store().setAzi(QDate(2026, 1, 10));
        // The screens opened later do not log in themselves. If this check fails, Qt runs none of
        // the test slots, so a failed login shows up once and not as a failure in each slot.
        QVERIFY(await(authProvider().loginDirect(u"secretar"_s, u"demo1234"_s, u"dd"_s, UserType::veridan3,
                                                 Veridan3Mod::biblioteca)));
    }
    void init()
    {
        // A fault that one slot injected but never used up would otherwise answer a request of the
        // next slot, and comparisons such as count(...) == 1 would include older requests.
        m_demo.server.clearFaults();
        m_demo.server.clearRequests();
    }

    void anulAparitiei_data()
    {
        QTest::addColumn<QString>("an");
        QTest::addColumn<bool>("trece");
        // Blanks alone count as no year, and a title may go without one. Blanks around a year are
        // trimmed, as the row with " 2026 " shows, but one between the digits is an error.
        QTest::newRow("gol") << u"  "_s << true;
        QTest::newRow("anul curent") << u"2025"_s << true;
        // The upper limit is the year after the given date: with 2025-06-01 it is 2025 + 1 = 2026,
        // so 2026 passes and 2027 is refused. At the lower end 1400 passes and 1399 does not.
        QTest::newRow("anul viitor") << u" 2026 "_s << true;
        QTest::newRow("1400") << u"1400"_s << true;
        QTest::newRow("1399") << u"1399"_s << false;
        QTest::newRow("peste un an") << u"2027"_s << false;
        QTest::newRow("litere") << u"abc"_s << false;
        QTest::newRow("blanc inauntru") << u"20 25"_s << false;
    }
    void anulAparitiei()
    {
        QFETCH(QString, an);
        QFETCH(bool, trece);
        const std::optional<QString> m = biblioteca::_valideaza(an, QDate(2025, 6, 1));
        // The function returns the message of a refusal, or no value when the year passes, hence
        // the negation. The text is compared only for a refusal, and it must name both limits.
        QCOMPARE(!m.has_value(), trece);
        if (m)
            QCOMPARE(*m, u"An apariție invalid (între 1400 și 2026)."_s);
    }

    void verificariExemplar_data()
    {
        QTest::addColumn<QString>("inventar");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("pret");
        QTest::addColumn<QString>("mesaj");
        const QString inv = u"Nr. inventar trebuie să fie un număr întreg pozitiv."_s;
        const QString dat = u"Data intrării trebuie în format AAAA-LL-ZZ (ex. 2024-09-15)."_s;
        const QString pr = u"Prețul trebuie să fie un număr (ex. 25 sau 25.50)."_s;
        // All three fields may be blank. An empty expected message stands for an accepted form.
        QTest::newRow("totul gol") << QString() << QString() << QString() << QString();
        QTest::newRow("inventar 0") << u"0"_s << QString() << QString() << inv;
        QTest::newRow("inventar -3") << u"-3"_s << QString() << QString() << inv;
        QTest::newRow("inventar litere") << u"12a"_s << QString() << QString() << inv;
        // Only the shape of the date is checked, four, two and two digits with dashes, not the
        // calendar: month 13 and day 45 pass, while 15.09.2024 is refused.
        QTest::newRow("luna 13 trece") << u"5"_s << u"2024-13-45"_s << QString() << QString();
        QTest::newRow("data cu puncte") << u"5"_s << u"15.09.2024"_s << QString() << dat;
        // A decimal comma is accepted here, and corpExemplar turns it into a point before the
        // price is sent. A unit written after the number, as in the next row, is refused.
        QTest::newRow("pret cu virgula") << u"5"_s << QString() << u"25,50"_s << QString();
        QTest::newRow("pret cu lei") << u"5"_s << QString() << u"25 lei"_s << pr;
        // One message is given at a time. With all three fields wrong the inventory number is
        // reported; once that is right, the next row shows the date reported ahead of the price.
        QTest::newRow("primul refuz castiga") << u"0"_s << u"x"_s << u"y"_s << inv;
        QTest::newRow("data inaintea pretului") << u"1"_s << u"x"_s << u"y"_s << dat;
    }
    void verificariExemplar()
    {
        QFETCH(QString, inventar);
        QFETCH(QString, data);
        QFETCH(QString, pret);
        QFETCH(QString, mesaj);
        biblioteca::FormularExemplar f;
        f.inventar = inventar;
        f.dataIntrarii = data;
        f.pret = pret;
        // An accepted form gives no value, which value_or turns into the empty text used in the
        // table, so one comparison covers both outcomes.
        QCOMPARE(biblioteca::verificaExemplar(f).value_or(QString()), mesaj);
    }

    // A title's row: its subtitle, its counts and whether they are green.
    void randTitlu_data()
    {
        QTest::addColumn<QByteArray>("titlu");
        QTest::addColumn<QString>("subtitlu");
        QTest::addColumn<QString>("numaratoare");
        QTest::addColumn<bool>("verde");
        // A row without any field must still be drawn: missing counts read as 0 and the subtitle
        // stays empty.
        QTest::newRow("nothing") << QByteArray("{}") << QString() << u"0/0"_s << false;
        // An empty classification is treated as a missing one, so neither the CZU label nor the
        // separator follows the author.
        QTest::newRow("author only") << QByteArray(R"({"autorul":"Ion Creangă","cota":""})") << u"Ion Creangă"_s
                                     << u"0/0"_s << false;
        QTest::newRow("cota only") << QByteArray(R"({"cota":"821.135.1","nr_disponibile":2,"nr_exemplare":5})")
                                   << u"CZU 821.135.1"_s << u"2/5"_s << true;
        // A classification sent as a number is ignored rather than converted, so only the author
        // is left. The total is missing and reads 0, yet 1/0 is green: the colour depends on the
        // available count alone.
        QTest::newRow("cota not a text") << QByteArray(R"({"autorul":"Ana","cota":821,"nr_disponibile":1})")
                                         << u"Ana"_s << u"1/0"_s << true;
        // Counts may arrive as texts and are still read as numbers. Here "0" available gives 0/12
        // and no green, which a mere test for a non-empty text would get wrong.
        QTest::newRow("both, counts as texts")
            << QByteArray(R"({"autorul":"Ana","cota":"8","nr_disponibile":"0","nr_exemplare":"12"})")
            << u"Ana • CZU 8"_s << u"0/12"_s << false;
        // Counts are printed as received, without being clamped, up to the ends of the 32-bit
        // range. Green needs more than zero available, so a negative count is not green.
        QTest::newRow("large and negative")
            << QByteArray(R"({"nr_disponibile":-3,"nr_exemplare":2147483647})") << QString() << u"-3/2147483647"_s
            << false;
        QTest::newRow("smallest") << QByteArray(R"({"nr_disponibile":-2147483648,"nr_exemplare":10})") << QString()
                                  << u"-2147483648/10"_s << false;
    }
    void randTitlu()
    {
        QFETCH(QByteArray, titlu);
        QFETCH(QString, subtitlu);
        QFETCH(QString, numaratoare);
        QFETCH(bool, verde);
        // The row is parsed from JSON text, so its values have the types a reply would give them,
        // such as a number where a text is expected.
        const QJsonObject t = QJsonDocument::fromJson(titlu).object();
        QCOMPARE(biblioteca::subtitluTitlu(t), subtitlu);
        QCOMPARE(biblioteca::numaratoareTitlu(t), numaratoare);
        QCOMPARE(biblioteca::numaratoareVerde(t), verde);
    }

    // Sizes, location labels, and the list's and cards' lines.
    void texte()
    {
        // Sizes under 1024 stay in bytes, those under 1048576 show as whole kilobytes and larger
        // ones with one decimal. 3000 / 1024 is about 2.93 and shows as 3 KB; 1572864 / 1048576
        // gives 1.5 MB.
        const std::pair<qint64, const char16_t *> marimi[] = {
            {1023, u"1023 B"}, {1024, u"1 KB"}, {3000, u"3 KB"}, {1048576, u"1.0 MB"}, {1572864, u"1.5 MB"}};
        for (const auto &[n, text] : marimi)
            QCOMPARE(biblioteca::_marime(n), QString::fromUtf16(text));

        // The shelf is a number and the next part is empty: the label must write the 3 as text and
        // leave out the empty part together with its separator, giving 12 · 3 · A.
        const QJsonObject loc{{u"id_locatie"_s, 7}, {u"camera"_s, u"12"_s}, {u"raft"_s, 3}, {u"polita"_s, u""_s},
                              {u"fata"_s, u"A"_s}};
        QCOMPARE(BiblioLocatiiScreen::_eticheta(loc), u"12 · 3 · A"_s);
        QCOMPARE(biblioteca::_locEt(QJsonObject{{u"id_locatie"_s, 8}}), u"(fără)"_s);

        QCOMPARE(biblioteca::subtitluTitlu(QJsonObject{{u"cota"_s, u""_s}}), QString());
        QCOMPARE(biblioteca::subtitluTitlu(QJsonObject{{u"autorul"_s, u"Ion Creangă"_s}, {u"cota"_s, u"821"_s}}),
                 u"Ion Creangă • CZU 821"_s);
        QCOMPARE(biblioteca::numaratoareTitlu(QJsonObject{}), u"0/0"_s);
        QVERIFY(!biblioteca::numaratoareVerde(QJsonObject{{u"nr_disponibile"_s, 0}, {u"nr_exemplare"_s, 5}}));
        QVERIFY(biblioteca::numaratoareVerde(QJsonObject{{u"nr_disponibile"_s, 2}, {u"nr_exemplare"_s, 5}}));
        // An unknown kind falls back to the icon used when no kind is given, so a new kind on the
        // server still gets a picture. The two electronic kinds share one icon.
        QCOMPARE(biblioteca::_icon(u"harta"_s), biblioteca::_icon(QString()));
        QCOMPARE(biblioteca::_icon(u"ebook"_s), biblioteca::_icon(u"pdf"_s));

        const QList<QJsonObject> gest{{{u"id_gestiune"_s, 1}, {u"gestiune"_s, u"Fond"_s}}};
        const QList<QJsonObject> locuri{loc, QJsonObject{{u"id_locatie"_s, 8}}};
        // The copy holds only the ids of its fund and location; their names come from the two
        // lists passed to subtitluExemplar. Here id 1 resolves to Fond and id 7 to the label 12 ·
        // 3 · A.
        const QJsonObject copie{{u"inventar"_s, 100}, {u"regim"_s, u"sala_lectura"_s}, {u"stare"_s, u"disponibil"_s},
                                {u"id_gestiune"_s, 1}, {u"id_locatie"_s, 7}, {u"cod_bare"_s, u"B1"_s}};
        QCOMPARE(biblioteca::titluExemplar(copie), u"Inv. 100  ·  sală lectură"_s);
        QCOMPARE(biblioteca::subtitluExemplar(copie, gest, locuri),
                 u"Stare: disponibil  ·  gest: Fond  ·  loc: 12 · 3 · A  ·  cod B1"_s);
        // Unknown fund and location leave their parts out; a location without parts shows "(fără)".
        const QJsonObject straina{{u"id_gestiune"_s, 99}, {u"id_locatie"_s, 8}, {u"stare"_s, u"casat"_s}};
        // A missing inventory number shows as a dash, and a missing lending rule reads as the
        // ordinary loan.
        QCOMPARE(biblioteca::titluExemplar(straina), u"Inv. —  ·  împrumut"_s);
        QCOMPARE(biblioteca::subtitluExemplar(straina, gest, locuri), u"Stare: casat  ·  loc: (fără)"_s);
        // The lent state is written with its diacritic; a state the client does not know stays.
        QCOMPARE(biblioteca::subtitluExemplar(QJsonObject{{u"stare"_s, u"imprumutat"_s}}, gest, locuri),
                 u"Stare: împrumutat"_s);
        QCOMPARE(biblioteca::subtitluExemplar(QJsonObject{{u"stare"_s, u"rezervat"_s}}, gest, locuri), u"Stare: rezervat"_s);

        // With no kind on the file the line starts at its separator. A missing size and a missing
        // code count read as 0.
        QCOMPARE(biblioteca::subtitluFisier(QJsonObject{{u"id_fisier"_s, 1}, {u"denumire"_s, u"a"_s}}),
                 u" · 0 B · 0 cod(uri)"_s);
        // Without limits the line holds only the validity, with a dash for a missing date. In the
        // next case the uses come before their maximum, 2 of 5, and the minutes follow.
        QCOMPARE(biblioteca::linieCod(QJsonObject{{u"cod"_s, u"X"_s}}), u"valabil până —"_s);
        QCOMPARE(biblioteca::linieCod(QJsonObject{{u"valabil_pana"_s, u"2026-01-17"_s}, {u"max_accesari"_s, 5},
                                                  {u"nr_accesari"_s, 2}, {u"durata_min"_s, 30}}),
                 u"valabil până 2026-01-17 · 2/5 accesări · 30 min"_s);
    }

    void regulaDuplicat_data()
    {
        QTest::addColumn<QJsonValue>("duplicat");
        QTest::addColumn<bool>("areId");
        QTest::addColumn<bool>("fortat");
        QTest::addColumn<bool>("intreaba");
        // The question is asked only when three things hold together: the reply carries the
        // boolean true, the title has no id yet, and the save was not forced. Each row after this
        // one breaks exactly one of them.
        QTest::newRow("true") << QJsonValue(true) << false << false << true;
        QTest::newRow("1 nu conteaza") << QJsonValue(1) << false << false << false;
        QTest::newRow("text true") << QJsonValue(u"true"_s) << false << false << false;
        // A forced save is what follows the answer to create the title anyway, so asking again
        // would put the same question to the user a second time.
        QTest::newRow("salvare fortata") << QJsonValue(true) << false << true << false;
        QTest::newRow("titlu cu id") << QJsonValue(true) << true << false << false;
    }
    void regulaDuplicat()
    {
        QFETCH(QJsonValue, duplicat);
        QFETCH(bool, areId);
        QFETCH(bool, fortat);
        QFETCH(bool, intreaba);
        QCOMPARE(biblioteca::intrebaDuplicat(QJsonObject{{u"duplicat"_s, duplicat}}, areId, fortat), intreaba);
    }

    // The bodies of the saves: ids only for records that have one.
    void corpuri()
    {
        // A stored visibility of 2 reads as not visible, while a title without the field, as
        // checked below, reads as visible. A missing kind becomes carte.
        biblioteca::FormularTitlu t = biblioteca::formularDinTitlu(QJsonObject{{u"vizibil"_s, 2}, {u"titlu"_s, u" A "_s}}, 5);
        QCOMPARE(t.tip, u"carte"_s);
        QVERIFY(!t.vizibil);
        QVERIFY(biblioteca::formularDinTitlu(QJsonObject{}, 5).vizibil);
        QJsonObject corp = biblioteca::corpTitlu(t, false);
        QCOMPARE(corp.value(u"id_titlu"_s).toInt(), 5);
        QCOMPARE(corp.value(u"vizibil"_s).toInt(), 0);
        QCOMPARE(corp.value(u"titlu"_s).toString(), u"A"_s);
        QVERIFY(!corp.contains(u"force"_s));
        // Pins the number of fields sent for a title that has an id. A field added to the body or
        // dropped from it has to be counted here as well.
        QCOMPARE(corp.size(), 3 + 13);
        // Dropping the id turns the form into that of a new title: the body must then leave the id
        // out altogether rather than send it empty or as 0. Forcing adds force with the value 1.
        t.idTitlu.reset();
        corp = biblioteca::corpTitlu(t, true);
        QVERIFY(!corp.contains(u"id_titlu"_s));
        QCOMPARE(corp.value(u"force"_s).toInt(), 1);

        // The location is null on purpose: the body must pass it on as null and not as 0, which
        // would read as an id.
        const QJsonObject sursa{{u"id_exemplar"_s, 9}, {u"inventar"_s, 100}, {u"cod_bare"_s, u"B"_s},
                                {u"id_gestiune"_s, 1}, {u"id_locatie"_s, QJsonValue()}, {u"regim"_s, u"sala_lectura"_s},
                                {u"stare"_s, u"casat"_s}, {u"pret"_s, 25.5}, {u"data_intrarii"_s, u"2024-09-15"_s},
                                {u"document_intrare"_s, u"NIR 3"_s}};
        // A duplicate drops what belongs to one physical copy, namely the id, inventory number and
        // barcode, and its state goes from casat back to disponibil. The lending rule, fund,
        // location and entry document are carried over.
        biblioteca::FormularExemplar dup = biblioteca::formularExemplar(sursa, true);
        // The body trims the blanks and replaces the comma, so " 25,50 " must leave as 25.50.
        dup.pret = u" 25,50 "_s;
        const QJsonObject cd = biblioteca::corpExemplar(dup, 4);
        QVERIFY(!cd.contains(u"id_exemplar"_s));
        QCOMPARE(cd.value(u"inventar"_s).toString(), QString());
        QCOMPARE(cd.value(u"cod_bare"_s).toString(), QString());
        QCOMPARE(cd.value(u"stare"_s).toString(), u"disponibil"_s);
        QCOMPARE(cd.value(u"regim"_s).toString(), u"sala_lectura"_s);
        QCOMPARE(cd.value(u"id_gestiune"_s).toInt(), 1);
        QVERIFY(cd.value(u"id_locatie"_s).isNull());
        QCOMPARE(cd.value(u"pret"_s).toString(), u"25.50"_s);
        QCOMPARE(cd.value(u"document_intrare"_s).toString(), u"NIR 3"_s);
        // The same record opened for editing keeps its id, its state and its number. The number
        // 100 is sent as the text "100", since the form holds texts.
        const QJsonObject ce = biblioteca::corpExemplar(biblioteca::formularExemplar(sursa, false), 4);
        QCOMPARE(ce.value(u"id_exemplar"_s).toInt(), 9);
        QCOMPARE(ce.value(u"inventar"_s).toString(), u"100"_s);
        QCOMPARE(ce.value(u"stare"_s).toString(), u"casat"_s);

        QVERIFY(!biblioteca::corpGestiune(std::nullopt, u" F "_s, u" "_s).contains(u"id_gestiune"_s));
        // The id goes back in the type it came in: here it is the text "3", and it must not turn
        // into the number 3. The name is trimmed, and a responsible person made of blanks becomes
        // an empty text.
        const QJsonObject g = biblioteca::corpGestiune(QJsonObject{{u"id_gestiune"_s, u"3"_s}}, u" F "_s, u" "_s);
        QCOMPARE(g.value(u"id_gestiune"_s), QJsonValue(u"3"_s));
        QCOMPARE(g.value(u"gestiune"_s).toString(), u"F"_s);
        QCOMPARE(g.value(u"responsabil"_s).toString(), QString());
        // All five fields are sent even when nothing was filled in; only the id depends on there
        // being a record.
        const QJsonObject l = biblioteca::corpLocatie(std::nullopt, QJsonObject{});
        QCOMPARE(l.size(), 5);
        QVERIFY(!l.contains(u"id_locatie"_s));
    }

    // The list: rows with counts, the kind filter and a search sent as typed.
    void catalogCauta()
    {
        BiblioCatalogScreen ecran;
        ecran.resize(700, 600);
        ecran.show();
        // The screen loads without being asked. Eight is the count before titluDuplicat and the
        // slots below it save titles of their own, so slots that expect eight are declared above
        // those.
        QTRY_VERIFY(!ecran.incarca() && ecran.titluri().size() == 8);
        const kit::ModelCarduri *model = ecran.findChild<kit::ListaCarduri *>(u"listaTitluri"_s)->model();
        QCOMPARE(model->rowCount(), 8);
        // Two copies of three are available, so the count is drawn in the green that
        // numaratoareVerde decides on.
        QCOMPARE(model->rand(0).dreapta, u"2/3"_s);
        QCOMPARE(model->rand(0).culoareDreapta, QColor(0xFF388E3C));
        QCOMPARE(model->rand(0).titlu, ecran.titluri().first().value(u"titlu"_s).toString());
        // Forgets the request of the first load, so the counts 1, 2 and 3 below belong to the
        // filter, its removal and the search, in that order.
        m_demo.server.clearRequests();
        auto *tip = ecran.findChild<QComboBox *>(u"tipCatalog"_s);
        ecran.alegeTip(tip->findData(u"periodic"_s));
        QTRY_VERIFY(!ecran.incarca() && m_demo.server.count(u"biblio_titluri"_s) == 1);
        QCOMPARE(m_demo.server.last(u"biblio_titluri"_s).query.queryItemValue(u"tip"_s), u"periodic"_s);
        // Entry 0 stands for all kinds. The parameter must then be left out, not sent empty, and
        // the same goes for the blank search text.
        ecran.alegeTip(0);
        QTRY_COMPARE(m_demo.server.count(u"biblio_titluri"_s), 2);
        QVERIFY(!m_demo.server.last(u"biblio_titluri"_s).query.hasQueryItem(u"tip"_s));
        QVERIFY(!m_demo.server.last(u"biblio_titluri"_s).query.hasQueryItem(u"q"_s));

        QTest::keyClicks(ecran.findChild<QLineEdit *>(u"cautareCatalog"_s), u"crea"_s);
        // Typing only schedules a search. The four keys must end in a single request, which is why
        // the count goes from 2 to 3 and not to 6.
        QVERIFY(ecran.cautareProgramata());
        QTRY_VERIFY(m_demo.server.count(u"biblio_titluri"_s) == 3 && !ecran.incarca());
        QCOMPARE(m_demo.server.last(u"biblio_titluri"_s).query.queryItemValue(u"q"_s), u"crea"_s);
        QCOMPARE(ecran.titluri().size(), 1);
        saveScreenshot(&ecran, u"biblioteca_catalog"_s);
    }

    // By keys alone: Tab from the search to the list, type-ahead, Enter opens the title's editor;
    // the list comes back at the same title.
    void catalogTastatura()
    {
        BiblioCatalogScreen ecran;
        ecran.resize(700, 600);
        ecran.show();
        // Keyboard focus goes only to a window that is on the screen, so the keys below would be
        // lost without this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        QTRY_VERIFY(!ecran.incarca() && ecran.titluri().size() == 8);
        auto *lista = ecran.findChild<kit::ListaCarduri *>(u"listaTitluri"_s);
        auto *cautare = ecran.findChild<QLineEdit *>(u"cautareCatalog"_s);
        cautare->setFocus();
        // Other controls may lie between the search field and the list, so Tab is pressed until
        // the list has focus. The limit of four turns a broken tab order into a failure instead of
        // an endless loop.
        for (int i = 0; i < 4 && !lista->vedere()->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(lista->vedere()->hasFocus());
        QTest::keyClick(lista->vedere(), Qt::Key_Down);
        const QString dorit = lista->model()->rand(5).titlu;
        // The list joins keys into one prefix only if they follow each other within this interval.
        // A minute keeps a slow machine from splitting the four letters into separate searches.
        // The setting belongs to the application and stays in force after this slot.
        QApplication::setKeyboardInputInterval(60000);
        QTest::keyClicks(lista->vedere(), dorit.left(4));
        QCOMPARE(lista->randCurent(), 5);
        Router &router = routerProvider();
        const qsizetype inainte = router.stack().size();
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        // Enter must push exactly one page. No page is shown by the router in this test, so the
        // block below builds the widget from the stack entry itself, and the unique_ptr destroys
        // it at the end of the block.
        QTRY_COMPARE(router.stack().size(), inainte + 1);
        {
            std::unique_ptr<QWidget> pagina(router.stack().last().direct(nullptr));
            auto *editor = qobject_cast<BiblioTitluEditorScreen *>(pagina.get());
            QVERIFY(editor);
            QCOMPARE(editor->idTitlu(), std::optional<int>(ecran.titluri().at(5).value(u"id_titlu"_s).toInt()));
        }
        // Popping the page must bring exactly one reload. The rows are replaced by it, so finding
        // row 5 still current shows that the selection was put back and did not simply survive.
        m_demo.server.clearRequests();
        router.pop();
        QTRY_VERIFY(m_demo.server.count(u"biblio_titluri"_s) == 1 && !ecran.incarca());
        QCOMPARE(lista->randCurent(), 5);
    }

    // A late reply of an older search does not replace the newer list.
    void catalogRaspunsIntarziat()
    {
        // Injected before the screen exists, so that its very first load receives the slow reply,
        // a list with the single title 77, after 800 ms.
        m_demo.server.injectFault(
            u"biblio_titluri"_s,
            fault(200, R"({"success":true,"data":{"titluri":[{"id_titlu":77,"titlu":"Vechi"}]}})", 800));
        BiblioCatalogScreen ecran;
        ecran.show();
        // The second load must start only once the first request is held by the server; otherwise
        // the second one could take the fault and the order would be reversed.
        QTRY_COMPARE(m_demo.server.pendingStalls(), 1);
        kit::ruleazaFundal(ecran._load());
        // Waits for the held reply to arrive before the check. Without this the list of eight
        // would be seen too early, and a screen that let the old single title overwrite it would
        // still pass.
        VERIDAN_AWAIT_LATE_REPLIES(m_demo.server);
        QTRY_VERIFY(!ecran.incarca());
        QCOMPARE(ecran.titluri().size(), 8);
    }

    // Back from the editor the list reloads; opening a duplicate replaces the editor page.
    void catalogDeschideEditor()
    {
        BiblioCatalogScreen ecran;
        QTRY_VERIFY(!ecran.incarca());
        QTest::keyClicks(ecran.findChild<QLineEdit *>(u"cautareCatalog"_s), u"luce"_s);
        QTRY_VERIFY(!ecran.cautareProgramata() && !ecran.incarca());
        Router &router = routerProvider();
        const qsizetype inainte = router.stack().size();
        // Run in the background, not awaited, because the slot has to go on while the editor's
        // page is open.
        kit::ruleazaFundal(ecran._open(std::nullopt));
        QCOMPARE(router.stack().size(), inainte + 1);
        // Replacing a page leaves the stack as deep as before, so depth alone proves nothing. The
        // key of the entry tells the new page from the old one.
        const quint64 primul = router.stack().last().key;
        {
            std::unique_ptr<QWidget> pagina(router.stack().last().direct(nullptr));
            auto *editor = qobject_cast<BiblioTitluEditorScreen *>(pagina.get());
            QVERIFY(editor && !editor->idTitlu());
            QTRY_VERIFY(!editor->incarca());
            m_demo.server.clearRequests();
            // Emits the signal that the duplicate question sends when the user opens the existing
            // title, here with id 2, without going through the dialog.
            Q_EMIT editor->deschideExistent(2);
        }
        QTRY_VERIFY(router.stack().size() == inainte + 1 && router.stack().last().key != primul);
        {
            std::unique_ptr<QWidget> pagina(router.stack().last().direct(nullptr));
            auto *editor = qobject_cast<BiblioTitluEditorScreen *>(pagina.get());
            QVERIFY(editor);
            QCOMPARE(editor->idTitlu(), std::optional<int>(2));
        }
        // The replacement already counts as a return from the first editor, so one reload is due
        // here. A second one, checked after the pop, must still carry the search typed at the
        // start.
        QTRY_VERIFY(!ecran.incarca() && m_demo.server.count(u"biblio_titluri"_s) == 1);
        m_demo.server.clearRequests();
        router.pop();
        QTRY_COMPARE(m_demo.server.count(u"biblio_titluri"_s), 1);
        QCOMPARE(m_demo.server.last(u"biblio_titluri"_s).query.queryItemValue(u"q"_s), u"luce"_s);
        QTRY_VERIFY(!ecran.incarca());
        QCOMPARE(router.stack().size(), inainte);
    }

    // A new title like one on the catalogue: the question, then both answers.
    void titluDuplicat()
    {
        auto e = editorNou();
        QVERIFY(!e->incarca());
        // Files are attached to a stored title, so the button stays hidden until the editor has an
        // id.
        QVERIFY(!e->findChild<QToolButton *>(u"fisiereDigitale"_s)->isVisible());
        // Written without diacritics and in another letter case than the stored title and author:
        // the match must ignore both.
        e->setCamp(u"titlu"_s, u"amintiri din copilarie"_s);
        e->setCamp(u"autorul"_s, u"ION CREANGA"_s);
        QSignalSpy deschide(e.get(), &BiblioTitluEditorScreen::deschideExistent);
        test_fixture::apasa(e.get(), u"salveazaTitlul"_s);
        auto *d = test_fixture::dialogDeschis(e.get(), u"intrebareDuplicat"_s);
        QVERIFY(d);
        // Giving up ends the save but leaves the title without an id and the fields as typed, so
        // the same save can be tried again below.
        d->findChild<QPushButton *>(u"renunta"_s)->click();
        QTRY_VERIFY(!e->salveaza());
        QVERIFY(!e->idTitlu());
        QCOMPARE(e->camp(u"autorul"_s), u"ION CREANGA"_s);
        test_fixture::apasa(e.get(), u"salveazaTitlul"_s);
        d = test_fixture::dialogDeschis(e.get(), u"intrebareDuplicat"_s);
        QVERIFY(d);
        QVERIFY(d->findChild<QLabel *>(u"textDuplicat"_s)->text().contains(u"„Amintiri din copilărie\"  —  Ion Creangă"_s));
        d->findChild<QPushButton *>(u"deschideExistentul"_s)->click();
        // The signal carries the id of the title already in the catalogue. This editor only
        // reports it and stays on its new title, which is why its own id is still missing.
        QTRY_COMPARE(deschide.count(), 1);
        QCOMPARE(deschide.first().first().toInt(), 1);
        QVERIFY(!e->idTitlu());

        test_fixture::apasa(e.get(), u"salveazaTitlul"_s);
        d = test_fixture::dialogDeschis(e.get(), u"intrebareDuplicat"_s);
        QVERIFY(d);
        // This answer repeats the save with force set to 1. The server then stores the title, and
        // the id it returns makes the files button visible.
        d->findChild<QPushButton *>(u"creeazaOricum"_s)->click();
        QTRY_VERIFY(e->idTitlu().has_value());
        QCOMPARE(m_demo.server.last(u"biblio_titlu_save"_s).json.toObject().value(u"force"_s).toInt(), 1);
        QCOMPARE(mesajCatalog(e.get()), u"Titlu salvat."_s);
        QVERIFY(e->findChild<QToolButton *>(u"fisiereDigitale"_s)->isVisible());
    }

    // "Exemplar" on a new title saves it first; a bad year opens no form.
    void adaugaExemplarNou()
    {
        auto e = editorNou();
        QVERIFY(!e->incarca());
        e->setCamp(u"titlu"_s, u"Culegere nouă"_s);
        e->setCamp(u"anul_aparitiei"_s, u"2027"_s);
        // Can be awaited to its end because the wrong year stops it before any dialog opens. The
        // later call opens a form and would block here, so that one runs in the background.
        awaitVoid(e->_adaugaExemplar());
        QCOMPARE(mesajCatalog(e.get()), u"An apariție invalid (între 1400 și 2026)."_s);
        QCOMPARE(m_demo.server.count(u"biblio_titlu_save"_s), 0);
        e->setCamp(u"anul_aparitiei"_s, u"2026"_s);
        e->setCamp(u"cota"_s, u"51"_s);
        kit::ruleazaFundal(e->_adaugaExemplar());
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(e.get(), u"formularExemplar"_s);
        QVERIFY(form);
        // The form belongs to a stored title, so by the time it is open the save must already have
        // given the editor an id.
        QVERIFY(e->idTitlu());
        QCOMPARE(form->windowTitle(), u"Exemplar nou"_s);
        auto *inv = form->findChild<QLineEdit *>(u"inventar"_s);
        // The number is proposed, not typed. Once 115 is saved, the duplicated copy further down
        // is offered 116.
        QCOMPARE(inv->text(), u"115"_s);
        // A day typed in another shape is marked on its row as it is typed.
        auto *intrare = form->findChild<QLineEdit *>(u"data_intrarii"_s);
        QTest::keyClicks(intrare, u"15.09"_s);
        auto *mesajData = form->findChild<QLabel *>(u"data_intrarii_eroare"_s);
        QVERIFY(mesajData && mesajData->isVisible());
        QCOMPARE(mesajData->text(), u"Data intrării trebuie în format AAAA-LL-ZZ (ex. 2024-09-15)."_s);
        // An empty date is allowed, so clearing the field must also hide the mark and not leave it
        // from the earlier text.
        intrare->clear();
        QVERIFY(mesajData->isHidden());
        // A taken number is refused inside the form, which keeps what was typed.
        inv->setText(u"100"_s);
        form->findChild<QLineEdit *>(u"pret"_s)->setText(u"19,90"_s);
        form->butonSalveaza()->click();
        QTRY_COMPARE(form->eroare(), u"Numărul de inventar 100 este deja folosit."_s);
        QVERIFY(form->isVisible());
        QCOMPARE(form->findChild<QLineEdit *>(u"pret"_s)->text(), u"19,90"_s);
        inv->setText(u"0"_s);
        form->butonSalveaza()->click();
        QTRY_COMPARE(form->eroare(), u"Nr. inventar trebuie să fie un număr întreg pozitiv."_s);
        inv->setText(u"115"_s);
        auto *gest = form->findChild<QComboBox *>(u"id_gestiune"_s);
        // The fund is picked by its id, not by its place in the box. The subtitle checked after
        // the save then shows the name that belongs to id 2.
        gest->setCurrentIndex(gest->findData(2));
        form->butonSalveaza()->click();
        QTRY_COMPARE(e->exemplare().size(), 1);
        QCOMPARE(m_demo.server.last(u"biblio_exemplar_save"_s).json.toObject().value(u"pret"_s).toString(), u"19.90"_s);
        kit::ListaCarduri *copii = lista_fixture::lista(e.get(), u"listaExemplare"_s);
        QTRY_COMPARE(lista_fixture::subtitluri(copii), QStringList{u"Stare: disponibil  ·  gest: Primite ISJ 2024"_s});
        QCOMPARE(lista_fixture::actiuni(copii, 0),
                 (QStringList{u"editeazaExemplar"_s, u"duplicaExemplar"_s, u"stergeExemplar"_s}));

        // Duplicated from the row's button: a new number, the fund kept; then the copy is
        // deleted after "Șterge".
        QVERIFY(lista_fixture::apasaActiune(copii, 0, u"duplicaExemplar"_s));
        // The earlier form closed when its save was accepted, so the duplicate's form has to be
        // looked up again.
        form = test_fixture::dialogDeschis<kit::DialogSalvare>(e.get(), u"formularExemplar"_s);
        QVERIFY(form);
        QCOMPARE(form->findChild<QLineEdit *>(u"inventar"_s)->text(), u"116"_s);
        form->butonSalveaza()->click();
        QTRY_COMPARE(e->exemplare().size(), 2);
        QCOMPARE(e->exemplare().last().value(u"id_gestiune"_s).toInt(), 2);
        kit::ruleazaFundal(e->_delExemplar(e->exemplare().first()));
        raspundeCatalog(e.get(), u"stergeExemplarDialog"_s, false);
        kit::ruleazaFundal(e->_delExemplar(e->exemplare().first()));
        raspundeCatalog(e.get(), u"stergeExemplarDialog"_s, true);
        QTRY_COMPARE(e->exemplare().size(), 1);
        // The delete was asked for twice and confirmed once, so a single request shows that the
        // negative answer sent nothing.
        QCOMPARE(m_demo.server.count(u"biblio_exemplar_del"_s), 1);
        e->resize(800, 1500);
        saveScreenshot(e.get(), u"biblioteca_titlu_editor"_s);
    }

    // An existing title whose load failed shows the error and never saves blanks over it.
    void incarcareEsuata()
    {
        // The fault serves one request, so the first load fails and the retry button further down
        // gets the real title.
        m_demo.server.injectFault(u"biblio_titlu_get"_s, fault(200, R"({"success":false,"message":"Server ocupat"})"));
        BiblioTitluEditorScreen e(1);
        e.resize(700, 600);
        e.show();
        QTRY_VERIFY(!e.incarca());
        QVERIFY(e.eroareIncarcare());
        QVERIFY(e.findChild<QWidget *>(u"eroareTitlu"_s)->isVisible());
        QVERIFY(!e.findChild<QPushButton *>(u"salveazaTitlul"_s)->isVisible());
        // The save button is hidden, so the save is called directly: it must refuse on its own,
        // return false and send nothing. Otherwise the empty fields would be written over title 1.
        QVERIFY(!await(e._salveazaTitlu()));
        QCOMPARE(m_demo.server.count(u"biblio_titlu_save"_s), 0);
        // The error panel holds the retry button, and after a good load the title and its three
        // copies must be there as if the failure had not happened.
        e.findChild<QWidget *>(u"eroareTitlu"_s)->findChild<QPushButton *>()->click();
        QTRY_VERIFY(!e.incarca() && !e.eroareIncarcare());
        QCOMPARE(e.camp(u"titlu"_s), u"Amintiri din copilărie"_s);
        QCOMPARE(e.exemplare().size(), 3);
    }

    // The picker indents by level and hands back the code chosen.
    void czuPicker()
    {
        auto e = editorNou();
        QVERIFY(!e->incarca());
        kit::ruleazaFundal(e->_pickCzu());
        auto *p = test_fixture::dialogDeschis<_CzuPicker>(e.get(), u"czuPicker"_s);
        QVERIFY(p);
        QCOMPARE(p->size(), QSize(480, 460));
        QTRY_VERIFY(!p->ocupat() && !p->intrari().isEmpty());
        kit::ListaCarduri *lista = lista_fixture::lista(p, u"listaCzu"_s);
        QCOMPARE(lista->model()->rowCount(), p->intrari().size());
        // One step in a level below the first; the first level (or none) in bold at the left.
        for (int i = 0; i < lista->model()->rowCount(); ++i) {
            // Levels in the entries count from 1, and a missing level counts as 1. The model
            // counts from 0, so level 3 becomes 2; the qMax keeps a level of 0 from becoming -1.
            const int nivel = p->intrari().at(i).value(u"nivel"_s).toInt(1);
            QCOMPARE(lista->model()->rand(i).nivel, qMax(1, nivel) - 1);
            QCOMPARE(lista->model()->rand(i).titluBold, nivel <= 1);
        }
        // Makes sure the entries include something below the first level, since the loop above
        // would pass on a flat list without testing any indent.
        QVERIFY(std::any_of(p->intrari().cbegin(), p->intrari().cend(),
                            [](const QJsonObject &o) { return o.value(u"nivel"_s).toInt() > 1; }));
        // As painted: the text at 13 px, starting 8 in from the row's left and 16 further
        // for each level below the first.
        QTRY_VERIFY(lista->vedere()->isVisible());
        QListView *v = lista->vedere();
        const QImage img = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Scans the row column by column from the left and returns the distance to the first dark
        // pixel, a grey value under 120, which is where the text begins. The margins of 3 and 4
        // pixels skip the outline; -1 means no text was found.
        const auto inceputText = [&](const QRect &r) {
            // Clear of a focus outline along the edges.
            for (int x = r.left() + 3; x < r.right(); ++x)
                for (int y = r.top() + 4; y < r.bottom() - 4; ++y)
                    if (qGray(img.pixel(x, y)) < 120)
                        return x - r.left();
            return -1;
        };
        QHash<int, int> laNivel;
        for (int i = 0; i < lista->model()->rowCount(); ++i) {
            QCOMPARE(lista->model()->rand(i).marimeTitlu, 13.0);
            const QRect r = v->visualRect(lista->model()->index(i));
            // A row cut off at the bottom is not whole in the grabbed picture, so it is left out.
            // The hash keeps one start per level, that of the last complete row on that level.
            if (r.bottom() < v->viewport()->height())
                laNivel.insert(qMax(1, p->intrari().at(i).value(u"nivel"_s).toInt(1)), inceputText(r));
        }
        // The text starts at 8, and up to 3 more pixels are allowed for the blank space at the
        // left of the first letter.
        QVERIFY2(laNivel.value(1) >= 8 && laNivel.value(1) <= 11, qPrintable(QString::number(laNivel.value(1))));
        QVERIFY(laNivel.contains(2));
        // Compares each level with the first: level 3 should start 16 * 2 = 32 pixels further in.
        // Two pixels either way allow for letters that begin with different blank space.
        for (auto it = laNivel.cbegin(); it != laNivel.cend(); ++it)
            QVERIFY2(qAbs(it.value() - laNivel.value(1) - 16 * (it.key() - 1)) <= 2,
                     qPrintable(u"nivel %1: %2"_s.arg(it.key()).arg(it.value())));
        auto *cautare = p->findChild<QLineEdit *>(u"cautareCzu"_s);
        cautare->setText(u"istoria"_s);
        QVERIFY(p->cautareProgramata());
        QTRY_VERIFY(!p->ocupat() && p->intrari().size() == 1);
        QCOMPARE(lista_fixture::titluri(lista), QStringList{u"94(498)   Istoria României"_s});
        // By keys: Tab from the search to the list, Enter on its row.
        QVERIFY(lista_fixture::tabPana(cautare, lista->vedere()));
        // Home puts the current row on the first entry, so Enter picks it wherever the selection
        // was. The chosen code then lands in the editor's classification field.
        QTest::keyClick(lista->vedere(), Qt::Key_Home);
        QTest::keyClick(lista->vedere(), Qt::Key_Return);
        QTRY_COMPARE(e->camp(u"cota"_s), u"94(498)"_s);
    }

    // Saving a new title typed in: the checks before any request, a refusal that keeps the
    // form, a reply without an id, then the accepted save.
    void salvareTitluTastata()
    {
        auto e = editorNou();
        QVERIFY(!e->incarca());
        auto *titlu = e->findChild<QLineEdit *>(u"titlu"_s);
        auto *an = e->findChild<QLineEdit *>(u"anul_aparitiei"_s);
        auto *salveaza = e->findChild<QPushButton *>(u"salveazaTitlul"_s);
        auto *fisiere = e->findChild<QToolButton *>(u"fisiereDigitale"_s);
        // Waits until the save is over and the button is enabled again; a click on a disabled
        // button would do nothing, and the next case would read the old message.
        const auto apasaSalveaza = [&] {
            QTest::mouseClick(salveaza, Qt::LeftButton);
            QTRY_VERIFY(!e->salveaza() && salveaza->isEnabled());
        };
        const QString anGresit = u"An apariție invalid (între 1400 și 2026)."_s;
        // (title, year, message); none of these reaches the server.
        const std::tuple<QString, QString, QString> refuzuri[] = {
            {u"   "_s, u"2025"_s, u"Titlul e obligatoriu."_s},
            {u"   "_s, u"1399"_s, anGresit},
            {u"Povești"_s, u"20 25"_s, anGresit},
            {u"Povești"_s, u"2027"_s, anGresit},
            {u"Povești"_s, u"anul"_s, anGresit},
        };
        for (const auto &[textTitlu, textAn, mesaj] : refuzuri) {
            test_fixture::tasteaza(titlu, textTitlu);
            test_fixture::tasteaza(an, textAn);
            apasaSalveaza();
            QCOMPARE(mesajCatalog(e.get()), mesaj);
        }
        QCOMPARE(m_demo.server.count(u"biblio_titlu_save"_s), 0);

        test_fixture::tasteaza(titlu, u"  Povești alese  "_s);
        test_fixture::tasteaza(an, u"2026"_s);
        test_fixture::tasteaza(e->findChild<QLineEdit *>(u"editura"_s), u"Ion Creangă"_s);
        m_demo.server.injectFault(u"biblio_titlu_save"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Catalog închis"})"));
        apasaSalveaza();
        QTRY_COMPARE(mesajCatalog(e.get()), u"Catalog închis"_s);
        QVERIFY(!e->idTitlu());
        QVERIFY(!fisiere->isVisible());
        // Blanks are trimmed in the body only. The field keeps them exactly as typed, so a refusal
        // changes nothing the user sees.
        QCOMPARE(titlu->text(), u"  Povești alese  "_s);
        QCOMPARE(e->camp(u"editura"_s), u"Ion Creangă"_s);
        const QJsonObject trimis = m_demo.server.last(u"biblio_titlu_save"_s).json.toObject();
        QCOMPARE(trimis.value(u"titlu"_s).toString(), u"Povești alese"_s);
        QVERIFY(!trimis.contains(u"id_titlu"_s) && !trimis.contains(u"force"_s));

        // Accepted but with no id: the message shows, the title stays new.
        m_demo.server.injectFault(u"biblio_titlu_save"_s, fault(200, R"({"success":true,"data":{"duplicat":false}})"));
        apasaSalveaza();
        QTRY_COMPARE(mesajCatalog(e.get()), u"Titlu salvat."_s);
        QVERIFY(!e->idTitlu());
        QVERIFY(!fisiere->isVisible());

        // "duplicat" that is not the boolean true asks nothing.
        m_demo.server.injectFault(u"biblio_titlu_save"_s,
                                  fault(200, R"({"success":true,"data":{"duplicat":1,"id_titlu":77}})"));
        apasaSalveaza();
        QTRY_COMPARE(e->idTitlu().value_or(-1), 77);
        // A dialog object may outlive its closing, so the loop checks that none is visible rather
        // than that none exists.
        for (const QDialog *d : e->findChildren<QDialog *>(u"intrebareDuplicat"_s))
            QVERIFY(!d->isVisible());
        QVERIFY(fisiere->isVisible());
    }

    // A failed search keeps the picker's entries without a word; "Închide" leaves the typed code.
    void czuPickerEsecuri()
    {
        auto e = editorNou();
        QVERIFY(!e->incarca());
        auto *cota = e->findChild<QLineEdit *>(u"cota"_s);
        test_fixture::tasteaza(cota, u"821"_s);
        QTest::mouseClick(e->findChild<QPushButton *>(u"alegeCzu"_s), Qt::LeftButton);
        auto *p = test_fixture::dialogDeschis<_CzuPicker>(e.get(), u"czuPicker"_s);
        QVERIFY(p);
        QTRY_VERIFY(!p->ocupat() && !p->intrari().isEmpty());
        // The first load asks for the whole list, so the search parameter must be missing and not
        // empty.
        QCOMPARE(m_demo.server.last(u"biblio_czu"_s).query.hasQueryItem(u"q"_s), false);
        const QList<QJsonObject> inainte = p->intrari();
        demo::Fault refuz = fault(200, R"({"success":false,"message":"Clasificare indisponibilă"})");
        // One fault normally answers one request; it has to last here through both the delayed
        // search and the one sent by Enter.
        refuz.times = 5;
        m_demo.server.injectFault(u"biblio_czu"_s, refuz);
        auto *cautare = p->findChild<QLineEdit *>(u"cautareCzu"_s);
        // Typing searches after a pause, Enter at once: both fail and the entries stay.
        test_fixture::tasteaza(cautare, u"istoria"_s);
        // Two requests in all: the first load and one search for the seven letters typed. Enter
        // then adds the third without waiting for the pause.
        QTRY_VERIFY(m_demo.server.count(u"biblio_czu"_s) == 2 && !p->cautareProgramata() && !p->ocupat());
        QTest::keyClick(cautare, Qt::Key_Return);
        QTRY_VERIFY(m_demo.server.count(u"biblio_czu"_s) == 3 && !p->ocupat());
        QCOMPARE(m_demo.server.last(u"biblio_czu"_s).query.queryItemValue(u"q"_s), u"istoria"_s);
        QCOMPARE(p->intrari(), inainte);
        // The bar could be placed on the editor or on the picker, so both are checked for silence.
        QCOMPARE(mesajCatalog(e.get()), QString());
        QCOMPARE(mesajCatalog(p), QString());
        // Closing drops the search the last key scheduled.
        QTest::keyClick(cautare, Qt::Key_Backspace);
        QVERIFY(p->cautareProgramata());
        // Closing may delete the picker. The guarded pointer turns null in that case, and the two
        // checks below accept either a deleted picker or one that is hidden with nothing
        // scheduled.
        QPointer<_CzuPicker> picker(p);
        QTest::mouseClick(p->findChild<QPushButton *>(u"inchideCzu"_s), Qt::LeftButton);
        QVERIFY(!picker || !picker->cautareProgramata());
        QTRY_VERIFY(!picker || !picker->isVisible());
        QCOMPARE(cota->text(), u"821"_s);
    }

    // The copies of a stored title when the server fails: no next number, a refused delete.
    void exemplarEsecuri()
    {
        BiblioTitluEditorScreen e(1);
        e.resize(800, 1200);
        e.show();
        QTRY_VERIFY(!e.incarca());
        QCOMPARE(e.exemplare().size(), 3);
        kit::ListaCarduri *copii = lista_fixture::lista(&e, u"listaExemplare"_s);
        QTRY_COMPARE(copii->model()->rowCount(), 3);

        // The proposed number is only a help: when it can't be fetched, the form still opens with
        // the field blank and no message appears.
        m_demo.server.injectFault(u"biblio_next_inventar"_s, fault(200, R"({"success":false,"message":"Ocupat"})"));
        QTest::mouseClick(e.findChild<QPushButton *>(u"adaugaExemplar"_s), Qt::LeftButton);
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(&e, u"formularExemplar"_s);
        QVERIFY(form);
        QCOMPARE(form->findChild<QLineEdit *>(u"inventar"_s)->text(), QString());
        QCOMPARE(mesajCatalog(&e), QString());
        QTest::mouseClick(form->findChild<QPushButton *>(u"anuleaza"_s), Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(m_demo.server.count(u"biblio_exemplar_save"_s), 0);

        QVERIFY(lista_fixture::apasaActiune(copii, 0, u"stergeExemplar"_s));
        raspundeCatalog(&e, u"stergeExemplarDialog"_s, false);
        m_demo.server.injectFault(u"biblio_exemplar_del"_s,
                                  fault(200, R"({"success":false,"message":"Exception: Exemplar împrumutat"})"));
        QVERIFY(lista_fixture::apasaActiune(copii, 0, u"stergeExemplar"_s));
        raspundeCatalog(&e, u"stergeExemplarDialog"_s, true);
        QTRY_COMPARE(mesajCatalog(&e), u"Exemplar împrumutat"_s);
        // Only the confirmed delete was sent. Its refusal must leave the three copies both in the
        // screen's data and in the rows drawn from it, which are checked separately.
        QCOMPARE(m_demo.server.count(u"biblio_exemplar_del"_s), 1);
        QCOMPARE(e.exemplare().size(), 3);
        QCOMPARE(copii->model()->rowCount(), 3);
    }

    // Funds: a blank name and a refused delete keep what the user had.
    void gestiuni()
    {
        BiblioGestiuniScreen ecran;
        ecran.resize(600, 500);
        ecran.show();
        QTRY_VERIFY(!ecran.incarca() && ecran.lista().size() == 2);
        kit::ListaCarduri *randuri = lista_fixture::lista(&ecran, u"listaEvidenta"_s);
        // Two funds give one subtitle: a fund without a responsible person adds no line of its
        // own.
        QCOMPARE(lista_fixture::subtitluri(randuri), QStringList{u"Responsabil: Rusu Elena"_s});
        kit::ruleazaFundal(ecran._edit(std::nullopt));
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(&ecran, u"formularEvidenta"_s);
        QVERIFY(form);
        form->findChild<QLineEdit *>(u"responsabil"_s)->setText(u"Pop Ana"_s);
        form->butonSalveaza()->click();
        QTRY_COMPARE(form->eroare(), u"Denumirea e obligatorie."_s);
        // The blank name is caught by the form before any request, and the person typed beside it
        // has to survive the refusal.
        QCOMPARE(m_demo.server.count(u"biblio_gestiune_save"_s), 0);
        QCOMPARE(form->findChild<QLineEdit *>(u"responsabil"_s)->text(), u"Pop Ana"_s);
        form->findChild<QLineEdit *>(u"gestiune"_s)->setText(u" Donații "_s);
        form->butonSalveaza()->click();
        QTRY_COMPARE(ecran.lista().size(), 3);
        QVERIFY(!m_demo.server.last(u"biblio_gestiune_save"_s).json.toObject().contains(u"id_gestiune"_s));
        QCOMPARE(ecran.lista().last().value(u"gestiune"_s).toString(), u"Donații"_s);

        // The row's delete button, reached by the menu key.
        QVERIFY(lista_fixture::dinMeniu(randuri, 0, u"Șterge"_s));
        raspundeCatalog(&ecran, u"stergeEvidenta"_s, true);
        QTRY_VERIFY(mesajCatalog(&ecran).startsWith(u"Gestiunea are exemplare"_s));
        QCOMPARE(ecran.lista().size(), 3);
        QCOMPARE(randuri->model()->rowCount(), 3);
        // Row 2 is the fund just added. It has no copies, so its delete goes through, unlike that
        // of row 0, which the server refused.
        const QRect ultimul = randuri->vedere()->visualRect(randuri->model()->index(2));
        // The place to click comes from the delegate's own geometry, so the test presses the
        // button where it is drawn, even if the card's layout changes.
        QTest::mouseClick(randuri->vedere()->viewport(), Qt::LeftButton, {},
                          kit::DelegatCard::zonaActiune(ultimul, 2, 1).center());
        raspundeCatalog(&ecran, u"stergeEvidenta"_s, true);
        QTRY_COMPARE(ecran.lista().size(), 2);
        QCOMPARE(lista_fixture::titluri(randuri).size(), 2);
        saveScreenshot(&ecran, u"biblioteca_gestiuni"_s);
    }

    void locatii()
    {
        BiblioLocatiiScreen ecran;
        ecran.resize(600, 500);
        ecran.show();
        QTRY_VERIFY(!ecran.incarca() && ecran.lista().size() == 2);
        kit::ListaCarduri *randuri = lista_fixture::lista(&ecran, u"listaEvidenta"_s);
        QCOMPARE(lista_fixture::titluri(randuri), (QStringList{u"Sala 12 · 3 · A"_s, u"Depozit · 1 · 2 · B"_s}));
        // Enter on a row edits it.
        randuri->vedere()->setFocus();
        randuri->setRandCurent(1);
        QTest::keyClick(randuri->vedere(), Qt::Key_Return);
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(&ecran, u"formularEvidenta"_s);
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), u"Editează locație"_s);
        form->findChild<QLineEdit *>(u"obs"_s)->setText(u" Sus "_s);
        form->butonSalveaza()->click();
        QTRY_COMPARE(ecran.lista().last().value(u"obs"_s).toString(), u"Sus"_s);
        // The id in the body is what makes this a change to location 2; without it the save would
        // read as a new location.
        QCOMPARE(m_demo.server.last(u"biblio_locatie_save"_s).json.toObject().value(u"id_locatie"_s).toInt(), 2);
        saveScreenshot(&ecran, u"biblioteca_locatii"_s);
    }

    // Funds and locations by mouse and keys: a failed load shows the server's text without
    // "Exception: "; a refused save keeps the form open with what was typed, and the same form
    // then saves; a refused delete keeps the row.
    void evidentaEsecuri_data()
    {
        QTest::addColumn<QString>("ecran");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("salvare");
        QTest::addColumn<QString>("stergere");
        QTest::addColumn<QString>("camp");
        QTest::newRow("funds") << u"gestiuni"_s << u"biblio_gestiuni"_s << u"biblio_gestiune_save"_s
                               << u"biblio_gestiune_del"_s << u"gestiune"_s;
        QTest::newRow("locations") << u"locatii"_s << u"biblio_locatii"_s << u"biblio_locatie_save"_s
                                   << u"biblio_locatie_del"_s << u"camera"_s;
    }
    void evidentaEsecuri()
    {
        QFETCH(QString, ecran);
        QFETCH(QString, lista);
        QFETCH(QString, salvare);
        QFETCH(QString, stergere);
        QFETCH(QString, camp);
        // The message is put into the JSON text as it is, so it must not contain quotes or
        // backslashes.
        const auto refuz = [](const char *mesaj) {
            return fault(200, u"{\"success\":false,\"message\":\"%1\"}"_s.arg(QString::fromUtf8(mesaj)).toUtf8());
        };
        // Injected before either screen is built, because the first load starts without a call
        // from the test.
        m_demo.server.injectFault(lista, refuz("Baza oprită"));
        std::unique_ptr<BiblioEvidentaScreen> e;
        if (ecran == u"gestiuni")
            e = std::make_unique<BiblioGestiuniScreen>();
        else
            e = std::make_unique<BiblioLocatiiScreen>();
        e->resize(600, 500);
        e->show();
        QTRY_COMPARE(mesajCatalog(e.get()), u"Baza oprită"_s);
        QTRY_VERIFY(!e->incarca());
        QVERIFY(e->lista().isEmpty());

        // The list stays empty after the failed load. Faults are cleared so that opening the form
        // meets no refusal, and the empty list later shows that a refused save added nothing.
        m_demo.server.clearFaults();
        QTest::mouseClick(e->findChild<QPushButton *>(u"adauga"_s), Qt::LeftButton);
        auto *form = test_fixture::dialogDeschis<kit::DialogSalvare>(e.get(), u"formularEvidenta"_s);
        QVERIFY(form);
        test_fixture::tasteaza(form->findChild<QLineEdit *>(camp), u"Sala 7"_s);
        m_demo.server.injectFault(salvare, refuz("Închis la inventar"));
        QTest::mouseClick(form->butonSalveaza(), Qt::LeftButton);
        QTRY_COMPARE(form->eroare(), u"Închis la inventar"_s);
        QVERIFY(form->isVisible());
        QCOMPARE(form->findChild<QLineEdit *>(camp)->text(), u"Sala 7"_s);
        QVERIFY(e->lista().isEmpty());
        m_demo.server.clearFaults();
        QTest::mouseClick(form->butonSalveaza(), Qt::LeftButton);
        QTRY_VERIFY(!e->incarca() && !e->lista().isEmpty());
        // One refused and one accepted save, both from the same form: it was not closed and opened
        // again between them.
        QCOMPARE(m_demo.server.count(salvare), 2);

        kit::ListaCarduri *randuri = lista_fixture::lista(e.get(), u"listaEvidenta"_s);
        QTRY_COMPARE(randuri->model()->rowCount(), e->lista().size());
        const qsizetype inainte = e->lista().size();
        m_demo.server.injectFault(stergere, refuz("Folosită de exemplare"));
        QVERIFY(lista_fixture::apasaActiune(randuri, 0, u"sterge"_s));
        raspundeCatalog(e.get(), u"stergeEvidenta"_s, true);
        QTRY_COMPARE(mesajCatalog(e.get()), u"Folosită de exemplare"_s);
        QCOMPARE(e->lista().size(), inainte);
        QCOMPARE(randuri->model()->rowCount(), inainte);
    }

    // Upload, codes issued with and without limits, a refused revocation and a failed load,
    // all through the list's rows by mouse and keys.
    void fisiereSiCoduri()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath(u"lectura.pdf"_s);
        {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 3000 bytes, so the file's row has to read 3 KB, in line with the sizes checked in
            // texte.
            f.write(QByteArray(3000, 'x'));
        }
        // The fake answers from a queue of paths. With the queue empty a choice counts as
        // cancelled, so each upload below adds its path just before the click.
        platform::FakeFileDialogs dialoguri;
        BiblioFisiereScreen ecran(2, u"Luceafărul"_s);
        ecran.setFileDialogs(&dialoguri);
        ecran.resize(700, 600);
        ecran.show();
        QTRY_VERIFY(!ecran.incarca());
        QCOMPARE(test_fixture::texte(&ecran, u"textGol"_s), QStringList{u"Niciun fișier digital."_s});
        auto *incarca = ecran.findChild<QPushButton *>(u"incarcaFisier"_s);
        QTest::mouseClick(incarca, Qt::LeftButton);   // cancelled: nothing sent
        QCOMPARE(m_demo.server.count(u"biblio_fisier_upload"_s), 0);
        dialoguri.pathAnswers << cale;
        QTest::mouseClick(incarca, Qt::LeftButton);
        QTRY_VERIFY(!ecran.urca() && ecran.fisiere().size() == 1);
        kit::ListaCarduri *lista = lista_fixture::lista(&ecran, u"listaFisiere"_s);
        QVERIFY(lista);
        QTRY_COMPARE(lista_fixture::titluri(lista), QStringList{u"lectura.pdf"_s});
        QCOMPARE(lista_fixture::subtitluri(lista), QStringList{u"PDF · 3 KB · 0 cod(uri)"_s});
        // Tab reaches the rows from the upload button.
        QVERIFY(lista_fixture::tabPana(incarca, lista->vedere()));

        // A recording past the pickers' limit is refused from its size on disk, nothing sent.
        const QString mare = dir.filePath(u"inregistrare.mp3"_s);
        {
            QFile f(mare);
            // Setting the length one byte past the limit gives the file its size without writing
            // 100 MB of content. Both figures in the message round to 100,0 MB, as the difference
            // is a single byte.
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(platform::kPickedFileLimit + 1));
        }
        dialoguri.pathAnswers << mare;
        QTest::mouseClick(incarca, Qt::LeftButton);
        QTRY_COMPARE(mesajCatalog(&ecran),
                     u"Fișierul „inregistrare.mp3” are 100,0 MB, mai mult decât se poate încărca (cel mult 100,0 MB)."_s);
        QVERIFY(!ecran.urca());
        QCOMPARE(m_demo.server.count(u"biblio_fisier_upload"_s), 1);
        QFile::remove(mare);

        // A refused upload: the button is busy meanwhile, then the server's message; the list stays.
        m_demo.server.injectFault(u"biblio_fisier_upload"_s,
                                  fault(200, R"({"success":false,"message":"Fișier prea mare"})", 400));
        dialoguri.pathAnswers << cale;
        QTest::mouseClick(incarca, Qt::LeftButton);
        QTRY_VERIFY(ecran.urca() && ecran.findChild<QWidget *>(u"progresIncarcare"_s)->isVisible());
        QVERIFY(!incarca->isEnabled());
        QTRY_VERIFY(!ecran.urca());
        QCOMPARE(mesajCatalog(&ecran), u"Fișier prea mare"_s);
        QVERIFY(!ecran.findChild<QWidget *>(u"progresIncarcare"_s)->isVisible());
        QCOMPARE(lista_fixture::titluri(lista), QStringList{u"lectura.pdf"_s});

        // A click on the file unfolds it; a failed load of its codes shows its error, not "no codes".
        _FisierTile *tile = ecran.tiles().first();
        m_demo.server.injectFault(u"biblio_coduri_acces"_s, fault(503, "ocupat"));
        lista_fixture::clic(lista, 0);
        QTRY_VERIFY(!tile->incarca() && !tile->eroare().isEmpty());
        // Three rows: the file, the heading of its codes and the error in the place where the
        // codes would be.
        QCOMPARE(lista_fixture::titluri(lista), (QStringList{u"lectura.pdf"_s, u"Coduri de acces"_s, tile->eroare()}));
        // Folded and unfolded by the keys, it tries again.
        QListView *vedere = lista->vedere();
        vedere->setFocus();
        lista->setRandCurent(0);
        QTest::keyClick(vedere, Qt::Key_Left);
        QCOMPARE(lista->model()->rowCount(), 1);
        m_demo.server.injectFault(u"biblio_coduri_acces"_s, test_fixture::raspunsLent(800));
        QTest::keyClick(vedere, Qt::Key_Right);
        // While they load: a thin bar in the codes' place, which the keys pass over.
        QTRY_VERIFY(tile->incarca() && lista->model()->rowCount() == 3);
        QVERIFY(lista->model()->rand(2).baraIncarcare);
        QCOMPARE(lista->model()->rand(2).titlu, u"Se încarcă codurile…"_s);
        QVERIFY(vedere->visualRect(lista->model()->index(2)).height() <= 16);
        // The bar is the last row and can't be made current, so Down from the heading has nowhere
        // to go and the current row stays 1.
        lista->setRandCurent(1);
        QTest::keyClick(vedere, Qt::Key_Down);
        QCOMPARE(lista->randCurent(), 1);
        QTRY_VERIFY(!tile->incarca() && tile->coduri().has_value());
        QCOMPARE(lista_fixture::titluri(lista).last(), u"Niciun cod. Emite unul pentru a da acces unui cititor."_s);
        QVERIFY(!lista->model()->rand(2).baraIncarcare);
        // Once loaded, the codes are kept: folding and unfolding again must send no request,
        // whereas after the failure above unfolding did.
        const int incarcari = m_demo.server.count(u"biblio_coduri_acces"_s);
        QTest::keyClick(vedere, Qt::Key_Left);
        QTest::keyClick(vedere, Qt::Key_Right);
        QCOMPARE(m_demo.server.count(u"biblio_coduri_acces"_s), incarcari);

        // Enter on the codes' heading opens the issue dialog; its fields are typed into.
        const auto emite = [&](const QString &zile, const QString &durata, const QString &maxim) {
            vedere->setFocus();
            lista->setRandCurent(0);
            QTest::keyClick(vedere, Qt::Key_Down);
            QCOMPARE(lista->randCurent(), 1);
            QTest::keyClick(vedere, Qt::Key_Return);
            auto *d = test_fixture::dialogDeschis(&ecran, u"emiteCodDialog"_s);
            QVERIFY(d);
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"zile"_s), zile);
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"durata"_s), durata);
            test_fixture::tasteaza(d->findChild<QLineEdit *>(u"maxAccesari"_s), maxim);
            QTest::mouseClick(d->findChild<QPushButton *>(u"emite"_s), Qt::LeftButton);
        };
        // A mistyped figure is marked and issues nothing; a word, a decimal or nothing sends
        // the defaults.
        emite(u"3z"_s, u""_s, u"1O"_s);
        auto *dialogCod = test_fixture::dialogDeschis(&ecran, u"emiteCodDialog"_s);
        QVERIFY(dialogCod && dialogCod->isVisible());
        QCOMPARE(test_fixture::ultimulSnack(dialogCod), u"Valabil (zile): „3z” pare un număr tastat greșit."_s);
        QVERIFY(dialogCod->findChild<QLabel *>(u"maxAccesari_eroare"_s)->isVisible());
        QCOMPARE(m_demo.server.count(u"biblio_cod_acces_nou"_s), 0);
        test_fixture::tasteaza(dialogCod->findChild<QLineEdit *>(u"zile"_s), u"abc"_s);
        test_fixture::tasteaza(dialogCod->findChild<QLineEdit *>(u"durata"_s), u"2.5"_s);
        test_fixture::tasteaza(dialogCod->findChild<QLineEdit *>(u"maxAccesari"_s), QString());
        QTest::mouseClick(dialogCod->findChild<QPushButton *>(u"emite"_s), Qt::LeftButton);
        QTRY_COMPARE(tile->coduri()->size(), 1);
        QJsonObject corp = m_demo.server.last(u"biblio_cod_acces_nou"_s).json.toObject();
        // A word in the days field falls back to 7. The decimal minutes and the blank maximum have
        // no default to send, so their keys must be missing from the body.
        QCOMPARE(corp.value(u"zile_valabil"_s).toInt(), 7);
        QVERIFY(!corp.contains(u"durata_min"_s) && !corp.contains(u"max_accesari"_s));
        QTRY_VERIFY(mesajCatalog(&ecran).startsWith(u"Cod emis: "_s));
        emite(u" 3 "_s, u"45"_s, u"0"_s);
        QTRY_COMPARE(tile->coduri()->size(), 2);
        corp = m_demo.server.last(u"biblio_cod_acces_nou"_s).json.toObject();
        QCOMPARE(corp.value(u"zile_valabil"_s).toInt(), 3);
        QCOMPARE(corp.value(u"durata_min"_s).toInt(), 45);
        // A typed 0 is a value and is sent as 0, unlike the blank field above, which leaves the
        // key out. The line then reads 0/0.
        QCOMPARE(corp.value(u"max_accesari"_s).toInt(), 0);
        // The file, its heading and two codes make four rows, so the codes start at row 2, which
        // is why the titles are compared from there.
        QTRY_COMPARE(lista->model()->rowCount(), 4);
        QCOMPARE(lista_fixture::titluri(lista).mid(2), (QStringList{json::text(tile->coduri()->at(0), u"cod"),
                                                                    json::text(tile->coduri()->at(1), u"cod")}));
        // The codes in the fixed-pitch face, the heading not.
        QVERIFY(lista->model()->rand(2).titluFix && lista->model()->rand(3).titluFix);
        QVERIFY(!lista->model()->rand(1).titluFix);
        // Three days counted from the server's day, 2026-01-10, give 2026-01-13.
        QCOMPARE(lista_fixture::subtitluri(lista).last(), u"valabil până 2026-01-13 · 0/0 accesări · 45 min"_s);
        // Cancelling the dialog sends nothing.
        const int emise = m_demo.server.count(u"biblio_cod_acces_nou"_s);
        QVERIFY(lista_fixture::apasaActiune(lista, 1, u"emite"_s));
        QDialog *anulat = test_fixture::dialogDeschis(&ecran, u"emiteCodDialog"_s);
        QVERIFY(anulat);
        QTest::mouseClick(anulat->findChild<QPushButton *>(u"renunta"_s), Qt::LeftButton);
        QTRY_VERIFY(!anulat->isVisible());
        QCOMPARE(m_demo.server.count(u"biblio_cod_acces_nou"_s), emise);

        // A refused revocation by the row's menu keeps the code; its close button revokes it.
        m_demo.server.injectFault(u"biblio_cod_acces_revoke"_s, fault(200, R"({"success":false,"message":"Nu se poate"})"));
        QVERIFY(lista_fixture::dinMeniu(lista, 2, u"Revocă"_s));
        QTRY_COMPARE(mesajCatalog(&ecran), u"Nu se poate"_s);
        QCOMPARE(tile->coduri()->size(), 2);
        const int revocari = m_demo.server.count(u"biblio_cod_acces_revoke"_s);
        QVERIFY(lista_fixture::apasaActiune(lista, 2, u"revoca"_s));
        QTRY_COMPARE(tile->coduri()->size(), 1);
        QCOMPARE(m_demo.server.count(u"biblio_cod_acces_revoke"_s), revocari + 1);
        QTRY_COMPARE(lista->model()->rowCount(), 3);
        saveScreenshot(&ecran, u"biblioteca_fisiere"_s);

        // A code is issued with the dialog open: held while the stand-in holds the reply, the
        // values kept under a refusal or an HTTP error, and issued once accepted.
        for (const test_fixture::Raspuns r :
             {test_fixture::Raspuns::Acceptat, test_fixture::Raspuns::Refuzat, test_fixture::Raspuns::Http500}) {
            const qsizetype coduri = tile->coduri()->size();
            QVERIFY(lista_fixture::apasaActiune(lista, 1, u"emite"_s));
            // The dialog may be deleted once the code is issued, so it is held through a guarded
            // pointer.
            QPointer<QDialog> d = test_fixture::dialogDeschis(&ecran, u"emiteCodDialog"_s);
            QVERIFY(d);
            auto *zile = d->findChild<QLineEdit *>(u"zile"_s);
            test_fixture::tasteaza(zile, u"5"_s);
            test_fixture::salveazaTinut(m_demo.server, d, zile, u"biblio_cod_acces_nou"_s, r, [&] {
                QTest::mouseClick(d->findChild<QPushButton *>(u"emite"_s), Qt::LeftButton);
            });
            // A failed check inside the helper returns only from the helper, so the slot has to
            // look at the result itself before it goes on.
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(m_demo.server.last(u"biblio_cod_acces_nou"_s).json.toObject().value(u"zile_valabil"_s).toInt(), 5);
            // In each of the three cases the list grows by exactly one: a refusal or HTTP error
            // adds nothing, and the accepted attempt that follows adds the code.
            QTRY_COMPARE(tile->coduri()->size(), coduri + 1);
            QTRY_VERIFY(mesajCatalog(&ecran).startsWith(u"Cod emis: "_s));
        }

        // The file's delete button asks first; a refusal leaves the list, a yes empties it.
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"sterge"_s));
        raspundeCatalog(&ecran, u"stergeFisierDialog"_s, false);
        QCOMPARE(m_demo.server.count(u"biblio_fisier_del"_s), 0);
        m_demo.server.injectFault(u"biblio_fisier_del"_s, fault(200, R"({"success":false,"message":"Fișier în uz"})"));
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"sterge"_s));
        raspundeCatalog(&ecran, u"stergeFisierDialog"_s, true);
        QTRY_COMPARE(mesajCatalog(&ecran), u"Fișier în uz"_s);
        QCOMPARE(ecran.fisiere().size(), 1);
        QVERIFY(lista_fixture::apasaActiune(lista, 0, u"sterge"_s));
        raspundeCatalog(&ecran, u"stergeFisierDialog"_s, true);
        // Deleting the file reloads the list, so the empty text from the start of the slot must be
        // back.
        QTRY_VERIFY(!ecran.incarca() && ecran.fisiere().isEmpty());
        QTRY_COMPARE(test_fixture::texte(&ecran, u"textGol"_s), QStringList{u"Niciun fișier digital."_s});
    }

    // Another unit's records are refused with 403 and a message.
    void altaUnitate()
    {
        ApiBiblioteca &api = ApiService::instance();
        QCOMPARE(mesajRefuzCatalog(api.biblioTitluGet(9001)), u"Înregistrarea aparține altei unități."_s);
        QCOMPARE(mesajRefuzCatalog(api.biblioCoduriAcces(9401)), u"Înregistrarea aparține altei unități."_s);
        // Shows that the refusal came from a request that reached the server and was not decided
        // on the client.
        QCOMPARE(m_demo.server.requests().last().action, u"biblio_coduri_acces"_s);
        // The title is one the unit may use; only the location belongs to another. The server must
        // check the ids a record refers to, not just the record's own.
        QJsonObject copie{{u"id_titlu"_s, 1}, {u"inventar"_s, u""_s}, {u"id_locatie"_s, 9301}};
        QCOMPARE(mesajRefuzCatalog(api.biblioExemplarSave(copie)), u"Înregistrarea aparține altei unități."_s);
        QCOMPARE(mesajRefuzCatalog(api.biblioGestiuneSave(QJsonObject{{u"id_gestiune"_s, 9201}, {u"gestiune"_s, u"X"_s}})),
                 u"Înregistrarea aparține altei unități."_s);
        // The helper takes a QCoro task, so the result of this call goes through finishedTask
        // first.
        QCOMPARE(mesajRefuzCatalog(finishedTask(api.biblioFisierDel(9401))), u"Înregistrarea aparține altei unități."_s);
    }
};

// With the widgets module this creates the QApplication that the screens need and then runs the
// slots. The class is declared in a source file, so its generated meta-object code has to be
// included below.
QTEST_MAIN(TstBiblioCatalog)
#include "tst_biblio_catalog.moc"
