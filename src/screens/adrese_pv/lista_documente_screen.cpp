/*
 * Runs a searchable list of document cards whose records come from a derived class. _incarca
 * awaits the virtual _citeste, then _filtreaza calls the virtual _refiltreaza, passes
 * m_carduriToate and m_alese to the model, and _arata chooses the page to show. The search text
 * and the chips enter at _filtreaza and cause no new read. Deleting, duplicating and the pages
 * opened from here are coroutines that finish with a fresh load. After each wait they check that
 * the screen still exists.
 */
#include "screens/adrese_pv/lista_documente_screen.h"

#include "core/router.h"
#include "screens/adrese_pv/formular_document_screen.h"
#include "screens/contracte/contracte_list_screen.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A document's card: the status's round badge, the title, two lines, then copy, delete
// (drafts) and the status chip. Texts are drawn as plain text.
class DelegatDocumente final : public contracte_ui::DelegatCardDocument
{
public:
    // Set after construction, as the inherited constructors know nothing of it; one icon serves
    // all cards of the list.
    QString icon;
    using contracte_ui::DelegatCardDocument::DelegatCardDocument;

    // The cast is unchecked, so the view must be given ModelCarduriDocumente itself; a proxy model
    // in between would break it.
    static const CardDocument &card(const QModelIndex &index)
    {
        return static_cast<const ModelCarduriDocumente *>(index.model())->card(index.row());
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const CardDocument &c = card(index);
        const QColor culoare = QColor::fromRgba(c.culoare);
        const contracte_ui::LocuriCardDocument l = contracte_ui::locuriCardDocument(option.rect, c.eticheta, c.ciorna, option.font);
        contracte_ui::picteazaCardCuTexte(p, option, l, culoare, icon, c.eticheta, c.titlu, 0, c.linie2, c.linie3);
    }

protected:
    // Computes the places from the same inputs as paint. Both must change together, or the places
    // reported here would no longer match what is drawn.
    contracte_ui::LocuriCardDocument locuri(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return contracte_ui::locuriCardDocument(option.rect, card(index).eticheta, card(index).ciorna, option.font);
    }
};

} // namespace

QList<CardDocument> ListaDocumenteScreen::carduri() const
{
    return m_model->carduri();
}

// `alese` holds positions in `toate`, in display order: {2, 0} shows the third card and then the
// first. Both are replaced within one model reset, so the view never sees indexes that belong to
// an older list.
void ModelCarduriDocumente::setCarduri(QList<CardDocument> toate, QList<int> alese)
{
    beginResetModel();
    m_toate = std::move(toate);
    m_alese = std::move(alese);
    endResetModel();
}

QList<CardDocument> ModelCarduriDocumente::carduri() const
{
    QList<CardDocument> out;
    out.reserve(m_alese.size());
    for (int i : m_alese)
        out.append(m_toate.at(i));
    return out;
}

