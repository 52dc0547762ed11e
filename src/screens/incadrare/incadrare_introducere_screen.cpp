/*
 * Shows a unit's teaching chairs for one school year as a searchable list beside the detail of the
 * chosen one, and runs the dialogs and server requests that add, change and delete them. The
 * constructor builds the widgets and queues the first load; from then on loads and writes change
 * `m_stare`, and the `_deseneaza…` methods copy it onto the widgets. A write checks the lock,
 * awaits the server and ends by reloading the list, so the totals on the cards come from the
 * server. Coroutines here may resume after the screen is destroyed, so a QPointer or the detail
 * request's guard decides whether members may still be touched.
 */
#include "screens/incadrare/incadrare_introducere_screen.h"
#include "screens/incadrare/incadrare_ui.h"
#include "widgets/bara_taburi.h"
#include "widgets/iesire_pagina.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/incadrare/incadrare_cadru_dialog.h"
#include "screens/incadrare/incadrare_catedra_dialog.h"
#include "screens/incadrare/incadrare_formatiuni_dialog.h"
#include "widgets/dialog_salvare.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/flow_layout.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <algorithm>
#include <initializer_list>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QListView>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using incadrare::intSauNul;

namespace {

// Colours are written as 0xAARRGGBB and read with QColor::fromRgba, which keeps the alpha byte.
// The leading FF is therefore required: 0x002E7D32 would be read as fully transparent.
constexpr quint32 kVerdeIntro = 0xFF2E7D32;
constexpr quint32 kRosuIntro = 0xFFB71C1C;
constexpr quint32 kPortocaliuIntro = 0xFFE65100;
constexpr quint32 kAlbastruIntro = 0xFF1565C0;
constexpr quint32 kBleumarinIntro = 0xFF0D47A1;
constexpr quint32 kBleuIntro = 0xFF42A5F5;

// Writes the colour in style sheet form with alpha from 0 to 255: 0xFFB71C1C becomes
// rgba(183,28,28,255).
QString rgbaIntro(quint32 argb)
{
    const QColor c = QColor::fromRgba(argb);
    return u"rgba(%1,%2,%3,%4)"_s.arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Scales the alpha the colour already has instead of replacing it, so a half transparent colour at
// 0.5 ends at a quarter. An opaque red at 0.10 keeps its three channels and gets an alpha of
// roughly 25 out of 255.
QString cssIntro(quint32 argb, double opacitate = 1.0)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(c.alphaF() * opacitate);
    return rgbaIntro(c.rgba());
}

// Solid red with white text while the filter is on, red text on a faint red tint while it is off.
// `_deseneazaBara` picks between the two by `filtru.doarLipsuri`.
QString foaieChipLipsuri(bool filtru)
{
    return filtru ? u"QPushButton { background: #B71C1C; color: white; border-radius: 10px; padding: 2px 10px; }"_s
                  : u"QPushButton { background: %1; color: #B71C1C; border-radius: 10px; padding: 2px 10px; }"_s.arg(
                        cssIntro(kRosuIntro, 0.10));
}

// The status bar's states: what it says and in which colour, with its icon.
struct StareIntro
{
    QString icon;
    quint32 culoare;
    QString text;
};

// The order of the tests sets which state wins. In the inspectorate's view the lock comes first
// and a closed year is just a suffix to the text; for the unit a closed year comes first and hides
// the lock. So mru=false, blocat=true, deschis=false gives the "year not open" text, not the
// "blocked" one.
StareIntro stareIntro(bool mru, bool blocat, bool deschis)
{
    if (mru) {
        if (blocat)
            return {u"lock"_s, kPortocaliuIntro, u"Vizualizare inspectorat — unitatea este BLOCATĂ"_s};
        return {u"visibility"_s, kBleumarinIntro,
                u"Vizualizare inspectorat — unitatea poate edita"_s + (deschis ? QString() : u" (anul nu e deschis)"_s)};
    }
    if (!deschis)
        return {u"visibility"_s, kBleumarinIntro,
                u"Anul şcolar nu este deschis de inspectorat — poţi doar vizualiza încadrarea"_s};
    if (blocat)
        return {u"lock"_s, kPortocaliuIntro, u"Blocată de inspectorat pentru verificare — doar vizualizare"_s};
    return {u"lock_open"_s, kVerdeIntro, u"Deschisă pentru editare"_s};
}

// The search field's hint for each of the places it searches.
const QStringList &hinturiCautareIntro()
{
    // `_deseneazaFiltru` picks a hint with `int(f.unde)`, so the order here has to follow the
    // values of incadrare::UndeCaut. A new place to search needs its hint here and its chip in the
    // constructor, at the same position.
    static const QStringList hinturi{u"Caută cadru sau catedră…"_s, u"Caută după cadru didactic…"_s,
                                     u"Caută după cuvânt din catedră…"_s};
    return hinturi;
}

// A sheet set again, even the same one, polishes the widget again.
void puneFoaieIntro(QWidget *w, const QString &foaie)
{
    if (w->styleSheet() != foaie)
        w->setStyleSheet(foaie);
}

} // namespace


using incadrare_ui::butonIntro;
using incadrare_ui::info;
using incadrare_ui::pastila;

