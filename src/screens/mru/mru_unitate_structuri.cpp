/*
 * Lists a unit's structures in a table and edits one at a time in a form dialog. In TabStructuri,
 * incarca fills m_stare from the server, _redeseneaza chooses the visible page and sets the
 * controls, and _randuri turns the filtered structures into table rows. Adding, editing and
 * changing validity all go to the server first and then through incarca again, so rows are not
 * patched locally. StructuraDialog gathers the texts, choices and validity into one request and
 * accepts after it succeeds, which is the result editeaza waits for.
 */
#include "screens/mru/mru_unitate_structuri.h"

#include "core/api_service.h"
#include "core/mru/registru_unitati.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "screens/mru/mru_unitate_ui.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tabel_bife.h"
#include "widgets/tema.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
namespace ru = registru_unitati;

namespace {

const QColor kVerdeStructuri{0x2E, 0x7D, 0x32};

constexpr int kLatimeCodStructuri = 100;
constexpr int kLatimeLocalitateStructuri = 120;
constexpr int kLatimeStatutStructuri = 50;
constexpr int kLatimeModificaStructuri = 50;
constexpr int kLatimeStareStructuri = 50;
// Position of the state cell in a row, counted from 0. It must follow the column order given to
// the table and the cell order in _randuri.
constexpr int kColoanaStareStructuri = 5;

} // namespace

TabStructuri::TabStructuri(int idUnitateSc, QWidget *parent)
    : TabUnitate(parent), m_id(idUnitateSc), m_stiva(new QStackedWidget(this))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_stiva);
    // The stack holds the loading page at 0, the error at 1 and the list at 2.
    m_stiva->addWidget(kit::paginaIncarcare(m_stiva));
    m_eroare = mru_ui::text({}, m_stiva, u"color:#B71C1C;"_s, u"eroareStructuri"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_stiva->addWidget(m_eroare);

    auto *pagina = new QWidget(m_stiva);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);
    auto *unelte = new QHBoxLayout;
    unelte->setSpacing(12);
    m_cauta = new QLineEdit(pagina);
    m_cauta->setObjectName(u"cautaStructura"_s);
    m_cauta->setFixedWidth(280);
    m_cauta->setPlaceholderText(u"Caută structura"_s);
    m_cauta->setClearButtonEnabled(true);
    m_cauta->addAction(mru_ui::icon(u"search"_s), QLineEdit::LeadingPosition);
    // Typing filters the structures already loaded and sends no request. The text is kept in
    // m_stare, so a reload applies the same search again.
    connect(m_cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        _randuri();
    });
    unelte->addWidget(m_cauta);
    m_total = mru_ui::text({}, pagina, u"color:#757575;"_s, u"totalStructuri"_s);
    kit::fontLaMarime(m_total, 12.5);
    m_total->setWordWrap(false);
    unelte->addWidget(m_total);
    unelte->addStretch(1);
    m_adauga = new QPushButton(mru_ui::icon(u"add"_s, Qt::white), u"Adaugă structură"_s, pagina);
    m_adauga->setObjectName(u"adaugaStructura"_s);
    m_adauga->setProperty("role", u"primary"_s);
    connect(m_adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(editeaza(std::nullopt)); });
    unelte->addWidget(m_adauga);
    col->addLayout(unelte);

    m_banda = new QFrame(pagina);
    m_banda->setObjectName(u"bandaInvalida"_s);
    kit::suprafata(m_banda, kit::Suprafata::pagina);
    auto *b = new QVBoxLayout(m_banda);
    b->setContentsMargins(12, 8, 12, 8);
    auto *invalida = mru_ui::text(u"Unitatea este invalidă: structurile ei se pot reactiva după reactivarea unității "
                                  u"(fila „Date unitate”)."_s,
                                  m_banda, u"background:transparent;"_s);
    kit::fontLaMarime(invalida, 12.5);
    b->addWidget(invalida);
    col->addWidget(m_banda);

    m_tabel = new kit::TabelBife({{u"Denumire"_s, 0},
                                  {u"Cod SIIIR"_s, kLatimeCodStructuri},
                                  {u"Localitate"_s, kLatimeLocalitateStructuri},
                                  {u"Statut"_s, kLatimeStatutStructuri},
                                  {QString(), kLatimeModificaStructuri, Qt::AlignHCenter, false, {}, true},
                                  {QString(), kLatimeStareStructuri, Qt::AlignHCenter, false, {}, true}},
                                 pagina);
    m_tabel->setObjectName(u"tabelStructuri"_s);
    m_tabel->setAccessibleName(u"Structuri"_s);
    m_tabel->verticalHeader()->setDefaultSectionSize(40);
    m_tabel->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;font-size:12pt;padding:6px 10px;"_s));
    const auto actiune = [this](int rand, int coloana) {
        // m_afisate has the same order as the table, so the row number indexes it directly; a row
        // past its end is ignored.
        if (rand >= m_afisate.size())
            return;
        // Copied out, because a reload can replace m_afisate while the started coroutine is still
        // waiting.
        const QJsonObject s = m_afisate.at(rand);
        // The state cell asks for the opposite of the present state: "1" requests invalid, any
        // other text requests valid. The other columns lead to the form.
        if (coloana == kColoanaStareStructuri)
            kit::ruleazaFundal(schimbaStarea(s, json::text(s, u"valid") != u"1"));
        else
            kit::ruleazaFundal(editeaza(s));
    };
    connect(m_tabel, &kit::TabelBife::legatura, this, actiune);
    // Opening a row passes column 0, which takes the editing branch.
    connect(m_tabel, &kit::TabelBife::deschide, this, [actiune](int rand) { actiune(rand, 0); });
    col->addWidget(m_tabel, 1);
    m_faraStructuri = mru_ui::text(u"Unitatea nu are structuri."_s, pagina, u"color:#757575;"_s, u"faraStructuri"_s);
    m_faraStructuri->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_faraStructuri->setContentsMargins(0, 40, 0, 0);
    col->addWidget(m_faraStructuri, 1);
    m_stiva->addWidget(pagina);
}

