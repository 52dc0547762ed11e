/*
 * Puts the platform's file dialogs behind one replaceable source and uses them to pick documents
 * and save downloaded bytes. Both dialog methods fetch the dialogs at the moment of the call, so a
 * test's replacement takes effect from the next dialog on. salveazaDescarcat runs in a fixed
 * order: clean the name, ask for the path through saveAs, write, then tell the user if the screen
 * still exists.
 */
#include "screens/documente_word/file_picker_helper.h"

#include "platform/system/document_names.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QPointer>
#include <QSaveFile>

#include <exception>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

// Returns a reference to the pointer itself, so the setter below writes the very slot that
// dialoguriFilePicker reads.
platform::FileDialogs *&dialoguriTestFilePicker()
{
    static platform::FileDialogs *dialogs = nullptr;
    return dialogs;
}

platform::FileDialogs &dialoguriFilePicker()
{
    if (dialoguriTestFilePicker())
        return *dialoguriTestFilePicker();
    // Built at the first call that finds no test dialogs, then kept until the program ends.
    static platform::SystemFileDialogs sistem;
    return sistem;
}

} // namespace

void FilePickerHelper::setDialogsForTests(platform::FileDialogs *dialogs)
{
    dialoguriTestFilePicker() = dialogs;
}

QString FilePickerHelper::filterFor(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return u"Toate fișierele (*)"_s;
    QStringList modele;
    // Extensions are expected without a dot: "docx" gives "*.docx", but ".docx" would give
    // "*..docx".
    for (const QString &e : extensions)
        modele.append(u"*."_s + e);
    return u"Documente ("_s + modele.join(u' ') + u")"_s;
}

QCoro::Task<std::optional<QString>> FilePickerHelper::saveAs(QWidget *parent, QString suggestedName, QString title)
{
    const QString cale = co_await dialoguriFilePicker().saveAsAsync(parent, title, suggestedName, {});
    if (cale.isEmpty())
        co_return std::nullopt;
    co_return cale;
}

QCoro::Task<std::optional<platform::PickedFile>> FilePickerHelper::pickDocument(QWidget *parent, QStringList extensions,
                                                                                QString title)
{
    std::optional<platform::PickedFile> ales;
    const QStringList filtre{filterFor(extensions)};
    try {
        ales = co_await dialoguriFilePicker().openFileAsync(parent, title, filtre);
    } catch (const std::exception &) {
        co_return std::nullopt;   // a file that cannot be read counts as none picked
    }
    if (!ales || ales->name.isEmpty())
        co_return std::nullopt;
    co_return ales;
}

QCoro::Task<bool> salveazaDescarcat(QWidget *ecran, QByteArray bytes, QString sugerat, QString titlu, int msSalvat)
{
    // The screen can be destroyed while the dialog is awaited, so later uses go through this
    // pointer.
    const QPointer<QWidget> viu(ecran);
    // The server's name kept whole: a "/" in it ("Contract 12/2025.docx") is a character, not a folder.
    const QString nume = platform::serverFileNameAsSent(platform::namePartAsGiven(sugerat), QStringLiteral("document.docx"));
    const std::optional<QString> cale = co_await FilePickerHelper::saveAs(ecran, nume, titlu);
    if (!cale)
        co_return false;
    // QSaveFile replaces the target only at commit(), so a failed or short write leaves an
    // existing file as it was.
    QSaveFile out(*cale);
    const bool scris = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    if (!scris) {
        if (viu)
            kit::snack(viu, QStringLiteral("Nu am putut salva fișierul: ") + QDir::toNativeSeparators(*cale),
                       contracte_ui::kRosu);
        co_return false;
    }
    // A vanished screen costs only the note; the file is already written.
    if (viu)
        kit::anuntaSalvat(viu, *cale,
                          {.text = QStringLiteral("Salvat: ") + nume,
                           .fond = contracte_ui::kVerde,
                           .ms = msSalvat,
                           .deschide = false});
    co_return true;
}

} // namespace contracte
