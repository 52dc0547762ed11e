#pragma once

#include "platform/ui/file_dialogs.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace contracte {

// The two file dialogs of the template and document screens, over the platform's dialogs.
class FilePickerHelper
{
public:
    // The path to write, or nothing when cancelled; it writes nothing itself. Awaited: the
    // chooser runs no nested event loop.
    static QCoro::Task<std::optional<QString>> saveAs(QWidget *parent, QString suggestedName, QString title);
    // One file of the given extensions (none: any file), read whole; nothing when cancelled
    // or when the file cannot be read. Awaited, as saveAs.
    static QCoro::Task<std::optional<platform::PickedFile>> pickDocument(QWidget *parent, QStringList extensions,
                                                                         QString title);

    // Tests answer the dialogs; null restores the system's.
    static void setDialogsForTests(platform::FileDialogs *dialogs);
    // "Documente (*.docx *.pdf)", or "Toate fișierele (*)" for an empty list.
    static QString filterFor(const QStringList &extensions);
};

// Asks where to save downloaded bytes (`sugerat` made safe first) and writes them: green
// "Salvat: " and the name, or red "Nu am putut salva fișierul: " and the path when the write
// fails; nothing on cancel. False unless the file was written. The screen may be gone after.
// `msSalvat`: how long the green note stays.
QCoro::Task<bool> salveazaDescarcat(QWidget *ecran, QByteArray bytes, QString sugerat, QString titlu,
                                    int msSalvat = 4000);

} // namespace contracte
