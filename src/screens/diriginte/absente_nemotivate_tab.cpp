/*
 * Lists pupils with their unexcused absences and sends the ticked ones to be excused. _load
 * fetches the reply, _citeste turns it into pupils, and _deseneaza rebuilds the header and fills
 * the list through _actualizeazaSelectia. m_selectie is the one record of what is ticked: rows are
 * made from it, so code that changes it must call _actualizeazaSelectia afterwards. _motiveaza
 * sends a copy of it and, on success, loads the list again.
 */
#include "screens/diriginte/absente_nemotivate_tab.h"

#include "foundation/api_errors.h"
#include "core/cadre/cadre_api_provider.h"
#include "foundation/json_util.h"
#include "widgets/card_clic.h"
#include "widgets/lista_carduri.h"
#include "widgets/pictograme.h"
#include "widgets/tema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AbsenteNemotivateTab::AbsenteNemotivateTab(QWidget *parent) : TabDiriginte(parent)
{
    setObjectName(u"absenteNemotivateTab"_s);
    // Built once: a reload keeps the open pupils and the reader's place.
    m_antet = new QVBoxLayout;
    m_antet->setContentsMargins(0, 0, 0, 0);
    m_antet->setSpacing(0);
    continut()->addLayout(m_antet);
    m_lista = new kit::ListaCarduri(paginaContinut());
    m_lista->setObjectName(u"listaAbsente"_s);
    m_lista->setAccessibleName(u"Absențe nemotivate"_s);
    m_lista->setContentsMargins(8, 4, 8, 12);
    // The signal gives a row's position, which shifts as pupils are opened and closed, so the
    // absence's id is looked up in the model at once.
    connect(m_lista, &kit::ListaCarduri::bifaComutata, this, [this](int rand, bool bifat) {
        _comuta(m_lista->model()->rand(rand).id.toInt(), bifat);
    });
    continut()->addWidget(m_lista, 1);
    reincarca();
}

QCoro::Task<> AbsenteNemotivateTab::_load()
{
    const quint64 cerere = incepeIncarcarea();
    // The ticks belong to the previous reply, so they are dropped before the next one is drawn.
    m_selectie.clear();
    auto citire = citesteCurent(cerere, cadreApiProvider()->getAbsenteNemotivate());
    std::optional<QJsonObject> raspuns = co_await std::move(citire);
    if (!raspuns)
        co_return;
    _citeste(*raspuns);
    // Dropped before the cards are made, so that they take the memory the reply held.
    raspuns.reset();
    _deseneaza();
    Q_EMIT incarcat();
}

// Totals are taken from the reply as text and not counted again; an absent one reads 0. A pupil
// total of 5 gives the badge 5 and the same number in the subtitle.
void AbsenteNemotivateTab::_citeste(const QJsonObject &raspuns)
{
    const QList<QJsonObject> elevi = diriginte::eleviAbsente(raspuns);
    const QJsonValue t = raspuns.value(u"total_absente_nemotivate"_s);
    m_total = json::isAbsent(t) ? u"0"_s : json::textForm(t);
    m_elevi.clear();
    m_elevi.reserve(elevi.size());
    for (const QJsonObject &elev : elevi) {
        const QJsonValue totalElev = elev.value("total_absente"_L1);
        const QString total = json::isAbsent(totalElev) ? u"0"_s : json::textForm(totalElev);
        const QString nume = diriginte::numeElevAbsente(elev);
        ElevAbsente &e = m_elevi.emplace_back();
        e.antet = diriginte_ui::randElev(QString(), {}, nume, elev, {total + u" absențe nemotivate"_s});
        if (!e.antet.id.isValid() || e.antet.id.isNull())
            e.antet.id = QString(nume + u'#' + QString::number(m_elevi.size() - 1));
        // The heading only folds the pupil's rows, so the actions that randElev may have added are
        // removed.
        e.antet.actiuni.clear();
        e.antet.insigna = total;
        e.antet.fondInsigna = QColor(0xFFFFEBEE);
        e.antet.textInsigna = QColor(0xFFC62828);
        e.antet.culoareSubtitlu = QColor(0xFF616161);
        e.elev = elev;
    }
}

