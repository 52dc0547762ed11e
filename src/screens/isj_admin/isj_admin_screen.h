#pragma once

#include "core/isj_admin/isj_admin_logic.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
namespace kit {
class TabelBife;
}

// The inspectorate's user accounts: search, filter, the four switches of each account (a
// tick table worked by keys too: Space ticks, Enter opens the form) and the form that adds
// or changes one. Accounts are never deleted.
class IsjAdminScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IsjAdminScreen)
public:
    explicit IsjAdminScreen(QWidget *parent = nullptr);
    ~IsjAdminScreen() override;

    struct Mesaj
    {
        QString text;
        bool ok = true;
        std::optional<int> idRand;
    };
    const std::optional<QList<isj_admin::ContIsj>> &conturi() const { return m_conturi; }
    bool incarca() const { return m_incarca; }
    const Mesaj &mesaj() const { return m_mesaj; }
    QLineEdit *cautare() const { return m_cauta; }
    QComboBox *filtru() const { return m_filtru; }
    kit::TabelBife *tabel() const { return m_tabel; }

    QCoro::Task<> _incarca();
    QCoro::Task<> _comuta(QJsonObject cont, QString cheie, bool valoare);
    QCoro::Task<> _formular(std::optional<QJsonObject> cont);

private:
    void _redeseneaza();
    QWidget *_mesajActiune(QWidget *parent) const;

    std::optional<QList<isj_admin::ContIsj>> m_conturi;
    isj_admin::NumaratoriConturi m_numaratori;   // over m_conturi, made when it changes
    bool m_incarca = false;
    QString m_eroare;
    QSet<int> m_salvare;
    Mesaj m_mesaj;

    QLineEdit *m_cauta = nullptr;
    QComboBox *m_filtru = nullptr;
    QToolButton *m_reincarca = nullptr;
    QPushButton *m_nou = nullptr;
    QVBoxLayout *m_mesajSus = nullptr;
    QLabel *m_eroareText = nullptr;
    QPushButton *m_incearca = nullptr;
    QWidget *m_asteptare = nullptr;
    QWidget *m_gol = nullptr;
    kit::TabelBife *m_tabel = nullptr;
    QLabel *m_niciunCont = nullptr;
    QLabel *m_subsol = nullptr;
    QList<isj_admin::ContIsj> m_vizibile;
    QPointer<QWidget> m_mesajSusW;
};

// One line of an action's outcome: a tick or an exclamation and the text, green or red.
QWidget *_MesajActiune(const QString &text, bool ok, QWidget *parent);

// Adds an account (none given) or changes one; closes with the id and the message to show.
class _FormularUtilizatorIsj final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_FormularUtilizatorIsj)
public:
    explicit _FormularUtilizatorIsj(std::optional<QJsonObject> cont, QWidget *parent = nullptr);
    ~_FormularUtilizatorIsj() override;

    std::optional<std::pair<int, QString>> rezultat() const { return m_rezultat; }
    bool ocupat() const { return m_ocupat; }

    QCoro::Task<> _salveaza();

protected:
    void done(int r) override;

private:
    void _arataEroare();

    QJsonObject m_c;
    bool m_nou;
    bool m_admin;
    bool m_ocupat = false;
    QString m_eroare;
    std::optional<std::pair<int, QString>> m_rezultat;

    QLineEdit *m_user = nullptr;
    QLineEdit *m_nume = nullptr;
    QLineEdit *m_prenume = nullptr;
    QLineEdit *m_telefon = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_parola = nullptr;
    QLineEdit *m_confirmare = nullptr;
    QToolButton *m_arata = nullptr;
    QMap<QString, QCheckBox *> m_bife;
    QVBoxLayout *m_eroareLoc = nullptr;
    QPointer<QWidget> m_eroareW;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveazaB = nullptr;
};
