/*
 * Shows and edits the places where the attendance book may be signed, together with the GPS
 * check's two settings. The screen loads on its first show: _incarca fills m_stare from three
 * requests and _deseneaza rebuilds the cards from it. Edits to the settings go straight into
 * m_stare and count as unsaved while they differ from m_setariSalvate, which a load or a
 * successful save renews. A location is edited in LocatieFormDialog, which parses pasted
 * coordinates at each change and saves by itself. After it is accepted, or after a deletion, the
 * screen loads everything again.
 */
#include "screens/condica/condica_locatii_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "screens/condica/condica_ui.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/garda_modificari.h"
#include "widgets/loc_focus.h"
#include "widgets/linie_separare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A coordinate that is missing or is not a JSON number shows as a dash, not as 0, which would be a
// real position.
QString grad6Loc(const QJsonValue &v)
{
    return v.isDouble() ? condica_locatii::grade(v.toDouble()) : u"-"_s;
}

// A row without "activ" counts as active. The form relies on this too: for a new location it
// passes an empty object and gets a ticked box.
bool activaLoc(const QJsonObject &rand)
{
    return !rand.contains(u"activ"_s) || json::looseInt(rand.value(u"activ"_s)) == 1;
}

QFrame *cardLoc(QWidget *parent, const QString &nume, const QString &fond)
{
    auto *card = new QFrame(parent);
    card->setObjectName(nume);
    kit::suprafataInCuloare(card, QColor(fond));
    return card;
}

} // namespace

// A whole-number field that reports each edit through laSchimbare. Text that gives no int, whether
// empty or too large, reports the number the field was built with: built with 300, typing 45
// reports 45 and clearing it reports 300.
RazaField::RazaField(int raza, std::function<void(int)> laSchimbare, QWidget *parent)
    : QLineEdit(QString::number(raza), parent), m_raza(raza)
{
    // The pattern lets digits through and also allows an empty field, so the user can clear it
    // before typing a new number. It sets no upper limit, which is why toInt is still checked
    // below.
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), this));
    // The suffix sits inside the field's right edge.
    auto *m = new QLabel(u"m"_s, this);
    kit::ton(m, kit::Ton::secundar);
    // The right margin of 16 keeps typed digits from running under the "m" label.
    setTextMargins(0, 0, 16, 0);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 6, 0);
    l->addStretch(1);
    l->addWidget(m);
    // textEdited fires for the user's typing and not for setText, so filling the field from code
    // reports nothing.
    connect(this, &QLineEdit::textEdited, this, [this, laSchimbare](const QString &t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        laSchimbare(ok ? n : m_raza);
    });
}

