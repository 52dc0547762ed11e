/*
 * Registers two public actions of the school service: one compares the client's version number
 * with the one in the "versiune" document and tells whether an update is demanded, the other sends
 * the installer's bytes. Both read the document at each request, so a switch changed in the store
 * counts from the next call.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QString>

// The version gate and the installer download; "versiune.json" holds the switch.
namespace demo {

void registerVersiuneHandlers(DemoServer &server)
{
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, QStringLiteral("check_versiune"), [](Request &request) {
        const QJsonObject config = request.store->document(QStringLiteral("versiune"));
        const int ceruta = request.param(QStringLiteral("versiune")).toInt();
        const int server = config.value(QStringLiteral("versiune_server")).toInt();
        // The switch alone does not stop a client, it must also be older: with versiune_server 5,
        // a client sending 4 must update and one sending 5 passes.
        const bool trebuie = config.value(QStringLiteral("actualizare_obligatorie")).toBool() && ceruta < server;
        QJsonObject data{{QStringLiteral("needs_update"), trebuie}, {QStringLiteral("versiune_server"), server}};
        if (trebuie)
            data.insert(QStringLiteral("mesaj"), config.value(QStringLiteral("mesaj")));
        return Reply::ok(data);
    }, Access::Public);

    server.on(scoala, QStringLiteral("download_update"), [](Request &request) {
        const QJsonObject config = request.store->document(QStringLiteral("versiune"));
        // A stand-in installer: a few bytes with the executable's magic, not signed.
        QByteArray installer = "MZ" + config.value(QStringLiteral("continut_installer")).toString().toUtf8();
        return Reply::bytes(installer, "application/octet-stream", QStringLiteral("veridan3_setup.exe"));
    }, Access::Public);
}

} // namespace demo
