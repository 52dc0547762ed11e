#pragma once

// The own pupil base screen's texts, pager and birth-date forms, and its table model.

#include "models/transcript_models.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace baza_proprie {

constexpr int kPerPage = 100;

// total / 100 rounded up, kept between 1 and 9999.
int numarPagini(int total);
bool arataPager(int total);
QString textPager(int total, int pagina);

// The table's form of a stored birth date: yyyy-MM-dd as dd.MM.yyyy, none as "-", other texts as stored.
QString formatDataAfisare(const std::optional<QString> &data);
// The pupil dialog's form: yyyy-MM-dd as dd-MM-yyyy; any other stored text as it is, so that
// saving an unrelated change sends it back unchanged.
QString dataPentruDialog(const std::optional<QString> &data);
// The day a dialog text names when it is three whole numbers day-month-year.
std::optional<QDate> dataDinCamp(const QString &text);

QString prenume(const BazaProprieElev &elev);
QString textGol(const std::optional<QString> &cautare);
QString textConfirmareStergere(const BazaProprieElev &elev);

} // namespace baza_proprie

class BazaProprieModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BazaProprieModel)
public:
    enum Coloana { Actiuni, Cnp, Nume, Tata, Prenume, DataNasterii, LocNasterii, Nationalitate, Matricol, NB_COLOANE };

    explicit BazaProprieModel(QObject *parent = nullptr);

    void setElevi(QList<BazaProprieElev> elevi);
    const BazaProprieElev &elev(int rand) const { return m_elevi.at(rand); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The CNP opens a read-only field, so that its digits can be selected and copied; nothing
    // is ever written back.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<BazaProprieElev> m_elevi;
    // The codes' face, asked of the platform once (at the first cell that reads it), not by
    // every painted cell.
    mutable QVariant m_fontFix;
};
