#include "demo_server/demo_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace demo {

DemoStore::DemoStore()
{
    const QDir dir(QStringLiteral(":/demo"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString &file : files) {
        QFile in(dir.filePath(file));
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(in.readAll());
        m_documents.insert(file.chopped(5), doc.object());
    }
}

QJsonArray DemoStore::list(const QString &name, const QString &key) const
{
    return m_documents.value(name).value(key).toArray();
}

void DemoStore::setList(const QString &name, const QString &key, const QJsonArray &items)
{
    QJsonObject document = m_documents.value(name);
    document.insert(key, items);
    m_documents.insert(name, document);
}

qint64 idMaxim(const QJsonValue &where, const QString &key)
{
    qint64 maxim = 0;
    if (where.isArray()) {
        for (const QJsonValue &v : where.toArray())
            maxim = std::max(maxim, idMaxim(v, key));
    } else if (where.isObject()) {
        const QJsonObject o = where.toObject();
        // A record of the kind: what it nests is of other kinds.
        if (const auto it = o.constFind(key); it != o.constEnd())
            return it->isString() ? it->toString().toLongLong() : it->toInteger();
        for (const QJsonValue &v : o)
            if (v.isArray() || v.isObject())
                maxim = std::max(maxim, idMaxim(v, key));
    }
    return maxim;
}

QDate ziuaSeedului()
{
    return QDate(2026, 3, 10);
}

int inceputAnScolar(const QDate &zi)
{
    return zi.month() >= 9 ? zi.year() : zi.year() - 1;
}

namespace {

bool esteAn(qint64 n)
{
    return n >= 1900 && n <= 2200;
}

QString mutaAniiDinMesaj(const QString &text, int ani)
{
    static const QRegularExpression an(QStringLiteral(R"(\b(\d{4})([-/])(\d{4})\b)"));
    QString out;
    qsizetype dupa = 0;
    for (auto it = an.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(dupa, m.capturedStart() - dupa) + mutaText(m.captured(), ani);
        dupa = m.capturedEnd();
    }
    return out + text.mid(dupa);
}

} // namespace

namespace {

// `text` with its day passed through `muta` when the text is in whole a date
// ("yyyy-MM-dd" or "dd.MM.yyyy", either with a time after it); otherwise empty.
QString mutaZiua(const QString &text, const std::function<QDate(const QDate &)> &muta)
{
    if (text.size() < 10 || !text.at(0).isDigit())
        return {};
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})((?:[ T]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?)$)"));
    static const QRegularExpression ro(QStringLiteral(R"(^(\d{2})\.(\d{2})\.(\d{4})((?: \d{2}:\d{2}(?::\d{2})?)?)$)"));
    if (const auto m = iso.match(text); m.hasMatch()) {
        const QDate zi(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return zi.isValid() ? muta(zi).toString(QStringLiteral("yyyy-MM-dd")) + m.captured(4) : QString();
    }
    if (const auto m = ro.match(text); m.hasMatch()) {
        const QDate zi(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        return zi.isValid() ? muta(zi).toString(QStringLiteral("dd.MM.yyyy")) + m.captured(4) : QString();
    }
    return {};
}

// The day a text dates, when it is in whole a date (with or without a time).
QDate ziuaDin(const QJsonValue &v)
{
    QDate gasita;
    mutaZiua(v.toString(), [&gasita](const QDate &zi) { return gasita = zi; });
    return gasita;
}

// Every whole date held in `v`, at any depth, moved by `zile` days.
QJsonValue mutaZilele(const QJsonValue &v, qint64 zile)
{
    if (v.isString()) {
        const QString mutat = mutaZiua(v.toString(), [zile](const QDate &zi) { return zi.addDays(zile); });
        return mutat.isEmpty() ? v : QJsonValue(mutat);
    }
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &e : v.toArray())
            out.append(mutaZilele(e, zile));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out = v.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            *it = mutaZilele(*it, zile);
        return out;
    }
    return v;
}

} // namespace

QString mutaText(const QString &text, int ani)
{
    if (ani == 0 || text.size() < 9 || !text.at(0).isDigit())
        return text;
    if (const QString zi = mutaZiua(text, [ani](const QDate &d) { return d.addYears(ani); }); !zi.isEmpty())
        return zi;
    static const QRegularExpression an(QStringLiteral(R"(^(\d{4})([-/])(\d{4})$)"));
    if (const auto m = an.match(text); m.hasMatch()) {
        const int primul = m.captured(1).toInt();
        if (m.captured(3).toInt() != primul + 1)
            return text;
        return QString::number(primul + ani) + m.captured(2) + QString::number(primul + 1 + ani);
    }
    return text;
}

