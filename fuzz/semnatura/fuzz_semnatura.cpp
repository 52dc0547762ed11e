// The reading of what the signature tool printed: the first line is the expected publisher,
// the rest the tool's output; the first byte's lowest bit, its exit code. A verdict of "signed
// by the publisher" needs a good signature, exit code 0 and the publisher's name in the output.
#include "../common/fuzz_input.h"

#include "platform/system/signature_verifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz_input::Input input = fuzz_input::split(data, size);
    const qsizetype rand = input.rest.indexOf('\n');
    if (rand < 0)
        return 0;
    const QString editor = QString::fromUtf8(input.rest.left(rand)).trimmed();
    if (editor.isEmpty())
        return 0;   // refused before the tool runs
    const QByteArray iesire = input.rest.mid(rand + 1);
    const int cod = input.wholeFile ? 1 : 0;
    if (platform::readOsslsigncodeVerdict(cod, iesire, editor))
        return 0;
    const QString text = QString::fromUtf8(iesire);
    fuzz_input::require(cod == 0);
    fuzz_input::require(text.contains(QStringLiteral("Signature verification: ok")));
    fuzz_input::require(text.contains(editor, Qt::CaseInsensitive));
    return 0;
}
