/*
 * Reads a discipline's fields leniently, so a malformed object gives 0, false or whatever text
 * form it has instead of an error, and prepares the texts for naming or deleting one.
 */
#include "core/cadre/discipline_cadre.h"

#include "foundation/json_util.h"

#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace discipline_cadre {

int id(const QJsonObject &disciplina)
{
    const QJsonValue value = disciplina.value(u"id");
    if (value.isDouble()) {
        // A number with a fraction cannot name a record.
        const double d = value.toDouble();
        // The range check keeps the cast to int defined. 12.0 gives 12, while 12.5 and 3e9 give 0,
        // the same result as text that does not parse.
        return d == std::floor(d) && std::abs(d) < 2147483647.0 ? static_cast<int>(d) : 0;
    }
    bool ok = false;
    const int parsed = json::textForm(value).toInt(&ok, 10);
    return ok ? parsed : 0;
}

QString denumire(const QJsonObject &disciplina)
{
    return json::textForm(disciplina.value(u"denumire"));
}

bool activa(const QJsonObject &disciplina)
{
    const QJsonValue valid = disciplina.value(u"valid");
    return valid.isDouble() && valid.toDouble() == 1.0;
}

QString intrebareStergere(const QString &denumire)
{
    return u"Ștergeți \""_s + denumire + u"\"?\n\nNu se poate șterge dacă are note în catalog."_s;
}

QString cuMajusculeDePropozitie(const QString &text)
{
    QString out = text;
    // The flag survives spaces and is cleared by any other character, so "ana. bob" becomes "Ana.
    // Bob" but "1a" stays. Other letters keep their case.
    bool inceput = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isLetter()) {
            if (inceput)
                out[i] = c.toUpper();
            inceput = false;
        } else if (c == u'.' || c == u'!' || c == u'?') {
            inceput = true;
        } else if (!c.isSpace()) {
            inceput = false;
        }
    }
    return out;
}

} // namespace discipline_cadre
