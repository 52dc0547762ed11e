#pragma once

#include <QColor>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The SCIM screen's rules without widgets: the status, type and icon tables, the filters,
// the labels and dates of the rows, the template detail's lines, and the two dialogs' forms
// (the unit's settings for documents and the documents' header).
namespace scim {

// Status table ("status_implementare"): the label and the colour of dots and pills.
QString statusEticheta(const QString &status);
QColor statusCuloare(const QString &status);
// Document type table ("tip"): an icon name and the avatar's colour.
QString tipIcon(const QString &tip);
QColor tipCuloare(const QString &tip);
// The compartment's icon by its "icon"; the folder for any other value.
QString iconCompartiment(const QString &icon);

// A record's whole number (a number or its text); 0 when missing.
int intScim(const QJsonValue &value);
QString statusDin(const QJsonObject &t);
// "are_docx" 1 and "gata_utilizare".
bool poateDeschide(const QJsonObject &t);
// The templates pane: only ready templates that need no revision; the search: every result
// but those needing revision. Both keep the server's order.
QList<QJsonObject> filtreazaLista(const QJsonArray &templateuri);
QList<QJsonObject> filtreazaCautare(const QJsonArray &rezultate);

// "nume", two blanks, "(nr_template", " ·⚡nr_auto" when at least 1, ")".
QString etichetaCompartiment(const QJsonObject &c);
// The category's badge: the count, with "·⚡" and "nr_auto" when at least 1; none below 1.
std::optional<QString> insignaCategorie(const QJsonObject &c);
// The first category with templates, in the server's order.
std::optional<int> primaCategorieCuTemplate(const QJsonArray &categorii);
// The type pill: "tip" with every "_" a blank.
QString textTip(const QString &tip);

// dd.MM.yyyy from the first ten characters of a "yyyy-MM-dd…" text, unchanged; else none.
std::optional<QString> formatDataScurta(const QJsonValue &value);
// The short date of a row: the legislative update, else "data_actualizare".
std::optional<QString> dataRand(const QJsonObject &t);

// Levels of education, in the chips' order, with their names.
const QList<std::pair<QString, QString>> &niveluri();
QString etichetaNivel(const QString &cheie);
// "Unitate particulară" or "Unitate de stat", then " · " and the level names; none without settings.
std::optional<QString> etichetaUnitate(const std::optional<QJsonObject> &setari);

// One line of the detail's properties.
struct RandDetaliu
{
    QString eticheta;
    QString valoare;
};
QList<RandDetaliu> proprietatiDetaliu(const QJsonObject &d);
QStringList liniiReferinte(const QJsonArray &referinte);
QStringList liniiVersiuni(const QJsonArray &versiuni);
QStringList liniiImpacturi(const QJsonArray &impacturi);
// The record that the detail's open button hands on.
QJsonObject recordDinDetaliu(const QJsonObject &d);
// The server's file name as the launcher takes it: every ".docx" removed.
QString numeFaraDocx(QString nume);
// A DOCX is a ZIP package.
bool pareDocx(const QByteArray &bytes);

// The unit's settings for documents as the dialog edits them.
struct FormDateUnitate
{
    QString tip = QStringLiteral("stat");
    QString emitentSugerat;
    QStringList niveluri;   // chosen keys
    QMap<QString, QString> campuri;   // the eight text fields by key
    bool disponibil = true;

    static const QStringList &cheiText();
    // From the "scim_unitate_setari" data: saved values, else suggestions.
    static FormDateUnitate dinRaspuns(const QJsonObject &data);
    void alegeTip(const QString &tipNou);
    void comutaNivel(const QString &cheie, bool ales);
    QString previzualizareAntet() const;
    // The body to send: the texts trimmed (the date as typed), the levels in the table's order.
    QJsonObject corp() const;
};
// Empty or a real dd.mm.yyyy date ("." "/" or "-" between, one or two digits of day and month).
bool dataValida(const QString &text);
// The picker's first date: the typed date when it reads (rolled over the calendar), else
// today, always inside [1 January 1990, 31 December of next year].
QDate dataInitialaPicker(const QString &text, QDate azi);
std::pair<QDate, QDate> limitePicker(QDate azi);

// The header dialog's fields, in order: key, label, hint.
struct CampAntet
{
    QString cheie;
    QString eticheta;
    QString indiciu;
};
const QList<CampAntet> &campuriAntet();
// The header keys whose trimmed text differs from the trimmed loaded one, with the new text.
QMap<QString, QString> antetSchimbat(const QMap<QString, QString> &incarcat, const QMap<QString, QString> &acum);

} // namespace scim
