// The list splitter of large replies against Qt's own whole parse: whenever it splits a body
// that parses whole, the list at the same keys holds exactly the elements it found, each
// parsing alone to the same value; a split body that does not parse whole must hold an element
// that does not parse alone either (its reader then falls back and fails as before). The
// first byte picks the keys.
#include "../common/fuzz_input.h"

#include "foundation/json_lista.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz_input::Input input = fuzz_input::split(data, size);
    const QList<QByteArrayView> cale = (input.mode & 1) ? QList<QByteArrayView>{"data", "clienti"}
                                                        : QList<QByteArrayView>{"teme"};
    const std::optional<json::ListaSeparata> lista = json::separaLista(input.rest, cale);
    if (!lista)
        return 0;
    const auto parsat = [&input](json::LocElement loc) {
        const QByteArray bucata = input.rest.mid(loc.first, loc.second - loc.first);
        QJsonParseError e{};
        const QJsonArray a = QJsonDocument::fromJson("[" + bucata + "]", &e).array();
        return e.error == QJsonParseError::NoError && a.size() == 1 ? std::optional<QJsonValue>(a.at(0)) : std::nullopt;
    };
    QJsonParseError eroare{};
    const QJsonDocument intreg = QJsonDocument::fromJson(input.rest, &eroare);
    if (eroare.error != QJsonParseError::NoError || !intreg.isObject()) {
        for (const json::LocElement loc : lista->elemente)
            if (!parsat(loc))
                return 0;
        std::abort();   // split, and every element reads, what Qt refuses whole
    }
    QJsonObject plic = intreg.object();
    QJsonValue nod = plic;
    for (const QByteArrayView cheie : cale)
        nod = nod.toObject().value(QString::fromUtf8(cheie));
    const QJsonArray asteptat = nod.toArray();
    if (!nod.isArray() || asteptat.size() != lista->elemente.size())
        std::abort();
    for (qsizetype i = 0; i < asteptat.size(); ++i) {
        const json::LocElement loc = lista->elemente.at(i);
        const std::optional<QJsonValue> valoare = parsat(loc);
        if (!valoare || *valoare != asteptat.at(i))
            std::abort();
        if (valoare->isObject() && json::obiectLa(input.rest, loc) != valoare->toObject())
            std::abort();
    }
    return 0;
}
