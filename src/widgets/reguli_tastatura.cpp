#include "widgets/reguli_tastatura.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "widgets/tema.h"

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// A scroll area that only holds controls; lists, tables and text fields are controls themselves.
bool doarContainer(const QAbstractScrollArea *zona)
{
    return !qobject_cast<const QAbstractItemView *>(zona) && !qobject_cast<const QPlainTextEdit *>(zona)
           && !qobject_cast<const QTextEdit *>(zona) && !qobject_cast<const QGraphicsView *>(zona);
}

void aplicaFocusului(QWidget *w)
{
    if (auto *zona = qobject_cast<QAbstractScrollArea *>(w); zona && doarContainer(zona)) {
        if (zona->focusPolicy() != Qt::NoFocus)
            zona->setFocusPolicy(Qt::NoFocus);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(w)) {
        text->setTabChangesFocus(!text->property(kTabInText).toBool());
    } else if (auto *bogat = qobject_cast<QTextEdit *>(w)) {
        bogat->setTabChangesFocus(!bogat->property(kTabInText).toBool());
    }
}

bool esteButonPagina(const QObject *obj)
{
    auto *b = qobject_cast<const QAbstractButton *>(obj);
    if (!b || !(qobject_cast<const QPushButton *>(b) || qobject_cast<const QToolButton *>(b)))
        return false;
    return b->hasFocus() && b->isEnabled() && !qobject_cast<const QDialog *>(b->window());
}

bool tastaEnter(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m == Qt::NoModifier;
}

// The focus drawn over a button whose own sheet paints it (the theme's focus look cannot reach
// it there): a dark ring with a white inner line, seen on any colour.
class InelFocus final : public QWidget
{
public:
    explicit InelFocus(QWidget *buton) : QWidget(buton)
    {
        setObjectName(u"inelFocus"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        buton->installEventFilter(this);
        setGeometry(buton->rect());
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == parent() && e->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xFF0D47A1), 3));
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(3.75, 3.75, -3.75, -3.75), 6, 6);
    }
};

// The ring marks where the keyboard stands; a click or a screen's own move shows none.
bool deLaTastatura(Qt::FocusReason motiv)
{
    return motiv == Qt::TabFocusReason || motiv == Qt::BacktabFocusReason || motiv == Qt::ShortcutFocusReason;
}

bool foaieProprieCuFond(const QWidget *w)
{
    const QString foaie = w->styleSheet();
    return foaie.contains(u"background"_s) && !foaie.contains(u":focus"_s);
}

void arataInel(QWidget *buton, bool arata)
{
    // The ring has no meta-object of its own: findChild<InelFocus *> would match any child widget.
    auto *inel = dynamic_cast<InelFocus *>(buton->findChild<QWidget *>(u"inelFocus"_s, Qt::FindDirectChildrenOnly));
    if (!arata) {
        if (inel)
            inel->hide();
        return;
    }
    if (!inel)
        inel = new InelFocus(buton);
    inel->setGeometry(buton->rect());
    inel->raise();
    inel->show();
}

class ReguliTastatura final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Polish:
        case QEvent::Show:
            if (obj->isWidgetType())
                aplicaFocusului(static_cast<QWidget *>(obj));
            break;
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            if (!k->isAutoRepeat() && tastaEnter(k) && esteButonPagina(obj)) {
                static_cast<QAbstractButton *>(obj)->click();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (auto *b = qobject_cast<QAbstractButton *>(obj); b && foaieProprieCuFond(b))
                arataInel(b, e->type() == QEvent::FocusIn && deLaTastatura(static_cast<QFocusEvent *>(e)->reason()));
            break;
        default:
            break;
        }
        return false;
    }
};

void instaleazaLaPornireReguliTastatura()
{
    instaleazaReguliTastatura();
}

Q_COREAPP_STARTUP_FUNCTION(instaleazaLaPornireReguliTastatura)

bool esteCampDeScris(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLineEdit *>(w))
        return !l->isReadOnly();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return !p->isReadOnly();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

