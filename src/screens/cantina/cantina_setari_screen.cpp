/*
 * Shows the canteen's supplier settings in a form, loads and saves them, and lists the invoice
 * series below. The form's texts are sent together by _salveaza, while a series is saved on its
 * own from the dialog in _editSerie. Unsaved edits are found by comparing the current texts with
 * m_salvat, a snapshot renewed after a load and after a successful save. The loading, error and
 * saving flags in m_stare reach the widgets through _redraw. Each coroutine that touches the page
 * after a wait first checks that the page still exists.
 */
#include "screens/cantina/cantina_setari_screen.h"

#include "core/api_service.h"
#include "core/cantina/cantina_setari_logic.h"
#include "core/cantina/cantina_validators.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "screens/cantina/cantina_pickers.h"
#include "screens/cantina/cantina_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_salvare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/inel_progres.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kIndigoSetari(0x3F, 0x51, 0xB5);
const QColor kGriSetari(0x75, 0x75, 0x75);

// The map is built once, on the first call. An unknown key gives an empty label; the bank has no
// entry because its label is written where its field is made.
QString etichetaSetare(const QString &cheie)
{
    static const QHash<QString, QString> etichete{
        {u"furnizor_denumire"_s, u"Denumire unitate"_s}, {u"furnizor_cui"_s, u"CUI / CIF"_s},
        {u"furnizor_adresa"_s, u"Adresă"_s},             {u"furnizor_judet"_s, u"Județ"_s},
        {u"furnizor_oras"_s, u"Oraș / localitate"_s},     {u"furnizor_iban"_s, u"IBAN (cont bancar / Trezorerie)"_s},
        {u"tva_implicit"_s, u"TVA implicit (%)"_s}};
    return etichete.value(cheie);
}

} // namespace

CantinaSetariScreen::CantinaSetariScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"cantinaSetariScreen"_s);
    auto *root = kit::coloanaCuBara(this, kit::baraEcran(u"Setări cantină (furnizor)"_s, this).bara);

    m_pagini = new QStackedWidget(this);
    // The order of the pages matters: _redraw selects them by number, 0 for waiting and 1 for the
    // form.
    m_pagini->addWidget(cantina_ui::paginaSeIncarca(m_pagini));
    m_pagini->addWidget(_construiesteForm());
    root->addWidget(m_pagini, 1);

    // Has to follow _construiesteForm, since the snapshot reads the fields created there.
    m_salvat = _instantaneu();
    // The page guard gets a test for unsaved edits and the save to run. The test compares at the
    // moment it is called, so it follows later changes of m_salvat.
    cantina_ui::gardaPagina(this, [this] { return _instantaneu() != m_salvat; }, [this] { return _salveaza(); });
    _redraw();
    kit::ruleazaFundal(_load());
}

QStringList CantinaSetariScreen::_instantaneu() const
{
    // The texts are listed in the order of cheiSetari(), with the bank last, so two snapshots can
    // be compared place by place. Each key in cheiSetari() needs a field made by
    // _construiesteForm: a missing one would be looked up as a null pointer and dereferenced here.
    QStringList texte;
    for (const QString &cheie : cantina::cheiSetari())
        texte.append(m_campuri.value(cheie)->text());
    texte.append(m_banca->text());
    return texte;
}

