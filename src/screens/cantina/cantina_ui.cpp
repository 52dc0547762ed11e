#include "screens/cantina/cantina_ui.h"

#include "screens/cadre/cadre_ui.h"
#include "screens/cadre_la_clase/corespondenta_comun.h"
#include "widgets/pagina_in_lucru.h"
#include "widgets/pictograme.h"
#include "widgets/snack_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cantina_ui {

void snack(QWidget *host, const QString &text, const QColor &fond)
{
    kit::snack(host, text, fond);
}

PauzaCautare::PauzaCautare(QWidget *owner, int ms, std::function<void()> cauta)
    : QObject(owner), m_timer(new QTimer(this)), m_cauta(std::move(cauta))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(ms);
    connect(m_timer, &QTimer::timeout, this, [this] { m_cauta(); });
    owner->installEventFilter(this);
}

void PauzaCautare::reporneste()
{
    m_timer->start();
}

void PauzaCautare::anuleaza()
{
    m_timer->stop();
}

bool PauzaCautare::inAsteptare() const
{
    return m_timer->isActive();
}

bool PauzaCautare::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
        m_timer->stop();
    return QObject::eventFilter(watched, event);
}

PanouModal::PanouModal(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    setStyleSheet(u"cantina_ui--PanouModal{background:white;}"_s);
}

namespace {

// The grip along a panel's top edge: dragging it moves the panel's top.
class ManerPanouCantina final : public QWidget
{
public:
    explicit ManerPanouCantina(PanouModal *panou) : QWidget(panou), m_panou(panou)
    {
        setObjectName(u"manerPanou"_s);
        setCursor(Qt::SizeVerCursor);
        setFixedHeight(14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xBD, 0xBD, 0xBD));
        p.drawRoundedRect(QRectF(width() / 2.0 - 20, 5, 40, 4), 2, 2);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (event->buttons() & Qt::LeftButton) {
            const int jos = m_panou->geometry().bottom();
            m_panou->setInaltime(jos - event->globalPosition().toPoint().y());
        }
    }

private:
    PanouModal *m_panou;
};

} // namespace

void PanouModal::setInaltimi(int procent, int procentMax)
{
    m_procent = procent;
    m_procentMax = std::max(procent, procentMax);
    if (m_procentMax > m_procent && !m_maner) {
        m_maner = new ManerPanouCantina(this);
        m_maner->raise();
    }
}

int PanouModal::inaltimeMaxima() const
{
    QWidget *fereastra = parentWidget() ? parentWidget()->window() : nullptr;
    return fereastra ? fereastra->geometry().height() * m_procentMax / 100 : height();
}

void PanouModal::setInaltime(int inaltime)
{
    QWidget *fereastra = parentWidget() ? parentWidget()->window() : nullptr;
    if (!fereastra)
        return;
    const QRect r = fereastra->geometry();
    const int h = std::clamp(inaltime, r.height() * m_procent / 100, r.height() * m_procentMax / 100);
    setGeometry(r.x(), r.y() + r.height() - h, r.width(), h);
}

void PanouModal::showEvent(QShowEvent *event)
{
    setInaltime(0);
    QDialog::showEvent(event);
}

void PanouModal::resizeEvent(QResizeEvent *event)
{
    if (m_maner) {
        m_maner->setGeometry(0, 0, width(), m_maner->height());
        m_maner->raise();
    }
    QDialog::resizeEvent(event);
}

QProgressBar *progres(QWidget *parent, const QString &nume)
{
    auto *p = new QProgressBar(parent);
    p->setObjectName(nume);
    p->setRange(0, 0);
    p->setTextVisible(false);
    p->setFixedHeight(4);
    p->hide();
    return p;
}

QFrame *despartitor(QWidget *parent)
{
    auto *linie = new QFrame(parent);
    linie->setFrameShape(QFrame::HLine);
    linie->setStyleSheet(u"color:#E0E0E0;"_s);
    return linie;
}

QVBoxLayout *coloanaDerulanta(QWidget *parent, QVBoxLayout *into)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    auto *l = new QVBoxLayout(continut);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *randuri = new QVBoxLayout;
    randuri->setSpacing(0);
    l->addLayout(randuri);
    l->addStretch(1);
    scroll->setWidget(continut);
    into->addWidget(scroll, 1);
    return randuri;
}

QLabel *indiciuGol(const QString &text, QWidget *parent, const QString &nume)
{
    return cadre_ui::textSimplu(text, parent, u"color:#757575;"_s, nume);
}

QToolButton *butonRand(QWidget *rand, QHBoxLayout *layout, const QString &nume, const QString &icon, const QColor &culoare,
                       const QString &tooltip)
{
    auto *b = new QToolButton(rand);
    b->setObjectName(nume);
    b->setAutoRaise(true);
    b->setToolTip(tooltip);
    b->setIcon(kit::pictograma(icon, culoare, 20));
    layout->addWidget(b);
    return b;
}

void deschideForm(std::function<QWidget *(QWidget *parent)> build, QObject *context, std::function<void()> reincarca)
{
    cadre_ui::deschide(std::move(build), context, [reincarca = std::move(reincarca)](const std::optional<QVariant> &rezultat) {
        if (rezultat && rezultat->toBool())
            reincarca();
    });
}

void indiciuListaGoala(QVBoxLayout *lista, QWidget *parent, const QString &text, const QString &nume)
{
    QLabel *gol = indiciuGol(text, parent, nume);
    gol->setContentsMargins(16, 24, 16, 16);
    gol->setAlignment(Qt::AlignCenter);
    lista->addWidget(gol);
}

QWidget *paginaSeIncarca(QWidget *parent)
{
    auto *pagina = new QWidget(parent);
    auto *l = new QVBoxLayout(pagina);
    auto *roata = new QProgressBar(pagina);
    roata->setObjectName(u"seIncarca"_s);
    roata->setRange(0, 0);
    roata->setTextVisible(false);
    roata->setMaximumWidth(200);
    l->addWidget(roata, 0, Qt::AlignCenter);
    return pagina;
}

QLineEdit *campEtichetat(QVBoxLayout *into, QWidget *parent, const QString &eticheta, const QString &nume,
                         const QString &text)
{
    into->addWidget(cadre_ui::textSimplu(eticheta, parent, u"color:#424242;"_s));
    auto *camp = new QLineEdit(text, parent);
    camp->setObjectName(nume);
    into->addWidget(camp);
    return camp;
}

corespondenta_ui::DialogSimplu *dialogEditare(const QString &nume, const QString &titlu, QWidget *parent)
{
    auto *d = new corespondenta_ui::DialogSimplu(nume, titlu, parent, 420);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->buton(u"Anulează"_s, u"anuleaza"_s, QDialog::Rejected);
    d->buton(u"Salvează"_s, u"salveaza"_s, QDialog::Accepted, true);
    return d;
}

QWidget *paginaInLucru(const QString &titlu, QWidget *parent)
{
    return new kit::PaginaInLucru(titlu, kit::PaginaInLucru::mesajModul(titlu), kit::PaginaInLucru::Bara::Ecran, parent);
}

} // namespace cantina_ui
