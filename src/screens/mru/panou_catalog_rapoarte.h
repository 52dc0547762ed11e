#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "widgets/loc_focus.h"

class QVBoxLayout;

namespace rapoarte_ui {

struct StareCatalog
{
    QList<QJsonObject> catalog;
    std::optional<QString> ales;
    std::optional<QString> eroare;
};

// An inspectorate service's report panel: the catalogue read once, when first shown; the chosen
// key told to the embedder; the page (`paginaCatalog`) redrawn from the panel's entries and viewer,
// the list keeping where it was scrolled and the entry the keyboard was on.
class PanouCatalogRapoarte : public QWidget
{
    Q_DISABLE_COPY_MOVE(PanouCatalogRapoarte)
public:
    const StareCatalog &stare() const { return m_stare; }
    void alege(const QString &cheie);

protected:
    PanouCatalogRapoarte(std::optional<QString> raportInitial, std::function<void(const QString &)> onRaportAles,
                         QWidget *parent);
    ~PanouCatalogRapoarte() override;

    virtual QCoro::Task<QList<QJsonObject>> _citesteCatalog() = 0;
    virtual void _adaugaIntrari(QVBoxLayout *lista, QWidget *interior) = 0;
    // The chosen report's viewer; nullptr while none is chosen.
    virtual QWidget *_vizualizare(QWidget *pagina) = 0;
    void _redeseneaza();
    // A catalogue entry that chooses its report when clicked; `rosu` as `intrareCatalog`.
    QWidget *_intrare(const QJsonObject &descriptor, bool rosu, QWidget *interior);

private:
    QCoro::Task<> _incarcaCatalog();

    QWidget *_intrareAleasa() const;

    StareCatalog m_stare;
    std::function<void(const QString &)> m_onRaportAles;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_continut = nullptr;
    kit::LocFocus m_loc{this, [this] { return _intrareAleasa(); }};
};

} // namespace rapoarte_ui
