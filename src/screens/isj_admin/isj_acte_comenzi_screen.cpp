#include "screens/isj_admin/isj_acte_comenzi_screen.h"

#include "core/api_service.h"
#include "core/isj_admin/isj_admin_logic.h"
#include "foundation/json_util.h"
#include "platform/system/downloads_file.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/flow_layout.h"
#include "widgets/pagini_stare.h"
#include "widgets/latime_continut.h"
#include "widgets/pictograme.h"
#include "widgets/prima_afisare.h"
#include "widgets/snack_bar.h"
#include "widgets/tabel_bife.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/tooltip_intarziat.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
namespace ac = acte_comenzi;

namespace {

constexpr auto kRosuIsjActe = "#D32F2F";
const QColor kVerdeTrimisaIsj(0x38, 0x8E, 0x3C);
constexpr int kRandMinimIsj = 40;
constexpr int kRandMaximIsj = 60;

QString notaIsj(bool blocare)
{
    return blocare ? u"„Trimisă” = unitatea a bifat „Blocat” (a terminat). Blocarea ISJ oprește orice schimbare a "
                     "unității; la deblocarea ISJ, unitatea își poate scoate bifa și corecta comanda."_s
                   : u"Blocarea de către inspectorat nu este încă pregătită pe acest județ; centralizarea se vede, "
                     "blocarea o fac deocamdată doar unitățile."_s;
}

} // namespace

