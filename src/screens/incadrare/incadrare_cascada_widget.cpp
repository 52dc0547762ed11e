/*
 * Lets the user reach one id by picking through a chain of dependent selectors, each level
 * narrowing the next, or through an optional direct search field. The picks live in m_sel, one
 * entry per level, and the last entry is the value handed to the owner's callback. A value set
 * from outside travels the other way: the chain above it is deduced and written into m_sel. Both
 * paths end in _deseneaza, which rebuilds options, help and error texts from the stored state, so
 * state must be changed before it is called.
 */
#include "screens/incadrare/incadrare_cascada_widget.h"

#include "screens/incadrare/incadrare_selector_cautabil.h"
#include "widgets/tema.h"

#include <QPushButton>
#include <algorithm>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using incadrare::intSauNul;

namespace incadrare_ui {

namespace {

QPushButton *linkCascada(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    kit::varianta(b, kit::Varianta::text);
    b->setStyleSheet(u"QPushButton{font-size:11px;text-align:right;}"_s);
    return b;
}

} // namespace

CascadaCombo::CascadaCombo(QList<incadrare::NivelCascada> niveluri, std::optional<int> valoare,
                           LaSchimbare laSchimbare, CautareDirecta cautareDirecta, QString hintUltim, QWidget *parent)
    : QWidget(parent), m_niveluri(std::move(niveluri)), m_valoare(valoare), m_laSchimbare(std::move(laSchimbare)),
      m_cautareDirecta(std::move(cautareDirecta)), m_hintUltim(std::move(hintUltim))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_trepte = new QWidget(this);
    auto *colTrepte = new QVBoxLayout(m_trepte);
    colTrepte->setContentsMargins(0, 0, 0, 0);
    colTrepte->setSpacing(10);
    for (int i = 0; i < m_niveluri.size(); ++i) {
        auto *s = new SelectorCautabil(m_niveluri.at(i).titlu, m_trepte);
        s->setObjectName(u"nivel%1"_s.arg(i));
        // The index is captured by value because the callback runs long after the loop variable is
        // gone.
        s->laSchimbare = [this, i](std::optional<int> id) { _alege(i, id); };
        colTrepte->addWidget(s);
        m_selectoare.append(s);
    }
    col->addWidget(m_trepte);
    if (m_cautareDirecta) {
        m_laDirect = linkCascada(u"caută direct în toată lista"_s, m_trepte);
        m_laDirect->setObjectName(u"cautaDirect"_s);
        colTrepte->addWidget(m_laDirect, 0, Qt::AlignRight);
        connect(m_laDirect, &QPushButton::clicked, this, [this] {
            m_direct = true;
            _deseneaza();
        });
        m_directPanou = new QWidget(this);
        auto *colDirect = new QVBoxLayout(m_directPanou);
        colDirect->setContentsMargins(0, 0, 0, 0);
        m_laTrepte = linkCascada(u"◂ alege pe trepte"_s, m_directPanou);
        m_laTrepte->setObjectName(u"pePepte"_s);
        colDirect->addWidget(m_laTrepte, 0, Qt::AlignRight);
        col->addWidget(m_directPanou);
        connect(m_laTrepte, &QPushButton::clicked, this, [this] {
            m_direct = false;
            // Coming back from the direct field, the steps are deduced afresh from m_valoare,
            // which only the constructor and setValoare write, so they show the value the owner
            // last set.
            _deduDinValoare(m_valoare);
            _deseneaza();
        });
    }
    m_sel = QList<std::optional<int>>(m_niveluri.size(), std::nullopt);
    _deduDinValoare(m_valoare);
    _deseneaza();
}

incadrare::RanduriNiveluri CascadaCombo::_niveluri() const
{
    incadrare::RanduriNiveluri out;
    for (const incadrare::NivelCascada &n : m_niveluri)
        out.append(n.randuri);
    return out;
}

