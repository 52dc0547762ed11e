/*
 * Lets the user pick how many numbers to reserve, sends one request and then shows the numbers
 * received. The dialog is a stack of two pages, the request at index 0 and the result at index 1,
 * and _redraw fills both from m_cate, m_ocupat and m_numere. Pressing the reserve button goes
 * through rezerva() to the coroutine _rezerva, which sets the busy flag, awaits the session and
 * either stores the numbers or shows the error.
 */
#include "screens/registru/registru_rezerva_dialog.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_comun.h"
#include "widgets/flow_layout.h"
#include "widgets/regula_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

RegistruRezervaDialog::RegistruRezervaDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent)
    : QDialog(parent), m_sesiune(sesiune), m_an(an)
{
    setObjectName(u"registruRezervaDialog"_s);
    setWindowTitle(u"Rezervă numere"_s);
    setMinimumWidth(460);
    auto *exterior = new QVBoxLayout(this);
    // The pages are found by position: _redraw switches to index 1, so the request page has to be
    // added first.
    m_vederi = new QStackedWidget(this);
    exterior->addWidget(m_vederi);

    auto *cerere = new QWidget(m_vederi);
    auto *l = new QVBoxLayout(cerere);
    auto *titlu = new QLabel(u"Rezervă numere"_s, cerere);
    titlu->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    l->addWidget(titlu);
    auto *explicatie = new QLabel(u"Numerele rezervate primesc data de azi și rămân în registru ca „de completat”. "
                                  u"Le completați mai târziu; pe cele pe care nu le mai folosiți, le anulați."_s,
                                  cerere);
    explicatie->setWordWrap(true);
    l->addWidget(explicatie);
    auto *pas = new QHBoxLayout;
    m_minus = new QPushButton(u"−"_s, cerere);
    m_minus->setObjectName(u"minus"_s);
    m_minus->setAccessibleName(u"Mai puține"_s);
    m_numar = new QLabel(cerere);
    m_numar->setObjectName(u"cate"_s);
    m_numar->setAlignment(Qt::AlignCenter);
    m_numar->setMinimumWidth(60);
    m_numar->setStyleSheet(u"font-size:24pt;font-weight:bold;"_s);
    m_plus = new QPushButton(u"+"_s, cerere);
    m_plus->setObjectName(u"plus"_s);
    m_plus->setAccessibleName(u"Mai multe"_s);
    pas->addStretch(1);
    pas->addWidget(m_minus);
    pas->addWidget(m_numar);
    pas->addWidget(m_plus);
    pas->addStretch(1);
    l->addLayout(pas);
    m_unitate = new QLabel(cerere);
    m_unitate->setObjectName(u"unitate"_s);
    m_unitate->setAlignment(Qt::AlignCenter);
    l->addWidget(m_unitate);
    m_eroare = new MesajRegistru(cerere);
    l->addWidget(m_eroare);
    auto *butoane = kit::subsolDialog(cerere);
    m_renunta = butoane->addButton(u"Renunță"_s, QDialogButtonBox::RejectRole);
    m_renunta->setObjectName(u"renunta"_s);
    // Left without text because _redraw writes the label with the current count.
    m_trimite = butoane->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_trimite->setObjectName(u"rezerva"_s);
    kit::faraEnter(m_trimite);
    kit::butonInCuloare(m_trimite, AppTheme::primary);
    l->addWidget(butoane);
    m_vederi->addWidget(cerere);

    auto *rezultat = new QWidget(m_vederi);
    auto *r = new QVBoxLayout(rezultat);
    auto *titluRezultat = new QLabel(rezultat);
    // _redraw looks this label up by its object name, so the two spellings must match.
    titluRezultat->setObjectName(u"titluRezultat"_s);
    titluRezultat->setStyleSheet(u"font-size:14pt;font-weight:bold;"_s);
    r->addWidget(titluRezultat);
    m_chips = new QWidget(rezultat);
    m_chips->setObjectName(u"numereRezervate"_s);
    (new kit::FlowLayout(m_chips, 8))->setCentrat(true);
    r->addWidget(m_chips);
    auto *gata = new QPushButton(u"Gata"_s, rezultat);
    gata->setObjectName(u"gata"_s);
    kit::butonInCuloare(gata, AppTheme::primary);
    r->addWidget(gata, 0, Qt::AlignRight);
    m_vederi->addWidget(rezultat);

    connect(m_minus, &QPushButton::clicked, this, [this] {
        // Clamped as well as disabled at the limit: from 1 it stays at 1, and the plus button
        // likewise stays at kMaxim.
        m_cate = std::max(1, m_cate - 1);
        _redraw();
    });
    connect(m_plus, &QPushButton::clicked, this, [this] {
        m_cate = std::min(kMaxim, m_cate + 1);
        _redraw();
    });
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_trimite, &QPushButton::clicked, this, [this] { rezerva(); });
    // Reserved numbers end in accept and a cancelled request in reject, so the caller can tell
    // them apart by the dialog's result.
    connect(gata, &QPushButton::clicked, this, &QDialog::accept);
    _redraw();
}

