/*
 * Lets a teacher pick a discipline and shows the class's statistics for it, fetched from the
 * server and filtered locally. m_stare holds the selection, the answer, the error and the filters;
 * handlers change it and then call _deseneaza, which derives the visible page, the bar and the
 * lists from it. Choosing a discipline or retrying starts _loadStatistici, whose result is drawn
 * only if m_stare accepts it for that request's number. Changing the filters sends no request.
 */
#include "screens/cadre/statistici_clasa_screen.h"

#include "core/cadre/cadre_api_provider.h"
#include "screens/cadre/discipline_statistici_ui.h"
#include "screens/cadre/statistici_clasa_liste.h"
#include "widgets/bara_ecran.h"
#include "widgets/pagini_stare.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/tema.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace ui = discipline_statistici_ui;

namespace {

// Gives both card lists the same look. The Adjust mode lays the rows out again when the view is
// resized, which the pupil cards need because their height depends on the width.
QListView *listaCarduri(QWidget *parent, const QString &name)
{
    auto *view = new QListView(parent);
    view->setObjectName(name);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setResizeMode(QListView::Adjust);
    // With tracking on, mouse moves arrive with no button held, so a card can light up under the
    // pointer.
    view->setMouseTracking(true);
    kit::suprafata(view, kit::Suprafata::transparent);
    view->viewport()->setAutoFillBackground(false);
    return view;
}

} // namespace

StatisticiClasaScreen::StatisticiClasaScreen(ClassRoom clasa, QList<Subject> discipline, QWidget *parent)
    : QWidget(parent), m_clasa(std::move(clasa)), m_discipline(std::move(discipline))
{
    setObjectName(u"statisticiClasaScreen"_s);

    // The title is empty here; _deseneaza fills it in from the state.
    const kit::BaraEcran bara = kit::baraEcran(QString(), this);
    m_titlu = bara.titlu;
    m_filtre = kit::butonBara(QString(), u"Filtre"_s, u"filtre"_s, bara.bara);
    m_filtre->setIconSize(QSize(24, 24));
    connect(m_filtre, &QToolButton::clicked, this, &StatisticiClasaScreen::_showFiltreDialog);
    bara.layout->addWidget(m_filtre);
    // With a discipline chosen, the bar's back arrow leads back to the discipline list.
    m_inapoiEcran = bara.inapoi;
    m_inapoiDiscipline = kit::butonBaraPictograma(u"arrow_back"_s, u"Înapoi la discipline"_s, u"inapoiDiscipline"_s, bara.bara);
    connect(m_inapoiDiscipline, &QToolButton::clicked, this, &StatisticiClasaScreen::_inapoiLaDiscipline);
    // The two arrows sit side by side in the bar, and _deseneaza shows one of them at a time.
    bara.layout->insertWidget(bara.layout->indexOf(m_inapoiEcran) + 1, m_inapoiDiscipline);
    auto *root = kit::coloanaCuBara(this, bara.bara);

    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack, 1);

    // Pages must be added in the order of the Pagina enum, whose values _deseneaza uses as stack
    // indexes: Discipline is 0 and Statistici is 4.
    m_stack->addWidget(_buildDisciplineList());
    m_stack->addWidget(ui::paginaText(u"Nu aveți discipline în această clasă"_s, u"faraDiscipline"_s, m_stack));
    m_stack->addWidget(kit::paginaInel(m_stack));

    const kit::PaginaEroare eroare = kit::paginaEroare(m_stack, 64);
    eroare.text->setText(StatisticiClasaStare::kMesajEroare);
    connect(eroare.reincearca, &QPushButton::clicked, this, [this] {
        // Nothing about the failed request is stored here; a retry loads again whatever discipline
        // the state still has selected.
        if (m_stare.disciplinaSelectata())
            _alegeDisciplina(*m_stare.disciplinaSelectata());
    });
    m_stack->addWidget(eroare.pagina);

    m_stack->addWidget(_buildStatistici());
    // This comes last because it touches widgets made by both build methods.
    _deseneaza();
}

