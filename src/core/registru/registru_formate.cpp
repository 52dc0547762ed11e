/*
 * Shared conversions between the server's values and what the registry's screens show, plus the
 * entry form's data and the panel's reload rule. Dates arrive as ISO text and are either parsed
 * (dinIso) or merely rearranged for display (dataRo, momentRo). CampuriIntrare::din fills the form
 * from a stored entry and corp turns it back into a request body. DeclansatorRegistru is the one
 * part with memory: it holds the last version and year it answered for.
 */
#include "core/registru/registru_formate.h"

#include "models/registru_modele.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace registru {

std::optional<QDate> dinIso(const std::optional<QString> &text)
{
    if (!text || text->size() < 10)
        return std::nullopt;
    // The first ten characters are the date, so a time after it is ignored. An impossible date
    // such as 2024-02-30 gives nothing.
    const QDate data = QDate::fromString(text->left(10), u"yyyy-MM-dd"_s);
    return data.isValid() ? std::optional(data) : std::nullopt;
}

QString dataRo(const std::optional<QString> &text, const QString &lipsa)
{
    if (!text || text->size() < 10)
        return lipsa;
    // Only the shape is checked, not the calendar: three parts split by dashes are put in reverse
    // order.
    const QStringList bucati = text->left(10).split(u'-');
    if (bucati.size() != 3)
        return lipsa;
    return bucati.at(2) + u'-' + bucati.at(1) + u'-' + bucati.at(0);
}

QString momentRo(const std::optional<QString> &text)
{
    // Too short to hold hours and minutes, so the date alone is shown; with no date either, the
    // result is empty rather than the missing mark.
    if (!text || text->size() < 16)
        return dataRo(text, QString());
    // Position 11 follows the date and its separator: "2024-03-05T14:07:00" gives "05-03-2024
    // 14:07". The time is copied as sent, with no time zone conversion.
    return dataRo(text) + u' ' + text->mid(11, 5);
}

QString textSauGol(const std::optional<QString> &text)
{
    const QString curat = text ? text->trimmed() : QString();
    return curat.isEmpty() ? kLipsa : curat;
}

QString mbRegistru(qint64 octeti)
{
    // Rounded up to the hundredth: a file one byte over the limit must not read as the limit.
    const qint64 sutimi = (octeti * 100 + 1024000 - 1) / 1024000;
    // The hundredths are padded to two digits: 51200 bytes are 5 hundredths and must read "0,05",
    // not "0,5".
    return QString::number(sutimi / 100) + u',' + QString::number(sutimi % 100).rightJustified(2, u'0');
}

QString isoSauGol(const std::optional<QDate> &data)
{
    return data ? data->toString(u"yyyy-MM-dd"_s) : QString();
}

int nrPagini(int total)
{
    // Rounds up: 100 rows make one page, 101 make two. For 0 rows the division gives 0, which max
    // lifts to 1.
    return std::max(1, (total + kPePagina - 1) / kPePagina);
}

QString textFaraRanduri(const QString &cauta, const QString &stare)
{
    // A search takes precedence over the state filter, so the message names the text that found
    // nothing.
    if (!cauta.isEmpty())
        return u"Nu am găsit înregistrări care să conțină „"_s + cauta.trimmed() + u"”."_s;
    if (stare == u"rezervate")
        return u"Nu există numere rezervate necompletate."_s;
    if (stare == u"anulate")
        return u"Nu există numere anulate."_s;
    return u"Nu există încă înregistrări. Apăsați „Înregistrare nouă”."_s;
}

QString etichetaToate(bool vedeTot)
{
    return vedeTot ? u"Tot registrul"_s : u"Toate ale mele"_s;
}

CampuriIntrare CampuriIntrare::din(const DocumentRegistru &intrare)
{
    CampuriIntrare c;
    c.emitent = intrare.emitent.value_or(QString());
    c.numarEmitent = intrare.numarEmitent.value_or(QString());
    // A missing or unreadable date becomes no date, which corp later sends as an empty text.
    c.dataEmitent = dinIso(intrare.dataEmitent);
    c.continutPeScurt = intrare.continutPeScurt.value_or(QString());
    c.compartmentul = intrare.compartmentul;
    c.dataExpedierii = dinIso(intrare.dataExpedierii);
    c.modulDeRezolvare = intrare.modulDeRezolvare;
    c.destinatar = intrare.destinatar;
    c.nrDeConexare = intrare.nrDeConexare.value_or(QString());
    return c;
}

bool CampuriIntrare::goale() const
{
    // The other fields do not count: a form with only a number or a date filled in is still empty.
    return emitent.trimmed().isEmpty() && continutPeScurt.trimmed().isEmpty();
}

QJsonObject CampuriIntrare::corp() const
{
    return {{u"emitent"_s, emitent.trimmed()},
            {u"numar_emitent"_s, numarEmitent.trimmed()},
            {u"data_emitent"_s, isoSauGol(dataEmitent)},
            {u"continut_pe_scurt"_s, continutPeScurt.trimmed()},
            {u"compartmentul"_s, compartmentul},
            {u"data_expedierii"_s, isoSauGol(dataExpedierii)},
            {u"modul_de_rezolvare"_s, modulDeRezolvare},
            {u"destinatar"_s, destinatar},
            {u"nr_de_conexare"_s, nrDeConexare.trimmed()}};
}

ModFormular modFormular(const DocumentRegistru *document, const DocumentRegistru *sursa)
{
    // An existing document wins over a source to copy. A reserved number is completed only while
    // it is not cancelled; once cancelled it opens as an ordinary edit.
    if (document)
        return document->rezervat && !document->anulat ? ModFormular::Completeaza : ModFormular::Modifica;
    return sursa ? ModFormular::Copie : ModFormular::Nou;
}

QString titluFormular(const DocumentRegistru *document, const DocumentRegistru *sursa)
{
    // The mode tells which pointer may be read: Copie comes only with a source, Modifica and
    // Completeaza only with a document.
    switch (modFormular(document, sursa)) {
    case ModFormular::Nou:
        return u"Înregistrare nouă"_s;
    case ModFormular::Copie:
        return u"Înregistrare nouă — copie după nr. "_s + QString::number(sursa->numarul);
    case ModFormular::Modifica:
        return u"Modifică nr. "_s + QString::number(document->numarul);
    case ModFormular::Completeaza:
        return u"Completează nr. "_s + QString::number(document->numarul);
    }
    return {};
}

} // namespace registru

namespace registru {

std::optional<int> DeclansatorRegistru::verifica(int versiune, std::optional<int> idAnul, int paginaCurenta)
{
    if (versiune == m_versiune && idAnul == m_an)
        return std::nullopt;
    // Must be worked out before the two members are overwritten. The version test marks the first
    // look: without it, a first call with no year would match the unset m_an and keep the caller's
    // page.
    const bool acelasiAn = m_versiune >= 0 && idAnul == m_an;
    m_versiune = versiune;
    m_an = idAnul;
    // From page 3, a new version in the same year gives 3 and another year gives 1. The pair is
    // stored when the page is handed out, so asking again with the same values gives nothing, even
    // if that load failed.
    return acelasiAn ? paginaCurenta : 1;
}

} // namespace registru
