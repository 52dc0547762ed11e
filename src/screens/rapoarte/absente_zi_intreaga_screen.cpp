/*
 * Lists, class by class, the pupils absent for whole days in a period: a heading for each class, a
 * card for each pupil, a chip for each day. _load settles the period, asks the server and fills
 * m_stare; _arata redraws from it, and _buildLista turns the filtered classes into card groups.
 * Open folds are remembered in m_stare.deschise by class code, while the list speaks of group
 * indices; m_coduriAfisate translates between the two and is rebuilt with every list. The filters
 * work on the loaded reply, without a new request.
 */
#include "screens/rapoarte/absente_zi_intreaga_screen.h"

#include "core/api_service.h"
#include "core/ceas.h"
#include "foundation/json_util.h"
#include "core/sesiune/an_scolar_provider.h"
#include "widgets/bara_perioada.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"
#include "widgets/text_simplu.h"
#include "widgets/veridan_app_bar.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
namespace ar = absente_raport;

namespace {

const QColor kAlbastruZi(0x15, 0x65, 0xC0);
const QColor kRosuZi(0xD3, 0x2F, 0x2F);
const QColor kVerdeZi(0x43, 0xA0, 0x47);

// A count pill in its colour, on the colour at 12 %: the value over its label.
kit::InsignaCard pastilaZi(int valoare, const QString &eticheta, const QColor &culoare)
{
    QColor fond = culoare;
    fond.setAlphaF(0.12);
    return {QString::number(valoare) + u'\n' + eticheta, fond, culoare};
}

} // namespace

AbsenteZiIntreagaScreen::AbsenteZiIntreagaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"absenteZiIntreagaScreen"_s);
    const rapoarte_ecrane::CapRaport cap = rapoarte_ecrane::capRaport(
        this, u"Absenți ziua întreagă"_s, u"Perioada (gol = tot anul):"_s, [this] { kit::ruleazaFundal(_load()); });
    QVBoxLayout *radacina = cap.radacina;
    m_perioada = cap.perioada;

    m_filtre = rapoarte_ecrane::randFiltreAbsente(this, &m_stare.cautare, &m_stare.clasa, [this] { _arata(); });
    m_tip = new QComboBox(m_filtre.rand);
    m_tip->setObjectName(u"comboTip"_s);
    // The item data, not the label, goes into m_stare.tip and from there to the filter and the
    // export. The first entry's "toate" equals the state's default, so box and state agree from
    // the start.
    m_tip->addItem(u"Motivate și nemotivate"_s, u"toate"_s);
    m_tip->addItem(u"Doar nemotivate"_s, u"nemotivat"_s);
    m_tip->addItem(u"Doar motivate"_s, u"motivat"_s);
    connect(m_tip, &QComboBox::activated, this, [this](int index) {
        m_stare.tip = m_tip->itemData(index).toString();
        _arata();
    });
    m_filtre.layout->addWidget(m_tip);
    connect(rapoarte_ecrane::adaugaExport(m_filtre), &QPushButton::clicked, this,
            &AbsenteZiIntreagaScreen::_exportExcel);
    radacina->addWidget(m_filtre.rand);
    m_sumar = rapoarte_ecrane::etichetaSumar(this);
    radacina->addWidget(m_sumar);

    m_corp = rapoarte_ecrane::corpRaport(u"Alege perioada și apasă „Încarcă\"."_s, this);
    m_listaPagina = new QWidget(m_corp.stiva);
    auto *pagina = new QVBoxLayout(m_listaPagina);
    pagina->setContentsMargins(12, 4, 12, 12);
    pagina->setSpacing(8);
    m_gol = kit::textSimplu(u"Niciun elev nu a lipsit o zi întreagă în perioada aleasă."_s, m_listaPagina,
                            u"color:#757575;font-size:11pt;padding:24px;"_s);
    m_gol->setObjectName(u"gol"_s);
    m_gol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pagina->addWidget(m_gol, 1);
    // A class a heading that folds its pupils; a pupil's days are its card's lines.
    m_lista = new kit::ListaCarduri(m_listaPagina);
    m_lista->setObjectName(u"listaClase"_s);
    m_lista->setAccessibleName(u"Clase"_s);
    // Only a class with pupils folds; the list's fold of the others shows nothing under them.
    connect(m_lista, &kit::ListaCarduri::grupComutat, this, [this](int grup, bool desfasurat) {
        // The index refers to the list as last built. With the codes {"A", "", "B"}, group 2 is
        // class "B", while group 1 has no pupils and is ignored.
        if (grup < 0 || grup >= m_coduriAfisate.size() || m_coduriAfisate.at(grup).isEmpty())
            return;
        // Only the set changes here; no redraw is needed, as the list itself reported the fold.
        if (desfasurat)
            m_stare.deschise.insert(m_coduriAfisate.at(grup));
        else
            m_stare.deschise.remove(m_coduriAfisate.at(grup));
    });
    pagina->addWidget(m_lista, 1);
    pagina->addWidget(_buildFaraOrar(m_listaPagina));
    // _arata shows this page by its index, 3, so a page inserted before it would need that number
    // changed too.
    m_corp.stiva->addWidget(m_listaPagina);
    radacina->addWidget(m_corp.stiva, 1);
    // Must come last, as _arata uses the widgets made above.
    _arata();
}

