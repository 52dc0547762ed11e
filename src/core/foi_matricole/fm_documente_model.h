#pragma once

#include "core/foi_matricole/fm_lista_notifier.h"
#include "models/transcript_models.h"

#include <QAbstractTableModel>
#include <QList>

// The documents of one list page as table rows; the action buttons of the first column are
// the screen's own.
class FmDocumenteModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Actiuni, Nr, Data, TipDocument, Nume, Cnp, Tata, Mama, Mentiuni, NB_COLUMNS };

    explicit FmDocumenteModel(QObject *parent = nullptr);

    void setRanduri(QList<DocumentMaster> randuri);
    const DocumentMaster &rand(int row) const { return m_randuri.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The registry date as dd.MM.yyyy; empty when it is missing or not a date.
    static QString textData(const std::optional<QString> &dataRegistru);

private:
    QList<DocumentMaster> m_randuri;
};

// The texts around the list that depend only on its state.
namespace fm_lista {
// "Primar", "Gimnazial", "Liceal", "I-VIII (combinat)".
QString eticheta(NivelFM nivel);
// "101-120 din 120".
QString interval(const FmListaState &s);
QString textPagina(const FmListaState &s);
QString textGol(const FmListaState &s);
// Empty when a search is under way.
QString indiciuGol(const FmListaState &s);
// The editor's path for a row; `pdf` adds "&pdf=1", `faraXIII` also "&xiii=0".
QString caleEditor(int id, NivelFM nivel, bool pdf = false, bool faraXIII = false);
} // namespace fm_lista
