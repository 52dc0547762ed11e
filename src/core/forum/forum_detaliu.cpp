/*
 * Works out what the topic detail shows and offers from data already fetched. rapoartePeRaspuns
 * indexes the reports by reply id, and that index feeds both rapoarteNoi and continut, which
 * gathers replies and files under their author's CNP. Only trimiteRaspuns calls the server; it
 * posts the text before it uploads the attachment, because the upload names the new reply by its
 * id.
 */
#include "core/forum/forum_detaliu.h"

#include "foundation/api_errors.h"
#include "core/sortare_ro.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace forum_detaliu {

RapoartePeRaspuns rapoartePeRaspuns(const QList<ForumRaportare> &raportari)
{
    RapoartePeRaspuns out;
    // insert replaces an existing entry, so of several reports on one reply the last in the list
    // is kept, and rapoarteNoi counts that reply at most once.
    for (const ForumRaportare &r : raportari)
        out.insert(r.idRaspuns, r);
    return out;
}

int rapoarteNoi(const RapoartePeRaspuns &rapoarte)
{
    return static_cast<int>(std::count_if(rapoarte.begin(), rapoarte.end(),
                                          [](const ForumRaportare &r) { return r.esteNoua(); }));
}

Continut continut(const ForumTemaDetaliu &detaliu, const RapoartePeRaspuns &rapoarte, bool modElev)
{
    Continut out;
    QList<GrupAutor> &grupuri = out.grupuri;
    // Finds the author's group or appends a new one. The returned reference is good only until the
    // next call, since an append may move the list's elements. The name is set at creation, so
    // replies, which carry names, must be handled before files, which would give "Autor " plus the
    // CNP.
    auto grupul = [&grupuri](const QString &cnp, const QString &nume, const QString &tip) -> GrupAutor & {
        for (GrupAutor &g : grupuri)
            if (g.cnp == cnp)
                return g;
        grupuri.append({cnp, nume.isEmpty() ? u"Autor "_s + cnp : nume, tip, {}, {}, false});
        return grupuri.last();
    };
    // Files on the topic that its author did not add wait here, so that they join their owners'
    // groups after the reply files.
    QList<ForumFisier> aleAltora;
    for (const ForumFisier &f : detaliu.fisiereTema) {
        if (f.autorCnp == detaliu.tema.autorCnp)
            out.fisiereTema.append(f);
        else
            aleAltora.append(f);
    }
    for (const ForumRaspuns &r : detaliu.raspunsuri) {
        GrupAutor &g = grupul(r.autorCnp, r.autorNume, r.autorTip);
        g.raspunsuri.append(r);
        if (!modElev && rapoarte.contains(r.idRaspuns) && rapoarte.value(r.idRaspuns).esteNoua())
            g.areRaportNou = true;
    }
    for (const ForumFisier &f : detaliu.fisiereRaspunsuri)
        grupul(f.autorCnp, {}, f.autorTip).fisiere.append(f);
    for (const ForumFisier &f : aleAltora)
        grupul(f.autorCnp, {}, f.autorTip).fisiere.append(f);
    // Groups with a new report come first, then names in the order of comparaNumeRo; equal names
    // keep the order in which their groups appeared. In pupil mode the flag is never set, so only
    // the name counts.
    std::stable_sort(grupuri.begin(), grupuri.end(), [](const GrupAutor &a, const GrupAutor &b) {
        if (a.areRaportNou != b.areRaportNou)
            return a.areRaportNou;
        return comparaNumeRo(a.nume, b.nume) < 0;
    });
    return out;
}

Vizibilitate vizibilitate(const ForumTemaDetaliu &detaliu, bool modElev)
{
    Vizibilitate v;
    v.meniu = !modElev;
    v.controaleTema = !modElev && detaliu.poateEditaTema;
    // A locked topic closes the upload and the reply row for teachers too, while controaleTema
    // does not depend on the lock.
    v.incarcaLaTema = !modElev && detaliu.poateEditaTema && !detaliu.tema.blocat;
    v.randRaspuns = !detaliu.tema.blocat;
    v.rapoarte = !modElev;
    return v;
}

bool poateEdita(const ForumRaspuns &raspuns, const std::optional<QString> &myCnp)
{
    return myCnp && !myCnp->isEmpty() && raspuns.autorCnp == *myCnp;
}

