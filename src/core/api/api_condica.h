#pragma once

#include "core/api/api_core.h"

#include <QList>
#include <QStringList>

#include <optional>

// The print options of the secretary's book PDF; the defaults send none of them.
struct OptiuniPdfCondica
{
    QString tip = QStringLiteral("cadre");
    QStringList sectiuni;
    QStringList structuri;
    bool peOre = false;
    bool vacantaText = false;
    bool alfabetic = false;
    std::optional<int> legare;
    std::optional<bool> fataVerso;
    std::optional<QString> director;
};

// The secretary's attendance-book script (condica_electronica/condica_secretar_api.php) and
// its PDF script. Plain reads still fail when the script says "success": false, so that a
// refusal never shows as an empty book.
class ApiCondica : public virtual ApiCore
{
public:
    QCoro::Task<QList<QJsonObject>> condicaSecCadre(int idAnScolar);
    QCoro::Task<QList<QJsonObject>> condicaSecMotivariLista(int idAnScolar);
    QCoro::Task<int> condicaSecMotivariBulk(QStringList cnps, std::optional<QString> dataStart,
                                            std::optional<QString> dataStop, int idAnScolar, QString mod,
                                            QString motivare, QString nrDocument, QString tip,
                                            std::optional<QStringList> zile);
    QCoro::Task<> condicaSecMotivareAnuleaza(int id);
    QCoro::Task<QJsonObject> condicaSecSituatie(QString dataStart, QString dataStop, int idAnScolar);
    QCoro::Task<QList<QJsonObject>> condicaSecCadruOreZi(QString cnp, QString data, int idAnScolar);
    QCoro::Task<int> condicaSecInterventie(QString cnp, QString data, int idAnScolar, std::optional<int> idOrar,
                                           std::optional<QString> motiv);
    QCoro::Task<int> condicaSecSemnaturaManuala(QString cnp, QString data, int idAnScolar, std::optional<int> idOrar,
                                                std::optional<QString> motiv);
    QCoro::Task<QList<QJsonObject>> condicaSecSarbatoriLista(int idAnScolar);
    QCoro::Task<> condicaSecSarbatoareSalveaza(QString dataStart, QString dataStop, QString denumire, int idAnScolar);
    QCoro::Task<> condicaSecSarbatoareSterge(int id);
    // Only a PDF comes back: anything else fails with the body's "message" or a fixed text.
    QCoro::Task<QByteArray> condicaSecPdfBytes(QString dataStart, QString dataStop, int idAnScolar, bool pix,
                                               OptiuniPdfCondica optiuni = {});

protected:
    // A plain read's reply: "success" exactly false fails with its message.
    static net::HttpReply _condicaSimplu(const net::HttpReply &reply);
    static QByteArray _condicaPdf(const net::HttpReply &reply);
    // data "nr" as a whole number, 0 when missing.
    static int _condicaNr(const QJsonObject &body);
    QCoro::Task<int> _condicaZi(QString action, QString cnp, QString data, int idAnScolar, std::optional<int> idOrar,
                                std::optional<QString> motiv, QString textFix);
};