StatisticiClasaScreen::~StatisticiClasaScreen() = default;

QWidget *StatisticiClasaScreen::_buildDisciplineList()
{
    auto *lista = listaCarduri(m_stack, u"listaDiscipline"_s);
    lista->setContentsMargins(0, 12, 0, 12);
    lista->setItemDelegate(new DisciplinaCardDelegate(lista));
    lista->setCursor(Qt::PointingHandCursor);
    m_modelDiscipline = new DisciplineStatisticiModel(lista);
    // Rows keep the order of m_discipline, and the handlers below get from a row back to its
    // Subject through the model.
    m_modelDiscipline->seteaza(m_discipline);
    lista->setModel(m_modelDiscipline);
    connect(lista, &QListView::clicked, this,
            [this](const QModelIndex &index) { _alegeDisciplina(m_modelDiscipline->disciplina(index.row())); });
    // Enter opens the current card, as a click does (the arrows move between cards).
    const auto deschide = [this, lista] {
        const QModelIndex index = lista->currentIndex();
        if (index.isValid())
            _alegeDisciplina(m_modelDiscipline->disciplina(index.row()));
    };
    // Qt tells the main Return key and the keypad's Enter apart, so each needs its own shortcut.
    for (const QKeySequence &tasta : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *scurtatura = new QShortcut(tasta, lista);
        // The shortcut works only while the list itself has the focus, so Enter keeps its usual
        // meaning elsewhere on the screen.
        scurtatura->setContext(Qt::WidgetShortcut);
        connect(scurtatura, &QShortcut::activated, this, deschide);
    }
    return lista;
}

// Builds the filter band, the pupil list and the text for an empty result in one column. The list
// and the text both take the stretch, since _deseneaza hides one of them and the other fills the
// space.
QWidget *StatisticiClasaScreen::_buildStatistici()
{
    auto *pagina = new QWidget(m_stack);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_banda = new QFrame(pagina);
    m_banda->setObjectName(u"banda"_s);
    kit::suprafata(m_banda, kit::Suprafata::info);
    auto *bl = new QHBoxLayout(m_banda);
    bl->setContentsMargins(16, 8, 16, 8);
    auto *icon = new QLabel(m_banda);
    icon->setPixmap(statistici_icons::filtru(false, QColor(0x00, 0x1B, 0x3E)).pixmap(18, 18));
    bl->addWidget(icon);
    m_textBanda = new QLabel(m_banda);
    m_textBanda->setObjectName(u"textBanda"_s);
    bl->addWidget(m_textBanda, 1);
    m_numarare = new QLabel(m_banda);
    m_numarare->setObjectName(u"numarare"_s);
    QFont bf = m_numarare->font();
    bf.setBold(true);
    m_numarare->setFont(bf);
    bl->addWidget(m_numarare);
    layout->addWidget(m_banda);

    m_listaElevi = listaCarduri(pagina, u"listaElevi"_s);
    m_listaElevi->setItemDelegate(new ElevCardDelegate(m_listaElevi));
    m_modelElevi = new ElevStatisticiModel(m_listaElevi);
    m_listaElevi->setModel(m_modelElevi);
    layout->addWidget(m_listaElevi, 1);

    m_niciunElev = ui::paginaText(u"Niciun elev corespunde filtrelor"_s, u"niciunElev"_s, pagina);
    layout->addWidget(m_niciunElev, 1);
    return pagina;
}

QString StatisticiClasaScreen::titlu() const
{
    return m_titlu->text();
}

void StatisticiClasaScreen::_alegeDisciplina(const Subject &disciplina)
{
    kit::ruleazaFundal(_loadStatistici(disciplina));
}

