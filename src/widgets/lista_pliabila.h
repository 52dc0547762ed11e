#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kit {

class CardPliabil;

// A column of a heading band and of the lines under it: its title, its width (0: the free
// width, taken by the lines' texts) and how its title and cells align.
struct ColoanaBanda
{
    QString titlu;
    int latime = 0;
    Qt::Alignment aliniere = Qt::AlignLeft | Qt::AlignVCenter;
};

// Lines that each unfold their body in place under a light grey band of column titles; any
// number of them may be open at once. A line shows its title over its subtitle in the free
// column, the caller's cells in the fixed columns and its fold arrow under the band's
// trailing blank. Up and Down move between the lines' arrows, Enter or Space folds and
// unfolds the line in focus.
class ListaPliabila final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListaPliabila)
public:
    using Corp = std::function<QWidget *(QWidget *parent)>;
    struct Linie
    {
        QString titlu;
        QString subtitlu;
        // One widget per fixed column, in the band's order; made to its column's width.
        QList<QWidget *> celule;
        Corp corp;
        bool deschis = false;
    };

    // `coloane` must hold exactly one free column, the first.
    ListaPliabila(QList<ColoanaBanda> coloane, int latimeSageata, QWidget *parent = nullptr);

    // The lines again, their bodies built when first unfolded; `gol` centred when none.
    void setLinii(QList<Linie> linii, const QString &gol);

    QWidget *banda() const { return m_banda; }
    QList<CardPliabil *> linii() const { return m_linii; }
    QLabel *textGol() const { return m_gol; }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    QList<ColoanaBanda> m_coloane;
    int m_latimeSageata;
    QWidget *m_banda;
    QScrollArea *m_zona;
    QVBoxLayout *m_coloana;
    QLabel *m_gol;
    QList<CardPliabil *> m_linii;
};

} // namespace kit
