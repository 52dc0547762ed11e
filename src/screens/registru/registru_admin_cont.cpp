/*
 * Builds the password form and the two screens that host it: the signed-in user's account page and
 * the page that forces a new password. The form checks the three fields locally, sends the change
 * through the session in a coroutine and shows the result in its own two message labels. The same
 * form serves both screens; a flag decides whether it has a heading, whether it may take the
 * current password from the session and whether it reports success. Each widget fills itself from
 * the session at the end of its constructor and again on every changed signal, so the child
 * widgets must exist before that first redraw.
 */
#include "screens/registru/registru_admin.h"

#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "screens/registru/registru_comun.h"
#include "widgets/bara_ecran.h"
#include "widgets/campuri_formular.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Grey of the second text line in each row of the account card.
const QString kContHint = u"#616161"_s;

// A masked field under its name: once typed into, the three fields still say which is which.
QLineEdit *campParolaRegistru(const QString &eticheta, const QString &nume, QWidget *parent)
{
    // The label is not drawn here; it goes only into the accessible name, and the caller adds the
    // visible title around the field.
    auto *e = new QLineEdit(parent);
    e->setObjectName(nume);
    e->setAccessibleName(eticheta);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(u"lineedit-password-character:8226;"_s); // "•"
    e->setMinimumHeight(36);
    return e;
}

// One row of the own account's card: an icon, a title and the line under it.
std::pair<QLabel *, QLabel *> randCont(QVBoxLayout *l, QWidget *parent, QLabel **icoana, const QString &nume)
{
    // The two labels are named from the prefix: "rol" gives "rolTitlu" and "rolLinie", the names
    // the account page later looks up to fill in the texts. The icon label is handed back through
    // the pointer without a picture, so a caller that reuses one variable must finish with it
    // before building the next row.
    auto *rand = new QHBoxLayout;
    rand->setSpacing(12);
    *icoana = new QLabel(parent);
    rand->addWidget(*icoana, 0, Qt::AlignTop);
    auto *t = new QVBoxLayout;
    t->setSpacing(2);
    QLabel *titlu = textRegistru(QString(), parent, u"font-weight:600;"_s, nume + u"Titlu"_s);
    QLabel *linie = textRegistru(QString(), parent, u"color:%1;"_s.arg(kContHint), nume + u"Linie"_s);
    t->addWidget(titlu);
    t->addWidget(linie);
    rand->addLayout(t, 1);
    l->addLayout(rand);
    return {titlu, linie};
}

} // namespace

// ---- the password form ----

