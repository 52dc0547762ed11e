#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One placeholder name with a snippet of the text around each place it stands.
struct ContextPlaceholder
{
    QString nume;
    QStringList fragmente;
};

// Finds and fills {{name}} placeholders in a .docx held in memory. Stateless and static, so it
// can run on a background worker. A bad archive or entry throws `DocumentError`, and so does
// a template of more than 2,000 parts or 64 MB unpacked, before any of it is read.
class DocxPlaceholderService
{
public:
    // A new package: the processed parts joined and filled, every other entry as it was,
    // in the archive's order. A known name takes its value (escaped), an unknown one stays,
    // an empty value removes the placeholder.
    static QByteArray substitute(const QByteArray &docx, const QMap<QString, QString> &valori);
    // Distinct names of every processed part, sorted by UTF-16 code units.
    static QStringList extractPlaceholders(const QByteArray &docx);
    // Names of the main part in order of first occurrence, with "…text…" around each place.
    static QList<ContextPlaceholder> extractPlaceholdersWithContext(const QByteArray &docx);

    // Joins placeholders that the word processor cut over several runs.
    static QString _normalizeRunsForPlaceholders(const QString &xml);
    static bool _shouldProcessFile(const QString &nume);
    static QString _replacePlaceholders(const QString &xml, const QMap<QString, QString> &valori);
};
