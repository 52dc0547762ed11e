#include "screens/acte_comenzi/acte_comenzi_screen.h"

#include "screens/acte_comenzi/formular_comanda.h"
#include "core/acte_comenzi/acte_comenzi_logic.h"
#include "core/api_service.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "core/sesiune/auth_provider.h"
#include "platform/system/app_error.h"
#include "platform/system/downloads_file.h"
#include "platform/ui/print_dialog.h"
#include "screens/isj_admin/isj_admin_hub_screen.h"
#include "services/acte_comenzi_pdf.h"
#include "widgets/stil_aplicatie.h"
#include "widgets/bara_ecran.h"
#include "widgets/butoane_tabel.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/model_comutator.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"
#include "widgets/prima_afisare.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
namespace ac = acte_comenzi;

namespace {

constexpr auto kRosuActe = "#D32F2F";

// The orders as table rows: the "Blocat" switch is the cell's check, its padlock the cell's
// icon and "blocată de ISJ" its text, so that 400 rows need no widget each.
class ModelComenzi final : public kit::ModelComutator
{
public:
    enum Coloana { Nr, Promotia, Tip, Numarul, Blocat, Actiuni };

    ModelComenzi(const QList<QJsonObject> &comenzi, const QSet<int> &ocupate, std::function<void(int, bool)> comuta,
                 QObject *parent)
        : kit::ModelComutator({u"Nr."_s, u"Promoția"_s, u"Tipul actului de studii"_s, u"Numărul"_s, u"Blocat"_s,
                               u"Acțiuni"_s},
                              Blocat, std::move(comuta), parent),
          m_comenzi(comenzi)
    {
        m_controale.reserve(comenzi.size());
        for (const QJsonObject &c : comenzi)
            m_controale.append(ac::controale(c, ocupate.contains(ac::idComanda(c))));
        m_semiBold.setWeight(QFont::DemiBold);
        m_isj = kit::fontLaMarime(m_isj, 12, kit::Greutate::semiBold);
        m_inchis = kit::pictograma(u"lock"_s, QColor(u"#388E3C"_s), 18);
        m_deschis = kit::pictograma(u"lock_open"_s, QColor(u"#9E9E9E"_s), 18);
    }

    const ac::ControaleRand &controale(int rand) const { return m_controale.at(rand); }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_comenzi.size()); }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        if (index.column() != Blocat)
            return Qt::ItemIsEnabled;
        // A frozen row's switch cannot be turned (its delegate greys it).
        return m_controale.at(index.row()).comutatorActiv ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                                                          : Qt::ItemIsEnabled;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_comenzi.size())
            return {};
        const QJsonObject &c = m_comenzi.at(index.row());
        const ac::ControaleRand &k = m_controale.at(index.row());
        switch (index.column()) {
        case Nr:
            return role == Qt::DisplayRole ? QVariant(index.row() + 1) : QVariant();
        case Promotia:
        case Tip:
        case Numarul: {
            const char16_t *cheie = index.column() == Promotia ? u"promotia" : index.column() == Tip ? u"tip" : u"numarul";
            if (role == Qt::DisplayRole)
                return json::text(c, cheie);
            if (role == Qt::FontRole && index.column() != Tip)
                return m_semiBold;
            if (role == Qt::TextAlignmentRole && index.column() == Numarul)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        case Blocat:
            if (role == Qt::CheckStateRole)
                return k.comutator ? Qt::Checked : Qt::Unchecked;
            if (k.blocataIsj) {
                if (role == Qt::DisplayRole)
                    return u"blocată de ISJ"_s;
                if (role == Qt::ForegroundRole)
                    return QColor(QLatin1String(kRosuActe));
                if (role == Qt::FontRole)
                    return m_isj;
                if (role == Qt::ToolTipRole)
                    return u"Blocată de inspectorat: nu se mai poate schimba. Pentru o corectură, contactați "
                           "inspectoratul."_s;
            } else if (role == Qt::DecorationRole) {
                return k.comutator ? m_inchis : m_deschis;
            }
            return {};
        default:
            return {};
        }
    }

private:
    QList<QJsonObject> m_comenzi;
    QList<ac::ControaleRand> m_controale;
    QFont m_semiBold;
    QFont m_isj;
    QIcon m_inchis;
    QIcon m_deschis;
};

} // namespace

