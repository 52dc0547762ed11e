#pragma once

#include "core/contracte/pregatire_text.h"
#include "platform/pdf/pdf_document.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace kit {
class TextCrescator;
}

// A numbered document's preview (contracts, letters, minutes): the bar with the chip, edit,
// save, PDF, Word and the signature and stamp menu; a white sheet whose modules are editable
// blocks; the signer block kept at the end of the saved content; the save followed by the
// record's update; the PDF and the Word document written to the desktop. A kind builds its
// sheet around the blocks and gives its record's calls and documents.
class PreviewDocumentScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewDocumentScreen)
public:
    struct Stare
    {
        bool loading = true;
        bool saving = false;
        bool modified = false;
        bool saved = false;
        bool editing = false;
    };
    const Stare &stare() const { return m_stare; }
    const QList<QJsonObject> &moduleEditate() const { return m_moduleEditate; }
    contracte::Semnatari semnatari() const;
    const std::optional<QByteArray> &semnatura() const { return m_semnatura; }
    const std::optional<QByteArray> &stampila() const { return m_stampila; }
    QList<kit::TextCrescator *> campuri() const { return m_controllers; }
    // The chip's text: "Salvat" or "Ciornă".
    QString textStatus() const;

    QCoro::Task<> _incarcaContinut();
    QCoro::Task<> _incarcaImaginiDinDB();
    void _incarcaFont();
    void _editeaza();
    QCoro::Task<> _salveaza();
    // "semnatura" or "stampila", as the menu's entries.
    void _comuta(const QString &valoare);
    // The path written, empty on a failure (shown).
    QString _printeaza();
    QString _exportaWord();

protected:
    struct TextePreview
    {
        QString numeEcran;
        QString titlu;            // the bar's, once loaded
        QString titluIncarcare;   // the bar's while loading
        QString editeaza;         // the edit button's tooltip
    };
    PreviewDocumentScreen(TextePreview texte, QList<QJsonObject> moduleAtasate, QWidget *parent);

    // The sheet's column, to build the kind's sheet in; `adaugaBlocuri` places the modules.
    QVBoxLayout *foaie() const { return m_foaie; }
    void adaugaBlocuri();
    // A plain-text line of the sheet, added to `layout` (the sheet's column when none).
    QLabel *textFoaie(const QString &text, const QString &nume, const QString &stil, Qt::Alignment aliniere,
                      QBoxLayout *layout = nullptr);
    // A signer line bound to `linie` of the block: read-only outside edit mode, changes count.
    QLineEdit *campSemnatar(QString contracte::Semnatari::*linie, const QString &nume, bool bold,
                            Qt::Alignment aliniere, QWidget *parent);
    // The preview of the stamp and the signature (200 × 100), or an empty space.
    QLabel *imaginiSemnatura(QWidget *parent);
    // A rule, then the provider's line, the images and a line on the left, "BENEFICIAR," with
    // the name and function lines and a line on the right.
    void adaugaColoaneSemnatari(int spatiuDreapta);
    // The record's saved content: its id (none: not stored, nothing read or saved) and the
    // kind's two calls.
    struct ContinutSalvat
    {
        std::optional<qint64> id;
        std::function<QCoro::Task<std::optional<QList<QJsonObject>>>(qint64)> citeste;
        std::function<QCoro::Task<QJsonObject>(qint64, QList<QJsonObject>)> salveaza;
    };
    // The block's first texts and switches, then the fonts, the images and the content.
    void porneste(const contracte::Semnatari &initiale, ContinutSalvat continut);

    // A PDF's description with what the screen holds now: the modules, the block, the images
    // and the fonts.
    template<typename DocumentPdf>
    DocumentPdf cuContinut(DocumentPdf d) const
    {
        d.module = m_moduleEditate;
        d.semnatari = semnatari();
        d.semnatura = m_semnatura;
        d.stampila = m_stampila;
        d.fonturi = m_fonturi;
        return d;
    }

    // The edited modules as the Word writer takes them.
    QList<QVariantMap> moduleWord() const;

    // The kind's keys, placeholders and record update (a call built from copies).
    virtual contracte::CheiSemnatari cheiSemnatari() const { return {}; }
    virtual QString completeaza(const QString &text) const = 0;
    virtual std::function<QCoro::Task<QJsonObject>()> actualizare(bool aplicaSemnatura) const = 0;
    // The update went through: the screen's copy takes what it sent.
    virtual void actualizat(bool aplicaSemnatura) = 0;
    virtual QString textActualizareEsuata() const = 0;
    virtual QByteArray documentPdfBytes() const = 0;
    virtual QByteArray documentWordBytes() const = 0;
    // "Contract_", "Adresa_", "PV_" and the record's number, for the file names.
    virtual std::pair<QString, QString> numeFisier() const = 0;

private:
    void _initDinModule();
    void _initControllers();
    void _schimbat();
    void _aratBara();
    void _aratSemnaturi();

    QList<QJsonObject> m_atasate;
    QList<QJsonObject> m_moduleEditate;
    QList<kit::TextCrescator *> m_controllers;
    QList<std::pair<QString contracte::Semnatari::*, QLineEdit *>> m_campuriSemnatar;
    contracte::Semnatari m_initiale;
    ContinutSalvat m_continut;
    Stare m_stare;
    bool m_aplicaSemnatura = false;
    bool m_aplicaStampila = false;
    std::optional<QByteArray> m_semnatura;
    std::optional<QByteArray> m_stampila;
    std::optional<pdf::Fonts> m_fonturi;
    bool m_umplere = false;
    QString m_titlu;

    QLabel *m_titluBara = nullptr;
    QStackedWidget *m_pagini = nullptr;
    QLabel *m_chip = nullptr;
    QToolButton *m_editeaza = nullptr;
    QToolButton *m_salveaza = nullptr;
    QWidget *m_inSalvare = nullptr;
    QToolButton *m_meniuSemnatura = nullptr;
    QVBoxLayout *m_foaie = nullptr;
    QVBoxLayout *m_blocuri = nullptr;
    QLabel *m_imagini = nullptr;
};
