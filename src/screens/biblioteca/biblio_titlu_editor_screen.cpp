/*
 * Edits one library title and its inventory copies, and holds the dialog that searches for a CZU
 * code. _init() loads the stores, the locations and, for an existing title, its fields and copies;
 * _salveazaTitlu() sends the form back. m_idTitlu ties it together: while it is empty the title is
 * new and has no copies, and the first successful save fills it. Changes to copies go to the
 * server first, and the list is then read again from there. Coroutines hold a QPointer to their
 * widget and test it after a wait, since the widget may be gone by then.
 */
#include "screens/biblioteca/biblio_titlu_editor_screen.h"

#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/router.h"
#include "platform/system/app_error.h"
#include "screens/biblioteca/biblio_fisiere_screen.h"
#include "screens/biblioteca/biblio_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/camp_lupa.h"
#include "widgets/card_clic.h"
#include "widgets/confirmare.h"
#include "widgets/dialog_salvare.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace biblioteca;

namespace {

const QColor kTealEditor(0xFF00897B);

// A drop-down of (label, value) pairs with the value's item chosen.
QComboBox *alegereEditor(const QString &nume, const QList<std::pair<QString, QVariant>> &optiuni,
                         const QVariant &ales, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nume);
    for (const auto &[eticheta, valoare] : optiuni)
        c->addItem(eticheta, valoare);
    // findData() gives -1 when no item holds the value, and qMax turns that into 0, the first
    // item. In the store and location lists that is the "—" entry.
    c->setCurrentIndex(qMax(0, c->findData(ales)));
    return c;
}

// No id becomes an invalid QVariant, the same data the "—" entry carries. An id of 0 stays a valid
// value, distinct from none.
QVariant idVariant(const std::optional<int> &id)
{
    return id ? QVariant(*id) : QVariant();
}

// The way back from idVariant(): the "—" entry's invalid data becomes an empty optional, anything
// else an int.
std::optional<int> idDinVariant(const QVariant &v)
{
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

} // namespace

// ---- the CZU picker

_CzuPicker::_CzuPicker(ApiBiblioteca &api, QWidget *parent) : QDialog(parent), m_api(api)
{
    setObjectName(u"czuPicker"_s);
    setWindowTitle(u"Alege cota CZU"_s);
    setFixedSize(480, 460);
    auto *root = new QVBoxLayout(this);
    root->addWidget(kit::textSimplu(u"Alege cota CZU"_s, this, u"font-weight:bold;font-size:12pt;"_s));
    m_camp = kit::campCuLupa(this, u"cautareCzu"_s, u"Caută cod sau denumire (ex. istorie, 94, literatură)..."_s);
    root->addWidget(m_camp);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaCzu"_s);
    connect(m_lista, &kit::ListaCarduri::deschide, this, &_CzuPicker::alege);
    root->addWidget(m_lista, 1);
    auto *butoane = kit::subsolDialog(this);
    QPushButton *cautaBtn = butoane->addButton(u"Caută"_s, QDialogButtonBox::ActionRole);
    cautaBtn->setObjectName(u"cautaCzu"_s);
    // Push buttons in a QDialog are auto-default, so Enter in the search field would also press
    // one of them. With "Închide" that would close the picker instead of searching.
    cautaBtn->setAutoDefault(false);
    QPushButton *inchide = butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    inchide->setObjectName(u"inchideCzu"_s);
    inchide->setAutoDefault(false);
    root->addWidget(butoane);

    // Each change of the text restarts the single-shot timer, so a search starts only once typing
    // has paused for kIntarziere. Enter and the button search at once.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kIntarziere);
    connect(&m_timer, &QTimer::timeout, this, [this] { kit::ruleazaFundal(cauta()); });
    connect(m_camp, &QLineEdit::textChanged, this, [this] { m_timer.start(); });
    connect(m_camp, &QLineEdit::returnPressed, this, [this] { kit::ruleazaFundal(cauta()); });
    connect(cautaBtn, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(cauta()); });
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // finished is emitted however the dialog is closed. Clearing m_deschis makes cauta() drop an
    // answer that arrives later, and stopping the timer prevents a new search.
    connect(this, &QDialog::finished, this, [this] {
        m_deschis = false;
        m_timer.stop();
    });
    m_camp->setFocus();
    _arata();
    // The first search runs with the field still empty, so the list is asked for without waiting
    // for the user to type.
    kit::ruleazaFundal(cauta());
}

