#pragma once

#include <QString>
#include <QStringList>

// The syllabus picker's rules that need no window.
namespace programa_picker {

// The fourteen class levels in order; "P" is the preparatory class.
const QStringList &niveluri();
// How a level is shown in the drop-down ("Pregătitoare" for "P").
QString afisareNivel(const QString &nivel);

// The class level of a class as the wizard writes it ("9", "a IX-a", "10B", "Pregătitoare A");
// empty when none can be read.
QString _clasaDinText(const QString &text);

// The text a failed search shows: the failure's own text when it is short and plain, else
// the generic message (a technical or long text).
QString mesajCautareEsuata(const QString &textEsec);
// The failure's text without its first "Exception: ".
QString faraPrefixExceptie(const QString &text);

} // namespace programa_picker
