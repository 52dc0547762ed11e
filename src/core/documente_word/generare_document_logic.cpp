/*
 * Builds the values, texts and orderings behind making a Word document from a template, and sends
 * the administration form of global templates. For a personal template, `valoriAutomate` gathers
 * date and school values and `imparteCampuri` splits the placeholders into those it can fill and
 * those left for manual entry; `mapareClient` gives a client's values under placeholder names. For
 * a contract, `autoCompletareValori` gathers such values in one map. Missing optional values
 * either become empty strings or leave their key out, which differs from field to field. Apart
 * from sending the form, the functions work on their arguments and constant tables.
 */
#include "core/documente_word/generare_document_logic.h"
#include "core/contracte/pregatire_text.h"

#include "core/sortare_ro.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace contracte {

namespace {

QString sauGolGen(const std::optional<QString> &v)
{
    return v.value_or(QString());
}

// A text that is set but empty counts as missing, unlike a plain test of the optional.
bool areTextGen(const std::optional<QString> &v)
{
    return v && !v->isEmpty();
}

QString doiDigitiGen(int n)
{
    // 7 gives "07".
    return u"%1"_s.arg(n, 2, 10, QChar(u'0'));
}

} // namespace

// --- Global library

bool inainteCoduri(const QString &a, const QString &b)
{
    // QString's operator< compares UTF-16 code units.
    return a.toLower() < b.toLower();
}

// Makes the lower-cased key by which names are sorted. One code unit is written for each one read,
// so the buffer can be sized up front. The first character outside the handled ranges discards it
// and sends the whole name through QString::toLower.
QString cheieOrdineTemplate(const QString &nume)
{
    // The letters of Romanian names lowered by hand, written once: the Unicode tables cost
    // more than the sort, for thousands. Any other letter goes through QString::toLower.
    QString out(nume.size(), Qt::Uninitialized);
    QChar *scris = out.data();
    for (const QChar c : nume) {
        const char16_t u = c.unicode();
        char16_t mic = u;
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                mic = u + (u'a' - u'A');
        } else if (u >= 0xC0 && u <= 0xDE && u != 0xD7) {
            mic = u + 0x20;   // À … Þ, not ×
        } else if ((u >= 0x100 && u <= 0x12F) || (u >= 0x150 && u <= 0x177) || (u >= 0x218 && u <= 0x21B)) {
            // Ă is 0x102 and becomes 0x103, while ă, already odd, stays. 0x130 must stay out of
            // the ranges, because 0x131 is not its small letter.
            mic = u | 1;      // Ă ă … Ş ş Ţ ţ … Ș ș Ț ț: the capital even, its small letter next
        } else if (u < 0xDF || u > 0xFF) {
            // Reached by 0x80 to 0xBF, × and whatever above 0xFF is not handled before, so a
            // single en dash sends the whole name this way. 0xDF to 0xFF need no lowering and pass
            // unchanged.
            return nume.toLower();
        }
        *scris++ = QChar(mic);
    }
    return out;
}

// The result holds pointers into `toate`, which must outlive it and stay unmodified meanwhile. A
// chosen category without templates gives an empty list.
QList<GrupGlobal> grupatPeCategorie(const QList<TemplateGlobal> &toate, const std::optional<QString> &aleasa)
{
    // The groups point into the list: copying thousands of templates cost more than grouping them.
    QList<GrupGlobal> grupe;
    // Maps a category to its position in `grupe`. The positions hold only until the groups are
    // sorted, so the index must not be used after the loop.
    QHash<QString, qsizetype> index;
    for (const TemplateGlobal &t : toate) {
        if (aleasa && t.categorie != *aleasa)
            continue;
        auto it = index.constFind(t.categorie);
        if (it == index.cend()) {
            // The size is read before the append, so it is the position the new group will take.
            it = index.insert(t.categorie, grupe.size());
            grupe.append({t.categorie, t.categorieLabel(), {}});
        }
        grupe[*it].templateuri.append(&t);
    }
    // The order of `inainteCoduri`, with each lower-cased name made once.
    sorteazaDupaCheie(grupe, [](const GrupGlobal &g) { return cheieOrdineTemplate(g.label); });
    for (GrupGlobal &g : grupe)
        sorteazaDupaCheie(g.templateuri, [](const TemplateGlobal *t) { return cheieOrdineTemplate(t->denumire); });
    return grupe;
}

