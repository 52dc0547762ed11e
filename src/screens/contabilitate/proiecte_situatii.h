#pragma once

#include "core/contabilitate/situatii_logic.h"

#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class QVBoxLayout;
class SituatieModel;
class CapSituatie;
class TotalSituatie;

// A situation's table: the two-row header, the rows (only those in view are built, at a
// fixed height) and the totals, all scrolling sideways as one piece under their own bar.
class VedereSituatie final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VedereSituatie)
public:
    VedereSituatie(std::shared_ptr<contabilitate::TabelSituatieDate> date, QWidget *parent);
    ~VedereSituatie() override;
    // After a search: the rows and totals again.
    void actualizeaza();
    QTableView *randuri() const { return m_randuri; }
    QScrollBar *baraOrizontala() const { return m_oriz; }
    QString textCelula(int rand, int coloana) const;

private:
    std::shared_ptr<contabilitate::TabelSituatieDate> m_date;
    SituatieModel *m_model = nullptr;
    QTableView *m_randuri = nullptr;
    CapSituatie *m_cap = nullptr;
    TotalSituatie *m_total = nullptr;
    QScrollBar *m_oriz = nullptr;
};

// A situations panel that asks for one answer when it is made and is redrawn when it comes:
// the answer kept, or the failure's text.
class PanouCuRaspuns : public QWidget
{
    Q_DISABLE_COPY_MOVE(PanouCuRaspuns)
public:
    const std::optional<QString> &eroare() const { return m_eroare; }

protected:
    explicit PanouCuRaspuns(QWidget *parent);
    ~PanouCuRaspuns() override;

    QCoro::Task<> _incarca();
    virtual QCoro::Task<QJsonObject> _citeste() = 0;
    virtual void _primit(QJsonObject raspuns) = 0;
    virtual void _redeseneaza() = 0;
    // The page that takes the place of the one shown.
    void _arata(QWidget *pagina);

    std::optional<QString> m_eroare;

private:
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
};

// One kind and period: the server's table with its search, totals and workbook.
class TabelSituatie final : public PanouCuRaspuns
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabelSituatie)
public:
    TabelSituatie(net::Query parametri, QWidget *parent);
    ~TabelSituatie() override;

    const std::shared_ptr<contabilitate::TabelSituatieDate> &date() const { return m_date; }
    bool salveaza() const { return m_salveaza; }
    QLineEdit *cautare() const { return m_cautare; }
    QLabel *numar() const { return m_numar; }
    QPushButton *butonExcel() const { return m_excel; }
    VedereSituatie *vedere() const { return m_vedere; }

    QCoro::Task<> _salveazaExcel();

private:
    QCoro::Task<QJsonObject> _citeste() override;
    void _primit(QJsonObject raspuns) override;
    void _redeseneaza() override;
    void _cauta();

    net::Query m_parametri;
    std::optional<QJsonObject> m_raspuns;
    std::shared_ptr<contabilitate::TabelSituatieDate> m_date;
    bool m_salveaza = false;
    QLineEdit *m_cautare = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_niciunRand = nullptr;
    QPushButton *m_excel = nullptr;
    QPointer<VedereSituatie> m_vedere;
};

// The situations the units sent: a kind, one of its periods, and that table.
class ProiecteSituatii final : public PanouCuRaspuns
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProiecteSituatii)
public:
    explicit ProiecteSituatii(QWidget *parent = nullptr);
    ~ProiecteSituatii() override;

    QString fel() const { return m_fel; }
    TabelSituatie *tabel() const { return m_tabel; }
    QString identitateTabel() const { return m_identitate; }

    void alegeFelul(const QString &fel);
    void alegePerioada(const QString &valoare);

private:
    QCoro::Task<QJsonObject> _citeste() override;
    void _primit(QJsonObject raspuns) override;
    void _redeseneaza() override;

    std::optional<QJsonObject> m_perioade;
    QString m_fel = QStringLiteral("trimestru");
    QMap<QString, QString> m_retinute;
    QPointer<TabelSituatie> m_tabel;
    QString m_identitate;
};
