// The scholarships screen's money tabs: the values, the payroll, the Treasury payment orders
// with their file and configuration, the cross-unit check, and the at-risk report.
#include "screens/burse/burse_screen.h"

#include "core/api_service.h"
#include "core/bursa_prefs.h"
#include "core/burse/burse_tabel_model.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "core/sesiune/auth_provider.h"
#include "core/valori_tastate.h"
#include "platform/system/app_error.h"
#include "platform/ui/file_dialogs.h"
#include "screens/burse/burse_dialoguri.h"
#include "screens/foi_matricole/date_unitate_dialog.h"
#include "widgets/dialog_salvare.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/verificare_camp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The entries run from January to December with the month number as data. A starting month outside
// the year is pulled to the nearest end: 0 gives January and 13 gives December.
QComboBox *luniPlati(const QString &nume, int luna, QWidget *parinte)
{
    auto *combo = new QComboBox(parinte);
    combo->setObjectName(nume);
    for (int l = 1; l <= 12; ++l)
        combo->addItem(burse::numeLuna(l), l);
    combo->setCurrentIndex(std::clamp(luna, 1, 12) - 1);
    return combo;
}

// A month tab's bar, opened by "Luna:" and the twelve months; `alege` takes the month chosen.
struct BaraLunaPlati
{
    // Made without a parent, so the caller has to add it to the tab's layout, which then takes it
    // over.
    kit::FlowLayout *bara;
    // Handed back so that other items of the bar can be matched to its height, as the file chip in
    // _tabXml is.
    QComboBox *luna;
};

BaraLunaPlati baraLunaPlati(const QString &nume, int luna, QWidget *tab, std::function<void(int)> alege)
{
    auto *bara = new kit::FlowLayout(nullptr, 8);
    QComboBox *combo = luniPlati(nume, luna, tab);
    bara->addWidget(burse_ui::laMijlocRand(burse_ui::text(u"Luna:"_s, tab, u"font-weight: bold;"_s), combo->sizeHint().height()));
    // The handler is moved into the connection and lives as long as the combo and the tab do. The
    // activated signal comes from the user's choice alone, so setting the starting month does not
    // begin a load.
    QObject::connect(combo, &QComboBox::activated, tab,
                     [combo, alege = std::move(alege)](int index) { alege(combo->itemData(index).toInt()); });
    bara->addWidget(combo);
    return {bara, combo};
}

// "PDF" and "Excel", named `prefix` and the format, enabled while `activ`; `exporta` takes the format.
void butoaneExportPlati(QLayout *loc, const QString &prefix, bool activ, std::function<void(const QString &)> exporta,
                        QWidget *tab)
{
    // Adds one button per format; the second part of each pair is both the end of the object name
    // and the value given to `exporta`, as in "exportStat_pdf" and "exportStat_xlsx".
    for (const auto &[text, format] : {std::pair{u"PDF"_s, u"pdf"_s}, std::pair{u"Excel"_s, u"xlsx"_s}}) {
        auto *b = new QPushButton(text, tab);
        b->setObjectName(prefix + format);
        b->setEnabled(activ);
        // The format is copied into the handler, because the loop's pair is gone by the time of a
        // click.
        QObject::connect(b, &QPushButton::clicked, tab, [exporta, format = format] { exporta(format); });
        loc->addWidget(b);
    }
}

// The save dialog of the system, or the tests' answers.
platform::FileDialogs &dialoguriPlati(platform::FileDialogs *dialogs)
{
    // One object for the whole run, made at first use. Callers keep the returned reference across
    // a co_await, which a local object would not survive.
    static platform::SystemFileDialogs sistem;
    return dialogs ? *dialogs : sistem;
}


// Sends a dialog's form: the dialog closes only once the server accepted it; a refusal shows
// its message under the fields and gives the buttons back, so nothing typed is lost.
void trimiteFormularPlati(QDialog *dialog, const QString &actiune, const QJsonObject &corp, QLabel *eroare,
                          QPushButton *anuleaza, QPushButton *salveaza)
{
    // Both buttons are off before the request leaves, so a second click cannot send the form twice
    // and Cancel cannot be pressed in between.
    anuleaza->setEnabled(false);
    salveaza->setEnabled(false);
    // The dialog deletes itself on closing, which can happen while the request is under way.
    const QPointer<QDialog> dialogViu(dialog);
    // The lambda captures nothing and takes everything as parameters: those are copied into the
    // coroutine's frame, while captures would sit in the temporary lambda and be gone after the
    // first suspension.
    kit::ruleazaFundal([](QPointer<QDialog> d, QString actiune, QJsonObject corp, QLabel *eroare,
                          QPushButton *anuleaza, QPushButton *salveaza) -> QCoro::Task<> {
        // Held while the request runs and released by hand before the dialog is closed or given
        // back to the user. It is an optional so that it can end before the coroutine does.
        std::optional<kit::GardaSalvare> garda(d.data());
        QString mesaj;
        try {
            co_await ApiService::instance().bursePost(actiune, corp);
        } catch (...) {
            // The error is kept as text and handled after the block, so success and failure meet
            // at the same check of the dialog.
            mesaj = burse::mesajEroare(std::current_exception());
        }
        garda.reset();
        // The label and the buttons are children of the dialog, so this one test covers the plain
        // pointers too.
        if (!d)
            co_return;
        // No message means the server accepted the form; closing with accept is what the waiting
        // caller recognises as saved.
        if (mesaj.isEmpty()) {
            d->accept();
            co_return;
        }
        anuleaza->setEnabled(true);
        salveaza->setEnabled(true);
        eroare->setText(mesaj);
        eroare->show();
    }(dialogViu, actiune, corp, eroare, anuleaza, salveaza));
}
} // namespace

// ---- values

