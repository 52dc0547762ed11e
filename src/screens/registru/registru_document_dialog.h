#pragma once

#include "core/registru/registru_detaliu.h"
#include "core/registru/registru_formate.h"
#include "models/registru_modele.h"
#include "screens/registru/registru_comun.h"

#include <QDialog>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class CampDataRegistru;
class CampListaRegistru;
class MesajRegistru;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class RegistruApi;
class RegistruSesiune;

// One register entry written: new, a copy of another, a change or the completion of a
// reserved number. Stays open with what was typed until the server accepts it.
class RegistruFormDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruFormDialog(RegistruSesiune &sesiune, int idAnul, std::optional<DocumentRegistru> document,
                       std::optional<DocumentRegistru> sursa, QWidget *parent = nullptr);

    bool nou() const { return !m_document; }
    registru::CampuriIntrare campuri() const;
    const std::optional<DocumentRegistru> &rezultat() const { return m_rezultat; }
    void salveaza();
    void reject() override; // not while a save runs

Q_SIGNALS:
    void salvat(const DocumentRegistru &intrare);

private:
    QCoro::Task<void> _salveaza();
    void _arataSalvare(bool ruleaza);
    void _reincarcaListe();

    RegistruSesiune &m_sesiune;
    int m_idAnul;
    std::optional<DocumentRegistru> m_document;
    std::optional<DocumentRegistru> m_rezultat;
    std::optional<QDate> m_data;
    std::optional<QDate> m_dataEmitent;
    std::optional<QDate> m_dataExpedierii;
    QLineEdit *m_emitent = nullptr;
    QLineEdit *m_numarEmitent = nullptr;
    QPlainTextEdit *m_continut = nullptr;
    QLineEdit *m_conexare = nullptr;
    CampListaRegistru *m_compartiment = nullptr;
    CampListaRegistru *m_modRezolvare = nullptr;
    CampListaRegistru *m_destinatar = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QPushButton *m_salveaza = nullptr;
    QPushButton *m_renunta = nullptr;
    QProgressBar *m_cercSalvare = nullptr;
    bool m_ruleaza = false;
};

// The number the server gave; true when the user asks for a copy ("Duplică").
QCoro::Task<bool> arataNumarulRegistru(QWidget *context, DocumentRegistru intrare);

// Reserves 1–20 numbers of a year in one request and shows those received.
class RegistruRezervaDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruRezervaDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent = nullptr);

    static constexpr int kMaxim = 20;
    int cate() const { return m_cate; }
    const std::optional<QList<int>> &numere() const { return m_numere; }
    void rezerva();

Q_SIGNALS:
    void rezervate(const QList<int> &numere);

private:
    QCoro::Task<void> _rezerva();
    void _redraw();

    RegistruSesiune &m_sesiune;
    AnRegistru m_an;
    int m_cate = 1;
    bool m_ocupat = false;
    std::optional<QList<int>> m_numere;
    QStackedWidget *m_vederi = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_unitate = nullptr;
    QPushButton *m_minus = nullptr;
    QPushButton *m_plus = nullptr;
    QPushButton *m_trimite = nullptr;
    QPushButton *m_renunta = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QWidget *m_chips = nullptr;
};

// The reason of a cancellation: one of the configured reasons, or "Alt motiv" written out.
class _MotivAnulare final : public QDialog
{
    Q_OBJECT
public:
    _MotivAnulare(QStringList motive, bool areFisier, QWidget *parent = nullptr);

    // The reason given on "Anulează numărul"; nothing until then.
    const std::optional<QString> &motiv() const { return m_motiv; }
    void alege(int rand); // the last row is "Alt motiv"
    void confirma();

private:
    QStringList m_motive;
    std::optional<QString> m_ales; // the empty text stands for "Alt motiv"
    std::optional<QString> m_motiv;
    QButtonGroup *m_grup = nullptr;
    QWidget *m_alt = nullptr;
    QLineEdit *m_scris = nullptr;
    MesajRegistru *m_eroare = nullptr;
};

// One entry as the server stored it: its state, the twelve values, the history and what
// the server allows on it. Closes with the entry after "Duplică".
class RegistruDocumentDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruDocumentDialog(RegistruSesiune &sesiune, int idDocument, QWidget *parent = nullptr);
    // Opened from a list's row: only the entry that row shows is taken.
    RegistruDocumentDialog(RegistruSesiune &sesiune, const DocumentRegistru &rand, QWidget *parent = nullptr);

    const std::optional<DocumentRegistru> &document() const { return m_document; }
    const std::optional<DocumentRegistru> &duplicat() const { return m_duplicat; }
    bool ocupat() const { return m_ocupat; }
    int incarcari() const { return m_incarcari; }
    void incarca() { _incarca(); }
    void anuleaza() { _anuleaza(); }
    void stergeFisier() { _stergeFisier(); }
    void deschideAtasat() { _deschideAtasat(); }
    void ataseaza() { _ataseaza(); }
    void modifica() { _modifica(); }

