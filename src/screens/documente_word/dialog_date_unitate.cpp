/*
 * Edits the unit's settings used in generated documents: the type of unit, its levels, the
 * director's appointment act and, for a private unit, the founder. The widgets are bound to
 * m_form: typing in a field or toggling a level writes to it at once, and a save sends
 * m_form.corp() without reading the widgets again. Loading goes the other way, from the answer
 * into m_form and then into the widgets, with their signals blocked. _redeseneaza() derives pages,
 * visibility and enabled buttons from m_form and the state flags, so it is called after these
 * change.
 */
#include "screens/documente_word/dialog_date_unitate.h"

#include "core/api_service.h"
#include "core/limite_data.h"
#include "screens/documente_word/scim_ui.h"
#include "widgets/alege_data.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/nota_info.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One wording for two places: the check attached to the date field and the refusal in _salveaza().
QString dataInvalida()
{
    return u"Data actului de numire nu este validă. Scrieți-o ca zz.ll.aaaa (de exemplu 01.09.2025)."_s;
}

// Shared by the type and level buttons. Selection shows through the :checked rule, so a button
// using this style must be checkable.
const QString kStilChipDateUnitate =
    u"QPushButton{border:1px solid #BDBDBD;border-radius:14px;padding:4px 12px;background:white;color:#212121;"
    u"min-width:0px;min-height:0px;font-weight:normal;}"
    u"QPushButton:checked{background:#E3F2FD;border-color:#1565C0;color:#0D47A1;font-weight:600;}"_s;

QLabel *sectiuneDateUnitate(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    kit::ton(l, kit::Ton::secundar);
    l->setStyleSheet(u"font-size:11px;font-weight:bold;letter-spacing:1px;margin-top:10px;"_s);
    return l;
}

} // namespace

// The pages must be added in the order loading, load error, form, because _redeseneaza() addresses
// them as 0, 1 and 2. _incarca() is started last: it uses the fields, m_garda and the buttons,
// which must all exist by then.
_DialogDateUnitate::_DialogDateUnitate(QWidget *parent) : QDialog(parent)
{
    QVBoxLayout *col =
        scim_ui::cadruDialog(this, u"dialogDateUnitate"_s, u"business"_s, u"Datele unității pentru documente"_s);
    m_pagini = new QStackedWidget(this);
    m_pagini->addWidget(kit::paginaIncarcare(m_pagini));
    auto *eroare = kit::textSimplu({}, m_pagini, u"color:#B71C1C;"_s);
    eroare->setObjectName(u"eroareIncarcare"_s);
    m_pagini->addWidget(eroare);
    _construiesteForm();
    col->addWidget(m_pagini, 1);
    const scim_ui::Butoane butoane = scim_ui::butoaneSalvare(this, col);
    m_renunta = butoane.renunta;
    m_salveaza = butoane.salveaza;
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_salveaza()); });
    resize(600, 640);
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(m_salveaza);
    _redeseneaza();
    kit::ruleazaFundal(_incarca());
}

