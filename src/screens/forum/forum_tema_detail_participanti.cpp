#include "screens/forum/forum_tema_detail_screen.h"

#include "foundation/api_errors.h"
#include "core/forum/forum_api_provider.h"
#include "foundation/json_util.h"
#include "screens/forum/forum_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_salvare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QDialog>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// ---- participants

ParticipantiScreen::ParticipantiScreen(int idTema, int idClasa, int anull, QWidget *parent)
    : QWidget(parent), m_idTema(idTema), m_idClasa(idClasa), m_anull(anull)
{
    setObjectName(u"participantiScreen"_s);
    kit::BaraEcran bara = kit::baraEcran(u"Participanți (0)"_s, this, QColor(0x15, 0x65, 0xC0));
    m_titlu = bara.titlu;
    auto *reincarca = kit::butonBaraPictograma(u"refresh"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    reincarca->setText({});
    reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 22));
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    bara.layout->addWidget(reincarca);
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaParticipanti"_s);
    // Clear of the floating button.
    m_lista->setSpatiuFinal(80);
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        if (cheie == u"comuta" && rand >= 0 && rand < m_stare.participanti.size())
            kit::ruleazaFundal(_toggleActiv(m_stare.participanti.at(rand)));
    });
    root->addWidget(m_lista, 1);
    m_adauga = new QPushButton(kit::pictograma(u"person_add"_s, Qt::white, 20), u"Adaugă"_s, this);
    m_adauga->setObjectName(u"adauga"_s);
    kit::varianta(m_adauga, kit::Varianta::plin);
    connect(m_adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaParticipant()); });
    kit::ruleazaFundal(_load());
}

void ParticipantiScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_adauga->adjustSize();
    m_adauga->move(width() - m_adauga->width() - 20, height() - m_adauga->height() - 20);
    m_adauga->raise();
}

QCoro::Task<> ParticipantiScreen::_load()
{
    m_stare.loading = true;
    m_stare.eroare.reset();
    _deseneaza();
    auto sarcina = m_cereri.asteapta(this, forumApiProvider()->getParticipanti(m_idTema), [this](QList<ForumParticipant> lista) {
        m_stare.participanti = std::move(lista);
    }, [this](const QString &mesaj) { m_stare.eroare = mesaj; });
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.loading = false;
    _deseneaza();
}

void ParticipantiScreen::_deseneaza()
{
    m_titlu->setText(u"Participanți ("_s + QString::number(m_stare.participanti.size()) + u")"_s);
    if (m_stare.loading) {
        m_lista->arataIncarcare();
    } else if (m_stare.eroare) {
        m_lista->arataEroare(*m_stare.eroare);
    } else {
        QList<kit::RandCard> randuri;
        for (const ForumParticipant &p : std::as_const(m_stare.participanti)) {
            kit::RandCard r;
            r.id = p.elevCnp;
            r.icon = u"person"_s;
            r.culoareIcon = p.activ ? QColor(0x1B, 0x5E, 0x20) : QColor(0x9E, 0x9E, 0x9E);
            r.fondIcon = p.activ ? QColor(0xC8, 0xE6, 0xC9) : QColor(0xE0, 0xE0, 0xE0);
            r.titlu = p.elevNume;
            r.titluSemiBold = true;
            r.titluTaiat = !p.activ;
            if (!p.activ)
                r.culoareTitlu = QColor(0x9E, 0x9E, 0x9E);
            r.subtitlu = p.activ ? u"Activ"_s : u"Dezactivat"_s;
            r.culoareSubtitlu = p.activ ? QColor(0x2E, 0x7D, 0x32) : QColor(0x9E, 0x9E, 0x9E);
            r.fond = p.activ ? QColor(Qt::white) : QColor(0xEE, 0xEE, 0xEE);
            // The switch at the right: the kit's track and knob, on and green for an active pupil.
            kit::ActiuneRand comuta{u"comuta"_s,
                                    {},
                                    p.activ ? u"Dezactivează"_s : u"Activează"_s,
                                    p.activ ? QColor(0x2E, 0x7D, 0x32) : QColor(0x75, 0x75, 0x75)};
            comuta.forma = kit::ActiuneRand::Forma::Comutator;
            comuta.pornit = p.activ;
            r.actiuni.append(comuta);
            randuri.append(std::move(r));
        }
        m_lista->setRanduri(std::move(randuri));
        m_lista->arataRanduri(u"Nu există participanți"_s);
    }
    m_adauga->raise();
}