// m_locFocus gets a function and not the button itself, because m_adauga is assigned further down
// in this constructor. No request is made here; the first load waits for showEvent.
CondicaLocatiiScreen::CondicaLocatiiScreen(bool embedded, QWidget *parent)
    : QWidget(parent), m_embedded(embedded), m_locFocus(this, [this] { return m_adauga; })
{
    setObjectName(u"condicaLocatiiScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_reincarca = new QToolButton(this);
    m_reincarca->setObjectName(u"reincarca"_s);
    m_reincarca->setToolTip(u"Reîncarcă"_s);
    m_reincarca->setAccessibleName(u"Reîncarcă"_s);
    connect(m_reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    auto *adauga = new QPushButton(this);
    m_adauga = adauga;
    adauga->setObjectName(u"adaugaLocatie"_s);
    adauga->setText(u"Adaugă locație"_s);
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_deschideFormular()); });
    // The same two buttons serve both layouts. Embedded, they share a header row with the title;
    // standing alone, reload goes into the app bar and the add button into a row under the list.
    if (embedded) {
        auto *antet = new QHBoxLayout;
        antet->setContentsMargins(12, 8, 12, 8);
        antet->addWidget(condica_ui::eticheta(u"Locații GPS condică electronică"_s, this, u"antetLocatii"_s,
                                              u"font-weight:bold;font-size:15px;"_s),
                         1);
        adauga->setIcon(kit::pictograma(u"add_location_alt"_s, AppTheme::primary, 16));
        antet->addWidget(adauga);
        m_reincarca->setIcon(kit::pictograma(u"refresh"_s, AppTheme::primary, 20));
        antet->addWidget(m_reincarca);
        root->addLayout(antet);
        auto *linie = kit::linieSeparare(this);
        root->addWidget(linie);
    } else {
        auto *bara = new VeridanAppBar(u"Locații GPS condică"_s, this);
        m_reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 24));
        m_reincarca->setIconSize(QSize(24, 24));
        m_reincarca->setAutoRaise(true);
        bara->adaugaActiune(m_reincarca);
        root->addWidget(bara);
    }
    // _deseneazaLista selects these pages by number: loading is 0, error 1 and the list 2, so they
    // have to be added in this order.
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    const kit::PaginaEroare eroare = kit::paginaEroare(m_pagini, 64, [this] { kit::ruleazaFundal(_incarca()); });
    m_eroareText = eroare.text;
    m_pagini->addWidget(eroare.pagina);
    m_lista = condica_ui::paginaLista(m_pagini);
    root->addWidget(m_pagini, 1);
    if (!embedded) {
        auto *jos = new QHBoxLayout;
        jos->setContentsMargins(16, 8, 16, 16);
        jos->addStretch(1);
        adauga->setIcon(kit::pictograma(u"add_location_alt"_s, Qt::white, 18));
        kit::varianta(adauga, kit::Varianta::plin);
        jos->addWidget(adauga);
        root->addLayout(jos);
    }
    // The GPS settings changed and not saved; the locations themselves save in their dialog.
    auto *garda = new kit::GardaModificari(this, [this] {
        // While a load runs nothing counts as unsaved, since the fields are off the screen.
        // Otherwise the comparison is by value: changing 300 to 350 and back leaves nothing to
        // save.
        return !m_stare.incarcare && std::pair(m_stare.gpsObligatoriu, m_stare.razaDefault) != m_setariSalvate;
    });
    // The guard saves through the same function as the settings button and learns from its bool
    // whether the save succeeded.
    garda->setSalvare([this] { return _trimiteSetari(); });
    _deseneaza();
}

CondicaLocatiiScreen::~CondicaLocatiiScreen() = default;

// Loads on the first show rather than at construction, so a screen that is embedded but not opened
// sends no requests.
void CondicaLocatiiScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_incarcat)
        return;
    // Set before the load and not after it, so showing the screen again does not repeat a load
    // that is running or has failed. Reload and the error page's button are there for that.
    m_incarcat = true;
    kit::ruleazaFundal(_incarca());
}

// Fetches the unit, the settings and the locations one after the other, then redraws. State is
// written after all three have arrived, so a failure in the last one does not leave new settings
// beside old locations.
QCoro::Task<> CondicaLocatiiScreen::_incarca()
{
    // Each run takes a number. If reload starts a second run while the first is waiting, the first
    // finds itself outdated and leaves without writing or drawing.
    const int cerere = m_cereri.urmatoarea();
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    _deseneaza();
    QPointer<CondicaLocatiiScreen> self(this);
    try {
        ApiService &api = ApiService::instance();
        const QJsonObject cine = co_await api.condicaLocatiiWhoami();
        const QJsonObject setari = co_await api.condicaSetariGet();
        QList<QJsonObject> locatii = co_await api.condicaLocatiiLista();
        // self comes first in the test: m_cereri is a member and cannot be read once the screen is
        // destroyed.
        if (!self || !m_cereri.eUltima(cerere))
            co_return;
        // A missing code stays empty instead of becoming 0, so the banner can show a dash for it.
        m_stare.idUnitSc = cine.contains(u"id_unit_sc"_s) ? std::optional<int>(json::looseInt(cine.value(u"id_unit_sc"_s)))
                                                          : std::nullopt;
        m_stare.denumireUnit = json::isAbsent(cine.value(u"denumire_unit"_s))
            ? std::nullopt
            : std::optional<QString>(json::text(cine, u"denumire_unit"));
        // The second arguments are the fallbacks: a check that is on, and a radius of 300 metres.
        m_stare.gpsObligatoriu = json::looseInt(setari.value(u"gps_obligatoriu"_s), 1) == 1;
        m_stare.razaDefault = json::looseInt(setari.value(u"raza_default"_s), 300);
        // What has just been loaded becomes the reference for unsaved changes, so fresh settings
        // do not count as edited.
        m_setariSalvate = {m_stare.gpsObligatoriu, m_stare.razaDefault};
        m_stare.locatii = std::move(locatii);
    } catch (...) {
        // An outdated run keeps its error to itself too, or it would cover the result of the newer
        // one.
        if (!self || !m_cereri.eUltima(cerere))
            co_return;
        m_stare.eroare = mesajEroare(std::current_exception());
    }
    m_stare.incarcare = false;
    _deseneaza();
}

