#pragma once

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows the units have sent for a work, as the collected-data grid shows and searches them.
namespace lucrari {

inline constexpr int kLatimeUnitate = 300;
inline constexpr int kLatimeTrimis = 130;

// A work column's width in the grid, by its type key.
int latimeColoana(const QString &tip);
// The whole grid's width: the work's columns and the two in front.
int latimeGrila(const QJsonArray &coloane);
// Folded search words, empty pieces dropped.
QStringList cuvinteCautare(const QString &text);
// "total_randuri rânduri trimise de total_unitati unități".
QString totalDate(const QJsonObject &date);
// The blue band when the server sent fewer rows than it holds.
std::optional<QString> bandaLimita(const QJsonObject &date);
QString numeFisierDate(int idLucrare, const QString &titlu);

// The grid over the reply of `mruLucrareDate`: "Unitatea", "Trimis la", then the work's
// columns; a search keeps the rows whose unit, SIIIR code and values hold every word.
class DateLucrareModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateLucrareModel)
public:
    enum Coloana { Unitate, Trimis, PrimaColoanaLucrare };

    explicit DateLucrareModel(QObject *parent = nullptr);
    ~DateLucrareModel() override;

    void seteaza(const QJsonObject &date);
    void cauta(const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A column's width by its position in the grid.
    int latime(int coloana) const;
    // The reply's rows shown, by their position in the reply.
    const QList<int> &afisate() const { return m_afisate; }

private:
    void _filtreaza();
    const QStringList &_celule(int rand) const;

    QList<QJsonObject> m_coloane;
    QStringList m_chei;            // each work column's key in a row
    QJsonArray m_randuri;          // the reply's rows, shared with it
    // Per row, made when the row is first shown: unit, sent at, then one text per column.
    // A reply's thousand rows are read only as far as the grid shows them.
    mutable QList<QStringList> m_celule;
    QList<QString> m_cautabil;     // per row: folded unit, SIIIR and values, made at the first search
    QStringList m_cuvinte;
    QList<int> m_afisate;
};

} // namespace lucrari
