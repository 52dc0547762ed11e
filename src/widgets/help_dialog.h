#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;

// A help page from the application's assets, shown as formatted Markdown over the calling
// screen. A page that cannot be read shows why, with its path, and never raises an error.
class HelpDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpDialog)
public:
    // `caleAsset` as the screens name it, for instance "assets/help/baza_proprie.md".
    HelpDialog(QString caleAsset, QString titlu, QWidget *parent);
    ~HelpDialog() override;

    // Opens the page as a modal dialog over the screen's window; the dialog deletes itself
    // when it closes (Esc, "Închide" or a click outside it). `finished` tells when.
    static HelpDialog *show(QWidget *ecran, const QString &caleAsset, const QString &titlu);

    struct Pagina
    {
        QString text;
        QString eroare;   // why there is no text; empty when the page was read
    };
    // Reads a page from the resources.
    static Pagina citeste(const QString &caleAsset);
    // A page from its bytes: UTF-8 text that is not blank.
    static Pagina dinOcteti(const QByteArray &octeti);

    const QString &caleAsset() const { return m_caleAsset; }
    const QString &titlu() const { return m_titlu; }
    // The reason shown in place of the page; empty when the page is shown.
    const QString &eroare() const { return m_eroare; }
    // The page's view, null when the page could not be read.
    QTextEdit *vizualizare() const { return m_text; }
    QWidget *card() const { return m_card; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_antet();
    QWidget *_corpEroare();
    void _acopera();

    QString m_caleAsset;
    QString m_titlu;
    QString m_eroare;
    QWidget *m_card = nullptr;
    QTextEdit *m_text = nullptr;
};