AbsenteZiIntreagaScreen::~AbsenteZiIntreagaScreen() = default;

// Turns over the fold of one class, given by its code, in both the state and the list. A class
// that is not listed now, or is listed without pupils, is left alone.
void AbsenteZiIntreagaScreen::_comuta(const QString &cod)
{
    // The empty code is ruled out first: indexOf would otherwise find the empty entry of a class
    // without pupils and fold the wrong group.
    const int grup = cod.isEmpty() ? -1 : static_cast<int>(m_coduriAfisate.indexOf(cod));
    if (grup < 0)
        return;
    const bool deschis = !m_stare.deschise.contains(cod);
    if (deschis)
        m_stare.deschise.insert(cod);
    else
        m_stare.deschise.remove(cod);
    // Should the list answer with grupComutat, the handler repeats the same insert or remove,
    // which changes nothing in a set.
    m_lista->setDesfasurat(grup, deschis);
}

void AbsenteZiIntreagaScreen::_umpleClase()
{
    // Taken from the whole reply and not from _claseFiltrate, so that the other classes can still
    // be chosen after one was picked.
    QStringList clase;
    for (const QJsonObject &c : m_stare.clase)
        clase.append(json::text(c, u"clasa"));
    rapoarte_ecrane::umpleClase(m_filtre.clasa, clase, m_stare.clasa);
}

void AbsenteZiIntreagaScreen::_arata()
{
    m_perioada->setIncarcare(m_stare.loading);
    m_filtre.rand->setVisible(m_stare.loaded);
    m_sumar->setVisible(m_stare.loaded);
    // Set only by a reply, so there is no summary text before the first one. The totals are the
    // server's and ignore the filters; the dates are those really asked for, even when the bar's
    // fields were empty.
    if (m_stare.perioadaFolosita) {
        m_sumar->setText(QString::number(m_stare.totalElevi) + u" elevi au lipsit cel puțin o zi întreagă • "_s
                         + QString::number(m_stare.totalZile) + u" zile în total"_s + u" • perioada "_s
                         + ar::fmtRo(m_stare.perioadaFolosita->first) + u" – "_s
                         + ar::fmtRo(m_stare.perioadaFolosita->second));
    }
    // On true the redraw ends here, and the card list keeps its earlier content.
    if (m_corp.arata(m_stare.loading, m_stare.eroare, m_stare.loaded))
        return;
    _buildLista();
    m_corp.stiva->setCurrentIndex(3);
}

