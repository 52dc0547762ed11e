#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The secretariat's portfolio views without widgets: row texts, the caps' notes, the nested
// groups of a teacher's portfolio and a pupil's file, and the archive messages.
namespace portofoliu_sec {

// "3 doc" + "s" unless one.
QString textDocs(int n);
// Bytes as kilobytes with one decimal ("1.5").
QString kb(qint64 octeti);
// The detail route of a row, the name percent-encoded.
QString rutaDetalii(const QString &baza, const QString &cnp, const QString &nume);

// ---- teachers
QString numeCadru(const QJsonObject &rand);
QString textNumarCadre(int n);
std::optional<QString> notaCapCadre(int n);   // only at exactly 200 rows
QString linieCnpCadru(const QJsonObject &rand);

// ---- pupils
QString numeElev(const QJsonObject &rand);
QString textNumarElevi(int n);
std::optional<QString> notaCapElevi(int n);   // only at exactly 100 rows
QString linieInscriere(const QJsonObject &rand);   // empty without a last class

// One group of a portfolio: a heading, an optional count line, inner groups or documents.
struct Grup
{
    QString titlu;
    QString linie;
    QList<Grup> grupuri;
    QJsonArray documente;
};
// A teacher's own sections and the two halves of the pupils' section, empty ones left out.
QList<Grup> grupeSectiunea1(const QJsonObject &portofoliu);
QList<Grup> grupeSectiunea2(const QJsonObject &portofoliu);
// A pupil's file: one group per school year, one inner group per category.
QList<Grup> grupeElev(const QJsonObject &dosar);

// Document lines.
QString titluDocument(const QJsonObject &doc);
QString linieDocumentCadru(const QJsonObject &doc);
QString linieDataElev(const QJsonObject &doc);
bool esteAiElev(const QJsonValue &valoare);

// The archive messages after the file is written.
struct MesajZip
{
    QString text;
    bool avertisment = false;
};
MesajZip mesajZipCadru(const QJsonObject &raspuns, qint64 octeti);
QString mesajZipElev(const QJsonObject &raspuns, qint64 octeti);
// The archive's bytes, or the refusal: "ZIP gol primit" and a malformed count or list.
QByteArray octetiZip(const QJsonObject &raspuns, bool cuLipsa);

} // namespace portofoliu_sec
