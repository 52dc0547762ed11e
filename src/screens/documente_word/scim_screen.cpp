/*
 * Lets the user walk a catalogue of document templates from compartment to category to template,
 * or search it, and open a template in a word processor. The handlers change m_stare and then call
 * _redeseneaza(), which brings the widgets in line with it. Loading is a chain: the compartments
 * select the first one, whose categories select the first one with templates. The list loaders
 * take a number from a counter before they wait and drop an answer whose number is no longer the
 * latest. The coroutines also hold a QPointer to the screen, because it can be destroyed during a
 * wait.
 */
#include "screens/documente_word/scim_screen.h"

#include "core/api_service.h"
#include "core/documente_word/scim_logic.h"
#include "core/documente_word/word_editor.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"
#include "platform/system/folder_in_words.h"
#include "platform/system/standard_folders.h"
#include "screens/documente_word/dialog_antet_documente.h"
#include "screens/documente_word/dialog_date_unitate.h"
#include "screens/documente_word/scim_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"
#include "widgets/veridan_app_bar.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QListView>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kAlbastruScim(0xFF1565C0);
const QColor kRosuScim(0xFFB71C1C);
const QColor kVerdeScim(0xFF2E7D32);

QFrame *linieScim(QWidget *parent, bool verticala = false)
{
    auto *l = new QFrame(parent);
    l->setFrameShape(verticala ? QFrame::VLine : QFrame::HLine);
    kit::ton(l, kit::Ton::linie);
    return l;
}

// The label is pinned to the size of its icon, so a layout cannot stretch it.
QLabel *iconScim(const QString &nume, const QColor &culoare, int marime, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setPixmap(kit::pixmapPictograma(nume, culoare, marime));
    l->setFixedSize(marime, marime);
    return l;
}

QString corpPaginaScim()
{
    return u"background:#F0F2F5;"_s;
}

} // namespace

