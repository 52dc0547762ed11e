/*
 * Carries the rules of the grid in which a school fills in a work: what a cell accepts, whether
 * its text is valid, how the focus moves, and how the table is exported. Typing passes through
 * FiltruCelula, which only drops or changes characters, while Validator judges the finished text
 * and validateAll gathers its messages for the whole table. Rows from the server need
 * redenumesteChei first, because validation and export find cells by the key cheieCelula builds.
 */
#include "core/lucrari/grila_lucrare.h"

#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"
#include "platform/docs/xlsx_writer.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace lucrari {
namespace {

const QString kMesajIbanForma = u"IBAN RO invalid (ex: RO49AAAA1B31007593840000)"_s;
const QString kMesajNumericGrila = u"Numeric invalid (max 4 zecimale, ex: -1234.5678)"_s;

bool acceptatGrila(TipColoanaGrila tip, QChar c)
{
    switch (tip) {
    case TipColoanaGrila::numeric:
        return c == u'-' || c == u'.' || c == u',' || (c >= u'0' && c <= u'9');
    case TipColoanaGrila::cnp:
        return c >= u'0' && c <= u'9';
    case TipColoanaGrila::contBancar:
        return c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    default:
        return true;
    }
}

// Counted after the filter. 29 holds the 24 characters the IBAN pattern asks for and five spaces
// between groups of four; -1 means no limit.
int limitaGrila(TipColoanaGrila tip)
{
    switch (tip) {
    case TipColoanaGrila::cnp:
        return 13;
    case TipColoanaGrila::contBancar:
        return 29;
    default:
        return -1;
    }
}

} // namespace

// Only true, the number 1 and the texts "1" and "true" (in either case) count as locked; 2, null
// and a missing value do not.
bool esteBlocatScoala(const QJsonValue &blocat)
{
    if (blocat.isBool())
        return blocat.toBool();
    if (blocat.isDouble())
        return blocat.toDouble() == 1;
    if (blocat.isString())
        return blocat.toString() == u"1" || blocat.toString().toLower() == u"true";
    return false;
}

TipColoanaGrila TipColoanaExt::fromString(const QString &cheie)
{
    const QString k = cheie.toLower();
    if (k == u"numeric")
        return TipColoanaGrila::numeric;
    if (k == u"cnp")
        return TipColoanaGrila::cnp;
    if (k == u"data_calendaristica")
        return TipColoanaGrila::data;
    if (k == u"lista")
        return TipColoanaGrila::lista;
    if (k == u"cont_bancar")
        return TipColoanaGrila::contBancar;
    // An unknown key is treated as text, which takes any character and has no check.
    return TipColoanaGrila::text;
}

// An empty text passes, as in the other validators: these judge the form of a value, not whether
// one is required.
std::optional<QString> Validator::iban(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString s = text;
    s.remove(u' ');
    s = s.toUpper();
    static const QRegularExpression forma(u"^RO[0-9]{2}[A-Z]{4}[A-Z0-9]{16}$"_s);
    if (!forma.match(s).hasMatch())
        return kMesajIbanForma;
    // The check moves the first four characters to the end and reads the whole as one number,
    // which must leave 1 when divided by 97.
    const QString mutat = s.mid(4) + s.left(4);
    int rest = 0;
    for (const QChar c : mutat) {
        // A letter stands for two digits, A as 10 up to Z as 35, so "RO" becomes 2724.
        const QString cifre = c.isDigit() ? QString(c) : QString::number(c.unicode() - u'A' + 10);
        // The remainder is taken digit by digit because the full number fits no integer type; here
        // it stays at or below 96 * 10 + 9 = 969.
        for (const QChar d : cifre)
            rest = (rest * 10 + (d.unicode() - u'0')) % 97;
    }
    if (rest != 1)
        return u"IBAN invalid (cifre control)"_s;
    return std::nullopt;
}

std::optional<QString> Validator::cnp(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return CnpValidator::valideaza(text);
}

std::optional<QString> Validator::numeric(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // A separator needs one to four digits after it: "-12,5" passes, while "12," and "1.23456"
    // fail.
    static const QRegularExpression forma(u"^-?[0-9]+([.,][0-9]{1,4})?$"_s);
    if (!forma.match(text).hasMatch())
        return kMesajNumericGrila;
    return std::nullopt;
}

std::optional<QString> Validator::pentru(TipColoanaGrila tip, const QString &text)
{
    switch (tip) {
    case TipColoanaGrila::numeric:
        return numeric(text);
    case TipColoanaGrila::cnp:
        return cnp(text);
    case TipColoanaGrila::contBancar:
        return iban(text);
    default:
        return std::nullopt;
    }
}

QValidator::State UpperCaseFormatter::validate(QString &input, int &) const
{
    input = input.toUpper();
    return Acceptable;
}

