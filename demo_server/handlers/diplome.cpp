/*
 * Lists, edits, lays out and prints two kinds of school document with one set of handlers,
 * registered once per kind. A small descriptor gives each kind its store document and script
 * paths, and the handlers keep their own copy of it. Requests pass the account check first, since
 * the helpers below it read the session without testing it. Changes follow one pattern: read a
 * copy from the store, alter it, write it back whole. Printing joins a record with the placed
 * fields of one face and builds the PDF bytes directly. Import, pupil search, adding and applying
 * common data exist for one kind only.
 */
#include "demo_server/demo_server.h"
#include "demo_server/handlers/handlers.h"

#include <QDate>
#include <QSet>

#include <cmath>

// BAC diplomas and professional certificates: both area scripts and both PDF scripts.
// Records of both kinds live in "overprint_<kind>" (all units, each record under its
// "id_unit_sc"); the common data, layouts and calibration are kept per unit there too.
// Field types and demo pupils come from "overprint.json".
namespace demo {
namespace {

QString ovS(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// What differs between the two kinds. nume also picks the store document, so "atestat" works on
// "overprint_atestat" and the two kinds share no records, layouts or calibration.
struct OvKind
{
    QString nume;       // "diplome" or "atestat"
    QString api;        // area script path
    QString pdf;        // PDF script path
};

QString ovDoc(const OvKind &kind)
{
    return ovS(u"overprint_") + kind.nume;
}

// JSON object keys are strings, so the unit id is turned into text. The session is dereferenced
// unchecked: call this, and the unit helpers built on it, only after ovRefuza has let the request
// through.
QString ovUnitKey(const Request &r)
{
    return QString::number(r.session->idUnitate);
}

// Only a school's own secretariat: the inspectorate and other account kinds are refused.
std::optional<Reply> ovRefuza(const Request &r)
{
    if (!r.session || r.session->tip != ovS(u"veridan3") || r.session->idUnitate <= 0)
        return Reply::fail(ovS(u"Acces permis doar secretariatului unei unități."), 403);
    return std::nullopt;
}

QJsonObject ovUnit(const Request &r, const OvKind &kind)
{
    return r.store->document(ovDoc(kind)).value(ovS(u"unitati")).toObject().value(ovUnitKey(r)).toObject();
}

// Replaces the whole entry of the session's unit and leaves the other units as they were. The
// nested objects are copies, so each level has to be put back into its parent before the document
// is stored. Callers start from ovUnit; passing a fresh object would drop the unit's other
// settings.
void ovSetUnit(Request &r, const OvKind &kind, const QJsonObject &unit)
{
    QJsonObject doc = r.store->document(ovDoc(kind));
    QJsonObject unitati = doc.value(ovS(u"unitati")).toObject();
    unitati.insert(ovUnitKey(r), unit);
    doc.insert(ovS(u"unitati"), unitati);
    r.store->setDocument(ovDoc(kind), doc);
}

QJsonArray ovRecords(const Request &r, const OvKind &kind)
{
    return r.store->list(ovDoc(kind), ovS(u"inregistrari"));
}

// Stores the list for all units at once. Pass the full list from ovRecords with the change made in
// it; a list filtered to one unit would delete the records of the others.
void ovSetRecords(Request &r, const OvKind &kind, const QJsonArray &records)
{
    r.store->setList(ovDoc(kind), ovS(u"inregistrari"), records);
}

// Accepts an id sent as a JSON number or as text, so 12 and "12" both give 12. Text that is not a
// number gives 0.
int ovIdOf(const QJsonValue &v)
{
    return v.isDouble() ? v.toInt() : v.toString().toInt();
}

// The record of an id: its position, or a refusal (unknown: 404; another unit's: 403).
struct OvFound
{
    // Stays -1 whenever refuz is set, so test refuz before using it. It is a position in the list
    // of all units, and holds only until that list changes.
    qsizetype index = -1;
    std::optional<Reply> refuz;
};

// Searches the records of all units by id and checks the owner only on a match, which is how
// another unit's document gets a 403 and an unknown id a 404. Callers use the position on a list
// they read again right after, with no write in between.
OvFound ovFind(const Request &r, const OvKind &kind, int id)
{
    const QJsonArray records = ovRecords(r, kind);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject rec = records.at(i).toObject();
        if (rec.value(ovS(u"id")).toInt() != id)
            continue;
        if (rec.value(ovS(u"id_unit_sc")).toInt() != r.session->idUnitate)
            return {-1, Reply::fail(ovS(u"Documentul aparține altei unități."), 403)};
        return {i, std::nullopt};
    }
    return {-1, Reply::fail(ovS(u"Documentul nu există."), 404)};
}

QJsonObject ovData(const Request &r)
{
    return r.store->document(ovS(u"overprint"));
}

QJsonArray ovTipuri(const Request &r, int fata)
{
    return ovData(r).value(ovS(u"tipuri")).toObject().value(QString::number(fata)).toArray();
}

// Finds the definition of a field on one face. An unknown name gives an empty object, so the reads
// made on it return their fallbacks.
QJsonObject ovTip(const Request &r, int fata, const QString &camp)
{
    for (const QJsonValue &t : ovTipuri(r, fata))
        if (t.toObject().value(ovS(u"camp")).toString() == camp)
            return t.toObject();
    return {};
}

// The placed fields of a face: the unit's saved ones with their labels, else the defaults.
QJsonArray ovInstante(const Request &r, const OvKind &kind, int fata)
{
    // A saved face counts as soon as it is an array, even an empty one: a face saved without
    // fields stays blank, while a face with no saved entry gets the defaults.
    const QJsonValue salvat = ovUnit(r, kind).value(ovS(u"layout")).toObject().value(QString::number(fata));
    QJsonArray out;
    if (salvat.isArray()) {
        for (const QJsonValue &v : salvat.toArray()) {
            QJsonObject camp = v.toObject();
            const QJsonObject tip = ovTip(r, fata, camp.value(ovS(u"camp")).toString());
            // Label and type are set again from the current definitions on each read, over
            // whatever was saved. A field with no definition is labelled with its own name and
            // treated as text.
            camp.insert(ovS(u"eticheta"), tip.value(ovS(u"eticheta")).toString(camp.value(ovS(u"camp")).toString()));
            camp.insert(ovS(u"tip"), tip.value(ovS(u"tip")).toString(ovS(u"text")));
            out.append(camp);
        }
        return out;
    }
    // The defaults are stored as field names only; position, size and the rest come from the
    // definition of each field.
    for (const QJsonValue &c : ovData(r).value(ovS(u"implicite")).toObject().value(QString::number(fata)).toArray()) {
        const QJsonObject tip = ovTip(r, fata, c.toString());
        out.append(QJsonObject{{ovS(u"camp"), tip.value(ovS(u"camp"))}, {ovS(u"eticheta"), tip.value(ovS(u"eticheta"))},
                               {ovS(u"tip"), tip.value(ovS(u"tip"))}, {ovS(u"xl"), tip.value(ovS(u"xl"))},
                               {ovS(u"yl"), tip.value(ovS(u"yl"))}, {ovS(u"size"), tip.value(ovS(u"size"))},
                               {ovS(u"bold"), 0}, {ovS(u"italic"), 0}, {ovS(u"maxw"), tip.value(ovS(u"maxw"))},
                               {ovS(u"pitch"), tip.value(ovS(u"pitch"))}, {ovS(u"wrap"), 0}});
    }
    return out;
}

// The record column a placed field prints: the stub's CNP is the CNP, the composed average
// is edited through its figure, the issue date's parts through the date.
QString ovColoana(const QString &camp)
{
    if (camp == ovS(u"cnp_cotor"))
        return ovS(u"cnp");
    if (camp == ovS(u"media_compusa"))
        return ovS(u"media_generala");
    if (camp == ovS(u"data_zi") || camp == ovS(u"data_luna_text") || camp == ovS(u"data_an"))
        return ovS(u"data_eliberarii");
    return camp;
}

// The group a placed field is listed under; the signatures come under a group of their own,
// and the title's ending under none.
QString ovGrup(const QString &camp)
{
    // Built once, on the first call. A field that is not in the table gives an empty string, and
    // the caller then leaves the group out of its reply.
    static const QHash<QString, QString> grupe{
        {ovS(u"nume"), ovS(u"Identitate elev")},          {ovS(u"cnp"), ovS(u"Identitate elev")},
        {ovS(u"cnp_cotor"), ovS(u"Identitate elev")},     {ovS(u"loc_judet"), ovS(u"Identitate elev")},
        {ovS(u"an_examen"), ovS(u"Examen")},              {ovS(u"sesiune_luna"), ovS(u"Examen")},
        {ovS(u"media_compusa"), ovS(u"Rezultate & competențe")}, {ovS(u"media_generala"), ovS(u"Rezultate & competențe")},
        {ovS(u"status_final"), ovS(u"Rezultate & competențe")},  {ovS(u"cif"), ovS(u"Diplomă & eliberare")},
        {ovS(u"serie_diploma"), ovS(u"Diplomă & eliberare")},    {ovS(u"numar_diploma"), ovS(u"Diplomă & eliberare")},
        {ovS(u"nr_inregistrare"), ovS(u"Diplomă & eliberare")},  {ovS(u"data_zi"), ovS(u"Diplomă & eliberare")},
        {ovS(u"data_luna_text"), ovS(u"Diplomă & eliberare")},   {ovS(u"data_an"), ovS(u"Diplomă & eliberare")},
        {ovS(u"nume_director"), ovS(u"Semnături")},       {ovS(u"nume_secretar"), ovS(u"Semnături")}};
    return grupe.value(camp);
}

const QStringList &ovCheiComune()
{
    static const QStringList chei{ovS(u"loc_nastere"),   ovS(u"judet_nastere"),        ovS(u"loc_centru"),
                                  ovS(u"judet_eliberare"), ovS(u"localitate_eliberare"), ovS(u"nume_director"),
                                  ovS(u"nume_secretar"), ovS(u"cif"),                  ovS(u"unitate_emitenta"),
                                  ovS(u"presedinte_comisie")};
    return chei;
}

// The common data of one school year, kept under the year as text. A year with nothing saved gives
// an empty object, so loops over it do nothing.
QJsonObject ovComune(const Request &r, const OvKind &kind, int an)
{
    return ovUnit(r, kind).value(ovS(u"comune")).toObject().value(QString::number(an)).toObject();
}

// ---- the PDF the scripts return: one A4 landscape page, written by hand (no Gui here)

QByteArray ovAscii(const QString &text)
{
    QByteArray out;
    // Decomposition splits a letter from its mark, and the mark falls outside the accepted range:
    // "Știință" becomes "Stiinta". A character with no ASCII base is dropped. Parentheses and
    // backslashes get a backslash in front, because a PDF string is itself enclosed in parentheses
    // and a bare one could end it early.
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.unicode() >= 32 && c.unicode() < 127)
            out.append(c.unicode() == '(' || c.unicode() == ')' || c.unicode() == '\\' ? QByteArray("\\") + char(c.unicode())
                                                                                   : QByteArray(1, char(c.unicode())));
    return out;
}

// The text printed for a placed field. Some fields are composed from several columns or from part
// of one; the others print the column of the same name. An average of "9.50" prints alone, or as
// "9.50 (text)" when its wording is filled in.
QString ovValoare(const QJsonObject &rec, const QString &camp)
{
    const auto t = [&](const char16_t *k) { return rec.value(ovS(k)).toVariant().toString().trimmed(); };
    if (camp == ovS(u"nume"))
        return QString(t(u"nume") + u' ' + t(u"prenume")).trimmed();
    if (camp == ovS(u"cnp_cotor"))
        return t(u"cnp");
    if (camp == ovS(u"media_compusa"))
        return t(u"media_generala") + (t(u"media_litere").isEmpty() ? QString() : ovS(u" (") + t(u"media_litere") + u')');
    // The birth date is kept out of this branch because it has its own column and does not depend
    // on the issue date. Both "2024-07-05" and "05.07.2024" give "5", "iulie" and "2024"; when
    // neither format fits, the result is empty.
    if (camp.startsWith(ovS(u"data_")) && camp != ovS(u"data_nasterii")) {
        // The issue date's parts, from the stored day (ISO, or as a secretary typed it).
        QDate zi = QDate::fromString(t(u"data_eliberarii"), Qt::ISODate);
        if (!zi.isValid())
            zi = QDate::fromString(t(u"data_eliberarii"), ovS(u"dd.MM.yyyy"));
        if (!zi.isValid())
            return {};
        static const QStringList luni{ovS(u"ianuarie"), ovS(u"februarie"), ovS(u"martie"),    ovS(u"aprilie"),
                                      ovS(u"mai"),      ovS(u"iunie"),     ovS(u"iulie"),     ovS(u"august"),
                                      ovS(u"septembrie"), ovS(u"octombrie"), ovS(u"noiembrie"), ovS(u"decembrie")};
        if (camp == ovS(u"data_zi"))
            return QString::number(zi.day());
        // Months count from 1 and the list from 0, so month 7 reads entry 6.
        if (camp == ovS(u"data_luna_text"))
            return luni.at(zi.month() - 1);
        if (camp == ovS(u"data_an"))
            return QString::number(zi.year());
    }
    return rec.value(camp).toVariant().toString().trimmed();
}

// Fixed notation with two decimals and a dot, whatever the locale. PDF numbers allow no exponent,
// so the default format would not do for every value.
QByteArray ovNum(double v)
{
    return QByteArray::number(v, 'f', 2);
}

QByteArray ovPdf(const QJsonArray &campuri, const QJsonObject &rec, double ox, double oy, bool fundal, bool grid,
                 bool upper)
{
    // A4 landscape in points, 72 to the inch: 297 mm × 72 / 25.4 = 841.89. Layout positions and
    // offsets are in millimetres and are multiplied by mm on the way out.
    constexpr double W = 841.89, H = 595.28, mm = 72.0 / 25.4;
    QByteArray c;
    // Drawn first, because later drawing covers earlier drawing: the fill must lie under the grid
    // and the text. The frame sits 8 mm inside the page, hence 16 mm less in width and height.
    if (fundal) {
        c += "0.96 0.93 0.85 rg 0 0 " + ovNum(W) + " " + ovNum(H) + " re f\n";
        c += "0.55 0.45 0.25 RG 2 w " + ovNum(8 * mm) + " " + ovNum(8 * mm) + " " + ovNum(W - 16 * mm) + " "
            + ovNum(H - 16 * mm) + " re S\n";
    }
    if (grid) {
        c += "0.69 0.78 0.94 RG 0.4 w\n";
        // A line every 10 mm. The horizontal ones are measured down from the top edge, as the
        // field positions are, so a field at 50 mm falls on a grid line.
        for (int x = 0; x <= 297; x += 10)
            c += ovNum(x * mm) + " 0 m " + ovNum(x * mm) + " " + ovNum(H) + " l S\n";
        for (int y = 0; y <= 210; y += 10)
            c += "0 " + ovNum(H - y * mm) + " m " + ovNum(W) + " " + ovNum(H - y * mm) + " l S\n";
    }
    // Sets the fill colour back to black; text is painted with it and would otherwise take the
    // background's colour.
    c += "0 0 0 rg\n";
    for (const QJsonValue &v : campuri) {
        const QJsonObject camp = v.toObject();
        QString text = ovValoare(rec, camp.value(ovS(u"camp")).toString());
        // An empty value prints a dash, so its place on the page still shows.
        if (text.isEmpty())
            text = ovS(u"-");
        if (upper)
            text = text.toUpper();
        const double size = camp.value(ovS(u"size")).toDouble(11);
        const double x = (camp.value(ovS(u"xl")).toDouble() + ox) * mm;
        // PDF measures y up from the bottom and the layout down from the top, so the value is
        // subtracted from the page height. With yl 100 and no offset, y is 595.28 - 283.46 =
        // 311.82. A positive oy therefore moves the text down, and a positive ox moves it right.
        const double y = H - (camp.value(ovS(u"yl")).toDouble() + oy) * mm;
        const QByteArray font = camp.value(ovS(u"bold")).toInt() ? "/F2" : "/F1";
        c += "BT " + font + " " + ovNum(size) + " Tf " + ovNum(x) + " " + ovNum(y) + " Td (" + ovAscii(text) + ") Tj ET\n";
    }
    // Objects are numbered by their place in this list, starting at 1, and the references inside
    // them ("4 0 R", "5 0 R") rely on that order. Inserting or moving an entry means renumbering
    // the references. The stream length counts only the bytes of c, without the keywords around
    // it.
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + ovNum(W) + " " + ovNum(H)
            + "] /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(c.size()) + " >>\nstream\n" + c + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset must be taken before the object is appended, because the cross-reference
        // table points at the first byte of "N 0 obj".
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count includes entry 0, the head of the free list, so six objects give 7. An entry must
    // be exactly 20 bytes long: ten digits, then ten more characters with the space before the
    // newline among them. Removing that space would break readers that look entries up by
    // position.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype off : offsets)
        pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Registers the actions both kinds have, then the PDF script. The handlers outlive this call, so
// they capture kind by value; a reference would dangle once the caller's descriptor is gone.
void ovRegister(DemoServer &server, const OvKind &kind)
{
    const QString api = kind.api;
    // Puts the account check in front of the handler, so the actions registered through this
    // helper can use r.session freely. Anything registered directly with server.on has to call
    // ovRefuza itself.
    auto on = [&](const char16_t *action, std::function<Reply(Request &)> handler) {
        server.on(api, ovS(action), [handler](Request &r) {
            if (auto refuz = ovRefuza(r))
                return *refuz;
            return handler(r);
        });
    };
    const QString listKey = ovS(u"diplome"); // both scripts list under "diplome"

    on(u"lista", [kind, listKey](Request &r) {
        const int an = r.param(ovS(u"id_an_scolar")).toInt();
        const QString sesiune = r.param(ovS(u"sesiunea"));
        QJsonArray out;
        QStringList sesiuni;
        for (const QJsonValue &v : ovRecords(r, kind)) {
            const QJsonObject rec = v.toObject();
            if (rec.value(ovS(u"id_unit_sc")).toInt() != r.session->idUnitate || rec.value(ovS(u"id_an_scolar")).toInt() != an)
                continue;
            const QString s = rec.value(ovS(u"sesiunea")).toString();
            // Sessions are collected before the session filter is applied, so the reply names all
            // those of the unit's year, in order of first appearance, even when only one is
            // listed. An empty filter lists the whole year.
            if (!sesiuni.contains(s))
                sesiuni.append(s);
            if (sesiune.isEmpty() || s == sesiune)
                out.append(rec);
        }
        return Reply::ok(QJsonObject{{listKey, out}, {ovS(u"sesiuni"), QJsonArray::fromStringList(sesiuni)}});
    });

    on(u"campuri_diploma", [kind](Request &r) {
        const OvFound found = ovFind(r, kind, r.param(ovS(u"id")).toInt());
        if (found.refuz)
            return *found.refuz;
        const QJsonObject rec = ovRecords(r, kind).at(found.index).toObject();
        QJsonArray campuri;
        for (int fata = 1; fata <= 2; ++fata) {
            for (const QJsonValue &v : ovInstante(r, kind, fata)) {
                // The value is looked up under the column that stores it, not under the placed
                // field's name. Two fields may share a column: cnp and cnp_cotor both give cnp, so
                // the same column can come up twice.
                const QString camp = v.toObject().value(ovS(u"camp")).toString();
                const QString col = ovColoana(camp);
                const QString valoare = rec.value(col).toVariant().toString();
                QJsonObject element{{ovS(u"col"), col}, {ovS(u"valoare"), valoare},
                                    {ovS(u"eticheta"), v.toObject().value(ovS(u"eticheta"))},
                                    {ovS(u"gol"), valoare.trimmed().isEmpty()}};
                if (const QString grup = ovGrup(camp); !grup.isEmpty())
                    element.insert(ovS(u"grup"), grup);
                campuri.append(element);
            }
        }
        return Reply::ok(QJsonObject{{ovS(u"campuri"), campuri}});
    });

    on(u"update", [kind](Request &r) {
        const QJsonObject body = r.object();
        const OvFound found = ovFind(r, kind, ovIdOf(body.value(ovS(u"id"))));
        if (found.refuz)
            return *found.refuz;
        QJsonArray records = ovRecords(r, kind);
        QJsonObject rec = records.at(found.index).toObject();
        // Keys of the body become columns of the record, new ones included, and the values are
        // stored as text. The record's id and owner cannot be changed this way, and action belongs
        // to the request, not to the record. Columns that are not sent keep their value.
        for (auto it = body.begin(); it != body.end(); ++it)
            if (it.key() != ovS(u"id") && it.key() != ovS(u"id_unit_sc") && it.key() != ovS(u"action"))
                rec.insert(it.key(), it.value().toVariant().toString());
        records.replace(found.index, rec);
        ovSetRecords(r, kind, records);
        return Reply::ok();
    });

    on(u"sterge", [kind](Request &r) {
        const OvFound found = ovFind(r, kind, ovIdOf(r.object().value(ovS(u"id"))));
        if (found.refuz)
            return *found.refuz;
        QJsonArray records = ovRecords(r, kind);
        records.removeAt(found.index);
        ovSetRecords(r, kind, records);
        return Reply::ok();
    });

    on(u"template_get", [kind](Request &r) {
        const QJsonObject date = ovComune(r, kind, r.param(ovS(u"id_an_scolar")).toInt());
        // Certificates offer no key list: the client shows its own.
        const QStringList chei = kind.nume == ovS(u"diplome") ? ovCheiComune() : QStringList();
        return Reply::ok(QJsonObject{{ovS(u"date"), date}, {ovS(u"campuri"), QJsonArray::fromStringList(chei)}});
    });

    on(u"template_set", [kind](Request &r) {
        const QJsonObject body = r.object();
        if (!body.value(ovS(u"date")).isObject())
            return Reply::fail(ovS(u"Date lipsă."), 400);
        QJsonObject unit = ovUnit(r, kind);
        QJsonObject comune = unit.value(ovS(u"comune")).toObject();
        // Replaces the year's common data whole, so a key missing from the new object is gone;
        // other years are not touched. Records already created keep their values, since the data
        // is copied into them.
        comune.insert(QString::number(body.value(ovS(u"id_an_scolar")).toInt()), body.value(ovS(u"date")));
        unit.insert(ovS(u"comune"), comune);
        ovSetUnit(r, kind, unit);
        return Reply::ok();
    });

    on(u"layout_get", [kind](Request &r) {
        const int fata = r.param(ovS(u"fata")).toInt();
        if (fata != 1 && fata != 2)
            return Reply::fail(ovS(u"Fața trebuie să fie 1 sau 2."), 400);
        return Reply::ok(QJsonObject{{ovS(u"tipuri"), ovTipuri(r, fata)}, {ovS(u"instante"), ovInstante(r, kind, fata)}});
    });

    on(u"layout_save", [kind](Request &r) {
        const QJsonObject body = r.object();
        const int fata = body.value(ovS(u"fata")).toInt();
        // A missing face reads as 0 and is refused. The fields are stored as sent, and ovInstante
        // adds labels and types when they are read.
        if ((fata != 1 && fata != 2) || !body.value(ovS(u"campuri")).isArray())
            return Reply::fail(ovS(u"Așezare invalidă."), 400);
        QJsonObject unit = ovUnit(r, kind);
        QJsonObject layout = unit.value(ovS(u"layout")).toObject();
        layout.insert(QString::number(fata), body.value(ovS(u"campuri")));
        unit.insert(ovS(u"layout"), layout);
        ovSetUnit(r, kind, unit);
        return Reply::ok();
    });

    on(u"layout_reset", [kind](Request &r) {
        QJsonObject unit = ovUnit(r, kind);
        QJsonObject layout = unit.value(ovS(u"layout")).toObject();
        // Removing the entry, rather than saving an empty array, is what makes ovInstante return
        // to the defaults. The other face keeps its layout.
        layout.remove(QString::number(r.object().value(ovS(u"fata")).toInt()));
        unit.insert(ovS(u"layout"), layout);
        ovSetUnit(r, kind, unit);
        return Reply::ok();
    });

    on(u"calibrare_get", [kind](Request &r) {
        return Reply::ok(ovUnit(r, kind).value(ovS(u"calibrare")).toObject());
    });

    on(u"calibrare_set", [kind](Request &r) {
        const QJsonObject body = r.object();
        QJsonObject calibrare;
        // All four offsets must be numbers before anything is stored, so a refused request leaves
        // the previous calibration in place.
        for (const char16_t *k : {u"ox1", u"oy1", u"ox2", u"oy2"}) {
            if (!body.value(ovS(k)).isDouble())
                return Reply::fail(ovS(u"Calibrare invalidă."), 400);
            calibrare.insert(ovS(k), body.value(ovS(k)));
        }
        QJsonObject unit = ovUnit(r, kind);
        unit.insert(ovS(u"calibrare"), calibrare);
        ovSetUnit(r, kind, unit);
        return Reply::ok();
    });

    // Registered directly and under an empty action, so it runs the account check itself. The
    // offsets come from the query and not from the stored calibration; a missing one counts as 0.
    server.on(kind.pdf, QString(), [kind](Request &r) {
        if (auto refuz = ovRefuza(r))
            return *refuz;
        const OvFound found = ovFind(r, kind, r.query.queryItemValue(ovS(u"id")).toInt());
        // An unknown id is answered with an HTML page instead of the usual refusal; another unit's
        // document still gets the 403 built by ovFind.
        if (found.refuz && found.refuz->status == 404) {
            Reply pagina;
            pagina.status = 404;
            pagina.contentType = "text/html; charset=utf-8";
            pagina.body = "<html><body><h1>404 Not Found</h1></body></html>";
            return pagina;
        }
        if (found.refuz)
            return *found.refuz;
        // Only 2 selects the second face; a missing or different value prints the first.
        const int fata = r.query.queryItemValue(ovS(u"fata")).toInt() == 2 ? 2 : 1;
        const QJsonObject rec = ovRecords(r, kind).at(found.index).toObject();
        const auto flag = [&](const char16_t *k) { return r.query.queryItemValue(ovS(k)) == ovS(u"1"); };
        return Reply::bytes(ovPdf(ovInstante(r, kind, fata), rec, r.query.queryItemValue(ovS(u"ox")).toDouble(),
                                  r.query.queryItemValue(ovS(u"oy")).toDouble(), flag(u"bg"), flag(u"grid"),
                                  flag(u"upper")),
                            "application/pdf");
    });
}

// A new record of this unit, year and session, with the year's common data copied in.
QJsonObject ovNou(Request &r, const OvKind &kind, const QJsonObject &elev, int an, const QString &sesiune)
{
    QJsonObject rec = elev;
    const QJsonObject comune = ovComune(r, kind, an);
    // Common data fills only what the pupil's own data leaves blank. The keys set after this loop
    // come last on purpose of order: they replace any of the same name brought in by either
    // source.
    for (auto it = comune.begin(); it != comune.end(); ++it)
        if (rec.value(it.key()).toVariant().toString().trimmed().isEmpty())
            rec.insert(it.key(), it.value());
    // The id is worked out from the list in the store, so a caller adding several records has to
    // save each one before asking for the next.
    rec.insert(ovS(u"id"), r.store->nextId(ovDoc(kind), ovRecords(r, kind), ovS(u"id")));
    rec.insert(ovS(u"id_unit_sc"), r.session->idUnitate);
    rec.insert(ovS(u"id_an_scolar"), an);
    rec.insert(ovS(u"sesiunea"), sesiune);
    rec.insert(ovS(u"nume_prenume"), QString(elev.value(ovS(u"nume")).toString() + u' ' + elev.value(ovS(u"prenume")).toString()));
    rec.insert(ovS(u"nr_inregistrare"), QString());
    return rec;
}

bool ovListat(const Request &r, const OvKind &kind, const QString &cnp, int an, const QString &sesiune)
{
    for (const QJsonValue &v : ovRecords(r, kind)) {
        const QJsonObject rec = v.toObject();
        if (rec.value(ovS(u"id_unit_sc")).toInt() == r.session->idUnitate && rec.value(ovS(u"id_an_scolar")).toInt() == an
            && rec.value(ovS(u"cnp")).toString() == cnp
            && (sesiune.isNull() || rec.value(ovS(u"sesiunea")).toString() == sesiune))
            return true;
    }
    return false;
}

} // namespace

void registerDiplomeHandlers(DemoServer &server)
{
    const OvKind diplome{ovS(u"diplome"), scriptPath(u"diplome/diplome_api.php"), scriptPath(u"diplome/diplome_pdf.php")};
    const OvKind atestat{ovS(u"atestat"), scriptPath(u"atestat_profesional/atestat_profesional_api.php"),
                         scriptPath(u"atestat_profesional/atestat_profesional_pdf.php")};
    ovRegister(server, diplome);
    ovRegister(server, atestat);

    // The workbook is not read: any .xlsx (a zip) adds the demo pupils under its session.
    server.on(diplome.api, ovS(u"import"), [diplome](Request &r) {
        if (auto refuz = ovRefuza(r))
            return *refuz;
        const QJsonObject body = r.object();
        const QString sesiune = body.value(ovS(u"sesiunea")).toString().trimmed();
        const int an = body.value(ovS(u"id_an_scolar")).toInt();
        const QByteArray fisier = QByteArray::fromBase64(body.value(ovS(u"fisier_base64")).toString().toLatin1());
        if (sesiune.isEmpty() || an <= 0)
            return Reply::fail(ovS(u"Lipsesc anul școlar sau sesiunea."));
        // A zip archive begins with the letters "PK"; nothing past them is looked at.
        if (!fisier.startsWith("PK"))
            return Reply::fail(ovS(u"Fișierul nu este un registru .xlsx."));
        int inserati = 0;
        int duplicate = 0;
        QJsonArray records = ovRecords(r, diplome);
        for (const QJsonValue &v : ovData(r).value(ovS(u"elevi_import")).toArray()) {
            const QJsonObject elev = v.toObject();
            if (ovListat(r, diplome, elev.value(ovS(u"cnp")).toString(), an, sesiune)) {
                ++duplicate;
                continue;
            }
            records.append(ovNou(r, diplome, elev, an, sesiune));
            // Saved inside the loop because ovListat and ovNou read the store, not this local
            // list. A pupil who appears twice in the import data is therefore inserted once and
            // counted once as a duplicate, and the next id takes the record just added into
            // account.
            ovSetRecords(r, diplome, records);
            ++inserati;
        }
        return Reply::ok(QJsonObject{{ovS(u"inserati"), inserati}, {ovS(u"duplicate"), duplicate}, {ovS(u"sarite"), 0}});
    });

    server.on(atestat.api, ovS(u"cauta_elev"), [atestat](Request &r) {
        if (auto refuz = ovRefuza(r))
            return *refuz;
        const QString q = r.param(ovS(u"q")).trimmed().toLower();
        QJsonArray elevi;
        for (const QJsonValue &v : ovData(r).value(ovS(u"elevi_atestat")).toArray()) {
            const QJsonObject e = v.toObject();
            // Name and cnp are joined, so one query can match either of them, without regard to
            // case. An empty query is contained in every string and lists all the pupils.
            if ((e.value(ovS(u"nume_complet")).toString() + u' ' + e.value(ovS(u"cnp")).toString()).toLower().contains(q))
                elevi.append(e);
        }
        return Reply::ok(QJsonObject{{ovS(u"elevi"), elevi}});
    });

    server.on(atestat.api, ovS(u"adauga"), [atestat](Request &r) {
        if (auto refuz = ovRefuza(r))
            return *refuz;
        const QJsonObject body = r.object();
        const QString cnp = body.value(ovS(u"cnp")).toString();
        const int an = body.value(ovS(u"id_an_scolar")).toInt();
        // The null session makes this one certificate per pupil and year, whatever the session. It
        // runs before the pupil is looked up, so a pupil already listed gets the 409.
        if (ovListat(r, atestat, cnp, an, QString()))
            return Reply::fail(ovS(u"Elevul este deja pe lista atestatelor din acest an."), 409);
        for (const QJsonValue &v : ovData(r).value(ovS(u"elevi_atestat")).toArray()) {
            QJsonObject elev = v.toObject();
            if (elev.value(ovS(u"cnp")).toString() != cnp)
                continue;
            // The search name is not kept in the record; ovNou writes nume_prenume from the
            // separate name parts.
            elev.remove(ovS(u"nume_complet"));
            QJsonArray records = ovRecords(r, atestat);
            const QJsonObject rec = ovNou(r, atestat, elev, an, body.value(ovS(u"sesiunea")).toString());
            records.append(rec);
            ovSetRecords(r, atestat, records);
            return Reply::ok(rec);
        }
        return Reply::fail(ovS(u"Elevul nu a fost găsit în unitate."), 404);
    });

    server.on(atestat.api, ovS(u"template_apply"), [atestat](Request &r) {
        if (auto refuz = ovRefuza(r))
            return *refuz;
        const QJsonObject body = r.object();
        const int an = body.value(ovS(u"id_an_scolar")).toInt();
        const QString sesiune = body.value(ovS(u"sesiunea")).toString();
        const QJsonObject comune = ovComune(r, atestat, an);
        QJsonArray records = ovRecords(r, atestat);
        int randuri = 0;
        for (qsizetype i = 0; i < records.size(); ++i) {
            QJsonObject rec = records.at(i).toObject();
            // An empty session applies the data to the unit's whole year; otherwise only that
            // session's certificates are changed.
            if (rec.value(ovS(u"id_unit_sc")).toInt() != r.session->idUnitate || rec.value(ovS(u"id_an_scolar")).toInt() != an
                || (!sesiune.isEmpty() && rec.value(ovS(u"sesiunea")).toString() != sesiune))
                continue;
            // A blank common field leaves the certificate's own value.
            for (auto it = comune.begin(); it != comune.end(); ++it)
                if (!it.value().toVariant().toString().trimmed().isEmpty())
                    rec.insert(it.key(), it.value());
            records.replace(i, rec);
            // Counts the certificates matched, including those whose values were already the same.
            ++randuri;
        }
        ovSetRecords(r, atestat, records);
        return Reply::ok(QJsonObject{{ovS(u"randuri"), randuri}});
    });
}

} // namespace demo
