#pragma once

// PDFs at addresses the server gives (a generated catalogue, an announcement's file), fetched
// by a plain client without the session's headers and accepted only from the configured
// server's scheme, host and port, with status 200 and a body that begins with "%PDF-".
// They are written into the program's temporary sub-folder under the name given.

#include "platform/system/app_error.h"

#include <QString>

#include <qcoro/qcorotask.h>

class QUrl;

namespace descarcare_pdf {

class DescarcareRefuzata : public AppError
{
public:
    // Adresa: not our server; Raspuns: a status other than 200 or no body; Continut: not a PDF.
    enum class Motiv { Adresa, Raspuns, Continut };
    DescarcareRefuzata(Motiv motiv, QString mesaj) : AppError(std::move(mesaj)), m_motiv(motiv) {}
    Motiv motiv() const { return m_motiv; }

private:
    Motiv m_motiv;
};

// The address resolved against the server's base, when it is a web address.
std::optional<QUrl> adresaDescarcare(const QString &adresa, const QString &baseUrl);
// The name as the server gave it: its last component only, cleaned only of what a file system
// refuses ("document.pdf" when nothing is left); ".pdf" added only to a kind that would run.
QString numeFisierPrimit(const QString &nume);
// The same with `implicit` when nothing is left.
QString numeFisierPrimit(const QString &nume, const QString &implicit);
// The last segment of the address's path (after its last "/" or backslash), never its query.
QString ultimulSegment(const QString &adresa);
QString folderTemporar();
// At start-up: the files of the temporary sub-folder older than a day go.
void curataFolderTemporar();

// Fetches and writes; gives the written file's path. An existing file of that name is
// replaced. Throws DescarcareRefuzata, a transport error, or AppError when writing fails.
QCoro::Task<QString> descarcaPdf(QString adresa, QString numeFisier, QString baseUrl);
// The same against the configured server.
QCoro::Task<QString> descarcaPdf(QString adresa, QString numeFisier);

} // namespace descarcare_pdf
