#pragma once

// The list of the teachers who teach at each class of a school year, grouped by class, with
// the disciplines each grades there and those each defined, for the form tutors to read and
// sign. Records in, PDF bytes out: no file, no server, no widget, so it may run off the UI thread.

#include <QByteArray>
#include <QJsonArray>
#include <QString>

class QDateTime;

namespace pdf {
class Document;
}

class CadreLaClasePdfService
{
public:
    // `paginaNoua`: each class a flow of its own, the unit header on every page; otherwise one
    // flow with the header on the first page only. Throws AppError when a font cannot be loaded.
    static QByteArray genereaza(bool cuCnp, const QString &anScolar, bool doarValide, bool paginaNoua,
                                const QJsonArray &randuri, const QString &unitate);
    // The same document laid into `doc`, stamped with `generat` (tests read its layout).
    static void compune(pdf::Document &doc, bool cuCnp, const QString &anScolar, bool doarValide, bool paginaNoua,
                        const QJsonArray &randuri, const QString &unitate, const QDateTime &generat);

    // The two lines of a disciplines cell: the used ones (or the "no grade yet" text) and, when
    // needed, the defined ones that are not used; the second is empty when nothing is to be said.
    static std::pair<QString, QString> celulaDiscipline(const QString &folosite, const QString &definite);
};
