/*
 * Lists the pupils with their remarks and edits a pupil's remark and own specialisation in a
 * dialog. `MentiuniTab` supplies the read, header and rows to the `TabListaElevi` frame, which
 * loads, draws and saves. The specialisations are read along with the pupils and kept by the tab,
 * then copied into each `DialogMentiune` and from there into its `DialogSpecializare` picker. In
 * the edit dialog the text, `m_idSpec` and `m_numeSpec` are the state, and `_actualizeaza` derives
 * the look of the box, the marker chips and the cancel button from them after each change.
 */
#include "screens/diriginte/mentiuni_tab.h"

#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "widgets/flow_layout.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kMovMentiuni{0x7B, 0x1F, 0xA2};
const QColor kAlbastruGriMentiuni{0x54, 0x6E, 0x7A};
const QColor kIndigoMentiuni{0x30, 0x3F, 0x9F};
const QColor kTealMentiuni{0x00, 0x79, 0x6B};

// A marker other than the two tested here is shown in red, so a new one in `diriginte::marcaje()`
// gets a colour without a change here.
QColor culoareMarcaj(const QString &marcaj)
{
    if (marcaj == diriginte::kMarcajAmanat)
        return kMovMentiuni;
    if (marcaj == diriginte::kMarcajTransferat)
        return kAlbastruGriMentiuni;
    return diriginte_ui::kRosu;
}

// Gives the colour as "#AARRGGBB", a form Qt style sheets accept: `kMovMentiuni` with `alfa` 40
// becomes "#287b1fa2", since 40 is 0x28.
QString tenta(const QColor &c, int alfa)
{
    QColor t = c;
    t.setAlpha(alfa);
    return t.name(QColor::HexArgb);
}

// Keeps the length and order of the array; an element that is not an object becomes an empty
// object instead of being skipped.
QList<QJsonObject> obiecteMentiuni(const QJsonArray &lista)
{
    QList<QJsonObject> out;
    for (const QJsonValue &v : lista)
        out.append(v.toObject());
    return out;
}

} // namespace

// ---- the picker

DialogSpecializare::DialogSpecializare(QList<QJsonObject> specializari, QWidget *parent)
    : QDialog(parent), m_specializari(std::move(specializari))
{
    setObjectName(u"dialogSpecializare"_s);
    setWindowTitle(u"Specializare / calificare"_s);
    setMinimumWidth(420);
    auto *root = new QVBoxLayout(this);
    root->addWidget(diriginte_ui::titluDialog(u"Specializare / calificare"_s, this, 16));
    m_cautare = new QLineEdit(this);
    m_cautare->setObjectName(u"cautare"_s);
    m_cautare->setPlaceholderText(u"Caută..."_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, QColor(0x61, 0x61, 0x61), 16), QLineEdit::LeadingPosition);
    // The list is filtered again at each keystroke, over data already in memory.
    connect(m_cautare, &QLineEdit::textChanged, this, &DialogSpecializare::_deseneaza);
    root->addWidget(m_cautare);
    auto *fara = new QPushButton(kit::pictograma(u"close"_s, diriginte_ui::kRosu, 16), u"— fără / ca a clasei —"_s, this);
    fara->setObjectName(u"faraSpecializare"_s);
    fara->setFlat(true);
    fara->setStyleSheet(u"text-align:left;"_s);
    // The id 0 means "no specialisation of its own" and still counts as a choice, because the
    // dialog is accepted. Closing the picker is different: it leaves the pupil's current
    // specialisation alone.
    connect(fara, &QPushButton::clicked, this, [this] { _alege(QJsonObject{{u"id"_s, 0}}); });
    root->addWidget(fara);
    auto *linie = new QFrame(this);
    linie->setFrameShape(QFrame::HLine);
    root->addWidget(linie);
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaSpecializari"_s);
    m_lista->setAccessibleName(u"Specializări"_s);
    m_lista->setMinimumHeight(240);
    // The row number refers to the filtered rows in `m_afisate`, not to the full list. Indexing
    // `m_specializari` would pick the wrong entry as soon as a search is active.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        if (rand >= 0 && rand < m_afisate.size())
            _alege(m_afisate.at(rand));
    });
    root->addWidget(m_lista, 1);
    m_notaPrimele = new QLabel(this);
    m_notaPrimele->setObjectName(u"notaPrimele"_s);
    kit::ton(m_notaPrimele, kit::Ton::secundar);
    root->addWidget(m_notaPrimele);
    // The first drawing has to wait until the list and the note exist, because `_deseneaza` uses
    // both.
    _deseneaza();
    m_cautare->setFocus();
}

