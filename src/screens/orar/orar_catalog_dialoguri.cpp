/*
 * Three dialogs of the timetable screen: one keeps a list of activities with a form under it, one
 * shows teachers with their colours, and one edits the first page of a class's catalogue. The
 * activities dialog keeps its state in members and paints it all in _deseneaza. Its saves and
 * deletes run through _scrie, which holds the busy flag until the server call and the list reload
 * after it have ended. The teachers dialog asks its caller for colours through callbacks, and the
 * first page dialog writes each change straight into its own copy of the record.
 */
#include "screens/orar/orar_catalog_dialoguri.h"

#include "foundation/api_errors.h"
#include "core/api_service.h"
#include "foundation/json_util.h"
#include "core/orar/orar_logic.h"
#include "core/valori_tastate.h"
#include "screens/orar/orar_dialoguri.h"
#include "widgets/linie_separare.h"
#include "widgets/dialog_simplu.h"
#include "widgets/garda_modificari.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/text_simplu.h"
#include "widgets/verificare_camp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orar_ui {
namespace {

// The layout moves the field into the returned wrapper, so hiding the wrapper hides label and
// field together. The activities dialog relies on this when it shows or hides m_randPaleta.
QWidget *campCuEticheta(const QString &eticheta, QWidget *camp, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(kit::textSimplu(eticheta, w, u"color:#616161;font-size:9pt;"_s));
    v->addWidget(camp);
    return w;
}

} // namespace

// ---- activities