// Searches can overlap, and answers may come back out of order. Each one takes a ticket and its
// answer counts only while that ticket is current: if "9" is still under way when "94" starts, the
// late answer for "9" is dropped. A dropped answer leaves m_incarca set, because the newer search
// is still running and will clear it.
QCoro::Task<> _CzuPicker::cauta()
{
    if (!m_deschis)
        co_return;
    QPointer<_CzuPicker> self(this);
    const int bilet = m_cerere.porneste();
    m_incarca = true;
    _arata();
    const QString q = m_camp->text();
    try {
        QList<QJsonObject> gasite = co_await m_api.biblioCzu(q);
        if (!self || !m_deschis || !m_cerere.eCurenta(bilet))
            co_return;
        m_intrari = std::move(gasite);
    } catch (...) {
        // A failed search keeps the entries.
        if (!self || !m_deschis || !m_cerere.eCurenta(bilet))
            co_return;
    }
    m_incarca = false;
    _arata();
}

// The index is the row in the list, which equals the position in m_intrari because _arata() adds
// one row per entry in the same order. The code is stored before accept(), so the caller can read
// it as soon as the dialog ends.
void _CzuPicker::alege(int index)
{
    if (index < 0 || index >= m_intrari.size())
        return;
    m_ales = json::text(m_intrari.at(index), u"cod");
    m_deschis = false;
    m_timer.stop();
    accept();
}