// Creates the form page and fills m_campuri and m_niveluri, the maps through which the rest of the
// class reaches the inputs. The keys of both maps are also the keys used in m_form, so renaming
// one means changing it in both places.
void _DialogDateUnitate::_construiesteForm()
{
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_formular = new QWidget(scroll);
    auto *col = new QVBoxLayout(m_formular);
    col->addWidget(kit::textSimplu(u"Aceste date se completează automat în documentele descărcate (antetul și formula de "
                                   u"numire a directorului) și stabilesc ce modele vi se arată."_s,
                                   m_formular, u"color:#757575;"_s));
    m_notaIndisponibil = kit::textSimplu(u"Salvarea acestor date va fi disponibilă în curând."_s, m_formular,
                                         u"background:rgba(255,193,7,0.15);border-radius:6px;padding:8px;"_s);
    m_notaIndisponibil->setObjectName(u"notaIndisponibil"_s);
    col->addWidget(m_notaIndisponibil);

    col->addWidget(sectiuneDateUnitate(u"TIPUL UNITĂȚII"_s, m_formular));
    auto *tipuri = new QHBoxLayout;
    m_stat = new QPushButton(u"Unitate de stat"_s, m_formular);
    m_stat->setObjectName(u"tipStat"_s);
    m_particular = new QPushButton(u"Unitate particulară"_s, m_formular);
    m_particular->setObjectName(u"tipParticular"_s);
    for (QPushButton *b : {m_stat, m_particular}) {
        b->setCheckable(true);
        b->setStyleSheet(kStilChipDateUnitate);
        b->setFixedHeight(30);
        tipuri->addWidget(b);
    }
    tipuri->addStretch();
    // These use clicked, which setChecked() doesn't emit. _redeseneaza() can therefore set the two
    // buttons without calling _alegeTip() again.
    connect(m_stat, &QPushButton::clicked, this, [this] { _alegeTip(u"stat"_s); });
    connect(m_particular, &QPushButton::clicked, this, [this] { _alegeTip(u"particular"_s); });
    col->addLayout(tipuri);

    col->addWidget(sectiuneDateUnitate(u"NIVELURILE DE ÎNVĂȚĂMÂNT ALE UNITĂȚII"_s, m_formular));
    auto *chipuri = new QWidget(m_formular);
    auto *flux = new kit::FlowLayout(chipuri, 6);
    flux->setContentsMargins(0, 0, 0, 0);
    for (const auto &[cheie, nume] : scim::niveluri()) {
        auto *b = new QPushButton(nume, chipuri);
        b->setObjectName(u"nivel_"_s + cheie);
        b->setCheckable(true);
        b->setStyleSheet(kStilChipDateUnitate);
        b->setFixedHeight(30);
        const QString k = cheie;
        // Here toggled is used, which fires for a click and for setChecked() alike; that is why
        // _incarca() blocks the signals while it ticks the loaded levels.
        connect(b, &QPushButton::toggled, this, [this, k](bool ales) { m_form.comutaNivel(k, ales); });
        m_niveluri.insert(cheie, b);
        flux->addWidget(b);
    }
    col->addWidget(chipuri);
    col->addWidget(kit::textSimplu(u"Dacă nu bifați nimic, vi se arată modelele pentru toate nivelurile."_s, m_formular,
                                   u"color:#757575;font-size:11px;"_s));

    // Creates a field bound to m_form.campuri under its key and registers it in m_campuri. An
    // empty hint falls back to the label as placeholder. The inner slot copies the key, as it runs
    // long after this call has returned.
    const auto camp = [this](const QString &cheie, const QString &eticheta, const QString &indiciu, QWidget *parent) {
        auto *c = new QLineEdit(parent);
        c->setObjectName(cheie);
        c->setPlaceholderText(indiciu.isEmpty() ? eticheta : indiciu);
        c->setToolTip(eticheta);
        connect(c, &QLineEdit::textChanged, this, [this, cheie](const QString &text) {
            m_form.campuri[cheie] = text;
            // Only these two fields refresh the header preview while typing; other changes to it
            // are picked up by _redeseneaza().
            if (cheie == u"fondator_denumire" || cheie == u"mentiune_autorizare")
                m_previzualizare->setText(m_form.previzualizareAntet());
        });
        m_campuri.insert(cheie, c);
        return c;
    };
    // Puts a small label above an input. A width of 0 leaves the size to the layout, while a
    // positive one fixes it: 150 for the act's number, none for its issuer.
    const auto etichetat = [](const QString &eticheta, QWidget *c, QWidget *parent, int latime = 0) {
        auto *w = new QWidget(parent);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(kit::textSimplu(eticheta, w, u"color:#616161;font-size:11px;"_s));
        v->addWidget(c);
        if (latime > 0)
            w->setFixedWidth(latime);
        return w;
    };

    col->addWidget(sectiuneDateUnitate(u"ACTUL DE NUMIRE A DIRECTORULUI"_s, m_formular));
    auto *act = new QHBoxLayout;
    act->addWidget(etichetat(u"Număr"_s, camp(u"director_act_nr"_s, u"Număr"_s, {}, m_formular), m_formular, 150));
    QLineEdit *data = camp(u"director_act_data"_s, u"Data"_s, u"zz.ll.aaaa"_s, m_formular);
    // The checker returns an empty string for an acceptable text and the message to show
    // otherwise. It uses the same scim::dataValida() as _salveaza(), so the field and the save
    // agree on what is valid.
    new kit::VerificareCamp(data, QString(),
                            [](const QString &text) { return scim::dataValida(text) ? QString() : dataInvalida(); });
    QAction *calendar = data->addAction(kit::pictograma(u"calendar_today"_s, QColor(0xFF1565C0), 18),
                                        QLineEdit::TrailingPosition);
    calendar->setObjectName(u"alegeData"_s);
    calendar->setToolTip(u"Alege data"_s);
    connect(calendar, &QAction::triggered, this, [this] { kit::ruleazaFundal(_alegeData()); });
    act->addWidget(etichetat(u"Data"_s, data, m_formular, 190));
    act->addStretch();
    col->addLayout(act);
    col->addWidget(etichetat(u"Emis de"_s, camp(u"director_act_emitent"_s, u"Emis de"_s, {}, m_formular), m_formular));

    // The founder's inputs share one container so that a single setVisible() shows or hides the
    // whole section. Hiding it doesn't clear them: the fields remain in m_campuri and their texts
    // in m_form.
    m_fondator = new QWidget(m_formular);
    m_fondator->setObjectName(u"sectiuneFondator"_s);
    auto *fondator = new QVBoxLayout(m_fondator);
    fondator->setContentsMargins(0, 0, 0, 0);
    fondator->addWidget(sectiuneDateUnitate(u"FONDATORUL UNITĂȚII"_s, m_fondator));
    fondator->addWidget(etichetat(u"Denumirea fondatorului"_s,
                                  camp(u"fondator_denumire"_s, u"Denumirea fondatorului"_s,
                                       u"ex. Asociația …, S.C. … S.R.L., Fundația …"_s, m_fondator),
                                  m_fondator));
    auto *cui = new QHBoxLayout;
    cui->addWidget(etichetat(u"CUI / CIF"_s, camp(u"fondator_cui"_s, u"CUI / CIF"_s, {}, m_fondator), m_fondator, 190));
    cui->addWidget(etichetat(u"Reprezentant legal"_s,
                             camp(u"fondator_reprezentant"_s, u"Reprezentant legal"_s, {}, m_fondator), m_fondator, 380));
    cui->addStretch();
    fondator->addLayout(cui);
    fondator->addWidget(etichetat(u"Sediul fondatorului"_s,
                                  camp(u"fondator_sediu"_s, u"Sediul fondatorului"_s, {}, m_fondator), m_fondator));
    fondator->addWidget(etichetat(u"Mențiune în antet (autorizare / acreditare)"_s,
                                  camp(u"mentiune_autorizare"_s, u"Mențiune în antet (autorizare / acreditare)"_s,
                                       u"ex. Acreditată prin OMEN nr. 4567/12.06.2023"_s, m_fondator),
                                  m_fondator));
    auto *cutie = new QWidget(m_fondator);
    cutie->setObjectName(u"cutiePrevizualizare"_s);
    cutie->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(cutie, kit::Suprafata::info);
    auto *colCutie = new QVBoxLayout(cutie);
    colCutie->addWidget(kit::textSimplu(u"În antetul documentelor, în locul inspectoratului, va apărea:"_s, cutie,
                                        u"color:#424242;"_s));
    m_previzualizare = kit::textSimplu({}, cutie, u"font-weight:bold;"_s);
    m_previzualizare->setObjectName(u"previzualizareAntet"_s);
    colCutie->addWidget(m_previzualizare);
    fondator->addWidget(cutie);
    col->addWidget(m_fondator);

    m_eroare = kit::notaInfo({}, m_formular, kit::Suprafata::eroare, QColor(0xFFB71C1C), u"eroareSalvare"_s,
                             u"color:#B71C1C;"_s, u"error"_s);
    // The note's label is looked up by its object name and kept, because _redeseneaza() writes the
    // save error into it without a null check.
    m_textEroare = m_eroare->findChild<QLabel *>(u"text"_s);
    col->addWidget(m_eroare);
    col->addStretch();
    scroll->setWidget(m_formular);
    m_pagini->addWidget(scroll);
}

