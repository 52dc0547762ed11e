#include "screens/contracte/contract_detail_screen.h"

#include "core/api/api_errors.h"
#include "core/ceas.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/module_servicii_logic.h"
#include "core/contracte/set_module_liste.h"
#include "core/router.h"
#include "screens/contracte/contract_form_screen.h"
#include "screens/contracte/contract_preview_screen.h"
#include "screens/contracte/contracte_ui.h"
#include "screens/contracte/genereaza_document_screen.h"
#include "widgets/bara_ecran.h"
#include "widgets/dialog_salvare.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct TipDocumentDetaliu
{
    const char16_t *valoare;
    const char16_t *eticheta;
    const char16_t *icon;
};

constexpr TipDocumentDetaliu kTipuriDocumentDetaliu[] = {
    {u"proces_verbal", u"Proces verbal", u"checklist"},
    {u"act_aditional", u"Act adițional", u"note_add"},
    {u"declaratie", u"Declarație", u"article"},
    {u"anexa", u"Anexă", u"attach_file"},
    {u"alt_document", u"Alt document", u"description"},
};

QString iconDocumentDetaliu(const QString &tip)
{
    for (const TipDocumentDetaliu &t : kTipuriDocumentDetaliu)
        if (tip == t.valoare)
            return QString::fromUtf16(t.icon);
    return u"description"_s;
}

// The generation from a template opens here; its screen is not built yet.
quint64 deschideGenereazaDocument(const Contract &contract)
{
    return routerProvider().pushPage([contract](QWidget *parinte) -> QWidget * {
        return new GenereazaDocumentScreen(contract, parinte);
    });
}

QLabel *etichetaGriDetaliu(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(u"color:#757575;"_s);
    return l;
}

QWidget *randInfoDetaliu(const QString &eticheta, const QString &valoare, QWidget *parent)
{
    auto *rand = new QWidget(parent);
    rand->setObjectName(u"randDetaliu"_s);
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 6, 0, 6);
    auto *e = new QLabel(eticheta, rand);
    e->setTextFormat(Qt::PlainText);
    e->setFixedWidth(180);
    e->setStyleSheet(u"color:#757575;font-weight:bold;"_s);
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

// An attached module: its position in a circle and the title; open, the text and "Elimină".
class CardModulDetaliu final : public QFrame
{
public:
    CardModulDetaliu(int pozitie, const QString &titlu, const QString &continut, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(u"cardModulAtasat"_s);
        setStyleSheet(u"#cardModulAtasat{background:white;border:1px solid #E0E0E0;border-radius:8px;}"_s);
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(10, 6, 10, 6);
        auto *antet = new QHBoxLayout;
        auto *badge = new QLabel(QString::number(pozitie + 1), this);
        badge->setObjectName(u"pozitieModul"_s);
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedSize(30, 30);
        badge->setStyleSheet(u"background:#E8EAF6;color:#3F51B5;border-radius:15px;font-weight:bold;"_s);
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
        m_elimina->setStyleSheet(u"color:#F44336;"_s);
        cl->addWidget(m_elimina, 0, Qt::AlignRight);
        col->addWidget(m_corp);
        m_corp->hide();
        connect(m_sageata, &QToolButton::clicked, this, [this] { setDeschis(m_corp->isHidden()); });
    }

    void setDeschis(bool deschis)
    {
        m_corp->setVisible(deschis);
        m_sageata->setArrowType(deschis ? Qt::UpArrow : Qt::DownArrow);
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

ContractDetailScreen::ContractDetailScreen(Contract contract, QWidget *parent)
    : QWidget(parent), m_contract(std::move(contract))
{
    setObjectName(u"contractDetailScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    kit::BaraEcran bara = kit::baraEcran(m_contract.titlu, this, contracte_ui::kIndigo);
    auto *genereaza = contracte_ui::butonIcon(u"auto_awesome"_s, u"Generează document din template"_s,
                                              u"genereazaDinTemplate"_s, bara.bara);
    bara.layout->addWidget(genereaza);
    auto *vizionare = contracte_ui::butonIcon(u"visibility"_s, u"Vizionare contract"_s, u"vizionareContract"_s, bara.bara);
    bara.layout->addWidget(vizionare);
    auto *editeaza = contracte_ui::butonIcon(u"edit"_s, u"Editează"_s, u"editeazaContract"_s, bara.bara);
    bara.layout->addWidget(editeaza);
    root->addWidget(bara.bara);
    connect(genereaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_genereazaDocument()); });
    connect(vizionare, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_previzualizeaza()); });
    connect(editeaza, &QToolButton::clicked, this, [this] { kit::ruleazaFundal(_editeaza()); });

    m_taburi = new QTabWidget(this);
    m_taburi->setObjectName(u"taburiContract"_s);
    m_taburi->addTab(_buildDetalii(), u"Detalii"_s);
    m_taburi->addTab(_buildModule(), u"Module"_s);
    m_taburi->addTab(_buildDocumente(), u"Documente"_s);
    root->addWidget(m_taburi, 1);
    kit::ruleazaFundal(_incarcaTot());
}

