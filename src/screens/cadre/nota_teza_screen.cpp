/*
 * Lets a teacher choose a class and a discipline, lists the pupils and sets or deletes each one's
 * annual exam mark. The first load fills both selectors and the scale of marks; the rows are
 * fetched once both choices are made. Fetches are coroutines that outlive the call that started
 * them, so each takes a number or ticket beforehand and drops its answer if a newer one has
 * replaced it. The rows' class and discipline are remembered with them, and the mark sheet writes
 * to that pair. Writes are given a callback that loads the rows again.
 */
#include "screens/cadre/nota_teza_screen.h"

#include "core/cadre/cadre_api_provider.h"
#include "core/cadre/examene_reguli.h"
#include "core/cadre/lista_cu_note.h"
#include "core/ceas.h"
#include "screens/cadre/examene_ui.h"
#include "widgets/buton_data.h"
#include "widgets/linie_separare.h"
#include "widgets/lista_carduri.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"
#include "widgets/tema.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using CorpTeza = examene_ui::Schelet;
using Zona = examene_ui::ZonaLista;

const QColor kIndigoTeza(0x3F, 0x51, 0xB5);
const QColor kIndigoDeschis(0xE8, 0xEA, 0xF6);
const QColor kIndigoInchis(0x1A, 0x23, 0x7E);

QString dataAfisata(const QDate &data)
{
    return data.toString(u"dd.MM.yyyy"_s);
}

} // namespace

NotaTezaScreen::NotaTezaScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"notaTezaScreen"_s);
    const examene_ui::Schelet schelet =
        examene_ui::schelet(this, u"Notă examen anual"_s, kIndigoTeza,
                            u"O singură notă de teză per elev, pe an, la fiecare disciplină. Doar clasele V–XII. Nota "
                            u"intră în media finală: (media + teza) / 2."_s,
                            kIndigoInchis, kIndigoDeschis);
    // Kept on the heap because the header only declares the type; the local copy serves the rest
    // of the constructor.
    m_schelet = std::make_unique<examene_ui::Schelet>(schelet);
    connect(schelet.reincearca, &QPushButton::clicked, this, &NotaTezaScreen::loadInit);
    const examene_ui::Selector clase =
        examene_ui::selector(u"Clasa"_s, examene_ui::Semn::Grup, u"clase"_s, schelet.selectoare);
    m_clase = clase.combo;
    schelet.selectoareLayout->addWidget(clase.container);
    // The activated signal comes from a choice by the user, not from code, so refilling the
    // selectors in _loadInit does not set off these handlers.
    connect(m_clase, &QComboBox::activated, this, &NotaTezaScreen::_onClassChanged);
    const examene_ui::Selector discipline =
        examene_ui::selector(u"Disciplina"_s, examene_ui::Semn::Carte, u"discipline"_s, schelet.selectoare);
    m_discipline = discipline.combo;
    schelet.selectoareLayout->addWidget(discipline.container);
    connect(m_discipline, &QComboBox::activated, this, &NotaTezaScreen::_onSubjectChanged);
    examene_ui::conecteazaLista(schelet, this, [this] { loadElevi(); }, [this](int rand) {
        // The row number comes from the widget, so it is checked against the current rows, which
        // may have been cleared.
        if (rand >= 0 && rand < m_stare.randuriElevi.size())
            _showGradePicker(m_stare.randuriElevi.at(rand));
    });

    loadInit();
}

// Defined here, where examene_ui::Schelet is complete, as the unique_ptr needs the full type to
// delete it.
NotaTezaScreen::~NotaTezaScreen() = default;

void NotaTezaScreen::loadInit()
{
    kit::ruleazaFundal(_loadInit());
}

void NotaTezaScreen::loadElevi()
{
    // The new ticket makes any row fetch still under way outdated, so of two quick reloads only
    // the later one is drawn.
    const quint64 bilet = m_alegere.reincarcaRanduri();
    kit::ruleazaFundal(_loadElevi(bilet));
}