// Builds the widgets a single time; later draws change their texts, icons and visibility, while
// the detail pane's content is rebuilt. The search field, the chips, the order box and the
// direction button must exist before `_deseneazaFiltru` runs near the end, as it writes to them
// without a null check. Without `idAn` the year comes from the provider, see `_idAn`.
IncadrareIntroducereScreen::IncadrareIntroducereScreen(std::optional<int> idUnitate, std::optional<int> idAn,
                                                       QWidget *parent)
    : QWidget(parent), m_idUnitate(idUnitate), m_idAn(idAn)
{
    setObjectName(u"incadrareIntroducere"_s);
    // A plain child widget paints no background of its own, so without this flag the Window colour
    // set below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgba(0xFFF0F2F5));
    setPalette(p);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Without `_mru()` the screen brings its own app bar here and a back button on the error page
    // further down.
    if (!_mru())
        col->addWidget(new VeridanAppBar(u"ÎNCADRARE — introducere date"_s, this));

    m_corp = new QStackedWidget(this);
    col->addWidget(m_corp, 1);
    m_pagIncarcare = kit::paginaIncarcare(m_corp);
    m_corp->addWidget(m_pagIncarcare);
    // The callback starts a whole new load. `_incarca` clears `eroare` and raises `incarcare`
    // before its first wait, so the error page gives way to the loading page at once.
    const kit::PaginaEroare eroare = kit::paginaEroare(m_corp, 48, [this] { kit::ruleazaFundal(_incarca()); });
    m_pagEroare = eroare.pagina;
    m_pagEroare->setObjectName(u"paginaEroare"_s);
    m_textEroare = eroare.text;
    m_textEroare->setObjectName(u"textEroare"_s);
    if (!_mru()) {
        auto *inapoi = new QPushButton(u"Înapoi"_s, m_pagEroare);
        inapoi->setObjectName(u"inapoi"_s);
        if (auto *lay = qobject_cast<QVBoxLayout *>(m_pagEroare->layout()))
            lay->addWidget(inapoi, 0, Qt::AlignHCenter);
        kit::laIesire(inapoi);
    }
    m_corp->addWidget(m_pagEroare);

    m_pagContinut = new QWidget(m_corp);
    auto *colC = new QVBoxLayout(m_pagContinut);
    colC->setContentsMargins(0, 0, 0, 0);
    colC->setSpacing(0);

    // Status bar.
    auto *bara = new QFrame(m_pagContinut);
    bara->setObjectName(u"bara"_s);
    kit::suprafata(bara, kit::Suprafata::alb);
    auto *rb = new QHBoxLayout(bara);
    m_iconStare = new QLabel(bara);
    m_iconStare->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A long state text (the inspectorate's views) wraps, so the bar's buttons keep their text;
    // the bar's layouts ask its height for several widths, so it keeps its text shaped.
    m_textStare = new kit::TextInfasurat(bara);
    m_textStare->setObjectName(u"textStare"_s);
    m_textStare->setWordWrap(true);
    m_textStare->setStyleSheet(u"font-weight:bold;font-size:13px;"_s);
    m_verificat = new QLabel(u"verificată de inspectorat"_s, bara);
    m_verificat->setObjectName(u"verificat"_s);
    m_verificat->setToolTip(u"Inspectoratul a marcat încadrarea ca verificată.\nEste doar un însemn de evidenţă — nu "
                            u"opreşte editarea."_s);
    // A badge: the verified mark and the text in green, on green at 15 %.
    const QColor verde = QColor::fromRgba(kVerdeIntro);
    kit::textInCuloare(m_verificat, verde);
    kit::fontLaMarime(m_verificat, 11, kit::Greutate::bold);
    auto *insignaVerificat = kit::cuPictograma(u"verified"_s, verde, 14, m_verificat);
    insignaVerificat->setObjectName(u"insignaVerificat"_s);
    // Set on the badge as well as on its label, so that hovering over the icon or the padding
    // shows it too.
    insignaVerificat->setToolTip(m_verificat->toolTip());
    insignaVerificat->layout()->setContentsMargins(8, 2, 8, 2);
    insignaVerificat->layout()->setSpacing(4);
    insignaVerificat->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    kit::suprafataInCuloare(insignaVerificat, verde, 8, {}, 0.15, 0);
    // One line: a long reason ends in "…" and is read whole in its tooltip.
    m_motiv = new kit::TitluBara(QString(), bara);
    m_motiv->setObjectName(u"motiv"_s);
    kit::ton(m_motiv, kit::Ton::secundar);
    kit::fontLaMarime(m_motiv, 11);
    m_numarCatedre = new QLabel(bara);
    m_numarCatedre->setObjectName(u"numarCatedre"_s);
    m_chipLipsuri = new QPushButton(bara);
    m_chipLipsuri->setObjectName(u"chipLipsuri"_s);
    m_chipLipsuri->setStyleSheet(foaieChipLipsuri(false));
    connect(m_chipLipsuri, &QPushButton::clicked, this, [this] { comutaDoarLipsuri(); });
    m_formatiuni = butonIntro(u"groups"_s, u"Formaţiuni de studiu (planuri-cadru)"_s, kAlbastruIntro, bara);
    m_formatiuni->setObjectName(u"formatiuni"_s);
    m_formatiuni->setToolTip(u"Aduceţi aici formaţiunile de studiu ale şcolii — din anii\nprecedenţi sau din alte "
                             u"surse — ca să puteţi studia\nplanurile-cadru la fiecare clasă."_s);
    m_norme = butonIntro(u"calculate"_s, u"Norme"_s, kAlbastruIntro, bara);
    m_norme->setObjectName(u"norme"_s);
    connect(m_formatiuni, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_deschideFormatiuni()); });
    connect(m_norme, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_deschideNorme()); });
    m_reimprospateaza = new QToolButton(bara);
    m_reimprospateaza->setObjectName(u"reimprospateaza"_s);
    m_reimprospateaza->setToolTip(u"Reîmprospătează"_s);
    m_reimprospateaza->setAccessibleName(u"Reîmprospătează"_s);
    m_reimprospateaza->setIcon(kit::pictograma(u"refresh"_s, AppTheme::primary, 24));
    m_reimprospateaza->setIconSize(QSize(24, 24));
    m_reimprospateaza->setAutoRaise(true);
    // As tall as the buttons beside it.
    m_reimprospateaza->setFixedSize(40, 40);
    connect(m_reimprospateaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    rb->addWidget(m_iconStare);
    rb->addWidget(m_textStare);
    rb->addWidget(insignaVerificat);
    rb->addWidget(m_motiv, 1);
    rb->addWidget(m_numarCatedre);
    // The room a hidden reason leaves goes here, not between the lock and its text.
    rb->addStretch();
    // In a narrow pane (the inspectorate's unit beside its list) the buttons wrap onto a second
    // line rather than lose their text.
    auto *butoane = new QWidget(bara);
    auto *flux = new kit::FlowLayout(butoane, 6);
    flux->setPreferaUnRand(true);
    for (QWidget *w : std::initializer_list<QWidget *>{m_chipLipsuri, m_formatiuni, m_norme, m_reimprospateaza}) {
        w->setParent(butoane);
        flux->addWidget(w);
    }
    rb->addWidget(butoane);
    colC->addWidget(bara);

    auto *rand = new QHBoxLayout;
    rand->setSpacing(0);
    // Chair list.
    auto *stanga = new QWidget(m_pagContinut);
    stanga->setObjectName(u"listaCatedre"_s);
    stanga->setFixedWidth(330);
    auto *colS = new QVBoxLayout(stanga);
    m_cautare = new QLineEdit(stanga);
    m_cautare->setObjectName(u"cautare"_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    incadrare_ui::stergereCautare(m_cautare);
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) { setCautare(t); });
    colS->addWidget(m_cautare);
    auto *undeR = new QHBoxLayout;
    undeR->addWidget(new QLabel(u"caută în:"_s, stanga));
    const QList<std::pair<QString, incadrare::UndeCaut>> unde{{u"ambele"_s, incadrare::UndeCaut::ambele},
                                                              {u"cadru"_s, incadrare::UndeCaut::cadru},
                                                              {u"catedră"_s, incadrare::UndeCaut::catedra}};
    for (const auto &[text, valoare] : unde) {
        auto *chip = new QPushButton(text, stanga);
        chip->setObjectName(u"unde_"_s + text);
        // A click on a checkable button flips its mark by itself. `setUnde` then redraws the chips
        // from the filter, which marks the chosen one again: clicking the chip that is already
        // active unchecks it for a moment and ends with it checked.
        chip->setCheckable(true);
        // Three chips and their label share the 330 wide list.
        kit::varianta(chip, kit::Varianta::cip);
        // The click handler needs a value of its own, because `valoare` refers into `unde`, a list
        // that is gone when the constructor returns.
        const incadrare::UndeCaut v = valoare;
        connect(chip, &QPushButton::clicked, this, [this, v] { setUnde(v); });
        undeR->addWidget(chip);
        // `_deseneazaFiltru` compares the position in this list with `int(f.unde)`, so the chips
        // must be appended in the order of the enum's values.
        m_chipuriUnde.append(chip);
    }
    undeR->addStretch(1);
    colS->addLayout(undeR);
    auto *ordR = new QHBoxLayout;
    ordR->addWidget(new QLabel(u"ordonează:"_s, stanga));
    m_ordine = new QComboBox(stanga);
    m_ordine->setObjectName(u"ordine"_s);
    // The index is cast to incadrare::Ordine below and cast back in `_deseneazaFiltru`, so the
    // items must stand in the order of the enum's values.
    m_ordine->addItems({u"după cadru didactic"_s, u"după catedră"_s, u"după normă"_s});
    // Its items never change: measured once here, not again when the page is first shown.
    m_ordine->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // `activated` reports the user's choice and not a setCurrentIndex from code, so the redraw
    // that sets the index does not come back here. qMax keeps an index of -1 from becoming an
    // invalid order.
    connect(m_ordine, &QComboBox::activated, this, [this](int i) { setOrdine(incadrare::Ordine(qMax(0, i))); });
    ordR->addWidget(m_ordine, 1);
    m_directie = new QToolButton(stanga);
    m_directie->setObjectName(u"directie"_s);
    m_directie->setFixedSize(40, 40);
    connect(m_directie, &QToolButton::clicked, this, [this] { comutaDescrescator(); });
    ordR->addWidget(m_directie);
    colS->addLayout(ordR);
    m_contor = new QLabel(stanga);
    m_contor->setObjectName(u"contor"_s);
    kit::ton(m_contor, kit::Ton::primar);
    colS->addWidget(m_contor);
    m_catedraNoua = butonIntro(u"person_add"_s, u"Catedră nouă"_s, 0xFFFFFFFF, stanga);
    m_catedraNoua->setObjectName(u"catedraNoua"_s);
    kit::varianta(m_catedraNoua, kit::Varianta::plin);
    connect(m_catedraNoua, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_dialogCatedra(std::nullopt)); });
    colS->addWidget(m_catedraNoua);
    m_lista = new kit::ListaCarduri(stanga);
    m_lista->setObjectName(u"listaCatedre"_s);
    m_lista->setAccessibleName(u"Catedre"_s);
    // The row number refers to the filtered and sorted list, so the chair is found through the id
    // its card carries. Cards made from a record without an id carry 0 and open nothing.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (const int id = m_lista->model()->rand(rand).id.toInt(); id > 0)
            kit::ruleazaFundal(_incarcaDetaliu(id));
    });
    // The action's name is ignored because `_deseneazaLista` puts a single action on a card. The
    // card knows just the chair's id, while `_datePersonale` also needs the person's id, so the
    // full record is looked up among all loaded chairs.
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        const int id = m_lista->model()->rand(rand).id.toInt();
        for (const QJsonObject &r : std::as_const(m_stare.catedre))
            if (intSauNul(r.value(u"id_cadre_did"_s)).value_or(0) == id)
                return kit::ruleazaFundal(_datePersonale(r));
    });
    colS->addWidget(m_lista, 1);
    rand->addWidget(stanga);
    auto *vert = new QFrame(m_pagContinut);
    vert->setFrameShape(QFrame::VLine);
    kit::ton(vert, kit::Ton::linie);
    rand->addWidget(vert);
    // Detail.
    m_detaliu = new QWidget(m_pagContinut);
    m_detaliu->setObjectName(u"detaliu"_s);
    m_colDetaliu = new QVBoxLayout(m_detaliu);
    m_colDetaliu->setContentsMargins(0, 0, 0, 0);
    rand->addWidget(m_detaliu, 1);
    colC->addLayout(rand, 1);
    m_corp->addWidget(m_pagContinut);
    // The page stands as the first reply usually leaves it, so that its layout before the
    // reply holds: the controls as the filter has them, the lock's reason and the counter hidden.
    _deseneazaFiltru();
    m_motiv->hide();
    m_contor->hide();

    _deseneaza();
    // Queued rather than called, so the load begins from the event loop after the constructor has
    // returned and its caller could connect to `redesenat` and `mesaj`. With `this` as context,
    // the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { kit::ruleazaFundal(_incarca()); });
}