// Builds the groups, the indices of the open ones and m_coduriAfisate in one pass, so that a
// position means the same class in all three. It also decides between the empty message, the list
// and the card of classes without a timetable.
void AbsenteZiIntreagaScreen::_buildLista()
{
    const QList<QJsonObject> clase = _claseFiltrate();
    QList<kit::GrupCard> grupuri;
    QList<int> deschise;
    m_coduriAfisate.clear();
    bool cineva = false;
    for (const QJsonObject &c : clase) {
        const QList<QJsonObject> elevi = _eleviDin(c);
        cineva = cineva || !elevi.isEmpty();
        const QString cod = json::text(c, u"cod");
        // The size before the append below is the index this class is about to get: for the third
        // class it is 2. Moving this after the append would open the next group instead.
        if (!elevi.isEmpty() && m_stare.deschise.contains(cod))
            deschise.append(static_cast<int>(grupuri.size()));
        // A class without pupils still takes a place, with an empty code; skipping it would shift
        // the codes of the classes after it.
        m_coduriAfisate.append(elevi.isEmpty() ? QString() : cod);
        grupuri.append(_grupClasa(c, elevi));
    }
    // The empty message needs both: no pupil left by the filters and no class without a timetable.
    // If the filters leave nobody but two classes lack a timetable, the list and the card stay in
    // view.
    const bool gol = !cineva && m_stare.faraOrar.isEmpty();
    m_gol->setVisible(gol);
    m_lista->setVisible(!gol);
    m_faraOrar->setVisible(!gol && !m_stare.faraOrar.isEmpty());
    if (gol) {
        // With the list emptied, the old codes would no longer match any group, and _comuta could
        // still find them.
        m_coduriAfisate.clear();
        m_lista->setGrupuri({});
        return;
    }
    QStringList nume;
    for (const QJsonObject &c : m_stare.faraOrar)
        nume.append(json::text(c, u"clasa"));
    m_titluFaraOrar->setText(u"Clase fără orar încărcat ("_s + QString::number(m_stare.faraOrar.size()) + u')');
    m_claseFaraOrar->setText(nume.join(u" • "_s));
    // A new reply sets the folds anew: the list forgets the ones it kept by heading.
    if (m_folduriNoi) {
        // Lowered only when a list is really built: the early return above leaves the flag up for
        // the next build that has something to show.
        m_folduriNoi = false;
        m_lista->setGrupuri({});
    }
    m_lista->setGrupuri(std::move(grupuri), deschise);
    m_lista->arataRanduri();
}

// Makes the heading of one class and its pupils' cards. The pupils must be those that _eleviDin
// gave for this class, since the counts and the cards rely on their filtered days.
kit::GrupCard AbsenteZiIntreagaScreen::_grupClasa(const QJsonObject &clasa, const QList<QJsonObject> &elevi) const
{
    kit::GrupCard g;
    kit::RandCard &antet = g.antet;
    // A class without pupils is another heading to the list, so that its fold is never
    // taken for that of the class with pupils.
    antet.id = QString((elevi.isEmpty() ? u"gol:"_s : u"clasa:"_s) + json::text(clasa, u"cod"));
    antet.titlu = u"Clasa "_s + json::text(clasa, u"clasa");
    antet.titluBold = true;
    antet.pastile = true;
    if (elevi.isEmpty()) {
        antet.icon = u"check_circle"_s;
        antet.culoareIcon = kVerdeZi;
        antet.subtitlu = u"Niciun elev nu a lipsit o zi întreagă"_s;
        g.pliabil = false;
    } else {
        // The fold's own chevron is the class's icon.
        antet.sageataInIcon = true;
        antet.culoareIcon = kAlbastruZi;
        // Mixes two sources: the pupils and days are counted after the filters, nr_elevi is the
        // server's figure for the class. Three pupils with five days in a class of 28 read "3
        // elevi cu zile întregi lipsă din 28 • 5 zile".
        antet.subtitlu = QString::number(elevi.size()) + u" elevi cu zile întregi lipsă din "_s
            + QString::number(ar::numar(clasa, u"nr_elevi")) + u" • "_s + QString::number(ar::zileFiltrate(elevi))
            + u" zile"_s;
        // A count below 1 is left out rather than shown as zero days.
        if (const int zileCurs = ar::numar(clasa, u"zile_curs"); zileCurs >= 1)
            antet.subtitlu += u" • "_s + QString::number(zileCurs) + u" zile de curs în perioadă"_s;
        antet.insigne.append(pastilaZi(static_cast<int>(elevi.size()), u"elevi"_s, kAlbastruZi));
    }
    // Stands outside the branches on purpose of the count: it is the server's, so the pill also
    // appears on a class whose pupils were all filtered out.
    if (const int toata = ar::numar(clasa, u"nr_elevi_toata_perioada"); toata > 0)
        antet.insigne.append(pastilaZi(toata, u"toată perioada"_s, kRosuZi));
    g.randuri.reserve(elevi.size());
    for (const QJsonObject &elev : elevi)
        g.randuri.append(_randElev(clasa, elev));
    return g;
}