IsjActeComenziScreen::IsjActeComenziScreen(QWidget *parent) : QWidget(parent)
{
    kit::laPrimaAfisare(this, [this] { _incarca(); });
    setObjectName(u"IsjActeComenziScreen"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Built while the first request runs and shown when its orders arrive.
    m_continut = _pagina();
    m_continut->hide();
    m_layout->addWidget(m_continut, 1);
    _redeseneaza();
}

IsjActeComenziScreen::~IsjActeComenziScreen() = default;

QList<QJsonObject> IsjActeComenziScreen::_vizibile() const
{
    return m_stare.comenzi ? ac::obiecte(ac::vizibile(m_comenzi, m_stare.filtre)) : QList<QJsonObject>();
}

QCoro::Task<> IsjActeComenziScreen::_incarca()
{
    QPointer<IsjActeComenziScreen> self(this);
    m_stare.eroare.clear();
    if (!m_stare.comenzi)
        _redeseneaza();
    try {
        QCoro::Task<QJsonObject> cerere = ApiService::instance().isjAdminActeComenzi();
        const QJsonObject data = co_await std::move(cerere);
        if (!self)
            co_return;
        m_stare.comenzi = ac::lista(data.value(u"comenzi"_s));
        m_comenzi = ac::citesteIsj(*m_stare.comenzi);
        const QJsonValue blocare = data.value(u"blocare_isj"_s);
        m_stare.blocare = !(blocare.isBool() && !blocare.toBool());
    } catch (...) {
        if (!self)
            co_return;
        // Once orders were shown, a failed reload keeps them and says nothing.
        if (m_stare.comenzi)
            co_return;
        m_stare.eroare = isj_admin::mesaj(std::current_exception());
    }
    _umpleAlegeri();
    _redeseneaza();
}

QCoro::Task<> IsjActeComenziScreen::_blocheaza(QList<QJsonObject> comenzi, bool valoare)
{
    QPointer<IsjActeComenziScreen> self(this);
    // The ids are fixed now: what is sent is what the question counted.
    QList<int> ids = ac::deSchimbat(comenzi, valoare);
    if (ids.isEmpty())
        co_return;
    if (ids.size() > 1) {
        QString titlu = ac::titluBlocare(valoare);
        QString text = ac::intrebareBlocare(ids.size(), valoare);
        QString buton = valoare ? u"Blochează"_s : u"Deblochează"_s;
        const bool da = co_await kit::confirmaActiune(this, std::move(titlu), std::move(text), std::move(buton));
        if (!self || !da)
            co_return;
    }
    m_stare.ocupat = true;
    m_stare.mesaj.clear();
    _redeseneaza();
    try {
        const int n = co_await ApiService::instance().isjAdminActeComenziBlocheaza(ids, valoare);
        if (!self)
            co_return;
        co_await _incarca();
        if (!self)
            co_return;
        m_stare.mesaj = ac::mesajBlocare(n, valoare);
        m_stare.mesajSucces = true;
    } catch (...) {
        if (!self)
            co_return;
        m_stare.mesaj = isj_admin::mesaj(std::current_exception());
        m_stare.mesajSucces = false;
    }
    m_stare.ocupat = false;
    _redeseneaza();
}

void IsjActeComenziScreen::_arata(const QString &text, bool succes)
{
    m_stare.mesaj = text;
    m_stare.mesajSucces = succes;
    _redeseneaza();
}

void IsjActeComenziScreen::_excel(const QList<QJsonObject> &vizibile)
{
    try {
        const QByteArray octeti = ac::xlsxIsj(vizibile);
        if (octeti.isEmpty()) {
            _arata(u"Fișierul Excel nu s-a putut crea."_s, false);
            return;
        }
        const QString cale = platform::saveToDownloads(ac::numeFisierIsj(m_stare.filtre.promotia), octeti);
        QPointer<IsjActeComenziScreen> self(this);
        kit::deschideSiAnunta(
            this, cale,
            {.text = ac::mesajExcelIsj(cale, vizibile.size()), .inBanda = [self](const QString &text, bool ok) {
                 if (self)
                     self->_arata(text, ok);
             }});
    } catch (...) {
        _arata(u"Fișierul Excel nu s-a putut salva: "_s + isj_admin::mesaj(std::current_exception()), false);
    }
}

// The promotion and kind choices from all held orders; a value chosen before a reload stays
// shown even when no order has it any more (the list is then empty until another is chosen).
void IsjActeComenziScreen::_umpleAlegeri()
{
    if (!m_promotii || !m_stare.comenzi)
        return;
    const auto umple = [](QComboBox *c, const QString &toate, const QString &prefix, const QStringList &valori,
                          const std::optional<QString> &ales) {
        const QSignalBlocker blocat(c);
        c->clear();
        c->addItem(toate);
        QStringList toateValorile = valori;
        if (ales && !valori.contains(*ales))
            toateValorile.append(*ales);
        for (const QString &v : toateValorile)
            c->addItem(prefix + v, v);
        c->setCurrentIndex(ales ? c->findData(*ales) : 0);
    };
    umple(m_promotii, u"toate promoțiile"_s, u"promoția "_s, ac::promotii(m_comenzi), m_stare.filtre.promotia);
    _latimeAlegere(m_promotii);
    umple(m_tipuri, u"toate tipurile de acte"_s, QString(), ac::tipuri(m_comenzi), m_stare.filtre.tip);
    for (int i = 1; i < m_tipuri->count(); ++i)
        m_tipuri->setItemData(i, kit::tooltipSimplu(m_tipuri->itemText(i)), Qt::ToolTipRole);
}

// The search, the 340-wide kinds and the refresh leave the promotion and the state choices
// about 200 each on the controls' one line; their open lists still show every entry whole.
void IsjActeComenziScreen::_latimeAlegere(QComboBox *alegere)
{
    kit::comboCaContinutul(alegere);
    alegere->setMaximumWidth(200);
}

QWidget *IsjActeComenziScreen::_panou(QWidget *parent)
{
    // The controls wrap onto a second line in a narrow window rather than run off its edge.
    auto *w = new QWidget(parent);
    auto *l = new kit::FlowLayout(w, 8);
    l->setContentsMargins(0, 0, 0, 0);
    m_cautare = new QLineEdit(w);
    m_cautare->setObjectName(u"cautaUnitatea"_s);
    m_cautare->setFixedWidth(260);
    m_cautare->setPlaceholderText(u"Caută unitatea"_s);
    m_cautare->addAction(kit::pictograma(u"search"_s, QColor(u"#757575"_s), 18), QLineEdit::LeadingPosition);
    m_cautare->setText(m_stare.filtre.cautare);
    connect(m_cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.filtre.cautare = t;
        _redeseneaza();
    });
    l->addWidget(m_cautare);
    m_promotii = new QComboBox(w);
    m_promotii->setObjectName(u"filtruPromotia"_s);
    connect(m_promotii, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QVariant v = m_promotii->itemData(i);
        m_stare.filtre.promotia = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        _redeseneaza();
    });
    l->addWidget(m_promotii);
    m_tipuri = new QComboBox(w);
    m_tipuri->setObjectName(u"filtruTip"_s);
    m_tipuri->setFixedWidth(340);
    // Its width is fixed, so its hint need not measure every kind; the icon's room this
    // policy keeps is well under the theme's field height.
    m_tipuri->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_tipuri->view()->setTextElideMode(Qt::ElideRight);
    connect(m_tipuri, &QComboBox::currentIndexChanged, this, [this](int i) {
        const QVariant v = m_tipuri->itemData(i);
        m_stare.filtre.tip = v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        _redeseneaza();
    });
    l->addWidget(m_tipuri);
    m_stari = new QComboBox(w);
    m_stari->setObjectName(u"filtruStare"_s);
    for (ac::Stare s : ac::stari())
        m_stari->addItem(ac::etichetaStare(s), int(s));
    _latimeAlegere(m_stari);
    connect(m_stari, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_stare.filtre.stare = i < 0 ? ac::Stare::toate : ac::Stare(m_stari->itemData(i).toInt());
        _redeseneaza();
    });
    l->addWidget(m_stari);
    m_reincarca = new QToolButton(w);
    m_reincarca->setObjectName(u"reincarca"_s);
    m_reincarca->setToolTip(u"Reîncarcă"_s);
    m_reincarca->setAutoRaise(true);
    m_reincarca->setIcon(kit::pictograma(u"refresh"_s, QColor(u"#1565C0"_s), 20));
    connect(m_reincarca, &QToolButton::clicked, this, [this] { _incarca(); });
    l->addWidget(m_reincarca);
    return w;
}

