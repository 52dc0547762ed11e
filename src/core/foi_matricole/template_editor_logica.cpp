/*
 * Checks a template's fields before saving and words the texts shown around it. deSalvat returns
 * either the template or a message, so the caller must test which one it holds.
 */
#include "core/foi_matricole/template_editor_logica.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace template_fm {

std::variant<TemplateDiscipline, QString> deSalvat(int idTemplate, const QString &denumire, NivelFM nivel,
                                                   const QStringList &randuri)
{
    TemplateDiscipline t;
    t.idTemplate = idTemplate;
    t.denumire = denumire.trimmed();
    t.nivel = nivel;
    if (t.denumire.isEmpty())
        return u"Denumire obligatorie."_s;
    for (const QString &rand : randuri) {
        const QString nume = rand.trimmed();
        // Numbered by the rows kept, not by their place in the dialog: "A", "", "B" give 1 for A
        // and 2 for B, with no gap.
        if (!nume.isEmpty())
            t.discipline.append({int(t.discipline.size()) + 1, nume});
    }
    if (t.discipline.isEmpty())
        return u"Adaugă măcar o disciplină."_s;
    return t;
}

QString textModificat(const std::optional<QString> &dataModificare)
{
    if (!dataModificare)
        return {};
    QString text = dataModificare->trimmed();
    if (text.isEmpty())
        return {};
    // Brings "2026-01-26 08:05" to the ISO form with "T"; the size test keeps at(10) within the
    // text.
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime cand = QDateTime::fromString(text, Qt::ISODate);
    if (!cand.isValid()) {
        // A text that reads only as a day is shown at midnight, as in "26.01.2026 00:00".
        const QDate zi = QDate::fromString(text, Qt::ISODate);
        if (!zi.isValid())
            return {};
        cand = QDateTime(zi, QTime(0, 0));
    }
    return cand.toString(u"dd.MM.yyyy HH:mm"_s);
}

QString mesajSalvare(const std::exception &error)
{
    // The pointer form of dynamic_cast gives null for other exceptions instead of throwing, and
    // these fall through to mesajEroare.
    if (const auto *t = dynamic_cast<const net::TransportError *>(&error)) {
        if (t->reply() && t->reply()->isObject()) {
            const QString mesaj = json::textForm(t->reply()->object().value(u"message"_s));
            // An empty message would show the user nothing, so it gives way to the general text.
            if (!mesaj.isEmpty())
                return mesaj;
        }
    }
    return mesajEroare(error);
}

} // namespace template_fm
