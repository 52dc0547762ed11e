/*
 * Moves the unit's header data between the back office's JSON and the form's texts. One table of
 * fields drives both directions, so a key added there is read and saved too, and keys outside it
 * are dropped.
 */
#include "core/contracte/date_unitate_logic.h"

#include "core/contracte/contracte_admin_service.h"

using namespace Qt::StringLiterals;

namespace contracte {

const QList<CampDateUnitate> &campuriDateUnitate()
{
    static const QList<CampDateUnitate> campuri = {
        {u"UNITATEA_PJ"_s, u"Denumirea unității de învățământ *"_s, u"🏫 Identitate"_s},
        {u"cif"_s, u"Cod fiscal (CIF/CUI) *"_s, u"🏫 Identitate"_s},
        {u"sirues"_s, u"Cod SIRUES"_s, u"🏫 Identitate"_s},
        {u"adresa"_s, u"Adresa completă"_s, u"📍 Adresă"_s},
        {u"telefon"_s, u"Telefon"_s, u"📞 Contact"_s},
        {u"email"_s, u"Email"_s, u"📞 Contact"_s},
        {u"www"_s, u"Website"_s, u"📞 Contact"_s},
        {u"isj_denumire"_s, u"Denumire ISJ"_s, u"🏛️ Autoritate"_s},
    };
    return campuri;
}

QMap<QString, QString> valoriDateUnitate(const QJsonObject &data)
{
    const QMap<QString, QString> toate = ContracteAdminService::_valoriText(data);
    QMap<QString, QString> out;
    // A key absent from the reply still gets an entry, with an empty text.
    for (const CampDateUnitate &c : campuriDateUnitate())
        out.insert(c.cheie, toate.value(c.cheie));
    return out;
}

QMap<QString, std::optional<QString>> corpDateUnitate(const QMap<QString, QString> &texte)
{
    QMap<QString, std::optional<QString>> out;
    // Each optional is set, even for an empty text: "  12 " is sent as "12", and a cleared field
    // as "" rather than as no value.
    for (const CampDateUnitate &c : campuriDateUnitate())
        out.insert(c.cheie, texte.value(c.cheie).trimmed());
    return out;
}

} // namespace contracte
