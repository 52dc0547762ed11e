#pragma once

#include "core/registru/registru_admin.h"
#include "models/registru_modele.h"
#include "screens/registru/registru_comun.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RegistruApi;
class RegistruSesiune;
namespace kit {
class ListaCarduri;
}

// The temporary password once, with "Copiază"; returns when the dialog closes. The clipboard
// is cleared then if it still holds the password.
QCoro::Task<void> arataParolaTemporara(QWidget *context, QString parola, QString utilizator);

class _DialogParolaTemporara final : public QDialog
{
    Q_OBJECT
public:
    _DialogParolaTemporara(QString parola, QString utilizator, QWidget *parent = nullptr);
    QToolButton *copiaza() const { return m_copiaza; }

protected:
    void done(int result) override;

private:
    QString m_parola;
    QToolButton *m_copiaza;
};

// Activates a slot, changes its person's data or puts another person on it.
class _FormularCont final : public QDialog
{
    Q_OBJECT
public:
    struct Rezultat
    {
        QString email;
        QString mesaj;
        std::optional<QString> parola;
    };

    _FormularCont(RegistruSesiune &sesiune, ContRegistru cont, registru::_ModCont mod, QList<ContRegistru> vechi,
                  QWidget *parent = nullptr);

    const std::optional<Rezultat> &rezultat() const { return m_rezultat; }
    QLineEdit *nume() const { return m_nume; }
    QLineEdit *prenume() const { return m_prenume; }
    QLineEdit *email() const { return m_email; }
    QLineEdit *telefon() const { return m_telefon; }
    QCheckBox *activ() const { return m_activ; } // none where the switch is not offered
    QString nota() const;
    QString eroare() const;
    bool seSalveaza() const { return m_seSalveaza; }
    void salveaza();

private:
    QCoro::Task<void> _salveaza();
    void _redraw();

    RegistruSesiune &m_sesiune;
    ContRegistru m_cont;
    registru::_ModCont m_mod;
    QList<ContRegistru> m_vechi;
    QLineEdit *m_nume;
    QLineEdit *m_prenume;
    QLineEdit *m_email;
    QLineEdit *m_telefon;
    QCheckBox *m_activ = nullptr;
    QLabel *m_nota;
    MesajRegistru *m_eroare;
    QPushButton *m_renunta;
    QPushButton *m_salveaza;
    bool m_seSalveaza = false;
    std::optional<Rezultat> m_rezultat;
};

// The "Conturi" section: the slots as cards, the old accounts, the account form and resets.
class RegistruConturiPanou final : public QWidget
{
    Q_OBJECT
public:
    struct MesajCard
    {
        QString cheie;
        QString text;
        bool reusita = true;
    };

    explicit RegistruConturiPanou(RegistruSesiune &sesiune, QWidget *parent = nullptr);

    bool seIncarca() const { return m_seIncarca; }
    const std::optional<QList<ContRegistru>> &conturi() const { return m_conturi; }
    const QList<ContRegistru> &faraRol() const { return m_faraRol; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    const std::optional<MesajCard> &mesajCard() const { return m_mesaj; }

    void incarca();
    void formular(const ContRegistru &cont, registru::_ModCont mod);
    void parolaNoua(const ContRegistru &cont);

private:
    QCoro::Task<void> _incarca();
    QCoro::Task<void> _formular(ContRegistru cont, registru::_ModCont mod);
    QCoro::Task<void> _parolaNoua(ContRegistru cont);
    void _arata(const ContRegistru &cont, const QString &text, bool reusita = true);
    QWidget *_card(const ContRegistru &cont, QWidget *parent);
    void _redraw();

    RegistruSesiune &m_sesiune;
    std::optional<QList<ContRegistru>> m_conturi;
    QList<ContRegistru> m_faraRol;
    bool m_seIncarca = false;
    std::optional<QString> m_eroare;
    std::optional<MesajCard> m_mesaj;
    // The card's button a form or a reset was started from, for the focus after the reload.
    std::optional<LocFocus> m_focusDeRevenit;
    QWidget *m_continut;
    QVBoxLayout *m_randuri;
};

// One value list's card: add, rename and delete, the used items locked.
class _Lista final : public QWidget
{
    Q_OBJECT
public:
    _Lista(RegistruSesiune &sesiune, QString tip, QString titlu, QString substantiv, QWidget *parent = nullptr);

