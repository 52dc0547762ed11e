/*
 * Turns a document kind, a school year and JSON rows about archived PDFs into the labels, file
 * names and sentences shown for them. The table in tipDocument drives the labels and the Excel
 * name, while the PDF names are built from the kind's own text. Archive rows are read through
 * intSauNul and the json helpers, with a default for a missing count, year or date. No state
 * passes from one call to another, so the functions can be called in any order.
 */
#include "core/incadrare/incadrare_documente.h"

#include "core/incadrare/incadrare_logic.h"
#include "foundation/json_util.h"
#include "platform/system/app_error.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace incadrare {

namespace {

// Every character but an ASCII letter, a digit, "_" or "-" becomes `inlocuitor`.
QString numeSigurDocument(const QString &text, QChar inlocuitor)
{
    // Works on a copy and swaps one character for one, so the length stays the same. Letters with
    // diacritics are replaced as well, since just the ASCII ranges pass.
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool bun = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'-';
        if (!bun)
            c = inlocuitor;
    }
    return out;
}

// A count that is absent or unreadable reads as 1, which keeps the "regenerat" part out of the
// texts.
int generariArhiva(const QJsonObject &rand)
{
    return intSauNul(rand.value(u"nr_generari"_s)).value_or(1);
}

QString sauLinie(const QJsonObject &o, const char16_t *cheie)
{
    const QString t = json::text(o, cheie);
    return t.isEmpty() ? u"—"_s : t;
}

} // namespace

// Compares the kind exactly, case included. An unknown kind comes back with its own text in "tip",
// an empty description and "proiect" false, so callers need no failure branch.
TipDocument tipDocument(const QString &tip)
{
    static const QList<TipDocument> tipuri{
        {u"incadrare_proiect"_s, u"Proiect de Încadrare"_s, u"PROIECT DE ÎNCADRARE"_s,
         u"Generează raportul complet cu toate cadrele didactice, structurile, orele TC/CDS, normele și totalurile pe "
         u"fiecare disciplină."_s,
         u"proiect_de_incadrare_"_s, true},
        {u"incadrare_vacante"_s, u"Posturi Vacante / Rezervate"_s, u"POSTURI VACANTE / REZERVATE"_s,
         u"Generează raportul cu posturile vacante și rezervate din unitate."_s, u"vacante_rezervate_"_s, false},
        {u"incadrare_fisa"_s, u"Fișă de Încadrare"_s, u"FIȘĂ DE ÎNCADRARE"_s,
         u"Generează fișa individuală de încadrare."_s, u"fisa_incadrare_"_s, false},
        {u"incadrare_detaliat"_s, u"Raportul detaliat"_s, u"ÎNCADRARE — RAPORT DETALIAT"_s,
         u"Toate cadrele didactice în ordine alfabetică, fiecare cu funcția, statutul postului, decizia, specializările "
         u"și lista completă a disciplinelor pe clase, cu ore TC/CDȘ și norme. La final, o sinteză pe toată unitatea. "
         u"Format A4 orientat pe lat."_s,
         u"incadrare_detaliat_"_s, false},
    };
    for (const TipDocument &t : tipuri)
        if (t.tip == tip)
            return t;
    return {tip, u"Încadrare"_s, u"ÎNCADRARE"_s, {}, u"incadrare_"_s, false};
}

QString aniDocument(int an)
{
    return QString::number(an) + u'-' + QString::number(an + 1);
}

QString numePdfDocument(const QString &tip, int an, const QString &judet)
{
    return numeSigurDocument(tip, u'_') + u'_' + aniDocument(an) + u'_' + judet + u".pdf"_s;
}

QString numeExcelDocument(const QString &tip, int an, const QString &judet)
{
    // The prefixes in the table end in "_", so no separator is added before the years. An unknown
    // kind gives a name such as "incadrare_2025-2026_bc.xlsx".
    return tipDocument(tip).prefixExcel + aniDocument(an) + u'_' + judet + u".xlsx"_s;
}

QString numePdfArhiva(const QString &tip, const QString &anEticheta)
{
    // The year label is free text, so it is cleaned too: "2024/2025" becomes "2024-2025".
    return u"arhiva_"_s + numeSigurDocument(tip, u'-') + u'_' + numeSigurDocument(anEticheta, u'-') + u".pdf"_s;
}

