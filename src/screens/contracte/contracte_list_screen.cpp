#include "screens/contracte/contracte_list_screen.h"

#include "core/ceas.h"
#include "core/contracte/contracte_list_logic.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/liste_documente.h"
#include "core/router.h"
#include "screens/contracte/contract_detail_screen.h"
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/contracte_ui.h"
#include "widgets/confirmare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QDialogButtonBox>
#include <QJsonObject>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRandContracte = 84;
constexpr int kIconContracte = 20;
constexpr int kLocPlusContracte = 76;   // under the last card, so that the "+" covers none
const QColor kAlbastruCopie(0x42, 0xA5, 0xF5);

// The places of a card's parts; the trailing ones from the right.
struct LocuriCardContract
{
    QRect card;
    QRect chip;
    QRect sterge;   // empty unless a draft
    QRect duplica;
};

LocuriCardContract locuriContract(const QRect &r, const QString &labelStatus, bool ciorna, const QFont &font)
{
    LocuriCardContract l;
    l.card = QRect(r.topLeft(), QSize(r.width(), kRandContracte)).adjusted(2, 3, -2, -3);
    QFont mic = font;
    mic.setPointSizeF(9);
    const int latimeChip = QFontMetrics(mic).horizontalAdvance(labelStatus) + 20;
    l.chip = QRect(l.card.right() - 12 - latimeChip, l.card.center().y() - 12, latimeChip, 24);
    int x = l.chip.left() - 6;
    if (ciorna) {
        l.sterge = QRect(x - kIconContracte - 10, l.card.center().y() - 15, kIconContracte + 10, 30);
        x = l.sterge.left();
    }
    l.duplica = QRect(x - kIconContracte - 10, l.card.center().y() - 15, kIconContracte + 10, 30);
    return l;
}

// A contract's card: the status's round badge, the title with the month badge of a monthly
// contract, number, client and dates, then duplicate, delete (drafts) and the status chip.
class DelegatContracte final : public QStyledItemDelegate
{
public:
    std::function<void(int)> laDeschidere;
    std::function<void(int)> laDuplicare;
    std::function<void(int)> laStergere;
    using QStyledItemDelegate::QStyledItemDelegate;

    static const Contract &contract(const QModelIndex &index)
    {
        const auto *m = static_cast<const ModelContracte *>(index.model());
        return m->contracte().at(index.row());
    }

