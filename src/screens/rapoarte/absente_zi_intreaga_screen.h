#pragma once

#include "core/rapoarte/absente_raport.h"
#include "widgets/bara_perioada.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
namespace kit {
class ListaCarduri;
struct GrupCard;
struct RandCard;
}

// What the whole-day absences screen holds while it is shown.
struct AbsenteZiIntreagaStare
{
    QList<QJsonObject> clase;
    QList<QJsonObject> faraOrar;
    bool loading = false;
    bool loaded = false;
    QString eroare;
    int totalElevi = 0;
    int totalZile = 0;
    QString cautare;
    std::optional<QString> clasa;
    QString tip = QStringLiteral("toate");
    QSet<QString> deschise;                              // "cod" of the classes that show their pupils
    std::optional<std::pair<QDate, QDate>> perioadaFolosita;
    QHash<int, std::pair<QDate, QDate>> limiteAni;       // by school-year id
};

// The pupils who missed whole school days in a period, class by class, as the server found
// them from the timetables; filters by class, name or CNP and kind, and a two-sheet workbook.
class AbsenteZiIntreagaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsenteZiIntreagaScreen)
public:
    explicit AbsenteZiIntreagaScreen(QWidget *parent = nullptr);
    ~AbsenteZiIntreagaScreen() override;

    const AbsenteZiIntreagaStare &stare() const { return m_stare; }
    BaraPerioada *perioada() const { return m_perioada; }
    std::function<bool(const QString &cale, QString *motiv)> deschizator;

    QList<QJsonObject> _claseFiltrate() const { return absente_raport::claseFiltrate(m_stare.clase, m_stare.clasa); }
    QList<QJsonObject> _eleviDin(const QJsonObject &clasa) const
    {
        return absente_raport::eleviDin(clasa, m_stare.cautare, m_stare.tip);
    }
    void _comuta(const QString &cod);
    void _exportExcel();

private:
    QCoro::Task<> _load();
    QCoro::Task<std::pair<QDate, QDate>> _limiteAn(int idAnScolar, int an, int idUnitate, int idJudet);
    void _arata();
    void _buildLista();
    kit::GrupCard _grupClasa(const QJsonObject &clasa, const QList<QJsonObject> &elevi) const;
    static kit::RandCard _randElev(const QJsonObject &clasa, const QJsonObject &elev);
    QWidget *_buildFaraOrar(QWidget *parent);
    void _umpleClase();

    AbsenteZiIntreagaStare m_stare;
    BaraPerioada *m_perioada;
    rapoarte_ecrane::RandFiltreAbsente m_filtre;
    QComboBox *m_tip;
    QLabel *m_sumar;
    rapoarte_ecrane::CorpRaport m_corp;
    QWidget *m_listaPagina;
    QLabel *m_gol;
    kit::ListaCarduri *m_lista;   // a class a folding heading, its pupils under it
    QStringList m_coduriAfisate;  // the classes' "cod" by group, as listed; empty for one without pupils
    bool m_folduriNoi = false;    // a reply came: the list's folds follow the state's anew
    QWidget *m_faraOrar = nullptr;
    QLabel *m_titluFaraOrar = nullptr;
    QLabel *m_claseFaraOrar = nullptr;
};
