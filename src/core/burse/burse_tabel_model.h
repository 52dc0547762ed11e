#pragma once

#include "core/model_randuri_json.h"

#include <QColor>
#include <QFont>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

// A read-only table of server rows for the scholarships tabs: each column gives its cell's
// text (and, when set, a colour and a weight) from the row and its running number. The
// views ask only for the rows they show, so a year's thousands of rows stay cheap.
class BurseTabelModel final : public ModelRanduriJson
{
    Q_OBJECT
public:
    struct Coloana
    {
        QString titlu;
        std::function<QString(const QJsonObject &, int)> text;
        bool numeric = false;
        QFont::Weight greutate = QFont::Normal;
        std::function<std::optional<QColor>(const QJsonObject &)> culoare;
        // The view's limits for the cell: its width (0: the tables' common cap) and its lines
        // (0: as many as the text wraps onto), the last one cut with "…".
        int latimeMaxima = 0;
        int randuriMaxime = 0;
    };

    const Coloana &coloana(int index) const { return m_coloane.at(index); }

    BurseTabelModel(QList<Coloana> coloane, QObject *parent = nullptr);

    // A cell's text as shown, for tests and the copy of a cell.
    QString text(int rand, int coloana) const;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Coloana> m_coloane;
};