void _CzuPicker::_arata()
{
    if (m_incarca) {
        m_lista->arataIncarcare();
        return;
    }
    QList<kit::RandCard> randuri;
    randuri.reserve(m_intrari.size());
    for (const QJsonObject &e : std::as_const(m_intrari)) {
        // A missing level counts as 1. Level 1 gives a bold row with no extra indent; level 3
        // gives nivel 2, so 2 * 16 = 32 further in. qMax keeps a level of 0 or less at the first
        // indent.
        const int nivel = numar(e, u"nivel"_s, 1);
        kit::RandCard r;
        r.id = json::text(e, u"cod");
        r.titlu = json::text(e, u"cod") + u"   "_s + json::text(e, u"denumire");
        r.titluBold = nivel <= 1;
        r.marimeTitlu = 13;
        // Each level 16 further in from the first one's 8, and 8 clear of the right end.
        r.nivel = qMax(1, nivel) - 1;
        r.pasNivel = 16;
        r.margineDreapta = 8;
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
}

// ---- the editor

BiblioTitluEditorScreen::BiblioTitluEditorScreen(std::optional<int> idTitlu, QWidget *parent)
    : QWidget(parent), m_api(ApiService::instance()), m_ceas([] { return QDate::currentDate(); }), m_idTitlu(idTitlu)
{
    setObjectName(u"biblioTitluEditorScreen"_s);
    setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(this, kit::Suprafata::pagina);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    const kit::BaraEcran bara = kit::baraEcran(QString(), this);
    m_titluBara = bara.titlu;
    m_fisiere = kit::butonBara(QString(), u"Fișiere digitale"_s, u"fisiereDigitale"_s, bara.bara);
    m_fisiere->setIcon(kit::pictograma(u"cloud_upload"_s, Qt::white, 22));
    // The id and the title are copied at the click and captured by value, so building the new page
    // does not depend on this editor. The title is the text in the field now, saved or not.
    connect(m_fisiere, &QToolButton::clicked, this, [this] {
        if (!m_idTitlu)
            return;
        const int id = *m_idTitlu;
        const QString titlu = camp(u"titlu"_s);
        routerProvider().pushPage([id, titlu](QWidget *p) { return new BiblioFisiereScreen(id, titlu, p); });
    });
    bara.layout->addWidget(m_fisiere);
    root->addWidget(bara.bara);

    m_pagini = new QStackedWidget(this);
    // These pages have to come before the form: _init() shows index 0 while it loads and takes
    // widget(2) as the form.
    const kit::PaginaEroare eroare = kit::paginiIncarcareEroare(m_pagini, 48, [this] { kit::ruleazaFundal(_init()); });
    m_paginaEroare = eroare.pagina;
    m_paginaEroare->setObjectName(u"eroareTitlu"_s);
    m_textEroare = eroare.text;
    auto *scroll = new QScrollArea(m_pagini);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *continut = new QWidget(scroll);
    _construiesteFormular(continut);
    scroll->setWidget(continut);
    m_pagini->addWidget(scroll);
    root->addWidget(m_pagini, 1);
    m_garda = kit::GardaModificari::dupaCampuri(this);
    // Called with force false, so a save started by the guard still asks about a similar title.
    m_garda->setSalvare([this] { return _salveazaTitlu(false); });
    _arataAntet();
    kit::ruleazaFundal(_init());
}

void BiblioTitluEditorScreen::_construiesteFormular(QWidget *pagina)
{
    auto *centru = new QHBoxLayout(pagina);
    centru->setContentsMargins(16, 12, 16, 24);
    auto *coloana = new QWidget(pagina);
    coloana->setMaximumWidth(640);
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    // Centres a column of at most 640. On a page 1000 wide, 968 remain inside the margins; the
    // column takes its 640 and the two stretches share the other 328, 164 each. On a narrow page
    // the 100 to 1 stretch gives the column nearly everything.
    centru->addStretch(1);
    centru->addWidget(coloana, 100);
    centru->addStretch(1);

    auto *form = new QFormLayout;
    QList<std::pair<QString, QVariant>> tipuri;
    for (const TipMaterial &t : tipuriMaterial())
        tipuri.append({t.eticheta, t.valoare});
    m_tip = alegereEditor(u"tipMaterial"_s, tipuri, u"carte"_s, coloana);
    form->addRow(u"Tip material"_s, m_tip);
    auto *randCota = new QHBoxLayout;
    auto *cota = new QLineEdit(coloana);
    cota->setObjectName(u"cota"_s);
    // Entered by hand because the loop below skips this key; without it camp() would read the code
    // as empty and _pickCzu() could not set it.
    m_campuri.insert(u"cota"_s, cota);
    randCota->addWidget(cota, 1);
    auto *czu = new QPushButton(kit::pictograma(u"account_tree"_s, QColor(0xFF1565C0), 18), u"CZU"_s, coloana);
    czu->setObjectName(u"alegeCzu"_s);
    kit::varianta(czu, kit::Varianta::contur);
    connect(czu, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_pickCzu()); });
    randCota->addWidget(czu);
    form->addRow(u"Cotă CZU"_s, randCota);
    // The two skipped keys are built separately: "cota" shares its row with the picker's button,
    // and "rezumat" is a multi-line editor that does not fit in m_campuri, so camp() and setCamp()
    // treat it apart.
    for (const CampTitlu &c : campuriTitlu()) {
        if (c.cheie == u"cota" || c.cheie == u"rezumat")
            continue;
        auto *e = new QLineEdit(coloana);
        e->setObjectName(c.cheie);
        if (c.cheie == u"anul_aparitiei") {
            e->setInputMethodHints(Qt::ImhDigitsOnly);
            // The year is checked as typed; its message names the field itself.
            new kit::VerificareCamp(e, QString(), [this](const QString &text) {
                return biblioteca::_valideaza(text, m_ceas()).value_or(QString());
            });
        }
        m_campuri.insert(c.cheie, e);
        form->addRow(c.eticheta, e);
    }
    m_rezumat = new QPlainTextEdit(coloana);
    m_rezumat->setObjectName(u"rezumat"_s);
    // Three lines of text plus 14 for the frame and margins: a line spacing of 15 gives 59 pixels.
    m_rezumat->setFixedHeight(m_rezumat->fontMetrics().lineSpacing() * 3 + 14);
    form->addRow(u"Rezumat"_s, m_rezumat);
    l->addLayout(form);
    m_vizibil = biblio_ui::comutatorCuText(u"Vizibil în catalogul public"_s, u"vizibil"_s, l, coloana);
    m_vizibil->setChecked(true);
    m_butonSalveaza = new QPushButton(kit::pictograma(u"save"_s, Qt::white, 18), u"Salvează titlul"_s, coloana);
    m_butonSalveaza->setObjectName(u"salveazaTitlul"_s);
    kit::varianta(m_butonSalveaza, kit::Varianta::plin);
    connect(m_butonSalveaza, &QPushButton::clicked, this, [this] {
        // The pointer is passed as a parameter because a coroutine keeps its parameters in its own
        // frame, whereas captures of this temporary lambda would be gone after the first
        // suspension. The coroutine also drops the bool, which the button has no use for.
        [](QPointer<BiblioTitluEditorScreen> self) -> QCoro::Task<> {
            if (self)
                co_await self->_salveazaTitlu(false);
        }(this);
    });
    l->addWidget(m_butonSalveaza);
    auto *linie = kit::linieSeparare(coloana);
    l->addWidget(linie);
    auto *antet = new QHBoxLayout;
    QLabel *exemplare = kit::textSimplu(u"Exemplare (nr. inventar)"_s, coloana);
    kit::fontLaMarime(exemplare, 16, kit::Greutate::bold);
    antet->addWidget(exemplare, 1);
    m_butonExemplar = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Exemplar"_s, coloana);
    m_butonExemplar->setObjectName(u"adaugaExemplar"_s);
    kit::butonInCuloare(m_butonExemplar, QColor(0x00897B));
    connect(m_butonExemplar, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaExemplar()); });
    antet->addWidget(m_butonExemplar);
    l->addLayout(antet);
    m_listaExemplare = new kit::ListaCarduri(coloana);
    m_listaExemplare->setObjectName(u"listaExemplare"_s);
    m_listaExemplare->setAccessibleName(u"Exemplare"_s);
    // The page scrolls, the copies with it.
    m_listaExemplare->setInaltimeDupaRanduri(true);
    // Serves both a click on the row and its action buttons. An empty key, from a plain click,
    // opens the copy for editing, as does the edit action. The copy's JSON is passed on by value,
    // since a reload clears m_exemplare while the started coroutine may still be using it.
    const auto exemplar = [this](int rand, const QString &cheie) {
        if (rand < 0 || rand >= m_exemplare.size())
            return;
        const QJsonObject e = m_exemplare.at(rand);
        if (cheie == u"stergeExemplar")
            kit::ruleazaFundal(_delExemplar(e));
        else
            kit::ruleazaFundal(_editExemplar(e, cheie == u"duplicaExemplar"));
    };
    connect(m_listaExemplare, &kit::ListaCarduri::deschide, this, [exemplar](int rand) { exemplar(rand, QString()); });
    connect(m_listaExemplare, &kit::ListaCarduri::actiune, this, exemplar);
    l->addWidget(m_listaExemplare);
    l->addStretch(1);
    _arataExemplare();
}