QWidget *ContractDetailScreen::_buildDetalii()
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"detaliiContract"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    auto *l = new QVBoxLayout(interior);
    l->setContentsMargins(16, 12, 16, 12);
    const Contract &c = m_contract;
    QString categorie = c.categorieTip.value_or(u"-"_s);
    if (c.categorieObiect)
        categorie += u" — "_s + *c.categorieObiect;
    const QString valoare = c.valoareTotala ? contracte::textPret(*c.valoareTotala) + u' ' + c.moneda : u"-"_s;
    const std::pair<QString, QString> randuri[] = {
        {u"Număr contract"_s, c.numarContract},
        {u"Client"_s, c.clientDenumire.value_or(u"-"_s)},
        {u"Categorie"_s, categorie},
        {u"Status"_s, c.statusLabel()},
        {u"Periodicitate"_s, c.tipPeriodicitate},
        {u"Regenerare automată"_s, c.regenerareAutomata ? u"Da"_s : u"Nu"_s},
        {u"Data înregistrare"_s, c.dataInregistrare.value_or(u"-"_s)},
        {u"Data început"_s, c.dataInceput},
        {u"Data sfârșit"_s, c.dataSfarsit.value_or(u"-"_s)},
        {u"Valoare"_s, valoare},
    };
    for (const auto &[e, v] : randuri)
        l->addWidget(randInfoDetaliu(e, v, interior));
    if (c.observatii && !c.observatii->isEmpty())
        l->addWidget(randInfoDetaliu(u"Observații"_s, *c.observatii, interior));
    l->addStretch(1);
    scroll->setWidget(interior);
    return scroll;
}

QWidget *ContractDetailScreen::_buildModule()
{
    m_paginiModule = new QStackedWidget(this);
    m_paginiModule->setObjectName(u"paginiModule"_s);
    m_paginiModule->addWidget(kit::paginaIncarcare(m_paginiModule));
    auto *pagina = new QWidget(m_paginiModule);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(12, 12, 12, 0);
    auto *antet = new QHBoxLayout;
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă modul"_s, pagina);
    adauga->setObjectName(u"adaugaModul"_s);
    adauga->setStyleSheet(u"QPushButton{background:#3F51B5;color:white;border-radius:6px;padding:6px 12px;}"_s);
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaModul()); });
    antet->addWidget(adauga);
    antet->addStretch(1);
    m_numarModule = etichetaGriDetaliu({}, pagina);
    m_numarModule->setObjectName(u"numarModule"_s);
    antet->addWidget(m_numarModule);
    l->addLayout(antet);
    auto *corp = new QStackedWidget(pagina);
    corp->setObjectName(u"corpModule"_s);
    auto *gol = new QLabel(u"Niciun modul atașat.\nAdaugă module din biblioteca de capitole."_s, corp);
    gol->setObjectName(u"golModuleAtasate"_s);
    gol->setAlignment(Qt::AlignCenter);
    gol->setStyleSheet(u"color:#757575;"_s);
    corp->addWidget(gol);
    m_listaModule = new QListWidget(corp);
    m_listaModule->setObjectName(u"listaModuleAtasate"_s);
    m_listaModule->setDragDropMode(QAbstractItemView::InternalMove);
    m_listaModule->setDefaultDropAction(Qt::MoveAction);
    m_listaModule->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listaModule->setFrameShape(QFrame::NoFrame);
    m_listaModule->setSpacing(3);
    m_listaModule->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_listaModule->setStyleSheet(u"QListWidget{background:transparent;}"_s);
    // A drop moves the row in the view; the list is rebuilt from the moved entries.
    connect(m_listaModule->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int rand) {
                // After the view has finished its move: the rows are rebuilt.
                if (!m_reconstruiesteLista)
                    QMetaObject::invokeMethod(
                        this, [this, start, rand] { kit::ruleazaFundal(_reordoneazaModule(start, rand)); },
                        Qt::QueuedConnection);
            });
    corp->addWidget(m_listaModule);
    l->addWidget(corp, 1);
    m_paginiModule->addWidget(pagina);
    return m_paginiModule;
}

