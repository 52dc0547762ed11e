/*
 * Turns the JSON replies about teachers' and pupils' portfolios into what a screen shows: short
 * Romanian text lines, trees of `Grup` nodes and the bytes of a ZIP with its closing message. The
 * functions are free and keep no state, so each result depends on its arguments alone. Display
 * code is lenient: a list or object of the wrong type counts as empty and its branch shows
 * nothing. The ZIP path is strict: `octetiZip` checks the reply and throws, so it belongs before
 * `mesajZipCadru` or `mesajZipElev`, which read the same fields loosely.
 */
#include "core/portofoliu/portofoliu_secretariat.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace portofoliu_sec {

namespace {

QJsonObject obiectSau(const QJsonValue &v)
{
    return v.isObject() ? v.toObject() : QJsonObject{};
}

QJsonArray listaSau(const QJsonValue &v)
{
    return v.isArray() ? v.toArray() : QJsonArray{};
}

// Singular only for 1: "1 elev", but "0 elevi" and "3 elevi".
QString textElevi(int k)
{
    return QString::number(k) + u" elev"_s + (k == 1 ? QString() : u"i"_s);
}

// An absent value counts as 0. The round trip through qint64 rejects fractions: 3.0 gives 3, while
// 3.5 and the string "3" throw, with `cheie` naming the field in the message.
int numarStrict(const QJsonValue &v, const QString &cheie)
{
    if (json::isAbsent(v))
        return 0;
    if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble())))
        throw ApiRaspunsInvalid(u"\""_s + cheie + u"\" nu este un număr întreg"_s);
    return int(v.toDouble());
}

} // namespace

QString textDocs(int n)
{
    return QString::number(n) + u" doc"_s + (n == 1 ? QString() : u"s"_s);
}

// Units of 1024 bytes with one decimal: 1536 gives "1.5". `QString::number` ignores the locale, so
// the separator is a dot and not the Romanian comma.
QString kb(qint64 octeti)
{
    return QString::number(double(octeti) / 1024.0, 'f', 1);
}

// The name is percent-encoded so that a space, a diacritic or an "&" in it can't break the query.
// The encoded form is plain ASCII, so `fromLatin1` loses nothing.
QString rutaDetalii(const QString &baza, const QString &cnp, const QString &nume)
{
    return baza + u"?cnp="_s + cnp + u"&nume="_s + QString::fromLatin1(QUrl::toPercentEncoding(nume));
}

QString numeCadru(const QJsonObject &rand)
{
    if (rand.contains(u"nume_complet"_s) && !json::isAbsent(rand.value(u"nume_complet"_s)))
        return json::text(rand, u"nume_complet");
    // The trim removes the joining space when one of the two parts is empty.
    return QString(json::text(rand, u"nume") + u' ' + json::text(rand, u"prenume")).trimmed();
}

QString textNumarCadre(int n)
{
    return QString::number(n) + u" cadre"_s;
}

// The note appears only at exactly 200 rows, the cap its text names; 199 gives nullopt. A search
// that really has 200 matches gets it too.
std::optional<QString> notaCapCadre(int n)
{
    if (n != 200)
        return std::nullopt;
    return u"(maxim 200 — rafinează căutarea)"_s;
}

QString linieCnpCadru(const QJsonObject &rand)
{
    const QString functie = json::text(rand, u"functie_didactica");
    return u"CNP: "_s + json::text(rand, u"cnp") + u"  ·  "_s + (functie.isEmpty() ? u"—"_s : functie);
}

// Same choice as `numeCadru`, but the first name of a pupil comes from "prenume1".
QString numeElev(const QJsonObject &rand)
{
    if (rand.contains(u"nume_complet"_s) && !json::isAbsent(rand.value(u"nume_complet"_s)))
        return json::text(rand, u"nume_complet");
    return QString(json::text(rand, u"nume") + u' ' + json::text(rand, u"prenume1")).trimmed();
}

QString textNumarElevi(int n)
{
    return textElevi(n);
}

