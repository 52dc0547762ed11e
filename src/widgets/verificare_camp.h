#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

namespace kit {

// A field checked as it is typed: `regula` gives why its text is no value the field takes
// (empty when it is one). A wrong value shows at once: the field's frame in red and the reason
// in its message line beside it (the one given, else one made after the field in its row),
// also read by a screen reader as the field's description.
class VerificareCamp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VerificareCamp)
public:
    using Regula = std::function<QString(const QString &text)>;
    VerificareCamp(QLineEdit *camp, QString numeCamp, Regula regula, QLabel *mesaj = nullptr);

    QLineEdit *camp() const { return m_camp; }
    const QString &numeCamp() const { return m_nume; }
    // Why the text is wrong now; empty when it is right.
    QString motiv() const;
    // Checks again (after the field was filled by the program, or the rule's inputs changed).
    void verifica();

Q_SIGNALS:
    void schimbat(bool corect);

private:
    QPointer<QLineEdit> m_camp;
    QString m_nume;
    Regula m_regula;
    QPointer<QLabel> m_mesaj;
    bool m_corect = true;
};

// The checks of the fields under `zona` in its own window (a dialog opened from it checks its
// own), in the order the fields were made.
QList<VerificareCamp *> verificari(const QWidget *zona);
// The first field under `zona` with a wrong value, as "<field>: <reason>"; empty when every
// field is right. For an action that issues, saves or prints, so that it names what stops it.
QString primaGreseala(const QWidget *zona);
// When a field under `zona` is wrong: its reason in a red notice on `zona`'s window, the focus
// in that field, and true (the action stops).
bool opresteLaGreseala(QWidget *zona);

} // namespace kit
