/*
 * Plays the server side of a teacher's portfolio: syllabus search, simulated long jobs, form
 * schemas, shared week dates and generated documents. Each registered handler is wrapped in a
 * check of the session and CNP header, so the handlers use the session without testing it again.
 * Jobs, libraries, week dates and document records are sections of one stored document, which a
 * writer reads whole, changes and writes back. No timer finishes a job: the syllabus handlers
 * first move ended jobs into the libraries, then do their own work. Generated PDFs and HTML pages
 * are published as files, and the records keep the PDF path.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/cadre_common.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/handlers/portofoliu_demo.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>

// The teachers' portfolio script. The teacher is the token's; a request naming another CNP
// in "X-Cnp" is refused. Each teacher has a syllabus library; the official syllabi are
// synthetic, per class level and discipline. Preparing one (or reading an uploaded PDF) is a
// long job under the client's "ref": its main reply comes after a delay while
// "programe_stare" reports the steps, and the syllabus joins the library when the job ends.
// The document "portofoliu_setari" switches the jobs: "intarziere_ms", and "mod_job" one of
// "" (ends well), "eroare", "alte_clase" (a syllabus for other classes) or "necunoscut".
// The generator: 36 templates, schemas for a few of them, the week dates per school and
// year, and generated documents kept per teacher with their PDF (and HTML) served here.
using namespace Qt::StringLiterals;

namespace demo {
namespace {

const QString kDocPortofoliu = u"portofoliu"_s;
const QString kDocSetariPortofoliu = u"portofoliu_setari"_s;
// Compared with the decoded bytes, not with the longer Base64 text.
constexpr qsizetype kMaxPdfPrograma = 12 * 1024 * 1024;
// Applies only when the settings document has no "intarziere_ms".
constexpr int kIntarziereImplicitaPrograme = 6000;

// The position in this list is the level number used throughout: "P" is 0, "IX" is 9, "XIII" is
// 13. The discipline ranges, the catalogue ids and the test for upper secondary all count on this
// order.
const QStringList kNiveluriPrograme{u"P"_s, u"I"_s,  u"II"_s, u"III"_s, u"IV"_s,  u"V"_s,    u"VI"_s,
                                    u"VII"_s, u"VIII"_s, u"IX"_s, u"X"_s,  u"XI"_s, u"XII"_s, u"XIII"_s};

// A discipline of the official lists and the levels (indexes above) it has a syllabus for.
struct DisciplinaOficiala
{
    QString nume;
    int dela;
    // Inclusive, as is the lower end: a range of 5 to 8 covers "V" to "VIII".
    int panala;
    QString nota;
};

// A discipline's position becomes the last two digits of its catalogue id. Inserting or reordering
// rows would change the ids that libraries and published PDF paths already hold, so new rows
// belong at the end.
const QList<DisciplinaOficiala> &disciplineOficiale()
{
    static const QList<DisciplinaOficiala> lista{
        {u"Comunicare în limba română"_s, 0, 2, {}},
        {u"Matematică și explorarea mediului"_s, 0, 2, {}},
        {u"Limba și literatura română"_s, 3, 13, {}},
        {u"Matematică"_s, 3, 13, {}},
        {u"Arte vizuale și abilități practice"_s, 0, 4, {}},
        {u"Fizică"_s, 6, 13, {}},
        {u"Chimie"_s, 7, 13, {}},
        {u"Biologie"_s, 5, 13, {}},
        {u"Istorie"_s, 4, 13, {}},
        {u"Geografie"_s, 4, 13, {}},
        {u"Informatică și TIC"_s, 5, 8, {}},
        {u"Informatică"_s, 9, 13, u"Programa diferă pe profil: alege rândul specializării tale."_s},
        {u"Limba engleză"_s, 3, 13, {}},
    };
    return lista;
}

// Gives both sides of a comparison one form, without diacritics, case or extra spaces: "  Fizică "
// and "fizica" become equal.
QString pliazaPortofoliu(const QString &text)
{
    return unitate_demo::faraDiacritice(text).toLower().simplified();
}

// "P" has a name of its own; the others follow the pattern, so "IX" gives "clasa a IX-a".
QString clasaScrisa(const QString &nivel)
{
    return nivel == u"P"_s ? u"clasa pregătitoare"_s : u"clasa a "_s + nivel + u"-a"_s;
}

Reply interzisPortofoliu()
{
    return Reply::fail(u"CNP-ul nu corespunde sesiunii."_s, 403);
}

// A teacher, and the CNP of the headers is the token's.
std::optional<Reply> refuzaPortofoliu(const Request &r)
{
    // The session is tested first because the header check below reads its CNP.
    if (!r.session || r.session->tip != u"cadre"_s)
        return Reply::fail(u"Acces permis doar cadrelor didactice."_s, 403);
    // A request without the header compares as an empty text, so it is refused like one with a
    // wrong CNP.
    if (QString::fromUtf8(r.header("X-Cnp")) != r.session->cnp)
        return interzisPortofoliu();
    return std::nullopt;
}

QJsonObject setariPrograme(const Request &r)
{
    return r.store->document(kDocSetariPortofoliu);
}

// ---- the library and the jobs

QJsonObject docPortofoliu(const Request &r)
{
    return r.store->document(kDocPortofoliu);
}

// A job that has ended puts its syllabus into the library, once.
void incheieJoburile(Request &r)
{
    // Runs at the start of the syllabus handlers rather than on a clock. With a 6000 ms job, the
    // syllabus enters the library at the first such request after those 6 seconds, whichever
    // teacher sends it, since the jobs of all teachers are walked here.
    QJsonObject doc = docPortofoliu(r);
    QJsonObject joburi = doc.value(u"joburi"_s).toObject();
    QJsonObject biblioteci = doc.value(u"biblioteci"_s).toObject();
    const qint64 acum = QDateTime::currentMSecsSinceEpoch();
    bool schimbat = false;
    for (auto it = joburi.begin(); it != joburi.end(); ++it) {
        QJsonObject job = it.value().toObject();
        // "pus" is what keeps a finished job from being added again on the next request. The time
        // is read as a 64-bit integer because milliseconds since the epoch do not fit in an int.
        if (job.value(u"pus"_s).toBool() || acum < job.value(u"gata_ms"_s).toInteger())
            continue;
        const QString mod = job.value(u"mod"_s).toString();
        // The "eroare" and "necunoscut" jobs are marked as handled too, but leave nothing in the
        // library.
        if (mod.isEmpty() || mod == u"alte_clase"_s) {
            const QString cnp = job.value(u"cnp"_s).toString();
            QJsonArray lista = biblioteci.value(cnp).toArray();
            lista.append(job.value(u"programa"_s));
            biblioteci.insert(cnp, lista);
        }
        job.insert(u"pus"_s, true);
        // The job was edited as a copy, so it has to be assigned back into the map.
        it.value() = job;
        schimbat = true;
    }
    // Most requests find no newly ended job, and this spares them a write to the store.
    if (!schimbat)
        return;
    doc.insert(u"joburi"_s, joburi);
    doc.insert(u"biblioteci"_s, biblioteci);
    r.store->setDocument(kDocPortofoliu, doc);
}

// The teacher's library; a first visit finds one syllabus already prepared.
QJsonArray bibliotecaProfesor(const Request &r)
{
    // Reading can also write: the first call for a teacher saves the starting entry. The test is
    // for the key, not for an empty list, so a library that exists but is empty is not filled
    // again.
    QJsonObject doc = docPortofoliu(r);
    QJsonObject biblioteci = doc.value(u"biblioteci"_s).toObject();
    if (!biblioteci.contains(r.session->cnp)) {
        const QJsonObject gata{{u"id"_s, r.store->nextId(u"programe_biblioteca"_s, docPortofoliu(r).value(u"biblioteci"_s), u"id"_s)},
                               {u"eticheta"_s, u"Matematică — clasa a IX-a"_s},
                               {u"titlu"_s, u"Programa școlară pentru disciplina Matematică"_s},
                               {u"act"_s, u"OMEN nr. 3458/09.03.2004"_s},
                               {u"url"_s, QString()},
                               {u"are_pdf"_s, true},
                               {u"clase"_s, QJsonArray{u"IX"_s}},
                               {u"disciplina"_s, u"Matematică"_s},
                               {u"id_catalog"_s, u"0904"_s}};
        // The local object is updated along with the store, so the return below serves both the
        // new and the existing library.
        biblioteci.insert(r.session->cnp, QJsonArray{gata});
        doc.insert(u"biblioteci"_s, biblioteci);
        r.store->setDocument(kDocPortofoliu, doc);
    }
    return biblioteci.value(r.session->cnp).toArray();
}

// Publishes the PDF of a catalogue row when it is first listed and returns its full address. For
// id "0303" the key is "programe-0303", and the file sits under that folder.
QString adresaOficiala(Request &r, const QString &idCatalog, const QString &eticheta)
{
    const QString cheie = u"programe-"_s + idCatalog;
    // This path has to match the one publicaFisier records, or the check below would miss and the
    // PDF would be drawn again at each search.
    QString cale = unitate_demo::kFisierePublice + cheie + u"/programa.pdf"_s;
    // Drawn once: every search lists the level's rows again.
    if (!r.store->document(unitate_demo::kDocFisierePublice).contains(cale))
        cale = unitate_demo::publicaFisier(*r.store, cheie, u"programa.pdf"_s, pdfLinii({u"Programa scolara"_s, eticheta}));
    // The host comes from the request, so the link leads back to the address the client itself
    // used.
    return u"http://"_s + QString::fromUtf8(r.header("Host")) + cale;
}

// The official rows of a level, each marked with the library syllabus prepared from it.
QJsonArray oficialeNivel(Request &r, int nivel, const QJsonArray &biblioteca)
{
    // The caller must have checked the level, since it indexes kNiveluriPrograme directly. The
    // rows are rebuilt on each call, which keeps "id_programa" in step with the library passed in.
    QJsonArray randuri;
    const QList<DisciplinaOficiala> &discipline = disciplineOficiale();
    for (qsizetype i = 0; i < discipline.size(); ++i) {
        const DisciplinaOficiala &d = discipline[i];
        if (nivel < d.dela || nivel > d.panala)
            continue;
        // Two digits of level, then two of list position: level 3 and position 2 give "0302". The
        // padding keeps the two parts apart, as 1 and 11 would otherwise read the same as 11 and
        // 1.
        const QString id = QString::number(nivel).rightJustified(2, u'0') + QString::number(i).rightJustified(2, u'0');
        // 0 means that no syllabus was prepared from this row; adaugaPrograma relies on it. If
        // several library entries share the catalogue id, the last one wins.
        int idPrograma = 0;
        for (const QJsonValue &b : biblioteca)
            if (b.toObject().value(u"id_catalog"_s).toString() == id)
                idPrograma = b.toObject().value(u"id"_s).toInt();
        const QString nivelText = kNiveluriPrograme[nivel];
        const QString eticheta = d.nume + u" — "_s + clasaScrisa(nivelText);
        randuri.append(QJsonObject{
            {u"id"_s, id},
            {u"id_programa"_s, idPrograma},
            {u"eticheta"_s, eticheta},
            {u"complet"_s, QString(u"Programa școlară pentru disciplina "_s + d.nume + u", "_s + clasaScrisa(nivelText)
                                   + u", aprobată prin ordin al ministrului educației"_s)},
            {u"detaliu"_s, nivel >= 9 ? u"Liceu · OMEN nr. 3458/2004"_s : u"OMEN nr. 3393/2017"_s},
            {u"nota"_s, d.nota},
            {u"url"_s, adresaOficiala(r, id, eticheta)},
            {u"disciplina"_s, d.nume}});
    }
    return randuri;
}

// Either text may contain the other, so "mate" finds "Matematică", and so does the longer
// "Matematică M1". An empty search matches everything, and so does an entry with an empty
// discipline, such as a PDF uploaded without a name.
bool potrivesteDisciplina(const QString &disciplina, const QString &cautat)
{
    const QString a = pliazaPortofoliu(disciplina);
    const QString b = pliazaPortofoliu(cautat);
    return b.isEmpty() || a.contains(b) || b.contains(a);
}

Reply cautaPrograme(Request &r)
{
    // Comes before the library is read, so that a syllabus whose job has just ended appears in
    // this very search.
    incheieJoburile(r);
    // The class must be written exactly as in the list; "ix" or "9" is not found and gives an
    // error.
    const int nivel = kNiveluriPrograme.indexOf(r.param(u"clasa"_s));
    if (nivel < 0)
        return Reply::fail(u"Clasa nu este validă."_s);
    const QString disciplina = r.param(u"disciplina"_s).trimmed();
    const QJsonArray biblioteca = bibliotecaProfesor(r);
    // The teacher's own syllabi are filtered twice, by class and by discipline, while
    // oficialeNivel below gets the unfiltered library, because it matches by catalogue id.
    QJsonArray ale;
    for (const QJsonValue &b : biblioteca) {
        const QJsonObject o = b.toObject();
        if (o.value(u"clase"_s).toArray().contains(QJsonValue(kNiveluriPrograme[nivel]))
            && potrivesteDisciplina(o.value(u"disciplina"_s).toString(), disciplina))
            ale.append(o);
    }
    const QJsonArray toate = oficialeNivel(r, nivel, biblioteca);
    QJsonArray potrivite;
    for (const QJsonValue &o : toate)
        if (potrivesteDisciplina(o.toObject().value(u"disciplina"_s).toString(), disciplina))
            potrivite.append(o);
    // Nothing official under the typed name: the whole list of the level.
    const bool largit = potrivite.isEmpty() && !toate.isEmpty() && ale.isEmpty();
    // "Astronomie" for "IX" matches nothing official, so the whole level is sent with "largit"
    // true. If the library does hold a match, the official list stays empty and "largit" is false.
    return Reply::ok(QJsonObject{{u"biblioteca"_s, ale},
                                 {u"oficiale"_s, largit ? toate : potrivite},
                                 {u"largit"_s, largit}});
}

// Starts a job under "ref"; its main reply waits for the job's end.
Reply pornesteJob(Request &r, QJsonObject programa)
{
    // The reference is the key of the job, so starting another job under the same one replaces the
    // first. Both callers refuse an empty reference beforehand.
    const QString ref = r.param(u"ref"_s);
    const QJsonObject setari = setariPrograme(r);
    // The test is for the key's presence, so a delay set to 0 is honoured instead of falling back
    // to the default.
    const int intarziere = setari.contains(u"intarziere_ms"_s) ? setari.value(u"intarziere_ms"_s).toInt()
                                                                : kIntarziereImplicitaPrograme;
    const QString mod = setari.value(u"mod_job"_s).toString();
    const QString clasa = r.param(u"clasa"_s);
    // Replaces the classes with two that leave out the one asked for. "IX" is 9, so the syllabus
    // covers "X" and "XI"; from "XI" upwards it covers "I" and "II", which also keeps both indexes
    // inside the list.
    if (mod == u"alte_clase"_s) {
        const int nivel = kNiveluriPrograme.indexOf(clasa);
        const int alt = nivel >= 11 ? 1 : nivel + 1;
        programa.insert(u"clase"_s, QJsonArray{kNiveluriPrograme[alt], kNiveluriPrograme[alt + 1]});
    }
    programa.insert(u"id"_s, r.store->nextId(u"programe_biblioteca"_s, docPortofoliu(r).value(u"biblioteci"_s), u"id"_s));
    const qint64 acum = QDateTime::currentMSecsSinceEpoch();
    QJsonObject doc = docPortofoliu(r);
    QJsonObject joburi = doc.value(u"joburi"_s).toObject();
    // The mode and the end time are copied into the job, so changing the settings later does not
    // affect a job already under way.
    joburi.insert(ref, QJsonObject{{u"cnp"_s, r.session->cnp},
                                   {u"start_ms"_s, acum},
                                   {u"gata_ms"_s, acum + intarziere},
                                   {u"mod"_s, mod},
                                   {u"programa"_s, programa}});
    doc.insert(u"joburi"_s, joburi);
    r.store->setDocument(kDocPortofoliu, doc);

    // The outcome is decided here, at the start; only its delivery is held back. The job is
    // already stored, so stareJob can report on it in the meantime.
    Reply reply;
    if (mod == u"eroare"_s) {
        reply = Reply::fail(u"Site-ul oficial nu răspunde acum. Reîncearcă peste câteva minute."_s);
    } else if (mod == u"necunoscut"_s) {
        // An HTML page in place of the usual JSON leaves the client without a result, and stareJob
        // then answers "necunoscut" for the same reference.
        reply.status = 502;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    } else {
        reply = Reply::ok(QJsonObject{{u"programa"_s, programa}, {u"acopera_clasa"_s, mod != u"alte_clase"_s}});
    }
    // Failures wait as long as successes, so the reply is due at about the time stored as
    // "gata_ms".
    reply.delayMs = intarziere;
    return reply;
}

Reply adaugaPrograma(Request &r)
{
    // A job that has ended must be in the library by now, or its syllabus would not be found below
    // and would be prepared a second time.
    incheieJoburile(r);
    const int nivel = kNiveluriPrograme.indexOf(r.param(u"clasa"_s));
    if (nivel < 0)
        return Reply::fail(u"Clasa nu este validă."_s);
    if (r.param(u"ref"_s).isEmpty())
        return Reply::fail(u"Lipsește referința lucrării."_s);
    const QString idCatalog = r.param(u"id_catalog"_s);
    const QJsonArray biblioteca = bibliotecaProfesor(r);
    // The id is looked up among the rows of the chosen class only. "0903" sent with class "X"
    // finds nothing, since the ids there begin with "10", and ends in the error after the loop.
    for (const QJsonValue &o : oficialeNivel(r, nivel, biblioteca)) {
        const QJsonObject rand = o.toObject();
        if (rand.value(u"id"_s).toString() != idCatalog)
            continue;
        // Prepared once: chosen at once.
        for (const QJsonValue &b : biblioteca)
            if (b.toObject().value(u"id"_s).toInt() == rand.value(u"id_programa"_s).toInt()
                && rand.value(u"id_programa"_s).toInt() > 0)
                return Reply::ok(QJsonObject{{u"programa"_s, b}, {u"acopera_clasa"_s, true}});
        // The row's texts and address are copied into the syllabus, so the library entry stands by
        // itself. "id_catalog" is what later links it back to its official row.
        return pornesteJob(r, QJsonObject{{u"eticheta"_s, rand.value(u"eticheta"_s)},
                                          {u"titlu"_s, rand.value(u"complet"_s)},
                                          {u"act"_s, rand.value(u"detaliu"_s)},
                                          {u"url"_s, rand.value(u"url"_s)},
                                          {u"are_pdf"_s, true},
                                          {u"clase"_s, QJsonArray{kNiveluriPrograme[nivel]}},
                                          {u"disciplina"_s, rand.value(u"disciplina"_s)},
                                          {u"id_catalog"_s, idCatalog}});
    }
    return Reply::fail(u"Programa nu mai este în lista oficială."_s);
}

// Checks the content in steps: valid Base64, not empty, within the limit, and starting like a PDF.
// The bytes are then dropped; only the name and the class go on into the job.
Reply incarcaPrograma(Request &r)
{
    incheieJoburile(r);
    const QString clasa = r.param(u"clasa"_s);
    if (!kNiveluriPrograme.contains(clasa))
        return Reply::fail(u"Clasa nu este validă."_s);
    if (r.param(u"ref"_s).isEmpty())
        return Reply::fail(u"Lipsește referința lucrării."_s);
    // With this option a single invalid character fails the whole decoding, where the default
    // would skip it and yield altered bytes.
    const auto decodat = QByteArray::fromBase64Encoding(r.object().value(u"base64"_s).toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decodat || decodat.decoded.isEmpty())
        return Reply::fail(u"Fișierul nu a putut fi citit."_s);
    if (decodat.decoded.size() > kMaxPdfPrograma)
        return Reply::fail(u"Programa poate avea cel mult 12 MB."_s);
    // Only the opening marker is looked at; the rest of the file is not parsed.
    if (!decodat.decoded.startsWith("%PDF-"))
        return Reply::fail(u"Fișierul nu este un PDF."_s);
    QString nume = r.param(u"nume"_s).trimmed();
    // "Programa.PDF" becomes "Programa". The name is used as the discipline as well, so later
    // searches find an uploaded syllabus by the name of its file.
    if (nume.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        nume.chop(4);
    return pornesteJob(r, QJsonObject{{u"eticheta"_s, nume.isEmpty() ? u"Programa încărcată"_s : nume},
                                      {u"titlu"_s, nume},
                                      {u"act"_s, u"Încărcată de profesor"_s},
                                      {u"url"_s, QString()},
                                      {u"are_pdf"_s, true},
                                      {u"clase"_s, QJsonArray{clasa}},
                                      {u"disciplina"_s, nume}});
}

// Derives the state from the clock and the stored times, so polling changes nothing beyond moving
// ended jobs into the library.
Reply stareJob(Request &r)
{
    incheieJoburile(r);
    const QJsonObject job = docPortofoliu(r).value(u"joburi"_s).toObject().value(r.param(u"ref"_s)).toObject();
    const QString mod = job.value(u"mod"_s).toString();
    // Another teacher's reference gets the same answer as one that does not exist, so the reply
    // does not tell whether it is in use.
    if (job.isEmpty() || job.value(u"cnp"_s).toString() != r.session->cnp || mod == u"necunoscut"_s)
        return Reply::ok(QJsonObject{{u"stare"_s, u"necunoscut"_s}});
    const qint64 acum = QDateTime::currentMSecsSinceEpoch();
    const qint64 start = job.value(u"start_ms"_s).toInteger();
    const qint64 gata = job.value(u"gata_ms"_s).toInteger();
    if (acum < gata) {
        static const QStringList pasi{u"Aduc PDF-ul programei…"_s, u"Citesc programa…"_s,
                                      u"Extrag competențele și conținuturile…"_s};
        // Splits the waiting time evenly among the steps: 2500 ms into a 6000 ms job, 2500 * 3 /
        // 6000 is 1, the second text. The divisor is kept at 1 or more, and an index outside the
        // list falls back to the last step.
        const qint64 parte = (acum - start) * pasi.size() / std::max<qint64>(1, gata - start);
        return Reply::ok(QJsonObject{{u"stare"_s, u"in_lucru"_s}, {u"pas"_s, pasi.value(parte, pasi.last())}});
    }
    if (mod == u"eroare"_s)
        return Reply::ok(QJsonObject{{u"stare"_s, u"eroare"_s},
                                     {u"mesaj"_s, u"Site-ul oficial nu răspunde acum. Reîncearcă peste câteva minute."_s}});
    // The same syllabus object, with the same id, that the delayed main reply carries, so a client
    // that lost that reply can still finish from here.
    return Reply::ok(QJsonObject{{u"stare"_s, u"gata"_s},
                                 {u"programa"_s, job.value(u"programa"_s)},
                                 {u"acopera_clasa"_s, mod != u"alte_clase"_s}});
}

Reply pdfPrograma(Request &r)
{
    // Lets a client that was just told "gata" ask for the PDF straight away.
    incheieJoburile(r);
    const int id = r.param(u"id"_s).toInt();
    for (const QJsonValue &b : bibliotecaProfesor(r)) {
        const QJsonObject o = b.toObject();
        if (o.value(u"id"_s).toInt() != id)
            continue;
        const QString eticheta = o.value(u"eticheta"_s).toString();
        // The page is drawn from the label at each request and sent inside the JSON, with an empty
        // address. This holds for uploaded syllabi too, as their original bytes are not kept.
        return Reply::ok(QJsonObject{
            {u"url"_s, QString()},
            {u"base64"_s, QString::fromLatin1(pdfLinii({u"Programa scolara"_s, eticheta}).toBase64())},
            {u"nume"_s, QString(eticheta + u".pdf"_s)}});
    }
    return Reply::fail(u"Programa nu este în biblioteca ta."_s);
}

// ---- templates and generated documents

struct SablonDemo
{
    // The texts are plain pointers to UTF-16 literals, which live as long as the program; they
    // need QString::fromUtf16 before use.
    const char16_t *tip;
    const char16_t *denumire;
    // Shown in the list of templates, and written as 1 or 0 into the record of each generated
    // document.
    bool ai;
    const char16_t *clase;   // empty: none given ("all")
};

// The type is the key shared by sablonDupaTip, the schemas and the form tutor's list, so renaming
// one here means renaming it there as well.
const QList<SablonDemo> &sabloanePortofoliu()
{
    static const QList<SablonDemo> lista{
        {u"cv_europass", u"CV Europass", false, u""},
        {u"declaratie_anexa2", u"Declarație privind protecția datelor și autenticitatea documentelor (Anexa 2)", false, u""},
        {u"planificare_calendaristica", u"Planificare calendaristică anuală", true, u""},
        {u"pii", u"Plan individualizat de învățare (PII)", true, u"I,II,III,IV,V,VI,VII,VIII"},
        {u"fisa_progres", u"Fișă de progres a elevului", true, u""},
        {u"raport_descriptiv", u"Raport descriptiv de evaluare", true, u"I,II,III,IV"},
        {u"observatii_consolidate", u"Observații consolidate la clasă", true, u""},
        {u"observatie_prescolar", u"Fișă de observație — preșcolar", true, u"PREG"},
        {u"pei", u"Plan educațional individualizat (PEI)", true, u""},
        {u"curriculum_adaptat", u"Curriculum adaptat", true, u""},
        {u"proiect_lectie", u"Proiect de lecție", true, u""},
        {u"plan_remedial", u"Plan de învățare remedială", true, u""},
        {u"fise_lucru_diferentiate", u"Fișe de lucru diferențiate", true, u""},
        {u"instrumente_evaluare", u"Instrumente de evaluare", true, u""},
        {u"centralizator_examene", u"Centralizator rezultate examene", false, u"VIII,XII"},
        {u"adeverinta_participare", u"Adeverință de participare", false, u""},
        {u"planificare_extracurriculara", u"Planificarea activităților extracurriculare", true, u""},
        {u"raport_program_national", u"Raport program național", true, u""},
        {u"promovare_oferta", u"Promovarea ofertei educaționale", true, u""},
        {u"fisa_psihopedagogica", u"Fișă psihopedagogică", true, u""},
        {u"raport_evaluare_ces", u"Raport de evaluare CES", true, u""},
        {u"plan_managerial_diriginte", u"Plan managerial al dirigintelui", true, u""},
        {u"raport_final_diriginte", u"Raport final al dirigintelui", true, u""},
        {u"convocare_sedinta_parinti", u"Convocare la ședința cu părinții", false, u""},
        {u"notificare_parinti", u"Notificare către părinți", true, u""},
        {u"orientare", u"Fișă de orientare școlară și profesională", true, u"VIII,XII"},
        {u"recomandare_universitate", u"Scrisoare de recomandare pentru universitate", true, u"XII"},
        {u"plan_absenteism", u"Plan de prevenire a absenteismului", true, u""},
        {u"plan_consiliere_abandon", u"Plan de consiliere pentru prevenirea abandonului", true, u""},
        {u"pv_sedinta_parinti", u"Proces-verbal al ședinței cu părinții", false, u""},
        {u"evidenta_elevi_sprijin", u"Evidența elevilor cu nevoi de sprijin", false, u""},
        {u"grafic_consultatii_parinti", u"Graficul consultațiilor cu părinții", false, u""},
        {u"informare_regulamente", u"Informare privind regulamentele școlare", false, u""},
        {u"fisa_observare_lectie", u"Fișă de observare a lecției", false, u""},
        {u"lista_publicatii", u"Lista publicațiilor", false, u""},
        {u"fise_activitati_metodice", u"Fișe ale activităților metodice", true, u""}};
    return lista;
}

// The pointer leads into a static list and stays valid; it is null for an unknown type, which
// callers must test before use.
const SablonDemo *sablonDupaTip(const QString &tip)
{
    for (const SablonDemo &t : sabloanePortofoliu())
        if (QString::fromUtf16(t.tip) == tip)
            return &t;
    return nullptr;
}

// The form tutor's types, from the plan to the information on regulations.
bool esteTipDiriginteDemo(const QString &tip)
{
    // genereazaDocument lets only the form tutor produce these types, so a new type of that kind
    // must be added here as well as to the templates.
    static const QStringList tipuri{u"plan_managerial_diriginte"_s, u"raport_final_diriginte"_s,
                                    u"convocare_sedinta_parinti"_s, u"notificare_parinti"_s,
                                    u"orientare"_s, u"recomandare_universitate"_s, u"plan_absenteism"_s,
                                    u"plan_consiliere_abandon"_s, u"pv_sedinta_parinti"_s,
                                    u"evidenta_elevi_sprijin"_s, u"grafic_consultatii_parinti"_s,
                                    u"informare_regulamente"_s};
    return tipuri.contains(tip);
}

Reply listaSabloane(Request &)
{
    QJsonArray out;
    for (const SablonDemo &t : sabloanePortofoliu()) {
        QJsonObject o{{u"tip_document"_s, QString::fromUtf16(t.tip)},
                      {u"denumire_oficiala"_s, QString::fromUtf16(t.denumire)},
                      {u"foloseste_ai"_s, t.ai}};
        // Looks for the terminator at once, which is how an empty text is told apart. The key is
        // then left out, rather than sent empty.
        if (t.clase[0] != 0)
            o.insert(u"clase_aplicabile"_s, QString::fromUtf16(t.clase));
        out.append(o);
    }
    return Reply::ok(out);
}

// Schemas for a few types; together they use every field kind.
QJsonObject schemaDemo(const QString &tip)
{
    // Option lists come in two shapes, objects with "valoare" and "eticheta" or bare strings, and
    // one of the bare strings is empty. A field may also lack "tip", and a step may lack "titlu",
    // so readers must cope with these forms.
    static const QHash<QString, QByteArray> scheme{
        {u"planificare_calendaristica"_s, R"({
            "campuri_implicite": {"necesita_disciplina": true},
            "pasi_aditionali": [
              {"titlu": "Programa și clasa", "campuri": [
                {"key": "programa", "tip": "programa", "label": "Programa școlară", "obligatoriu": true},
                {"key": "nr_elevi", "tip": "number", "label": "Număr de elevi", "hint": "Se completează din catalog."},
                {"key": "ore_saptamana", "tip": "slider", "label": "Ore pe săptămână", "min": 1, "max": 6, "default": 4}]},
              {"titlu": "Calendarul anului", "descriere": "Săptămânile fără cursuri obișnuite.", "campuri": [
                {"key": "sapt_altfel_start", "tip": "date", "label": "Școala altfel — început"},
                {"key": "sapt_altfel_stop", "tip": "date", "label": "Școala altfel — sfârșit"},
                {"key": "sapt_verde_start", "tip": "date", "label": "Săptămâna verde — început"},
                {"key": "sapt_verde_stop", "tip": "date", "label": "Săptămâna verde — sfârșit"}]}]})"},
        {u"proiect_lectie"_s, R"({
            "campuri_implicite": {"necesita_disciplina": true, "necesita_perioada": true, "perioada_default": "modul2"},
            "pasi_aditionali": [
              {"titlu": "Lecția", "campuri": [
                {"key": "info_lectie", "tip": "info", "text": "Completează doar ce știi; restul îl propune generatorul."},
                {"key": "tema", "label": "Tema lecției", "obligatoriu": true, "min_lungime": 5, "max_lungime": 120,
                 "placeholder": "ex: Ecuații de gradul I"},
                {"key": "obiective", "tip": "textarea", "label": "Obiective operaționale", "max_lungime": 600},
                {"key": "data_lectiei", "tip": "date", "label": "Data lecției"},
                {"key": "tip_lectie", "tip": "dropdown", "label": "Tipul lecției", "obligatoriu": true, "optiuni": [
                  {"valoare": "mixta", "eticheta": "Lecție mixtă"},
                  {"valoare": "predare", "eticheta": "Comunicare de noi cunoștințe"},
                  {"valoare": "recapitulare", "eticheta": "Recapitulare și sistematizare"}]},
                {"key": "metode", "tip": "multi_select", "label": "Metode didactice", "obligatoriu": true,
                 "max_selectii": 3, "optiuni": [
                  {"valoare": "conversatia", "eticheta": "Conversația"}, {"valoare": "problematizarea", "eticheta": "Problematizarea"},
                  {"valoare": "jocul", "eticheta": "Jocul didactic"}, {"valoare": "proiectul", "eticheta": "Proiectul"}]},
                {"key": "evaluare_finala", "tip": "boolean", "label": "Evaluare la final", "hint": "Un test scurt de 5 minute.",
                 "default": true}]},
              {"titlu": "Materiale", "campuri": [
                {"key": "fisa_lucru", "tip": "file_upload", "label": "Fișa de lucru a elevilor", "max_mb": 2,
                 "extensii_acceptate": ["pdf", "docx"], "placeholder": "Opțional: fișa folosită la clasă."}]}]})"},
        {u"plan_remedial"_s, R"({
            "campuri_implicite": {"necesita_elev": true, "necesita_disciplina": true, "necesita_perioada": true,
                                  "context_extra_obligatoriu": true,
                                  "context_extra_label": "Dificultățile observate la elev"},
            "pasi_aditionali": [
              {"campuri": [
                {"key": "nivel", "tip": "dropdown", "label": "Nivelul actual", "optiuni": ["Scăzut", "Mediu", ""]},
                {"key": "ore_remediale", "tip": "number", "label": "Ore remediale pe săptămână"}]}]})"}};
    const auto it = scheme.constFind(tip);
    // An unknown type gives an empty object, and so would JSON that fails to parse. Callers read
    // an empty object as "no schema".
    return it == scheme.cend() ? QJsonObject{} : QJsonDocument::fromJson(*it).object();
}

// A type without a schema is still a valid answer: the flag is false and the schema key is absent.
Reply detaliuSablon(Request &r)
{
    const QString tip = r.param(u"tip_document"_s);
    const SablonDemo *t = sablonDupaTip(tip);
    if (!t)
        return Reply::fail(u"Tipul de document nu există."_s);
    const QJsonObject schema = schemaDemo(tip);
    QJsonObject o{{u"tip_document"_s, tip},
                  {u"denumire_oficiala"_s, QString::fromUtf16(t->denumire)},
                  {u"are_intake_schema"_s, !schema.isEmpty()}};
    if (!schema.isEmpty())
        o.insert(u"intake_schema_json"_s, schema);
    return Reply::ok(o);
}

// The teacher is not part of the key, so colleagues of one school share the dates of a year. Unit
// 12 and year "2025-2026" give "12|2025-2026".
QString cheieSaptamani(const Request &r)
{
    return r.param(u"id_unit_sc"_s) + u'|' + r.param(u"an_scolar"_s);
}

// The same names are field keys in the schema of "planificare_calendaristica" and keys of the
// default dates in citesteSaptamani, so the three must change together.
const QStringList &cheiSaptamaniDemo()
{
    static const QStringList l{u"sapt_altfel_start"_s, u"sapt_altfel_stop"_s, u"sapt_verde_start"_s,
                               u"sapt_verde_stop"_s};
    return l;
}

// What the teacher saved last for the school and year, else the dates the school uses.
Reply citesteSaptamani(Request &r)
{
    const QJsonObject salvat = docPortofoliu(r).value(u"saptamani"_s).toObject().value(cheieSaptamani(r)).toObject();
    // Saved dates go to any teacher of the school, and only the one who saved them sees "profesor"
    // as the source. A saved entry is used even if its dates are blank, as it still holds its two
    // keys.
    if (!salvat.isEmpty())
        return Reply::ok(QJsonObject{
            {u"valori"_s, salvat.value(u"valori"_s)},
            {u"sursa"_s, salvat.value(u"cnp"_s).toString() == r.session->cnp ? u"profesor"_s : u"scoala"_s}});
    // The first four characters give the starting year. "2025-2026" gives 2025, so the autumn week
    // falls in 2025 and the spring week in 2026.
    const int an = r.param(u"an_scolar"_s).left(4).toInt();
    // A missing or unreadable year converts to 0 and ends here, with no dates instead of
    // impossible ones.
    if (an < 2000)
        return Reply::ok(QJsonObject{{u"valori"_s, QJsonObject{}}, {u"sursa"_s, u"scoala"_s}});
    return Reply::ok(QJsonObject{
        {u"valori"_s, QJsonObject{{u"sapt_altfel_start"_s, QString(u"19.10."_s + QString::number(an))},
                                  {u"sapt_altfel_stop"_s, QString(u"23.10."_s + QString::number(an))},
                                  {u"sapt_verde_start"_s, QString(u"10.05."_s + QString::number(an + 1))},
                                  {u"sapt_verde_stop"_s, QString(u"14.05."_s + QString::number(an + 1))}}},
        {u"sursa"_s, u"scoala"_s}});
}

Reply scrieSaptamani(Request &r)
{
    if (r.param(u"an_scolar"_s).isEmpty())
        return Reply::fail(u"Lipsește anul școlar."_s);
    QJsonObject valori;
    // Takes just the four known keys; other parameters of the request are not stored.
    for (const QString &cheie : cheiSaptamaniDemo())
        valori.insert(cheie, r.param(cheie));
    QJsonObject doc = docPortofoliu(r);
    QJsonObject toate = doc.value(u"saptamani"_s).toObject();
    // Replaces the whole entry, so the last teacher to save sets the dates, and the recorded
    // source, for the school and year.
    toate.insert(cheieSaptamani(r), QJsonObject{{u"valori"_s, valori}, {u"cnp"_s, r.session->cnp}});
    doc.insert(u"saptamani"_s, toate);
    r.store->setDocument(kDocPortofoliu, doc);
    return Reply::ok();
}

// A file field of the schema over its "max_mb", by the Base64 it sent.
std::optional<QString> fisierPreaMare(const QString &tip, const QJsonObject &campuri)
{
    // Returns the message for the first file over its limit, or nothing when all fit. A type
    // without a schema has no steps to walk and so passes.
    for (const QJsonValue &pas : schemaDemo(tip).value(u"pasi_aditionali"_s).toArray()) {
        for (const QJsonValue &c : pas.toObject().value(u"campuri"_s).toArray()) {
            const QJsonObject camp = c.toObject();
            if (camp.value(u"tip"_s).toString() != u"file_upload"_s)
                continue;
            const QString cheie = camp.value(u"key"_s).toString();
            // The file travels under the field's key with "_base64" added, as in
            // "fisa_lucru_base64". A file that was not sent decodes to 0 bytes and passes.
            const qsizetype octeti = QByteArray::fromBase64(campuri.value(cheie + u"_base64"_s).toString().toLatin1()).size();
            const int maxMb = camp.value(u"max_mb"_s).toInt(5);
            // A limit of 2 allows up to 2097152 bytes, and that exact size still passes. The cast
            // comes before the multiplication, so the product is computed in the wider type.
            if (octeti > qsizetype(maxMb) * 1024 * 1024)
                return u"Fișierul „"_s + camp.value(u"label"_s).toString() + u"” depășește "_s + QString::number(maxMb)
                       + u" MB."_s;
        }
    }
    return std::nullopt;
}

// The checks run before an id is taken or a file published, so a refused request leaves nothing
// behind. After them come the files, then the record in the teacher's list.
Reply genereazaDocument(Request &r)
{
    const QJsonObject corp = r.object();
    const QString tip = r.param(u"tip_document"_s);
    const SablonDemo *t = sablonDupaTip(tip);
    if (!t)
        return Reply::fail(u"Tipul de document nu există."_s);
    // Presence is tested apart from the value, because a missing class number also reads as 0.
    const bool cuClasa = corp.contains(u"numar_clasa"_s);
    const int numar = corp.value(u"numar_clasa"_s).toInt();
    // The class is the teacher's, and a named pupil is in it.
    if (cuClasa && !cadre_demo::predaLaClasa(r, numar))
        return Reply::fail(u"Clasa nu este a ta."_s, 403);
    // The pupil may be named by CNP, by numeric id or by both; whichever are given must belong to
    // one and the same pupil. Without a class number none can match, so the request is refused.
    if (corp.contains(u"cnp_elev"_s) || corp.contains(u"id_elevi_siiir"_s)) {
        bool gasit = false;
        for (const QJsonValue &e : cadre_demo::eleviClasei(r, numar)) {
            const QJsonObject elev = e.toObject();
            const bool acelasiCnp = !corp.contains(u"cnp_elev"_s) || elev.value(u"cnp"_s).toString() == r.param(u"cnp_elev"_s);
            const bool acelasiId = !corp.contains(u"id_elevi_siiir"_s)
                                   || elev.value(u"id_elevi_siiir"_s).toInt() == corp.value(u"id_elevi_siiir"_s).toInt();
            gasit = gasit || (cuClasa && acelasiCnp && acelasiId);
        }
        if (!gasit)
            return Reply::fail(u"Elevul nu este în clasa aleasă."_s, 403);
    }
    if (esteTipDiriginteDemo(tip)) {
        const QJsonObject diriginte = r.store->document(cadre_demo::kDoc).value(u"diriginte"_s).toObject();
        const bool eDiriginte = r.session->cnp == r.store->document(cadre_demo::kDoc).value(u"profesor"_s).toString()
                                && !diriginte.isEmpty();
        // Being a form tutor is not enough: the request must give a class number, and it must be
        // the tutor's own class.
        if (!eDiriginte || !cuClasa || diriginte.value(u"numar_clasa"_s).toInt() != numar)
            return Reply::fail(u"Documentul îl întocmește doar dirigintele, pentru clasa sa."_s, 403);
    }
    if (const auto refuz = fisierPreaMare(tip, corp.value(u"campuri_specifice"_s).toObject()))
        return Reply::fail(*refuz);

    const int id = r.store->nextId(u"portofoliu_documente"_s, docPortofoliu(r).value(u"documente"_s), u"id_doc"_s);
    const QString denumire = QString::fromUtf16(t->denumire);
    QString titlu = denumire;
    // The pupil's name takes precedence over the class. "Proiect de lecție" with only the class
    // "IX A" becomes "Proiect de lecție — IX A".
    if (!r.param(u"nume_elev"_s).isEmpty())
        titlu += u" — "_s + r.param(u"nume_elev"_s);
    else if (!r.param(u"clasa"_s).isEmpty())
        titlu += u" — "_s + r.param(u"clasa"_s);
    // One key for both files puts the PDF and the HTML page of document 7 together under
    // "portofoliu-doc-7".
    const QString cheie = u"portofoliu-doc-"_s + QString::number(id);
    const QString calePdf = unitate_demo::publicaFisier(*r.store, cheie, u"document.pdf"_s,
                                                        pdfLinii({denumire, r.param(u"anul_scolar"_s), r.param(u"clasa"_s)}));
    // The duration is a constant sent with each reply, not a measurement.
    QJsonObject raspuns{{u"id_doc"_s, id}, {u"titlu"_s, titlu}, {u"durata_ms"_s, 12345}, {u"cale_pdf"_s, calePdf}};
    // Every generated type has an editable version.
    const QByteArray html = u"<!doctype html><html lang=\"ro\"><meta charset=\"utf-8\"><body contenteditable><h1>"_s.toUtf8()
                            + titlu.toHtmlEscaped().toUtf8() + "</h1></body></html>";
    // This path goes only into the reply; the stored record has the PDF path alone.
    raspuns.insert(u"cale_html"_s, unitate_demo::publicaFisier(*r.store, cheie, u"document.html"_s, html));

    // Read here, after the id is taken and the files are published, so the write below starts from
    // the current state of the document.
    QJsonObject doc = docPortofoliu(r);
    QJsonObject documente = doc.value(u"documente"_s).toObject();
    QJsonArray aleMele = documente.value(r.session->cnp).toArray();
    // Appended at the end, so a teacher's list runs from the oldest to the newest. The form's own
    // fields are kept as they were sent.
    aleMele.append(QJsonObject{{u"id_doc"_s, id},
                               {u"tip"_s, tip},
                               {u"titlu"_s, titlu},
                               {u"generat_la"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                               {u"generat_de_ai"_s, t->ai ? 1 : 0},
                               {u"nume_elev"_s, r.param(u"nume_elev"_s)},
                               {u"cnp_elev"_s, r.param(u"cnp_elev"_s)},
                               {u"clasa"_s, r.param(u"clasa"_s)},
                               {u"anul_scolar"_s, r.param(u"anul_scolar"_s)},
                               {u"cale_pdf"_s, calePdf},
                               {u"campuri_specifice"_s, corp.value(u"campuri_specifice"_s)}});
    documente.insert(r.session->cnp, aleMele);
    doc.insert(u"documente"_s, documente);
    r.store->setDocument(kDocPortofoliu, doc);
    return Reply::ok(raspuns);
}

} // namespace

// Puts refuzaPortofoliu in front of a handler, which then runs only for a teacher whose header
// matches the session. It stands outside the unnamed namespace, so other source files can link to
// it.
Handler deProfesorPortofoliu(std::function<Reply(Request &)> fn)
{
    return [fn = std::move(fn)](Request &r) {
        if (auto refuz = refuzaPortofoliu(r))
            return *refuz;
        return fn(r);
    };
}

// Binds each action name to its handler on one script path. A new action needs the same wrapper,
// because the handlers read the session's CNP without checking that a session exists.
void registerPortofoliuHandlers(DemoServer &server)
{
    const QString cale = QString::fromUtf16(kPortofoliu);
    server.on(cale, u"trimite_contact"_s, deProfesorPortofoliu(primesteMesajContact));
    server.on(cale, u"programe_cauta"_s, deProfesorPortofoliu(cautaPrograme));
    server.on(cale, u"programe_adauga"_s, deProfesorPortofoliu(adaugaPrograma));
    server.on(cale, u"programe_incarca"_s, deProfesorPortofoliu(incarcaPrograma));
    server.on(cale, u"programe_stare"_s, deProfesorPortofoliu(stareJob));
    server.on(cale, u"programe_pdf"_s, deProfesorPortofoliu(pdfPrograma));
    server.on(cale, u"templates_list"_s, deProfesorPortofoliu(listaSabloane));
    server.on(cale, u"template_get"_s, deProfesorPortofoliu(detaliuSablon));
    server.on(cale, u"saptamani_get"_s, deProfesorPortofoliu(citesteSaptamani));
    server.on(cale, u"saptamani_set"_s, deProfesorPortofoliu(scrieSaptamani));
    server.on(cale, u"document_genereaza"_s, deProfesorPortofoliu(genereazaDocument));
    registerPortofoliuDocumenteHandlers(server);
}

} // namespace demo
