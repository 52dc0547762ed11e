#pragma once

#include "widgets/lista_carduri.h"

#include <QList>
#include <QObject>
#include <QVariant>

class QListView;

namespace kit {

// A card of a folding tree: a heading with the cards under it (`grup`, even when it holds
// none), or a plain row. Every card's `rand.id` is unique in the tree.
struct NodCard
{
    RandCard rand;
    QList<NodCard> copii;
    bool grup = false;
    bool deschis = false;   // a heading unfolded when first shown
};

// Headings folded inside headings, any number of levels deep, over a card list: only the rows
// of unfolded headings are in the list, each one level further in. A click or Enter on a
// heading folds or unfolds it; Right unfolds a heading (or steps onto its first row when it
// is unfolded already), Left folds it (or steps up to the heading of a row). The plain rows
// open and offer their buttons as the list's own do (`ListaCarduri::deschide`, `actiune`).
class ArboreCarduri final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArboreCarduri)
public:
    explicit ArboreCarduri(ListaCarduri *lista);

    // Replaces the tree. Headings unfolded before stay so when their id is still there;
    // the others start as their `deschis` says.
    void setNoduri(QList<NodCard> noduri);
    bool desfasurat(const QVariant &id) const { return m_deschise.contains(id); }
    void setDesfasurat(const QVariant &id, bool desfasurat);
    // The card shown in the list's row, or null.
    const NodCard *nod(int rand) const;
    // The row of the heading over `rand`, or -1 at the top level.
    int parinte(int rand) const;
    ListaCarduri *lista() const { return m_lista; }

Q_SIGNALS:
    void comutat(const QVariant &id, bool desfasurat);

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override;

private:
    struct Vizibil
    {
        const NodCard *nod;
        int parinte;
    };
    void _aplica();
    void _adauga(const QList<NodCard> &noduri, int nivel, int parinte, QList<RandCard> &randuri);
    void _comuta(int rand);
    bool _tasta(int tasta);

    ListaCarduri *m_lista;
    QListView *m_vedere;
    QWidget *m_viewport;
    QList<NodCard> m_noduri;
    QList<QVariant> m_deschise;
    QList<Vizibil> m_vizibile;
    int m_apasat = -1;
    bool m_dupaDublu = false;
};

} // namespace kit
