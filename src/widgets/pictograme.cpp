#include "widgets/pictograme.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QRawFont>
#include <QTextStream>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

struct FontPictograme
{
    QString familie;
    QRawFont font;
};

struct SetPictograme
{
    FontPictograme plin;
    // The outlined glyphs that screens name ("badge_outlined"), under the filled ones' codes.
    FontPictograme contur;
    QHash<QString, char32_t> coduri;
};

FontPictograme incarcaFontPictograme(const QString &cale)
{
    FontPictograme f;
    const int id = QFontDatabase::addApplicationFont(cale);
    if (id >= 0)
        f.familie = QFontDatabase::applicationFontFamilies(id).value(0);
    QFile fisier(cale);
    if (fisier.open(QIODevice::ReadOnly))
        f.font.loadFromData(fisier.readAll(), 24, QFont::PreferDefaultHinting);
    return f;
}

const SetPictograme &setulPictograme()
{
    static const SetPictograme set = [] {
        SetPictograme s;
        s.plin = incarcaFontPictograme(u":/assets/icons/material/MaterialIcons-Regular.ttf"_s);
        s.contur = incarcaFontPictograme(u":/assets/icons/material/MaterialIconsOutlined-Regular.ttf"_s);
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

constexpr QStringView kSufixContur = u"_outlined";

struct GlifaPictograma
{
    char32_t cod = 0;
    const FontPictograme *font = nullptr;
};

// A glyph the font really has, or a code of 0.
GlifaPictograma glifaPictograma(const QString &nume)
{
    const SetPictograme &s = setulPictograme();
    const bool contur = nume.endsWith(kSufixContur) && !s.coduri.contains(nume);
    const FontPictograme &f = contur ? s.contur : s.plin;
    const char32_t c = s.coduri.value(contur ? nume.chopped(kSufixContur.size()) : nume, 0);
    if (c == 0 || f.familie.isEmpty() || !f.font.supportsCharacter(c))
        return {};
    return {c, &f};
}

char32_t codPictograma(const QString &nume)
{
    return glifaPictograma(nume).cod;
}

} // namespace

bool arePictograma(const QString &nume)
{
    return codPictograma(nume) != 0;
}

QPixmap pixmapPictograma(const QString &nume, const QColor &culoare, int marime)
{
    const GlifaPictograma glifa = glifaPictograma(nume);
    const char32_t c = glifa.cod;
    if (c == 0 || marime <= 0)
        return {};
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // Every list and bar asks for the same few glyphs again each time a screen opens.
    const QString cheie = u"pictograma|"_s + nume + u'|' + QString::number(culoare.rgba(), 16) + u'|'
                          + QString::number(marime) + u'|' + QString::number(dpr);
    // The cache serves the GUI thread only.
    const bool inCache = qApp && QThread::currentThread() == qApp->thread();
    QPixmap pixmap;
    if (inCache && QPixmapCache::find(cheie, &pixmap))
        return pixmap;
    pixmap = QPixmap(QSize(marime, marime) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QFont font(glifa.font->familie);
    // The glyphs are designed on a square of the font's pixel size.
    font.setPixelSize(marime);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(culoare);
    painter.drawText(QRectF(0, 0, marime, marime), Qt::AlignCenter, QString::fromUcs4(&c, 1));
    painter.end();
    if (inCache)
        QPixmapCache::insert(cheie, pixmap);
    return pixmap;
}

namespace {

constexpr QStringView kPrefixPictograma = u"material:";

// Draws its glyph at the size asked for (never above the size it was made for, as a
// pixmap icon would), and keeps its name so that a button can redraw it in its own colour.
class MotorPictograma final : public QIconEngine
{
public:
    MotorPictograma(const QString &nume, const QColor &culoare, int marime)
        : m_nume(nume), m_culoare(culoare), m_marime(marime)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize s = actualSize(rect.size(), mode, state);
        const QRect tinta(rect.x() + (rect.width() - s.width()) / 2, rect.y() + (rect.height() - s.height()) / 2,
                          s.width(), s.height());
        painter->drawPixmap(tinta, pixmap(s, mode, state));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int latura = std::min({size.width(), size.height(), m_marime});
        return {latura, latura};
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Drawn once per size and mode: lists paint the same icon on every row.
        const int latura = actualSize(size, mode, state).width();
        const quint64 cheie = (quint64(latura) << 8) | quint64(mode == QIcon::Disabled);
        if (const auto gasit = m_desenate.constFind(cheie); gasit != m_desenate.constEnd())
            return *gasit;
        QColor c = m_culoare;
        if (mode == QIcon::Disabled)
            c.setAlphaF(c.alphaF() * 0.38);
        const QPixmap p = pixmapPictograma(m_nume, c, latura);
        m_desenate.insert(cheie, p);
        return p;
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels; the glyph is drawn for the screen's own ratio.
        return pixmap(scale > 0 ? size / scale : size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_marime, m_marime)}; }
    QString iconName() override { return kPrefixPictograma.toString() + m_nume; }
    QString key() const override { return u"MotorPictograma"_s; }
    QIconEngine *clone() const override { return new MotorPictograma(m_nume, m_culoare, m_marime); }

private:
    QString m_nume;
    QColor m_culoare;
    int m_marime;
    QHash<quint64, QPixmap> m_desenate;
};

} // namespace

