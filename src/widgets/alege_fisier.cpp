/*
 * Both entry points only obtain a path, one by blocking and one by awaiting, and hand it to the
 * same helper, so the checks and their order are identical. The helper measures the file, reads
 * it, measures what was read, then checks the content; the first refusal ends the chain.
 */
#include "widgets/alege_fisier.h"

#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"

#include <QFileInfo>

namespace kit {

namespace {

// What was chosen at `cale`, measured then read, or the refusal's text in `refuz`.
std::optional<FisierAles> citesteAles(const QString &cale, const RefuzMetadate &refuzMetadate,
                                      const RefuzContinut &refuzContinut, QString *refuz, const QString &textNecitit)
{
    // A cancelled chooser leaves `refuz` untouched, so a caller that clears it beforehand can tell
    // cancelling from a refusal.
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
    // Reached only with a reason in `motiv`, from a check or from the caught AppError; `refuz` is
    // written without a null test, so it must point to a string.
    return std::nullopt;
}

} // namespace

std::optional<FisierAles> alegeFisier(QWidget *ecran, platform::FileDialogs &dialoguri, const QString &titlu,
                                      const QStringList &filtre, const RefuzMetadate &refuzMetadate,
                                      const RefuzContinut &refuzContinut, QString *refuz,
                                      const QString &textNecitit)
{
    return citesteAles(dialoguri.pickPath(ecran, titlu, filtre), refuzMetadate, refuzContinut, refuz, textNecitit);
}

QCoro::Task<std::optional<FisierAles>> alegeFisierAsteptat(QWidget *ecran, platform::FileDialogs &dialoguri,
                                                           QString titlu, QStringList filtre,
                                                           RefuzMetadate refuzMetadate, RefuzContinut refuzContinut,
                                                           QString *refuz, QString textNecitit)
{
    // Texts, filters and callbacks are parameters by value, so the coroutine's frame keeps them
    // alive while it is suspended here.
    const QString cale = co_await dialoguri.pickPathAsync(ecran, titlu, filtre);
    co_return citesteAles(cale, refuzMetadate, refuzContinut, refuz, textNecitit);
}

} // namespace kit
