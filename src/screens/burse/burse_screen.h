#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

// The school unit's scholarships: calendar years and months, a top bar with the year and
// the month, and eight tabs that load when first chosen. Every server call carries the
// session's unit and county ids.
class BurseScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit BurseScreen(QWidget *parent = nullptr);
    ~BurseScreen() override;

    struct Stare
    {
        bool incarca = true;
        QString eroare;
        QList<QJsonObject> ani;
        std::optional<int> anSelectat;
        int lunaSelectata = 0;   // 0: all months
        QList<QJsonObject> banci;
        QList<QJsonObject> tipuri;
        QSet<QString> facilitati;
        QList<QJsonObject> burseAcordate;
        double totalAcordate = 0;
        bool incarcaAcordate = false;
    };
    const Stare &stare() const { return m_stare; }

    static QStringList etichetaTaburi();

    QCoro::Task<> _initData();
    QCoro::Task<> _loadBurse();
    QCoro::Task<> _loadLookups();
    void alegeAn(int an);
    void alegeLuna(int luna);

private:
    void _reconstruieste();
    QWidget *_bara();
    void _iesire();

    Stare m_stare;
    // A reply that arrives after another year or month was chosen is dropped.
    quint64 m_cerereAcordate = 0;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_continut = nullptr;
    QTabBar *m_taburi = nullptr;
    QComboBox *m_ani = nullptr;
    QComboBox *m_luni = nullptr;
};
