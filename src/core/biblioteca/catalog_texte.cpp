/*
 * Turns the catalogue's JSON into texts for rows and cards, and carries titles and copies through
 * their forms. A title goes through formularDinTitlu, _valideaza and corpTitlu; a copy goes
 * through formularExemplar, verificaExemplar and corpExemplar. The body builders trim but do not
 * validate, so the checks have to run before them. Fund and location names are looked up by id in
 * lists the caller passes in. Nothing is kept between calls but constant tables and one compiled
 * pattern, built at first use.
 */
#include "core/biblioteca/catalog_texte.h"

#include "core/biblioteca/biblioteca_texte.h"
#include "foundation/json_util.h"

#include <QRegularExpression>

#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace biblioteca {

namespace {

// Keeps "no id" apart from id 0: an absent or blank value gives nothing, while a text that is not
// a number falls through to numar and comes back as its fallback, 0.
std::optional<int> idOptionalCatalog(const QJsonObject &rand, const QString &cheie)
{
    const QJsonValue v = rand.value(cheie);
    if (json::isAbsent(v) || json::textForm(v).trimmed().isEmpty())
        return std::nullopt;
    return numar(rand, cheie);
}

// A linear search where the first match wins. The flag is what tells a miss from a hit, since a
// miss also returns an object, an empty one.
QJsonObject gasesteDupaId(const QList<QJsonObject> &lista, const QString &cheie, int id, bool *gasit)
{
    for (const QJsonObject &r : lista)
        if (numar(r, cheie) == id) {
            *gasit = true;
            return r;
        }
    *gasit = false;
    return {};
}

// An explicit null keeps the key in the body, so a copy with no fund or location says so instead
// of leaving the field out.
QJsonValue idSauNull(const std::optional<int> &id)
{
    return id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null);
}

} // namespace

const QList<TipMaterial> &tipuriMaterial()
{
    // The order matters: the filter takes the first kTipuriFiltru entries, so a kind inserted
    // before "harta" would push "video" out of it.
    static const QList<TipMaterial> tipuri{
        {u"carte"_s, u"Carte"_s}, {u"periodic"_s, u"Periodic"_s}, {u"multimedia"_s, u"Multimedia"_s},
        {u"pdf"_s, u"PDF"_s},     {u"ebook"_s, u"eBook"_s},       {u"audio"_s, u"Audio"_s},
        {u"video"_s, u"Video"_s}, {u"harta"_s, u"Hartă"_s},       {u"alt"_s, u"Alt"_s}};
    return tipuri;
}

QString _icon(const QString &tip)
{
    if (tip == u"pdf" || tip == u"ebook")
        return u"picture_as_pdf"_s;
    if (tip == u"audio")
        return u"audiotrack"_s;
    if (tip == u"video" || tip == u"multimedia")
        return u"movie"_s;
    if (tip == u"periodic")
        return u"article"_s;
    // Books, maps, "alt" and kinds not known all end here.
    return u"menu_book"_s;
}

QString subtitluTitlu(const QJsonObject &titlu)
{
    // Written in one go rather than joined from a list: the catalogue makes one a title.
    QString autor = json::text(titlu, u"autorul");
    const QJsonValue cota = titlu.value(u"cota"_s);
    // Only a text counts as a cota; a number or null in this key is treated as none.
    const QString textCota = cota.isString() ? cota.toString() : QString();
    if (textCota.isEmpty())
        return autor;
    if (autor.isEmpty())
        return u"CZU "_s + textCota;
    return autor + u" • CZU "_s + textCota;
}

QString numaratoareTitlu(const QJsonObject &titlu)
{
    return numaratoareTitlu(numar(titlu, u"nr_disponibile"_s), numar(titlu, u"nr_exemplare"_s));
}

