#include "widgets/pictograme.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

struct SetPictograme
{
    QString familie;
    QRawFont font;
    QHash<QString, char32_t> coduri;
};

const SetPictograme &setulPictograme()
{
    static const SetPictograme set = [] {
        SetPictograme s;
        const int id = QFontDatabase::addApplicationFont(u":/assets/icons/material/MaterialIcons-Regular.ttf"_s);
        if (id >= 0)
            s.familie = QFontDatabase::applicationFontFamilies(id).value(0);
        QFile fisier(u":/assets/icons/material/MaterialIcons-Regular.ttf"_s);
        if (fisier.open(QIODevice::ReadOnly))
            s.font.loadFromData(fisier.readAll(), 24, QFont::PreferDefaultHinting);
        QFile harta(u":/assets/icons/material/codepoints"_s);
        if (harta.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&harta);
            QString linie;
            while (in.readLineInto(&linie)) {
                const qsizetype spatiu = linie.indexOf(u' ');
                bool ok = false;
                const uint cod = linie.mid(spatiu + 1).trimmed().toUInt(&ok, 16);
                if (spatiu > 0 && ok)
                    s.coduri.insert(linie.left(spatiu), char32_t(cod));
            }
        }
        return s;
    }();
    return set;
}

// The code of a glyph the font really has, or 0.
char32_t codPictograma(const QString &nume)
{
    const SetPictograme &s = setulPictograme();
    const char32_t c = s.coduri.value(nume, 0);
    if (c == 0 || s.familie.isEmpty() || !s.font.supportsCharacter(c))
        return 0;
    return c;
}

} // namespace

bool arePictograma(const QString &nume)
{
    return codPictograma(nume) != 0;
}

QPixmap pixmapPictograma(const QString &nume, const QColor &culoare, int marime)
{
    const char32_t c = codPictograma(nume);
    if (c == 0 || marime <= 0)
        return {};
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(marime, marime) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QFont font(setulPictograme().familie);
    // The glyphs are designed on a square of the font's pixel size.
    font.setPixelSize(marime);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(culoare);
    painter.drawText(QRectF(0, 0, marime, marime), Qt::AlignCenter, QString::fromUcs4(&c, 1));
    return pixmap;
}

QIcon pictograma(const QString &nume, const QColor &culoare, int marime)
{
    const QPixmap pixmap = pixmapPictograma(nume, culoare, marime);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

} // namespace kit