void AbsenteNemotivateTab::_deseneaza()
{
    kit::goleste(m_antet);
    // Both widgets belong to the header just emptied. A null m_nrSelectate tells
    // _actualizeazaSelectia that there is no header to update, as is the case on the empty page.
    m_nrSelectate = nullptr;
    m_butonMotiveaza = nullptr;
    QWidget *pagina = paginaContinut();
    m_lista->setVisible(!m_elevi.isEmpty());
    if (m_elevi.isEmpty()) {
        auto *gol = new QWidget(pagina);
        gol->setObjectName(u"faraAbsente"_s);
        auto *gl = new QVBoxLayout(gol);
        gl->addStretch();
        auto *bifa = new QLabel(gol);
        bifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, diriginte_ui::kVerde, 72));
        gl->addWidget(bifa, 0, Qt::AlignCenter);
        gl->addWidget(new QLabel(u"Nu există absențe nemotivate"_s, gol), 0, Qt::AlignCenter);
        gl->addStretch();
        m_antet->addWidget(gol, 1);
        // Hiding the list does not empty it; rows from an earlier reply are removed here.
        m_lista->setGrupuri({});
        arataContinutPastrat();
        return;
    }

    auto *antet = new QFrame(pagina);
    antet->setObjectName(u"antetAbsente"_s);
    kit::suprafata(antet, kit::Suprafata::avertisment);
    auto *al = new QHBoxLayout(antet);
    al->setContentsMargins(12, 8, 8, 8);
    auto *avertizare = new QLabel(antet);
    avertizare->setPixmap(kit::pixmapPictograma(u"warning"_s, diriginte_ui::kPortocaliu, 22));
    al->addWidget(avertizare);
    auto *total = new QLabel(antet);
    total->setObjectName(u"totalAbsente"_s);
    // The bold tag makes the label read its text as HTML, so the server's total is escaped first.
    total->setText(u"Total absențe nemotivate: <b>"_s + m_total.toHtmlEscaped() + u"</b>"_s);
    al->addWidget(total, 1);
    m_nrSelectate = new QLabel(antet);
    m_nrSelectate->setObjectName(u"nrSelectate"_s);
    al->addWidget(m_nrSelectate);
    m_butonMotiveaza = new QPushButton(kit::pictograma(u"check"_s, Qt::white, 18), u"Motivează"_s, antet);
    m_butonMotiveaza->setObjectName(u"motiveaza"_s);
    kit::varianta(m_butonMotiveaza, kit::Varianta::succes);
    connect(m_butonMotiveaza, &QPushButton::clicked, this, &AbsenteNemotivateTab::motiveaza);
    al->addWidget(m_butonMotiveaza);
    QToolButton *refresh = diriginte_ui::butonReincarca(antet);
    connect(refresh, &QToolButton::clicked, this, &AbsenteNemotivateTab::reincarca);
    al->addWidget(refresh);
    m_antet->addWidget(antet);

    auto *butoane = new QWidget(pagina);
    auto *bl = new QHBoxLayout(butoane);
    bl->setContentsMargins(8, 4, 8, 4);
    auto *tot = new QPushButton(u"Selectează tot"_s, butoane);
    tot->setObjectName(u"selecteazaTot"_s);
    tot->setProperty("role", u"flat"_s); // text buttons, not filled ones
    connect(tot, &QPushButton::clicked, this, &AbsenteNemotivateTab::selecteazaTot);
    auto *niciuna = new QPushButton(u"Deselectează"_s, butoane);
    niciuna->setObjectName(u"deselecteaza"_s);
    niciuna->setProperty("role", u"flat"_s);
    connect(niciuna, &QPushButton::clicked, this, &AbsenteNemotivateTab::deselecteaza);
    bl->addWidget(tot);
    bl->addWidget(niciuna);
    bl->addStretch();
    m_antet->addWidget(butoane);
    // Called after the label and the button exist, because it sets their text and visibility
    // besides filling the list.
    _actualizeazaSelectia();
    arataContinutPastrat();
}

// One group a pupil: the heading with the count, folding the pupil's absences (under their
// disciplines when the server groups them), each with its box.
QList<kit::GrupCard> AbsenteNemotivateTab::_grupuri() const
{
    QList<kit::GrupCard> grupuri;
    grupuri.reserve(m_elevi.size());
    // The row maker below keeps its own copy of the pupil's JSON, so it still works after _citeste
    // has cleared m_elevi. It reads m_selectie through this at the moment the rows are made.
    for (const ElevAbsente &elev : m_elevi) {
        kit::GrupCard &g = grupuri.emplace_back();
        g.antet = elev.antet;
        // A class's thousands of absences are read only for the pupils opened, with the ticks
        // as they are then.
        g.faRanduri = [this, elev = elev.elev] { return _randuri(elev); };
    }
    return grupuri;
}

