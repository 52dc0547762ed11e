#pragma once

#include "models/contracte_models.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class PanouModuleAtasate;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

// One stored contract's page: its data, its attached modules in order and its documents,
// with the preview, the edit form and the generation from a template.
class ContractDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContractDetailScreen)
public:
    explicit ContractDetailScreen(Contract contract, QWidget *parent = nullptr);

    const Contract &contract() const { return m_contract; }
    const QList<QJsonObject> &moduleAtasate() const;
    const QList<ModulContract> &biblioteca() const;
    const QList<DocumentConex> &documente() const { return m_documente; }
    bool incarcaModule() const;
    bool incarcaDocumente() const { return m_incarcaDocumente; }
    QTabWidget *taburi() const { return m_taburi; }
    QListWidget *listaModule() const;

    QCoro::Task<> _incarcaTot();
    QCoro::Task<> _incarcaModule();
    QCoro::Task<> _incarcaDocumente();
    // A drag from `de` dropped before position `la` of the list as it was.
    QCoro::Task<> _reordoneazaModule(int de, int la);
    QCoro::Task<> _stergeModul(int pozitie);
    QCoro::Task<> _adaugaModul();
    QCoro::Task<> _atasazaModul(ModulContract modul);
    QCoro::Task<> _adaugaDocument();
    QCoro::Task<> _stergeDocument(DocumentConex document);
    QCoro::Task<> _previzualizeaza();
    QCoro::Task<> _editeaza();
    QCoro::Task<> _genereazaDocument();

Q_SIGNALS:
    // The contract was saved in the edit form: whoever opened this page closes it with true.
    void contractSalvat();

private:
    QWidget *_buildDetalii();
    QWidget *_buildDocumente();
    void _aratDocumente();

    Contract m_contract;
    QList<DocumentConex> m_documente;
    bool m_incarcaDocumente = true;

    QTabWidget *m_taburi = nullptr;
    PanouModuleAtasate *m_module = nullptr;
    QStackedWidget *m_paginiDocumente = nullptr;
    QLabel *m_numarDocumente = nullptr;
    QVBoxLayout *m_randuriDocumente = nullptr;
};
