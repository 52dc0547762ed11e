#include "platform/pdf/pdf_document.h"
#include "services/gen_orar_pdf_service.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QJsonObject oraPdf(const QString &zi, int ora, const QString &disc, const QString &cnp, const QString &prof,
                   const QString &sapt = u"toate"_s)
{
    return {{u"ziua"_s, zi},
            {u"ordine_ora"_s, ora},
            {u"ora_start"_s, u"%1:00:00"_s.arg(7 + ora, 2, 10, QChar(u'0'))},
            {u"ora_stop"_s, u"%1:50:00"_s.arg(7 + ora, 2, 10, QChar(u'0'))},
            {u"denumire_disciplina"_s, disc},
            {u"cnp_profesor"_s, cnp},
            {u"nume_profesor"_s, prof},
            {u"saptamana"_s, sapt}};
}

QJsonObject clasaPdf(int id, const QString &nume, const QList<QJsonObject> &sloturi, int schimb = 1)
{
    QJsonArray a;
    for (const QJsonObject &s : sloturi)
        a.append(s);
    return {{u"id_clasa"_s, id}, {u"nume_clasa"_s, nume}, {u"schimb"_s, schimb}, {u"sloturi"_s, a}};
}

struct TextPdf
{
    pdf::LayoutInfo info;
    QString pagina(int p) const { return info.pageText(p).simplified(); }
    QString tot() const
    {
        QString t;
        for (int p = 1; p <= info.pageCount; ++p)
            t += pagina(p) + u" | "_s;
        return t;
    }
};

TextPdf citesteDoc(const std::unique_ptr<pdf::Document> &doc)
{
    return {doc->layout(pdf::Document::Record::Items)};
}

// A small school: 5A with a teacher-less lesson and an odd/even pair, 6A without.
QList<QJsonObject> scoalaPdf()
{
    return {clasaPdf(501, u"a V-a A"_s,
                     {oraPdf(u"luni"_s, 1, u"Matematică"_s, u"1"_s, u"Pop Ana"_s), oraPdf(u"luni"_s, 2, u"Matematică"_s, u"1"_s, u"Pop Ana"_s),
                      oraPdf(u"marti"_s, 1, u"Istorie"_s, u""_s, u""_s), oraPdf(u"joi"_s, 5, u"Muzică"_s, u"2"_s, u"Ionescu Dan"_s, u"para"_s),
                      oraPdf(u"joi"_s, 5, u"TIC"_s, u"3"_s, u"Dinu Radu"_s, u"impara"_s)}),
            clasaPdf(601, u"a VI-a A"_s, {oraPdf(u"luni"_s, 1, u"Română"_s, u"4"_s, u"Vasile Ion"_s)})};
}

} // namespace

// The timetable documents through the layout pass: pages, section texts and the rules.
class TstGenOrarPdf : public QObject
{
    Q_OBJECT
    pdf::Fonts m_fonturi;

private Q_SLOTS:
    void initTestCase() { m_fonturi = pdf::Fonts::roboto(); }

    void helpers()
    {
        QCOMPARE(GenOrarPdfService::_fmtOreNum(3), u"3"_s);
        QCOMPARE(GenOrarPdfService::_fmtOreNum(3.5), u"3,5"_s);
        QCOMPARE(GenOrarPdfService::_saptEticheta(u"impara"_s), u" [S1]"_s);
        QCOMPARE(GenOrarPdfService::_saptEticheta(u"para"_s), u" [S2]"_s);
        QCOMPARE(GenOrarPdfService::_saptEticheta(QJsonValue()), QString());
        // h("a") = 97 → palette[1]; case and blanks do not matter.
        QCOMPARE(GenOrarPdfService::_culoareDisciplina(u" A "_s), 0xFFDDF3E4u);
        QCOMPARE(GenOrarPdfService::_culoareDisciplina(u"Matematică"_s), GenOrarPdfService::_culoareDisciplina(u"matematică"_s));
        // The 0,5 rule: three weekly lessons and one odd-week lesson.
        QCOMPARE(GenOrarPdfService::_oreSapt({oraPdf(u"luni"_s, 1, u"M"_s, u"1"_s, u"P"_s), oraPdf(u"luni"_s, 2, u"M"_s, u"1"_s, u"P"_s),
                                              oraPdf(u"luni"_s, 3, u"M"_s, u"1"_s, u"P"_s),
                                              oraPdf(u"luni"_s, 4, u"M"_s, u"1"_s, u"P"_s, u"impara"_s)}),
                 3.5);
        QCOMPARE(GenOrarPdfService::_fold(u"  Pregătire, pt. EXAMEN!  "_s), u"pregatire pt examen"_s);
    }

