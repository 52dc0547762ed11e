#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

// The psycho-pedagogical report of a satisfaction launch: a cover of layers, then the
// analysis, the answers' distribution, the pupils' voices and the recommendations, each from
// a new page. The texts and figures are the server's; this only lays them out. Stateless.
class SatisfactiePdfService final
{
public:
    // Lays the report out on a worker thread and writes Documents/Rapoarte/raport_psihopedagogic_<stamp>.pdf once
    // the bytes exist; returns the path. Throws AppError for a report of the wrong shape, a
    // missing face, or a folder or file that cannot be written.
    static QCoro::Task<QString> genereaza(QString versiune, QString clase, QJsonObject raport, QString profesor);
    // The document alone, generated at `moment`.
    static QByteArray pdf(const QString &versiune, const QString &clase, const QJsonObject &raport,
                          const QString &profesor, const QDateTime &moment);

    // Throws AppError naming the first value of a wrong kind (a missing "raport" included).
    static void verificaForma(const QJsonObject &raport);

    // The global score's colour, its lighter tone and its verdict (below is strictly less).
    static QRgb culoareScor(double procent);
    static QString verdictScor(double procent);
    // A value on the 1-5 scale: an average or a bar's option value.
    static QRgb culoareLikert(double valoare);
    // The same hue and saturation with the lightness times 0.62 or 1.3, clamped.
    static QRgb tonInchis(QRgb culoare);
    static QRgb tonDeschis(QRgb culoare);

    // The free answers by question wording, in the order of each wording's first answer;
    // an element without wording or text is skipped.
    struct GrupaRaspunsuri
    {
        QString intrebare;
        QStringList raspunsuri;
    };
    static QList<GrupaRaspunsuri> _grupeazaRaspunsuri(const QJsonArray &raspunsuriText);
};
