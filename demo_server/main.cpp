/*
 * Reads the options, prepares the store, starts the server, tells its port and runs the event
 * loop. The store is dated and filled before the server starts, so no request meets half-made
 * data. The port is printed last, after the port file is written, so a launcher that waits for the
 * line can then read the file.
 */
#include "demo_server/demo_server.h"
#include "demo_server/volum/volum.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// The stand-in for the school server, for the demo: listens on loopback only.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("VERIDAN III demo server"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port (0 picks a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Write the chosen port to this file."),
                                            QStringLiteral("path"));
    const QCommandLineOption updateOption(QStringLiteral("force-update"),
                                          QStringLiteral("Make the version gate demand an update."));
    const QCommandLineOption logOption(QStringLiteral("log-requests"),
                                       QStringLiteral("Print the path and action of every request received."));
    const QCommandLineOption volumOption(QStringLiteral("volum"),
                                         QStringLiteral("Add N synthetic records to each of the demo unit's lists."),
                                         QStringLiteral("N"));
    parser.addOptions({portOption, portFileOption, updateOption, logOption, volumOption});
    parser.process(app);

    demo::DemoServer server;
    // The seed's dates move into today's school year, before the volume's records are
    // written on today's date.
    server.store().aduceInAnulScolar(QDate::currentDate());
    if (parser.isSet(updateOption))
        server.setUpdateDemanded(true);
    if (parser.isSet(logOption)) {
        // Qt::endl also flushes, so a program reading the output through a pipe gets each line as
        // the request comes.
        QObject::connect(&server, &demo::DemoServer::received, &server, [](const QString &path, const QString &action) {
            QTextStream(stdout) << "request " << path << ' ' << action << Qt::endl;
        });
    }
    if (parser.isSet(volumOption)) {
        // Text such as "abc" leaves `ok` false and ends the program before it listens; 0 is
        // accepted and adds nothing.
        bool ok = false;
        const int n = parser.value(volumOption).toInt(&ok);
        if (!ok || n < 0 || n > 100000) {
            QTextStream(stderr) << "--volum takes a number from 0 to 100000\n";
            return 1;
        }
        demo::seedVolum(server.store(), n);
    }
    // Text that is no number, or one above 65535, converts to 0 and so asks for a free port like
    // the default. A 0 coming back means that listening failed.
    const quint16 port = server.start(parser.value(portOption).toUShort());
    if (port == 0) {
        QTextStream(stderr) << "cannot listen\n";
        return 1;
    }
    if (parser.isSet(portFileOption)) {
        // The file holds the digits alone, with no line end. It is closed, and so flushed, at the
        // end of this block, before the port is printed.
        QFile file(parser.value(portFileOption));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QByteArray::number(port));
    }
    QTextStream(stdout) << "listening on 127.0.0.1:" << port << Qt::endl;
    return app.exec();
}