_FormularParola::_FormularParola(RegistruSesiune &sesiune, bool fortat, QWidget *parent)
    : QWidget(parent), m_sesiune(sesiune), m_fortat(fortat)
{
    setObjectName(u"formularParola"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // The forced screen brings its own greeting and explanation, so the heading is left out there.
    if (!m_fortat)
        l->addWidget(textRegistru(u"Schimbă parola"_s, this, u"font-size:17px;font-weight:bold;"_s));
    // Wraps a field in its titled box and returns the field itself. What goes into the layout is
    // the parent of the widget cutieCamp returns, named after the field, for example
    // "parolaActualaCutie".
    const auto cuTitlu = [this, l](const QString &eticheta, const QString &nume) {
        QLineEdit *camp = campParolaRegistru(eticheta, nume, this);
        QWidget *cutie = kit::cutieCamp(eticheta, camp, this)->parentWidget();
        cutie->setObjectName(nume + u"Cutie"_s);
        l->addWidget(cutie);
        return camp;
    };
    m_actuala = cuTitlu(u"Parola actuală"_s, u"parolaActuala"_s);
    m_noua = cuTitlu(u"Parola nouă (cel puțin 6 caractere)"_s, u"parolaNouaCamp"_s);
    m_repetata = cuTitlu(u"Scrieți din nou parola nouă"_s, u"parolaRepetata"_s);
    // Enter submits from the last field only; in the first two it does not start a save.
    connect(m_repetata, &QLineEdit::returnPressed, this, [this] { salveaza(); });
    m_buton = new QPushButton(u"Salvează parola"_s, this);
    m_buton->setObjectName(u"salveazaParola"_s);
    m_buton->setFixedHeight(42);
    kit::varianta(m_buton, kit::Varianta::plin);
    connect(m_buton, &QPushButton::clicked, this, [this] { salveaza(); });
    l->addWidget(m_buton);
    m_eroare = new MesajRegistru(this);
    m_eroare->setObjectName(u"eroareParola"_s);
    l->addWidget(m_eroare);
    m_succes = new MesajRegistru(this);
    m_succes->setObjectName(u"succesParola"_s);
    l->addWidget(m_succes);
    // The session may gain or lose the remembered current password, which decides whether the
    // first field is shown.
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

QString _FormularParola::eroare() const
{
    return m_eroare->text();
}

QString _FormularParola::succes() const
{
    return m_succes->text();
}

void _FormularParola::_redraw()
{
    // The current password is asked for unless the form is forced and the session still holds it.
    // A forced form without a held password shows the field, and the account page shows it in
    // every case. This condition must stay the same as the one in _salveaza, or a hidden field
    // would be read.
    m_actuala->parentWidget()->setVisible(!(m_fortat && m_sesiune.parolaCurenta()));
    m_buton->setEnabled(!m_seSalveaza);
}

void _FormularParola::salveaza()
{
    // The task is not awaited: the coroutine runs at once up to its first suspension and handles a
    // RegistruException itself.
    _salveaza();
}

QCoro::Task<void> _FormularParola::_salveaza()
{
    // Disabling the button does not stop Enter in the last field, so a second start during a
    // running save is turned away here.
    if (m_seSalveaza)
        co_return;
    // Exactly as typed: blanks at the ends belong to the password.
    const QString curenta = m_fortat && m_sesiune.parolaCurenta() ? *m_sesiune.parolaCurenta() : m_actuala->text();
    // Copied before the wait, so the value sent is the one that was checked even if the field is
    // edited meanwhile.
    const QString noua = m_noua->text();
    // verificaParola returns the message to show, or nothing when the input is acceptable. A
    // refused input never reaches the session, and an earlier success message is removed so that
    // the two do not stand together.
    if (const std::optional<QString> gresit = registru::verificaParola(curenta, noua, m_repetata->text())) {
        m_succes->arata(std::nullopt);
        m_eroare->arata(gresit);
        co_return;
    }
    m_seSalveaza = true;
    m_eroare->arata(std::nullopt);
    m_succes->arata(std::nullopt);
    _redraw();
    // The widget can be destroyed while the request runs, for instance when the forced screen is
    // replaced, so every use of a member after the wait is guarded by this pointer.
    const QPointer<_FormularParola> self(this);
    RegistruSesiune &sesiune = m_sesiune;
    try {
        co_await sesiune.parolaNoua(noua, curenta);
        // Only the account page confirms and empties the fields; the forced form shows no success
        // message.
        if (self && !m_fortat) {
            m_succes->arata(u"Parola a fost schimbată."_s, true);
            m_actuala->clear();
            m_noua->clear();
            m_repetata->clear();
        }
    } catch (const RegistruException &error) {
        // The fields keep their text after a failure, so the user can correct one and try again.
        if (self)
            m_eroare->arata(error.message());
    }
    // Reached after success and after a reported error alike, so the button becomes usable again
    // in both cases.
    if (self) {
        m_seSalveaza = false;
        _redraw();
    }
}

// ---- the own account ----

RegistruContPanou::RegistruContPanou(RegistruSesiune &sesiune, QWidget *parent) : QWidget(parent), m_sesiune(sesiune)
{
    setObjectName(u"registruCont"_s);
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_continut = new QWidget(scroll);
    m_continut->setProperty("role", u"page"_s);
    auto *l = new QVBoxLayout(m_continut);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(12);
    l->addWidget(textRegistru(u"Contul meu"_s, m_continut, u"font-size:20px;font-weight:bold;"_s));
    auto *card = new QFrame(m_continut);
    card->setObjectName(u"cardContulMeu"_s);
    card->setProperty("role", u"card"_s);
    card->setMaximumWidth(720);
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(14, 12, 14, 12);
    cl->setSpacing(12);
    // One variable serves all three rows, since randCont overwrites it each time. The person's
    // icon depends on the profile, so it only gets a name here and its picture in _redraw; the
    // other two are fixed and set at once.
    QLabel *icoana = nullptr;
    randCont(cl, card, &icoana, u"persoana"_s);
    icoana->setObjectName(u"icoanaPersoana"_s);
    randCont(cl, card, &icoana, u"rol"_s);
    icoana->setPixmap(kit::pixmapPictograma(u"verified_user"_s, AppTheme::primary, 22));
    randCont(cl, card, &icoana, u"unitate"_s);
    icoana->setPixmap(kit::pixmapPictograma(u"school"_s, AppTheme::primary, 22));
    l->addWidget(card);
    l->addWidget(textRegistru(u"În contul de prezentare parola nu se poate schimba."_s, m_continut, u"font-size:12px;"_s,
                          u"notaPrezentare"_s));
    // The form and the note above it exclude each other: _redraw shows the note for a demo profile
    // and the form for any other.
    m_formular = new _FormularParola(m_sesiune, false, m_continut);
    m_formular->setFixedWidth(460);
    l->addWidget(m_formular);
    l->addStretch(1);
    scroll->setWidget(m_continut);
    exterior->addWidget(scroll);
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

void RegistruContPanou::_redraw()
{
    const std::optional<Profil> &profil = m_sesiune.profil();
    // Without a profile the whole page is hidden and the old texts stay untouched, because
    // everything below reads the profile.
    m_continut->setVisible(profil.has_value());
    if (!profil)
        return;
    // The result is used without a null check, so these names must match the ones given in the
    // constructor and in randCont.
    auto eticheta = [this](const QString &nume) { return m_continut->findChild<QLabel *>(nume); };
    eticheta(u"icoanaPersoana"_s)
        ->setPixmap(kit::pixmapPictograma(profil->secretar ? u"admin_panel_settings"_s : u"person"_s,
                                          AppTheme::primary, 22));
    eticheta(u"persoanaTitlu"_s)->setText(profil->numeComplet());
    eticheta(u"persoanaLinie"_s)->setText(profil->email + u" · "_s + profil->rolNume);
    eticheta(u"rolTitlu"_s)->setText(u"Rolul în registru: "_s + profil->rolNume);
    eticheta(u"rolLinie"_s)->setText(registru::descriereDrepturi(*profil));
    eticheta(u"unitateTitlu"_s)->setText(profil->unitate.denumire);
    QLabel *marime = eticheta(u"unitateLinie"_s);
    marime->setText(u"documente atașate până la "_s + QString::number(profil->unitate.mbFisier) + u" MB"_s);
    // A limit below 1 MB hides the line: 0 shows nothing, 10 shows "documente atașate până la 10
    // MB".
    marime->setVisible(profil->unitate.mbFisier >= 1);
    eticheta(u"notaPrezentare"_s)->setVisible(profil->demo);
    m_formular->setVisible(!profil->demo);
}

// ---- the forced new password ----

RegistruParolaNouaScreen::RegistruParolaNouaScreen(RegistruSesiune &sesiune, QWidget *parent)
    : QWidget(parent), m_sesiune(sesiune)
{
    setObjectName(u"registruParolaNoua"_s);
    setProperty("role", u"page"_s);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // No back button: the only way on is a new password or "Ieșire".
    const kit::BaraAcasa bara = kit::baraAcasa(u"Registru de intrare-ieșire — parolă nouă"_s, QString(), this, 14);
    bara.titlu->setObjectName(u"titluParolaNoua"_s);
    bara.subtitlu->hide();
    l->addWidget(bara.bara);
    auto *mijloc = new QHBoxLayout;
    mijloc->addStretch(1);
    auto *card = new QFrame(this);
    card->setProperty("role", u"card"_s);
    card->setFixedWidth(460);
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(20, 20, 20, 20);
    cl->setSpacing(12);
    m_salut = textRegistru(QString(), card, u"font-size:22px;font-weight:bold;"_s, u"salutParolaNoua"_s);
    cl->addWidget(m_salut);
    cl->addWidget(textRegistru(u"Pentru siguranța registrului, alegeți acum o parolă nouă. Parola implicită sau cea "
                           u"temporară nu mai poate fi folosită."_s,
                           card));
    // The flag makes the form use the password the session still holds, if there is one.
    m_formular = new _FormularParola(m_sesiune, true, card);
    cl->addWidget(m_formular);
    auto *iesire = new QPushButton(u"Ieșire"_s, card);
    iesire->setObjectName(u"iesireParola"_s);
    iesire->setProperty("role", u"flat"_s);
    connect(iesire, &QPushButton::clicked, this, [this] { m_sesiune.iesire(); });
    cl->addWidget(iesire, 0, Qt::AlignCenter);
    mijloc->addWidget(card, 0, Qt::AlignVCenter);
    mijloc->addStretch(1);
    // With the stretch of 2 below, a third of the spare height lies above the card and two thirds
    // under it.
    l->addStretch(1);
    l->addLayout(mijloc);
    l->addStretch(2);
    connect(&m_sesiune, &RegistruSesiune::changed, this, [this] { _redraw(); });
    _redraw();
}

void RegistruParolaNouaScreen::_redraw()
{
    const std::optional<Profil> &profil = m_sesiune.profil();
    // The screen can be redrawn while the session has no profile; the first name then counts as
    // empty.
    m_salut->setText(u"Bun venit, "_s + (profil ? profil->prenume : QString()) + u"!"_s);
}
