#pragma once

#include "core/condica/invoiri_logica.h"

#include <QColor>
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

namespace kit {
class ButonData;
}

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
    QCoro::Task<> salveaza();

Q_SIGNALS:
    void eroare(const QString &mesaj);
    void salvata(const QString &mesaj, bool avertizare);

private:
    // A person chooser: the search field and its list until someone is chosen, then their row
    // with "schimbă".
    struct AlegereCadru
    {
        QLineEdit *cauta;
        QListWidget *lista;
        QWidget *ales;
        QLabel *nume;
        QPushButton *schimba;
    };
    struct TexteAlegere
    {
        QString cauta;
        QString indemn;
        QString lista;
        int inaltimeLista;
        QString icon;
        QColor culoare;
        QString linie;
        QString ales;
    };
    AlegereCadru _alegere(QVBoxLayout *in, QWidget *parent, const TexteAlegere &texte, bool inlocuitor);
    void _deseneaza();
    void _deseneazaAlegere(const AlegereCadru &a, const std::optional<QJsonObject> &ales, bool liber);
    void _umpleLista(QListWidget *lista, const QString &cautare, bool inlocuitor);

    Stare m_stare;
    int m_idAn;
    int m_cerereContext = 0;
    AlegereCadru m_titular;
    QWidget *m_incarcare;
    QWidget *m_sectiune;
    QPushButton *m_adaugaManual;
    QLabel *m_faraPerechi;
    QVBoxLayout *m_perechi;
    AlegereCadru m_inlocuitor;
    kit::ButonData *m_start;
    kit::ButonData *m_sfarsit;
    QPushButton *m_renunta;
    QPushButton *m_salveaza;
};
