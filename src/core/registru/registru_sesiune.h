#pragma once

#include "core/api/registru_api.h"
#include "models/registru_modele.h"

#include <QObject>

#include <functional>
#include <optional>

// The registry's own session, apart from the main sign-in: its token, the user, the demand
// for a new password, the years with the chosen one and the value lists. Watchers are told
// through `changed` after every change.
class RegistruSesiune final : public QObject
{
    Q_OBJECT
public:
    explicit RegistruSesiune(QString baseUrl = {}, QObject *parent = nullptr);
    ~RegistruSesiune() override;

    RegistruApi &api() { return m_api; }
    const std::optional<Profil> &profil() const { return m_profil; }
    bool trebuieParolaNoua() const { return m_trebuieParolaNoua; }
    const std::optional<QString> &parolaCurenta() const { return m_parolaCurenta; }
    const std::optional<QString> &mesaj() const { return m_mesaj; }
    const QList<AnRegistru> &ani() const { return m_ani; }
    std::optional<int> anDeDeschis() const { return m_anDeDeschis; }
    const std::optional<AnRegistru> &anAles() const { return m_anAles; }
    const std::optional<Liste> &liste() const { return m_liste; }
    int versiune() const { return m_versiune; }

    QCoro::Task<void> login(QString email, QString parola);
    // Runs one registry call: a 401 ends the session, a demand for a new password switches to it.
    template<typename T>
    QCoro::Task<T> apel(std::function<QCoro::Task<T>(RegistruApi &)> operatie);
    QCoro::Task<void> incarcaDate();
    QCoro::Task<void> reincarcaListe();
    QCoro::Task<void> schimbat();
    void alegeAn(const AnRegistru &an);
    void iesire();
    QCoro::Task<void> parolaNoua(QString noua, QString veche);

Q_SIGNALS:
    void changed();

private:
    void _uita();
    void _dupaEsec(const RegistruException &error);
    std::optional<AnRegistru> _gaseste(std::optional<int> idAnul) const;

    RegistruClient m_client;
    RegistruApi m_api;
    std::optional<Profil> m_profil;
    bool m_trebuieParolaNoua = false;
    std::optional<QString> m_parolaCurenta;
    std::optional<QString> m_mesaj;
    QList<AnRegistru> m_ani;
    std::optional<int> m_anDeDeschis;
    std::optional<AnRegistru> m_anAles;
    std::optional<Liste> m_liste;
    int m_versiune = 0;
};

template<typename T>
QCoro::Task<T> RegistruSesiune::apel(std::function<QCoro::Task<T>(RegistruApi &)> operatie)
{
    try {
        co_return co_await operatie(m_api);
    } catch (const RegistruException &error) {
        _dupaEsec(error);
        throw;
    }
}

// The one registry session of the process, built on first use.
RegistruSesiune &registruProvider();