// `texte` is moved into m_texte, so the body reads only the member. The object names are a fixed
// prefix plus m_texte.nume: a name "X" gives "cautareX", "listaX" and "plusX".
ListaDocumenteScreen::ListaDocumenteScreen(Texte texte, QWidget *parent) : QWidget(parent), m_texte(std::move(texte))
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);
    m_cautare = contracte_ui::randCautare(this, root, m_texte.indiciu, u"cautare"_s + m_texte.nume,
                                          u"reincarca"_s + m_texte.nume, [this] { kit::ruleazaFundal(_incarca()); });
    m_chips = contracte_ui::randChips(this, root, m_texte.chips, [this](const QString &cheie) { setFiltru(cheie); });

    m_pagini = new kit::PaginiStare(this, [this] { kit::ruleazaFundal(_incarca()); });
    m_pagini->setGol(contracte_ui::mesajCentrat(m_texte.gol, u"gol"_s + m_texte.nume, m_pagini));
    m_lista = new contracte_ui::ListaCarduriDocumente(m_pagini);
    contracte_ui::pregatesteListaCarduri(m_lista, u"lista"_s + m_texte.nume);
    // A view owns neither its model nor its delegate, so both get the list as parent and are
    // destroyed with it.
    m_model = new ModelCarduriDocumente(m_lista);
    m_lista->setModel(m_model);
    auto *delegat = new DelegatDocumente(m_lista);
    delegat->icon = m_texte.icon;
    delegat->laDeschidere = [this](int rand) { kit::ruleazaFundal(_deschide(rand)); };
    delegat->laDuplicare = [this](int rand) { kit::ruleazaFundal(_duplica(rand)); };
    delegat->laStergere = [this](int rand) { kit::ruleazaFundal(_sterge(rand)); };
    m_lista->setItemDelegate(delegat);
    // The keyboard runs the same three actions as the mouse. The fourth entry tells whether a row
    // is a draft and checks the range first, so a row of -1 answers false instead of reaching
    // card().
    contracte_ui::tasteCarduriDocument(m_lista, {delegat->laDeschidere, delegat->laDuplicare, delegat->laStergere,
                                                 [this](int rand) { return rand >= 0 && rand < m_model->rowCount() && m_model->card(rand).ciorna; },
                                                 [](int) { return u"Duplică"_s; }});
    m_pagini->setContinut(m_lista);
    root->addWidget(m_pagini, 1);

    QToolButton *plus = contracte_ui::butonPlus(u"plus"_s + m_texte.nume, this);
    connect(plus, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_nou()); });
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
}

ListaDocumenteScreen::~ListaDocumenteScreen() = default;

// Separate from the constructor because loading reaches virtual methods of the derived class,
// which a base constructor cannot dispatch to.
void ListaDocumenteScreen::porneste()
{
    _arata();
    kit::ruleazaFundal(_incarca());
}

QString ListaDocumenteScreen::cautare() const
{
    return m_cautare->text();
}

void ListaDocumenteScreen::setFiltru(const QString &filtru)
{
    m_filtru = filtru;
    _filtreaza();
}

QCoro::Task<> ListaDocumenteScreen::_incarca()
{
    QPointer<ListaDocumenteScreen> self(this);
    // Numbers the loads so that only the newest one changes the screen. If a reload starts while
    // load 1 is waiting, m_cerere becomes 2; load 1 then returns, finds 1 != 2 and stops, leaving
    // the loading state to load 2.
    const int cerere = ++m_cerere;
    m_loading = true;
    _arata();
    auto refuz = std::make_shared<std::optional<QString>>();
    const QString exceptie = co_await _citeste(refuz.get());
    if (!self)
        co_return;
    // Counted before the check for a newer load, so overtaken reads are included.
    ++m_lecturi;
    if (cerere != m_cerere)
        co_return;
    m_loading = false;
    // A read that threw keeps the records loaded before; with none, its message stands in
    // the list's place with "Reîncearcă" (an empty list would say there are none).
    if (exceptie.isEmpty())
        m_eroare = *refuz;
    else if (m_model->rowCount() == 0)
        m_eroare = exceptie;
    _filtreaza();
    if (!exceptie.isEmpty())
        kit::snack(this, u"Eroare: "_s + exceptie);
}

// The order matters: the model takes what _refiltreaza left in the members, and _arata then asks
// the model whether any row remains.
void ListaDocumenteScreen::_filtreaza()
{
    _refiltreaza();
    m_model->setCarduri(m_carduriToate, m_alese);
    _arata();
}

void ListaDocumenteScreen::_arata()
{
    // The chips are set from m_filtru each time, so they also follow a filter set from code.
    for (QToolButton *chip : std::as_const(m_chips))
        chip->setChecked(chip->property("cheie").toString() == m_filtru);
    m_pagini->arata(m_loading, m_eroare, m_model->rowCount() == 0);
}

