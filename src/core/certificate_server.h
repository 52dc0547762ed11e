#pragma once

#include <QByteArray>
#include <QList>

#include <exception>

class QSslConfiguration;

// Two extra trusted roots for every HTTPS client of the process, so that the server's
// certificate verifies on PCs with an old root store.
class CertificateServer
{
public:
    // Installs the process-wide TLS settings; must run before the first request.
    static void activeaza();
    // The system's trusted roots plus the two extra ones (a root already present is skipped).
    static QSslConfiguration context();
    // Whether a failed request failed because the server's certificate could not be verified.
    static bool esteEroareCertificat(const std::exception &error);
    // The two roots as PEM text, in order.
    static QList<QByteArray> radacini();
};
