#pragma once

#include "core/registru/registru_formate.h"
#include "models/registru_modele.h"

#include <QDialog>

#include <optional>

#include <qcoro/qcorotask.h>

class CampListaRegistru;
class MesajRegistru;
class QLineEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class RegistruSesiune;

// One register entry written: new, a copy of another, a change or the completion of a
// reserved number. Stays open with what was typed until the server accepts it.
class RegistruFormDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruFormDialog(RegistruSesiune &sesiune, int idAnul, std::optional<DocumentRegistru> document,
                       std::optional<DocumentRegistru> sursa, QWidget *parent = nullptr);

    bool nou() const { return !m_document; }
    registru::CampuriIntrare campuri() const;
    const std::optional<DocumentRegistru> &rezultat() const { return m_rezultat; }
    void salveaza();
    void reject() override; // not while a save runs

Q_SIGNALS:
    void salvat(const DocumentRegistru &intrare);

private:
    QCoro::Task<void> _salveaza();
    void _arataSalvare(bool ruleaza);
    void _reincarcaListe();
    void _scrieNotaNumar();

    RegistruSesiune &m_sesiune;
    int m_idAnul;
    std::optional<DocumentRegistru> m_document;
    std::optional<DocumentRegistru> m_rezultat;
    std::optional<QDate> m_data;
    std::optional<QDate> m_dataEmitent;
    std::optional<QDate> m_dataExpedierii;
    QLineEdit *m_emitent = nullptr;
    QLineEdit *m_numarEmitent = nullptr;
    QPlainTextEdit *m_continut = nullptr;
    QLineEdit *m_conexare = nullptr;
    CampListaRegistru *m_compartiment = nullptr;
    CampListaRegistru *m_modRezolvare = nullptr;
    CampListaRegistru *m_destinatar = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QPushButton *m_salveaza = nullptr;
    QPushButton *m_renunta = nullptr;
    QLabel *m_notaNumar = nullptr;
    bool m_ruleaza = false;
};

// The number the server gave; true when the user asks for a copy ("Duplică").
QCoro::Task<bool> arataNumarulRegistru(QWidget *context, DocumentRegistru intrare);