ScimScreen::ScimScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"scimScreen"_s);
    setProperty("role", u"page"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the grey on the screen itself; a bare "background:" rule would spread
    // to the child widgets.
    setStyleSheet(u"#scimScreen{"_s + corpPaginaScim() + u'}');
    auto *radacina = kit::coloanaCuBara(this, new VeridanAppBar(u"Modul SCIM"_s, this));
    // The callback restarts the whole chain from the compartments, which is also the step that
    // clears the stored error.
    m_pagini = new kit::PaginiStare(this, [this] { kit::ruleazaFundal(_loadCompartimente()); });
    radacina->addWidget(m_pagini, 1);

    m_continut = new QWidget(m_pagini);
    auto *col = new QVBoxLayout(m_continut);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_pagini->setContinut(m_continut);

    // Toolbar.
    auto *bara = new QWidget(m_continut);
    bara->setObjectName(u"baraScim"_s);
    bara->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(bara, kit::Suprafata::alb);
    auto *randBara = new QHBoxLayout(bara);
    randBara->setContentsMargins(12, 8, 12, 8);
    m_cautare = new QLineEdit(bara);
    m_cautare->setObjectName(u"cautareScim"_s);
    m_cautare->setPlaceholderText(u"Caută template (cod, denumire, descriere)…"_s);
    m_cautare->setClearButtonEnabled(true);
    m_cautare->addAction(kit::pictograma(u"search"_s, QColor(0xFF757575), 18), QLineEdit::LeadingPosition);
    randBara->addWidget(m_cautare, 1);
    m_temporizator = new QTimer(this);
    m_temporizator->setSingleShot(true);
    m_temporizator->setInterval(kPauzaCautareMs);
    // Searches only if the field still holds the text the timer was started for. Both sides are
    // untrimmed, so a trailing space counts as a different text.
    connect(m_temporizator, &QTimer::timeout, this, [this] {
        if (m_cautare->text() == m_textProgramat)
            kit::ruleazaFundal(_runSearch(m_textProgramat));
    });
    connect(m_cautare, &QLineEdit::textChanged, this, &ScimScreen::_laSchimbareText);
    // Enter skips the pause. The timer is stopped first, otherwise the same text would be searched
    // a second time when it ran out. Here the length is checked by _runSearch, so Enter on one
    // character leaves search mode.
    connect(m_cautare, &QLineEdit::returnPressed, this, [this] {
        m_temporizator->stop();
        kit::ruleazaFundal(_runSearch(m_cautare->text()));
    });
    m_chipUnitate = new QWidget(bara);
    m_chipUnitate->setObjectName(u"chipUnitate"_s);
    m_chipUnitate->setAttribute(Qt::WA_StyledBackground);
    kit::suprafataInCuloare(m_chipUnitate, QColor(kAlbastruScim));
    auto *randChip = new QHBoxLayout(m_chipUnitate);
    randChip->setContentsMargins(8, 3, 10, 3);
    randChip->setSpacing(4);
    randChip->addWidget(iconScim(u"filter_alt"_s, kAlbastruScim, 14, m_chipUnitate));
    m_unitate = new QLabel(m_chipUnitate);
    m_unitate->setObjectName(u"etichetaUnitate"_s);
    m_unitate->setTextFormat(Qt::PlainText);
    kit::ton(m_unitate, kit::Ton::primar);
    m_unitate->setStyleSheet(u"font-size:11px;"_s);
    randChip->addWidget(m_unitate);
    // Hidden until the unit's settings arrive; _redeseneaza shows it once there is a label to put
    // in it.
    m_chipUnitate->hide();
    randBara->addWidget(m_chipUnitate, 0, Qt::AlignVCenter);
    // One row of the button table. The texts are plain UTF-16 literals, turned into QString in the
    // loop below; a new button needs just a new row.
    struct ButonBara
    {
        const char16_t *nume;
        const char16_t *text;
        const char16_t *icon;
        const char16_t *tooltip;
        std::function<void()> actiune;
    };
    const QList<ButonBara> butoane{
        {u"butonDateUnitate", u"Datele unității", u"business",
         u"Tipul unității, nivelurile, fondatorul și actul de numire a directorului — se completează automat în documente",
         [this] { kit::ruleazaFundal(_deschideDateUnitate()); }},
        {u"butonAntet", u"Antetul documentelor", u"badge",
         u"Denumirea, adresa, telefonul, emailul, CIF-ul unității și numele directorului / secretarului — apar în antetul "
         u"și la semnăturile documentelor",
         [this] { kit::ruleazaFundal(_deschideAntet()); }},
        {u"butonGhid", u"Ghid", u"book", u"Ghid de utilizare SCIM", [this] { _deschideGhidUtilizator(); }},
    };
    for (const ButonBara &b : butoane) {
        auto *buton = new QPushButton(kit::pictograma(QString::fromUtf16(b.icon), kAlbastruScim, 18),
                                      QString::fromUtf16(b.text), bara);
        buton->setObjectName(QString::fromUtf16(b.nume));
        buton->setToolTip(QString::fromUtf16(b.tooltip));
        kit::varianta(buton, kit::Varianta::contur);
        connect(buton, &QPushButton::clicked, this, b.actiune);
        randBara->addWidget(buton);
    }
    col->addWidget(bara);
    col->addWidget(linieScim(m_continut));

    // Compartments bar: one chip a compartment (as wide as its label), side by side; the
    // arrows walk them, a click or Enter chooses one.
    m_baraCompartimente = new QWidget(m_continut);
    m_baraCompartimente->setObjectName(u"baraCompartimente"_s);
    m_baraCompartimente->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_baraCompartimente, kit::Suprafata::alb);
    auto *colBara = new QVBoxLayout(m_baraCompartimente);
    colBara->setContentsMargins(0, 0, 0, 0);
    colBara->setSpacing(0);
    m_listaCompartimente = new kit::ListaCarduri(m_baraCompartimente);
    m_listaCompartimente->setObjectName(u"listaCompartimente"_s);
    m_listaCompartimente->setAccessibleName(u"Compartimente"_s);
    m_listaCompartimente->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(m_listaCompartimente, kit::Suprafata::alb);
    QListView *vedere = m_listaCompartimente->vedere();
    vedere->setFlow(QListView::LeftToRight);
    vedere->setWrapping(false);
    vedere->setSpacing(2);
    vedere->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    vedere->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    vedere->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The signal gives a row number, while the state works with server ids, so the id that
    // _compartimenteBar stored in the row is read back.
    connect(m_listaCompartimente, &kit::ListaCarduri::deschide, this, [this](int rand) {
        kit::ruleazaFundal(_selectCompartiment(m_listaCompartimente->model()->rand(rand).id.toInt()));
    });
    colBara->addWidget(m_listaCompartimente);
    colBara->addWidget(linieScim(m_baraCompartimente));
    col->addWidget(m_baraCompartimente);

    // Body: the two panes, or the search results.
    m_corp = new QStackedWidget(m_continut);
    auto *panouri = new QWidget(m_corp);
    auto *randPanouri = new QHBoxLayout(panouri);
    randPanouri->setContentsMargins(0, 0, 0, 0);
    randPanouri->setSpacing(0);
    // The department's categories: the hint while none is chosen, else the card list.
    auto *categorii = new QWidget(panouri);
    categorii->setObjectName(u"panouCategorii"_s);
    categorii->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(categorii, kit::Suprafata::alb);
    auto *coloanaCategorii = new QVBoxLayout(categorii);
    coloanaCategorii->setContentsMargins(0, 0, 0, 0);
    coloanaCategorii->setSpacing(0);
    // This hint and the list below share the column; _categoriiList keeps exactly one of them
    // visible.
    m_faraCategorii = kit::textSimplu(u"Selectează un compartiment"_s, categorii, u"color:#9E9E9E;"_s);
    m_faraCategorii->setObjectName(u"faraCategorii"_s);
    m_faraCategorii->setAlignment(Qt::AlignCenter);
    coloanaCategorii->addWidget(m_faraCategorii, 1);
    m_listaCategorii = new kit::ListaCarduri(categorii);
    m_listaCategorii->setObjectName(u"listaCategorii"_s);
    m_listaCategorii->setAccessibleName(u"Categorii"_s);
    coloanaCategorii->addWidget(m_listaCategorii, 1);
    connect(m_listaCategorii, &kit::ListaCarduri::deschide, this, [this](int rand) {
        // The row carries the id but not the template count, so the category is looked up again in
        // the state. The test is the counterpart of the grey title in _categoriiList: a count of 0
        // is grey there and ignored here.
        const int id = m_listaCategorii->model()->rand(rand).id.toInt();
        // A category without templates is listed greyed and opens nothing.
        for (const QJsonValue &v : std::as_const(m_stare.categorii))
            if (scim::intScim(v.toObject().value(u"id"_s)) == id && scim::intScim(v.toObject().value(u"nr_template"_s)) >= 1)
                kit::ruleazaFundal(_selectCategorie(id));
    });
    // The categories keep 340 pixels, and the template pane, added with stretch 1, takes the
    // remaining width.
    categorii->setFixedWidth(340);
    randPanouri->addWidget(categorii);
    randPanouri->addWidget(linieScim(panouri, true));
    // A pane of templates: its message (or the wait) above, else the card list.
    const auto panouLista = [this](QWidget *parent, const QString &nume, QVBoxLayout **mesaj, kit::ListaCarduri **lista) {
        // Builds one two-page stack and hands back, through the out parameters, the layout for
        // messages and the list. The category pane and the search pane are both made here, so a
        // row behaves the same in both.
        auto *panou = new QStackedWidget(parent);
        panou->setObjectName(nume);
        auto *pagina = new QWidget(panou);
        pagina->setAttribute(Qt::WA_StyledBackground);
        kit::suprafata(pagina, kit::Suprafata::alb);
        *mesaj = new QVBoxLayout(pagina);
        (*mesaj)->setContentsMargins(0, 0, 0, 0);
        // The message page has to be added first, as _mesajPanou shows index 0. That method also
        // finds the stack by going from the layout to this page and then to its parent, so no
        // widget may be put in between.
        panou->addWidget(pagina);
        *lista = new kit::ListaCarduri(panou);
        (*lista)->setObjectName(nume + u"Lista"_s);
        (*lista)->setAccessibleName(u"Template-uri"_s);
        // The list has to be a direct child of the stack, because _randuriPanou casts the list's
        // parent to QStackedWidget.
        panou->addWidget(*lista);
        // A click or Enter shows the template's detail; its button opens it in Word.
        const kit::ListaCarduri *l = *lista;
        // The list pointer is captured by value; the out parameter `lista` ends with this call,
        // while the connection lives on.
        connect(l, &kit::ListaCarduri::deschide, this, [this, l](int rand) {
            kit::ruleazaFundal(_showDetaliu(l->model()->rand(rand).id.toInt()));
        });
        connect(l, &kit::ListaCarduri::actiune, this, [this, l](int rand, const QString &cheie) {
            // The key has to match the one _randTemplate gives the row's button; a different key
            // does nothing.
            if (cheie == u"deschideInWord")
                kit::ruleazaFundal(_deschideInWord(_templateCuId(l->model()->rand(rand).id.toInt())));
        });
        return panou;
    };
    randPanouri->addWidget(panouLista(panouri, u"panouTemplate"_s, &m_templateuri, &m_listaTemplateuri), 1);
    // The order fixes the indexes _redeseneaza uses: 0 for the two panes, 1 for the search
    // results.
    m_corp->addWidget(panouri);
    m_corp->addWidget(panouLista(m_corp, u"panouRezultate"_s, &m_rezultate, &m_listaRezultate));
    col->addWidget(m_corp, 1);

    // The first draw comes after the last widget is built, because it touches the chip, both lists
    // and both panes. The two loads then run side by side, and neither waits for the other.
    _redeseneaza();
    kit::ruleazaFundal(_loadCompartimente());
    kit::ruleazaFundal(_loadSetariUnitate());
}

