/*
 * Filters the payers offered by the reports picker, writes each row's subtitle and names a
 * period's report file, with no state kept between calls. The filter and the shown name share
 * _numeClient, so a search matches the text built there.
 */
#include "core/cantina/cantina_rapoarte_logic.h"

#include "core/cantina/cantina_clienti_logic.h"
#include "foundation/json_util.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace cantina {

QString _numeClient(const QJsonObject &client)
{
    if (tipClient(client) == u"PJ")
        return json::text(client, u"denumire");
    return numeComplet(client);
}

QJsonArray filtreazaClientiRaport(const QJsonArray &clienti, const QString &cautare)
{
    const QString q = cautare.trimmed().toLower();
    if (q.isEmpty())
        return clienti;
    QJsonArray out;
    for (const QJsonValue &v : clienti) {
        const QJsonObject c = v.toObject();
        // The blank keeps the codes apart: "12" and "34" join as "12 34", which a search for
        // "1234" does not match. With both codes missing only the blank is left, and a trimmed
        // search cannot match that.
        const QString coduri = json::text(c, u"cnp") + u' ' + json::text(c, u"cui");
        if (_numeClient(c).toLower().contains(q) || coduri.toLower().contains(q))
            out.append(v);
    }
    return out;
}

QString subtitluClientRaport(const QJsonObject &client)
{
    QString cod = json::text(client, u"cnp");
    if (cod.isEmpty())
        cod = json::text(client, u"cui");
    const QJsonValue nr = client.value(u"nr_elevi"_s);
    return cod + u" · "_s + (json::isAbsent(nr) ? u"0"_s : json::textForm(nr)) + u" elevi"_s;
}

QString numeFisierPerioada(const QString &prefix, const QString &deLa, const QString &panaLa)
{
    return prefix + deLa + u'_' + panaLa + u".pdf"_s;
}

} // namespace cantina
