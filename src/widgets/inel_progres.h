#pragma once

#include <QColor>
#include <QWidget>

class QAbstractButton;
class QTimer;

namespace kit {

// A small turning ring (three quarters of a circle), in a place where a request's progress is
// shown. Its object name is "inelProgres"; it turns only while shown.
class InelProgres final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InelProgres)
public:
    InelProgres(int diametru, const QColor &culoare, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_culoare;
    int m_unghi = 0;
    QTimer *m_timer;
};

// The ring standing in a button's icon while its request runs (`activ`); the icon comes back
// when it stops. The ring is the button's child named "inelProgres".
void inelInButon(QAbstractButton *buton, bool activ, int diametru, const QColor &culoare);

} // namespace kit
