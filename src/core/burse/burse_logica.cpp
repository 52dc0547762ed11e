/*
 * Turns scholarship rows and server replies, both loosely typed JSON, into numbers, sorted lists
 * and the Romanian texts the user reads. These are free functions and plain values without
 * changing state, so nothing has to be called first. Small readers such as intValoare, realText
 * and eticheta settle what a missing or unreadable value means, and the filters, counts and option
 * lists build on them. Counts in replies pass through intRaspuns and sums mostly through lei on
 * their way into messages, while typed text is judged by valoareTastata, motivClasa and aplica.
 */
#include "core/burse/burse_logica.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace burse {

namespace {

// Finds the server's own message in a failed reply. A body already parsed as JSON is used
// directly; any other kind is decoded and parsed here, so a JSON answer sent under another type
// still yields its message.
std::optional<QString> mesajDinCorpBurse(const net::HttpReply &reply)
{
    QJsonValue corp;
    if (reply.kind == net::HttpReply::BodyKind::Json) {
        corp = reply.json;
    } else {
        QByteArray octeti = reply.raw;
        // For a text reply the raw bytes come first, and the decoded text is used only when there
        // are none.
        if (octeti.isEmpty() && reply.kind == net::HttpReply::BodyKind::Text)
            octeti = reply.text.toUtf8();
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Storing the result in a QString is what runs the decoding, so hasError() has an answer
        // only after this line. The stateless flag makes a sequence cut off at the end count as an
        // error too.
        const QString text = decoder.decode(octeti);
        if (decoder.hasError())
            return std::nullopt;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (doc.isObject())
            corp = doc.object();
    }
    if (!corp.isObject())
        return std::nullopt;
    const QJsonValue message = corp.toObject().value(u"message"_s);
    if (json::isAbsent(message))
        return std::nullopt;
    return json::textForm(message);
}

QString pluralBurse(int n, const QString &unu, const QString &multe)
{
    // Only exactly 1 takes the singular; 0 takes the plural, as in "0 burse".
    return n == 1 ? unu : multe;
}

int intRaspuns(const QJsonObject &raspuns, const QString &cheie)
{
    // The fallback is 0, so the messages can be built even when the reply lacks a count.
    return json::looseInt(raspuns.value(cheie), 0);
}

} // namespace

// Picks the text by the kind of error: the server's own message first, then the timeout text, then
// the text for no connection. Errors that are not TransportError fall through to the general
// function. The pointer has to hold an exception, since rethrowing a null one is undefined.
QString mesajEroare(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const net::TransportError &transport) {
        if (transport.reply())
            if (auto message = mesajDinCorpBurse(*transport.reply()))
                return *message;
        if (transport.kind() == net::TransportError::Kind::ReceiveTimeout)
            return QString::fromUtf16(kTextTimeout);
        // Reached also when the server did answer but its body held no usable message.
        return QString::fromUtf16(kTextFaraLegatura);
    } catch (...) {
    }
    // The leading :: is needed: without it the name would resolve to this same function and call
    // itself without end.
    QString text = ::mesajEroare(error);
    const qsizetype at = text.indexOf(u"Exception: "_s);
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

QString lei(double suma)
{
    return QString::number(suma, 'f', 2) + u" lei"_s;
}

// Accepts a sum sent as a number or as text: 12.5 and "12.5" both give "12.50 lei". A text that is
// not a number gives "0.00 lei".
QString lei(const QJsonValue &suma)
{
    if (suma.isDouble())
        return lei(suma.toDouble());
    bool ok = false;
    const double valoare = json::textForm(suma).toDouble(&ok);
    return lei(ok ? valoare : 0.0);
}

QString numeLuna(int luna)
{
    // The empty first entry lets the month number serve as the index, so 1 is "Ianuarie". Numbers
    // outside 1 to 12 give an empty text.
    static const QStringList nume{u""_s,       u"Ianuarie"_s, u"Februarie"_s, u"Martie"_s,     u"Aprilie"_s,
                                  u"Mai"_s,    u"Iunie"_s,    u"Iulie"_s,     u"August"_s,     u"Septembrie"_s,
                                  u"Octombrie"_s, u"Noiembrie"_s, u"Decembrie"_s};
    return luna >= 1 && luna <= 12 ? nume.at(luna) : QString();
}

