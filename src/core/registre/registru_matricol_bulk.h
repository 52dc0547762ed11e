#pragma once

// The bulk register of a school year: the pupils of the end-of-year catalogue, filtered by
// class and search, each turned from its archive record into a transcript for the
// generator; pupils without a usable CNP or archive are counted as omitted.

#include "models/transcript_models.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

QList<QJsonObject> eleviFiltratiRegistru(const QList<QJsonObject> &elevi, const std::optional<QString> &clasa,
                                         const QString &cautare);
// Every distinct non-empty "clasa", by character code.
QStringList claseRegistruMatricol(const QList<QJsonObject> &elevi);

NivelFM nivelDinCiclu(const QString &ciclu);
// The pupil handed to the generator. A "combinat" pupil is printed in the lower-secondary
// group with its I–VIII table (the generator prints only primar, gim and lic).
RegistruElevPdf elevPdfDinBrute(const QJsonObject &brut, const QString &ciclu, bool cuXIII);

class PregatireRegistruMatricol
{
public:
    using BruteDataFn = std::function<QCoro::Task<QJsonObject>(qint64)>;
    explicit PregatireRegistruMatricol(BruteDataFn bruteData) : m_bruteData(std::move(bruteData)) {}

    // Before each pupil: "Se procesează k/N: nume".
    std::function<void(const QString &)> laProgres;
    std::function<bool()> continua;

    struct Rezultat
    {
        QList<RegistruElevPdf> elevi;
        int omisi = 0;
    };
    QCoro::Task<Rezultat> pregateste(QList<QJsonObject> elevi);

    // "Registru generat: N elevi" and " (k omiși)" when some were left out.
    static QString mesajSucces(const Rezultat &rezultat);

private:
    BruteDataFn m_bruteData;
};
