#include "widgets/litere_celule.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace kit {

const QString &litereUzuale()
{
    static const QString litere = u"0123456789-./,:;()%# aăâbcdefghiîjklmnopqrsșştțţuvwxyz"
                                  u"AĂÂBCDEFGHIÎJKLMNOPQRSȘŞTȚŢUVWXYZ„”…"_s;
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
        // Qt's glyph cache rounds a glyph 63/64 past a pixel up to a place of its own, a whole
        // pixel on. Four starts a quarter apart put each letter of a text in four of those five
        // places: each letter alone at a whole pixel and at 63/64 completes them.
        const QRawFont litera = QRawFont::fromFont(f);
        const QList<quint32> glife = litera.glyphIndexesForString(litere);
        QList<quint32> toate;
        QList<QPointF> locuri;
        for (qsizetype i = 0; i < glife.size(); ++i) {
            for (const qreal rest : {0.0, 63.0 / 64}) {
                toate.append(glife.at(i));
                locuri.append(QPointF(qreal(i % 150) * 10 + rest, 20 + qreal(i / 150) * 10));
            }
        }
        QGlyphRun sir;
        sir.setRawFont(litera);
        sir.setGlyphIndexes(toate);
        sir.setPositions(locuri);
        p.drawGlyphRun(QPointF(), sir);
    }
}

void incarcaLitereWidgeturi(QWidget *radacina, QList<QFont> alte, const QString &litere)
{
    QList<QFont> fonturi;
    const auto adauga = [&fonturi](const QFont &f) {
        if (!fonturi.contains(f))
            fonturi.append(f);
    };
    radacina->ensurePolished();
    adauga(radacina->font());
    for (QWidget *w : radacina->findChildren<QWidget *>()) {
        w->ensurePolished();
        adauga(w->font());
    }
    for (const QFont &f : std::as_const(alte))
        adauga(f);
    incarcaLitereCelule(fonturi, litere);
}

} // namespace kit