ScimScreen::~ScimScreen() = default;

// Stores the text without drawing it; the callers redraw. An empty text is replaced, because
// _redeseneaza takes an empty error to mean that there is none and the failure would stay hidden.
void ScimScreen::_eroare(const QString &text)
{
    m_stare.eroare = text.isEmpty() ? u"Eroare"_s : text;
}

QCoro::Task<> ScimScreen::_loadCompartimente()
{
    QPointer<ScimScreen> self(this);
    // With two loads running, the first holds 1 and the second 2. When the first answer arrives
    // the counter is 2, so it is dropped, whichever order the answers come in.
    const int nr = ++m_cerereCompartimente;
    m_stare.loading = true;
    m_stare.eroare.clear();
    _redeseneaza();
    try {
        // The answer stays in a local until the check below, because m_stare must not be touched
        // if the screen is gone.
        QJsonArray compartimente = co_await ApiService::instance().getScimCompartimente();
        if (!self || nr != m_cerereCompartimente)
            co_return;
        m_stare.compartimente = std::move(compartimente);
        // Loading ends before a compartment is selected, so the compartments are already on view
        // while the categories are on their way.
        m_stare.loading = false;
        _redeseneaza();
        if (!m_stare.compartimente.isEmpty())
            co_await _selectCompartiment(scim::intScim(m_stare.compartimente.at(0).toObject().value(u"id"_s)));
    } catch (const std::exception &e) {
        // A late failure is dropped like a late answer; otherwise an old request could put its
        // error over newer data.
        if (!self || nr != m_cerereCompartimente)
            co_return;
        _eroare(mesajEroare(e));
        m_stare.loading = false;
        _redeseneaza();
    }
}

// Selects a compartment, empties what depended on the previous one, and loads its categories.
// Choosing the same compartment again loads them afresh.
QCoro::Task<> ScimScreen::_selectCompartiment(int id)
{
    QPointer<ScimScreen> self(this);
    // Only the counters of the levels below move. A compartments request still on its way stays
    // valid and, when it arrives, selects its first compartment.
    const int nr = ++m_cerereCategorii;
    ++m_cerereTemplate;   // the templates of the old category are stale too
    m_stare.compartimentSelectat = id;
    m_stare.categorieSelectata.reset();
    m_stare.categorii = {};
    m_stare.templateuri = {};
    // The template request dropped above returns without clearing this flag, so it is cleared
    // here; otherwise the pane could go on showing the wait.
    m_stare.templateIncarcare = false;
    _redeseneaza();
    try {
        QJsonArray categorii = co_await ApiService::instance().getScimCategorii(id);
        if (!self || nr != m_cerereCategorii)
            co_return;
        m_stare.categorii = std::move(categorii);
        _redeseneaza();
        // When no category has templates nothing is selected, and the template pane keeps asking
        // for a category.
        if (const std::optional<int> prima = scim::primaCategorieCuTemplate(m_stare.categorii))
            co_await _selectCategorie(*prima);
    } catch (const std::exception &e) {
        if (!self || nr != m_cerereCategorii)
            co_return;
        // The error goes to the state of the whole screen, not to one pane, and stays there until
        // _loadCompartimente clears it.
        _eroare(mesajEroare(e));
        _redeseneaza();
    }
}

