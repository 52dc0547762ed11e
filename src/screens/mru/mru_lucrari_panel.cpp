/*
 * Shows a school year's works as a list on the left and the chosen work's detail on the right, and
 * holds the dialog that creates a work or copies one. What the panel draws comes from m_stare:
 * _incarca fetches the list into it, then _redeseneaza picks the page to show and passes on to
 * _randuri for the cards and _dreapta for the detail. The detail answers through callbacks that
 * change m_stare and start a new load. Choosing, creating or duplicating a work first awaits
 * poatePleca, so unsaved columns are asked about before the detail is replaced. Coroutines hold
 * their widget weakly and test it after each wait, because it can be destroyed meanwhile.
 */
#include "screens/mru/mru_lucrari_panel.h"

#include "core/curriculum/alegere_an.h"

#include "core/api_service.h"
#include "core/app_theme.h"
#include "core/curriculum/alegere_an.h"
#include "core/lucrari/lucrari_texte.h"
#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "screens/mru/mru_lucrari_detaliu.h"
#include "screens/mru/mru_lucrari_ui.h"
#include "screens/mru/mru_ui.h"
#include "widgets/card_clic.h"
#include "widgets/confirma_actiune.h"
#include "widgets/garda_modificari.h"
#include "widgets/inel_progres.h"
#include "widgets/lista_carduri.h"
#include "widgets/nota_info.h"
#include "widgets/pagini_stare.h"
#include "widgets/pictograme.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/regula_dialog.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/subsol_dialog.h"
#include "widgets/tema.h"
#include "widgets/text_eroare.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace lucrari;

namespace {

// What the new-work dialog created, once it closes; the dialog goes after.
QCoro::Task<std::optional<LucrareNouaDialog::Rezultat>> lucrareCreata(LucrareNouaDialog *dialog)
{
    // The dialog is a child of the panel, so closing the panel during the wait destroys it too.
    // The weak pointer turns that case into an empty result instead of a read from a dead object.
    QPointer<LucrareNouaDialog> d(dialog);
    co_await kit::raspunsDialog(dialog);
    const std::optional<LucrareNouaDialog::Rezultat> r = d ? d->rezultat() : std::nullopt;
    // Deletion is deferred because the answer can arrive while the dialog's own accept() is still
    // running further up the stack.
    if (d)
        d->deleteLater();
    co_return r;
}

QProgressBar *linieProgresPanel(QWidget *parinte)
{
    auto *p = new QProgressBar(parinte);
    // An equal minimum and maximum of 0 puts a QProgressBar in its busy state, moving without a
    // percentage. Callers just show or hide it.
    p->setRange(0, 0);
    p->setTextVisible(false);
    p->setFixedHeight(2);
    return p;
}

} // namespace

MruLucrariPanel::Intrari MruLucrariPanel::intrariAn(const AlegereAn &an, QObject *ecran,
                                                   std::function<void(int idAn, int idLucrare)> deschideInAltAn)
{
    Intrari in;
    // With no year chosen the id becomes 0, so idAn holds a number in every case.
    in.idAn = an.idAles().value_or(0);
    in.anEticheta = an._anEticheta();
    in.doarCitire = an._anterior();
    in.idAnCurent = an.ani().idCurent();
    in.anCurentEticheta = an.ani().etichetaCurent();
    in.idLucrareInitiala = an.lucrareInitiala();
    // The screen is held weakly and tested twice, when the panel asks and again when the queued
    // call runs, since it can be destroyed between the two.
    in.deschideInAltAn = [p = QPointer<QObject>(ecran), deschideInAltAn](int idAn, int idLucrare) {
        if (!p)
            return;
        // The panel that asked is still on the stack of its own call.
        QMetaObject::invokeMethod(p, [p, deschideInAltAn, idAn, idLucrare] {
            if (p)
                deschideInAltAn(idAn, idLucrare);
        }, Qt::QueuedConnection);
    };
    return in;
}

