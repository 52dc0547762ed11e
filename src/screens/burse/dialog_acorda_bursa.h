#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>

#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Grants one scholarship of a month: the scholar found by CNP in the register (or added there
// through the personal-data form), the type, class, letter and days. Accepted after the grant.
class DialogAcordaBursa final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogAcordaBursa)
public:
    struct Context
    {
        QString titlu;
        QList<QJsonObject> tipuri;
        QList<QJsonObject> banci;
        QJsonObject corpAcorda;   // unit, county, year and month of the grant
    };
    DialogAcordaBursa(Context context, QWidget *parent);
    ~DialogAcordaBursa() override;

    const std::optional<QJsonObject> &gasit() const { return m_gasit; }
    QString eroare() const { return m_textEroare; }
    bool ocupat() const { return m_ocupat; }

    QCoro::Task<> cauta();
    QCoro::Task<> adaugaNou();
    QCoro::Task<> acorda();

private:
    void _arataStare();

    Context m_context;
    std::optional<QJsonObject> m_gasit;
    QString m_textEroare;
    bool m_ocupat = false;
    QLineEdit *m_cnp = nullptr;
    QPushButton *m_cauta = nullptr;
    QLabel *m_nume = nullptr;
    QPushButton *m_adaugaNou = nullptr;
    QComboBox *m_tip = nullptr;
    QLineEdit *m_clasa = nullptr;
    QLineEdit *m_litera = nullptr;
    QLineEdit *m_zile = nullptr;
    QLabel *m_eroare = nullptr;
    QPushButton *m_inchide = nullptr;
    QPushButton *m_acorda = nullptr;
};