qint64 kbRotunjit(qint64 octeti)
{
    // 1536 bytes are 1.5 KB and give 2 here, while the whole division in subtitluRandArhiva gives
    // 1.
    return qRound64(double(octeti) / 1024.0);
}

VerdictArhiva verdictArhiva(const QJsonObject &v)
{
    const QJsonValue verdict = v.value(u"verdict"_s);
    // An absent verdict counts as a first generation; a text that matches neither name below ends
    // as an overwrite.
    const QString t = json::isAbsent(verdict) ? u"prima_generare"_s : json::textForm(verdict);
    if (t == u"prima_generare")
        return VerdictArhiva::primaGenerare;
    if (t == u"pare_fisa")
        return VerdictArhiva::pareFisa;
    return VerdictArhiva::rescriere;
}

QString textComparatieArhiva(const QJsonObject &v)
{
    const QJsonObject acum = v.value(u"acum"_s).toObject();
    QString t = u"Acum, în baza de date: "_s + QString::number(intSauNul(acum.value(u"vacante"_s)).value_or(0))
        + u" posturi vacante, "_s + QString::number(intSauNul(acum.value(u"rezervate"_s)).value_or(0))
        + u" rezervate.\n"_s;
    // toObject gives an empty object for anything else, so the counts below can be read before the
    // type is tested.
    const QJsonObject arhiva = v.value(u"arhiva"_s).toObject();
    const int suma = intSauNul(arhiva.value(u"nr_vacante"_s)).value_or(0)
        + intSauNul(arhiva.value(u"nr_rezervate"_s)).value_or(0);
    // Counts that add up to 0 are treated like a missing archive object: there is nothing to
    // compare with.
    if (!v.value(u"arhiva"_s).isObject() || suma == 0)
        return t + u"Pentru documentul arhivat nu se ştie câte avea — a fost salvat înainte ca aplicaţia să reţină "
                   u"asta, deci verificarea automată nu se poate face aici."_s;
    return t + u"Documentul arhivat avea "_s + json::text(arhiva, u"nr_vacante") + u" vacante şi "_s
        + json::text(arhiva, u"nr_rezervate") + u" rezervate."_s;
}

QString anRandArhiva(const QJsonObject &rand)
{
    if (!json::isAbsent(rand.value(u"an_scolar"_s)))
        return json::text(rand, u"an_scolar");
    return sauLinie(rand, u"id_an_scolar");
}

QString tipRandArhiva(const QJsonObject &rand)
{
    const QString t = json::text(rand, u"tip");
    // Rows without a kind belong to the project, the one kind whose table entry has "proiect" set.
    return json::isAbsent(rand.value(u"tip"_s)) ? u"incadrare_proiect"_s : t;
}

QString subtitluRandArhiva(const QJsonObject &rand)
{
    // The server's moments as they came, like the deletion question's "generat la".
    QString t = u"Prima generare: "_s + sauLinie(rand, u"prima_generare") + u"\nUltima: "_s + sauLinie(rand, u"generat_la");
    const int n = generariArhiva(rand);
    // A single generation is no regeneration, so the count appears from 2 up.
    if (n >= 2)
        t += u"   ·   regenerat de "_s + QString::number(n) + u" ori"_s;
    const qint64 octeti = intSauNul(rand.value(u"octeti"_s)).value_or(0);
    return t + u"   ·   "_s + QString::number(octeti / 1024) + u" KB"_s;
}

QString intrebareStergereArhiva(const QJsonObject &rand)
{
    QString t = u"Anul şcolar "_s + anRandArhiva(rand) + u" — generat la "_s + sauLinie(rand, u"generat_la");
    const int n = generariArhiva(rand);
    if (n >= 2)
        t += u" (regenerat de "_s + QString::number(n) + u" ori)"_s;
    return t + u'.';
}

QByteArray decodeazaPdfArhiva(const QString &base64)
{
    // Line breaks are allowed; anything else outside the alphabet (a non-Latin letter becomes
    // "?") fails the strict decoding.
    QByteArray text = base64.toLatin1().simplified().replace(' ', QByteArray());
    // The abort option makes a bad character an error; the default mode would skip it and return
    // damaged bytes.
    const QByteArray::FromBase64Result r =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Empty input decodes without an error, so the empty result needs its own test.
    if (!r || r.decoded.isEmpty())
        throw AppError(u"conţinutul primit nu este Base64 valid."_s);
    return r.decoded;
}

} // namespace incadrare