    void peClase()
    {
        QList<QJsonObject> clase = scoalaPdf();
        clase.append(clasaPdf(701, u"a VII-a A"_s, {}));   // no lesson: no page
        const TextPdf t = citesteDoc(GenOrarPdfService::documentPeClase(u"2025-2026"_s, clase, m_fonturi));
        QCOMPARE(t.info.pageCount, 2);
        QVERIFY(t.pagina(1).contains(u"ORARUL CLASEI a V-a A"_s));
        QVERIFY(t.pagina(1).contains(u"ORIENTATIV — 1 oră fără cadru atribuit."_s));
        // The odd week first, both labelled; seven rows even when the last lesson is the fifth.
        QVERIFY(t.pagina(1).indexOf(u"TIC [S1]"_s) < t.pagina(1).indexOf(u"Muzică [S2]"_s));
        QVERIFY(t.pagina(1).contains(u"7"_s));
        QVERIFY(!t.pagina(2).contains(u"ORIENTATIV"_s));
        QVERIFY(t.pagina(2).contains(u"Generat cu VERIDAN III"_s));
    }

    // A grid far taller than a page: text shrinks, then the table continues on a next page.
    void paginaClasaInalta()
    {
        QList<QJsonObject> sloturi;
        for (int ora = 1; ora <= 16; ++ora)
            for (int g = 0; g < 3; ++g)
                sloturi.append(oraPdf(u"luni"_s, ora, u"Disciplina %1"_s.arg(g), u"9"_s, u"Profesor cu nume lung %1"_s.arg(ora)));
        const TextPdf t = citesteDoc(GenOrarPdfService::documentPeClase(u"2025-2026"_s, {clasaPdf(1, u"X"_s, sloturi)}, m_fonturi));
        QVERIFY(t.info.pageCount >= 1);
        const QString tot = t.tot();
        for (int ora = 1; ora <= 16; ++ora)
            QVERIFY2(tot.contains(u"Profesor cu nume lung %1"_s.arg(ora)), qPrintable(QString::number(ora)));
        // Nine rows fit one page once shrunk.
        QList<QJsonObject> noua;
        for (int ora = 1; ora <= 9; ++ora)
            noua.append(oraPdf(u"marti"_s, ora, u"M"_s, u"1"_s, u"P"_s));
        QCOMPARE(citesteDoc(GenOrarPdfService::documentPeClase(u"a"_s, {clasaPdf(1, u"Y"_s, noua)}, m_fonturi)).info.pageCount, 1);
    }

    void informativ()
    {
        const QJsonObject r{{u"an_scolar"_s, u"2025-2026"_s},
                            {u"nota"_s, u"Doar orientativ."_s},
                            {u"pasi"_s, QJsonArray{u"Pasul unu"_s}},
                            {u"sarite"_s, QJsonArray{u"a XI-a A"_s, u"a XII-a B"_s}},
                            {u"clase"_s, QJsonArray{QJsonObject{{u"nume_clasa"_s, u"a V-a A"_s}, {u"plan"_s, u" Gimnaziu "_s},
                                                                {u"sloturi"_s, QJsonArray{oraPdf(u"luni"_s, 1, u"M"_s, u""_s, u"Prof. 1"_s)}}},
                                                    QJsonObject{{u"nume_clasa"_s, u"a IX-a A"_s},
                                                                {u"sloturi"_s, QJsonArray{oraPdf(u"luni"_s, 1, u"M"_s, u"G"_s, u"Prof. 1"_s)}}}}}};
        const TextPdf t = citesteDoc(GenOrarPdfService::documentInformativ(r, m_fonturi));
        QCOMPARE(t.info.pageCount, 3);
        QVERIFY(t.pagina(1).contains(u"ORAR INFORMATIV"_s));
        QVERIFY(t.pagina(1).contains(u"Clase fără orar informativ (2):"_s));
        QVERIFY(!t.pagina(1).contains(u"Legenda profesorilor generici:"_s));
        QVERIFY(t.pagina(2).contains(u"INFORMATIV — profesori generici, din planul-cadru (Gimnaziu). Nu se încarcă în condică."_s));
        QVERIFY(!t.pagina(2).contains(u"ORIENTATIV"_s));
        QVERIFY(t.pagina(3).contains(u"din planul-cadru. Nu se încarcă"_s));
        QCOMPARE(t.pagina(1).count(u"Generat cu VERIDAN III"_s), 1);
    }