private:
    RegistruDocumentDialog(RegistruSesiune &sesiune, int idDocument, std::optional<int> numarRand, QWidget *parent);
    QCoro::Task<void> _incarca();
    // Busy while `lucru` runs; its registry error becomes the error text.
    QCoro::Task<void> _ocupatPana(std::function<QCoro::Task<void>()> lucru);
    QCoro::Task<void> _actiune(std::function<QCoro::Task<DocumentRegistru>(RegistruApi &)> apel, QString succes);
    QCoro::Task<void> _anuleaza();
    QCoro::Task<void> _stergeFisier();
    QCoro::Task<void> _deschideAtasat();
    QCoro::Task<void> _ataseaza();
    QCoro::Task<void> _modifica();
    void _redraw();
    // The focus back on the control it was in, unless that is gone or cancels or deletes:
    // then on "Închide".
    void _focusPe(const std::optional<LocFocus> &loc);
    QWidget *_banda(const QString &icoana, const QString &text, const QColor &culoare, const QString &nume);
    void _istoric(QVBoxLayout *l, const IstoricDocument &item);

    RegistruSesiune &m_sesiune;
    int m_idDocument;
    std::optional<int> m_numarRand;
    std::optional<DocumentRegistru> m_document;
    std::optional<DocumentRegistru> m_duplicat;
    std::optional<QString> m_eroare;
    std::optional<QString> m_succes;
    bool m_ocupat = false;
    bool m_deschisIstoric = false;
    int m_incarcari = 0;
    std::optional<LocFocus> m_focusDeRevenit; // the control an action was started from

    QLabel *m_titlu = nullptr;
    QStackedWidget *m_stari = nullptr;
    QWidget *m_corp = nullptr;
    QPushButton *m_anuleaza = nullptr;
    QPushButton *m_ataseaza = nullptr;
    QPushButton *m_duplica = nullptr;
    QPushButton *m_modifica = nullptr;
    QPushButton *m_inchide = nullptr;
};

// Attaches the scanned PDF to an entry, or replaces it, after checking it on the spot.
class RegistruAtasareDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruAtasareDialog(RegistruSesiune &sesiune, DocumentRegistru document, QWidget *parent = nullptr);

    const std::optional<DocumentRegistru> &rezultat() const { return m_rezultat; }
    const std::optional<registru::VerificareAtasare> &verificare() const { return m_verificare; }
    const QString &numeFisier() const { return m_nume; }
    bool trimite() const { return m_trimite; }
    void alege();
    void trimiteFisier();
    void reject() override; // not while sending

private:
    QCoro::Task<void> _trimite();
    void _redraw();
    int _mb() const;

    RegistruSesiune &m_sesiune;
    DocumentRegistru m_document;
    std::optional<DocumentRegistru> m_rezultat;
    std::optional<registru::VerificareAtasare> m_verificare;
    QString m_nume;
    QByteArray m_octeti; // only for a file that fits
    bool m_trimite = false;
    QLabel *m_info = nullptr;
    QLabel *m_nota = nullptr;
    QPushButton *m_alege = nullptr;
    QFrame *m_stare = nullptr;
    QLabel *m_numeText = nullptr;
    QLabel *m_marime = nullptr;
    QProgressBar *m_bara = nullptr;
    QLabel *m_icoanaStare = nullptr;
    QLabel *m_textStare = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_trimiteButon = nullptr;
    QProgressBar *m_cerc = nullptr;
};

// The register of a year printed to PDF or exported to a workbook by the server.
class RegistruPrintareDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruPrintareDialog(RegistruSesiune &sesiune, AnRegistru an, QWidget *parent = nullptr);

    registru::ModPrintare mod() const { return m_cerere.mod; }
    void alegeMod(registru::ModPrintare mod);
    void setDate(std::optional<QDate> deLa, std::optional<QDate> panaLa);
    std::optional<registru::FiltrePrintare> filtre();
    const std::optional<QString> &genereaza() const { return m_genereaza; }
    void genereaza(const QString &tip) { _genereaza(tip); }

private:
    QCoro::Task<void> _genereaza(QString tip);
    void _redraw();

    RegistruSesiune &m_sesiune;
    AnRegistru m_an;
    registru::CererePrintare m_cerere;
    std::optional<QString> m_genereaza;
    QButtonGroup *m_moduri = nullptr;
    QWidget *m_date = nullptr;
    QWidget *m_numere = nullptr;
    CampDataRegistru *m_deLa = nullptr;
    CampDataRegistru *m_panaLa = nullptr;
    QLineEdit *m_nrDeLa = nullptr;
    QLineEdit *m_nrPanaLa = nullptr;
    MesajRegistru *m_eroare = nullptr;
    QPushButton *m_renunta = nullptr;
    QPushButton *m_excel = nullptr;
    QPushButton *m_pdf = nullptr;
};