    static QString real(const QModelIndex &index)
    {
        const auto *m = static_cast<const ModelContracte *>(index.model());
        return contracte::statusReal(contract(index), m->azi());
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Contract &c = contract(index);
        const QString status = real(index);
        const QColor culoare = QColor::fromRgba(contracte::_statusColor(status));
        const QString label = contracte::_statusLabelReal(status);
        const LocuriCardContract l = locuriContract(option.rect, label, c.status == u"draft", option.font);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath cale;
        cale.addRoundedRect(l.card, 8, 8);
        p->fillPath(cale, Qt::white);
        p->setPen(QColor(0xE0, 0xE0, 0xE0));
        p->drawPath(cale);

        const QRect badge(l.card.left() + 12, l.card.center().y() - 20, 40, 40);
        QColor fond = culoare;
        fond.setAlpha(40);
        p->setPen(Qt::NoPen);
        p->setBrush(fond);
        p->drawEllipse(badge);
        p->drawPixmap(badge.center() - QPoint(11, 11), kit::pixmapPictograma(u"description"_s, culoare, 22));

        const int stanga = badge.right() + 12;
        const int latime = std::max(10, l.duplica.left() - 8 - stanga);
        QFont bold = option.font;
        bold.setBold(true);
        const QFontMetrics fmBold(bold);
        const QFontMetrics fm(option.font);
        int y = l.card.top() + 10;
        int latimeTitlu = latime;
        QString luna;
        QFont fontLuna = bold;
        fontLuna.setPointSizeF(8.5);
        const QFontMetrics fmLuna(fontLuna);
        if (contracte::esteLunar(c)) {
            luna = contracte::_lunaContract(c.dataInceput);
            if (!luna.isEmpty())
                latimeTitlu = std::max(10, latime - fmLuna.horizontalAdvance(luna) - 24);
        }
        const QString titlu = fmBold.elidedText(c.titlu, Qt::ElideRight, latimeTitlu);
        p->setFont(bold);
        p->setPen(QColor(0x21, 0x21, 0x21));
        p->drawText(QRect(stanga, y, latimeTitlu, fmBold.height()), Qt::AlignLeft | Qt::AlignVCenter, titlu);
        if (!luna.isEmpty()) {
            const QRect b(stanga + fmBold.horizontalAdvance(titlu) + 8, y, fmLuna.horizontalAdvance(luna) + 14,
                          fmBold.height());
            QPainterPath cb;
            cb.addRoundedRect(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            p->fillPath(cb, QColor(0xE3, 0xF2, 0xFD));
            p->setPen(QColor(0x90, 0xCA, 0xF9));
            p->drawPath(cb);
            p->setFont(fontLuna);
            p->setPen(QColor(0x19, 0x76, 0xD2));
            p->drawText(b, Qt::AlignCenter, luna);
        }
        y += fmBold.height() + 4;
        p->setFont(option.font);
        p->setPen(QColor(0x61, 0x61, 0x61));
        const QString linie1 = c.numarContract + u" • "_s + c.clientDenumire.value_or(QString());
        QString linie2 = contracte::_formatData(c.dataInceput);
        if (c.dataSfarsit)
            linie2 += u" → "_s + contracte::_formatData(*c.dataSfarsit);
        p->drawText(QRect(stanga, y, latime, fm.height()), Qt::AlignLeft, fm.elidedText(linie1, Qt::ElideRight, latime));
        y += fm.height() + 2;
        p->drawText(QRect(stanga, y, latime, fm.height()), Qt::AlignLeft, fm.elidedText(linie2, Qt::ElideRight, latime));

        p->drawPixmap(l.duplica.center() - QPoint(kIconContracte / 2, kIconContracte / 2) + QPoint(1, 1),
                      kit::pixmapPictograma(u"content_copy"_s, kAlbastruCopie, kIconContracte));
        if (!l.sterge.isEmpty())
            p->drawPixmap(l.sterge.center() - QPoint(kIconContracte / 2, kIconContracte / 2) + QPoint(1, 1),
                          kit::pixmapPictograma(u"delete_outline"_s, contracte_ui::kRosu, kIconContracte));
        QColor fondChip = culoare;
        fondChip.setAlpha(25);
        QPainterPath cc;
        cc.addRoundedRect(l.chip, 12, 12);
        p->fillPath(cc, fondChip);
        QFont mic = option.font;
        mic.setPointSizeF(9);
        p->setFont(mic);
        p->setPen(culoare);
        p->drawText(l.chip, Qt::AlignCenter, label);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool ultimul = index.row() == index.model()->rowCount() - 1;
        return QSize(std::min(option.rect.width(), 200), kRandContracte + (ultimul ? kLocPlusContracte : 0));
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const Contract &c = contract(index);
        const LocuriCardContract l =
            locuriContract(option.rect, contracte::_statusLabelReal(real(index)), c.status == u"draft", option.font);
        const QPoint pos = mouse->position().toPoint();
        if (!l.card.contains(pos))
            return false;
        const int rand = index.row();
        if (l.duplica.contains(pos) && laDuplicare)
            laDuplicare(rand);
        else if (l.sterge.contains(pos) && laStergere)
            laStergere(rand);
        else if (laDeschidere)
            laDeschidere(rand);
        return true;
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        const Contract &c = contract(index);
        const LocuriCardContract l =
            locuriContract(option.rect, contracte::_statusLabelReal(real(index)), c.status == u"draft", option.font);
        QString text;
        if (l.duplica.contains(event->pos()))
            text = contracte::esteLunar(c) ? u"Duplică pe luna următoare"_s : u"Duplică"_s;
        else if (l.sterge.contains(event->pos()))
            text = u"Șterge ciornă"_s;
        if (text.isEmpty())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), text, view);
        return true;
    }
};

QToolButton *chipContracte(const QString &text, const QString &nume, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setText(text);
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setStyleSheet(u"QToolButton{border:1px solid #9FA8DA;border-radius:14px;padding:4px 10px;background:white;"
                     u"color:#1A237E;}"
                     u"QToolButton:checked{background:#C5CAE9;font-weight:bold;}"_s);
    return b;
}

const LimiteData &limiteDuplicare()
{
    static const LimiteData l(QDate(2020, 1, 1), QDate(2040, 1, 1));
    return l;
}

} // namespace

// ModelContracte

void ModelContracte::setContracte(QList<Contract> contracte, QDate azi)
{
    beginResetModel();
    m_contracte = std::move(contracte);
    m_azi = azi;
    endResetModel();
}

int ModelContracte::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_contracte.size());
}

QVariant ModelContracte::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_contracte.size())
        return {};
    const Contract &c = m_contracte.at(index.row());
    if (role == Qt::DisplayRole)
        return c.titlu;
    if (role == Qt::AccessibleDescriptionRole)
        return contracte::_statusLabelReal(contracte::statusReal(c, m_azi));
    return {};
}

