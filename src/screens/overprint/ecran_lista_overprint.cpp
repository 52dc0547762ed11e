/*
 * Drives a list of records from the server's reply to the screen, for a subclass that supplies the
 * cards and the row actions. The constructor builds only the head, and its search, session and
 * reload handlers go through `m_date`, which is null until `_termina` stores the subclass's state;
 * that call must come before any of them fires. From then on load() fills the state,
 * `_redeseneaza` copies it into the head and `_body` hands the filtered records to the stacked
 * body. Edits pass through a dialog whose save is given load() as its reload step.
 */
#include "screens/overprint/ecran_lista_overprint.h"

#include "core/overprint/diplome_prefs.h"
#include "core/sesiune/an_scolar_provider.h"
#include "screens/overprint/overprint_ui.h"
#include "widgets/an_incarcare.h"
#include "widgets/lista_carduri.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

EcranListaOverprint::EcranListaOverprint(DescriereListaOverprint descriere, QWidget *parent)
    : QWidget(parent), m_descriere(std::move(descriere))
{
    m_parti = construiesteAntetOverprint(this, m_descriere.antet);
    connect(m_parti.comune, &QToolButton::clicked, this, [this] { _editTemplate(); });
    connect(m_parti.reincarca, &QToolButton::clicked, this, [this] { load(); });
    // The search works on the records already held, so only the body is redrawn and no request
    // goes out.
    connect(m_parti.cautare, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_date->filtru.cautare = t;
        _body();
    });
    // The session is part of the server request, so a new choice needs a full load; nullopt stands
    // for all sessions.
    connect(m_parti.sesiuni, &FiltruSesiuniOverprint::aleasa, this, [this](std::optional<QString> sesiune) {
        m_date->sesiuneFiltru = std::move(sesiune);
        load();
    });
}

EcranListaOverprint::~EcranListaOverprint() = default;

// Keeps a pointer to `stare`, not a copy, so the state must live as long as the frame uses it.
// State and body come first because `_redeseneaza` reads both; the load comes last because it
// redraws too.
void EcranListaOverprint::_termina(StareListaOverprint &stare)
{
    m_date = &stare;
    m_corp = new CorpListaOverprint(m_descriere.numeEroare, m_descriere.textGol, m_descriere.numeGol, this);
    m_corp->lista()->setAccessibleName(m_descriere.numeLista);
    connect(m_corp, &CorpListaOverprint::actiune, this, &EcranListaOverprint::_actiune);
    // Enter or a click opens every placed field of the record.
    connect(m_corp, &CorpListaOverprint::deschis, this, [this](const QJsonObject &r) { _editCampuri(r, false); });
    m_parti.root->addWidget(m_corp, 1);

    // The header follows the selected year; a change of year alone does not reload.
    anScolarProvider().watch(this, [this](const AnScolarState &) { _redeseneaza(); });
    // Read before the first redraw, which sets the switch from it.
    m_date->majuscule = DiplomePrefs::getMajuscule();
    _redeseneaza();
    kit::ruleazaFundal(load());
}

kit::ListaCarduri *EcranListaOverprint::lista() const
{
    return m_corp->lista();
}

// Worked out from the full list on each call, so the result follows the current search without a
// second list to keep in step.
QList<QJsonObject> EcranListaOverprint::filtrate() const
{
    return m_date->filtru.aplica(m_date->inregistrari);
}

void EcranListaOverprint::_redeseneaza()
{
    // The count is of the loaded records, not of those the search leaves: with 40 loaded and 3
    // matching it still says 40.
    m_parti.antet->setText(u"An școlar "_s + anScolarProvider().state().labelSelectat() + u" • "_s
                           + QString::number(m_date->inregistrari.size()) + m_descriere.unitati);
    _redeseneazaActiuni();
    m_parti.majuscule->setChecked(m_date->majuscule);
    m_parti.sesiuni->seteaza(m_date->sesiuni, m_date->sesiuneFiltru);
    _body();
}

void EcranListaOverprint::_body()
{
    m_corp->arata(m_date->incarca, m_date->eroare, filtrate(), [this](const QJsonObject &r) { return _card(r); });
}

QCoro::Task<> EcranListaOverprint::load()
{
    // The session drop-down may change faster than the server answers: only the latest lands.
    const int idAn = kit::anPentruIncarcare(m_cereri, m_date->incarca, m_date->eroare, [this] { _redeseneaza(); });
    // Without a usable year id there is nothing to ask the server for.
    if (idAn < 1)
        co_return;
    auto sarcina = m_cereri.asteapta(
        this, m_descriere.lista(idAn, m_date->sesiuneFiltru),
        [this](ListaOverprint lista) {
            m_date->inregistrari = std::move(lista.inregistrari);
            m_date->sesiuni = std::move(lista.sesiuni);
            // Takes the new session list, so it must follow the assignment above it.
            kit::pastreazaDacaListata(m_date->sesiuneFiltru, m_date->sesiuni);
        },
        [this](const QString &eroare) {
            m_date->eroare = eroare;
        });
    // The loading flag is cleared only past this point, so a load that ends here leaves it to the
    // request that took its place.
    if (!co_await std::move(sarcina))
        co_return;
    m_date->incarca = false;
    _redeseneaza();
}

int EcranListaOverprint::_anSelectat()
{
    const int idAn = anScolarProvider().state().idSelectat;
    if (idAn < 1)
        kit::snack(this, u"Selectați un an școlar."_s, QColor(0xFFF44336));
    return idAn < 1 ? 0 : idAn;
}

// The record is taken by value: the coroutine suspends while the fields are read, and the caller's
// reference may be gone by then. A missing field list ends the call without a dialog, while groups
// that come out empty get a notice worded for the mode asked for.
QCoro::Task<> EcranListaOverprint::_editCampuri(QJsonObject inregistrare, bool doarGoale)
{
    auto citire = overprint_ui::campuriPentruDialog(this, m_descriere.campuri(inregistrare));
    const std::optional<QList<QJsonObject>> campuri = co_await std::move(citire);
    if (!campuri)
        co_return;
    const QList<overprint::GrupCampuri> grupe = overprint::grupeazaCampuri(*campuri, doarGoale, m_descriere.ordineGrupe);
    if (grupe.isEmpty()) {
        if (doarGoale)
            overprint_ui::informare(this, m_descriere.titluFaraGoale, m_descriere.textFaraGoale, u"informareCampuri"_s);
        else
            overprint_ui::informare(this, m_descriere.titluFaraCampuri, m_descriere.textFaraCampuri,
                                    u"informareCampuri"_s);
        co_return;
    }
    _deschideDialogDate(new DialogCampuriOverprint(inregistrare, grupe,
                                                   doarGoale ? m_descriere.texteGoale : m_descriere.texteToate, this));
}

void EcranListaOverprint::_deschideDialogDate(DialogDateOverprint *dialog)
{
    connect(dialog, &DialogDateOverprint::salveaza, this, [this, dialog] { _salveazaDialog(dialog); });
    dialog->open();
}

QCoro::Task<> EcranListaOverprint::_salveazaDialog(QPointer<DialogDateOverprint> dialog)
{
    // Read before the first suspension, while the dialog still exists.
    const QJsonObject corp = dialog->corp();
    // The update function and the data are copied into the callback, so the save needs neither the
    // dialog's fields nor `m_descriere` once it runs.
    auto salvare = overprint_ui::salveazaSiReincarca(
        this, dialog, [actualizeaza = m_descriere.actualizeaza, corp] { return actualizeaza(corp); },
        [this] { return load(); });
    co_await std::move(salvare);
}