// The discipline is taken by value because callers pass references into the model or into m_stare,
// which incepe changes. The coroutine's own copy lasts until it ends.
QCoro::Task<> StatisticiClasaScreen::_loadStatistici(Subject disciplina)
{
    const quint64 cerere = m_stare.incepe(disciplina);
    // Drawn before the wait, so the loading page replaces the old content straight away.
    _deseneaza();
    // The screen can be closed while the request runs, so self is tested after the wait, before a
    // member is touched.
    QPointer<StatisticiClasaScreen> self(this);
    const std::shared_ptr<CadreApiService> api = cadreApiProvider();
    std::optional<StatisticiRaspuns> raspuns;
    try {
        // Identifiers that the class lacks go out as 0.
        const QJsonObject data =
            co_await api->getStatisticiClasa(m_clasa.anull.value_or(0), disciplina.id_disciplina,
                                             m_clasa.id_unit_sc.value_or(0), m_clasa.judet.value_or(0),
                                             m_clasa.numar_clasa.value_or(0));
        // Parsing sits inside the try, so an answer that makes it throw counts as a failed load
        // too.
        raspuns = StatisticiRaspuns::fromJson(data);
    } catch (...) {
        // Every failure reads the same to the teacher: the fixed text and "Reîncearcă".
    }
    if (!self)
        co_return;
    // Disciplines chosen in quick succession can leave several requests under way. The number from
    // incepe goes back with the result, and when m_stare answers false the screen stays as it is.
    if (raspuns ? m_stare.primeste(cerere, *raspuns) : m_stare.esueaza(cerere))
        _deseneaza();
}

void StatisticiClasaScreen::_inapoiLaDiscipline()
{
    // A request under way is not cancelled here; when it ends, m_stare judges it by its number.
    m_stare.inapoiLaDiscipline();
    _deseneaza();
}

void StatisticiClasaScreen::_deseneaza()
{
    // The states are tested in a fixed order: no discipline, loading, error, and only then the
    // statistics. Each early return leaves the band and the counts as they were, hidden behind
    // another page.
    m_titlu->setText(m_stare.titlu(m_clasa.nume_clasa));
    const bool selectata = m_stare.disciplinaSelectata().has_value();
    const bool active = m_stare.filtre().active();
    m_filtre->setVisible(selectata);
    m_filtre->setIcon(statistici_icons::filtru(active, Qt::white));
    m_filtre->setProperty("punct", active);
    m_inapoiDiscipline->setVisible(selectata);
    m_inapoiEcran->setVisible(!selectata);

    if (!selectata) {
        // Drops the pupils of the discipline just left, so none of their data waits in the hidden
        // list.
        m_modelElevi->seteaza({});
        m_stack->setCurrentIndex(m_discipline.isEmpty() ? FaraDiscipline : Discipline);
        return;
    }
    if (m_stare.loading()) {
        m_stack->setCurrentIndex(Incarcare);
        return;
    }
    if (m_stare.eroare()) {
        m_stack->setCurrentIndex(Eroare);
        return;
    }
    const QList<ElevStatistica> afisati = m_stare.eleviFiltrati();
    m_banda->setVisible(active);
    m_textBanda->setText(StatisticiClasaLogic::textFiltre(m_stare.filtre()));
    // The count covers both sides of the filter: with 30 pupils of whom 4 pass, textNumarare gets
    // 4 and 30.
    m_numarare->setText(StatisticiClasaLogic::textNumarare(afisati.size(), m_stare.totalElevi()));
    m_listaElevi->setVisible(!afisati.isEmpty());
    m_niciunElev->setVisible(afisati.isEmpty());
    m_modelElevi->seteaza(afisati);
    m_stack->setCurrentIndex(Statistici);
}

