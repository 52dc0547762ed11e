/*
 * Runs a chain of three fetches, classes, then the columns of a class, then the pupils of a
 * column, each started by the choice before it. The fetches write their results into m_stare and
 * call _deseneaza, which works out from that state alone what is visible. After each wait a
 * coroutine checks that the screen still exists and, before it stores a result, that its request
 * is still the current one. m_afisat records the class and column of the last rows that arrived,
 * for the subclass to pass to _scrie, which reloads the rows after a successful write.
 */
#include "screens/cadre/examene_coloana_screen.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/examene_reguli.h"
#include "screens/cadre/examene_ui.h"
#include "widgets/lista_carduri.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Page numbers of the body stack. CorpFaraClase takes the value after CorpContinut, so it is right
// only while _porneste adds its page directly after the ones built by examene_ui::schelet.
enum Corp { CorpIncarcare = examene_ui::Schelet::Incarcare, CorpEroare = examene_ui::Schelet::Eroare,
            CorpContinut = examene_ui::Schelet::Continut, CorpFaraClase };
using Zona = examene_ui::ZonaLista;

} // namespace

// Only stores the texts. m_schelet stays null until _porneste, and _deseneaza dereferences it, so
// no load may start before that.
ExamenColoanaScreen::ExamenColoanaScreen(Texte texte, QWidget *parent) : QWidget(parent), m_texte(std::move(texte))
{
}

// Defined here because unique_ptr needs the full Schelet type to delete it, and the header only
// declares that type.
ExamenColoanaScreen::~ExamenColoanaScreen() = default;

void ExamenColoanaScreen::_porneste()
{
    const examene_ui::Schelet schelet = examene_ui::schelet(this, m_texte.titlu, m_texte.culoare, m_texte.banda,
                                                            m_texte.bandaInchis, m_texte.bandaDeschis);
    m_schelet = std::make_unique<examene_ui::Schelet>(schelet);
    connect(schelet.reincearca, &QPushButton::clicked, this, &ExamenColoanaScreen::loadInit);
    QWidget *selectoare = schelet.selectoare;
    QVBoxLayout *sl = schelet.selectoareLayout;
    const examene_ui::Selector clase =
        examene_ui::selector(u"Clasa"_s, examene_ui::Semn::Grup, u"clase"_s, selectoare);
    m_clase = clase.combo;
    sl->addWidget(clase.container);
    // `activated` fires for a choice by the user, not when code refills the combo, so _loadInit
    // can rebuild the list without starting a fetch. Choosing the same class again does fetch
    // again.
    connect(m_clase, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= m_stare.clase.size())
            return;
        const ClassRoom clasa = m_stare.clase.at(index);
        kit::ruleazaFundal(_onClassChanged(clasa));
    });
    m_progresDiscipline = new QProgressBar(selectoare);
    m_progresDiscipline->setObjectName(u"progresDiscipline"_s);
    // A range of 0 to 0 turns the bar into a busy indicator, as there is no progress to measure.
    m_progresDiscipline->setRange(0, 0);
    m_progresDiscipline->setMaximumHeight(4);
    m_progresDiscipline->setTextVisible(false);
    sl->addWidget(m_progresDiscipline);
    m_mesajClasa = new QLabel(selectoare);
    m_mesajClasa->setObjectName(u"mesajClasa"_s);
    m_mesajClasa->setWordWrap(true);
    kit::suprafata(m_mesajClasa, kit::Suprafata::avertisment);
    m_mesajClasa->setStyleSheet(u"padding:10px;"_s);
    sl->addWidget(m_mesajClasa);
    const examene_ui::Selector discipline =
        examene_ui::selector(m_texte.etichetaDisciplina, examene_ui::Semn::Carte, u"discipline"_s, selectoare);
    m_selectorDiscipline = discipline.container;
    m_discipline = discipline.combo;
    sl->addWidget(m_selectorDiscipline);
    // The item data carries the column's `ordine`. An entry that came without one has invalid data
    // and becomes nullopt, which _onOrdineChanged ignores.
    connect(m_discipline, &QComboBox::activated, this, [this](int index) {
        const QVariant valoare = m_discipline->itemData(index);
        _onOrdineChanged(valoare.isValid() ? std::optional<int>(valoare.toInt()) : std::nullopt);
    });

    // The list reports a row number, not a pupil, so the number is checked against the current
    // rows before use.
    examene_ui::conecteazaLista(schelet, this, [this] { loadElevi(); }, [this](int rand) {
        if (rand >= 0 && rand < m_stare.randuriElevi.size())
            _deschide(m_stare.randuriElevi.at(rand));
    });

    const examene_ui::Hint faraClase = examene_ui::hint(schelet.corp);
    faraClase.text->setText(m_texte.faraClase);
    faraClase.panou->setObjectName(u"faraClase"_s);
    schelet.corp->addWidget(faraClase.panou);

    // Must come last: the coroutine runs up to its first wait at once, and by then _deseneaza
    // already needs the stack pages and the selectors created above.
    loadInit();
}

