/*
 * Turns the bytes of a workbook into JSON rows to send and text lines for the rows turned down.
 * citeste decodes the bytes and passes the rows to verifica, which fixes the header and the column
 * positions before it looks at any data. A fault of the whole sheet is thrown, while a fault of
 * one row is noted and the loop goes on. After the import, RaportImportBaza::din turns the
 * server's reply into counts and error lines.
 */
#include "core/foi_matricole/import_baza_proprie.h"

#include "foundation/api_errors.h"
#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"
#include "platform/docs/xlsx_reader.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Cells holding only blanks count as empty, so such rows are skipped instead of being reported for
// a bad CNP.
bool randGolImport(const ImportBazaProprie::Rand &rand)
{
    for (const platform::XlsxCell &c : rand)
        if (!c.isEmpty() && !c.toString().trimmed().isEmpty())
            return false;
    return true;
}

// The order of the names decides, not the order in the sheet: with both INITIALA and INITIALA
// TATALUI in the header, the second is taken wherever it stands. Gives -1 when no name is found.
int coloanaImport(const QHash<QString, int> &harta, const ImportBazaProprie::Coloana &coloana)
{
    for (const QString &nume : coloana.nume) {
        const auto it = harta.constFind(nume);
        if (it != harta.constEnd())
            return it.value();
    }
    return -1;
}