QStringList categoriiChips(const QList<TemplateGlobal> &toate)
{
    // One pass over the templates, not one a kind: a library has thousands.
    QSet<QString> categorii;
    for (const TemplateGlobal &t : toate)
        categorii.insert(t.categorie);
    QList<std::pair<QString, QString>> prezente;
    // Walks the kinds table, so a category missing from it gets no chip. The stable sort below
    // keeps the table's order for equal labels.
    for (const auto &[key, label] : tipuriDocument())
        if (categorii.contains(key))
            prezente.append({key, label});
    std::stable_sort(prezente.begin(), prezente.end(),
                     [](const auto &a, const auto &b) { return inainteCoduri(a.second, b.second); });
    QStringList out;
    for (const auto &p : prezente)
        out.append(p.first);
    return out;
}

QString numarTemplateuri(qsizetype n)
{
    return QString::number(n) + (n == 1 ? u" template"_s : u" template-uri"_s);
}

bool esteSuperadmin(const std::optional<Abonat> &abonat)
{
    return abonat && abonat->isSuperadmin;
}

// --- Template administration form

std::optional<QString> verificaFormularTemplate(const FormularTemplateGlobal &f)
{
    // The name is tested first, so its message is the one given when the file is missing too. A
    // file is required only for a new template; an edited one may come without.
    if (f.denumire.trimmed().isEmpty())
        return u"Denumirea e obligatorie"_s;
    if (!f.editat && !f.fisierBytes)
        return u"Selectează un fișier"_s;
    return std::nullopt;
}

// The form is taken by value so that it lives in the coroutine's frame across the await; a
// reference could outlast the caller's object. Nothing is checked here, so
// `verificaFormularTemplate` has to pass first: a new template without a file would be sent with
// empty bytes and an empty name.
QCoro::Task<QJsonObject> trimiteFormularTemplate(FormularTemplateGlobal f)
{
    const QString denumire = f.denumire.trimmed();
    // Unlike the source and the tags, the description is passed on even when empty.
    const QString descriere = f.descriere.trimmed();
    const QString sursa = f.sursaOficiala.trimmed();
    const QString tags = f.tags.trimmed();
    // An emptied field sends nothing, so the stored text stays as it was.
    const std::optional<QString> sursaTrimisa = sursa.isEmpty() ? std::nullopt : std::optional<QString>(sursa);
    const std::optional<QString> tagsTrimise = tags.isEmpty() ? std::nullopt : std::optional<QString>(tags);
    if (!f.editat) {
        const QByteArray bytes = f.fisierBytes.value_or(QByteArray());
        const QString nume = f.fisierNume.value_or(QString());
        co_return co_await TemplatesService::upload(f.categorie, denumire, descriere, bytes, nume, sursaTrimisa,
                                                    tagsTrimise);
    }
    const std::optional<QByteArray> bytes = f.fisierBytes;
    // The name goes only with new bytes; one left in the form without a file is not sent.
    const std::optional<QString> nume = f.fisierBytes ? f.fisierNume : std::nullopt;
    co_return co_await TemplatesService::update(f.editat->id, f.categorie, denumire, descriere, bytes, nume,
                                                sursaTrimisa, tagsTrimise);
}

QString dimensiuneKb(qint64 bytes)
{
    // 1536 bytes give "1.5 KB". There is no larger unit, so 5 MB reads "5120.0 KB".
    return QString::number(static_cast<double>(bytes) / 1024.0, 'f', 1) + u" KB"_s;
}

// --- Shared pieces

QString etichetaPlaceholder(const QString &nume)
{
    // "nume_salariat" gives "Nume salariat". The empty test guards the access to the first
    // character.
    QString out = nume;
    out.replace(u'_', u' ');
    if (!out.isEmpty())
        out[0] = out.at(0).toUpper();
    return out;
}

QString numeSigurFisier(const QString &text)
{
    // Replaces unit for unit, so the length stays: "Școală 5/A" gives "_coal_ 5_A". White space,
    // "_" and "-" are kept but dots are not, so an extension must be added afterwards.
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!ascii && u != u'_' && u != u'-' && !c.isSpace())
            c = u'_';
    }
    return out;
}