MruLucrariPanel::MruLucrariPanel(Intrari intrari, QWidget *parent) : QWidget(parent), m_intrari(std::move(intrari))
{
    setObjectName(u"mruLucrariPanel"_s);
    auto *radacina = new QVBoxLayout(this);
    radacina->setContentsMargins(0, 0, 0, 0);

    m_incarcare = kit::paginaIncarcare(this);
    radacina->addWidget(m_incarcare);

    // A retry passes no id, so _incarca keeps whatever selection m_stare already has.
    m_eroare = mru_lucrari::paginaEroareLucrari(this, {}, [this] {
        kit::ruleazaFundal(_incarca(std::nullopt));
    });
    // The label is looked up by object name, so this name must stay the same as the one given in
    // paginaEroareLucrari. _redeseneaza uses the pointer without a null test.
    m_textEroare = m_eroare->findChild<QLabel *>(u"eroareLucrari"_s);
    radacina->addWidget(m_eroare);

    m_continut = new QWidget(this);
    auto *h = new QHBoxLayout(m_continut);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto *stanga = new QWidget(m_continut);
    stanga->setFixedWidth(350);
    auto *ls = new QVBoxLayout(stanga);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->setSpacing(0);
    auto *antet = new QFrame(stanga);
    antet->setObjectName(u"antetLucrari"_s);
    kit::suprafataCuMargine(antet, QColor(0xF5, 0xF5, 0xF5), QColor(0xF5, 0xF5, 0xF5), 0);
    auto *la = new QHBoxLayout(antet);
    auto *ic = new QLabel(antet);
    ic->setPixmap(kit::pixmapPictograma(u"assignment"_s, AppTheme::primary, 22));
    la->addWidget(ic);
    auto *titlu = new QLabel(u"Lucrările mele — "_s + m_intrari.anEticheta, antet);
    titlu->setObjectName(u"titluLucrari"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-weight:bold;"_s);
    titlu->setWordWrap(true);
    la->addWidget(titlu, 1);
    // A read-only year gets no button for a new work. _dreapta words its empty-list message to
    // match.
    if (!m_intrari.doarCitire) {
        auto *nou = mru_lucrari::butonPlin(u"Lucrare nouă"_s, u"add"_s, AppTheme::primary, antet);
        nou->setObjectName(u"lucrareNoua"_s);
        connect(nou, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_lucrareNoua()); });
        la->addWidget(nou);
    }
    ls->addWidget(antet);
    // Created without text: _redeseneaza writes it with the current count, and hides the note when
    // there is nothing to archive.
    m_arhivare = kit::notaInfo({}, stanga, QColor(0xF3, 0xE5, 0xF5), kMov, u"notaArhivare"_s, {}, u"inventory_2"_s);
    m_textArhivare = m_arhivare->findChild<QLabel *>(u"text"_s);
    auto *locArhivare = new QVBoxLayout;
    locArhivare->setContentsMargins(6, 6, 6, 6);
    locArhivare->addWidget(m_arhivare);
    ls->addLayout(locArhivare);
    m_cauta = new QLineEdit(stanga);
    m_cauta->setObjectName(u"cautaLucrarea"_s);
    m_cauta->setPlaceholderText(u"Caută lucrarea"_s);
    m_cauta->addAction(kit::pictograma(u"search"_s, QColor(0x75, 0x75, 0x75), 18), QLineEdit::LeadingPosition);
    // Search works on the list already in memory and rebuilds the cards alone. The detail on the
    // right stays open even when its work no longer matches the text.
    connect(m_cauta, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_stare.cautare = t;
        _randuri();
    });
    ls->addWidget(m_cauta);
    m_linie = linieProgresPanel(stanga);
    ls->addWidget(m_linie);
    m_lista = new kit::ListaCarduri(stanga);
    m_lista->setObjectName(u"listaLucrari"_s);
    m_lista->setAccessibleName(u"Lucrări"_s);
    // Opening the card of the work already shown does nothing, so the user isn't asked about
    // unsaved columns for a choice that changes nothing.
    connect(m_lista, &kit::ListaCarduri::deschide, this, [this](int rand) {
        const int id = m_lista->model()->rand(rand).id.toInt();
        if (id != m_stare.selectat)
            kit::ruleazaFundal(_alege(id));
    });
    // The cards inset as the note above them is, not flush with the column's edge.
    auto *locLista = new QHBoxLayout;
    locLista->setContentsMargins(6, 0, 6, 0);
    locLista->addWidget(m_lista);
    ls->addLayout(locLista, 1);
    h->addWidget(stanga);
    auto *sep = new QFrame(m_continut);
    sep->setFrameShape(QFrame::VLine);
    kit::ton(sep, kit::Ton::linie);
    h->addWidget(sep);
    auto *dreapta = new QWidget(m_continut);
    m_dreaptaLayout = new QVBoxLayout(dreapta);
    m_dreaptaLayout->setContentsMargins(0, 0, 0, 0);
    m_mesajDreapta = new QLabel(dreapta);
    m_mesajDreapta->setObjectName(u"mesajDreapta"_s);
    m_mesajDreapta->setTextFormat(Qt::PlainText);
    m_mesajDreapta->setAlignment(Qt::AlignCenter);
    kit::ton(m_mesajDreapta, kit::Ton::secundar);
    m_dreaptaLayout->addWidget(m_mesajDreapta);
    h->addWidget(dreapta, 1);
    radacina->addWidget(m_continut);
    QPointer<MruLucrariPanel> self(this);
    // The guard reads the flag that the detail sets through setMurdar, and asks its question
    // through _intrebareColoane. If the panel is gone there is nothing left to lose, so the answer
    // is yes.
    m_gardaColoane = new kit::GardaModificari(this, [self] { return self && self->m_stare.murdar; });
    m_gardaColoane->setIntrebare([self]() -> QCoro::Task<bool> {
        if (!self)
            co_return true;
        co_return co_await self->_intrebareColoane();
    });
    // Must come last: it uses the pages, labels, search box and list created above.
    _redeseneaza();
}

