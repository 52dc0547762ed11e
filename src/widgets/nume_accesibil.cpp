#include "widgets/nume_accesibil.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include "widgets/bara_ecran.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// The name this filter gave: while the widget still bears it, a new tooltip or label replaces it.
constexpr const char *kNumeDat = "veridanNumeDinTooltip";
constexpr const char *kTaburi = "veridanTaburi";

QString textSimplu(const QString &text)
{
    QString simplu = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    simplu = simplu.section(u'\n', 0, 0).trimmed();
    // A mnemonic's marker (an "&" before a letter) is not read; an "&" between words is one.
    static const QRegularExpression marcaj(u"&(?=\\S)"_s);
    simplu.replace(u"&&"_s, u"\x01"_s).remove(marcaj).replace(u'\x01', u'&');
    return simplu;
}

// A name the screen gave stays; ours may be replaced.
bool numeLiber(const QWidget *w)
{
    if (w->accessibleName().isEmpty())
        return true;
    const QString dat = w->property(kNumeDat).toString();
    return !dat.isEmpty() && w->accessibleName() == dat;
}

void numeste(QWidget *w, const QString &nume)
{
    if (nume == w->accessibleName())
        return;
    w->setAccessibleName(nume);
    w->setProperty(kNumeDat, nume);
}

// A text of glyphs alone ("←", "+", "×") names nothing.
bool areCuvinte(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A label drawn with its icon in a little row of its own: the row's one text.
QLabel *etichetaCuPictograma(QWidget *rand)
{
    if (!rand || qobject_cast<QLabel *>(rand) || rand->focusPolicy() != Qt::NoFocus)
        return nullptr;
    QLabel *text = nullptr;
    for (QWidget *w : rand->findChildren<QWidget *>()) {
        if (w->focusPolicy() != Qt::NoFocus)
            return nullptr;
        if (auto *l = qobject_cast<QLabel *>(w); l && !textSimplu(l->text()).isEmpty()) {
            if (text)
                return nullptr;
            text = l;
        }
    }
    return text;
}

// A row of a label and its notes ("Se încarcă…"), no control among them.
bool randDeEtichete(QLayout *rand)
{
    for (int i = 0; i < rand->count(); ++i)
        if (QWidget *w = rand->itemAt(i)->widget(); w && (w->focusPolicy() != Qt::NoFocus || !qobject_cast<QLabel *>(w)))
            if (!etichetaCuPictograma(w))
                return false;
    return rand->count() > 0;
}

QLabel *etichetaBuna(QLayoutItem *item, const QWidget *pentru)
{
    auto *l = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    if (!l && item)
        l = etichetaCuPictograma(item->widget());
    if (!l && item && item->layout() && randDeEtichete(item->layout()))
        return etichetaBuna(item->layout()->itemAt(0), pentru);
    if (!l || l->isHidden() || textSimplu(l->text()).isEmpty())
        return nullptr;
    return !l->buddy() || l->buddy() == pentru ? l : nullptr;
}

bool doarPictograma(QLayoutItem *item)
{
    auto *l = qobject_cast<QLabel *>(item->widget());
    return l && l->text().isEmpty() && (!l->pixmap().isNull() || l->isHidden());
}

// The layout that holds `tinta` (a widget or a layout) as its own item, and the item's index.
QLayout *layoutCuElement(QLayout *layout, const QObject *tinta, int *index)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == tinta || item->layout() == tinta) {
            *index = i;
            return layout;
        }
        if (QLayout *inner = item->layout())
            if (QLayout *gasit = layoutCuElement(inner, tinta, index))
                return gasit;
    }
    return nullptr;
}

QLayout *layoutParinte(QLayout *radacina, const QLayout *copil, int *index)
{
    return copil == radacina ? nullptr : layoutCuElement(radacina, copil, index);
}

