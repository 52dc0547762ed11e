#pragma once

#include "core/elev/elev_vedere.h"
#include "models/elev_models.h"
#include "screens/elev/elev_ui.h"

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QTabWidget;
class ForumScreen;

// The day's marks and absences, grouped by discipline.
class SituatieAziTab final : public elev_ui::TabElev
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieAziTab)
public:
    struct Stare
    {
        bool loading = true;
        QJsonObject zi;
        std::optional<QString> eroare;
    };
    explicit SituatieAziTab(QWidget *parent = nullptr);
    const Stare &stare() const { return m_stare; }

protected:
    QCoro::Task<> _load() override;

private:
    void _deseneaza();
    Stare m_stare;
};

// The pupil's school years; a card opens the year's detail.
class AniScolariTab final : public elev_ui::TabElev
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AniScolariTab)
public:
    struct Stare
    {
        bool loading = true;
        QList<AnScolar> ani;
        std::optional<QString> eroare;
    };
    explicit AniScolariTab(QWidget *parent = nullptr);
    const Stare &stare() const { return m_stare; }

protected:
    QCoro::Task<> _load() override;

private:
    void _deseneaza();
    Stare m_stare;
};

// The home of a pupil (or a parent signed in with the pupil's CNP): its own bar with the
// about and sign-out buttons, and the tabs of the day, the school years and the forum.
class HomeElevScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeElevScreen)
public:
    explicit HomeElevScreen(QWidget *parent = nullptr);
    ~HomeElevScreen() override;

    QTabWidget *taburi() const { return m_taburi; }
    SituatieAziTab *situatieAzi() const { return m_azi; }
    AniScolariTab *aniScolari() const { return m_ani; }
    ForumScreen *forum() const { return m_forum; }

    void showAboutDialog();
    void showChangePasswordDialog();
    void showEditEmailDialog();
    void confirmLogout();

Q_SIGNALS:
    // A password or e-mail change ended with this text (tests wait for it).
    void mesajAfisat(const QString &text, bool ok);

private:
    void _numeSesiune();
    void _arata(const QString &text, bool ok);

    QLabel *m_nume = nullptr;
    QTabWidget *m_taburi = nullptr;
    SituatieAziTab *m_azi = nullptr;
    AniScolariTab *m_ani = nullptr;
    ForumScreen *m_forum = nullptr;
};
