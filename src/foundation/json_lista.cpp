#include "foundation/json_lista.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstring>

namespace json {
namespace {

// Qt's parser refuses a document nested deeper than this; an element parsed alone sits
// lower than in the whole body, so its depth is checked against its place in the body.
constexpr int kAdancimeMaximaJson = 1024;

char laLista(const QByteArray &b, qsizetype i)
{
    return i < b.size() ? b.at(i) : '\0';
}

// The blanks Qt's parser skips.
qsizetype spatiuLista(const QByteArray &b, qsizetype i)
{
    while (i < b.size() && (b.at(i) == ' ' || b.at(i) == '\t' || b.at(i) == '\n' || b.at(i) == '\r'))
        ++i;
    return i;
}

// Past the closing quote of the string opening at `i`; -1 when it never closes. Most of a
// reply's bytes are in strings, so the quotes are found with memchr: one after an odd run of
// backslashes is escaped.
qsizetype sfarsitTextLista(const QByteArray &b, qsizetype i)
{
    const char *const inceput = b.constData();
    const char *const continut = inceput + i + 1;
    const char *const capat = inceput + b.size();
    for (const char *p = continut; p < capat;) {
        const char *ghilimele = static_cast<const char *>(std::memchr(p, '"', capat - p));
        if (!ghilimele)
            return -1;
        const char *r = ghilimele;
        while (r > continut && r[-1] == '\\')
            --r;
        if ((ghilimele - r) % 2 == 0)
            return ghilimele - inceput + 1;
        p = ghilimele + 1;
    }
    return -1;
}

// Past the value starting at `i`, strings skipped whole and containers by their brackets;
// -1 when it does not end or nests deeper than `adancimeMaxima`. Only its end is found: its
// parse says whether it is well formed.
qsizetype sfarsitValoareLista(const QByteArray &b, qsizetype i, int adancimeMaxima)
{
    const char c = laLista(b, i);
    if (c == '"')
        return sfarsitTextLista(b, i);
    if (c == '{' || c == '[') {
        int adancime = 0;
        while (i < b.size()) {
            const char x = b.at(i);
            if (x == '"') {
                i = sfarsitTextLista(b, i);
                if (i < 0)
                    return -1;
                continue;
            }
            if (x == '{' || x == '[') {
                if (++adancime > adancimeMaxima)
                    return -1;
            } else if ((x == '}' || x == ']') && --adancime == 0) {
                return i + 1;
            }
            ++i;
        }
        return -1;
    }
    const qsizetype inceput = i;
    while (i < b.size() && !std::strchr(",]} \t\r\n", b.at(i)))
        ++i;
    return i > inceput ? i : -1;
}

struct LocuriLista
{
    qsizetype deschidere = 0;   // the list's "["
    qsizetype inchidere = 0;    // its "]"
    QList<LocElement> elemente;
};

// The list at `cale` inside the object opening at `i` (its level in the body: `nivel`, the top
// object's 1); `*sfarsit` is then past the object's "}".
std::optional<LocuriLista> locuriInObiect(const QByteArray &b, qsizetype i, const QList<QByteArrayView> &cale,
                                          int nivel, qsizetype *sfarsit)
{
    if (laLista(b, i) != '{')
        return std::nullopt;
    i = spatiuLista(b, i + 1);
    std::optional<LocuriLista> gasit;
    const QByteArrayView cautata = cale.front();
    while (laLista(b, i) == '"') {
        const qsizetype sfarsitCheie = sfarsitTextLista(b, i);
        if (sfarsitCheie < 0)
            return std::nullopt;
        const QByteArrayView cheie(b.constData() + i + 1, sfarsitCheie - i - 2);
        // A key with escapes might name the list too.
        if (cheie.contains('\\'))
            return std::nullopt;
        i = spatiuLista(b, sfarsitCheie);
        if (laLista(b, i) != ':')
            return std::nullopt;
        i = spatiuLista(b, i + 1);
        if (cheie == cautata) {
            if (gasit)
                return std::nullopt;
            if (cale.size() > 1) {
                gasit = locuriInObiect(b, i, cale.mid(1), nivel + 1, &i);
                if (!gasit)
                    return std::nullopt;
            } else {
                if (laLista(b, i) != '[')
                    return std::nullopt;
                LocuriLista l;
                l.deschidere = i;
                i = spatiuLista(b, i + 1);
                if (laLista(b, i) != ']') {
                    while (true) {
                        // The list sits at `nivel + 1`, its elements' containers one below.
                        const qsizetype capat = sfarsitValoareLista(b, i, kAdancimeMaximaJson - nivel - 1);
                        if (capat < 0)
                            return std::nullopt;
                        l.elemente.append({i, capat});
                        i = spatiuLista(b, capat);
                        if (laLista(b, i) == ']')
                            break;
                        if (laLista(b, i) != ',')
                            return std::nullopt;
                        i = spatiuLista(b, i + 1);
                    }
                }
                l.inchidere = i;
                gasit = std::move(l);
                ++i;
            }
        } else {
            i = sfarsitValoareLista(b, i, kAdancimeMaximaJson);
            if (i < 0)
                return std::nullopt;
        }
        i = spatiuLista(b, i);
        if (laLista(b, i) == ',')
            i = spatiuLista(b, i + 1);
        else if (laLista(b, i) != '}')
            return std::nullopt;
    }
    if (laLista(b, i) != '}')
        return std::nullopt;
    *sfarsit = i + 1;
    return gasit;
}

} // namespace

std::optional<ListaSeparata> separaLista(const QByteArray &corp, const QList<QByteArrayView> &cale)
{
    if (cale.isEmpty())
        return std::nullopt;
    qsizetype sfarsit = 0;
    std::optional<LocuriLista> locuri = locuriInObiect(corp, spatiuLista(corp, 0), cale, 1, &sfarsit);
    if (!locuri)
        return std::nullopt;
    // What follows the object (blanks, or bytes the parser refuses) goes into the envelope.
    const QByteArray plic = corp.left(locuri->deschidere + 1) + corp.mid(locuri->inchidere);
    QJsonParseError eroare;
    const QJsonDocument doc = QJsonDocument::fromJson(plic, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return ListaSeparata{doc.object(), std::move(locuri->elemente)};
}

std::optional<QJsonObject> obiectLa(const QByteArray &corp, LocElement loc)
{
    const auto [inceput, sfarsit] = loc;
    if (inceput < 0 || sfarsit > corp.size() || inceput >= sfarsit || corp.at(inceput) != '{')
        return std::nullopt;
    QJsonParseError eroare;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(corp.constData() + inceput, sfarsit - inceput), &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace json