// Brings the widgets in line with m_form and the flags, then emits stareSchimbata, so a listener
// finds the widgets already updated. A load error has its own page in place of the form, while a
// save error appears inside the form and leaves the typed data in view.
void _DialogDateUnitate::_redeseneaza()
{
    if (m_incarcare)
        m_pagini->setCurrentIndex(0);
    else if (!m_eroareIncarcare.isEmpty()) {
        // The cast relies on page 1 being the label added in the constructor.
        static_cast<QLabel *>(m_pagini->widget(1))->setText(m_eroareIncarcare);
        m_pagini->setCurrentIndex(1);
    } else {
        m_pagini->setCurrentIndex(2);
    }
    // Any type other than "particular", an empty one included, is shown as a state unit.
    const bool particular = m_form.tip == u"particular";
    // Both buttons are set each time because they are checkable on their own, with no exclusive
    // group. Clicking the selected one unchecks it first; _alegeTip() then ends here and it is
    // checked again.
    m_stat->setChecked(!particular);
    m_particular->setChecked(particular);
    m_fondator->setVisible(particular);
    m_campuri.value(u"director_act_emitent"_s)
        ->setPlaceholderText(particular ? u"dacă îl lăsați gol, se trece fondatorul"_s
                                        : u"ex. Inspectoratul Școlar Județean …"_s);
    m_notaIndisponibil->setVisible(!m_form.disponibil);
    m_previzualizare->setText(m_form.previzualizareAntet());
    m_textEroare->setText(m_eroareSalvare);
    m_eroare->setVisible(!m_eroareSalvare.isEmpty());
    m_renunta->setEnabled(!m_salvare);
    // Save needs four things at once: loading finished, no save under way, saving available
    // according to m_form.disponibil, and no load error. While disponibil is false the form can
    // still be seen, with the note explaining why Save is off.
    m_salveaza->setEnabled(!m_incarcare && !m_salvare && m_form.disponibil && m_eroareIncarcare.isEmpty());
    kit::inelInButon(m_salveaza, m_salvare, 16, Qt::white);
    Q_EMIT stareSchimbata();
}

