/*
 * Reads diploma records as loose JSON and decides which of them the list keeps. The predicates
 * turn a value into text before testing it, and aplica asks pastreaza about each record in turn,
 * keeping the input order.
 */
#include "core/overprint/diplome_filtre.h"

#include "foundation/cnp_validator.h"
#include "foundation/json_util.h"

using namespace Qt::StringLiterals;

namespace overprint {

bool promovat(const QJsonObject &d)
{
    return json::textForm(d.value(u"status_final"_s)).toLower() == u"promovat";
}

bool eliberat(const QJsonObject &d)
{
    return !json::textForm(d.value(u"nr_inregistrare"_s)).trimmed().isEmpty();
}

bool cnpValid(const QJsonObject &d)
{
    const QString cnp = json::textForm(d.value(u"cnp"_s));
    return cnp.size() == 13 && CnpValidator::esteValid(cnp);
}

bool FiltruDiplome::pastreaza(const QJsonObject &d) const
{
    // Values other than 1 and 2 leave a switch open.
    if ((promovare == 1 && !promovat(d)) || (promovare == 2 && promovat(d)))
        return false;
    if ((eliberare == 1 && !eliberat(d)) || (eliberare == 2 && eliberat(d)))
        return false;
    if (cautare.isEmpty())
        return true;
    // Joined with spaces, so "popescu ion" can match across nume and prenume; a trailing space
    // typed in cautare must match too.
    const QString text = json::textForm(d.value(u"nume_prenume"_s)) + u' ' + json::textForm(d.value(u"nume"_s)) + u' '
        + json::textForm(d.value(u"prenume"_s)) + u' ' + json::textForm(d.value(u"cnp"_s));
    return text.toLower().contains(cautare.toLower());
}

QList<QJsonObject> FiltruDiplome::aplica(const QList<QJsonObject> &diplome) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &d : diplome)
        if (pastreaza(d))
            out.append(d);
    return out;
}

} // namespace overprint