DialogActivitati::DialogActivitati(int idAnScolar, QList<QJsonObject> claseOferite, QWidget *parent)
    : QDialog(parent), m_idAn(idAnScolar), m_clase(std::move(claseOferite))
{
    setObjectName(u"dialogActivitati"_s);
    setWindowTitle(u"Activități în normă (în afara catalogului)"_s);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kit::titluInDialog(windowTitle(), this));
    QVBoxLayout *c = corpDerulant(this, l, 640);
    c->addWidget(kit::textSimplu(
        u"Ore din norma cadrelor care nu au coloană în catalog: CDI, ore remediale, pregătire pentru examene, cercuri… "
        u"După ce le definiți, le trageți în orar (cele cu clasă — din paleta clasei; cele fără clasă — pe rândul "
        u"„Activități fără clasă\") și alegeți cadrul. La „Încarcă în condică\" ajung în condică sub numele lor; "
        u"în catalogul tipărit NU apar."_s, this, u"color:#757575;"_s));
    m_lista = new kit::ListaCarduri(this);
    m_lista->setObjectName(u"listaActivitati"_s);
    m_lista->setAccessibleName(u"Activități în normă"_s);
    m_lista->setMinimumHeight(220);
    // The row number indexes m_activitati directly. This holds because _deseneaza builds one row
    // for each activity, in the same order, so a row must not be skipped or sorted there alone.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) { editeaza(m_activitati.at(rand)); });
    connect(m_lista, &kit::ListaCarduri::actiune, this, [this](int rand, const QString &cheie) {
        // A copy, because the delete runs on in the background while the list may be replaced by a
        // reload.
        const QJsonObject a = m_activitati.at(rand);
        // _deseneaza gives the rows just two action keys, "editeaza" and "sterge", so whatever is
        // not an edit is a delete. A third action would need its own branch here.
        if (cheie == u"editeaza")
            editeaza(a);
        else
            kit::ruleazaFundal(sterge(a));
    });
    c->addWidget(m_lista, 1);
    c->addWidget(kit::linieSeparare(this));
    m_titluForm = kit::textSimplu({}, this, u"font-weight:bold;"_s);
    c->addWidget(m_titluForm);
    auto *rand = new QHBoxLayout;
    m_denumire = new QLineEdit(this);
    m_denumire->setObjectName(u"denumire"_s);
    m_denumire->setPlaceholderText(u"ex. CDI · Ore remediale — matematică"_s);
    rand->addWidget(campCuEticheta(u"Denumire (așa apare în orar și în condică)"_s, m_denumire, this), 1);
    m_ore = new QLineEdit(this);
    m_ore->setObjectName(u"ore"_s);
    m_ore->setFixedWidth(110);
    m_ore->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The check only supplies the reason shown for a wrong value. What stops a save is the empty
    // result of inregistrare() in salveaza.
    new kit::VerificareCamp(m_ore, u"Ore/săpt."_s, [](const QString &t) { return valori_tastate::numar(t).motiv; });
    rand->addWidget(campCuEticheta(u"Ore/săpt."_s, m_ore, this));
    c->addLayout(rand);
    auto *alegere = new QHBoxLayout;
    m_cuFara = new QButtonGroup(this);
    auto *cu = new QRadioButton(u"Cu clasa (ex. ore remediale)"_s, this);
    cu->setObjectName(u"cuClasa"_s);
    cu->setIcon(kit::pictograma(u"groups"_s, QColor(0x42, 0x42, 0x42), 16));
    auto *fara = new QRadioButton(u"Fără clasă (ex. CDI)"_s, this);
    fara->setObjectName(u"faraClasa"_s);
    fara->setIcon(kit::pictograma(u"person"_s, QColor(0x42, 0x42, 0x42), 16));
    // The ids carry meaning: 0 is with a class, 1 is without. form(), editeaza, golesteForm and
    // the palette's visibility all depend on these two numbers.
    m_cuFara->addButton(cu, 0);
    m_cuFara->addButton(fara, 1);
    alegere->addWidget(cu);
    alegere->addWidget(fara);
    alegere->addStretch();
    c->addLayout(alegere);
    m_paleta = new QComboBox(this);
    m_paleta->setObjectName(u"paleta"_s);
    // The first item carries an invalid QVariant, which form() turns into an empty clasaPaleta.
    // The items after it carry the class code as an int.
    m_paleta->addItem(u"tuturor claselor"_s, QVariant());
    for (const QJsonObject &k : m_clase)
        m_paleta->addItem(u"doar "_s + json::text(k, u"denumire_clasa"), orar::toInt(k.value(u"cod_clasa_siiir"_s)));
    m_randPaleta = campCuEticheta(u"Apare în paleta…"_s, m_paleta, this);
    c->addWidget(m_randPaleta);
    // idClicked comes only from the user's clicks, not from setChecked, so _deseneaza sets the
    // same visibility again after the form is filled from code.
    connect(m_cuFara, &QButtonGroup::idClicked, this, [this] { m_randPaleta->setVisible(m_cuFara->checkedId() == 0); });
    m_textEroare = kit::textSimplu({}, this, u"color:#B71C1C;"_s);
    m_textEroare->setObjectName(u"eroare"_s);
    c->addWidget(m_textEroare);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    m_renuntEditare = butonDialogOrar(u"Renunț la editare"_s, u"renuntEditare"_s, this);
    connect(m_renuntEditare, &QPushButton::clicked, this, [this] { golesteForm(); });
    m_salveazaBtn = butonDialogOrar(u"Adaugă"_s, u"salveazaActivitate"_s, this, kStilPlin, u"add"_s);
    connect(m_salveazaBtn, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(salveaza()); });
    butoane->addWidget(m_renuntEditare);
    butoane->addWidget(m_salveazaBtn);
    c->addLayout(butoane);
    c->addStretch();
    auto *jos = kit::subsolDialog(this);
    QPushButton *inchide = jos->addButton(u"Închide"_s, QDialogButtonBox::RejectRole);
    inchide->setObjectName(u"inchide"_s);
    connect(jos, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(jos);
    resize(700, 620);
    // The form under the list: an activity typed and not added is asked about.
    m_garda = kit::GardaModificari::dupaCampuri(this);
    m_garda->setButonSalvare(m_salveazaBtn);
    // Needs the widgets and m_garda in place, since it fills the fields, redraws and then calls
    // the guard. It must stay below their creation.
    golesteForm();
    // The constructor does not wait for the list; reincarca redraws the dialog when the answer
    // comes.
    kit::ruleazaFundal(reincarca());
}