QCoro::Task<> ParticipantiScreen::_toggleActiv(ForumParticipant participant)
{
    QPointer<ParticipantiScreen> self(this);
    // The command follows the state as last loaded, not the switch's new position.
    const QString comanda = participant.activ ? u"dezactiveaza"_s : u"activeaza"_s;
    try {
        co_await forumApiProvider()->participantControl(m_idTema, participant.elevCnp, comanda);
        if (!self)
            co_return;
        co_await _load();
    } catch (...) {
        const QString mesaj = mesajEroare(std::current_exception());
        if (self)
            forum_ui::eroare(this, mesaj);
    }
}

QCoro::Task<> ParticipantiScreen::_adaugaParticipant()
{
    QPointer<ParticipantiScreen> self(this);
    QList<QJsonObject> elevi;
    try {
        elevi = co_await forumApiProvider()->getEleviClasa(m_idClasa, m_anull);
    } catch (...) {
        const QString mesaj = mesajEroare(std::current_exception());
        if (self)
            forum_ui::eroare(this, u"Eroare: "_s + mesaj);
        co_return;
    }
    if (!self)
        co_return;
    QList<QJsonObject> ramasi;
    for (const QJsonObject &e : std::as_const(elevi)) {
        const QString cnp = json::text(e, u"cnp");
        const bool deja = std::any_of(m_stare.participanti.begin(), m_stare.participanti.end(),
                                      [&cnp](const ForumParticipant &p) { return p.elevCnp == cnp; });
        if (!deja)
            ramasi.append(e);
    }
    if (ramasi.isEmpty()) {
        kit::snack(this, u"Toți elevii clasei sunt deja adăugați"_s);
        co_return;
    }
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogAdaugaParticipant"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Adaugă participant"_s);
    auto *l = new QVBoxLayout(dialog);
    auto *lista = new QListWidget(dialog);
    lista->setObjectName(u"eleviClasa"_s);
    for (const QJsonObject &e : std::as_const(ramasi)) {
        const QString nume = json::text(e, u"nume");
        lista->addItem(nume.isEmpty() ? u"—"_s : nume);
    }
    l->addWidget(lista);
    QLabel *eroare = kit::eroareSalvare(dialog);
    l->addWidget(eroare);
    // The pupil is added with the picker open: a refusal stays in it, under the list.
    const int idTema = m_idTema;
    const auto adauga = [dialog, lista, eroare, ramasi, idTema](QListWidgetItem *item) {
        const int rand = lista->row(item);
        if (rand < 0 || rand >= ramasi.size())
            return;
        const QString cnp = json::text(ramasi.at(rand), u"cnp");
        const QString nume = json::text(ramasi.at(rand), u"nume");
        kit::ruleazaFundal(kit::salveazaDeschis(dialog, lista, eroare, [idTema, cnp, nume]() -> QCoro::Task<> {
            co_await forumApiProvider()->adaugaParticipant(idTema, cnp, nume);
        }));
    };
    connect(lista, &QListWidget::itemClicked, dialog, adauga);
    connect(lista, &QListWidget::itemActivated, dialog, adauga);   // Enter on a row
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    co_await _load();
    if (self)
        forum_ui::succes(this, u"Participant adăugat"_s);
}

// ---- the image viewer

