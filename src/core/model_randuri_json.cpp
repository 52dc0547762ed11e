/*
 * Swaps the row set inside a model reset, so attached views drop their old indexes together with
 * the old rows.
 */
#include "core/model_randuri_json.h"

void ModelRanduriJson::setRanduri(QList<QJsonObject> randuri)
{
    beginResetModel();
    m_randuri = std::move(randuri);
    endResetModel();
}

int ModelRanduriJson::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_randuri.size());
}

const QJsonObject *ModelRanduriJson::randLa(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_randuri.size())
        return nullptr;
    // Points into the held list, so the pointer must not be kept past the next setRanduri.
    return &m_randuri.at(index.row());
}
