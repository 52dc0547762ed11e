/*
 * Names an exported questionnaire file, reads one back, describes it, and turns the user's choice
 * of discipline and chapter into an import mapping. On import, citesteFisierSchimb comes first: it
 * proves only that the root is an object with the right format mark. The later readers therefore
 * check the type of each field themselves and fall back to a placeholder or default.
 */
#include "core/chestionare/teste_schimb.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace teste {

QString numeFisierSchimb(const QString &titlu, const QDateTime &cand)
{
    // ASCII only: a colleague's system may spell letters with diacritics differently.
    static const QRegularExpression altele(u"[^A-Za-z0-9_-]+"_s);
    QString sigur = titlu;
    // A whole run of other characters becomes one underscore: "Teză clasa a V-a" gives
    // "Tez_clasa_a_V-a".
    sigur.replace(altele, u"_"_s);
    return u"Chestionar_"_s + sigur + u'_' + cand.toString(u"yyyyMMdd_HHmmss"_s) + u".json"_s;
}

std::variant<JsonOrdonat, QString> citesteFisierSchimb(const QByteArray &bytes)
{
    std::optional<JsonOrdonat> citit = JsonOrdonat::citeste(bytes);
    // Valid JSON whose root is a list or a plain value is refused here too, since the fields below
    // are looked up by key.
    if (!citit || citit->tip() != JsonOrdonat::Tip::Obiect)
        return u"Fișier invalid (nu e JSON)."_s;
    const JsonOrdonat *format = citit->value(u"format"_s);
    if (!format || format->toJsonValue() != QJsonValue(QString::fromUtf16(kFormatSchimb)))
        return u"Nu e un chestionar VERIDAN exportat."_s;
    // Moving avoids copying the whole tree. `format` points into that tree, so it must not be used
    // after this line.
    return std::move(*citit);
}

QString textSchimb(const JsonOrdonat &obiect, const QString &cheie)
{
    const JsonOrdonat *v = obiect.value(cheie);
    return v && v->toJsonValue().isString() ? v->toJsonValue().toString() : QString();
}

QString linieSursa(const JsonOrdonat &fisier)
{
    const auto sauSemn = [&](const QString &cheie) {
        // Unlike textSchimb, a missing or non-text field shows "?", so the line keeps its shape.
        const JsonOrdonat *v = fisier.value(cheie);
        return v && v->toJsonValue().isString() ? v->toJsonValue().toString() : u"?"_s;
    };
    const JsonOrdonat *intrebari = fisier.value(u"intrebari"_s);
    const qsizetype numar =
        intrebari && intrebari->tip() == JsonOrdonat::Tip::Lista ? intrebari->toJsonValue().toArray().size() : 0;
    return u"Din: "_s + sauSemn(u"disciplina_sursa"_s) + u" / "_s + sauSemn(u"capitol_sursa"_s) + u"  ·  "_s
        + QString::number(numar) + u" întrebări"_s;
}

QString titluImplicit(const JsonOrdonat &fisier)
{
    const JsonOrdonat *chestionar = fisier.value(u"chestionar"_s);
    if (chestionar && chestionar->tip() == JsonOrdonat::Tip::Obiect) {
        const JsonOrdonat *titlu = chestionar->value(u"titlu"_s);
        // The title need not be a text: a number such as 7 is converted to "7". Only a missing or
        // null title gets the default, so an empty one stays empty.
        if (titlu && !titlu->toJsonValue().isNull() && !titlu->toJsonValue().isUndefined())
            return titlu->toJsonValue().toVariant().toString();
    }
    return u"Chestionar importat"_s;
}

std::optional<MapareImport> mapareImport(const AlegereRemapare &a)
{
    using Fel = AlegereRemapare::Fel;
    MapareImport m;
    const QString disciplinaNoua = a.disciplinaNoua.trimmed();
    const QString capitolNou = a.capitolNou.trimmed();
    // An existing discipline may take an existing chapter or a new one. A blank new name, or no
    // choice at all, gives no mapping, so a returned mapping has both parts decided.
    if (a.disciplina == Fel::Existent) {
        m.disciplina_id = a.disciplinaId;
        if (a.capitol == Fel::Existent)
            m.capitol_id = a.capitolId;
        else if (a.capitol == Fel::Nou && !capitolNou.isEmpty())
            m.capitol_noua = capitolNou;
        else
            return std::nullopt;
    } else if (a.disciplina == Fel::Nou) {
        // A new discipline always comes with a new chapter.
        if (disciplinaNoua.isEmpty() || capitolNou.isEmpty())
            return std::nullopt;
        // `a.capitol` is not consulted in this branch; only the typed chapter name counts.
        m.disciplina_noua = disciplinaNoua;
        m.capitol_noua = capitolNou;
    } else {
        return std::nullopt;
    }
    // The title is optional: a blank one is left unset and does not stop the import, unlike a
    // blank discipline or chapter name.
    const QString titlu = a.titlu.trimmed();
    if (!titlu.isEmpty())
        m.titlu = titlu;
    return m;
}

} // namespace teste