    // A cover over two pages closes once, after its last step; its first page carries no credit.
    void informativeCoverClosesOnce()
    {
        QJsonArray pasi;
        for (int i = 1; i <= 90; ++i)
            pasi.append(u"Pasul %1 din cum se obține orarul"_s.arg(i));
        const QJsonObject r{{u"an_scolar"_s, u"2025-2026"_s}, {u"nota"_s, u"Doar orientativ."_s}, {u"pasi"_s, pasi},
                            {u"clase"_s, QJsonArray{}}};
        const TextPdf t = citesteDoc(GenOrarPdfService::documentInformativ(r, m_fonturi));
        QVERIFY(t.info.pageCount >= 2);
        const QString ultima = t.pagina(t.info.pageCount);
        QVERIFY(!t.pagina(1).contains(u"Generat cu VERIDAN III"_s));
        QCOMPARE(t.tot().count(u"Generat cu VERIDAN III"_s), 1);
        QVERIFY(ultima.indexOf(u"Pasul 90"_s) < ultima.indexOf(u"Generat cu VERIDAN III"_s));
    }

    void peProfesori()
    {
        QList<QJsonObject> clase = scoalaPdf();
        QJsonObject cdi = oraPdf(u"vineri"_s, 3, u"Pregătire examen"_s, u"1"_s, u"Pop Ana"_s);
        cdi.insert(u"plata_cu_ora"_s, 1);
        QJsonObject ciudat = oraPdf(u"sambata"_s, 1, u"Cerc"_s, u"1"_s, u"Pop Ana"_s, u"impara"_s);
        ciudat.insert(u"sursa"_s, u"activitate"_s);
        clase.append(clasaPdf(701, u"a VII-a A"_s, {cdi, ciudat}));
        const TextPdf cuNume =
            citesteDoc(GenOrarPdfService::documentPeProfesori(QStringList{u"PREGATIRE - examen"_s}, u"2025-2026"_s, clase, m_fonturi));
        const QString t = cuNume.tot();
        QVERIFY(t.contains(u"ORARUL PE CADRE DIDACTICE"_s));
        // Sorted by name: the teacher-less entry (empty name) first, then Dinu, Ionescu, Pop, Vasile.
        QVERIFY(t.indexOf(u"Dinu Radu"_s) < t.indexOf(u"Pop Ana"_s));
        QVERIFY(t.indexOf(u"Pop Ana"_s) < t.indexOf(u"Vasile Ion"_s));
        QVERIFY(t.contains(u"3,5 ore/săptămână · 1 marcate „plata cu ora”"_s));
        QVERIFY2(t.contains(u"activitate în normă · plata cu ora"_s), qPrintable(t.mid(t.indexOf(u"Pregătire"_s), 200)));
        // A day outside the week comes first in its teacher's table, as written.
        QVERIFY(t.indexOf(u"sambata"_s) < t.indexOf(u"Luni"_s, t.indexOf(u"Pop Ana"_s)));
        // Without the names only "sursa" marks an activity.
        const QString fara = citesteDoc(GenOrarPdfService::documentPeProfesori(std::nullopt, u"a"_s, clase, m_fonturi)).tot();
        QCOMPARE(fara.count(u"activitate în normă"_s), 2);   // the legend and the "Cerc" lesson
    }

