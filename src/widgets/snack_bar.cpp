#include "widgets/snack_bar.h"

#include "core/router.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/folder_in_words.h"
#include "widgets/tema.h"


#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// What a message must leave in view: a control (a button, a field, a drop-down; tiles as
// tall as a card do not count) and a coloured note's text (not a panel the size of the page).
bool deOcolit(QWidget *w, QWidget *host, bool doarButoane)
{
    if (qobject_cast<QAbstractButton *>(w))
        return w->height() <= 80;
    if (doarButoane)
        return false;
    if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w))
        return w->height() <= 80;
    return kit::esteNota(w) && w->height() <= host->height() / 3;
}

// Lifted above any control or note it would cover along the bottom (a form's "Salvează", a
// FAB, a drop-down, a warning box), as long as it stays in the screen's lower half; where the
// lower half has no free place (a form of fields to the bottom) it stands above the buttons
// alone, over a field rather than over "Salvează"; with no place for that either it keeps its
// own place at the bottom rather than cover a control higher up.
bool ocolesteControale(SnackBar *bara, QWidget *host, bool doarButoane)
{
    const QPoint inceput = bara->pos();
    for (int pas = 0;; ++pas) {
        const QRect eu = bara->geometry();
        int sus = eu.top();
        for (QWidget *b : host->findChildren<QWidget *>()) {
            if (b->isWindow() || !b->isVisible() || bara->isAncestorOf(b) || b == bara || b->window() != host->window()
                || !deOcolit(b, host, doarButoane))
                continue;
            const QRect r(b->mapTo(host, QPoint(0, 0)), b->size());
            if (r.intersects(eu))
                sus = std::min(sus, r.top() - eu.height() - 8);
        }
        if (sus == eu.top())
            return true;
        if (sus < host->height() / 2 || pas == 6) {
            bara->move(inceput);
            return false;
        }
        bara->move(bara->x(), sus);
    }
}

// The layout that lays out the host's content, the one that gives up a band at its bottom; a
// stack of pages lays each one over its whole rect whatever its margins: the page shown gives it.
QLayout *stratGazda(QWidget *host)
{
    QLayout *strat = host->layout();
    if (auto *fereastra = qobject_cast<QMainWindow *>(host))
        strat = fereastra->centralWidget() ? fereastra->centralWidget()->layout() : nullptr;
    for (int adancime = 0; adancime < 4; ++adancime) {
        auto *stiva = qobject_cast<QStackedLayout *>(strat);
        if (!stiva)
            return strat;
        strat = stiva->currentWidget() ? stiva->currentWidget()->layout() : nullptr;
    }
    return nullptr;
}

// The band a message holds on a layout, kept on the layout itself: a newer message in its
// place, or one that grows, changes the band rather than add to it.
constexpr const char *kBanda = "kitBandaSnack";

void puneBanda(QLayout *strat, int banda)
{
    const int avea = strat->property(kBanda).toInt();
    if (avea == banda)
        return;
    QMargins m = strat->contentsMargins();
    m.setBottom(m.bottom() - avea + banda);
    strat->setContentsMargins(m);
    strat->setProperty(kBanda, banda);
}

void ocolesteButoanele(SnackBar *bara, QWidget *host)
{
    if (!ocolesteControale(bara, host, false))
        ocolesteControale(bara, host, true);
}



// Hides its message when the message's screen goes: the screen is hidden (another page
// over it), a tab of it is left, or, for a message on the window itself, a second page
// change comes (the first is the one that may come with it: a save that goes back to
// its list). While it shows, it also takes its place again as soon as a control of its
// screen is shown, moved or resized (a list that reloads shows its button after the message):
// a timer alone lags behind on a busy machine.
class UrmaritorSnack final : public QObject
{
public:
    UrmaritorSnack(SnackBar *bara, QWidget *host, std::function<void()> laLoc)
        : QObject(bara), m_bara(bara), m_host(host), m_laLoc(std::move(laLoc))
    {
        host->installEventFilter(this);
        qApp->installEventFilter(this);
        for (QTabWidget *taburi : host->findChildren<QTabWidget *>())
            connect(taburi, &QTabWidget::currentChanged, bara, &QWidget::hide);
        for (QTabBar *taburi : host->findChildren<QTabBar *>())
            connect(taburi, &QTabBar::currentChanged, bara, &QWidget::hide);
        if (host->isWindow())
            connect(&routerProvider(), &Router::changed, this, [this] {
                if (++m_schimbari > 1)
                    m_bara->hide();
            });
    }

protected:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        const QEvent::Type tip = event->type();
        if (obj == m_host && tip == QEvent::Hide)
            m_bara->hide();
        else if ((tip == QEvent::Show || tip == QEvent::Move || tip == QEvent::Resize) && !m_programat
                 && m_bara->isVisible() && obj->isWidgetType() && obj != m_bara) {
            auto *w = static_cast<QWidget *>(obj);
            if (m_host->isAncestorOf(w) && !m_bara->isAncestorOf(w)) {
                m_programat = true;
                QTimer::singleShot(0, this, [this] {
                    m_programat = false;
                    m_laLoc();
                });
            }
        }
        return false;
    }

