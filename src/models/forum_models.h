#pragma once

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;
class QJsonValue;

// The class forum's records, each read from one object of the forum script's replies.
// A key that must be text but holds another JSON type throws `ApiRaspunsInvalid` (the whole
// reply fails to read); integers and flags never fail (0 and false).

struct ForumCategorie
{
    int idCategorie = 0;
    QString denumire;

    static ForumCategorie fromJson(const QJsonObject &json);
    bool operator==(const ForumCategorie &) const = default;
};

struct ForumTema
{
    int idTema = 0;
    int idUnitSc = 0;
    int anull = 0;
    int idClasa = 0;   // 0 or less: no class
    std::optional<QString> categorieDenumire;
    QString titlu;
    std::optional<QString> previzualizare;
    std::optional<QString> continut;
    QString autorCnp;
    QString autorNume;
    QString creatLa;
    bool fixat = false;
    bool blocat = false;
    int nrRaspunsuri = 0;
    std::optional<QString> ultimulRaspuns;
    std::optional<QString> numeClasa;
    std::optional<QString> elevNume;
    std::optional<QString> anScolar;
    std::optional<QString> numeUnitate;
    int nrRaportariNoi = 0;

    static ForumTema fromJson(const QJsonObject &json);
    bool operator==(const ForumTema &) const = default;
};

struct ForumRaspuns
{
    int idRaspuns = 0;
    QString autorCnp;
    QString autorNume;
    QString autorTip = QStringLiteral("elev");
    QString continut;
    QString creatLa;

    static ForumRaspuns fromJson(const QJsonObject &json);
    bool operator==(const ForumRaspuns &) const = default;
};

struct ForumFisier
{
    int idFisier = 0;
    std::optional<int> idRaspuns;   // none: a file of the topic itself
    QString autorCnp;
    QString autorTip;
    QString numeFisier;
    QString urlDownload;
    QString mimeType;
    int dimensiune = 0;

    static ForumFisier fromJson(const QJsonObject &json);
    bool estePdf() const { return mimeType == u"application/pdf"; }
    bool esteImagine() const { return mimeType.startsWith(u"image/"); }
    QString dimensiuneText() const;
    bool operator==(const ForumFisier &) const = default;
};

struct ForumRaportare
{
    int idRaspuns = 0;
    int nr = 0;
    QString stare = QStringLiteral("nou");
    QList<QString> motive;
    QList<QString> raportatDe;

    static ForumRaportare fromJson(const QJsonObject &json);
    bool esteNoua() const { return stare == u"nou"; }
    bool esteAscuns() const { return stare == u"ascuns"; }
    bool operator==(const ForumRaportare &) const = default;
};

struct ForumParticipant
{
    QString elevCnp;
    QString elevNume;
    bool activ = false;

    static ForumParticipant fromJson(const QJsonObject &json);
    bool operator==(const ForumParticipant &) const = default;
};

namespace forum_models {

// A whole number from a number or a decimal text (blanks around and a sign allowed); 0 for
// anything else. The JSON reader keeps no difference between 57.0 and 57, so 57.0 gives 57.
int _toInt(const QJsonValue &value);
// True only for the number 1 and the boolean true.
bool flag(const QJsonValue &value);

} // namespace forum_models
