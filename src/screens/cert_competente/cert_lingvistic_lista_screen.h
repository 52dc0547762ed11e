/*
 * Declares a widget that keeps what it shows in one Stare value, readable through stare(), and
 * holds its controls as raw pointers beside it. Operations that wait are QCoro coroutines, and
 * those with arguments take them by value, so an id, year or subtype picked at the start stays the
 * same while the operation runs. File dialogs are reached through a pointer that setFileDialogs()
 * can replace.
 */
#pragma once

#include "core/cert_competente/cert_lista.h"
#include "screens/cert_competente/cert_competente_config.h"
#include "widgets/cereri_noi.h"

#include <QPointer>
#include <QJsonObject>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

struct DateComuneOverprint;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
namespace kit {
class ListaCarduri;
struct RandCard;
}
namespace platform {
class FileDialogs;
}

// The certificates of one category for the selected school year: subtype and session,
// the print status of each, the workbook import, pupil linking, editing, the common data
// and the chapter III grid.
class CertLingvisticListaScreen final : public QWidget
{
    Q_OBJECT
public:
    CertLingvisticListaScreen(CertCategorie categorie, QWidget *parent = nullptr);
    // The destructor is defined elsewhere because m_dialogeSistem is a unique_ptr to a type only
    // declared here; deleting it needs the full definition of platform::FileDialogs.
    ~CertLingvisticListaScreen() override;

    // Tests answer the file dialog themselves.
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs; }

    struct Stare
    {
        CertCategorie categorie;
        QString subtip;
        bool incarca = true;
        QString eroare;
        bool ocupat = false; // a server action runs; no second one starts
        QList<QJsonObject> certificate;
        QStringList campuriPrint;
        QStringList sesiuni;
        std::optional<QString> sesiune; // none: all sessions
        cert_lista::Filtru filtru;
        bool upperCertificat = false;
        bool upperSupliment = false;
    };
    // Returns a reference to the live state, so a caller that needs the old values after a later
    // change must copy them first.
    const Stare &stare() const { return m_stare; }
    QList<QJsonObject> _filtrate() const;
    kit::ListaCarduri *lista() const { return m_lista; }

    QCoro::Task<> _load();
    void _import();
    void _legaElev(const QJsonObject &certificat);
    void _editeaza(const QJsonObject &certificat);
    QCoro::Task<> _dateComune();
    void _sterge(const QJsonObject &certificat);
    void _certificatPrint(const QJsonObject &certificat);
    // Takes the certificate by value, since a reference parameter could dangle once the coroutine
    // is suspended.
    QCoro::Task<> _supliment(QJsonObject certificat);

private:
    void _alegeSubtip(const QString &subtip);
    void _alegeFisierSiImporta();
    QCoro::Task<> _importa(QByteArray continut, int idAn, QString sesiune, QString subtip);
    QCoro::Task<> _leaga(int id, QString cnp, QString subtip);
    // The dialog comes as a QPointer, which turns null if the dialog is destroyed during the save.
    QCoro::Task<> _salveazaEditare(QPointer<QDialog> dialog, QJsonObject update, QString subtip);
    void _deschideDateComune(const DateComuneOverprint &comune, int idAn);
    QCoro::Task<> _salveazaComune(QPointer<QDialog> dialog, int idAn, QString subtip, QJsonObject date, bool aplica,
                                  std::optional<QString> sesiune);
    QCoro::Task<> _stergeConfirmat(int id, QString subtip);
    void _setOcupat(bool ocupat);
    void _redeseneaza();
    void _randuri();
    kit::RandCard _rand(const QJsonObject &certificat) const;
    QPushButton *_chipFiltru(const QString &text, std::optional<int> filtru, const QColor &culoare);

    Stare m_stare;
    kit::CereriNoi m_cereri;
    // Not owned when set through setFileDialogs(): the caller must keep that object alive as long
    // as the screen uses it.
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QList<QToolButton *> m_actiuniBara;
    QList<QPushButton *> m_chipuriSubtip;
    QWidget *m_sesiuniBox = nullptr;
    QComboBox *m_sesiuni = nullptr;
    QLineEdit *m_sesiuneImport = nullptr;
    QPushButton *m_importBtn = nullptr;
    QLineEdit *m_cautare = nullptr;
    struct ChipStatus
    {
        QPushButton *buton;
        QString text;
        std::optional<int> filtru;
        QColor culoare;
    };
    QList<ChipStatus> m_chipuriStatus;
    QPushButton *m_upperCert = nullptr;
    QPushButton *m_upperSupl = nullptr;
    QProgressBar *m_ocupatBar = nullptr;
    QStackedWidget *m_corp = nullptr;
    QLabel *m_eroare = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    // With a filter active, a row number in this list is not the index of the same certificate in
    // m_stare.certificate.
    QList<QJsonObject> m_afisate;   // the list's rows, filtered
};
