#pragma once

#include "core/statistici/formulare_statistice.h"

#include <QAbstractTableModel>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The tables of the statistical chapters, drawn from the server's reply of each kind.
namespace statistici {

inline const QColor kRozFete(0xFFD81B60);
inline const QColor kFondTotal(0xFFFFF8E1);

struct CelulaTabel
{
    QString text;
    bool bold = false;
    bool roz = false;
    bool centrat = false;
    int puncte = 12;
    // A cell of the ages table: its total over its girls.
    std::optional<std::pair<int, int>> totalFete;
};

struct RandTabel
{
    QList<CelulaTabel> celule;
    bool total = false; // drawn on the light amber background
};

struct ContinutTabel
{
    QString textGol; // set when the reply has nothing to draw: shown instead of the table
    QString nota;    // a line above the table
    QList<CelulaTabel> antet;
    QList<RandTabel> randuri;
    int inaltimeAntet = 36;
    int inaltimeRand = 34;
    int spatiere = 14;
};

ContinutTabel tabelCap1(const QJsonObject &raspuns);
ContinutTabel tabelDim(const QJsonObject &raspuns);
ContinutTabel tabelVarsteNivel(const QJsonObject &raspuns);
ContinutTabel tabelBacDim(const QJsonObject &raspuns);
ContinutTabel tabelBacCap5(const QJsonObject &raspuns);
ContinutTabel tabelCapitol(TipTabel tip, const QJsonObject &raspuns);

// One chapter table over its content; an ages cell gives its pair under `RolTotalFete`.
class ModelTabelCapitol final : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int RolTotalFete = Qt::UserRole + 1;

    explicit ModelTabelCapitol(ContinutTabel continut, QObject *parent = nullptr);

    const ContinutTabel &continut() const { return m_continut; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant _rol(const CelulaTabel &celula, int role) const;

    ContinutTabel m_continut;
};

} // namespace statistici
