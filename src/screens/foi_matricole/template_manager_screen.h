#pragma once

#include "core/foi_matricole/fm_familii.h"

#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// The unit's discipline templates by level: added, edited, duplicated and deleted here,
// copied into a transcript's discipline grid from the editor.
class TemplateManagerScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateManagerScreen)
public:
    explicit TemplateManagerScreen(QWidget *parent = nullptr);
    ~TemplateManagerScreen() override;

    NivelOptional filtru() const { return m_filtru; }
    const FmTemplateListaHolder &lista() const { return *m_lista; }

private:
    QWidget *_buildToolbar();
    void _setFiltru(NivelOptional filtru);
    void _buildLista(const StareAsync<QList<TemplateDisciplineSummary>> &s);
    void _listeVechi();
    QCoro::Task<> _adauga();
    QCoro::Task<> _editeaza(TemplateDisciplineSummary sumar);
    QCoro::Task<> _duplica(TemplateDisciplineSummary sumar);
    QCoro::Task<> _confirmaStergere(TemplateDisciplineSummary sumar);
    void _snack(const QString &text, const QColor &culoare);

    NivelOptional m_filtru;
    std::shared_ptr<FmTemplateListaHolder> m_lista;
    QList<QPushButton *> m_chipuri;
    QStackedWidget *m_continut = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_textGol = nullptr;
    QTableWidget *m_tabel = nullptr;
    QList<TemplateDisciplineSummary> m_randuri;   // the table's rows, for their painted buttons
};
