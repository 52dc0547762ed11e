#pragma once

#include "core/api/api_core.h"

// The SCIM template library of the school server: compartments, categories, templates, the
// search, a template's detail and its DOCX, and the unit's settings for documents. The reads
// are direct GETs (200 to 299) that give "data" (empty when missing; of the other kind it is
// a malformed reply); a reply whose "success" is false and that carries a "message" fails
// with that message, so a refusal never reads as an empty library.
class ApiScim : public virtual ApiCore
{
public:
    QCoro::Task<QJsonArray> getScimCompartimente();
    QCoro::Task<QJsonArray> getScimCategorii(int compartimentId);
    QCoro::Task<QJsonArray> getScimTemplateLista(int categorieId);
    // Sends "q", then "status" = "gata_utilizare".
    QCoro::Task<QJsonArray> getScimTemplateSearch(QString q);
    QCoro::Task<QJsonObject> getScimTemplateDetaliu(int templateId);
    QCoro::Task<QJsonObject> getScimSetariUnitate();

    struct ScimDocx
    {
        QByteArray bytes;
        QString filename;   // made safe by `_fisierNumit`
    };
    // Fails with "Descărcare eșuată: status n" unless the status is 200 with a body.
    QCoro::Task<ScimDocx> getScimTemplateDocx(int templateId);

    struct ScimSalvare
    {
        QString mesaj;
        bool ok = false;
    };
    // Every status but 401 is read: a refusal comes back as `ok` false with the server's text.
    QCoro::Task<ScimSalvare> saveScimSetariUnitate(QJsonObject setari);

protected:
    static QJsonValue _scimData(const net::HttpReply &reply);
};
