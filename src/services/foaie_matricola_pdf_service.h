#pragma once

// The transcript (foaie matricolă) or certificate of studies of one pupil as a two-page
// A4 PDF, its average check against the catalogue archive, the combined I–VIII transcript
// and the register intake block the bulk register prints. Stateless: all static.

#include "models/transcript_models.h"
#include "services/ecran_apelant.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class QDateTime;

namespace pdf {
class Node;
}

struct DiferentaMedie
{
    QString clasa; // "V" to "XIII"
    double mediaCalculata = 0;
    double mediaReferintei = 0;
    QString status;
};

class FoaieMatricolaPdfService
{
public:
    // How the page-2 fitting ended: the bytes, the pages, the scale used and the builds made.
    struct Potrivire
    {
        QByteArray pdf;
        int pagini = 0;
        double scala = 1.0;
        int constructii = 0;
    };

    // Writes the PDF into the transcripts folder (_folderTemporar) and opens it while the screen
    // is shown; returns the file. Throws AppError when building or writing fails.
    static QString genereazaSiPreview(EcranApelant *ecran, const DocumentComplet &doc, bool cuXIII = true);
    static QByteArray genereaza(const DocumentComplet &doc, bool cuXIII = true);
    static Potrivire genereazaPotrivit(const DocumentComplet &doc, bool cuXIII = true);
    static QString numeFisier(const DocumentComplet &doc, const QDateTime &cand);
    // "veridan3_foi_matricole" beside the program when it can be made and written in, else in
    // the user's documents folder.
    static QString _folderTemporar();

    static QList<DiferentaMedie> verificaDiferenteMedii(const DocumentComplet &doc);
    // One line of the warning that lists the differences.
    static QString linieDiferenta(const DiferentaMedie &d);
    static DocumentComplet construiesteDocumentCombinatPublic(const QJsonObject &combinat);
    static pdf::Node registruIntrare(const DocumentComplet &doc, const std::optional<QString> &titlu, bool cuXIII);

    static pdf::Node _tabelDiscipline(const DocumentComplet &doc, bool cuXIII, double scala = 1.0);
    static QString _formatRO(double numar);
    static QString _inLitere(double numar);
    static QString _formatDate(const std::optional<QString> &text);
    // The CNP for its boxes and the register line: padded on the left with "0" to 13 digits.
    static QString textCnp(qint64 cnp);
    // The fiscal code for its 8 boxes: digits only, right-aligned with blanks.
    static QString textCif(const std::optional<QString> &cif);
};
