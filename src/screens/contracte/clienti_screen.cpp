/*
 * Shows the clients as a searchable, filterable list of painted cards, with adding, editing,
 * deleting and a staff sync. A load fills m_stare.toti, _filtreaza turns the filter and search
 * text into a list of indexes, and the model serves rows through those indexes to the delegate.
 * The delegate paints each card and turns clicks on its icons into row callbacks, which open the
 * form or start the delete. A saved form, a delete the server answered and a completed sync end in
 * _incarca, so the list is reread rather than patched in place. Network work runs in coroutines
 * that resume on this thread's objects, hence the liveness checks after the waits.
 */
#include "screens/contracte/clienti_screen.h"

#include "foundation/api_errors.h"
#include "core/contracte/clienti_logic.h"
#include "core/contracte/contracte_admin_service.h"
#include "core/contracte/contracte_service.h"
#include "core/sesiune/auth_provider.h"
#include "screens/contracte/client_form_dialog.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/confirmare.h"
#include "widgets/inel_progres.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor kTealClienti(0x00, 0x96, 0x88);
const QColor kAlbastruClienti(0x21, 0x96, 0xF3);
const QColor kGriAlbastruClienti(0x60, 0x7D, 0x8B);
constexpr int kIconClienti = 22;
constexpr int kRandClienti = 66;
constexpr int kLocPlusClienti = 76;   // under the last card, so that the "+" covers none

// A row's card, at the top of its rect (the last row is taller).
QRect randClienti(const QRect &r)
{
    return QRect(r.topLeft(), QSize(r.width(), kRandClienti));
}

// The two action icons at a card's right end.
QRect iconEditClienti(const QRect &r)
{
    // Expects the 66 pixel row rect, not the inset card. With a right edge of 399, edit starts at
    // x = 323 and delete at x = 361, each 30 wide, which leaves 8 pixels between them that belong
    // to neither. Vertically both are centred: 11 pixels for half the icon plus 4 of margin.
    return QRect(r.right() - 2 * (kIconClienti + 16), r.center().y() - kIconClienti / 2 - 4, kIconClienti + 8,
                 kIconClienti + 8);
}

QRect iconStergeClienti(const QRect &r)
{
    return QRect(r.right() - (kIconClienti + 16), r.center().y() - kIconClienti / 2 - 4, kIconClienti + 8,
                 kIconClienti + 8);
}