QWidget *BurseScreen::_valRow(bool doarCitire, const QJsonObject &rand, QWidget *parinte)
{
    // One line of the values tab: type, period with the year, and amount. A national row stops
    // there, while a local one also gets its edit and delete buttons.
    auto *w = new QWidget(parinte);
    w->setObjectName(doarCitire ? u"valoareNationala"_s : u"valoareLocala"_s);
    auto *r = new QHBoxLayout(w);
    auto *col = new QVBoxLayout;
    const QJsonValue tip = rand.value(u"tip_bursa"_s);
    // A row without a type name shows a dash in its place.
    col->addWidget(burse_ui::text(json::isAbsent(tip) ? u"—"_s : json::textForm(tip), w, u"font-weight: 600;"_s));
    const int an = m_stare.anSelectat.value_or(0);
    // A missing bound stands for the whole year: the start falls back to January and the stop to
    // December.
    const int start = burse::intTextOpt(rand, u"luna_start"_s).value_or(1);
    const int stop = burse::intTextOpt(rand, u"luna_stop"_s).value_or(12);
    // A month number outside 1 to 12 is written as digits and is not passed to numeLuna; 14 shows
    // as "14".
    const auto nume = [](int l) -> QString { return l >= 1 && l <= 12 ? burse::numeLuna(l) : QString::number(l); };
    col->addWidget(burse_ui::text(nume(start) + u" – "_s + nume(stop) + u' ' + QString::number(an), w, u"color: #616161;"_s));
    r->addLayout(col, 1);
    r->addWidget(burse_ui::text(burse::lei(rand.value(u"valoare"_s)), w, u"color: #2E7D32; font-weight: bold;"_s));
    if (!doarCitire) {
        // Icon buttons: a text button takes the theme's minimum width, and the glyphs are the set's.
        const auto buton = [w](const QString &pictograma, const QColor &culoare, const QString &nume,
                               const QString &sfat) {
            auto *b = new QToolButton(w);
            b->setObjectName(nume);
            b->setIcon(kit::pictograma(pictograma, culoare, 20));
            b->setIconSize(QSize(20, 20));
            b->setToolTip(sfat);
            b->setAutoRaise(true);
            return b;
        };
        auto *edit = buton(u"edit"_s, QColor(0x42, 0x42, 0x42), u"editeazaValoare"_s, u"Editează"_s);
        // The handlers hold their own copy of the row, so a click still works on the right data
        // after the lists in the state have been replaced.
        connect(edit, &QToolButton::clicked, this, [this, rand] { kit::ruleazaFundal(_editValoare(rand)); });
        auto *sterge = buton(u"delete"_s, QColor(0xD3, 0x2F, 0x2F), u"stergeValoare"_s, u"Șterge"_s);
        connect(sterge, &QToolButton::clicked, this, [this, rand] { kit::ruleazaFundal(_stergeValoare(rand)); });
        r->addWidget(edit);
        r->addWidget(sterge);
    }
    return w;
}

// Builds the tab from the state: a note when no year is selected, a spinner while loading,
// otherwise the read-only national values above the unit's own local ones.
QWidget *BurseScreen::_tabValori(QWidget *parinte)
{
    const Stare &s = m_stare;
    // Comes before the year is read below, which needs a value to be there.
    if (!s.anSelectat)
        return _info(u"Nu există ani configurați."_s, parinte);
    if (s.incarcaValori) {
        auto *loc = new QWidget(parinte);
        (new QVBoxLayout(loc))->addWidget(_spinner(loc), 1, Qt::AlignCenter);
        return loc;
    }
    const QString an = QString::number(*s.anSelectat);
    auto *scroll = new QScrollArea(parinte);
    scroll->setObjectName(u"tabValori"_s);
    // Lets the content follow the width of the scroll area, so long lines wrap within it.
    scroll->setWidgetResizable(true);
    auto *tab = new QWidget(scroll);
    auto *col = new QVBoxLayout(tab);
    auto *antet = new QHBoxLayout;
    antet->addWidget(burse_ui::text(u"Valori NAȚIONALE — informativ (doar vizualizare)"_s, tab, u"font-weight: bold;"_s), 1);
    auto *mesaj = new QPushButton(kit::pictograma(u"mail"_s, QColor(0x15, 0x65, 0xC0), 18), u"Mesaj administrator"_s, tab);
    mesaj->setObjectName(u"mesajAdministrator"_s);
    kit::varianta(mesaj, kit::Varianta::text);
    connect(mesaj, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_mesajAdministrator()); });
    antet->addWidget(mesaj);
    col->addLayout(antet);
    col->addWidget(burse_ui::text(u"ℹ️ Valorile naționale se administrează centralizat de administratorul platformei (pentru "
                                  u"toate județele). Aici doar le vizualizezi."_s,
                                  tab, u"color: #616161;"_s));
    // Drawn with the read-only flag, so these rows have no edit or delete button.
    for (const QJsonObject &r : s.valoriNationale)
        col->addWidget(_valRow(true, r, tab));
    if (s.valoriNationale.isEmpty())
        col->addWidget(burse_ui::text(u"Nicio valoare națională pentru "_s + an + u'.', tab, u"color: #757575;"_s));
    auto *antetLocal = new QHBoxLayout;
    antetLocal->addWidget(burse_ui::text(u"Contribuție CONSILIU LOCAL — unitatea ta"_s, tab, u"font-weight: bold;"_s), 1);
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, QColor(0x15, 0x65, 0xC0), 18), u"Adaugă"_s, tab);
    adauga->setObjectName(u"adaugaValoare"_s);
    kit::varianta(adauga, kit::Varianta::text);
    // Without a row the dialog opens for a new value; the pencil of a local row passes the row
    // itself.
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_editValoare(std::nullopt)); });
    antetLocal->addWidget(adauga);
    col->addLayout(antetLocal);
    for (const QJsonObject &r : s.valoriLocale)
        col->addWidget(_valRow(false, r, tab));
    if (s.valoriLocale.isEmpty())
        col->addWidget(burse_ui::text(u"Nicio contribuție locală pentru "_s + an + u'.', tab, u"color: #757575;"_s));
    col->addStretch(1);
    scroll->setWidget(tab);
    return scroll;
}

// The common loader of the values, payroll and cross-unit tabs. It fills in the unit, county and
// year, numbers the request, shows the loading state, and passes the answer to `gata` if it is
// still the newest. `contor` and `incarca` are references to members of the screen, so after a
// wait they may be used just while the screen exists. The other parameters are copies that live
// with the coroutine.
QCoro::Task<> BurseScreen::_citesteTab(int tab, QString actiune, ArgBurse cerere, quint64 &contor, bool &incarca,
                                       QString eroare, std::function<void(const QJsonObject &)> gata)
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    // These three are set over whatever the caller passed; its other fields, such as the month of
    // the payroll, go through as given.
    cerere.idUnitate = sesiune->idUnitate;
    cerere.idJudet = sesiune->idJudet;
    cerere.idAnul = *m_stare.anSelectat;
    // A request started later raises the counter, and the earlier one then no longer matches its
    // own number.
    const quint64 numar = ++contor;
    incarca = true;
    // Shows the loading state before the wait begins.
    _dupaDate(tab);
    try {
        const QJsonObject data = co_await ApiService::instance().getBurse(actiune, cerere);
        // The order matters: `contor` refers into the screen and must not be read once the screen
        // is gone.
        if (!self || numar != contor)
            co_return;
        incarca = false;
        // Runs inside the try block, so an exception while storing the data is reported in the
        // same way as a failed request.
        gata(data);
    } catch (...) {
        // An outdated failure stays silent and leaves the loading flag to the request that
        // replaced it.
        if (!self || numar != contor)
            co_return;
        incarca = false;
        _snack(eroare + burse::mesajEroare(std::current_exception()));
    }
    // Reached after success and after a current failure, so the spinner goes away in both cases.
    _dupaDate(tab);
}