// Call it after a change to m_cate, m_ocupat or m_numere. Until numbers have arrived it stops
// after the request page.
void RegistruRezervaDialog::_redraw()
{
    m_numar->setText(QString::number(m_cate));
    // The text repeats the value of kMaxim, so change both together. One number gives "număr" and
    // "Rezervă 1 număr"; five give the plural and "Rezervă 5 numere".
    m_unitate->setText(m_cate == 1 ? u"număr"_s : u"numere (cel mult 20 odată)"_s);
    m_trimite->setText(m_cate == 1 ? u"Rezervă 1 număr"_s : u"Rezervă "_s + QString::number(m_cate) + u" numere"_s);
    // With m_cate at 1 minus is off, at 20 plus is off, and during a request all four buttons are
    // off.
    m_minus->setEnabled(!m_ocupat && m_cate > 1);
    m_plus->setEnabled(!m_ocupat && m_cate < kMaxim);
    m_trimite->setEnabled(!m_ocupat);
    m_renunta->setEnabled(!m_ocupat);
    if (!m_numere)
        return;
    // Chooses singular or plural by how many numbers came back, not by how many were asked for.
    setWindowTitle(m_numere->size() == 1 ? u"Numărul rezervat"_s : u"Numerele rezervate"_s);
    findChild<QLabel *>(u"titluRezultat"_s)->setText(windowTitle());
    for (int n : *m_numere) {
        auto *chip = new QLabel(QString::number(n), m_chips);
        chip->setObjectName(u"chipNumar"_s);
        chip->setStyleSheet(u"font-size:18pt;font-weight:bold;border:1px solid #90CAF9;border-radius:14px;"
                            u"padding:4px 14px;background:#E3F2FD;"_s);
        m_chips->layout()->addWidget(chip);
    }
    m_vederi->setCurrentIndex(1);
}

// The busy test keeps a second call from reserving another batch while the first is still awaited.
void RegistruRezervaDialog::rezerva()
{
    if (!m_ocupat)
        _rezerva();
}

QCoro::Task<void> RegistruRezervaDialog::_rezerva()
{
    // Set before the first suspension, so a call to rezerva() made during the wait already sees
    // it.
    m_ocupat = true;
    m_eroare->arata(std::nullopt);
    _redraw();
    // The dialog may be destroyed during either wait, so members are used again only after this
    // pointer is tested.
    const QPointer<RegistruRezervaDialog> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    // The year and count are fixed here and captured by value, so the request doesn't read the
    // dialog later.
    const int idAnul = m_an.idAnul;
    const int cate = m_cate;
    try {
        const std::function<QCoro::Task<QList<int>>(RegistruApi &)> operatie
            = [idAnul, cate](RegistruApi &api) { return api.rezerva(idAnul, cate); };
        const QList<int> numere = co_await sesiune.apel<QList<int>>(operatie);
        // Comes before the test of self on purpose: the numbers are already reserved, so the
        // session is told even if the dialog has gone.
        co_await sesiune.schimbat();
        if (!self)
            co_return;
        m_ocupat = false;
        // Stored before _redraw, which moves to the result page as soon as m_numere has a value.
        m_numere = numere;
        _redraw();
        // Kept last, because a connected slot could destroy the dialog; the list sent is a local
        // of the coroutine, not the member.
        Q_EMIT rezervate(numere);
    } catch (const RegistruException &error) {
        if (!self)
            co_return;
        m_ocupat = false;
        m_eroare->arata(error.message());
        _redraw();
    } catch (...) {
        // Other exceptions end here too, so that the buttons don't stay disabled.
        if (self) {
            m_ocupat = false;
            _redraw();
        }
    }
}