IncadrareIntroducereScreen::~IncadrareIntroducereScreen() = default;

// The year given at construction wins; otherwise the one selected in the provider is read anew on
// each call. Code that must stay with one year across a wait has to keep the value in a local, as
// `_dialogCatedra` does.
int IncadrareIntroducereScreen::_idAn() const
{
    return m_idAn ? *m_idAn : anScolarProvider().state().idSelectat;
}

// Answers from the lock state of the last list reply, not from the server. Writes ask it again
// just before they start, because a button may have been drawn under an earlier state.
bool IncadrareIntroducereScreen::_editabil() const
{
    return incadrare::editabil(_mru(), m_stare.stare);
}

QList<QJsonObject> IncadrareIntroducereScreen::_catedreFiltrate() const
{
    return incadrare::catedreFiltrate(m_stare.catedre, m_stare.filtru);
}

// Tells the user why a write was turned away: the reason that came with the lock state, or a
// general sentence when it is empty. Used before a write has begun, so there is no busy state to
// undo.
void IncadrareIntroducereScreen::_refuzBlocat()
{
    const QString motiv = json::text(m_stare.stare, u"motiv");
    _snack(motiv.isEmpty() ? u"Încadrarea nu este deschisă."_s : motiv, kPortocaliuIntro);
}

// The shared end of a failed write. `ocupat` has to drop before the redraw, which reads it to
// enable the buttons and to decide on the progress strip; otherwise the page would stay disabled
// after the failure.
void IncadrareIntroducereScreen::_esecScriere(const std::exception &e)
{
    m_stare.ocupat = false;
    _deseneaza();
    _snack(mesajEroare(e), kRosuIntro);
}

// Besides showing the message on this screen, it passes the same text and colour on through the
// `mesaj` signal.
void IncadrareIntroducereScreen::_snack(const QString &text, quint32 culoare)
{
    kit::snack(this, text, QColor::fromRgba(culoare));
    Q_EMIT mesaj(text, culoare);
}

// ---- loads

QCoro::Task<> IncadrareIntroducereScreen::_incarca()
{
    const int an = _idAn();
    // No usable year means no request at all: the page goes straight to the error text, and its
    // retry reads the year again.
    if (an <= 0) {
        m_stare.incarcare = false;
        m_stare.eroare = u"Selectaţi anul şcolar din meniu."_s;
        _deseneaza();
        co_return;
    }
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    _deseneaza();
    // The screen can be closed while a request runs. The pointer then turns null, and the
    // coroutine must leave without touching a member, in the error handler too.
    QPointer<IncadrareIntroducereScreen> self(this);
    try {
        // Both requests leave at once and are awaited together.
        QCoro::Task<QJsonObject> catedre = ApiService::instance().incadrareCatedre(an);
        QCoro::Task<QJsonObject> lookups = ApiService::instance().incadrareLookups(an);
        // Done once per screen, and placed after both requests have left, so the drawing ahead
        // uses time that would otherwise be spent waiting for them.
        if (!m_litereIncarcate) {
            m_litereIncarcate = true;
            _incarcaLitere();
        }
        const QJsonObject rec = co_await std::move(catedre);
        const QJsonObject lk = co_await std::move(lookups);
        if (!self)
            co_return;
        // The state changes after both replies are in. If either request fails, the lock state,
        // the chairs and the lookups of the previous load stay together, and just `incarcare` and
        // `eroare` change.
        m_stare.stare = rec.value(u"stare"_s).toObject();
        m_stare.catedre.clear();
        for (const QJsonValue &v : rec.value(u"catedre"_s).toArray())
            m_stare.catedre.append(v.toObject());
        m_stare.lookups = lk;
        m_stare.incarcare = false;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        m_stare.incarcare = false;
        m_stare.eroare = mesajEroare(e);
        _deseneaza();
        co_return;
    }
    // The list is drawn before the formations are asked for, so it does not wait for them. The
    // chair selected before a reload stays selected, and its detail is then fetched again.
    _deseneaza();
    co_await _incarcaFormatiuni();
    if (self && m_stare.selectat)
        co_await _incarcaDetaliu(*m_stare.selectat);
}

// Refills the formations without a redraw or a message. A failure empties the list instead of
// keeping an earlier one, so formations of another year cannot linger in it.
QCoro::Task<> IncadrareIntroducereScreen::_incarcaFormatiuni()
{
    QPointer<IncadrareIntroducereScreen> self(this);
    try {
        const QJsonObject r = co_await ApiService::instance().incadrareFormatiuni(_idAn());
        if (!self)
            co_return;
        m_stare.formatiuni.clear();
        for (const QJsonValue &v : r.value(u"formatiuni"_s).toArray())
            m_stare.formatiuni.append(v.toObject());
    } catch (const std::exception &) {
        if (self)
            m_stare.formatiuni.clear();
    }
}

QCoro::Task<> IncadrareIntroducereScreen::_incarcaDetaliu(int idCadreDid)
{
    // Selection and loading flag are set before the request, so the card is highlighted and the
    // detail pane shows its loading page right away, not the previous chair's data under the new
    // selection.
    m_stare.incarcareDetaliu = true;
    m_stare.selectat = idCadreDid;
    _deseneazaLista();
    _deseneazaDetaliu();
    // A reply for a chair no longer selected would put another chair's header on screen.
    auto sarcina = m_cereriDetaliu.asteapta(
        this, ApiService::instance().incadrareCatedraGet(_idAn(), idCadreDid),
        [this](QJsonObject d) {
            m_stare.detaliu = std::move(d);
            m_stare.incarcareDetaliu = false;
        },
        [this](const QString &eroare) {
            m_stare.incarcareDetaliu = false;
            _snack(eroare, kRosuIntro);
        });
    // A false result ends here before any member is touched. The state itself was already changed
    // by the callbacks above, so a true result just needs the redraw.
    if (!co_await std::move(sarcina))
        co_return;
    _deseneazaDetaliu();
}