// Fetches a document as bytes and hands it on for saving. `format` selects the file type, `fel`
// the document, and `args` carries what that document needs besides the unit, county and year.
QCoro::Task<> BurseScreen::_exportaDocument(QString format, QString fel, ArgBurseDocument args, QString nume)
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    _setOcupat(true);
    try {
        const QByteArray bytes = co_await ApiService::instance().getBurseBytes(format, *m_stare.anSelectat, sesiune->idJudet,
                                                                              sesiune->idUnitate, fel, args);
        // The bytes are checked against the kind expected for the format before they are offered
        // for saving, so a reply of another kind is not written as a PDF or workbook.
        if (self && _documentBun(bytes, burse::felFormat(format), u"Eroare export: "_s))
            _saveSiDeschide(bytes, nume);
    } catch (...) {
        if (self)
            _snack(u"Eroare export: "_s + burse::mesajEroare(std::current_exception()));
    }
    // Clears the busy mark after a saved file, a rejected one and an exception alike.
    if (self)
        _setOcupat(false);
}

// Not a coroutine itself: it passes on the task of _citesteTab, whose frame holds the copied
// arguments. The two references given are members of the screen and not locals of this method.
QCoro::Task<> BurseScreen::_loadValori()
{
    return _citesteTab(TabValori, u"valori_lista"_s, {}, m_cerereValori, m_stare.incarcaValori,
                       u"Eroare valori: "_s, [this](const QJsonObject &data) {
                           m_stare.valoriNationale = json::asObjects(data.value(u"nationale"_s));
                           m_stare.valoriLocale = json::asObjects(data.value(u"locale"_s));
                           // Set along with the data, so a failed load does not count as loaded.
                           m_stare.incarcate.valori = true;
                       });
}

// Adds a local contribution when no row is given and edits the given one otherwise. The dialog
// stays open until the server accepts the form; after that the values are loaded again.
QCoro::Task<> BurseScreen::_editValoare(std::optional<QJsonObject> rand)
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    // An empty object stands in for a missing row, so the reads below fall back to their defaults.
    const QJsonObject r = rand.value_or(QJsonObject{});
    // Stays 0 for a new value. It decides the window title and goes to the server as id_valoare.
    const int id = rand ? burse::intTextOpt(r, u"id_burse_valori_cl"_s).value_or(0) : 0;
    const std::optional<int> tipInitial = rand ? burse::intTextOpt(r, u"id_tip_bursa"_s) : std::nullopt;

    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogValoare"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle((id < 1 ? u"Adaugă"_s : u"Editează"_s) + u" valoare Consiliu Local"_s);
    auto *col = new QVBoxLayout(dialog);
    col->addWidget(burse_ui::text(u"Tip bursă"_s, dialog));
    auto *tip = new QComboBox(dialog);
    tip->setObjectName(u"tipValoare"_s);
    tip->setMaximumWidth(360);
    // A blank first entry without data: while it is selected currentData is invalid, which the
    // save handler reads as no type chosen.
    tip->addItem(QString());
    for (const QJsonObject &t : m_stare.tipuri) {
        const QJsonValue d = t.value(u"denumire"_s);
        tip->addItem(json::isAbsent(d) ? u"—"_s : json::textForm(d),
                     burse::intTextOpt(t, u"id_tip_burse"_s).value_or(0));
    }
    // A type that is no longer in the list gives -1 and so the blank entry, which makes the user
    // choose again before saving.
    if (tipInitial)
        tip->setCurrentIndex(std::max(0, tip->findData(*tipInitial)));
    col->addWidget(tip);
    col->addWidget(burse_ui::text(u"Valoare lunară (lei)"_s, dialog));
    auto *valoare = new QLineEdit(dialog);
    valoare->setObjectName(u"valoareLunara"_s);
    valoare->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // An existing amount is shown with two decimals, 450 as "450.00"; a new one starts empty.
    if (rand)
        valoare->setText(QString::number(burse::realText(r, u"valoare"_s), 'f', 2));
    col->addWidget(valoare);
    auto *luni = new QHBoxLayout;
    // A new value covers the whole year until the user narrows it.
    QComboBox *din = luniPlati(u"dinLuna"_s, burse::intTextOpt(r, u"luna_start"_s).value_or(1), dialog);
    QComboBox *pana = luniPlati(u"panaLuna"_s, burse::intTextOpt(r, u"luna_stop"_s).value_or(12), dialog);
    luni->addWidget(burse_ui::text(u"Din luna"_s, dialog));
    luni->addWidget(din);
    luni->addWidget(burse_ui::text(u"Până în luna"_s, dialog));
    luni->addWidget(pana);
    col->addLayout(luni);
    auto *eroare = burse_ui::text({}, dialog, u"color: #C62828;"_s);
    eroare->setObjectName(u"eroareValoare"_s);
    eroare->hide();
    col->addWidget(eroare);
    QDialogButtonBox *butoane = kit::subsolDialog(dialog, col);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole);
    QPushButton *salveaza = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveazaValoare"_s);
    salveaza->setDefault(true);
    connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    const int an = *m_stare.anSelectat;
    const auto idUnitate = sesiune->idUnitate;
    const auto idJudet = sesiune->idJudet;
    // Copies the widget pointers and the ids. The dialog is the context object, so the handler
    // cannot run after the widgets are gone.
    connect(salveaza, &QPushButton::clicked, dialog, [=] {
        const auto arataEroare = [eroare](const QString &text) {
            eroare->setText(text);
            eroare->setVisible(!text.isEmpty());
        };
        const QVariant tipAles = tip->currentData();
        // Tests that the entry carries data and not its number, so a type whose id reads as 0
        // still counts as chosen.
        if (!tipAles.isValid()) {
            arataEroare(u"Alege tipul de bursă."_s);
            return;
        }
        const burse::ValoareTastata suma = burse::valoareTastata(valoare->text());
        // An empty amount is refused here, unlike in _bulkValoare, where it ends the action
        // quietly.
        if (suma.gol || !suma.valoare) {
            arataEroare(u"Valoare invalidă."_s);
            return;
        }
        // Removes the message of an earlier attempt before the form is sent again.
        arataEroare({});
        const QJsonObject campuri{{u"id_unitate"_s, idUnitate},        {u"id_judet"_s, idJudet},
                                  {u"id_anul"_s, an},                  {u"id_valoare"_s, id},
                                  {u"id_tip_bursa"_s, tipAles.toInt()}, {u"valoare"_s, *suma.valoare},
                                  {u"luna_start"_s, din->currentData().toInt()},
                                  {u"luna_stop"_s, pana->currentData().toInt()}};
        // The dialog is closed from there once the server has accepted the form, so this handler
        // does not call accept itself.
        trimiteFormularPlati(dialog, u"valoare_cl_save"_s, campuri, eroare, anuleaza, salveaza);
    });
    // Attached when the fields already hold their starting values.
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(salveaza);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // Cancelling leaves the values as they were and skips the reload.
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    _snack(u"Salvat."_s, true);
    co_await _loadValori();
}

