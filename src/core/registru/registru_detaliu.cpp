/*
 * Turns an entry's history, a file picked for attaching and a printout request into what the
 * dialogs show or send. History rows are built from two key-and-label tables; VerificareAtasare
 * compares a file's size and PDF mark with the limit; filtrePrintare yields either filters with a
 * file name suffix or a refusal text. The suffix then goes into numeBazaPrintare, so the file's
 * name tells the range it holds. No state is kept between calls.
 */
#include "core/registru/registru_detaliu.h"

#include "core/cheie_eticheta.h"
#include "core/registru/registru_formate.h"
#include "core/valori_tastate.h"
#include "models/registru_modele.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace registru {

namespace {

constexpr CheieEticheta kActiuniDetaliu[] = {
    {u"modificare", u"Modificat"},
    {u"completare", u"Completat (era rezervat)"},
    {u"anulare", u"Anulat"},
    {u"reactivare", u"Reactivat"},
};

// The order here is the order of the fields in the "Înainte" line. liniiIstoric treats a key that
// begins with "data" as a date, so a new key with that beginning must hold one.
constexpr CheieEticheta kCheiVechiDetaliu[] = {
    {u"emitent", u"Emitent"},           {u"numar_emitent", u"Nr. emitent"},
    {u"data_emitent", u"Data emitent"}, {u"continut_pe_scurt", u"Conținut"},
    {u"compartmentul", u"Compartiment"}, {u"data_expedierii", u"Data expedierii"},
    {u"modul_de_rezolvare", u"Mod rezolvare"}, {u"destinatar", u"Destinatar"},
    {u"nr_de_conexare", u"Conexare"},
};

const QString kRefuzNumere = u"Scrieți numărul de început și pe cel de sfârșit (primul mai mic)."_s;

std::optional<int> intregDetaliu(const QString &text)
{
    bool ok = false;
    // Blank text, "3.5" and a number beyond int all clear ok and give nothing. Negative numbers
    // are accepted.
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

QString etichetaActiune(const QString &actiune)
{
    return etichetaDin(kActiuniDetaliu, actiune);
}

LiniiIstoric liniiIstoric(const IstoricDocument &item)
{
    LiniiIstoric out;
    const QString cine = item.cine.isEmpty() ? u"—"_s : item.cine;
    out.titlu = etichetaActiune(item.actiune) + u" · "_s + momentRo(item.la) + u" · "_s + cine;
    QStringList vechi;
    for (const CheieEticheta &c : kCheiVechiDetaliu) {
        const QString cheie = QString::fromUtf16(c.cheie);
        const QString valoare = _text(item.dateVechi.value(cheie));
        // Old fields that were blank are skipped; if all were, `inainte` stays unset and the row
        // has no second line.
        if (valoare.trimmed().isEmpty())
            continue;
        // An ISO date is turned around, 2024-03-05 into 05-03-2024; a value under ten characters
        // shows as the missing mark.
        const QString aratat = cheie.startsWith(u"data") ? dataRo(valoare) : valoare;
        vechi.append(QString::fromUtf16(c.eticheta) + u": "_s + aratat);
    }
    if (!vechi.isEmpty())
        out.inainte = u"Înainte: "_s + vechi.join(u"; "_s);
    return out;
}

std::optional<QString> motivAles(const std::optional<QString> &ales, const QString &scris)
{
    // Three cases: no value means nothing was chosen, an empty one stands for the typed reason,
    // and any other text is itself the reason. Typed text is ignored in the last case.
    if (!ales)
        return std::nullopt;
    const QString motiv = ales->isEmpty() ? scris.trimmed() : *ales;
    return motiv.isEmpty() ? std::nullopt : std::optional(motiv);
}

bool incepeCuPdf(const QByteArray &inceput)
{
    return inceput.startsWith("%PDF-");
}

double VerificareAtasare::umplere() const
{
    // Guards the division below: with no limit set, any non-empty file fills the bar and an empty
    // one leaves it at 0.
    if (limita() <= 0)
        return marime > 0 ? 1.0 : 0.0;
    return std::clamp(double(marime) / double(limita()), 0.0, 1.0);
}

QString VerificareAtasare::textMarime() const
{
    // The size is rounded up, so with a limit of 1 MB a file of 1024001 bytes reads "1,01 MB din 1
    // MB".
    return mbRegistru(marime) + u" MB din "_s + QString::number(mb) + u" MB"_s;
}

QString VerificareAtasare::textStare() const
{
    const QString n = QString::number(mb);
    // The type comes before the size, since a smaller file would not help if it is no PDF. The
    // excess is rounded up too, so one byte over reads "0,01", never "0,00".
    if (!estePdf)
        return u"Fișierul ales nu este un document PDF. Alegeți un PDF."_s;
    if (incape())
        return u"Se încadrează în limita de "_s + n + u" MB."_s;
    return u"Depășește limita de "_s + n + u" MB cu "_s + mbRegistru(marime - limita())
           + u" MB și nu poate fi trimis. Alegeți un PDF mai mic — de exemplu scanat la 150–200 dpi sau în alb-negru."_s;
}

RezultatFiltre filtrePrintare(const CererePrintare &cerere)
{
    FiltrePrintare out;
    // Sent in every mode; `Tot` adds no other filter and leaves the suffix empty.
    out.filtre.insert(u"id_anul"_s, cerere.idAnul);
    switch (cerere.mod) {
    case ModPrintare::Tot:
        break;
    case ModPrintare::Date:
        if (!cerere.deLa || !cerere.panaLa)
            return {std::nullopt, u"Alegeți ambele date."_s};
        out.filtre.insert(u"de_la"_s, isoSauGol(cerere.deLa));
        out.filtre.insert(u"pana_la"_s, isoSauGol(cerere.panaLa));
        // Filters carry yyyy-MM-dd, the file name dd-MM-yyyy: 1 to 31 March 2024 gives
        // "_01-03-2024_31-03-2024".
        out.sufix = u'_' + dataRo(isoSauGol(cerere.deLa)) + u'_' + dataRo(isoSauGol(cerere.panaLa));
        break;
    case ModPrintare::Numere: {
        const std::optional<int> de = intregDetaliu(cerere.nrDeLa);
        const std::optional<int> pana = intregDetaliu(cerere.nrPanaLa);
        // Equal ends are allowed and ask for a single number; 5 and 12 give the suffix "_nr_5_12".
        if (!de || !pana || *de > *pana)
            return {std::nullopt, kRefuzNumere};
        out.filtre.insert(u"nr_de_la"_s, *de);
        out.filtre.insert(u"nr_pana_la"_s, *pana);
        out.sufix = u"_nr_"_s + QString::number(*de) + u'_' + QString::number(*pana);
        break;
    }
    }
    return {out, QString()};
}

QString motivNumarPrintare(const QString &text)
{
    // Looks at one field alone; the order of the two numbers is checked only in filtrePrintare.
    if (text.trimmed().isEmpty() || intregDetaliu(text))
        return {};
    const valori_tastate::Numar n = valori_tastate::numar(text, false, true);
    return n.ok() ? u"„%1” nu este un număr întreg."_s.arg(text.trimmed()) : n.motiv;
}

QString numeBazaPrintare(int anul, const QString &sufix)
{
    // The suffix brings its own underscore: "registru_2024" for the whole year,
    // "registru_2024_nr_5_12" for a range.
    return u"registru_"_s + QString::number(anul) + sufix;
}

QString numeBazaAtasat(int numarul)
{
    return u"registru_nr_"_s + QString::number(numarul);
}

} // namespace registru
