/*
 * Checks the texts and decisions behind an entry's detail view, the attachment check and the
 * printout, calling the registru functions directly with no server or session. Each test function
 * reads its rows from the _data function of the same name, fetching columns by name. Absence is
 * written in the tables as an invalid QVariant, an invalid QDate or an empty text, and the test
 * bodies translate it to or from std::optional. For attachments and printouts the expected
 * Romanian messages are part of the contract and are compared in full.
 */
#include "core/registru/registru_detaliu.h"
#include "models/registru_modele.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

using registru::CererePrintare;
using registru::ModPrintare;

// Lets the enum be stored in a test table, where addColumn and QFETCH go through Qt's metatype
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(registru::ModPrintare)

// The rules of the entry's detail, the attachment check and the printout's range.
class TestRegistruDetaliu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void historyLines_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("inainte"); // empty: no second line
        // The JSON names destinatar first, but the line must read Emitent, Data emitent,
        // Destinatar: the order comes from the function's own table of fields. Dates change from
        // 2026-03-01 to 01-03-2026, and the seconds of the timestamp are dropped.
        QTest::newRow("listed action, old values in table order, dates shown")
            << QByteArray(R"({"actiune":"modificare","la":"2026-03-04 09:05:00","cine":"Popescu Maria",
                 "date_vechi":{"destinatar":"Primăria","emitent":"ISJ","data_emitent":"2026-03-01"}})")
            << u"Modificat · 04-03-2026 09:05 · Popescu Maria"_s
            << u"Înainte: Emitent: ISJ; Data emitent: 01-03-2026; Destinatar: Primăria"_s;
        // Of the four old values just nr_de_conexare survives: two are blank and id_users has no
        // label. An empty name is shown as a dash.
        QTest::newRow("completion, blanks and unknown keys skipped")
            << QByteArray(R"({"actiune":"completare","la":"2026-03-04 09:05:00","cine":"",
                 "date_vechi":{"emitent":"   ","numar_emitent":"","id_users":"3","nr_de_conexare":"D-2"}})")
            << u"Completat (era rezervat) · 04-03-2026 09:05 · —"_s << u"Înainte: Conexare: D-2"_s;
        // When no value survives, the whole second line is absent, not left as a bare "Înainte:".
        QTest::newRow("only blanks: no second line")
            << QByteArray(R"({"actiune":"anulare","la":"2026-03-04 09:05:00","cine":"X","date_vechi":{"emitent":" "}})")
            << u"Anulat · 04-03-2026 09:05 · X"_s << QString();
        // An action without a label of its own is shown unchanged, and a date sent without a time
        // gets no time added.
        QTest::newRow("unlisted action as sent")
            << QByteArray(R"({"actiune":"Rezervare","la":"2026-03-04","cine":"X"})") << u"Rezervare · 04-03-2026 · X"_s
            << QString();
        QTest::newRow("reactivation, list value kept as sent")
            << QByteArray(R"({"actiune":"reactivare","la":"2026-03-04 10:00:00","cine":"X","date_vechi":{"compartmentul":"Secretariat","modul_de_rezolvare":"Clasat"}})")
            << u"Reactivat · 04-03-2026 10:00 · X"_s << u"Înainte: Compartiment: Secretariat; Mod rezolvare: Clasat"_s;
    }
    void historyLines()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, titlu);
        QFETCH(QString, inainte);
        const registru::LiniiIstoric l = registru::liniiIstoric(IstoricDocument::fromJson(QJsonDocument::fromJson(json).object()));
        QCOMPARE(l.titlu, titlu);
        QCOMPARE(l.inainte.value_or(QString()), inainte);
        // The line above cannot tell a missing second line from an empty one, since value_or makes
        // them equal; this check does.
        QCOMPARE(l.inainte.has_value(), !inainte.isEmpty());
    }

    void cancellationReason_data()
    {
        QTest::addColumn<QVariant>("ales"); // invalid: nothing chosen; "": "Alt motiv"
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QVariant>("motiv");
        // Typed text counts for nothing until a reason has been chosen.
        QTest::newRow("nothing chosen") << QVariant() << u"ceva"_s << QVariant();
        QTest::newRow("listed reason, text ignored") << QVariant(u"Document retras"_s) << u"altceva"_s
                                                     << QVariant(u"Document retras"_s);
        // An empty choice means that the reason is the typed text, trimmed. If just blanks remain,
        // as in the next row, there is no reason at all.
        QTest::newRow("other reason trimmed") << QVariant(u""_s) << u"  dublură  "_s << QVariant(u"dublură"_s);
        QTest::newRow("other reason of blanks") << QVariant(u""_s) << u"   "_s << QVariant();
    }
    void cancellationReason()
    {
        QFETCH(QVariant, ales);
        QFETCH(QString, scris);
        QFETCH(QVariant, motiv);
        // Keeps "nothing chosen" apart from the empty choice: a QVariant holding "" is valid and
        // becomes an optional with an empty string, not nullopt.
        const std::optional<QString> a = ales.isValid() ? std::optional(ales.toString()) : std::nullopt;
        const std::optional<QString> m = registru::motivAles(a, scris);
        QCOMPARE(m.has_value(), motiv.isValid());
        if (m)
            QCOMPARE(*m, motiv.toString());
    }

    void attachmentCheck_data()
    {
        QTest::addColumn<int>("mb");
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<QByteArray>("inceput");
        QTest::addColumn<bool>("acceptat");
        QTest::addColumn<QString>("stare");
        QTest::addColumn<QString>("textMarime");
        QTest::addColumn<int>("umplere"); // per thousand
        const QString prea = u"Depășește limita de 5 MB cu 0,01 MB și nu poate fi trimis. Alegeți un PDF mai mic — "
                             u"de exemplu scanat la 150–200 dpi sau în alb-negru."_s;
        const QString nuPdf = u"Fișierul ales nu este un document PDF. Alegeți un PDF."_s;
        // One MB counts as 1,024,000 bytes here, so 5 MB is 5,120,000, and a file of exactly that
        // size is accepted.
        QTest::newRow("exactly the limit") << 5 << qint64(5120000) << QByteArray("%PDF-") << true
                                           << u"Se încadrează în limita de 5 MB."_s << u"5,00 MB din 5 MB"_s << 1000;
        // Sizes are rounded up to hundredths: 5,120,001 bytes read as 5,01 MB and the excess of
        // one byte as 0,01 MB. A refused file thus does not appear to be exactly at the limit.
        QTest::newRow("one byte over") << 5 << qint64(5120001) << QByteArray("%PDF-") << false << prea
                                       << u"5,01 MB din 5 MB"_s << 1000;
        QTest::newRow("half") << 5 << qint64(2560000) << QByteArray("%PDF-1.7") << true
                              << u"Se încadrează în limita de 5 MB."_s << u"2,50 MB din 5 MB"_s << 500;
        // The first bytes decide, not the file name. The fill is 1000 / 5,120,000, about 0.2 per
        // thousand, which rounds to 0 even though the size text shows 0,01 MB.
        QTest::newRow("renamed image, small") << 5 << qint64(1000) << QByteArray("\x89PNG\r") << false << nuPdf
                                              << u"0,01 MB din 5 MB"_s << 0;
        // The signature needs all five bytes of "%PDF-"; four are not enough.
        QTest::newRow("too short to be a pdf") << 5 << qint64(4) << QByteArray("%PDF") << false << nuPdf
                                               << u"0,01 MB din 5 MB"_s << 0;
        // The wrong type is reported ahead of the size, as a smaller file of that type would be
        // refused as well. The fill stops at 1000 although 9,000,000 bytes are about 1.76 times
        // the limit.
        QTest::newRow("not a pdf and too big") << 5 << qint64(9000000) << QByteArray("GIF89") << false << nuPdf
                                               << u"8,79 MB din 5 MB"_s << 1000;
        // A limit of 0 refuses the file and shows a full bar, so the fill must cope with a zero
        // divisor.
        QTest::newRow("no limit in the session") << 0 << qint64(10) << QByteArray("%PDF-") << false
                                                 << u"Depășește limita de 0 MB cu 0,01 MB și nu poate fi trimis. Alegeți un PDF mai mic — "
                                                    u"de exemplu scanat la 150–200 dpi sau în alb-negru."_s
                                                 << u"0,01 MB din 0 MB"_s << 1000;
    }
    void attachmentCheck()
    {
        QFETCH(int, mb);
        QFETCH(qint64, marime);
        QFETCH(QByteArray, inceput);
        QFETCH(bool, acceptat);
        QFETCH(QString, stare);
        QFETCH(QString, textMarime);
        QFETCH(int, umplere);
        // These three fields are the whole input; the verdict, both texts and the fill are worked
        // out from them.
        registru::VerificareAtasare v;
        v.mb = mb;
        v.marime = marime;
        v.estePdf = registru::incepeCuPdf(inceput);
        QCOMPARE(v.acceptat(), acceptat);
        QCOMPARE(v.textStare(), stare);
        QCOMPARE(v.textMarime(), textMarime);
        // The fill is a fraction, so half the limit is 0.5 and becomes 500. Comparing rounded
        // whole numbers avoids exact floating-point equality.
        QCOMPARE(qRound(v.umplere() * 1000), umplere);
    }

    void printFilters_data()
    {
        QTest::addColumn<ModPrintare>("mod");
        QTest::addColumn<QDate>("deLa");   // invalid: none
        QTest::addColumn<QDate>("panaLa");
        QTest::addColumn<QString>("nrDeLa");
        QTest::addColumn<QString>("nrPanaLa");
        QTest::addColumn<QByteArray>("filtre"); // empty: refused
        QTest::addColumn<QString>("rezultat");  // the base name, or the refusal
        // One message covers all refusals in number mode: a wrong order, letters, an empty field
        // or a decimal.
        const QString numere = u"Scrieți numărul de început și pe cel de sfârșit (primul mai mic)."_s;
        const QDate sep(2025, 9, 1);
        const QDate dec(2025, 12, 31);
        QTest::newRow("whole year") << ModPrintare::Tot << QDate() << QDate() << QString() << QString()
                                    << QByteArray(R"({"id_anul":4})") << u"registru_2025"_s;
        // The mode decides which fields count: leftover dates and numbers reach neither the filter
        // nor the file name.
        QTest::newRow("dates left from another mode are not sent")
            << ModPrintare::Tot << sep << dec << u"10"_s << u"25"_s << QByteArray(R"({"id_anul":4})") << u"registru_2025"_s;
        // The filter carries dates as year-month-day, while the file name uses day-month-year.
        QTest::newRow("two dates") << ModPrintare::Date << sep << dec << QString() << QString()
                                   << QByteArray(R"({"id_anul":4,"de_la":"2025-09-01","pana_la":"2025-12-31"})")
                                   << u"registru_2025_01-09-2025_31-12-2025"_s;
        // Reversed dates go through as chosen, unlike reversed numbers, which are refused further
        // down.
        QTest::newRow("dates sent as chosen, reversed") << ModPrintare::Date << dec << sep << QString() << QString()
                                                        << QByteArray(R"({"id_anul":4,"de_la":"2025-12-31","pana_la":"2025-09-01"})")
                                                        << u"registru_2025_31-12-2025_01-09-2025"_s;
        QTest::newRow("one date missing") << ModPrintare::Date << sep << QDate() << QString() << QString() << QByteArray()
                                          << u"Alegeți ambele date."_s;
        // The spaces around 10 are dropped, and the filter holds JSON numbers, not texts.
        QTest::newRow("numbers") << ModPrintare::Numere << QDate() << QDate() << u" 10 "_s << u"25"_s
                                 << QByteArray(R"({"id_anul":4,"nr_de_la":10,"nr_pana_la":25})") << u"registru_2025_nr_10_25"_s;
        // Equal ends are allowed and print a single number; just a start above the end is refused.
        QTest::newRow("equal numbers") << ModPrintare::Numere << QDate() << QDate() << u"10"_s << u"10"_s
                                       << QByteArray(R"({"id_anul":4,"nr_de_la":10,"nr_pana_la":10})")
                                       << u"registru_2025_nr_10_10"_s;
        QTest::newRow("start above end") << ModPrintare::Numere << QDate() << QDate() << u"25"_s << u"10"_s << QByteArray()
                                         << numere;
        QTest::newRow("letters") << ModPrintare::Numere << QDate() << QDate() << u"12a"_s << u"20"_s << QByteArray() << numere;
        QTest::newRow("empty field") << ModPrintare::Numere << QDate() << QDate() << u"1"_s << u""_s << QByteArray() << numere;
        QTest::newRow("decimal") << ModPrintare::Numere << QDate() << QDate() << u"1"_s << u"2,5"_s << QByteArray() << numere;
    }
    // Each number field marks what the printout would refuse for it, as it is typed; the
    // order of the two numbers is the printout's own check.
    void printNumberTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("whole") << u" 10 "_s << QString();
        // An empty field gets no mark while typing, though the printout itself refuses it, as the
        // "empty field" row of printFilters shows.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("letter") << u"12a"_s << u"„12a” nu este un număr întreg."_s;
        QTest::newRow("decimal comma") << u"2,5"_s << u"„2,5” nu este un număr întreg."_s;
        // A minus sign is still a whole number, so -3 is not marked.
        QTest::newRow("negative, as the printout takes it") << u"-3"_s << QString();
    }
    void printNumberTyped()
    {
        QFETCH(QString, text);
        QFETCH(QString, motiv);
        QCOMPARE(registru::motivNumarPrintare(text), motiv);
        CererePrintare c;
        c.mod = ModPrintare::Numere;
        c.nrDeLa = text;
        // A valid end number, so that a refusal below can come from the start number alone.
        c.nrPanaLa = u"20"_s;
        // Checked in one direction: a marked text must be refused by the printout. The reverse
        // does not hold, because an empty field is unmarked and yet refused.
        if (!motiv.isEmpty())
            QVERIFY(!registru::filtrePrintare(c).filtre);
    }

    void printFilters()
    {
        QFETCH(ModPrintare, mod);
        QFETCH(QDate, deLa);
        QFETCH(QDate, panaLa);
        QFETCH(QString, nrDeLa);
        QFETCH(QString, nrPanaLa);
        QFETCH(QByteArray, filtre);
        QFETCH(QString, rezultat);
        CererePrintare c;
        c.mod = mod;
        // Matches the "id_anul":4 expected in the rows.
        c.idAnul = 4;
        // An invalid QDate in the table stands for a date not chosen, which the request expresses
        // as nullopt.
        c.deLa = deLa.isValid() ? std::optional(deLa) : std::nullopt;
        c.panaLa = panaLa.isValid() ? std::optional(panaLa) : std::nullopt;
        c.nrDeLa = nrDeLa;
        c.nrPanaLa = nrPanaLa;
        const registru::RezultatFiltre r = registru::filtrePrintare(c);
        QCOMPARE(r.filtre.has_value(), !filtre.isEmpty());
        if (r.filtre) {
            // Compared as JSON objects, so the order of keys in the rows does not matter.
            QCOMPARE(r.filtre->filtre, QJsonDocument::fromJson(filtre).object());
            // The suffix holds the part after the year: for 10 to 25 the full name is
            // registru_2025_nr_10_25, and for a whole year nothing is added.
            QCOMPARE(registru::numeBazaPrintare(2025, r.filtre->sufix), rezultat);
        } else {
            // In refused rows the same column holds the message to be shown.
            QCOMPARE(r.refuz, rezultat);
        }
    }
};

// Supplies a main of its own, so this test is built as a separate program from the administration
// tests.
QTEST_MAIN(TestRegistruDetaliu)
#include "tst_registru_detaliu.moc"
