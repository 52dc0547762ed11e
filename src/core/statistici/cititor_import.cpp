/*
 * Reads two kinds of school workbook into ordered JSON records, each row judged by its CNP. Both
 * imports take the first sheet, look for the header row, work out which column feeds which key and
 * hand a row-to-record function to a shared loop that keeps or counts the rows. They differ in
 * where the keys come from: the BAC import takes them from the sheet's own headers, report 400
 * from a fixed table. A workbook with no usable sheet, header or valid row ends in an AppError.
 */
#include "core/statistici/cititor_import.h"

#include "foundation/cnp_validator.h"
#include "platform/docs/xlsx_reader.h"
#include "platform/system/app_error.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

using namespace Qt::StringLiterals;
using platform::XlsxCell;
using platform::XlsxCellType;
using platform::XlsxSheetData;

namespace import_stat {

namespace {

// Rows from this index on are never taken as the header, which leaves room for up to nine title
// rows above it.
constexpr int kRanduriCautareAntet = 10;

const XlsxCell &celulaLa(const QList<XlsxCell> &rand, qsizetype pozitie)
{
    // Static because the function returns a reference, which has to outlive the call. A row
    // shorter than the header thus reads as empty cells instead of running past its end.
    static const XlsxCell goala;
    return pozitie >= 0 && pozitie < rand.size() ? rand.at(pozitie) : goala;
}

bool randGol(const QList<XlsxCell> &rand)
{
    // Cells that hold only blanks count as empty, so a row of spaces is passed over rather than
    // counted as rejected.
    for (const XlsxCell &cell : rand)
        if (!cell.isEmpty() && !textCelula(cell).trimmed().isEmpty())
            return false;
    return true;
}

JsonOrdonat textSauNull(QString text)
{
    // Empty text becomes a default-constructed value, not an empty string, and the key still gets
    // its place in the record.
    return text.isEmpty() ? JsonOrdonat() : JsonOrdonat(std::move(text));
}

// The CNP before its first dot: a real number written "5081112043216.0".
QString cnpTaiat(QString text)
{
    const qsizetype punct = text.indexOf(u'.');
    if (punct >= 0)
        text.truncate(punct);
    return text;
}

// The workbook's first sheet, with the checks both imports make first.
XlsxSheetData primaFoaie(const QByteArray &continut)
{
    const platform::XlsxReader reader = platform::XlsxReader::fromBytes(continut);
    if (reader.sheetNames().isEmpty())
        throw AppError(u"Fișier Excel gol sau corupt."_s);
    XlsxSheetData foaie = reader.readSheet();
    // A single row could only be a header. The check also lets the callers take row 0 without
    // testing, which randAntet returns when it finds nothing.
    if (foaie.rows.size() < 2)
        throw AppError(u"Fișierul nu conține date."_s);
    return foaie;
}

void numaraSauPastreaza(Citire &citire, JsonOrdonat record)
{
    // The pointer looks into the record, so the CNP is checked before the record is moved into the
    // list. A record without the key is checked as an empty string.
    const JsonOrdonat *cnp = record.value(u"cnp"_s);
    if (CnpValidator::esteValid(cnp ? cnp->toJsonValue().toString() : QString()))
        citire.valide.append(std::move(record));
    else
        ++citire.sarite;
}

// Every row after the header that is not blank becomes a record; a valid CNP keeps it.
Citire citesteRanduri(const XlsxSheetData &foaie, int antet,
                      const std::function<JsonOrdonat(const QList<XlsxCell> &)> &inregistrare)
{
    Citire citire;
    // With the header at row 2, reading starts at row 3, and whatever stands above the header is
    // never read as data. Blank rows are neither kept nor counted.
    for (qsizetype r = antet + 1; r < foaie.rows.size(); ++r) {
        const QList<XlsxCell> &rand = foaie.rows.at(r);
        if (rand.isEmpty() || randGol(rand))
            continue;
        numaraSauPastreaza(citire, inregistrare(rand));
    }
    return citire;
}

QString normBac(const QString &text)
{
    return text.trimmed().toUpper();
}

} // namespace

QString textCelula(const XlsxCell &cell)
{
    switch (cell.type) {
    case XlsxCellType::Empty:
        return {};
    case XlsxCellType::Text:
        return cell.text;
    case XlsxCellType::Integer:
        // A whole number the workbook stored as a real keeps its ".0".
        return QString::number(cell.toInteger()) + (cell.scrisReal ? u".0"_s : QString());
    case XlsxCellType::Real: {
        QString text = QString::number(cell.number, 'g', QLocale::FloatingPointShortest);
        // The shortest form of 12.0 is "12", so ".0" is added back; 2.5 has its dot already, and
        // the letter tests leave exponents, nan and inf alone.
        if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
            text += u".0"_s;
        return text;
    }
    case XlsxCellType::Boolean:
        return cell.number != 0 ? u"true"_s : u"false"_s;
    case XlsxCellType::Date:
    case XlsxCellType::DateTime:
        return cell.toDateTime().toString(Qt::ISODateWithMs);
    case XlsxCellType::Time:
        return cell.toTime().toString(u"HH:mm:ss"_s);
    }
    return {};
}

std::optional<QString> _toIso(const QString &text)
{
    static const QRegularExpression separatori(u"[-/.]"_s);
    const QStringList parti = text.split(separatori);
    if (parti.size() != 3)
        return std::nullopt;
    QString an, luna, zi;
    // The four-character part tells which end is the year: "2010/3/5" and "5.3.2010" both give
    // "2010-03-05". When neither end has four characters, as in "5.3.10", there is no result.
    if (parti[0].size() == 4) {
        an = parti[0];
        luna = parti[1];
        zi = parti[2];
    } else if (parti[2].size() == 4) {
        zi = parti[0];
        luna = parti[1];
        an = parti[2];
    } else {
        return std::nullopt;
    }
    return an + u'-' + luna.rightJustified(2, u'0') + u'-' + zi.rightJustified(2, u'0');
}

QJsonValue valoareData(const XlsxCell &cell)
{
    // A real date cell reads as its ISO time stamp, which the conversion turns to null:
    // only a day typed as text is sent.
    const QString text = textCelula(cell).trimmed();
    if (text.isEmpty())
        return QJsonValue::Null;
    // A date cell reads like "2008-11-12T00:00:00.000", which splits into four parts at the
    // hyphens and the dot and so gives null; the typed "12.11.2008" has three and gives
    // "2008-11-12".
    const std::optional<QString> iso = _toIso(text);
    return iso ? QJsonValue(*iso) : QJsonValue(QJsonValue::Null);
}

// Finds the first row holding both a CNP and a NUME cell, compared after the caller's own
// normalizing, so each import decides how loosely its headers match. A title row that holds only
// one of them is passed over.
int randAntet(const XlsxSheetData &foaie, const std::function<QString(const QString &)> &normalizeaza)
{
    const qsizetype capat = std::min<qsizetype>(foaie.rows.size(), kRanduriCautareAntet);
    for (qsizetype r = 0; r < capat; ++r) {
        bool cnp = false;
        bool nume = false;
        for (const XlsxCell &cell : foaie.rows.at(r)) {
            const QString text = normalizeaza(textCelula(cell));
            cnp = cnp || text == u"CNP";
            nume = nume || text == u"NUME";
        }
        if (cnp && nume)
            return static_cast<int>(r);
    }
    // Not an error here: the callers take row 0, and their own check for both headers then throws.
    return 0;
}

// ---- BAC results

Citire citesteBac(const QByteArray &continut)
{
    const XlsxSheetData foaie = primaFoaie(continut);
    const int antet = randAntet(foaie, normBac);
    // Pairs of column and lower-case header, in sheet order. Each header with text becomes a key,
    // including ones this code does not know, so extra columns travel along in the record.
    QList<std::pair<qsizetype, QString>> harta;
    bool areCnp = false;
    bool areNume = false;
    const QList<XlsxCell> &randAntetBac = foaie.rows.at(antet);
    for (qsizetype c = 0; c < randAntetBac.size(); ++c) {
        const QString text = textCelula(randAntetBac.at(c)).trimmed();
        if (text.isEmpty())
            continue;
        const QString cheie = text.toLower();
        areCnp = areCnp || cheie == u"cnp";
        areNume = areNume || cheie == u"nume";
        harta.append({c, cheie});
    }
    if (!areCnp || !areNume)
        throw AppError(u"Antetul nu conține CNP/NUME — nu pare fișierul cu rezultatele la bac."_s);

    const Citire citire = citesteRanduri(foaie, antet, [&harta](const QList<XlsxCell> &rand) {
        JsonOrdonat record = JsonOrdonat::obiect();
        // Left to right: a repeated header keeps the first column's place and the rightmost
        // column's value.
        for (const auto &[pozitie, cheie] : harta) {
            const XlsxCell &cell = celulaLa(rand, pozitie);
            if (cheie == u"data_nasterii") {
                record.set(cheie, valoareData(cell));
                continue;
            }
            // Numbers are passed on as text too: a whole-number cell 9 gives "9", a real 9.5 gives
            // "9.5".
            QString text = textCelula(cell).trimmed();
            if (cheie == u"cnp")
                text = cnpTaiat(std::move(text));
            record.set(cheie, textSauNull(std::move(text)));
        }
        return record;
    });
    // The count of rejected rows reaches the caller only if at least one row was kept.
    if (citire.valide.isEmpty())
        throw AppError(u"Niciun candidat valid în fișier."_s);
    return citire;
}

// ---- report 400

QString _norm(const QString &text)
{
    // Capitals come first, so the cases below need only upper-case letters. The final simplified()
    // trims and turns each run of white space, line breaks included, into one blank: " Țara de
    // origine" gives "TARA DE ORIGINE".
    QString out = text.toUpper();
    for (QChar &ch : out) {
        switch (ch.unicode()) {
        case 0x0102: // Ă
        case 0x00C2: // Â
            ch = u'A';
            break;
        case 0x00CE: // Î
            ch = u'I';
            break;
        case 0x0218: // Ș
        case 0x015E: // Ş
            ch = u'S';
            break;
        case 0x021A: // Ț
        case 0x0162: // Ţ
            ch = u'T';
            break;
        default:
            break;
        }
    }
    return out.simplified();
}

const QList<Coloana400> &coloane400()
{
    // Table order is the order in which the keys enter the record. A header has to match whole,
    // not in part, so INTEGRAT, SUPLIMENTAR and INTEGRAT/SUPLIMENTAR are three separate columns;
    // _norm keeps punctuation, so the dots in "VOL." and "NR." count.
    static const QList<Coloana400> coloane{
        {u"cnp", u"CNP", ConversieColoana::Cnp},
        {u"nume", u"NUME"},
        {u"initiala_tatalui", u"INITIALA TATALUI"},
        {u"prenume1", u"PRENUME1"},
        {u"prenume2", u"PRENUME2"},
        {u"prenume3", u"PRENUME3"},
        {u"cod_unitate_pj", u"COD UNITATE PJ"},
        {u"denumire_unitate_pj", u"DENUMIRE UNITATE PJ"},
        {u"cod_unitate_formatiune", u"COD UNITATE FORMATIUNE"},
        {u"denumire_unitate_formatiune", u"DENUMIRE UNITATE FORMATIUNE"},
        {u"statut_unitate_formatiune", u"STATUT UNITATE FORMATIUNE"},
        {u"tip_formatiune", u"TIP FORMATIUNE"},
        {u"nume_clasa", u"NUME CLASA"},
        {u"nr_identificare_strain", u"NR. IDENTIFICARE STRAIN"},
        {u"sex", u"SEX"},
        {u"data_nastere", u"DATA NASTERE", ConversieColoana::Data},
        {u"varsta", u"VARSTA"},
        {u"localitate_nastere", u"LOCALITATE NASTERE"},
        {u"mediu_loc_nastere", u"MEDIU LOC. NASTERE"},
        {u"judet_nastere", u"JUDET NASTERE"},
        {u"cetatenie", u"CETATENIE"},
        {u"nationalitate", u"NATIONALITATE"},
        {u"limba_materna", u"LIMBA MATERNA"},
        {u"tara_origine", u"TARA DE ORIGINE"},
        {u"judet_unitate_pj", u"JUDET UNITATE PJ"},
        {u"localitate_unitate_pj", u"LOCALITATE UNITATE PJ"},
        {u"mediu_unitate_pj", u"MEDIU UNITATE PJ"},
        {u"judet_unitate_formatiune", u"JUDET UNITATE FORMATIUNE"},
        {u"localitate_unitate_formatiune", u"LOCALITATE UNITATE FORMATIUNE"},
        {u"mediu_unitate_formatiune", u"MEDIU UNITATE FORMATIUNE"},
        {u"tip_unitate", u"TIP UNITATE"},
        {u"mod_functionare_unit", u"MOD FUNCTIONARE UNIT."},
        {u"forma_proprietate_unit", u"FORMA PROPRIETATE UNIT."},
        {u"forma_finantare_unit", u"FORMA FINANTARE UNIT."},
        {u"id_school_plan", u"ID_SCHOOL_PLAN"},
        {u"id_study_formation", u"ID_STUDY_FORMATION"},
        {u"nivel_invatamant", u"NIVEL INVATAMANT"},
        {u"schimb", u"SCHIMB"},
        {u"status_elev_siiir", u"STATUS ELEV"},
        {u"data_inceput_asoc_formatiune", u"DATA INCEPUT ASOC. FORMATIUNE", ConversieColoana::Data},
        {u"data_sfarsit_asoc_formatiune", u"DATA SFARSIT ASOC. FORMATIUNE", ConversieColoana::Data},
        {u"limba_moderna_1", u"LIMBA MODERNA 1"},
        {u"nivel_limba_moderna_1", u"NIVEL LIMBA MODERNA 1"},
        {u"limba_moderna_2", u"LIMBA MODERNA 2"},
        {u"nivel_limba_moderna_2", u"NIVEL LIMBA MODERNA 2"},
        {u"limba_predare", u"LIMBA PREDARE"},
        {u"forma_finantare_formatiune", u"FORMA FINANTARE"},
        {u"tip_invatamant", u"TIP INVATAMANT"},
        {u"alternativa_educationala", u"ALTERNATIVA EDUCATIONALA"},
        {u"forma_invatamant", u"FORMA INVATAMANT"},
        {u"tip_predare", u"TIP PREDARE"},
        {u"ruta", u"RUTA"},
        {u"intensiv", u"INTENSIV"},
        {u"bilingv", u"BILINGV"},
        {u"integrat_suplimentar", u"INTEGRAT/SUPLIMENTAR"},
        {u"disciplina_sportiva", u"DISCIPLINA SPORTIVA"},
        {u"filiera", u"FILIERA"},
        {u"profil", u"PROFIL"},
        {u"specializare_calificare", u"SPECIALIZARE/CALIFICARE"},
        {u"domeniu", u"DOMENIU"},
        {u"domeniu_de_baza", u"DOMENIU DE BAZA"},
        {u"nivel_performanta", u"NIVEL PERFORMANTA"},
        {u"a_doua_sansa", u"A DOUA SANSA"},
        {u"an_de_inceput", u"AN DE INCEPUT"},
        {u"stagiu_practica", u"STAGIU PRACTICA"},
        {u"dual", u"DUAL"},
        {u"scoala_maistri", u"SCOALA MAISTRI"},
        {u"deficiente", u"DEFICIENTE"},
        {u"grad_deficiente", u"GRAD DEFICIENTE"},
        {u"grupa_speciala", u"GRUPA SPECIALA"},
        {u"grupa_mixta", u"GRUPA MIXTA"},
        {u"simultan", u"SIMULTAN"},
        {u"integrat", u"INTEGRAT"},
        {u"suplimentar", u"SUPLIMENTAR"},
        {u"id_building", u"ID_BUILDING"},
        {u"cod_cladire", u"COD CLADIRE"},
        {u"descriere_cladire", u"DESCRIERE CLADIRE"},
        {u"asoc_activa_unit_curenta", u"ASOC. ACTIVA UNIT. CURENTA"},
        {u"asoc_activa_alta_unitate", u"ASOC. ACTIVA ALTA UNITATE"},
        {u"status_asoc_unitate", u"STATUS ASOC.UNITATE"},
        {u"judet_asoc_unitate", u"JUDET ASOC.UNITATE"},
        {u"localitate_asoc_unitate", u"LOCALITATE ASOC.UNITATE"},
        {u"mediu_asoc_unitate", u"MEDIU ASOC.UNITATE"},
        {u"cod_asoc_unitate", u"COD ASOC.UNITATE"},
        {u"denumire_asoc_unitate", u"DENUMIRE ASOC.UNITATE"},
        {u"numar_matricol", u"NUMAR MATRICOL"},
        {u"matricol_vol", u"VOL."},
        {u"matricol_nr", u"NR."},
        {u"matricol_pag", u"PAG."},
        {u"data_inceput_asoc_unitate", u"DATA INCEPUT ASOC.UNITATE", ConversieColoana::Data},
        {u"data_sfarsit_asoc_unitate", u"DATA SFARSIT ASOC.UNITATE", ConversieColoana::Data},
        {u"id_student", u"ID_STUDENT"},
    };
    return coloane;
}

Citire citesteStat400(const QByteArray &continut)
{
    const XlsxSheetData foaie = primaFoaie(continut);
    const int antet = randAntet(foaie, _norm);
    QHash<QString, qsizetype> index;
    QList<qsizetype> limbaMaterna;
    const QList<XlsxCell> &randAntet400 = foaie.rows.at(antet);
    for (qsizetype c = 0; c < randAntet400.size(); ++c) {
        const QString text = _norm(textCelula(randAntet400.at(c)));
        if (text.isEmpty())
            continue;
        // The first column with a given header wins, unlike in the BAC import, where the rightmost
        // value does.
        if (!index.contains(text))
            index.insert(text, c);
        // This header may occur twice: with columns 22 and 45, the index keeps 22 for
        // limba_materna and the list holds both, so the second can feed a key of its own.
        if (text == u"LIMBA MATERNA")
            limbaMaterna.append(c);
    }
    if (!index.contains(u"CNP"_s) || !index.contains(u"NUME"_s))
        throw AppError(u"Antetul nu conține CNP/NUME — nu pare exportul SIIIR „raport 400\"."_s);

    // Where each key of the table reads, found once for the whole sheet.
    struct Pozitie400
    {
        QString cheie;
        qsizetype pozitie;
        ConversieColoana conversie;
    };
    QList<Pozitie400> pozitii;
    for (const Coloana400 &col : coloane400()) {
        // The table's headers pass through the same normalizing as the sheet's, so both sides
        // compare alike. A header the sheet lacks gives -1 and its key is left out of every
        // record, while an empty cell keeps its key.
        const qsizetype pozitie = index.value(_norm(QString::fromUtf16(col.antet)), -1);
        if (pozitie >= 0)
            pozitii.append({QString::fromUtf16(col.cheie), pozitie, col.conversie});
    }

    const Citire citire = citesteRanduri(foaie, antet, [&pozitii, &limbaMaterna](const QList<XlsxCell> &rand) {
        JsonOrdonat record = JsonOrdonat::obiect();
        for (const Pozitie400 &p : pozitii) {
            const XlsxCell &cell = celulaLa(rand, p.pozitie);
            if (p.conversie == ConversieColoana::Data) {
                record.set(p.cheie, valoareData(cell));
                continue;
            }
            QString text = textCelula(cell).trimmed();
            if (p.conversie == ConversieColoana::Cnp)
                text = cnpTaiat(std::move(text));
            record.set(p.cheie, textSauNull(std::move(text)));
        }
        // Only the second column is read here; with a single one the key is not set, and a third
        // would be ignored.
        if (limbaMaterna.size() >= 2)
            record.set(u"limba_materna_formatiune"_s,
                          textSauNull(textCelula(celulaLa(rand, limbaMaterna.at(1))).trimmed()));
        return record;
    });
    if (citire.valide.isEmpty())
        throw AppError(u"Niciun elev valid în fișier (verifică CNP-urile)."_s);
    return citire;
}

} // namespace import_stat
