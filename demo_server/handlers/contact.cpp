/*
 * Takes a support message posted to the school endpoint without requiring a sign-in, validates it
 * and appends it to a list in the store; an attachment is decoded only to check and measure it, so
 * the record keeps its size but not its content.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

namespace demo {

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Counted on the decoded bytes, 2097152 of them, and a file of exactly that size still passes.
constexpr qsizetype kMaxAtasament = 2 * 1024 * 1024;

} // namespace

// The support message, from the school side (also before sign-in) and from the teacher's
// portfolio: kept in the store, attachment size checked.
Reply primesteMesajContact(Request &request)
{
    const QJsonObject body = request.object();
    if (body.value(s(u"mesaj")).toString().trimmed().isEmpty())
        return Reply::fail(s(u"Mesajul este gol."));
    const QString base64 = body.value(s(u"atasament_base64")).toString();
    qsizetype marime = 0;
    if (!base64.isEmpty()) {
        const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return Reply::fail(s(u"Atașamentul nu poate fi citit."));
        if (decoded.decoded.size() > kMaxAtasament)
            return Reply::fail(s(u"Atașamentul depășește 2 MB."));
        // Stays 0 when no attachment came, and that 0 is stored too.
        marime = decoded.decoded.size();
    }
    QJsonArray mesaje = request.store->list(s(u"contact_mesaje"), s(u"mesaje"));
    QJsonObject stored = body;
    stored.remove(s(u"atasament_base64"));
    stored.insert(s(u"atasament_marime"), marime);
    // Inserted after the body was copied, so a "cale" sent by the client is overwritten by the
    // real path.
    stored.insert(s(u"cale"), request.path);
    mesaje.append(stored);
    request.store->setList(s(u"contact_mesaje"), s(u"mesaje"), mesaje);
    return Reply::json(QJsonObject{{s(u"success"), true}, {s(u"message"), s(u"Mesajul a fost trimis. Mulțumim!")}});
}

void registerContactHandlers(DemoServer &server)
{
    server.on(QString::fromUtf16(kScoala), s(u"mesaj_contact"), primesteMesajContact, Access::Public);
}

} // namespace demo