// Loads in sequence, and one failure skips the rest. A new title still gets its form after the
// error message, with whichever lists had arrived; an existing one gets the error page, whose
// retry runs this again from the start.
QCoro::Task<> BiblioTitluEditorScreen::_init()
{
    QPointer<BiblioTitluEditorScreen> self(this);
    m_incarca = true;
    m_eroareIncarcare = false;
    m_pagini->setCurrentIndex(0);
    try {
        QList<QJsonObject> gestiuni = co_await m_api.biblioGestiuni();
        if (!self)
            co_return;
        // The answer goes into a local first and into the member only after the test of self;
        // assigning it directly would write into a destroyed editor.
        m_gestiuni = std::move(gestiuni);
        QList<QJsonObject> locatii = co_await m_api.biblioLocatii();
        if (!self)
            co_return;
        m_locatii = std::move(locatii);
        if (m_idTitlu) {
            const QJsonObject date = co_await m_api.biblioTitluGet(*m_idTitlu);
            if (!self)
                co_return;
            _arataFormular(formularDinTitlu(date.value(u"titlu"_s).toObject(), *m_idTitlu));
            m_exemplare.clear();
            const QJsonArray exemplare = date.value(u"exemplare"_s).toArray();
            for (const QJsonValue &v : exemplare)
                if (v.isObject())
                    m_exemplare.append(v.toObject());
        }
    } catch (...) {
        if (!self)
            co_return;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
        // An existing title not loaded is never shown as an empty form: saving it would
        // overwrite the stored title with blanks.
        if (m_idTitlu) {
            m_eroareIncarcare = true;
            m_textEroare->setText(faraExceptie(mesajEroare(std::current_exception())));
        }
    }
    m_incarca = false;
    m_pagini->setCurrentWidget(m_eroareIncarcare ? m_paginaEroare : m_pagini->widget(2));
    // Drawn after the lists are in, because each row's subtitle is built from m_gestiuni and
    // m_locatii.
    _arataExemplare();
    // Comes after the fields are filled, so the loaded values are the state later edits are
    // compared with.
    m_garda->marcheazaSalvat();
}