// DialogDuplicare

DialogDuplicare::DialogDuplicare(const QString &titlu, const QString &numar, QDate inregistrare, QDate inceput,
                                 std::optional<QDate> sfarsit, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"dialogDuplicare"_s);
    setWindowTitle(titlu);
    auto *l = new QVBoxLayout(this);
    auto *t = new QLabel(titlu, this);
    t->setObjectName(u"titluDuplicare"_s);
    t->setTextFormat(Qt::PlainText);
    t->setStyleSheet(u"font-weight:bold;font-size:13pt;"_s);
    l->addWidget(t);
    auto *continut = new QWidget(this);
    continut->setFixedWidth(400);
    auto *lc = new QVBoxLayout(continut);
    lc->setContentsMargins(0, 8, 0, 8);
    lc->setSpacing(10);
    auto *eticheta = new QLabel(u"Număr contract *"_s, continut);
    eticheta->setStyleSheet(u"color:#616161;font-size:9pt;"_s);
    lc->addWidget(eticheta);
    m_numar = new QLineEdit(numar, continut);
    m_numar->setObjectName(u"numarDuplicare"_s);
    lc->addWidget(m_numar);
    const QString format = u"dd/MM/yyyy"_s;
    m_inregistrare = new contracte_ui::LinieData(u"Data înregistrare"_s, limiteDuplicare(), inregistrare, format, continut);
    m_inregistrare->setObjectName(u"dataInregistrareDuplicare"_s);
    lc->addWidget(m_inregistrare);
    m_inceput = new contracte_ui::LinieData(u"Data început"_s, limiteDuplicare(), inceput, format, continut);
    m_inceput->setObjectName(u"dataInceputDuplicare"_s);
    lc->addWidget(m_inceput);
    if (sfarsit) {
        m_sfarsit = new contracte_ui::LinieData(u"Data sfârșit"_s, limiteDuplicare(), sfarsit, format, continut);
        m_sfarsit->setObjectName(u"dataSfarsitDuplicare"_s);
        lc->addWidget(m_sfarsit);
    }
    l->addWidget(continut);
    auto *butoane = new QDialogButtonBox(this);
    QPushButton *anuleaza = butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole);
    anuleaza->setObjectName(u"anuleazaDuplicare"_s);
    QPushButton *duplica = butoane->addButton(u"Duplică"_s, QDialogButtonBox::AcceptRole);
    duplica->setObjectName(u"confirmaDuplicare"_s);
    duplica->setDefault(true);
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(butoane);
}

// ContracteListScreen

