#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// What the PDF preview does besides showing pages, kept apart from the window:
// zoom steps and labels, saving under the suggested name, opening a copy elsewhere.
class PdfPreviewLogic
{
public:
    PdfPreviewLogic(QByteArray pdf, QString suggestedFileName);

    const QByteArray &pdf() const { return m_pdf; }
    // The suggested name made safe, always ending in ".pdf".
    QString fileName() const { return m_fileName; }
    // In the user's documents folder.
    QString defaultSavePath() const;

    // Throws AppError with a Romanian message when the file cannot be written.
    void saveTo(const QString &path) const;
    // Writes a copy in the temporary folder and hands it to the default application;
    // returns the copy's path. Throws AppError when either step fails.
    QString openWithDefaultApplication() const;

    static qreal zoomIn(qreal factor);
    static qreal zoomOut(qreal factor);
    static QString zoomLabel(qreal factor);
    static QString pageLabel(int page, int count);

private:
    QByteArray m_pdf;
    QString m_fileName;
};

} // namespace platform