QWidget *IsjActeComenziScreen::_pagina()
{
    auto *pagina = new QWidget(this);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(12, 12, 12, 12);
    col->addWidget(_panou(pagina));
    auto *rest = new QWidget(pagina);
    auto *colRest = new QVBoxLayout(rest);
    colRest->setContentsMargins(0, 4, 0, 0);
    colRest->addWidget(_linieActiuni(rest));
    m_faraComenzi = kit::textSimplu(u"Nicio comandă pentru filtrele alese."_s, rest, u"color:rgba(0,0,0,0.55);"_s);
    m_faraComenzi->setObjectName(u"faraComenzi"_s);
    colRest->addWidget(m_faraComenzi);
    auto *jos = new QHBoxLayout;
    m_tabel = _tabel(rest);
    jos->addWidget(m_tabel, 1);
    m_totaluriLoc = new QVBoxLayout;
    m_totaluri = new QFrame(rest);
    m_totaluri->setObjectName(u"totaluri"_s);
    m_totaluri->setFixedWidth(340);
    kit::suprafata(m_totaluri, kit::Suprafata::card);
    m_totaluriCol = new QVBoxLayout(m_totaluri);
    m_totaluriCol->setContentsMargins(14, 12, 14, 12);
    m_totaluriCol->addWidget(
        kit::textSimplu(u"Totaluri pe tip de act"_s, m_totaluri, u"font-weight:bold;font-size:11.25pt;"_s));
    m_totaluriLoc->addWidget(m_totaluri, 0, Qt::AlignTop);
    jos->addLayout(m_totaluriLoc);
    colRest->addLayout(jos, 1);
    col->addWidget(rest, 1);
    return pagina;
}

// The summary, the bulk actions, the workbook, the note and the last outcome.
QWidget *IsjActeComenziScreen::_linieActiuni(QWidget *parent)
{
    auto *rest = new QWidget(parent);
    auto *col = new QVBoxLayout(rest);
    col->setContentsMargins(0, 0, 0, 0);
    auto *linia2 = new QWidget(rest);
    auto *a2 = new kit::FlowLayout(linia2, 8);
    a2->setContentsMargins(0, 0, 0, 0);
    m_rezumat = kit::textSimplu(QString(), rest, u"font-weight:bold;"_s);
    m_rezumat->setObjectName(u"rezumat"_s);
    m_rezumat->setWordWrap(false);
    a2->addWidget(m_rezumat);
    m_blocheaza = new QPushButton(kit::pictograma(u"lock"_s, QColor(u"#B71C1C"_s), 18), QString(), rest);
    m_blocheaza->setObjectName(u"blocheazaAfisate"_s);
    connect(m_blocheaza, &QPushButton::clicked, this, [this] {
        QList<QJsonObject> trimise;
        for (const ac::ComandaIsj &c : std::as_const(m_vizibile))
            if (ac::trece(c, ac::Stare::trimise))
                trimise.append(c.obiect);
        _blocheaza(trimise, true);
    });
    a2->addWidget(m_blocheaza);
    m_deblocheaza = new QPushButton(kit::pictograma(u"lock_open"_s, QColor(u"#388E3C"_s), 18), QString(), rest);
    m_deblocheaza->setObjectName(u"deblocheazaAfisate"_s);
    connect(m_deblocheaza, &QPushButton::clicked, this, [this] { _blocheaza(ac::obiecte(m_vizibile), false); });
    a2->addWidget(m_deblocheaza);
    m_excel = new QPushButton(kit::pictograma(u"table_view"_s, QColor(u"#2E7D32"_s), 18),
                              u"Excel (+ totaluri pe tip)"_s, rest);
    m_excel->setObjectName(u"excelIsj"_s);
    connect(m_excel, &QPushButton::clicked, this, [this] { _excel(ac::obiecte(m_vizibile)); });
    a2->addWidget(m_excel);
    col->addWidget(linia2);
    // The note of a county with the lock, as the state holds until a reply says otherwise,
    // stands measured before the reply.
    m_nota = kit::textSimplu(notaIsj(true), rest, u"color:#757575;font-size:9pt;"_s);
    m_nota->setObjectName(u"nota"_s);
    col->addWidget(m_nota);
    m_mesaj = kit::textSimplu(QString(), rest);
    m_mesaj->setObjectName(u"mesaj"_s);
    m_mesaj->hide();
    col->addWidget(m_mesaj);
    return rest;
}

