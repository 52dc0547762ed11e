#include "screens/cadre_la_clase/an_studiu_cataloage_screen.h"

#include "core/api/api_errors.h"
#include "core/api_service.h"
#include "core/providers/an_scolar_provider.h"
#include "core/router.h"
#include "screens/cadre_la_clase/catalog_ordine_ui.h"
#include "widgets/bara_ecran.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace co = catalog_ordine;
using namespace catalog_ordine_ui;

// ---- the uniformising dialog

DialogUniformizare::DialogUniformizare(const QJsonObject &campuri, int nrCataloage, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"dialogUniformizare"_s);
    setWindowTitle(u"Uniformizează antetele ("_s + QString::number(nrCataloage) + u" cataloage)"_s);
    setMinimumWidth(620);
    auto *root = new QVBoxLayout(this);
    auto *titlu = new QHBoxLayout;
    auto *ic = new QLabel(this);
    ic->setPixmap(kit::pixmapPictograma(u"content_copy"_s, kIndigoCo, 22));
    titlu->addWidget(ic);
    titlu->addWidget(etichetaCo(windowTitle(), this, u"titluUniformizare"_s, u"font-weight:bold;font-size:13pt;"_s), 1);
    root->addLayout(titlu);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *pagina = new QWidget(scroll);
    auto *l = new QVBoxLayout(pagina);
    l->addWidget(etichetaCo(u"Bifează câmpurile pe care vrei să le faci IDENTICE în toate cataloagele unității și pune valoarea "
                          u"dorită (precompletată cu cea majoritară). Câmpurile nebifate nu sunt atinse."_s,
                          pagina));
    for (const co::CampUniform &c : co::campuriUniforme()) {
        auto *rand = new QHBoxLayout;
        auto *bifa = new QCheckBox(pagina);
        bifa->setObjectName(u"bifa_"_s + c.cheie);
        rand->addWidget(bifa, 0, Qt::AlignTop);
        auto *v = new QVBoxLayout;
        v->addWidget(new QLabel(c.eticheta, pagina));
        auto *text = new QLineEdit(co::majoritar(campuri, c.cheie), pagina);
        text->setObjectName(c.cheie);
        text->setReadOnly(true);
        text->installEventFilter(this);
        v->addWidget(text);
        const co::LinieVariante linie = co::linieVariante(campuri, c.cheie);
        v->addWidget(etichetaCo(linie.text, pagina, u"variante_"_s + c.cheie,
                              linie.avertisment ? u"color:#EF6C00;font-size:9pt;"_s : u"color:#388E3C;font-size:9pt;"_s));
        rand->addLayout(v, 1);
        l->addLayout(rand);
        m_randuri.append({c.cheie, bifa, text});
        connect(bifa, &QCheckBox::toggled, this, &DialogUniformizare::_actualizeaza);
    }
    scroll->setWidget(pagina);
    root->addWidget(scroll, 1);
    auto *butoane = new QDialogButtonBox(this);
    butoane->addButton(u"Renunț"_s, QDialogButtonBox::RejectRole)->setObjectName(u"renunt"_s);
    m_aplica = butoane->addButton(u"Aplică pe toate cele "_s + QString::number(nrCataloage) + u" cataloage"_s,
                                  QDialogButtonBox::AcceptRole);
    m_aplica->setObjectName(u"aplica"_s);
    m_aplica->setIcon(kit::pictograma(u"content_copy"_s, kIndigoCo, 18));
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(butoane);
    _actualizeaza();
}

bool DialogUniformizare::eventFilter(QObject *obj, QEvent *event)
{
    // A tap on an unticked field ticks it, which makes it editable.
    if (event->type() == QEvent::MouseButtonPress)
        for (const Rand &r : std::as_const(m_randuri))
            if (r.text == obj && !r.bifa->isChecked())
                r.bifa->setChecked(true);
    return QDialog::eventFilter(obj, event);
}

void DialogUniformizare::bifeaza(const QString &cheie, bool bifat)
{
    for (const Rand &r : std::as_const(m_randuri))
        if (r.cheie == cheie)
            r.bifa->setChecked(bifat);
}

