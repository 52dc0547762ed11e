#pragma once

#include <QToolButton>

class QUrl;

// The flag button of the screens that show AI-drafted content: it prepares an e-mail to the
// service's support about content that is not suitable, naming the screen.
class ReportAiAction final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportAiAction)
public:
    explicit ReportAiAction(QString numeEcran, QWidget *parent = nullptr);

    const QString &numeEcran() const { return m_numeEcran; }

    static QString subiect();
    static QString corp(const QString &numeEcran);
    // The mailto link to `adresa` with the subject and the body of the report.
    static QUrl link(const QString &adresa, const QString &numeEcran);
    // A URI component: the UTF-8 bytes percent-encoded, except letters, digits and - _ . ! ~ * ' ( ).
    static QByteArray codificaComponenta(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _deseneazaIcon();

    QString m_numeEcran;
};

// Opens the report e-mail with the system's mail program. When none opens, and the screen is
// still there, a dialog gives the support address to copy.
void raporteazaContinutAi(QWidget *ecran, const QString &numeEcran);
