#pragma once

#include "demo_server/demo_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The one catalogue store of the demo unit's classes ("cataloage" in cataloage.json), keyed by
// the class's SIIIR code: header, columns, blocking and the stored PDF. The form tutor's
// script, the secretariat's "catord_" actions and the catalogue printouts all read it.
namespace demo {
namespace catalog_ordine_store {

inline const QString kDocCatalogOrdine = QStringLiteral("cataloage");

inline QJsonObject toateCataloagele(const DemoStore &store)
{
    return store.document(kDocCatalogOrdine).value(QStringLiteral("cataloage")).toObject();
}

// The class's catalogue; empty while it has none.
inline QJsonObject catalogClasei(const DemoStore &store, int siiir)
{
    return toateCataloagele(store).value(QString::number(siiir)).toObject();
}

inline void scrieCatalog(DemoStore &store, int siiir, const QJsonObject &catalog)
{
    QJsonObject doc = store.document(kDocCatalogOrdine);
    QJsonObject toate = doc.value(QStringLiteral("cataloage")).toObject();
    toate.insert(QString::number(siiir), catalog);
    doc.insert(QStringLiteral("cataloage"), toate);
    store.setDocument(kDocCatalogOrdine, doc);
}

inline bool areAntetCatalog(const QJsonObject &catalog)
{
    return !catalog.value(QStringLiteral("header")).toObject().isEmpty();
}

inline int nrColoaneCatalog(const QJsonObject &catalog)
{
    return int(catalog.value(QStringLiteral("profesori")).toArray().size());
}

} // namespace catalog_ordine_store
} // namespace demo
