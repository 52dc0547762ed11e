#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace contracte {

// The document kinds, in the order every list, drop-down and chip follows.
const QList<std::pair<QString, QString>> &tipuriDocument();
// The kind's label; a key outside the table is shown as itself.
QString labelTipDocument(const QString &key);
// Below 1024 "N B", then KB and MB with one decimal and a point.
QString dimensiuneText(qint64 bytes);
// The last "."-separated piece of the name in lower case; empty without a point.
QString extensieFisier(const QString &name);

// One template of the subscriber's personal library ("propriu") or shared by another school
// unit ("partajat"). `fromJson` throws `ApiRaspunsInvalid` for a record it cannot read.
struct TemplatePersonal
{
    qint64 id = 0;
    std::optional<QString> templateGlobalDenumire;
    QString tip = QStringLiteral("alt_document");
    QString denumire;
    std::optional<QString> descriere;
    std::optional<QString> fisierNume;
    qint64 fisierDimensiune = 0;
    QString sursa = QStringLiteral("propriu");
    std::optional<QString> sursaDenumire;
    bool partajatUnitatiScolare = false;

    static TemplatePersonal fromJson(const QJsonObject &json);
    bool estePropriu() const { return sursa == u"propriu"; }
    bool estePartajat() const { return sursa == u"partajat"; }
    QString extensie() const { return extensieFisier(fisierNume.value_or(QString())); }
    QString dimensiuneFormatata() const { return dimensiuneText(fisierDimensiune); }
};

// One template of the global library.
struct TemplateGlobal
{
    qint64 id = 0;
    QString categorie = QStringLiteral("alt_document");
    QString denumire;
    std::optional<QString> descriere;
    std::optional<QString> sursaOficiala;
    QString fisierNume;
    qint64 fisierDimensiune = 0;
    std::optional<QString> tags;
    qint64 downloads = 0;
    bool dejaClonat = false;

    static TemplateGlobal fromJson(const QJsonObject &json);
    QString categorieLabel() const { return labelTipDocument(categorie); }
    QString extensie() const { return extensieFisier(fisierNume); }
    QString dimensiuneFormatata() const { return dimensiuneText(fisierDimensiune); }
};

// One stored document of the subscriber: "draft" may be changed, "finalizat" is locked.
struct DocumentMeu
{
    qint64 id = 0;
    std::optional<QString> templateDenumire;
    QString tip = QStringLiteral("alt_document");
    QString titlu;
    std::optional<QString> numarDocument;
    std::optional<QString> dataDocument;
    QString fisierNume;
    qint64 fisierDimensiune = 0;
    std::optional<QString> observatii;
    QString status = QStringLiteral("draft");

    static DocumentMeu fromJson(const QJsonObject &json);
    QString tipLabel() const { return labelTipDocument(tip); }
    QString extensie() const { return extensieFisier(fisierNume); }
    QString dimensiuneFormatata() const { return dimensiuneText(fisierDimensiune); }
};

// "templateuri.php": the personal library. Writes give the reply map unchanged; `list`
// throws only for a record it cannot read.
class TemplateUriService
{
public:
    static QCoro::Task<QList<TemplatePersonal>> list();
    // The sharing key goes out only when a flag is given.
    static QCoro::Task<QJsonObject> update(qint64 id, QString tip, QString denumire, QString descriere,
                                           std::optional<bool> partajat);
    static QCoro::Task<QJsonObject> deleteTemplate(qint64 id);
    static QCoro::Task<QJsonObject> uploadBlob(QByteArray bytes, QString fisierNume, qint64 id);
    static QCoro::Task<QJsonObject> cloneShared(qint64 id);
    // The file on 200; nothing without a token (and no request) or for another status.
    // A transport failure is thrown.
    static QCoro::Task<std::optional<QByteArray>> download(qint64 id);
};

// "templates_global.php": the library administrators keep for every subscriber.
class TemplatesService
{
public:
    static QCoro::Task<QList<TemplateGlobal>> list(std::optional<QString> q);
    static QCoro::Task<QJsonObject> upload(QString categorie, QString denumire, QString descriere, QByteArray bytes,
                                           QString fisierNume, std::optional<QString> sursaOficiala,
                                           std::optional<QString> tags);
    // The file goes out only when both its bytes and its name are given.
    static QCoro::Task<QJsonObject> update(qint64 id, QString categorie, QString denumire, QString descriere,
                                           std::optional<QByteArray> bytes, std::optional<QString> fisierNume,
                                           std::optional<QString> sursaOficiala, std::optional<QString> tags);
    static QCoro::Task<QJsonObject> deleteTemplate(qint64 id);
    static QCoro::Task<QJsonObject> clone(qint64 id);
    // As TemplateUriService::download, but a transport failure also gives nothing.
    static QCoro::Task<std::optional<QByteArray>> download(qint64 id);
};

// What `DocumenteService::update` changes beside the status; each field only when given.
struct ModificareDocument
{
    std::optional<QString> tip;
    std::optional<QString> titlu;
    std::optional<QString> numarDocument;
    std::optional<QString> dataDocument;
    std::optional<QString> observatii;
    std::optional<QString> fisierNume;
    std::optional<QByteArray> fisierBytes;
};

// "documente_mele.php": the subscriber's documents.
class DocumenteService
{
public:
    // Each filter goes out only when given and not empty.
    static QCoro::Task<QList<DocumentMeu>> list(std::optional<QString> tip, std::optional<QString> q,
                                                std::optional<QString> dataStart, std::optional<QString> dataEnd);
    // Number, date and remarks go out as null when none.
    static QCoro::Task<QJsonObject> upload(QString tip, QString titlu, QString fisierNume, QByteArray bytes,
                                           std::optional<QString> numar, std::optional<QString> data,
                                           std::optional<QString> observatii, QString status);
    static QCoro::Task<QJsonObject> update(qint64 id, QString status, ModificareDocument modificare);
    static QCoro::Task<QJsonObject> uploadBlob(QByteArray bytes, QString fisierNume, qint64 id);
    static QCoro::Task<QJsonObject> deleteDocument(qint64 id);
    static QCoro::Task<std::optional<QByteArray>> download(qint64 id);
};

} // namespace contracte
