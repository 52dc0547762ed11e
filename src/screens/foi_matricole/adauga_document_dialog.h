#pragma once

#include "core/api/api_foi_matricole.h"
#include "core/foi_matricole/adauga_document_logica.h"
#include "core/foi_matricole/fm_familii.h"

#include <QDialog>

#include <memory>

#include <qcoro/qcorotask.h>

class ApiFoiMatricole;
class CautareEleviNotifier;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
namespace kit {
class SelectorData;
class ListaCarduri;
}

// Creates a transcript or certificate of studies for one pupil at one level, from the
// catalogue's archive, from the own pupil base or from a bare CNP. Accepted after a save,
// Rejected from "Renunță"; while a save runs it cannot be dismissed.
class AdaugaDocumentDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AdaugaDocumentDialog)
public:
    AdaugaDocumentDialog(NivelFM nivel, QWidget *parent, ApiFoiMatricole *api = nullptr);
    ~AdaugaDocumentDialog() override;

    const AdaugaDocumentStare &stare() const { return m_stare; }
    bool salveaza() const { return m_saving; }

    void done(int r) override;

private:
    QWidget *_formContent();
    QWidget *_blocCatalog(QWidget *parent);
    QWidget *_blocBaza(QWidget *parent);
    QWidget *_blocManual(QWidget *parent);
    void _setSursa(SursaElev sursa);
    void _cautaBaza(const QString &text);
    void _redeseneaza();
    void _rezultateCatalog();
    void _buildRezultateBazaProprie();
    QCoro::Task<> _salveaza();

    ApiFoiMatricole &m_api;
    AdaugaDocumentStare m_stare;
    std::unique_ptr<CautareEleviNotifier> m_cautare;
    std::shared_ptr<BazaProprieCautaHolder> m_cautareBaza;
    bool m_saving = false;
    bool m_inchis = false;
    // The lower-secondary document already stored by a save whose second insert failed.
    std::optional<std::pair<qint64, QString>> m_primulSalvat;

    QList<QPushButton *> m_chipuriSursa;
    QList<QPushButton *> m_chipuriTip;
    QList<QPushButton *> m_chipuriNivel;
    QLabel *m_notaSursa = nullptr;
    QWidget *m_blocCatalog = nullptr;
    QWidget *m_blocBaza = nullptr;
    QWidget *m_blocManual = nullptr;
    QLineEdit *m_qCatalog = nullptr;
    QLineEdit *m_qBaza = nullptr;
    QLineEdit *m_cnp = nullptr;
    QLabel *m_verdictCnp = nullptr;
    QLabel *m_bifaCnp = nullptr; // the green check mark of a valid CNP
    kit::ListaCarduri *m_casetaCatalog = nullptr;
    kit::ListaCarduri *m_casetaBaza = nullptr;
    QLabel *m_notaNivel = nullptr;
    QWidget *m_avertizare = nullptr;
    QLabel *m_textPartial = nullptr;
    QWidget *m_blocFaraPrimar = nullptr;
    QCheckBox *m_primar = nullptr;
    QLineEdit *m_nrRegistru = nullptr;
    kit::SelectorData *m_data = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
};
