/*
 * Shows the modules attached to a document as cards that can be opened, dragged into another order
 * or removed, and attaches further ones from a library. The panel reads and writes through
 * m_sursa's functions and keeps the results in m_atasate and m_biblioteca. Each change computes a
 * complete new list, which _trimite sends whole; _incarcaModule then reads everything again,
 * except after an accepted reorder. _arata rebuilds the rows from m_atasate, so positions held by
 * the cards are good until the next rebuild. The detalii_ui functions build label and value pages
 * and share no state with the panel.
 */
#include "screens/contracte/panou_module_atasate.h"

#include "foundation/api_errors.h"
#include "core/contracte/raspuns_acceptat.h"
#include "core/contracte/set_module_liste.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/bara_taburi.h"
#include "widgets/dialog_simplu.h"
#include "widgets/pagini_stare.h"

#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/tooltip_intarziat.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The modules' round marks: indigo on a pale indigo.
constexpr QRgb kIndigoCerc = 0xFF303F9F;
constexpr QRgb kFondCerc = 0xFFE8EAF6;

// A module offered for attaching: its own order in a circle, the title, the start of its text.
QWidget *randCandidatModul(const ModulContract &m, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"candidatModul"_s);
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(8, 6, 8, 6);
    auto *badge = new QLabel(QString::number(m.ordine), rand);
    badge->setObjectName(u"ordineCandidat"_s);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(30, 30);
    kit::cercInCuloare(badge, QColor(kIndigoCerc), 30, false, QColor(kFondCerc));
    l->addWidget(badge, 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    auto *titlu = new QLabel(m.titlu, rand);
    titlu->setObjectName(u"titluCandidat"_s);
    // QLabel guesses the format by default; plain text keeps a title that holds tags from being
    // shown as rich text.
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-weight:bold;"_s);
    col->addWidget(titlu);
    auto *text = new QLabel(contracte::textCandidat(m.continut), rand);
    text->setObjectName(u"textCandidat"_s);
    text->setTextFormat(Qt::PlainText);
    kit::ton(text, kit::Ton::secundar);
    col->addWidget(text);
    l->addLayout(col, 1);
    return rand;
}

// An attached module: its position in a circle and the title; open, the text and "Elimină".
class CardModulAtasat final : public QFrame
{
public:
    CardModulAtasat(int pozitie, const QString &titlu, const QString &continut, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(u"cardModulAtasat"_s);
        kit::suprafata(this, kit::Suprafata::card);
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(10, 6, 10, 6);
        auto *antet = new QHBoxLayout;
        auto *badge = new QLabel(QString::number(pozitie + 1), this);
        badge->setObjectName(u"pozitieModul"_s);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(30, 30);
        kit::cercInCuloare(badge, QColor(kIndigoCerc), 30, false, QColor(kFondCerc));
        antet->addWidget(badge);
        auto *t = new QLabel(titlu, this);
        t->setObjectName(u"titluModulAtasat"_s);
        t->setTextFormat(Qt::PlainText);
        t->setStyleSheet(u"font-weight:bold;"_s);
        antet->addWidget(t, 1);
        m_sageata = new QToolButton(this);
        m_sageata->setObjectName(u"deschideModul"_s);
        m_sageata->setAutoRaise(true);
        m_sageata->setArrowType(Qt::DownArrow);
        // The button shows only an arrow, so the title is what a screen reader gets to tell the
        // cards apart.
        m_sageata->setAccessibleName(titlu);
        m_sageata->setToolTip(u"Extinde"_s);
        antet->addWidget(m_sageata);
        col->addLayout(antet);
        m_corp = new QWidget(this);
        auto *cl = new QVBoxLayout(m_corp);
        cl->setContentsMargins(40, 4, 0, 4);
        auto *text = new QLabel(continut, m_corp);
        text->setObjectName(u"textModulAtasat"_s);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setStyleSheet(u"font-size:10pt;line-height:150%;"_s);
        cl->addWidget(text);
        m_elimina = new QPushButton(kit::pictograma(u"delete_outline"_s, contracte_ui::kRosu, 18), u"Elimină"_s, m_corp);
        m_elimina->setObjectName(u"eliminaModul"_s);
        m_elimina->setFlat(true);
        kit::ton(m_elimina, kit::Ton::eroare);
        cl->addWidget(m_elimina, 0, Qt::AlignRight);
        col->addWidget(m_corp);
        m_corp->hide();
        // isHidden tells the body's own state; isVisible would also be false while the panel sits
        // on a page that isn't shown.
        connect(m_sageata, &QToolButton::clicked, this, [this] { setDeschis(m_corp->isHidden()); });
    }

