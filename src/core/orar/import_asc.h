#pragma once

#include "core/orar/asc_import_service.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The aSc import dialog's choices over the server's analysis, without a window: what the
// user settled, the to-clarify list, and the lessons each unit class receives. Everything is
// worked out from the reader's cells at every call; nothing is cached.
namespace orar {

struct IntrareDeLamurit
{
    // An "ambiguu" cell, or else a lesson (its key, the analysis entry and its cells).
    std::optional<AscCelula> celula;
    QString cheieLectie;
    QJsonObject lectie;
    int nrCelule = 0;
};

struct ImportConstruit
{
    QJsonArray clase;             // [{"id_clasa", "sloturi"}] in the order of their first lesson
    QStringList nerezolvate;      // "class, day ora n: discipline (teacher)"
    int ore = 0;
    int clasaNeimportata = 0;
    int faraSarcina = 0;
    int nerezolvateNr = 0;
    int comunSarite = 0;
    int oreLaClasa(int idClasa) const;
};

class ImportAscStare
{
public:
    ImportAscStare(AscOrar orar, const QJsonObject &analiza, QSet<int> claseCuPropunere);

    const AscOrar &orar() const { return m_orar; }
    const QJsonObject &analiza() const { return m_an; }
    const QSet<int> &claseCuPropunere() const { return m_claseCuPropunere; }

    // The user's choices; none (nullopt) means "not imported" / "not matched".
    QMap<QString, std::optional<int>> claseMap;
    QMap<QString, std::optional<QString>> profesoriMap;
    QMap<QString, int> alegeriLectii;        // lesson key → option's id_disciplina, -1 = skip
    QMap<QString, QString> alegeriAmbigue;   // cell key → teacher
    QList<QJsonObject> claseUnitate;
    QList<QJsonObject> cadreUnitate;
    QHash<QString, QJsonObject> lectii;      // lesson key → analysis entry

    // A new analysis; with `pastreaza` the user's class and teacher choices stay.
    void aplicaAnaliza(const QJsonObject &raspuns, bool pastreaza);
    // The analysis request; a re-analysis also sends the matches the user holds.
    QJsonObject cerereAnaliza(bool reanaliza) const;
    // Entries of the analysis's "clase" or "profesori" that are not sure (the tab titles).
    int nesigure(const QString &cheie) const;
    int celuleClasa(const QString &clasaAsc) const;

    QList<IntrareDeLamurit> listaDeLamurit() const;
    QString profImplicit(const AscCelula &celula) const;
    QString profAles(const AscCelula &celula) const;   // the choice, else the default
    std::optional<QJsonObject> rezolva(const QString &clasa, const QString &profesor, const QString &disciplina) const;
    ImportConstruit construieste() const;
    QString numeClasaUnitate(int idClasa) const;

    // The confirmation's text, and the report lines and totals of the server's result.
    QString textConfirmare(const ImportConstruit &c) const;
    struct Raport
    {
        int ore = 0;
        int clase = 0;
        QStringList linii;
    };
    static Raport raport(const QList<QJsonObject> &rezumat);

    static QString cheieLectie(const QString &clasa, const QString &profesor, const QString &disciplina);

private:
    AscOrar m_orar;
    QJsonObject m_an;
    QSet<int> m_claseCuPropunere;
};

} // namespace orar