// Selects a category and loads its templates. The old templates go before the wait, so they are
// never drawn under the new category's name.
QCoro::Task<> ScimScreen::_selectCategorie(int id)
{
    QPointer<ScimScreen> self(this);
    const int nr = ++m_cerereTemplate;
    m_stare.categorieSelectata = id;
    m_stare.templateuri = {};
    // Has to be set together with the emptied list: without it _templateList would report an empty
    // category while the request is running.
    m_stare.templateIncarcare = true;
    _redeseneaza();
    try {
        QJsonArray templateuri = co_await ApiService::instance().getScimTemplateLista(id);
        if (!self || nr != m_cerereTemplate)
            co_return;
        m_stare.templateuri = std::move(templateuri);
        m_stare.templateIncarcare = false;
        _redeseneaza();
    } catch (const std::exception &e) {
        if (!self || nr != m_cerereTemplate)
            co_return;
        m_stare.templateIncarcare = false;
        _eroare(mesajEroare(e));
        _redeseneaza();
    }
}

QCoro::Task<> ScimScreen::_loadSetariUnitate()
{
    QPointer<ScimScreen> self(this);
    try {
        const QJsonObject data = co_await ApiService::instance().getScimSetariUnitate();
        if (!self)
            co_return;
        const QJsonValue setari = data.value(u"setari"_s);
        // Anything but an object under `setari`, such as null or a missing key, clears the
        // settings, and the redraw then asks for the label with none.
        m_stare.setari = setari.isObject() ? std::optional<QJsonObject>(setari.toObject()) : std::nullopt;
        _redeseneaza();
    } catch (...) {
        // Only the unit label is left out.
    }
}

// Each edit stops the timer, so the pause counts from the last keystroke. An empty field ends the
// search at once. A single character starts nothing and leaves the results on view as they are:
// going from "abc" to "a" still shows those of the earlier search.
void ScimScreen::_laSchimbareText(const QString &text)
{
    m_temporizator->stop();
    if (text.isEmpty()) {
        _clearSearch();
        return;
    }
    // Spaces at the ends do not count: " a " has one character and starts nothing, "ab " has two
    // and does.
    if (text.trimmed().size() >= 2) {
        // Kept untrimmed, because the timer compares it with the raw text of the field; _runSearch
        // does the trimming.
        m_textProgramat = text;
        m_temporizator->start();
    }
}

QCoro::Task<> ScimScreen::_runSearch(QString text)
{
    QPointer<ScimScreen> self(this);
    const QString cautat = text.trimmed();
    // The number is taken before the length check, so a text that is too short also cancels a
    // search still running.
    const int nr = ++m_cerereCautare;
    // Too short to search: goes back to the two panes without asking the server.
    if (cautat.size() < 2) {
        m_stare.modCautare = false;
        m_stare.cautareIncarcare = false;
        m_stare.rezultate = {};
        _redeseneaza();
        co_return;
    }
    // Switches to the results pane before the request starts, so the wait is visible there.
    m_stare.modCautare = true;
    m_stare.cautareIncarcare = true;
    _redeseneaza();
    try {
        QJsonArray rezultate = co_await ApiService::instance().getScimTemplateSearch(cautat);
        if (!self || nr != m_cerereCautare)
            co_return;
        m_stare.rezultate = std::move(rezultate);
        m_stare.cautareIncarcare = false;
        _redeseneaza();
    } catch (const std::exception &e) {
        if (!self || nr != m_cerereCautare)
            co_return;
        // Search mode stays on after a failure; only the wait ends.
        m_stare.cautareIncarcare = false;
        _eroare(mesajEroare(e));
        _redeseneaza();
    }
}

// Leaves search mode and empties the field. It is reached both from the emptied field and from
// code, such as after the unit's data changed.
void ScimScreen::_clearSearch()
{
    ++m_cerereCautare;   // a search still on its way is dropped
    m_temporizator->stop();
    if (!m_cautare->text().isEmpty()) {
        // Without the blocker, clear() would emit textChanged, and _laSchimbareText would call
        // this method again from within itself.
        const QSignalBlocker blocare(m_cautare);
        m_cautare->clear();
    }
    m_stare.modCautare = false;
    m_stare.cautareIncarcare = false;
    m_stare.rezultate = {};
    _redeseneaza();
}