bool mergeInapoi(const QAbstractButton *b)
{
    const auto inapoi = [](const QString &t) { return t.trimmed() == u"Înapoi" || t.trimmed() == u"←"; };
    return inapoi(b->text()) || inapoi(b->toolTip()) || inapoi(b->accessibleName())
           || b->objectName().compare(u"inapoi"_s, Qt::CaseInsensitive) == 0;
}

// A sign-out or exit: a page never opens on it, where a stray Space would sign the user out.
bool iese(const QAbstractButton *b)
{
    const auto iesire = [](const QString &t) { return t.trimmed() == u"Ieșire" || t.trimmed() == u"Deconectare"; };
    return iesire(b->text()) || iesire(b->toolTip()) || iesire(b->accessibleName());
}

// `inapoi`: the page was gone back to, so a focus it holds is where Qt put it as the closed
// page's control hid, not one the page chose.
void daFocusLaDeschidere(QWidget *p, QWidget *propriu, bool inapoi)
{
    if (propriu && p->isAncestorOf(propriu) && propriu->isVisible() && propriu->isEnabled()) {
        if (!propriu->hasFocus())
            propriu->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget *acum = p->window()->focusWidget();
    // What the page focused as it opened, or the user meanwhile: only the stack's own
    // choice, the back arrow, moves on.
    if (!inapoi && acum && p->isAncestorOf(acum)) {
        const auto *b = qobject_cast<const QAbstractButton *>(acum);
        if (!b || !mergeInapoi(b))
            return;
    }
    if (QWidget *tinta = primulDeFocus(p))
        tinta->setFocus(Qt::OtherFocusReason);
}

} // namespace

void instaleazaReguliTastatura()
{
    static QPointer<ReguliTastatura> reguli;
    if (reguli || !QCoreApplication::instance())
        return;
    reguli = new ReguliTastatura(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(reguli);
}

QWidget *primulDeFocus(QWidget *pagina)
{
    if (!pagina)
        return nullptr;
    QWidget *lista = nullptr;
    QWidget *buton = nullptr;
    // A control of our own, such as a menu's tile.
    QWidget *altul = nullptr;
    for (QWidget *w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain()) {
        if (!pagina->isAncestorOf(w))
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(pagina) || w->focusProxy())
            continue;
        if (esteCampDeScris(w))
            return w;
        if (!lista && qobject_cast<QAbstractItemView *>(w))
            lista = w;
        else if (auto *b = qobject_cast<QAbstractButton *>(w); !buton && b && !mergeInapoi(b) && !iese(b) && !distructiv(b))
            buton = w;
        else if (!altul && !b)
            altul = w;
    }
    return lista ? lista : buton ? buton : altul;
}

void focusLaDeschidere(QWidget *pagina, QWidget *ales)
{
    if (!pagina)
        return;
    const QPointer<QWidget> propriu = ales ? ales : pagina->focusWidget();
    // A page gone back to is on screen already: the focus leaves the closed page's control
    // at once, before anything else (a key, a click, the next page) comes.
    if (pagina->isVisible()) {
        daFocusLaDeschidere(pagina, propriu, true);
        return;
    }
    const QPointer<QWidget> p(pagina);
    QTimer::singleShot(0, pagina, [p, propriu] {
        if (p && p->isVisible())
            daFocusLaDeschidere(p, propriu, false);
    });
}

FocusPastrat::FocusPastrat(QWidget *pagina) : m_pagina(pagina)
{
    QWidget *acum = pagina ? pagina->window()->focusWidget() : nullptr;
    if (acum && pagina->isAncestorOf(acum))
        m_nume = acum->objectName();
}

FocusPastrat::~FocusPastrat()
{
    if (!m_pagina || !m_pagina->isVisible())
        return;
    QWidget *acum = m_pagina->window()->focusWidget();
    if (acum && acum->isVisible() && !(m_pagina->isAncestorOf(acum) && !acum->isEnabled()))
        return;
    QWidget *tinta = nullptr;
    if (!m_nume.isEmpty())
        for (QWidget *w : m_pagina->findChildren<QWidget *>(m_nume))
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                tinta = w;
                break;
            }
    if (!tinta)
        tinta = primulDeFocus(m_pagina);
    if (tinta)
        tinta->setFocus(Qt::OtherFocusReason);
}

} // namespace kit
