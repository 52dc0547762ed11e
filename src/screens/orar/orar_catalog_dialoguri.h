#pragma once

#include "core/orar/orar_formulare.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kit {
class GardaModificari;
class ListaCarduri;
}

namespace orar_ui {

// The activities of the norm: the list with edit and delete, and the add/edit form. Every
// failure shows as the dialog's red text; the screen learns of changes after it closes.
class DialogActivitati final : public QDialog
{
    Q_OBJECT
public:
    DialogActivitati(int idAnScolar, QList<QJsonObject> claseOferite, QWidget *parent);

    QCoro::Task<> reincarca();
    QCoro::Task<> salveaza();
    QCoro::Task<> sterge(QJsonObject activitate);
    void editeaza(const QJsonObject &activitate);
    void golesteForm();

    const QList<QJsonObject> &activitati() const { return m_activitati; }
    kit::ListaCarduri *lista() const { return m_lista; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    orar::FormActivitate form() const;

Q_SIGNALS:
    void redesenat();

private:
    // A save or a delete with the dialog held open; a failure becomes its red text.
    QCoro::Task<> _scrie(std::function<QCoro::Task<>()> scriere);
    void _deseneaza();
    void _formInCampuri();
    int m_idAn;
    QList<QJsonObject> m_clase;
    QList<QJsonObject> m_activitati;
    std::optional<QString> m_eroare;
    bool m_incarcare = true;
    bool m_salvare = false;
    std::optional<int> m_idEditat;
    kit::ListaCarduri *m_lista = nullptr;
    QLabel *m_titluForm = nullptr;
    QLineEdit *m_denumire = nullptr;
    QLineEdit *m_ore = nullptr;
    QButtonGroup *m_cuFara = nullptr;
    QWidget *m_randPaleta = nullptr;
    QComboBox *m_paleta = nullptr;
    QLabel *m_textEroare = nullptr;
    QPushButton *m_renuntEditare = nullptr;
    QPushButton *m_salveazaBtn = nullptr;
    kit::GardaModificari *m_garda = nullptr;
};

// "Profesori & culori": the unit's teachers with their colour swatch, disciplines and lessons.
class DialogProfesori final : public QDialog
{
    Q_OBJECT
public:
    DialogProfesori(QList<orar::ProfesorUnitate> profesori, std::function<quint32(const QString &)> culoare,
                    std::function<QCoro::Task<>(QString, QString)> alegeCuloare, QWidget *parent);
    void redeseneaza();
    kit::ListaCarduri *lista() const { return m_lista; }

private:
    QList<orar::ProfesorUnitate> m_profesori;
    std::function<quint32(const QString &)> m_culoare;
    std::function<QCoro::Task<>(QString, QString)> m_alegeCuloare;
    kit::ListaCarduri *m_lista = nullptr;
};

// A class's catalogue first page: the year, the four lookups and the cover texts.
class DialogPrimaPagina final : public kit::DialogSalvabil
{
    Q_OBJECT
public:
    DialogPrimaPagina(const QString &numeClasa, bool exista, const orar::PrimaPagina &initiala, const QJsonObject &lookups,
                      QWidget *parent);
    const orar::PrimaPagina &valori() const { return m_valori; }

private:
    orar::PrimaPagina m_valori;
};

} // namespace orar_ui
