/*
 * Turns the register's replies into form texts, ids and messages, and form contents back into the
 * bodies to save. For the unit, the structure and the account alike, a key list fixes the order:
 * the caller's texts are matched to the keys by position, so a form and its list must change
 * together. Ids left unchosen travel as JSON null, so the key stays in the body. Reply flags are
 * read strictly, and the default for a missing one differs: creata gives false, unitateValida
 * gives true.
 */
#include "core/mru/registru_unitati.h"

#include "core/mru/unitati_mru.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace registru_unitati {

const QStringList &cheiUnitate()
{
    static const QStringList chei{u"UNITATEA_PJ"_s, u"sirues"_s, u"siiir"_s, u"adresa"_s,
                                  u"telefon"_s,     u"email"_s,  u"www"_s};
    return chei;
}

QString textIncarcat(const QJsonValue &v)
{
    return json::textForm(v).trimmed();
}

// None is kept apart from 0, so a real id 0 is not taken for an empty choice; idStructura then
// folds none into 0.
std::optional<int> idAles(const QJsonValue &v)
{
    bool ok = false;
    const int id = json::textForm(v).toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

bool validText(const QJsonValue &v)
{
    return json::textForm(v) == u"1";
}

int numar(const QJsonObject &numere, QStringView cheie)
{
    return json::looseInt(numere.value(cheie));
}

namespace {

QJsonValue idSauNullRegistru(std::optional<int> id)
{
    return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

} // namespace

json::PerechiOrdonate corpUnitate(int idUnitSc, const QStringList &texte, std::optional<int> mediul,
                                  std::optional<int> finantare)
{
    json::PerechiOrdonate corp{{u"id_unit_sc"_s, idUnitSc}};
    const QStringList &chei = cheiUnitate();
    // QStringList::value gives an empty text past the end, so a short list still yields every key,
    // with the last ones empty.
    for (qsizetype i = 0; i < chei.size(); ++i)
        corp.append({chei.at(i), texte.value(i).trimmed()});
    corp.append({u"mediul"_s, idSauNullRegistru(mediul)});
    corp.append({u"finantare"_s, idSauNullRegistru(finantare)});
    return corp;
}

bool creata(const QJsonObject &raspuns)
{
    const QJsonValue v = raspuns.value(u"creata"_s);
    return v.isBool() && v.toBool();
}

std::optional<int> idCreat(const QJsonObject &raspuns)
{
    // A unit 0 would be created again by the next save.
    const QJsonValue v = raspuns.value(u"id_unit_sc"_s);
    const int id = json::strictInt(v, 0);
    // An id sent as text is refused even when it holds digits, as is any number that is not
    // positive.
    if (!v.isDouble() || id <= 0)
        return std::nullopt;
    return id;
}

QString liniaStare(int structuri, int valide, bool valida)
{
    // With 3 structures, 1 of them valid, and an active account this reads "3 structuri (1 validă)
    // · contul școlii activ".
    return QString::number(structuri) + u' ' + (structuri == 1 ? u"structură"_s : u"structuri"_s) + u" ("_s
           + QString::number(valide) + u' ' + (valide == 1 ? u"validă"_s : u"valide"_s)
           + u") · contul școlii "_s + (valida ? u"activ"_s : u"dezactivat"_s);
}

IntrebareUnitate intrebareUnitate(bool reactivare, const QString &nume, int structuri, int valide, int catedre)
{
    IntrebareUnitate i;
    if (reactivare) {
        i.titlu = u"Reactivați unitatea?"_s;
        i.text = u"„"_s + nume + u"” redevine validă, iar contul școlii se poate conecta din nou."_s;
        i.buton = u"Reactivează"_s;
        // The check box is offered only when there is something to tick: 5 structures with 3 valid
        // give "(2)", and 5 with 5 valid leave it empty.
        if (valide < structuri)
            i.bifa = u"Reactivează și structurile invalide ("_s + QString::number(structuri - valide) + u')';
        return i;
    }
    i.titlu = u"Invalidați unitatea?"_s;
    const QString ale = structuri == 1 ? u"structura ei"_s
                                       : u"cele "_s + QString::number(structuri) + u" structuri ale ei"_s;
    i.text = u"„"_s + nume + u"” se trece ca invalidă împreună cu "_s + ale
             + u", iar contul școlii nu se mai poate conecta.\n\n"_s
             + u"Nimic nu se șterge: datele și încadrarea rămân, iar unitatea se poate reactiva oricând."_s;
    i.buton = u"Invalidează"_s;
    // Only invalidation reaches this, since the reactivation branch has returned; the number of
    // posts plays no part there.
    if (catedre > 0)
        i.avertisment = u"Atenție: unitatea are "_s + QString::number(catedre)
                        + u" catedre în încadrarea anului școlar curent."_s;
    return i;
}

QString mesajStare(bool reactivare, const QJsonObject &raspuns)
{
    const int n = json::looseInt(raspuns.value(u"structuri_schimbate"_s));
    // The structures are mentioned only from 1 up: 2 gives "Unitatea a fost reactivată (și 2
    // structuri)." and 0 leaves just the sentence about the unit.
    if (reactivare)
        return u"Unitatea a fost reactivată"_s + (n >= 1 ? u" (și "_s + QString::number(n) + u" structuri)"_s : QString())
               + u'.';
    return u"Unitatea a fost trecută ca invalidă"_s
           + (n >= 1 ? u", împreună cu "_s + QString::number(n) + u" structuri"_s : QString()) + u'.';
}

const QStringList &cheiStructura()
{
    static const QStringList chei{u"Cod_siiir"_s, u"Denumire"_s, u"Localitate"_s,
                                  u"Localitate_superioara"_s, u"Strada"_s, u"Numar"_s};
    return chei;
}

QString cheieStructura(const QJsonObject &structura)
{
    // The blanks keep the fields apart: a search word holds no blank, so it cannot match across
    // the end of the name and the start of the code.
    return unitati_mru::fara(json::text(structura, u"Denumire") + u' ' + json::text(structura, u"Cod_siiir") + u' '
                             + json::text(structura, u"Localitate"));
}

QList<QJsonObject> cautaStructuri(const QList<QJsonObject> &structuri, const QString &query)
{
    static const QRegularExpression blancuriStructuri(u"\\s+"_s);
    // The query is folded by the same function as the key, otherwise the two could not be
    // compared. Its words may then match in any order and as parts of longer words, and a query of
    // blanks alone lists everything.
    const QStringList cuvinte = unitati_mru::fara(query).split(blancuriStructuri, Qt::SkipEmptyParts);
    if (cuvinte.isEmpty())
        return structuri;
    QList<QJsonObject> rezultat;
    for (const QJsonObject &s : structuri) {
        const QString cheie = cheieStructura(s);
        if (std::all_of(cuvinte.begin(), cuvinte.end(), [&](const QString &c) { return cheie.contains(c); }))
            rezultat.append(s);
    }
    return rezultat;
}

QString numeDin(const QJsonObject &raspuns, const QJsonValue &id)
{
    // Both ids are compared as text, so the lookup does not depend on either one parsing as an
    // integer.
    const QString cautat = json::textForm(id);
    for (const QJsonValue &v : raspuns.value(u"statut"_s).toArray()) {
        const QJsonObject o = v.toObject();
        if (json::text(o, u"id") == cautat)
            return json::text(o, u"nume");
    }
    return {};
}

bool unitateValida(const QJsonObject &raspuns)
{
    const QJsonValue v = raspuns.value(u"unitate_valida"_s);
    // The isBool test matters: toBool gives false for a missing key, which would turn a reply
    // without the flag into an invalid unit.
    return !(v.isBool() && !v.toBool());
}

int idStructura(const QJsonObject &structura)
{
    return idAles(structura.value(u"is_structuri"_s)).value_or(0);
}

json::PerechiOrdonate corpStructura(int idUnitSc, int isStructuri, const QStringList &texte,
                                    const std::array<std::optional<int>, 4> &liste, bool valida)
{
    json::PerechiOrdonate corp{{u"id_unit_sc"_s, idUnitSc}, {u"is_structuri"_s, isStructuri}};
    const QStringList &chei = cheiStructura();
    for (qsizetype i = 0; i < chei.size(); ++i)
        corp.append({chei.at(i), texte.value(i).trimmed()});
    // The ids are paired with kListeStructura by index, so the caller must fill `liste` in that
    // order: status, functioning mode, financing form, ownership form.
    for (std::size_t i = 0; i < kListeStructura.size(); ++i)
        corp.append({QString::fromUtf16(kListeStructura.at(i).cheie), idSauNullRegistru(liste.at(i))});
    corp.append({u"valid"_s, valida ? 1 : 0});
    return corp;
}

const QStringList &cheiCont()
{
    static const QStringList chei{u"userul"_s, u"parola_noua"_s, u"numele"_s,
                                  u"prenumele"_s, u"telefon"_s, u"email"_s,
                                  u"localitate_unitate"_s, u"siruta_unitate"_s, u"sirues_unitate"_s};
    return chei;
}

QString textCont(const QJsonObject &cont, const QString &cheie)
{
    const QJsonValue v = cont.value(cheie);
    if (json::isAbsent(v))
        return {};
    const QString t = json::textForm(v);
    // The old accounts keep "." for an empty field and 0 for a missing code.
    if (t == u"." || (t == u"0" && (cheie == u"siruta_unitate" || cheie == u"sirues_unitate")))
        return {};
    return t.trimmed();
}

// An empty result means the password is accepted. "abc" is refused and "abcd" passes; blanks
// around the text do not count towards the 4, so " abc " is refused too.
QString verificaParola(const QString &parola, bool exista)
{
    const QString t = parola.trimmed();
    if (t.isEmpty())
        return exista ? QString() : u"Câmp obligatoriu"_s;
    if (t.size() < 4)
        return u"Minimum 4 caractere"_s;
    return {};
}

json::PerechiOrdonate corpCont(int idUnitSc, const QStringList &texte, bool activ, std::optional<int> uat)
{
    json::PerechiOrdonate corp{{u"id_unit_sc"_s, idUnitSc}};
    const QStringList &chei = cheiCont();
    for (qsizetype i = 0; i < chei.size(); ++i) {
        // The password travels exactly as typed; the empty text keeps the current one.
        const QString t = texte.value(i);
        // Trimming is skipped for this one key, since blanks at the ends may belong to the
        // password.
        corp.append({chei.at(i), chei.at(i) == u"parola_noua" ? t : t.trimmed()});
    }
    corp.append({u"valid"_s, activ ? 1 : 0});
    corp.append({u"uat"_s, idSauNullRegistru(uat)});
    return corp;
}

} // namespace registru_unitati
