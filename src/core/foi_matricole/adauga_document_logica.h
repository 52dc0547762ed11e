#pragma once

// What the add-document dialog decides without a window: the save rule, the pupil's CNP,
// the history warning and the bodies of "fm_insert_brut" for the own base and a bare CNP.

#include "core/foi_matricole/cautare_elevi_notifier.h"
#include "models/transcript_models.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

enum class SursaElev { veridan, bazaProprie, manual };

struct AdaugaDocumentStare
{
    SursaElev sursa = SursaElev::veridan;
    std::optional<ElevSearchResult> elevCatalog;
    std::optional<BazaProprieElev> elevBaza;
    std::optional<NivelFM> nivel;
    QString tip = tipFoaie();
    std::optional<QDate> dataRegistru;
    QString nrRegistru;
    QString cnpManual;
    bool creeazaPrimar = true;

    static QString tipFoaie() { return QStringLiteral("FOAIE MATRICOLĂ"); }
    static QString tipAdeverinta() { return QStringLiteral("ADEVERINȚĂ DE STUDII"); }

    bool _potSalva() const;
    qint64 _cnpFinal() const;
    // Only for a chosen catalogue pupil at a chosen level.
    bool _trebuieAvertizare() const;
    bool estePartial() const;
    // A lower-secondary document for a pupil without primary classes at the school.
    bool faraPrimar() const;
    QString _mesajIstoricPartial() const;
    // The orange note when the chosen level is not the one of the pupil's last class.
    std::optional<QString> notaNivelDetectat() const;

    // What was chosen or typed (the pupil of each source, the CNP, the level, the kind, the
    // registry, the primary document), to tell a dialog left with choices unsaved; the source
    // shown and the search texts are no choice.
    QString amprenta() const;

    // "cnp", "nr_registru" (null when empty), "data_registru" (null when cleared), "adeve_matrico".
    QJsonObject masterComun() const;
    QJsonObject masterBazaProprie() const;
    // The empty primary document of a lower-secondary pupil: CNP, registry, kind and name.
    QJsonObject masterPrimarGol() const;
    // The school-year rows of an own-base pupil; `azi` gives the school year at lic.
    QJsonArray pag1BazaProprie(const QString &unitate, QDate azi) const;
};

namespace adauga_document {

// Class k of a level as the warning names it; at combinat 0 is CP and 1 to 8 are I to VIII.
QString etichetaClasa(NivelFM nivel, int clasa);
// The starting year of the school year on a day: September on is the new year.
int anInceputScolar(QDate zi);

} // namespace adauga_document

// The text of a failed save: "HTTP " + status + ": " + the body's "message" for an error
// reply with a JSON body that has one, else the failure's own text.
QString mesajEroareHttp(const std::exception &error);