// Edits the unit's data and, once accepted, refreshes what depends on it: first the settings
// behind the chip, then the lists, since the chip's tooltip says the list shows the templates fit
// for that unit.
QCoro::Task<> ScimScreen::_deschideDateUnitate()
{
    QPointer<ScimScreen> self(this);
    auto *dialog = new _DialogDateUnitate(this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    co_await _loadSetariUnitate();
    // The screen may also have been closed during the settings request, so it is checked again
    // before its members are used.
    if (!self)
        co_return;
    // Results found under the previous unit data are dropped, and the reloaded lists come into
    // view.
    _clearSearch();
    co_await _loadCompartimente();
}

QCoro::Task<> ScimScreen::_deschideAntet()
{
    QPointer<ScimScreen> self(this);
    auto *dialog = new _DialogAntetDocumente(this);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // Accepting changes nothing drawn on this screen, so a note is enough and no list is loaded
    // again.
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    kit::snack(this, u"Antetul a fost salvat. Documentele descărcate de acum îl folosesc."_s);
}

// Copies the guide from the program's resources to the documents folder and opens the copy,
// because another application cannot read a ":/" path. The copy is rewritten at each call, so it
// matches the running program.
void ScimScreen::_deschideGhidUtilizator()
{
    try {
        // Only the program's own page: never a text that came from elsewhere.
        QFile ghid(u":/assets/docs/scim_ghid.html"_s);
        if (!ghid.open(QIODevice::ReadOnly))
            throw AppError(u"ghidul lipsește din program"_s);
        const QByteArray continut = ghid.readAll();
        const QString cale = QDir(platform::documentsFolder()).filePath(u"SCIM_Ghid_Utilizator.html"_s);
        // The copy is replaced only at commit(), so a failed write leaves the guide from an
        // earlier call whole.
        QSaveFile out(cale);
        // Checks from left to right: an unopened file is not written, and a short write is not
        // committed. The exception ends in the red note below.
        if (!out.open(QIODevice::WriteOnly) || out.write(continut) != continut.size() || !out.commit())
            throw AppError(u"nu am putut scrie "_s + QDir::toNativeSeparators(cale));
        kit::deschideSiAnunta(this, cale,
                              {.nedeschis = u"Nu s-a putut deschide ghidul: nicio aplicație nu a deschis "_s
                                            + platform::nativeFilePath(cale),
                               .cand = kit::AnuntFisier::Cand::Niciodata});
    } catch (const std::exception &e) {
        kit::snack(this, u"Eroare la deschiderea ghidului: "_s + mesajEroare(e), kRosuScim);
    }
}

QCoro::Task<> ScimScreen::_showDetaliu(int id)
{
    QPointer<ScimScreen> self(this);
    // The dialog deletes itself when closed, and Escape can close it during the wait. The QPointer
    // then turns null, so close() is not called on a deleted dialog.
    QPointer<QDialog> progres = new QDialog(this);
    progres->setObjectName(u"progresDetaliu"_s);
    progres->setWindowTitle(u"Se încarcă…"_s);
    progres->setModal(true);
    progres->setAttribute(Qt::WA_DeleteOnClose);
    // This removes only the title bar's button. If the user presses Escape the request goes on,
    // and the detail still opens when it arrives.
    progres->setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *colProgres = new QVBoxLayout(progres);
    auto *bara = new QProgressBar(progres);
    // An equal minimum and maximum of 0 makes the bar a busy indicator, as the length of the wait
    // is unknown.
    bara->setRange(0, 0);
    bara->setTextVisible(false);
    bara->setFixedWidth(160);
    colProgres->addWidget(bara, 0, Qt::AlignCenter);
    // open() returns at once, without an event loop of its own, so the request below starts while
    // the dialog is visible.
    progres->open();
    try {
        const QJsonObject detaliu = co_await ApiService::instance().getScimTemplateDetaliu(id);
        if (!self)
            co_return;
        // Closed before the detail opens, so the two modal dialogs do not stand on top of each
        // other.
        if (progres)
            progres->close();
        _arataDetaliu(detaliu);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        if (progres)
            progres->close();
        kit::snack(this, u"Eroare: "_s + mesajEroare(e));
    }
}

// Builds the detail dialog from one server record. The properties always appear; the legal basis,
// the versions and the impacts get a heading only if they have lines, so no heading stands alone.
void ScimScreen::_arataDetaliu(const QJsonObject &d)
{
    const QString status = scim::statusDin(d);
    const bool poate = scim::poateDeschide(d);
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"detaliuTemplate"_s);
    // The dialog outlives this method, since open() does not wait, and it frees itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(json::text(d, u"cod") + u" · "_s + json::text(d, u"denumire"));
    auto *col = new QVBoxLayout(dialog);
    auto *titlu = new QHBoxLayout;
    titlu->addWidget(iconScim(u"circle"_s, scim::statusCuloare(status), 12, dialog));
    titlu->addWidget(kit::textSimplu(json::text(d, u"cod") + u" · "_s + json::text(d, u"denumire"), dialog,
                                u"font-size:16px;font-weight:bold;"_s),
                     1);
    col->addLayout(titlu);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    // 640 pixels inside a scroll area at least 670 wide leaves 30 for the vertical scroll bar, so
    // a horizontal one is not needed.
    interior->setFixedWidth(640);
    auto *corp = new QVBoxLayout(interior);
    const auto titluSectiune = [&](const QString &text, const QColor &culoare) {
        auto *l = kit::textSimplu(text, interior,
                             u"font-size:11px;font-weight:bold;letter-spacing:1px;color:%1;"_s.arg(culoare.name()));
        l->setObjectName(u"sectiuneDetaliu"_s);
        corp->addWidget(l);
    };
    // An empty colour gives the line no style at all, so it keeps the text colour of the theme.
    const auto linii = [&](const QStringList &texte, const QString &culoare) {
        for (const QString &t : texte) {
            auto *l = kit::textSimplu(t, interior, culoare.isEmpty() ? QString() : u"color:"_s + culoare + u';');
            l->setObjectName(u"linieDetaliu"_s);
            corp->addWidget(l);
        }
    };
    const QColor gri(0xFF757575);
    titluSectiune(u"PROPRIETĂȚI"_s, gri);
    auto *grila = new QGridLayout;
    grila->setColumnMinimumWidth(0, 170);
    grila->setColumnStretch(1, 1);
    int rand = 0;
    for (const scim::RandDetaliu &r : scim::proprietatiDetaliu(d)) {
        grila->addWidget(kit::textSimplu(r.eticheta + u':', interior, u"color:#616161;"_s), rand, 0, Qt::AlignTop);
        auto *valoare = kit::textSimplu(r.valoare, interior);
        valoare->setObjectName(u"valoareDetaliu"_s);
        valoare->setProperty("eticheta", r.eticheta);
        // The row number moves on only here, after label and value have both used it; an increment
        // at the label would put the value one row lower.
        grila->addWidget(valoare, rand++, 1);
    }
    corp->addLayout(grila);
    const QStringList referinte = scim::liniiReferinte(d.value(u"referinte_legale"_s).toArray());
    if (!referinte.isEmpty()) {
        corp->addSpacing(12);
        titluSectiune(u"TEMEI LEGAL (BIBLIOGRAFIE)"_s, gri);
        linii(referinte, {});
    }
    const QStringList versiuni = scim::liniiVersiuni(d.value(u"versiuni"_s).toArray());
    if (!versiuni.isEmpty()) {
        corp->addSpacing(12);
        titluSectiune(u"ISTORIC VERSIUNI"_s, gri);
        linii(versiuni, {});
    }
    const QStringList impacturi = scim::liniiImpacturi(d.value(u"impacturi_active"_s).toArray());
    if (!impacturi.isEmpty()) {
        corp->addSpacing(12);
        titluSectiune(u"IMPACTURI LEGISLATIVE NEREDRESATE"_s, kRosuScim);
        linii(impacturi, kRosuScim.name());
    }
    // Pushes the sections to the top when they are shorter than the area.
    corp->addStretch();
    scroll->setWidget(interior);
    scroll->setMinimumSize(670, 460);
    col->addWidget(scroll, 1);
    // The filled button stands beside the box, not in it: the box's buttons take the text look.
    auto *randButoane = new QHBoxLayout;
    randButoane->addStretch(1);
    auto *butoane = kit::subsolDialog(dialog);
    if (poate) {
        auto *deschide = new QPushButton(kit::pictograma(u"open_in_new"_s, Qt::white, 18), u"Deschide în Word"_s, dialog);
        deschide->setObjectName(u"deschideDinDetaliu"_s);
        kit::varianta(deschide, kit::Varianta::succes);
        randButoane->addWidget(deschide);
        // Copied into the click handler, because `d` is a reference that need not exist any more
        // when the button is pressed.
        const QJsonObject record = scim::recordDinDetaliu(d);
        connect(deschide, &QPushButton::clicked, this, [this, dialog, record] {
            // Closing first uncovers the screen, where the row's ring and the closing note appear.
            // The deletion is deferred, so the handler can finish.
            dialog->close();
            kit::ruleazaFundal(_deschideInWord(record));
        });
    }
    QPushButton *inchide = butoane->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    inchide->setObjectName(u"inchideDetaliu"_s);
    connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    randButoane->addWidget(butoane);
    col->addLayout(randButoane);
    dialog->open();
}