void CondicaLocatiiScreen::_deseneaza()
{
    // The cards are drawn anew: the keyboard goes back to "Adaugă locație", never onto the
    // next card's delete.
    m_locFocus.inainte();
    _deseneazaLista();
    m_locFocus.dupa(m_stare.incarcare);
}

// Builds the page that fits the state: loading, error or the full list. The cards hold no state
// that has to survive, so they are thrown away and made again from m_stare on each call.
void CondicaLocatiiScreen::_deseneazaLista()
{
    m_reincarca->setEnabled(!m_stare.incarcare);
    // Emptied before the early returns, so no old card with its edit and delete buttons remains
    // behind the loading or error page.
    kit::goleste(m_lista);
    if (m_stare.incarcare) {
        m_pagini->setCurrentIndex(0);
        return;
    }
    if (m_stare.eroare) {
        m_eroareText->setText(*m_stare.eroare);
        m_pagini->setCurrentIndex(1);
        return;
    }
    QWidget *p = m_lista->parentWidget();
    // The unit.
    auto *banner = cardLoc(p, u"bannerInfo"_s, u"#E3F2FD"_s);
    auto *bl = new QHBoxLayout(banner);
    auto *ic = new QLabel(banner);
    ic->setPixmap(kit::pixmapPictograma(u"info"_s, AppTheme::primary, 22));
    bl->addWidget(ic, 0, Qt::AlignTop);
    auto *bt = new QVBoxLayout;
    // With a name and code 12 the banner ends in "(cod 12)"; with neither it reads "Unitatea
    // curentă (cod -)".
    const QString cod = m_stare.idUnitSc ? QString::number(*m_stare.idUnitSc) : u"-"_s;
    const QString unitate = m_stare.denumireUnit ? u"Unitatea: "_s + *m_stare.denumireUnit + u" (cod "_s + cod + u")"_s
                                                 : QString(u"Unitatea curentă (cod "_s + cod + u")"_s);
    bt->addWidget(kit::textSimplu(unitate,
                                       banner, u"font-weight:bold;"_s, u"unitatea"_s));
    bt->addWidget(kit::textSimplu(u"Configurați coordonatele GPS ale școlii. La semnarea condicii, telefonul "
                                       u"profesorului trebuie să fie în raza configurată față de una dintre locații."_s,
                                       banner));
    bl->addLayout(bt, 1);
    m_lista->addWidget(banner);

    // The GPS check.
    auto *setari = cardLoc(p, u"cardSetari"_s, u"white"_s);
    auto *sl = new QVBoxLayout(setari);
    sl->addWidget(condica_ui::eticheta(u"Setări verificare GPS"_s, setari, {}, u"font-weight:bold;"_s));
    auto *gps = new QCheckBox(u"GPS obligatoriu la semnare"_s, setari);
    gps->setObjectName(u"gpsObligatoriu"_s);
    // Set before toggled is connected, so the handler does not run for the initial value; the text
    // under the box is therefore set by the direct call to textGps further down.
    gps->setChecked(m_stare.gpsObligatoriu);
    sl->addWidget(gps);
    auto *gpsSub = condica_ui::eticheta(QString(), setari, u"gpsSub"_s, u"color:#757575;margin-left:24px;"_s);
    const auto textGps = [gpsSub](bool on) {
        gpsSub->setText(on ? u"Profesorul trebuie să fie la școală (în rază) ca să poată semna."_s
                           : u"Profesorii pot semna de oriunde (NU se verifică locația)."_s);
    };
    textGps(m_stare.gpsObligatoriu);
    // The change goes into m_stare and reaches the server on save. The captured label sits on the
    // same card as the checkbox, so they are deleted together.
    connect(gps, &QCheckBox::toggled, this, [this, textGps](bool on) {
        m_stare.gpsObligatoriu = on;
        textGps(on);
    });
    sl->addWidget(gpsSub);
    auto *raza = new QHBoxLayout;
    raza->setSpacing(12);
    QLabel *etichetaRaza = condica_ui::eticheta(u"Rază de toleranță implicită (metri)"_s, setari);
    etichetaRaza->setWordWrap(false);
    raza->addWidget(etichetaRaza);
    // The field writes each edit into m_stare.razaDefault. An emptied field puts back the radius
    // it was drawn with, so m_stare holds a usable number even while the field is blank.
    auto *camp = new RazaField(m_stare.razaDefault, [this](int r) { m_stare.razaDefault = r; }, setari);
    camp->setObjectName(u"razaDefault"_s);
    camp->setFixedWidth(110);
    raza->addWidget(camp);
    // The field right beside its label, not across the card from it.
    raza->addStretch(1);
    sl->addLayout(raza);
    auto *salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează setările"_s, setari);
    salveaza->setObjectName(u"salveazaSetari"_s);
    kit::varianta(salveaza, kit::Varianta::plin);
    connect(salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveazaSetari()); });
    sl->addWidget(salveaza, 0, Qt::AlignRight);
    m_lista->addWidget(setari);

    auto *numar = new QHBoxLayout;
    auto *pin = new QLabel(p);
    pin->setPixmap(kit::pixmapPictograma(u"place"_s, AppTheme::primary, 20));
    numar->addWidget(pin);
    numar->addWidget(condica_ui::eticheta(u"Locații ("_s + QString::number(m_stare.locatii.size()) + u")"_s, p,
                                          u"numarLocatii"_s, u"font-weight:bold;"_s),
                     1);
    m_lista->addLayout(numar);
    // The locations may be none at all; the notice then explains the consequence, and the count
    // above reads 0.
    if (m_stare.locatii.isEmpty()) {
        auto *gol = cardLoc(p, u"faraLocatii"_s, u"#FFF3E0"_s);
        auto *gl = new QVBoxLayout(gol);
        gl->addWidget(kit::textSimplu(u"Nicio locație configurată. Profesorii NU pot semna condica până nu adăugați "
                                           u"cel puțin o locație. Apăsați „Adaugă locație\"."_s,
                                           gol, u"color:#E65100;"_s));
        m_lista->addWidget(gol);
    }
    for (const QJsonObject &rand : std::as_const(m_stare.locatii))
        m_lista->addWidget(_cardLocatie(rand, p));
    // Room for the floating button.
    m_lista->addSpacing(m_embedded ? 16 : 80);
    m_lista->addStretch(1);
    m_pagini->setCurrentIndex(2);
}

