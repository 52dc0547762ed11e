#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QVBoxLayout;

// A drill-down dialog of the templates view laid over the whole window: modal (nothing
// under it takes clicks), closed by Escape, its close button or a click outside its panel.
// It loads its one reply itself when shown and draws it once it has come.
class MruDialog : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruDialog)
public:
    using Incarca = std::function<QCoro::Task<QJsonObject>()>;
    using Copiaza = std::function<void(const QString &text)>;
    using DeschideUnitatea = std::function<void(int idUnitSc)>;

    ~MruDialog() override;
    QWidget *panou() const { return m_panou; }
    // The reply once drawn; the error text once failed.
    const QJsonObject &date() const { return m_date; }
    const QString &eroare() const { return m_eroare; }
    bool incarcat() const { return m_incarcat; }

Q_SIGNALS:
    void afisat();

protected:
    MruDialog(QWidget *fereastra, int latimeMax, Incarca incarca, bool inchidereLaEroare);
    // The content for the reply, into the panel's column.
    virtual void _continut(QVBoxLayout *col) = 0;
    // The title band with the close button.
    QWidget *_bandaTitlu(const QString &titlu);

    bool eventFilter(QObject *obj, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> _incarca();
    void _aseaza();

    Incarca m_incarca;
    int m_latimeMax;
    bool m_inchidereLaEroare;
    QWidget *m_panou;
    QVBoxLayout *m_col;
    QJsonObject m_date;
    QString m_eroare;
    bool m_incarcat = false;
};
