/*
 * Composes the list of teachers per class from hand-made JSON records and reads the laid-out pages
 * back as text, so no finished PDF has to be parsed. Records go through laCadre, which fixes the
 * school year, the school name and the clock, and the tests then search the page texts of the
 * DocCadre it returns. The expected footers and totals therefore rest on those fixed values and on
 * the exact number of records in each fixture.
 */
#include "platform/pdf/pdf_document.h"
#include "services/cadre_la_clase_pdf_service.h"
#include "support/sample_file.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One record as the service receives it. The CNP is the same for everybody, so it serves as a text
// to search for and not as an identity. The defaults describe an active teacher who is not the
// diriginte, in a class of 20.
QJsonObject randCadru(int idClasa, const QString &clasa, const QString &nume, int diriginte = 0, int valid = 1,
                      int elevi = 20)
{
    return {{u"id_clasa"_s, idClasa}, {u"denumire_reala"_s, clasa}, {u"denumire_afisata"_s, QString(clasa + u" (afișată)"_s)},
            {u"nr_elevi"_s, elevi}, {u"nume_prenume"_s, nume}, {u"cnp"_s, u"1750314041014"_s},
            {u"e_diriginte"_s, diriginte}, {u"valid"_s, valid}, {u"discipline_folosite"_s, u"Matematică"_s},
            {u"discipline_definite"_s, u"Matematică;Fizică"_s}};
}

// A class of `n` teachers, enough for several pages when n is large.
QJsonArray clasaMare(int idClasa, const QString &clasa, int n)
{
    QJsonArray a;
    // Names count from 1 and only the first teacher is the diriginte: n = 60 gives Profesor1 to
    // Profesor60.
    for (int i = 0; i < n; ++i)
        a.append(randCadru(idClasa, clasa, u"Profesor%1 Nume"_s.arg(i + 1), i == 0 ? 1 : 0));
    return a;
}

struct DocCadre
{
    pdf::LayoutInfo info;
    // Pages count from 1. Line breaks become spaces, so an expected phrase matches even where the
    // layout wrapped it.
    QString text(int pagina) const { return info.pageText(pagina).replace(u'\n', u' '); }
    QString tot() const
    {
        QString t;
        for (int p = 1; p <= info.pageCount; ++p)
            t += text(p) + u' ';
        // The space added after each page keeps its last word from fusing with the first word of
        // the next.
        return t;
    }
};

