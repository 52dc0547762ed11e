/*
 * Shows the discipline templates of one level, or of all levels, in a table and lets the user add,
 * edit, duplicate and delete them. A filter chip picks a list holder from the provider; its states
 * go to _buildLista, which chooses one of four stacked pages and fills the table. The row buttons
 * and the add button start coroutines that open a dialog, and an accepted change invalidates the
 * provider's lists instead of editing the table. m_filtru, m_lista and m_randuri are the shared
 * state, and after each wait the coroutines check that the screen still exists.
 */
#include "screens/foi_matricole/template_manager_screen.h"

#include "core/app_theme.h"
#include "core/api/api_foi_matricole.h"
#include "core/api_service.h"
#include "core/foi_matricole/fm_documente_model.h"
#include "core/foi_matricole/template_editor_logica.h"
#include "screens/foi_matricole/fm_butoane.h"
#include "screens/foi_matricole/template_editor_dialog.h"
#include "widgets/delegat_insigna.h"
#include "widgets/buton_pictograma.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/bara_ecran.h"
#include "widgets/butoane_tabel.h"
#include "widgets/campuri_formular.h"
#include "widgets/help_dialog.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/veridan_app_bar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Message colours of this screen: green for a confirmed deletion, red for a failure.
const QColor kVerdeManagerFm(0x4C, 0xAF, 0x50);
const QColor kRosuManagerFm(0xF4, 0x43, 0x36);

// The level's tag: a light tint behind, the dark shade of the same colour for the text.
std::pair<QString, QString> culoriNivelManagerFm(NivelFM nivel)
{
    switch (nivel) {
    case NivelFM::primar:
        return {u"#E8F5E9"_s, u"#1B5E20"_s};
    case NivelFM::gim:
        return {u"#E3F2FD"_s, u"#0D47A1"_s};
    case NivelFM::lic:
        return {u"#FBE9E7"_s, u"#BF360C"_s};
    // The toolbar has no chip for combinat; its tag takes the neutral grey below, as does a value
    // outside the listed cases.
    case NivelFM::combinat:
        break;
    }
    return {u"#EEEEEE"_s, u"#424242"_s};
}

// Builds the question without showing it. _confirmaStergere sets the delete-on-close flag, shows
// the dialog and waits for the answer; without that flag the dialog would live on until its parent
// goes.
QDialog *dialogStergereManagerFm(const TemplateDisciplineSummary &t, QWidget *parent)
{
    const fm_ui::DialogStergere cap = fm_ui::dialogStergere(u"Ștergere template"_s, u"Ștergere template"_s, parent);
    QDialog *d = cap.dialog;
    QVBoxLayout *l = cap.layout;
    auto *intrebare = fm_ui::text(u"Sigur ștergi template-ul „"_s + t.denumire + u"\"?"_s, d);
    intrebare->setObjectName(u"intrebare"_s);
    intrebare->setAlignment(Qt::AlignCenter);
    intrebare->setWordWrap(true);
    l->addWidget(intrebare);
    auto *nota = fm_ui::text(u"Documentele deja create cu acest template NU sunt afectate.\nDoar nu vei mai putea "
                               u"folosi template-ul la elevi noi."_s,
                               d);
    nota->setAlignment(Qt::AlignCenter);
    kit::ton(nota, kit::Ton::secundar);
    nota->setStyleSheet(u"font-size: 9pt;"_s);
    l->addWidget(nota);
    l->addWidget(fm_ui::butoaneStergere(kit::pictograma(u"delete"_s, Qt::white, 16), u"Șterge"_s, d));
    return d;
}

} // namespace

