#pragma once

#include "core/api/api_diplome.h"
#include "foundation/json_ordonat.h"

#include <QStringList>

#include <optional>

// A session's competence certificates of one subtype, with the fields its printed form
// needs and the exam sessions the server knows.
struct ListaCertificate
{
    QList<QJsonObject> certificate;
    QStringList campuriPrint;
    QStringList sesiuni;
};

// What one certificate's supplement is built from; `cap3` only when the server offers a grid.
struct DateSupliment
{
    QJsonObject certificat;
    QList<QJsonObject> competente;
    QJsonObject unitate;
    std::optional<QJsonObject> cap3;
};

// One certificate as its subtype's PDF script renders it.
struct CererePdfCertificat
{
    int id = 0;
    double ox = 0;
    double oy = 0;
    bool fundal = false;
    bool caroiaj = false;
    bool majuscule = false;
};

// Language and digital competence certificates: every call names its subtype ("oral_ro",
// "strain", "digital"), which picks the script and travels as "subtip".
class ApiCertCompetente : public virtual ApiCore
{
public:
    QCoro::Task<ListaCertificate> certLingLista(int idAnScolar, QString subtip,
                                                std::optional<QString> sesiune = std::nullopt);
    QCoro::Task<QJsonObject> certLingImport(QString fisierBase64, int idAnScolar, QString sesiune, QString subtip);
    QCoro::Task<QList<QJsonObject>> certLingCautaElev(QString text, QString subtip);
    QCoro::Task<QJsonObject> certLingResolveMatch(int id, QString cnp, QString subtip);
    QCoro::Task<> certLingUpdate(QJsonObject inregistrare, QString subtip);
    QCoro::Task<> certLingSterge(int id, QString subtip);
    QCoro::Task<DateComuneOverprint> certLingTemplateGet(int idAnScolar, QString subtip);
    QCoro::Task<> certLingTemplateSet(int idAnScolar, QString subtip, QJsonObject date);
    QCoro::Task<int> certLingTemplateApply(int idAnScolar, QString subtip, std::optional<QString> sesiune = std::nullopt);
    QCoro::Task<DateSupliment> certLingSuplimentData(int id, QString subtip);
    QCoro::Task<LayoutFata> certLingLayoutGet(QString subtip);
    QCoro::Task<> certLingLayoutSave(QString subtip, QList<JsonOrdonat> campuri);
    QCoro::Task<> certLingLayoutReset(QString subtip);
    QCoro::Task<std::optional<QJsonObject>> certLingCap3Get(QString subtip);
    QCoro::Task<> certLingCap3Set(QString subtip, JsonOrdonat grila);
    QCoro::Task<CalibrareOverprint> certLingCalibrareGet(QString subtip);
    // Only the first face's shifts: the second is always sent as 0.
    QCoro::Task<> certLingCalibrareSet(QString subtip, double ox, double oy);
    QCoro::Task<QByteArray> certLingPdfBytes(CererePdfCertificat cerere, QString subtip);

private:
    QCoro::Task<> _clPostVerificat(QString subtip, QString action, QJsonObject body, QString textFix);
    QCoro::Task<QJsonObject> _clDateVerificate(QString subtip, QString action, QJsonObject body, QString textFix);
};
