#pragma once

#include "core/user_type.h"
#include "widgets/bara_ecran.h"

#include <QFrame>

#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;
struct UserSession;

namespace kit {

// The common bar's second line: the county in capitals, the year `an` (left out in the
// inspectorate's modes), the user's full name and the version, parted by " | ".
QString subtitluSesiune(const UserSession &session, const QString &an);

// A module screen's common bar handed out as a screen bar: the screen adds its actions to
// `layout`, which lies before the home and sign-out buttons.
BaraEcran baraComuna(const QString &titlu, QWidget *parent);

} // namespace kit

// The common title bar of the school-unit and inspectorate modules: the screen's title,
// a line with the county, the selected year, the user and the version, and the back,
// menu and sign-out buttons that fit the account's working mode.
class VeridanAppBar final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VeridanAppBar)
public:
    explicit VeridanAppBar(const QString &titlu, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // A screen whose title follows its section.
    void setTitlu(const QString &titlu);
    QString titlu() const;
    // The second line as it is shown (empty without a session).
    QString subtitlu() const;
    // A screen may take over the back button; `mergiInapoi` is what the button does by
    // default. Unsaved edits are asked about by the router's leave guard (kit::GardaModificari).
    void setInapoi(std::function<void()> inapoi) { m_inapoiPropriu = std::move(inapoi); }
    static void mergiInapoi();
    // A screen's own action (a refresh, a PDF), placed and reached by Tab before the bar's
    // home and sign-out buttons, which stay last.
    void adaugaActiune(QWidget *actiune);
    // Where a screen's actions go, in the order it adds them.
    QHBoxLayout *actiuni() const { return m_actiuni; }
    QLabel *eticheta() const { return m_titlu; }
    QToolButton *inapoi() const { return m_inapoi; }

protected:
    bool event(QEvent *event) override;

private:
    void _reconstruieste();
    void _inapoi();
    void _iesire();

    void _ordineTab();

    QHBoxLayout *m_rand;
    QHBoxLayout *m_actiuni;
    QLabel *m_titlu;
    QLabel *m_subtitlu;
    QToolButton *m_inapoi;
    QToolButton *m_meniu;
    QToolButton *m_iesire;
    std::function<void()> m_inapoiPropriu;
};
