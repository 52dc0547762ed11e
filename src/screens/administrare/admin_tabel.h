#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFontMetrics>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QDialog;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QVBoxLayout;
class QLayout;
class QProgressBar;
class QStackedWidget;
class QTableView;
class QToolButton;
class QWidget;
class TabAdmin;
namespace kit {
class CereriNoi;
class FlowLayout;
}

namespace platform {
class FileDialogs;
}

// The tables of the e-mail log and the pupil-app tabs: a model over the loaded records
// and the positions that pass the filters, in a view that paints only the rows in sight, of
// one fixed height, under the dark-blue heading.
namespace admin_tabel {

inline constexpr int kRolPastila = Qt::UserRole + 1;   // QColor: the text drawn as a pill
inline constexpr int kRolBara = Qt::UserRole + 2;      // double 0…1: a share bar, then the text
inline constexpr int kRolRetur = Qt::UserRole + 3;     // QString: a red second line under the text

// A heading's lines in `latime`: as many words as fit on the first, the rest on a second
// cut with an ellipsis (a word wider than the column is cut on its own line).
QStringList liniiAntet(const QString &text, const QFontMetrics &fm, int latime);

struct Coloana
{
    QString titlu;
    QString sortare;   // empty: the heading does not sort
    int latime = 0;    // fixed width, or
    int flex = 0;      // a share of the width left over
    Qt::Alignment aliniere = Qt::AlignLeft | Qt::AlignVCenter;
    std::function<QVariant(const QJsonObject &record, int rand, int rol)> celula;
};

class ModelRecorduri final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModelRecorduri)
public:
    ModelRecorduri(QList<Coloana> coloane, QObject *parent);

    void setRanduri(QList<QJsonObject> surse, QList<int> pozitii);
    void setSortare(const QString &cheie, bool descrescator);
    void setTitlu(int coloana, const QString &titlu);
    const QJsonObject &record(int rand) const { return m_surse[m_pozitii[rand]]; }
    const QList<Coloana> &coloane() const { return m_coloane; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Coloana> m_coloane;
    QList<QJsonObject> m_surse;
    QList<int> m_pozitii;
    QString m_sortare;
    bool m_descrescator = false;
};

// The view over the model; tooltips after `tooltipMs`.
QTableView *tabel(ModelRecorduri *model, int inaltimeRand, int tooltipMs, const QString &nume, QWidget *parent);
// A row opened by a click or by Enter on the current row passes its row number to `deschide`.
void laRandDeschis(QTableView *view, QObject *context, std::function<void(int rand)> deschide);
// A click on a heading that sorts passes its column's key to `sorteaza`.
void sorteazaLaClicAntet(QTableView *view, ModelRecorduri *model, QObject *context,
                         std::function<void(const QString &)> sorteaza);

// ---- the bars of the two tabs

QLabel *eticheta(const QString &text, const QColor &culoare, QWidget *parent);
// The summary row's labels after its leading text, kept from one redraw to the next: made once
// (hidden) in the colours of the fullest summary, each later summary's labels take the next kept
// one of their colour, so that a redraw creates and restyles none. Those left over are hidden
// and emptied; when the colours come in another order the labels are made again.
class EticheteRezumat
{
public:
    EticheteRezumat() = default;
    EticheteRezumat(QWidget *rand, const QList<QColor> &culori);

    void arata(const QStringList &texte, const QList<QColor> &culori);
    const QList<QLabel *> &etichete() const { return m_etichete; }

private:
    void _fa(const QList<QColor> &culori);

    QWidget *m_rand = nullptr;
    QList<QLabel *> m_etichete;
    QList<QColor> m_culori;
};
// A checkable button of a two- or three-way switch.
QToolButton *optiune(const QString &text, const QString &icon, const QString &nume, QWidget *parent);
QToolButton *butonIcon(const QString &icon, const QString &tooltip, const QString &nume, QWidget *parent);

// The scope switch at the start of a tab's bar: the class chosen above (its name, or a hint
// while there is none) or the whole unit.
struct ComutatorScop
{
    QWidget *widget = nullptr;
    QToolButton *clasa = nullptr;
    QToolButton *unitate = nullptr;

