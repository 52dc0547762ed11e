#pragma once

#include "core/sesiune/user_session.h"

#include <QDate>
#include <QJsonObject>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The period bar of the absence reports: "De la" / "Până la" picked from the Romanian
// calendar (2015–2100), "Tot anul" while a date is set, and "Încarcă". Changing the dates
// loads nothing by itself.
class BaraPerioada final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaraPerioada)
public:
    BaraPerioada(const QString &eticheta, QWidget *parent);

    std::optional<QDate> deLa() const { return m_deLa; }
    std::optional<QDate> panaLa() const { return m_panaLa; }
    void setDate(std::optional<QDate> deLa, std::optional<QDate> panaLa);
    // While a load runs "Încarcă" cannot be pressed.
    void setIncarcare(bool incarca);

    // `_pickData`: the calendar opens on the date meant, or today when it is unset.
    void _pickData(bool deLa);

Q_SIGNALS:
    void incarca();

private:
    void _arata();

    std::optional<QDate> m_deLa;
    std::optional<QDate> m_panaLa;
    QPushButton *m_butonDeLa;
    QPushButton *m_butonPanaLa;
    QPushButton *m_totAnul;
    QPushButton *m_incarca;
};

namespace rapoarte_ecrane {

// An absence report's head on `ecran`: the page background, the bar titled `titlu` and the
// interval bar labelled `eticheta`, in the column returned; the rest goes under them.
struct CapRaport
{
    QVBoxLayout *radacina;
    BaraPerioada *perioada;
};
CapRaport capRaport(QWidget *ecran, const QString &titlu, const QString &eticheta, std::function<void()> laIncarca);

// The filter row of the absence reports: "Caută elev / CNP..." and the class chooser, whose
// first row ("Toate clasele") means any class. The screen adds its own filters to `layout`,
// then `adaugaExport` ends the row.
struct RandFiltreAbsente
{
    QWidget *rand;
    QHBoxLayout *layout;
    QLineEdit *cautare;
    QComboBox *clasa;
};
// Typing or choosing writes into `cautare` or `clasa`, then `laSchimbare` redraws.
RandFiltreAbsente randFiltreAbsente(QWidget *parent, QString *cautare, std::optional<QString> *clasa,
                                    std::function<void()> laSchimbare);
// "Export Excel" and the stretch after it.
QPushButton *adaugaExport(const RandFiltreAbsente &rand);
// The bold count line under the filters.
QLabel *etichetaSumar(QWidget *parent);
// A report body's centred message (the error, the hint, the empty list) in `culoare`.
QLabel *mesajCorp(const QString &text, const QString &nume, const QString &culoare, QWidget *parent);

// An absence report's body: the loading page (0), the error in red (1) and the hint to load
// (2); the screen adds its content pages after them.
struct CorpRaport
{
    QStackedWidget *stiva = nullptr;
    QLabel *eroare = nullptr;
    QLabel *indiciu = nullptr;

    // The loading, error or hint page as the state asks, the error's text set; false when
    // the screen's own content is to show.
    bool arata(bool incarca, const QString &textEroare, bool incarcat) const;
};
CorpRaport corpRaport(const QString &indiciu, QWidget *parent);

// The class chooser refilled: "Toate clasele", then `clase`, the chosen one kept (or none).
void umpleClase(QComboBox *combo, const QStringList &clase, const std::optional<QString> &aleasa);

// An absence report's whole load. Without a session "Sesiune expirată." is the error; else the
// state loads (error cleared, redrawn by `arata`) while `cerere` asks with the session. While
// `ecran` lives the reply goes to `citeste` and the state is loaded, or the failure's message
// (no "Exception: ") is the error, old rows kept; then it is redrawn.
struct StareRaport
{
    bool *seIncarca;
    bool *incarcat;
    QString *eroare;
};
QCoro::Task<> incarcaRaport(QWidget *ecran, StareRaport stare, std::function<void()> arata,
                            std::function<QCoro::Task<QJsonObject>(UserSession sesiune)> cerere,
                            std::function<void(const QJsonObject &raspuns)> citeste);

// The failure's message with its first "Exception: " removed.
QString mesajFaraPrefix(const std::exception &e);

// A screen's test opener as the kit's notices take it (none when the screen has none).
std::function<bool(const QString &)> faraMotiv(const std::function<bool(const QString &, QString *)> &deschizator);

// Writes an absence workbook to Downloads and, while `ecran` is shown, says so in green and
// opens it (`deschizator` when a test set one), naming the file when no program opens it; a
// failure says "Eroare export: " in red.
void salveazaExport(QWidget *ecran, const QString &numeFisier, const QByteArray &bytes, const QString &mesajSalvat,
                    const std::function<bool(const QString &, QString *)> &deschizator);

// The export button's whole step: "Nimic de exportat." when `nimic`, else the workbook and the
// notice's count ("12 elevi") from `genereaza`, "Eroare la generarea Excel." when that throws,
// then saved under `numeFisier()` as `salveazaExport`.
struct ExportAbsente
{
    QByteArray bytes;
    QString numar;
};
void exportaAbsente(QWidget *ecran, bool nimic, const std::function<ExportAbsente()> &genereaza,
                    const std::function<QString()> &numeFisier,
                    const std::function<bool(const QString &, QString *)> &deschizator);

} // namespace rapoarte_ecrane