ActeComenziScreen::ActeComenziScreen(QWidget *parent) : QWidget(parent)
{
    kit::laPrimaAfisare(this, [this] { _incarca(); });
    setObjectName(u"acteComenziScreen"_s);
    setProperty("role", u"page"_s);
    m_bara = new VeridanAppBar(u"Acte de studii — comenzi"_s, this);
    auto *l = kit::coloanaCuBara(this, m_bara);
    m_zona = new QVBoxLayout;
    m_zona->setContentsMargins(0, 0, 0, 0);
    l->addLayout(m_zona, 1);
    _redeseneaza();
}

ActeComenziScreen::~ActeComenziScreen() = default;

QCoro::Task<> ActeComenziScreen::_incarca()
{
    QPointer<ActeComenziScreen> self(this);
    m_stare.eroare.clear();
    // A reload keeps the table on the screen.
    m_stare.incarcare = m_stare.comenzi.isEmpty();
    _redeseneaza();
    try {
        const QJsonObject data = co_await ApiService::instance().acteComenziLista();
        if (!self)
            co_return;
        m_stare.comenzi = ac::lista(data.value(u"comenzi"_s));
        m_stare.promotii = ac::lista(data.value(u"promotii"_s));
        m_stare.tipuri = ac::lista(data.value(u"tipuri"_s));
    } catch (...) {
        if (!self)
            co_return;
        m_stare.eroare = isj_admin::mesaj(std::current_exception());
    }
    m_stare.incarcare = false;
    _redeseneaza();
}