// The quiet refresh after a write: unlike `_incarca` it leaves `incarcare` alone, so the page
// stays up and does not flash to the loading page. It renews the lock state and the chairs but not
// the lookups. On failure nothing is assigned and the rows already shown remain.
QCoro::Task<> IncadrareIntroducereScreen::_reincarcaLista()
{
    QPointer<IncadrareIntroducereScreen> self(this);
    try {
        const QJsonObject rec = co_await ApiService::instance().incadrareCatedre(_idAn());
        if (!self)
            co_return;
        m_stare.stare = rec.value(u"stare"_s).toObject();
        m_stare.catedre.clear();
        for (const QJsonValue &v : rec.value(u"catedre"_s).toArray())
            m_stare.catedre.append(v.toObject());
        _deseneazaBara();
        _deseneazaLista();
        _deseneazaDetaliu();
    } catch (const std::exception &) {
    }
}

// ---- writes

QCoro::Task<> IncadrareIntroducereScreen::_scrie(const Actiune &actiune, QString textSucces)
{
    if (!_editabil()) {
        _refuzBlocat();
        co_return;
    }
    m_stare.ocupat = true;
    _deseneaza();
    QPointer<IncadrareIntroducereScreen> self(this);
    // Carries the reply out of the try block, so that `_dupaScriere` runs outside it and a problem
    // while refreshing is not reported as a failed write.
    std::optional<QJsonObject> r;
    try {
        const QJsonObject raspuns = co_await actiune();
        r = raspuns;
    } catch (const std::exception &e) {
        if (self)
            _esecScriere(e);
        co_return;
    }
    if (self)
        co_await _dupaScriere(*r, textSucces);
}

// The counterpart of `_refuzBlocat` for saves made from an open dialog: it throws the same reason
// instead of showing a message, so the dialog's own error handling receives it and the form stays
// open.
void IncadrareIntroducereScreen::_verificaDeschis() const
{
    if (_editabil())
        return;
    const QString motiv = json::text(m_stare.stare, u"motiv");
    throw ApiMesajError(motiv.isEmpty() ? u"Încadrarea nu este deschisă."_s : motiv);
}

// Wraps a dialog's write into the function its save button awaits. When that runs, the lock is
// checked first, then `actiune` is asked for the write, and the reply goes into `raspuns`. The
// caller shares that object and can read it after the dialog has closed, which is why it is a
// shared_ptr.
std::function<QCoro::Task<>()> IncadrareIntroducereScreen::_scrieDinDialog(std::function<std::optional<Actiune>()> actiune,
                                                                            std::shared_ptr<QJsonObject> raspuns)
{
    QPointer<IncadrareIntroducereScreen> self(this);
    // The returned function is a coroutine lambda: its captures live in the function object and
    // not in the coroutine's frame, so the object must outlive the task it starts.
    return [self, actiune = std::move(actiune), raspuns]() -> QCoro::Task<> {
        if (!self)
            throw ApiMesajError(u"Eroare"_s);
        self->_verificaDeschis();
        // Kept in a named local across the await, because the running write may still use what the
        // function object captured.
        const std::optional<Actiune> a = actiune();
        // An empty result means there is nothing to send. The dedicated exception type lets it be
        // told apart from an ApiMesajError, which carries a text for the user.
        if (!a)
            throw kit::SalvareOprita{};
        *raspuns = co_await (*a)();
    };
}

// The shared end of a successful write. A reply with a non-null `catedra` becomes the detail on
// screen without another request; any other reply leaves the detail as it was. The list is then
// reloaded, since its hours and norms may have changed with the write.
QCoro::Task<> IncadrareIntroducereScreen::_dupaScriere(QJsonObject raspuns, QString textSucces)
{
    m_stare.ocupat = false;
    if (raspuns.contains(u"catedra"_s) && !raspuns.value(u"catedra"_s).isNull())
        m_stare.detaliu = raspuns;
    _deseneaza();
    _snack(textSucces, kVerdeIntro);
    co_await _reincarcaLista();
}

// Asks a yes or no question and answers true just for the "Continuă" button. Dismissing the box in
// another way gives false, and so does the screen being destroyed while the question is open.
QCoro::Task<bool> IncadrareIntroducereScreen::_confirma(QString titlu, QString text)
{
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *q = new QMessageBox(QMessageBox::Question, titlu, text, QMessageBox::NoButton, this);
    q->setObjectName(u"confirma"_s);
    // The texts include names and server messages; as plain text, characters such as < are shown
    // as they are and not read as markup.
    q->setTextFormat(Qt::PlainText);
    q->addButton(u"Renunţă"_s, QMessageBox::RejectRole)->setObjectName(u"renunta"_s);
    QPushButton *da = q->addButton(u"Continuă"_s, QMessageBox::AcceptRole);
    da->setObjectName(u"continua"_s);
    co_await kit::raspunsDialog(q);
    // The box is a child of this screen, so when the screen is gone the box is gone too and its
    // clicked button must not be read.
    if (!self)
        co_return false;
    // Read before deleteLater: the pressed button belongs to the box.
    const bool raspuns = q->clickedButton() == da;
    q->deleteLater();
    co_return raspuns;
}

// Adds a chair when `catedra` is empty and edits the given one otherwise. The request is made
// while the form is open; what follows the dialog just takes over the reply and refreshes the
// page.
QCoro::Task<> IncadrareIntroducereScreen::_dialogCatedra(std::optional<QJsonObject> catedra)
{
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new incadrare_ui::_DialogCatedra(catedra, m_stare.lookups, _idAn(), this);
    // Fixed before the form opens, so the chair is saved in the year the form was filled in for,
    // even if another year is selected meanwhile.
    const int an = _idAn();
    // Shared between the save function and this coroutine: the function writes the server's reply
    // and this coroutine reads it once the dialog is closed.
    auto raspunsSalvare = std::make_shared<QJsonObject>();
    // Saved with the form open: a refusal, the lock's too, stays in it under what was typed.
    d->setSalvare([self, an, raspunsSalvare](QJsonObject h) -> QCoro::Task<> {
        if (!self)
            throw ApiMesajError(u"Eroare"_s);
        self->_verificaDeschis();
        *raspunsSalvare = co_await ApiService::instance().incadrareCatedraSalveaza(an, h);
    });
    const int raspuns = co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    d->deleteLater();
    // Both conditions are needed, as a dialog closed without a saved record has no reply to take
    // over.
    if (raspuns != QDialog::Accepted || !d->rezultat())
        co_return;
    const bool adaugare = !catedra.has_value();
    const QJsonObject r = *raspunsSalvare;
    // The saved chair becomes the selected one. For a new chair answered with id 57, `selectat`
    // and `filtru.fixat` both become 57, and `_dupaScriere` then shows the reply as its detail. A
    // reply without the id leaves the selection alone.
    if (const std::optional<int> id = intSauNul(r.value(u"catedra"_s).toObject().value(u"id_cadre_did"_s))) {
        m_cereriDetaliu.urmatoarea();   // an older detail request must not overwrite the save's reply
        m_stare.selectat = id;
        // A detail request still running has just been made void, so its callback can no longer
        // clear this flag. Left raised, it would keep the loading page in place of the saved
        // chair.
        m_stare.incarcareDetaliu = false;
        if (adaugare)
            m_stare.filtru.fixat = id;
    }
    co_await _dupaScriere(r, adaugare ? u"Catedră adăugată."_s : u"Catedră actualizată."_s);
}