QIcon pictograma(const QString &nume, const QColor &culoare, int marime)
{
    if (codPictograma(nume) == 0 || marime <= 0)
        return {};
    // One icon (and its drawn pixmaps) for every button that asks for the same glyph: a
    // table of a hundred rows with their buttons would draw each glyph a hundred times.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return QIcon(new MotorPictograma(nume, culoare, marime));
    static QHash<QString, QIcon> facute;
    static const bool golitLaIesire = [] {
        // Gone with the application, not after it: their pixmaps need it.
        qAddPostRoutine([] { facute.clear(); });
        return true;
    }();
    Q_UNUSED(golitLaIesire);
    const QString cheie = nume + u'|' + QString::number(culoare.rgba(), 16) + u'|' + QString::number(marime);
    auto it = facute.constFind(cheie);
    if (it == facute.constEnd())
        it = facute.insert(cheie, QIcon(new MotorPictograma(nume, culoare, marime)));
    return *it;
}

namespace {

// Shows the row (its icon, its box) only while its text is shown.
class UrmeazaTextul final : public QObject
{
public:
    UrmeazaTextul(QLabel *text, QWidget *rand) : QObject(rand), m_rand(rand) { text->installEventFilter(this); }

    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
            m_rand->setVisible(event->type() == QEvent::ShowToParent);
        return QObject::eventFilter(obj, event);
    }

private:
    QWidget *m_rand;
};

} // namespace

QWidget *cuPictograma(const QString &nume, const QColor &culoare, int marime, QLabel *text)
{
    auto *rand = new QWidget(text->parentWidget());
    auto *l = new QHBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    auto *icon = new QLabel(rand);
    icon->setObjectName(u"pictograma"_s);
    icon->setPixmap(pixmapPictograma(nume, culoare, marime));
    const bool ascuns = text->isHidden();
    new UrmeazaTextul(text, rand);
    l->addWidget(icon, 0, text->wordWrap() ? Qt::AlignTop : Qt::AlignVCenter);
    text->setParent(rand);
    l->addWidget(text, 1);
    if (ascuns) {
        text->hide();
        rand->hide();
    }
    return rand;
}

QString numePictograma(const QIcon &icon)
{
    const QString nume = icon.name();
    return nume.startsWith(kPrefixPictograma) ? nume.mid(kPrefixPictograma.size()) : QString();
}

QIcon pictogramaInCuloare(const QIcon &icon, const QColor &culoare)
{
    const QString nume = numePictograma(icon);
    if (nume.isEmpty())
        return icon;
    const QList<QSize> marimi = icon.availableSizes();
    return pictograma(nume, culoare, marimi.isEmpty() ? 24 : marimi.first().width());
}

} // namespace kit