void IsjActeComenziScreen::_redeseneaza()
{
    if (!m_stare.comenzi) {
        QWidget *nou = nullptr;
        if (m_stare.eroare.isEmpty()) {
            nou = kit::paginaIncarcare(this);
        } else {
            const kit::PaginaEroare e = kit::paginaEroare(this, 0, [this] { _incarca(); });
            nou = e.pagina;
            nou->setObjectName(u"eroareIncarcare"_s);
            e.text->setObjectName(u"mesajEroare"_s);
            e.text->setText(m_stare.eroare);
            e.text->setStyleSheet(u"color:%1;"_s.arg(QLatin1String(kRosuIsjActe)));
            e.reincearca->setObjectName(u"incearcaDinNou"_s);
            e.reincearca->setText(u"Încearcă din nou"_s);
            e.reincearca->setIcon({});
        }
        if (m_stareIncarcare) {
            m_layout->removeWidget(m_stareIncarcare);
            m_stareIncarcare->hide();
            m_stareIncarcare->deleteLater();
        }
        m_stareIncarcare = nou;
        m_layout->addWidget(nou, 1);
        return;
    }
    // Gone at once, not later: its deletion marks the screen for painting again, and a frame
    // already pending (its own bar's) would then paint the page a second time.
    delete m_stareIncarcare;
    m_reincarca->setEnabled(!m_stare.ocupat);

    if (!m_stare.filtre.cautare.trimmed().isEmpty())
        ac::pregatesteCautarea(m_comenzi);
    m_vizibile = ac::vizibile(m_comenzi, m_stare.filtre);
    const QList<ac::ComandaIsj> &viz = m_vizibile;
    m_rezumat->setText(ac::rezumat(viz));
    m_blocheaza->setVisible(m_stare.blocare);
    m_deblocheaza->setVisible(m_stare.blocare);
    if (m_stare.blocare) {
        const qsizetype k = ac::deBlocat(viz).size();
        const qsizetype m = ac::deDeblocat(viz).size();
        m_blocheaza->setText(u"Blochează ISJ comenzile trimise afișate ("_s + QString::number(k) + u')');
        m_blocheaza->setEnabled(!m_stare.ocupat && k > 0);
        m_deblocheaza->setText(u"Deblochează ISJ cele afișate ("_s + QString::number(m) + u')');
        m_deblocheaza->setEnabled(!m_stare.ocupat && m > 0);
    }
    m_excel->setEnabled(!viz.isEmpty());
    m_nota->setText(notaIsj(m_stare.blocare));
    if (!m_stare.mesaj.isEmpty()) {
        if (m_stilMesaj != m_stare.mesajSucces) {
            m_stilMesaj = m_stare.mesajSucces;
            m_mesaj->setStyleSheet(u"font-weight:600;color:%1;"_s.arg(m_stare.mesajSucces ? u"#2E7D32"_s
                                                                                         : QLatin1String(kRosuIsjActe)));
        }
        m_mesaj->setText(m_stare.mesaj);
        m_mesaj->setProperty("ok", m_stare.mesajSucces);
    }
    m_mesaj->setVisible(!m_stare.mesaj.isEmpty());
    m_faraComenzi->setVisible(viz.isEmpty());
    m_tabel->setVisible(!viz.isEmpty());
    _umpleTabel();
    _umpleTotaluri();
    _asazaTotaluri();
    m_continut->show();
}

void IsjActeComenziScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _asazaTotaluri();
}