// Builds the toolbar, then the four pages, and loads last. The widgets that _buildLista writes to
// are created once here and reused; a later state just switches the page, sets a text or refills
// the table.
TemplateManagerScreen::TemplateManagerScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"templateManagerScreen"_s);
    auto *layout = kit::coloanaCuBara(this, new VeridanAppBar(u"Manager templates discipline"_s, this));
    layout->addWidget(_buildToolbar());

    m_continut = new QStackedWidget(this);
    m_continut->setObjectName(u"continut"_s);
    // The order of the addWidget calls on m_continut fixes the page numbers _buildLista uses: 0
    // loading, 1 error, 2 empty, 3 table. A page inserted between them shifts the later numbers,
    // which must then change there too.
    m_continut->addWidget(kit::paginaIncarcare(m_continut));
    auto *eroare = new QWidget(m_continut);
    auto *ev = new QVBoxLayout(eroare);
    ev->addStretch(1);
    auto *ei = new QLabel(eroare);
    ei->setPixmap(kit::pixmapPictograma(u"error_outline"_s, QColor(0xEF, 0x9A, 0x9A), 48));
    ei->setAlignment(Qt::AlignCenter);
    ev->addWidget(ei);
    m_eroare = fm_ui::text({}, eroare);
    m_eroare->setObjectName(u"eroareTemplates"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_eroare->setWordWrap(true);
    kit::ton(m_eroare, kit::Ton::eroare);
    ev->addWidget(m_eroare);
    ev->addStretch(2);
    m_continut->addWidget(eroare);
    auto *gol = new QWidget(m_continut);
    auto *gv = new QVBoxLayout(gol);
    gv->addStretch(1);
    auto *gi = new QLabel(gol);
    gi->setPixmap(kit::pixmapPictograma(u"list_alt"_s, QColor(0x9E, 0x9E, 0x9E), 64));
    gi->setAlignment(Qt::AlignCenter);
    gv->addWidget(gi);
    m_textGol = fm_ui::text({}, gol);
    m_textGol->setObjectName(u"textGol"_s);
    m_textGol->setAlignment(Qt::AlignCenter);
    kit::ton(m_textGol, kit::Ton::secundar);
    kit::fontLaMarime(m_textGol, 13);
    gv->addWidget(m_textGol);
    auto *indiciu = fm_ui::text(u"Apasă „Adaugă template\" pentru a crea unul.\nSau apasă ? pentru ghid."_s, gol);
    indiciu->setAlignment(Qt::AlignCenter);
    kit::ton(indiciu, kit::Ton::secundar);
    indiciu->setStyleSheet(u"font-size: 9pt;"_s);
    gv->addWidget(indiciu);
    gv->addStretch(2);
    m_continut->addWidget(gol);

    // Column 0 gets no items, as ButoaneTabel below paints its buttons. Columns 1 to 4 are filled
    // in _buildLista, so a column moved here must move there as well, together with the delegate
    // on column 2 and the widths.
    m_tabel = new QTableWidget(0, 5, m_continut);
    m_tabel->setObjectName(u"tabelTemplates"_s);
    m_tabel->setHorizontalHeaderLabels(
        {u"Acțiuni"_s, u"Denumire"_s, u"Nivel"_s, u"Nr. discipline"_s, u"Modificat"_s});
    m_tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabel->setSelectionMode(QAbstractItemView::NoSelection);
    // The level is a tag in its colour, not a tinted cell.
    m_tabel->setItemDelegateForColumn(2, new kit::DelegatInsigna(m_tabel));
    m_tabel->verticalHeader()->hide();
    m_tabel->verticalHeader()->setDefaultSectionSize(44);
    m_tabel->horizontalHeader()->setFixedHeight(44);
    m_tabel->horizontalHeader()->setStretchLastSection(true);
    m_tabel->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_tabel->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"padding:4px 8px;"_s, AppTheme::primary));
    kit::fontLaMarime(m_tabel->horizontalHeader(), 13, kit::Greutate::bold);
    m_tabel->setColumnWidth(0, 130);
    // The row's buttons are painted: a click, Enter (edit) or the row's menu (the menu key).
    auto *butoane = new kit::ButoaneTabel(
        m_tabel, 0,
        [this](int rand) {
            // m_randuri and the table's rows are changed one after the other, so a row may be
            // asked for that the list doesn't hold; it then gets no buttons.
            if (rand < 0 || rand >= m_randuri.size())
                return QList<kit::ActiuneRand>();
            // The first text of each entry is the key the handler below compares. A key renamed in
            // one place only leaves its button without effect.
            return QList<kit::ActiuneRand>{
                {u"editeaza"_s, u"edit"_s, u"Editează"_s, QColor(0x19, 0x76, 0xD2)},
                {u"duplica"_s, u"content_copy"_s, u"Duplică (creează unul nou cu aceleași discipline)"_s,
                 QColor(0x30, 0x3F, 0x9F)},
                {u"sterge"_s, u"delete"_s, u"Șterge"_s, QColor(0xD3, 0x2F, 0x2F)}};
        },
        false);
    connect(butoane, &kit::ButoaneTabel::apasat, this, [this](int rand, const QString &cheie) {
        if (rand < 0 || rand >= m_randuri.size())
            return;
        // A copy, because m_randuri can be replaced while the coroutine started below is still
        // waiting. The returned Task is dropped; a QCoro coroutine runs on without it.
        const TemplateDisciplineSummary t = m_randuri.at(rand);
        if (cheie == u"editeaza"_s)
            _editeaza(t);
        else if (cheie == u"duplica"_s)
            _duplica(t);
        else if (cheie == u"sterge"_s)
            _confirmaStergere(t);
    });
    // The last column gets no width of its own: setStretchLastSection gives it what the other four
    // leave.
    m_tabel->setColumnWidth(1, 360);
    m_tabel->setColumnWidth(2, 170);
    m_tabel->setColumnWidth(3, 150);
    auto *cadru = new QWidget(m_continut);
    auto *cv = new QVBoxLayout(cadru);
    cv->setContentsMargins(16, 8, 16, 8);
    cv->addWidget(m_tabel);
    m_continut->addWidget(cadru);
    layout->addWidget(m_continut, 1);

    // Comes last because it draws at once through _buildLista and needs the chips, the texts, the
    // table and the four pages. m_filtru is already empty at this point; it is the missing m_lista
    // that lets this first call past the early return.
    _setFiltru(std::nullopt);
}