// Deletes in two steps. The plain deletion is tried first, and if it fails for whatever reason the
// user sees that reason and is offered the complete one, sent with `true` as the last argument.
// Each step has its own confirmation, and declining either leaves the chair in place.
QCoro::Task<> IncadrareIntroducereScreen::_stergeCatedra(QJsonObject catedra)
{
    // The button follows the lock, but the lock may have changed since it was drawn.
    if (!_editabil()) {
        _refuzBlocat();
        co_return;
    }
    QPointer<IncadrareIntroducereScreen> self(this);
    const bool da = co_await _confirma(
        u"Ştergere catedră"_s,
        u"Ştergeţi catedra „"_s + json::text(catedra, u"doar_nume_si_prenume")
            + u"\"?\n\nDacă are discipline, CDS sau observaţii de post, baza de date refuză ştergerea — atunci vi se "
              u"va propune ştergerea completă."_s);
    if (!self || !da)
        co_return;
    const int id = intSauNul(catedra.value(u"id_cadre_did"_s)).value_or(0);
    // The shared end of both deletions. The selection and the detail go together, and the request
    // number moves on so that a late reply for the deleted chair cannot bring its header back.
    const auto sterse = [this](const QString &text) {
        m_stare.ocupat = false;
        m_stare.selectat.reset();
        m_stare.detaliu.reset();
        m_cereriDetaliu.urmatoarea();
        _deseneaza();
        _snack(text, kVerdeIntro);
    };
    m_stare.ocupat = true;
    _deseneaza();
    // Filled in the handler but used after it: C++ does not allow co_await inside a catch block,
    // so the second question has to be asked outside.
    QString refuz;
    try {
        co_await ApiService::instance().incadrareCatedraSterge(_idAn(), id);
        if (!self)
            co_return;
        sterse(u"Catedră ştearsă."_s);
        co_await _reincarcaLista();
        // A successful plain deletion ends here; going on would ask for the complete deletion of a
        // chair that is already gone.
        co_return;
    } catch (const std::exception &e) {
        // Whatever stopped it, the user decides on the complete deletion, told why.
        refuz = mesajEroare(e);
    }
    if (!self)
        co_return;
    // The busy state is lifted while the question stands, so declining needs no further clean-up.
    // It is raised again if the user goes on.
    m_stare.ocupat = false;
    _deseneaza();
    const bool complet = co_await _confirma(
        u"Ştergere completă"_s,
        refuz + u"\n\nŞtergeţi catedra ÎMPREUNĂ cu toate disciplinele, CDS-urile, clasele şi observaţiile ei? "
                u"Operaţia nu poate fi anulată."_s);
    if (!self || !complet)
        co_return;
    m_stare.ocupat = true;
    _deseneaza();
    try {
        co_await ApiService::instance().incadrareCatedraSterge(_idAn(), id, true);
        if (!self)
            co_return;
        sterse(u"Catedră ştearsă complet."_s);
    } catch (const std::exception &e) {
        if (self)
            _esecScriere(e);
        co_return;
    }
    co_await _reincarcaLista();
}

// Opens the personal data of the person who holds the chair. Two ids are involved: `id_cadre`
// names the person and opens the dialog, `id_cadre_did` names the chair and drives the selection.
// A record without `id_cadre` has nobody to show and is ignored.
QCoro::Task<> IncadrareIntroducereScreen::_datePersonale(QJsonObject rand)
{
    const std::optional<int> id = intSauNul(rand.value(u"id_cadre"_s));
    if (!id)
        co_return;
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new incadrare_ui::DialogDatePersonale(_idAn(), *id, m_stare.lookups, _editabil(), this);
    co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    d->deleteLater();
    // Done however the dialog was closed, as its result is not read. The detail is fetched too,
    // because the missing studies are marked in its header.
    co_await _reincarcaLista();
    if (self && m_stare.selectat)
        co_await _incarcaDetaliu(*m_stare.selectat);
}

// The formations of the year; the class dialog's list follows what was changed there.
QCoro::Task<> IncadrareIntroducereScreen::_deschideFormatiuni()
{
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new incadrare_ui::DialogFormatiuni(_idAn(), _editabil(), this);
    co_await kit::raspunsDialog(d);
    if (!self)
        co_return;
    d->deleteLater();
    co_await _incarcaFormatiuni();
}

// Opens the dialog on a loading page at once and puts the list, or the error text, into it when
// the reply comes. The failure is shown inside the dialog, not as a message on the screen behind
// it.
QCoro::Task<> IncadrareIntroducereScreen::_deschideNorme()
{
    QPointer<IncadrareIntroducereScreen> self(this);
    auto *d = new QDialog(this);
    d->setObjectName(u"dialogNorme"_s);
    d->setWindowTitle(u"Centralizarea normelor"_s);
    d->resize(600, 500);
    auto *col = new QVBoxLayout(d);
    auto *antet = new QHBoxLayout;
    auto *titlu = new QLabel(u"Centralizarea normelor"_s, d);
    titlu->setStyleSheet(u"font-weight: bold; font-size: 15px;"_s);
    antet->addWidget(titlu, 1);
    col->addLayout(antet);
    auto *continut = new QStackedWidget(d);
    continut->setMinimumSize(560, 420);
    continut->addWidget(kit::paginaIncarcare(continut));
    col->addWidget(continut, 1);
    auto *butoane = kit::subsolDialog(d);
    butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole)->setObjectName(u"inchide"_s);
    connect(butoane, &QDialogButtonBox::rejected, d, &QDialog::reject);
    col->addWidget(butoane);
    // The dialog deletes itself when closed, possibly before the reply arrives. The pointer below
    // notices that, and `antet` and `continut` belong to the dialog, so its test covers them as
    // well.
    d->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> dialog(d);
    d->open();
    try {
        const QJsonObject r = co_await ApiService::instance().incadrareNorme(_idAn());
        if (!self || !dialog)
            co_return;
        antet->addWidget(pastila(u"total "_s + json::text(r, u"total_norme"), kBleumarinIntro, d));
        // A row per teacher of the unit (a school has over a hundred): the card's divider
        // stands for the thin line between rows.
        auto *lista = new kit::ListaCarduri(continut);
        lista->setObjectName(u"listaNorme"_s);
        lista->setAccessibleName(u"Centralizarea normelor"_s);
        const QColor text = lista->vedere()->palette().color(QPalette::Text);
        const QJsonArray norme = r.value(u"norme"_s).toArray();
        QList<kit::RandCard> randuri;
        randuri.reserve(norme.size());
        for (const QJsonValue &v : norme) {
            const QJsonObject n = v.toObject();
            const QString nume = json::text(n, u"numele_prenumele");
            const QString cnp = json::text(n, u"CNP");
            kit::RandCard rand;
            // The position in the list, starting from 0, serves as the row's id; no action here
            // leads from a row to a teacher.
            rand.id = static_cast<int>(randuri.size());
            rand.titlu = nume.isEmpty() ? u"—"_s : nume;
            rand.subtitlu = u"CNP "_s + (cnp.isEmpty() ? u"—"_s : cnp);
            rand.culoareSubtitlu = text;
            rand.dreapta = incadrare::fmt(n.value(u"norma"_s));
            rand.culoareDreapta = QColor::fromRgba(incadrare::culoareNorma(n.value(u"norma"_s)));
            randuri.append(std::move(rand));
        }
        lista->setRanduri(std::move(randuri));
        lista->arataRanduri();
        continut->addWidget(lista);
        continut->setCurrentWidget(lista);
    } catch (const std::exception &e) {
        if (!self || !dialog)
            co_return;
        auto *l = new QLabel(mesajEroare(e), continut);
        l->setObjectName(u"eroareNorme"_s);
        l->setAlignment(Qt::AlignCenter);
        continut->addWidget(l);
        continut->setCurrentWidget(l);
    }
}

