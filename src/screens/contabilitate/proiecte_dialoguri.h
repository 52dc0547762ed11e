#pragma once

#include "core/contabilitate/proiecte_logic.h"

#include <QDialog>
#include <QFrame>
#include <QJsonObject>
#include <QLabel>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QToolButton;
namespace kit {
class DialogSalvare;
class ListaCarduri;
class SelectorData;
}

// The status line of the funded-projects tabs and dialogs: green after a check mark for a
// success, red after an error symbol otherwise.
struct _MesajLinie
{
    QString zona;
    bool succes = false;
    QString text;
};
QLabel *linieMesaj(const _MesajLinie &mesaj, QWidget *parinte);
// A small rounded label in a colour, on a faint tint of it.
QLabel *_eticheta(const QString &text, const QColor &culoare, QWidget *parinte);

// The date of a project or contract: its label over the kit's date field, dd.MM.yyyy typed or
// picked from a calendar limited to 2015–2040, and "Fără dată" while set.
class _CampData final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_CampData)
public:
    _CampData(const QString &eticheta, QString text, std::function<void(const QString &)> laSchimbare,
              QWidget *parent);

    QString text() const { return m_text; }
    kit::SelectorData *camp() const { return m_camp; }

private:
    QString m_text;
    std::function<void(const QString &)> m_laSchimbare;
    kit::SelectorData *m_camp = nullptr;
};

// The units that may be added, searched; "Adaugă" once one is chosen.
class _DialogUnitate final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogUnitate)
public:
    _DialogUnitate(const QJsonObject &registru, QWidget *parent);
    std::optional<int> ales() const { return m_ales; }
    QLineEdit *cautare() const { return m_cautare; }
    kit::ListaCarduri *lista() const { return m_lista; }

private:
    void _redeseneaza();

    QJsonObject m_registru;
    std::optional<int> m_ales;
    QLineEdit *m_cautare = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QPushButton *m_adauga = nullptr;
};

// The three edit dialogs stay open while their save runs: `salveaza` gets the dialog's
// result and throws to refuse (its text then shows on the dialog's error line).
using SalvareDialog = std::function<QCoro::Task<>(QJsonObject rezultat)>;

kit::DialogSalvare *_DialogProiect(const std::optional<QJsonObject> &proiect, SalvareDialog salveaza,
                                   QWidget *parinte);
kit::DialogSalvare *_DialogContract(const std::optional<QJsonObject> &contract, const QJsonObject &registru,
                                    SalvareDialog salveaza, QWidget *parinte);
kit::DialogSalvare *_DialogNomenclator(const QString &titlu, bool areValid, const std::optional<QJsonObject> &valoare,
                                       SalvareDialog salveaza, QWidget *parinte);
