#pragma once

#include <QJsonObject>
#include <QStackedWidget>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

// The body of the diploma and certificate lists: loading, the error in red, the cards, or
// the grey text of an empty list.
class CorpListaOverprint final : public QStackedWidget
{
    Q_OBJECT
public:
    CorpListaOverprint(const QString &numeEroare, const QString &textGol, const QString &numeGol, QWidget *parent);

    using Card = std::function<QWidget *(const QJsonObject &, QWidget *parent)>;
    void arata(bool incarca, const QString &eroare, const QList<QJsonObject> &randuri, const Card &card);

private:
    QLabel *m_eroare = nullptr;
    QVBoxLayout *m_lista = nullptr;
};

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
