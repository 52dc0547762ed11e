#pragma once

#include <QJsonObject>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class FiltruSesiuniOverprint;
namespace kit {
class ListaCarduri;
struct RandCard;
}

// The body of the diploma and certificate lists: loading, the error in red, the records as
// card rows, or the grey text of an empty list. A row's button, or a click or Enter on it,
// reaches the screen with its record.
class CorpListaOverprint final : public QStackedWidget
{
    Q_OBJECT
public:
    CorpListaOverprint(const QString &numeEroare, const QString &textGol, const QString &numeGol, QWidget *parent);

    using Card = std::function<kit::RandCard(const QJsonObject &)>;
    void arata(bool incarca, const QString &eroare, const QList<QJsonObject> &randuri, const Card &card);
    kit::ListaCarduri *lista() const { return m_lista; }

Q_SIGNALS:
    void deschis(const QJsonObject &rand);
    void actiune(const QJsonObject &rand, const QString &cheie);

private:
    QLabel *m_eroare = nullptr;
    kit::ListaCarduri *m_lista = nullptr;
    QList<QJsonObject> m_randuri;
};

// What a diploma's and a certificate's card share: the line under the name in size 11, led by
// a green check when the CNP is valid, else by a red error icon with the whole line red; the
// row's labelled buttons in 50-wide columns; "Goluri" (`goluri`) white on a filled disc.
void cardOverprint(kit::RandCard &r, const QString &linie, bool cnpValid, const QString &goluri);

// The session drop-down with its calendar icon, shown only when the server knows sessions;
// "Toate sesiunile" first.
class FiltruSesiuniOverprint final : public QWidget
{
    Q_OBJECT
public:
    FiltruSesiuniOverprint(const QString &nume, QWidget *parent);

    void seteaza(const QStringList &sesiuni, const std::optional<QString> &aleasa);

Q_SIGNALS:
    void aleasa(std::optional<QString> sesiune);

private:
    QComboBox *m_combo = nullptr;
};

// The names the head of a diploma or certificate list gives its parts (tests find them so).
struct NumeAntetOverprint
{
    QString titlu;
    QString comuneIcon, comuneTooltip;
    bool comuneCuText = false; // the tooltip also written beside the icon
    QString comune;
    QString reincarca;
    QString antet;
    QString sesiune, sesiunePlaceholder;
    QString cautare;
    QString filtruSesiune;
    QString majuscule;
};

// The head the diploma and certificate lists share: the bar (common data, reload), the header
// line with the session for new rows, the search with the session filter and the capitals
// switch, and a rule under them. The screen adds its action to `rand1` and its filters with
// `adaugaFiltru`, then its body to `root`.
struct AntetListaOverprint
{
    QVBoxLayout *root = nullptr;
    QToolButton *comune = nullptr;
    QToolButton *reincarca = nullptr;
    QLabel *antet = nullptr;
    QLineEdit *sesiune = nullptr;
    QHBoxLayout *rand1 = nullptr;
    QLineEdit *cautare = nullptr;
    FiltruSesiuniOverprint *sesiuni = nullptr;
    QHBoxLayout *rand2 = nullptr;
    QPushButton *majuscule = nullptr;

    // Before the capitals switch, which stays last.
    void adaugaFiltru(QWidget *filtru);
};
AntetListaOverprint construiesteAntetOverprint(QWidget *ecran, const NumeAntetOverprint &nume);
