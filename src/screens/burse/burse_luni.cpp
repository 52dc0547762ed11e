/*
 * Handles the life of a month on the scholarships screen: adding a year, then opening, cancelling,
 * recalculating or correcting a month. Each action checks its preconditions, asks the user, sends
 * the request and leaves the screen reloaded. Opening goes through _scrieSiReincarca, while the
 * other month actions use the long-operation path, which reloads by itself and hands back the
 * reply for the result text. A year has to be selected before a month can be opened, and a month
 * has to be open before the rest apply.
 */
#include "screens/burse/burse_screen.h"

#include "core/api_service.h"
#include "core/burse/burse_intro_model.h"
#include "core/ceas.h"
#include "core/sesiune/auth_provider.h"
#include "screens/burse/burse_dialoguri.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString textLungLuni(const QString &inceput, int an, int luna)
{
    return inceput + burse::lunaAn(an, luna) + u"…\nLa o lună mare poate dura un minut sau două."_s;
}

} // namespace

QCoro::Task<> BurseScreen::_adaugaAn()
{
    QPointer self(this);
    const std::optional<UserSession> sesiune = authProvider().state().session;
    if (!sesiune)
        co_return;
    // With 2025 selected it suggests 2026; with no year selected, the one after today's.
    const int sugerat = m_stare.anSelectat ? *m_stare.anSelectat + 1 : ceas::azi().year() + 1;
    burse_ui::CerereCamp cerere;
    cerere.nume = u"dialogAn"_s;
    cerere.titlu = u"Adaugă an calendaristic"_s;
    cerere.eticheta = u"Anul (ex. 2026)"_s;
    cerere.text = QString::number(sugerat);
    cerere.ok = u"Adaugă"_s;
    cerere.numeric = true;
    const std::optional<QString> text = co_await burse_ui::cereCamp(this, cerere);
    if (!self || !text)
        co_return;
    const std::optional<int> an = burse::intTastat(*text);
    if (!an)
        co_return;
    if (*an < 2018 || *an > 2100) {
        _snack(u"An invalid."_s);
        co_return;
    }
    _setOcupat(true);
    const QJsonObject campuri{{u"id_unitate"_s, sesiune->idUnitate}, {u"id_judet"_s, sesiune->idJudet}, {u"id_anul"_s, *an}};
    const RaspunsScriere raspuns = co_await _scrie(u"an_add"_s, campuri);
    if (!self)
        co_return;
    if (raspuns.data) {
        // The year is added to the list just once, even when the server accepts one already there.
        const bool exista = std::any_of(m_stare.ani.cbegin(), m_stare.ani.cend(), [&an](const QJsonObject &o) {
            return o.value(u"id_anul"_s).toInt() == *an;
        });
        if (!exista)
            m_stare.ani.prepend(QJsonObject{{u"id_anul"_s, *an}});
        m_stare.anSelectat = *an;
        // Makes a load still running for the former year outdated, so its rows cannot land under
        // the new one. The month's data is cleared for the same reason before the screen is
        // rebuilt.
        ++m_cerereIntro;
        m_stare.zileLuna.reset();
        m_stare.ultimaDeschisa = false;
        m_model->setRanduri({});
        _reconstruieste();
        _snack(u"An adăugat. Acum deschide o lună."_s, true);
        co_await _loadIntro();
        if (!self)
            co_return;
    } else {
        _snack(u"Eroare: "_s + raspuns.eroare);
    }
    _setOcupat(false);
}

QCoro::Task<> BurseScreen::_deschideLuna()
{
    QPointer self(this);
    std::optional<QJsonObject> campuri = _corpLuna();
    if (!campuri)
        co_return;
    // Text that is no number becomes 0 and so fails the range check with the same message.
    const int zile = burse::intTastat(m_stare.campZile).value_or(0);
    if (zile < 1 || zile > 31) {
        _snack(u"Introdu zilele lucrătoare (1..31)."_s);
        co_return;
    }
    const QString intrebare = burse::confirmareDeschidere(m_stare.lunaIntro, *m_stare.anSelectat, zile);
    const bool da = co_await _confirm(intrebare);
    if (!self || !da)
        co_return;
    campuri->insert(u"zile_lucratoare"_s, zile);
    const std::optional<std::chrono::milliseconds> asteptare = TimpiBurse::curent().lung;
    const QString prefix = u"Eroare deschidere lună: "_s;
    // The success message is built from the server's reply.
    const std::function<QString(const QJsonObject &)> mesaj = burse::mesajDeschisa;
    co_await _scrieSiReincarca(u"luna_deschide"_s, *campuri, mesaj, prefix, asteptare);
}

