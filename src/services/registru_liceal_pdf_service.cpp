/*
 * Supplies the liceal volume's own parts to the shared volume assembly: a cover and the builders
 * of a pupil's two pages. documentPdf hands all three to documentVolum, which calls a builder with
 * a pupil's record and a trial text scale, several times when the page is too long, so the
 * builders keep no state and depend on those two arguments alone. genereaza passes documentPdf on
 * to the shared routine, which renders the volume, gathers the names of pupils whose pages were
 * cut and writes the file.
 */
#include "services/registru_liceal_pdf_service.h"

#include "platform/pdf/pdf_document.h"

using namespace Qt::StringLiterals;
using namespace pdf;
using namespace registru_volum;

namespace {

// Shared by the exam tables with a label and a value: 2.4 to 1.2 gives the label two thirds of the
// width.
const QList<TableColumn> kDouaColoane{TableColumn::flex(2.4), TableColumn::flex(1.2)};

// Cell padding is zero because _celTab pads its own text, and its vertical padding follows the
// text scale; padding set here would stay the same while the text shrinks.
Table tabelExamen(const QList<TableColumn> &coloane)
{
    Table t(coloane);
    t.grid(GridStyle::Full, 0.6).cellPadding(0).verticalAlign(VAlign::Middle);
    return t;
}

Node _copertaLiceal(const QMap<QString, QString> &u)
{
    return casetaCoperta(u, {VSpace(8), textCoperta(u"PENTRU ÎNVĂȚĂMÂNTUL LICEAL"_s, 12), VSpace(10),
                             textCoperta(u"VOLUMUL "_s + puncte(6), 13, true), VSpace(6),
                             textCoperta(u"Anii școlari: "_s + puncte(12), 10), VSpace(26),
                             Text(u"* Se completează, după caz, liceal, profesional (SAM/anul de completare), postliceal/de maiștri."_s)
                                 .size(8)});
}

Node _tabelBac(const QJsonObject &e, const Stil &st)
{
    Table t = tabelExamen(kDouaColoane);
    t.row({_celTab(st, u"DISCIPLINELE DE EXAMEN"_s, 8.5, true), _celTab(st, u"Medii (în cifre și litere)"_s, 8, true)});
    // The code completes both keys: for "ea" the row reads bac_disc_ea and bac_nota_ea. A test
    // missing from the record still gets its row, with empty cells.
    for (const QString &proba : {u"ea"_s, u"eb"_s, u"ec"_s, u"ed"_s})
        t.row({_celTab(st, _v(e, u"bac_disc_"_s + proba), 8, false, true), _celTab(st, _v(e, u"bac_nota_"_s + proba), 8)});
    t.row({_celTab(st, u"Media generală"_s, 8.5, true), _celTab(st, _v(e, u"bac_media"_s), 8.5, true)});
    return t;
}

Node _tabelLimba(const QJsonObject &e, const Stil &st)
{
    Table t = tabelExamen(kDouaColoane);
    t.row({_celTab(st, u"LIMBA:  "_s + _v(e, u"comp_ling_limba"_s), 8, true, true), _celTab(st, u"Nivelul"_s, 8, true)});
    const QList<std::pair<QString, QString>> probe{{u"Înțelegerea textului audiat"_s, u"comp_ling_audiat"_s},
                                                   {u"Înțelegerea textului citit"_s, u"comp_ling_citit"_s},
                                                   {u"Producerea de mesaje scrise"_s, u"comp_ling_scrise"_s},
                                                   {u"Producerea de mesaje orale"_s, u"comp_ling_orale"_s},
                                                   {u"Interacțiune orală"_s, u"comp_ling_interactiune"_s}};
    for (const auto &[eticheta, cheie] : probe)
        t.row({_celTab(st, eticheta, 8, false, true), _celTab(st, _v(e, cheie), 8)});
    return t;
}

// No weights are given: the columns share the width equally.
Node _tabelSimplu(const QList<QStringList> &randuri, const Stil &st)
{
    // The first row decides the number of columns, so the later rows need as many texts; an empty
    // list still gives one column.
    const qsizetype n = randuri.isEmpty() ? 1 : randuri.first().size();
    Table t = tabelExamen(QList<TableColumn>(n, TableColumn::flex(1)));
    bool primul = true;
    for (const QStringList &r : randuri) {
        QList<Cell> celule;
        for (const QString &text : r)
            celule.append(_celTab(st, text, 8, primul));
        t.row(celule);
        primul = false;
    }
    return t;
}

Node _tabelProbe(const QString &media, const Stil &st)
{
    Table t = tabelExamen(kDouaColoane);
    t.row({_celTab(st, u"PROBELE DE EXAMEN"_s, 8.5, true), _celTab(st, u"Nota"_s, 8.5, true)});
    // Left blank for the tests to be written by hand.
    for (int i = 0; i < 2; ++i)
        t.row({_celTab(st, u" "_s, 8), _celTab(st, QString(), 8)});
    t.row({_celTab(st, u"Media generală"_s, 8.5, true), _celTab(st, media, 8.5, true)});
    return t;
}

Node titluCentrat(const QString &text, const Stil &st)
{
    return Text(text).size(st.s(8)).align(Align::Center);
}

// Builds the even page as two columns side by side: identity and exams on the left, acts issued on
// the right in a frame. The taller column sets the page's height, so a long remark on the right
// can shrink the text of both.
Node _paginaParaLiceal(const QJsonObject &e, const Stil &st)
{
    const QString sesiune = _v(e, u"bac_sesiune"_s);
    const QString nivelProf = _v(e, u"comp_prof_nivel"_s);
    Column s;
    identitate(s, e, st);
    s.add(gol(6, st));
    s.add(Text(u"Examenul de bacalaureat a fost absolvit în sesiunea "_s + (sesiune.isEmpty() ? puncte(4) : sesiune)
               + u" cu rezultatele menționate în tabelul de mai jos."_s)
              .size(st.s(8.5)));
    s.add(gol(3, st));
    s.add(_tabelBac(e, st));
    s.add(gol(6, st));
    s.add(titluCentrat(u"Examenul de certificare a competențelor lingvistice de comunicare orală în limba română"_s, st));
    s.add(_tabelSimplu({{u"NIVELUL OBȚINUT"_s}, {_v(e, u"comp_ro_oral_nivel"_s)}}, st));
    s.add(gol(5, st));
    s.add(titluCentrat(u"Examenul de certificare a competențelor lingvistice într-o limbă de circulație internațională"_s,
                       st));
    s.add(_tabelLimba(e, st));
    s.add(gol(5, st));
    s.add(titluCentrat(u"Examenul de certificare a competențelor digitale."_s, st));
    s.add(_tabelSimplu({{u"NIVELUL OBȚINUT"_s, u"PUNCTE"_s},
                        {_v(e, u"comp_digitale_nivel"_s), _v(e, u"comp_digitale_puncte"_s)}},
                       st));
    s.add(gol(5, st));
    s.add(Text(u"Examenul de certificare a competențelor profesionale nivel "_s + (nivelProf.isEmpty() ? puncte(2) : nivelProf)
               + u" a fost absolvit cu rezultatele menționate în tabelul de mai jos."_s)
              .size(st.s(8)));
    s.add(_tabelProbe(_v(e, u"comp_prof_media"_s), st));
    s.add(gol(5, st));
    s.add(Text(u"Examenul de atestare a competențelor profesionale a fost absolvit cu rezultatele menționate în tabelul de mai jos."_s)
              .size(st.s(8)));
    s.add(_tabelProbe(_v(e, u"atestat_media"_s), st));

    // Each prefix stands for three keys: elib_diploma_ gives elib_diploma_serie, elib_diploma_nr
    // and elib_diploma_data. The acts print in this order, and one with no data still prints with
    // blanks to fill in.
    const QList<std::pair<QString, QString>> acte{
        {u"Eliberat Diploma de Bacalaureat"_s, u"elib_diploma_"_s},
        {u"Eliberat Certificatul de absolvire a ciclului inferior al liceului"_s, u"elib_cinf_"_s},
        {u"Eliberat Certificat de absolvire a liceului"_s, u"elib_clic_"_s},
        {u"Eliberat Atestatul de competențe profesionale"_s, u"elib_atest_"_s},
        {u"Eliberat Certificat de competență lingvistică de comunicare orală în limba română"_s, u"elib_clro_"_s},
        {u"Eliberat Certificat de competență lingvistică într-o limbă de circulație internațională"_s, u"elib_clin_"_s},
        {u"Eliberat Certificat de competențe digitale"_s, u"elib_cdig_"_s}};
    Column d;
    for (const auto &[titlu, prefix] : acte)
        d.add(_actEliberat(st, titlu, _v(e, prefix + u"serie"_s), _v(e, prefix + u"nr"_s), _v(e, prefix + u"data"_s)));
    acteSiMentiuni(d, e, st);
    // After the gap of 10 the columns share the width 54 to 46; alignment to the start keeps the
    // shorter one at the top.
    Row r({Node(s).flex(54), HSpace(10), Node(Box(d).border(0.7, Qt::black).padding(7)).flex(46)});
    r.crossAlign(CrossAlign::Start);
    return r;
}

Node _paginaImparaLiceal(const QJsonObject &e, const Stil &st)
{
    // Headings and keys pair by position, so "a IX-a" shows the marks stored under "9", and both
    // lists need the same length. The numbers follow the field order of ColoaneRezultate: with
    // five classes the widths add up to 3.4 + 5 + 1.1 = 9.5, and 18 is the least number of rows.
    static const ColoaneRezultate kColoane{{u"a IX-a"_s, u"a X-a"_s, u"a XI-a"_s, u"a XII-a"_s, u"a XIII-a"_s},
                                           {u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s},
                                           3.4, 1.0, 1.1, 7.5, 7, 18};
    const Node transfer =
        Box(Column({_linie(st, u"TRANSFERAT ÎN CLASA a "_s + puncte(3) + u" - a DE LA"_s, _v(e, u"transfer_info"_s), 8),
                    _linie(st, u"FILIERA"_s, _v(e, u"filiera"_s), 8),
                    _linie(st, u"PROFIL"_s, _v(e, u"profil"_s), 8),
                    _linie(st, u"SPECIALIZARE"_s, _v(e, u"specializare"_s), 8)}))
            .border(0.7, Qt::black)
            .padding(5);
    return paginaRezultate(e, st, transfer, kColoane);
}

} // namespace

QByteArray RegistruLicealPdfService::documentPdf(const QMap<QString, QString> &dateUnitate,
                                                 const QList<QJsonObject> &elevi, QStringList *eleviTaiati)
{
    return documentVolum(u"Registru matricol liceal"_s, _copertaLiceal(dateUnitate), elevi, _paginaParaLiceal, _paginaImparaLiceal,
                         eleviTaiati);
}

RezultatRegistru RegistruLicealPdfService::genereaza(const QMap<QString, QString> &dateUnitate, const QList<QJsonObject> &elevi,
                                                        const QString &numeFisier)
{
    // The qualified name is needed: inside this class a plain genereaza would find the member
    // itself. Through the pointer the default argument of documentPdf does not apply, so the
    // shared routine supplies the list of cut pupils.
    return registru_volum::genereaza(documentPdf, dateUnitate, elevi, numeFisier);
}
