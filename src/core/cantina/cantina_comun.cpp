#include "core/cantina/cantina_comun.h"

#include "core/ceas.h"
#include "core/json_util.h"
#include "platform/system/downloads_file.h"

using namespace Qt::StringLiterals;

namespace cantina {

QString _iso(const QDate &date)
{
    return u"%1-%2-%3"_s.arg(date.year(), 4, 10, QChar(u'0'))
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

QString _azi()
{
    return _iso(ceas::azi());
}

QString _primaZiLuna()
{
    const QDate azi = ceas::azi();
    return _iso(QDate(azi.year(), azi.month(), 1));
}

LimiteData limiteDate()
{
    return LimiteData(QDate(2020, 1, 1), QDate(2100, 1, 1));
}

QDate dataIso(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.size() < 10)
        return {};
    if (t.size() > 10 && t[10] != u'T' && t[10] != u' ')
        return {};
    // "yyyy-MM-dd" read by hand: setting the date parser up costs more than a list's whole row.
    const auto numar = [t](qsizetype de, qsizetype cifre) {
        int n = 0;
        for (qsizetype i = de; i < de + cifre; ++i) {
            if (t[i] < u'0' || t[i] > u'9')
                return -1;
            n = n * 10 + (t[i].unicode() - u'0');
        }
        return n;
    };
    const int an = numar(0, 4);
    const int luna = numar(5, 2);
    const int zi = numar(8, 2);
    if (an < 0 || luna < 0 || zi < 0 || t[4] != u'-' || t[7] != u'-')
        return {};
    return QDate(an, luna, zi);
}

QString _ro(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    const QDate d = dataIso(value.toString());
    if (!d.isValid())
        return {};
    const int zi = d.day();
    const int luna = d.month();
    const int an = d.year();
    const char16_t text[10] = {char16_t(u'0' + zi / 10),          char16_t(u'0' + zi % 10),  u'.',
                               char16_t(u'0' + luna / 10),        char16_t(u'0' + luna % 10), u'.',
                               char16_t(u'0' + an / 1000),        char16_t(u'0' + an / 100 % 10),
                               char16_t(u'0' + an / 10 % 10),     char16_t(u'0' + an % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QJsonObject antetCuSetari(const QJsonObject &antet, const QJsonObject &setari)
{
    auto cuRezerva = [&](const QString &cheie, const QString &rezerva) -> QString {
        const QString propriu = json::text(antet, cheie);
        return propriu.isEmpty() ? json::text(setari, rezerva) : propriu;
    };
    return QJsonObject{{u"denumire"_s, cuRezerva(u"denumire"_s, u"furnizor_denumire"_s)},
                       {u"adresa"_s, cuRezerva(u"adresa"_s, u"furnizor_adresa"_s)},
                       {u"cif"_s, cuRezerva(u"cif"_s, u"furnizor_cui"_s)},
                       {u"telefon"_s, json::text(antet, u"telefon")},
                       {u"email"_s, json::text(antet, u"email")},
                       {u"director"_s, json::text(antet, u"director")}};
}

QString numeCurat(const QString &nume, PunctInNume punct)
{
    QString curat;
    curat.reserve(nume.size());
    for (const QChar c : nume) {
        const char16_t u = c.unicode();
        const bool pastrat = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-' || (u == u'.' && punct == PunctInNume::Pastrat);
        curat.append(pastrat ? c : QChar(u'_'));
    }
    // "." and ".." name folders, not files.
    if (curat.isEmpty() || curat.count(u'.') == curat.size())
        return u"_"_s;
    return curat;
}

QString salveazaInDescarcari(const QByteArray &bytes, const QString &nume, PunctInNume punct)
{
    return platform::saveToDownloads(numeCurat(nume, punct), bytes);
}

} // namespace cantina
