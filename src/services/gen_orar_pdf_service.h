#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace pdf {
class Document;
class Fonts;
}

// The timetable documents: plain records in, a laid-out document (or its PDF bytes) out;
// no server, no widget, so they may be built off the UI thread once the fonts are
// registered on it.
class GenOrarPdfService
{
public:
    // A teacher's name without a CNP note, a second name after " / " or stray blanks.
    static QString numeCadru(const QJsonValue &valoare);

    struct OptiuniUnitate
    {
        QString anScolar;
        QString unitate;
        QString minister;
        QString antet;
        QString cif;
        QString nrInregistrare;
        QString dataInregistrare;
        QString valabil;
        QString avizCa;
        QString director;
        QString intocmit;
        bool colorat = true;
        bool listaCadre = true;
        int codPseudo = 2000000001;
        QList<QJsonObject> propuneri;
    };

    static std::unique_ptr<pdf::Document> documentUnitate(const OptiuniUnitate &o, const pdf::Fonts &fonturi);
    static std::unique_ptr<pdf::Document> documentPeClase(const QString &anScolar, const QList<QJsonObject> &propuneri,
                                                          const pdf::Fonts &fonturi);
    static std::unique_ptr<pdf::Document> documentInformativ(const QJsonObject &raspuns, const pdf::Fonts &fonturi);
    static std::unique_ptr<pdf::Document> documentPeProfesori(const std::optional<QStringList> &activitati,
                                                              const QString &anScolar, const QList<QJsonObject> &propuneri,
                                                              const pdf::Fonts &fonturi);
    static std::unique_ptr<pdf::Document> documentAvertismente(const QString &anScolar, const QStringList &linii,
                                                               const QString &titlu, const pdf::Fonts &fonturi);

    // The same, written as PDF bytes. Throw AppError when the fonts or the writing fail.
    static QByteArray orarUnitate(const OptiuniUnitate &o, const pdf::Fonts &fonturi);
    static QByteArray orarPeClase(const QString &anScolar, const QList<QJsonObject> &propuneri, const pdf::Fonts &fonturi);
    static QByteArray orarInformativ(const QJsonObject &raspuns, const pdf::Fonts &fonturi);
    static QByteArray orarPeProfesori(const std::optional<QStringList> &activitati, const QString &anScolar,
                                      const QList<QJsonObject> &propuneri, const pdf::Fonts &fonturi);
    static QByteArray raportAvertismente(const QString &anScolar, const QStringList &linii, const QString &titlu,
                                         const pdf::Fonts &fonturi);

    // Shared helpers.
    static QString _fmtOreNum(double ore);
    static QString _saptEticheta(const QJsonValue &saptamana);
    static QRgb _culoareDisciplina(const QString &disciplina);
    static double _oreSapt(const QList<QJsonObject> &sloturi);
    static QString _fold(const QJsonValue &valoare);
};
