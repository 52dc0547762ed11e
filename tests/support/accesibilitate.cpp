#include "support/accesibilitate.h"
#include "support/accesibilitate_exceptii.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>

#include "core/router.h"

using namespace Qt::StringLiterals;

namespace test_fixture {

namespace {

// How long a page seen without the focus is given to take it before it is checked.
constexpr qint64 kAsteptareFocusMs = 250;

// The parts Qt builds inside its own composite controls (a combo box's field, a spin box's
// field, a field's clear button, a tab row's scroll arrows): the composite is the control.
QWidget *compus(QWidget *w, QWidget *page)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p && p != page->parentWidget(); p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QLineEdit *>(p)
            || qobject_cast<QTabBar *>(p) || qobject_cast<QScrollBar *>(p))
            return p;
    return nullptr;
}

// A table's headers and corner button are its own parts, left out of Tab by design.
bool parteVedere(QWidget *w)
{
    auto *v = qobject_cast<QAbstractItemView *>(w->parentWidget());
    return qobject_cast<QHeaderView *>(w) || (v && w != v->viewport() && !v->viewport()->isAncestorOf(w));
}

bool intern(QWidget *w, QWidget *page)
{
    return w->objectName().startsWith(u"qt_"_s) || compus(w, page) != nullptr || parteVedere(w);
}

bool interactiv(QWidget *w)
{
    if (qobject_cast<QScrollBar *>(w) || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractButton *>(w)
        || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<QTabBar *>(w) || qobject_cast<QAbstractSlider *>(w))
        return !qobject_cast<QScrollBar *>(w);
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return !t->isReadOnly() || (t->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return !t->isReadOnly() || (t->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // A widget of ours that tells assistive technology it is a control (a clickable card).
    if (QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w))
        switch (i->role()) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
            return true;
        default:
            break;
        }
    return false;
}

// The choices of the exclusive group `w` belongs to; empty when it is no such choice.
QList<QAbstractButton *> grupExclusiv(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    QList<QAbstractButton *> grup;
    if (!b || !b->isCheckable())
        return grup;
    if (b->group() && b->group()->exclusive())
        grup = b->group()->buttons();
    else if (b->autoExclusive() && b->parentWidget())
        for (QAbstractButton *frate : b->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            if (frate->autoExclusive() && frate->isCheckable())
                grup.append(frate);
    return grup;
}

// Qt takes the Tab stop off a group's unchecked choices once one has had the focus: the group
// is reached at its checked choice, so only a group with no stop at all is at fault.
bool faraFocus(QWidget *w)
{
    if (w->focusPolicy() != Qt::NoFocus)
        return false;
    const QList<QAbstractButton *> grup = grupExclusiv(w);
    return grup.isEmpty()
           || std::none_of(grup.begin(), grup.end(), [](QAbstractButton *x) { return x->focusPolicy() != Qt::NoFocus; });
}

bool deFocusat(QWidget *w)
{
    return qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractButton *>(w);
}

QString numeAccesibil(QWidget *w)
{
    // A combo or spin box reads its value when it has no name: only a buddy label or a set name counts.
    if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)) {
        if (!w->accessibleName().trimmed().isEmpty())
            return w->accessibleName().trimmed();
        for (const QLabel *l : w->window()->findChildren<QLabel *>())
            if (l->buddy() == w && !l->text().trimmed().isEmpty())
                return l->text().trimmed();
        return {};
    }
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name).trimmed() : QString();
}

QString scurt(QString s)
{
    s = s.simplified();
    return s.size() > 40 ? s.left(39) + u'…' : s;
}

// What a person sees at the control: its own text, else the closest label above or to its left.
QString textApropiat(QWidget *w, QWidget *page)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
        return scurt(b->text());
    if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->placeholderText().isEmpty())
        return scurt(e->placeholderText());
    if (!w->toolTip().isEmpty())
        return scurt(w->toolTip());
    const QPoint p = w->mapTo(page, QPoint(0, 0));
    const QLabel *aproape = nullptr;
    int distanta = std::numeric_limits<int>::max();
    for (const QLabel *l : page->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty())
            continue;
        const QRect r(l->mapTo(page, QPoint(0, 0)), l->size());
        const bool sus = r.bottom() <= p.y() + 4 && r.right() >= p.x() - 8 && r.left() <= p.x() + w->width();
        const bool stanga = r.right() <= p.x() + 4 && r.bottom() >= p.y() && r.top() <= p.y() + w->height();
        if (!sus && !stanga)
            continue;
        const int d = std::abs(r.bottom() - p.y()) + std::abs(r.left() - p.x()) / 4;
        if (d < distanta) {
            distanta = d;
            aproape = l;
        }
    }
    return aproape ? scurt(aproape->text()) : QString();
}

