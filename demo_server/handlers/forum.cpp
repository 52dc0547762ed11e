/*
 * Serves a class forum out of one JSON document whose topics, replies, files, reports and
 * participants are flat arrays joined by numeric ids. An action on an existing topic runs through
 * peTema, which checks the caller's identity, loads the document, finds the topic, checks read
 * access, calls the action's lambda and stores the document again. Actions on a reply enter
 * through peRaspuns, which looks up the reply's topic first and then hands over to peTema.
 * Stricter rights, such as being the author or the topic's teacher, are checked inside the lambda
 * before it changes anything. Classes, pupils and the teacher come from a separate catalogue
 * document that is only read here.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"
#include "demo_server/handlers/scoala_comuna.h"
#include "demo_server/handlers/scoala_identitate.h"
#include "demo_server/handlers/pdf_demo.h"
#include "demo_server/multipart.h"
#include "demo_server/volum/volum.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <optional>

// The class forum's script: action in the query, keys of the reply at the top level. The
// caller is the token's: an "X-Cnp" or "X-Tip" that differs from it gets 403. Teachers see
// the topics of the classes of cadre_catalog.json; pupils those of their class in which they
// take part. The state lives in the store's document "forum", seeded on first use, and
// every write is kept there (uploaded files too, served at their "url_download").

using namespace Qt::StringLiterals;

namespace demo {
namespace {

const QString kDocForum = u"forum"_s;
const QString kDocCatalogForum = u"cadre_catalog"_s;
// Shared by three places: the link built in urlFisierForum, the prefix registered for downloads,
// and descarcaFisierForum, which cuts the path by this constant's length. The closing slash is
// part of that length.
const QString kFisiereForum = u"/cataloage/api/forum_fisiere/"_s;
// In bytes: 1.5 × 1024 × 1024, the "1,5 MB" of the refusal text. It bounds the raw file; the
// base64 text kept in the document is a third longer, up to 2097152 characters.
constexpr qsizetype kLimitaFisierForum = 1572864;

// The keys arrive by value, so "success" is added to a copy and stands beside the caller's own
// keys.
Reply okForum(QJsonObject chei = {})
{
    chei.insert(u"success"_s, true);
    return Reply::json(chei);
}

// A broken rule, such as an empty text, is answered with status 200 and "success" false, so a
// client has to read the body. Callers pass 404 for something not found; 403 goes through
// interzisForum.
Reply refuzForum(const QString &mesaj, int status = 200)
{
    return Reply::json(QJsonObject{{u"success"_s, false}, {u"error"_s, mesaj}}, status);
}

Reply interzisForum(const QString &mesaj = u"Nu aveți acces la această temă."_s)
{
    return refuzForum(mesaj, 403);
}

// Counts back from the store's day, not the machine's clock, so seeded dates move with the store.
// For a store day of 2025-03-10, 3 days back at 08:15:00 gives "2025-03-07 08:15:00". The fixed
// width matters: temaAfisata compares such moments as text.
QString momentForum(const Request &r, int zileInUrma, const QString &ora)
{
    return r.store->azi().addDays(-zileInUrma).toString(Qt::ISODate) + u' ' + ora;
}

// ---- a tiny PNG (zlib through qCompress, CRC by hand), so the stand-in needs no Gui

quint32 crcForum(const QByteArray &date)
{
    // The CRC-32 that PNG asks for starts with all bits set and is inverted at the end; a decoder
    // rejects a chunk computed without either step.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : date) {
        // The cast keeps a byte such as 0x89 from being sign-extended to 0xFFFFFF89 where char is
        // signed, which would spoil the upper 24 bits.
        crc ^= static_cast<quint8>(c);
        // One round per bit. Subtracting the low bit from zero gives a mask of all ones or all
        // zeros, so the polynomial is mixed in only when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first, whatever the machine's order: a width of
// 160 becomes 00 00 00 A0.
QByteArray bigEndianForum(quint32 v)
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    return out;
}

// A PNG chunk is length, type, data, CRC. The length counts the data alone, while the CRC covers
// type and data together, hence the joined corp. The type must be a four-letter, zero-terminated
// string.
QByteArray bucataPng(const char *tip, const QByteArray &date)
{
    const QByteArray corp = QByteArray(tip) + date;
    return bigEndianForum(static_cast<quint32>(date.size())) + corp + bigEndianForum(crcForum(corp));
}

// Draws a checkerboard of 8 by 6 squares, each 20 pixels wide, as an RGB image, and assembles the
// file from its signature and three chunks.
QByteArray pngDemoForum()
{
    constexpr int latime = 160;
    constexpr int inaltime = 120;
    // The uncompressed rows: 120 rows of 1 + 160 × 3 bytes, 57720 in all. A size that differs from
    // what the header announces makes the image unreadable.
    QByteArray pixeli;
    for (int y = 0; y < inaltime; ++y) {
        // Each row starts with its filter type, here 0 for unfiltered. Without it the decoder
        // would take the first colour byte for a filter and shift the rest of the row.
        pixeli.append('\0');
        for (int x = 0; x < latime; ++x) {
            // Integer division turns pixels into square numbers. Pixel (0, 0) gives 0, so dark;
            // (20, 0) gives 1, so light; (20, 20) gives 2, dark again.
            const bool tabla = ((x / 20) + (y / 20)) % 2 == 0;
            pixeli.append(static_cast<char>(tabla ? 0x19 : 0xE3));
            pixeli.append(static_cast<char>(tabla ? 0x76 : 0xF2));
            pixeli.append(static_cast<char>(tabla ? 0xD2 : 0xFD));
        }
    }
    QByteArray ihdr = bigEndianForum(latime) + bigEndianForum(inaltime);
    // Bit depth 8, colour type 2 (RGB without a palette), then the standard compression and filter
    // methods and no interlacing. The first two must agree with the three bytes per pixel written
    // above.
    ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    // qCompress puts a four-byte length of its own before the zlib stream; IDAT must start with
    // the stream itself, so those four bytes are cut off. The closing IEND chunk has no data, yet
    // still carries a length of 0 and a CRC.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + bucataPng("IHDR", ihdr) + bucataPng("IDAT", qCompress(pixeli).mid(4))
        + bucataPng("IEND", {});
}

// ---- the catalogue: who teaches which class, who is in it

QJsonObject catalogForum(const Request &r)
{
    return r.store->document(kDocCatalogForum);
}

// The catalogue names a single teacher, and teaching rights are compared with this value. It is an
// empty string when the key is absent.
QString profesorForum(const Request &r)
{
    return catalogForum(r).value(u"profesor"_s).toString();
}

// A class counts only when its numar_clasa is above 0; an entry without that number is treated as
// missing, so nobody gets teaching rights on it through predaLaClasaForum.
std::optional<QJsonObject> clasaForum(const Request &r, int idClasa)
{
    for (const QJsonValue &c : catalogForum(r).value(u"clase"_s).toArray())
        if (c.toObject().value(u"id_clase"_s).toInt() == idClasa && c.toObject().value(u"numar_clasa"_s).toInt() > 0)
            return c.toObject();
    return std::nullopt;
}

// Joins surname and first name, each with its first letter kept as stored and the rest in lower
// case, so "ABC" and "DEF" give "Abc Def". An empty field adds nothing but leaves the space.
QString numeElevForum(const QJsonObject &elev)
{
    const QString nume = elev.value(u"nume"_s).toString();
    const QString prenume = elev.value(u"prenume"_s).toString();
    return nume.left(1) + nume.mid(1).toLower() + u' ' + prenume.left(1) + prenume.mid(1).toLower();
}

// Pupils are tied to a class by numar_clasa, not by its id, so the class is looked up first to
// translate one into the other. Pupils that scoala::activ turns down are left out, and an unknown
// class gives an empty list. The cnp and nume pairs returned are the shape participantForum
// expects.
QJsonArray eleviClaseiForum(const Request &r, int idClasa)
{
    QJsonArray out;
    const std::optional<QJsonObject> clasa = clasaForum(r, idClasa);
    if (!clasa)
        return out;
    // The two numar_clasa are compared as JSON values, so their types must agree as well: the
    // number 5 does not equal the text "5".
    for (const QJsonValue &e : catalogForum(r).value(u"elevi"_s).toArray())
        if (e.toObject().value(u"numar_clasa"_s) == clasa->value(u"numar_clasa"_s) && scoala::activ(e.toObject()))
            out.append(QJsonObject{{u"cnp"_s, e.toObject().value(u"cnp"_s)}, {u"nume"_s, numeElevForum(e.toObject())}});
    return out;
}

// The way back from eleviClaseiForum: from the pupil's numar_clasa to the id of the first class
// with the same number. It returns 0 when the pupil or the class is not found.
int clasaElevului(const Request &r, const QString &cnp)
{
    for (const QJsonValue &e : catalogForum(r).value(u"elevi"_s).toArray()) {
        if (e.toObject().value(u"cnp"_s).toString() != cnp)
            continue;
        for (const QJsonValue &c : catalogForum(r).value(u"clase"_s).toArray())
            if (c.toObject().value(u"numar_clasa"_s) == e.toObject().value(u"numar_clasa"_s))
                return c.toObject().value(u"id_clase"_s).toInt();
    }
    return 0;
}

// Reads the session without testing it for null, so refuzIdentitateForum must have let the request
// through first.
bool esteProfesor(const Request &r)
{
    return r.session->tip == u"cadre"_s;
}

// ---- the forum's own state

QJsonObject participantForum(int idTema, const QJsonObject &elev, bool activ)
{
    // elev is an entry of eleviClaseiForum, with the name already joined. The flag is stored as 1
    // or 0 because participantActiv compares it with 1, and a JSON true would read as 0 there.
    return {{u"id_tema"_s, idTema}, {u"elev_cnp"_s, elev.value(u"cnp"_s)}, {u"elev_nume"_s, elev.value(u"nume"_s)},
            {u"activ"_s, activ ? 1 : 0}};
}

// Builds the starting state in memory and leaves storing it to docForum. The ids are written out
// by hand because the arrays refer to each other through them: reply 2 belongs to topic 1 and file
// 2 hangs on reply 2, so changing one id means changing its references.
QJsonObject seedForum(Request &r)
{
    const QString prof = profesorForum(r);
    const QString numeProf = u"Ionescu Andreea"_s;
    const QJsonObject ana{{u"cnp"_s, u"6090315047891"_s}, {u"nume"_s, u"Georgescu Ana"_s}};
    const QJsonObject matei{{u"cnp"_s, u"5081112043216"_s}, {u"nume"_s, u"Vasile Matei"_s}};
    // Makes one topic in the stored shape, the same keys that creareTemaForum writes. An anull of
    // 5 takes the current school year; any other value gets "2024-2025" passed through mutaText
    // with the store's aniMutati.
    auto tema = [&](int id, int idClasa, int anull, const QString &titlu, const QString &continut, int fixat,
                    int blocat, int zile, bool motiveProprii) {
        // A class absent from the catalogue gives an empty object, so the topic is still built,
        // without the unit and class details.
        const QJsonObject clasa = clasaForum(r, idClasa).value_or(QJsonObject{});
        QJsonObject t{{u"id_tema"_s, id}, {u"id_unit_sc"_s, clasa.value(u"id_unit_sc"_s)}, {u"anull"_s, anull},
                      {u"id_clasa"_s, idClasa}, {u"id_categorie"_s, 1}, {u"titlu"_s, titlu},
                      {u"continut"_s, continut}, {u"autor_cnp"_s, prof}, {u"autor_nume"_s, numeProf},
                      {u"creat_la"_s, momentForum(r, zile, u"08:15:00"_s)}, {u"fixat"_s, fixat},
                      {u"blocat"_s, blocat}, {u"nume_clasa"_s, clasa.value(u"nume_clasa"_s)},
                      {u"nume_unitate"_s, clasa.value(u"nume_unitate"_s)},
                      {u"an_scolar"_s, anull == 5 ? anScolarCurent(*r.store) : mutaText(u"2024-2025"_s, r.store->aniMutati())}};
        // A topic without its own list has no such key at all, and detaliuForum then answers with
        // an empty array.
        if (motiveProprii)
            t.insert(u"motive_raportare"_s,
                     QJsonArray{QJsonObject{{u"cod"_s, u"jignire"_s}, {u"text"_s, u"Jignește un coleg"_s}},
                                QJsonObject{{u"cod"_s, u"copiat"_s}, {u"text"_s, u"Răspuns copiat"_s}},
                                QJsonObject{{u"cod"_s, u"altceva"_s}, {u"text"_s, u"Altceva"_s}}});
        return t;
    };
    // The samples cover different states: topic 1 is pinned and has its own report reasons, topic
    // 2 is locked, topic 3 belongs to another class, topic 4 has another anull and is 200 days
    // old, topic 5 is dated today.
    QJsonArray teme{
        tema(1, 11, 5, u"Tema pentru acasă — fracții"_s, u"Rezolvați exercițiile 1–5 de la pagina 42."_s, 1, 0, 3, true),
        tema(2, 12, 5, u"Excursie de sfârșit de an"_s, u"Discuția s-a încheiat; detaliile sunt în fișier."_s, 0, 1, 10, false),
        tema(3, 31, 5, u"Proiect de grup la informatică"_s, u"Alegeți echipele până vineri."_s, 0, 0, 1, false),
        tema(4, 11, 4, u"Recapitulare de vară"_s, u"Exerciții pentru vacanță."_s, 0, 0, 200, false),
        tema(5, 11, 5, u"Lectura de vacanță"_s, u"Ce carte ați ales?"_s, 0, 0, 0, false),
    };
    // Three replies go to topic 1 and one to topic 5. Topics 2, 3 and 4 stay without any, so they
    // pass the no-replies check in editareTemaForum while 1 and 5 do not.
    QJsonArray raspunsuri{
        QJsonObject{{u"id_raspuns"_s, 1}, {u"id_tema"_s, 1}, {u"autor_cnp"_s, prof}, {u"autor_nume"_s, numeProf},
                    {u"autor_tip"_s, u"cadru"_s}, {u"continut"_s, u"Termenul este joi."_s},
                    {u"creat_la"_s, momentForum(r, 2, u"09:00:00"_s)}},
        QJsonObject{{u"id_raspuns"_s, 2}, {u"id_tema"_s, 1}, {u"autor_cnp"_s, ana.value(u"cnp"_s)},
                    {u"autor_nume"_s, ana.value(u"nume"_s)}, {u"autor_tip"_s, u"elev"_s},
                    {u"continut"_s, u"Am atașat rezolvarea la exercițiul 3."_s},
                    {u"creat_la"_s, momentForum(r, 1, u"17:30:00"_s)}},
        QJsonObject{{u"id_raspuns"_s, 3}, {u"id_tema"_s, 1}, {u"autor_cnp"_s, matei.value(u"cnp"_s)},
                    {u"autor_nume"_s, matei.value(u"nume"_s)}, {u"autor_tip"_s, u"elev"_s},
                    {u"continut"_s, u"Nu are rost, oricum nimeni nu le face."_s},
                    {u"creat_la"_s, momentForum(r, 1, u"18:05:00"_s)}},
        QJsonObject{{u"id_raspuns"_s, 4}, {u"id_tema"_s, 5}, {u"autor_cnp"_s, matei.value(u"cnp"_s)},
                    {u"autor_nume"_s, matei.value(u"nume"_s)}, {u"autor_tip"_s, u"elev"_s},
                    {u"continut"_s, u"Eu citesc «Amintiri din copilărie»."_s},
                    {u"creat_la"_s, momentForum(r, 0, u"07:45:00"_s)}},
    };
    // File contents live inside the document as base64. The first file has no id_raspuns and so
    // belongs to the topic itself; the second belongs to reply 2. The presence of that key, not
    // its value, is what detaliuForum tests.
    QJsonArray fisiere{
        QJsonObject{{u"id_fisier"_s, 1}, {u"id_tema"_s, 1}, {u"autor_cnp"_s, prof}, {u"autor_tip"_s, u"cadru"_s},
                    {u"nume_original"_s, u"Fise_fractii.pdf"_s}, {u"mime_type"_s, u"application/pdf"_s},
                    {u"continut_b64"_s, QString::fromLatin1(pdfLinii({u"Fisa de lucru: fractii"_s}).toBase64())}},
        QJsonObject{{u"id_fisier"_s, 2}, {u"id_tema"_s, 1}, {u"id_raspuns"_s, 2}, {u"autor_cnp"_s, ana.value(u"cnp"_s)},
                    {u"autor_tip"_s, u"elev"_s}, {u"nume_original"_s, u"rezolvare_ex3.png"_s},
                    {u"mime_type"_s, u"image/png"_s}, {u"continut_b64"_s, QString::fromLatin1(pngDemoForum().toBase64())}},
    };
    // Reported by a classmate of Ana's, so that Ana still sees the reply and may report it too.
    QJsonArray raportari{QJsonObject{{u"id_raspuns"_s, 3}, {u"stare"_s, u"nou"_s},
                                     {u"motive"_s, QJsonArray{u"Jignește un coleg"_s}},
                                     {u"raportat_de"_s, QJsonArray{u"Popa Ioana"_s}},
                                     {u"cnp_raportori"_s, QJsonArray{u"6090721041232"_s}}}};
    // Filled from the class of each topic made so far. This has to run before the volume topics
    // are appended, or each of them would get a row for every pupil of the class too.
    QJsonArray participanti;
    for (const QJsonValue &t : teme) {
        const int idTema = t.toObject().value(u"id_tema"_s).toInt();
        // A pupil with this cnp is entered as inactive in topic 1 alone: opening that topic gives
        // 403, while topic 5 of the same class stays open to the same pupil.
        for (const QJsonValue &e : eleviClaseiForum(r, t.toObject().value(u"id_clasa"_s).toInt()))
            participanti.append(participantForum(idTema, e.toObject(),
                                                 !(idTema == 1 && e.toObject().value(u"cnp"_s) == u"5091203044567"_s)));
    }
    // The volume mode's topics: the teacher's class over the past year, without participants
    // (pupils do not see them).
    static const QStringList subiecteVolum{u"Tema"_s, u"Anunț"_s, u"Lecția"_s, u"Proiect"_s, u"Recapitulare"_s};
    const int volum = temeVolumForum(*r.store);
    // Ids start at 100000, well away from the hand-written ones. Every 17th topic is locked,
    // starting with the first, and the age runs from 1 to 300 days and then starts over: i = 299
    // gives 300 days, i = 300 gives 1. Titles cycle through the five subjects while the number
    // keeps rising, so i = 5 is "Tema 6".
    for (int i = 0; i < volum; ++i)
        teme.append(tema(100000 + i, 11, 5, subiecteVolum.at(i % subiecteVolum.size()) + u' ' + QString::number(i + 1),
                         u"Detalii în clasă."_s, 0, i % 17 == 0 ? 1 : 0, 1 + i % 300, false));
    return {{u"categorii"_s, QJsonArray{QJsonObject{{u"id_categorie"_s, 1}, {u"denumire"_s, u"Teme și lecții"_s}},
                                        QJsonObject{{u"id_categorie"_s, 2}, {u"denumire"_s, u"Anunțuri"_s}}}},
            {u"teme"_s, teme},           {u"raspunsuri"_s, raspunsuri}, {u"fisiere"_s, fisiere},
            {u"raportari"_s, raportari}, {u"participanti"_s, participanti}};
}

// An empty document is taken as not yet seeded, so even a read may write once. The result is a
// copy: changes to it last only if the caller passes it to setDocument.
QJsonObject docForum(Request &r)
{
    QJsonObject doc = r.store->document(kDocForum);
    if (doc.isEmpty()) {
        doc = seedForum(r);
        r.store->setDocument(kDocForum, doc);
    }
    return doc;
}

// A new topic's, reply's or file's id, above those of its list (the volume's topics included).
int idNouForum(Request &r, const QJsonObject &doc, const QString &lista, const QString &cheie)
{
    // Topics, replies and files each use a counter name of their own, such as "forum_id_tema". The
    // same cheie also names the id field inside the list, so it must match the key the elements
    // really carry.
    return r.store->nextId(u"forum_"_s + cheie, doc.value(lista), cheie, 100);
}

// A missing or non-numeric parameter becomes 0. temeForum reads that as no filter; elsewhere it is
// looked up like any id and finds nothing among ids that start at 1.
int intForum(const Request &r, const QString &cheie)
{
    return r.param(cheie).toInt();
}

// Finds the element of `lista` whose `cheie` is `id`; -1 when none is.
qsizetype pozitieForum(const QJsonArray &lista, const QString &cheie, int id)
{
    // The first match wins, and an element without the key counts as having id 0. The position is
    // good only for a list with the same content and order, which matters to callers that keep it
    // for a second copy.
    for (qsizetype i = 0; i < lista.size(); ++i)
        if (lista[i].toObject().value(cheie).toInt() == id)
            return i;
    return -1;
}

// The caller's identity: the token's, and the headers may not name another.
std::optional<Reply> refuzIdentitateForum(const Request &r)
{
    // This null test is what later uses of r.session rely on, so it must stay ahead of them. An
    // empty result means the caller may go on; otherwise the reply is to be returned as it is.
    if (!r.session || (r.session->tip != u"cadre"_s && r.session->tip != u"elev"_s))
        return interzisForum(u"Forumul este doar pentru cadre didactice și elevi."_s);
    // The session says "cadre" for a teacher while the header and the stored autor_tip say
    // "cadru". Both spellings are needed, so they cannot be merged into one constant.
    const QString tip = esteProfesor(r) ? u"cadru"_s : u"elev"_s;
    if (QString::fromUtf8(r.header("X-Cnp")) != r.session->cnp || QString::fromUtf8(r.header("X-Tip")) != tip)
        return interzisForum(u"Identitatea nu corespunde sesiunii."_s);
    return std::nullopt;
}

// Three conditions together: the caller is a teacher, is the one the catalogue names, and the
// class exists there. Any other teacher is refused for every class.
bool predaLaClasaForum(const Request &r, int idClasa)
{
    return esteProfesor(r) && r.session->cnp == profesorForum(r) && clasaForum(r, idClasa).has_value();
}

// The first row for this topic and pupil decides; no row at all means not active. Adding a second
// row for the same pair would therefore have no effect here, which is why adaugaParticipantForum
// refuses duplicates.
bool participantActiv(const QJsonObject &doc, int idTema, const QString &cnp)
{
    for (const QJsonValue &p : doc.value(u"participanti"_s).toArray())
        if (p.toObject().value(u"id_tema"_s).toInt() == idTema && p.toObject().value(u"elev_cnp"_s).toString() == cnp)
            return p.toObject().value(u"activ"_s).toInt() == 1;
    return false;
}

// Who may read a topic: the teacher of its class, or an active participant of it.
bool poateCitiTema(const Request &r, const QJsonObject &doc, const QJsonObject &tema)
{
    const int idTema = tema.value(u"id_tema"_s).toInt();
    // A teacher needs no participant row, so topics without participants remain readable to the
    // class's teacher.
    if (esteProfesor(r))
        return predaLaClasaForum(r, tema.value(u"id_clasa"_s).toInt());
    // Both tests are needed. A participant row stays in the document when the catalogue moves the
    // pupil to another class, and belonging to the class does not cover a pupil who was switched
    // off for this topic.
    return clasaElevului(r, r.session->cnp) == tema.value(u"id_clasa"_s).toInt()
        && participantActiv(doc, idTema, r.session->cnp);
}

// Narrower than the right to read: the teacher must also have opened the topic. It guards editing,
// pinning and locking, participants and decisions on reports.
bool esteProfesorulTemei(const Request &r, const QJsonObject &tema)
{
    return esteProfesor(r) && tema.value(u"autor_cnp"_s).toString() == r.session->cnp
        && predaLaClasaForum(r, tema.value(u"id_clasa"_s).toInt());
}

// The topic returned is a copy, so changing it leaves the document as it was; changes go through
// schimbaTema.
std::optional<QJsonObject> temaDupaId(const QJsonObject &doc, int idTema)
{
    const QJsonArray teme = doc.value(u"teme"_s).toArray();
    const qsizetype i = pozitieForum(teme, u"id_tema"_s, idTema);
    return i < 0 ? std::nullopt : std::optional<QJsonObject>(teme[i].toObject());
}

// A reply has one report object at most when it was built through raporteazaForum, which adds
// later reports to the existing one. Without a report the result is an empty object, whose missing
// "stare" reads as not hidden.
QJsonObject raportulRaspunsului(const QJsonObject &doc, int idRaspuns)
{
    const QJsonArray raportari = doc.value(u"raportari"_s).toArray();
    const qsizetype i = pozitieForum(raportari, u"id_raspuns"_s, idRaspuns);
    return i < 0 ? QJsonObject{} : raportari[i].toObject();
}

// What a pupil may see of a reply: not hidden, and not one the pupil reported.
bool vizibilElevului(const QJsonObject &doc, const QJsonObject &raspuns, const QString &cnp)
{
    // Two separate effects: "ascuns" removes the reply for every pupil, its author included, while
    // in the other states it disappears only for those who reported it. Closing a report therefore
    // does not bring the reply back to its reporters.
    const QJsonObject raport = raportulRaspunsului(doc, raspuns.value(u"id_raspuns"_s).toInt());
    if (raport.value(u"stare"_s).toString() == u"ascuns"_s)
        return false;
    return !raport.value(u"cnp_raportori"_s).toArray().contains(cnp);
}

// Gives, for example, "/cataloage/api/forum_fisiere/2/rezolvare_ex3.png". The id alone finds the
// file on download. The name is joined after the arg calls, so a "%1" inside it is not taken for a
// placeholder.
QString urlFisierForum(const Request &r, const QJsonObject &fisier)
{
    Q_UNUSED(r);
    return QString(u"%1%2/"_s.arg(kFisiereForum).arg(fisier.value(u"id_fisier"_s).toInt())
                   + fisier.value(u"nume_original"_s).toString());
}

// Turns a stored file into the one sent to clients. It works on its own copy, so the content
// removed here stays in the document.
QJsonObject fisierAfisat(const QString &baseUrl, const Request &r, QJsonObject f)
{
    f.insert(u"url_download"_s, QString(baseUrl + urlFisierForum(r, f)));
    // The size in bytes of the decoded file, not of its base64 text. It has to be computed before
    // the next line drops the content.
    f.insert(u"dimensiune"_s, QByteArray::fromBase64(f.value(u"continut_b64"_s).toString().toLatin1()).size());
    f.remove(u"continut_b64"_s);
    return f;
}

// Adds computed keys to a copy of the topic. The numbers depend on who asks: a pupil's count and
// last date leave out replies that vizibilElevului hides, so they agree with what detaliuForum
// lists for the same pupil.
QJsonObject temaAfisata(const Request &r, const QJsonObject &doc, QJsonObject t)
{
    const int idTema = t.value(u"id_tema"_s).toInt();
    int raspunsuri = 0;
    QString ultimul;
    for (const QJsonValue &v : doc.value(u"raspunsuri"_s).toArray()) {
        const QJsonObject rs = v.toObject();
        if (rs.value(u"id_tema"_s).toInt() != idTema || (!esteProfesor(r) && !vizibilElevului(doc, rs, r.session->cnp)))
            continue;
        ++raspunsuri;
        // Comparing text is enough because the moments have a fixed width: "2025-03-09 18:05:00"
        // sorts after "2025-03-09 17:30:00". The empty start value is below all of them.
        ultimul = std::max(ultimul, rs.value(u"creat_la"_s).toString());
    }
    t.insert(u"nr_raspunsuri"_s, raspunsuri);
    // Without a visible reply the key is left out instead of being sent empty.
    if (!ultimul.isEmpty())
        t.insert(u"ultimul_raspuns"_s, ultimul);
    if (esteProfesor(r)) {
        int noi = 0;
        for (const QJsonValue &v : doc.value(u"raportari"_s).toArray()) {
            const QJsonObject rp = v.toObject();
            // A report holds the reply's id but not the topic's, so the reply is looked up to
            // learn where it belongs. Reports whose reply is not found are skipped.
            const qsizetype i = pozitieForum(doc.value(u"raspunsuri"_s).toArray(), u"id_raspuns"_s,
                                             rp.value(u"id_raspuns"_s).toInt());
            if (i >= 0 && doc.value(u"raspunsuri"_s).toArray()[i].toObject().value(u"id_tema"_s).toInt() == idTema
                && rp.value(u"stare"_s).toString() == u"nou"_s)
                ++noi;
        }
        t.insert(u"nr_raportari_noi"_s, noi);
    }
    // The name is looked up at each display and not stored in the topic. A category missing from
    // the list leaves the key out.
    for (const QJsonValue &c : doc.value(u"categorii"_s).toArray())
        if (c.toObject().value(u"id_categorie"_s) == t.value(u"id_categorie"_s))
            t.insert(u"categorie_denumire"_s, c.toObject().value(u"denumire"_s));
    t.insert(u"previzualizare"_s, t.value(u"continut"_s).toString().left(60));
    // The reasons are sent once, at the top level of detaliuForum's reply, which reads them from
    // the stored topic and not from this copy.
    t.remove(u"motive_raportare"_s);
    return t;
}

// Runs `fa` on the topic named by "id_tema" once the caller may read it; writes keep the doc.
using Fapta = std::function<Reply(QJsonObject &doc, const QJsonObject &tema)>;
// The order of checks fixes the answers: a wrong identity gives 403 before the document is
// touched, an unknown topic 404, an unreadable one 403. The lambda must change the doc it is
// given, not the store, since the store is overwritten from doc afterwards. Its tema is a copy
// taken before the call and does not follow later changes.
Reply peTema(Request &r, int idTema, const Fapta &fa)
{
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    QJsonObject doc = docForum(r);
    const std::optional<QJsonObject> tema = temaDupaId(doc, idTema);
    if (!tema)
        return refuzForum(u"Tema nu există."_s, 404);
    if (!poateCitiTema(r, doc, *tema))
        return interzisForum();
    const Reply reply = fa(doc, *tema);
    // Runs after a refusal as well, so a lambda must finish its checks before it alters doc;
    // anything changed before a refusal would be kept.
    r.store->setDocument(kDocForum, doc);
    return reply;
}

// Values taken out of Qt's JSON containers are copies, so the changed topic is put back into the
// array and the array back into the document. The topic must exist, because the position is used
// unchecked; the callers run inside peTema, which has already found it.
void schimbaTema(QJsonObject &doc, int idTema, const std::function<void(QJsonObject &)> &schimba)
{
    QJsonArray teme = doc.value(u"teme"_s).toArray();
    const qsizetype i = pozitieForum(teme, u"id_tema"_s, idTema);
    QJsonObject t = teme[i].toObject();
    schimba(t);
    teme[i] = t;
    doc.insert(u"teme"_s, teme);
}

// The reply named by "id_raspuns", and its topic.
Reply peRaspuns(Request &r, const std::function<Reply(QJsonObject &doc, const QJsonObject &tema, QJsonObject &raspuns)> &fa)
{
    // Checked here although peTema repeats it, so that a caller with a wrong identity gets 403 and
    // does not learn from a 404 whether the reply exists.
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    // The reply's id comes from a request parameter, whereas the topic writes take theirs from the
    // JSON body.
    const int idRaspuns = intForum(r, u"id_raspuns"_s);
    QJsonArray raspunsuri = docForum(r).value(u"raspunsuri"_s).toArray();
    const qsizetype i = pozitieForum(raspunsuri, u"id_raspuns"_s, idRaspuns);
    if (i < 0)
        return refuzForum(u"Răspunsul nu există."_s, 404);
    // The position found in the first copy is used again on the document peTema loads; this holds
    // because nothing changes the replies between the two loads.
    return peTema(r, raspunsuri[i].toObject().value(u"id_tema"_s).toInt(), [&](QJsonObject &doc, const QJsonObject &tema) {
        QJsonArray lista = doc.value(u"raspunsuri"_s).toArray();
        QJsonObject raspuns = lista[i].toObject();
        const Reply reply = fa(doc, tema, raspuns);
        // The list is read again because fa may have replaced it in doc. The reply is then written
        // back at its place, so changes must be made on the raspuns reference; edits to the same
        // reply made through doc would be overwritten here.
        lista = doc.value(u"raspunsuri"_s).toArray();
        lista[i] = raspuns;
        doc.insert(u"raspunsuri"_s, lista);
        return reply;
    });
}

// ---- reads

Reply categoriiForum(Request &r)
{
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    return okForum({{u"categorii"_s, docForum(r).value(u"categorii"_s)}});
}

Reply temeForum(Request &r)
{
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    const QJsonObject doc = docForum(r);
    // A category of 0, which is also what a missing parameter gives, leaves the list unfiltered.
    const int categorie = intForum(r, u"id_categorie"_s);
    const QString elev = r.param(u"elev"_s).toLower();
    QJsonArray out;
    for (const QJsonValue &v : doc.value(u"teme"_s).toArray()) {
        const QJsonObject t = v.toObject();
        if (!poateCitiTema(r, doc, t) || (categorie > 0 && t.value(u"id_categorie"_s).toInt() != categorie))
            continue;
        // Keeps topics in which some participant's name contains the text, ignoring case. Inactive
        // participants count too, and topics without participants, such as the volume's, drop out
        // as soon as a name is given.
        if (!elev.isEmpty()) {
            bool gasit = false;
            for (const QJsonValue &p : doc.value(u"participanti"_s).toArray())
                gasit = gasit
                    || (p.toObject().value(u"id_tema"_s) == t.value(u"id_tema"_s)
                        && p.toObject().value(u"elev_nume"_s).toString().toLower().contains(elev));
            if (!gasit)
                continue;
        }
        out.append(temaAfisata(r, doc, t));
    }
    return okForum({{u"teme"_s, out}});
}

Reply detaliuForum(Request &r, const QString &baseUrl)
{
    // The topic's id comes as "id" here, not "id_tema" as in the other actions. Capturing by
    // reference works because peTema runs the lambda before it returns.
    return peTema(r, intForum(r, u"id"_s), [&r, &baseUrl](QJsonObject &doc, const QJsonObject &tema) {
        const int idTema = tema.value(u"id_tema"_s).toInt();
        const bool profesor = esteProfesor(r);
        QJsonArray raspunsuri;
        // The ids of the replies being sent. Files and reports are filtered against this list, so
        // an attachment is not listed when its reply is left out.
        QList<int> vizibile;
        for (const QJsonValue &v : doc.value(u"raspunsuri"_s).toArray()) {
            const QJsonObject rs = v.toObject();
            if (rs.value(u"id_tema"_s).toInt() != idTema || (!profesor && !vizibilElevului(doc, rs, r.session->cnp)))
                continue;
            raspunsuri.append(rs);
            vizibile.append(rs.value(u"id_raspuns"_s).toInt());
        }
        QJsonArray aleTemei;
        QJsonArray aleRaspunsurilor;
        for (const QJsonValue &v : doc.value(u"fisiere"_s).toArray()) {
            const QJsonObject f = v.toObject();
            if (f.value(u"id_tema"_s).toInt() != idTema)
                continue;
            if (!f.contains(u"id_raspuns"_s))
                aleTemei.append(fisierAfisat(baseUrl, r, f));
            else if (vizibile.contains(f.value(u"id_raspuns"_s).toInt()))
                aleRaspunsurilor.append(fisierAfisat(baseUrl, r, f));
        }
        // Stays empty for pupils, who still receive the key.
        QJsonArray raportari;
        if (profesor)
            for (const QJsonValue &v : doc.value(u"raportari"_s).toArray())
                if (vizibile.contains(v.toObject().value(u"id_raspuns"_s).toInt())) {
                    QJsonObject rp = v.toObject();
                    // The count must be taken before the list is removed. The teacher gets the
                    // number and the names in raportat_de, but not the reporters' cnp values.
                    rp.insert(u"nr"_s, rp.value(u"cnp_raportori"_s).toArray().size());
                    rp.remove(u"cnp_raportori"_s);
                    raportari.append(rp);
                }
        return okForum({{u"tema"_s, temaAfisata(r, doc, tema)},
                        {u"raspunsuri"_s, raspunsuri},
                        {u"fisiere_tema"_s, aleTemei},
                        {u"fisiere_raspunsuri"_s, aleRaspunsurilor},
                        {u"poate_edita_tema"_s, esteProfesorulTemei(r, tema)},
                        {u"raportari"_s, raportari},
                        {u"raportare_activa"_s, !profesor && tema.value(u"blocat"_s).toInt() == 0},
                        {u"motive_raportare"_s, tema.value(u"motive_raportare"_s).toArray()}});
    });
}

Reply participantiForum(Request &r)
{
    // Inactive participants are listed too, with activ 0, so the teacher can find them and switch
    // them on again.
    return peTema(r, intForum(r, u"id_tema"_s), [&r](QJsonObject &doc, const QJsonObject &tema) {
        if (!esteProfesorulTemei(r, tema))
            return interzisForum();
        QJsonArray out;
        for (const QJsonValue &p : doc.value(u"participanti"_s).toArray())
            if (p.toObject().value(u"id_tema"_s) == tema.value(u"id_tema"_s))
                out.append(p);
        return okForum({{u"participanti"_s, out}});
    });
}

Reply eleviClasaForum(Request &r)
{
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    const int idClasa = intForum(r, u"id_clasa"_s);
    // No topic is involved here, so peTema cannot decide the access; teaching the class is the
    // condition. An id missing from the catalogue gets the same 403.
    if (!predaLaClasaForum(r, idClasa))
        return interzisForum(u"Nu predați la această clasă."_s);
    return okForum({{u"elevi"_s, eleviClaseiForum(r, idClasa)}});
}

// ---- writes

QString continutCerut(const Request &r)
{
    // A missing or non-text value, or one made of spaces alone, becomes an empty string, which
    // posting and creating refuse.
    return r.object().value(u"continut"_s).toString().trimmed();
}

// There is no topic yet, so peTema does not apply: identity, right to the class, loading and
// storing are all handled here. The document is loaded after the checks, so a refusal leaves it
// alone.
Reply creareTemaForum(Request &r)
{
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    const QJsonObject b = r.object();
    const int idClasa = b.value(u"id_clasa"_s).toInt();
    if (!predaLaClasaForum(r, idClasa))
        return interzisForum(u"Nu predați la această clasă."_s);
    const QString titlu = b.value(u"titlu"_s).toString().trimmed();
    if (titlu.isEmpty() || continutCerut(r).isEmpty())
        return refuzForum(u"Titlul și conținutul sunt obligatorii."_s);
    QJsonObject doc = docForum(r);
    // The dereference rests on predaLaClasaForum, which has just found this class.
    const QJsonObject clasa = *clasaForum(r, idClasa);
    const int id = idNouForum(r, doc, u"teme"_s, u"id_tema"_s);
    QJsonArray teme = doc.value(u"teme"_s).toArray();
    // The topic keeps its own copy of the unit, class and year details, so later changes in the
    // catalogue do not reach it. Its creation time is the machine's clock, unlike the seeded ones.
    teme.append(QJsonObject{{u"id_tema"_s, id}, {u"id_unit_sc"_s, clasa.value(u"id_unit_sc"_s)},
                            {u"anull"_s, clasa.value(u"anull"_s)}, {u"id_clasa"_s, idClasa},
                            {u"id_categorie"_s, b.value(u"id_categorie"_s)}, {u"titlu"_s, titlu},
                            {u"continut"_s, continutCerut(r)}, {u"autor_cnp"_s, r.session->cnp},
                            {u"autor_nume"_s, u"Ionescu Andreea"_s},
                            {u"creat_la"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                            {u"fixat"_s, 0}, {u"blocat"_s, 0}, {u"nume_clasa"_s, clasa.value(u"nume_clasa"_s)},
                            {u"nume_unitate"_s, clasa.value(u"nume_unitate"_s)}, {u"an_scolar"_s, anScolarCurent(*r.store)}});
    doc.insert(u"teme"_s, teme);
    QJsonArray participanti = doc.value(u"participanti"_s).toArray();
    const QJsonArray elevi = eleviClaseiForum(r, idClasa);
    // The pupils are fixed at this moment. One who joins the class later has no row and cannot
    // read the topic until adaugaParticipantForum adds one.
    for (const QJsonValue &e : elevi)
        participanti.append(participantForum(id, e.toObject(), true));
    doc.insert(u"participanti"_s, participanti);
    r.store->setDocument(kDocForum, doc);
    return okForum({{u"id_tema"_s, id}, {u"nr_participanti"_s, elevi.size()}, {u"mesaj"_s, u"Tema a fost creată."_s}});
}

Reply postareForum(Request &r)
{
    return peTema(r, r.object().value(u"id_tema"_s).toInt(), [&r](QJsonObject &doc, const QJsonObject &tema) {
        // The lock holds for the teacher as well; "unlock" in controlTemaForum has to come first.
        if (tema.value(u"blocat"_s).toInt() == 1)
            return refuzForum(u"Tema este blocată."_s);
        if (continutCerut(r).isEmpty())
            return refuzForum(u"Răspunsul este gol."_s);
        const int id = idNouForum(r, doc, u"raspunsuri"_s, u"id_raspuns"_s);
        QJsonArray lista = doc.value(u"raspunsuri"_s).toArray();
        // The default is the teacher's name. A pupil who got this far is an active participant of
        // the topic, so the loop finds a row and replaces it.
        QString nume = u"Ionescu Andreea"_s;
        for (const QJsonValue &p : doc.value(u"participanti"_s).toArray())
            if (p.toObject().value(u"elev_cnp"_s).toString() == r.session->cnp)
                nume = p.toObject().value(u"elev_nume"_s).toString();
        lista.append(QJsonObject{{u"id_raspuns"_s, id}, {u"id_tema"_s, tema.value(u"id_tema"_s)},
                                 {u"autor_cnp"_s, r.session->cnp}, {u"autor_nume"_s, nume},
                                 {u"autor_tip"_s, esteProfesor(r) ? u"cadru"_s : u"elev"_s},
                                 {u"continut"_s, continutCerut(r)},
                                 {u"creat_la"_s, QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)}});
        doc.insert(u"raspunsuri"_s, lista);
        return okForum({{u"id_raspuns"_s, id}, {u"mesaj"_s, u"Răspuns postat."_s}});
    });
}

Reply editareRaspunsForum(Request &r)
{
    return peRaspuns(r, [&r](QJsonObject &, const QJsonObject &, QJsonObject &raspuns) {
        // Authorship is the whole test, so a teacher cannot rewrite a pupil's words. The new text
        // goes into raspuns, and peRaspuns puts it back into the document.
        if (raspuns.value(u"autor_cnp"_s).toString() != r.session->cnp)
            return interzisForum(u"Doar autorul își poate edita răspunsul."_s);
        if (continutCerut(r).isEmpty())
            return refuzForum(u"Răspunsul este gol."_s);
        raspuns.insert(u"continut"_s, continutCerut(r));
        return okForum();
    });
}

Reply editareTemaForum(Request &r)
{
    return peTema(r, r.object().value(u"id_tema"_s).toInt(), [&r](QJsonObject &doc, const QJsonObject &tema) {
        if (!esteProfesorulTemei(r, tema))
            return interzisForum(u"Doar profesorul temei o poate edita."_s);
        // A single reply is enough to freeze the topic, even one hidden by a decision. Among the
        // seeded topics, 1 is refused and 4 passes.
        for (const QJsonValue &v : doc.value(u"raspunsuri"_s).toArray())
            if (v.toObject().value(u"id_tema"_s) == tema.value(u"id_tema"_s))
                return refuzForum(u"Tema are răspunsuri și nu mai poate fi modificată."_s);
        const QString titlu = r.object().value(u"titlu"_s).toString().trimmed();
        if (titlu.isEmpty())
            return refuzForum(u"Titlul este obligatoriu."_s);
        // Title and text are replaced together. tema is a read-only copy, so the change has to go
        // through schimbaTema.
        schimbaTema(doc, tema.value(u"id_tema"_s).toInt(), [&](QJsonObject &t) {
            t.insert(u"titlu"_s, titlu);
            t.insert(u"continut"_s, continutCerut(r));
        });
        return okForum();
    });
}

Reply controlTemaForum(Request &r)
{
    return peTema(r, r.object().value(u"id_tema"_s).toInt(), [&r](QJsonObject &doc, const QJsonObject &tema) {
        if (!esteProfesorulTemei(r, tema))
            return interzisForum(u"Doar profesorul temei o poate modifica."_s);
        // This "actiune" is a command in the JSON body, separate from the query's action that
        // selected the handler.
        const QString actiune = r.object().value(u"actiune"_s).toString();
        // Each command is a key and the value to set, so "lock" writes blocat = 1. Repeating a
        // command changes nothing further, and a new one needs just a new row.
        const QHash<QString, std::pair<QString, int>> comenzi{{u"pin"_s, {u"fixat"_s, 1}},
                                                               {u"unpin"_s, {u"fixat"_s, 0}},
                                                               {u"lock"_s, {u"blocat"_s, 1}},
                                                               {u"unlock"_s, {u"blocat"_s, 0}}};
        if (!comenzi.contains(actiune))
            return refuzForum(u"Comandă necunoscută."_s);
        const auto [cheie, valoare] = comenzi.value(actiune);
        schimbaTema(doc, tema.value(u"id_tema"_s).toInt(), [&](QJsonObject &t) { t.insert(cheie, valoare); });
        return okForum();
    });
}

Reply raporteazaForum(Request &r)
{
    return peRaspuns(r, [&r](QJsonObject &doc, const QJsonObject &, QJsonObject &raspuns) {
        if (esteProfesor(r))
            return interzisForum(u"Doar elevii pot raporta mesaje."_s);
        // Teachers' replies cannot be reported, nor can one's own. That is also why the "exclude"
        // decision can count on the reply's author being a pupil.
        if (raspuns.value(u"autor_tip"_s).toString() != u"elev"_s
            || raspuns.value(u"autor_cnp"_s).toString() == r.session->cnp)
            return interzisForum(u"Poți raporta doar mesajele colegilor."_s);
        const QString motiv = r.object().value(u"motiv"_s).toString();
        if (motiv.isEmpty())
            return refuzForum(u"Alege un motiv."_s);
        QJsonArray raportari = doc.value(u"raportari"_s).toArray();
        const int idRaspuns = raspuns.value(u"id_raspuns"_s).toInt();
        const qsizetype i = pozitieForum(raportari, u"id_raspuns"_s, idRaspuns);
        // The first report of a reply creates the object, later ones extend it. For seeded reply
        // 3, a report by a second pupil leaves two reasons and two cnp values, and detaliuForum
        // then shows nr = 2.
        QJsonObject rp = i < 0 ? QJsonObject{{u"id_raspuns"_s, idRaspuns}, {u"stare"_s, u"nou"_s}} : raportari[i].toObject();
        // A key that is not there yet reads as an empty array, so the same helper both starts and
        // extends a list.
        auto adauga = [&rp](const QString &cheie, const QString &valoare) {
            QJsonArray a = rp.value(cheie).toArray();
            a.append(valoare);
            rp.insert(cheie, a);
        };
        adauga(u"motive"_s, motiv);
        adauga(u"cnp_raportori"_s, r.session->cnp);
        for (const QJsonValue &p : doc.value(u"participanti"_s).toArray())
            if (p.toObject().value(u"elev_cnp"_s).toString() == r.session->cnp) {
                adauga(u"raportat_de"_s, p.toObject().value(u"elev_nume"_s).toString());
                // A pupil has one participant row per topic, so without stopping here the name
                // would be added once for each of them.
                break;
            }
        // A further report on a closed one makes it new again, so it returns to the teacher's
        // nr_raportari_noi.
        rp.insert(u"stare"_s, u"nou"_s);
        if (i < 0)
            raportari.append(rp);
        else
            raportari[i] = rp;
        doc.insert(u"raportari"_s, raportari);
        return okForum();
    });
}

Reply decizieForum(Request &r)
{
    return peRaspuns(r, [&r](QJsonObject &doc, const QJsonObject &tema, QJsonObject &raspuns) {
        if (!esteProfesorulTemei(r, tema))
            return interzisForum(u"Doar profesorul temei decide raportările."_s);
        const QString actiune = r.object().value(u"actiune"_s).toString();
        // Four decisions lead to two states. "ascunde" and "exclude" both hide the reply, the
        // latter also acting on its author below; "ignora" and "reafiseaza" both close the report,
        // which shows the reply again to pupils who did not report it.
        const QHash<QString, QString> stari{{u"ascunde"_s, u"ascuns"_s}, {u"exclude"_s, u"ascuns"_s},
                                            {u"ignora"_s, u"inchis"_s}, {u"reafiseaza"_s, u"inchis"_s}};
        if (!stari.contains(actiune))
            return refuzForum(u"Decizie necunoscută."_s);
        QJsonArray raportari = doc.value(u"raportari"_s).toArray();
        const qsizetype i = pozitieForum(raportari, u"id_raspuns"_s, raspuns.value(u"id_raspuns"_s).toInt());
        // Only a reported reply can be decided on, because the state is kept in the report and not
        // in the reply.
        if (i < 0)
            return refuzForum(u"Mesajul nu este raportat."_s);
        QJsonObject rp = raportari[i].toObject();
        rp.insert(u"stare"_s, stari.value(actiune));
        raportari[i] = rp;
        doc.insert(u"raportari"_s, raportari);
        // The exclusion covers this topic alone: the author's row is set to inactive and peTema
        // then refuses that pupil here. It can be undone with "activeaza" in
        // controlParticipantForum, which does not touch the hidden reply.
        if (actiune == u"exclude"_s) {
            QJsonArray participanti = doc.value(u"participanti"_s).toArray();
            // QJsonValueRef writes through to the array, but toObject gives a copy, so the changed
            // object has to be assigned back to p.
            for (QJsonValueRef p : participanti) {
                QJsonObject o = p.toObject();
                if (o.value(u"id_tema"_s) == tema.value(u"id_tema"_s)
                    && o.value(u"elev_cnp"_s) == raspuns.value(u"autor_cnp"_s)) {
                    o.insert(u"activ"_s, 0);
                    p = o;
                }
            }
            doc.insert(u"participanti"_s, participanti);
        }
        return okForum();
    });
}

// The request names just the file, so its topic is read from the stored record and then handed to
// peTema. A pupil switched off for the topic is refused there, even for a file of their own.
Reply stergeFisierForum(Request &r)
{
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    const QJsonArray fisiere = docForum(r).value(u"fisiere"_s).toArray();
    const qsizetype i = pozitieForum(fisiere, u"id_fisier"_s, r.object().value(u"id_fisier"_s).toInt());
    if (i < 0)
        return refuzForum(u"Fișierul nu există."_s, 404);
    const QJsonObject fisier = fisiere[i].toObject();
    return peTema(r, fisier.value(u"id_tema"_s).toInt(), [&](QJsonObject &doc, const QJsonObject &) {
        // Authorship decides, so the topic's teacher cannot delete a pupil's file this way.
        if (fisier.value(u"autor_cnp"_s).toString() != r.session->cnp)
            return interzisForum(u"Doar autorul își poate șterge fișierul."_s);
        QJsonArray lista = doc.value(u"fisiere"_s).toArray();
        // The position comes from the copy read above and fits this list because nothing has
        // altered the files in between.
        lista.removeAt(i);
        doc.insert(u"fisiere"_s, lista);
        return okForum({{u"mesaj"_s, u"Fișier șters."_s}});
    });
}

Reply controlParticipantForum(Request &r)
{
    return peTema(r, r.object().value(u"id_tema"_s).toInt(), [&r](QJsonObject &doc, const QJsonObject &tema) {
        if (!esteProfesorulTemei(r, tema))
            return interzisForum(u"Doar profesorul temei gestionează participanții."_s);
        const QString actiune = r.object().value(u"actiune"_s).toString();
        // Checked before the loop, because the assignment below treats anything other than
        // "activeaza" as switching off.
        if (actiune != u"activeaza"_s && actiune != u"dezactiveaza"_s)
            return refuzForum(u"Comandă necunoscută."_s);
        QJsonArray participanti = doc.value(u"participanti"_s).toArray();
        bool gasit = false;
        for (QJsonValueRef p : participanti) {
            QJsonObject o = p.toObject();
            if (o.value(u"id_tema"_s) == tema.value(u"id_tema"_s)
                && o.value(u"elev_cnp"_s).toString() == r.object().value(u"cnp_elev"_s).toString()) {
                o.insert(u"activ"_s, actiune == u"activeaza"_s ? 1 : 0);
                p = o;
                gasit = true;
            }
        }
        // Returning here leaves doc unchanged, since the array edited in the loop is a copy that
        // is inserted only afterwards.
        if (!gasit)
            return refuzForum(u"Elevul nu participă la temă."_s);
        doc.insert(u"participanti"_s, participanti);
        return okForum();
    });
}

Reply adaugaParticipantForum(Request &r)
{
    return peTema(r, r.object().value(u"id_tema"_s).toInt(), [&r](QJsonObject &doc, const QJsonObject &tema) {
        if (!esteProfesorulTemei(r, tema))
            return interzisForum(u"Doar profesorul temei gestionează participanții."_s);
        const QString cnp = r.object().value(u"cnp_elev"_s).toString();
        QJsonObject elev;
        // Looks among the active pupils of the topic's class, so one from another class cannot be
        // added. That would not help anyway: poateCitiTema also compares the class.
        for (const QJsonValue &e : eleviClaseiForum(r, tema.value(u"id_clasa"_s).toInt()))
            if (e.toObject().value(u"cnp"_s).toString() == cnp)
                elev = e.toObject();
        if (elev.isEmpty())
            return refuzForum(u"Elevul nu este în clasa temei."_s);
        QJsonArray participanti = doc.value(u"participanti"_s).toArray();
        // A row with activ 0 counts as taking part too; such a pupil is brought back with
        // "activeaza" and not by a second row.
        for (const QJsonValue &p : participanti)
            if (p.toObject().value(u"id_tema"_s) == tema.value(u"id_tema"_s)
                && p.toObject().value(u"elev_cnp"_s).toString() == cnp)
                return refuzForum(u"Elevul participă deja."_s);
        participanti.append(participantForum(tema.value(u"id_tema"_s).toInt(), elev, true));
        doc.insert(u"participanti"_s, participanti);
        return okForum();
    });
}

// The kind of a file by its extension, only when its first bytes agree.
std::optional<QString> tipFisierForum(const QString &nume, const QByteArray &continut)
{
    // The part after the last dot, in lower case: "a.b.PNG" gives "png". A PNG file renamed to
    // .jpg matches neither pair and is refused.
    const QString ext = nume.section(u'.', -1).toLower();
    if (ext == u"pdf"_s && continut.startsWith("%PDF-"))
        return u"application/pdf"_s;
    if ((ext == u"jpg"_s || ext == u"jpeg"_s) && continut.startsWith("\xFF\xD8\xFF"))
        return u"image/jpeg"_s;
    // The signature is given with its length of 8 so that all its bytes are compared.
    if (ext == u"png"_s && continut.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8)))
        return u"image/png"_s;
    return std::nullopt;
}

// The body is multipart, so topic and reply ids are form fields and not JSON. The file's presence,
// size and type are checked before the topic is looked up, so those refusals come first. The type
// stored is the one found from the content, not one claimed by the form.
Reply uploadForum(Request &r)
{
    if (auto refuz = refuzIdentitateForum(r))
        return *refuz;
    const QList<FormField> form = parseMultipart(r.body, r.header("Content-Type"));
    const FormField *fisier = formFile(form, u"file"_s);
    if (!fisier || !fisier->fileName)
        return refuzForum(u"Lipsește fișierul."_s);
    // A file of exactly 1572864 bytes still passes; one byte more is refused.
    if (fisier->value.size() > kLimitaFisierForum)
        return refuzForum(u"Fișierul depășește 1,5 MB."_s);
    const std::optional<QString> tip = tipFisierForum(*fisier->fileName, fisier->value);
    if (!tip)
        return refuzForum(u"Sunt acceptate doar fișiere PDF, JPG sau PNG."_s);
    // A missing topic field becomes 0, which peTema answers with 404 when no topic has that id.
    const int idTema = formText(form, u"id_tema"_s).value_or(QString()).toInt();
    const std::optional<QString> idRaspunsText = formText(form, u"id_raspuns"_s);
    return peTema(r, idTema, [&](QJsonObject &doc, const QJsonObject &tema) {
        if (tema.value(u"blocat"_s).toInt() == 1)
            return refuzForum(u"Tema este blocată."_s);
        // The part of the name after the last slash is kept, because the name becomes the last
        // segment of the download link.
        QJsonObject nou{{u"id_tema"_s, idTema}, {u"autor_cnp"_s, r.session->cnp},
                        {u"autor_tip"_s, esteProfesor(r) ? u"cadru"_s : u"elev"_s},
                        {u"nume_original"_s, fisier->fileName->section(u'/', -1)}, {u"mime_type"_s, *tip},
                        {u"continut_b64"_s, QString::fromLatin1(fisier->value.toBase64())}};
        // With a reply id, the reply must belong to this topic and to the caller. Without one, the
        // file goes to the topic itself, which anyone who may read the unlocked topic can do.
        if (idRaspunsText) {
            const QJsonArray raspunsuri = doc.value(u"raspunsuri"_s).toArray();
            const qsizetype i = pozitieForum(raspunsuri, u"id_raspuns"_s, idRaspunsText->toInt());
            if (i < 0 || raspunsuri[i].toObject().value(u"id_tema"_s).toInt() != idTema
                || raspunsuri[i].toObject().value(u"autor_cnp"_s).toString() != r.session->cnp)
                return interzisForum(u"Poți atașa fișiere doar răspunsurilor tale."_s);
            // Set in this case alone, since the mere presence of the key moves the file from the
            // topic's list to the replies' in detaliuForum.
            nou.insert(u"id_raspuns"_s, idRaspunsText->toInt());
        }
        const int id = idNouForum(r, doc, u"fisiere"_s, u"id_fisier"_s);
        nou.insert(u"id_fisier"_s, id);
        QJsonArray lista = doc.value(u"fisiere"_s).toArray();
        lista.append(nou);
        doc.insert(u"fisiere"_s, lista);
        return okForum({{u"id_fisier"_s, id}, {u"mesaj"_s, u"Fișier încărcat."_s}});
    });
}

// The files at their "url_download": only to whoever may read the topic.
Reply descarcaFisierForum(Request &r)
{
    // After the prefix is cut, "2/rezolvare_ex3.png" remains and its first segment gives 2. The
    // name behind it is not looked at, and a segment that is not a number becomes 0.
    const int id = r.path.mid(kFisiereForum.size()).section(u'/', 0, 0).toInt();
    const QJsonArray fisiere = docForum(r).value(u"fisiere"_s).toArray();
    const qsizetype i = pozitieForum(fisiere, u"id_fisier"_s, id);
    if (i < 0)
        return refuzForum(u"Fișierul nu există."_s, 404);
    const QJsonObject fisier = fisiere[i].toObject();
    // peTema applies the same identity check as for the script, so a download needs matching X-Cnp
    // and X-Tip headers too, not just the link.
    return peTema(r, fisier.value(u"id_tema"_s).toInt(), [&](QJsonObject &, const QJsonObject &) {
        return Reply::bytes(QByteArray::fromBase64(fisier.value(u"continut_b64"_s).toString().toLatin1()),
                            fisier.value(u"mime_type"_s).toString().toLatin1(),
                            fisier.value(u"nume_original"_s).toString());
    });
}

} // namespace

// Ties each action name to its handler. These names are what clients send, so renaming a function
// is free while changing a literal breaks its callers.
void registerForumHandlers(DemoServer &server)
{
    const QString forum = QString::fromUtf16(kForum);
    server.on(forum, u"categorii"_s, categoriiForum);
    server.on(forum, u"teme_lista"_s, temeForum);
    DemoServer *srv = &server;
    // detaliuForum needs the server's address for its file links. It is asked for on each request
    // through the captured pointer, not once at registration, so the server object must live as
    // long as its handlers.
    server.on(forum, u"tema_detaliu"_s, [srv](Request &r) { return detaliuForum(r, srv->baseUrl()); });
    server.on(forum, u"participanti_lista"_s, participantiForum);
    server.on(forum, u"elevi_clasa"_s, eleviClasaForum);
    server.on(forum, u"tema_creare"_s, creareTemaForum);
    server.on(forum, u"raspuns_postare"_s, postareForum);
    server.on(forum, u"raspuns_editare"_s, editareRaspunsForum);
    server.on(forum, u"tema_editare"_s, editareTemaForum);
    server.on(forum, u"tema_control"_s, controlTemaForum);
    server.on(forum, u"raspuns_raporteaza"_s, raporteazaForum);
    server.on(forum, u"raportare_decizie"_s, decizieForum);
    server.on(forum, u"fisier_sterge"_s, stergeFisierForum);
    server.on(forum, u"participant_control"_s, controlParticipantForum);
    server.on(forum, u"participant_adauga"_s, adaugaParticipantForum);
    server.on(forum, u"fisier_upload"_s, uploadForum);
    // Registered by prefix because the id and the file name follow in the path, so there is no
    // fixed address or action to match.
    server.onPrefix(kFisiereForum, descarcaFisierForum, Access::Session);
}

} // namespace demo