void ContractDetailScreen::_aratModule()
{
    if (m_incarcaModule) {
        m_paginiModule->setCurrentIndex(0);
        return;
    }
    m_paginiModule->setCurrentIndex(1);
    m_numarModule->setText(m_atasate.isEmpty() ? QString() : QString::number(m_atasate.size()) + u" module"_s);
    auto *corp = m_paginiModule->findChild<QStackedWidget *>(u"corpModule"_s);
    corp->setCurrentIndex(m_atasate.isEmpty() ? 0 : 1);
    m_reconstruiesteLista = true;
    m_listaModule->clear();
    for (qsizetype i = 0; i < m_atasate.size(); ++i) {
        const QJsonObject &m = m_atasate.at(i);
        auto *item = new QListWidgetItem(m_listaModule);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        auto *card = new CardModulDetaliu(int(i), m.value(u"titlu"_s).toString(), m.value(u"continut"_s).toString(),
                                          m_listaModule);
        const int pozitie = int(i);
        connect(card->elimina(), &QPushButton::clicked, this,
                [this, pozitie] { kit::ruleazaFundal(_stergeModul(pozitie)); });
        QPointer<QListWidget> lista(m_listaModule);
        card->laSchimbare = [item, card, lista] {
            if (!lista)
                return;
            card->adjustSize();
            item->setSizeHint(QSize(0, card->sizeHint().height()));
        };
        item->setSizeHint(QSize(0, card->sizeHint().height()));
        m_listaModule->setItemWidget(item, card);
    }
    m_reconstruiesteLista = false;
}

QWidget *ContractDetailScreen::_buildDocumente()
{
    auto *pagina = new QWidget(this);
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(12, 12, 12, 0);
    auto *antet = new QHBoxLayout;
    auto *adauga = new QPushButton(kit::pictograma(u"add"_s, Qt::white, 18), u"Adaugă document"_s, pagina);
    adauga->setObjectName(u"adaugaDocument"_s);
    adauga->setStyleSheet(u"QPushButton{background:#3F51B5;color:white;border-radius:6px;padding:6px 12px;}"_s);
    connect(adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_adaugaDocument()); });
    antet->addWidget(adauga);
    antet->addStretch(1);
    m_numarDocumente = etichetaGriDetaliu({}, pagina);
    m_numarDocumente->setObjectName(u"numarDocumente"_s);
    antet->addWidget(m_numarDocumente);
    l->addLayout(antet);
    m_paginiDocumente = new QStackedWidget(pagina);
    m_paginiDocumente->setObjectName(u"paginiDocumente"_s);
    m_paginiDocumente->addWidget(kit::paginaIncarcare(m_paginiDocumente));
    auto *gol = new QLabel(u"Niciun document conex"_s, m_paginiDocumente);
    gol->setObjectName(u"golDocumente"_s);
    gol->setAlignment(Qt::AlignCenter);
    gol->setStyleSheet(u"color:#757575;"_s);
    m_paginiDocumente->addWidget(gol);
    auto *scroll = new QScrollArea(m_paginiDocumente);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    m_randuriDocumente = new QVBoxLayout(interior);
    m_randuriDocumente->setContentsMargins(0, 8, 0, 8);
    scroll->setWidget(interior);
    m_paginiDocumente->addWidget(scroll);
    l->addWidget(m_paginiDocumente, 1);
    return pagina;
}