// A name that says something: a word or a number, not an arrow, dots or a lone "X".
bool areSens(const QString &s)
{
    if (s.compare(u"X"_s, Qt::CaseInsensitive) == 0)
        return false;
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool tinTab(QWidget *w)
{
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return !t->isReadOnly() && !t->tabChangesFocus();
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return !t->isReadOnly() && !t->tabChangesFocus();
    return false;
}

// The control Tab stops at, for a widget that has the focus or is one of the page's stops.
QWidget *oprire(QWidget *w, QWidget *page)
{
    if (QWidget *c = compus(w, page); c && !qobject_cast<QLineEdit *>(c) && !qobject_cast<QScrollBar *>(c))
        return c;
    return w;
}

bool esteOprire(QWidget *w, QWidget *page)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
        && !intern(w, page);
}

// The page's Tab stops in the order of the focus chain.
QList<QWidget *> opriri(QWidget *page)
{
    QList<QWidget *> out;
    QWidget *w = page;
    do {
        if (page->isAncestorOf(w) && esteOprire(w, page))
            out.append(w);
        w = w->nextInFocusChain();
    } while (w && w != page);
    return out;
}

bool exceptat(const QString &regula, const QString &ecran, QWidget *w)
{
    return std::any_of(std::begin(kExceptiiAccesibilitate), std::end(kExceptiiAccesibilitate),
                       [&](const ExceptieAccesibilitate &e) {
                           return regula == QLatin1StringView(e.regula) && ecran == QLatin1StringView(e.ecran)
                               && (qstrcmp(e.control, "*") == 0 || w->objectName() == QLatin1StringView(e.control));
                       });
}

class Raport
{
public:
    Raport(QWidget *page, const QString &ruta) : m_page(page), m_ecran(QString::fromLatin1(page->metaObject()->className()))
    {
        m_cap = ruta.isEmpty() ? m_ecran : ruta + u' ' + m_ecran;
    }
    void adauga(const QString &regula, QWidget *w, const QString &detaliu = {})
    {
        if (exceptat(regula, m_ecran, w))
            return;
        const QString control = QString::fromLatin1(w->metaObject()->className()) + u" \""_s + w->objectName() + u'"';
        QString linie = m_cap + u": "_s + regula + u": "_s + control;
        if (const QString t = textApropiat(w, m_page); !t.isEmpty())
            linie += u" near \""_s + t + u'"';
        if (!detaliu.isEmpty())
            linie += u" ("_s + detaliu + u')';
        m_out.append({regula, m_ecran, control, linie});
    }
    QList<Constatare> m_out;

private:
    QWidget *m_page;
    QString m_ecran;
    QString m_cap;
};

void verificaCelule(Raport &r, QAbstractItemView *v)
{
    QAbstractItemModel *m = v->model();
    if (!m)
        return;
    const bool lista = m->columnCount(v->rootIndex()) == 1;
    const int randuri = std::min(m->rowCount(v->rootIndex()), 20);
    for (int rand = 0; rand < randuri; ++rand)
        for (int col = 0; col < m->columnCount(v->rootIndex()); ++col) {
            const QModelIndex i = m->index(rand, col, v->rootIndex());
            QWidget *celula = v->indexWidget(i);
            if (!lista && !celula)
                continue;
            const QString text = m->data(i, Qt::AccessibleTextRole).toString()
                + m->data(i, Qt::DisplayRole).toString();
            if (!text.trimmed().isEmpty())
                continue;
            // A cell holding a control speaks through the control, when that has a name.
            if (celula && !numeAccesibil(celula).isEmpty())
                continue;
            r.adauga(u"celula"_s, celula ? celula : v,
                     u"row %1, column %2"_s.arg(rand).arg(col));
            return;   // one per view is enough to find it
        }
}

// One choice of an exclusive group is a Tab stop (the checked one); the arrows move among them.
bool grupAtins(QWidget *w, const QSet<QWidget *> &atinse)
{
    const QList<QAbstractButton *> grup = grupExclusiv(w);
    return std::any_of(grup.begin(), grup.end(), [&](QAbstractButton *x) { return atinse.contains(x); });
}

