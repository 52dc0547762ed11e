#pragma once

#include "core/cadre/cadre_api_provider.h"
#include "models/cadre_models.h"
#include "widgets/cereri_noi.h"

#include <QHash>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The teacher's home: profile, form tutor's card, module tiles, the classes and work
// groups (by school when there are several) and the teachers' banner.
class HomeCadreScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeCadreScreen)
public:
    explicit HomeCadreScreen(QWidget *parent = nullptr);

    struct Stare
    {
        QList<ClassRoom> clase;
        QList<GrupaVirtuala> grupe;
        bool loading = true;
        std::optional<QString> eroare;
        bool diriginte = false;
        QString clasaDiriginte;
        int absenteNemotivate = 0;
        QHash<QString, bool> module;
        bool plataCuOra = false;
        std::optional<MesajCadre> banda;
    };
    const Stare &stare() const { return m_stare; }

    void reimprospateaza();
    void loadClasses();
    // Writes one module switch and shows or hides its tile at once.
    void setModuleVisibility(const QString &key, bool value);

    void showAboutDialog();
    void showChangePasswordDialog();
    void showEditEmailDialog();
    void confirmLogout();

Q_SIGNALS:
    void deschis(const QString &ce);   // the tile, card or class that was opened
    void incarcat();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> _loadClasses();
    QCoro::Task<> _checkDiriginte();
    QCoro::Task<> _checkPlataCuOra();
    QCoro::Task<> _loadMesajCadre();

    void _deseneaza();
    void _deseneazaBanda();
    QWidget *_tile(const QString &key, const QString &titlu, const QString &subtitlu, bool ai, const QString &icon);
    QWidget *_grila(const QList<ClassRoom> &rows);
    void _deschide(const QString &ce, const QString &titlu);
    void _deschideClasa(const ClassRoom &row);
    void _deschideGrupa(const ClassRoom &row);
    bool _modul(const QString &key) const { return m_stare.module.value(key); }

    Stare m_stare;
    kit::CereriNoi m_cereriClase;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_eroare = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_banda = nullptr;
    QLabel *m_bandaText = nullptr;
    QLabel *m_bandaLink = nullptr;
    int m_latimeGrila = 0;
};
