#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <utility>

// The fixed wizard's rules on a document type code: what it asks and what it sends.
namespace portofoliu {

struct ReguliTip
{
    bool elev = true;
    bool disciplina = false;
    bool perioada = true;
    bool categoriePii = false;
    bool contextObligatoriu = false;
    bool tema = false;
    bool ces = false;
    bool gardner = false;
    bool context = true;
    bool cadruObservat = false;
    bool dataActivitate = false;

    // The details step: "pii", "notificare_parinti", or a Gardner, CES or theme section.
    bool pasDetalii = false;
};
ReguliTip reguliTip(const QString &tipDocument);

// The fields of the details step in their order on screen ("categorie", "gardner", "ces",
// "tema", "cadru_observat", "data_activitate", "rol_participare", "context").
QStringList campuriDetalii(const QString &tipDocument);
// The headings of the steps shown, in order.
QStringList pasiWizard(const QString &tipDocument, bool foloseste_ai);

QString _infoFaraElev(const QString &tipDocument);
QString _hintTemaPerTip(const QString &tipDocument);

using ListaCoduri = QList<std::pair<QString, QString>>;   // code, label
const ListaCoduri &categoriiPii();
const ListaCoduri &tipuriCes();
const ListaCoduri &perioadeFix();
const ListaCoduri &inteligenteGardner();

// What the details step holds when "Generează" builds "campuri_specifice".
struct DetaliiDocument
{
    QString categoriePii;                     // empty: none chosen
    std::array<double, 7> scoruriGardner{5, 5, 5, 5, 5, 5, 5};
    QString textInterese;
    QString textObsDiriginte;
    QString textObsConsilier;
    QString tipCes = QStringLiteral("altul");
    QString textCertificatCjrae;
    QString textTema;
    QString textCadruObservat;
    QString textDataActivitate;
    QString textRolParticipare;
};
QJsonObject _campuriSpecifice(const QString &tipDocument, const DetaliiDocument &detalii);
// The order its keys go out in, and that of its "profil".
const QStringList &ordineCampuriSpecifice();
const QStringList &ordineProfil();

// The 36 document types the server generates, in the catalogue's order, and the form-tutor ones.
const QStringList &tipuriGenerate();
bool esteTipDiriginte(const QString &tipDocument);

} // namespace portofoliu
