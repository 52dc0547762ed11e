/*
 * Declares the screen for one launch: it is handed a Trimitere, and its loading, document and
 * file-message work runs in coroutines. The two flags and the result array can be read from
 * outside but are changed only by the class itself.
 */
#pragma once

#include "models/teste_models.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QAbstractItemModel;
class QStackedWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;

class ModelRezultateLansare;

// One launch's results pupil by pupil with the server's PDFs, and its documents: the marks
// summary for a test; the workbook and the AI report for a satisfaction questionnaire.
class RezultateLansareScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RezultateLansareScreen)
public:
    explicit RezultateLansareScreen(Trimitere trimitere, QWidget *parent = nullptr);

    bool loading() const { return m_loading; }
    bool ocupat() const { return m_ocupat; }
    // Refers to the member itself, so it is valid no longer than the screen and shows later
    // changes.
    const QJsonArray &rezultate() const { return m_rezultate; }
    const Trimitere &trimitere() const { return m_trimitere; }
    QTableView *tabel() const { return m_tabel; }
    QAbstractItemModel *model() const;

    QCoro::Task<> _load();
    QCoro::Task<> _genereazaCentralizatorPdf();
    QCoro::Task<> _genereazaRaportPsihopedagogic();
    QCoro::Task<> _exportExcelSatisfactie();
    // The arguments are taken by value so that the coroutine frame owns them across suspensions.
    QCoro::Task<> _afiseazaInfoFisierSalvat(QString icon, QColor culoare, QString cale, QString titlu);

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override;

private:
    void _deseneaza();
    void _seteazaOcupat(bool ocupat);

    Trimitere m_trimitere;
    // Starts true, so loading() does not report an idle screen before the first load.
    bool m_loading = true;
    bool m_ocupat = false;
    // Having no value is distinct from holding an empty object.
    std::optional<QJsonObject> m_info;
    QJsonArray m_rezultate;
    QStackedWidget *m_stack = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QTableView *m_tabel = nullptr;
    ModelRezultateLansare *m_model = nullptr;
    QToolButton *m_excel = nullptr;
    QToolButton *m_raport = nullptr;
};