    void avertismente()
    {
        const TextPdf gol = citesteDoc(GenOrarPdfService::documentAvertismente(u"2025-2026"_s, {}, u"Clase neîncărcate"_s, m_fonturi));
        QCOMPARE(gol.info.pageCount, 1);
        QVERIFY(gol.pagina(1).contains(u"CLASE NEÎNCĂRCATE"_s));
        QVERIFY(gol.pagina(1).contains(u"0 avertismente"_s));
        QStringList multe;
        for (int i = 0; i < 120; ++i)
            multe.append(u"Linia %1 cu text"_s.arg(i + 1));
        const TextPdf lung = citesteDoc(GenOrarPdfService::documentAvertismente(u"a"_s, multe, u"T"_s, m_fonturi));
        QVERIFY(lung.info.pageCount >= 2);
        QVERIFY(lung.tot().contains(u"120. Linia 120 cu text"_s));
        QVERIFY(lung.pagina(lung.info.pageCount).contains(u"Generat cu VERIDAN III"_s));
    }

    void unitate()
    {
        GenOrarPdfService::OptiuniUnitate o;
        o.anScolar = u"2025-2026"_s;
        o.unitate = u"Școala Demo"_s;
        o.propuneri = scoalaPdf();
        o.propuneri.prepend(clasaPdf(2000000001, u"pseudo"_s, {oraPdf(u"luni"_s, 7, u"Cerc"_s, u"1"_s, u"Pop Ana"_s)}));
        o.propuneri.append(clasaPdf(901, u"a IX-a A"_s, {oraPdf(u"luni"_s, 1, u"Fizică"_s, u"5"_s, u"Barbu S"_s)}, 2));
        const TextPdf t = citesteDoc(GenOrarPdfService::documentUnitate(o, m_fonturi));
        const QString tot = t.tot();
        // Placeholders of the empty fields.
        QVERIFY(tot.contains(u"Nr. ________ / ______________"_s));
        QVERIFY(tot.contains(u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s));
        QVERIFY(tot.contains(u"Hotărârea nr. ______ din ______________"_s));
        QVERIFY(tot.contains(u"Comisia pentru întocmirea orarului"_s));
        QVERIFY(tot.contains(u"ATENȚIE: 1 oră nu are cadru didactic atribuit"_s));
        QVERIFY(tot.contains(u"— fără cadru —"_s));
        QVERIFY(tot.contains(u"Clasele din schimbul 2 au tabel separat"_s));
        QVERIFY(tot.contains(u"LUNI — schimbul 2"_s));
        // The pseudo-class prints last in the synthesis.
        QVERIFY(tot.indexOf(u"Activități fără clasă"_s) > tot.indexOf(u"a VI-a A"_s));
        // Monday, Tuesday and Thursday have lessons; Wednesday and Friday get no section.
        QVERIFY(tot.contains(u"MARȚI"_s));
        QVERIFY(!tot.contains(u"MIERCURI"_s));
        QVERIFY(tot.contains(u"Pagina 1 din "_s + QString::number(t.info.pageCount)));
        QVERIFY(tot.contains(u"Cadrele didactice și orele din orar"_s));
        // Each teacher's hours by day and in all; a fortnightly lesson counts a half.
        QVERIFY(tot.contains(u"2 Dinu Radu TIC a V-a A – – – 0,5 – 0,5"_s));
        QVERIFY(tot.contains(u"4 Pop Ana Cerc, Matematică a V-a A, Activități fără clasă 3 – – – – 3"_s));
        QVERIFY(tot.contains(u"Orele o dată la două săptămâni (S1/S2) se numără cu 0,5."_s));
        o.listaCadre = false;
        const QString faraLista = citesteDoc(GenOrarPdfService::documentUnitate(o, m_fonturi)).tot();
        QVERIFY(!faraLista.contains(u"Cadrele didactice și orele din orar"_s));
        QVERIFY(faraLista.contains(u"ÎNTOCMIT"_s));
    }