// The row comes by value because it is used after the question, when the list it came from may
// have been replaced.
QCoro::Task<> BurseScreen::_stergeValoare(QJsonObject rand)
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune)
        co_return;
    const QJsonValue tip = rand.value(u"tip_bursa"_s);
    const QString intrebare = u"Ștergi valoarea pentru „"_s + (json::isAbsent(tip) ? u"—"_s : json::textForm(tip)) + u"\"?"_s;
    const bool da = co_await _confirm(intrebare);
    if (!self || !da)
        co_return;
    // Busy covers the deletion alone; the reload that follows shows the tab's own spinner.
    _setOcupat(true);
    const QJsonObject campuri{{u"id_unitate"_s, sesiune->idUnitate},
                              {u"id_judet"_s, sesiune->idJudet},
                              {u"id_valoare"_s, burse::intTextOpt(rand, u"id_burse_valori_cl"_s).value_or(0)}};
    const RaspunsScriere raspuns = co_await _scrie(u"valoare_cl_delete"_s, campuri);
    if (!self)
        co_return;
    _setOcupat(false);
    // On a refusal the row is still there, so nothing is loaded again.
    if (!raspuns.data) {
        _snack(u"Eroare: "_s + raspuns.eroare);
        co_return;
    }
    _snack(u"Șters."_s, true);
    co_await _loadValori();
}

// ---- payroll

QWidget *BurseScreen::_tabStatPlata(QWidget *parinte)
{
    // Shows the month's payroll with a search field and a class filter. The widgets are made here
    // once per build, while the filters later refresh the contents in place.
    const Stare &s = m_stare;
    const CadruTab cadru = _cadruTab(u"tabStat"_s, s.incarcaStat, parinte);
    // Without a column the frame is already complete and nothing more goes into it.
    if (!cadru.col)
        return cadru.tab;
    QWidget *tab = cadru.tab;
    QVBoxLayout *col = cadru.col;
    const BaraLunaPlati lunar = baraLunaPlati(u"lunaStat"_s, s.lunaStat, tab, [this](int l) { alegeLunaStat(l); });
    kit::FlowLayout *bara = lunar.bara;
    auto *antet = new QPushButton(u"Editează antet"_s, tab);
    antet->setObjectName(u"editeazaAntet"_s);
    connect(antet, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_editAntet()); });
    bara->addWidget(antet);
    // Enabled by the month's rows before filtering; _exportStat checks the filtered list itself
    // when clicked.
    butoaneExportPlati(bara, u"exportStat_"_s, !s.stat.isEmpty(),
                       [this](const QString &format) { kit::ruleazaFundal(_exportStat(format)); }, tab);
    col->addLayout(bara);
    auto *filtre = new kit::FlowLayout(nullptr, 8);
    // The search field gets the address of the text in the state, so the typed search outlives a
    // rebuild of the tab.
    filtre->addWidget(_cautareElev(u"cautaStat"_s, &m_stare.filtreStat.cautare, 220, tab));
    auto *clasa = new QComboBox(tab);
    clasa->setObjectName(u"filtruClasaStat"_s);
    // No data on this entry: choosing it clears the class filter.
    clasa->addItem(u"Toate clasele"_s);
    for (const QString &c : burse::valoriDistincte(s.stat, u"clasa"_s))
        clasa->addItem(c, c);
    // A filtered class that the month does not have shows as all classes.
    if (s.filtreStat.clasa)
        clasa->setCurrentIndex(std::max(0, clasa->findData(*s.filtreStat.clasa)));
    connect(clasa, &QComboBox::activated, this, [this, clasa](int index) {
        const QVariant v = clasa->itemData(index);
        m_stare.filtreStat.clasa = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        // Refreshes the present tab without a request, since the filter works on rows already
        // loaded.
        _improspateaza();
    });
    filtre->addWidget(clasa);
    col->addLayout(filtre);
    // m_rezumatTab and m_golTab are shared by the payroll, orders and check tabs: each build
    // points them at its own labels. That is why they are created empty or with a fixed text here
    // and handled elsewhere through the members.
    m_rezumatTab = burse_ui::text({}, tab, u"font-weight: bold;"_s);
    m_rezumatTab->setObjectName(u"rezumatStat"_s);
    col->addWidget(m_rezumatTab);
    QTableView *tabelStat = _tabel(m_modelStat, u"tabelStat"_s, tab);
    // The name takes the free width; the amount keeps its own at the row's end.
    tabelStat->horizontalHeader()->setStretchLastSection(false);
    tabelStat->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    col->addWidget(tabelStat, 1);
    // The cast gives null if _info returns some other widget.
    m_golTab = qobject_cast<QLabel *>(
        _info(u"Niciun stat de plată pentru "_s + burse::lunaAn(*s.anSelectat, s.lunaStat) + u'.', tab));
    col->addWidget(m_golTab, 1);
    return tab;
}

// The class filter is dropped because the new month may not have that class; the search text
// stays.
void BurseScreen::alegeLunaStat(int luna)
{
    m_stare.lunaStat = luna;
    m_stare.filtreStat.clasa.reset();
    kit::ruleazaFundal(_loadStat());
}

// The month is read when the call is made, and a later choice of month starts a request of its own
// with a higher number.
QCoro::Task<> BurseScreen::_loadStat()
{
    return _citesteTab(TabStat, u"stat_plata"_s, {.idLunaAnul = m_stare.lunaStat}, m_cerereStat, m_stare.incarcaStat,
                       u"Eroare stat de plată: "_s, [this](const QJsonObject &data) {
                           m_stare.stat = json::asObjects(data.value(u"rows"_s));
                           m_stare.incarcate.stat = true;
                       });
}

// Exports what the filters leave, so the file matches the filtered list and not the whole month.
QCoro::Task<> BurseScreen::_exportStat(QString format)
{
    if (!burse_ui::sesiune() || !m_stare.anSelectat)
        co_return;
    const QList<QJsonObject> randuri = burse::statFiltrat(m_stare.stat, m_stare.filtreStat);
    if (randuri.isEmpty()) {
        _snack(u"Nicio înregistrare."_s);
        co_return;
    }
    // Copied before the wait, so the request and the file name speak of the same month.
    const int luna = m_stare.lunaStat;
    ArgBurseDocument args;
    args.idLunaAnul = luna;
    // The filtered rows travel with the request, since the month alone would not tell which were
    // left out.
    args.stat = burse::randuriExportStat(randuri);
    co_await _exportaDocument(format, u"stat_plata"_s, std::move(args),
                              burse::numeExportLuna(u"Stat_plata_"_s, *m_stare.anSelectat, luna, format));
}

// The dialog does its own work and its result is not used. The screen is not touched after the
// wait, so no pointer check is needed.
QCoro::Task<> BurseScreen::_editAntet()
{
    auto *dialog = new DateUnitateDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    co_await kit::raspunsDialog(dialog);
}

// ---- Treasury orders