ImageViewerScreen::ImageViewerScreen(QString url, QString titlu, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"imageViewerScreen"_s);
    setStyleSheet(u"#imageViewerScreen{background:black;}"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::BaraEcran bara = kit::baraEcran({}, this, QColor(0, 0, 0, 222), 13, false);
    bara.titlu->setWordWrap(false);
    bara.titlu->setTextFormat(Qt::PlainText);
    bara.titlu->setText(bara.titlu->fontMetrics().elidedText(titlu, Qt::ElideRight, 600));
    bara.titlu->setToolTip(kit::tooltipSimplu(titlu));
    auto *root = kit::coloanaCuBara(this, bara.bara);
    m_vedere = new QWidget(this);
    m_vedere->setObjectName(u"vedereImagine"_s);
    m_vedere->setMouseTracking(false);
    m_vedere->installEventFilter(this);
    m_vedere->setAttribute(Qt::WA_AcceptTouchEvents);
    root->addWidget(m_vedere, 1);
    m_imagine = new forum_ui::ImagineForum(url, false, m_vedere);
    m_imagine->setStyleSheet(u"color:white;"_s);
    m_imagine->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animCtrl = new QVariantAnimation(this);
    m_animCtrl->setDuration(TransformareZoom::kDurataAnimatieMs);
    m_animCtrl->setStartValue(0.0);
    m_animCtrl->setEndValue(1.0);
    m_animCtrl->setEasingCurve(QEasingCurve::OutCubic);
}

ImageViewerScreen::~ImageViewerScreen()
{
    m_animCtrl->stop();
}

bool ImageViewerScreen::animatieInCurs() const
{
    return m_animCtrl->state() == QAbstractAnimation::Running;
}

void ImageViewerScreen::_aplica(const TransformareZoom &t)
{
    m_transformare = t;
    const QSize marime = m_vedere->size();
    m_imagine->setGeometry(QRect(t.translatie().toPoint(),
                                 QSize(qRound(marime.width() * t.scala()), qRound(marime.height() * t.scala()))));
}

void ImageViewerScreen::_onDoubleTap()
{
    const TransformareZoom de = m_transformare;
    const TransformareZoom la = TransformareZoom::tintaDubluClic(de, m_apasare);
    m_animCtrl->stop();
    m_animCtrl->disconnect(this);
    connect(m_animCtrl, &QVariantAnimation::valueChanged, this, [this, de, la](const QVariant &valoare) {
        _aplica(TransformareZoom::interpolare(de, la, valoare.toDouble()));
    });
    connect(m_animCtrl, &QVariantAnimation::finished, this, [this, la] { _aplica(la); });
    m_animCtrl->start();
}

bool ImageViewerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_vedere)
        return QWidget::eventFilter(watched, event);
    const QSizeF vedere = m_vedere->size();
    switch (event->type()) {
    case QEvent::Resize: _aplica(m_transformare.limitata(vedere)); break;
    case QEvent::MouseButtonDblClick: {
        m_tragere.reset();
        m_apasare = static_cast<QMouseEvent *>(event)->position();
        _onDoubleTap();
        return true;
    }
    case QEvent::MouseButtonPress:
        m_tragere = static_cast<QMouseEvent *>(event)->position();
        return true;
    case QEvent::MouseMove:
        if (m_tragere) {
            const QPointF acum = static_cast<QMouseEvent *>(event)->position();
            m_animCtrl->stop();
            _aplica(m_transformare.deplaseaza(acum - *m_tragere, vedere));
            m_tragere = acum;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: m_tragere.reset(); return true;
    case QEvent::Wheel: {
        auto *roata = static_cast<QWheelEvent *>(event);
        m_animCtrl->stop();
        const double factor = std::pow(1.0015, roata->angleDelta().y());
        _aplica(m_transformare.zoom(factor, roata->position(), vedere));
        return true;
    }
    case QEvent::NativeGesture: {
        auto *gest = static_cast<QNativeGestureEvent *>(event);
        if (gest->gestureType() == Qt::ZoomNativeGesture) {
            m_animCtrl->stop();
            _aplica(m_transformare.zoom(1.0 + gest->value(), gest->position(), vedere));
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
