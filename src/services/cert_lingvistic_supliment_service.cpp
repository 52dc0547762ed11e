/*
 * Builds the descriptive supplement of a competence certificate as a PDF and writes it out for
 * preview. genereazaSiPreview drives the path: genereaza has compune lay out the pages and turns
 * the document into bytes, then a free file name is chosen and the bytes are written and opened.
 * compune puts identification and level on the first page, then adds a second page from the
 * chapter III grid, or from a stored image when the grid cannot be used. The certificate arrives
 * as loose JSON, so the small helpers turn members into printable text and choose wording by
 * subtype. Nothing is kept between calls.
 */
#include "services/cert_lingvistic_supliment_service.h"

#include "foundation/api_errors.h"
#include "core/cert_competente/cert_editare.h"
#include "core/cert_competente/cert_valori.h"
#include "core/cert_competente/grila_cap3.h"
#include "foundation/json_util.h"
#include "core/overprint/overprint_tiparire.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_scaled_block.h"
#include "platform/system/document_names.h"
#include "platform/system/probed_folder.h"
#include "services/ecran_apelant.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace pdf;

namespace {

const QColor kGriLegendaSupliment(0xFF616161);
const QColor kGriAntetSupliment(0xFFEEEEEE);

// Certificate member as trimmed text, in capitals only when asked for. Page 1 reads nearly all its
// fields through this, so trimming and casing are decided in one place.
QString valoareSupliment(const QJsonObject &c, const QString &cheie, bool majuscule)
{
    const QString v = json::textForm(c.value(cheie)).trimmed();
    return majuscule ? v.toUpper() : v;
}

Node legendaSupliment(const QString &text)
{
    return Text(text).size(8).color(kGriLegendaSupliment).align(Align::Center);
}

Node centratSupliment(const QString &text, qreal size, bool bold)
{
    return Text(text).size(size).bold(bold).align(Align::Center);
}

// The title for each subtype. Any value other than "digital" and "strain" takes the oral Romanian
// wording, and only "strain" uses the language, in capitals whatever the caller's casing flag
// says.
QString titluSupliment(const QString &subtip, const QString &limba)
{
    if (subtip == u"digital")
        return u"La CERTIFICATUL DE COMPETENȚE DIGITALE"_s;
    if (subtip == u"strain")
        return u"La CERTIFICATUL DE COMPETENȚE LINGVISTICE ÎN LIMBA "_s + limba.toUpper();
    return u"La CERTIFICATUL DE COMPETENȚĂ LINGVISTICĂ DE COMUNICARE ORALĂ ÎN LIMBA ROMÂNĂ"_s;
}

// The chapter II sentence. Only "digital" uses the score; "strain" uses neither level nor score,
// because its levels stand one by one in the competence table below the sentence.
QString nivelSupliment(const QString &subtip, const QString &nivel, const QString &punctaj)
{
    if (subtip == u"digital")
        return u"Nivelul de competență obținut: "_s + nivel + u", respectiv un număr de "_s + punctaj
            + u" puncte din 100 posibile, conform \"Metodologiei de organizare și desfășurare a examenului de "
              u"bacalaureat - 2011\" Anexa 2 la O.M.E.C.T.S. nr. 4799/31.08.2010 (descrierea competențelor se găsește "
              u"în CAPITOLUL III, pe verso)."_s;
    if (subtip == u"strain")
        return u"Nivelurile de competență obținute, conform Cadrului European Comun de Referință pentru Limbi "
               u"(descrierea nivelurilor de competență se găsește în CAPITOLUL III, pe verso)."_s;
    return u"Nivelul de competență obținut: "_s + nivel
        + u", conform Grilei Descriptorilor Competențelor de Comunicare Orală în Limba Română (descrierea "
          u"nivelurilor de competență se găsește în CAPITOLUL III, pe verso)."_s;
}

// Subtype of the certificate, "oral_ro" when the member is absent. A present value is returned as
// it stands, and the comparisons made with it are exact and in lower case.
QString subtipSupliment(const QJsonObject &certificat)
{
    const QJsonValue v = certificat.value(u"subtip"_s);
    return json::isAbsent(v) ? u"oral_ro"_s : json::textForm(v);
}

} // namespace