QWidget *CantinaSetariScreen::_construiesteForm()
{
    QVBoxLayout *l = nullptr;
    QScrollArea *scroll = cantina_ui::derulareForm(m_pagini, &l, 860, 16, 6);
    scroll->setObjectName(u"form"_s);
    // The helper hands back the layout through its second argument; the widget that carries it is
    // the parent for the fields below.
    QWidget *continut = l->parentWidget();

    // A failed load: its message and a way to try again; saving waits for a good load.
    m_bandaEroare = new QFrame(continut);
    m_bandaEroare->setObjectName(u"bandaEroare"_s);
    kit::suprafata(m_bandaEroare, kit::Suprafata::eroare);
    auto *lb = new QHBoxLayout(m_bandaEroare);
    lb->setContentsMargins(12, 8, 8, 8);
    m_textEroare = kit::textSimplu(QString(), m_bandaEroare, u"color:#F44336;"_s, u"textEroare"_s);
    lb->addWidget(m_textEroare, 1);
    auto *reincearca = new QPushButton(u"Reîncearcă"_s, m_bandaEroare);
    reincearca->setObjectName(u"reincearca"_s);
    connect(reincearca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_load()); });
    lb->addWidget(reincearca);
    l->addWidget(m_bandaEroare);

    l->addWidget(kit::textSimplu(u"Datele unității (apar pe factură și în e-Factura)"_s, continut,
                                      u"font-weight:bold;font-size:12pt;"_s));
    // Files each field under its setting key, which is how the snapshot, the load and the save
    // find it again. A field must be made before any line that looks it up, such as the IBAN
    // connection further down.
    const auto camp = [this, continut](QVBoxLayout *into, const QString &cheie) {
        m_campuri.insert(cheie, cantina_ui::campEtichetat(into, continut, etichetaSetare(cheie), cheie));
    };
    for (const QString &cheie : {u"furnizor_denumire"_s, u"furnizor_cui"_s, u"furnizor_adresa"_s})
        camp(l, cheie);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(8);
    // The two columns have equal stretch and so share the row's width evenly.
    for (const QString &cheie : {u"furnizor_judet"_s, u"furnizor_oras"_s}) {
        auto *coloana = new QVBoxLayout;
        coloana->setSpacing(6);
        camp(coloana, cheie);
        rand->addLayout(coloana, 1);
    }
    l->addLayout(rand);
    camp(l, u"furnizor_iban"_s);
    m_notaTrezorerie = kit::textSimplu(u"Cont de Trezorerie a Statului"_s, continut,
                                            u"color:%1;font-size:10pt;"_s.arg(kIndigoSetari.name()), u"notaTrezorerie"_s);
    l->addWidget(m_notaTrezorerie);
    // textChanged also fires on setText, so the Treasury note follows an IBAN filled in by _load
    // as well as one typed by the user.
    connect(m_campuri.value(u"furnizor_iban"_s), &QLineEdit::textChanged, this, [this] { _redraw(); });

    // The bank field is kept apart from m_campuri, so the snapshot, the load and the save each
    // handle it separately. A change to how settings are stored has to cover both.
    m_banca = cantina_ui::campEtichetat(l, continut, u"Banca"_s, u"furnizor_banca"_s);
    m_banca->setReadOnly(true);
    m_banca->setCursor(Qt::PointingHandCursor);
    // QLineEdit has no clicked signal, so a click on the read-only field is caught in eventFilter.
    // The arrow opens the same picker.
    m_banca->installEventFilter(this);
    QAction *sageata = m_banca->addAction(kit::pictograma(u"arrow_drop_down"_s, kGriSetari, 22), QLineEdit::TrailingPosition);
    sageata->setObjectName(u"alegeBanca"_s);
    connect(sageata, &QAction::triggered, this, [this] { kit::ruleazaFundal(_alegeBanca()); });

    l->addSpacing(8);
    l->addWidget(cantina_ui::despartitor(continut));
    auto *antetSerii = new QHBoxLayout;
    antetSerii->addWidget(kit::textSimplu(u"Serii de facturare"_s, continut, u"font-weight:bold;font-size:12pt;"_s), 1);
    auto *serieNoua = new QPushButton(kit::pictograma(u"add"_s, AppTheme::primary, 18), u"Serie nouă"_s, continut);
    serieNoua->setObjectName(u"serieNoua"_s);
    kit::varianta(serieNoua, kit::Varianta::text);
    connect(serieNoua, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_editSerie(std::nullopt)); });
    antetSerii->addWidget(serieNoua);
    l->addLayout(antetSerii);
    l->addWidget(kit::textSimplu(u"Fiecare serie are numerotare și continuitate (dată) proprii."_s, continut,
                                      u"color:#757575;font-size:10pt;"_s));
    m_serii = new kit::ListaCarduri(continut);
    m_serii->setObjectName(u"listaSerii"_s);
    m_serii->setAccessibleName(u"Serii de facturare"_s);
    m_serii->setInaltimeDupaRanduri(true);
    // A click, Enter or the pencil edits the series.
    connect(m_serii, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The list is not filtered, so a row number is also the index in m_stare.serii. That holds
        // only while _redrawSerii follows each change of the array.
        if (rand >= 0 && rand < m_stare.serii.size())
            kit::ruleazaFundal(_editSerie(m_stare.serii.at(rand).toObject()));
    });
    // The action's name is ignored because a row offers just one action, editing.
    connect(m_serii, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &) {
        if (rand >= 0 && rand < m_stare.serii.size())
            kit::ruleazaFundal(_editSerie(m_stare.serii.at(rand).toObject()));
    });
    l->addWidget(m_serii);

    l->addSpacing(8);
    l->addWidget(cantina_ui::despartitor(continut));
    camp(l, u"tva_implicit"_s);
    // The hint steers on-screen keyboards only; it does not check the text, which goes to
    // corpSetari as typed.
    m_campuri.value(u"tva_implicit"_s)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_salveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează setările"_s, continut);
    m_salveaza->setObjectName(u"salveazaSetari"_s);
    m_salveaza->setMinimumHeight(36);
    kit::varianta(m_salveaza, kit::Varianta::plin);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    l->addSpacing(8);
    l->addWidget(m_salveaza);
    l->addStretch(1);
    return scroll;
}