// The totals card always stands at the table's right; in a narrow tab the card and the fixed
// columns narrow so that the unit names keep their room and nothing runs off the edge.
void IsjActeComenziScreen::_asazaTotaluri()
{
    if (!m_tabel)
        return;
    const bool ingust = width() < kLatimeTotaluriAlaturi;
    m_totaluri->setFixedWidth(ingust ? 260 : 340);
    QHeaderView *cap = m_tabel->horizontalHeader();
    const int latimi[] = {0, ingust ? 90 : 100, ingust ? 220 : 300, ingust ? 80 : 96, ingust ? 84 : 100, ingust ? 64 : 72};
    for (int c = 1; c < 6; ++c)
        if (cap->sectionSize(c) != latimi[c])
            cap->resizeSection(c, latimi[c]);
}

kit::TabelBife *IsjActeComenziScreen::_tabel(QWidget *parent)
{
    // The unit wraps over two lines, the promotion and the kind over three (the longest
    // certificate names and "seral/ frecvență redusă" need them), in rows as tall as their
    // lines (40 to 60); the other columns are as narrow as their headings allow.
    kit::ColoanaBife unitate{u"Unitatea"_s, 0};
    unitate.randuri = 2;
    kit::ColoanaBife promotia{u"Promoția"_s, 100};
    promotia.randuri = 3;
    kit::ColoanaBife tip{u"Tipul actului de studii"_s, 300};
    tip.randuri = 3;
    auto *t = new kit::TabelBife({unitate,
                                  promotia,
                                  tip,
                                  {u"Numărul"_s, 96, Qt::AlignRight},
                                  {u"Unitatea\na trimis"_s, 100, Qt::AlignHCenter},
                                  {u"Blocat\nISJ"_s, 72, Qt::AlignHCenter, true, QColor(0xB7, 0x1C, 0x1C)}},
                                 parent);
    t->setObjectName(u"tabelComenziIsj"_s);
    t->setAccessibleName(u"Comenzi"_s);
    t->verticalHeader()->setDefaultSectionSize(kRandMinimIsj);
    // The stretched unit column narrows or widens with the tab: its rows follow.
    connect(t->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int coloana, int vechi, int nou) {
        if (coloana <= 2 && vechi != nou)
            _inaltimiRanduri();
    });
    t->horizontalHeader()->setStyleSheet(u"QHeaderView::section{background:#1565C0;color:white;font-weight:bold;"
                                         u"font-size:9.4pt;padding:4px 8px;}"_s);
    connect(t, &kit::TabelBife::bifaCeruta, this, [this](int rand, int, bool bifat) {
        if (rand < m_vizibile.size())
            _blocheaza({m_vizibile.at(rand).obiect}, bifat);
    });
    return t;
}

// An order's row in the table.
kit::RandBife IsjActeComenziScreen::_rand(const ac::ComandaIsj &c, bool comutabil)
{
    kit::RandBife r;
    r.id = c.id;
    // A sent order shows a green ticked circle (its text stays for screen readers).
    kit::CelulaBife trimis{c.blocat ? u"trimisă"_s : u"în lucru"_s};
    trimis.culoare = c.blocat ? kVerdeTrimisaIsj : QColor(0x9E, 0x9E, 0x9E);
    if (c.blocat)
        trimis.icoana = u"check_circle"_s;
    kit::CelulaBife numar{c.numarulText};
    numar.semiBold = true;
    kit::CelulaBife isj;
    isj.bifat = c.blocatIsj;
    isj.blocata = !comutabil;
    r.celule = {{c.unitate, false, false, false, c.unitate}, {c.promotia}, {c.tip, false, false, false, c.tip},
                std::move(numar), std::move(trimis), std::move(isj)};
    return r;
}

// The rows are made from the visible orders as the table asks for them: a frame shows a
// screenful, and making every order's row at each reply and filter cost more than the frame.
void IsjActeComenziScreen::_umpleTabel()
{
    const bool comutabil = m_stare.blocare && !m_stare.ocupat;
    m_tabel->setRanduri(
        int(m_vizibile.size()), [viz = m_vizibile, comutabil](int i) { return _rand(viz.at(i), comutabil); },
        [viz = m_vizibile](int i) { return QVariant(viz.at(i).id); });
    _inaltimiRanduri();
}