// Takes the fields as they stand, with the hours still as text; whether they make a valid record
// is decided later by inregistrare(). An empty id means a new activity, a set one means the
// activity being edited.
orar::FormActivitate DialogActivitati::form() const
{
    orar::FormActivitate f;
    f.id = m_idEditat;
    f.denumire = m_denumire->text();
    f.ore = m_ore->text();
    f.faraClasa = m_cuFara->checkedId() == 1;
    const QVariant cod = m_paleta->currentData();
    // Validity is tested before toInt because an invalid QVariant also converts to 0, which would
    // turn "all classes" into a class with code 0.
    f.clasaPaleta = cod.isValid() ? std::optional<int>(cod.toInt()) : std::nullopt;
    return f;
}

// Brings the form back to adding: no id, one hour, with a class, shown to all classes. The id is
// dropped before _deseneaza, which takes the titles and buttons from it, and the guard is told
// last, so the values just set count as the saved state.
void DialogActivitati::golesteForm()
{
    m_idEditat.reset();
    m_denumire->clear();
    m_ore->setText(u"1"_s);
    // The group is exclusive, so checking one button unchecks the other.
    m_cuFara->button(0)->setChecked(true);
    m_paleta->setCurrentIndex(0);
    _deseneaza();
    m_garda->marcheazaSalvat();
}

// Fills the form from a row and switches it to editing through m_idEditat. The argument may refer
// into m_activitati; that holds here because _deseneaza rebuilds the rows but leaves m_activitati
// alone.
void DialogActivitati::editeaza(const QJsonObject &activitate)
{
    const orar::FormActivitate f = orar::FormActivitate::dinActivitate(activitate);
    m_idEditat = f.id;
    m_denumire->setText(f.denumire);
    m_ore->setText(f.ore);
    m_cuFara->button(f.faraClasa ? 1 : 0)->setChecked(true);
    // findData gives -1 for a class that is not among those offered, and the box then shows item
    // 0. No class at all also means item 0.
    const int index = f.clasaPaleta ? m_paleta->findData(*f.clasaPaleta) : 0;
    m_paleta->setCurrentIndex(index < 0 ? 0 : index);
    _deseneaza();
    m_garda->marcheazaSalvat();
}

// Fetches the list and redraws. Errors of the call are caught here and become m_eroare, so a
// failed reload after a successful save does not reach the catch in _scrie. On failure the
// previous m_activitati stays on screen with the message under the form.
QCoro::Task<> DialogActivitati::reincarca()
{
    // The dialog can be destroyed while the coroutine is suspended. The QPointer lives in the
    // coroutine's frame and is tested after the await, before a member is touched.
    QPointer<DialogActivitati> self(this);
    try {
        QList<QJsonObject> lista = co_await ApiService::instance().genOrarActivitatiLista(m_idAn);
        if (!self)
            co_return;
        m_activitati = std::move(lista);
        m_eroare.reset();
    } catch (...) {
        // Taken before the test of self, as it uses no member and must read the exception inside
        // the handler.
        const QString text = mesajEroare(std::current_exception());
        if (!self)
            co_return;
        m_eroare = text;
    }
    // Reached on success and on failure alike, so a failed first load also ends the loading
    // display.
    m_incarcare = false;
    _deseneaza();
}

// Common frame for save and delete: sets the busy flag, clears the old error, runs the write, then
// shows the outcome. The function is taken by value on purpose: a lambda coroutine reads its
// captures from the closure object, which must therefore live until the await below has ended.
QCoro::Task<> DialogActivitati::_scrie(std::function<QCoro::Task<>()> scriere)
{
    QPointer<DialogActivitati> self(this);
    m_salvare = true;
    m_eroare.reset();
    // Drawn before the write starts, so that the list and the save and cancel buttons are already
    // disabled while it runs.
    _deseneaza();
    // Esc and the close button wait for the answer, which the dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        // The write includes the reload, so the buttons stay disabled until the new list is in. If
        // the server call throws, the steps after it are skipped and the typed form is kept.
        co_await scriere();
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            m_eroare = text;
    }
    if (!self)
        co_return;
    // m_eroare is not cleared again here, so a message left by the write or by the reload is still
    // shown by the redraw.
    m_salvare = false;
    _deseneaza();
}

