/*
 * Stores the print period as one text setting and reads it back as an ordered pair of dates. Text
 * goes through citeste, which yields nothing when either half is unreadable, so callers need a
 * default of their own. Reading and writing share one key and one settings object.
 */
#include "core/condica/condica_prefs.h"

#include "platform/system/app_settings.h"

#include <QDateTime>
#include <QSettings>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// A date with a time is accepted as well, and only its day is kept.
std::optional<QDate> ziPrefsCondica(const QString &text)
{
    const QString t = text.trimmed();
    QDate zi = QDate::fromString(t, Qt::ISODate);
    if (zi.isValid())
        return zi;
    QString dataOra = t;
    if (dataOra.size() > 10 && dataOra.at(10) == u' ')
        dataOra[10] = u'T';
    const QDateTime dt = QDateTime::fromString(dataOra, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt.date();
    return std::nullopt;
}

} // namespace

QString CondicaPrefs::_fmt(const QDate &data)
{
    return u"%1-%2-%3"_s.arg(data.year(), 4, 10, QChar(u'0'))
        .arg(data.month(), 2, 10, QChar(u'0'))
        .arg(data.day(), 2, 10, QChar(u'0'));
}

std::optional<CondicaPrefs::Perioada> CondicaPrefs::citeste(const QString &text)
{
    const QStringList parti = text.split(u'|');
    if (parti.size() != 2)
        return std::nullopt;
    const std::optional<QDate> a = ziPrefsCondica(parti[0]);
    const std::optional<QDate> b = ziPrefsCondica(parti[1]);
    if (!a || !b)
        return std::nullopt;
    // The swap ensures that first is never later than second for any reader.
    if (*b < *a)
        return Perioada{*b, *a};
    return Perioada{*a, *b};
}

std::optional<CondicaPrefs::Perioada> CondicaPrefs::getPerioada()
{
    QSettings &setari = platform::appSettings();
    const QVariant valoare = setari.value(QString::fromLatin1(kCheie));
    // A settings error counts as nothing stored.
    if (!valoare.isValid() || setari.status() != QSettings::NoError)
        return std::nullopt;
    return citeste(valoare.toString());
}

void CondicaPrefs::setPerioada(const Perioada &perioada)
{
    QSettings &setari = platform::appSettings();
    setari.setValue(QString::fromLatin1(kCheie), QString(_fmt(perioada.first) + u'|' + _fmt(perioada.second)));
    // Writes the change out at once instead of leaving it to a later automatic save.
    setari.sync();
}
