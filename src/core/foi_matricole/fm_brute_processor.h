#pragma once

// Turns a pupil's raw catalogue-archive record (the server's "fm_brute_data") into the three
// sections of a transcript: "master" (the header), "pag1" (one school-year row per class of
// the level) and "discipline" (one row per discipline with its averages per class).
//
// One-shot: build it with the record, call proceseaza() once, drop it. It never changes the
// record. A value of the wrong JSON type under a key read as a list, an object, a text or
// the CNP throws AppError.

#include "models/transcript_models.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class FmBruteProcessor
{
public:
    FmBruteProcessor(QJsonObject brut, NivelFM nivel, std::optional<int> nrRegistru,
                     std::optional<QString> dataRegistru, QString adeveMatrico);

    QJsonObject proceseaza() const;
    // The key that joins an archive row to its disciplines: the four ids with "|", a missing
    // one written "null".
    static QString cheieArhiva(const QJsonObject &rand);
    // The result of proceseaza() as a document map ("nivel", "master", "pag1", "discipline"
    // with the averages under their column keys), ready for DocumentComplet::fromJson.
    static QJsonObject caDocument(const QJsonObject &rezultat, NivelFM nivel);

    QJsonArray arhiva() const;
    QJsonArray istoricClase() const;
    QJsonArray clasaInfoLookup() const;
    QJsonObject dateUnit() const;
    QJsonObject datePers() const;
    QJsonObject numeAct() const;
    std::optional<QJsonObject> registru() const;
    QString unitatePj() const;
    qint64 cnp() const;
    QList<int> claseFm() const;

    // Upper case with Ă Â Î Ș Ț (both Ș/Ț forms) folded to A I S T: the merge key of a
    // discipline's spellings.
    static QString _normalizeazaDiacritice(const QString &text);
    // How many of ĂÂÎȘȚăâîșțŞŢşţ a spelling holds: the best-accented spelling is printed.
    static int numarDiacritice(const QString &text);
    // The class number at the start of a class name ("IX B" 9, "PREG" 0), or none.
    static std::optional<int> _clasaFmDinNumeClasa(const std::optional<QString> &numeClasa);

private:
    QString _calcDataLocNasterii() const;
    QJsonArray _istoricImbogatit() const;
    QString _calcMentiuni() const;
    QJsonArray _calcPag1() const;
    QJsonArray _calcDiscipline() const;

    QJsonArray lista(const QString &key) const;
    QJsonObject obiect(const QString &key) const;

    struct _MentiuneEntry
    {
        int anull = 0;
        QString eticheta;
        QString mentiune;
    };

    QJsonObject m_brut;
    NivelFM m_nivel;
    std::optional<int> m_nrRegistru;
    std::optional<QString> m_dataRegistru;
    QString m_adeveMatrico;
};
