#pragma once

#include <QString>

class QDateTime;

namespace platform {

// A saved document is named from its kind and its subject, each run of characters other
// than letters, digits, "_" and "-" turned into one "_", then "_" and a yyyyMMdd_HHmmss
// time stamp: documentFileName(u"SITUATIE_SCOLARA", u"Pop, Ana.", u"pdf") gives
// "SITUATIE_SCOLARA_Pop_Ana__20260315_101500.pdf".
QString cleanNamePart(const QString &text);
// A part of a file name kept as given but for what a file system refuses in a name: each of
// / \ : * ? " < > | and each control or format character becomes "_"; dots, blanks and
// letters stay ("2024.2025 bis" stays, "2025/2026" gives "2025_2026").
QString namePartAsGiven(const QString &text);
QString documentFileName(const QString &kind, const QString &subject, const QString &extension,
                         const QDateTime &when);
QString documentFileName(const QString &kind, const QString &subject, const QString &extension);

// A file name that came from a server, made safe to create in one of our folders: the base
// name only (no folders, no ".."), no characters that Windows refuses, no control or format
// characters (bidirectional overrides included), no device names, not hidden; `fallback`
// when nothing usable is left.
QString safeServerFileName(const QString &name, const QString &fallback);
// The same, ending in `extension` (".pdf"): added when the safe name ends otherwise, so that a
// file the server names "raport.exe" is offered as "raport.exe.pdf".
QString safeServerFileName(const QString &name, const QString &fallback, const QString &extension);
// A server's file name kept as the server wrote it but for what a file system refuses: the base
// name only, Windows' reserved, control and format characters replaced, trailing dots and
// blanks and device names as above. Leading dots stay; a name over 255 bytes of UTF-8 is cut
// on a character boundary, its extension kept. `fallback` when nothing usable is left.
QString serverFileNameAsSent(const QString &name, const QString &fallback);
// Whether a file of this name may be handed to the default application: documents and
// pictures only, never programs or scripts.
bool isOpenableDocument(const QString &fileName);

// Where personal documents are saved: a sub-folder of the user's own folder, created when
// missing. When it cannot be made the path is still that one (writing there then fails); only
// a temporary sub-folder falls back to the temporary folder itself. Never beside the program.
enum class PersonalFolder { Documents, Downloads, Temporary };
QString personalDocumentFolder(PersonalFolder folder, const QString &subfolder = QString());

} // namespace platform
