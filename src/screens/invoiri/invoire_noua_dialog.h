#pragma once

#include "core/condica/invoiri_logica.h"

#include <QDate>
#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A new leave: the titular, the titular's classes and disciplines (with pairs added by hand),
// the substitute and the period; the save goes to the server, which may answer with warnings.
// Failures are handed to the leave screen (`eroare`); the dialog stays open with its choices.
class InvoireNouaDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InvoireNouaDialog)
public:
    InvoireNouaDialog(QList<QJsonObject> cadre, int idAnScolar, QWidget *parent);
    ~InvoireNouaDialog() override;

    struct Stare
    {
        QList<QJsonObject> cadre;
        std::optional<QJsonObject> titular;
        std::optional<QJsonObject> inlocuitor;
        std::optional<invoiri::Context> context;
        QStringList bifate;
        QDate start;
        QDate sfarsit;
        bool incarcareContext = false;
        bool salvare = false;
        QString cautareTitular;
        QString cautareInlocuitor;
    };
    const Stare &stare() const { return m_stare; }
    bool poateSalva() const;

    void alegeTitular(const QJsonObject &cadru);
    void alegeInlocuitor(const QJsonObject &cadru);
    void schimbaTitular();
    void schimbaInlocuitor();
    void bifeaza(const QString &cheie, bool bifat);
    QCoro::Task<> incarcaContext(QJsonObject titular);
    QCoro::Task<> adaugaManual();
    QCoro::Task<> alegeStart();
    QCoro::Task<> alegeSfarsit();
    QCoro::Task<> salveaza();

Q_SIGNALS:
    void eroare(const QString &mesaj);
    void salvata(const QString &mesaj, bool avertizare);

private:
    void _deseneaza();
    void _umpleLista(QListWidget *lista, const QString &cautare, bool inlocuitor);

    Stare m_stare;
    int m_idAn;
    int m_cerereContext = 0;
    QLineEdit *m_cautaTitular;
    QListWidget *m_listaTitular;
    QWidget *m_titularAles;
    QLabel *m_numeTitular;
    QPushButton *m_schimbaTitular;
    QWidget *m_incarcare;
    QWidget *m_sectiune;
    QPushButton *m_adaugaManual;
    QLabel *m_faraPerechi;
    QVBoxLayout *m_perechi;
    QLineEdit *m_cautaInlocuitor;
    QListWidget *m_listaInlocuitor;
    QWidget *m_inlocuitorAles;
    QLabel *m_numeInlocuitor;
    QPushButton *m_schimbaInlocuitor;
    QPushButton *m_start;
    QPushButton *m_sfarsit;
    QPushButton *m_renunta;
    QPushButton *m_salveaza;
};
