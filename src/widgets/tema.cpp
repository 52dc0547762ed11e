#include "widgets/tema.h"

#include "core/app_theme.h"
#include "widgets/pictograme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

const char *const kRol = "role";
// A destructive control drawn in a colour its screen names rather than a danger variant.
const char *const kDistructiv = "kitDistructiv";
const char *const kTon = "ton";
const char *const kSuprafata = "suprafata";
const char *const kInsigna = "insigna";

// The dots per inch that fonts' points are turned into pixels with.
qreal dpiEcran()
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->logicalDotsPerInchY() : 96.0;
}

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
    case Varianta::camp:
        return u"field"_s;
    case Varianta::tonal:
        return u"tonal"_s;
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
    case Varianta::camp:
        return QColor(0x21, 0x21, 0x21);
    case Varianta::tonal:
        return AppTheme::onPrimaryContainer;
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

// A widget drawn in a named colour keeps the kit's rules in its own sheet. A screen that
// then sets a sheet of its own for a font, padding or radius would wipe them (the colour
// went and the theme's default came back); the kit keeps the two together instead, the
// screen's declarations after its own so they win where both say something. A sheet that
// names a colour or background, or an empty one, means the screen takes the look over.
const char *const kFoaieKit = "foaieKit";
const char *const kFoaieBaza = "foaieBaza";
const char *const kFoaieCompusa = "foaieCompusa";
bool numesteCuloare(const QString &foaie)
{
    static const QRegularExpression re(
        u"(^|[^\\w-])(color|background(-color)?)\\s*:|border[\\w-]*\\s*:[^;}]*(#|rgb)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return re.match(foaie).hasMatch();
}

// The screen's own declarations, kept to this widget with a selector as specific as the kit's.
QString foaieEcranAdaptata(const QString &baza)
{
    const QString b = baza.trimmed();
    if (!b.contains(u'{'))
        return u"QWidget[culoareProprie=\"true\"] { %1 }"_s.arg(b);
    static const QRegularExpression oRegula(u"^([A-Za-z]+)\\s*\\{([^{}]*)\\}$"_s);
    const auto m = oRegula.match(b);
    if (m.hasMatch())
        return u"%1[culoareProprie=\"true\"] { %2 }"_s.arg(m.captured(1), m.captured(2));
    return b;
}

void compuneFoaie(QWidget *w, const QString &baza)
{
    const QString kit = w->property(kFoaieKit).toString();
    const QString foaie = baza.trimmed().isEmpty() ? kit : kit + u'\n' + foaieEcranAdaptata(baza);
    w->setProperty(kFoaieBaza, baza);
    w->setProperty(kFoaieCompusa, foaie);
    w->setStyleSheet(foaie);
}

void uitaFoaieKit(QWidget *w)
{
    w->setProperty(kFoaieKit, QVariant());
    w->setProperty(kFoaieBaza, QVariant());
    w->setProperty(kFoaieCompusa, QVariant());
}

// A kit look that replaces whatever the widget had.
void golesteFoaia(QWidget *w)
{
    uitaFoaieKit(w);
    w->setStyleSheet(QString());
}

// After a screen's setStyleSheet (StyleChange once polished, else at Polish).
void pastreazaFoaieKit(QWidget *w)
{
    if (w->property(kFoaieKit).toString().isEmpty())
        return;
    const QString foaie = w->styleSheet();
    if (foaie == w->property(kFoaieCompusa).toString())
        return;
    if (foaie.trimmed().isEmpty() || numesteCuloare(foaie))
        uitaFoaieKit(w);
    else
        compuneFoaie(w, foaie);
}

class FiltruTema final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::Polish) {
            if (obj->isWidgetType())
                pastreazaFoaieKit(static_cast<QWidget *>(obj));
            return false;
        }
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
    golesteFoaia(buton);
    puneProprietateTema(buton, kTon, {});
    // A push button is filled without a role; a tool button has no fill of its own.
    const bool plinFaraRol = v == Varianta::plin && qobject_cast<QPushButton *>(buton);
    puneProprietateTema(buton, kRol, v == Varianta::plin && !plinFaraRol ? u"filled"_s : numeVarianta(v));
    repoleste(buton);
    buton->setIcon(pictogramaInCuloare(buton->icon(), culoareTextVarianta(v)));
}

