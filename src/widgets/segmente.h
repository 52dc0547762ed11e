#pragma once

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace kit {

// A segmented choice: buttons joined in one row, sharing their edges, the first and the last
// rounded on their outer side, exactly one of them chosen and filled in the primary colour's
// light tint, without a check mark. The arrow keys move between them.
class Segmente final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Segmente)
public:
    explicit Segmente(QWidget *parent = nullptr);

    // A segment at the row's end; the first one added is chosen until another is.
    QPushButton *adauga(const QString &text, const QString &nume);
    void alege(int index);
    int ales() const;
    QButtonGroup *grup() const { return m_grup; }

Q_SIGNALS:
    // A segment chosen by the user (a click or a key), not by `alege`.
    void alegere(int index);

private:
    void _pozitii();

    QHBoxLayout *m_rand = nullptr;
    QButtonGroup *m_grup = nullptr;
};

} // namespace kit
