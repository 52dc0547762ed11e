// The contracts back office's replies: the charset a content type names, the envelope read
// from any body, and a list reply kept as its bytes with its elements read one at a time. The
// first byte picks the status and the content type (or takes it from the input's first line);
// the rest is the body. A list reply read in pieces must read as the whole reply reads.
#include "../common/fuzz_raspuns.h"

#include "core/contracte/api_service.h"
#include "core/contracte/auth_service.h"

#include <QJsonArray>

#include <cstdlib>
#include <iterator>

using namespace Qt::StringLiterals;

// The request side is not read here; its headers come from the session's store.
QList<std::pair<QByteArray, QByteArray>> contracte::AuthService::authHeaders()
{
    return {};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static constexpr int statusuri[] = {200, 201, 400, 401, 404, 500, 502, 0};
    const fuzz_input::Input input = fuzz_input::split(data, size);
    // The status from the first byte's top bits, apart from those that pick the content type.
    const net::HttpReply reply = fuzz_input::octetiCuTip(
        input,
        {"application/json", "application/json; charset=utf-8", "application/json; charset=\"ISO-8859-2\"",
         "text/html; charset=windows-1250", "text/plain;charset=latin1", "text/html", "",
         "application/json; charset=nu-exista"},
        statusuri[(input.mode >> 5) % std::size(statusuri)]);
    const QByteArray tip = reply.header("content-type");

    const QString text = contracte::ApiService::_decodeaza(reply.raw, tip);
    fuzz_input::require(contracte::ApiService::_scurtExtract(text).size() <= 123);

    const QJsonObject intreg = contracte::ApiService::_parseResponse(reply);
    const contracte::ApiService::ListaBruta lista = contracte::ApiService::_listaDinRaspuns(reply);
    fuzz_input::require(lista.intreg() == intreg);
    if (!lista.separat)
        return 0;
    fuzz_input::require(lista.plic.value(u"data"_s).toArray().isEmpty());
    const QJsonValue date = intreg.value(u"data"_s);
    if (!date.isArray())
        return 0;   // split, while the whole reply does not read: its reader says why
    const QJsonArray elemente = date.toArray();
    fuzz_input::require(elemente.size() == lista.elemente.size());
    // An element that does not read alone (bytes that are not UTF-8, which the whole reply's
    // decoding replaces) sends its reader back to the whole reply.
    for (qsizetype i = 0; i < elemente.size(); ++i) {
        if (const std::optional<QJsonObject> obiect = lista.obiect(i))
            fuzz_input::require(elemente.at(i) == QJsonValue(*obiect));
    }
    return 0;
}