std::optional<QString> notaCapElevi(int n)
{
    if (n != 100)
        return std::nullopt;
    return u"(maxim 100 afișați — rafinează căutarea)"_s;
}

// Without a last class the whole line is empty, even if the year or the number of years is there.
QString linieInscriere(const QJsonObject &rand)
{
    const QString clasa = json::text(rand, u"ultima_clasa");
    if (clasa.isEmpty())
        return {};
    return u"Ultima clasă: "_s + clasa + u"  ·  An: "_s + json::text(rand, u"ultimul_an") + u"  ·  Înscris "_s
           + QString::number(json::looseInt(rand.value(u"ani_inscris"_s), 1)) + u" ani"_s;
}

QList<Grup> grupeSectiunea1(const QJsonObject &portofoliu)
{
    QList<Grup> grupe;
    for (const QJsonValue &v : listaSau(portofoliu.value(u"sectiunea_1_propriu"_s))) {
        const QJsonObject sub = obiectSau(v);
        const QJsonArray docs = listaSau(sub.value(u"docs"_s));
        grupe.append({json::text(sub, u"eticheta"), textDocs(int(docs.size())), {}, docs});
    }
    return grupe;
}

// Builds half, pupil, year and, for the second half only, discipline. Pupils are keyed by CNP and
// years by their label; QJsonObject iterates in key order, so pupils come out sorted by CNP and
// not by name.
QList<Grup> grupeSectiunea2(const QJsonObject &portofoliu)
{
    const auto elevi = [](const QJsonObject &jumatate, bool peDiscipline) {
        QList<Grup> grupe;
        for (auto e = jumatate.begin(); e != jumatate.end(); ++e) {
            const QJsonObject elev = obiectSau(e.value());
            const QString nume = json::text(elev, u"nume_elev");
            Grup grupElev{nume.isEmpty() ? u"—"_s : nume, u"CNP: "_s + e.key(), {}, {}};
            const QJsonObject ani = obiectSau(elev.value(u"ani"_s));
            for (auto a = ani.begin(); a != ani.end(); ++a) {
                Grup an{u"An: "_s + a.key(), {}, {}, {}};
                // With disciplines the documents hang one level lower and the year has no count of
                // its own; otherwise the year holds both the documents and their count.
                if (peDiscipline) {
                    const QJsonObject discipline = obiectSau(a.value());
                    for (auto d = discipline.begin(); d != discipline.end(); ++d) {
                        const QJsonArray docs = listaSau(d.value());
                        an.grupuri.append({u"Disciplină: "_s + d.key(), textDocs(int(docs.size())), {}, docs});
                    }
                } else {
                    an.documente = listaSau(a.value());
                    an.linie = textDocs(int(an.documente.size()));
                }
                // Appending stores a copy, so the year must be complete by now; the same holds for
                // the pupil below.
                grupElev.grupuri.append(an);
            }
            grupe.append(grupElev);
        }
        return grupe;
    };
    QList<Grup> halves;
    const QJsonObject diriginte = obiectSau(portofoliu.value(u"sectiunea_2a_diriginte"_s));
    const QJsonObject profesor = obiectSau(portofoliu.value(u"sectiunea_2b_profesor"_s));
    // An empty half is left out with its heading, so a teacher without pupils gets an empty list.
    // The size is the number of CNP keys, thus of pupils.
    if (!diriginte.isEmpty())
        halves.append({u"2.a) Ca DIRIGINTE"_s, textElevi(int(diriginte.size())), elevi(diriginte, false), {}});
    if (!profesor.isEmpty())
        halves.append({u"2.b) Ca PROFESOR (non-diriginte)"_s, textElevi(int(profesor.size())), elevi(profesor, true), {}});
    return halves;
}