// Each row as tall as its most wrapped text needs, within 40 and 60. The lines a text takes
// at a width are kept: a filter or a search measures only what it has not met.
void IsjActeComenziScreen::_inaltimiRanduri()
{
    if (!m_tabel)
        return;
    // A window dragged wider meets a new width at every step.
    if (m_liniiText.size() > 8192)
        m_liniiText.clear();
    QHeaderView *cap = m_tabel->horizontalHeader();
    QHeaderView *randuri = m_tabel->verticalHeader();
    const QFontMetrics fm(m_tabel->font());
    constexpr int kSpatiuCelula = 24; // the painted cell's insets
    const auto linii = [this, &fm, cap](const QString &text, int coloana, int maxim) {
        const int latime = cap->sectionSize(coloana) - kSpatiuCelula;
        if (text.isEmpty() || latime <= 0)
            return 1;
        const QString cheie = QString::number(latime) + u'|' + text;
        auto it = m_liniiText.constFind(cheie);
        if (it == m_liniiText.cend()) {
            const int inalt = fm.boundingRect(QRect(0, 0, latime, 100000), Qt::TextWordWrap, text).height();
            it = m_liniiText.insert(cheie, std::max(1, (inalt + fm.lineSpacing() - 1) / fm.lineSpacing()));
        }
        return std::min(*it, maxim);
    };
    for (int i = 0; i < m_vizibile.size() && i < randuri->count(); ++i) {
        const ac::ComandaIsj &c = m_vizibile.at(i);
        const int n = std::max({linii(c.unitate, 0, 2), linii(c.promotia, 1, 3), linii(c.tip, 2, 3)});
        const int inaltime = std::clamp(n * fm.lineSpacing() + 12, kRandMinimIsj, kRandMaximIsj);
        if (randuri->sectionSize(i) != inaltime)
            randuri->resizeSection(i, inaltime);
    }
}

// The card's lines are kept across redraws: a filter changes their texts and hides the lines
// of kinds it leaves out (a hidden line takes no room), and a line is made only for a kind
// more than the card ever showed.
void IsjActeComenziScreen::_umpleTotaluri()
{
    const QList<ac::TotalTip> totaluri = m_vizibile.isEmpty() ? QList<ac::TotalTip>() : ac::totaluri(m_vizibile);
    while (m_liniiTotal.size() < totaluri.size())
        _adaugaLinieTotal();
    for (qsizetype i = 0; i < m_liniiTotal.size(); ++i) {
        const LinieTotal &l = m_liniiTotal.at(i);
        const bool folosita = i < totaluri.size();
        if (folosita) {
            const ac::TotalTip &t = totaluri.at(i);
            l.tip->setText(t.tip);
            l.acte->setText(QString::number(t.acte));
            l.comenzi->setText(u"  ("_s + QString::number(t.comenzi) + u')');
        }
        if (l.tip->isHidden() == folosita)
            for (QLabel *eticheta : {l.tip, l.acte, l.comenzi})
                eticheta->setVisible(folosita);
    }
    // With no orders the card gives way to a stretch, as the table to the empty text.
    // Only a change: a first show polishes the card and lays its lines out at once, before the
    // page has its final places, and again with them.
    if (m_totaluri->isHidden() != totaluri.isEmpty())
        m_totaluri->setVisible(!totaluri.isEmpty());
    if (totaluri.isEmpty() && !m_golTotaluri) {
        m_totaluriLoc->addStretch(1);
        m_golTotaluri = m_totaluriLoc->itemAt(m_totaluriLoc->count() - 1)->spacerItem();
    } else if (!totaluri.isEmpty() && m_golTotaluri) {
        m_totaluriLoc->removeItem(m_golTotaluri);
        delete m_golTotaluri;
        m_golTotaluri = nullptr;
    }
}

void IsjActeComenziScreen::_adaugaLinieTotal()
{
    LinieTotal l;
    auto *linie = new QHBoxLayout;
    l.tip = kit::textSimplu(QString(), m_totaluri, u"font-size:9.4pt;"_s);
    l.tip->setObjectName(u"totalTip"_s);
    linie->addWidget(l.tip, 1);
    l.acte = kit::textSimplu(QString(), m_totaluri, u"font-weight:bold;font-size:9.4pt;"_s);
    l.acte->setObjectName(u"totalActe"_s);
    l.acte->setWordWrap(false);
    linie->addWidget(l.acte, 0, Qt::AlignTop);
    l.comenzi = kit::textSimplu(QString(), m_totaluri, u"color:#757575;font-size:8.25pt;"_s);
    l.comenzi->setWordWrap(false);
    linie->addWidget(l.comenzi, 0, Qt::AlignTop);
    m_totaluriCol->addLayout(linie);
    m_liniiTotal.append(l);
}