bool poateSterge(const ForumFisier &fisier, const std::optional<QString> &myCnp)
{
    return myCnp && !myCnp->isEmpty() && fisier.autorCnp == *myCnp;
}

bool poateRaporta(const ForumRaspuns &raspuns, const std::optional<QString> &myCnp, bool modElev, bool raportareActiva)
{
    // An absent CNP skips the own-reply test here, whereas poateEdita and poateSterge refuse
    // without one.
    return modElev && raportareActiva && raspuns.autorTip == u"elev" && (!myCnp || raspuns.autorCnp != *myCnp);
}

QString titluContributii(int grupuri)
{
    return u"Contribuții ("_s + QString::number(grupuri) + (grupuri == 1 ? u" autor)"_s : u" autori)"_s);
}

QString textBanner(int noi)
{
    if (noi == 1)
        return u"Un mesaj a fost raportat de elevi și așteaptă decizia ta (primul în listă)."_s;
    return QString::number(noi) + u" mesaje au fost raportate de elevi și așteaptă decizia ta (primele în listă)."_s;
}

QString antetRaportat(const ForumRaportare &raport)
{
    if (raport.esteNoua())
        return u"Raportat de "_s + QString::number(raport.nr) + (raport.nr == 1 ? u" elev"_s : u" elevi"_s);
    if (raport.esteAscuns())
        return u"Ascuns pentru elevi"_s;
    return u"Raportare închisă — mesajul rămâne vizibil"_s;
}

QString formatData(const QString &text)
{
    // The time is optional and seconds are dropped: "2024-3-5 8:7:30" gives "05.03.2024 08:07" and
    // "2024-03-05" gives "05.03.2024 00:00". The pattern checks only the digits, so the validity
    // test below is what returns "2024-02-30" unchanged.
    static const QRegularExpression forma(uR"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{1,2})(?::\d{1,2}(?:\.\d+)?)?)?$)"_s);
    const QRegularExpressionMatch m = forma.match(text.trimmed());
    if (!m.hasMatch())
        return text;
    const QDate zi(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int ora = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minut = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    if (!zi.isValid() || !QTime::isValid(ora, minut, 0))
        return text;
    return zi.toString(u"dd.MM.yyyy"_s) + u' ' + QTime(ora, minut).toString(u"HH:mm"_s);
}

QList<MotivRaportare> motiveOferite(const QList<MotivRaportare> &aleTemei)
{
    if (!aleTemei.isEmpty())
        return aleTemei;
    return {{u"jignire"_s, u"Jignește sau batjocorește"_s},
            {u"nepotrivit"_s, u"Limbaj sau imagine nepotrivită"_s},
            {u"spam"_s, u"Spam / fără legătură cu tema"_s},
            {u"altceva"_s, u"Altceva"_s}};
}

QString textDecizie(const QString &decizie)
{
    if (decizie == u"ignora")
        return u"Raportarea a fost închisă. Mesajul rămâne vizibil."_s;
    if (decizie == u"ascunde")
        return u"Mesajul nu mai este vizibil pentru elevi."_s;
    if (decizie == u"exclude")
        return u"Mesajul a fost ascuns, iar elevul a fost exclus din temă."_s;
    // Any decision other than the three above gets this text.
    return u"Mesajul este din nou vizibil pentru elevi."_s;
}

// Parameters are taken by value because the coroutine suspends; the shared_ptr keeps the service
// alive even if the session's service is replaced meanwhile. An exception from the post leaves
// before the upload.
QCoro::Task<> trimiteRaspuns(std::shared_ptr<ForumApiService> api, int idTema, QString text,
                             std::optional<QString> atasament)
{
    const QString curat = text.trimmed();
    std::optional<int> idRaspuns;
    if (!curat.isEmpty()) {
        const RaspunsPostat postat = co_await api->postareRaspuns(idTema, curat);
        // Without the new reply's id the file goes to the topic: the reply is already posted, and
        // refusing here would have the user send it a second time.
        idRaspuns = ForumApiService::idDin(postat.idRaspuns);
    }
    // With blank text no reply is posted and the file goes to the topic. If the upload fails after
    // a post, the reply stays on the server.
    if (atasament)
        co_await api->uploadFisier(idTema, *atasament, idRaspuns);
}

} // namespace forum_detaliu
