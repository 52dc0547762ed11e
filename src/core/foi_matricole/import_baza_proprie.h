#pragma once

// The own pupil base's import of the SIIIR "raport 400" workbook: finds the header row and
// the columns by their names, checks each data row and keeps the good ones as the rows that
// "fm_baza_import" takes. No widgets and no server: the screen sends the rows itself.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
struct XlsxCell;
}

class ImportBazaProprie
{
public:
    using Rand = QList<platform::XlsxCell>;

    // The header is looked for among this many rows at the top of the sheet.
    static constexpr int kRanduriAntet = 10;

    struct Coloana
    {
        QString cheie;   // the wire key
        QStringList nume; // header names tried in order, normalised
        bool necesara = false;
    };
    // The sixteen columns in the order their keys are sent.
    static const QList<Coloana> &coloane();

    struct Rezultat
    {
        QJsonArray elevi;  // the good rows, in sheet order
        QStringList erori; // one line per rejected row, in sheet order
    };

    // Upper case, Ă Â Î Ș Ş Ț Ţ folded, runs of blanks made one, trimmed: header texts only.
    static QString norm(const QString &text);
    // The 0-based index of the header row; 0 when none of the first rows has CNP and NUME.
    static int randAntet(const QList<Rand> &randuri);
    // Normalised header text to its 0-based column; the leftmost of two equal headers wins.
    static QHash<QString, int> hartaColoane(const Rand &antet);
    // The cell's text, trimmed; "" for a missing column, a cell past the row's end or no value.
    static QString celula(const Rand &rand, int coloana);

    // Checks the rows of the first sheet. Throws ApiMesajError for a sheet without data rows,
    // a header without CNP / NUME / PRENUME1, and a sheet with no row worth sending or reporting.
    static Rezultat verifica(const QList<Rand> &randuri);
    // Decodes the workbook and checks its first sheet; the reader's DocumentError passes through.
    static Rezultat citeste(const QByteArray &continut);
};

// What the report shows of the server's reply: counts read leniently, one line per server error.
struct RaportImportBaza
{
    int importati = 0;
    int sariti = 0;
    QStringList eroriServer;

    static RaportImportBaza din(const QJsonObject &data);
};
