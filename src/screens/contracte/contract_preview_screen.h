#pragma once

#include "core/contracte/contract_pdf.h"
#include "models/contracte_models.h"
#include "platform/pdf/pdf_document.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
namespace kit {
class TextCrescator;
}

// "Vizionare contract": the contract's text as editable blocks, one per module, then the
// signature block; saves the text and writes the PDF and the Word document.
class ContractPreviewScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContractPreviewScreen)
public:
    ContractPreviewScreen(Contract contract, QList<QJsonObject> moduleAtasate, std::optional<Client> client,
                          QWidget *parent = nullptr);

    struct Stare
    {
        bool loading = true;
        bool saving = false;
        bool modified = false;
        bool saved = false;
        bool editing = false;
    };
    const Stare &stare() const { return m_stare; }
    const Contract &contract() const { return m_contract; }
    const QList<QJsonObject> &moduleEditate() const { return m_moduleEditate; }
    contracte::Semnatari semnatari() const;
    const std::optional<QByteArray> &semnatura() const { return m_semnatura; }
    const std::optional<QByteArray> &stampila() const { return m_stampila; }
    QList<kit::TextCrescator *> campuri() const { return m_controllers; }
    // The chip's text: "Salvat" or "Ciornă".
    QString textStatus() const;
    // The PDF as it would be printed now.
    contracte::DocumentPdf documentPdf() const;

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

private:
    void _initDinModule();
    void _initControllers();
    void _schimbat();
    void _aratBara();
    void _aratSemnaturi();

    Contract m_contract;
    QList<QJsonObject> m_atasate;
    std::optional<Client> m_client;
    QList<QJsonObject> m_moduleEditate;
    QList<kit::TextCrescator *> m_controllers;
    Stare m_stare;
    bool m_aplicaSemnatura = false;
    bool m_aplicaStampila = false;
    std::optional<QByteArray> m_semnatura;
    std::optional<QByteArray> m_stampila;
    std::optional<pdf::Fonts> m_fonturi;
    bool m_umplere = false;

    QStackedWidget *m_pagini = nullptr;
    QLabel *m_chip = nullptr;
    QToolButton *m_editeaza = nullptr;
    QToolButton *m_salveaza = nullptr;
    QWidget *m_inSalvare = nullptr;
    QToolButton *m_meniuSemnatura = nullptr;
    QVBoxLayout *m_blocuri = nullptr;
    QLineEdit *m_prestator = nullptr;
    QLineEdit *m_beneficiar = nullptr;
    QLineEdit *m_functie = nullptr;
    QLabel *m_imagini = nullptr;
};
