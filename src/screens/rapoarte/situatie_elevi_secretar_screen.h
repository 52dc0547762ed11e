#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SituatieEleviView;

// What the secretary's observations screen holds while it is shown.
struct SituatieEleviSecretarStare
{
    QList<QJsonObject> clase;
    bool loading = true;
    QString eroare;                      // the class list's failure, shown in the class row
    std::optional<QJsonObject> clasa;
};

// The teachers' observations of one class at a time, for the council report: the choice of
// the class over the pupils' situation view, which does the rest with the school-side
// loaders and saves under Documents/Secretariat. Another class gets a fresh view.
class SituatieEleviSecretarScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SituatieEleviSecretarScreen)
public:
    explicit SituatieEleviSecretarScreen(QWidget *parent = nullptr);
    ~SituatieEleviSecretarScreen() override;

    const SituatieEleviSecretarStare &stare() const { return m_stare; }
    // The embedded view; nullptr while "Alegeți clasa." is shown.
    SituatieEleviView *view() const;

    // Makes the class at this position of the list the chosen one.
    void alegeClasa(int index);
    QCoro::Task<> _loadClase();

private:
    void _arataRandClasa();
    void _arataCorp();

    SituatieEleviSecretarStare m_stare;
    QString m_idView;                    // the class id the view was built for
    QPointer<SituatieEleviView> m_view;
    QStackedWidget *m_camp;
    QLabel *m_eroare;
    QComboBox *m_combo;
    QStackedWidget *m_corp;
    QLabel *m_alegeti;
    QWidget *m_locView;
    QVBoxLayout *m_layoutView;
};
