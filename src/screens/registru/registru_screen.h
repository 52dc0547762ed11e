#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class RegistruSesiune;

// The registry's screen at "/registru"; for now it shows who is signed in and leads back
// to the sign-in screen, which is also where it goes without a registry session.
class RegistruScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegistruScreen)
public:
    explicit RegistruScreen(QWidget *parent = nullptr);
    RegistruScreen(RegistruSesiune &sesiune, std::function<void(const QString &)> navigate, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _redraw();

    RegistruSesiune &m_sesiune;
    std::function<void(const QString &)> m_navigate;
    QLabel *m_text = nullptr;
};