TemplateManagerScreen::~TemplateManagerScreen() = default;

// Collects the chips in m_chipuri, which _setFiltru walks to mark the selected one. It runs before
// m_continut exists, so code here may reach the pages from a click handler but not directly.
QWidget *TemplateManagerScreen::_buildToolbar()
{
    auto *w = new QWidget(this);
    w->setObjectName(u"toolbar"_s);
    w->setAttribute(Qt::WA_StyledBackground);
    kit::suprafata(w, kit::Suprafata::alb);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(16, 8, 16, 8);
    h->addWidget(kit::etichetaCamp(u"Nivel:"_s, w));
    const std::pair<QString, NivelOptional> chipuri[] = {{u"Toate"_s, std::nullopt},
                                                         {fm_lista::eticheta(NivelFM::primar), NivelFM::primar},
                                                         {fm_lista::eticheta(NivelFM::gim), NivelFM::gim},
                                                         {fm_lista::eticheta(NivelFM::lic), NivelFM::lic}};
    for (const auto &[text, filtru] : chipuri) {
        auto *chip = new QPushButton(text, w);
        // The object name is also the chip's identity: filtru_toate for no filter, otherwise
        // filtru_ followed by the level's nume(). _setFiltru builds the same text to find the
        // selected chip, so both places must change together.
        chip->setObjectName(u"filtru_"_s + (filtru ? NivelFM(*filtru).nume() : u"toate"_s));
        chip->setCheckable(true);
        kit::cipInCuloare(chip, QColor(0xFF1565C0));
        connect(chip, &QPushButton::clicked, this, [this, filtru] {
            if (filtru != m_filtru)
                _setFiltru(filtru);
            else
                _setFiltru(m_filtru); // the chip stays selected
        });
        h->addWidget(chip);
        m_chipuri.append(chip);
    }
    h->addStretch(1);
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă template"_s, w);
    adauga->setObjectName(u"adaugaTemplate"_s);
    kit::varianta(adauga, kit::Varianta::succes);
    connect(adauga, &QPushButton::clicked, this, [this] { _adauga(); });
    h->addWidget(adauga);
    QToolButton *ghid = kit::butonCuPictograma(u"help_outline"_s, QColor(0x51, 0x2D, 0xA8), 24,
                                               u"Ghid: Cum funcționează templates"_s, u"ghid"_s, w);
    connect(ghid, &QToolButton::clicked, this, [this] {
        HelpDialog::show(this, u"assets/help/templates_discipline.md"_s, u"Ghid: Templates discipline"_s);
    });
    h->addWidget(ghid);
    QToolButton *reimprospateaza = kit::butonCuPictograma(u"refresh"_s, QColor(0x42, 0x42, 0x42), 24,
                                                          u"Reîmprospătează"_s, u"reimprospateaza"_s, w);
    // Reads m_filtru at the time of the click, so the list on view is the one invalidated. Nothing
    // is redrawn here; that is left to the watch set in _setFiltru.
    connect(reimprospateaza, &QToolButton::clicked, this, [this] { fmTemplateListaProvider().invalidate(m_filtru); });
    h->addWidget(reimprospateaza);
    return w;
}

