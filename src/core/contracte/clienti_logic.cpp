/*
 * Turns client records into what the list and the form show, and the typed form back into a
 * record. `FormularClient::din` spreads a client into texts, `_autocompleteCnp` offers values
 * drawn from the CNP, and `corpClient` checks the texts and returns either a client or the first
 * error with its field. Decimals leave through `textNumarClient` and come back through
 * `citesteZecimalClient`, so what the first writes the second must be able to read. Nothing is
 * kept between calls.
 */
#include "core/contracte/clienti_logic.h"

#include <QDate>
#include <QJsonArray>
#include <QLocale>
#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace contracte {
namespace {

// Case-insensitive without a lower-cased copy of every text at every keystroke.
bool contineClienti(const std::optional<QString> &text, const QString &q)
{
    return text && text->contains(q, Qt::CaseInsensitive);
}

std::optional<QString> negolClienti(const QString &text)
{
    // A field of spaces counts as not filled in and is sent as none, not as an empty string.
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString textOptClienti(const std::optional<QString> &v)
{
    return v.value_or(QString());
}

qint64 numarJsonClienti(const QJsonValue &v)
{
    return contracte_json::intreg(v).value_or(0);
}

} // namespace

QList<int> filtreazaClienti(const QList<Client> &toti, std::optional<TipPersoana> tip, const QString &cautare)
{
    const QString q = cautare.trimmed().toLower();
    // Positions, not records: a keystroke over thousands of clients copies none of them.
    QList<int> out;
    out.reserve(toti.size());
    for (int i = 0; i < toti.size(); ++i) {
        const Client &c = toti.at(i);
        // The type is tested before the texts and also holds for a blank query; without `tip` both
        // types pass.
        if (tip && c.tipPersoana != *tip)
            continue;
        if (!q.isEmpty()) {
            const bool gasit = c.denumire.contains(q, Qt::CaseInsensitive) || contineClienti(c.cif, q)
                               || (c.cnp && c.cnp->contains(q)) || contineClienti(c.localitate, q)
                               || contineClienti(c.judet, q) || contineClienti(c.email, q)
                               || contineClienti(c.numeContact, q) || contineClienti(c.telefon, q)
                               || contineClienti(c.functie, q);
            if (!gasit)
                continue;
        }
        out.append(i);
    }
    return out;
}

NumarClienti numaraClienti(const QList<Client> &toti)
{
    NumarClienti n;
    n.toti = int(toti.size());
    for (const Client &c : toti)
        if (c.tipPersoana == TipPersoana::pf)
            ++n.pf;
    n.pj = n.toti - n.pf;
    return n;
}

QString subtitluClient(const Client &client)
{
    QStringList parti;
    const auto adauga = [&parti](const QString &text) {
        if (!text.isEmpty())
            parti.append(text);
    };
    if (client.tipPersoana == TipPersoana::pf) {
        // The label goes on only with a CNP; "CNP " alone is not empty and would pass the test in
        // `adauga`.
        if (client.cnp && !client.cnp->isEmpty())
            parti.append(u"CNP "_s + *client.cnp);
        adauga(textOptClienti(client.functie));
    } else {
        adauga(textOptClienti(client.cif));
    }
    adauga(textOptClienti(client.localitate));
    adauga(textOptClienti(client.judet));
    return parti.join(u" • "_s);
}

CompletareCnp _autocompleteCnp(const QString &cnp, const QString &judetActual)
{
    CompletareCnp out;
    // Anything but 13 digits from 0 to 9 fills nothing, so a CNP still being typed changes no
    // field.
    if (cnp.size() != 13)
        return out;
    for (const QChar c : cnp)
        if (c < u'0' || c > u'9')
            return out;
    int secol = 0;
    // The first digit picks the century: 1 or 2 before 800215 gives 1980-02-15, 5 or 6 before
    // 050310 gives 2005-03-10. Any other first digit ends the function before the county is tried.
    switch (cnp.at(0).unicode()) {
    case u'1':
    case u'2':
        secol = 1900;
        break;
    case u'5':
    case u'6':
        secol = 2000;
        break;
    default:
        return out;
    }
    // Digits that do not form a day (month 13, 30 February) fill no date.
    const QDate zi(secol + cnp.mid(1, 2).toInt(), cnp.mid(3, 2).toInt(), cnp.mid(5, 2).toInt());
    if (zi.isValid())
        out.dataNastere = zi.toString(u"yyyy-MM-dd"_s);
    // The county is read apart from the date, so digits that form no day can still fill it; a
    // county already typed is kept.
    if (judetActual.trimmed().isEmpty() && cnp.mid(7, 2) == u"04")
        out.judet = u"Bacău"_s;
    return out;
}

QString textNumarClient(double valoare)
{
    QString t = QString::number(valoare, 'g', QLocale::FloatingPointShortest);
    // 18.5 stays "18.5" and 18 becomes "18.0", but 1e+20 is left alone, since "1e+20.0" would not
    // read back as a number.
    if (std::isfinite(valoare) && !t.contains(u'.') && !t.contains(u'e'))
        t += u".0"_s;
    return t;
}

QString motivNumarClient(const QString &text)
{
    bool ok = true;
    citesteZecimalClient(text, &ok);
    return ok ? QString() : u"Introduceți un număr (ex. 18,5)"_s;
}

std::optional<double> citesteZecimalClient(const QString &text, bool *ok)
{
    *ok = true;
    QString t = text.trimmed();
    // Blank text gives none with `ok` true, unreadable text none with `ok` false, so a caller must
    // look at `ok` to tell them apart.
    if (t.isEmpty())
        return std::nullopt;
    // "18,5" now reads as 18.5, while "1.234,5" becomes "1.234.5" and is refused.
    t.replace(u',', u'.');
    bool citit = false;
    const double d = QLocale::c().toDouble(t, &citit);
    // "inf" and "nan" can be read as doubles; they are turned away here.
    if (!citit || !std::isfinite(d)) {
        *ok = false;
        return std::nullopt;
    }
    return d;
}

FormularClient FormularClient::din(const std::optional<Client> &client)
{
    FormularClient f;
    f.tara = u"România"_s;
    f.nationalitate = u"Română"_s;
    if (!client)
        return f;
    const Client &c = *client;
    f.id = c.id;
    f.tip = c.tipPersoana;
    f.denumire = c.denumire;
    f.cif = textOptClienti(c.cif);
    f.regCom = textOptClienti(c.regCom);
    f.codClient = textOptClienti(c.codClient);
    f.adresa = textOptClienti(c.adresa);
    f.localitate = textOptClienti(c.localitate);
    f.judet = textOptClienti(c.judet);
    // The default covers an absent country only; a stored empty text is shown empty. The
    // nationality below works the same way.
    f.tara = c.tara.value_or(u"România"_s);
    f.numeContact = textOptClienti(c.numeContact);
    f.telefon = textOptClienti(c.telefon);
    f.email = textOptClienti(c.email);
    f.banca = textOptClienti(c.banca);
    f.iban = textOptClienti(c.iban);
    f.note = textOptClienti(c.note);
    // The contact's CNP is used when `cnp` is absent, not when it is empty. For a person,
    // `corpClient` writes the same value to both.
    f.cnp = c.cnp ? *c.cnp : textOptClienti(c.cnpContact);
    f.ciSeria = textOptClienti(c.ciSeria);
    f.ciNumar = textOptClienti(c.ciNumar);
    f.ciEmitent = textOptClienti(c.ciEmitent);
    f.strada = textOptClienti(c.strada);
    f.codPostal = textOptClienti(c.codPostal);
    f.nationalitate = c.nationalitate.value_or(u"Română"_s);
    f.functie = textOptClienti(c.functie);
    f.cor = textOptClienti(c.cor);
    f.vechime = c.vechimeInvatamantAni ? QString::number(*c.vechimeInvatamantAni) : QString();
    f.ore = c.oreSaptamana ? textNumarClient(*c.oreSaptamana) : QString();
    f.salariu = c.salariuBrut ? textNumarClient(*c.salariuBrut) : QString();
    f.dataNastere = c.dataNastere;
    f.ciDataEliberare = c.ciDataEliberare;
    f.grad = c.gradDidactic;
    return f;
}

CorpClient corpClient(const FormularClient &f)
{
    CorpClient out;
    // The checks run in the order name, CNP, hours, salary and stop at the first failure, so
    // `camp` names a single field and `client` stays none.
    const QString nume = f.denumire.trimmed();
    if (nume.isEmpty()) {
        out.eroare = u"Denumirea este obligatorie"_s;
        out.camp = CorpClient::Camp::denumire;
        return out;
    }
    const bool pf = f.tip == TipPersoana::pf;
    const QString cnp = f.cnp.trimmed();
    if (pf && !cnp.isEmpty() && cnp.size() != 13) {
        out.eroare = u"CNP-ul trebuie să aibă exact 13 cifre"_s;
        out.camp = CorpClient::Camp::cnp;
        return out;
    }
    // Starts blank, not from the stored client: after a change of type, the fields that belong
    // only to the other type are sent as none.
    Client c;
    // Hours and salary are read for a person only, so text left in them cannot stop a firm from
    // being saved.
    if (pf) {
        bool okOre = true;
        bool okSalariu = true;
        c.oreSaptamana = citesteZecimalClient(f.ore, &okOre);
        c.salariuBrut = citesteZecimalClient(f.salariu, &okSalariu);
        if (!okOre || !okSalariu) {
            // When both are unreadable, the hours are the ones reported.
            out.eroare = motivNumarClient(okOre ? f.salariu : f.ore);
            out.camp = okOre ? CorpClient::Camp::salariu : CorpClient::Camp::ore;
            return out;
        }
    }
    c.id = f.id;
    c.tipPersoana = f.tip;
    c.denumire = nume;
    c.codClient = negolClienti(f.codClient);
    c.adresa = negolClienti(f.adresa);
    c.localitate = negolClienti(f.localitate);
    c.judet = negolClienti(f.judet);
    c.tara = negolClienti(f.tara);
    c.telefon = negolClienti(f.telefon);
    c.email = negolClienti(f.email);
    c.banca = negolClienti(f.banca);
    c.iban = negolClienti(f.iban);
    c.note = negolClienti(f.note);
    if (!pf) {
        // The firm's codes go even when empty: the back office keeps "" apart from none.
        c.cif = f.cif.trimmed();
        c.regCom = f.regCom.trimmed();
        c.numeContact = negolClienti(f.numeContact);
    } else {
        // A person is their own contact, by name here and by CNP below.
        c.numeContact = nume;
        c.cnp = negolClienti(cnp);
        c.cnpContact = c.cnp;
        c.dataNastere = f.dataNastere;
        c.ciDataEliberare = f.ciDataEliberare;
        c.ciSeria = negolClienti(f.ciSeria);
        c.ciNumar = negolClienti(f.ciNumar);
        c.ciEmitent = negolClienti(f.ciEmitent);
        c.nationalitate = negolClienti(f.nationalitate);
        c.strada = negolClienti(f.strada);
        c.codPostal = negolClienti(f.codPostal);
        c.functie = negolClienti(f.functie);
        c.cor = negolClienti(f.cor);
        c.gradDidactic = f.grad;
        bool ok = false;
        // Whole years only: "12" gives 12, while "12,5" or a blank gives none and does not stop
        // the save.
        const qint64 ani = f.vechime.trimmed().toLongLong(&ok, 10);
        c.vechimeInvatamantAni = ok ? std::optional<qint64>(ani) : std::nullopt;
    }
    out.client = c;
    return out;
}

RezultatSync rezultatFaraCadre()
{
    return {u"Niciun cadru găsit"_s, u"Nu există cadre cu CNP valid și încadrare în această școală."_s,
            RezultatSync::Icon::info};
}

RezultatSync rezultatSync(const QJsonObject &raspuns, int cadreTrimise)
{
    const qint64 inserate = numarJsonClienti(raspuns.value(u"inserate"_s));
    const qint64 existau = numarJsonClienti(raspuns.value(u"existau"_s));
    // Each `arg` fills the lowest place marker left, so the calls must keep the order of %1, %2,
    // %3.
    QString text = u"• Cadre noi adăugate: %1\n• Existau deja: %2\n• Cadre din VERIDAN3: %3"_s.arg(inserate)
                       .arg(existau)
                       .arg(cadreTrimise);
    const QJsonValue erori = raspuns.value(u"erori"_s);
    if (erori.isArray() && !erori.toArray().isEmpty())
        text += u"\n• Erori: %1"_s.arg(erori.toArray().size());
    // The icon depends on the new records alone: 0 added and 12 already there shows info, with or
    // without an error line.
    return {u"Sincronizare completă"_s, text, inserate > 0 ? RezultatSync::Icon::succes : RezultatSync::Icon::info};
}

RezultatSync rezultatEsecSync(const QString &mesaj)
{
    return {u"Sincronizare eșuată"_s, mesaj, RezultatSync::Icon::eroare};
}

} // namespace contracte
