#pragma once

// The record book ("CARNET ELEV") of one pupil: counts, a marks and an absences summary,
// a detail block per discipline and a bar chart of every discipline with two marks or more.
// Records in, PDF bytes out; no file, no server. Throws AppError when the font asset cannot
// be read or the document cannot be written.

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QColor;
class QDateTime;

namespace pdf {
class Document;
class Flow;
class Node;
class Table;
struct PageInfo;
} // namespace pdf

// The colours the record books and the progress sheet share (0xAARRGGBB).
namespace culoriCarnet {
inline constexpr quint32 kTitlu = 0xFF0D47A1;
inline constexpr quint32 kAlbastru = 0xFF1565C0;
inline constexpr quint32 kRosu = 0xFFC62828;
inline constexpr quint32 kVerdeStatus = 0xFF2E7D32;
inline constexpr quint32 kVerdeSumar = 0xFF388E3C;
inline constexpr quint32 kRosuSumar = 0xFFE53935;
inline constexpr quint32 kSumarFond = 0xFFE3F2FD;
inline constexpr quint32 kSumarChenar = 0xFF90CAF9;
inline constexpr quint32 kBaraTrece = 0xFF42A5F5;
inline constexpr quint32 kBaraPica = 0xFFE57373;
inline constexpr quint32 kGrila = 0xFFE0E0E0;
inline constexpr quint32 kZebra = 0xFFFAFAFA;
inline constexpr quint32 kGri = 0xFF757575;
inline constexpr quint32 kSubsol = 0xFF9E9E9E;
} // namespace culoriCarnet

class PdfCarnetService
{
public:
    // `discipline`: objects with "disciplina", "profesor", "note" ([{"nota","data"}]) and
    // "absente" ([{"data","motivat"}]), in the order to show.
    static QByteArray genereazaCarnet(const QString &clasa, const QJsonArray &discipline,
                                      const QString &numeElev);

    // The whole document laid into `doc`, stamped with `generat` (tests read its layout).
    static void compune(pdf::Document &doc, const QString &clasa, const QJsonArray &discipline,
                        const QString &numeElev, const QDateTime &generat);

    // The page frame shared with the pupil-side record book: A4 flow, header and footer.
    static pdf::Flow &cadruPagina(pdf::Document &doc, const QString &clasa, const QString &numeElev,
                                  const QDateTime &generat);
    // A label over a big coloured value, for the summary box.
    static pdf::Node sumarItem(const QString &eticheta, qsizetype valoare, const QColor &culoare,
                               qreal marimeEticheta = 7, qreal marimeValoare = 16);
    // "Pagina n / m" at the foot of every page.
    static pdf::Node subsol(const pdf::PageInfo &pagina);
    // The pieces below are shared with the pupil-side record book.
    // The summary box of counts; `etichetaNote` names the marks ("Note" or "Calificative").
    static pdf::Node sumarGeneral(int discipline, int note, int absente, int motivate, const QString &etichetaNote);
    // A record-book table of fixed columns with its coloured heading row.
    static pdf::Table tabel(const QList<qreal> &latimi, const QStringList &titluri, const QColor &fondTitlu,
                            qreal marime = 8, qreal padding = 4);
    // One row of the absences summary; `umbrit` shades it.
    struct RandCentralizator
    {
        int nr = 0;
        QString nume;
        int total = 0;
        int motivate = 0;
        bool umbrit = false;
    };
    // The absences summary with its TOTAL row; unexcused is total − excused.
    static pdf::Node centralizatorAbsente(const QList<RandCentralizator> &randuri);
    // The record-book form of a date: 2025-03-14 → 14.03.2025.
    static QString fmtDate(const QString &data);
};