// Presses Tab from the page's first stop and marks what it reaches; a field that keeps Tab is
// stepped over (its own rule reports it), lists and tables leave at once rather than walk cells.
void verificaTab(Raport &r, QWidget *page)
{
    const QList<QWidget *> toate = opriri(page);
    if (toate.isEmpty())
        return;
    QWidget *fereastra = page->window();
    const QPointer<QWidget> inainte = fereastra->focusWidget();
    QList<QPair<QPointer<QAbstractItemView>, bool>> vederi;
    for (QAbstractItemView *v : page->findChildren<QAbstractItemView *>()) {
        vederi.append({v, v->tabKeyNavigation()});
        v->setTabKeyNavigation(false);
    }

    QSet<QWidget *> atinse;
    QWidget *primul = toate.constFirst();
    primul->setFocus(Qt::TabFocusReason);
    // `cur` is the widget with the focus, a part of a composite control included; what it
    // reaches is counted as the control.
    QWidget *cur = fereastra->focusWidget();
    QWidget *blocat = nullptr;
    if (cur)
        atinse.insert(oprire(cur, page));
    for (int pas = 0; pas < toate.size() * 3 + 20 && cur; ++pas) {
        if (tinTab(cur)) {
            const qsizetype i = toate.indexOf(cur);
            toate.at((i + 1) % toate.size())->setFocus(Qt::TabFocusReason);
        } else {
            QTest::keyClick(cur, Qt::Key_Tab);
        }
        QWidget *urm = fereastra->focusWidget();
        if (!urm || urm == cur) {
            blocat = cur;
            break;
        }
        if (oprire(urm, page) == primul)
            break;
        atinse.insert(oprire(urm, page));
        cur = urm;
    }
    bool toateAtinse = true;
    for (QWidget *w : toate)
        if (!atinse.contains(w) && !grupAtins(w, atinse)) {
            toateAtinse = false;
            r.adauga(u"tab"_s, w, u"not reached from \""_s + primul->objectName() + u'"');
        }
    if (blocat && !toateAtinse)
        r.adauga(u"tab"_s, blocat, u"Tab stays here"_s);

    for (const auto &[v, tab] : vederi)
        if (v)
            v->setTabKeyNavigation(tab);
    if (inainte)
        inainte->setFocus(Qt::OtherFocusReason);
}

} // namespace

const QStringList &reguliAccesibilitate()
{
    static const QStringList r{u"nume"_s,     u"sens"_s,     u"sfat"_s,  u"celula"_s, u"nofocus"_s,
                               u"derulare"_s, u"tab-camp"_s, u"focus"_s, u"tab"_s};
    return r;
}

QList<Constatare> verificaAccesibilitate(QWidget *page, const QString &ruta)
{
    Raport r(page, ruta);
    QWidget *focus = page->window()->focusWidget();
    if (!focus || !page->isAncestorOf(focus))
        r.adauga(u"focus"_s, page, focus ? u"the focus is on \""_s + focus->objectName() + u"\" outside"_s : QString());

    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible() || intern(w, page))
            continue;
        if (auto *s = qobject_cast<QScrollArea *>(w); s && (s->focusPolicy() & Qt::TabFocus))
            r.adauga(u"derulare"_s, w);
        if (!interactiv(w))
            continue;
        const QString nume = numeAccesibil(w);
        if (nume.isEmpty())
            r.adauga(u"nume"_s, w);
        else if (!areSens(nume))
            r.adauga(u"sens"_s, w, u"reads \""_s + nume + u'"');
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->text().isEmpty() && !b->icon().isNull()
                                                           && b->toolTip().isEmpty())
            r.adauga(u"sfat"_s, w);
        if (deFocusat(w) && faraFocus(w))
            r.adauga(u"nofocus"_s, w);
        if (tinTab(w))
            r.adauga(u"tab-camp"_s, w);
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            verificaCelule(r, v);
    }
    verificaTab(r, page);
    return r.m_out;
}

void MartorAccesibilitate::vede(QWidget *page)
{
    _vede(page, false);
}

void MartorAccesibilitate::_vede(QWidget *page, bool oricum)
{
    if (!page || !page->isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    for (const QProgressBar *bara : page->findChildren<QProgressBar *>())
        if (bara->isVisible() && bara->maximum() == 0)
            return;
    m_verificate.removeAll(nullptr);
    if (m_verificate.contains(page))
        return;
    m_asteptate.removeIf([](const auto &a) { return !a.first; });
    auto vazut = std::find_if(m_asteptate.begin(), m_asteptate.end(), [page](const auto &a) { return a.first == page; });
    if (vazut == m_asteptate.end()) {
        QElapsedTimer ceas;
        ceas.start();
        m_asteptate.append({page, ceas});
        vazut = std::prev(m_asteptate.end());
    }
    const QWidget *focus = page->window()->focusWidget();
    if (!(focus && page->isAncestorOf(focus)) && !oricum && !vazut->second.hasExpired(kAsteptareFocusMs))
        return;
    m_asteptate.erase(vazut);
    m_verificate.append(page);
    for (const Constatare &c : verificaAccesibilitate(page, routerProvider().location())) {
        const QString cheie = c.regula + c.ecran + c.control;
        if (m_raportate.contains(cheie))
            continue;
        m_raportate.insert(cheie);
        qInfo().noquote() << "accessibility:" << c.linie;
        m_noi.append(c.linie);
    }
}

QStringList MartorAccesibilitate::greseliNoi()
{
    // A page still waiting for its focus (the walk ended as it opened) is given its moment.
    QList<QPointer<QWidget>> asteptate;
    for (const auto &a : m_asteptate)
        asteptate.append(a.first);
    for (const QPointer<QWidget> &page : asteptate) {
        static_cast<void>(QTest::qWaitFor([&page] { return !page || page->isAncestorOf(page->window()->focusWidget()); },
                                          kAsteptareFocusMs));
        if (page)
            _vede(page, true);
    }
    m_asteptate.clear();
    return std::exchange(m_noi, {});
}

} // namespace test_fixture