bool CantinaSetariScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The release is only observed: the event is then passed to the base class and still reaches
    // the field.
    if (watched == m_banca && event->type() == QEvent::MouseButtonRelease)
        kit::ruleazaFundal(_alegeBanca());
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> CantinaSetariScreen::_load()
{
    // Loads the settings first and the series second. It runs from the constructor and again from
    // "Reîncearcă", and each run that gets the settings overwrites the fields.
    QPointer<CantinaSetariScreen> self(this);
    m_stare.loading = true;
    m_stare.eroare.clear();
    _redraw();
    try {
        const QJsonObject setari = co_await apiServiceProvider().cantinaSetari();
        if (!self)
            co_return;
        for (const QString &cheie : cantina::cheiSetari())
            m_campuri.value(cheie)->setText(cantina::textSetare(setari, cheie));
        m_banca->setText(cantina::textSetare(setari, u"furnizor_banca"_s));
        // Set between the two requests on purpose of order: if only the series fail to load, the
        // error band appears but the settings, already in their fields, can still be saved.
        m_stare.setariIncarcate = true;
        QJsonArray serii = co_await apiServiceProvider().cantinaSerii();
        if (!self)
            co_return;
        m_stare.serii = std::move(serii);
    } catch (...) {
        if (!self)
            co_return;
        // Kept in the state as well as shown in passing, so that the error band stays until the
        // next load clears it.
        m_stare.eroare = mesajEroare(std::current_exception());
        cantina_ui::snack(this, m_stare.eroare, cantina_ui::kRosu);
    }
    // Reached after success and after failure alike, so the form always replaces the waiting page;
    // after a failure it comes with the error band and its retry button.
    m_stare.loading = false;
    _redraw();
    _redrawSerii();
    // Taken after the fields are filled; otherwise the values just loaded would count as unsaved
    // edits.
    m_salvat = _instantaneu();
    Q_EMIT incarcat();
}

void CantinaSetariScreen::_redraw()
{
    m_pagini->setCurrentIndex(m_stare.loading ? 0 : 1);
    m_bandaEroare->setVisible(!m_stare.eroare.isEmpty());
    m_textEroare->setText(m_stare.eroare);
    m_notaTrezorerie->setVisible(CantinaValidators::esteTrezorerie(m_campuri.value(u"furnizor_iban"_s)->text()));
    // Saving needs one good load of the settings, so empty fields left by a failed first load
    // cannot overwrite the stored values. Nothing here sets setariIncarcate back to false, so a
    // later failed reload does not block saving.
    m_salveaza->setEnabled(m_stare.setariIncarcate && !m_stare.saving);
    kit::inelInButon(m_salveaza, m_stare.saving, 16, Qt::white);
}

void CantinaSetariScreen::_redrawSerii()
{
    // An inactive series is struck through and its symbol grey.
    cantina_ui::randuriCarduri(m_serii, m_stare.serii, u"Nicio serie încă."_s, [](const QJsonObject &serie) {
        const bool activa = cantina::serieActiva(serie);
        kit::RandCard r = cantina_ui::cardLista(u"sell"_s, activa ? kIndigoSetari : kGriSetari, json::text(serie, u"serie"),
                                                cantina::subtitluSerie(serie));
        r.id = serie.value(u"serie"_s).toVariant();
        r.titluTaiat = !activa;
        r.actiuni = {{u"editeazaSerie"_s, u"edit"_s, u"Editează"_s, kGriSetari}};
        return r;
    });
}

QCoro::Task<> CantinaSetariScreen::_alegeBanca()
{
    QPointer<CantinaSetariScreen> self(this);
    const std::optional<QString> ales = co_await cantina_ui::alegeDin(this, new CantinaBancaPicker(this));
    if (!self)
        co_return;
    // Cancelling the picker leaves the bank as it was. A choice only changes the field, which then
    // differs from the snapshot until it is saved.
    if (ales)
        m_banca->setText(*ales);
    _redraw();
}

