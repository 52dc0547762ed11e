#pragma once

#include "core/documente_word/templates_service.h"
#include "models/contracte_models.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace contracte {

// --- Global library

// A name as the template libraries sort it: in lower case, as QString::toLower gives it.
QString cheieOrdineTemplate(const QString &nume);

struct GrupGlobal
{
    QString categorie;
    QString label;
    QList<const TemplateGlobal *> templateuri;   // into the list grouped, which must outlive them
};
// Lower case, then plain character codes ("Înștiințare" after "Regulament").
bool inainteCoduri(const QString &a, const QString &b);
// The chosen category only (all without one), grouped by category; groups by label and the
// templates inside by name, both compared with `inainteCoduri`.
QList<GrupGlobal> grupatPeCategorie(const QList<TemplateGlobal> &toate, const std::optional<QString> &aleasa);
// The kinds of the table present among the templates, by label; keys outside the table get no chip.
QStringList categoriiChips(const QList<TemplateGlobal> &toate);
// "1 template", "2 template-uri".
QString numarTemplateuri(qsizetype n);
bool esteSuperadmin(const std::optional<Abonat> &abonat);

// --- Template administration form

struct FormularTemplateGlobal
{
    std::optional<TemplateGlobal> editat;
    QString categorie = QStringLiteral("cerere");
    QString denumire;
    QString descriere;
    QString sursaOficiala;
    QString tags;
    std::optional<QString> fisierNume;
    std::optional<QByteArray> fisierBytes;
};
// The first failed check ("Denumirea e obligatorie", "Selectează un fișier"), none when it may go.
std::optional<QString> verificaFormularTemplate(const FormularTemplateGlobal &f);
// Uploads a new template or updates the edited one. On edit the source and tags always go
// out (trimmed), so emptying them clears them.
QCoro::Task<QJsonObject> trimiteFormularTemplate(FormularTemplateGlobal f);
// The chosen file's size: bytes / 1024 with one decimal and " KB", whatever the size.
QString dimensiuneKb(qint64 bytes);

// --- Documents from a template: shared pieces

// "nume_scoala" → "Nume scoala".
QString etichetaPlaceholder(const QString &nume);
// Every character other than ASCII letters, digits, "_", "-" and white space becomes "_".
QString numeSigurFisier(const QString &text);
// "dd.MM.yyyy" for a back-office date (yyyy-MM-dd, optionally followed by a time); any other text unchanged.
QString dataCaText(const QString &text);
// A whole number without decimals, any other with a point and two decimals.
QString trimDouble(double v);

// --- From a personal template

QMap<QString, QString> valoriDataAzi(QDate azi);
// The ten values the subscriber stands in with when the school server's data cannot be read.
QMap<QString, QString> valoriAbonat(const Abonat &abonat);
// The date parts, then the unit's data when it was read, else the subscriber's values.
QMap<QString, QString> valoriAutomate(QDate azi, const std::optional<QMap<QString, QString>> &unitate,
                                      const std::optional<Abonat> &abonat);

struct CampuriGenerare
{
    QList<std::pair<QString, QString>> automate;   // placeholder order, non-empty values
    QStringList manuale;
};
CampuriGenerare imparteCampuri(const QStringList &placeholdere, const QMap<QString, QString> &automate);

QString cnpClient(const Client &c);
QMap<QString, QString> mapareClient(const Client &c);
// Kind (none: all) and search over name, CNP, CIF, job title; persons before firms, by name.
QList<Client> filtreazaPickerClient(const QList<Client> &toti, std::optional<TipPersoana> tip, const QString &cautare);
// "CNP 123 • Profesor • Demoville" under a picker row.
QString linieClient(const Client &c);

// The manual fields' summary: "Eticheta: text" joined by " • ", every filled field but
// "nr_inregistrare" (the document's number).
QString rezumatDate(const QList<std::pair<QString, QString>> &manuale);
std::optional<QString> observatiiDocument(const QString &observatii, const QString &rezumat);
QString numeFisierTemplate(const QString &denumire);

// --- From a contract

QString adresaCompleta(const Client &c);
QMap<QString, QString> autoCompletareValori(const Contract &contract, const std::optional<Client> &client,
                                            const std::optional<Client> &inspectat,
                                            const std::optional<Abonat> &abonat, QDate azi);
// The name follows `numeSigurFisier`; the number loses only what a file system refuses
// ("12/2025" gives "12_2025", "12.2025 A" stays).
QString fisierNumeContract(const QString &denumire, const QString &numar);
QString titluDocumentContract(const QString &denumire, const std::optional<Client> &client);
QString observatiiContract(const QString &denumire, const QString &numar);

} // namespace contracte