// Takes a count sent as a number or as text: 12 and " 12 " both give 12, while an absent value or
// "abc" gives 0.
int intRaportImport(const QJsonValue &v)
{
    if (v.isDouble())
        return v.toInt();
    if (json::isAbsent(v))
        return 0;
    bool ok = false;
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// The order matters beyond the sending: verifica takes positions 0, 1 and 3 as CNP, NUME and
// PRENUME1, so a column inserted before them would shift the checks. The header names must be
// written as norm() leaves them, or they never match.
const QList<ImportBazaProprie::Coloana> &ImportBazaProprie::coloane()
{
    static const QList<Coloana> lista{
        {u"cnp"_s, {u"CNP"_s}, true},
        {u"nume"_s, {u"NUME"_s}, true},
        {u"initiala_tatalui"_s, {u"INITIALA TATALUI"_s, u"INITIALA"_s}, false},
        {u"prenume1"_s, {u"PRENUME1"_s, u"PRENUME 1"_s, u"PRENUME"_s}, true},
        {u"prenume2"_s, {u"PRENUME2"_s, u"PRENUME 2"_s}, false},
        {u"prenume3"_s, {u"PRENUME3"_s, u"PRENUME 3"_s}, false},
        {u"data_nasterii"_s, {u"DATA NASTERE"_s, u"DATA NASTERII"_s}, false},
        {u"localitate_nasterii"_s, {u"LOCALITATE NASTERE"_s, u"LOCALITATE NASTERII"_s}, false},
        {u"nationalitate"_s, {u"NATIONALITATE"_s}, false},
        {u"volumul"_s, {u"VOL."_s, u"VOLUMUL"_s, u"VOL"_s}, false},
        {u"numarul"_s, {u"NR."_s, u"NUMARUL"_s}, false},
        {u"pagina"_s, {u"PAG."_s, u"PAGINA"_s, u"PAG"_s}, false},
        {u"filiera"_s, {u"FILIERA"_s}, false},
        {u"profil"_s, {u"PROFIL"_s}, false},
        {u"specializare_calificare"_s,
         {u"SPECIALIZARE/CALIFICARE"_s, u"SPECIALIZARE / CALIFICARE"_s, u"SPECIALIZARE/CALIFICARE PROFESIONALA"_s,
          u"SPECIALIZARE"_s},
         false},
        {u"domeniu"_s, {u"DOMENIU"_s}, false},
    };
    return lista;
}

// For example " Dată  Naştere " becomes " DATĂ  NAŞTERE ", then " DATA  NASTERE ", and ends as
// "DATA NASTERE". Ș and Ț are folded in both their comma and cedilla forms, which are different
// characters.
QString ImportBazaProprie::norm(const QString &text)
{
    static const QRegularExpression blancuri(u"\\s+"_s);
    QString t = text.toUpper();
    for (const auto &[din, in] : {std::pair{u'Ă', u'A'}, {u'Â', u'A'}, {u'Î', u'I'}, {u'Ș', u'S'}, {u'Ş', u'S'},
                                  {u'Ț', u'T'}, {u'Ţ', u'T'}})
        t.replace(QChar(din), QChar(in));
    t.replace(blancuri, u" "_s);
    return t.trimmed();
}

int ImportBazaProprie::randAntet(const QList<Rand> &randuri)
{
    const int n = std::min(static_cast<int>(randuri.size()), kRanduriAntet);
    for (int r = 0; r < n; ++r) {
        bool cnp = false;
        bool nume = false;
        for (const platform::XlsxCell &c : randuri.at(r)) {
            if (c.isEmpty())
                continue;
            const QString t = norm(c.toString());
            cnp = cnp || t == u"CNP";
            nume = nume || t == u"NUME";
        }
        // Both names must stand in the same row, so a title line holding just one of them is
        // passed over.
        if (cnp && nume)
            return r;
    }
    // Falling back to the first row is harmless for verifica: that row lacks CNP or NUME, so the
    // column check there throws.
    return 0;
}

QHash<QString, int> ImportBazaProprie::hartaColoane(const Rand &antet)
{
    QHash<QString, int> harta;
    for (int c = 0; c < antet.size(); ++c) {
        if (antet.at(c).isEmpty())
            continue;
        const QString t = norm(antet.at(c).toString());
        if (!t.isEmpty() && !harta.contains(t))
            harta.insert(t, c);
    }
    return harta;
}

QString ImportBazaProprie::celula(const Rand &rand, int coloana)
{
    if (coloana < 0 || coloana >= rand.size() || rand.at(coloana).isEmpty())
        return {};
    return rand.at(coloana).toString().trimmed();
}

ImportBazaProprie::Rezultat ImportBazaProprie::verifica(const QList<Rand> &randuri)
{
    if (randuri.size() < 2)
        throw ApiMesajError(u"Fișierul nu conține rânduri de date (doar antet)."_s);
    const int antet = randAntet(randuri);
    const QHash<QString, int> harta = hartaColoane(randuri.at(antet));
    // Runs parallel to coloane(): indici.at(i) is the sheet column of coloane().at(i), or -1 when
    // the header lacks it.
    QList<int> indici;
    for (const Coloana &c : coloane())
        indici.append(coloanaImport(harta, c));
    const int colCnp = indici.at(0);
    const int colNume = indici.at(1);
    const int colPrenume = indici.at(3);
    if (colCnp < 0 || colNume < 0 || colPrenume < 0)
        throw ApiMesajError(u"Antetul fișierului nu conține coloanele necesare (CNP / NUME / PRENUME1). "
                            u"Asigură-te că e exportul SIIIR „raport 400\"."_s);

    Rezultat rezultat;
    for (int r = antet + 1; r < randuri.size(); ++r) {
        const Rand &rand = randuri.at(r);
        if (randGolImport(rand))
            continue;
        // Rows are counted from 1 in the messages: r = 4 is reported as row 5.
        const QString numar = QString::number(r + 1);
        QString cnp = celula(rand, colCnp);
        // A CNP that reads as a number with decimals is cut at the point, so "123.0" is checked as
        // "123".
        if (const qsizetype punct = cnp.indexOf(u'.'); punct >= 0)
            cnp.truncate(punct);
        // A rejected row gives one line only: after a bad CNP the names are not looked at.
        if (const std::optional<QString> eroare = CnpValidator::valideaza(cnp)) {
            rezultat.erori.append(u"Rând "_s + numar + u": CNP „"_s + cnp + u"\" — "_s + *eroare);
            continue;
        }
        if (celula(rand, colNume).isEmpty() || celula(rand, colPrenume).isEmpty()) {
            rezultat.erori.append(u"Rând "_s + numar + u" (CNP "_s + cnp + u"): NUME sau PRENUME1 lipsă"_s);
            continue;
        }
        // The CNP goes out as a number; its 13 digits would overflow an int, hence the 64-bit
        // conversion.
        QJsonObject elev{{u"cnp"_s, cnp.toLongLong()}};
        // Starts at 1 because the CNP is already in. An optional column missing from the header
        // has index -1, for which celula gives "", so each pupil carries the full set of keys.
        for (qsizetype i = 1; i < coloane().size(); ++i)
            elev.insert(coloane().at(i).cheie, celula(rand, indici.at(i)));
        rezultat.elevi.append(elev);
    }
    // Reached with both lists empty only when the rows under the header are all blank. A sheet
    // with nothing but rejected rows is returned, so that its errors can be shown.
    if (rezultat.elevi.isEmpty() && rezultat.erori.isEmpty())
        throw ApiMesajError(u"Nu există rânduri valide în fișier."_s);
    return rezultat;
}

ImportBazaProprie::Rezultat ImportBazaProprie::citeste(const QByteArray &continut)
{
    const platform::XlsxReader reader = platform::XlsxReader::fromBytes(continut);
    if (reader.sheetNames().isEmpty())
        throw ApiMesajError(u"Fișierul Excel e gol sau corupt."_s);
    return verifica(reader.readSheet().rows);
}

RaportImportBaza RaportImportBaza::din(const QJsonObject &data)
{
    RaportImportBaza raport;
    raport.importati = intRaportImport(data.value(u"imported"_s));
    raport.sariti = intRaportImport(data.value(u"skipped"_s));
    // toArray() gives an empty array when "errors" is absent or no array, so the report then has
    // no error lines.
    for (const QJsonValue &v : data.value(u"errors"_s).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject e = v.toObject();
        raport.eroriServer.append(u"CNP "_s + json::textForm(e.value(u"cnp"_s)) + u": "_s
                                  + json::textForm(e.value(u"eroare"_s)));
    }
    return raport;
}
