#pragma once

#include "screens/cantina/cantina_tab_cautare.h"
#include "screens/cantina/cantina_ui.h"

#include <QDialog>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace kit {
struct RandCard;
}

namespace cantina_ui {
// A supplier's card: "PJ" on indigo or "PF" on teal in a round badge, the name in bold and
// `subtitlu`; the row's buttons are the caller's.
kit::RandCard cardFurnizor(const QJsonObject &furnizor, const QString &subtitlu);
} // namespace cantina_ui

// The raw-material suppliers: a search 350 ms after the last keystroke, the kind filter
// "Toți / PJ / PF", a new supplier and a delete on each row after a question.
class CantinaFurnizoriScreen final : public cantina_ui::TabCautareTip
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CantinaFurnizoriScreen)
public:
    explicit CantinaFurnizoriScreen(QWidget *parent = nullptr);

    QCoro::Task<> _load() override;
    void _form(const std::optional<QJsonObject> &furnizor);
    QCoro::Task<> _sterge(QJsonObject furnizor);

private:
    void _redraw();
};

// One supplier in a dialog 460 wide: the kind switch keeps every text typed, the save sends
// all eleven texts, and a refused save keeps the dialog open with them.
class FurnizorForm final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FurnizorForm)
public:
    FurnizorForm(std::optional<QJsonObject> furnizor, std::function<void()> dupaSalvare, QWidget *parent);
    // Opened with open(); deletes itself when closed.
    static FurnizorForm *deschide(std::optional<QJsonObject> furnizor, std::function<void()> dupaSalvare, QWidget *parent);

    QString tip() const { return m_tip; }
    bool saving() const { return m_saving; }
    // The field of a key shown for the present kind; none for a key the kind hides.
    QLineEdit *camp(const QString &cheie) const { return m_campuri.value(cheie); }
    QPlainTextEdit *adresa() const { return m_adresa; }
    void setTip(const QString &tip);

    QCoro::Task<> _salveaza();

Q_SIGNALS:
    void salvareTerminata();

private:
    QLineEdit *_f(const QString &cheie, const QString &eticheta, QVBoxLayout *into);
    void _construiesteCampuri();

    std::optional<QJsonObject> m_furnizor;
    QJsonObject m_deschis;   // what a save would have sent when it opened
    std::function<void()> m_dupaSalvare;
    QString m_tip;
    bool m_saving = false;
    QHash<QString, QString> m_texte;
    QHash<QString, QLineEdit *> m_campuri;
    QWidget *m_campuriTip = nullptr;
    QPlainTextEdit *m_adresa = nullptr;
    QPushButton *m_pj = nullptr;
    QPushButton *m_pf = nullptr;
    QPushButton *m_anuleaza = nullptr;
    QPushButton *m_salveaza = nullptr;
};
