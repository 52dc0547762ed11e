/*
 * Brings the yearly marks of register entries up to date from the archive, one entry after
 * another, and words the outcome. For each entry that qualifies, proceseaza fetches the raw
 * record, turns it into stored text with the functions of registru_nivel and hands it to the save
 * function. Each handled entry adds to exactly one counter, and rezumat joins these counters with
 * the server's own numbers.
 */
#include "core/registre/registru_refresh.h"

#include "foundation/json_util.h"

#include <exception>

using namespace Qt::StringLiterals;

// At most 18 digits are accepted, which fit in a qint64 (its maximum has 19). Neither the length
// of a CNP nor its check digit is tested.
std::optional<qint64> cnpIntreg(const QJsonValue &valoare)
{
    const QString text = json::textForm(valoare).trimmed();
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    // toLongLong would also take a sign, so "-12" has to be refused here.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toLongLong();
}

RefreshRegistru::RefreshRegistru(const NivelRegistru &nivel, BruteDataFn bruteData, NoteAutoFn noteAuto)
    : m_nivel(nivel), m_bruteData(std::move(bruteData)), m_noteAuto(std::move(noteAuto))
{
}

// The list is taken by value so that it lives in the coroutine across its suspensions; the
// reference to the current entry depends on that.
QCoro::Task<RefreshRegistru::Contoare> RefreshRegistru::proceseaza(QList<QJsonObject> intrari)
{
    Contoare c;
    const QString total = QString::number(intrari.size());
    for (qsizetype i = 0; i < intrari.size(); ++i) {
        // Asked between entries only: one already started is finished, and the counts so far are
        // returned.
        if (continua && !continua())
            break;
        const QJsonObject &e = intrari.at(i);
        // Comes before the id and CNP check, so a locked entry with a bad CNP is skipped and not
        // counted as an error.
        if (intrareBlocata(e)) {
            ++c.sarite;
            continue;
        }
        const int id = idIntrare(e);
        const std::optional<qint64> cnp = cnpIntreg(e.value(u"cnp"_s));
        if (id < 1 || !cnp) {
            ++c.erori;
            continue;
        }
        // The number is the position in the whole list, so it jumps over entries passed by in
        // silence.
        if (laProgres)
            laProgres(u"Se aduc mediile: "_s + QString::number(i + 1) + u'/' + total + u" — "_s
                      + textIntrare(e, u"nume"_s));
        try {
            const QJsonObject brut = co_await m_bruteData(*cnp);
            const QList<RandSituatieAnuala> randuri = randuriDinBrute(brut, m_nivel);
            if (randuri.isEmpty()) {
                ++c.sarite;
                continue;
            }
            // The text can't be empty here, since rows that exist include a named conduct row.
            const bool scris = co_await m_noteAuto(id, sitJson(randuri, m_nivel.chei));
            ++(scris ? c.scrise : c.sarite);
        } catch (const std::exception &) {
            ++c.erori;
        }
    }
    co_return c;
}

QString RefreshRegistru::rezumat(const QJsonObject &server, const Contoare &contoare)
{
    const auto n = [&server](const char16_t *cheie) { return json::looseInt(server.value(QString::fromUtf16(cheie))); };
    QString text = u"Împrospătare: "_s + QString::number(n(u"inserati")) + u" adăugați, "_s
        + QString::number(n(u"actualizati")) + u" actualizați"_s;
    // Departed and locked entries are mentioned only when there are some, as are errors below; the
    // other counts appear even when zero.
    if (const int plecati = n(u"plecati"); plecati != 0)
        text += u", "_s + QString::number(plecati) + u" plecați"_s;
    if (const int blocati = n(u"blocati"); blocati != 0)
        text += u", "_s + QString::number(blocati) + u" blocați (neatinși)"_s;
    text += u" · medii: "_s + QString::number(contoare.scrise) + u" scrise, "_s + QString::number(contoare.sarite)
        + u" sărite"_s;
    if (contoare.erori > 0)
        text += u", "_s + QString::number(contoare.erori) + u" erori"_s;
    return text + u'.';
}