void ExamenColoanaScreen::loadInit()
{
    kit::ruleazaFundal(_loadInit());
}

// Repeats the fetch for the present choice. Unlike _onOrdineChanged it leaves the rows and
// m_afisat in place, so after a failed reload they still describe the last rows received.
void ExamenColoanaScreen::loadElevi()
{
    const quint64 bilet = m_alegere.reincarcaRanduri();
    kit::ruleazaFundal(_loadElevi(bilet));
}

QCoro::Task<> ExamenColoanaScreen::_loadInit()
{
    QPointer<ExamenColoanaScreen> self(this);
    // A second load started during this one takes a newer number, and the older reply is then
    // dropped at the eUltima test.
    const int cerere = m_cereriInit.urmatoarea();
    m_stare.loading = true;
    m_stare.error.reset();
    _deseneaza();

    std::optional<QString> eroare;
    QList<ClassRoom> clase;
    try {
        const std::shared_ptr<CadreApiService> api = cadreApiProvider();
        const QList<ClassRoom> proprii = co_await api->getClasses(false);
        if (!self)
            co_return;
        // One class stands for the teacher's year and school; the entries keep the server's order.
        if (const std::optional<ClassRoom> reper = examene::referinta(proprii)) {
            // A missing year or school is sent as 0. The call goes through get() because
            // shared_ptr has no ->* operator for member pointers. Without any reference class this
            // fetch is skipped, `clase` stays empty and the "no classes" page appears instead of
            // an error.
            const QList<QJsonObject> intrari =
                co_await (api.get()->*m_texte.cereClase)(reper->anull.value_or(0), reper->id_unit_sc.value_or(0));
            if (!self)
                co_return;
            for (const QJsonObject &intrare : intrari)
                clase.append(examene::clasaDinIntrare(intrare, *reper));
        }
    } catch (const std::exception &e) {
        eroare = examene::textEroare(e);
    }
    if (!self || !m_cereriInit.eUltima(cerere))
        co_return;
    // After a failure the earlier class list is kept; the error page covers it until a retry
    // succeeds.
    if (eroare)
        m_stare.error = m_texte.eroareClase + u'\n' + *eroare;
    else
        m_stare.clase = clase;
    m_stare.loading = false;
    m_clase->clear();
    for (const ClassRoom &c : m_stare.clase)
        m_clase->addItem(u"Clasa "_s + c.nume_clasa);
    m_clase->setCurrentIndex(-1);
    _deseneaza();
}

// Clears all that depended on the former class before asking for the new one's columns, so nothing
// of the old class is drawn during the wait.
QCoro::Task<> ExamenColoanaScreen::_onClassChanged(ClassRoom clasa)
{
    QPointer<ExamenColoanaScreen> self(this);
    const quint64 bilet = m_alegere.alegeClasa();
    m_stare.clasaSelectata = clasa;
    m_stare.mesajClasa.reset();
    m_stare.disciplineClasa.clear();
    m_stare.clasaValida = false;
    m_stare.ordineSelectata.reset();
    m_stare.numeDisciplinaAleasa.clear();
    m_stare.randuriElevi.clear();
    m_stare.eroareElevi.reset();
    m_stare.loadingElevi = false;
    m_stare.loadingDiscipline = true;
    // With no recorded class and column, afisat() is empty until rows for the new choice arrive.
    m_afisat.reset();
    _deseneaza();

    QJsonObject data;
    std::optional<QString> eroare;
    try {
        const std::shared_ptr<CadreApiService> api = cadreApiProvider();
        data = co_await (api.get()->*m_texte.cereDiscipline)(clasa);
    } catch (const std::exception &e) {
        eroare = examene::textEroare(e);
    }
    if (!self || !m_alegere.disciplineCurente(bilet))
        co_return;
    m_stare.loadingDiscipline = false;
    if (eroare) {
        m_stare.mesajClasa = u"Eroare: "_s + *eroare;
    } else {
        const QJsonValue valida = data.value(m_texte.cheieValida);
        // Only a JSON true counts: a 1, a "true" in quotes or a missing key all leave the class
        // invalid.
        m_stare.clasaValida = valida.isBool() && valida.toBool();
        // The columns are stored for an invalid class too; _deseneaza decides by
        // disciplineDoarValida whether they are offered.
        m_stare.disciplineClasa = examene::obiecte(data, u"discipline"_s);
        if (!m_stare.clasaValida)
            m_stare.mesajClasa = m_texte.mesajInvalida;
        else if (m_stare.disciplineClasa.isEmpty())
            m_stare.mesajClasa = m_texte.mesajFaraDiscipline;
    }
    m_discipline->clear();
    for (const QJsonObject &d : m_stare.disciplineClasa) {
        const std::optional<int> ordine = examene::ordine(d);
        m_discipline->addItem(_etichetaDisciplina(d), ordine ? QVariant(*ordine) : QVariant());
    }
    m_discipline->setCurrentIndex(-1);
    _deseneaza();
}

