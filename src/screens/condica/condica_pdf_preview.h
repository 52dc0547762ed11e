#pragma once

#include <QByteArray>
#include <QWidget>

namespace platform {
class PdfPageView;
}

// A book PDF shown page by page, with no print or zoom controls; its one button saves it
// into Documents/Condica and opens it with the system's PDF application (printing is done
// from there). The button's text and the file's base name are the caller's.
class CondicaPdfPreview final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CondicaPdfPreview)
public:
    CondicaPdfPreview(QByteArray pdf, QString titlu, QWidget *parent = nullptr,
                      QString textButon = QStringLiteral("Deschide PDF (aplicația de sistem — printezi de acolo)"),
                      QString bazaFisier = QStringLiteral("condica"));
    ~CondicaPdfPreview() override;

    const QString &titlu() const { return m_titlu; }
    int pageCount() const;
    void _saveAndOpen();

Q_SIGNALS:
    void salvat(const QString &cale);

private:
    QByteArray m_pdf;
    QString m_titlu;
    QString m_baza;
    platform::PdfPageView *m_pagini;
};