// The label just before `w` in its layout: a form layout's label, the cell left of it or above
// it in a grid, the item before it in a row or column (or before the row it opens).
QLabel *etichetaInLayout(QWidget *w)
{
    QWidget *parinte = w->parentWidget();
    QLayout *radacina = parinte ? parinte->layout() : nullptr;
    int index = -1;
    QLayout *layout = layoutCuElement(radacina, w, &index);
    // The row or column that holds `w` on the way up: a form's field may be a row of its own.
    const QLayout *copil = nullptr;
    while (layout) {
        if (auto *forma = qobject_cast<QFormLayout *>(layout)) {
            QWidget *eticheta = copil ? forma->labelForField(const_cast<QLayout *>(copil)) : forma->labelForField(w);
            if (auto *l = qobject_cast<QLabel *>(eticheta); l && !l->isHidden())
                return l;
            return nullptr;
        }
        if (auto *grila = qobject_cast<QGridLayout *>(layout)) {
            int rand = 0, col = 0, randuri = 0, coloane = 0;
            grila->getItemPosition(index, &rand, &col, &randuri, &coloane);
            if (QLabel *l = col > 0 ? etichetaBuna(grila->itemAtPosition(rand, col - 1), w) : nullptr)
                return l;
            return rand > 0 ? etichetaBuna(grila->itemAtPosition(rand - 1, col), w) : nullptr;
        }
        auto *cutie = qobject_cast<QBoxLayout *>(layout);
        if (!cutie)
            return nullptr;
        int inainte = index - 1;
        // A space or an icon in front of the field is no label.
        while (inainte >= 0 && (cutie->itemAt(inainte)->spacerItem() || doarPictograma(cutie->itemAt(inainte))))
            --inainte;
        if (inainte >= 0)
            return etichetaBuna(cutie->itemAt(inainte), w);
        // The first of its row or column: the label is the one before that row or column.
        copil = layout;
        layout = layoutParinte(radacina, copil, &index);
    }
    return nullptr;
}

// A composite field (a date with its calendar button) is named by the label before it.
QLabel *etichetaPentru(QWidget *camp)
{
    QWidget *w = camp;
    for (int urcari = 0; w && urcari < 3; ++urcari) {
        if (QLabel *l = etichetaInLayout(w))
            return l;
        QWidget *parinte = w->parentWidget();
        if (!parinte || parinte->isWindow() || qobject_cast<QAbstractItemView *>(parinte->parentWidget()))
            return nullptr;
        // Only while the field is its container's first stop.
        QWidget *primul = parinte->nextInFocusChain();
        while (primul && primul != parinte && parinte->isAncestorOf(primul) && primul->focusPolicy() == Qt::NoFocus)
            primul = primul->nextInFocusChain();
        if (primul != camp && parinte->focusProxy() != camp)
            return nullptr;
        w = parinte;
    }
    return nullptr;
}

// A buddy is set beside its field or a little above it.
QLabel *buddyAl(const QWidget *camp)
{
    const QWidget *zona = camp->parentWidget();
    if (zona && zona->parentWidget() && !zona->isWindow())
        zona = zona->parentWidget();
    for (QLabel *l : zona ? zona->findChildren<QLabel *>() : QList<QLabel *>())
        if (l->buddy() == camp)
            return l;
    return nullptr;
}

bool esteCamp(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w))
        // The line inside a drop-down or a spin box: its box is the field.
        return !qobject_cast<QComboBox *>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

QString indemnAl(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLineEdit *>(w))
        return l->placeholderText();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->isEditable() && c->lineEdit() ? c->lineEdit()->placeholderText() : c->placeholderText();
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->placeholderText();
    if (auto *t = qobject_cast<const QTextEdit *>(w))
        return t->placeholderText();
    return {};
}

// Qt reads a buddy's text only from a label beside the field, and then as it stands.
bool qtCitesteEticheta(const QLabel *l, const QWidget *camp)
{
    return l->parent() == camp->parent() && !Qt::mightBeRichText(l->text()) && !l->text().contains(u'&')
           && !l->text().contains(u'\n') && l->text() == l->text().trimmed();
}

void numesteCamp(QWidget *camp)
{
    if (!numeLiber(camp))
        return;
    QLabel *eticheta = buddyAl(camp);
    // A label with a buddy shows "&" as a shortcut's underline: one that spells "&" names the
    // field without becoming its buddy.
    if (!eticheta && (eticheta = etichetaPentru(camp)) && !eticheta->text().contains(u'&'))
        eticheta->setBuddy(camp);
    if (eticheta) {
        numeste(camp, qtCitesteEticheta(eticheta, camp) ? QString() : textSimplu(eticheta->text()));
        return;
    }
    // A hint with no word ("-", "…") names nothing.
    if (const QString indemn = textSimplu(indemnAl(camp)); areCuvinte(indemn))
        numeste(camp, indemn);
}

// The title of the bar over the part of the page that holds `w`: a list with no label of its
// own is the page's list.
QString titluPagina(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        for (const TitluBara *t : p->findChildren<TitluBara *>())
            if (!t->isHidden() && !textSimplu(t->text()).isEmpty())
                return textSimplu(t->text());
    return {};
}

