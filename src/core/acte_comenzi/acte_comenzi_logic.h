#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The orders of blank study documents, without widgets: a unit's orders with their states,
// form and workbook, and the inspectorate's county view with its filters, counts, totals
// and workbook.
namespace acte_comenzi {

// Only JSON true sets a flag: 1, "1" or "true" do not.
bool blocat(const QJsonObject &comanda);
bool blocatIsj(const QJsonObject &comanda);
int idComanda(const QJsonObject &comanda);
// The number of forms; 0 when it is missing or not a number.
qint64 numarul(const QJsonObject &comanda);

enum class StareComanda { inLucru, trimisa, blocataIsj };
StareComanda stare(const QJsonObject &comanda);

// Each entry of a reply list as an object; a missing list is empty.
QList<QJsonObject> lista(const QJsonValue &valoare);

// "comandă" for one, "comenzi" for any other count (0 included).
QString cuvantComenzi(qint64 n);

// ---- the unit's screen

// What one row of the unit's table lets the user do.
struct ControaleRand
{
    bool comutator = false;       // the switch shows "locked"
    bool comutatorActiv = false;  // the switch may be turned
    bool modificaActiv = false;   // edit and delete
    bool blocataIsj = false;      // "blocată de ISJ" beside the switch
    bool cosRosu = false;         // the delete button's bin is red
    QString tooltipModifica;
    QString tooltipSterge;
};
// `ocupat`: the order's "Blocat" change is under way.
ControaleRand controale(const QJsonObject &comanda, bool ocupat);

// The text beside the buttons.
QString textNumarComenzi(qsizetype n);

// The order form as it is saved.
struct Formular
{
    std::optional<int> promotia;
    std::optional<int> tip;
    QString numar;
};
// The number field's text as a number; none when it is not one.
std::optional<int> citesteNumar(const QString &text);
// The first failed check's message, in the form's order; none when all pass.
std::optional<QString> verifica(const Formular &formular);
// The kind a typed text names: its "denumire" exactly, ignoring case and the blanks around;
// none for any other text, so that the form never keeps a kind other than the one shown.
std::optional<int> tipDinText(const QList<QJsonObject> &tipuri, const QString &text);

QString intrebareStergere(const QJsonObject &comanda);
QString mesajBlocat(const QJsonObject &comanda, bool blocat);

// The unit's workbook: one sheet "Comenzi"; empty when it could not be encoded.
QByteArray xlsxUnitate(const QList<QJsonObject> &comenzi);
inline constexpr char16_t kFisierUnitate[] = u"Acte_de_studiu_comenzi.xlsx";

// "Excel salvat în Descărcări: …" while the file is there, else the folder's full path in its
// place (platform::savedInFolderMessage).
QString mesajExcelUnitate(const QString &caleFisier);


// ---- the inspectorate's view

enum class Stare { toate, trimise, inLucru, blocateIsj };
QList<Stare> stari();
QString etichetaStare(Stare stare);
bool trece(const QJsonObject &comanda, Stare stare);

struct Filtre
{
    std::optional<QString> promotia;
    std::optional<QString> tip;
    Stare stare = Stare::toate;
    QString cautare;
};

// An order as the county's view reads it, read once per reply: the filters, counts, totals
// and rows look at these fields of every order on every change.
struct ComandaIsj
{
    QJsonObject obiect;
    int id = 0;
    QString unitate;
    QString unitateMica;     // lower-cased for the unit search, once one is typed
    QString idUnitate;
    QString promotia;
    QString tip;
    QString numarulText;     // as the server wrote it
    qint64 numarul = 0;      // as `numarul` reads it
    bool blocat = false;
    bool blocatIsj = false;
};
QList<ComandaIsj> citesteIsj(const QList<QJsonObject> &comenzi);
// Lower-cases the units' names for the searches after (the first frame needs none).
void pregatesteCautarea(QList<ComandaIsj> &comenzi);
QList<QJsonObject> obiecte(const QList<ComandaIsj> &comenzi);
bool trece(const ComandaIsj &comanda, Stare stare);

// The held orders that pass the promotion, kind, state and unit-name tests, in list order.
// The unit search is lower-cased and folds no diacritics.
QList<ComandaIsj> vizibile(const QList<ComandaIsj> &comenzi, const Filtre &filtre);
QList<QJsonObject> vizibile(const QList<QJsonObject> &comenzi, const Filtre &filtre);

// The distinct promotions, descending, and kinds, ascending, by character code.
QStringList promotii(const QList<ComandaIsj> &comenzi);
QStringList promotii(const QList<QJsonObject> &comenzi);
QStringList tipuri(const QList<ComandaIsj> &comenzi);
QStringList tipuri(const QList<QJsonObject> &comenzi);

// The ids among `comenzi` whose inspectorate lock differs from `valoare`: k for locking the
// sent ones (`deBlocat`), m for unlocking (`deDeblocat`).
QList<int> deSchimbat(const QList<QJsonObject> &comenzi, bool valoare);
QList<int> deBlocat(const QList<ComandaIsj> &vizibile);
QList<int> deBlocat(const QList<QJsonObject> &vizibile);
QList<int> deDeblocat(const QList<ComandaIsj> &vizibile);
QList<int> deDeblocat(const QList<QJsonObject> &vizibile);

// "N comenzi · U unități · S acte".
QString rezumat(const QList<ComandaIsj> &vizibile);
QString rezumat(const QList<QJsonObject> &vizibile);

struct TotalTip
{
    QString tip;
    int comenzi = 0;
    qint64 acte = 0;
    bool operator==(const TotalTip &) const = default;
};
// Per kind, the largest number of forms first (equal totals by name).
QList<TotalTip> totaluri(const QList<ComandaIsj> &vizibile);
QList<TotalTip> totaluri(const QList<QJsonObject> &vizibile);

QString titluBlocare(bool blocheaza);
QString intrebareBlocare(qsizetype n, bool blocheaza);
QString mesajBlocare(int schimbate, bool blocheaza);

// The county's workbook: "Comenzi" and "Totaluri pe tip"; empty when it could not be encoded.
QByteArray xlsxIsj(const QList<QJsonObject> &vizibile);
QString numeFisierIsj(const std::optional<QString> &promotia);
QString mesajExcelIsj(const QString &caleFisier, qsizetype comenzi);

} // namespace acte_comenzi