MruLucrariPanel::~MruLucrariPanel() = default;

// The first load waits for the first showing, so a panel that is built but not shown sends no
// request. The flag is cleared in the same step, and later showings keep the list they have.
void MruLucrariPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_primaAfisare, false))
        kit::ruleazaFundal(_incarca(m_intrari.idLucrareInitiala));
}

LucrareDetaliu *MruLucrariPanel::detaliu() const
{
    return m_detaliu;
}

// Loads the list and redraws twice, once for the waiting state and once for the result. A given id
// becomes the selection when the reply arrives; without one the current selection stays if its
// work is still in the list.
QCoro::Task<> MruLucrariPanel::_incarca(std::optional<int> selecteaza)
{
    QPointer<MruLucrariPanel> self(this);
    // Each load takes the next number and compares it after the wait. If load 1 is still out when
    // load 2 starts, m_cerere is 2, so reply 1 is dropped whether it succeeded or failed, and
    // m_stare.incarca stays true until load 2 ends.
    const int cerere = ++m_cerere;
    m_stare.incarca = true;
    m_stare.eroare.clear();
    _redeseneaza();
    try {
        const QJsonObject data = co_await ApiService::instance().mruLucrari(m_intrari.idAn);
        // A newer load wins: an older reply must not put back a list that a change replaced.
        if (!self || cerere != m_cerere)
            co_return;
        QList<QJsonObject> lucrari;
        for (const QJsonValue &v : data.value(u"lucrari"_s).toArray())
            lucrari.append(v.toObject());
        m_stare.lucrari = lucrari;
        m_stare.totalUnitati = intLucrare(data.value(u"total_unitati"_s));
        // The selection is set after the new list is in place, because a work just created is
        // missing from the old one. The check below then drops a selection whose work the server
        // no longer returns.
        if (selecteaza)
            m_stare.selectat = selecteaza;
        if (!_selectata())
            m_stare.selectat.reset();
        m_stare.incarca = false;
        _redeseneaza();
    } catch (const std::exception &e) {
        if (!self || cerere != m_cerere)
            co_return;
        m_stare.incarca = false;
        // The list is left as it was, so a failed reload doesn't empty the panel.
        m_stare.eroare = mru_lucrari::_mesaj(e);
        _redeseneaza();
    }
}

// Finds the chosen record by id in the current list, and gives nothing when there is no selection
// or the work is gone. It returns a copy, which stays usable when a later load replaces the list.
std::optional<QJsonObject> MruLucrariPanel::_selectata() const
{
    if (!m_stare.selectat)
        return std::nullopt;
    for (const QJsonObject &l : m_stare.lucrari)
        if (intLucrare(l.value(u"id_lucrari0"_s)) == *m_stare.selectat)
            return l;
    return std::nullopt;
}

// _alege, _lucrareNoua and _duplica await this before they do anything else, and stop when the
// answer is false.
QCoro::Task<bool> MruLucrariPanel::poatePleca()
{
    co_return co_await kit::intreabaPlecareDin(this);
}

QCoro::Task<bool> MruLucrariPanel::_intrebareColoane()
{
    // With nothing unsaved the answer is yes at once, and no dialog appears.
    if (!m_stare.murdar)
        co_return true;
    QPointer<MruLucrariPanel> self(this);
    const QString intrebareTitlu = u"Coloane nesalvate"_s;
    const QString intrebareText = u"Ați modificat coloanele lucrării, dar nu le-ați salvat. Renunțați la aceste modificări?"_s;
    const QString intrebareButon = u"Renunț la modificări"_s;
    const bool da = co_await kit::confirmaActiune(this, intrebareTitlu, intrebareText, intrebareButon, true);
    if (!self)
        co_return false;
    // Giving up the edits clears the flag here, so the same edits don't raise the question again.
    if (da)
        m_stare.murdar = false;
    co_return da;
}