QString dataCaText(const QString &text)
{
    // "2025-03-10 08:30" gives "10.03.2025". An eleventh character must be a space or T, so a
    // longer text that merely starts like a date comes back unchanged, as does one that cannot be
    // read. `autoCompletareValori` relies on that unchanged return to notice an unreadable date.
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid() || (text.size() > 10 && text.at(10) != u' ' && text.at(10) != u'T'))
        return text;
    return d.toString(u"dd.MM.yyyy"_s);
}

QString trimDouble(double v)
{
    // 17 gives "17" and 17.5 gives "17.50". The bound keeps the cast within the range of qint64;
    // infinity and NaN go to the other branch.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'f', 2);
}

// --- From a personal template

QMap<QString, QString> valoriDataAzi(QDate azi)
{
    return {{u"data_zi"_s, doiDigitiGen(azi.day())},
            {u"data_luna"_s, doiDigitiGen(azi.month())},
            {u"data_an"_s, QString::number(azi.year())}};
}

QMap<QString, QString> valoriAbonat(const Abonat &a)
{
    // "prof." stands in only for a title that is not set; an empty one stays empty. The keys must
    // match the placeholder names exactly, because `imparteCampuri` looks them up as they are.
    return {{u"nume_scoala"_s, a.denumire},
            {u"cif_scoala"_s, a.cif},
            {u"adresa_scoala"_s, sauGolGen(a.adresa)},
            {u"telefon_scoala"_s, sauGolGen(a.telefonContact)},
            {u"email_scoala"_s, sauGolGen(a.emailContact)},
            {u"director_titlu"_s, a.directorTitlu.value_or(u"prof."_s)},
            {u"director_nume"_s, sauGolGen(a.directorNume)},
            {u"secretar_sef_titlu"_s, sauGolGen(a.secretarSefTitlu)},
            {u"secretar_sef_nume"_s, sauGolGen(a.secretarSefNume)},
            {u"minister_uppercase"_s, u"MINISTERUL EDUCAȚIEI"_s}};
}

