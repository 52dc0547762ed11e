/*
 * Draws the sign-in page and runs the login for school units, teachers, pupils or parents, the
 * inspectorate and the separate registry account. Clicks change fields of one state object and
 * then redraw, so the widgets follow that state; the typed user name and password live in the
 * input fields themselves. A login validates the fields, waits for the matching session holder,
 * saves or removes the stored credentials and navigates last. The main account and the registry
 * keep separate saved pairs, swapped into the fields when the user crosses between them. The login
 * and loading steps are coroutines that can outlive the screen, so after a wait they check a
 * QPointer before touching its members.
 */
#include "screens/login/login_screen.h"

#include "core/api_service.h"
#include "core/app_constants.h"
#include "core/app_theme.h"
#include "core/registru/registru_sesiune.h"
#include "core/router.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_settings.h"
#include "platform/system/credential_store.h"
#include "platform/system/desktop_opener.h"
#include "screens/login/recuperare_dialog.h"
#include "sport/etichete.h"
#include "widgets/buton_pictograma.h"
#include "widgets/linie_separare.h"
#include "widgets/pictograme.h"
#include "widgets/puncte_saritoare.h"
#include "widgets/tema.h"
#include "widgets/prima_afisare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

// The first four keys belong to the main account, the last two to the registry, and kSavedRegistru
// is a flag telling which of the two the next start opens with. The two password keys name entries
// of the credential store, the others entries of the application settings. Changing a string here
// orphans what users have already saved under it.
const QString LoginScreen::kSavedUser = u"saved_user"_s;
const QString LoginScreen::kSavedParola = u"saved_parola"_s;
const QString LoginScreen::kSavedJudet = u"saved_judet"_s;
const QString LoginScreen::kSavedTipCont = u"saved_tip_cont"_s;
const QString LoginScreen::kSavedRegistru = u"saved_registru"_s;
const QString LoginScreen::kSavedRegistruEmail = u"saved_registru_email"_s;
const QString LoginScreen::kSavedRegistruParola = u"saved_registru_parola"_s;