TabStructuri::~TabStructuri() = default;

QList<QJsonObject> TabStructuri::afisate() const
{
    // Filters anew at each call, while m_afisate keeps the list as it was when the table was last
    // filled.
    return ru::cautaStructuri(m_stare.structuri, m_stare.cautare);
}

QCoro::Task<> TabStructuri::incarca()
{
    // A higher number makes the answers of earlier loads outdated, so two quick reloads cannot end
    // with the older data on screen.
    ++m_cerere;
    // State is reset before the redraw so that the loading page appears at once. The previous
    // answer stays in m_stare until a new one replaces it.
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    _redeseneaza();
    // raspunsNou receives references to the members and itself clears incarcare and writes eroare.
    // The request captures the id by value and so does not need the tab.
    QCoro::Task<mru_unitate_ui::Raspuns> raspuns = mru_unitate_ui::raspunsNou(
        this, m_cerere, m_stare.incarcare, m_stare.eroare, [id = m_id] { return ApiService::instance().mruStructuri(id); });
    const mru_unitate_ui::Raspuns r = co_await std::move(raspuns);
    // Either a newer load has taken over or the tab is destroyed, so no member may be touched from
    // here on.
    if (!r.nou)
        co_return;
    // After a failure there is no data: the earlier structures are kept and the redraw below works
    // from the error text.
    if (r.date) {
        m_stare.raspuns = *r.date;
        m_stare.structuri = mru_formular::lista(*r.date, u"structuri"_s);
    }
    _redeseneaza();
}

