#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QScrollArea;

// The contracts module's guide over the whole window: the contents, whose lines scroll to
// their chapter, the ten chapter cards and the buttons back to the contents or out.
class ContracteHelpScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContracteHelpScreen)
public:
    static constexpr int kDurataSaltMs = 350;
    static constexpr double kSubSus = 0.02;   // a chapter lands this share of the view below the top

    explicit ContracteHelpScreen(QWidget *parent);
    ~ContracteHelpScreen() override;

    // Opens the guide over the window of `ecran`; it deletes itself when it closes.
    static ContracteHelpScreen *deschide(QWidget *ecran);

    void _jumpTo(const QString &cheie);
    void _jumpToTOC();
    QScrollArea *derulare() const { return m_scroll; }
    QPropertyAnimation *animatie() const { return m_animatie; }
    QWidget *card(const QString &cheie) const { return m_chapterKeys.value(cheie); }
    QWidget *cuprins() const { return m_cuprins; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _deruleazaLa(int y);
    QWidget *_cardCapitol(int numar, const QString &cheie, const QString &emoji, const QString &titlu,
                          const QString &text, QWidget *parent);

    QScrollArea *m_scroll = nullptr;
    QWidget *m_cuprins = nullptr;
    QMap<QString, QPointer<QWidget>> m_chapterKeys;
    QPropertyAnimation *m_animatie = nullptr;
};
