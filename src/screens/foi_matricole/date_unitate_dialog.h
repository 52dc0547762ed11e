#pragma once

#include <QDialog>

#include <qcoro/qcorotask.h>

class ApiFoiMatricole;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
namespace kit {
class GardaModificari;
}

// The unit's data printed on every transcript and certificate of studies: director,
// secretary, header, ministry line and CIF. Opened by the transcript list and by the
// scholarship payroll; it closes with Accepted 2 s after a save, Rejected otherwise.
class DateUnitateDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DateUnitateDialog)
public:
    static constexpr int kInchidereMs = 2000;
    static constexpr int kMaxCif = 10;

    explicit DateUnitateDialog(QWidget *parent, ApiFoiMatricole *api = nullptr);
    ~DateUnitateDialog() override;

    // Opens the dialog over `parent` with open(); it deletes itself when it closes.
    static DateUnitateDialog *deschide(QWidget *parent);

    static QString ministerImplicit();

    void done(int r) override;

private:
    QCoro::Task<> _incarca();
    QCoro::Task<> _salveaza();
    QWidget *_formContent();
    QLineEdit *_camp(const QString &eticheta, const QString &indiciu, int maxChars = 0);
    void _actualizeaza();

    ApiFoiMatricole &m_api;
    QStackedWidget *m_corp = nullptr;
    QLineEdit *m_director = nullptr;
    QLineEdit *m_secretar = nullptr;
    QLineEdit *m_minister = nullptr;
    QLineEdit *m_cif = nullptr;
    QPlainTextEdit *m_antet = nullptr;
    QLabel *m_eroare = nullptr;
    QWidget *m_casetaSucces = nullptr;
    QLabel *m_succes = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_salveaza = nullptr;
    bool m_loading = true;
    bool m_saving = false;
    bool m_incarcat = false; // a failed load never lets empty texts overwrite the row
    bool m_salvat = false;
    bool m_inchis = false;
    QTimer *m_inchidere = nullptr; // the pause before closing after a save; stopped by an earlier close
    kit::GardaModificari *m_garda = nullptr;
};
