#pragma once

#include "core/overprint/diplome_filtre.h"
#include "widgets/cereri_noi.h"
#include "core/overprint/formular_diploma.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class CorpListaOverprint;
class DialogDateOverprint;
class FiltruSesiuniOverprint;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kit {
class ListaCarduri;
struct RandCard;
}
namespace platform {
class FileDialogs;
}

// The BAC diplomas of the selected school year: import of the exam application's workbook
// under a session, the common data, the local filters, and each diploma's print screen.
class DiplomeBacScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit DiplomeBacScreen(QWidget *parent = nullptr);
    ~DiplomeBacScreen() override;

    // Tests answer the file dialog themselves.
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }

    struct Stare
    {
        bool incarca = true;
        bool importa = false;
        QString eroare;
        QList<QJsonObject> inregistrari;
        QStringList sesiuni;
        std::optional<QString> sesiuneSelectata;
        overprint::FiltruDiplome filtru;
        bool majuscule = false;
    };
    const Stare &stare() const { return m_stare; }
    kit::ListaCarduri *lista() const;
    QList<QJsonObject> filtrate() const { return m_stare.filtru.aplica(m_stare.inregistrari); }

    QCoro::Task<> load();

private:
    void _import();
    void _alegeFisierSiImporta();
    QCoro::Task<> _importa(QByteArray continut, int idAn, QString sesiune);
    QCoro::Task<> _editTemplate();
    void _deschideDateComune(QJsonObject date, int idAn);
    QCoro::Task<> _salveazaDateComune(int idAn, QJsonObject date, QWidget *dialog);
    void _sterge(const QJsonObject &diploma);
    void _editComplet(const QJsonObject &diploma);
    void _editManual(const QJsonObject &diploma);
    void _editForm(const QJsonObject &diploma, const QString &titlu, const QList<overprint::RandFormular> &lista,
                   const QColor &culoare);
    QCoro::Task<> _editCampuriDiploma(QJsonObject diploma, bool doarGoale);
    void _deschideDialogDate(DialogDateOverprint *dialog);
    QCoro::Task<> _salveazaDialog(QPointer<DialogDateOverprint> dialog);
    void _tipareste(const QJsonObject &diploma);
    void _redeseneaza();
    void _listaCarduri();
    kit::RandCard _card(const QJsonObject &diploma) const;
    void _actiune(const QJsonObject &diploma, const QString &cheie);

    Stare m_stare;
    kit::CereriNoi m_cereri;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QLabel *m_antet = nullptr;
    QLineEdit *m_sesiune = nullptr;
    QPushButton *m_importBtn = nullptr;
    QLineEdit *m_cautare = nullptr;
    FiltruSesiuniOverprint *m_sesiuni = nullptr;
    QComboBox *m_eliberare = nullptr;
    QComboBox *m_promovare = nullptr;
    QPushButton *m_majuscule = nullptr;
    CorpListaOverprint *m_corp = nullptr;
};
