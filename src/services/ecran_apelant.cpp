#include "services/ecran_apelant.h"

#include "platform/system/app_error.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

QString scriePdfSiDeschide(EcranApelant *ecran, const QString &cale, const QByteArray &pdf)
{
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size() || !f.commit())
        throw AppError(u"Fișierul PDF nu a putut fi scris: %1"_s.arg(cale));
    if (ecran)
        deschideDacaAfisat(*ecran, cale);
    return cale;
}