void TemplateManagerScreen::_setFiltru(NivelOptional filtru)
{
    // Runs before the early return on purpose of the click: a checkable button toggles itself, so
    // a second click on the selected chip would leave it unchecked. The loop checks it again and
    // unchecks the others.
    for (QPushButton *chip : std::as_const(m_chipuri)) {
        const bool selectat = chip->objectName() == u"filtru_"_s + (filtru ? NivelFM(*filtru).nume() : u"toate"_s);
        chip->setChecked(selectat);
    }
    // With the same filter and a list already held there is nothing to load, and going on would
    // register a second watch.
    if (m_lista && filtru == m_filtru)
        return;
    m_filtru = filtru;
    m_lista = fmTemplateListaProvider().watch(filtru);
    // The captured raw pointer is compared, not followed. A late notice from the list of an
    // earlier filter no longer matches m_lista and is dropped: if gim was chosen and then lic, a
    // gim result arriving afterwards can't overwrite the lic rows.
    m_lista->watch(this, [this, holder = m_lista.get()](const StareAsync<QList<TemplateDisciplineSummary>> &s) {
        if (holder == m_lista.get())
            _buildLista(s);
    });
    // Draws the state the holder has now, without waiting for a notice, so the page of the
    // previous filter doesn't linger.
    _buildLista(m_lista->state());
}

// Turns one state into one page. Loading is tested first, so it wins even if the state also
// carries a value; after that a missing value counts as an error, and an empty list has a page of
// its own.
void TemplateManagerScreen::_buildLista(const StareAsync<QList<TemplateDisciplineSummary>> &s)
{
    if (s.loading) {
        m_continut->setCurrentIndex(0);
        return;
    }
    if (!s.valoare) {
        m_eroare->setText(u"Eroare încărcare templates: "_s + s.eroare.value_or(QString()));
        m_continut->setCurrentIndex(1);
        return;
    }
    const QList<TemplateDisciplineSummary> &lista = *s.valoare;
    if (lista.isEmpty()) {
        m_textGol->setText(m_filtru ? u"Niciun template pentru nivel "_s + fm_lista::eticheta(*m_filtru) + u"."_s
                                    : u"Nu ai creat încă niciun template."_s);
        m_continut->setCurrentIndex(2);
        return;
    }
    // Table row r stands for m_randuri.at(r), which is how the button callbacks find their
    // template. Sorting the table alone would break this match. On the other pages the old list
    // stays, but the table is hidden then.
    m_randuri = lista;
    // Going through zero rows discards the old items first. The table takes ownership of each item
    // given to setItem, so none is deleted here.
    m_tabel->setRowCount(0);
    m_tabel->setRowCount(int(lista.size()));
    for (int r = 0; r < lista.size(); ++r) {
        const TemplateDisciplineSummary &t = lista.at(r);
        auto *nume = new QTableWidgetItem(t.denumire);
        QFont f = nume->font();
        f.setWeight(QFont::DemiBold);
        nume->setFont(f);
        m_tabel->setItem(r, 1, nume);
        const auto [fond, text] = culoriNivelManagerFm(t.nivel);
        auto *nivel = new QTableWidgetItem(fm_lista::eticheta(t.nivel));
        // Text colour and tint travel on the item itself, for the delegate set on column 2.
        nivel->setForeground(QColor(text));
        nivel->setBackground(QColor(fond));
        m_tabel->setItem(r, 2, nivel);
        auto *nr = new QTableWidgetItem(QString::number(t.nrDiscipline));
        // A monospace face at the table's size, the count level with the row's other texts.
        QFont mono(u"monospace"_s);
        mono.setStyleHint(QFont::Monospace);
        nr->setFont(kit::fontLaMarime(mono, 13));
        nr->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_tabel->setItem(r, 3, nr);
        auto *modificat = new QTableWidgetItem(template_fm::textModificat(t.dataModificare));
        modificat->setForeground(QColor(0x75, 0x75, 0x75));
        modificat->setFont(kit::fontLaMarime(m_tabel->font(), 12));
        modificat->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_tabel->setItem(r, 4, modificat);
    }
    m_continut->setCurrentIndex(3);
}