QCoro::Task<> NotaTezaScreen::_loadInit()
{
    // The screen may be destroyed while the coroutine is suspended; the QPointer then turns null,
    // which a bare this would not show.
    QPointer<NotaTezaScreen> self(this);
    const int cerere = m_cereriInit.urmatoarea();
    m_stare.loading = true;
    m_stare.error.reset();
    _deseneaza();

    // The three fetches run together; the first failure is the one told.
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    // The service is passed by reference; the shared_ptr above lives in the coroutine's frame and
    // keeps it alive until the await is over.
    auto sarcina = cadre::cuDisciplineSiNote(*api, api->getClasses(false));
    cadre::ListaCuNote<ClassRoom> date = co_await std::move(sarcina);
    // The null test has to come first, because m_cereriInit is itself a member of the screen. An
    // answer overtaken by a newer load leaves the state alone.
    if (!self || !m_cereriInit.eUltima(cerere))
        co_return;
    if (date.eroare) {
        // On failure the lists keep their earlier content, and the selectors below are refilled
        // from it.
        m_stare.error = u"Nu s-au putut încărca datele. Verificați conexiunea.\n"_s + *date.eroare;
    } else {
        m_stare.clase = std::move(date.lista);
        m_stare.disciplineCadru = std::move(date.discipline);
        m_stare.valoriNota = examene::valoriNotaTeza(date.note);
    }
    m_stare.loading = false;
    m_clase->clear();
    for (const ClassRoom &k : m_stare.clase)
        m_clase->addItem(u"Clasa "_s + k.nume_clasa);
    // A combo box selects its first item when it is filled from empty; -1 undoes this, so nothing
    // seems chosen before the user chooses.
    m_clase->setCurrentIndex(-1);
    m_discipline->clear();
    for (const Subject &s : m_stare.disciplineCadru)
        m_discipline->addItem(s.nume_disciplina);
    m_discipline->setCurrentIndex(-1);
    // Matches the selectors, which now show no choice; rows are not fetched again until both are
    // picked.
    m_stare.clasaSelectata.reset();
    m_stare.disciplinaSelectata.reset();
    _deseneaza();
}

void NotaTezaScreen::_onClassChanged(int index)
{
    if (index < 0 || index >= m_stare.clase.size())
        return;
    m_stare.clasaSelectata = m_stare.clase.at(index);
    // The index -1 leaves the chosen discipline as it is but runs the rest: the old rows are
    // cleared and, if a discipline is already chosen, the new class is loaded at once.
    _onSubjectChanged(-1);
}

void NotaTezaScreen::_onSubjectChanged(int index)
{
    if (index >= 0 && index < m_stare.disciplineCadru.size())
        m_stare.disciplinaSelectata = m_stare.disciplineCadru.at(index);
    // Whatever was on its way for the earlier choice is stale now.
    const quint64 bilet = m_alegere.alegeColoana();
    m_stare.randuriElevi.clear();
    m_stare.eroareElevi.reset();
    m_stare.loadingElevi = false;
    // The mark sheet refuses to open without this pair, so no mark can be written for the earlier
    // choice while new rows are awaited.
    m_afisat.reset();
    _deseneaza();
    if (m_stare.clasaSelectata && m_stare.disciplinaSelectata)
        kit::ruleazaFundal(_loadElevi(bilet));
}

QCoro::Task<> NotaTezaScreen::_loadElevi(quint64 bilet)
{
    if (!m_stare.clasaSelectata || !m_stare.disciplinaSelectata)
        co_return;
    QPointer<NotaTezaScreen> self(this);
    // Copied before the await: the selection may change in the meantime, and the rows must be
    // stored with the pair they were asked for.
    const Afisat cerut{*m_stare.clasaSelectata, *m_stare.disciplinaSelectata};
    m_stare.loadingElevi = true;
    m_stare.eroareElevi.reset();
    m_stare.randuriElevi.clear();
    _deseneaza();

    QList<QJsonObject> randuri;
    std::optional<QString> eroare;
    try {
        randuri = co_await cadreApiProvider()->getTezaLista(cerut.clasa, cerut.disciplina.id_disciplina);
    } catch (const std::exception &e) {
        // The error is only noted here, so that a failure passes the same staleness test below as
        // a result does.
        eroare = examene::textEroare(e);
    }
    // An outdated answer must not clear loadingElevi either, since that flag now belongs to the
    // newer request.
    if (!self || !m_alegere.randuriCurente(bilet))
        co_return;
    if (eroare) {
        m_stare.eroareElevi = eroare;
    } else {
        m_stare.randuriElevi = randuri;
        // Set together with the rows, so the pair on record is the one that produced them.
        m_afisat = cerut;
    }
    m_stare.loadingElevi = false;
    _deseneaza();
}