void indiciuCamp(QAbstractButton *buton, bool indiciu)
{
    puneProprietateTema(buton, "indiciu", indiciu ? u"true"_s : QString());
    repoleste(buton);
}

void ton(QWidget *w, Ton t)
{
    golesteFoaia(w);
    puneProprietateTema(w, kTon, numeTon(t));
    repoleste(w);
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setIcon(pictogramaInCuloare(b->icon(), culoareTon(t)));
}

void suprafata(QWidget *w, Suprafata s)
{
    static const char *const nume[] = {"pagina", "card", "alb", "transparent", "info", "avertisment", "eroare",
                                       "succes", "neutru", "voal", "linie", "cardPrimar"};
    golesteFoaia(w);
    // A plain widget paints a sheet's background only when asked to.
    w->setAttribute(Qt::WA_StyledBackground, true);
    puneProprietateTema(w, kInsigna, {});
    puneProprietateTema(w, kSuprafata, QString::fromLatin1(nume[int(s)]));
    repoleste(w);
}

bool esteNota(const QWidget *w)
{
    const QString s = w->property(kSuprafata).toString();
    return s == u"info" || s == u"avertisment" || s == u"eroare" || s == u"succes";
}

void insigna(QWidget *w, Ton t)
{

    golesteFoaia(w);
    const QString nume = numeTon(t);
    puneProprietateTema(w, kSuprafata, {});
    puneProprietateTema(w, kInsigna, nume.isEmpty() || t == Ton::linie ? u"secundar"_s : nume);
    repoleste(w);
}

