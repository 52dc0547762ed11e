#pragma once

#include "platform/net/http_types.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The financial situations the units send: the kinds and their periods, the money format,
// the table's header runs, and the rows a search keeps with their totals.
namespace contabilitate {

// 1.234.567,89; "−" (U+2212) before a negative amount; two decimals rounded.
QString lei(double suma);

struct Fel
{
    QString valoare;
    QString eticheta;
};
// "trimestru", "luna_estimare", "luna_executie", "executii_an", in the selector's order.
const QList<Fel> &feluri();

struct Perioada
{
    QString valoare;
    QString eticheta;
    net::Query parametri;
};
QList<Perioada> perioade(const QJsonObject &raspuns, const QString &fel);
// The remembered one when still listed, else the first; none when the kind has none.
std::optional<Perioada> perioadaAleasa(const QList<Perioada> &lista, const std::optional<QString> &retinuta);
// "tip" and the period's keys.
net::Query parametriTabel(const QString &fel, const Perioada &perioada);
// The table's identity: kind, "|" and the period's value.
QString identitateTabel(const QString &fel, const Perioada &perioada);

// One cell of the two-row header, in table coordinates (after the "Nr." column).
struct CelulaCap
{
    QString text;
    int x = 0;
    int y = 0;
    int latime = 0;
    int inaltime = 0;
};
inline constexpr int kLatimeNr = 50;
inline constexpr int kInaltimeCap = 68;
inline constexpr int kInaltimeRand = 36;
int latimeColoana(const QJsonObject &coloana);
// "Nr." first, then each column or each run of columns with the same "g".
QList<CelulaCap> _cap(const QList<QJsonObject> &coloane);
// The columns' widths and the "Nr." column.
int latimeTabel(const QList<QJsonObject> &coloane);
bool esteSuma(const QJsonObject &coloana);
// An amount through `lei` (empty when missing), anything else as its text.
QString textCelula(const QJsonObject &coloana, const QJsonValue &valoare);

// A situation's rows and what a search keeps of them. Each row's searchable text (the non-
// amount values, lower-cased) is made once, so a keystroke only compares.
class TabelSituatieDate
{
public:
    explicit TabelSituatieDate(const QJsonObject &raspuns);

    const QList<QJsonObject> &coloane() const { return m_coloane; }
    const QList<QJsonObject> &randuri() const { return m_randuri; }
    // Trimmed and lower-cased, found as one piece; no folding of diacritics.
    void cauta(const QString &text);
    const QList<int> &_vizibile() const { return m_vizibile; }
    // Per column: the sum of the shown rows for an amount column, none for the others.
    const QList<std::optional<double>> &totaluri() const { return m_totaluri; }
    // What the totals row shows in a column: the sum, "TOTAL" under "unitate", else "".
    QString textTotal(int coloana) const;
    // "12 din 40 rânduri"
    QString textNumar() const;

private:
    QList<QJsonObject> m_coloane;
    QList<QJsonObject> m_randuri;
    QStringList m_text;
    QList<int> m_vizibile;
    QList<std::optional<double>> m_totaluri;
};

// The title kept to letters (the Romanian ones too), digits, blanks, "_" and "-", blanks as
// "_", then ".xlsx"; "Situatie" without a title.
QString numeFisierSituatie(const QString &titlu);

} // namespace contabilitate