// Builds one location's card. Its buttons capture a copy of the row, so they do not depend on
// m_stare.locatii, which the next load replaces.
QWidget *CondicaLocatiiScreen::_cardLocatie(const QJsonObject &rand, QWidget *parent)
{
    const bool activ = activaLoc(rand);
    auto *card = cardLoc(parent, u"cardLocatie"_s, u"white"_s);
    auto *l = new QHBoxLayout(card);
    auto *marker = new QLabel(card);
    // The state shows in the object name and the colour here, and again as the word INACTIVĂ in
    // the radius line, so it can be read without relying on colour.
    marker->setObjectName(activ ? u"markerActiv"_s : u"markerInactiv"_s);
    marker->setFixedSize(36, 36);
    marker->setAlignment(Qt::AlignCenter);
    marker->setPixmap(kit::pixmapPictograma(u"location_on"_s, Qt::white, 20));
    kit::cerc(marker, activ ? kit::Ton::primar : kit::Ton::secundar, 36);
    l->addWidget(marker, 0, Qt::AlignTop);
    auto *t = new QVBoxLayout;
    const QString denumire = json::text(rand, u"denumire");
    t->addWidget(kit::textSimplu(denumire.isEmpty() ? u"Locație școală"_s : denumire, card, u"font-weight:bold;"_s,
                                      u"titluLocatie"_s));
    t->addWidget(kit::textSimplu(u"Lat: "_s + grad6Loc(rand.value(u"gps_lat"_s)) + u",  Lng: "_s
                                          + grad6Loc(rand.value(u"gps_lng"_s)),
                                      card, {}, u"coordLocatie"_s));
    // A location without its own radius shows the default one: with a default of 300 the line
    // reads "Rază: 300 m".
    const QString raza = json::isAbsent(rand.value(u"raza_metri"_s)) ? QString::number(m_stare.razaDefault)
                                                                      : json::text(rand, u"raza_metri");
    t->addWidget(kit::textSimplu(u"Rază: "_s + raza + u" m"_s + (activ ? QString() : u"   •  INACTIVĂ"_s), card, {},
                                      u"razaLocatie"_s));
    const QString adresa = json::text(rand, u"adresa");
    // The address is optional, and without one the card has no empty line.
    if (!adresa.isEmpty())
        t->addWidget(kit::textSimplu(adresa, card, u"font-style:italic;font-size:11px;color:#616161;"_s,
                                          u"adresaLocatie"_s));
    l->addLayout(t, 1);
    auto *edit = new QToolButton(card);
    edit->setObjectName(u"editeaza"_s);
    edit->setToolTip(u"Editează"_s);
    edit->setIcon(kit::pictograma(u"edit"_s, AppTheme::primary, 20));
    connect(edit, &QToolButton::clicked, this, [this, rand] { kit::ruleazaFundal(_deschideFormular(rand)); });
    l->addWidget(edit, 0, Qt::AlignTop);
    auto *sterge = new QToolButton(card);
    sterge->setObjectName(u"sterge"_s);
    sterge->setToolTip(u"Șterge"_s);
    sterge->setIcon(kit::pictograma(u"delete"_s, QColor(0xD3, 0x2F, 0x2F), 20));
    connect(sterge, &QToolButton::clicked, this, [this, rand] { kit::ruleazaFundal(_sterge(rand)); });
    l->addWidget(sterge, 0, Qt::AlignTop);
    return card;
}

