#pragma once

// What the teachers-per-class screen decides without a window: how its records read, the
// duplicate checks before a teacher is added, the report's options and the mail's review.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace cadre_clase {

// The password the server gives a reset teacher account; every text that shows it uses this.
inline constexpr char16_t kParolaResetare[] = u"9898";

// An id, count or flag: an integer as it is, any other value read from its text; 0 otherwise.
int ai(const QJsonValue &value);
// The name key: diacritics folded (both forms of ș and ț), upper case, blanks collapsed.
QString norm(const QJsonValue &value);

// A row of the left list.
QString titluCadru(const QJsonObject &cadru);
QString subtitluCadru(const QJsonObject &cadru, bool modAsociati);
// Whether the teacher is form tutor of at least one of the loaded classes.
bool eDiriginteUndeva(const QJsonArray &asocieri);

// Search results that are the typed teacher again.
QList<QJsonObject> duplicateCnp(const QJsonArray &rezultate, const QString &cnp);
QList<QJsonObject> duplicateNume(const QJsonArray &rezultate, const QString &numele, const QString &prenumele);

// The options of the class-staff report, with the rule that the mailed copy never shows CNPs.
struct OptiuniRaport
{
    bool deschide = true;
    bool trimite = false;
    bool cuCnp = true;
    bool paginaNoua = true;
    bool doarValide = false;

    void setTrimite(bool on);
    bool cnpBlocat() const { return trimite; }
    bool poateConfirma() const { return deschide || trimite; }
};
QString numeFisierRaport(bool cuCnp, qint64 msEpoch);

// One class of the mail to form tutors as the review shows it.
struct IntrareTrimitere
{
    int idClasa = 0;
    QString clasa;
    QList<QJsonObject> randuri;
    int idCadre = 0;
    QString diriginte;
    QString email;
    std::optional<QString> problema;
    bool bifat = false;
};
// The classes of the report rows in their first order, with their tutors from the
// recipients (the data of the recipients' reply).
QList<IntrareTrimitere> intrariTrimitere(const QJsonArray &randuri, const QJsonObject &destinatari);
QString unitateDin(const QJsonObject &destinatari, const QString &unitateSesiune);
QString subiectImplicit(const QString &unitate, const QString &an);
QString corpImplicit(const QString &unitate, const QString &an);
QString numeAtasament(const QString &clasa);

} // namespace cadre_clase