QMap<QString, QString> valoriAutomate(QDate azi, const std::optional<QMap<QString, QString>> &unitate,
                                      const std::optional<Abonat> &abonat)
{
    QMap<QString, QString> out = valoriDataAzi(azi);
    // `unitate` replaces the subscriber's values as a whole, even when it is an empty map; the two
    // are not merged. The chosen entries are laid over the date ones, so they win on an equal key.
    const QMap<QString, QString> peste = unitate ? *unitate : (abonat ? valoriAbonat(*abonat) : QMap<QString, QString>());
    for (auto it = peste.cbegin(); it != peste.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

CampuriGenerare imparteCampuri(const QStringList &placeholdere, const QMap<QString, QString> &automate)
{
    CampuriGenerare out;
    for (const QString &p : placeholdere) {
        // A missing key gives an empty string, so an unknown placeholder and one known but blank
        // both go to the manual list. Order and duplicates are kept.
        const QString v = automate.value(p);
        if (v.isEmpty())
            out.manuale.append(p);
        else
            out.automate.append({p, v});
    }
    return out;
}

QString cnpClient(const Client &c)
{
    // Tests for a value, not for text: a `cnp` set to an empty string is returned and `cnpContact`
    // is not tried.
    if (c.cnp)
        return *c.cnp;
    return sauGolGen(c.cnpContact);
}

namespace {

QString adresaCompusaGen(const Client &c)
{
    // The street, or failing that the address, comes before locality and county. Empty parts take
    // their comma with them: with only the last two set, the result is like "Brașov, jud. Brașov".
    QStringList parti;
    if (areTextGen(c.strada))
        parti.append(*c.strada);
    else if (areTextGen(c.adresa))
        parti.append(*c.adresa);
    if (areTextGen(c.localitate))
        parti.append(*c.localitate);
    if (areTextGen(c.judet))
        parti.append(u"jud. "_s + *c.judet);
    return parti.join(u", "_s);
}

QString gradDidacticText(const std::optional<GradDidactic> &g)
{
    if (!g)
        return {};
    // Without a default, a compiler that checks enum switches can point out a grade added later;
    // the return after the switch gives such a value an empty text.
    switch (*g) {
    case GradDidactic::debutant:
        return u"Debutant"_s;
    case GradDidactic::definitiv:
        return u"Definitiv"_s;
    case GradDidactic::gradII:
        return u"Gradul II"_s;
    case GradDidactic::gradI:
        return u"Gradul I"_s;
    case GradDidactic::doctor:
        return u"Doctor"_s;
    }
    return {};
}

} // namespace

// Stores each client value under the placeholder names that stand for it. A missing text is stored
// as an empty string, while missing hours or salary leave their key out altogether.
QMap<QString, QString> mapareClient(const Client &c)
{
    QMap<QString, QString> out;
    // Inserting replaces, so a name listed in two calls would keep the later value.
    const auto pune = [&out](std::initializer_list<const char16_t *> nume, const QString &v) {
        for (const char16_t *n : nume)
            out.insert(QString::fromUtf16(n), v);
    };
    pune({u"nume_salariat", u"nume_prestator", u"nume_cadru", u"nume_client", u"denumire_client", u"nume_destinatar"},
         c.denumire);
    pune({u"cnp", u"cnp_salariat", u"cnp_cadru", u"cnp_declarant"}, cnpClient(c));
    pune({u"ci_seria"}, sauGolGen(c.ciSeria));
    pune({u"ci_numar"}, sauGolGen(c.ciNumar));
    pune({u"ci_emitent"}, sauGolGen(c.ciEmitent));
    pune({u"ci_data_eliberare"}, dataCaText(sauGolGen(c.ciDataEliberare)));
    pune({u"adresa_salariat", u"adresa_cadru", u"adresa_client", u"adresa_declarant", u"adresa_prestator"},
         adresaCompusaGen(c));
    pune({u"localitate_salariat"}, sauGolGen(c.localitate));
    pune({u"judet_salariat"}, sauGolGen(c.judet));
    // An empty street is still a street; only a client with none at all falls back to the address.
    pune({u"strada_salariat"}, c.strada ? *c.strada : sauGolGen(c.adresa));
    pune({u"cod_postal"}, sauGolGen(c.codPostal));
    pune({u"telefon_salariat", u"telefon_client"}, sauGolGen(c.telefon));
    pune({u"email_salariat", u"email_client"}, sauGolGen(c.email));
    pune({u"functie"}, sauGolGen(c.functie));
    pune({u"cor"}, sauGolGen(c.cor));
    pune({u"grad_didactic"}, gradDidacticText(c.gradDidactic));
    // Unlike the other missing numbers, missing years of service are written, as "0".
    pune({u"vechime_invatamant"}, QString::number(c.vechimeInvatamantAni.value_or(0)));
    // Whole hours, a half rounded away from zero (17.5 gives 18).
    if (c.oreSaptamana)
        pune({u"ore_saptamana"}, QString::number(std::llround(*c.oreSaptamana)));
    // A salary always shows its two decimals, 3000 as 3000.00.
    if (c.salariuBrut)
        pune({u"salariu_brut"}, QString::number(*c.salariuBrut, 'f', 2));
    pune({u"cif_client"}, sauGolGen(c.cif));
    pune({u"reg_com"}, sauGolGen(c.regCom));
    pune({u"banca"}, sauGolGen(c.banca));
    pune({u"cont_bancar"}, sauGolGen(c.iban));
    return out;
}

QList<Client> filtreazaPickerClient(const QList<Client> &toti, std::optional<TipPersoana> tip, const QString &cautare)
{
    const QString q = cautare.trimmed().toLower();
    QList<Client> out;
    for (const Client &c : toti) {
        // Without `tip` clients of every type pass, and a blank search then keeps them all.
        if (tip && c.tipPersoana != *tip)
            continue;
        // One match among name, CNP, CIF and job is enough; the client is dropped when all four
        // miss.
        if (!q.isEmpty() && !c.denumire.toLower().contains(q) && !cnpClient(c).contains(q)
            && !sauGolGen(c.cif).contains(q) && !sauGolGen(c.functie).toLower().contains(q))
            continue;
        out.append(c);
    }
    // `pf` clients come first. Within a type names are compared by UTF-16 code unit, so capitals
    // precede small letters and "Ș" follows "z"; equal names keep their order from `toti`.
    std::stable_sort(out.begin(), out.end(), [](const Client &a, const Client &b) {
        if (a.tipPersoana != b.tipPersoana)
            return a.tipPersoana == TipPersoana::pf;
        return a.denumire < b.denumire;
    });
    return out;
}

QString linieClient(const Client &c)
{
    QStringList parti;
    // The identifier depends on the type: a `pf` client without a CNP shows none, even when a CIF
    // is set. Empty parts are left out together with their bullet.
    if (c.tipPersoana == TipPersoana::pf) {
        if (const QString cnp = cnpClient(c); !cnp.isEmpty())
            parti.append(u"CNP "_s + cnp);
    } else if (areTextGen(c.cif)) {
        parti.append(u"CIF "_s + *c.cif);
    }
    if (areTextGen(c.functie))
        parti.append(*c.functie);
    if (areTextGen(c.localitate))
        parti.append(*c.localitate);
    return parti.join(u" • "_s);
}

QString rezumatDate(const QList<std::pair<QString, QString>> &manuale)
{
    // `functie` with "Profesor" and `cor` left empty give "Functie: Profesor".
    QStringList parti;
    for (const auto &[nume, text] : manuale) {
        // The number is the document's own; every other filled field is listed.
        if (nume == u"nr_inregistrare" || text.isEmpty())
            continue;
        parti.append(etichetaPlaceholder(nume) + u": "_s + text);
    }
    return parti.join(u" • "_s);
}

std::optional<QString> observatiiDocument(const QString &observatii, const QString &rezumat)
{
    // "Urgent" with the summary "Functie: Profesor" gives "Urgent — [Date: Functie: Profesor]".
    // When both are empty the result is no value rather than an empty text.
    QStringList parti;
    if (!observatii.trimmed().isEmpty())
        parti.append(observatii.trimmed());
    if (!rezumat.isEmpty())
        parti.append(u"[Date: "_s + rezumat + u']');
    if (parti.isEmpty())
        return std::nullopt;
    return parti.join(u" — "_s);
}

QString numeFisierTemplate(const QString &denumire)
{
    // The extension goes on last, since `numeSigurFisier` would turn its dot into "_".
    return numeSigurFisier(denumire) + u".docx"_s;
}

// --- From a contract

QString adresaCompleta(const Client &c)
{
    // Gives the street or the address alone, unlike `adresaCompusaGen`, which also appends
    // locality and county.
    if (areTextGen(c.strada))
        return *c.strada;
    if (areTextGen(c.adresa))
        return *c.adresa;
    return {};
}

// Later inserts replace earlier ones, so the order of the blocks decides: contract and client
// first, then the subscriber, and today's day, month and year last. Optional contract fields that
// are missing leave their key out, whereas missing client texts are stored empty.
QMap<QString, QString> autoCompletareValori(const Contract &k, const std::optional<Client> &client,
                                            const std::optional<Client> &inspectat,
                                            const std::optional<Abonat> &abonat, QDate azi)
{
    QMap<QString, QString> v;
    v.insert(u"nr_contract"_s, k.numarContract);
    {
        const QString sursa = k.dataInregistrare ? *k.dataInregistrare : k.dataInceput;
        const QString text = dataCaText(sursa);
        // Text equal to its source was not converted to a date, and today's date takes its place.
        // `data_inceput` below has no such fallback and keeps the text as it came.
        v.insert(u"data_contract"_s, text == sursa ? azi.toString(u"dd.MM.yyyy"_s) : text);
    }
    v.insert(u"data_inceput"_s, dataCaText(k.dataInceput));
    if (client) {
        const Client &c = *client;
        v.insert(u"nume_salariat"_s,
                 c.tipPersoana == TipPersoana::pf ? u"domnul/doamna "_s + c.denumire : c.denumire);
        v.insert(u"nume_prestator"_s, u"Domnul/Doamna "_s + c.denumire);
        // Unlike `cnpClient`, an empty `cnp` falls back to `cnpContact` here.
        v.insert(u"cnp"_s, areTextGen(c.cnp) ? *c.cnp : sauGolGen(c.cnpContact));
        v.insert(u"ci_seria"_s, sauGolGen(c.ciSeria));
        v.insert(u"ci_numar"_s, sauGolGen(c.ciNumar));
        v.insert(u"ci_emitent"_s, sauGolGen(c.ciEmitent));
        v.insert(u"ci_data_eliberare"_s, dataCaText(sauGolGen(c.ciDataEliberare)));
        v.insert(u"localitate_salariat"_s, sauGolGen(c.localitate));
        v.insert(u"judet_salariat"_s, sauGolGen(c.judet));
        v.insert(u"strada_salariat"_s, adresaCompleta(c));
        QString adresa = adresaCompleta(c) + u", "_s + sauGolGen(c.localitate);
        if (areTextGen(c.judet))
            adresa += u", jud. "_s + *c.judet;
        v.insert(u"adresa_prestator"_s, adresa);
        v.insert(u"functie"_s, sauGolGen(c.functie));
        v.insert(u"cor"_s, sauGolGen(c.cor));
        v.insert(u"banca"_s, sauGolGen(c.banca));
        v.insert(u"cont_bancar"_s, sauGolGen(c.iban));
    }
    if (k.nrRegistruGeneral)
        v.insert(u"nr_registru"_s, *k.nrRegistruGeneral);
    if (k.dataInregistrareRegistru)
        v.insert(u"data_inregistrare_registru"_s, dataCaText(*k.dataInregistrareRegistru));
    if (k.oreSaptamana) {
        v.insert(u"ore_saptamana"_s, trimDouble(*k.oreSaptamana));
        // A month counts as four weeks: 17.5 hours a week give "17.50" and "70".
        v.insert(u"ore_luna"_s, trimDouble(*k.oreSaptamana * 4));
    }
    if (k.salariuBrut)
        v.insert(u"salariu_brut"_s, trimDouble(*k.salariuBrut));
    if (k.sporSuprasolicitare)
        v.insert(u"spor_suprasolicitare"_s, trimDouble(*k.sporSuprasolicitare));
    if (k.normaHrana)
        v.insert(u"norma_hrana"_s, trimDouble(*k.normaHrana));
    if (k.indemnizatieDirigentieProc)
        v.insert(u"indemnizatie_dirigentie"_s, trimDouble(*k.indemnizatieDirigentieProc));
    // Any value other than `integrala` is written as one half.
    if (k.tipNorma)
        v.insert(u"fractiune_norma"_s, *k.tipNorma == TipNorma::integrala ? u"1"_s : u"0.5"_s);
    if (k.tipInspectie) {
        // Indexed by the enumerator's value, so the texts must stay in the enum's order, and a new
        // kind needs its own text or at() goes out of range.
        static const QStringList texte{u"curentă 1"_s, u"curentă 2"_s, u"specială"_s, u"specială gradul I (doctor)"_s};
        v.insert(u"tip_inspectie_text"_s, texte.at(static_cast<int>(*k.tipInspectie)));
    }
    if (k.gradVizat)
        v.insert(u"grad_vizat"_s, GradVizatX::toApi(*k.gradVizat));
    if (k.sesiuneExamen)
        v.insert(u"sesiune"_s, *k.sesiuneExamen);
    if (!k.dataInceput.isEmpty())
        v.insert(u"data_inspectie"_s, dataCaText(k.dataInceput));
    // Needs both the id on the contract and the client passed in.
    if (k.cadruInspectatId && inspectat)
        v.insert(u"cadru_inspectat_nume"_s, inspectat->denumire);
    if (abonat) {
        const QMap<QString, QString> a = valoriAbonat(*abonat);
        // `minister_uppercase` is held back, so this map lacks a key that `valoriAutomate` can
        // supply.
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if (it.key() != u"minister_uppercase")
                v.insert(it.key(), it.value());
    }
    const QMap<QString, QString> zi = valoriDataAzi(azi);
    for (auto it = zi.cbegin(); it != zi.cend(); ++it)
        v.insert(it.key(), it.value());
    return v;
}

QString fisierNumeContract(const QString &denumire, const QString &numar)
{
    // The number stays as typed but for what a file system refuses: "12/2025" never makes a folder.
    return numeFisierDocument(numeSigurFisier(denumire) + u'_', numar, u".docx"_s);
}

QString titluDocumentContract(const QString &denumire, const std::optional<Client> &client)
{
    // Without a client the second half is a plain word: "Decizie — contract".
    return denumire + u" — "_s + (client ? client->denumire : u"contract"_s);
}

QString observatiiContract(const QString &denumire, const QString &numar)
{
    return u"Generat din template \""_s + denumire + u"\" pentru contractul "_s + numar;
}

} // namespace contracte
