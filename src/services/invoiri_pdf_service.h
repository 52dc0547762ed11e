#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// The statement of teachers' leaves with a substitute, for the staff files: the unit, the
// school year and the filters that chose the records, a table of them, a total and the
// director's and secretary's signature lines. Records in, PDF bytes out.
class InvoiriPdfService
{
public:
    // Throws AppError when the fonts cannot be read. Plain data only: fit for a pool thread.
    static QByteArray document(const QString &anScolar, const QString &liniaFiltrelor,
                               const QList<QJsonObject> &invoiri, const QString &unitate,
                               const QDateTime &generatLa);
    // The same, laid out off the user-interface thread, stamped with the current time.
    static QCoro::Task<QByteArray> genereaza(QString anScolar, QString liniaFiltrelor, QList<QJsonObject> invoiri,
                                             QString unitate);
};
