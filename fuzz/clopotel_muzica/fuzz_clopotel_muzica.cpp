// The names the bell's proposed music is saved under, from the server's list: whatever a
// track's number and title hold, the name stays inside the music folder and is an mp3. The
// input is the list as the server sends it ({"albume": [{"piese": [...]}]}).
#include "../common/fuzz_input.h"

#include "services/clopotel_service.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    int index = 0;
    for (const QJsonValue &album : doc.object().value(u"albume"_s).toArray()) {
        for (const QJsonValue &piesa : album.toObject().value(u"piese"_s).toArray()) {
            const QString nume = ClopotelService::_numeSigur(piesa.toObject(), index++);
            fuzz_input::require(!nume.contains(u'/') && !nume.contains(u'\\') && nume.endsWith(u".mp3"_s));
        }
    }
    return 0;
}