void NotaTezaScreen::_deseneaza()
{
    const Stare &s = m_stare;
    if (!examene_ui::arataStart(*m_schelet, s.loading, s.error))
        return;
    m_schelet->corp->setCurrentIndex(CorpTeza::Continut);
    const examene_ui::ZonaLista &zona = m_schelet->zona;
    // Either choice may be missing, as after picking a class alone; the hint then takes the place
    // of the rows.
    if (!s.clasaSelectata || !s.disciplinaSelectata) {
        zona.hint->setText(u"Alegeți clasa și disciplina pentru a vedea elevii."_s);
        zona.stack->setCurrentIndex(Zona::Hint);
    } else {
        examene_ui::arataRanduri(zona, s.loadingElevi, s.eroareElevi, s.randuriElevi,
                                 u"Nu există elevi V–XII în această clasă."_s, {},
                                 [this](const QJsonObject &elev) { return _rand(elev); });
    }
}

kit::RandCard NotaTezaScreen::_rand(const QJsonObject &elev) const
{
    using examene_ui::Semn;
    const examene::RandTeza r = examene::randTeza(elev);
    const examene_ui::DiscRand disc = r.areTeza ? examene_ui::DiscRand{r.nota, Semn::Editare, kIndigoTeza, Qt::white}
                                                : examene_ui::DiscRand{QString(), Semn::Editare, QColor(0xEE, 0xEE, 0xEE),
                                                                       examene::kGri};
    kit::RandCard rand = examene_ui::randElev(elev, disc, r.subtitlu, r.culoareSubtitlu, QString(), {});
    // The lock outranks the mark: a locked pupil shows the lock sign even when a mark exists,
    // though the disc still shows that mark.
    if (r.blocat)
        examene_ui::semnDreapta(rand, Semn::Lacat, examene::kRosuEroare, u"Catalog blocat"_s);
    else
        examene_ui::semnDreapta(rand, r.areTeza ? Semn::Editare : Semn::Adaugare, kIndigoTeza,
                                r.areTeza ? u"Modifică nota"_s : u"Adaugă nota"_s);
    return rand;
}

