#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace kit {
class TextCrescator;
}

// The form pieces of the units section (the signatories card, the unit register's tabs):
// fields checked only when their form is validated, never while typing.
namespace mru_formular {

struct OptiuniCamp
{
    bool obligatoriu = false;
    bool cifre = false;
    bool ascuns = false;
    int linii = 1;
    QString ajutor;
    // Given the trimmed text once the required check passed: an error text, or empty.
    std::function<QString(const QString &)> extra;
};

// A dense outlined text field under its label, with a 10-pixel gap below.
class Camp final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Camp)
public:
    Camp(const QString &eticheta, OptiuniCamp optiuni, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void setDoarCitire(bool doarCitire);
    // Runs the checks and shows their message under the field; empty when the text passes.
    QString valideaza();
    QString eroare() const;
    QLineEdit *linie() const { return m_linie; }
    kit::TextCrescator *zona() const { return m_zona; }

private:
    OptiuniCamp m_optiuni;
    QLineEdit *m_linie = nullptr;
    kit::TextCrescator *m_zona = nullptr;
    QLabel *m_eroare;
};

Camp *camp(const QString &eticheta, QWidget *parent, OptiuniCamp optiuni = {});

// A drop-down of integer ids ("id") named by "nume"; an id not in the list shows no choice.
class Alegere final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Alegere)
public:
    Alegere(const QString &eticheta, std::optional<int> valoare, const QList<QJsonObject> &lista,
            std::function<void(int)> laSchimbare, bool obligatoriu, QWidget *parent = nullptr);

    std::optional<int> valoare() const;
    QString valideaza();
    QString eroare() const;
    QComboBox *combo() const { return m_combo; }

private:
    bool m_obligatoriu;
    QComboBox *m_combo;
    QLabel *m_eroare;
};

Alegere *alegere(const QString &eticheta, std::optional<int> valoare, const QList<QJsonObject> &lista,
                 std::function<void(int)> laSchimbare, QWidget *parent, bool obligatoriu = true);

// The list under `cheie`, each element as a map; empty when missing or null.
QList<QJsonObject> lista(const QJsonObject &raspuns, const QString &cheie);

// Every field of the form under `formular` checked at once; true when all pass.
bool valideaza(QWidget *formular);

// The error text in red taking the free width, then the filled save button; busy: a white
// ring in place of the icon and the button disabled.
struct RandSalvare
{
    QWidget *rand;
    QLabel *eroare;
    QPushButton *buton;
};
RandSalvare butonSalvare(const std::optional<QString> &eroare, std::function<void()> salveaza, bool ocupat,
                         const QString &eticheta, QWidget *parent);

} // namespace mru_formular
