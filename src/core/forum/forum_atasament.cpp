#include "core/forum/forum_atasament.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace forum_atasament {

QString textPreaMare(qint64 octeti)
{
    return u"Fișierul depășește limita de 1,5 MB ("_s + QString::number(octeti / 1024.0, 'f', 1) + u" KB)"_s;
}

QString textNecitit()
{
    return u"Fișierul nu poate fi citit."_s;
}

std::optional<QString> refuz(const QString &cale)
{
    const QFileInfo info(cale);
    if (!info.isFile())
        return textNecitit();
    if (info.size() > kLimitaOcteti)
        return textPreaMare(info.size());
    const QString ext = info.suffix().toLower();
    QByteArray semnatura;
    if (ext == u"pdf")
        semnatura = "%PDF-";
    else if (ext == u"jpg" || ext == u"jpeg")
        semnatura = "\xFF\xD8\xFF";
    else if (ext == u"png")
        semnatura = "\x89PNG\r\n\x1A\n";
    else
        return u"Sunt acceptate doar fișiere PDF, JPG sau PNG."_s;
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly))
        return textNecitit();
    if (!fisier.read(semnatura.size()).startsWith(semnatura))
        return u"Conținutul fișierului nu corespunde extensiei ."_s + ext + u'.';
    return std::nullopt;
}

} // namespace forum_atasament
