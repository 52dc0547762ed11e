#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QTableView;
class MruBlocModel;
namespace kit {
class CardPliabil;
}

// One block of a template's matrix sheet (or the template's total rows): a frozen part with
// the row, label and total, and the categories' urban and rural values beside it, two views
// over one model that scroll together.
class MruBloc final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruBloc)
public:
    struct Param
    {
        QJsonObject bloc;
        QString foaie;
        QStringList categorii;
        QList<QJsonObject> randuri;
        std::function<void(const QString &text, const QString &loc)> copiaza;
        std::function<void(int rand)> detaliuT4;
        std::function<void(int rand, std::optional<int> cat, std::optional<int> mediu)> sursa;
        bool deschis = false;
        bool totaluriMachetei = false;
    };
    static constexpr int kLatimeFixa = 418;
    static constexpr int kLatimeCategorie = 172;

    explicit MruBloc(Param p, QWidget *parent = nullptr);
    ~MruBloc() override;

    kit::CardPliabil *card() const { return m_card; }
    // The table's views once the card has been unfolded.
    QTableView *stanga() const { return m_stanga; }
    QTableView *dreapta() const { return m_dreapta; }
    QScrollBar *derulare() const { return m_derulare; }
    QPushButton *comutator() const { return m_comutator; }
    MruBlocModel *model() const { return m_model; }
    // The right-click menu of a row (a value cell when `cat` is given), shown at `global`.
    QMenu *meniu(const QPoint &global, int pozitie, std::optional<int> cat, std::optional<int> mediu);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    QWidget *_corp(QWidget *parent);
    void _reafiseaza();
    void _sincronizeaza(QScrollBar *de, QScrollBar *la);
    void _meniuLa(QTableView *view, const QPoint &pos);

    Param m_p;
    bool m_cuZero = false;
    bool m_sincronizare = false;
    kit::CardPliabil *m_card = nullptr;
    MruBlocModel *m_model = nullptr;
    QTableView *m_stanga = nullptr;
    QTableView *m_dreapta = nullptr;
    QScrollBar *m_derulare = nullptr;
    QPushButton *m_comutator = nullptr;
    QLabel *m_gol = nullptr;
    QWidget *m_tabel = nullptr;
};
