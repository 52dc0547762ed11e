/*
 * Searches the unit's pupils and lets the user pick the one a certificate belongs to. Every search
 * goes through cauta, which numbers its request, shows the waiting page and stores the reply;
 * _rezultate then chooses the page from m_cauta and m_elevi. A tapped row is looked up in m_elevi
 * by its index, kept in m_ales, and the dialog is accepted. The caller reads ales() afterwards;
 * nothing is linked here.
 */
#include "screens/cert_competente/cert_lega_elev_dialog.h"

#include "core/api_service.h"
#include "core/cert_competente/cert_lista.h"
#include "widgets/dialog_simplu.h"
#include "widgets/lista_carduri.h"
#include "widgets/mesaj_centrat.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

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

// The values are page indexes in m_zona, so their order must match the order of the addWidget
// calls in the constructor.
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
    l->addWidget(kit::titluInDialog(windowTitle(), this));
    auto *rand = new QHBoxLayout;
    auto *eticheta = new QLabel(u"Caută în baza proprie (nume / CNP)"_s, this);
    l->addWidget(eticheta);
    // The search starts from the certificate's own name. Trimming removes the joining space when
    // one of the two parts is empty.
    m_cautare = new QLineEdit(QString(cert_lista::valoare(certificat, u"nume"_s) + u' '
                                      + cert_lista::valoare(certificat, u"prenume"_s))
                                  .trimmed(),
                              this);
    m_cautare->setObjectName(u"cautaElev"_s);
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] { cauta(); });
    rand->addWidget(m_cautare, 1);
    auto *buton = new QPushButton(u"Caută"_s, this);
    buton->setObjectName(u"butonCauta"_s);
    // Return in the search field also reaches the dialog, which would press an auto-default
    // button. With it off on both buttons, Return runs one search and cannot press "Renunță".
    buton->setAutoDefault(false);
    connect(buton, &QPushButton::clicked, this, [this] { cauta(); });
    rand->addWidget(buton);
    l->addLayout(rand);

    m_zona = new QStackedWidget(this);
    m_zona->setFixedHeight(300);
    m_zona->addWidget(kit::paginaIncarcare(m_zona));
    auto *gol = kit::mesajCentrat(u"Niciun rezultat. Caută după nume sau CNP."_s, u"faraRezultate"_s, m_zona);
    m_zona->addWidget(gol);
    m_lista = new kit::ListaCarduri(m_zona);
    m_lista->setObjectName(u"listaElevi"_s);
    m_lista->setAccessibleName(u"Elevi găsiți"_s);
    // The row number indexes m_elevi directly, which works because _rezultate builds one row per
    // pupil in the same order.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        m_ales = m_elevi.at(rand);
        accept();
    });
    m_zona->addWidget(m_lista);
    l->addWidget(m_zona);

    auto *butoane = kit::subsolDialog(this);
    butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole)->setAutoDefault(false);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(butoane);
    _rezultate();
}

void CertLegaElevDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again keeps its results instead of searching once more.
    if (m_primaProgramata)
        return;
    m_primaProgramata = true;
    // The search waits for the event loop, so the show event finishes first. The timer is tied to
    // this object and is dropped if the dialog is destroyed before then.
    QTimer::singleShot(0, this, [this] { cauta(); });
}

QCoro::Task<> CertLegaElevDialog::cauta()
{
    const QString text = m_cautare->text().trimmed();
    // Too short a text leaves before the counter moves, so a search under way still lands and the
    // present results stay.
    if (text.size() < 2)
        co_return;
    QPointer<CertLegaElevDialog> self(this);
    // Numbers this search so that a late reply can be recognised. If search 1 is still waiting
    // when search 2 starts, m_cerere is 2 and the reply to 1 is dropped below, even if it comes
    // last.
    const int cerere = ++m_cerere;
    m_cauta = true;
    _rezultate();
    QList<QJsonObject> elevi;
    try {
        elevi = co_await ApiService::instance().certLingCautaElev(text, m_subtip);
    } catch (...) {
        // A failed search shows no results and no message.
    }
    // The dialog may have been destroyed during the wait, so self is tested before m_cerere, which
    // is a member.
    if (!self || cerere != m_cerere)
        co_return;
    m_elevi = std::move(elevi);
    m_cauta = false;
    _rezultate();
}

void CertLegaElevDialog::_rezultate()
{
    // A running search wins over old results, so m_elevi may still hold the previous list while
    // the waiting page is shown.
    if (m_cauta) {
        m_zona->setCurrentIndex(static_cast<int>(ZonaLegaElev::Cautare));
        return;
    }
    if (m_elevi.isEmpty()) {
        m_zona->setCurrentIndex(static_cast<int>(ZonaLegaElev::Gol));
        return;
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_elevi.size());
    for (const QJsonObject &elev : std::as_const(m_elevi)) {
        kit::RandCard r;
        r.id = cert_lista::valoare(elev, u"cnp"_s);
        r.titlu = cert_lista::valoare(elev, u"nume_complet"_s);
        r.titluBold = true;
        r.subtitlu = u"CNP "_s + cert_lista::valoare(elev, u"cnp"_s) + u" · clasa "_s + cert_lista::valoare(elev, u"clasa"_s);
        r.culoareSubtitlu = QColor(0xFF616161);
        r.actiuni = {{u"leaga"_s, u"link"_s, u"Leagă"_s, QColor(0xFF1565C0), true}};
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    m_zona->setCurrentIndex(static_cast<int>(ZonaLegaElev::Lista));
}