// Fills the buffer from its end backwards, because the digits come out lowest first. For 2 and 5
// it writes "5", then "/", then "2", and the string is the last three characters.
QString numaratoareTitlu(int disponibile, int exemplare)
{
    // Both numbers and the slash written into one buffer: one allocation a row, not three.
    const auto cifre = [](int n, char16_t *capat) {
        // The sign is dropped in unsigned arithmetic because negating the lowest int would
        // overflow. The do-while below still writes one digit for 0.
        auto v = n < 0 ? 0U - static_cast<unsigned>(n) : static_cast<unsigned>(n);
        do {
            *--capat = static_cast<char16_t>(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (n < 0)
            *--capat = u'-';
        return capat;
    };
    // Two ints of at most 11 characters each, sign included, and the slash need 23, so 24 is
    // enough. A wider number type would need a larger buffer.
    char16_t text[24];
    char16_t *const capat = std::end(text);
    char16_t *inceput = cifre(exemplare, capat);
    *--inceput = u'/';
    inceput = cifre(disponibile, inceput);
    return QString(reinterpret_cast<const QChar *>(inceput), capat - inceput);
}

bool numaratoareVerde(const QJsonObject &titlu)
{
    return numar(titlu, u"nr_disponibile"_s) >= 1;
}

const QList<CampTitlu> &campuriTitlu()
{
    // formularDinTitlu and corpTitlu both walk this list, so a key added here is loaded and saved
    // without touching either of them.
    static const QList<CampTitlu> campuri{
        {u"titlu"_s, u"Titlu *"_s},
        {u"autorul"_s, u"Autor"_s},
        {u"editura"_s, u"Editură"_s},
        {u"locul_aparitiei"_s, u"Locul apariției"_s},
        {u"anul_aparitiei"_s, u"An apariție"_s},
        {u"isbn"_s, u"ISBN"_s},
        {u"issn"_s, u"ISSN"_s},
        {u"descriere_fizica"_s, u"Descriere fizică (ex. 320 p. : il. ; 24 cm)"_s},
        {u"colectie"_s, u"Colecție / Serie"_s},
        {u"limba"_s, u"Limbă"_s},
        {u"subiecte"_s, u"Subiecte (cuvinte-cheie)"_s},
        {u"cota"_s, u"Cotă CZU"_s},
        {u"rezumat"_s, u"Rezumat"_s}};
    return campuri;
}

// The result is the error message, so nothing means the year passes. The caller gives today's
// date, which fixes the upper limit: with `azi` in 2030, 2031 passes and 2032 does not. A text
// such as "c. 1990" fails because toInt takes only a whole number.
std::optional<QString> _valideaza(const QString &an, const QDate &azi)
{
    const QString text = an.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const int maxim = azi.year() + 1;
    bool ok = false;
    const int valoare = text.toInt(&ok);
    if (ok && valoare >= 1400 && valoare <= maxim)
        return std::nullopt;
    return u"An apariție invalid (între 1400 și "_s + QString::number(maxim) + u")."_s;
}

FormularTitlu formularDinTitlu(const QJsonObject &titlu, int idTitlu)
{
    FormularTitlu f;
    f.idTitlu = idTitlu;
    const QString tip = json::text(titlu, u"tip");
    f.tip = tip.isEmpty() ? u"carte"_s : tip;
    const QJsonValue vizibil = titlu.value(u"vizibil"_s);
    // The fallback -1 differs from 1, so a value that is present but cannot be read counts as
    // hidden, unlike an absent one.
    f.vizibil = json::isAbsent(vizibil) || json::looseInt(vizibil, -1) == 1;
    for (const CampTitlu &c : campuriTitlu())
        f.campuri.insert(c.cheie, json::text(titlu, c.cheie));
    return f;
}

QJsonObject corpTitlu(const FormularTitlu &f, bool fortat)
{
    QJsonObject corp;
    if (f.idTitlu)
        corp.insert(u"id_titlu"_s, *f.idTitlu);
    corp.insert(u"tip"_s, f.tip);
    corp.insert(u"vizibil"_s, f.vizibil ? 1 : 0);
    if (fortat)
        corp.insert(u"force"_s, 1);
    // Every field is sent, the empty ones as "", so a text cleared in the form reaches the body as
    // cleared.
    for (const CampTitlu &c : campuriTitlu())
        corp.insert(c.cheie, json::text(f.campuri, c.cheie).trimmed());
    return corp;
}

bool intrebaDuplicat(const QJsonObject &raspuns, bool areId, bool fortat)
{
    const QJsonValue d = raspuns.value(u"duplicat"_s);
    return d.isBool() && d.toBool() && !areId && !fortat;
}

QString textDuplicat(const QJsonObject &raspuns)
{
    QString text = u"În catalogul unității există deja:\n\n„"_s + json::text(raspuns, u"titlu_existent") + u'"';
    const QString autor = json::text(raspuns, u"autor_existent");
    if (!autor.isEmpty())
        text += u"  —  "_s + autor;
    text += u"\n\nVrei să deschizi titlul existent (ca să-i adaugi exemplare / numere de inventar), sau să creezi "
            u"totuși un titlu nou?"_s;
    return text;
}

bool _eDataValida(const QString &text)
{
    // Static, so the pattern is compiled once and not for each text checked.
    static const QRegularExpression forma(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
    return forma.match(text).hasMatch();
}

QString _gestiuneNume(const QJsonObject &exemplar, const QList<QJsonObject> &gestiuni)
{
    const std::optional<int> id = idOptionalCatalog(exemplar, u"id_gestiune"_s);
    if (!id)
        return {};
    bool gasit = false;
    const QJsonObject g = gasesteDupaId(gestiuni, u"id_gestiune"_s, *id, &gasit);
    return gasit ? json::text(g, u"gestiune") : QString();
}

QString _locatieNume(const QJsonObject &exemplar, const QList<QJsonObject> &locatii)
{
    const std::optional<int> id = idOptionalCatalog(exemplar, u"id_locatie"_s);
    if (!id)
        return {};
    bool gasit = false;
    const QJsonObject l = gasesteDupaId(locatii, u"id_locatie"_s, *id, &gasit);
    // A location that is found but has no parts gives "(fără)", while one not found gives an empty
    // text, which subtitluExemplar leaves out.
    return gasit ? _locEt(l) : QString();
}

QString _locEt(const QJsonObject &locatie)
{
    // The parts read first, then joined in one allocation: the locations list makes one
    // label for each of thousands of rows.
    const QString eticheta = unesteNegoale({textRand(locatie, "camera"_L1), textRand(locatie, "raft"_L1),
                                            textRand(locatie, "polita"_L1), textRand(locatie, "fata"_L1)},
                                           u" · ");
    return eticheta.isEmpty() ? u"(fără)"_s : eticheta;
}

QString titluExemplar(const QJsonObject &exemplar)
{
    // Any regime other than "sala_lectura", a missing one included, is shown as a loan copy.
    const QString regim = json::text(exemplar, u"regim") == u"sala_lectura" ? u"sală lectură"_s : u"împrumut"_s;
    return u"Inv. "_s + textSauLinie(exemplar, u"inventar"_s) + kSeparator + regim;
}

QString stareExemplar(const QString &stare)
{
    return stare == u"imprumutat" ? u"împrumutat"_s : stare;
}

QString subtitluExemplar(const QJsonObject &exemplar, const QList<QJsonObject> &gestiuni,
                         const QList<QJsonObject> &locatii)
{
    // The state is the one part that is always there; fund, location and barcode join the line
    // only when they have a text, so no separator is left dangling.
    QStringList parti{u"Stare: "_s + stareExemplar(json::text(exemplar, u"stare"))};
    const QString gest = _gestiuneNume(exemplar, gestiuni);
    if (!gest.isEmpty())
        parti << u"gest: "_s + gest;
    const QString loc = _locatieNume(exemplar, locatii);
    if (!loc.isEmpty())
        parti << u"loc: "_s + loc;
    const QJsonValue cod = exemplar.value(u"cod_bare"_s);
    if (cod.isString() && !cod.toString().isEmpty())
        parti << u"cod "_s + cod.toString();
    return parti.join(kSeparator);
}

FormularExemplar formularExemplar(const std::optional<QJsonObject> &exemplar, bool duplicat)
{
    FormularExemplar f;
    if (!exemplar)
        return f;
    const QJsonObject &e = *exemplar;
    // What belongs to one physical copy is read only when editing. A duplicate keeps idExemplar
    // unset, so corpExemplar leaves out "id_exemplar", and its state stays at the default
    // "disponibil".
    if (!duplicat) {
        f.idExemplar = numar(e, u"id_exemplar"_s);
        f.inventar = json::text(e, u"inventar");
        f.codBare = json::text(e, u"cod_bare");
        const QString stare = json::text(e, u"stare");
        f.stare = stare.isEmpty() ? u"disponibil"_s : stare;
    }
    f.idGestiune = idOptionalCatalog(e, u"id_gestiune"_s);
    f.idLocatie = idOptionalCatalog(e, u"id_locatie"_s);
    const QString regim = json::text(e, u"regim");
    f.regim = regim.isEmpty() ? u"imprumut"_s : regim;
    f.pret = json::text(e, u"pret");
    f.dataIntrarii = json::text(e, u"data_intrarii");
    f.documentIntrare = json::text(e, u"document_intrare");
    return f;
}

QString pretTrimis(const QString &pret)
{
    // "25,50" becomes "25.50". A thousands comma is changed too, so "1,234.50" becomes "1.234.50",
    // which motivPret then refuses.
    return pret.trimmed().replace(u',', u'.');
}

QString motivInventar(const QString &inventar)
{
    const QString inv = inventar.trimmed();
    if (inv.isEmpty())
        return {};
    bool ok = false;
    const int n = inv.toInt(&ok);
    // "0", "-3", "12a" and numbers too large for an int all fail here; "007" passes as 7.
    return ok && n >= 1 ? QString() : u"Nr. inventar trebuie să fie un număr întreg pozitiv."_s;
}

QString motivDataIntrarii(const QString &data)
{
    const QString d = data.trimmed();
    // The shape is tested on the trimmed text, the same form corpExemplar sends.
    return d.isEmpty() || _eDataValida(d) ? QString() : u"Data intrării trebuie în format AAAA-LL-ZZ (ex. 2024-09-15)."_s;
}

QString motivPret(const QString &pret)
{
    const QString p = pretTrimis(pret);
    if (p.isEmpty())
        return {};
    bool ok = false;
    const double valoare = p.toDouble(&ok);
    return ok && std::isfinite(valoare) ? QString() : u"Prețul trebuie să fie un număr (ex. 25 sau 25.50)."_s;
}

std::optional<QString> verificaExemplar(const FormularExemplar &f)
{
    // All three checks run before the loop starts; their order here only decides which message is
    // shown when several fail.
    for (const QString &motiv : {motivInventar(f.inventar), motivDataIntrarii(f.dataIntrarii), motivPret(f.pret)})
        if (!motiv.isEmpty())
            return motiv;
    return std::nullopt;
}

QJsonObject corpExemplar(const FormularExemplar &f, int idTitlu)
{
    QJsonObject corp;
    if (f.idExemplar)
        corp.insert(u"id_exemplar"_s, *f.idExemplar);
    corp.insert(u"id_titlu"_s, idTitlu);
    // Sent as the typed text without blanks, not as a number, so leading zeros survive and an
    // empty number goes as "".
    corp.insert(u"inventar"_s, f.inventar.trimmed());
    corp.insert(u"cod_bare"_s, f.codBare.trimmed());
    corp.insert(u"id_gestiune"_s, idSauNull(f.idGestiune));
    corp.insert(u"id_locatie"_s, idSauNull(f.idLocatie));
    // Empty regime and state get the form's defaults again, as the caller may have cleared them
    // after formularExemplar.
    corp.insert(u"regim"_s, f.regim.isEmpty() ? u"imprumut"_s : f.regim);
    corp.insert(u"stare"_s, f.stare.isEmpty() ? u"disponibil"_s : f.stare);
    corp.insert(u"pret"_s, pretTrimis(f.pret));
    corp.insert(u"data_intrarii"_s, f.dataIntrarii.trimmed());
    corp.insert(u"document_intrare"_s, f.documentIntrare.trimmed());
    return corp;
}

QJsonObject corpGestiune(const std::optional<QJsonObject> &existenta, const QString &nume, const QString &responsabil)
{
    QJsonObject corp;
    // The id is copied as the JSON value it came as, with no conversion. If the key is missing,
    // inserting the undefined value adds nothing and the body has no id.
    if (existenta)
        corp.insert(u"id_gestiune"_s, existenta->value(u"id_gestiune"_s));
    corp.insert(u"gestiune"_s, nume.trimmed());
    corp.insert(u"responsabil"_s, responsabil.trimmed());
    return corp;
}

QJsonObject corpLocatie(const std::optional<QJsonObject> &existenta, const QJsonObject &campuri)
{
    QJsonObject corp;
    if (existenta)
        corp.insert(u"id_locatie"_s, existenta->value(u"id_locatie"_s));
    // "obs" is saved with the four parts of the place, though _locEt does not show it in the
    // label.
    for (const char16_t *cheie : {u"camera", u"raft", u"polita", u"fata", u"obs"})
        corp.insert(QString::fromUtf16(cheie), json::text(campuri, cheie).trimmed());
    return corp;
}

QString subtitluGestiune(const QJsonObject &gestiune)
{
    const QString r = textRand(gestiune, "responsabil"_L1);
    return r.isEmpty() ? QString() : u"Responsabil: "_s + r;
}

// Units are powers of 1024 and the limits belong to the larger unit: 1023 stays in bytes, 1536 is
// 1.5 and rounds to "2 KB", and 1572864 gives "1.5 MB".
QString _marime(qint64 bytes)
{
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + u" MB"_s;
    if (bytes >= 1024)
        return QString::number(std::llround(double(bytes) / 1024.0)) + u" KB"_s;
    return QString::number(bytes) + u" B"_s;
}

QString subtitluFisier(const QJsonObject &fisier)
{
    // Going through QVariant lets a size sent as numeric text be read like a number; a missing one
    // becomes 0 and shows as "0 B".
    const qint64 marime = static_cast<qint64>(fisier.value(u"marime_bytes"_s).toVariant().toDouble());
    return json::text(fisier, u"extensie").toUpper() + u" · "_s + _marime(marime) + u" · "_s
           + QString::number(numar(fisier, u"nr_coduri"_s)) + u" cod(uri)"_s;
}

QString linieCod(const QJsonObject &cod)
{
    QString text = u"valabil până "_s + textSauLinie(cod, u"valabil_pana"_s);
    // The access count appears only against a limit: 2 uses of 5 give "2/5 accesări", and without
    // a limit the count is left out.
    if (!json::isAbsent(cod.value(u"max_accesari"_s)))
        text += u" · "_s + QString::number(numar(cod, u"nr_accesari"_s)) + u'/' + json::text(cod, u"max_accesari")
                + u" accesări"_s;
    if (!json::isAbsent(cod.value(u"durata_min"_s)))
        text += u" · "_s + json::text(cod, u"durata_min") + u" min"_s;
    return text;
}

// Unlike numarSetare, this keeps a typed 0 apart from a text that is not a number; a blank text
// gives nothing.
std::optional<int> intregDinText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace biblioteca