QCoro::Task<> MruLucrariPanel::_alege(int id)
{
    if (m_stare.selectat == id)
        co_return;
    QPointer<MruLucrariPanel> self(this);
    const bool poate = co_await poatePleca();
    if (!self)
        co_return;
    if (!poate) {
        // The list's row goes back to the work the detail still shows.
        _randuri();
        co_return;
    }
    // The tab is set before the redraw because _dreapta reads it while building the new detail. A
    // newly chosen work opens on its first tab, not on the one last used for another work.
    m_stare.selectat = id;
    m_stare.tabUrmator = 0;
    _redeseneaza();
}

QCoro::Task<> MruLucrariPanel::_lucrareNoua()
{
    QPointer<MruLucrariPanel> self(this);
    const bool poate = co_await poatePleca();
    if (!self || !poate)
        co_return;
    auto *dialog = new LucrareNouaDialog(m_intrari.idAn, m_intrari.anEticheta, std::nullopt, true, this);
    const std::optional<LucrareNouaDialog::Rezultat> r = co_await lucrareCreata(dialog);
    // A cancelled dialog gives no result. That case and an id of 0 or less leave the list and
    // selection untouched.
    if (!self || !r || r->idLucrare <= 0)
        co_return;
    ++m_stare.generatie;
    // The detail opens on the columns tab, as defining them is the next step for a new work.
    m_stare.tabUrmator = LucrareDetaliu::TabColoaneIdx;
    const std::optional<int> noua = r->idLucrare;
    co_await _incarca(noua);
}

// Copies the chosen work into the current school year, or into this panel's year when the current
// one isn't known. With the panel on year 7 and current year 9 the target is 9 and the copy opens
// elsewhere; with no current year the target is 7 and the copy opens here.
QCoro::Task<> MruLucrariPanel::_duplica()
{
    QPointer<MruLucrariPanel> self(this);
    const bool poate = co_await poatePleca();
    // The record is read after the question, since the list can change while the user decides. The
    // panel is tested first because _selectata reads its members.
    const std::optional<QJsonObject> sursa = self ? _selectata() : std::nullopt;
    if (!self || !poate || !sursa)
        co_return;
    const int tinta = m_intrari.idAnCurent.value_or(m_intrari.idAn);
    const QString eticheta = m_intrari.idAnCurent && !m_intrari.anCurentEticheta.isEmpty()
                                 ? m_intrari.anCurentEticheta
                                 : m_intrari.anEticheta;
    const bool acelasiAn = tinta == m_intrari.idAn;
    auto *dialog = new LucrareNouaDialog(tinta, eticheta, sursa, acelasiAn, this);
    const std::optional<LucrareNouaDialog::Rezultat> r = co_await lucrareCreata(dialog);
    if (!self || !r || r->idLucrare <= 0)
        co_return;
    // This panel loads a single year, so a copy made in another year wouldn't be in its list. The
    // id is handed to the callback and nothing is reloaded here.
    if (!acelasiAn) {
        if (m_intrari.deschideInAltAn)
            m_intrari.deschideInAltAn(tinta, r->idLucrare);
        co_return;
    }
    ++m_stare.generatie;
    m_stare.tabUrmator = LucrareDetaliu::TabLucrare;
    const std::optional<int> noua = r->idLucrare;
    co_await _incarca(noua);
}

// Shows exactly one of three pages: loading, error or content. The first two need an empty list,
// so a reload with works on screen keeps the content visible and shows just the thin progress
// line.
void MruLucrariPanel::_redeseneaza()
{
    const bool gol = m_stare.lucrari.isEmpty();
    const bool doarIncarcare = m_stare.incarca && gol && m_stare.eroare.isEmpty();
    const bool doarEroare = !m_stare.eroare.isEmpty() && gol;
    m_incarcare->setVisible(doarIncarcare);
    m_eroare->setVisible(!doarIncarcare && doarEroare);
    m_textEroare->setText(m_stare.eroare);
    m_continut->setVisible(!doarIncarcare && !doarEroare);
    // The list and detail are hidden in these two states, so they are not rebuilt.
    if (doarIncarcare || doarEroare)
        return;
    // Counts over the whole list, not over the searched part, so the note doesn't change while the
    // user types.
    const auto deArhivat = std::count_if(m_stare.lucrari.cbegin(), m_stare.lucrari.cend(), _deArhivat);
    m_arhivare->setVisible(deArhivat > 0);
    m_textArhivare->setText(
        u"Arhivați lucrările încheiate: serverul răspunde mai repede, iar datele trimise de unități rămân păstrate "
        "într-un fișier Excel (arhivă) pe care îl descărcați oricând — cu aceleași informații. Lucrări blocate, încă "
        "nearhivate: "_s
        + QString::number(deArhivat) + u" (fila „Lucrarea” → „Arhivează lucrarea”)."_s);
    // The search box appears from the seventh work on; with six it is hidden.
    m_cauta->setVisible(m_stare.lucrari.size() > 6);
    m_linie->setVisible(m_stare.incarca);
    _randuri();
    _dreapta();
}