// A client's card: the kind's round badge, the name in bold, the subtitle, edit and delete.
class DelegatClienti final : public QStyledItemDelegate
{
public:
    // Both callbacks receive the row in the filtered list, not an index into the full one;
    // ModelClienti::clientLa translates it. An unset callback leaves its icon painted but inert.
    std::function<void(int)> laEditare;
    std::function<void(int)> laStergere;
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The painter is shared by the rows, so the pen, brush, font and antialiasing set here
        // must be put back by the restore at the end.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect rand = randClienti(option.rect);
        const QRect card = rand.adjusted(2, 3, -2, -3);
        QPainterPath cale;
        cale.addRoundedRect(card, 8, 8);
        p->fillPath(cale, Qt::white);
        p->setPen(QColor(0xE0, 0xE0, 0xE0));
        p->drawPath(cale);
        const bool pf = index.data(ModelClienti::RolPf).toBool();
        const QRect badge(card.left() + 12, card.center().y() - 20, 40, 40);
        p->setPen(Qt::NoPen);
        p->setBrush(pf ? kTealClienti : kAlbastruClienti);
        p->drawEllipse(badge);
        p->drawPixmap(badge.center() - QPoint(11, 11), kit::pixmapPictograma(pf ? u"person"_s : u"business"_s, Qt::white, 22));
        const int stanga = badge.right() + 12;
        // Keeps the text clear of the two icons: twice 38 pixels for their slots and 8 of air. For
        // a row 400 wide starting at 0, the text runs from 65 to 313, so 248 pixels are left
        // before eliding.
        const int dreapta = card.right() - 2 * (kIconClienti + 16) - 8;
        const QString subtitlu = index.data(ModelClienti::RolSubtitlu).toString();
        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics fmBold(bold);
        p->setFont(bold);
        p->setPen(QColor(0x21, 0x21, 0x21));
        // The floor of 10 keeps the width positive when the row is narrower than the badge and
        // icons together.
        const int latime = std::max(10, dreapta - stanga);
        const QString titlu = fmBold.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, latime);
        // Without a subtitle the title is centred on the whole card; otherwise it moves up and the
        // subtitle starts 2 pixels below its line.
        if (subtitlu.isEmpty()) {
            p->drawText(QRect(stanga, card.top(), latime, card.height()), Qt::AlignVCenter | Qt::AlignLeft, titlu);
        } else {
            p->drawText(QRect(stanga, card.top() + 10, latime, fmBold.height()), Qt::AlignLeft, titlu);
            p->setFont(option.font);
            p->setPen(QColor(0x61, 0x61, 0x61));
            const QFontMetrics fm(option.font);
            p->drawText(QRect(stanga, card.top() + 12 + fmBold.height(), latime, fm.height()), Qt::AlignLeft,
                        fm.elidedText(subtitlu, Qt::ElideRight, latime));
        }
        // Taken from the row, not from the card, because editorEvent tests the same rects;
        // changing one side alone would shift the click area off the icons.
        const QRect e = iconEditClienti(rand);
        const QRect s = iconStergeClienti(rand);
        p->drawPixmap(e.center() - QPoint(kIconClienti / 2, kIconClienti / 2),
                      kit::pixmapPictograma(u"edit"_s, QColor(0x61, 0x61, 0x61), kIconClienti));
        p->drawPixmap(s.center() - QPoint(kIconClienti / 2, kIconClienti / 2),
                      kit::pixmapPictograma(u"delete"_s, contracte_ui::kRosu, kIconClienti));
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The last row is 66 + 76 = 142 pixels high. Painting and clicks both cut it back to 66
        // through randClienti, so the extra strip stays empty and reacts to nothing.
        const bool ultimul = index.row() == index.model()->rowCount() - 1;
        // The list gives every card its whole width; no sideways scroll.
        return QSize(std::min(option.rect.width(), 200), kRandClienti + (ultimul ? kLocPlusClienti : 0));
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Acts on the release, so one click gives one call. Returning false hands other events,
        // and clicks beside the icons, back to the view.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint pos = mouse->position().toPoint();
        const QRect rand = randClienti(option.rect);
        if (iconEditClienti(rand).contains(pos) && laEditare) {
            laEditare(index.row());
            return true;
        }
        if (iconStergeClienti(rand).contains(pos) && laStergere) {
            laStergere(index.row());
            return true;
        }
        return false;
    }
};

// The wait while the staff is fetched: it cannot be dismissed by the user.
class ProgresCadre final : public QDialog
{
public:
    explicit ProgresCadre(QWidget *parent) : QDialog(parent)
    {
        setObjectName(u"progresCadre"_s);
        setWindowTitle(u"Aduc cadrele din VERIDAN3"_s);
        setModal(true);
        // Removes the title bar's close button; the Escape key is handled by the empty reject
        // below.
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto *l = new QHBoxLayout(this);
        l->addWidget(new kit::InelProgres(24, contracte_ui::kIndigo, this));
        auto *t = new QLabel(u"Aduc cadrele din VERIDAN3..."_s, this);
        l->addWidget(t);
    }
    // QDialog sends both Escape and a window close through reject, so doing nothing here keeps the
    // wait open. inchide calls done directly, which does not pass through reject, and is therefore
    // the way out for the code.
    void reject() override {}
    void inchide() { done(QDialog::Accepted); }
};

QToolButton *chipClienti(const QString &nume, const QString &icon, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setCheckable(true);
    b->setToolButtonStyle(icon.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    if (!icon.isEmpty())
        b->setIcon(kit::pictograma(icon, contracte_ui::kIndigo, 16));
    kit::varianta(b, kit::Varianta::cip);
    b->setStyleSheet(u"QToolButton{border-radius:14px;}"_s);
    return b;
}

} // namespace

// ModelClienti

void ModelClienti::setClienti(QList<Client> toti, QList<int> alese)
{
    // The indexes in the second list point into the first, so both must be replaced inside one
    // reset; a view reading between the two would use old indexes on new clients.
    beginResetModel();
    m_toti = std::move(toti);
    m_alese = std::move(alese);
    endResetModel();
}

Client ModelClienti::clientLa(int rand) const
{
    // Goes through the index list: with indexes {4, 7}, row 1 is client 7 of the full list. A row
    // out of range gives a default Client. The result is a copy, so it outlives a later reset of
    // the model.
    return rand >= 0 && rand < m_alese.size() ? m_toti.at(m_alese.at(rand)) : Client();
}

int ModelClienti::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows have no children in this flat list.
    return parent.isValid() ? 0 : int(m_alese.size());
}