namespace {

// The whole store's text in one pass: a date, a date-time or a school year is a JSON string
// of its own (a quote never stands unescaped inside one); a year is a number or four digits
// under the key of a school, registry or graduation year, a contract's renewal or a report's
// period (other numbers under these keys, a year of study or an id, are far below); a birth
// date stays, as the personal code beside it; every other text is copied as it stands.
QByteArray mutaJson(const QByteArray &json, int ani)
{
    static const QRegularExpression candidat(QStringLiteral(
        R"__("(an|an_scolar|anul|anull|an_de_deschis|promotia|an_regenerare|perioada_referinta_an)":("?)(\d{4})\2(?=[,}\]])|"avertisment":"((?:[^"\\]|\\.)*)"|"(\d[\d./: T-]{8,25})"|"data_nasterii?":"[^"]*")__"));
    const QString text = QString::fromUtf8(json);
    QString out;
    out.reserve(text.size());
    qsizetype dupa = 0;
    for (auto it = candidat.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString inlocuit;
        if (m.capturedLength(3) > 0 && esteAn(m.captured(3).toInt()))
            inlocuit = QLatin1Char('"') + m.captured(1) + QStringLiteral("\":") + m.captured(2)
                + QString::number(m.captured(3).toInt() + ani) + m.captured(2);
        else if (m.capturedStart(4) >= 0)
            inlocuit = QStringLiteral("\"avertisment\":\"") + mutaAniiDinMesaj(m.captured(4), ani) + QLatin1Char('"');
        else if (m.capturedLength(5) > 0)
            inlocuit = QLatin1Char('"') + mutaText(m.captured(5), ani) + QLatin1Char('"');
        else
            continue;   // a birth date: the personal code holds it, so it stays
        out += QStringView(text).mid(dupa, m.capturedStart() - dupa);
        out += inlocuit;
        dupa = m.capturedEnd();
    }
    out += QStringView(text).mid(dupa);
    return out.toUtf8();
}

} // namespace

QJsonValue mutaDatele(const QJsonValue &value, int ani)
{
    if (ani == 0)
        return value;
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QJsonDocument::fromJson(mutaJson(json, ani)).array().first();
}

bool scrisInAnulUrmator(const QString &document)
{
    static const QSet<QString> documente{QStringLiteral("cadre_catalog"), QStringLiteral("cadre_diriginte"), QStringLiteral("rapoarte_catalog"),
                                         QStringLiteral("cataloage"),     QStringLiteral("cantina"),         QStringLiteral("cantina_stoc"),
                                         QStringLiteral("cantina_meniu"), QStringLiteral("biblioteca")};
    return documente.contains(document);
}

