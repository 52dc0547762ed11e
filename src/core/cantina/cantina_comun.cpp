/*
 * Turns the canteen's dates into the texts it sends and shows, builds the header of its documents
 * and writes files to Downloads. Date texts are read by dataIso, whose invalid date stands for
 * unreadable input, and the shown form is made from its result. Today and the month's start come
 * from the program's clock. File names pass through numeCurat before the platform layer writes the
 * bytes.
 */
#include "core/cantina/cantina_comun.h"
#include "core/format_ro.h"

#include "core/ceas.h"
#include "foundation/json_util.h"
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
    // An eleventh character must be "T" or a blank: 2025-03-05T10:00 goes on to be read,
    // 2025-03-051 gives an invalid date.
    if (t.size() > 10 && t[10] != u'T' && t[10] != u' ')
        return {};
    return format_ro::ziIso(t);
}

QString dataRo(const QString &text)
{
    return format_ro::data(dataIso(text));
}

QString _ro(const QJsonValue &value)
{
    if (!value.isString())
        return {};
    return dataRo(value.toString());
}

QJsonObject antetCuSetari(const QJsonObject &antet, const QJsonObject &setari)
{
    // Takes two key names because the settings store the same facts under other keys than the unit
    // header.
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
        // Letters with diacritics fall outside these ranges, so "Meniu șapte.pdf" becomes
        // "Meniu__apte.pdf".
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
    // Slashes are already "_" by now, so the name can't point into another folder.
    return platform::saveToDownloads(numeCurat(nume, punct), bytes);
}

} // namespace cantina