void UpperCaseFormatter::fixup(QString &input) const
{
    input = input.toUpper();
}

FiltruCelula::FiltruCelula(TipColoanaGrila tip, QObject *parent) : QValidator(parent), m_tip(tip) {}

// Characters are dropped before the cut, so a pasted "CNP 123" keeps its digits instead of
// spending the limit on letters. Capitals come last, when an account holds only plain letters,
// digits and spaces, so its length does not change.
QString FiltruCelula::filtreaza(TipColoanaGrila tip, const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (acceptatGrila(tip, c))
            out.append(c);
    const int limita = limitaGrila(tip);
    if (limita >= 0 && out.size() > limita)
        out.truncate(limita);
    if (tip == TipColoanaGrila::contBancar)
        UpperCaseFormatter().fixup(out);
    return out;
}

QValidator::State FiltruCelula::validate(QString &input, int &pos) const
{
    // The caret keeps its place among the characters that stay.
    int inainte = 0;
    // In a CNP cell, "12a3" with the caret at 3 has two kept characters before it, so the text
    // becomes "123" and the caret goes to 2.
    for (int i = 0; i < pos && i < input.size(); ++i)
        inainte += acceptatGrila(m_tip, input.at(i));
    input = filtreaza(m_tip, input);
    pos = std::min(inainte, int(input.size()));
    // A half-typed value is accepted too; whether it is complete is for Validator to say.
    return Acceptable;
}

void FiltruCelula::fixup(QString &input) const
{
    input = filtreaza(m_tip, input);
}

// Finds the day a calendar opens on. A text that is not three whole numbers gives today, and the
// result is held within the grid's first and last day.
QDate dataDeStart(const QString &text, const QDate &azi)
{
    QDate start = azi;
    const QStringList parti = text.split(u'.');
    if (parti.size() == 3) {
        bool okZi = false, okLuna = false, okAn = false;
        const int zi = parti[0].toInt(&okZi);
        const int luna = parti[1].toInt(&okLuna);
        const int an = parti[2].toInt(&okAn);
        if (okZi && okLuna && okAn) {
            // Day 1 of the year, then the months and days added as calendar arithmetic does.
            const QDate inceput(an, 1, 1);
            // Days and months past their end carry over: 31.02.2025 starts from 1 January, goes to
            // 1 February and then 30 days on, to 3 March 2025.
            start = inceput.isValid() ? inceput.addMonths(luna - 1).addDays(qint64(zi) - 1) : QDate();
            // Year 0 does not exist for QDate and goes to the first day; a positive year that
            // cannot be reckoned goes to the last.
            if (!start.isValid())
                start = an <= 0 ? kDataMinimaGrila : kDataMaximaGrila;
        }
    }
    return std::clamp(start, kDataMinimaGrila, kDataMaximaGrila);
}

QString textData(const QDate &data)
{
    return data.toString(u"dd.MM.yyyy"_s);
}

