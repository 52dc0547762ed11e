#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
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
CapRaport capRaport(QWidget *ecran, const QString &titlu, const QString &eticheta);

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
RandFiltreAbsente randFiltreAbsente(QWidget *parent, std::function<void(const QString &cautare)> laCautare,
                                    std::function<void(std::optional<QString> clasa)> laClasa);
// "Export Excel" and the stretch after it.
QPushButton *adaugaExport(const RandFiltreAbsente &rand);
// The bold count line under the filters.
QLabel *etichetaSumar(QWidget *parent);
// A report body's centred message (the error, the hint, the empty list) in `culoare`.
QLabel *mesajCorp(const QString &text, const QString &nume, const QString &culoare, QWidget *parent);

// The failure's message with its first "Exception: " removed.
QString mesajFaraPrefix(const std::exception &e);

// Writes an absence workbook to Downloads and, while `ecran` is shown, says so in green and
// opens it (`deschizator` when a test set one); a failure says "Eroare export: " in red.
void salveazaExport(QWidget *ecran, const QString &numeFisier, const QByteArray &bytes, const QString &mesajSalvat,
                    const std::function<bool(const QString &, QString *)> &deschizator);

} // namespace rapoarte_ecrane