QLineEdit *DialogUniformizare::camp(const QString &cheie) const
{
    for (const Rand &r : m_randuri)
        if (r.cheie == cheie)
            return r.text;
    return nullptr;
}

void DialogUniformizare::_actualizeaza()
{
    bool oricare = false;
    for (const Rand &r : std::as_const(m_randuri)) {
        r.text->setReadOnly(!r.bifa->isChecked());
        oricare = oricare || r.bifa->isChecked();
    }
    m_aplica->setEnabled(oricare);
}

QJsonObject DialogUniformizare::valori() const
{
    QList<std::pair<QString, std::optional<QString>>> campuri;
    for (const Rand &r : m_randuri)
        campuri.append({r.cheie, r.bifa->isChecked() ? std::optional<QString>(r.text->text()) : std::nullopt});
    return co::valoriUniforme(campuri);
}

// ---- the screen

AnStudiuCataloageScreen::AnStudiuCataloageScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"anStudiuCataloageScreen"_s);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    kit::BaraEcran bara = kit::baraEcran(QString(), this);
    m_titlu = bara.titlu;
    m_reincarca = kit::butonBara(u"⟳"_s, u"Reîncarcă"_s, u"reincarca"_s, bara.bara);
    m_reincarca->setIcon(kit::pictograma(u"refresh"_s, Qt::white, 20));
    connect(m_reincarca, &QToolButton::clicked, this, [this] { _porneste(_load()); });
    bara.layout->addStretch();
    bara.layout->addWidget(m_reincarca);
    root->addWidget(bara.bara);
    auto *corp = new QWidget(this);
    m_corp = new QVBoxLayout(corp);
    m_corp->setContentsMargins(0, 0, 0, 0);
    root->addWidget(corp, 1);
    anScolarProvider().watch(this, [this](const AnScolarState &) {
        _titlu();
        _deseneaza();
    });
    _titlu();
    _deseneaza();
    QTimer::singleShot(0, this, [this] {
        if (_idAn() > 0)
            _porneste(_load());
    });
}

int AnStudiuCataloageScreen::_idAn() const
{
    return anScolarProvider().state().idSelectat;
}

void AnStudiuCataloageScreen::_porneste(QCoro::Task<> task)
{
    kit::ruleazaFundal(std::move(task));
}

void AnStudiuCataloageScreen::_titlu()
{
    const AnScolarState &an = anScolarProvider().state();
    m_titlu->setText(an.idSelectat > 0 ? u"Cataloagele claselor (secretar)   ·   anul "_s + an.labelSelectat() + u" (id "_s
                                             + QString::number(an.idSelectat) + u')'
                                       : u"Cataloagele claselor (secretar)"_s);
    m_reincarca->setEnabled(an.idSelectat > 0);
}

void AnStudiuCataloageScreen::_msg(const co::Mesaj &mesaj)
{
    if (!isVisible())
        return;
    arata(this, mesaj);
    Q_EMIT this->mesaj(mesaj.text);
}

void AnStudiuCataloageScreen::_eroare(const std::exception &e)
{
    _msg({mesajEroare(e), co::Mesaj::Ton::Rosu});
}

QCoro::Task<> AnStudiuCataloageScreen::_load()
{
    const int idAn = _idAn();
    if (idAn <= 0)
        co_return;
    QPointer<AnStudiuCataloageScreen> self(this);
    const quint64 cerere = ++m_cerere;
    m_stare.loading = true;
    _deseneaza();
    try {
        const QJsonObject date = co_await ApiService::instance().catOrdineLista(idAn);
        if (!self || cerere != m_cerere)
            co_return;
        m_stare.randuri.clear();
        for (const QJsonValue &v : date.value(u"clase"_s).toArray())
            m_stare.randuri.append(v.toObject());
        m_stare.nivelScriibil = co::flagDa(date.value(u"has_nivel"_s));
        m_stare.blocareDisponibila = co::flagDa(date.value(u"has_blocare"_s));
    } catch (const std::exception &e) {
        if (self && cerere == m_cerere)
            _eroare(e);
    }
    if (!self || cerere != m_cerere)
        co_return;
    m_stare.loading = false;
    _deseneaza();
    Q_EMIT incarcat();
}