// A value equal to the last pick is only stored, so an owner may echo the callback back. Say the
// value is 7 and the user changes level 0 of three: m_sel becomes [3, none, none] and none is
// reported. When the owner then sets none, it differs from 7 but equals the last entry, so the
// half-made path stays instead of being deduced anew.
void CascadaCombo::setValoare(std::optional<int> valoare)
{
    const std::optional<int> ultim = m_sel.isEmpty() ? std::nullopt : m_sel.last();
    const bool nou = valoare != m_valoare && valoare != ultim;
    m_valoare = valoare;
    if (nou) {
        _deduDinValoare(valoare);
        _deseneaza();
    }
}

void CascadaCombo::setEroare(const QString &eroare)
{
    m_eroare = eroare;
    _deseneaza();
}

// An orphan value turns the direct mode on when a direct search exists; other values leave the
// mode as it is.
void CascadaCombo::_deduDinValoare(std::optional<int> valoare)
{
    const incadrare::LantCascada lant = incadrare::deduLant(_niveluri(), valoare);
    m_sel = lant.sel;
    if (lant.orfan && m_cautareDirecta)
        m_direct = true;
}

// Deeper picks are dropped because they belonged to the old parent. A change on any level but the
// last therefore reports none until the chain is completed again.
void CascadaCombo::_alege(int nivel, std::optional<int> id)
{
    m_sel[nivel] = id;
    for (int j = nivel + 1; j < m_sel.size(); ++j)
        m_sel[j] = std::nullopt;
    _deseneaza();
    if (m_laSchimbare)
        m_laSchimbare(m_sel.isEmpty() ? std::nullopt : m_sel.last());
}

void CascadaCombo::_deseneaza()
{
    const bool directAcum = m_direct && m_cautareDirecta;
    m_trepte->setVisible(!directAcum);
    if (m_directPanou) {
        m_directPanou->setVisible(directAcum);
        // The direct field is built the first time it is shown, then kept; index 0 puts it above
        // the link back to the steps.
        if (directAcum && !m_campDirect) {
            m_campDirect = m_cautareDirecta(m_directPanou);
            static_cast<QVBoxLayout *>(m_directPanou->layout())->insertWidget(0, m_campDirect);
        }
    }
    const incadrare::RanduriNiveluri niveluri = _niveluri();
    for (int i = 0; i < m_selectoare.size(); ++i) {
        QList<QJsonObject> optiuni = incadrare::optiuniNivel(niveluri, m_sel, i);
        const std::optional<int> ales = m_sel.at(i);
        // Captures the options by reference, so the check made after the prepend below also sees
        // the added row.
        const auto areId = [&optiuni](std::optional<int> id) {
            return std::any_of(optiuni.begin(), optiuni.end(),
                               [id](const QJsonObject &r) { return intSauNul(r.value(u"id"_s)) == id; });
        };
        // A pick missing from the filtered options is looked up among the level's full rows and
        // put first, so a stored value can still be displayed.
        if (ales && !areId(ales)) {
            if (const std::optional<QJsonObject> rand = incadrare::randPe(niveluri, i, ales))
                optiuni.prepend(*rand);
        }
        // An empty parent alone doesn't block a level: if options remain without it, the user may
        // start from here.
        const bool blocat = i > 0 && !m_sel.at(i - 1) && optiuni.isEmpty();
        const QString sus = i > 0 ? m_niveluri.at(i - 1).titlu : QString();
        QString ajutor;
        if (blocat)
            ajutor = u"Alege întâi „"_s + sus + u'"';
        else if (i == m_selectoare.size() - 1)
            ajutor = m_hintUltim;
        // Only the last level carries the error, since its pick is the value. While blocked, the
        // error also names the parent to choose first.
        QString eroare;
        if (i == m_selectoare.size() - 1 && !m_eroare.isEmpty())
            eroare = blocat ? m_eroare + u" — alege întâi „"_s + sus + u'"' : m_eroare;
        m_selectoare.at(i)->seteaza(optiuni, areId(ales) ? ales : std::nullopt, !blocat, ajutor, eroare, true);
    }
}

} // namespace incadrare_ui
