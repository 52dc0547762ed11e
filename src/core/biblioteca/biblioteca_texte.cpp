/*
 * Turns the library's JSON records (titles, copies, loans, clients, sets, reservations, school
 * years) into the labels, colours and yes-or-no answers that screens need. The functions keep no
 * state between calls: fields are read through the json helpers or numar, missing ones get a
 * fallback, and the parts are joined with a separator. A loan's state is worked out once in
 * stareImprumut, and its colour, its line and the returned test all start from there. The last
 * function picks the school year to show.
 */
#include "core/biblioteca/biblioteca_texte.h"


#include "foundation/json_camp.h"
#include "foundation/json_util.h"

#include <QDate>
#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace biblioteca {

namespace {

} // namespace

// Joins the non-empty parts in two passes, one to measure and one to write, so the text is
// allocated once. The length starts at minus one separator because n parts need n - 1 of them:
// "a", "" and "bc" with ", " give -2 + 3 + 4 = 5, the size of "a, bc".
QString unesteNegoale(std::initializer_list<QString> parti, QStringView separator)
{
    qsizetype lungime = -separator.size();
    const QString *unica = nullptr;
    int negoale = 0;
    for (const QString &p : parti)
        if (!p.isEmpty()) {
            lungime += separator.size() + p.size();
            unica = &p;
            ++negoale;
        }
    // With no part left the length is still negative and must not reach the allocation below; a
    // single part is returned as it is, sharing its data.
    if (negoale <= 1)
        return unica ? *unica : QString();
    QString text(lungime, Qt::Uninitialized);
    QChar *scris = text.data();
    for (const QString &p : parti) {
        if (p.isEmpty())
            continue;
        // Still being at the start means nothing has been written, so the first part gets no
        // separator even when empty ones came before it.
        if (scris != text.constData())
            scris = std::copy(separator.cbegin(), separator.cend(), scris);
        scris = std::copy(p.cbegin(), p.cend(), scris);
    }
    return text;
}

QString textSauLinie(const QJsonObject &rand, const QString &cheie)
{
    const QString text = json::text(rand, cheie);
    return text.isEmpty() ? kLipsa : text;
}

namespace {

// Accepts a number or a text that holds one and cuts off the fraction, so 3.9 and " 3.9 " both
// give 3. Anything else, such as a missing key, null, a boolean or "abc", gives implicit.
int numarDinValoare(const QJsonValue &v, int implicit)
{
    if (v.isDouble())
        return static_cast<int>(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return static_cast<int>(d);
    }
    return implicit;
}

} // namespace

int numar(const QJsonObject &rand, const QString &cheie, int implicit)
{
    return numarDinValoare(rand.value(cheie), implicit);
}

int numar(const QJsonObject &rand, QLatin1StringView cheie, int implicit)
{
    return numarDinValoare(rand.value(cheie), implicit);
}

QString textRand(const QJsonObject &rand, QLatin1StringView cheie)
{
    return json::textCamp(rand, cheie);
}

QString etichetaTitlu(const QJsonObject &titlu)
{
    QString eticheta = json::text(titlu, u"titlu");
    const QString autor = json::text(titlu, u"autorul");
    if (!autor.isEmpty())
        eticheta += kSeparator + autor;
    return eticheta;
}

QString etichetaClient(const QJsonObject &client)
{
    QString eticheta = json::text(client, u"nume_complet");
    const QString clasa = json::text(client, u"clasa");
    if (!clasa.isEmpty())
        eticheta += kSeparator + clasa;
    if (json::text(client, u"tip") == u"cadru")
        eticheta += kSeparator + u"cadru"_s;
    return eticheta;
}

// stare_efectiva takes precedence whenever it is present; the stored stare serves only as a
// fallback.
QString stareImprumut(const QJsonObject &imprumut)
{
    const QJsonValue efectiva = imprumut.value(u"stare_efectiva"_s);
    if (!json::isAbsent(efectiva))
        return json::textForm(efectiva);
    return json::text(imprumut, u"stare");
}

bool esteReturnat(const QJsonObject &imprumut)
{
    return stareImprumut(imprumut) == u"returnat";
}

QRgb culoareImprumut(const QJsonObject &imprumut)
{
    return culoareStareImprumut(stareImprumut(imprumut));
}

// Any state other than the two named ones, an empty or unknown one included, comes out green.
QRgb culoareStareImprumut(const QString &stare)
{
    if (stare == u"intarziat")
        return kRosuCirculatie;
    if (stare == u"returnat")
        return kGri;
    return kVerde;
}

