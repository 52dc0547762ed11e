#include "screens/mru/mru_ui.h"

#include "widgets/pictograme.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mru_ui {

QIcon icon(const QString &nume, const QColor &culoare, int marime)
{
    return kit::pictograma(nume, culoare, marime);
}

QLabel *text(const QString &t, QWidget *parent, const QString &stil, const QString &nume)
{
    auto *l = new QLabel(t, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!stil.isEmpty())
        l->setStyleSheet(stil);
    if (!nume.isEmpty())
        l->setObjectName(nume);
    return l;
}

QWidget *cardInfo(const QString &t, const QColor &fond, QWidget *parent, const QString &nume)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume.isEmpty() ? u"cardInfo"_s : nume);
    card->setStyleSheet(u"QFrame#"_s + card->objectName() + u" { background: "_s + fond.name()
                        + u"; border-radius: 6px; }"_s);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(12, 10, 12, 10);
    col->addWidget(text(t, card));
    return card;
}

QString mesaj(const QString &eroare)
{
    QString t = eroare;
    const qsizetype p = t.indexOf(u"Exception: "_s);
    if (p >= 0)
        t.remove(p, 11);
    return t;
}

QTableView *tabelUnitate(QAbstractItemModel *model, const QString &nume, int inaltimeRand, qsizetype randuri,
                         QWidget *parent)
{
    auto *tabel = new QTableView(parent);
    tabel->setObjectName(nume);
    tabel->setModel(model);
    tabel->verticalHeader()->hide();
    tabel->horizontalHeader()->setStretchLastSection(true);
    tabel->resizeColumnsToContents();
    tabel->setFixedHeight(36 + inaltimeRand * static_cast<int>(std::max<qsizetype>(1, randuri)));
    return tabel;
}

QPushButton *butonDeschideUnitatea(int idUnitSc, std::function<void(int)> deschide, QWidget *parent)
{
    auto *b = new QPushButton(icon(u"open_in_new"_s), u"Deschide încadrarea unității"_s, parent);
    b->setObjectName(u"deschideUnitatea"_s);
    b->setFlat(true);
    QObject::connect(b, &QPushButton::clicked, b, [idUnitSc, deschide = std::move(deschide)] {
        if (deschide)
            deschide(idUnitSc);
    });
    return b;
}

} // namespace mru_ui
