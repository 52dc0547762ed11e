#include "demo_server/demo_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>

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

QString mutaText(const QString &text, int ani)
{
    if (ani == 0 || text.size() < 9 || !text.at(0).isDigit())
        return text;
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})((?:[ T]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?)$)"));
    static const QRegularExpression ro(QStringLiteral(R"(^(\d{2})\.(\d{2})\.(\d{4})((?: \d{2}:\d{2}(?::\d{2})?)?)$)"));
    static const QRegularExpression an(QStringLiteral(R"(^(\d{4})([-/])(\d{4})$)"));
    if (const auto m = iso.match(text); m.hasMatch()) {
        const QDate zi(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return zi.isValid() ? zi.addYears(ani).toString(QStringLiteral("yyyy-MM-dd")) + m.captured(4) : text;
    }
    if (const auto m = ro.match(text); m.hasMatch()) {
        const QDate zi(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        return zi.isValid() ? zi.addYears(ani).toString(QStringLiteral("dd.MM.yyyy")) + m.captured(4) : text;
    }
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
                                         QStringLiteral("cantina_meniu")};
    return documente.contains(document);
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
