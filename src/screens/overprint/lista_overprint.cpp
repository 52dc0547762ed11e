#include "screens/overprint/lista_overprint.h"

#include "widgets/card_clic.h"
#include "widgets/pictograme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

enum class PaginaListaOverprint { Incarcare, Eroare, Lista, Gol };

} // namespace

CorpListaOverprint::CorpListaOverprint(const QString &numeEroare, const QString &textGol, const QString &numeGol,
                                       QWidget *parent)
    : QStackedWidget(parent)
{
    auto *inc = new QWidget(this);
    auto *il = new QVBoxLayout(inc);
    auto *bar = new QProgressBar(inc);
    bar->setRange(0, 0);
    bar->setMaximumWidth(200);
    il->addWidget(bar, 0, Qt::AlignCenter);
    addWidget(inc);
    m_eroare = new QLabel(this);
    m_eroare->setObjectName(numeEroare);
    m_eroare->setTextFormat(Qt::PlainText);
    m_eroare->setWordWrap(true);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setStyleSheet(u"color: #B71C1C;"_s);
    addWidget(m_eroare);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *lista = new QWidget(scroll);
    m_lista = new QVBoxLayout(lista);
    m_lista->setContentsMargins(12, 8, 12, 8);
    scroll->setWidget(lista);
    addWidget(scroll);
    auto *gol = new QLabel(textGol, this);
    gol->setObjectName(numeGol);
    gol->setAlignment(Qt::AlignCenter);
    gol->setStyleSheet(u"color: grey;"_s);
    addWidget(gol);
}

void CorpListaOverprint::arata(bool incarca, const QString &eroare, const QList<QJsonObject> &randuri, const Card &card)
{
    kit::goleste(m_lista);
    if (incarca) {
        setCurrentIndex(static_cast<int>(PaginaListaOverprint::Incarcare));
        return;
    }
    if (!eroare.isEmpty()) {
        m_eroare->setText(eroare);
        setCurrentIndex(static_cast<int>(PaginaListaOverprint::Eroare));
        return;
    }
    if (randuri.isEmpty()) {
        setCurrentIndex(static_cast<int>(PaginaListaOverprint::Gol));
        return;
    }
    QWidget *parinte = m_lista->parentWidget();
    for (const QJsonObject &r : randuri)
        m_lista->addWidget(card(r, parinte));
    m_lista->addStretch(1);
    setCurrentIndex(static_cast<int>(PaginaListaOverprint::Lista));
}

FiltruSesiuniOverprint::FiltruSesiuniOverprint(const QString &nume, QWidget *parent) : QWidget(parent)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *cal = new QLabel(this);
    cal->setPixmap(kit::pixmapPictograma(u"calendar_month"_s, Qt::gray, 18));
    l->addWidget(cal);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(nume);
    m_combo->setPlaceholderText(u"Sesiunea"_s);
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        Q_EMIT aleasa(index <= 0 ? std::nullopt : std::optional<QString>(m_combo->itemText(index)));
    });
    l->addWidget(m_combo);
}

void FiltruSesiuniOverprint::seteaza(const QStringList &sesiuni, const std::optional<QString> &aleasa)
{
    setVisible(!sesiuni.isEmpty());
    m_combo->clear();
    m_combo->addItem(u"Toate sesiunile"_s);
    m_combo->addItems(sesiuni);
    m_combo->setCurrentIndex(aleasa ? static_cast<int>(sesiuni.indexOf(*aleasa)) + 1 : 0);
}