ContracteListScreen::ContracteListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"contracteListScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 0);
    root->setSpacing(8);
    auto *sus = new QHBoxLayout;
    m_cautare = contracte_ui::campCautare(u"Caută contract..."_s, u"cautareContracte"_s, this);
    sus->addWidget(m_cautare, 1);
    auto *reincarca = new QToolButton(this);
    reincarca->setObjectName(u"reincarcaContracte"_s);
    reincarca->setToolTip(u"Reîncarcă (F5)"_s);
    reincarca->setAutoRaise(true);
    reincarca->setIcon(kit::pictograma(u"refresh"_s, contracte_ui::kIndigo, 22));
    reincarca->setIconSize(QSize(22, 22));
    connect(reincarca, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_incarca()); });
    sus->addWidget(reincarca);
    root->addLayout(sus);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { kit::ruleazaFundal(_incarca()); });

    auto *derulare = new QScrollArea(this);
    derulare->setFrameShape(QFrame::NoFrame);
    derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    derulare->setWidgetResizable(true);
    auto *randChips = new QWidget(derulare);
    auto *lr = new QHBoxLayout(randChips);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->setSpacing(6);
    const std::pair<QString, QString> chips[] = {{u"Toate"_s, u"toate"_s},     {u"Active"_s, u"activ"_s},
                                                 {u"Ciorne"_s, u"draft"_s},    {u"Expirate"_s, u"expirat"_s},
                                                 {u"Reziliate"_s, u"reziliat"_s}, {u"Lunare"_s, u"lunare"_s}};
    for (const auto &[text, cheie] : chips) {
        QToolButton *chip = chipContracte(text, u"chip_"_s + cheie, randChips);
        chip->setProperty("cheie", cheie);
        connect(chip, &QToolButton::clicked, this, [this, cheie] { setFiltru(cheie); });
        lr->addWidget(chip);
        m_chips.append(chip);
    }
    lr->addStretch(1);
    derulare->setWidget(randChips);
    derulare->setFixedHeight(randChips->sizeHint().height() + 4);
    root->addWidget(derulare);

    m_pagini = new QStackedWidget(this);
    m_incarcare = kit::paginaIncarcare(m_pagini);
    m_pagini->addWidget(m_incarcare);
    kit::PaginaEroare eroare = kit::paginaEroare(m_pagini, 48, [this] { kit::ruleazaFundal(_incarca()); });
    m_eroare = eroare.pagina;
    m_textEroare = eroare.text;
    m_pagini->addWidget(m_eroare);
    m_gol = contracte_ui::mesajCentrat(u"Niciun contract găsit"_s, u"golContracte"_s, m_pagini);
    m_pagini->addWidget(m_gol);
    m_lista = new QListView(m_pagini);
    m_lista->setObjectName(u"listaContracte"_s);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    m_lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setMouseTracking(true);
    m_lista->setStyleSheet(u"QListView{background:transparent;}"_s);
    m_model = new ModelContracte(m_lista);
    m_lista->setModel(m_model);
    auto *delegat = new DelegatContracte(m_lista);
    delegat->laDeschidere = [this](int rand) { kit::ruleazaFundal(_deschideDetaliu(m_model->contracte().value(rand))); };
    delegat->laDuplicare = [this](int rand) { kit::ruleazaFundal(_duplica(m_model->contracte().value(rand))); };
    delegat->laStergere = [this](int rand) { kit::ruleazaFundal(_stergeContract(m_model->contracte().value(rand))); };
    m_lista->setItemDelegate(delegat);
    m_pagini->addWidget(m_lista);
    root->addWidget(m_pagini, 1);

    QToolButton *plus = contracte_ui::butonPlus(u"plusContract"_s, this);
    connect(plus, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_contractNou()); });
    connect(m_cautare, &QLineEdit::textChanged, this, [this] { _filtreaza(); });
    _arata();
    kit::ruleazaFundal(_incarca());
}

ContracteListScreen::~ContracteListScreen() = default;

QCoro::Task<> ContracteListScreen::_incarca()
{
    QPointer<ContracteListScreen> self(this);
    const int cerere = ++m_cerere;
    m_stare.loading = true;
    _arata();
    const contracte_ui::CitireLista<Contract> citire =
        co_await contracte_ui::citesteLista(&contracte::ContracteService::getContracte);
    if (!self || cerere != m_cerere)
        co_return;
    m_stare.loading = false;
    citire.aplica(m_stare.toate, m_stare.eroare);
    _filtreaza();
    if (!citire.exceptie.isEmpty())
        kit::snack(this, u"Eroare: "_s + citire.exceptie);
}

void ContracteListScreen::setFiltru(const QString &filtru)
{
    m_stare.filtru = filtru;
    _filtreaza();
}

void ContracteListScreen::_filtreaza()
{
    const QDate azi = ceas::azi();
    m_stare.afisate = contracte::contracteFiltrate(m_stare.toate, m_stare.filtru, m_cautare->text(), azi);
    m_model->setContracte(m_stare.afisate, azi);
    _arata();
}

void ContracteListScreen::_arata()
{
    for (QToolButton *chip : std::as_const(m_chips)) {
        const QString cheie = chip->property("cheie").toString();
        const bool ales = cheie == m_stare.filtru;
        chip->setChecked(ales);
        chip->setIcon(cheie == u"lunare" && !ales ? kit::pictograma(u"calendar_month"_s, contracte_ui::kIndigo, 16)
                                                  : QIcon());
    }
    if (m_stare.loading) {
        m_pagini->setCurrentWidget(m_incarcare);
    } else if (m_stare.eroare) {
        m_textEroare->setText(*m_stare.eroare);
        m_pagini->setCurrentWidget(m_eroare);
    } else if (m_stare.afisate.isEmpty()) {
        m_pagini->setCurrentWidget(m_gol);
    } else {
        m_pagini->setCurrentWidget(m_lista);
    }
}

QCoro::Task<> ContracteListScreen::_stergeContract(Contract contract)
{
    QPointer<ContracteListScreen> self(this);
    const QString text =
        u"Sigur doriți să ștergeți contractul \"%1\" (%2)?"_s.arg(contract.titlu, contract.numarContract);
    const std::optional<qint64> id = contract.id;
    // Without an id nothing is sent (the list always gives one).
    const QString nume = u"confirmaStergeContract"_s;
    const QString titlu = u"Șterge ciornă"_s;
    const QString succes = u"Contract șters"_s;
    const std::function<QCoro::Task<QJsonObject>()> sterge = [id]() -> QCoro::Task<QJsonObject> {
        if (!id)
            co_return QJsonObject();
        co_return co_await contracte::ContracteService::deleteContract(*id);
    };
    const bool sters = co_await contracte_ui::stergeDupaConfirmare(this, nume, titlu, text, succes, sterge);
    if (self && sters)
        co_await _incarca();
}