QList<kit::RandCard> AbsenteNemotivateTab::_randuri(const QJsonObject &elev) const
{
    const QList<diriginte::RandAbsenta> absente = diriginte::randuriAbsente(elev);
    QList<kit::RandCard> randuri;
    randuri.reserve(absente.size());
    for (const diriginte::RandAbsenta &rand : absente) {
        kit::RandCard &r = randuri.emplace_back();
        r.titlu = rand.titlu;
        if (rand.disciplina) {
            // The prefix keeps a discipline's id from matching an absence's numeric one. The row
            // skips the rest of the loop, so no tick is set for it.
            r.id = QString(u"disciplina:"_s + rand.titlu);
            r.titluBold = true;
            r.culoareTitlu = QColor(0xFF616161);
            continue;
        }
        r.id = rand.id;
        r.icon = u"event"_s;
        r.culoareIcon = diriginte_ui::kRosu;
        // Set to false as well as true, unlike on discipline rows, where it is left untouched.
        r.bifa = m_selectie.contains(rand.id);
    }
    return randuri;
}

// Keeps each id once, although several rows may carry it. With 7 and 9 selected, ticking 7 again
// changes nothing, and unticking it leaves 9.
void AbsenteNemotivateTab::_comuta(int id, bool bifat)
{
    if (bifat && !m_selectie.contains(id))
        m_selectie.append(id);
    else if (!bifat)
        m_selectie.removeAll(id);
    _actualizeazaSelectia();
}

// Collects the ids from the stored JSON and not from the rows, so pupils who were never opened are
// included. Earlier ticks keep their place: with 9 selected and 7, 9, 12 available, the result is
// 9, 7, 12.
void AbsenteNemotivateTab::selecteazaTot()
{
    QList<QJsonObject> elevi;
    elevi.reserve(m_elevi.size());
    for (const ElevAbsente &elev : std::as_const(m_elevi))
        elevi.append(elev.elev);
    for (int id : diriginte::toateAbsentele(elevi))
        if (!m_selectie.contains(id))
            m_selectie.append(id);
    _actualizeazaSelectia();
}

void AbsenteNemotivateTab::deselecteaza()
{
    m_selectie.clear();
    _actualizeazaSelectia();
}

// Rows with the same id tick together (the rows are made again from the selection); the
// header's count and button follow.
void AbsenteNemotivateTab::_actualizeazaSelectia()
{
    m_lista->setGrupuri(_grupuri());
    m_lista->arataRanduri();
    if (!m_nrSelectate)
        return;
    // The count and the button show only while something is ticked, so the excuse button cannot be
    // clicked on an empty selection.
    const bool are = !m_selectie.isEmpty();
    m_nrSelectate->setText(u"<b>"_s + QString::number(m_selectie.size()) + u" selectate</b>"_s);
    m_nrSelectate->setVisible(are);
    m_butonMotiveaza->setVisible(are);
}

void AbsenteNemotivateTab::motiveaza()
{
    // The pointer is a parameter and not a capture: a coroutine copies its parameters into its own
    // frame, while captures would die with the temporary lambda. Nobody awaits this task, so
    // exceptions end here.
    [](QPointer<AbsenteNemotivateTab> self) -> QCoro::Task<> {
        try {
            if (self)
                co_await self->_motiveaza();
        } catch (...) {
        }
    }(this);
}

QCoro::Task<> AbsenteNemotivateTab::_motiveaza()
{
    if (m_selectie.isEmpty())
        co_return;
    QPointer<AbsenteNemotivateTab> self(this);
    // The ticks can change while the request runs. This copy is what was sent, and its size is the
    // count used in the success message.
    const QList<int> ids = m_selectie;
    QJsonObject raspuns;
    std::optional<diriginte::Mesaj> esec;
    try {
        raspuns = co_await cadreApiProvider()->motiveazaAbsente(ids);
    } catch (const net::TransportError &e) {
        // The server's explanation is passed on only when the error carries a reply with a JSON
        // body; otherwise the message is built without one.
        std::optional<QJsonValue> corp;
        if (e.reply() && e.reply()->kind == net::HttpReply::BodyKind::Json)
            corp = e.reply()->json;
        esec = diriginte::mesajMotivareEsuata(corp);
    } catch (const std::exception &) {
        esec = diriginte::mesajMotivareEsuata(std::nullopt);
    }
    if (!self)
        co_return;
    if (esec) {
        // The list and the ticks stay, so the tutor can try again.
        arataMesaj(*esec);
        Q_EMIT motivareTerminata();
        co_return;
    }
    arataMesaj(diriginte::mesajMotivare(raspuns, int(ids.size())));
    // Emitted after a failure too, and here before the reload, so a listener still sees the old
    // list and selection.
    Q_EMIT motivareTerminata();
    // The reload clears the selection and redraws. Nothing of the object is used after this await,
    // so no further check of self is needed.
    co_await _load();
}
