#pragma once

#include "models/registru_modele.h"
#include "screens/registru/registru_comun.h"

#include <QDialog>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QColor;
class QLabel;
class QVBoxLayout;
class QPushButton;
class QStackedWidget;
class QWidget;
class RegistruApi;
class RegistruSesiune;

// One entry as the server stored it: its state, the twelve values, the history and what
// the server allows on it. Closes with the entry after "Duplică".
class RegistruDocumentDialog final : public QDialog
{
    Q_OBJECT
public:
    RegistruDocumentDialog(RegistruSesiune &sesiune, int idDocument, QWidget *parent = nullptr);
    // Opened from a list's row.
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
    QWidget *m_subsol = nullptr;
};
