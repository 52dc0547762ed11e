#pragma once

#include "core/incadrare/incadrare_clasa.h"
#include "widgets/dialog_salvare.h"

#include <QDialog>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QFrame;

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace incadrare_ui {

class CascadaCombo;

// One framework-plan answer: the act, the disciplines with their hours and, with a
// comparison, the allocated hours, marks and totals.
class _PlanCadruView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_PlanCadruView)
public:
    explicit _PlanCadruView(const QJsonObject &raspuns, QWidget *parent = nullptr);
};

// A class row's plan compared with what the allocation gives the class.
class _DialogPlanCadru final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogPlanCadru)
public:
    _DialogPlanCadru(QString clasa, int codClasa, int idAn, QWidget *parent);
    QCoro::Task<> _incarca();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    void _arata(QWidget *continut);

    QString m_clasa;
    int m_cod;
    int m_idAn;
    int m_cerere = 0;
    bool m_pornit = false;
    bool m_inchis = false;
    QVBoxLayout *m_continut;
    QWidget *m_curent = nullptr;
};

// Adds or edits a class of a discipline; closes with the record to save.
class _DialogClasa final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogClasa)
public:
    _DialogClasa(std::optional<QJsonObject> rand, int idDisciplina, bool cds, QList<QJsonObject> structuri,
                 QList<QJsonObject> limbi, QList<QJsonObject> formatiuni, QList<QJsonObject> aniStudiu, int idAn,
                 QWidget *parent);

    const incadrare::StareDialogClasa &stare() const { return m_stare; }
    std::optional<QJsonObject> rezultat() const { return m_rezultat; }
    QTimer *timer() const { return m_timer; }
    QPushButton *salveaza() const { return m_salveaza; }

    QCoro::Task<> _cerePlan();
    void _linkMod(incadrare::ModClasa mod);
    void _alegeAn(int an);

protected:
    void done(int r) override;

private:
    void _construiesteCamp();
    void _redeseneaza();
    QWidget *_panouPlan(QWidget *parent);
    void _planNou();

    incadrare::StareDialogClasa m_stare;
    int m_idAn;
    int m_cerere = 0;
    bool m_inchis = false;
    std::optional<QJsonObject> m_rezultat;
    QTimer *m_timer;
    QVBoxLayout *m_colCamp;
    QWidget *m_camp = nullptr;
    QLineEdit *m_ore;
    QComboBox *m_structura;
    QLabel *m_etStructura;
    QComboBox *m_limba;
    QFrame *m_lipsuri;
    QLabel *m_textLipsuri;
    QVBoxLayout *m_colPlan;
    QWidget *m_plan = nullptr;
    QPushButton *m_salveaza;
};

// The post remarks form: status, viability, hours, practical test, 15 conditions, remarks.
class _DialogObsPost final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogObsPost)
public:
    _DialogObsPost(std::optional<QJsonObject> obs, int idCadreDid, QList<QJsonObject> statut,
                   QList<QJsonObject> viabilitate, const QString &nota, QWidget *parent);

    const incadrare::StareObsPost &stare() const { return m_stare; }
    std::optional<QJsonObject> rezultat() const { return m_rezultat; }
    void _laSalvare();

private:
    incadrare::StareObsPost m_stare;
    std::optional<QJsonObject> m_rezultat;
    bool m_erori = false;
    QLabel *m_erStatut;
    QLabel *m_erViabilitate;
};

// A TC or CDS discipline of a chair: the discipline through the three classification
// levels or the direct search, the titular flag, the informative CDS norm.
class _DialogDisciplina final : public kit::DialogSalvabil
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogDisciplina)
public:
    _DialogDisciplina(std::optional<QJsonObject> disciplina, bool cds, const QJsonObject &lookups, QWidget *parent);

    const incadrare::StareDisciplina &stare() const { return m_stare; }
    CascadaCombo *cascada() const { return m_cascada; }
    QPushButton *salveaza() const { return m_salveaza; }

private:
    void _alege(std::optional<int> id);

    incadrare::StareDisciplina m_stare;
    CascadaCombo *m_cascada;
    QPushButton *m_salveaza;
};

// The direct search over the whole discipline list: suggestions from two letters on.
QWidget *_autocompleteDisciplina(const QList<QJsonObject> &randuri, const QString &eticheta,
                                 std::optional<int> initial, std::function<void(std::optional<int>)> laAlegere,
                                 QWidget *parent);

} // namespace incadrare_ui
