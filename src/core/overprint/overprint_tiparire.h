#pragma once

#include "core/api/api_diplome.h"

#include <QJsonObject>
#include <QString>
#include <QTime>

// The print screen's logic without widgets: the pad, the export's file name and the
// counter that lets only the latest preview change the screen.
namespace overprint {

// The preview shows the page a quarter turn clockwise, so the vertical arrows act on X.
enum class SageataPad { Sus, Jos, Stanga, Dreapta };
struct PasPad
{
    double dx = 0;
    double dy = 0;
};
PasPad pasPad(SageataPad sageata);

// The current face's pair, and that pair moved by a pad step.
std::pair<double, double> perecheFata(const CalibrareOverprint &c, int fata);
void adaugaLaFata(CalibrareOverprint &c, int fata, PasPad pas);
void seteazaFata(CalibrareOverprint &c, int fata, double ox, double oy);

// "diploma_<name>_fata2_real-101500.pdf": ASCII letters and digits only, runs of anything
// else one "_"; `implicit` when the record has no "nume"; a form of one face (`fata` 0)
// names no face.
QString numeExport(const QString &prefix, const QString &implicit, const QJsonObject &inregistrare, int fata,
                   bool fundal, QTime ora);
// The path in `folder` for `nume` that names no existing file: "-2", "-3"… before the
// extension, since the time-of-day stamp repeats across days.
QString caleNeocupata(const QString &folder, const QString &nume);

// An export opened from the temporary folder with a copy kept for the user: `cale` is the
// file written to the program's temporary folder, `copie` the copy in Downloads (after a write
// probe) or else Documents, empty when the copy failed. Neither overwrites an earlier file.
struct ExportCuCopie
{
    QString cale;
    QString copie;
    bool inDescarcari = false;
};
// Throws AppError when the first file cannot be written; a failed copy is left silent.
ExportCuCopie scrieExportCuCopie(const QByteArray &pdf, const QString &nume);
// The green message after the file opened: the folder named as the copy really went, and the
// copy by its full path.
QString mesajExportDeschis(const ExportCuCopie &e);

// The record's "id" as text parsed, 0 when it does not parse.
int idInregistrare(const QJsonObject &inregistrare);

// Numbers the preview requests; only the latest may change the screen.
class ContorCereri
{
public:
    int urmatoarea() { return ++m_ultima; }
    bool esteUltima(int numar) const { return numar == m_ultima; }
    int ultima() const { return m_ultima; }

private:
    int m_ultima = 0;
};

} // namespace overprint