void ExamenColoanaScreen::_onOrdineChanged(std::optional<int> ordine)
{
    if (!ordine)
        return;
    const QJsonObject disciplina = examene::disciplinaDupaOrdine(m_stare.disciplineClasa, *ordine);
    m_stare.ordineSelectata = ordine;
    m_stare.numeDisciplinaAleasa = examene::text(disciplina.value(u"disciplina"));
    m_stare.randuriElevi.clear();
    m_stare.eroareElevi.reset();
    // Set here but drawn by _loadElevi, which redraws before its first wait.
    m_stare.loadingElevi = true;
    m_afisat.reset();
    const quint64 bilet = m_alegere.alegeColoana();
    kit::ruleazaFundal(_loadElevi(bilet));
}

QCoro::Task<> ExamenColoanaScreen::_loadElevi(quint64 bilet)
{
    // The refresh key works before anything is chosen, and then there is nothing to ask for.
    if (!m_stare.clasaSelectata || !m_stare.ordineSelectata)
        co_return;
    QPointer<ExamenColoanaScreen> self(this);
    // Copied before the wait, so the record made on arrival names what was asked for, whatever
    // m_stare holds by then.
    const Afisat cerut{*m_stare.clasaSelectata, *m_stare.ordineSelectata};
    m_stare.loadingElevi = true;
    m_stare.eroareElevi.reset();
    _deseneaza();

    QJsonObject data;
    std::optional<QString> eroare;
    try {
        const std::shared_ptr<CadreApiService> api = cadreApiProvider();
        data = co_await (api.get()->*m_texte.cereLista)(cerut.clasa, cerut.ordine);
    } catch (const std::exception &e) {
        eroare = examene::textEroare(e);
    }
    // A dropped reply leaves loadingElevi alone, since that flag now belongs to the newer choice.
    if (!self || !m_alegere.randuriCurente(bilet))
        co_return;
    if (eroare) {
        m_stare.eroareElevi = eroare;
    } else {
        m_stare.randuriElevi = examene::obiecte(data, u"elevi"_s);
        m_stare.calificative = examene::obiecte(data, m_texte.cheieCalificative);
        _aplicaLista(data);
        // Recorded only on success and after _aplicaLista, so inside that override afisat() does
        // not yet describe the new rows.
        m_afisat = cerut;
    }
    m_stare.loadingElevi = false;
    _deseneaza();
}

void ExamenColoanaScreen::_scrie(Afisat unde, Scriere scriere, bool stergere)
{
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    // The lambda holds the service and its own copy of `unde`, so a later choice of class cannot
    // redirect a write under way. `stergere` affects only how the success message is coloured.
    examene_ui::trimite(
        this, [api, unde, scriere] { return scriere(*api, unde.clasa, unde.ordine); }, stergere,
        [this] { loadElevi(); });
}

void ExamenColoanaScreen::_deseneaza()
{
    const Stare &s = m_stare;
    if (!examene_ui::arataStart(*m_schelet, s.loading, s.error))
        return;
    if (s.clase.isEmpty()) {
        m_schelet->corp->setCurrentIndex(CorpFaraClase);
        return;
    }
    m_schelet->corp->setCurrentIndex(CorpContinut);

    m_progresDiscipline->setVisible(s.loadingDiscipline);
    m_mesajClasa->setVisible(!s.loadingDiscipline && s.clasaSelectata && s.mesajClasa);
    m_mesajClasa->setText(s.mesajClasa.value_or(QString()));
    // With columns present but the class invalid, the drop-down is hidden if disciplineDoarValida
    // is set and shown otherwise.
    const bool cuDiscipline = !s.loadingDiscipline && !s.disciplineClasa.isEmpty()
        && (!m_texte.disciplineDoarValida || s.clasaValida);
    m_selectorDiscipline->setVisible(cuDiscipline);

    const examene_ui::ZonaLista &zona = m_schelet->zona;
    if (!s.clasaSelectata) {
        zona.hint->setText(m_texte.alegetiClasa);
        zona.stack->setCurrentIndex(Zona::Hint);
    } else if (s.loadingDiscipline) {
        zona.stack->setCurrentIndex(Zona::Nimic);
    } else if (cuDiscipline && !s.ordineSelectata) {
        zona.hint->setText(m_texte.alegetiDisciplina);
        zona.stack->setCurrentIndex(Zona::Hint);
    } else if (!s.ordineSelectata) {
        // No column is chosen and none can be: the zone stays blank because the class message
        // above gives the reason.
        zona.stack->setCurrentIndex(Zona::Nimic);
    } else {
        examene_ui::arataRanduri(
            zona, s.loadingElevi, s.eroareElevi, s.randuriElevi, m_texte.faraElevi,
            [this](QWidget *parent) { return _antetLista(parent); },
            [this](const QJsonObject &elev) { return _rand(elev); });
    }
}