QWidget *BurseScreen::_tabXml(QWidget *parinte)
{
    // The bar depends on whether a file exists for the month. If it does, it shows the file's name
    // and number with download and delete; if not, it offers to generate one. A new file thus
    // requires deleting the old one first.
    const Stare &s = m_stare;
    const CadruTab cadru = _cadruTab(u"tabXml"_s, s.incarcaXml, parinte);
    if (!cadru.col)
        return cadru.tab;
    QWidget *tab = cadru.tab;
    QVBoxLayout *col = cadru.col;
    const BaraLunaPlati lunar = baraLunaPlati(u"lunaXml"_s, s.lunaXml, tab, [this](int l) { alegeLunaXml(l); });
    kit::FlowLayout *bara = lunar.bara;
    if (s.xmlExista) {
        const QJsonObject info = s.xmlInfo.value_or(QJsonObject{});
        const QString den = json::textForm(info.value(u"denumire"_s));
        const QString nr = json::textForm(info.value(u"xml_nr_document"_s));
        // One line beside the month: a wrapping label in a flowing row folded to three.
        auto *chip = new QFrame(tab);
        chip->setObjectName(u"chipXml"_s);
        chip->setStyleSheet(u"QFrame#chipXml{background: #E3F2FD; border-radius: 10px;}"_s);
        // Gives the chip the height of the month box, so the two line up in the flowing row.
        chip->setMinimumHeight(lunar.luna->sizeHint().height());
        auto *randChip = new QHBoxLayout(chip);
        randChip->setContentsMargins(10, 2, 12, 2);
        auto *semn = new QLabel(chip);
        semn->setPixmap(kit::pixmapPictograma(u"description"_s, QColor(0x15, 0x65, 0xC0), 18));
        randChip->addWidget(semn);
        // Both parts have a stand-by text: with neither name nor number the chip reads "fișier XML
        // • nr -".
        auto *textChip = new QLabel((den.isEmpty() ? u"fișier XML"_s : den) + u" • nr "_s + (nr.isEmpty() ? u"-"_s : nr), chip);
        textChip->setObjectName(u"textChipXml"_s);
        textChip->setTextFormat(Qt::PlainText);
        randChip->addWidget(textChip);
        bara->addWidget(chip);
        auto *descarca = new QPushButton(u"Descarcă XML"_s, tab);
        descarca->setObjectName(u"descarcaXml"_s);
        kit::varianta(descarca, kit::Varianta::succes);
        connect(descarca, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_descarcaXml()); });
        bara->addWidget(descarca);
        auto *sterge = new QPushButton(u"Șterge fișier"_s, tab);
        sterge->setObjectName(u"stergeXml"_s);
        kit::varianta(sterge, kit::Varianta::pericolContur);
        connect(sterge, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_stergeXml()); });
        bara->addWidget(sterge);
    } else {
        auto *genereaza = new QPushButton(u"Generează fișier XML"_s, tab);
        genereaza->setObjectName(u"genereazaXml"_s);
        // Without payment orders there is nothing to put in a file.
        genereaza->setEnabled(!s.ordine.isEmpty());
        connect(genereaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaXml()); });
        bara->addWidget(genereaza);
    }
    auto *config = new QPushButton(u"Config. Trezorerie"_s, tab);
    config->setObjectName(u"configTrezorerie"_s);
    connect(config, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_configTrezorerie()); });
    bara->addWidget(config);
    col->addLayout(bara);
    auto *rezumat = new QHBoxLayout;
    m_rezumatTab = burse_ui::text({}, tab, u"font-weight: bold;"_s);
    m_rezumatTab->setObjectName(u"rezumatXml"_s);
    rezumat->addWidget(m_rezumatTab, 1);
    // The exports of the list depend on the orders alone and stay available whether or not the XML
    // file exists.
    butoaneExportPlati(rezumat, u"exportXml_"_s, !s.ordine.isEmpty(),
                       [this](const QString &format) { kit::ruleazaFundal(_exportXml(format)); }, tab);
    col->addLayout(rezumat);
    col->addWidget(_tabel(m_modelOrdine, u"tabelOrdine"_s, tab), 1);
    m_golTab = qobject_cast<QLabel *>(_info(u"Nicio ordine de plată pentru "_s + burse::lunaAn(*s.anSelectat, s.lunaXml)
                                                + u".\n\n(Apar doar bursierii cu cont bancar și valoare > 0.)"_s,
                                            tab));
    col->addWidget(m_golTab, 1);
    return tab;
}

// The month is stored before the load starts, because the load reads it from the state.
void BurseScreen::alegeLunaXml(int luna)
{
    m_stare.lunaXml = luna;
    kit::ruleazaFundal(_loadXml());
}

// Makes two requests, the file's status and the list of orders, under one number, which is why it
// does not use _citesteTab. The state is written after both have arrived, so the file and the list
// belong to the same month; if the second fails, nothing of the first is kept.
QCoro::Task<> BurseScreen::_loadXml()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    const quint64 cerere = ++m_cerereXml;
    m_stare.incarcaXml = true;
    _dupaDate(TabXml);
    try {
        const ArgBurse args{sesiune->idUnitate, sesiune->idJudet, *m_stare.anSelectat, m_stare.lunaXml, {}, {}, {}, {}};
        const QJsonObject status = co_await ApiService::instance().getBurse(u"xml_status"_s, args);
        // Checked between the two requests as well, so an outdated load does not send the second
        // one.
        if (!self || cerere != m_cerereXml)
            co_return;
        const QJsonObject lista = co_await ApiService::instance().getBurse(u"xml_lista"_s, args);
        if (!self || cerere != m_cerereXml)
            co_return;
        m_stare.xmlExista = status.value(u"exista"_s).toBool();
        // Details are kept just while a file exists, so those of a deleted one do not linger.
        m_stare.xmlInfo = m_stare.xmlExista ? std::optional<QJsonObject>(status.value(u"info"_s).toObject()) : std::nullopt;
        const QJsonValue nr = status.value(u"urmator_nr"_s);
        // When the server gives no next number, or one that cannot be read, the suggestion is 1.
        m_stare.urmatorNr = json::isAbsent(nr) ? 1 : burse::intValoare(nr).value_or(1);
        m_stare.ordine = json::asObjects(lista.value(u"ordine"_s));
        m_stare.incarcate.xml = true;
        m_stare.incarcaXml = false;
    } catch (...) {
        if (!self || cerere != m_cerereXml)
            co_return;
        m_stare.incarcaXml = false;
        _snack(u"Eroare XML: "_s + burse::mesajEroare(std::current_exception()));
    }
    _dupaDate(TabXml);
}

