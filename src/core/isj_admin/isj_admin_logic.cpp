/*
 * Turns account, pupil and module records held as JSON into what an administration screen shows
 * and sends: filtered lists, counts, messages, request bodies and an Excel annex. Account records
 * are parsed once into ContIsj by citesteConturi, and vizibile, numara and subsol then work on
 * those parsed rows, while the edit form passes through verifica before corpFormular builds its
 * body. The annex goes from anexa2 (bytes) through dosarAnexa (folder) and scrieAnexa (file) to
 * mesajAnexa (message). The functions keep no state between calls apart from constant tables and
 * compiled patterns. The order of drepturi() is shared knowledge: the drept array of ContIsj and
 * the per-right counters are indexed by it.
 */
#include "core/isj_admin/isj_admin_logic.h"

#include "foundation/api_errors.h"
#include "foundation/json_camp.h"
#include "foundation/json_util.h"
#include "platform/docs/xlsx_writer.h"
#include "platform/system/app_error.h"
#include "platform/system/downloads_file.h"
#include "platform/system/folder_in_words.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace isj_admin {

// Reads a count leniently: a non-number goes through its text form, so "12" gives 12, while "12.5"
// or "abc" fails toInt and gives 0.
int _i(const QJsonValue &v)
{
    if (v.isDouble())
        return json::strictInt(v, 0);
    bool ok = false;
    const int n = json::textForm(v).toInt(&ok);
    return ok ? n : 0;
}

QString mesaj(const std::exception_ptr &e)
{
    return faraExceptie(mesajEroare(e));
}

// ---- accounts

const QList<Drept> &drepturi()
{
    // The position in this list is the index into ContIsj::drept and NumaratoriConturi::peDrept.
    // Reordering or extending it means changing citesteCont and the access test in vizibile too,
    // since both spell out indices 0 to 2.
    static const QList<Drept> lista{{u"mru"_s, u"MRU"_s, u"Serviciul MRU"_s},
                                    {u"curriculum"_s, u"Curriculum"_s, u"Curriculum"_s},
                                    {u"conta"_s, u"Contabilitate"_s, u"Contabilitate"_s}};
    return lista;
}

// A key that is not one of the rights falls through to "Valid", so the validity switch needs no
// entry in drepturi().
QString etichetaComutator(const QString &cheie)
{
    for (const Drept &d : drepturi())
        if (d.cheie == cheie)
            return d.eticheta;
    return u"Valid"_s;
}

