#include "screens/mru/mru_unitate_structuri.h"

#include "core/api_service.h"
#include "core/json_util.h"
#include "core/mru/registru_unitati.h"
#include "screens/mru/mru_formular.h"
#include "screens/mru/mru_ui.h"
#include "screens/mru/mru_unitate_ui.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/pagini_stare.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
namespace ru = registru_unitati;

namespace {

const QColor kVerdeStructuri{0x2E, 0x7D, 0x32};

constexpr int kLatimeCodStructuri = 100;
constexpr int kLatimeLocalitateStructuri = 120;
constexpr int kLatimeStatutStructuri = 50;
constexpr int kLatimeButoaneStructuri = 100;

// A cell of the heading row or of a row, at its fixed width (0: the free width).
QLabel *celulaStructuri(const QString &t, int latime, const QString &stil, QWidget *parent, const QString &nume = {})
{
    QLabel *l = mru_ui::text(t, parent, stil, nume);
    if (latime > 0) {
        l->setWordWrap(false);
        l->setFixedWidth(latime);
    }
    return l;
}

QHBoxLayout *randStructuri(QWidget *w)
{
    auto *r = new QHBoxLayout(w);
    r->setContentsMargins(10, 6, 6, 6);
    r->setSpacing(8);
    return r;
}

QString taiatStructuri(const QString &t, int latime, const QFont &font)
{
    return QFontMetrics(font).elidedText(t, Qt::ElideRight, latime);
}

QToolButton *butonIconStructuri(const QString &icon, const QColor &culoare, const QString &sfat, const QString &nume,
                                QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nume);
    b->setAutoRaise(true);
    b->setIcon(mru_ui::icon(icon, culoare, 18));
    b->setToolTip(sfat);
    return b;
}

} // namespace

TabStructuri::TabStructuri(int idUnitateSc, QWidget *parent)
    : TabUnitate(parent), m_id(idUnitateSc), m_stiva(new QStackedWidget(this))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_stiva);
    m_stiva->addWidget(kit::paginaIncarcare(m_stiva));
    m_eroare = mru_ui::text({}, m_stiva, u"color:#B71C1C;"_s, u"eroareStructuri"_s);
    m_eroare->setAlignment(Qt::AlignCenter);
    m_stiva->addWidget(m_eroare);

    auto *pagina = new QWidget(m_stiva);
    auto *col = new QVBoxLayout(pagina);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(8);
    auto *unelte = new QHBoxLayout;
    unelte->setSpacing(12);
    m_cauta = new QLineEdit(pagina);
    m_cauta->setObjectName(u"cautaStructura"_s);
    m_cauta->setFixedWidth(280);
    m_cauta->setPlaceholderText(u"Caută structura"_s);
    m_cauta->setClearButtonEnabled(true);
    m_cauta->addAction(mru_ui::icon(u"search"_s), QLineEdit::LeadingPosition);
    connect(m_cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        _randuri();
    });
    unelte->addWidget(m_cauta);
    m_total = mru_ui::text({}, pagina, u"color:#757575;font-size:12.5pt;"_s, u"totalStructuri"_s);
    m_total->setWordWrap(false);
    unelte->addWidget(m_total);
    unelte->addStretch(1);
    m_adauga = new QPushButton(mru_ui::icon(u"add"_s, Qt::white), u"Adaugă structură"_s, pagina);
    m_adauga->setObjectName(u"adaugaStructura"_s);
    m_adauga->setProperty("role", u"primary"_s);
    connect(m_adauga, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(editeaza(std::nullopt)); });
    unelte->addWidget(m_adauga);
    col->addLayout(unelte);

    m_banda = new QFrame(pagina);
    m_banda->setObjectName(u"bandaInvalida"_s);
    m_banda->setStyleSheet(u"QFrame#bandaInvalida{background:#EEEEEE;}"_s);
    auto *b = new QVBoxLayout(m_banda);
    b->setContentsMargins(12, 8, 12, 8);
    b->addWidget(mru_ui::text(u"Unitatea este invalidă: structurile ei se pot reactiva după reactivarea unității "
                              u"(fila „Date unitate”)."_s,
                              m_banda, u"font-size:12.5pt;background:transparent;"_s));
    col->addWidget(m_banda);

    auto *antet = new QFrame(pagina);
    antet->setObjectName(u"antetStructuri"_s);
    antet->setStyleSheet(u"QFrame#antetStructuri{background:#0D47A1;}"_s);
    QHBoxLayout *ra = randStructuri(antet);
    const QString stilAntet = u"color:white;font-weight:bold;font-size:12pt;background:transparent;"_s;
    ra->addWidget(celulaStructuri(u"Denumire"_s, 0, stilAntet, antet), 1);
    ra->addWidget(celulaStructuri(u"Cod SIIIR"_s, kLatimeCodStructuri, stilAntet, antet));
    ra->addWidget(celulaStructuri(u"Localitate"_s, kLatimeLocalitateStructuri, stilAntet, antet));
    ra->addWidget(celulaStructuri(u"Statut"_s, kLatimeStatutStructuri, stilAntet, antet));
    ra->addWidget(celulaStructuri({}, kLatimeButoaneStructuri, stilAntet, antet));
    col->addWidget(antet);

    auto *scroll = new QScrollArea(pagina);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(scroll);
    m_randuri = new QVBoxLayout(lista);
    m_randuri->setContentsMargins(0, 0, 0, 0);
    m_randuri->setSpacing(0);
    m_randuri->setAlignment(Qt::AlignTop);
    scroll->setWidget(lista);
    col->addWidget(scroll, 1);
    m_stiva->addWidget(pagina);
}