// Invalidates the lists a change may have altered: the one on view and, under a level filter, the
// unfiltered one too, since it spans the levels. With gim selected that means two calls, gim and
// nullopt; with no filter, one.
void TemplateManagerScreen::_listeVechi()
{
    fmTemplateListaProvider().invalidate(m_filtru);
    if (m_filtru)
        fmTemplateListaProvider().invalidate(std::nullopt);
}

void TemplateManagerScreen::_snack(const QString &text, const QColor &culoare)
{
    kit::snack(this, text, culoare, 2000);
}

QCoro::Task<> TemplateManagerScreen::_adauga()
{
    // The screen can be destroyed while the dialog is open. The QPointer then turns null, and
    // m_filtru must not be read any more.
    QPointer<TemplateManagerScreen> self(this);
    auto *d = new TemplateEditorDialog(std::nullopt, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on closing, so d must not be used after this wait; the result code
    // is what remains of it.
    const int r = co_await kit::raspunsDialog(d);
    if (self && r == QDialog::Accepted)
        _listeVechi();
}

// Loads the full template by the row's id before the editor opens; a failed load ends in a message
// instead. sumar is taken by value so that it lives in the coroutine's frame, as its id is needed
// again after the dialog closes.
QCoro::Task<> TemplateManagerScreen::_editeaza(TemplateDisciplineSummary sumar)
{
    QPointer<TemplateManagerScreen> self(this);
    const StareAsync<TemplateDiscipline> t = co_await stareIncarcataFm(fmTemplateObtineProvider().watch(sumar.idTemplate));
    if (!self)
        co_return;
    if (!t.valoare) {
        _snack(u"Eroare încărcare template: "_s + t.eroare.value_or(QString()), kRosuManagerFm);
        co_return;
    }
    auto *d = new TemplateEditorDialog(*t.valoare, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    const int r = co_await kit::raspunsDialog(d);
    if (self && r == QDialog::Accepted) {
        _listeVechi();
        // The full template comes from a provider keyed by id, apart from the lists. Without this
        // call the next edit could open with the contents from before the save.
        fmTemplateObtineProvider().invalidate(sumar.idTemplate);
    }
}

QCoro::Task<> TemplateManagerScreen::_duplica(TemplateDisciplineSummary sumar)
{
    QPointer<TemplateManagerScreen> self(this);
    const StareAsync<TemplateDiscipline> t = co_await stareIncarcataFm(fmTemplateObtineProvider().watch(sumar.idTemplate));
    if (!self)
        co_return;
    if (!t.valoare) {
        _snack(u"Eroare clonare: "_s + t.eroare.value_or(QString()), kRosuManagerFm);
        co_return;
    }
    // A template named Gimnaziu opens as "Gimnaziu (copie)", and the name can still be changed
    // before saving. The source isn't altered, so after acceptance the lists are invalidated but
    // not the full template.
    auto *d = new TemplateEditorDialog(t.valoare->copyWith(t.valoare->denumire + u" (copie)"_s), this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    const int r = co_await kit::raspunsDialog(d);
    if (self && r == QDialog::Accepted)
        _listeVechi();
}

QCoro::Task<> TemplateManagerScreen::_confirmaStergere(TemplateDisciplineSummary sumar)
{
    QPointer<TemplateManagerScreen> self(this);
    QDialog *d = dialogStergereManagerFm(sumar, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    const int r = co_await kit::raspunsDialog(d);
    // Closing the dialog in another way than accepting it counts as a no, and nothing is sent.
    if (!self || r != QDialog::Accepted)
        co_return;
    try {
        // Three outcomes: true gives the green message and invalidates the lists, false gives a
        // red message and leaves them, and an exception is shown with its own text.
        const bool sters = co_await ApiService::instance().fmTemplateSterge(sumar.idTemplate);
        if (!self)
            co_return;
        if (sters) {
            _snack(u"Template șters"_s, kVerdeManagerFm);
            _listeVechi();
        } else {
            // Only a confirmed deletion removes the row.
            _snack(u"Ștergere eșuată"_s, kRosuManagerFm);
        }
    } catch (const std::exception &e) {
        // self is declared outside the try block so that it can be checked here too: the request
        // may fail after the screen is gone, and _snack needs it alive.
        if (self)
            _snack(u"Eroare ștergere: "_s + mesajEroare(e), kRosuManagerFm);
    }
}
