/*
 * Loads the unexcused absences, draws a foldable card for each pupil with a tick box per absence,
 * and excuses the ticked ones in one request. The answer is kept in m_raspuns and _deseneaza
 * builds the widgets from it, while the ticks live as ids in m_selectie and the boxes merely
 * mirror that list. Ticking a box, selecting all and deselecting change the list first and then
 * call _actualizeazaSelectia, which brings boxes, count and button into line. A successful request
 * ends in a new load, which starts with nothing ticked. The tab may be destroyed while a request
 * is pending, so the coroutines hold a QPointer and test it before they touch a member.
 */
#include "screens/cadre/absente_nemotivate_tab.h"

#include "core/api/api_errors.h"
#include "core/json_util.h"
#include "core/providers/cadre_api_provider.h"
#include "widgets/card_clic.h"
#include "widgets/pictograme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Entries that are not objects are skipped, and a missing or non-array value gives an empty list
// because toArray() returns an empty array for it.
QList<QJsonObject> obiecteAbsente(const QJsonValue &v)
{
    QList<QJsonObject> out;
    for (const QJsonValue &x : v.toArray())
        if (x.isObject())
            out.append(x.toObject());
    return out;
}

} // namespace

AbsenteNemotivateTab::AbsenteNemotivateTab(QWidget *parent) : TabDiriginte(parent)
{
    setObjectName(u"absenteNemotivateTab"_s);
    reincarca();
}

// Several loads may overlap when the refresh button is pressed again. Each takes its own number
// first, and after the wait an outcome whose number is no longer current is dropped, whether it is
// an answer or an error.
QCoro::Task<> AbsenteNemotivateTab::_load()
{
    const quint64 cerere = incepeIncarcarea();
    // Ticks made before a reload are dropped at once, so they stay gone even when the request then
    // fails.
    m_selectie.clear();
    QPointer<AbsenteNemotivateTab> self(this);
    QJsonObject raspuns;
    try {
        raspuns = co_await cadreApiProvider()->getAbsenteNemotivate();
    } catch (const std::exception &e) {
        if (self && esteCurenta(cerere))
            arataEroare(mesajEroare(e));
        co_return;
    }
    // The pointer test must come first, since esteCurenta is a member call and the tab may have
    // gone during the wait.
    if (!self || !esteCurenta(cerere))
        co_return;
    m_raspuns = raspuns;
    _deseneaza();
    Q_EMIT incarcat();
}

void AbsenteNemotivateTab::_deseneaza()
{
    arataContinut();
    // These pointers refer to widgets of the previous drawing. They are reset before new rows are
    // made, because _randAbsenta appends to m_casute and _actualizeazaSelectia writes to
    // everything listed there.
    m_casute.clear();
    // On the page without absences these two stay null, which is how _actualizeazaSelectia knows
    // that there is no header to update.
    m_nrSelectate = nullptr;
    m_butonMotiveaza = nullptr;
    QWidget *pagina = paginaContinut();
    const QList<QJsonObject> elevi = diriginte::eleviAbsente(m_raspuns);
    if (elevi.isEmpty()) {
        auto *gol = new QWidget(pagina);
        gol->setObjectName(u"faraAbsente"_s);
        auto *gl = new QVBoxLayout(gol);
        gl->addStretch();
        auto *bifa = new QLabel(gol);
        bifa->setPixmap(kit::pixmapPictograma(u"check_circle"_s, diriginte_ui::kVerde, 72));
        gl->addWidget(bifa, 0, Qt::AlignCenter);
        gl->addWidget(new QLabel(u"Nu există absențe nemotivate"_s, gol), 0, Qt::AlignCenter);
        gl->addStretch();
        continut()->addWidget(gol);
        return;
    }

    auto *antet = new QFrame(pagina);
    antet->setObjectName(u"antetAbsente"_s);
    antet->setStyleSheet(u"#antetAbsente{background:#FFF3E0;}"_s);
    auto *al = new QHBoxLayout(antet);
    al->setContentsMargins(12, 8, 8, 8);
    auto *avertizare = new QLabel(antet);
    avertizare->setPixmap(kit::pixmapPictograma(u"warning"_s, diriginte_ui::kPortocaliu, 22));
    al->addWidget(avertizare);
    auto *total = new QLabel(antet);
    total->setObjectName(u"totalAbsente"_s);
    // The total is the server's own figure, not a count of the rows, and a missing field shows as
    // 0. It is escaped because the label's text carries markup around it.
    const QJsonValue t = m_raspuns.value(u"total_absente_nemotivate"_s);
    total->setText(u"Total absențe nemotivate: <b>"_s
                   + (t.isUndefined() ? u"0"_s : json::textForm(t)).toHtmlEscaped() + u"</b>"_s);
    al->addWidget(total, 1);
    m_nrSelectate = new QLabel(antet);
    m_nrSelectate->setObjectName(u"nrSelectate"_s);
    al->addWidget(m_nrSelectate);
    m_butonMotiveaza = new QPushButton(kit::pictograma(u"check"_s, Qt::white, 18), u"Motivează"_s, antet);
    m_butonMotiveaza->setObjectName(u"motiveaza"_s);
    m_butonMotiveaza->setStyleSheet(u"QPushButton{background:#388E3C;color:white;border-radius:6px;padding:6px 14px;}"_s);
    connect(m_butonMotiveaza, &QPushButton::clicked, this, &AbsenteNemotivateTab::motiveaza);
    al->addWidget(m_butonMotiveaza);
    QToolButton *refresh = diriginte_ui::butonReincarca(antet);
    connect(refresh, &QToolButton::clicked, this, &AbsenteNemotivateTab::reincarca);
    al->addWidget(refresh);
    continut()->addWidget(antet);

    auto *butoane = new QWidget(pagina);
    auto *bl = new QHBoxLayout(butoane);
    bl->setContentsMargins(8, 4, 8, 4);
    auto *tot = new QPushButton(u"Selectează tot"_s, butoane);
    tot->setObjectName(u"selecteazaTot"_s);
    tot->setFlat(true);
    connect(tot, &QPushButton::clicked, this, &AbsenteNemotivateTab::selecteazaTot);
    auto *niciuna = new QPushButton(u"Deselectează"_s, butoane);
    niciuna->setObjectName(u"deselecteaza"_s);
    niciuna->setFlat(true);
    connect(niciuna, &QPushButton::clicked, this, &AbsenteNemotivateTab::deselecteaza);
    bl->addWidget(tot);
    bl->addWidget(niciuna);
    bl->addStretch();
    continut()->addWidget(butoane);

    QVBoxLayout *lista = diriginte_ui::listaDerulata(continut(), pagina);
    for (const QJsonObject &elev : elevi)
        lista->addWidget(_cardElev(elev, lista->parentWidget()));
    lista->addStretch();
    // The count and the button are created without their final state, so this runs once the rows
    // exist and hides both while nothing is ticked.
    _actualizeazaSelectia();
}

