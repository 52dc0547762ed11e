#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

// The fixed texts around a document's modules: its title and the two signature columns.
// The defaults are the contract's; letters and minutes give their own.
struct CadruDocx
{
    QString titlu = QStringLiteral("Contract prestări servicii informatice");
    QString semnaturaStanga = QStringLiteral("PRESTATORUL DE SERVICII INFORMATICE,");
    QString semnaturaDreapta = QStringLiteral("BENEFICIAR,");
    QString functieDreapta = QStringLiteral("Director,");
};

// Writes a minimal Word document (.docx): title, number line, the modules ("titlu" and
// "continut" of each map; a missing field is empty) and a borderless signature table.
// Works in memory and never fails on text input.
class DocxGenerator
{
public:
    static QByteArray genereaza(const QString &beneficiar, const QString &data, const QList<QVariantMap> &module,
                                const QString &numar, const CadruDocx &cadru = {});

    // The package's parts in their order, as (entry name, bytes); `genereaza` zips them.
    static QList<std::pair<QString, QByteArray>> parti(const QString &beneficiar, const QString &data,
                                                       const QList<QVariantMap> &module, const QString &numar,
                                                       const CadruDocx &cadru = {});
};