QCoro::Task<> BurseScreen::_anuleazaLuna()
{
    QPointer self(this);
    const std::optional<LunaDeschisa> l = _lunaDeschisa();
    if (!l)
        co_return;
    // A trial run first: the confirmation describes the effect the server reports, and the same
    // fields are then sent for real.
    const std::optional<QJsonObject> efect = co_await _simuleaza(u"luna_anuleaza"_s, l->campuri);
    if (!self || !efect)
        co_return;
    const QString intrebare = burse::confirmareAnulare(l->luna, l->an, *efect);
    const QString text = u"Se anulează luna "_s + burse::lunaAn(l->an, l->luna) + u"…"_s;
    const std::optional<QJsonObject> raspuns = co_await _confirmaSiLung(intrebare, u"luna_anuleaza"_s, l->campuri, text);
    if (self && raspuns)
        _snack(burse::mesajAnulata(l->luna, l->an, *raspuns), true);
}

QCoro::Task<> BurseScreen::_recalcValoriLuna()
{
    QPointer self(this);
    const std::optional<LunaDeschisa> l = _lunaDeschisa();
    if (!l)
        co_return;
    const int toate = int(m_model->randuri().size());
    const int manuale = burse::numarManuale(m_model->randuri());
    // Values set by hand are left alone. With 10 rows of which 3 are manual the question speaks of
    // 7 and 3; with all 10 manual there is nothing to do.
    if (manuale >= toate) {
        _snack(u"Nu există burse calculate automat în această lună."_s);
        co_return;
    }
    const QString intrebare = burse::confirmareRecalculare(l->luna, l->an, toate - manuale, manuale);
    const QString text = textLungLuni(u"Se recalculează bursele din "_s, l->an, l->luna);
    const std::optional<QJsonObject> raspuns =
        co_await _confirmaSiLung(intrebare, u"luna_recalc_valori"_s, l->campuri, text);
    if (self && raspuns)
        _arataRezultat(u"Bursele lunii au fost recalculate"_s, burse::liniiRecalculare(*raspuns));
}

QCoro::Task<> BurseScreen::_modificaZile()
{
    QPointer self(this);
    const std::optional<LunaDeschisa> l = _lunaDeschisa();
    if (!l)
        co_return;
    burse_ui::CerereCamp cerere;
    cerere.nume = u"dialogModificaZile"_s;
    cerere.titlu = u"Zile lucrătoare — "_s + burse::lunaAn(l->an, l->luna);
    cerere.antet = u"Luna e deschisă cu %1 zile lucrătoare."_s.arg(*m_stare.zileLuna);
    cerere.eticheta = u"Numărul corect de zile lucrătoare"_s;
    cerere.text = QString::number(*m_stare.zileLuna);
    cerere.nota = burse::notaModificaZile(burse::numarManuale(m_model->randuri()));
    cerere.ok = u"Salvează și recalculează"_s;
    cerere.numeric = true;
    // Keeps the dialog open with the error until the number is from 1 to 31.
    cerere.verifica = [](const QString &text) -> std::optional<QString> {
        const std::optional<int> zile = burse::intTastat(text);
        if (zile && *zile >= 1 && *zile <= 31)
            return std::nullopt;
        return u"Scrie un număr între 1 și 31."_s;
    };
    const std::optional<QString> text = co_await burse_ui::cereCamp(this, cerere);
    if (!self || !text)
        co_return;
    QJsonObject corp = l->campuri;
    // The check above already held, so the fallback 0 is not expected to be sent.
    corp.insert(u"zile_lucratoare"_s, burse::intTastat(*text).value_or(0));
    const QString textOcupat = textLungLuni(u"Se recalculează bursele din "_s, l->an, l->luna);
    const std::optional<QJsonObject> raspuns = co_await _lungSiReincarca(u"luna_recalc"_s, corp, textOcupat);
    if (self && raspuns)
        _arataRezultat(u"Zilele lucrătoare au fost corectate"_s, burse::liniiModificaZile(*raspuns));
}
