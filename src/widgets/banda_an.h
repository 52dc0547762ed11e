#pragma once

#include <QFrame>
#include <QList>
#include <QString>

#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kit {

// The school-year strip of an inspectorate service: "Anul școlar: ", the year list and
// "Reîncarcă"; a screen adds its own widgets after them (`extra`). Picks and reloads are
// only told: the screen decides (its leave guard first).
class BandaAn final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BandaAn)
public:
    struct Intrare
    {
        QString text;
        int id = 0;
    };

    explicit BandaAn(QWidget *parent = nullptr);
    ~BandaAn() override;

    void seteaza(const QList<Intrare> &intrari, std::optional<int> idAles);
    // Shows this year chosen again (a pick the screen refused), without a signal.
    void arataAnul(std::optional<int> idAles);
    QComboBox *lista() const { return m_lista; }
    QToolButton *reincarca() const { return m_reincarca; }
    QHBoxLayout *extra() const { return m_extra; }

Q_SIGNALS:
    void anAles(int id);
    void reincarcaApasat();

private:
    QComboBox *m_lista;
    QToolButton *m_reincarca;
    QHBoxLayout *m_extra;
};

// The server's warning for the chosen year on an amber strip; hidden while it is empty.
class BandaAvertisment final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BandaAvertisment)
public:
    explicit BandaAvertisment(QWidget *parent = nullptr);
    ~BandaAvertisment() override;

    void setText(const QString &text);
    QString text() const;

private:
    QLabel *m_text;
};

} // namespace kit
