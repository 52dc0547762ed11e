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
    // `numeFisier`: the file's name before its time stamp; empty means the title.
    ProgresPreviewScreen(QByteArray pdf, QString titlu, QWidget *parent = nullptr, QString folder = {},
                         QString numeFisier = {});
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
    QString m_numeFisier;
    platform::PdfPageView *m_pagini;
};
