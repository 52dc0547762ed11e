#pragma once

#include "core/api/api_errors.h"
#include "core/contracte/contracte_service.h"

#include "core/limite_data.h"

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QPushButton>
#include <QString>

#include <functional>

#include <optional>

#include <qcoro/qcorotask.h>

class QLineEdit;
class QToolButton;
class QWidget;

// What the contracts module's sections share on screen.
namespace contracte_ui {

inline const QColor kIndigo{0x3F, 0x51, 0xB5};
inline const QColor kVerde{0x4C, 0xAF, 0x50};
inline const QColor kRosu{0xF4, 0x43, 0x36};
inline const QColor kPortocaliu{0xFF, 0x98, 0x00};

// A filled, rounded search field with a search icon and a clear button while it holds text.
QLineEdit *campCautare(const QString &indiciu, const QString &nume, QWidget *parent);
// The round "+" at the bottom right of `gazda`; it keeps its place as `gazda` is resized.
QToolButton *butonPlus(const QString &nume, QWidget *gazda);
// Keeps any floating button at the bottom right of `gazda` (an extended "Gestionare").
void tineLaColt(QWidget *buton, QWidget *gazda);
// A section's centred one-line message ("Niciun rezultat"); plain text.
QWidget *mesajCentrat(const QString &text, const QString &nume, QWidget *parent);

// A date line: its label, the day in `format` (or `gol` while unset) and a calendar icon; a
// tap opens the picker inside `limite` on the day (or on `startGol()` while unset). A day
// outside the limits stays as it is until another is picked.
class LinieData final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinieData)
public:
    LinieData(QString eticheta, LimiteData limite, std::optional<QDate> data, QString format, QWidget *parent);

    std::optional<QDate> data() const { return m_data; }
    void setData(std::optional<QDate> data);
    void setGol(QString gol);
    // Where the picker opens while no day is set (today unless told otherwise).
    void setStartGol(std::function<QDate()> start) { m_startGol = std::move(start); }
    QCoro::Task<> _alege();

Q_SIGNALS:
    void schimbata(QDate data);

private:
    void _arata();

    QString m_eticheta;
    LimiteData m_limite;
    std::optional<QDate> m_data;
    QString m_format;
    QString m_gol;
    std::function<QDate()> m_startGol;
};

// A deletion asked first ("Nu", a red "Da, șterge"), then sent; true when the back office
// deleted it, after the green `succes`. A refusal shows its message (or "Eroare") in red.
QCoro::Task<bool> stergeDupaConfirmare(QWidget *ecran, QString nume, QString titlu, QString intrebare, QString succes,
                                       std::function<QCoro::Task<QJsonObject>()> sterge);

// A section's list read: its records and the refusal's reason, or the text of what the
// reading threw (the list then stays as it was).
template<typename T>
struct CitireLista
{
    std::optional<contracte::Lista<T>> lista;
    QString exceptie;

    // Into a section's state: the records, or the refusal shown with "Reîncearcă".
    void aplica(QList<T> &toate, std::optional<QString> &eroare) const
    {
        if (!lista)
            return;
        eroare = lista->eroare;
        if (!lista->eroare)
            toate = lista->items;
    }
};

template<typename T>
QCoro::Task<CitireLista<T>> citesteLista(QCoro::Task<contracte::Lista<T>> (*citire)())
{
    CitireLista<T> out;
    try {
        out.lista = co_await citire();
    } catch (const std::exception &e) {
        out.exceptie = mesajEroare(e);
    }
    co_return out;
}

} // namespace contracte_ui