namespace {

const char *const kCuloareProprie = "culoareProprie";

QString rgba(const QColor &c, double alfa)
{
    return u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(qRound(alfa * 255));
}

double luminanta(const QColor &c)
{
    const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// A named colour as text on `fond` (white unless said): a pale one is darkened until it reads.
QColor deCitit(const QColor &c, const QColor &fond = Qt::white)
{
    QColor t = c.toRgb();
    t.setAlpha(255);
    for (int i = 0; i < 16 && contrast(t, fond) < 4.8; ++i)
        t = t.darker(115);
    return t;
}

// The colour laid over white at `alfa`, opaque: a tint that looks the same on any page.
QColor peAlb(const QColor &c, double alfa)
{
    const auto canal = [alfa](int v) { return qRound(255 - (255 - v) * alfa); };
    return QColor(canal(c.red()), canal(c.green()), canal(c.blue()));
}

// A colour that is already a pale tint is the fill itself; any other is tinted.
bool palida(const QColor &c)
{
    return c.alpha() < 128 || c.toHsl().lightness() >= 215;
}

// The sheet of a widget drawn in a named colour: the property keeps it to the widget itself,
// never its children.
void puneFoaieProprie(QWidget *w, const QString &reguli)
{
    w->setProperty(kCuloareProprie, true);
    w->setAttribute(Qt::WA_StyledBackground, true);
    // What the screen set besides an earlier kit colour stays, unless it named colours itself.
    QString baza = w->styleSheet();
    if (!w->property(kFoaieKit).toString().isEmpty() && baza == w->property(kFoaieCompusa).toString())
        baza = w->property(kFoaieBaza).toString();
    if (numesteCuloare(baza))
        baza.clear();
    w->setProperty(kFoaieKit, reguli);
    compuneFoaie(w, baza);
}

} // namespace

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminanta(a);
    const double lb = luminanta(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor textPeFond(const QColor &fond)
{
    if (contrast(Qt::white, fond) >= kContrastText)
        return Qt::white;
    // Near-black reads softer; on a mid fill (an orange, a light green) only black reaches it.
    const QColor inchis(0x21, 0x21, 0x21);
    return contrast(inchis, fond) >= kContrastText ? inchis : QColor(Qt::black);
}

void textInCuloare(QWidget *w, const QColor &c)
{
    puneFoaieProprie(w, u"*[culoareProprie=\"true\"] { color: %1; }"_s.arg(deCitit(c).name()));
}

// The pale fill of a named colour: the colour itself when already pale, else its tint.
QColor tenta(const QColor &c, double alfa)
{
    if (c.alpha() < 128)
        return peAlb(c, c.alphaF());
    return palida(c) ? c.toRgb() : peAlb(c, alfa);
}

void insignaInCuloare(QWidget *w, const QColor &c)
{
    const QColor fond = tenta(c, 0.14);
    puneFoaieProprie(w, u"*[culoareProprie=\"true\"] { background: %1; color: %2; border: none; border-radius: 8px;"
                        " padding: 2px 8px; font-size: 11px; font-weight: bold; }"_s.arg(fond.name(),
                                                                                            deCitit(c, fond).name()));
}

void insignaInCuloare(QWidget *w, const QColor &c, const QColor &fond, Greutate greutate, qreal marime, int raza,
                      int laterala, int verticala)
{
    // The size and weight go through the font, not the sheet, which would override it.
    puneFoaieProprie(w, u"*[culoareProprie=\"true\"] { background: %1; color: %2; border: none; border-radius: %3px;"
                        " padding: %4px %5px; }"_s.arg(rgba(fond, fond.alphaF()), c.name(), QString::number(raza),
                                                      QString::number(verticala), QString::number(laterala)));
    fontLaMarime(w, marime, greutate);
}

void suprafataInCuloare(QWidget *w, const QColor &c, int raza, const QColor &text, qreal opacitateFond,
                        qreal opacitateMargine)
{
    const QColor fond = tenta(c, opacitateFond);
    const QString culoareText = text.isValid() ? u" color: %1;"_s.arg(text.name()) : QString();
    // A mark of its own: a label inside drawn in a colour also carries culoareProprie, and would
    // take the box's edge too (a box inside the box).
    w->setProperty("suprafataProprie", true);
    puneFoaieProprie(w, u"*[suprafataProprie=\"true\"] { background: %1; border: 1px solid %2; border-radius: %3px;%4 }"_s.arg(
                            fond.name(), palida(c) ? fond.darker(112).name() : rgba(c, opacitateMargine),
                            QString::number(raza),
                            culoareText));
}

void suprafataCuMargine(QWidget *w, const QColor &fond, const QColor &margine, int raza, bool doarSus)
{
    w->setProperty("suprafataProprie", true);
    const QString margini = doarSus ? u"border: none; border-top: 1px solid %1; border-radius: 0;"_s.arg(margine.name())
                                    : u"border: 1px solid %1; border-radius: %2px;"_s.arg(margine.name()).arg(raza);
    puneFoaieProprie(w, u"*[suprafataProprie=\"true\"] { background: %1; %2 }"_s.arg(fond.name(), margini));
}

void bandaInCuloare(QWidget *w, const QColor &c)
{
    const QColor fond = tenta(c, 0.08);
    w->setProperty("bandaProprie", true); // as the box: labels in a colour inside keep no edge
    puneFoaieProprie(w, u"*[bandaProprie=\"true\"] { background: %1; color: %2; border: none; border-left: 4px solid %3;"
                        " border-radius: 0; }"_s.arg(fond.name(), deCitit(c, fond).name(), c.toRgb().name()));
}

namespace {

// A button drawn in a named colour drops the theme's variant and tone; the rules name its class.
QString selectorButonInCuloare(QAbstractButton *buton)
{
    puneProprietateTema(buton, kTon, {});
    puneProprietateTema(buton, kRol, {});
    return qobject_cast<QPushButton *>(buton) ? u"QPushButton"_s : u"QToolButton"_s;
}

} // namespace

void butonInCuloare(QAbstractButton *buton, const QColor &c)
{
    const QColor fond = c.toRgb();
    const QColor text = textPeFond(fond);
    const QString sel = selectorButonInCuloare(buton);
    puneFoaieProprie(buton, u"%1[culoareProprie=\"true\"] { background: %2; color: %3; border: none; border-radius: 6px; }"
                            "%1[culoareProprie=\"true\"]:hover { background: %4; }"
                            "%1[culoareProprie=\"true\"]:pressed, %1[culoareProprie=\"true\"]:checked { background: %5; }"
                            "%1[culoareProprie=\"true\"]:disabled { background: #E0E0E0; color: #9E9E9E; }"_s
                                .arg(sel, fond.name(), text.name(QColor::HexArgb), fond.lighter(112).name(),
                                     fond.darker(120).name()));
    buton->setIcon(pictogramaInCuloare(buton->icon(), text));
}

void conturInCuloare(QAbstractButton *buton, const QColor &c, const QColor &margine)
{
    const QColor text = deCitit(c.toRgb());
    const QColor muchie = margine.isValid() ? margine.toRgb() : c.toRgb();
    const QString sel = selectorButonInCuloare(buton);
    // A push button's edge takes its place from the padding, so that it stands as tall as a filled one.
    const QString inaltime = sel == u"QPushButton" ? u" padding: 1px 15px; min-height: 36px;"_s : QString();
    puneFoaieProprie(buton, u"%1[culoareProprie=\"true\"] { background: transparent; color: %2; border: 1px solid %3;"
                            " border-radius: 6px;%6 }"
                            "%1[culoareProprie=\"true\"]:hover { background: %4; }"
                            "%1[culoareProprie=\"true\"]:pressed, %1[culoareProprie=\"true\"]:checked { background: %5; }"
                            "%1[culoareProprie=\"true\"]:disabled { color: #9E9E9E; border-color: #E0E0E0; }"_s
                                .arg(sel, text.name(), muchie.name(), rgba(c, 0.08), rgba(c, 0.16), inaltime));
    buton->setIcon(pictogramaInCuloare(buton->icon(), text));
}

void cipInCuloare(QAbstractButton *buton, const QColor &c, bool ales, bool etichetaInCuloare)
{
    const QColor fond = c.toRgb();
    const QString sel = selectorButonInCuloare(buton);
    const QString alesCss = u"background: %1; color: %2; border-color: %1;"_s.arg(fond.name(), textPeFond(fond).name());
    const QString eticheta = etichetaInCuloare ? fond.name() : u"#424242"_s;
    puneFoaieProprie(buton, u"%1[culoareProprie=\"true\"] { background: white; color: %5; font-weight: normal;"
                            " border: 1px solid #BDBDBD; border-radius: 14px; padding: 3px 12px; min-width: 0; min-height: 0; %2 }"
                            "%1[culoareProprie=\"true\"]:hover { border-color: %3; }"
                            "%1[culoareProprie=\"true\"]:checked { %4 }"
                            "%1[culoareProprie=\"true\"]:disabled { color: #BDBDBD; border-color: #E0E0E0; }"_s
                                .arg(sel, ales ? alesCss : QString(), fond.name(), alesCss, eticheta));
}

void cipTentatInCuloare(QAbstractButton *buton, const QColor &c)
{
    const QColor culoare = c.toRgb();
    const QColor fond = tenta(culoare, 0.18);
    const QString sel = selectorButonInCuloare(buton);
    puneFoaieProprie(buton, u"%1[culoareProprie=\"true\"] { background: white; color: #424242; font-weight: normal;"
                            " border: 1px solid #BDBDBD; border-radius: 14px; padding: 3px 12px; min-width: 0; min-height: 0; }"
                            "%1[culoareProprie=\"true\"]:hover { border-color: %2; }"
                            "%1[culoareProprie=\"true\"]:checked { background: %3; color: %4; font-weight: bold;"
                            " border-color: %2; }"
                            "%1[culoareProprie=\"true\"]:disabled { color: #BDBDBD; border-color: #E0E0E0; }"_s
                                .arg(sel, culoare.name(), fond.name(), deCitit(culoare, fond).name()));
}

void cercInCuloare(QWidget *w, const QColor &c, int diametru, bool plin, const QColor &fondNumit)
{
    const QColor culoare = c.toRgb();
    const bool numit = !plin && fondNumit.isValid();
    const QColor fond = numit ? fondNumit.toRgb() : plin && !palida(culoare) ? culoare : tenta(culoare, 0.14);
    const QColor text = numit ? culoare : plin && !palida(culoare) ? textPeFond(fond) : deCitit(culoare, fond);
    puneFoaieProprie(w, u"*[culoareProprie=\"true\"] { background: %1; color: %2; border: none; border-radius: %3px;"
                        " font-weight: bold; }"_s.arg(fond.name(), text.name())
                            .arg(diametru / 2));
}

void cerc(QWidget *w, Ton t, int diametru, bool plin)
{
    cercInCuloare(w, t == Ton::secundar || t == Ton::normal ? QColor(0x9E, 0x9E, 0x9E) : culoareTon(t), diametru, plin);
}

void progresInCuloare(QWidget *bara, const QColor &c, const QColor &pista)
{
    QString reguli = u"QProgressBar[culoareProprie=\"true\"]::chunk { background: %1; }"_s.arg(c.name());
    if (pista.isValid())
        reguli += u"QProgressBar[culoareProprie=\"true\"] { background: %1; }"_s.arg(pista.name());
    puneFoaieProprie(bara, reguli);
}


QWidget *casetaCuPictograma(const QString &nume, const QColor &culoare, int marime, QLabel *text, Suprafata fond)
{
    QWidget *rand = cuPictograma(nume, culoare, marime, text);
    suprafata(rand, fond);
    rand->setAttribute(Qt::WA_StyledBackground);
    rand->layout()->setContentsMargins(10, 8, 10, 8);
    return rand;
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

bool distructiv(const QWidget *w)
{
    return w && (w->property(kRol).toString().startsWith(u"danger"_s) || w->property(kDistructiv).toBool());
}

void marcheazaDistructiv(QWidget *w)
{
    w->setProperty(kDistructiv, true);
}

void umbra(QWidget *w, int elevatie)
{
    auto *efect = new QGraphicsDropShadowEffect(w);
    efect->setBlurRadius(3 * elevatie);
    efect->setOffset(0, std::max(1, elevatie / 2));
    efect->setColor(QColor(0, 0, 0, std::min(70, 30 + 4 * elevatie)));
    w->setGraphicsEffect(efect);
}

QFont fontLaMarime(QFont baza, qreal marime)
{
    if (marime > 0) {
        if (marime == std::round(marime))
            baza.setPixelSize(int(marime));
        else
            // A pixel size has no fraction: the points that make exactly that many pixels on
            // the screen fonts are measured against.
            baza.setPointSizeF(marime * 72.0 / dpiEcran());
    }
    return baza;
}

QFont fontLaMarime(QFont baza, qreal marime, Greutate greutate)
{
    baza = fontLaMarime(std::move(baza), marime);
    switch (greutate) {
    case Greutate::normal:
        baza.setWeight(QFont::Normal);
        break;
    case Greutate::semiBold:
        baza.setWeight(QFont::DemiBold);
        break;
    case Greutate::bold:
        baza.setWeight(QFont::Bold);
        break;
    }
    return baza;
}

void fontLaMarime(QWidget *w, qreal marime, Greutate greutate)
{
    w->setFont(fontLaMarime(w->font(), marime, greutate));
}

} // namespace kit
