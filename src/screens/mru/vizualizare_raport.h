#pragma once

#include "core/rapoarte/raport_tabel.h"
#include "screens/mru/mru_rapoarte_ui.h"
#include "widgets/tabel_raport.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace rapoarte_ui {

// What every report viewer knows of its report: what came, its columns and rows, the load and
// the filter.
struct StareRaport
{
    QJsonObject raport;
    QList<QJsonObject> coloane;
    QList<QJsonObject> randuri;
    bool incarca = true;
    std::optional<QString> eroare;
    raport_tabel::Filtru filtru;
};

// A report viewer of the inspectorate's services: it loads its report (the loading page, the red
// error with "Reîncearcă"), keeps its visible rows searched and sorted, and redraws the page
// around the table. A viewer builds the report's own page and reads its report from the server.
class VizualizareRaport : public QWidget
{
    Q_DISABLE_COPY_MOVE(VizualizareRaport)
public:
    const QList<QJsonObject> &_vizibile();
    int incarcari() const { return m_incarcari; }
    int calcule() const { return m_cache.calcule(); }
    kit::TabelRaport *tabel() const { return m_tabel; }
    // What the user does: type a search, click a heading, reload.
    void cauta(const QString &text);
    void _cap(const QString &cheie);
    QCoro::Task<> _incarca();

protected:
    // `cuPrag`: the visible rows depend on a threshold too; `lung`: the report takes a minute or
    // two, which its loading page says.
    VizualizareRaport(bool cuPrag, bool lung, QWidget *parent);
    ~VizualizareRaport() override;

    virtual StareRaport &_stareRaport() = 0;
    virtual QCoro::Task<QJsonObject> _citesteRaport() = 0;
    // Called once the report is kept, before its page is drawn.
    virtual void _raportPrimit() {}
    // The page is being replaced: the viewer's own controls on it are gone.
    virtual void _uitaPagina() {}
    // The page of a report that has come; sets m_tabel, m_numar and m_gol.
    virtual QWidget *_paginaRaport() = 0;
    // The file buttons, enabled while rows are visible and no file is being made.
    virtual void _activeazaFisiere(bool auRanduri) = 0;

    void _construieste();
    void _actualizeazaTabel();

    // The toolbar's search field and "Recalculează", wired to the viewer.
    QLineEdit *_campCautare(const QString &indiciu, QWidget *linie);
    QToolButton *_butonRecalculeaza(QWidget *linie);
    // The table (its headings sort) and, in its place while no row shows, `textGol`; gives
    // the page.
    QWidget *_puneTabel(const PaginaRaport &p, kit::TabelRaport::Optiuni optiuni, const QString &textGol);

    kit::TabelRaport *m_tabel = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_gol = nullptr;

private:
    bool m_lung;
    raport_tabel::CacheVizibile m_cache;
    int m_incarcari = 0;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
};

} // namespace rapoarte_ui