void ContractDetailScreen::_aratDocumente()
{
    m_numarDocumente->setText(m_documente.isEmpty() ? QString()
                                                    : QString::number(m_documente.size()) + u" documente"_s);
    if (m_incarcaDocumente) {
        m_paginiDocumente->setCurrentIndex(0);
        return;
    }
    m_paginiDocumente->setCurrentIndex(m_documente.isEmpty() ? 1 : 2);
    while (QLayoutItem *it = m_randuriDocumente->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    QWidget *interior = m_randuriDocumente->parentWidget();
    for (const DocumentConex &d : m_documente) {
        auto *card = new QFrame(interior);
        card->setObjectName(u"cardDocument"_s);
        card->setStyleSheet(u"#cardDocument{background:white;border:1px solid #E0E0E0;border-radius:8px;}"_s);
        auto *r = new QHBoxLayout(card);
        r->setContentsMargins(12, 8, 8, 8);
        auto *icon = new QLabel(card);
        icon->setPixmap(kit::pixmapPictograma(iconDocumentDetaliu(d.tipDocument), contracte_ui::kIndigo, 26));
        r->addWidget(icon);
        auto *texte = new QVBoxLayout;
        auto *titlu = new QLabel(d.titlu, card);
        titlu->setObjectName(u"titluDocument"_s);
        titlu->setTextFormat(Qt::PlainText);
        titlu->setStyleSheet(u"font-weight:bold;"_s);
        texte->addWidget(titlu);
        auto *sub = etichetaGriDetaliu(d.tipLabel() + u" • "_s + d.numarDocument.value_or(QString()) + u" • "_s
                                           + d.dataDocument.value_or(QString()),
                                       card);
        sub->setObjectName(u"subtitluDocument"_s);
        texte->addWidget(sub);
        r->addLayout(texte, 1);
        const bool final = d.status == u"finalizat";
        auto *chip = new QLabel(final ? u"Finalizat"_s : u"Ciornă"_s, card);
        chip->setObjectName(u"statusDocument"_s);
        chip->setStyleSheet(final ? u"background:#C8E6C9;color:#1B5E20;border-radius:8px;padding:2px 8px;font-size:8pt;"_s
                                  : u"background:#FFE0B2;color:#E65100;border-radius:8px;padding:2px 8px;font-size:8pt;"_s);
        chip->setFixedHeight(20);
        r->addWidget(chip, 0, Qt::AlignVCenter);
        auto *sterge = new QToolButton(card);
        sterge->setObjectName(u"stergeDocument"_s);
        sterge->setIcon(kit::pictograma(u"delete_outline"_s, contracte_ui::kRosu, 20));
        sterge->setToolTip(u"Șterge"_s);
        sterge->setAutoRaise(true);
        connect(sterge, &QToolButton::clicked, this, [this, d] { kit::ruleazaFundal(_stergeDocument(d)); });
        r->addWidget(sterge);
        m_randuriDocumente->addWidget(card);
    }
    m_randuriDocumente->addStretch(1);
}

QCoro::Task<> ContractDetailScreen::_incarcaTot()
{
    // Both start before either is awaited.
    QCoro::Task<> documente = _incarcaDocumente();
    QCoro::Task<> module = _incarcaModule();
    co_await documente;
    co_await module;
}

QCoro::Task<> ContractDetailScreen::_incarcaModule()
{
    QPointer<ContractDetailScreen> self(this);
    m_incarcaModule = true;
    _aratModule();
    const qint64 id = m_contract.id.value_or(0);
    try {
        const QJsonObject raspuns = co_await contracte::ContracteService::getContractModule(id);
        if (!self)
            co_return;
        if (raspuns.value(u"success"_s) == QJsonValue(true)) {
            QList<QJsonObject> atasate;
            for (const QJsonValue &v : raspuns.value(u"data"_s).toArray())
                atasate.append(v.toObject());
            m_atasate = atasate;
        }
        const contracte::Lista<ModulContract> biblioteca = co_await contracte::ContracteService::getModule();
        if (!self)
            co_return;
        if (!biblioteca.eroare)
            m_biblioteca = biblioteca.items;
    } catch (const std::exception &) {
        // A reply of the wrong shape keeps what was there.
    }
    if (!self)
        co_return;
    m_incarcaModule = false;
    _aratModule();
}

QCoro::Task<> ContractDetailScreen::_incarcaDocumente()
{
    QPointer<ContractDetailScreen> self(this);
    m_incarcaDocumente = true;
    _aratDocumente();
    const qint64 id = m_contract.id.value_or(0);
    try {
        const contracte::Lista<DocumentConex> documente = co_await contracte::ContracteService::getDocumente(id);
        if (!self)
            co_return;
        m_documente = documente.items;
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    m_incarcaDocumente = false;
    _aratDocumente();
}

QCoro::Task<> ContractDetailScreen::_trimiteModule(QList<QJsonObject> lista, bool reincarca)
{
    QPointer<ContractDetailScreen> self(this);
    const qint64 id = m_contract.id.value_or(0);
    QString eroare;
    try {
        const QJsonObject raspuns = co_await contracte::ContracteService::setContractModule(id, lista);
        if (raspuns.value(u"success"_s) != QJsonValue(true)) {
            const QString mesaj = raspuns.value(u"message"_s).toString();
            eroare = mesaj.isEmpty() ? u"Eroare"_s : mesaj;
        }
    } catch (const std::exception &e) {
        eroare = u"Eroare: "_s + mesajEroare(e);
    }
    if (!self)
        co_return;
    if (!eroare.isEmpty()) {
        kit::snack(this, eroare, contracte_ui::kRosu);
        reincarca = true;   // the back office's order, not the one shown
    }
    if (reincarca)
        co_await _incarcaModule();
}

QCoro::Task<> ContractDetailScreen::_reordoneazaModule(int de, int la)
{
    QList<QJsonObject> lista = contracte::listaReordonata(m_atasate, de, la);
    _aratModule();
    co_await _trimiteModule(std::move(lista), false);
}

QCoro::Task<> ContractDetailScreen::_stergeModul(int pozitie)
{
    QList<QJsonObject> lista = contracte::listaFaraPozitie(m_atasate, pozitie);
    co_await _trimiteModule(std::move(lista), true);
}

QCoro::Task<> ContractDetailScreen::_atasazaModul(ModulContract modul)
{
    QList<QJsonObject> lista = contracte::listaCuModul(m_atasate, modul.id.value_or(0));
    co_await _trimiteModule(std::move(lista), true);
}

QCoro::Task<> ContractDetailScreen::_adaugaModul()
{
    QPointer<ContractDetailScreen> self(this);
    const QList<ModulContract> candidati = contracte::moduleNeatasate(m_atasate, m_biblioteca);
    if (candidati.isEmpty()) {
        kit::snack(this, u"Toate modulele sunt deja atașate"_s);
        co_return;
    }
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"dialogAdaugaModul"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(u"Adaugă modul"_s);
    dialog->resize(500, 400);
    auto *l = new QVBoxLayout(dialog);
    auto *lista = new QListWidget(dialog);
    lista->setObjectName(u"candidatiModul"_s);
    lista->setWordWrap(true);
    lista->setSpacing(4);
    for (const ModulContract &m : candidati) {
        auto *item = new QListWidgetItem(u"%1.  %2\n%3"_s.arg(m.ordine).arg(m.titlu, contracte::textCandidat(m.continut)),
                                         lista);
        item->setToolTip(m.titlu);
    }
    l->addWidget(lista, 1);
    auto *butoane = new QDialogButtonBox(dialog);
    butoane->addButton(u"Anulează"_s, QDialogButtonBox::RejectRole)->setObjectName(u"anuleaza"_s);
    connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    l->addWidget(butoane);
    auto ales = std::make_shared<int>(-1);
    connect(lista, &QListWidget::itemClicked, dialog, [dialog, lista, ales](QListWidgetItem *item) {
        *ales = lista->row(item);
        dialog->accept();
    });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted || *ales < 0 || *ales >= candidati.size())
        co_return;
    co_await _atasazaModul(candidati.at(*ales));
}

QCoro::Task<> ContractDetailScreen::_adaugaDocument()
{
    QPointer<ContractDetailScreen> self(this);
    auto *dialog = new kit::DialogSalvare(u"Document conex nou"_s, 400, this);
    dialog->setObjectName(u"dialogDocumentNou"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTextSalveaza(u"Adaugă"_s);
    QVBoxLayout *l = dialog->continut();
    l->addWidget(etichetaGriDetaliu(u"Tip document"_s, dialog));
    auto *tip = new QComboBox(dialog);
    tip->setObjectName(u"tipDocument"_s);
    for (const TipDocumentDetaliu &t : kTipuriDocumentDetaliu)
        tip->addItem(QString::fromUtf16(t.eticheta), QString::fromUtf16(t.valoare));
    l->addWidget(tip);
    auto *titlu = new QLineEdit(dialog);
    titlu->setObjectName(u"titluDocumentNou"_s);
    titlu->setPlaceholderText(u"Titlu *"_s);
    l->addWidget(titlu);
    auto *numar = new QLineEdit(dialog);
    numar->setObjectName(u"numarDocumentNou"_s);
    numar->setPlaceholderText(u"Număr document"_s);
    l->addWidget(numar);
    QPushButton *adauga = dialog->butonSalveaza();
    adauga->setEnabled(false);
    connect(titlu, &QLineEdit::textChanged, adauga,
            [adauga](const QString &t) { adauga->setEnabled(!t.trimmed().isEmpty()); });
    const qint64 contractId = m_contract.id.value_or(0);
    dialog->setSalvare([contractId, tip, titlu, numar]() -> QCoro::Task<> {
        DocumentConex d;
        d.contractId = contractId;
        d.tipDocument = tip->currentData().toString();
        d.titlu = titlu->text().trimmed();
        d.numarDocument = numar->text().trimmed();
        d.dataDocument = ceas::acum().date().toString(u"yyyy-MM-dd"_s);
        d.status = u"draft"_s;
        const QJsonObject raspuns = co_await contracte::ContracteService::addDocument(d);
        if (raspuns.value(u"success"_s) != QJsonValue(true)) {
            const QString mesaj = raspuns.value(u"message"_s).toString();
            throw ApiMesajError(mesaj.isEmpty() ? u"Eroare"_s : mesaj);
        }
    });
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (self && rezultat == QDialog::Accepted)
        co_await _incarcaDocumente();
}

QCoro::Task<> ContractDetailScreen::_stergeDocument(DocumentConex document)
{
    QPointer<ContractDetailScreen> self(this);
    const std::optional<qint64> id = document.id;
    const QString nume = u"confirmaStergeDocument"_s;
    const QString titlu = u"Șterge document"_s;
    const QString intrebare = u"Sigur doriți să ștergeți \"%1\"?"_s.arg(document.titlu);
    const QString succes = u"Document șters"_s;
    const std::function<QCoro::Task<QJsonObject>()> sterge = [id]() -> QCoro::Task<QJsonObject> {
        if (!id)
            co_return QJsonObject{{u"success"_s, false}, {u"message"_s, u"Documentul nu are id"_s}};
        co_return co_await contracte::ContracteService::deleteDocument(*id);
    };
    const bool sters = co_await contracte_ui::stergeDupaConfirmare(this, nume, titlu, intrebare, succes, sterge);
    if (self && sters)
        co_await _incarcaDocumente();
}

QCoro::Task<> ContractDetailScreen::_previzualizeaza()
{
    QPointer<ContractDetailScreen> self(this);
    if (m_atasate.isEmpty()) {
        kit::snack(this, u"Adăugați module pentru a previzualiza contractul"_s, contracte_ui::kPortocaliu);
        co_return;
    }
    std::optional<Client> client;
    try {
        const contracte::Lista<Client> clienti = co_await contracte::ContracteService::getClienti();
        for (const Client &c : clienti.items)
            if (c.id && *c.id == m_contract.clientId) {
                client = c;
                break;
            }
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    const Contract contract = m_contract;
    const QList<QJsonObject> module = m_atasate;
    routerProvider().pushPage([contract, module, client](QWidget *parinte) -> QWidget * {
        return new ContractPreviewScreen(contract, module, client, parinte);
    });
}

QCoro::Task<> ContractDetailScreen::_editeaza()
{
    QPointer<ContractDetailScreen> self(this);
    Router &router = routerProvider();
    auto cheie = std::make_shared<quint64>(0);
    const Contract contract = m_contract;
    *cheie = router.pushPage([cheie, contract](QWidget *parinte) -> QWidget * {
        auto *form = new ContractFormScreen(contract, parinte);
        QObject::connect(form, &ContractFormScreen::salvat, form, [cheie] { routerProvider().popWith(*cheie, true); });
        return form;
    });
    const PageResult r = co_await router.resultOf(*cheie);
    if (self && r && r->toBool())
        Q_EMIT contractSalvat();
}

QCoro::Task<> ContractDetailScreen::_genereazaDocument()
{
    QPointer<ContractDetailScreen> self(this);
    const quint64 cheie = deschideGenereazaDocument(m_contract);
    const PageResult inchis = co_await routerProvider().resultOf(cheie);
    // A generated document may be listed among the contract's own.
    if (self && inchis && inchis->toBool())
        co_await _incarcaDocumente();
}
