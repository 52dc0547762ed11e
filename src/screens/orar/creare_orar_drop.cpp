/*
 * Turns what was dropped into a record for the slot-saving request, along two paths. On the class
 * grid, _dropPeCelula classifies the target cell, may ask how to share it, saves, then reloads the
 * class. On the overview, _dropAnsamblu looks at the cell without waiting for anything and starts
 * either a move along the row or a copy followed by a delete between classes. The coroutines watch
 * the screen through a QPointer and test it after waiting, because the screen can be closed while
 * a request or a dialog is open.
 */
#include "screens/orar/creare_orar_screen.h"

#include "core/api_service.h"
#include "core/orar/orar_logic.h"
#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "screens/orar/orar_vizual.h"
#include "widgets/raspuns_dialog.h"
#include "widgets/ruleaza_fundal.h"

#include <QJsonArray>
#include <QPointer>

using namespace Qt::StringLiterals;

// The screen's drag and drop: a palette entry or a lesson let go on a cell of the class's
// grid, and a lesson moved on the overview, along its class's row or onto another class's.
// A refused drop changes nothing on the server; an accepted one is saved and the screen
// reloads what it shows.

QCoro::Task<QString> CreareOrarScreen::_alegeModSuprapunere(QList<QJsonObject> altele)
{
    QPointer<CreareOrarScreen> self(this);
    QPointer<orar_ui::DialogSuprapunere> dialog = new orar_ui::DialogSuprapunere(altele, this);
    co_await kit::raspunsDialog(dialog);
    // The choice is read before the dialog is released. A dialog that went away with its parent
    // gives an empty string, and so does a closed screen; _dropPeCelula takes an empty choice as
    // "do nothing".
    QString alegere = dialog ? dialog->alegere : QString();
    if (dialog)
        dialog->deleteLater();
    co_return self ? alegere : QString();
}

// The day and the payload come by value because the coroutine goes on after the signal that
// started it has returned; references to the signal's arguments would dangle after the first wait.
QCoro::Task<> CreareOrarScreen::_dropPeCelula(QString zi, int ora, QJsonObject payload)
{
    QPointer<CreareOrarScreen> self(this);
    // A drop made while the class loads would land in the proposal of the class shown before.
    if (m_stare.incarcariClasa > 0)
        co_return;
    const int idPropunere = _idPropunereClasa();
    // A loaded proposal can be an empty object, when the server answers with null, so the optional
    // holding a value is not enough: the "id" key is what shows that there is a proposal to save
    // into.
    if (!m_stare.propunere || !m_stare.propunere->contains(u"id"_s)) {
        _snack(u"Generați mai întâi propunerea clasei (butonul „Generează”)."_s, true);
        co_return;
    }
    const std::optional<int> clasa = m_stare.clasaSelectata;
    const bool pseudo = clasa == orar::kPseudoClasa;
    const QString tip = json::text(payload, u"tip");
    // The result picks the path: Plina refuses at once, Intreaba asks the user, Paralel sets the
    // parallel flag, and anything else goes straight on with the week parity found here.
    orar::Alaturare a = orar::alaturare(orar::sloturiLa(m_stare.lectii, zi, ora), payload, pseudo);
    bool paralel = a.fel == orar::FelAlaturare::Paralel;
    if (a.fel == orar::FelAlaturare::Plina) {
        _snack(u"Celula are deja 10 ore în paralel — cât permite orarul. Ștergeți una întâi."_s, true);
        co_return;
    }
    if (a.fel == orar::FelAlaturare::Intreaba) {
        const QString mod = co_await _alegeModSuprapunere(a.altele);
        // The proposal id was read before the question. If another class was selected meanwhile,
        // saving would write into a grid the user no longer looks at, so the drop is abandoned.
        if (!self || mod.isEmpty() || m_stare.clasaSelectata != clasa)
            co_return;
        if (mod == u"paralel") {
            paralel = true;
        } else {
            const orar::Bisaptamanal b = orar::bisaptamanal(a.altele.first());
            if (b.altaDevineImpara) {
                // The lesson already in the cell is moved to the odd weeks before the new one is
                // saved with b.paritate. This call also reloads the class, so the lesson times
                // below are worked out from the fresh list.
                co_await _seteazaSaptamana(a.altele.first(), u"impara"_s);
                if (!self)
                    co_return;
            }
            a.paritate = b.paritate;
        }
    }
    // Checked once the cell's question is answered: a week change made there stays.
    if (tip == u"paleta" && !orar::areCnpValid(payload.value(u"disciplina"_s).toObject())) {
        _snack(u"Disciplina nu are CNP de profesor în catalog — nu poate intra în orar."_s, true);
        co_return;
    }
    const orar::OreLectie ore{orar::oraStartPt(m_stare.lectii, ora), orar::oraStopPt(m_stare.lectii, ora)};
    const QJsonObject rec = orar::inregistrareDrop(payload, idPropunere, zi, ora, ore, a.paritate, paralel);
    try {
        const QJsonObject r = co_await ApiService::instance().genOrarSlotSalveaza(_idAn(), rec);
        if (!self)
            co_return;
        if (clasa)
            co_await _incarcaClasa(*clasa, false);
        if (!self)
            co_return;
        const QString avertisment = json::text(r, u"avertisment");
        if (!avertisment.isEmpty())
            _snack(avertisment, true);
        // These two kinds enter the timetable without a teacher, so the new lesson is looked up by
        // the id in the reply and the assignment dialog follows. The lookup works only after the
        // reload above has brought the lesson into m_stare.lectii.
        if ((tip == u"lipsa" || tip == u"activitate") && m_stare.clasaSelectata == clasa) {
            const int idNou = orar::toInt(r.value(u"id"_s));
            for (const QJsonObject &l : std::as_const(m_stare.lectii))
                if (orar::toInt(l.value(u"id"_s)) == idNou) {
                    // The dialog can reload the class and replace the list this loop walks. The
                    // lesson is passed by value and the loop is left right after, so the old
                    // iterators are not used again.
                    co_await _dialogAtribuieCadru(l, _idPropunereClasa());
                    break;
                }
        }
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la salvare: "_s + text, true);
    }
}