// A pupil's card: the name, its filtered days' count, then a chip per day in the day's colour,
// its absences of the hours and its state in the chip's tooltip.
kit::RandCard AbsenteZiIntreagaScreen::_randElev(const QJsonObject &clasa, const QJsonObject &elev)
{
    // The days come from the key _zile_filtrate, not from the full list; a pupil without that key
    // would get "0 zile" and no chips.
    const QJsonArray zile = elev.value(u"_zile_filtrate"_s).toArray();
    kit::RandCard r;
    // The name is part of the id, so two pupils of a class with an empty CNP still differ if their
    // names do.
    r.id = QString(json::text(clasa, u"cod") + u'/' + json::text(elev, u"cnp") + u'/' + json::text(elev, u"nume"));
    r.icon = u"person"_s;
    r.culoareIcon = QColor(0xFF757575);
    r.titlu = json::text(elev, u"nume");
    r.titluSemiBold = true;
    // One day reads "1 zi", any other count takes the plural, as in "3 zile".
    r.dreapta = QString::number(zile.size()) + (zile.size() == 1 ? u" zi"_s : u" zile"_s);
    r.culoareDreapta = QColor(0xFF616161);
    r.cautare = r.titlu;
    r.insigneInfasurate = true;
    for (const QJsonValue &v : zile) {
        const QJsonObject zi = v.toObject();
        const QString stare = json::text(zi, u"stare");
        // One colour per state serves the chip at three strengths: full for the text, 10 % for the
        // fill, 35 % for the border.
        const QColor culoare = ar::stareColor(stare);
        QColor fond = culoare;
        fond.setAlphaF(0.10F);
        QColor contur = culoare;
        contur.setAlphaF(0.35F);
        r.insigne.append({ar::ziRo(json::text(zi, u"data")), fond, culoare, contur,
                          json::text(zi, u"absente") + u" absențe din "_s + json::text(zi, u"ore") + u" ore — "_s
                              + ar::stareText(stare)});
    }
    return r;
}

