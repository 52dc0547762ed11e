#pragma once

#include "core/burse/burse_elev.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A scholar's personal data: names, CNP, the account that receives the scholarship and its
// holder. The checks run in order before the opener's save; a refused save keeps the form
// open with what was typed. Accepted only after a save that answered nothing.
class ElevEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElevEditDialog)
public:
    // The fields in; nothing on success, else the text to show.
    using Salvare = std::function<QCoro::Task<std::optional<QString>>(QJsonObject)>;

    ElevEditDialog(const QJsonObject &inregistrare, const QList<QJsonObject> &banci, Salvare salveaza, bool nou,
                   QWidget *parent);
    ~ElevEditDialog() override;

    FormularElevBursier formular() const;
    bool salveaza() const { return m_salveaza; }
    QString eroare() const;

private:
    QLineEdit *_tf(const QString &eticheta, const QString &nume, const QString &text, bool numeric);
    QCheckBox *_chkVerifica(const QString &eticheta, const QString &nume, bool valoare);
    void _arataStare();
    QCoro::Task<> _save();

    Salvare m_salvare;
    bool m_salveaza = false;
    QLineEdit *m_numele = nullptr;
    QLineEdit *m_initiala = nullptr;
    QLineEdit *m_pre1 = nullptr;
    QLineEdit *m_pre2 = nullptr;
    QLineEdit *m_pre3 = nullptr;
    QLineEdit *m_cnp = nullptr;
    QLineEdit *m_cont = nullptr;
    QLineEdit *m_titular = nullptr;
    QLineEdit *m_cnpTit = nullptr;
    QComboBox *m_banca = nullptr;
    QCheckBox *m_verificaCnp = nullptr;
    QCheckBox *m_faraCnp = nullptr;
    QCheckBox *m_verificaTitular = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_anuleaza = nullptr;
    QPushButton *m_salveazaBtn = nullptr;
    std::optional<int> m_bancaInitiala;
    bool m_bancaAtinsa = false;
};
