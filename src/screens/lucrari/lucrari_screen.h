#pragma once

#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QTableWidget;
class VeridanAppBar;

// A school unit's list of the works the inspectorate opened to it in the selected year; a
// work opens in the fill grid, for reading only when it is locked.
class LucrariScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LucrariScreen)
public:
    explicit LucrariScreen(QWidget *parent = nullptr);

    struct Stare
    {
        QList<QJsonObject> lucrari;
        bool loading = true;
        std::optional<QString> eroare;
        std::optional<int> selectat;
    };
    const Stare &stare() const { return m_stare; }
    // The selected record: none, the first with the id, or an empty one.
    std::optional<QJsonObject> _sel() const;
    void selecteaza(int rand);
    void _deschide();

    QTableWidget *lista() const { return m_lista; }
    QPushButton *butonDeschide() const { return m_deschide; }
    QLabel *textSelectie() const { return m_selectie; }
    QWidget *stripEroare() const { return m_stripEroare; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> _load();
    void _redeseneaza();

    Stare m_stare;
    kit::CereriNoi m_cereri;
    VeridanAppBar *m_bar;
    QWidget *m_progres;
    QWidget *m_continut;
    QWidget *m_stripEroare;
    QLabel *m_textEroare;
    QWidget *m_stripSelectie;
    QLabel *m_pictogramaSelectie;
    QLabel *m_selectie;
    QTableWidget *m_lista;
    QPushButton *m_deschide;
};
