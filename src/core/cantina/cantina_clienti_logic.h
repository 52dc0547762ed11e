#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The payers' rules without a window: kinds, the list's subtitles, the form's checks and
// the saved body, and the pupils linked to a payer.
namespace cantina {

// The eighteen editable keys of a payer, in the form's order.
const QStringList &cheiClient();
// "PJ" for a company; any other value, or none, is a person ("PF").
QString tipClient(const QJsonObject &client);
// The list row's subtitle: "CUI …[ · CAEN …]" or "CNP …", then " · n elev(i)" from 1 up.
QString subtitluClient(const QJsonObject &client);
// A payer's list row with each key read once: its kind, "denumire" (or "—"), the subtitle
// above and "id_client".
struct RandClient
{
    bool pj = false;
    QString titlu;
    QString subtitlu;
    QJsonValue id;
};
RandClient randClient(const QJsonObject &client);

// The tax id: a leading "RO" in any case dropped for the check only; 2 to 10 digits.
std::optional<QString> _validCui(const QString &text);
// The CNP, trimmed: required, then the first rule of the CNP check that fails.
std::optional<QString> _validCnp(const QString &text);

// A pupil's full name: "nume", "initiala" and "prenume", those not empty, joined by a blank.
QString numeComplet(const QJsonObject &elev);
// "CNP …" (or "—"), then " · " and the class when it is not blank.
QString linieCnpClasa(const QJsonValue &cnp, const QJsonValue &clasa);
// An id as a whole number: a number or a numeric text; nothing otherwise.
std::optional<int> idIntreg(const QJsonValue &value);

// A linked pupil as the form keeps it ("id_elev_siiir", "cnp", "nume", "clasa"), from the
// payer's record on the server ("elev_cnp", "elev_nume", "elev_clasa") or from a search result.
QJsonObject elevLegatDinServer(const QJsonObject &elev);
QJsonObject elevLegatDinCautare(const QJsonObject &rezultat);
// A linked pupil of this catalogue id already on the list.
bool esteDejaLegat(const QJsonArray &elevi, int idElev);

// The saved body: "tip", "id_client" when the record had one, every key's trimmed text
// (all eighteen, whatever the kind) and the linked pupils under "elevi".
QJsonObject corpClient(const QString &tip, const QJsonObject &inregistrare, const QHash<QString, QString> &campuri,
                       const QJsonArray &elevi);

} // namespace cantina