// The content page is first shown on the reply: its faces, letters and icons are drawn once
// while the first request runs, as the page will draw them, rather than in that frame.
void IncadrareIntroducereScreen::_incarcaLitere()
{
    kit::incarcaLitere(m_pagContinut);
    QStringList stari;
    // All eight combinations are walked through, although they give six different texts: the lock
    // hides the year's state in the inspectorate's view, and a closed year hides the lock in the
    // unit's. The icon size of 20 is the one `_deseneazaBara` asks for.
    for (const bool blocat : {false, true})
        for (const bool deschis : {false, true})
            for (const bool mru : {false, true}) {
                const StareIntro s = stareIntro(mru, blocat, deschis);
                stari.append(s.text);
                kit::pixmapPictograma(s.icon, QColor::fromRgba(s.culoare), 20);
            }
    kit::incarcaLitere(m_textStare->font(), stari.join(u'\n'));
    // The figures the reply writes beside their words.
    kit::incarcaLitere(m_numarCatedre->font(), u"0123456789 catedre"_s);
    kit::incarcaLitere(m_contor->font(), u"0123456789 din"_s);
    kit::incarcaLitere(m_chipLipsuri->font(), u"0123456789 cu date lipsă"_s);
    for (QAbstractButton *b : m_pagContinut->findChildren<QAbstractButton *>()) {
        kit::incarcaLitere(b->font(), b->text());
        // The pixmap is thrown away; asking for it makes the icon get drawn now, at the size the
        // button will use.
        if (!b->icon().isNull())
            b->icon().pixmap(b->iconSize());
    }
    kit::incarcaLitere(m_cautare->font(), hinturiCautareIntro().join(u'\n'));
    QStringList ordini;
    for (int i = 0; i < m_ordine->count(); ++i)
        ordini.append(m_ordine->itemText(i));
    kit::incarcaLitere(m_ordine->font(), ordini.join(u'\n'));
    // The page laid out and drawn once off screen at the size it will show in: its widgets'
    // sizes are measured and their letters drawn where they stand, so the reply's frame only
    // measures and draws again what the reply changed.
    _deseneazaDetaliu();
    if (!isVisible() || m_corp->size().isEmpty())
        return;   // not at its size yet: the reply's frame lays it out
    m_pagContinut->resize(m_corp->size());
    m_pagContinut->layout()->activate();
    // A scratch surface, dropped unread on return: just the work of drawing matters.
    QImage foaie(m_pagContinut->size(), QImage::Format_RGB32);
    m_pagContinut->render(&foaie);
}

// ---- list controls

void IncadrareIntroducereScreen::setCautare(const QString &text)
{
    m_stare.filtru.cautare = text;
    if (m_cautare->text() != text) {
        const QSignalBlocker b(m_cautare);
        m_cautare->setText(text);
    }
    _deseneazaLista();
}

void IncadrareIntroducereScreen::setUnde(incadrare::UndeCaut unde)
{
    m_stare.filtru.unde = unde;
    _deseneazaLista();
}

void IncadrareIntroducereScreen::setOrdine(incadrare::Ordine ordine)
{
    m_stare.filtru.ordine = ordine;
    // A chair just added is held in `fixat` until the user chooses an order or a direction.
    // Changing the search text or the place searched does not release it.
    m_stare.filtru.fixat.reset();
    _deseneazaLista();
}

void IncadrareIntroducereScreen::comutaDescrescator()
{
    m_stare.filtru.descrescator = !m_stare.filtru.descrescator;
    m_stare.filtru.fixat.reset();
    _deseneazaLista();
}

void IncadrareIntroducereScreen::comutaDoarLipsuri()
{
    m_stare.filtru.doarLipsuri = !m_stare.filtru.doarLipsuri;
    // The bar is drawn too, because the chip's colours, icon and tooltip follow this filter; the
    // other list controls do not show in the bar.
    _deseneazaBara();
    _deseneazaLista();
}

// ---- drawing

void IncadrareIntroducereScreen::_deseneaza()
{
    // Loading wins over an error and an error over the content, so a retry shows the loading page.
    // The bar, the list and the detail are brought up to date just when the content is shown;
    // `redesenat` is sent in each case.
    if (m_stare.incarcare) {
        m_corp->setCurrentWidget(m_pagIncarcare);
    } else if (m_stare.eroare) {
        m_textEroare->setText(*m_stare.eroare);
        m_corp->setCurrentWidget(m_pagEroare);
    } else {
        m_corp->setCurrentWidget(m_pagContinut);
        _deseneazaBara();
        _deseneazaLista();
        _deseneazaDetaliu();
    }
    Q_EMIT redesenat();
}

void IncadrareIntroducereScreen::_deseneazaBara()
{
    const QJsonObject &s = m_stare.stare;
    // The flags count as set just when they equal 1. A missing or null field gives an empty
    // optional, which is not equal to 1, so an empty state reads as not blocked and the year as
    // not open.
    const bool blocat = intSauNul(s.value(u"blocat"_s)) == 1;
    const bool deschis = intSauNul(s.value(u"an_incadrare_deschisa"_s)) == 1;
    const StareIntro stare = stareIntro(_mru(), blocat, deschis);
    m_iconStare->setPixmap(kit::pictograma(stare.icon, QColor::fromRgba(stare.culoare), 20).pixmap(20, 20));
    m_textStare->setText(stare.text);
    // Its font's sheet is set once; the kit keeps it beside the colour.
    if (m_culoareStare != stare.culoare) {
        m_culoareStare = stare.culoare;
        kit::textInCuloare(m_textStare, QColor::fromRgba(stare.culoare));
    }
    m_verificat->setVisible(intSauNul(s.value(u"verificat"_s)) == 1);
    // A value that is not a string, null included, counts as no reason.
    const QString motiv = s.value(u"motiv"_s).isString() ? s.value(u"motiv"_s).toString() : QString();
    m_motiv->setText(motiv);
    // The reason is for the unit that cannot edit; the inspectorate's view and an editable page
    // hide it even when the reply carries one.
    m_motiv->setVisible(!_mru() && !_editabil() && !motiv.isEmpty());
    m_numarCatedre->setText(QString::number(m_stare.catedre.size()) + u" catedre"_s);
    // Counted over all loaded chairs, not the filtered ones, so searching does not change the
    // number on the chip.
    int cuLipsuri = 0;
    for (const QJsonObject &c : m_stare.catedre)
        cuLipsuri += incadrare::lipsuri(c).isEmpty() ? 0 : 1;
    const bool filtru = m_stare.filtru.doarLipsuri;
    // The chip stays while its filter is on, even at 0. Without that, completing the last chair
    // with gaps would hide the one button that turns the filter off, with the list left empty.
    m_chipLipsuri->setVisible(cuLipsuri > 0 || filtru);
    m_chipLipsuri->setText(QString::number(cuLipsuri) + u" cu date lipsă"_s);
    // A button given an icon, even the same one, is measured and laid out again.
    if (m_filtruChip != filtru) {
        m_filtruChip = filtru;
        m_chipLipsuri->setIcon(kit::pictograma(u"error"_s, filtru ? Qt::white : QColor::fromRgba(kRosuIntro), 16));
    }
    puneFoaieIntro(m_chipLipsuri, foaieChipLipsuri(filtru));
    m_chipLipsuri->setToolTip(filtru ? u"Se văd doar catedrele cu date obligatorii lipsă.\nApasă ca să le vezi pe toate."_s
                                     : u"Catedre cu date obligatorii lipsă — apar cu roşu în fişa de încadrare.\nApasă ca "
                                       u"să rămână doar ele în listă."_s);
    m_formatiuni->setEnabled(!m_stare.ocupat);
    m_norme->setEnabled(!m_stare.ocupat);
    m_reimprospateaza->setEnabled(!m_stare.incarcare);
}

// The search and order controls as the filter has them.
void IncadrareIntroducereScreen::_deseneazaFiltru()
{
    // Setting the controls from here starts no new round: setChecked does not send `clicked` and
    // setCurrentIndex does not send `activated`, the signals the handlers are connected to.
    const incadrare::FiltruCatedre &f = m_stare.filtru;
    m_cautare->setPlaceholderText(hinturiCautareIntro().at(int(f.unde)));
    for (int i = 0; i < m_chipuriUnde.size(); ++i)
        m_chipuriUnde.at(i)->setChecked(i == int(f.unde));
    m_ordine->setCurrentIndex(int(f.ordine));
    if (m_descrescatorDesenat != f.descrescator) {
        m_descrescatorDesenat = f.descrescator;
        m_directie->setIcon(kit::pictograma(f.descrescator ? u"arrow_downward"_s : u"arrow_upward"_s,
                                            QColor(0x61, 0x61, 0x61), 18));
        m_directie->setToolTip(f.descrescator ? u"Descrescător — apasă pentru crescător"_s
                                              : u"Crescător — apasă pentru descrescător"_s);
    }
}

