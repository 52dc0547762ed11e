#pragma once

#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QToolButton;

// The common title bar of the school-unit and inspectorate modules: the screen's title,
// a line with the county, the selected year, the user and the version, and the back,
// menu and sign-out buttons that fit the account's working mode.
class VeridanAppBar final : public QWidget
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
    // A screen that guards its unsaved edits takes over the back button; `mergiInapoi` is
    // what the button does by default.
    void setInapoi(std::function<void()> inapoi) { m_inapoiPropriu = std::move(inapoi); }
    static void mergiInapoi();
    // Asked before the back button and sign-out leave; they leave only when it gives true.
    // A screen with unsent edits asks the user here; without a guard they leave at once.
    using Garda = std::function<QCoro::Task<bool>()>;
    void setGardaPlecare(Garda garda) { m_garda = std::move(garda); }

private:
    void _reconstruieste();
    void _inapoi();
    void _iesire();

    QLabel *m_titlu;
    QLabel *m_subtitlu;
    QToolButton *m_inapoi;
    QToolButton *m_meniu;
    QToolButton *m_iesire;
    std::function<void()> m_inapoiPropriu;
    Garda m_garda;
};
