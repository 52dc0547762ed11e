/*
 * Cuts a form body into its parts at the boundary named by the content type, and finds a text or a
 * file among them by name. Whether `fileName` is set tells the two apart, so one lookup does not
 * return the other's kind. formFile points into the caller's list, which must outlive the pointer.
 */
#include "demo_server/multipart.h"

#include <QRegularExpression>

namespace demo {

QList<FormField> parseMultipart(const QByteArray &body, const QByteArray &contentType)
{
    QList<FormField> fields;
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return fields;
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the body.
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf(delimiter, pos);
        // A part with no blank line or no delimiter after it is left out; the parts already read
        // are kept.
        if (headersEnd < 0 || next < 0)
            break;
        const QString headers = QString::fromUtf8(body.mid(pos, headersEnd - pos));
        FormField field;
        // The name must follow the start, a semicolon or a space; otherwise filename="a.txt" would
        // match as a name.
        static const QRegularExpression name(QStringLiteral(R"re((?:^|[;\s])name="([^"]*)")re"));
        static const QRegularExpression file(QStringLiteral(R"re(filename="([^"]*)")re"));
        field.name = name.match(headers).captured(1);
        const QRegularExpressionMatch fileMatch = file.match(headers);
        // An empty filename="" still makes the part a file.
        if (fileMatch.hasMatch())
            field.fileName = fileMatch.captured(1);
        const qsizetype start = headersEnd + 4;
        field.value = body.mid(start, next - 2 - start); // CRLF before the delimiter
        fields.append(field);
        pos = next;
    }
    return fields;
}

std::optional<QString> formText(const QList<FormField> &form, const QString &name)
{
    for (const FormField &field : form) {
        if (field.name == name && !field.fileName)
            return QString::fromUtf8(field.value);
    }
    return std::nullopt;
}

const FormField *formFile(const QList<FormField> &form, const QString &name)
{
    for (const FormField &field : form) {
        if (field.name == name && field.fileName)
            return &field;
    }
    return nullptr;
}

} // namespace demo