QVariant ModelClienti::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_alese.size())
        return {};
    const Client &c = m_toti.at(m_alese.at(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        return c.denumire;
    case RolSubtitlu:
        return contracte::subtitluClient(c);
    case RolPf:
        return c.tipPersoana == TipPersoana::pf;
    default:
        return {};
    }
}

// RefreshCadreButton

RefreshCadreButton::RefreshCadreButton(std::function<void()> laSucces, QWidget *parent)
    : QPushButton(u"Refresh PF din VERIDAN3"_s, parent), m_laSucces(std::move(laSucces))
{
    setObjectName(u"refreshCadre"_s);
    setIcon(kit::pictograma(u"refresh"_s, Qt::white, 16));
    setToolTip(u"Aduce cadrele din VERIDAN3 și le adaugă ca PF dacă lipsesc"_s);
    // Named, so that the teal stays on this button and does not reach the result dialog's "OK".
    setStyleSheet(u"QPushButton#refreshCadre{background:#009688;color:white;border-radius:6px;padding:6px 12px;min-height:0;}"
                  u"QPushButton#refreshCadre:disabled{background:#80CBC4;}"_s);
    // The lambda only starts the member coroutine, which keeps its own copy of the this pointer,
    // so nothing captured here has to survive the first suspension.
    connect(this, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_sync()); });
}

void RefreshCadreButton::_seteazaBusy(bool busy)
{
    // The flag is what _sync tests to refuse a second run; disabling the button only stops the
    // user's clicks.
    m_busy = busy;
    setEnabled(!busy);
    kit::inelInButon(this, busy, 14, Qt::white);
}

void RefreshCadreButton::_showResultDialog(const QString &titlu, const QString &text, int icon)
{
    auto *d = new QDialog(this);
    d->setObjectName(u"rezultatSync"_s);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(titlu);
    auto *l = new QVBoxLayout(d);
    auto *rand = new QHBoxLayout;
    auto *ic = new QLabel(d);
    // The icon travels as an int holding a RezultatSync::Icon value; values other than success and
    // error get the info look.
    const auto tip = contracte::RezultatSync::Icon(icon);
    const QString numeIcon = tip == contracte::RezultatSync::Icon::succes ? u"check_circle"_s
                             : tip == contracte::RezultatSync::Icon::eroare ? u"error"_s
                                                                             : u"info"_s;
    const QColor culoare = tip == contracte::RezultatSync::Icon::succes ? contracte_ui::kVerde
                           : tip == contracte::RezultatSync::Icon::eroare ? contracte_ui::kRosu
                                                                           : kGriAlbastruClienti;
    ic->setObjectName(u"iconRezultat_"_s + numeIcon);
    ic->setPixmap(kit::pixmapPictograma(numeIcon, culoare, 28));
    rand->addWidget(ic);
    rand->addSpacing(8);
    auto *t = new QLabel(titlu, d);
    t->setObjectName(u"titluRezultat"_s);
    // Plain text here and in the body shows markup characters in a message as they are, instead of
    // letting QLabel guess at rich text.
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(u"font-weight:bold;font-size:13pt;"_s);
    rand->addWidget(t, 1);
    l->addLayout(rand);
    auto *corp = new QLabel(text, d);
    corp->setObjectName(u"textRezultat"_s);
    corp->setTextFormat(Qt::PlainText);
    corp->setWordWrap(true);
    corp->setMinimumWidth(320);
    corp->setStyleSheet(u"line-height:140%;"_s);
    l->addWidget(corp);
    auto *butoane = kit::subsolDialog(d);
    QPushButton *ok = butoane->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"okRezultat"_s);
    connect(butoane, &QDialogButtonBox::accepted, d, &QDialog::accept);
    l->addWidget(butoane);
    // Opens without blocking, so _sync goes on to reload the list while the result is still on
    // screen.
    d->open();
}