// Builds the card once, hidden and with two empty labels; _buildLista later fills in the number
// and names of the classes and decides whether it shows.
QWidget *AbsenteZiIntreagaScreen::_buildFaraOrar(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardFaraOrar"_s);
    kit::suprafata(card, kit::Suprafata::avertisment);
    auto *l = new QHBoxLayout(card);
    l->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(card);
    icon->setPixmap(kit::pixmapPictograma(u"info"_s, QColor(0xFF, 0x8F, 0x00), 24));
    l->addWidget(icon, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    m_titluFaraOrar = kit::textSimplu(QString(), card, u"color:#E65100;font-weight:bold;font-size:11pt;"_s);
    texte->addWidget(m_titluFaraOrar);
    texte->addWidget(
        kit::textSimplu(u"Pentru aceste clase nu se poate ști câte ore are ziua, deci nu apar în raport. Se rezolvă "
                        u"încărcând orarul clasei în condică."_s,
                        card, u"font-size:10pt;"_s));
    m_claseFaraOrar = kit::textSimplu(QString(), card, u"font-weight:600;"_s);
    m_claseFaraOrar->setObjectName(u"claseFaraOrar"_s);
    texte->addWidget(m_claseFaraOrar);
    l->addLayout(texte, 1);
    m_faraOrar = card;
    card->hide();
    return card;
}

// Gives the first and last day to use for a school year when the bar leaves an end empty. The
// module periods of the year's first class go to ar::limiteAn together with the year and today's
// date, and the result is kept by year id.
QCoro::Task<std::pair<QDate, QDate>> AbsenteZiIntreagaScreen::_limiteAn(int idAnScolar, int an, int idUnitate,
                                                                       int idJudet)
{
    // A second load for the same year is answered from here, without the two requests below.
    if (m_stare.limiteAni.contains(idAnScolar))
        co_return m_stare.limiteAni.value(idAnScolar);
    QPointer<AbsenteZiIntreagaScreen> self(this);
    QList<QJsonObject> module;
    // Any failure leaves the year's own bounds.
    try {
        const QJsonArray clase = co_await ApiService::instance().getClase(idAnScolar);
        // One class stands for the whole year. With no classes, or no id on the first, the second
        // request is skipped and module stays empty.
        const QString id = clase.isEmpty() ? QString() : json::text(clase.first().toObject(), u"id_clasa_siiir");
        if (!id.isEmpty())
            module = co_await ApiService::instance().getModulePerioade(idAnScolar, id, idJudet, idUnitate);
    } catch (const std::exception &) {
        module.clear();
    }
    const std::pair<QDate, QDate> limite = ar::limiteAn(an, module, ceas::azi());
    // The screen may have been closed during the requests, and the cache belongs to it; the bounds
    // themselves are returned either way.
    if (self)
        m_stare.limiteAni.insert(idAnScolar, limite);
    co_return limite;
}

QCoro::Task<> AbsenteZiIntreagaScreen::_load()
{
    QPointer<AbsenteZiIntreagaScreen> self(this);
    // Copied before any wait, so the bounds and the report are asked for the same year even if the
    // selection changes meanwhile.
    const AnScolarState an = anScolarProvider().state();
    const std::optional<QDate> deLa = m_perioada->deLa();
    const std::optional<QDate> panaLa = m_perioada->panaLa();
    // Written by the request and read by the reply handler; shared ownership keeps it alive for
    // both across the waits.
    auto perioada = std::make_shared<std::pair<QDate, QDate>>();
    auto sarcina = rapoarte_ecrane::incarcaRaport(
        this, {&m_stare.loading, &m_stare.loaded, &m_stare.eroare}, [this] { _arata(); },
        [self, an, deLa, panaLa, perioada](UserSession sesiune) -> QCoro::Task<QJsonObject> {
            // Needed only when an end is missing. With just a start chosen, that start is kept and
            // only the end comes from the year's bounds; with both chosen, _limiteAn is not
            // called.
            std::pair<QDate, QDate> implicite;
            if (!deLa || !panaLa)
                implicite = co_await self->_limiteAn(an.idSelectat, an.anSelectat, sesiune.idUnitate, sesiune.idJudet);
            *perioada = {deLa.value_or(implicite.first), panaLa.value_or(implicite.second)};
            // The screen can vanish while the bounds are fetched; the report is then not
            // requested.
            if (!self)
                co_return {};
            co_return co_await ApiService::instance().getAbsenteZiIntreaga(ar::fmtIso(perioada->first),
                                                                           ar::fmtIso(perioada->second), an.idSelectat,
                                                                           sesiune.idJudet, sesiune.idUnitate);
        },
        [this, perioada](const QJsonObject &raspuns) {
            m_stare.clase = ar::lista(raspuns, u"clase");
            m_stare.faraOrar = ar::lista(raspuns, u"fara_orar");
            const QJsonObject totaluri = raspuns.value(u"totaluri"_s).toObject();
            m_stare.totalElevi = ar::numar(totaluri, u"elevi");
            m_stare.totalZile = ar::numar(totaluri, u"zile");
            // The period that was sent, not the bar's present dates, which may have changed during
            // the wait.
            m_stare.perioadaFolosita = *perioada;
            // Worked out from the classes just stored, so it has to follow them. It replaces the
            // whole set: folds made by hand do not outlive a new reply.
            m_stare.deschise = ar::claseDeschise(m_stare.clase, m_stare.cautare, m_stare.tip);
            m_folduriNoi = true;
            _umpleClase();
        });
    co_await std::move(sarcina);
}

void AbsenteZiIntreagaScreen::_exportExcel()
{
    const QList<QJsonObject> clase = _claseFiltrate();
    // Becomes true once some listed class has a pupil under the present filters; its opposite
    // tells the export that there is nothing to write.
    bool cineva = false;
    for (const QJsonObject &c : clase)
        cineva = cineva || !_eleviDin(c).isEmpty();
    rapoarte_ecrane::exportaAbsente(
        this, !cineva,
        [this, &clase] {
            // exportZi fills this in while it makes the workbook, so it must run before the text
            // with the number of days is composed.
            int zile = 0;
            QByteArray bytes = ar::exportZi(clase, m_stare.cautare, m_stare.tip, &zile);
            return rapoarte_ecrane::ExportAbsente{std::move(bytes), QString::number(zile) + u" zile"_s};
        },
        [] { return ar::numeFisierZi(anScolarProvider().state().idSelectat, ceas::acum()); }, deschizator);
}