void BiblioTitluEditorScreen::_arataFormular(const FormularTitlu &f)
{
    m_tip->setCurrentIndex(qMax(0, m_tip->findData(f.tip)));
    if (m_tip->findData(f.tip) < 0)
        m_tip->setCurrentIndex(0);
    m_vizibil->setChecked(f.vizibil);
    // Writes every key of the list, so a repeated load leaves no text from before in these fields.
    for (const CampTitlu &c : campuriTitlu())
        setCamp(c.cheie, json::text(f.campuri, c.cheie));
}

// A key without an editor is ignored, and camp() answers it with an empty string.
void BiblioTitluEditorScreen::setCamp(const QString &cheie, const QString &text)
{
    if (cheie == u"rezumat")
        m_rezumat->setPlainText(text);
    else if (QLineEdit *e = m_campuri.value(cheie))
        e->setText(text);
}

QString BiblioTitluEditorScreen::camp(const QString &cheie) const
{
    if (cheie == u"rezumat")
        return m_rezumat->toPlainText();
    const QLineEdit *e = m_campuri.value(cheie);
    return e ? e->text() : QString();
}

// Collects the form as it stands, without checking it; the checks are in _salveazaTitlu(). The id
// is empty for a new title, and a missing choice of type counts as "carte".
FormularTitlu BiblioTitluEditorScreen::formular() const
{
    FormularTitlu f;
    f.idTitlu = m_idTitlu;
    const QString tip = m_tip->currentData().toString();
    f.tip = tip.isEmpty() ? u"carte"_s : tip;
    f.vizibil = m_vizibil->isChecked();
    for (const CampTitlu &c : campuriTitlu())
        f.campuri.insert(c.cheie, camp(c.cheie));
    return f;
}

// Has to run again whenever m_idTitlu changes: a title saved for the first time switches to the
// editing caption and gets its files button.
void BiblioTitluEditorScreen::_arataAntet()
{
    m_titluBara->setText(m_idTitlu ? u"Editează titlu"_s : u"Titlu nou"_s);
    m_fisiere->setVisible(m_idTitlu.has_value());
}

// The copy button is held too, since on a new title it starts a save of its own.
void BiblioTitluEditorScreen::_arataSalvare()
{
    m_butonSalveaza->setEnabled(!m_salveaza);
    kit::inelInButon(m_butonSalveaza, m_salveaza, 16, Qt::white);
    m_butonExemplar->setEnabled(!m_salveaza);
}

std::optional<QString> BiblioTitluEditorScreen::_valideaza() const
{
    return biblioteca::_valideaza(camp(u"anul_aparitiei"_s), m_ceas());
}