QString liniaImprumut(const QJsonObject &imprumut)
{
    return liniaImprumut(imprumut, stareImprumut(imprumut));
}

// The state is a parameter so that a caller that already has it need not work it out again; it
// decides the ending alone, whatever the record itself says.
QString liniaImprumut(const QJsonObject &imprumut, const QString &stare)
{
    // The parts read first and the line written in one go: the loans list makes one a loan.
    const QString client = json::text(imprumut, u"nume_client");
    const QString inventar = textSauLinie(imprumut, u"inventar"_s);
    const QString scadenta = textSauLinie(imprumut, u"data_scadenta"_s);
    // Days late only for a late loan, the return's day only for a returned one.
    QString coada;
    // A late loan whose day count is missing or not above zero gets no ending. A returned one
    // without data_retur ends in just "returnat", the spare space trimmed.
    if (stare == u"intarziat") {
        if (const int zile = numar(imprumut, u"zile_diferenta"_s); zile > 0)
            coada = kSeparator + u"întârziat "_s + QString::number(zile) + u" zile"_s;
    } else if (stare == u"returnat") {
        // The server's days are shown as it writes them: the client reckons nothing about dates.
        coada = kSeparator + QString(u"returnat "_s + json::text(imprumut, u"data_retur")).trimmed();
    }
    if (client.isEmpty())
        return u"inv. "_s + inventar + kSeparator + u"scadență "_s + scadenta + coada;
    return client + kSeparator + u"inv. "_s + inventar + kSeparator + u"scadență "_s + scadenta + coada;
}

QString textStergeImprumut(const QJsonObject &imprumut)
{
    return u"Ștergi definitiv înregistrarea pentru „"_s + json::text(imprumut, u"denumire_titlu") + u"\" (inv. "_s
           + textSauLinie(imprumut, u"inventar"_s)
           + u")?\n\nFolosește asta DOAR ca să corectezi o greșeală — exemplarul redevine disponibil. "
             u"Pentru o restituire normală folosește „Retur\"."_s;
}

const QList<ChipImprumuturi> &chipuriImprumuturi()
{
    static const QList<ChipImprumuturi> chipuri{{u"Active"_s, u"active"_s, QString()},
                                                {u"Întârziate"_s, u"intarziat"_s, u"intarziat"_s},
                                                {u"Returnate"_s, u"returnat"_s, u"returnat"_s},
                                                {u"Toate"_s, u"toate"_s, u"toate"_s}};
    return chipuri;
}

QString stareTrimisa(const QString &filtru)
{
    for (const ChipImprumuturi &c : chipuriImprumuturi())
        if (c.filtru == filtru)
            return c.stareTrimisa;
    return {};
}

// Leading zeros are dropped, so " 0012 " gives 12 in base 10. Empty text, "12a" or a number too
// large for an int gives nullopt, which keeps a bad entry apart from a real 0.
std::optional<int> inventarDinText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

bool sugestieVerde(const QJsonObject &exemplar)
{
    return json::text(exemplar, u"stare") == u"disponibil" && numar(exemplar, u"casat"_s) == 0;
}

// Stricter than sugestieVerde: a reading-room copy can be green among the suggestions and still
// not count as available here.
bool copieDisponibila(const QJsonObject &exemplar)
{
    return sugestieVerde(exemplar) && json::text(exemplar, u"regim") != u"sala_lectura";
}

QString liniaSugestie(const QJsonObject &exemplar)
{
    return u"Inv. "_s + textSauLinie(exemplar, u"inventar"_s) + kSeparator + json::text(exemplar, u"titlu");
}

QString detaliuSugestie(const QJsonObject &exemplar)
{
    QStringList parti;
    const QString stare = json::text(exemplar, u"stare");
    if (!stare.isEmpty())
        parti << stare;
    if (json::text(exemplar, u"regim") == u"sala_lectura")
        parti << u"sală lectură"_s;
    return parti.join(kSeparator);
}

// A missing or non-array exemplare gives an empty list, and elements that are not objects are
// skipped. The server's order is kept.
QList<QJsonObject> copiiDisponibile(const QJsonObject &titluGet)
{
    QList<QJsonObject> copii;
    for (const QJsonValue &v : titluGet.value(u"exemplare"_s).toArray())
        if (v.isObject() && copieDisponibila(v.toObject()))
            copii.append(v.toObject());
    return copii;
}

