#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace demo {

// One part of a multipart/form-data body: a text field, or a file when it names one.
struct FormField
{
    QString name;
    QByteArray value;
    std::optional<QString> fileName;
};

// The parts of a body in the order sent; nothing when the content type is not multipart.
// (QHttpServer does not parse such bodies.)
QList<FormField> parseMultipart(const QByteArray &body, const QByteArray &contentType);

// The text of a field, or nothing when the form has no such field.
std::optional<QString> formText(const QList<FormField> &form, const QString &name);
const FormField *formFile(const QList<FormField> &form, const QString &name);

} // namespace demo