// Keeps only the characters 0 to 9, so digits of other scripts are dropped too. "RO 123-45" gives
// "12345".
QString CertLingvisticSuplimentService::_digits(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

// Exactly ten characters, one for each box of _cifCasete: digits pushed to the right and dashes in
// front. "RO 1234567" gives "---1234567", an empty value gives ten dashes, and past ten digits
// only the first ten stay.
QString CertLingvisticSuplimentService::_cifPad(const QString &cif)
{
    return _digits(cif).rightJustified(10, u'-', true);
}

// The full name member wins; the parts are joined only when it is blank. Parts "Popescu", "I" and
// "Ana" give "POPESCU I. ANA", and blank parts leave no double space. The result is in capitals
// whatever the casing flag.
QString CertLingvisticSuplimentService::_numeComplet(const QJsonObject &c)
{
    QString nume = json::textForm(c.value(u"nume_prenume"_s)).trimmed();
    if (nume.isEmpty()) {
        QStringList parti;
        const QString n = json::textForm(c.value(u"nume"_s)).trimmed();
        const QString i = json::textForm(c.value(u"initiala"_s)).trimmed();
        const QString p = json::textForm(c.value(u"prenume"_s)).trimmed();
        if (!n.isEmpty())
            parti << n;
        if (!i.isEmpty())
            parti << i + u'.';
        if (!p.isEmpty())
            parti << p;
        nume = parti.join(u' ');
    }
    return nume.toUpper();
}

// The pattern is anchored only at the start, so a time after the date does no harm:
// "2024-06-15T10:00" gives "24", "06", "15". Only the digit layout is tested, not whether the
// month or day exists.
CertLingvisticSuplimentService::DataEliberare CertLingvisticSuplimentService::dataEliberarii(const QString &text)
{
    static const QRegularExpression iso(u"^(\\d{4})-(\\d{2})-(\\d{2})"_s);
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return {};
    // The century is cut off here because page 1 prints a fixed "20" before these two digits.
    return {m.captured(1).mid(2), m.captured(2), m.captured(3)};
}

// A member that is absent or not an array reads as an empty array and so counts as missing. The
// test of cap3 comes first because the other two dereference it.
bool CertLingvisticSuplimentService::areGrila(const std::optional<QJsonObject> &cap3)
{
    // Rows without column headings give no table to lay out: the official page stands in.
    return cap3 && !cap3->value(u"randuri"_s).toArray().isEmpty() && !cap3->value(u"coloane"_s).toArray().isEmpty();
}

// Table cell with its own padding, which is why the competence table sets its cell padding to 0.
Node CertLingvisticSuplimentService::_cell(const QString &text, bool bold, bool centrat)
{
    return Box(Text(text).size(9.5).bold(bold).align(centrat ? Align::Center : Align::Start)).padding(5);
}

// Thirteen boxes, filled only when the value holds exactly 13 digits. Any other length leaves them
// all empty, so a partial number is never printed. The check digit is not tested.
Node CertLingvisticSuplimentService::_cnpCasete(const QString &cnp)
{
    const QString cifre = _digits(cnp);
    return Row({Text(u"CNP "_s).size(10).bold(),
                LetterBoxes(cifre.size() == 13 ? cifre : QString(), 13, 16, 18).border(0.5).textSize(11).tag(u"cnp"_s)})
        .mainAlign(MainAlign::Center)
        .crossAlign(CrossAlign::Center);
}

Node CertLingvisticSuplimentService::_cifCasete(const QString &cif)
{
    return Row({Text(u"C.I.F. "_s).size(10).bold(), LetterBoxes(_cifPad(cif), 10, 14, 16).border(0.5).textSize(11).tag(u"cif"_s)})
        .mainAlign(MainAlign::Center)
        .crossAlign(CrossAlign::Center);
}

// Lays out page 1 from top to bottom as one column. The note at the foot is not part of it:
// compune sets that as the footer of the flow.
Node CertLingvisticSuplimentService::_pagina1(const QJsonObject &c, const QList<QJsonObject> &competente, bool majuscule)
{
    const auto v = [&](const char16_t *cheie) { return valoareSupliment(c, QString::fromUtf16(cheie), majuscule); };
    // Read apart from the lambda above: with majuscule set, that would turn "strain" into "STRAIN"
    // and no comparison below would match.
    const QString subtip = subtipSupliment(c);
    Column col;
    col.crossAlign(CrossAlign::Stretch);
    col.add(centratSupliment(u"R O M Â N I A"_s, 13, true));
    col.add(centratSupliment(u"MINISTERUL EDUCAȚIEI ȘI CERCETĂRII"_s, 13, true));
    col.add(VSpace(14));
    col.add(Text(u"SUPLIMENT DESCRIPTIV"_s).size(15).bold().underline().align(Align::Center));
    col.add(VSpace(4));
    col.add(Text(titluSupliment(subtip, v(u"limba"))).size(11).bold().italic().align(Align::Center));
    col.add(VSpace(12));
    col.add(Text({Span(u"Seria "_s), Span(u"  "_s + v(u"serie_supliment") + u"  "_s).bold(), Span(u" numărul "_s),
                  Span(u"  "_s + v(u"numar_supliment") + u"  "_s).bold(), Span(u" eliberat de "_s),
                  Span(u"  "_s + v(u"unitate_emitenta")).bold()})
                .size(10));
    col.add(VSpace(2));
    // A date that does not match leaves the three parts empty, so the line keeps its fixed words
    // with gaps and the page is still produced.
    const DataEliberare data = dataEliberarii(v(u"data_eliberarii"));
    col.add(Text(u"în anul 20"_s + data.an2 + u" , luna "_s + data.luna + u" , ziua "_s + data.zi + u" , cu numărul "_s
                 + v(u"nr_inreg_supliment"))
                .size(10)
                .tag(u"dataEliberarii"_s));
    col.add(VSpace(10));
    col.add(Text(u"CAPITOLUL I - DATE DE IDENTIFICARE"_s).size(11).bold());
    col.add(VSpace(4));

    // The two halves of the identification table: the school on the left, the certificate holder
    // on the right.
    Column stanga;
    stanga.crossAlign(CrossAlign::Stretch);
    stanga.add(centratSupliment(v(u"unitate_emitenta"), 10, true));
    stanga.add(legendaSupliment(u"(denumirea unității de învățământ)"_s));
    stanga.add(VSpace(6));
    stanga.add(Text(u"Sediul"_s).size(9));
    stanga.add(Text(v(u"sediu_unitate")).size(9).align(Align::Center));
    stanga.add(VSpace(6));
    stanga.add(_cifCasete(v(u"cif")));
    Column dreapta;
    dreapta.crossAlign(CrossAlign::Stretch);
    // Takes the raw record, not a value from v, since the name may have to be put together from
    // several members.
    dreapta.add(Text(_numeComplet(c)).size(11).bold().align(Align::Center).tag(u"numeComplet"_s));
    dreapta.add(legendaSupliment(u"(numele și prenumele)"_s));
    dreapta.add(VSpace(6));
    dreapta.add(_cnpCasete(v(u"cnp")));
    dreapta.add(VSpace(6));
    // Birth data and nationality share one centred line, parted only by spaces. The caption below
    // is built the same way with a wider gap, so the two gaps should be adjusted together.
    dreapta.add(Text(v(u"data_nasterii") + u"  "_s + v(u"loc_nastere") + QString(12, u' ') + v(u"nationalitate").toUpper())
                    .size(9)
                    .align(Align::Center));
    dreapta.add(legendaSupliment(u"(Data și locul nașterii)"_s + QString(20, u' ') + u"(Naționalitatea)"_s));
    dreapta.add(VSpace(4));
    dreapta.add(Text(v(u"domiciliu")).size(9).align(Align::Center));
    dreapta.add(legendaSupliment(u"(Domiciliul)"_s));
    Table ident({TableColumn::flex(1), TableColumn::flex(1.15)});
    ident.grid(GridStyle::Full, 0.7).cellPadding(6);
    ident.row({Cell(Node(stanga)), Cell(Node(dreapta))});
    col.add(ident);
    col.add(VSpace(12));

    col.add(Text({Span(u"CAPITOLUL II :  "_s).bold().italic(),
                  Span(nivelSupliment(subtip, v(u"nivel"), v(u"punctaj_mediu"))).italic()})
                .size(10.5));
    col.add(VSpace(8));

    // "digital" has a single level and score, already given in the chapter II sentence, so it gets
    // no table.
    if (subtip != u"digital") {
        col.add(Text(u"COMPETENȚELE DOBÂNDITE :"_s).size(11).bold().italic());
        col.add(VSpace(4));
        Table tabel({TableColumn::flex(2.4), TableColumn::flex(1)});
        tabel.grid(GridStyle::Full, 0.7).cellPadding(0).headingStyle(kGriAntetSupliment);
        // For subtypes other than "strain" the heading has a second line under "NIVELUL". Its top
        // padding is 0 so that it sits close to the first line.
        const Node nivelAntet = subtip == u"strain"
            ? _cell(u"NIVELUL"_s, true, true)
            : Node(Column({_cell(u"NIVELUL"_s, true, true),
                           Box(Text(u"(utilizator mediu / avansat / experimentat)"_s).size(9.5).bold().align(Align::Center))
                               .padding(QMarginsF(5, 0, 5, 5))})
                       .crossAlign(CrossAlign::Stretch));
        tabel.heading({Cell(_cell(u"COMPETENȚA"_s, true, false)), Cell(nivelAntet)});
        // The levels come from the certificate, while the rows, their order and their labels come
        // from competente. The two are matched by key.
        const cert_editare::Competente niveluri = cert_editare::competente(c);
        for (const QJsonObject &comp : competente) {
            const QString cheie = json::textForm(comp.value(u"cheie"_s));
            QString nivel;
            // A competence with no matching key keeps an empty level and still gets its row. The
            // loop does not stop at a match, so the last pair with that key counts.
            for (const auto &[k, n] : niveluri)
                if (k == cheie)
                    nivel = n;
            tabel.row({Cell(_cell(json::textForm(comp.value(u"eticheta"_s)), true, false)),
                       Cell(_cell(majuscule ? nivel.toUpper() : nivel, false, true))});
        }
        col.add(Node(tabel).tag(u"competente"_s));
    }

    col.add(VSpace(18));
    col.add(Text(u"PREȘEDINTELE COMISIEI DE BACALAUREAT DE EVALUARE"_s).size(9).bold());
    col.add(Text(u"A COMPETENȚELOR LINGVISTICE ȘI DIGITALE"_s).size(9).bold());
    col.add(VSpace(2));
    Column presedinte({Text(v(u"presedinte_comisie")).size(10).bold(),
                       Text(u"(Numele și prenumele, semnătura )"_s).size(8).color(kGriLegendaSupliment), VSpace(2),
                       Text(u"L.S."_s).size(10).bold()});
    presedinte.crossAlign(CrossAlign::Stretch);
    Column secretar({centratSupliment(u"SECRETAR"_s, 10, true), centratSupliment(v(u"nume_secretar"), 10, true),
                     legendaSupliment(u"(Numele, prenumele și semnătura secretarului școlii)"_s)});
    secretar.crossAlign(CrossAlign::Stretch);
    col.add(Row({Node(presedinte).flex(1), Node(secretar).flex(1)}));
    return col;
}

// Draws the chapter III grid: the first column holds the level, the others its descriptors.
// compune calls it only after areGrila has found rows and headings.
Node CertLingvisticSuplimentService::_pagina3Grid(const QJsonObject &grila)
{
    const GrilaCap3 g = GrilaCap3::citeste(grila);
    const qsizetype n = g.coloane.size();
    // With fewer than three columns there is room for larger type and taller rows: two columns use
    // size 12 and vertical padding 13, three or more use 8.5 and 7.
    const bool ingust = n < 3;
    const qreal marime = ingust ? 12 : 8.5;
    const qreal vertical = ingust ? 13 : 7;
    QList<TableColumn> coloane;
    // The level column is kept narrow. With four columns the shares are 1, 1.7, 1.7 and 1.7, so it
    // takes about 16% of the width.
    for (qsizetype i = 0; i < n; ++i)
        coloane << (i == 0 ? (ingust ? TableColumn::fixed(48) : TableColumn::flex(1)) : TableColumn::flex(1.7));
    const auto celula = [&](const QString &text, bool bold, bool italic) {
        return Cell(Node(Text(text).size(marime).bold(bold).italic(italic).lineHeight(1.4).align(Align::Center)))
            .padding(QMarginsF(8, vertical, 8, vertical))
            .valign(VAlign::Middle);
    };
    Table tabel(coloane);
    tabel.grid(GridStyle::Full, 0.6).verticalAlign(VAlign::Middle).headingStyle(kGriAntetSupliment);
    QList<Cell> antet;
    for (const QString &h : g.coloane)
        antet << celula(h, true, false);
    tabel.heading(antet);
    for (const GrilaCap3::Rand &r : g.randuri) {
        QList<Cell> rand{celula(r.nivel, true, true)};
        // Runs to n - 1 because the level cell already fills the first column. A row with too few
        // cells is completed with empty text and surplus cells are left out, so the row width
        // matches the headings.
        for (qsizetype i = 0; i + 1 < n; ++i)
            rand << celula(r.celule.value(i), false, false);
        tabel.row(rand);
    }
    Column col({Text(g.titlu).size(11).bold().italic(), VSpace(10), Node(tabel).tag(u"grila"_s)});
    col.crossAlign(CrossAlign::Stretch);
    return col;
}

// Fills the document: page 1 always, then at most one of two versions of chapter III.
void CertLingvisticSuplimentService::compune(Document &doc, const std::optional<QJsonObject> &cap3,
                                             const QJsonObject &certificat, const QList<QJsonObject> &competente,
                                             bool majuscule)
{
    doc.setTitle(u"Supliment descriptiv"_s);
    doc.setFonts(Fonts::roboto());
    const QString subtip = subtipSupliment(certificat);
    // One image per subtype, for example "supliment_cap3_strain.jpg". A file that cannot be opened
    // gives empty bytes, which is not an error here.
    QFile fisier(cert_valori::caleImagine(u"supliment_cap3_"_s + subtip + u".jpg"_s));
    const QByteArray imagine = fisier.open(QIODevice::ReadOnly) ? fisier.readAll() : QByteArray();

    Flow &pagina1 = doc.addFlow(PageSetup{QSizeF(kA4Width, kA4Height), QMarginsF(36, 28, 36, 28)});
    pagina1.add(_pagina1(certificat, competente, majuscule));
    // The note stands at the page's foot, whatever the height above it.
    pagina1.setFooter([](const PageInfo &) {
        Column nota({Rule(0.7), VSpace(3), Text(u"NOTĂ :"_s).size(10).bold(),
                     Text(u"CAPITOLUL I se completează de secretariatul unității de învățământ."_s).size(9),
                     Text(u"CAPITOLUL II se completează de Comisia de bacalaureat de evaluare a competențelor "
                          u"lingvistice și digitale."_s)
                         .size(9)});
        nota.crossAlign(CrossAlign::Stretch);
        return Node(nota).tag(u"nota"_s);
    });

    // The grid goes first and the image is used only without it. When neither is usable the
    // document has page 1 alone.
    if (areGrila(cap3)) {
        // Width and height are swapped to turn the sheet to landscape.
        Flow &pagina2 = doc.addFlow(PageSetup{QSizeF(kA4Height, kA4Width), QMarginsF(20, 16, 20, 16)});
        // The height limit follows from the page setup above: the sheet is kA4Width high, less 16
        // at the top and 16 at the bottom. Change the margins and this figure together.
        pagina2.add(Node(ScaledBlock(_pagina3Grid(*cap3), 800, kA4Width - 32)).tag(u"cap3"_s));
    } else if (Image img(imagine); !imagine.isEmpty() && img.isValid()) {
        Flow &pagina2 = doc.addFlow(PageSetup::a4Portrait(20));
        // The 40 taken off each side is twice the page margin of 20.
        pagina2.add(Box(img.size(kA4Width - 40, kA4Height - 40)).alignContent(Align::Center, VAlign::Middle)
                        .tag(u"imagineCap3"_s));
    }
}

QByteArray CertLingvisticSuplimentService::genereaza(const std::optional<QJsonObject> &cap3,
                                                     const QJsonObject &certificat,
                                                     const QList<QJsonObject> &competente, bool majuscule)
{
    Document doc;
    compune(doc, cap3, certificat, competente, majuscule);
    return doc.toPdf();
}

QString CertLingvisticSuplimentService::_folderTemporar()
{
    // The supplement carries the CNP: only the user's own folders.
    return platform::probedDownloadsOrDocumentsFolder();
}

// The first member present gives the name part, even if its text is empty; "elev" stands in when
// none is. The cnp comes last, so it reaches the file name only when both name members are absent.
QString CertLingvisticSuplimentService::numeFisier(const QJsonObject &c, const QDateTime &cand)
{
    QString subiect = u"elev"_s;
    for (const char16_t *cheie : {u"nume_prenume", u"nume", u"cnp"}) {
        const QJsonValue v = c.value(QString::fromUtf16(cheie));
        if (!json::isAbsent(v)) {
            subiect = json::textForm(v);
            break;
        }
    }
    return u"Supliment_lingvistic_"_s + platform::cleanNamePart(subiect) + u'_' + cand.toString(u"yyyyMMdd_HHmmss"_s)
        + u".pdf"_s;
}

QString CertLingvisticSuplimentService::genereazaSiPreview(const std::optional<QJsonObject> &cap3,
                                                           const QJsonObject &certificat,
                                                           const QList<QJsonObject> &competente, EcranApelant *ecran,
                                                           bool majuscule)
{
    // The PDF is finished in memory before a path is chosen, so a failure while building leaves no
    // file behind.
    const QByteArray bytes = genereaza(cap3, certificat, competente, majuscule);
    // Never over an earlier supplement written in the same second.
    const QString cale = overprint::caleNeocupata(_folderTemporar(), numeFisier(certificat, QDateTime::currentDateTime()));
    return scriePdfSiDeschide(ecran, cale, bytes);
}
