/*
 * Carries canteen menus between the server's JSON and the form, and prepares their components,
 * prices, list rows and attached PDF. A reply fills a MeniuForm, ticking changes its ordered
 * component ids, and corpMeniu turns the form back into a body to save. A newly picked document is
 * held in form.act, apart from the areAct flag read from the reply, and the labels depend on both.
 * A downloaded document must pass a check of its content and then of its name before its bytes are
 * handed over.
 */
#include "core/cantina/cantina_meniu_logic.h"

#include "core/cantina/cantina_clienti_logic.h"
#include "core/cantina/cantina_comun.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "platform/system/document_names.h"

using namespace Qt::StringLiterals;

namespace cantina {

void BifeOrdonate::bifeaza(int id)
{
    // An id is kept once, at its first place, because corpMeniu sends the ids in this order:
    // ticking 3, 5, 3 leaves 3, 5.
    if (!m_ids.contains(id))
        m_ids.append(id);
}

void BifeOrdonate::debifeaza(int id)
{
    // Ticking the id again later puts it at the end: 3, 5 becomes 5, 3 once 3 is unticked and
    // ticked.
    m_ids.removeAll(id);
}

void BifeOrdonate::comuta(int id)
{
    if (contine(id))
        debifeaza(id);
    else
        bifeaza(id);
}

Zecimal totalMeniu(const QJsonArray &catalog, const BifeOrdonate &bife)
{
    Zecimal total;
    // Walks the catalogue and not the ticks, as the prices are there; a ticked id that the
    // catalogue lacks adds nothing.
    for (const QJsonValue &v : catalog) {
        const QJsonObject c = v.toObject();
        const std::optional<int> id = idIntreg(c.value(u"id_componenta"_s));
        if (id && bife.contine(*id))
            total += Zecimal::dinJson(c.value(u"pret_curent"_s));
    }
    return total;
}

MeniuForm meniuDinRaspuns(const QJsonObject &raspuns, const QString &azi)
{
    MeniuForm f;
    const QJsonObject m = raspuns.value(u"meniu"_s).toObject();
    f.titlu = json::text(m, u"titlu");
    f.continut = json::text(m, u"continut");
    f.data = json::text(m, u"data");
    // A reply with no "meniu" ends here too, so a new form opens on the day the caller passes.
    if (f.data.isEmpty())
        f.data = azi;
    f.caNr = json::text(m, u"ca_nr");
    f.caData = json::text(m, u"ca_data");
    const QJsonValue act = m.value(u"are_act"_s);
    // The flag may come as true or as the number 1; anything else, a text "1" included, means no
    // document.
    f.areAct = act.isBool() ? act.toBool() : (act.isDouble() && act.toDouble() == 1);
    for (const QJsonValue &v : raspuns.value(u"componente"_s).toArray())
        if (const std::optional<int> id = idIntreg(v.toObject().value(u"id_componenta"_s)))
            f.bife.bifeaza(*id);
    return f;
}

QJsonObject corpMeniu(std::optional<int> idMeniu, const MeniuForm &form)
{
    QJsonObject corp;
    if (idMeniu)
        corp.insert(u"id_meniu"_s, *idMeniu);
    corp.insert(u"data"_s, form.data);
    corp.insert(u"titlu"_s, form.titlu.trimmed());
    // The key differs from the one meniuDinRaspuns reads: this text comes in as "continut" and
    // goes out as "observatii".
    corp.insert(u"observatii"_s, form.continut.trimmed());
    corp.insert(u"ca_nr"_s, form.caNr.trimmed());
    corp.insert(u"ca_data"_s, form.caData.trimmed());
    // The document's keys go out only with a newly picked file; a save without one doesn't mention
    // the document at all.
    if (form.act) {
        corp.insert(u"act_base64"_s, form.act->base64);
        corp.insert(u"act_nume"_s, form.act->nume);
        corp.insert(u"act_mime"_s, u"application/pdf"_s);
    }
    QJsonArray ids;
    for (const int id : form.bife.ids())
        ids.append(id);
    corp.insert(u"componente"_s, ids);
    return corp;
}

QString etichetaAct(const MeniuForm &form)
{
    // A newly picked file comes first, so its name is shown even when the reply already reported a
    // document.
    if (form.act)
        return form.act->nume;
    return form.areAct ? u"Înlocuiește ACT"_s : u"Atașează ACT (PDF, max 2MB)"_s;
}

bool arataVeziAct(const MeniuForm &form)
{
    return form.areAct && !form.act;
}

std::optional<QString> refuzMarimeAct(qint64 octeti)
{
    // Exactly kMaxOctetiAct bytes still pass.
    if (octeti > kMaxOctetiAct)
        return u"ACT peste 2 MB."_s;
    return std::nullopt;
}

std::optional<QString> numeFisierAct(const QString &fisier)
{
    // The slash goes with the other unwanted characters first, so that "3/2025" stays one name.
    QString nume = platform::safeServerFileName(numeCurat(fisier), u"act_meniu.pdf"_s);
    const qsizetype punct = nume.lastIndexOf(u'.');
    // No dot, or only one at the very start, counts as no extension, so the suffix is added to the
    // whole name: "act" gives "act.pdf".
    if (punct <= 0)
        return nume + u".pdf"_s;
    // Must run while the received extension is still there: after the renaming below every name
    // would end in ".pdf" and no type could be refused.
    if (!platform::isOpenableDocument(nume))
        return std::nullopt;
    if (nume.mid(punct + 1).compare(u"pdf"_s, Qt::CaseInsensitive) != 0)
        nume = nume.left(punct) + u".pdf"_s;
    return nume;
}

ActDescarcat actDinRaspuns(const QJsonObject &raspuns)
{
    ActDescarcat act;
    const QByteArray bytes = QByteArray::fromBase64(json::text(raspuns, u"continut_base64").toLatin1());
    // This form of fromBase64 skips invalid characters and reports no failure, so the opening
    // bytes of the result are what is tested. An empty reply fails here as well.
    if (!bytes.startsWith("%PDF-")) {
        act.eroare = u"ACT-ul primit nu este un PDF; nu a fost salvat."_s;
        return act;
    }
    QString fisier = json::text(raspuns, u"fisier");
    // Has to come before numeFisierAct: numeCurat turns an empty name into "_", so the name would
    // no longer be empty when the default is considered.
    if (fisier.isEmpty())
        fisier = u"act_meniu.pdf"_s;
    const std::optional<QString> nume = numeFisierAct(fisier);
    if (!nume) {
        act.eroare = u"ACT-ul primit are un nume de fișier care nu poate fi deschis; nu a fost salvat."_s;
        return act;
    }
    act.bytes = bytes;
    act.fisier = *nume;
    return act;
}

QString denumireComponenta(const QJsonObject &componenta)
{
    const QString um = json::text(componenta, u"um");
    const QString denumire = json::text(componenta, u"denumire");
    return um.isEmpty() ? denumire : denumire + u" ("_s + um + u')';
}

QJsonObject corpComponenta(const QString &denumire, const QString &um)
{
    return QJsonObject{{u"denumire"_s, denumire.trimmed()}, {u"um"_s, um.trimmed()}};
}

Zecimal pretTastat(const QString &text)
{
    return Zecimal::citeste(text);
}

QJsonObject corpPret(int idComponenta, const QJsonObject &inregistrare, const QString &pret, const QString &data)
{
    QJsonObject corp{{u"id_componenta"_s, idComponenta}};
    const QJsonValue idCpret = inregistrare.value(u"id_cpret"_s);
    // The price's id is passed on just as the record held it; without one the key is left out.
    if (!json::isAbsent(idCpret))
        corp.insert(u"id_cpret"_s, idCpret);
    corp.insert(u"pret"_s, pretTastat(pret).json());
    corp.insert(u"data_aplicare"_s, data.trimmed());
    return corp;
}

QString textPret(const QJsonObject &pret, bool curent)
{
    QString t = _bani(pret.value(u"pret"_s)) + u" Lei · de la "_s + _fmtRo(pret.value(u"data_aplicare"_s));
    if (curent)
        t += u"  (curent)"_s;
    return t;
}

namespace {

QString titluMeniuDin(const QString &data, const QString &titlu)
{
    return titlu.isEmpty() ? data : data + u" · "_s + titlu;
}

QString subtitluMeniuDin(const QJsonValue &componente)
{
    // A count that can't be read is shown as 0.
    return QString::number(json::looseInt(componente, 0)) + u" componente"_s;
}

} // namespace

QString titluMeniu(const QJsonObject &meniu)
{
    return titluMeniuDin(_fmtRo(meniu.value(u"data"_s)), json::text(meniu, u"titlu"));
}

QString subtitluMeniu(const QJsonObject &meniu)
{
    return subtitluMeniuDin(meniu.value(u"nr_componente"_s));
}

RandMeniu randMeniu(const QJsonObject &meniu)
{
    // Each key looked for first where the last menu had it.
    enum { Data, Titlu, Componente, Total, Id };
    // The keys must stand in the order of the enum above, whose values are their indexes. The
    // object outlives the call, one for each thread, so what it remembers serves the next menu
    // without being shared between threads.
    thread_local const json::CheiRand chei{"data"_L1, "titlu"_L1, "nr_componente"_L1, "total"_L1, "id_meniu"_L1};
    const json::CampuriRand campuri(meniu);
    RandMeniu r;
    r.titlu = titluMeniuDin(dataRo(campuri.sir(chei, Data)), campuri.text(chei, Titlu));
    r.subtitlu = subtitluMeniuDin(campuri.valoare(chei, Componente));
    r.total = _bani(campuri.valoare(chei, Total)) + u" Lei"_s;
    r.id = campuri.valoare(chei, Id).toVariant();
    return r;
}

QString textStergereMeniu(const QJsonObject &meniu)
{
    // A menu without a title is named by its date, as "din 05.03.2025", so the question still
    // tells which one would be deleted.
    QString eticheta = json::text(meniu, u"titlu");
    if (eticheta.isEmpty())
        eticheta = u"din "_s + _fmtRo(meniu.value(u"data"_s));
    return u"Meniul „"_s + eticheta
        + u"\" și TOATĂ compunerea lui (legăturile la componente) vor fi șterse DEFINITIV.\n\n"
          u"Componentele rămân în nomenclator (sunt refolosibile). Acțiunea NU poate fi anulată.\n\nEști sigur?"_s;
}

} // namespace cantina
