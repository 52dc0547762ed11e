#pragma once

#include <QAbstractTableModel>
#include <QJsonObject>
#include <QList>
#include <QTableView>

#include <functional>
#include <optional>

namespace kit {

// A county report's table as the inspectorate's viewers show it: the server's columns
// ("k", "t", "tip", "w"), rows of a fixed height painted only when in view, a blue heading
// whose clicks sort, stripes, the row under the pointer marked, and the whole text of a long
// "text" value after a rest. With a unit key the first column holds the unit's button
// ("Deschide încadrarea unității", its tooltip and name). It takes the focus: the arrows move the
// current cell (its row marked as the pointer's), Enter does the cell's click, Space presses the
// unit's button, Ctrl+Enter is the click on the cell's heading.
class TabelRaport final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabelRaport)
public:
    struct Optiuni
    {
        int zecNr = 4;
        std::optional<QString> cheieUnitate;
        int inset = 0;
        std::function<void(const QString &cheie)> laCap;
        std::function<void(int idUnitate)> laUnitate;
        std::function<void(const QJsonObject &rand)> laRand;
    };
    static constexpr int kInaltimeRand = 38;
    static constexpr int kInaltimeCap = 44;
    static constexpr int kColoanaUnitate = 44;
    static constexpr int kLungTooltip = 40;

    TabelRaport(Optiuni optiuni, QWidget *parent = nullptr);
    ~TabelRaport() override;

    void seteaza(const QList<QJsonObject> &coloane, const QList<QJsonObject> &randuri,
                 const std::optional<QString> &sortare, bool descrescator);
    // The sum of the columns' widths and the leading column.
    int latimeTotala() const;
    // What a cell shows, its tooltip, whether it shows a unit button (tests read them).
    QString textCelula(int rand, int coloana) const;
    QString tooltipCelula(int rand, int coloana) const;
    std::optional<int> unitateRand(int rand) const;
    QString textCap(int coloana) const;
    std::optional<int> randMarcat() const;
    // A click on a view cell: column 0 is the unit button when the row has a unit, else the row's.
    void apasa(int rand, int coloana);

protected:
    bool viewportEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Model;
    Optiuni m_optiuni;
    Model *m_model;
};

} // namespace kit
