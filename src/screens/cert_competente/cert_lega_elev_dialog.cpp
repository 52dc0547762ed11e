#include "screens/cert_competente/cert_lega_elev_dialog.h"

#include "core/api_service.h"
#include "core/cert_competente/cert_lista.h"
#include "widgets/card_clic.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

enum class ZonaLegaElev { Cautare, Gol, Lista };

} // namespace

CertLegaElevDialog::CertLegaElevDialog(const QJsonObject &certificat, QString subtip, QWidget *parent)
    : QDialog(parent), m_subtip(std::move(subtip))
{
    setObjectName(u"dialogLegaElev"_s);
    setWindowTitle(u"Leagă elevul: "_s + cert_lista::valoare(certificat, u"nume"_s) + u' '
                   + cert_lista::valoare(certificat, u"prenume"_s));
    setFixedWidth(520);
    auto *l = new QVBoxLayout(this);
    auto *rand = new QHBoxLayout;
    auto *eticheta = new QLabel(u"Caută în baza proprie (nume / CNP)"_s, this);
    l->addWidget(eticheta);
    m_cautare = new QLineEdit(QString(cert_lista::valoare(certificat, u"nume"_s) + u' '
                                      + cert_lista::valoare(certificat, u"prenume"_s))
                                  .trimmed(),
                              this);
    m_cautare->setObjectName(u"cautaElev"_s);
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] { cauta(); });
    rand->addWidget(m_cautare, 1);
    auto *buton = new QPushButton(u"Caută"_s, this);
    buton->setObjectName(u"butonCauta"_s);
    buton->setAutoDefault(false);
    connect(buton, &QPushButton::clicked, this, [this] { cauta(); });
    rand->addWidget(buton);
    l->addLayout(rand);

    m_zona = new QStackedWidget(this);
    m_zona->setFixedHeight(300);
    m_zona->addWidget(kit::paginaIncarcare(m_zona));
    auto *gol = new QLabel(u"Niciun rezultat. Caută după nume sau CNP."_s, m_zona);
    gol->setObjectName(u"faraRezultate"_s);
    gol->setAlignment(Qt::AlignCenter);
    gol->setStyleSheet(u"color: grey;"_s);
    m_zona->addWidget(gol);
    auto *scroll = new QScrollArea(m_zona);
    scroll->setWidgetResizable(true);
    auto *continut = new QWidget(scroll);
    m_lista = new QVBoxLayout(continut);
    m_lista->setContentsMargins(4, 4, 4, 4);
    scroll->setWidget(continut);
    m_zona->addWidget(scroll);
    l->addWidget(m_zona);

    auto *butoane = new QDialogButtonBox(this);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setAutoDefault(false);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(butoane);
    _rezultate();
}

void CertLegaElevDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_primaProgramata)
        return;
    m_primaProgramata = true;
    QTimer::singleShot(0, this, [this] { cauta(); });
}

QCoro::Task<> CertLegaElevDialog::cauta()
{
    const QString text = m_cautare->text().trimmed();
    if (text.size() < 2)
        co_return;
    QPointer<CertLegaElevDialog> self(this);
    const int cerere = ++m_cerere;
    m_cauta = true;
    _rezultate();
    QList<QJsonObject> elevi;
    try {
        elevi = co_await ApiService::instance().certLingCautaElev(text, m_subtip);
    } catch (...) {
        // A failed search shows no results and no message.
    }
    if (!self || cerere != m_cerere)
        co_return;
    m_elevi = std::move(elevi);
    m_cauta = false;
    _rezultate();
}

void CertLegaElevDialog::_rezultate()
{
    kit::goleste(m_lista);
    if (m_cauta) {
        m_zona->setCurrentIndex(static_cast<int>(ZonaLegaElev::Cautare));
        return;
    }
    if (m_elevi.isEmpty()) {
        m_zona->setCurrentIndex(static_cast<int>(ZonaLegaElev::Gol));
        return;
    }
    QWidget *parinte = m_lista->parentWidget();
    for (const QJsonObject &elev : m_elevi) {
        auto *card = new kit::CardClic(parinte);
        card->setObjectName(u"elevGasit"_s);
        card->setCursor(Qt::PointingHandCursor);
        auto *cl = new QHBoxLayout(card);
        auto *texte = new QVBoxLayout;
        auto *nume = new QLabel(cert_lista::valoare(elev, u"nume_complet"_s), card);
        nume->setTextFormat(Qt::PlainText);
        nume->setStyleSheet(u"font-weight: 600;"_s);
        auto *detalii = new QLabel(u"CNP "_s + cert_lista::valoare(elev, u"cnp"_s) + u" · clasa "_s
                                       + cert_lista::valoare(elev, u"clasa"_s),
                                   card);
        detalii->setTextFormat(Qt::PlainText);
        detalii->setStyleSheet(u"color: #616161;"_s);
        texte->addWidget(nume);
        texte->addWidget(detalii);
        cl->addLayout(texte, 1);
        auto *icon = new QLabel(card);
        icon->setPixmap(kit::pixmapPictograma(u"link"_s, QColor(0xFF1565C0), 22));
        cl->addWidget(icon);
        card->onClick = [this, elev] {
            m_ales = elev;
            accept();
        };
        m_lista->addWidget(card);
    }
    m_lista->addStretch(1);
    m_zona->setCurrentIndex(static_cast<int>(ZonaLegaElev::Lista));
}