// Rebuilds the cards from the filtered list. It changes neither the selection nor the detail, so
// it can run on every keystroke and after a refused change of work.
void MruLucrariPanel::_randuri()
{
    QList<kit::RandCard> randuri;
    // Position of the chosen work among the filtered cards, not in the full list. It stays -1 when
    // the search hides that work, and then the current row isn't set.
    int ales = -1;
    for (const QJsonObject &l : filtreazaLucrari(m_stare.lucrari, m_stare.cautare)) {
        const int id = intLucrare(l.value(u"id_lucrari0"_s));
        if (m_stare.selectat == id)
            ales = static_cast<int>(randuri.size());
        const lucrari::StareLucrare stare = _stare(l);
        QColor fond = stare.culoare;
        // The state's colour is used three ways: at about 12 % (31 of 255) as the badge's fill, at
        // about half (128) as its outline, and in full for its text.
        fond.setAlpha(31);
        kit::RandCard c;
        c.id = id;
        c.titlu = json::textForm(l.value(u"lucrare"_s));
        c.titluBold = m_stare.selectat == id;
        c.randuriTitlu = 3;
        if (m_stare.selectat == id) {
            // The primary blue at 10 % over white, with its bar on the left edge.
            const QColor albastru = AppTheme::primary;
            // The mix is computed per channel into an opaque colour. A channel of 105 gives 229.5
            // + 10.5 = 240, and one of 255 stays 255.
            c.fond = QColor(qRound(255 * 0.9 + albastru.red() * 0.1), qRound(255 * 0.9 + albastru.green() * 0.1),
                            qRound(255 * 0.9 + albastru.blue() * 0.1));
            c.fondAles = true;
            c.bara = albastru;
            c.latimeBara = 4;
        }
        // A work visible to the units shows its progress, such as "12 / 40 unități". One still
        // hidden from them shows how many columns it has, such as "5 coloane".
        c.subtitlu = esteUnu(l.value(u"vizibil"_s))
                         ? QString(json::textForm(l.value(u"completat"_s)) + u" / "_s
                                   + QString::number(m_stare.totalUnitati) + u" unități"_s)
                         : QString(json::textForm(l.value(u"nr_coloane"_s)) + u" coloane"_s);
        QColor margine = stare.culoare;
        margine.setAlpha(128);
        // Wrapping badges carry an icon; one badge never wraps.
        c.insigne.append({.text = stare.eticheta, .fond = fond, .culoare = stare.culoare, .contur = margine,
                          .icon = stare.pictograma});
        c.insigneInfasurate = true;
        c.marimeInsigne = 10.5;
        // A work without its own date shows the date it was created.
        const QJsonValue data = json::isAbsent(l.value(u"data"_s)) ? l.value(u"creata"_s) : l.value(u"data"_s);
        c.dreapta = _dataOra(data, false);
        c.culoareDreapta = QColor(0x75, 0x75, 0x75);
        randuri.append(std::move(c));
    }
    m_lista->setRanduri(std::move(randuri));
    m_lista->arataRanduri();
    // Runs after the new cards are in place, because the index refers to them. A row that is
    // already current isn't set again.
    if (ales >= 0 && m_lista->randCurent() != ales)
        m_lista->setRandCurent(ales);
}