// Runs the save for the button and drops its result, which the user has already seen in the snack
// bar.
QCoro::Task<> CondicaLocatiiScreen::_salveazaSetari()
{
    co_await _trimiteSetari();
}

// Sends both settings together and returns true once the server has accepted them. It returns
// false on an error, after showing it, and also when the screen was closed in the meantime.
QCoro::Task<bool> CondicaLocatiiScreen::_trimiteSetari()
{
    QPointer<CondicaLocatiiScreen> self(this);
    // The values are fixed before the request because the fields stay editable while it runs. If
    // 300 is sent and 350 is typed meanwhile, m_setariSalvate becomes 300 and the 350 still counts
    // as unsaved.
    const std::pair<bool, int> trimise{m_stare.gpsObligatoriu, m_stare.razaDefault};
    try {
        co_await ApiService::instance().condicaSetariSalveaza(trimise.first, trimise.second);
        if (!self)
            co_return false;
        m_setariSalvate = trimise;
        kit::snack(this, u"Setări salvate."_s, AppTheme::primary);
        co_return true;
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), condica_ui::kRosuCd);
    }
    co_return false;
}

// Asks, deletes and reloads. The row comes by value because it is needed after the question has
// been answered, when the card that supplied it may have been rebuilt.
QCoro::Task<> CondicaLocatiiScreen::_sterge(QJsonObject rand)
{
    QPointer<CondicaLocatiiScreen> self(this);
    const bool da = co_await kit::confirma(this, u"confirmareStergeLocatie"_s, u"Ștergere locație"_s,
                                           u"Ștergeți locația „"_s + json::text(rand, u"denumire") + u"\"?"_s,
                                           u"Șterge"_s, u"Anulează"_s, condica_ui::kRosuCd);
    // Checked before the request, so closing the screen while the question is open deletes
    // nothing.
    if (!self || !da)
        co_return;
    try {
        co_await ApiService::instance().condicaLocatieSterge(json::looseInt(rand.value(u"id"_s)));
        if (!self)
            co_return;
        kit::snack(this, u"Locație ștearsă."_s, AppTheme::primary);
        // The list is read again from the server rather than trimmed here. A failed deletion skips
        // this and leaves the cards as they are.
        co_await _incarca();
    } catch (...) {
        if (self)
            kit::snack(this, mesajEroare(std::current_exception()), condica_ui::kRosuCd);
    }
}