QCoro::Task<> ListaDocumenteScreen::_stergeDocument(QString nume, QString titlu, QString intrebare, QString succes,
                                                   std::optional<qint64> id, QCoro::Task<QJsonObject> (*stergere)(qint64))
{
    QPointer<ListaDocumenteScreen> self(this);
    // A record without an id sends no request and yields an empty object. The lambda is itself a
    // coroutine that reads its captures through the closure, so it is kept in a named local that
    // lives across the wait below.
    const std::function<QCoro::Task<QJsonObject>()> sterge = [id, stergere]() -> QCoro::Task<QJsonObject> {
        if (!id)
            co_return QJsonObject();
        co_return co_await stergere(*id);
    };
    const bool sters = co_await contracte_ui::stergeDupaConfirmare(this, nume, titlu, intrebare, succes, sterge);
    if (self && sters)
        co_await _incarca();
}

QCoro::Task<> ListaDocumenteScreen::_duplicaDocument(
    DialogDuplicare *d, std::function<contracte::OperatiiDuplicare(QString numar, QDate data)> operatii,
    std::optional<qint64> sursaId, QString succes)
{
    QPointer<ListaDocumenteScreen> self(this);
    QPointer<DialogDuplicare> dialog(d);
    // The dialog deletes itself once closed, so its fields cannot be relied on after the wait. The
    // handler on `finished` copies the number and the date into shared holders while the dialog
    // still exists.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The date proposed at opening is the fallback: if the field held 5 March and the user empties
    // it, 5 March is sent.
    const QDate propusa = dialog->inceput()->data().value_or(QDate());
    auto numar = std::make_shared<QString>();
    auto data = std::make_shared<std::optional<QDate>>();
    connect(dialog, &QDialog::finished, dialog, [d, numar, data](int) {
        *numar = d->numar()->text();
        *data = d->inceput()->data();
    });
    const int raspuns = co_await kit::raspunsDialog(dialog.data());
    if (!self || raspuns != QDialog::Accepted)
        co_return;
    // The operations are built only after acceptance, from the copied values; a cancelled dialog
    // has already returned above.
    contracte::OperatiiDuplicare trimitere = operatii(*numar, data->value_or(propusa));
    auto duplicare = contracte::duplicaDocument(std::move(trimitere), sursaId);
    const bool facut = co_await contracte_ui::anuntaDuplicare(this, std::move(duplicare), succes,
                                                             u"Modulele documentului nu au fost copiate pe duplicat"_s);
    if (self && facut)
        co_await _incarca();
}

// Reloads only when the form closed with true, which its `salvat` signal causes; leaving the form
// in another way keeps the list as it is.
QCoro::Task<> ListaDocumenteScreen::_formularNou(std::function<FormularDocumentScreen *(QWidget *parent)> fabrica)
{
    QPointer<ListaDocumenteScreen> self(this);
    Router &router = routerProvider();
    auto cheie = std::make_shared<quint64>(0);
    *cheie = router.pushPage([cheie, fabrica](QWidget *parinte) -> QWidget * {
        FormularDocumentScreen *form = fabrica(parinte);
        QObject::connect(form, &FormularDocumentScreen::salvat, form, [cheie] { routerProvider().popWith(*cheie, true); });
        return form;
    });
    const PageResult r = co_await router.resultOf(*cheie);
    if (self && r && r->toBool())
        co_await _incarca();
}

// Unlike _formularNou, this reloads however the page was closed, so its result is ignored.
// `inchide` reads the key from the shared holder when it is called, since pushPage returns the key
// only after receiving the factory.
QCoro::Task<> ListaDocumenteScreen::_paginaDocument(
    std::function<QWidget *(QWidget *parent, std::function<void()> inchide)> fabrica)
{
    QPointer<ListaDocumenteScreen> self(this);
    Router &router = routerProvider();
    auto cheie = std::make_shared<quint64>(0);
    *cheie = router.pushPage([cheie, fabrica](QWidget *parinte) -> QWidget * {
        return fabrica(parinte, [cheie] { routerProvider().popWith(*cheie, true); });
    });
    const PageResult inchis = co_await router.resultOf(*cheie);
    Q_UNUSED(inchis);
    if (self)
        co_await _incarca();
}