    // One shift only, the filled fields, the three forms of a lesson cell, and lessons that
    // count in the hours without standing in any table column.
    void unitateOSinguraTura()
    {
        GenOrarPdfService::OptiuniUnitate o;
        o.anScolar = u"2025-2026"_s;
        o.unitate = u"Școala Demo"_s;
        o.minister = u"Ministerul Educației"_s;
        o.antet = u"Str. Mare 1, Iași"_s;
        o.cif = u"123456"_s;
        o.nrInregistrare = u" 12 "_s;
        o.dataInregistrare = u"01.09.2025"_s;
        o.valabil = u"15.09.2025"_s;
        o.avizCa = u"Hotărârea nr. 5 din 10.09.2025"_s;
        o.director = u"Ionescu Maria"_s;
        o.intocmit = u"Prof. Popa"_s;
        QJsonObject faraNumar = oraPdf(u"miercuri"_s, 1, u"Cerc"_s, u"1"_s, u"Pop Ana"_s);
        faraNumar.insert(u"ordine_ora"_s, u"x"_s);   // does not parse: 0
        o.propuneri = {clasaPdf(501, u"a V-a A"_s,
                                {// Four in parallel, two of them one label; by subject.
                                 oraPdf(u"luni"_s, 1, u"Engleză"_s, u"1"_s, u"Pop Ana"_s), oraPdf(u"luni"_s, 1, u"Engleză"_s, u"2"_s, u"Ion Dan"_s),
                                 oraPdf(u"luni"_s, 1, u"Germană"_s, u"3"_s, u"Dinu Radu"_s), oraPdf(u"luni"_s, 1, u"Franceză"_s, u"4"_s, u"Vasile Ion"_s),
                                 // Three: each on its own lines, by subject.
                                 oraPdf(u"luni"_s, 2, u"Fizică"_s, u"5"_s, u"Barbu S"_s), oraPdf(u"luni"_s, 2, u"Biologie"_s, u"6"_s, u"Stan Ema"_s),
                                 oraPdf(u"luni"_s, 2, u"Chimie"_s, u"1"_s, u"Pop Ana"_s),
                                 // No CNP: one without a name, one named by the screen.
                                 oraPdf(u"marti"_s, 1, u"Istorie"_s, u" "_s, u""_s), oraPdf(u"marti"_s, 2, u"Religie"_s, u""_s, u"FĂRĂ CADRU"_s),
                                 // Outside the week, and without a lesson number.
                                 oraPdf(u"sambata"_s, 3, u"Muzică"_s, u"7"_s, u"Zamfir Ilie"_s), faraNumar})};
        const TextPdf t = citesteDoc(GenOrarPdfService::documentUnitate(o, m_fonturi));
        const QString tot = t.tot();
        const QString p1 = t.pagina(1);

        // The filled fields stand as typed, trimmed; no placeholder is left.
        QVERIFY(p1.contains(u"ROMÂNIA MINISTERUL EDUCAȚIEI ȘCOALA DEMO Str. Mare 1, Iași CIF: 123456 Nr. 12 / 01.09.2025"_s));
        QVERIFY(p1.contains(u"APROBAT, DIRECTOR Ionescu Maria Semnătura"_s));
        QVERIFY(p1.contains(u"Avizat în Consiliul de administrație Hotărârea nr. 5 din 10.09.2025"_s));
        QVERIFY(p1.contains(u"Valabil începând cu data de 15.09.2025"_s));
        QVERIFY(!tot.contains(QString(30, u'_')));   // the director's line
        QVERIFY(!tot.contains(u"Hotărârea nr. ______"_s));
        QVERIFY(tot.contains(u"ÎNTOCMIT Prof. Popa"_s));
        // The first page has no running header; the others carry the year and the number.
        QVERIFY(!p1.contains(u"ORARUL UNITĂȚII · anul școlar"_s));
        QVERIFY(t.pagina(2).contains(u"Școala Demo ORARUL UNITĂȚII · anul școlar 2025-2026 · Nr. 12 / 01.09.2025 LUNI"_s));

        QVERIFY(tot.contains(u"ATENȚIE: 2 ore nu au cadru didactic atribuit"_s));
        QVERIFY(tot.contains(u"— fără cadru —"_s));
        QVERIFY(tot.contains(u"Religie FĂRĂ CADRU"_s));
        // Eleven lessons a week (the one outside the week and the one without a number
        // included), seven distinct teachers.
        QVERIFY(p1.contains(u"1 a V-a A 1 11 7"_s));
        // One shift: no subtitles, no bullet about shift 2, the plain first heading; the
        // highest number of any day (3, on Saturday) gives the columns and its interval.
        QVERIFY(!tot.contains(u"schimbul"_s));
        QVERIFY(!tot.contains(u"Clasa (sch."_s));
        QVERIFY(tot.contains(u"Clasa Ora 1 08:00–08:50 Ora 2 09:00–09:50 Ora 3 10:00–10:50"_s));
        // Wednesday has a lesson without a number: its section, but no cell; no Thursday or
        // Friday, and Saturday is no day of the document.
        QVERIFY(tot.contains(u"MIERCURI"_s));
        QVERIFY(!tot.contains(u"JOI"_s));
        QVERIFY(!tot.contains(u"SAMBATA"_s, Qt::CaseInsensitive));
        QVERIFY(!tot.contains(u"Cerc"_s + u" Pop Ana"_s));
        QVERIFY(!tot.contains(u"Muzică Zamfir"_s));

        const QString luni = t.pagina(2);
        QVERIFY(luni.contains(u"4 grupe în paralel Engleză: Pop Ana, Ion Dan Franceză: Vasile Ion Germană: Dinu Radu"_s));
        QVERIFY(!luni.contains(u"3 grupe în paralel"_s));
        QVERIFY(luni.indexOf(u"Biologie Stan Ema"_s) < luni.indexOf(u"Chimie Pop Ana"_s));
        QVERIFY(luni.indexOf(u"Chimie Pop Ana"_s) < luni.indexOf(u"Fizică Barbu S"_s));
        // The teacher outside the week: no day column, yet the total counts the lesson.
        QVERIFY(tot.contains(u"Zamfir Ilie Muzică a V-a A – – – – – 1"_s));
        // Pop Ana: Engleză and Chimie on Monday, the lesson without a number on Wednesday.
        QVERIFY2(tot.contains(u"Pop Ana Cerc, Chimie, Engleză a V-a A 2 – 1 – – 3"_s), qPrintable(tot.right(900)));
    }

