#include "core/forum/forum_lista.h"

#include "platform/system/app_settings.h"

#include <QSet>
#include <QSettings>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace forum_lista {

namespace {

const QString kCheieAniTrecuti = u"forum_anii_trecuti"_s;
const QString kCheieFiltruClasa = u"forum_filtru_clasa"_s;
const QString kCheieOrdonare = u"forum_ordonare"_s;

bool dinScoalaForum(const ForumTema &tema, std::optional<int> scoala)
{
    return !scoala || tema.idUnitSc == *scoala;
}

QString faraNimicForum(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

SetariForum citesteSetari()
{
    QSettings &s = platform::appSettings();
    SetariForum setari;
    setari.aniTrecuti = s.value(kCheieAniTrecuti, false).toBool();
    bool ok = false;
    const int clasa = s.value(kCheieFiltruClasa).toInt(&ok);
    if (ok && clasa >= 1)
        setari.filtruClasa = clasa;
    const QVariant ordonare = s.value(kCheieOrdonare);
    if (ordonare.isValid())
        setari.ordonare = ordonare.toString();
    return setari;
}

void scrieSetari(const SetariForum &setari)
{
    QSettings &s = platform::appSettings();
    s.setValue(kCheieAniTrecuti, setari.aniTrecuti);
    s.setValue(kCheieFiltruClasa, setari.filtruClasa.value_or(0));
    s.setValue(kCheieOrdonare, setari.ordonare);
}

QList<ForumTema> temeDinAn(const QList<ForumTema> &teme, std::optional<int> scoala, const FiltreForum &filtre)
{
    QList<ForumTema> out;
    for (const ForumTema &t : teme) {
        if (!dinScoalaForum(t, scoala))
            continue;
        bool inAn = false;
        if (!filtre.aniTrecuti)
            inAn = !filtre.anCurent || t.anull == *filtre.anCurent;
        else if (filtre.anTrecutSelectat)
            inAn = t.anull == *filtre.anTrecutSelectat;
        else
            inAn = !filtre.anCurent || t.anull != *filtre.anCurent;
        if (inAn)
            out.append(t);
    }
    return out;
}

QList<ClasaForum> claseDinAn(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre)
{
    QList<ClasaForum> out;
    QSet<int> vazute;
    for (const ForumTema &t : temeDinAn(toate, scoala, filtre)) {
        if (t.idClasa <= 0 || vazute.contains(t.idClasa))
            continue;
        vazute.insert(t.idClasa);
        out.append({t.idClasa, numeClasa(toate, t.idClasa)});
    }
    std::stable_sort(out.begin(), out.end(), [](const ClasaForum &a, const ClasaForum &b) { return a.nume < b.nume; });
    return out;
}

std::optional<int> filtruClasaActiv(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre)
{
    if (!filtre.filtruClasa)
        return std::nullopt;
    for (const ClasaForum &c : claseDinAn(toate, scoala, filtre))
        if (c.id == *filtre.filtruClasa)
            return c.id;
    return std::nullopt;
}

QList<ForumTema> temeFiltrate(const QList<ForumTema> &toate, std::optional<int> scoala, const FiltreForum &filtre)
{
    const std::optional<int> clasa = filtruClasaActiv(toate, scoala, filtre);
    const QString cautare = filtre.cautare.trimmed().toLower();
    QList<ForumTema> out;
    for (const ForumTema &t : temeDinAn(toate, scoala, filtre)) {
        if (clasa && t.idClasa != *clasa)
            continue;
        if (!cautare.isEmpty()) {
            const QString tot = QStringList{t.titlu, faraNimicForum(t.previzualizare), faraNimicForum(t.numeClasa),
                                            faraNimicForum(t.elevNume), faraNimicForum(t.categorieDenumire)}
                                    .join(u' ')
                                    .toLower();
            if (!tot.contains(cautare))
                continue;
        }
        out.append(t);
    }
    return out;
}

QList<int> aniTrecutiDisponibili(const QList<ForumTema> &teme, std::optional<int> anCurent)
{
    QList<int> ani;
    for (const ForumTema &t : teme)
        if (t.anull > 0 && (!anCurent || t.anull != *anCurent) && !ani.contains(t.anull))
            ani.append(t.anull);
    std::sort(ani.begin(), ani.end(), std::greater<>());
    return ani;
}

QString numeClasa(const QList<ForumTema> &teme, int idClasa)
{
    for (const ForumTema &t : teme)
        if (t.idClasa == idClasa && t.numeClasa && !t.numeClasa->trimmed().isEmpty())
            return t.numeClasa->trimmed();
    return u"Clasa "_s + QString::number(idClasa);
}

QString numeAn(const QList<ForumTema> &teme, int an)
{
    for (const ForumTema &t : teme)
        if (t.anull == an && t.anScolar && !t.anScolar->isEmpty())
            return *t.anScolar;
    return u"an "_s + QString::number(an);
}

QString etichetaClasa(const QList<ForumTema> &teme, const ForumTema &tema)
{
    return tema.idClasa < 1 ? faraNimicForum(tema.numeClasa) : numeClasa(teme, tema.idClasa);
}

std::optional<QDateTime> dataActivitate(const ForumTema &tema)
{
    if (tema.ultimulRaspuns)
        if (const std::optional<QDateTime> d = parseazaData(*tema.ultimulRaspuns))
            return d;
    return parseazaData(tema.creatLa);
}

std::optional<QDateTime> dataOrdonare(const ForumTema &tema, const QString &ordonare)
{
    return ordonare == kOrdonareCreare ? parseazaData(tema.creatLa) : dataActivitate(tema);
}

QString liniaTimp(const ForumTema &tema, const QString &ordonare, const QDateTime &acum)
{
    if (ordonare == kOrdonareCreare || !tema.ultimulRaspuns)
        return u"creată "_s + oraSauData(parseazaData(tema.creatLa), acum);
    return u"ultima activitate "_s + oraSauData(dataOrdonare(tema, ordonare), acum);
}

QString textRaportari(int numar)
{
    return numar == 1 ? u"1 mesaj raportat de elevi"_s : QString::number(numar) + u" mesaje raportate de elevi"_s;
}

QList<RandGrupat<RandTema>> randuri(const QList<ForumTema> &afisate, const QString &ordonare, const QDateTime &acum)
{
    QList<RandTema> fixate;
    QList<ForumTema> celelalte;
    for (const ForumTema &t : afisate) {
        if (t.fixat)
            fixate.append({t, dataOrdonare(t, ordonare)});
        else
            celelalte.append(t);
    }
    std::stable_sort(fixate.begin(), fixate.end(), [](const RandTema &a, const RandTema &b) {
        if (a.data && b.data)
            return *a.data > *b.data;
        return a.data.has_value() && !b.data.has_value();
    });
    QList<RandGrupat<RandTema>> out;
    if (!fixate.isEmpty()) {
        out.append(antetGrupData(u"Fixate"_s, static_cast<int>(fixate.size())));
        for (const RandTema &r : fixate)
            out.append(r);
    }
    out.append(listaGrupataPeDate<ForumTema, RandTema>(
        celelalte, [&ordonare](const ForumTema &t) { return dataOrdonare(t, ordonare); },
        [](const ForumTema &t, const std::optional<QDateTime> &d) { return RandTema{t, d}; }, acum));
    return out;
}

QString textListaGoala(const FiltreForum &filtre, const QString &cautareElev, std::optional<int> filtruCategorie,
                       bool filtruClasaActivPus, bool modElev)
{
    if (!filtre.cautare.trimmed().isEmpty() || !cautareElev.isEmpty() || filtruCategorie || filtruClasaActivPus
        || filtre.aniTrecuti)
        return u"Nicio temă nu corespunde filtrelor."_s;
    if (modElev)
        return u"Nu există teme de discuție în anul curent."_s;
    return u"Nu aveți teme la această școală în anul curent.\nApăsați + pentru a deschide o temă nouă."_s;
}

} // namespace forum_lista
