// The county's wording from the tenant endpoint's reply (the first byte picks status and body
// kind, as for the school server's shapes). Whatever the reply, each text it gives is the one
// asked for by its key, and each menu it hides is hidden.
#include "../common/fuzz_raspuns.h"

#include "sport/etichete.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const Etichete etichete = Etichete::dinRaspuns(fuzz_input::raspuns(fuzz_input::split(data, size)));
    for (auto it = etichete.suprascrieri.cbegin(); it != etichete.suprascrieri.cend(); ++it)
        fuzz_input::require(etichete.t(it.key()) == it.value());
    for (const QString &meniu : etichete.ascunse)
        fuzz_input::require(etichete.eAscuns(meniu));
    return 0;
}
