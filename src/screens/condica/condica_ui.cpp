#include "screens/condica/condica_ui.h"

#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QAbstractButton>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace condica_ui {

namespace {

class InelProgresCd final : public QWidget
{
public:
    InelProgresCd(int diametru, QColor culoare, QWidget *parent) : QWidget(parent), m_culoare(std::move(culoare))
    {
        setObjectName(QStringLiteral("inelProgres"));
        setFixedSize(diametru, diametru);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer.setInterval(40);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_unghi = (m_unghi + 24) % 360;
            update();
        });
        m_timer.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal gros = qMax(2.0, width() / 8.0);
        p.setPen(QPen(m_culoare, gros, Qt::SolidLine, Qt::RoundCap));
        const QRectF r = QRectF(rect()).adjusted(gros, gros, -gros, -gros);
        p.drawArc(r, -m_unghi * 16, 270 * 16);
    }

private:
    QColor m_culoare;
    QTimer m_timer;
    int m_unghi = 0;
};

} // namespace

QWidget *inelProgres(int diametru, const QColor &culoare, QWidget *parent)
{
    return new InelProgresCd(diametru, culoare, parent);
}

void inelInButon(QAbstractButton *buton, bool activ, int diametru, const QColor &culoare)
{
    auto *inel = buton->findChild<QWidget *>(QStringLiteral("inelProgres"), Qt::FindDirectChildrenOnly);
    if (activ == (inel != nullptr))
        return;
    if (!activ) {
        delete inel;
        buton->setIcon(buton->property("iconCd").value<QIcon>());
        return;
    }
    buton->setProperty("iconCd", QVariant::fromValue(buton->icon()));
    // A blank icon keeps the text where it was.
    QPixmap gol(buton->iconSize());
    gol.fill(Qt::transparent);
    buton->setIcon(QIcon(gol));
    inel = new InelProgresCd(diametru, culoare, buton);
    const int y = (buton->height() - diametru) / 2;
    inel->move(buton->text().isEmpty() ? (buton->width() - diametru) / 2 : qMax(6, y + 4), y);
    inel->show();
}

LimiteData limite()
{
    return LimiteData(QDate(2023, 1, 1), QDate(2030, 1, 1));
}

QVBoxLayout *formDerulat(QDialog *dialog, QVBoxLayout **root, QWidget **pagina)
{
    *root = new QVBoxLayout(dialog);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(*pagina);
    scroll->setWidget(*pagina);
    (*root)->addWidget(scroll, 1);
    return l;
}


QVBoxLayout *paginaLista(QStackedWidget *stiva)
{
    auto *pagina = new QWidget(stiva);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    stiva->addWidget(pagina);
    return catalog_ordine_ui::paginaDerulata(l, pagina, 12);
}

ButoaneSalvare butoaneSalvare(QDialog *dialog, const QString &textRenunta, const QString &numeRenunta)
{
    ButoaneSalvare b;
    b.rand = new QHBoxLayout;
    b.rand->addStretch(1);
    b.renunta = new QPushButton(textRenunta, dialog);
    b.renunta->setObjectName(numeRenunta);
    QObject::connect(b.renunta, &QPushButton::clicked, dialog, &QDialog::reject);
    b.rand->addWidget(b.renunta);
    b.salveaza = new QPushButton(kit::pictograma(QStringLiteral("save"), Qt::white, 18), QStringLiteral("Salvează"), dialog);
    b.salveaza->setObjectName(QStringLiteral("salveaza"));
    kit::varianta(b.salveaza, kit::Varianta::plin);
    b.rand->addWidget(b.salveaza);
    return b;
}

void arataSalvare(const ButoaneSalvare &butoane, bool salvare)
{
    butoane.renunta->setEnabled(!salvare);
    butoane.salveaza->setEnabled(!salvare);
    butoane.salveaza->setText(salvare ? QStringLiteral("Se salvează...") : QStringLiteral("Salvează"));
}

} // namespace condica_ui