QCoro::Task<> ScimScreen::_deschideInWord(QJsonObject record)
{
    QPointer<ScimScreen> self(this);
    // Only the id of the record is read, so the bare record _templateCuId falls back to is enough.
    const int id = scim::intScim(record.value(u"id"_s));
    // While this id is set, _randTemplate draws a ring in its row instead of the Word button,
    // which also keeps that button from being pressed again.
    m_stare.deschis = id;
    _redeseneaza();
    try {
        const ApiScim::ScimDocx fisier = co_await ApiService::instance().getScimTemplateDocx(id);
        // Checked before anything is written, so an answer of another kind does not land on disk
        // as a document.
        if (!scim::pareDocx(fisier.bytes))
            throw AppError(u"Descărcare eșuată: fișierul primit nu este un document Word."_s);
        const QString cale = WordEditor::writeTempFile(id, scim::numeFaraDocx(fisier.filename), fisier.bytes);
        const std::optional<QString> aplicatie = WordEditor::openBest(cale);
        // The screen is checked only after the file is opened: a user who left during the download
        // still gets the document, just without the note.
        if (!self)
            co_return;
        // No result means no application took the file. It stays on disk, and the note with its
        // path is given 6 seconds instead of 2, so there is time to read it.
        if (!aplicatie)
            kit::snack(this,
                       u"Microsoft Word și LibreOffice nu sunt instalate. Fișierul a fost salvat la: "_s
                           + QDir::toNativeSeparators(cale),
                       QColor(), 6000);
        else
            kit::snack(this, u"Deschis în "_s + *aplicatie + u": "_s + fisier.filename, QColor(), 2000);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        kit::snack(this, u"Eroare: "_s + mesajEroare(e), kRosuScim);
    }
    // Reached after success and after a reported failure alike, so the ring does not outlast the
    // attempt.
    m_stare.deschis.reset();
    _redeseneaza();
}

// ---- drawing

void ScimScreen::_redeseneaza()
{
    // Redraws everything from m_stare, whichever part changed, so callers need not know which
    // widgets depend on what. An empty error string is passed on as no error.
    m_pagini->arata(m_stare.loading, m_stare.eroare.isEmpty() ? std::nullopt : std::optional(m_stare.eroare));
    const std::optional<QString> unitate = scim::etichetaUnitate(m_stare.setari);
    m_chipUnitate->setVisible(unitate.has_value());
    m_unitate->setVisible(unitate.has_value());
    if (unitate) {
        // The label is cut to 240 pixels so that a long text cannot push the buttons away; the
        // tooltip carries it in full.
        m_unitate->setText(QFontMetrics(m_unitate->font()).elidedText(*unitate, Qt::ElideRight, 240));
        m_unitate->setToolTip(kit::tooltipSimplu(u"Lista arată modelele potrivite pentru: "_s + *unitate));
        // The chip gets the same tooltip, so it also appears over the icon and the margins around
        // the label.
        m_chipUnitate->setToolTip(m_unitate->toolTip());
    }
    m_baraCompartimente->setVisible(!m_stare.modCautare);
    m_corp->setCurrentIndex(m_stare.modCautare ? 1 : 0);
    // All four parts are filled, the hidden ones too, so entering or leaving search mode needs no
    // other work.
    _compartimenteBar();
    _categoriiList();
    _templateList();
    _searchResultsList();
    // Sent last, when the widgets already match the state, so a listener can read either.
    Q_EMIT stareSchimbata();
}

void ScimScreen::_compartimenteBar()
{
    QList<kit::RandCard> randuri;
    randuri.reserve(m_stare.compartimente.size());
    for (const QJsonValue &v : std::as_const(m_stare.compartimente)) {
        const QJsonObject c = v.toObject();
        const int id = scim::intScim(c.value(u"id"_s));
        const bool ales = m_stare.compartimentSelectat == id;
        kit::RandCard r;
        // The click handler turns this id back into a number, so it has to be the server's id and
        // not the position in the list.
        r.id = id;
        r.icon = scim::iconCompartiment(json::text(c, u"icon"));
        r.culoareIcon = ales ? QColor(Qt::white) : kAlbastruScim;
        r.titlu = scim::etichetaCompartiment(c);
        r.tooltip = r.titlu;
        r.titluBold = ales;
        r.culoareTitlu = ales ? QColor(Qt::white) : QColor(0xFF212121);
        r.fond = ales ? kAlbastruScim : QColor(Qt::white);
        randuri.append(r);
    }
    m_listaCompartimente->setRanduri(std::move(randuri));
    m_listaCompartimente->arataRanduri();
    // The band as tall as one card, and its scroll bar when the cards pass the width.
    QListView *vedere = m_listaCompartimente->vedere();
    // An empty list has no row to measure, so 56 stands in. Otherwise a card of 40 pixels with
    // spacing 2 gives 40 + 2 × 2 = 44, and a scroll bar of 15 brings the band to 59. The bar's
    // height is counted even while it is hidden, so the band does not jump when it appears. The
    // rows have to be set before this is measured.
    const int card = m_stare.compartimente.isEmpty() ? 56 : vedere->sizeHintForRow(0) + 2 * vedere->spacing();
    m_listaCompartimente->setFixedHeight(card + vedere->horizontalScrollBar()->sizeHint().height());
}