// Opens the form for a new location, or for the given one, and waits for it to close. The list is
// loaded again after acceptance alone; cancelling sends nothing.
QCoro::Task<> CondicaLocatiiScreen::_deschideFormular(std::optional<QJsonObject> existing)
{
    QPointer<CondicaLocatiiScreen> self(this);
    // Declared before the dialog is made because the callback refers to it. The callback holds a
    // reference to this variable, which lives in the coroutine's frame and so stays valid while
    // the dialog is open.
    QPointer<LocatieFormDialog> dialog;
    dialog = new LocatieFormDialog(std::move(existing), m_stare.razaDefault,
                                   [&dialog] {
                                       if (dialog)
                                           dialog->accept();
                                   },
                                   this);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // deleteLater and not delete: accept() is called from inside the dialog's own _salveaza, which
    // still has code to finish on that object. The test covers a dialog already destroyed together
    // with its parent.
    if (dialog)
        dialog->deleteLater();
    if (self && raspuns == QDialog::Accepted)
        co_await _incarca();
}

// ---- the location form

LocatieFormDialog::LocatieFormDialog(std::optional<QJsonObject> rand, int razaDefault, std::function<void()> dupaSalvare,
                                     QWidget *parent)
    : QDialog(parent), m_rand(std::move(rand)), m_razaDefault(razaDefault), m_dupaSalvare(std::move(dupaSalvare))
{
    setObjectName(u"locatieFormDialog"_s);
    setWindowTitle(m_rand ? u"Editează locația"_s : u"Adaugă locație"_s);
    setFixedWidth(460);
    // For a new location this is an empty object, so the fields below need no separate case and
    // take their defaults.
    const QJsonObject r = m_rand.value_or(QJsonObject{});
    QVBoxLayout *root = nullptr;
    QWidget *pagina = nullptr;
    QVBoxLayout *l = condica_ui::formDerulat(this, &root, &pagina);

    auto *ajutor = new QToolButton(pagina);
    ajutor->setObjectName(u"ajutor"_s);
    ajutor->setText(u"Cum copiez coordonatele din Google Maps?"_s);
    ajutor->setIcon(kit::pictograma(u"help_outline"_s, AppTheme::primary, 18));
    ajutor->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ajutor->setCheckable(true);
    ajutor->setAutoRaise(true);
    l->addWidget(ajutor);
    auto *pasi = kit::textSimplu(
        u"1. Deschideți Google Maps și găsiți clădirea școlii.\n2. Click DREAPTA exact pe clădire.\n3. Primul rând din "
        u"meniu sunt coordonatele (ex: 46.5670, 26.9145) — click pe ele ca să le copiați.\n4. Reveniți aici și lipiți "
        u"(Ctrl+V / Cmd+V) în câmpul de mai jos."_s,
        pagina, u"color:#616161;"_s, u"pasiAjutor"_s);
    // Hidden at first to match the unchecked button, whose toggled signal then shows and hides the
    // steps.
    pasi->hide();
    connect(ajutor, &QToolButton::toggled, pasi, &QWidget::setVisible);
    l->addWidget(pasi);

    l->addWidget(condica_ui::eticheta(u"Coordonate (lipește din Google Maps)"_s, pagina));
    auto *rc = new QHBoxLayout;
    auto *pin = new QLabel(pagina);
    pin->setPixmap(kit::pixmapPictograma(u"location_on"_s, AppTheme::primary, 20));
    rc->addWidget(pin, 0, Qt::AlignTop);
    m_coordonate = new QPlainTextEdit(pagina);
    m_coordonate->setObjectName(u"coordonate"_s);
    m_coordonate->setPlaceholderText(u"46.5670, 26.9145"_s);
    m_coordonate->setFixedHeight(52);
    rc->addWidget(m_coordonate, 1);
    m_goleste = new QToolButton(pagina);
    m_goleste->setObjectName(u"golesteCoordonate"_s);
    m_goleste->setIcon(kit::pictograma(u"clear"_s, QColor(0x75, 0x75, 0x75), 18));
    m_goleste->setToolTip(u"Golește"_s);
    connect(m_goleste, &QToolButton::clicked, this, [this] { m_coordonate->clear(); });
    rc->addWidget(m_goleste, 0, Qt::AlignTop);
    l->addLayout(rc);
    m_recunoscut = condica_ui::eticheta(QString(), pagina, u"recunoscut"_s, u"color:#2E7D32;"_s);
    l->addWidget(m_recunoscut);
    m_eroareCoord = condica_ui::eticheta(QString(), pagina, u"eroareCoordonate"_s, u"color:#D32F2F;"_s);
    l->addWidget(m_eroareCoord);

    l->addWidget(condica_ui::eticheta(u"Denumire (ex: Corp principal, Structură sat)"_s, pagina));
    // The suggested name is for rows without the key. A location saved with an empty name keeps
    // its empty field.
    m_denumire = new QLineEdit(r.contains(u"denumire"_s) ? json::text(r, u"denumire") : u"Corp principal"_s, pagina);
    m_denumire->setObjectName(u"denumire"_s);
    l->addWidget(m_denumire);
    l->addWidget(condica_ui::eticheta(u"Adresă (opțional)"_s, pagina));
    m_adresa = new QLineEdit(json::text(r, u"adresa"), pagina);
    m_adresa->setObjectName(u"adresa"_s);
    l->addWidget(m_adresa);

    auto *rr = new QHBoxLayout;
    auto *colRaza = new QVBoxLayout;
    colRaza->addWidget(condica_ui::eticheta(u"Rază de toleranță"_s, pagina));
    // A location without its own radius starts from the default. The callback does nothing here,
    // as _salveaza reads the field's text when it is needed.
    m_raza = new RazaField(json::isAbsent(r.value(u"raza_metri"_s)) ? razaDefault : json::looseInt(r.value(u"raza_metri"_s)),
                           [](int) {}, pagina);
    m_raza->setObjectName(u"raza"_s);
    colRaza->addWidget(m_raza);
    colRaza->addWidget(condica_ui::eticheta(u"Recomandat 300 m"_s, pagina, {}, u"color:#757575;font-size:11px;"_s));
    rr->addLayout(colRaza, 1);
    m_activ = new QCheckBox(u"Activă"_s, pagina);
    m_activ->setObjectName(u"activ"_s);
    m_activ->setChecked(activaLoc(r));
    rr->addWidget(m_activ);
    l->addLayout(rr);

    m_butoane = condica_ui::butoaneSalvare(this, u"Anulează"_s, u"anuleaza"_s);
    connect(m_butoane.salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    root->addLayout(m_butoane.rand);

    connect(m_coordonate, &QPlainTextEdit::textChanged, this, [this] { _parseaza(m_coordonate->toPlainText()); });
    // Filled in when both coordinates are numbers; with just one of them the box stays empty, as
    // half a position could not be saved.
    if (r.value(u"gps_lat"_s).isDouble() && r.value(u"gps_lng"_s).isDouble()) {
        const double lat = r.value(u"gps_lat"_s).toDouble();
        const double lng = r.value(u"gps_lng"_s).toDouble();
        // Holds back textChanged while the box is filled, so the text is parsed once, by the
        // direct call below.
        const QSignalBlocker blocat(m_coordonate);
        m_coordonate->setPlainText(condica_locatii::grade(lat) + u", "_s + condica_locatii::grade(lng));
        m_citite.coordonate = condica_locatii::Coordonate{lat, lng};
    }
    // Brings the clear button and the two messages in line with the starting text, for a new
    // location as well. From here on m_citite is what the box's text parses to.
    _parseaza(m_coordonate->toPlainText());
    m_coordonate->setFocus();
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_butoane.salveaza);
}