void AnStudiuCataloageScreen::_deseneaza()
{
    kit::goleste(m_corp);
    QWidget *parinte = m_corp->parentWidget();
    if (_idAn() <= 0) {
        QLabel *l = etichetaCo(u"Selectează întâi anul școlar din meniu."_s, parinte, u"faraAn"_s);
        l->setAlignment(Qt::AlignCenter);
        m_corp->addWidget(l);
        return;
    }
    QVBoxLayout *l = paginaDerulata(m_corp, parinte, 24);
    QWidget *pagina = l->parentWidget();
    auto *banda = new QFrame(pagina);
    banda->setObjectName(u"bandaExplicativa"_s);
    banda->setStyleSheet(u"#bandaExplicativa{background:#E8EAF6;border-radius:8px;}"_s);
    auto *bl = new QVBoxLayout(banda);
    bl->addWidget(etichetaCo(u"Aici faci TOT ce ar face dirigintele, clasă cu clasă: „Generează catalogul\" la clasele portocalii "
                           u"(fără catalog), apoi ✎ repartizezi profesorii pe coloane și completezi antetul. Tot aici setezi "
                           u"„anul de studiu\" (foaia matricolă) — se propagă în discipline."_s,
                           banda));
    auto *bb = new QHBoxLayout;
    auto *uniform = new QPushButton(kit::pictograma(u"content_copy"_s, Qt::white, 18), u"Uniformizează antetele"_s, banda);
    uniform->setObjectName(u"uniformizeaza"_s);
    uniform->setStyleSheet(u"background:#3F51B5;color:white;padding:5px 10px;border-radius:6px;"_s);
    uniform->setToolTip(u"Fă IDENTICE în toate cataloagele câmpurile care se repetă\n(ministerul, unitatea, directorul, "
                        u"secretarul…) — bifezi ce vrei,\npui valoarea pe moment, se aplică peste tot. Opțional."_s);
    connect(uniform, &QPushButton::clicked, this, [this] { _porneste(_uniformizeaza()); });
    bb->addWidget(uniform);
    auto *autoBtn = new QPushButton(kit::pictograma(u"auto_fix_high"_s, Qt::white, 18), u"Auto-completează din denumire"_s, banda);
    autoBtn->setObjectName(u"autoCompleteaza"_s);
    autoBtn->setEnabled(m_stare.nivelScriibil);
    connect(autoBtn, &QPushButton::clicked, this, [this] { _porneste(_auto()); });
    bb->addWidget(autoBtn);
    bb->addStretch();
    bl->addLayout(bb);
    l->addWidget(banda);
    if (!m_stare.nivelScriibil)
        l->addWidget(etichetaCo(u"⚠️ Coloana nivel_studiu nu există pe acest județ — funcția nu poate scrie."_s, pagina,
                              u"faraNivel"_s, u"color:#D32F2F;"_s));
    l->addWidget(_bandaBlocare(pagina));
    if (m_stare.loading) {
        auto *bara = new QProgressBar(pagina);
        bara->setObjectName(u"seIncarca"_s);
        bara->setRange(0, 0);
        l->addWidget(bara);
    } else if (m_stare.randuri.isEmpty()) {
        l->addWidget(etichetaCo(u"Nicio clasă pe anul selectat (verifică importul SIIIR)."_s, pagina, u"faraClase"_s));
    } else {
        for (const QJsonObject &r : std::as_const(m_stare.randuri))
            l->addWidget(_card(r, pagina));
    }
    l->addStretch();
}

