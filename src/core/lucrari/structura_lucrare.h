#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A work's columns in the inspectorate's view (read, edited, sent back whole) and in the
// schools' view of positions 1 to 150, with the value lists' normalisation.
namespace lucrari {

struct TipColoana
{
    QString cheie;
    QString eticheta;
    QString pictograma; // a Material Icons name
};
// The six types in the editor's order.
const QList<TipColoana> &tipuriColoana();
// The type's presentation; a key outside the six shows itself with the short-text icon.
TipColoana tipColoana(const QString &cheie);

// One column of the editor; `cheie` keeps a row's identity while it is dragged.
struct ColEdit
{
    quint64 cheie = 0;
    int idBaza0 = 0;
    QString descriere;
    QString tip = QStringLiteral("Text");
    QStringList valori;

    static ColEdit noua();
};

// Reads "coloane" of an inspectorate view; throws `ApiRaspunsInvalid` when "coloane" is not
// a list or a column's "id_baza0" is not a number.
QList<ColEdit> _aplica(const QJsonObject &structura);
// Only the JSON value true.
bool _editabila(const QJsonObject &structura);
// The position (from 1) of the first column whose trimmed caption is empty; 0 when none.
int primaFaraDenumire(const QList<ColEdit> &coloane);
QString mesajFaraDenumire(int pozitie);
// "coloane" of the body sent back: captions untrimmed, values only for "Lista".
QJsonArray corpColoane(const QList<ColEdit> &coloane);
// The list with the column at `din` put at `la`, counted in the list without it.
QList<ColEdit> muta(QList<ColEdit> coloane, int din, int la);

// A column of the schools' view.
struct ColoanaScoala
{
    int n = 0;
    QString descriere;
    int idLista = 0;
    QString tip;
};
QList<ColoanaScoala> vedereScoala(const QJsonObject &structura);
// The list ids above 0, each once, in column order.
QList<int> listeDeIncarcat(const QList<ColoanaScoala> &coloane);

// The values a value-list dialog returns, and how many it dropped as duplicates.
struct ValoriNormalizate
{
    QStringList valori;
    int dublate = 0;
};
// One value a line, blanks made one; a value that folds like an earlier one, or in add mode
// (`existente` given) like an existing one, is dropped.
ValoriNormalizate _valori(const QString &text, const std::optional<QStringList> &existente);
// The message after values were appended to a frozen list.
QString mesajAdaugate(int adaugate, int existau);

} // namespace lucrari