QString lunaAn(int an, int luna)
{
    return numeLuna(luna) + u' ' + QString::number(an);
}

QString fmtRo(std::optional<QDate> data)
{
    return data && data->isValid() ? data->toString(u"dd.MM.yyyy"_s) : u"—"_s;
}

QString fmtApi(const QDate &data)
{
    // Year, month and day are padded with zeros to 4, 2 and 2 digits, so 5 March 2024 becomes
    // "2024-03-05".
    return u"%1-%2-%3"_s.arg(data.year(), 4, 10, QChar(u'0'))
        .arg(data.month(), 2, 10, QChar(u'0'))
        .arg(data.day(), 2, 10, QChar(u'0'));
}

int intText(const QJsonObject &rand, const QString &cheie)
{
    // Missing and unreadable values both become 0 here; use intTextOpt where that has to be told
    // apart from a real 0.
    return intTextOpt(rand, cheie).value_or(0);
}

std::optional<int> intTextOpt(const QJsonObject &rand, const QString &cheie)
{
    return intValoare(rand.value(cheie));
}

std::optional<int> intValoare(const QJsonValue &v)
{
    if (json::isAbsent(v))
        return std::nullopt;
    bool ok = false;
    // Reading through the text form lets numbers and numeric texts share one path. Text that is
    // not a whole number, or does not fit an int, gives nothing.
    const int n = json::textForm(v).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

double realText(const QJsonObject &rand, const QString &cheie)
{
    const QJsonValue v = rand.value(cheie);
    if (v.isDouble())
        return v.toDouble();
    bool ok = false;
    const double n = json::textForm(v).trimmed().toDouble(&ok);
    return ok ? n : 0.0;
}

// Joins the parts that are not blank, so a missing second forename leaves no double space. The
// single field "nume_prenume" is used only when all three parts are blank, and the dash when that
// is absent too.
QString elevNume(const QJsonObject &rand)
{
    QStringList parti;
    for (const QString &cheie : {u"numele"_s, u"prenumele1"_s, u"prenumele2"_s}) {
        const QString parte = json::textForm(rand.value(cheie)).trimmed();
        if (!parte.isEmpty())
            parti << parte;
    }
    if (!parti.isEmpty())
        return parti.join(u' ');
    const QJsonValue numePrenume = rand.value(u"nume_prenume"_s);
    if (!json::isAbsent(numePrenume))
        return json::textForm(numePrenume);
    return u"—"_s;
}

QString eticheta(const QJsonObject &rand)
{
    const QJsonValue v = rand.value(u"clasa_eticheta"_s);
    return json::isAbsent(v) ? u"—"_s : json::textForm(v);
}

bool esteManual(const QJsonObject &rand)
{
    return json::textForm(rand.value(u"valid_corectie_manuala"_s)) == u"1";
}

int numarManuale(const QList<QJsonObject> &randuri)
{
    return int(std::count_if(randuri.begin(), randuri.end(), esteManual));
}

// Orders labels by their leading number, then by text. "9 B" comes before "10 A", which plain text
// order would reverse, and labels without a leading number follow the numbered ones. Callers
// should use only the sign, because the text comparison may return values other than -1 and 1.
int comparaClase(const QString &a, const QString &b)
{
    const auto numar = [](const QString &eticheta) -> std::optional<int> {
        bool ok = false;
        // Only the part before the first space is read, so "10 A" gives 10 while "10A" counts as
        // having no number.
        const int n = eticheta.section(u' ', 0, 0).toInt(&ok);
        return ok ? std::optional<int>(n) : std::nullopt;
    };
    const std::optional<int> na = numar(a);
    const std::optional<int> nb = numar(b);
    if (na && nb && *na != *nb)
        return *na < *nb ? -1 : 1;
    if (na.has_value() != nb.has_value())
        return na ? -1 : 1;
    return a.compare(b);
}

void sorteazaClase(QStringList &etichete)
{
    std::stable_sort(etichete.begin(), etichete.end(),
                     [](const QString &a, const QString &b) { return comparaClase(a, b) < 0; });
}

QStringList TabelClase::etichete() const
{
    QStringList lista = perEticheta.keys();
    sorteazaClase(lista);
    return lista;
}

TabelClase tabelClase(const QList<QJsonObject> &randuri)
{
    TabelClase tabel;
    for (const QJsonObject &rand : randuri) {
        const QString e = json::textForm(rand.value(u"clasa_eticheta"_s));
        // Rows without a real class label, the dash included, add no entry to the table.
        if (e.isEmpty() || e == u"—")
            continue;
        const QJsonValue clasa = rand.value(u"clasa"_s);
        const QJsonValue litera = rand.value(u"litera"_s);
        tabel.perEticheta.insert(e, {json::isAbsent(clasa) ? QString() : json::textForm(clasa),
                                     json::isAbsent(litera) ? QString() : json::textForm(litera).trimmed()});
    }
    return tabel;
}

bool randVizibil(const QJsonObject &rand, const FiltreIntro &filtre)
{
    // Both sides are optional values, so a row without a readable type id never matches a set type
    // filter and is hidden. An unset filter lets everything through.
    if (filtre.tip && intTextOpt(rand, u"id_tip_bursa"_s) != filtre.tip)
        return false;
    if (filtre.clasa && json::textForm(rand.value(u"clasa_eticheta"_s)) != *filtre.clasa)
        return false;
    return true;
}

// Lists each type id once, in the order of first appearance, with the name from the first row that
// carries it. Rows without a readable id are left out.
QList<AlegereTip> alegeriTip(const QList<QJsonObject> &randuri)
{
    QList<AlegereTip> alegeri;
    QSet<int> vazute;
    for (const QJsonObject &rand : randuri) {
        const std::optional<int> id = intTextOpt(rand, u"id_tip_bursa"_s);
        if (!id || vazute.contains(*id))
            continue;
        vazute.insert(*id);
        const QJsonValue denumire = rand.value(u"tip_bursa"_s);
        alegeri.append({*id, json::isAbsent(denumire) ? u"—"_s : json::textForm(denumire)});
    }
    return alegeri;
}

QStringList alegeriClasa(const QList<QJsonObject> &randuri)
{
    QSet<QString> etichete;
    for (const QJsonObject &rand : randuri) {
        const QString e = json::textForm(rand.value(u"clasa_eticheta"_s));
        if (!e.isEmpty() && e != u"—")
            etichete.insert(e);
    }
    QStringList lista(etichete.begin(), etichete.end());
    // The set has no order of its own, so it is sorted here, as plain text: "10 A" comes before "9
    // A", unlike in sorteazaClase.
    std::sort(lista.begin(), lista.end());
    return lista;
}

// Keeps a filter only if at least one row still matches it, so a choice that has vanished from the
// new rows is dropped. The two are tested separately: type 3 and class "5 A" both survive even
// when they occur in different rows, and together they may then show nothing. No rows clears both.
FiltreIntro filtrePastrate(const FiltreIntro &filtre, const QList<QJsonObject> &randuri)
{
    FiltreIntro pastrate;
    for (const QJsonObject &rand : randuri) {
        if (filtre.tip && intTextOpt(rand, u"id_tip_bursa"_s) == filtre.tip)
            pastrate.tip = filtre.tip;
        if (filtre.clasa && json::textForm(rand.value(u"clasa_eticheta"_s)) == *filtre.clasa)
            pastrate.clasa = filtre.clasa;
    }
    return pastrate;
}

QString textRezumat(int afisate, int luna, int an, double total, int selectati)
{
    return u"%1 burse în %2  •  Total: %3 lei  •  selectați: %4"_s.arg(afisate)
        .arg(lunaAn(an, luna))
        .arg(QString::number(total, 'f', 2))
        .arg(selectati);
}

std::optional<int> intTastat(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString confirmareDeschidere(int luna, int an, int zile)
{
    QString text = u"Deschizi luna %1 cu %2 zile lucrătoare?\n\nSe vor copia automat bursierii din luna precedentă (la maxim)."_s
                       .arg(lunaAn(an, luna))
                       .arg(zile);
    // Month 9 is September, the only month whose text announces the promotion to the next class.
    if (luna == 9)
        text += u"\n\n⚠️ Fiind septembrie, se va aplica PROMOVAREA (clasa+1, absolvenții ies)."_s;
    return text;
}

QString mesajDeschisa(const QJsonObject &raspuns)
{
    QString text = u"Lună deschisă. Bursieri copiați: %1."_s.arg(intRaspuns(raspuns, u"copiati"_s));
    const QJsonValue promovare = raspuns.value(u"promovare"_s);
    // The promotion counts are added only when the reply carries them as an object.
    if (promovare.isObject()) {
        const QJsonObject p = promovare.toObject();
        text += u" Promovați: %1, absolvenți ieșiți: %2."_s.arg(intRaspuns(p, u"promovati"_s))
                    .arg(intRaspuns(p, u"absolventi"_s));
    }
    return text;
}

QString confirmareAnulare(int luna, int an, const QJsonObject &simulare)
{
    const int nrBurse = intRaspuns(simulare, u"burse"_s);
    const int nrElevi = intRaspuns(simulare, u"elevi"_s);
    // Without scholarships the text speaks only of closing the month. Otherwise 2 scholarships, 1
    // pupil and a total of 300 give "Se șterg 2 burse (1 elev, 300.00 lei) și luna se închide."
    const QString efect = nrBurse < 1
        ? u"Luna nu are burse; doar se închide."_s
        : u"Se șterg %1 %2 (%3 %4, %5) și luna se închide."_s.arg(nrBurse)
              .arg(pluralBurse(nrBurse, u"bursă"_s, u"burse"_s))
              .arg(nrElevi)
              .arg(pluralBurse(nrElevi, u"elev"_s, u"elevi"_s))
              .arg(lei(simulare.value(u"total"_s)));
    return u"Anulezi deschiderea lunii "_s + lunaAn(an, luna) + u"?\n\n"_s + efect
        + u"\nDupă aceea o poți deschide din nou corect: se copiază bursierii din luna precedentă.\n\nAcțiunea nu poate fi anulată."_s;
}

QString mesajAnulata(int luna, int an, const QJsonObject &raspuns)
{
    return u"Luna %1 a fost anulată (%2 burse șterse). Acum o poți deschide din nou."_s.arg(lunaAn(an, luna))
        .arg(intRaspuns(raspuns, u"burse_sterse"_s));
}

QString confirmareRecalculare(int luna, int an, int automate, int manuale)
{
    QString text = u"Recalculezi bursele din "_s + lunaAn(an, luna) + u"?\n\nSe refac sumele pentru "_s
        + QString::number(automate) + u' ' + pluralBurse(automate, u"bursă"_s, u"burse"_s)
        + u" cu valorile burselor și zilele lucrătoare de acum (valoarea națională + Consiliul Local, proporțional cu zilele). Zilele fiecărui elev rămân cum sunt; celelalte luni nu se ating."_s;
    if (manuale > 0)
        text += u"\n\nBursele cu valoare manuală (%1) rămân neschimbate."_s.arg(manuale);
    return text;
}

QStringList liniiRecalculare(const QJsonObject &raspuns)
{
    QStringList linii{u"Burse recalculate: %1"_s.arg(intRaspuns(raspuns, u"recalculate"_s))};
    const int schimbate = intRaspuns(raspuns, u"schimbate"_s);
    // Zero changed sums, which is also the fallback for a missing count, gets its own sentence
    // instead of "0".
    linii << (schimbate != 0 ? u"Și-au schimbat suma: %1"_s.arg(schimbate)
                             : u"Toate sumele erau deja la zi — nu s-a schimbat nimic."_s);
    linii << u"Total lună: "_s + lei(raspuns.value(u"total_inainte"_s)) + u" → "_s + lei(raspuns.value(u"total_dupa"_s));
    const int manuale = intRaspuns(raspuns, u"manuale"_s);
    if (manuale > 0)
        linii << u"Burse cu valoare manuală, neatinse: %1"_s.arg(manuale);
    return linii;
}

QString notaModificaZile(int manuale)
{
    QString text = u"După salvare se recalculează toate bursele din această lună:\n• elevii cu luna întreagă trec la noul număr de zile;\n• elevii cu mai puține zile își păstrează zilele, se schimbă doar suma;\n• bursele cu valoare manuală"_s;
    if (manuale > 0)
        text += u" (%1)"_s.arg(manuale);
    return text + u" rămân neschimbate.\nCelelalte luni nu se ating."_s;
}

QStringList liniiModificaZile(const QJsonObject &raspuns)
{
    QStringList linii{u"Zile lucrătoare: %1 → %2"_s.arg(intRaspuns(raspuns, u"zile_vechi"_s))
                          .arg(intRaspuns(raspuns, u"zile_nou"_s))};
    QString recalculate = u"Burse recalculate: %1"_s.arg(intRaspuns(raspuns, u"recalculate"_s));
    // The changed count and the totals are optional in this reply; testing for the key keeps an
    // absent one from being shown as 0.
    if (raspuns.contains(u"schimbate"_s))
        recalculate += u" (și-au schimbat suma: %1)"_s.arg(intRaspuns(raspuns, u"schimbate"_s));
    linii << recalculate;
    if (raspuns.contains(u"total_inainte"_s))
        linii << u"Total lună: "_s + lei(raspuns.value(u"total_inainte"_s)) + u" → "_s
                + lei(raspuns.value(u"total_dupa"_s));
    const int manuale = intRaspuns(raspuns, u"manuale"_s);
    if (manuale > 0)
        linii << u"Burse cu valoare manuală, neatinse: %1"_s.arg(manuale);
    return linii;
}

QString confirmareStergere(int selectati, int luna)
{
    return u"Ștergi %1 burse din luna %2? Acțiunea nu poate fi anulată."_s.arg(selectati).arg(numeLuna(luna));
}

// Has three outcomes: empty, a valid amount, or neither, which means invalid. motivValoare relies
// on this to complain only about the third.
ValoareTastata valoareTastata(const QString &text)
{
    const QString curat = text.trimmed();
    if (curat.isEmpty())
        return {true, std::nullopt};
    bool ok = false;
    // A decimal comma is accepted, so "12,5" gives 12.5, but "1.234,50" becomes "1.234.50" and is
    // invalid.
    const double valoare = QString(curat).replace(u',', u'.').toDouble(&ok);
    if (!ok || valoare < 0 || !std::isfinite(valoare))
        return {false, std::nullopt};
    return {false, valoare};
}

QString motivClasa(const QString &clasa)
{
    const QString c = clasa.trimmed();
    if (c.isEmpty())
        return {};
    bool ok = false;
    const int n = c.toInt(&ok);
    // toInt() accepts a leading plus, so "+5" has to be refused separately. 0 and 14 are both
    // allowed, and an empty class has already passed above.
    return !ok || n < 0 || n > 14 || c.startsWith(u'+') ? u"Clasa se scrie ca număr: 0 (pregătitoare) … 14."_s
                                                          : QString();
}

QString motivValoare(const QString &text)
{
    const ValoareTastata v = valoareTastata(text);
    return v.gol || v.valoare ? QString() : u"Valoare invalidă."_s;
}

// Returns the first reason against the change, or nothing when it may go ahead. Either field may
// stay empty but not both, and the number is judged before the letter.
std::optional<QString> aplica(const QString &clasa, const QString &litera)
{
    const QString c = clasa.trimmed();
    const QString l = litera.trimmed();
    if (const QString motiv = motivClasa(c); !motiv.isEmpty())
        return motiv;
    if (c.isEmpty() && l.isEmpty())
        return u"Scrie clasa nouă (numărul și/sau litera)."_s;
    if (l.size() > 45)
        return u"Litera / denumirea poate avea cel mult 45 de caractere."_s;
    return std::nullopt;
}

SimulareMutare simulareMutare(const QJsonObject &raspuns)
{
    SimulareMutare sim;
    sim.elevi = intRaspuns(raspuns, u"elevi"_s);
    sim.burseLuna = intRaspuns(raspuns, u"burse_luna"_s);
    for (const QJsonValue &clasa : raspuns.value(u"clase_vechi"_s).toArray())
        sim.claseVechi << json::textForm(clasa);
    // A missing key gives an empty array, so a reply without later months simply leaves the list
    // empty.
    for (const QJsonValue &luna : raspuns.value(u"luni_urmatoare"_s).toArray()) {
        const QJsonObject o = luna.toObject();
        sim.luniUrmatoare.append({intRaspuns(o, u"luna"_s), intRaspuns(o, u"burse"_s)});
    }
    return sim;
}

QString titluDialogClasa(const std::optional<QString> &redenumire)
{
    return redenumire ? u"Redenumește clasa „"_s + *redenumire + u"”"_s : u"Mută în altă clasă"_s;
}

QString antetDialogClasa(const SimulareMutare &sim, const QString &luna, bool redenumire)
{
    const QString s = u"%1 %2"_s.arg(sim.burseLuna).arg(pluralBurse(sim.burseLuna, u"bursă"_s, u"burse"_s));
    if (redenumire)
        return u"%1 %2 (%3) în %4. Scrie numele nou al clasei:"_s.arg(sim.elevi)
            .arg(pluralBurse(sim.elevi, u"elev"_s, u"elevi"_s), s, luna);
    // The texts go in through one arg() call, so a "%" followed by a digit inside a class name is
    // not taken for a placeholder.
    return u"%1 %2 (%3 în %4), acum în: %5.\nElevul se mută cu toate bursele lui din lună."_s.arg(sim.elevi)
        .arg(pluralBurse(sim.elevi, u"elev selectat"_s, u"elevi selectați"_s), s, luna, sim.claseVechi.join(u", "_s));
}

QString textLuniUrmatoare(const SimulareMutare &sim)
{
    QStringList luni;
    for (const auto &[luna, nrBurse] : sim.luniUrmatoare)
        luni << u"%1 (%2)"_s.arg(numeLuna(luna)).arg(nrBurse);
    // With no later months only the opening words remain, so the caller should look at
    // luniUrmatoare first.
    return u"Schimbă și în lunile următoare deja deschise: "_s + luni.join(u", "_s);
}

// Counts scholarships per label and offers each label once, in class order. Rows without a label
// are grouped under the dash from eticheta, which idsClasa uses too, so a chosen option finds the
// rows it counted.
QList<OptiuneRedenumire> optiuniRedenumire(const QList<QJsonObject> &randuri)
{
    QHash<QString, int> numar;
    for (const QJsonObject &rand : randuri)
        ++numar[eticheta(rand)];
    QStringList etichete = numar.keys();
    sorteazaClase(etichete);
    QList<OptiuneRedenumire> optiuni;
    for (const QString &e : etichete) {
        const int n = numar.value(e);
        optiuni.append({e, u"%1   (%2 %3)"_s.arg(e).arg(n).arg(pluralBurse(n, u"bursă"_s, u"burse"_s))});
    }
    return optiuni;
}

QList<int> idsClasa(const QList<QJsonObject> &randuri, const QString &clasa)
{
    QList<int> ids;
    for (const QJsonObject &rand : randuri) {
        const int id = intText(rand, u"id_burse_scolare"_s);
        // intText gives 0 for a missing or unreadable id, so the lower limit of 1 leaves such rows
        // out.
        if (eticheta(rand) == clasa && id >= 1)
            ids << id;
    }
    return ids;
}

RezultatMutare rezultatMutare(const QJsonObject &raspuns)
{
    RezultatMutare rezultat;
    const QString clasaNoua = json::isAbsent(raspuns.value(u"clasa_noua"_s))
        ? QString()
        : json::textForm(raspuns.value(u"clasa_noua"_s));
    const int modificate = intRaspuns(raspuns, u"modificate"_s);
    // A count of 0, or none at all, means nothing was moved, so the months and totals are not
    // read.
    if (modificate == 0) {
        rezultat.nimic = true;
        rezultat.linie = u"Elevii erau deja în clasa „"_s + clasaNoua + u"” — nimic de schimbat."_s;
        return rezultat;
    }
    QStringList luni;
    for (const QJsonValue &v : raspuns.value(u"luni"_s).toArray()) {
        const QJsonObject o = v.toObject();
        luni << lunaAn(intRaspuns(o, u"an"_s), intRaspuns(o, u"luna"_s));
    }
    rezultat.linie = u"Clasa „"_s + clasaNoua + u"”: "_s + QString::number(modificate) + u' '
        + pluralBurse(modificate, u"bursă mutată"_s, u"burse mutate"_s) + u" ("_s + luni.join(u", "_s) + u")."_s;
    const double inainte = raspuns.value(u"total_inainte"_s).toDouble();
    const double dupa = raspuns.value(u"total_dupa"_s).toDouble();
    // Differences under half a hundredth are treated as rounding: 100.00 against 100.004 adds no
    // warning, while 100.00 against 101.50 does.
    if (std::abs(inainte - dupa) >= 0.005)
        rezultat.atentie = u"Atenție: la salvare s-au refăcut și sumele cu valorile de acum: "_s + lei(inainte)
            + u" → "_s + lei(dupa) + u"."_s;
    return rezultat;
}

} // namespace burse