QWidget *AnStudiuCataloageScreen::_bandaBlocare(QWidget *parent)
{
    int cuCatalog = 0;
    int blocate = 0;
    for (const QJsonObject &r : std::as_const(m_stare.randuri))
        if (co::areCatalog(r)) {
            ++cuCatalog;
            blocate += co::eBlocat(r) ? 1 : 0;
        }
    auto *banda = new QFrame(parent);
    banda->setObjectName(u"bandaBlocare"_s);
    banda->setProperty("blocate", blocate);
    banda->setStyleSheet(u"#bandaBlocare{background:%1;border-radius:8px;}"_s.arg(blocate > 0 ? u"#FBE9E7"_s : u"#F5F5F5"_s));
    auto *l = new QHBoxLayout(banda);
    auto *ic = new QLabel(banda);
    ic->setPixmap(kit::pixmapPictograma(blocate > 0 ? u"lock"_s : u"lock_open"_s,
                                        blocate > 0 ? QColor(0xD8, 0x43, 0x15) : QColor(0x42, 0x42, 0x42), 22));
    l->addWidget(ic);
    l->addWidget(m_stare.blocareDisponibila
                     ? etichetaCo(u"Editarea de către DIRIGINȚI (aplicația smartphone): "_s + QString::number(blocate) + u" din "_s
                                    + QString::number(cuCatalog)
                                    + u" cataloage sunt blocate — la cele blocate dirigintele doar vizualizează, editează "
                                      u"numai secretariatul. Bifa 🔒 de pe fiecare rând decide per clasă."_s,
                                banda, u"textBlocare"_s, u"color:#424242;"_s)
                     : etichetaCo(u"⚠️ Coloana editare_diriginte_blocata nu există pe acest județ — rulează "
                                u"catord_blocare_diriginte.sql."_s,
                                banda, u"textBlocare"_s, u"color:#D32F2F;"_s),
                 1);
    auto *bloc = new QPushButton(kit::pictograma(u"lock"_s, Qt::white, 18), u"Blochează toate"_s, banda);
    bloc->setObjectName(u"blocheazaToate"_s);
    bloc->setStyleSheet(u"background:#D84315;color:white;padding:5px 10px;border-radius:6px;"_s);
    bloc->setEnabled(m_stare.blocareDisponibila);
    connect(bloc, &QPushButton::clicked, this, [this] { _porneste(_blocareToate(true)); });
    auto *debloc = new QPushButton(kit::pictograma(u"lock_open"_s, Qt::white, 18), u"Deblochează toate"_s, banda);
    debloc->setObjectName(u"deblocheazaToate"_s);
    debloc->setEnabled(m_stare.blocareDisponibila);
    connect(debloc, &QPushButton::clicked, this, [this] { _porneste(_blocareToate(false)); });
    l->addWidget(bloc);
    l->addWidget(debloc);
    return banda;
}