// Asks for the document number and generates the month's file while the dialog is open. When it
// closes as accepted the file exists, and the orders tab is loaded again.
QCoro::Task<> BurseScreen::_genereazaXml()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    // The year and month are fixed when the dialog opens, so its title, the request and the file
    // agree.
    const int an = *m_stare.anSelectat;
    const int luna = m_stare.lunaXml;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogGenereazaXml"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Generează XML — "_s + burse::lunaAn(an, luna));
    auto *col = new QVBoxLayout(dialog);
    col->addWidget(burse_ui::text(u"Număr document OPME"_s, dialog));
    auto *camp = new QLineEdit(QString::number(m_stare.urmatorNr), dialog);
    camp->setObjectName(u"nrDocument"_s);
    camp->setInputMethodHints(Qt::ImhDigitsOnly);
    col->addWidget(camp);
    // The number goes into the file: a typo is marked and generates nothing.
    new kit::VerificareCamp(camp, u"Număr document OPME"_s, [](const QString &text) {
        // An empty field is not marked as wrong here; the save step deals with it. "12" passes,
        // "0" and "12a" are marked.
        const std::optional<int> nr = burse::intTastat(text);
        return text.trimmed().isEmpty() || (nr && *nr > 0) ? QString() : u"Număr document invalid."_s;
    });
    col->addWidget(burse_ui::text(u"Se scrie în fișierul XML. Sugestie: "_s + QString::number(m_stare.urmatorNr), dialog,
                             u"color: #757575; font-size: 9pt;"_s));
    QLabel *eroare = kit::eroareSalvare(dialog);
    col->addWidget(eroare);
    QDialogButtonBox *butoane = kit::subsolDialog(dialog, col);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole);
    QPushButton *genereaza = kit::butonSubsol(butoane, u"Generează"_s, QDialogButtonBox::AcceptRole, u"confirmaGenereaza"_s);
    genereaza->setDefault(true);
    connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    camp->setFocus();
    // The handler uses a guarded pointer because the dialog deletes itself when closed.
    QPointer<QDialog> pd(dialog);
    // Filled by the save step and read after the dialog has closed. Shared ownership keeps it
    // valid whichever of the two coroutines ends first.
    auto generat = std::make_shared<QJsonObject>();
    const auto idUnitate = sesiune->idUnitate;
    const auto idJudet = sesiune->idJudet;
    // Generated with the dialog open: a refused number stays typed under the server's text.
    connect(genereaza, &QPushButton::clicked, dialog, [pd, genereaza, eroare, camp, idUnitate, idJudet, an, luna, generat] {
        // A marked field stops the click before a request is made.
        if (kit::opresteLaGreseala(pd))
            return;
        // Read at the click, so the save step works with the number as it was then, even if the
        // field changes.
        const std::optional<int> nr = burse::intTastat(camp->text());
        // The captures of a coroutine lambda live in the function object, not in the coroutine's
        // frame. The object is therefore moved into salveazaDeschis and not left to end with this
        // click handler.
        std::function<QCoro::Task<>()> scrie = [nr, idUnitate, idJudet, an, luna, generat]() -> QCoro::Task<> {
            // An empty field arrives here as no number and ends the save with SalvareOprita in
            // place of an error text.
            if (!nr)
                throw kit::SalvareOprita{};
            if (*nr <= 0)
                throw AppError(u"Număr document invalid."_s);
            const QJsonObject campuri{{u"id_unitate"_s, idUnitate}, {u"id_judet"_s, idJudet},
                                      {u"id_anul"_s, an}, {u"id_luna_anul"_s, luna}, {u"nr_document"_s, *nr}};
            try {
                *generat = co_await ApiService::instance().bursePost(u"xml_genereaza"_s, campuri, std::nullopt);
            } catch (...) {
                // Turns whatever went wrong into one error with a readable text, which is shown in
                // the dialog.
                throw AppError(u"Eroare: "_s + burse::mesajEroare(std::current_exception()));
            }
        };
        kit::ruleazaFundal(kit::salveazaDeschis(pd, genereaza, eroare, std::move(scrie)));
    });
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    // A total of 1234.5 is shown as "1234.50", a missing one as "-".
    const QJsonValue total = generat->value(u"total"_s);
    _snack(u"XML generat: "_s + json::textForm(generat->value(u"numar"_s)) + u" ordine, total "_s
               + (json::isAbsent(total) ? u"-"_s : QString::number(burse::realText(*generat, u"total"_s), 'f', 2))
               + u" lei."_s,
           true);
    _setOcupat(true);
    // Brings in the new file's details, so the bar changes from generating to downloading and
    // deleting.
    co_await _loadXml();
    if (self)
        _setOcupat(false);
}

// Deletes the month's file after a question. The orders themselves are not part of the request.
QCoro::Task<> BurseScreen::_stergeXml()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    // Fixed before the question, so the month named in it is the one deleted even if another is
    // chosen meanwhile.
    const int an = *m_stare.anSelectat;
    const int luna = m_stare.lunaXml;
    const QString intrebare = u"Ștergi fișierul XML pentru "_s + burse::lunaAn(an, luna) + u"? Vei putea genera din nou."_s;
    const bool da = co_await _confirm(intrebare);
    if (!self || !da)
        co_return;
    _setOcupat(true);
    const QJsonObject campuri{{u"id_unitate"_s, sesiune->idUnitate}, {u"id_judet"_s, sesiune->idJudet},
                              {u"id_anul"_s, an}, {u"id_luna_anul"_s, luna}};
    const RaspunsScriere r = co_await _scrie(u"xml_sterge"_s, campuri);
    if (!self)
        co_return;
    if (r.data) {
        _snack(u"Fișier XML șters."_s, true);
        co_await _loadXml();
    } else {
        _snack(u"Eroare: "_s + r.eroare);
    }
    // One check for both branches: after a success the reload has waited, and the screen may have
    // gone during it.
    if (self)
        _setOcupat(false);
}

// The place to save is asked before the download, so cancelling costs no request.
QCoro::Task<> BurseScreen::_descarcaXml()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune || !m_stare.anSelectat)
        co_return;
    const int an = *m_stare.anSelectat;
    const int luna = m_stare.lunaXml;
    // The name is proposed from the stored file name, the year and the month; without details the
    // file name part is simply absent.
    const QString propus = burse::numeXmlPropus(m_stare.xmlInfo.value_or(QJsonObject{}).value(u"denumire"_s), an, luna);
    const QStringList filtreXml{u"Fișiere XML (*.xml)"_s};
    QString cale = co_await dialoguriPlati(m_dialogs).saveAsAsync(this, u"Salvează fișierul XML pentru contabilitate"_s,
                                                                  propus, filtreXml);
    if (!self || cale.isEmpty())
        co_return;
    // The user can type a name without an extension, so the path goes through cuExtensie before it
    // is used.
    cale = burse::cuExtensie(cale, u"xml"_s);
    _setOcupat(true);
    try {
        const QByteArray bytes = co_await ApiService::instance().getBurseXmlBytes(an, sesiune->idJudet,
                                                                                 sesiune->idUnitate, luna);
        // The content is checked as XML first, so a reply of another kind does not reach the
        // chosen path.
        if (self && _documentBun(bytes, burse::FelDocument::Xml, u"Eroare descărcare: "_s))
            _scrieSiAnunta(cale, bytes, false);
    } catch (...) {
        if (self)
            _snack(u"Eroare descărcare: "_s + burse::mesajEroare(std::current_exception()));
    }
    if (self)
        _setOcupat(false);
}

// Sends just the month and no rows, unlike the payroll export: this tab has no filters, so there
// is no selection to pass on.
QCoro::Task<> BurseScreen::_exportXml(QString format)
{
    if (!burse_ui::sesiune() || !m_stare.anSelectat)
        co_return;
    if (m_stare.ordine.isEmpty()) {
        _snack(u"Nicio ordine de plată."_s);
        co_return;
    }
    const int luna = m_stare.lunaXml;
    ArgBurseDocument args;
    args.idLunaAnul = luna;
    co_await _exportaDocument(format, u"xml"_s, std::move(args),
                              burse::numeExportLuna(u"Burse_OPME_"_s, *m_stare.anSelectat, luna, format));
}