// Without a series the dialog creates one, with a next number of 1 and the active box ticked; with
// one it starts from that series' own values.
QCoro::Task<> CantinaSetariScreen::_editSerie(std::optional<QJsonObject> serie)
{
    QPointer<CantinaSetariScreen> self(this);
    auto *d = cantina_ui::dialogEditare(u"dialogSerie"_s, serie ? u"Editează seria"_s : u"Serie nouă"_s, this);
    QLineEdit *text = cantina_ui::campEtichetat(d->continut(), d, u"Serie (ex: CANT, A, B)"_s, u"serie"_s,
                                                serie ? json::text(*serie, u"serie") : QString());
    QLineEdit *numar = cantina_ui::campEtichetat(d->continut(), d, u"Următorul număr"_s, u"nextNr"_s,
                                                 serie ? json::text(*serie, u"next_nr") : u"1"_s);
    numar->setInputMethodHints(Qt::ImhDigitsOnly);
    auto *activa = new QCheckBox(u"Activă"_s, d);
    activa->setObjectName(u"activa"_s);
    activa->setChecked(!serie || cantina::serieActiva(*serie));
    d->continut()->addWidget(activa);
    cantina_ui::gardaDialog(d, d->butonSalveaza());
    // The captured widgets belong to the dialog, and they are read before the request suspends. A
    // name made only of spaces, such as "  ", is refused by throwing before anything is sent.
    d->setSalvare([serie, text, numar, activa]() -> QCoro::Task<> {
        const QString litere = text->text();
        if (litere.trimmed().isEmpty())
            throw ApiMesajError(u"Seria e obligatorie."_s);
        // The original series goes along with the new texts, so creating and editing share one
        // call.
        QJsonObject corp = cantina::corpSerie(serie, litere, numar->text(), activa->isChecked());
        co_await apiServiceProvider().cantinaSerieSave(std::move(corp));
    });
    // A dialog that was not accepted ends here, with no reload and no serieTerminata.
    if (!co_await cantina_ui::dialogAcceptat(this, d))
        co_return;
    try {
        // The whole list is read again instead of patching one row, so the cards show what is
        // stored. The settings snapshot is left alone, since series are not part of it.
        QJsonArray serii = co_await apiServiceProvider().cantinaSerii();
        if (!self)
            co_return;
        m_stare.serii = std::move(serii);
        _redrawSerii();
    } catch (...) {
        if (!self)
            co_return;
        cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    Q_EMIT serieTerminata();
}

QCoro::Task<> CantinaSetariScreen::_salveaza()
{
    // The page guard can call this without the button, so the button's conditions are checked here
    // too. This exit sends no signal.
    if (m_stare.saving || !m_stare.setariIncarcate)
        co_return;
    // The validator returns a message for an IBAN it refuses and nothing otherwise. The refusal
    // comes before the saving flag is set, so there is no state to undo, but the end is still
    // signalled.
    if (const std::optional<QString> mesaj = CantinaValidators::iban(m_campuri.value(u"furnizor_iban"_s)->text())) {
        cantina_ui::snack(this, *mesaj, cantina_ui::kPortocaliu);
        Q_EMIT salvareTerminata();
        co_return;
    }
    QPointer<CantinaSetariScreen> self(this);
    QHash<QString, QString> campuri;
    for (auto it = m_campuri.cbegin(); it != m_campuri.cend(); ++it)
        campuri.insert(it.key(), it.value()->text());
    QJsonObject corp = cantina::corpSetari(campuri, m_banca->text());
    m_stare.saving = true;
    _redraw();
    try {
        // Records what is being sent, before the wait. If the VAT field holds "9" when the request
        // starts and the user types "11" before it answers, m_salvat gets "9" and the page still
        // counts as edited.
        const QStringList trimise = _instantaneu();
        co_await apiServiceProvider().cantinaSetariSet(std::move(corp));
        if (!self)
            co_return;
        m_salvat = trimise;
        cantina_ui::snack(this, u"Setări salvate."_s, cantina_ui::kVerde);
    } catch (...) {
        if (!self)
            co_return;
        // m_salvat is left unchanged on failure, so the edits still count as unsaved and can be
        // sent again.
        cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // Cleared on both outcomes and before the signal, so a listener of salvareTerminata can start
    // another save.
    m_stare.saving = false;
    _redraw();
    Q_EMIT salvareTerminata();
}