namespace {

// "d" and digits, as "^d[0-9]+$" reads it (its "$" also stands before a final line break),
// checked without a pattern match: a large work's rows ask it for every cell.
bool cheieCelulaServerLucrari(QStringView cheie)
{
    if (cheie.endsWith(u'\n'))
        cheie.chop(1);
    if (cheie.size() < 2 || cheie.front() != u'd')
        return false;
    for (const QChar c : cheie.sliced(1))
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// "d12" becomes "D12" and other keys stay as they are. A row left with small letters would read as
// empty cells, since cheieCelula builds the key with a capital.
QJsonObject redenumesteChei(const QJsonObject &rand)
{
    QJsonObject out;
    for (auto it = rand.begin(); it != rand.end(); ++it) {
        const QString cheie = it.key();
        out.insert(cheieCelulaServerLucrari(cheie) ? u'D' + cheie.mid(1) : cheie, it.value());
    }
    return out;
}

QString cheieCelula(const ColoanaScoala &coloana)
{
    return u"D"_s + QString::number(coloana.n);
}

QStringList validateAll(const QList<ColoanaScoala> &coloane, const QList<QJsonObject> &randuri)
{
    QStringList mesaje;
    for (int r = 0; r < randuri.size(); ++r) {
        for (const ColoanaScoala &c : coloane) {
            // Columns tied to a list are skipped, as they have no form to check.
            if (c.idLista > 0)
                continue;
            const QString text = json::textForm(randuri[r].value(cheieCelula(c)));
            const QString tip = c.tip.toLower();
            std::optional<QString> mesaj;
            if (tip == u"cnp")
                mesaj = Validator::cnp(text);
            else if (tip == u"cont_bancar")
                mesaj = Validator::iban(text);
            else if (tip == u"numeric")
                mesaj = Validator::numeric(text);
            // Rows are counted from 1 for the reader. The description and the message are filled
            // in by one call, so a "%1" inside the description is not taken for a place to fill.
            if (mesaj)
                mesaje.append(u"Rândul %1, \"%2\": %3"_s.arg(r + 1).arg(c.descriere, *mesaj));
        }
    }
    return mesaje;
}

QString numeFisierExport(const QString &titlu, const QDateTime &acum)
{
    static const QRegularExpression interzise(u"[^A-Za-z0-9_]"_s);
    // Cut first, then replaced one for one, so the base stays within 50 characters: "Situatie 1/2"
    // gives "Situatie_1_2".
    QString baza = titlu.left(50);
    baza.replace(interzise, u"_"_s);
    return baza + u'_' + acum.toString(u"yyyyMMdd_HHmm"_s) + u".xlsx"_s;
}

QString cuExtensieXlsx(const QString &cale)
{
    return cale.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? cale : cale + u".xlsx"_s;
}

// Takes the first folder that exists or can be created, creating it on the way; an empty path
// means none could be used.
QString caleRezerva(const QStringList &foldere, const QString &nume)
{
    for (const QString &f : foldere) {
        if (f.isEmpty() || !QDir().mkpath(f))
            continue;
        return QDir::toNativeSeparators(QDir(f).absolutePath() + u'/' + nume);
    }
    return {};
}

QByteArray xlsxGrila(const QList<ColoanaScoala> &coloane, const QList<QJsonObject> &randuri)
{
    platform::XlsxWriter wb;
    platform::XlsxSheet sheet = wb.addSheet(u"Sheet1"_s);
    platform::XlsxFormat bold;
    bold.bold = true;
    // The heads take row 0, so the table's row r lands on sheet row r + 1. Cells are written as
    // text, which keeps leading zeros and long digit strings whole.
    for (int c = 0; c < coloane.size(); ++c)
        sheet.writeText(0, c, coloane[c].descriere, bold);
    for (int r = 0; r < randuri.size(); ++r)
        for (int c = 0; c < coloane.size(); ++c)
            sheet.writeText(r + 1, c, json::textForm(randuri[r].value(cheieCelula(coloane[c]))));
    return wb.toBytes();
}

void NavigareGrila::setColoane(const QList<ColoanaScoala> &coloane)
{
    m_focalizabile.clear();
    // Columns tied to a list never take the keyboard focus; the flags follow the columns' order.
    for (const ColoanaScoala &c : coloane)
        m_focalizabile.append(c.idLista <= 0);
}

int NavigareGrila::primaFocalizabila() const
{
    return int(m_focalizabile.indexOf(true));
}

// Stays in the current column when it can take focus, else looks to its right, then falls back to
// the first that can; -1 when none can.
int NavigareGrila::coloanaFocus() const
{
    for (int c = std::max(0, coloanaCurenta.value_or(0)); c < m_focalizabile.size(); ++c)
        if (m_focalizabile[c])
            return c;
    return primaFocalizabila();
}

NavigareGrila::Mutare NavigareGrila::sageata(bool jos)
{
    if (m_nrRanduri <= 0)
        return {};
    int tinta = 0;
    // With nothing selected, down starts at the first row and up at the last. A step past either
    // end returns the empty move and leaves the selection alone.
    if (jos)
        tinta = selectat ? *selectat + 1 : 0;
    else
        tinta = selectat ? *selectat - 1 : m_nrRanduri - 1;
    if (tinta < 0 || tinta >= m_nrRanduri)
        return {};
    selectat = tinta;
    return {true, true, tinta, coloanaFocus()};
}

// Goes right, then down to the first focusable column: with columns 0 and 2 focusable, (0, 0)
// leads to (0, 2) and then to (1, 0).
NavigareGrila::Mutare NavigareGrila::urmatoareaCelula(int r, int c)
{
    for (int k = c + 1; k < m_focalizabile.size(); ++k) {
        if (m_focalizabile[k]) {
            selectat = r;
            coloanaCurenta = k;
            return {true, false, r, k};
        }
    }
    // After the last cell of the last row there is nowhere to go: column -1 says so, and the
    // selection stays.
    if (r >= m_nrRanduri - 1)
        return {true, false, r, -1};
    const int prima = primaFocalizabila();
    if (prima < 0)
        return {true, true, selectat.value_or(-1), -1};
    selectat = r + 1;
    coloanaCurenta = prima;
    return {true, true, r + 1, prima};
}

// True only when the selection changed, so a caller can skip work for a repeated click.
bool NavigareGrila::selecteaza(int r)
{
    if (selectat == r)
        return false;
    selectat = r;
    return true;
}

// The row count has to be lowered before this call. With five rows and row 4 selected, deleting
// one leaves four and the selection moves to row 3; a selection that still fits keeps its number.
void NavigareGrila::dupaStergere()
{
    if (m_nrRanduri <= 0 || !selectat)
        selectat.reset();
    else
        selectat = std::min(*selectat, m_nrRanduri - 1);
}

} // namespace lucrari
