#pragma once

#include <QWidget>

struct AntetGrupData;
class QLabel;

// The header row of a date group in a list: the label in capitals and, at the right,
// the number of items in the group.
class AntetGrupDataWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AntetGrupDataWidget)
public:
    explicit AntetGrupDataWidget(const AntetGrupData &antet, QWidget *parent = nullptr);

    QString eticheta() const;
    // Empty when the row shows no count.
    QString numar() const;

private:
    QLabel *m_eticheta;
    QLabel *m_numar;
};
