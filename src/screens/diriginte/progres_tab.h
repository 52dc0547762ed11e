#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

// The pupil detail's progress page: the teacher's own disciplines, each active one with
// its "Fișa" button. It only shows and forwards; the pupil detail loads and generates.
class ProgresTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgresTab)
public:
    explicit ProgresTab(QWidget *parent = nullptr);

    void afiseaza(const QList<QJsonObject> &discipline, bool loading);

Q_SIGNALS:
    void reincarcaCerut();
    void gestioneazaCerut();
    void fisaCeruta(int idDisciplina, const QString &nume);

private:
    QStackedWidget *m_stack;
    QVBoxLayout *m_lista;
};