// Brings the right side in line with the selection: a message when no work is chosen, a refresh in
// place when the same detail can stay, or a new detail otherwise.
void MruLucrariPanel::_dreapta()
{
    const std::optional<QJsonObject> lucrare = _selectata();
    if (!lucrare) {
        // Hidden at once but deleted later, because the request can come from the detail itself:
        // its lucrareStearsa callback leads here while the detail's code is still running.
        if (m_detaliu) {
            m_detaliu->hide();
            m_detaliu->deleteLater();
        }
        // m_detaliu is not reset here, so an empty key is what prevents the discarded detail from
        // being reused if the same work is chosen again.
        m_cheieDetaliu.clear();
        m_mesajDreapta->show();
        if (!m_stare.lucrari.isEmpty())
            m_mesajDreapta->setText(u"Alegeți o lucrare din listă."_s);
        else if (m_intrari.doarCitire)
            m_mesajDreapta->setText(u"Nu aveți lucrări în anul școlar "_s + m_intrari.anEticheta + u"."_s);
        else
            m_mesajDreapta->setText(u"Nu aveți încă lucrări în anul școlar "_s + m_intrari.anEticheta
                                    + u".\nApăsați „Lucrare nouă”."_s);
        return;
    }
    m_mesajDreapta->hide();
    // The key joins the work's id and the generation, for example "42-3". A plain reload keeps the
    // key, and so the detail with its tabs and edits; raising the generation gives "42-4" and
    // forces a new one for the same work.
    const QString cheie = QString::number(*m_stare.selectat) + u'-' + QString::number(m_stare.generatie);
    if (m_detaliu && cheie == m_cheieDetaliu) {
        m_detaliu->actualizeaza(*lucrare, m_stare.totalUnitati);
        return;
    }
    if (m_detaliu) {
        m_detaliu->hide();
        m_detaliu->deleteLater();
    }
    // A new detail has no unsaved columns: the guard asked before the old one went.
    m_stare.murdar = false;
    ActiuniDetaliu actiuni;
    // Remembers the open tab, so a detail rebuilt for the same work returns to it.
    actiuni.tabAratat = [this](int tab) { m_stare.tabUrmator = tab; };
    // With reface set the reload ends in a new detail; without it the existing one is given the
    // fresh record.
    actiuni.lucrareSchimbata = [this](bool reface) {
        if (reface)
            ++m_stare.generatie;
        kit::ruleazaFundal(_incarca(std::nullopt));
    };
    // The selection is cleared and redrawn before the reload, so the deleted work's detail
    // disappears without waiting for the server.
    actiuni.lucrareStearsa = [this] {
        m_stare.selectat.reset();
        _redeseneaza();
        kit::ruleazaFundal(_incarca(std::nullopt));
    };
    actiuni.setMurdar = [this](bool m) {
        m_stare.murdar = m;
        // New edits count again after ones given up on an earlier question.
        if (m)
            m_gardaColoane->marcheazaSalvat();
    };
    actiuni.murdar = [this] { return m_stare.murdar; };
    actiuni.duplica = [this] { kit::ruleazaFundal(_duplica()); };
    m_cheieDetaliu = cheie;
    m_detaliu = new LucrareDetaliu(*lucrare, m_stare.totalUnitati, m_stare.tabUrmator, std::move(actiuni),
                                   m_dreaptaLayout->parentWidget());
    m_dreaptaLayout->addWidget(m_detaliu, 1);
    m_detaliu->show();
}

// ---- the new-work dialog

