#pragma once

#include "screens/meniu/meniu_etichete.h"

#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class AnScolarNotifier;
class AuthNotifier;
class MenuBtn;
class QComboBox;
class QLabel;
class QProgressBar;

// The secretariat's main menu at "/meniu": who is signed in, the school year, the two
// group menus, SCIM, contracts, the contact block and sign-out.
class MeniuScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeniuScreen)
public:
    struct Deps
    {
        AuthNotifier *auth = nullptr;          // authProvider() when empty
        AnScolarNotifier *ani = nullptr;       // anScolarProvider() when empty
        std::function<void(const QString &)> push;  // the router's push() when empty
        std::function<void(const QString &)> go;    // the router's go() when empty
        MeniuEtichete etichete;
    };

    explicit MeniuScreen(QWidget *parent = nullptr);
    MeniuScreen(Deps deps, QWidget *parent);
    ~MeniuScreen() override;

    // The tenant wording changed.
    void setEtichete(MeniuEtichete etichete);

    // The value of a year row: "id_an_scolar" as an integer, 0 when it is not one.
    static int idAn(const QJsonObject &row);

private:
    void _redraw();
    QCoro::Task<> _iesire();
    void _trimiteMesaj();

    AuthNotifier &m_auth;
    AnScolarNotifier &m_ani;
    Deps m_deps;
    QLabel *m_titlu = nullptr;
    QLabel *m_subtitlu = nullptr;
    QLabel *m_anLabel = nullptr;
    QComboBox *m_an = nullptr;
    QProgressBar *m_progres = nullptr;
    QList<MenuBtn *> m_intrari;
};