    // The pages as PNG images, for a look (VERIDAN_SCREENSHOTS names the folder).
    void pagini()
    {
        const QString folder = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("VERIDAN_SCREENSHOTS not set");
        GenOrarPdfService::OptiuniUnitate o;
        o.anScolar = u"2025-2026"_s;
        o.unitate = u"Școala Demo"_s;
        o.propuneri = scoalaPdf();
        GenOrarPdfService::OptiuniUnitate doua = o;
        doua.propuneri.prepend(clasaPdf(2000000001, u"pseudo"_s, {oraPdf(u"luni"_s, 7, u"Cerc"_s, u"1"_s, u"Pop Ana"_s)}));
        doua.propuneri.append(clasaPdf(901, u"a IX-a A"_s, {oraPdf(u"luni"_s, 1, u"Fizică"_s, u"5"_s, u"Barbu S"_s)}, 2));
        const QList<std::pair<QString, QByteArray>> docuri{
            {u"unitate"_s, GenOrarPdfService::orarUnitate(o, m_fonturi)},
            {u"unitate_doua_schimburi"_s, GenOrarPdfService::orarUnitate(doua, m_fonturi)},
            {u"clase"_s, GenOrarPdfService::orarPeClase(u"2025-2026"_s, scoalaPdf(), m_fonturi)},
            {u"profesori"_s, GenOrarPdfService::orarPeProfesori(std::nullopt, u"2025-2026"_s, scoalaPdf(), m_fonturi)},
            {u"avertismente"_s, GenOrarPdfService::raportAvertismente(u"2025-2026"_s, {u"a V-a A: x"_s}, u"Avertismente"_s, m_fonturi)}};
        for (const auto &[nume, bytes] : docuri) {
            QFile f(folder + u"/orar_"_s + nume + u".pdf"_s);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
    }
};

QTEST_MAIN(TstGenOrarPdf)
#include "tst_gen_orar_pdf.moc"