TabStructuri::~TabStructuri() = default;

QList<QJsonObject> TabStructuri::afisate() const
{
    return ru::cautaStructuri(m_stare.structuri, m_stare.cautare);
}

QCoro::Task<> TabStructuri::incarca()
{
    QPointer<TabStructuri> eu(this);
    const int cerere = ++m_cerere;
    m_stare.incarcare = true;
    m_stare.eroare.reset();
    _redeseneaza();
    QJsonObject d;
    std::exception_ptr eroare;
    try {
        d = co_await ApiService::instance().mruStructuri(m_id);
    } catch (...) {
        eroare = std::current_exception();
    }
    if (!eu || cerere != m_cerere)
        co_return;
    m_stare.incarcare = false;
    if (eroare) {
        m_stare.eroare = mru_ui::mesajExceptie(eroare);
    } else {
        m_stare.raspuns = d;
        m_stare.structuri = mru_formular::lista(d, u"structuri"_s);
    }
    _redeseneaza();
}

QCoro::Task<> TabStructuri::editeaza(std::optional<QJsonObject> structura)
{
    QPointer<TabStructuri> eu(this);
    auto *dialog = new StructuraDialog(m_id, std::move(structura), m_stare.raspuns, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const int r = co_await kit::raspunsDialog(dialog);
    if (eu && r == QDialog::Accepted)
        co_await incarca();
}

QCoro::Task<> TabStructuri::schimbaStarea(QJsonObject structura, bool valid)
{
    QPointer<TabStructuri> eu(this);
    if (!valid) {
        const QString text = u"„"_s + json::text(structura, u"Denumire").trimmed()
                             + u"” se trece ca invalidă. Nimic nu se șterge: o puteți reactiva oricând."_s;
        const QString titlu = u"Invalidați structura?"_s;
        const QString buton = u"Invalidează"_s;
        const bool da = co_await kit::confirmaActiune(this, titlu, text, buton, true);
        if (!eu || !da)
            co_return;
    }
    const int isStructuri = ru::idStructura(structura);
    std::exception_ptr eroare;
    try {
        co_await ApiService::instance().mruStructuraValid(m_id, isStructuri, valid);
    } catch (...) {
        eroare = std::current_exception();
    }
    if (!eu)
        co_return;
    if (eroare) {
        kit::snack(this, mru_ui::mesajExceptie(eroare), mru_ui::kRosu);
        co_return;
    }
    co_await incarca();
}

void TabStructuri::_redeseneaza()
{
    if (m_stare.incarcare) {
        m_stiva->setCurrentIndex(0);
        return;
    }
    if (m_stare.eroare) {
        m_eroare->setText(*m_stare.eroare);
        m_stiva->setCurrentIndex(1);
        return;
    }
    m_stiva->setCurrentIndex(2);
    const bool valida = ru::unitateValida(m_stare.raspuns);
    m_cauta->setVisible(m_stare.structuri.size() > 8);
    m_total->setText(QString::number(m_stare.structuri.size()) + u" structuri"_s);
    m_adauga->setEnabled(valida);
    m_banda->setVisible(!valida);
    _randuri();
}

void TabStructuri::_randuri()
{
    kit::goleste(m_randuri);
    QWidget *lista = m_randuri->parentWidget();
    const QList<QJsonObject> randuri = afisate();
    if (randuri.isEmpty()) {
        QLabel *gol = mru_ui::text(u"Unitatea nu are structuri."_s, lista, u"color:#757575;"_s, u"faraStructuri"_s);
        gol->setAlignment(Qt::AlignCenter);
        gol->setContentsMargins(0, 40, 0, 0);
        m_randuri->addWidget(gol);
        return;
    }
    const bool valida = ru::unitateValida(m_stare.raspuns);
    for (int i = 0; i < randuri.size(); ++i)
        m_randuri->addWidget(_rand(randuri.at(i), i, valida, lista));
}

QWidget *TabStructuri::_rand(const QJsonObject &s, int pozitie, bool unitateValida, QWidget *parent)
{
    const bool valida = json::text(s, u"valid") == u"1";
    const int id = ru::idStructura(s);
    auto *rand = new QFrame(parent);
    rand->setObjectName(u"structura_"_s + QString::number(id));
    rand->setStyleSheet(u"QFrame#%1{background:%2;}"_s.arg(rand->objectName(),
                                                          pozitie % 2 == 1 ? u"#F5F7FA"_s : u"white"_s));
    QHBoxLayout *r = randStructuri(rand);
    QString nume = json::text(s, u"Denumire").trimmed();
    if (!valida)
        nume += u"  (invalidă)"_s;
    r->addWidget(celulaStructuri(nume, 0,
                                 u"font-size:12.5pt;background:transparent;color:%1;"_s.arg(valida ? u"#212121"_s
                                                                                                  : u"#9E9E9E"_s),
                                 rand, u"numeStructura"_s),
                 1);
    const QString stil = u"font-size:12pt;background:transparent;"_s;
    r->addWidget(celulaStructuri(json::text(s, u"Cod_siiir"), kLatimeCodStructuri, stil, rand, u"codStructura"_s));
    QLabel *loc = celulaStructuri({}, kLatimeLocalitateStructuri, stil, rand, u"localitateStructura"_s);
    loc->setText(taiatStructuri(json::text(s, u"Localitate").trimmed(), kLatimeLocalitateStructuri, loc->font()));
    r->addWidget(loc);
    r->addWidget(celulaStructuri(ru::numeDin(m_stare.raspuns, s.value(u"Statut"_s)), kLatimeStatutStructuri, stil,
                                 rand, u"statutStructura"_s));
    auto *butoane = new QWidget(rand);
    butoane->setFixedWidth(kLatimeButoaneStructuri);
    auto *rb = new QHBoxLayout(butoane);
    rb->setContentsMargins(0, 0, 0, 0);
    rb->setSpacing(2);
    rb->addStretch(1);
    QPointer<TabStructuri> eu(this);
    QToolButton *modifica = butonIconStructuri(u"edit"_s, QColor(0x15, 0x65, 0xC0), u"Modifică"_s, u"modifica"_s,
                                               butoane);
    connect(modifica, &QToolButton::clicked, this, [eu, s] {
        if (eu)
            kit::ruleazaFundal(eu->editeaza(s));
    });
    rb->addWidget(modifica);
    QToolButton *stare = nullptr;
    if (valida) {
        stare = butonIconStructuri(u"do_not_disturb_on"_s, mru_ui::kRosu, u"Invalidează structura"_s,
                                   u"invalideaza"_s, butoane);
    } else {
        stare = butonIconStructuri(u"restore"_s, kVerdeStructuri,
                                   unitateValida ? u"Reactivează structura"_s : u"Reactivați întâi unitatea"_s,
                                   u"reactiveaza"_s, butoane);
        stare->setEnabled(unitateValida);
    }
    connect(stare, &QToolButton::clicked, this, [eu, s, valida] {
        if (eu)
            kit::ruleazaFundal(eu->schimbaStarea(s, !valida));
    });
    rb->addWidget(stare);
    r->addWidget(butoane);
    return rand;
}

StructuraDialog::StructuraDialog(int idUnitateSc, std::optional<QJsonObject> structura, const QJsonObject &raspuns,
                                 QWidget *parent)
    : QDialog(parent), m_id(idUnitateSc), m_isStructuri(structura ? ru::idStructura(*structura) : 0)
{
    setObjectName(u"structuraDialog"_s);
    const QString titlu = structura ? u"Modifică structura"_s : u"Structură nouă"_s;
    setWindowTitle(titlu);
    const QJsonObject s = structura.value_or(QJsonObject{});
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(24, 20, 24, 16);
    l->addWidget(mru_ui::text(titlu, this, u"font-size:18px;font-weight:bold;"_s, u"titlu"_s));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_formular = new QWidget(scroll);
    m_formular->setFixedWidth(560);
    auto *f = new QVBoxLayout(m_formular);
    f->setContentsMargins(0, 6, 0, 0);
    f->setSpacing(0);
    const QStringList &chei = ru::cheiStructura();
    const QList<std::pair<QString, mru_formular::OptiuniCamp>> optiuni{
        {u"Cod SIIIR"_s, {.obligatoriu = true, .cifre = true}},
        {u"Denumire"_s, {.obligatoriu = true, .linii = 2}},
        {u"Localitate"_s, {}},
        {u"Localitate superioară"_s, {}},
        {u"Strada"_s, {}},
        {u"Număr"_s, {}},
    };
    for (qsizetype i = 0; i < chei.size(); ++i) {
        mru_formular::Camp *c = mru_formular::camp(optiuni.at(i).first, m_formular, optiuni.at(i).second);
        c->setObjectName(u"camp_"_s + chei.at(i));
        c->setText(ru::textIncarcat(s.value(chei.at(i))));
        m_c.append(c);
    }
    const auto alaturi = [](QWidget *a, int sa, QWidget *b, int sb) { return mru_unitate_ui::alaturi({{a, sa}, {b, sb}}); };
    f->addWidget(m_c.at(1));
    f->addWidget(m_c.at(0));
    f->addLayout(alaturi(m_c.at(2), 1, m_c.at(3), 1));
    f->addLayout(alaturi(m_c.at(4), 3, m_c.at(5), 1));
    QList<mru_formular::Alegere *> alegeri;
    for (std::size_t i = 0; i < ru::kListeStructura.size(); ++i) {
        const ru::ListaStructura &ls = ru::kListeStructura.at(i);
        m_lk.at(i) = structura ? ru::idAles(s.value(QString::fromUtf16(ls.cheie))) : std::nullopt;
        QPointer<StructuraDialog> eu(this);
        mru_formular::Alegere *a = mru_formular::alegere(
            QString::fromUtf16(ls.eticheta), m_lk.at(i), mru_formular::lista(raspuns, QString::fromUtf16(ls.lista)),
            [eu, i](int id) {
                if (eu)
                    eu->m_lk.at(i) = id;
            },
            m_formular);
        a->setObjectName(u"alegere_"_s + QString::fromUtf16(ls.cheie));
        alegeri.append(a);
    }
    f->addLayout(alaturi(alegeri.at(0), 1, alegeri.at(1), 1));
    f->addLayout(alaturi(alegeri.at(2), 1, alegeri.at(3), 1));
    m_valid = structura ? json::text(s, u"valid") == u"1" : true;
    auto *bifa = new QCheckBox(u"Structură validă"_s, m_formular);
    bifa->setObjectName(u"structuraValida"_s);
    bifa->setChecked(m_valid);
    connect(bifa, &QCheckBox::toggled, this, [this](bool b) { m_valid = b; });
    f->addWidget(bifa);
    m_eroare = mru_ui::text({}, m_formular, u"color:#B71C1C;"_s, u"eroareStructura"_s);
    m_eroare->hide();
    f->addWidget(m_eroare);
    scroll->setWidget(m_formular);
    scroll->setMinimumWidth(580);
    scroll->setMinimumHeight(std::min(m_formular->sizeHint().height() + 8, 520));
    l->addWidget(scroll, 1);
    l->addSpacing(8);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    m_renunta = new QPushButton(u"Renunță"_s, this);
    m_renunta->setObjectName(u"renunta"_s);
    m_renunta->setAutoDefault(false);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    butoane->addWidget(m_renunta);
    m_salveaza = new QPushButton(u"Salvează"_s, this);
    m_salveaza->setObjectName(u"salveaza"_s);
    m_salveaza->setProperty("role", u"primary"_s);
    m_salveaza->setAutoDefault(false);
    m_salveaza->setMinimumWidth(m_salveaza->sizeHint().width());
    m_inel = new mru_formular::InelProgres(16, Qt::white, m_salveaza);
    m_inel->hide();
    connect(m_salveaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(salveaza()); });
    butoane->addWidget(m_salveaza);
    l->addLayout(butoane);
}

