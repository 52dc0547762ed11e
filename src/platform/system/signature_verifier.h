#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Checks that an executable carries a valid code signature whose signer's name is the
// expected publisher. Returns nothing when it does, else the reason in Romanian.
// Fails closed: when the check itself cannot run, the file does not pass.
// `trustedRoots` (a PEM file) replaces the system's roots where the platform's check allows it.
std::optional<QString> verifyPublisherSignature(const QString &path, const QString &expectedPublisher,
                                                const QString &trustedRoots = {});

// What osslsigncode's "verify" printed on its standard output, read: nothing when it found
// the signature good and the signer's name is the expected publisher, else the reason.
std::optional<QString> readOsslsigncodeVerdict(int exitCode, const QByteArray &stdOut, const QString &expectedPublisher);

} // namespace platform