void NotaTezaScreen::_showGradePicker(const QJsonObject &elev)
{
    const examene::RandTeza r = examene::randTeza(elev);
    // Tested before anything is built, so a locked pupil gets a message and no sheet.
    if (r.blocat) {
        kit::snack(this, u"Catalogul acestui elev este blocat administrativ."_s, {}, 4000);
        return;
    }
    if (!m_afisat)
        return;
    const Afisat unde = *m_afisat;
    const int idElev = examene::intregSau(elev.value(u"id_elevi_siiir"), 0);
    // Read once and used for both the initial date and the upper limit, so the two agree even if
    // midnight passes in between.
    const QDate azi = ceas::azi();

    auto *foaie = new examene_ui::Foaie(this);
    foaie->setObjectName(u"foaieTeza"_s);
    // The sheet's date lives with the sheet.
    auto data = std::make_shared<QDate>(examene::dataInitialaTeza(elev, azi));
    QVBoxLayout *layout = foaie->continut();
    layout->addWidget(examene_ui::titluFoaie(examene::text(elev.value(u"nume")), foaie));
    layout->addWidget(examene_ui::textGri(u"Teză — "_s + unde.disciplina.nume_disciplina, foaie));
    layout->addSpacing(6);

    auto *linieData = new QHBoxLayout;
    linieData->addWidget(new QLabel(u"Data tezei:"_s, foaie));
    auto *butonData = new kit::ButonData(LimiteData(examene::primaZiTeza(), azi), *data,
                                         {.titlu = u"Selectează data tezei"_s, .forma = dataAfisata, .pictograma = {}},
                                         foaie);
    butonData->setIcon(QIcon(examene_ui::pictograma(examene_ui::Semn::Calendar, kIndigoTeza, 18)));
    butonData->setObjectName(u"dataTeza"_s);
    // The chips share this date object through the pointer, so a newly picked day reaches them
    // without rebuilding the sheet. With the sheet as context, the connection ends when the sheet
    // is destroyed.
    connect(butonData, &kit::ButonData::aleasa, foaie, [data](QDate ziua) { *data = ziua; });
    linieData->addWidget(butonData);
    linieData->addStretch();
    layout->addLayout(linieData);

    layout->addWidget(new QLabel(u"Alege nota la examenul anual:"_s, foaie));
    auto *grila = new QGridLayout;
    grila->setSpacing(8);
    constexpr int kPeRand = 5;
    for (int i = 0; i < m_stare.valoriNota.size(); ++i) {
        const GradeValue valoare = m_stare.valoriNota.at(i);
        // The areTeza test keeps a pupil without a mark from having a chip selected through
        // whatever idNota holds.
        const bool selectat = r.areTeza && r.idNota == valoare.id_nota;
        QPushButton *chip = examene_ui::chip(valoare.nota, selectat ? kIndigoTeza : kIndigoDeschis,
                                             selectat ? QColor(Qt::white) : kIndigoInchis, selectat, valoare.id_nota,
                                             foaie, 15);
        connect(chip, &QPushButton::clicked, this, [this, foaie, unde, idElev, valoare, data] {
            // Read at the press, not when the chip was made, so the day last picked is the one
            // saved.
            const QDate ziua = *data;
            foaie->close();
            _saveTeza(unde, idElev, valoare.id_nota, ziua);
        });
        // Five marks to a row: index 7 goes to row 1, column 2, both counted from 0.
        grila->addWidget(chip, i / kPeRand, i % kPeRand);
    }
    layout->addLayout(grila);
    // Deleting is offered only when there is a mark to delete.
    if (r.areTeza) {
        auto *linie = kit::linieSeparare(foaie);
        layout->addWidget(linie);
        QPushButton *sterge = examene_ui::butonSterge(u"Șterge nota"_s, foaie);
        connect(sterge, &QPushButton::clicked, this, [this, foaie, unde, idElev] {
            foaie->close();
            _deleteTeza(unde, idElev);
        });
        layout->addWidget(sterge, 0, Qt::AlignLeft);
    }
    layout->addWidget(examene_ui::textGri(
        r.areTeza ? u"Alege data și apasă nota pentru a salva. Poți schimba data unei teze puse din telefon — rămâne "
                    u"una singură pe an."_s
                  : u"Alege data, apoi apasă nota pentru a salva. Implicit este data de azi."_s,
        foaie, 9.5));
    foaie->deschide();
}

void NotaTezaScreen::_saveTeza(const Afisat &unde, int idElev, int idNota, const QDate &data)
{
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    const QString zi = examene::dataTeza(data);
    // Taken from the pair the sheet was opened with, not from the current selection. The class is
    // not part of this request.
    const int idDisciplina = unde.disciplina.id_disciplina;
    // The request is wrapped in a function, so it starts only when trimite calls it; the captured
    // shared_ptr keeps the service alive until then. The callback reloads the rows of whatever
    // choice is current at that time, which may differ from the one written to.
    examene_ui::trimite(
        this, [api, zi, idDisciplina, idElev, idNota] { return api->saveTeza(zi, idDisciplina, idElev, idNota); },
        false, [this] { loadElevi(); });
}

void NotaTezaScreen::_deleteTeza(const Afisat &unde, int idElev)
{
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    const int idDisciplina = unde.disciplina.id_disciplina;
    // Sends neither a date nor a mark, as the discipline and pupil identify the entry. The true
    // flag sets the deletion apart from a save.
    examene_ui::trimite(
        this, [api, idDisciplina, idElev] { return api->deleteTeza(idDisciplina, idElev); }, true,
        [this] { loadElevi(); });
}
