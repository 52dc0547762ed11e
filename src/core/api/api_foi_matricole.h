#pragma once

#include "core/api/api_core.h"
#include "foundation/json_ordonat.h"

#include <QList>

#include <optional>

// Transcripts and certificates of studies: the document lists and documents per level, the
// pupils' raw archive records, the discipline templates, the unit's own pupil base and the
// unit's data printed on every document. The registers (raw records), the timetable
// printout and the SCIM header dialog (unit data) call some of them too.
//
// The map and list results are the reply's "data". A reply whose "success" is exactly
// false fails with its "message": a refused save must never read as an empty success.
// The three delete operations answer the server's flag instead.
class ApiFoiMatricole : public virtual ApiCore
{
public:
    // Levels travel as their wire words ("primar", "gim", "lic", "combinat").
    QCoro::Task<QJsonObject> fmLista(QString nivel, int page, std::optional<QString> q = std::nullopt,
                                     std::optional<QString> tip = std::nullopt);
    QCoro::Task<QJsonObject> fmListaCombinata(int page, std::optional<QString> q = std::nullopt,
                                              std::optional<QString> tip = std::nullopt);
    QCoro::Task<QJsonObject> fmObtine(int id, QString nivel);
    QCoro::Task<QJsonObject> fmObtineCombinat(qint64 cnp);
    QCoro::Task<QJsonObject> fmBruteData(qint64 cnp);

    // Named fields, so that the header and the row lists cannot change places.
    struct DocumentBrut
    {
        QString nivel;
        QJsonObject master;
        QJsonArray pag1;
        QJsonArray discipline;
    };
    QCoro::Task<QJsonObject> fmInsertBrut(DocumentBrut document);
    // The header's own "id" and "nivel", when it has them, win over the arguments.
    QCoro::Task<QJsonObject> fmActualizeazaMaster(JsonOrdonat campuri, int id, QString nivel);
    // The rows go with their keys in the order given (the server's order).
    QCoro::Task<QJsonObject> fmActualizeazaPag1(qint64 cnp, QString nivel, QList<JsonOrdonat> randuri,
                                                QList<int> stergeIds);
    QCoro::Task<QJsonObject> fmActualizeazaDiscipline(qint64 cnp, QString nivel, QList<JsonOrdonat> randuri,
                                                      QList<int> stergeIds);
    QCoro::Task<bool> fmSterge(int id, QString nivel);
    // The found pupils with their objects' keys in the order the server wrote them: of two
    // keys of "clase_per_nivel" that name one level, the later one counts.
    QCoro::Task<QList<JsonOrdonat>> fmCautaElev(QString q);

    QCoro::Task<QList<QJsonObject>> fmTemplateLista(std::optional<QString> nivel = std::nullopt);
    QCoro::Task<QJsonObject> fmTemplateObtine(int idTemplate);
    QCoro::Task<QJsonObject> fmTemplateSalveaza(JsonOrdonat payload);
    QCoro::Task<bool> fmTemplateSterge(int idTemplate);

    QCoro::Task<QJsonObject> fmBazaLista(int page, std::optional<QString> q = std::nullopt);
    QCoro::Task<QJsonArray> fmBazaCauta(QString q);
    QCoro::Task<QJsonObject> fmBazaImport(QJsonArray elevi);
    QCoro::Task<QJsonObject> fmBazaCreeaza(QJsonObject elev);
    QCoro::Task<QJsonObject> fmBazaEditeaza(QJsonObject elev);
    QCoro::Task<bool> fmBazaSterge(int idBaza);

    struct DateUnitate
    {
        QString director;
        QString secretar;
        QString antet;
        QString minister;
        QString cif;
    };
    QCoro::Task<QJsonObject> fmDateSuplimentareGet();
    QCoro::Task<QJsonObject> fmDateSuplimentareSave(DateUnitate date);

    static constexpr int kPerPageFm = 50;
    static constexpr int kPerPageBaza = 100;

    // What a refused request without a "message" reads as.
    static QString textRefuzFm();

protected:
    // The body, unless it is not an object or its "success" is exactly false.
    static QJsonObject _fmCorp(const net::HttpReply &reply);
    static QJsonObject _fmDate(const net::HttpReply &reply) { return _date(_fmCorp(reply)); }
    static QJsonArray _fmListaDin(const QJsonValue &value, const QString &cheie);
    static bool _fmFlag(const net::HttpReply &reply);
};
