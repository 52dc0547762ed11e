/*
 * Shows three modal panels for choosing a bank, a product or an ingredient, each from a JSON array
 * fetched through the API service. A coroutine fills the array, _redraw builds the cards from it,
 * and choosing a card stores the entry in m_ales before the panel is accepted. Banks are filtered
 * locally as the user types, while products and ingredients are searched on the server. The bank
 * and product panels can put an extra row on top for a name that is not listed, so drawing and
 * choosing must agree on whether that row is there.
 */
#include "screens/cantina/cantina_pickers.h"

#include "core/api_service.h"
#include "core/cantina/cantina_setari_logic.h"
#include "core/cantina/cantina_stoc_logic.h"
#include "core/cantina/zecimal.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "widgets/dialog_salvare.h"
#include "widgets/lista_carduri.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QColor kGriPicker(0x61, 0x61, 0x61);
const QColor kPortocaliuInchisPicker(0xE6, 0x4A, 0x19);
const QColor kVerdePicker(0x43, 0xA0, 0x47);

// The search field, a close button, the bar and the card list (`listaPicker`), shared by
// the pickers; a click on a row or Enter on it chooses it.
QLineEdit *antetPicker(cantina_ui::PanouModal *panou, const QString &indiciu, QProgressBar **progres,
                       kit::ListaCarduri **lista, std::function<void(int rand)> alege)
{
    auto *l = new QVBoxLayout(panou);
    l->setContentsMargins(16, 16, 16, 8);
    auto *sus = new QHBoxLayout;
    QLineEdit *cautare = cantina_ui::campCautare(panou, u"cautare"_s, indiciu, kGriPicker);
    sus->addWidget(cautare, 1);
    cantina_ui::butonInchidePicker(panou, sus, kGriPicker);
    l->addLayout(sus);
    *progres = kit::baraSubtire(panou, u"progres"_s, true);
    // The bar and the list go back through the out pointers into the caller's members. _redraw
    // dereferences both, so a picker may call it only after this function has run.
    l->addWidget(*progres);
    *lista = cantina_ui::listaPicker(panou, u"listaPicker"_s, indiciu, std::move(alege));
    l->addWidget(*lista, 1);
    cautare->setFocus();
    return cautare;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Banks

CantinaBancaPicker::CantinaBancaPicker(QWidget *parent) : cantina_ui::PanouModal(parent)
{
    setObjectName(u"bancaPicker"_s);
    setWindowTitle(u"Alege banca"_s);
    m_cautare = antetPicker(this, u"Caută banca"_s, &m_progres, &m_lista, [this](int rand) { _alege(rand); });
    // A keystroke only filters the banks already loaded, so no request is sent. The query is kept
    // trimmed, so a field holding only spaces counts as empty and shows all the banks.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_stare.query = text.trimmed();
        _redraw();
    });
    _redraw();
    kit::ruleazaFundal(_load());
}

QJsonArray CantinaBancaPicker::vizibile() const
{
    // Matches the query anywhere in the name, ignoring case: "banc" keeps "Alfa Banc". An empty
    // query is contained in every name, so nothing is filtered out.
    QJsonArray out;
    for (const QJsonValue &v : m_stare.banci)
        if (json::text(v.toObject(), u"banca").toLower().contains(m_stare.query.toLower()))
            out.append(v);
    return out;
}