QCoro::Task<> TabStructuri::editeaza(std::optional<QJsonObject> structura)
{
    QPointer<TabStructuri> eu(this);
    // The whole last answer goes along because the form takes its choice lists from it.
    auto *dialog = new StructuraDialog(m_id, std::move(structura), m_stare.raspuns, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int r = co_await kit::raspunsDialog(dialog);
    // The tab can be destroyed while the form is open, for instance when its unit dialog closes,
    // so it is checked before the reload. A cancelled form reloads nothing.
    if (eu && r == QDialog::Accepted)
        co_await incarca();
}

// The structure is taken by value: the coroutine keeps its own copy across the question and the
// request, whatever happens to the table meanwhile.
QCoro::Task<> TabStructuri::schimbaStarea(QJsonObject structura, bool valid)
{
    QPointer<TabStructuri> eu(this);
    // Making a structure invalid asks first; making it valid again goes straight to the request.
    if (!valid) {
        const QString text = u"„"_s + json::text(structura, u"Denumire").trimmed()
                             + u"” se trece ca invalidă. Nimic nu se șterge: o puteți reactiva oricând."_s;
        const QString titlu = u"Invalidați structura?"_s;
        const QString buton = u"Invalidează"_s;
        const bool da = co_await kit::confirmaActiune(this, titlu, text, buton, true);
        // The tab is checked before m_id is read below, since it may be gone by the time the
        // question is answered.
        if (!eu || !da)
            co_return;
    }
    const int isStructuri = ru::idStructura(structura);
    auto schimbare = ApiService::instance().mruStructuraValid(m_id, isStructuri, valid);
    const std::optional<QString> eroare = co_await mru_ui::esecCerere(std::move(schimbare));
    if (!eu)
        co_return;
    // A refused change leaves the table as it was and shows the server's or the connection's
    // message.
    if (eroare) {
        kit::snack(this, *eroare, mru_ui::kRosu);
        co_return;
    }
    co_await incarca();
}

void TabStructuri::_redeseneaza()
{
    // While loading or after an error the list page is left untouched; incarca calls this again
    // once its answer is in.
    if (!mru_ui::aratFata(m_stiva, m_eroare, m_stare.incarcare, m_stare.eroare))
        return;
    const bool valida = ru::unitateValida(m_stare.raspuns);
    // The search field appears from nine structures up. The count is of all loaded structures, not
    // of the matches, so typing cannot make the field disappear.
    m_cauta->setVisible(m_stare.structuri.size() > 8);
    m_total->setText(QString::number(m_stare.structuri.size()) + u" structuri"_s);
    // An invalid unit takes no new structures, and the banner tells the user why its old ones
    // cannot be reactivated.
    m_adauga->setEnabled(valida);
    m_banda->setVisible(!valida);
    _randuri();
}

void TabStructuri::_randuri()
{
    // Stored before the rows are set, so that a click finds in m_afisate the same order the table
    // shows.
    m_afisate = afisate();
    m_faraStructuri->setVisible(m_afisate.isEmpty());
    m_tabel->setVisible(!m_afisate.isEmpty());
    const bool unitateValida = ru::unitateValida(m_stare.raspuns);
    QList<kit::RandBife> randuri;
    randuri.reserve(m_afisate.size());
    for (const QJsonObject &s : std::as_const(m_afisate)) {
        // Any text other than "1" counts as invalid.
        const bool valida = json::text(s, u"valid") == u"1";
        QString nume = json::text(s, u"Denumire").trimmed();
        if (!valida)
            nume += u"  (invalidă)"_s;
        const QString localitate = json::text(s, u"Localitate").trimmed();
        kit::CelulaBife stare{valida ? u"Invalidează"_s : u"Reactivează"_s};
        stare.culoare = valida ? mru_ui::kRosu : kVerdeStructuri;
        stare.icoana = valida ? u"block"_s : u"restore"_s;
        kit::CelulaBife modifica{u"Modifică"_s};
        modifica.tooltip = u"Modifică"_s;
        modifica.icoana = u"edit"_s;
        // A structure comes back only after its unit.
        stare.blocata = !valida && !unitateValida;
        // The tooltip explains a blocked cell: an invalid structure of an invalid unit says to
        // reactivate the unit first. A valid structure can still be made invalid in either case.
        stare.tooltip = valida ? u"Invalidează structura"_s
                               : (unitateValida ? u"Reactivează structura"_s : u"Reactivați întâi unitatea"_s);
        kit::RandBife r;
        r.id = ru::idStructura(s);
        // Six cells for the six columns, in the same order; stare must stay at index
        // kColoanaStareStructuri for clicks to reach schimbaStarea.
        r.celule = {{nume, false, false, false, nume},
                    {json::text(s, u"Cod_siiir")},
                    {localitate, false, false, false, localitate},
                    {ru::numeDin(m_stare.raspuns, s.value(u"Statut"_s))},
                    modifica,
                    stare};
        if (!valida)
            r.culoareText = QColor(0x9E, 0x9E, 0x9E);
        randuri.append(std::move(r));
    }
    m_tabel->setRanduri(std::move(randuri));
}

// Builds the form for an existing structure or, given nullopt, for a new one, whose id is then 0.
// The answer is read only here, for the choice lists, and is not kept.
StructuraDialog::StructuraDialog(int idUnitateSc, std::optional<QJsonObject> structura, const QJsonObject &raspuns,
                                 QWidget *parent)
    : QDialog(parent), m_id(idUnitateSc), m_isStructuri(structura ? ru::idStructura(*structura) : 0)
{
    setObjectName(u"structuraDialog"_s);
    const QString titlu = structura ? u"Modifică structura"_s : u"Structură nouă"_s;
    setWindowTitle(titlu);
    const QJsonObject s = structura.value_or(QJsonObject{});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(24, 20, 24, 16);
    l->addWidget(mru_ui::text(titlu, this, u"font-size:18px;font-weight:bold;"_s, u"titlu"_s));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_formular = new QWidget(scroll);
    m_formular->setFixedWidth(560);
    auto *f = new QVBoxLayout(m_formular);
    f->setContentsMargins(0, 6, 0, 0);
    f->setSpacing(0);
    const QStringList &chei = ru::cheiStructura();
    // Labels and checks are matched by position to ru::cheiStructura, so both lists need the same
    // order, and there must be an entry here for each key. Index 0 is the code and index 1 the
    // name.
    const QList<std::pair<QString, mru_formular::OptiuniCamp>> optiuni{
        {u"Cod SIIIR"_s, {.obligatoriu = true, .cifre = true}},
        {u"Denumire"_s, {.obligatoriu = true, .linii = 2}},
        {u"Localitate"_s, {}},
        {u"Localitate superioară"_s, {}},
        {u"Strada"_s, {}},
        {u"Număr"_s, {}},
    };
    for (qsizetype i = 0; i < chei.size(); ++i) {
        mru_formular::Camp *c = mru_formular::camp(optiuni.at(i).first, m_formular, optiuni.at(i).second);
        c->setObjectName(u"camp_"_s + chei.at(i));
        c->setText(ru::textIncarcat(s.value(chei.at(i))));
        m_c.append(c);
    }
    const auto alaturi = [](QWidget *a, int sa, QWidget *b, int sb) { return mru_unitate_ui::alaturi({{a, sa}, {b, sb}}); };
    // The name is shown above the code, but m_c keeps the order of the keys, on which camp() and
    // salveaza depend.
    f->addWidget(m_c.at(1));
    f->addWidget(m_c.at(0));
    f->addLayout(alaturi(m_c.at(2), 1, m_c.at(3), 1));
    // The street gets three parts of the width and the number one.
    f->addLayout(alaturi(m_c.at(4), 3, m_c.at(5), 1));
    QList<mru_formular::Alegere *> alegeri;
    // m_lk has four slots and the layout below takes four choices, so kListeStructura must have
    // exactly four entries.
    for (std::size_t i = 0; i < ru::kListeStructura.size(); ++i) {
        const ru::ListaStructura &ls = ru::kListeStructura.at(i);
        // An existing structure starts from its stored ids; a new one starts with nothing chosen.
        m_lk.at(i) = structura ? ru::idAles(s.value(QString::fromUtf16(ls.cheie))) : std::nullopt;
        // The callback below holds this pointer and its own copy of i, so each choice writes to
        // its own slot and does nothing once the dialog is gone.
        QPointer<StructuraDialog> eu(this);
        mru_formular::Alegere *a = mru_formular::alegere(
            QString::fromUtf16(ls.eticheta), m_lk.at(i), mru_formular::lista(raspuns, QString::fromUtf16(ls.lista)),
            [eu, i](int id) {
                if (eu)
                    eu->m_lk.at(i) = id;
            },
            m_formular);
        a->setObjectName(u"alegere_"_s + QString::fromUtf16(ls.cheie));
        alegeri.append(a);
    }
    f->addLayout(alaturi(alegeri.at(0), 1, alegeri.at(1), 1));
    f->addLayout(alaturi(alegeri.at(2), 1, alegeri.at(3), 1));
    m_valid = structura ? json::text(s, u"valid") == u"1" : true;
    auto *bifa = new QCheckBox(u"Structură validă"_s, m_formular);
    bifa->setObjectName(u"structuraValida"_s);
    bifa->setChecked(m_valid);
    connect(bifa, &QCheckBox::toggled, this, [this](bool b) { m_valid = b; });
    f->addWidget(bifa);
    m_eroare = mru_ui::text({}, m_formular, u"color:#B71C1C;"_s, u"eroareStructura"_s);
    m_eroare->hide();
    f->addWidget(m_eroare);
    scroll->setWidget(m_formular);
    // The form is fixed at 560 pixels, which leaves 20 beside it for the vertical scroll bar.
    scroll->setMinimumWidth(580);
    // The form's own height plus 8, up to 520: a form of 400 asks for 408, while one of 700 asks
    // for 520 and scrolls.
    scroll->setMinimumHeight(std::min(m_formular->sizeHint().height() + 8, 520));
    l->addWidget(scroll, 1);
    l->addSpacing(8);

    const kit::SubsolRenunta rb = kit::subsolRenunta(this);
    QDialogButtonBox *butoane = rb.subsol;
    m_renunta = rb.renunta;
    m_salveaza = new QPushButton(u"Salvează"_s, this);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setProperty("role", u"primary"_s);
    m_salveaza->setAutoDefault(false);
    // Keeps the present width, so the button does not shrink when _stareButoane replaces its text
    // with the ring.
    m_salveaza->setMinimumWidth(m_salveaza->sizeHint().width());
    m_inel = new kit::InelProgres(16, Qt::white, m_salveaza);
    m_inel->hide();
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(salveaza()); });
    butoane->addButton(m_salveaza, QDialogButtonBox::AcceptRole);
    l->addWidget(butoane);
    // Attached last, when the fields exist and already hold their loaded values.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(m_salveaza);
}