// Goes through the search field, whose change signal redraws the list, so it takes the same path
// as typing.
void DialogSpecializare::cauta(const QString &text)
{
    m_cautare->setText(text);
}

// The choice is stored before `accept`, since the code waiting for the dialog reads `ales()` once
// it has finished.
void DialogSpecializare::_alege(const QJsonObject &ales)
{
    m_ales = ales;
    accept();
}

// Tells two empty cases apart: no specialisations at all, reported as a list that could not be
// loaded, and a search that matches none of them, reported as no result.
void DialogSpecializare::_deseneaza()
{
    if (m_specializari.isEmpty()) {
        // The old rows must go too, or a row number could still lead to an entry no longer on
        // screen.
        m_afisate.clear();
        m_lista->setRanduri({});
        m_lista->arataRanduri(u"Nu s-a putut încărca lista de specializări."_s);
        m_notaPrimele->hide();
        return;
    }
    const diriginte::ListaSpecializari afisate = diriginte::specializariAfisate(m_specializari, m_cautare->text());
    // Replaced together with the rows below, so that row i of the list stays entry i here.
    m_afisate = afisate.randuri;
    QList<kit::RandCard> randuri;
    randuri.reserve(m_afisate.size());
    for (const QJsonObject &s : std::as_const(m_afisate)) {
        kit::RandCard r;
        r.id = s.value(u"id"_s).toVariant();
        r.titlu = json::text(s, u"nume");
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri(u"Niciun rezultat."_s);
    // The filter decides whether the note appears. The figure in its text is the size of the full
    // list, not the number of matches.
    m_notaPrimele->setVisible(afisate.notaPrimele);
    m_notaPrimele->setText(u"Se afișează primele 10 — caută pentru a filtra (din "_s
                           + QString::number(m_specializari.size()) + u")."_s);
}

// ---- the edit dialog

DialogMentiune::DialogMentiune(const QJsonObject &elev, QList<QJsonObject> specializari, QWidget *parent)
    : QDialog(parent), m_specializari(std::move(specializari)),
      m_idSpec(diriginte::idSpecializare(elev.value(u"id_catalog_spec_calif"_s))),
      m_numeSpec(json::text(elev, u"spec_nume"))
{
    // Starts from the pupil's saved remark and specialisation. The widgets are built first and
    // brought in line with that state by one `_actualizeaza` near the end.
    setObjectName(u"dialogMentiune"_s);
    const QString nume = json::text(elev, u"nume");
    setWindowTitle(u"Mențiuni — "_s + nume);
    setMinimumWidth(520);
    auto *root = new QVBoxLayout(this);
    root->addWidget(diriginte_ui::titluDialog(u"Mențiuni — "_s + nume, this, 16));

    m_text = new QPlainTextEdit(json::text(elev, u"mentiuni"), this);
    m_text->setObjectName(u"textMentiune"_s);
    m_text->setPlaceholderText(u"Scrieți mențiunea (scutiri, transferări etc.)"_s);
    // Limits the field to about four lines, with 14 pixels over for the frame and margins: a line
    // spacing of 20 gives 20 * 4 + 14 = 94. Longer text scrolls.
    m_text->setMaximumHeight(m_text->fontMetrics().lineSpacing() * 4 + 14);
    // Connected after the text was given to the constructor. An earlier signal would run
    // `_actualizeaza` while the box and the buttons are still null.
    connect(m_text, &QPlainTextEdit::textChanged, this, &DialogMentiune::_actualizeaza);
    root->addWidget(m_text);

    root->addWidget(new QLabel(u"Specializare / calificare individuală (opțional):"_s, this));
    auto *cutie = new QFrame(this);
    cutie->setObjectName(u"cutieSpecializare"_s);
    cutie->setStyleSheet(u"#cutieSpecializare{border:1px solid #BDBDBD;border-radius:6px;}"_s);
    auto *cl = new QHBoxLayout(cutie);
    cl->setContentsMargins(6, 2, 6, 2);
    m_caseta = new QPushButton(kit::pictograma(u"work"_s, kTealMentiuni, 16), QString(), cutie);
    m_caseta->setObjectName(u"casetaSpecializare"_s);
    m_caseta->setFlat(true);
    m_caseta->setStyleSheet(u"text-align:left;"_s);
    connect(m_caseta, &QPushButton::clicked, this, &DialogMentiune::alegeSpecializare);
    cl->addWidget(m_caseta, 1);
    m_sterge = new QToolButton(cutie);
    m_sterge->setObjectName(u"stergeSpecializare"_s);
    m_sterge->setIcon(kit::pictograma(u"close"_s, diriginte_ui::kRosu, 16));
    m_sterge->setAutoRaise(true);
    m_sterge->setToolTip(u"Fără specializare individuală"_s);
    // The id and the name are cleared together: the id tells whether there is a specialisation and
    // the name is what the box shows, so one without the other would contradict it.
    connect(m_sterge, &QToolButton::clicked, this, [this] {
        m_idSpec.reset();
        m_numeSpec.clear();
        _actualizeaza();
    });
    cl->addWidget(m_sterge);
    m_sageata = new QLabel(cutie);
    m_sageata->setObjectName(u"sageataSpecializare"_s);
    m_sageata->setPixmap(kit::pixmapPictograma(u"arrow_drop_down"_s, QColor(0x75, 0x75, 0x75), 24));
    cl->addWidget(m_sageata);
    root->addWidget(cutie);

    root->addWidget(new QLabel(u"Marcaje care FORȚEAZĂ situația școlară:"_s, this));
    // The legend and the chips further down run over the same list, so a marker added there
    // appears in both, in the same colour.
    for (const diriginte::Marcaj &m : diriginte::marcaje()) {
        auto *rand = new QHBoxLayout;
        auto *tag = new QLabel(m.cuvant, this);
        kit::insignaInCuloare(tag, QColor(culoareMarcaj(m.marcaj)));
        rand->addWidget(tag);
        auto *explicatie = new QLabel(m.explicatie, this);
        explicatie->setTextFormat(Qt::PlainText);
        rand->addWidget(explicatie, 1);
        root->addLayout(rand);
    }
    root->addWidget(new QLabel(u"Alege UN singur marcaj (sau niciunul). Se pune la final:"_s, this));
    // Side by side, wrapping when the sheet is narrow.
    auto *randChipuri = new QWidget(this);
    auto *chipuri = new kit::FlowLayout(randChipuri, 6);
    chipuri->setContentsMargins(0, 0, 0, 0);
    for (const diriginte::Marcaj &m : diriginte::marcaje()) {
        auto *chip = new QPushButton(m.cuvant + u" ("_s + m.marcaj + u')', randChipuri);
        chip->setObjectName(u"chipMarcaj"_s);
        chip->setProperty("marcaj", m.marcaj);
        QFont f = chip->font();
        f.setPointSize(11);
        chip->setFont(f);
        // The marker is copied into the handler because `m` ends with the loop. The new text is
        // worked out from what the field holds at the moment of the click, so anything typed since
        // the dialog opened is taken into account.
        connect(chip, &QPushButton::clicked, this, [this, marcaj = m.marcaj] {
            setText(diriginte::comutaMarcaj(text(), marcaj));
        });
        chipuri->addWidget(chip);
        // Kept with its marker so that `_actualizeaza` can restyle each chip when the text
        // changes.
        m_chipuri.append({m.marcaj, chip});
    }
    root->addWidget(randChipuri);
    m_anuleazaFortarea = new QPushButton(kit::pictograma(u"cancel"_s, diriginte_ui::kRosu, 16),
                                         u"Anulează forțarea situației"_s, this);
    m_anuleazaFortarea->setObjectName(u"anuleazaFortarea"_s);
    m_anuleazaFortarea->setFlat(true);
    kit::ton(m_anuleazaFortarea, kit::Ton::eroare);
    // Replaces the text with what `scoateMarcaj` returns for it. The button is visible only while
    // `marcajDin` finds a marker.
    connect(m_anuleazaFortarea, &QPushButton::clicked, this, [this] { setText(diriginte::scoateMarcaj(text())); });
    root->addWidget(m_anuleazaFortarea, 0, Qt::AlignLeft);
    auto *scutit = new QLabel(u"Cuvântul „SCUTIT\" în text suprimă regula de amânare la o disciplină."_s, this);
    scutit->setWordWrap(true);
    kit::suprafata(scutit, kit::Suprafata::avertisment);
    scutit->setStyleSheet(u"padding:8px;"_s);
    root->addWidget(scutit);

    QDialogButtonBox *butoane = kit::subsolDialog(this, root);
    QPushButton *anuleaza = kit::butonSubsol(butoane, u"Anulează"_s, QDialogButtonBox::RejectRole, u"anuleaza"_s);
    // The footer buttons are wired one by one to `reject` and `accept`; the answer that
    // `editeazaCu` waits for comes from these.
    connect(anuleaza, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *salveaza = kit::butonSubsol(butoane, u"Salvează"_s, QDialogButtonBox::AcceptRole, u"salveaza"_s);
    salveaza->setDefault(false);
    kit::varianta(salveaza, kit::Varianta::plin);
    connect(salveaza, &QPushButton::clicked, this, &QDialog::accept);
    // Runs once all the widgets it touches exist, and sets their first look.
    _actualizeaza();
    // The text and the chosen specialisation are the edits; Esc on a changed one asks first.
    const QString textInitial = text();
    // Both starting values are taken from the dialog, not from the pupil's JSON. The field
    // normalises line ends, so a saved "a\r\nb" reads back as "a\nb" and would otherwise count as
    // an edit nobody made.
    const std::optional<int> specInitiala = m_idSpec;
    // Compares the current state with the start instead of noting that something was touched, so
    // typing a word and deleting it again leaves the form unchanged.
    auto *garda = new kit::GardaModificari(
        this, [this, textInitial, specInitiala] { return text() != textInitial || m_idSpec != specInitiala; });
    garda->setButonSalvare(salveaza);
    m_text->setFocus();
}

QString DialogMentiune::text() const
{
    return m_text->toPlainText();
}

// `setPlainText` puts the cursor back at the start, so it is moved to the end, where the marker
// goes and typing can continue.
void DialogMentiune::setText(const QString &text)
{
    m_text->setPlainText(text);
    m_text->moveCursor(QTextCursor::End);
    _actualizeaza();
}

// Takes the picker's three outcomes: no value means it was cancelled and nothing changes, id 0
// clears the specialisation, and another id replaces both the id and the name.
void DialogMentiune::aplicaSpecializare(const std::optional<QJsonObject> &ales)
{
    if (!ales)
        return;
    const int id = json::looseInt(ales->value(u"id"_s), 0);
    if (id == 0) {
        m_idSpec.reset();
        m_numeSpec.clear();
    } else {
        m_idSpec = id;
        m_numeSpec = json::text(*ales, u"nume");
    }
    _actualizeaza();
}

// Runs the picker without blocking the click. The dialog is passed as a guarded pointer parameter,
// so the coroutine's frame owns it, and exceptions end here because no one awaits the result.
void DialogMentiune::alegeSpecializare()
{
    [](QPointer<DialogMentiune> self) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->_pickSpecializare();
        } catch (...) {
        }
    }(this);
}