QCoro::Task<> RefreshCadreButton::_sync()
{
    // A copy, so the token and county code stay usable across the waits even if the session
    // changes meanwhile.
    const std::optional<UserSession> session = authProvider().state().session;
    if (!session || m_busy)
        co_return;
    // The button can be destroyed while the coroutine is suspended; after each wait, this may be
    // used only if self is still set.
    QPointer<RefreshCadreButton> self(this);
    _seteazaBusy(true);
    // Parented to the window rather than the button, so it can outlive the button. It deletes
    // itself on closing and also dies with the window, and the QPointer covers both cases.
    QPointer<ProgresCadre> progres = new ProgresCadre(window());
    progres->setAttribute(Qt::WA_DeleteOnClose);
    progres->open();
    // Captures the local pointer and not this, so it can be called even when the button is gone.
    const auto inchideProgres = [&progres] {
        if (progres)
            progres->inchide();
    };
    // Each path that reaches the result dialog fills this: no staff found, a sync answer, or an
    // exception. A new branch must fill it too, since it is dereferenced without a test.
    std::optional<contracte::RezultatSync> rezultat;
    bool reincarca = false;
    try {
        const QList<QJsonObject> cadre =
            co_await contracte::ContracteAdminService::_instance().fetchCadreFromVeridan3(session->token, session->judetCod);
        if (!self) {
            inchideProgres();
            co_return;
        }
        if (cadre.isEmpty()) {
            rezultat = contracte::rezultatFaraCadre();
        } else {
            const QJsonObject raspuns = co_await contracte::ContracteAdminService::_instance().syncCadrePf(cadre);
            rezultat = contracte::rezultatSync(raspuns, int(cadre.size()));
            // Set once the sync call has returned, whatever its answer says, because clients may
            // have been added. An empty staff list or an exception leaves it false and the list is
            // not reread.
            reincarca = true;
        }
    } catch (const std::exception &e) {
        rezultat = contracte::rezultatEsecSync(mesajEroare(e));
    }
    // Comes before the liveness check, so the wait dialog is closed even when the button no longer
    // exists.
    inchideProgres();
    if (!self)
        co_return;
    _showResultDialog(rezultat->titlu, rezultat->text, int(rezultat->icon));
    if (reincarca && m_laSucces)
        m_laSucces();
    _seteazaBusy(false);
}

// ClientiScreen

ClientiScreen::ClientiScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"clientiScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);
    m_cautare = contracte_ui::campCautare(u"Caută client (denumire, CIF, CNP, funcție, localitate, email...)"_s,
                                          u"cautareClienti"_s, this);
    root->addWidget(m_cautare);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(6);
    // The order matters: the connections below and _arata address the chips by position, 0 for
    // everyone, 1 for pj, 2 for pf.
    const std::pair<QString, QString> chips[] = {
        {u"chipToti"_s, QString()}, {u"chipPj"_s, u"business"_s}, {u"chipPf"_s, u"person"_s}};
    for (const auto &[nume, icon] : chips) {
        QToolButton *chip = chipClienti(nume, icon, this);
        rand->addWidget(chip);
        m_chips.append(chip);
    }
    connect(m_chips.at(0), &QToolButton::clicked, this, [this] { setFiltru(std::nullopt); });
    connect(m_chips.at(1), &QToolButton::clicked, this, [this] { setFiltru(TipPersoana::pj); });
    connect(m_chips.at(2), &QToolButton::clicked, this, [this] { setFiltru(TipPersoana::pf); });
    rand->addStretch(1);
    rand->addWidget(new RefreshCadreButton([this] { kit::ruleazaFundal(_incarca()); }, this));
    root->addLayout(rand);

    m_pagini = new kit::PaginiStare(this, [this] { kit::ruleazaFundal(_incarca()); });
    QWidget *gol = contracte_ui::mesajCentrat(QString(), u"golClienti"_s, m_pagini);
    // Finds the label by the object name given one line above; the two names must stay equal,
    // because _arata writes to this pointer without a test.
    m_textGol = gol->findChild<QLabel *>(u"golClienti"_s);
    m_pagini->setGol(gol);
    m_lista = new QListView(m_pagini);
    contracte_ui::pregatesteListaCarduri(m_lista, u"listaClienti"_s);
    m_model = new ModelClienti(m_lista);
    m_lista->setModel(m_model);
    auto *delegat = new DelegatClienti(m_lista);
    // The client is looked up at the moment of the click, so the row is read against the list then
    // on display.
    delegat->laEditare = [this](int rand) { _deschideFormular(m_model->clientLa(rand)); };
    delegat->laStergere = [this](int rand) { kit::ruleazaFundal(_sterge(m_model->clientLa(rand))); };
    m_lista->setItemDelegate(delegat);
    m_pagini->setContinut(m_lista);
    root->addWidget(m_pagini, 1);

    QToolButton *plus = contracte_ui::butonPlus(u"plusClient"_s, this);
    connect(plus, &QToolButton::clicked, this, [this] { _deschideFormular(std::nullopt); });
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
    // Fills the chip texts and picks the page before the first load. It uses the chips, the search
    // box, the empty label and the pages, so it must come after they are built.
    _arata();
    kit::ruleazaFundal(_incarca());
}

ClientiScreen::~ClientiScreen() = default;

