/*
 * Downloads a PDF to the private temporary folder and hands back its path. The address is resolved
 * and checked before any request goes out, then the status, the presence of a body and its first
 * bytes are checked before anything is written. Each refusal carries its own Motiv, while a failed
 * write is a plain AppError.
 */
#include "core/descarcare_pdf.h"

#include "core/adrese_web.h"
#include "core/api_service.h"
#include "platform/net/http_client.h"
#include "platform/system/document_names.h"
#include "platform/system/old_files.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace descarcare_pdf {

std::optional<QUrl> adresaDescarcare(const QString &adresa, const QString &baseUrl)
{
    // A relative path takes the base's scheme and host; an absolute address keeps its own.
    const QUrl url = QUrl(baseUrl).resolved(QUrl(adresa.trimmed()));
    // Any web address the server names: the client sends no session with it. Other schemes
    // (a local file) are never fetched.
    const QString schema = url.scheme().toLower();
    // The blank test is needed because an empty reference resolves to the base itself, which could
    // pass the other checks.
    if (adresa.trimmed().isEmpty() || !url.isValid() || (schema != u"https"_s && schema != u"http"_s)
        || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString numeFisierPrimit(const QString &nume)
{
    return numeFisierPrimit(nume, u"document.pdf"_s);
}

QString numeFisierPrimit(const QString &nume, const QString &implicit)
{
    QString primit = platform::serverFileNameAsSent(nume, implicit);
    // The body is a PDF; a name of a program's or a script's kind would have it run when opened.
    if (primit.contains(u'.') && !platform::isOpenableDocument(primit))
        primit += u".pdf"_s;
    return primit;
}

QString ultimulSegment(const QString &adresa)
{
    // The path is decoded before the cut, so an escaped slash also separates segments.
    const QString cale = QUrl(adresa.trimmed()).path(QUrl::FullyDecoded);
    const qsizetype la = std::max(cale.lastIndexOf(u'/'), cale.lastIndexOf(u'\\'));
    // With no separator the index is -1, and mid(0) returns the whole path.
    return cale.mid(la + 1);
}

void curataFolderTemporar()
{
    platform::removeFilesOlderThan(folderTemporar(), std::chrono::hours(24));
}

QString folderTemporar()
{
    return platform::privateTemporaryFolder();
}

// The parameters are taken by value because the coroutine can suspend after the caller's own
// strings are gone.
QCoro::Task<QString> descarcaPdf(QString adresa, QString numeFisier, QString baseUrl)
{
    const std::optional<QUrl> url = adresaDescarcare(adresa, baseUrl);
    if (!url)
        throw DescarcareRefuzata(DescarcareRefuzata::Motiv::Adresa, u"Adresa fișierului nu este o adresă web."_s);
    // A plain client: the session's token never travels to a file address.
    auto client = std::make_unique<net::HttpClient>(net::HttpClient::Options{});
    net::HttpRequest request;
    request.url = url->toString(QUrl::FullyEncoded);
    request.responseType = net::ResponseType::Bytes;
    request.statusRule = net::status::any();
    const net::HttpReply reply = co_await client->send(std::move(request));
    if (reply.status != 200 || reply.raw.isEmpty())
        throw DescarcareRefuzata(DescarcareRefuzata::Motiv::Raspuns, u"Nu s-a putut descărca PDF-ul."_s);
    if (!reply.raw.startsWith("%PDF-"))
        throw DescarcareRefuzata(DescarcareRefuzata::Motiv::Continut, u"Serverul nu a trimis un PDF."_s);
    const QString cale = QDir(folderTemporar()).filePath(numeFisierPrimit(numeFisier));
    QFile fisier(cale);
    // QFile buffers its writes, so a full disk may show only at the flush; all three steps must
    // succeed before the path is returned.
    if (!fisier.open(QIODevice::WriteOnly | QIODevice::Truncate) || fisier.write(reply.raw) != reply.raw.size()
        || !fisier.flush())
        throw AppError(u"PDF-ul nu a putut fi scris în "_s + cale + u"."_s);
    co_return cale;
}

QCoro::Task<QString> descarcaPdf(QString adresa, QString numeFisier)
{
    co_return co_await descarcaPdf(std::move(adresa), std::move(numeFisier), ApiService::instance().baseUrl());
}

} // namespace descarcare_pdf
