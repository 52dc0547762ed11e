#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

// The marks summary of one launch: a table of the pupils of each class (number, name, the
// score as the server sent it, the paper's state), every class from a new page. Stateless.
class CentralizatorNotePdfService final
{
public:
    struct Grupa
    {
        QString clasa;
        QJsonArray rezultate; // sorted by name
    };
    // Classes in the order of their first result, missing ones as "Necunoscuta"; then
    // classes and names sorted by code units (upper case before lower case).
    static QList<Grupa> grupeaza(const QJsonArray &rezultate);

    // The document's bytes; `moment` is printed in its header. Throws AppError when there is
    // no result (no empty document) or the layout fails.
    static QByteArray pdf(const QString &titlu, const QJsonArray &rezultate, const QDateTime &moment);
    // Lays it out and writes "centralizator_<id>_<stamp>.pdf" into the temporary folder
    // (made when missing), replacing a file of that name; returns the path.
    static QString genereaza(const QString &titlu, int trimitereId, const QJsonArray &rezultate);
};
