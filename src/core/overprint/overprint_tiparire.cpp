/*
 * Supports printing and exporting an overprinted form. The pad functions turn an arrow into a
 * half-millimetre step and add it to one face's calibration pair. An export gets its name from
 * numeExport, then scrieExportCuCopie writes the PDF twice under free names: the first write must
 * succeed, the second is optional, and mesajExportDeschis words the outcome.
 */
#include "core/overprint/overprint_tiparire.h"

#include "foundation/api_errors.h"
#include "foundation/json_util.h"
#include "platform/system/document_names.h"
#include "platform/system/probed_folder.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace overprint {

PasPad pasPad(SageataPad sageata)
{
    switch (sageata) {
    case SageataPad::Sus: return {-0.5, 0};
    case SageataPad::Jos: return {0.5, 0};
    case SageataPad::Stanga: return {0, 0.5};
    case SageataPad::Dreapta: return {0, -0.5};
    }
    return {};
}

std::pair<double, double> perecheFata(const CalibrareOverprint &c, int fata)
{
    // Any face other than 2 uses the first pair, including 0 for a one-face form; seteazaFata
    // follows the same rule.
    return fata == 2 ? std::pair{c.ox2, c.oy2} : std::pair{c.ox1, c.oy1};
}

void seteazaFata(CalibrareOverprint &c, int fata, double ox, double oy)
{
    (fata == 2 ? c.ox2 : c.ox1) = ox;
    (fata == 2 ? c.oy2 : c.oy1) = oy;
}

void adaugaLaFata(CalibrareOverprint &c, int fata, PasPad pas)
{
    const auto [ox, oy] = perecheFata(c, fata);
    seteazaFata(c, fata, ox + pas.dx, oy + pas.dy);
}

QString numeExport(const QString &prefix, const QString &implicit, const QJsonObject &inregistrare, int fata,
                   bool fundal, QTime ora)
{
    static const QRegularExpression altceva(u"[^A-Za-z0-9]+"_s);
    const QString nume = inregistrare.contains(u"nume"_s) ? json::textForm(inregistrare.value(u"nume"_s)) : implicit;
    // "Pop Ștefan" becomes "Pop_tefan": the space and the non-ASCII letter form one run.
    return prefix + u'_' + QString(nume).replace(altceva, u"_"_s) + (fata > 0 ? u"_fata"_s + QString::number(fata) : QString()) + u'_'
        + (fundal ? u"TEST_cu_fundal"_s : u"real"_s) + u'-' + ora.toString(u"HHmmss"_s) + u".pdf"_s;
}

QString caleNeocupata(const QString &folder, const QString &nume)
{
    const QDir dir(folder);
    QString cale = dir.filePath(nume);
    const QFileInfo info(nume);
    const QString baza = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // With "a.pdf" and "a-2.pdf" present, the result is "a-3.pdf". The name is only found, not
    // reserved, so write it straight away.
    for (int n = 2; QFileInfo::exists(cale); ++n)
        cale = dir.filePath(baza + u'-' + QString::number(n) + ext);
    return cale;
}

namespace {

bool scrieNou(const QString &cale, const QByteArray &pdf)
{
    // QSaveFile writes to a temporary file and renames it on commit. A failed open or short write
    // skips the commit, so no partial PDF appears under the final name.
    QSaveFile f(cale);
    return f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size() && f.commit();
}

} // namespace

ExportCuCopie scrieExportCuCopie(const QByteArray &pdf, const QString &nume)
{
    ExportCuCopie e;
    // The certificate carries a CNP: the program's private temporary folder, never a shared one.
    e.cale = caleNeocupata(platform::privateTemporaryFolder(),
                           nume);
    // Throwing here comes before the Downloads copy, so a failed export leaves no copy behind.
    if (!scrieNou(e.cale, pdf))
        throw AppError(u"Nu s-a putut scrie fișierul "_s + e.cale);
    const QString folder = platform::probedDownloadsOrDocumentsFolder(&e.inDescarcari);
    // Numbered separately from the first file, since the two folders hold different files; cale
    // and copie may therefore differ in name.
    const QString copie = caleNeocupata(folder, nume);
    if (scrieNou(copie, pdf))
        e.copie = copie;
    return e;
}

QString mesajExportDeschis(const ExportCuCopie &e)
{
    if (e.copie.isEmpty())
        return u"PDF deschis."_s;
    // The same words wherever the copy went; its folder is a click away.
    return u"PDF deschis. Copie salvată în Descărcări:\n"_s + QFileInfo(e.copie).fileName();
}

int idInregistrare(const QJsonObject &inregistrare)
{
    bool ok = false;
    // Going through text accepts both 42 and "42".
    const int id = json::textForm(inregistrare.value(u"id"_s)).trimmed().toInt(&ok);
    return ok ? id : 0;
}

} // namespace overprint