// True only when the server answered with a positive id; callers rely on that before going on.
// force is false at first and becomes true only when the user chose to create the title despite a
// similar one.
QCoro::Task<bool> BiblioTitluEditorScreen::_salveazaTitlu(bool force)
{
    QPointer<BiblioTitluEditorScreen> self(this);
    if (m_eroareIncarcare || m_incarca)
        co_return false;
    if (kit::opresteLaGreseala(this))
        co_return false;
    // Trimmed, so a title made only of spaces is refused as well.
    if (camp(u"titlu"_s).trimmed().isEmpty()) {
        biblio_ui::_snack(this, u"Titlul e obligatoriu."_s, kRosuStandard);
        co_return false;
    }
    m_salveaza = true;
    _arataSalvare();
    const QJsonObject corp = corpTitlu(formular(), force);
    bool rezultat = false;
    try {
        const QJsonObject raspuns = co_await m_api.biblioTitluSaveCheck(corp);
        if (!self)
            co_return false;
        if (intrebaDuplicat(raspuns, m_idTitlu.has_value(), force)) {
            // The busy state ends before the question, because every way out of this branch
            // returns without reaching the reset at the end. Creating anyway calls this method
            // again, which sets it anew.
            m_salveaza = false;
            _arataSalvare();
            const QString alegere = co_await _intrebaDuplicat(raspuns);
            if (!self)
                co_return false;
            if (alegere == u"deschide") {
                // Opening the existing title is left to whoever handles the signal. The result is
                // false either way, as this form was not saved, so _adaugaExemplar() stops there
                // too.
                const int existent = numar(raspuns, u"id_existent"_s);
                if (existent > 0)
                    Q_EMIT deschideExistent(existent);
                co_return false;
            }
            if (alegere == u"creeaza")
                co_return co_await _salveazaTitlu(true);
            co_return false;
        }
        const int id = numar(raspuns, u"id_titlu"_s);
        if (id > 0) {
            // From here on the editor works on a stored title: another save updates it, and copies
            // can be added. The list is redrawn because its empty text differs between a new and a
            // stored title.
            m_idTitlu = id;
            _arataAntet();
            _arataExemplare();
        }
        biblio_ui::_snack(this, u"Titlu salvat."_s, kVerde);
        rezultat = id > 0;
        if (rezultat)
            m_garda->marcheazaSalvat();
    } catch (...) {
        if (!self)
            co_return false;
        biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
    m_salveaza = false;
    _arataSalvare();
    co_return rezultat;
}

// Gives "deschide", "creeaza" or an empty string. Closing the dialog without a button leaves the
// string empty, the same answer as "Renunță", so it never creates a title.
QCoro::Task<QString> BiblioTitluEditorScreen::_intrebaDuplicat(QJsonObject raspuns)
{
    auto *d = new QDialog(this);
    d->setObjectName(u"intrebareDuplicat"_s);
    d->setWindowTitle(u"Titlu similar există deja"_s);
    d->setMinimumWidth(460);
    auto *l = new QVBoxLayout(d);
    l->addWidget(kit::textSimplu(u"Titlu similar există deja"_s, d, u"font-weight:bold;font-size:12pt;"_s));
    auto *text = kit::textSimplu(textDuplicat(raspuns), d);
    text->setObjectName(u"textDuplicat"_s);
    text->setWordWrap(true);
    l->addWidget(text);
    auto *butoane = kit::subsolDialog(d);
    // Shared between the button handlers and this coroutine, so the answer can still be read once
    // the dialog is gone.
    auto alegere = std::make_shared<QString>();
    const std::tuple<const char16_t *, const char16_t *, const char16_t *> variante[] = {
        {u"Renunță", u"renunta", u""}, {u"Creează oricum", u"creeazaOricum", u"creeaza"},
        {u"Deschide existentul", u"deschideExistentul", u"deschide"}};
    for (const auto &[eticheta, nume, valoare] : variante) {
        QPushButton *b = butoane->addButton(QString::fromUtf16(eticheta), QDialogButtonBox::ActionRole);
        b->setObjectName(QString::fromUtf16(nume));
        b->setAutoDefault(false);
        const QString v = QString::fromUtf16(valoare);
        if (v == u"deschide")
            kit::varianta(b, kit::Varianta::plin);
        connect(b, &QPushButton::clicked, d, [d, alegere, v] {
            *alegere = v;
            d->accept();
        });
    }
    l->addWidget(butoane);
    co_await kit::raspunsDialogEliberat(d);
    co_return *alegere;
}

// The picker is a child of the editor and may be destroyed with it during the wait, hence a
// pointer to each. The chosen code is read before deleteLater(), and closing the picker without a
// choice leaves the field as it was.
QCoro::Task<> BiblioTitluEditorScreen::_pickCzu()
{
    QPointer<BiblioTitluEditorScreen> self(this);
    auto *picker = new _CzuPicker(m_api, this);
    QPointer<_CzuPicker> p(picker);
    co_await kit::raspunsDialog(picker);
    const std::optional<QString> cod = p ? p->ales() : std::nullopt;
    if (p)
        p->deleteLater();
    if (self && cod)
        setCamp(u"cota"_s, *cod);
}

void BiblioTitluEditorScreen::_arataExemplare()
{
    QList<kit::RandCard> randuri;
    // Rows follow the order of m_exemplare, because the click handler turns a row number back into
    // a copy by position. Filtering or sorting here alone would open or delete the wrong copy.
    if (m_idTitlu) {
        randuri.reserve(m_exemplare.size());
        for (const QJsonObject &e : std::as_const(m_exemplare)) {
            kit::RandCard r;
            r.id = numar(e, u"id_exemplar"_s);
            r.icon = u"qr_code"_s;
            r.culoareIcon = QColor(0xFF616161);
            r.titlu = titluExemplar(e);
            r.titluBold = true;
            r.subtitlu = subtitluExemplar(e, m_gestiuni, m_locatii);
            // The first name of each action is the key the handler in _construiesteFormular()
            // compares; a key it does not know opens the editor.
            r.actiuni = {{u"editeazaExemplar"_s, u"edit"_s, u"Editează"_s, QColor(0xFF616161)},
                         {u"duplicaExemplar"_s, u"content_copy"_s, u"Duplică (inventar nou)"_s, kTealEditor},
                         {u"stergeExemplar"_s, u"delete"_s, u"Șterge"_s, QColor(0xFFD32F2F)}};
            randuri.append(std::move(r));
        }
    }
    m_listaExemplare->setRanduri(std::move(randuri));
    m_listaExemplare->arataRanduri(
        m_idTitlu ? u"Niciun exemplar."_s
                  : u"Apasă „Exemplar\" — titlul se salvează automat, apoi adaugi numere de inventar (fiecare "
                    u"cu gestiunea și locul lui pe raft)."_s);
}

// A copy belongs to a stored title, so a new title is saved first. The save may be refused, by a
// check or at the duplicate question, and then no copy form opens.
QCoro::Task<> BiblioTitluEditorScreen::_adaugaExemplar()
{
    QPointer<BiblioTitluEditorScreen> self(this);
    if (!m_idTitlu) {
        const bool salvat = co_await _salveazaTitlu(false);
        if (!self || !salvat || !m_idTitlu)
            co_return;
    }
    co_await _editExemplar(std::nullopt, false);
}

// The arguments choose among three forms: no copy gives a new one, a copy with duplicat gives a
// new one prefilled from it, and a copy alone is edited.
QCoro::Task<> BiblioTitluEditorScreen::_editExemplar(std::optional<QJsonObject> exemplar, bool duplicat)
{
    QPointer<BiblioTitluEditorScreen> self(this);
    if (!m_idTitlu)
        co_return;
    FormularExemplar f = formularExemplar(exemplar, duplicat);
    const bool editat = exemplar && !duplicat;
    // Only a new or duplicated copy asks for the next free inventory number. If that request fails
    // the form opens all the same, and the number can be typed in.
    if (!editat) {
        try {
            const int urmator = co_await m_api.biblioNextInventar();
            if (!self)
                co_return;
            f.inventar = QString::number(urmator);
        } catch (...) {
            if (!self)
                co_return;
        }
    }
    const QString titlu = editat ? u"Editează exemplar"_s : duplicat ? u"Duplică exemplar (inventar nou)"_s
                                                                     : u"Exemplar nou"_s;
    auto *d = new kit::DialogSalvare(titlu, 420, this);
    d->setObjectName(u"formularExemplar"_s);
    if (auto *anuleaza = d->findChild<QPushButton *>(u"anuleaza"_s))
        anuleaza->setText(u"Renunță"_s);
    auto *form = new QFormLayout;
    const auto linie = [d, form](const QString &nume, const QString &eticheta, const QString &text) {
        auto *e = new QLineEdit(text, d);
        e->setObjectName(nume);
        form->addRow(eticheta, e);
        return e;
    };
    QLineEdit *inventar = linie(u"inventar"_s, u"Nr. inventar"_s, f.inventar);
    inventar->setInputMethodHints(Qt::ImhDigitsOnly);
    new kit::VerificareCamp(inventar, QString(), motivInventar);
    QLineEdit *cod = linie(u"cod_bare"_s, u"Cod de bare (implicit = inventar)"_s, f.codBare);
    // The first entry has no data, which idDinVariant() reads back as no id. It also makes "none"
    // the fallback when the copy's store is not in the list.
    QList<std::pair<QString, QVariant>> gest{{u"—"_s, QVariant()}};
    for (const QJsonObject &g : std::as_const(m_gestiuni))
        gest.append({json::text(g, u"gestiune"), numar(g, u"id_gestiune"_s)});
    auto *gestiune = alegereEditor(u"id_gestiune"_s, gest, idVariant(f.idGestiune), d);
    form->addRow(u"Gestiune"_s, gestiune);
    QList<std::pair<QString, QVariant>> loc{{u"—"_s, QVariant()}};
    for (const QJsonObject &l : std::as_const(m_locatii))
        loc.append({_locEt(l), numar(l, u"id_locatie"_s)});
    auto *locatie = alegereEditor(u"id_locatie"_s, loc, idVariant(f.idLocatie), d);
    form->addRow(u"Locație"_s, locatie);
    auto *regim = alegereEditor(u"regim"_s, {{u"Împrumut-retur"_s, u"imprumut"_s}, {u"Doar sala de lectură"_s, u"sala_lectura"_s}},
                                f.regim, d);
    form->addRow(u"Regim"_s, regim);
    auto *stare = alegereEditor(u"stare"_s,
                                {{u"Disponibil"_s, u"disponibil"_s},
                                 {u"Împrumutat"_s, u"imprumutat"_s},
                                 {u"Casat"_s, u"casat"_s},
                                 {u"Pierdut"_s, u"pierdut"_s}},
                                f.stare, d);
    form->addRow(u"Stare"_s, stare);
    QLineEdit *pret = linie(u"pret"_s, u"Preț"_s, f.pret);
    pret->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QLineEdit *data = linie(u"data_intrarii"_s, u"Data intrării (AAAA-LL-ZZ)"_s, f.dataIntrarii);
    new kit::VerificareCamp(pret, QString(), motivPret);
    new kit::VerificareCamp(data, QString(), motivDataIntrarii);
    QLineEdit *document = linie(u"document_intrare"_s, u"Document intrare (NIR/factură/donație)"_s, f.documentIntrare);
    d->continut()->addLayout(form);
    // The save handler gets the API object and plain values instead of this, so it does not reach
    // into the editor's members.
    ApiBiblioteca &api = m_api;
    const int idTitlu = *m_idTitlu;
    const std::optional<int> idExemplar = f.idExemplar;
    // The form stays open until the server accepts: a failed check or a refusal shows in it.
    d->setSalvare([&api, idTitlu, idExemplar, inventar, cod, gestiune, locatie, regim, stare, pret, data,
                   document]() -> QCoro::Task<> {
        // Read from the widgets at each attempt, so what was corrected after a refusal is what
        // goes out next.
        FormularExemplar valori;
        valori.idExemplar = idExemplar;
        valori.inventar = inventar->text();
        valori.codBare = cod->text();
        valori.idGestiune = idDinVariant(gestiune->currentData());
        valori.idLocatie = idDinVariant(locatie->currentData());
        valori.regim = regim->currentData().toString();
        valori.stare = stare->currentData().toString();
        valori.pret = pret->text();
        valori.dataIntrarii = data->text();
        valori.documentIntrare = document->text();
        if (const std::optional<QString> refuz = verificaExemplar(valori))
            throw AppError(*refuz);
        const QJsonObject corp = corpExemplar(valori, idTitlu);
        co_await api.biblioExemplarSave(corp);
    });
    kit::GardaModificari::dupaCampuri(d)->setButonSalvare(d->butonSalveaza());
    const int rezultat = co_await kit::raspunsDialogEliberat(d);
    // Only an accepted dialog has changed anything on the server, so a cancelled one needs no
    // reload.
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    // By now the copy is saved; an error here means only that the list could not be refreshed.
    try {
        co_await _reloadExemplare();
    } catch (...) {
        if (self)
            biblio_ui::snackEroare(this, std::current_exception(), kRosuStandard);
    }
}

// Not a coroutine itself: it hands the question, the delete and the reload to the shared helper
// and returns the helper's task. The id is taken out first, so the delete does not depend on the
// row still being there.
QCoro::Task<> BiblioTitluEditorScreen::_delExemplar(QJsonObject exemplar)
{
    const int id = numar(exemplar, u"id_exemplar"_s);
    return biblio_ui::stergeConfirmat(
        this,
        {u"stergeExemplarDialog"_s, u"Ștergi exemplarul?"_s, u"Inventar "_s + json::text(exemplar, u"inventar"),
         u"Șterge"_s, u"Nu"_s},
        [this, id] { return m_api.biblioExemplarDel(id); }, [this] { return _reloadExemplare(); }, kRosuStandard);
}

// Takes only the copies from the answer and leaves the title's fields alone, so unsaved edits in
// the form survive. Errors pass on to the caller.
QCoro::Task<> BiblioTitluEditorScreen::_reloadExemplare()
{
    QPointer<BiblioTitluEditorScreen> self(this);
    if (!m_idTitlu)
        co_return;
    const QJsonObject date = co_await m_api.biblioTitluGet(*m_idTitlu);
    if (!self)
        co_return;
    // Cleared only once the answer is in, so a failed request keeps the old rows.
    m_exemplare.clear();
    const QJsonArray exemplare = date.value(u"exemplare"_s).toArray();
    for (const QJsonValue &v : exemplare)
        if (v.isObject())
            m_exemplare.append(v.toObject());
    _arataExemplare();
}