QCoro::Task<> ContracteListScreen::_duplica(Contract sursa)
{
    QPointer<ContracteListScreen> self(this);
    const bool lunar = contracte::esteLunar(sursa);
    const std::optional<contracte::DateDuplicat> propuse =
        contracte::propuneDateDuplicat(lunar, sursa.dataInceput, sursa.dataSfarsit, ceas::azi());
    if (!propuse)
        co_return;
    const QString titlu =
        lunar ? u"Duplică contract pe "_s + contracte::lunaSiAn(propuse->inceput) : u"Duplică contract"_s;
    QPointer<DialogDuplicare> dialog =
        new DialogDuplicare(titlu, contracte::_sugestNumarUrmator(sursa.numarContract), propuse->inregistrare,
                            propuse->inceput, propuse->sfarsit, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto raspuns = std::make_shared<int>(QDialog::Rejected);
    auto numar = std::make_shared<QString>();
    auto zile = std::make_shared<std::array<std::optional<QDate>, 3>>();
    connect(dialog, &QDialog::finished, dialog, [d = dialog.data(), raspuns, numar, zile](int r) {
        *raspuns = r;
        *numar = d->numar()->text();
        *zile = {d->inregistrare()->data(), d->inceput()->data(), d->sfarsit() ? d->sfarsit()->data() : std::nullopt};
    });
    co_await kit::raspunsDialog(dialog.data());
    if (!self || *raspuns != QDialog::Accepted)
        co_return;
    const QDate inceput = (*zile)[1].value_or(propuse->inceput);
    const Contract corp = contracte::corpDuplicat(sursa, *numar, (*zile)[0].value_or(propuse->inregistrare), inceput,
                                                  (*zile)[2]);
    const std::optional<qint64> sursaId = sursa.id;
    contracte::RezultatDuplicare r;
    try {
        r = co_await contracte::duplicaContract(corp, sursaId);
    } catch (const std::exception &e) {
        if (self)
            kit::snack(this, u"Eroare: "_s + mesajEroare(e), contracte_ui::kRosu);
        co_return;
    }
    if (!self)
        co_return;
    if (!r.succes) {
        kit::snack(this, r.mesaj, contracte_ui::kRosu);
        co_return;
    }
    kit::SnackBar *succes = kit::snack(this, u"Contract duplicat pentru "_s + contracte::lunaSiAn(inceput), contracte_ui::kVerde);
    if (!r.moduleCopiate) {
        // After the success, not over it.
        connect(succes, &QObject::destroyed, this, [this] {
            kit::snack(this, u"Modulele contractului nu au fost copiate pe duplicat"_s, contracte_ui::kPortocaliu);
        });
    }
    co_await _incarca();
}

QCoro::Task<> ContracteListScreen::_contractNou()
{
    QPointer<ContracteListScreen> self(this);
    Router &router = routerProvider();
    auto cheie = std::make_shared<quint64>(0);
    *cheie = router.pushPage([cheie](QWidget *parinte) -> QWidget * {
        auto *form = new ContractFormScreen(std::nullopt, parinte);
        QObject::connect(form, &ContractFormScreen::salvat, form, [cheie] { routerProvider().popWith(*cheie, true); });
        return form;
    });
    const PageResult r = co_await router.resultOf(*cheie);
    if (!self)
        co_return;
    if (r && r->toBool())
        co_await _incarca();
}

QCoro::Task<> ContracteListScreen::_deschideDetaliu(Contract contract)
{
    QPointer<ContracteListScreen> self(this);
    Router &router = routerProvider();
    auto cheie = std::make_shared<quint64>(0);
    *cheie = router.pushPage([contract, cheie](QWidget *parinte) -> QWidget * {
        auto *detaliu = new ContractDetailScreen(contract, parinte);
        QObject::connect(detaliu, &ContractDetailScreen::contractSalvat, detaliu,
                         [cheie] { routerProvider().popWith(*cheie, true); });
        return detaliu;
    });
    const PageResult inchis = co_await router.resultOf(*cheie);
    Q_UNUSED(inchis);   // whatever it returns, the list reloads
    if (!self)
        co_return;
    co_await _incarca();
}