void IncadrareIntroducereScreen::_deseneazaLista()
{
    const incadrare::FiltruCatedre &f = m_stare.filtru;
    _deseneazaFiltru();
    const QList<QJsonObject> randuri = _catedreFiltrate();
    // Reads as "3 din 40": the rows left by the filter out of all loaded chairs.
    m_contor->setText(QString::number(randuri.size()) + u" din "_s + QString::number(m_stare.catedre.size()));
    // Shown while a search text or the gaps filter can shorten the list. A search of spaces alone
    // counts as empty.
    m_contor->setVisible(!f.cautare.trimmed().isEmpty() || f.doarLipsuri);
    m_catedraNoua->setEnabled(_editabil() && !m_stare.ocupat);

    QList<kit::RandCard> randuriLista;
    randuriLista.reserve(randuri.size());
    // Position of the selected chair among the cards built below. It stays -1 when the filter
    // hides that chair, and the list's current row is then left as it is.
    int ales = -1;
    for (const QJsonObject &r : randuri) {
        const std::optional<int> id = intSauNul(r.value(u"id_cadre_did"_s));
        const bool post = incadrare::estePost(r);
        kit::RandCard c;
        c.id = id.value_or(0);
        // The test of `id` itself matters because two empty optionals compare equal: without it, a
        // record without an id would count as selected whenever nothing is.
        if (id && id == m_stare.selectat)
            ales = static_cast<int>(randuriLista.size());
        if (const QStringList lipsa = incadrare::lipsuri(r); !lipsa.isEmpty()) {
            c.icon = u"error"_s;
            c.culoareIcon = QColor::fromRgba(kRosuIntro);
            c.tooltip = u"Lipsesc: "_s + incadrare::textLipsuri(lipsa);
        }
        c.titlu = incadrare::numeAfisat(r, false, u"—"_s);
        c.titluBold = id && id == m_stare.selectat;
        c.culoareTitlu = post ? QColor(0xFFE65100) : QColor(0xFF212121);
        const QString cc = json::text(r, u"catedra_completa");
        c.subtitlu = cc.isEmpty() ? u"—"_s : cc;
        c.culoareSubtitlu = QColor(0xFF616161);
        c.dreapta = incadrare::fmt(r.value(u"total_ore"_s)) + u" ore"_s;
        c.culoareDreapta = QColor(0xFF757575);
        c.dreaptaJos = u"normă "_s + incadrare::fmt(r.value(u"norma"_s));
        c.culoareDreaptaJos = QColor::fromRgba(incadrare::culoareNorma(r.value(u"norma"_s)));
        // A vacant post has no person behind it, so its card gets no button for personal data.
        if (!post)
            c.actiuni.append({u"datePersonale"_s, u"badge"_s, u"Date personale şi specializări"_s,
                              QColor::fromRgba(kAlbastruIntro)});
        randuriLista.append(std::move(c));
    }
    m_lista->setRanduri(std::move(randuriLista));
    m_lista->arataRanduri(u"Nicio catedră.\nAdăugaţi prima catedră a unităţii."_s);
    // The chair shown in the detail is the list's chosen row.
    if (ales >= 0 && m_lista->randCurent() != ales)
        m_lista->setRandCurent(ales);
}