// Fills the form from the server's answer. The QPointer is checked after the await and in the
// catch, since the dialog may be gone by the time the request ends or fails.
QCoro::Task<> _DialogDateUnitate::_incarca()
{
    QPointer<_DialogDateUnitate> self(this);
    try {
        const QJsonObject data = co_await ApiService::instance().getScimSetariUnitate();
        if (!self)
            co_return;
        // The whole form state is replaced before any widget is touched, so the loops below only
        // copy from it. A key it doesn't hold gives an empty field.
        m_form = scim::FormDateUnitate::dinRaspuns(data);
        for (auto it = m_campuri.cbegin(); it != m_campuri.cend(); ++it) {
            // m_form already has this value, so the field's textChanged slot has nothing to add.
            // The preview, which that slot would have refreshed, is updated by _redeseneaza() at
            // the end.
            const QSignalBlocker blocare(it.value());
            it.value()->setText(m_form.campuri.value(it.key()));
        }
        for (auto it = m_niveluri.cbegin(); it != m_niveluri.cend(); ++it) {
            // Without the blocker, setChecked() would send each loaded level back through
            // comutaNivel().
            const QSignalBlocker blocare(it.value());
            it.value()->setChecked(m_form.niveluri.contains(it.key()));
        }
        // Comes after the fields are filled, so that the loaded values, and not the initial empty
        // ones, count as the saved state.
        m_garda->marcheazaSalvat();
    } catch (...) {
        if (!self)
            co_return;
        m_eroareIncarcare =
            u"Datele unității nu au putut fi citite acum. Încercați din nou peste câteva momente."_s;
    }
    // Reached after success and after a failed request alike; m_eroareIncarcare decides which page
    // replaces the loading one.
    m_incarcare = false;
    _redeseneaza();
}