bool CantinaBancaPicker::cerereVizibila() const
{
    if (m_stare.query.isEmpty())
        return false;
    // Only a whole name equal to the query, case aside, hides the request row. With "Alfa Banc"
    // loaded, "alfa" shows both the request row and the bank, while "alfa banc" shows the bank
    // alone.
    for (const QJsonValue &v : m_stare.banci)
        if (json::text(v.toObject(), u"banca").compare(m_stare.query, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

QCoro::Task<> CantinaBancaPicker::_load()
{
    return cantina_ui::incarcaPicker(this, m_stare.banci, m_stare.loading, [] { return apiServiceProvider().cantinaBanci(); },
                                     [this] {
                                         // The rows are rebuilt before the signal goes out, so a
                                         // listener to incarcat finds the list up to date.
                                         _redraw();
                                         Q_EMIT incarcat();
                                     });
}

QCoro::Task<> CantinaBancaPicker::_cerere(QString banca)
{
    // One request at a time: the flag is set before the first wait, so a second call made
    // meanwhile ends here.
    if (m_stare.sending)
        co_return;
    // The panel may be destroyed while the reply is awaited, so self is tested before any member
    // is touched again.
    QPointer<CantinaBancaPicker> self(this);
    m_stare.sending = true;
    _redraw();
    try {
        co_await apiServiceProvider().cantinaBancaCerere(banca);
        if (!self)
            co_return;
        // The message goes on the parent because the panel itself is closing; the panel is used
        // only when it has no parent.
        QWidget *gazda = parentWidget();
        // Rejected, not accepted: the bank has only been asked for, so m_ales stays empty and
        // there is no choice to read.
        reject();
        cantina_ui::snack(gazda ? gazda : this,
                          u"Cerere trimisă administratorului pentru „"_s + banca
                              + u"\". Vei putea alege banca după validare."_s,
                          cantina_ui::kVerde);
    } catch (...) {
        if (!self)
            co_return;
        // The panel stays open after a failure, so the flag must be cleared or the request row
        // would ignore further clicks.
        m_stare.sending = false;
        _redraw();
        cantina_ui::snack(this, mesajEroare(std::current_exception()), cantina_ui::kRosu);
    }
    // Reached after a success and after a failure alike; the signal means that the attempt is
    // over, not that it succeeded.
    if (self)
        Q_EMIT trimis();
}

void CantinaBancaPicker::_redraw()
{
    m_progres->setVisible(m_stare.loading || m_stare.sending);
    QList<kit::RandCard> randuri;
    // The request row has to be the first one, since _alege reads row 0 as the request whenever
    // cerereVizibila() holds.
    if (cerereVizibila())
        randuri.append(cantina_ui::cardLista(u"mail"_s, kPortocaliuInchisPicker, u"Solicită banca „"_s + m_stare.query + u'"',
                                  u"Se trimite o cerere administratorului (verifică și adaugă)."_s));
    for (const QJsonValue &v : vizibile()) {
        const QString banca = json::text(v.toObject(), u"banca");
        // A bank without a name is drawn as a dash, but its id keeps the empty text.
        kit::RandCard r = cantina_ui::cardLista(u"account_balance"_s, kGriPicker, banca.isEmpty() ? u"—"_s : banca, QString());
        r.id = banca;
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
}

void CantinaBancaPicker::_alege(int rand)
{
    // Repeats the test used by _redraw, on the same query and banks, to learn whether the rows are
    // shifted by one.
    const bool cerere = cerereVizibila();
    if (cerere && rand == 0) {
        if (!m_stare.sending)
            kit::ruleazaFundal(_cerere(m_stare.query));
        return;
    }
    const QJsonArray banci = vizibile();
    // With the request row shown, row 3 is entry 2 of the visible banks; without it, row 3 is
    // entry 3. An index outside the array is ignored and the panel stays open.
    const int i = rand - (cerere ? 1 : 0);
    if (i < 0 || i >= banci.size())
        return;
    // Stored before accept(), so that code reacting to the closing already finds the choice.
    m_ales = json::text(banci.at(i).toObject(), u"banca");
    accept();
}

// ---------------------------------------------------------------------------------------
// Products

CantinaProdusPicker::CantinaProdusPicker(QWidget *parent) : cantina_ui::PickerLista(parent)
{
    setObjectName(u"produsPicker"_s);
    setWindowTitle(u"Alege produsul"_s);
    // Created before textChanged is connected, because _onChanged restarts it without a null test.
    m_pauza = new cantina_ui::PauzaCautare(this, cantina_ui::PauzaCautare::kPicker, [this] { kit::ruleazaFundal(_cauta()); });
    m_cautare = antetPicker(this, u"Caută produs"_s, &m_progres, &m_lista, [this](int rand) { _alege(rand); });
    connect(m_cautare, &QLineEdit::textChanged, this, &CantinaProdusPicker::_onChanged);
    _redraw();
    // The first search runs at once with the empty query, without going through the pause.
    kit::ruleazaFundal(_cauta());
}

QString CantinaProdusPicker::subtitluProdus(const QJsonObject &produs)
{
    return cantina::subtitluProdus(produs);
}

QJsonObject CantinaProdusPicker::corpProdusNou(const QString &denumire, const QString &um, const QString &pret,
                                               const QString &tva)
{
    // The missing first argument marks the body as that of a new product, with no existing one
    // behind it.
    return cantina::corpProdus(std::nullopt, denumire, um, pret, tva);
}

bool CantinaProdusPicker::adaugareVizibila() const
{
    if (m_stare.query.isEmpty())
        return false;
    // Compares with the products of the last reply, so the add row can appear while the user types
    // and go away when a reply brings a product of that name.
    for (const QJsonValue &v : m_stare.produse)
        if (json::text(v.toObject(), u"denumire").compare(m_stare.query, Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

void CantinaProdusPicker::_onChanged(const QString &text)
{
    m_stare.query = text.trimmed();
    // Redrawn at once so that the add row follows the typed text, while the search itself waits
    // for the pause to end.
    _redraw();
    m_pauza->reporneste();
}

QCoro::Task<> CantinaProdusPicker::_cauta()
{
    m_stare.loading = true;
    _redraw();
    // A failure leaves the products found before, without a message.
    auto sarcina = m_cereri.asteapta(
        this, apiServiceProvider().cantinaProduse(m_stare.query),
        [this](QJsonArray produse) { m_stare.produse = std::move(produse); }, [](const QString &) {});
    // On false nothing more is touched: the loading flag and the bar stay as they are and cautat
    // is not emitted.
    if (!co_await std::move(sarcina))
        co_return;
    m_stare.loading = false;
    _redraw();
    Q_EMIT cautat();
}

QCoro::Task<std::optional<QJsonObject>> CantinaProdusPicker::_dialogProdusNou(QString propus)
{
    // Opened with open() and awaited: no nested event loop inside the coroutine.
    QPointer<QDialog> dialog = new QDialog(this);
    dialog->setObjectName(u"dialogProdusNou"_s);
    dialog->setWindowTitle(u"Produs nou"_s);
    auto *f = new QFormLayout(dialog);
    auto *denumire = new QLineEdit(propus, dialog);
    denumire->setObjectName(u"denumire"_s);
    auto *um = new QLineEdit(dialog);
    um->setObjectName(u"um"_s);
    auto *pret = new QLineEdit(dialog);
    pret->setObjectName(u"pret"_s);
    auto *tva = new QLineEdit(u"21"_s, dialog);
    tva->setObjectName(u"tva"_s);
    f->addRow(u"Denumire"_s, denumire);
    f->addRow(u"Unitate de măsură (porție/buc/kg)"_s, um);
    f->addRow(u"Preț (RON)"_s, pret);
    f->addRow(u"TVA (%)"_s, tva);
    QLabel *eroare = kit::eroareSalvare(dialog);
    f->addRow(eroare);
    auto *butoane = kit::subsolDialog(dialog);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    QPushButton *salveaza = butoane->addButton(u"Salvează"_s, QDialogButtonBox::AcceptRole);
    salveaza->setObjectName(u"salveaza"_s);
    // Shared between the saving coroutine, which fills it, and this one, which reads it after the
    // dialog closes. Shared ownership keeps it valid whichever of them ends first.
    auto salvat = std::make_shared<std::optional<QJsonObject>>();
    QPointer<CantinaProdusPicker> picker(this);
    connect(butoane, &QDialogButtonBox::accepted, dialog,
            [dialog, picker, salveaza, eroare, denumire, um, pret, tva, salvat] {
        // A blank name closes the dialog and adds nothing.
        if (denumire->text().trimmed().isEmpty()) {
            dialog->reject();
            return;
        }
        // The body is built from the texts at the moment of the click and then copied into the
        // coroutine, which never goes back to the fields.
        QJsonObject corp = corpProdusNou(denumire->text(), um->text(), pret->text(), tva->text());
        // The captures of a coroutine lambda live in the lambda object, not in the coroutine's
        // frame, so that object must outlive the running task. It is therefore moved into
        // salveazaDeschis rather than left as a local of this slot.
        std::function<QCoro::Task<>()> scrie = [picker, corp, salvat]() -> QCoro::Task<> {
            // The picker's bar runs while the product is being added.
            const auto gata = qScopeGuard([picker] {
                // The guard runs on a normal end and on an exception alike, so a refused save also
                // stops the bar. The picker may be gone by then, hence the test.
                if (picker) {
                    picker->m_stare.adding = false;
                    picker->_redraw();
                }
            });
            if (picker) {
                picker->m_stare.adding = true;
                picker->_redraw();
            }
            // An exception from the save skips emplace, so the optional holds a product only after
            // a successful reply.
            salvat->emplace(co_await apiServiceProvider().cantinaProdusSave(corp));
        };
        kit::ruleazaFundal(kit::salveazaDeschis(dialog, salveaza, eroare, std::move(scrie)));
    });
    connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    f->addRow(butoane);
    cantina_ui::gardaDialog(dialog, salveaza);
    const int raspuns = co_await kit::raspunsDialog(dialog);
    // The dialog is a child of the picker, so destroying the picker during the wait deletes it too
    // and nulls this pointer.
    if (!dialog)
        co_return std::nullopt;
    dialog->deleteLater();
    if (raspuns != QDialog::Accepted)
        co_return std::nullopt;
    co_return *salvat;
}

QCoro::Task<> CantinaProdusPicker::_adauga(QString propus)
{
    // The flag is true only while the product is being saved, not during the whole time the dialog
    // is open.
    if (m_stare.adding)
        co_return;
    QPointer<CantinaProdusPicker> self(this);
    const std::optional<QJsonObject> salvat = co_await _dialogProdusNou(propus);
    // A cancelled dialog or a blank name leaves the picker open with its list unchanged.
    if (!self || !salvat)
        co_return;
    // The object the server returned for the new product becomes the choice directly, without
    // another search or click.
    m_ales = *salvat;
    accept();
    Q_EMIT adaugat();
}

void CantinaProdusPicker::_redraw()
{
    m_progres->setVisible(m_stare.loading || m_stare.adding);
    QList<kit::RandCard> randuri;
    if (adaugareVizibila())
        randuri.append(cantina_ui::cardLista(u"add_circle"_s, kVerdePicker, u"Adaugă „"_s + m_stare.query + u"\" ca produs nou"_s,
                                  QString()));
    for (const QJsonValue &v : std::as_const(m_stare.produse)) {
        const QJsonObject produs = v.toObject();
        const QString denumire = json::text(produs, u"denumire");
        kit::RandCard r = cantina_ui::cardLista(u"restaurant"_s, kGriPicker, denumire.isEmpty() ? u"—"_s : denumire,
                                     subtitluProdus(produs));
        r.id = produs.value(u"id_produs"_s).toVariant();
        randuri.append(std::move(r));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
}

void CantinaProdusPicker::_alege(int rand)
{
    const bool adauga = adaugareVizibila();
    if (adauga && rand == 0) {
        if (!m_stare.adding)
            kit::ruleazaFundal(_adauga(m_stare.query));
        return;
    }
    // Products are not filtered locally, so the index goes straight into the array: with the add
    // row shown, row 1 is product 0.
    const int i = rand - (adauga ? 1 : 0);
    if (i < 0 || i >= m_stare.produse.size())
        return;
    m_ales = m_stare.produse.at(i).toObject();
    accept();
}

// ---------------------------------------------------------------------------------------
// Ingredients

_IngredientPicker::_IngredientPicker(QWidget *parent) : cantina_ui::PickerLista(parent)
{
    setObjectName(u"ingredientPicker"_s);
    setWindowTitle(u"Alege ingredientul"_s);
    m_cautare = antetPicker(this, u"Caută ingredient"_s, &m_progres, &m_lista, [this](int rand) {
        // There is no extra row here, so the row number is the index in the array.
        if (rand < 0 || rand >= m_stare.ingrediente.size())
            return;
        m_ales = m_stare.ingrediente.at(rand).toObject();
        accept();
    });
    // The text is sent as typed, without the trimming that the other two pickers do.
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &text) { kit::ruleazaFundal(_load(text)); });
    _redraw();
    kit::ruleazaFundal(_load(QString()));
}

QCoro::Task<> _IngredientPicker::_load(QString q)
{
    // The text is moved out of the closure into the request, so cerere is good for a single call;
    // a second one would send a moved-from string.
    auto cerere = [q = std::move(q)]() mutable { return apiServiceProvider().cantinaIngrediente(std::move(q)); };
    return cantina_ui::incarcaLista(this, m_stare.ingrediente, m_stare.loading, m_cereri, m_progres, std::move(cerere),
                                    [this] { _redraw(); Q_EMIT incarcat(); }, cantina_ui::EsecLista::tacut);
}

void _IngredientPicker::_redraw()
{
    m_progres->setVisible(m_stare.loading);
    cantina_ui::randuriCarduri(m_lista, m_stare.ingrediente, QString(), [](const QJsonObject &ingredient) {
        return cantina_ui::cardLista(u"inventory_2"_s, kGriPicker, cantina::randIngredient(ingredient, true));
    });
}
