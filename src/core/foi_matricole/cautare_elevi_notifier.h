#pragma once

#include "core/foi_matricole/stare_async.h"
#include "foundation/json_ordonat.h"
#include "core/sesiune/holder.h"
#include "models/transcript_models.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

class ApiFoiMatricole;
class QTimer;

// A catalogue pupil found by "fm_cauta_elev".
struct ElevSearchResult
{
    qint64 cnp = 0;
    QString nume;
    QString prenume1;
    QString prenume2;
    QString prenume3;
    QString initialaTatalui;
    QString numeClasa;
    QString anScolar;
    std::optional<NivelFM> nivel;                 // from the class found in
    std::map<NivelFM::Valoare, QList<int>> clasePerNivel;

    // Of two keys of "clase_per_nivel" that name one level the later one counts, so the
    // ordered form reads them as the server sent them; a QJsonObject has them sorted.
    static ElevSearchResult fromJson(const JsonOrdonat &json);
    static ElevSearchResult fromJson(const QJsonObject &json) { return fromJson(JsonOrdonat(json)); }

    QString numeComplet() const;
    bool nuAreLa(NivelFM nivel) const;
    // Fewer classes than the level needs (class XIII is never required).
    bool estePartialPentru(NivelFM nivel) const;
    // How many classes a level needs: CP to IV, V to VIII, IX to XII, CP to VIII.
    static int claseNecesare(NivelFM nivel);
};

// The pupil search of the add-document dialog: 350 ms after the last keystroke, and only
// the reply of the latest search lands.
class CautareEleviNotifier final : public Holder<StareAsync<QList<ElevSearchResult>>>
{
public:
    static constexpr int kDebounceMs = 350;

    explicit CautareEleviNotifier(ApiFoiMatricole &api);
    CautareEleviNotifier();

    void cauta(const QString &text);
    void clear();

private:
    QCoro::Task<> _cauta(QString text);

    ApiFoiMatricole &m_api;
    QTimer *m_debounce = nullptr;
    QString m_text;
    quint64 m_generatie = 0;
};
