#include "services/gen_orar_pdf_service.h"

#include "core/json_util.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString GenOrarPdfService::numeCadru(const QJsonValue &valoare)
{
    QString t = json::textForm(valoare);
    static const QRegularExpression notaCnp(u"\\s*[,;(]?\\s*cnp(?![A-Za-z0-9_]).*$"_s,
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    t.remove(notaCnp);
    const qsizetype slash = t.indexOf(u" / "_s, 1);
    if (slash > 0)
        t.truncate(slash);
    static const QRegularExpression slashFinal(u"\\s*/\\s*$"_s);
    t.remove(slashFinal);
    static const QRegularExpression paranteze(u"\\(\\s*([^()]*?)\\s*\\)"_s);
    t.replace(paranteze, u"(\\1)"_s);
    return t.simplified();
}
