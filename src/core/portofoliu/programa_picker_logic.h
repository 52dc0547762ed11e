#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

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

// The largest syllabus PDF the server reads (12 MiB, that size itself accepted).
inline constexpr qint64 kMaxPdfProgramaOcteti = 12LL * 1024 * 1024;
// The refusal of a PDF over the limit, its size in MB with one decimal.
QString mesajPdfPreaMare(qint64 octeti);

// Whether a syllabus row or chosen record has a PDF to show ("url" or "are_pdf").
bool areePdf(const QJsonObject &programa);
// The chosen-syllabus record handed to the wizard from a library row (or a finished job's
// "programa"), with the upload's note when given.
QJsonObject inregistrareAleasa(const QJsonObject &programa, const std::optional<QString> &nota = std::nullopt);
// A library row's subtitle: the non-empty of "titlu" and "act" joined by " · ".
QString subtitluBiblioteca(const QJsonObject &rand);

// The name under which a library PDF sent as Base64 is written: slashes and the characters
// Windows refuses become "_", and it always ends in ".pdf".
QString numeFisierPdf(const QString &numeServer);

} // namespace programa_picker
