#pragma once

// The observations report a form tutor presents to a council: what the teachers signalled to
// the pupils of one class in a period, summed up for the class, listed per pupil and, when
// asked, detailed per pupil and day. Records in, PDF bytes out: no file, no server, no
// widget. It reads only its arguments and the font assets, so it may run off the UI thread.

#include "core/diriginte/situatie_elevi_logic.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QDateTime;
struct SituatieDate;

namespace pdf {
class Document;
}

class SituatieEleviPdfService
{
public:
    // Every non-empty emoji of the observations, in the order first met, then "💬" (the
    // sign of an observation without one).
    static QStringList emojiNecesare(const SituatieDate &date);

    // `imaginiEmoji`: PNG bytes per emoji; a missing one is drawn as a coloured disc.
    // Throws AppError when a font cannot be loaded, an image cannot be decoded or the
    // document cannot be written.
    static QByteArray genereaza(const QString &anScolar, const QString &clasa, const SituatieDate &date,
                                const QString &diriginte, const QHash<QString, QByteArray> &imaginiEmoji,
                                const SituatieEleviPdfOptiuni &optiuni, const QString &unitate);
    // The same document laid into `doc`, stamped with `generat` (tests read its layout).
    static void compune(pdf::Document &doc, const QString &anScolar, const QString &clasa, const SituatieDate &date,
                        const QString &diriginte, const QHash<QString, QByteArray> &imaginiEmoji,
                        const SituatieEleviPdfOptiuni &optiuni, const QString &unitate, const QDateTime &generat);
};