private:
    SnackBar *m_bara;
    QWidget *m_host;
    std::function<void()> m_laLoc;
    int m_schimbari = 0;
    bool m_programat = false;
};

} // namespace

SnackBar::SnackBar(QWidget *host, const QString &text, const QColor &fond, const Actiune &actiune, int ms)
    : QLabel(host), m_actiune(actiune.laApasare)
{
    setObjectName(u"snack"_s);
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    const QColor culoare = fond.isValid() ? fond : QColor(0x32, 0x32, 0x32);
    setStyleSheet(u"background:%1;color:white;padding:12px 16px;border-radius:4px;"_s.arg(culoare.name()));
    if (!actiune.text.isEmpty()) {
        m_buton = new QPushButton(actiune.text, this);
        m_buton->setObjectName(u"actiuneSnack"_s);
        m_buton->setCursor(Qt::PointingHandCursor);
        m_buton->setStyleSheet(u"QPushButton{background:transparent;color:%1;font-weight:bold;min-width:0;"
                               u"min-height:0;padding:6px 10px;border:none;border-radius:4px;}"
                               u"QPushButton:hover{background:rgba(255,255,255,0.15);}"_s
                                   .arg(actiune.culoare.isValid() ? actiune.culoare.name() : u"white"_s));
        m_buton->adjustSize();
        setContentsMargins(0, 0, m_buton->width() + 8, 0);
        connect(m_buton, &QPushButton::clicked, this, [this] {
            // The handler may open a file or a screen; the bar goes either way.
            const std::function<void()> fn = m_actiune;
            hide();
            deleteLater();
            if (fn)
                fn();
        });
    }
    const int latime = std::min(host->width() - 32, 560);
    setFixedWidth(std::max(latime, 200));
    // The sheet's padding counts only once it is applied.
    ensurePolished();
    if (m_buton)
        setMinimumHeight(m_buton->height() + 8);
    adjustSize();
    const auto laLoc = [this, host] {
        // In its band (8 px from the bottom) or, with none, 16 px from the bottom.
        move((host->width() - width()) / 2, host->height() - height() - (m_strat ? 8 : 16));
        ocolesteButoanele(this, host);
    };
    laLoc();
    // A screen often shows its button again, or lays it out, after the message (a save that
    // ends, a list that reloads): the place follows while the message is up.
    auto *urmarire = new QTimer(this);
    urmarire->setInterval(200);
    connect(urmarire, &QTimer::timeout, this, laLoc);
    urmarire->start();
    // One message at a time in a window: a newer one takes the place of those still shown,
    // which would otherwise show around its edges or over it.
    for (SnackBar *alta : host->window()->findChildren<SnackBar *>())
        if (alta != this)
            alta->hide();
    new UrmaritorSnack(this, host, laLoc);
    show();
    raise();
    // Shown, it holds its band (when the screen has one to give): its place is in it.
    laLoc();
    if (ms > kPersistent)
        QTimer::singleShot(ms, this, &QObject::deleteLater);
}

SnackBar::~SnackBar()
{
    _elibereazaBanda();
}

void SnackBar::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    _aseaza();
    if (m_strat && isVisible())
        _rezervaBanda();
}

void SnackBar::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    _rezervaBanda();
}

void SnackBar::hideEvent(QHideEvent *event)
{
    QLabel::hideEvent(event);
    _elibereazaBanda();
}

void SnackBar::_rezervaBanda()
{
    QWidget *host = parentWidget();
    QLayout *strat = host ? stratGazda(host) : nullptr;
    if (!strat || !strat->parentWidget())
        return;
    // 8 px above and below the message; the content keeps at least the room it needs, or
    // the band is not taken (the message then stands above the bottom buttons instead).
    const int banda = height() + 16;
    QWidget *locul = strat->parentWidget();
    const int avea = strat->property(kBanda).toInt();
    const int minim = strat->hasHeightForWidth() ? strat->minimumHeightForWidth(locul->width())
                                                 : strat->minimumSize().height();
    if (minim - avea + banda > locul->height()) {
        if (m_strat)
            _elibereazaBanda();
        return;
    }
    puneBanda(strat, banda);
    m_strat = strat;
    // Laid out now, so that the place is taken in the same turn as the message shows.
    strat->activate();
}

void SnackBar::_elibereazaBanda()
{
    if (m_strat) {
        puneBanda(m_strat, 0);
        m_strat = nullptr;
    }
}

void SnackBar::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        hide();
        deleteLater();
    }
}