LucrareNouaDialog::LucrareNouaDialog(int idAn, const QString &anEticheta, std::optional<QJsonObject> sursa,
                                     bool inAcelasiAn, QWidget *parent)
    : QDialog(parent), m_idAn(idAn), m_sursa(std::move(sursa))
{
    setObjectName(u"lucrareNouaDialog"_s);
    setModal(true);
    // A source record turns the dialog into a copy: it changes the title and the button, adds the
    // explanation and fills in the name and message.
    const bool copie = m_sursa.has_value();
    setWindowTitle((copie ? u"Duplică lucrarea — anul școlar "_s : u"Lucrare nouă — anul școlar "_s) + anEticheta);
    setFixedWidth(600);
    auto *exterior = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *interior = new QWidget(scroll);
    auto *l = new QVBoxLayout(interior);
    auto *titlu = new QLabel(windowTitle(), interior);
    titlu->setObjectName(u"titluDialog"_s);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setStyleSheet(u"font-size:17px;font-weight:bold;"_s);
    l->addWidget(titlu);
    if (copie) {
        auto *info = new QLabel(u"Se creează o lucrare NOUĂ, ca ciornă (unitățile nu o văd), cu data de azi: aceeași "
                                "denumire, același mesaj, aceleași coloane și liste ca „"_s
                                    + json::textForm(m_sursa->value(u"lucrare"_s)).trimmed()
                                    + u"”. Datele trimise de unități la lucrarea inițială NU se copiază. Modificați ce "
                                      "e nevoie, apoi o faceți vizibilă."_s,
                                interior);
        info->setObjectName(u"infoCopie"_s);
        info->setTextFormat(Qt::PlainText);
        info->setWordWrap(true);
        kit::suprafata(info, kit::Suprafata::info);
        info->setStyleSheet(u"padding:10px;"_s);
        l->addWidget(info);
    }
    l->addWidget(new QLabel(u"Denumirea lucrării *"_s, interior));
    m_nume = new QLineEdit(interior);
    m_nume->setObjectName(u"numeLucrareNoua"_s);
    m_nume->setPlaceholderText(u"ex. Necesar salarii luna OCTOMBRIE 2026"_s);
    // QLineEdit applies this limit to text set from code as well, so a copy's suggested name is
    // cut to it too.
    m_nume->setMaxLength(kMaxDenumire);
    l->addWidget(m_nume);
    m_contor = mru_lucrari::textGri({}, interior);
    m_contor->setObjectName(u"contorDenumire"_s);
    m_contor->setAlignment(Qt::AlignRight);
    l->addWidget(m_contor);
    const auto numara = [this] {
        m_contor->setText(QString::number(m_nume->text().size()) + u"/"_s + QString::number(kMaxDenumire));
    };
    connect(m_nume, &QLineEdit::textChanged, this, numara);
    // The counter follows textChanged, which hasn't fired yet for the empty field, so the first
    // value is written by hand.
    numara();
    l->addWidget(new QLabel(u"Mesaj pentru unități (opțional)"_s, interior));
    m_mesaj = new QPlainTextEdit(interior);
    m_mesaj->setObjectName(u"mesajLucrareNoua"_s);
    m_mesaj->setPlaceholderText(u"Instrucțiuni, termen, adresa la care se trimit documentele…"_s);
    // Between three and seven lines tall: with a line spacing of 16 that is 60 to 124 pixels.
    m_mesaj->setMinimumHeight(m_mesaj->fontMetrics().lineSpacing() * 3 + 12);
    m_mesaj->setMaximumHeight(m_mesaj->fontMetrics().lineSpacing() * 7 + 12);
    l->addWidget(m_mesaj);
    m_linieModele = linieProgresPanel(interior);
    l->addWidget(m_linieModele);
    l->addWidget(new QLabel(u"Coloanele"_s, interior));
    m_modeleCombo = new QComboBox(interior);
    m_modeleCombo->setObjectName(u"modeleLucrare"_s);
    m_modeleCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_modeleCombo->setMinimumContentsLength(40);
    // activated fires on the user's choice and not on changes made from code, so _redeseneaza can
    // clear and refill the box without overwriting m_model.
    connect(m_modeleCombo, &QComboBox::activated, this,
            [this](int i) { m_model = m_modeleCombo->itemData(i).toInt(); });
    l->addWidget(m_modeleCombo);
    l->addWidget(mru_lucrari::textGri(
        u"Coloanele se numerotează automat, de la 1, în ordinea în care le adăugați (le puteți muta apoi). Pentru o "
        "situație care se repetă (de ex. lunar), copiați coloanele și listele unei lucrări mai vechi; le puteți "
        "modifica apoi, cât timp lucrarea nu e vizibilă unităților."_s,
        interior));
    m_eroare = kit::textEroare(u"eroareDialog"_s, interior);
    l->addWidget(m_eroare);
    scroll->setWidget(interior);
    exterior->addWidget(scroll, 1);
    const kit::SubsolRenunta rb = kit::subsolRenunta(this);
    QDialogButtonBox *butoane = rb.subsol;
    m_renunta = rb.renunta;
    m_creeaza = mru_lucrari::butonPlin(copie ? u"Creează copia"_s : u"Creează lucrarea"_s, u"add"_s,
                                       AppTheme::primary, this);
    m_creeaza->setObjectName(u"creeaza"_s);
    m_creeaza->setAutoDefault(false);
    connect(m_creeaza, &QPushButton::clicked, this, [this] { kit::ruleazaFundal(_creeaza()); });
    butoane->addButton(m_creeaza, QDialogButtonBox::AcceptRole);
    exterior->addWidget(butoane);
    if (copie) {
        m_nume->setText(numeCopie(*m_sursa, inAcelasiAn));
        m_mesaj->setPlainText(mesajLucrare(*m_sursa));
    }
    // Taken after the copy's text is filled in, so a copy the user hasn't touched doesn't count as
    // changed.
    m_numeInitial = m_nume->text();
    m_mesajInitial = m_mesaj->toPlainText();
    resize(600, 560);
    _redeseneaza();
    // The columns' choice fills in once the models load: a change is what the user did.
    QPointer<LucrareNouaDialog> eu(this);
    auto *garda = new kit::GardaModificari(this, [eu] {
        return eu && (eu->m_nume->text() != eu->m_numeInitial || eu->m_mesaj->toPlainText() != eu->m_mesajInitial
                      || eu->m_model != eu->m_modelInitial);
    });
    garda->setButonSalvare(m_creeaza);
}