QCoro::Task<> DialogMentiune::_pickSpecializare()
{
    QPointer<DialogMentiune> self(this);
    // The picker works on its own copy of the list and is a child of this dialog, so it is deleted
    // along with it. That is why both pointers are tested after the wait.
    QPointer<DialogSpecializare> picker = new DialogSpecializare(m_specializari, this);
    const int raspuns = co_await kit::raspunsDialog(picker);
    if (!self || !picker)
        co_return;
    // Read before the picker is let go. Only an accepted picker yields a value; otherwise
    // `aplicaSpecializare` gets none and returns at once.
    const std::optional<QJsonObject> ales = raspuns == QDialog::Accepted ? std::optional(picker->ales()) : std::nullopt;
    picker->deleteLater();
    aplicaSpecializare(ales);
}

void DialogMentiune::_actualizeaza()
{
    // An id below 1 is treated like a missing one, so a 0 saved for the pupil also reads as "same
    // as the class".
    const bool faraSpec = !m_idSpec || *m_idSpec < 1;
    m_caseta->setText(faraSpec || m_numeSpec.isEmpty() ? u"— ca a clasei (fără specializare individuală) —"_s : m_numeSpec);
    m_caseta->setStyleSheet(faraSpec ? u"text-align:left;color:grey;"_s : u"text-align:left;"_s);
    // The clear button and the arrow take turns at the end of the box: the first shows with a
    // specialisation set, the second without.
    m_sterge->setVisible(!faraSpec);
    m_sageata->setVisible(faraSpec);
    const std::optional<QString> marcaj = diriginte::marcajDin(text());
    for (const auto &[m, chip] : std::as_const(m_chipuri)) {
        // An empty optional equals no string, so without a marker in the text every chip is drawn
        // as not selected.
        const bool selectat = marcaj == m;
        const QColor c = culoareMarcaj(m);
        chip->setProperty("selectat", selectat);
        // The selected chip has the full colour with white text. The others have the same colour
        // at alpha 40 of 255, about 16 %, with a darker shade of it for the text so that it stays
        // readable.
        chip->setStyleSheet(selectat ? u"QPushButton{background:%1;color:white;font-weight:bold;border-radius:12px;padding:4px 10px;}"_s.arg(c.name())
                                     : u"QPushButton{background:%1;color:%2;border-radius:12px;padding:4px 10px;}"_s.arg(tenta(c, 40), c.darker(150).name()));
    }
    m_anuleazaFortarea->setVisible(marcaj.has_value());
}