// Switches between state and private unit. The change of type may also alter the issuer of the act
// in m_form, so that one value is copied back to its field before the redraw.
void _DialogDateUnitate::_alegeTip(const QString &tip)
{
    m_form.alegeTip(tip);
    QLineEdit *emitent = m_campuri.value(u"director_act_emitent"_s);
    // Setting the text only when it differs spares the field a needless reset of its cursor and
    // undo history. When it is set, the textChanged slot writes the same value back to m_form,
    // which changes nothing.
    if (emitent->text() != m_form.campuri.value(u"director_act_emitent"_s))
        emitent->setText(m_form.campuri.value(u"director_act_emitent"_s));
    _redeseneaza();
}

// Opens the date picker with limits and a starting day worked out from today and the text now in
// the field. The result is empty when no day was chosen, and the field then keeps its text.
QCoro::Task<> _DialogDateUnitate::_alegeData()
{
    QPointer<_DialogDateUnitate> self(this);
    const QDate azi = QDate::currentDate();
    const auto [prima, ultima] = scim::limitePicker(azi);
    const QDate start = scim::dataInitialaPicker(m_form.campuri.value(u"director_act_data"_s), azi);
    const std::optional<QDate> aleasa = co_await kit::alegeZi(this, u"Alege data"_s, LimiteData(prima, ultima), start);
    if (!self || !aleasa)
        co_return;
    // Written in the form the field expects: 1 September 2025 becomes 01.09.2025. Setting the text
    // also updates m_form through textChanged, so no separate assignment is needed.
    m_campuri.value(u"director_act_data"_s)->setText(aleasa->toString(u"dd.MM.yyyy"_s));
}

// Validates the date, sends the form and closes on success. There are two ways to fail: the server
// answers with ok false, or the request throws. Each sets its own message and goes on to the
// common end, which enables Save again.
QCoro::Task<> _DialogDateUnitate::_salveaza()
{
    QPointer<_DialogDateUnitate> self(this);
    // Save is disabled during a save, but this also stops a second call that doesn't come from the
    // button.
    if (m_salvare)
        co_return;
    // Checked before m_salvare is set, so a refused date needs no cleanup and sends no request.
    // The text comes from m_form, which follows the field at each change.
    if (!scim::dataValida(m_form.campuri.value(u"director_act_data"_s))) {
        m_eroareSalvare = dataInvalida();
        _redeseneaza();
        co_return;
    }
    m_salvare = true;
    m_eroareSalvare.clear();
    _redeseneaza();
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        const ApiScim::ScimSalvare r = co_await ApiService::instance().saveScimSetariUnitate(m_form.corp());
        if (!self)
            co_return;
        if (r.ok) {
            // The confirmation is placed on the parent because this dialog closes on the next
            // step. With no parent it is left out and the dialog is accepted all the same.
            if (QWidget *ecran = parentWidget())
                kit::snack(ecran, u"Datele unității au fost salvate."_s, QColor(), 2000);
            accept();
            co_return;
        }
        // The server's own message takes precedence; the general text is used only when it sent
        // none.
        m_eroareSalvare = r.mesaj.isEmpty() ? u"Datele nu au putut fi salvate. Încercați din nou."_s : r.mesaj;
    } catch (...) {
        if (!self)
            co_return;
        m_eroareSalvare = u"Datele nu au putut fi salvate. Verificați conexiunea și încercați din nou."_s;
    }
    m_salvare = false;
    _redeseneaza();
}