LucrareNouaDialog::~LucrareNouaDialog() = default;

void LucrareNouaDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_nume->setFocus();
    // The models are requested on the first showing alone, while the focus goes to the name each
    // time.
    if (!std::exchange(m_incarcat, true))
        kit::ruleazaFundal(_incarcaModele());
}

QCoro::Task<> LucrareNouaDialog::_incarcaModele()
{
    QPointer<LucrareNouaDialog> self(this);
    QList<QJsonObject> modele;
    try {
        modele = co_await ApiService::instance().mruLucrariModele();
    } catch (const std::exception &) {
        // Without models the list offers only adding the columns one by one.
        modele.clear();
    }
    if (!self)
        co_return;
    // Set even after a failed request, as an empty list. Having a value at all is what tells
    // _redeseneaza that loading has ended.
    m_modele = modele;
    // A copy starts with its source's columns chosen, provided the source is among the models and
    // the choice is still the initial one. Both values move together, so the guard doesn't take
    // this for a change by the user.
    if (m_sursa) {
        const int idSursa = intLucrare(m_sursa->value(u"id_lucrari0"_s));
        for (const QJsonObject &m : modele)
            if (intLucrare(m.value(u"id_lucrari0"_s)) == idSursa && m_model == m_modelInitial)
                m_model = m_modelInitial = idSursa;
    }
    _redeseneaza();
}

QCoro::Task<> LucrareNouaDialog::_creeaza()
{
    // A name made of spaces alone is refused here, before any request is sent and before the
    // buttons are disabled.
    if (m_nume->text().trimmed().isEmpty()) {
        m_eroare->setText(u"Scrieți denumirea lucrării."_s);
        _redeseneaza();
        co_return;
    }
    QPointer<LucrareNouaDialog> self(this);
    m_ocupat = true;
    m_eroare->clear();
    _redeseneaza();
    QJsonObject corp{{u"id_lucrare"_s, 0},
                     {u"id_an_scolar"_s, m_idAn},
                     {u"lucrare"_s, m_nume->text()},
                     {u"mesaj"_s, m_mesaj->toPlainText()}};
    // The value 0 belongs to the entry for adding columns by hand, and is then left out of the
    // request.
    if (m_model > 0)
        corp.insert(u"model"_s, m_model);
    // Copied before the wait, so the result reports the model that was actually sent.
    const int model = m_model;
    // Esc and the close button wait for the answer, which this dialog then shows.
    const kit::GardaSalvare garda(this);
    try {
        const int id = co_await ApiService::instance().mruLucrareSalveaza(corp);
        if (!self)
            co_return;
        // The result must be stored before accept(), which ends the wait in lucrareCreata, where
        // it is read.
        m_rezultat = Rezultat{id, model};
        accept();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        // After a failure the buttons work again and the typed text stays, so the user can retry.
        m_ocupat = false;
        m_eroare->setText(mru_lucrari::_mesaj(e));
        _redeseneaza();
    }
}

void LucrareNouaDialog::_redeseneaza()
{
    // No value means the models are still loading, while an empty list means there are none to
    // offer; the line shows in the first case alone.
    m_linieModele->setVisible(!m_modele);
    m_modeleCombo->clear();
    m_modeleCombo->addItem(u"Le adaug eu, una câte una"_s, 0);
    for (const QJsonObject &m : m_modele.value_or(QList<QJsonObject>{}))
        m_modeleCombo->addItem(u"Copiate din: "_s + json::textForm(m.value(u"lucrare"_s)) + u"  ("_s
                                   + json::textForm(m.value(u"an_scolar"_s)) + u", "_s
                                   + json::textForm(m.value(u"nr_coloane"_s)) + u" col.)"_s,
                               intLucrare(m.value(u"id_lucrari0"_s)));
    // findData gives -1 for an id that isn't in the box, and the maximum turns that into 0, the
    // entry for adding columns by hand. Clearing the box lost its selection, so this runs on each
    // redraw.
    m_modeleCombo->setCurrentIndex(std::max(0, m_modeleCombo->findData(m_model)));
    m_eroare->setVisible(!m_eroare->text().isEmpty());
    m_renunta->setEnabled(!m_ocupat);
    m_creeaza->setEnabled(!m_ocupat);
    kit::inelInButon(m_creeaza, m_ocupat, 16, Qt::white);
}
