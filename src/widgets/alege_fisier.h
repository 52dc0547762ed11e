#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;
namespace platform {
class FileDialogs;
}

namespace kit {

struct FisierAles
{
    QString nume;
    qint64 marime = 0;
    QByteArray bytes;
};

// Picks a path, refuses by `refuzMetadate(name, size)` before reading and by
// `refuzContinut(bytes)` after. Nothing when cancelled or refused; a refusal's text (also a
// file that cannot be read, worded `textNecitit` when given) goes to `refuz`.
using RefuzMetadate = std::function<std::optional<QString>(const QString &, qint64)>;
using RefuzContinut = std::function<std::optional<QString>(const QByteArray &)>;
std::optional<FisierAles> alegeFisier(QWidget *ecran, platform::FileDialogs &dialoguri, const QString &titlu,
                                      const QStringList &filtre, const RefuzMetadate &refuzMetadate,
                                      const RefuzContinut &refuzContinut, QString *refuz,
                                      const QString &textNecitit = {});
// The same, awaited from a coroutine: the chooser opens without a nested event loop. `refuz`
// must outlive the await; a chooser gone with its screen answers as cancelled.
QCoro::Task<std::optional<FisierAles>> alegeFisierAsteptat(QWidget *ecran, platform::FileDialogs &dialoguri,
                                                           QString titlu, QStringList filtre,
                                                           RefuzMetadate refuzMetadate, RefuzContinut refuzContinut,
                                                           QString *refuz, QString textNecitit = {});

} // namespace kit
