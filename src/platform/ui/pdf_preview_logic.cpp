#include "platform/ui/pdf_preview_logic.h"

#include "platform/system/app_error.h"
#include "platform/system/document_names.h"
#include "platform/system/desktop_opener.h"
#include "platform/system/standard_folders.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

constexpr std::array<qreal, 9> kZoomSteps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

} // namespace

PdfPreviewLogic::PdfPreviewLogic(QByteArray pdf, QString suggestedFileName) : m_pdf(std::move(pdf))
{
    m_fileName = safeServerFileName(suggestedFileName, u"document.pdf"_s);
    if (!m_fileName.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        m_fileName += u".pdf"_s;
}

QString PdfPreviewLogic::defaultSavePath() const
{
    return QDir(personalDocumentFolder(PersonalFolder::Documents)).filePath(m_fileName);
}

void PdfPreviewLogic::saveTo(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_pdf) != m_pdf.size() || !file.commit())
        throw AppError(u"Documentul nu a putut fi salvat în %1: %2"_s.arg(QDir::toNativeSeparators(path), file.errorString()));
}

QString PdfPreviewLogic::openWithDefaultApplication() const
{
    const QString path = QDir(privateTemporaryFolder()).filePath(m_fileName);
    saveTo(path);
    if (!openFileWithDefaultHandler(path))
        throw AppError(u"Nu s-a putut deschide documentul %1."_s.arg(QDir::toNativeSeparators(path)));
    return path;
}

qreal PdfPreviewLogic::zoomIn(qreal factor)
{
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), factor + 0.001);
    return next == kZoomSteps.end() ? kZoomSteps.back() : *next;
}

qreal PdfPreviewLogic::zoomOut(qreal factor)
{
    auto it = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), factor - 0.001);
    return it == kZoomSteps.begin() ? kZoomSteps.front() : *(it - 1);
}

QString PdfPreviewLogic::zoomLabel(qreal factor)
{
    return u"%1 %"_s.arg(qRound(factor * 100));
}

QString PdfPreviewLogic::pageLabel(int page, int count)
{
    return u"Pagina %1 / %2"_s.arg(count > 0 ? page + 1 : 0).arg(count);
}

} // namespace platform
