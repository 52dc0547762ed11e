#include "widgets/tema.h"

#include "core/app_theme.h"
#include "widgets/pictograme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

const char *const kRol = "role";
const char *const kTon = "ton";

QString numeVarianta(Varianta v)
{
    switch (v) {
    case Varianta::plin:
        return {};
    case Varianta::contur:
        return u"outlined"_s;
    case Varianta::text:
        return u"flat"_s;
    case Varianta::pericol:
        return u"danger"_s;
    case Varianta::pericolContur:
        return u"dangerOutlined"_s;
    case Varianta::pericolText:
        return u"dangerText"_s;
    case Varianta::succes:
        return u"success"_s;
    case Varianta::cip:
        return u"chip"_s;
    }
    return {};
}

QColor culoareTextVarianta(Varianta v)
{
    switch (v) {
    case Varianta::plin:
    case Varianta::pericol:
    case Varianta::succes:
        return Qt::white;
    case Varianta::contur:
    case Varianta::text:
        return AppTheme::primary;
    case Varianta::pericolContur:
    case Varianta::pericolText:
        return AppTheme::error;
    case Varianta::cip:
        return QColor(0x42, 0x42, 0x42);
    }
    return Qt::white;
}

QString numeTon(Ton t)
{
    switch (t) {
    case Ton::normal:
        return {};
    case Ton::secundar:
        return u"secundar"_s;
    case Ton::eroare:
        return u"eroare"_s;
    case Ton::succes:
        return u"succes"_s;
    case Ton::avertisment:
        return u"avertisment"_s;
    case Ton::primar:
        return u"primar"_s;
    case Ton::linie:
        return u"linie"_s;
    }
    return {};
}

QColor culoareTon(Ton t)
{
    switch (t) {
    case Ton::normal:
        return QColor(0, 0, 0, 222);
    case Ton::secundar:
        return QColor(0x61, 0x61, 0x61);
    case Ton::eroare:
        return AppTheme::error;
    case Ton::succes:
        return AppTheme::success;
    case Ton::avertisment:
        return QColor(0xE6, 0x51, 0x00);
    case Ton::primar:
        return AppTheme::primary;
    case Ton::linie:
        return QColor(0xE0, 0xE0, 0xE0);
    }
    return {};
}

void repoleste(QWidget *w)
{
    if (!w->testAttribute(Qt::WA_WState_Polished))
        return;
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

void puneProprietateTema(QWidget *w, const char *proprietate, const QString &valoare)
{
    w->setProperty(proprietate, valoare.isEmpty() ? QVariant() : QVariant(valoare));
}

// A push button whose fill is the theme's own (no look of its own chosen by the screen).
bool umplutDeTema(const QPushButton *b)
{
    const QString rol = b->property(kRol).toString();
    const bool rolPlin = rol.isEmpty() || rol == u"primary"_s || rol == u"danger"_s || rol == u"success"_s;
    return rolPlin && !b->property(kTon).isValid() && !b->styleSheet().contains(u"background"_s);
}

// Without a stretching column a table ends before the view does and leaves an unpainted
// band; a table whose columns a screen lays out itself (fixed widths, its own scroll
// bars, a hidden heading beside another table) is left as it is.
void intindeUltimaColoana(QTableView *t)
{
    QHeaderView *h = t->horizontalHeader();
    if (h->isHidden() || h->stretchLastSection() || t->horizontalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return;
    for (int i = 0; i < h->count(); ++i)
        if (h->sectionResizeMode(i) == QHeaderView::Stretch || h->sectionResizeMode(i) == QHeaderView::Fixed)
            return;
    h->setStretchLastSection(true);
}

class FiltruTema final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        // At Show the sheet has been applied (a filter sees Polish before the style does).
        if (event->type() != QEvent::Show)
            return false;
        if (auto *b = qobject_cast<QPushButton *>(obj)) {
            if (umplutDeTema(b) && !numePictograma(b->icon()).isEmpty())
                b->setIcon(pictogramaInCuloare(b->icon(), b->palette().color(QPalette::ButtonText)));
        } else if (auto *t = qobject_cast<QTableView *>(obj)) {
            intindeUltimaColoana(t);
        }
        return false;
    }
};

} // namespace

void varianta(QAbstractButton *buton, Varianta v)
{
    buton->setStyleSheet(QString());
    puneProprietateTema(buton, kTon, {});
    puneProprietateTema(buton, kRol, numeVarianta(v));
    repoleste(buton);
    buton->setIcon(pictogramaInCuloare(buton->icon(), culoareTextVarianta(v)));
}

void ton(QWidget *w, Ton t)
{
    w->setStyleSheet(QString());
    puneProprietateTema(w, kTon, numeTon(t));
    repoleste(w);
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setIcon(pictogramaInCuloare(b->icon(), culoareTon(t)));
}

void tinteazaPictograma(QAbstractButton *buton)
{
    buton->ensurePolished();
    buton->setIcon(pictogramaInCuloare(buton->icon(), buton->palette().color(QPalette::ButtonText)));
}

void instaleazaTema()
{
    static FiltruTema *filtru = nullptr;
    if (filtru || !qApp)
        return;
    filtru = new FiltruTema(qApp);
    qApp->installEventFilter(filtru);
}

} // namespace kit
