#include "core/contracte/liste_documente.h"

#include "models/contracte_models.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace contracte {

QString numeLuna(int luna)
{
    static const QStringList luni = {u"Ianuarie"_s, u"Februarie"_s, u"Martie"_s,     u"Aprilie"_s,
                                     u"Mai"_s,      u"Iunie"_s,     u"Iulie"_s,      u"August"_s,
                                     u"Septembrie"_s, u"Octombrie"_s, u"Noiembrie"_s, u"Decembrie"_s};
    return luna >= 1 && luna <= 12 ? luni.at(luna - 1) : QString();
}

QString lunaSiAn(QDate data)
{
    return numeLuna(data.month()) + u' ' + QString::number(data.year());
}

std::optional<QDate> citesteDataIso(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (t.size() > 10 && t.at(10) != u' ' && t.at(10) != u'T')
        d = QDate();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString _statusReal(const QString &status, const std::optional<QString> &dataSfarsit, QDate azi)
{
    if (status != u"activ" || !dataSfarsit)
        return status;
    // The end day itself already counts as expired: the end date is read as its first moment.
    const std::optional<QDate> sfarsit = citesteDataIso(*dataSfarsit);
    return sfarsit && *sfarsit <= azi ? u"expirat"_s : status;
}

QString _statusLabelReal(const QString &s)
{
    return Contract::statusLabel(s);
}

QRgb _statusColor(const QString &s)
{
    if (s == u"draft")
        return 0xFFFF9800;
    if (s == u"activ")
        return 0xFF4CAF50;
    if (s == u"expirat")
        return 0xFFF44336;
    if (s == u"suspendat")
        return 0xFFFFC107;
    return 0xFF9E9E9E;
}

QString _lunaContract(const QString &dataInceput)
{
    const std::optional<QDate> d = citesteDataIso(dataInceput);
    return d ? lunaSiAn(*d) : QString();
}

QString _formatData(const QString &data)
{
    const std::optional<QDate> d = citesteDataIso(data);
    if (!d)
        return data;
    // Written digit by digit: a format string is read again for every row of a list.
    QString out(10, u'/');
    const auto cifre = [&out](qsizetype la, int numar, int cate) {
        for (qsizetype i = la + cate - 1; i >= la; --i, numar /= 10)
            out[i] = QChar(u'0' + numar % 10);
    };
    cifre(0, d->day(), 2);
    cifre(3, d->month(), 2);
    cifre(6, d->year(), 4);
    return out;
}

namespace {

// A whole number: an optional sign, then ASCII digits only. Read by hand, not by a regular
// expression: a keystroke sorts thousands of rows by it.
std::optional<qint64> intregListaDoc(const QString &t)
{
    const QStringView v = QStringView(t).trimmed();
    const qsizetype start = !v.isEmpty() && (v.front() == u'+' || v.front() == u'-') ? 1 : 0;
    if (v.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < v.size(); ++i)
        if (v.at(i) < u'0' || v.at(i) > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

int _compareNumar(const QString &a, const QString &b)
{
    const std::optional<qint64> na = intregListaDoc(a);
    const std::optional<qint64> nb = intregListaDoc(b);
    if (na && nb)
        return *na > *nb ? -1 : (*na < *nb ? 1 : 0);
    return b.compare(a);
}

QString _sugestNumarUrmator(const QString &numar)
{
    static const QRegularExpression coada(u"^(.*?)([0-9]+)$"_s);
    const QRegularExpressionMatch m = coada.match(numar);
    if (m.hasMatch()) {
        bool ok = false;
        const qint64 n = m.captured(2).toLongLong(&ok);
        if (ok && n < std::numeric_limits<qint64>::max())
            return m.captured(1) + QString::number(n + 1);
    }
    return numar + u"-copie"_s;
}

QList<int> filtreazaSiOrdoneaza(const QList<RandListaDocumente> &randuri, const QString &filtru,
                                const QString &cautare)
{
    return IndexListaDocumente(randuri).alese(filtru, cautare);
}

IndexListaDocumente::IndexListaDocumente(QList<RandListaDocumente> r) : randuri(std::move(r))
{
    ordine.reserve(randuri.size());
    for (int i = 0; i < randuri.size(); ++i)
        ordine.append(i);
    // Each number read once, not at every comparison.
    QList<std::optional<qint64>> numere;
    numere.reserve(randuri.size());
    for (const RandListaDocumente &rd : std::as_const(randuri))
        numere.append(intregListaDoc(rd.numar));
    // Stable: the rows a filter keeps come in the order a sort of those rows alone gives.
    std::stable_sort(ordine.begin(), ordine.end(), [this, &numere](int a, int b) {
        const RandListaDocumente &ra = randuri.at(a);
        const RandListaDocumente &rb = randuri.at(b);
        const int c = ra.cheieData.compare(rb.cheieData);
        if (c != 0)
            return c > 0;
        if (numere.at(a) && numere.at(b))
            return *numere.at(a) > *numere.at(b);
        return rb.numar.compare(ra.numar) < 0;
    });
}

QList<int> IndexListaDocumente::alese(const QString &filtru, const QString &cautare) const
{
    const QString q = cautare.trimmed();
    const bool toate = filtru == QStringView(kFiltruToate);
    const bool lunare = filtru == QStringView(kFiltruLunare);
    QList<int> out;
    out.reserve(ordine.size());
    for (int i : ordine) {
        const RandListaDocumente &r = randuri.at(i);
        if (lunare ? !r.lunar : (!toate && r.statusReal != filtru))
            continue;
        if (!q.isEmpty()
            && std::none_of(r.texteCautare.cbegin(), r.texteCautare.cend(),
                            // No lower-case copy of every text at every keystroke.
                            [&q](const QString &t) { return t.contains(q, Qt::CaseInsensitive); }))
            continue;
        out.append(i);
    }
    return out;
}

std::optional<DateDuplicat> propuneDateDuplicat(bool lunar, const QString &inceput,
                                                const std::optional<QString> &sfarsit, QDate azi)
{
    const std::optional<QDate> start = citesteDataIso(inceput);
    std::optional<QDate> sf;
    if (sfarsit) {
        sf = citesteDataIso(*sfarsit);
        if (!sf)
            return std::nullopt;
    }
    if (!start)
        return std::nullopt;
    DateDuplicat d;
    d.inregistrare = azi;
    if (lunar) {
        // The same day of the next month; a day that month lacks carries into the one after
        // (31 January gives 3 March), where QDate::addMonths would stop at the month's end.
        const auto lunaUrmatoare = [](QDate zi) { return QDate(zi.year(), zi.month(), 1).addMonths(1).addDays(zi.day() - 1); };
        d.inceput = lunaUrmatoare(*start);
        if (sf)
            d.sfarsit = lunaUrmatoare(*sf);
    } else {
        d.inceput = azi;
        d.sfarsit = sf;
    }
    return d;
}

} // namespace contracte
