#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace platform {
class FileDialogs;
}

// The support message form: five fields, one attachment of at most 2 MB, sent through the
// school server or, from the teacher's portfolio, through the portfolio service.
class TrimiteMesajDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrimiteMesajDialog)
public:
    struct Options
    {
        bool dinCadre = false;
        QString mesaj;                                  // a message already begun
        platform::FileDialogs *fisiere = nullptr;       // the system dialogs when empty
        std::chrono::milliseconds inchidereDupaSucces{2000};
    };

    struct State
    {
        std::optional<QString> atasamentNume;
        std::optional<QString> atasamentBase64;
        qint64 atasamentMarime = 0;
        bool trimite = false;
        std::optional<QString> eroare;
        std::optional<QString> succes;
    };

    static constexpr qint64 kMaxAtasament = 2 * 1024 * 1024;

    TrimiteMesajDialog(Options options, QWidget *parent);
    ~TrimiteMesajDialog() override;

    const State &state() const { return m_state; }

    // The split of a full name whose first word is the first name: {nume, prenume}.
    static std::pair<QString, QString> imparteNume(const QString &numePrenume);
    // The field check; an empty text when the field passes.
    static QString verificaCamp(const QString &text, int minim, bool email);
    static QString marimeKb(qint64 bytes);

private:
    void _redraw();
    bool _valideaza();
    void _pickFile();
    void _stergeAtasament();
    QCoro::Task<> _trimite();

    Options m_options;
    State m_state;
    QLineEdit *m_nume = nullptr;
    QLineEdit *m_prenume = nullptr;
    QLineEdit *m_scoala = nullptr;
    QLineEdit *m_email = nullptr;
    QPlainTextEdit *m_mesaj = nullptr;
    QList<std::pair<QWidget *, QLabel *>> m_erori;
    QLabel *m_fara = nullptr;
    QPushButton *m_selecteaza = nullptr;
    QLabel *m_atasament = nullptr;
    QToolButton *m_elimina = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_succes = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_trimiteBtn = nullptr;
};