void numesteLista(QAbstractItemView *vedere)
{
    if (!numeLiber(vedere) || vedere->window()->windowType() == Qt::Popup)
        return;
    if (QLabel *l = etichetaPentru(vedere))
        numeste(vedere, textSimplu(l->text()));
    else if (const QString titlu = titluPagina(vedere); !titlu.isEmpty())
        numeste(vedere, titlu);
}

QString numeButon(const QAbstractButton *b)
{
    if (!b->accessibleName().isEmpty())
        return b->accessibleName();
    if (areCuvinte(b->text()))
        return textSimplu(b->text());
    return textSimplu(b->toolTip());
}

// A search field's own icons.
QString numeIconLinie(const QToolButton *b)
{
    if (b->defaultAction() && b->defaultAction()->objectName() == u"_q_qlineeditclearaction")
        return u"Golește"_s;
    if (numePictograma(b->icon()) == u"search" || numePictograma(b->defaultAction() ? b->defaultAction()->icon() : QIcon()) == u"search")
        return u"Caută"_s;
    return {};
}

void numesteButon(QAbstractButton *buton)
{
    if (areCuvinte(buton->text()) || !numeLiber(buton))
        return;
    QString nume = textSimplu(buton->toolTip());
    if (nume.isEmpty() && buton->text().trimmed() == u"←")
        nume = u"Înapoi"_s;
    if (nume.isEmpty())
        if (auto *t = qobject_cast<QToolButton *>(buton); t && qobject_cast<QLineEdit *>(t->parentWidget()))
            nume = numeIconLinie(t);
    if (nume.isEmpty() && buton->isCheckable())
        if (QLabel *l = etichetaInLayout(buton))
            nume = textSimplu(l->text());
    numeste(buton, nume);
}

// A widget a table shows in a cell, holding the row's buttons: named by them.
void numesteCelula(QWidget *celula)
{
    QWidget *viewport = celula->parentWidget();
    auto *vedere = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    if (!vedere || vedere->viewport() != viewport || qobject_cast<QAbstractButton *>(celula) || esteCamp(celula)
        || !numeLiber(celula))
        return;
    QStringList nume;
    for (const QAbstractButton *b : celula->findChildren<QAbstractButton *>())
        if (!b->isHidden())
            if (const QString n = numeButon(b); !n.isEmpty())
                nume.append(n);
    if (!nume.isEmpty())
        numeste(celula, nume.join(u", "_s));
}

// A checkable push or tool button: a toggle, a choice among its group's, or a page tab.
class ButonComutabil final : public QAccessibleWidget
{
public:
    explicit ButonComutabil(QAbstractButton *b) : QAccessibleWidget(b, QAccessible::Button) {}

    QAccessible::Role role() const override
    {
        const QAbstractButton *b = buton();
        const QButtonGroup *grup = b->group();
        if (b->property(kTaburi).toBool() || (grup && grup->property(kTaburi).toBool()))
            return QAccessible::PageTab;
        if ((grup && grup->exclusive()) || b->autoExclusive())
            return QAccessible::RadioButton;
        return QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            if (const QString nume = numeButon(buton()); !nume.isEmpty())
                return nume;
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = buton()->isChecked();
        s.pressed = buton()->isDown();
        if (role() != QAccessible::Button) {
            s.selectable = true;
            s.selected = buton()->isChecked();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList nume;
        if (widget()->isEnabled())
            nume << (role() == QAccessible::Button ? toggleAction() : pressAction());
        return nume + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actiune) override
    {
        // A click, as the user's: the screens listen to clicks, not to toggles.
        if (actiune == toggleAction() || actiune == pressAction()) {
            if (widget()->isEnabled())
                buton()->click();
            return;
        }
        QAccessibleWidget::doAction(actiune);
    }

private:
    QAbstractButton *buton() const { return static_cast<QAbstractButton *>(widget()); }
};

// A checkable push or tool button without a menu.
bool comutabil(const QAbstractButton *b)
{
    if (!b || !b->isCheckable())
        return false;
    if (auto *t = qobject_cast<const QToolButton *>(b))
        return !t->menu();
    auto *p = qobject_cast<const QPushButton *>(b);
    return p && !p->menu();
}

QAccessibleInterface *fabricaButoane(const QString &clasa, QObject *obj)
{
    if (clasa != u"QPushButton" && clasa != u"QToolButton")
        return nullptr;
    auto *b = qobject_cast<QAbstractButton *>(obj);
    return comutabil(b) ? new ButonComutabil(b) : nullptr;
}

// A button made checkable after Qt already read it keeps Qt's reading (a check box) until
// that one is dropped; the next reading is ours.
void rolComutabil(QAbstractButton *buton)
{
    if (!comutabil(buton))
        return;
    QAccessibleInterface *citit = QAccessible::queryAccessibleInterface(buton);
    if (citit && !dynamic_cast<ButonComutabil *>(citit)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(citit));
        QAccessible::queryAccessibleInterface(buton);
    }
}