QCoro::Task<> ClientiScreen::_incarca()
{
    auto sarcina = contracte_ui::incarcaSectiune(this, m_cereri, &contracte::ContracteService::getClienti,
                                                 m_stare.loading, m_stare.toti, m_stare.eroare, [this] { _arata(); });
    const contracte_ui::IncarcareSectiune citire = co_await std::move(sarcina);
    // A result not marked current ends here, before any member is used.
    if (!citire.curenta)
        co_return;
    // Runs after a failed load too, so that the indexes and the model match whatever the full list
    // now holds; the error message comes after.
    _filtreaza();
    if (!citire.exceptie.isEmpty())
        kit::snack(this, u"Eroare: "_s + citire.exceptie, contracte_ui::kRosu);
}

void ClientiScreen::setFiltru(std::optional<TipPersoana> filtru)
{
    m_stare.filtru = filtru;
    _filtreaza();
}

void ClientiScreen::_filtreaza()
{
    // The result holds positions in m_stare.toti, so it goes stale when that list changes.
    // Anything that replaces the clients must come back through here before rows are used.
    m_stare.afisati = contracte::filtreazaClienti(m_stare.toti, m_stare.filtru, m_cautare->text());
    m_model->setClienti(m_stare.toti, m_stare.afisati);
    _arata();
}

void ClientiScreen::_arata()
{
    // Counted over all clients, not the filtered ones: with 7 pj and 3 pf, the chips read 10, 7
    // and 3 whatever the filter or the search text.
    const contracte::NumarClienti n = contracte::numaraClienti(m_stare.toti);
    m_chips.at(0)->setText(u"Toți (%1)"_s.arg(n.toti));
    m_chips.at(1)->setText(u"Pers. juridice (%1)"_s.arg(n.pj));
    m_chips.at(2)->setText(u"Pers. fizice (%1)"_s.arg(n.pf));
    // A click on a checkable button flips it by itself, so pressing the active chip would switch
    // it off; setting all three from the filter restores exactly one checked.
    m_chips.at(0)->setChecked(!m_stare.filtru);
    m_chips.at(1)->setChecked(m_stare.filtru == TipPersoana::pj);
    m_chips.at(2)->setChecked(m_stare.filtru == TipPersoana::pf);
    // Any search text or filter gives the "no result" wording, even when there are no clients at
    // all.
    m_textGol->setText(!m_cautare->text().isEmpty() || m_stare.filtru ? u"Niciun rezultat"_s : u"Niciun client"_s);
    m_pagini->arata(m_stare.loading, m_stare.eroare, m_stare.afisati.isEmpty());
}

ClientFormDialog *ClientiScreen::_deschideFormular(std::optional<Client> client)
{
    // An empty optional opens the form for adding, a client opens it for editing. The dialog
    // deletes itself on closing, so the returned pointer is good only while it is open.
    auto *dialog = new ClientFormDialog(std::move(client), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Tied to accepted, so a cancelled form causes no reload.
    connect(dialog, &QDialog::accepted, this, [this] { kit::ruleazaFundal(_incarca()); });
    dialog->open();
    return dialog;
}

QCoro::Task<> ClientiScreen::_sterge(Client client)
{
    // The screen may be closed during the question or the request; each is followed by a check
    // before its members are touched. The client is a by-value parameter, kept in the coroutine's
    // frame, so a reload meanwhile does not affect it.
    QPointer<ClientiScreen> self(this);
    const QString nume = u"confirmaStergeClient"_s;
    const QString titlu = u"Șterge client"_s;
    const QString text = u"Sigur doriți să ștergeți \"%1\"?"_s.arg(client.denumire);
    const QString daText = u"Da, șterge"_s;
    const QString nuText = u"Nu"_s;
    const QColor rosu = contracte_ui::kRosu;
    const bool da = co_await kit::confirma(this, nume, titlu, text, daText, nuText, rosu);
    // A client without an id cannot be named to the server, so even a confirmed delete stops here
    // without a request.
    if (!self || !da || !client.id)
        co_return;
    const qint64 id = *client.id;
    const QJsonObject raspuns = co_await contracte::ContracteService::deleteClient(id);
    if (!self)
        co_return;
    // Only a JSON true counts as success: a missing field, the number 1 or the text "true" all
    // show the error.
    if (raspuns.value(u"success"_s) != QJsonValue(true))
        kit::snack(this, u"Eroare: "_s + raspuns.value(u"message"_s).toString(), contracte_ui::kRosu);
    // Reloads after a refusal as well, so the list shows what the server holds now.
    co_await _incarca();
}
