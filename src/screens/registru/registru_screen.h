#pragma once

#include <QWidget>

#include <functional>

#include <qcoro/qcorotask.h>

class QLabel;
class QListWidget;
class QStackedWidget;
class QVBoxLayout;
class RegistruSesiune;

// The registry's screen at "/registru": back to the sign-in without a registry session, the
// demand for a new password, or the header with the rail of sections.
class RegistruScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegistruScreen)
public:
    explicit RegistruScreen(QWidget *parent = nullptr);
    RegistruScreen(RegistruSesiune &sesiune, std::function<void(const QString &)> navigate, QWidget *parent);

    // The sections' labels as the rail shows them.
    QStringList sectiuni() const;
    int sectiuneAleasa() const;
    void alegeSectiune(int index);
    QWidget *vedere() const { return m_vedere; }
    void iesire();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> _iesire();
    void _redraw();
    void _construiesteVederea();

    RegistruSesiune &m_sesiune;
    std::function<void(const QString &)> m_navigate;
    int m_index = 0;
    QString m_sectiuneAratata;
    QStackedWidget *m_stari = nullptr;
    QWidget *m_parolaNoua = nullptr;
    QLabel *m_subtitlu = nullptr;
    QListWidget *m_rail = nullptr;
    QVBoxLayout *m_loc = nullptr;
    QWidget *m_vedere = nullptr;
};