QString liniaSet(const QJsonObject &set)
{
    const QString descriere = textRand(set, "descriere"_L1);
    const QString nr = QString::number(numar(set, "nr_titluri"_L1));
    if (descriere.isEmpty())
        return nr + u" titluri"_s;
    return nr + u" titluri"_s + kSeparator + descriere;
}

// The flag beside the text is true when some titles had no free copy; those are then listed by
// what the server sent in lipsa.
MesajSet mesajImprumutSet(const QJsonObject &raspuns, const QString &numeClient)
{
    const QString nr = QString::number(numar(raspuns, u"imprumutate"_s));
    QStringList lipsa;
    for (const QJsonValue &v : raspuns.value(u"lipsa"_s).toArray())
        lipsa << json::textForm(v);
    if (lipsa.isEmpty())
        return {nr + u" titluri împrumutate către "_s + numeClient + u"."_s, false};
    return {nr + u" împrumutate. Fără exemplar liber: "_s + lipsa.join(u", "_s), true};
}

QString liniaRezervare(const QJsonObject &rezervare)
{
    return json::text(rezervare, u"nume_client") + kSeparator + json::text(rezervare, u"stare") + kSeparator
           + QString::number(numar(rezervare, u"disp"_s)) + u" disp."_s;
}

bool rezervareOnorabila(const QJsonObject &rezervare)
{
    return numar(rezervare, u"disp"_s) >= 1;
}

// The class and the e-mail appear only when they are non-empty strings, so a number or null is
// left out. The CNP part is present in every case, with the placeholder when the value is missing.
QString subtitluClient(const QJsonObject &client)
{
    QStringList parti;
    const QJsonValue clasa = client.value(u"clasa"_s);
    if (clasa.isString() && !clasa.toString().isEmpty())
        parti << clasa.toString();
    parti << u"CNP "_s + textSauLinie(client, u"cnp"_s);
    const QJsonValue email = client.value(u"email"_s);
    if (email.isString() && !email.toString().isEmpty())
        parti << email.toString();
    return parti.join(u" • "_s);
}

QString subtitluRoster(const QJsonObject &intrare)
{
    QStringList parti;
    const QJsonValue detaliu = intrare.value(u"detaliu"_s);
    if (detaliu.isString() && !detaliu.toString().isEmpty())
        parti << detaliu.toString();
    parti << u"CNP "_s + json::text(intrare, u"cnp");
    return parti.join(u" • "_s);
}

// A start year of 2024 reads "2024/2025"; without a positive one the year's id is shown instead.
QString etichetaAn(const QJsonObject &an)
{
    const int inceput = json::looseInt(an.value(u"an"_s));
    if (inceput > 0)
        return QString::number(inceput) + u"/"_s + QString::number(inceput + 1);
    return json::text(an, u"id_an_scolar");
}

// Starts from the session's year, lets the year marked current replace it, and checks that the
// result is in the list. With session 5 and years 6 and 7, a current 6 gives 6; with none marked,
// 5 is not listed and 7 is taken. An empty list leaves the session's id.
AlegereAn alegeAn(int idSesiune, const QList<QJsonObject> &ani)
{
    AlegereAn alegere{idSesiune, ani};
    // Highest id first, which the fallback below relies on; years with equal ids keep the order
    // they came in.
    std::stable_sort(alegere.ani.begin(), alegere.ani.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return json::looseInt(a.value(u"id_an_scolar"_s)) > json::looseInt(b.value(u"id_an_scolar"_s));
    });
    // The search ends at the first year marked current, even when its id is not positive and the
    // session's year stays. as_const keeps the loop from detaching the list.
    for (const QJsonObject &an : std::as_const(alegere.ani)) {
        if (json::looseInt(an.value(u"an_curent"_s)) == 1) {
            const int id = json::looseInt(an.value(u"id_an_scolar"_s));
            if (id > 0)
                alegere.idAnScolar = id;
            break;
        }
    }
    const bool inLista = std::any_of(alegere.ani.cbegin(), alegere.ani.cend(), [&](const QJsonObject &an) {
        return json::looseInt(an.value(u"id_an_scolar"_s)) == alegere.idAnScolar;
    });
    // The first entry has the highest id after the sort, so the choice falls on a year that the
    // list can show.
    if (!inLista && !alegere.ani.isEmpty())
        alegere.idAnScolar = json::looseInt(alegere.ani.first().value(u"id_an_scolar"_s));
    return alegere;
}

} // namespace biblioteca
