#include "widgets/alege_fisier.h"

#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"

#include <QFileInfo>

namespace kit {

std::optional<FisierAles> alegeFisier(QWidget *ecran, platform::FileDialogs &dialoguri, const QString &titlu,
                                      const QStringList &filtre, const RefuzMetadate &refuzMetadate,
                                      const RefuzContinut &refuzContinut, QString *refuz,
                                      const QString &textNecitit)
{
    const QString cale = dialoguri.pickPath(ecran, titlu, filtre);
    if (cale.isEmpty())
        return std::nullopt;
    const QFileInfo info(cale);
    // The size from the file system: a huge file is refused without being loaded.
    std::optional<QString> motiv = refuzMetadate(info.fileName(), info.size());
    if (!motiv) {
        try {
            platform::PickedFile citit = platform::readPickedFile(cale);
            // The file may have grown since it was measured.
            motiv = refuzMetadate(citit.name, citit.bytes.size());
            if (!motiv && refuzContinut)
                motiv = refuzContinut(citit.bytes);
            if (!motiv)
                return FisierAles{citit.name, citit.bytes.size(), citit.bytes};
        } catch (const AppError &e) {
            motiv = textNecitit.isEmpty() ? e.message() : textNecitit;
        }
    }
    *refuz = *motiv;
    return std::nullopt;
}

} // namespace kit
