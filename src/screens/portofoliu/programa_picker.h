#pragma once

#include "core/portofoliu/portofoliu_api_service.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {
class FileDialogs;
}
namespace kit {
class ListaCarduri;
struct RandCard;
}

// The box of a syllabus field: the teacher's library, the official list of the class (a row
// prepared once by a long server job) or an uploaded PDF read by the same job. It keeps no
// choice of its own: the chosen record goes to `onChanged`, and the field's value decides
// whether the search box or the chosen box shows. The operations are public so that tests
// drive them as the buttons do.
class ProgramaPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramaPicker)
public:
    struct Intrari
    {
        QString disciplina;
        QString clasaText;
        std::optional<QJsonObject> valoare;   // a chosen record holding "programa_id"
        std::function<void(const std::optional<QJsonObject> &)> onChanged;
        QWidget *incarcareRezerva = nullptr;  // the wizard's own upload control, shown once a file is held
        bool areFisierRezerva = false;
        std::function<void(const QJsonObject &fisier)> onFisierRezerva;   // empty: no fallback
        bool faraRezerva = false;
    };

    struct Stare
    {
        QString clasa;
        bool cautare = false;
        bool cautat = false;
        bool largit = false;
        QList<QJsonObject> biblioteca;
        QList<QJsonObject> oficiale;
        std::optional<QString> mesaj;
        QString detalii;
        std::optional<QString> idInLucru;
        bool incarcare = false;
        QString pas;
        std::optional<QJsonObject> fisierRezerva;
        std::optional<QString> pdfInLucru;
        bool ocupat() const { return idInLucru.has_value() || incarcare; }
    };

    ProgramaPicker(Intrari intrari, QWidget *parent = nullptr);
    ~ProgramaPicker() override;

    const Stare &stare() const { return m_stare; }
    const std::optional<QJsonObject> &valoare() const { return m_intrari.valoare; }
    QString disciplinaText() const;

    // The wizard's field changed under the picker (a fallback file taken or dropped).
    void setAreFisierRezerva(bool are);
    // Tests answer the file dialog.
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    QCoro::Task<> _cautaPrograme();
    QCoro::Task<> _adauga(QJsonObject rand);
    QCoro::Task<> _incarcaPdf();
    QCoro::Task<> _vezi(QString cheie, QString adresa, int idPrograma);
    void _alege(const QJsonObject &programa, const std::optional<QString> &nota = std::nullopt);
    void _schimba();
    // "Renunță" beside a running job: the picker goes idle without a message.

Q_SIGNALS:
    // After every change of what the picker shows.
    void redesenat();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _alegeClasa(int index);
    void _deseneaza();
    void _deseneazaCautare();
    void _deseneazaAleasa();
    kit::RandCard _card(const QJsonObject &rand, bool oficial) const;
    // A row's button (`cheie`), or its main action when empty: "Alege" or "Adaugă".
    void _actiuneRand(bool oficial, int rand, const QString &cheie);
    QWidget *_butonVezi(const QString &cheie, const QString &adresa, int idPrograma);
    void _mesajSiDetalii(QVBoxLayout *layout);
    void _arataDetalii();
    PortofoliuApiService::Pas _pasJob();

    Intrari m_intrari;
    Stare m_stare;
    AnulareJob m_anulare;
    kit::CereriNoi m_cautari;   // the latest search; an older one's reply is dropped
    bool m_aratat = false;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
    platform::FileDialogs *m_dialoguri = nullptr;

    QFrame *m_cutieCautare = nullptr;
    QFrame *m_cutieAleasa = nullptr;
    QComboBox *m_clasa = nullptr;
    QLineEdit *m_disciplina = nullptr;
    QPushButton *m_cauta = nullptr;
    QVBoxLayout *m_dinamic = nullptr;        // the running job's notice
    QLabel *m_titluBiblioteca = nullptr;
    kit::ListaCarduri *m_listaBiblioteca = nullptr;
    QLabel *m_titluOficiale = nullptr;
    kit::ListaCarduri *m_listaOficiala = nullptr;
    QLabel *m_hintOficiale = nullptr;
    QFrame *m_negasit = nullptr;  // nothing found
    QWidget *m_sectiuneRezerva = nullptr;    // divider and the wizard's control
    QPushButton *m_incarca = nullptr;
    QLabel *m_hintIncarca = nullptr;
    QVBoxLayout *m_dinamicJos = nullptr;     // upload notice, message, fallback, details
    QVBoxLayout *m_aleasa = nullptr;
};