class FiltruNumeAccesibil final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::Show && e->type() != QEvent::ToolTipChange)
            return false;
        if (!m_fabrica) {
            // After the application's own factories, so that ours is asked first.
            QAccessible::installFactory(fabricaButoane);
            m_fabrica = true;
        }
        if (!obj->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(obj);
        if (auto *buton = qobject_cast<QAbstractButton *>(w)) {
            numesteButon(buton);
            if (e->type() == QEvent::Show)
                rolComutabil(buton);
        } else if (e->type() == QEvent::Show) {
            if (esteCamp(w))
                numesteCamp(w);
            else if (auto *vedere = qobject_cast<QAbstractItemView *>(w))
                numesteLista(vedere);
            else
                numesteCelula(w);
        }
        return false;
    }

private:
    bool m_fabrica = false;
};

QString textAntet(const QWidget *antet)
{
    if (auto *l = qobject_cast<const QLabel *>(antet))
        return textSimplu(l->text());
    if (auto *e = qobject_cast<const QLineEdit *>(antet))
        return e->text().simplified();
    if (auto *t = qobject_cast<const QTextEdit *>(antet))
        return t->toPlainText().simplified();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(antet))
        return t->toPlainText().simplified();
    return {};
}

// Keeps a cell's name in step with its row's header; one per cell, a child of the cell.
class NumeCelula final : public QObject
{
public:
    NumeCelula(QWidget *celula, QWidget *antetRand, QString antetColoana, QString randGol)
        : QObject(celula), m_celula(celula), m_antet(antetRand), m_coloana(std::move(antetColoana)),
          m_randGol(std::move(randGol))
    {
        setObjectName(u"veridanNumeCelula"_s);
        const auto schimbat = [this] { aplica(); };
        if (auto *e = qobject_cast<QLineEdit *>(antetRand))
            connect(e, &QLineEdit::textChanged, this, schimbat);
        else if (auto *t = qobject_cast<QTextEdit *>(antetRand))
            connect(t, &QTextEdit::textChanged, this, schimbat);
        else if (auto *t = qobject_cast<QPlainTextEdit *>(antetRand))
            connect(t, &QPlainTextEdit::textChanged, this, schimbat);
        aplica();
    }

    void aplica()
    {
        QString rand = m_antet ? textAntet(m_antet) : QString();
        if (rand.isEmpty())
            rand = m_randGol;
        QStringList parti;
        for (const QString &p : {rand, m_coloana})
            if (!p.trimmed().isEmpty())
                parti.append(p.trimmed());
        m_celula->setAccessibleName(parti.join(u", "_s));
    }

private:
    QWidget *m_celula;
    QPointer<QWidget> m_antet;
    QString m_coloana;
    QString m_randGol;
};

void instaleazaLaPornireNumeAccesibile()
{
    instaleazaNumeAccesibile();
}

Q_COREAPP_STARTUP_FUNCTION(instaleazaLaPornireNumeAccesibile)

} // namespace

void instaleazaNumeAccesibile()
{
    static QPointer<FiltruNumeAccesibil> filtru;
    if (filtru || !QCoreApplication::instance())
        return;
    filtru = new FiltruNumeAccesibil(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filtru);
}

void caTaburi(QButtonGroup *grup)
{
    if (grup)
        grup->setProperty(kTaburi, true);
}

void numeCelula(QWidget *celula, QWidget *antetRand, const QString &antetColoana, const QString &randGol)
{
    if (!celula)
        return;
    delete celula->findChild<NumeCelula *>(u"veridanNumeCelula"_s, Qt::FindDirectChildrenOnly);
    new NumeCelula(celula, antetRand, antetColoana, randGol);
}

void numeCelula(QWidget *celula, const QString &antetRand, const QString &antetColoana)
{
    numeCelula(celula, nullptr, antetColoana, antetRand);
}

} // namespace kit