QCoro::Task<> DialogActivitati::salveaza()
{
    // The hours field marks a wrong value as typed; the refusal itself is the dialog's red line.
    const std::optional<QJsonObject> inregistrare = form().inregistrare();
    // An invalid form ends here, before the busy flag is set or the server is called, and its
    // fields stay as typed.
    if (!inregistrare) {
        m_eroare = orar::kEroareFormActivitate;
        _deseneaza();
        co_return;
    }
    QPointer<DialogActivitati> self(this);
    // The record is copied into the closure, so later changes in the fields do not alter what is
    // sent.
    auto scriere = [this, self, rec = *inregistrare]() -> QCoro::Task<> {
        co_await ApiService::instance().genOrarActivitateSalveaza(m_idAn, rec);
        if (!self)
            co_return;
        // Only after the server has accepted the record. Emptying the form redraws while m_salvare
        // is still true, so a second save cannot start before the reload ends.
        golesteForm();
        co_await reincarca();
    };
    auto sarcina = _scrie(std::move(scriere));
    co_await std::move(sarcina);
}

// Takes the activity by value, since a coroutine must not depend on the caller's object after it
// suspends. Only the id goes on into the write.
QCoro::Task<> DialogActivitati::sterge(QJsonObject activitate)
{
    QPointer<DialogActivitati> self(this);
    auto scriere = [this, self, id = orar::toInt(activitate.value(u"id"_s))]() -> QCoro::Task<> {
        co_await ApiService::instance().genOrarActivitateSterge(m_idAn, id);
        if (!self)
            co_return;
        // Deleting the activity open in the form returns the form to adding, so it no longer
        // points at a removed id. With 7 in the form and 9 deleted, the form keeps its text; with
        // an empty m_idEditat the comparison is false.
        if (m_idEditat == id)
            golesteForm();
        co_await reincarca();
    };
    auto sarcina = _scrie(std::move(scriere));
    co_await std::move(sarcina);
}

// Paints the whole dialog from the members and can be called at any time once the widgets exist.
// Code that changes m_activitati, m_eroare, m_salvare, m_incarcare or m_idEditat must call it for
// the change to be seen.
void DialogActivitati::_deseneaza()
{
    if (m_incarcare) {
        m_lista->arataIncarcare();
    } else {
        QList<kit::RandCard> randuri;
        randuri.reserve(m_activitati.size());
        for (const QJsonObject &a : std::as_const(m_activitati)) {
            kit::RandCard r;
            r.id = a.value(u"id"_s).toVariant();
            // The same pair of icons as on the two radio buttons: a nonzero in_orar gets the one
            // for activities with a class, zero the one for those without.
            r.icon = orar::toInt(a.value(u"in_orar"_s)) != 0 ? u"groups"_s : u"person"_s;
            r.culoareIcon = QColor(0xFF00796B);
            const QString nume = json::text(a, u"denumire");
            // A row with no name still gets a visible title.
            r.titlu = nume.isEmpty() ? u"?"_s : nume;
            r.titluSemiBold = true;
            r.subtitlu = orar::detaliuActivitate(a, m_clase);
            r.culoareSubtitlu = QColor(0xFF616161);
            // These keys are what the actiune handler in the constructor compares, so the two
            // places must change together.
            r.actiuni = {{u"editeaza"_s, u"edit"_s, u"Editează"_s},
                         {u"sterge"_s, u"delete"_s, u"Șterge (doar dacă nu are ore puse în orar)"_s, QColor(0xFFB71C1C)}};
            randuri.append(std::move(r));
        }
        m_lista->setRanduri(std::move(randuri));
        m_lista->arataRanduri(u"Nicio activitate definită încă."_s);
    }
    // While a save or a delete is under way the rows' buttons wait.
    m_lista->setEnabled(!m_salvare);
    m_titluForm->setText(m_idEditat ? u"Editează activitatea"_s : u"Adaugă activitate"_s);
    // Repeated from the radio buttons' handler, because golesteForm and editeaza check the buttons
    // from code and that handler does not run then.
    m_randPaleta->setVisible(m_cuFara->checkedId() == 0);
    m_textEroare->setVisible(m_eroare.has_value());
    m_textEroare->setText(m_eroare.value_or(QString()));
    m_renuntEditare->setVisible(m_idEditat.has_value());
    m_renuntEditare->setEnabled(!m_salvare);
    m_salveazaBtn->setText(m_idEditat ? u"Salvează"_s : u"Adaugă"_s);
    m_salveazaBtn->setIcon(kit::pictograma(m_idEditat ? u"save"_s : u"add"_s, Qt::white, 16));
    m_salveazaBtn->setEnabled(!m_salvare);
    // Sent last, when the widgets already match the state, so a listener reads the finished
    // picture.
    Q_EMIT redesenat();
}

