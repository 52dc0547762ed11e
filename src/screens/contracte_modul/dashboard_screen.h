#pragma once

#include <QList>
#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;
class ContracteHelpScreen;
namespace platform {
class FileDialogs;
} // namespace platform

// The contracts module's shell: the indigo bar with the subscriber and the module's actions,
// the sections in a grouped rail (wider than 800) or a bottom bar, and the selected section's
// screen as the body, built anew at each selection.
class DashboardScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardScreen)
public:
    explicit DashboardScreen(QWidget *parent = nullptr);
    ~DashboardScreen() override;

    int selectata() const { return m_selectata; }
    void selecteaza(int pozitie);
    bool _eScoala() const;
    // Tests answer the file dialog.
    void setFileDialogs(platform::FileDialogs *dialoguri) { m_dialoguri = dialoguri; }

    void _arataSemnaturaStampila();
    // The module's guide over the window.
    ContracteHelpScreen *_showHelp();
    QCoro::Task<> _logout();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _construiesteRail();
    void _construiesteBaraJos();
    void _construiesteCorp();
    void _aplicaLatimea();
    void _reimprospateaza();
    platform::FileDialogs &_dialoguriFisiere();

    int m_selectata = 0;
    QLabel *m_titlu = nullptr;
    QLabel *m_abonat = nullptr;
    QFrame *m_rail = nullptr;
    QVBoxLayout *m_railLayout = nullptr;
    QFrame *m_baraJos = nullptr;
    QList<QToolButton *> m_destinatii;
    QWidget *m_zonaCorp = nullptr;
    QVBoxLayout *m_corpLayout = nullptr;
    QWidget *m_corp = nullptr;
    platform::FileDialogs *m_dialoguri = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialoguriSistem;
};
