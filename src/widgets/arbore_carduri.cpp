/*
 * Flattens a tree of cards into the rows of a flat list and folds it by rebuilding those rows. The
 * tree and the set of unfolded ids are the source; `_aplica` derives from them both the list's
 * rows and `m_vizibile`, which maps each row back to its node and parent row. Keys and clicks are
 * caught by an event filter on the view and its viewport, change the set through `_comuta`, and so
 * lead back to `_aplica`.
 */
#include "widgets/arbore_carduri.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>

namespace kit {

namespace {

// Walks folded branches too, so a heading hidden under a folded one keeps its own state when the
// tree is replaced.
void grupuriArbore(const QList<NodCard> &noduri, QList<const NodCard *> &out)
{
    for (const NodCard &n : noduri) {
        if (n.grup)
            out.append(&n);
        grupuriArbore(n.copii, out);
    }
}

} // namespace

ArboreCarduri::ArboreCarduri(ListaCarduri *lista)
    : QObject(lista), m_lista(lista), m_vedere(lista->vedere()), m_viewport(lista->vedere()->viewport())
{
    m_vedere->installEventFilter(this);
    m_viewport->installEventFilter(this);
}

void ArboreCarduri::setNoduri(QList<NodCard> noduri)
{
    QList<const NodCard *> vechi;
    grupuriArbore(m_noduri, vechi);
    QList<const NodCard *> noi;
    grupuriArbore(noduri, noi);
    QList<QVariant> deschise;
    for (const NodCard *g : std::as_const(noi)) {
        // A known heading follows the user's last choice, even folded against its `deschis`; only
        // a new one uses that flag. Ids no longer in the tree drop out of the set.
        const QVariant &id = g->rand.id;
        const bool cunoscut = std::any_of(vechi.cbegin(), vechi.cend(), [&id](const NodCard *v) { return v->rand.id == id; });
        if (cunoscut ? m_deschise.contains(id) : g->deschis)
            deschise.append(id);
    }
    // `vechi` and `m_vizibile` point into the old tree, so the comparison comes before this line
    // and `_aplica` must follow it.
    m_noduri = std::move(noduri);
    m_deschise = std::move(deschise);
    _aplica();
}

void ArboreCarduri::setDesfasurat(const QVariant &id, bool desfasurat)
{
    if (this->desfasurat(id) == desfasurat)
        return;
    if (desfasurat)
        m_deschise.append(id);
    else
        m_deschise.removeAll(id);
    _aplica();
}

const NodCard *ArboreCarduri::nod(int rand) const
{
    return rand >= 0 && rand < m_vizibile.size() ? m_vizibile.at(rand).nod : nullptr;
}

int ArboreCarduri::parinte(int rand) const
{
    return rand >= 0 && rand < m_vizibile.size() ? m_vizibile.at(rand).parinte : -1;
}

void ArboreCarduri::_aplica()
{
    QList<RandCard> randuri;
    // Filled before the list gets its rows, so that anything reacting to `setRanduri` already
    // finds the matching nodes.
    m_vizibile.clear();
    _adauga(m_noduri, 0, -1, randuri);
    m_lista->setRanduri(std::move(randuri));
}

void ArboreCarduri::_adauga(const QList<NodCard> &noduri, int nivel, int parinte, QList<RandCard> &randuri)
{
    for (const NodCard &n : noduri) {
        RandCard r = n.rand;
        r.nivel = nivel;
        const bool deschis = n.grup && desfasurat(n.rand.id);
        if (n.grup)
            r.desfasurat = deschis;
        // Rows and `m_vizibile` grow together, so this index serves both. An unfolded A holding B
        // and C, followed by D, gives rows 0 to 3 with parents -1, 0, 0, -1.
        const int aici = static_cast<int>(randuri.size());
        randuri.append(std::move(r));
        m_vizibile.append({&n, parinte});
        if (deschis)
            _adauga(n.copii, nivel + 1, aici, randuri);
    }
}

void ArboreCarduri::_comuta(int rand)
{
    const NodCard *n = nod(rand);
    if (!n || !n->grup)
        return;
    // Copied, since a slot on `comutat` may replace the tree that `n` points into. The signal
    // comes only from here, so calling `setDesfasurat` directly emits nothing.
    const QVariant id = n->rand.id;
    const bool acum = !desfasurat(id);
    setDesfasurat(id, acum);
    Q_EMIT comutat(id, acum);
}

bool ArboreCarduri::_tasta(int tasta)
{
    const int rand = m_lista->randCurent();
    const NodCard *n = nod(rand);
    if (!n)
        return false;
    const bool deschis = n->grup && desfasurat(n->rand.id);
    if (tasta == Qt::Key_Right) {
        if (!n->grup)
            return false;
        // Children are appended right after their heading, so the first one is at `rand + 1`. An
        // unfolded heading without children still consumes the key.
        if (!deschis)
            _comuta(rand);
        else if (!n->copii.isEmpty())
            m_lista->setRandCurent(rand + 1);
        return true;
    }
    if (deschis) {
        _comuta(rand);
        return true;
    }
    // Left on a plain row or a folded heading; at the top level the key goes on to the view.
    const int sus = parinte(rand);
    if (sus < 0)
        return false;
    m_lista->setRandCurent(sus);
    return true;
}

bool ArboreCarduri::eventFilter(QObject *obiect, QEvent *event)
{
    // Only keys and clicks reach the list itself: the view also has events while the list
    // around it is being destroyed.
    const auto type = event->type();
    if (obiect == m_vedere && type == QEvent::KeyPress) {
        auto *tasta = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, which must not count as a held modifier.
        const Qt::KeyboardModifiers mod = tasta->modifiers() & ~Qt::KeypadModifier;
        if (mod != Qt::NoModifier)
            return false;
        if (tasta->key() == Qt::Key_Return || tasta->key() == Qt::Key_Enter) {
            const NodCard *n = nod(m_lista->randCurent());
            if (!n || !n->grup)
                return false;
            _comuta(m_lista->randCurent());
            return true;
        }
        if (tasta->key() == Qt::Key_Right || tasta->key() == Qt::Key_Left)
            return _tasta(tasta->key());
        return false;
    }
    if (obiect != m_viewport)
        return false;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QModelIndex index = m_vedere->indexAt(mouse->position().toPoint());
    const int rand = index.isValid() ? index.row() : -1;
    const NodCard *n = nod(rand);
    if (type == QEvent::MouseButtonPress) {
        // The press is only remembered and still reaches the view, so selection works as usual.
        m_apasat = rand;
        m_dupaDublu = false;
        return false;
    }
    if (!n || !n->grup)
        return false;
    // A heading's clicks are taken here: the list would open the row. A double click folds
    // once, as a click does.
    if (type == QEvent::MouseButtonDblClick) {
        // Qt sends press, release, double click, release: the first release folds, and this flag
        // keeps the second from undoing it.
        m_dupaDublu = true;
        return true;
    }
    // A press on row 2 released on row 3 folds nothing, but the release is still consumed.
    if (!m_dupaDublu && rand == m_apasat)
        _comuta(rand);
    m_dupaDublu = false;
    m_apasat = -1;
    return true;
}

} // namespace kit
