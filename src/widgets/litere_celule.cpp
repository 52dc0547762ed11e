#include "widgets/litere_celule.h"

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace kit {

const QString &litereUzuale()
{
    static const QString litere = u"0123456789-./,:;()%# aăâbcdefghiîjklmnopqrsșştțţuvwxyz"
                                  u"AĂÂBCDEFGHIÎJKLMNOPQRSȘŞTȚŢUVWXYZ"_s;
    return litere;
}

void incarcaLitereCelule(const QList<QFont> &fonturi, const QString &litere)
{
    QImage foaie(1600, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&foaie);
    for (const QFont &f : fonturi) {
        p.setFont(f);
        for (int sfert = 0; sfert < 4; ++sfert)
            p.drawText(QPointF(sfert / 4.0, 20), litere);
    }
}

} // namespace kit