// Edits the fields that form the heading of the XML file. They are read first with the screen
// marked busy, and the busy mark is taken off before the dialog opens.
QCoro::Task<> BurseScreen::_configTrezorerie()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune)
        co_return;
    _setOcupat(true);
    QJsonObject config;
    try {
        // The year and month stay empty: the settings are asked for by unit and county.
        const ArgBurse args{sesiune->idUnitate, sesiune->idJudet, {}, {}, {}, {}, {}, {}};
        const QJsonObject data = co_await ApiService::instance().getBurse(u"trez_config_get"_s, args);
        config = data.value(u"config"_s).toObject();
    } catch (...) {
        if (self)
            _snack(u"Eroare: "_s + burse::mesajEroare(std::current_exception()));
    }
    // Outside the catch, so the screen is checked after a good answer and after a failed one.
    if (!self)
        co_return;
    _setOcupat(false);

    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogTrezorerie"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Configurare Trezorerie (antet XML)"_s);
    auto *exterior = new QVBoxLayout(dialog);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(480);
    auto *continut = new QWidget(scroll);
    auto *col = new QVBoxLayout(continut);
    // Pairs each server key with its field, so the save handler can collect them without looking
    // widgets up by name.
    QList<std::pair<QString, QLineEdit *>> campuri;
    // The form is made from this list: an entry added there gets its label and field, and is
    // loaded and saved, without a change here.
    for (const burse::CampTrezorerie &c : burse::campuriTrezorerie()) {
        col->addWidget(burse_ui::text(c.eticheta, continut));
        auto *camp = new QLineEdit(json::isAbsent(config.value(c.cheie)) ? QString() : json::textForm(config.value(c.cheie)),
                                   continut);
        camp->setObjectName(c.cheie);
        col->addWidget(camp);
        // The one field with a limit. It gets a live counter and a hint that leaving it empty is a
        // valid choice.
        if (c.cheie == u"xml_obs") {
            camp->setMaxLength(burse::kMaxExplicatii);
            auto *numar = burse_ui::text({}, continut, u"color: #757575; font-size: 9pt;"_s);
            const auto numara = [numar, camp] {
                numar->setText(QString::number(camp->text().size()) + u'/' + QString::number(burse::kMaxExplicatii));
            };
            // Called once by hand, because the starting text was set before the signal was
            // connected.
            numara();
            connect(camp, &QLineEdit::textChanged, numar, numara);
            col->addWidget(numar);
            col->addWidget(burse_ui::text(u"Lasă GOL pentru detaliere automată (tip bursă + luna + zile/ordin)"_s, continut,
                                     u"color: #757575; font-size: 9pt;"_s));
        }
        campuri.append({c.cheie, camp});
    }
    auto *eroare = burse_ui::text({}, continut, u"color: #C62828;"_s);
    eroare->setObjectName(u"eroareTrezorerie"_s);
    eroare->hide();
    col->addWidget(eroare);
    scroll->setWidget(continut);
    // The scroll area takes the free height, while the buttons below stay in view.
    exterior->addWidget(scroll, 1);
    QDialogButtonBox *butoane = kit::subsolDialog(dialog, exterior);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole);
    QPushButton *salveaza = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveazaTrezorerie"_s);
    salveaza->setDefault(true);
    connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    const auto idUnitate = sesiune->idUnitate;
    const auto idJudet = sesiune->idJudet;
    // The list of pairs is copied into the handler, which runs after this part of the coroutine
    // has moved on.
    connect(salveaza, &QPushButton::clicked, dialog, [=] {
        QJsonObject corp{{u"id_unitate"_s, idUnitate}, {u"id_judet"_s, idJudet}};
        // All keys are sent, the empty ones too, so clearing a field also clears the stored
        // value's text in the request. Spaces at the ends are cut.
        for (const auto &[cheie, camp] : campuri)
            corp.insert(cheie, camp->text().trimmed());
        eroare->hide();
        trimiteFormularPlati(dialog, u"trez_config_save"_s, corp, eroare, anuleaza, salveaza);
    });
    kit::GardaModificari::dupaCampuri(dialog)->setButonSalvare(salveaza);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // Nothing is loaded again, as the tab does not show these settings.
    if (self && raspuns == QDialog::Accepted)
        _snack(u"Configurare salvată."_s, true);
}

// ---- cross-unit check

QWidget *BurseScreen::_tabVerificare(QWidget *parinte)
{
    // Lists pupils who have scholarships in more than one unit. There is no month to choose,
    // because the check is asked for the whole selected year.
    const Stare &s = m_stare;
    const CadruTab cadru = _cadruTab(u"tabVerificare"_s, s.incarcaVerif, parinte);
    if (!cadru.col)
        return cadru.tab;
    QWidget *tab = cadru.tab;
    QVBoxLayout *col = cadru.col;
    auto *rezumat = new QHBoxLayout;
    m_rezumatTab = burse_ui::text({}, tab, u"font-weight: bold;"_s);
    m_rezumatTab->setObjectName(u"rezumatVerificare"_s);
    rezumat->addWidget(m_rezumatTab, 1);
    // Available when the check found someone.
    butoaneExportPlati(rezumat, u"exportVerif_"_s, !s.verificare.isEmpty(),
                       [this](const QString &format) { kit::ruleazaFundal(_exportVerif(format)); }, tab);
    col->addLayout(rezumat);
    QTableView *tabel = _tabel(m_modelVerif, u"tabelVerificare"_s, tab);
    // The first column takes the free width in place of the last one.
    tabel->horizontalHeader()->setStretchLastSection(false);
    tabel->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The heading row tinted red: every row is a pupil paid twice.
    tabel->setStyleSheet(u"QHeaderView::section{font-weight:bold;background:#FFEBEE;color:#B71C1C;"
                         u"border:none;border-right:1px solid #FFCDD2;border-bottom:1px solid #EF9A9A;padding:4px;}"_s);
    col->addWidget(tabel, 1);
    m_golTab = qobject_cast<QLabel *>(
        _info(u"✓ Niciun elev cu burse în mai multe unități.\n\n(Se compară după CNP cu celelalte unități din județ.)"_s, tab));
    col->addWidget(m_golTab, 1);
    return tab;
}

// Passes no month, so the request holds the unit, the county and the year.
QCoro::Task<> BurseScreen::_loadVerif()
{
    return _citesteTab(TabVerif, u"verificare"_s, {}, m_cerereVerif, m_stare.incarcaVerif,
                       u"Eroare verificare: "_s, [this](const QJsonObject &data) {
                           m_stare.verificare = json::asObjects(data.value(u"rows"_s));
                           m_stare.incarcate.verif = true;
                       });
}

// The rows are not sent with the request: the list has no filters, and the empty `args` says that
// the document needs nothing more.
QCoro::Task<> BurseScreen::_exportVerif(QString format)
{
    if (!burse_ui::sesiune() || !m_stare.anSelectat)
        co_return;
    if (m_stare.verificare.isEmpty()) {
        _snack(u"Nicio înregistrare."_s);
        co_return;
    }
    ArgBurseDocument args;
    co_await _exportaDocument(format, u"verificare"_s, std::move(args), burse::numeExportVerificare(*m_stare.anSelectat, format));
}

