#pragma once

#include "models/transcript_models.h"

#include <QDialog>
#include <QJsonObject>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiFoiMatricole;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// One pupil of the own base, added by hand or edited. Accepted after a save; a failed save
// keeps the dialog open with everything typed. The CNP is fixed once the pupil exists.
class EditElevDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditElevDialog)
public:
    EditElevDialog(std::optional<BazaProprieElev> elev, QWidget *parent, ApiFoiMatricole *api = nullptr);
    ~EditElevDialog() override;

    bool _isEdit() const { return m_elev.has_value(); }
    // The body "fm_baza_creeaza" or "fm_baza_editeaza" gets from the fields as they stand.
    QJsonObject corp() const;

    void done(int r) override;

private:
    QLineEdit *_camp(const QString &nume, const QString &eticheta, QWidget *parent);
    QWidget *_campData(QWidget *parent);
    void _alegeData();
    bool _valideaza();
    void _actualizeaza();
    QCoro::Task<> _salveaza();

    ApiFoiMatricole &m_api;
    std::optional<BazaProprieElev> m_elev;
    bool m_saving = false;
    bool m_inchis = false;
    std::optional<QString> m_eroareCnp;

    QLineEdit *_cnp = nullptr;
    QLineEdit *_nume = nullptr;
    QLineEdit *_initiala = nullptr;
    QLineEdit *_prenume1 = nullptr;
    QLineEdit *_prenume2 = nullptr;
    QLineEdit *_prenume3 = nullptr;
    QLineEdit *_data = nullptr;
    QLineEdit *_loc = nullptr;
    QLineEdit *_nat = nullptr;
    QLineEdit *_vol = nullptr;
    QLineEdit *_nr = nullptr;
    QLineEdit *_pag = nullptr;
    QLineEdit *_filiera = nullptr;
    QLineEdit *_profil = nullptr;
    QLineEdit *_spec = nullptr;
    QLineEdit *_domeniu = nullptr;
    QToolButton *m_calendar = nullptr;
    QLabel *m_mesajCnp = nullptr;
    QList<std::pair<QLineEdit *, QLabel *>> m_obligatorii;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
    QJsonObject m_corpInitial; // the body as the dialog opened: anything else is unsaved
};