QWidget *AnStudiuCataloageScreen::_card(const QJsonObject &rand, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardClasaAn"_s);
    const QString nume = co::text(rand, u"denumire_clasa"_s);
    if (!co::areCatalog(rand)) {
        card->setProperty("faraCatalog", true);
        card->setStyleSheet(u"#cardClasaAn{background:#FFF3E0;border-radius:10px;}"_s);
        auto *l = new QHBoxLayout(card);
        auto *ic = new QLabel(card);
        ic->setPixmap(kit::pixmapPictograma(u"menu_book"_s, QColor(0xEF, 0x6C, 0x00), 26));
        l->addWidget(ic);
        auto *t = new QVBoxLayout;
        t->addWidget(etichetaCo(nume, card, u"numeClasa"_s, u"font-weight:bold;"_s));
        const QString dir = co::text(rand, u"diriginte_nume"_s);
        t->addWidget(etichetaCo(u"FĂRĂ CATALOG · "_s + QString::number(co::ai(rand.value(u"nr_elevi"_s))) + u" elevi"_s
                                  + (dir.isEmpty() ? u" · fără diriginte asociat"_s : u" · diriginte: "_s + dir),
                              card, u"faraCatalog"_s, u"color:#E65100;font-size:12pt;font-weight:600;"_s));
        l->addLayout(t, 1);
        auto *gen = new QPushButton(u"Generează catalogul"_s, card);
        gen->setObjectName(u"genereaza"_s);
        gen->setStyleSheet(u"background:#EF6C00;color:white;padding:5px 10px;border-radius:6px;"_s);
        connect(gen, &QPushButton::clicked, this, [this, rand] { _porneste(_genereaza(rand)); });
        l->addWidget(gen);
        return card;
    }
    card->setStyleSheet(u"#cardClasaAn{background:white;border-radius:10px;}"_s);
    auto *l = new QHBoxLayout(card);
    auto *t = new QVBoxLayout;
    t->addWidget(etichetaCo(nume, card, u"numeClasa"_s, u"font-weight:bold;"_s));
    QString info = co::text(rand, u"nivel_inv"_s) + u"  ·  cod "_s + co::text(rand, u"cod_clasa_siiir"_s);
    if (const QString dir = co::text(rand, u"diriginte_nume"_s); !dir.isEmpty())
        info += u"  ·  dir. "_s + dir;
    t->addWidget(etichetaCo(info, card, u"infoClasa"_s, u"color:grey;font-size:11pt;"_s));
    if (const std::optional<QString> goale = co::textColoaneGoale(rand))
        t->addWidget(etichetaCo(u"⚠ "_s + *goale, card, u"coloaneGoale"_s, u"color:#D32F2F;font-weight:600;"_s));
    else if (co::ai(rand.value(u"nr_coloane_verif"_s)) > 0)
        t->addWidget(etichetaCo(u"✓ toate coloanele au note/absențe"_s, card, u"coloaneGoale"_s, u"color:#2E7D32;"_s));
    l->addLayout(t, 2);

    const std::optional<int> an = co::anAfisat(rand);
    const std::optional<int> sugerat = co::anSugerat(rand);
    auto *anBox = new QVBoxLayout;
    anBox->addWidget(new QLabel(u"An de studiu"_s, card));
    auto *combo = new QComboBox(card);
    combo->setObjectName(u"anStudiu"_s);
    for (const co::AnStudiu &a : co::aniStudiu())
        combo->addItem(a.eticheta, a.valoare);
    combo->setCurrentIndex(an ? combo->findData(*an) : -1);
    combo->setEnabled(m_stare.nivelScriibil);
    if (!an)
        combo->setStyleSheet(u"QComboBox{background:#FFF3E0;}"_s);
    connect(combo, &QComboBox::activated, this,
            [this, rand, combo](int i) { _porneste(_setNivel(rand, combo->itemData(i).toInt())); });
    anBox->addWidget(combo);
    if (!an && sugerat)
        anBox->addWidget(etichetaCo(u"Sugerat: "_s + *co::etichetaAn(sugerat), card, u"sugerat"_s, u"font-size:9pt;"_s));
    l->addLayout(anBox, 1);

    const bool complete = co::disciplineComplete(rand);
    auto *disc = new QHBoxLayout;
    auto *dic = new QLabel(card);
    dic->setPixmap(kit::pixmapPictograma(complete ? u"check_circle"_s : u"error"_s,
                                         complete ? kVerdeCo : kRosuCo, 18));
    disc->addWidget(dic);
    QLabel *dt = etichetaCo(co::textDiscipline(rand), card, u"indicatorDiscipline"_s,
                          complete ? u"color:#2E7D32;"_s : u"color:#D32F2F;"_s);
    dt->setProperty("complete", complete);
    disc->addWidget(dt);
    l->addLayout(disc);
    if (!an && sugerat && m_stare.nivelScriibil) {
        auto *pune = new QPushButton(u"Pune „"_s + *co::etichetaAn(sugerat) + u'"', card);
        pune->setObjectName(u"puneSugerat"_s);
        pune->setFlat(true);
        const int v = *sugerat;
        connect(pune, &QPushButton::clicked, this, [this, rand, v] { _porneste(_setNivel(rand, v)); });
        l->addWidget(pune);
    }
    const bool blocat = co::eBlocat(rand);
    auto *lacat = new QLabel(card);
    lacat->setPixmap(kit::pixmapPictograma(blocat ? u"lock"_s : u"lock_open"_s,
                                           blocat ? QColor(0xD8, 0x43, 0x15) : Qt::gray, 20));
    auto *comutator = new QCheckBox(card);
    comutator->setObjectName(u"blocare"_s);
    comutator->setChecked(blocat);
    comutator->setEnabled(m_stare.blocareDisponibila);
    const QString tip = blocat ? u"BLOCAT: dirigintele doar vizualizează catalogul în aplicația smartphone;\neditează numai "
                                 u"secretariatul. Apasă pentru a-i permite din nou editarea."_s
                               : u"Dirigintele poate edita catalogul din aplicația smartphone.\nApasă pentru a prelua "
                                 u"editarea (dirigintele doar vizualizează)."_s;
    lacat->setToolTip(tip);
    comutator->setToolTip(tip);
    connect(comutator, &QCheckBox::clicked, this, [this, rand](bool on) { _porneste(_setBlocare(rand, on)); });
    l->addWidget(lacat);
    l->addWidget(comutator);
    auto *edit = new QToolButton(card);
    edit->setObjectName(u"editeazaCatalog"_s);
    edit->setIcon(kit::pictograma(u"edit"_s, kIndigoCo, 20));
    edit->setToolTip(u"Editează catalogul (header + discipline)"_s);
    edit->setAutoRaise(true);
    const int id = co::ai(rand.value(u"id"_s));
    connect(edit, &QToolButton::clicked, this, [this, id, nume] { _porneste(_deschideEditor(id, nume)); });
    l->addWidget(edit);
    return card;
}