// Builds a clickable head and a body with the tick boxes below it. The body accepts two shapes of
// data: groups in `discipline`, each with its own `absente`, or one flat `absente` list in which
// each entry names its subject.
QWidget *AbsenteNemotivateTab::_cardElev(const QJsonObject &elev, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"cardElevAbsente"_s);
    card->setStyleSheet(u"#cardElevAbsente{background:white;border-radius:12px;}"_s);
    auto *cl = new QVBoxLayout(card);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);

    const QJsonValue totalElev = elev.value(u"total_absente"_s);
    const QString total = totalElev.isUndefined() ? u"0"_s : json::textForm(totalElev);
    auto *cap = new kit::CardClic(card);
    cap->setObjectName(u"capElev"_s);
    cap->setCursor(Qt::PointingHandCursor);
    auto *hl = new QHBoxLayout(cap);
    hl->setContentsMargins(12, 10, 12, 10);
    auto *cerc = new QLabel(total, cap);
    cerc->setFixedSize(36, 36);
    cerc->setAlignment(Qt::AlignCenter);
    cerc->setStyleSheet(u"background:#FFEBEE;color:#C62828;border-radius:18px;font-weight:bold;"_s);
    hl->addWidget(cerc);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(2);
    texte->addWidget(diriginte_ui::titluElev(diriginte::numeElevAbsente(elev), elev, cap));
    auto *sub = new QLabel(total + u" absențe nemotivate"_s, cap);
    sub->setStyleSheet(u"color:#616161;"_s);
    texte->addWidget(sub);
    hl->addLayout(texte, 1);
    auto *sageata = new QLabel(u"▾"_s, cap);
    hl->addWidget(sageata);
    cl->addWidget(cap);

    auto *corp = new QWidget(card);
    corp->setObjectName(u"absenteElev"_s);
    auto *bl = new QVBoxLayout(corp);
    bl->setContentsMargins(56, 0, 12, 10);
    bl->setSpacing(2);
    const QList<QJsonObject> grupe = obiecteAbsente(elev.value(u"discipline"_s));
    const QList<QJsonObject> plate = obiecteAbsente(elev.value(u"absente"_s));
    // Groups take precedence, and the flat list is read when no group object is found. A group
    // "Istorie" with two absences gives one heading and two rows starting with "Istorie — ".
    if (!grupe.isEmpty()) {
        for (const QJsonObject &g : grupe) {
            const QString disciplina = json::text(g, u"disciplina");
            auto *titlu = new QLabel(disciplina, corp);
            titlu->setObjectName(u"antetDisciplina"_s);
            titlu->setStyleSheet(u"color:#616161;font-weight:bold;font-size:9pt;"_s);
            bl->addWidget(titlu);
            for (const QJsonObject &a : obiecteAbsente(g.value(u"absente"_s)))
                bl->addWidget(_randAbsenta(disciplina + u" — "_s + diriginte::dataAbsenta(a), diriginte::idAbsentaSau0(a), corp));
        }
    } else {
        for (const QJsonObject &a : plate)
            bl->addWidget(_randAbsenta(json::text(a, u"disciplina") + u" — "_s + diriginte::dataAbsenta(a),
                                       diriginte::idAbsentaSau0(a), corp));
    }
    // The card starts folded, in step with the ▾ set on the head.
    corp->hide();
    cl->addWidget(corp);
    // The raw pointers are valid for as long as the head can be clicked, since head, arrow and
    // body all belong to the same card. Visibility is read again after the switch, so the arrow
    // shows the new state.
    cap->onClick = [corp, sageata] {
        corp->setVisible(!corp->isVisible());
        sageata->setText(corp->isVisible() ? u"▴"_s : u"▾"_s);
    };
    return card;
}