namespace {

// Only the number 1 and the text "1" have "1" as their text form.
bool pornitIsj(const QJsonValueConstRef v)
{
    if (v.isDouble())
        return v.toDouble() == 1.0;
    return v.isString() && v.toString() == u"1";
}

// A number is read as its text form would be: whole and within an int, else none.
int idIsj(const QJsonValue &v)
{
    if (v.isDouble()) {
        // The range is tested before the cast because converting a double outside int's range is
        // undefined in C++. 7.0 gives 7; 7.5 fails the floor test and gives 0, as does a value
        // beyond int.
        const double d = v.toDouble();
        return std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()
            ? int(d)
            : 0;
    }
    bool ok = false;
    const int n = json::textForm(v).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// A missing key counts as off, the same as a value other than 1.
bool pornit(const QJsonObject &cont, const QString &cheie)
{
    const auto it = cont.constFind(cheie);
    return it != cont.constEnd() && pornitIsj(*it);
}

bool esteAdmin(const QJsonObject &cont)
{
    return pornit(cont, u"este_admin"_s);
}

int idCont(const QJsonObject &cont)
{
    return idIsj(cont.value(u"id_users2"_s));
}

// Trimming the joined text removes the separator when one of the two names is empty, so a lone
// surname has no trailing space.
QString numeComplet(const QJsonObject &cont)
{
    return QString(json::text(cont, u"numele") + u' ' + json::text(cont, u"prenumele")).trimmed();
}

ContIsj citesteCont(const QJsonObject &cont)
{
    // A list of accounts reads ten keys a row: each is found once and a text read in place.
    const auto end = cont.constEnd();
    const auto text = [&](QLatin1StringView cheie) { return json::textCamp(cont, cheie); };
    const auto bifa = [&](QLatin1StringView cheie) {
        const auto it = cont.constFind(cheie);
        return it != end && pornitIsj(*it);
    };
    ContIsj c;
    // The whole record is kept beside the parsed fields, so that keys not parsed here remain
    // available, for instance to corpComutare, which needs the raw values.
    c.obiect = cont;
    const auto id = cont.constFind("id_users2"_L1);
    c.id = id == end ? 0 : idIsj(QJsonValue(*id));
    c.valid = bifa("valid"_L1);
    c.admin = bifa("este_admin"_L1);
    // These three indices must follow the order of drepturi(), because numara and subsol pair them
    // with its labels by position.
    c.drept[0] = bifa("mru"_L1);
    c.drept[1] = bifa("curriculum"_L1);
    c.drept[2] = bifa("conta"_L1);
    c.utilizator = text("userul2"_L1);
    c.nume = QString(text("numele"_L1) + u' ' + text("prenumele"_L1)).trimmed();
    // E-mail comes first, then phone, and the dot separator is added only when something already
    // precedes it. A blank e-mail with phone "0123" therefore gives just "0123".
    for (const QLatin1StringView k : {"email"_L1, "telefon"_L1}) {
        const QString t = text(k).trimmed();
        if (t.isEmpty())
            continue;
        if (!c.contact.isEmpty())
            c.contact += u" · "_s;
        c.contact += t;
    }
    return c;
}

QList<ContIsj> citesteConturi(const QList<QJsonObject> &conturi)
{
    QList<ContIsj> out;
    out.reserve(conturi.size());
    for (const QJsonObject &c : conturi)
        out.append(citesteCont(c));
    return out;
}

// Keeps the input order and applies the access or validity filter before the text search. An
// account must pass both.
QList<ContIsj> vizibile(const QList<ContIsj> &conturi, const QString &cautare, Filtru filtru)
{
    const QString q = cautare.trimmed().toLower();
    QList<ContIsj> out;
    out.reserve(conturi.size());
    for (const ContIsj &c : conturi) {
        // One right out of three is enough to count as having access; validity plays no part here,
        // so an invalid account with a right is still listed.
        if (filtru == Filtru::cuAcces && !(c.drept[0] || c.drept[1] || c.drept[2]))
            continue;
        if (filtru == Filtru::invalide && c.valid)
            continue;
        // User name and full name are searched as one text, so a query may run across the space
        // between them. The query is one phrase, not separate words: "ana pop" does not find "pop
        // ana".
        if (!q.isEmpty() && !QString(c.utilizator + u' ' + c.nume).toLower().contains(q))
            continue;
        out.append(c);
    }
    return out;
}

// Invalid accounts enter the total only. With three accounts, one of them invalid but holding the
// first right, toate is 3, valide is 2 and that right is not counted for the invalid one.
NumaratoriConturi numara(const QList<ContIsj> &toate)
{
    NumaratoriConturi n;
    n.toate = toate.size();
    // Sized from drepturi() so that every right has a counter, even at zero; the loop below uses
    // this size to index ContIsj::drept, which must be at least as long.
    n.peDrept.fill(0, drepturi().size());
    for (const ContIsj &c : toate) {
        if (!c.valid)
            continue;
        ++n.valide;
        for (qsizetype i = 0; i < n.peDrept.size(); ++i)
            n.peDrept[i] += c.drept[i];
    }
    return n;
}

QString subsol(qsizetype vizibile, const NumaratoriConturi &numaratori)
{
    QString text = QString::number(vizibile) + u" din "_s + QString::number(numaratori.toate)
                   + u" conturi · valide: "_s + QString::number(numaratori.valide);
    // value(i) yields 0 past the end, so counters that numara never filled still give a complete
    // footer.
    for (qsizetype i = 0; i < drepturi().size(); ++i)
        text += u" · "_s + drepturi().at(i).eticheta + u": "_s + QString::number(numaratori.peDrept.value(i));
    return text;
}

namespace {

bool emailCorect(const QString &e)
{
    static const QRegularExpression alb(u"\\s"_s);
    if (e.contains(alb) || e.count(u'@') != 1)
        return false;
    const qsizetype at = e.indexOf(u'@');
    if (at < 1)
        return false;
    const QString domeniu = e.mid(at + 1);
    // Looks for a dot strictly inside the domain, with at least one character on either side.
    // "b.ro" has one at index 1 and passes; ".ro" and "ro." do not, because the first and last
    // positions are never examined.
    for (qsizetype i = 1; i + 1 < domeniu.size(); ++i)
        if (domeniu.at(i) == u'.')
            return true;
    return false;
}

} // namespace

// Returns the message of the first rule broken, in the order of the checks, or none when the form
// may be sent.
std::optional<QString> verifica(const Formular &f)
{
    static const QRegularExpression alb(u"\\s"_s);
    const QString user = f.utilizator.trimmed();
    if (user.isEmpty() || user.contains(alb))
        return u"Scrieți numele de utilizator, fără spații."_s;
    if (f.nou && (f.nume.trimmed().isEmpty() || f.prenume.trimmed().isEmpty()))
        return u"Completați numele și prenumele."_s;
    const QString email = f.email.trimmed();
    if (!email.isEmpty() && !emailCorect(email))
        return u"Adresa de e-mail nu este corectă."_s;
    // A new account must have a password; on an existing one an empty field skips the length rule
    // and means the password is not being changed, as mesajFormular also assumes. The text is not
    // trimmed, so spaces count towards the six.
    if ((f.nou || !f.parola.isEmpty()) && f.parola.size() < 6)
        return u"Parola trebuie să aibă cel puțin 6 caractere."_s;
    // Checked even when the password is empty, so filling in only the confirmation is refused.
    if (f.parola != f.confirmare)
        return u"Cele două parole nu coincid."_s;
    return std::nullopt;
}

QJsonObject corpFormular(const Formular &f)
{
    // Id 0 stands for a new account. Text fields are trimmed as verifica trimmed them, but the
    // password goes exactly as typed, and switches travel as 1 or 0, the form pornit reads back.
    return QJsonObject{{u"id_users2"_s, f.nou ? 0 : idCont(f.cont)},
                       {u"userul2"_s, f.utilizator.trimmed()},
                       {u"numele"_s, f.nume.trimmed()},
                       {u"prenumele"_s, f.prenume.trimmed()},
                       {u"telefon"_s, f.telefon.trimmed()},
                       {u"email"_s, f.email.trimmed()},
                       {u"parola"_s, f.parola},
                       {u"valid"_s, f.valid ? 1 : 0},
                       {u"mru"_s, f.mru ? 1 : 0},
                       {u"curriculum"_s, f.curriculum ? 1 : 0},
                       {u"conta"_s, f.conta ? 1 : 0}};
}

QString mesajFormular(const Formular &f)
{
    const QString user = f.utilizator.trimmed();
    if (f.nou)
        return u"Contul „"_s + user + u"” a fost creat. Comunicați persoanei utilizatorul și parola."_s;
    return u"Contul „"_s + user + u"” a fost salvat"_s + (f.parola.isEmpty() ? QString() : u", cu parola nouă"_s)
           + u"."_s;
}

// Builds a full account body in which only one switch differs from the stored record, so the other
// fields are sent back with their current values.
QJsonObject corpComutare(const QJsonObject &cont, const QString &cheie, bool valoare)
{
    QJsonObject corp;
    for (const QString &k : {u"id_users2"_s, u"userul2"_s, u"numele"_s, u"prenumele"_s, u"telefon"_s, u"email"_s,
                             u"valid"_s, u"mru"_s, u"curriculum"_s, u"conta"_s}) {
        const QJsonValue v = cont.value(k);
        // Inserting an undefined value into a QJsonObject removes the key, so a missing field is
        // turned into null to keep it in the body.
        corp.insert(k, v.isUndefined() ? QJsonValue(QJsonValue::Null) : v);
    }
    // Must come after the copying loop, which would otherwise put the old value back over the new
    // one. The empty password matches what the form sends when the password is left alone.
    corp.insert(cheie, valoare ? 1 : 0);
    corp.insert(u"parola"_s, QString());
    return corp;
}

QString mesajComutare(const QJsonObject &cont, const QString &cheie, bool valoare)
{
    return json::text(cont, u"userul2") + u": „"_s + etichetaComutator(cheie) + u"” "_s
           + (valoare ? u"bifat"_s : u"debifat"_s) + u" — salvat."_s;
}

QString intrebareInvalid(const QJsonObject &cont)
{
    return u"Contul „"_s + json::text(cont, u"userul2")
           + u"” nu se va mai putea loga nici în VERIDAN3, nici în aplicațiile Calvero ale inspectoratului. Contul nu "
             "se șterge: îl puteți face valid oricând."_s;
}

// ---- support-allowance lists

bool blocatComplet(const QJsonObject &r)
{
    const int copii = _i(r.value(u"copii"_s));
    // At least one child is required; without that, an empty list would count as fully blocked
    // because 0 equals 0.
    return copii >= 1 && _i(r.value(u"blocati"_s)) == copii;
}

QJsonArray cautaElevi(const QJsonArray &elevi, const QString &cautare)
{
    const QString q = cautare.trimmed().toLower();
    if (q.isEmpty())
        return elevi;
    QJsonArray out;
    for (const QJsonValue &v : elevi) {
        const QJsonObject e = v.toObject();
        // The four fields are joined with spaces in this order, so "pop ana" finds surname Pop
        // with first name Ana. Matching rows are returned whole and in their original order.
        const QString tot = QStringList{json::text(e, u"nume"), json::text(e, u"prenume"), json::text(e, u"cnp"),
                                        json::text(e, u"clasa")}
                                .join(u' ')
                                .toLower();
        if (tot.contains(q))
            out.append(v);
    }
    return out;
}

QString dataAbandon(const QJsonValue &v)
{
    const QString t = json::textForm(v);
    if (t.size() < 10)
        return {};
    // Cuts by position from a year-month-day text: "2024-03-15" becomes "15.03.2024", and a time
    // after the tenth character is ignored.
    return t.mid(8, 2) + u'.' + t.mid(5, 2) + u'.' + t.left(4);
}

// The order is the column order of the sheet: anexa2 writes heading c in column c and fills the
// same thirteen columns by fixed index.
QStringList capeteAnexa()
{
    return {u"Nr. crt"_s,
            u"Numele copilului"_s,
            u"Prenumele copilului"_s,
            u"CNP-ul copilului"_s,
            u"Numele titularului dreptului"_s,
            u"Prenumele titularului dreptului"_s,
            u"CNP-ul titularului dreptului"_s,
            u"Unitatea de invatamant la care este inscris copilul"_s,
            u"Anul de studii"_s,
            u"Luna de raportare"_s,
            u"Numar total absente inregistrate in luna de raportare"_s,
            u"Numar absente nemotivate inregistrate in luna de raportare"_s,
            u"Data abandonarii frecventarii cursurilor"_s};
}

namespace {

// A whole number as the annex counts it: 0 for anything else.
qint64 intregAnexa(const QJsonValue &v)
{
    bool ok = false;
    const qint64 n = json::textForm(v).toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

QByteArray anexa2(const QJsonArray &elevi)
{
    platform::XlsxWriter w;
    platform::XlsxSheet foaie = w.addSheet(u"ANEXA 2"_s);
    foaie.writeText(0, 0, u"ANEXA Nr. 2"_s);
    foaie.writeText(1, 0, QString());
    const QStringList capete = capeteAnexa();
    for (int c = 0; c < capete.size(); ++c)
        foaie.writeText(2, c, capete.at(c));
    // Keys for columns 1 to 9, in heading order; column 0 holds the running number and columns 10
    // to 12 are written separately below.
    static const QStringList texte{u"nume"_s,    u"prenume"_s,  u"cnp"_s,       u"nume_t"_s,   u"prenume_t"_s,
                                   u"cnp_t"_s,   u"unitate"_s,  u"an_studii"_s, u"luna_text"_s};
    int rand = 3;
    for (const QJsonValue &v : elevi) {
        const QJsonObject e = v.toObject();
        // Data starts at row index 3, below the title, an empty row and the headings, so rand - 2
        // numbers the first pupil 1.
        foaie.writeInteger(rand, 0, rand - 2);
        for (int c = 0; c < texte.size(); ++c)
            foaie.writeText(rand, c + 1, json::text(e, texte.at(c)));
        foaie.writeInteger(rand, 10, intregAnexa(e.value(u"total"_s)));
        foaie.writeInteger(rand, 11, intregAnexa(e.value(u"nemotivate"_s)));
        foaie.writeText(rand, 12, dataAbandon(e.value(u"data_abandon"_s)));
        ++rand;
    }
    QByteArray octeti = w.toBytes();
    // Empty bytes mean the workbook could not be built; throwing here keeps an empty file from
    // being saved as the annex.
    if (octeti.isEmpty())
        throw AppError(u"Fișierul Excel nu s-a putut crea."_s);
    return octeti;
}

QString numeFisierAnexa(const QJsonObject &luna)
{
    static const QRegularExpression interzise(u"[\\\\/:*?\"<>|\\x00-\\x1f]"_s);
    // Takes its text by value because replace works in place. Path separators and other characters
    // that Windows forbids become underscores, so a month named "Mai/Iunie" cannot point into a
    // subfolder.
    const auto curata = [](QString t) -> QString { return t.replace(interzise, u"_"_s); };
    return u"ANEXA_2_"_s + curata(json::text(luna, u"denumire")) + u'_' + curata(json::text(luna, u"anul"))
           + u".xlsx"_s;
}

namespace {

bool poateScrie(const QString &dosar)
{
    if (dosar.isEmpty() || !QDir(dosar).exists())
        return false;
    // Writability is tested by really creating a small file, since an existing folder may still
    // refuse writes. The current time in milliseconds makes the probe's name distinct.
    QFile proba(QDir(dosar).filePath(u".isj_"_s + QString::number(QDateTime::currentMSecsSinceEpoch())));
    const bool ok = proba.open(QIODevice::NewOnly) && proba.write("x") == 1;
    proba.close();
    // remove() stands first so that it runs even when the write failed; with the operands swapped,
    // a failed write would leave the probe behind. A probe that cannot be removed also makes the
    // folder unusable.
    return proba.remove() && ok;
}

} // namespace

// The downloads folder wins when it accepts the probe file; otherwise the temporary one is
// returned as given, and scrieAnexa creates it if needed.
QString dosarAnexa(const QString &descarcari, const QString &temporar)
{
    return poateScrie(descarcari) ? QDir::cleanPath(descarcari) : temporar;
}

QString scrieAnexa(const QString &dosar, const QString &numeFisier, const QByteArray &octeti)
{
    QDir().mkpath(dosar);
    const QString cale = QDir(dosar).filePath(numeFisier);
    platform::saveToFile(cale, octeti);
    return cale;
}

QString mesajAnexa(const QString &caleFisier, int copii)
{
    return platform::savedInFolderMessage(caleFisier, u"ANEXA 2 salvată"_s) + u" ("_s + QString::number(copii)
           + u" copii)."_s;
}

QString textLuna(const QJsonObject &luna)
{
    return json::text(luna, u"denumire") + u' ' + json::text(luna, u"anul");
}

QString intrebareLuna(const QJsonObject &luna, bool blocheaza)
{
    return textLuna(luna) + u": "_s
           + (blocheaza ? u"școlile nu mai pot modifica absențele."_s : u"școlile pot din nou corecta absențele."_s);
}

// ---- allowance modules

bool modulBlocat(const QJsonObject &intrare)
{
    const QJsonValue v = intrare.value(u"blocat"_s);
    // Only the boolean true counts as blocked. A number 1 or a text "1" does not, unlike the
    // account switches read by pornit.
    return v.isBool() && v.toBool();
}

QJsonObject corpModulNou(int idAn, int idModul)
{
    // Id 0 is sent as for a new account in corpFormular, and the module starts out open.
    return QJsonObject{{u"id"_s, 0}, {u"anull"_s, idAn}, {u"semestrul"_s, idModul}, {u"blocat"_s, false}};
}

QJsonObject corpComutareModul(const QJsonObject &intrare, bool blocat)
{
    // The identifying values are passed on with their original JSON type, and only the blocked
    // state is replaced. A key missing from the entry is left out of the body, whereas
    // corpComutare sends null.
    return QJsonObject{{u"id"_s, intrare.value(u"id"_s)},
                       {u"anull"_s, intrare.value(u"anull"_s)},
                       {u"semestrul"_s, intrare.value(u"semestrul"_s)},
                       {u"blocat"_s, blocat}};
}

QString mesajComutareModul(const QJsonObject &intrare, bool blocat)
{
    return u"Modulul "_s + json::text(intrare, u"modul") + u" ("_s + json::text(intrare, u"an_scolar")
           + (blocat ? u") e blocat."_s : u") e deschis."_s);
}

QString textStergereModul(const QJsonObject &intrare)
{
    return json::text(intrare, u"an_scolar") + u", modulul "_s + json::text(intrare, u"modul") + u"."_s;
}

} // namespace isj_admin
