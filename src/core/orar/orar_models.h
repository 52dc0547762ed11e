#pragma once

#include "core/orar/orar_logic.h"

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QSet>

#include <functional>

// The class grid and the overview as table models: what each cell holds, its tooltip, and
// drag and drop through our own MIME type. A drop only reports where the payload landed;
// the screen decides what it does (it talks to the server).
namespace orar {

enum RolOrar {
    RolLectii = Qt::UserRole + 1,   // the cell's lessons (QJsonArray), in drawing order
    RolConflicte,                   // QList<bool> per lesson
    RolCulori,                      // QList<quint32> per lesson
};

// Everything a cell's look needs, shared by both models.
struct ContextOrar
{
    const MapaOcupare *mapa = nullptr;
    std::function<quint32(const QString &)> culoare;
};

QJsonObject payloadDinMime(const QMimeData *data);
QMimeData *mimeDinPayload(const QJsonObject &payload);

class GrilaClasaModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GrilaClasaModel(QObject *parent = nullptr);

    void seteaza(QList<QJsonObject> lectii, int randuri, ContextOrar context);
    // While the selected class loads its grid takes no drop.
    void setBlocat(bool blocat) { m_blocat = blocat; }
    bool blocat() const { return m_blocat; }
    // The chip a drag starts from (the view's hit test sets it before the drag).
    void setChipTras(int chip) { m_chipTras = chip; }

    static QString zi(int coloana) { return zileOrar().value(coloana); }
    QList<QJsonObject> lectiiCelula(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

    // A lesson chip's tooltip.
    QString tooltipLectie(const QJsonObject &lectie) const;

Q_SIGNALS:
    void lasat(const QString &zi, int ora, const QJsonObject &payload);

private:
    QList<QJsonObject> m_lectii;
    QHash<std::pair<int, int>, QList<QJsonObject>> m_celule;   // (row, column) → sorted lessons
    int m_randuri = 8;
    ContextOrar m_context;
    bool m_blocat = false;
    int m_chipTras = 0;
};

// The overview: one row per shown proposal, columns day × lesson number.
class AnsambluModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    AnsambluModel(QStringList zile, QObject *parent = nullptr);

    void seteaza(QList<QJsonObject> propuneri, int randuri, ContextOrar context);
    QJsonObject propunere(int rand) const { return m_propuneri.value(rand); }
    QString zi(int coloana) const { return m_zile.value(coloana / m_randuri); }
    int ora(int coloana) const { return coloana % m_randuri + 1; }
    int randuri() const { return m_randuri; }
    QList<QJsonObject> lectiiCelula(const QModelIndex &index) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

Q_SIGNALS:
    void lasat(const QJsonObject &payload, const QJsonObject &propunere, const QString &zi, int ora);

private:
    QStringList m_zile;
    QList<QJsonObject> m_propuneri;
    QList<QHash<int, QList<QJsonObject>>> m_celule;   // per row: column → lessons
    int m_randuri = 8;
    ContextOrar m_context;
};

} // namespace orar