// Lists what is missing, grouped by the place where it can be filled in. For mod, statut and
// studii it gives five lines: the summary, the warning that the chair is left out of the sheet,
// then one line each for the edit form, the post remarks and the personal data. Groups without
// gaps give no line.
QWidget *IncadrareIntroducereScreen::_casetaLipsuri(const QStringList &lipsuri, QWidget *parent)
{
    auto *caseta = new QFrame(parent);
    caseta->setObjectName(u"casetaLipsuri"_s);
    kit::suprafataInCuloare(caseta, QColor::fromRgba(kRosuIntro), 8, {}, 0.07, 0.55);
    auto *r = new QHBoxLayout(caseta);
    auto *icon = new QLabel(caseta);
    icon->setPixmap(kit::pictograma(u"error"_s, QColor::fromRgba(kRosuIntro), 20).pixmap(20, 20));
    r->addWidget(icon, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    const auto linie = [caseta, col](const QString &text, bool bold) {
        auto *l = new QLabel(text, caseta);
        l->setObjectName(u"linieLipsuri"_s);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        kit::ton(l, kit::Ton::eroare);
        l->setStyleSheet(u"font-size: 12px; font-weight: %1;"_s.arg(bold ? u"bold"_s : u"normal"_s));
        col->addWidget(l);
    };
    linie(u"Pentru fişa de încadrare lipsesc: "_s + incadrare::textLipsuri(lipsuri)
              + u". În fişă apar cu roşu până le completaţi."_s,
          true);
    if (lipsuri.contains(u"mod"_s))
        linie(u"Fără modul de încadrare catedra NU apare deloc în fişa şi în proiectul de încadrare."_s, true);
    QStringList laEditeaza;
    // The labels follow this fixed order whatever the order in `lipsuri`. A key absent from these
    // lists shows up in the summary line alone, without a hint of where to fill it in.
    for (const QString &k : {u"mod"_s, u"functie"_s, u"nivel"_s, u"decizia"_s, u"data"_s, u"emitent"_s})
        if (lipsuri.contains(k))
            laEditeaza.append(incadrare::etichetaLipsa(k));
    if (!laEditeaza.isEmpty())
        linie(u"• "_s + laEditeaza.join(u", "_s) + u" — la „Editează\""_s, false);
    QStringList laObs;
    for (const QString &k : {u"statut"_s, u"viabilitate"_s})
        if (lipsuri.contains(k))
            laObs.append(incadrare::etichetaLipsa(k));
    if (!laObs.isEmpty())
        linie(u"• "_s + laObs.join(u", "_s) + u" — în tabul „Observaţii post\""_s, false);
    if (lipsuri.contains(u"studii"_s))
        linie(u"• studiile — la „Date personale\" → Specializări"_s, false);
    r->addLayout(col, 1);
    return caseta;
}

// Builds the header from one chair's record: name and buttons, the fields with the missing ones
// marked, the hours, and the box of gaps when there are any. It is made anew on each draw of the
// detail, so the enabled state of its buttons is settled here and not updated later.
QWidget *IncadrareIntroducereScreen::_antetCatedra(const QJsonObject &c, const QStringList &lipsuri)
{
    auto *antet = new QFrame(m_detaliu);
    antet->setObjectName(u"antet"_s);
    kit::suprafata(antet, kit::Suprafata::alb);
    auto *col = new QVBoxLayout(antet);
    auto *r1 = new QHBoxLayout;
    auto *nume = new QLabel(incadrare::numeAfisat(c, false, u"—"_s), antet);
    nume->setObjectName(u"numeAntet"_s);
    kit::fontLaMarime(nume, 17, kit::Greutate::bold);
    r1->addWidget(nume, 1);
    // Editing and deleting need both an open lock and no write in progress.
    const bool scrie = _editabil() && !m_stare.ocupat;
    if (!incadrare::estePost(c)) {
        const bool faraStudii = lipsuri.contains(u"studii"_s);
        auto *dp = butonIntro(faraStudii ? u"error"_s : u"badge"_s, u"Date personale"_s,
                              faraStudii ? kRosuIntro : kAlbastruIntro, antet);
        dp->setObjectName(u"datePersonale"_s);
        if (faraStudii)
            kit::ton(dp, kit::Ton::eroare);
        dp->setToolTip(faraStudii ? u"Studiile (specializările) nu sunt completate — apar cu roşu în fişa de încadrare"_s
                                  : u"Datele personale şi studiile cadrului didactic"_s);
        // Depends on the busy state alone: under a lock the dialog may still be opened, and it is
        // told through `_editabil()` whether it can edit.
        dp->setEnabled(!m_stare.ocupat);
        // The record is captured by value, since `c` refers to a local of the caller that no
        // longer exists when the button is pressed.
        connect(dp, &QPushButton::clicked, this, [this, c] { kit::ruleazaFundal(_datePersonale(c)); });
        r1->addWidget(dp);
    }
    auto *ed = butonIntro(u"edit"_s, u"Editează"_s, kAlbastruIntro, antet);
    ed->setObjectName(u"editeaza"_s);
    ed->setEnabled(scrie);
    connect(ed, &QPushButton::clicked, this, [this, c] { kit::ruleazaFundal(_dialogCatedra(c)); });
    auto *st = butonIntro(u"delete"_s, u"Şterge"_s, kRosuIntro, antet);
    st->setObjectName(u"sterge"_s);
    kit::ton(st, kit::Ton::eroare);
    st->setEnabled(scrie);
    connect(st, &QPushButton::clicked, this, [this, c] { kit::ruleazaFundal(_stergeCatedra(c)); });
    r1->addWidget(ed);
    r1->addWidget(st);
    col->addLayout(r1);

    auto *infoW = new QWidget(antet);
    auto *flux = new kit::FlowLayout(infoW, 14);
    // Tests a key against the gaps, so that `info` learns which of its fields is missing.
    const auto lipsa = [&lipsuri](const char16_t *k) { return lipsuri.contains(QString::fromUtf16(k)); };
    flux->addWidget(info(u"Catedra"_s, c.value(u"catedra_completa"_s), false, infoW));
    flux->addWidget(info(u"Funcţia"_s, c.value(u"functie_didactica"_s), lipsa(u"functie"), infoW));
    flux->addWidget(info(u"Mod încadrare"_s, c.value(u"mod_incadrare"_s), lipsa(u"mod"), infoW));
    flux->addWidget(info(u"Nivel"_s, c.value(u"nivel_inv"_s), lipsa(u"nivel"), infoW));
    flux->addWidget(info(u"Normă întreagă"_s, c.value(u"ore_norma_intreaga"_s), false, infoW, u" ore"_s));
    flux->addWidget(info(u"Decizia"_s, c.value(u"DECIZIA"_s), lipsa(u"decizia"), infoW));
    // The date is reformatted first and wrapped again, because `info` takes a JSON value.
    flux->addWidget(info(u"din data"_s, QJsonValue(incadrare::dataRo(c.value(u"DATA_EM"_s))), lipsa(u"data"), infoW));
    flux->addWidget(info(u"emisă de"_s, c.value(u"EMITE_DECIZIA"_s), lipsa(u"emitent"), infoW));
    col->addWidget(infoW);

    auto *r3 = new QHBoxLayout;
    r3->addWidget(pastila(u"TC "_s + incadrare::fmt(c.value(u"ore_tc"_s)) + u" ore"_s, kAlbastruIntro, antet));
    r3->addWidget(pastila(u"CDS "_s + incadrare::fmt(c.value(u"ore_cds"_s)) + u" ore"_s, kBleuIntro, antet));
    // The total is taken from the record like the others and is not added up from the TC and CDS
    // hours here.
    r3->addWidget(pastila(u"TOTAL "_s + incadrare::fmt(c.value(u"total_ore"_s)) + u" ore"_s, kBleumarinIntro, antet));
    r3->addWidget(pastila(u"NORMĂ "_s + incadrare::fmt(c.value(u"norma"_s)), incadrare::culoareNorma(c.value(u"norma"_s)),
                          antet));
    r3->addStretch(1);
    auto *infoIcon = new QLabel(antet);
    infoIcon->setPixmap(kit::pictograma(u"info"_s, QColor(0x75, 0x75, 0x75), 18).pixmap(18, 18));
    infoIcon->setToolTip(u"Orele şi norma sunt calculate automat de baza de date,\nexact ca în aplicaţia PHP — nu se "
                         u"pot edita direct."_s);
    r3->addWidget(infoIcon);
    col->addLayout(r3);
    if (!lipsuri.isEmpty())
        col->addWidget(_casetaLipsuri(lipsuri, antet));
    return antet;
}

void IncadrareIntroducereScreen::_deseneazaDetaliu()
{
    // The hint stays from one draw to the next (and from the page's layout before the reply).
    if (!m_stare.selectat && m_faraSelectie && m_colDetaliu->count() == 1
        && m_colDetaliu->itemAt(0)->widget() == m_faraSelectie)
        return;
    // From here on the pane is rebuilt from nothing, so whatever must survive a draw, such as the
    // open tab, has to be kept in a member.
    kit::goleste(m_colDetaliu);
    if (!m_stare.selectat) {
        m_faraSelectie = new QLabel(u"Selectaţi o catedră din stânga."_s, m_detaliu);
        m_faraSelectie->setObjectName(u"faraSelectie"_s);
        m_faraSelectie->setAlignment(Qt::AlignCenter);
        kit::ton(m_faraSelectie, kit::Ton::secundar);
        m_colDetaliu->addWidget(m_faraSelectie);
        return;
    }
    if (m_stare.incarcareDetaliu || !m_stare.detaliu) {
        m_colDetaliu->addWidget(kit::paginaIncarcare(m_detaliu));
        return;
    }
    const QJsonObject &d = *m_stare.detaliu;
    const QJsonObject c = d.value(u"catedra"_s).toObject();
    // Drops repeated keys while keeping their order, so a gap reported twice is named once in the
    // header's box.
    QStringList lipsuri;
    for (const QString &k : incadrare::lipsuri(c))
        if (!lipsuri.contains(k))
            lipsuri.append(k);
    m_colDetaliu->addWidget(_antetCatedra(c, lipsuri));
    // A null or missing `obs_post` becomes an empty optional, so that absent remarks are told
    // apart from a record with empty fields.
    const std::optional<QJsonObject> obs =
        d.value(u"obs_post"_s).isObject() ? std::optional<QJsonObject>(d.value(u"obs_post"_s).toObject()) : std::nullopt;
    // A white tab row: the chosen label blue, the others grey.
    kit::AspectTaburi aspect = kit::aspectTaburi(kit::LocTaburi::pagina);
    aspect.fond = Qt::white;
    auto *taburi = new kit::PaginiTaburi(aspect, m_detaliu);
    taburi->setObjectName(u"taburi"_s);
    const bool incomplet = incadrare::obsIncomplet(obs);
    taburi->addTab(_tabDiscipline(d.value(u"curs"_s).toArray(), false, taburi),
                   u"Discipline TC ("_s + QString::number(d.value(u"curs"_s).toArray().size()) + u")"_s);
    taburi->addTab(_tabDiscipline(d.value(u"cds"_s).toArray(), true, taburi),
                   u"CDS ("_s + QString::number(d.value(u"cds"_s).toArray().size()) + u")"_s);
    taburi->addTab(_tabObsPost(obs, taburi), incomplet ? u"Observaţii post"_s : u"Observaţii post ●"_s);
    // Brings back the tab that was open before the rebuild. The clamp matches the three tabs added
    // above and has to grow with them.
    taburi->setCurrentIndex(std::clamp(m_tabCurent, 0, 2));
    // Connected after the tabs are in place on purpose. The first addTab makes tab 0 current and
    // signals it; connected earlier, that would overwrite a remembered 2 with 0 and each redraw
    // would jump back to the first tab.
    connect(taburi, &QTabWidget::currentChanged, this, [this](int i) { m_tabCurent = i; });
    if (incomplet) {
        // The post remarks that are not complete: their label in bold red beside a red error icon.
        taburi->setTabIcon(2, kit::pictograma(u"error"_s, QColor::fromRgba(kRosuIntro), 16));
        taburi->bara()->setTabEvidentiat(2, QColor::fromRgba(kRosuIntro));
    }

    m_colDetaliu->addWidget(taburi, 1);
    if (m_stare.ocupat) {
        auto *p = new QProgressBar(m_detaliu);
        // An equal minimum and maximum of 0 make the bar show endless movement, fitting a write
        // whose progress is not known. The strip goes away with the redraw that follows the write.
        p->setRange(0, 0);
        p->setFixedHeight(2);
        p->setTextVisible(false);
        m_colDetaliu->addWidget(p);
    }
}
