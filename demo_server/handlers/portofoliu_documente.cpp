/*
 * Requests from two groups of users meet here over one stored map from a teacher's CNP to an array
 * of document records. Teacher handlers run behind deProfesorPortofoliu and work on the array
 * under the session's CNP; those that change it edit a copy and write the whole map back. The
 * secretary's handlers run behind deSecretar, and a requested teacher or pupil is first looked up
 * among the records of the caller's unit. An empty cnp_elev marks a teacher's own document, a
 * filled one a document about a pupil. The function at the end binds actions to handlers and their
 * wrappers.
 */
#include "demo_server/demo_server.h"
#include "demo_server/demo_store.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_identitate.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/handlers/portofoliu_demo.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <algorithm>

// The teacher's portfolio documents, one store shared with the generator ("portofoliu",
// "documente" per teacher CNP, seeded from portofoliu.json): the list, uploads, registration
// data, deletes, the status over the five sections, its PDF and the OPIS. The school
// endpoint's read-only views of them for the secretary of the teacher's or the pupil's unit,
// with a small ZIP from the demo data. A document or a CNP outside the caller's reach is 403.
using namespace Qt::StringLiterals;

namespace demo {
namespace {

const QString kDocPortofoliuDocumente = u"portofoliu"_s;
// 2 * 1024 * 1024 bytes, compared with the decoded file and not with its base64 text, which is
// about a third longer.
constexpr qsizetype kMaxScanDemo = 2097152;

QJsonObject documentePortofoliu(const Request &r)
{
    return r.store->document(kDocPortofoliuDocumente).value(u"documente"_s).toObject();
}

// Replaces the "documente" map and keeps the other keys of the stored document, because that
// document is read first and written back whole. The caller must pass the full map of all
// teachers; passing one teacher's part would drop the rest.
void scrieDocumentePortofoliu(Request &r, const QJsonObject &documente)
{
    QJsonObject doc = r.store->document(kDocPortofoliuDocumente);
    doc.insert(u"documente"_s, documente);
    r.store->setDocument(kDocPortofoliuDocumente, doc);
}

// A CNP with no entry gives an empty array, so a teacher without documents gets an empty list and
// zero counts, not an error.
QJsonArray aleProfesorului(const Request &r, const QString &cnp)
{
    return documentePortofoliu(r).value(cnp).toArray();
}

// Seeded documents get their PDF the first time they are listed.
void publicaSeminte(Request &r, const QJsonArray &docs)
{
    // Paths already in this map are skipped below, so their content is not replaced by the
    // two-line PDF built here from title and school year.
    const QJsonObject publice = r.store->document(unitate_demo::kDocFisierePublice);
    for (const QJsonValue &v : docs) {
        const QJsonObject d = v.toObject();
        const QString cale = d.value(u"cale_pdf"_s).toString();
        if (!cale.startsWith(unitate_demo::kFisierePublice) || publice.contains(cale))
            continue;
        // What follows the public prefix is split at its first slash: "a/b.pdf" is passed on as
        // "a" and "b.pdf". Later slashes stay in the second part.
        const QString rest = cale.mid(unitate_demo::kFisierePublice.size());
        unitate_demo::publicaFisier(*r.store, rest.section(u'/', 0, 0), rest.section(u'/', 1),
                                    pdfLinii({d.value(u"titlu"_s).toString(), d.value(u"anul_scolar"_s).toString()}));
    }
}

// Registration dates: dd.MM.yyyy or yyyy-MM-dd, kept as yyyy-MM-dd; empty clears.
std::optional<QString> dataInregistrareDemo(const QString &text, QString *eroare)
{
    // Three outcomes must be kept apart: an empty string means "clear the date", a filled one is
    // the normalised date, and nullopt means the text was refused and *eroare holds the message.
    // Callers test the optional, not the string, so an empty date is accepted.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    // The first format that gives a real date wins: "05.09.2024" becomes "2024-09-05", while
    // "2024-09-05" fails the first format and passes the second unchanged. "31.02.2025" fails both
    // and ends in the error.
    for (const QString &format : {u"dd.MM.yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d.toString(u"yyyy-MM-dd"_s);
    }
    *eroare = u"Data înregistrării „"_s + t + u"” nu este validă (zz.ll.aaaa)."_s;
    return std::nullopt;
}

// Gives a position in the array passed in, not an id, so it holds good only until that array
// changes. Callers pass the session's own array, so another teacher's id gives -1 just like an
// unknown one, and both become a 403.
int indexDocument(const QJsonArray &docs, int id)
{
    for (qsizetype i = 0; i < docs.size(); ++i)
        if (docs.at(i).toObject().value(u"id_doc"_s).toInt() == id)
            return int(i);
    return -1;
}

// Seeds are published before the reply is built, so the cale_pdf of a seeded record has its file
// by the time the client receives the list.
Reply listaDocumente(Request &r)
{
    const QJsonArray docs = aleProfesorului(r, r.session->cnp);
    publicaSeminte(r, docs);
    return Reply::ok(docs);
}

// The checks run before an id is requested or a file published, so a refused upload leaves no
// record and no file behind. The reply carries just the new id; the client has to list again to
// see the full record.
Reply incarcaDocument(Request &r)
{
    const QJsonObject corp = r.object();
    const QString tip = corp.value(u"tip"_s).toString();
    const QString titlu = corp.value(u"titlu"_s).toString().trimmed();
    const QString mime = corp.value(u"mime"_s).toString();
    if (tip.isEmpty() || titlu.isEmpty())
        return Reply::fail(u"Tipul și titlul documentului sunt obligatorii."_s);
    if (!QStringList{u"application/pdf"_s, u"image/jpeg"_s, u"image/png"_s}.contains(mime))
        return Reply::fail(u"Sunt acceptate doar PDF, JPG și PNG."_s);
    const QByteArray fisier = QByteArray::fromBase64(corp.value(u"fisier_base64"_s).toString().toLatin1());
    // A missing field and an empty string both decode to zero bytes and end here.
    if (fisier.isEmpty())
        return Reply::fail(u"Fișierul lipsește."_s);
    // A file of exactly 2097152 bytes still passes; one byte more is refused.
    if (fisier.size() > kMaxScanDemo)
        return Reply::fail(u"Fișierul depășește 2 MB."_s);
    QString eroare;
    const auto data = dataInregistrareDemo(corp.value(u"data_inregistrare"_s).toString(), &eroare);
    if (!data)
        return Reply::fail(eroare);
    // The map of all teachers is passed, not just the caller's array. The published path below is
    // built from the id without the CNP, so two teachers must not share an id.
    const int id = r.store->nextId(u"portofoliu_documente"_s, documentePortofoliu(r), u"id_doc"_s);
    // The last branch can stand for JPEG without a test because the type was limited to three
    // values above. A new accepted type needs its own branch here, or its files would be named
    // .jpg.
    const QString extensie = mime == u"application/pdf"_s ? u"pdf"_s : mime == u"image/png"_s ? u"png"_s : u"jpg"_s;
    const QString cale = unitate_demo::publicaFisier(*r.store, u"portofoliu-doc-"_s + QString::number(id),
                                                     u"document."_s + extensie, fisier);
    // The record has no cnp_elev, so the secretary's views count an upload among the teacher's own
    // documents. generat_de_ai is 0, which intrareCadru turns into este_ai false, and the size is
    // that of the decoded bytes.
    QJsonObject nou{{u"id_doc"_s, id},
                    {u"tip"_s, tip},
                    {u"titlu"_s, titlu},
                    {u"descriere"_s, corp.value(u"descriere"_s).toString()},
                    {u"generat_la"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                    {u"generat_de_ai"_s, 0},
                    {u"marime_bytes"_s, fisier.size()},
                    {u"nr_inregistrare"_s, corp.value(u"nr_inregistrare"_s).toString().trimmed()},
                    {u"data_inregistrare"_s, *data},
                    {u"cale_pdf"_s, cale}};
    // JSON objects and arrays are values, so appending changes a local copy. The array must go
    // back into the map and the map into the store, or the new record is lost.
    QJsonObject documente = documentePortofoliu(r);
    QJsonArray aleMele = documente.value(r.session->cnp).toArray();
    aleMele.append(nou);
    documente.insert(r.session->cnp, aleMele);
    scrieDocumentePortofoliu(r, documente);
    return Reply::ok(QJsonObject{{u"id_doc"_s, id}});
}

// Number and date are written together, and a field absent from the request reads as empty and
// clears the stored one. A client that changes just the number must therefore send the current
// date again. An invalid date returns before the record is touched.
Reply schimbaInregistrare(Request &r)
{
    const QJsonObject corp = r.object();
    QJsonObject documente = documentePortofoliu(r);
    QJsonArray aleMele = documente.value(r.session->cnp).toArray();
    const int i = indexDocument(aleMele, corp.value(u"id_doc"_s).toInt());
    if (i < 0)
        return Reply::fail(u"Documentul nu este al tău."_s, 403);
    QString eroare;
    const auto data = dataInregistrareDemo(corp.value(u"data_inregistrare"_s).toString(), &eroare);
    if (!data)
        return Reply::fail(eroare);
    // at() yields a copy; the edited object takes effect through replace(), and its other fields
    // stay as they were.
    QJsonObject d = aleMele.at(i).toObject();
    d.insert(u"nr_inregistrare"_s, corp.value(u"nr_inregistrare"_s).toString().trimmed());
    d.insert(u"data_inregistrare"_s, *data);
    aleMele.replace(i, d);
    documente.insert(r.session->cnp, aleMele);
    scrieDocumentePortofoliu(r, documente);
    return Reply::ok(d);
}

// Takes the record out of the caller's array and writes the map back. The remaining records keep
// their id_doc, since ids are stored values and not positions, so ids a client already holds stay
// valid.
Reply stergeDocumentPortofoliu(Request &r)
{
    QJsonObject documente = documentePortofoliu(r);
    QJsonArray aleMele = documente.value(r.session->cnp).toArray();
    const int i = indexDocument(aleMele, r.object().value(u"id_doc"_s).toInt());
    if (i < 0)
        return Reply::fail(u"Documentul nu este al tău."_s, 403);
    aleMele.removeAt(i);
    documente.insert(r.session->cnp, aleMele);
    scrieDocumentePortofoliu(r, documente);
    return Reply::ok();
}

// ---- the status over the five sections

struct TipStadiuDemo
{
    const char16_t *cod;
    const char16_t *denumire;
    const char16_t *importanta;
    // When true, the status adds mod_generare "upload" to the type; otherwise that key is absent
    // from the reply.
    bool upload;
    // Sent to the client as 1 or 0 without touching the counts: lista_publicatii has false here
    // and is still one of the four types of section "e".
    bool implementat;
};

// tipuri must hold at least one entry, because stadiuDemo divides by its size.
struct SectiuneStadiuDemo
{
    const char16_t *cod;
    const char16_t *eticheta;
    QList<TipStadiuDemo> tipuri;
};

// Built on the first call and then shared by reference. The sections hold 2, 4, 2, 2 and 4 types,
// 14 in total. A cod must equal the "tip" of the stored documents letter for letter, and
// importanta must be spelled exactly "obligatoriu" or "recomandat" to be counted when missing.
const QList<SectiuneStadiuDemo> &sectiuniStadiuDemo()
{
    static const QList<SectiuneStadiuDemo> lista{
        {u"a", u"Date personale și de identificare profesională",
         {{u"cv_europass", u"CV Europass", u"obligatoriu", false, true},
          {u"declaratie_anexa2", u"Declarație Anexa 2", u"obligatoriu", false, true}}},
        {u"b", u"Activitatea specifică normei didactice",
         {{u"planificare_calendaristica", u"Planificare calendaristică", u"obligatoriu", false, true},
          {u"proiect_lectie", u"Proiect de lecție", u"recomandat", false, true},
          {u"pei", u"Plan educațional individualizat (PEI)", u"recomandat", false, true},
          {u"fisa_progres", u"Fișă de progres", u"optional", false, true}}},
        {u"c", u"Activități complementare procesului de învățământ",
         {{u"planificare_extracurriculara", u"Planificare extracurriculară", u"recomandat", false, true},
          {u"adeverinta_participare", u"Adeverință participare", u"optional", false, true}}},
        {u"d", u"Activități de management al clasei",
         {{u"plan_managerial_diriginte", u"Plan managerial diriginte", u"recomandat", false, true},
          {u"raport_final_diriginte", u"Raport final diriginte", u"recomandat", false, true}}},
        {u"e", u"Evoluția în cariera didactică și dezvoltarea profesională",
         {{u"diploma_concurs", u"Diplomă concurs", u"optional", true, true},
          {u"atestat_digital", u"Atestat competențe digitale", u"optional", true, true},
          {u"fise_activitati_metodice", u"Fișă activitate metodică", u"recomandat", false, true},
          {u"lista_publicatii", u"Listă publicații", u"optional", false, false}}},
    };
    return lista;
}

// Goes through the fixed list of types and counts the matching documents, so a document whose tip
// is not in the list has no effect. With two cv_europass and one pei, section "a" has 1 of 2 types
// and "b" 1 of 4, leaving 2 mandatory and 5 recommended types missing.
QJsonObject stadiuDemo(const QJsonArray &docs)
{
    int total = 0;
    int existente = 0;
    int obligLipsa = 0;
    int recomLipsa = 0;
    QJsonArray sectiuni;
    for (const SectiuneStadiuDemo &s : sectiuniStadiuDemo()) {
        QJsonArray tipuri;
        int existaSectiune = 0;
        for (const TipStadiuDemo &t : s.tipuri) {
            int nr = 0;
            QString ultima;
            for (const QJsonValue &v : docs) {
                const QJsonObject d = v.toObject();
                if (d.value(u"tip"_s).toString() != QString::fromUtf16(t.cod))
                    continue;
                ++nr;
                // Text comparison finds the latest date because yyyy-MM-dd HH:mm:ss sorts in time
                // order. Anything after a dot, such as fractions of a second, is cut first so that
                // the values have the same shape.
                ultima = std::max(ultima, d.value(u"generat_la"_s).toString().section(u'.', 0, 0));
            }
            const QString importanta = QString::fromUtf16(t.importanta);
            // A type counts once however many documents it has. A missing optional type lowers the
            // percentage but appears in neither of the two missing counters.
            if (nr > 0)
                ++existaSectiune;
            else if (importanta == u"obligatoriu"_s)
                ++obligLipsa;
            else if (importanta == u"recomandat"_s)
                ++recomLipsa;
            QJsonObject tip{{u"cod"_s, QString::fromUtf16(t.cod)},
                            {u"denumire"_s, QString::fromUtf16(t.denumire)},
                            {u"importanta"_s, importanta},
                            {u"exista"_s, nr > 0},
                            {u"nr_docs"_s, nr},
                            {u"implementat"_s, t.implementat ? 1 : 0}};
            if (t.upload)
                tip.insert(u"mod_generare"_s, u"upload"_s);
            if (!ultima.isEmpty())
                tip.insert(u"ultima_data"_s, ultima);
            tipuri.append(tip);
        }
        const int n = int(s.tipuri.size());
        total += n;
        existente += existaSectiune;
        sectiuni.append(QJsonObject{{u"cod"_s, QString::fromUtf16(s.cod)},
                                    {u"eticheta"_s, QString::fromUtf16(s.eticheta)},
                                    {u"procent"_s, existaSectiune * 100 / n},
                                    {u"total"_s, n},
                                    {u"existente"_s, existaSectiune},
                                    {u"tipuri"_s, tipuri}});
    }
    // The global figure comes from the raw counts, not from the average of the sections: 2 of 14
    // types gives 200 / 14 = 14, while sections at 50, 25, 0, 0 and 0 would average 15. Integer
    // division drops the fraction.
    return {{u"procent_global"_s, total ? existente * 100 / total : 0},
            {u"stats"_s, QJsonObject{{u"existente"_s, existente}, {u"total"_s, total},
                                     {u"obligatorii_lipsa"_s, obligLipsa}, {u"recomandate_lipsa"_s, recomLipsa}}},
            {u"sectiuni"_s, sectiuni}};
}

Reply stadiuPortofoliu(Request &r)
{
    return Reply::ok(stadiuDemo(aleProfesorului(r, r.session->cnp)));
}

// Computes the status again from the current documents, so its percentage agrees with what
// stadiuPortofoliu returns for the same data. The PDF travels inside the JSON as base64 and is not
// published under a path.
Reply stadiuPortofoliuPdf(Request &r)
{
    const QJsonObject stadiu = stadiuDemo(aleProfesorului(r, r.session->cnp));
    const QByteArray pdf = pdfLinii({u"Stadiu portofoliu"_s,
                                     u"Progres global: "_s + QString::number(stadiu.value(u"procent_global"_s).toInt()) + u"%"_s});
    return Reply::ok(QJsonObject{{u"nume_fisier"_s, QString(u"stadiu_portofoliu_"_s + r.session->cnp + u".pdf"_s)},
                                 {u"base64"_s, QString::fromLatin1(pdf.toBase64())}});
}

// Lines follow the stored order, as number, space and title: "12" and "CV" give "12 CV". A
// document without a number keeps its line, which then begins with the space. nr_docs leaves out
// the heading line.
Reply genereazaOpis(Request &r)
{
    const QJsonArray docs = aleProfesorului(r, r.session->cnp);
    QStringList linii{u"OPIS portofoliu"_s};
    for (const QJsonValue &v : docs) {
        const QJsonObject d = v.toObject();
        linii.append(d.value(u"nr_inregistrare"_s).toString() + u" "_s + d.value(u"titlu"_s).toString());
    }
    return Reply::ok(QJsonObject{{u"pdf_base64"_s, QString::fromLatin1(pdfLinii(linii).toBase64())},
                                 {u"nume_fisier"_s, u"OPIS_portofoliu.pdf"_s},
                                 {u"nr_docs"_s, docs.size()}});
}

// ---- the secretary's views

std::optional<Reply> refuzaSecretar(const Request &r)
{
    // The session is tested first because the other two conditions read through it. A positive
    // unit matters as well: records without a unit read as 0 in aleUnitatii and would match a
    // session whose unit is 0.
    if (!r.session || r.session->tip != u"veridan3"_s || r.session->idUnitate <= 0)
        return Reply::fail(u"Acces permis doar secretariatului unității."_s, 403);
    return std::nullopt;
}

// The records of a list of the store that belong to the caller's unit.
QJsonArray aleUnitatii(const Request &r, const QString &document, const QString &lista, const QString &cheieUnitate)
{
    QJsonArray out;
    // The filter reads r.session without a test, so it relies on refuzaSecretar having run. A
    // missing list gives an empty result.
    for (const QJsonValue &v : r.store->document(document).value(lista).toArray())
        if (v.toObject().value(cheieUnitate).toInt() == r.session->idUnitate)
            out.append(v);
    return out;
}

QJsonArray cadreleUnitatii(const Request &r)
{
    return aleUnitatii(r, unitate_demo::kDoc, u"cadre"_s, u"id_unitate"_s);
}

QJsonArray eleviiUnitatii(const Request &r)
{
    return aleUnitatii(r, cadre_demo::kDoc, u"elevi"_s, u"id_unit_sc"_s);
}

QString numeCadruDemo(const QJsonObject &c)
{
    return c.value(u"NUMELE"_s).toString() + u' ' + c.value(u"PRENUMELE"_s).toString();
}

// The catalogue names one teacher under "profesor"; for another CNP the result is an empty object,
// which callers read as "has no class of their own".
QJsonObject diriginteDemo(const Request &r, const QString &cnp)
{
    const QJsonObject catalog = r.store->document(cadre_demo::kDoc);
    if (catalog.value(u"profesor"_s).toString() != cnp)
        return {};
    return catalog.value(u"diriginte"_s).toObject();
}

// Query and fields go through the same folding and lower-casing, then a substring test on one
// field at a time. An empty query matches everybody. Names are joined with the surname first, so
// "pop an" finds "Pop Ana" but "ana pop" does not.
bool sePotriveste(const QString &q, const QStringList &campuri)
{
    const QString cautat = unitate_demo::faraDiacritice(q).toLower().trimmed();
    if (cautat.isEmpty())
        return true;
    for (const QString &c : campuri)
        if (unitate_demo::faraDiacritice(c).toLower().contains(cautat))
            return true;
    return false;
}

// Types not in the table fall under "b)", so a new type that belongs under another heading must be
// added here. The table is separate from sectiuniStadiuDemo, and a change in one does not reach
// the other.
QString sectiuneDemo(const QString &tip)
{
    static const QHash<QString, QString> sectiuni{
        {u"cv_europass"_s, u"a) Date personale"_s}, {u"declaratie_anexa2"_s, u"a) Date personale"_s},
        {u"plan_managerial_diriginte"_s, u"d) Managementul clasei"_s},
        {u"raport_final_diriginte"_s, u"d) Managementul clasei"_s},
        {u"diploma_concurs"_s, u"e) Evoluția în carieră"_s}, {u"atestat_digital"_s, u"e) Evoluția în carieră"_s}};
    return sectiuni.value(tip, u"b) Activitatea didactică"_s);
}

// Uses the request's own Host header, so the link points to the name and port through which the
// client reached the server. An empty path stays empty and does not become a link to the bare
// host.
QString adresaCompleta(const Request &r, const QString &cale)
{
    if (cale.isEmpty())
        return {};
    return u"http://"_s + QString::fromUtf8(r.header("Host")) + cale;
}

// The stored time is cut at the dot before parsing: "2025-03-04 10:20:30.123" is shown as
// "04.03.2025 10:20". Text that does not parse gives an empty data_formatata.
QJsonObject intrareCadru(const Request &r, const QJsonObject &d)
{
    const QDateTime la = QDateTime::fromString(d.value(u"generat_la"_s).toString().section(u'.', 0, 0),
                                               u"yyyy-MM-dd HH:mm:ss"_s);
    return {{u"titlu"_s, d.value(u"titlu"_s)},
            {u"tip_eticheta"_s, d.value(u"tip"_s)},
            {u"url_complet"_s, adresaCompleta(r, d.value(u"cale_pdf"_s).toString())},
            {u"data_formatata"_s, la.toString(u"dd.MM.yyyy HH:mm"_s)},
            {u"marime_bytes"_s, d.value(u"marime_bytes"_s)},
            {u"este_ai"_s, d.value(u"generat_de_ai"_s).toInt() == 1}};
}

// Documents with a cnp_elev are counted and the rest are the teacher's own, so nr_propriu plus
// nr_pentru_elevi equals nr_total. The caller decides through primul who is shown as management.
QJsonObject randCadru(const Request &r, const QJsonObject &c, bool primul)
{
    const QString cnp = c.value(u"cnp"_s).toString();
    const QJsonArray docs = aleProfesorului(r, cnp);
    int pentruElevi = 0;
    for (const QJsonValue &v : docs)
        pentruElevi += v.toObject().value(u"cnp_elev"_s).toString().isEmpty() ? 0 : 1;
    const QJsonObject diriginte = diriginteDemo(r, cnp);
    return {{u"cnp"_s, cnp},
            {u"nume_complet"_s, numeCadruDemo(c)},
            {u"nume"_s, c.value(u"NUMELE"_s)},
            {u"prenume"_s, c.value(u"PRENUMELE"_s)},
            {u"functie_didactica"_s, u"Profesor"_s},
            {u"este_diriginte"_s, !diriginte.isEmpty()},
            {u"clasa_diriginte"_s, diriginte.value(u"clasa_denumire"_s)},
            {u"este_conducere"_s, primul},
            {u"nr_propriu"_s, docs.size() - pentruElevi},
            {u"nr_pentru_elevi"_s, pentruElevi},
            {u"nr_total"_s, docs.size()}};
}

std::optional<QJsonObject> dupaCnpDemo(const QJsonArray &lista, const QString &cnp)
{
    for (const QJsonValue &v : lista)
        if (v.toObject().value(u"cnp"_s).toString() == cnp)
            return v.toObject();
    return std::nullopt;
}

// Searching within the unit's list doubles as the access check: a CNP from another unit gives
// nullopt, just like one that does not exist, and the handlers answer both with 403.
std::optional<QJsonObject> cadruUnitatii(const Request &r, const QString &cnp)
{
    return dupaCnpDemo(cadreleUnitatii(r), cnp);
}

std::optional<QJsonObject> elevUnitatii(const Request &r, const QString &cnp)
{
    return dupaCnpDemo(eleviiUnitatii(r), cnp);
}

// A missing, non-numeric or negative limit becomes 1, so the reply then holds one teacher at most.
// The loop stops as soon as enough matches are found.
Reply listaCadrePortofoliu(Request &r)
{
    const int limita = std::max(1, r.param(u"limit"_s).toInt());
    QJsonArray cadre;
    const QJsonArray toate = cadreleUnitatii(r);
    for (qsizetype i = 0; i < toate.size() && cadre.size() < limita; ++i) {
        const QJsonObject c = toate.at(i).toObject();
        // i is the position in the unit's full list, not among the matches, so a search does not
        // move the management mark to another teacher.
        if (sePotriveste(r.param(u"q"_s), {numeCadruDemo(c), c.value(u"cnp"_s).toString()}))
            cadre.append(randCadru(r, c, i == 0));
    }
    return Reply::ok(QJsonObject{{u"cadre"_s, cadre}});
}

// Sorts one teacher's documents into three groups: own ones by section, those about pupils of the
// teacher's own class by pupil and year, and those about other pupils by pupil, year and subject.
Reply docsCadruPortofoliu(Request &r)
{
    const QString cnp = r.param(u"cnp_cadru"_s);
    const auto cadru = cadruUnitatii(r, cnp);
    if (!cadru)
        return Reply::fail(u"Cadrul didactic nu aparține unității."_s, 403);
    const QJsonObject diriginte = diriginteDemo(r, cnp);
    QJsonObject sectiuni;
    QStringList ordine;
    QJsonObject dir;
    QJsonObject prof;
    int propriu = 0;
    int caDiriginte = 0;
    for (const QJsonValue &v : aleProfesorului(r, cnp)) {
        const QJsonObject d = v.toObject();
        const QJsonObject intrare = intrareCadru(r, d);
        const QString cnpElev = d.value(u"cnp_elev"_s).toString();
        if (cnpElev.isEmpty()) {
            const QString s = sectiuneDemo(d.value(u"tip"_s).toString());
            // QJsonObject keeps its keys sorted, so the order in which sections first appear is
            // remembered in this list and used again when the reply is built.
            if (!ordine.contains(s))
                ordine.append(s);
            QJsonArray lista = sectiuni.value(s).toArray();
            lista.append(intrare);
            sectiuni.insert(s, lista);
            ++propriu;
            continue;
        }
        const bool aClasei = !diriginte.isEmpty() && d.value(u"clasa"_s) == diriginte.value(u"clasa_denumire"_s);
        // A reference, not a copy: the insert at the end of the loop body writes straight into dir
        // or prof.
        QJsonObject &jumatate = aClasei ? dir : prof;
        caDiriginte += aClasei ? 1 : 0;
        QJsonObject elev = jumatate.value(cnpElev).toObject();
        elev.insert(u"nume_elev"_s, d.value(u"nume_elev"_s));
        QJsonObject ani = elev.value(u"ani"_s).toObject();
        const QString an = d.value(u"anul_scolar"_s).toString();
        // The two halves differ in depth. For the teacher's own class a year holds an array of
        // documents; for the others it holds an object from subject to array. A client has to read
        // each half in its own way.
        if (aClasei) {
            QJsonArray lista = ani.value(an).toArray();
            lista.append(intrare);
            ani.insert(an, lista);
        } else {
            QJsonObject discipline = ani.value(an).toObject();
            // The default applies when the field is missing or is not text; an empty string stays
            // an empty key.
            const QString disciplina = d.value(u"disciplina"_s).toString(u"Fără disciplină"_s);
            QJsonArray lista = discipline.value(disciplina).toArray();
            lista.append(intrare);
            discipline.insert(disciplina, lista);
            ani.insert(an, discipline);
        }
        // The nested objects are copies, so the changes are put back from the inside out: list
        // into year, year into pupil, pupil into the chosen half. Leaving out one step would lose
        // the document.
        elev.insert(u"ani"_s, ani);
        jumatate.insert(cnpElev, elev);
    }
    QJsonArray sectiunea1;
    for (const QString &s : ordine)
        sectiunea1.append(QJsonObject{{u"eticheta"_s, s}, {u"docs"_s, sectiuni.value(s)}});
    // The third counter follows by subtraction: with 5 documents, 2 own and 1 for the teacher's
    // class, elev_profesor is 2.
    const int total = int(aleProfesorului(r, cnp).size());
    return Reply::ok(QJsonObject{
        {u"cadru"_s, QJsonObject{{u"nume_complet"_s, numeCadruDemo(*cadru)}, {u"functie"_s, u"Profesor"_s},
                                 {u"este_diriginte"_s, !diriginte.isEmpty()},
                                 {u"clasa_diriginte"_s, diriginte.value(u"clasa_denumire"_s)}}},
        {u"stats"_s, QJsonObject{{u"total"_s, total}, {u"propriu"_s, propriu}, {u"elev_diriginte"_s, caDiriginte},
                                 {u"elev_profesor"_s, total - propriu - caDiriginte}}},
        {u"sectiunea_1_propriu"_s, sectiunea1},
        {u"sectiunea_2a_diriginte"_s, dir},
        {u"sectiunea_2b_profesor"_s, prof}});
}

// The path is a Qt resource compiled into the program. If it cannot be opened the result is an
// empty string, and the handlers still answer with success.
QString zipDemoBase64()
{
    QFile f(u":/demo/portofoliu_demo.zip"_s);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toBase64()) : QString();
}

// The archive is the same for every teacher; name, count and missing title come from the real
// list. With 3 documents nr_docs is 2 and lipsesc holds the third title. With none, max() keeps
// the count at 0 instead of -1.
Reply zipCadruPortofoliu(Request &r)
{
    const QString cnp = r.param(u"cnp_cadru"_s);
    const auto cadru = cadruUnitatii(r, cnp);
    if (!cadru)
        return Reply::fail(u"Cadrul didactic nu aparține unității."_s, 403);
    const QJsonArray docs = aleProfesorului(r, cnp);
    QJsonArray lipsesc;
    if (!docs.isEmpty())   // the demo archive never holds the last one
        lipsesc.append(docs.last().toObject().value(u"titlu"_s));
    return Reply::ok(QJsonObject{{u"nume_fisier"_s, QString(u"portofoliu_"_s + cadru->value(u"NUMELE"_s).toString() + u".zip"_s)},
                                 {u"base64"_s, zipDemoBase64()},
                                 {u"nr_docs"_s, std::max<qsizetype>(0, docs.size() - 1)},
                                 {u"lipsesc"_s, lipsesc}});
}

QString numeElevDemo(const QJsonObject &e)
{
    return e.value(u"nume"_s).toString() + u' ' + e.value(u"prenume"_s).toString();
}

// Joins pupil and class through numar_clasa and takes the first match; without one the class name
// is empty.
QString clasaElevDemo(const Request &r, const QJsonObject &e)
{
    for (const QJsonValue &v : r.store->document(cadre_demo::kDoc).value(u"clase"_s).toArray())
        if (v.toObject().value(u"numar_clasa"_s) == e.value(u"numar_clasa"_s))
            return v.toObject().value(u"nume_clasa"_s).toString();
    return {};
}

// Every teacher's documents about a pupil, with the teacher's name.
QList<std::pair<QString, QJsonObject>> documenteElev(const Request &r, const QString &cnpElev)
{
    QList<std::pair<QString, QJsonObject>> out;
    // The walk starts from the teachers of the caller's unit, so a document written about the
    // pupil by a teacher of another unit is left out.
    for (const QJsonValue &c : cadreleUnitatii(r)) {
        const QJsonObject cadru = c.toObject();
        for (const QJsonValue &v : aleProfesorului(r, cadru.value(u"cnp"_s).toString()))
            if (v.toObject().value(u"cnp_elev"_s).toString() == cnpElev)
                out.append({numeCadruDemo(cadru), v.toObject()});
    }
    return out;
}

// The limit follows the same rule as in listaCadrePortofoliu, with 1 as the least. For each match
// documenteElev goes through the documents of all the unit's teachers again, so the cost grows
// with the number of results.
Reply cautaEleviPortofoliu(Request &r)
{
    const int limita = std::max(1, r.param(u"limit"_s).toInt());
    QJsonArray elevi;
    for (const QJsonValue &v : eleviiUnitatii(r)) {
        const QJsonObject e = v.toObject();
        if (elevi.size() >= limita)
            break;
        if (!sePotriveste(r.param(u"q"_s), {numeElevDemo(e), e.value(u"cnp"_s).toString()}))
            continue;
        const QString cnp = e.value(u"cnp"_s).toString();
        elevi.append(QJsonObject{{u"cnp"_s, cnp},
                                 {u"nume_complet"_s, numeElevDemo(e)},
                                 {u"nume"_s, e.value(u"nume"_s)},
                                 {u"prenume1"_s, e.value(u"prenume"_s)},
                                 {u"ultima_clasa"_s, clasaElevDemo(r, e)},
                                 {u"ultimul_an"_s, anScolarCurent(*r.store)},
                                 {u"nr_documente_portofoliu"_s, documenteElev(r, cnp).size()},
                                 {u"ani_inscris"_s, 2}});
    }
    return Reply::ok(QJsonObject{{u"elevi"_s, elevi}});
}

// First collects documents under year and category, remembering the order in which these appear,
// then builds the nested reply from that. The hashes have no fixed order, so the lists ani and
// ordineCategorii decide what the client sees.
Reply docsElevPortofoliu(Request &r)
{
    const QString cnp = r.param(u"cnp_elev"_s);
    const auto elev = elevUnitatii(r, cnp);
    if (!elev)
        return Reply::fail(u"Elevul nu aparține unității."_s, 403);
    QStringList ani;
    QHash<QString, QStringList> ordineCategorii;
    QHash<QString, QJsonArray> docs;
    const auto documente = documenteElev(r, cnp);
    for (const auto &[cadru, d] : documente) {
        const QString an = d.value(u"anul_scolar"_s).toString();
        const QString categorie = sectiuneDemo(d.value(u"tip"_s).toString());
        if (!ani.contains(an))
            ani.append(an);
        if (!ordineCategorii[an].contains(categorie))
            ordineCategorii[an].append(categorie);
        // Year and category are joined with a bar into one key; the reading loop below must build
        // it in the same way or it would find empty lists.
        docs[an + u'|' + categorie].append(QJsonObject{{u"titlu"_s, d.value(u"titlu"_s)},
                                                        {u"tip_eticheta"_s, d.value(u"tip"_s)},
                                                        {u"url_complet"_s, adresaCompleta(r, d.value(u"cale_pdf"_s).toString())},
                                                        {u"cadru_nume_complet"_s, cadru},
                                                        {u"generat_la"_s, d.value(u"generat_la"_s)},
                                                        {u"marime_bytes"_s, d.value(u"marime_bytes"_s)},
                                                        {u"clasa"_s, d.value(u"clasa"_s)},
                                                        {u"generat_de_ai"_s, d.value(u"generat_de_ai"_s)}});
    }
    // Years are compared as text in descending order, so "2024-2025" comes before "2023-2024" and
    // documents without a year end up last. Categories keep their order of first appearance.
    std::sort(ani.begin(), ani.end(), std::greater<>());
    QJsonArray grupare;
    for (const QString &an : ani) {
        QJsonArray categorii;
        int nr = 0;
        for (const QString &c : ordineCategorii[an]) {
            const QJsonArray lista = docs[an + u'|' + c];
            nr += int(lista.size());
            categorii.append(QJsonObject{{u"eticheta"_s, c}, {u"docs"_s, lista}});
        }
        grupare.append(QJsonObject{{u"an_scolar"_s, an}, {u"nr_total"_s, nr}, {u"categorii"_s, categorii}});
    }
    return Reply::ok(QJsonObject{{u"elev"_s, QJsonObject{{u"nume_complet"_s, numeElevDemo(*elev)},
                                                          {u"ultima_clasa"_s, clasaElevDemo(r, *elev)}}},
                                 {u"total_docs"_s, documente.size()},
                                 {u"ani_grupare"_s, grupare}});
}

// Shares the fixed archive with the teacher's ZIP, but nr_docs here is the full number of
// documents about the pupil and no missing list is sent.
Reply zipElevPortofoliu(Request &r)
{
    const QString cnp = r.param(u"cnp_elev"_s);
    if (!elevUnitatii(r, cnp))
        return Reply::fail(u"Elevul nu aparține unității."_s, 403);
    return Reply::ok(QJsonObject{{u"nume_fisier"_s, QString(u"portofoliu_elev_"_s + cnp + u".zip"_s)},
                                 {u"base64"_s, zipDemoBase64()},
                                 {u"nr_docs"_s, documenteElev(r, cnp).size()}});
}

// Wraps a handler so that the check runs on each request, before the handler. The wrapped
// functions read r.session without testing it, so a new secretary handler must be registered
// through this wrapper.
Handler deSecretar(std::function<Reply(Request &)> fn)
{
    return [fn = std::move(fn)](Request &r) {
        if (auto refuz = refuzaSecretar(r))
            return *refuz;
        return fn(r);
    };
}

} // namespace

void registerPortofoliuDocumenteHandlers(DemoServer &server)
{
    // The teacher handlers read r.session->cnp directly and rely on their wrapper for a valid
    // session; registering one without it would break that.
    const QString cale = QString::fromUtf16(kPortofoliu);
    server.on(cale, u"docs_list"_s, deProfesorPortofoliu(listaDocumente));
    server.on(cale, u"doc_upload"_s, deProfesorPortofoliu(incarcaDocument));
    server.on(cale, u"portofoliu_doc_update_meta"_s, deProfesorPortofoliu(schimbaInregistrare));
    server.on(cale, u"doc_delete"_s, deProfesorPortofoliu(stergeDocumentPortofoliu));
    server.on(cale, u"portofoliu_stadiu"_s, deProfesorPortofoliu(stadiuPortofoliu));
    server.on(cale, u"portofoliu_stadiu_pdf"_s, deProfesorPortofoliu(stadiuPortofoliuPdf));
    server.on(cale, u"portofoliu_opis_genereaza"_s, deProfesorPortofoliu(genereazaOpis));

    // The same pairing rule holds for the school endpoint, with deSecretar as the wrapper. These
    // six actions read the portfolio map and do not write to it.
    const QString scoala = QString::fromUtf16(kScoala);
    server.on(scoala, u"portofoliu_cadre_lista"_s, deSecretar(listaCadrePortofoliu));
    server.on(scoala, u"portofoliu_cadre_docs"_s, deSecretar(docsCadruPortofoliu));
    server.on(scoala, u"portofoliu_cadre_zip"_s, deSecretar(zipCadruPortofoliu));
    server.on(scoala, u"portofoliu_sec_search_elevi"_s, deSecretar(cautaEleviPortofoliu));
    server.on(scoala, u"portofoliu_sec_docs_elev"_s, deSecretar(docsElevPortofoliu));
    server.on(scoala, u"portofoliu_sec_zip_elev"_s, deSecretar(zipElevPortofoliu));
}

} // namespace demo
