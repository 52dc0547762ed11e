#pragma once

#include "core/documente_word/templates_service.h"
#include "models/contracte_models.h"
#include "services/docx_placeholder_service.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace kit {
class ListaCarduri;
}
namespace platform {
class BackgroundWorker;
}

// A two-step wizard from a contract's detail: choose one of the personal "contract"
// templates, check the values filled from the contract, its client, the inspected teacher
// and the subscriber, then store the document as a draft. Pops true once stored.
class GenereazaDocumentScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GenereazaDocumentScreen)
public:
    explicit GenereazaDocumentScreen(Contract contract, QWidget *parent = nullptr);

    bool loading() const { return m_loading; }
    bool ocupat() const { return m_ocupat; }
    int pas() const { return m_pas; }
    const QList<contracte::TemplatePersonal> &templateuri() const { return m_templateuri; }
    const QStringList &placeholdere() const { return m_placeholdere; }
    QMap<QString, QString> valori() const;
    bool poateContinua() const;

    QCoro::Task<> _incarca();
    bool clientiCititi() const { return m_clientiCititi; }
    QCoro::Task<> _selecteazaTemplate(contracte::TemplatePersonal t);
    QCoro::Task<> _genereaza();
    void mergiLaPas(int pas);

Q_SIGNALS:
    void generat();

private:
    void _construieste();
    QWidget *_step1AlegeTemplate(QWidget *parent);
    QWidget *_step2Placeholdere(QWidget *parent);
    QWidget *_campPlaceholder(const QString &nume, QWidget *parent);
    void _actualizeazaNumar();
    QCoro::Task<> _citesteClienti();
    // The chosen template's values filled from the contract and its client, then step 2.
    void _intraInPas2();

    Contract m_contract;
    bool m_loading = true;
    bool m_ocupat = false;
    bool m_clientiCititi = false;
    bool m_pas2Asteapta = false;    // a template read, waiting for the clients
    int m_pas = 1;
    QList<contracte::TemplatePersonal> m_templateuri;
    std::optional<contracte::TemplatePersonal> m_ales;
    std::optional<Client> m_client;
    std::optional<Client> m_inspectat;
    std::optional<QByteArray> m_bytes;
    QStringList m_placeholdere;
    QMap<QString, QStringList> m_contexte;
    QMap<QString, QString> m_texte;
    QMap<QString, QString> m_completate;
    QMap<QString, QLineEdit *> m_campuri;
    QMap<QString, QLabel *> m_iconite;
    QLabel *m_numar = nullptr;
    QVBoxLayout *m_corp = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    platform::BackgroundWorker *m_lucrator = nullptr;
    int m_alegere = 0;
    quint64 m_cheie = 0;
};
