/*
 * A widget that shows the stored documents as cards and acts on them, keeping the list it read
 * together with the filters that narrow it. Choosing a kind or a date range goes through small
 * setters, while whatever has to wait for an answer (reading, the form, status, deletion,
 * download, editing in Word) is a QCoro coroutine. A card's row number and action key meet in one
 * dispatcher.
 */
#pragma once

#include "core/documente_word/biblioteca_mea_logic.h"
#include "widgets/cereri_noi.h"
#include "core/documente_word/templates_service.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLineEdit;
namespace contracte_ui {
class PaginiLista;
} // namespace contracte_ui
namespace kit {
// Declared but not defined here, which is enough to return it by value in a declaration; code that
// calls or defines that method needs the full type.
struct RandCard;
} // namespace kit

// The dashboard's "Documentele mele": the subscriber's stored documents, filtered by text,
// kind and date, with the saved/unsaved switch, the form, download and editing in Word.
class DocumenteMeleScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DocumenteMeleScreen)
public:
    explicit DocumenteMeleScreen(QWidget *parent = nullptr);
    ~DocumenteMeleScreen() override;

    bool loading() const { return m_loading; }
    const QList<contracte::DocumentMeu> &documente() const { return m_documente; }
    const contracte::FiltreDocumente &filtre() const { return m_filtre; }

    QCoro::Task<> _incarca();
    void _alegeTip(std::optional<QString> tip);
    void _setInterval(std::optional<std::pair<QDate, QDate>> interval);
    QCoro::Task<> _selecteazaInterval();
    QCoro::Task<> _formular(std::optional<contracte::DocumentMeu> d);
    // Taken by value, so the coroutine keeps its own document even if the list is replaced while
    // it waits.
    QCoro::Task<> _toggleStatus(contracte::DocumentMeu d);
    QCoro::Task<> _sterge(contracte::DocumentMeu d);
    QCoro::Task<> _descarca(contracte::DocumentMeu d);
    QCoro::Task<> _editeazaInWord(contracte::DocumentMeu d);

private:
    void _construiesteChipuri();
    void _construiesteCorp();
    QWidget *_paginaGoala();
    kit::RandCard _randDocument(const contracte::DocumentMeu &d);
    void _actiune(int rand, const QString &cheie);
    void _arataRaspuns(const QJsonObject &reply, int ms = 4000);

    bool m_loading = true;
    QList<contracte::DocumentMeu> m_documente;
    contracte::FiltreDocumente m_filtre;
    QLineEdit *m_cautare = nullptr;
    QHBoxLayout *m_chipuri = nullptr;
    QStringList m_cheiChipuri;   // what the chips' strip was built for
    contracte_ui::PaginiLista *m_pagini = nullptr;
    kit::CereriNoi m_cereri;
};
