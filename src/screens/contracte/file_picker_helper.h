#pragma once

#include "platform/ui/file_dialogs.h"

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace contracte {

// The two file dialogs of the template and document screens, over the platform's dialogs.
class FilePickerHelper
{
public:
    // The path to write, or nothing when cancelled; it writes nothing itself.
    static std::optional<QString> saveAs(QWidget *parent, const QString &suggestedName, const QString &title);
    // One file of the given extensions (none: any file), read whole; nothing when cancelled
    // or when the file cannot be read.
    static std::optional<platform::PickedFile> pickDocument(QWidget *parent, const QStringList &extensions,
                                                            const QString &title);

    // Tests answer the dialogs; null restores the system's.
    static void setDialogsForTests(platform::FileDialogs *dialogs);
    // "Documente (*.docx *.pdf)", or "Toate fișierele (*)" for an empty list.
    static QString filterFor(const QStringList &extensions);
};

// Asks where to save downloaded bytes (`sugerat` made safe first) and writes them: green
// "Salvat: " and the name, or red "Nu am putut salva fișierul: " and the path when the write
// fails; nothing on cancel. False unless the file was written.
bool salveazaDescarcat(QWidget *ecran, const QByteArray &bytes, const QString &sugerat, const QString &titlu);

} // namespace contracte