LocatieFormDialog::~LocatieFormDialog() = default;

// Runs at each change of the box and replaces m_citite whole, so _salveaza finds the result of the
// current text. It shows the recognised position or the error and hides the other.
void LocatieFormDialog::_parseaza(const QString &text)
{
    m_citite = condica_locatii::_parseaza(text);
    m_goleste->setVisible(!text.isEmpty());
    if (m_citite.coordonate) {
        m_recunoscut->setText(u"✓ Recunoscut:  Lat "_s + condica_locatii::grade(m_citite.coordonate->lat) + u" · Lng "_s
                              + condica_locatii::grade(m_citite.coordonate->lng));
        m_recunoscut->show();
        m_eroareCoord->hide();
    } else {
        m_recunoscut->hide();
        m_eroareCoord->setText(u"⚠ "_s + m_citite.eroare.value_or(QString()));
        // A text can give neither coordinates nor an error; both lines are then hidden.
        m_eroareCoord->setVisible(m_citite.eroare.has_value());
    }
}

// Checks the coordinates, sends the location and, on success, calls m_dupaSalvare, which closes
// the dialog. On failure the dialog stays open with everything typed, ready for another try.
QCoro::Task<> LocatieFormDialog::_salveaza()
{
    // A second click while a request is under way is ignored, so the same location is not sent
    // twice.
    if (m_salvare)
        co_return;
    if (!m_citite.coordonate) {
        // Nothing has been sent or locked at this point. The message stays until the next edit of
        // the box, when _parseaza writes its own result over it.
        m_citite.eroare = u"Introduceți coordonate valide din Google Maps."_s;
        m_eroareCoord->setText(u"⚠ "_s + *m_citite.eroare);
        m_eroareCoord->show();
        co_return;
    }
    m_salvare = true;
    condica_ui::arataSalvare(m_butoane, true);
    QPointer<LocatieFormDialog> self(this);
    const QString adresa = m_adresa->text().trimmed();
    const QString denumire = m_denumire->text().trimmed();
    bool ok = false;
    // An empty or too large number leaves ok false, and the default radius is sent instead: with a
    // default of 300, a cleared field saves 300. A typed 0 is a valid number and goes out as 0.
    const int raza = m_raza->text().toInt(&ok);
    // An edited location sends its id, a new one sends none.
    const std::optional<int> id =
        m_rand ? std::optional<int>(json::looseInt(m_rand->value(u"id"_s))) : std::nullopt;
    // Arguments built beforehand: GCC 12 destroys temporaries of a co_await expression twice.
    const std::optional<QString> adresaTrimisa = adresa.isEmpty() ? std::nullopt : std::optional<QString>(adresa);
    const QString coordonate = m_coordonate->toPlainText().trimmed();
    // A cleared name is replaced by a general one, the same that the card shows for a nameless
    // location.
    const QString nume = denumire.isEmpty() ? u"Locație școală"_s : denumire;
    // Copied before the wait, so the numbers and the text sent along with them come from the same
    // moment even if the box is edited during the request.
    const double lat = m_citite.coordonate->lat;
    const double lng = m_citite.coordonate->lng;
    const bool activ = m_activ->isChecked();
    // Esc and the close button wait for the answer, which the dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        QCoro::Task<QJsonObject> salvare = ApiService::instance().condicaLocatieSalveaza(
            activ, adresaTrimisa, coordonate, nume, id, lat, lng, ok ? raza : m_razaDefault);
        co_await std::move(salvare);
        // self is tested first, since m_dupaSalvare belongs to the dialog. m_salvare stays set
        // after a success, so the closing dialog takes no further save.
        if (self && m_dupaSalvare)
            m_dupaSalvare();
    } catch (...) {
        if (!self)
            co_return;
        // Unlocks the form again; without it every later click would end at the test at the top.
        m_salvare = false;
        condica_ui::arataSalvare(m_butoane, false);
        kit::snack(this, mesajEroare(std::current_exception()), condica_ui::kRosuCd);
    }
}