QCheckBox *AbsenteNemotivateTab::_randAbsenta(const QString &eticheta, int id, QWidget *parent)
{
    auto *box = new QCheckBox(eticheta, parent);
    box->setObjectName(u"absenta"_s);
    // The id travels on the box itself, and _actualizeazaSelectia reads it back to decide whether
    // the box is ticked.
    box->setProperty("idAbsenta", id);
    box->setIcon(kit::pictograma(u"event"_s, diriginte_ui::kRosu, 16));
    // Set before toggled is connected, so restoring a tick does not count as a click and does not
    // reach _comuta.
    box->setChecked(m_selectie.contains(id));
    connect(box, &QCheckBox::toggled, this, [this, id](bool on) { _comuta(id, on); });
    m_casute.append(box);
    return box;
}

// Keeps m_selectie free of duplicates and in tick order: ticking 7 and then 3 gives [7, 3], and
// unticking 7 leaves [3].
void AbsenteNemotivateTab::_comuta(int id, bool bifat)
{
    if (bifat && !m_selectie.contains(id))
        m_selectie.append(id);
    else if (!bifat)
        m_selectie.removeAll(id);
    _actualizeazaSelectia();
}

// Takes the ids from the stored answer rather than from the boxes. Ids already ticked keep their
// place and the others follow: with 5 ticked and 3, 5, 8 in the answer, the selection becomes [5,
// 3, 8].
void AbsenteNemotivateTab::selecteazaTot()
{
    for (int id : diriginte::toateAbsentele(diriginte::eleviAbsente(m_raspuns)))
        if (!m_selectie.contains(id))
            m_selectie.append(id);
    _actualizeazaSelectia();
}

void AbsenteNemotivateTab::deselecteaza()
{
    m_selectie.clear();
    _actualizeazaSelectia();
}

// Rows with the same id tick together; the header's count and button follow.
void AbsenteNemotivateTab::_actualizeazaSelectia()
{
    for (QCheckBox *box : std::as_const(m_casute)) {
        // Without the blocker each box that changes would emit toggled and call _comuta, which
        // would enter this method again in the middle of the loop.
        const QSignalBlocker blocker(box);
        box->setChecked(m_selectie.contains(box->property("idAbsenta").toInt()));
    }
    // Testing one pointer covers both, because the label and the button are created and reset
    // together.
    if (!m_nrSelectate)
        return;
    const bool are = !m_selectie.isEmpty();
    m_nrSelectate->setText(u"<b>"_s + QString::number(m_selectie.size()) + u" selectate</b>"_s);
    m_nrSelectate->setVisible(are);
    m_butonMotiveaza->setVisible(are);
}

void AbsenteNemotivateTab::motiveaza()
{
    // The lambda captures nothing and takes the pointer as a parameter, since parameters are
    // copied into the coroutine frame while captures would die with the temporary lambda. Nobody
    // awaits the task, so exceptions end here.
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
    // The request works on a copy, because boxes can still be ticked during the wait. The message
    // afterwards counts these ids: if 4 were sent, it is given 4 whatever is ticked by then.
    const QList<int> ids = m_selectie;
    QJsonObject raspuns;
    std::optional<diriginte::Mesaj> esec;
    try {
        raspuns = co_await cadreApiProvider()->motiveazaAbsente(ids);
    } catch (const net::TransportError &e) {
        // The failure message is built from the reply's body when that body is JSON, and without
        // one in the other cases, such as no reply at all.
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
    // motivareTerminata follows both success and failure, but not a call with nothing ticked. Here
    // it is emitted before the list is loaded again, so a listener still sees the old selection.
    Q_EMIT motivareTerminata();
    co_await _load();
}