    const QString &tip() const { return m_tip; }
    QString eroare() const;
    QString succes() const;
    QStringList randuri() const;
    // An item to rename, or none to add one.
    void editeaza(const std::optional<ElementLista> &element);
    void sterge(const ElementLista &element);

private:
    QCoro::Task<void> _editeaza(std::optional<ElementLista> element);
    QCoro::Task<void> _sterge(ElementLista element);
    QCoro::Task<void> _executa(std::function<QCoro::Task<void>(RegistruApi &)> operatie, QString succes);
    QList<ElementLista> _elemente() const;
    void _redraw();

    RegistruSesiune &m_sesiune;
    QString m_tip;
    QString m_substantiv;
    MesajRegistru *m_eroare;
    MesajRegistru *m_succes;
    kit::ListaCarduri *m_lista;
};

// The "Liste" section: the three lists side by side.
class RegistruListePanou final : public QWidget
{
    Q_OBJECT
public:
    explicit RegistruListePanou(RegistruSesiune &sesiune, QWidget *parent = nullptr);
    _Lista *lista(const QString &tip) const;
};

// The "Ani" section: each year's visibility, and the opening of the next one.
class RegistruAniPanou final : public QWidget
{
    Q_OBJECT
public:
    explicit RegistruAniPanou(RegistruSesiune &sesiune, QWidget *parent = nullptr);

    bool ocupat() const { return m_ocupat; }
    QString eroare() const;
    QString succes() const;
    QLineEdit *primulNumar() const { return m_primulNumar; }
    void deschide();
    void schimbaVizibil(const AnRegistru &an, bool valid);

private:
    QCoro::Task<void> _executa(std::function<QCoro::Task<void>(RegistruApi &)> operatie, QString succes);
    void _redraw();

    RegistruSesiune &m_sesiune;
    bool m_ocupat = false;
    // The switch or the button a change was started from, for the focus after the reload.
    std::optional<LocFocus> m_focusDeRevenit;
    QScrollArea *m_derulare;
    QWidget *m_deschidere;
    QLabel *m_faraAn;
    QLabel *m_titluDeschidere;
    QLineEdit *m_primulNumar;
    QPushButton *m_deschide;
    MesajRegistru *m_eroare;
    MesajRegistru *m_succes;
    QWidget *m_continut;
    QVBoxLayout *m_ani;
};

// The password change, for the own account (with its heading) or for the forced screen.
class _FormularParola final : public QWidget
{
    Q_OBJECT
public:
    _FormularParola(RegistruSesiune &sesiune, bool fortat, QWidget *parent = nullptr);

    QLineEdit *actuala() const { return m_actuala; }
    QLineEdit *noua() const { return m_noua; }
    QLineEdit *repetata() const { return m_repetata; }
    QString eroare() const;
    QString succes() const;
    bool seSalveaza() const { return m_seSalveaza; }
    void salveaza();

private:
    QCoro::Task<void> _salveaza();
    void _redraw();

    RegistruSesiune &m_sesiune;
    bool m_fortat;
    QLineEdit *m_actuala;
    QLineEdit *m_noua;
    QLineEdit *m_repetata;
    QPushButton *m_buton;
    MesajRegistru *m_eroare;
    MesajRegistru *m_succes;
    bool m_seSalveaza = false;
};

// The "Contul meu" section: who is signed in, the role, the unit and the password form.
class RegistruContPanou final : public QWidget
{
    Q_OBJECT
public:
    explicit RegistruContPanou(RegistruSesiune &sesiune, QWidget *parent = nullptr);
    _FormularParola *formular() const { return m_formular; }

private:
    void _redraw();

    RegistruSesiune &m_sesiune;
    QWidget *m_continut = nullptr;
    _FormularParola *m_formular = nullptr;
};

// Shown in place of the registry while the session demands a new password.
class RegistruParolaNouaScreen final : public QWidget
{
    Q_OBJECT
public:
    explicit RegistruParolaNouaScreen(RegistruSesiune &sesiune, QWidget *parent = nullptr);
    _FormularParola *formular() const { return m_formular; }

private:
    void _redraw();

    RegistruSesiune &m_sesiune;
    QLabel *m_salut;
    _FormularParola *m_formular;
};
