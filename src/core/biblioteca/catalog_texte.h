#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The catalogue's rules that need no window: the list's rows, the title form's checks and
// body, the copies' cards and form, funds and locations, digital files and their codes.
// The reports of the library name funds and locations with the same functions.
namespace biblioteca {

// ---- the list of titles

struct TipMaterial
{
    QString valoare;
    QString eticheta;
};
// The nine kinds of the title form; the list's filter offers the first seven.
const QList<TipMaterial> &tipuriMaterial();
inline constexpr int kTipuriFiltru = 7;

// The icon of a row by its kind.
QString _icon(const QString &tip);
// "autorul" and "CZU " with the cota, those not empty joined by " • ".
QString subtitluTitlu(const QJsonObject &titlu);
// Available of all copies ("2/5"), green only when at least one is available.
QString numaratoareTitlu(const QJsonObject &titlu);
QString numaratoareTitlu(int disponibile, int exemplare);
bool numaratoareVerde(const QJsonObject &titlu);

// ---- the title form

// The thirteen field keys, in the form's order after "tip": "titlu" first, "cota" last but one.
struct CampTitlu
{
    QString cheie;
    QString eticheta;
};
const QList<CampTitlu> &campuriTitlu();

// The year of publication: empty, or 1400 up to the year after `azi`'s.
std::optional<QString> _valideaza(const QString &an, const QDate &azi);

struct FormularTitlu
{
    std::optional<int> idTitlu;
    QString tip = QStringLiteral("carte");
    bool vizibil = true;
    QJsonObject campuri;   // key → typed text
};
// The form read from "titlu" of the title's load: kind "carte" and visible when missing,
// visible only for the value 1.
FormularTitlu formularDinTitlu(const QJsonObject &titlu, int idTitlu);
// The body of a save: "id_titlu" only for a title that has one, "force" 1 only when forced.
QJsonObject corpTitlu(const FormularTitlu &f, bool fortat);
// The question comes only for a title without an id, on a save not forced, and only when
// "duplicat" is the boolean true.
bool intrebaDuplicat(const QJsonObject &raspuns, bool areId, bool fortat);
QString textDuplicat(const QJsonObject &raspuns);

// ---- copies

// yyyy-MM-dd by shape only: the month and day are not checked.
bool _eDataValida(const QString &text);
// The fund's name and the location's label of a copy; empty when it has none or the list
// does not hold it.
QString _gestiuneNume(const QJsonObject &exemplar, const QList<QJsonObject> &gestiuni);
QString _locatieNume(const QJsonObject &exemplar, const QList<QJsonObject> &locatii);
// "camera", "raft", "polita" and "fata", those not empty joined by " · "; "(fără)" when none.
QString _locEt(const QJsonObject &locatie);

QString titluExemplar(const QJsonObject &exemplar);
// A copy's state as a word ("imprumutat" is "împrumutat"); a state not known stays as it came.
QString stareExemplar(const QString &stare);
QString subtitluExemplar(const QJsonObject &exemplar, const QList<QJsonObject> &gestiuni,
                         const QList<QJsonObject> &locatii);

// The copy form's values; an id only for an edited copy.
struct FormularExemplar
{
    std::optional<int> idExemplar;
    QString inventar;
    QString codBare;
    std::optional<int> idGestiune;
    std::optional<int> idLocatie;
    QString regim = QStringLiteral("imprumut");
    QString stare = QStringLiteral("disponibil");
    QString pret;
    QString dataIntrarii;
    QString documentIntrare;
};
// Edited: everything from the copy. Duplicate: everything but the inventory number, the
// barcode and the state. New (no copy): the defaults.
FormularExemplar formularExemplar(const std::optional<QJsonObject> &exemplar, bool duplicat);
// The three checks in order, on trimmed texts; the first failure's message.
std::optional<QString> verificaExemplar(const FormularExemplar &f);
// Each field's check alone, as it is typed; empty when the text passes (an empty one does).
QString motivInventar(const QString &inventar);
QString motivDataIntrarii(const QString &data);
QString motivPret(const QString &pret);
// The price as sent: trimmed, every "," a ".".
QString pretTrimis(const QString &pret);
QJsonObject corpExemplar(const FormularExemplar &f, int idTitlu);

// ---- funds and locations

QJsonObject corpGestiune(const std::optional<QJsonObject> &existenta, const QString &nume, const QString &responsabil);
QJsonObject corpLocatie(const std::optional<QJsonObject> &existenta, const QJsonObject &campuri);
QString subtitluGestiune(const QJsonObject &gestiune);

// ---- digital files and access codes

// "1023 B", "3 KB", "1.5 MB": KB rounded, MB with one decimal, a point whatever the locale.
QString _marime(qint64 bytes);
QString subtitluFisier(const QJsonObject &fisier);
QString linieCod(const QJsonObject &cod);
// A field read as a whole number after trimming; nothing when it does not hold one.
std::optional<int> intregDinText(const QString &text);

} // namespace biblioteca