QCoro::Task<> AnStudiuCataloageScreen::_deschideEditor(int id, QString titlu)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    Router &router = routerProvider();
    const quint64 cheie = router.push(u"/catalog-editor"_s, QVariantMap{{u"id"_s, id}, {u"titlu"_s, titlu}});
    co_await router.resultOf(cheie);
    if (self)
        co_await _load();
}

QCoro::Task<> AnStudiuCataloageScreen::_setNivel(QJsonObject rand, int nivel)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    try {
        co_await ApiService::instance().catOrdineSetNivel(co::ai(rand.value(u"id"_s)), nivel);
    } catch (const std::exception &e) {
        if (self)
            _eroare(e);
        co_return;
    }
    if (!self)
        co_return;
    _msg({u"Salvat + propagat în discipline."_s, co::Mesaj::Ton::Verde});
    co_await _load();
}

QCoro::Task<> AnStudiuCataloageScreen::_setBlocare(QJsonObject rand, bool blocat)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    QJsonObject raspuns;
    try {
        raspuns = co_await ApiService::instance().catOrdineSetBlocare(co::ai(rand.value(u"id"_s)), blocat);
    } catch (const std::exception &e) {
        if (self) {
            _eroare(e);
            _deseneaza();   // the switch goes back to what the server holds
        }
        co_return;
    }
    if (!self)
        co_return;
    _msg(co::mesajBlocare(raspuns, blocat));
    co_await _load();
}

QCoro::Task<> AnStudiuCataloageScreen::_blocareToate(bool blocat)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    QString titlu = u"Diriginții pot edita din nou?"_s;
    QString text = u"Toate cataloagele anului redevin editabile de către diriginți din aplicația smartphone."_s;
    QString buton = u"Deblochează toate"_s;
    QColor culoareDa;
    if (blocat) {
        titlu = u"Diriginții doar vizualizează cataloagele?"_s;
        text = u"Toate cataloagele anului devin editabile DOAR de secretariat (din acest ecran). Diriginții le văd în "
               u"aplicația smartphone, dar orice salvare le e refuzată cu un mesaj. Pentru clasele fără catalog se creează "
               u"acum antetul, ca dirigintele să nu-l poată genera el."_s;
        buton = u"Blochează toate"_s;
        culoareDa = kPortocaliuAdancCo;
    }
    const bool da = co_await confirma(this, u"confirmaBlocareToate"_s, titlu, text, buton, culoareDa);
    if (!self || !da)
        co_return;
    try {
        const QJsonObject raspuns = co_await ApiService::instance().catOrdineBlocareToate(_idAn(), blocat);
        if (!self)
            co_return;
        _msg(co::mesajBlocareToate(raspuns, blocat));
    } catch (const std::exception &e) {
        if (self)
            _eroare(e);
        co_return;
    }
    if (self)
        co_await _load();
}

