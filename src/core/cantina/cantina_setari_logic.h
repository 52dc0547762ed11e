#pragma once

#include "core/cantina/cantina_rand.h"
#include "core/cantina/zecimal.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QStringList>

#include <optional>

// The issuer's settings, the invoice series and the products for sale, without a window.
namespace cantina {

// The seven keyed fields of the settings, in the form's order ("furnizor_banca" apart).
const QStringList &cheiSetari();
// A settings value as its field shows it: text as it is, a number in its decimal form.
QString textSetare(const QJsonObject &setari, const QString &cheie);
// The saved body: each of the seven keys with its field's trimmed text and the bank's.
QJsonObject corpSetari(const QHash<QString, QString> &campuri, const QString &banca);

// A series is active when "activ" is the number 1 (or true).
bool serieActiva(const QJsonObject &serie);
// "Următorul număr: N", then " · inactivă" for an inactive one.
QString subtitluSerie(const QJsonObject &serie);
// The dialog's body: "id_serie" when an existing series has one, the trimmed letters,
// "next_nr" as an integer (1 when the text is not one) and "activ".
QJsonObject corpSerie(const std::optional<QJsonObject> &serie, const QString &text, const QString &numar, bool activ);

// Invoiced, so locked: "facturat" is the number 1 or true, nothing else.
bool _facturat(const QJsonObject &produs);
// The product row's subtitle: "12.50 RON / porție · TVA 9%" (no unit part without one).
QString subtitluProdus(const QJsonObject &produs);
// A product's row with each key read once: its name, the subtitle above, its id and the lock.
struct RandProdus : RandCuId
{
    bool facturat = false;
};
RandProdus randProdus(const QJsonObject &produs);
// The four texts a product's dialog starts with; a product without a rate, or a new one, 21.
QStringList texteProdus(const std::optional<QJsonObject> &produs);
// The saved body: "id_produs" when editing one that has it, the trimmed name and unit, the
// price (0 when unreadable) and the rate (21 when unreadable), both exact.
QJsonObject corpProdus(const std::optional<QJsonObject> &produs, const QString &denumire, const QString &um,
                       const QString &pret, const QString &tva);

} // namespace cantina