// ---- teachers and colours

DialogProfesori::DialogProfesori(QList<orar::ProfesorUnitate> profesori, std::function<quint32(const QString &)> culoare,
                                 std::function<QCoro::Task<>(QString, QString)> alegeCuloare, QWidget *parent)
    : QDialog(parent), m_profesori(std::move(profesori)), m_culoare(std::move(culoare)), m_alegeCuloare(std::move(alegeCuloare))
{
    // The dialog stores no colours of its own: m_culoare is asked at each redraw, and
    // m_alegeCuloare does the choosing and whatever follows from it.
    setObjectName(u"dialogProfesori"_s);
    setWindowTitle(u"Profesori & culori"_s);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kit::titluInDialog(windowTitle(), this));
    auto *titlu = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(kit::pixmapPictograma(u"groups"_s, QColor(0x0D, 0x47, 0xA1), 20));
    titlu->addWidget(icon);
    titlu->addWidget(kit::textSimplu(u"Profesori & culori"_s, this, u"font-weight:bold;font-size:12pt;"_s), 1);
    l->addLayout(titlu);
    // Without teachers m_lista is not created, and redeseneaza returns early on that.
    if (m_profesori.isEmpty()) {
        l->addStretch();
        auto *gol = kit::textSimplu(u"Nu există încă propuneri generate."_s, this, u"color:#757575;"_s);
        gol->setAlignment(Qt::AlignCenter);
        l->addWidget(gol);
        l->addStretch();
    } else {
        // A click or Enter on a teacher changes the colour.
        m_lista = new kit::ListaCarduri(this);
        m_lista->setObjectName(u"listaProfesori"_s);
        m_lista->setAccessibleName(u"Profesori & culori"_s);
        connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
            const orar::ProfesorUnitate &p = m_profesori.at(rand);
            // The lambda captures nothing and gets the pointer and the task as parameters. It is a
            // temporary that ends with this statement, while parameters are moved into the
            // coroutine's frame and survive the wait. The redraw is skipped if the dialog has gone
            // by then.
            kit::ruleazaFundal([](QPointer<DialogProfesori> self, QCoro::Task<> alegere) -> QCoro::Task<> {
                co_await std::move(alegere);
                if (self)
                    self->redeseneaza();
            }(QPointer<DialogProfesori>(this), m_alegeCuloare(p.cnp, p.nume)));
        });
        l->addWidget(m_lista, 1);
    }
    auto *jos = kit::subsolDialog(this);
    jos->addButton(u"Închide"_s, QDialogButtonBox::RejectRole)->setObjectName(u"inchide"_s);
    connect(jos, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(jos);
    resize(680, 540);
    redeseneaza();
}

