#pragma once

#include "core/chestionare/client_chestionare.h"
#include "foundation/json_ordonat.h"
#include "core/sesiune/user_session.h"
#include "models/teste_models.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

// The satisfaction script's client: AI drafting and saving of satisfaction questionnaires
// and the data of their report and workbook. Every call waits up to 180 s (the AI is slow).
// Built from the session like `ChestionareApiService`, with the same headers.
class SatisfactieApiService final : public ClientChestionare
{
public:
    using ClientChestionare::ClientChestionare;

    static constexpr char16_t kScript[] = u"/cataloage/api_cadre/ai_chestionar_satisfactie.php";

    QCoro::Task<QList<IntrebareAI>> genereaza(QString tema, QString nivel, QString disciplina, int nr_intrebari);
    QCoro::Task<int> salveaza(QString disciplina, QString capitol, QString titlu, QList<IntrebareAI> intrebari);
    QCoro::Task<QJsonObject> genereazaRaport(int trimitere_id);
    QCoro::Task<QJsonObject> getDateCentralizator(int trimitere_id);

private:
    QCoro::Task<QJsonObject> _post(QString action, QList<std::pair<QString, JsonOrdonat>> campuri);
};

std::shared_ptr<SatisfactieApiService> satisfactieApiProvider();
