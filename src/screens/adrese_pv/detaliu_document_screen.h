#pragma once

#include "models/contracte_models.h"
#include "screens/contracte/panou_module_atasate.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class FormularDocumentScreen;
class QTabWidget;

// A letter's or a minutes' page: the indigo bar with its title, the preview and the edit
// actions, and the "Detalii" and "Module" tabs. A kind gives its rows, its modules' source,
// the client looked up for the preview, the preview and the edit form.
class DetaliuDocumentScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DetaliuDocumentScreen)
public:
    QTabWidget *taburi() const { return m_taburi; }
    PanouModuleAtasate *module() const { return m_module; }
    const QList<QJsonObject> &moduleAtasate() const { return m_module->moduleAtasate(); }

    QCoro::Task<> _previzualizeaza();
    QCoro::Task<> _editeaza();

Q_SIGNALS:
    // The record was saved in the edit form: whoever opened this page closes it with true.
    void documentSalvat();

protected:
    struct TexteDetaliu
    {
        QString numeEcran;
        QString titlu;
        QString vizionare;          // the preview action's tooltip
        QString faraModule;         // the orange message of a preview without modules
    };
    DetaliuDocumentScreen(TexteDetaliu texte, const QList<std::pair<QString, QString>> &randuri,
                          SursaModuleAtasate sursa, QWidget *parent);

    // The client whose record the preview fills from; none: no lookup.
    virtual std::optional<qint64> clientCautat() const = 0;
    // The pages pushed, built from copies (the router may build them again later).
    virtual std::function<QWidget *(QWidget *)> fabricaPreview(QList<QJsonObject> module,
                                                               std::optional<Client> client) const = 0;
    virtual std::function<FormularDocumentScreen *(QWidget *)> fabricaFormular() const = 0;

private:
    QString m_faraModule;
    QTabWidget *m_taburi = nullptr;
    PanouModuleAtasate *m_module = nullptr;
};