void SnackBar::adaugaInchidere()
{
    if (m_inchide)
        return;
    m_inchide = new QPushButton(u"✕"_s, this);
    m_inchide->setObjectName(u"inchideSnack"_s);
    m_inchide->setToolTip(u"Închide"_s);
    m_inchide->setCursor(Qt::PointingHandCursor);
    m_inchide->setStyleSheet(m_buton ? m_buton->styleSheet()
                                     : u"QPushButton{background:transparent;color:white;font-weight:bold;min-width:0;"
                                       u"min-height:0;padding:6px 10px;border:none;border-radius:4px;}"
                                       u"QPushButton:hover{background:rgba(255,255,255,0.15);}"_s);
    m_inchide->adjustSize();
    connect(m_inchide, &QPushButton::clicked, this, [this] {
        hide();
        deleteLater();
    });
    setContentsMargins(0, 0, m_inchide->width() + (m_buton ? m_buton->width() + 4 : 0) + 8, 0);
    setMinimumHeight(std::max(minimumHeight(), m_inchide->height() + 8));
    adjustSize();
    m_inchide->show();
    _aseaza();
}

void SnackBar::_aseaza()
{
    int dreapta = width() - 8;
    if (m_inchide) {
        m_inchide->move(dreapta - m_inchide->width(), (height() - m_inchide->height()) / 2);
        dreapta -= m_inchide->width() + 4;
    }
    if (m_buton)
        m_buton->move(dreapta - m_buton->width(), (height() - m_buton->height()) / 2);
}

SnackBar *snack(QWidget *host, const QString &text, const QColor &fond, int ms)
{
    return host ? new SnackBar(host, text, fond, {}, ms) : nullptr;
}

SnackBar *snack(QWidget *host, const QString &text, const SnackBar::Actiune &actiune, const QColor &fond, int ms)
{
    return host ? new SnackBar(host, text, fond, actiune, ms) : nullptr;
}

SnackBar *snackCuInchidere(QWidget *host, const QString &text, const QColor &fond, int ms)
{
    SnackBar *bara = snack(host, text, SnackBar::Actiune{u"✕"_s, {}}, fond, ms);
    if (bara) {
        bara->buton()->setObjectName(u"inchideSnack"_s);
        bara->buton()->setToolTip(u"Închide"_s);
    }
    return bara;
}

SnackBar *snackCuInchidere(QWidget *host, const QString &text, const SnackBar::Actiune &actiune, const QColor &fond,
                           int ms)
{
    SnackBar *bara = snack(host, text, actiune, fond, ms);
    if (bara)
        bara->adaugaInchidere();
    return bara;
}

SnackBar::Actiune actiuneArataInFolder(QWidget *host, const QString &cale)
{
    return actiuneArataInFolder(host, cale, u"Arată în folder"_s);
}

SnackBar::Actiune actiuneArataInFolder(QWidget *host, const QString &cale, const QString &eticheta)
{
    return {eticheta, [gazda = QPointer(host), cale] {
                if (!platform::showInFolder(cale) && gazda && gazda->isVisible())
                    snack(gazda, u"Folderul nu a putut fi deschis: "_s + platform::nativeFolderPath(cale));
            }};
}

SnackBar::Actiune actiuneDeschide(QWidget *host, const QString &cale)
{
    return {u"Deschide"_s, [gazda = QPointer(host), cale] {
                if (!platform::openFileWithDefaultHandler(cale) && gazda && gazda->isVisible())
                    snack(gazda, platform::notOpenedMessage(cale), actiuneArataInFolder(gazda, cale));
            }};
}

SnackBar *anuntaSalvat(QWidget *host, const QString &cale, const AnuntFisier &anunt)
{
    const QString text = anunt.text.isEmpty() ? platform::savedFileMessage(cale) : anunt.text;
    if (!anunt.deschide)
        return snack(host, text, anunt.fond, anunt.ms);
    return snack(host, text, actiuneDeschide(host, cale), anunt.fond, anunt.ms);
}

bool deschideSiAnunta(QWidget *host, const QString &cale, const AnuntFisier &anunt)
{
    const QPointer<QWidget> gazda(host);
    const auto arata = [&gazda, &cale, &anunt](const QString &text, const QColor &fond, bool ok) {
        if (!gazda || !gazda->isVisible())
            return;
        if (anunt.inBanda)
            anunt.inBanda(text, ok);
        else
            snack(gazda, text, actiuneArataInFolder(gazda, cale), fond, anunt.ms);
    };
    const QString text = anunt.text.isEmpty() ? platform::savedFileMessage(cale) : anunt.text;
    if (anunt.cand == AnuntFisier::Cand::LaScriere)
        arata(text, anunt.fond, true);
    // The screen may be gone when the handler answers.
    const bool deschis = anunt.deschizator ? anunt.deschizator(cale) : platform::openFileWithDefaultHandler(cale);
    if (!deschis && anunt.spuneNedeschis)
        arata(anunt.nedeschis.isEmpty() ? platform::notOpenedMessage(cale) : anunt.nedeschis,
              anunt.fondNedeschis.isValid() ? anunt.fondNedeschis : QColor(0xE6, 0x51, 0x00), false);
    else if (anunt.cand == AnuntFisier::Cand::DupaDeschidere)
        arata(text, anunt.fond, true);
    return deschis;
}

} // namespace kit