QList<Grup> grupeElev(const QJsonObject &dosar)
{
    QList<Grup> ani;
    for (const QJsonValue &v : listaSau(dosar.value(u"ani_grupare"_s))) {
        const QJsonObject an = obiectSau(v);
        const QString eticheta = json::isAbsent(an.value(u"an_scolar"_s)) ? u"fără an"_s : json::text(an, u"an_scolar");
        // The year's total is the "nr_total" of the reply, not a sum over the categories below,
        // whose counts come from their own lists.
        Grup grup{u"An școlar: "_s + eticheta,
                  QString::number(json::looseInt(an.value(u"nr_total"_s))) + u" documente"_s, {}, {}};
        for (const QJsonValue &c : listaSau(an.value(u"categorii"_s))) {
            const QJsonObject categorie = obiectSau(c);
            const QJsonArray docs = listaSau(categorie.value(u"docs"_s));
            grup.grupuri.append({json::text(categorie, u"eticheta"), textDocs(int(docs.size())), {}, docs});
        }
        ani.append(grup);
    }
    return ani;
}

// The first non-empty text wins: the title, then the type label, then a dash.
QString titluDocument(const QJsonObject &doc)
{
    for (const char16_t *cheie : {u"titlu", u"tip_eticheta"}) {
        const QString t = json::text(doc, cheie);
        if (!t.isEmpty())
            return t;
    }
    return u"—"_s;
}

QString linieDocumentCadru(const QJsonObject &doc)
{
    return json::text(doc, u"data_formatata") + u"  ·  "_s
           + kb(qint64(doc.value(u"marime_bytes"_s).toDouble())) + u" KB"_s;
}

// The generation time goes before the creation time. Only the part before the first space is kept,
// which drops the hour; a text without spaces stays whole.
QString linieDataElev(const QJsonObject &doc)
{
    const QJsonValue generat = doc.value(u"generat_la"_s);
    const QString data = json::isAbsent(generat) ? json::text(doc, u"creat_la") : json::textForm(generat);
    return data.section(u' ', 0, 0) + u"  ·  "_s + kb(qint64(doc.value(u"marime_bytes"_s).toDouble())) + u" KB"_s;
}

// Accepts the number 1 and the string "1"; a JSON `true` or any other value gives false.
bool esteAiElev(const QJsonValue &valoare)
{
    return (valoare.isDouble() && valoare.toDouble() == 1.0) || (valoare.isString() && valoare.toString() == u"1");
}

QByteArray octetiZip(const QJsonObject &raspuns, bool cuLipsa)
{
    // Called only for its exception: the result is dropped, but a malformed count stops the
    // download here. An absent count passes.
    numarStrict(raspuns.value(u"nr_docs"_s), u"nr_docs"_s);
    // Checked only when the caller asks for it with `cuLipsa`; an absent "lipsesc" is accepted,
    // another type than a list is not.
    if (cuLipsa && !json::isAbsent(raspuns.value(u"lipsesc"_s)) && !raspuns.value(u"lipsesc"_s).isArray())
        throw ApiRaspunsInvalid(u"\"lipsesc\" nu este o listă"_s);
    const QString base64 = json::text(raspuns, u"base64");
    if (base64.isEmpty())
        throw ApiMesajError(u"ZIP gol primit"_s);
    return QByteArray::fromBase64(base64.toLatin1());
}

// The flag in the result is true when files were missing, which marks the message as a warning.
// That variant gives the number of missing files in place of the archive size.
MesajZip mesajZipCadru(const QJsonObject &raspuns, qint64 octeti)
{
    const QString nr = QString::number(json::looseInt(raspuns.value(u"nr_docs"_s)));
    const QJsonArray lipsesc = listaSau(raspuns.value(u"lipsesc"_s));
    if (lipsesc.isEmpty())
        return {u"✓ ZIP salvat ("_s + nr + u" documente, "_s + kb(octeti) + u" KB)"_s, false};
    return {u"⚠ ZIP salvat cu "_s + nr + u" documente. "_s + QString::number(lipsesc.size())
                + u" fișiere lipseau pe disk."_s,
            true};
}

QString mesajZipElev(const QJsonObject &raspuns, qint64 octeti)
{
    return u"✓ Arhivă salvată ("_s + QString::number(json::looseInt(raspuns.value(u"nr_docs"_s))) + u" documente, "_s
           + kb(octeti) + u" KB)"_s;
}

} // namespace portofoliu_sec