    void setDeschis(bool deschis)
    {
        // The body changes before laSchimbare runs, since that callback measures the card for its
        // new row height.
        m_corp->setVisible(deschis);
        m_sageata->setArrowType(deschis ? Qt::UpArrow : Qt::DownArrow);
        m_sageata->setToolTip(deschis ? u"Restrânge"_s : u"Extinde"_s);
        if (laSchimbare)
            laSchimbare();
    }
    QPushButton *elimina() const { return m_elimina; }

    std::function<void()> laSchimbare;

private:
    QToolButton *m_sageata;
    QWidget *m_corp;
    QPushButton *m_elimina;
};

} // namespace

PanouModuleAtasate::PanouModuleAtasate(SursaModuleAtasate sursa, QWidget *ecran, QWidget *parent)
    : QStackedWidget(parent), m_sursa(std::move(sursa)), m_ecran(ecran)
{
    setObjectName(u"paginiModule"_s);
    // The order of the pages matters, as _arata switches by number: here 0 is loading and 1 the
    // modules, and in m_corp 0 is the empty text and 1 the list.
    addWidget(kit::paginaIncarcare(this));
    auto *pagina = new QWidget(this);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(12, 12, 12, 0);
    auto *antet = new QHBoxLayout;
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă modul"_s, pagina);
    adauga->setObjectName(u"adaugaModul"_s);
    kit::butonInCuloare(adauga, QColor(0x3F51B5));
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaModul()); });
    antet->addWidget(adauga);
    antet->addStretch(1);
    m_numar = new QLabel(pagina);
    m_numar->setObjectName(u"numarModule"_s);
    m_numar->setTextFormat(Qt::PlainText);
    kit::ton(m_numar, kit::Ton::secundar);
    antet->addWidget(m_numar);
    l->addLayout(antet);
    m_corp = new QStackedWidget(pagina);
    m_corp->setObjectName(u"corpModule"_s);
    auto *gol = new QLabel(u"Niciun modul atașat.\n"_s + m_sursa.textGol, m_corp);
    gol->setObjectName(u"golModuleAtasate"_s);
    gol->setTextFormat(Qt::PlainText);
    gol->setAlignment(Qt::AlignCenter);
    kit::ton(gol, kit::Ton::secundar);
    m_corp->addWidget(gol);
    m_lista = new QListWidget(m_corp);
    m_lista->setObjectName(u"listaModuleAtasate"_s);
    // The view moves its own row first, and rowsMoved then reports the old row and the destination
    // in the numbering before the move: the first of three dragged to the end gives start 0 and
    // rand 3.
    m_lista->setDragDropMode(QAbstractItemView::InternalMove);
    m_lista->setDefaultDropAction(Qt::MoveAction);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setSpacing(3);
    m_lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    kit::suprafata(m_lista, kit::Suprafata::transparent);
    // A drop moves the row in the view; the list is rebuilt from the moved entries.
    connect(m_lista->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int rand) {
                // After the view has finished its move: the rows are rebuilt.
                if (!m_reconstruieste)
                    QMetaObject::invokeMethod(
                        this, [this, start, rand] { kit::ruleazaFundal(_reordoneazaModule(start, rand)); },
                        Qt::QueuedConnection);
            });
    m_corp->addWidget(m_lista);
    l->addWidget(m_corp, 1);
    addWidget(pagina);
}

