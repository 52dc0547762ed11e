#pragma once

#include <QWidget>

#include <functional>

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
    // A screen may take over the back button; `mergiInapoi` is what the button does by
    // default. Unsaved edits are asked about by the router's leave guard (kit::GardaModificari).
    void setInapoi(std::function<void()> inapoi) { m_inapoiPropriu = std::move(inapoi); }
    static void mergiInapoi();
    // A screen's own action on the right of its title, before the menu and sign-out buttons.
    void adaugaActiune(QWidget *actiune);

private:
    void _reconstruieste();
    void _inapoi();
    void _iesire();

    QLabel *m_titlu;
    QLabel *m_subtitlu;
    QToolButton *m_inapoi;
    QToolButton *m_meniu;
    QToolButton *m_iesire;
    class QHBoxLayout *m_rand = nullptr;
    std::function<void()> m_inapoiPropriu;
};