QCoro::Task<> AnStudiuCataloageScreen::_genereaza(QJsonObject rand)
{
    QPointer<AnStudiuCataloageScreen> self(this);
    const QString nume = co::text(rand, u"denumire_clasa"_s);
    const QString dir = co::text(rand, u"diriginte_nume"_s);
    const QString titlu = u"Generez catalogul pentru "_s + nume + u'?';
    QString text = u"Se creează antetul catalogului (precompletat din cataloagele existente ale unității"_s;
    if (!dir.isEmpty())
        text += u" + dirigintele "_s + dir;
    text += u"), apoi repartizezi profesorii pe coloane — exact ce ar fi făcut dirigintele."_s;
    const bool da = co_await confirma(this, u"confirmaGenerare"_s, titlu, text, u"Generează"_s);
    if (!self || !da)
        co_return;
    try {
        const QJsonObject raspuns =
            co_await ApiService::instance().catOrdineCreaza(_idAn(), co::ai(rand.value(u"cod_clasa_siiir"_s)));
        if (!self)
            co_return;
        _msg({co::ai(raspuns.value(u"existent"_s)) == 1 ? u"Catalogul exista deja — îl deschid."_s : u"Catalog generat."_s,
              co::Mesaj::Ton::Verde});
        const int id = co::ai(raspuns.value(u"id"_s));
        if (id >= 1) {
            co_await _deschideEditor(id, nume);   // reloads when the editor closes
            co_return;
        }
    } catch (const std::exception &e) {
        if (self)
            _eroare(e);
    }
    if (self)
        co_await _load();
}

QCoro::Task<> AnStudiuCataloageScreen::_auto()
{
    QPointer<AnStudiuCataloageScreen> self(this);
    const bool da = co_await confirma(
        this, u"confirmaAuto"_s, u"Auto-completează an de studiu?"_s,
        u"Pentru clasele fără an de studiu, îl deduce din denumire (PREGĂTITOARE → pregătitoare, „a V-a\" → clasa a V-a, "
        u"„XI\" → a XI-a…) și propagă în toate disciplinele. Clasele care au deja an de studiu doar se re-propagă (repară "
        u"clasa_fm gol lăsat de diriginte)."_s,
        u"Rulează"_s);
    if (!self || !da)
        co_return;
    try {
        const QJsonObject raspuns = co_await ApiService::instance().catOrdineAuto(_idAn());
        if (!self)
            co_return;
        _msg({co::mesajAuto(raspuns), co::Mesaj::Ton::Verde});
    } catch (const std::exception &e) {
        if (self)
            _eroare(e);
        co_return;
    }
    if (self)
        co_await _load();
}

QCoro::Task<> AnStudiuCataloageScreen::_uniformizeaza()
{
    QPointer<AnStudiuCataloageScreen> self(this);
    const int idAn = _idAn();
    QJsonObject survey;
    try {
        survey = co_await ApiService::instance().catOrdineAntetValori(idAn);
    } catch (const std::exception &e) {
        if (self)
            _eroare(e);
        co_return;
    }
    if (!self)
        co_return;
    const int nr = co::ai(survey.value(u"nr_cataloage"_s));
    if (nr == 0) {
        _msg({u"Nu există încă niciun catalog de uniformizat."_s, co::Mesaj::Ton::Portocaliu});
        co_return;
    }
    auto *d = new DialogUniformizare(survey.value(u"campuri"_s).toObject(), nr, this);
    QPointer<DialogUniformizare> dp(d);
    const int r = co_await kit::raspunsDialog(d);
    if (!self || !dp)
        co_return;
    const QJsonObject valori = r == QDialog::Accepted ? dp->valori() : QJsonObject{};
    dp->deleteLater();
    if (valori.isEmpty())
        co_return;
    try {
        const QJsonObject raspuns = co_await ApiService::instance().catOrdineAntetUniformizeaza(idAn, valori);
        if (!self)
            co_return;
        _msg({co::mesajUniformizare(raspuns, int(valori.size()), nr), co::Mesaj::Ton::Verde});
    } catch (const std::exception &e) {
        if (self)
            _eroare(e);
        co_return;
    }
    if (self)
        co_await _load();
}
