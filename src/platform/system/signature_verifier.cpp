/*
 * Decides whether a file is signed by the expected publisher, giving nullopt for a pass and a
 * message for a refusal. The public entry checks its inputs, then hands over to one platform
 * check. Windows asks for the trust verdict first and reads the signer's name only after it is
 * good; elsewhere osslsigncode runs as a separate process and its exit code and output are judged
 * by a parser that can be called on its own. Both ways compare the names without regard to case.
 */
#include "platform/system/signature_verifier.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>
#endif

using namespace Qt::StringLiterals;

namespace platform {
namespace {

#ifdef Q_OS_WIN
std::optional<QString> verifyOnWindows(const QString &path, const QString &expectedPublisher)
{
    // fileInfo keeps a bare pointer into this string, so it must outlive both WinVerifyTrust
    // calls.
    const std::wstring file = path.toStdWString();
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(nullptr, &action, &data);
    // The verify call leaves state open inside `data`, and this second call with the same
    // structure releases it. It has to run after a failed check too, which is why `status` is
    // stored and judged only afterwards.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(nullptr, &action, &data);
    if (status != ERROR_SUCCESS)
        return u"Fișierul descărcat nu are o semnătură digitală validă."_s;

    HCERTSTORE store = nullptr;
    HCRYPTMSG message = nullptr;
    if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, file.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                          CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, &store, &message, nullptr))
        return u"Semnătura fișierului descărcat nu poate fi citită."_s;
    DWORD size = 0;
    // The first call has no buffer and only reports the size needed; the second fills it. `signer`
    // points into `buffer`, as do the issuer and serial number copied from it below, so the buffer
    // must live until the certificate has been looked up.
    CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size);
    std::vector<BYTE> buffer(size);
    auto *signer = reinterpret_cast<PCMSG_SIGNER_INFO>(buffer.data());
    QString subject;
    if (size > 0 && CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, signer, &size)) {
        // CERT_FIND_SUBJECT_CERT looks a certificate up by issuer and serial number, so only these
        // two fields need filling.
        CERT_INFO info{};
        info.Issuer = signer->Issuer;
        info.SerialNumber = signer->SerialNumber;
        if (PCCERT_CONTEXT cert = CertFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                             CERT_FIND_SUBJECT_CERT, &info, nullptr)) {
            wchar_t name[512] = {};
            CertGetNameStringW(cert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 512);
            subject = QString::fromWCharArray(name);
            CertFreeCertificateContext(cert);
        }
    }
    CryptMsgClose(message);
    CertCloseStore(store, 0);
    // When the signer or its certificate could not be read, `subject` is still empty and differs
    // from the publisher, which the caller has already checked is not blank, so the file is
    // refused.
    if (subject.compare(expectedPublisher, Qt::CaseInsensitive) != 0)
        return u"Fișierul descărcat nu este semnat de editorul programului."_s;
    return std::nullopt;
}
#endif

// Elsewhere the check goes through osslsigncode, given the file as an argument (no shell).
std::optional<QString> verifyWithOsslsigncode(const QString &path, const QString &expectedPublisher,
                                              const QString &trustedRoots)
{
    const QString tool = QStandardPaths::findExecutable(u"osslsigncode"_s);
    if (tool.isEmpty())
        return u"Semnătura fișierului nu poate fi verificată pe acest sistem."_s;
    QStringList arguments{u"verify"_s, u"-in"_s, path};
    const QString bundle = trustedRoots.isEmpty() ? u"/etc/ssl/certs/ca-certificates.crt"_s : trustedRoots;
    if (QFileInfo::exists(bundle))
        arguments << u"-CAfile"_s << bundle;
    QProcess process;
    process.start(tool, arguments);
    // False here covers a tool that did not start as well as one still running after 30 seconds; a
    // crash is caught by the exit status. All of them end in refusal, and kill() has no effect on
    // a process that is no longer running.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return u"Semnătura fișierului nu a putut fi verificată."_s;
    }
    return readOsslsigncodeVerdict(process.exitCode(), process.readAllStandardOutput(), expectedPublisher);
}

} // namespace

std::optional<QString> readOsslsigncodeVerdict(int exitCode, const QByteArray &stdOut, const QString &expectedPublisher)
{
    const QString output = QString::fromUtf8(stdOut);
    if (exitCode != 0 || !output.contains(u"Signature verification: ok"_s))
        return u"Fișierul descărcat nu are o semnătură digitală validă."_s;
    // The signer's certificate is the first "Subject:" after "Signer's certificate".
    const qsizetype signerAt = output.indexOf(u"Signer's certificate"_s);
    // "." stops at the line's end, so the capture is the rest of the subject line.
    static const QRegularExpression subject(uR"(Subject:\s*(.*))"_s);
    const QRegularExpressionMatch match = subject.match(output, signerAt < 0 ? 0 : signerAt);
    static const QRegularExpression commonName(uR"(CN\s*=\s*([^,/]+))"_s);
    // From "/C=RO/CN=Editura X" this takes "Editura X", since the value ends at the next comma or
    // slash. With no subject line the captured text is empty, nothing matches and the file is
    // refused.
    const QRegularExpressionMatch cn = commonName.match(match.captured(1));
    if (!cn.hasMatch() || cn.captured(1).trimmed().compare(expectedPublisher, Qt::CaseInsensitive) != 0)
        return u"Fișierul descărcat nu este semnat de editorul programului."_s;
    return std::nullopt;
}

std::optional<QString> verifyPublisherSignature(const QString &path, const QString &expectedPublisher,
                                                const QString &trustedRoots)
{
    if (!QFileInfo(path).isFile())
        return u"Fișierul descărcat nu a fost găsit."_s;
    // An unread signer's name is also empty and would compare equal to an empty publisher, so this
    // must come before the platform check.
    if (expectedPublisher.trimmed().isEmpty())
        return u"Editorul programului nu este configurat."_s;
#ifdef Q_OS_WIN
    // WinVerifyTrust is not given these roots, so the argument changes nothing on Windows.
    Q_UNUSED(trustedRoots)
    return verifyOnWindows(path, expectedPublisher);
#else
    return verifyWithOsslsigncode(path, expectedPublisher, trustedRoots);
#endif
}

} // namespace platform
