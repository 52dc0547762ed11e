#include "widgets/avansuri_caractere.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace kit {
namespace {

// Characters whose advance alone bounds their share of a laid-out line: Latin letters, digits
// and punctuation, Romanian letters, dashes, quotes and the ellipsis.
bool avansSigurCaracter(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD)
        return false;
    if (c < 0x0250)
        return true;
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E);
}

// Digits, the space and the signs between them in numbers, codes, dates and telephone numbers;
// then the middle dot and the small letters that join a date to its distance in days ("azi",
// "acum 5 zile") or a count to its noun ("12 elevi"). No "f": most faces join it to its
// neighbour ("fi", "fl").
constexpr QStringView kSemne = u"0123456789 .,:;-/+()%\u00B7abcdeghijklmnopqrstuvwxyz";
// The numbers' signs alone, for a face that joins or lays out some of the letters otherwise.
constexpr qsizetype kSemneCifre = 21;

// Each ordered pair of the signs, one after another: the Lyndon words of one and two signs in
// order (a de Bruijn sequence of order two), closed by the first sign again.
QString perechiSemne(QStringView semne)
{
    QString text;
    for (qsizetype a = 0; a < semne.size(); ++a) {
        text.append(semne[a]);
        for (qsizetype b = a + 1; b < semne.size(); ++b) {
            text.append(semne[a]);
            text.append(semne[b]);
        }
    }
    text.append(semne[0]);
    return text;
}

// The face a measured line drew its glyphs in, and the line's ascent and height.
struct LiniaMasurata
{
    QRawFont font;
    qreal ascent = 0;
    qreal inaltime = 0;
};

// `text` laid out on one line in `font`: each glyph's advance (to the next one's start, or the
// line's end) in 64ths of a pixel, as long as each character is one glyph on the baseline; with
// `linia`, also its face and metrics, when one face drew it all.
std::optional<std::vector<int>> avansuriGlife(const QString &text, const QFont &font, std::vector<quint32> *glife,
                                              LiniaMasurata *linia = nullptr)
{
    QTextLayout asezare(text, font);
    QTextOption optiune;
    optiune.setTextDirection(Qt::LeftToRight);
    optiune.setAlignment(Qt::AlignLeft);
    asezare.setTextOption(optiune);
    asezare.setCacheEnabled(true);
    asezare.beginLayout();
    QTextLine linie = asezare.createLine();
    if (!linie.isValid())
        return std::nullopt;
    linie.setLineWidth(0x01000000);
    asezare.endLayout();
    QList<QPointF> pozitii;
    std::vector<quint32> indici;
    const QList<QGlyphRun> runs = asezare.glyphRuns();
    // One face draws a text of signs alone: a fallback face for some would be another run.
    if (linia && runs.size() != 1)
        return std::nullopt;
    for (const QGlyphRun &run : runs) {
        pozitii.append(run.positions());
        for (const quint32 g : run.glyphIndexes())
            indici.push_back(g);
    }
    if (pozitii.size() != text.size())
        return std::nullopt;
    pozitii.append(QPointF(linie.horizontalAdvance(), pozitii.first().y()));
    std::vector<int> avansuri;
    for (qsizetype i = 0; i + 1 < pozitii.size(); ++i) {
        const qreal dx = (pozitii[i + 1].x() - pozitii[i].x()) * 64;
        if (pozitii[i + 1].y() != pozitii[i].y() || dx != std::round(dx))
            return std::nullopt;
        avansuri.push_back(int(dx));
    }
    if (glife)
        *glife = std::move(indici);
    if (linia)
        *linia = {runs.front().rawFont(), linie.ascent(), linie.height()};
    return avansuri;
}

} // namespace

// The signs' advances read from one line of every pair of them and from each alone: a sign's
// advance followed by another (the font's kerning of the pair in it) and at a text's end.
std::optional<AvansuriCaractere::Cifre> AvansuriCaractere::_citesteCifre(const QFont &font, QStringView semne)
{
    const QString perechi = perechiSemne(semne);
    std::vector<quint32> glife;
    LiniaMasurata linia;
    const std::optional<std::vector<int>> inPerechi = avansuriGlife(perechi, font, &glife, &linia);
    if (!inPerechi)
        return std::nullopt;
    Cifre c;
    c.font = linia.font;
    c.ascent = linia.ascent;
    c.inaltime = linia.inaltime;
    c.minRightBearing = QFontMetricsF(font).minRightBearing();
    c.index.fill(-1);
    for (qsizetype i = 0; i < semne.size(); ++i)
        c.index[semne[i].unicode()] = int(i);
    std::vector<quint32> glif(size_t(semne.size()), 0);
    std::vector<bool> vazut(size_t(semne.size()), false);
    for (qsizetype i = 0; i + 1 < perechi.size(); ++i) {
        const int a = c.index[perechi[i].unicode()];
        const int b = c.index[perechi[i + 1].unicode()];
        // A sign drawn as another glyph beside some neighbour is substituted: not added up.
        if (vazut[size_t(a)] && glif[size_t(a)] != glife[size_t(i)])
            return std::nullopt;
        vazut[size_t(a)] = true;
        glif[size_t(a)] = glife[size_t(i)];
        c.perechi[size_t(a) * kNumarSemne + size_t(b)] = (*inPerechi)[size_t(i)];
    }
    for (qsizetype i = 0; i < semne.size(); ++i) {
        std::vector<quint32> singur;
        const std::optional<std::vector<int>> avans = avansuriGlife(QString(semne[i]), font, &singur);
        if (!avans || singur.front() != glif[size_t(i)])
            return std::nullopt;
        c.singure[size_t(i)] = avans->front();
        c.glife[size_t(i)] = glif[size_t(i)];
    }
    // The sums checked against whole texts laid out, pairs of every kind among them: a font that
    // lays out its signs otherwise than pair by pair is left to the layout.
    const QFontMetrics fm(font);
    for (const QString &proba : {perechi, perechi.mid(7, 41), u"0745 123 456"_s, u"(12.03.2026) 1/2 -3,5%"_s,
                                 u"12.03.2026 \u00B7 acum 15 zile"_s, u"azi \u00B7 ieri \u00B7 12 elevi"_s}) {
        const bool dinSemne =
            std::all_of(proba.cbegin(), proba.cend(), [&c](QChar x) { return x.unicode() < 0x100 && c.index[x.unicode()] >= 0; });
        if (dinSemne && sumaCifre(c, proba) != fm.horizontalAdvance(proba))
            return std::nullopt;
    }
    return c;
}