// Lays out the list with a fixed clock, which the footer prints as "02.03.2026 09:05". The
// defaults show the CNP, keep inactive records and give each class its own page.
DocCadre laCadre(const QJsonArray &randuri, bool cuCnp = true, bool doarValide = false, bool paginaNoua = true)
{
    pdf::Document doc;
    doc.setFonts(pdf::Fonts::roboto());
    CadreLaClasePdfService::compune(doc, cuCnp, u"2025/2026"_s, doarValide, paginaNoua, randuri, u"Școala Demo"_s,
                                    QDateTime(QDate(2026, 3, 2), QTime(9, 5)));
    return {doc.layout(pdf::Document::Record::Items)};
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data supplies the rows for
// the one named without that ending.
class TstCadreLaClasePdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void disciplinesCell_data()
    {
        QTest::addColumn<QString>("folosite");
        QTest::addColumn<QString>("definite");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("aDoua");
        // The used list splits into three pieces; the blank one is dropped and the others are
        // trimmed. Chimie is the only defined subject not used, so it alone goes to the second
        // line, after "alte".
        QTest::newRow("blanks and empty pieces") << u" Matematică; ;Fizică "_s << u"Matematică;Fizică;Chimie"_s
                                                 << u"Matematică, Fizică"_s << u"alte discipline definite: Chimie"_s;
        QTest::newRow("nothing used") << u""_s << u"Chimie"_s << u"— nicio notă încă la această clasă —"_s
                                      << u"definite: Chimie"_s;
        // The first line keeps the order of the used list, and with nothing left over the second
        // line is empty.
        QTest::newRow("used are all defined") << u"Fizică;Chimie"_s << u"Chimie;Fizică"_s << u"Fizică, Chimie"_s << u""_s;
        // A list of separators and blanks counts as no definition at all.
        QTest::newRow("none defined") << u"Istorie"_s << u" ; "_s << u"Istorie"_s << u"definite: (niciuna în aplicație)"_s;
    }
    void disciplinesCell()
    {
        QFETCH(QString, folosite);
        QFETCH(QString, definite);
        QFETCH(QString, prima);
        QFETCH(QString, aDoua);
        const auto [a, b] = CadreLaClasePdfService::celulaDiscipline(folosite, definite);
        QCOMPARE(a, prima);
        QCOMPARE(b, aDoua);
    }

    // Classes in the order first met, a record without a class id in class 0, the bar's counts.
    void groupsByClassInFirstOrder()
    {
        // Class 12 comes before class 11, so sorting by id would fail the page checks below. Popa
        // and Marin are split by another class and must still be grouped on one page.
        QJsonArray r{randCadru(12, u"a VI-a A"_s, u"Popa Ion"_s, 1), randCadru(11, u"a V-a A"_s, u"Dumitru Elena"_s, 0, 1, 0),
                     randCadru(12, u"a VI-a A"_s, u"Marin Ana"_s)};
        QJsonObject faraClasa = randCadru(0, u""_s, u"Vlad Gheorghe"_s);
        faraClasa.remove(u"id_clasa"_s);
        // This name stands only in denumire_afisata, so finding it in the heading on page 3 shows
        // which field is printed.
        faraClasa.insert(u"denumire_afisata"_s, u"Cerc de șah"_s);
        r.append(faraClasa);
        const DocCadre doc = laCadre(r);
        QCOMPARE(doc.info.pageCount, 3);
        QVERIFY(doc.text(1).contains(u"Clasa a VI-a A"_s));
        QVERIFY(doc.text(1).contains(u"Diriginte: Popa Ion   ·   20 elevi   ·   2 cadre"_s));
        // Zero pupils leave a gap between the two separators instead of "0 elevi", and a missing
        // diriginte prints a dash.
        QVERIFY(doc.text(2).contains(u"Diriginte: —   ·      ·   1 cadre"_s));
        QVERIFY(doc.text(3).contains(u"Clasa Cerc de șah"_s));
        QVERIFY(doc.text(1).contains(u"Secretar,"_s));
        QVERIFY(doc.text(1).contains(u"Diriginte (am luat la cunoștință),"_s));
    }

    void cnpColumnFollowsTheOption()
    {
        const QJsonArray r{randCadru(11, u"a V-a A"_s, u"Popa Ion"_s)};
        const DocCadre cu = laCadre(r, true);
        QVERIFY(cu.text(1).contains(u"1750314041014"_s));
        QVERIFY(!cu.text(1).contains(u"variantă fără CNP"_s));
        const DocCadre fara = laCadre(r, false);
        QVERIFY(!fara.text(1).contains(u"1750314041014"_s));
        // The trailing space matters: the note "(variantă fără CNP)" has a bracket after CNP, so
        // it doesn't trip this check.
        QVERIFY(!fara.text(1).contains(u"CNP "_s));
        QVERIFY(fara.text(1).contains(u"(variantă fără CNP)"_s));
    }

    void onlyValidDropsInactiveAccess()
    {
        // Class 11 has one active and one inactive teacher. Dropping the latter lowers the
        // associations from 3 to 2 while both classes remain.
        const QJsonArray r{randCadru(11, u"a V-a A"_s, u"Popa Ion"_s, 1), randCadru(11, u"a V-a A"_s, u"Marin Ana"_s, 0, 0),
                           randCadru(12, u"a VI-a A"_s, u"Vlad Ion"_s, 0, 1)};
        const DocCadre toate = laCadre(r, true, false, false);
        QVERIFY(toate.tot().contains(u"acces inactiv"_s));
        // The search is case-sensitive, so a "Diriginte" with a capital cannot satisfy it.
        QVERIFY(toate.tot().contains(u"diriginte"_s));
        QVERIFY(toate.tot().contains(u"Total: 2 clase, 3 asocieri cadru-clasă."_s));
        const DocCadre valide = laCadre(r, true, true, false);
        QVERIFY(!valide.tot().contains(u"acces inactiv"_s));
        QVERIFY(valide.tot().contains(u"Total: 2 clase, 2 asocieri cadru-clasă."_s));
        QVERIFY(valide.tot().contains(u"Director,"_s));
    }

    void nothingToListIsOnePageWithoutFooter()
    {
        const QJsonArray inactive{randCadru(11, u"a V-a A"_s, u"Marin Ana"_s, 0, 0)};
        // The only record is inactive and the filter is on, so it must end in the same page as an
        // empty array.
        for (const QJsonArray &r : {QJsonArray(), inactive}) {
            const DocCadre doc = laCadre(r, true, true, true);
            QCOMPARE(doc.info.pageCount, 1);
            QVERIFY(doc.text(1).contains(u"Nu există cadre asociate la clase pentru anul selectat."_s));
            QVERIFY(!doc.text(1).contains(u"Pagina"_s));
        }
    }

    // The header stands on every page of a class in the paged layout and only on the first
    // page otherwise; the footer counts the pages of the whole document in both.
    void pagesAndHeadersInBothLayouts_data()
    {
        QTest::addColumn<bool>("paginaNoua");
        QTest::newRow("a flow per class") << true;
        QTest::newRow("one flow") << false;
    }
    void pagesAndHeadersInBothLayouts()
    {
        QFETCH(bool, paginaNoua);
        // Sixty rows must run past page 2: the check below that page 2 has no table heading would
        // otherwise meet the second class's heading there.
        QJsonArray r = clasaMare(11, u"a V-a A"_s, 60);
        for (const QJsonValue &v : clasaMare(12, u"a VI-a A"_s, 3))
            r.append(v);
        const DocCadre doc = laCadre(r, true, false, paginaNoua);
        QVERIFY(doc.info.pageCount >= 3);
        // The sample is for looking at only; genereaza takes no time argument, so its footer isn't
        // compared with the fixed clock.
        if (paginaNoua)
            saveSample(u"veridan_cadre_la_clase.pdf"_s,
                       CadreLaClasePdfService::genereaza(true, u"2025/2026"_s, false, true, r, u"Școala Demo"_s));
        int cuAntet = 0;
        for (int p = 1; p <= doc.info.pageCount; ++p) {
            if (doc.text(p).contains(u"CADRELE DIDACTICE CARE PREDAU LA CLASĂ"_s))
                ++cuAntet;
            QVERIFY2(doc.text(p).contains(u"Generat din VERIDAN3 la 02.03.2026 09:05   ·   Pagina %1 / %2"_s.arg(p).arg(
                         doc.info.pageCount)),
                     qPrintable(doc.text(p)));
        }
        QCOMPARE(cuAntet, paginaNoua ? doc.info.pageCount : 1);
        // A table has one heading row: a class's continued pages go on with its rows alone.
        QCOMPARE(doc.tot().count(u"Cadrul didactic"_s), 2);
        QVERIFY(!doc.text(2).contains(u"Cadrul didactic"_s));
        // The second class starts a page of its own only in the paged layout.
        int paginaClasei2 = 0;
        for (int p = 1; p <= doc.info.pageCount; ++p)
            if (doc.text(p).contains(u"Clasa a VI-a A"_s))
                paginaClasei2 = p;
        // In the one flow both classes may share a page, so the condition binds only the paged
        // layout.
        QVERIFY(!doc.text(paginaClasei2).contains(u"Profesor60"_s) || !paginaNoua);
    }
};

QTEST_MAIN(TstCadreLaClasePdf)
#include "tst_cadre_la_clase_pdf.moc"