// Decides without waiting whether an overview drop can go ahead. An occupied cell is refused here,
// with no offer to place lessons in parallel as on the class grid; the wording depends on whether
// the cell is on the lesson's own row.
void CreareOrarScreen::_dropAnsamblu(const QJsonObject &payload, const QJsonObject &propunere, const QString &zi, int ora)
{
    const QJsonObject slot = payload.value(u"slot"_s).toObject();
    const int idProp = orar::toInt(propunere.value(u"id"_s));
    const bool acelasiRand = orar::toInt(payload.value(u"id_propunere"_s)) == idProp;
    QList<QJsonObject> celula;
    for (const QJsonValue &v : propunere.value(u"sloturi"_s).toArray()) {
        const QJsonObject l = v.toObject();
        if (json::text(l, u"ziua") == zi && orar::toInt(l.value(u"ordine_ora"_s)) == ora)
            celula.append(l);
    }
    if (!celula.isEmpty()) {
        const QJsonObject &o = celula.first();
        // A lesson let go on the cell it came from is no mistake, so it ends without a message.
        if (acelasiRand && orar::toInt(o.value(u"id"_s)) == orar::toInt(slot.value(u"id"_s)))
            return;
        const QString clasa = json::text(propunere, u"nume_clasa");
        if (acelasiRand)
            _snack(u"Nu se poate: celula e deja ocupată de „"_s + json::text(o, u"denumire_disciplina") + u"” ("_s
                       + json::text(o, u"nume_profesor") + u"). Mutați întâi ora respectivă pe un loc liber."_s,
                   true);
        else
            _snack(u"Nu se poate: celula țintă de la "_s + clasa + u" e deja ocupată de „"_s
                       + json::text(o, u"denumire_disciplina") + u"”. Alegeți o celulă liberă de pe rândul clasei "_s + clasa + u"."_s,
                   true);
        return;
    }
    if (acelasiRand)
        kit::ruleazaFundal(_mutaSlotAnsamblu(payload, zi, ora));
    else
        kit::ruleazaFundal(_mutaIntreClase(payload, propunere, zi, ora));
}

// Reads the proposals and then the selected class, so both views match the server. The result is
// false once the screen is gone, which tells the caller to stop before touching members; a failed
// read of the proposals is thrown to the caller.
QCoro::Task<bool> CreareOrarScreen::_reincarcaSiDeseneaza()
{
    QPointer<CreareOrarScreen> self(this);
    co_await _reincarcaPropuneri();
    if (!self)
        co_return false;
    if (m_stare.clasaSelectata)
        co_await _incarcaClasa(*m_stare.clasaSelectata, false);
    if (!self)
        co_return false;
    _deseneaza();
    co_return true;
}

QCoro::Task<> CreareOrarScreen::_mutaSlotAnsamblu(QJsonObject payload, QString zi, int ora)
{
    QPointer<CreareOrarScreen> self(this);
    const QJsonObject rec = orar::inregistrareMutare(payload.value(u"slot"_s).toObject(),
                                                     orar::toInt(payload.value(u"id_propunere"_s)), zi, ora);
    try {
        const QJsonObject r = co_await ApiService::instance().genOrarSlotSalveaza(_idAn(), rec);
        if (!self)
            co_return;
        if (!co_await _reincarcaSiDeseneaza())
            co_return;
        if (!json::text(r, u"avertisment").isEmpty())
            _snack(json::text(r, u"avertisment"), true);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la mutare: "_s + text, true);
    }
}