void StatisticiClasaScreen::_showFiltreDialog()
{
    auto *dialog = new QDialog(this);
    QVBoxLayout *layout = ui::dialogCuTitlu(dialog, u"filtreDialog"_s, u"Filtre"_s);

    // This reference into the state is read only while the dialog is being built; the button
    // handlers go back to m_stare.
    const FiltreStatistici &filtre = m_stare.filtre();
    // Adds a label and a prefilled field to the given layout and returns the field. Input method
    // hints guide on-screen keyboards and block nothing typed on a real one, so
    // StatisticiClasaLogic::aplica gets the raw text.
    const auto camp = [dialog](QBoxLayout *in, const QString &eticheta, const QString &name, const QString &hint,
                               Qt::InputMethodHints hints, const QString &text) {
        in->addWidget(new QLabel(eticheta, dialog));
        auto *edit = new QLineEdit(text, dialog);
        edit->setObjectName(name);
        edit->setPlaceholderText(hint);
        edit->setInputMethodHints(hints);
        in->addWidget(edit);
        return edit;
    };
    QLineEdit *note = camp(layout, u"Număr note (exact)"_s, u"numarNote"_s, u"ex: 2, 4, 6"_s, Qt::ImhDigitsOnly,
                           filtre.note ? QString::number(*filtre.note) : QString());
    auto *rand = new QHBoxLayout;
    auto *coloana = new QVBoxLayout;
    QLineEdit *media = camp(coloana, u"Media"_s, u"media"_s, u"ex: 5"_s, Qt::ImhFormattedNumbersOnly,
                            filtre.media ? StatisticiClasaLogic::textPrag(*filtre.media) : QString());
    rand->addLayout(coloana, 1);

    // The choice stays in the dialog until "Aplică".
    auto *grup = new QButtonGroup(dialog);
    grup->setExclusive(true);
    auto *segmente = new QHBoxLayout;
    segmente->setSpacing(0);
    // Each pair is the sign shown and the value stored. A button starts checked when its value
    // equals the state's comparison, so the stored values have to match in spelling.
    const std::pair<QString, QString> optiuni[] = {{u"≤"_s, u"<="_s}, {u"="_s, u"="_s}, {u"≥"_s, u">="_s}};
    for (const auto &[eticheta, valoare] : optiuni) {
        auto *b = new QToolButton(dialog);
        b->setObjectName(u"comparatie"_s);
        b->setProperty("comparatie", valoare);
        b->setText(eticheta);
        b->setCheckable(true);
        b->setChecked(valoare == filtre.comparatie);
        b->setMinimumSize(44, 36);
        kit::varianta(b, kit::Varianta::cip);
        b->setStyleSheet(u"QToolButton{font-size:14pt;}"_s);
        grup->addButton(b);
        segmente->addWidget(b);
    }
    rand->addLayout(segmente);
    layout->addLayout(rand);

    const QList<QPushButton *> butoane =
        ui::butoaneDialog(dialog, layout, {{u"Resetează"_s, u"reseteaza"_s}, {u"Aplică"_s, u"aplica"_s}});
    QPushButton *reseteaza = butoane.at(0);
    QPushButton *aplica = butoane.at(1);

    // The dialog is both the context of this connection and a child of the screen, so the handler
    // cannot run after either is gone. Closing the dialog in another way leaves the filters
    // unchanged.
    connect(reseteaza, &QPushButton::clicked, dialog, [this, dialog] {
        m_stare.reseteazaFiltre();
        dialog->accept();
        _deseneaza();
    });
    connect(aplica, &QPushButton::clicked, dialog, [this, dialog, note, media, grup] {
        // With no button checked, the comparison already in the state is kept.
        const QString comparatie = grup->checkedButton() ? grup->checkedButton()->property("comparatie").toString()
                                                         : m_stare.filtre().comparatie;
        m_stare.seteazaFiltre(StatisticiClasaLogic::aplica(note->text(), media->text(), comparatie));
        dialog->accept();
        _deseneaza();
    });
    // The height is asked for only now, when all the rows are in the layout.
    dialog->resize(380, dialog->sizeHint().height());
    dialog->open();
}