    // The chosen side checked; the class only when there is one, neither while a load runs.
    void arata(bool loading, bool areClasa, bool toataUnitatea) const;
};
// `alege` takes true for the whole unit.
ComutatorScop comutatorScop(const QString &numeClasa, QWidget *parent, std::function<void(bool)> alege);
// "Excel", "Reîncarcă" and "Ce înseamnă stările?", added to the end of a tab's bar.
struct ButoaneBara
{
    QToolButton *excel = nullptr;
    QToolButton *reincarca = nullptr;
    QToolButton *legenda = nullptr;
};
struct ActiuniBara
{
    std::function<void()> excel;
    std::function<void()> reincarca;
    std::function<void()> legenda;
};
ButoaneBara adaugaButoaneBara(QLayout *layout, QWidget *bara, const ActiuniBara &actiuni);
// The buttons as the tab stands: Excel while there is something to export and nothing runs (an
// hourglass while it exports), reload while nothing loads, the states once they came.
void arataButoaneBara(const ButoaneBara &butoane, bool loading, bool exporting, bool areDate, bool areStari);
// The second bar's views, one checkable button each (named `nume`, texts set later), into
// `butoane`; `alege` takes the view's index.
void vederi(QToolButton **butoane, const QStringList &nume, QHBoxLayout *layout, std::function<void(int)> alege);
// Under a tab's first bar, added to `layout`: the summary row, the busy bar and the second bar
// opened by the views, whose layout takes the rest.
struct SubBara
{
    QWidget *rezumat;
    QProgressBar *progres;
    QWidget *bara;
    QHBoxLayout *layout;
};
SubBara subBara(QVBoxLayout *layout, QWidget *tab, QToolButton **butoane, const QStringList &nume,
                std::function<void(int)> alege);
// A chosen filter's badge (`text`, named `numeText`) and the cross that drops it.
struct FiltruAles
{
    QWidget *widget;
    QToolButton *text;
};
FiltruAles filtruAles(const QString &numeText, const QString &sfatAnulare, const QString &numeAnulare,
                      std::function<void()> anuleaza, QWidget *parent);
// The search field at the end of the second bar, with `sugestie` when given.
QLineEdit *cautare(const QString &sugestie, std::function<void(const QString &)> laText, QWidget *parent);
// The failed load's page: the red text ("eroare") and "Reîncearcă", which runs `reincearca`.
struct PaginaEroare
{
    QWidget *pagina;
    QLabel *text;
};
PaginaEroare paginaEroare(QWidget *parent, std::function<void()> reincearca);
// A tab's body ("corp"): the error page (0), then the page of each view (1 + view).
struct CorpVederi
{
    QStackedWidget *stiva = nullptr;
    QLabel *eroare = nullptr;

    // The error page with its text, false; or the view's page, true.
    bool arata(const std::optional<QString> &textEroare, int vedere) const;
};
CorpVederi corpVederi(QWidget *parent, std::function<void()> reincearca);
// A column's heading clicked: the same column reverses the order, another one starts in the
// order it is first shown in.
void sorteaza(QString &sortare, bool &descrescator, const QString &coloana, bool descrescatorLaPrimulClic);
// A tab's first bar: its filters and buttons flowing over as many lines as they need, inset
// from the window's edges as the second bar is.
kit::FlowLayout *fluxBara(QWidget *bara);
// The summary chips' row and the thin busy bar under a tab's bar.
QWidget *randRezumat(QWidget *parent);
QProgressBar *baraOcupat(QWidget *parent);

// The states dialog: the intro, then a row per state, "Am înțeles" to close. Opened with open().
struct RandLegenda
{
    QString cod;        // shown before the label when not empty
    QString eticheta;
    QColor culoare;
    QString explicatie;
};
QDialog *legenda(const QString &titlu, const QString &intro, const QList<RandLegenda> &randuri, QWidget *parent);

// The tab's first load, started once the event loop runs, so that the tab shows before it.
void incarcaLaPornire(TabAdmin *tab, std::function<QCoro::Task<>()> incarca);

// A tab's load of its records through `cereri` (the newest only, while `tab` lives): `loading`
// on and the last failure dropped around it, `redraw` before and after, `citeste` takes the
// reply; a failure's text goes into `eroare`. "incarcat" is signalled at its end.
QCoro::Task<> incarca(TabAdmin *tab, kit::CereriNoi &cereri, bool &loading, std::optional<QString> &eroare,
                      std::function<void()> redraw, QCoro::Task<QJsonObject> cerere,
                      std::function<void(const QJsonObject &)> citeste);

// The export, `ocupat` on while it runs: asks where to save the workbook, writes it whole or
// not at all, then offers "Deschide" on it; a failure reads "Excel: " and the message, on red.
// A cancelled dialog ends it silently. `numePropus` is asked once the workbook has arrived.
QCoro::Task<> salveazaXlsx(TabAdmin *tab, platform::FileDialogs *dialoguri, std::function<void(bool)> ocupat,
                           std::function<QCoro::Task<QByteArray>()> cerere, std::function<QString()> numePropus);

} // namespace admin_tabel
