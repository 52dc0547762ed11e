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
    // The printed book's bytes exactly as sent, for the preview to show.
    QCoro::Task<QByteArray> condicaSecPdfBytes(QString dataStart, QString dataStop, int idAnScolar, bool pix,
                                               OptiuniPdfCondica optiuni = {});
    QCoro::Task<QJsonObject> condicaSecPrintOptiuni(int idAnScolar);

    // The book's staff (educators, auxiliary and non-teaching): every status below 600 is a
    // reply, so that the script's own message of an error status reaches the screen.
    QCoro::Task<QJsonObject> condicaSecPersonalLista(int idAnScolar);
    QCoro::Task<> condicaSecPersonalSalveaza(int idAnScolar, JsonOrdonat persoana);
    QCoro::Task<> condicaSecPersonalSterge(int id);
    QCoro::Task<QList<QJsonObject>> condicaSecPersonalSugestii(int idAnScolar);
    QCoro::Task<std::optional<QString>> condicaSecPersonalNumeDupaCnp(int idAnScolar, QString cnp);
    QCoro::Task<int> condicaSecPersonalCopiazaAn(int dinAn, int idAnScolar);

    // Signing locations and the unit's GPS check (condica_admin_api.php).
    QCoro::Task<QJsonObject> condicaLocatiiWhoami();
    QCoro::Task<QJsonObject> condicaSetariGet();
    QCoro::Task<> condicaSetariSalveaza(bool gpsObligatoriu, int razaDefault);
    QCoro::Task<QList<QJsonObject>> condicaLocatiiLista();
    QCoro::Task<QJsonObject> condicaLocatieSalveaza(bool activ, std::optional<QString> adresa, QString coordonate,
                                                    QString denumire, std::optional<int> id, std::optional<double> lat,
                                                    std::optional<double> lng, int razaMetri);
    QCoro::Task<> condicaLocatieSterge(int id);

    // The book by level and structure (condica_pdf.php), as the server sent it.
    QCoro::Task<QByteArray> getCondicaPdfBytes(QString dataStart, QString dataStop, QString director, int idAnScolar,
                                               std::optional<int> idStructura, int idUnitate, QString nivel,
                                               QString tip);

    // Teachers' leave with a substitute, on the general reply family.
    QCoro::Task<QJsonArray> invoiriLista(int idAnScolar);
    QCoro::Task<QJsonObject> invoiriTitularContext(int idCadre, int idAnScolar);
    QCoro::Task<QJsonObject> invoiriSalveaza(QJsonObject invoire);
    QCoro::Task<> invoiriAnuleaza(int idInvoire);
    QCoro::Task<> invoiriSterge(int idInvoire);
    QCoro::Task<QJsonArray> invoiriJurnal(int idInvoire);

    // Hourly-paid time sheets (condica_pontaj_pdf.php, where "out" picks the answer).
    QCoro::Task<QJsonObject> condicaPontajPlataCuOra(int an, std::optional<QString> cnp,
                                                     std::optional<bool> doarSemnate, int idAnScolar, int luna);
    QCoro::Task<QByteArray> condicaPontajPlataCuOraPdf(int an, bool fise, int idAnScolar, int luna,
                                                       std::optional<QString> cnp = std::nullopt,
                                                       std::optional<bool> doarSemnate = std::nullopt);
    QCoro::Task<bool> condicaPontajDoarSemnate();
    QCoro::Task<bool> condicaPontajSalveazaDoarSemnate(bool doarSemnate);
    // Whether the signed-in teacher has hourly-paid hours; never fails (false instead).
    QCoro::Task<bool> condicaArePlataCuOra();

protected:
    // A plain read's "data", empty when missing or null; "success" exactly false fails with its message.
    static QJsonObject _condicaDate(const net::HttpReply &reply);
    // The list under a key of a plain read's "data", each element an object; empty when missing.
    static QList<QJsonObject> _condicaLista(const net::HttpReply &reply, const QString &cheie);
    // data "nr" as a whole number, 0 when missing.
    static int _condicaNr(const QJsonObject &body);
    QCoro::Task<int> _condicaZi(QString action, QString cnp, QString data, int idAnScolar, std::optional<int> idOrar,
                                std::optional<QString> motiv, QString textFix);
};
