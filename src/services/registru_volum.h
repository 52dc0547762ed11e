#pragma once

// What the lower- and upper-secondary register volumes print alike: the blocks of their
// pages, the cover's box and the assembly of a volume (an unnumbered cover, then two fixed
// pages per pupil numbered 2k and 2k + 1, text shrunk to fit and cut past a limit).

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace pdf {
class Cell;
class Column;
class Node;
} // namespace pdf

struct RezultatRegistru
{
    QString fisier;
    // Pupils ("nume prenume") whose page content did not fit even with smaller text and was
    // cut; every pupil keeps exactly two pages, since the volume's numbering relies on it.
    QStringList eleviTaiati;
};

namespace registru_volum {

// The text scale a page is being tried at; every size and vertical gap goes through it.
struct Stil
{
    qreal f = 1.0;
    qreal s(qreal size) const { return size * f; }
};

// The record's value as trimmed text; missing and null read as empty.
QString _v(const QJsonObject &m, const QString &key);
// A run of ellipsis characters, the placeholder for a value written by hand.
QString puncte(int n);

pdf::Node gol(qreal h, const Stil &st);
// Label, blank, value in bold; forty full stops when the value is empty.
pdf::Node _linie(const Stil &st, const QString &eticheta, const QString &valoare, qreal fs = 9);
pdf::Node _actEliberat(const Stil &st, const QString &titlu, const QString &serie, const QString &nr,
                       const QString &data, bool faraSerie = false);
pdf::Node _cnpBoxes(const Stil &st, const QString &cnp);
pdf::Cell _celTab(const Stil &st, const QString &text, qreal size, bool bold = false, bool stanga = false);

// The cover's box: ministry, unit, optional heading, the SIRUES boxes and "REGISTRU
// MATRICOL", followed by the volume's own lines.
pdf::Node casetaCoperta(const QMap<QString, QString> &unitate, const QList<pdf::Node> &dupaTitlu);
pdf::Node textCoperta(const QString &text, qreal size, bool bold = false);

// The even page's identity lines, from the register line through "Înscris pe baza".
void identitate(pdf::Column &coloana, const QJsonObject &e, const Stil &st);
// The even page's right column after the volume's own diplomas: transcript, duplicate,
// the single-register note and the remarks.
void acteSiMentiuni(pdf::Column &coloana, const QJsonObject &e, const Stil &st);

// The odd page: heading row with name and CNP, the volume's transfer box, then the results
// table with its signature rows.
struct ColoaneRezultate
{
    QStringList etichete; // class headings
    QStringList chei;     // their keys in a result row
    qreal flexDisciplina = 1;
    qreal flexClasa = 1;
    qreal flexDiferenta = 1;
    qreal marimeEticheta = 7;
    qreal marimeDiferenta = 7;
    int randuriMinime = 20; // blank rows pad the table to this many
};
pdf::Node paginaRezultate(const QJsonObject &e, const Stil &st, const pdf::Node &casetaTransfer,
                          const ColoaneRezultate &coloane);
// The rows of "note_anuale_json"; anything unusable gives none.
QList<QJsonObject> randuriRezultate(const QString &json);
bool randBold(const QJsonObject &rand);

using ConstructorPagina = pdf::Node (*)(const QJsonObject &, const Stil &);
QByteArray documentVolum(const QString &titlu, const pdf::Node &coperta, const QList<QJsonObject> &elevi,
                         ConstructorPagina para, ConstructorPagina impara, QStringList *eleviTaiati);
// Into the downloads folder (else the temporary folder) under the caller's name, made safe.
// Throws AppError when the file cannot be written.
QString scrie(const QByteArray &pdf, const QString &numeFisier);
using DocumentPdf = QByteArray (*)(const QMap<QString, QString> &, const QList<QJsonObject> &, QStringList *);
RezultatRegistru genereaza(DocumentPdf document, const QMap<QString, QString> &dateUnitate,
                           const QList<QJsonObject> &elevi, const QString &numeFisier);

} // namespace registru_volum