std::optional<AvansuriCaractere::Cifre> AvansuriCaractere::_citesteSemne(const QFont &font)
{
    static_assert(kSemne.size() == qsizetype(kNumarSemne));
    if (std::optional<Cifre> toate = _citesteCifre(font, kSemne))
        return toate;
    return _citesteCifre(font, kSemne.first(kSemneCifre));
}

int AvansuriCaractere::avansSemn(const Cifre &c, QStringView text, qsizetype i)
{
    const size_t semn = size_t(c.index[text[i].unicode()]);
    return i + 1 < text.size() ? c.perechi[semn * kNumarSemne + size_t(c.index[text[i + 1].unicode()])]
                               : c.singure[semn];
}

int AvansuriCaractere::sumaCifre(const Cifre &c, QStringView text)
{
    qint64 suma = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        suma += avansSemn(c, text, i);
    return qRound(qreal(suma) / 64);
}

AvansuriCaractere::AvansuriCaractere(const QFont &font, const QPaintDevice *dispozitiv)
    : m_font(font),
      m_masurat(dispozitiv ? QFont(font, dispozitiv) : font),
      m_marja(kMarjaKerning * QFontMetricsF(font).height()),
      m_fara(font.letterSpacing() != 0 || font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase)
{
    m_latine.fill(-1);
    m_semne.fill(-1);
}

std::optional<int> AvansuriCaractere::avansMaxim(QStringView text)
{
    if (m_fara)
        return std::nullopt;
    std::optional<QFontMetricsF> masura;
    qreal suma = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!avansSigurCaracter(u))
            return std::nullopt;
        qreal &avans = u < 0x250 ? m_latine[u] : m_semne[u - 0x2010];
        if (avans < 0) {
            if (!masura)
                masura.emplace(m_masurat);
            avans = masura->horizontalAdvance(c);
        }
        suma += avans;
    }
    return int(std::ceil(suma + m_marja * qreal(text.size()))) + 1;
}

const AvansuriCaractere::Cifre *AvansuriCaractere::_cifrePentru(QStringView text)
{
    if (m_fara || text.isEmpty())
        return nullptr;
    for (const QChar c : text)
        if (c.unicode() >= 0x100 || !kSemne.contains(c))
            return nullptr;
    const Cifre *cifre = _cifre();
    if (!cifre)
        return nullptr;
    for (const QChar c : text)
        if (cifre->index[c.unicode()] < 0)
            return nullptr;
    return cifre;
}

std::optional<int> AvansuriCaractere::avansExact(QStringView text)
{
    const Cifre *cifre = _cifrePentru(text);
    if (!cifre)
        return std::nullopt;
    return sumaCifre(*cifre, text);
}

std::optional<AvansuriCaractere::LinieExacta> AvansuriCaractere::linieExacta(QStringView text)
{
    const Cifre *cifre = _cifrePentru(text);
    if (!cifre)
        return std::nullopt;
    QList<quint32> glife(text.size());
    QList<QPointF> pozitii(text.size());
    qint64 x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        glife[i] = cifre->glife[size_t(cifre->index[text[i].unicode()])];
        pozitii[i] = QPointF(qreal(x) / 64, 0);
        x += avansSemn(*cifre, text, i);
    }
    LinieExacta linie;
    linie.glife.setRawFont(cifre->font);
    linie.glife.setGlyphIndexes(glife);
    linie.glife.setPositions(pozitii);
    linie.avans64 = x;
    linie.ascent = cifre->ascent;
    linie.inaltime = cifre->inaltime;
    linie.minRightBearing = cifre->minRightBearing;
    return linie;
}

const AvansuriCaractere::Cifre *AvansuriCaractere::_cifre()
{
    if (!m_cifre && (!qApp || QThread::currentThread() != qApp->thread())) {
        m_cifre = std::make_shared<const std::optional<Cifre>>(_citesteSemne(m_masurat));
    } else if (!m_cifre) {
        // Read once a font for the whole application (on its thread): every table asks again.
        static QHash<QString, std::shared_ptr<const std::optional<Cifre>>> citite;
        const QString cheie = m_masurat.key();
        auto it = citite.constFind(cheie);
        if (it == citite.constEnd())
            it = citite.insert(cheie, std::make_shared<const std::optional<Cifre>>(_citesteSemne(m_masurat)));
        m_cifre = *it;
    }
    return *m_cifre ? &**m_cifre : nullptr;
}

} // namespace kit

