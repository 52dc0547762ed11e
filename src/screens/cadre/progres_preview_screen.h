#pragma once

#include <QByteArray>
#include <QWidget>

namespace platform {
class PdfPageView;
}

// A progress sheet shown page by page, with one action: save it under "Rapoarte" in the
// documents folder and open it with the default PDF application.
class ProgresPreviewScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgresPreviewScreen)
public:
    // `folder`: where the sheet is saved; empty means "Rapoarte" in the documents folder.
    ProgresPreviewScreen(QByteArray pdf, QString titlu, QWidget *parent = nullptr, QString folder = {});
    ~ProgresPreviewScreen() override;

    const QString &titlu() const { return m_titlu; }
    int pageCount() const;

    void _saveAndOpen();

Q_SIGNALS:
    void salvat(const QString &cale);

private:
    QByteArray m_pdf;
    QString m_titlu;
    QString m_folder;
    platform::PdfPageView *m_pagini;
};
