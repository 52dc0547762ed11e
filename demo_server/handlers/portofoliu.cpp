#include "demo_server/demo_server.h"
#include "demo_server/handlers/cadre_clase_unitate.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/pdf_demo.h"

#include <QDateTime>

// The teachers' portfolio script. The teacher is the token's; a request naming another CNP
// in "X-Cnp" is refused. Each teacher has a syllabus library; the official syllabi are
// synthetic, per class level and discipline. Preparing one (or reading an uploaded PDF) is a
// long job under the client's "ref": its main reply comes after a delay while
// "programe_stare" reports the steps, and the syllabus joins the library when the job ends.
// The document "portofoliu_setari" switches the jobs: "intarziere_ms", and "mod_job" one of
// "" (ends well), "eroare", "alte_clase" (a syllabus for other classes) or "necunoscut".
using namespace Qt::StringLiterals;

namespace demo {
namespace {

const QString kDocPortofoliu = u"portofoliu"_s;
const QString kDocSetariPortofoliu = u"portofoliu_setari"_s;
constexpr qsizetype kMaxPdfPrograma = 12 * 1024 * 1024;
constexpr int kIntarziereImplicitaPrograme = 6000;

const QStringList kNiveluriPrograme{u"P"_s, u"I"_s,  u"II"_s, u"III"_s, u"IV"_s,  u"V"_s,    u"VI"_s,
                                    u"VII"_s, u"VIII"_s, u"IX"_s, u"X"_s,  u"XI"_s, u"XII"_s, u"XIII"_s};

// A discipline of the official lists and the levels (indexes above) it has a syllabus for.
struct DisciplinaOficiala
{
    QString nume;
    int dela;
    int panala;
    QString nota;
};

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

QString pliazaPortofoliu(const QString &text)
{
    return unitate_demo::faraDiacritice(text).toLower().simplified();
}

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
    if (!r.session || r.session->tip != u"cadre"_s)
        return Reply::fail(u"Acces permis doar cadrelor didactice."_s, 403);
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
    QJsonObject doc = docPortofoliu(r);
    QJsonObject joburi = doc.value(u"joburi"_s).toObject();
    QJsonObject biblioteci = doc.value(u"biblioteci"_s).toObject();
    const qint64 acum = QDateTime::currentMSecsSinceEpoch();
    bool schimbat = false;
    for (auto it = joburi.begin(); it != joburi.end(); ++it) {
        QJsonObject job = it.value().toObject();
        if (job.value(u"pus"_s).toBool() || acum < job.value(u"gata_ms"_s).toInteger())
            continue;
        const QString mod = job.value(u"mod"_s).toString();
        if (mod.isEmpty() || mod == u"alte_clase"_s) {
            const QString cnp = job.value(u"cnp"_s).toString();
            QJsonArray lista = biblioteci.value(cnp).toArray();
            lista.append(job.value(u"programa"_s));
            biblioteci.insert(cnp, lista);
        }
        job.insert(u"pus"_s, true);
        it.value() = job;
        schimbat = true;
    }
    if (!schimbat)
        return;
    doc.insert(u"joburi"_s, joburi);
    doc.insert(u"biblioteci"_s, biblioteci);
    r.store->setDocument(kDocPortofoliu, doc);
}

// The teacher's library; a first visit finds one syllabus already prepared.
QJsonArray bibliotecaProfesor(const Request &r)
{
    QJsonObject doc = docPortofoliu(r);
    QJsonObject biblioteci = doc.value(u"biblioteci"_s).toObject();
    if (!biblioteci.contains(r.session->cnp)) {
        const QJsonObject gata{{u"id"_s, r.store->nextId(u"programe_biblioteca"_s)},
                               {u"eticheta"_s, u"Matematică — clasa a IX-a"_s},
                               {u"titlu"_s, u"Programa școlară pentru disciplina Matematică"_s},
                               {u"act"_s, u"OMEN nr. 3458/09.03.2004"_s},
                               {u"url"_s, QString()},
                               {u"are_pdf"_s, true},
                               {u"clase"_s, QJsonArray{u"IX"_s}},
                               {u"disciplina"_s, u"Matematică"_s},
                               {u"id_catalog"_s, u"0904"_s}};
        biblioteci.insert(r.session->cnp, QJsonArray{gata});
        doc.insert(u"biblioteci"_s, biblioteci);
        r.store->setDocument(kDocPortofoliu, doc);
    }
    return biblioteci.value(r.session->cnp).toArray();
}

QString adresaOficiala(Request &r, const QString &idCatalog, const QString &eticheta)
{
    const QString cheie = u"programe-"_s + idCatalog;
    const QString cale = unitate_demo::publicaFisier(*r.store, cheie, u"programa.pdf"_s,
                                                     pdfLinii({u"Programa scolara"_s, eticheta}));
    return u"http://"_s + QString::fromUtf8(r.header("Host")) + cale;
}

// The official rows of a level, each marked with the library syllabus prepared from it.
QJsonArray oficialeNivel(Request &r, int nivel, const QJsonArray &biblioteca)
{
    QJsonArray randuri;
    const QList<DisciplinaOficiala> &discipline = disciplineOficiale();
    for (qsizetype i = 0; i < discipline.size(); ++i) {
        const DisciplinaOficiala &d = discipline[i];
        if (nivel < d.dela || nivel > d.panala)
            continue;
        const QString id = QString::number(nivel).rightJustified(2, u'0') + QString::number(i).rightJustified(2, u'0');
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

bool potrivesteDisciplina(const QString &disciplina, const QString &cautat)
{
    const QString a = pliazaPortofoliu(disciplina);
    const QString b = pliazaPortofoliu(cautat);
    return b.isEmpty() || a.contains(b) || b.contains(a);
}

Reply cautaPrograme(Request &r)
{
    incheieJoburile(r);
    const int nivel = kNiveluriPrograme.indexOf(r.param(u"clasa"_s));
    if (nivel < 0)
        return Reply::fail(u"Clasa nu este validă."_s);
    const QString disciplina = r.param(u"disciplina"_s).trimmed();
    const QJsonArray biblioteca = bibliotecaProfesor(r);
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
    return Reply::ok(QJsonObject{{u"biblioteca"_s, ale},
                                 {u"oficiale"_s, largit ? toate : potrivite},
                                 {u"largit"_s, largit}});
}

// Starts a job under "ref"; its main reply waits for the job's end.
Reply pornesteJob(Request &r, QJsonObject programa)
{
    const QString ref = r.param(u"ref"_s);
    const QJsonObject setari = setariPrograme(r);
    const int intarziere = setari.contains(u"intarziere_ms"_s) ? setari.value(u"intarziere_ms"_s).toInt()
                                                                : kIntarziereImplicitaPrograme;
    const QString mod = setari.value(u"mod_job"_s).toString();
    const QString clasa = r.param(u"clasa"_s);
    if (mod == u"alte_clase"_s) {
        const int nivel = kNiveluriPrograme.indexOf(clasa);
        const int alt = nivel >= 11 ? 1 : nivel + 1;
        programa.insert(u"clase"_s, QJsonArray{kNiveluriPrograme[alt], kNiveluriPrograme[alt + 1]});
    }
    programa.insert(u"id"_s, r.store->nextId(u"programe_biblioteca"_s));
    const qint64 acum = QDateTime::currentMSecsSinceEpoch();
    QJsonObject doc = docPortofoliu(r);
    QJsonObject joburi = doc.value(u"joburi"_s).toObject();
    joburi.insert(ref, QJsonObject{{u"cnp"_s, r.session->cnp},
                                   {u"start_ms"_s, acum},
                                   {u"gata_ms"_s, acum + intarziere},
                                   {u"mod"_s, mod},
                                   {u"programa"_s, programa}});
    doc.insert(u"joburi"_s, joburi);
    r.store->setDocument(kDocPortofoliu, doc);

    Reply reply;
    if (mod == u"eroare"_s) {
        reply = Reply::fail(u"Site-ul oficial nu răspunde acum. Reîncearcă peste câteva minute."_s);
    } else if (mod == u"necunoscut"_s) {
        reply.status = 502;
        reply.contentType = "text/html; charset=utf-8";
        reply.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    } else {
        reply = Reply::ok(QJsonObject{{u"programa"_s, programa}, {u"acopera_clasa"_s, mod != u"alte_clase"_s}});
    }
    reply.delayMs = intarziere;
    return reply;
}

Reply adaugaPrograma(Request &r)
{
    incheieJoburile(r);
    const int nivel = kNiveluriPrograme.indexOf(r.param(u"clasa"_s));
    if (nivel < 0)
        return Reply::fail(u"Clasa nu este validă."_s);
    if (r.param(u"ref"_s).isEmpty())
        return Reply::fail(u"Lipsește referința lucrării."_s);
    const QString idCatalog = r.param(u"id_catalog"_s);
    const QJsonArray biblioteca = bibliotecaProfesor(r);
    for (const QJsonValue &o : oficialeNivel(r, nivel, biblioteca)) {
        const QJsonObject rand = o.toObject();
        if (rand.value(u"id"_s).toString() != idCatalog)
            continue;
        // Prepared once: chosen at once.
        for (const QJsonValue &b : biblioteca)
            if (b.toObject().value(u"id"_s).toInt() == rand.value(u"id_programa"_s).toInt()
                && rand.value(u"id_programa"_s).toInt() > 0)
                return Reply::ok(QJsonObject{{u"programa"_s, b}, {u"acopera_clasa"_s, true}});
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

Reply incarcaPrograma(Request &r)
{
    incheieJoburile(r);
    const QString clasa = r.param(u"clasa"_s);
    if (!kNiveluriPrograme.contains(clasa))
        return Reply::fail(u"Clasa nu este validă."_s);
    if (r.param(u"ref"_s).isEmpty())
        return Reply::fail(u"Lipsește referința lucrării."_s);
    const auto decodat = QByteArray::fromBase64Encoding(r.object().value(u"base64"_s).toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decodat || decodat.decoded.isEmpty())
        return Reply::fail(u"Fișierul nu a putut fi citit."_s);
    if (decodat.decoded.size() > kMaxPdfPrograma)
        return Reply::fail(u"Programa poate avea cel mult 12 MB."_s);
    if (!decodat.decoded.startsWith("%PDF-"))
        return Reply::fail(u"Fișierul nu este un PDF."_s);
    QString nume = r.param(u"nume"_s).trimmed();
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

Reply stareJob(Request &r)
{
    incheieJoburile(r);
    const QJsonObject job = docPortofoliu(r).value(u"joburi"_s).toObject().value(r.param(u"ref"_s)).toObject();
    const QString mod = job.value(u"mod"_s).toString();
    if (job.isEmpty() || job.value(u"cnp"_s).toString() != r.session->cnp || mod == u"necunoscut"_s)
        return Reply::ok(QJsonObject{{u"stare"_s, u"necunoscut"_s}});
    const qint64 acum = QDateTime::currentMSecsSinceEpoch();
    const qint64 start = job.value(u"start_ms"_s).toInteger();
    const qint64 gata = job.value(u"gata_ms"_s).toInteger();
    if (acum < gata) {
        static const QStringList pasi{u"Aduc PDF-ul programei…"_s, u"Citesc programa…"_s,
                                      u"Extrag competențele și conținuturile…"_s};
        const qint64 parte = (acum - start) * pasi.size() / std::max<qint64>(1, gata - start);
        return Reply::ok(QJsonObject{{u"stare"_s, u"in_lucru"_s}, {u"pas"_s, pasi.value(parte, pasi.last())}});
    }
    if (mod == u"eroare"_s)
        return Reply::ok(QJsonObject{{u"stare"_s, u"eroare"_s},
                                     {u"mesaj"_s, u"Site-ul oficial nu răspunde acum. Reîncearcă peste câteva minute."_s}});
    return Reply::ok(QJsonObject{{u"stare"_s, u"gata"_s},
                                 {u"programa"_s, job.value(u"programa"_s)},
                                 {u"acopera_clasa"_s, mod != u"alte_clase"_s}});
}

Reply pdfPrograma(Request &r)
{
    incheieJoburile(r);
    const int id = r.param(u"id"_s).toInt();
    for (const QJsonValue &b : bibliotecaProfesor(r)) {
        const QJsonObject o = b.toObject();
        if (o.value(u"id"_s).toInt() != id)
            continue;
        const QString eticheta = o.value(u"eticheta"_s).toString();
        return Reply::ok(QJsonObject{
            {u"url"_s, QString()},
            {u"base64"_s, QString::fromLatin1(pdfLinii({u"Programa scolara"_s, eticheta}).toBase64())},
            {u"nume"_s, QString(eticheta + u".pdf"_s)}});
    }
    return Reply::fail(u"Programa nu este în biblioteca ta."_s);
}

Handler deProfesor(std::function<Reply(Request &)> fn)
{
    return [fn = std::move(fn)](Request &r) {
        if (auto refuz = refuzaPortofoliu(r))
            return *refuz;
        return fn(r);
    };
}

} // namespace

void registerPortofoliuHandlers(DemoServer &server)
{
    const QString cale = QString::fromUtf16(kPortofoliu);
    server.on(cale, u"trimite_contact"_s, deProfesor(primesteMesajContact));
    server.on(cale, u"programe_cauta"_s, deProfesor(cautaPrograme));
    server.on(cale, u"programe_adauga"_s, deProfesor(adaugaPrograma));
    server.on(cale, u"programe_incarca"_s, deProfesor(incarcaPrograma));
    server.on(cale, u"programe_stare"_s, deProfesor(stareJob));
    server.on(cale, u"programe_pdf"_s, deProfesor(pdfPrograma));
    // Answered empty until the portfolio's screens fill them.
    for (const QString &lista : {u"docs_list"_s, u"templates_list"_s})
        server.on(cale, lista, deProfesor([](Request &) { return Reply::ok(QJsonArray{}); }));
    for (const QString &obiect : {u"template_get"_s, u"portofoliu_stadiu"_s, u"portofoliu_stadiu_pdf"_s,
                                  u"doc_upload"_s, u"portofoliu_doc_update_meta"_s, u"doc_delete"_s,
                                  u"portofoliu_opis_genereaza"_s, u"document_genereaza"_s, u"saptamani_get"_s,
                                  u"saptamani_set"_s})
        server.on(cale, obiect, deProfesor([](Request &) { return Reply::ok(QJsonObject{}); }));
}

} // namespace demo