StructuraDialog::~StructuraDialog() = default;

mru_formular::Camp *StructuraDialog::camp(const QString &cheie) const
{
    // A key's position is also its field's position in m_c; an unknown key gives nullptr.
    const qsizetype i = ru::cheiStructura().indexOf(cheie);
    return i < 0 ? nullptr : m_c.at(i);
}

void StructuraDialog::_stareButoane()
{
    m_renunta->setEnabled(!m_ocupat);
    m_salveaza->setEnabled(!m_ocupat);
    m_salveaza->setText(m_ocupat ? QString() : u"Salvează"_s);
    // Centres the 16 pixel ring: in a button of 100 by 32 it lands at (42, 8). It is computed at
    // each change because layout can resize the button.
    m_inel->move((m_salveaza->width() - 16) / 2, (m_salveaza->height() - 16) / 2);
    m_inel->setVisible(m_ocupat);
}

QCoro::Task<> StructuraDialog::salveaza()
{
    QPointer<StructuraDialog> eu(this);
    // A second press during a save ends here, as does a form that fails its checks.
    if (m_ocupat || !mru_formular::valideaza(m_formular))
        co_return;
    // Set before the first suspension, so that another call made while waiting already sees it.
    m_ocupat = true;
    m_eroare->hide();
    _stareButoane();
    QStringList texte;
    // Texts go out in the order of the keys, not in the order shown on screen.
    for (const mru_formular::Camp *c : m_c)
        texte.append(c->text());
    json::PerechiOrdonate corp = ru::corpStructura(m_id, m_isStructuri, texte, m_lk, m_valid);
    // The exception is kept rather than handled in the catch, so that success and failure both
    // pass the check for a destroyed dialog first.
    std::exception_ptr eroare;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        co_await ApiService::instance().mruStructuraSalveaza(std::move(corp));
    } catch (...) {
        eroare = std::current_exception();
    }
    if (!eu)
        co_return;
    if (!eroare) {
        // Ends the wait in editeaza, which then reloads. m_ocupat stays true, so the closing
        // dialog cannot send a second save.
        accept();
        co_return;
    }
    // After a failure the buttons work again and the fields keep what was typed, so the user can
    // correct it and retry.
    m_ocupat = false;
    _stareButoane();
    m_eroare->setText(mru_ui::mesajExceptie(eroare));
    m_eroare->show();
}
