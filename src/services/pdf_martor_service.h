#pragma once

#include "models/teste_models.h"

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace pdf {
class Document;
class Span;
} // namespace pdf

// The answer-key document of a questionnaire: the pupil's sheet, then the marking scheme
// with the correct options in green and a summary of letters and points. Statements go
// through a small formula renderer (LaTeX-like marks to raised and lowered runs); images
// are fetched one by one from the server, SVG pictures rasterised first. Stateless.
class PdfMartorService final
{
public:
    using Antete = QList<std::pair<QByteArray, QByteArray>>;
    using UrlDupaId = std::function<QString(int id)>;

    // The PDF as standard Base64 text. Throws AppError when the font or the layout fails;
    // an image that cannot be had is left out. `destinatari`, the pupils a launch went to, is
    // 0 for the editor's preview, which comes before any launch.
    static QCoro::Task<QString> genereazaPdfMartor(Antete headers, QString titlu, QString disciplina, QString sfarsit,
                                                   UrlDupaId urlIntrebare, UrlDupaId urlOptiune, QString inceput,
                                                   QList<IntrebareDB> intrebari, QString profesor,
                                                   QString titluDocument,
                                                   std::optional<qint64> destinatari = std::nullopt);

    // What the pages are made of, for the layout pass and its tests.
    struct Imagini
    {
        QHash<int, QByteArray> intrebari;   // by question id
        QHash<int, QByteArray> optiuni;     // by option id
        QSet<int> intrebariDinSvg;          // kept apart: a question and an option may share an id
        QSet<int> optiuniDinSvg;
    };
    struct Date
    {
        QString titlu;
        QString disciplina;
        QString inceput;
        QString sfarsit;
        QList<IntrebareDB> intrebari;
        QString profesor;
        QString titluDocument;
        QDateTime generat;
        Imagini imagini;
        std::optional<qint64> destinatari;
    };
    static void _compune(pdf::Document &doc, const Date &date);

    struct ImageResult
    {
        QByteArray bytes;   // PNG or JPEG
        bool dinSvg = false;
    };
    // A whole request limited to 10 s; nothing on any failure.
    static QCoro::Task<std::optional<ImageResult>> _downloadImageWithType(QString url, Antete headers);
    // The reply's reading: status 200 with 50 bytes or more, PNG or JPEG as it is, SVG converted.
    static std::optional<ImageResult> _imagineDinRaspuns(int status, const QByteArray &body);
    static bool _isPng(const QByteArray &bytes);
    static bool _isJpeg(const QByteArray &bytes);
    static bool _isSvg(const QByteArray &bytes);
    // The server's SVG without anything that reaches outside it: DOCTYPE (entities), and every
    // <image> or href that is not a data: URI. Empty above 1 MB.
    static QByteArray _svgFaraReferinte(const QByteArray &svg);
    // 400 px wide, 1 to 2,000 px high (a taller picture is cut at the bottom).
    static std::optional<QByteArray> _svgToPng(const QByteArray &svg);

    static QString _formatPunctaj(double punctaj);
    static QString _cleanLatex(QString text);
    static QList<pdf::Span> _richText(const QString &text, bool bold, qreal size, const QColor &color = Qt::black);
};
