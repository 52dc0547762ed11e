/*
 * Builds the pupil-side record book from entries that carry marks as newline-separated text and
 * absences as ready counts. genereazaCarnet creates the document and stamps the time; compune
 * fills it, first asking detectCalificativ whether the marks are qualifiers, since that one answer
 * sets the labels and the columns for the whole book. The frame, the tables and the absences
 * summary come from PdfCarnetService.
 */
#include "services/pdf_carnet_elev_service.h"

#include "platform/pdf/pdf_document.h"
#include "services/pdf_carnet_service.h"

#include <QColor>
#include <QDateTime>
#include <QJsonObject>

using namespace Qt::StringLiterals;


// Trimming also drops the carriage return of a Windows line end: "9\r\n\n 10 " gives "9" and "10".
QStringList PdfCarnetElevService::parseNoteString(const QString &note)
{
    QStringList out;
    for (const QString &bucata : note.split(u'\n')) {
        const QString t = bucata.trimmed();
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

// Entries are scanned in order and the first deciding mark ends the search: "FB" answers true, "8"
// answers false, while a text that is neither is passed over. The comparison is case-sensitive.
// With no deciding mark the answer is false, so the numeric layout is used.
bool PdfCarnetElevService::detectCalificativ(const QList<CarnetEntry> &intrari)
{
    static const QStringList calificative{u"FB"_s, u"B"_s, u"S"_s, u"I"_s, u"Ins"_s};
    for (const CarnetEntry &e : intrari) {
        for (const QString &nota : parseNoteString(e.note)) {
            if (calificative.contains(nota))
                return true;
            bool ok = false;
            nota.toDouble(&ok);
            if (ok)
                return false;
        }
    }
    return false;
}

void PdfCarnetElevService::compune(pdf::Document &doc, const QString &clasa, const QList<CarnetEntry> &intrari,
                                   const QString &numeElev, const QDateTime &generat)
{
    const bool calificativ = detectCalificativ(intrari);
    pdf::Flow &flow = PdfCarnetService::cadruPagina(doc, clasa, numeElev, generat);
    int note = 0;
    int absente = 0;
    int motivate = 0;
    for (const CarnetEntry &e : intrari) {
        note += int(parseNoteString(e.note).size());
        absente += e.numarAbsente;
        motivate += e.numarAbsenteMotivate;
    }
    flow.add(PdfCarnetService::sumarGeneral(int(intrari.size()), note, absente, motivate,
                                            calificativ ? u"Calificative"_s : u"Note"_s));
    flow.add(pdf::VSpace(16));
    const QColor titlu = QColor::fromRgba(0xFF0D47A1);
    flow.add(pdf::Text(u"CENTRALIZATOR "_s + (calificativ ? u"CALIFICATIVE"_s : u"NOTE"_s)).size(13).bold().color(titlu));
    flow.add(pdf::VSpace(6));

    QList<qreal> latimi{25, 130, 90, 140};
    QStringList titluri{u"Nr."_s, u"Disciplina"_s, u"Profesor"_s, calificativ ? u"Calificative"_s : u"Note"_s};
    // The average column exists only for numeric marks; its width, its title and the cell appended
    // to each row below must stay under the same condition.
    if (!calificativ) {
        latimi.append(45);
        titluri.append(u"Media"_s);
    }
    pdf::Table t = PdfCarnetService::tabel(latimi, titluri, QColor::fromRgba(0xFF1565C0));
    for (int i = 0; i < intrari.size(); ++i) {
        const CarnetEntry &e = intrari[i];
        const QStringList n = parseNoteString(e.note);
        QList<pdf::Cell> rand{QString::number(i + 1), pdf::Cell(e.disciplina).bold(), e.profesor,
                              n.isEmpty() ? u"-"_s : n.join(u", "_s)};
        if (!calificativ)
            rand.append(pdf::Cell(e.media.isEmpty() ? u"-"_s : e.media).bold());
        t.row(rand);
    }
    flow.add(t.tag(u"centralizator_note"_s));
    flow.add(pdf::VSpace(16));
    flow.add(pdf::Text(u"CENTRALIZATOR ABSENȚE"_s).size(13).bold().color(QColor::fromRgba(0xFFB71C1C)));
    flow.add(pdf::VSpace(6));
    QList<PdfCarnetService::RandCentralizator> randuri;
    for (const CarnetEntry &e : intrari) {
        if (e.numarAbsente == 0)
            continue;
        // Numbers run over the printed rows only: if just the second and fifth disciplines have
        // absences, they become 1 and 2, and row 2 is shaded.
        const int nr = int(randuri.size()) + 1;
        randuri.append({nr, e.disciplina, e.numarAbsente, e.numarAbsenteMotivate, nr % 2 == 0});
    }
    flow.add(PdfCarnetService::centralizatorAbsente(randuri));
}

QByteArray PdfCarnetElevService::genereazaCarnet(const QString &clasa, const QList<CarnetEntry> &intrari,
                                                 const QString &numeElev)
{
    pdf::Document doc;
    compune(doc, clasa, intrari, numeElev, QDateTime::currentDateTime());
    return doc.toPdf();
}
