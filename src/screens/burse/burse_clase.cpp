/*
 * Runs the class-level actions of the scholarships screen for the selected month: renaming a
 * class, moving pupils to another one, and granting a scholarship. A rename first settles on a
 * class label and its row ids, then joins the move's path in _mutaClasa, which simulates the
 * change, asks in a dialog and only then sends the real request. The methods are coroutines, and
 * the screen can be destroyed while they wait, so each checks a QPointer to it before using
 * members again.
 */
#include "screens/burse/burse_screen.h"

#include "core/api_service.h"
#include "core/burse/burse_intro_model.h"
#include "screens/burse/burse_dialoguri.h"
#include "screens/burse/dialog_acorda_bursa.h"
#include "widgets/alegere_lista.h"
#include "widgets/raspuns_dialog.h"

#include <QJsonArray>

#include <algorithm>
#include <QPointer>

using namespace Qt::StringLiterals;

// `redenumire` holds the old class label for a rename and is empty for a move; it selects the
// dialog's form, the progress text and the filter step at the end. With no month fields or no ids
// it ends silently.
QCoro::Task<> BurseScreen::_mutaClasa(QList<int> ids, std::optional<QString> redenumire)
{
    QPointer self(this);
    std::optional<QJsonObject> campuri = _corpLuna();
    if (!campuri || ids.isEmpty())
        co_return;
    // Copied before the first wait, so the dialog's heading names the month that was simulated
    // even if the selection changes meanwhile.
    const int an = *m_stare.anSelectat;
    const int luna = m_stare.lunaIntro;
    QJsonArray lista;
    for (int id : ids)
        lista << id;
    campuri->insert(u"ids"_s, lista);
    const std::optional<QJsonObject> efect = co_await _simuleaza(u"clasa_muta"_s, *campuri);
    if (!self || !efect)
        co_return;
    const burse::SimulareMutare sim = burse::simulareMutare(*efect);
    burse_ui::DialogClasa::Date date;
    date.redenumire = redenumire;
    date.antet = burse::antetDialogClasa(sim, burse::lunaAn(an, luna), redenumire.has_value());
    date.clase = burse::tabelClase(m_model->randuri());
    // Left empty, this makes the dialog omit its checkbox, and urmatoare() then answers false.
    if (!sim.luniUrmatoare.isEmpty())
        date.luniUrmatoare = burse::textLuniUrmatoare(sim);
    auto *dialog = new burse_ui::DialogClasa(date, this);
    QPointer<burse_ui::DialogClasa> pd(dialog);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // The dialog is a child of the screen and can vanish with it, hence the second guarded
    // pointer. If it is still there it must be released on this path too.
    if (!self || !pd || rezultat != QDialog::Accepted) {
        if (pd)
            pd->deleteLater();
        co_return;
    }
    // The request repeats the simulated fields and adds only the dialog's answers, which have to
    // be read before the dialog is released.
    QJsonObject corp = *campuri;
    corp.insert(u"clasa"_s, pd->clasa());
    corp.insert(u"litera"_s, pd->litera());
    corp.insert(u"urmatoare"_s, pd->urmatoare());
    pd->deleteLater();
    const QString text = redenumire ? u"Se redenumește clasa…"_s : u"Se mută elevii…"_s;
    const std::optional<QJsonObject> raspuns = co_await _lungSiReincarca(u"clasa_muta"_s, corp, text);
    if (!self || !raspuns)
        co_return;
    // A filter left on the old label would hide the renamed class. It moves to the new label only
    // if some row now carries it; a missing "clasa_noua" reads as an empty string and leaves the
    // filter alone.
    if (redenumire) {
        const QString clasaNoua = raspuns->value(u"clasa_noua"_s).toString();
        const QList<QJsonObject> &randuri = m_model->randuri();
        const bool gasita = std::any_of(randuri.cbegin(), randuri.cend(), [&clasaNoua](const QJsonObject &r) {
            return burse::eticheta(r) == clasaNoua;
        });
        if (gasita && !clasaNoua.isEmpty()) {
            burse::FiltreIntro filtre = m_model->filtre();
            filtre.clasa = clasaNoua;
            m_model->setFiltre(filtre);
            _reconstruiesteTab();
        }
    }
    // A plain outcome fits a brief message; one with a warning goes to the result dialog with both
    // lines.
    const burse::RezultatMutare mutare = burse::rezultatMutare(*raspuns);
    if (mutare.atentie.isEmpty())
        _snack(mutare.linie, true);
    else
        _arataRezultat(u"Clasa a fost schimbată"_s, {mutare.linie, mutare.atentie});
}

// An active class filter already names the class to rename; the picker is shown only without one.
QCoro::Task<> BurseScreen::_redenumesteClasa()
{
    QPointer self(this);
    // A copy, so the options offered and the ids looked up after the wait come from the same rows
    // even if the model changes in between.
    const QList<QJsonObject> randuri = m_model->randuri();
    if (randuri.isEmpty()) {
        _snack(u"Nu există burse în această lună."_s);
        co_return;
    }
    QString eticheta;
    if (m_model->filtre().clasa) {
        eticheta = *m_model->filtre().clasa;
    } else {
        const QList<burse::OptiuneRedenumire> optiuni = burse::optiuniRedenumire(randuri);
        QStringList texte;
        for (const burse::OptiuneRedenumire &o : optiuni)
            texte << o.text;
        const QString nume = u"alegeClasa"_s;
        const QString titlu = u"Ce clasă redenumești?"_s;
        const std::optional<int> ales = co_await kit::alegeDinLista(this, nume, titlu, texte);
        if (!self || !ales || *ales < 0 || *ales >= optiuni.size())
            co_return;
        eticheta = optiuni.at(*ales).eticheta;
    }
    const QList<int> ids = burse::idsClasa(randuri, eticheta);
    co_await _mutaClasa(ids, eticheta);
}

// Sends no request itself: the month's fields travel in the dialog's context, and an accepted
// answer leads only to the refresh after a change.
QCoro::Task<> BurseScreen::_adaugaBursa()
{
    QPointer self(this);
    const std::optional<QJsonObject> campuri = _corpLuna();
    if (!campuri)
        co_return;
    DialogAcordaBursa::Context context;
    context.titlu = u"Acordă bursă — "_s + burse::lunaAn(*m_stare.anSelectat, m_stare.lunaIntro);
    context.tipuri = m_stare.tipuri;
    context.banci = m_stare.banci;
    context.corpAcorda = *campuri;
    auto *dialog = new DialogAcordaBursa(context, this);
    QPointer<DialogAcordaBursa> pd(dialog);
    const int rezultat = co_await kit::raspunsDialog(dialog);
    // Released before the checks below, so a cancelled dialog is not left behind as a child of the
    // screen.
    if (pd)
        pd->deleteLater();
    if (!self || rezultat != QDialog::Accepted)
        co_return;
    co_await _dupaSchimbare();
}