// Rebuilds the rows in the order of m_profesori, which the click handler uses to find the teacher
// by row number.
void DialogProfesori::redeseneaza()
{
    if (!m_lista)
        return;
    QList<kit::RandCard> randuri;
    randuri.reserve(m_profesori.size());
    for (const orar::ProfesorUnitate &p : std::as_const(m_profesori)) {
        kit::RandCard r;
        r.id = p.cnp;
        // fromRgba also reads the alpha byte, so the callback has to return it set: 0xFF0D47A1 is
        // an opaque blue, while 0x000D47A1 would be fully transparent.
        r.fondIcon = QColor::fromRgba(m_culoare(p.cnp));
        r.marimeDisc = 30;
        r.conturDisc = QColor(0xFF424242);
        r.icon = u"edit"_s;
        r.tooltipIcon = u"Click: schimbă culoarea"_s;
        r.culoareIcon = Qt::white;
        r.titlu = p.nume;
        r.titluSemiBold = true;
        r.subtitlu = p.discipline.join(u", "_s);
        r.culoareSubtitlu = QColor(0xFF616161);
        r.dreapta = QString::number(p.ore) + u" ore"_s;
        r.culoareDreapta = QColor(0xFF757575);
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
}

// ---- catalogue first page

DialogPrimaPagina::DialogPrimaPagina(const QString &numeClasa, bool exista, const orar::PrimaPagina &initiala,
                                     const QJsonObject &lookups, QWidget *parent)
    : kit::DialogSalvabil(parent), m_valori(initiala)
{
    setObjectName(u"dialogPrimaPagina"_s);
    setWindowTitle(u"Prima pagină catalog — "_s + numeClasa);
    auto *l = new QVBoxLayout(this);
    l->addWidget(kit::titluInDialog(windowTitle(), this));
    QVBoxLayout *c = corpDerulant(this, l, 480);
    // Only the notice depends on exista; the fields below are built the same way for a new page
    // and for an existing one.
    if (!exista) {
        auto *nota = kit::textSimplu(u"Clasa NU are încă prima pagină de catalog — se va crea acum. Dirigintele o poate "
                                    u"completa/corecta ulterior din aplicația lui."_s,
                                    this, u"background:#FFF3E0;border:1px solid #FFB74D;border-radius:4px;padding:8px;"_s);
        nota->setObjectName(u"faraPrimaPagina"_s);
        c->addWidget(nota);
    }
    c->addWidget(kit::textSimplu(u"Esențial pentru orar (la liceu alege planul-cadru):"_s, this, u"font-weight:bold;"_s));
    // Builds one drop-down bound to one optional field of m_valori, chosen by a pointer to member.
    // The lambda's own references are used only during construction; the connected handler copies
    // cb and camp, since it runs long after these locals are gone.
    const auto drop = [&](const QString &nume, const QString &eticheta, const QList<std::pair<QString, int>> &elemente,
                          std::optional<int> orar::PrimaPagina::*camp) {
        auto *cb = new QComboBox(this);
        cb->setObjectName(nume);
        cb->addItem(u"— nesetat —"_s, QVariant());
        for (const auto &[text, id] : elemente)
            cb->addItem(text, id);
        const std::optional<int> curent = m_valori.*camp;
        int index = 0;
        // The search starts at 1 because item 0, "not set", has no value and would convert to 0. A
        // stored level of 0 thus finds item 1, the preparatory class, instead of "not set". An id
        // that is not in the list leaves the box on item 0.
        if (curent)
            for (int i = 1; i < cb->count(); ++i)
                if (cb->itemData(i).toInt() == *curent) {
                    index = i;
                    break;
                }
        cb->setCurrentIndex(index);
        // An unmatched stored id stays in the record until the user picks an item.
        connect(cb, &QComboBox::activated, this, [this, cb, camp](int i) {
            const QVariant v = cb->itemData(i);
            // "Not set" empties the field, while the preparatory class stores a real 0.
            m_valori.*camp = v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
        });
        c->addWidget(campCuEticheta(eticheta, cb, this));
    };
    // With "not set" added in front by drop, class n ends up at index n + 1: the preparatory class
    // at 1, class 9 at 10.
    QList<std::pair<QString, int>> niveluri{{u"Clasa pregătitoare"_s, 0}};
    for (int n = 1; n <= 13; ++n)
        niveluri.append({u"Clasa a "_s + QString::number(n) + u"-a"_s, n});
    drop(u"nivel"_s, u"An de studiu (nivel)"_s, niveluri, &orar::PrimaPagina::nivel);
    // Turns one array of the lookups into text and id pairs. A missing key gives an empty array,
    // so the box then offers only "not set".
    const auto lk = [&](const QString &cheie) {
        QList<std::pair<QString, int>> rez;
        for (const QJsonValue &v : lookups.value(cheie).toArray()) {
            const QJsonObject e = v.toObject();
            rez.append({json::text(e, u"nume"), orar::toInt(e.value(u"id"_s))});
        }
        return rez;
    };
    drop(u"filiera"_s, u"Filiera (liceu)"_s, lk(u"filiere"_s), &orar::PrimaPagina::filiera);
    drop(u"profil"_s, u"Profilul (liceu)"_s, lk(u"profiluri"_s), &orar::PrimaPagina::profil);
    drop(u"specializare"_s, u"Specializarea / Calificarea"_s, lk(u"specializari"_s), &orar::PrimaPagina::specializare);
    drop(u"domeniu"_s, u"Domeniul (tehnologic)"_s, lk(u"domenii"_s), &orar::PrimaPagina::domeniu);

    auto *sectiune = new QToolButton(this);
    sectiune->setObjectName(u"dateCoperta"_s);
    sectiune->setText(u"Date copertă (opțional — le poate pune dirigintele)"_s);
    sectiune->setCheckable(true);
    sectiune->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sectiune->setArrowType(Qt::RightArrow);
    sectiune->setStyleSheet(u"QToolButton{border:none;font-weight:600;}"_s);
    c->addWidget(sectiune);
    auto *coperta = new QWidget(this);
    auto *cv = new QVBoxLayout(coperta);
    cv->setContentsMargins(12, 0, 0, 0);
    // The starting text is set before the signal is connected, so filling a field does not write
    // back. After that each change of text goes into m_valori at once, with no separate collecting
    // step at save time.
    const auto text = [&](const QString &nume, const QString &eticheta, QString orar::PrimaPagina::*camp) {
        auto *e = new QLineEdit(m_valori.*camp, coperta);
        e->setObjectName(nume);
        connect(e, &QLineEdit::textChanged, this, [this, camp](const QString &t) { m_valori.*camp = t; });
        cv->addWidget(campCuEticheta(eticheta, e, coperta));
    };
    text(u"denumireClasa"_s, u"Denumirea clasei"_s, &orar::PrimaPagina::denumire);
    text(u"director"_s, u"Director"_s, &orar::PrimaPagina::director);
    text(u"diriginte"_s, u"Diriginte / Învățător"_s, &orar::PrimaPagina::diriginte);
    text(u"secretar"_s, u"Secretar"_s, &orar::PrimaPagina::secretar);
    // Hidden, but the fields exist and stay bound to m_valori, so the cover data already stored is
    // kept even if the section is never opened.
    coperta->setVisible(false);
    // Opening the cover's section is no edit.
    kit::farGarda(sectiune);
    // Both captures are pointers to children of this dialog, copied by value because the local
    // variables end with the constructor.
    connect(sectiune, &QToolButton::toggled, this, [sectiune, coperta](bool deschis) {
        coperta->setVisible(deschis);
        sectiune->setArrowType(deschis ? Qt::DownArrow : Qt::RightArrow);
    });
    c->addWidget(coperta);
    c->addStretch();
    auto *jos = kit::subsolDialog(this);
    jos->addButton(u"Renunț"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunt"_s);
    QPushButton *salveaza = jos->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveaza"_s);
    salveaza->setStyleSheet(kStilPlin);
    connect(jos, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(jos, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QLabel *eroare = kit::eroareSalvare(this);
    l->addWidget(eroare);
    setLocSalvare(salveaza, eroare);
    l->addWidget(jos);
    resize(540, 600);
    // Set up last, when the fields already hold their starting values.
    kit::GardaModificari::dupaCampuri(this)->setButonSalvare(salveaza);
}

} // namespace orar_ui