// Moves a lesson by saving a copy in the target class and then deleting the original. In this
// order a failure in between leaves the lesson twice, which can be undone, instead of losing it.
// The checks and the confirmation come first, before anything is written.
QCoro::Task<> CreareOrarScreen::_mutaIntreClase(QJsonObject payload, QJsonObject propunere, QString zi, int ora)
{
    QPointer<CreareOrarScreen> self(this);
    const QJsonObject l = payload.value(u"slot"_s).toObject();
    const QString dn = json::text(l, u"denumire_disciplina");
    const QString s = _numeClasaPropunere(orar::toInt(payload.value(u"id_propunere"_s)));
    QString c = json::text(propunere, u"nume_clasa");
    if (c.isEmpty())
        c = u"?"_s;
    QList<QJsonObject> discipline;
    try {
        const QJsonObject d = co_await ApiService::instance().genOrarDisciplineClasa(_idAn(), orar::toInt(propunere.value(u"id_clasa"_s)));
        if (!self)
            co_return;
        discipline = json::looseObjects(d.value(u"discipline"_s));
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Nu am putut citi catalogul clasei "_s + c + u": "_s + text, true);
        co_return;
    }
    // The lesson takes on the target class's own discipline entry, and with it that class's
    // teacher, so the entry must exist there and carry a valid CNP. The confirmation names both
    // teachers when they differ.
    const std::optional<QJsonObject> x = orar::disciplinaPotrivita(l, discipline);
    if (!x) {
        _snack(u"Nu se poate: „"_s + dn + u"” nu există în catalogul clasei "_s + c + u" — ora nu poate fi mutată acolo."_s, true);
        co_return;
    }
    if (!orar::areCnpValid(*x)) {
        _snack(u"Nu se poate: „"_s + json::text(*x, u"disciplina") + u"” la "_s + c + u" nu are CNP de profesor în catalog."_s, true);
        co_return;
    }
    const QString profL = json::text(l, u"nume_profesor");
    const QString profX = json::text(*x, u"nume_profesor");
    const QString corp = u"• La "_s + s + u" ora DISPARE din orar.\n• La "_s + c + u" se ADAUGĂ "_s + orar::numeZi(zi) + u", ora "_s
        + QString::number(ora)
        + (orar::numeEgale(profL, profX) ? QString(u" (același profesor: "_s + profX + u")"_s)
                                         : QString(u", cu profesorul clasei: "_s + profX + u" (la "_s + s + u" preda "_s + profL + u")"_s))
        + u"."_s;
    const bool da = co_await _confirma(u"Mut o oră de „"_s + dn + u"” de la "_s + s + u" la "_s + c + u"?"_s, corp);
    if (!self || !da)
        co_return;
    const QJsonObject rec = orar::inregistrareIntreClase(l, *x, orar::toInt(propunere.value(u"id"_s)), zi, ora);
    QJsonObject salvat;
    try {
        salvat = co_await ApiService::instance().genOrarSlotSalveaza(_idAn(), rec);
        if (!self)
            co_return;
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la mutarea între clase: "_s + text, true);
        co_return;
    }
    // C++ does not allow co_await inside a catch handler, so the error text is kept here and the
    // undo runs after the block. A null string means the delete succeeded.
    QString eroareStergere;
    try {
        co_await ApiService::instance().genOrarSlotSterge(_idAn(), orar::toInt(l.value(u"id"_s)));
    } catch (...) {
        eroareStergere = mesajEroare(std::current_exception());
    }
    if (!self)
        co_return;
    if (!eroareStergere.isNull()) {
        // Undo the copy, so the lesson is not left in two classes.
        bool anulat = false;
        // The copy is removed by the id the server gave it. If this fails too, anulat stays false
        // and the message says that the lesson is now in both classes.
        try {
            co_await ApiService::instance().genOrarSlotSterge(_idAn(), orar::toInt(salvat.value(u"id"_s)));
            anulat = true;
        } catch (...) {
        }
        if (!self)
            co_return;
        const QString baza = u"Eroare la mutarea între clase: "_s + eroareStergere;
        _snack(anulat ? QString(baza + u" Mutarea a fost anulată."_s)
                      : QString(baza + u" Ora a rămas în ambele clase: la "_s + s + u" și la "_s + c + u"."_s),
               true);
        kit::ruleazaFundal(_reincarcaPropuneri());
        co_return;
    }
    // By now the move is done on the server; this block covers the reload and the messages.
    try {
        if (!co_await _reincarcaSiDeseneaza())
            co_return;
        _snack(u"Ora de „"_s + dn + u"” a fost mutată de la "_s + s + u" la "_s + c + u"."_s);
        if (!json::text(salvat, u"avertisment").isEmpty())
            _snack(json::text(salvat, u"avertisment"), true);
    } catch (...) {
        const QString text = mesajEroare(std::current_exception());
        if (self)
            _snack(u"Eroare la mutarea între clase: "_s + text, true);
    }
}