QCoro::Task<> ActeComenziScreen::_formular(std::optional<QJsonObject> comanda)
{
    QPointer<ActeComenziScreen> self(this);
    const int id = comanda ? ac::idComanda(*comanda) : 0;
    auto salvare = [id](int promotia, int tip, int numarul) -> QCoro::Task<> {
        co_await ApiService::instance().acteComenziSalveaza(id, promotia, tip, numarul);
    };
    auto *dialog = new FormularComanda(comanda, m_stare.promotii, m_stare.tipuri, salvare, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    co_await _incarca();
    if (!self)
        co_return;
    _arata(comanda ? u"Comanda a fost modificată."_s : u"Comanda a fost adăugată."_s);
}

QCoro::Task<> ActeComenziScreen::_sterge(QJsonObject comanda)
{
    QPointer<ActeComenziScreen> self(this);
    QString titlu = u"Ștergeți comanda?"_s;
    QString text = ac::intrebareStergere(comanda);
    QString buton = u"Șterge"_s;
    const bool da = co_await kit::confirmaActiune(this, std::move(titlu), std::move(text), std::move(buton), true);
    if (!self || !da)
        co_return;
    try {
        co_await ApiService::instance().acteComenziSterge(ac::idComanda(comanda));
        if (!self)
            co_return;
        co_await _incarca();
        if (!self)
            co_return;
        _arata(u"Comanda a fost ștearsă."_s);
    } catch (...) {
        if (!self)
            co_return;
        _arata(isj_admin::mesaj(std::current_exception()), false);
    }
}

QCoro::Task<> ActeComenziScreen::_blocheaza(QJsonObject comanda, bool valoare)
{
    QPointer<ActeComenziScreen> self(this);
    const int id = ac::idComanda(comanda);
    m_stare.ocupate.insert(id);
    m_stare.mesaj.clear();
    _redeseneaza();
    try {
        co_await ApiService::instance().acteComenziBlocat(id, valoare);
        if (!self)
            co_return;
        co_await _incarca();
        if (!self)
            co_return;
        m_stare.mesaj = ac::mesajBlocat(comanda, valoare);
        m_stare.mesajSucces = true;
    } catch (...) {
        if (!self)
            co_return;
        m_stare.mesaj = isj_admin::mesaj(std::current_exception());
        m_stare.mesajSucces = false;
    }
    m_stare.ocupate.remove(id);
    _redeseneaza();
}

void ActeComenziScreen::_arata(const QString &text, bool succes)
{
    m_stare.mesaj = text;
    m_stare.mesajSucces = succes;
    _redeseneaza();
}

void ActeComenziScreen::_tipareste()
{
    const std::optional<UserSession> &s = authProvider().state().session;
    const QString unitate = s ? s->unitateNume : QString();
    const QList<QJsonObject> comenzi = m_stare.comenzi;
    // The layout's failure reaches the dialog only as "failed": its text is kept here.
    auto motiv = std::make_shared<QString>();
    auto document = [unitate, comenzi, motiv]() -> QByteArray {
        try {
            return ActeComenziPdf::pdf(unitate, comenzi);
        } catch (const AppError &e) {
            *motiv = e.message();
            throw;
        }
    };
    QPointer<ActeComenziScreen> self(this);
    platform::printDialog().print(this, ActeComenziPdf::numeDocument(), document,
                                  [self, motiv](platform::PrintDialog::Outcome rezultat) {
                                      if (!self || rezultat != platform::PrintDialog::Outcome::Failed)
                                          return;
                                      self->_arata(motiv->isEmpty() ? u"Lista nu s-a putut tipări."_s
                                                                    : u"Lista nu s-a putut tipări: "_s + *motiv,
                                                   false);
                                  });
}

void ActeComenziScreen::_excel()
{
    try {
        const QByteArray octeti = ac::xlsxUnitate(m_stare.comenzi);
        if (octeti.isEmpty()) {
            _arata(u"Fișierul Excel nu s-a putut crea."_s, false);
            return;
        }
        const QString cale = platform::saveToDownloads(QString::fromUtf16(ac::kFisierUnitate), octeti);
        QPointer<ActeComenziScreen> self(this);
        kit::deschideSiAnunta(this, cale,
                              {.text = ac::mesajExcelUnitate(cale), .inBanda = [self](const QString &text, bool ok) {
                                   if (self)
                                       self->_arata(text, ok);
                               }});
    } catch (...) {
        _arata(u"Fișierul Excel nu s-a putut salva: "_s + isj_admin::mesaj(std::current_exception()), false);
    }
}

void ActeComenziScreen::_redeseneaza()
{
    // The row under the keyboard, the scroll position and the focus stay across the reload a
    // change makes (the old table loses its focus once it is hidden).
    // While a table has yet to take them (a second reload came first), they stay as they were.
    if (m_tabel && !m_tabelPastrat.inAsteptare)
        m_tabelPastrat = {m_tabel->currentIndex().row(), std::max(0, m_tabel->currentIndex().column()),
                          m_tabel->verticalScrollBar()->value(), m_tabel->hasFocus(), false};
    m_tabel = nullptr;
    kit::goleste(m_zona);
    QWidget *nou = nullptr;
    if (m_stare.incarcare) {
        nou = kit::paginaIncarcare(this);
    } else if (!m_stare.eroare.isEmpty()) {
        const kit::PaginaEroare e = kit::paginaEroare(this, 0, [this] { _incarca(); });
        nou = e.pagina;
        nou->setObjectName(u"eroareIncarcare"_s);
        e.text->setObjectName(u"mesajEroare"_s);
        e.text->setText(m_stare.eroare);
        e.text->setStyleSheet(u"color:%1;"_s.arg(QLatin1String(kRosuActe)));
        kit::fontLaMarime(e.text, 15);
        e.reincearca->setObjectName(u"incearcaDinNou"_s);
        e.reincearca->setText(u"Încearcă din nou"_s);
        e.reincearca->setIcon({});
    } else {
        nou = new QWidget(this);
        auto *col = new QVBoxLayout(nou);
        col->setContentsMargins(16, 12, 16, 12);
        auto *linie = new QHBoxLayout;
        auto *noua = new QPushButton(kit::pictograma(u"add"_s, QColor(u"#1565C0"_s), 18), u"Comandă nouă"_s, nou);
        noua->setObjectName(u"comandaNoua"_s);
        noua->setEnabled(!m_stare.promotii.isEmpty() && !m_stare.tipuri.isEmpty());
        connect(noua, &QPushButton::clicked, this, [this] { _formular(std::nullopt); });
        linie->addWidget(noua);
        const bool are = !m_stare.comenzi.isEmpty();
        auto *excel = new QPushButton(kit::pictograma(u"table_view"_s, QColor(u"#2E7D32"_s), 18), u"Export Excel"_s, nou);
        excel->setObjectName(u"exportExcel"_s);
        excel->setEnabled(are);
        connect(excel, &QPushButton::clicked, this, [this] { _excel(); });
        linie->addWidget(excel);
        auto *tipar = new QPushButton(kit::pictograma(u"print"_s, QColor(u"#424242"_s), 18), u"Tipărire"_s, nou);
        tipar->setObjectName(u"tiparire"_s);
        tipar->setEnabled(are);
        connect(tipar, &QPushButton::clicked, this, [this] { _tipareste(); });
        linie->addWidget(tipar);
        auto *numar = kit::textSimplu(ac::textNumarComenzi(m_stare.comenzi.size()), nou, u"color:#616161;"_s);
        numar->setObjectName(u"numarComenzi"_s);
        linie->addWidget(numar, 1);
        col->addLayout(linie);
        if (!m_stare.mesaj.isEmpty()) {
            QPointer<ActeComenziScreen> self(this);
            col->addWidget(_banda(m_stare.mesaj, m_stare.mesajSucces, [self] {
                if (!self)
                    return;
                self->m_stare.mesaj.clear();
                QMetaObject::invokeMethod(self, [self] { if (self) self->_redeseneaza(); }, Qt::QueuedConnection);
            }, nou));
        }
        if (are) {
            col->addWidget(_tabel(nou), 1);
        } else {
            auto *gol = kit::textSimplu(u"Unitatea nu are încă nicio comandă de acte de studii. Apăsați „Comandă nouă\"."_s, nou,
                                 u"color:rgba(0,0,0,0.55);"_s);
            gol->setObjectName(u"faraComenzi"_s);
            col->addWidget(gol);
            col->addStretch(1);
        }
    }
    m_continut = nou;
    m_zona->addWidget(nou, 1);
    TabelPastrat &p = m_tabelPastrat;
    if (m_tabel && (p.derulare > 0 || p.focus)) {
        // After the content is shown (queued by the layout just before) and laid out.
        p.inAsteptare = true;
        QTimer::singleShot(0, m_tabel, [this, t = m_tabel.data()] {
            if (!t->isVisible())
                return;
            t->verticalScrollBar()->setValue(m_tabelPastrat.derulare);
            if (m_tabelPastrat.focus)
                t->setFocus(Qt::OtherFocusReason);
            m_tabelPastrat.inAsteptare = false;
        });
    }
}

QWidget *ActeComenziScreen::_tabel(QWidget *parent)
{
    auto *t = new QTableView(parent);
    t->setObjectName(u"tabelComenzi"_s);
    QPointer<ActeComenziScreen> self(this);
    auto *model = new ModelComenzi(m_stare.comenzi, m_stare.ocupate, [self](int rand, bool on) {
        if (self && rand >= 0 && rand < self->m_stare.comenzi.size())
            self->_blocheaza(self->m_stare.comenzi.at(rand), on);
    }, t);
    t->setModel(model);
    t->setItemDelegateForColumn(ModelComenzi::Blocat, new kit::DelegatComutator(t));
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(40);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setTabKeyNavigation(false);
    t->horizontalHeader()->setStyleSheet(kit::foaieAntet(u"font-weight:bold;font-size:13px;padding:4px;"_s, QColor(0xFF1565C0)));
    auto *butoane = new kit::ButoaneTabel(t, ModelComenzi::Actiuni, [model](int rand) {
        const ac::ControaleRand &k = model->controale(rand);
        const QColor gri(u"#9E9E9E"_s);
        // An action that cannot be used now is only a mark: its tooltip says why.
        return QList<kit::ActiuneRand>{
            {u"modifica"_s, u"edit"_s, k.tooltipModifica, k.modificaActiv ? QColor(u"#1565C0"_s) : gri, !k.modificaActiv},
            {u"sterge"_s, u"delete"_s, k.tooltipSterge, k.cosRosu ? QColor(QLatin1String(kRosuActe)) : gri,
             !k.modificaActiv}};
    }, false);
    connect(butoane, &kit::ButoaneTabel::apasat, this, [this](int rand, const QString &cheie) {
        if (rand < 0 || rand >= m_stare.comenzi.size())
            return;
        const QJsonObject c = m_stare.comenzi.at(rand);
        if (cheie == u"modifica")
            _formular(c);
        else if (cheie == u"sterge")
            _sterge(c);
    });
    QHeaderView *h = t->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setSectionResizeMode(ModelComenzi::Tip, QHeaderView::Stretch);
    if (m_tabelPastrat.rand >= 0 && m_tabelPastrat.rand < model->rowCount())
        t->setCurrentIndex(model->index(m_tabelPastrat.rand, m_tabelPastrat.coloana));
    m_tabel = t;
    return t;
}
