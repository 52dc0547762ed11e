#pragma once

#include "core/documente_word/generare_document_logic.h"
#include "widgets/cereri_noi.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
namespace contracte_ui {
class PaginiLista;
} // namespace contracte_ui

namespace kit {
class GardaModificari;
}

// The add and edit form of a global template. "Salvează" runs the checks and keeps the
// dialog open with their red message; it closes only when the form may be sent.
class FormularTemplateDialog final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormularTemplateDialog)
public:
    FormularTemplateDialog(std::optional<contracte::TemplateGlobal> t, QWidget *parent);

    contracte::FormularTemplateGlobal formular() const;
    QCoro::Task<> _alegeFisier();

private:
    void _actualizeazaFisier();
    void _salveaza();

    std::optional<contracte::TemplateGlobal> m_editat;
    QComboBox *m_categorie;
    QLineEdit *m_denumire;
    QPlainTextEdit *m_descriere;
    QLineEdit *m_sursa;
    QLineEdit *m_tags;
    QPushButton *m_fisier;
    kit::GardaModificari *m_garda = nullptr;
    QLabel *m_marime;
    std::optional<QString> m_fisierNume;
    std::optional<QByteArray> m_fisierBytes;
};

// "Gestionare bibliotecă template-uri": every global template as a card, added, edited and
// deleted through the library's service. Opened only from the library's "Gestionare".
class TemplateAdminScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateAdminScreen)
public:
    explicit TemplateAdminScreen(QWidget *parent = nullptr);

    bool loading() const { return m_loading; }
    const QList<contracte::TemplateGlobal> &templateuri() const { return m_templateuri; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _formular(std::optional<contracte::TemplateGlobal> t = std::nullopt);
    QCoro::Task<> _sterge(contracte::TemplateGlobal t);

private:
    void _construieste();
    QWidget *_paginaGoala();
    void _arataRaspuns(const QJsonObject &reply);

    bool m_loading = true;
    QList<contracte::TemplateGlobal> m_templateuri;
    contracte_ui::PaginiLista *m_pagini = nullptr;
    kit::CereriNoi m_cereri;
};