void PanouModuleAtasate::_arata()
{
    // The keyboard stays in the panel while its rows go and come back: never on the next
    // row's "Elimină", nor anywhere else on the page.
    const QWidget *focus = window()->focusWidget();
    // The panel itself counts too. On a reload the first _arata parks the focus here and stops at
    // the loading page; the second then finds it on the panel and hands it to the list.
    const bool aveaFocus = focus && (focus == this || isAncestorOf(focus));
    if (aveaFocus)
        setFocus(Qt::OtherFocusReason);
    if (m_incarca) {
        setCurrentIndex(0);
        return;
    }
    setCurrentIndex(1);
    m_numar->setText(m_atasate.isEmpty() ? QString() : QString::number(m_atasate.size()) + u" module"_s);
    m_corp->setCurrentIndex(m_atasate.isEmpty() ? 0 : 1);
    // While this is set the rowsMoved handler starts no reorder, so rebuilding can't be taken for
    // a drag.
    m_reconstruieste = true;
    m_lista->clear();
    for (qsizetype i = 0; i < m_atasate.size(); ++i) {
        const QJsonObject &m = m_atasate.at(i);
        auto *item = new QListWidgetItem(m_lista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        auto *card = new CardModulAtasat(int(i), m.value(u"titlu"_s).toString(), m.value(u"continut"_s).toString(),
                                         m_lista);
        const int pozitie = int(i);
        connect(card->elimina(), &QPushButton::clicked, this,
                [this, pozitie] { kit::ruleazaFundal(_stergeModul(pozitie)); });
        // item belongs to the list and dies with it, so lista is checked before item is used. The
        // row's height follows its size hint, and without a new one an opened card would be cut
        // off at its closed height.
        QPointer<QListWidget> lista(m_lista);
        card->laSchimbare = [item, card, lista] {
            if (!lista)
                return;
            card->adjustSize();
            item->setSizeHint(QSize(0, card->sizeHint().height()));
        };
        item->setSizeHint(QSize(0, card->sizeHint().height()));
        m_lista->setItemWidget(item, card);
    }
    m_reconstruieste = false;
    if (aveaFocus && !m_atasate.isEmpty())
        m_lista->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> PanouModuleAtasate::_incarcaModule()
{
    // A document not stored yet has nothing attached to read.
    if (!m_sursa.citeste)
        co_return;
    QPointer<PanouModuleAtasate> self(this);
    m_incarca = true;
    _arata();
    try {
        const QJsonObject raspuns = co_await m_sursa.citeste();
        if (!self)
            co_return;
        // Only a JSON true counts; a 1 or the text "true" leaves m_atasate as it was. With success
        // but no data array, toArray gives an empty one and the list becomes empty.
        if (raspuns.value(u"success"_s) == QJsonValue(true)) {
            QList<QJsonObject> atasate;
            for (const QJsonValue &v : raspuns.value(u"data"_s).toArray())
                atasate.append(v.toObject());
            m_atasate = atasate;
        }
        // Read second, so a library that fails to load doesn't undo the attached list just stored.
        // If the first reading throws, this one is skipped and both lists stay as they were.
        const contracte::Lista<ModulContract> biblioteca = co_await m_sursa.biblioteca();
        if (!self)
            co_return;
        if (!biblioteca.eroare)
            m_biblioteca = biblioteca.items;
    } catch (const std::exception &) {
        // A reply of the wrong shape keeps what was there.
    }
    // Checked once more because an exception may arrive after the panel was destroyed, and the
    // catch leads here without a check.
    if (!self)
        co_return;
    m_incarca = false;
    _arata();
}

QCoro::Task<> PanouModuleAtasate::_trimite(QList<QJsonObject> lista, bool reincarca)
{
    QPointer<PanouModuleAtasate> self(this);
    // A failure is only noted as text inside the try, because co_await isn't allowed in a catch
    // block and the reload below needs it.
    QString eroare;
    try {
        const QJsonObject raspuns = co_await m_sursa.scrie(lista);
        if (!contracte::acceptat(raspuns))
            eroare = contracte::textRefuz(raspuns);
    } catch (const std::exception &e) {
        eroare = u"Eroare: "_s + mesajEroare(e);
    }
    if (!self)
        co_return;
    if (!eroare.isEmpty()) {
        kit::snack(m_ecran ? m_ecran.data() : this, eroare, contracte_ui::kRosu);
        reincarca = true;   // the back office's order, not the one shown
    }
    if (reincarca)
        co_await _incarcaModule();
}

QCoro::Task<> PanouModuleAtasate::_reordoneazaModule(int de, int la)
{
    // The rows are redrawn before the reply comes. An accepted order isn't read again; a refused
    // one is, since _trimite then turns reincarca on to fetch the stored order.
    QList<QJsonObject> lista = contracte::listaReordonata(m_atasate, de, la);
    _arata();
    co_await _trimite(std::move(lista), false);
}

QCoro::Task<> PanouModuleAtasate::_stergeModul(int pozitie)
{
    // No row is taken out here: the reading after the write rebuilds the cards, which also
    // renumbers the later ones.
    QList<QJsonObject> lista = contracte::listaFaraPozitie(m_atasate, pozitie);
    co_await _trimite(std::move(lista), true);
}

QCoro::Task<> PanouModuleAtasate::_atasazaModul(ModulContract modul)
{
    QList<QJsonObject> lista = contracte::listaCuModul(m_atasate, modul.id.value_or(0));
    co_await _trimite(std::move(lista), true);
}

QCoro::Task<> PanouModuleAtasate::_adaugaModul()
{
    QPointer<PanouModuleAtasate> self(this);
    QWidget *gazda = m_ecran ? m_ecran.data() : this;
    // This relies on an earlier _incarcaModule, which fills m_biblioteca. A source with no text
    // for an empty library goes on to the next check.
    if (m_biblioteca.isEmpty() && !m_sursa.bibliotecaGoala.isEmpty()) {
        kit::snack(gazda, m_sursa.bibliotecaGoala, contracte_ui::kPortocaliu, 5000);
        co_return;
    }
    // The dialog works on its own copy: m_biblioteca may be read again while it is open, and the
    // chosen row number has to keep meaning the same module.
    const QList<ModulContract> candidati = contracte::moduleNeatasate(m_atasate, m_biblioteca);
    if (candidati.isEmpty()) {
        kit::snack(gazda, u"Toate modulele sunt deja atașate"_s);
        co_return;
    }
    auto *dialog = new kit::DialogSimplu(u"dialogAdaugaModul"_s, u"Adaugă modul"_s, gazda, 500, 400);
    auto *lista = new QListWidget(dialog);
    lista->setObjectName(u"candidatiModul"_s);
    lista->setWordWrap(true);
    lista->setSpacing(4);
    for (const ModulContract &m : candidati) {
        auto *item = new QListWidgetItem(lista);
        // The item has no text of its own because a widget covers it. This gives screen readers
        // the order and title, for example "3. Chirie".
        item->setData(Qt::AccessibleTextRole, u"%1. %2"_s.arg(m.ordine).arg(m.titlu));
        item->setToolTip(kit::tooltipSimplu(m.titlu));
        QWidget *rand = randCandidatModul(m, lista);
        item->setSizeHint(rand->sizeHint());
        lista->setItemWidget(item, rand);
    }
    dialog->continut()->addWidget(lista, 1);
    dialog->buton(u"Anulează"_s, u"anuleaza"_s, QDialog::Rejected);
    // Shared, so the choice can still be read after the dialog and its connections are gone; -1
    // stands for no choice.
    auto ales = std::make_shared<int>(-1);
    // A click, or Enter on the current row.
    const auto alege = [dialog, lista, ales](QListWidgetItem *item) {
        *ales = lista->row(item);
        dialog->accept();
    };
    connect(lista, &QListWidget::itemClicked, dialog, alege);
    connect(lista, &QListWidget::itemActivated, dialog, alege);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // self is tested first, since the panel may have been destroyed together with its screen while
    // the dialog was open.
    if (!self || rezultat != QDialog::Accepted || *ales < 0 || *ales >= candidati.size())
        co_return;
    co_await _atasazaModul(candidati.at(*ales));
}

namespace detalii_ui {

QWidget *randDetaliu(const QString &eticheta, const QString &valoare, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"randDetaliu"_s);
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 6, 0, 6);
    auto *e = new QLabel(eticheta, rand);
    e->setObjectName(u"etichetaDetaliu"_s);
    e->setTextFormat(Qt::PlainText);
    // Each row has its own layout, so a fixed width is what lines the values up from row to row.
    // The label stays at the top beside a value that wraps.
    e->setFixedWidth(180);
    kit::ton(e, kit::Ton::secundar);
    e->setStyleSheet(u"font-weight:bold;"_s);
    e->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *v = new QLabel(valoare, rand);
    v->setObjectName(u"valoareDetaliu"_s);
    v->setTextFormat(Qt::PlainText);
    v->setWordWrap(true);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(e);
    l->addWidget(v, 1);
    return rand;
}

QTabWidget *taburiDocument(QWidget *parent)
{
    // Returned as a plain QTabWidget and without pages, which the caller adds. Expanding makes the
    // tabs share the bar's whole width.
    auto *taburi = new kit::PaginiTaburi(kit::aspectTaburi(kit::LocTaburi::bara, contracte_ui::kIndigo), parent);
    taburi->bara()->setExpanding(true);
    return taburi;
}

QWidget *paginaDetalii(const QString &nume, const QList<std::pair<QString, QString>> &randuri, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(nume);
    // The inner page follows the area's width, so long values wrap instead of running off to the
    // side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    auto *l = new QVBoxLayout(interior);
    l->setContentsMargins(16, 12, 16, 12);
    for (const auto &[e, v] : randuri)
        l->addWidget(randDetaliu(e, v, interior));
    // Takes the spare height, so a few rows stay at the top. setWidget comes after the layout is
    // in place, as QScrollArea requires.
    l->addStretch(1);
    scroll->setWidget(interior);
    return scroll;
}

} // namespace detalii_ui