namespace {

// Shared by the user and password checks in _valideaza(), so both fields report a missing value in
// the same words.
const QString kCampObligatoriu = u"Câmp obligatoriu"_s;

// The phone apps and their store pages: settings of the application.
struct AplicatieMobila
{
    // The colour is kept as text that QColor can parse, and the icon as a name for
    // kit::pixmapPictograma; both are turned into drawings when the section is built.
    QString nume;
    QString subtitlu;
    QString culoare;
    QString pictograma;
    QString googlePlay;
    QString appStore;
};

QList<AplicatieMobila> aplicatiiMobile()
{
    // The entries are filled by position: name, subtitle, colour, icon, Google Play, App Store.
    // Since the fields share one type, two swapped values would still compile and only show up as
    // a wrong icon or link.
    return {{u"VERIDAN Profesori"_s, u"Pentru profesori — note, absențe, observații"_s, u"#1565C0"_s, u"school"_s,
             u"https://play.google.com/store/apps/details?id=ro.veridan.profesori"_s,
             u"https://apps.apple.com/ro/app/veridan-profesori/id1000000001"_s},
            {u"VERIDAN Elevi"_s, u"Pentru elevi și părinți — situație școlară, note, absențe"_s, u"#2E7D32"_s, u"person"_s,
             u"https://play.google.com/store/apps/details?id=ro.veridan.elevi"_s,
             u"https://apps.apple.com/ro/app/veridan-elevi/id1000000002"_s}};
}

// Store links are opened only when they are https addresses.
void deschideMagazin(const QString &adresa)
{
    const QUrl url(adresa, QUrl::StrictMode);
    if (url.isValid() && url.scheme() == u"https" && !url.host().isEmpty())
        platform::openWithDefaultHandler(url);
}

QLabel *eticheta(const QString &text, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    if (bold) {
        // The font is copied, changed and set back because font() gives read-only access; the copy
        // keeps the family and size already in effect.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel *eroareCamp(const QString &name, QWidget *parent)
{
    // Starts hidden, so a field without an error takes no space in the form; setEroareCamp() shows
    // it once there is a text.
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    kit::ton(l, kit::Ton::eroare);
    l->setStyleSheet(u"font-size: 11px;"_s);
    l->hide();
    return l;
}

void setEroareCamp(QLabel *label, const QString &text)
{
    // Visibility follows the text: a message shows the line and an empty string hides it. Callers
    // therefore clear an error by passing an empty text, with no separate hide call.
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

// The icon of each row and choice of the account-kind selector.
const QHash<QString, QString> &pictogrameRanduri()
{
    // Keyed by the object names given to the radio buttons, not by their visible text. A new or
    // renamed radio needs its entry here, otherwise coloreazaPictograma() looks up an empty icon
    // name.
    static const QHash<QString, QString> nume{
        {u"rowUnitati"_s, u"school"_s},          {u"rowCadre"_s, u"co_present"_s},
        {u"rowElev"_s, u"face"_s},               {u"rowIsj"_s, u"account_balance"_s},
        {u"modSecretar"_s, u"business_center"_s}, {u"modCatalog"_s, u"menu_book"_s},
        {u"modBiblioteca"_s, u"local_library"_s}, {u"modCantina"_s, u"restaurant"_s},
        {u"modRegistru"_s, u"app_registration"_s}, {u"isjMru"_s, u"groups"_s},
        {u"isjCurriculum"_s, u"auto_stories"_s},  {u"isjContabilitate"_s, u"calculate"_s},
        {u"isjAdmin"_s, u"admin_panel_settings"_s}};
    return nume;
}

QRadioButton *radio(const QString &name, const QString &text, QWidget *parent)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    // Qt would otherwise make radios under one parent exclude each other and refuse to uncheck the
    // chosen one from code. Here a row and one of its indented options are checked together, and
    // _redraw() must be free to set both states from m_state. The price is that a click on a
    // checked radio unchecks it, so the click handlers have to redraw even when the choice is
    // unchanged.
    r->setAutoExclusive(false);
    r->setIconSize(QSize(20, 20));
    return r;
}

using ModuriLogin = QList<std::tuple<QString, QString, Veridan3Mod>>; // name, text, mode

// The indented options under a row of the account types: a radio per mode, kept in `lista`
// with its mode, its press given to `alege`; the caller adds what follows to `layout`.
QVBoxLayout *subModuriLogin(QWidget *sub, const ModuriLogin &moduri, QList<std::pair<QRadioButton *, Veridan3Mod>> &lista,
                            QObject *context, const std::function<void(Veridan3Mod)> &alege)
{
    auto *layout = new QVBoxLayout(sub);
    // The left margin of 28 pixels is what indents the options under their row.
    layout->setContentsMargins(28, 0, 0, 0);
    for (const auto &[name, text, mod] : moduri) {
        auto *r = radio(name, text, sub);
        layout->addWidget(r);
        lista.append({r, mod});
        // Listens to clicked, which setChecked() does not emit, so _redraw() can tick radios
        // without running the choice again. The callback and the mode are captured by value
        // because the caller's list and function object are temporaries that are gone when the
        // click comes.
        QObject::connect(r, &QRadioButton::clicked, context, [alege, mod] { alege(mod); });
    }
    return layout;
}

// The small grey line under a group of options.
QLabel *hintLogin(const QString &name, const QString &text, QWidget *parent)
{
    auto *hint = new QLabel(text, parent);
    hint->setObjectName(name);
    hint->setWordWrap(true);
    kit::ton(hint, kit::Ton::secundar);
    hint->setStyleSheet(u"font-size: 11px;"_s);
    return hint;
}

// A selected choice shows its icon in its group's colour, the others in grey.
void coloreazaPictograma(QRadioButton *r, const QColor &culoare)
{
    // Reads the checked state at the moment of the call, so it has to run after setChecked();
    // calling it earlier would leave the icon in the colour of the previous choice.
    const QColor gri(0x75, 0x75, 0x75);
    r->setIcon(kit::pictograma(pictogrameRanduri().value(r->objectName()), r->isChecked() ? culoare : gri, 20));
}

int judetIndex(const QString &cod)
{
    // The position found here serves both the county table and the combo box, which is filled in
    // the same order. The comparison is case sensitive: a code written in another case than the
    // table's is not found.
    const QList<Judet> &table = judete();
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table[i].cod == cod)
            return static_cast<int>(i);
    // Callers that index the table test for -1 first; given to QComboBox::setCurrentIndex() it
    // simply leaves nothing selected.
    return -1;
}

} // namespace

bool LoginState::esteUnitate() const
{
    // The registry counts as a unit option whatever the type and mode say, because those keep
    // their earlier values while it is chosen. With tipCont at elev and registru true the answer
    // is still true.
    if (registru)
        return true;
    return tipCont == UserType::veridan3
           && (mod == Veridan3Mod::secretar || mod == Veridan3Mod::catalog || mod == Veridan3Mod::biblioteca
               || mod == Veridan3Mod::cantina);
}

bool LoginState::esteIsj() const
{
    // Defined by exclusion: a veridan3 account whose mode is not one of the four unit modes
    // belongs to the inspectorate. For mru, esteUnitate() is false and this is true. A mode added
    // to the enum lands here until esteUnitate() lists it.
    return tipCont == UserType::veridan3 && !registru && !esteUnitate();
}

LoginScreen::LoginScreen(QWidget *parent) : LoginScreen(Deps{}, parent) {}

// Dependencies left empty in Deps fall back to the application-wide ones, so a caller can replace
// just the session holders, the navigation or the labels it needs to. The other constructor passes
// an empty Deps and gets the fallbacks throughout.
LoginScreen::LoginScreen(Deps deps, QWidget *parent)
    : QWidget(parent),
      m_auth(deps.auth ? *deps.auth : authProvider()),
      m_registru(deps.registru ? *deps.registru : registruProvider()),
      m_deps(std::move(deps))
{
    // The callback uses m_user, which exists only after _build(), so it is registered for the
    // first showing and not run here. Focus is set before loading because the loading waits on the
    // credential store and fills the fields later.
    kit::laPrimaAfisare(this, [this] {
        m_user->setFocus();
        _incarcaCredentialeSalvate();
    });
    setObjectName(u"loginScreen"_s);
    setProperty("role", u"page"_s);
    if (!m_deps.navigate)
        m_deps.navigate = [](const QString &path) { routerProvider().go(path); };
    if (!m_deps.etichete)
        m_deps.etichete = &etichetePod();
    // Captures the label provider chosen just above, so this fallback must come after
    // m_deps.etichete has been given its value.
    if (!m_deps.pentruJudet)
        m_deps.pentruJudet = [etichete = m_deps.etichete](const QString &cod) { etichete->pentruJudet(cod); };
    // The starting county has to be in the state before _build(), which selects the combo box
    // entry from it. If the table lacks this code, the state keeps the county it was created with.
    const int bc = judetIndex(u"bc"_s);
    if (bc >= 0)
        m_state.judet = judete().at(bc);
    _build();
    // The watchers touch widgets, so they are set up after _build(). A main account change redraws
    // the whole form because the busy dots depend on it; a registry change refreshes just the
    // error text, since its busy flag lives in m_state. The explicit calls that follow put the
    // current labels and state on screen without waiting for a change.
    m_auth.watch(this, [this](const AuthState &) { _redraw(); });
    connect(&m_registru, &RegistruSesiune::changed, this, [this] { _redrawError(); });
    m_deps.etichete->watch(this, [this](const Etichete &e) { _aplicaEtichete(e); });
    _aplicaEtichete(m_deps.etichete->state());
    _redraw();
}

// The tenant's title, subtitle and icon (a sports school gets the sports icon).
void LoginScreen::_aplicaEtichete(const Etichete &etichete)
{
    m_titluApp->setText(etichete.t(u"app.titlu"_s));
    m_subtitluApp->setText(etichete.t(u"app.subtitlu"_s));
    const bool sportiv = etichete.eSportiv();
    m_icon->setProperty("sportiv", sportiv);
    QSvgRenderer svg(sportiv ? u":/assets/icons/sport.svg"_s : u":/assets/icons/scoala.svg"_s);
    // The pixmap is made in device pixels so the icon stays sharp on scaled displays. At a ratio
    // of 1.5 it is 84 by 84 pixels, shown as 56 by 56 once the ratio is set on it after painting.
    const qreal dpr = devicePixelRatioF();
    QPixmap pixmap(QSize(56, 56) * dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    svg.render(&painter);
    // Painting must end before the pixmap is modified and handed to the label, since the painter
    // is still a live local at that point.
    painter.end();
    pixmap.setDevicePixelRatio(dpr);
    m_icon->setPixmap(pixmap);
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::_build()
{
    // Creates the widgets that _redraw(), _redrawError() and _aplicaEtichete() use without null
    // checks, so it must run before any of them. The page sits in a scroll area so a small window
    // can still reach the whole form.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    page->setProperty("role", u"page"_s);
    scroll->setWidget(page);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(24, 24, 24, 24);
    col->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_icon = new QLabel(page);
    m_icon->setObjectName(u"pageIcon"_s);
    m_icon->setAlignment(Qt::AlignCenter);
    col->addWidget(m_icon);
    m_titluApp = new QLabel(page);
    m_titluApp->setObjectName(u"appTitlu"_s);
    m_titluApp->setAlignment(Qt::AlignCenter);
    kit::ton(m_titluApp, kit::Ton::primar);
    m_titluApp->setStyleSheet(u"font-size: 26px;font-weight: bold;letter-spacing: 2px;"_s);
    col->addWidget(m_titluApp);
    m_subtitluApp = new QLabel(page);
    m_subtitluApp->setObjectName(u"appSubtitlu"_s);
    m_subtitluApp->setAlignment(Qt::AlignCenter);
    kit::ton(m_subtitluApp, kit::Ton::secundar);
    m_subtitluApp->setStyleSheet(u"font-size: 12px;"_s);
    col->addWidget(m_subtitluApp);
    col->addSpacing(16);

    // Starts as a column; resizeEvent() turns this same layout into a row when the window is wide
    // enough, so the two cards are never rebuilt.
    m_corp = new QBoxLayout(QBoxLayout::TopToBottom);
    m_corp->setSpacing(24);
    m_corp->addWidget(_buildLoginCard(), 0, Qt::AlignTop | Qt::AlignHCenter);
    m_corp->addWidget(_buildMobileAppsSection(), 0, Qt::AlignTop | Qt::AlignHCenter);
    col->addLayout(m_corp);

    auto *footer = new QLabel(u"VERIDAN III v"_s + AppConstants::version + u" (build "_s
                                  + QString::number(AppConstants::buildNumber) + u')',
                              page);
    footer->setObjectName(u"footer"_s);
    footer->setAlignment(Qt::AlignCenter);
    kit::ton(footer, kit::Ton::secundar);
    footer->setStyleSheet(u"font-size: 11px;"_s);
    col->addSpacing(16);
    col->addWidget(footer);

    // Placed in the outer layout, below the scroll area and not inside the page, so a message is
    // visible wherever the form is scrolled to.
    m_snack = new QLabel(this);
    m_snack->setObjectName(u"snackBar"_s);
    m_snack->setAlignment(Qt::AlignCenter);
    m_snack->hide();
    outer->addWidget(m_snack);
    m_snackTimer = new QTimer(this);
    m_snackTimer->setSingleShot(true);
    connect(m_snackTimer, &QTimer::timeout, m_snack, &QWidget::hide);
}

QWidget *LoginScreen::_buildTipContSelector()
{
    auto *box = new QFrame(this);
    box->setObjectName(u"tipContSelector"_s);
    kit::suprafata(box, kit::Suprafata::neutru);
    auto *layout = new QVBoxLayout(box);

    // The parents differ on purpose: rows belong to the box, options to a container of their own,
    // so _redraw() hides a whole group of options by hiding its container.
    m_rowUnitati = radio(u"rowUnitati"_s, u"Unități de învățământ"_s, box);
    layout->addWidget(m_rowUnitati);
    m_subUnitati = new QWidget(box);
    QVBoxLayout *sub = subModuriLogin(m_subUnitati,
                                      {{u"modSecretar"_s, u"Secretariat"_s, Veridan3Mod::secretar},
                                       {u"modCatalog"_s, u"Administrare catalog"_s, Veridan3Mod::catalog},
                                       {u"modBiblioteca"_s, u"Bibliotecă"_s, Veridan3Mod::biblioteca},
                                       {u"modCantina"_s, u"Administrator cantină"_s, Veridan3Mod::cantina}},
                                      m_subModuri, this, [this](Veridan3Mod mod) { _alegeSubMod(mod); });
    // The registry is a flag in the state and not a Veridan3Mod, so it cannot go through the list
    // above. It is added by hand under the same indent, with its own handler.
    m_modRegistru = radio(u"modRegistru"_s, u"Registru intrare–ieșire"_s, m_subUnitati);
    sub->addWidget(m_modRegistru);
    m_hintRegistru = hintLogin(u"hintRegistru"_s,
                               u"Contul din registru: emailul și parola primite de la secretarul registrului (alt "
                               "utilizator și altă parolă decât contul VERIDAN)."_s,
                               m_subUnitati);
    sub->addWidget(m_hintRegistru);
    layout->addWidget(m_subUnitati);

    auto divider = [box, layout] {
        auto *line = kit::linieSeparare(box);
        layout->addWidget(line);
    };
    divider();
    m_rowCadre = radio(u"rowCadre"_s, u"Cadru didactic"_s, box);
    layout->addWidget(m_rowCadre);
    divider();
    m_rowElev = radio(u"rowElev"_s, u"Elev / Părinte"_s, box);
    layout->addWidget(m_rowElev);
    divider();
    m_rowIsj = radio(u"rowIsj"_s, u"Inspectorat școlar"_s, box);
    layout->addWidget(m_rowIsj);
    m_subIsj = new QWidget(box);
    QVBoxLayout *subIsj = subModuriLogin(m_subIsj,
                                         {{u"isjMru"_s, u"Serviciul MRU"_s, Veridan3Mod::mru},
                                          {u"isjCurriculum"_s, u"Curriculum"_s, Veridan3Mod::curriculum},
                                          {u"isjContabilitate"_s, u"Contabilitate"_s, Veridan3Mod::contabilitate},
                                          {u"isjAdmin"_s, u"Administrare utilizatori ISJ"_s, Veridan3Mod::isjAdmin}},
                                         m_isjModuri, this, [this](Veridan3Mod mod) { _alegeIsjMod(mod); });
    // Created empty because its wording depends on the chosen mode; _redraw() writes the text.
    m_hintIsj = hintLogin(u"hintIsj"_s, QString(), m_subIsj);
    subIsj->addWidget(m_hintIsj);
    layout->addWidget(m_subIsj);

    // These handlers share one pattern: change m_state, then redraw. None of them ticks a radio
    // directly, which keeps the rows and their options in step.
    connect(m_rowUnitati, &QRadioButton::clicked, this, [this] { _alegeUnitati(); });
    connect(m_modRegistru, &QRadioButton::clicked, this, [this] { _alegeRegistru(); });
    connect(m_rowCadre, &QRadioButton::clicked, this, [this] { _alegeTip(UserType::cadre); });
    connect(m_rowElev, &QRadioButton::clicked, this, [this] { _alegeTip(UserType::elev); });
    connect(m_rowIsj, &QRadioButton::clicked, this, [this] { _alegeIsj(); });
    return box;
}

QWidget *LoginScreen::_buildLoginCard()
{
    auto *card = new QFrame(this);
    card->setObjectName(u"loginCard"_s);
    card->setProperty("role", u"card"_s);
    kit::umbra(card, 2);
    card->setFixedWidth(420);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(32, 32, 32, 32);
    form->setSpacing(6);

    auto *titlu = new QLabel(u"Autentificare"_s, card);
    titlu->setAlignment(Qt::AlignCenter);
    kit::ton(titlu, kit::Ton::primar);
    titlu->setStyleSheet(u"font-size: 20px;font-weight: bold;"_s);
    form->addWidget(titlu);
    form->addWidget(eticheta(u"Tip cont"_s, card, true));
    form->addWidget(_buildTipContSelector());

    m_judetLabel = eticheta(u"Județ"_s, card, true);
    form->addWidget(m_judetLabel);
    m_judet = new QComboBox(card);
    m_judet->setObjectName(u"judetCombo"_s);
    // Items are added in table order, so a combo box index is also an index in judete(). The
    // handler below relies on that; sorting or filtering the items would pick the wrong county.
    for (const Judet &j : judete())
        m_judet->addItem(j.cod.toUpper() + u" - "_s + j.denumire, j.cod);
    m_judet->setCurrentIndex(judetIndex(m_state.judet.cod));
    form->addWidget(m_judet);
    m_judetError = eroareCamp(u"judetError"_s, card);
    form->addWidget(m_judetError);
    // The activated signal comes from the user's choice and not from setCurrentIndex(), so
    // _redraw() can set the entry without asking for the county's labels again. A choice also
    // clears the missing-county error at once, before the next validation.
    connect(m_judet, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= judete().size())
            return;
        m_state.judet = judete().at(index);
        setEroareCamp(m_judetError, {});
        if (m_deps.pentruJudet)
            m_deps.pentruJudet(m_state.judet.cod);
    });

    m_userLabel = eticheta(u"Utilizator"_s, card, true);
    form->addWidget(m_userLabel);
    m_user = new QLineEdit(card);
    m_user->setObjectName(u"userField"_s);
    form->addWidget(m_user);
    m_userError = eroareCamp(u"userError"_s, card);
    form->addWidget(m_userError);

    form->addWidget(eticheta(u"Parola"_s, card, true));
    auto *parolaRow = new QHBoxLayout;
    m_parola = new QLineEdit(card);
    m_parola->setObjectName(u"parolaField"_s);
    m_parola->setPlaceholderText(u"Introduceți parola"_s);
    m_parola->setEchoMode(QLineEdit::Password);
    parolaRow->addWidget(m_parola);
    m_ochi = new QToolButton(card);
    m_ochi->setObjectName(u"ochiButton"_s);
    m_ochi->setIconSize(QSize(20, 20));
    m_ochi->setToolTip(u"Arată parola"_s);
    parolaRow->addWidget(m_ochi);
    form->addLayout(parolaRow);
    m_parolaError = eroareCamp(u"parolaError"_s, card);
    form->addWidget(m_parolaError);
    connect(m_ochi, &QToolButton::clicked, this, [this] {
        m_state.parolaVizibila = !m_state.parolaVizibila;
        _redraw();
    });
    // Return in either field starts a login even while the button is hidden by a running one;
    // _doLogin() turns such a second request away.
    connect(m_user, &QLineEdit::returnPressed, this, [this] { _doLogin(); });
    connect(m_parola, &QLineEdit::returnPressed, this, [this] { _doLogin(); });

    auto *uitat = new QPushButton(u"Am uitat parola"_s, card);
    uitat->setObjectName(u"uitatButton"_s);
    uitat->setProperty("role", u"flat"_s);
    form->addWidget(uitat, 0, Qt::AlignRight);
    connect(uitat, &QPushButton::clicked, this, [this] { _amUitatParola(); });

    m_memoreaza = new QCheckBox(u"Memorează credențialele"_s, card);
    m_memoreaza->setObjectName(u"memoreazaBox"_s);
    form->addWidget(m_memoreaza);
    auto *notaMem = new QLabel(u"Data viitoare câmpurile vor fi pre-completate"_s, card);
    kit::ton(notaMem, kit::Ton::secundar);
    notaMem->setStyleSheet(u"font-size: 11px;margin-left: 24px;"_s);
    form->addWidget(notaMem);
    m_sterge = new QCheckBox(u"Șterge credențialele salvate"_s, card);
    m_sterge->setObjectName(u"stergeBox"_s);
    kit::ton(m_sterge, kit::Ton::eroare);
    form->addWidget(m_sterge);
    m_sterge_nota = new QLabel(u"Se vor șterge după autentificare"_s, card);
    kit::ton(m_sterge_nota, kit::Ton::secundar);
    m_sterge_nota->setStyleSheet(u"font-size: 11px;margin-left: 24px;"_s);
    form->addWidget(m_sterge_nota);
    // Remembering and deleting exclude each other: ticking one clears the other in the state and
    // the redraw then unticks its box. Both may be off, which _pasiLogin() treats as a wish to
    // keep nothing.
    connect(m_memoreaza, &QCheckBox::clicked, this, [this](bool on) {
        m_state.memoreaza = on;
        if (on)
            m_state.sterge = false;
        _redraw();
    });
    connect(m_sterge, &QCheckBox::clicked, this, [this](bool on) {
        m_state.sterge = on;
        if (on)
            m_state.memoreaza = false;
        _redraw();
    });

    m_eroare = new QLabel(card);
    m_eroare->setObjectName(u"errorBlock"_s);
    m_eroare->setProperty("role", u"errorBlock"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setWordWrap(true);
    form->addWidget(m_eroare);

    m_login = new QPushButton(u"Autentificare"_s, card);
    m_login->setObjectName(u"loginButton"_s);
    m_login->setMinimumHeight(44);
    form->addWidget(m_login);
    connect(m_login, &QPushButton::clicked, this, [this] { _doLogin(); });
    m_indicator = new QWidget(card);
    m_indicator->setObjectName(u"busyIndicator"_s);
    // The same minimum height as the login button, because _redraw() shows one in place of the
    // other and the form should not jump when a login starts.
    m_indicator->setMinimumHeight(44);
    auto *puncte = new QHBoxLayout(m_indicator);
    puncte->setContentsMargins(0, 0, 0, 0);
    puncte->addWidget(new kit::PuncteSaritoare(26, AppTheme::primary, m_indicator), 0, Qt::AlignCenter);
    form->addWidget(m_indicator);

    auto *renunta = new QPushButton(u"Renunțare"_s, card);
    renunta->setObjectName(u"renuntaButton"_s);
    kit::varianta(renunta, kit::Varianta::pericolContur);
    form->addWidget(renunta);
    connect(renunta, &QPushButton::clicked, this, [this] { _renunta(); });
    return card;
}

QWidget *LoginScreen::_buildMobileAppsSection()
{
    auto *box = new QFrame(this);
    box->setObjectName(u"mobileApps"_s);
    box->setFixedWidth(380);
    kit::suprafata(box, kit::Suprafata::card);
    auto *layout = new QVBoxLayout(box);
    auto *antet = new QHBoxLayout;
    auto *telefon = new QLabel(box);
    telefon->setPixmap(kit::pixmapPictograma(u"smartphone"_s, AppTheme::primary, 22));
    antet->addWidget(telefon);
    antet->addWidget(eticheta(u"Aplicații mobile cu funcționalități similare"_s, box, true), 1);
    layout->addLayout(antet);
    for (const AplicatieMobila &app : aplicatiiMobile()) {
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel(box);
        icon->setFixedSize(40, 40);
        icon->setAlignment(Qt::AlignCenter);
        kit::cercInCuloare(icon, QColor(app.culoare), 40);
        icon->setPixmap(kit::pixmapPictograma(app.pictograma, Qt::white, 24));
        row->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->addWidget(eticheta(app.nume, box, true));
        auto *sub = new QLabel(app.subtitlu, box);
        sub->setWordWrap(true);
        kit::ton(sub, kit::Ton::secundar);
        sub->setStyleSheet(u"font-size: 11px;"_s);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        // Makes one button per store from the same loop body; the label decides the icon and the
        // object name, so renaming a label here also requires changing the comparison below.
        for (const auto &[tip, adresa] : {std::pair(u"Google Play"_s, app.googlePlay), std::pair(u"App Store"_s, app.appStore)}) {
            const bool play = tip == u"Google Play";
            QToolButton *b = kit::butonCuPictograma(play ? u"shop"_s : u"apple"_s, QColor(app.culoare), 24, tip,
                                                    play ? u"googlePlay"_s : u"appStore"_s, box);
            // The address is copied into the handler because the application list is a temporary
            // that ends with the loop, long before a click.
            connect(b, &QToolButton::clicked, this, [a = adresa] { deschideMagazin(a); });
            row->addWidget(b);
        }
        layout->addLayout(row);
    }
    return box;
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Side by side the cards need 420 + 24 + 380 = 824 pixels, and 872 with the page margins of 24
    // on both sides. Whoever changes a card width or the spacing should check the threshold
    // against that sum. A width equal to the threshold already gives the row.
    m_corp->setDirection(width() >= kLatimeSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void LoginScreen::_redraw()
{
    // Brings the widgets in line with m_state and does not change the state, so it can be called
    // after any handler. Checked states are set first because the icons and style sheets further
    // down read them. It leaves the typed user name and password alone; only _aplicaCredentiale()
    // and the explicit clears replace those.
    const LoginState &s = m_state;
    m_rowUnitati->setChecked(s.esteUnitate());
    // The registry test is needed because tipCont keeps its old value. Picking the registry after
    // the pupil row would otherwise leave both rows marked.
    m_rowCadre->setChecked(s.tipCont == UserType::cadre && !s.registru);
    m_rowElev->setChecked(s.tipCont == UserType::elev && !s.registru);
    m_rowIsj->setChecked(s.esteIsj());
    m_subUnitati->setVisible(s.esteUnitate());
    m_subIsj->setVisible(s.esteIsj());
    // The mode survives while the registry is chosen, so it must not mark an option then. With mod
    // at catalog and registru true, the catalogue option is clear and the registry one is marked.
    for (const auto &[r, mod] : m_subModuri)
        r->setChecked(!s.registru && s.tipCont == UserType::veridan3 && s.mod == mod);
    m_modRegistru->setChecked(s.registru);
    m_hintRegistru->setVisible(s.registru);
    // The mode alone is enough here, since the group is hidden unless esteIsj() holds.
    for (const auto &[r, mod] : m_isjModuri)
        r->setChecked(s.mod == mod);
    // Worked out for every kind of account but seen only in the inspectorate group. The mru
    // wording is the fallback, so unit modes also reach it, unseen.
    QString hintIsj;
    if (s.mod == Veridan3Mod::isjAdmin)
        hintIsj = u"Contul „admin” din aplicațiile Calvero ale inspectoratului — creează și modifică conturile pentru "
                  "MRU, Curriculum și Contabilitate."_s;
    else
        hintIsj = u"Contul ISJ din "_s
                  + (s.mod == Veridan3Mod::curriculum       ? u"aplicația de curriculum"_s
                     : s.mod == Veridan3Mod::contabilitate ? u"aplicația de contabilitate"_s
                                                           : u"aplicația MRU"_s)
                  + u" (Calvero) — același utilizator și aceeași parolă."_s;
    m_hintIsj->setText(hintIsj);

    // Keyed by row object names. The indented options have no colours of their own and borrow that
    // of the row above them.
    static const QHash<QString, QString> culori{{u"rowUnitati"_s, u"#3F51B5"_s}, {u"rowCadre"_s, u"#2196F3"_s},
                                                {u"rowElev"_s, u"#4CAF50"_s}, {u"rowIsj"_s, u"#795548"_s}};
    for (const auto &[r, mod] : m_subModuri)
        coloreazaPictograma(r, QColor(culori.value(u"rowUnitati"_s)));
    coloreazaPictograma(m_modRegistru, QColor(culori.value(u"rowUnitati"_s)));
    for (const auto &[r, mod] : m_isjModuri)
        coloreazaPictograma(r, QColor(culori.value(u"rowIsj"_s)));
    for (QRadioButton *r : {m_rowUnitati, m_rowCadre, m_rowElev, m_rowIsj}) {
        coloreazaPictograma(r, QColor(culori.value(r->objectName())));
        // A selected row is tinted with its colour.
        QColor tenta(culori.value(r->objectName()));
        // An opacity of 0.08 is about 20 of 255, hex 14, so #3F51B5 becomes #143f51b5. The HexArgb
        // format is required below because the default colour name drops the alpha and the row
        // would be filled solid.
        tenta.setAlphaF(0.08f);
        // The mark is drawn here too: over the tint the style's own dot comes out pale.
        r->setStyleSheet(r->isChecked()
                             ? u"QRadioButton { color: %1; font-weight: 600; background: %2; border-radius: 4px;"
                               " padding: 4px; }"
                               "QRadioButton::indicator { width: 12px; height: 12px; border-radius: 8px;"
                               " border: 2px solid %1; background: qradialgradient(cx:0.5, cy:0.5, radius:0.5,"
                               " fx:0.5, fy:0.5, stop:0 %1, stop:0.55 %1, stop:0.65 white, stop:1 white); }"_s
                                   .arg(culori.value(r->objectName()), tenta.name(QColor::HexArgb))
                             : u"QRadioButton { color: #757575; padding: 4px; }"
                               "QRadioButton::indicator { width: 12px; height: 12px; border-radius: 8px;"
                               " border: 2px solid #757575; background: white; }"_s);
    }

    // The registry login takes no county, so the field goes away together with its error; an old
    // message would otherwise stay on the form with nothing to correct.
    m_judetLabel->setVisible(!s.registru);
    m_judet->setVisible(!s.registru);
    if (s.registru)
        setEroareCamp(m_judetError, {});
    m_judet->setCurrentIndex(judetIndex(s.judet.cod));

    m_userLabel->setText(s.registru ? u"Email"_s : s.tipCont == UserType::veridan3 ? u"Utilizator"_s : u"CNP"_s);
    // The order of the tests matters. The registry comes first because it overrides the type, and
    // isjAdmin comes before esteIsj() because that is true for it too and would give the general
    // inspectorate hint.
    QString hint;
    if (s.registru)
        hint = u"Emailul contului din registru"_s;
    else if (s.tipCont != UserType::veridan3)
        hint = u"CNP (13 cifre)"_s;
    else if (s.mod == Veridan3Mod::isjAdmin)
        hint = u"admin"_s;
    else if (s.esteIsj())
        hint = u"Utilizatorul din aplicația Calvero"_s;
    else
        hint = u"Utilizator secretariat"_s;
    m_user->setPlaceholderText(hint);
    m_parola->setEchoMode(s.parolaVizibila ? QLineEdit::Normal : QLineEdit::Password);
    const QString ochi = s.parolaVizibila ? u"visibility_off"_s : u"visibility"_s;
    m_ochi->setIcon(kit::pictograma(ochi, QColor(0x61, 0x61, 0x61), 20));

    m_memoreaza->setChecked(s.memoreaza);
    m_sterge->setChecked(s.sterge);
    // Deleting is offered only when the current kind of account has a saved pair;
    // _aplicaCredentiale() sets this flag each time it swaps the pair.
    m_sterge->setVisible(s.salvate);
    m_sterge_nota->setVisible(s.salvate);

    // The two logins report progress in different places: the registry in m_state, set by
    // _doLoginRegistru(), and the main account in its session holder, whose watcher triggers this
    // redraw.
    const bool ruleaza = s.registru ? s.registruRuleaza : m_auth.state().isLoading;
    m_login->setVisible(!ruleaza);
    m_indicator->setVisible(ruleaza);
    _redrawError();
}

void LoginScreen::_redrawError()
{
    QString text;
    // For the registry, a failed login on this screen takes precedence over the session's own
    // message. For the main account the holder's error is shown only after an attempt made here,
    // so an error left from earlier does not greet the user.
    if (m_state.registru)
        text = !m_state.eroareRegistru.isEmpty() ? m_state.eroareRegistru : m_registru.mesaj().value_or(QString());
    else if (m_state.poateAratiEroarea)
        text = m_auth.state().error.value_or(QString());
    m_eroare->setText(text);
    m_eroare->setVisible(!text.isEmpty());
}

void LoginScreen::_alegeUnitati()
{
    // An existing unit choice is kept: with catalog selected, a click on the row changes nothing,
    // and the same holds for the registry. Coming from the pupil row the result is secretar. The
    // redraw runs in both cases, as the click itself has toggled the radio.
    if (!m_state.esteUnitate()) {
        m_state.tipCont = UserType::veridan3;
        m_state.mod = Veridan3Mod::secretar;
    }
    _redraw();
}

void LoginScreen::_parasesteRegistru()
{
    // The fields are refilled only when the registry was really active; otherwise moving between
    // two main account types would wipe what the user has typed. The flag is cleared first because
    // _aplicaCredentiale() chooses the pair by it.
    const bool eraRegistru = m_state.registru;
    m_state.registru = false;
    if (eraRegistru)
        _aplicaCredentiale();
}

void LoginScreen::_alegeSubMod(Veridan3Mod mod)
{
    m_state.tipCont = UserType::veridan3;
    m_state.mod = mod;
    _parasesteRegistru();
    _redraw();
}

void LoginScreen::_alegeRegistru()
{
    // A second click on the registry must not overwrite typed text with the saved pair, so the
    // swap happens on entry only. The last login error goes too, since it belonged to an earlier
    // visit.
    if (!m_state.registru) {
        m_state.registru = true;
        m_state.eroareRegistru.clear();
        _aplicaCredentiale();
    }
    _redraw();
}

void LoginScreen::_alegeTip(UserType tip)
{
    // The mode is left alone here, which lets _alegeIsj() find an earlier inspectorate mode again.
    m_state.tipCont = tip;
    _parasesteRegistru();
    _redraw();
}

void LoginScreen::_alegeIsj()
{
    m_state.tipCont = UserType::veridan3;
    _parasesteRegistru();
    // Keeps an inspectorate mode picked before. Going from contabilitate to the pupil row and back
    // gives contabilitate again if modInspectorat() accepts it, while a unit mode such as secretar
    // is replaced by mru.
    if (!modInspectorat(m_state.mod))
        m_state.mod = Veridan3Mod::mru;
    _redraw();
}

void LoginScreen::_alegeIsjMod(Veridan3Mod mod)
{
    // Needs no change of type: these options are visible only while the type is already veridan3
    // and the registry is off.
    m_state.mod = mod;
    _redraw();
}

void LoginScreen::_aplicaCredentiale()
{
    // The registru flag must already hold its new value. Without a saved pair both fields are
    // emptied, so one account's password is never left in the other's form. The remember box
    // starts ticked exactly when a pair exists, and the delete box starts clear. Callers redraw
    // afterwards to show the boxes.
    const auto &pereche = m_state.registru ? m_state.credentialeRegistru : m_state.credentialeMain;
    m_user->setText(pereche ? pereche->first : QString());
    m_parola->setText(pereche ? pereche->second : QString());
    m_state.salvate = pereche.has_value();
    m_state.memoreaza = pereche.has_value();
    m_state.sterge = false;
}

bool LoginScreen::_valideaza()
{
    // Goes through the three checks without stopping at the first failure, so the user sees the
    // missing fields together. The user name is trimmed and the password is not: two spaces fail
    // as a user name but pass as a password.
    bool ok = true;
    const bool judetLipsa = !m_state.registru && m_state.judet.cod.isEmpty();
    setEroareCamp(m_judetError, judetLipsa ? u"Selectați județul"_s : QString());
    ok &= !judetLipsa;
    const bool userGol = m_user->text().trimmed().isEmpty();
    setEroareCamp(m_userError, userGol ? kCampObligatoriu : QString());
    ok &= !userGol;
    const bool parolaGoala = m_parola->text().isEmpty();
    setEroareCamp(m_parolaError, parolaGoala ? kCampObligatoriu : QString());
    ok &= !parolaGoala;
    return ok;
}

void LoginScreen::_renunta()
{
    // Empties the fields and hides the main account error, but keeps the chosen account kind, the
    // county and the two boxes. Saved credentials are not touched.
    m_user->clear();
    m_parola->clear();
    m_state.poateAratiEroarea = false;
    _redraw();
}

void LoginScreen::_arataSnack(const QString &text, bool verde)
{
    m_snack->setText(text);
    m_snack->setStyleSheet(verde ? u"background: #2E7D32; color: white; padding: 12px;"_s
                                 : u"background: #323232; color: white; padding: 12px;"_s);
    m_snack->show();
    // Starting a running timer restarts it, so a message that replaces another gets its full 4
    // seconds.
    m_snackTimer->start(4000);
}

QCoro::Task<> LoginScreen::_doLogin()
{
    // Lets one login run at a time. Hiding the button is not enough, as Return in the fields still
    // arrives here.
    if (m_loginInCurs)
        co_return;
    m_loginInCurs = true;
    // The screen may be destroyed while the login waits, for instance by the navigation at its
    // end. The pointer then becomes null and the flag is left alone, as the member no longer
    // exists.
    QPointer<LoginScreen> self(this);
    try {
        co_await _pasiLogin();
    } catch (...) {
        // Its steps word their own failures; none may leave the screen stuck.
    }
    if (self)
        m_loginInCurs = false;
}

QCoro::Task<> LoginScreen::_pasiLogin()
{
    if (!_valideaza())
        co_return;
    // The registry has its own session and its own saved pair, so it leaves here before anything
    // of the main account is touched.
    if (m_state.registru) {
        co_await _doLoginRegistru();
        co_return;
    }
    // Set before the call so that a failure reported during it can be displayed; until the first
    // attempt _redrawError() holds main account errors back.
    m_state.poateAratiEroarea = true;
    _redrawError();
    // The county code is copied so that the label request and the login use the same value, even
    // if the user changes the combo box while waiting.
    const QString judet = m_state.judet.cod;
    if (m_deps.pentruJudet)
        m_deps.pentruJudet(judet);
    QPointer<LoginScreen> self(this);
    AuthNotifier &auth = m_auth;
    bool ok = false;
    try {
        ok = co_await auth.loginDirect(m_user->text().trimmed(), m_parola->text(), judet, m_state.tipCont,
                                       m_state.mod);
    } catch (...) {
        ok = false; // the holder words every failure in its state
    }
    // The result is tested together with the screen's existence: after a failure the message is
    // already in the holder's state, and without a screen there is nobody to navigate.
    if (!ok || !self)
        co_return;
    // Leaving the remember box clear also removes what an earlier login saved. Only memoreaza true
    // with sterge false stores the pair.
    if (m_state.sterge || !m_state.memoreaza)
        co_await _stergeCredentialeSecure();
    else
        co_await _salveazaCredentialeSecure();
    // Storing waits as well, so the screen is tested again. Navigation comes last because it may
    // take this screen away, and without a session nothing is opened.
    if (!self)
        co_return;
    const auto &session = auth.state().session;
    if (session)
        m_deps.navigate(AuthNotifier::homePath(*session));
}

QCoro::Task<> LoginScreen::_doLoginRegistru()
{
    m_state.poateAratiEroarea = true;
    // The registry session does not drive the busy dots, so this flag does; it is lowered at the
    // end, after a success and after a refused login alike.
    m_state.registruRuleaza = true;
    m_state.eroareRegistru.clear();
    _redraw();
    QPointer<LoginScreen> self(this);
    RegistruSesiune &sesiune = m_registru;
    // Both values are copied before the wait, so later typing does not alter the login that is
    // running.
    const QString email = m_user->text().trimmed();
    const QString parola = m_parola->text();
    bool reusit = false;
    try {
        co_await sesiune.login(email, parola);
        // Reached only when the login did not throw, which makes it the sign of success. The
        // storing and navigating wait until after the catch blocks, so their failures are not
        // shown as a refused login.
        reusit = true;
    } catch (const RegistruException &error) {
        if (self)
            m_state.eroareRegistru = error.message();
    } catch (...) {
        // Only the registry's own failures are shown.
    }
    if (reusit && self) {
        // A password the registry wants replaced would be useless next time, so the argument is
        // false then: the email is remembered and the stored password removed.
        if (m_state.memoreaza && !m_state.sterge)
            co_await _salveazaCredentialeRegistru(!sesiune.trebuieParolaNoua());
        else
            co_await _stergeCredentialeRegistru();
        if (self)
            m_deps.navigate(u"/registru"_s);
    }
    // Tested once more because the navigation just above may have destroyed the screen.
    if (self) {
        m_state.registruRuleaza = false;
        _redraw();
    }
}

QCoro::Task<> LoginScreen::_salveazaCredentialeSecure()
{
    QSettings &settings = platform::appSettings();
    // Everything needed from the screen is read before the first wait. What follows works with
    // locals, static keys and application-wide stores, so it can finish even if the screen goes
    // away.
    const QString user = m_user->text().trimmed();
    const QString parola = m_parola->text();
    const QString judet = m_state.judet.cod;
    // The type is stored as its enum number, so reordering UserType would change the meaning of
    // saved settings. The loading step accepts 0 to 2.
    const int tip = static_cast<int>(m_state.tipCont);
    settings.setValue(kSavedUser, user);
    co_await platform::credentialStore().write(kSavedParola, parola);
    settings.setValue(kSavedJudet, judet);
    settings.setValue(kSavedTipCont, tip);
    // Makes the next start open with the main account, even if a registry pair is saved as well.
    settings.setValue(kSavedRegistru, false);
    settings.sync();
}

QCoro::Task<> LoginScreen::_stergeCredentialeSecure()
{
    // Uses nothing of the screen, so the wait in the middle needs no check. The registry pair has
    // its own keys and stays.
    QSettings &settings = platform::appSettings();
    settings.remove(kSavedUser);
    co_await platform::credentialStore().remove(kSavedParola);
    settings.remove(kSavedJudet);
    settings.remove(kSavedTipCont);
    settings.sync();
}

QCoro::Task<> LoginScreen::_salveazaCredentialeRegistru(bool cuParola)
{
    QSettings &settings = platform::appSettings();
    const QString parola = m_parola->text();
    settings.setValue(kSavedRegistruEmail, m_user->text().trimmed());
    // Without the password the email is still remembered, and any password stored earlier is
    // removed so that an outdated one is not filled in next time.
    if (cuParola)
        co_await platform::credentialStore().write(kSavedRegistruParola, parola);
    else
        co_await platform::credentialStore().remove(kSavedRegistruParola);
    // Written after the password step, so the next start opens on the registry only once that step
    // has finished.
    settings.setValue(kSavedRegistru, true);
    settings.sync();
}

QCoro::Task<> LoginScreen::_stergeCredentialeRegistru()
{
    QSettings &settings = platform::appSettings();
    settings.remove(kSavedRegistruEmail);
    co_await platform::credentialStore().remove(kSavedRegistruParola);
    // Set to false, not removed; either way the next start opens with the main account, whose own
    // pair is left as it was.
    settings.setValue(kSavedRegistru, false);
    settings.sync();
}

QCoro::Task<> LoginScreen::_incarcaCredentialeSalvate()
{
    QPointer<LoginScreen> self(this);
    try {
        // The settings are read before the first wait, and nothing is written to the screen until
        // both passwords are in. A failure half way therefore cannot leave the form partly filled.
        QSettings &settings = platform::appSettings();
        const QString user = settings.value(kSavedUser).toString();
        const QVariant judet = settings.value(kSavedJudet);
        const QVariant tip = settings.value(kSavedTipCont);
        const QString email = settings.value(kSavedRegistruEmail).toString();
        const bool registruSalvat = settings.value(kSavedRegistru).toBool();
        platform::CredentialStore &store = platform::credentialStore();
        const std::optional<QString> parola = co_await store.read(kSavedParola);
        std::optional<std::pair<QString, QString>> main;
        // The user name decides whether a pair exists. A missing password becomes an empty one, so
        // the name is still filled in and the user types the rest.
        if (!user.isEmpty())
            main = std::pair(user, parola.value_or(QString()));
        std::optional<std::pair<QString, QString>> reg;
        if (!email.isEmpty()) {
            const std::optional<QString> parolaReg = co_await store.read(kSavedRegistruParola);
            reg = std::pair(email, parolaReg.value_or(QString()));
        }
        // The flag alone is not enough: with no saved email the registry would open on empty
        // fields, so the main account is used instead.
        const bool cuRegistru = registruSalvat && reg.has_value();
        // With no main pair and the registry not chosen for start, the defaults stay. A saved
        // email whose flag is false does not count here and is not loaded.
        if (!main && !cuRegistru)
            co_return;
        if (!self)
            co_return;
        // Both pairs are kept, not just the one shown now, so that switching to the other kind of
        // account later can fill the fields without reading the store again.
        m_state.credentialeMain = main;
        m_state.credentialeRegistru = reg;
        if (judet.isValid()) {
            // A county code that is no longer in the table is ignored and the starting county
            // stays selected.
            const int index = judetIndex(judet.toString());
            if (index >= 0)
                m_state.judet = judete().at(index);
        }
        bool ok = false;
        const int t = tip.toInt(&ok);
        // The range check protects the cast: a stored 1 is used, while 7, a text or a missing
        // value leaves the type as it was. The mode is not saved, so a veridan3 account returns
        // with the mode the state already has.
        if (tip.isValid() && ok && t >= 0 && t <= 2)
            m_state.tipCont = static_cast<UserType>(t);
        // The flag goes first because the next call chooses the pair by it; the redraw then shows
        // the boxes and the county.
        m_state.registru = cuRegistru;
        _aplicaCredentiale();
        _redraw();
        if (m_deps.pentruJudet)
            m_deps.pentruJudet(m_state.judet.cod);
    } catch (...) {
        // A failure while reading leaves the screen as created.
    }
}

void LoginScreen::_amUitatParola()
{
    // The registry is tested before the type, which still holds the previous choice while the
    // registry is active.
    if (m_state.registru)
        _showRecuperareRegistruDialog();
    else if (m_state.tipCont == UserType::veridan3)
        _showRecuperareParolaDialog();
    else
        _showRecuperareEmailDialog(m_state.tipCont);
}

void LoginScreen::_showRecuperareEmailDialog(UserType tip)
{
    RecuperareDialog::Setup setup;
    setup.fel = RecuperareDialog::Fel::Email;
    setup.tip = tip;
    setup.judetCod = m_state.judet.cod;
    setup.judetDenumire = m_state.judet.denumire;
    setup.api = &ApiService::instance();
    // The setup is moved into the dialog and must not be used after this. The dialog deletes
    // itself on closing, and open() returns at once, so the success message has to come through
    // the accepted signal.
    auto *dialog = new RecuperareDialog(std::move(setup), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this,
            [this] { _arataSnack(u"Parola a fost resetată. Te poți autentifica acum."_s, true); });
    dialog->open();
}

void LoginScreen::_showRecuperareParolaDialog()
{
    // Inspectorate accounts cannot be reset from here, so these modes answer with a message naming
    // the place to do it and return. The unit modes fall through to the recovery dialog below.
    switch (m_state.mod) {
    case Veridan3Mod::curriculum:
        _arataSnack(u"Contul ISJ — Curriculum folosește parola din aplicația de curriculum (Calvero); se schimbă de "
                    "acolo sau de administratorul ISJ."_s, false);
        return;
    case Veridan3Mod::contabilitate:
        _arataSnack(u"Contul ISJ — Contabilitate folosește parola din aplicația de contabilitate (Calvero); se "
                    "schimbă de acolo sau de administratorul ISJ."_s, false);
        return;
    case Veridan3Mod::isjAdmin:
        _arataSnack(u"Contul „admin” folosește parola din aplicațiile Calvero ale inspectoratului; se schimbă de "
                    "acolo."_s, false);
        return;
    case Veridan3Mod::mru:
        _arataSnack(u"Contul ISJ — MRU folosește parola din aplicația MRU (Calvero); se schimbă de acolo sau de "
                    "administratorul ISJ."_s, false);
        return;
    default: break;
    }
    RecuperareDialog::Setup setup;
    setup.fel = RecuperareDialog::Fel::Unitate;
    setup.mod = m_state.mod;
    setup.judetCod = m_state.judet.cod;
    setup.judetDenumire = m_state.judet.denumire;
    // Hands over the name already typed, so the user need not enter it again in the dialog.
    setup.utilizator = m_user->text().trimmed();
    setup.api = &ApiService::instance();
    auto *dialog = new RecuperareDialog(std::move(setup), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog is read while its accepted signal is being handled, when it still exists; its
    // deletion on closing is deferred to the event loop. The new user name and password go into
    // the fields, but the user still presses the login button.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_user->setText(dialog->utilizatorResetat());
        m_parola->setText(dialog->parolaResetata());
        _arataSnack(u"Parola a fost resetată. Te poți autentifica acum."_s, true);
    });
    dialog->open();
}

void LoginScreen::_showRecuperareRegistruDialog()
{
    RecuperareDialog::Setup setup;
    setup.fel = RecuperareDialog::Fel::Registru;
    setup.utilizator = m_user->text().trimmed();
    // Uses the interface of the same registry session that the login uses, so a session passed in
    // through Deps also serves the recovery.
    setup.registru = &m_registru.api();
    auto *dialog = new RecuperareDialog(std::move(setup), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] {
        // Only the password is emptied, because the old one no longer works; the email stays for
        // the next attempt. The stored error spoke of the old password and is cleared before the
        // redraw.
        m_parola->clear();
        m_state.eroareRegistru.clear();
        _redraw();
        _arataSnack(u"Parola registrului a fost schimbată. Intrați cu parola nouă."_s, true);
    });
    dialog->open();
}
