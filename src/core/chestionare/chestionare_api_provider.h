#pragma once

#include "core/chestionare/client_chestionare.h"
#include "foundation/json_ordonat.h"
#include "core/sesiune/user_session.h"
#include "models/teste_models.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

// The questionnaire script's client: questionnaires, disciplines and chapters, questions,
// options and images, the exchange file, launches and results. Built from the session and
// never changed; `chestionareApiProvider` makes a new one when the session changes.
// Each call has a client of its own; nothing is cached or retried.
// Failures: `ApiMesajError` (a refusal, a text to show), `ApiRaspunsInvalid` (a reply of
// the wrong shape), `net::TransportError` (the request itself).
class ChestionareApiService final : public ClientChestionare
{
public:
    using ClientChestionare::ClientChestionare;

    static constexpr char16_t kScript[] = u"/cataloage/api_cadre/ai_chestionar_v3.php";

    // Send and receive limit of an action: 120 s for the long ones, else 30 s.
    static std::chrono::milliseconds timpPentru(const QString &action);

    QCoro::Task<QList<Chestionar>> getBiblioteca();
    QCoro::Task<QJsonObject> getChestionarDetaliu(int chestionar_id);
    QCoro::Task<QList<QJsonObject>> getDiscipline();
    QCoro::Task<QList<QJsonObject>> getCapitole(int disciplina_id);
    QCoro::Task<QList<Trimitere>> getTrimiteri();
    QCoro::Task<QList<ClasaLansare>> getClaseLansare();
    // "info" null and no "rezultate" when "data" is not an object.
    QCoro::Task<QJsonObject> getRezultateTrimmitere(int trimitere_id);
    QCoro::Task<QList<QJsonObject>> getEleviClasa(int id_clasa, int anull, int id_unit_sc, int id_judet);
    QCoro::Task<QList<IntrebareAI>> genereaza(QString tema, QString nivel, int nr_intrebari, QString disciplina,
                                              QString tip_intrebare);
    QCoro::Task<int> salveaza(QString disciplina, QString capitol, QString titlu, QList<IntrebareAI> intrebari);
    // `elevi_selectati`: objects with "cnp", "nume_prenume", "clasa" and "anull" (text).
    QCoro::Task<QJsonObject> lansareChestionar(int chestionar_id, QString titlu_afisat, QString nota_profesor,
                                               QString incepe_la, QString expira_la, bool randomizat, QString parola,
                                               QList<ClasaLansare> clase, QList<JsonOrdonat> elevi_selectati);
    // The new id; a reply without an integer id fails, although the server may have stored it.
    QCoro::Task<int> addDisciplina(QString denumire);
    QCoro::Task<> updateDisciplina(int disciplina_id, QString denumire);
    QCoro::Task<> deleteDisciplina(int disciplina_id);
    QCoro::Task<int> addCapitol(int disciplina_id, QString denumire);
    QCoro::Task<> updateCapitol(int capitol_id, QString denumire);
    QCoro::Task<> deleteCapitol(int capitol_id);
    QCoro::Task<> updateChestionar(int chestionar_id, QString titlu, QString descriere);
    QCoro::Task<> deleteChestionar(int chestionar_id);
    QCoro::Task<int> addIntrebare(int chestionar_id, QString enunt, QString tip_intrebare, double punctaj);
    QCoro::Task<> updateIntrebare(int intrebare_id, QString enunt, double punctaj, QString tip_intrebare);
    QCoro::Task<> deleteIntrebare(int intrebare_id);
    QCoro::Task<int> addOptiune(int intrebare_id, QString eticheta, bool este_corecta, bool necesita_text,
                                std::optional<double> punctaj_satisfactie = std::nullopt,
                                std::optional<QString> valoare = std::nullopt);
    QCoro::Task<> updateOptiune(int optiune_id, QString eticheta, bool este_corecta, bool necesita_text,
                                std::optional<double> punctaj_satisfactie = std::nullopt,
                                std::optional<QString> valoare = std::nullopt);
    QCoro::Task<> deleteOptiune(int optiune_id);
    QCoro::Task<> uploadImagineIntrebare(int intrebare_id, QString imagine_base64, QString imagine_mime,
                                         QString imagine_name);
    QCoro::Task<> deleteImagineIntrebare(int intrebare_id);
    QCoro::Task<> uploadImagineOptiune(int optiune_id, QString imagine_base64, QString imagine_mime,
                                       QString imagine_name);
    QCoro::Task<> deleteImagineOptiune(int optiune_id);
    QCoro::Task<QJsonObject> exportChestionar(int chestionar_id);
    // The exchange file's content: "data" with its members in the server's order.
    QCoro::Task<JsonOrdonat> exportChestionarOrdonat(int chestionar_id);
    // `pachet` goes back as it was read (a QJsonObject converts, in Qt's order).
    QCoro::Task<QJsonObject> importChestionar(JsonOrdonat pachet, std::optional<int> disciplina_id = std::nullopt,
                                              std::optional<QString> disciplina_noua = std::nullopt,
                                              std::optional<int> capitol_id = std::nullopt,
                                              std::optional<QString> capitol_noua = std::nullopt,
                                              std::optional<QString> titlu = std::nullopt);
    QCoro::Task<> deleteTriimitere(int trimitere_id);
    QCoro::Task<> prelungesteTriimitere(int trimitere_id, QString expira_la);
    // Every key of `campuri` is sent after "trimitere_id"; a "trimitere_id" there wins.
    QCoro::Task<> editTriimitere(int trimitere_id, JsonOrdonat campuri);

    QString imagineIntrebareUrl(int intrebare_id) const;
    QString imagineOptiuneUrl(int optiune_id) const;

private:
    using Perechi = QList<std::pair<QString, JsonOrdonat>>;
    // The body after its success check.
    QCoro::Task<QJsonObject> _post(QString action, Perechi campuri);
    // The same with the reply's bytes, for readings that keep the server's key order.
    QCoro::Task<std::pair<QJsonObject, QByteArray>> _postCuBrut(QString action, Perechi campuri);
    QCoro::Task<> _postFaraRezultat(QString action, Perechi campuri);
};

// The service of the current session, rebuilt when the session changes.
std::shared_ptr<ChestionareApiService> chestionareApiProvider();
