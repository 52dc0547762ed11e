#pragma once

#include "core/api/api_core.h"

#include <QStringList>

class JsonOrdonat;

// The named options of a report file; each is sent only when given (not empty, true).
struct OptiuniRaport
{
    QString idClasaSiiir;
    QStringList clase;
    QString cnp;
    QString momcor;
    bool doarBursieri = false;
};

// The catalogue reports of the report script ("catalog_pdf.php", the report named by
// "raport"), the pupil record of the secretariat's documents and the school statistics.
// The JSON reports answer their keys at the top level; "observatii_clasa" and the
// statistics use the envelope.
class ApiRapoarte : public virtual ApiCore
{
public:
    // JSON reports: an unexpected body gives an empty list or map, never a failure.
    QCoro::Task<QList<QJsonObject>> getCorigenteClase(int idAnScolar, int idJudet, int idUnitate);
    QCoro::Task<QList<QJsonObject>> getRapoarteCadre(int idAnScolar, int idJudet, int idUnitate);
    QCoro::Task<QList<QJsonObject>> getModulePerioade(int idAnScolar, QString idClasaSiiir, int idJudet,
                                                      int idUnitate);
    QCoro::Task<QJsonObject> getCarnetMedii(int idAnScolar, QString idClasaSiiir, int idJudet, int idUnitate);
    QCoro::Task<QList<QJsonObject>> getCarnetNote(int idAnScolar, std::optional<QString> idClasaSiiir, int idJudet,
                                                  int idUnitate);
    QCoro::Task<QJsonObject> getAbsenteScoala(std::optional<QString> dataStart, std::optional<QString> dataStop,
                                              int idAnScolar, int idJudet, int idUnitate);
    QCoro::Task<QJsonObject> getAbsenteZiIntreaga(QString dataStart, QString dataStop, int idAnScolar, int idJudet,
                                                  int idUnitate);
    QCoro::Task<QList<QJsonObject>> getRegistruElevi(int idAnScolar, int idJudet, int idUnitate);
    // Fails with one fixed text whatever went wrong, also on an error status.
    QCoro::Task<QJsonObject> getSituatieObservatiiClasa(int idAnScolar, QString idClasaSiiir, int idJudet,
                                                        int idUnitate);
    QCoro::Task<QJsonObject> getStatCap1(QStringList clase, QString formatiune, int idAnScolar, int idJudet,
                                         int idUnitate, QString moment, QString raport);

    // Files, returned as they came: the callers check for an empty result.
    QCoro::Task<QByteArray> getRaportBytes(QString format, int idAnScolar, int idJudet, int idUnitate,
                                           std::optional<int> pragAbs, std::optional<int> pragCorig, QString raport,
                                           OptiuniRaport optiuni = {});
    QCoro::Task<QByteArray> getCatalogPdfBytes(std::optional<QString> format, int idAnScolar, QString idClasaSiiir,
                                               int idJudet, int idUnitate);
    QCoro::Task<QByteArray> getCatalogSimultanPdfBytes(QStringList clase, std::optional<QString> format,
                                                       int idAnScolar, int idJudet, int idUnitate, QString titlu);
    QCoro::Task<QJsonObject> checkCatalogPdf(int idAnScolar, QString idClasaSiiir, int idJudet, int idUnitate);

    // The pupil's document record (the certificate and the statement read it).
    QCoro::Task<QJsonObject> getSecretariatDateElev(qint64 cnp, int idAnScolar, int idClasaSiiir);

    // Statistics.
    QCoro::Task<QJsonObject> statBacStatus(int idAnScolar);
    QCoro::Task<QJsonObject> stat400Status(int idAnScolar);
    QCoro::Task<QJsonObject> statBacImport(int idAnScolar, QString sesiunea, QList<JsonOrdonat> randuri);
    QCoro::Task<int> statBacSterge(int idAnScolar, std::optional<QString> sesiunea);
    QCoro::Task<QJsonObject> stat400Import(int idAnScolar, QList<JsonOrdonat> randuri, QString moment);
    QCoro::Task<int> stat400StergeAn(int idAnScolar, QString moment);
    QCoro::Task<QStringList> getStatStructuri(int idAnScolar);
    QCoro::Task<QJsonObject> getStatDim(QString dim, QString formatiune, int idAnScolar, QString moment, QString nivel);
    QCoro::Task<QJsonObject> getStatVarsteNivel(QString formatiune, int idAnScolar, QString moment, QString nivel);
    QCoro::Task<QJsonObject> getStatBacDim(QString dim, QString formatiune, int idAnScolar);
    QCoro::Task<QJsonObject> getStatBacCap5(int idAnScolar, QString formatiune);

    // The text-or-file check of a report read as plain text.
    static QJsonObject _textSauFisier(const net::HttpReply &reply);

private:
    // The four statistical reads: tested, the fixed text also for a body that is not an object.
    static QJsonObject _statCitire(const net::HttpReply &reply, const QString &textFix);
    net::HttpRequest _raport(QString raport, std::optional<QString> format, int idAnScolar, int idJudet,
                             int idUnitate) const;
};