// ---- the tab

MentiuniTab::MentiuniTab(QWidget *parent) : TabListaElevi(parent)
{
    setObjectName(u"mentiuniTab"_s);
    pictogramaEroare(u"error"_s, diriginte_ui::kPortocaliu, 48);
    // The load starts inside this call and reaches the virtual `_citeste`, so it belongs in this
    // constructor: during the base constructor that function is still pure virtual. The error icon
    // is set first, in case the load fails.
    reincarca();
}

// Reads the pupils first; if that fails, the exception goes up to `citesteCurent` and the error
// page appears. The specialisations come second and are optional, but the list is drawn only after
// that read has ended as well.
QCoro::Task<QList<QJsonObject>> MentiuniTab::_citeste()
{
    QPointer<MentiuniTab> self(this);
    // The shared pointer in the coroutine's frame keeps the service alive across both reads, even
    // if the tab is closed in between.
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    const QJsonArray elevi = co_await api->getMentiuni();
    // The specialisations are kept after the first good read and not asked for again. If that read
    // failed or came back empty, the next reload tries once more.
    if (self && m_specializari.isEmpty()) {
        // A failure here is silent: the picker says the list could not be loaded.
        try {
            const QJsonArray specializari = co_await api->getSpecCalif();
            // Tested again because the tab can be deleted during this second wait too.
            if (self)
                m_specializari = obiecteMentiuni(specializari);
        } catch (...) {
        }
    }
    // Built from a local value, so it works without the tab; `citesteCurent` then drops the result
    // if the tab is gone.
    co_return obiecteMentiuni(elevi);
}

