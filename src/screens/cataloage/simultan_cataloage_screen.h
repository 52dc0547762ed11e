#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QStackedWidget;
class QVBoxLayout;
class QLabel;

// The unit's simultaneous study groups of the year: for a group, the catalogue of every
// class (A4 and A3) and then the group's combined catalogue (A4 and A3), and their download.
class SimultanCataloageScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimultanCataloageScreen)
public:
    explicit SimultanCataloageScreen(QWidget *parent = nullptr);
    ~SimultanCataloageScreen() override;

    struct Stare
    {
        QJsonArray grupe;
        bool loading = true;
        bool disponibil = true;
        std::optional<QString> eroare;
        std::optional<int> inGenerare;
        QString progres;
    };
    const Stare &stare() const { return m_stare; }

    QCoro::Task<> _load();
    QCoro::Task<> _genereaza(QJsonObject grupa);
    QCoro::Task<> _deschide(QString url, QString numeFisier);

Q_SIGNALS:
    void incarcat();
    void generat();
    void deschis();
    void mesaj(const QString &text);

private:
    void _snack(const QString &text, const QColor &culoare);
    void _buildBody();
    QWidget *_cardGrupa(const QJsonObject &grupa);

    Stare m_stare;
    QStackedWidget *m_corp = nullptr;
    QLabel *m_eroare = nullptr;
    QVBoxLayout *m_coloana = nullptr;
};