void ScimScreen::_categoriiList()
{
    const bool gol = m_stare.categorii.isEmpty();
    m_faraCategorii->setVisible(gol);
    m_listaCategorii->setVisible(!gol);
    QList<kit::RandCard> randuri;
    for (const QJsonValue &v : std::as_const(m_stare.categorii)) {
        const QJsonObject c = v.toObject();
        const int id = scim::intScim(c.value(u"id"_s));
        // The selection is optional: with none, the comparison is false for each id, and no row is
        // marked.
        const bool ales = m_stare.categorieSelectata == id;
        const int total = scim::intScim(c.value(u"nr_template"_s));
        // Any parent gives level 1, so a category nested deeper is indented no further. The rows
        // keep the order in which the server sent them.
        const bool sub = !json::isAbsent(c.value(u"parinte_id"_s));
        kit::RandCard r;
        r.id = id;
        r.nivel = sub ? 1 : 0;
        r.icon = sub ? u"subdirectory_arrow_right"_s : u"folder"_s;
        r.culoareIcon = ales ? kAlbastruScim : QColor(0xFF9E9E9E);
        r.titlu = json::text(c, u"nume");
        r.culoareTitlu = total == 0 ? QColor(0xFF9E9E9E) : QColor(0xFF212121);
        r.titluBold = ales;
        // An alpha of 31 out of 255 is about 12 %, a light tint under which the dark title stays
        // readable.
        if (ales)
            r.fond = QColor(kAlbastruScim.red(), kAlbastruScim.green(), kAlbastruScim.blue(), 31);
        if (const std::optional<QString> insigna = scim::insignaCategorie(c)) {
            // One automatic template is enough for the green chip; at 0 it is grey. The alpha of
            // 38 is about 15 %.
            const bool automate = scim::intScim(c.value(u"nr_auto"_s)) >= 1;
            r.chip = *insigna;
            r.fondChip = automate ? QColor(kVerdeScim.red(), kVerdeScim.green(), kVerdeScim.blue(), 38) : QColor(0xFFEEEEEE);
            r.textChip = QColor(0xFF212121);
        }
        randuri.append(std::move(r));
    }
    m_listaCategorii->setRanduri(std::move(randuri));
    m_listaCategorii->arataRanduri();
}

namespace {

// A centred message of a pane: an icon, a line and an optional smaller one.
QWidget *mesajPanouScim(QWidget *parent, const QString &nume, const QString &icon, const QString &text,
                        const QString &detaliu = {})
{
    auto *w = new QWidget(parent);
    w->setObjectName(nume);
    auto *col = new QVBoxLayout(w);
    // This stretch and the one at the end share the free height, which keeps the message in the
    // middle of the pane.
    col->addStretch();
    if (!icon.isEmpty())
        col->addWidget(iconScim(icon, QColor(0xFFBDBDBD), 48, w), 0, Qt::AlignHCenter);
    auto *l = kit::textSimplu(text, w, u"color:#757575;"_s);
    l->setAlignment(Qt::AlignCenter);
    col->addWidget(l);
    if (!detaliu.isEmpty()) {
        auto *d = kit::textSimplu(detaliu, w, u"color:#9E9E9E;font-size:11px;"_s);
        d->setAlignment(Qt::AlignCenter);
        col->addWidget(d);
    }
    col->addStretch();
    return w;
}

QWidget *progresPanouScim(QWidget *parent)
{
    return kit::paginaIncarcare(parent);
}

} // namespace

// Shows a pane's message (emptied and refilled: one widget) instead of its list.
void ScimScreen::_mesajPanou(QVBoxLayout *panou, QWidget *mesaj)
{
    // The previous message is removed first, otherwise each redraw would add one more below it.
    kit::goleste(panou);
    panou->addWidget(mesaj, 1);
    // The layout's parent is the message page, and the page's parent is the stack built by
    // panouLista; page 0 is the message.
    qobject_cast<QStackedWidget *>(panou->parentWidget()->parentWidget())->setCurrentIndex(0);
}

// Fills a pane's list and brings it in front of the message. `cuLoc` adds a line "compartment ›
// category" to each card, needed in the search results, which can come from different places; in a
// chosen category it would repeat the same words.
void ScimScreen::_randuriPanou(kit::ListaCarduri *lista, const QList<QJsonObject> &templateuri, bool cuLoc)
{
    QList<kit::RandCard> randuri;
    randuri.reserve(templateuri.size());
    for (const QJsonObject &t : templateuri)
        randuri.append(_randTemplate(t, cuLoc ? QString(json::text(t, u"compartiment_nume") + u" › "_s
                                                            + json::text(t, u"categorie_nume"))
                                              : QString()));
    lista->setRanduri(std::move(randuri));
    lista->arataRanduri();
    qobject_cast<QStackedWidget *>(lista->parentWidget())->setCurrentWidget(lista);
}