// ---- at-risk report

QCoro::Task<> BurseScreen::_raportPierdereBursa()
{
    // Asks for two thresholds and a format, remembers the thresholds, asks where to save, then
    // fetches and writes the report. It works on the school year selected in the application, so
    // unlike the tabs above it needs no calendar year on this screen.
    QPointer self(this);
    const std::optional<UserSession> sesiune = burse_ui::sesiune();
    if (!sesiune)
        co_return;
    // The remembered thresholds fill the fields, and each is also the fallback for a text that is
    // not a number.
    const int corigInainte = BursaPrefs::getPragCorig();
    const int absInainte = BursaPrefs::getPragAbs();

    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogRisc"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Elevi care pierd bursa socială"_s);
    auto *col = new QVBoxLayout(dialog);
    col->addWidget(burse_ui::text(u"Doar elevii cu dosar de bursă care îndeplinesc condițiile cumulative (catalogul de "
                                  u"sfârșit de an). Valorile se memorează local."_s,
                                  dialog, u"color: #757575; font-size: 9pt;"_s));
    auto *campuri = new QHBoxLayout;
    // Captures by reference, which is fine because it is called in the next lines, before the
    // coroutine waits for the first time.
    const auto camp = [&](const QString &eticheta, const QString &nota, const QString &nume, int valoare) {
        auto *c = new QVBoxLayout;
        c->addWidget(burse_ui::text(eticheta, dialog));
        auto *edit = new QLineEdit(QString::number(valoare), dialog);
        edit->setObjectName(nume);
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        c->addWidget(edit);
        c->addWidget(burse_ui::text(nota, dialog, u"color: #757575; font-size: 9pt;"_s));
        campuri->addLayout(c);
        return edit;
    };
    QLineEdit *corig = camp(u"Corigențe"_s, u"exact"_s, u"pragCorig"_s, corigInainte);
    QLineEdit *abs = camp(u"Abs. nemotivate"_s, u"cel puțin"_s, u"pragAbs"_s, absInainte);
    col->addLayout(campuri);
    // A figure mistyped ("1O") would issue the report from a threshold nobody meant: marked, and
    // no report. Any other text that is no number simply keeps the stored threshold.
    new kit::VerificareCamp(corig, u"Corigențe"_s, valori_tastate::cifraGresita);
    new kit::VerificareCamp(abs, u"Abs. nemotivate"_s, valori_tastate::cifraGresita);
    auto *segmente = new QHBoxLayout;
    auto *grup = new QButtonGroup(dialog);
    auto *excel = new QPushButton(u"Excel"_s, dialog);
    excel->setObjectName(u"formatExcel"_s);
    auto *pdf = new QPushButton(u"PDF"_s, dialog);
    pdf->setObjectName(u"formatPdf"_s);
    for (QPushButton *b : {excel, pdf}) {
        b->setCheckable(true);
        grup->addButton(b);
        segmente->addWidget(b);
    }
    // Exactly one format is chosen at a time, Excel to begin with.
    grup->setExclusive(true);
    excel->setChecked(true);
    segmente->addStretch(1);
    col->addLayout(segmente);
    QDialogButtonBox *butoane = kit::subsolDialog(dialog, col);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole);
    QPushButton *genereaza = kit::butonSubsol(butoane, u"Generează"_s, QDialogButtonBox::AcceptRole, u"genereazaRisc"_s);
    genereaza->setDefault(true);
    connect(anuleaza, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(genereaza, &QPushButton::clicked, dialog, [dialog] {
        // With a marked field the dialog stays open and no report is made.
        if (!kit::opresteLaGreseala(dialog))
            dialog->accept();
    });
    // The dialog and its fields are deleted after closing, so the values are copied out at the
    // accepted signal. These variables live in the coroutine's frame, which is still there while
    // it waits for the dialog, so the handler may hold references to them.
    QString textCorig;
    QString textAbs;
    bool faraPdf = true;
    connect(dialog, &QDialog::accepted, this, [&] {
        textCorig = corig->text();
        textAbs = abs->text();
        faraPdf = !pdf->isChecked();
    });
    const int raspuns = co_await kit::raspunsDialog(dialog);
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    // Any whole number is taken, a negative one too; another text keeps the stored value.
    const auto citeste = [](const QString &text, int inainte) {
        // toInt gives 0 for a text it cannot read, so the flag is needed to tell that from a typed
        // 0. With 2 stored, " 3 " gives 3, "0" gives 0 and an empty field keeps 2.
        bool ok = false;
        const int prag = text.trimmed().toInt(&ok);
        return ok ? prag : inainte;
    };
    const int pragCorig = citeste(textCorig, corigInainte);
    const int pragAbs = citeste(textAbs, absInainte);
    // Stored before the save dialog, so the thresholds are remembered even if no file is chosen.
    BursaPrefs::setPragCorig(pragCorig);
    BursaPrefs::setPragAbs(pragAbs);
    const QString format = faraPdf ? u"xlsx"_s : u"pdf"_s;
    const QStringList filtre{format == u"pdf" ? u"PDF (*.pdf)"_s : u"Registre de calcul (*.xlsx)"_s};
    // Waiting for the path comes before the request, and cancelling ends here.
    QString cale = co_await dialoguriPlati(m_dialogs).saveAsAsync(this, u"Salvează raportul"_s,
                                                                  u"elevi_pierdere_bursa."_s + format, filtre);
    if (!self || cale.isEmpty())
        co_return;
    cale = burse::cuExtensie(cale, format);
    // Read after both dialogs, so it is the school year selected at the moment of the request.
    const int idAnScolar = anScolarProvider().state().idSelectat;
    _setOcupat(true);
    try {
        OptiuniRaport optiuni;
        optiuni.doarBursieri = true;
        // The absence threshold goes before the one for corigențe, the reverse of the order in the
        // dialog; both are int, so the compiler would not notice a swap.
        const QByteArray bytes = co_await ApiService::instance().getRaportBytes(
            format, idAnScolar, sesiune->idJudet, sesiune->idUnitate, pragAbs, pragCorig, u"bursa_risc"_s, optiuni);
        if (self) {
            // Checked in this order: an empty reply has its own message, a reply with an error
            // shows that error, and the file is written just when neither applies.
            const burse::VerificareDocument v = burse::verificaDocument(bytes, burse::felFormat(format));
            if (v.gol)
                _snack(u"Raportul a venit gol."_s);
            else if (v.eroare)
                _snack(u"Eroare: "_s + *v.eroare);
            else
                _scrieSiAnunta(cale, bytes, true);
        }
    } catch (...) {
        if (self)
            _snack(u"Eroare: "_s + burse::mesajEroare(std::current_exception()));
    }
    // The busy mark ends on each path that reached the request, if the screen is still there.
    if (self)
        _setOcupat(false);
}