// The exception is ignored on purpose of this override: every failed read shows this one text
// instead of the failure's own.
QString MentiuniTab::_textEroare(const std::exception &) const
{
    return u"Nu s-au putut încărca mențiunile. Verificați conexiunea."_s;
}

QWidget *MentiuniTab::_antet(QWidget *parent)
{
    auto *nota = new QFrame(parent);
    nota->setObjectName(u"notaMentiuni"_s);
    kit::suprafata(nota, kit::Suprafata::avertisment);
    auto *l = new QHBoxLayout(nota);
    l->setContentsMargins(12, 8, 8, 8);
    auto *icon = new QLabel(nota);
    icon->setPixmap(kit::pixmapPictograma(u"info"_s, diriginte_ui::kPortocaliu, 22));
    l->addWidget(icon, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    auto *titlu = new QLabel(u"Mențiuni elevi — scutiri, transferări, situații speciale"_s, nota);
    titlu->setStyleSheet(u"font-weight:600;"_s);
    texte->addWidget(titlu);
    auto *atentie = new QLabel(u"Atenție: anumite terminații schimbă AUTOMAT situația elevului în catalog. Folosiți "
                               u"butoanele din dialog pentru a le aplica corect."_s, nota);
    atentie->setWordWrap(true);
    // Dark brown on the amber note.
    atentie->setStyleSheet(u"font-size:11pt;color:#5D4037;"_s);
    texte->addWidget(atentie);
    l->addLayout(texte, 1);
    QToolButton *refresh = diriginte_ui::butonReincarca(nota);
    // Connected to the tab itself, which outlives the note: the note is thrown away and made again
    // at each redraw.
    connect(refresh, &QToolButton::clicked, this, &MentiuniTab::reincarca);
    l->addWidget(refresh, 0, Qt::AlignTop);
    return nota;
}

kit::RandCard MentiuniTab::_rand(const QJsonObject &elev) const
{
    const QString mentiune = json::text(elev, u"mentiuni");
    // A remark made only of spaces or line breaks counts as none, which decides the icon, its
    // colour and the first line alike.
    const bool are = !mentiune.trimmed().isEmpty();
    // No lines are passed in, so the row has no subtitle, and the ones added below can set their
    // own colour and size. The remark is put on a single run of text first: "a\n  b" becomes "a
    // b", so its line breaks do not use up the two lines allowed.
    kit::RandCard r = diriginte_ui::randElev(are ? u"sticky_note_2"_s : u"note_add"_s,
                                             are ? kIndigoMentiuni : QColor(0x9E, 0x9E, 0x9E), json::text(elev, u"nume"),
                                             elev, {});
    // The remark on at most two lines, cut with "…"; then the pupil's own specialisation in teal.
    if (are)
        r.linii.append({mentiune.simplified(), QColor(0x21, 0x21, 0x21), false, 0, 2});
    else
        r.linii.append({u"Fără mențiuni"_s, QColor(Qt::gray)});
    // Shown only when the pupil has a specialisation name of their own; a blank one adds no line.
    if (const QString spec = json::text(elev, u"spec_nume"); !spec.trimmed().isEmpty())
        r.linii.append({spec.trimmed(), QColor(0x00, 0x79, 0x6B), false, 11, 1, QFont::DemiBold, u"work"_s});
    return r;
}

void MentiuniTab::editeaza(const QJsonObject &elev)
{
    // The dialog gets the list as it stands now, so a reload that ends while it is open does not
    // change what its picker offers. If the list is still empty, the picker says so and the remark
    // can be edited all the same.
    auto *dialog = new DialogMentiune(elev, m_specializari, this);
    const QJsonValue id = elev.value(u"id_elevi_siiir"_s);
    // The raw `dialog` pointer can be captured because `_editeazaCu` calls this function only
    // after checking that the dialog still exists, and before deleting it. The id is kept as the
    // JSON value received, so it goes into the body without a change of type here.
    editeazaCu(dialog, [dialog, id] { return diriginte::corpMentiune(id, dialog->text(), dialog->idSpecializare()); },
               [](json::PerechiOrdonate corp) { return cadreApiProvider()->saveMentiune(std::move(corp)); });
}