namespace {

// The lists of records that tell what already happened, and the key of the day that dates
// each: a document's lists move together, so that a payment never comes before its invoice.
// A "*" steps through every member of a map (the library's units).
struct ListaTrecuta
{
    const char *document;
    const char *cale;
    const char *cheieData;
};
constexpr ListaTrecuta kListeTrecute[] = {
    {"cadre_catalog", "absente", "data"},
    {"cadre_catalog", "note", "data"},
    {"cadre_catalog", "observatii", "creat_la"},
    {"cantina", "facturi", "data_factura"},
    {"cantina", "incasari", "data"},
    {"cantina", "plati", "data"},
    {"cantina_stoc", "intrari", "data"},
    {"cantina_stoc", "productii", "data"},
    {"biblioteca", "unitati/*/imprumuturi", "data_imprumut"},
    {"condica", "inregistrari", "data"},
    {"condica", "motivari", "adaugat_la"},
    {"invoiri", "jurnal", "operat_la"},
    {"pontaj", "nesemnate", "data"},
    {"chestionare", "trimiteri", "creat_la"},
    {"contracte", "contracte", "data_inregistrare"},
    {"contracte_documente", "documente", "created_at"},
    {"adrese_pv", "adrese", "data_adresa"},
    {"adrese_pv", "procese_verbale", "data_pv"},
};

// Calls `f` on every list the path names inside `v`, writing back what it returns.
QJsonValue peListe(const QJsonValue &v, QStringList cale, const std::function<QJsonArray(const QJsonArray &)> &f)
{
    if (cale.isEmpty())
        return v.isArray() ? QJsonValue(f(v.toArray())) : v;
    if (!v.isObject())
        return v;
    QJsonObject o = v.toObject();
    const QString pas = cale.takeFirst();
    if (pas == QLatin1String("*")) {
        for (auto it = o.begin(); it != o.end(); ++it)
            *it = peListe(*it, cale, f);
    } else if (o.contains(pas)) {
        o.insert(pas, peListe(o.value(pas), cale, f));
    }
    return o;
}

// The newest day of the school year beginning in `anScolar` among `records`.
QDate ceaMaiNoua(const QJsonArray &records, const QString &cheie, int anScolar)
{
    QDate maxim;
    for (const QJsonValue &r : records) {
        const QDate zi = ziuaDin(r.toObject().value(cheie));
        if (zi.isValid() && inceputAnScolar(zi) == anScolar && (!maxim.isValid() || zi > maxim))
            maxim = zi;
    }
    return maxim;
}

// `records` with those of the school year moved by `zile`, and left out when this takes them
// before its first day.
QJsonArray mutaInAn(const QJsonArray &records, const QString &cheie, int anScolar, qint64 zile)
{
    if (zile == 0)
        return records;
    const QDate primaZi(anScolar, 9, 1);
    QJsonArray out;
    for (const QJsonValue &r : records) {
        const QDate zi = ziuaDin(r.toObject().value(cheie));
        if (!zi.isValid() || inceputAnScolar(zi) != anScolar) {
            out.append(r);
            continue;
        }
        if (zi.addDays(zile) >= primaZi)
            out.append(mutaZilele(r, zile));
    }
    return out;
}

// The whole weeks, as days back, that bring `noua` to `azi` or before.
qint64 zileInapoi(const QDate &noua, const QDate &azi)
{
    if (!noua.isValid() || noua <= azi)
        return 0;
    return -7 * ((azi.daysTo(noua) + 6) / 7);
}

} // namespace

QJsonArray DemoStore::panaAzi(const QJsonArray &records, const QString &cheieData) const
{
    if (!m_ziuaMutarii)
        return records;
    const int an = inceputAnScolar(*m_ziuaMutarii);
    return mutaInAn(records, cheieData, an, zileInapoi(ceaMaiNoua(records, cheieData, an), *m_ziuaMutarii));
}

int DemoStore::aduceInAnulScolar(const QDate &azi)
{
    const int ani = inceputAnScolar(azi) - inceputAnScolar(ziuaSeedului()) - m_aniMutati;
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
        // Written a school year later than the seed's, these move one year less, once.
        const int aniDocument = ani - (!m_mutat && scrisInAnulUrmator(it.key()) ? 1 : 0);
        if (aniDocument != 0)
            *it = QJsonDocument::fromJson(mutaJson(QJsonDocument(*it).toJson(QJsonDocument::Compact), aniDocument)).object();
    }
    m_mutat = true;
    m_aniMutati += ani;
    m_ziuaMutarii = azi;

    // The seed is written as on its own day; today may come earlier in the school year.
    const int an = inceputAnScolar(azi);
    QHash<QString, QDate> ceaMaiNouaPe;
    for (const ListaTrecuta &l : kListeTrecute) {
        const QString cheie = QLatin1String(l.cheieData);
        QDate &maxim = ceaMaiNouaPe[QLatin1String(l.document)];
        peListe(m_documents.value(QLatin1String(l.document)), QString::fromLatin1(l.cale).split(QLatin1Char('/')),
                [&](const QJsonArray &records) {
                    const QDate zi = ceaMaiNoua(records, cheie, an);
                    if (zi.isValid() && (!maxim.isValid() || zi > maxim))
                        maxim = zi;
                    return records;
                });
    }
    for (const ListaTrecuta &l : kListeTrecute) {
        const QString document = QLatin1String(l.document);
        const qint64 zile = zileInapoi(ceaMaiNouaPe.value(document), azi);
        if (zile == 0)
            continue;
        const QString cheie = QLatin1String(l.cheieData);
        m_documents.insert(document, peListe(m_documents.value(document), QString::fromLatin1(l.cale).split(QLatin1Char('/')),
                                             [&](const QJsonArray &records) { return mutaInAn(records, cheie, an, zile); })
                                         .toObject());
    }
    return m_aniMutati;
}

int DemoStore::nextId(const QString &kind, qint64 held, int first)
{
    // The kind's last id is kept too, so that a deleted record's id is not given again.
    int &last = m_counters[kind];
    last = int(std::max<qint64>({qint64(last) + 1, held + 1, first}));
    return last;
}

} // namespace demo