StructuraDialog::~StructuraDialog() = default;

mru_formular::Camp *StructuraDialog::camp(const QString &cheie) const
{
    const qsizetype i = ru::cheiStructura().indexOf(cheie);
    return i < 0 ? nullptr : m_c.at(i);
}

void StructuraDialog::_stareButoane()
{
    m_renunta->setEnabled(!m_ocupat);
    m_salveaza->setEnabled(!m_ocupat);
    m_salveaza->setText(m_ocupat ? QString() : u"Salvează"_s);
    m_inel->move((m_salveaza->width() - 16) / 2, (m_salveaza->height() - 16) / 2);
    m_inel->setVisible(m_ocupat);
}

QCoro::Task<> StructuraDialog::salveaza()
{
    QPointer<StructuraDialog> eu(this);
    if (m_ocupat || !mru_formular::valideaza(m_formular))
        co_return;
    m_ocupat = true;
    m_eroare->hide();
    _stareButoane();
    QStringList texte;
    for (const mru_formular::Camp *c : m_c)
        texte.append(c->text());
    json::PerechiOrdonate corp = ru::corpStructura(m_id, m_isStructuri, texte, m_lk, m_valid);
    std::exception_ptr eroare;
    try {
        co_await ApiService::instance().mruStructuraSalveaza(std::move(corp));
    } catch (...) {
        eroare = std::current_exception();
    }
    if (!eu)
        co_return;
    if (!eroare) {
        accept();
        co_return;
    }
    m_ocupat = false;
    _stareButoane();
    m_eroare->setText(mru_ui::mesajExceptie(eroare));
    m_eroare->show();
}
