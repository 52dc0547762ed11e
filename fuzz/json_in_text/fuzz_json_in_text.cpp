// JSON carried inside a JSON string: a certificate's competences come as the text of an object
// (or as the object), a register entry's yearly situation and a volume's yearly marks as the
// text of their rows. The input is that text. The marks' rows are the list's objects or none. The competences read from the text or from the object it parses to are the
// same, and sent back in an update and read again they stay the same; a situation written back
// reads whole and writes again to the same text.
#include "../common/fuzz_input.h"

#include "core/cert_competente/cert_editare.h"
#include "core/registre/registru_nivel.h"
#include "services/registru_volum.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const QList<QJsonObject> note = registru_volum::randuriRezultate(text);
    if (!note.isEmpty()) {
        const QJsonArray lista = QJsonDocument::fromJson(text.toUtf8()).object().value(u"discipline"_s).toArray();
        fuzz_input::require(lista.size() == note.size());
        for (qsizetype i = 0; i < note.size(); ++i)
            fuzz_input::require(lista.at(i) == QJsonValue(note.at(i)));
    }

    const QStringList chei{u"v"_s, u"vi"_s, u"vii"_s, u"viii"_s};
    const QString scrisa = sitJson(citesteSituatie(text, chei).randuri, chei);
    const SituatieCitita recitita = citesteSituatie(scrisa, chei);
    fuzz_input::require(recitita.completa && sitJson(recitita.randuri, chei) == scrisa);
    const QJsonObject dinText{{u"competente_json"_s, text}};
    const cert_editare::Competente citite = cert_editare::competente(dinText);
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (doc.isObject())
        fuzz_input::require(cert_editare::competente({{u"competente_json"_s, doc.object()}}) == citite);
    else
        fuzz_input::require(citite.isEmpty());
    if (citite.isEmpty())
        return 0;
    cert_editare::Competente trimise;
    for (const auto &[cheie, nivel] : citite)
        trimise.append({cheie, nivel.trimmed()});
    fuzz_input::require(cert_editare::competente(cert_editare::payloadUpdate(1, {}, citite)) == trimise);
    return 0;
}
