#pragma once

#include "core/overprint/diplome_filtre.h"
#include "widgets/cereri_noi.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class CorpListaOverprint;
class DialogDateOverprint;
class FiltruSesiuniOverprint;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kit {
class ListaCarduri;
struct RandCard;
}

// The professional certificates of the selected school year: pupils added one by one from
// the unit's base under a session, the common data (saved, or saved and applied), each
// certificate's placed fields, delete, and its print screen. The competence-certificates
// hub pushes it; it has no route of its own.
class AtestatProfesionalScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit AtestatProfesionalScreen(QWidget *parent = nullptr);
    ~AtestatProfesionalScreen() override;

    struct Stare
    {
        bool incarca = true;
        QString eroare;
        QList<QJsonObject> atestate;
        QStringList sesiuni;
        std::optional<QString> sesiuneFiltru;
        QString cautare;
        bool majuscule = false;
    };
    const Stare &stare() const { return m_stare; }
    kit::ListaCarduri *lista() const;
    QList<QJsonObject> filtrate() const;

    QCoro::Task<> load();

private:
    void _adaugaElev();
    QCoro::Task<> _editTemplate();
    void _deschideDateComune(QJsonObject date, QStringList chei, int idAn);
    QCoro::Task<> _salveazaDateComune(int idAn, QJsonObject date, bool aplica);
    QCoro::Task<> _editCampuri(QJsonObject atestat, bool doarGoale);
    QCoro::Task<> _salveazaCampuri(QPointer<DialogDateOverprint> dialog);
    void _sterge(const QJsonObject &atestat);
    void _tipareste(const QJsonObject &atestat);
    void _redeseneaza();
    void _body();
    kit::RandCard _card(const QJsonObject &atestat) const;
    void _actiune(const QJsonObject &atestat, const QString &cheie);

    Stare m_stare;
    kit::CereriNoi m_cereri;

    QLabel *m_antet = nullptr;
    QLineEdit *m_sesiune = nullptr;
    QLineEdit *m_cautare = nullptr;
    FiltruSesiuniOverprint *m_sesiuni = nullptr;
    QPushButton *m_majuscule = nullptr;
    CorpListaOverprint *m_corp = nullptr;
};
