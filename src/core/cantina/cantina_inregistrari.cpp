/*
 * Fetches one record of a list, from the parsed array or by parsing its place in the text.
 */
#include "core/cantina/cantina_inregistrari.h"

namespace cantina {

QJsonValue Inregistrari::at(qsizetype i) const
{
    if (!m_text)
        return m_obiecte.at(i);
    // last() on an empty list asks for -1 and gets Undefined, as from QJsonArray.
    if (i < 0 || i >= m_locuri.size())
        return QJsonValue(QJsonValue::Undefined);
    return json::obiectLa(m_corp, m_locuri.at(i)).value_or(QJsonObject());
}

} // namespace cantina
