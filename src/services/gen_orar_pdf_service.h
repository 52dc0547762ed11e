#pragma once

#include <QJsonValue>
#include <QString>

// The timetable documents. For now the teacher display name, which the builder screen
// applies to every name it loads as the documents do.
class GenOrarPdfService
{
public:
    // A teacher's name without a CNP note, a second name after " / " or stray blanks.
    static QString numeCadru(const QJsonValue &valoare);
};
