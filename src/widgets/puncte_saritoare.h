#pragma once

#include <QColor>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

namespace kit {

// Three dots of one colour that rise and fall in turn, one cycle per `perioada`: the busy state
// standing in the place of a button while its request runs. `inaltime` is the whole height the
// dots bounce in. Its object name is "puncteSaritoare"; it moves only while shown.
class PuncteSaritoare final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PuncteSaritoare)
public:
    PuncteSaritoare(int inaltime, const QColor &culoare, QWidget *parent = nullptr,
                    std::chrono::milliseconds perioada = std::chrono::milliseconds(1400));

    // How high dot `punct` (0 to 2, left to right) stands at `faza` of a cycle (0 to 1):
    // 0 at rest, 1 at the top. Each dot starts its jump a little after the one on its left.
    static qreal ridicare(int punct, qreal faza);

    // The dot's centre within the widget at `faza`.
    QPointF centru(int punct, qreal faza) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal _diametru() const;
    qreal _faza() const;

    QColor m_culoare;
    QVariantAnimation *m_miscare;
};

} // namespace kit
