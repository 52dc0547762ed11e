#pragma once

#include <QScrollArea>
#include <QTextEdit>

namespace kit {

// A plain-text field that grows with its text (or up to `maxLinii` lines, then scrolls);
// rich text pasted into it arrives as plain text.
class TextCrescator final : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextCrescator)
public:
    explicit TextCrescator(QWidget *parent = nullptr, int maxLinii = 0);

    QString text() const { return toPlainText(); }
    // Sets the text without a textChanged of the user's kind (the caret goes to the end).
    void setText(const QString &text);
    void setFaraChenar(bool faraChenar);
    void setIndiciu(const QString &indiciu) { setPlaceholderText(indiciu); }
    // At least this high, its line centred while shorter: level with a line field beside it.
    void setInaltimeMinima(int inaltime);
    // Its height with one line of text.
    int inaltimeOLinie() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _ajusteaza();
    int _chenar() const;

    int m_maxLinii = 0;
    int m_inaltimeMinima = 0;
};

// A sideways scroll whose height follows its content, for tables inside a page that
// scrolls up and down itself: the page's scroll shows every row.
class DerulareOrizontala final : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DerulareOrizontala)
public:
    explicit DerulareOrizontala(QWidget *continut, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _ajusteaza();
};

} // namespace kit
