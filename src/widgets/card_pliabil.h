#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kit {

// A card with a header that folds and unfolds its body; the body is built by the caller's
// factory the first time it is unfolded, so a folded card costs only its header.
class CardPliabil final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardPliabil)
public:
    using Corp = std::function<QWidget *(QWidget *parent)>;
    CardPliabil(const QString &titlu, const QString &subtitlu, Corp corp, bool deschis, QWidget *parent = nullptr);

    // A widget at the header's right (a button); a click on it does not fold the card.
    void setCapat(QWidget *capat);
    // A widget before the texts (a badge with an initial).
    void setInsigna(QWidget *insigna);
    // The header without the fold arrow (the trailing widget stands in its place).
    void setFaraSageata(bool fara);
    // The fold arrow this wide, so that a heading band above a column of cards lines up.
    void setLatimeSageata(int latime);
    QToolButton *sageata() const { return m_sageata; }
    void setDeschis(bool deschis);
    bool deschis() const { return m_deschis; }
    // The body, once built.
    QWidget *corp() const { return m_corp; }
    QLabel *titlu() const { return m_titlu; }
    QLabel *subtitlu() const { return m_subtitlu; }

Q_SIGNALS:
    void comutat(bool deschis);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    QWidget *m_antet;
    QLabel *m_titlu;
    QLabel *m_subtitlu;
    QToolButton *m_sageata;
    QVBoxLayout *m_coloana;
    Corp m_fabrica;
    QWidget *m_corp = nullptr;
    bool m_deschis = false;
};

} // namespace kit