// Picks one of four views, and the order of the tests matters: no category chosen, then the wait,
// then nothing to show, then the cards. The list is empty during a load, so testing for that
// before the wait would announce an empty category too early.
void ScimScreen::_templateList()
{
    QWidget *parent = m_templateuri->parentWidget();
    if (!m_stare.categorieSelectata)
        return _mesajPanou(m_templateuri,
                           mesajPanouScim(parent, u"faraCategorieAleasa"_s, {}, u"Selectează o categorie din stânga"_s));
    if (m_stare.templateIncarcare)
        return _mesajPanou(m_templateuri, progresPanouScim(parent));
    const QList<QJsonObject> vizibile = scim::filtreazaLista(m_stare.templateuri);
    // Tested after the filter: a category whose templates are all filtered out is not empty on the
    // server, which is why the message has a second line about hidden versions.
    if (vizibile.isEmpty())
        return _mesajPanou(m_templateuri, mesajPanouScim(parent, u"categorieGoala"_s, u"inbox"_s,
                                                         u"Nu există template-uri active în această categorie"_s,
                                                         u"(versiunile arhivate sau în lucru sunt ascunse)"_s));
    _randuriPanou(m_listaTemplateuri, vizibile, false);
}

void ScimScreen::_searchResultsList()
{
    QWidget *parent = m_rezultate->parentWidget();
    // Outside search mode a blank widget takes the place of the last results or wait, so nothing
    // old shows up when the next search opens the pane.
    if (!m_stare.modCautare)
        return _mesajPanou(m_rezultate, new QWidget(parent));
    if (m_stare.cautareIncarcare)
        return _mesajPanou(m_rezultate, progresPanouScim(parent));
    const QList<QJsonObject> vizibile = scim::filtreazaCautare(m_stare.rezultate);
    if (vizibile.isEmpty())
        return _mesajPanou(m_rezultate, mesajPanouScim(parent, u"faraRezultate"_s, u"search_off"_s,
                                                       u"Niciun template activ nu corespunde căutării \""_s
                                                           + m_cautare->text() + u'"'));
    _randuriPanou(m_listaRezultate, vizibile, true);
}

// Finds the record behind a row by its id, first among the category's templates, then among the
// search results. If a newer load has replaced both lists, a record with just the id is returned,
// which _deschideInWord can still use.
QJsonObject ScimScreen::_templateCuId(int id) const
{
    for (const QJsonArray *lista : {&m_stare.templateuri, &m_stare.rezultate})
        for (const QJsonValue &t : *lista)
            if (scim::intScim(t.toObject().value(u"id"_s)) == id)
                return t.toObject();
    return QJsonObject{{u"id"_s, id}};
}

// Turns a template record into a card used by both panes. Apart from the record it depends only on
// m_stare.deschis, so a change of that field needs a redraw to be seen.
kit::RandCard ScimScreen::_randTemplate(const QJsonObject &t, const QString &loc) const
{
    const int id = scim::intScim(t.value(u"id"_s));
    kit::RandCard r;
    r.id = id;
    const QString tip = json::text(t, u"tip");
    r.icon = scim::tipIcon(tip);
    r.culoareIcon = scim::tipCuloare(tip);
    // The icon's background is its own colour at 15 %, so a new type needs only one colour.
    QColor fond = r.culoareIcon;
    fond.setAlphaF(0.15f);
    r.fondIcon = fond;
    r.titlu = json::text(t, u"denumire");
    r.titluBold = true;
    r.culoareTitlu = QColor(0xFF212121);
    const QString cod = json::text(t, u"cod");
    r.codInainteTitlu = cod;
    if (!loc.isEmpty())
        r.linii.append({loc, QColor(0xFF757575)});
    r.insigneInfasurate = true;
    // Makes a badge from one colour: the text in full strength, the fill at 12 %. The status badge
    // below is appended by hand because it also sets an outline at 50 %, which this leaves at its
    // default.
    const auto insigna = [&r](const QString &text, const QColor &culoare, const QString &tooltip = QString()) {
        QColor fondInsigna = culoare;
        fondInsigna.setAlphaF(0.12f);
        r.insigne.append({text, fondInsigna, culoare, kit::CuloareCard(), tooltip});
    };
    const QString status = scim::statusDin(t);
    const QColor culoareStatus = scim::statusCuloare(status);
    r.punctDisc = culoareStatus;
    QColor fondStatus = culoareStatus;
    fondStatus.setAlphaF(0.15f);
    QColor conturStatus = culoareStatus;
    conturStatus.setAlphaF(0.5f);
    r.insigne.append({u"● "_s + scim::statusEticheta(status), fondStatus, culoareStatus, conturStatus});
    insigna(scim::textTip(tip), QColor(0xFF757575));
    // Trimmed, so a field holding only spaces gives no badge.
    const QString modelOficial = json::text(t, u"model_oficial").trimmed();
    if (!modelOficial.isEmpty())
        insigna(u"model oficial"_s, kAlbastruScim, u"Reproduce formularul oficial: "_s + modelOficial);
    // Only the exact value 1 counts as set, here and for the revision badge below.
    if (scim::intScim(t.value(u"auto_populare"_s)) == 1)
        insigna(u"⚡ auto-completare"_s, kVerdeScim);
    if (scim::intScim(t.value(u"necesita_revizuire"_s)) == 1)
        insigna(u"⚠ necesită revizuire"_s, kRosuScim);
    if (const std::optional<QString> data = scim::dataRand(t)) {
        kit::InsignaCard actualizat{u"Actualizat: "_s + *data, QColor(Qt::transparent), QColor(0xFF757575)};
        actualizat.icon = u"update"_s;
        r.insigne.append(actualizat);
    }
    r.cautare = cod + u' ' + r.titlu;
    // The card ends in exactly one way: an arrow if the template cannot be opened, a ring while it
    // is being opened, otherwise the Word button. A click on the card itself shows the detail in
    // all three cases.
    if (!scim::poateDeschide(t))
        r.sageata = true;
    else if (m_stare.deschis == id)
        r.inel = true;
    else
        r.actiuni = {{u"deschideInWord"_s, u"open_in_new"_s, u"Deschide în Word"_s, kVerdeScim}};
    return r;
}
